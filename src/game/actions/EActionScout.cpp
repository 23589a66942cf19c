/*
 * Runs a scout's laptop work as a state machine that Update advances by at most one state per
 * tick. States 0 to 4 are shared: sit down, place the laptop, wait, work, wait for the result.
 * State 4 then branches to 5, which holds a building's interior open, or to 6, which plays the
 * scan effect to its end and finishes. The building and the laptop are held as identifiers and
 * looked up on each use, since either may leave the scene between ticks; the scan effect is held
 * by pointer and destroyed here.
 */
#include "game/actions/EActionScout.h"

#include "game/actions/ActionEffectRecord.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EOpenHouse.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"
#include "render/ParticleManager.h"

namespace
{

constexpr uint32_t kHeldFlag = 0x80000000u;

} // namespace

EActionScout::~EActionScout()
{
    // Stop hands the equipment back but leaves the laptop object in the scene, so an action that
    // ends early relies on this to remove it.
    actioneffect::Destroy(mScanEffect);
    RemoveLaptop();
}

bool EActionScout::Init(EGenericObject* owner)
{
    EAction::Init(owner);
    if (EActor::AsPerson(owner) == nullptr)
        return false;
    // This value differs from the -1 of an action never set up: both find no building, but Update
    // fails on -1 and goes on with a mine scan.
    mTarget = kMineScan;
    actioneffect::Destroy(mScanEffect);
    if (ParticleManager* particles = ParticleManager::GetInstance())
        mScanEffect = particles->CreateEffect(kScanEffect);
    // The effect stays stopped until state 4 has moved it to the scout's position and starts it.
    if (mScanEffect != nullptr)
        mScanEffect->Stop();
    return true;
}

bool EActionScout::Init(EGenericObject* owner, EGenericObject* building)
{
    EAction::Init(owner);
    if (building == nullptr || EActor::AsPerson(owner) == nullptr)
        return false;
    mTarget = building->GetId();
    return true;
}

EOpenHouse* EActionScout::FindBuilding() const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && mTarget >= 0 ? scene->GetOpenHouse(mTarget) : nullptr;
}

EGenericObject* EActionScout::FindLaptop() const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && mLaptop >= 0 ? scene->GetGenericObject(mLaptop) : nullptr;
}

void EActionScout::PlaceLaptop()
{
    // Clearing an earlier laptop first keeps its identifier from being overwritten, which would
    // leave that object in the scene with nothing to remove it.
    RemoveLaptop();
    EPerson* scout = EActor::AsPerson(mOwner);
    if (scout == nullptr)
        return;
    scout->RemoveEquipment();
    EScene* scene = EScene::GetInstance();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    EPrototype* prototype =
        prototypes != nullptr ? prototypes->GetPrototype(BLWString(kLaptopPrototype)) : nullptr;
    EGenericObject* laptop = scene != nullptr && prototype != nullptr
                                 ? EActor::AsGenericObject(scene->CreateObject(prototype, -1))
                                 : nullptr;
    if (laptop == nullptr)
        return;
    mLaptop = laptop->GetId();
    laptop->SetFlags(kHeldFlag);
    const kit::Matrix3& rotation = scout->GetRotation();
    // The offset is in the scout's own frame and is rotated into the world. An upright scout at
    // (100, 200, 0) gets the laptop at (100, 200, 5).
    kit::Vector at = scout->GetPosition() + rotation * kit::Vector(0.0f, 0.0f, 5.0f);
    // Position and offset are summed with their w parts, so w is set back to 1 to keep the result
    // a point.
    at.w = 1.0f;
    laptop->SetTransform(at, rotation);
}

void EActionScout::RemoveLaptop()
{
    if (mLaptop >= 0)
    {
        if (EScene* scene = EScene::GetInstance())
        {
            if (EActor* laptop = scene->GetActor(mLaptop))
                scene->DeleteActor(laptop);
        }
    }
    // Reset even when the object was already gone, so a second call, such as the destructor's
    // after state 6, does nothing.
    mLaptop = -1;
}

void EActionScout::RefreshInfoBar() const
{
    ObjectHooks& hooks = GetObjectHooks();
    // Both hooks are optional and are tested before use; the refresh happens only while this owner
    // is the object being shown.
    if (mOwner != nullptr && hooks.getInfoObject && hooks.setInfoObject && hooks.getInfoObject() == mOwner)
        hooks.setInfoObject(mOwner, true);
}

