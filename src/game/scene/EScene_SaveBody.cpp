// The save-game body: the writer, and the directory pass's registration.

#include "game/scene/EScene_SaveBody.h"
#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EObject.h"
#include "game/scene/EModManager.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/SceneAppHooks.h"
#include "game/scene/ScenePartHooks.h"
#include "game/world/EFirehose.h"
#include "game/world/ESceneCamera.h"
#include "game/world/EntryExitPoint.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

#include <vector>

namespace savebody
{

// The hook gets the first chance to bring up a game, and the plain Create call runs only if there
// is still no instance afterwards. With a game already present nothing happens, so repeated calls
// cost little.
void EnsureGame()
{
    if (QOR::Game::GetInstance() != nullptr)
        return;
    const SceneAppHooks& hooks = GetSceneAppHooks();
    if (hooks.startGame)
        hooks.startGame(BLString(""));
    if (QOR::Game::GetInstance() == nullptr)
        QOR::Game::Create();
}

BLString ActiveModName()
{
    return k7_mod.GetWideText().ToNarrow();
}

// Only x, y and z go to the archive. The fourth component is dropped, which is why ReadVector has
// to supply it.
bool WriteVector(EArchive* archive, const kit::Vector& value)
{
    const float xyz[3] = {value.x, value.y, value.z};
    return archive->PutVector(xyz) > 0;
}

bool ReadVector(EArchive* archive, kit::Vector& value)
{
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    // A complete vector is 12 bytes, three floats of 4 bytes each. Any other result counts as a
    // failed read and leaves the caller's value untouched.
    if (archive->TakeVector(xyz) != 12)
        return false;
    value = kit::Vector(xyz[0], xyz[1], xyz[2], 1.0f);
    return true;
}

// An empty text is read as empty; a text whose length the rest of the
// archive cannot hold was damaged or cut short.
template <typename String>
bool ReadText(EArchive* archive, String& value)
{
    // The target is assigned only after the checked read has succeeded, so a damaged text leaves
    // the caller's old value in place.
    String read;
    if (!archive->ReadStringChecked(&read))
        return false;
    value = read;
    return true;
}

bool ReadName(EArchive* archive, BLString& value)
{
    return ReadText(archive, value);
}

bool ReadName(EArchive* archive, BLWString& value)
{
    return ReadText(archive, value);
}

// Duplicates are detected by comparing prototype pointers with those already met, not by comparing
// file names. Objects with prototypes A, B, A give A, the children of A, B, the children of B; the
// second A adds nothing. Names appended by CollectPrototypeFiles are not checked again here.
std::vector<BLWString> CollectPrototypesInUse(const EScene::ActorMap& objects)
{
    std::vector<BLWString> names;
    std::vector<const EPrototype*> met;
    for (EScene::ActorMap::Node* node = objects.First(); node != nullptr; node = objects.Next(node))
    {
        const EGenericObject* object = EActor::AsGenericObject(node->mValue);
        const EPrototype* prototype = object != nullptr ? object->GetPrototype() : nullptr;
        // Actors that are not generic objects, and objects without a prototype, contribute no
        // file.
        if (prototype == nullptr)
            continue;
        bool seen = false;
        for (const EPrototype* known : met)
            seen = seen || known == prototype;
        if (seen)
            continue;
        met.push_back(prototype);
        names.push_back(prototype->GetFileName());
        prototype->CollectPrototypeFiles(names);
    }
    return names;
}

// The table lists the indexes 0 to 25 once each, so no score is lost or written twice. The first
// number in the body is mScoring[20], the second mScoring[19] and the fourth mScoring[8]. Code
// that reads the scores back has to walk this same table, and reordering it changes the meaning of
// existing saves.
const int32_t kScoringOrder[EScene::kScoringValues] = {20, 19, 18, 8, 7, 6,  14, 13, 12, 11, 10, 9,  5,
                                                       4,  3,  2,  1, 0, 25, 17, 16, 15, 21, 22, 23, 24};

} // namespace savebody

namespace
{

using savebody::WriteVector;

// Count, then the numbers.
bool WriteIntList(EArchive* archive, const BLList<int32_t>& list)
{
    // An empty list is stored as a count of 0 and still succeeds.
    bool ok = archive->PutCount(static_cast<uint32_t>(list.GetCount())) > 0;
    for (int32_t value : list)
        ok = ok && archive->PutInt(value) > 0;
    return ok;
}

} // namespace

