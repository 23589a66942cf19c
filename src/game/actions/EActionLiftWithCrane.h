#pragma once
// EActionLiftWithCrane: the recovery crane (function type 1) hoists an
// object and ends holding it. Steps: aim (0), swing the hook over (1), lower
// and hook (2), hoist (3); set down (4), fold (5) and rest (6) only when
// the crane reports itself blocked or a drop was requested.
//
// - Aim: a crane that already holds a load, or a target out of its reach,
//   fails; a crane whose supports are not out puts EActionInstall before
//   itself and waits. A target named "fgrr_signal" is a diver's buoy: the
//   lift takes the recoverable object sunken in the dive area below it
//   instead (none fails the next update). Otherwise a buoy within 250 of the
//   target marks an under-water recovery.
// - Hooking tells the mission (OnDebrisTouched), frees the object a linked
//   one was held by (OnDebrisAttached), stops the object's physics and
//   removes the buoy. An under-water load rises to the crane's height + 220
//   with the splash "watersplash05" once it comes within 30 of the water
//   surface; any other load rises to 75 above its own top.
// - A drop request (written through the record of GetInfo) tags the load
//   "fgrr_debris_touched" and lets it go in mid-air; the next update fails.
// - Held-by-carrier (bit 31) or excluded (bit 30) targets fail at hooking.
// Not interruptible. The splash is not saved. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
class EVFCrane;
class ParticleEffect;
struct EActionInfo;

class EActionLiftWithCrane : public EAction
{
    VX_ACTION_CLASS("EActionLiftWithCrane")

    static constexpr float kSignalRadius = 250.0f;
    static constexpr float kSunkenSearchRadius = 250.0f;
    static constexpr float kSunkenSearchDrop = 10.0f;
    static constexpr float kRaiseAboveCrane = 220.0f;
    static constexpr float kSplashRange = 30.0f;
    static constexpr const char* kSplashEffect = "watersplash05";
    static constexpr const char* kTouchedTag = "fgrr_debris_touched";
    static constexpr const char16_t* kSignalName = u"fgrr_signal";
    static constexpr const char* kDiveTerrain = "Diver";
    static constexpr uint32_t kRecoverableFlag = 0x800;
    static constexpr uint32_t kHeldFlag = 0x80000000u;
    static constexpr uint32_t kExcludedFlag = 0x40000000u;
    // Vehicles of this function kind lie in the water on purpose.
    static constexpr int32_t kFireBoat = 12;

    EActionLiftWithCrane();
    ~EActionLiftWithCrane() override;

    using EAction::Init;
    // False without a target.
    bool Init(EGenericObject* owner, EGenericObject* target);
    int32_t Update() override;
    // The owner, the target's identifier in word 0 and the drop request as
    // a writable integer in word 1.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then target, state (count), buoy, under-water flag,
    // splash flag, water level, raise point and drop request; a record cut
    // short changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // The recoverable object sunken in the dive area nearest below the
    // point (a buoy's position); -1 none. Sets the water level and the
    // under-water flag.
    int32_t FindSunkenObject(const kit::Vector& buoyPosition);

    // saved
    int32_t mState = 0;
    kit::Vector mRaiseTarget{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mTarget = 0;
    int32_t mSignal = -1;
    bool mSignalFound = false;
    bool mSplashStarted = false;
    float mWaterLevel = 0.0f;
    int32_t mDropRequest = 0;
    // owned; never saved
    ParticleEffect* mSplashEffect = nullptr;

private:
    int32_t Aim(EVFCrane& crane, EGenericObject& target);
    int32_t Hook(EVFCrane& crane, EGenericObject& target);
    int32_t Hoist(EVFCrane& crane, EGenericObject& target);
    // The first buoy within 250 of the target becomes the lift's.
    void NoteNearbySignal(EGenericObject& target);
    void StartSplash(const EGenericObject& load);
    void DestroySplash();
};

template <>
struct EActionPushTraits<EActionLiftWithCrane> : EActionPushWithRequiredObject<EActionLiftWithCrane>
{
};
