// The particle manager: the detail table, the template cache with its
// "missing" fallback, reloads, the live effects with their listener and
// deferred removal, and the id registry.

#include "ParticleTestFiles.h"

#include "ge_baselib/ConsoleVar.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using particletest::ParticleFiles;

// Records what it hears and runs an optional reaction.
class Listener : public IParticleEffectListener
{
public:
    // The effect is recorded before the reaction runs, so a reaction that destroys or creates
    // effects leaves the lists in the order in which the calls began: the outer effect comes
    // first, then the nested ones.
    void OnEffectCreated(ParticleEffect* effect) override
    {
        created.push_back(effect);
        if (onCreated)
            onCreated(effect);
    }
    void OnEffectDestroyed(ParticleEffect* effect) override
    {
        destroyed.push_back(effect);
        if (onDestroyed)
            onDestroyed(effect);
    }
    // Both lists hold bare pointers that are kept after the effect is gone. Tests may compare
    // them, but must not dereference an entry whose effect was destroyed.
    std::vector<ParticleEffect*> created;
    std::vector<ParticleEffect*> destroyed;
    // Either reaction may stay empty, and then the call is only recorded. Tests swap them midway,
    // even from inside the other reaction.
    std::function<void(ParticleEffect*)> onCreated;
    std::function<void(ParticleEffect*)> onDestroyed;
};

class ParticleManagerTest : public ParticleFiles
{
protected:
    void TearDown() override
    {
        // The manager points at mListener, a member of this fixture, and the reactions capture
        // locals of a test body that has already returned. Detaching comes before the base
        // teardown so that nothing done there can call into them.
        Manager().ClearListener();
        ParticleFiles::TearDown();
    }
    // Not attached by default: a test hears only of what happens after its own SetListener() call,
    // so effects made earlier are missing from the created list.
    Listener mListener;
};

TEST(ParticleManagerDetail, GraphicsQualityGivesTheDetailLevel)
{
    // Pairs of graphics quality and expected detail level. Only 3, 4 and 5 raise the detail, to 2,
    // 4 and 4; the values at both ends, -1 and 6, give 1 like the low qualities.
    const std::pair<int32_t, int32_t> table[] = {{-1, 1}, {0, 1}, {1, 1}, {2, 1},
                                                 {3, 2},  {4, 4}, {5, 4}, {6, 1}};
    ParticleManager manager;
    EXPECT_EQ(manager.GetDetailLevel(), 1);
    EXPECT_FALSE(manager.IsGameMode());
    EXPECT_EQ(manager.GetListener(), nullptr);
    for (const auto& [quality, detail] : table)
    {
        // Uses up an id first, so that getting 1 after InitGraphics() proves a restart. Without
        // this the first round would pass on a new manager even if nothing were reset.
        manager.NextId();
        manager.InitGraphics(quality);
        EXPECT_EQ(manager.GetDetailLevel(), detail) << quality;
        // the ids start again
        EXPECT_EQ(manager.NextId(), 1);
        EXPECT_EQ(manager.NextId(), 2);
    }
}

TEST_F(ParticleManagerTest, EachNameIsLoadedOnce)
{
    WriteEffect("smoke", Layer());
    ParticleEffectTemplate* first = Manager().LoadParticleEffect("smoke");
    ASSERT_EQ(first->GetLayerCount(), 1);
    // The file now has two layers, so a second read would show up as a count of 2. The counts of 1
    // below show that differently cased names share one cached template.
    WriteEffect("smoke", Layer() + Layer());
    EXPECT_EQ(Manager().LoadParticleEffect("Smoke"), first);
    EXPECT_EQ(Manager().CreateEffect("SMOKE")->GetLayerCount(), 1);
    EXPECT_EQ(Manager().GetTemplateCount(), 1);
}

