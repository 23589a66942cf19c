#pragma once
// EActionWolfpackWait: a wolf walks into its den area and waits there
// until the pack is complete, then sets off along its path.
//
// - The den area gone: failed.
// - Going to the den: while the wolf is not among the persons, vehicles
//   and objects inside the area it walks to the area's centre first.
// - Waiting: the persons inside whose head action is a pack wait are
//   counted (up to the pack size); a wolf still walking in does not count.
// - Pack complete: a wolf with a path walks to the first point of its
//   lane, waits up to a second and follows the path (queued right after
//   this action); the action is done on the next tick.
// Stop does nothing. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EVirtualObject;
struct EActionInfo;

class EActionWolfpackWait : public EAction
{
    VX_ACTION_CLASS("EActionWolfpackWait")

    // Persons, vehicles and objects.
    static constexpr int32_t kInsideMask = 26;

    using EAction::Init;
    // Refused unless the owner is a person and the den a virtual object.
    bool Init(EGenericObject* owner, EActor* den, int32_t packSize);
    int32_t Update() override;
    void Stop(bool aborted) override { (void)aborted; }
    // The owner; words 0 and 1: den area id, pack size.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then den area id, pack size, finished and going to
    // the den.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetDenId() const { return mDenId; }
    int32_t GetPackSize() const { return mPackSize; }
    bool IsFinished() const { return mFinished; }
    bool IsGoingToDen() const { return mGoingToDen; }

private:
    // The pack members waiting in the den, counted up to the pack size.
    int32_t CountWaiting(EVirtualObject& den) const;
    void SetOff();

    // saved
    int32_t mDenId = -1;
    int32_t mPackSize = 0;
    bool mFinished = false;
    bool mGoingToDen = true;
};

// Pushed with the den area and the pack size.
template <>
struct EActionPushTraits<EActionWolfpackWait> : EActionPushDefaults<EActionWolfpackWait>
{
};
