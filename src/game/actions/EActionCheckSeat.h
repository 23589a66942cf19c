#pragma once
// EActionCheckSeat: the check a civilian makes after walking to the seat
// of a waiting point. Done when the person stands within 50 of the point
// (its 2-D distance from the point minus its 2-D radius); failed when it
// does not or when the point is gone, which aborts the rest of the
// sitting-down sequence. The point is kept by its scene identifier.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EWaitingPoint;
struct EActionInfo;

class EActionCheckSeat : public EAction
{
    VX_ACTION_CLASS("EActionCheckSeat")

    // The widest gap between the person and the point that still counts.
    static constexpr float kMaxGap = 50.0f;

    using EAction::Init;
    // False without a waiting point.
    bool Init(EGenericObject* owner, EWaitingPoint* point);
    // The same set-up for a push by class name.
    bool InitWithWaitingPoint(EGenericObject* owner, EWaitingPoint* point) override
    {
        return Init(owner, point);
    }
    int32_t Update() override;
    // The owner and, in word 0, the waiting point's identifier.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the waiting point's identifier.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetWaitingPointId() const { return mWaitingPoint; }

private:
    // saved
    int32_t mWaitingPoint = -1;
};
