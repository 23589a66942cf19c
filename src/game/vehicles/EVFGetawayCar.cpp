// The getaway car's equipment: tyre burst and skid, the gangsters' rifle
// and abandoning the car.

#include "game/vehicles/EVFGetawayCar.h"

#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/GameQueries.h"
#include "game/events/MPGetawayCarEvents.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/objects/PrototypeLookup.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EquipmentParts.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLRandom.h"
#include "platform/kit/KitMemory.h"
#include "render/ParticleManager.h"

#include <new>
#include <vector>

namespace
{

constexpr const char16_t* kRifleChild = u"rifle";
constexpr const char16_t* kShotSound = u"mod:Audio/FX/equipment/Shot02.wav";
constexpr const char16_t* kTyreDamageSound = u"mod:/Audio/FX/destruction/tiredamage01.wav";
constexpr const char16_t* kTyreSquealSound = u"mod:/Audio/FX/vehicles/tyresqueal02.wav";
// where the muzzle flash sits on the rifle, and how it is turned
const kit::Vector kMuzzleOffset(37.0f, -80.0f, 30.0f);
constexpr float kMuzzleTurnDegrees = -62.0f;
// the skid: the first point ahead of the car, then two legs of random
// length, each turned at random within 15 degrees of the heading
constexpr float kSkidLead = 50.0f;
// Base plus range times a random value from 0 to 1: the first leg is 100 to 200 long, the second
// 100 to 250.
constexpr float kFirstLegBase = 100.0f;
constexpr float kFirstLegRange = 100.0f;
constexpr float kSecondLegBase = 100.0f;
constexpr float kSecondLegRange = 150.0f;
// The turn is range times random minus half: 0 gives -15 degrees, 0.5 gives 0 and 1 gives 15.
constexpr float kLegTurnRange = 30.0f;
constexpr float kLegTurnHalf = 15.0f;
// action insert modes
constexpr int32_t kInsertAppend = 0;
constexpr int32_t kInsertAbort = 4;

ParticleManager* Particles()
{
    return ParticleManager::GetInstance();
}

// The effect while the particle manager still keeps it; null otherwise.
ParticleEffect* Live(ParticleEffect* effect)
{
    // The stored pointers do not keep an effect alive, so code here asks the manager before it
    // calls into one.
    ParticleManager* manager = Particles();
    return effect != nullptr && manager != nullptr && manager->IsLive(effect) ? effect : nullptr;
}

// The pointer is taken by reference and ends up null even if the manager dropped the effect
// earlier, so a second call on the same slot does nothing.
void DestroyEffect(ParticleEffect*& effect)
{
    if (ParticleEffect* live = Live(effect))
        Particles()->DestroyEffect(live);
    effect = nullptr;
}

ParticleEffect* MakeEffect(const char* name, const kit::Vector& position, const kit::Matrix3& rotation)
{
    // Without a particle manager the result is null, and callers store that as an empty slot.
    ParticleManager* manager = Particles();
    ParticleEffect* effect = manager != nullptr ? manager->CreateEffect(name) : nullptr;
    if (effect != nullptr)
    {
        effect->SetPosition(position);
        effect->SetRotation(rotation);
    }
    return effect;
}

kit::Matrix3 TurnZ(float degrees)
{
    kit::Matrix3 turn;
    MakeRotationZDegrees(degrees, turn);
    return turn;
}

void PlaySound(const char16_t* file, const kit::Vector& at)
{
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample3D(BLWString(file), at.x, at.y, at.z, false);
}

// Pushes a move to the point: the leg the movement classes take, with the
// two flags of a plain move (-1, 0).
void PushMove(EVehicle& car, int32_t mode, const kit::Vector& point)
{
    EOrderLeg leg;
    leg.mForm = EOrderLeg::kPoint;
    leg.mPoint = kit::Vector(point.x, point.y, point.z, 1.0f);
    leg.mArgs[0] = -1;
    leg.mArgs[1] = 0;
    // The lambda refers to the local leg, so it must not be kept beyond this call.
    ActionPush::PushByName(car, mode, "EActionMove",
                           [&leg](EAction& action, EGenericObject* owner)
                           { return action.InitOrderLeg(owner, leg); });
}

void WriteEffect(EArchive* archive, ParticleEffect* effect, bool copying)
{
    // A network copy writes every slot as absent. The leading byte tells ReadEffect whether a
    // state block follows.
    ParticleEffect* live = copying ? nullptr : Live(effect);
    archive->WriteUChar(live != nullptr ? 1 : 0);
    if (live != nullptr)
        archive->WriteParticleEffect(live);
}

// Reads one effect slot: a present effect is made by its name and its
// state block restored into it; without a particle manager the block is
// skipped. False when the mark cannot be read or a present effect's state
// cannot be read or restored (the writer always stores a whole state).
bool ReadEffect(EArchive* archive, const char* name, ParticleEffect*& out)
{
    uint8_t present = 0;
    if (archive->ReadUChar(&present) <= 0)
        return false;
    // An absent effect is a success and leaves the caller's pointer as it was.
    if (present == 0)
        return true;
    ParticleManager* manager = Particles();
    ParticleEffect* effect = manager != nullptr ? manager->CreateEffect(name) : nullptr;
    if (effect != nullptr)
    {
        // The pointer is handed out before the state is read, so that after a failed read the
        // caller still holds the effect and can destroy it.
        out = effect;
        return archive->ReadParticleEffect(effect) > 0;
    }
    // The block is read only to move the archive past it; otherwise the next field would be read
    // from the middle of the effect's state.
    void* block = nullptr;
    const int32_t got = archive->ReadBlock(&block);
    kit::HeapFree(block);
    return got > 0;
}

} // namespace

