// A running particle effect: its play states, rebuilding from a changed
// template, the detail level, finishing, placement and rotation, with the
// layers simulating their particles.

#include "ParticleTestFiles.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using particletest::ParticleFiles;

// Fixture for effects built from templates made in code. Effects come from the base fixture's
// Manager(); tests that loop over cases destroy each effect before the next case, so a case starts
// without the effect of the one before.
class ParticleEffectTest : public ParticleFiles
{
protected:
    // Adds one layer per rate, in the order given, so MakeTemplate({1.0f, 2.0f, 3.0f}) has rate 2
    // in layer 1 and tests can tell layers apart by rate. All other layer settings keep their
    // defaults, which the tests rely on for a continuous layer. A rate of 0 gives a layer that
    // runs but emits nothing.
    ParticleEffectTemplate MakeTemplate(std::initializer_list<float> birthRates)
    {
        ParticleEffectTemplate effectTemplate("made");
        for (float rate : birthRates)
            effectTemplate.AddLayer()->mBirthRate = rate;
        return effectTemplate;
    }
    // A one-shot layer whose 5 particles are all emitted in the first 0.1 s
    // frame, expire in the second and stop the layer in the third.
    static ParticleLayerDesc* AddShortOneShot(ParticleEffectTemplate& effectTemplate)
    {
        // The layer belongs to the template; the pointer is returned so that a test can set more
        // on it, such as a delay, before it creates the effect.
        ParticleLayerDesc* layer = effectTemplate.AddLayer();
        layer->mType = 0;
        // Half a 0.1 s frame: particles born in one update are still alive at its end but are past
        // their lifetime in the next.
        layer->mLifetime = 0.05f;
        // Without variation all five particles expire in the same frame, which the frame-by-frame
        // checks depend on.
        layer->mLifetimeVariation = 0.0f;
        layer->mMaxParticles = 5;
        return layer;
    }
};

// Each row plays a list of calls on a new effect and compares the end state. In "U Stop U" the
// first update runs the layers, Stop marks them stopped while the effect is still unfinished, and
// the second update makes it finished; the row "U Stop" pins the state in between.
TEST_F(ParticleEffectTest, PlayStatesFollowTheCalls)
{
    // one continuous and one one-shot layer, neither emitting (so a pause
    // leaves no live particle); "U" is an update
    struct Case
    {
        const char* calls;
        bool paused;
        bool finishedAfter; // IsFinished after the calls
        // One value stands for both layers, so a row can only describe calls that leave the
        // continuous and the one-shot layer in the same state.
        bool layersStopped;
        bool layersPaused;
    };
    // Compare neighbouring rows to see what one call adds. Pause alone only sets the flags; the
    // update after it ends the layers. Start and Restart get stopped layers going again, whereas
    // Resume clears the finished state but leaves the layers stopped.
    const Case cases[] = {
        {"", false, false, false, false},
        {"U", false, false, false, false},
        {"Pause", true, false, false, true},
        // paused without live particles, the layers end
        {"U Pause U", true, true, true, true},
        {"Pause Resume", false, false, false, false},
        {"U Stop", false, false, true, false},
        {"U Stop U", false, true, true, false},
        {"U Stop U Start", false, false, false, false},
        {"U Stop U Restart", false, false, false, false},
        {"U Stop U Resume", false, false, true, false},
        {"U Pause Stop U Resume", false, false, true, false},
        // Start runs the layers again but leaves the effect's paused flag
        {"U Stop Pause U Start", true, false, false, false},
    };
    for (const Case& c : cases)
    {
        // Names the row in a failure message, since the layer index printed below does not tell
        // which calls were played.
        SCOPED_TRACE(c.calls);
        ParticleEffectTemplate effectTemplate("two");
        effectTemplate.AddLayer()->mBirthRate = 0.0f;
        ParticleLayerDesc* oneShot = effectTemplate.AddLayer();
        oneShot->mType = 0;
        oneShot->mBirthRate = 0.0f;
        ParticleEffect* effect = Manager().CreateEffectFromTemplate(effectTemplate);
        std::istringstream calls(c.calls);
        std::string call;
        // Reads the calls word by word, split at spaces. A word that matches no branch below is
        // skipped without a failure, so a new call in the table needs its own branch here.
        while (calls >> call)
        {
            if (call == "U")
                effect->Update(0.1f);
            else if (call == "Start")
                effect->Start();
            else if (call == "Stop")
                effect->Stop();
            else if (call == "Pause")
                effect->Pause();
            else if (call == "Resume")
                effect->Resume();
            else if (call == "Restart")
                effect->Restart();
        }
        EXPECT_EQ(effect->IsPaused(), c.paused);
        EXPECT_EQ(effect->IsFinished(), c.finishedAfter);
        // The bound is the number of layers added to the template above; change both together.
        for (int32_t i = 0; i < 2; ++i)
        {
            EXPECT_EQ(effect->GetLayer(i)->IsStopped(), c.layersStopped) << i;
            EXPECT_EQ(effect->GetLayer(i)->IsPaused(), c.layersPaused) << i;
        }
        Manager().DestroyEffect(effect);
    }
}

