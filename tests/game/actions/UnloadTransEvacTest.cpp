// The transport helicopter setting down its cargo: a wrong owner fails, the
// bulk placed at once while more than three loads remain or a helicopter is
// aboard, the collection areas by name (any case, the last wins), the rest
// through the door one every 2 s, the door object taken away by Stop and
// also without it, and the saved record.

#include "DroneFlightFixture.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionUnloadTransEvac.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EObject.h"
#include "game/vehicles/EVFCannon.h"
#include "game/vehicles/EVFTransEvac.h"
#include "ge_baselib/EMemoryArchive.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using dronetest::AnimatedVehicle;
using kit::Vector;

// Runs the unloading action by hand, one Update at a time, on a vehicle of type 400 whose
// equipment is an EVFTransEvac. A test takes the helicopter from Helicopter, fills the cargo with
// Load and LoadPerson, may name places with Area, then pushes the action and reads the cargo
// counts and mState. The loads must be aboard before the first Update, because that one sets down
// the bulk. RunState carries the action from one state to the next.
class UnloadTransEvacTest : public dronetest::DroneFlightTest
{
protected:
    // prototypes of vehicle parts; they outlive the scene
    std::vector<std::unique_ptr<EPrototype>> mParts;
    // Hands the cargo function out through the reference. The cast gives null for any other
    // equipment, and since EXPECT does not stop the test, callers assert on it again before they
    // use it.
    AnimatedVehicle* Helicopter(EVFTransEvac*& cargo)
    {
        AnimatedVehicle* heli = AddVehicle(400, Vector(0, 0, 0));
        cargo = dynamic_cast<EVFTransEvac*>(heli->GetEquipment());
        EXPECT_NE(cargo, nullptr);
        // Emptied so that the unloading pushed later shares the list with nothing left from the
        // set-up.
        heli->GetActionList().Clear();
        return heli;
    }
    // The box is a flat square of 20 by 20 around the centre. The name is stored in the case
    // given, which the test of the names depends on.
    void Area(const char16_t* name, const Vector& centre)
    {
        EActor* area = mScene->CreateVirtualObject();
        area->SetName(BLWString(name));
        // The reset must come first, so that the box spans the two corners given and nothing the
        // new object had before.
        area->ResetBoundingBox();
        area->ExtendBoundingBox(centre - Vector(10, 10, 0), centre + Vector(10, 10, 0));
    }
    EVehicle* Load(EVFTransEvac& cargo, int32_t type)
    {
        AnimatedVehicle* vehicle = AddVehicle(type, Vector(0, 0, 0));
        EXPECT_TRUE(cargo.AddVehicle(vehicle));
        return vehicle;
    }
    EPerson* LoadPerson(EVFTransEvac& cargo)
    {
        EPerson* person = AddPerson(Vector(0, 0, 0));
        EXPECT_TRUE(cargo.AddPerson(person));
        return person;
    }
    // Updates until the state changes (at most 10 s of ticks); the result.
    static int32_t RunState(EActionUnloadTransEvac& action)
    {
        // A running result can mean a changed state or a reached tick limit, so callers compare
        // mState after the call.
        const int32_t state = action.mState;
        int32_t result = kActionRunning;
        for (int32_t tick = 0; tick < 1000 && result == kActionRunning && action.mState == state; ++tick)
            result = action.Update();
        return result;
    }
};

TEST_F(UnloadTransEvacTest, AnOwnerThatIsNotTheTransportHelicopterFails)
{
    EPerson* person = AddPerson(Vector(0, 0, 0));
    // A person is refused when the action is pushed, while a truck gets as far as Update and fails
    // there.
    EXPECT_EQ(person->PushAction<EActionUnloadTransEvac>(0), nullptr);
    AnimatedVehicle* truck = AddVehicle(8, Vector(0, 0, 0));
    EActionUnloadTransEvac* action = truck->PushAction<EActionUnloadTransEvac>(0);
    ASSERT_NE(action, nullptr);
    // The state is set directly, so the check of the owner has to hold wherever the action stands
    // and not just at its start.
    for (int32_t state = 0; state <= 5; ++state)
    {
        action->mState = state;
        EXPECT_EQ(action->Update(), kActionFailed) << state;
    }
}

