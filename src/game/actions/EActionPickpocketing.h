#pragma once
// EActionPickpocketing: a thief runs to a victim, takes the last steps once
// within 200, robs it within 80, turns into a gangster (armed with a gun or
// not) and flees along the nearest escape path whose name begins with the
// prefix; a healthy victim protests and waits, and every victim of a known
// gender cries out. Pushed back out of 80 the thief repeats the last steps.
// Not interruptible. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;

class EActionPickpocketing : public EAction
{
    VX_ACTION_CLASS("EActionPickpocketing")

    static constexpr float kSpeed = 4.0f;
    static constexpr int32_t kApproachKind = 25;
    static constexpr float kLastSteps = 200.0f;
    static constexpr float kReach = 80.0f;
    static constexpr float kProtestTime = 20.0f;
    static constexpr const char16_t* kWomanCry = u"mod:Audio/FX/voices/woman/0/flee01.wav";
    static constexpr const char16_t* kManCry = u"mod:Audio/FX/voices/man/0/flee01.wav";

    enum State : int32_t
    {
        kStateStart = 0,
        kStateApproach = 1,
        kStateAtVictim = 2,
        kStateDone = 5,
    };

    using EAction::Init;
    // False unless owner and victim are persons; else not interruptible,
    // with the thief's position stored; true.
    bool Init(EGenericObject* owner, EGenericObject* victim, const BLWString& escapePathPrefix, bool armed);
    // 1 once the victim is gone.
    int32_t Update() override;
    // The common part, then state, victim, start position, prefix and armed.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetState() const { return mState; }
    int32_t GetVictimId() const { return mTarget; }
    const BLWString& GetEscapePathPrefix() const { return mEscapePathPrefix; }
    bool IsArmed() const { return mArmed; }
    const kit::Vector& GetStartPosition() const { return mStartPosition; }

private:
    // saved
    int32_t mState = kStateStart;
    int32_t mTarget = -1;
    kit::Vector mStartPosition{0.0f, 0.0f, 0.0f, 1.0f};
    BLWString mEscapePathPrefix;
    bool mArmed = false;
};

template <>
struct EActionPushTraits<EActionPickpocketing> : EActionPushDefaults<EActionPickpocketing>
{
    static bool Accepts(const EGenericObject* victim, const BLWString&, bool) { return victim != nullptr; }
};
