/*
 * Sets up a person and keeps its links and modes consistent. Construction writes the defaults and
 * lays the prototype's values over them; InitInstance adds the fire object, whose material can
 * replace the fire resistance. House, vehicle and medic are held as identifiers and looked up in
 * the scene on each use. Escaping and following share the followed identifier and the saved
 * keep-position flag, so starting an escape also ends following. The capability queries at the end
 * read the current commands, role and resistances and cache nothing.
 */
#include "game/persons/EPerson.h"

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/map/EPath.h"
#include "game/missions/EMission.h"
#include "game/objects/EOpenHouse.h"
#include "game/scene/EMaterial.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/SceneRegistries.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/EScreenMask.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitGame.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

EPerson::EPerson(EPrototype* prototype, uint8_t creationFlag)
    : EGenericObject(kActorPerson, prototype, creationFlag)
{
    mDangers.reserve(6);
    // The defaults must come first: they make the civilian role and clear the resistances, and
    // ApplyPrototype then overwrites part of that. In the other order the prototype's role, gender
    // and resistances would be lost.
    SetDefaults();
    ApplyPrototype(prototype);
}

void EPerson::SetDefaults()
{
    // the generic fields with a person's meaning
    mReplicatedByte = 1;
    mTerrainClass = 9;
    mContainerId = 0;
    mMoveSpeed = 4.0f;
    mCulpritId = -1;
    mOnlookersOnHurt = true;

    mLifeState = kPersonHealthy;
    mEnergy = 1000.0f;
    mMaxEnergy = 1000.0f;
    mFleeEnergyThreshold = 700.0f;
    mLife = 1000.0f;
    mMaxLife = 1000.0f;
    mInjuryKind = 0;
    for (uint8_t& contaminated : mContaminated)
        contaminated = 0;
    for (float& resistance : mResistance)
        resistance = 0.0f;
    mLifeLossRate = 2.0f;
    mContaminationDamageRate = 2.0f;
    mHealRate = 10.0f;
    mLeavesBloodSpots = false;
    // Made directly, not through SetRole, so a role exists before any prototype is applied.
    // Assigning mRole deletes the role it held, so a pointer from GetRole must not be kept across
    // a role change.
    mRole = std::make_unique<PersonRoleCivilian>(this, 0);
    mUseDefaultMessagePool = 1;
    mEquipment = 0;
    mCarried = 0;
    mUnderTreatment = 0;
    mTreated = 0;
    mTreated2 = 0;
    mMedicId = -1;
    mSoundTimer = 0.0f;
    // the two draws in this order
    mSoundInterval = 5.0f + 30.0f * BLRand01();
    // A draw of 0.5 gives a sound interval of 20 and an idle offset of -2.5. Swapping the draws
    // would give each field the other's random number.
    mIdleOffset = -10.0f + 15.0f * BLRand01();
    mIdleTimer = 0.0f;
    mCryDelay = -1.0f;
    mVehicleId = -1;
    mHouseRef = -1;
    mBloodSpotPlaced = 0;
    mCollapsing = 0;
    mLinkedVehicleId = -1;
    mGender = "noGender";
    mFoundByDog = 0;
    mFleeDirection = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    mFleeStrength = 0.0f;
    mDangers.clear();
    mFleeMode = 0;
    mAvoidanceFlags = 2;
    mStunned = 0;
    mStunnedUntil = 0.0f;
    mCarrierPersonId = -1;
    mClassified = cheat_alwaysclassified.GetBool() ? 1 : 0;
    mJumpCount = 0;
    mRescueDogMark = 0;
    mAirborneCount = 0;
    mIdlePlaying = 0;
    mKeepPosition = 0;
    mUpgradeLevel = 0;
    mEscapeIconSuppressed = 0;
    mAiming = 0;
    mRepairTargetId = -1;
    mPatientId = -1;
    mPatientSearchRadius = 1333.0f;
    mReservedFlag = 0;
    mLyingTraceBox = 0;
    mHasMessages = 0;
    mFollowedPersonId = -1;
    mSavedKeepPosition = 0;
    mReserved2 = 0;
}

