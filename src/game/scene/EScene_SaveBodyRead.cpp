// The save-game body: the reader. What can be checked without changing
// anything (the version, the modification, the installed parts) is checked
// before the scene is emptied; after that a failure keeps what was read so
// far, and the caller's recovery brings back a usable state.
//
// Counts are never used to allocate ahead: every entry is made only once
// its own bytes arrived, so a damaged count ends at the archive's end.

#include "audio/EMusicManager.h"
#include "game/controller/Game.h"
#include "game/map/ESunLight.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouterEnvironment.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EScene_SaveBody.h"
#include "game/scene/EVoiceGrid.h"
#include "game/scene/EditorHooks.h"
#include "game/scene/SceneAppHooks.h"
#include "game/scene/ScenePartHooks.h"
#include "game/scene/SceneTerrain.h"
#include "game/world/ESceneCamera.h"
#include "game/world/EntryExitPoint.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

#include <memory>
#include <utility>
#include <vector>

namespace
{

using savebody::ReadName;
using savebody::ReadVector;

// Rebuilds a scene from a save-game archive in one forward pass. SerializeFrom does the checks
// that need no change, empties the scene and hands over to ReadSaveBody, which reads clock,
// prototypes and terrain and then runs four stages: actors, registries, environment and parts. The
// fields carry no tags, so the order of the reads is the format, and moving one shifts what
// follows. A false result from a stage stops the later ones. The stages share the loading flags of
// the scene and the progress in g_progress.
constexpr const char* kCutShort = "?Save game ends early";

// The loading page's progress, passed on in steps of more than 0.01.
class BodyProgress
{
public:
    // Passes the value on without the step threshold, and may also go back, as a new load does
    // with 0.
    void Set(float fraction)
    {
        // Remembered even when no hook is installed, because Step measures its threshold from
        // here.
        mLast = fraction;
        const SceneAppHooks& hooks = GetSceneAppHooks();
        if (QOR::Game::GetInstance() != nullptr && hooks.setLoadingProgress)
            hooks.setLoadingProgress(fraction);
    }
    // Entry i of n in the range from..to.
    void Step(float from, float to, uint32_t i, uint32_t n)
    {
        // An empty list has no progress to report, and the division below would have a zero
        // divisor.
        if (n == 0)
            return;
        // Entry 50 of 100 in the range 0.15 to 0.4 gives 0.15 + 0.25 * 0.5 = 0.275. The index
        // stays below n, so the end of a range is reached only by the Set call after the loop.
        const float fraction = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
        // With 1000 entries over a range of 0.25 one entry adds 0.00025, so the hook is called
        // about once in 40 entries instead of for each.
        if (fraction > mLast + 0.01f)
            Set(fraction);
    }

private:
    float mLast = 0.0f;
};

// Limits a value to low..high, both included: 12 in the range 0 to 10 becomes 10.
float Clamp(float value, float low, float high)
{
    // Written as a negated comparison so that a NaN, for which every comparison is false, also
    // ends up at low.
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}

// A value that arrived only in part counts as missing.
bool ReadInt(EArchive* archive, int32_t& value)
{
    return archive->TakeInt(&value) == 4;
}

// The readers here compare the number of bytes taken with the size of the field: four for
// integers, floats and counts, one for a bool.
bool ReadFloat(EArchive* archive, float& value)
{
    return archive->TakeFloat(&value) == 4;
}

bool ReadBool(EArchive* archive, bool& value)
{
    return archive->TakeBool(&value) == 1;
}

bool ReadCount(EArchive* archive, uint32_t& value)
{
    return archive->TakeCount(&value) == 4;
}

// Count, then the numbers appended to the list.
bool ReadIntList(EArchive* archive, BLList<int32_t>& list)
{
    // The list is not emptied first, so values it already holds stay in front. When the archive
    // ends midway, the values read up to there stay in the list.
    uint32_t count = 0;
    if (!ReadCount(archive, count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        int32_t value = 0;
        if (!ReadInt(archive, value))
            return false;
        list.PushBack(value);
    }
    return true;
}

// Returns false in every case, so that a reader can report and give up in one return statement.
bool CutShort()
{
    ConsolePrintf("%s", kCutShort);
    return false;
}

bool Fail(const char* line)
{
    // The text goes through "%s", so a percent sign in it is printed and not taken as a format.
    ConsolePrintf("%s", line);
    return false;
}

// Shared by the stages of one load and replaced at the start of the next, so the threshold does
// not carry over.
BodyProgress g_progress;
// Counts the loads that passed the checks and emptied the scene, including those that failed
// afterwards. It is not counted down.
uint32_t g_saveGameLoads = 0;

} // namespace

uint32_t EScene::GetSaveGameLoadCount()
{
    return g_saveGameLoads;
}

// Returns true only when the whole body was read. A false result can mean an untouched scene or
// one filled in part, depending on whether Clear was reached.
bool EScene::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // ReadSaveBody gives up when there is no QOR::Game, so this comes before the scene is touched.
    savebody::EnsureGame();
    g_progress = BodyProgress();
    g_progress.Set(0.0f);

