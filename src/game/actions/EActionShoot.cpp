/*
 * Lets an owner fire at a target over many ticks. Update looks the target up by id, rules out the
 * cases where shooting must stop, then hands over to FireGun, FireRifle or FireMachineGun by the
 * shooter's equipment. These pace their shots with mShotTimer: a shot falls on the tick where the
 * timer is exactly zero, and the line test then decides who gets heat and effects. The particle
 * effects belong to this action but can vanish from the ParticleManager, so DropLostEffects must
 * run before their pointers are used.
 */
#include "game/actions/EActionShoot.h"

#include "game/actions/ActionSettings.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionInterruptAnim.h"
#include "game/actions/EActionPush.h"
#include "game/controller/EPlayerInfo.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/CurrentSceneGrid.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EVehicleFunction.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitCollision.h"
#include "platform/kit/KitEntity.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr const char* kMuzzleFlashGun = "muzzleflash01";
constexpr const char* kMuzzleFlashRifle = "muzzleflash02";
constexpr const char* kBloodSplash = "bloodsplash01";
constexpr const char* kBulletImpact = "bulletimpact01";
constexpr const char* kBulletImpact2 = "bulletimpact02";
constexpr const char16_t* kGunSound = u"mod:Audio/FX/equipment/Shot01.wav";
constexpr const char16_t* kRifleSound = u"mod:Audio/FX/equipment/Shot02.wav";

// Object flags the shot asks for.
constexpr uint32_t kFlagShootable = 0x100;
constexpr uint32_t kFlagHidden = 0x2000;
// The route finder's filter of the reach and sight tests.
constexpr int32_t kReachTraceKind = 16;
constexpr int32_t kSightTraceKind = 17;
constexpr int32_t kTraceMask = 0x205e;
// A squad shooter's bullet passes through comrades this close.
constexpr float kComradeGap = 150.0f;
constexpr float kFrightMargin = 400.0f;
// Taken off the range when walking up, so the shooter stops well inside it: a range of 1000 gives
// 800, and a range of 200 falls back to kMinApproach.
constexpr float kApproachShortening = 200.0f;
constexpr float kMinApproach = 50.0f;
// Command kind of the approach to a target.
constexpr int32_t kApproachKind = 24;
constexpr int32_t kVehicleCreditCategory = 20;
constexpr float kSharpshooterVehicleDamage = 2000.0f;
constexpr float kRagdollPush = 3000.0f;
constexpr int32_t kBearKind = 12;
constexpr int32_t kTraceAccuracyShot = 2;

// Holds the replaceable line test in a function-local static, created on first use, so SetLineTest
// does not depend on the order of static initialisation. While it is empty, TestLine uses
// KitLineTest.
EActionShoot::LineTest& InstalledLineTest()
{
    static EActionShoot::LineTest test;
    return test;
}

// Converts the toolkit's hits in the order given. A hit that belongs to no scene object stays in
// the list with a null object, because TestLine still has to see that something stopped the bullet
// there.
void KitLineTest(const kit::Vector& start, const kit::Vector& end, const EGenericObject* shooter,
                 std::vector<EActionShoot::ShotHit>& hits)
{
    hits.clear();
    std::vector<kit::TraceHit> table;
    kit::GetCollisionToolkit().TraceLineAll(
        start, end, -1, shooter != nullptr ? shooter->GetEntity() : nullptr, nullptr, table);
    const EScene* scene = EScene::GetInstance();
    for (const kit::TraceHit& hit : table)
    {
        EActionShoot::ShotHit entry;
        entry.mObject = scene != nullptr && hit.entity != nullptr
                            ? scene->FindGenericObjectByEntity(hit.entity)
                            : nullptr;
        entry.mPoint = kit::Vector(hit.point.x, hit.point.y, hit.point.z, 1.0f);
        hits.push_back(entry);
    }
}

float TickTime()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

bool IsNamed(const BLString& text, const char* name)
{
    return text.EqualsNoCase(name);
}

kit::Matrix3 HeadingRotation(float radians)
{
    return kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), radians);
}

void PlayShotSound(const char16_t* url, const EGenericObject& owner)
{
    if (EGameSound* sound = EGameSound::GetInstance())
    {
        const kit::Vector& at = owner.GetPosition();
        sound->PlaySample3D(BLWString(url), at.x, at.y, at.z, false);
    }
}

ParticleEffect* MakeStoppedEffect(const char* name)
{
    ParticleManager* particles = ParticleManager::GetInstance();
    ParticleEffect* effect = particles != nullptr ? particles->CreateEffect(name) : nullptr;
    if (effect != nullptr)
        effect->Stop();
    return effect;
}

bool IsHelicopterKind(int32_t kind)
{
    return kind == 16 || kind == 22 || kind == 29 || kind == 102;
}

