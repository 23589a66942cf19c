#pragma once
// EMission: the base of the mission scripts and of the freeplay controller.
// The game controller owns the running one. So far it keeps the named
// statistics counters that the world's conditions compare; the hooks,
// objectives, timers and the budget come with the mission framework.
// Main thread only.

#include "game/missions/ECutsceneController.h"
#include "game/missions/MissionInfoReader.h"
#include "game/missions/MissionVariables.h"
#include "game/missions/ObjectiveRegistry.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class EArchive;
class EFireObject;
class EActor;
class EGenericObject;
class EPerson;
class EPrototype;
class ESceneCamera;
class ESpawnPoint;
class EVehicle;
struct EActionInfo;

class EMission
{
public:
    EMission() = default;
    virtual ~EMission() = default;
    EMission(const EMission&) = delete;
    EMission& operator=(const EMission&) = delete;

    // A counter's value; 0 for a counter that does not exist (reading does
    // not create it). A null or empty name reads 0.
    int32_t GetCounter(const char* name) const;
    int32_t FindCounter(const BLString& name) const { return GetCounter(name.GetText()); }
    // Sets the value, creating the counter; answers the value.
    int32_t SetCounter(const char* name, int32_t value);
    // ---- Person death: the counter add and the death notice
    // Adds to the counter, creating it on first use.
    void AddToCounter(const char* name, int32_t amount) { SetCounter(name, GetCounter(name) + amount); }
    // Told once when a person dies.
    virtual void OnPersonDied(EPerson* person) { (void)person; }
    // ---- Spawn points (ESpawnPoint)
    // Before a spawn: true makes the class written back the new object's
    // terrain class (20 counts as none).
    virtual bool OverrideSpawnTerrainClass(ESpawnPoint* point, EPrototype* prototype, int32_t& terrainClass)
    {
        (void)point;
        (void)prototype;
        (void)terrainClass;
        return false;
    }
    // After a spawn; the path name is null without a path.
    virtual void OnPersonSpawned(EPerson* person, const BLWString* pathName)
    {
        (void)person;
        (void)pathName;
    }
    virtual void OnVehicleSpawned(EVehicle* vehicle, const BLWString* pathName)
    {
        (void)vehicle;
        (void)pathName;
    }
    // An equipment created the object (the boat a transporter unloads).
    virtual void OnObjectCreated(EGenericObject* object) { (void)object; }
    // A unit was added to the player (the wheel loader a low loader
    // unloads).
    virtual void OnUnitAdded(EGenericObject* unit) { (void)unit; }
    virtual void OnObjectSpawned(EGenericObject* object, ESpawnPoint* point, const BLWString* pathName)
    {
        (void)object;
        (void)point;
        (void)pathName;
    }
    // ---- end of spawn points
    // ---- end of person death

    // ---- Dangers: a danger report of the type reached the person (the
    // source may be null); told before the person decides what to do.
    virtual void OnPersonEndangered(EPerson* person, EActor* source, int32_t type)
    {
        (void)person;
        (void)source;
        (void)type;
    }
    // ---- end of dangers

    // ---- The rule object's block of a save game.
    // Here the named counters: int32 count, then each name (narrow text)
    // and value (int32). The reader replaces the counters only when the
    // whole block was read; a count the archive cannot hold is refused.
    virtual bool SerializeTo(EArchive* archive);
    virtual bool SerializeFrom(EArchive* archive);

    // The hook of the mission's timers: a timer of that name and interval
    // (seconds) has run out. Nothing here; the missions act on it.
    virtual void OnTimer(const char* name, float interval)
    {
        (void)name;
        (void)interval;
    }
    MissionVariables& GetObjectives() { return mObjectives; }
    ObjectiveRegistry& GetTimers() { return mTimers; }
    MissionInfoReader& GetInfo() { return mInfo; }
    // The campaign mission number (-1 for a mission outside the campaign's
    // numbering, such as the sandbox).
    int32_t GetMissionNumber() const { return mMissionNumber; }

    // ---- Hotkey services: the budget and the key hooks of 7, 8, 9 and 0 ----
    int32_t GetBudget() const { return mBudget; }
    void SetBudget(int32_t amount) { mBudget = amount; }
    // The keys 7, 8, 9 and 0 on release, with the Shift and Ctrl state.
    virtual void OnKey7(bool shift, bool ctrl) { (void)shift, (void)ctrl; }
    virtual void OnKey8(bool shift, bool ctrl) { (void)shift, (void)ctrl; }
    virtual void OnKey9(bool shift, bool ctrl) { (void)shift, (void)ctrl; }
    virtual void OnKey0(bool shift, bool ctrl) { (void)shift, (void)ctrl; }
    // ---- end of the hotkey services
    void SetMissionNumber(int32_t number) { mMissionNumber = number; }

