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

#include <cstdint>

class EGenericObject;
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
// the owner and eight words whose meaning each class defines.
struct EActionInfo
{
    EGenericObject* mOwner = nullptr;
    int32_t mParams[8] = {};
};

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
    // Writes the owner; the parameter words stay as the caller zeroed them.
    virtual void GetInfo(EActionInfo* info) const;

    // The common part of the saved state: the name parameter, the owner's
    // scene identifier (-1 for none), the interruptible and the started flag.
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
