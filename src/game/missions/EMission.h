#pragma once
// EMission: the base of the mission scripts and of the freeplay controller.
// The game controller owns the running one and every part of the game tells
// it what happens in the world through its hooks (each with a neutral
// answer here, so that a mission overrides only what it needs). The base
// keeps what all missions share: the statistics counters and the budget,
// the objectives and the timers, the countdown, the voice queue, the hint
// records, the cutscene-mode flag with the cutscene controller, the
// parameter reader and the reserve vehicles. Main thread only.

#include "game/missions/ECutsceneController.h"
#include "game/missions/MissionInfoReader.h"
#include "game/missions/MissionVariables.h"
#include "game/missions/ObjectiveRegistry.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ConsoleVar;
class EAction;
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

extern ConsoleVar k7_maxvideotextures;
extern ConsoleVar cheat_endlessmoney;
extern ConsoleVar s_lastDefaultSuccessVideo;

// What RateMission works out for the result dialog.
struct MissionRating
{
    float mPersons = 0.0f;
    float mDamage = 0.0f;
    float mTime = 0.0f;
    float mTotal = 0.0f;
    float mMinutes = 0.0f;
    int32_t mScore = 0;
    // 0 none, 1 gold, 2 silver, 3 bronze
    int32_t mMedal = 0;
};

// A hint that fires after a number of counts of its key (saved with the
// mission; the hint name is not).
struct MissionHintCounter
{
    int32_t mKey = 0;
    int32_t mUnitKind = 0;
    int32_t mCount = 0;
    // -1 switches the record off
    int32_t mThreshold = 0;
    BLWString mHint;
    bool mPlayed = false;
};

class EMission
{
public:
    // The number of hint records that Start makes, one per vehicle function
    // kind, and those kinds in order.
    static constexpr int32_t kHintKinds = 37;
    static const int32_t kHintKindList[kHintKinds];
    // The first archive version whose mission record holds the hint records.
    static constexpr int32_t kFirstVersionWithHints = 289;
    static constexpr int32_t kNamedFlags = 66;

    // Resets, makes itself the game's mission, sets the game speed to 1,
    // resets the HUD's dialog and closes the achievement window.
    EMission();
    // The same, but the achievement window stays as it is; both values are
    // ignored.
    EMission(int32_t, int32_t);
    virtual ~EMission();
    EMission(const EMission&) = delete;
    EMission& operator=(const EMission&) = delete;

    // ==== Lifecycle, tick, result and texts ====
    // Result 0, budget 999999, no countdown, mission number -1, no voice,
    // cutscene mode off, the named flags cleared, a new cutscene controller.
    virtual void Reset();
    // Before the controller deletes the mission.
    virtual void DestroyCutsceneController();
    // Each simulation step while no result is forced: tells OnTrigger of
    // every object that matches an enabled trigger.
    virtual void FixedStep();
    // Each simulation step: the voice queue, the countdown, the timers.
    virtual void Tick();
    virtual void NetworkTick() {}
    virtual void SetCutsceneMode(bool on) { mCutsceneMode = on; }
    // 0 running, 1 won, 2 lost; the base answers the forced result.
    virtual int32_t GetResult() { return mForcedResult; }
    virtual BLString GetFailReasonText() { return BLString(); }
    virtual BLWString GetFailVideo() { return BLWString(); }
    virtual BLWString GetResultVideo(const MissionRating& rating)
    {
        (void)rating;
        return BLWString();
    }
    virtual float GetRatingFactor() { return 1.0f; }
    virtual void OnTrigger(const BLWString& triggerName, EGenericObject* object)
    {
        (void)triggerName;
        (void)object;
    }

