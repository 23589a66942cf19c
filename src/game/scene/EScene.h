#pragma once
// The scene: owns every actor by identifier and advances them each frame.
// It registers actors under identifiers, keeps them in maps by kind and in
// three fixed tables (the per-frame update, the network queue, the fire
// list), makes and looks them up, and keeps their network shadow copies. A
// world tick counts the ticks and animates the weather, which the scene
// owns for the whole run. The game systems' start-up creates it and their
// shutdown deletes it.

#include "ge_baselib/BLSingleton.h"

#include "game/map/EIconRenderer.h"
#include "game/map/EPolygon.h"
#include "game/map/EWeather.h"
#include "game/router/ERouterPath.h"
#include "game/scene/CameraLocation.h"
#include "game/scene/SceneRegistries.h"
#include "game/world/EActorTypes.h"
#include "game/world/EGroundSpots.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "render/RenderCollection.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class BLFile;
class EAmbientSoundManager;
class EArchive;
class EFirehose;
class EDroneScanEffect;
class ECrosshair;
class EMaterial;
class EntryExitPoint;
class ESceneCamera;
class ESunLight;
class EPrototype;
class EVoiceGrid;
struct PrototypeAnimation;
namespace QOR
{
class Game;
}
namespace kit
{
class Entity;
}

// A time of day: hours 0-23, minutes and seconds 0-59.
struct SceneTime
{
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    bool operator==(const SceneTime& other) const = default;
};

// a - b in seconds, the shorter way round the clock (-43,200 to 43,200).
int32_t TimeDifference(const SceneTime& a, const SceneTime& b);
// The radar's world bounds for the terrain's sector counts: x max, y max,
// x min, y min.
void ComputeRadarBounds(int32_t sectorsX, int32_t sectorsY, float out[4]);
// Keeps a save-game name inside "base:": "base:<name>.vsg", or
// "base:test.vsg" for an empty name. False for a name that would leave the
// folder ("..", an absolute path, a device prefix, a backslash).
bool MakeSaveGamePath(const BLString& name, BLString* path);
// The check of a file name typed on the console: false for a name that
// would leave the folder it is meant for ("..", an absolute path, a device
// prefix, a backslash). Blanks around the name are ignored.
bool IsConsoleFileNameContained(const BLString& name);

// One campaign mission's place on the campaign map.
struct MissionInfo
{
    int32_t mIndex = 0;
    int32_t mPosX = 0;
    int32_t mPosY = 0;
    int32_t mSizeX = 0;
    int32_t mSizeY = 0;
    int32_t mPointX = 0;
    int32_t mPointY = 0;
};

// One of the scene's fixed tables: at most kCapacity actors, entries 0 to
// count - 1 in use. Removal moves the last entry into the freed slot, so the
// order is not the order of appending. A full table takes nothing more: the
// append answers -1 and the table says so once, until it has room again.
class ESceneActorTable
{
public:
    static constexpr int32_t kCapacity = 16384;

    explicit ESceneActorTable(const char* name);
    ESceneActorTable(const ESceneActorTable&) = delete;
    ESceneActorTable& operator=(const ESceneActorTable&) = delete;

    // The index written to, or -1 when the table is full.
    int32_t Append(EActor* actor);
    // An actor that is not in the table changes nothing.
    void Remove(const EActor* actor);
    bool Contains(const EActor* actor) const;
    void Clear();
    int32_t GetCount() const { return mCount; }
    // The entry at the index (null beyond the count).
    EActor* GetAt(int32_t index) const
    {
        return index >= 0 && index < kCapacity ? mEntries[static_cast<size_t>(index)] : nullptr;
    }

private:
    const char* mName;
    EActor* mEntries[kCapacity] = {};
    int32_t mCount = 0;
    bool mFullReported = false;
};

class EScene : public BLSingleton<EScene>
{
public:
    // Reads the adult animation set, the materials and the mission infos.
    EScene();
    // Deletes every actor that is still registered.
    virtual ~EScene();

    // Clear plus a fresh map's defaults; in the editor the default map.
    void Reset();
    // The scene's step of the frame, in game and in the editor
    // (EScene_Tick.cpp). It measures the objects' step itself from the core
    // timer: the time since the last update that had time pass, at most one
    // game tick at the current speed.
    void Tick();
    // Hands the ground points under the screen's four corners to the grid;
    // nothing when a corner's ray meets nothing.
    void UpdateVisibleArea();
    // The generic object shown by the engine entity; null for none.
    EGenericObject* FindGenericObjectByEntity(const kit::Entity* entity) const;
    int32_t GetTickCount() const { return mTicks; }

    // --- Weather (EScene_Weather.cpp) ---
    //
    // The nine weather objects, made by the constructor (the render pass
    // last) and kept for the whole run; loading a map or a game only
    // changes their settings.
    WeatherRain& GetRain() const { return *mRain; }
    WeatherHail& GetHail() const { return *mHail; }
    WeatherMeteor& GetMeteor() const { return *mMeteor; }
    WeatherSnow& GetSnow() const { return *mSnow; }
    EDepthFog& GetFog() const { return *mFog; }
    WeatherStorm& GetStorm() const { return *mStorm; }
    WeatherFlash& GetFlash() const { return *mFlash; }
    EWind& GetWind() const { return *mWind; }
    WeatherRenderComponent* GetWeatherRenderer() const { return mWeatherRenderer.get(); }
    // The fog's one-number intensity (EDepthFog::SetIntensity), as the
    // console's "weather_setfogintensity" sets it.
    void SetFogIntensity(float intensity);
    float GetFogIntensity() const;
    // The weather's settings as the map's scene chunk stores them, and the
    // values a map brings, applied through the setters.
    MapWeatherValues GetMapWeather() const;
    void ApplyMapWeather(const MapWeatherValues& values);
    // The same for a save game's body.
    BodyWeatherValues GetBodyWeather() const;
    void ApplyBodyWeather(const BodyWeatherValues& values);

    // --- Actor registry ---
    //
    // Identifiers: -1 until registered; automatic ones count up from 1, and
    // the fire objects that objects make for themselves while the game runs
    // get theirs above kIdOffset. The scene owns every registered actor.

    using ActorMap = BLMapTree<int32_t, EActor*>;
    static constexpr int32_t kIdOffset = 1000000;
    // The archive version in which a network shadow copy is made.
    static constexpr int32_t kNetworkCopyVersion = 291;

