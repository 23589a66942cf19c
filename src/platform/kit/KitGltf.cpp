/*
 * Turns the bytes of a glTF file, text or binary, into the kit's vertices, faces, surfaces,
 * skeleton, morph targets and animation sequences. LoadGltf first bounds the nesting of the JSON,
 * then lets tinygltf parse it with file callbacks that accept only references under the file's own
 * folder, and hands the parsed model to a Reader. The Reader works in a fixed order: node parents,
 * skeleton, meshes by way of the scene's nodes, then animations, since each step uses what the
 * earlier ones stored. Accessor data passes through ViewAccessor, which checks its bounds, and
 * positions, rotations and scales pass through GltfToKit to change axes. What is kept draws on one
 * byte budget.
 */
#include "platform/kit/KitGltf.h"

#include "platform/kit/KitFile.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

namespace kit
{

namespace
{

// Counts above these are refused before anything is allocated for them.
constexpr size_t kMaxElements = size_t(1) << 24;
constexpr size_t kMaxNodes = 65536;
// Node levels below a scene root; each level is read one call deeper.
constexpr int kMaxNodeDepth = 256;
// Brackets open at once in the JSON text; the JSON library reads each level
// one call deeper, so a deep "extras" value must not reach it.
constexpr int kMaxJsonDepth = 64;
// What the reader keeps (vertices, indices, morph deltas, animation keys)
// grows with the file and the buffers it names: a mesh or a sampler named
// many times is copied each time, so without a bound a small file could
// ask for memory by the square of its size.
constexpr uint64_t kKeptPerSourceByte = 16;
// Added to the budget whatever the size of the source, so that a very small file still has 1048576
// bytes to draw on.
constexpr uint64_t kKeptFloor = uint64_t(1) << 20;

// --- the JSON text --------------------------------------------------------

// Whether no value of the text is nested deeper than kMaxJsonDepth, found by
// counting brackets outside strings (the text need not be valid JSON: the
// library judges that).
bool JsonDepthOk(const uint8_t* text, size_t size)
{
    // Brackets open at this point of the text. With the limit of 64, the 64th open bracket still
    // passes and the 65th ends the scan with false.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < size; ++i)
    {
        const uint8_t c = text[i];
        if (inString)
        {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string and brackets after it are still text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
        {
            if (++depth > kMaxJsonDepth)
                return false;
        }
        else if ((c == '}' || c == ']') && depth > 0)
            --depth;
    }
    return true;
}

// The JSON of a file: all of a text file, the first chunk of a binary one
// (cut to what the file holds; the library refuses a chunk cut short).
bool JsonOfFileDepthOk(const std::vector<uint8_t>& bytes)
{
    // The same four bytes decide in LoadGltf which parser runs. The two tests must agree, or the
    // depth would be counted over other text than the library reads.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "glTF", 4) != 0)
        return JsonDepthOk(bytes.data(), bytes.size());
    // Too short for the 12-byte header and the 8 bytes that open the first chunk, so there is no
    // JSON to count; the library judges the file.
    if (bytes.size() < 20)
        return true;
    // The chunk's length is little-endian at bytes 12 to 15, its type follows in bytes 16 to 19,
    // and its text starts at byte 20.
    const uint32_t length = uint32_t(bytes[12]) | (uint32_t(bytes[13]) << 8) | (uint32_t(bytes[14]) << 16) |
                            (uint32_t(bytes[15]) << 24);
    return JsonDepthOk(bytes.data() + 20, std::min<size_t>(length, bytes.size() - 20));
}

// --- files referenced from inside the glTF --------------------------------

struct FsContext
{
    std::string prefix; // the folder, ending in a separator, or empty
};

// Decides whether a path built by tinygltf may be opened: it must begin with the folder's prefix,
// and what follows must pass IsContainedReference. With the prefix "models/", the path
// "models/a.bin" is judged as "a.bin"; with an empty prefix the whole path is judged.
bool AcceptedPath(const std::string& path, const FsContext& ctx)
{
    if (path.compare(0, ctx.prefix.size(), ctx.prefix) != 0)
        return false;
    std::string rest = path.substr(ctx.prefix.size());
    // tinygltf puts a '/' after a folder that ends in '\\' or a device colon.
    if (!ctx.prefix.empty() && ctx.prefix.back() != '/' && !rest.empty() && rest[0] == '/')
        rest.erase(0, 1);
    return IsContainedReference(rest);
}

// A file exists for the loader only if its path is accepted and ReadWholeFile can read it, so the
// answer costs a full read.
bool FsFileExists(const std::string& path, void* user)
{
    const FsContext& ctx = *static_cast<const FsContext*>(user);
    if (!AcceptedPath(path, ctx))
        return false;
    std::vector<uint8_t> bytes;
    return ReadWholeFile(path, bytes);
}

// Paths are handed back unchanged: nothing such as a variable or a home folder is expanded, and
// AcceptedPath sees the path as tinygltf joined it.
std::string FsExpand(const std::string& path, void*)
{
    return path;
}

// Checks the path itself instead of relying on an earlier FsFileExists call. A refused reference
// leaves a message in err; a failed read only returns false.
bool FsRead(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user)
{
    const FsContext& ctx = *static_cast<const FsContext*>(user);
    if (!AcceptedPath(path, ctx))
    {
        if (err)
            *err += "refused reference: " + path + "\n";
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    out->assign(bytes.begin(), bytes.end());
    return true;
}

// The loader is used for reading only, so a request to write fails.
bool FsWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*)
{
    return false;
}

// Pictures are not decoded: the headless kit draws nothing from them.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*)
{
    // True tells tinygltf that the picture was dealt with; false would make the whole load fail
    // over it.
    return true;
}

// --- accessors ------------------------------------------------------------

// The raw bytes of an accessor's elements after every bound was checked.
struct AccessorView
{
    // Points into a buffer of the model and owns nothing, so a view is good only while the model
    // lives and its buffers are not changed.
    const uint8_t* base = nullptr;
    size_t stride = 0;
    size_t count = 0;
    int componentType = 0;
    int components = 0;
};

// Follows accessor, buffer view and buffer by index, checking each index before using it, and
// fills the view only when the elements lie inside the buffer view and that lies inside the
// buffer. On false the view is left as it was.
bool ViewAccessor(const tinygltf::Model& m, int index, AccessorView& view)
{
    if (index < 0 || static_cast<size_t>(index) >= m.accessors.size())
        return false;
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    // A sparse accessor, or one without a buffer view, has no plain run of elements to point at
    // and is refused.
    if (a.sparse.isSparse || a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size())
        return false;
    const tinygltf::BufferView& bv = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (bv.buffer < 0 || static_cast<size_t>(bv.buffer) >= m.buffers.size())
        return false;
    const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(bv.buffer)].data;
    const int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    const int stride = a.ByteStride(bv);
    // ByteStride gives the element's own size for a tightly packed view and -1 for a stride it
    // finds invalid, which the test for zero or less catches.
    if (compSize <= 0 || comps <= 0 || stride <= 0 || a.count > kMaxElements)
        return false;
    const uint64_t viewStart = bv.byteOffset;
    const uint64_t viewLength = bv.byteLength;
    // The length is compared with what remains after the start, since the sum of the two could
    // wrap round and seem small enough.
    if (viewStart > data.size() || viewLength > data.size() - viewStart)
        return false;
    const uint64_t elemSize = static_cast<uint64_t>(compSize) * static_cast<uint64_t>(comps);
    // An empty accessor has no last element, and count - 1 would wrap.
    if (a.count > 0)
    {
        // The end of the last element, without the padding that a stride would leave after it. An
        // offset of 4, a stride of 16, 3 elements and 12 bytes each give 4 + 32 + 12 = 48, so a
        // view of 48 bytes is enough.
        const uint64_t last = static_cast<uint64_t>(a.byteOffset) +
                              static_cast<uint64_t>(stride) * static_cast<uint64_t>(a.count - 1) + elemSize;
        if (last > viewLength)
            return false;
    }
    view.base = data.data() + viewStart + a.byteOffset;
    view.stride = static_cast<size_t>(stride);
    view.count = a.count;
    view.componentType = a.componentType;
    view.components = comps;
    return true;
}

// Float data of the given component count per element (1 scalar, 3 vector,
// 4 quaternion), flattened. Non-finite values are refused.
bool ReadFloats(const tinygltf::Model& m, int index, int components, std::vector<float>& out)
{
    AccessorView v;
    // Integer data is refused, normalised or not, and so is an element of another width; nothing
    // is converted.
    if (!ViewAccessor(m, index, v) || v.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        v.components != components)
        return false;
    out.resize(v.count * static_cast<size_t>(components));
    for (size_t i = 0; i < v.count; ++i)
    {
        // Copied bytewise because nothing ensures that an element in the buffer is aligned for
        // float. The stride is skipped here, so out is packed.
        std::memcpy(&out[i * static_cast<size_t>(components)], v.base + i * v.stride,
                    sizeof(float) * static_cast<size_t>(components));
    }
    for (float f : out)
    {
        if (!std::isfinite(f))
            return false;
    }
    return true;
}

// Widens indices of 1, 2 or 4 bytes to 32 bits. The values are not compared with a vertex count
// here; ReadMesh does that.
bool ReadIndices(const tinygltf::Model& m, int index, std::vector<uint32_t>& out)
{
    AccessorView v;
    if (!ViewAccessor(m, index, v) || v.components != 1)
        return false;
    out.resize(v.count);
    for (size_t i = 0; i < v.count; ++i)
    {
        const uint8_t* p = v.base + i * v.stride;
        switch (v.componentType)
        {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            out[i] = *p;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        {
            uint16_t s;
            std::memcpy(&s, p, sizeof s);
            out[i] = s;
            break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            std::memcpy(&out[i], p, sizeof(uint32_t));
            break;
        default:
            return false;
        }
    }
    return true;
}

// --- node transforms ------------------------------------------------------

struct Affine
{
    Matrix3 linear;
    Vector translation{0.0f, 0.0f, 0.0f};

    // The right-hand transform acts first, so parent * child takes a point from the child's space
    // to the parent's and then outwards.
    Affine operator*(const Affine& o) const
    {
        Affine r;
        r.linear = linear * o.linear;
        // The inner translation is itself scaled and turned by the outer part: an outer scale of 2
        // with translation (10, 0, 0) and an inner translation (1, 0, 0) give (12, 0, 0).
        r.translation = linear * o.translation + translation;
        return r;
    }
    Vector Apply(const Vector& v) const { return linear * v + translation; }
};

Quaternion GltfRotation(const std::vector<double>& r)
{
    if (r.size() != 4)
        return Quaternion{};
    // The vector part of a quaternion lies along the turning axis, so it changes axes as a point
    // does, while the angle, and with it w, stays the same. The result is normalised because the
    // file's numbers need not have unit length.
    const Vector v = GltfToKit(static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]));
    return Quaternion{v.x, v.y, v.z, static_cast<float>(r[3])}.Normalized();
}

// A node gives its placing either as a matrix or as separate parts. A matrix of 16 values wins and
// the parts are then not read; a part that is absent keeps the default of BonePose.
BonePose NodePose(const tinygltf::Node& n)
{
    BonePose p;
    if (n.matrix.size() == 16)
    {
        // Column-major; take the translation and the rotation, scale by the
        // column lengths.
        const Vector t = GltfToKit(static_cast<float>(n.matrix[12]), static_cast<float>(n.matrix[13]),
                                   static_cast<float>(n.matrix[14]));
        Vector c[3];
        for (int col = 0; col < 3; ++col)
        {
            c[col] = GltfToKit(static_cast<float>(n.matrix[static_cast<size_t>(col * 4)]),
                               static_cast<float>(n.matrix[static_cast<size_t>(col * 4 + 1)]),
                               static_cast<float>(n.matrix[static_cast<size_t>(col * 4 + 2)]));
        }
        // glTF column col is kit column (col + 1) % 3 after the axis turn.
        const Vector kc0 = c[2], kc1 = c[0], kc2 = c[1];
        // Column lengths 2, 3 and 4 along glTF's x, y and z become the kit scale (4, 2, 3), in
        // step with the reordered columns. The columns are normalised afterwards so that the scale
        // is not in the rotation too.
        const Vector s(kc0.Length(), kc1.Length(), kc2.Length());
        p.translation = t;
        p.scale = s;
        p.rotation = Quaternion::FromMatrix(
            Matrix3::FromColumns(kc0.Normalized(), kc1.Normalized(), kc2.Normalized()));
        return p;
    }
    if (n.translation.size() == 3)
        p.translation = GltfToKit(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                  static_cast<float>(n.translation[2]));
    if (n.rotation.size() == 4)
        p.rotation = GltfRotation(n.rotation);
    // The scale goes through the same axis change as the translation, because each factor belongs
    // to the axis it stretches.
    if (n.scale.size() == 3)
        p.scale = GltfToKit(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                            static_cast<float>(n.scale[2]));
    return p;
}

Affine PoseToAffine(const BonePose& p)
{
    Affine a;
    const Matrix3 r = p.rotation.ToMatrix();
    Matrix3 s;
    // Only the diagonal is written; the default Matrix3 has to supply zeros elsewhere.
    s.m[0] = p.scale.x;
    s.m[4] = p.scale.y;
    s.m[8] = p.scale.z;
    // Scale acts first, along the node's own axes, and the rotation turns the result.
    a.linear = r * s;
    a.translation = p.translation;
    return a;
}

// --- the reader -----------------------------------------------------------

class Reader
{
public:
    // sourceBytes: the file's size; the buffers it names are added here.
    Reader(const tinygltf::Model& m, GltfContent& c, uint64_t sourceBytes) : mModel(m), mContent(c)
    {
        // Counts data from outside files and embedded data alike, so a buffer held inside the file
        // adds to the sum a second time.
        for (const tinygltf::Buffer& buffer : m.buffers)
            sourceBytes += buffer.data.size();
        // A file of 10000 bytes with one buffer of 50000 gives 16 * 60000 + 1048576 = 2008576
        // bytes that may be kept.
        mKeptLeft = kKeptPerSourceByte * sourceBytes + kKeptFloor;
    }