// A target that is down, gone into a vehicle, wrecked or in the air.
bool IsNoLongerWorthAShot(EGenericObject& target)
{
    if (const EPerson* person = EActor::AsPerson(&target))
        return person->mLifeState != kPersonHealthy || person->IsInVehicle() || person->IsHidden();
    if (EVehicle* vehicle = EActor::AsVehicle(&target))
    {
        const int32_t kind = vehicle->GetFunctionType();
        if (vehicle->mDestroyed != 0 || kind == 9 || vehicle->IsHidden() || vehicle->IsDefect())
            return true;
        const EVehicleFunction* function = vehicle->GetEquipment();
        return IsHelicopterKind(kind) && function != nullptr && !function->IsLanded();
    }
    return false;
}

bool SameHouse(const EPerson& a, const EPerson& b)
{
    return a.GetHouseRef() == b.GetHouseRef();
}

} // namespace

void EActionShoot::SetLineTest(LineTest test)
{
    InstalledLineTest() = std::move(test);
}

// Starts from the k7_shooter settings, which Init replaces for gangsters. The impulse is ten times
// the power, so a power of 30 pushes with 300.
EActionShoot::EActionShoot()
    : mSpread(k7_shooter_spread.GetFloat()), mRange(k7_shooter_range.GetFloat()),
      mPower(k7_shooter_power.GetFloat()), mImpulse(k7_shooter_power.GetFloat() * 10.0f),
      mShotInterval(k7_shooter_idletime.GetFloat()), mEffectiveRange(k7_shooter_range.GetFloat())
{
    // The muzzle flash is left out here because its effect depends on the weapon; the first shot
    // makes it.
    mBloodSplash = MakeStoppedEffect(kBloodSplash);
    mBulletImpact = MakeStoppedEffect(kBulletImpact);
    mBulletImpact2 = MakeStoppedEffect(kBulletImpact2);
}

// DropLostEffects clears each pointer when the manager is gone, so any pointer left means that
// particles is not null and the effect is still live.
EActionShoot::~EActionShoot()
{
    DropLostEffects();
    ParticleManager* particles = ParticleManager::GetInstance();
    for (ParticleEffect* effect : {mMuzzleFlash, mBloodSplash, mBulletImpact, mBulletImpact2})
    {
        if (effect != nullptr)
            particles->DestroyEffect(effect);
    }
}

// Forgets effects the manager no longer holds, and all of them when there is no manager. Call it
// before touching the four pointers, which could otherwise dangle.
void EActionShoot::DropLostEffects()
{
    const ParticleManager* particles = ParticleManager::GetInstance();
    for (ParticleEffect** effect : {&mMuzzleFlash, &mBloodSplash, &mBulletImpact, &mBulletImpact2})
    {
        if (*effect != nullptr && (particles == nullptr || !particles->IsLive(*effect)))
            *effect = nullptr;
    }
}

bool EActionShoot::Init(EGenericObject* owner, EGenericObject* target, float power)
{
    EAction::Init(owner);
    if (target == nullptr)
        return false;
    // Only the id is kept, so a target that disappears between ticks is found missing in Update
    // instead of leaving a dangling pointer.
    mTarget = target->GetId();
    // A value above zero holds back the first shot until the timer has passed the interval: with
    // an interval of 1 s, about 0.9 s. A sharpshooter's rifle sets it to zero and fires at once.
    mShotTimer = 0.1f;
    mFirstShot = true;
    EPerson* shooter = EActor::AsPerson(owner);
    if (shooter != nullptr && shooter->IsGangster())
    {
        // The role supplies the weapon values: an mAttackRange of 20 becomes a range of 1000, an
        // mParamB of 1200 an impulse capped at 10000, and an mParamC of 1500 an interval of 1.5 s.
        // The cast relies on the IsGangster check above.
        const auto* role = static_cast<const PersonRoleGangster*>(shooter->GetRole());
        mSpread = role->mFearRadius;
        mRange = role->mAttackRange * 50.0f;
        mPower = role->mParamB;
        mImpulse = std::min(role->mParamB * 10.0f, 10000.0f);
        mShotInterval = static_cast<float>(role->mParamC) * 0.001f;
        if (const EPerson* victim = EActor::AsPerson(target))
            mSameHouseRule = SameHouse(*shooter, *victim);
    }
    // Zero or less keeps the power chosen so far. The impulse is not worked out again from a given
    // power.
    if (power > 0.0f)
        mPower = power;
    return true;
}

bool EActionShoot::InitShoot(EGenericObject* owner, EGenericObject* target, float power)
{
    return Init(owner, target, power);
}

// ---- Update

