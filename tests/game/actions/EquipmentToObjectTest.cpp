// Carrying a scene object in the hands: the set-up's refusals, the object
// following the hand every update with its debug cross, a vanished object,
// and the record.

#include "CarryingFixture.h"
#include "game/actions/EActionEquipmentToObject.h"

#include <cmath>

namespace
{

using kit::Vector;

// Keeps a scene object in a person's right hand and checks what the action changes on that object.
// Init binds owner and object and resets the object's placement; Update then moves it to the hand
// and draws the marker lines, which collect in mLines. That list grows until a test clears it, so
// a test clears it just before the update it measures. The action is mostly driven directly on a
// local instance, and through the person's own list where the object vanishes.
class EquipmentToObjectTest : public CarryingTest
{
};

TEST_F(EquipmentToObjectTest, OnlyAPersonCarriesAndOnlyAnObject)
{
    techwork::WorkPerson* person = Worker(Vector(0.0f, 0.0f, 0.0f));
    carrying::Thing* box = AddThing(Vector(300.0f, 0.0f, 0.0f));
    boarding::BoardingVehicle* car = AddVehicle(0, Vector(600.0f, 0.0f, 0.0f));
    const struct
    {
        const char* what;
        EGenericObject* owner;
        EGenericObject* object;
        bool accepted;
    } cases[] = {
        {"person and object", person, box, true}, {"no object", person, nullptr, false},
        {"a vehicle", car, box, false},           {"an object", box, person, false},
        {"no owner", nullptr, box, false},
    };
    for (const auto& c : cases)
    {
        // An accepted Init changes both values, so they are set again for each case. Starting from
        // another placement and a height of 40 shows that the free placement and the zero come
        // from Init.
        box->SetPlacement(EGenericObject::kPlacementLowestCorner);
        box->SetHeightOffset(40.0f);
        EActionEquipmentToObject action;
        EXPECT_EQ(action.Init(c.owner, c.object), c.accepted) << c.what;
        if (c.accepted)
        {
            EXPECT_EQ(action.GetObjectId(), box->GetId());
            EXPECT_EQ(box->GetPlacement(), EGenericObject::kPlacementFree);
            EXPECT_FLOAT_EQ(box->GetHeightOffset(), 0.0f);
        }
    }
    // the push refuses a missing object before anything is made
    EXPECT_EQ(person->PushAction<EActionEquipmentToObject>(0, static_cast<EGenericObject*>(nullptr)),
              nullptr);
    EXPECT_FALSE(person->HasActions());
}

TEST_F(EquipmentToObjectTest, TheObjectFollowsTheHandEveryUpdateUnderACross)
{
    techwork::WorkPerson* person = Worker(Vector(0.0f, 0.0f, 20.0f));
    carrying::Thing* box = AddThing(Vector(300.0f, 0.0f, 0.0f));
    EActionEquipmentToObject action;
    ASSERT_TRUE(action.Init(person, box));
    const Vector places[] = {Vector(0.0f, 0.0f, 20.0f), Vector(120.0f, -40.0f, 35.0f),
                             Vector(-300.0f, 800.0f, 0.0f)};
    float yaw = 0.0f;
    for (const Vector& at : places)
    {
        person->SetPosition(at);
        person->SetRotation(kit::EulerToMatrix(yaw, 0.0f, 0.0f));
        // The yaw grows after its use, so the three places are visited with 0, 60 and 120. An
        // object placed only on the first update would fail on the second pass.
        yaw += 60.0f;
        mLines.clear();
        EXPECT_EQ(action.Update(), kActionRunning);
        kit::Vector hand;
        kit::Matrix3 turn;
        person->GetRightHandTransform(&hand, &turn);
        EXPECT_TRUE(Near(box->GetPosition(), hand));
        EXPECT_FLOAT_EQ(box->GetHeightOffset(), hand.z);
        EXPECT_TRUE(Near(box->GetRotation().Column(0), turn.Column(0)));
        EXPECT_EQ(action.GetStep(), 1);
        // three axis lines of 500 through the hand, in the marker's colour
        ASSERT_EQ(mLines.size(), 3u);
        for (int32_t axis = 0; axis < 3; ++axis)
        {
            const carrying::Line& line = mLines[static_cast<size_t>(axis)];
            const Vector d = line.to - line.from;
            EXPECT_NEAR(d.Length(), 500.0f, 1e-3f);
            // The line is 500 long in total, so a component of 500 along one axis leaves nothing
            // for the other two: the line is parallel to that axis. Its direction does not matter.
            EXPECT_NEAR(std::fabs(axis == 0 ? d.x : axis == 1 ? d.y : d.z), 500.0f, 1e-3f);
            // With the middle in the hand, each line reaches 250 to either side of it.
            const Vector middle = (line.from + line.to) * 0.5f;
            EXPECT_TRUE(Near(middle, hand));
            EXPECT_EQ(line.r, 255);
            EXPECT_EQ(line.g, 100);
            EXPECT_EQ(line.b, 100);
            EXPECT_EQ(line.a, 255);
        }
    }
}

TEST_F(EquipmentToObjectTest, AVanishedObjectLeavesTheActionRunningWithoutEffect)
{
    techwork::WorkPerson* person = Worker(Vector(0.0f, 0.0f, 0.0f));
    carrying::Thing* box = AddThing(Vector(300.0f, 0.0f, 0.0f));
    auto* action = person->PushAction<EActionEquipmentToObject>(0, static_cast<EGenericObject*>(box));
    ASSERT_NE(action, nullptr);
    // One update with the object still present makes the removal happen while it is being carried.
    EXPECT_EQ(person->GetActionList().Update(), kActionRunning);
    mScene->RemoveActor(box);
    mLines.clear();
    for (int32_t n = 0; n < 50; ++n)
        ASSERT_EQ(person->GetActionList().Update(), kActionRunning);
    // The action does not end by itself when its object is gone; it stays the person's current
    // action.
    EXPECT_EQ(person->GetCurrentAction(), action);
    EXPECT_TRUE(mLines.empty());
}

TEST_F(EquipmentToObjectTest, TheRecordKeepsStepAndObject)
{
    techwork::WorkPerson* person = Worker(Vector(0.0f, 0.0f, 0.0f));
    carrying::Thing* box = AddThing(Vector(300.0f, 0.0f, 0.0f));
    EActionEquipmentToObject action;
    ASSERT_TRUE(action.Init(person, box));
    action.Update();
    auto read = RoundTrip(action);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetStep(), 1);
    EXPECT_EQ(read->GetObjectId(), box->GetId());
    ExpectCutsRefused(action);
    // the loaded action carries on with the object
    person->SetPosition(Vector(50.0f, 60.0f, 0.0f));
    // The person moved after the record was written, so only the loaded action's own update can
    // bring the box to x 50.
    EXPECT_EQ(read->Update(), kActionRunning);
    EXPECT_NEAR(box->GetPosition().x, 50.0f, 1e-3f);
}

} // namespace