EVFGetawayCar::EVFGetawayCar(EVehicle* vehicle, int32_t type) : EVehicleFunction(vehicle, type) {}

EVFGetawayCar::~EVFGetawayCar()
{
    DeleteRifle();
    DestroyEffect(mTyreEffectRear);
    DestroyEffect(mTyreEffectFront);
    DestroyEffect(mMuzzleFlash);
}

void EVFGetawayCar::DeleteRifle()
{
    if (mRifle == nullptr)
        return;
    // The member and the part list let go of the rifle before it is deleted, so neither is left
    // pointing at a dead object.
    EObject* rifle = mRifle;
    mRifle = nullptr;
    mParts.remove(rifle);
    equipmentparts::DeletePart(rifle);
}

EGenericObject* EVFGetawayCar::GetShotTarget() const
{
    // The target is kept as an identifier and looked up at each use, because it may leave the
    // scene between the aim and the hit.
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGenericObject(mShotTargetId) : nullptr;
}

// ---- Save record ----

bool EVFGetawayCar::SerializeTo(EArchive* archive)
{
    // the network's last-sent copy of the car shows nothing: it gets no
    // effects and no rifle of its own
    const EScene* scene = EScene::GetInstance();
    const bool copying = scene != nullptr && scene->IsBuildingNetworkCopy();
    archive->WriteUChar(mStopped);
    archive->WriteUChar(mTyreBurst);
    archive->WriteInt(mRifleState);
    // Only x, y and z are stored; SerializeFrom puts the fourth component back as 1.
    const float offset[3] = {mRifleOffset.x, mRifleOffset.y, mRifleOffset.z};
    archive->WriteVector(offset);
    archive->WriteMatrix3x3(mRifleRotation.m);
    archive->WriteFloat(mSpeed);
    archive->WriteFloat(mBurstTime);
    WriteEffect(archive, mTyreEffectRear, copying);
    WriteEffect(archive, mTyreEffectFront, copying);
    WriteEffect(archive, mMuzzleFlash, copying);
    // The rifle is stored as its prototype's file name and built anew on reading. One without a
    // prototype is written as absent.
    const EPrototype* riflePrototype = mRifle != nullptr ? mRifle->GetPrototype() : nullptr;
    const bool rifle = !copying && riflePrototype != nullptr;
    archive->WriteUChar(rifle ? 1 : 0);
    if (rifle)
        archive->WriteString(riflePrototype->GetFileName());
    // A target that can no longer be found is written as -1, so the record does not carry a stale
    // identifier.
    archive->WriteInt(GetShotTarget() != nullptr ? mShotTargetId : -1);
    archive->WriteUChar(mArmed);
    archive->WriteUChar(mIncidentCar);
    return true;
}

