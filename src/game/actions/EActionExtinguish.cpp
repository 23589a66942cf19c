/*
 * Sprays one target object until its fire is out or out of reach. On each update SelectFireObject
 * keeps or picks a fire object and gives a result, then the cannon or the person is aimed at it,
 * and after that heat is taken away and the score credited. mHasExtinguished links the updates: it
 * turns the ending from failure into success once a spraying update has run through. Fire objects
 * and the target are held as identifiers and looked up afresh, since they can disappear between
 * updates. The helpers in firefight deal with equipment, sounds and score.
 */
#include "game/actions/EActionExtinguish.h"

#include "game/actions/EActionBasket.h"
#include "game/actions/EActionPrepareAim.h"
#include "game/controller/EPlayerInfo.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFCannon.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/EFireObject.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"

#include <cmath>

namespace firefight
{

EVFCannon* CannonOf(EGenericObject* object)
{
    EVehicle* vehicle = EActor::AsVehicle(object);
    if (vehicle == nullptr)
        return nullptr;
    const int32_t type = vehicle->GetFunctionType();
    if (type != 8 && type != 10 && type != 11)
        return nullptr;
    // The function type alone does not prove that a cannon is fitted; the cast gives null for
    // other equipment or none.
    return dynamic_cast<EVFCannon*>(vehicle->GetEquipment());
}

const char16_t* VehicleLoop(int32_t functionType)
{
    if (functionType == 8)
        return u"mod:Audio/FX/vehicles/extinguish02.wav";
    if (functionType == 11)
        return u"mod:Audio/FX/vehicles/extinguish03.wav";
    // Type 10 ends up here, as does any type without a sample of its own.
    return kCannonLoop;
}

PersonRoleSquad* SquadRoleOf(EPerson* person)
{
    if (person == nullptr || !person->IsSquad())
        return nullptr;
    // The unchecked cast relies on IsSquad being true only for persons whose role is a
    // PersonRoleSquad. A missing role comes out as null, so callers test the result.
    return static_cast<PersonRoleSquad*>(person->GetRole());
}

bool HoldsHose(const EPerson& person)
{
    const EScene* scene = EScene::GetInstance();
    // The person's identifier can outlast the hose, so the scene has to confirm that the hose is
    // still there.
    return person.GetFirehoseId() != -1 && scene != nullptr &&
           scene->GetFirehose(person.GetFirehoseId()) != nullptr;
}

int32_t StartExtinguisherSound(const EGenericObject& at)
{
    EGameSound* sound = EGameSound::GetInstance();
    if (sound == nullptr)
        return 0;
    const kit::Vector& p = at.GetPosition();
    return sound->PlaySample3DAndReplace(BLWString(kExtinguisherStart), BLWString(kExtinguisherLoop), p.x,
                                         p.y, p.z);
}

void CreditScore(const EGenericObject& owner, int32_t category)
{
    QOR::Game* game = RunningGame();
    if (game == nullptr || !IsHostGameType(game->GetGameType()))
        return;
    if (EPlayerInfo* player = game->GetPlayerSlot(owner.GetOwner()))
        player->AddScore(category);
}

float LadderReach()
{
    const EMission* mission = RunningMission();
    return mission != nullptr ? mission->GetExtinguishRange() : 1250.0f;
}

EFireObject* LookUpFire(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return id != -1 && scene != nullptr ? scene->GetFireObject(id) : nullptr;
}

// A handle from a save means nothing to the running sound system, so only the fact that there was
// one is used. A record with handle 17 starts a new loop under a new handle; a record with 0
// leaves the action silent.
void RestartSprayLoop(int32_t& handle, bool hadOne, EGenericObject* owner)
{
    basketaction::StopLoop(handle);
    handle = 0;
    if (!hadOne || owner == nullptr)
        return;
    if (EPerson* person = EActor::AsPerson(owner))
        handle = basketaction::StartLoop(
            person->GetEquipment() == kEquipmentExtinguisher ? kExtinguisherLoop : kHoseLoop, person);
    else if (EVehicle* vehicle = EActor::AsVehicle(owner))
        handle = basketaction::StartLoop(VehicleLoop(vehicle->GetFunctionType()), vehicle);
}

} // namespace firefight

namespace
{

constexpr const char* kUseExtinguisher = "useextinguis";
constexpr const char* kUseHose = "usehose";

EGenericObject* LookUpObject(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGenericObject(id) : nullptr;
}

float Distance3(const kit::Vector& a, const kit::Vector& b)
{
    return (a - b).Length();
}

} // namespace

// Stop does not end the loop, so the handle has to live until here.
EActionExtinguish::~EActionExtinguish()
{
    basketaction::StopLoop(mSoundHandle);
}

