// The route finder's street searches and the setting of its debug view.

#include "game/router/ERouteFinder.h"
#include "game/router/ERouterHeliSearch.h"
#include "game/router/ERouterStreetSearch.h"
#include "game/router/RouterSettings.h"

void ERouteFinder::StartStreetSearch(EGenericObject* object, const kit::Vector& startPosition,
                                     const kit::Matrix3& startRotation, const ERouteTarget* target,
                                     int32_t flags, int32_t network, int32_t costMode)
{
    // the old search goes before the new one looks for its streets
    CancelSearch(object);
    StartSearch(object, std::make_unique<ERouterStreetSearch>(object, startPosition, startRotation, target,
                                                              flags, network, costMode));
}

std::unique_ptr<ERouterSearch> ERouteFinder::CreateSearchOfKind(int32_t kind)
{
    // the local search (1) comes with its class
    if (kind == ERouterSearch::kKindStreet)
        return std::make_unique<ERouterStreetSearch>();
    if (kind == ERouterSearch::kKindHelicopter)
        return std::make_unique<ERouterHeliSearch>();
    return nullptr;
}

bool ERouteFinder::IsDebugDrawOn()
{
    return k7_rf_debug.GetBool();
}
