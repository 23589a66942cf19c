// The map file's scene chunk: the reader.

#include "game/controller/Game.h"
#include "game/map/ESunLight.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EScene_MapChunk.h"
#include "game/scene/EditorHooks.h"
#include "game/scene/SceneAppHooks.h"
#include "game/scene/ScenePartHooks.h"
#include "game/scene/SceneTerrain.h"
#include "game/sound/EAmbientSoundManager.h"
#include "game/world/EActor.h"
#include "game/world/ESceneCamera.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitResources.h"
#include "render/CoreTime.h"
#include "render/TerrainSectors.h"

#include <algorithm>
#include <vector>

// Reads the scene chunk of a map file into an EScene, front to back. LoadMap checks the header and
// the terrain bytes first, then empties the scene and hands the rest to ReadMapChunk, which fills
// it with the help of the functions in the anonymous namespace. The file version decides which
// fields exist, so a read finds its place only if what came before it took exactly its own bytes.
// A field that cannot be read therefore ends the load with false, and the scene then keeps
// whatever was already read.
extern ConsoleVar k7_defaultbasepos_x;
extern ConsoleVar k7_defaultbasepos_y;

namespace
{

using maprecord::BytesLeft;
using maprecord::ReadByte;
using maprecord::ReadFloat;
using maprecord::ReadInt;

constexpr const char* kCutShort = "?Scene chunk ends early";

bool InGame()
{
    return QOR::Game::GetInstance() != nullptr;
}

// A count that the bytes left can hold at recordBytes each.
bool ReadCount(BLFile* file, int64_t recordBytes, int32_t& count)
{
    // The product is taken in 64 bits so that a huge count cannot wrap round and pass. With 8
    // bytes a record and 20 bytes left, a count of 2 passes (16) and 3 fails (24). On failure the
    // caller's count is untouched.
    int32_t read = 0;
    if (!ReadInt(file, read) || read < 0 || static_cast<int64_t>(read) * recordBytes > BytesLeft(file))
        return false;
    count = read;
    return true;
}

bool ReadFloats(BLFile* file, float* values, int32_t count)
{
    // A failure part way leaves the earlier values overwritten, so callers must drop the array
    // when this returns false.
    for (int32_t i = 0; i < count; ++i)
    {
        if (!ReadFloat(file, values[i]))
            return false;
    }
    return true;
}

// The loading page's progress, in game only. Within a running range a value
// is passed on only when it is more than 0.01 above the last one, or, where
// asked, when more than 0.1 s passed since the last report.
class LoadProgress
{
public:
    // Whether a game runs is asked once, here; LoadMap and ReadMapChunk each make their own
    // object, and a new one starts again with a last value of 0.
    LoadProgress() : mActive(InGame()) {}