    // Fire hooks: asked before a fire object starts burning and before a
    // burning one goes out; the base allows both.
    virtual bool OnFireIgnite(EGenericObject* owner, EFireObject* fire)
    {
        (void)owner;
        (void)fire;
        return true;
    }
    virtual bool OnFireExtinguish(EGenericObject* owner)
    {
        (void)owner;
        return true;
    }

    // Action hooks of the objects' action lists, with the action's class
    // name and information record. OnActionStart: 0 admits the action, 1
    // skips it as if it had finished, 2 fails it, anything else asks again
    // next tick. OnActionFinished: 1 keeps the action to run again.
    // OnActionAborted: 1 keeps the actions behind this one. The base answers
    // 0 to all three.
    virtual int32_t OnActionStart(const char* className, const EActionInfo& info)
    {
        (void)className;
        (void)info;
        return 0;
    }
    virtual int32_t OnActionFinished(const char* className, const EActionInfo& info)
    {
        (void)className;
        (void)info;
        return 0;
    }
    virtual int32_t OnActionAborted(const char* className, const EActionInfo& info)
    {
        (void)className;
        (void)info;
        return 0;
    }
    // An object that follows a map path reached the path's end: 0 go on, 1
    // the object vanishes, 2 restart at the path's start, 3 drop the path.
    // The base answers 0.
    virtual int32_t OnPathEnd(EActor* path, EGenericObject* object)
    {
        (void)path;
        (void)object;
        return 0;
    }
    // ---- Person notices (persons/EPerson.cpp)
    // The person follows another person (its identifier) or, with -1, no
    // one any more.
    virtual void OnPersonGroupChanged(EPerson* person, int32_t followedId)
    {
        (void)person;
        (void)followedId;
    }
    // ---- end of person notices
    // ---- Equipment and carrying notices (persons/EPerson_Equipment.cpp)
    // A stretcher team split and left this stretcher behind.
    virtual void OnStretcherCreated(EGenericObject* stretcher) { (void)stretcher; }
    // ---- end of equipment and carrying notices
    // ---- Rescue dog notices (persons/PersonRole_Squad.cpp)
    // A rescue dog reached a buried person: it is visible again.
    virtual void OnDogFound(EGenericObject* object) { (void)object; }
    // A rescue dog found a person and barks at it.
    virtual void OnDogBark(EGenericObject* dog, EGenericObject* person) { (void)dog, (void)person; }
    // ---- end of rescue dog notices
    // A gangster warned for the first time.
    virtual void OnGangsterWarning(EPerson* gangster) { (void)gangster; }
    // ---- Gangster questions (PersonRole_Gangster.cpp asks them) ----
    // Whether a shooter may choose the person as its target.
    virtual bool CanTarget(EPerson* person)
    {
        (void)person;
        return true;
    }
    // The reach a fighter looks for victims within; -1 leaves the caller's
    // own.
    virtual float GetShootRange() { return -1.0f; }
    // ---- end of gangster questions ----
    // ---- Burning and destruction hooks
    // The object starts or stops burning.
    virtual void OnBurningChanged(EGenericObject* object, bool burning)
    {
        (void)object;
        (void)burning;
    }
    // Heat or harm of a kind reached the object (the culprit may be null).
    virtual void OnObjectDamaged(EGenericObject* object, EActor* culprit, int32_t kind)
    {
        (void)object;
        (void)culprit;
        (void)kind;
    }
    // Asked before an object explodes; the base allows it.
    virtual bool CanExplode(EGenericObject* object)
    {
        (void)object;
        return true;
    }
    // The object was destroyed.
    virtual void OnObjectDestroyed(EGenericObject* object) { (void)object; }
    // ---- end of the burning and destruction hooks
    // The object reached burn stage 2 (half burned) or 4 (burned out).
    virtual void OnObjectHalfBurned(EGenericObject* object) { (void)object; }
    virtual void OnObjectBurnedOut(EGenericObject* object) { (void)object; }
    // ---- Physics hooks
    // Two animated physics bodies touched: their objects (null for a body of
    // no object), the contact's point and normal and its force.
    virtual void OnPhysicsContact(EGenericObject* a, EGenericObject* b, const kit::Vector& point,
                                  const kit::Vector& normal, float force)
    {
        (void)a, (void)b, (void)point, (void)normal, (void)force;
    }
    // The object's physics bodies started moving again after they had come
    // to rest.
    virtual void OnObjectMovingAgain(EGenericObject* object) { (void)object; }
    // ---- end of the physics hooks
    // A tag action of the owner reached the tag; the answer becomes the tag
    // action's result (0 holds the unit there, 1 ends the tag). The base
    // answers 1.
    virtual int32_t OnTag(EGenericObject* owner, const char* tag)
    {
        (void)owner;
        (void)tag;
        return 1;
    }
    // Asked before a selected object is deselected; false keeps it
    // selected. The base allows it.
    virtual bool CanDeselect(EGenericObject* object)
    {
        (void)object;
        return true;
    }