TEST_F(UnloadTransEvacTest, TheBulkGoesAtOnceAndTheLastThreeLeaveThroughTheDoor)
{
    EVFTransEvac* cargo = nullptr;
    AnimatedVehicle* heli = Helicopter(cargo);
    ASSERT_NE(cargo, nullptr);
    EVehicle* first = Load(*cargo, 24);
    EVehicle* second = Load(*cargo, 8);
    LoadPerson(*cargo);
    LoadPerson(*cargo);
    // Hidden beforehand, so that being visible later proves the set-down showed it again.
    first->Hide();
    EActionUnloadTransEvac* action = heli->PushAction<EActionUnloadTransEvac>(0);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Update(), kActionRunning);
    // four loads: one vehicle at once, the other three stay
    EXPECT_EQ(cargo->GetNumVehicles(), 1);
    // Two vehicles and two persons make four loads. One vehicle goes, three loads are left, and
    // that is no longer more than three, so the second vehicle and both persons wait for the door.
    EXPECT_EQ(cargo->GetNumPersons(), 2);
    EXPECT_FALSE(first->IsHidden());
    EXPECT_EQ(action->mState, EActionUnloadTransEvac::kStateOpenDoor);

    EXPECT_EQ(RunState(*action), kActionRunning);
    EXPECT_EQ(action->mState, EActionUnloadTransEvac::kStateVehicles);
    // the first load leaves at once
    action->Update();
    EXPECT_EQ(cargo->GetNumVehicles(), 0);
    EXPECT_FALSE(second->IsHidden());
    EXPECT_EQ(RunState(*action), kActionRunning);
    EXPECT_EQ(action->mState, EActionUnloadTransEvac::kStatePersons);
    action->Update();
    EXPECT_EQ(cargo->GetNumPersons(), 1);
    // the next one 2 s later
    int32_t ticks = 0;
    // Counts the updates between the two persons. The limit keeps a person who stays aboard from
    // hanging the test.
    while (cargo->GetNumPersons() == 1 && ticks < 1000)
    {
        action->Update();
        ++ticks;
    }
    // The count is turned into seconds. A margin of two and a half ticks allows for the wait being
    // cut into whole updates.
    EXPECT_NEAR(static_cast<float>(ticks) * TickSeconds(), 2.0f, 2.5f * TickSeconds());
    // Two calls lead from the persons' state to the one after kStateClose, and that last state
    // ends the action with kActionDone.
    EXPECT_EQ(RunState(*action), kActionRunning);
    EXPECT_EQ(RunState(*action), kActionRunning);
    EXPECT_EQ(action->mState, EActionUnloadTransEvac::kStateClose + 1);
    EXPECT_EQ(RunState(*action), kActionDone);
}

TEST_F(UnloadTransEvacTest, EveryHelicopterAboardIsPlacedAtOnce)
{
    EVFTransEvac* cargo = nullptr;
    AnimatedVehicle* heli = Helicopter(cargo);
    ASSERT_NE(cargo, nullptr);
    // Two vehicles and a person are three loads, too few for the rule of more than three. The
    // vehicles go in the first Update because of the helicopter rule, and the person still waits
    // for the door.
    Load(*cargo, 16);
    Load(*cargo, 22);
    LoadPerson(*cargo);
    EActionUnloadTransEvac* action = heli->PushAction<EActionUnloadTransEvac>(0);
    ASSERT_NE(action, nullptr);
    action->Update();
    EXPECT_EQ(cargo->GetNumVehicles(), 0);
    EXPECT_EQ(cargo->GetNumPersons(), 1);
}

