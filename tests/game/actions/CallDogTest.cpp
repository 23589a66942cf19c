// Calling the rescue dog: the whistle once, the nearest free dog, the walk
// to the handler, the leash only for a handler who leads nobody, and the
// saved state.

#include "PersonActionsFixture.h"
#include "game/actions/EActionCallDog.h"

namespace
{

using CallDogTest = PersonActionsTest;

// Four dogs test the choice: the injured one 100 away and the led one 150 away are nearer but
// skipped, and of the two free ones 300 beats 500. Naming the handler as his own dog is what
// starts this search.
TEST_F(CallDogTest, TheHandlerHimselfAsDogCallsTheNearestFreeHealthyDog)
{
    auto* handler = AddPerson({"CallDog", "SendDog"});
    auto* injured = AddDog(kit::Vector(100.0f, 0.0f, 0.0f));
    injured->mLifeState = kPersonInjured;
    auto* led = AddDog(kit::Vector(0.0f, 150.0f, 0.0f));
    led->SetCarried(true, AddPerson({}, nullptr, kit::Vector(0.0f, 200.0f, 0.0f)));
    auto* far = AddDog(kit::Vector(500.0f, 0.0f, 0.0f));
    auto* near = AddDog(kit::Vector(0.0f, -300.0f, 0.0f));
    EActionCallDog* call = handler->PushAction<EActionCallDog>(0, static_cast<EGenericObject*>(handler));
    ASSERT_NE(call, nullptr);
    EXPECT_TRUE(call->IsWhistlePending());
    // The count is taken just before the update, so the difference of one is the whistle alone.
    const int32_t sounds = SoundCount();
    EXPECT_EQ(call->Update(), kActionDone);
    EXPECT_EQ(SoundCount(), sounds + 1);
    EXPECT_FALSE(call->IsWhistlePending());
    EXPECT_EQ(call->GetDogId(), near->GetId());
    // the walk to the handler, then the link; free search meanwhile
    const std::vector<std::string> actions = ActionNames(*near);
    ASSERT_GE(actions.size(), 2u);
    EXPECT_EQ(actions.back(), "EActionLinkPerson");
    EXPECT_EQ(Squad(*near)->mDogState, 3);
    EXPECT_FALSE(far->HasActions());
    EXPECT_FALSE(injured->HasActions());
}

// The dog is named directly, so no search runs. The action lives on the stack and is in no list;
// its orders still land in the dog's own list, which is what gets checked.
TEST_F(CallDogTest, AHandlerWhoAlreadyLeadsSomebodyGetsTheDogWithoutTheLeash)
{
    auto* handler = AddPerson({"CallDog", "SendDog"});
    auto* person = AddCivilian(kit::Vector(30.0f, 0.0f, 0.0f));
    handler->SetLinkedPerson(person->GetId());
    auto* dog = AddDog(kit::Vector(400.0f, 0.0f, 0.0f));
    EActionCallDog call;
    ASSERT_TRUE(call.Init(handler, dog));
    EXPECT_EQ(call.Update(), kActionDone);
    const std::vector<std::string> actions = ActionNames(*dog);
    // On an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(actions.empty());
    for (const std::string& name : actions)
        EXPECT_NE(name, "EActionLinkPerson");
}

TEST_F(CallDogTest, NoDogAnywhereEndsTheCallAfterTheWhistle)
{
    auto* handler = AddPerson({"CallDog"});
    // A null dog is refused at the push, unlike the handler himself, who stands for a search.
    EXPECT_EQ(handler->PushAction<EActionCallDog>(0, static_cast<EGenericObject*>(nullptr)), nullptr);
    EActionCallDog call;
    ASSERT_TRUE(call.Init(handler, handler));
    const int32_t sounds = SoundCount();
    EXPECT_EQ(call.Update(), kActionDone);
    // Id 0 means that no dog was found; the call still ends as done, not as failed.
    EXPECT_EQ(call.GetDogId(), 0);
    EXPECT_EQ(SoundCount(), sounds + 1);
}

TEST_F(CallDogTest, TheSavedStateKeepsTheWhistleFromSoundingTwice)
{
    auto* handler = AddPerson({"CallDog"});
    EActionCallDog call;
    ASSERT_TRUE(call.Init(handler, handler));
    // The update must come before the save, since it clears the pending whistle that the record
    // has to carry.
    ASSERT_EQ(call.Update(), kActionDone);
    const std::string saved = SaveRecordOf(call);
    auto loaded = Reload<EActionCallDog>(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->IsWhistlePending());
    EXPECT_EQ(loaded->GetDogId(), 0);
    // Saving the loaded action again compares the whole record, including values without a getter.
    EXPECT_EQ(SaveRecordOf(*loaded), saved);
    const int32_t sounds = SoundCount();
    EXPECT_EQ(loaded->Update(), kActionDone);
    EXPECT_EQ(SoundCount(), sounds);
    ExpectCutRecordsRefused<EActionCallDog>(saved);
}

} // namespace
