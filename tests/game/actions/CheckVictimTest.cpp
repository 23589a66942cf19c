// Examining a victim: kneel, examine for the time, stand up; the victim too
// far or gone; the refused interruption; Stop; and the saved state.

#include "PersonActionsFixture.h"
#include "game/actions/EActionCheckVictim.h"

namespace
{

using CheckVictimTest = PersonActionsTest;

// A null victim is turned down when the action is pushed, so no action comes back. At 90 the
// victim is within the reach of 100. The fixture's tick is a quarter second, so an examination of
// 1.0 s takes four counting updates: 1 to kneel + 1 to start + 4 + 1 to end the stand-up = 7.
TEST_F(CheckVictimTest, TheExaminationKneelsExaminesForTheTimeAndStandsUp)
{
    auto* medic = AddPerson();
    auto* victim = AddCivilian(kit::Vector(90.0f, 0.0f, 0.0f));
    EXPECT_EQ(medic->PushAction<EActionCheckVictim>(0, static_cast<EGenericObject*>(nullptr), 1.0f), nullptr);
    EActionCheckVictim* check =
        medic->PushAction<EActionCheckVictim>(0, static_cast<EGenericObject*>(victim), 1.0f);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetVictimId(), victim->GetId());
    int32_t ticks = 0;
    EXPECT_EQ(RunToEnd(*check, &ticks), kActionDone);
    // kneel, start, four quarter seconds, the stand-up's end
    EXPECT_EQ(ticks, 7);
    EXPECT_EQ(Played(*medic), (std::vector<std::string>{"kneeldown", "treatinjured1", "standup"}));
}

TEST_F(CheckVictimTest, AnExaminingPersonRefusesAnOrderInModeFourAndStopIdles)
{
    auto* medic = AddPerson();
    auto* victim = AddCivilian(kit::Vector(50.0f, 0.0f, 0.0f));
    EActionCheckVictim* check =
        medic->PushAction<EActionCheckVictim>(0, static_cast<EGenericObject*>(victim), 5.0f);
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->IsInterruptible());
    ASSERT_EQ(medic->GetActionList().Update(), kActionRunning);
    // The refused action must neither replace the running one nor queue up behind it, hence the
    // count of 1 below.
    EXPECT_EQ(medic->PushAction<EActionCheckVictim>(4, static_cast<EGenericObject*>(victim), 5.0f), nullptr);
    EXPECT_EQ(medic->GetActionCount(), 1);
    // Called for its side effect: it empties the record of what has played so far, so the next
    // call returns just what Stop played.
    Played(*medic);
    check->Stop(true);
    EXPECT_EQ(Played(*medic), (std::vector<std::string>{"<idle>"}));
}

// Drives the action by hand, without an action list. Update measures the gap afresh, so the same
// object fails at 101 and runs again at 100: the limit itself is still in reach.
TEST_F(CheckVictimTest, AVictimBeyondOneHundredOrGoneFails)
{
    auto* medic = AddPerson();
    auto* victim = AddCivilian(kit::Vector(101.0f, 0.0f, 0.0f));
    SetGap(*medic, *victim, 101.0f);
    EActionCheckVictim check;
    ASSERT_TRUE(check.Init(medic, victim, 5.0f));
    EXPECT_EQ(check.Update(), kActionFailed);
    SetGap(*medic, *victim, 100.0f);
    EXPECT_EQ(check.Update(), kActionRunning);
    mScene->RemoveActor(victim);
    EXPECT_EQ(check.Update(), kActionFailed);
}

TEST_F(CheckVictimTest, TheSavedStateRoundTripsAndRefusesDamage)
{
    auto* medic = AddPerson();
    auto* victim = AddCivilian(kit::Vector(50.0f, 0.0f, 0.0f));
    EActionCheckVictim check;
    ASSERT_TRUE(check.Init(medic, victim, 3.0f));
    // The three updates are the kneeling, the start and one counted quarter second, which gives
    // stage 2 and 0.25 s elapsed below.
    for (int n = 0; n < 3; ++n)
        ASSERT_EQ(check.Update(), kActionRunning);
    const std::string saved = SaveRecordOf(check);
    auto loaded = Reload<EActionCheckVictim>(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetVictimId(), victim->GetId());
    EXPECT_EQ(loaded->GetSeconds(), 3.0f);
    EXPECT_EQ(loaded->GetStage(), 2);
    EXPECT_EQ(loaded->GetElapsed(), 0.25f);
    EXPECT_FALSE(loaded->IsInterruptible());
    // Comparing the bytes of a second save also covers saved state that has no getter here.
    EXPECT_EQ(SaveRecordOf(*loaded), saved);
    ExpectCutRecordsRefused<EActionCheckVictim>(saved);
}

} // namespace
