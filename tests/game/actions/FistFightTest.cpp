// The staged fist fight: the opening (turn, paired animations, the loop
// sound, the tagged NOP), a stunned opponent, the blows on both sides by
// owner kind, the decision every 3 x k7_tickspersecond updates, the
// closing, separation, the abort, and the saved state with its sound.

#include "CombatTestFixture.h"
#include "game/actions/EActionFistFight.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EScriptActions.h"

#include <algorithm>

namespace
{

using combattest::CombatPerson;
using combattest::CombatTest;

// Pair places the two persons and Opened starts the fight and runs its opening update. After
// mScene->Clear() the stored pointers name persons that have left the scene, so Pair has to run
// again before the next Opened.
class FistFightTest : public CombatTest
{
protected:
    // A squad owner (with the commands) and a civilian opponent 40 apart.
    void Pair(int32_t ownerRole = kPersonRoleSquad, const std::vector<const char*>& commands = {})
    {
        mOwner = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), ownerRole, commands);
        mOpponent = AddPerson(kit::Vector(40.0f, 0.0f, 0.0f), kPersonRoleCivilian);
    }
    // Pushes the fight and runs exactly one update, the opening. That update lands no blow, so
    // updates counted by a test start after this call. It expects kActionRunning, so tests whose
    // first update ends or fails push the action themselves.
    EActionFistFight* Opened(bool street = false)
    {
        EActionFistFight* fight = mOwner->PushAction<EActionFistFight>(0, mOpponent, street);
        EXPECT_NE(fight, nullptr);
        EXPECT_EQ(fight->Update(), kActionRunning);
        return fight;
    }
    // Lists class names from index 0 upwards, so a comparison checks the order of the actions as
    // well as their presence.
    static std::vector<std::string> Classes(EGenericObject& object)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < object.GetActionList().GetCount(); ++i)
            names.emplace_back(object.GetActionList().GetAt(i)->GetClassName());
        return names;
    }

    // Set by Pair, or directly by a test that needs another role or prototype; Opened reads both.
    CombatPerson* mOwner = nullptr;
    CombatPerson* mOpponent = nullptr;
};

TEST_F(FistFightTest, TheOpeningTurnsTheOpponentPairsTheAnimationsAndStartsTheLoop)
{
    struct Case
    {
        bool street;
        const char* own;
        const char* other;
    };
    for (const Case& c :
         {Case{false, "fistfight01", "fistfight02"}, Case{true, "streetfight01", "streetfight02"}})
    {
        SCOPED_TRACE(c.own);
        mScene->Clear();
        Pair();
        mOpponent->mEquipment = 128;
        mOpponent->PushAction<EActionWait>(0, 30.0f);
        // Taken before the opening, so the one extra sound counted below belongs to the fight.
        const int32_t sounds = SoundCount();
        EActionFistFight* fight = Opened(c.street);
        EXPECT_EQ(fight->GetTargetWeapon(), EActionFistFight::kTargetRifle);
        EXPECT_EQ(mOwner->played.back(), c.own);
        // mode 4 cleared the wait
        EXPECT_EQ(Classes(*mOpponent),
                  (std::vector<std::string>{"EActionTurnTo", "EActionSwitchAnim", "EActionNOP"}));
        // The cast relies on index 1 holding the EActionSwitchAnim named in the list above.
        auto* anim = static_cast<EActionSwitchAnim*>(mOpponent->GetActionList().GetAt(1));
        EXPECT_STREQ(anim->GetAnimation().GetText(), c.other);
        EXPECT_STREQ(mOpponent->GetActionList().GetAt(2)->GetName().GetText(), "fistfight");
        EXPECT_EQ(SoundCount(), sounds + 1);
        EXPECT_NE(fight->GetSound(), 0);
        EXPECT_TRUE(fight->GetSoundIndex() == 1 || fight->GetSoundIndex() == 2);
        EXPECT_FALSE(fight->IsFirstContact());
    }
}

TEST_F(FistFightTest, TheBearFightsWithinTwentyWithItsOwnAnimation)
{
    mOwner = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleAnimal, {}, PersonPrototype(12));
    mOpponent = AddPerson(kit::Vector(70.0f, 0.0f, 0.0f), kPersonRoleSquad);
    const float gap = mOwner->GetDistance(mOpponent);
    ASSERT_GT(gap, 20.0f);
    ASSERT_LE(gap, 50.0f);
    // a gap within a person's reach is too far for the bear
    EActionFistFight* fight = mOwner->PushAction<EActionFistFight>(0, mOpponent);
    EXPECT_EQ(fight->Update(), kActionFailed);

    Place(*mOpponent, kit::Vector(45.0f, 0.0f, 0.0f), 10.0f, 180.0f);
    ASSERT_LE(mOwner->GetDistance(mOpponent), 20.0f);
    // With the gap now at most 20, a new fight with the same persons opens normally.
    fight = Opened();
    EXPECT_EQ(mOwner->played.back(), "attack");
}