bool EVFGetawayCar::SerializeFrom(EArchive* archive)
{
    // All values go into locals, and the car is changed only once the last field has been read.
    // The effects are the exception in that they exist as soon as they are read, so the failure
    // path has to destroy them.
    uint8_t stopped = 0;
    uint8_t tyreBurst = 0;
    int32_t rifleState = 0;
    float offset[3] = {0.0f, 0.0f, 0.0f};
    kit::Matrix3 rotation;
    float speed = 0.0f;
    float burstTime = 0.0f;
    ParticleEffect* effects[3] = {nullptr, nullptr, nullptr};
    const char* names[3] = {kTyreEffect, kTyreEffect, kMuzzleFlashEffect};
    uint8_t hasRifle = 0;
    BLWString rifleFile;
    int32_t targetId = -1;
    uint8_t armed = 1;
    uint8_t incidentCar = 0;

    // The chain stops at the first failed read, and its order has to match SerializeTo field by
    // field.
    bool ok = archive->ReadUChar(&stopped) > 0 && archive->ReadUChar(&tyreBurst) > 0 &&
              archive->ReadInt(&rifleState) > 0 && archive->ReadVector(offset) > 0 &&
              archive->ReadMatrix3x3(rotation.m) > 0 && archive->ReadFloat(&speed) > 0 &&
              archive->ReadFloat(&burstTime) > 0;
    for (int32_t k = 0; ok && k < 3; ++k)
        ok = ReadEffect(archive, names[k], effects[k]);
    ok = ok && archive->ReadUChar(&hasRifle) > 0;
    if (ok && hasRifle != 0)
        ok = archive->ReadStringChecked(&rifleFile);
    ok = ok && archive->ReadInt(&targetId) > 0 && archive->ReadUChar(&armed) > 0 &&
         archive->ReadUChar(&incidentCar) > 0;
    if (!ok)
    {
        // a damaged record leaves the car as it was
        for (ParticleEffect*& effect : effects)
            DestroyEffect(effect);
        archive->MarkReadFailed();
        return false;
    }

    mStopped = stopped;
    mTyreBurst = tyreBurst;
    mRifleState = rifleState;
    mRifleOffset = kit::Vector(offset[0], offset[1], offset[2], 1.0f);
    mRifleRotation = rotation;
    mSpeed = speed;
    mBurstTime = burstTime;
    // The present effects are destroyed before their pointers are overwritten; otherwise nothing
    // here could reach them any more.
    DestroyEffect(mTyreEffectRear);
    DestroyEffect(mTyreEffectFront);
    DestroyEffect(mMuzzleFlash);
    mTyreEffectRear = effects[0];
    mTyreEffectFront = effects[1];
    mMuzzleFlash = effects[2];
    // the rifle's prototype only from a "base:" or "mod:" path inside its
    // tree; any other name gives no rifle
    DeleteRifle();
    if (hasRifle != 0)
    {
        EPrototype* prototype = protolookup::FindAcceptedPrototype(rifleFile);
        if (prototype != nullptr)
            CreateRifle(prototype, mRifleOffset, mRifleRotation);
    }
    // Any negative identifier is folded to -1, the one value for no target.
    mShotTargetId = targetId < 0 ? -1 : targetId;
    mArmed = armed;
    mIncidentCar = incidentCar;
    return true;
}

bool EVFGetawayCar::WriteMapData(BLFile* file)
{
    (void)file;
    return true;
}

bool EVFGetawayCar::ReadMapData(BLFile* file)
{
    (void)file;
    return true;
}

bool EVFGetawayCar::Init()
{
    return true;
}

// ---- Tyre burst, skid and halt ----

float EVFGetawayCar::GetMaxSpeed() const
{
    // Asking for the speed also brakes the car: once the skid has begun (mBurstTime is -1), each
    // call takes off a fixed amount. How fast the car slows therefore depends on how often this is
    // called, and an extra call, even from debug output, stops it sooner.
    if (mTyreBurst != 0 && mBurstTime == -1.0f)
        mSpeed -= kSpeedLossPerQuery;
    // The clamp gives exactly 0, which the equality test in Update waits for before it halts the
    // car.
    if (mSpeed < 0.0f)
        mSpeed = 0.0f;
    return mSpeed;
}

