/*
 * Cools a target by adding negative heat on each update. Update does the one-time StartUse, looks
 * the target up again by id and passes the work to CoolFromVehicle or CoolFromPerson. A helper
 * that returns false ends the update before any score is credited. The sound loop's handle is
 * shared: StartUse fills it for persons, CoolFromVehicle for vehicles, and the destructor gives it
 * up. Stop resets the cannon, jet and animation but leaves the sound alone.
 */
#include "game/actions/EActionCool.h"

#include "game/actions/EActionBasket.h"
#include "game/actions/EActionExtinguish.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFCannon.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/EArchive.h"

namespace
{

constexpr const char* kUseExtinguisher = "useextinguis";
constexpr const char* kUseHose = "usehose";
constexpr const char* kIdleEquipped = "idleequipped";

// Without a scene this gives null, which Update treats like a target that is gone.
EGenericObject* LookUpObject(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGenericObject(id) : nullptr;
}

} // namespace

EActionCool::~EActionCool()
{
    basketaction::StopLoop(mSoundHandle);
}

bool EActionCool::Init(EGenericObject* owner, EGenericObject* target)
{
    EAction::Init(owner);
    if (target == nullptr || (target->GetFlags() & kObjectFlagCoolable) == 0)
        return false;
    mTargetId = target->GetId();
    // Animation and sound wait for the first Update, so an action that is still queued shows and
    // plays nothing.
    mSetUp = false;
    return true;
}

EFireObject* EActionCool::GetFireObject() const
{
    return firefight::LookUpFire(mFireObjectId);
}

// Vehicles leave here at once; their loop starts in CoolFromVehicle when they really spray. A hose
// holder gets only the sound here, as the hose animation comes with the jet in CoolFromPerson.
void EActionCool::StartUse()
{
    EPerson* person = EActor::AsPerson(mOwner);
    if (person == nullptr)
        return;
    if (person->GetEquipment() == firefight::kEquipmentExtinguisher)
    {
        person->PlayAnimation(BLString(kUseExtinguisher), 1, 0, 0);
        mSoundHandle = firefight::StartExtinguisherSound(*person);
    }
    else
        mSoundHandle = basketaction::StartLoop(firefight::kHoseLoop, person);
}

// Whenever this returns false it has set `result`: 1 ends the action, 0 keeps it running without
// cooling. On true, `result` is left untouched.
bool EActionCool::CoolFromVehicle(EGenericObject& target, int32_t& result)
{
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    float amount = 0.0f;
    if (EVFCannon* cannon = firefight::CannonOf(vehicle))
    {
        if (vehicle->GetDistance(&target) > cannon->mReach)
        {
            result = 1;
            return false;
        }
        if (cannon->mCannonTargetId != target.GetId())
            cannon->SetCannonTarget(&target, mTargetId);
        // The cannon is not on its target yet, so the action goes on, but with no sound, heat or
        // score in this update.
        if (cannon->mOnTarget == 0)
        {
            result = 0;
            return false;
        }
        // A handle of 0 or less means no loop is playing; without this test each update would
        // start another one.
        if (mSoundHandle <= 0)
            mSoundHandle =
                basketaction::StartLoop(firefight::VehicleLoop(vehicle->GetFunctionType()), vehicle);
        // The minus sign makes AddHeat remove heat: a cooling power of 20 gives -200.
        amount = -kRateFactor * cannon->mCoolingPower;
    }
    else if (EVFTurntableLadder* ladder = basketaction::LadderOf(vehicle))
    {
        if (vehicle->GetDistance(&target) > firefight::LadderReach())
        {
            result = 1;
            return false;
        }
        ladder->SetCannonTarget(&target);
        if (mSoundHandle <= 0)
            mSoundHandle = basketaction::StartLoop(firefight::kCannonLoop, vehicle);
        // Already a negative heat amount, so neither the factor nor a sign is applied.
        amount = kLadderHeat;
    }
    else
    {
        result = 1;
        return false;
    }
    target.AddHeat(firefight::kHeatOutside, amount, nullptr);
    return true;
}