    // ---- Show-when-free hook (EActionShowIfNotColliding)
    // A show-when-free action is about to show the object with that
    // identifier; false keeps it hidden and the action waits. The base
    // allows it.
    virtual bool CanShowObject(int32_t objectId)
    {
        (void)objectId;
        return true;
    }
    // ---- end of the show-when-free hook

    // The start of a loaded mission: Start before the first object update,
    // OnStarted last. Both do nothing here.
    virtual void Start() {}
    virtual void OnStarted() {}
    // Once per frame while the result is open (0). Nothing here.
    virtual void Tick() {}
    // 0 running, 1 won, 2 lost; the base never ends.
    virtual int32_t GetResult() { return 0; }
    // A result the mission was forced to (0 none); it wins over GetResult.
    int32_t GetForcedResult() const { return mForcedResult; }
    void SetForcedResult(int32_t result) { mForcedResult = result; }
    // Called once before the controller deletes the mission. Nothing here.
    virtual void CleanUp() {}
    // A cutscene runs (the cutscene controller's mode): hotkeys and the
    // camera keys stay locked.
    bool IsCutsceneMode() const { return mCutscene.IsCutsceneRunning(); }
    // Every frame while the mission is in cutscene mode; nothing here.
    virtual void OnCutsceneFrame() {}
    void SetCutsceneMode(bool on) { on ? mCutscene.BeginCutscene() : mCutscene.EndCutscene(); }
    // The fire drone's scan highlight state the mission forces on an object
    // (1 to 4); 0 leaves it to the object's fire state.
    virtual int32_t GetScanHighlightState(int32_t objectId)
    {
        (void)objectId;
        return 0;
    }
    // The mission's cutscene state; the player's camera input waits while a
    // cutscene runs.
    ECutsceneController& GetCutsceneController() { return mCutscene; }
    const ECutsceneController& GetCutsceneController() const { return mCutscene; }
    // The icon display switch: while it is off the icons over persons stay
    // hidden.
    void SetIconDisplayOff(bool off) { mIconDisplayOff = off; }
    bool IsIconDisplayOff() const { return mIconDisplayOff; }
    // Selection and camera hooks. MaySelect is asked before the player's
    // squad person or squad vehicle joins a selection; the base allows it.
    virtual bool MaySelect(EGenericObject* object)
    {
        (void)object;
        return true;
    }
    // Player commands: the mission may refuse a command for a unit and
    // target (null: none), and hears of each one it allowed just before
    // and after it runs. PlaceOrdersAt asks before pending orders get a
    // destination. The base allows everything.
    virtual bool CanIssueCommand(const BLString& command, EGenericObject* unit, EGenericObject* target)
    {
        (void)command;
        (void)unit;
        (void)target;
        return true;
    }
    virtual void OnCommandBefore(const BLString& command, EGenericObject* unit, EGenericObject* target)
    {
        (void)command;
        (void)unit;
        (void)target;
    }
    virtual void OnCommandAfter(const BLString& command, EGenericObject* unit, EGenericObject* target)
    {
        (void)command;
        (void)unit;
        (void)target;
    }
    virtual bool CanPlaceOrdersAt(const kit::Vector& position)
    {
        (void)position;
        return true;
    }
    // The cannon rule: a mission that switches it on aims cannons in three
    // dimensions and lets an automatic cannon pick only targets within the
    // (absolute) reach of its nozzle. Off here.
    virtual bool UsesCannonHeights() const { return false; }
    virtual float GetCannonReach() const { return 1250.0f; }
    // Which of a path's two lanes forward travel uses; the collision
    // environment takes it at every clear.
    virtual uint8_t GetLaneSide() const { return 0; }
    // A camera flight or camera path ended; the answer becomes the camera
    // step's result.
    virtual bool OnCameraMoveFinished() { return true; }
    // Every frame of a running camera path; may change the step's result
    // and the camera.
    virtual bool AdjustCameraPath(bool result, ESceneCamera* camera)
    {
        (void)camera;
        return result;
    }
    // True: a camera path takes its rotations from its look-at points as
    // viewing directions.
    virtual bool UseCameraPathRotations() { return false; }
    // The entry-point key moved the camera to a new place.
    virtual void OnCameraEntryJump() {}

