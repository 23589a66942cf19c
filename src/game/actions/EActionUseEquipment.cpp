/*
 * Carries one use of a piece of equipment from set-up to its effect on the target. Set-up fixes
 * the kind in mKind, the first update runs the start step, and later updates lay the jump pad,
 * advance a roll-out or add up time until the end step applies the result. Target and placed
 * objects are kept as ids and looked up through the scene again, so one that has left shows up as
 * null. The sound handle and the two effects belong to the action and last until the destructor at
 * the latest.
 */
#include "game/actions/EActionUseEquipment.h"

#include "game/actions/ActionEffectRecord.h"
#include "game/actions/EActionDoorSplinter.h"
#include "game/actions/EActionExtinguish.h"
#include "game/actions/EActionJumppadBlowup.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTreeChopped.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/EGroundSpots.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"
#include "render/ParticleManager.h"

#include <cmath>
#include <vector>

namespace
{

constexpr float kDriverRaise = 10.0f;
// The search for a free spot widens from 100 to 500 in steps of 50, so it makes at most nine
// tries: 100, 150, 200 and so on up to 500.
constexpr float kDriverFirstRadius = 100.0f;
constexpr float kDriverRadiusStep = 50.0f;
constexpr float kDriverLastRadius = 500.0f;
constexpr float kSearchMargin = 0.5f;
constexpr int32_t kDriverCommandKind = 3;
constexpr float kBloodSpotSize = 32.0f;
constexpr float kBloodSpotLifetime = 60.0f;

float Length2D(const kit::Vector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A new scene object of the prototype; null without the prototype.
EGenericObject* NewSceneObject(const char16_t* path)
{
    EScene* scene = EScene::GetInstance();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    EPrototype* prototype = prototypes != nullptr ? prototypes->GetPrototype(BLWString(path)) : nullptr;
    if (scene == nullptr || prototype == nullptr)
        return nullptr;
    auto* object = new EObject(prototype);
    // Any result other than the object itself counts as a refusal; the object then still belongs
    // to this function and is deleted here.
    if (scene->AddActor(object, false) != object)
    {
        delete object;
        return nullptr;
    }
    return object;
}

// The offset from the point to the object's nearest collision volume; the
// gap to the object when it has none.
float ReachTo(const EGenericObject& from, const EGenericObject& target)
{
    // The full 3D length counts, height included. An offset of (60, 80, 0) gives 100, which still
    // passes the callers' test because they refuse only what is greater than kWorkReach.
    kit::Vector offset;
    const ERouteFinder* router = ERouteFinder::GetInstance();
    if (router != nullptr && router->GetNearestVolumeDistance(&target, from.GetPosition(), offset, nullptr))
        return std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    return from.GetDistance(&target);
}

// The effect at the person's position plus the offset turned with the
// person, turned with the person.
void PlaceEffect(ParticleEffect& effect, const EGenericObject& person, const kit::Vector& offset)
{
    // The offset is in the person's own frame and has to be turned before the position is added.
    // Setting w to 1 afterwards keeps the result a point, whatever the sum left there.
    kit::Vector at = person.GetPosition() + person.GetRotation() * offset;
    at.w = 1.0f;
    effect.SetPosition(at);
    effect.SetRotation(person.GetRotation());
}

} // namespace

EActionUseEquipment::~EActionUseEquipment()
{
    actioneffect::Destroy(mSplinterEffect);
    actioneffect::Destroy(mSawEffect);
    DeletePlaced();
    StopSound();
    // The kind fixed at set-up decides, not what the owner holds now, because Init reserves a
    // supply only for that kind.
    if (mKind == kHose)
        ReleaseReservations();
}

EPerson* EActionUseEquipment::OwnerPerson() const
{
    return EActor::AsPerson(mOwner);
}

EGenericObject* EActionUseEquipment::FindTarget() const
{
    const EScene* scene = EScene::GetInstance();
    // A use at a point stores the id -1 and so gets null here; Update tells that case from a
    // vanished target by mAtPosition.
    return scene != nullptr && mTargetId >= 0 ? scene->GetGenericObject(mTargetId) : nullptr;
}

EGenericObject* EActionUseEquipment::FindPlaced(int32_t id) const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id >= 0 ? scene->GetGenericObject(id) : nullptr;
}