int32_t EActionShoot::Update()
{
    if (mOwner == nullptr)
        return kActionFailed;
    DropLostEffects();
    EPerson* shooter = EActor::AsPerson(mOwner);

    // Set by a sharpshooter's rifle shot. The action then lingers until the shot pose has played
    // out, the idle time has passed and the muzzle flash has finished, counting with the timer
    // that FireRifle set to zero.
    if (mFinished)
    {
        const bool posing = FinishShotPose();
        if (!posing && mShotTimer >= k7_sharpshooter_idletime.GetFloat() &&
            (mMuzzleFlash == nullptr || mMuzzleFlash->IsFinished()))
            return kActionDone;
        mShotTimer += TickTime();
        return kActionRunning;
    }

    EScene* scene = EScene::GetInstance();
    EGenericObject* target = scene != nullptr ? scene->GetGenericObject(mTarget) : nullptr;
    if (target == nullptr || target->IsHidden() || target->HasFlags(kFlagHidden))
        return kActionFailed;
    if (shooter != nullptr && shooter->IsSquad() && !target->HasFlags(kFlagShootable))
        return kActionFailed;

    const kit::Vector& at = target->GetPosition();
    if (scene->IsBoundsEnabled())
    {
        const EPolygon& bounds = scene->GetEffectiveBounds();
        if (bounds.GetPointCount() >= 1 && !bounds.IsPointInside(at.x, at.y))
            return kActionFailed;
    }

    // The shoot animation is played to its end first, so the shooter is not cut off in mid-shot;
    // FinishShotPose stays true meanwhile.
    if (IsNoLongerWorthAShot(*target))
        return FinishShotPose() ? kActionRunning : kActionDone;

    // An owner that is no person fires as a gun with a null shooter, which is why FireGun and the
    // helpers it calls check for null.
    if (shooter == nullptr)
        return FireGun(nullptr, *target);
    if (mSameHouseRule)
    {
        const EPerson* victim = EActor::AsPerson(target);
        if (victim != nullptr && !SameHouse(*shooter, *victim))
            return kActionDone;
    }
    switch (shooter->GetEquipment())
    {
    case kWeaponGun:
        return FireGun(shooter, *target);
    case kWeaponRifle:
        return FireRifle(*shooter, *target);
    case kWeaponMachineGun:
        return FireMachineGun(*shooter, *target);
    default:
        return kActionFailed;
    }
}

// Returns true while a shoot animation is still running. After that it puts the shooter into a
// resting pose that suits the weapon and returns false, so callers can poll it each tick.
bool EActionShoot::FinishShotPose()
{
    EPerson* shooter = EActor::AsPerson(mOwner);
    if (shooter == nullptr)
        return false;
    const BLString playing = shooter->GetCurrentAnimationName();
    if ((IsNamed(playing, "shootrifle") || IsNamed(playing, "pistolshoot")) &&
        !shooter->IsAnimationFinished())
        return true;
    if (shooter->CanAimedShot())
    {
        if (!mFirstShot)
            shooter->PlayAnimation(BLString("kneelrifleidle"), 1, 0, 0);
        return false;
    }
    if (IsNamed(playing, "shootrifle") && PrototypeListsCommand(shooter->GetPrototype(), "standrifle"))
        shooter->PlayAnimation(BLString("standrifle"), 1, 0, 0);
    else if (shooter->GetEquipment() == kWeaponMachineGun)
        shooter->PlayAnimation(BLString("mg_lie01"), 1, 0, 0);
    else
        shooter->PlayIdleAnimation();
    return false;
}

// The heading comes from the x and y offset: a target straight along +y gives a quarter turn. At
// nearly the same spot there is no usable direction, so the rotation stays as it is.
void EActionShoot::TurnToTarget(EGenericObject& target)
{
    const kit::Vector d = target.GetPosition() - mOwner->GetPosition();
    if (d.Length() < 0.01f)
        return;
    mOwner->SetRotation(HeadingRotation(std::atan2(d.y, d.x)));
}

// ---- The line test

void EActionShoot::Deviate(const EPerson* shooter)
{
    // an owner that is no person aims like a person of level 0
    const int32_t level = shooter != nullptr ? shooter->mUpgradeLevel : 0;
    // Levels 0 and 1 miss by up to half the spread to each side, so a spread of 10 gives -5 to 5
    // degrees; from level 2 on the aim is exact.
    float degrees = 0.0f;
    if (level < 2)
        degrees = (BLRand01() - 0.5f) * mSpread;
    const kit::Vector d = mTraceEnd - mTraceStart;
    const float a = degrees * kit::kDegToRad;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Only x and y turn. The line is then made three times as long, so a bullet that misses flies
    // on past the target: one 400 away is traced to 1200.
    const kit::Vector turned(c * d.x - s * d.y, s * d.x + c * d.y, d.z);
    mTraceEnd = mTraceStart + turned * 3.0f;
    mTraceEnd.w = 1.0f;
}