    // Registers the actor and hands back the actor registered under its
    // identifier: the argument, or, when the identifier was taken already,
    // the actor that holds it (the argument is then not registered, not
    // deleted, and stays the caller's). Null for null.
    EActor* AddActor(EActor* actor, bool offset);
    // Unregisters and, outside the editor, deletes the actor.
    void RemoveActor(EActor* actor);
    // The typed removal entries: each is RemoveActor, with the step noted.
    void DeleteActor(EActor* actor) { RemoveActor(actor); }
    void DestroyActor(EActor* actor) { RemoveActor(actor); }
    void RemoveDecal(EActor* decal) { RemoveActor(decal); }
    // switches the liquid off first
    void RemoveLiquid(ELiquid* liquid);
    // switches the editor's outline off first
    void RemoveDetailPolygon(EDetailPolygon* polygon);
    void RemoveAmbientPolygon(EActor* polygon) { RemoveActor(polygon); }
    void RemoveBridgeInstallPoint(EActor* point) { RemoveActor(point); }
    void RemoveStoppingPoint(EActor* point) { RemoveActor(point); }
    void RemoveVirtualObject(EActor* area) { RemoveActor(area); }
    void RemoveTrigger(EActor* trigger) { RemoveActor(trigger); }
    void RemovePath(EActor* path) { RemoveActor(path); }
    void RemoveStreet(EActor* street) { RemoveActor(street); }
    void RemoveWaitingPoint(EActor* point) { RemoveActor(point); }
    void RemoveStartEntryPoint(EActor* point) { RemoveActor(point); }
    // Finishes an actor that the save-game reader entered into the maps.
    bool ActivateLoadedActor(EActor* actor);
    // Removes every actor and empties the maps and the fixed tables; the
    // identifier counter stays. In the editor the actors are deleted too.
    void Clear();

    // The last-sent copy of an actor for the network.
    void MakeNetworkCopy(EActor* actor);
    void ReleaseNetworkCopy(EActor* actor);
    // A network game starts on a loaded scene: classify, queue and copy
    // every actor.
    void RegisterForNetwork();
    bool IsBuildingNetworkCopy() const { return mBuildingNetworkCopy; }
    bool IsNetworkCopySilent() const { return mNetworkCopySilent; }
    // Set while a save game's body is read; a network copy reads the same
    // way, so both count.
    bool IsReadingSaveGame() const { return mReadingSaveGame || mBuildingNetworkCopy; }
    // Actors come back from records now: a network copy is built, or a save
    // game is read or loaded.
    bool IsRestoringActors() const
    {
        return mBuildingNetworkCopy || mNetworkCopySilent || IsReadingSaveGame() || IsLoadingSaveGame();
    }
    void SetReadingSaveGame(bool reading) { mReadingSaveGame = reading; }

    // The fixed tables; an append answers the index, -1 when full.
    int32_t NetworkQueueAppend(EActor* actor) { return mNetworkQueue.Append(actor); }
    void NetworkQueueRemove(EActor* actor) { mNetworkQueue.Remove(actor); }
    int32_t FireListAppend(EFireObject* fireObject);
    void FireListRemove(EFireObject* fireObject);
    void UpdateTableRemove(EGenericObject* object);
    const ESceneActorTable& GetUpdateTable() const { return mUpdateTable; }
    const ESceneActorTable& GetNetworkQueue() const { return mNetworkQueue; }
    const ESceneActorTable& GetFireList() const { return mFireList; }

    // Factories. CreateActor does not register; copyOnly marks a network
    // shadow copy, which only some kinds can be. Null for a type outside the
    // kind table.
    EActor* CreateActor(int32_t type, int32_t id, int32_t unused, bool copyOnly);
    // By the prototype's type; an id of 0 or more is given to the object and
    // becomes the counter. Not registered.
    EGenericObject* CreateObjectFromPrototype(EPrototype* prototype, int32_t id);
    // The same, registered; null when creation failed. When the id was
    // taken, the actor registered under it.
    EActor* CreateObject(EPrototype* prototype, int32_t id);
    // Default actors of one kind, registered (an automatic identifier is
    // always free).
    EActor* CreateDecal() { return Register(CreateActor(kActorDecal, -1, 0, false), false); }
    EActor* CreateLiquid() { return Register(CreateActor(kActorLiquid, -1, 0, false), false); }
    EActor* CreateDetailPolygon() { return Register(CreateActor(kActorDetailPolygon, -1, 0, false), false); }
    EActor* CreateAmbientPolygon()
    {
        return Register(CreateActor(kActorAmbientPolygon, -1, 0, false), false);
    }
    EActor* CreateBridgeInstallPoint()
    {
        return Register(CreateActor(kActorBridgeInstallPoint, -1, 0, false), false);
    }
    EActor* CreateStoppingPoint() { return Register(CreateActor(kActorStoppingPoint, -1, 0, false), false); }
    EActor* CreateVirtualObject() { return Register(CreateActor(kActorVirtualObject, -1, 0, false), false); }
    EActor* CreateTrigger() { return Register(CreateActor(kActorTrigger, -1, 0, false), false); }
    EActor* CreatePath() { return Register(CreateActor(kActorPath, -1, 0, false), false); }
    EActor* CreateStreet() { return Register(CreateActor(kActorStreet, -1, 0, false), false); }
    EActor* CreateSpawnPoint() { return Register(CreateActor(kActorSpawnPoint, -1, 0, false), false); }
    EActor* CreateWaitingPoint() { return Register(CreateActor(kActorWaitingPoint, -1, 0, false), false); }
    EActor* CreateStartEntryPoint()
    {
        return Register(CreateActor(kActorStartEntryPoint, -1, 0, false), false);
    }
    EActor* CreateFireObject(bool offset)
    {
        return Register(CreateActor(kActorFireObject, -1, 0, false), offset);
    }