TEST_F(ParticleManagerTest, AnUnknownNameIsReportedOnceAndGetsTheCachedFallback)
{
    // Two layers mark the fallback: an effect that reports 2 layers can only have got them from
    // here, as "nosuch" has no file.
    WriteEffect("missing", Layer() + OneShotLayer());
    ParticleEffect* first = Manager().CreateEffect("nosuch");
    ParticleEffect* second = Manager().CreateEffect("nosuch");
    EXPECT_EQ(ConsoleLinesWith(
                  "?ParticleManager::LoadParticleEffect(\"nosuch\"): can't find effect, replacing with "
                  "'missing')"),
              1u);
    ASSERT_EQ(first->GetLayerCount(), 2);
    EXPECT_EQ(second->GetLayerCount(), 2);
    // cached under the requested name, which the effects carry
    EXPECT_EQ(first->GetName(), "nosuch");
    // Only the entry for "nosuch" counts; loading the fallback adds no second entry under
    // "missing".
    EXPECT_EQ(Manager().GetTemplateCount(), 1);
    EXPECT_EQ(Manager().LoadParticleEffect("nosuch")->GetName(), "nosuch");
}

TEST_F(ParticleManagerTest, WithoutMissingAnEffectHasNoLayersAndFinishesAtOnce)
{
    // No "missing" file is written in this test, so the fallback fails too. The caller still gets
    // a usable effect, not null.
    ParticleEffect* effect = Manager().CreateEffect("nosuch");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetLayerCount(), 0);
    EXPECT_EQ(ConsoleLinesWith(
                  "?ParticleManager::LoadParticleEffect(\"nosuch\"): invalid effect name (Unable to load "
                  "'missing' effect as well!)"),
              1u);
    EXPECT_EQ(Manager().GetTemplateCount(), 0);

    Manager().SetListener(&mListener);
    effect->SetDestroyWhenFinished(true);
    // One update is enough, because an effect with no layers counts as finished straight away and
    // is marked to be destroyed then.
    Manager().Update(0.02f);
    EXPECT_FALSE(Manager().IsLive(effect));
    EXPECT_EQ(mListener.destroyed, std::vector<ParticleEffect*>{effect});
}

TEST_F(ParticleManagerTest, AReloadKeepsTheTemplateAnEditorHolds)
{
    WriteEffect("smoke", Layer());
    ParticleEffectTemplate* held = Manager().LoadParticleEffect("smoke");
    // The layer counts tell the versions apart: 1 for the template held from before, 2 for the one
    // loaded by the reload.
    WriteEffect("smoke", Layer() + Layer("<birthrate value=\"5\"/>"));
    EXPECT_TRUE(Manager().ReloadParticleEffect("smoke"));
    ParticleEffectTemplate* fresh = Manager().LoadParticleEffect("smoke");
    EXPECT_NE(fresh, held);
    EXPECT_EQ(fresh->GetLayerCount(), 2);
    // still alive and as it was
    EXPECT_EQ(held->GetLayerCount(), 1);
    EXPECT_EQ(Manager().GetTemplateCount(), 1);

    EXPECT_FALSE(Manager().ReloadParticleEffect("gone"));
    EXPECT_EQ(ConsoleLinesWith("?ParticleManager::LoadParticleEffect(\"gone\"): invalid effect name"), 1u);
    // a name remembered as missing is found once a reload loads it
    EXPECT_FALSE(Manager().LoadParticleEffect("later")->IsLoaded());
    // The failed load before this gave a template that is not loaded, not null. Writing the file
    // alone is not what the test relies on; the reload has to replace the remembered failure.
    WriteEffect("later", Layer());
    EXPECT_TRUE(Manager().ReloadParticleEffect("later"));
    EXPECT_EQ(Manager().LoadParticleEffect("later")->GetLayerCount(), 1);
}