    // what refuses a body leaves the scene as it was
    const ScenePartHooks& parts = GetScenePartHooks();
    // These four parts are read through hooks without an installed check later on. The soundtrack
    // hook is not in the list because its absence has a fallback in ReadSaveBodyParts.
    for (const SceneArchivePart* part : {&parts.sun, &parts.router, &parts.ambientEmitters, &parts.radar})
    {
        if (!part->IsInstalled())
            return Fail("?Save game not read: a part of the world has no reader");
    }
    uint32_t version = 0;
    if (!ReadCount(archive, version))
        return CutShort();
    // Compared as unsigned, before the cast to int32_t further down: a value such as 0xFFFFFFFF is
    // refused here and cannot turn into version -1.
    if (version >= static_cast<uint32_t>(kSaveBodyVersion + 1))
        return Fail("Wrong fileversion detected!");
    BLString mod;
    if (!ReadName(archive, mod))
        return CutShort();
    // Read and compared before Clear, so a body of another modification costs the player nothing
    // of the running scene.
    if (!(mod == savebody::ActiveModName()))
        return Fail("Wrong mod in use!");
    // Set before the archive goes to the objects and parts that read themselves from it.
    archive->SetVersion(static_cast<int32_t>(version));

    // From here on the old scene is gone, and a failure can no longer return to it.
    Clear();
    g_progress.Set(0.1f);
    if (mCamera)
        mCamera->MarkChanged();
    StopAllSounds();
    EMusicManager* music = EMusicManager::GetInstance();
    if (music != nullptr)
        music->PauseAll();
    mLoadingSaveGame = true;
    ++g_saveGameLoads;
    // the actors restore their saved state: their set-up leaves out what
    // the state brings back (derived values, side effects)
    const bool wasReading = mReadingSaveGame;
    // The former value is kept and put back after the read, instead of a plain false, so an outer
    // read that had set the flag still finds it set.
    mReadingSaveGame = true;

    const bool ok = ReadSaveBody(archive, static_cast<int32_t>(version));
    mReadingSaveGame = wasReading;

    // Runs after a failed read too, otherwise the music paused above would stay paused.
    if (music != nullptr)
        music->ResumeAll();
    if (ok)
    {
        // Only a complete body gets its terrain applied. mLoadingSaveGame is still set during this
        // call, while mReadingSaveGame has already gone back to its former value.
        ApplySceneTerrain(*this);
        g_progress.Set(1.0f);
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->ResetTickWallTime();
    }
    mLoadingSaveGame = false;
    return ok;
}

