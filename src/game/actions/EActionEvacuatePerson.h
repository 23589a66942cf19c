#pragma once
// EActionEvacuatePerson: the technical rescue helicopter (function type
// 102) hovering over a healthy person (gap at most 30) lowers its rope, lets
// the person sit on it, winches him up and loads him into a transport
// place. Refused at the start when no transport place is free or the
// helicopter already transports someone.
//
// States: 1 open door 3 (the helicopter takes no orders; the person waits
// 5 s), 2 the winch operator leans out after 2 s, 3 the rope goes down to
// 40 above the person (to the ground under the rope when he has vanished),
// 4 the rope arrives: an injured, led or vanished person is not taken and
// the rope goes up empty (to 6), else he sits on the rope, 5 the rope goes
// up with him, 6 and 7 the rope arrives: he is loaded (a drowning person
// becomes a civilian), the rope is stowed, 8 the operator back in, 9 the
// door closes, 10 2 s, 11 done: the helicopter takes orders again.
//
// Stopping ends the winch sample and, past the first state, gives the
// helicopter its orders back; a person on the rope is set down on the
// ground below him and the rope is stowed. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionEvacuatePerson : public EAction
{
    VX_ACTION_CLASS("EActionEvacuatePerson")

    static constexpr int32_t kHelicopterType = 102;
    static constexpr float kHoverReach = 30.0f;
    static constexpr float kPersonWait = 5.0f;
    static constexpr float kSeatTurn = 270.0f;
    // The person's rescue state: seated on the rope, then taken in.
    static constexpr int32_t kRescueOnRope = 1;
    static constexpr int32_t kRescueTakenIn = 2;
    // Records of this archive version on carry the last two fields.
    static constexpr int32_t kFirstVersionWithEngineerId = 274;

    ~EActionEvacuatePerson() override;

    using EAction::Init;
    // False without a person.
    bool Init(EGenericObject* owner, EGenericObject* person);
    int32_t Update() override;
    void Stop(bool aborted) override;
    // The owner and the person in word 0.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then person, state, timer, the engineer's identifier
    // (-1 none) and, from version 274, the engineer identifier field and the
    // winch sample. A saved sample starts the winch again.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // saved
    int32_t mPerson = 0;
    int32_t mState = 1;
    float mTimer = 0.0f;
    int32_t mSoundHandle = 0;
    // An accompanying engineer; nothing sets him. -1 none.
    int32_t mEngineer = -1;
    int32_t mEngineerId = 0;
};

template <>
struct EActionPushTraits<EActionEvacuatePerson> : EActionPushWithRequiredObject<EActionEvacuatePerson>
{
};