    // ---- Person damage and injury hooks (EPerson_Damage.cpp; the counter
    // add is with the person death hooks, the group change with the person
    // notices)
    // Damage of the kind lowered the person's energy.
    virtual void OnPersonDamaged(EGenericObject* person, int32_t kind)
    {
        (void)person;
        (void)kind;
    }
    // The person became injured.
    virtual void OnPersonInjured(EGenericObject* person) { (void)person; }
    // An injured person's life fell to 20, 15 or 10 % of its maximum.
    virtual void OnPersonLifeBelow20(EGenericObject* person) { (void)person; }
    virtual void OnPersonLifeBelow15(EGenericObject* person) { (void)person; }
    virtual void OnPersonLifeBelow10(EGenericObject* person) { (void)person; }
    // Mode 1 resets the police vehicles that hold a gangster. Nothing here.
    virtual void ResetVehicleEquipment(int32_t mode) { (void)mode; }
    // ---- end of person damage and injury hooks

    // ---- Person contamination hooks (EPerson_Contamination.cpp)
    // The person got contaminated with the kind.
    virtual void OnPersonContaminated(EPerson* person, int32_t kind)
    {
        (void)person;
        (void)kind;
    }
    // The person's last contamination, of the kind, was removed.
    virtual void OnPersonDecontaminated(EPerson* person, int32_t kind)
    {
        (void)person;
        (void)kind;
    }
    // ---- end of person contamination hooks

    // ---- Vehicle seat and crew hooks (EVehicle_Seats.cpp, EVehicle_Crew.cpp)
    // Told before the person is put into one of the vehicle's transport places.
    virtual void OnPersonTransported(EVehicle* vehicle, EPerson* person) { (void)vehicle, (void)person; }
    // The vehicle's crew (personnel unit names) before it is made; may change it.
    virtual void OnCrewList(EVehicle* vehicle, std::vector<BLWString>& crew) { (void)vehicle, (void)crew; }
    // A crew member of the vehicle was made and seated.
    virtual void OnCrewMemberCreated(EPerson* person, EVehicle* vehicle) { (void)person, (void)vehicle; }
    // ---- end of vehicle seat and crew hooks

    // ---- Movement hooks (actions/EActionFindPath*.cpp) ----
    // The reach radius of a unit of vehicle type 11 approaching the object
    // to use it: true with the radius written; the base has none.
    virtual bool GetApproachRadius(EGenericObject* target, float& radius)
    {
        (void)target;
        (void)radius;
        return false;
    }
    // Shows the hint: its text by the name and its voice
    // "lang:Audio/FX/Voices/Hints/<name>.wav", through the hint display
    // that the HUD installs (nothing without one).
    virtual void PlayHint(const BLWString& name);
    using HintDisplay = std::function<void(const BLWString& textId, const BLWString& voiceFile)>;
    static void SetHintDisplay(HintDisplay display);
    // ---- end of movement hooks

    // ---- Loading and unloading hooks (actions/EActionUnload.cpp,
    // EActionLoadUp.cpp, EActionStartFlightWithCar.cpp); nothing here
    // An unload action took the object (a delivered person, a towed car)
    // out of the vehicle.
    virtual void OnUnloaded(EVehicle* vehicle, EGenericObject* object) { (void)vehicle, (void)object; }
    // A vehicle started its flight: a getaway car sets off.
    virtual void OnFlightStarted(EVehicle* vehicle) { (void)vehicle; }
    // The object was loaded onto a vehicle.
    virtual void OnLoadedUp(EGenericObject* object) { (void)object; }
    // A load-up took an object; the object it held is released and passed.
    virtual void OnPickedUp(EGenericObject* object) { (void)object; }
    // ---- end of loading and unloading hooks

    // ---- Vehicle entry hooks (EVehicle_Placement.cpp)
    // Whether helicopters that fly in from their start entry point land at
    // their home position.
    virtual bool LandArrivingHelicopters() { return false; }
    // ---- end of vehicle entry hooks

