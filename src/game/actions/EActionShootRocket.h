#pragma once
// EActionShootRocket: a scripted rocket launch. The person (the owner) and
// the launcher arm; after the delay both fire, the prepared rocket shows and
// flies along a map path with its trail emitters, the launch effects start;
// once the rocket's box touches the target's the impact effects start, the
// rocket hides and the trails stop. Every participant is a map object
// referred to by identifier; missing ones are skipped one by one (a missing
// rocket or target shows nothing at the launch and the flight never ends).
//
// Only saved games and replays make it (by name, its state read from the
// archive); Init is there all the same. The three identifier lists are
// written and read by the action itself (a count, then the identifiers),
// so a record reads the same with or without a mission. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>
#include <vector>

class EArchive;
class EGenericObject;

// The participants of a launch, by identifier (-1 none).
struct EShootRocketSetUp
{
    std::vector<int32_t> mTrailObjects;
    std::vector<int32_t> mLaunchEffectObjects;
    int32_t mRocket = -1;
    int32_t mTarget = -1;
    int32_t mLauncher = -1;
    std::vector<int32_t> mImpactEffectObjects;
    int32_t mFlightPath = -1;
};

class EActionShootRocket : public EAction
{
    VX_ACTION_CLASS("EActionShootRocket")

    static constexpr const char* kOwnerArming = "rocketlauncher_arming";
    static constexpr const char* kOwnerFire = "rocketlauncher_fire";
    static constexpr const char* kOwnerIdle = "rocketlauncher_idle";
    static constexpr const char* kLauncherArming = "arming";
    static constexpr const char* kLauncherFire = "fire";
    static constexpr const char* kIdle = "idle";
    static constexpr const char16_t* kLaunchSound = u"mod:Audio/FX/misc/rocketlauncher.wav";
    // How long the trail objects wait before they follow the path.
    static constexpr float kTrailWait = 0.02f;

    using EAction::Init;
    // Never refuses beyond the base: the delay and the participants; arming
    // comes first.
    bool Init(EGenericObject* owner, float delay, const EShootRocketSetUp& setUp);
    // 0 until the impact, then 1.
    int32_t Update() override;
    // The common part, then delay, arming, the trail list, the launch
    // effect list, rocket, target, launcher, the impact effect list, path,
    // timer and phase. A list is a count, then the identifiers; a count
    // that the archive cannot hold fails the read.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    float GetDelay() const { return mDelay; }
    bool IsArming() const { return mArming; }
    float GetTimer() const { return mTimer; }
    int32_t GetPhase() const { return mPhase; }
    const EShootRocketSetUp& GetSetUp() const { return mSetUp; }

private:
    void Arm();
    void Launch();
    // True at the impact.
    bool Fly();

    // saved
    float mDelay = 0.0f;
    bool mArming = true;
    EShootRocketSetUp mSetUp;
    float mTimer = 0.0f;
    // 0 armed, 1 flying
    int32_t mPhase = 0;
};

// Pushed with the delay and the participants.
template <>
struct EActionPushTraits<EActionShootRocket> : EActionPushDefaults<EActionShootRocket>
{
};