    // ==== World and camera ====
    // Two animated physics bodies touched: their objects (null for a body of
    // no object), the contact's point and normal and its force.
    virtual void OnCollision(EGenericObject* a, EGenericObject* b, const kit::Vector& point,
                             const kit::Vector& normal, float force)
    {
        (void)a, (void)b, (void)point, (void)normal, (void)force;
    }
    // A unit under a move action would touch the actor at the look-ahead
    // step (0: where it steps now). The answer decides: 0 the move waits or
    // goes round by its collision mode; 2 it stops and is done, 4 it stops
    // and fails; 1, 3 and 5 it moves on and answers 0, 1 or 2 (any other
    // value as 1).
    virtual int32_t GetPathMode(EGenericObject* mover, EActor* met, int32_t step)
    {
        (void)mover, (void)met, (void)step;
        return 0;
    }
    // An object that follows a map path reached the path's end: 1 the
    // object vanishes, 2 restart at the path's start, 3 drop the path, 0 the
    // path's own rule. The base answers 1 for a path of kind 0 or 1 that
    // removes objects at its end, else 0.
    virtual int32_t OnPathEndReached(EActor* path, EGenericObject* object);
    // A camera flight ended; the answer becomes the camera step's result.
    virtual bool OnCameraPathFinished() { return true; }
    // Every frame of a running camera path; may change the step's result
    // and the camera.
    virtual bool OnCameraUpdate(bool result, ESceneCamera* camera)
    {
        (void)camera;
        return result;
    }
    // True: a camera path takes its rotations from its look-at points.
    virtual bool UseCameraCurve() { return false; }

    // ==== Actions ====
    // With the action's class name and information record. OnActionStart:
    // 0 admits the action, 1 skips it as if it had finished, 2 fails it,
    // anything else asks again next tick. OnActionFinished: 1 keeps the
    // action to run again. OnActionAborted: 1 keeps the actions behind this
    // one.
    virtual int32_t OnActionStart(const char* className, const EActionInfo& info)
    {
        (void)className, (void)info;
        return 0;
    }
    virtual int32_t OnActionFinished(const char* className, const EActionInfo& info)
    {
        (void)className, (void)info;
        return 0;
    }
    virtual int32_t OnActionAborted(const char* className, const EActionInfo& info)
    {
        (void)className, (void)info;
        return 0;
    }
    // A tag action of the owner reached the tag; the answer becomes the tag
    // action's result (0 holds the unit there, 1 ends the tag).
    virtual int32_t OnTag(EGenericObject* owner, const char* tag)
    {
        (void)owner, (void)tag;
        return 1;
    }
    // Every frame while the cutscene controller runs a cutscene.
    virtual void OnCutsceneFrame() {}
    virtual void OnCutsceneCameraDone() {}
    virtual void OnCutsceneEnd() {}
    // The countdown reached 0 (once).
    virtual void OnCountdownExpired() {}