    // Look-ups; null when nothing matches.
    EActor* GetActor(int32_t id) const { return mActors.FindValue(id); }
    EGenericObject* GetGenericObject(int32_t id) const;
    EHouse* GetHouse(int32_t id) const;
    EOpenHouse* GetOpenHouse(int32_t id) const;
    EPerson* GetPerson(int32_t id) const;
    EVehicle* GetVehicle(int32_t id) const;
    ELiquid* GetLiquid(int32_t id) const;
    EVirtualObject* GetVirtualObject(int32_t id) const;
    EFireObject* GetFireObject(int32_t id) const;
    EPath* GetPath(int32_t id) const;
    EForceField* GetForceField(int32_t id) const;
    ETrigger* GetTrigger(int32_t id) const;
    ESpawnPoint* GetSpawnPoint(int32_t id) const;
    EWaitingPoint* GetWaitingPoint(int32_t id) const;
    EBridgeInstallPoint* GetBridgeInstall(int32_t id) const;
    EStoppingPoint* GetStoppingPoint(int32_t id) const;
    EStartEntryPoint* GetStartEntryPoint(int32_t id) const;
    // By narrow name, ignoring case; the first in identifier order.
    EObject* FindObjectByName(const char* name) const;
    EPerson* FindPersonByName(const char* name) const;
    EVehicle* FindVehicleByName(const char* name) const;
    ETrigger* FindTriggerByName(const char* name) const;
    EVirtualObject* FindVirtualObjectByName(const char* name) const;
    ESpawnPoint* FindSpawnPointByName(const char* name) const;
    EWaitingPoint* FindWaitingPointByName(const char* name) const;
    EStartEntryPoint* FindStartEntryPointByName(const char* name) const;
    EPath* FindPathByName(const char* name) const;
    EPath* FindPathByWideName(const char16_t* name) const;
    // An empty name finds nothing.
    EPath* FindPathByNameString(const BLWString& name) const;
    // Objects whose prototype file is this one, ignoring case.
    int32_t CountObjectsWithPrototype(const BLWString& file) const;

    // The maps by kind: type bit to map, null for a type outside the table.
    const ActorMap* GetMapOfKind(int32_t type) const;
    const ActorMap& GetActors() const { return mActors; }
    const ActorMap& GetGenericObjects() const { return mGenericObjects; }
    const ActorMap& GetSquadVehicles() const { return mSquadVehicles; }
    // Calls fn(actor) for every registered actor in identifier order under
    // the map's iteration lock, so fn may remove actors, itself or others.
    template <typename Fn>
    void ForEachActor(Fn fn)
    {
        ActorMap::ScopedIterationLock lock(mActors);
        for (ActorMap::Node* node = mActors.First(); node != nullptr; node = mActors.Next(node))
            fn(node->mValue);
    }

    int32_t GetNextActorId() const { return mNextActorId; }
    void SetNextActorId(int32_t id) { mNextActorId = id; }

    // The console's scene commands.
    void PrintSceneInfo() const;
    // False, after "?no such actor", when nothing has the identifier.
    bool PrintIdInfo(int32_t id) const;
    void SetLiquidFactor(float factor);

    // --- The scene grid and the map's outer boundary ---
    SceneGrid& GetGrid() { return mGrid; }
    const SceneGrid& GetGrid() const { return mGrid; }
    EPolygon& GetMapBoundary() { return mMapBoundary; }
    const EPolygon& GetMapBoundary() const { return mMapBoundary; }

    // --- Data tables of "mod:Specs" (EScene_Specs.cpp) ---
    //
    // Materials by name (ignoring case). A removed material is kept until
    // the next load or the scene's end, as fire objects may still use it.
    using MaterialMap = BLMapTree<BLString, EMaterial*>;
    using AnimationMap = BLMapTree<BLString, PrototypeAnimation*>;
    using MissionInfoMap = BLMapTree<int32_t, MissionInfo*>;
    static constexpr const char* kMaterialsFile = "mod:/Specs/materials.xml";
    static constexpr const char* kMaterialsSaveFile = "mod:Specs/materials.xml";
    static constexpr const char* kAnimationInfoFile = "mod:/Specs/animationinfo.xml";
    static constexpr const char* kMissionInfosFile = "mod:Specs/missioninfos.xml";

    // Empties the table and reads the file; the first of two names wins.
    // "Standard" is always there afterwards, also when the file is missing.
    void LoadMaterials();
    bool SaveMaterials() const;
    EMaterial* GetMaterial(const char* name) const;
    // Null when the name is taken; else the new material, and the file is
    // saved.
    EMaterial* AddMaterial(const char* name);
    void RemoveMaterial(const char* name);
    // Re-files the material under its current name. A name that another
    // material holds is refused: the material gets its old name back.
    void RenameMaterial(EMaterial* material);
    const MaterialMap& GetMaterials() const { return mMaterials; }

    // A file that cannot be read keeps the current set.
    void LoadAnimationInfo();
    bool SaveAnimationInfo() const;
    // Null for an empty or unknown name.
    PrototypeAnimation* GetAdultAnimation(const char* name) const;
    const AnimationMap& GetAdultAnimations() const { return mAdultAnimations; }

    // A file that cannot be read leaves the table empty.
    void LoadMissionInfos();
    bool SaveMissionInfos() const;
    const MissionInfo* GetMissionInfo(int32_t index) const { return mMissionInfos.FindValue(index); }
    const MissionInfoMap& GetMissionInfos() const { return mMissionInfos; }

    // --- Lifecycle, time of day and environment (EScene_Lifecycle.cpp,
    // EScene_Environment.cpp) ---
    static constexpr int32_t kDefaultTerrainSize = 513;
    static constexpr uint16_t kDefaultHeight = 20000;

    void StopAllSounds();
    ESceneCamera* GetCamera() const { return mCamera.get(); }
    ESunLight* GetSun() const { return mSun.get(); }
    const kit::Vector& GetCameraStartPosition() const { return mCameraStartPosition; }
    const kit::Vector& GetCameraStartRotation() const { return mCameraStartRotation; }

    // The clock.
    void SetTimeOfDay(int32_t hours, int32_t minutes, int32_t seconds);
    // The hour only; false, changing nothing, outside 0-23.
    bool SetHour(int32_t hours);
    void SetTargetTimeOfDay(int32_t hours, int32_t minutes, int32_t seconds);
    void AdvanceClock(float dt);
    void ApplyTimeOfDay();
    const SceneTime& GetTimeOfDay() const { return mTimeOfDay; }
    const SceneTime& GetTargetTime() const { return mTargetTime; }
    bool IsTimeTransition() const { return mTimeTransition; }
    float GetSecondFraction() const { return mSecondFraction; }
    int32_t GetTimeSpeed() const { return mTimeSpeed; }
    void SetTimeSpeed(int32_t speed) { mTimeSpeed = speed; }

    // Render settings: stored, and applied at once in the editor.
    void SetTerrainSpecularExponent(float value);
    void SetTerrainSpecularMultiplier(float value);
    void SetToneBrightness(float value);
    void SetToneContrast(float value);
    void SetToneSaturation(float value);
    void SetBloomActive(bool active);
    void SetGlowBias(float value);
    void SetGlowExponent(float value);
    void SetGlowScale(float value);
    void SetGlowBlurOffset(float value);
    void SetSunIntensity(float value);
    void ApplyToneMapping() const;
    void ApplyBloom() const;
    float GetTerrainSpecularExponent() const { return mTerrainSpecularExponent; }
    float GetTerrainSpecularMultiplier() const { return mTerrainSpecularMultiplier; }
    float GetToneBrightness() const { return mToneBrightness; }
    float GetToneContrast() const { return mToneContrast; }
    float GetToneSaturation() const { return mToneSaturation; }
    bool IsBloomActive() const { return mBloomActive; }
    float GetGlowBias() const { return mGlowBias; }
    float GetGlowExponent() const { return mGlowExponent; }
    float GetGlowScale() const { return mGlowScale; }
    float GetGlowBlurOffset() const { return mGlowBlurOffset; }
    float GetSunIntensity() const { return mSunIntensity; }