// Finds what the bullet strikes between mTraceStart and mTraceEnd, which the caller must have set.
// The target's trace accuracy is changed only for the length of the test and put back before the
// hits are judged.
EActionShoot::LineResult EActionShoot::TestLine(EPerson* shooter, EGenericObject& target)
{
    kit::Entity* entity = target.GetEntity();
    const int32_t accuracy = entity != nullptr ? entity->GetTraceAccuracy() : 0;
    if (entity != nullptr)
        entity->SetTraceAccuracy(kTraceAccuracyShot);
    std::vector<ShotHit> hits;
    if (const LineTest& test = InstalledLineTest())
        test(mTraceStart, mTraceEnd, mOwner, hits);
    else
        KitLineTest(mTraceStart, mTraceEnd, mOwner, hits);
    if (entity != nullptr)
        entity->SetTraceAccuracy(accuracy);

    const bool squad = shooter != nullptr && shooter->IsSquad();
    LineResult result;
    for (const ShotHit& hit : hits)
    {
        const EPerson* comrade = EActor::AsPerson(hit.mObject);
        // A squad bullet skips a comrade who is down or nearer than kComradeGap, unless he is the
        // target: a healthy one at 100 lets it pass, one at 200 stops it.
        if (squad && comrade != nullptr && comrade->IsSquad() && hit.mObject != &target &&
            (comrade->mLifeState != kPersonHealthy || comrade->GetDistance(mOwner) < kComradeGap))
            continue;
        // The first hit not skipped wins, so the order of the list matters. mBlocked tells a hit
        // on something without an object from a line that met nothing.
        result.mObject = hit.mObject;
        result.mPoint = hit.mPoint;
        result.mBlocked = true;
        break;
    }
    return result;
}

// Adds heat to the persons around the shooter, leaving out the shooter and the person hit; with a
// null hit only the shooter is left out.
void EActionShoot::Frighten(const EGenericObject* hit)
{
    SceneGrid* grid = GetSceneGrid();
    if (grid == nullptr)
        return;
    grid->CollectActorsNearActor(mOwner, kFrightMargin, kActorPerson);
    // a frightened person may query the grid: walk a copy
    const std::vector<EActor*> near = grid->GetResults();
    for (EActor* actor : near)
    {
        EPerson* person = EActor::AsPerson(actor);
        if (person == nullptr || person == hit || person == mOwner)
            continue;
        const float distance = (person->GetPosition() - mOwner->GetPosition()).Length();
        person->AddHeat(9, distance * 100.0f / kFrightMargin, mOwner);
    }
}

// Scores the squad shot that brings a civil vehicle down to a tenth of its energy. Call it before
// AddHeat, because it works from the energy before the damage: with a maximum of 1000, an energy
// of 150 and a damage of 60 the shot crosses 100 and scores, while a later shot starting from 90
// does not.
void EActionShoot::CreditVehicleShot(EPerson* shooter, EGenericObject& hit, float damage)
{
    QOR::Game* game = RunningGame();
    const EVehicle* vehicle = EActor::AsVehicle(&hit);
    if (shooter == nullptr || !shooter->IsSquad() || game == nullptr ||
        !IsHostGameType(game->GetGameType()) || vehicle == nullptr || !vehicle->IsCivilVehicle())
        return;
    const float tenth = 0.1f * vehicle->mMaxEnergy;
    if (vehicle->mEnergy > tenth && vehicle->mEnergy - damage <= tenth)
    {
        if (EPlayerInfo* player = game->GetPlayerSlot(mOwner->GetOwner()))
            player->AddScore(kVehicleCreditCategory);
    }
}

// A comrade hit on the near side of the target shortens the reach to his own distance from it, so
// that FireGun walks the shooter up about level with him. If he stands 300 from the target, a
// shooter at 700 is now out of reach and approaches to 300 or less.
void EActionShoot::ShrinkForComrade(EPerson* shooter, EGenericObject& hit, EGenericObject& target)
{
    const EPerson* comrade = EActor::AsPerson(&hit);
    if (shooter == nullptr || !shooter->IsSquad() || comrade == nullptr || !comrade->IsSquad())
        return;
    const float toHit = (hit.GetPosition() - mOwner->GetPosition()).Length();
    const float toTarget = (target.GetPosition() - mOwner->GetPosition()).Length();
    if (toHit < toTarget)
        mEffectiveRange = hit.GetDistance(&target);
}

void EActionShoot::ShowEffect(ParticleEffect* effect, const kit::Matrix3& rotation, const kit::Vector& at)
{
    if (effect == nullptr)
        return;
    effect->SetRotation(rotation);
    effect->SetPosition(at);
    effect->Start();
    BroadcastParticleEffect(effect);
}

// The walk and a new EActionShoot take over from this action, which both callers end right after.
// The new one is handed only the target, not this one's power or timer.
void EActionShoot::Approach(EGenericObject& target, float distance)
{
    mOwner->PushAction<EActionFindPath>(0, &target, kApproachKind, distance);
    mOwner->PushAction<EActionShoot>(0, &target);
}

// ---- Gun

