// Walking with the leashed dog: no dog fails, a target at hand is done at
// once, the dog first steps to the handler's side, the handler walks only
// once the dog stands there, and the saved state.

#include "PersonActionsFixture.h"
#include "game/actions/EActionMove.h"
#include "game/actions/EActionMoveWithDog.h"

namespace
{

class MoveWithDogTest : public PersonActionsTest
{
protected:
    // A handler at the origin leading a dog beside him.
    void Leash(boarding::BoardingPerson** handler, boarding::BoardingPerson** dog)
    {
        *handler = AddPerson({"CallDog", "SendDog"});
        *dog = AddDog(kit::Vector(0.0f, -35.0f, 0.0f));
        (*handler)->SetLinkedPerson((*dog)->GetId());
        (*dog)->SetCarried(true, *handler);
    }
};

TEST_F(MoveWithDogTest, AHandlerWithoutADogFails)
{
    auto* handler = AddPerson({"CallDog"});
    auto* person = AddCivilian(kit::Vector(30.0f, 0.0f, 0.0f));
    EActionMoveWithDog move;
    ASSERT_TRUE(move.Init(handler, 500.0f, 0.0f, 0.0f));
    EXPECT_EQ(move.Update(), kActionFailed);
    handler->SetLinkedPerson(person->GetId());
    EXPECT_EQ(move.Update(), kActionFailed);
}

TEST_F(MoveWithDogTest, ATargetAtHandIsDoneAtOnce)
{
    boarding::BoardingPerson* handler = nullptr;
    boarding::BoardingPerson* dog = nullptr;
    Leash(&handler, &dog);
    EActionMoveWithDog move;
    ASSERT_TRUE(move.Init(handler, 0.005f, 0.0f, 0.0f));
    EXPECT_EQ(move.Update(), kActionDone);
    EXPECT_FALSE(dog->HasActions());
}

TEST_F(MoveWithDogTest, TheDogStepsToTheHandlersSideThenTheHandlerWalks)
{
    boarding::BoardingPerson* handler = nullptr;
    boarding::BoardingPerson* dog = nullptr;
    Leash(&handler, &dog);
    EActionMoveWithDog* move = handler->PushAction<EActionMoveWithDog>(0, 0.0f, 500.0f, 0.0f);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->Update(), kActionRunning);
    EXPECT_EQ(move->GetStage(), 1);
    // facing +y, the side point lies 35 to the handler's right: (35, 0)
    EXPECT_NEAR(move->GetDogPoint().x, 35.0f, 1e-3f);
    EXPECT_NEAR(move->GetDogPoint().y, 0.0f, 1e-3f);
    ASSERT_EQ(ActionNames(*dog), (std::vector<std::string>{"EActionMove"}));
    kit::Vector target;
    ASSERT_TRUE(dog->GetCurrentAction()->GetOrderTarget(target));
    EXPECT_NEAR(target.x, 35.0f, 1e-3f);

    // a dog still held by physics is waited for
    dog->mKinematic = true;
    EXPECT_EQ(move->Update(), kActionRunning);
    dog->mKinematic = false;

    // the dog did not get there: the handler stays
    EXPECT_EQ(move->Update(), kActionDone);
    EXPECT_EQ(ActionNames(*handler), (std::vector<std::string>{"EActionMoveWithDog"}));

    // once it stands within 10, the handler's walk follows
    EActionMoveWithDog second;
    ASSERT_TRUE(second.Init(handler, 0.0f, 500.0f, 0.0f));
    ASSERT_EQ(second.Update(), kActionRunning);
    dog->SetPosition(kit::Vector(33.0f, 5.0f, 0.0f));
    EXPECT_EQ(second.Update(), kActionDone);
    const std::vector<std::string> names = ActionNames(*handler);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names.back(), "EActionMove");
}

TEST_F(MoveWithDogTest, TheSavedStateRoundTripsAndRefusesDamage)
{
    boarding::BoardingPerson* handler = nullptr;
    boarding::BoardingPerson* dog = nullptr;
    Leash(&handler, &dog);
    EActionMoveWithDog move;
    ASSERT_TRUE(move.Init(handler, 100.0f, 200.0f, 3.0f));
    ASSERT_EQ(move.Update(), kActionRunning);
    const std::string saved = SaveRecordOf(move);
    auto loaded = Reload<EActionMoveWithDog>(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetTarget().y, 200.0f);
    EXPECT_EQ(loaded->GetStage(), 1);
    EXPECT_EQ(loaded->GetDogPoint().x, move.GetDogPoint().x);
    EXPECT_EQ(SaveRecordOf(*loaded), saved);
    ExpectCutRecordsRefused<EActionMoveWithDog>(saved);
}

} // namespace