void EVFGetawayCar::StartTyreBurst()
{
    // A wreck is left alone, and a burst already under way is not started over, so its speed and
    // timer are kept.
    if (mVehicle->mDestroyed != 0 || mTyreBurst != 0)
        return;
    mTyreBurst = 1;
    // Braking starts from the speed the car had on its path, and the timer starts at 0.
    mSpeed = mVehicle->mPathSpeed;
    mBurstTime = 0.0f;
}

bool EVFGetawayCar::Update()
{
    // The rifle comes before the early return, because it has to follow the car and finish its
    // shot with whole tyres too.
    UpdateRifle();
    if (mTyreBurst == 0)
        return true;
    // From 0 upwards mBurstTime counts the seconds since the burst; -1 means the skid has started.
    // The test keeps that -1 from being counted up.
    if (mBurstTime >= 0.0f)
        mBurstTime += TickSeconds();
    // StartSkid takes the path away and sets the timer to -1, so the skid is not started again on
    // the next update.
    if (mVehicle->mCurrentPath != nullptr && mBurstTime > kSkidDelay)
        StartSkid();
    // The car halts when its moves are used up or its speed has reached 0, whichever comes first.
    // Halt clears mTyreBurst, so this runs once per burst.
    if (!mVehicle->HasActions() || mSpeed == 0.0f)
        Halt();
    // Live is asked before IsFinished, so a dropped effect is not called. In that case
    // DestroyEffect only clears the pointer.
    if (mTyreEffectFront != nullptr && (Live(mTyreEffectFront) == nullptr || mTyreEffectFront->IsFinished()))
        DestroyEffect(mTyreEffectFront);
    if (mTyreEffectRear != nullptr && (Live(mTyreEffectRear) == nullptr || mTyreEffectRear->IsFinished()))
        DestroyEffect(mTyreEffectRear);
    return true;
}

bool EVFGetawayCar::UpdateReplica()
{
    UpdateRifle();
    return true;
}

void EVFGetawayCar::StartSkid()
{
    EVehicle& car = *mVehicle;
    const kit::Vector position = car.GetPosition();
    const kit::Matrix3& rotation = car.GetRotation();
    // The car's own x axis points ahead and its y axis to the side; both are turned into world
    // directions here.
    const kit::Vector forward = rotation * kit::Vector(1.0f, 0.0f, 0.0f, 0.0f);
    const kit::Vector side = rotation * kit::Vector(0.0f, 1.0f, 0.0f, 0.0f);
    const kit::Vector start = position + forward * kSkidLead;

    const float firstLength = kFirstLegBase + kFirstLegRange * BLRand01();
    const float firstTurn = kLegTurnRange * BLRand01() - kLegTurnHalf;
    // Both turns are measured from the car's heading at the start, not from the leg before, so the
    // second leg does not add to the first one's turn. With every random value at 0.5 the turns
    // are 0 and the legs 150 and 175 long, which puts the three points 50, 200 and 375 ahead of
    // the car.
    const kit::Vector first = start + (TurnZ(firstTurn) * forward) * firstLength;
    const float secondLength = kSecondLegBase + kSecondLegRange * BLRand01();
    const float secondTurn = kLegTurnRange * BLRand01() - kLegTurnHalf;
    const kit::Vector second = first + (TurnZ(secondTurn) * forward) * secondLength;

    car.AssignPath(nullptr, 1, 0.0f, 0);
    // The first move aborts what the car was doing and the other two are appended, so the order of
    // these calls is the order of the drive.
    PushMove(car, kInsertAbort, start);
    PushMove(car, kInsertAppend, first);
    PushMove(car, kInsertAppend, second);
    // This ends the timer and lets GetMaxSpeed begin to take speed off.
    mBurstTime = -1.0f;

    DestroyEffect(mTyreEffectFront);
    DestroyEffect(mTyreEffectRear);
    mTyreEffectFront = MakeEffect(kTyreEffect, position, rotation);
    const float width = equipmentparts::CollisionExtent(car).y;
    // The point lies one 2D radius along the heading and half the collision width against the side
    // axis: a width of 80 moves it 40 sideways. The effect there is turned by 180 degrees against
    // the other one.
    const kit::Vector rear = position + forward * car.GetRadius2D() - side * (width / 2.0f);
    mTyreEffectRear = MakeEffect(kTyreEffect, rear, rotation * TurnZ(180.0f));

    PlaySound(kTyreDamageSound, position);
    PlaySound(kTyreSquealSound, position);
}