int32_t EActionShoot::FireGun(EPerson* shooter, EGenericObject& target)
{
    TurnToTarget(target);
    EMission* mission = RunningMission();
    const bool squad = shooter != nullptr && shooter->IsSquad();
    // In cutscene mode this block is skipped, so the shot is fired with no check of range or
    // obstacles beforehand.
    if (mission == nullptr || !mission->IsCutsceneMode())
    {
        const float gap = mOwner->GetDistance(&target);
        bool outOfReach = gap > mRange || (squad && gap > mEffectiveRange);
        if (!outOfReach)
        {
            const ERouteFinder* router = ERouteFinder::GetInstance();
            // Shooter and target stand at the ends of the line, so they are passed as ignored and
            // do not count as obstacles. Without a route finder only the distance counts.
            const std::vector<const EActor*> ignored{mOwner, &target};
            outOfReach = router != nullptr && router->TraceLine(mOwner->GetCenter(), target.GetCenter(),
                                                                kReachTraceKind, kTraceMask, ignored);
        }
        if (outOfReach)
        {
            if (shooter == nullptr)
                return kActionDone;
            if (squad)
            {
                // With both range and effective range at 1000 this gives 800; after a comrade has
                // shrunk the effective range to 300 it gives 300.
                Approach(target,
                         std::min(mEffectiveRange, std::max(mRange - kApproachShortening, kMinApproach)));
                mEffectiveRange = mRange;
            }
            shooter->PlayIdleAnimation();
            return kActionDone;
        }
    }

    // Update has already returned if there was no scene, so the pointer is used without a check
    // here.
    const EScene* scene = EScene::GetInstance();
    const EPolygon& base = scene->GetMapBoundary();
    if (base.GetPointCount() >= 1 && !base.IsPointInside(target.GetPosition().x, target.GetPosition().y))
        return kActionDone;

    if (mFirstShot && shooter != nullptr)
        shooter->PlayAnimation(BLString("pistoltarget"), 1, 0, 0);
    // Passing the interval sets the timer to exactly zero, the sign for a shot below. The tick
    // length added at the end lifts it off zero again, so one shot falls per interval.
    if (mShotTimer > mShotInterval)
        mShotTimer = 0.0f;
    bool verdict = true;
    if (mShotTimer == 0.0f)
    {
        if (shooter != nullptr)
        {
            shooter->PlayAnimation(BLString("pistolshoot"), 1, 0, 0);
            kit::Vector muzzle;
            shooter->GetRightHandTransform(&muzzle, nullptr);
            muzzle.z += 2.0f;
            if (mMuzzleFlash == nullptr)
                mMuzzleFlash = MakeStoppedEffect(kMuzzleFlashGun);
            ShowEffect(mMuzzleFlash, mOwner->GetRotation(), muzzle);
        }
        mFirstShot = false;
        PlayShotSound(kGunSound, *mOwner);

        mTraceStart = mOwner->GetCenter();
        mTraceEnd = target.GetCenter();
        Deviate(shooter);
        const LineResult line = TestLine(shooter, target);
        const kit::Matrix3 facing = HeadingRotation(kit::kPi) * mOwner->GetRotation();
        if (line.mObject != nullptr)
        {
            // A refusal by the mission cancels damage and hit effects and also ends the action at
            // the bottom.
            verdict = mission == nullptr || mission->CanShootAt(shooter, line.mObject, line.mPoint);
            if (verdict)
            {
                if (EPerson* person = EActor::AsPerson(line.mObject))
                {
                    float damage = mission != nullptr ? mission->GetShotDamage(shooter, person) : 0.0f;
                    // A mission damage of zero counts as no answer, so the shooter's own power is
                    // used.
                    if (damage == 0.0f)
                        damage = mPower;
                    person->AddHeat(2, damage, mOwner);
                    ShowEffect(mBloodSplash, facing, line.mPoint);
                    ShrinkForComrade(shooter, *line.mObject, target);
                }
                else
                {
                    ShowEffect(mBulletImpact, facing, line.mPoint);
                    CreditVehicleShot(shooter, *line.mObject, mPower);
                    line.mObject->AddHeat(2, mPower, mOwner);
                }
            }
        }
        else
        {
            verdict = mission == nullptr || mission->CanShootAt(shooter, nullptr, kit::Vector());
        }
        Frighten(line.mObject);
        if (EPerson* victim = EActor::AsPerson(&target))
            victim->GetRole()->OnShotAt(shooter);
    }
    if (shooter != nullptr && shooter->IsAnimationFinished())
        shooter->PlayAnimation(BLString("pistoltarget"), 1, 0, 0);
    mShotTimer += TickTime();
    return verdict ? kActionRunning : kActionDone;
}

// ---- Rifle