    // ==== Commands and orders ====
    // True: the mission decided whether the house may be evacuated, and
    // the answer is in allowed.
    virtual bool CanEvacuate(bool& allowed, EGenericObject* house)
    {
        (void)allowed, (void)house;
        return false;
    }
    // Player commands: the mission may refuse a command for a unit and
    // target (null: none), and hears of each one it allowed just before
    // and after it runs.
    virtual void OnCommandBefore(const BLString& command, EGenericObject* unit, EGenericObject* target)
    {
        (void)command, (void)unit, (void)target;
    }
    virtual void OnCommandAfter(const BLString& command, EGenericObject* unit, EGenericObject* target)
    {
        (void)command, (void)unit, (void)target;
    }
    virtual bool CanIssueCommand(const BLString& command, EGenericObject* unit, EGenericObject* target)
    {
        (void)command, (void)unit, (void)target;
        return true;
    }
    virtual bool IsCommandAvailable(const BLString& command, EGenericObject* unit)
    {
        (void)command, (void)unit;
        return true;
    }
    // Asked before pending orders get a ground destination.
    virtual bool CanSendToPosition(const kit::Vector& position)
    {
        (void)position;
        return true;
    }
    // A timer of that name and interval (seconds) has run out.
    virtual void OnTimer(const char* name, float interval) { (void)name, (void)interval; }
    virtual void OnObjectDestroyed(EGenericObject* object) { (void)object; }
    // A unit vehicle arrived on the map; the base tells OnPersonArrived of
    // each person in its seats that the scene still knows.
    virtual void OnVehicleArrived(EVehicle* vehicle);
    virtual void OnPersonArrived(EPerson* person) { (void)person; }
    // The order menu opened a department's vehicle browser (0 fire
    // brigade, 1 police, 2 ambulance, 3 technical relief).
    virtual void OnOrderMenuDepartment(int32_t department) { (void)department; }
    // The vehicle info dialog shows a vehicle type (the prototype's type
    // value).
    virtual void OnVehicleTypeChosen(int32_t vehicleType) { (void)vehicleType; }
    // After a spawn; the path name is null without a path.
    virtual void OnSpawnedPerson(EPerson* person, const BLWString* pathName) { (void)person, (void)pathName; }
    virtual void OnSpawnedVehicle(EVehicle* vehicle, const BLWString* pathName)
    {
        (void)vehicle, (void)pathName;
    }
    // A transporter unloaded its boat.
    virtual void OnBoatUnloaded(EGenericObject* boat) { (void)boat; }
    virtual bool CanShoot(EPerson* shooter, EGenericObject* target)
    {
        (void)shooter, (void)target;
        return true;
    }
    // A rescue dog reached a buried person: it is visible again.
    virtual void OnDogFound(EGenericObject* object) { (void)object; }
    virtual bool AllowArrest(EPerson* person)
    {
        (void)person;
        return false;
    }
    // Non-zero replaces the shot's own damage.
    virtual float GetShotDamage(EPerson* shooter, EPerson* target)
    {
        (void)shooter, (void)target;
        return 0.0f;
    }
    // Non-zero replaces the aimed shot's own maximum distance.
    virtual float GetAimedShotRange(EPerson* shooter, EGenericObject* target)
    {
        (void)shooter, (void)target;
        return 0.0f;
    }
    virtual void OnUnloaded(EVehicle* vehicle, EGenericObject* object) { (void)vehicle, (void)object; }
    virtual void OnPutInCar(EGenericObject* object) { (void)object; }
    virtual void OnSpawned(EGenericObject* object, ESpawnPoint* point, const BLWString* pathName)
    {
        (void)object, (void)point, (void)pathName;
    }
    virtual bool CanRedirect(EPerson* person, EGenericObject* object)
    {
        (void)person, (void)object;
        return true;
    }
    virtual bool CanHalt(EGenericObject* halted, EGenericObject* by)
    {
        (void)halted, (void)by;
        return true;
    }
    // Once per object, the first time a watched value passes its limit (a
    // gangster's first warning).
    virtual bool OnLimitReached(EGenericObject* object)
    {
        (void)object;
        return true;
    }
    virtual bool ReservedCheckA(int32_t a, int32_t b)
    {
        (void)a, (void)b;
        return true;
    }
    // An extinguishing aircraft drops its water on the square of half side
    // radius around the target.
    virtual bool OnAirplaneDrop(const kit::Vector& position, float radius)
    {
        (void)position, (void)radius;
        return true;
    }

