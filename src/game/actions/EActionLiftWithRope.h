#pragma once
// EActionLiftWithRope: the technical rescue helicopter (function type 102)
// hovering over a person (gap at most 30) lowers its stretcher, lays the
// person on it, winches it up and loads the person into a transport place.
//
// States: 1 open door 3 and lower the stretcher (the helicopter takes no
// orders), 2 the winch operator leans out after 2 s, 3 his animation, 4 the
// stretcher arrives, 5 to 9 one update each (6 skips to 10 for a carried
// person), 10 the person onto the stretcher (hidden, injured animation; a
// drowning person becomes a civilian) and up to 30 above the helicopter,
// 11 and 12 one update each, 13 the rope up, 14 both arrived: the person is
// loaded, rope and stretcher stowed, 15 the operator back in, 16 the door
// closes, 17 2 s, 18 done: the helicopter takes orders again.
//
// The winch sample loops on this machine while the stretcher or rope
// moves. A person missing before he is on the stretcher fails the action;
// one that vanishes afterwards is skipped and the stretcher comes up empty.
// Stopping ends the winch sample and, past the first state, gives the
// helicopter its orders back; a person on the stretcher stays there (the
// let-down brings him down). The permit word is reachable through GetInfo
// and saved. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionLiftWithRope : public EAction
{
    VX_ACTION_CLASS("EActionLiftWithRope")

    static constexpr int32_t kHelicopterType = 102;
    static constexpr float kHoverReach = 30.0f;
    // Records of this archive version on carry the engineer's identifier.
    static constexpr int32_t kFirstVersionWithEngineerId = 274;

    ~EActionLiftWithRope() override;

    using EAction::Init;
    // False without a person.
    bool Init(EGenericObject* owner, EGenericObject* person);
    int32_t Update() override;
    void Stop(bool aborted) override;
    // The owner, the person in word 0 and the permit word, writable, in
    // word 1.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then person, state, timer, permit, the engineer's
    // identifier (-1 none), the winch sample and (from version 274) the
    // engineer identifier field. A saved sample starts the winch again.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // saved
    int32_t mPerson = 0;
    int32_t mState = 1;
    float mTimer = 0.0f;
    int32_t mPermit = 0;
    int32_t mSoundHandle = 0;
    // An accompanying engineer; nothing sets him, a loaded game may carry
    // one. -1 none.
    int32_t mEngineer = -1;
    int32_t mEngineerId = 0;
};

template <>
struct EActionPushTraits<EActionLiftWithRope> : EActionPushWithRequiredObject<EActionLiftWithRope>
{
};
