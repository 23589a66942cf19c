#pragma once
// EActionLiftPerson: a unit takes a person into its care, the way its
// abilities allow, tried in this order:
// - a diver not yet in the water walks to the person (each approach runs
//   before this action); after three approaches he gives up (done);
// - a swimming diver with "swimperson" takes the person in tow at once; a
//   drowning person becomes a civilian;
// - a unit with "getinjuredup" lifts the person onto its shoulder and is
//   done once both animations have played;
// - a paramedic pair with "paramedicput" puts the stretcher down, takes the
//   stretcher model with the person on it (the prototype's "injured.k7p"
//   variant), and picks the stretcher up again.
// A unit with none of these waits.
//
// Until the person is taken the start conditions hold on every update
// (failed otherwise): the person exists, has no carrier, is not led, does
// not hang on a helicopter (fastened to a vehicle), and an
// unfit owner (a non-person, or one holding equipment other than none,
// gloves or handcuffs) may lift only a drowning person unless a doctor has
// treated it; at the first step the person must be within reach (both 2-D
// radii + 75). A person that vanishes after it was taken fails the action.
// Not interruptible. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;
struct EActionInfo;

class EActionLiftPerson : public EAction
{
    VX_ACTION_CLASS("EActionLiftPerson")

    static constexpr float kReach = 75.0f;
    // The equipment values with which any owner may lift.
    static constexpr int32_t kEquipmentGloves = 0x200000;
    static constexpr int32_t kEquipmentHandcuffs = 0x800000;
    // A diver on land gives up at this approach state.
    static constexpr int32_t kLastApproach = 5;

    EActionLiftPerson();

    using EAction::Init;
    // False for a missing person (or an object that is no person).
    bool Init(EGenericObject* owner, EGenericObject* person);
    int32_t Update() override;
    // The owner, and the person's identifier in word 0.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the person, the state (count) and the committed
    // flag; a record cut short changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // saved
    int32_t mPerson = 0;
    int32_t mState = 0;
    bool mCommitted = false;

private:
    // The start conditions before the person is taken; false fails.
    bool MayStart(const EPerson& person) const;
    bool InReach(const EPerson& person) const;
    int32_t Approach(const EPerson& person);
    int32_t Tow(EPerson& person);
    int32_t ShoulderLift(EPerson& person);
    int32_t StretcherLift(EPerson& person);
    // The info bar shows the owner when it showed the owner or the person.
    void RefreshInfoBar(const EPerson& person) const;
};

template <>
struct EActionPushTraits<EActionLiftPerson> : EActionPushWithRequiredObject<EActionLiftPerson>
{
};