TEST_F(UnloadTransEvacTest, ACannonSetDownAtOnceFacesTheWayItsVehicleWasTurned)
{
    for (const int32_t type : {8, 10, 11})
    {
        SCOPED_TRACE(type);
        EVFTransEvac* cargo = nullptr;
        AnimatedVehicle* heli = Helicopter(cargo);
        ASSERT_NE(cargo, nullptr);
        // The prototype gets a child named "cannon", from which the truck's EVFCannon has a part
        // to turn. The child must be added before the truck is made from the prototype.
        EVehiclePrototype* prototype = HeliPrototype(type);
        auto part = std::make_unique<EPrototype>(0, BLWString(u""), BLWString(u"Cannon"),
                                                 BLWString(u"mod:Prototypes/Vehicles/Parts/cannon.k7p"));
        part->mModelName = prototype->mModelName;
        EPrototypeChild* child = prototype->AddChild(part.get());
        child->mName = BLWString(u"cannon");
        child->SetPosition(Vector(50, 0, 120));
        // Moving the pointer leaves the part at its address, so the child made from part.get()
        // above still refers to it.
        mParts.push_back(std::move(part));
        AnimatedVehicle* truck = AddVehicle(type, Vector(0, 0, 0), prototype);
        auto* function = dynamic_cast<EVFCannon*>(truck->GetEquipment());
        ASSERT_NE(function, nullptr);
        EObject* cannon = function->GetCannonPart();
        ASSERT_NE(cannon, nullptr);
        // turned away from the truck's way, as a cannon left aimed at a fire
        kit::Matrix3 aside;
        // A quarter of pi is 45 degrees, far outside the tolerance of the comparison below.
        MakeRotationZ(0.25f * kit::kPi, aside);
        cannon->SetRotation(aside);
        ASSERT_TRUE(cargo->AddVehicle(truck));
        // Three persons and the truck are four loads, so the truck belongs to the bulk and is set
        // down in the first Update.
        for (int32_t i = 0; i < 3; ++i)
            LoadPerson(*cargo);
        EActionUnloadTransEvac* action = heli->PushAction<EActionUnloadTransEvac>(0);
        ASSERT_NE(action, nullptr);
        action->Update();
        ASSERT_EQ(cargo->GetNumVehicles(), 0) << "the truck was not set down at once";
        // The whole matrix is compared entry by entry, so a cannon turned about another axis would
        // show up too.
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < 3; ++c)
                EXPECT_NEAR(cannon->GetRotation()(r, c), truck->GetRotation()(r, c), 1e-5f) << r << c;
        heli->GetActionList().Clear();
    }
}

TEST_F(UnloadTransEvacTest, LoadsGoToTheirAreasByNameInAnyCaseTheLastOfANameWinning)
{
    Area(u"AREA_VEHICLE_AMB", Vector(1000, 0, 0));
    // The same name as above in lower case, but at another place. The ambulance must land here, at
    // x = 2000, and not at x = 1000.
    Area(u"area_vehicle_amb", Vector(2000, 300, 0));
    Area(u"area_vehicle_fir", Vector(-1500, 0, 0));
    EVFTransEvac* cargo = nullptr;
    AnimatedVehicle* heli = Helicopter(cargo);
    ASSERT_NE(cargo, nullptr);
    EVehicle* ambulance = Load(*cargo, 24);
    EVehicle* engine = Load(*cargo, 8);
    EVehicle* civil = Load(*cargo, 0);
    EVehicle* police = Load(*cargo, 14);
    EActionUnloadTransEvac* action = heli->PushAction<EActionUnloadTransEvac>(0);
    ASSERT_NE(action, nullptr);
    action->Update();
    // four loads: the first one at once, at its area
    EXPECT_NEAR(ambulance->GetPosition().x, 2000.0f, 0.5f);
    EXPECT_NEAR(ambulance->GetPosition().y, 300.0f, 0.5f);
    // turned away from the helicopter's nose
    EXPECT_NEAR(std::fabs(HeadingFromMatrix(ambulance->GetRotation())), kit::kPi, 1e-3f);
    (void)engine;
    (void)civil;
    (void)police;
    // The lookup is asked directly, because only the ambulance has left the cargo by now. It gives
    // an index from 0 to 3, or -1 for a type without an area, such as 0 and 19.
    EXPECT_EQ(EActionUnloadTransEvac::VehicleArea(24), 0);
    EXPECT_EQ(EActionUnloadTransEvac::VehicleArea(300), 1);
    EXPECT_EQ(EActionUnloadTransEvac::VehicleArea(101), 2);
    EXPECT_EQ(EActionUnloadTransEvac::VehicleArea(201), 3);
    EXPECT_EQ(EActionUnloadTransEvac::VehicleArea(0), -1);
    EXPECT_EQ(EActionUnloadTransEvac::VehicleArea(19), -1);
}

