// The brawl of gangsters and civilians: facing first, the opening with the
// victim fighting back, random blows until the victim goes down, the end
// after a second apart, a victim too tough for the blows, and the saved
// state.

#include "CombatTestFixture.h"
#include "game/actions/EActionFightPerson.h"
#include "game/actions/EActionTurnTo.h"

#include <algorithm>
#include <cmath>

namespace
{

using combattest::CombatPerson;
using combattest::CombatTest;

// Sets up a gangster and a civilian 40 apart, near enough to fight. Most tests call the fight's
// Update directly, so a turn queued in front of it isn't carried out unless the test does so.
class FightPersonTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        mAttacker = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleGangster);
        mVictim = AddPerson(kit::Vector(40.0f, 0.0f, 0.0f), kPersonRoleCivilian);
    }
    EActionFightPerson* Push(bool fightBack = false)
    {
        return mAttacker->PushAction<EActionFightPerson>(0, mVictim, fightBack);
    }
    // Through the facing and the opening.
    EActionFightPerson* Engaged()
    {
        // EXPECT is used because the fatal form returns without a value, which a function
        // returning a pointer doesn't allow.
        EActionFightPerson* fight = Push();
        EXPECT_NE(fight, nullptr);
        EXPECT_EQ(fight->Update(), kActionRunning);
        // With the victim straight ahead a single update gets through the opening. The next one is
        // the first that can land a blow.
        EXPECT_FALSE(fight->IsFirstContact());
        return fight;
    }

    // Not owned. Tests that clear the scene or destroy the victim must set these anew before using
    // them.
    CombatPerson* mAttacker = nullptr;
    CombatPerson* mVictim = nullptr;
};

TEST_F(FightPersonTest, OnlyPersonsFightAndTheSetUpIsStored)
{
    // A target that isn't a person is refused at the push, so no action is created.
    EXPECT_EQ(
        mAttacker->PushAction<EActionFightPerson>(0, AddVehicle(kit::Vector(300.0f, 0.0f, 0.0f)), false),
        nullptr);
    EActionFightPerson* fight = Push(true);
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->GetTargetId(), mVictim->GetId());
    EXPECT_TRUE(fight->GetFightBack());
    // Only the first switch was passed; striking back as an arrester and the strength of 1 are
    // what the action starts with.
    EXPECT_TRUE(fight->GetFightBackIfArrester());
    EXPECT_EQ(fight->GetStrength(), 1.0f);
    EActionInfo info;
    fight->GetInfo(&info);
    EXPECT_EQ(info.mOwner, mAttacker);
    EXPECT_EQ(info.GetObjectId(0), mVictim->GetId());
}

TEST_F(FightPersonTest, AFacingErrorAboveFiveDegreesTurnsFirst)
{
    struct Case
    {
        float y;
        bool turns;
    };
    // atan(3 / 40) is 4.3 degrees, atan(4 / 40) 5.7
    for (const Case& c : {Case{0.0f, false}, Case{3.0f, false}, Case{4.0f, true}, Case{-4.0f, true}})
    {
        SCOPED_TRACE(c.y);
        // The fight and perhaps a turn from the previous case must go, or the head examined below
        // could be an old one.
        mAttacker->GetActionList().Clear();
        Place(*mVictim, kit::Vector(40.0f, c.y, 0.0f), 10.0f, 180.0f);
        EActionFightPerson* fight = Push();
        ASSERT_NE(fight, nullptr);
        EXPECT_EQ(fight->Update(), kActionRunning);
        // The turn is put in front of the fight, so the head tells whether one was asked for;
        // otherwise the fight is still first.
        const EAction* head = mAttacker->GetCurrentAction();
        EXPECT_EQ(head->IsClass("EActionTurnTo"), c.turns);
        // While the turn is pending the opening hasn't happened, so the first contact is still to
        // come. With -4 the error is as large as with 4, so the side doesn't matter.
        EXPECT_EQ(fight->IsFirstContact(), c.turns);
    }
}

