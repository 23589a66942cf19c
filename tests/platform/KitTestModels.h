#pragma once
// Small glTF models written by the tests: a box, a two-bone rig with
// skeletal sequences and a quad with morph targets. Coordinates are given in
// the kit's axes and written in glTF's.

#include "platform/kit/KitMath.h"

#include <string>

namespace kittest
{

// A box of 12 triangles from -half to +half.
std::string BoxGltf(const kit::Vector& half);

// A bar 10 wide and 2 deep from z 0 to 20, skinned to two bones: "Root" at
// the origin and its child "Arm" 10 up. Sequences: "wave" (2 s, the arm
// turns about z from 0 to 90 degrees and back; linear keys at 0, 1, 2) and
// "lift" (4 s, the root rises from z 0 to 40).
std::string RigGltf();

// The same two bones with only sequences (a sequence-set file). With
// otherNames the second bone is called "Hand".
std::string RigSequencesGltf(bool otherNames);

// A unit quad in the x-y plane (4 vertices) with one morph target that
// lifts the corner (1, 1) by 5. Sequences: "grow" (weights 0 -> 1 over 1 s)
// and "pose" (length 0: weight 0.5).
std::string MorphGltf();

} // namespace kittest

#include "platform/kit/KitAnimSequence.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace kittest
{

// An entity class for the tests that counts its calls.
class CountingEntity : public kit::Entity
{
public:
    int inits = 0;
    int deinits = 0;
    int thinks = 0;
    int preThinks = 0;
    void InitFunction() override { ++inits; }
    void DeInitFunction() override { ++deinits; }
    void ThinkFunction() override { ++thinks; }
    void PreThinkFunction() override { ++preThinks; }
};

inline constexpr const char* kTestEntityClass = "TestEntity";

// Files served from memory, the test entity class registered, and the kit's
// singletons emptied after each test.
class KitFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit::EntityClassRegistry::Register(kTestEntityClass,
                                           []() -> std::unique_ptr<kit::Entity>
                                           { return std::make_unique<CountingEntity>(); });
        kit::SetFileReader(
            [this](const std::string& name, std::vector<uint8_t>& bytes)
            {
                ++reads;
                const auto found = files.find(name);
                if (found == files.end())
                    return false;
                bytes.assign(found->second.begin(), found->second.end());
                return true;
            });
    }
    void TearDown() override
    {
        kit::GetGame().Clear();
        kit::GetModelManager().Clear();
        kit::GetAnimSequenceSetManager().Clear();
        kit::SetFileReader(nullptr);
        kit::GetMainCamera() = kit::Camera();
        kit::GetMainRenderContext() = kit::RenderContext();
    }

    CountingEntity* Create(const char* model, const kit::Vector& pos = kit::Vector(0, 0, 0))
    {
        return static_cast<CountingEntity*>(kit::GetGame().CreateEntity(kTestEntityClass, pos, model, ""));
    }

    std::map<std::string, std::string> files;
    int reads = 0;
};

} // namespace kittest
