// A getaway car set off by its driver (not by a passenger; the mission
// told, the freeplay incident started at the car, type 28 armed, the path
// followed; the incident saved by running number from version 279 on) and
// the fire-drone launch (start and idle animations, the drone released at
// the launcher's drone model, flying up and selected alone; an empty
// launcher only plays its idle animation).

#include "DroneFlightFixture.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionStartFWDrone.h"
#include "game/actions/EActionStartFlightWithCar.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EPath.h"
#include "game/vehicles/EVFFireDrone.h"
#include "game/vehicles/EVFGetawayCar.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using dronetest::AnimatedVehicle;
using kit::Vector;

// Mission double that keeps the id of each vehicle reported as starting its flight, in call order.
// A test can therefore check whether the hook ran, how many times it ran and for which car.
class GetawayMission final : public EMission
{
public:
    void OnFlightStarted(EVehicle* vehicle) override { started.push_back(vehicle->GetId()); }
    std::vector<int32_t> started;
};

class StartActionsTest : public dronetest::DroneFlightTest
{
protected:
    // Two straight lanes along x: the main one runs from (0, 0) to (500, 0), and the opposite one
    // runs back from 500 to 0, set off by 10 in y. AddActor answers with the actor it was given
    // when the scene accepts it, so the comparison checks that the path is really in the scene.
    EPath* AddPath()
    {
        auto* path = new EPath();
        EXPECT_EQ(mScene->AddActor(path, false), path);
        path->GetLane().AddPoint(Vector(0, 0, 0), false);
        path->GetLane().AddPoint(Vector(500, 0, 0), false);
        path->GetOppositeLane().AddPoint(Vector(500, 10, 0), false);
        path->GetOppositeLane().AddPoint(Vector(0, 10, 0), false);
        return path;
    }
    // A civil car with two seats, the driver in the first.
    AnimatedVehicle* Car(EPerson*& driver, EPerson*& passenger)
    {
        // Car and both persons stand on the same point. The freeplay test reads 100 and 50 back as
        // the start of the incident, so moving the car here changes its expected values.
        AnimatedVehicle* car = AddVehicle(0, Vector(100, 50, 0));
        car->SetNumSeats(2, true);
        driver = AddPerson(Vector(100, 50, 0));
        passenger = AddPerson(Vector(100, 50, 0));
        // The order of these two calls decides who drives: the first person added takes the
        // driver's seat. The container is then set on each person as well, so that car and
        // occupant refer to each other.
        EXPECT_TRUE(car->AddPassenger(driver));
        EXPECT_TRUE(car->AddPassenger(passenger));
        driver->SetContainer(car);
        passenger->SetContainer(car);
        return car;
    }
};

TEST_F(StartActionsTest, TheSetUpNeedsTheCarAndThePath)
{
    EPerson* driver = nullptr;
    EPerson* passenger = nullptr;
    AnimatedVehicle* car = Car(driver, passenger);
    EPath* path = AddPath();
    // The first push lacks the vehicle and the second lacks the path. Each is answered with null
    // instead of an action.
    EXPECT_EQ(driver->PushAction<EActionStartFlightWithCar>(0, static_cast<EVehicle*>(nullptr),
                                                            static_cast<EActor*>(path),
                                                            static_cast<EFreeplayEvent*>(nullptr)),
              nullptr);
    EXPECT_EQ(driver->PushAction<EActionStartFlightWithCar>(0, static_cast<EVehicle*>(car),
                                                            static_cast<EActor*>(nullptr),
                                                            static_cast<EFreeplayEvent*>(nullptr)),
              nullptr);
    // The same refusal seen on Init itself, without PushAction around it. The car is valid here,
    // so the missing path is what makes it fail.
    EActionStartFlightWithCar direct;
    EXPECT_FALSE(direct.Init(driver, car, nullptr, nullptr));
    // A refused set-up leaves nothing behind in the driver's list, neither from the two pushes nor
    // from the direct Init.
    EXPECT_EQ(driver->GetActionCount(), 0);
}