    // ==== World events ====
    // Asked before an object or a vehicle explodes.
    virtual bool CanExplode(EGenericObject* object)
    {
        (void)object;
        return true;
    }
    // A fire object of the owner reached its ignition point; false keeps it
    // from burning.
    virtual bool CanIgnite(EGenericObject* owner, EFireObject* fire)
    {
        (void)owner, (void)fire;
        return true;
    }
    // A burning fire object of the object cooled down; false keeps it
    // burning. Also told when a vehicle's car fire was put out (that caller
    // ignores the answer).
    virtual bool CanExtinguish(EGenericObject* object)
    {
        (void)object;
        return true;
    }
    // The object starts or stops burning; the answers are not used.
    virtual bool OnObjectStartsBurning(EGenericObject* object)
    {
        (void)object;
        return true;
    }
    virtual bool OnObjectStopsBurning(EGenericObject* object)
    {
        (void)object;
        return true;
    }
    virtual void ReservedHookA() {}
    // Asked before the player's squad person or squad vehicle joins a
    // selection; false deselects it again.
    virtual bool CanSelect(EGenericObject* object)
    {
        (void)object;
        return true;
    }
    // Asked before a selected object is deselected; false keeps it.
    virtual bool CanDeselect(EGenericObject* object)
    {
        (void)object;
        return true;
    }
    virtual void OnHudButton(int32_t index) { (void)index; }
    virtual void OnHudSelect(int32_t entry) { (void)entry; }
    // The particle effect of the vehicle's car fire; empty leaves the
    // choice to the vehicle.
    virtual BLString GetCarFireEffect(EVehicle* vehicle)
    {
        (void)vehicle;
        return BLString();
    }
    virtual void OnAchievementWindowClosed() {}
    // The player closed the Plusara progress window.
    virtual void OnPlusaraWindowClosed() {}
    virtual void OnDialogClosed() {}
    virtual void ReservedHookB() {}
    virtual void OnGangsterFound(EGenericObject* object) { (void)object; }
    // A person the fire boat transports is about to be put ashore.
    virtual void OnPassengerRemoved(EPerson* person) { (void)person; }
    virtual void OnLetDownOnRope(EGenericObject* object) { (void)object; }
    virtual void OnGangsterLost() {}
    virtual void OnFlashExplosion(float x, float y, float z, float radius)
    {
        (void)x, (void)y, (void)z, (void)radius;
    }
    // A show-when-free action is about to show the object with that
    // identifier; false keeps it hidden and the action waits.
    virtual bool CanShowObject(int32_t objectId)
    {
        (void)objectId;
        return true;
    }
    // Whether a shooter may choose the person as its target.
    virtual bool CanTarget(EPerson* person)
    {
        (void)person;
        return true;
    }
    // The heat glow state forced on an object (1 to 4); 0 leaves it to the
    // object's fire state.
    virtual int32_t GetHeatGlowState(int32_t objectId)
    {
        (void)objectId;
        return 0;
    }
    virtual bool OnBlast(int32_t a, int32_t b)
    {
        (void)a, (void)b;
        return false;
    }
    virtual bool IsMarkerBusy() { return false; }
    virtual bool CanShootAt(EPerson* shooter, EGenericObject* target, const kit::Vector& position)
    {
        (void)shooter, (void)target, (void)position;
        return true;
    }
    virtual bool OnShot(EPerson* shooter, EGenericObject* target)
    {
        (void)shooter, (void)target;
        return true;
    }
    virtual void OnScriptDialogClick(const char* dialog, const char* element) { (void)dialog, (void)element; }
    virtual void OnScriptDialogEvent(const char* dialog, const char* element) { (void)dialog, (void)element; }
    // The caller's values of a chopped tree, forwarded as they are.
    virtual void OnTreeChopped(const int32_t* values, int32_t count) { (void)values, (void)count; }
    virtual void OnTreeReplaced(EGenericObject* object) { (void)object; }
    virtual void OnPersonDied(EPerson* person) { (void)person; }
    virtual void OnPersonInjured(EGenericObject* person) { (void)person; }
    // A danger report of the type reached the person (the source may be
    // null); told before the person decides what to do.
    virtual void OnPersonDamaged(EPerson* person, EActor* source, int32_t type)
    {
        (void)person, (void)source, (void)type;
    }
    // A hit of the kind reached the vehicle (the source may be null).
    virtual void OnVehicleDamaged(EVehicle* vehicle, EActor* source, int32_t kind)
    {
        (void)vehicle, (void)source, (void)kind;
    }
    // Heat or harm of a kind reached the object (the culprit may be null).
    virtual void OnObjectDamaged(EGenericObject* object, EActor* culprit, int32_t kind)
    {
        (void)object, (void)culprit, (void)kind;
    }
    // Damage of the kind lowered the person's energy.
    virtual void OnPersonHit(EGenericObject* person, int32_t kind) { (void)person, (void)kind; }
    // An injured person's life fell below 10, 15 or 20 % of its maximum.
    virtual void OnPersonEnergyLow1(EGenericObject* person) { (void)person; }
    virtual void OnPersonEnergyLow2(EGenericObject* person) { (void)person; }
    virtual void OnPersonEnergyLow3(EGenericObject* person) { (void)person; }
    virtual void OnPersonTreated(EPerson* patient) { (void)patient; }
    // The person follows another person (its identifier) or, with -1, no
    // one any more.
    virtual void OnPersonEscape(EPerson* person, int32_t followedId) { (void)person, (void)followedId; }
    virtual void OnPlanate(int32_t a, int32_t b) { (void)a, (void)b; }
    virtual bool CanPlanate(int32_t a, int32_t b)
    {
        (void)a, (void)b;
        return true;
    }
    // A stretcher team split and left this stretcher behind.
    virtual void OnPersonPutDown(EGenericObject* stretcher) { (void)stretcher; }
    // The vehicle became a wreck (with or without an explosion).
    virtual void OnVehicleDestroyed(EVehicle* vehicle) { (void)vehicle; }
    // The vehicle's damage routine lowered its energy.
    virtual void OnVehicleDamage(EVehicle* vehicle) { (void)vehicle; }
    // A helicopter lifts a car, or an aircraft starts.
    virtual void OnFlightStarted(EVehicle* vehicle) { (void)vehicle; }
    // The object reached burn stage 2 (half burned) or 4 (burned down).
    virtual void OnObjectHalfBurned(EGenericObject* object) { (void)object; }
    virtual void OnObjectBurnedDown(EGenericObject* object) { (void)object; }
    virtual void OnLoadedUp(EGenericObject* object) { (void)object; }
    // The object's physics bodies started moving again after they had come
    // to rest.
    virtual void OnPhysicsEvent(EGenericObject* object) { (void)object; }
    virtual void OnPulled(EGenericObject* object) { (void)object; }
    virtual void OnDebrisTouched(EGenericObject* object) { (void)object; }
    // An airborne helicopter following the target came within reach of it
    // (direct station keeping).
    virtual void OnBlastForce(EGenericObject* helicopter, EGenericObject* target)
    {
        (void)helicopter, (void)target;
    }
    // A gangster gets out of the getaway car it fled in; told once per
    // gangster.
    virtual void OnGangsterNear(EPerson* gangster, EVehicle* car) { (void)gangster, (void)car; }
    virtual void OnPullAttached(EGenericObject* object) { (void)object; }
    virtual void OnDebrisAttached(EGenericObject* object) { (void)object; }
    virtual void OnPickedUp(EGenericObject* object) { (void)object; }
    // Told before the person is put into one of the vehicle's transport
    // places.
    virtual void OnTransportedAdded(EVehicle* vehicle, EPerson* person) { (void)vehicle, (void)person; }
    // Before a spawn: true makes the class written back the new object's
    // terrain class (20 counts as none).
    virtual bool GetSpawnOverride(ESpawnPoint* point, EPrototype* prototype, int32_t& terrainClass)
    {
        (void)point, (void)prototype, (void)terrainClass;
        return false;
    }
    virtual void OnContaminated(EPerson* person, int32_t kind) { (void)person, (void)kind; }
    virtual void OnDecontaminated(EPerson* person, int32_t kind) { (void)person, (void)kind; }
    // True injures the person that landed from a jump pad.
    virtual bool OnJumpOn(EPerson* person, EGenericObject* pad)
    {
        (void)person, (void)pad;
        return false;
    }
    // The vehicle's crew (personnel unit names) before it is made; may
    // change it.
    virtual void OnVehicleCrew(EVehicle* vehicle, std::vector<BLWString>& crew) { (void)vehicle, (void)crew; }
    virtual void OnCrewMemberCreated(EPerson* person, EVehicle* vehicle) { (void)person, (void)vehicle; }
    virtual bool CheckUnit(EGenericObject* unit)
    {
        (void)unit;
        return false;
    }
    // -1 leaves the caller's own range (750) and radius (300).
    virtual float GetShootRange() { return -1.0f; }
    virtual float GetFlashRadius() { return -1.0f; }
    // A rescue dog found a person and barks at it.
    virtual void OnDogBark(EGenericObject* dog, EGenericObject* person) { (void)dog, (void)person; }
    // The cannon rule: a mission that switches it on aims cannons in three
    // dimensions and lets an automatic cannon pick only targets within the
    // (absolute) reach of its nozzle.
    virtual float GetExtinguishRange() const { return 1250.0f; }
    virtual bool IsSpecialMode() const { return false; }
    virtual void OnMineDisarmed(EPerson* person, EGenericObject* object) { (void)person, (void)object; }
    virtual bool IsMineMode() { return false; }
    virtual void ReservedHookD(int32_t value) { (void)value; }
    // A low loader unloaded its wheel loader.
    virtual void OnWheelLoaderUnloaded(EGenericObject* unit) { (void)unit; }
    virtual bool IsHudOverride() { return false; }
    virtual bool IsVehicleOverride() { return false; }
    virtual bool AllowCooling(EGenericObject* unit, EGenericObject* target, int32_t kind)
    {
        (void)unit, (void)target, (void)kind;
        return false;
    }
    // The mission's cutscene mode: hotkeys, camera input and automatic
    // actions wait, a victory is deferred.
    virtual bool IsCutsceneMode() const { return mCutsceneMode; }
    virtual bool IsCursorLocked() { return false; }
    // The start of a loaded mission: Start before the first object update,
    // OnStarted last.
    virtual void Start();
    virtual void OnStarted() {}
    // The mission's record of a save game: the counters, the objectives and
    // timers, number, result and budget, the hint records and the
    // countdown. A save whose record is damaged fails to load.
    virtual bool SerializeTo(EArchive* archive);
    virtual bool SerializeFrom(EArchive* archive);
    // Lists for the missions' own records: the count, then each value.
    virtual bool WriteIdList(EArchive* archive, const std::vector<int32_t>& list);
    virtual bool ReadIdList(EArchive* archive, std::vector<int32_t>& list);
    virtual bool WriteFlagList(EArchive* archive, const std::vector<bool>& list);
    virtual bool ReadFlagList(EArchive* archive, std::vector<bool>& list);