// Reach is tested before any effect starts, so a person too far away neither sprays nor cools. A
// missing squad role only drops the visible effects; the heat is still removed.
bool EActionCool::CoolFromPerson(EGenericObject& target)
{
    EPerson* person = EActor::AsPerson(mOwner);
    PersonRoleSquad* role = firefight::SquadRoleOf(person);
    float rate = kExtinguisherRate;
    const int32_t equipment = person->GetEquipment();
    if (equipment == firefight::kEquipmentExtinguisher)
    {
        if (person->GetDistance(&target) > kExtinguisherReach)
            return false;
        if (role != nullptr && !role->IsExtinguisherActive())
            role->StartExtinguisherEffect();
    }
    else if (equipment == firefight::kEquipmentHose)
    {
        if (person->GetDistance(&target) > kHoseReach || !firefight::HoldsHose(*person))
            return false;
        // The aim point is computed only while no jet is active, not on every update.
        if (role != nullptr && !role->IsJetActive())
        {
            const int32_t kind = target.GetType() == kActorVehicle ? kAimKindVehicle : kAimKindOther;
            role->SetJetTarget(target.GetCommandTargetPosition(person, kind, nullptr), target.GetId());
            // Comparing the name keeps a hose animation that is already playing from starting
            // over.
            if (person->GetCurrentAnimationName() != BLString(kUseHose))
                person->PlayAnimation(BLString(kUseHose), 1, 0, 0);
        }
        rate = kHoseRate;
    }
    // The person's place decides which heat is lowered: standing in a house selects the inside
    // one. Per update the extinguisher takes off 10 * 15 = 150 and the hose 10 * 40 = 400.
    const int32_t kind = person->GetHouse() != nullptr ? firefight::kHeatInside : firefight::kHeatOutside;
    target.AddHeat(kind, -kRateFactor * rate, nullptr);
    return true;
}

int32_t EActionCool::Update()
{
    if (!mSetUp)
    {
        StartUse();
        mSetUp = true;
    }
    EGenericObject* target = LookUpObject(mTargetId);
    // Init's flag test is repeated because the flag can be cleared while the action runs.
    if (target == nullptr || (target->GetFlags() & kObjectFlagCoolable) == 0 || mOwner == nullptr)
        return 1;
    if (EActor::AsVehicle(mOwner) != nullptr)
    {
        int32_t result = 0;
        if (!CoolFromVehicle(*target, result))
            return result;
    }
    else if (EActor::AsPerson(mOwner) != nullptr)
    {
        if (!CoolFromPerson(*target))
            return 1;
    }
    firefight::CreditScore(*mOwner, firefight::kScoreCool);
    return 0;
}

void EActionCool::Stop(bool aborted)
{
    (void)aborted;
    if (EVFCannon* cannon = firefight::CannonOf(mOwner))
    {
        if (cannon->mCannonTargetId != -1)
            cannon->SetCannonTarget(nullptr, -1);
    }
    else if (EVFTurntableLadder* ladder = basketaction::LadderOf(mOwner))
        ladder->SetCannonTarget(nullptr);
    EPerson* person = EActor::AsPerson(mOwner);
    if (person == nullptr)
        return;
    if (person->GetEquipment() == firefight::kEquipmentExtinguisher)
        person->PlayAnimation(BLString(kIdleEquipped), 1, 0, 0);
    // Both are stopped without asking for the equipment, which may have changed since the spray
    // began.
    if (PersonRoleSquad* role = firefight::SquadRoleOf(person))
    {
        role->StopJet();
        role->StopExtinguisherEffect();
    }
}

void EActionCool::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTargetId);
}

bool EActionCool::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mTargetId);
    archive->WriteBool(mSetUp);
    // A fire object that no longer exists is written as -1, so no dead id enters the record.
    archive->WriteInt(GetFireObject() != nullptr ? mFireObjectId : -1);
    archive->WriteInt(mSoundHandle);
    return true;
}

bool EActionCool::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t targetId = 0;
    bool setUp = false;
    int32_t fireId = -1;
    int32_t handle = 0;
    // The reads follow the order of SerializeTo, and no member of this class changes until all
    // four have succeeded.
    if (!maprecord::ReadInt(archive, targetId) || !maprecord::ReadBool(archive, setUp) ||
        !maprecord::ReadInt(archive, fireId) || !maprecord::ReadInt(archive, handle))
        return false;
    mTargetId = targetId;
    mSetUp = setUp;
    mFireObjectId = firefight::LookUpFire(fireId) != nullptr ? fireId : -1;
    // The saved handle only tells whether a loop was playing; its number is not reused. The
    // restart is needed here because a restored mSetUp of true keeps StartUse from running again.
    firefight::RestartSprayLoop(mSoundHandle, handle > 0, mOwner);
    return true;
}
