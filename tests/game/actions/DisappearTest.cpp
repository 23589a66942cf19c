// Taking objects out of the world: the delay, the fade of "gFadeAlpha" on
// the "model_alphafade" technique, sinking into the ground, a duration of 0
// or less, the owner hidden at the end, a fade loaded in its middle, and
// the pushes while the physics runs.

#include "StagingFixture.h"
#include "game/actions/EActionDisappear.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"

#include <array>
#include <memory>
#include <vector>

namespace
{

using kit::Vector;
using staging::StagingTest;

class DisappearTest : public StagingTest
{
protected:
    // The alpha the fade last set; -1 without a technique or constant.
    static float Alpha(const EActionDisappear& action)
    {
        std::array<float, 4> value{};
        if (action.GetFadeEffect() == nullptr ||
            !action.GetFadeEffect()->GetConstant(EActionDisappear::kFadeConstant, value))
            return -1.0f;
        EXPECT_EQ(value[0], value[1]);
        EXPECT_EQ(value[0], value[2]);
        EXPECT_EQ(value[0], value[3]);
        return value[0];
    }
};

TEST_F(DisappearTest, TwoSecondsOfDelayThenAThreeSecondFadeThenTheOwnerIsHidden)
{
    EObject* crate = WithBox(Add(new EObject()), Vector(-10, -10, 0), Vector(10, 10, 20), Vector(5, 5, 0));
    auto* disappear = crate->PushAction<EActionDisappear>(0, 3.0f, 2.0f, true);
    ASSERT_NE(disappear, nullptr);
    EActionInfo info;
    disappear->GetInfo(&info);
    EXPECT_FLOAT_EQ(info.GetFloat(0), 3.0f);
    EXPECT_FLOAT_EQ(info.GetFloat(1), 2.0f);
    EXPECT_EQ(info.GetKind(2), EActionInfoKind::kFloat);

    int32_t step = 0;
    int32_t firstFade = -1;
    float lastAlpha = 2.0f;
    int32_t result = kActionRunning;
    while (step < 200)
    {
        // the object's own update: it hides itself on the action's 3
        ++step;
        const bool removed = crate->Update();
        if (removed)
        {
            result = kActionDoneRemoveOwner;
            break;
        }
        const float alpha = Alpha(*disappear);
        if (disappear->GetFadeEffect() == nullptr)
        {
            // unchanged during the delay
            EXPECT_EQ(disappear->GetPhase(), EActionDisappear::kWaiting) << step;
            EXPECT_FALSE(crate->mTranslucent) << step;
            continue;
        }
        if (firstFade < 0)
        {
            firstFade = step;
            EXPECT_EQ(disappear->GetFadeEffect()->GetEffectName(), "model_alphafade");
            EXPECT_TRUE(crate->mTranslucent);
            // taken in the step the delay ran out; fading starts in the next
            EXPECT_FLOAT_EQ(alpha, -1.0f);
            continue;
        }
        EXPECT_LT(alpha, lastAlpha) << step;
        EXPECT_GE(alpha, 0.0f);
        if (step == firstFade + 1)
        {
            EXPECT_NEAR(alpha, (3.0f - staging::kStep) / 3.0f, 1e-4f);
        }
        lastAlpha = alpha;
    }
    EXPECT_EQ(result, kActionDoneRemoveOwner);
    // 2 s of 0.05 s steps, give or take the sum's rounding
    EXPECT_GE(firstFade, 40);
    EXPECT_LE(firstFade, 41);
    // 3 s of fading down to 0, then the step that answers 3
    EXPECT_GE(step - firstFade, 61);
    EXPECT_LE(step - firstFade, 62);
    EXPECT_FLOAT_EQ(lastAlpha, 0.0f);
    EXPECT_TRUE(crate->IsHidden());
}

TEST_F(DisappearTest, SinkingGoesDownToTheGroundLessOnePointTwoBoxHeightsAndLeavesTheWorld)
{
    EPerson* person = WithBox(Add(new EPerson()), Vector(-10, -10, 0), Vector(10, 10, 50), Vector(0, 0, 30));
    person->mPlacement = EGenericObject::kPlacementTerrain;
    person->mHeightOffset = 30.0f;
    auto* disappear = person->PushAction<EActionDisappear>(0, 1.0f, 0.0f, false);
    ASSERT_NE(disappear, nullptr);

    // the delay of 0 has run out at once: no technique for a sinking owner
    EXPECT_EQ(Step(*person), kActionRunning);
    EXPECT_EQ(disappear->GetPhase(), EActionDisappear::kStarting);
    EXPECT_EQ(disappear->GetFadeEffect(), nullptr);
    // free height at the current height; the target 1.2 x 50 below the ground
    EXPECT_EQ(Step(*person), kActionRunning);
    EXPECT_EQ(person->GetPlacement(), EGenericObject::kPlacementFree);
    EXPECT_FLOAT_EQ(person->GetHeightOffset(), 30.0f);
    EXPECT_FLOAT_EQ(disappear->GetTargetHeight(), -60.0f);
    EXPECT_FLOAT_EQ(disappear->GetSinkSpeed(), -90.0f);
    EActionInfo info;
    disappear->GetInfo(&info);
    EXPECT_FLOAT_EQ(info.GetFloat(2), -60.0f);

    // 1 s at 90 per second: 4.5 per step
    int32_t steps = 0;
    int32_t result = kActionRunning;
    while ((result = Step(*person)) == kActionRunning && steps < 100)
    {
        ++steps;
        EXPECT_NEAR(person->GetHeightOffset(), 30.0f - 4.5f * static_cast<float>(steps), 1e-3f);
    }
    // 90 in 4.5 steps: 20, or one more when the sum falls a hair short
    EXPECT_GE(steps, 20);
    EXPECT_LE(steps, 21);
    EXPECT_LE(person->GetHeightOffset(), -60.0f);
    EXPECT_GE(person->GetHeightOffset(), -64.5f);
    // the sunken owner leaves the world as a faded one does
    EXPECT_EQ(result, kActionDoneRemoveOwner);
    EXPECT_TRUE(person->GetActionList().IsEmpty());
}

TEST_F(DisappearTest, ADurationOfZeroOrLessFadesOrSinksInOneStep)
{
    struct Case
    {
        float duration;
        bool fade;
    };
    for (const Case& c : {Case{0.0f, true}, Case{-2.0f, true}, Case{0.0f, false}, Case{-2.0f, false}})
    {
        SCOPED_TRACE(testing::Message() << c.duration << (c.fade ? " fade" : " sink"));
        EObject* crate =
            WithBox(Add(new EObject()), Vector(-10, -10, 0), Vector(10, 10, 10), Vector(0, 0, 0));
        auto* disappear = crate->PushAction<EActionDisappear>(0, c.duration, 0.0f, c.fade);
        ASSERT_NE(disappear, nullptr);
        std::vector<int32_t> results;
        std::shared_ptr<kit::Technique> technique;
        for (int i = 0; i < 5 && (results.empty() || results.back() == kActionRunning); ++i)
        {
            results.push_back(Step(*crate));
            if (results.back() == kActionRunning)
                technique = disappear->GetFadeEffect();
        }
        // start, fade or aim, one step of fading or sinking (or the end)
        if (c.fade)
        {
            EXPECT_EQ(results, (std::vector<int32_t>{0, 0, 3}));
            std::array<float, 4> alpha{};
            ASSERT_NE(technique, nullptr);
            ASSERT_TRUE(technique->GetConstant(EActionDisappear::kFadeConstant, alpha));
            EXPECT_EQ(alpha, (std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f}));
        }
        else
        {
            EXPECT_EQ(results, (std::vector<int32_t>{0, 0, 0, 3}));
            EXPECT_FLOAT_EQ(crate->GetHeightOffset(), -12.0f);
        }
        mScene->Clear();
    }
}

