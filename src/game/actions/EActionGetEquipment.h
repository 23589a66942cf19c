#pragma once
// EActionGetEquipment: a person takes an equipment item (one bit of its
// equipment word). The large items (extinguisher 1, jaws of life 2,
// chainsaw 4, jump pad 8, roadblock 16, fire hose 256) come out of a
// vehicle or object: the person stands at it, a door opens, the item is
// taken, the door closes. Every other item is taken on the spot. Whatever
// the person held before is put away first.
//
// - Not interruptible.
// - A source that is gone, a wrecked source vehicle, or a source more than
//   200 away fails the action.
// - The source vehicle opens door type 2 when it is a "Police SW" (14) or
//   "Police MTW" (15), else type 1; 0.9 s to open, 0.5 s to close.
// - The saved state holds no has-source flag: a loaded action has a source
//   exactly when its source identifier is not -1, which is what both
//   set-ups leave.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionGetEquipment : public EAction
{
    VX_ACTION_CLASS("EActionGetEquipment")

public:
    static constexpr float kOpenTime = 0.9f;
    static constexpr float kCloseTime = 0.5f;
    static constexpr float kMaxDistance = 200.0f;

    enum State : int32_t
    {
        kOpenDoor = 0,
        kDoorOpening = 1,
        kTakeItem = 2,
        kDoorClosing = 3,
    };

    EActionGetEquipment();

    // Whether the item comes out of a vehicle or object.
    static bool IsSourceItem(int32_t equipment);

    using EAction::Init;
    // False for no item, and for a source item (not taken on the spot)
    // without its source.
    bool Init(EGenericObject* owner, EGenericObject* source, int32_t equipment, bool onTheSpot);
    // Items without a source only: false for no item and for the source
    // items.
    bool Init(EGenericObject* owner, int32_t equipment);

    int32_t Update() override;
    // Word 0: the source; word 1: the item.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the source, the item (a count), the timer, the
    // state and the put-away flag.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetSourceId() const { return mSource; }
    int32_t GetEquipment() const { return mEquipment; }
    float GetTimer() const { return mTimer; }
    int32_t GetState() const { return mState; }
    bool IsPutAwayDue() const { return mPutAwayFirst; }
    bool HasSource() const { return mHasSource; }

private:
    // saved
    int32_t mSource = 0;
    int32_t mEquipment = 0;
    float mTimer = 0.0f;
    int32_t mState = kOpenDoor;
    bool mPutAwayFirst = true;
    // derived (rebuilt after load from mSource)
    bool mHasSource = false;
};

// Pushed with the source (may be null for an item taken on the spot) and
// the item; never on the spot.
template <>
struct EActionPushTraits<EActionGetEquipment> : EActionPushDefaults<EActionGetEquipment>
{
    static bool SetUp(EActionGetEquipment& action, EGenericObject* owner, EGenericObject* source,
                      int32_t equipment)
    {
        return action.Init(owner, source, equipment, false);
    }
};
