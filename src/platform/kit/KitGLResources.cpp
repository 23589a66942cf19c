/*
 * Turns image files, textures held in memory, mesh buffers and models into GL objects, and hands
 * back cached ones while they are still current. Files are cached by name; the rest are keyed by
 * object address, with a weak owner beside each entry to tell a live object from a new one at a
 * reused address. MeshFor and ModelFor share one map, so an entry may pass from one kind to the
 * other and each upload has to set the vertex attributes anew. DropStaleMeshes frees the entries
 * whose owner is gone. All of it needs the GL context to be current, and an upload changes the
 * texture or vertex array bindings.
 */
#include "platform/kit/KitGLBackend.h"

#include "platform/kit/KitError.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitGLShared.h"
#include "platform/kit/KitImage.h"
#include "platform/kit/KitImageDecode.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitTexture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <squish.h>

// The GL frame drawer's textures and meshes: names made for the kit's
// textures (decoded, or drawn in their colour when they cannot be), the
// buffers of mesh buffers and models, and dropping those no frame uses
// any more.

namespace kit
{

// Returns 0 for an empty name or an image that cannot be read or decoded. An upload leaves the new
// texture bound to the active unit, so callers should fetch their names before they bind anything
// for a draw.
uint32_t GLFrameDrawer::GetTexture(const std::string& name, bool quiet)
{
    if (name.empty())
        return 0;
    const auto found = mTextures.find(name);
    if (found != mTextures.end())
        return found->second;
    std::vector<uint8_t> bytes;
    DecodedImage image;
    GLuint texture = 0;
    if (ReadWholeFile(name, bytes) && DecodeImage(name, bytes, image))
    {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.data());
        mShownRows[texture] = RowsShown(image.rgba.data(), image.width, image.height);
        NoteFlatNormals(texture, image.rgba.data(),
                        static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    else if (!quiet)
    {
        LogOnce("texture:" + name, "cannot decode texture \"" + name + "\"; drawn in its colour");
    }
    // A failure is kept as 0 too, so a bad file is not read again at each draw.
    mTextures.emplace(name, texture);
    return texture;
}

uint32_t GLFrameDrawer::OverlayTexture(const std::string& name, const std::shared_ptr<Texture>& texture)
{
    // a texture filled in memory has no file behind its name
    if (texture && !texture->IsRenderable() && !texture->GetLevel0().empty())
        return MemoryTexture(texture);
    return GetTexture(name);
}

// Uploads again when the texture's upload count has moved on or the entry's owner has expired, and
// keeps the same GL name when there is one. The texture must not be null.
uint32_t GLFrameDrawer::MemoryTexture(const std::shared_ptr<Texture>& texture)
{
    GpuTexture& entry = mMemoryTextures[texture.get()];
    if (entry.name != 0 && !entry.owner.expired() && entry.uploads == texture->GetUploadCount())
        return entry.name;
    // Held weakly, so the cache does not keep the texture alive and DropStaleMeshes can see when
    // it is gone.
    entry.owner = std::shared_ptr<const void>(texture);
    entry.uploads = texture->GetUploadCount();
    const int32_t width = texture->GetTextureWidth();
    const int32_t height = texture->GetTextureHeight();
    const std::vector<uint8_t>& level0 = texture->GetLevel0();
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    const bool compressed =
        texture->GetFormat() == TextureFormat::Dxt5 || texture->GetFormat() == TextureFormat::Dxt1;
    const bool oneByte = texture->GetFormat() == TextureFormat::L8;
    // The bytes the top level must hold. Block formats are counted in rows of blocks; a 64 by 32
    // picture needs 2048 bytes as L8 and 8192 with four bytes a pixel.
    const size_t needed = compressed ? static_cast<size_t>(TextureRowBytes(texture->GetFormat(), width)) *
                                           static_cast<size_t>(TextureRowCount(texture->GetFormat(), height))
                          : oneByte ? pixels
                                    : pixels * 4;
    // The conversions below read this many bytes without checking again, so short or empty data
    // stops here.
    if (level0.size() < needed || needed == 0)
        return 0;
    if (oneByte)
    {
        // one channel, read as grey by anything that samples it in colour
        if (entry.name == 0)
            glGenTextures(1, &entry.name);
        glBindTexture(GL_TEXTURE_2D, entry.name);
        // Rows of single bytes are packed: at the usual alignment of 4, a row 5 pixels wide would
        // be read as 8 bytes. The 4 is put back afterwards because the other uploads count on it.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, level0.data());
        // The name may have held a flat normal map before this upload.
        mFlatNormalMaps.erase(entry.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        const GLint grey[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, grey);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        return entry.name;
    }
    std::vector<uint8_t> rgba(pixels * 4, 0);
    switch (texture->GetFormat())
    {
    case TextureFormat::Dxt5:
    case TextureFormat::Dxt1:
        squish::DecompressImage(rgba.data(), width, height, level0.data(),
                                texture->GetFormat() == TextureFormat::Dxt5 ? squish::kDxt5 : squish::kDxt1);
        break;
    case TextureFormat::Bgra8:
        // Swaps blue and red, as the upload below takes the bytes in RGBA order.
        for (size_t i = 0; i < pixels; ++i)
        {
            rgba[i * 4] = level0[i * 4 + 2];
            rgba[i * 4 + 1] = level0[i * 4 + 1];
            rgba[i * 4 + 2] = level0[i * 4];
            rgba[i * 4 + 3] = level0[i * 4 + 3];
        }
        break;
    default:
        // Other formats are taken as four bytes a pixel already in RGBA order; data beyond the top
        // level's pixels is left behind.
        std::copy(level0.begin(), level0.begin() + static_cast<std::ptrdiff_t>(pixels * 4), rgba.begin());
        break;
    }
    if (entry.name == 0)
        glGenTextures(1, &entry.name);
    glBindTexture(GL_TEXTURE_2D, entry.name);
    // the image's top row comes first, as in the files the kit decodes
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    NoteFlatNormals(entry.name, rgba.data(), pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return entry.name;
}

// Records whether every pixel is an unbent normal, stopping at the first that is not. (127, 129,
// 254) still counts as flat, (128, 131, 255) does not; alpha is ignored and an empty image is not
// flat. The erase matters because a name can be filled again with other pixels.
void GLFrameDrawer::NoteFlatNormals(uint32_t name, const uint8_t* rgba, size_t pixels)
{
    // straight up is (128, 128, 255) give or take the rounding
    bool flat = pixels > 0;
    for (size_t i = 0; i < pixels && flat; ++i)
    {
        const uint8_t* p = rgba + i * 4;
        flat = std::abs(p[0] - 128) <= 1 && std::abs(p[1] - 128) <= 1 && p[2] >= 254;
    }
    if (flat)
        mFlatNormalMaps.insert(name);
    else
        mFlatNormalMaps.erase(name);
}

// Uploads only when the entry is new, its owner has expired or the buffer's revision differs. The
// buffer must not be null, and the result should not be kept past DropStaleMeshes, which may erase
// the entry.
GLFrameDrawer::GpuMesh* GLFrameDrawer::MeshFor(const std::shared_ptr<MeshBuffer>& buffer)
{
    const MeshBuffer& mb = *buffer;
    GpuMesh& mesh = mMeshes[buffer.get()];
    const bool fresh = mesh.vao == 0 || mesh.owner.expired();
    if (!fresh && mesh.revision == mb.GetRevision())
        return &mesh;
    mesh.owner = std::shared_ptr<const void>(buffer);
    mesh.revision = mb.GetRevision();
    UploadMesh(mb, mesh, GL_STATIC_DRAW);
    return &mesh;
}

// Fills the vertex and index buffers and records the layout in the vertex array, making whichever
// GL objects are still missing. It leaves owner and revision alone, which lets DrawThermalMesh use
// it for a stream mesh outside the cache.
void GLFrameDrawer::UploadMesh(const MeshBuffer& mb, GpuMesh& mesh, uint32_t usage)
{
    // (an entry left by a freed model at the same address has no index buffer)
    if (mesh.vao == 0)
    {
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
    }
    if (mesh.ebo == 0)
        glGenBuffers(1, &mesh.ebo);
    const VertexLayout& layout = mb.GetLayout();
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mb.GetVertexCount()) * layout.stride,
                 mb.GetVertexData(), usage);
    auto attribute = [&](GLuint index, int32_t offset, GLint size, GLenum type, GLboolean normalise)
    {
        // A negative offset means the layout lacks this component. It has to be switched off,
        // since a reused vertex array would still have the previous layout's attribute enabled.
        if (offset < 0)
        {
            glDisableVertexAttribArray(index);
            return;
        }
        glEnableVertexAttribArray(index);
        // The pointer is an offset into the buffer bound to GL_ARRAY_BUFFER at this moment, so the
        // vertex buffer is bound first.
        glVertexAttribPointer(index, size, type, normalise, layout.stride,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(offset)));
    };
    attribute(0, layout.positionOffset, 3, GL_FLOAT, GL_FALSE);
    attribute(1, layout.normalOffset, 3, GL_FLOAT, GL_FALSE);
    attribute(2, layout.texCoordOffset, 2, GL_FLOAT, GL_FALSE);
    // Four bytes scaled to the range 0 to 1, so 255 reads as 1.0.
    attribute(3, layout.colorOffset, 4, GL_UNSIGNED_BYTE, GL_TRUE);
    // the second texture coordinate; with room for three floats it is read
    // as the tangent of a normal-mapped surface
    const bool tangent = layout.texCoord2Offset >= 0 && layout.texCoord2Offset + 12 <= layout.stride;
    attribute(4, layout.texCoord2Offset, tangent ? 3 : 2, GL_FLOAT, GL_FALSE);
    mesh.hasNormals = layout.normalOffset >= 0;
    mesh.indexed = mb.GetPrimitiveType() == PrimitiveType::IndexedTriangleList ||
                   mb.GetPrimitiveType() == PrimitiveType::IndexedTriangleStrip;
    // The index buffer binding belongs to the vertex array, so it is made before the array is
    // unbound. Indices are 16 bits each, hence the factor of 2.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mb.GetIndexCount()) * 2, mb.GetIndexData(),
                 usage);
    glBindVertexArray(0);
}

