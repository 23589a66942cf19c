#pragma once
// EActionJumppadBlowup: runs on a jump pad laid flat in front of an open
// house. Its set-up prepares the inflated cushion ("jumppad02", hidden) at
// the pad's place and marks the house (jump-pad state 1, the cushion's
// identifier); it then waits while the cushion's place is taken, inflates
// the pad ("blowup" with its sound), and once that animation has finished
// shows the cushion, marks the house ready (state 2) and lets the house
// send its occupants out over the cushion. It ends for good then (result 3).
//
// A house that already has a ready cushion keeps it: the set-up leaves its
// marks alone and the first update fails. An abort resets the house's
// marks only while they still name this action's cushion. Without a
// cushion (its prototype is missing) the first update fails. The cushion is
// held by identifier: the scene or a script may delete it meanwhile.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EOpenHouse;

class EActionJumppadBlowup : public EAction
{
    VX_ACTION_CLASS("EActionJumppadBlowup")

    static constexpr const char16_t* kCushionPrototype = u"mod:Prototypes/Objects/Equipment/jumppad02.k7p";
    static constexpr const char16_t* kInflateSound = u"mod:Audio/FX/equipment/Cushion01.wav";
    // The movement class of the cushion.
    static constexpr int32_t kCushionTerrainClass = 10;
    // The first archive version that holds the pad's animation time.
    static constexpr int32_t kFirstVersionWithAnimTime = 278;
    // The house's jump-pad states.
    static constexpr int32_t kHouseInflating = 1;
    static constexpr int32_t kHouseReady = 2;

    enum State : int32_t
    {
        kWaiting = 0,
        kInflating = 1,
    };

    EActionJumppadBlowup() = default;

    using EAction::Init;
    // False for a missing house or one that is no open house.
    bool Init(EGenericObject* owner, EGenericObject* house);
    // Only an abort: the house's marks back to 0 while they name the cushion.
    void Stop(bool aborted) override;
    int32_t Update() override;
    // The owner and the house (word 0).
    void GetInfo(EActionInfo* info) const override;

    // The common part, the cushion, the state, the house and the pad's
    // animation time (read from version 278 on).
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetCushionId() const { return mCushion; }
    int32_t GetState() const { return mState; }
    int32_t GetHouseId() const { return mHouse; }
    float GetRestoreAnimTime() const { return mRestoreAnimTime; }

private:
    EOpenHouse* FindHouse() const;
    EGenericObject* FindCushion() const;

    int32_t mCushion = -1;
    int32_t mState = kWaiting;
    int32_t mHouse = -1;
    float mRestoreAnimTime = -1.0f;
};

template <>
struct EActionPushTraits<EActionJumppadBlowup> : EActionPushWithRequiredObject<EActionJumppadBlowup>
{
};