    void Set(float fraction)
    {
        if (!mActive)
            return;
        // Set has no threshold of its own. It records value and time even when no hook is
        // installed, so that Step measures from the latest milestone.
        mLast = fraction;
        mLastTimeMs = GetCoreTimeMs();
        const SceneAppHooks& hooks = GetSceneAppHooks();
        if (hooks.setLoadingProgress)
            hooks.setLoadingProgress(fraction);
    }
    // Step i of n in the range from..to.
    void Step(float from, float to, int32_t i, int32_t n, bool timed = false)
    {
        // The test on n also keeps an empty list from dividing by zero.
        if (!mActive || n <= 0)
            return;
        // For 100 objects in the range 0.65 to 0.9, with 0.65 reported last, step 3 gives 0.6575
        // and is held back, while step 5 gives 0.6625 and is passed on.
        const float fraction = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
        if (fraction > mLast + 0.01f || (timed && GetCoreTimeMs() - mLastTimeMs > 100))
            Set(fraction);
    }

private:
    bool mActive;
    float mLast = 0.0f;
    int32_t mLastTimeMs = 0;
};

// The weather block; weather holds the scene's values on entry, and what
// older files leave out keeps its value.
bool ReadMapWeather(BLFile* file, int32_t version, MapWeatherValues& weather)
{
    // Stays at -1, outside the 0 to 2 that a read density is clamped to, unless the file has the
    // single-density form of fog.
    weather.fogDensity = -1.0f;
    // These files have no weather block, so not a byte is read here. Fog distances, fog colour,
    // wind and storm speed keep the scene's values.
    if (version < 266)
    {
        weather.rain = 0.0f;
        weather.hail = 0.0f;
        weather.snow = 0.0f;
        weather.fogMode = 0;
        weather.storm = 0.0f;
        return true;
    }
    if (!ReadFloat(file, weather.rain))
        return false;
    weather.rain = mapchunk::Clamp(weather.rain, 0.0f, 1.0f);
    // Versions 266 to 308 store no hail; it is set to 0 rather than kept from the scene.
    weather.hail = 0.0f;
    if (version >= 309)
    {
        if (!ReadFloat(file, weather.hail))
            return false;
        weather.hail = mapchunk::Clamp(weather.hail, 0.0f, 1.0f);
    }
    if (version >= 307)
    {
        if (!ReadByte(file, weather.fogMode) || !ReadFloat(file, weather.fogStart) ||
            !ReadFloat(file, weather.fogRange))
            return false;
        weather.fogStart = mapchunk::Clamp(weather.fogStart, 0.0f, 10.0f);
        weather.fogRange = mapchunk::Clamp(weather.fogRange, 0.0f, 10.0f);
    }
    else
    {
        // one fog intensity, which the fog turns into its mode and distances
        float density = 0.0f;
        if (!ReadFloat(file, density))
            return false;
        weather.fogDensity = mapchunk::Clamp(density, 0.0f, 2.0f);
    }
    if (!ReadFloat(file, weather.storm))
        return false;
    weather.storm = mapchunk::Clamp(weather.storm, 0.0f, 1.0f);
    // Versions 266 to 282 hold one more byte here. It is read only to keep the position right for
    // the snow value that follows.
    uint8_t ignored = 0;
    if (version < 283 && !ReadByte(file, ignored))
        return false;
    // Unlike the wind, a storm speed the file lacks gets a fixed value and not the scene's earlier
    // one.
    weather.stormSpeed = 2.0f;
    if (version >= 307)
    {
        if (!ReadFloat(file, weather.stormSpeed))
            return false;
        weather.stormSpeed = mapchunk::Clamp(weather.stormSpeed, 1.0f, 3.0f);
    }
    if (!ReadFloat(file, weather.snow))
        return false;
    weather.snow = mapchunk::Clamp(weather.snow, 0.0f, 1.0f);
    if (version >= 269)
    {
        if (!ReadFloat(file, weather.windStrength))
            return false;
        weather.windStrength = mapchunk::Clamp(weather.windStrength, 0.0f, 1.0f);
    }
    if (version >= 306)
    {
        if (!ReadFloat(file, weather.windDirection))
            return false;
        weather.windDirection = mapchunk::WrapDegrees(weather.windDirection);
    }
    if (version >= 270)
    {
        for (uint8_t& component : weather.fogColor)
        {
            if (!ReadByte(file, component))
                return false;
        }
    }
    return true;
}

// Handles both forms of the list. The narrow form only asks the manager for each distinct name in
// file order. The wide form first gathers the files the named prototypes depend on, lets a running
// game drop everything else, and then asks for the whole set. A missing manager is tolerated: the
// names are still read, so the file position stays right for the objects.
bool ReadMapPrototypeList(BLFile* file, int32_t version, LoadProgress& progress)
{
    const bool wide = version >= mapchunk::kFirstWithWidePrototypeList;
    int32_t count = 0;
    // a name holds at least its length and its terminator
    if (!ReadCount(file, wide ? 6 : 5, count))
    {
        ConsolePrintf("%s", kCutShort);
        return false;
    }
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    BLMapTree<BLWString, uint8_t> keep;
    std::vector<BLWString> ordered;
    std::vector<BLWString> children;
    for (int32_t i = 0; i < count; ++i)
    {
        BLWString name;
        if (!maprecord::ReadName(file, wide, name))
        {
            ConsolePrintf("%s", kCutShort);
            return false;
        }
        // Duplicates are compared by this converted name, so two spellings that convert to the
        // same name count as one.
        name = mapchunk::MapPrototypeName(name);
        if (wide)
            progress.Step(0.15f, 0.4f, i + 1, count, true);
        else if (2 * (i + 1) == count)
            progress.Set(0.3f);
        // A repeated name still counts as a step of the progress above, which follows the file's
        // count and not the distinct names.
        if (keep.Find(name) != nullptr)
            continue;
        keep.Insert(name, 1);
        ordered.push_back(name);
        if (wide && prototypes != nullptr)
        {
            if (EPrototype* prototype = prototypes->GetPrototype(name))
                prototype->CollectPrototypeFiles(children);
        }
    }
    if (wide)
    {
        // The children have to be in the set before the purge below, as that set is all the
        // manager is told to keep.
        for (const BLWString& child : children)
        {
            if (keep.Find(child) == nullptr)
                keep.Insert(child, 1);
        }
        if (InGame() && prototypes != nullptr)
            prototypes->PurgeUnused(keep);
        // Rebuilt from the set so that the second pass covers the children too, each name once and
        // in the map's order instead of the file's.
        ordered.clear();
        for (auto* node = keep.First(); node != nullptr; node = keep.Next(node))
            ordered.push_back(node->mKey);
    }
    const int32_t loads = static_cast<int32_t>(ordered.size());
    for (int32_t i = 0; i < loads; ++i)
    {
        if (prototypes != nullptr)
            prototypes->GetPrototype(ordered[static_cast<size_t>(i)]);
        if (wide)
            progress.Step(0.4f, 0.65f, i + 1, loads);
        else if (2 * (i + 1) == loads)
            progress.Set(0.5f);
    }
    return true;
}

// Makes one actor, reads its record and registers it. Until AddActor accepts it the actor belongs
// to this function, which deletes it on each way out before that. With keep false the record is
// read only to move the file past it, and the result is still true.
bool ReadMapActor(EScene& scene, BLFile* file, int32_t type, bool keep)
{
    EActor* actor = scene.CreateActor(type, -1, 0, false);
    if (actor == nullptr)
        return false;
    // the class logs its own line
    if (!actor->ReadMapData(file))
    {
        delete actor;
        return false;
    }
    if (!keep)
    {
        delete actor;
        return true;
    }
    // AddActor hands back the actor now registered under the id; another pointer than the one
    // passed in means the id was already taken.
    if (scene.AddActor(actor, false) != actor)
    {
        ConsolePrintf("?Map actor id %d is used twice", actor->GetId());
        delete actor;
        return false;
    }
    // Told only after registration, so the editor's hook gets an actor the scene already holds.
    if (type == kActorDecal && IsEditorMode() && GetEditorHooks().onMapElementRead)
        GetEditorHooks().onMapElementRead(actor);
    return true;
}

// A generic object: made empty for its type, read (its reader sets the
// prototype; the readers of houses, plain objects and persons register the
// object themselves, and the scene then hands back the same object), then
// registered; one that cannot be read fails the load.
bool ReadMapObject(EScene& scene, BLFile* file, int32_t type)
{
    EActor* actor = scene.CreateActor(type, -1, 0, false);
    EGenericObject* object = EActor::AsGenericObject(actor);
    // Covers both a type for which nothing was made and an actor that is no generic object;
    // deleting a null pointer does nothing in the first case.
    if (object == nullptr)
    {
        delete actor;
        return false;
    }
    if (!object->ReadMapData(file))
    {
        ConsolePrintf("?%s object could not be read from the map", GetActorTypeName(type));
        delete object;
        return false;
    }
    if (scene.AddActor(object, false) != object)
    {
        ConsolePrintf("?Map actor id %d is used twice", object->GetId());
        delete object;
        return false;
    }
    return true;
}

// The list is a count followed by that many records. The first record that fails ends it, since
// the start of the next one is then unknown; actors added before it stay in the scene.
bool ReadMapActorList(EScene& scene, BLFile* file, int32_t type)
{
    int32_t count = 0;
    if (!ReadCount(file, mapchunk::kMinActorChunkBytes, count))
    {
        ConsolePrintf("%s", kCutShort);
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        if (!ReadMapActor(scene, file, type, true))
            return false;
    }
    return true;
}

// Reads a list that only the editor keeps. Newer files put the list's size in bytes in front of
// it, so the game can jump over it without making a single actor, while the editor reads it and
// checks that it ended where the size says.
bool ReadMapEditorList(EScene& scene, BLFile* file, int32_t version, int32_t type)
{
    const bool editor = IsEditorMode();
    if (version < mapchunk::kFirstWithSizedLists)
    {
        // older files have a plain list: read in both modes, kept in the
        // editor only
        int32_t count = 0;
        if (!ReadCount(file, mapchunk::kMinActorChunkBytes, count))
        {
            ConsolePrintf("%s", kCutShort);
            return false;
        }
        for (int32_t i = 0; i < count; ++i)
        {
            if (!ReadMapActor(scene, file, type, editor))
                return false;
        }
        return true;
    }
    int32_t size = 0;
    // The size includes the list's own count, so an empty list has size 4 and anything smaller is
    // invalid.
    if (!ReadInt(file, size) || size < 4 || size > BytesLeft(file))
    {
        ConsolePrintf("?Invalid %s list size", GetActorTypeName(type));
        return false;
    }
    const int32_t start = file->GetPosition();
    // Added in 64 bits so that a position near the int limit cannot overflow. From position 1000,
    // a size of 204 puts the end at 1204.
    const int64_t end = static_cast<int64_t>(start) + size;
    if (!editor)
    {
        // the game does not make these: one seek past the list
        if (file->Seek(size, 2) != end)
        {
            ConsolePrintf("%s", kCutShort);
            return false;
        }
        return true;
    }
    if (!ReadMapActorList(scene, file, type))
        return false;
    // Records that together took more or fewer bytes than announced fail the load, because the
    // next section would be read from the wrong place.
    if (file->GetPosition() != end)
    {
        ConsolePrintf("?Invalid %s list size", GetActorTypeName(type));
        return false;
    }
    return true;
}

} // namespace