    // ---- Vehicle damage hooks (EVehicle_Damage.cpp)
    // Asked before a vehicle explodes; the base allows it.
    virtual bool CanVehicleExplode(EVehicle* vehicle)
    {
        (void)vehicle;
        return true;
    }
    // The vehicle's car fire was put out; callers ignore the answer.
    virtual bool OnVehicleFireExtinguished(EVehicle* vehicle)
    {
        (void)vehicle;
        return true;
    }
    // The particle effect of the vehicle's car fire; empty leaves the
    // choice to the vehicle.
    virtual BLString GetCarFireEffect(EVehicle* vehicle)
    {
        (void)vehicle;
        return BLString();
    }
    // A hit of the kind reached the vehicle (the source may be null).
    virtual void OnVehicleHit(EVehicle* vehicle, EActor* source, int32_t kind)
    {
        (void)vehicle;
        (void)source;
        (void)kind;
    }
    // Damage lowered the vehicle's energy.
    virtual void OnVehicleDamaged(EVehicle* vehicle) { (void)vehicle; }
    // The vehicle became a wreck (with or without an explosion).
    virtual void OnVehicleDestroyed(EVehicle* vehicle) { (void)vehicle; }
    // ---- end of vehicle damage hooks

    // ---- Getaway car hook (EVFGetawayCar.cpp)
    // A gangster gets out of the getaway car it fled in; told once per
    // gangster.
    virtual void OnGangsterLeavesGetawayCar(EPerson* gangster, EVehicle* car) { (void)gangster, (void)car; }
    // ---- end of getaway car hook

    // ---- Arrival and air drop hooks (EVFTransEvac.cpp, EVFAirExtinguish.cpp)
    // An ordered unit arrived (in the transport helicopter).
    virtual void OnVehicleArrived(EVehicle* vehicle) { (void)vehicle; }
    virtual void OnPersonArrived(EPerson* person) { (void)person; }
    // An extinguishing aircraft dropped its water on the square of half
    // side radius around the target.
    virtual void OnAirDrop(const kit::Vector& position, float radius)
    {
        (void)position;
        (void)radius;
    }
    // ---- end of arrival and air drop hooks

    // ---- Boarding hooks (EActionEnterCar.cpp)
    // No injured person is left outside any more: the ambulance kinds (20,
    // 22, 24) get their equipment back, the one vehicle or, for null, all of
    // them. Nothing here.
    virtual void ResetVehicleEquipment(EVehicle* vehicle) { (void)vehicle; }
    // ---- end of boarding hooks

    // ---- Fire boat landing hooks (actions/EActionEmptyBoat.cpp)
    // A person the fire boat transports is about to be put ashore at a
    // landing stage (told also when no free place is found for it).
    virtual void OnPassengerRemoved(EPerson* person) { (void)person; }
    // ---- end of fire boat landing hooks

    // ---- Helicopter follow hooks (actions/EActionHeliFollow.cpp)
    // A following helicopter took up direct station keeping behind its
    // leader.
    virtual void OnHeliFollowDirect(EGenericObject* helicopter, EGenericObject* leader)
    {
        (void)helicopter;
        (void)leader;
    }
    // ---- end of helicopter follow hooks

    // ---- Move collision hooks (actions/EActionMove*.cpp)
    // A unit under a move action would touch the actor at the look-ahead
    // step (0: where it steps now). The answer decides: 0 the move waits or
    // goes round by its collision mode; 2 it stops and is done, 4 it stops
    // and fails; 1, 3 and 5 it moves on and answers 0, 1 or 2 (any other
    // value as 1). The base lets the move decide.
    virtual int32_t OnMoveCollision(EGenericObject* mover, EActor* met, int32_t step)
    {
        (void)mover;
        (void)met;
        (void)step;
        return 0;
    }
    // ---- end of move collision hooks

private:
    // saved (with the mission's save data)
    std::map<std::string, int32_t> mCounters;

    MissionVariables mObjectives;
    ObjectiveRegistry mTimers{this};
    MissionInfoReader mInfo;
    int32_t mMissionNumber = 0;
    int32_t mForcedResult = 0;
    int32_t mBudget = 0;

    ECutsceneController mCutscene;
    // presentation
    bool mIconDisplayOff = false;
};

// Action hooks of the current mission (the game controller's). The action
// lists run in the editor, the menus and tests too: with no game or no
// mission each answers the base value.
int32_t MissionOnActionStart(const char* className, const EActionInfo& info);
int32_t MissionOnActionFinished(const char* className, const EActionInfo& info);
int32_t MissionOnActionAborted(const char* className, const EActionInfo& info);
int32_t MissionOnTag(EGenericObject* owner, const char* tag);
