/*
 * Fights one target at a time with the ladder's cannon. Update does a one-time setup, looks up the
 * target, has SearchNewTarget find another when an unboosted one no longer burns, and hands over
 * to SprayVehicle or SprayObject. Both keep the identifier of the fire object they aim at in
 * mFireObjectId between updates, where -1 makes the next update choose again. mHasExtinguished
 * remembers that something was sprayed and decides which result End gives. No pointer to the
 * target, the fire object or the ladder is kept between updates, since they can go away.
 */
#include "game/actions/EActionCannonExtinguish.h"

#include "game/actions/EActionBasket.h"
#include "game/actions/EActionExtinguish.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/ParticleManager.h"

#include <vector>

namespace
{

EGenericObject* LookUpObject(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGenericObject(id) : nullptr;
}

// The ladder vehicle of an owner: the owner itself, or the vehicle a
// basket person stands in.
EVehicle* LadderVehicleOf(EGenericObject* owner)
{
    EVehicle* vehicle = nullptr;
    if (EPerson* person = EActor::AsPerson(owner))
        vehicle = person->GetVehicle();
    else
        vehicle = EActor::AsVehicle(owner);
    return basketaction::LadderOf(vehicle) != nullptr ? vehicle : nullptr;
}

} // namespace

EActionCannonExtinguish::~EActionCannonExtinguish()
{
    // The jet and the loop belong to this action, so both have to go with it; Stop leaves the loop
    // playing.
    DestroyWaterJet();
    basketaction::StopLoop(mSoundHandle);
}

void EActionCannonExtinguish::DestroyWaterJet()
{
    if (mWaterJet == nullptr)
        return;
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->DestroyEffect(mWaterJet);
    mWaterJet = nullptr;
}

EVehicle* EActionCannonExtinguish::GetLadderVehicle() const
{
    return LadderVehicleOf(mOwner);
}

EVFTurntableLadder* EActionCannonExtinguish::GetLadder() const
{
    return basketaction::LadderOf(LadderVehicleOf(mOwner));
}

EFireObject* EActionCannonExtinguish::GetFireObject() const
{
    return firefight::LookUpFire(mFireObjectId);
}

bool EActionCannonExtinguish::Init(EGenericObject* owner, EActor* target, float strength, bool boosted)
{
    EAction::Init(owner);
    if (target == nullptr)
        return false;
    mTargetId = target->GetId();
    mBoosted = boosted;
    // A strength of 5 is kept as 50 when boosted. The saved value already contains the factor, so
    // loading must not multiply again.
    mStrength = boosted ? strength * kBoostFactor : strength;
    mReach = firefight::LadderReach();
    // This comes before the ladder check, so mOutside stays as it was. If the target is still not
    // in the scene at the first Update, that update ends with 2.
    if (LookUpObject(mTargetId) == nullptr)
        return true;
    const EVFTurntableLadder* ladder = GetLadder();
    if (owner == nullptr || ladder == nullptr)
        return false;
    // Settles which fire objects SprayObject may pick: those outside houses when true, those
    // inside when false. It is not worked out again when SearchNewTarget changes the target.
    mOutside = ladder->GetTarget() == nullptr;
    return true;
}

void EActionCannonExtinguish::SearchNewTarget()
{
    // Cleared first, so that the early return below and a search without a hit both leave -1 as
    // the target.
    mTargetId = -1;
    EVFTurntableLadder* ladder = GetLadder();
    const EVehicle* vehicle = GetLadderVehicle();
    EScene* scene = EScene::GetInstance();
    if (ladder == nullptr || ladder->GetBasket() == nullptr || scene == nullptr)
        return;
    const kit::Vector basket = ladder->GetBasket()->GetPosition();
    scene->GetGrid().CollectActorsNearPoint(basket.x, basket.y, basket.z, kSearchRadius, kSearchTypeMask);
    const std::vector<EActor*> found = scene->GetGrid().GetResults();
    // Starting at the radius also rules out an actor that the grid returns but whose command point
    // lies 750 or more away.
    float best = kSearchRadius;
    for (EActor* actor : found)
    {
        if (actor == nullptr || !actor->IsBurning())
            continue;
        const bool house = actor->GetType() == kActorHouse || actor->GetType() == kActorOpenHouse;
        EGenericObject* object = EActor::AsGenericObject(actor);
        kit::Vector point;
        if (object != nullptr)
            point = house ? object->GetCommandTargetPosition(ladder->GetBase(), kHouseCommandKind, nullptr)
                          : object->GetCommandTargetPosition(nullptr, kOtherCommandKind, nullptr);
        else
            point = actor->GetCommandTargetPosition(nullptr, kOtherCommandKind, basket);
        // Fires that are too near are skipped as well. With a height offset of 0, a point at z 200
        // is high and needs more than 100 of distance, while one at z 150 is not yet high and
        // needs more than 350. Of low fires at 300, 400 and 600 the one at 400 wins.
        const float minimum =
            point.z - vehicle->mHeightOffset > kHighFire ? kHighMinimumDistance : kMinimumDistance;
        const float d = (point - basket).Length();
        if (d < best && d > minimum)
        {
            best = d;
            mTargetId = actor->GetId();
        }
    }
}