    void SetAmbientGradient(const BLString& name) { mAmbientGradient = name; }
    void SetSunGradient(const BLString& name) { mSunGradient = name; }
    void SetTerrainFile(const BLString& name) { mTerrainFile = name; }
    const BLString& GetAmbientGradient() const { return mAmbientGradient; }
    const BLString& GetSunGradient() const { return mSunGradient; }
    const BLString& GetTerrainFile() const { return mTerrainFile; }
    int32_t GetTerrainWidth() const { return mTerrainWidth; }
    int32_t GetTerrainHeight() const { return mTerrainHeight; }
    const std::vector<uint16_t>& GetHeights() const { return mHeights; }
    std::vector<uint16_t>& GetHeights() { return mHeights; }
    // The radar's bounds from the terrain's sector counts (16 each way).
    void UpdateRadarBounds(int32_t sectorsX = 16, int32_t sectorsY = 16) const;

    // ---- Map start: the game controller calls these once a map was read.
    // Every person starts the path it was given in the editor, then every
    // vehicle; both in identifier order.
    void StartPathMovement();
    // Every vehicle takes its start placement, in identifier order.
    void PlaceVehiclesAtStart();
    // ---- end of the map start

    // Boundaries: the outer one is GetMapBoundary.
    EPolygon& GetMapInnerBoundary() { return mMapInnerBoundary; }
    void SetBoundsEnabled(bool enabled) { mBoundsEnabled = enabled; }
    bool IsBoundsEnabled() const { return mBoundsEnabled; }
    // The inner boundary with 3 points or more, else the outer one.
    const EPolygon& GetEffectiveBounds() const;
    bool IsInsideBounds(float x, float y) const;

    // ---- Script values: one integer and one text that scripts set and
    // read; nothing else reads them (not saved).
    int32_t GetScriptValue() const { return mScriptValue; }
    void SetScriptValue(int32_t value) { mScriptValue = value; }
    const BLString& GetScriptText() const { return mScriptText; }
    void SetScriptText(const BLString& text) { mScriptText = text; }
    int32_t mScriptValue = 0;
    BLString mScriptText;
    // ---- end of script values

    // Water current.
    void SetCurrent(const kit::Vector& direction, float factorAlong, float factorAgainst);
    float GetCurrentFactor(const kit::Vector& direction) const;

    const kit::Vector& GetBasePosition() const { return mBasePosition; }
    void SetBasePosition(float x, float y) { mBasePosition = kit::Vector(x, y, 0.0f); }

    // --- The map file's scene chunk (EScene_MapChunk*.cpp) ---
    static constexpr int32_t kMapChunkVersion = 309;
    static constexpr int32_t kScoringValues = 26;
    static constexpr int32_t kWaypointLists = 3;
    struct MapPoint
    {
        float x = 0.0f;
        float y = 0.0f;
        bool operator==(const MapPoint& other) const = default;
    };
    // Writes the chunk at the file's position; false for a null file, a
    // failed write, or a scene holding actors of a kind that has no map
    // record yet.
    bool SaveMap(BLFile* file);
    // Reads the chunk into the scene, emptied first. What is checked before
    // the scene is emptied (the version, the terrain's size and heights)
    // leaves the scene as it was when it fails; a later failure keeps what
    // was read so far.
    bool LoadMap(BLFile* file);
    bool IsLoadingMap() const { return mLoadingMap; }
    // Counts the map reads that got past their checks and emptied the scene.
    int32_t GetMapLoadsBegun() const { return mMapLoadsBegun; }
    uint8_t GetMapFlag() const { return mMapFlag; }
    void SetMapFlag(uint8_t flag) { mMapFlag = flag; }
    // Injured min, max, factor; dead; burnt houses; burnt vehicles; burnt
    // objects; time (each min, max, factor); three values, the medals
    // bronze, silver, gold, two values.
    int32_t GetScoringValue(int32_t index) const;
    void SetScoringValue(int32_t index, int32_t value);
    // The map's own award among the mission settings: its position in the
    // award catalogue (0 none) and the efficiency in percent it needs.
    int32_t GetAwardIndex() const { return mAwardIndex; }
    int32_t GetAwardThreshold() const { return mAwardThreshold; }
    void SetAward(int32_t index, int32_t threshold)
    {
        mAwardIndex = index;
        mAwardThreshold = threshold;
    }
    // By path type 0 to 2; empty for any other.
    const std::vector<MapPoint>& GetWaypoints(int32_t list) const;
    void AddWaypoint(int32_t list, const MapPoint& point);
    const kit::Vector& GetTargetPosition() const { return mTargetPosition; }
    void SetTargetPosition(float x, float y) { mTargetPosition = kit::Vector(x, y, 0.0f); }
    const BLString& GetTargetName() const { return mTargetName; }
    void SetTargetName(const BLString& name) { mTargetName = name; }
    void SetCameraStart(const kit::Vector& position, const kit::Vector& rotation);

