#pragma once
// EAction: one timed behaviour of a generic object (walking, waiting,
// playing an animation ...). A generic object owns an action list
// (EActionList.h) and runs only its head action, one step per world tick.
//
// Every action class has a registered class name and a type id, its
// position in the fixed table of the action type registry
// (EActionTypeRegistry.h), the number that travels in the network state of
// objects. 0 means no action.
//
// Contracts:
// - `Init` runs once after the action was inserted; false means it cannot
//   run, and the caller removes and deletes it without `Stop`.
// - `Update` answers one of ActionResult.
// - `Stop` is called when a started action leaves its list; the flag is
//   true only for an abort with mission notification.
// Main thread only.

#include "game/actions/EActionTypeRegistry.h"
#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <string>
#include <vector>

class EActor;
class EGenericObject;
class EStoppingPoint;
class EWaitingPoint;
class ParticleEffect;

enum ActionResult : int32_t
{
    kActionRunning = 0,
    kActionDone = 1,
    kActionFailed = 2,
    // done, and the owner leaves the world
    kActionDoneRemoveOwner = 3,
};

// What the mission is shown when an action starts, finishes or is aborted:
// the owner and eight parameter words whose meaning each class defines. A
// word holds an integer, a float, a flag, an object identifier or a text;
// objects travel as their scene identifiers, never as pointers. Word 0 is
// the one right after the owner. A zeroed word has no kind: its integer,
// float and flag read 0, its object identifier -1 and its text empty, as
// does a word read as a kind it does not hold. Indices outside 0 to 7 are
// ignored (reads answer the zero values).
enum class EActionInfoKind : uint8_t
{
    kNone,
    kInt,
    kFloat,
    kFlag,
    kObjectId,
    kText,
    // A writable integer of the action itself (a request a mission script
    // may set), valid only while the hook that received the record runs.
    kIntRef,
};

struct EActionInfoWord
{
    EActionInfoKind mKind = EActionInfoKind::kNone;
    // the integer, the flag (0 or 1) or the object identifier
    int32_t mInt = 0;
    float mFloat = 0.0f;
    BLString mText;
    int32_t* mIntRef = nullptr;
};

struct EActionInfo
{
    static constexpr int32_t kWordCount = 8;

    EGenericObject* mOwner = nullptr;
    EActionInfoWord mWords[kWordCount];

    // Owner null, every word without a kind.
    void Clear();
    // Zeroes the eight words; the owner stays.
    void ClearWords();

    void SetInt(int32_t index, int32_t value);
    void SetFloat(int32_t index, float value);
    void SetFlag(int32_t index, bool value);
    void SetObjectId(int32_t index, int32_t id);
    // The identifier under which the scene holds the object; -1 for null or
    // an object the scene does not hold.
    void SetObject(int32_t index, const EGenericObject* object);
    void SetText(int32_t index, const BLString& text);
    // The action's own integer, writable through the record.
    void SetIntRef(int32_t index, int32_t* value);

    EActionInfoKind GetKind(int32_t index) const;
    // The integer of an integer, flag or object-identifier word.
    int32_t GetInt(int32_t index) const;
    float GetFloat(int32_t index) const;
    // An integer or flag word that is not 0.
    bool GetFlag(int32_t index) const;
    int32_t GetObjectId(int32_t index) const;
    const BLString& GetText(int32_t index) const;
    // Null unless the word is a writable integer.
    int32_t* GetIntRef(int32_t index) const;

private:
    EActionInfoWord* WordAt(int32_t index, EActionInfoKind kind);
    const EActionInfoWord* WordOf(int32_t index, EActionInfoKind kind) const;
};

// ---- Movement orders (EGenericObject_Orders.cpp) ----
// One leg of a movement order as the order code hands it to the class it
// pushes by name: a find-path or move to a point (with a speed when
// kPointAtSpeed), a find-path towards an object with its command kind and
// three arguments, or the house or bridge of an enter-house, leave-house or
// cross-bridge action (kObject).
struct EOrderLeg
{
    enum Form : int32_t
    {
        kPoint,
        kPointAtSpeed,
        kObject,
    };
    Form mForm = kPoint;
    kit::Vector mPoint{0.0f, 0.0f, 0.0f, 1.0f};
    float mSpeed = 0.0f;
    EActor* mObject = nullptr;
    int32_t mCommandKind = 0;
    int32_t mArgs[3] = {0, 0, 0};
    // A find-path to a point that ends facing a given way: the final
    // heading in radians (a vehicle driving up to a stop or home).
    bool mHasHeading = false;
    float mHeading = 0.0f;
};
// ---- end of movement orders ----

// Made by its creator (loading, replay) an action carries its class name as
// instance name; one constructed directly keeps an empty one. The saved
// state (SerializeTo) starts with the common part: the name parameter, the
// owner's scene identifier (-1 for none), the interruptible and the started
// flag; a class writes its own fields behind it. The class name and the id
// are not part of it: the list writes the class name, and an action made
// while loading takes a fresh id.
class EAction : public NamedInstance, public ISerializable
{
public:
    EAction();
    ~EAction() override = default;
    EAction(const EAction&) = delete;
    EAction& operator=(const EAction&) = delete;