int32_t EActionCannonExtinguish::SprayVehicle(EVehicle& target, EVFTurntableLadder& ladder)
{
    if (target.mDestroyed != 0)
        return End();
    EFireObject* fire = GetFireObject();
    if (fire == nullptr)
    {
        fire = target.GetOwnFireObject();
        mFireObjectId = fire != nullptr ? fire->GetId() : -1;
    }
    if (fire != nullptr)
        fire->AddHeat(-mStrength, TickSeconds(), nullptr);
    mHasExtinguished = true;
    ladder.SetCannonTarget(fire);
    // With the fire object forgotten, the next update starts afresh: an unboosted action looks for
    // a new target, a boosted one stays with this vehicle.
    if (!target.IsBurning())
        mFireObjectId = -1;
    return 0;
}

int32_t EActionCannonExtinguish::SprayObject(EGenericObject& target, EVFTurntableLadder& ladder,
                                             const EVehicle& vehicle)
{
    EFireObject* chosen = GetFireObject();
    if (chosen == nullptr || !chosen->IsFireBurning())
    {
        if (!target.HasFireObjects())
            return 2;
        EFireObject* burning = nullptr;
        float burningDistance = 0.0f;
        EFireObject* cold = nullptr;
        float coldDistance = 0.0f;
        for (EActor* actor : target.mFireObjects)
        {
            EFireObject* fire = EActor::AsFireObject(actor);
            if (fire == nullptr)
                continue;
            // Outside, a fire object is left out when it is in a house itself or when its owner
            // has a house identifier; one without an owner passes the second test. Inside, only
            // the fire object's own state counts.
            if (mOutside)
            {
                const EGenericObject* owner = fire->GetOwner();
                if (fire->IsInHouse() || (owner != nullptr && owner->mHouseId != -1))
                    continue;
            }
            else if (!fire->IsInHouse())
                continue;
            // Measured from the vehicle, whereas SearchNewTarget measures from the basket, so a
            // target found there can still be out of reach here.
            const float d = (vehicle.GetPosition() - fire->GetPosition()).Length();
            if (fire->IsFireBurning())
            {
                if (burning == nullptr || d < burningDistance)
                {
                    burning = fire;
                    burningDistance = d;
                }
            }
            else if (cold == nullptr || d < coldDistance)
            {
                cold = fire;
                coldDistance = d;
            }
        }
        // A burning fire object in reach beats a nearer cold one. With a reach of 500, burning at
        // 600 and cold at 300 gives the cold one; burning at 600 and cold at 550 ends the action.
        if (burning != nullptr && burningDistance < mReach)
            chosen = burning;
        else if (cold != nullptr && coldDistance < mReach)
            chosen = cold;
        else
        {
            DestroyWaterJet();
            mFireObjectId = -1;
            return End();
        }
        mFireObjectId = chosen->GetId();
    }
    ladder.SetCannonTarget(chosen);
    // The chosen fire object only gives the cannon its aim; the cooling goes to the target as a
    // whole, with the strength negated so that it takes heat away.
    target.AddHeat(mOutside ? firefight::kHeatOutside : firefight::kHeatInside, -mStrength, nullptr);
    if (EOpenHouse* house = EActor::AsOpenHouse(&target))
    {
        house->KeepInteriorWhileExtinguishing();
        house->UpdateEntrance();
    }
    mHasExtinguished = true;
    // A cold choice is dropped at once, so the next update compares the distances again and can
    // switch to a fire object that has caught fire since.
    if (!chosen->IsFireBurning())
        mFireObjectId = -1;
    return 0;
}

