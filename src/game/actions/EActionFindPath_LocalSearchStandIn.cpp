// Until the route finder's local request lands with its search loop, the
// find-path action's local requests are scheduled as local searches whose
// loop does not run yet: they stay computing until replaced or cancelled.
// The definition is weak, so the route finder's own one takes its place as
// soon as it is linked in; this file then goes.

#include "game/router/ERouteFinder.h"
#include "game/router/ERouterLocalSearch.h"

#include <memory>

__attribute__((weak)) void ERouteFinder::StartLocalSearch(EGenericObject* object,
                                                          const kit::Vector& startPosition,
                                                          const kit::Matrix3& startRotation,
                                                          const ERouteTarget* target, int32_t flags)
{
    StartSearch(object,
                std::make_unique<ERouterLocalSearch>(object, startPosition, startRotation, target, flags));
}