    // Reads the whole model in the order its parts depend on each other. ReadSkeleton climbs
    // mParent, ReadSkin needs the finished skeleton, and ReadAnimations looks bones up by node.
    // The first failure ends the reading, with what was read so far still in the content.
    bool Run()
    {
        if (mModel.nodes.size() > kMaxNodes)
            return false;
        mParent.assign(mModel.nodes.size(), -1);
        for (size_t i = 0; i < mModel.nodes.size(); ++i)
        {
            for (int child : mModel.nodes[i].children)
            {
                // A child listed twice is refused as well, since its parent is already set. A ring
                // passes this test, as two nodes naming each other have one parent each; code that
                // follows these links needs its own stop.
                if (child < 0 || static_cast<size_t>(child) >= mModel.nodes.size() ||
                    mParent[static_cast<size_t>(child)] != -1)
                    return false; // a node with two parents is no tree
                mParent[static_cast<size_t>(child)] = static_cast<int>(i);
            }
        }
        if (!ReadSkeleton())
            return false;
        // Shared by all the roots, so a node listed twice in the scene, or both as a root and
        // below another root, fails the load.
        std::vector<uint8_t> visited(mModel.nodes.size(), 0);
        for (int root : SceneRoots())
        {
            if (!ReadNode(root, Affine{}, visited, 0))
                return false;
        }
        return ReadAnimations();
    }

private:
    // Picks the nodes to start from: those of the default scene, of the first scene when the
    // default is absent or out of range, or, in a model without scenes, the nodes that have no
    // parent. Scene entries that name no node are left out.
    std::vector<int> SceneRoots() const
    {
        std::vector<int> roots;
        int scene = mModel.defaultScene;
        if (scene < 0 || static_cast<size_t>(scene) >= mModel.scenes.size())
            scene = mModel.scenes.empty() ? -1 : 0;
        if (scene >= 0)
        {
            for (int n : mModel.scenes[static_cast<size_t>(scene)].nodes)
            {
                if (n >= 0 && static_cast<size_t>(n) < mModel.nodes.size())
                    roots.push_back(n);
            }
            return roots;
        }
        for (size_t i = 0; i < mParent.size(); ++i)
        {
            if (mParent[i] == -1)
                roots.push_back(static_cast<int>(i));
        }
        return roots;
    }