TEST_F(FightPersonTest, TheOpeningMakesTheVictimFightBackWhenAsked)
{
    // The victim joins in when the fight asks for it, or unasked when the victim can arrest; the
    // third case has only the latter.
    struct Case
    {
        bool fightBack;
        bool arrester;
        bool victimFights;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}})
    {
        SCOPED_TRACE(c.fightBack);
        // The persons go with the scene, so both members are filled again. The victim is a squad
        // member here, as the test needs one that may carry "Arrest".
        mScene->Clear();
        mAttacker = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleGangster);
        mVictim = AddPerson(kit::Vector(40.0f, 0.0f, 0.0f), kPersonRoleSquad,
                            c.arrester ? std::vector<const char*>{"Arrest"} : std::vector<const char*>{});
        EActionFightPerson* fight = Push(c.fightBack);
        ASSERT_NE(fight, nullptr);
        EXPECT_EQ(fight->Update(), kActionRunning);
        EXPECT_EQ(mAttacker->played.back(), "fistfight02");
        auto* back = dynamic_cast<EActionFightPerson*>(mVictim->GetCurrentAction());
        ASSERT_EQ(back != nullptr, c.victimFights);
        if (back != nullptr)
        {
            EXPECT_EQ(back->GetTargetId(), mAttacker->GetId());
            // The victim's own fight doesn't ask for an answer in turn; otherwise the two would
            // keep starting fights in each other.
            EXPECT_FALSE(back->GetFightBack());
            EXPECT_TRUE(back->GetFightBackIfArrester());
        }
        // no blow yet
        EXPECT_TRUE(mVictim->blows.empty());
    }
}

TEST_F(FightPersonTest, BlowsAreRandomTimesTheStrengthUntilTheVictimGoesDown)
{
    EActionFightPerson* fight = Engaged();
    // Keeps the victim's animation running, which the count of "becomeshot" below depends on.
    mVictim->finished = false;
    for (int k = 1; k <= 40; ++k)
        ASSERT_EQ(fight->Update(), kActionRunning);
    ASSERT_EQ(mVictim->blows.size(), 40u);
    bool varied = false;
    for (const auto& [kind, amount] : mVictim->blows)
    {
        EXPECT_EQ(kind, kDamageBlow);
        // With a strength of 1 every blow is a whole number from 0 to 4, so a blow may also do
        // nothing.
        EXPECT_EQ(amount, std::floor(amount));
        EXPECT_GE(amount, 0.0f);
        EXPECT_LE(amount, 4.0f);
        varied = varied || amount != std::get<1>(mVictim->blows[0]);
    }
    EXPECT_TRUE(varied);
    // an idle victim whose animation runs shows "becomeshot" every 20th hit
    EXPECT_EQ(std::count(mVictim->played.begin(), mVictim->played.end(), "becomeshot"), 2);

    // a victim with no energy left goes down at the first blow that counts
    mVictim->mEnergy = 0.5f;
    int32_t result = kActionRunning;
    // A blow of 0 doesn't bring the victim down, while with 0.5 energy left any other does. The
    // number of updates is therefore random, and the bound only stops a fight that would never
    // end.
    for (int k = 0; k < 100 && result == kActionRunning; ++k)
        result = fight->Update();
    EXPECT_EQ(result, kActionDone);
    EXPECT_EQ(mVictim->mLifeState, kPersonInjured);
    EXPECT_EQ(mVictim->injuredAnimations, 1);
    EXPECT_EQ(mAttacker->played.back(), "<idle>");
}

// The strongest blow at strength 1 is 4. A resistance of 4.5 can't be overcome and the fight
// fails; at 4.0 it goes on.
TEST_F(FightPersonTest, AVictimTooToughForTheBlowsEndsTheFightAfterTheFirstHit)
{
    struct Case
    {
        float resistance;
        int32_t result;
    };
    for (const Case& c : {Case{4.5f, kActionFailed}, Case{4.0f, kActionRunning}})
    {
        SCOPED_TRACE(c.resistance);
        mAttacker->GetActionList().Clear();
        mVictim->mResistance[kDamageBlow] = c.resistance;
        EActionFightPerson* fight = Engaged();
        EXPECT_EQ(fight->Update(), c.result);
        // The blow is counted in both cases, so the resistance is judged after the hit and not at
        // the opening.
        EXPECT_EQ(fight->GetHitCount(), 1);
    }
}

