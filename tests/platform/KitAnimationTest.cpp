#include "KitTestModels.h"

#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitTimer.h"

#include <gtest/gtest.h>

using kit::Vector;
using kittest::KitFixture;

namespace
{

// A sequence of a given length with no tracks.
kit::AnimSequence Seq(float length)
{
    kit::AnimSequence s;
    s.mName = "s";
    s.mLength = length;
    return s;
}

} // namespace

TEST(KitAnimControl, PlaysLoopsAndStopsAtTheEnd)
{
    const kit::AnimSequence seq = Seq(2.0f);
    kit::SkeletalAnimControl c;
    EXPECT_TRUE(c.IsPaused());
    c.SetCurrentSequence(&seq);
    c.Play();
    c.Advance(0.5f);
    EXPECT_FLOAT_EQ(c.GetCurrentSequenceTime(), 0.5f);

    // Once: stops at the end and pauses.
    c.Advance(3.0f);
    EXPECT_FLOAT_EQ(c.GetCurrentSequenceTime(), 2.0f);
    EXPECT_TRUE(c.IsPaused());
    c.Advance(1.0f);
    EXPECT_FLOAT_EQ(c.GetCurrentSequenceTime(), 2.0f);

    // Looping wraps round the length, at the control's speed.
    c.SetFlags(kit::kAnimFlagLoop);
    c.SetSpeed(2.0f);
    c.SetCurrentSequenceTime(1.5f);
    c.Play();
    c.Advance(0.5f);
    EXPECT_NEAR(c.GetCurrentSequenceTime(), 0.5f, 1e-6f);
    EXPECT_FALSE(c.IsPaused());

    // Clearing the loop flag lets the current pass finish.
    c.SetFlags(0);
    c.Advance(1.0f);
    EXPECT_FLOAT_EQ(c.GetCurrentSequenceTime(), 2.0f);
    EXPECT_TRUE(c.IsPaused());
}

TEST(KitAnimControl, BackwardsStopsAtZeroAndPositionIsAFraction)
{
    const kit::AnimSequence seq = Seq(4.0f);
    kit::VertexAnimControl c;
    c.SetCurrentSequence(&seq);
    c.SetSpeed(-1.0f);
    c.SetCurrentSequencePosition(0.5f);
    EXPECT_FLOAT_EQ(c.GetCurrentSequenceTime(), 2.0f);
    c.Play();
    c.Advance(1.0f);
    EXPECT_FLOAT_EQ(c.GetCurrentSequenceTime(), 1.0f);
    c.Advance(5.0f);
    EXPECT_FLOAT_EQ(c.GetCurrentSequenceTime(), 0.0f);
    EXPECT_TRUE(c.IsPaused());
    c.SetCurrentSequenceTime(9.0f);
    EXPECT_FLOAT_EQ(c.GetCurrentSequenceTime(), 4.0f);
    c.Pause();
    c.Advance(1.0f);
    EXPECT_FLOAT_EQ(c.GetCurrentSequenceTime(), 4.0f);
}

TEST(KitAnimMixer, EasesInAndOutOverTheirTime)
{
    kit::AnimMixer mixer;
    const int32_t a = mixer.AddInput(std::make_shared<kit::SkeletalAnimControl>());
    const int32_t b = mixer.AddInput(std::make_shared<kit::SkeletalAnimControl>());
    EXPECT_EQ(mixer.GetEaseValue(a), 0.0f);
    EXPECT_FALSE(mixer.IsInTransition(a));

    mixer.EaseIn(a, 0.0f);
    EXPECT_EQ(mixer.GetEaseValue(a), 1.0f);
    mixer.EaseOut(a, 0.4f);
    mixer.EaseIn(b, 0.4f);
    EXPECT_TRUE(mixer.IsInTransition(a));
    mixer.Advance(0.2f);
    // Half way along a smooth step is exactly half.
    EXPECT_NEAR(mixer.GetEaseValue(a), 0.5f, 1e-5f);
    EXPECT_NEAR(mixer.GetEaseValue(b), 0.5f, 1e-5f);
    mixer.Advance(0.1f);
    EXPECT_NEAR(mixer.GetEaseValue(b), 0.84375f, 1e-5f);
    mixer.Advance(0.1f);
    EXPECT_EQ(mixer.GetEaseValue(a), 0.0f);
    EXPECT_EQ(mixer.GetEaseValue(b), 1.0f);
    EXPECT_FALSE(mixer.IsInTransition(a));
    EXPECT_FALSE(mixer.IsInTransition(b));
    EXPECT_EQ(mixer.GetEaseValue(7), 0.0f);
}

using KitAnimation = KitFixture;