int32_t EActionCannonExtinguish::Update()
{
    EVFTurntableLadder* ladder = GetLadder();
    if (!mSetUp)
    {
        if (LookUpObject(mTargetId) != nullptr)
        {
            if (mOwner == nullptr || ladder == nullptr)
                return 1;
            if (EObject* cannon = ladder->GetCannon())
            {
                ladder->mUsingCannon = 1;
                // Loading an action that was not yet set up has already started a loop. Without
                // this stop two would play, and the handle of the first would be lost.
                basketaction::StopLoop(mSoundHandle);
                mSoundHandle = basketaction::StartLoop(firefight::kCannonLoop, cannon);
            }
        }
        mSetUp = true;
        mSpare = 0.0f;
    }
    EGenericObject* target = LookUpObject(mTargetId);
    if (target == nullptr)
        return 2;
    const EVehicle* vehicle = GetLadderVehicle();
    // the ladder went (the person left the basket): no vehicle function
    if (ladder == nullptr || vehicle == nullptr)
        return 1;
    // A boosted action does not move on by itself: it keeps spraying its target even when that no
    // longer burns.
    if (!target->IsBurning() && !mBoosted)
    {
        SearchNewTarget();
        target = LookUpObject(mTargetId);
        if (target == nullptr)
            return 1;
        // The identifier still belongs to the former target and could keep the cannon aimed at its
        // fire.
        mFireObjectId = -1;
    }
    if (EVehicle* burningVehicle = EActor::AsVehicle(target))
        return SprayVehicle(*burningVehicle, *ladder);
    return SprayObject(*target, *ladder, *vehicle);
}

void EActionCannonExtinguish::Stop(bool aborted)
{
    (void)aborted;
    if (EVFTurntableLadder* ladder = GetLadder())
    {
        ladder->SetCannonTarget(nullptr);
        ladder->mUsingCannon = 0;
    }
}

void EActionCannonExtinguish::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTargetId);
    info->SetFloat(1, mStrength);
    info->SetFloat(2, mReach);
}

bool EActionCannonExtinguish::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mTargetId);
    archive->WriteBool(mHasExtinguished);
    archive->WriteFloat(mStrength);
    archive->WriteBool(mSetUp);
    archive->WriteFloat(mSpare);
    archive->WriteInt(GetFireObject() != nullptr ? mFireObjectId : -1);
    archive->WriteBool(mOutside);
    archive->WriteBool(mBoosted);
    archive->WriteInt(mSoundHandle);
    archive->WriteBool(mWaterJet != nullptr);
    // The effect's state sits between its flag and the reach, and SerializeFrom has to read it in
    // that place.
    if (mWaterJet != nullptr)
        archive->WriteParticleEffect(mWaterJet);
    archive->WriteFloat(mReach);
    return true;
}

bool EActionCannonExtinguish::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t targetId = 0;
    bool hasExtinguished = false;
    float strength = 0.0f;
    bool setUp = false;
    float spare = 0.0f;
    int32_t fireId = -1;
    bool outside = false;
    bool boosted = false;
    int32_t handle = 0;
    bool hasJet = false;
    if (!maprecord::ReadInt(archive, targetId) || !maprecord::ReadBool(archive, hasExtinguished) ||
        !maprecord::ReadFloat(archive, strength) || !maprecord::ReadBool(archive, setUp) ||
        !maprecord::ReadFloat(archive, spare) || !maprecord::ReadInt(archive, fireId) ||
        !maprecord::ReadBool(archive, outside) || !maprecord::ReadBool(archive, boosted) ||
        !maprecord::ReadInt(archive, handle) || !maprecord::ReadBool(archive, hasJet))
        return false;
    ParticleEffect* jet = nullptr;
    if (hasJet)
    {
        ParticleManager* particles = ParticleManager::GetInstance();
        jet = particles != nullptr ? particles->CreateEffect(kWaterJetEffect) : nullptr;
        if (jet != nullptr)
        {
            // the effect reads its state in place; a memory archive carries
            // none
            const int32_t got = archive->ReadParticleEffect(jet);
            if (got <= 0 && dynamic_cast<EMemoryArchive*>(archive) == nullptr)
            {
                particles->DestroyEffect(jet);
                return false;
            }
        }
    }
    float reach = 0.0f;
    if (!maprecord::ReadFloat(archive, reach))
    {
        // No member holds the new effect yet, so a failed read has to destroy it here. A jet that
        // is not null came from the manager, so the manager exists.
        if (jet != nullptr)
            ParticleManager::GetInstance()->DestroyEffect(jet);
        return false;
    }
    mTargetId = targetId;
    mHasExtinguished = hasExtinguished;
    mStrength = strength;
    mSetUp = setUp;
    mSpare = spare;
    // An unknown identifier becomes -1, and the next spraying update picks a fire object itself.
    mFireObjectId = firefight::LookUpFire(fireId) != nullptr ? fireId : -1;
    mOutside = outside;
    mBoosted = boosted;
    DestroyWaterJet();
    mWaterJet = jet;
    mReach = reach;
    (void)handle;
    // The saved handle is read only to keep the archive in step and is not taken over. The new
    // loop is started on the vehicle, not on the cannon object as in Update.
    basketaction::StopLoop(mSoundHandle);
    mSoundHandle = basketaction::StartLoop(firefight::kCannonLoop, GetLadderVehicle());
    return true;
}
