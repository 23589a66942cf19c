#pragma once
// The world the object-record target reads into, shared with its seeds: the
// scene, the route finder, the particle manager, a local game and a
// prototype manager that knows a vehicle prototype for every equipment type
// of the build (so that a vehicle record reads its equipment's part), a
// person prototype and a house prototype, under the paths the seeds name.

#include "game/controller/Game.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "ge_baselib/BLWString.h"
#include "render/ParticleManager.h"

#include <cstdint>

namespace vxfuzz
{

// 0 is a vehicle without equipment.
inline constexpr int32_t kEquipmentTypes[] = {0,   1,   2,   5,   6,   7,   8,   9,   10, 11,
                                              12,  13,  16,  18,  22,  25,  26,  27,  28, 29,
                                              100, 101, 102, 200, 201, 301, 303, 400, 411};

inline BLWString VehiclePrototypePath(int32_t equipment)
{
    return BLWString::Formatted(u"mod:Prototypes/Vehicles/Fuzz/task%d.k7p", equipment);
}
inline const char16_t* kPersonPrototypePath = u"mod:Prototypes/Persons/Fuzz/civilian.k7p";
inline const char16_t* kHousePrototypePath = u"mod:Prototypes/Houses/Fuzz/house.k7p";

// Made once per process; the prototypes stay with the manager.
inline void MakeObjectWorld()
{
    static const bool made = []
    {
        EScene::Create();
        ERouteFinder::Create();
        ParticleManager::Create();
        QOR::Game::Create();
        EPrototypeManager* manager = EPrototypeManager::Create();
        const BLWString directory(u"Fuzz");
        for (int32_t equipment : kEquipmentTypes)
        {
            const BLWString path = VehiclePrototypePath(equipment);
            auto* vehicle =
                new EVehiclePrototype(directory, BLWString::Formatted(u"Task %d", equipment), path);
            vehicle->mTaskType = equipment;
            manager->GetDirectory(EPrototype::kTypeVehicle, directory).Insert(path, vehicle);
        }
        auto* person =
            new EPersonPrototype(directory, BLWString(u"Civilian"), BLWString(kPersonPrototypePath));
        manager->GetDirectory(EPrototype::kTypePerson, directory)
            .Insert(BLWString(kPersonPrototypePath), person);
        auto* house = new EPrototype(EPrototype::kTypeHouse, directory, BLWString(u"House"),
                                     BLWString(kHousePrototypePath));
        manager->GetDirectory(EPrototype::kTypeHouse, directory)
            .Insert(BLWString(kHousePrototypePath), house);
        return true;
    }();
    (void)made;
}

inline EPrototype* FindFuzzPrototype(const BLWString& path)
{
    return EPrototypeManager::GetInstance()->FindPrototype(path, nullptr);
}

} // namespace vxfuzz
