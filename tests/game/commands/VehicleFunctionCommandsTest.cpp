// The vehicle function commands through the game controller: the spotlight
// buttons, the helicopters' search lights, the boat transporter's waiting
// points and the turntable ladder's set-up and pack-up.

#include "VehicleCommandFixture.h"

#include "game/actions/EActionUnload.h"
#include "game/commands/VehicleFunctionCommands.h"
#include "game/map/EWaitingPoint.h"
#include "game/vehicles/EVFSpotLight.h"
#include "game/vehicles/EVFTransporter.h"
#include "game/vehicles/EVFTurntableLadder.h"

#include <gtest/gtest.h>

namespace
{

using vehiclecommandtest::VehicleCommandTest;

// Puts vehicles into the state a command asks about, calls the command's checks directly and,
// where queueing matters, sends the order through Issue and reads back the names of the queued
// actions. The function type given to AddUnitVehicle decides which equipment object the vehicle
// carries, and the tests set lamp, basket or load on that object before they ask. The table tests
// add a fresh vehicle for each row without clearing the scene; Issue clears the selection first,
// so just the current vehicle takes the order.
class VehicleFunctionCommandsTest : public VehicleCommandTest
{
protected:
    // Radius and reach are separate distances: the first is the point's own radius, the second its
    // catchment radius. The drop test passes 300 and 5000.
    EWaitingPoint* AddWaitingPoint(int32_t kind, const kit::Vector& at, float radius, float reach)
    {
        auto* point = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
        point->mKind = kind;
        point->SetPosition(at);
        point->SetDirection(kit::Vector(0.0f, 1.0f, 0.0f));
        point->SetRadius(radius);
        point->SetCatchmentRadius(reach);
        point->SetActive(true);
        return point;
    }
};

TEST_F(VehicleFunctionCommandsTest, SpotlightButtonsFollowTheLightAndActAtOnce)
{
    auto* lightOn = new ECommandLightOn();
    auto* lightOff = new ECommandLightOff();
    EXPECT_TRUE(lightOn->IsImmediate());
    EXPECT_TRUE(lightOff->IsImmediate());
    EXPECT_EQ(lightOn->GetDefaultPriority(), -1);
    EXPECT_EQ(lightOff->GetDefaultPriority(), -1);

    // A row without a spotlight behaves like a dark one: "LightOn" is offered, "LightOff" is not.
    // The last row alone turns this round, so exactly one of the two buttons is offered in every
    // row.
    const struct
    {
        int32_t functionType;
        bool on;
        bool offersOn;
        bool offersOff;
    } cases[] = {
        {0, false, true, false}, // no spotlight at all: only "LightOn"
        {8, false, true, false},
        {7, false, true, false},
        {7, true, false, true},
    };
    for (const auto& c : cases)
    {
        // The lit row of type 7 reads 7 * 10 + 1 = 71 in a failure message, the dark one 70.
        SCOPED_TRACE(c.functionType * 10 + c.on);
        EVehicle* vehicle = AddUnitVehicle(c.functionType);
        // The cast gives null for equipment of another kind, and the row's lamp state then goes
        // unused.
        if (auto* spotlight = dynamic_cast<EVFSpotLight*>(vehicle->GetEquipment()))
            spotlight->mLightOn = c.on ? 1 : 0;
        EXPECT_EQ(lightOn->CheckGroupVisibility(vehicle), c.offersOn);
        EXPECT_EQ(lightOff->CheckGroupVisibility(vehicle), c.offersOff);
        // The target check has to agree with the button's visibility: what is shown can be ordered
        // on the vehicle itself, and what is hidden is refused.
        EXPECT_EQ(lightOn->CheckTarget(vehicle, vehicle, 0), c.offersOn);
        EXPECT_EQ(lightOff->CheckTarget(vehicle, vehicle, 0), c.offersOff);
    }

    EVehicle* spot = AddUnitVehicle(7);
    EVehicle* other = AddUnitVehicle(7, kit::Vector(500.0f, 0.0f, 0.0f));
    // only the unit itself is a target
    EXPECT_FALSE(lightOn->CheckTarget(spot, other, 0));
    EXPECT_TRUE(Issue(lightOn, spot, spot));
    // Comparing the whole list also proves that no walk or turn is queued beside the switch.
    EXPECT_EQ(Actions(spot), std::vector<std::string>{"EActionLightOn"});
}

TEST_F(VehicleFunctionCommandsTest, SearchLightIsNotSwitchedOnForALandedHelicopter)
{
    auto* searchOn = new ECommandSearchLightOn();
    // Height is the z the vehicle is placed at. Types 16 and 22 are refused at 0 and accepted at
    // 3000, while type 8 is accepted on the ground.
    const struct
    {
        int32_t functionType;
        float height;
        bool accepted;
    } cases[] = {
        {16, 0.0f, false},
        {16, 3000.0f, true},
        {22, 0.0f, false},
        {22, 3000.0f, true},
        {102, 0.0f, false},
        // other vehicles count as flying
        {8, 0.0f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.functionType);
        EVehicle* helicopter = AddUnitVehicle(c.functionType, kit::Vector(0.0f, 0.0f, c.height));
        EXPECT_EQ(searchOn->CheckTarget(helicopter, helicopter, 0), c.accepted);
        EXPECT_EQ(searchOn->CheckActor(helicopter), c.accepted);
    }
}

TEST_F(VehicleFunctionCommandsTest, DeinstallIsRefusedWhileTheBasketIsRaisedOrMoving)
{
    auto* deinstall = new ECommandDeinstall();
    // Acceptance needs all three conditions: installed, basket not raised, basket not moving. Each
    // refused row breaks just one of them.
    const struct
    {
        bool installed;
        bool raised;
        bool moving;
        bool accepted;
    } cases[] = {
        {true, false, false, true},
        {true, true, false, false},
        {true, false, true, false},
        {false, false, false, false},
    };
    for (const auto& c : cases)
    {
        // The three flags become decimal digits, so installed and moving without raised reads 101.
        SCOPED_TRACE(c.installed * 100 + c.raised * 10 + c.moving);
        EVehicle* ladder = AddUnitVehicle(6);
        auto* function = dynamic_cast<EVFTurntableLadder*>(ladder->GetEquipment());
        ASSERT_NE(function, nullptr);
        function->SetInstalled(c.installed ? 1 : 0);
        function->mBasketUp = c.raised ? 1 : 0;
        function->mBasketMoving = c.moving ? 1 : 0;
        // Visibility follows the installed state alone: with the basket up or moving the button
        // stays visible although the order is refused.
        EXPECT_EQ(deinstall->CheckGroupVisibility(ladder), c.installed);
        EXPECT_EQ(Issue(deinstall, ladder, ladder), c.accepted);
        // A refused order must leave the list empty, not merely return false.
        EXPECT_EQ(Actions(ladder),
                  c.accepted ? std::vector<std::string>{"EActionDeinstall"} : std::vector<std::string>{});
    }
}

TEST_F(VehicleFunctionCommandsTest, InstallInPlaceLowersARaisedBasketFirst)
{
    auto* install = new ECommandInstall();
    EVehicle* ladder = AddUnitVehicle(6);
    auto* function = dynamic_cast<EVFTurntableLadder*>(ladder->GetEquipment());
    ASSERT_NE(function, nullptr);
    EXPECT_TRUE(install->CheckActor(ladder));
    EXPECT_TRUE(install->CheckTarget(ladder, ladder, 0));
    // set up already, or the basket up: not in place
    function->mBasketUp = 1;
    EXPECT_FALSE(install->CheckTarget(ladder, ladder, 0));
    // The basket goes down again before the ladder is set up, so the next refusal can come from
    // the installed state alone.
    function->mBasketUp = 0;
    function->SetInstalled(1);
    EXPECT_FALSE(install->CheckTarget(ladder, ladder, 0));
    EXPECT_FALSE(install->CheckGroupVisibility(ladder));
    // a pontoon boat needs a free install point; other vehicles never install
    EXPECT_FALSE(install->CheckActor(AddUnitVehicle(2)));
    EXPECT_FALSE(install->CheckActor(AddUnitVehicle(8)));
}

TEST_F(VehicleFunctionCommandsTest, DropWaterTakesTheNearerOfTwoWaitingPoints)
{
    // The click at x = 100 lies 280 from the far stage and 100 from the near one, both inside
    // their radius of 300. The far stage is added first, so taking the first match would fail. The
    // kind-7 stage is just 20 away and would win if distance alone counted.
    auto* drop = new ECommandShipDropWater();
    EVehicle* transporter = AddUnitVehicle(13);
    auto* function = dynamic_cast<EVFTransporter*>(transporter->GetEquipment());
    ASSERT_NE(function, nullptr);
    EXPECT_FALSE(drop->CheckActor(transporter)); // no landing stage yet
    // both stages reach the clicked point; the one at 200 lies nearer
    EWaitingPoint* far =
        AddWaitingPoint(EWaitingPoint::kTfmbLandingStage, kit::Vector(380.0f, 0.0f, 0.0f), 300.0f, 5000.0f);
    EWaitingPoint* near =
        AddWaitingPoint(EWaitingPoint::kTfmbLandingStage, kit::Vector(200.0f, 0.0f, 0.0f), 300.0f, 5000.0f);
    // a kind-7 stage never serves the transporter, however near
    AddWaitingPoint(EWaitingPoint::kFmbLandingStage, kit::Vector(120.0f, 0.0f, 0.0f), 300.0f, 5000.0f);
    EXPECT_TRUE(drop->CheckActor(transporter));
    // The hook installed in SetUp reads this member at the time of the call, so it has to be set
    // before the target check and the issue.
    mClicked = kit::Vector(100.0f, 0.0f, 0.0f);
    // not loaded: nothing to put into the water
    EXPECT_FALSE(drop->CheckTarget(transporter, transporter, 0));
    function->SetLoaded(true);
    EXPECT_TRUE(drop->CheckGroupVisibility(transporter));
    EXPECT_TRUE(drop->CheckTarget(transporter, transporter, 0));
    ASSERT_TRUE(Issue(drop, transporter, transporter));
    const auto* unload =
        static_cast<const EActionUnload*>(transporter->GetActionList().Find("EActionUnload"));
    ASSERT_NE(unload, nullptr);
    // the near stage chosen, not the far one, and the unload comes last
    EXPECT_EQ(unload->mValue, near->GetId());
    EXPECT_NE(unload->mValue, far->GetId());
    EXPECT_EQ(transporter->GetActionList().GetLast(), unload);
}

} // namespace
