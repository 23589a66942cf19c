/*
 * Builds one object at a time, sets enough of its fields to give a record some content, and hands
 * its address to a common routine that writes it in up to four forms. The kind number, the form
 * and a flag are folded into one selector byte that goes with the seed's bytes. The objects live
 * on the stack inside their own blocks, so a record has to be written before its block ends. The
 * object world is made before the first prototype is looked up, and the scene is cleared after the
 * last object is gone.
 */
#pragma once
// The seeds of the object-record target (included once, by SeedWriter.cpp):
// records of every kind written by the program's writers, each into a map
// file, a packed archive file of the save body's version and a network
// copy. A vehicle is
// written once for every equipment type of the build.

#include "ObjectWorld.h"
#include "SeedWriter.h"
#include "game/map/ELiquid.h"
#include "game/map/EPolygon.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/EStartEntryPoint.h"
#include "game/map/EStoppingPoint.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EHouse.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/EDecal.h"
#include "game/world/EDetailPolygon.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/EMemoryArchive.h"

#include <string>
#include <vector>

namespace seeds
{

namespace objects
{

// Stride of the selector byte. The calls below use kinds 0 to 11, so a new kind needs a larger
// value here, which shifts the selectors of sources 1 and 2 and of the flag.
constexpr int kKinds = 12;

// Packs three values into one number with kind running fastest, then source (0 to 2), then the
// flag. Kind 1 from source 2 with the flag set gives 1 + 24 + 36 = 61. The largest value in use is
// 11 + 24 + 36 = 71, which fits the byte.
inline uint8_t Selector(int kind, int source, bool flag)
{
    return static_cast<uint8_t>(kind + kKinds * source + kKinds * 3 * (flag ? 1 : 0));
}

// The records of the actors, as map files, a save game and a copy.
inline void Write(const std::string& name, int kind, const std::vector<EActor*>& actors,
                  bool everySource = true)
{
    // Several actors go into the same file back to back, in the order of the vector.
    const auto map = [&](BLFile* file)
    {
        for (EActor* actor : actors)
            actor->WriteMapData(file);
    };
    const auto save = [&](EArchive* archive)
    {
        for (EActor* actor : actors)
            actor->SerializeTo(archive);
    };
    Seed("objects", name + "-map", Selected(Selector(kind, 0, false), MapFile(map, 0)));
    // Without everySource the plain map file is the only seed, which keeps the number of files
    // down for long series.
    if (!everySource)
        return;
    Seed("objects", name + "-map-compressed",
         Selected(Selector(kind, 0, false), MapFile(map, BLFF_COMPRESSED)));
    const auto archived = [&](EArchive& archive)
    {
        // The version is set before the first record, so the whole payload is written under one
        // version.
        archive.SetVersion(EScene::kSaveBodyVersion);
        save(&archive);
    };
    Seed("objects", name + "-save-packed-preloaded",
         Selected(Selector(kind, 1, true), ArchiveFile(archived, true)));
    const auto message = [&](EMemoryArchive& archive) { save(&archive); };
    // Here the version travels as an argument of Message, so the callback only writes the records.
    Seed("objects", name + "-copy",
         Selected(Selector(kind, 2, true), Message(message, EScene::kSaveBodyVersion)));
}

// Adds the corners (0,0), (size,0), (size,size), (0,size) at height 0. The first corner is not
// repeated at the end, and since points are added, the polygon should come in empty.
inline void Square(EPolygon& polygon, float size)
{
    polygon.SetRecordUndo(false);
    polygon.AddPoint(0, 0, 0, false);
    polygon.AddPoint(size, 0, 0, false);
    polygon.AddPoint(size, size, 0, false);
    polygon.AddPoint(0, size, 0, false);
}

inline void ObjectSeeds()
{
    vxfuzz::MakeObjectWorld();
    // One counter runs through the blocks, so ids depend on their order and on the number of
    // equipment types: with 20 types the vehicles get 100 to 119 and the person 120.
    int32_t id = 100;
    for (int32_t equipment : vxfuzz::kEquipmentTypes)
    {
        EPrototype* prototype = vxfuzz::FindFuzzPrototype(vxfuzz::VehiclePrototypePath(equipment));
        EVehicle vehicle(prototype);
        vehicle.SetFunctionType(equipment);
        vehicle.SetId(id++);
        vehicle.SetName(BLWString(u"Unit 1"));
        vehicle.SetPosition(kit::Vector(300.0f, -200.0f, 0.0f));
        // every equipment's map record; the save records of a few
        const bool every = equipment == 0 || equipment == 6 || equipment == 16 || equipment == 200;
        // Equipment 6 yields four seeds, from vehicle-6-map to vehicle-6-copy, while equipment 7
        // yields vehicle-7-map alone.
        Write("vehicle-" + std::to_string(equipment), 0, {&vehicle}, every);
    }
    {
        EPerson person(vxfuzz::FindFuzzPrototype(BLWString(vxfuzz::kPersonPrototypePath)));
        person.SetId(id++);
        person.SetName(BLWString(u"Walker"));
        person.SetPosition(kit::Vector(10.0f, 20.0f, 0.0f));
        // Left without id, name and position, so the same seed holds a filled record followed by
        // one with the constructor's values.
        EPerson unnamed(vxfuzz::FindFuzzPrototype(BLWString(vxfuzz::kPersonPrototypePath)));
        Write("person", 1, {&person, &unnamed});
    }
    {
        EHouse house(vxfuzz::FindFuzzPrototype(BLWString(vxfuzz::kHousePrototypePath)));
        house.SetId(id++);
        house.SetPosition(kit::Vector(-500.0f, 400.0f, 0.0f));
        Write("house", 2, {&house});
    }
    {
        EVirtualObject area;
        area.SetId(id++);
        area.SetName(BLWString(u"Yard"));
        EPolygon outline;
        Square(outline, 400.0f);
        area.SetOutline(outline);
        area.SetHeight(250.0f);
        area.SetTerrainType(BLString("Road Block"));
        Write("virtualobject", 3, {&area});
    }
    {
        ELiquid liquid;
        liquid.SetId(id++);
        EPolygon outline;
        Square(outline, 300.0f);
        liquid.SetPolygon(outline, false);
        liquid.SetLevel(12.0f);
        liquid.SetKind(1);
        liquid.SetWidth(40.0f);
        Write("liquid", 4, {&liquid});
    }
    {
        ESpawnPoint spawn;
        spawn.SetId(id++);
        spawn.SetPositionRaw(kit::Vector(50.0f, 60.0f, 0.0f));
        spawn.SetTimer(2.5f);
        Write("spawnpoint", 5, {&spawn});
    }
    {
        EStartEntryPoint entry(kit::Vector(700.0f, 100.0f, 0.0f), 150.0f);
        entry.SetId(id++);
        entry.SetDirection(kit::Vector(0.0f, 1.0f, 0.0f));
        Write("startentry", 6, {&entry});
    }
    {
        EStoppingPoint stop;
        stop.SetId(id++);
        stop.SetPosition(kit::Vector(-40.0f, 80.0f, 0.0f));
        Write("stoppingpoint", 7, {&stop});
    }
    {
        EWaitingPoint wait(kit::Vector(120.0f, -30.0f, 0.0f), 60.0f);
        wait.SetId(id++);
        wait.SetDirection(kit::Vector(1.0f, 0.0f, 0.0f));
        wait.SetCatchmentRadius(200.0f);
        wait.SetProbability(0.5f);
        Write("waitingpoint", 8, {&wait});
    }
    {
        ETrigger trigger;
        trigger.SetId(id++);
        trigger.SetName(BLWString(u"Gate"));
        EPolygon outline;
        Square(outline, 200.0f);
        trigger.SetOutline(outline);
        trigger.SetHeight(100.0f);
        Write("trigger", 9, {&trigger});
    }
    {
        EDecal decal;
        decal.SetId(id++);
        decal.SetTexture(BLWString(u"Textures/Decals/sample_c.tga"));
        decal.SetPosition(kit::Vector(30.0f, 40.0f, 0.0f));
        decal.SetWidth(64.0f);
        decal.SetHeight(32.0f);
        decal.SetRotation(0.5f);
        Write("decal", 10, {&decal});
    }
    {
        EDetailPolygon detail;
        detail.SetId(id++);
        // Filled in place through the polygon's own outline, where the area and the trigger take a
        // finished local polygon.
        Square(detail.GetOutline(), 250.0f);
        detail.SetHalfWidth(20.0f);
        detail.SetTextureScale(2.0f);
        Write("detailpolygon", 11, {&detail});
    }
    // Runs after the blocks above have destroyed their objects.
    EScene::GetInstance()->Clear();
}

} // namespace objects

inline void ObjectSeeds()
{
    objects::ObjectSeeds();
}

} // namespace seeds