    // Whether `bytes` more may be kept; taken from what is left when so.
    bool Keep(uint64_t bytes)
    {
        // Comparing before subtracting keeps the unsigned remainder from wrapping. A refused
        // request takes nothing.
        if (bytes > mKeptLeft)
            return false;
        mKeptLeft -= bytes;
        return true;
    }

    // Reads a node's mesh and then its children, passing its world transform down. The index must
    // already be in range, which SceneRoots and the check of children in Run see to. A root has
    // depth 0, so depth 256 is still read and 257 fails.
    bool ReadNode(int index, const Affine& parent, std::vector<uint8_t>& visited, int depth)
    {
        if (visited[static_cast<size_t>(index)] || depth > kMaxNodeDepth)
            return false; // a cycle, or a hierarchy deeper than any model
        visited[static_cast<size_t>(index)] = 1;
        const tinygltf::Node& node = mModel.nodes[static_cast<size_t>(index)];
        // The parent stands on the left, so the node's own pose acts first.
        const Affine world = parent * PoseToAffine(NodePose(node));
        if (node.mesh >= 0)
        {
            if (static_cast<size_t>(node.mesh) >= mModel.meshes.size())
                return false;
            // A skinned mesh lies in its skeleton's space, not under its node.
            const Affine place = node.skin >= 0 ? Affine{} : world;
            if (!ReadMesh(mModel.meshes[static_cast<size_t>(node.mesh)], place))
                return false;
        }
        for (int child : node.children)
        {
            if (!ReadNode(child, world, visited, depth + 1))
                return false;
        }
        return true;
    }

