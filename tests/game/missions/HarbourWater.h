#pragma once
// What the harbour of campaign mission 5 looks like beyond its route data:
// the basin's water surface north of the quay, the foam of the whirlpool
// over its centre and the harbour's own floor. The map generator in
// TransportAidMapTest.cpp adds them last, so the identifiers of everything
// else on the map stay as they were; their prototypes and the floor are
// written by HarbourLookSamplesTest.cpp.

#include "HarbourSamples.h"
#include "game/map/ELiquid.h"
#include "game/map/EPolygon.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <string>
#include <utility>

namespace harbour
{

// The whirlpool's foam: a particle object of the effect "whirlpool".
constexpr const char* kWhirlpoolFile = "Prototypes/Objects/Particles/whirlpool.k7p";
constexpr const char16_t* kWhirlpoolEffect = u"whirlpool";
// The harbour's floor: one tile of concrete the others borrow.
constexpr const char* kFloorFile = "base:/maps/missions/mission05.vft";
constexpr const char* kRepoFloorFile = "data/data/maps/missions/mission05.vft";
// The basin's water: from the quay's edge north and out to both sides of
// the basin's deep water, as full as water is (its texture lets what lies
// in it show a little); it keeps the ground's heights (the boats and the drowning keep
// their places on the route data).
constexpr float kWaterWest = 3500.0f;
constexpr float kWaterEast = 9500.0f;
constexpr float kWaterNorth = 10500.0f;
constexpr float kWaterBorder = 120.0f;
constexpr float kWaterLevel = 1.0f;

inline void AddHarbourWater(EScene& scene)
{
    scene.SetTerrainFile(BLString(kFloorFile));

    auto* basin = static_cast<ELiquid*>(scene.CreateLiquid());
    if (basin == nullptr)
        return;
    basin->SetName(BLWString(u"harbourbasin"));
    basin->SetUpdateHeight(false);
    EPolygon outline;
    outline.SetRecordUndo(false);
    for (const auto& [x, y] : {std::pair{kWaterWest, kQuayY},
                               {kWaterEast, kQuayY},
                               {kWaterEast, kWaterNorth},
                               {kWaterWest, kWaterNorth}})
        outline.AddPoint(x, y, 0.0f, false);
    basin->SetPolygon(outline, true);
    basin->SetBorderWidth(kWaterBorder);
    basin->SetLevel(kWaterLevel);
    basin->SetFlowSpeed(0.02f);

    EPrototype* foam = EPrototypeManager::GetInstance()->GetPrototype(
        BLWString((std::string("mod:") + kWhirlpoolFile).c_str()));
    auto* whirl = foam != nullptr ? EActor::AsGenericObject(scene.CreateObject(foam, -1)) : nullptr;
    if (whirl == nullptr)
        return;
    // standing on the basin's bed like everything else: the foam rises
    // through the surface
    whirl->SetName(BLWString(u"whirlpool"));
    whirl->SetPosition(kit::Vector(kWhirlpoolX, kWhirlpoolY, 0.0f));
}

} // namespace harbour