void EActionUseEquipment::GoIdle() const
{
    if (EPerson* person = OwnerPerson())
        person->PlayIdleAnimation();
}

void EActionUseEquipment::StopSound()
{
    // Handle 0 means that no sample is held. Clearing it after the stop lets the end step and the
    // destructor both call this without stopping a sample twice.
    if (mSoundHandle == 0)
        return;
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->StopSample(mSoundHandle);
    mSoundHandle = 0;
}

bool EActionUseEquipment::Init(EGenericObject* owner, EGenericObject* target, int32_t value, float duration)
{
    // The base Init has to come first, since OwnerPerson below reads mOwner.
    if (!EAction::Init(owner) || owner == nullptr || target == nullptr)
        return false;
    mReserverId = owner->GetId();
    mDuration = duration;
    mElapsed = 0.0f;
    mStrikeReady = true;
    mTargetId = target->GetId();
    mValue = value;
    mPersonId = 0;
    const EPerson* person = OwnerPerson();
    // The kind is a snapshot: the end step and the destructor go by it even if the person holds
    // something else by then. An owner who is no person gets kind 0, which no equipment constant
    // uses.
    mKind = person != nullptr ? person->GetEquipment() : 0;
    mPlaced1Id = -1;
    mPlaced2Id = -1;
    mPlacementStep = 0;
    if (mKind == kJumpPad)
    {
        mInterruptible = false;
        const EOpenHouse* house = EActor::AsOpenHouse(target);
        if (house == nullptr || house->mJumpPadState != 0)
            return false;
    }
    // The supply is reserved at set-up, before the first update, so the claim already stands while
    // the action waits for its turn.
    if (mKind == kHose)
        ReserveSupply(*target);
    return true;
}

bool EActionUseEquipment::InitAtPosition(EGenericObject* owner, const kit::Vector& position, float duration)
{
    if (!EAction::Init(owner) || owner == nullptr)
        return false;
    mReserverId = owner->GetId();
    mDuration = duration;
    mElapsed = 0.0f;
    mStrikeReady = true;
    // With no target, mAtPosition set below is what keeps Update from ending the action at once.
    mTargetId = -1;
    mValue = 0;
    mPersonId = 0;
    const EPerson* person = OwnerPerson();
    mKind = person != nullptr ? person->GetEquipment() : 0;
    mPlaced1Id = -1;
    mPlaced2Id = -1;
    mPlacementStep = 0;
    mPosition = position;
    mPosition.w = 1.0f;
    mAtPosition = true;
    if (mKind == kJumpPad)
    {
        mInterruptible = false;
        // Laying a pad needs the state and the rotation of a house, which a bare point cannot
        // give.
        return false;
    }
    return true;
}

int32_t EActionUseEquipment::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    EGenericObject* target = FindTarget();
    if (target == nullptr && !mAtPosition)
    {
        GoIdle();
        return kActionDone;
    }
    const EPerson* person = OwnerPerson();
    // What is held now may differ from mKind. The start step and the jump pad test go by the
    // current equipment, the axe strokes, the jaws check and the end step by mKind.
    const int32_t current = person != nullptr ? person->GetEquipment() : 0;

    // The first update adds no time, so even a duration of 0 reaches the end step on the second
    // update at the earliest. The flag is cleared whatever the start step returns.
    if (mFirst)
    {
        const int32_t started = StartStep(current, target);
        mFirst = false;
        if (started != kActionRunning)
            return started;
        return JawsCheck(target);
    }

    // Until the put-down animation ends, the call falls through to the timer below, so the
    // duration has to outlast the animation for the pad to be laid.
    if (current == kJumpPad && mOwner->IsAnimationFinished())
        return LayJumpPad(target);
    // This test must stay ahead of the tape's, which accepts any second placed object. Checking
    // mKind as well keeps a roadblock on its own path once the person no longer holds it.
    if (current == kRoadblock || (mPlaced2Id >= 0 && mKind == kRoadblock))
        return RoadblockRollOut();
    if (current == kBarrierTape || mPlaced2Id >= 0)
        return TapeRollOut();

    // The strokes run beside the timer and do not affect it; the duration alone decides when the
    // cut is complete.
    if (mKind == kAxe && target != nullptr && mOwner->IsAnimationFinished())
        AxeSwing(*target);

    // With a duration of 2.0 and ticks of 0.5 the sums are 0.5, 1.0, 1.5 and 2.0; the last is no
    // longer below the duration, so the fifth update ends the use.
    mElapsed += TickSeconds();
    if (mElapsed < mDuration)
        return JawsCheck(target);
    GoIdle();
    return EndStep(target);
}