bool EScene::LoadMap(BLFile* file)
{
    if (file == nullptr)
        return false;

    // What can be checked without changing the scene is checked first: the
    // version, the flag byte, the counter and the whole terrain block.
    int32_t version = 0;
    if (!ReadInt(file, version))
    {
        ConsolePrintf("%s", kCutShort);
        return false;
    }
    // Refuses chunks newer than this reader knows; there is no lower limit, and older versions are
    // handled by the gates further on.
    if (version >= kMapChunkVersion + 1)
    {
        ConsolePrintf("?Invalid scene version");
        return false;
    }
    uint8_t flag = 0;
    int32_t lastId = 0;
    int32_t width = 0;
    int32_t height = 0;
    // The || operators run left to right, which keeps these reads in file order, with the flag
    // byte left out for versions that lack it.
    if ((version >= mapchunk::kFirstWithFlagByte && !ReadByte(file, flag)) || !ReadInt(file, lastId) ||
        !ReadInt(file, width) || !ReadInt(file, height))
    {
        ConsolePrintf("%s", kCutShort);
        return false;
    }
    // Only one terrain size is accepted, which is why the height block can be read below with a
    // constant byte count.
    if (width != mapchunk::kTerrainSize || height != mapchunk::kTerrainSize)
    {
        ConsolePrintf("?Invalid map size");
        return false;
    }
    std::vector<uint8_t> heightBytes;
    if (!maprecord::ReadBytes(file, mapchunk::kHeightBytes, heightBytes))
    {
        ConsolePrintf("?Error reading terrain data");
        return false;
    }

    // Stays set from before the scene is emptied until ReadMapChunk has returned, whether that
    // succeeded or not.
    mLoadingMap = true;
    LoadProgress progress;
    progress.Set(0.0f);
    // The point of no return: a failure after this does not bring the previous scene back.
    Clear();
    ++mMapLoadsBegun;
    progress.Set(0.1f);
    if (mCamera)
        mCamera->MarkChanged();
    kit::PurgeAllResourceManagers();
    // The purge of unused prototypes belongs to the wide list. Maps from before it get their
    // clean-up here instead, ahead of the objects that will ask for new ones.
    if (version < mapchunk::kFirstWithWidePrototypeList && InGame())
    {
        if (EPrototypeManager* prototypes = EPrototypeManager::GetInstance())
            prototypes->UnloadAllButPrecached();
    }
    mMapFlag = flag;
    mNextActorId = lastId;
    mTerrainWidth = width;
    mTerrainHeight = height;
    mHeights.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Heights are stored low byte first and are put together by hand, so the result does not
    // depend on the machine's byte order: the bytes 0x34, 0x12 give 0x1234.
    for (size_t i = 0; i < mHeights.size(); ++i)
        mHeights[i] = static_cast<uint16_t>(heightBytes[2 * i] | (heightBytes[2 * i + 1] << 8));

    const bool ok = ReadMapChunk(file, version);
    mLoadingMap = false;
    if (ok)
    {
        // Done only for a map that was read completely, and after the loading flag is down.
        ApplySceneTerrainFloor(*this);
        kit::PurgeAllResourceManagers();
    }
    return ok;
}