    // Gives one surface to each material index, numbered by first use: parts with materials 3, -1
    // and 3 yield surfaces 0, 1 and 0 again. An index that names no material gets a surface called
    // "default".
    int SurfaceFor(int material)
    {
        const auto found = mSurfaceOfMaterial.find(material);
        if (found != mSurfaceOfMaterial.end())
            return found->second;
        Surface s;
        if (material >= 0 && static_cast<size_t>(material) < mModel.materials.size())
        {
            const tinygltf::Material& mat = mModel.materials[static_cast<size_t>(material)];
            s.name = mat.name;
            s.materialValues[0] = static_cast<float>(mat.pbrMetallicRoughness.metallicFactor);
            s.materialValues[1] = static_cast<float>(mat.pbrMetallicRoughness.roughnessFactor);
            // A material in neither of these two modes keeps the blend mode a new Surface starts
            // with, and only MASK brings a threshold.
            if (mat.alphaMode == "BLEND")
                s.blendMode = 1;
            else if (mat.alphaMode == "MASK")
            {
                s.blendMode = 4;
                s.alphaThreshold = static_cast<float>(mat.alphaCutoff);
            }
        }
        else
        {
            s.name = "default";
        }
        const int index = static_cast<int>(mContent.surfaces.size());
        mContent.surfaces.push_back(s);
        mSurfaceOfMaterial[material] = index;
        return index;
    }