int32_t EActionUseEquipment::StartStep(int32_t kind, EGenericObject* target)
{
    switch (kind)
    {
    // These kinds leave the current animation alone and just wait for the timer, whereas the
    // default case puts the person into the idle animation.
    case kExtinguisher:
    case kFlashGrenade:
        return kActionRunning;
    case kJaws:
        return StartJaws(target);
    case kChainsaw:
        return StartChainsaw(target);
    case kJumpPad:
    {
        EOpenHouse* house = EActor::AsOpenHouse(target);
        // The space is probed before the put-down animation starts, so a blocked place fails
        // without the person moving.
        if (house == nullptr || !CanPlaceJumppad(*house))
            return kActionFailed;
        mOwner->PlayAnimation(BLString("putobj03"), 1, 0, 0);
        return kActionRunning;
    }
    case kRoadblock:
        PlaceRoadblock();
        return kActionRunning;
    case kBarrierTape:
        PlaceBarrierTape();
        return kActionRunning;
    case kAxe:
        return StartAxe(target);
    case kHose:
        return CoupleHose(target);
    default:
        GoIdle();
        return kActionRunning;
    }
}

int32_t EActionUseEquipment::StartJaws(EGenericObject* target)
{
    if (target == nullptr || mOwner->GetDistance(target) > kWorkReach)
        return kActionFailed;
    EVehicle* vehicle = EActor::AsVehicle(target);
    // A target that is no vehicle gets the animation for the whole duration, but has nobody to
    // free: the end step then returns failed.
    if (vehicle == nullptr)
    {
        mOwner->PlayAnimation(BLString("usescissors"), 1, 0, 0);
        return kActionRunning;
    }
    if (vehicle->IsInstalled() || !vehicle->HasLinkedObjectName())
        return kActionDone;
    // From here on the rescue is marked as not interruptible; the refusals above leave the flag as
    // it was.
    mInterruptible = false;
    mOwner->PlayAnimation(BLString("usescissors"), 1, 0, 0);
    for (auto& [id, state] : vehicle->GetChildModels())
    {
        (void)id;
        vehicle->PlayChildAnimation(state, BLString("slice"));
    }
    if (EGameSound* sound = EGameSound::GetInstance())
    {
        const kit::Vector& at = vehicle->GetPosition();
        mSoundHandle = sound->PlaySample3D(BLWString(kShearsSound), at.x, at.y, at.z, true);
    }
    // The score is credited when the cutting begins, not when the person is freed.
    firefight::CreditScore(*mOwner, kScoreJaws);
    return kActionRunning;
}

int32_t EActionUseEquipment::StartChainsaw(EGenericObject* target)
{
    if (target == nullptr)
        return kActionFailed;
    // Out of reach ends as done here, while the jaws fail in the same case. The difference matters
    // to the owner's queue, as a failed action empties it.
    if (ReachTo(*mOwner, *target) > kWorkReach)
        return kActionDone;
    mOwner->PlayAnimation(BLString("usesaw"), 1, 0, 0);
    firefight::CreditScore(*mOwner, kScoreChainsaw);
    // The effect is made once and kept for the destructor. Without a particle manager the sawing
    // goes on with no splinters.
    if (mSawEffect == nullptr)
    {
        if (ParticleManager* particles = ParticleManager::GetInstance())
            mSawEffect = particles->CreateEffect(kSawEffect);
        if (mSawEffect != nullptr)
        {
            PlaceEffect(*mSawEffect, *mOwner, kit::Vector(40.0f, 0.0f, 70.0f, 1.0f));
            BroadcastParticleEffect(mSawEffect);
        }
    }
    if (EGameSound* sound = EGameSound::GetInstance())
    {
        const kit::Vector& at = target->GetPosition();
        mSoundHandle = sound->PlaySample3DAndReplace(BLWString(kChainsawSound), BLWString(kChainsawLoopSound),
                                                     at.x, at.y, at.z);
    }
    return kActionRunning;
}

