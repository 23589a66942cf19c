#pragma once
// The move order planner: whether a unit can go to the order's target point
// (or a clicked object) at all, and how: straight over open ground, into an
// open house through its entrance, out of the house it is in, or from one
// house into another. The move and send-people commands ask it once and
// build their actions from the plan.
//
// - The target point is the current order's (GetOrderTargetPosition); a
//   point in a diving area is refused for every unit.
// - Entrance points: side 0 (in front) of a house being left, side 1 of a
//   house being entered; the points of mode 3 and 4 lie on the ground.
// Main thread only.

#include "game/commands/interface/OpenHouseObject.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class GameObject;
class ObjectHandle;

struct MovePlan
{
    enum Mode : int32_t
    {
        kRefused = 0,
        kStraight = 1,
        kEnterHouse = 2,
        kHouseToHouse = 3,
        kLeaveHouse = 4,
    };

    int32_t mMode = kRefused;
    kit::Vector mTarget{0.0f, 0.0f, 0.0f};
    // Modes 3 and 4: where the unit leaves its house, on the ground; mode
    // 2: the entrance of the house it enters.
    kit::Vector mExitPoint{0.0f, 0.0f, 0.0f};
    // Mode 3: the entrance of the house it enters, on the ground.
    kit::Vector mEntryPoint{0.0f, 0.0f, 0.0f};
    // Vehicle units: what their equipment says about the move.
    bool mFlag1 = false;
    bool mFlag2 = false;
    OpenHouseObject mHouseToEnter;
    OpenHouseObject mHouseToLeave;
};

namespace script
{

// Fills the plan for the unit and the target (null or empty: the point
// alone). The person id is 0 or the person the order sends, which must not
// be in the house in question already. Answers the plan.
MovePlan& PlanMoveOrder(MovePlan& plan, const GameObject* unit, const ObjectHandle* target, int32_t personId);

} // namespace script
