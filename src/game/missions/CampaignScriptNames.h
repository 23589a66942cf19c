#pragma once
// The names the campaign scripts find things by: map objects, triggers and
// paths, their own timers, camera paths and markers, particle effects and
// sound files. Every name a script uses is one global text constant of its
// own (the same text may stand in several constants, one per use). Timer,
// camera and effect names are narrow, the names of scene objects, triggers
// and paths mostly wide; a narrow constant is widened before it is compared
// with a scene name. All constants live in CampaignScriptNames.cpp, created
// during static initialisation mission by mission (mission 4 first, then 5
// to 12) and destroyed at exit in the reverse order; nothing changes them.
//
// Comparisons, whole or in part, ignore case. A name part matches a name
// whose leading (or, for NameEndsWith, trailing) characters equal it; a
// name shorter than the part never matches.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <span>

namespace scriptnames
{

// ---- Comparisons
bool NameIs(const BLWString& name, const BLWString& constant);
bool NameIs(const BLWString& name, const BLString& constant);
bool NameBeginsWith(const BLWString& name, const BLWString& part);
bool NameBeginsWith(const BLWString& name, const BLString& part);
bool NameEndsWith(const BLWString& name, const BLWString& part);

// ---- What the constants are for
enum class NameKind : int32_t
{
    Timer,
    CameraPath,
    CameraMarker,
    Trigger,
    Path,
    Person,
    Vehicle,
    ObjectOrArea,
    SpawnPoint,
    NamePart,
    ParticleEffect,
    SoundFile,
    Unused,
};

// One constant as a script sees it: exactly one of the two texts is set.
struct ScriptName
{
    NameKind mKind = NameKind::Unused;
    const BLString* mNarrow = nullptr;
    const BLWString* mWide = nullptr;
};

// A mission's constants in the order they were created; empty for a mission
// without a list of its own (0 to 3).
std::span<const ScriptName> MissionNames(int32_t mission);
// Every constant of every mission, in creation order.
std::span<const ScriptName> AllNames();

// ---- Mission 4
namespace m04
{
// timers
extern const BLString kTimerHint03;
extern const BLString kTimerHint04;
extern const BLString kTimerHint05;
extern const BLString kTimerHint06;
extern const BLString kTimerHint07;
extern const BLString kTimerHint08;
extern const BLString kTimerHint10;
extern const BLString kTimerHint11;
extern const BLString kTimerHint14;
extern const BLString kTimerCountdown;
extern const BLString kTimerCutscene01Waiting;
// name parts and persons
extern const BLString kSnowbank;
extern const BLWString kUnnamed;
extern const BLWString kBuried;
extern const BLWString kOnHouse;
extern const BLWString kRoofT;
extern const BLString kPackWolfPart;
extern const BLWString kPackWolves[4];
// the wheel loaders' effect
extern const BLString kThudEffect;
// triggers
extern const BLWString kNoWolf;
extern const BLWString kDangerousAreaBegins;
extern const BLWString kWolfTraps[5];
// areas, spawn points and spawn paths
extern const BLWString kNoSelection[3];
extern const BLWString kWolfSpawnPoints[5];
extern const BLWString kWolfPaths[5];
// camera
extern const BLString kIntroPath;
extern const BLString kSpawnMarkers[5];
// used nowhere
extern const BLWString kSpawnPointPart;
extern const BLWString kPathPart;
} // namespace m04

// ---- Missions 5 to 12, by kind in the order of each list
namespace m05
{
extern const BLString kTimers[12];
extern const BLString kCameraPath;
extern const BLString kCameraMarker;
extern const BLWString kTriggers[3];
extern const BLWString kPaths[14];
extern const BLWString kPersons[5];
extern const BLWString kVehicles[5];
extern const BLWString kObjects[15];
extern const BLString kParticleEffect;
} // namespace m05

namespace m06
{
extern const BLString kTimers[4];
extern const BLString kCameraPath;
extern const BLString kCameraMarkers[2];
extern const BLWString kTriggers[2];
extern const BLWString kPaths[4];
extern const BLWString kPersons[3];
extern const BLWString kVehicles[2];
extern const BLString kVehicleNarrow;
extern const BLWString kObjects[4];
extern const BLWString kUnused[5];
extern const BLString kUnusedNarrow;
} // namespace m06

namespace m07
{
extern const BLString kTimers[3];
extern const BLString kCameraPath;
extern const BLWString kNameParts[3];
extern const BLWString kUnused[4];
extern const BLString kUnusedNarrow[4];
} // namespace m07

namespace m08
{
extern const BLString kTimers[5];
extern const BLString kCameraPath;
extern const BLWString kPersons[6];
extern const BLWString kObjects[7];
extern const BLWString kNameParts[2];
} // namespace m08

namespace m09
{
extern const BLString kTimers[14];
extern const BLString kCameraPath;
extern const BLString kCameraMarkers[2];
extern const BLString kTrigger;
extern const BLWString kVehicle;
extern const BLWString kObjects[4];
extern const BLString kObjectsNarrow[2];
extern const BLWString kNameParts[2];
extern const BLString kNamePartsNarrow[11];
extern const BLWString kUnused;
} // namespace m09

namespace m10
{
extern const BLString kTimers[35];
extern const BLString kCameraPath;
extern const BLString kCameraMarkers[3];
extern const BLWString kObjects[26];
extern const BLWString kNameParts[15];
extern const BLWString kSoundFiles[12];
extern const BLWString kUnused[2];
extern const BLString kUnusedNarrow;
} // namespace m10

namespace m11
{
extern const BLString kTimers[11];
extern const BLString kCameraPath;
extern const BLString kCameraMarker;
extern const BLWString kPath;
extern const BLWString kPersons[2];
extern const BLWString kVehicle;
extern const BLWString kObjects[7];
extern const BLWString kNameParts[2];
} // namespace m11

namespace m12
{
extern const BLString kTimers[6];
extern const BLString kCameraPath;
extern const BLWString kTrigger;
extern const BLString kTriggersNarrow[3];
extern const BLWString kPaths[6];
extern const BLWString kPersons[6];
extern const BLWString kVehicle;
extern const BLWString kObjects[15];
extern const BLWString kNameParts[5];
extern const BLString kUnusedNarrow[2];
} // namespace m12

} // namespace scriptnames