int32_t EActionUseEquipment::StartAxe(EGenericObject* target)
{
    if (target == nullptr)
        return kActionFailed;
    EOpenHouse* house = EActor::AsOpenHouse(target);
    float reach = 0.0f;
    if (house != nullptr)
    {
        const EOpenHousePrototype* prototype = house->GetHousePrototype();
        // The value names a door of the house and 0 stands for the entrance. An id the prototype
        // does not know is reset to 0, so the end step later breaks the entrance as well.
        if (mValue != 0 && (prototype == nullptr || prototype->FindDoorById(mValue) == nullptr))
            mValue = 0;
        const int32_t door = mValue != 0 ? mValue : house->GetEntranceDoorId();
        kit::Vector v =
            house->GetDoorPosition(door, kit::Vector(0.0f, 0.0f, 0.0f, 1.0f)) - mOwner->GetPosition();
        // Height is dropped so that a door above or below the person's origin stays reachable: a
        // difference of (60, 80, 200) counts as 100 and passes.
        v.z = 0.0f;
        reach = Length2D(v);
    }
    else
    {
        if (target->IsBurning())
            return kActionFailed;
        reach = ReachTo(*mOwner, *target);
    }
    if (reach > kWorkReach)
        return kActionDone;
    if (house != nullptr)
    {
        mOwner->PlayAnimation(BLString("useaxedoor"), 1, 0, 0);
        firefight::CreditScore(*mOwner, kScoreAxeAtDoor);
    }
    else
    {
        mOwner->PlayAnimation(BLString("useaxe"), 1, 0, 0);
    }
    return kActionRunning;
}

void EActionUseEquipment::AxeSwing(EGenericObject& target)
{
    const bool door = EActor::AsOpenHouse(&target) != nullptr;
    // Strokes alternate between two halves, one per finished animation. StartAxe has played the
    // raising half and set-up left the flag true, so the first call strikes; the next call raises
    // the axe again and sets the flag for the one after.
    if (!mStrikeReady)
    {
        mOwner->PlayAnimation(BLString(door ? "useaxedoor" : "useaxe"), 1, 0, 0);
        mStrikeReady = true;
        return;
    }
    if (EGameSound* sound = EGameSound::GetInstance())
    {
        const kit::Vector& at = target.GetPosition();
        mSoundHandle = sound->PlaySample3D(BLWString(kAxeSound), at.x, at.y, at.z, false);
    }
    const kit::Vector offset =
        door ? kit::Vector(60.0f, 0.0f, 90.0f, 1.0f) : kit::Vector(40.0f, 0.0f, 70.0f, 1.0f);
    // The effect is placed only when it is created; later strokes restart it at the same spot.
    if (mSplinterEffect == nullptr)
    {
        if (ParticleManager* particles = ParticleManager::GetInstance())
            mSplinterEffect = particles->CreateEffect(kSplinterEffect);
        if (mSplinterEffect != nullptr)
            PlaceEffect(*mSplinterEffect, *mOwner, offset);
    }
    else
    {
        mSplinterEffect->Restart();
    }
    BroadcastParticleEffect(mSplinterEffect);
    mOwner->PlayAnimation(BLString(door ? "useaxedoor2" : "useaxe2"), 1, 0, 0);
    mStrikeReady = false;
}

int32_t EActionUseEquipment::JawsCheck(EGenericObject* target)
{
    if (mKind != kJaws)
        return kActionRunning;
    const EVehicle* vehicle = EActor::AsVehicle(target);
    // Only a vehicle target is checked, so work on other objects runs on. The sample is not
    // stopped on failure; the destructor does that when the action goes.
    if (vehicle != nullptr && (!vehicle->HasLinkedObjectName() || mOwner->GetDistance(vehicle) > kWorkReach))
    {
        GoIdle();
        return kActionFailed;
    }
    return kActionRunning;
}