bool EActionExtinguish::Init(EGenericObject* owner, EGenericObject* target, float strength)
{
    EAction::Init(owner);
    if (target == nullptr)
        return false;
    mTargetId = target->GetId();
    mStrength = strength;
    // Which side the owner stands on is settled by StartUse at the first update, not when the
    // action is queued.
    mInside = false;
    return true;
}

EFireObject* EActionExtinguish::GetFireObject() const
{
    return firefight::LookUpFire(mFireObjectId);
}

float EActionExtinguish::GetReach() const
{
    if (EPerson* person = EActor::AsPerson(mOwner))
    {
        if (person->GetEquipment() == firefight::kEquipmentExtinguisher)
            return kExtinguisherReach;
        if (person->GetEquipment() == firefight::kEquipmentHose)
            return kHoseReach;
        // With neither tool in hand the reach is 0, so a target at any greater distance fails the
        // distance test in SelectFireObject.
        return 0.0f;
    }
    if (const EVFCannon* cannon = firefight::CannonOf(mOwner))
        return cannon->mReach;
    return kOtherReach;
}

// Checks run from cheap to costly: the target itself, the fire object already chosen, then a
// search through the target's fire objects. The direct 2 means there is nothing to work on, while
// End gives 1 or 2 depending on whether spraying has happened.
int32_t EActionExtinguish::SelectFireObject()
{
    EGenericObject* target = LookUpObject(mTargetId);
    if (target == nullptr || target->GetContainer() != nullptr || mOwner == nullptr)
        return 2;
    const float reach = GetReach();
    // a fire object that went is no choice any more
    EFireObject* chosen = GetFireObject();
    if (chosen == nullptr)
        mFireObjectId = -1;

    if (EVehicle* vehicle = EActor::AsVehicle(target))
    {
        if (vehicle->mDestroyed != 0 || !vehicle->IsBurning())
            return End();
        // a burning vehicle keeps its fire object without further checks
        if (chosen != nullptr)
            return 0;
        // The vehicle's own fire object is taken without a search. Out of reach or without one,
        // the vehicle goes through the general tests below like any other target.
        EFireObject* own = vehicle->GetOwnFireObject();
        if (own != nullptr && mOwner->GetDistance(target) < reach)
        {
            mFireObjectId = own->GetId();
            return 0;
        }
    }
    if (mOwner->GetDistance(target) > reach)
        return End();

    const kit::Vector& from = mOwner->GetPosition();
    // Staying with the earlier choice keeps the jet from jumping between fires. Remaining
    // particles count as well, so a fire that has stopped burning is still sprayed until its
    // particles are gone.
    if (chosen != nullptr &&
        ((chosen->IsFireBurning() && chosen->IsActive()) || chosen->GetParticleCount() != 0) &&
        Distance3(from, chosen->GetTargetPosition(mOwner, EFireObject::kExtinguishCommandKind, nullptr)) <=
            reach)
        return 0;

    if (!target->HasFireObjects())
        return 2;
    if (!target->IsBurning())
        return End();
    // The owner's side is finished even if the outside still burns. This is 1 regardless of
    // earlier spraying, unlike End.
    if (mInside && !target->IsBurningInside())
        return 1;

    // Two candidates are tracked: best is the nearest active fire on the owner's side within
    // reach, fallback the nearest of the rest. With reach 300 and fires at 250, 200 and 280, best
    // goes from 250 to 200, and 280 becomes the fallback because it is no longer below the best
    // distance.
    EFireObject* best = nullptr;
    float bestDistance = reach;
    EFireObject* fallback = nullptr;
    float fallbackDistance = 1e30f;
    for (EActor* actor : target->mFireObjects)
    {
        EFireObject* fire = EActor::AsFireObject(actor);
        // From inside, outside fire objects are skipped altogether. From outside, those in the
        // house stay in the loop but can only become the fallback.
        if (fire == nullptr || (mInside && !fire->IsInHouse()))
            continue;
        if (fire->IsFireBurning() && fire->IsActive() && fire->IsInHouse() == mInside)
        {
            const float d = Distance3(
                from, fire->GetTargetPosition(mOwner, EFireObject::kExtinguishCommandKind, nullptr));
            if (d <= bestDistance)
            {
                best = fire;
                bestDistance = d;
            }
            else if (d < fallbackDistance)
            {
                fallback = fire;
                fallbackDistance = d;
            }
        }
        else
        {
            // Fires that are out, inactive or on the other side are measured to their plain
            // position, not to a spraying point.
            const float d = Distance3(from, fire->GetPosition());
            if (d <= fallbackDistance)
            {
                fallback = fire;
                fallbackDistance = d;
            }
        }
    }
    // The fallback counts only when no fire qualified as best, and it is not held to the reach.
    EFireObject* pick = best != nullptr ? best : fallback;
    if (pick == nullptr)
    {
        mFireObjectId = -1;
        return End();
    }
    mFireObjectId = pick->GetId();
    return 0;
}