    // --- Fire hoses (EScene_Hoses.cpp) ---
    //
    // The scene owns its hoses by hose identifier; they are not actors.
    using FirehoseMap = BLMapTree<int32_t, EFirehose*>;
    // Lays a hose from the source to the person under the identifier (a
    // negative one takes the next free value of the hose counter): links both
    // ends, couples the source, renews the person's hose equipment and, when
    // serving, tells the clients. An identifier that is taken makes nothing:
    // a line is logged and the answer is null.
    EFirehose* AddFirehose(EPerson* person, EGenericObject* source, int32_t id);
    // Uncouples the source, deletes the hose, renews the person's hose
    // equipment and, when serving, tells the clients. An unknown identifier
    // changes nothing.
    void RemoveFirehose(int32_t id);
    EFirehose* GetFirehose(int32_t id) const { return mFireHoses.FindValue(id); }
    FirehoseMap& GetFireHoses() { return mFireHoses; }
    const FirehoseMap& GetFireHoses() const { return mFireHoses; }
    // Deletes every hose.
    void ClearFireHoses();
    // The save game's hose part: a count, then per hose in identifier order
    // its identifier and its record. The read enters the hoses only when all
    // of them arrived (a hose under a taken identifier is dropped) and
    // raises the hose counter above every identifier it read.
    bool SerializeFireHosesTo(EArchive* archive) const;
    bool SerializeFireHosesFrom(EArchive* archive);
    // --- The save-game body (EScene_SaveBody*.cpp) ---
    //
    // The running world after a save game's header: the actor directory,
    // then every actor's state, the registries, the settings and the parts
    // of other subsystems (ScenePartHooks.h). Without a game controller
    // both first start one.
    static constexpr int32_t kSaveBodyVersion = 291;
    // False when a value or a part could not be written; the archive then
    // holds a truncated body.
    bool SerializeTo(EArchive* archive);
    // Reads a body into the scene. A newer version or another modification
    // is refused before the scene is emptied; a later failure keeps what was
    // read so far for the caller's recovery.
    bool SerializeFrom(EArchive* archive);
    // The directory pass's registration: the maps only (no InitInstance, no
    // network, no router, no editor), and the update table for a generic
    // object that is not static. Answers the actor registered under the
    // identifier: the argument, or the one that holds it already (the
    // argument then stays the caller's).
    EActor* RegisterActorForLoad(EActor* actor, bool offset);
    bool IsLoadingSaveGame() const { return mLoadingSaveGame; }
    // How many save-game loads have begun in the program (any scene): tells
    // one load from the next.
    static uint32_t GetSaveGameLoadCount();

    // --- Unit groups (EScene_Groups.cpp) ---
    //
    // Six groups, 0 to 5, of object identifiers; other indexes are ignored
    // and the queries answer false. Recalling a group selects its objects
    // for the acting player; recalling it again centres the camera on its
    // first member inside the boundaries, unless left Alt is held.
    static constexpr int32_t kUnitGroupCount = 6;
    void StoreGroup(int32_t index);
    void RecallGroup(int32_t index);
    void ClearGroup(int32_t index);
    void AddToGroup(EGenericObject* object, int32_t index);
    bool RemoveFromGroup(EGenericObject* object, int32_t index);
    bool IsInGroup(EGenericObject* object, int32_t index) const;
    bool GroupHasMembers(int32_t index) const;
    bool IsGroupEmpty(int32_t index) const;
    // The first entry of the identifier in each group.
    void RemoveFromAllGroups(int32_t id);
    const BLList<int32_t>* GetGroup(int32_t index) const;
    int32_t GetLastRecalledGroup() const { return mLastRecalledGroup; }

    // --- Vehicle base slot numbers (EScene_Slots.cpp) ---
    //
    // Common numbering hands out 1 to 50 and reuses released numbers from
    // list 0; per-kind numbering (freeplay outside sub-mode 2, network
    // games) has no cap and reuses the numbers released by vehicles of the
    // same kind, the most recent first.
    static constexpr int32_t kFreeSlotListCount = 40;
    static constexpr int32_t kMaxCommonSlot = 50;
    // The free list of a vehicle function type, -1 for none.
    static int32_t VehicleSlotKind(int32_t functionType);
    bool AssignVehicleSlot(EVehicle* vehicle);
    bool ReleaseVehicleSlot(EVehicle* vehicle, bool wasLast);
    int32_t GetNextVehicleSlot() const { return mNextVehicleSlot; }
    const BLList<int32_t>* GetFreeVehicleSlots(int32_t kind) const;

    // --- Side registries (EScene_Registries.cpp) ---
    using TrafficLightGroupMap = BLMapTree<int32_t, TrafficLightGroup>;
    using MessagePoolMap = BLMapTree<BLString, MessagePool*>;
    using VoiceLocationMap = BLMapTree<BLString, VoiceLocation*>;

    // The group of that number; a new one holds a copy of the lights.
    TrafficLightGroup* GetOrCreateTrafficLightGroup(int32_t group, const BLMapTree<int32_t, EObject*>& lights,
                                                    int32_t currentLight);
    TrafficLightGroupMap& GetTrafficLightGroups() { return mTrafficLightGroups; }
    // Takes the light out of every group that holds it, so that no tick
    // reaches a light that left the scene; its group stays.
    void RemoveTrafficLight(const EActor* light);

    // A name that is taken hands back the pool filed under it.
    MessagePool* CreateMessagePool(const BLString& name);
    void RemoveMessagePool(const BLString& name);
    MessagePool* GetMessagePool(const BLString& name) const { return mMessagePools.FindValue(name); }
    const MessagePoolMap& GetMessagePools() const { return mMessagePools; }
    void AddMessage(const BLString& pool, const BLWString& message);
    // A new name that another pool holds is refused.
    void RenameMessagePool(const BLString& oldName, const BLString& newName);
    void RemoveMessage(const BLString& pool, const BLWString& message);
    // The replacing message goes to the end of the pool.
    void ReplaceMessage(const BLString& pool, const BLWString& oldMessage, const BLWString& newMessage);
    void SetDefaultMessagePool(const BLString& name) { mDefaultMessagePool = name; }
    const BLString& GetDefaultMessagePool() const { return mDefaultMessagePool; }

    // Not owned; each at most once.
    void AddDroneScanEffect(EDroneScanEffect* effect);
    void RemoveDroneScanEffect(EDroneScanEffect* effect);
    const BLList<EDroneScanEffect*>& GetDroneScanEffects() const { return mDroneScanEffects; }

    // Entry and exit points; the scene owns them.
    void AddEntryExitPoint(EntryExitPoint* point);
    const BLList<EntryExitPoint*>& GetEntryExitPoints() const { return mEntryExitPoints; }
    // The first entry point of that mode and vehicle type; 500 (all squad
    // vehicles) is compared like any other type.
    const EntryExitPoint* FindEntryPoint(int32_t mode, int32_t vehicleType) const;

    // The voice-control grid: columns along x and rows along y, numbered
    // from 1; the origin is the corner of cell (1, 1).
    void SetVoiceGrid(const kit::Vector& origin, float cellSize, int32_t columns, int32_t rows);
    const kit::Vector& GetVoiceGridOrigin() const { return mVoiceGridOrigin; }
    float GetVoiceGridCellSize() const { return mVoiceGridCellSize; }
    int32_t GetVoiceGridColumns() const { return mVoiceGridColumns; }
    int32_t GetVoiceGridRows() const { return mVoiceGridRows; }
    // False, leaving the position alone, outside the grid.
    bool GetVoiceGridCellCentre(int32_t column, int32_t row, kit::Vector* position);
    // A second location of a name is added beside the first.
    VoiceLocation* AddVoiceLocation(const BLString& name, const kit::Vector& position, int32_t value);
    VoiceLocation* FindVoiceLocation(const BLString& name) const { return mVoiceLocations.FindValue(name); }
    // The first in name order.
    VoiceLocation* FindVoiceLocationByValue(int32_t value) const;
    // The grid's overlay, made with the scene and deleted with it.
    EVoiceGrid* GetVoiceGrid() const { return mVoiceGrid.get(); }