TEST_F(DisappearTest, AFadeLoadedInItsMiddleEndsOnItsNextSteps)
{
    EObject* crate = WithBox(Add(new EObject()), Vector(-10, -10, 0), Vector(10, 10, 10), Vector(0, 0, 0));
    auto* saved = crate->PushAction<EActionDisappear>(0, 10.0f, 0.0f, true);
    ASSERT_NE(saved, nullptr);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Step(*crate), kActionRunning);
    ASSERT_EQ(saved->GetPhase(), EActionDisappear::kStarting);
    ASSERT_GT(Alpha(*saved), 0.9f);

    EActionDisappear loaded;
    ASSERT_TRUE(Load(loaded, Save(*saved)));
    EXPECT_EQ(loaded.GetPhase(), EActionDisappear::kStarting);
    EXPECT_EQ(loaded.GetFadeEffect(), nullptr);
    EXPECT_FLOAT_EQ(loaded.GetFadeLeft(), 0.0f);
    EXPECT_EQ(loaded.Update(), kActionRunning);
    EXPECT_EQ(loaded.GetPhase(), EActionDisappear::kRunning);
    EXPECT_EQ(loaded.Update(), kActionDoneRemoveOwner);
}

TEST_F(DisappearTest, PushedWhileThePhysicsRunsButNotWithoutAnOwner)
{
    EPerson* person = Add(new EPerson());
    person->mPhysicsDriven = true;
    EXPECT_NE(person->PushAction<EActionDisappear>(0, 5.0f, 1.0f, true), nullptr);
    EActionDisappear orphan;
    EXPECT_FALSE(orphan.Init(nullptr, 5.0f, 1.0f, true));
}

} // namespace
