#pragma once
// EActionArrestPerson: a police unit walks up to a person, may fight it
// first, handcuffs it and leads it away on the link. The arrest queues the
// walk and its sub-actions in front of itself (insert mode 1) and steps
// through its states when they are done:
//
// - 0 approach: a gap above 10 queues a find-path to the person (approach
//   kind 25, sight 0, arrival gap 10, hold gap 250), unless the person
//   stands outside the scene's bounds, which fails the arrest; then 1.
// - 1 get close: not close enough (gap 10 or more, or a height difference
//   of twice the owner's box height or more) approaches again; close, the
//   owner turns to the person (keeping the old rotation when the turn
//   finds no free position, with a console line), a person already led or
//   carried by someone fails the arrest, and the fist fight is queued when
//   asked for; then 2.
// - 2 secure: the link is queued unless the person is already led, and the
//   gloves before it when the owner has "GetGloves" and holds no gloves;
//   then 3.
// - 3 finish: an owner that leads nobody goes idle; done.
//
// Every update fails when the person is gone ("?target to arrest not
// found." to the console) or is no longer an arrestable person: injured or
// dead, in a vehicle, or driven by physics. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;
struct EActionInfo;

class EActionArrestPerson : public EAction
{
    VX_ACTION_CLASS("EActionArrestPerson")

public:
    enum State : int32_t
    {
        kApproach = 0,
        kGetClose = 1,
        kSecure = 2,
        kFinish = 3,
    };
    // The gap within which the owner is close enough.
    static constexpr float kReach = 10.0f;
    // The find-path's approach kind and values.
    static constexpr int32_t kApproachKind = 25;
    static constexpr float kSightRadius = 0.0f;
    static constexpr float kArrivalGap = 10.0f;
    static constexpr float kHoldGap = 250.0f;
    // The gloves' equipment bit.
    static constexpr int32_t kGloves = 0x200000;

    using EAction::Init;
    // False without a person; stores its identifier and the fight flag.
    bool Init(EGenericObject* owner, EGenericObject* person, bool fight = false);

    int32_t Update() override;
    // Word 0 the person's identifier, word 1 the fight flag.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the person's identifier, the fight flag and the
    // state.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetState() const { return mState; }
    int32_t GetTargetId() const { return mTargetId; }
    bool GetFight() const { return mFight; }

private:
    int32_t Approach(EPerson& target);
    int32_t GetClose(EPerson& target);
    int32_t Secure(EPerson& target);
    int32_t Finish(EPerson& target);

    int32_t mState = kApproach;
    int32_t mTargetId = -1;
    bool mFight = false;
};

// Pushed at a person (required) with the fight flag (false).
template <>
struct EActionPushTraits<EActionArrestPerson> : EActionPushWithRequiredObject<EActionArrestPerson>
{
};
