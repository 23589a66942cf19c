// The aircraft and drone commands through the game controller: what a
// helicopter may fly to, the keys that keep "FlyToLanding" back (and that a
// client's command on the host does not read), the drone's height limit,
// which drone comes home, and the fire plane's two steps and drop line.

#include "VehicleCommandFixture.h"

#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionLoadUpIntoVehicle.h"
#include "game/commands/AircraftCommands.h"
#include "game/missions/EMission.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVFAirExtinguish.h"
#include "game/vehicles/EVFPoliceDrone.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

using vehiclecommandtest::VehicleCommandTest;

// Mission stub that lets the test choose the answer. The fire plane's first step goes through only
// while IsMarkerBusy returns true, and the flag starts true so that the refusal before any
// aircraft exists cannot come from the mission.
class FirePlaneMission : public EMission
{
public:
    bool IsMarkerBusy() override { return mAnswer; }
    bool mAnswer = true;
};

class AircraftCommandsTest : public VehicleCommandTest
{
protected:
    // Looks the action up by class name, so the static cast holds only as long as that name
    // belongs to EActionFlyTo. Without a flight the result is null, which the landing test relies
    // on.
    static const EActionFlyTo* FlightOf(EGenericObject* object)
    {
        return static_cast<const EActionFlyTo*>(object->GetActionList().Find("EActionFlyTo"));
    }
};

