#pragma once
// EActionInstallAndSaveWithDLK: the turntable ladder (vehicle type 6) is
// installed at a building for a rescue, and its first passenger is sent up
// to save the person linked to the building. Not interruptible.
//
// - A ladder already installed ends it at once; a target gone or an owner
//   that is no ladder vehicle fails it; a building whose basket point lies
//   more than 1000 from the turntable fails the start.
// - 0: the supports go out ("dlk_support_out"); the building becomes the
//   basket's and is marked as served by this ladder (the vehicle itself as
//   target serves none).
// - 1: once the supports are out the basket and its cannon lower
//   ("dlk_basket_down", also sent to the clients of a served network game).
// - 2: once the basket is down the ladder is installed and the basket's
//   trace box lies 110 lower. Without passengers the mission's hint
//   "HINT_USE_DLK" plays. Otherwise the first passenger leaves the vehicle,
//   walks to it, enters the basket and the building, walks to the person
//   linked to the building, arrests it when healthy or lifts it otherwise,
//   and enters the basket again.
// A loaded state outside 0 to 3 starts again at 0. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EGenericObject;
class EVehicle;
struct EActionInfo;

class EActionInstallAndSaveWithDLK : public EAction
{
    VX_ACTION_CLASS("EActionInstallAndSaveWithDLK")

public:
    enum State : int32_t
    {
        kSupportsOut = 0,
        kBasketDown = 1,
        kInstalled = 2,
        kDone = 3,
    };
    static constexpr const char* kHint = "HINT_USE_DLK";

    EActionInstallAndSaveWithDLK();

    using EAction::Init;
    // Stores the building's identifier; state 0.
    bool Init(EGenericObject* owner, int32_t targetId);

    int32_t Update() override;
    // Word 0: the building.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the building and the state.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetTargetId() const { return mTargetId; }
    int32_t GetState() const { return mState; }

private:
    // The first passenger's rescue queue.
    void SendPassenger(EVehicle& vehicle, EGenericObject& target);

    int32_t mTargetId = -1;
    int32_t mState = kSupportsOut;
};

// Pushed with the building's identifier.
template <>
struct EActionPushTraits<EActionInstallAndSaveWithDLK> : EActionPushDefaults<EActionInstallAndSaveWithDLK>
{
};