    // While true the editor's edge scrolling leaves the camera alone.
    bool IsCameraInputBlocked() const;
    // A script holds the camera: the player's keys, mouse and jumps leave
    // it alone.
    bool IsCameraLocked() const { return mCameraLocked; }
    void SetCameraLocked(bool locked) { mCameraLocked = locked; }

    // --- Ground spots and their renderer (EScene_Spots.cpp) ---
    //
    // The scene owns the spots of its three lists, in creation order; prints
    // and burned spots are appended by their creators.
    template <typename T>
    using SpotList = std::list<std::unique_ptr<T>>;
    // Takes a placed blood spot (null: nothing); a serving host tells the
    // clients.
    void AddBloodSpot(EBloodSpot* spot);
    SpotList<ETrackPrint>& GetTrackPrints() { return mTrackPrints; }
    SpotList<EBloodSpot>& GetBloodSpots() { return mBloodSpots; }
    SpotList<EBurnedSpot>& GetBurnedSpots() { return mBurnedSpots; }
    EIconRenderer* GetIconRenderer() const { return mIconRenderer.get(); }

    // --- Player selections (EScene_Selection.cpp) ---
    //
    // One list per player slot 0 to 3, in the order of selection; an object
    // is in a list at most once, and its selection bit for the slot says so.
    // The acting player's slot is the game controller's, 0 without one.
    static constexpr int32_t kPlayerSlots = 4;
    using Selection = std::vector<EGenericObject*>;

    const Selection& GetSelection() const;
    // An empty list for a slot outside 0 to 3.
    const Selection& GetSelectionOf(int32_t slot) const;
    // Set by every change of a selection; the network's sender clears it.
    bool IsSelectionChanged() const { return mSelectionChanged; }
    void SetSelectionChanged(bool changed) { mSelectionChanged = changed; }
    // A client: when the selection changed since the last send, the
    // identifiers of the acting player's selection go to the server (in
    // selection order) and the flag is cleared.
    void SendSelectionIfChanged();
    // True when the object joined the selection now. In game only visible,
    // unblocked, selectable persons and vehicles that are not wrecked join;
    // the running mission may veto squad units, which then stay out and
    // silent (false). With playSound the acting player's own units answer.
    bool AddToSelectionOf(int32_t slot, EGenericObject* object, bool playSound);
    bool AddToSelection(EGenericObject* object, bool playSound);
    void RemoveFromSelectionOf(int32_t slot, EGenericObject* object);
    void RemoveFromSelection(EGenericObject* object);
    // Out of all four selections (an actor leaving the scene).
    void DeselectAll(EGenericObject* object);
    // withUndo in the editor records the "Deselect:" undo step first.
    void ClearSelectionOf(int32_t slot, bool withUndo);
    void ClearSelection(bool withUndo);
    // When the acting player's selection holds one of its own squad units,
    // everything else leaves it.
    void KeepOwnSquadSelection();
    // The editor's undo of a cleared selection: the acting player's
    // selection becomes the objects of these identifiers (those still in the
    // scene, in order); answers the identifiers it had before.
    std::vector<int32_t> SwapSelectionForUndo(const std::vector<int32_t>& objects);
    // Box selection in screen pixels: every shown object inside the box
    // joins the acting player's selection; only the first that is newly
    // selected answers. True when one of the hit objects was selected before.
    bool SelectInRectangle(float x1, float y1, float x2, float y2);

    // --- The camera shake of one frame (EScene_CameraFlights.cpp): the
    // scene camera moves by the vector; the last one is kept for the record.
    void ShakeCamera(const kit::Vector& offset);
    const kit::Vector& GetLastCameraShake() const { return mLastCameraShake; }
    int32_t GetCameraShakeCount() const { return mCameraShakeCount; }

    // --- Camera flights, camera paths and camera locations
    // (EScene_CameraFlights.cpp) ---
    //
    // A flight glides the scene camera from where it is to a pose in a given
    // time, easing in and out; flights run one after the other from a queue.
    // A camera path flies along a smooth curve through numbered camera
    // locations and, while it runs, has priority over the queue. Both notify
    // the running mission when they end.
    using CameraLocationMap = BLMapTree<BLString, CameraLocation*>;
    static constexpr int32_t kMaxCameraPathMarkers = 1000;

    // Queues a flight owned by the scene. In game the position is the point
    // to look at and the pose comes from the game controller's camera
    // placement. The eased shares are 0.8 / duration (at most 0.5) for the
    // flagged ends.
    CameraLocation* AddCameraFlight(const kit::Vector& position, const kit::Vector& rotation, float duration,
                                    bool easeOut, bool easeIn);
    // Queues the named location itself (a copy when it is queued already);
    // shares 1 / duration. An unknown name logs "%s not found!".
    void FlyCameraToLocation(const BLString& name, float duration, bool easeOut, bool easeIn);
    // Empties the queue and forgets the running flight.
    void ClearCameraFlights();
    // The per-frame step with the application's frame time. The answer is
    // true while a flight or a path moves the camera; in the frame a move
    // ends, the mission's answer to its end.
    bool UpdateCamera();
    bool UpdateCamera(float frameTime);
    // Flies through the locations "<name>0" (or "<name>1") onwards, or the
    // one named "<name>" alone; speeds in world units per second.
    void PlayCameraPath(const BLString& name, float maxSpeed, float startSpeed);
    bool IsCameraPathPlaying() const { return mCameraPositionPath.GetNodeCount() > 0; }

    // The location's name, position and rotation; a name that is taken gets
    // the new pose in its record.
    CameraLocation* AddCameraLocation(const BLString& name, const kit::Vector& position,
                                      const kit::Vector& rotation);
    // A location that a flight uses leaves the queue first; when it is
    // flying, the flight ends where the camera stands.
    void RemoveCameraLocation(const BLString& name);
    CameraLocation* FindCameraLocation(const BLString& name) const
    {
        return mCameraLocations.FindValue(name);
    }
    const CameraLocationMap& GetCameraLocations() const { return mCameraLocations; }
    const std::list<CameraLocation*>& GetCameraFlights() const { return mCameraFlights; }
    const CameraLocation* GetCurrentCameraFlight() const { return mCurrentFlight; }
    const ERouterPath& GetCameraPositionPath() const { return mCameraPositionPath; }
    const ERouterPath& GetCameraLookAtPath() const { return mCameraLookAtPath; }
    // The eased fraction s of a flight at t (0 to 1) for the shares a and b.
    static float EaseFraction(float t, float easeIn, float easeOut);
    // The aiming cross: made on first use by the persons that aim, kept
    // until the scene goes. FindCrosshair makes none.
    ECrosshair* GetCrosshair();
    ECrosshair* FindCrosshair() const { return mCrosshair.get(); }
    // The scene's per-frame work that depends on the camera, while a
    // mission exists; nothing so far.
    void UpdateForCamera() {}