int32_t EActionUseEquipment::EndStep(EGenericObject* target)
{
    if (mKind == kJaws)
    {
        EVehicle* vehicle = EActor::AsVehicle(target);
        if (vehicle == nullptr)
            return kActionFailed;
        return FreeEnclosedPerson(*vehicle);
    }
    // The flag is tested before the house case, so a target that carries it is felled and never
    // reaches the door code below.
    if ((mKind == kChainsaw || mKind == kAxe) && target != nullptr &&
        (target->GetFlags() & kCutableFlag) != 0)
    {
        kit::Vector direction = target->GetPosition() - mOwner->GetPosition();
        const float length =
            std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
        // The falling action gets the unit vector from the worker to the target: (30, 40, 0) has
        // length 50 and becomes (0.6, 0.8, 0). At length 0 the division is skipped.
        if (length > 0.0f)
            direction = kit::Vector(direction.x / length, direction.y / length, direction.z / length, 1.0f);
        // The action is pushed on the target, not on the owner, so the fall plays on after this
        // use has ended.
        target->PushAction<EActionTreeChopped>(4, direction);
        StopSound();
        return kActionDone;
    }
    if (mKind == kAxe)
    {
        if (EOpenHouse* house = EActor::AsOpenHouse(target))
        {
            const int32_t entrance = house->GetEntranceDoorId();
            const int32_t door = mValue == 0 || mValue == entrance ? entrance : mValue;
            house->PushAction<EActionDoorSplinter>(4, door);
        }
    }
    StopSound();
    return kActionDone;
}

int32_t EActionUseEquipment::FreeEnclosedPerson(EVehicle& vehicle)
{
    if (vehicle.HasLinkedObjectName())
    {
        if (EPerson* driver = EActor::AsPerson(vehicle.FindDriver()))
        {
            mPersonId = driver->GetId();
            driver->Show();
            kit::Vector spot = vehicle.GetCommandTargetPosition(mOwner, kDriverCommandKind, nullptr);
            // The lift puts the query point a little above the spot before the ground height
            // replaces z; it remains in the result only when there is no scene.
            spot.z += kDriverRaise;
            if (EScene* scene = EScene::GetInstance())
                spot.z = scene->GetGrid().GetGroundHeight(spot);
            spot.w = 1.0f;
            const ERouteFinder* router = ERouteFinder::GetInstance();
            bool found = false;
            for (float radius = kDriverFirstRadius; radius <= kDriverLastRadius && !found;
                 radius += kDriverRadiusStep)
            {
                // Each try starts from a fresh copy of the same spot, so a failed search cannot
                // shift the centre of the next, wider one.
                kit::Vector candidate = spot;
                if (router != nullptr &&
                    router->FindFreePosition(driver, candidate, radius, kSearchMargin, 0, nullptr))
                {
                    spot = candidate;
                    found = true;
                }
            }
            // A failed search is only reported: the person is still set down, at the unchecked
            // spot beside the vehicle, rather than left inside.
            if (!found)
                ConsolePrintf("?No free position found to place enclosed person");
            driver->SetVehicle(nullptr);
            driver->SetPosition(spot);
            if (driver->mLeavesBloodSpots)
            {
                if (EScene* scene = EScene::GetInstance())
                {
                    // The spot takes the driver's new position, so it has to follow SetPosition.
                    // It is handed to the scene and not kept here.
                    auto* blood = new EBloodSpot();
                    blood->Place(driver, driver->GetPosition(), kBloodSpotSize, kBloodSpotLifetime, false);
                    scene->AddBloodSpot(blood);
                }
            }
        }
        // Name and flag are cleared even when no driver was found, so the vehicle stops counting
        // as one with somebody enclosed.
        vehicle.mDriverName = BLWString();
        vehicle.ClearFlags(EVehicle::kPersonEnclosedFlag);
    }
    StopSound();
    return kActionDone;
}