// The rig's "wave" turns the arm about z by 90 degrees at 1 s; played
// through an entity and advanced by an injected clock.
TEST_F(KitAnimation, SkeletalConfigMovesBonesWithEngineTime)
{
    files["rig.model"] = kittest::RigGltf();
    kit::Entity* e = Create("rig.model", Vector(100, 0, 0));
    ASSERT_NE(e, nullptr);
    e->SetOrientation(Vector(90, 0, 0));

    auto config = kit::AnimConfig::CreateSkeletal(e->GetModelShared());
    ASSERT_TRUE(config);
    auto mixer = std::make_shared<kit::AnimMixer>();
    auto wave = std::make_shared<kit::SkeletalAnimControl>();
    auto lift = std::make_shared<kit::SkeletalAnimControl>();
    const int32_t wi = mixer->AddInput(wave);
    const int32_t li = mixer->AddInput(lift);
    config->SetFinalResult(mixer);
    e->SetAnimConfig(config);

    const kit::AnimSequenceSet* set = e->GetModel()->GetSequenceSet(0);
    wave->SetCurrentSequence(set->GetSequence("wave"));
    wave->SetFlags(kit::kAnimFlagLoop);
    wave->Play();
    mixer->EaseIn(wi, 0.0f);

    double now = 0.0;
    kit::Timer timer;
    timer.SetClockSource([&now] { return now; });
    auto frame = [&](double seconds)
    {
        now += seconds;
        timer.Update();
        e->HandleAnimations(timer.GetTimeDifference());
    };

    Vector pos;
    kit::Matrix3 rot;
    ASSERT_TRUE(e->GetBoneWorldTransform("Arm", pos, rot));
    EXPECT_TRUE(pos.IsNear(Vector(100, 0, 10), 1e-4f));
    frame(0.5);
    frame(0.5);
    ASSERT_TRUE(e->GetBoneWorldTransform("arm", pos, rot));
    // Entity yaw 90 plus the arm's 90.
    EXPECT_TRUE(rot.IsNear(kit::EulerToMatrix(180, 0, 0), 1e-4f));
    frame(1.5); // loops to 0.5 s: 45 degrees
    ASSERT_TRUE(e->GetBoneWorldTransform("Arm", pos, rot));
    EXPECT_TRUE(rot.IsNear(kit::EulerToMatrix(135, 0, 0), 1e-4f));

    // Blend half way into "lift" at 2 s (root 20 up): the normalised mix
    // raises the arm by half of that.
    lift->SetCurrentSequence(set->GetSequence("lift"));
    lift->SetCurrentSequenceTime(2.0f);
    mixer->SetEaseValue(li, 1.0f);
    ASSERT_TRUE(e->GetBoneWorldTransform("Arm", pos, rot));
    EXPECT_NEAR(pos.z, 10.0f + 10.0f, 1e-3f);
    EXPECT_FALSE(e->GetBoneWorldTransform("Leg", pos, rot));
}

// The rig's upper half hangs from "Arm" (10 up); at 1 s of "wave" the arm is
// turned a quarter about z: its corners go round the arm's pivot, the lower
// half stays, and at rest every vertex is where the file put it.
TEST_F(KitAnimation, SkinnedVerticesFollowTheirBones)
{
    files["rig.model"] = kittest::RigGltf();
    auto model = kit::GetModelManager().LoadModel("rig.model");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->GetSkin().size(), static_cast<size_t>(model->GetNumOfVertices()));
    auto config = kit::AnimConfig::CreateSkeletal(model);
    ASSERT_TRUE(config);
    const std::vector<Vector> rest = config->GetCurrentSkinnedPositions();
    ASSERT_EQ(rest.size(), static_cast<size_t>(model->GetNumOfVertices()));
    for (int32_t i = 0; i < model->GetNumOfVertices(); ++i)
        EXPECT_TRUE(rest[static_cast<size_t>(i)].IsNear(model->GetVertex(i), 1e-4f));

    auto wave = std::make_shared<kit::SkeletalAnimControl>();
    wave->SetCurrentSequence(model->GetSequenceSet(0)->GetSequence("wave"));
    wave->SetCurrentSequenceTime(1.0f);
    config->SetFinalResult(wave);
    const std::vector<Vector> posed = config->GetCurrentSkinnedPositions();
    for (int32_t i = 0; i < model->GetNumOfVertices(); ++i)
    {
        const Vector& v = model->GetVertex(i);
        const Vector want = v.z > 10.0f ? Vector(-v.y, v.x, v.z) : v;
        EXPECT_TRUE(posed[static_cast<size_t>(i)].IsNear(want, 1e-3f)) << i;
    }
}

