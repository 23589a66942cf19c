// The wolf and dog attack: the bite cycle (the first bite one second in,
// then every five seconds), its damage, grab and release, the first
// placement beside the victim, the blood effect, the ends and the saved
// state.

#include "CombatTestFixture.h"
#include "game/actions/EActionWolfAttack.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/GameQueries.h"
#include "game/router/ERouteFinder.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace wolfattacktest
{

using combattest::CombatPerson;
using combattest::CombatTest;
using combattest::CombatVehicle;

// Each test has an animal attack a victim and drives the attack by calling Update directly, so
// that bites can be tied to exact update numbers. The pair stands 60 apart, within the 100 beyond
// which the attack ends. Blows, played animations and idles are recorded by the persons themselves
// and read back afterwards. Two tests also install callbacks in the shared route finder, which
// have to be cleared before other cases use it.
class WolfAttackTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        AddPair();
    }
    void AddPair()
    {
        // Both pointers are overwritten, so calling this again after the scene was cleared gives a
        // test a fresh pair.
        mWolf = AddPerson(kit::Vector(60.0f, 0.0f, 0.0f), kPersonRoleAnimal);
        mVictim = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleCivilian);
    }
    // The updates (1-based) at which the victim took a blow, over n updates,
    // and the last answer.
    int32_t Run(EAction& attack, int32_t n, std::vector<int32_t>& biteUpdates)
    {
        int32_t result = kActionRunning;
        // The loop stops at the first answer that is not running, and that last update is still
        // checked for a blow. With n = 0 the answer stays kActionRunning.
        for (int32_t i = 1; i <= n && result == kActionRunning; ++i)
        {
            // Blows are counted on mVictim, not on the attack's own target, so the attack passed
            // in has to be aimed at mVictim. Several blows in one update would be noted once.
            const size_t before = mVictim->blows.size();
            result = attack.Update();
            if (mVictim->blows.size() != before)
                biteUpdates.push_back(i);
        }
        return result;
    }

    CombatPerson* mWolf = nullptr;
    CombatPerson* mVictim = nullptr;
};

TEST_F(WolfAttackTest, ADogBitesASixteenthEveryFiveSecondsAfterTheFirstAtOne)
{
    auto* attack = mWolf->PushAction<EActionWolfAttack>(0, mVictim, true, false, 0.5f);
    ASSERT_NE(attack, nullptr);
    const float tick = TickSeconds();
    ASSERT_GT(tick, 0.0f);
    std::vector<int32_t> bites;
    // Twelve seconds cover the bites at 1, 6 and 11 seconds and end before the one at 16. With a
    // quarter-second tick that is 48 updates, with bites expected at updates 5, 25 and 45.
    EXPECT_EQ(Run(*attack, static_cast<int32_t>(12.0f / tick), bites), kActionRunning);
    // the update at elapsed time t is number t / tick + 1
    const std::vector<int32_t> expected = {static_cast<int32_t>(1.0f / tick) + 1,
                                           static_cast<int32_t>(6.0f / tick) + 1,
                                           static_cast<int32_t>(11.0f / tick) + 1};
    EXPECT_EQ(bites, expected);
    for (const auto& [kind, amount] : mVictim->blows)
    {
        EXPECT_EQ(kind, kDamageBlow);
        EXPECT_FLOAT_EQ(amount, mVictim->mMaxEnergy / 16.0f);
    }
    // The 0.5 passed to the push is not what the dog's form ends up with: the factor is one
    // sixteenth.
    EXPECT_FLOAT_EQ(attack->GetDamageFactor(), 0.0625f);
    EXPECT_EQ(mWolf->played.front(), "attack");
}

TEST_F(WolfAttackTest, TheWolfsFormInjuresAfterFourBitesAndIsDone)
{
    auto* attack = mWolf->PushAction<EActionWolfAttack>(0, mVictim);
    ASSERT_NE(attack, nullptr);
    std::vector<int32_t> bites;
    // The fourth bite falls at 16 seconds, update 65 with a quarter-second tick, so 200 is just an
    // upper bound. Run returns as soon as the attack is done.
    EXPECT_EQ(Run(*attack, 200, bites), kActionDone);
    EXPECT_EQ(bites.size(), 4u);
    EXPECT_EQ(mVictim->mLifeState, kPersonInjured);
    for (const auto& blow : mVictim->blows)
        EXPECT_FLOAT_EQ(std::get<1>(blow), 250.0f);
}

