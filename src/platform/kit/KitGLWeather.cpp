// The weather's meshes drawn where their texture shows. A rain drop is one
// triangle from high above down to its tip, and its texture shows a streak
// only in its lowest rows: drawn whole, each drop would blend a strip of
// transparent pixels across the screen. The drawer cuts every triangle of
// a weather mesh to the rows of its texture that hold any colour (a row
// of margin on either side for the filtering) and draws what is left, so
// that a drop is the short streak it shows.

#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitMeshBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace kit
{

namespace
{

// What the cut interpolates of a vertex: its position, texture coordinates
// and colour (the weather's meshes have nothing else).
struct CutVertex
{
    float position[3];
    float uv[2];
    float color[4];
};

CutVertex Mix(const CutVertex& a, const CutVertex& b, float t)
{
    CutVertex out;
    for (int i = 0; i < 3; ++i)
        out.position[i] = a.position[i] + (b.position[i] - a.position[i]) * t;
    for (int i = 0; i < 2; ++i)
        out.uv[i] = a.uv[i] + (b.uv[i] - a.uv[i]) * t;
    for (int i = 0; i < 4; ++i)
        out.color[i] = a.color[i] + (b.color[i] - a.color[i]) * t;
    return out;
}

// The part of a polygon on the side of v = edge that `keepAbove` names
// (above: v >= edge).
int32_t CutPolygon(const CutVertex* in, int32_t count, float edge, bool keepAbove, CutVertex* out)
{
    int32_t made = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const CutVertex& a = in[i];
        const CutVertex& b = in[(i + 1) % count];
        const float da = keepAbove ? a.uv[1] - edge : edge - a.uv[1];
        const float db = keepAbove ? b.uv[1] - edge : edge - b.uv[1];
        if (da >= 0.0f)
            out[made++] = a;
        if ((da >= 0.0f) != (db >= 0.0f))
            out[made++] = Mix(a, b, da / (da - db));
    }
    return made;
}

} // namespace

bool GLFrameDrawer::ShownRows::Whole() const
{
    return height <= 0 || (first <= 0 && end >= height);
}

GLFrameDrawer::ShownRows GLFrameDrawer::RowsShown(const uint8_t* rgba, int32_t width, int32_t height)
{
    ShownRows rows;
    rows.height = height;
    rows.first = height;
    rows.end = 0;
    for (int32_t y = 0; y < height; ++y)
    {
        const uint8_t* row = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        bool any = false;
        for (int32_t x = 0; x < width && !any; ++x)
            any = row[x * 4 + 3] != 0;
        if (any)
        {
            rows.first = std::min(rows.first, y);
            rows.end = y + 1;
        }
    }
    // a texture with nothing to show is drawn as it is
    if (rows.end == 0)
    {
        rows.first = 0;
        rows.end = height;
    }
    return rows;
}

const GLFrameDrawer::GpuMesh* GLFrameDrawer::WeatherMeshFor(const std::shared_ptr<MeshBuffer>& buffer,
                                                            uint32_t texture, MeshDraw& draw)
{
    const MeshBuffer& mb = *buffer;
    const VertexLayout& layout = mb.GetLayout();
    const auto shown = mShownRows.find(texture);
    // only a plain list of triangles with texture coordinates and nothing
    // the cut does not carry is cut
    if (shown == mShownRows.end() || shown->second.Whole() ||
        mb.GetPrimitiveType() != PrimitiveType::TriangleList || layout.texCoordOffset < 0 ||
        layout.normalOffset >= 0 || layout.texCoord2Offset >= 0)
        return nullptr;
    const int32_t triangles = std::min(mb.GetCurrentPrimitiveCount(), mb.GetVertexCount() / 3);
    GpuMesh& mesh = mMeshes[buffer.get()];
    const bool fresh = mesh.vao == 0 || mesh.owner.expired();
    if (fresh || mesh.revision != mb.GetRevision() || mesh.cutFrom != triangles || mesh.cutTexture != texture)
    {
        const float height = static_cast<float>(shown->second.height);
        const float top = static_cast<float>(std::max(shown->second.first - 1, 0)) / height;
        const float bottom =
            static_cast<float>(std::min(shown->second.end + 1, shown->second.height)) / height;
        const uint8_t* bytes = mb.GetVertexData();
        const size_t stride = static_cast<size_t>(layout.stride);
        mCutVertices.clear();
        for (int32_t t = 0; t < triangles; ++t)
        {
            CutVertex corners[3];
            bool wrapped = false;
            for (int32_t c = 0; c < 3; ++c)
            {
                const uint8_t* v = bytes + (static_cast<size_t>(t) * 3 + static_cast<size_t>(c)) * stride;
                CutVertex& corner = corners[c];
                std::memcpy(corner.position, v + layout.positionOffset, sizeof corner.position);
                std::memcpy(corner.uv, v + layout.texCoordOffset, sizeof corner.uv);
                for (int i = 0; i < 4; ++i)
                    corner.color[i] = layout.colorOffset >= 0 ? v[layout.colorOffset + i] / 255.0f : 1.0f;
                // a texture repeated along the triangle is not cut
                wrapped = wrapped || corner.uv[1] < 0.0f || corner.uv[1] > 1.0f;
            }
            CutVertex once[4];
            CutVertex twice[5];
            const CutVertex* polygon = corners;
            int32_t count = 3;
            if (!wrapped)
            {
                count = CutPolygon(corners, 3, top, true, once);
                count = CutPolygon(once, count, bottom, false, twice);
                polygon = twice;
            }
            for (int32_t k = 1; k + 1 < count; ++k)
            {
                for (const CutVertex* v : {&polygon[0], &polygon[k], &polygon[k + 1]})
                {
                    GLFrameDrawer::CutGpuVertex out;
                    std::memcpy(out.position, v->position, sizeof out.position);
                    std::memcpy(out.uv, v->uv, sizeof out.uv);
                    for (int i = 0; i < 4; ++i)
                        out.color[i] =
                            static_cast<uint8_t>(std::clamp(v->color[i] * 255.0f + 0.5f, 0.0f, 255.0f));
                    mCutVertices.push_back(out);
                }
            }
        }
        if (mesh.vao == 0)
        {
            glGenVertexArrays(1, &mesh.vao);
            glGenBuffers(1, &mesh.vbo);
        }
        mesh.owner = std::shared_ptr<const void>(buffer);
        mesh.revision = mb.GetRevision();
        mesh.cutFrom = triangles;
        mesh.cutTexture = texture;
        mesh.count = static_cast<int32_t>(mCutVertices.size());
        mesh.indexed = false;
        mesh.hasNormals = false;
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mCutVertices.size() * sizeof(CutGpuVertex)),
                     mCutVertices.data(), GL_STREAM_DRAW);
        const GLsizei size = sizeof(CutGpuVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, size, reinterpret_cast<void*>(0));
        glDisableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, size, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, size, reinterpret_cast<void*>(20));
        glDisableVertexAttribArray(4);
        glBindVertexArray(0);
    }
    draw = MeshDraw{};
    draw.vao = mesh.vao;
    draw.texCoords = true;
    draw.colors = true;
    draw.mode = GL_TRIANGLES;
    draw.count = mesh.count;
    return &mesh;
}

} // namespace kit