bool EActionUseEquipment::CanPlaceJumppad(EOpenHouse& house) const
{
    // The probe is a real scene object for the length of this call. If it cannot be created, the
    // answer is that the pad does not fit.
    EGenericObject* probe = NewSceneObject(kCushionPrototype);
    if (probe == nullptr)
        return false;
    probe->SetTransformRaw(mOwner->GetPosition(), house.GetJumpPadTargetRotation());
    std::vector<ECollisionObject*> hits;
    if (ERouteFinder* router = ERouteFinder::GetInstance())
    {
        router->UpdateObject(probe);
        router->FindCollisions(probe, probe->GetPosition(), probe->GetRotation(), hits, 0, 0.0f);
    }
    // The probe is removed before the hits are judged, so neither return below can leave a cushion
    // in the world.
    if (EScene* scene = EScene::GetInstance())
        scene->RemoveActor(probe);
    for (const ECollisionObject* hit : hits)
    {
        // The person stands on the very spot and is bound to be hit, so only that owner is
        // excused. A null entry counts as an obstacle, and without a route finder the list is
        // empty and the pad fits.
        if (hit == nullptr || hit->GetOwner() != mOwner)
            return false;
    }
    return true;
}

int32_t EActionUseEquipment::LayJumpPad(EGenericObject* target)
{
    EPerson* person = OwnerPerson();
    if (person != nullptr)
        person->RemoveEquipment();
    EOpenHouse* house = EActor::AsOpenHouse(target);
    if (house == nullptr)
        return kActionDone;
    EGenericObject* pad = NewSceneObject(kJumpPadPrototype);
    if (pad == nullptr)
        return kActionDone;
    // This is the place and rotation that CanPlaceJumppad probed, provided the person has not
    // moved since the first update.
    const kit::Vector at = mOwner->GetPosition();
    pad->SetTransformRaw(at, house->GetJumpPadTargetRotation());
    pad->SetPlacement(EGenericObject::kPlacementFree);
    pad->SetPosition(at);
    pad->SetHeightOffset(at.z);
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->RemoveObject(pad);
    if (person != nullptr)
        person->SetEquipment(kGloves);
    // The inflation runs as the pad's own action and outlives this one. The pad's id is not stored
    // in mPlaced1Id or mPlaced2Id, so the destructor leaves it standing.
    pad->PushAction<EActionJumppadBlowup>(4, static_cast<EGenericObject*>(house));
    return kActionDone;
}

void EActionUseEquipment::GetInfo(EActionInfo* info) const
{
    info->mOwner = mOwner;
    info->SetObjectId(0, mTargetId);
    info->SetInt(1, mValue);
    info->SetInt(2, mKind);
    // The id stays 0 until FreeEnclosedPerson has found the driver.
    info->SetObjectId(3, mPersonId);
}

bool EActionUseEquipment::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // SerializeFrom reads the fields in exactly this order, so a field added or moved here has to
    // be added or moved there too.
    archive->WriteFloat(mDuration);
    archive->WriteFloat(mElapsed);
    archive->WriteBool(mFirst);
    archive->WriteInt(mTargetId);
    archive->WriteInt(mValue);
    archive->WriteInt(mPersonId);
    // An id whose object has left the scene is written as -1, the value for nothing placed.
    archive->WriteInt(FindPlaced(mPlaced1Id) != nullptr ? mPlaced1Id : -1);
    archive->WriteInt(FindPlaced(mPlaced2Id) != nullptr ? mPlaced2Id : -1);
    archive->WriteInt(mSoundHandle);
    actioneffect::Write(archive, mSplinterEffect);
    actioneffect::Write(archive, mSawEffect);
    archive->WriteBool(mStrikeReady);
    archive->WriteCount(static_cast<uint32_t>(mKind));
    archive->WriteCount(static_cast<uint32_t>(mPlacementStep));
    const float position[3] = {mPosition.x, mPosition.y, mPosition.z};
    archive->WriteVector(position);
    archive->WriteBool(mAtPosition);
    return true;
}