TEST_F(WolfAttackTest, EndsAsTheVictimAndTheGroundDecide)
{
    struct Case
    {
        const char* what;
        bool untilDead;
        // The lambdas capture this and not the victim's pointer, so they read mVictim when called
        // and act on the pair made for the current case.
        std::function<void()> spoil;
        int32_t result;
    };
    // Injury is listed twice because its outcome depends on untilDead: it ends the ordinary attack
    // and leaves the other one running. The last case spoils nothing and shows that the set-up by
    // itself does not end the attack.
    const std::vector<Case> cases = {
        {"victim gone", false, [this] { mScene->RemoveActor(mVictim); }, kActionFailed},
        {"injured", false, [this] { mVictim->mLifeState = kPersonInjured; }, kActionDone},
        {"injured, until dead", true, [this] { mVictim->mLifeState = kPersonInjured; }, kActionRunning},
        {"dead, until dead", true, [this] { mVictim->mLifeState = kPersonDead; }, kActionDone},
        {"more than 100 apart", false,
         [this] { Place(*mVictim, kit::Vector(-200.0f, 0.0f, 0.0f), 10.0f, 180.0f); }, kActionDone},
        {"where animals cannot go", false,
         []
         {
             // The factor is 0 for class 13 where x is below 10. That covers the victim at x = 0
             // but not the wolf at x = 60.
             ERouteFinder::GetInstance()->SetSpeedFactorQuery(
                 [](int32_t movementClass, const kit::Vector& at)
                 { return movementClass == 13 && at.x < 10.0f ? 0.0f : 1.0f; });
         },
         kActionDone},
        {"nothing", false, [] {}, kActionRunning},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // An earlier case may have removed, moved or injured the victim or left its speed query in
        // the finder, so scene, query and pair are all renewed. The case that sets a query is not
        // the last one, so the loop also leaves the finder without it.
        mScene->Clear();
        ERouteFinder::GetInstance()->SetSpeedFactorQuery({});
        AddPair();
        auto* attack = mWolf->PushAction<EActionWolfAttack>(0, mVictim, false, c.untilDead, 0.25f);
        ASSERT_NE(attack, nullptr);
        // The change comes after the push, so the set-up has accepted a good victim and it is the
        // first update that has to notice.
        c.spoil();
        EXPECT_EQ(attack->Update(), c.result);
    }
}

TEST_F(WolfAttackTest, ABiteThatTakesNoHealthFails)
{
    // Resistance this high leaves nothing of the bite's damage, while the blow itself is still
    // recorded.
    mVictim->mResistance[kDamageBlow] = 10000.0f;
    auto* attack = mWolf->PushAction<EActionWolfAttack>(0, mVictim);
    ASSERT_NE(attack, nullptr);
    std::vector<int32_t> bites;
    // The bite is due one second in, so the failure comes well within the 20 updates.
    EXPECT_EQ(Run(*attack, 20, bites), kActionFailed);
    EXPECT_EQ(mVictim->blows.size(), 1u);

    // until dead drains instead of biting, and never fails for it
    mWolf->ClearActions();
    auto* deadly = mWolf->PushAction<EActionWolfAttack>(0, mVictim, false, true, 0.25f);
    ASSERT_NE(deadly, nullptr);
    bites.clear();
    EXPECT_EQ(Run(*deadly, 20, bites), kActionRunning);
    // The one blow is left over from the first attack; the second has added none, although its 20
    // updates pass the time of a first bite.
    EXPECT_EQ(mVictim->blows.size(), 1u);
    EXPECT_FLOAT_EQ(mVictim->mLifeLossRate, 5.0f);
}

