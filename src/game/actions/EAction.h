#pragma once
// EAction: one timed behaviour of a generic object (walking, waiting,
// playing an animation ...). A generic object owns an action list
// (EActionList.h) and runs only its head action, one step per world tick.
//
// Every action class registers its class name with the action type registry
// once; its type id is the 1-based position of that registration, the
// number that travels in the network state of objects. 0 means no action.
//
// Contracts:
// - `Init` runs once after the action was inserted; false means it cannot
//   run, and the caller removes and deletes it without `Stop`.
// - `Update` answers one of ActionResult.
// - `Stop` is called when a started action leaves its list; the flag is
//   true only for an abort with mission notification.
// Main thread only.

#include "ge_baselib/BLString.h"

#include <cstdint>
#include <string>
#include <vector>

class EGenericObject;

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

class EAction
{
public:
    EAction();
    virtual ~EAction() = default;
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

protected:
    EGenericObject* mOwner = nullptr;
    int32_t mId;
    BLString mName;
    bool mInterruptible = true;
    bool mStarted = false;
};

// The action classes by registration order; made on first use.
class EActionTypeRegistry
{
public:
    static EActionTypeRegistry& GetInstance();

    // Appends the class name and answers its type id (the count before the
    // call plus 1).
    uint8_t Add(const char* className);
    // The type id of the first class of that name (ignoring case); 0 when
    // none.
    uint8_t FindByName(const char* className) const;
    int32_t GetCount() const { return static_cast<int32_t>(mNames.size()); }

private:
    std::vector<std::string> mNames;
};

// The class name and type id an action class answers, registered once
// during static initialisation:
//   static EActionRegistrar s_reg("EActionWait");
class EActionRegistrar
{
public:
    explicit EActionRegistrar(const char* className)
        : mName(className), mTypeId(EActionTypeRegistry::GetInstance().Add(className))
    {
    }
    const char* GetName() const { return mName; }
    uint8_t GetTypeId() const { return mTypeId; }

private:
    const char* mName;
    uint8_t mTypeId;
};
