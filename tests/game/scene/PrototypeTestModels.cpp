/*
 * Builds small glTF documents as JSON text in memory. The exported functions share one pattern: a
 * Builder collects vertex, index and key data and hands back accessor numbers, the JSON that uses
 * those numbers is streamed after kAsset, and the builder's Tail comes last. Box, RigNodes and
 * Lifts supply the shared pieces, so the person and the adult set get the same bone layout and the
 * same kind of motion. Data has to be added before Tail is called, and the text pieces end in a
 * comma because more always follows them.
 */
#include "PrototypeTestModels.h"

#include "support/GltfTestBuffer.h"

#include <cstdint>
#include <sstream>
#include <vector>

namespace prototest
{

namespace
{

// Positions given as kit x, y, z triples.
class Builder : public vxtest::GltfBuffer
{
public:
    // Returns the accessor number that the JSON refers to. One or two floats left over at the end
    // are dropped. Vertex positions ask for minMax because glTF requires bounds on them; animation
    // output does without.
    int Positions(const std::vector<float>& xyz, bool minMax)
    {
        std::vector<float> f;
        for (size_t i = 0; i + 2 < xyz.size(); i += 3)
            PushAxes(f, xyz[i], xyz[i + 1], xyz[i + 2]);
        return Floats(f, "VEC3", minMax);
    }
};

// Leaves the JSON object open; the caller adds the closing brace.
const char* kAsset = "{\"asset\":{\"version\":\"2.0\"},";

void Box(float x0, float y0, float z0, float x1, float y1, float z1, std::vector<float>& v,
         std::vector<uint16_t>& idx)
{
    // The bits of c pick the corner: c = 5 (binary 101) gives x1, y0, z1.
    for (int c = 0; c < 8; ++c)
        v.insert(v.end(), {(c & 1) ? x1 : x0, (c & 2) ? y1 : y0, (c & 4) ? z1 : z0});
    // Corner numbers count from 0, so v must be empty on entry. The winding turns the normals
    // outwards: 0, 2, 1 spans +y and +x, whose cross product is -z, out of the low z side.
    const uint16_t faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                   {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& f : faces)
        idx.insert(idx.end(), {f[0], f[1], f[2]});
}

// The rig's nodes: with a mesh node first.
std::string RigNodes(const char* armBone, bool withMesh)
{
    std::ostringstream o;
    // A mesh node in front shifts the root to 1 and the arm to 2. The skin lists root, then arm,
    // so joint 0 is the root either way, but Lifts must be given the matching node number.
    const int root = withMesh ? 1 : 0;
    o << "\"nodes\":[";
    if (withMesh)
        o << "{\"name\":\"Body\",\"mesh\":0,\"skin\":0},";
    o << "{\"name\":\"Root\",\"children\":[" << root + 1 << "]},{\"name\":\"" << armBone
      << "\",\"translation\":[0,10,0]}],\"skins\":[{\"joints\":[" << root << "," << root + 1 << "]}],"
      << "\"scenes\":[{\"nodes\":[" << (withMesh ? "0,1" : "0") << "]}],\"scene\":0,";
    return o.str();
}

// Sequences that lift the root by a height over a length of time.
std::string Lifts(Builder& b, int rootNode, const std::vector<std::pair<const char*, float>>& sequences)
{
    std::ostringstream o;
    o << "\"animations\":[";
    bool first = true;
    for (const auto& [name, length] : sequences)
    {
        const int times = b.Floats({0.0f, length}, "SCALAR", true);
        // The height grows with the length, so the speed stays 10 units a second: 2 s lifts by 20,
        // 0.5 s by 5.
        const int values = b.Positions({0, 0, 0, 0, 0, 10.0f * length}, false);
        o << (first ? "" : ",") << "{\"name\":\"" << name << "\",\"samplers\":[{\"input\":" << times
          << ",\"output\":" << values << "}],\"channels\":[{\"sampler\":0,\"target\":{\"node\":" << rootNode
          << ",\"path\":\"translation\"}}]}";
        first = false;
    }
    o << "],";
    return o.str();
}

} // namespace

std::string BoxGltf(float halfX, float halfY, float halfZ)
{
    Builder b;
    std::vector<float> v;
    std::vector<uint16_t> idx;
    Box(-halfX, -halfY, -halfZ, halfX, halfY, halfZ, v, idx);
    const int pos = b.Positions(v, true);
    const int ind = b.Indices(idx);
    std::ostringstream o;
    o << kAsset
      << "\"materials\":[{\"name\":\"paint\"}],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":"
      << pos << "},\"indices\":" << ind
      << ",\"material\":0}]}],\"nodes\":[{\"mesh\":0}],\"scenes\":[{\"nodes\":[0]}],\"scene\":0," << b.Tail()
      << "}";
    return o.str();
}

std::string PersonGltf(const char* sequence)
{
    // Naming the vector type selects the other overload; a bare {sequence} would match this one
    // again and recurse without end.
    return PersonGltf(std::vector<const char*>{sequence});
}

std::string PersonGltf(const std::vector<const char*>& sequences)
{
    Builder b;
    std::vector<float> v;
    std::vector<uint16_t> idx;
    Box(-1, -5, 0, 1, 5, 20, v, idx);
    const int pos = b.Positions(v, true);
    const int ind = b.Indices(idx);
    std::vector<uint8_t> joints;
    std::vector<float> weights;
    for (size_t i = 0; i + 2 < v.size(); i += 3)
    {
        // The corners lie at z 0 or 20, so the test against 10 ties the lower four to joint 0 and
        // the upper four to joint 1, with full weight in the first of four slots.
        joints.insert(joints.end(), {static_cast<uint8_t>(v[i + 2] > 10.0f ? 1 : 0), 0, 0, 0});
        weights.insert(weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
    }
    const int jnt = b.Joints(joints);
    const int wgt = b.Floats(weights, "VEC4", false);
    std::vector<std::pair<const char*, float>> named;
    for (const char* sequence : sequences)
        named.emplace_back(sequence, 2.0f);
    const std::string anims = Lifts(b, 1, named);
    std::ostringstream o;
    o << kAsset << "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" << pos
      << ",\"JOINTS_0\":" << jnt << ",\"WEIGHTS_0\":" << wgt << "},\"indices\":" << ind << "}]}],"
      << RigNodes("Arm", true) << anims << b.Tail() << "}";
    return o.str();
}

std::string AdultSetGltf(const char* armBone)
{
    Builder b;
    const std::string anims = Lifts(b, 0, {{"idle", 1.0f}, {"walk", 1.0f}, {"run", 0.5f}});
    std::ostringstream o;
    o << kAsset << RigNodes(armBone, false) << anims << b.Tail() << "}";
    return o.str();
}

} // namespace prototest