int32_t EActionShoot::FireRifle(EPerson& shooter, EGenericObject& target)
{
    const bool sharpshooter = shooter.CanAimedShot();
    const bool squad = shooter.IsSquad();
    const float gap = mOwner->GetDistance(&target);
    // Beyond the range a squad sharpshooter still fires, other squad members walk up, and shooters
    // outside the squad stop.
    if (!sharpshooter && gap > mRange)
    {
        if (IsNamed(shooter.GetCurrentAnimationName(), "shootrifle"))
            shooter.PushAction<EActionInterruptAnim>(0, BLString("standrifle"), true);
        else
            shooter.PlayIdleAnimation();
        if (squad)
            Approach(target, std::max(mRange - kApproachShortening, kMinApproach));
        return kActionDone;
    }
    if (!squad && gap > mRange)
    {
        shooter.PlayIdleAnimation();
        return kActionDone;
    }

    TurnToTarget(target);
    const EScene* scene = EScene::GetInstance();
    const EPolygon& base = scene->GetMapBoundary();
    if (base.GetPointCount() >= 1 && !base.IsPointInside(target.GetPosition().x, target.GetPosition().y))
        return kActionDone;

    if (mFirstShot)
    {
        const BLString playing = shooter.GetCurrentAnimationName();
        if (!IsNamed(playing, "kneelrifle") && !IsNamed(playing, "kneelrifleidle") &&
            !IsNamed(playing, "targetrifle"))
            shooter.PlayAnimation(BLString("kneelrifle"), 1, 0, 0);
        if (sharpshooter)
            mShotTimer = 0.0f;
        mFirstShot = false;
    }
    if (mShotTimer > mShotInterval)
        mShotTimer = 0.0f;

    bool verdict = true;
    if (mShotTimer == 0.0f)
    {
        shooter.PlayAnimation(BLString("shootrifle"), 1, 0, 0);
        kit::Vector hand;
        shooter.GetRightHandTransform(&hand, nullptr);
        const kit::Vector muzzle = hand + mOwner->GetRotation() * kit::Vector(38.0f, -10.0f, 16.0f);
        if (mMuzzleFlash == nullptr)
            mMuzzleFlash = MakeStoppedEffect(kMuzzleFlashRifle);
        ShowEffect(mMuzzleFlash, mOwner->GetRotation(), muzzle);
        if (EPerson* victim = EActor::AsPerson(&target))
            victim->GetRole()->OnShotAt(&shooter);

        const kit::Vector from = mOwner->GetCenter();
        const kit::Vector to = target.GetCenter();
        mTraceStart = from;
        // The trace runs to twice the distance, past the target: with the shooter at 0 and the
        // target at 300 it ends at 600. Deviate is not called, so a rifle aims exactly at the
        // target's centre.
        mTraceEnd = from + (to - from) * 2.0f;
        const kit::Vector d = (to - from).Normalized();
        LineResult line = TestLine(&shooter, target);
        if (line.mObject != nullptr && line.mObject->IsPhysicsDriven())
            line.mObject->ApplyForce(0, line.mPoint, d * mImpulse);
        // a line that nothing stopped reaches the target
        const bool reachedTarget = line.mObject == nullptr && !line.mBlocked;
        // When something without an object blocked the line, hit is null: the mission is still
        // asked, but nobody is hurt and no hit effect is shown.
        EGenericObject* hit = reachedTarget ? &target : line.mObject;
        Frighten(hit);
        PlayShotSound(kRifleSound, *mOwner);

        EMission* mission = RunningMission();
        verdict = mission == nullptr ||
                  mission->CanShootAt(&shooter, hit, reachedTarget ? kit::Vector() : line.mPoint);
        if (verdict && hit != nullptr)
        {
            const kit::Matrix3 look = kit::MatrixLookAt(hit->GetPosition(), mTraceStart);
            // A line that met nothing has no hit point, so the effect goes to the target's centre
            // instead.
            const kit::Vector at = reachedTarget ? hit->GetCenter() : line.mPoint;
            if (EPerson* person = EActor::AsPerson(hit))
            {
                ShowEffect(mBloodSplash, look, at);
                const EPersonPrototype* prototype = AsPersonPrototype(person->GetPrototype());
                const bool bear =
                    person->IsAnimal() && prototype != nullptr && prototype->mAnimalRole == kBearKind;
                // Ordinary rifle shots, and a sharpshooter's shots at a bear, deal four times the
                // power as heat: a power of 25 gives 100. Any other person hit by a sharpshooter
                // is injured through InjureBy instead.
                if (!sharpshooter || bear)
                {
                    if (mission == nullptr || mission->CanShoot(&shooter, hit))
                        person->AddHeat(2, 4.0f * mPower, mOwner);
                }
                else
                {
                    if (cheat_sharpshooterphysic.GetBool() && person->mLifeState == kPersonHealthy &&
                        !person->IsAnimal())
                    {
                        person->EnablePhysics();
                        const EPrototype* proto = person->GetPrototype();
                        const int32_t listed =
                            proto != nullptr ? static_cast<int32_t>(proto->mPhysics.mBodies.size()) : 0;
                        // Picks one of the prototype's physics bodies at random for the push. With
                        // none listed the divisor is 1 and the body 0, which avoids a division by
                        // zero.
                        const int32_t body = BLRand() % (listed > 0 ? listed : 1);
                        person->ApplyForce(static_cast<uint32_t>(body), at,
                                           mOwner->GetRotation() * kit::Vector(kRagdollPush, 0.0f, 0.0f));
                    }
                    if (mission == nullptr || mission->CanShoot(&shooter, hit))
                        person->InjureBy(2, &shooter);
                    person->ReportSquadAttack(&shooter);
                }
            }
            else
            {
                ShowEffect(mBulletImpact, look, at);
                float damage = 4.0f * mPower;
                if (EActor::AsVehicle(hit) != nullptr)
                {
                    if (sharpshooter)
                        damage = kSharpshooterVehicleDamage;
                    CreditVehicleShot(&shooter, *hit, damage);
                }
                hit->AddHeat(2, damage, mOwner);
            }
            // One shot that hits an object and is allowed by the mission completes a
            // sharpshooter's action; the timer restarts to measure the idle time in Update. If an
            // obstacle without an object stopped the bullet, this is not reached and he fires
            // again after the interval.
            if (sharpshooter)
            {
                mFinished = true;
                mShotTimer = 0.0f;
            }
        }
    }
    if (shooter.IsAnimationFinished())
        shooter.PlayAnimation(BLString("targetrifle"), 1, 0, 0);
    mShotTimer += TickTime();
    return verdict ? kActionRunning : kActionDone;
}

