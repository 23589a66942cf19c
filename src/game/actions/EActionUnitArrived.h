#pragma once
// EActionUnitArrived: brings a newly called unit vehicle from outside the
// map boundary to its arrival position (the vehicle's home position and
// rotation), and tells the mission that the vehicle has arrived when the
// action goes away.
//
// - Each Update outside the bounds puts the move (a fly-to for
//   helicopters, landing when the mission asks for it; a drive for the
//   others) and a 5 s wait in front of itself and answers running; it is
//   done once the vehicle is inside the bounds, and at once without a
//   mission, in freeplay, in a network game or for an owner that is not a
//   vehicle.
// - The mission's OnVehicleArrived is told once, when the action leaves
//   its list (done, aborted, cleared or replaced) while its vehicle lives,
//   unless the notice is off. A list emptied by the vehicle's own
//   destruction tells nothing: the mission would get a half-destroyed
//   vehicle.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;

class EActionUnitArrived : public EAction
{
    VX_ACTION_CLASS("EActionUnitArrived")

    // The wait pushed behind every move.
    static constexpr float kWaitSeconds = 5.0f;

    EActionUnitArrived() = default;
    ~EActionUnitArrived() override;

    using EAction::Init;
    // Never refuses.
    bool Init(EGenericObject* owner, bool noticeOff);
    bool InitUnitArrived(EGenericObject* owner, int32_t flag) override { return Init(owner, flag != 0); }
    int32_t Update() override;
    // The common part, then the notice flag; a record cut short changes
    // nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // saved
    bool mNoticeOff = false;

private:
    // The owner's identifier, by which the destructor finds out whether the
    // scene still holds the vehicle.
    int32_t mOwnerId = -1;
};

template <>
struct EActionPushTraits<EActionUnitArrived> : EActionPushDefaults<EActionUnitArrived>
{
    static bool SetUp(EActionUnitArrived& action, EGenericObject* owner, bool noticeOff)
    {
        return action.Init(owner, noticeOff);
    }
};
