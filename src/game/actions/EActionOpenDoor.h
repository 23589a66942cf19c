#pragma once
// EActionOpenDoor: a unit standing at a door of an open house opens it. One
// update, and the action is done in every case: a door more than 100 away
// (measured from the centre of the door's model) or a locked door only
// leaves a line on the console, and the unit does not try again. A house
// that no longer exists ends the action without anything done.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionOpenDoor : public EAction
{
    VX_ACTION_CLASS("EActionOpenDoor")

public:
    // The farthest the unit may stand from the door.
    static constexpr float kMaxDistance = 100.0f;

    using EAction::Init;
    // The open house and the door's identifier in it; false without a
    // house.
    bool Init(EGenericObject* owner, EGenericObject* house, int32_t doorId);

    int32_t Update() override;
    // Word 0: the house; word 1: the door.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the house and the door identifiers.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetHouseId() const { return mHouse; }
    int32_t GetDoorId() const { return mDoor; }

private:
    // saved
    int32_t mHouse = -1;
    int32_t mDoor = -1;
};

// Pushed with the house (required) and the door.
template <>
struct EActionPushTraits<EActionOpenDoor> : EActionPushWithRequiredObject<EActionOpenDoor>
{
};