// Reads the clock, the next actor ID, the prototypes and the heights itself, then calls the four
// stages in archive order.
bool EScene::ReadSaveBody(EArchive* archive, int32_t version)
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || !game->SerializeClockFrom(archive))
        return Fail("QOR::Game->SerializeFrom failed");
    g_progress.Set(0.15f);
    if (!ReadInt(archive, mNextActorId))
        return CutShort();

    // the prototypes in use: the rest are purged, these loaded
    int32_t count = 0;
    // This count is signed in the archive. A negative one is refused, since it would skip the loop
    // and become a huge number in the unsigned casts for the progress.
    if (!ReadInt(archive, count) || count < 0)
        return CutShort();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    BLMapTree<BLWString, uint8_t> keep;
    for (int32_t i = 0; i < count; ++i)
    {
        BLWString name;
        // The name is read even when there is no prototype manager, because its bytes must be
        // consumed for the next field to line up.
        if (!ReadName(archive, name))
            return CutShort();
        // The tree serves as a set of names, and the value 1 has no meaning of its own.
        keep.Insert(name, 1);
        EPrototype* prototype = prototypes != nullptr ? prototypes->GetPrototype(name) : nullptr;
        if (prototype != nullptr)
        {
            // A prototype can refer to further files. They join the set before PurgeUnused runs,
            // or the purge could drop what a kept prototype still needs.
            std::vector<BLWString> children;
            prototype->CollectPrototypeFiles(children);
            for (const BLWString& child : children)
                keep.Insert(child, 1);
        }
        g_progress.Step(0.15f, 0.4f, static_cast<uint32_t>(i), static_cast<uint32_t>(count));
    }
    if (prototypes != nullptr)
    {
        // Comes after the whole list is read: purging with a set filled only in part would throw
        // out prototypes named further on.
        prototypes->PurgeUnused(keep);
        uint32_t loaded = 0;
        for (auto* node = keep.First(); node != nullptr; node = keep.Next(node))
        {
            // Called for its effect of getting the prototype loaded before actors are created; the
            // result is not used.
            prototypes->GetPrototype(node->mKey);
            // The total is the size of the set and not the count from the archive, because child
            // files may have been added and repeated names fall together.
            g_progress.Step(0.4f, 0.65f, loaded++, static_cast<uint32_t>(keep.GetCount()));
        }
    }
    g_progress.Set(0.65f);

    int32_t height = 0;
    int32_t width = 0;
    // Height comes before width in the archive.
    if (!ReadInt(archive, height) || !ReadInt(archive, width))
        return CutShort();
    // Only the one default size is accepted, so the buffer below has a fixed size that does not
    // depend on numbers from the archive.
    if (height != kDefaultTerrainSize || width != kDefaultTerrainSize)
        return Fail("?Invalid map size");
    const int32_t heightBytes = kDefaultTerrainSize * kDefaultTerrainSize * 2;
    std::vector<uint8_t> bytes(static_cast<size_t>(heightBytes));
    // Read as one block into a local buffer: if it comes short, the terrain size and heights of
    // the scene are not yet changed.
    if (archive->ReadBlock(bytes.data(), heightBytes) != heightBytes)
        return CutShort();
    mTerrainWidth = width;
    mTerrainHeight = height;
    mHeights.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Two bytes make one height, the low byte first: 0x34, 0x12 becomes 0x1234 = 4660. Putting it
    // together by hand gives the same result on any byte order.
    for (size_t i = 0; i < mHeights.size(); ++i)
        mHeights[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    mGrid.RetraceAll();

    // The && chain stops at the first stage that fails, which matters because the archive then no
    // longer stands at the start of the next one.
    return ReadSaveBodyActors(archive) && ReadSaveBodyRegistries(archive) &&
           ReadSaveBodyEnvironment(archive) && ReadSaveBodyParts(archive, version);
}