// ---- Machine gun

int32_t EActionShoot::FireMachineGun(EPerson& shooter, EGenericObject& target)
{
    // A machine gunner does not walk up to the target, so one beyond the range simply ends the
    // action. For a gangster, losing sight of the target ends it too.
    if (mOwner->GetDistance(&target) > mRange)
        return kActionDone;
    if (shooter.IsGangster())
    {
        const auto* role = static_cast<const PersonRoleGangster*>(shooter.GetRole());
        if (!role->CanSee(&target))
            return kActionDone;
    }
    if (mFirstShot)
        shooter.PlayAnimation(BLString("mg_lie01"), 1, 0, 0);
    if (mShotTimer > mShotInterval)
        mShotTimer = 0.0f;
    bool verdict = true;
    if (mShotTimer == 0.0f)
    {
        shooter.PlayAnimation(BLString("mg_shoot01"), 1, 0, 0);
        EMission* mission = RunningMission();
        if (mission != nullptr)
            mission->OnShot(&shooter, &target);
        mFirstShot = false;
        PlayShotSound(kGunSound, *mOwner);

        // The line starts 250 ahead of and 125 above the centre in the shooter's own frame, so the
        // offset turns with him; FireGun and FireRifle trace from the centre itself.
        mTraceStart = mOwner->GetCenter() + mOwner->GetRotation() * kit::Vector(250.0f, 0.0f, 125.0f);
        mTraceStart.w = 1.0f;
        mTraceEnd = target.GetCenter();
        Deviate(&shooter);
        const LineResult line = TestLine(&shooter, target);
        const kit::Matrix3 facing = HeadingRotation(kit::kPi) * mOwner->GetRotation();
        if (line.mObject != nullptr)
        {
            verdict = mission == nullptr || mission->CanShootAt(&shooter, line.mObject, line.mPoint);
            if (verdict)
            {
                // Persons take mPower as it stands here, without asking the mission for a damage,
                // and show a bullet impact instead of a blood splash.
                if (EActor::AsPerson(line.mObject) != nullptr)
                {
                    line.mObject->AddHeat(2, mPower, mOwner);
                    ShowEffect(mBulletImpact2, facing, line.mPoint);
                    ShrinkForComrade(&shooter, *line.mObject, target);
                }
                else
                {
                    ShowEffect(mBulletImpact2, facing, line.mPoint);
                    CreditVehicleShot(&shooter, *line.mObject, mPower);
                    line.mObject->AddHeat(2, mPower, mOwner);
                }
            }
        }
        else
        {
            verdict = mission == nullptr || mission->CanShootAt(&shooter, nullptr, kit::Vector());
        }
        Frighten(line.mObject);
        if (EPerson* victim = EActor::AsPerson(&target))
            victim->GetRole()->OnShotAt(&shooter);
    }
    if (shooter.IsAnimationFinished())
        shooter.PlayAnimation(BLString("mg_lie01"), 1, 0, 0);
    mShotTimer += TickTime();
    return verdict ? kActionRunning : kActionDone;
}

// ---- Information and records

void EActionShoot::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    // Slot 0 names the target by id. Slots 1 to 3 are given the addresses of members, so a value
    // changed through them counts from its next use here, and they must not be used once this
    // action is gone.
    info->mOwner = mOwner;
    info->SetObjectId(0, mTarget);
    // the mission's hooks may change the shooter's values
    info->SetFloatRef(1, const_cast<float*>(&mRange));
    info->SetFloatRef(2, const_cast<float*>(&mPower));
    info->SetFloatRef(3, const_cast<float*>(&mImpulse));
}