    // Appends the mesh's triangle parts to the content with their vertices already placed, so a
    // mesh named by two nodes is stored twice. The arrays of normals, colours and skin run beside
    // the vertices: each is either still empty or as long as the vertex array once a part is done,
    // and the three helpers fill in for earlier parts that had none.
    bool ReadMesh(const tinygltf::Mesh& mesh, const Affine& place)
    {
        for (const tinygltf::Primitive& prim : mesh.primitives)
        {
            // A mode of -1 means the file named none, which glTF takes as triangles. Strips and
            // fans are passed over too.
            if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES)
                continue; // lines and points carry no triangles
            const auto pos = prim.attributes.find("POSITION");
            if (pos == prim.attributes.end())
                continue;
            std::vector<float> xyz;
            if (!ReadFloats(mModel, pos->second, 3, xyz))
                return false;
            // Where this part's vertices begin; its indices, normals, colours and skin are all
            // counted from here.
            const size_t first = mContent.vertices.size();
            const size_t count = xyz.size() / 3;
            if (first + count > kMaxElements || !Keep(count * sizeof(Vector)))
                return false;
            for (size_t i = 0; i < count; ++i)
                mContent.vertices.push_back(
                    place.Apply(GltfToKit(xyz[i * 3], xyz[i * 3 + 1], xyz[i * 3 + 2])));

            if (!ReadNormals(prim, place, first, count) || !ReadColor(prim, first, count) ||
                !ReadSkin(prim, first, count))
                return false;

            std::vector<uint32_t> idx;
            if (prim.indices >= 0)
            {
                if (!ReadIndices(mModel, prim.indices, idx))
                    return false;
            }
            else
            {
                // Without indices the vertices are taken three by three in their stored order.
                idx.resize(count);
                for (size_t i = 0; i < count; ++i)
                    idx[i] = static_cast<uint32_t>(i);
            }
            // Three indices make a face, so a remainder means a broken list.
            if (idx.size() % 3 != 0 || mContent.indices.size() + idx.size() > kMaxElements ||
                !Keep(idx.size() * sizeof(int32_t)))
                return false;
            for (uint32_t i : idx)
            {
                // Compared with this part's own count, since a larger index would reach another
                // part's vertices or none at all. With first at 100, index 2 is stored as 102.
                if (i >= count)
                    return false;
                mContent.indices.push_back(static_cast<int32_t>(first + i));
            }
            // Called so that the material has its surface in the list; the returned index is not
            // needed here.
            SurfaceFor(prim.material);

            // Morph targets come from the first part that has them, and later parts' targets are
            // not read. Their deltas match that part's vertices from firstVertex on.
            if (mContent.morphTargets.empty() && !prim.targets.empty())
            {
                for (size_t t = 0; t < prim.targets.size(); ++t)
                {
                    MorphTarget target;
                    target.firstVertex = static_cast<int32_t>(first);
                    target.name = "target" + std::to_string(t);
                    const auto tp = prim.targets[t].find("POSITION");
                    // A target without positions is still added, with no deltas, so that the
                    // targets after it keep their numbers.
                    if (tp != prim.targets[t].end())
                    {
                        std::vector<float> d;
                        if (!ReadFloats(mModel, tp->second, 3, d) || d.size() != xyz.size() ||
                            !Keep(count * sizeof(Vector)))
                            return false;
                        // A delta is a difference between two positions, so it is scaled and
                        // turned but not translated; adding the part's translation would shift the
                        // vertex by it again.
                        for (size_t i = 0; i < count; ++i)
                            target.deltas.push_back(place.linear *
                                                    GltfToKit(d[i * 3], d[i * 3 + 1], d[i * 3 + 2]));
                    }
                    mContent.morphTargets.push_back(std::move(target));
                }
            }
        }
        return true;
    }

    // The part's normals, turned with it; a part without them leaves zero
    // normals (its faces' own hold for it).
    bool ReadNormals(const tinygltf::Primitive& prim, const Affine& place, size_t first, size_t count)
    {
        const auto found = prim.attributes.find("NORMAL");
        if (found == prim.attributes.end())
        {
            // Once an earlier part has brought normals, this one must be filled with zeros to keep
            // the array level with the vertices. Until then the array stays empty.
            if (!mContent.normals.empty())
                mContent.normals.resize(first + count, Vector(0.0f, 0.0f, 0.0f));
            return true;
        }
        std::vector<float> n;
        if (!ReadFloats(mModel, found->second, 3, n) || n.size() != count * 3 ||
            !Keep(count * sizeof(Vector)))
            return false;
        // Earlier parts without normals get their zeros now, so that this part's begin at first.
        mContent.normals.resize(first, Vector(0.0f, 0.0f, 0.0f));
        for (size_t i = 0; i < count; ++i)
        {
            // A normal is a direction, so the translation is left out, and it is normalised again
            // because a scale changes its length. One of nearly no length stays as it is, since
            // there is no direction to recover from it.
            Vector turned = place.linear * GltfToKit(n[i * 3], n[i * 3 + 1], n[i * 3 + 2]);
            if (turned.LengthSquared() > 1e-12f)
                turned = turned.Normalized();
            mContent.normals.push_back(turned);
        }
        return true;
    }