    // ==== Hooks of this program that the missions may also override ====
    // Which of a path's two lanes forward travel uses.
    virtual uint8_t GetLaneSide() const { return 0; }
    // The reach radius of a unit of vehicle type 11 approaching the object
    // to use it: true with the radius written.
    virtual bool GetApproachRadius(EGenericObject* target, float& radius)
    {
        (void)target, (void)radius;
        return false;
    }
    // Whether helicopters that fly in from their start entry point land at
    // their home position.
    virtual bool LandArrivingHelicopters() { return false; }
    // The entry-point key moved the camera to a new place.
    virtual void OnCameraEntryJump() {}
    // The keys 7, 8, 9 and 0 on release, with the Shift and Ctrl state.
    virtual void OnKey7(bool shift, bool ctrl) { (void)shift, (void)ctrl; }
    virtual void OnKey8(bool shift, bool ctrl) { (void)shift, (void)ctrl; }
    virtual void OnKey9(bool shift, bool ctrl) { (void)shift, (void)ctrl; }
    virtual void OnKey0(bool shift, bool ctrl) { (void)shift, (void)ctrl; }
    // Shows the hint: its text by the name and its voice
    // "lang:Audio/FX/Voices/Hints/<name>.wav", through the hint display
    // that the HUD installs (nothing without one).
    virtual void PlayHint(const BLWString& name);