TEST_F(ParticleManagerTest, TheListenerHearsOfEffectsBuiltAtTheManagersDetail)
{
    WriteEffect("fine", Layer("<detail value=\"4\"/>"));
    // Must come before CreateEffect(), since the effect takes its detail from the manager: quality
    // 5 gives level 4.
    Manager().InitGraphics(5);
    Manager().SetListener(&mListener);
    size_t layersWhenHeard = 0;
    // The count is taken inside the callback, because a count read after CreateEffect() returns
    // could not show that the layers were already built when the listener was told.
    mListener.onCreated = [&](ParticleEffect* effect)
    { layersWhenHeard = static_cast<size_t>(effect->GetLayerCount()); };
    ParticleEffect* effect = Manager().CreateEffect("fine");
    EXPECT_EQ(mListener.created, std::vector<ParticleEffect*>{effect});
    EXPECT_EQ(layersWhenHeard, 1u);
    EXPECT_EQ(effect->GetDetailLevel(), 4);

    // unknown and twice-destroyed effects change nothing
    ParticleEffect stranger;
    // Four calls lead to one notice: the stranger was not made by the manager, null is ignored,
    // and the second call for the same effect finds it gone.
    Manager().DestroyEffect(&stranger);
    Manager().DestroyEffect(nullptr);
    Manager().DestroyEffect(effect);
    Manager().DestroyEffect(effect);
    EXPECT_EQ(mListener.destroyed, std::vector<ParticleEffect*>{effect});
    EXPECT_EQ(Manager().GetEffectCount(), 0);
}

TEST_F(ParticleManagerTest, AnEffectDestroyedWhileItIsCreatedIsGone)
{
    WriteEffect("smoke", Layer());
    Manager().SetListener(&mListener);
    // This runs inside CreateEffect(), before it returns, so the manager has to check that the
    // effect survived its own announcement.
    mListener.onCreated = [](ParticleEffect* effect)
    { ParticleManager::GetInstance()->DestroyEffect(effect); };
    // the caller gets no pointer to the effect that is gone
    EXPECT_EQ(Manager().CreateEffect("smoke"), nullptr);
    ASSERT_EQ(mListener.created.size(), 1u);
    EXPECT_FALSE(Manager().IsLive(mListener.created[0]));
    EXPECT_EQ(mListener.destroyed.size(), 1u);
    EXPECT_EQ(Manager().GetEffectCount(), 0);

    // and while the effects are updated: a stopped effect finishes, its
    // listener makes another, which the listener destroys at once
    mListener.onCreated = nullptr;
    // The reaction is cleared first; otherwise this effect would be destroyed during creation too
    // and owner would be null.
    ParticleEffect* owner = Manager().CreateEffect("smoke");
    owner->SetDestroyWhenFinished(true);
    owner->Stop();
    ParticleEffect unset; // made must be set by the listener's reaction
    // Starts as non-null so that the null checked at the end proves the reaction ran and
    // CreateEffect() returned it.
    ParticleEffect* made = &unset;
    mListener.onDestroyed = [&](ParticleEffect* gone)
    {
        // Destroying the fresh effect calls this reaction again, nested in the first call. Without
        // the guard each destruction would create another effect, without end.
        if (gone != owner)
            return;
        mListener.onCreated = [](ParticleEffect* fresh)
        { ParticleManager::GetInstance()->DestroyEffect(fresh); };
        made = ParticleManager::GetInstance()->CreateEffect("smoke");
    };
    Manager().Update(0.02f);
    EXPECT_FALSE(Manager().IsLive(owner));
    // kept until the update ends, but not handed out
    EXPECT_EQ(made, nullptr);
    // Three notices: the effect from the first half, the owner, and the fresh one made and
    // destroyed within the update.
    EXPECT_EQ(mListener.destroyed.size(), 3u);
    EXPECT_EQ(Manager().GetEffectCount(), 0);
    Manager().Update(0.02f);
}