TEST_F(FistFightTest, AStunnedOpponentEndsTheFightAtOnce)
{
    Pair();
    // The stun is set before the first update, which therefore returns kActionDone. Both closing
    // animations still play, but no loop sound is left running.
    mOpponent->mStunned = 1;
    EActionFistFight* fight = mOwner->PushAction<EActionFistFight>(0, mOpponent);
    EXPECT_EQ(fight->Update(), kActionDone);
    EXPECT_EQ(mOwner->played.back(), "fistfightend01");
    EXPECT_EQ(mOpponent->played.back(), "fistfightend02");
    EXPECT_FALSE(mOpponent->HasActions());
    EXPECT_EQ(fight->GetSound(), 0);
}

TEST_F(FistFightTest, AnOfficerHurtsNobodyAndNeverDecides)
{
    // The DriveAwayPerson command is what makes this squad owner the officer; the other squad
    // owners here have no commands and do decide.
    Pair(kPersonRoleSquad, {"DriveAwayPerson"});
    EActionFistFight* fight = Opened();
    for (int k = 0; k < 200; ++k)
        ASSERT_EQ(fight->Update(), kActionRunning);
    EXPECT_TRUE(mOpponent->blows.empty());
    EXPECT_FALSE(fight->IsEnding());
    // the officer takes 0.0025 of its maximum each update
    ASSERT_EQ(mOwner->blows.size(), 200u);
    // Element 1 of a blow is its amount: 0.0025 of a maximum of 1000 gives 2.5.
    EXPECT_FLOAT_EQ(std::get<1>(mOwner->blows[0]), 2.5f);
    // The count runs on to 200 because no decision sets it back to 0.
    EXPECT_EQ(fight->GetHitCount(), 200);
}

TEST_F(FistFightTest, ASquadOwnerWithMoreHealthAlwaysWinsWithLessTwoTimesInThree)
{
    // decisions at 3 x 2 = 6 updates
    ASSERT_EQ(k7_tickspersecond.GetInt(), 2);
    int wins = 0;
    const int rounds = 300;
    for (int round = 0; round < rounds; ++round)
    {
        mScene->Clear();
        Pair();
        // At 400 the opponent has less health than the owner, so the first decision must end the
        // fight in every round.
        mOpponent->mEnergy = 400.0f;
        EActionFistFight* fight = Opened();
        // Five updates stay just short of the decision; the sixth makes it. The opening update
        // inside Opened is not one of the six.
        for (int k = 0; k < 5; ++k)
            fight->Update();
        EXPECT_FALSE(fight->IsEnding());
        fight->Update();
        ASSERT_TRUE(fight->IsEnding());
        EXPECT_EQ(fight->GetHitCount(), 0);
        EXPECT_EQ(mOwner->played.back(), "fistfightend01");
        EXPECT_EQ(mOpponent->played.back(), "fistfightend02");
        EXPECT_EQ(fight->GetSound(), 0);

        mScene->Clear();
        Pair();
        mOwner->mEnergy = 400.0f;
        fight = Opened();
        for (int k = 0; k < 6; ++k)
            fight->Update();
        wins += fight->IsEnding() ? 1 : 0;
        // A decision that does not end the fight also resets the count, so the next one is a full
        // period away.
        if (!fight->IsEnding())
        {
            EXPECT_EQ(fight->GetHitCount(), 0);
        }
    }
    // two chances in three
    EXPECT_GT(wins, rounds * 2 / 3 - 40);
    // The expected value is 200 wins of 300, and 161 to 239 pass. The standard deviation is about
    // 8.2, so chance alone almost never leaves this range.
    EXPECT_LT(wins, rounds * 2 / 3 + 40);
}

TEST_F(FistFightTest, TheClosingTurnsTheOpponentToIdleAndEnds)
{
    Pair();
    // The weaker opponent makes the first decision certain to close the fight, which is what ends
    // the loop below.
    mOpponent->mEnergy = 400.0f;
    EActionFistFight* fight = Opened();
    while (!fight->IsEnding())
        ASSERT_EQ(fight->Update(), kActionRunning);
    // the closing animations run
    EXPECT_EQ(fight->Update(), kActionRunning);
    // The two sides finish separately: the opponent goes to idle as soon as its animation is over,
    // while the fight keeps running until the owner's has finished too.
    mOpponent->finished = true;
    EXPECT_EQ(fight->Update(), kActionRunning);
    EXPECT_EQ(mOpponent->played.back(), "idle");
    EXPECT_EQ(mOpponent->mIdlePlaying, 1);
    mOwner->finished = true;
    EXPECT_EQ(fight->Update(), kActionDone);
}