    // --- Per-frame passes for the renderer and the editor
    // (EScene_Passes.cpp) ---
    //
    // The occlusion pass: the player's squad vehicles and squad persons on
    // visible cells count up while the renderer finds them hidden behind
    // scenery and down while not (0 to 4); crossing 3 either way refreshes
    // their render effect. During a cutscene or a camera flight nobody is
    // marked and marked units are reset. Nothing without occlusion queries.
    void UpdateOcclusion();
    // After the world tick, every frame: the spot renderer rebuilds its
    // batches, the extra pass collects what is in view, then every liquid
    // takes its per-frame step (ELiquid::PreRender), which puts the shown
    // ones in view into the liquid collection (the application's water
    // render list).
    void CollectRenderLists();
    EntityCollection& GetExtraRenderCollection() { return mExtraRenderCollection; }
    MeshObjectCollection& GetLiquidCollection() { return mLiquidCollection; }
    // The visible engine entities of the generic objects on visible cells;
    // false when no such object exists.
    bool CollectVisibleObjectEntities(EntityCollection* collection);
    // After the world tick, in the editor: the objects' overlays, editor
    // markers and stopping point areas; the paths in the editor and, with
    // k7_showpaths, in game.
    void DrawEditorOverlays();
    // Decals close together share one visibility object, that of the decal
    // with the lowest identifier whose neighbourhood query found them; a
    // decal found by several queries ends in the last one's group.
    void GroupDecalVisibility();
    // The ambient sounds and the grid's ambient bits, rebuilt from every
    // ambient polygon that is not hidden.
    void RebuildAmbientEmitters();
    // Takes every ambient polygon's bits out of the grid, then rebuilds.
    void RebuildAmbientPolys();
    EAmbientSoundManager* GetAmbientSounds() const { return mAmbientSounds.get(); }
    // The key under which the object is in the generic-object map; -1 for
    // null or an object that is not there.
    int32_t GetGenericObjectId(const EGenericObject* object) const;

private:
    // The flight step and the camera path step of UpdateCamera.
    bool UpdateCameraFlight(float frameTime);
    bool UpdateCameraPath(float frameTime);
    // Ends the running flight: out of the queue, deleted when owned; then
    // the mission hears of it.
    bool FinishCameraFlight();
    // Takes a record that a flight uses out of the queue.
    void UnqueueCameraFlight(CameraLocation* record);
    void ClearSelectionsAndFlights();

    // The sun, the camera, the base position, the heights and the gradient.
    void ConstructEnvironment();
    // The weather objects, and last the weather's render pass on the
    // application's renderer node (EScene_Weather.cpp).
    void CreateWeather();
    void CreateWeatherRenderer();
    void ClearMaterials();
    void ClearAdultAnimations();
    void ClearMissionInfos();

    // world tick steps (EScene_Tick.cpp)
    void DrawMouseReadout();
    void UpdateEditorDisplay(uint32_t flags);
    void UpdateAutosave();
    void UpdateObjects(QOR::Game* game);
    // A removed actor's entry in the running object update is cleared.
    void ForgetInUpdateWalk(const EActor* actor);
    void UpdateEditorObjects(uint32_t flags);
    void DrawEditorLabel(EGenericObject* object, uint32_t flags, bool particle);
    void UpdateSpots();
    void UpdateTrafficLights();
    void UpdateSelectionFeedback(QOR::Game* game);
    void UpdateEditorTriggers();
    void DrawCompass();

    // The kind maps of a type, into which registration enters the actor.
    ActorMap* MapOfKind(int32_t type);
    // The next automatic identifier that is free, offset included; -1 when
    // the counter is used up.
    int32_t NextFreeId(bool offset);
    // AddActor for a caller that made the actor itself: when another actor
    // comes back, the made one is deleted and the other one handed back.
    EActor* Register(EActor* actor, bool offset);
    int32_t mTicks = 0;

    // the weather, in the order it is made (the render pass last, and
    // first to go)
    std::unique_ptr<WeatherRain> mRain;
    std::unique_ptr<WeatherHail> mHail;
    std::unique_ptr<WeatherMeteor> mMeteor;
    std::unique_ptr<WeatherSnow> mSnow;
    std::unique_ptr<EDepthFog> mFog;
    std::unique_ptr<WeatherStorm> mStorm;
    std::unique_ptr<WeatherFlash> mFlash;
    std::unique_ptr<EWind> mWind;
    std::unique_ptr<WeatherRenderComponent> mWeatherRenderer;

    // world tick state (presentation, never saved)
    bool mAutosaveStarted = false;
    float mLastAutosave = 0.0f;
    bool mUpdateTimeStarted = false;
    int32_t mLastUpdateMs = 0;
    SceneTime mLastTimeSent;
    bool mSunRefreshPending = true;
    std::vector<EGenericObject*> mUpdateWalk;
    bool mUpdateWalking = false;

    ActorMap mActors;
    ActorMap mDecals;
    ActorMap mGenericObjects;
    ActorMap mObjects;
    ActorMap mVehicles;
    ActorMap mSquadVehicles;
    ActorMap mPersons;
    ActorMap mHouses;
    ActorMap mOpenHouses;
    ActorMap mLiquids;
    ActorMap mDetailPolygons;
    ActorMap mAmbientPolygons;
    ActorMap mVirtualObjects;
    ActorMap mFireObjects;
    ActorMap mPaths;
    ActorMap mForceFields;
    ActorMap mForceVolumes;
    ActorMap mTriggers;
    ActorMap mStreets;
    ActorMap mSpawnPoints;
    ActorMap mWaitingPoints;
    ActorMap mBridgeInstallPoints;
    ActorMap mStoppingPoints;
    ActorMap mStartEntryPoints;
    ESceneActorTable mUpdateTable{"update table"};
    ESceneActorTable mNetworkQueue{"network queue"};
    ESceneActorTable mFireList{"fire list"};
    // saved in maps and save games
    int32_t mNextActorId = 0;
    // raised while a network shadow copy is built
    bool mBuildingNetworkCopy = false;
    bool mReadingSaveGame = false;
    bool mNetworkCopySilent = false;