TEST_F(KitAnimation, VertexAndMorphConfigsWeightTheTargets)
{
    files["quad.model"] = kittest::MorphGltf();
    kit::Entity* e = Create("quad.model");
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(kit::AnimConfig::CreateSkeletal(e->GetModelShared()));

    auto vertex = kit::AnimConfig::CreateVertex(e->GetModelShared());
    auto control = std::make_shared<kit::VertexAnimControl>();
    control->SetCurrentSequence(e->GetModel()->FindSequence("grow"));
    control->Play();
    vertex->AddVertexInput(control, 1.0f);
    e->SetAnimConfig(vertex);
    e->HandleAnimations(0.25f);
    ASSERT_EQ(vertex->GetCurrentMorphWeights().size(), 1u);
    EXPECT_NEAR(vertex->GetCurrentMorphWeights()[0], 0.25f, 1e-6f);
    EXPECT_NEAR(vertex->GetCurrentVertexPositions()[3].z, 1.25f, 1e-5f);
    e->HandleAnimations(5.0f);
    EXPECT_TRUE(control->IsPaused());
    EXPECT_NEAR(vertex->GetCurrentVertexPositions()[3].z, 5.0f, 1e-5f);

    auto morph = kit::AnimConfig::CreateMorph(e->GetModelShared());
    morph->AddMorphTarget(e->GetModel()->FindSequence("pose"), 1.0f);
    e->SetAnimConfig(morph);
    EXPECT_NEAR(morph->GetCurrentVertexPositions()[3].z, 2.5f, 1e-5f);
    EXPECT_NEAR(morph->GetCurrentVertexPositions()[0].z, 0.0f, 1e-6f);
}

// A ragdoll writes custom bone transforms in the model's space: they replace
// the animated bone, the bones below follow it, and setting the animation
// switch again hands the bones back to the animation.
TEST_F(KitAnimation, CustomBoneTransformsReplaceTheAnimationUntilTheSwitchIsSet)
{
    files["rig.model"] = kittest::RigGltf();
    kit::Entity* e = Create("rig.model", Vector(100, 0, 0));
    ASSERT_NE(e, nullptr);
    auto config = kit::AnimConfig::CreateSkeletal(e->GetModelShared());
    ASSERT_TRUE(config);
    auto wave = std::make_shared<kit::SkeletalAnimControl>();
    wave->SetCurrentSequence(e->GetModel()->GetSequenceSet(0)->GetSequence("wave"));
    wave->Play();
    config->SetFinalResult(wave);
    e->SetAnimConfig(config);
    const int32_t root = e->GetModel()->GetSkeleton()->GetBoneIndexByName("Root");

    // never set: the origin and the identity, also outside the skeleton
    EXPECT_TRUE(config->GetCustomBoneTranslation(root).IsNear(Vector(0, 0, 0), 0.0f));
    EXPECT_EQ(config->GetCustomBoneRotation(7).w, 1.0f);
    config->SetCustomBoneTranslation(7, Vector(1, 2, 3));
    config->SetCustomBoneTranslation(-1, Vector(1, 2, 3));
    EXPECT_FALSE(config->HasCustomBoneTransforms());

    // the root moved 50 along x and turned 90 degrees about z: the arm,
    // 10 above it, comes along
    const kit::Quaternion quarter = kit::Quaternion::FromMatrix(kit::EulerToMatrix(90, 0, 0));
    config->SetCustomBoneTranslation(root, Vector(50, 0, 0));
    config->SetCustomBoneRotation(root, quarter);
    EXPECT_TRUE(config->GetCustomBoneTranslation(root).IsNear(Vector(50, 0, 0), 0.0f));
    Vector pos;
    kit::Matrix3 rot;
    ASSERT_TRUE(e->GetBoneWorldTransform("Root", pos, rot));
    EXPECT_TRUE(pos.IsNear(Vector(150, 0, 0), 1e-4f));
    EXPECT_TRUE(rot.IsNear(kit::EulerToMatrix(90, 0, 0), 1e-4f));
    ASSERT_TRUE(e->GetBoneWorldTransform("Arm", pos, rot));
    EXPECT_TRUE(pos.IsNear(Vector(150, 0, 10), 1e-4f));

    // with the switch off the animation stands still
    config->SetSkeletalAnimationEnabled(false);
    e->HandleAnimations(1.0f);
    EXPECT_EQ(wave->GetCurrentSequenceTime(), 0.0f);
    ASSERT_TRUE(e->GetBoneWorldTransform("Arm", pos, rot));
    EXPECT_TRUE(rot.IsNear(kit::EulerToMatrix(90, 0, 0), 1e-4f));

    // set again: the custom transforms are gone, the wave turns the arm
    config->SetSkeletalAnimationEnabled(true);
    EXPECT_FALSE(config->HasCustomBoneTransforms());
    e->HandleAnimations(1.0f);
    ASSERT_TRUE(e->GetBoneWorldTransform("Root", pos, rot));
    EXPECT_TRUE(pos.IsNear(Vector(100, 0, 0), 1e-4f));
    ASSERT_TRUE(e->GetBoneWorldTransform("Arm", pos, rot));
    EXPECT_TRUE(rot.IsNear(kit::EulerToMatrix(90, 0, 0), 1e-4f));
    EXPECT_TRUE(pos.IsNear(Vector(100, 0, 10), 1e-4f));
}
