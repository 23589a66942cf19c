// The open house's map record (ReadMapData), its save-game record
// (SerializeFrom, from an archive file or a received message) and its
// network delta (NetReadDelta). The first byte picks the reader: its value
// modulo 4 is the source (0 map file, 1 archive file, 2 message, 3 deltas),
// bit value 4 preloads the archive file. A record is read into a fresh
// house; deltas are read one after another into a house that has a door
// state for each door of its prototype and a network copy, until one marks
// the message damaged or it runs dry. The scene, the route finder, the
// particle manager and a prototype manager that knows the open-house
// prototype exist.

#include "FuzzSupport.h"
#include "game/objects/EOpenHouse.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/ParticleManager.h"

namespace
{

constexpr int kMaxDeltas = 16;

EOpenHousePrototype* g_prototype = nullptr;

// The house leaves the scene (which deletes it) or is deleted here.
void Discard(EOpenHouse* house)
{
    EScene* scene = EScene::GetInstance();
    if (scene->GetActor(house->GetId()) == house)
    {
        scene->RemoveActor(house);
        return;
    }
    scene->GetGrid().RemoveActor(house, true);
    delete house;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vxfuzz::Start();
    static const bool world = []
    {
        EScene::Create();
        ERouteFinder::Create();
        ParticleManager::Create();
        EPrototypeManager* manager = EPrototypeManager::Create();
        const BLWString path(u"mod:Prototypes/OpenHouses/Samples/home_floor.k7p");
        g_prototype = new EOpenHousePrototype(BLWString(u"Samples"), BLWString(u"Home"), path);
        for (int32_t id : {5, 6})
        {
            EPrototypeDoor door(g_prototype);
            door.mId = id;
            door.mEntrance = id == 5;
            door.mGroupId = id == 6 ? 1 : 0;
            g_prototype->AddDoor(door);
        }
        EPrototypeChild wall(g_prototype);
        wall.mId = 4;
        g_prototype->AddWall(wall);
        manager->GetDirectory(EPrototype::kTypeOpenHouse, BLWString(u"Samples")).Insert(path, g_prototype);
        return true;
    }();
    (void)world;
    const uint8_t selector = data[0];
    ++data;
    --size;
    const int source = selector % 4;
    const bool preload = selector / 4 % 2 != 0;
    if (source < 3)
    {
        auto* house = new EOpenHouse();
        vxfuzz::ReadRecords({[&](BLFile* file) { return house->ReadMapData(file); },
                             [&](EArchive* archive) { return house->SerializeFrom(archive); }},
                            source, preload, EScene::kSaveBodyVersion, data, size, 1);
        Discard(house);
        return 0;
    }

    EArchiveStringTable::Create()->Clear();
    {
        EOpenHouse house(g_prototype);
        EOpenHouse copy(g_prototype);
        copy.SetIsNetCopy(true);
        house.SetNetCopy(&copy);
        for (const auto& child : g_prototype->mDoors)
        {
            ChildModelState& model = house.mDoorModels[child->mId];
            model.mId = child->mId;
            EOpenHouse::DoorState state;
            state.mId = child->mId;
            state.mSwing = EDoorAnimator(&house, child->AsDoor(), &model);
            house.GetDoorStates().emplace(child->mId, state);
            copy.GetDoorStates().emplace(child->mId, state);
        }
        const auto archive = vxfuzz::ReceivedArchive(data, size);
        for (int i = 0; i < kMaxDeltas && vxfuzz::HasBitsLeft(*archive) && !archive->HasReadFailed(); ++i)
            house.NetReadDelta(archive.get());
        house.SetNetCopy(nullptr);
    }
    return 0;
}
