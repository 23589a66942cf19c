// The map file's scene chunk: the writer, and the rules the reader shares
// with it.

#include "game/scene/EScene_MapChunk.h"

#include "game/map/ESunLight.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/EScene_SaveBody.h"
#include "game/scene/EditorHooks.h"
#include "game/scene/ScenePartHooks.h"
#include "game/world/EFireObject.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/ConsoleVar.h"

#include <cmath>
#include <map>
#include <vector>

namespace mapchunk
{

// Writes the scene as one sequential map chunk and supplies the name and number rules shared with
// its reader. SaveMap sends fields and actor lists in a fixed order, mostly with a count ahead of
// its records, and two lists also carry a byte size that is patched in afterwards. Success runs
// through one flag: after a failed write the chained writes are skipped and the save reports
// false. The accessors at the end guard the indexed scoring and waypoint data that SaveMap writes.
BLWString MapPrototypeName(const BLWString& name)
{
    if (k7_loadbinary.GetInt() != 2)
        return name;
    BLWString mapped = name;
    // The search finds the first dot, not the last. "oak.abc" loses "abc" and becomes "oak.k7p".
    const int32_t dot = mapped.Find(u'.');
    // a name without an extension stays as it is
    if (dot < 0)
        return mapped;
    mapped.Remove(dot + 1, 3);
    mapped.Append(u"k7p");
    return mapped;
}

float Clamp(float value, float low, float high)
{
    // Written as a negated comparison because every comparison with NaN is false; a plain "value <
    // low" would let NaN through both tests.
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}

float WrapDegrees(float value)
{
    if (!std::isfinite(value))
        return 0.0f;
    float wrapped = std::fmod(value, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    // fmod keeps the sign, so -30 becomes 330 above. A tiny negative such as -0.000001 plus 360
    // rounds to exactly 360 in a float, and this test turns it into 0 to keep the upper end
    // excluded.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

} // namespace mapchunk

namespace
{

using maprecord::WriteByte;
using maprecord::WriteFloat;
using maprecord::WriteInt;

// Count, then each actor's own chunk in identifier order.
bool WriteActorList(BLFile* file, const EScene::ActorMap* map)
{
    // The count goes out before the actors, so a failure part way leaves a count larger than the
    // records behind it.
    if (map == nullptr || !WriteInt(file, map->GetCount()))
        return false;
    for (EScene::ActorMap::Node* node = map->First(); node != nullptr; node = map->Next(node))
    {
        if (!node->mValue->WriteMapData(file))
            return false;
    }
    return true;
}

// A sized list: the size field is patched once the list is written.
bool WriteSizedActorList(BLFile* file, const EScene::ActorMap* map)
{
    const int32_t sizeAt = file->GetPosition();
    if (!WriteInt(file, 0) || !WriteActorList(file, map))
        return false;
    const int32_t end = file->GetPosition();
    if (file->Seek(sizeAt, 0) != sizeAt)
        return false;
    // The size covers the list with its count but not the size field itself: a field at 100 and an
    // end at 160 give 56. The position must return to the end even when the patch failed, or later
    // writes would overwrite the list.
    const bool patched = WriteInt(file, end - sizeAt - 4);
    return file->Seek(end, 0) == end && patched;
}

bool WriteString(BLFile* file, const BLString& text)
{
    return WriteStringToFile(file, text);
}

} // namespace

bool EScene::SaveMap(BLFile* file)
{
    if (file == nullptr)
        return false;
    const ScenePartHooks& parts = GetScenePartHooks();
    // Checked before the first write, so a refused save puts nothing into the file.
    if (!parts.writeRouterMapChunk)
    {
        ConsolePrintf("?Map not saved: no router to write its chunk");
        return false;
    }
    // Must run before the grid is written further down, so that the area map is up to date by
    // then.
    mGrid.BuildAreaMap();

    // The order of these writes is the file format. A field added or moved needs a new version
    // number and a matching rule in the reader.
    bool ok = WriteInt(file, kMapChunkVersion) && WriteByte(file, mMapFlag) && WriteInt(file, mNextActorId);
    ok = ok && WriteInt(file, mapchunk::kTerrainSize) && WriteInt(file, mapchunk::kTerrainSize);
    // The height block has a fixed size: 513 * 513 samples of 2 bytes, 526338 bytes. Any other
    // field size ends the save here, after the header has been written.
    if (!ok || mHeights.size() * 2 != static_cast<size_t>(mapchunk::kHeightBytes))
        return false;
    std::vector<uint8_t> heights(static_cast<size_t>(mapchunk::kHeightBytes));
    for (size_t i = 0; i < mHeights.size(); ++i)
    {
        // Split by hand, low byte first, so the file does not depend on the machine's byte order:
        // 0x1234 is written as 34 12.
        heights[2 * i] = static_cast<uint8_t>(mHeights[i] & 0xFF);
        heights[2 * i + 1] = static_cast<uint8_t>(mHeights[i] >> 8);
    }
    ok = file->Write(heights.data(), mapchunk::kHeightBytes) == mapchunk::kHeightBytes;
    ok = ok && WriteString(file, mTerrainFile);
    for (float value : {mTerrainSpecularExponent, mTerrainSpecularMultiplier, mToneBrightness, mToneContrast,
                        mToneSaturation})
        ok = ok && WriteFloat(file, value);
    ok = ok && WriteByte(file, mBloomActive ? 1 : 0);
    for (float value : {mGlowBias, mGlowExponent, mGlowScale, mGlowBlurOffset, mSunIntensity})
        ok = ok && WriteFloat(file, value);
    // the boundaries' results do not stop the save
    if (ok)
    {
        mMapBoundary.WriteMapData(file);
        mMapInnerBoundary.WriteMapData(file);
    }

    // generic objects: the prototypes in use, then the objects grouped by
    // prototype. The groups go by the prototype's path (objects without one
    // first), each in identifier order, so that one scene always writes the
    // same bytes whatever order its prototypes were loaded in.
    ok = ok && WriteInt(file, mGenericObjects.GetCount());
    const std::vector<BLWString> prototypeNames = savebody::CollectPrototypesInUse(mGenericObjects);
    std::map<BLWString, std::vector<EActor*>> byPrototype;
    for (ActorMap::Node* node = mGenericObjects.First(); node != nullptr; node = mGenericObjects.Next(node))
    {
        EGenericObject* object = EActor::AsGenericObject(node->mValue);
        const EPrototype* prototype = object != nullptr ? object->GetPrototype() : nullptr;
        // Every actor lands in some group, even one without a prototype, so the number of records
        // matches the count written above.
        byPrototype[prototype != nullptr ? prototype->GetFileName() : BLWString()].push_back(node->mValue);
    }
    ok = ok && WriteInt(file, static_cast<int32_t>(prototypeNames.size()));
    for (const BLWString& name : prototypeNames)
        ok = ok && WriteWStringToFile(file, name);
    for (const auto& [path, objects] : byPrototype)
    {
        for (EActor* object : objects)
        {
            // The type goes ahead of each object's own chunk; the lists written by WriteActorList
            // have no such word.
            ok = ok && WriteInt(file, object->GetType()) && object->WriteMapData(file);
        }
    }

    ok = ok && WriteActorList(file, &mLiquids) && WriteActorList(file, &mVirtualObjects) &&
         WriteActorList(file, &mPaths);
    // fire objects that burn on an object are written by their owner
    std::vector<EFireObject*> freeFires;
    // Collected first because their number must be written ahead of the records, and the map's own
    // count would include the owned fires.
    for (ActorMap::Node* node = mFireObjects.First(); node != nullptr; node = mFireObjects.Next(node))
    {
        EFireObject* fire = EActor::AsFireObject(node->mValue);
        if (fire != nullptr && fire->GetOwner() == nullptr)
            freeFires.push_back(fire);
    }
    ok = ok && WriteInt(file, static_cast<int32_t>(freeFires.size()));
    for (EFireObject* fire : freeFires)
        ok = ok && fire->WriteMapData(file);
    ok = ok && WriteActorList(file, &mForceFields) && WriteActorList(file, &mForceVolumes) &&
         WriteActorList(file, &mTriggers) && WriteActorList(file, &mStreets) &&
         WriteActorList(file, &mSpawnPoints);

    // A copy, so that asking the editor for its time does not change the scene's clock.
    SceneTime time = mTimeOfDay;
    const EditorHooks& editor = GetEditorHooks();
    if (IsEditorMode() && editor.getTimeOfDay)
        editor.getTimeOfDay(time.hours, time.minutes, time.seconds);
    ok = ok && WriteInt(file, time.hours) && WriteInt(file, time.minutes) && WriteInt(file, time.seconds);

    ok = ok && WriteMapEntryPoints(file);

    // Taken once and used twice: the flash value is written much further down, after the scoring
    // values.
    const MapWeatherValues weather = GetMapWeather();
    ok = ok && WriteFloat(file, weather.rain) && WriteFloat(file, weather.hail) &&
         WriteByte(file, weather.fogMode) && WriteFloat(file, weather.fogStart) &&
         WriteFloat(file, weather.fogRange) && WriteFloat(file, weather.storm) &&
         WriteFloat(file, weather.stormSpeed) && WriteFloat(file, weather.snow) &&
         WriteFloat(file, weather.windStrength) && WriteFloat(file, weather.windDirection) &&
         WriteByte(file, weather.fogColor[0]) && WriteByte(file, weather.fogColor[1]) &&
         WriteByte(file, weather.fogColor[2]);

    ok = ok && WriteString(file, mAmbientGradient) && WriteString(file, mSunGradient);
    ok = ok && WriteSizedActorList(file, &mDetailPolygons);
    ok = ok && WriteActorList(file, &mWaitingPoints) && WriteActorList(file, &mAmbientPolygons);
    // Only x, y and z are stored; SetCameraStart sets the fourth component to 1.
    for (float value : {mCameraStartPosition.x, mCameraStartPosition.y, mCameraStartPosition.z,
                        mCameraStartRotation.x, mCameraStartRotation.y, mCameraStartRotation.z})
        ok = ok && WriteFloat(file, value);
    ok = ok && WriteMapLocationsAndPools(file);
    ok = ok && WriteActorList(file, &mBridgeInstallPoints) && WriteActorList(file, &mStoppingPoints);
    for (float value : {mBasePosition.x, mBasePosition.y, mTargetPosition.x, mTargetPosition.y})
        ok = ok && WriteFloat(file, value);
    // The number of lists comes first, then each list with its own count, so an empty list still
    // writes a 0.
    ok = ok && WriteInt(file, kWaypointLists);
    for (const std::vector<MapPoint>& list : mWaypointLists)
    {
        ok = ok && WriteInt(file, static_cast<int32_t>(list.size()));
        for (const MapPoint& point : list)
            ok = ok && WriteFloat(file, point.x) && WriteFloat(file, point.y);
    }
    ok = ok && WriteString(file, mTargetName);
    ok = ok && WriteSizedActorList(file, &mDecals);
    // the file's order: values 1 to 21, 25 and 26, then the medals 22 to 24
    for (int32_t index = 0; index < 21; ++index)
        ok = ok && WriteInt(file, mScoring[index]);
    // Indices are one below the value numbers: 24 and 25 are values 25 and 26, and 21 to 23 are
    // the medals.
    for (int32_t index : {24, 25, 21, 22, 23})
        ok = ok && WriteInt(file, mScoring[index]);
    ok = ok && WriteFloat(file, weather.flash);
    const uint8_t reserved[21] = {};
    // Zero bytes that hold a fixed place in the format; dropping them would shift everything
    // behind them.
    ok = ok && file->Write(reserved, 21) == 21;
    if (!ok || !mGrid.WriteMapData(file) || !parts.writeRouterMapChunk(file))
        return false;

    // The against factor is written before the along factor, the reverse of SetCurrent's
    // parameters.
    ok = WriteFloat(file, mCurrentDirection.x) && WriteFloat(file, mCurrentDirection.y) &&
         WriteFloat(file, mCurrentDirection.z) && WriteFloat(file, mFactorAgainst) &&
         WriteFloat(file, mFactorAlong);
    ok = ok && WriteMapVoiceGrid(file);
    return ok && WriteActorList(file, &mStartEntryPoints);
}

int32_t EScene::GetScoringValue(int32_t index) const
{
    // A bad index reads as 0, and SetScoringValue ignores one, so callers cannot tell it from a
    // stored 0.
    return index >= 0 && index < kScoringValues ? mScoring[index] : 0;
}

void EScene::SetScoringValue(int32_t index, int32_t value)
{
    if (index >= 0 && index < kScoringValues)
        mScoring[index] = value;
}

const std::vector<EScene::MapPoint>& EScene::GetWaypoints(int32_t list) const
{
    // Static, so the reference returned for a bad index stays valid after the call.
    static const std::vector<MapPoint> kNone;
    return list >= 0 && list < kWaypointLists ? mWaypointLists[list] : kNone;
}

void EScene::AddWaypoint(int32_t list, const MapPoint& point)
{
    if (list >= 0 && list < kWaypointLists)
        mWaypointLists[list].push_back(point);
}

void EScene::SetCameraStart(const kit::Vector& position, const kit::Vector& rotation)
{
    mCameraStartPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    mCameraStartRotation = kit::Vector(rotation.x, rotation.y, rotation.z, 1.0f);
}