// Runs once, from the first Update. The animation starts before the target is looked up; the
// effect, the side and the sound depend on the target still being there.
void EActionExtinguish::StartUse()
{
    EPerson* person = EActor::AsPerson(mOwner);
    if (person == nullptr)
        return;
    const int32_t equipment = person->GetEquipment();
    if (equipment == firefight::kEquipmentExtinguisher)
        person->PlayAnimation(BLString(kUseExtinguisher), 1, 0, 0);
    else if (equipment == firefight::kEquipmentHose)
        person->PlayAnimation(BLString(kUseHose), 1, 0, 0);
    EGenericObject* target = LookUpObject(mTargetId);
    if (target == nullptr)
        return;
    if (equipment == firefight::kEquipmentExtinguisher)
    {
        if (PersonRoleSquad* role = firefight::SquadRoleOf(person))
            role->StartExtinguisherEffect();
    }
    EOpenHouse* house = EActor::AsOpenHouse(target);
    // Inside means that the owner is in the very house it is extinguishing. Vehicles have returned
    // above, so they work from outside.
    if (house != nullptr && person->GetHouse() == house)
        mInside = true;
    // Only the extinguisher sounds from here; the hose loop is started by AimPerson, once the jet
    // has a target.
    if (equipment == firefight::kEquipmentExtinguisher)
        mSoundHandle = firefight::StartExtinguisherSound(*person);
}

void EActionExtinguish::ReleaseCannon(EVFCannon& cannon)
{
    if (cannon.mCannonTargetId != -1)
        cannon.SetCannonTarget(nullptr, -1);
}

bool EActionExtinguish::AimPerson(EPerson& person, EFireObject& fire, int32_t& result)
{
    // A burning fire offers a spraying point that depends on the person; one that is already out
    // is aimed at by its centre.
    const kit::Vector aim =
        fire.IsFireBurning() ? fire.GetTargetPosition(&person, EFireObject::kExtinguishCommandKind, nullptr)
                             : fire.GetCenter();
    const int32_t equipment = person.GetEquipment();
    if (equipment == firefight::kEquipmentHose)
    {
        if (!firefight::HoldsHose(person))
        {
            // A lost hose ends the action with 1, which Update passes on in place of its own
            // result.
            result = 1;
            return false;
        }
        // The walk back happens at most once per action, as mWalkedBack is not cleared again and
        // is saved too. With a gap of 200, an aim point 180 away sends the person back, one 250
        // away does not.
        if (!mWalkedBack && person.GetDistanceToPoint(aim) <= kHoseMinimumGap)
        {
            person.GoToObject(1, LookUpObject(mTargetId), kWalkBackKind, kWalkBackArgs[0], kWalkBackArgs[1],
                              kWalkBackArgs[2]);
            mWalkedBack = true;
            if (mSoundHandle > 0)
                basketaction::StopLoop(mSoundHandle);
            // Zero lets the test further down start the loop again when spraying goes on after the
            // walk.
            mSoundHandle = 0;
            return true;
        }
        if (PersonRoleSquad* role = firefight::SquadRoleOf(&person))
            role->SetJetTarget(aim, fire.GetId());
        // The walk or another action may have replaced the animation; comparing names avoids
        // restarting it on every update.
        if (person.GetCurrentAnimationName() != BLString(kUseHose))
            person.PlayAnimation(BLString(kUseHose), 1, 0, 0);
        if (mSoundHandle == 0)
            mSoundHandle = basketaction::StartLoop(firefight::kHoseLoop, &person);
    }
    else if (equipment == firefight::kEquipmentExtinguisher)
    {
        const kit::Vector v = aim - person.GetPosition();
        // An aim point on top of the person gives no direction to turn to.
        if (v.Length() > kFacingThreshold)
            AimTurnTowards(person, aim);
    }
    return true;
}