// Returns the actor that ends up registered under the id, which need not be the one passed in. A
// null result means that the actor was null or that no free id was left. Callers therefore have to
// go on with the returned pointer, not with their own.
EActor* EScene::RegisterActorForLoad(EActor* actor, bool offset)
{
    if (actor == nullptr)
        return nullptr;
    // An id of -1 marks an actor that has none yet. NextFreeId uses the same value to report that
    // it found nothing.
    if (actor->GetId() == -1)
    {
        const int32_t id = NextFreeId(offset);
        if (id == -1)
            return nullptr;
        actor->SetId(id);
    }
    // With offset set, an id of 5 becomes kIdOffset + 5, while an id already at or above kIdOffset
    // stays as it is and is not shifted twice. This has to happen before the lookup, so that the
    // search and the insertions use the final id.
    if (offset && actor->GetId() < kIdOffset)
        actor->SetId(actor->GetId() + kIdOffset);
    // The first actor under an id wins. The newcomer enters none of the tables, and leaving here
    // also keeps a repeated registration from appending the same object to mUpdateTable twice.
    if (EActor* registered = mActors.FindValue(actor->GetId()))
        return registered;

    const int32_t id = actor->GetId();
    mActors.Insert(id, actor);
    ActorMap* map = MapOfKind(actor->GetType());
    // Kinds without a map of their own are found through mActors alone. An entry already present
    // in the kind's map is kept.
    if (map != nullptr && map->Find(id) == nullptr)
        map->Insert(id, actor);
    if (EGenericObject* object = EActor::AsGenericObject(actor))
    {
        if (mGenericObjects.Find(id) == nullptr)
            mGenericObjects.Insert(id, actor);
        // Only objects for which UpdateStaticFlag returns false join the update table.
        if (!object->UpdateStaticFlag())
            mUpdateTable.Append(actor);
    }
    return actor;
}