// Walks the chunk after the terrain heights. Sections must stay in this order, since it is the
// order of the file; a section the version lacks takes no bytes and mostly gets a default or is
// emptied. Work that needs several sections, such as persons finding their houses, waits until the
// lists are in.
bool EScene::ReadMapChunk(BLFile* file, int32_t version)
{
    LoadProgress progress;
    const bool editor = IsEditorMode();
    auto cutShort = []
    {
        ConsolePrintf("%s", kCutShort);
        return false;
    };

    BLString terrainFile;
    if (!ReadStringFromFile(file, terrainFile))
        return cutShort();
    mTerrainFile = terrainFile.IsEmpty() ? BLString("base:/maps/default/default.vft") : terrainFile;

    // The initial values are the defaults for older files. Slots 0 and 1 are specular, 2 to 4 tone
    // mapping, and 6 to 10 glow and sun. The bloom switch is a byte of its own, so the floats of
    // its group start at render + 6.
    float render[11] = {0.0f, 0.1f, 0.0f, 1.4f, 0.8f, 0.0f, 0.05f, 1.5f, 0.333f, 0.0f, 1.0f};
    uint8_t bloom = 0;
    if (version >= mapchunk::kFirstWithSpecular && !ReadFloats(file, render, 2))
        return cutShort();
    if (version >= mapchunk::kFirstWithToneMapping && !ReadFloats(file, render + 2, 3))
        return cutShort();
    if (version >= mapchunk::kFirstWithBloom && (!ReadByte(file, bloom) || !ReadFloats(file, render + 6, 5)))
        return cutShort();
    mTerrainSpecularExponent = render[0];
    mTerrainSpecularMultiplier = render[1];
    mToneBrightness = render[2];
    mToneContrast = render[3];
    mToneSaturation = render[4];
    mBloomActive = bloom != 0;
    mGlowBias = render[6];
    mGlowExponent = render[7];
    mGlowScale = render[8];
    mGlowBlurOffset = render[9];
    mSunIntensity = render[10];
    if (GetSceneAppHooks().setSunIntensity)
        GetSceneAppHooks().setSunIntensity(mSunIntensity);
    ApplyBloom();
    ApplyToneMapping();

    // a boundary read that fails would leave the rest misaligned
    if (version >= mapchunk::kFirstWithOuterBounds && !mMapBoundary.ReadMapData(file))
        return false;
    if (version >= mapchunk::kFirstWithInnerBounds && !mMapInnerBoundary.ReadMapData(file))
        return false;
    // The map's ground before anything stands on it: the grid's corners,
    // all stale since the scene was emptied, are traced from the physics
    // height field the heights make (else from the one of the map before,
    // or the flat field of a terrain without heights, and a corner traced
    // again later would fall to the map's own ground).
    ApplySceneTerrainHeights(*this);
    progress.Set(0.15f);

    // generic objects: each record needs its type and its chunk's version
    int32_t objectCount = 0;
    // The count comes before the prototype list, though the objects come after it. The check
    // against the bytes left thus still includes that list and is only an upper bound.
    if (!ReadCount(file, 8, objectCount))
        return cutShort();
    // Must come before the objects, whose readers set their prototypes.
    if (version >= mapchunk::kFirstWithPrototypeList && !ReadMapPrototypeList(file, version, progress))
        return false;
    progress.Set(0.65f);
    for (int32_t i = 0; i < objectCount; ++i)
    {
        int32_t type = 0;
        if (!ReadInt(file, type))
            return cutShort();
        // Older files store a bit number instead of the bit: 5 becomes 32. The remainder keeps the
        // shift below 32, as a wider one would be undefined, and the unsigned 1 allows bit 31.
        if (version < mapchunk::kFirstWithTypeBits)
            type = static_cast<int32_t>(1u << (static_cast<uint32_t>(type) % 32u));
        if (!IsGenericActorType(type))
        {
            ConsolePrintf("?Map object of unknown type %d", type);
            return false;
        }
        if (!ReadMapObject(*this, file, type))
            return false;
        progress.Step(0.65f, 0.9f, i + 1, objectCount);
    }

    // Liquids have no version gate; their list is expected in every file.
    if (!ReadMapActorList(*this, file, kActorLiquid))
        return false;
    progress.Set(0.91f);
    // A list of actors together with the first version that stores it.
    struct Gated
    {
        int32_t since;
        int32_t type;
    };
    // The entries stand in file order and must not be sorted otherwise. A version 259 file, for
    // instance, has the first five lists and none from the triggers on.
    for (const Gated& list :
         {Gated{257, kActorVirtualObject}, Gated{258, kActorPath}, Gated{259, kActorFireObject},
          Gated{259, kActorForceField}, Gated{259, kActorForceVolume}, Gated{260, kActorTrigger},
          Gated{262, kActorStreet}, Gated{262, kActorSpawnPoint}})
    {
        if (version >= list.since && !ReadMapActorList(*this, file, list.type))
            return false;
        if (list.type == kActorForceVolume)
            progress.Set(0.92f);
    }

    // Files before 261 store no time and start at noon.
    SceneTime time{12, 0, 0};
    if (version >= 261 &&
        (!ReadInt(file, time.hours) || !ReadInt(file, time.minutes) || !ReadInt(file, time.seconds)))
        return cutShort();
    mTimeOfDay = time;
    mSecondFraction = 0.0f;
    if (editor && GetEditorHooks().onTimeOfDay)
        GetEditorHooks().onTimeOfDay(time.hours, time.minutes, time.seconds);

    if (version >= 265 && !ReadMapEntryPoints(file))
        return false;
    progress.Set(0.93f);

    // Starts from the scene's present weather so that values an older file lacks survive. Nothing
    // is applied yet, because the flash value comes much later in the file.
    MapWeatherValues weather = GetMapWeather();
    if (!ReadMapWeather(file, version, weather))
        return cutShort();

    if (version >= 267)
    {
        BLString ambient;
        if (!ReadStringFromFile(file, ambient))
            return cutShort();
        // Versions 267 to 303 do store a name, and it must be read to get past it, but the default
        // gradient is used in its place.
        SetAmbientGradient(version >= 304 ? ambient : BLString("default.tga"));
    }
    BLString sun("default.tga");
    if (version >= 305 && !ReadStringFromFile(file, sun))
        return cutShort();
    SetSunGradient(sun);
    progress.Set(0.94f);

    if (version >= 268 && !ReadMapEditorList(*this, file, version, kActorDetailPolygon))
        return false;
    if (version >= 271 && !ReadMapActorList(*this, file, kActorWaitingPoint))
        return false;
    progress.Set(0.95f);
    if (version >= 272)
    {
        if (!ReadMapActorList(*this, file, kActorAmbientPolygon))
            return false;
        // Waits for the complete list of polygons; older files have none, so the other branch
        // clears the sounds and the grid's ambient bits.
        RebuildAmbientEmitters();
    }
    else
    {
        mAmbientSounds->Clear();
        mGrid.ClearAmbientBits();
    }
    progress.Set(0.96f);

    if (version >= 273)
    {
        // Position first, then rotation, three floats each. Older files leave both members as they
        // are, and the camera is still set from them at the end.
        float pose[6];
        if (!ReadFloats(file, pose, 6))
            return cutShort();
        mCameraStartPosition = kit::Vector(pose[0], pose[1], pose[2], 1.0f);
        mCameraStartRotation = kit::Vector(pose[3], pose[4], pose[5], 1.0f);
    }
    // Called for all versions, as it checks the version for each of its parts itself.
    if (!ReadMapLocationsAndPools(file, version))
        return false;

    if (version >= 277 && !ReadMapActorList(*this, file, kActorBridgeInstallPoint))
        return false;
    if (version >= 278 && !ReadMapActorList(*this, file, kActorStoppingPoint))
        return false;
    progress.Set(0.97f);

    // Lists and positions are reset ahead of the version check, so a file older than 280 ends with
    // empty lists and the default base position.
    for (std::vector<MapPoint>& list : mWaypointLists)
        list.clear();
    mBasePosition = kit::Vector(k7_defaultbasepos_x.GetFloat(), k7_defaultbasepos_y.GetFloat(), 0.0f);
    mTargetPosition = kit::Vector(0.0f, 0.0f, 0.0f);
    if (version >= 280)
    {
        float positions[4];
        if (!ReadFloats(file, positions, 4))
            return cutShort();
        // (0, 0) stands for "no base position of its own"
        if (positions[0] != 0.0f || positions[1] != 0.0f)
            mBasePosition = kit::Vector(positions[0], positions[1], 0.0f);
        mTargetPosition = kit::Vector(positions[2], positions[3], 0.0f);
        int32_t lists = 0;
        // Each list needs at least the 4 bytes of its own count, and each point in it two floats,
        // 8 bytes.
        if (!ReadCount(file, 4, lists))
            return cutShort();
        for (int32_t index = 0; index < lists; ++index)
        {
            int32_t points = 0;
            if (!ReadCount(file, 8, points))
                return cutShort();
            for (int32_t k = 0; k < points; ++k)
            {
                MapPoint point;
                if (!ReadFloat(file, point.x) || !ReadFloat(file, point.y))
                    return cutShort();
                // Points of lists beyond those the scene has are read to keep the position, then
                // dropped.
                if (index < kWaypointLists)
                    mWaypointLists[index].push_back(point);
            }
        }
    }
    mTargetName = BLString("");
    if (version >= 281 && !ReadStringFromFile(file, mTargetName))
        return cutShort();

    if (version >= 286 && !ReadMapEditorList(*this, file, version, kActorDecal))
        return false;
    progress.Set(0.98f);

    std::fill(std::begin(mScoring), std::end(mScoring), 0);
    if (version >= 282)
    {
        int32_t values[26] = {};
        // Versions 282 to 307 store 23 values. The last three of the array then stay 0, and so do
        // mScoring[21] to mScoring[23], which are filled from them.
        const int32_t stored = version >= 308 ? 26 : 23;
        for (int32_t i = 0; i < stored; ++i)
        {
            if (!ReadInt(file, values[i]))
                return cutShort();
        }
        // the file's order: values 1 to 21, 25 and 26, then the medals
        for (int32_t i = 0; i < 21; ++i)
            mScoring[i] = values[i];
        mScoring[24] = values[21];
        mScoring[25] = values[22];
        mScoring[21] = values[23];
        mScoring[22] = values[24];
        mScoring[23] = values[25];
    }

    weather.flash = 0.0f;
    if (version >= 283)
    {
        if (!ReadFloat(file, weather.flash))
            return cutShort();
        weather.flash = mapchunk::Clamp(weather.flash, 0.0f, 1.0f);
    }
    // First moment the weather is complete: the block read earlier plus the flash value above.
    ApplyMapWeather(weather);

    if (version >= 284)
    {
        uint8_t reserved[21];
        // From 287 on, 21 bytes stand before the grid; they are read only to reach it. Versions
        // 284 to 286 go straight to the grid.
        if (version >= 287 && file->Read(reserved, 21) != 21)
            return cutShort();
        if (!mGrid.ReadMapData(file))
            return false;
        mGrid.RetraceAll();
        mGrid.MarkWater();
        progress.Set(0.99f);
    }

    if (mSun)
        mSun->SetTimeOfDay(mTimeOfDay.hours, mTimeOfDay.minutes, mTimeOfDay.seconds);
    if (mCamera)
    {
        mCamera->SetOrientation(mCameraStartRotation);
        mCamera->SetPosition(mCameraStartPosition);
        mCamera->MarkChanged();
    }
    // in a game, plain objects named as traffic lights set themselves up
    if (QOR::Game::GetInstance() != nullptr)
    {
        if (const ActorMap* objects = GetMapOfKind(kActorObject))
        {
            // The ids are copied first so that the walk over the map is finished before any object
            // is changed. Each id is then looked up afresh, and one that no longer yields an
            // object is skipped.
            std::vector<int32_t> ids;
            for (const ActorMap::Node* node = objects->First(); node != nullptr; node = objects->Next(node))
                ids.push_back(node->mKey);
            for (const int32_t id : ids)
                if (EGenericObject* object = GetGenericObject(id))
                    object->InitTrafficLight();
        }
    }
    // every person enters the open house its record named
    if (const ActorMap* persons = GetMapOfKind(kActorPerson))
    {
        // Left until now because a person's record can come before that of its house in the object
        // list. The ids are copied for the same reason as above.
        std::vector<int32_t> ids;
        for (const ActorMap::Node* node = persons->First(); node != nullptr; node = persons->Next(node))
            ids.push_back(node->mKey);
        for (const int32_t id : ids)
            if (EPerson* person = GetPerson(id))
                person->ResolveHouse();
    }
    if (QOR::Game::GetInstance() != nullptr)
        GroupDecalVisibility();

    // The router is prepared once all route-related lists are in, and before its own chunk is read
    // from the file below.
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->PrepareLoadedMap(!IsEditorMode());
    if (version >= 288)
    {
        const ScenePartHooks& parts = GetScenePartHooks();
        // Without the hook the chunk cannot be skipped either, as no size is read for it here, and
        // later sections would be misread; so the load fails.
        if (!parts.readRouterMapChunk)
        {
            ConsolePrintf("?No router to read the map's router chunk");
            return false;
        }
        if (!parts.readRouterMapChunk(file))
            return false;
    }

    kit::Vector direction(1.0f, 0.0f, 0.0f);
    float factorAgainst = 1.0f;
    float factorAlong = 1.0f;
    if (version >= 289)
    {
        float current[5];
        if (!ReadFloats(file, current, 5))
            return cutShort();
        direction = kit::Vector(current[0], current[1], current[2]);
        // The file holds the factor against the current first, while SetCurrent takes the factor
        // along it first. Keep the two apart when touching either line. Files before 289 pass the
        // x axis and a factor of 1 both ways.
        factorAgainst = current[3];
        factorAlong = current[4];
    }
    SetCurrent(direction, factorAlong, factorAgainst);

    if (version >= 291 && !ReadMapVoiceGrid(file))
        return false;
    if (version >= 293 && !ReadMapActorList(*this, file, kActorStartEntryPoint))
        return false;
    // the icons are drawn once a map is there, in the game and the editor
    if (mIconRenderer)
        mIconRenderer->SetEnabled(true);
    // the decals and detail polygons just read marked their floor tiles; the
    // floor file holds them baked already
    ClearTerrainSectorMarks();
    progress.Set(1.0f);
    return true;
}