TEST_F(FistFightTest, SeparationEndsAndOpponentDownOrOwnerDownFail)
{
    Pair();
    EActionFistFight* fight = Opened();
    mOpponent->GetActionList().Clear();
    // A gap that opens up after the opening gives kActionDone and idles both persons, whereas one
    // that is too wide on the first update gives kActionFailed.
    Place(*mOpponent, kit::Vector(300.0f, 0.0f, 0.0f), 10.0f, 180.0f);
    EXPECT_EQ(fight->Update(), kActionDone);
    EXPECT_EQ(mOwner->played.back(), "<idle>");
    EXPECT_EQ(mOpponent->played.back(), "<idle>");
    EXPECT_EQ(fight->GetSound(), 0);

    for (bool ownerDown : {false, true})
    {
        mScene->Clear();
        Pair(kPersonRoleCivilian);
        fight = Opened();
        (ownerDown ? mOwner : mOpponent)->mEnergy = 0.001f;
        int32_t result = kActionRunning;
        // Stops at the first result other than running; the cap of 500 turns an endless fight into
        // a failed check.
        for (int k = 0; k < 500 && result == kActionRunning; ++k)
            result = fight->Update();
        EXPECT_EQ(result, kActionFailed);
    }
    // a carried opponent
    mScene->Clear();
    Pair();
    fight = Opened();
    mOpponent->mCarried = 1;
    EXPECT_EQ(fight->Update(), kActionFailed);
}

TEST_F(FistFightTest, OnlyAnAbortIdlesAndClearsTheOpponent)
{
    Pair();
    EActionFistFight* fight = Opened();
    fight->Stop(false);
    EXPECT_TRUE(mOpponent->HasActions());
    // Read after Stop(false), so the increase by one belongs to the abort alone.
    const int idles = mOpponent->idles;
    fight->Stop(true);
    EXPECT_FALSE(mOpponent->HasActions());
    EXPECT_EQ(mOpponent->idles, idles + 1);
    EXPECT_EQ(mOwner->played.back(), "<idle>");
}

TEST_F(FistFightTest, GetInfoTellsOpponentStrengthAndWeapon)
{
    Pair();
    mOpponent->mEquipment = 64;
    EActionFistFight* fight = mOwner->PushAction<EActionFistFight>(0, mOpponent, false, 2.0f);
    ASSERT_NE(fight, nullptr);
    EActionInfo info;
    // No update has run yet: the push alone fills slot 0 with the opponent's id, 1 with the
    // strength and 2 with the weapon. Slot 1 refers to the action's own value, so writing to it
    // changes the fight.
    fight->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), mOpponent->GetId());
    ASSERT_NE(info.GetFloatRef(1), nullptr);
    EXPECT_EQ(*info.GetFloatRef(1), 2.0f);
    EXPECT_EQ(info.GetInt(2), EActionFistFight::kTargetGun);
    // a mission hook changes the strength through the record
    *info.GetFloatRef(1) = 5.0f;
    EXPECT_EQ(fight->GetStrength(), 5.0f);
}

TEST_F(FistFightTest, TheSavedStateRestartsTheLoopAtTheOpponent)
{
    Pair();
    EActionFistFight* fight = Opened(true);
    // One update after the opening makes the hit count 1, a value that a freshly built action
    // could not show by default.
    fight->Update();
    const std::string bytes = SaveRecordOf(*fight);
    const int32_t sounds = SoundCount();
    {
        EActionFistFight loaded;
        ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
        EXPECT_EQ(loaded.GetTargetId(), mOpponent->GetId());
        EXPECT_EQ(loaded.GetSoundIndex(), fight->GetSoundIndex());
        EXPECT_TRUE(loaded.IsStreetFight());
        EXPECT_EQ(loaded.GetHitCount(), 1);
        EXPECT_NE(loaded.GetSound(), 0);
        EXPECT_EQ(SoundCount(), sounds + 1);
    }
    // without the opponent the loop stays off
    mScene->DestroyActor(mOpponent);
    EActionFistFight loaded;
    // A missing opponent does not make the read fail; only the sound is left out.
    ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
    EXPECT_EQ(loaded.GetSound(), 0);

    const size_t common = CommonRecordSize(*fight);
    // Cuts start where the common part ends, so each one falls in the fight's own data. A refused
    // read must leave the target id at -1 and no sound playing.
    for (size_t cut = common; cut < bytes.size(); ++cut)
    {
        EActionFistFight damaged;
        EXPECT_FALSE(ReadSaveRecord(damaged, bytes.substr(0, cut))) << cut;
        EXPECT_EQ(damaged.GetTargetId(), -1);
        EXPECT_EQ(damaged.GetSound(), 0);
    }
}

} // namespace
