#pragma once
// EActionAskPerson: a police officer questions a witness. Only a person
// with something to tell (its status flag) within 50 answers: a gangster
// reacts through its role and the action ends; anyone else turns to the
// officer and waits 5 seconds while one of its messages shows in the
// officer's player's ticker, and the officer (putting the megaphone away)
// plays "talkto". The action then ends with the officer's animation, after
// at most 50 ticks, idling him. Nobody to ask, or nothing to tell, ends at
// once. Never fails. Interruptible. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionAskPerson : public EAction
{
    VX_ACTION_CLASS("EActionAskPerson")

    static constexpr float kAskReach = 50.0f;
    static constexpr int32_t kMaxWaitTicks = 50;
    static constexpr float kListenSeconds = 5.0f;

    using EAction::Init;
    // Refuses a null person.
    bool Init(EGenericObject* owner, EGenericObject* person);
    int32_t Update() override;
    // The owner; word 0 the person (object identifier).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the person's identifier, the first-tick flag
    // and the wait count.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetPersonId() const { return mPersonId; }
    bool IsFirstTick() const { return mFirstTick; }
    int32_t GetWaitCount() const { return mWaitCount; }

private:
    // saved
    int32_t mPersonId = 0;
    bool mFirstTick = true;
    int32_t mWaitCount = 0;
};

template <>
struct EActionPushTraits<EActionAskPerson> : EActionPushWithRequiredObject<EActionAskPerson>
{
};