// Works in two passes over the same number of actors: the first creates and registers them, the
// second reads their states and activates them.
bool EScene::ReadSaveBodyActors(EArchive* archive)
{
    // the directory: every actor exists with its identifier before any
    // state that names another one is read
    uint32_t actors = 0;
    if (!ReadCount(archive, actors))
        return CutShort();
    for (uint32_t i = 0; i < actors; ++i)
    {
        int32_t id = 0;
        int32_t type = 0;
        if (!ReadInt(archive, id) || !ReadInt(archive, type))
            return CutShort();
        // The pointer owns the actor until the registration has succeeded, so each early return
        // before that deletes it.
        std::unique_ptr<EActor> actor(CreateActor(type, id, 0, false));
        if (actor == nullptr)
        {
            ConsolePrintf("?Save game: unknown actor type %d (ID = %d)", type, id);
            return false;
        }
        EGenericObject* object = EActor::AsGenericObject(actor.get());
        bool isStatic = false;
        if (object != nullptr)
        {
            // Only generic objects have this byte, so the type decides the length of an entry: 8
            // bytes without it, 9 with it.
            if (!ReadBool(archive, isStatic))
                return CutShort();
            object->SetStatic(isStatic);
        }
        // a second entry of an identifier would stay unregistered and never
        // be activated
        if (RegisterActorForLoad(actor.get(), false) != actor.get())
        {
            ConsolePrintf("?Save game: actor ID %d is listed twice", actor->GetId());
            return false;
        }
        // the registration judges the still empty object; the flag the game
        // saved is the one that holds, and with it the per-frame update
        if (object != nullptr && object->IsStatic() != isStatic)
        {
            object->SetStatic(isStatic);
            // Static objects stay out of the per-frame update. The table is touched only when the
            // registration changed the flag, so an object whose flag held is not appended a second
            // time.
            if (isStatic)
                mUpdateTable.Remove(actor.get());
            else
                mUpdateTable.Append(actor.get());
        }
        // The scene's lists hold the actor now, and the local owner must let go of it.
        actor.release();
        g_progress.Step(0.65f, 0.75f, i, actors);
    }
    g_progress.Set(0.75f);

    // Stands between directory and states in the archive. The actors are registered by now, but
    // have none of their saved state yet.
    if (!SerializeFireHosesFrom(archive))
        return false;

    for (uint32_t i = 0; i < actors; ++i)
    {
        int32_t id = 0;
        if (!ReadInt(archive, id))
            return CutShort();
        // States are matched by ID and not by position, so they may come in another order than the
        // directory.
        EActor* actor = mActors.FindValue(id);
        if (actor == nullptr)
        {
            ConsolePrintf("node->GetElement()->SerializeFrom failed (ID = %d)", id);
            return false;
        }
        // The result is kept until the ID has been checked, because a failed read may have changed
        // the ID as well.
        const bool read = actor->SerializeFrom(archive);
        // the record carries its own identifier: one naming another actor
        // would leave this one in the lists under an identifier it no
        // longer has, so it keeps the one it is filed under and the read
        // fails
        if (actor->GetId() != id)
        {
            ConsolePrintf("?Save game: the state filed under actor ID %d names ID %d", id, actor->GetId());
            actor->SetId(id);
            return false;
        }
        if (!read)
        {
            ConsolePrintf("node->GetElement()->SerializeFrom failed (name = %S, ID = %d)",
                          actor->GetName().GetText(), id);
            return false;
        }
        // An actor is activated as soon as its own state is in. Actors further on in the list
        // exist at this moment, but still without their state.
        ActivateLoadedActor(actor);
        g_progress.Step(0.75f, 0.9f, i, actors);
    }
    // the streets came without a rebuild of their networks each
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->RebuildStreetNetworks();
    g_progress.Set(0.9f);
    return true;
}