void EVFGetawayCar::Halt()
{
    EVehicle& car = *mVehicle;
    // A wait of zero length pushed in abort mode replaces what is left of the skid moves without
    // adding a delay.
    car.PushAction<EActionWait>(kInsertAbort, 0.0f);
    car.AssignPath(nullptr, 1, 0.0f, 0);
    mStopped = 1;
    // With the burst flag cleared, Update goes no further than the rifle, and GetMaxSpeed returns
    // the speed without lowering it. mStopped stays set as the lasting sign of the halt.
    mTyreBurst = 0;
    if (mArmed != 0 || mIncidentCar != 0)
        Abandon();
}

// ---- Rifle ----

bool EVFGetawayCar::AddRifle()
{
    // The clients are told by the car's identifier, and the event is queued before it is known
    // whether the car has a rifle child.
    if (InServingGame())
        RunningGame()->QueueEventToClients(new MPAddRifleToGetawayCarEvent(mVehicle->GetId()));
    DeleteRifle();
    // The pose and prototype come from the vehicle's child entry. A car without one ends with no
    // rifle, since the old one has already been deleted.
    EPrototypeChild* child = equipmentparts::FindChild(*mVehicle, kRifleChild);
    if (child == nullptr)
        return false;
    const kit::Vector rest(child->mPosition.x, child->mPosition.y, child->mPosition.z, 1.0f);
    return CreateRifle(equipmentparts::ChildPrototype(*child), rest, child->mRotation);
}

bool EVFGetawayCar::CreateRifle(EPrototype* prototype, const kit::Vector& offset,
                                const kit::Matrix3& rotation)
{
    // This test comes before DeleteRifle, so a call without a prototype leaves the present rifle
    // in place.
    if (prototype == nullptr)
        return false;
    DeleteRifle();
    auto* rifle = new (std::nothrow) EObject(prototype);
    if (rifle == nullptr)
        return false;
    rifle->InitInstance();
    equipmentparts::PointEntityAtVehicle(*rifle, *mVehicle);
    // The pose is kept relative to the car; UpdateRifle turns it into a world pose on every
    // update.
    mRifleOffset = kit::Vector(offset.x, offset.y, offset.z, 1.0f);
    mRifleRotation = rotation;
    // Out of the grid, the rifle does not turn up in searches for nearby actors.
    equipmentparts::RemoveFromGrid(*rifle);
    mRifle = rifle;
    // The rifle is now known both to mRifle and to the part list, so it must be removed through
    // DeleteRifle, which clears both.
    mParts.push_back(rifle);
    return true;
}

void EVFGetawayCar::TakeAim(EGenericObject* target, float strength)
{
    // A new shot starts only from idle, so a call during a running shot changes neither its target
    // nor its strength.
    if (mRifle == nullptr || mRifleState != kRifleIdle || InNetworkGame())
        return;
    mRifle->PlayAnimation(BLString("take out"), 1, 0, 0);
    // From here UpdateRifle carries the shot on: taken out, fired, taken in and back to idle, one
    // step each time an animation ends.
    mRifleState = kRifleTakenOut;
    mShotStrength = strength;
    mShotTargetId = target != nullptr ? target->GetId() : -1;
}