    // The part's material colour on each of its vertices; parts without a
    // material are white.
    bool ReadColor(const tinygltf::Primitive& prim, size_t first, size_t count)
    {
        const bool named = prim.material >= 0 && static_cast<size_t>(prim.material) < mModel.materials.size();
        // Until a part names a material no colours are stored at all, so a model without materials
        // keeps the array empty.
        if (!named && mContent.colors.empty())
            return true;
        if (!Keep(count * sizeof(uint32_t)))
            return false;
        uint32_t rgba = 0xFFFFFFFFu;
        if (named)
        {
            const std::vector<double>& f =
                mModel.materials[static_cast<size_t>(prim.material)].pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4)
            {
                // Red goes into the lowest byte and alpha into the highest. The factors 1, 0.5, 0
                // and 1 become 255, 128, 0 and 255, which makes 0xFF0080FF.
                rgba = 0;
                for (int c = 0; c < 4; ++c)
                {
                    // A value that is not finite counts as 1; clamp would let a NaN through, and
                    // rounding that gives no defined number.
                    const double v =
                        std::isfinite(f[static_cast<size_t>(c)]) ? f[static_cast<size_t>(c)] : 1.0;
                    rgba |= static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)) << (8 * c);
                }
            }
        }
        // The first call paints earlier uncoloured parts white, the second gives this part its
        // colour.
        mContent.colors.resize(first, 0xFFFFFFFFu);
        mContent.colors.resize(first + count, rgba);
        return true;
    }

    // The part's bones and weights (glTF's JOINTS_0 and WEIGHTS_0, the
    // joints counted in the skin's list, which is the skeleton's order).
    // A part without them, or a bone the skeleton lacks, keeps its vertex
    // still; a vertex's weights are made to add up to one.
    bool ReadSkin(const tinygltf::Primitive& prim, size_t first, size_t count)
    {
        // Zero without a skeleton, in which case joints in the file have no bones to name and the
        // part counts as unskinned.
        const int32_t bones = mContent.skeleton ? mContent.skeleton->GetBoneCount() : 0;
        const auto joints = prim.attributes.find("JOINTS_0");
        const auto weights = prim.attributes.find("WEIGHTS_0");
        const bool named = bones > 0 && joints != prim.attributes.end() && weights != prim.attributes.end();
        if (!named && mContent.skin.empty())
            return true;
        if (!Keep(count * sizeof(VertexSkin)))
            return false;
        // Earlier parts and this one get default entries first, so that the returns below leave
        // the array at its full length.
        mContent.skin.resize(first);
        mContent.skin.resize(first + count);
        if (!named)
            return true;
        AccessorView j;
        std::vector<float> w;
        if (!ViewAccessor(mModel, joints->second, j) || j.components != 4 || j.count != count ||
            (j.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
             j.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) ||
            !ReadFloats(mModel, weights->second, 4, w) || w.size() != count * 4)
            return true; // weights in another form: the part stands still
        for (size_t i = 0; i < count; ++i)
        {
            VertexSkin& vs = mContent.skin[first + i];
            float sum = 0.0f;
            for (size_t k = 0; k < 4; ++k)
            {
                uint32_t bone;
                if (j.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE)
                    bone = j.base[i * j.stride + k];
                else
                {
                    // Joint numbers of two bytes are copied out because their place in the buffer
                    // need not be aligned.
                    uint16_t b16;
                    std::memcpy(&b16, j.base + i * j.stride + k * 2, sizeof b16);
                    bone = b16;
                }
                const float weight = w[i * 4 + k];
                // Written as a negated test so that zero, negative and NaN weights are all
                // dropped, together with bones past the end of the skeleton.
                if (bone >= static_cast<uint32_t>(bones) || !(weight > 0.0f))
                    continue;
                vs.bones[k] = static_cast<uint16_t>(bone);
                vs.weights[k] = weight;
                sum += weight;
            }
            // Dropped weights are made up for by the rest: 0.5 and 0.25 add up to 0.75 and become
            // 2/3 and 1/3. When none was kept the sum is 0, and the weights are set to 0 instead
            // of dividing by it.
            for (float& weight : vs.weights)
                weight = sum > 0.0f ? weight / sum : 0.0f;
        }
        return true;
    }

    bool ReadSkeleton()
    {
        // Builds the skeleton from the model's first skin; further skins are not read. A bone's
        // number is its place in the joint list, which is what JOINTS_0 counts in.
        if (mModel.skins.empty())
            return true;
        const tinygltf::Skin& skin = mModel.skins[0];
        if (skin.joints.size() > kMaxNodes)
            return false;
        std::vector<Bone> bones;
        // All joints are numbered before any parent is sought, because a joint may be listed ahead
        // of its parent. A node listed twice is refused, since it would need two numbers.
        for (size_t i = 0; i < skin.joints.size(); ++i)
        {
            const int node = skin.joints[i];
            if (node < 0 || static_cast<size_t>(node) >= mModel.nodes.size() || mBoneOfNode.count(node))
                return false;
            mBoneOfNode[node] = static_cast<int32_t>(i);
        }
        for (size_t i = 0; i < skin.joints.size(); ++i)
        {
            const tinygltf::Node& n = mModel.nodes[static_cast<size_t>(skin.joints[i])];
            Bone b;
            b.name = n.name.empty() ? "bone" + std::to_string(i) : n.name;
            b.rest = NodePose(n);
            // The parent bone is the nearest joint above this one.
            int up = mParent[static_cast<size_t>(skin.joints[i])];
            // The parent links may still form a ring here, as the nodes have not been walked yet;
            // the climb therefore ends after as many steps as there are nodes.
            size_t guard = 0;
            // Nodes that are not joints are stepped over: with joint A above a plain node above
            // joint B, the parent of B is A.
            while (up != -1 && !mBoneOfNode.count(up) && guard++ < mParent.size())
                up = mParent[static_cast<size_t>(up)];
            b.parent = up == -1 || !mBoneOfNode.count(up) ? -1 : mBoneOfNode[up];
            bones.push_back(std::move(b));
        }
        mContent.skeleton = std::make_shared<const Skeleton>(std::move(bones));
        return true;
    }

    // Reads the key times and values of one channel. Whether the number of values fits the number
    // of keys is left to ReadAnimations, because a weights channel holds several values per key.
    bool ReadSampler(const tinygltf::Animation& anim, int samplerIndex, int components,
                     std::vector<float>& times, std::vector<float>& values, bool& step)
    {
        if (samplerIndex < 0 || static_cast<size_t>(samplerIndex) >= anim.samplers.size())
            return false;
        const tinygltf::AnimationSampler& s = anim.samplers[static_cast<size_t>(samplerIndex)];
        if (!ReadFloats(mModel, s.input, 1, times) || !ReadFloats(mModel, s.output, components, values))
            return false;
        for (size_t i = 1; i < times.size(); ++i)
        {
            // Equal times are allowed, as for a jump between two keys; a time that goes back fails
            // the load.
            if (times[i] < times[i - 1])
                return false;
        }
        step = s.interpolation == "STEP";
        if (s.interpolation == "CUBICSPLINE")
        {
            // In-tangent, value, out-tangent per key: keep the values.
            const size_t keyCount = times.size();
            // The test for no keys comes first because the divisions after it would be by zero.
            if (keyCount == 0 || values.size() % keyCount != 0 || (values.size() / keyCount) % 3 != 0)
                return false;
            // A rotation with 2 keys has 24 floats: a block of 12 per key, of which 4 are the
            // value. For key 1 the copy starts at 12 + 4 = 16 and ends before 20. The tangents are
            // dropped, so the curve becomes ordinary keys.
            const size_t block = values.size() / keyCount;
            const size_t valueSize = block / 3;
            std::vector<float> kept;
            kept.reserve(keyCount * valueSize);
            for (size_t k = 0; k < keyCount; ++k)
            {
                const auto from = values.begin() + static_cast<std::ptrdiff_t>(k * block + valueSize);
                kept.insert(kept.end(), from, from + static_cast<std::ptrdiff_t>(valueSize));
            }
            values = std::move(kept);
        }
        return true;
    }

    // Makes one sequence of each animation, even when none of its channels can be used, so that a
    // sequence has the same number as its animation. Bone channels become tracks, and the first
    // usable weights channel becomes the morph weights.
    bool ReadAnimations()
    {
        for (const tinygltf::Animation& anim : mModel.animations)
        {
            auto seq = std::make_shared<AnimSequence>();
            seq->mName = anim.name;
            bool haveWeights = false;
            for (const tinygltf::AnimationChannel& ch : anim.channels)
            {
                const bool weights = ch.target_path == "weights";
                // Weights are read as single floats because their number per key is known only
                // once the times have been counted.
                const int components = weights ? 1 : ch.target_path == "rotation" ? 4 : 3;
                if (!weights && ch.target_path != "translation" && ch.target_path != "rotation" &&
                    ch.target_path != "scale")
                    continue;
                std::vector<float> times;
                std::vector<float> values;
                bool step = false;
                if (!ReadSampler(anim, ch.sampler, components, times, values, step))
                    return false;
                // Both branches below take the last time, which an empty list does not have.
                if (times.empty())
                    continue;
                if (weights)
                {
                    // A second weights channel, or one whose values do not divide evenly among the
                    // keys, is skipped without failing the load.
                    if (haveWeights || values.size() % times.size() != 0)
                        continue;
                    if (!Keep((times.size() + values.size()) * sizeof(float)))
                        return false;
                    haveWeights = true;
                    seq->mWeights.step = step;
                    // Six values over three keys mean two targets, stored key after key.
                    seq->mWeights.targetCount = static_cast<int32_t>(values.size() / times.size());
                    seq->mWeights.times = std::move(times);
                    seq->mWeights.weights = std::move(values);
                    seq->mLength = std::max(seq->mLength, seq->mWeights.times.back());
                    continue;
                }
                const auto bone = mBoneOfNode.find(ch.target_node);
                if (bone == mBoneOfNode.end())
                    continue; // only bones move in a sequence
                // The loop below reads a full set of components for each key, so the counts must
                // match exactly.
                if (values.size() != times.size() * static_cast<size_t>(components) ||
                    !Keep(times.size() * (sizeof(float) + sizeof(Vector))))
                    return false;
                BoneTrack track;
                track.bone = bone->second;
                track.step = step;
                track.path = ch.target_path == "translation" ? BoneTrack::Path::Translation
                             : ch.target_path == "rotation"  ? BoneTrack::Path::Rotation
                                                             : BoneTrack::Path::Scale;
                for (size_t k = 0; k < times.size(); ++k)
                {
                    const float* v = &values[k * static_cast<size_t>(components)];
                    const Vector axes = GltfToKit(v[0], v[1], v[2]);
                    if (track.path == BoneTrack::Path::Rotation)
                    {
                        // The x, y and z of a quaternion change axes like a position, and w is
                        // kept, as in GltfRotation. The four numbers are stored in one Vector so
                        // that rotations share the list type of the other paths.
                        const Quaternion q = Quaternion{axes.x, axes.y, axes.z, v[3]}.Normalized();
                        track.values.push_back(Vector(q.x, q.y, q.z, q.w));
                    }
                    else
                    {
                        track.values.push_back(axes);
                    }
                }
                // Taken before the times are moved into the track, after which this list can no
                // longer be relied on.
                seq->mLength = std::max(seq->mLength, times.back());
                track.times = std::move(times);
                seq->mBoneTracks.push_back(std::move(track));
            }
            // Bone tracks decide the kind even when weights were read too. A sequence with neither
            // follows the model: skeletal if it has a skeleton, otherwise vertex.
            if (!seq->mBoneTracks.empty())
                seq->mKind = AnimKind::Skeletal;
            else if (haveWeights)
                seq->mKind = AnimKind::Vertex;
            else
                seq->mKind = mContent.skeleton ? AnimKind::Skeletal : AnimKind::Vertex;
            mContent.sequences.push_back(std::move(seq));
        }
        return true;
    }

    // Both are references, so the model and the content must outlive the reader.
    const tinygltf::Model& mModel;
    GltfContent& mContent;
    std::vector<int> mParent;
    // From a node's index to its bone's number; filled by ReadSkeleton and empty without a skin,
    // in which case no bone tracks are made.
    std::map<int, int32_t> mBoneOfNode;
    std::map<int, int> mSurfaceOfMaterial;
    uint64_t mKeptLeft = 0;
};

} // namespace