// Restores the lists that refer to actors by ID, so it must run after the actor stage. Camera,
// boundaries and entry points follow in the same stage.
bool EScene::ReadSaveBodyRegistries(EArchive* archive)
{
    // selections: identifiers that name no object are passed over; the
    // object's selection bit follows its list (the bits the objects' own
    // records brought back go first)
    for (ActorMap::Node* node = mGenericObjects.First(); node != nullptr; node = mGenericObjects.Next(node))
    {
        if (EGenericObject* object = EActor::AsGenericObject(node->mValue))
            object->mSelectionMask = 0;
    }
    // The number of slots is fixed by the code and not stored; each slot has only its own count.
    for (int32_t slot = 0; slot < kPlayerSlots; ++slot)
    {
        uint32_t count = 0;
        if (!ReadCount(archive, count))
            return CutShort();
        for (uint32_t i = 0; i < count; ++i)
        {
            int32_t id = 0;
            if (!ReadInt(archive, id))
                return CutShort();
            EGenericObject* object = GetGenericObject(id);
            // The selection bit also catches repeats. IDs 7, 7, 9 with no object 9 leave a single
            // entry for 7.
            if (object != nullptr && !object->IsSelectedBy(slot))
            {
                object->Select(slot);
                // Filled directly and not through AddToSelectionOf, so a restored selection passes
                // no in-game checks, plays no acknowledgement and does not set mSelectionChanged.
                mSelections[slot].push_back(object);
            }
        }
    }

    // traffic light groups: a group already held keeps its lights
    uint32_t groups = 0;
    if (!ReadCount(archive, groups))
        return CutShort();
    for (uint32_t i = 0; i < groups; ++i)
    {
        int32_t key = 0;
        int32_t currentLight = 0;
        uint32_t members = 0;
        if (!ReadInt(archive, key) || !ReadInt(archive, currentLight) || !ReadCount(archive, members))
            return CutShort();
        BLMapTree<int32_t, EObject*> lights;
        for (uint32_t m = 0; m < members; ++m)
        {
            int32_t light = 0;
            int32_t id = 0;
            if (!ReadInt(archive, light) || !ReadInt(archive, id))
                return CutShort();
            EObject* object = EActor::AsObject(GetGenericObject(id));
            // The first object listed for a light keeps its place. A later one for the same light
            // is dropped, as is an ID that names no EObject.
            if (object != nullptr && lights.Find(light) == nullptr)
                lights.Insert(light, object);
        }
        // Tested only after the members are read, since the bytes of a group that is passed over
        // have to be consumed too.
        if (mTrafficLightGroups.Find(key) == nullptr)
            GetOrCreateTrafficLightGroup(key, lights, currentLight);
    }

    uint32_t locations = 0;
    if (!ReadCount(archive, locations))
        return CutShort();
    for (uint32_t i = 0; i < locations; ++i)
    {
        BLString name;
        kit::Vector position;
        kit::Vector rotation;
        if (!ReadName(archive, name) || !ReadVector(archive, position) || !ReadVector(archive, rotation))
            return CutShort();
        AddCameraLocation(name, position, rotation);
    }
    g_progress.Set(0.91f);
    if (!ReadVector(archive, mFlightStartPosition) || !ReadVector(archive, mFlightStartRotation) ||
        !ReadFloat(archive, mFlightElapsed))
        return CutShort();

    BLString terrainFile;
    if (!ReadName(archive, terrainFile))
        return CutShort();
    mTerrainFile = terrainFile;
    if (!mMapBoundary.SerializeFrom(archive))
        return Fail("mMapOuterBoundaries.SerializeFrom failed");
    if (!mMapInnerBoundary.SerializeFrom(archive))
        return Fail("mMapInnerBoundaries.SerializeFrom failed");

    uint32_t points = 0;
    if (!ReadCount(archive, points))
        return CutShort();
    for (uint32_t i = 0; i < points; ++i)
    {
        auto point = std::make_unique<EntryExitPoint>();
        if (!point->SerializeFrom(archive))
            return Fail("epoint->SerializeFrom failed");
        // Ownership passes to the scene only after the point has been read whole; a point that
        // failed is deleted by the local pointer.
        AddEntryExitPoint(point.release());
    }
    // No camera counts as a failure, because nothing else here could consume its record.
    if (mCamera == nullptr || !mCamera->SerializeFrom(archive))
        return Fail("mCamera->SerializeFrom failed");
    // re-applies the camera's transform
    mCamera->MoveByHeading(0.0f, 0.0f, 0.0f);
    bool boundsEnabled = false;
    kit::Vector startPosition;
    kit::Vector startRotation;
    // Read into locals, so the bounds flag and the start position change only together.
    if (!ReadBool(archive, boundsEnabled) || !ReadVector(archive, startPosition) ||
        !ReadVector(archive, startRotation))
        return CutShort();
    mBoundsEnabled = boundsEnabled;
    SetCameraStart(startPosition, startRotation);
    g_progress.Set(0.92f);
    return true;
}