bool EActionShoot::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    // Without this, WriteParticleEffect could be given a pointer to an effect the manager has
    // already let go.
    DropLostEffects();
    archive->WriteInt(mTarget);
    archive->WriteFloat(mShotTimer);
    archive->WriteBool(mFirstShot);
    const float start[3] = {mTraceStart.x, mTraceStart.y, mTraceStart.z};
    const float end[3] = {mTraceEnd.x, mTraceEnd.y, mTraceEnd.z};
    archive->WriteVector(start);
    archive->WriteVector(end);
    archive->WriteFloat(mSpread);
    archive->WriteFloat(mRange);
    archive->WriteFloat(mPower);
    archive->WriteFloat(mImpulse);
    archive->WriteFloat(mShotInterval);
    archive->WriteBool(mFinished);
    archive->WriteBool(mSameHouseRule);
    archive->WriteFloat(mEffectiveRange);
    // Each effect is written as a presence flag, then its state if there is one. The order of the
    // four must match the names and fields arrays in SerializeFrom.
    for (ParticleEffect* effect : {mMuzzleFlash, mBloodSplash, mBulletImpact, mBulletImpact2})
    {
        archive->WriteBool(effect != nullptr);
        if (effect != nullptr)
            archive->WriteParticleEffect(effect);
    }
    return true;
}

// Reads everything into locals first, in the order SerializeTo wrote it, and sets this class's
// members only after the last read has succeeded. The base part is read before that, so a failure
// here does not undo it.
bool EActionShoot::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    int32_t target = -1;
    float timer = 0.0f;
    bool firstShot = true;
    float start[3] = {0.0f, 0.0f, 0.0f};
    float end[3] = {0.0f, 0.0f, 0.0f};
    float values[5] = {};
    bool finished = false;
    bool sameHouse = false;
    float effective = 0.0f;
    bool ok = maprecord::ReadInt(archive, target) && maprecord::ReadFloat(archive, timer) &&
              maprecord::ReadBool(archive, firstShot) && maprecord::ReadVector(archive, start) &&
              maprecord::ReadVector(archive, end);
    for (float& value : values)
        ok = ok && maprecord::ReadFloat(archive, value);
    ok = ok && maprecord::ReadBool(archive, finished) && maprecord::ReadBool(archive, sameHouse) &&
         maprecord::ReadFloat(archive, effective);

    // the muzzle flash is always made again as the gun's
    const char* const names[4] = {kMuzzleFlashGun, kBloodSplash, kBulletImpact, kBulletImpact2};
    ParticleEffect* loaded[4] = {nullptr, nullptr, nullptr, nullptr};
    ParticleManager* particles = ParticleManager::GetInstance();
    for (int32_t k = 0; k < 4 && ok; ++k)
    {
        bool present = false;
        ok = maprecord::ReadBool(archive, present);
        if (!ok || !present)
            continue;
        loaded[k] = particles != nullptr ? particles->CreateEffect(names[k]) : nullptr;
        if (loaded[k] == nullptr)
        {
            // nothing to read the state into: read it past
            ParticleEffect scratch(names[k]);
            ok = archive->ReadParticleEffect(&scratch) > 0;
        }
        else
        {
            ok = archive->ReadParticleEffect(loaded[k]) > 0;
        }
    }
    if (!ok)
    {
        // Only effects made in this call are destroyed; a non-null one proves that particles is
        // not null.
        for (ParticleEffect* effect : loaded)
        {
            if (effect != nullptr)
                particles->DestroyEffect(effect);
        }
        ConsolePrintf("?EActionShoot::SerializeFrom failed");
        return false;
    }

    mTarget = target;
    mShotTimer = timer;
    mFirstShot = firstShot;
    mTraceStart = kit::Vector(start[0], start[1], start[2], 1.0f);
    mTraceEnd = kit::Vector(end[0], end[1], end[2], 1.0f);
    mSpread = values[0];
    mRange = values[1];
    mPower = values[2];
    mImpulse = values[3];
    mShotInterval = values[4];
    mFinished = finished;
    mSameHouseRule = sameHouse;
    mEffectiveRange = effective;
    // Clears lost pointers so the loop below destroys only live effects, and so that a non-null
    // field also means particles is not null.
    DropLostEffects();
    ParticleEffect** fields[4] = {&mMuzzleFlash, &mBloodSplash, &mBulletImpact, &mBulletImpact2};
    // The old effects are destroyed before their pointers are overwritten, since nothing else here
    // could release them afterwards.
    for (int32_t k = 0; k < 4; ++k)
    {
        if (*fields[k] != nullptr)
            particles->DestroyEffect(*fields[k]);
        *fields[k] = loaded[k];
    }
    return true;
}
