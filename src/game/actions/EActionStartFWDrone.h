#pragma once
// EActionStartFWDrone: a fire-drone launcher (function type 410) sends out
// the fire drone (411) it carries. It plays "x_start", and once that has
// finished "x_idle"; it hides its own "drone" child model and releases the
// drone at that model's place: the drone takes the launcher's player, takes
// no orders while it rises, flies free of the ground and the grid, starts
// its fly-up and becomes the only selected object.
//
// - A launcher whose first contained object is missing or not a fire drone
//   plays "x_idle", hides its drone model and ends.
// - The child model's identifier is not saved: an action read back from a
//   saved game launches from the launcher's origin and leaves the model
//   visible.
// Never fails. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EVehicle;

class EActionStartFWDrone : public EAction
{
    VX_ACTION_CLASS("EActionStartFWDrone")

    static constexpr int32_t kStateStart = 0;
    static constexpr int32_t kStateAnimating = 1;
    static constexpr int32_t kFireDroneType = 411;

    EActionStartFWDrone() = default;

    // The base set-up; the identifier of the launcher's "drone" child model.
    bool Init(EGenericObject* owner) override;
    int32_t Update() override;
    // The common part, then the state as a count; a record cut short
    // changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // saved
    int32_t mState = kStateStart;
    // not saved
    int32_t mDroneModel = -1;

private:
    void Launch();
};

template <>
struct EActionPushTraits<EActionStartFWDrone> : EActionPushDefaults<EActionStartFWDrone>
{
};