// Builds a plain triangle list without indices, three vertices of its own for each triangle, so
// that corners can carry a face normal. The entry is reused while its owner lives and its vertex
// count is three times the model's triangle count.
GLFrameDrawer::GpuMesh* GLFrameDrawer::ModelFor(const std::shared_ptr<Model>& model)
{
    GpuMesh& mesh = mMeshes[model.get()];
    if (mesh.vao != 0 && !mesh.owner.expired() && mesh.count == model->GetTriangleCount() * 3)
        return &mesh;
    if (mesh.vao == 0)
    {
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
    }
    mesh.owner = std::shared_ptr<const void>(model);
    // A scratch list kept in the drawer, so its memory is reused; whatever it held before is lost.
    mPosed.clear();
    // Rounds down to whole triangles: 11 indices give 9 corners.
    const size_t corners = model->GetIndices().size() / 3 * 3;
    mPosed.reserve(corners);
    for (size_t t = 0; t < corners; t += 3)
    {
        for (int c = 0; c < 3; ++c)
            mPosed.push_back(CornerVertex(*model, nullptr, t, c));
    }
    mesh.count = static_cast<int32_t>(mPosed.size());
    mesh.hasNormals = true;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mPosed.size() * sizeof(ModelVertex)), mPosed.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    // The offsets 12 and 24 follow ModelVertex: three floats of position, three of normal, then
    // four colour bytes. They must change with that struct.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ModelVertex), reinterpret_cast<void*>(24));
    // an entry left by a freed mesh buffer may have had more components
    glDisableVertexAttribArray(2);
    glDisableVertexAttribArray(4);
    glBindVertexArray(0);
    return &mesh;
}