    virtual uint8_t GetTypeId() const = 0;
    virtual const char* GetClassName() const = 0;
    // Stores the owner; answers true.
    virtual bool Init(EGenericObject* owner);
    virtual void Stop(bool aborted) { (void)aborted; }
    virtual int32_t Update() = 0;
    // Writes the owner and zeroes the eight words. A class that overrides
    // it writes the owner and its own words and leaves the rest as the
    // caller zeroed them.
    virtual void GetInfo(EActionInfo* info) const;

    // The common part of the saved state; true. A class calls the base
    // first and answers false at once when it does. Loading looks the owner
    // up among the scene's generic objects (null when absent) and answers
    // false for a cut-short record.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // Init, then the name parameter; answers true.
    bool InitWithName(EGenericObject* owner, const char* name);

    EGenericObject* GetOwner() const { return mOwner; }
    // Unique in the process: the first action made has 1.
    int32_t GetId() const { return mId; }
    const BLString& GetName() const { return mName; }
    void SetName(const BLString& name) { mName = name; }
    bool IsInterruptible() const { return mInterruptible; }
    void SetInterruptible(bool interruptible) { mInterruptible = interruptible; }
    // Set by the list once the first Update has returned.
    bool IsStarted() const { return mStarted; }
    void SetStarted() { mStarted = true; }

    // The class name equals the text, ignoring case.
    bool IsClass(const char* className) const;

    // ---- Movement orders (EGenericObject_Orders.cpp) ----
    // What the order code asks of the movement classes (find-path, move,
    // enter and leave house, cross bridge, fly-to, heli-follow); they
    // replace these, every other class keeps the answers here.
    // The set-up of a leg that a movement order pushed; false: the class
    // takes no such leg (the push then takes it out again).
    virtual bool InitOrderLeg(EGenericObject* owner, const EOrderLeg& leg)
    {
        (void)owner;
        (void)leg;
        return false;
    }
    // Where a queued find-path or move ends; false when the class has no
    // such point.
    virtual bool GetOrderTarget(kit::Vector& target) const
    {
        (void)target;
        return false;
    }
    // The open house an enter-house action goes into; -1 for none.
    virtual int32_t GetOrderHouseId() const { return -1; }
    // A find-path's distance covered along its route, or the distance
    // value a move, fly-to or heli-follow keeps; 0 here.
    virtual float GetOrderDistance() const { return 0.0f; }
    // ---- end of movement orders ----