// Writes the body as a fixed sequence of values, so the order of the statements is the format:
// moving, adding or removing a write breaks reading of existing saves unless the version changes
// too. Once ok turns false, the chained && skips the writes that follow. A false result can leave
// a partly written body in the archive.
bool EScene::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    savebody::EnsureGame();
    QOR::Game* game = QOR::Game::GetInstance();
    const ScenePartHooks& parts = GetScenePartHooks();
    // All four parts are checked before the first byte is written, so a missing writer is reported
    // while the archive is still untouched.
    for (const SceneArchivePart* part : {&parts.sun, &parts.router, &parts.ambientEmitters, &parts.radar})
    {
        if (!part->IsInstalled())
        {
            ConsolePrintf("?Save game not written: a part of the world has no writer");
            return false;
        }
    }

    // The version is set on the archive and also stored as the body's first value, ahead of
    // anything whose layout could depend on it.
    archive->SetVersion(kSaveBodyVersion);
    bool ok = archive->PutCount(kSaveBodyVersion) > 0 && archive->WriteString(savebody::ActiveModName()) > 0;
    if (!ok || game == nullptr || !game->SerializeClockTo(archive))
        return false;

    ok = archive->PutInt(mNextActorId) > 0;
    const std::vector<BLWString> prototypes = savebody::CollectPrototypesInUse(mGenericObjects);
    ok = ok && archive->PutInt(static_cast<int32_t>(prototypes.size())) > 0;
    for (const BLWString& name : prototypes)
        ok = ok && archive->WriteString(name) > 0;
    ok = ok && archive->PutInt(mTerrainHeight) > 0 && archive->PutInt(mTerrainWidth) > 0;
    std::vector<uint8_t> heights(mHeights.size() * 2);
    for (size_t i = 0; i < mHeights.size(); ++i)
    {
        // Each height is split into two bytes, low byte first, so the stored form does not depend
        // on the machine's byte order. A height of 0x1234 becomes 0x34, 0x12.
        heights[2 * i] = static_cast<uint8_t>(mHeights[i] & 0xFF);
        heights[2 * i + 1] = static_cast<uint8_t>(mHeights[i] >> 8);
    }
    ok = ok && archive->WriteBlock(heights.data(), static_cast<int32_t>(heights.size())) > 0;

    // the directory
    ok = ok && archive->PutCount(static_cast<uint32_t>(mActors.GetCount())) > 0;
    // This first pass puts the id and type of every actor ahead of all actor bodies. Generic
    // objects add their static flag, so the length of an entry depends on the kind of actor.
    for (ActorMap::Node* node = mActors.First(); ok && node != nullptr; node = mActors.Next(node))
    {
        EActor* actor = node->mValue;
        ConsolePrintf("EScene::SerializeTo()  index = %d, ID = %d, name = %S, type = %d", node->mKey,
                      actor->GetId(), actor->GetName().GetText(), actor->GetType());
        ok = archive->PutInt(actor->GetId()) > 0 && archive->PutInt(actor->GetType()) > 0;
        if (const EGenericObject* object = EActor::AsGenericObject(actor))
            ok = ok && archive->PutBool(object->IsStatic()) > 0;
    }
    if (!ok || !SerializeFireHosesTo(archive))
        return false;
    // The second pass walks the same map in the same order and repeats each id in front of the
    // actor's own data.
    for (ActorMap::Node* node = mActors.First(); node != nullptr; node = mActors.Next(node))
    {
        if (archive->PutInt(node->mValue->GetId()) <= 0 || !node->mValue->SerializeTo(archive))
            return false;
    }

    // selections
    for (const Selection& selection : mSelections)
    {
        ok = ok && archive->PutCount(static_cast<uint32_t>(selection.size())) > 0;
        // Selected objects are stored by id, not by pointer. The number of selections is not
        // written, so it is a fixed part of the layout.
        for (const EGenericObject* object : selection)
            ok = ok && archive->PutInt(object->GetId()) > 0;
    }
    // traffic light groups
    ok = ok && archive->PutCount(static_cast<uint32_t>(mTrafficLightGroups.GetCount())) > 0;
    for (TrafficLightGroupMap::Node* node = mTrafficLightGroups.First(); ok && node != nullptr;
         node = mTrafficLightGroups.Next(node))
    {
        const TrafficLightGroup& group = node->mValue;
        ok = archive->PutInt(node->mKey) > 0 && archive->PutInt(group.mCurrentLight) > 0 &&
             archive->PutCount(static_cast<uint32_t>(group.mLights.GetCount())) > 0;
        // Each light is stored as its key within the group and the id of its actor.
        for (auto* light = group.mLights.First(); ok && light != nullptr; light = group.mLights.Next(light))
            ok = archive->PutInt(light->mKey) > 0 && archive->PutInt(light->mValue->GetId()) > 0;
    }
    // camera locations and the running flight
    ok = ok && archive->PutCount(static_cast<uint32_t>(mCameraLocations.GetCount())) > 0;
    for (auto* node = mCameraLocations.First(); ok && node != nullptr; node = mCameraLocations.Next(node))
    {
        ok = archive->WriteString(node->mKey) > 0 && WriteVector(archive, node->mValue->mPosition) &&
             WriteVector(archive, node->mValue->mRotation);
    }
    ok = ok && WriteVector(archive, mFlightStartPosition) && WriteVector(archive, mFlightStartRotation) &&
         archive->PutFloat(mFlightElapsed) > 0;
    ok = ok && archive->WriteString(mTerrainFile) > 0;
    if (!ok || !mMapBoundary.SerializeTo(archive) || !mMapInnerBoundary.SerializeTo(archive))
        return false;
    if (archive->PutCount(static_cast<uint32_t>(mEntryExitPoints.GetCount())) <= 0)
        return false;
    for (EntryExitPoint* point : mEntryExitPoints)
    {
        if (!point->SerializeTo(archive))
            return false;
    }
    // A scene without a camera cannot be saved, since the camera's record has no empty form here.
    if (mCamera == nullptr || !mCamera->SerializeTo(archive))
        return false;
    ok = archive->PutBool(mBoundsEnabled) > 0 && WriteVector(archive, mCameraStartPosition) &&
         WriteVector(archive, mCameraStartRotation);

    // weather
    const BodyWeatherValues weather = GetBodyWeather();
    for (float value : {weather.rain, weather.hail, weather.meteor, weather.snow})
        ok = ok && archive->PutFloat(value) > 0;
    ok = ok && archive->PutBool(weather.fogMode) > 0 && archive->PutFloat(weather.fogStart) > 0 &&
         archive->PutFloat(weather.fogRange) > 0;
    for (uint8_t component : weather.fogColor)
        ok = ok && archive->PutUChar(component) > 0;
    ok = ok && archive->PutFloat(weather.windStrength) > 0 && archive->PutFloat(weather.windDirection) > 0;
    // Both mStorm and mFlash are used without a null test, so they have to exist before a save.
    if (!ok || !mStorm->SerializeTo(archive) || !mFlash->SerializeTo(archive))
        return false;
    for (int32_t value : {mTimeOfDay.hours, mTimeOfDay.minutes, mTimeOfDay.seconds, mTimeSpeed})
        ok = ok && archive->PutInt(value) > 0;
    // The next statement assigns ok afresh instead of chaining it, so an earlier failure has to
    // return here or it would be forgotten. The other early returns that test ok serve the same
    // purpose.
    if (!ok || !parts.sun.write(archive))
        return false;
    ok = archive->PutFloat(mSunIntensity) > 0 && archive->PutBool(mBloomActive) > 0;
    for (float value : {mGlowBias, mGlowExponent, mGlowScale, mGlowBlurOffset, mToneSaturation, mToneContrast,
                        mToneBrightness})
        ok = ok && archive->PutFloat(value) > 0;
    // These two flags carry no scene state but hold their place in the layout; without them every
    // later value would shift.
    ok = ok && archive->PutBool(false) > 0 && archive->PutBool(false) > 0;

    // spots
    ok = ok && archive->PutCount(static_cast<uint32_t>(mTrackPrints.size())) > 0;
    for (const auto& print : mTrackPrints)
        ok = ok && print->SerializeTo(archive);
    ok = ok && archive->PutCount(static_cast<uint32_t>(mBloodSpots.size())) > 0;
    for (const auto& spot : mBloodSpots)
        ok = ok && spot->SerializeTo(archive);
    ok = ok && archive->PutCount(static_cast<uint32_t>(mBurnedSpots.size())) > 0;
    for (const auto& spot : mBurnedSpots)
        ok = ok && spot->SerializeTo(archive);
    ok = ok && archive->WriteString(mAmbientGradient) > 0 && archive->WriteString(mSunGradient) > 0;

    // message pools
    ok = ok && archive->PutCount(static_cast<uint32_t>(mMessagePools.GetCount())) > 0;
    for (MessagePoolMap::Node* node = mMessagePools.First(); ok && node != nullptr;
         node = mMessagePools.Next(node))
    {
        const MessagePool* pool = node->mValue;
        // A pool is stored as its name, its message count and then the messages.
        ok = archive->WriteString(node->mKey) > 0 &&
             archive->PutCount(static_cast<uint32_t>(pool->mMessages.GetCount())) > 0;
        for (const BLWString& message : pool->mMessages)
            ok = ok && archive->WriteString(message) > 0;
    }
    ok = ok && archive->WriteString(mDefaultMessagePool) > 0;

    // waypoints, base and target, scoring
    for (const std::vector<MapPoint>& list : mWaypointLists)
    {
        // An empty waypoint list still writes its count of 0, which keeps the lists after it in
        // position.
        ok = ok && archive->PutCount(static_cast<uint32_t>(list.size())) > 0;
        for (const MapPoint& point : list)
            ok = ok && archive->PutFloat(point.x) > 0 && archive->PutFloat(point.y) > 0;
    }
    for (float value : {mBasePosition.x, mBasePosition.y, mTargetPosition.x, mTargetPosition.y})
        ok = ok && archive->PutFloat(value) > 0;
    ok = ok && archive->WriteString(mTargetName) > 0;
    for (int32_t index : savebody::kScoringOrder)
        ok = ok && archive->PutInt(mScoring[index]) > 0;
    if (!ok || !mGrid.SerializeTo(archive))
        return false;
    ok = WriteVector(archive, mCurrentDirection) && archive->PutFloat(mFactorAgainst) > 0 &&
         archive->PutFloat(mFactorAlong) > 0;
    // The game's main record goes here, apart from the clock record written near the start of the
    // body.
    if (!ok || !game->SerializeTo(archive) || !parts.router.write(archive))
        return false;

    // music, ambient emitters, radar
    const BLString soundtrack = parts.getSoundtrack ? parts.getSoundtrack() : BLString("");
    // Unlike the four parts checked at the start, the soundtrack hook is optional, and a text is
    // written in either case.
    ok = archive->WriteString(soundtrack) > 0 && archive->PutFloat(k7_musiclevel.GetFloat()) > 0;
    if (!ok || !parts.ambientEmitters.write(archive) || !parts.radar.write(archive))
        return false;

    // A constant flag, integer and four floats, again only holding their places in the layout.
    ok = archive->PutBool(false) > 0 && archive->PutInt(0) > 0;
    for (int32_t i = 0; i < 4; ++i)
        ok = ok && archive->PutFloat(0.0f) > 0;
    for (const BLList<int32_t>& group : mUnitGroups)
        ok = ok && WriteIntList(archive, group);
    ok = ok && archive->PutInt(mNextVehicleSlot) > 0;
    // The number of lists is not stored; it follows from the archive version, 40 from version 289
    // on and 38 before. Resizing the array therefore needs a new version.
    for (const BLList<int32_t>& list : mFreeVehicleSlots)
        ok = ok && WriteIntList(archive, list);

    // the voice grid and its locations
    ok = ok && WriteVector(archive, mVoiceGridOrigin) && archive->PutFloat(mVoiceGridCellSize) > 0 &&
         archive->PutInt(mVoiceGridColumns) > 0 && archive->PutInt(mVoiceGridRows) > 0;
    ok = ok && archive->PutCount(static_cast<uint32_t>(mVoiceLocations.GetCount())) > 0;
    for (VoiceLocationMap::Node* node = mVoiceLocations.First(); ok && node != nullptr;
         node = mVoiceLocations.Next(node))
    {
        const VoiceLocation* location = node->mValue;
        // The map key is not written, only the location's own name, position and value.
        ok = archive->WriteString(location->mName) > 0 && WriteVector(archive, location->mPosition) &&
             archive->PutInt(location->mValue) > 0;
    }
    // The flag is reduced to a boolean, so a value of 5 is stored just like 1.
    return ok && archive->PutBool(mMapFlag != 0) > 0;
}