TEST_F(FightPersonTest, ApartForOneSecondEndsAndTheOpeningIsNotRepeated)
{
    EActionFightPerson* fight = Push(true);
    ASSERT_NE(fight, nullptr);
    Place(*mVictim, kit::Vector(300.0f, 0.0f, 0.0f), 10.0f, 180.0f);
    // 1 s is two ticks apart; the third update ends
    EXPECT_EQ(fight->Update(), kActionRunning);
    // Even an update spent apart uses up the first contact, which is why the opening doesn't come
    // later.
    EXPECT_FALSE(fight->IsFirstContact());
    EXPECT_EQ(fight->GetApartTime(), 0.5f);
    EXPECT_EQ(fight->Update(), kActionRunning);
    // The limit itself still runs: 0.5, then 1.0, and only the following update ends the fight.
    EXPECT_EQ(fight->GetApartTime(), 1.0f);
    const int idles = mAttacker->idles;

    // together again in time: the count starts over, no opening
    EActionFightPerson* again = Push(true);
    // The older fight is taken out after the new one went in, so only the new one is left to act
    // on the victim.
    mAttacker->GetActionList().Remove(fight);
    Place(*mVictim, kit::Vector(300.0f, 0.0f, 0.0f), 10.0f, 180.0f);
    again->Update();
    Place(*mVictim, kit::Vector(40.0f, 0.0f, 0.0f), 10.0f, 180.0f);
    EXPECT_EQ(again->Update(), kActionRunning);
    EXPECT_EQ(again->GetApartTime(), 0.0f);
    // a blow, not the opening: the victim got no fight of its own
    EXPECT_EQ(again->GetHitCount(), 1);
    // This fight was pushed with the answer switched on, so an opening would have left the victim
    // with an action.
    EXPECT_FALSE(mVictim->HasActions());

    Place(*mVictim, kit::Vector(300.0f, 0.0f, 0.0f), 10.0f, 180.0f);
    EXPECT_EQ(again->Update(), kActionRunning);
    EXPECT_EQ(again->Update(), kActionRunning);
    EXPECT_EQ(again->Update(), kActionDone);
    // The idle animation was asked for once since the count was taken, by the fight that ended;
    // removing the other one added none.
    EXPECT_EQ(mAttacker->idles, idles + 1);
}

TEST_F(FightPersonTest, AMissingVictimFailsAndStopIdlesBoth)
{
    EActionFightPerson* fight = Engaged();
    // Set by hand because Engaged calls Update directly and not through the list. Clearing the
    // actions then stops a started fight, which idles both persons.
    fight->SetStarted();
    const int attackerIdles = mAttacker->idles;
    mAttacker->ClearActions();
    EXPECT_EQ(mAttacker->idles, attackerIdles + 1);
    EXPECT_EQ(mVictim->idles, 1);

    fight = Push();
    mScene->DestroyActor(mVictim);
    // The destroyed person mustn't be reached through the member any more.
    mVictim = nullptr;
    // The fight finds its victim gone when it next runs, and fails instead of touching it.
    EXPECT_EQ(fight->Update(), kActionFailed);
}

TEST_F(FightPersonTest, TheSavedStateRoundTripsAndDamagedOnesAreRefused)
{
    EActionFightPerson* fight = Engaged();
    // Two blows after the opening give a hit count of 2, so the loaded value can't be mistaken for
    // a fresh action's.
    fight->Update();
    fight->Update();
    const std::string bytes = SaveRecordOf(*fight);
    EActionFightPerson loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
    EXPECT_EQ(loaded.GetTargetId(), mVictim->GetId());
    EXPECT_EQ(loaded.GetHitCount(), 2);
    EXPECT_FALSE(loaded.IsFirstContact());
    EXPECT_EQ(loaded.GetStrength(), 1.0f);
    EXPECT_TRUE(loaded.GetFightBackIfArrester());

    const size_t common = CommonRecordSize(*fight);
    // Cuts start where the part common to all actions ends and run to one byte short of the whole,
    // so each breaks the fight's own part.
    for (size_t cut = common; cut < bytes.size(); ++cut)
    {
        EActionFightPerson damaged;
        EXPECT_FALSE(ReadSaveRecord(damaged, bytes.substr(0, cut))) << cut;
        // A refused record leaves the fresh action without a target, so a half-read id can't be
        // used by accident.
        EXPECT_EQ(damaged.GetTargetId(), -1);
    }
}

} // namespace
