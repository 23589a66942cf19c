#pragma once
// What the tutorial's last exercise leaves once the paramedic has boarded
// the street helicopter with the dummy, however the boarding was ordered.

#include "game/controller/Game.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"

#include <gtest/gtest.h>

namespace vxtest
{

// The dummy is inside, nobody carries it, the two units and the cameras
// are locked, and the helicopter flies off.
inline void ExpectBoardedAndFlyingOff(const EPerson& dummy, const EPerson& paramedic, const EVehicle& heli)
{
    EXPECT_TRUE(dummy.IsHidden());
    EXPECT_EQ(paramedic.mCarriedPersonId, -1);
    EXPECT_FALSE(paramedic.mSelectable || paramedic.IsCommandable());
    EXPECT_FALSE(heli.mSelectable || heli.IsCommandable());
    EXPECT_FALSE(::CameraMoveEnabled || ::CameraZoomEnabled || ::CameraRotateEnabled || ::CameraEntryEnabled);
    EXPECT_TRUE(heli.HasAction("EActionFlyTo"));
}

} // namespace vxtest