    // ==== Result ====
    void SetWon() { mForcedResult = 1; }
    void SetLost() { mForcedResult = 2; }
    // A result the mission was forced to (0 none); it wins over GetResult.
    int32_t GetForcedResult() const { return mForcedResult; }
    void SetForcedResult(int32_t result) { mForcedResult = result; }
    // The campaign mission number (-1 for a mission outside the campaign's
    // numbering).
    int32_t GetMissionNumber() const { return mMissionNumber; }
    void SetMissionNumber(int32_t number) { mMissionNumber = number; }

    MissionVariables& GetObjectives() { return mObjectives; }
    ObjectiveRegistry& GetTimers() { return mTimers; }
    MissionInfoReader& GetInfo() { return mInfo; }

    // ==== Cutscene controller ====
    // The mission's cutscene controller; after DestroyCutsceneController an
    // idle one that runs no cutscene.
    ECutsceneController& GetCutsceneController();
    const ECutsceneController& GetCutsceneController() const
    {
        return const_cast<EMission*>(this)->GetCutsceneController();
    }
    bool HasCutsceneController() const { return mCutscene != nullptr; }
    // The letterbox bars slide in (seconds <= 0: the default time) and the
    // cursor goes to the middle of the screen unless ui_hardwarecursor is
    // on; they slide out again with the HUD back after 3 seconds.
    void ShowLetterbox(float seconds);
    void HideLetterbox(float seconds);
    // The icon display switch: while it is off the icons over persons stay
    // hidden.
    void SetIconDisplayOff(bool off) { mIconDisplayOff = off; }
    bool IsIconDisplayOff() const { return mIconDisplayOff; }
    // The named flag records (empty names; Reset clears the flags).
    bool GetNamedFlag(int32_t index) const;

