// The sample models under data/data/models: what tools/samples/make_models.py
// writes, byte for byte, and each one a model the kit reads with a normal
// and a colour on every vertex; the persons on the skeleton of the adults'
// animation set.

#include "platform/kit/KitAnimSequence.h"
#include "platform/kit/KitGltf.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitSkeleton.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

std::string Extension(const fs::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// A model or an animation set (the generator writes both).
bool IsModelFile(const fs::path& path)
{
    return Extension(path) == ".model" || Extension(path) == ".anim";
}

// The model files below a folder, by their names relative to it.
std::set<std::string> ModelFiles(const fs::path& root)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        if (entry.is_regular_file() && IsModelFile(entry.path()))
            names.insert(fs::relative(entry.path(), root).generic_string());
    }
    return names;
}

const fs::path kCommitted = "data/data/models";

} // namespace

TEST(SampleModels, TheGeneratorWritesEveryCommittedModelAsItIs)
{
    vxtest::TempDir scratch;
    const fs::path tool = vxtest::SourceDir() / "tools/samples/make_models.py";
    const std::string command = "python3 '" + tool.string() + "' '" + scratch.Str() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::set<std::string> made = ModelFiles(scratch.Path());
    const std::set<std::string> committed = ModelFiles(vxtest::SourceDir() / kCommitted);
    EXPECT_EQ(made, committed);
    for (const std::string& name : committed)
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(vxtest::ReadFileBytes(scratch.Path() / name) ==
                    vxtest::ReadFileBytes(vxtest::SourceDir() / kCommitted / name));
    }
}

TEST(SampleModels, EveryModelHasNormalsAndColoursAPlayerCanTellApart)
{
    const fs::path root = vxtest::SourceDir() / kCommitted;
    const std::set<std::string> names = ModelFiles(root);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
    {
        if (Extension(name) != ".model")
            continue;
        SCOPED_TRACE(name);
        const std::string text = vxtest::ReadFileBytes(root / name);
        kit::Model model;
        ASSERT_TRUE(model.LoadFromBytes(std::vector<uint8_t>(text.begin(), text.end()), name));
        ASSERT_GT(model.GetTriangleCount(), 0);
        const size_t vertices = static_cast<size_t>(model.GetNumOfVertices());
        ASSERT_EQ(model.GetNormals().size(), vertices);
        for (const kit::Vector& n : model.GetNormals())
            ASSERT_NEAR(n.Length(), 1.0f, 1e-4f);
        ASSERT_EQ(model.GetColors().size(), vertices);
        const std::set<uint32_t> colours(model.GetColors().begin(), model.GetColors().end());
        // a backdrop and the placeholder are one colour; everything else
        // has parts of its own colours
        if (name != "misc/plane.MODEL" && name != "objects/misc/empty.MODEL" &&
            name.rfind("objects/misc/medal_", 0) != 0)
        {
            EXPECT_GE(colours.size(), 2u);
        }
        if (name.rfind("persons/", 0) == 0)
        {
            ASSERT_TRUE(model.GetSkeleton());
            EXPECT_GE(model.GetSkeleton()->GetBoneIndexByName("Root"), 0);
            EXPECT_GE(model.GetSkeleton()->GetBoneIndexByName("Arm"), 0);
            EXPECT_GT(model.GetSequenceSetCount(), 0);
        }
    }
}

// Every person stands on the skeleton of the adults' set, which the game adds
// to it, legs and all, and the set holds what the game plays for standing,
// walking, running, carrying, kneeling, lying and falling.
TEST(SampleModels, PersonsShareTheAdultsSkeletonAndItsSequences)
{
    const fs::path root = vxtest::SourceDir() / kCommitted;
    const std::string setText = vxtest::ReadFileBytes(root / "persons/adult_anim.anim");
    kit::GltfContent set;
    ASSERT_TRUE(kit::LoadGltf(std::vector<uint8_t>(setText.begin(), setText.end()), "adult_anim.anim", set));
    ASSERT_TRUE(set.skeleton);
    for (const char* bone : {"Root", "Arm", "LeftThigh", "RightThigh"})
        EXPECT_GE(set.skeleton->GetBoneIndexByName(bone), 0) << bone;
    std::set<std::string> sequences;
    for (const auto& sequence : set.sequences)
    {
        sequences.insert(sequence->GetName());
        EXPECT_GT(sequence->GetLength(), 0.0f) << sequence->GetName();
    }
    for (const char* played :
         {"idle", "walk", "run", "idleequipped", "walkequipped", "runequipped", "kneeldown", "standup",
          "layingwounded01", "layingwounded02", "layingwounded03", "becomeunconsc", "becomeunconsc2"})
        EXPECT_EQ(sequences.count(played), 1u) << played;

    int persons = 0;
    for (const std::string& name : ModelFiles(root))
    {
        if (name.rfind("persons/", 0) != 0 || Extension(name) != ".model")
            continue;
        SCOPED_TRACE(name);
        ++persons;
        const std::string text = vxtest::ReadFileBytes(root / name);
        kit::Model model;
        ASSERT_TRUE(model.LoadFromBytes(std::vector<uint8_t>(text.begin(), text.end()), name));
        ASSERT_TRUE(model.GetSkeleton());
        EXPECT_TRUE(model.GetSkeleton()->HasSameStructure(*set.skeleton));
    }
    EXPECT_GT(persons, 0);
}
