#pragma once
// Four small actions that sequence a unit's behaviour from scripts, commands
// and other actions:
// - EActionWait holds the head of the list for a number of seconds of game
//   time (the tick times summed; a long tick ends it early).
// - EActionNOP holds the head for good, until something aborts, clears or
//   replaces it.
// - EActionTag marks a point in the sequence: the running mission's OnTag
//   answers in its place (1 without a mission). The text "magneto" (exactly)
//   makes a person follow itself first.
// - EActionSwitchAnim starts an animation of the owner on its first Update
//   and, when asked to, waits until the owner's animations have finished.
// None refuses its set-up or fails by itself. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "ge_baselib/BLString.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionWait : public EAction
{
    VX_ACTION_CLASS("EActionWait")

    using EAction::Init;
    // Never refuses. A duration of 0 or less ends in the first Update.
    bool Init(EGenericObject* owner, float seconds);
    int32_t Update() override;
    // The common part, then duration and elapsed.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    float GetDuration() const { return mDuration; }
    float GetElapsed() const { return mElapsed; }

private:
    // The class's own fields of the saved state; reading leaves them as they
    // were when the record is cut short.
    void WriteFields(EArchive* archive) const;
    bool ReadFields(EArchive* archive);

    // saved
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
};

class EActionNOP : public EAction
{
    VX_ACTION_CLASS("EActionNOP")

    // Running, always.
    int32_t Update() override { return kActionRunning; }
};

// Set up with EAction::InitWithName (owner, tag text).
class EActionTag : public EAction
{
    VX_ACTION_CLASS("EActionTag")

    int32_t Update() override;
    // The owner and, in word 0, the tag text.
    void GetInfo(EActionInfo* info) const override;
    // The tag text is the name parameter of the common part.
    const BLString& GetTag() const { return GetName(); }
};

class EActionSwitchAnim : public EAction
{
    VX_ACTION_CLASS("EActionSwitchAnim")

    using EAction::Init;
    // The animation starts with the next Update. Never refuses.
    bool Init(EGenericObject* owner, const BLString& animation, bool waitForEnd);
    int32_t Update() override;
    // The owner and, in word 0, the animation name.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then animation name, wait for end and start pending.
    // A restored action whose animation had started does not start it again.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    const BLString& GetAnimation() const { return mAnimation; }
    bool IsWaitingForEnd() const { return mWaitForEnd; }
    bool IsStartPending() const { return mStartPending; }

private:
    // The class's own fields of the saved state; reading leaves them as they
    // were when the record is cut short.
    void WriteFields(EArchive* archive) const;
    bool ReadFields(EArchive* archive);

    // saved
    BLString mAnimation;
    bool mWaitForEnd = false;
    bool mStartPending = false;
};

// Pushed with the tag text: PushAction<EActionTag>(mode, text).
template <>
struct EActionPushTraits<EActionTag> : EActionPushDefaults<EActionTag>
{
    static bool SetUp(EActionTag& action, EGenericObject* owner, const char* tag)
    {
        return action.InitWithName(owner, tag);
    }
};