TEST_F(WolfAttackTest, GrabsReleasesAndPlacesTheAttackerOnceBesideTheVictim)
{
    CombatPerson* officer = AddPerson(kit::Vector(0.0f, 500.0f, 0.0f), kPersonRoleSquad);
    // The wolf is 40 and 30 away from the officer on the two axes, thus 50 in all, which makes the
    // expected placement easy to work out.
    Place(*mWolf, kit::Vector(40.0f, 530.0f, 0.0f), 10.0f, 180.0f);
    std::vector<float> searches;
    ERouteFinder* finder = ERouteFinder::GetInstance();
    finder->SetFreePositionSearch(
        [&searches](EActor*, kit::Vector& position, float radius, float margin, int32_t, const EActor*)
        {
            searches.push_back(radius);
            searches.push_back(margin);
            position.y += 5.0f;
            return true;
        });
    // the officer cannot turn where he stands
    finder->SetCollisionTest([officer](EActor* object, const kit::Vector&, const kit::Matrix3&, int32_t,
                                       int32_t) { return object == officer; });
    // Made commandable first, so that losing it through the grab can be seen.
    officer->SetCommandable(true, 0);
    const kit::Matrix3 officerFacing = officer->GetRotation();
    auto* attack = mWolf->PushAction<EActionWolfAttack>(0, officer);
    ASSERT_NE(attack, nullptr);

    // grab
    EXPECT_EQ(attack->Update(), kActionRunning);
    EXPECT_TRUE(attack->IsGrabbed());
    // The grab puts a wait at the head of the officer's own list, which holds him while the wolf
    // is on him.
    auto* wait = dynamic_cast<EActionWait*>(officer->GetCurrentAction());
    ASSERT_NE(wait, nullptr);
    EXPECT_FLOAT_EQ(wait->GetDuration(), 3.0f);
    EXPECT_EQ(officer->played.back(), "fistfight01");
    EXPECT_FALSE(officer->IsCommandable());
    // The collision test reports a hit for the officer, so his rotation must be unchanged, while
    // the wolf is free to turn and has to face him.
    EXPECT_EQ(officer->GetRotation().m[0], officerFacing.m[0]);
    const kit::Matrix3 wolfFacing =
        kit::MatrixLookAt(kit::Vector(40.0f, 530.0f, 0.0f), officer->GetPosition());
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(mWolf->GetRotation().m[i], wolfFacing.m[i]);

    // the first bite puts the wolf 100 from the officer on its side, freed
    const int32_t effects = EffectCount();
    // This runs the timer down to zero without biting; the separate update after the loop is the
    // one that bites.
    while (attack->GetBiteTimer() > 0.0f)
        EXPECT_EQ(attack->Update(), kActionRunning);
    EXPECT_EQ(attack->Update(), kActionRunning);
    // Two entries mean one search, with radius 100 and margin 0.5.
    EXPECT_EQ(searches, (std::vector<float>{100.0f, 0.5f}));
    // d is 50, so the direction is (0.8, 0.6). At distance 100 that gives x = 80 and y = 500 + 60,
    // and the search's shift makes it 565.
    const float d = std::sqrt(40.0f * 40.0f + 30.0f * 30.0f);
    EXPECT_NEAR(mWolf->GetPosition().x, 100.0f * 40.0f / d, 1e-3f);
    EXPECT_NEAR(mWolf->GetPosition().y, 500.0f + 100.0f * 30.0f / d + 5.0f, 1e-3f);
    EXPECT_FALSE(attack->IsFirstPlacement());
    // the blood at the officer's centre, started again; no new effect
    ASSERT_NE(attack->GetBloodEffect(), nullptr);
    EXPECT_FALSE(attack->GetBloodEffect()->IsStopped());
    EXPECT_EQ(attack->GetBloodEffect()->GetRestartCount(), 1);
    EXPECT_FLOAT_EQ(attack->GetBloodEffect()->GetPosition().z, officer->GetCenter().z);
    // The count was taken before the bite, so an equal count means the attack's existing effect
    // was reused.
    EXPECT_EQ(EffectCount(), effects);

    // release two seconds later: a squad member takes commands again
    while (!attack->IsReleased())
        EXPECT_EQ(attack->Update(), kActionRunning);
    EXPECT_TRUE(officer->IsCommandable());
    EXPECT_EQ(officer->played.back(), "<idle>");
    // a later bite does not place the wolf again
    const kit::Vector placed = mWolf->GetPosition();
    while (attack->GetBiteTimer() > 0.0f)
        EXPECT_EQ(attack->Update(), kActionRunning);
    EXPECT_EQ(attack->Update(), kActionRunning);
    // Still the two entries of the first bite, so no second search was made.
    EXPECT_EQ(searches.size(), 2u);
    EXPECT_EQ(mWolf->GetPosition().x, placed.x);

    // stopped, both idle and the officer is commandable
    officer->SetCommandable(false, 0);
    const int idles = mWolf->idles;
    const int officerIdles = officer->idles;
    attack->Stop(true);
    EXPECT_EQ(mWolf->idles, idles + 1);
    EXPECT_EQ(officer->idles, officerIdles + 1);
    EXPECT_TRUE(officer->IsCommandable());
    // too far away, the officer is not made to idle
    Place(*officer, kit::Vector(0.0f, 900.0f, 0.0f), 10.0f, 180.0f);
    // The officer is now about 344 from the wolf at (80, 565), so this second Stop leaves his idle
    // count alone.
    attack->Stop(true);
    EXPECT_EQ(officer->idles, officerIdles + 1);
    // The search lambda holds a reference to the local searches, so it must not stay in the finder
    // after this test returns.
    finder->SetFreePositionSearch({});
    finder->SetCollisionTest({});
}