TEST_F(StartActionsTest, OnlyTheDriverStartsTheGetawayAndTheMissionHearsOfIt)
{
    // The pointer is kept after the game has been given the mission, because the recorded ids are
    // read from it further down.
    auto* mission = new GetawayMission();
    mGame->SetMission(mission);
    // This incident is a local that is handed straight to the actions and is not added to a
    // freeplay controller. It serves to show that a valid incident stays inactive while the game
    // is not in freeplay.
    EFreeplayEvent incident;
    incident.SetRunningNumber(7);
    EPerson* driver = nullptr;
    EPerson* passenger = nullptr;
    AnimatedVehicle* car = Car(driver, passenger);
    EPath* path = AddPath();

    // Init accepts the passenger, since it does not check the seat. The seat matters in Update,
    // which ends at once and leaves the car as it was. This attempt has to come before the
    // driver's, while the function type is still 0 and the mission's list is empty.
    EActionStartFlightWithCar byPassenger;
    ASSERT_TRUE(byPassenger.Init(passenger, car, path, &incident));
    EXPECT_EQ(byPassenger.Update(), kActionDone);
    EXPECT_EQ(car->GetFunctionType(), 0);
    EXPECT_TRUE(mission->started.empty());

    EActionStartFlightWithCar byDriver;
    ASSERT_TRUE(byDriver.Init(driver, car, path, &incident));
    EXPECT_EQ(byDriver.Update(), kActionDone);
    EXPECT_EQ(car->GetFunctionType(), 28);
    // Changing the function type to 28 also gives the car its matching equipment object, which the
    // cast checks before its armed flag is read.
    auto* getaway = dynamic_cast<EVFGetawayCar*>(car->GetEquipment());
    ASSERT_NE(getaway, nullptr);
    EXPECT_EQ(getaway->mArmed, 1);
    EXPECT_EQ(car->mCurrentPath, path);
    // Exactly one entry: the driver's start is reported once, and the passenger's attempt before
    // it added nothing.
    EXPECT_EQ(mission->started, std::vector<int32_t>{car->GetId()});
    // outside freeplay the incident is ignored
    EXPECT_FALSE(incident.IsActive());
}