TEST_F(UnloadTransEvacTest, TheDoorObjectLeavesTheSceneWithStopAndWithoutIt)
{
    EVFTransEvac* cargo = nullptr;
    AnimatedVehicle* heli = Helicopter(cargo);
    ASSERT_NE(cargo, nullptr);
    for (bool stop : {true, false})
    {
        SCOPED_TRACE(stop);
        auto* door = new EObject();
        ASSERT_EQ(mScene->AddActor(door, false), door);
        const int32_t id = door->GetId();
        EActionUnloadTransEvac* action = heli->PushAction<EActionUnloadTransEvac>(0);
        ASSERT_NE(action, nullptr);
        // A plain object plays the door. The action knows it by identifier alone, so the test can
        // hand it over without opening anything.
        action->mDoorObject = id;
        if (stop)
            action->Stop(false);
        heli->GetActionList().Clear();
        // Looked up by identifier, since the pointer may no longer be used once the object is
        // deleted. Clearing the list has to take the door away even when Stop was not called.
        EXPECT_EQ(mScene->GetGenericObject(id), nullptr);
    }
}

TEST_F(UnloadTransEvacTest, TheRecordKeepsTheDoorObjectByIdentifier)
{
    EVFTransEvac* cargo = nullptr;
    AnimatedVehicle* heli = Helicopter(cargo);
    auto* door = new EObject();
    ASSERT_EQ(mScene->AddActor(door, false), door);
    EActionUnloadTransEvac* action = heli->PushAction<EActionUnloadTransEvac>(0);
    ASSERT_NE(action, nullptr);
    // The values differ from those of a new action, whose state is 0 and whose door is -1, so a
    // field the reading skipped would be noticed.
    action->mState = 3;
    action->mTimer = 0.75f;
    action->mDoorObject = door->GetId();
    EMemoryArchive written;
    ASSERT_TRUE(action->SerializeTo(&written));
    {
        EActionUnloadTransEvac loaded;
        ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
        EXPECT_EQ(loaded.mState, 3);
        EXPECT_FLOAT_EQ(loaded.mTimer, 0.75f);
        EXPECT_EQ(loaded.mDoorObject, door->GetId());
        // the copy does not own the door
        loaded.mDoorObject = -1;
    }
    EActionUnloadTransEvac cut;
    // Eight bytes are missing at the end. The reading must fail and leave the action as it was
    // made, with no half-read state or door.
    EXPECT_FALSE(cut.SerializeFrom(Cut(written, static_cast<int32_t>(written.GetSize()) - 8).get()));
    EXPECT_EQ(cut.mState, 0);
    EXPECT_EQ(cut.mDoorObject, -1);
    // a door the scene no longer holds is none
    action->mDoorObject = -1;
    // The action above has given up the door first, so the removal here is the only one. The
    // record still holds the old identifier, which no longer finds an object.
    mScene->RemoveActor(door);
    EActionUnloadTransEvac gone;
    ASSERT_TRUE(gone.SerializeFrom(Readable(written).get()));
    EXPECT_EQ(gone.mDoorObject, -1);
}

} // namespace
