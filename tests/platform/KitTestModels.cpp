/*
 * Builds complete glTF documents as strings for the tests. Each public function collects vertex,
 * index and key data in a Builder, whose calls return accessor numbers, and then streams JSON that
 * refers to those numbers. The helpers for nodes and animations return JSON fragments that the two
 * rig functions splice in, so both must agree on node numbering. All data is added before b.Tail()
 * is written, and Tail() comes last, just ahead of the closing brace.
 */
#include "KitTestModels.h"

#include "support/GltfTestBuffer.h"

#include <cstdint>
#include <sstream>
#include <vector>

namespace kittest
{

namespace
{

// Positions and rotations given as kit vectors and quaternions.
class Builder : public vxtest::GltfBuffer
{
public:
    // Kit vectors written as glTF VEC3.
    int Positions(const std::vector<kit::Vector>& v)
    {
        std::vector<float> f;
        for (const kit::Vector& p : v)
            PushAxes(f, p.x, p.y, p.z);
        return Floats(f, "VEC3", true);
    }
    // Kit quaternions (x, y, z, w) written as glTF VEC4.
    int Rotations(const std::vector<kit::Quaternion>& q)
    {
        std::vector<float> f;
        for (const kit::Quaternion& r : q)
        {
            PushAxes(f, r.x, r.y, r.z);
            // Only the x, y, z part goes through the axis change; w follows unchanged, as glTF
            // stores quaternions in the order x, y, z, w.
            f.push_back(r.w);
        }
        return Floats(f, "VEC4", false);
    }
};

// Appends 8 shared corners and 36 indices to v and idx. The bits of a corner's number pick max
// over min: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary 101) is therefore (mx.x, mn.y,
// mx.z). The face table relies on this numbering, so the two must change together.
void BoxGeometry(const kit::Vector& mn, const kit::Vector& mx, std::vector<kit::Vector>& v,
                 std::vector<uint16_t>& idx)
{
    // Taken before the corners are added, so the indices stay right when v already holds vertices.
    // The highest index, base + 7, has to fit in 16 bits.
    const uint16_t base = static_cast<uint16_t>(v.size());
    for (int c = 0; c < 8; ++c)
        v.emplace_back((c & 1) ? mx.x : mn.x, (c & 2) ? mx.y : mn.y, (c & 4) ? mx.z : mn.z);
    // Outward-facing triangles of the six faces.
    const uint16_t faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                   {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& f : faces)
    {
        for (uint16_t i : f)
            idx.push_back(static_cast<uint16_t>(base + i));
    }
}

// Goes through the kit's own Euler conversion, so the keys follow its sense of rotation.
kit::Quaternion Yaw(float degrees)
{
    return kit::Quaternion::FromMatrix(kit::EulerToMatrix(degrees, 0.0f, 0.0f));
}

// "nodes" of the rig: 0 mesh (skinned), 1 Root, 2 Arm (child of Root).
std::string RigNodes(const char* armName, bool withMesh)
{
    std::ostringstream o;
    o << "\"nodes\":[";
    if (withMesh)
        o << "{\"name\":\"Bar\",\"mesh\":0,\"skin\":0},";
    // Leaving out the mesh node shifts both bones down by one: Root and Arm are nodes 1 and 2 with
    // the mesh, 0 and 1 without it.
    const int root = withMesh ? 1 : 0;
    // Arm 10 up in kit z = glTF y.
    o << "{\"name\":\"Root\",\"children\":[" << root + 1 << "]},{\"name\":\"" << armName
      << "\",\"translation\":[0,10,0]}],";
    // The order here defines the joint numbers used by JOINTS_0: 0 is Root, 1 is the second bone.
    o << "\"skins\":[{\"joints\":[" << root << "," << root + 1 << "]}],";
    // The second bone isn't listed as a scene root because it is reached as a child of Root.
    o << "\"scenes\":[{\"nodes\":[" << (withMesh ? "0,1" : "0") << "]}],\"scene\":0,";
    return o.str();
}

// Adds the key data to b and returns the "animations" fragment, ending in a comma because another
// member must follow. rootNode has to match RigNodes: 1 with the mesh, 0 without. "wave" targets
// rootNode + 1, "lift" targets rootNode.
std::string RigAnimations(Builder& b, int rootNode)
{
    const int waveTimes = b.Floats({0.0f, 1.0f, 2.0f}, "SCALAR", true);
    // One rotation for each of the three times. No interpolation is named, so glTF's default,
    // linear, applies: at 0.5 s the arm is at 45 degrees.
    const int waveRot = b.Rotations({Yaw(0.0f), Yaw(90.0f), Yaw(0.0f)});
    const int liftTimes = b.Floats({0.0f, 4.0f}, "SCALAR", true);
    const int liftPos = b.Positions({kit::Vector(0, 0, 0), kit::Vector(0, 0, 40)});
    std::ostringstream o;
    o << "\"animations\":[{\"name\":\"wave\",\"samplers\":[{\"input\":" << waveTimes
      << ",\"output\":" << waveRot << "}],\"channels\":[{\"sampler\":0,\"target\":{\"node\":" << rootNode + 1
      << ",\"path\":\"rotation\"}}]},{\"name\":\"lift\",\"samplers\":[{\"input\":" << liftTimes
      << ",\"output\":" << liftPos << "}],\"channels\":[{\"sampler\":0,\"target\":{\"node\":" << rootNode
      << ",\"path\":\"translation\"}}]}],";
    return o.str();
}

// Opens the root object; each function that uses it writes the matching brace at the end.
const char* kAsset = "{\"asset\":{\"version\":\"2.0\"},";

} // namespace

std::string BoxGltf(const kit::Vector& half)
{
    Builder b;
    std::vector<kit::Vector> v;
    std::vector<uint16_t> idx;
    // Components of half should be positive: a negative one swaps min and max on that axis and
    // mirrors the box, which turns its triangles inward.
    BoxGeometry(-half, half, v, idx);
    const int pos = b.Positions(v);
    const int ind = b.Indices(idx);
    std::ostringstream o;
    o << kAsset << "\"materials\":[{\"name\":\"paint\",\"pbrMetallicRoughness\":{\"metallicFactor\":0.25,"
      << "\"roughnessFactor\":0.5}}],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" << pos
      << "},\"indices\":" << ind
      << ",\"material\":0}]}],\"nodes\":[{\"mesh\":0}],\"scenes\":[{\"nodes\":[0]}],"
      << "\"scene\":0," << b.Tail() << "}";
    return o.str();
}

std::string RigGltf()
{
    Builder b;
    std::vector<kit::Vector> v;
    std::vector<uint16_t> idx;
    BoxGeometry(kit::Vector(-1, -5, 0), kit::Vector(1, 5, 20), v, idx);
    const int pos = b.Positions(v);
    const int ind = b.Indices(idx);
    std::vector<uint8_t> joints;
    for (const kit::Vector& p : v)
    {
        // The bar has corners only at z 0 and z 20, so the lower four follow Root and the upper
        // four follow Arm. The sides between them stretch when the arm moves.
        joints.push_back(p.z > 10.0f ? 1 : 0);
        // glTF holds four joints per vertex; the three unused slots get weight 0 below.
        joints.insert(joints.end(), {0, 0, 0});
    }
    const int jnt = b.Joints(joints);
    std::vector<float> weights;
    for (size_t i = 0; i < v.size(); ++i)
        weights.insert(weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
    const int wgt = b.Floats(weights, "VEC4", false);
    const std::string anims = RigAnimations(b, 1);
    std::ostringstream o;
    o << kAsset << "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" << pos
      << ",\"JOINTS_0\":" << jnt << ",\"WEIGHTS_0\":" << wgt << "},\"indices\":" << ind << "}]}],"
      << RigNodes("Arm", true) << anims << b.Tail() << "}";
    return o.str();
}

std::string RigSequencesGltf(bool otherNames)
{
    // Channels address nodes by number, so the renamed bone gets the same keys and only its name
    // differs.
    Builder b;
    const std::string anims = RigAnimations(b, 0);
    std::ostringstream o;
    o << kAsset << RigNodes(otherNames ? "Hand" : "Arm", false) << anims << b.Tail() << "}";
    return o.str();
}

std::string MorphGltf()
{
    Builder b;
    const int pos =
        b.Positions({kit::Vector(0, 0, 0), kit::Vector(1, 0, 0), kit::Vector(0, 1, 0), kit::Vector(1, 1, 0)});
    // Offsets from the base positions, in the same vertex order. Only the fourth vertex moves: at
    // weight 0.5 the corner (1, 1, 0) lies at z 2.5.
    const int delta =
        b.Positions({kit::Vector(0, 0, 0), kit::Vector(0, 0, 0), kit::Vector(0, 0, 0), kit::Vector(0, 0, 5)});
    const int ind = b.Indices({0, 1, 2, 1, 3, 2});
    const int growTimes = b.Floats({0.0f, 1.0f}, "SCALAR", true);
    // A weights track needs one value per target for each key; with a single target that is one
    // value per time.
    const int growWeights = b.Floats({0.0f, 1.0f}, "SCALAR", false);
    const int poseTimes = b.Floats({0.0f}, "SCALAR", true);
    const int poseWeights = b.Floats({0.5f}, "SCALAR", false);
    std::ostringstream o;
    o << kAsset << "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" << pos
      << "},\"indices\":" << ind << ",\"targets\":[{\"POSITION\":" << delta << "}]}],\"weights\":[0]}],"
      << "\"nodes\":[{\"mesh\":0}],\"scenes\":[{\"nodes\":[0]}],\"scene\":0,"
      << "\"animations\":[{\"name\":\"grow\",\"samplers\":[{\"input\":" << growTimes
      << ",\"output\":" << growWeights
      << "}],\"channels\":[{\"sampler\":0,\"target\":{\"node\":0,\"path\":\"weights\"}}]},"
      << "{\"name\":\"pose\",\"samplers\":[{\"input\":" << poseTimes << ",\"output\":" << poseWeights
      << "}],\"channels\":[{\"sampler\":0,\"target\":{\"node\":0,\"path\":\"weights\"}}]}]," << b.Tail()
      << "}";
    return o.str();
}

} // namespace kittest