void EVFGetawayCar::UpdateRifle()
{
    if (mRifle == nullptr)
        return;
    const kit::Matrix3 carRotation = equipmentparts::PoseRotation(*mVehicle);
    // The car's rotation is applied after the rifle's own, so the rifle turns with the car. For an
    // unturned car at (10, 20, 0), a rest offset of (0, 0, 100) puts the rifle at (10, 20, 100).
    const kit::Matrix3 rotation = carRotation * mRifleRotation;
    const kit::Vector position = mVehicle->GetPosition() + carRotation * mRifleOffset;
    mRifle->SetTransformRaw(position, rotation);

    switch (mRifleState)
    {
    case kRifleTakenOut:
        if (mRifle->IsAnimationFinished())
        {
            mRifle->PlayAnimation(BLString("shoot"), 1, 0, 0);
            // The muzzle offset is in the rifle's own axes, so it is turned by the combined
            // rotation and not by the car's alone.
            const kit::Vector muzzle = position + rotation * kMuzzleOffset;
            // A flash left over from the previous shot goes first, as there is only one slot for
            // it.
            DestroyEffect(mMuzzleFlash);
            mMuzzleFlash = MakeEffect(kMuzzleFlashEffect, muzzle, rotation * TurnZ(kMuzzleTurnDegrees));
            PlaySound(kShotSound, muzzle);
            mRifleState = kRifleFired;
        }
        break;
    case kRifleFired:
        if (mRifle->IsAnimationFinished())
        {
            mRifle->PlayAnimation(BLString("take in"), 1, 0, 0);
            // The hit lands when the shoot animation ends, not when the flash appears. The target
            // is looked up at that moment, so one that has left the scene takes no heat and the
            // rifle is still put away.
            if (EGenericObject* target = GetShotTarget())
                target->AddHeat(mArmed != 0 ? kArmedShotKind : kShotKind, mShotStrength, mVehicle);
            mRifleState = kRifleTakenIn;
        }
        break;
    case kRifleTakenIn:
        if (mRifle->IsAnimationFinished())
        {
            mRifle->PlayAnimation(BLString("none"), 1, 0, 0);
            mRifleState = kRifleIdle;
        }
        break;
    default:
        break;
    }

    // This check stands outside the switch because the flash may end in a different state from the
    // one that made it.
    if (mMuzzleFlash != nullptr && (Live(mMuzzleFlash) == nullptr || mMuzzleFlash->IsFinished()))
        DestroyEffect(mMuzzleFlash);
}

// ---- Abandoning ----

void EVFGetawayCar::Abandon()
{
    EVehicle& car = *mVehicle;
    // Only an armed car with someone inside is abandoned; otherwise its lights, actions and paths
    // stay as they are.
    if (mArmed == 0 || car.GetNumPassengers() == 0)
        return;
    EScene* scene = EScene::GetInstance();
    // the seats as they are now: the pushes below do not change them
    const std::vector<int32_t> seats = car.mSeats;
    for (int32_t id : seats)
    {
        // A seat holding 0 is empty and is skipped, as are people who are not gangsters.
        EPerson* person = scene != nullptr && id != 0 ? scene->GetPerson(id) : nullptr;
        if (person == nullptr || !person->IsGangster())
            continue;
        // The mission hears of the gangster before his leave action is pushed, while he still has
        // his earlier actions.
        if (EMission* mission = RunningMission())
            mission->OnGangsterNear(person, &car);
        // Leaving aborts what the person was doing, and the change to a gangster on foot is
        // appended so that it comes after he has got out.
        ActionPush::PushByName(*person, kInsertAbort, "EActionLeaveCar",
                               [&car](EAction& action, EGenericObject* owner)
                               { return action.InitWithObject(owner, &car, -1, -1); });
        // The behaviour is read now and copied into the lambda, so the later action starts from
        // the value he has in the car.
        const int32_t behaviour = person->GetRole()->GetBehaviour();
        ActionPush::PushByName(*person, kInsertAppend, "EActionBecomeGangster",
                               [behaviour](EAction& action, EGenericObject* owner)
                               { return action.InitBecomeGangster(owner, behaviour, true, true); });
    }
    car.SetLightsOff(true);
    car.ClearActions();
    car.AssignPath(nullptr, 1, 0.0f, 0);
    // Clearing the current path is not enough on its own: these two names would still let the car
    // be sent along a route, so both are emptied.
    car.mStandardPath = BLWString();
    car.mEscapePath = BLWString();
}