    // ---- Person actions pushed by name (EPerson_Animation.cpp) ----
    // The set-up of an action that a person pushes by class name towards an
    // object: the turn-to (the object), the treatment (the patient and its
    // two values), the repair (the vehicle). The classes replace it; false:
    // the class takes no such set-up (the push then takes it out again).
    virtual bool InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1, int32_t value2)
    {
        (void)owner;
        (void)object;
        (void)value1;
        (void)value2;
        return false;
    }
    // ---- end of person actions pushed by name ----

    // ---- Turning (pushed by name) ----
    // The turn-to's set-up towards the point (x, y, z) with the time of a
    // half turn (0 turns at once); every other class answers false (the
    // push then takes it out again).
    virtual bool InitToPoint(EGenericObject* owner, float x, float y, float z, float halfTurnTime)
    {
        (void)owner;
        (void)x;
        (void)y;
        (void)z;
        (void)halfTurnTime;
        return false;
    }
    // ---- end of turning ----

    // ---- Squad and water-cannon actions pushed by name ----
    // The extinguish action's set-up: the burning target and the cooling
    // value (12.5 with the extinguisher, 20.0 with a hose, the cannon's own
    // for a water cannon); the rescue dog's dig with its value. Every other
    // class answers false (the push then takes it out again).
    virtual bool InitExtinguish(EGenericObject* owner, EGenericObject* target, float value)
    {
        (void)owner;
        (void)target;
        (void)value;
        return false;
    }
    virtual bool InitDogDig(EGenericObject* owner, float value)
    {
        (void)owner;
        (void)value;
        return false;
    }
    // ---- end of squad actions ----

    // ---- Seat check (pushed by name) ----
    // The seat check's set-up with the waiting point the person sits at;
    // every other class answers false (the push then takes it out again).
    virtual bool InitWithWaitingPoint(EGenericObject* owner, EWaitingPoint* point)
    {
        (void)owner;
        (void)point;
        return false;
    }
    // ---- end of the seat check ----

    // ---- Leaving an open house by jump pad (pushed by name) ----
    // The set-up of the leave-by-jump-pad action: the person, the open house
    // it leaves and the jump pad it jumps onto. Every other class answers
    // false (the push then takes it out again).
    virtual bool InitLeaveByJumpPad(EGenericObject* owner, EGenericObject* house, EGenericObject* jumpPad)
    {
        (void)owner;
        (void)house;
        (void)jumpPad;
        return false;
    }
    // ---- end of leaving by jump pad ----

    // ---- Gangster actions pushed by name (PersonRole_Gangster.cpp) ----
    // The set-ups of the actions a gangster pushes by class name: the shot
    // at a target with its power (-1: the class's own), the weapon drawn
    // (its kind), a throw at a point with its value (the stone's strength,
    // the molotov's 4000) and the fist fight with its three values. Every
    // other class answers false (the push then takes it out again).
    virtual bool InitShoot(EGenericObject* owner, EGenericObject* target, float power)
    {
        (void)owner;
        (void)target;
        (void)power;
        return false;
    }
    virtual bool InitEquipWeapon(EGenericObject* owner, int32_t weaponKind)
    {
        (void)owner;
        (void)weaponKind;
        return false;
    }
    virtual bool InitThrow(EGenericObject* owner, const kit::Vector& target, float value)
    {
        (void)owner;
        (void)target;
        (void)value;
        return false;
    }
    virtual bool InitFightPerson(EGenericObject* owner, EGenericObject* opponent, int32_t value1,
                                 float value2, int32_t value3)
    {
        (void)owner;
        (void)opponent;
        (void)value1;
        (void)value2;
        (void)value3;
        return false;
    }
    // ---- end of gangster actions ----

    // ---- Turntable ladder actions (pushed by name) ----
    // The cannon extinguish's set-up on a ladder vehicle: the target it
    // sprays at, its cooling value and a further value. Every other class
    // answers false (the push then takes it out again).
    virtual bool InitCannonExtinguish(EGenericObject* owner, EActor* target, float cooling, int32_t value)
    {
        (void)owner;
        (void)target;
        (void)cooling;
        (void)value;
        return false;
    }
    // ---- end of turntable ladder actions ----

    // ---- Becoming a gangster (pushed by name) ----
    // The set-up of the action that turns a person into an active gangster:
    // the gangster behaviour it takes and two flags. Every other class
    // answers false (the push then takes it out again).
    virtual bool InitBecomeGangster(EGenericObject* owner, int32_t behaviour, bool flag1, bool flag2)
    {
        (void)owner;
        (void)behaviour;
        (void)flag1;
        (void)flag2;
        return false;
    }
    // ---- end of becoming a gangster ----

    // ---- Map path (pushed by name) ----
    // The use-path action's set-up by object: the owner follows the path
    // (null: leaves its path) with the direction flag and the speed. Every
    // other class answers false (the push then takes it out again).
    virtual bool InitUsePath(EGenericObject* owner, EActor* path, bool forward, float speed)
    {
        (void)owner;
        (void)path;
        (void)forward;
        (void)speed;
        return false;
    }
    // ---- end of map path ----

    // ---- Civil traffic at stops (pushed by name) ----
    // The bus-wait's set-up with the stop the vehicle has just left (null:
    // the class answers false), and the redirect-car's with its two values.
    // Every other class answers false (the push then takes it out again).
    virtual bool InitWithStoppingPoint(EGenericObject* owner, EStoppingPoint* stop)
    {
        (void)owner;
        (void)stop;
        return false;
    }
    virtual bool InitRedirectCar(EGenericObject* owner, int32_t value1, int32_t value2)
    {
        (void)owner;
        (void)value1;
        (void)value2;
        return false;
    }
    // ---- end of civil traffic at stops ----

    // ---- Vehicle entry and return (pushed by name, EVehicle_Placement.cpp) ----
    // The fly-to's set-up with the landing flag and the final heading in
    // radians; the unit-arrived notice's with its flag. Every other class
    // answers false (the push then takes it out again). The find-path home
    // is an order leg with a heading.
    virtual bool InitFlyTo(EGenericObject* owner, const kit::Vector& target, bool land, float heading)
    {
        (void)owner;
        (void)target;
        (void)land;
        (void)heading;
        return false;
    }
    virtual bool InitUnitArrived(EGenericObject* owner, int32_t flag)
    {
        (void)owner;
        (void)flag;
        return false;
    }
    // ---- end of vehicle entry and return ----

    // ---- Use progress (the network delta of the used object) ----
    // How far an object's use has come, 0 to 1, for the object whose user
    // runs it (EActionUse replaces it); -1 here.
    virtual float GetUseProgress() const { return -1.0f; }
    // ---- end of use progress ----

    // ---- Drone flight (read by the drones' equipment) ----
    // The state number of a find-gangster or load-up-into-vehicle action,
    // which the drones compare with their flying states (those classes
    // replace it); 0 here.
    virtual int32_t GetFlightState() const { return 0; }
    // The find-gangster action's priority value, of which the police drone
    // builds the thermal view's priority; 0 here.
    virtual float GetSearchPriority() const { return 0.0f; }
    // ---- end of drone flight ----

    // --- Mirroring effects to clients ---
    // On a machine that serves a network game: gives the effect a network id
    // when it has none and queues MPRunParticleEffectEvent with its name and
    // placement for every client. Otherwise, or for null, nothing. Called
    // after the action started or moved a free-standing effect.
    void BroadcastParticleEffect(ParticleEffect* effect);

protected:
    EGenericObject* mOwner = nullptr;
    int32_t mId;
    BLString mName;
    bool mInterruptible = true;
    bool mStarted = false;
};