// Stop does not finish an effect by itself: IsFinished turns true only once another update has run
// after it.
TEST_F(ParticleEffectTest, RightAfterStopAContinuousLayerKeepsTheEffectUnfinished)
{
    ParticleEffectTemplate effectTemplate = MakeTemplate({10.0f});
    ParticleEffect* effect = Manager().CreateEffectFromTemplate(effectTemplate);
    effect->Update(0.1f);
    effect->Stop();
    EXPECT_FALSE(effect->IsFinished());
    effect->Update(0.1f);
    EXPECT_TRUE(effect->IsFinished());
    // a restarting one-shot layer is never done either
    ParticleEffectTemplate restarting("restarting");
    // The one-shot counterpart: mRestart is the setting under test, and the check again comes
    // straight after Stop, with no update in between.
    ParticleLayerDesc* layer = restarting.AddLayer();
    layer->mType = 0;
    layer->mRestart = true;
    ParticleEffect* again = Manager().CreateEffectFromTemplate(restarting);
    again->Update(0.1f);
    again->Stop();
    EXPECT_FALSE(again->IsFinished());
}

// Follows the short one-shot through its three frames: at 0.1 s its particles are alive, at 0.2 s
// they are older than 0.05 s and gone but the layer has not stopped yet, and at 0.3 s it stops.
// Start must then make the finished effect unfinished again.
TEST_F(ParticleEffectTest, AOneShotLayerFinishesOnceItsParticlesAreSpent)
{
    ParticleEffectTemplate effectTemplate("bang");
    AddShortOneShot(effectTemplate);
    ParticleEffect* effect = Manager().CreateEffectFromTemplate(effectTemplate);
    effect->Update(0.1f);
    EXPECT_TRUE(effect->HasLiveParticles(0));
    effect->Update(0.1f);
    EXPECT_FALSE(effect->IsFinished());
    effect->Update(0.1f);
    // stopped, but the effect learns it in the next update
    EXPECT_TRUE(effect->GetLayer(0)->IsStopped());
    EXPECT_TRUE(effect->IsFinished());
    effect->Update(0.1f);
    effect->Start();
    EXPECT_FALSE(effect->IsFinished());
}

