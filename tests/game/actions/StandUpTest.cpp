// Standing up: the placement on every tick, the duration, duration 0, no
// free place, the ragdoll's end, and the saved state.

#include "PersonActionsFixture.h"
#include "game/actions/EActionStandUp.h"

namespace
{

using StandUpTest = PersonActionsTest;

// Runs the stand-up action on a civilian at a quarter second per tick, with the search for a free
// place replaced by the mFreePlace hook. The hook receives the person's position, may change it,
// and returns whether the place counts; the fixture records each search, the animations played and
// the console text. Most tests call Update on the action directly, while the ragdoll test goes
// through the person's action list.
TEST_F(StandUpTest, ThePersonIsPlacedOnEveryTickUntilTheDurationEnds)
{
    auto* person = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f));
    mFreePlace = [](EActor*, kit::Vector& position)
    {
        position.x += 10.0f;
        return true;
    };
    EActionStandUp* action = person->PushAction<EActionStandUp>(0, 0.5f);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->IsRepeatPlacement());
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(person->GetPosition().x, 10.0f);
    EXPECT_EQ(person->GetPlacement(), 6);
    // The elapsed time is exactly 0.5 here, so reaching the duration is enough to end the action.
    EXPECT_EQ(action->Update(), kActionDone);
    // two ticks of a quarter second, two searches within 100 at margin 0.5
    ASSERT_EQ(mSearches.size(), 2u);
    EXPECT_EQ(mSearches[1].radius, 100.0f);
    EXPECT_EQ(mSearches[1].margin, 0.5f);
    // The second search starts from the 10 that the first one set, so the shifts add up to 20.
    EXPECT_EQ(person->GetPosition().x, 20.0f);
    EXPECT_EQ(Played(*person), (std::vector<std::string>{"standup3", "standup3", "idle"}));
}

TEST_F(StandUpTest, DurationZeroPlacesOnceAndIdlesInTheSameTick)
{
    auto* person = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f));
    EActionStandUp action;
    ASSERT_TRUE(action.Init(person, 0.0f));
    EXPECT_EQ(action.Update(), kActionDone);
    EXPECT_EQ(mSearches.size(), 1u);
    const std::vector<std::string> played = Played(*person);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), "standup3");
}

TEST_F(StandUpTest, WithoutAFreePlaceThePersonStaysAndTheConsoleSaysSo)
{
    auto* person = AddCivilian(kit::Vector(5.0f, 6.0f, 0.0f));
    person->SetName(BLWString(u"victim"));
    mFreePlace = [](EActor*, kit::Vector& position)
    {
        // Written although the search fails: the action must drop this position, and the person
        // stays at 5.
        position.x = 999.0f;
        return false;
    };
    EActionStandUp action;
    ASSERT_TRUE(action.Init(person, 1.0f));
    // Drops earlier console text, so the message found below comes from this Update.
    mConsole->Forget();
    // A failed search does not end the action.
    EXPECT_EQ(action.Update(), kActionRunning);
    EXPECT_EQ(person->GetPosition().x, 5.0f);
    EXPECT_TRUE(
        mConsole->Has("?Could not find free position in action 'StandUp' for person victim of prototype"));
}

TEST_F(StandUpTest, TheRagdollsEndPushesItPastThePhysicsThatTheUpdateSwitchesOff)
{
    auto* person = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f));
    // Set by hand to put the person in the state in which the push has to succeed all the same.
    person->mPhysicsDriven = true;
    EAction* pushed = person->PushStandUpAction(1, 0.25f);
    ASSERT_NE(pushed, nullptr);
    EXPECT_STREQ(pushed->GetClassName(), "EActionStandUp");
    // One tick of 0.25 s already fills the duration.
    EXPECT_EQ(person->GetActionList().Update(), kActionDone);
    const std::vector<std::string> played = Played(*person);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), "standup3");
}

TEST_F(StandUpTest, TheSavedStateRoundTripsAndRefusesDamage)
{
    auto* person = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f));
    EActionStandUp action;
    ASSERT_TRUE(action.Init(person, 2.0f));
    ASSERT_EQ(action.Update(), kActionRunning);
    const std::string saved = SaveRecordOf(action);
    auto loaded = Reload<EActionStandUp>(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetSeconds(), 2.0f);
    EXPECT_EQ(loaded->GetElapsed(), 0.25f);
    EXPECT_TRUE(loaded->IsRepeatPlacement());
    // Equal bytes also cover the fields that have no check of their own above.
    EXPECT_EQ(SaveRecordOf(*loaded), saved);
    ExpectCutRecordsRefused<EActionStandUp>(saved);
}

} // namespace
