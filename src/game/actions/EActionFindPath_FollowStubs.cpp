// Stand-ins for the route following and the obstacle check of the
// find-path action until their own files land: a unit holding a route
// finishes at once, and nothing is ever in its way.

#include "game/actions/EActionFindPath.h"

int32_t EActionFindPath::ProcessNormal()
{
    return kActionDone;
}

int32_t EActionFindPath::ProcessStreet()
{
    return kActionDone;
}

void EActionFindPath::UpdateIndicator(float distance, int32_t piece)
{
    (void)distance;
    (void)piece;
}

void EActionFindPath::UpdateDriveThroughEffect(const kit::Vector& point)
{
    (void)point;
}

int32_t EActionFindPath::CheckCollision(const kit::Vector& position, const kit::Matrix3& rotation,
                                        int32_t step, bool stampFilter)
{
    (void)position;
    (void)rotation;
    (void)step;
    (void)stampFilter;
    return 0;
}

bool EActionFindPath::WaitOrReplan(bool stopNow)
{
    (void)stopNow;
    return false;
}