    // ==== Countdown ====
    // seconds x k7_tickspersecond ticks, running.
    void StartCountdown(int32_t seconds);
    void StopCountdown() { mCountdownRunning = false; }
    void ResumeCountdown() { mCountdownRunning = true; }
    void ResetCountdown()
    {
        mCountdownRunning = false;
        mCountdownTicks = 0;
    }
    int32_t GetCountdownTicks() const { return mCountdownTicks; }
    bool IsCountdownRunning() const { return mCountdownRunning; }
    // The countdown text's colour in the navigator (0..1 each, alpha 1);
    // nothing without a navigator.
    void SetCountdownColor(float red, float green, float blue);
    // "hh:mm:ss" of a number of ticks, as the navigator shows it.
    static BLString FormatCountdown(int32_t ticks);

    // ==== Constant checks of the object command interface ====
    bool CheckNamedPair(const BLWString& name, const BLWString& text, int32_t value, int32_t flag) const
    {
        (void)name, (void)text, (void)value, (void)flag;
        return true;
    }
    bool CheckNamed(const BLWString& name) const
    {
        (void)name;
        return true;
    }
    bool CheckNamed2(const BLWString& name) const
    {
        (void)name;
        return true;
    }
    bool CheckNamed3(const BLWString& name) const
    {
        (void)name;
        return false;
    }
    bool CheckValue(int32_t value) const
    {
        (void)value;
        return true;
    }

    // ==== Reserve vehicles ====
    // Calls a hidden reserve (supply) vehicle in: it waits its start delay,
    // shows itself when its place is free, then flies (helicopters, without
    // landing) or is put at its stored pose; answers the arrival action
    // (null when that class is not there), or null for a vehicle that is
    // missing, no reserve unit or not hidden.
    EAction* SendVehicleIn(EVehicle* vehicle);
    EAction* SendVehicleInById(int32_t id);
    EAction* SendVehicleInByName(const char* name);
    // The first hidden reserve vehicle whose equipment has the kind.
    EAction* SendReserveVehicle(int32_t kind);
    bool HasReserveVehicle(int32_t kind) const;
    // Sends loaded vehicles home: selection 0 the ambulances (kinds 20, 22,
    // 24), 1 the police vehicles (300, 15, 17, 14) that carry a gangster.
    void ReturnLoadedVehiclesToBase(int32_t selection);

    // ==== Hint records ====
    void IncrementHintCounter(int32_t key);
    void SetHintCounterHint(int32_t key, const BLWString& hint);
    void SetHintCounterThreshold(int32_t key, int32_t threshold);
    void SetHintCounterUnitKind(int32_t key, int32_t kind);
    int32_t GetHintCounterCount(int32_t key) const;
    BLWString GetHintCounterHint(int32_t key) const;
    void ResetHintCounter(int32_t key);
    const std::vector<MissionHintCounter>& GetHintCounters() const { return mHintCounters; }