void EPerson::ApplyPrototype(EPrototype* prototype)
{
    const EPersonPrototype* source = AsPersonPrototype(prototype);
    if (source == nullptr)
        return;
    // A copy, because SetRole takes it by reference and may correct it. The shootable flag is
    // decided by the prototype's own value, the tests after SetRole by the corrected one.
    int32_t roleType = source->mRole;
    if (roleType == kPersonRoleGangster)
        SetFlags(kObjectFlagShootable);
    else
        ClearFlags(kObjectFlagShootable);
    if (roleType != kPersonRoleNone)
        SetRole(roleType, false);
    // Both the wanted and the actual role type are tested, since the cast is valid only when the
    // role object really has that type.
    if (roleType == kPersonRoleSquad && GetRoleType() == kPersonRoleSquad)
    {
        static_cast<PersonRoleSquad*>(mRole.get())->mBehaviour = source->mSquadType;
    }
    else if (roleType == kPersonRoleAnimal && GetRoleType() == kPersonRoleAnimal)
    {
        auto* animal = static_cast<PersonRoleAnimal*>(mRole.get());
        if (animal->mBehaviour >= 7 && animal->mBehaviour <= 9)
            ClearFlags(kObjectFlagShootable);
        if (source->mAnimalRole >= 0 && source->mAnimalRole <= 15)
            animal->mBehaviour = source->mAnimalRole;
    }
    if (roleType != kPersonRoleCivilian)
        mUseDefaultMessagePool = 0;
    for (int32_t k = 0; k < EPersonPrototype::kResistanceCount; ++k)
        mResistance[k] = source->mResistances[k];
    mGender = PersonGenderName(source->mGender);
    mMayDive = HasCommand(BLString("Dive"));
    // During construction there is no fire object yet, so this step matters only for a prototype
    // applied later; InitInstance hands over the material for the first one.
    if (mFireObject != nullptr)
        mFireObject->SetMaterial(source->mMaterial.GetText() != nullptr ? source->mMaterial.GetText() : "");
}

void EPerson::InitInstance()
{
    EGenericObject::InitInstance();
    const char* material = "Standard";
    // "Standard" serves only a person without a person prototype; a person prototype whose
    // material has no text yields an empty name instead.
    if (const EPersonPrototype* prototype = AsPersonPrototype(GetPrototype()))
        material = prototype->mMaterial.GetText() != nullptr ? prototype->mMaterial.GetText() : "";
    if (EFireObject* fire = MakeOwnFireObject(material))
    {
        mFireObject = fire;
        // Replaces the fire resistance copied from the prototype. Without a fire object or a
        // material record the prototype's value stays. HasFirefighterCommands and its
        // low-resistance counterpart depend on the result.
        if (const EMaterial* record = fire->GetMaterialRecord())
            mResistance[kDamageFire] = record->mHeatResistance;
        fire->SetOuterRadius(50.0f);
        fire->SetInnerRadius(50.0f);
    }
    mReserved2 = 0;
}

// Looking the house up by identifier on each call avoids holding a pointer that could outlive it.
// A null answer can therefore go with an mHouseRef that is still set.
EOpenHouse* EPerson::GetHouse() const
{
    const EScene* scene = EScene::GetInstance();
    return mHouseRef >= 0 && scene != nullptr ? scene->GetOpenHouse(mHouseRef) : nullptr;
}

EVehicle* EPerson::GetVehicle() const
{
    const EScene* scene = EScene::GetInstance();
    return mVehicleId >= 0 && scene != nullptr ? scene->GetVehicle(mVehicleId) : nullptr;
}

EPerson* EPerson::GetMedic() const
{
    const EScene* scene = EScene::GetInstance();
    return mMedicId >= 0 && scene != nullptr ? scene->GetPerson(mMedicId) : nullptr;
}

