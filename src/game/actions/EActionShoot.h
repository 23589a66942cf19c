#pragma once
// EActionShoot: a police marksman, a sharpshooter, an armed gangster or a
// scripted object fires at one target at a fixed cadence until the target
// is down, out of reach or invalid, or the mission vetoes a shot. Each shot
// is a line test from the shooter towards the target with a random
// sideways spread; the first object the line meets takes the hit (a squad
// shooter's line passes through comrades close by or down), and persons
// near the shooter are frightened by the bang. The weapon the shooter
// person holds selects the variant: gun (also every owner that is no
// person), rifle (a sharpshooter fires a single shot) and machine gun
// (fired lying down, without turning). The action owns its four effects.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>
#include <vector>

class EArchive;
class EPerson;
class ParticleEffect;
struct EActionInfo;

class EActionShoot : public EAction
{
    VX_ACTION_CLASS("EActionShoot")

    static constexpr int32_t kWeaponGun = 64;
    static constexpr int32_t kWeaponRifle = 128;
    static constexpr int32_t kWeaponMachineGun = 0x100000;

    // One entry of a shot's hit table: the object that owns the entity the
    // line met (null for one no generic object owns, e.g. static geometry)
    // and the point, nearest first.
    struct ShotHit
    {
        EGenericObject* mObject = nullptr;
        kit::Vector mPoint{0.0f, 0.0f, 0.0f, 1.0f};
    };
    // The line test of a shot from start to end, leaving out the shooter;
    // the hit table into hits (cleared first).
    using LineTest = std::function<void(const kit::Vector& start, const kit::Vector& end,
                                        const EGenericObject* shooter, std::vector<ShotHit>& hits)>;
    // Replaces the line test (tests); an empty one restores the kit's trace
    // of every entity on the line.
    static void SetLineTest(LineTest test);

    EActionShoot();
    // Destroys every effect that exists.
    ~EActionShoot() override;

    using EAction::Init;
    // The target (required) and the power (above 0 replaces the default or
    // the gangster's); a gangster owner takes its role's weapon values.
    bool Init(EGenericObject* owner, EGenericObject* target, float power);
    // The push by name (gangster and squad roles).
    bool InitShoot(EGenericObject* owner, EGenericObject* target, float power) override;
    int32_t Update() override;
    // The owner, the target (word 0), then range, power and impulse (words
    // 1 to 3).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then target, shot timer, first shot, trace start and
    // end, spread, range, power, impulse, interval, finished, same-house
    // rule, effective range and the four effects (presence and state).
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetTargetId() const { return mTarget; }
    float GetShotTimer() const { return mShotTimer; }
    bool IsFirstShot() const { return mFirstShot; }
    bool IsFinished() const { return mFinished; }
    bool GetSameHouseRule() const { return mSameHouseRule; }
    float GetSpread() const { return mSpread; }
    float GetRange() const { return mRange; }
    float GetPower() const { return mPower; }
    float GetImpulse() const { return mImpulse; }
    float GetShotInterval() const { return mShotInterval; }
    float GetEffectiveRange() const { return mEffectiveRange; }
    const kit::Vector& GetTraceStart() const { return mTraceStart; }
    const kit::Vector& GetTraceEnd() const { return mTraceEnd; }
    ParticleEffect* GetMuzzleFlash() const { return mMuzzleFlash; }
    ParticleEffect* GetBloodSplash() const { return mBloodSplash; }
    ParticleEffect* GetBulletImpact() const { return mBulletImpact; }
    ParticleEffect* GetBulletImpact2() const { return mBulletImpact2; }

    // True while a shot animation still runs; otherwise the shooter takes
    // its resting pose (see the body).
    bool FinishShotPose();
    // Turns the owner about the vertical axis towards the target.
    void TurnToTarget(EGenericObject& target);

private:
    // What a line test found: the hit object and point, and whether a hit
    // that was not passed over stopped the line (an object or geometry).
    struct LineResult
    {
        EGenericObject* mObject = nullptr;
        kit::Vector mPoint{0.0f, 0.0f, 0.0f, 1.0f};
        bool mBlocked = false;
    };

    int32_t FireGun(EPerson* shooter, EGenericObject& target);
    int32_t FireRifle(EPerson& shooter, EGenericObject& target);
    int32_t FireMachineGun(EPerson& shooter, EGenericObject& target);
    // mTraceEnd turned by the spread (below upgrade level 2) and stretched
    // to three times the distance.
    void Deviate(const EPerson* shooter);
    // The line test from mTraceStart to mTraceEnd with the target's trace
    // accuracy raised for it, and the squad pass-over rule.
    LineResult TestLine(EPerson* shooter, EGenericObject& target);
    // Kind-9 fright for the persons around the owner but the hit object.
    void Frighten(const EGenericObject* hit);
    // The category-20 credit of a squad shooter on the host that brings a
    // civil vehicle down to a tenth of its energy.
    void CreditVehicleShot(EPerson* shooter, EGenericObject& hit, float damage);
    // The squad shooter's effective range shrinks to the gap between a hit
    // comrade and the target when the comrade stood nearer.
    void ShrinkForComrade(EPerson* shooter, EGenericObject& hit, EGenericObject& target);
    // Places, starts and mirrors a hit effect.
    void ShowEffect(ParticleEffect* effect, const kit::Matrix3& rotation, const kit::Vector& at);
    // The squad shooter walks closer and shoots again behind this action.
    void Approach(EGenericObject& target, float distance);
    // Forgets effects the particle manager no longer holds.
    void DropLostEffects();

    // saved
    int32_t mTarget = -1;
    float mShotTimer = 0.0f;
    ParticleEffect* mMuzzleFlash = nullptr;
    ParticleEffect* mBloodSplash = nullptr;
    ParticleEffect* mBulletImpact = nullptr;
    ParticleEffect* mBulletImpact2 = nullptr;
    kit::Vector mTraceStart{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mTraceEnd{0.0f, 0.0f, 0.0f, 1.0f};
    bool mFirstShot = true;
    bool mFinished = false;
    bool mSameHouseRule = false;
    float mSpread;
    float mRange;
    float mPower;
    float mImpulse;
    float mShotInterval;
    float mEffectiveRange;
};

// Pushed at a target (required) with the power (-1: the default).
template <>
struct EActionPushTraits<EActionShoot> : EActionPushWithRequiredObject<EActionShoot>
{
    static bool SetUp(EActionShoot& action, EGenericObject* owner, EGenericObject* target,
                      float power = -1.0f)
    {
        return action.Init(owner, target, power);
    }
};
