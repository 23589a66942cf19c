#pragma once
// EActionPickUp: a unit takes an object up.
// - A person that carries nothing packs up a jump pad it laid out (the pad
//   folds, the person bends down and takes it as equipment again), takes a
//   roadblock or a barrier tape back into its hands, carries any other
//   object, or takes a person away (hidden, gone after 5 seconds).
// - A wheel loader (function 100) within 150 scoops the object into its
//   bucket: 0.8 seconds of game time after the scoop starts it is loaded
//   and hidden. The action is then not interruptible.
// - Any other vehicle within 150 takes a person into a transport place or
//   loads an object; a fire boat (function 12) gets a dummy passenger
//   "fmb_dummy" with it. Farther away it ends without effect.
// Fails (2) when the target is gone before the pick-up, or a person target
// is carried by someone. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;
class EVehicle;
struct EActionInfo;

class EActionPickUp : public EAction
{
    VX_ACTION_CLASS("EActionPickUp")

    static constexpr int32_t kWheelLoader = 100;
    static constexpr int32_t kFireBoat = 12;
    static constexpr float kPersonReach = 200.0f;
    static constexpr float kJumpPadReach = 70.0f;
    static constexpr float kVehicleReach = 150.0f;
    static constexpr float kScoopSeconds = 0.8f;
    static constexpr float kCarriedWaitSeconds = 5.0f;
    static constexpr uint32_t kRecoverableFlag = 2048u;
    static constexpr uint32_t kHeldFlag = 0x80000000u;
    static constexpr int32_t kJumpPadEquipment = 8;
    static constexpr int32_t kRoadblockEquipment = 16;
    static constexpr int32_t kBarrierTapeEquipment = 0x1000000;
    // The house's jump pad is being packed up.
    static constexpr int32_t kHousePadPacking = 3;
    // From this archive version on the record carries the target's
    // animation time.
    static constexpr int32_t kAnimationTimeVersion = 278;

    static constexpr const char16_t* kCushionSound = u"mod:Audio/FX/equipment/Cushion02.wav";
    static constexpr const char16_t* kScoopSound = u"mod:Audio/FX/Vehicles/caterpillar02.wav";
    static constexpr const char16_t* kDummyPrototype = u"mod:Prototypes/Persons/Civil/fmb_dummy.k7p";
    static constexpr const char16_t* kDummyName = u"fmb_dummy";

    using EAction::Init;
    // Refuses a null target, an owner that is neither a person carrying
    // nothing nor a vehicle, a jump pad with queued actions and a fixed
    // person.
    bool Init(EGenericObject* owner, EGenericObject* target);
    // Only on abort: the wheel loader's bucket stops; a jump pad not yet
    // folded away is removed and given back to a person owner.
    void Stop(bool aborted) override;
    int32_t Update() override;
    // The owner, the target and the step (words 0 and 1).
    void GetInfo(EActionInfo* info) const override;
    // The common part, the target, the step, the start time, the jump-pad
    // and roadblock kinds, the first-update flag, the target's animation
    // time (-1 without a target) and the barrier-tape kind. Archives older
    // than 278 carry no animation time (neither written nor read).
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetTargetId() const { return mTargetId; }
    int32_t GetStep() const { return mStep; }
    float GetStartTime() const { return mStartTime; }
    bool IsFirst() const { return mFirst; }
    bool IsJumpPad() const { return mJumpPad; }
    bool IsRoadblock() const { return mRoadblock; }
    bool IsBarrierTape() const { return mBarrierTape; }
    float GetRestoreAnimationTime() const { return mRestoreAnimationTime; }

    // Takes the jump pad out of the world: hidden, every open house that
    // refers to it without one, removed from the scene.
    static void RemoveJumpPad(EGenericObject& pad);

private:
    EGenericObject* FindTarget() const;
    int32_t UpdatePerson(EPerson& person, EGenericObject* target);
    int32_t PackJumpPad(EPerson& person, EGenericObject* target);
    int32_t UpdateVehicle(EVehicle& vehicle, EGenericObject* target);
    // The person bends down for the roadblock, the tape or another object
    // and takes it.
    void TakeUp(EPerson& person, EGenericObject& target);
    // A fire boat's "fmb_dummy" passenger, marked as a dummy.
    static void AddDummyPassenger(EVehicle& boat);
    // The "push" call of the person at its position.
    static void SayPush(EPerson& person);
    // The person is near enough to the object and on its level.
    static bool WithinReach(const EPerson& person, const EGenericObject& target, float reach, bool byOffset);

    // saved
    int32_t mTargetId = -1;
    int32_t mStep = 0;
    float mStartTime = 0.0f;
    bool mFirst = true;
    bool mJumpPad = false;
    bool mRoadblock = false;
    bool mBarrierTape = false;
    // read from a saved game, applied with the next update
    float mRestoreAnimationTime = -1.0f;
};

template <>
struct EActionPushTraits<EActionPickUp> : EActionPushWithRequiredObject<EActionPickUp>
{
};