bool EActionUseEquipment::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Everything is read into locals first, so a record that breaks off leaves this class's own
    // fields unchanged.
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool first = true;
    int32_t targetId = 0;
    int32_t value = 0;
    int32_t personId = 0;
    int32_t placed1 = -1;
    int32_t placed2 = -1;
    int32_t soundHandle = 0;
    if (!maprecord::ReadFloat(archive, duration) || !maprecord::ReadFloat(archive, elapsed) ||
        !maprecord::ReadBool(archive, first) || !maprecord::ReadInt(archive, targetId) ||
        !maprecord::ReadInt(archive, value) || !maprecord::ReadInt(archive, personId) ||
        !maprecord::ReadInt(archive, placed1) || !maprecord::ReadInt(archive, placed2) ||
        !maprecord::ReadInt(archive, soundHandle))
        return false;
    ParticleEffect* splinter = nullptr;
    ParticleEffect* saw = nullptr;
    if (!actioneffect::Read(archive, kSplinterEffect, splinter))
        return false;
    // Until the fields are set below, the effects read so far are held only by these locals, so
    // each later failure has to destroy them before returning.
    if (!actioneffect::Read(archive, kSawEffect, saw))
    {
        actioneffect::Destroy(splinter);
        return false;
    }
    bool strikeReady = true;
    uint32_t kind = 0;
    uint32_t step = 0;
    float position[3] = {};
    bool atPosition = false;
    if (!maprecord::ReadBool(archive, strikeReady) ||
        !maprecord::ArchiveComplete(archive->ReadCount(&kind), 4) ||
        !maprecord::ArchiveComplete(archive->ReadCount(&step), 4) ||
        !maprecord::ReadVector(archive, position) || !maprecord::ReadBool(archive, atPosition))
    {
        actioneffect::Destroy(splinter);
        actioneffect::Destroy(saw);
        return false;
    }
    mDuration = duration;
    mElapsed = elapsed;
    // A record saved before the first update keeps this true, and the start step then runs after
    // loading.
    mFirst = first;
    mTargetId = targetId;
    mValue = value;
    mPersonId = personId;
    // objects the scene no longer holds are forgotten
    mPlaced1Id = FindPlaced(placed1) != nullptr ? placed1 : -1;
    mPlaced2Id = FindPlaced(placed2) != nullptr ? placed2 : -1;
    // The old effects have to go before the pointers are overwritten, or nothing would hold them
    // any more.
    actioneffect::Destroy(mSplinterEffect);
    actioneffect::Destroy(mSawEffect);
    mSplinterEffect = splinter;
    mSawEffect = saw;
    mStrikeReady = strikeReady;
    mKind = static_cast<int32_t>(kind);
    mPlacementStep = static_cast<int32_t>(step);
    mPosition = kit::Vector(position[0], position[1], position[2], 1.0f);
    mAtPosition = atPosition;
    // The reserver is not part of the record; it is taken from the owner that the base part
    // restored.
    mReserverId = mOwner != nullptr ? mOwner->GetId() : -1;

    // the sample starts again by the person's current kind
    mSoundHandle = 0;
    const EGenericObject* target = FindTarget();
    const EPerson* person = OwnerPerson();
    EGameSound* sound = EGameSound::GetInstance();
    // The saved handle serves only as a sign that a sample was held; its number is not reused. A
    // use at a point has no target to place the sound at and stays silent.
    if (soundHandle != 0 && target != nullptr && person != nullptr && sound != nullptr)
    {
        const kit::Vector& at = target->GetPosition();
        switch (person->GetEquipment())
        {
        case kJaws:
            mSoundHandle = sound->PlaySample3D(BLWString(kShearsSound), at.x, at.y, at.z, false);
            break;
        case kChainsaw:
            mSoundHandle = sound->PlaySample3DAndReplace(BLWString(kChainsawSound),
                                                         BLWString(kChainsawLoopSound), at.x, at.y, at.z);
            break;
        case kAxe:
            mSoundHandle = sound->PlaySample3D(BLWString(kAxeSound), at.x, at.y, at.z, false);
            break;
        default:
            break;
        }
    }
    return true;
}
