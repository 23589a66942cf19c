// The stunned person of a flash grenade: the mark and its until-time, the
// delay before "getblended", ten seconds stunned, the animation it played
// before, and the saved state.

#include "CombatTestFixture.h"
#include "game/actions/EActionSetStunned.h"

namespace
{

using combattest::CombatPerson;
using combattest::CombatTest;

class SetStunnedTest : public CombatTest
{
};

TEST_F(SetStunnedTest, MarksTheUntilTimeOnceThenBlendsStaysTenSecondsAndResumes)
{
    CombatPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleCivilian);
    person->PlayAnimation(BLString("walk"), 1, 0, 0);
    // the game has run a while: the until-time counts from now
    for (int k = 0; k < 7; ++k)
        mGame->GetClock().Tick();
    const float now = mGame->GetClock().GetGameTime();
    ASSERT_GT(now, 0.0f);

    auto* stun = person->PushAction<EActionSetStunned>(0);
    ASSERT_NE(stun, nullptr);
    EXPECT_STREQ(stun->GetResumeAnimation().GetText(), "walk");
    const float delay = stun->GetDelay();
    EXPECT_GE(delay, 0.0f);
    EXPECT_LE(delay, 1.0f);

    EXPECT_EQ(stun->Update(), kActionRunning);
    EXPECT_EQ(person->mStunned, 1);
    EXPECT_FLOAT_EQ(person->mStunnedUntil, now + 10.5f + delay);
    EXPECT_EQ(stun->GetState(), EActionSetStunned::kStateDelay);

    // the delay is below one tick of 0.5 s or two
    int32_t updates = 0;
    while (stun->GetState() == EActionSetStunned::kStateDelay && updates < 10)
    {
        EXPECT_EQ(stun->Update(), kActionRunning);
        ++updates;
    }
    EXPECT_EQ(updates, delay <= 0.5f ? 1 : 2);
    EXPECT_EQ(person->played.back(), "getblended");

    // the clock moving on does not move the until-time
    mGame->GetClock().Tick();
    // 10 seconds are 20 ticks; one more update resumes
    for (int k = 0; k < 20; ++k)
    {
        EXPECT_EQ(stun->Update(), kActionRunning);
        EXPECT_EQ(person->mStunned, 1);
    }
    EXPECT_EQ(stun->GetState(), EActionSetStunned::kStateRecover);
    EXPECT_FLOAT_EQ(person->mStunnedUntil, now + 10.5f + delay);
    EXPECT_EQ(stun->Update(), kActionDone);
    EXPECT_EQ(person->mStunned, 0);
    EXPECT_EQ(person->played.back(), "walk");
}

TEST_F(SetStunnedTest, APersonPlayingNothingResumesIdleAndAnObjectFails)
{
    CombatPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleCivilian);
    auto* stun = person->PushAction<EActionSetStunned>(0);
    ASSERT_NE(stun, nullptr);
    EXPECT_STREQ(stun->GetResumeAnimation().GetText(), "idle");

    auto* vehicle = AddVehicle(kit::Vector(500.0f, 0.0f, 0.0f));
    auto* odd = vehicle->PushAction<EActionSetStunned>(0);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->Update(), kActionFailed);
}

TEST_F(SetStunnedTest, AnAbortLeavesTheMarkForThePersonsOwnUpdate)
{
    CombatPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleGangster);
    auto* stun = person->PushAction<EActionSetStunned>(0);
    ASSERT_NE(stun, nullptr);
    stun->Update();
    ASSERT_EQ(person->mStunned, 1);
    person->ClearActions();
    EXPECT_EQ(person->mStunned, 1);
    // the person's own update clears it once the until-time has passed
    while (mGame->GetClock().GetGameTime() <= person->mStunnedUntil)
    {
        person->UpdateStunned();
        EXPECT_EQ(person->mStunned, 1);
        mGame->GetClock().Tick();
    }
    person->UpdateStunned();
    EXPECT_EQ(person->mStunned, 0);
}

TEST_F(SetStunnedTest, TheSavedStateRoundTripsAndDamagedOnesAreRefused)
{
    CombatPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleCivilian);
    person->PlayAnimation(BLString("talk"), 1, 0, 0);
    auto* stun = person->PushAction<EActionSetStunned>(0);
    ASSERT_NE(stun, nullptr);
    stun->Update();
    stun->Update();
    const std::string bytes = SaveRecordOf(*stun);

    EActionSetStunned loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
    EXPECT_EQ(loaded.GetOwner(), person);
    EXPECT_STREQ(loaded.GetResumeAnimation().GetText(), "talk");
    EXPECT_EQ(loaded.GetDelay(), stun->GetDelay());
    EXPECT_EQ(loaded.GetElapsed(), stun->GetElapsed());
    EXPECT_EQ(loaded.GetState(), stun->GetState());

    // cut short anywhere in the class's own part: refused, nothing taken
    const size_t common = CommonRecordSize(*stun);
    for (size_t cut = common; cut < bytes.size(); ++cut)
    {
        EActionSetStunned damaged;
        EXPECT_FALSE(ReadSaveRecord(damaged, bytes.substr(0, cut))) << cut;
        EXPECT_EQ(damaged.GetState(), 0);
    }
    // a state the action does not have
    std::string bad = bytes;
    bad[bad.size() - 4] = 9;
    EActionSetStunned damaged;
    EXPECT_FALSE(ReadSaveRecord(damaged, bad));
}

} // namespace