    SceneGrid mGrid{this};
    EPolygon mMapBoundary;
    MaterialMap mMaterials;
    std::vector<EMaterial*> mRetiredMaterials;
    AnimationMap mAdultAnimations;
    MissionInfoMap mMissionInfos;

    // lifecycle, time of day and environment
    std::unique_ptr<ESunLight> mSun;
    std::unique_ptr<ESceneCamera> mCamera;
    bool mCameraLocked = false;
    kit::Vector mCameraStartPosition{0.0f, 0.0f, 1800.0f, 1.0f};
    kit::Vector mCameraStartRotation{90.0f, 50.0f, 0.0f, 1.0f};
    EPolygon mMapInnerBoundary;
    bool mBoundsEnabled = false;
    float mTerrainSpecularExponent = 0.0f;
    float mTerrainSpecularMultiplier = 0.1f;
    float mToneBrightness = 0.0f;
    float mToneContrast = 1.4f;
    float mToneSaturation = 0.8f;
    float mSunIntensity = 1.0f;
    bool mBloomActive = false;
    float mGlowBias = 0.05f;
    float mGlowExponent = 1.5f;
    float mGlowScale = 0.333f;
    float mGlowBlurOffset = 0.0f;
    bool mTimeTransition = false;
    SceneTime mTargetTime;
    SceneTime mTimeOfDay{12, 0, 0};
    float mSecondFraction = 0.0f;
    int32_t mTimeSpeed = 1;
    kit::Vector mBasePosition;
    kit::Vector mTargetPosition{0.0f, 0.0f, 0.0f};
    kit::Vector mCurrentDirection{1.0f, 0.0f, 0.0f};
    float mFactorAgainst = 1.0f;
    float mFactorAlong = 1.0f;
    int32_t mTerrainWidth = kDefaultTerrainSize;
    int32_t mTerrainHeight = kDefaultTerrainSize;
    std::vector<uint16_t> mHeights;
    BLString mAmbientGradient;
    BLString mSunGradient;
    BLString mTerrainFile;

    // the save-game body (EScene_SaveBodyRead.cpp)
    bool ReadSaveBody(EArchive* archive, int32_t version);
    bool ReadSaveBodyActors(EArchive* archive);
    bool ReadSaveBodyRegistries(EArchive* archive);
    bool ReadSaveBodyEnvironment(EArchive* archive);
    bool ReadSaveBodyParts(EArchive* archive, int32_t version);
    bool mLoadingSaveGame = false;

    FirehoseMap mFireHoses;
    // unit groups and vehicle slots (saved)
    void ClearGroupsAndSlots();
    BLList<int32_t> mUnitGroups[kUnitGroupCount];
    int32_t mLastRecalledGroup = -1;
    int32_t mNextVehicleSlot = 1;
    BLList<int32_t> mFreeVehicleSlots[kFreeSlotListCount];

    // side registries
    void ClearSideRegistries();
    TrafficLightGroupMap mTrafficLightGroups;
    MessagePoolMap mMessagePools;
    BLString mDefaultMessagePool{"Default"};
    BLList<EDroneScanEffect*> mDroneScanEffects;
    BLList<EntryExitPoint*> mEntryExitPoints;
    kit::Vector mVoiceGridOrigin{0.0f, 0.0f, 0.0f, 1.0f};
    float mVoiceGridCellSize = 1200.0f;
    int32_t mVoiceGridColumns = 26;
    int32_t mVoiceGridRows = 26;
    VoiceLocationMap mVoiceLocations;
    std::unique_ptr<EVoiceGrid> mVoiceGrid;

    // ground spots; the renderer outlives them. ClearSpots deletes every
    // spot and empties the renderer.
    void ClearSpots();
    std::unique_ptr<EIconRenderer> mIconRenderer;
    SpotList<ETrackPrint> mTrackPrints;
    SpotList<EBloodSpot> mBloodSpots;
    SpotList<EBurnedSpot> mBurnedSpots;

    // selections
    Selection mSelections[kPlayerSlots];
    bool mSelectionChanged = false;

    // camera flights and camera paths (presentation, except the running
    // flight's start pose and elapsed time)
    std::list<CameraLocation*> mCameraFlights;
    CameraLocation* mCurrentFlight = nullptr;
    float mFlightEaseIn = 0.0f;
    float mFlightEaseOut = 0.0f;
    kit::Vector mFlightStartPosition;
    kit::Vector mFlightStartRotation;
    float mFlightElapsed = 0.0f;
    ERouterPath mCameraPositionPath{ERouterPath::kTypeCurve};
    kit::Vector mLastCameraShake{0.0f, 0.0f, 0.0f};
    int32_t mCameraShakeCount = 0;
    ERouterPath mCameraLookAtPath{ERouterPath::kTypeCurve};
    float mCameraPathHandleLimit = 4000.0f;
    float mCameraPathDistance = 0.0f;
    float mCameraLookAtDistance = 0.0f;
    float mCameraLookAtRatio = 0.0f;
    float mCameraPathSpeed = 0.0f;
    float mCameraPathMaxSpeed = 0.0f;
    CameraLocationMap mCameraLocations;
    // the crosshair, deleted where its class is known
    struct CrosshairDeleter
    {
        void operator()(ECrosshair* crosshair) const;
    };
    std::unique_ptr<ECrosshair, CrosshairDeleter> mCrosshair;

    // the map file's scene chunk
    bool ReadMapChunk(BLFile* file, int32_t version);
    // the side registries' fields (EScene_MapChunkRegistries.cpp)
    bool WriteMapEntryPoints(BLFile* file) const;
    bool WriteMapLocationsAndPools(BLFile* file) const;
    bool WriteMapVoiceGrid(BLFile* file) const;
    bool ReadMapEntryPoints(BLFile* file);
    bool ReadMapLocationsAndPools(BLFile* file, int32_t version);
    bool ReadMapVoiceGrid(BLFile* file);
    bool mLoadingMap = false;
    int32_t mMapLoadsBegun = 0;
    uint8_t mMapFlag = 0;
    int32_t mScoring[kScoringValues] = {};
    std::vector<MapPoint> mWaypointLists[kWaypointLists];
    int32_t mAwardIndex = 0;
    int32_t mAwardThreshold = 0;
    BLString mTargetName;
    // per-frame passes (presentation, never saved)
    std::unique_ptr<EAmbientSoundManager> mAmbientSounds;
    EntityCollection mExtraRenderCollection;
    MeshObjectCollection mLiquidCollection;
};