// Rebuilding reuses old layer objects, matched from the back when there are too many. Going from 3
// layers to 1 drops old layers 0 and 1, and old layer 2 becomes layer 0; going from 1 to 3 keeps
// old layer 0 and appends two new ones.
TEST_F(ParticleEffectTest, RebuildKeepsLayersWhereItCan)
{
    struct Case
    {
        const char* what;
        int32_t before;
        int32_t after;
        // Equals before minus after when layers are dropped, otherwise 0.
        int32_t keptFrom; // the first old layer that stays
    };
    const Case cases[] = {
        {"fewer: surplus goes from the front", 3, 1, 2},
        {"equal", 2, 2, 0},
        {"more: new layers at the end", 1, 3, 0},
        {"none before: a build", 0, 2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ParticleEffectTemplate before("fx");
        // Old rates start at 1 and new ones at 100, so a layer that was kept but not given its new
        // description shows up by its rate.
        for (int32_t i = 0; i < c.before; ++i)
            before.AddLayer()->mBirthRate = 1.0f + static_cast<float>(i);
        ParticleEffect* effect = Manager().CreateEffectFromTemplate(before);
        std::vector<ParticleLayer*> old;
        // These pointers serve only to compare identity. The rebuild may have destroyed the
        // dropped layers, so they must not be dereferenced afterwards.
        for (int32_t i = 0; i < effect->GetLayerCount(); ++i)
            old.push_back(effect->GetLayer(i));
        // Turned off so that finding it on after the rebuild proves that kept layers were
        // initialised again, too.
        effect->SetVisibilityCulling(false);

        ParticleEffectTemplate after("fx");
        // A setting of the whole effect, which shows that the rebuild takes over more than the
        // layers.
        after.SetSoft(true);
        for (int32_t i = 0; i < c.after; ++i)
            after.AddLayer()->mBirthRate = 100.0f + static_cast<float>(i);
        effect->RebuildFromTemplate(after);

        EXPECT_TRUE(effect->IsSoft());
        // Must stop the test on a mismatch, because GetLayer gives null past the end and the loop
        // below dereferences its result.
        ASSERT_EQ(effect->GetLayerCount(), c.after);
        for (int32_t i = 0; i < c.after; ++i)
        {
            // Past the end of the old list the layer is a new one and has no identity to check.
            // For 1 to 3 layers, i = 0 maps to old layer 0, while i = 1 and 2 fall outside and are
            // checked by rate and culling alone.
            const size_t oldIndex = static_cast<size_t>(c.keptFrom + i);
            if (oldIndex < old.size())
            {
                EXPECT_EQ(effect->GetLayer(i), old[oldIndex]) << i;
            }
            EXPECT_FLOAT_EQ(effect->GetLayer(i)->GetDesc().mBirthRate, 100.0f + static_cast<float>(i)) << i;
            // initialised again: culling on
            EXPECT_TRUE(effect->GetLayer(i)->GetCulling()) << i;
        }
        Manager().DestroyEffect(effect);
    }
}

TEST_F(ParticleEffectTest, ReplaceAndRemoveLayers)
{
    ParticleEffectTemplate effectTemplate = MakeTemplate({1.0f, 2.0f, 3.0f});
    ParticleEffect* effect = Manager().CreateEffectFromTemplate(effectTemplate);
    effect->Update(0.1f);
    // Stops every layer first, so that the running state of the replaced one can only come from
    // the replacement.
    effect->Stop();
    ParticleLayerDesc description;
    description.mBirthRate = 9.0f;
    EXPECT_TRUE(effect->ReplaceLayer(1, description));
    // Index 3 is one past the last of the three layers: the call must report failure and change
    // nothing.
    EXPECT_FALSE(effect->ReplaceLayer(3, description));
    EXPECT_FLOAT_EQ(effect->GetLayer(1)->GetDesc().mBirthRate, 9.0f);
    // the new layer was started, the others stay stopped
    EXPECT_FALSE(effect->GetLayer(1)->IsStopped());
    EXPECT_TRUE(effect->GetLayer(0)->IsStopped());

    // A layer the effect does not hold. It lives on the stack, so RemoveLayer has to look it up in
    // its own list and must not free it.
    ParticleLayer stranger(nullptr);
    effect->RemoveLayer(&stranger);
    EXPECT_EQ(effect->GetLayerCount(), 3);
    // Removing the front layer moves the others down: rates 1, 9, 3 become 9, 3, so layer 0 now
    // has rate 9 and index 2 is out of range.
    effect->RemoveLayer(effect->GetLayer(0));
    ASSERT_EQ(effect->GetLayerCount(), 2);
    EXPECT_FLOAT_EQ(effect->GetLayer(0)->GetDesc().mBirthRate, 9.0f);
    EXPECT_EQ(effect->GetLayer(2), nullptr);
    EXPECT_EQ(effect->GetLayer(-1), nullptr);
}

TEST_F(ParticleEffectTest, ALayerAboveTheDetailLevelIsHiddenAndNotWaitedFor)
{
    ParticleEffectTemplate effectTemplate("detail");
    AddShortOneShot(effectTemplate);
    ParticleLayerDesc* fine = effectTemplate.AddLayer();
    // Shown from detail level 3 upwards. The layer is continuous, so if the effect waited for it,
    // it would never finish in this test.
    fine->mDetail = 3;
    // Has to come before the effect is created, which takes its starting level from here.
    Manager().InitGraphics(4);
    ParticleEffect* effect = Manager().CreateEffectFromTemplate(effectTemplate);
    ASSERT_EQ(effect->GetDetailLevel(), 4);
    effect->Update(0.1f);
    EXPECT_TRUE(effect->GetLayer(1)->WasDrawnThisFrame());

    // Level 2 is below the layer's 3, and the layer must be hidden at once, without an update.
    effect->SetDetailLevel(2);
    EXPECT_FALSE(effect->GetLayer(1)->IsShown());
    EXPECT_TRUE(effect->GetLayer(0)->IsShown());
    // not updated, so not shown again by the update either
    effect->Update(0.1f);
    EXPECT_FALSE(effect->GetLayer(1)->IsShown());
    // the continuous fine layer no longer keeps the effect running
    effect->Update(0.1f);
    // The fourth update in all: the one-shot layer stops in the third, leaving only the hidden
    // layer, which must not count.
    effect->Update(0.1f);
    EXPECT_TRUE(effect->IsFinished());

    // the same level again changes nothing; a higher one shows the layer
    effect->SetDetailLevel(2);
    EXPECT_FALSE(effect->GetLayer(1)->IsShown());
    // Level and layer detail are equal here, which pins the comparison as inclusive.
    effect->SetDetailLevel(3);
    EXPECT_TRUE(effect->GetLayer(1)->IsShown());

    // hidden, and shown within the level by SetEnabled
    effect->SetEnabled(false);
    EXPECT_FALSE(effect->GetLayer(1)->IsShown());
    // Changed while the effect is disabled, so enabling must go by the new level and not bring
    // back what was shown before.
    effect->SetDetailLevel(2);
    effect->SetEnabled(true);
    EXPECT_TRUE(effect->GetLayer(0)->IsShown());
    EXPECT_FALSE(effect->GetLayer(1)->IsShown());
}

// The first position must replace the origin in the box instead of being merged with it. A merged
// box would reach from 0 to 5000 in x, while the right one spans 4999 to 5001, an extent of 2.
TEST_F(ParticleEffectTest, PlacedBeforeTheFirstFrameTheBoxStartsThere)
{
    // layers without particles: their boxes are their position plus and
    // minus 1
    ParticleEffectTemplate effectTemplate = MakeTemplate({0.0f, 0.0f});
    ParticleEffect* effect = Manager().CreateEffectFromTemplate(effectTemplate);
    const kit::Vector far(5000.0f, -300.0f, 40.0f);
    effect->SetPosition(far);
    effect->Update(0.1f);
    const kit::BoundingBox& box = effect->GetBoundingBox();
    EXPECT_TRUE(box.Contains(far));
    EXPECT_FALSE(box.Contains(kit::Vector(0.0f, 0.0f, 0.0f)));
    EXPECT_LE(box.Extent().x, 2.0f);

    // a move shifts the layers' boxes with them
    const kit::Vector next(5010.0f, -300.0f, 40.0f);
    // Checked without an update, so SetPosition itself has to shift the boxes. The step of 10
    // exceeds the half-width of 1: the new box covers 5009 to 5011 and no longer holds the old
    // point.
    effect->SetPosition(next);
    EXPECT_TRUE(effect->GetLayer(0)->GetBoundingBox().Contains(next));
    EXPECT_FALSE(effect->GetLayer(0)->GetBoundingBox().Contains(far));
}

// Sets the orientation once by angles and once by matrix; each time the other form has to follow,
// in the effect and in its layers.
TEST_F(ParticleEffectTest, RotationAndEulerAnglesReachEveryLayer)
{
    ParticleEffectTemplate effectTemplate = MakeTemplate({10.0f, 20.0f});
    ParticleEffect* effect = Manager().CreateEffectFromTemplate(effectTemplate);
    effect->SetEulerAngles(kit::Vector(90.0f, 0.0f, 0.0f));
    const kit::Matrix3 turned = kit::EulerToMatrix(90.0f, 0.0f, 0.0f);
    EXPECT_TRUE(effect->GetRotation().IsNear(turned, 1e-5f));
    for (int32_t i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(effect->GetLayer(i)->GetRotationMatrix().IsNear(turned, 1e-5f));
        EXPECT_FLOAT_EQ(effect->GetLayer(i)->GetEulerAngles().x, 90.0f);
    }

    // Three different angles, so that swapped axes cannot pass unnoticed as they might with a turn
    // about one axis.
    const kit::Matrix3 other = kit::EulerToMatrix(30.0f, 20.0f, 10.0f);
    effect->SetRotation(other);
    EXPECT_NEAR(effect->GetEulerAngles().x, 30.0f, 1e-3f);
    EXPECT_NEAR(effect->GetEulerAngles().y, 20.0f, 1e-3f);
    EXPECT_NEAR(effect->GetEulerAngles().z, 10.0f, 1e-3f);
    EXPECT_NEAR(effect->GetLayer(1)->GetEulerAngles().y, 20.0f, 1e-3f);
    EXPECT_TRUE(effect->GetLayer(1)->GetRotationMatrix().IsNear(other, 1e-5f));
}

// The effect's flag and the layers' flags are separate: a new effect reports false while its layer
// has culling on. Turning it off must therefore reach the layers even though the effect's own flag
// is false already; a shortcut for an unchanged value would break this.
TEST_F(ParticleEffectTest, CullingIsOnInNewLayersUntilTurnedOff)
{
    ParticleEffectTemplate effectTemplate = MakeTemplate({10.0f});
    ParticleEffect* effect = Manager().CreateEffectFromTemplate(effectTemplate);
    EXPECT_FALSE(effect->GetVisibilityCulling());
    EXPECT_TRUE(effect->GetLayer(0)->GetCulling());
    effect->SetVisibilityCulling(false);
    EXPECT_FALSE(effect->GetLayer(0)->GetCulling());
}

// With a delay of 0.25 s the updates end at 0.1, 0.2 and 0.3 s, so the third is the first past the
// delay and emits all 5 particles at once. The usual course follows from there: expired in the
// fourth update, stopped in the fifth.
TEST_F(ParticleEffectTest, ADelayedLayerWaitsItsDelay)
{
    ParticleEffectTemplate effectTemplate("late");
    ParticleLayerDesc* layer = AddShortOneShot(effectTemplate);
    layer->mDelay = 0.25f;
    ParticleEffect* effect = Manager().CreateEffectFromTemplate(effectTemplate);
    effect->Update(0.1f);
    effect->Update(0.1f);
    // still waiting: nothing emitted, nothing drawn
    EXPECT_EQ(effect->GetLayer(0)->GetLiveCount(), 0);
    EXPECT_FALSE(effect->GetLayer(0)->WasDrawnThisFrame());
    effect->Update(0.1f);
    EXPECT_EQ(effect->GetLayer(0)->GetLiveCount(), 5);
    EXPECT_TRUE(effect->GetLayer(0)->WasDrawnThisFrame());
    effect->Update(0.1f);
    effect->Update(0.1f);
    EXPECT_TRUE(effect->GetLayer(0)->IsStopped());
}

} // namespace