TEST_F(ParticleManagerTest, AnEffectDestroyedDuringTheUpdateIsSkippedAndTheRestRun)
{
    WriteEffect("smoke", Layer());
    // "none" has no file, so this effect has no layers and finishes in the first update. It is
    // created first so that its removal happens while the second is still waiting its turn.
    ParticleEffect* first = Manager().CreateEffect("none");
    ParticleEffect* second = Manager().CreateEffect("smoke");
    ParticleEffect* third = Manager().CreateEffect("smoke");
    first->SetDestroyWhenFinished(true);
    Manager().SetListener(&mListener);
    // the first finishes (no layers) and its listener takes the second
    // with it
    mListener.onDestroyed = [&](ParticleEffect* effect)
    {
        if (effect == first)
            ParticleManager::GetInstance()->DestroyEffect(second);
    };
    Manager().Update(0.02f);
    EXPECT_EQ(mListener.destroyed, (std::vector<ParticleEffect*>{first, second}));
    EXPECT_FALSE(Manager().IsLive(first));
    EXPECT_FALSE(Manager().IsLive(second));
    ASSERT_TRUE(Manager().IsLive(third));
    // Shows that the third was still reached in the same update, after two effects before it had
    // gone.
    EXPECT_TRUE(third->GetLayer(0)->WasDrawnThisFrame());
    EXPECT_EQ(Manager().GetEffectCount(), 1);
}

TEST_F(ParticleManagerTest, OnlyAFinishedEffectMarkedSoIsDestroyedAndFrozenOnesWait)
{
    // five particles of 0.05 s, all emitted in the first frame
    WriteEffect("bang", OneShotLayer("<maxparticles count=\"5\"/><lifetime time=\"0.05\" variation=\"0\"/>"));
    ParticleEffect* kept = Manager().CreateEffect("bang");
    ParticleEffect* oneShot = Manager().CreateEffect("bang");
    ParticleEffect* frozen = Manager().CreateEffect("bang");
    oneShot->SetDestroyWhenFinished(true);
    frozen->SetDestroyWhenFinished(true);
    // A skipped effect does not age, so it never reaches its finish although it is marked to be
    // destroyed.
    frozen->SetUpdateSkipped(true);
    Manager().SetListener(&mListener);

    // Each step of 0.1 s exceeds the 0.05 s lifetime, yet finishing takes four updates: the first
    // emits, and expiry, stopping and reporting each need one more.
    Manager().Update(0.1f);
    EXPECT_TRUE(mListener.destroyed.empty());
    Manager().Update(0.1f); // the particles expire
    Manager().Update(0.1f); // the layers stop
    Manager().Update(0.1f); // and report finished
    EXPECT_EQ(mListener.destroyed, std::vector<ParticleEffect*>{oneShot});
    EXPECT_TRUE(kept->IsFinished());
    EXPECT_TRUE(Manager().IsLive(kept));
    EXPECT_TRUE(Manager().IsLive(frozen));
    EXPECT_FALSE(frozen->IsFinished());
}

TEST_F(ParticleManagerTest, DestroyAllTellsNoListener)
{
    WriteEffect("smoke", Layer());
    ParticleEffect* effect = Manager().CreateEffect("smoke");
    // The id puts the effect in the registry, so the lookup at the end can show that DestroyAll()
    // empties that as well.
    effect->SetNetworkId(Manager().NextId());
    Manager().SetListener(&mListener);
    Manager().DestroyAll();
    EXPECT_TRUE(mListener.destroyed.empty());
    EXPECT_EQ(Manager().GetEffectCount(), 0);
    EXPECT_EQ(Manager().GetTemplateCount(), 0);
    EXPECT_EQ(Manager().FindEffectByNetworkId(1), nullptr);
}