int32_t EActionExtinguish::Update()
{
    if (!mSetUp)
    {
        StartUse();
        mSetUp = true;
    }
    const int32_t r = SelectFireObject();
    if (r == 2)
    {
        EGenericObject* target = LookUpObject(mTargetId);
        // A failed choice still counts as done if the target is in place and the chosen fire
        // object exists, for instance when the fire went out before this unit's cannon was on it.
        return target != nullptr && target->GetContainer() == nullptr && GetFireObject() != nullptr ? 1 : 2;
    }
    if (mOwner == nullptr)
        return 2;
    EFireObject* fire = GetFireObject();

    if (EVFCannon* cannon = firefight::CannonOf(mOwner))
    {
        // The cannon lets go of its target at once when the work is done. A person instead goes on
        // below, so a fire object that is still found gets a last round of cooling before 1 is
        // returned.
        if (r == 1)
        {
            ReleaseCannon(*cannon);
            return 1;
        }
        // Copied on every update because GetInfo hands out mStrength for writing; a change made
        // there reaches the cannon this way.
        cannon->mCoolingPower = mStrength;
        // The target is set only when it differs, so an unchanged choice does not make the cannon
        // start over.
        if (fire != nullptr && cannon->mCannonTargetId != fire->GetId())
            cannon->SetCannonTarget(fire, mTargetId);
        // Until the jet arrives there is no cooling, no score and no sound, and mHasExtinguished
        // stays as it was.
        if (cannon->mOnTarget == 0)
            return 0;
        if (mSoundHandle < 1)
        {
            // The vehicle cannot be null here, as CannonOf has already found it through the same
            // conversion.
            const EVehicle* vehicle = EActor::AsVehicle(mOwner);
            mSoundHandle =
                basketaction::StartLoop(firefight::VehicleLoop(vehicle->GetFunctionType()), mOwner);
        }
    }
    else if (EPerson* person = EActor::AsPerson(mOwner))
    {
        int32_t result = r;
        if (fire != nullptr && !AimPerson(*person, *fire, result))
            return result;
    }

    if (fire != nullptr)
    {
        // Negative heat cools. The owning object gets it by kind, 8 for inside and 7 for outside;
        // a fire object without an owner takes it directly, together with the tick length.
        if (EGenericObject* burning = fire->GetOwner())
            burning->AddHeat(mInside ? firefight::kHeatInside : firefight::kHeatOutside, -mStrength, nullptr);
        else
            fire->AddHeat(-mStrength, TickSeconds(), nullptr);
        firefight::CreditScore(*mOwner, firefight::kScoreExtinguish);
    }
    const EScene* scene = EScene::GetInstance();
    if (EOpenHouse* house = scene != nullptr ? scene->GetOpenHouse(mTargetId) : nullptr)
    {
        house->KeepInteriorWhileExtinguishing();
        house->UpdateEntrance();
    }
    // From now on End returns 1, so running out of fire counts as success.
    mHasExtinguished = true;
    return r;
}

void EActionExtinguish::Stop(bool aborted)
{
    (void)aborted;
    // The cannon keeps its target by itself, so it has to be cleared here or it would stay set
    // after the action.
    if (EVFCannon* cannon = firefight::CannonOf(mOwner))
        ReleaseCannon(*cannon);
    EPerson* person = EActor::AsPerson(mOwner);
    if (person == nullptr)
        return;
    const int32_t equipment = person->GetEquipment();
    if (equipment == firefight::kEquipmentExtinguisher || equipment == firefight::kEquipmentHose)
        person->PlayIdleAnimation();
    if (PersonRoleSquad* role = firefight::SquadRoleOf(person))
    {
        role->StopJet();
        role->StopExtinguisherEffect();
    }
}

void EActionExtinguish::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTargetId);
    // the mission's hooks may change the strength while they run
    info->SetFloatRef(1, const_cast<float*>(&mStrength));
}

bool EActionExtinguish::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mTargetId);
    archive->WriteBool(mHasExtinguished);
    archive->WriteBool(mInside);
    archive->WriteFloat(mStrength);
    archive->WriteBool(mSetUp);
    // A fire object that has gone is saved as -1, so the record does not carry a dead identifier.
    archive->WriteInt(GetFireObject() != nullptr ? mFireObjectId : -1);
    archive->WriteInt(mSoundHandle);
    archive->WriteBool(mWalkedBack);
    return true;
}

bool EActionExtinguish::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t targetId = 0;
    bool hasExtinguished = false;
    bool inside = false;
    float strength = 0.0f;
    bool setUp = false;
    int32_t fireId = -1;
    int32_t handle = 0;
    bool walkedBack = false;
    if (!maprecord::ReadInt(archive, targetId) || !maprecord::ReadBool(archive, hasExtinguished) ||
        !maprecord::ReadBool(archive, inside) || !maprecord::ReadFloat(archive, strength) ||
        !maprecord::ReadBool(archive, setUp) || !maprecord::ReadInt(archive, fireId) ||
        !maprecord::ReadInt(archive, handle) || !maprecord::ReadBool(archive, walkedBack))
        return false;
    mTargetId = targetId;
    mHasExtinguished = hasExtinguished;
    mInside = inside;
    mStrength = strength;
    mSetUp = setUp;
    // The identifier is kept only if the scene knows it, so the fire objects have to be in the
    // scene before this action is loaded.
    mFireObjectId = firefight::LookUpFire(fireId) != nullptr ? fireId : -1;
    mWalkedBack = walkedBack;
    // Comes after the base part has been read, because the loop is chosen from the owner and its
    // equipment.
    firefight::RestartSprayLoop(mSoundHandle, handle > 0, mOwner);
    return true;
}
