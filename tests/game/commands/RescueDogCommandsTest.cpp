// The rescue dog commands issued as a player would: calling a dog while the
// mission counts free ones, sending the dog on the lead off with the
// gesture, and sending it to a picked point once "SendDog" is disabled.

#include "MedicalCommandsTestFixture.h"

#include "game/actions/EScriptActions.h"

namespace
{

using persontest::PersonCommandTest;

class RescueDogCommandsTest : public PersonCommandTest
{
protected:
    EPerson* Dog(const kit::Vector& at)
    {
        EPerson* dog = Person(kPersonRoleSquad, at);
        dog->GetRole()->mIsRescueDog = 1;
        return dog;
    }
    // The handler leads the person on the lead.
    static void Lead(EPerson& handler, EPerson& led)
    {
        handler.mLinkedPersonId = led.GetId();
        led.mCarried = 1;
    }
    static constexpr const char* kGesture = "EActionSwitchAnim EActionWait EActionSwitchAnim";
};

TEST_F(RescueDogCommandsTest, CallDogWhileTheMissionCountsFreeDogs)
{
    EPerson* handler = Unit({"CallDog"});
    ECommand* call = Command("CallDog");
    EXPECT_FALSE(call->CheckActor(handler));
    mMission->SetCounter("Free rescue dogs", 1);
    EXPECT_TRUE(call->CheckActor(handler));
    EXPECT_TRUE(call->CheckGroupVisibility(handler));

    ASSERT_TRUE(Issue("CallDog", handler));
    EXPECT_EQ(Classes(*handler), "EActionCallDog");
    // only on himself, only while the command is enabled, with free hands
    handler->ClearActions();
    EXPECT_FALSE(Issue("CallDog", Person(kPersonRoleCivilian, kit::Vector(300.0f, 0.0f, 0.0f))));
    handler->SetCommandEnabled(BLString("CallDog"), 0);
    EXPECT_FALSE(Issue("CallDog", handler));
    handler->SetCommandEnabled(BLString("CallDog"), 1);
    handler->mEquipment = 64;
    EXPECT_FALSE(Issue("CallDog", handler));
    handler->mEquipment = 4096;
    EXPECT_TRUE(Issue("CallDog", handler));
    // a handler with his dog on the lead has nobody to call
    handler->ClearActions();
    Lead(*handler, *Dog(kit::Vector(0.0f, 40.0f, 0.0f)));
    EXPECT_FALSE(call->CheckActor(handler));
    EXPECT_FALSE(call->CheckGroupVisibility(handler));
    EXPECT_FALSE(Issue("CallDog", handler));
    mMission->SetCounter("Free rescue dogs", 0);
    handler->mLinkedPersonId = -1;
    EXPECT_FALSE(call->CheckActor(handler));
}

TEST_F(RescueDogCommandsTest, SendDogOnlyForADogOnTheLead)
{
    EPerson* handler = Unit({"SendDog"});
    EPerson* dog = Dog(kit::Vector(0.0f, 40.0f, 0.0f));
    ECommand* send = Command("SendDog");
    EXPECT_FALSE(send->CheckGroupVisibility(handler));
    EXPECT_FALSE(Issue("SendDog", handler));

    Lead(*handler, *dog);
    EXPECT_TRUE(send->CheckGroupVisibility(handler));
    ASSERT_TRUE(Issue("SendDog", handler));
    EXPECT_EQ(Classes(*handler), std::string("EActionUnlinkPerson ") + kGesture);
    EXPECT_EQ(dog->mCarried, 0);

    // an arrested person on the lead is no dog to send
    handler->ClearActions();
    EPerson* arrested = Person(kPersonRoleGangster, kit::Vector(0.0f, -40.0f, 0.0f));
    Lead(*handler, *arrested);
    EXPECT_FALSE(Issue("SendDog", handler));
    EXPECT_EQ(Classes(*handler), "");
    EXPECT_EQ(arrested->mCarried, 1);
}

TEST_F(RescueDogCommandsTest, PickSendDogPositionRunsOnlyWhileSendDogIsDisabled)
{
    EPerson* handler = Unit({"SendDog", "PickSendDogPosition", "MoveTo"});
    EPerson* dog = Dog(kit::Vector(0.0f, 40.0f, 0.0f));
    Lead(*handler, *dog);
    ECommand* pick = Command("PickSendDogPosition");
    EXPECT_FALSE(pick->CheckGroupVisibility(handler));
    EXPECT_FALSE(pick->CheckActor(handler));
    EXPECT_FALSE(Issue("PickSendDogPosition", nullptr));

    // armed: every command locked but the pick itself
    handler->DisableCommandsExcept(BLString("PickSendDogPosition"));
    EXPECT_TRUE(pick->CheckActor(handler));
    EXPECT_FALSE(pick->CheckGroupVisibility(handler));

    // a click on the handler or on his dog only unlocks the commands
    for (EPerson* clicked : {handler, dog})
    {
        SCOPED_TRACE(clicked == handler ? "handler" : "dog");
        ASSERT_TRUE(Issue("PickSendDogPosition", clicked));
        EXPECT_NE(handler->IsCommandEnabled(BLString("SendDog")), 0);
        EXPECT_EQ(Classes(*handler), "");
        EXPECT_EQ(Classes(*dog), "");
        EXPECT_EQ(handler->mLinkedPersonId, dog->GetId());
        handler->DisableCommandsExcept(BLString("PickSendDogPosition"));
    }

    // a ground click: the handler lets go and gestures; the dog runs to the
    // point before what it was doing, which it takes up afterwards
    GameObject(dog).PushWait(0, 30.0f);
    mClicked = kit::Vector(900.0f, 300.0f, 0.0f);
    ASSERT_TRUE(Issue("PickSendDogPosition", nullptr));
    EXPECT_EQ(Classes(*handler), std::string("EActionUnlinkPerson ") + kGesture);
    EXPECT_EQ(dog->mCarried, 0);
    const std::string dogList = Classes(*dog);
    ASSERT_GT(dogList.size(), std::string(" EActionWait").size());
    EXPECT_EQ(dogList.substr(dogList.size() - std::string(" EActionWait").size()), " EActionWait");
    EXPECT_NE(handler->IsCommandEnabled(BLString("SendDog")), 0);
}

TEST_F(RescueDogCommandsTest, PickSendDogPositionWithoutADogOnlyGestures)
{
    EPerson* handler = Unit({"SendDog", "PickSendDogPosition"});
    handler->DisableCommandsExcept(BLString("PickSendDogPosition"));
    // the target check does not ask for a dog; the actor check does
    EXPECT_FALSE(Command("PickSendDogPosition")->CheckActor(handler));
    ASSERT_TRUE(Issue("PickSendDogPosition", nullptr));
    EXPECT_EQ(Classes(*handler), kGesture);
}

// Identifiers that name nobody any more (the led person or the dog removed
// from the scene) are refused or skipped, never followed.
TEST_F(RescueDogCommandsTest, ALeadToAPersonTheSceneNoLongerHoldsIsNoLead)
{
    EPerson* handler = Unit({"SendDog", "ReleaseArrested", "PickSendDogPosition", "CallDog"});
    EPerson* dog = Dog(kit::Vector(0.0f, 40.0f, 0.0f));
    Lead(*handler, *dog);
    mScene->RemoveActor(dog);
    EXPECT_FALSE(Issue("SendDog", handler));
    EXPECT_FALSE(Issue("ReleaseArrested", handler));
    EXPECT_EQ(Classes(*handler), "");

    // sent to a point with the dog gone: the gesture alone
    handler->DisableCommandsExcept(BLString("PickSendDogPosition"));
    ASSERT_TRUE(Issue("PickSendDogPosition", nullptr));
    const std::string list = Classes(*handler);
    EXPECT_EQ(list.substr(list.size() - std::string(kGesture).size()), kGesture);
}

} // namespace
