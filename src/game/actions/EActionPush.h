#pragma once
// Pushing an action onto a generic object: EGenericObject::PushAction<T>
// (mode, set-up arguments ...) makes a T, inserts it into the object's
// action list with the insert mode, sets it up and, while the object's
// actions are recorded, writes the action record. It answers the action
// (owned by the list) or null.
//
// Refusals (null):
// - the object's physics simulation runs (not for the three classes of
//   IsPushedDespitePhysics); nothing is made;
// - mode 4 or 5 while the list's head is not interruptible; nothing is made;
// - a mode that places nothing (3 on an empty list, or outside 0 to 5);
//   nothing is made or recorded;
// - a required object argument is null (EActionPushTraits::Accepts);
//   nothing is made;
// - the set-up answers false: the action is taken out of the list and
//   deleted, nothing is recorded; what the insert did to the list (mode 4's
//   abort and clear, mode 5's replaced head) stays done.
//
// The action record (one per successful push, and per insert that the
// controller makes itself): "action" and the class name as strings, the
// insert mode passed and the object's identifier as int32, then the action's
// own SerializeTo data after its set-up. A replay reads it back by creating
// the class by name and calling SerializeFrom; no set-up runs then.
//
// Callers include this header; EGenericObject.h only declares PushAction.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPushTraits.h"
#include "game/objects/EGenericObject.h"

#include <cstdint>
#include <functional>
#include <utility>

class EArchive;

namespace ActionPush
{

// The record tag that starts every action record.
inline constexpr const char* kRecordTag = "action";

// The refusals that come before anything is made: physics (unless the class
// ignores it), modes 4 and 5 behind a head that is not interruptible, and
// the modes that would place nothing.
bool MayPush(EGenericObject& object, int32_t mode, bool ignoresPhysics);

// Writes the action record into the archive; nothing for a null archive.
void WriteRecord(EArchive* archive, EAction& action, int32_t mode, int32_t objectId);

// Writes the action record into the object's recording archive while its
// actions are recorded; nothing otherwise.
void RecordIfRecorded(EGenericObject& object, EAction& action, int32_t mode);

// The push of PushAction<T> for a class known only by its registered name:
// the same refusals, then the registry's creator makes the action (an
// unknown name, or a class that has not joined the registry, makes nothing
// and queues nothing); the set-up receives the action and the owner.
EAction* PushByName(EGenericObject& object, int32_t mode, const char* className,
                    const std::function<bool(EAction& action, EGenericObject* owner)>& setUp);

} // namespace ActionPush

template <typename T, typename... Args>
T* EGenericObject::PushAction(int32_t mode, Args&&... args)
{
    using Traits = EActionPushTraits<T>;
    if (!ActionPush::MayPush(*this, mode, Traits::kIgnoresPhysics) || !Traits::Accepts(args...))
        return nullptr;
    T* action = new T();
    mActionList.Insert(mode, action);
    if (!Traits::SetUp(*action, this, std::forward<Args>(args)...))
    {
        mActionList.Remove(action);
        return nullptr;
    }
    ActionPush::RecordIfRecorded(*this, *action, mode);
    return action;
}
