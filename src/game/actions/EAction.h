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

#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/EArchive.h"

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
};

struct EActionInfoWord
{
    EActionInfoKind mKind = EActionInfoKind::kNone;
    // the integer, the flag (0 or 1) or the object identifier
    int32_t mInt = 0;
    float mFloat = 0.0f;
    BLString mText;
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

    EActionInfoKind GetKind(int32_t index) const;
    // The integer of an integer, flag or object-identifier word.
    int32_t GetInt(int32_t index) const;
    float GetFloat(int32_t index) const;
    // An integer or flag word that is not 0.
    bool GetFlag(int32_t index) const;
    int32_t GetObjectId(int32_t index) const;
    const BLString& GetText(int32_t index) const;

private:
    EActionInfoWord* WordAt(int32_t index, EActionInfoKind kind);
    const EActionInfoWord* WordOf(int32_t index, EActionInfoKind kind) const;
};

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
