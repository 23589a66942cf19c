// glTF files made to hurt the reader: hierarchies and JSON values nested too
// deep for the call stack, and meshes and samplers named many times so that
// the kept content would grow with the square of the file. Each is refused
// quickly, holding little more than the file, and a model of the same shape
// but sane size still loads.

#include "KitTestModels.h"

#include "platform/kit/KitModel.h"
#include "support/AllocationMeter.h"
#include "support/GltfTestBuffer.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const char* kAsset = "{\"asset\":{\"version\":\"2.0\"},";

// A chain of `levels` nodes, each the only child of the one before, the last
// holding a small box mesh.
std::string NodeChain(int levels)
{
    vxtest::GltfBuffer b;
    const int pos = b.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", true);
    std::ostringstream o;
    o << kAsset << "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" << pos
      << "}}]}],\"nodes\":[";
    for (int i = 0; i < levels; ++i)
    {
        o << (i > 0 ? "," : "") << "{";
        if (i + 1 < levels)
            o << "\"children\":[" << i + 1 << "]";
        else
            o << "\"mesh\":0";
        o << "}";
    }
    o << "],\"scenes\":[{\"nodes\":[0]}],\"scene\":0," << b.Tail() << "}";
    return o.str();
}

// A valid document whose asset carries an "extras" value nested `depth`
// arrays deep.
std::string DeepExtras(int depth)
{
    return "{\"asset\":{\"version\":\"2.0\",\"extras\":" + std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']') + "}}";
}

// A triangle list of `vertices` vertices (a multiple of 3) with `targets`
// morph targets, all naming the same delta accessor.
std::string SharedMorphTargets(int vertices, int targets)
{
    vxtest::GltfBuffer b;
    std::vector<float> xyz;
    for (int i = 0; i < vertices; ++i)
        vxtest::GltfBuffer::PushAxes(xyz, static_cast<float>(i % 3), static_cast<float>(i / 3), 0.0f);
    const int pos = b.Floats(xyz, "VEC3", true);
    const int delta = b.Floats(std::vector<float>(xyz.size(), 0.5f), "VEC3", true);
    std::ostringstream o;
    o << kAsset << "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" << pos << "},\"targets\":[";
    for (int t = 0; t < targets; ++t)
        o << (t > 0 ? "," : "") << "{\"POSITION\":" << delta << "}";
    o << "]}]}],\"nodes\":[{\"mesh\":0}],\"scenes\":[{\"nodes\":[0]}],\"scene\":0," << b.Tail() << "}";
    return o.str();
}

// One bone and one sampler of `keys` translation keys that `channels`
// channels of one sequence all name.
std::string SharedSampler(int keys, int channels)
{
    vxtest::GltfBuffer b;
    std::vector<float> times;
    std::vector<float> moves;
    for (int k = 0; k < keys; ++k)
    {
        times.push_back(static_cast<float>(k));
        vxtest::GltfBuffer::PushAxes(moves, 0.0f, 0.0f, static_cast<float>(k));
    }
    const int input = b.Floats(times, "SCALAR", true);
    const int output = b.Floats(moves, "VEC3", false);
    std::ostringstream o;
    o << kAsset << "\"nodes\":[{\"name\":\"Root\"}],\"skins\":[{\"joints\":[0]}],"
      << "\"scenes\":[{\"nodes\":[0]}],\"scene\":0,\"animations\":[{\"name\":\"move\",\"samplers\":[{"
         "\"input\":"
      << input << ",\"output\":" << output << "}],\"channels\":[";
    for (int c = 0; c < channels; ++c)
        o << (c > 0 ? "," : "") << "{\"sampler\":0,\"target\":{\"node\":0,\"path\":\"translation\"}}";
    o << "]}]," << b.Tail() << "}";
    return o.str();
}

struct HostileCase
{
    const char* what;
    std::string hostile;
    std::string sane; // the same shape at a sane size, which loads
};

} // namespace

using KitGltfHostile = kittest::KitFixture;

TEST_F(KitGltfHostile, DeepAndMultiplyingFilesAreRefusedWithinTheBound)
{
    const HostileCase cases[] = {
        {"a chain of 16,384 nodes", NodeChain(16384), NodeChain(64)},
        {"extras nested 40,000 deep", DeepExtras(40000), DeepExtras(16)},
        {"4,000 morph targets naming one accessor", SharedMorphTargets(4095, 4000),
         SharedMorphTargets(4095, 2)},
        {"4,000 channels naming one sampler", SharedSampler(4096, 4000), SharedSampler(4096, 2)},
    };
    for (const HostileCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            const std::vector<uint8_t> bytes(c.sane.begin(), c.sane.end());
            kit::Model model;
            EXPECT_TRUE(model.LoadFromBytes(bytes, "sane.model"));
        }
        const std::vector<uint8_t> bytes(c.hostile.begin(), c.hostile.end());
        kit::Model model;
        vxtest::AllocationMeter meter;
        EXPECT_FALSE(model.LoadFromBytes(bytes, "hostile.model"));
        if (vxtest::AllocationMeter::Available())
        {
            EXPECT_LE(meter.Peak(), 64 * static_cast<int64_t>(bytes.size()) + (1 << 20));
        }
    }
}

// The deep document in the binary container is judged by its JSON chunk.
TEST_F(KitGltfHostile, DeepJsonInTheBinaryContainerIsRefused)
{
    const auto u32 = [](uint32_t v)
    {
        std::string s(4, '\0');
        for (int k = 0; k < 4; ++k)
            s[static_cast<size_t>(k)] = static_cast<char>(v >> (8 * k));
        return s;
    };
    for (const auto& [depth, loads] : {std::pair{16, true}, std::pair{40000, false}})
    {
        SCOPED_TRACE(depth);
        std::string json = DeepExtras(depth);
        json.append((4 - json.size() % 4) % 4, ' ');
        const std::string glb = "glTF" + u32(2) + u32(static_cast<uint32_t>(20 + json.size())) +
                                u32(static_cast<uint32_t>(json.size())) + "JSON" + json;
        const std::vector<uint8_t> bytes(glb.begin(), glb.end());
        kit::Model model;
        EXPECT_EQ(model.LoadFromBytes(bytes, "deep.glb"), loads);
    }
}