TEST_F(WolfAttackTest, RefusesWhatIsNoPerson)
{
    CombatVehicle* car = AddVehicle(kit::Vector(0.0f, 50.0f, 0.0f));
    EXPECT_EQ(mWolf->PushAction<EActionWolfAttack>(0, car), nullptr);
    EXPECT_EQ(car->PushAction<EActionWolfAttack>(0, mVictim), nullptr);
    EXPECT_EQ(mWolf->PushAction<EActionWolfAttack>(0, nullptr), nullptr);
    // A refused push must leave nothing behind in the list of the object it was called on.
    EXPECT_FALSE(mWolf->HasActions());
    EXPECT_FALSE(car->HasActions());
}

TEST_F(WolfAttackTest, InfoAndSavedStateWithoutTheFactor)
{
    auto* attack = mWolf->PushAction<EActionWolfAttack>(0, mVictim, true, true, 0.5f);
    ASSERT_NE(attack, nullptr);
    // Three updates change the timer from its starting value but stay short of the first bite, so
    // the saved state is that of an attack under way.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(attack->Update(), kActionRunning);
    EActionInfo info;
    attack->GetInfo(&info);
    EXPECT_EQ(info.mOwner, mWolf);
    EXPECT_EQ(info.GetObjectId(0), mVictim->GetId());
    EXPECT_FLOAT_EQ(info.GetFloat(1), attack->GetBiteTimer());
    EXPECT_EQ(info.GetInt(2), 0);
    // Only the victim's role changes between the two GetInfo calls, so the third value, going from
    // 0 to 1, follows the role at the time of the call.
    mVictim->SetRole(kPersonRoleSquad);
    attack->GetInfo(&info);
    EXPECT_EQ(info.GetInt(2), 1);

    const std::string record = SaveRecordOf(*attack);
    // Counted before copy exists, so the effect made by its constructor is not included.
    const int32_t effects = EffectCount();
    EActionWolfAttack copy;
    ASSERT_TRUE(ReadSaveRecord(copy, record));
    EXPECT_EQ(copy.GetVictimId(), mVictim->GetId());
    EXPECT_FLOAT_EQ(copy.GetBiteTimer(), attack->GetBiteTimer());
    EXPECT_EQ(copy.IsGrabbed(), attack->IsGrabbed());
    EXPECT_EQ(copy.IsReleased(), attack->IsReleased());
    EXPECT_FALSE(copy.IsFirstPlacement());
    EXPECT_TRUE(copy.HasDogSounds());
    EXPECT_TRUE(copy.IsUntilDead());
    // The damage factor is not part of the record, so a loaded attack reports 0 and not the
    // original's value.
    EXPECT_FLOAT_EQ(copy.GetDamageFactor(), 0.0f);
    ASSERT_NE(copy.GetBloodEffect(), nullptr);
    // the constructor's effect gave way to the loaded one
    EXPECT_EQ(EffectCount(), effects + 1);

    const size_t common = CommonRecordSize(*attack);
    // Cutting starts behind the part common to actions, so it is this class's own fields that are
    // incomplete. The cut stays below the full size, since a whole record would load.
    for (size_t cut = common; cut < record.size(); cut += 3)
    {
        SCOPED_TRACE(cut);
        EActionWolfAttack shortened;
        // Taken after shortened was constructed, so its own effect is included. A failed read must
        // neither leave an extra effect behind nor lose one.
        const int32_t before = EffectCount();
        EXPECT_FALSE(ReadSaveRecord(shortened, record.substr(0, cut)));
        EXPECT_EQ(EffectCount(), before);
    }
}

} // namespace wolfattacktest