// Restores weather, time, rendering values, ground spots, gradients and message pools, in this
// order.
bool EScene::ReadSaveBodyEnvironment(EArchive* archive)
{
    const ScenePartHooks& parts = GetScenePartHooks();
    BodyWeatherValues weather;
    if (!ReadFloat(archive, weather.rain) || !ReadFloat(archive, weather.hail) ||
        !ReadFloat(archive, weather.meteor) || !ReadFloat(archive, weather.snow) ||
        !ReadBool(archive, weather.fogMode) || !ReadFloat(archive, weather.fogStart) ||
        !ReadFloat(archive, weather.fogRange))
        return CutShort();
    for (uint8_t& component : weather.fogColor)
    {
        if (archive->TakeUChar(&component) != 1)
            return CutShort();
    }
    if (!ReadFloat(archive, weather.windStrength) || !ReadFloat(archive, weather.windDirection))
        return CutShort();
    // Limits only these three values; the other weather values are passed on as read.
    weather.snow = Clamp(weather.snow, 0.0f, 1.0f);
    weather.fogStart = Clamp(weather.fogStart, 0.0f, 10.0f);
    weather.fogRange = Clamp(weather.fogRange, 0.0f, 10.0f);
    ApplyBodyWeather(weather);
    if (!mStorm->SerializeFrom(archive))
        return Fail("mStorm->SerializeFrom failed");
    if (!mFlash->SerializeFrom(archive))
        return Fail("mFlash->SerializeFrom failed");

    SceneTime time;
    int32_t speed = 1;
    if (!ReadInt(archive, time.hours) || !ReadInt(archive, time.minutes) || !ReadInt(archive, time.seconds) ||
        !ReadInt(archive, speed))
        return CutShort();
    mTimeOfDay = time;
    // The body holds whole seconds only, so the clock starts at the beginning of the second and
    // without a running transition.
    mSecondFraction = 0.0f;
    mTimeTransition = false;
    mTimeSpeed = speed;
    if (!parts.sun.read(archive))
        return Fail("mSun->SerializeFrom failed");
    // After the sun's own record, so that the time just read decides where the sun stands.
    if (mSun)
        mSun->SetTimeOfDay(mTimeOfDay.hours, mTimeOfDay.minutes, mTimeOfDay.seconds);

    // The seven values are read in one go and assigned by position below. The order of the
    // assignments is part of the format.
    float render[7] = {};
    bool bloom = false;
    if (!ReadFloat(archive, mSunIntensity) || !ReadBool(archive, bloom))
        return CutShort();
    for (float& value : render)
    {
        if (!ReadFloat(archive, value))
            return CutShort();
    }
    mBloomActive = bloom;
    mGlowBias = render[0];
    mGlowExponent = render[1];
    mGlowScale = render[2];
    mGlowBlurOffset = render[3];
    mToneSaturation = render[4];
    mToneContrast = render[5];
    mToneBrightness = render[6];
    if (GetSceneAppHooks().setSunIntensity)
        GetSceneAppHooks().setSunIntensity(mSunIntensity);
    ApplyBloom();
    ApplyToneMapping();
    // Two bools without a use here are read to keep the archive in step.
    bool reserved = false;
    if (!ReadBool(archive, reserved) || !ReadBool(archive, reserved))
        return CutShort();
    g_progress.Set(0.93f);

    // spots: each made once its record arrived whole
    uint32_t count = 0;
    // The same variable takes the count of each of the three spot lists in turn: track prints,
    // blood spots, burned spots.
    if (!ReadCount(archive, count))
        return CutShort();
    for (uint32_t i = 0; i < count; ++i)
    {
        auto print = std::make_unique<ETrackPrint>();
        if (!print->SerializeFrom(archive))
            return Fail("print->SerializeFrom failed");
        mTrackPrints.push_back(std::move(print));
    }
    if (!ReadCount(archive, count))
        return CutShort();
    for (uint32_t i = 0; i < count; ++i)
    {
        auto spot = std::make_unique<EBloodSpot>();
        if (!spot->SerializeFrom(archive))
            return Fail("bloodspot->SerializeFrom failed");
        mBloodSpots.push_back(std::move(spot));
    }
    if (!ReadCount(archive, count))
        return CutShort();
    for (uint32_t i = 0; i < count; ++i)
    {
        auto spot = std::make_unique<EBurnedSpot>();
        if (!spot->SerializeFrom(archive))
            return Fail("dirtspot->SerializeFrom failed");
        mBurnedSpots.push_back(std::move(spot));
    }
    g_progress.Set(0.94f);

    BLString ambientGradient;
    BLString sunGradient;
    if (!ReadName(archive, ambientGradient) || !ReadName(archive, sunGradient))
        return CutShort();
    SetAmbientGradient(ambientGradient);
    SetSunGradient(sunGradient);
    g_progress.Set(0.95f);

    // message pools: a pool already held keeps its messages
    uint32_t pools = 0;
    if (!ReadCount(archive, pools))
        return CutShort();
    for (uint32_t i = 0; i < pools; ++i)
    {
        BLString name;
        uint32_t messages = 0;
        if (!ReadName(archive, name) || !ReadCount(archive, messages))
            return CutShort();
        auto pool = std::make_unique<MessagePool>();
        pool->mName = name;
        for (uint32_t m = 0; m < messages; ++m)
        {
            BLWString message;
            if (!ReadName(archive, message))
                return CutShort();
            pool->mMessages.PushBack(message);
        }
        // The map takes over the pool only when its name is new and the insert succeeded. In the
        // other cases the local pointer still owns the pool and deletes it.
        if (mMessagePools.Find(name) == nullptr && mMessagePools.Insert(name, pool.get()) != nullptr)
            pool.release();
    }
    BLString defaultPool;
    if (!ReadName(archive, defaultPool))
        return CutShort();
    mDefaultMessagePool = defaultPool;
    return true;
}