TEST_F(StartActionsTest, InFreeplayTheIncidentStartsAtTheCar)
{
    // the controller becomes the game's mission
    auto* controller = new EFreeplay();
    // The incident is started only with this flag set; the test before this one runs the same
    // action without it and finds its incident inactive.
    mGame->SetFreeplay(true);
    auto event = std::make_unique<EFreeplayEvent>();
    event->SetRunningNumber(7);
    // The plain pointer has to be taken before the move, because the unique_ptr is empty once the
    // controller owns the event.
    EFreeplayEvent* incident = event.get();
    controller->AddEvent(std::move(event));
    EPerson* driver = nullptr;
    EPerson* passenger = nullptr;
    AnimatedVehicle* car = Car(driver, passenger);
    EPath* path = AddPath();
    EActionStartFlightWithCar action;
    ASSERT_TRUE(action.Init(driver, car, path, incident));
    EXPECT_EQ(action.Update(), kActionDone);
    EXPECT_TRUE(incident->IsActive());
    // The incident starts where the car stands, at the (100, 50) given by Car, and not at the
    // beginning of the path, which is (0, 0).
    EXPECT_FLOAT_EQ(incident->GetStartPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(incident->GetStartPosition().y, 50.0f);
    EXPECT_EQ(car->GetFunctionType(), 28);
    // Undoes the switch to freeplay made at the top of the test.
    mGame->SetFreeplay(false);
}

TEST_F(StartActionsTest, TheGetawayRecordKeepsTheIncidentFromVersion279On)
{
    // the controller becomes the game's mission
    auto* controller = new EFreeplay();
    auto event = std::make_unique<EFreeplayEvent>();
    event->SetRunningNumber(7);
    EFreeplayEvent* incident = event.get();
    // The event must be with the controller before the record is read back. The record holds just
    // the running number 7, and loading has to find the event that belongs to it.
    controller->AddEvent(std::move(event));
    EPerson* driver = nullptr;
    EPerson* passenger = nullptr;
    AnimatedVehicle* car = Car(driver, passenger);
    EPath* path = AddPath();
    EActionStartFlightWithCar action;
    ASSERT_TRUE(action.Init(driver, car, path, incident));
    EMemoryArchive written;
    // The action is saved before any Update, so the record has to carry everything that Init set.
    ASSERT_TRUE(action.SerializeTo(&written));

    EActionStartFlightWithCar current;
    // The same bytes are read twice, once as version 279 and once as 278. Only the version told to
    // the reader differs, which isolates the rule for the incident field.
    ASSERT_TRUE(current.SerializeFrom(Readable(written, 279).get()));
    EXPECT_EQ(current.mVehicle, car->GetId());
    EXPECT_EQ(current.mPath, path->GetId());
    // Compares pointers: the loaded action must refer to the very event held by the controller,
    // not to a copy with the same number.
    EXPECT_EQ(current.mEvent, incident);

    EActionStartFlightWithCar older;
    ASSERT_TRUE(older.SerializeFrom(Readable(written, 278).get()));
    EXPECT_EQ(older.mVehicle, car->GetId());
    EXPECT_EQ(older.mEvent, nullptr);

    EActionStartFlightWithCar cut;
    // The record loses its last 8 units of length, so its end is missing when it is read as
    // version 279. The read must fail, and the vehicle id must still be -1 afterwards, so a
    // refused record leaves no half-loaded action.
    EXPECT_FALSE(cut.SerializeFrom(Cut(written, static_cast<int32_t>(written.GetSize()) - 8, 279).get()));
    EXPECT_EQ(cut.mVehicle, -1);
}

TEST_F(StartActionsTest, TheLauncherReleasesTheFireDroneAtItsModelAndSelectsItAlone)
{
    // The child model is named in capitals and sits at index 3, 10 ahead and 50 up. The action
    // must find it under that spelling and report 3 as its drone model.
    EVehiclePrototype* prototype = CarrierPrototype(410, u"DRONE", 3, Vector(10, 0, 50), 0.0f);
    AnimatedVehicle* launcher = AddVehicle(410, Vector(200, 100, 0), prototype);
    launcher->SetOwner(1);
    // The state of the child model is filled by hand, with an entity of its own and visible
    // bitmask 1. The launch can then be seen to clear both the visible flag and the mask.
    ChildModelState& model = launcher->GetChildModels()[3];
    model.mId = 3;
    model.mEnabled = true;
    model.mVisible = true;
    model.mLocalPosition = Vector(10, 0, 50);
    model.mEntity = kit::GetGame().CreateEntity("BaseGameEntity_cl", Vector(), nullptr, "");
    ASSERT_NE(model.mEntity, nullptr);
    model.mEntity->SetVisibleBitmask(1);
    AnimatedVehicle* drone = AddVehicle(411, Vector(200, 100, 0));
    // The drone is linked to the launcher from both sides and hidden, as cargo is. The launch has
    // to undo all three: the contained list, the hidden flag and the position.
    drone->SetContainer(launcher);
    launcher->AddContained(drone);
    drone->Hide();
    // A second vehicle is selected beforehand, so that the end of the test can tell a replaced
    // selection from one that was merely added to.
    AnimatedVehicle* other = AddVehicle(8, Vector(0, 0, 0));
    ASSERT_TRUE(mScene->AddToSelection(other, false));

    EActionStartFWDrone* action = launcher->PushAction<EActionStartFWDrone>(0);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->mDroneModel, 3);
    // Holds the start animation open. The first update plays x_start, the second finds it still
    // running and changes nothing, and the third, after the flag is set, launches the drone.
    launcher->finished = false;
    EActionList& list = launcher->GetActionList();
    EXPECT_EQ(list.Update(), kActionRunning);
    EXPECT_EQ(launcher->played, std::vector<std::string>{"x_start"});
    EXPECT_EQ(list.Update(), kActionRunning);
    launcher->finished = true;
    // the launch gives the unload the list: the action goes with it
    EXPECT_EQ(list.Update(), kActionDone);
    EXPECT_EQ(launcher->played.back(), "x_idle");
    // the launcher's own drone model is hidden
    EXPECT_FALSE(launcher->GetChildModels()[3].mVisible);
    EXPECT_EQ(launcher->GetChildModels()[3].mEntity->GetVisibleBitmask(), 0u);

    EXPECT_TRUE(launcher->GetContainedIds().empty());
    EXPECT_FALSE(drone->IsHidden());
    // The owner was set on the launcher in this test, and the released drone has to carry the same
    // one.
    EXPECT_EQ(drone->GetOwner(), 1);
    EXPECT_EQ(drone->GetCommandable(), 0);
    EXPECT_EQ(drone->GetPlacement(), EGenericObject::kPlacementFree);
    // released at the model: 10 ahead of the launcher, 50 up
    EXPECT_NEAR(drone->GetHeightOffset(), 50.0f, 0.01f);
    // The launcher stands at x 200 and the model is 10 ahead of it, which gives 210. The height of
    // 50 comes from the model in the same way.
    EXPECT_NEAR(drone->GetPosition().x, 210.0f, 0.01f);
    ASSERT_NE(drone->GetCurrentAction(), nullptr);
    EXPECT_STREQ(drone->GetCurrentAction()->GetClassName(), "EActionDroneFlyUp");
    auto* fire = dynamic_cast<EVFFireDrone*>(drone->GetEquipment());
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->mLaunched);
    EXPECT_TRUE(drone->IsSelected());
    EXPECT_FALSE(other->IsSelected());
    // the launcher gave its unload the head
    EXPECT_TRUE(launcher->HasAction("EActionUnload"));
}