TEST_F(ParticleManagerTest, IdsAreRegisteredFoundAndGoneWithTheirEffect)
{
    WriteEffect("smoke", Layer());
    ParticleEffect* first = Manager().CreateEffect("smoke");
    ParticleEffect* twin = Manager().CreateEffect("smoke");
    ParticleEffect* plain = Manager().CreateEffect("smoke");
    const int32_t id = Manager().NextId();
    EXPECT_EQ(Manager().NextId(), id + 1);
    first->SetNetworkId(id);
    // the first registration of an id wins
    twin->SetNetworkId(id);
    EXPECT_TRUE(first->HasId());
    EXPECT_FALSE(plain->HasId());
    EXPECT_EQ(Manager().FindEffectByNetworkId(id), first);
    // Ids handed out start at 1, so 0 and negative values match no effect.
    EXPECT_EQ(Manager().FindEffectByNetworkId(0), nullptr);
    EXPECT_EQ(Manager().FindEffectByNetworkId(-1), nullptr);

    // the twin going takes nothing from the first
    Manager().DestroyEffect(twin);
    EXPECT_EQ(Manager().FindEffectByNetworkId(id), first);
    // Removal has to compare the registered effect and not just the id, as the twin was given the
    // same number without owning the entry.
    Manager().DestroyEffect(first);
    EXPECT_EQ(Manager().FindEffectByNetworkId(id), nullptr);

    // a new id moves the registration
    plain->SetNetworkId(7);
    // The entry for 7 is dropped when 8 is set. If it stayed, a lookup of 7 would still lead to
    // this effect, even after its destruction.
    plain->SetNetworkId(8);
    EXPECT_EQ(Manager().FindEffectByNetworkId(7), nullptr);
    EXPECT_EQ(Manager().FindEffectByNetworkId(8), plain);
}

TEST_F(ParticleManagerTest, DestroyEffectsWithIdsTellsTheListenerOfEach)
{
    WriteEffect("smoke", Layer());
    ParticleEffect* a = Manager().CreateEffect("smoke");
    ParticleEffect* b = Manager().CreateEffect("smoke");
    ParticleEffect* c = Manager().CreateEffect("smoke");
    a->SetNetworkId(3);
    c->SetNetworkId(4);
    Manager().SetListener(&mListener);
    // the listener of one takes the other along
    mListener.onDestroyed = [&](ParticleEffect* effect)
    {
        // Here c is destroyed before the walk over the effects with ids gets to it. It must be
        // told of once, so the list is a, c and not a, c, c.
        if (effect == a)
            ParticleManager::GetInstance()->DestroyEffect(c);
    };
    Manager().DestroyEffectsWithIds();
    EXPECT_EQ(mListener.destroyed, (std::vector<ParticleEffect*>{a, c}));
    EXPECT_TRUE(Manager().IsLive(b));
    EXPECT_EQ(Manager().GetEffectCount(), 1);
}

TEST_F(ParticleManagerTest, TheTimeStepIsTheFrameTimeAtTheGameSpeed)
{
    Manager().Update(0.5f);
    EXPECT_FLOAT_EQ(Manager().GetTime(), 0.5f);
    // Until this variable exists the speed counts as 1. Now a frame of 0.5 s gives 0.5 * 3 = 1.5,
    // which is the step of the last update alone; a running total would be 2.0.
    ConsoleVar speed("k7_gamespeed", 3.0f);
    Manager().Update(0.5f);
    EXPECT_FLOAT_EQ(Manager().GetTime(), 1.5f);
}

TEST_F(ParticleManagerTest, HideAllAndShowAllKeepToEachEffectsDetail)
{
    // At the default detail of 1 the second layer, which needs 2, is present but not shown.
    // ShowAll() therefore brings back only the first.
    WriteEffect("two", Layer() + Layer("<detail value=\"2\"/>"));
    ParticleEffect* effect = Manager().CreateEffect("two");
    Manager().HideAll();
    EXPECT_FALSE(effect->GetLayer(0)->IsShown());
    EXPECT_FALSE(effect->GetLayer(1)->IsShown());
    Manager().ShowAll();
    EXPECT_TRUE(effect->GetLayer(0)->IsShown());
    EXPECT_FALSE(effect->GetLayer(1)->IsShown());
}

} // namespace