// Reads the remaining parts and finishes the load. The version is needed here because older bodies
// lack the radar and have fewer slot lists.
bool EScene::ReadSaveBodyParts(EArchive* archive, int32_t version)
{
    // All lists are emptied before the first is read, so after a failure none still holds
    // waypoints from before the load.
    for (std::vector<MapPoint>& list : mWaypointLists)
        list.clear();
    for (std::vector<MapPoint>& list : mWaypointLists)
    {
        uint32_t count = 0;
        if (!ReadCount(archive, count))
            return CutShort();
        for (uint32_t i = 0; i < count; ++i)
        {
            MapPoint point;
            if (!ReadFloat(archive, point.x) || !ReadFloat(archive, point.y))
                return CutShort();
            list.push_back(point);
        }
    }
    // Base x and y, then target x and y. They are applied only after the target's name has been
    // read as well.
    float places[4] = {};
    for (float& value : places)
    {
        if (!ReadFloat(archive, value))
            return CutShort();
    }
    BLString targetName;
    if (!ReadName(archive, targetName))
        return CutShort();
    SetBasePosition(places[0], places[1]);
    SetTargetPosition(places[2], places[3]);
    mTargetName = targetName;
    // The table gives the archive's order of the scoring fields, which need not be the order of
    // the array.
    for (int32_t index : savebody::kScoringOrder)
    {
        if (!ReadInt(archive, mScoring[index]))
            return CutShort();
    }
    g_progress.Set(0.96f);

    if (!mGrid.SerializeFrom(archive))
        return Fail("QOR::Grid->SerializeFrom failed");
    kit::Vector direction;
    float factorAgainst = 1.0f;
    float factorAlong = 1.0f;
    if (!ReadVector(archive, direction) || !ReadFloat(archive, factorAgainst) ||
        !ReadFloat(archive, factorAlong))
        return CutShort();
    // The archive has the factor against the current first, while SetCurrent takes the one along
    // it first, so the two change places here.
    SetCurrent(kit::Vector(direction.x, direction.y, direction.z), factorAlong, factorAgainst);

    const ScenePartHooks& parts = GetScenePartHooks();
    QOR::Game* game = QOR::Game::GetInstance();
    // The second record of the game; its clock was read at the very start of the body.
    if (game == nullptr || !game->SerializeFrom(archive))
        return Fail("QOR::Game->SerializeFrom failed");
    g_progress.Set(0.97f);
    if (!parts.router.read(archive))
        return Fail("QOR::Router->SerializeFrom failed");
    g_progress.Set(0.98f);

    BLString soundtrack;
    float level = 0.0f;
    if (!ReadName(archive, soundtrack) || !ReadFloat(archive, level))
        return CutShort();
    // Without a soundtrack name or a hook to play one, the saved level still reaches the setting.
    if (soundtrack.IsEmpty() || !parts.playSoundtrack)
        k7_musiclevel.SetFloat(level);
    else
        parts.playSoundtrack(soundtrack, level);
    // The emitters are made anew first, since the record read next holds the state for them.
    RebuildAmbientEmitters();
    if (!parts.ambientEmitters.read(archive))
        return false;
    if (!IsEditorMode())
    {
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->GetEnvironment().OptimiseBoxes();
        // the decals' visibility groups are made anew; the query stamps
        // that the grouping leaves on the decals and the grid's counter go
        // back to what the save game holds, so that a load changes none
        std::vector<std::pair<EActor*, int32_t>> stamps;
        for (ActorMap::Node* node = mDecals.First(); node != nullptr; node = mDecals.Next(node))
        {
            // The pairs hold plain pointers, so no decal may be deleted between here and the loop
            // that puts the stamps back.
            stamps.emplace_back(node->mValue, node->mValue->mQueryStamp);
            node->mValue->mQueryStamp = 0;
        }
        const int32_t counter = mGrid.GetStamp();
        GroupDecalVisibility();
        for (const auto& [decal, stamp] : stamps)
            decal->mQueryStamp = stamp;
        mGrid.SetStamp(counter);
    }

    // every body carries the radar's part from version 257 on, also one
    // written without an interface
    if (version > savebody::kLastWithoutRadar && !parts.radar.read(archive))
        return Fail("QORInterface::Radar->SerializeFrom failed");

    bool reservedFlag = false;
    int32_t reservedInt = 0;
    // A bool, an integer and four floats, 21 bytes together, are read and dropped to reach the
    // unit groups.
    if (!ReadBool(archive, reservedFlag) || !ReadInt(archive, reservedInt))
        return CutShort();
    for (int32_t i = 0; i < 4; ++i)
    {
        float reserved = 0.0f;
        if (!ReadFloat(archive, reserved))
            return CutShort();
    }
    for (BLList<int32_t>& group : mUnitGroups)
    {
        if (!ReadIntList(archive, group))
            return CutShort();
    }
    if (!ReadInt(archive, mNextVehicleSlot))
        return CutShort();
    // Older bodies fill only the first lists and leave the others as they are. Reading the full
    // number from them would take the voice grid's bytes for slots.
    const int32_t slotLists =
        version < savebody::kFirstWithFortySlotLists ? savebody::kOldFreeSlotLists : kFreeSlotListCount;
    for (int32_t i = 0; i < slotLists; ++i)
    {
        if (!ReadIntList(archive, mFreeVehicleSlots[i]))
            return CutShort();
    }

    kit::Vector origin;
    float cellSize = 0.0f;
    int32_t columns = 0;
    int32_t rows = 0;
    if (!ReadVector(archive, origin) || !ReadFloat(archive, cellSize) || !ReadInt(archive, columns) ||
        !ReadInt(archive, rows))
        return CutShort();
    // The grid's layout is set before the locations are added, and Rebuild runs once after the
    // last of them.
    SetVoiceGrid(origin, cellSize, columns, rows);
    uint32_t voiceLocations = 0;
    if (!ReadCount(archive, voiceLocations))
        return CutShort();
    for (uint32_t i = 0; i < voiceLocations; ++i)
    {
        BLString name;
        kit::Vector position;
        int32_t value = 0;
        if (!ReadName(archive, name) || !ReadVector(archive, position) || !ReadInt(archive, value))
            return CutShort();
        AddVoiceLocation(name, position, value);
    }
    mVoiceGrid->Rebuild();
    bool mapFlag = false;
    if (!ReadBool(archive, mapFlag))
        return CutShort();
    mMapFlag = mapFlag ? 1 : 0;

    // Comes last, so that an actor finds all other actors and parts restored. A load that failed
    // earlier does not get here.
    ForEachActor([](EActor* actor) { actor->AfterLoad(); });
    g_progress.Set(0.99f);
    return true;
}