TEST_F(StartActionsTest, ALauncherWithoutAFireDroneOnlyPlaysItsIdle)
{
    // Two launchers without a fire drone: one holds nothing, the other holds a vehicle of type 8.
    // Both must behave the same.
    for (bool empty : {true, false})
    {
        SCOPED_TRACE(empty);
        AnimatedVehicle* launcher = AddVehicle(410, Vector(0, 0, 0));
        if (!empty)
        {
            AnimatedVehicle* car = AddVehicle(8, Vector(0, 0, 0));
            car->SetContainer(launcher);
            launcher->AddContained(car);
        }
        EActionStartFWDrone* action = launcher->PushAction<EActionStartFWDrone>(0);
        ASSERT_NE(action, nullptr);
        // The finished flag is left as the fixture has it, so the start animation takes one update
        // and the idle animation ends the action on the next.
        EXPECT_EQ(launcher->GetActionList().Update(), kActionRunning);
        EXPECT_EQ(launcher->GetActionList().Update(), kActionDone);
        EXPECT_EQ(launcher->played, (std::vector<std::string>{"x_start", "x_idle"}));
        // The vehicle that is no fire drone stays inside, so the count is 1 in the second round,
        // and no unload is queued in either.
        EXPECT_EQ(launcher->GetContainedIds().size(), empty ? 0u : 1u);
        EXPECT_FALSE(launcher->HasAction("EActionUnload"));
    }
}

TEST_F(StartActionsTest, TheLaunchRecordKeepsTheStateButNotTheModel)
{
    EVehiclePrototype* prototype = CarrierPrototype(410, u"drone", 3, Vector(10, 0, 50), 0.0f);
    AnimatedVehicle* launcher = AddVehicle(410, Vector(0, 0, 0), prototype);
    EActionStartFWDrone* action = launcher->PushAction<EActionStartFWDrone>(0);
    ASSERT_NE(action, nullptr);
    // Set to a value other than the initial 0, so that a state which was not loaded would show.
    action->mState = 1;
    EMemoryArchive written;
    ASSERT_TRUE(action->SerializeTo(&written));
    EActionStartFWDrone loaded;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
    EXPECT_EQ(loaded.mState, 1);
    // The model index is not part of the record: a loaded action has -1 here although the saved
    // one was set up on a launcher with a drone model.
    EXPECT_EQ(loaded.mDroneModel, -1);
    EActionStartFWDrone cut;
    EXPECT_FALSE(cut.SerializeFrom(Cut(written, static_cast<int32_t>(written.GetSize()) - 8).get()));
    // The refused read leaves the state at its initial 0 and not at the saved 1.
    EXPECT_EQ(cut.mState, 0);
}

} // namespace