// Makes the vertex for one corner, 0 to 2, of the triangle whose indices start at t. Positions,
// when given, replace the model's own vertices and must reach as far as the indices do.
GLFrameDrawer::ModelVertex GLFrameDrawer::CornerVertex(const Model& model, const Vector* positions, size_t t,
                                                       int corner)
{
    const std::vector<int32_t>& indices = model.GetIndices();
    const auto at = [&](int k) { return static_cast<size_t>(indices[t + static_cast<size_t>(k)]); };
    const auto place = [&](size_t i) -> const Vector&
    { return positions != nullptr ? positions[i] : model.GetVertex(static_cast<int32_t>(i)); };
    const size_t i = at(corner);
    ModelVertex v{};
    const Vector& p = place(i);
    v.position[0] = p.x;
    v.position[1] = p.y;
    v.position[2] = p.z;
    const std::vector<Vector>& normals = model.GetNormals();
    // The model's normals fit only its own vertices, so given positions take the triangle's normal
    // instead. So does a corner whose normal is missing or shorter than about 1e-6, the limit
    // being on the squared length.
    if (positions == nullptr && i < normals.size() && normals[i].LengthSquared() > 1e-12f)
    {
        v.normal[0] = normals[i].x;
        v.normal[1] = normals[i].y;
        v.normal[2] = normals[i].z;
    }
    else
    {
        TriangleNormal(place(at(0)), place(at(1)), place(at(2)), v.normal);
    }
    const std::vector<uint32_t>& colors = model.GetColors();
    const uint32_t rgba = i < colors.size() ? colors[i] : 0xFFFFFFFFu;
    // The lowest byte is red: 0x80FF4020 gives 0x20, 0x40, 0xFF and alpha 0x80. A vertex without a
    // colour is opaque white.
    for (int c = 0; c < 4; ++c)
        v.color[c] = static_cast<uint8_t>((rgba >> (8 * c)) & 0xFFu);
    return v;
}

// Frees the GL objects of textures, mesh buffers and models that no longer exist. Textures loaded
// by file name have no owner and are not touched here.
void GLFrameDrawer::DropStaleMeshes()
{
    for (auto it = mMemoryTextures.begin(); it != mMemoryTextures.end();)
    {
        if (it->second.owner.expired())
        {
            // GL may hand a deleted name out again, and the new texture must not inherit the flat
            // mark.
            mFlatNormalMaps.erase(it->second.name);
            glDeleteTextures(1, &it->second.name);
            // Erasing gives the next entry, so the iterator moves on only in the other branch.
            it = mMemoryTextures.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (auto it = mMeshes.begin(); it != mMeshes.end();)
    {
        if (it->second.owner.expired())
        {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            // Models are uploaded without an index buffer, so this may be 0.
            if (it->second.ebo != 0)
                glDeleteBuffers(1, &it->second.ebo);
            it = mMeshes.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

} // namespace kit
