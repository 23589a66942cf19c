#include "PrototypeTestModels.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

namespace prototest
{

namespace
{

std::string Base64(const std::string& bytes)
{
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= static_cast<uint8_t>(bytes[i + 2]);
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[n & 63] : '=';
    }
    return out;
}

// One buffer with its views and accessors.
class Builder
{
public:
    // Kit x, y, z become glTF z, x, y.
    int Positions(const std::vector<float>& xyz, bool minMax)
    {
        std::vector<float> f;
        for (size_t i = 0; i + 2 < xyz.size(); i += 3)
            f.insert(f.end(), {xyz[i + 1], xyz[i + 2], xyz[i]});
        return Floats(f, "VEC3", 3, minMax);
    }
    int Floats(const std::vector<float>& f, const char* type, int comps, bool minMax)
    {
        const size_t offset = Append(f.data(), f.size() * sizeof(float));
        std::ostringstream a;
        a << "{\"bufferView\":" << View(offset, f.size() * sizeof(float))
          << ",\"componentType\":5126,\"count\":" << f.size() / static_cast<size_t>(comps) << ",\"type\":\""
          << type << "\"";
        if (minMax)
        {
            std::vector<float> lo(f.begin(), f.begin() + comps), hi = lo;
            for (size_t i = 0; i < f.size(); ++i)
            {
                const size_t c = i % static_cast<size_t>(comps);
                lo[c] = f[i] < lo[c] ? f[i] : lo[c];
                hi[c] = f[i] > hi[c] ? f[i] : hi[c];
            }
            a << ",\"min\":[";
            for (int c = 0; c < comps; ++c)
                a << (c ? "," : "") << lo[static_cast<size_t>(c)];
            a << "],\"max\":[";
            for (int c = 0; c < comps; ++c)
                a << (c ? "," : "") << hi[static_cast<size_t>(c)];
            a << "]";
        }
        a << "}";
        mAccessors.push_back(a.str());
        return static_cast<int>(mAccessors.size()) - 1;
    }
    int Indices(const std::vector<uint16_t>& idx)
    {
        const size_t offset = Append(idx.data(), idx.size() * sizeof(uint16_t));
        std::ostringstream a;
        a << "{\"bufferView\":" << View(offset, idx.size() * sizeof(uint16_t))
          << ",\"componentType\":5123,\"count\":" << idx.size() << ",\"type\":\"SCALAR\"}";
        mAccessors.push_back(a.str());
        return static_cast<int>(mAccessors.size()) - 1;
    }
    int Joints(const std::vector<uint8_t>& j)
    {
        const size_t offset = Append(j.data(), j.size());
        std::ostringstream a;
        a << "{\"bufferView\":" << View(offset, j.size())
          << ",\"componentType\":5121,\"count\":" << j.size() / 4 << ",\"type\":\"VEC4\"}";
        mAccessors.push_back(a.str());
        return static_cast<int>(mAccessors.size()) - 1;
    }
    std::string Tail() const
    {
        std::ostringstream o;
        o << "\"buffers\":[{\"byteLength\":" << mBytes.size()
          << ",\"uri\":\"data:application/octet-stream;base64," << Base64(mBytes) << "\"}],\"bufferViews\":[";
        for (size_t i = 0; i < mViews.size(); ++i)
            o << (i ? "," : "") << mViews[i];
        o << "],\"accessors\":[";
        for (size_t i = 0; i < mAccessors.size(); ++i)
            o << (i ? "," : "") << mAccessors[i];
        o << "]";
        return o.str();
    }

private:
    size_t Append(const void* data, size_t size)
    {
        while (mBytes.size() % 4)
            mBytes.push_back('\0');
        const size_t offset = mBytes.size();
        mBytes.append(static_cast<const char*>(data), size);
        return offset;
    }
    int View(size_t offset, size_t length)
    {
        std::ostringstream v;
        v << "{\"buffer\":0,\"byteOffset\":" << offset << ",\"byteLength\":" << length << "}";
        mViews.push_back(v.str());
        return static_cast<int>(mViews.size()) - 1;
    }

    std::string mBytes;
    std::vector<std::string> mViews;
    std::vector<std::string> mAccessors;
};

const char* kAsset = "{\"asset\":{\"version\":\"2.0\"},";

void Box(float x0, float y0, float z0, float x1, float y1, float z1, std::vector<float>& v,
         std::vector<uint16_t>& idx)
{
    for (int c = 0; c < 8; ++c)
        v.insert(v.end(), {(c & 1) ? x1 : x0, (c & 2) ? y1 : y0, (c & 4) ? z1 : z0});
    const uint16_t faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                   {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& f : faces)
        idx.insert(idx.end(), {f[0], f[1], f[2]});
}

// The rig's nodes: with a mesh node first.
std::string RigNodes(const char* armBone, bool withMesh)
{
    std::ostringstream o;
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
        const int times = b.Floats({0.0f, length}, "SCALAR", 1, true);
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

std::string PersonGltf()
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
        joints.insert(joints.end(), {static_cast<uint8_t>(v[i + 2] > 10.0f ? 1 : 0), 0, 0, 0});
        weights.insert(weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
    }
    const int jnt = b.Joints(joints);
    const int wgt = b.Floats(weights, "VEC4", 4, false);
    const std::string anims = Lifts(b, 1, {{"wave", 2.0f}});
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