// Fills content from the file's bytes; fileName only supplies the folder that references are read
// from. False is the whole report of a failure, as the library's messages stay here, and content
// may by then hold part of the model.
bool LoadGltf(const std::vector<uint8_t>& bytes, const std::string& fileName, GltfContent& content)
{
    // The depth is tested before the library sees the text, since its parser goes one call deeper
    // for each level.
    if (bytes.empty() || bytes.size() > kMaxKitFileSize || !JsonOfFileDepthOk(bytes))
        return false;
    tinygltf::TinyGLTF loader;
    FsContext ctx;
    ctx.prefix = FolderOf(fileName);
    tinygltf::FsCallbacks fs{};
    fs.FileExists = &FsFileExists;
    fs.ExpandFilePath = &FsExpand;
    fs.ReadWholeFile = &FsRead;
    fs.WriteWholeFile = &FsWrite;
    // The loader keeps only this pointer, so ctx must stay alive and unchanged until loading is
    // done.
    fs.user_data = &ctx;
    loader.SetFsCallbacks(fs);
    loader.SetImageLoader(&SkipImage, nullptr);

    tinygltf::Model model;
    std::string err;
    std::string warn;
    const std::string& baseDir = ctx.prefix;
    bool ok;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0)
        ok = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                         static_cast<unsigned int>(bytes.size()), baseDir);
    else
        ok = loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<unsigned int>(bytes.size()), baseDir);
    if (!ok)
        return false;
    Reader reader(model, content, bytes.size());
    return reader.Run();
}

} // namespace kit