TEST_F(AircraftCommandsTest, FlyToRefusesPersonsOfTheRescueCommandsAndSquadUnits)
{
    auto* flyTo = new ECommandFlyTo();
    EVehicle* helicopter = AddUnitVehicle(16, kit::Vector(0.0f, 0.0f, 2000.0f));
    EVehicle* technical = AddUnitVehicle(102, kit::Vector(0.0f, 500.0f, 2000.0f));
    // The clicked point, not the target object, supplies the destination: the flight issued at the
    // end has to aim at this x of 300.
    mClicked = kit::Vector(300.0f, 0.0f, 0.0f);

    EPerson* squad = AddPerson(kPersonRoleSquad, {}, kit::Vector(300.0f, 0.0f, 0.0f));
    EPerson* healthy = AddPerson(kPersonRoleCivilian, {}, kit::Vector(300.0f, 50.0f, 0.0f));
    EPerson* injured = AddPerson(kPersonRoleCivilian, {}, kit::Vector(300.0f, 100.0f, 0.0f));
    injured->mLifeState = kPersonInjured;
    EVehicle* pump = AddUnitVehicle(8, kit::Vector(300.0f, 300.0f, 0.0f));
    EVehicle* civil = AddUnitVehicle(0, kit::Vector(300.0f, 600.0f, 0.0f));

    // For the plain helicopter one free place turns an injured civilian into a refused flight
    // target, and zero places make him an accepted one. The healthy civilian is accepted with a
    // place free, so the place alone refuses nobody.
    const struct
    {
        const char* what;
        EVehicle* unit;
        int32_t freePlaces;
        EGenericObject* target;
        bool accepted;
    } cases[] = {
        {"ground", helicopter, 0, nullptr, true},
        {"squad member", helicopter, 0, squad, false},
        {"healthy civilian", helicopter, 1, healthy, true},
        {"injured civilian, free place", helicopter, 1, injured, false},
        {"injured civilian, no free place", helicopter, 0, injured, true},
        // the engineer's helicopter takes the injured on its stretcher
        {"injured civilian at the stretcher", technical, 0, injured, false},
        {"department vehicle", helicopter, 0, pump, false},
        {"civil vehicle", helicopter, 0, civil, true},
        {"itself", helicopter, 0, helicopter, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.unit->SetNumTransportPlaces(c.freePlaces, true);
        // Reset for each row, otherwise the 8 left by an earlier accepted row would satisfy the
        // check below even if this row asked for nothing.
        mAskedClass = -1;
        EXPECT_EQ(flyTo->CheckTarget(c.unit, c.target, 0), c.accepted);
        // Only accepted rows have to have asked with class 8; a refusal may be decided before that
        // question is put.
        if (c.accepted)
        {
            EXPECT_EQ(mAskedClass, 8);
        }
    }
    // the ground must be flyable at the clicked point
    mNoFlyBeyond = 200.0f;
    // The click at 300 now lies beyond the limit of 200, so even the bare ground, accepted in the
    // first row, is refused.
    EXPECT_FALSE(flyTo->CheckTarget(helicopter, nullptr, 0));
    // Lifted again because the order issued below flies to the same point.
    mNoFlyBeyond = 1.0e9f;

    helicopter->SetNumTransportPlaces(0, true);
    ASSERT_TRUE(Issue(flyTo, helicopter, nullptr));
    const EActionFlyTo* flight = FlightOf(helicopter);
    ASSERT_NE(flight, nullptr);
    EXPECT_FLOAT_EQ(flight->GetTargetPoint().x, 300.0f);
    EXPECT_FALSE(flight->IsLanding());
}

TEST_F(AircraftCommandsTest, FlyToLandingIsKeptBackByEAndDeleteButNotForAClientsCommand)
{
    auto* landing = new ECommandFlyToLanding();
    EVehicle* helicopter = AddUnitVehicle(16, kit::Vector(0.0f, 0.0f, 2000.0f));
    mClicked = kit::Vector(800.0f, 0.0f, 0.0f);
    // Asked once with no key held. Without this baseline the refusals in the loop could just as
    // well mean that there is no room to land.
    const bool freePlace = landing->CheckTarget(helicopter, nullptr, 0);
    ASSERT_TRUE(freePlace) << "the empty map offers a landing place";

    for (const char* key : {"E", "Delete"})
    {
        SCOPED_TRACE(key);
        SetKey(key, true);
        EXPECT_FALSE(landing->CheckTarget(helicopter, nullptr, 0));
        EXPECT_FALSE(Issue(landing, helicopter, nullptr));
        // A refused order must leave no flight behind, which also shows that the flight found
        // further down comes from the remote command alone.
        EXPECT_EQ(FlightOf(helicopter), nullptr);
        // the host runs a client's command: its own keys are not the client's
        mGame->BeginRemoteCommand(mClicked, 0);
        // The key is still held here; the same order passes only because it runs between
        // BeginRemoteCommand and EndRemoteCommand.
        EXPECT_TRUE(Issue(landing, helicopter, nullptr));
        // Has to close before the next key's round, whose first checks must count as the host's
        // own orders.
        mGame->EndRemoteCommand();
        const EActionFlyTo* flight = FlightOf(helicopter);
        ASSERT_NE(flight, nullptr);
        EXPECT_TRUE(flight->IsLanding());
        EXPECT_FLOAT_EQ(flight->GetTargetPoint().x, 800.0f);
        // Emptied so that the next key's check for no flight does not find this one.
        helicopter->GetActionList().Clear();
        // Released so that the second round tests "Delete" alone, and so that the refusals after
        // the loop are due to the vehicle type and not to a held key.
        SetKey(key, false);
    }

    // the engineer's and the special unit's helicopters never land on order
    for (int32_t type : {102, 301})
    {
        SCOPED_TRACE(type);
        EVehicle* other = AddUnitVehicle(type, kit::Vector(0.0f, 900.0f, 2000.0f));
        EXPECT_FALSE(landing->CheckTarget(other, nullptr, 0));
    }
}

TEST_F(AircraftCommandsTest, DroneFliesOverTargetsUpTo975High)
{
    auto* droneFlyTo = new ECommandDroneFlyTo();
    EVehicle* drone = AddUnitVehicle(303, kit::Vector(0.0f, 0.0f, 1000.0f));
    mClicked = kit::Vector(400.0f, 0.0f, 0.0f);
    // The limit is inclusive: 975 passes and 976 does not. The loop removes no tower, so the 10
    // high one is accepted at the spot where the 976 one was placed, which ties the answer to the
    // target's own height.
    const struct
    {
        float height;
        bool accepted;
    } cases[] = {{975.0f, true}, {976.0f, false}, {10.0f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.height);
        EObject* tower = AddObject(kit::Vector(400.0f, 0.0f, 0.0f));
        Place(*tower, kit::Vector(400.0f, 0.0f, 0.0f), 20.0f, c.height);
        EXPECT_EQ(droneFlyTo->CheckTarget(drone, tower, 0), c.accepted);
    }
    // A vehicle of type 410 is refused at the very point where the low towers were accepted.
    EXPECT_FALSE(droneFlyTo->CheckTarget(drone, AddUnitVehicle(410, kit::Vector(400.0f, 0.0f, 0.0f)), 0));
    mNoFlyBeyond = 200.0f;
    // With the limit at 200 the click at 400 is out of bounds, and a null target, meaning the
    // ground, does not get round that.
    EXPECT_FALSE(droneFlyTo->CheckTarget(drone, nullptr, 0));
}

TEST_F(AircraftCommandsTest, CallDroneCallsTheNearestFreeDroneHome)
{
    auto* callDrone = new ECommandCallDrone();
    EVehicle* launcher = AddUnitVehicle(300);
    // The farther drone is created first, so picking the first one found would give the wrong
    // answer. From the origin the distances are 300 for this one, 200 for the next and 100 for the
    // commanded one.
    EVehicle* far = AddUnitVehicle(303, kit::Vector(300.0f, 0.0f, 0.0f));
    EVehicle* near = AddUnitVehicle(303, kit::Vector(0.0f, 200.0f, 0.0f));
    // a drone still under the player's control is not a candidate
    EVehicle* commanded = AddUnitVehicle(303, kit::Vector(0.0f, 100.0f, 0.0f));
    far->mCommandable = false;
    near->mCommandable = false;
    // At 100 this drone is the closest, so only the flag can keep it from being chosen.
    commanded->mCommandable = true;

    EXPECT_TRUE(callDrone->CheckActor(launcher));
    // The order is given on the launcher itself; pointing at a drone is refused, even at the one
    // that will be called.
    EXPECT_FALSE(callDrone->CheckTarget(launcher, near, 0));
    ASSERT_TRUE(callDrone->CheckTarget(launcher, launcher, 0));
    callDrone->Execute(launcher, launcher, 0);
    EXPECT_EQ(Actions(near), std::vector<std::string>{"EActionLoadUpIntoVehicle"});
    EXPECT_TRUE(Actions(far).empty());
    EXPECT_TRUE(Actions(commanded).empty());
}

TEST_F(AircraftCommandsTest, SendDroneReleasesTheDroneAtItsModelAndLeavesOnlyTheRecall)
{
    auto* sendDrone = new ECommandSendDrone();
    // the launcher's commands by name: the manager must know them
    new ECommandCallDrone();
    new ECommand("MoveTo");
    // The launch hangs on the prototype having a child named "Drone". With any other child Execute
    // runs but releases nothing.
    const struct
    {
        const char* childName;
        bool launched;
    } cases[] = {{"Drone", true}, {"antenna", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.childName);
        // The launcher is built from this raw pointer, so the prototype has to outlive it. It is
        // freed at the end of the pass, after the scene has been cleared.
        auto prototype = std::make_unique<EVehiclePrototype>(BLWString("vehicles"), BLWString("launcher"),
                                                             BLWString("mod:launcher.k7p"));
        EPrototypeChild* child = prototype->AddChild(nullptr);
        child->mName = BLWString(c.childName);
        // An offset from the launcher: with the launcher at x 1000 the released drone must appear
        // at 1000 + 100 = 1100, with a height offset of 50.
        child->SetPosition(kit::Vector(100.0f, 0.0f, 50.0f));
        auto* launcher = Add(new EVehicle(prototype.get()));
        Place(*launcher, kit::Vector(1000.0f, 0.0f, 0.0f), 50.0f, 100.0f);
        launcher->SetFunctionType(300);
        for (const char* name : {"SendDrone", "CallDrone", "MoveTo"})
            launcher->AssignCommand(BLString(name), 1);
        EVehicle* drone = AddUnitVehicle(303, kit::Vector(1000.0f, 0.0f, 0.0f));
        // The drone has to be inside the launcher to be sent; the emptied list of contained ids
        // later shows that it left.
        launcher->AddContained(drone);

        EXPECT_TRUE(sendDrone->CheckActor(launcher));
        EXPECT_FALSE(sendDrone->CheckTarget(launcher, drone, 0));
        ASSERT_TRUE(sendDrone->CheckTarget(launcher, launcher, 0));
        sendDrone->Execute(launcher, launcher, 0);

        auto* function = dynamic_cast<EVFPoliceDrone*>(drone->GetEquipment());
        // The drone has its function object in both rows; only mLaunched tells them apart.
        ASSERT_NE(function, nullptr);
        EXPECT_EQ(function->mLaunched, c.launched);
        EXPECT_EQ(launcher->GetContainedIds().empty(), c.launched);
        // A launch locks MoveTo along with the rest and leaves CallDrone, while a failed launch
        // must leave MoveTo usable. The call returns an integer, hence the comparison with zero.
        EXPECT_EQ(launcher->IsCommandEnabled(BLString("MoveTo")) == 0, c.launched);
        EXPECT_TRUE(launcher->IsCommandEnabled(BLString("CallDrone")));
        if (c.launched)
        {
            EXPECT_EQ(Actions(drone), std::vector<std::string>{"EActionFindGangster"});
            // Not commandable is also the state in which CallDrone accepts a drone as a candidate,
            // so sending prepares the recall.
            EXPECT_FALSE(drone->GetCommandable());
            EXPECT_FLOAT_EQ(drone->GetPosition().x, 1100.0f);
            EXPECT_FLOAT_EQ(drone->GetHeightOffset(), 50.0f);
        }
        else
        {
            EXPECT_TRUE(Actions(drone).empty());
            EXPECT_TRUE(Actions(launcher).empty());
        }
        // Clears this pass's vehicles while their prototype still exists, and gives the next row
        // an empty scene.
        mScene->Clear();
    }
}

TEST_F(AircraftCommandsTest, FirePlaneTwoStepsEndOnTheMapEdge)
{
    auto* send = new ECommandSendFirePlane();
    auto* pick = new ECommandPickSendFirePlanePosition();
    new ECommand("MoveTo");
    // The raw pointer is kept after the mission is handed over, so its answer can be changed
    // between checks.
    auto* mission = new FirePlaneMission();
    mGame->SetMission(mission);
    EVehicle* airfield = AddUnitVehicle(201);
    airfield->AssignCommand(BLString("SendFirePlane"), 1);
    airfield->AssignCommand(BLString("PickSendFirePlanePosition"), 1);
    airfield->AssignCommand(BLString("MoveTo"), 1);

    EXPECT_FALSE(send->CheckGroupVisibility(airfield));
    EXPECT_FALSE(send->CheckTarget(airfield, airfield, 0)) << "no aircraft yet";
    EVehicle* plane = AddUnitVehicle(9, kit::Vector(0.0f, 100.0f, 0.0f));
    mission->mAnswer = false;
    // The plane is there now, so this refusal comes from the mission's answer alone.
    EXPECT_FALSE(send->CheckTarget(airfield, airfield, 0));
    mission->mAnswer = true;
    ASSERT_TRUE(send->CheckTarget(airfield, airfield, 0));

    send->Execute(airfield, airfield, 0);
    // The first step locks the airfield's other commands, itself included, until a position has
    // been picked.
    EXPECT_FALSE(airfield->IsCommandEnabled(BLString("SendFirePlane")));
    EXPECT_FALSE(airfield->IsCommandEnabled(BLString("MoveTo")));
    EXPECT_TRUE(pick->CheckActor(airfield));

    // Plane and click share y 100, so the expected flight runs parallel to the x axis: past the
    // click at 30000 to x 32000, with y still 100.
    mClicked = kit::Vector(30000.0f, 100.0f, 0.0f);
    ASSERT_TRUE(pick->CheckTarget(airfield, nullptr, 0));
    pick->Execute(airfield, nullptr, 0);
    EXPECT_TRUE(airfield->IsCommandEnabled(BLString("SendFirePlane")));
    EXPECT_TRUE(airfield->IsCommandEnabled(BLString("MoveTo")));
    // The whole trip is queued at once, so the plane needs no further order after the flight.
    EXPECT_EQ(Actions(plane),
              (std::vector<std::string>{"EActionFlyTo", "EActionShowHide", "EActionSetInitialPosition"}));
    const EActionFlyTo* flight = FlightOf(plane);
    ASSERT_NE(flight, nullptr);
    EXPECT_FLOAT_EQ(flight->GetTargetPoint().x, 32000.0f);
    EXPECT_FLOAT_EQ(flight->GetTargetPoint().y, 100.0f);
    EXPECT_FALSE(pick->CheckTarget(airfield, nullptr, 0)) << "the second step ends the order";
}

} // namespace