    // ==== Civil vehicle holds ====
    // A civil vehicle reported to the mission is held for the wait interval
    // in front of its actions, at most once per interval.
    void HoldCivilVehicle(int32_t ignored, EGenericObject* object);
    bool AddVehicleWait(int32_t id);
    bool IsVehicleWaitDue(int32_t id) const;
    void TouchVehicleWait(int32_t id);
    void RemoveVehicleWait(int32_t id);
    float GetVehicleWaitInterval() const { return mVehicleWaitInterval; }

    // ==== Counters, budget and rating ====
    // A counter's value; 0 for a counter that does not exist (reading does
    // not create it) and for a null name.
    int32_t GetCounter(const char* name) const;
    int32_t FindCounter(const BLString& name) const { return GetCounter(name.GetText()); }
    // Sets the value, creating the counter; answers the value.
    int32_t SetCounter(const char* name, int32_t value);
    // Adds and answers the new value; a new counter starts at the amount.
    int32_t AddToCounter(const char* name, int32_t amount);
    int32_t AddToCounterByName(const BLString& name, int32_t amount)
    {
        return AddToCounter(name.GetText(), amount);
    }
    void SubtractFromCounter(const char* name, int32_t amount) { AddToCounter(name, -amount); }
    // "name: value" on the console per counter, in name order.
    void PrintCounters() const;
    void ClearCounters();
    int32_t GetBudget() const { return mBudget; }
    // Both refresh the money displays; spending changes nothing while
    // cheat_endlessmoney is on and may go below zero.
    void SetBudget(int32_t amount);
    void SpendBudget(int32_t amount);
    // The result dialog's rating from the counters, the playing time and the
    // map's scoring values.
    void RateMission(MissionRating& rating);

    // ==== Hints, voices and the supervisor ====
    static void
    SetHintDisplay(std::function<void(const BLWString& textId, const BLWString& voiceFile)> display);
    // The hint's voice only.
    void PlayHintVoice(const BLWString& name);
    // A hint with its own text identifier and sound path.
    void PlayHintFile(const BLWString& textId, const BLWString& soundFile);
    void PlaySupervisor(const BLWString& key);
    bool IsSupervisorPlaying() const;
    // Queued sound files play one after another.
    void QueueVoice(const BLWString& soundPath);
    size_t GetQueuedVoices() const { return mVoiceQueue.size(); }
    int32_t GetVoiceHandle() const { return mVoiceHandle; }
    // The supervisor's result message for a total rating, never the one
    // chosen last time (s_lastDefaultSuccessVideo).
    static BLWString GetSupervisorResultKey(float total);

private:
    struct VehicleWait
    {
        int32_t mId = 0;
        float mTime = 0.0f;
    };
    struct NamedFlag
    {
        BLString mName;
        bool mFlag = false;
    };

    void Construct(bool closeAchievements);
    void ServeVoiceQueue();
    void UpdateCountdown();
    MissionHintCounter* FindHintCounter(int32_t key);
    const MissionHintCounter* FindHintCounter(int32_t key) const;
    VehicleWait* FindVehicleWait(int32_t id);

    // saved: counter names with their first values, and values by name hash
    std::map<std::string, int32_t> mCounterNames;
    std::map<uint32_t, int32_t> mCounters;
    MissionVariables mObjectives;
    ObjectiveRegistry mTimers{this};
    int32_t mMissionNumber = -1;
    int32_t mForcedResult = 0;
    bool mCutsceneMode = false;
    NamedFlag mNamedFlags[kNamedFlags];
    MissionInfoReader mInfo;
    std::unique_ptr<ECutsceneController> mCutscene;
    int32_t mBudget = 999999;
    int32_t mCountdownTicks = 0;
    bool mCountdownRunning = false;
    std::deque<BLWString> mVoiceQueue;
    int32_t mVoiceHandle = 0;
    std::vector<MissionHintCounter> mHintCounters;
    std::vector<VehicleWait> mVehicleWaits;
    float mVehicleWaitInterval = 2.5f;
    // the trigger pass's lists and names, whose room lasts from tick to tick
    std::vector<int32_t> mTriggerIds;
    std::vector<int32_t> mInsideIds;
    BLWString mTriggerName;
    BLWString mTargetName;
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