void EPerson::SetHouse(EOpenHouse* house)
{
    const int32_t newRef = house != nullptr ? house->GetId() : -1;
    EOpenHouse* old = GetHouse();
    // Comparing the houses alone is not enough: with a stale identifier and a null argument both
    // are null, yet mHouseRef still has to be reset to -1.
    if (old == house && newRef == mHouseRef)
        return;
    if (old != nullptr)
    {
        // The list is picked by the current role, so the person must leave with the same squad or
        // non-squad role it joined with.
        if (IsSquad())
            old->RemoveSquadOccupant(this);
        else
            old->RemoveOtherOccupant(this);
    }
    // Set after leaving the old house and before joining the new one, so GetHouse already answers
    // the new house while the occupant is being added.
    mHouseRef = newRef;
    if (house != nullptr)
    {
        if (IsSquad())
            house->AddSquadOccupant(this);
        else
            house->AddOtherOccupant(this);
        mHouseId = house->GetId();
    }
    else
    {
        mHouseId = -1;
    }
}

void EPerson::SetEscapeMode(bool escape, bool abortActions, bool followPath)
{
    const EScene* scene = EScene::GetInstance();
    EPath* path = nullptr;
    if (escape)
    {
        path = scene != nullptr ? scene->FindPathByNameString(mEscapePathName) : nullptr;
        // Restores the flag only when someone was being followed; otherwise mSavedKeepPosition may
        // hold an old value that would overwrite the current one.
        if (mFollowedPersonId != -1)
            mKeepPosition = mSavedKeepPosition;
        mFollowedPersonId = -1;
        // The mission is told before the early returns below, so it hears of an escape even when
        // the mode and path stay the same.
        if (EMission* mission = RunningMission())
            mission->OnPersonEscape(this, -1);
    }
    else
    {
        path = scene != nullptr ? scene->FindPathByNameString(mPathName) : nullptr;
    }
    if (mRole == nullptr)
        return;
    const uint8_t mode = escape ? 1 : 0;
    // Nothing is left to do only when both the mode and the path match. Without a path found by
    // name this test fails, and the steps below run again on every call.
    if (mRole->mEscapeMode == mode && mCurrentPath != nullptr && path != nullptr &&
        mCurrentPath->GetId() == path->GetId())
        return;
    mRole->mEscapeMode = mode;
    if (IsGangster())
    {
        const int32_t behaviour = mRole->GetBehaviour();
        // Behaviours 4 and 5 show the icon only while escaping, behaviour 0 leaves it as it is,
        // and any other behaviour shows it in both modes.
        if (behaviour == 4 || behaviour == 5)
            ShowEscapeIcon(escape);
        else if (behaviour != 0)
            ShowEscapeIcon(true);
    }
    // Old actions are cleared before the path is assigned, so the clearing cannot touch what the
    // assignment sets up.
    if (escape && abortActions)
        ClearActions();
    if (path != nullptr && followPath)
        AssignPath(path, 1, 0.0f, 0);
}

bool EPerson::StartEscape()
{
    if (mRole == nullptr || mRole->mEscapeMode != 0)
        return false;
    // Runs before the behaviour changes because the icon depends on the old one: a gangster with
    // behaviour 2 gets the icon here, while behaviour 0 would have skipped it.
    SetEscapeMode(true, true, true);
    if (IsGangster())
    {
        auto* gangster = static_cast<PersonRoleGangster*>(mRole.get());
        if (gangster->mBehaviour == 2)
            gangster->SetBehaviour(0);
        else if (gangster->mBehaviour == 4)
            gangster->SetBehaviour(1);
    }
    return true;
}

