// Taking the person off the technical rescue helicopter's stretcher: the
// refusals (another owner, an empty stretcher, hovering, a person gone) and
// the person set down beside the landed helicopter.

#include "PersonActionsFixture.h"
#include "game/actions/EActionUnfastenPerson.h"
#include "game/vehicles/EVFRescueHelicopter.h"

namespace
{

// Runs the action that takes a person off a helicopter's stretcher and checks what it leaves
// behind in both. Helicopter builds the scene and joins the two by writing the person's id into
// the vehicle's equipment, which Function reaches by a cast. A test then gives the action its
// owner, through PushAction or Init, runs one Update and compares the result with the person's
// state and mRopePersonId, where -1 stands for an empty stretcher.
class UnfastenPersonTest : public PersonActionsTest
{
protected:
    // The helicopter at the point, its box bottom the height above the
    // ground, a hidden person on its stretcher.
    EVehicle* Helicopter(float height, EPerson** fastened)
    {
        auto* helicopter = AddVehicle(102, kit::Vector(100.0f, 0.0f, 0.0f));
        helicopter->SetRotation(kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
        const float ground = mScene->GetGrid().GetGroundHeight(helicopter->GetPosition());
        // The box is emptied first, so that its bottom comes from the two corners below alone:
        // height 5 puts it at ground + 5, height 20 at ground + 20.
        helicopter->ResetBoundingBox();
        helicopter->ExtendBoundingBox(kit::Vector(50.0f, -50.0f, ground + height),
                                      kit::Vector(150.0f, 50.0f, ground + height + 100.0f));
        auto* person = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f));
        person->Hide();
        Function(*helicopter)->mRopePersonId = person->GetId();
        *fastened = person;
        return helicopter;
    }
    static EVFRescueHelicopter* Function(EVehicle& helicopter)
    {
        // The cast is unchecked, so the vehicle passed in must carry an EVFRescueHelicopter as its
        // equipment, as number 102 does here.
        return static_cast<EVFRescueHelicopter*>(helicopter.GetEquipment());
    }
};

TEST_F(UnfastenPersonTest, ALandedHelicopterSetsThePersonDownBesideIt)
{
    EPerson* person = nullptr;
    EVehicle* helicopter = Helicopter(5.0f, &person);
    ASSERT_NE(Function(*helicopter), nullptr);
    ASSERT_TRUE(Function(*helicopter)->IsLanded());
    // Helicopter fills in the equipment's side; the person's own link is set here, so that the -1
    // expected below shows that Update cleared it.
    person->SetLinkedVehicle(helicopter);
    EActionUnfastenPerson* unfasten = helicopter->PushAction<EActionUnfastenPerson>(0);
    ASSERT_NE(unfasten, nullptr);
    EXPECT_EQ(unfasten->Update(), kActionDone);
    EXPECT_EQ(person->mLinkedVehicleId, -1) << "no longer fastened";
    EXPECT_FALSE(person->IsHidden());
    EXPECT_EQ(person->GetPlacement(), 6);
    EXPECT_EQ(Function(*helicopter)->mRopePersonId, -1);
    // the stretcher point (33, -55) turned by 90 degrees from (100, 0)
    ASSERT_EQ(mSearches.size(), 1u);
    EXPECT_EQ(mSearches[0].radius, 100.0f);
    EXPECT_EQ(mSearches[0].margin, 0.5f);
    // A quarter turn takes (x, y) to (-y, x), so (33, -55) becomes (55, 33), and adding (100, 0)
    // gives (155, 33).
    EXPECT_NEAR(mSearches[0].position.x, 155.0f, 1e-3f);
    EXPECT_NEAR(mSearches[0].position.y, 33.0f, 1e-3f);
    EXPECT_NEAR(person->GetPosition().x, 155.0f, 1e-3f);
}

TEST_F(UnfastenPersonTest, EveryUnmetConditionFailsAndTheStretcherKeepsThePerson)
{
    {
        SCOPED_TRACE("hovering 20 above the ground");
        EPerson* person = nullptr;
        EVehicle* helicopter = Helicopter(20.0f, &person);
        EActionUnfastenPerson unfasten;
        ASSERT_TRUE(unfasten.Init(helicopter));
        EXPECT_EQ(unfasten.Update(), kActionFailed);
        EXPECT_TRUE(person->IsHidden());
        EXPECT_EQ(Function(*helicopter)->mRopePersonId, person->GetId());
    }
    {
        SCOPED_TRACE("the person is gone");
        EPerson* person = nullptr;
        EVehicle* helicopter = Helicopter(5.0f, &person);
        // The id is kept before the removal, because the last check needs it once the person has
        // left the scene.
        const int32_t id = person->GetId();
        mScene->RemoveActor(person);
        EActionUnfastenPerson unfasten;
        ASSERT_TRUE(unfasten.Init(helicopter));
        EXPECT_EQ(unfasten.Update(), kActionFailed);
        EXPECT_EQ(Function(*helicopter)->mRopePersonId, id);
    }
    {
        SCOPED_TRACE("an empty stretcher, another vehicle, a person as owner");
        EPerson* person = nullptr;
        EVehicle* helicopter = Helicopter(5.0f, &person);
        Function(*helicopter)->mRopePersonId = -1;
        EActionUnfastenPerson unfasten;
        // Init accepts the three owners tried in this block and the refusal comes from Update, so
        // a successful Init promises nothing about the outcome.
        ASSERT_TRUE(unfasten.Init(helicopter));
        EXPECT_EQ(unfasten.Update(), kActionFailed);
        EActionUnfastenPerson other;
        ASSERT_TRUE(other.Init(AddVehicle(22)));
        EXPECT_EQ(other.Update(), kActionFailed);
        EActionUnfastenPerson byPerson;
        ASSERT_TRUE(byPerson.Init(person));
        EXPECT_EQ(byPerson.Update(), kActionFailed);
    }
}

} // namespace