void EActionScout::Stop(bool aborted)
{
    (void)aborted;
    if (EOpenHouse* building = FindBuilding())
        building->SetInteriorForced(false, false, building->GetOccupantCount() == 0);
    EPerson* scout = EActor::AsPerson(mOwner);
    if (scout != nullptr)
        scout->SetEquipment(kLaptopEquipment);
    RefreshInfoBar();
    // In state 0 the scout has not sat down yet, so there is nothing to stand up from.
    if (scout != nullptr && mState != 0 && mState != 6)
        scout->PlayAnimation(BLString("scout_standup"), 1, 0, 1);
}

int32_t EActionScout::Update()
{
    EPerson* scout = EActor::AsPerson(mOwner);
    if (scout == nullptr)
        return kActionFailed;
    EOpenHouse* building = FindBuilding();
    // Checked on every tick and in every state, so the building scan also fails later, when the
    // house disappears or the scout ends up more than 750 away from it.
    if (mTarget != kMineScan && (building == nullptr || scout->GetDistance(building) > kReach))
        return kActionFailed;

    mTimer += TickSeconds();
    switch (mState)
    {
    case 0:
        scout->PlayAnimation(BLString("scout_sitdown"), 1, 0, 0);
        mState = 1;
        mSoundHandle = 0;
        break;
    case 1:
        if (scout->IsAnimationFinished())
        {
            PlaceLaptop();
            if (EGenericObject* laptop = FindLaptop())
                laptop->PlayAnimation(BLString("open"), 1, 0, 0);
            // Both delays count from this reset, as the timer is not cleared again. Work starts
            // after 1.5 s at the earliest and the result comes after 3.5 s; if opening the laptop
            // takes 4 s, state 4 ends on its first Update.
            mTimer = 0.0f;
            mState = 2;
        }
        break;
    case 2:
        if (mTimer > kWorkDelay)
            mState = 3;
        break;
    case 3:
    {
        const EGenericObject* laptop = FindLaptop();
        // A missing laptop counts as opened; waiting for its animation would otherwise hold the
        // scout here for good.
        if (laptop == nullptr || laptop->IsAnimationFinished())
        {
            scout->PlayAnimation(BLString("scout_work"), 1, 0, 0);
            // Zero means no sample has been started in this run.
            if (mSoundHandle == 0)
            {
                if (EGameSound* sound = EGameSound::GetInstance())
                {
                    const kit::Vector& at = scout->GetPosition();
                    mSoundHandle = sound->PlaySample3D(BLWString(kSound), at.x, at.y, at.z, false);
                }
            }
            mState = 4;
        }
        break;
    }
    case 4:
        if (mTimer > kResultDelay)
        {
            if (building != nullptr)
            {
                building->SetInteriorForced(true, false, false);
                mState = 5;
            }
            else
            {
                if (mScanEffect != nullptr)
                {
                    mScanEffect->SetPosition(scout->GetPosition());
                    mScanEffect->Start();
                }
                mState = 6;
            }
        }
        break;
    case 5:
        // No transition leads out of this state; the action ends from here by being stopped or by
        // the building check above failing.
        break;
    case 6:
        // Without an effect there is nothing to wait for, and the scan ends on the first Update in
        // this state.
        if (mScanEffect != nullptr && !mScanEffect->IsFinished() && !mScanEffect->IsStopped())
            return kActionRunning;
        scout->PlayAnimation(BLString("scout_standup"), 1, 0, 0);
        scout->SetEquipment(kLaptopEquipment);
        RemoveLaptop();
        if (building != nullptr)
            building->SetInteriorForced(false, false, true);
        return kActionDone;
    default:
        break;
    }
    return kActionRunning;
}

void EActionScout::GetInfo(EActionInfo* info) const
{
    info->mOwner = mOwner;
    info->SetInt(0, mTarget);
}

bool EActionScout::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mTarget);
    archive->WriteInt(mState);
    archive->WriteInt(mLaptop);
    archive->WriteFloat(mTimer);
    actioneffect::Write(archive, mScanEffect);
    return true;
}

bool EActionScout::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t target = -1;
    int32_t state = 0;
    int32_t laptop = -1;
    float timer = 0.0f;
    ParticleEffect* effect = nullptr;
    // The state is limited to the range Update handles. The effect is read last, so a record that
    // fails earlier has created none that would need releasing.
    if (!maprecord::ReadInt(archive, target) || !maprecord::ReadInt(archive, state) ||
        !maprecord::ReadInt(archive, laptop) || !maprecord::ReadFloat(archive, timer) || state < 0 ||
        state > 6 || !actioneffect::Read(archive, kScanEffect, effect))
        return false;
    mTarget = target;
    mState = state;
    mLaptop = laptop;
    mTimer = timer;
    mSoundHandle = 0;
    // The old effect is given up only after the whole record has been read, so a failed load keeps
    // it.
    actioneffect::Destroy(mScanEffect);
    mScanEffect = effect;
    return true;
}