void EPerson::SetFollowTarget(int32_t id)
{
    // Saves the flag only on the step from nobody to somebody. Going from person 5 to person 7
    // keeps the first saved value; saving again would store the 1 set here and lose the original.
    if (id != -1 && mFollowedPersonId == -1)
    {
        mSavedKeepPosition = mKeepPosition;
        mKeepPosition = 1;
    }
    else if (id == -1 && mFollowedPersonId != -1)
    {
        mKeepPosition = mSavedKeepPosition;
    }
    mFollowedPersonId = id;
    if (EMission* mission = RunningMission())
        mission->OnPersonEscape(this, id);
}

void EPerson::SetUnderTreatment(bool flag)
{
    const uint8_t value = flag ? 1 : 0;
    // Only a real change goes on, so repeating true does not clear actions the person has been
    // given since.
    if (value == mUnderTreatment)
        return;
    mUnderTreatment = value;
    if (flag)
        ClearActions();
}

// Stores the answer in mHasMessages, which GetStatusFlag returns without a new look, so this has
// to run again after the pool name, the default-pool mark or the pool's content changes.
void EPerson::UpdateMessagePool()
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
    {
        mHasMessages = 0;
        return;
    }
    const BLString& name = mUseDefaultMessagePool != 0 ? scene->GetDefaultMessagePool() : mMessagePool;
    const MessagePool* pool = scene->GetMessagePool(name);
    mHasMessages = pool != nullptr && pool->mMessages.GetCount() > 0 ? 1 : 0;
}

// Only the model's visibility changes; the entity and the equipment value stay, so ShowEquipment
// can bring it back.
void EPerson::HideEquipment()
{
    if (mEquipmentEntity != nullptr)
        mEquipmentEntity->SetVisibleBitmask(0);
}

void EPerson::ShowEquipment()
{
    if (mEquipmentEntity != nullptr)
        mEquipmentEntity->SetVisibleBitmask(1);
}

void EPerson::RemoveWeapon()
{
    ReleaseHeldEntity(mWeaponEntity);
    mWeaponModelName = BLWString();
}

bool EPerson::IsFree() const
{
    return EGenericObject::IsFree() && !IsInVehicle() && mCarried == 0;
}

void EPerson::GetAnchorOffset(kit::Vector& out) const
{
    if (IsAnimal() || PrototypeHasAnimation(BLString("bark")))
    {
        out = kit::Vector(0.0f, -35.0f, 0.0f, 1.0f);
        return;
    }
    EGenericObject::GetAnchorOffset(out);
}

void EPerson::UpdateClientState()
{
    EGenericObject::UpdateClientState();
    if (mRole != nullptr)
        mRole->NetworkSmooth();
}

bool EPerson::CanRepair() const
{
    return HasCommand(BLString("Repair"));
}

bool EPerson::IsFireFighter() const
{
    return HasCommand(BLString("Extinguish")) || HasCommand(BLString("GetShears"));
}

bool EPerson::CanOnlyExtinguish() const
{
    return HasCommand(BLString("Extinguish")) && !HasCommand(BLString("GetShears"));
}

// With both commands, a fire resistance of 3999 answers true here and 4000 answers true in
// HasFirefighterCommands, so the two never hold together. A person with only "Extinguish" fails
// both but passes IsFireFighter and CanOnlyExtinguish.
bool EPerson::HasFirefighterCommandsLowResistance() const
{
    return HasCommand(BLString("Extinguish")) && HasCommand(BLString("GetShears")) &&
           mResistance[kDamageFire] < 4000.0f;
}

bool EPerson::HasFirefighterCommands() const
{
    return HasCommand(BLString("Extinguish")) && HasCommand(BLString("GetShears")) &&
           mResistance[kDamageFire] >= 4000.0f;
}

bool EPerson::CanUseRoadBlock() const
{
    return HasCommand(BLString("UseRoadBlock"));
}

bool EPerson::CanBeCommanded() const
{
    return IsSquad() && mLifeState == kPersonHealthy && mCarried == 0 && !IsInVehicle() && mCarrierId == -1 &&
           !mPhysicsDriven;
}
