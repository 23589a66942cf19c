// The vehicle's parts (doors, wheels and, in the editor, superstructures),
// its doors by type, group or name with their network events, the wheels'
// steering and spin, and the body's motion: the rocking after a stop and the
// hop of an exploding wreck.

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/events/MPVehicleDoorEvents.h"
#include "game/map/ELightSource.h"
#include "game/objects/EObject.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/scene/EditorHooks.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/EScreenMask.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLConsole.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitRenderer.h"
#include "render/CoreTime.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace
{

// Door action types.
constexpr int32_t kDoorRotating = 0;
constexpr int32_t kDoorAnimated = 1;

// Wheels: the steering angle per unit of the steering value and its limit
// (degrees); the spin per unit of speed (degrees per call); steering starts
// above this steering value.
constexpr float kSteerFactor = 8.0f;
// The limit is reached at a steering value of 45 / 8 = 5.625; larger values turn the wheel no
// further.
constexpr float kSteerLimit = 45.0f;
constexpr float kSpinFactor = 1.9f;
constexpr float kSteerThreshold = 1.0f;

// Rocking: seconds it lasts; the amplitude per unit of box height.
constexpr float kRockSeconds = 3.0f;
constexpr float kRockHeightDivisor = 50.0f;
// Together with the divisor this makes a hundredth of the box height: a box 200 high rocks with an
// amplitude of 2.
constexpr float kRockAmplitudeFactor = 0.5f;
constexpr float kPi = 3.14159265358979f;

// Hop: h(t) = 2.6 t - 4.905 t^2, shown 128 times as high.
constexpr float kHopSpeed = 2.6f;
// With these values the hop peaks after about 0.27 s at h = 0.345, shown as about 44 units, and is
// back at its start height after about 0.53 s.
constexpr float kHopGravity = 4.905f;
constexpr float kHopScale = 128.0f;

// Terrain classes on which a vehicle never rocks.
constexpr int32_t kNoRockTerrainA = 5;
constexpr int32_t kNoRockTerrainB = 6;

// Part visibility: shown parts draw in context 1 and answer traces by their
// triangles; bit 31 is the shadow pass.
constexpr uint32_t kShownMask = 1u;
constexpr uint32_t kShadowBit = 0x80000000u;

// Debug drawing of the part axes: RGBA with red in the lowest byte.
constexpr float kAxisLength = 50.0f;
constexpr float kAxisWidth = 2.0f;
constexpr uint32_t kAxisColours[3] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};

// StartRocking uses this list to keep these types from rocking.
bool IsAircraftOrBoat(int32_t type)
{
    switch (type)
    {
    case 16:
    case 22:
    case 29:
    case 102:
    case 301:
    case 303:
    case 411:
    case 10:
    case 12:
        return true;
    default:
        return false;
    }
}

ParticleEffect* EffectOf(kit::Entity* entity)
{
    const Emitter* emitter = AsEmitter(entity);
    // Null comes back both for an entity that is not an emitter and for an emitter without an
    // effect, so callers need just one test.
    return emitter != nullptr ? emitter->GetParticleEffect() : nullptr;
}

// The part's entity (or its emitter's effect) at the transform.
void PlacePart(ChildModelState& part, const kit::Vector& position, const kit::Matrix3& rotation)
{
    if (part.mEntity == nullptr)
        return;
    if (part.mEmitter)
    {
        if (ParticleEffect* effect = EffectOf(part.mEntity))
        {
            effect->SetPosition(position);
            effect->SetRotation(rotation);
        }
        // For an emitter part the effect is moved in place of the entity, and nothing moves if
        // there is no effect.
        return;
    }
    part.mEntity->SetPosition(position);
    part.mEntity->SetRotationMatrix(rotation);
}

// Each part of the map at base + rotation x its local place, turned by
// rotation x its local rotation.
void FollowBody(EGenericObject::ChildModelMap& parts, const kit::Vector& base, const kit::Matrix3& rotation)
{
    for (auto& [key, part] : parts)
    {
        (void)key;
        // The local place is turned first and then shifted: on a body at x 500 that is not turned,
        // a part at local x 100 lands at x 600.
        PlacePart(part, rotation * part.mLocalPosition + base, rotation * part.mLocalRotation);
    }
}

// Shown: mask 1, traced, effect on; hidden: mask 0, not traced, effect off.
void ShowParts(EGenericObject::ChildModelMap& parts, bool shown)
{
    for (auto& [key, part] : parts)
    {
        (void)key;
        if (part.mEntity == nullptr)
            continue;
        part.mVisible = shown;
        part.mEntity->SetVisibleBitmask(shown ? kShownMask : 0u);
        part.mEntity->SetTraceAccuracy(shown ? kit::kTracePolygons : 0);
        if (ParticleEffect* effect = part.mEmitter ? EffectOf(part.mEntity) : nullptr)
            effect->SetEnabled(shown);
    }
}

std::string Lower(const char* text)
{
    std::string word(text != nullptr ? text : "");
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

const char16_t* Text(const BLWString& text)
{
    // Gives the console's %S format an empty text where the string has no buffer.
    return text.GetText() != nullptr ? text.GetText() : u"";
}

// The definition of that key in the list; null when none.
const EPrototypeChild* FindDefinition(const std::vector<std::unique_ptr<EPrototypeChild>>& list, int32_t key)
{
    for (const auto& child : list)
    {
        if (child != nullptr && child->mId == key)
            return child.get();
    }
    return nullptr;
}

// The key of the part whose entity it is; 0 when none.
int32_t KeyOfEntity(const EGenericObject::ChildModelMap& parts, const kit::Entity* entity)
{
    for (const auto& [key, part] : parts)
    {
        // A null entity would match the first part that has none, so GetPartKeyByEntity turns null
        // away before it calls this.
        if (part.mEntity == entity)
            return key;
    }
    return 0;
}

} // namespace

// ---- Definitions and helpers ----

const std::vector<std::unique_ptr<EPrototypeChild>>* EVehicle::DoorDefinitions() const
{
    // The cast gives null for a missing prototype as well as for one of another kind. The list
    // stays the prototype's own; callers get a pointer to it, not a copy.
    const auto* prototype = dynamic_cast<const EVehiclePrototype*>(mPrototype);
    return prototype != nullptr ? &prototype->mDoors : nullptr;
}

uint8_t EVehicle::WheelKindAt(const kit::Vector& local)
{
    // The kind is the wheel's corner: (30, -50) gives 1, (-30, -50) gives 2, and positive y gives
    // 3 or 4. Odd kinds can steer, and kinds up to 2 use the spin matrix for negative y. A y of
    // exactly 0 counts as positive.
    if (local.y < 0.0f)
        return local.x > 0.0f ? 1 : 2;
    return local.x > 0.0f ? 3 : 4;
}

// ---- Building and placing the parts ----

void EVehicle::UpdateChildModels()
{
    EGenericObject::UpdateChildModels();
    const auto* prototype = dynamic_cast<const EVehiclePrototype*>(mPrototype);
    if (prototype != nullptr)
    {
        UpdateChildList(prototype->mDoors, mDoorParts, true);
        for (const auto& child : prototype->mDoors)
        {
            EPrototypeDoor* door = child != nullptr ? child->AsDoor() : nullptr;
            if (door == nullptr)
                continue;
            const auto part = mDoorParts.find(door->mId);
            // A definition may have no part in the map, so the lookup can fail and the door is
            // then passed over.
            if (part == mDoorParts.end())
                continue;
            // a mover made before the parts were built again swings the new
            // entity
            const auto mover = mDoorMovers.find(door->mId);
            if (mover != mDoorMovers.end())
                mover->second.SetEntity(part->second.mEntity);
            // Sequences are read from the part's model, so this needs an entity; rotating doors
            // are swung by a mover and need no sequences.
            if (door->mActionType == kDoorAnimated && part->second.mEntity != nullptr)
                CollectDoorSequences(*door, part->second);
        }
        UpdateChildList(prototype->mWheels, mWheelParts, true);
        // Superstructures are built as parts in the editor alone, which is why other methods test
        // the editor mode before they touch that map.
        if (IsEditorMode())
            UpdateChildList(prototype->mSuperstructures, mSuperstructureParts, true);
    }
    if (mFireObject != nullptr)
        mFireObject->SetTransform(mPosition, mRotation);
}

// Searches the door's model for sequences named open, close and closed, and files each under the
// door's id for RunDoor. The caller has already made sure that the part has an entity.
void EVehicle::CollectDoorSequences(const EPrototypeDoor& door, ChildModelState& part)
{
    const kit::Model* model = part.mEntity->GetModel();
    if (model == nullptr)
        return;
    int32_t heldKind = 0;
    for (int32_t set = 0; set < model->GetSequenceSetCount(); ++set)
    {
        const kit::AnimSequenceSet* sequences = model->GetSequenceSet(set);
        if (sequences == nullptr)
            continue;
        for (int32_t index = 0; index < sequences->GetSequenceCount(); ++index)
        {
            const kit::AnimSequence* sequence = sequences->GetSequence(index);
            if (sequence == nullptr)
                continue;
            // Case is ignored but the whole name must match: "Open" is taken, "open2" is not.
            const std::string word = Lower(sequence->GetName());
            std::map<int32_t, DoorSequence>* store = word == "open"     ? &mDoorOpenAnims
                                                     : word == "close"  ? &mDoorCloseAnims
                                                     : word == "closed" ? &mDoorClosedAnims
                                                                        : nullptr;
            if (store == nullptr)
                continue;
            const int32_t kind = sequence->GetKind() == kit::AnimKind::Vertex
                                     ? EAnimationPlayer::kKindVertex
                                     : EAnimationPlayer::kKindSkeletal;
            // The first open or close sequence decides how the player is set up. This comes before
            // the duplicate test, so a part built anew still gets its player when the records
            // already exist.
            if (word != "closed" && heldKind == 0)
                heldKind = kind;
            // a door keeps the first sequence of each name
            if (store->count(door.mId) != 0)
                continue;
            DoorSequence record;
            record.mName = BLString(sequence->GetName());
            record.mPlayOnce = true;
            record.mAnimation.mName = record.mName;
            record.mAnimation.mMode = 0;
            record.mAnimation.mSpeed = 1.0f;
            // The two indexes belong to this model, so the record is tied to the model it was read
            // from.
            record.mAnimation.mSetIndex = set;
            record.mAnimation.mSequenceIndex = index;
            record.mAnimation.mKind = kind;
            store->emplace(door.mId, record);
        }
    }
    // the part holds still until the door is opened or closed
    if (heldKind != 0 && !part.mAnimationPlayer.HasEntity())
    {
        if (heldKind == EAnimationPlayer::kKindVertex)
            part.mAnimationPlayer.InitVertex(part.mEntity);
        else
            part.mAnimationPlayer.InitSkeletal(part.mEntity);
        part.mAnimationPlayer.PauseAll();
    }
}

void EVehicle::UpdateAttachments()
{
    EGenericObject::UpdateAttachments();
    const auto* prototype = dynamic_cast<const EVehiclePrototype*>(mPrototype);
    if (prototype != nullptr)
    {
        // In a running game PlaceWheels sets the wheels because it adds their spin. Elsewhere they
        // are moved like ordinary children and stand still.
        if (RunningGame() != nullptr && !IsEditorMode())
        {
            MoveChildList(prototype->mDoors, mDoorParts, true);
            PlaceWheels();
        }
        else
        {
            MoveChildList(prototype->mDoors, mDoorParts, true);
            MoveChildList(prototype->mWheels, mWheelParts, true);
        }
        if (IsEditorMode())
            MoveChildList(prototype->mSuperstructures, mSuperstructureParts, true);
    }
    if (mFireObject != nullptr)
        mFireObject->SetTransform(mPosition, mRotation);
}

void EVehicle::PlaceWheels()
{
    const auto* prototype = dynamic_cast<const EVehiclePrototype*>(mPrototype);
    if (prototype == nullptr)
        return;
    for (const auto& wheel : prototype->mWheels)
    {
        // Wheels marked mInstantiate are not placed by this loop.
        if (wheel == nullptr || wheel->mInstantiate)
            continue;
        const auto found = mWheelParts.find(wheel->mId);
        if (found == mWheelParts.end())
            continue;
        ChildModelState& part = found->second;
        // The two values are compared as bits: a status of 3 contains stage 2, so the wheel stays,
        // but shares no bit with stage 4, so the wheel is removed.
        if (!part.mEnabled || (wheel->mBurnStatus & mBurnStage) == 0)
        {
            // this wheel goes; the ones after it keep their last place
            PlayChildAnimation(part, BLString(""));
            // The kind is filed under the entity pointer, so it has to be erased while the part
            // still holds that entity.
            if (part.mEntity != nullptr)
                mWheelKinds.erase(part.mEntity);
            RemoveChildEntity(part);
            return;
        }
        // The local values are refreshed from the prototype because UpdateChildEntityPositions
        // later places the wheel from them.
        part.mLocalPosition = wheel->mPosition;
        part.mLocalRotation = wheel->mRotation;
        part.mStageMask = wheel->mBurnStatus;
        if (part.mEntity == nullptr)
            continue;
        const kit::Matrix3& spin = wheel->mPosition.y < 0.0f ? mWheelSpinNegY : mWheelSpinPosY;
        // The spin is the rightmost factor, so it turns the wheel about its own axis before the
        // mounting and the body's rotation are applied.
        PlacePart(part, mRotation * wheel->mPosition + mPosition, mRotation * wheel->mRotation * spin);
        // A kind already recorded for this entity is kept; just a new entity gets one from its
        // mounting place.
        mWheelKinds.try_emplace(part.mEntity, WheelKindAt(wheel->mPosition));
    }
}

// Moves the parts along with the body after a step of delta. The wheels also roll by the length of
// that step and turn with the steering.
void EVehicle::UpdateChildEntityPositions(const kit::Vector& delta)
{
    EGenericObject::UpdateChildEntityPositions(delta);
    if (mEntity == nullptr)
        return;
    // Place and rotation come from the entity and not from mPosition and mRotation, so the parts
    // match the body as it stands in the scene.
    const kit::Vector at = mEntity->GetPosition();
    const kit::Matrix3 turn = mEntity->GetRotationMatrix();

    FollowBody(mDoorParts, at, turn);

    // A steering value of 2 gives 16 degrees; 7 would give 56 and is held at 45.
    const float steerAngle = std::clamp(kSteerFactor * mSteerAngle, -kSteerLimit, kSteerLimit);
    const kit::Matrix3 steer = kit::EulerToMatrix(steerAngle, 0.0f, 0.0f);
    // once per call, whatever the frame's length
    const float speed = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    // The step's length gives the angle, and its direction does not matter: a delta of (3, 4, 0)
    // has length 5 and turns the wheels by 9.5 degrees. The direction of travel comes from
    // mReversing.
    float spin = kSpinFactor * speed;
    if (mReversing)
        spin = -spin;
    // The spin builds up in two matrices over the calls, with opposite signs for the wheels at
    // negative and at positive y. PlaceWheels reads the same matrices, so both methods show the
    // same wheel angle.
    mWheelSpinPosY = mWheelSpinPosY * kit::EulerToMatrix(0.0f, spin, 0.0f);
    mWheelSpinNegY = mWheelSpinNegY * kit::EulerToMatrix(0.0f, -spin, 0.0f);

    // Small values are ignored: at 1 the wheels point straight ahead, while 1.5 turns them by 12
    // degrees.
    const bool steering = std::fabs(mSteerAngle) > kSteerThreshold;
    for (auto& [key, part] : mWheelParts)
    {
        (void)key;
        if (part.mEntity == nullptr)
            continue;
        kit::Matrix3 rotation = turn * part.mLocalRotation;
        const auto kind = mWheelKinds.find(part.mEntity);
        // A wheel with no recorded kind follows the body without steering or spin.
        if (kind != mWheelKinds.end())
        {
            // Steering is multiplied in before the spin, so the wheel rolls about its steered
            // axis. The other order would make the steering axis turn with the wheel.
            if (steering && (kind->second == 1 || kind->second == 3))
                rotation = rotation * steer;
            rotation = rotation * (kind->second <= 2 ? mWheelSpinNegY : mWheelSpinPosY);
        }
        PlacePart(part, turn * part.mLocalPosition + at, rotation);
    }

    FollowBody(mSuperstructureParts, at, turn);

    if (mEquipment != nullptr)
        mEquipment->UpdateParts(delta);
}

// ---- Body motion ----

void EVehicle::InterpolateTransform(float dt)
{
    EGenericObject::InterpolateTransform(dt);
    if (mEntity == nullptr)
        return;

    // A body driven by physics skips the hop, the rocking and the door movers, which would
    // otherwise fight over its transform.
    if (mPhysicsDriven)
    {
        // only the explosion follows the tumbling body
        if (mExplosionEffect != nullptr)
        {
            const kit::Vector& at = mEntity->GetPosition();
            // The offset reaches from the entity up to the top of the box and is then turned with
            // the body: a top at 180 over an entity at 100 gives 80, which points sideways once
            // the wreck lies on its side.
            const kit::Vector up(0.0f, 0.0f, GetBoxMax().z - at.z);
            mExplosionEffect->SetPosition(mEntity->GetRotationMatrix() * up + at);
        }
        return;
    }

    const bool inGame = RunningGame() != nullptr;
    if (mHopping != 0 && inGame)
    {
        // The hop runs in game time: at a game speed of 2 it is over in half the real time.
        mHopTime += k7_gamespeed.GetFloat() * dt;
        const float t = mHopTime;
        // At t = 0.2 this is 0.52 - 0.196 = 0.324, which lifts the entity by about 41 units.
        const float h = kHopSpeed * t - kHopGravity * t * t;
        kit::Vector at = mEntity->GetPosition();
        // The test is strict because h is exactly 0 at t = 0; with <= the hop could end before it
        // has begun.
        if (h < 0.0f)
        {
            // The last step overshoots below the ground, so the saved height is written back
            // exactly.
            at.z = mHopBaseZ;
            mEntity->SetPosition(at);
            mHopping = 0;
            // The wreck's fire starts on landing. The owner is removed before the fire is lit, and
            // a client game does neither here.
            if (!InClientGame() && mFireObject != nullptr)
            {
                mFireObject->SetOwner(nullptr);
                mFireObject->Ignite();
            }
        }
        else
        {
            at.z = mHopBaseZ + kHopScale * h;
            mEntity->SetPosition(at);
        }
    }

    if (mRocking != 0 && inGame)
    {
        const float amplitude = (GetBoxMax().z - GetBoxMin().z) / kRockHeightDivisor * kRockAmplitudeFactor;
        const ICoreTime* clock = GetCoreTimeSource();
        // Rocking takes its time from the core clock and not from dt or the game speed. Without a
        // clock the time stands still.
        mRockTime += clock != nullptr ? clock->GetFrameDelta() : 0.0f;
        if (mRockTime > kRockSeconds)
        {
            mRocking = 0;
            // Puts the entity back to its true rotation, so nothing of the last swing remains.
            mEntity->SetRotationMatrix(mRotation);
        }
        else
        {
            const float t = mRockTime;
            // The sine makes one swing per second and starts from 0, and the divisor damps it:
            // with an amplitude of 2 the angle is about 1.78 degrees at 0.25 s and 0.18 at 2.25 s.
            // At 3 s it is back at 0, so the end shows no jump.
            const float angle =
                -std::sin((4.0f * t - 2.0f) * kPi * 0.5f) * amplitude / (amplitude * t * t + 1.0f);
            // The tilt is worked out afresh from mRotation on each call, so errors cannot add up.
            // As the left factor it is applied after the body's own rotation.
            const kit::Matrix3 rotation = kit::EulerToMatrix(0.0f, angle, 0.0f) * mRotation;
            const kit::Vector at = mEntity->GetPosition();
            mEntity->SetRotationMatrix(rotation);
            // Doors, child models and lights have to tilt with the body. The wheel parts are left
            // out, so they stay in place while the body moves over them.
            FollowBody(mDoorParts, at, rotation);
            FollowBody(mChildModels, at, rotation);
            for (const auto& light : GetLights())
            {
                if (light == nullptr)
                    continue;
                light->SetRotation(rotation);
                light->SetPosition(at);
            }
        }
    }

    // Movers run after the rocking; the other way round, FollowBody would overwrite a door pose
    // that a mover had just set. They also run outside a game.
    for (auto& [key, mover] : mDoorMovers)
    {
        (void)key;
        mover.Update();
    }
}

void EVehicle::StartRocking()
{
    if (RunningGame() == nullptr)
        return;
    // A pending placement is carried out first, so the terrain class below is asked for after the
    // vehicle has been placed.
    if (IsPlacementDirty())
        UpdatePlacement();
    if (IsAircraftOrBoat(GetFunctionType()))
        return;
    // The time is reset even if the vehicle is already rocking, so a second stop starts the full
    // three seconds again without another terrain test.
    mRockTime = 0.0f;
    if (mRocking != 0)
        return;
    const int32_t terrain = GetTerrainClass();
    if (terrain == kNoRockTerrainA || terrain == kNoRockTerrainB)
        return;
    mRocking = 1;
}

void EVehicle::StopRocking()
{
    // The rotation is restored just when a rocking was under way; otherwise the entity's current
    // rotation is left as it is.
    if (mRocking != 0 && mEntity != nullptr)
        mEntity->SetRotationMatrix(mRotation);
    mRocking = 0;
}

void EVehicle::StartHop()
{
    // The base height comes from mPosition, which the hop does not change, so a restart in mid-air
    // still lands at the proper height.
    mHopBaseZ = mPosition.z;
    mHopTime = 0.0f;
    mHopping = 1;
}

void EVehicle::SetPathLock()
{
    EGenericObject::SetPathLock();
    // A locked vehicle stands straight at once, and ClearPathLock starts the rocking anew when the
    // lock is released.
    StopRocking();
}

void EVehicle::ClearPathLock()
{
    EGenericObject::ClearPathLock();
    StartRocking();
}

// ---- Doors ----

std::vector<EPrototypeDoor*>
EVehicle::FindDoors(const std::function<bool(const EPrototypeDoor&)>& matches) const
{
    // Matches keep the order of the prototype's list, which ChooseDoor relies on when there is no
    // person. The pointers belong to the prototype and are valid as long as it is.
    std::vector<EPrototypeDoor*> found;
    if (const auto* doors = DoorDefinitions())
    {
        for (const auto& child : *doors)
        {
            EPrototypeDoor* door = child != nullptr ? child->AsDoor() : nullptr;
            if (door != nullptr && matches(*door))
                found.push_back(door);
        }
    }
    return found;
}

bool EVehicle::RunChosenDoor(const std::vector<EPrototypeDoor*>& candidates, float speed,
                             EGenericObject* person, bool open)
{
    // ChooseDoor expects a closing flag, hence the negation. With null back, no door is run and
    // the caller prints its console message.
    EPrototypeDoor* door = ChooseDoor(candidates, person, !open);
    if (door == nullptr)
        return false;
    RunDoor(*door, speed, open);
    return true;
}

// The request goes to the clients first and is then carried out here: the doors of this type are
// collected, one is chosen by the person's place, and it is run with its group.
void EVehicle::PlayAnimOpenDoor(int32_t doorType, float speed, EGenericObject* person)
{
    // The event is queued before the search, so clients receive it even if no door is found here.
    // A missing person is sent as id -1.
    if (QOR::Game* game = RunningGame(); game != nullptr && InServingGame())
        game->QueueEventToClients(
            new MPPlayAnimOpenDoorEvent(GetId(), doorType, speed, person != nullptr ? person->GetId() : -1));
    if (!RunChosenDoor(
            FindDoors([doorType](const EPrototypeDoor& door) { return door.mDoorType == doorType; }), speed,
            person, true))
        ConsolePrintf("?no door found for animation with door-type %d", doorType);
}

// Works like the opening call, but ChooseDoor may then measure from the place where a hidden
// person got in.
void EVehicle::PlayAnimCloseDoor(int32_t doorType, float speed, EGenericObject* person)
{
    if (QOR::Game* game = RunningGame(); game != nullptr && InServingGame())
        game->QueueEventToClients(
            new MPPlayAnimCloseDoorEvent(GetId(), doorType, speed, person != nullptr ? person->GetId() : -1));
    if (!RunChosenDoor(
            FindDoors([doorType](const EPrototypeDoor& door) { return door.mDoorType == doorType; }), speed,
            person, false))
        ConsolePrintf("?no door found for animation with door-type %d", doorType);
}

void EVehicle::PlayAnimOpenDoorByName(const BLWString& name, float speed, EGenericObject* person)
{
    if (QOR::Game* game = RunningGame(); game != nullptr && InServingGame())
        game->QueueEventToClients(new MPPlayAnimOpenDoorByNameEvent(
            GetId(), name, speed, person != nullptr ? person->GetId() : -1));
    // Names are compared without regard to case, so several doors may match, and the nearest one
    // to the person is taken.
    if (!RunChosenDoor(
            FindDoors([&name](const EPrototypeDoor& door) { return door.mName.EqualsNoCase(name); }), speed,
            person, true))
        ConsolePrintf("?no door found for animation with name %S", Text(name));
}

void EVehicle::PlayAnimCloseDoorByName(const BLWString& name, float speed, EGenericObject* person)
{
    if (QOR::Game* game = RunningGame(); game != nullptr && InServingGame())
        game->QueueEventToClients(new MPPlayAnimCloseDoorByNameEvent(
            GetId(), name, speed, person != nullptr ? person->GetId() : -1));
    // The lambda holds the name by reference, which works because FindDoors finishes with it
    // before this call returns.
    if (!RunChosenDoor(
            FindDoors([&name](const EPrototypeDoor& door) { return door.mName.EqualsNoCase(name); }), speed,
            person, false))
        ConsolePrintf("?no door found for animation with name %S", Text(name));
}

EPrototypeDoor* EVehicle::ChooseDoor(const std::vector<EPrototypeDoor*>& candidates,
                                     const EGenericObject* person, bool closing) const
{
    // With no person there is nothing to measure from, so the first match in the prototype's order
    // is taken.
    if (person == nullptr)
        return candidates.empty() ? nullptr : candidates.front();
    // a person inside the vehicle is hidden: closing measures from where it
    // got in
    const kit::Vector from = closing && person->IsHidden() ? person->mPlacedPosition : person->GetPosition();
    EPrototypeDoor* nearest = nullptr;
    float best = 0.0f;
    for (EPrototypeDoor* door : candidates)
    {
        // A door whose part has no entity has no place to measure to and drops out. If that holds
        // for all candidates, the result is null.
        const auto part = mDoorParts.find(door->mId);
        if (part == mDoorParts.end() || part->second.mEntity == nullptr)
            continue;
        const kit::Vector d = part->second.mEntity->GetPosition() - from;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // The first of two equally near doors wins: distances 120, 80, 80 choose the second door.
        if (nearest == nullptr || distance < best)
        {
            nearest = door;
            best = distance;
        }
    }
    return nearest;
}

// Rotating doors are swung by a mover, animated ones play a recorded sequence. A door with a group
// id takes the other doors of that group along.
void EVehicle::RunDoor(EPrototypeDoor& door, float speed, bool open)
{
    std::map<int32_t, DoorSequence>& records = open ? mDoorOpenAnims : mDoorCloseAnims;
    const auto playRecord = [](ChildModelState& part, const DoorSequence& record)
    {
        if (part.mEntity == nullptr)
            return;
        // set up afresh on the entity the part has now
        part.mAnimationPlayer.Reset();
        if (record.mAnimation.mKind == EAnimationPlayer::kKindVertex)
            part.mAnimationPlayer.InitVertex(part.mEntity);
        else
            part.mAnimationPlayer.InitSkeletal(part.mEntity);
        // The player receives a pointer to the record inside the map. Map entries keep their
        // address while others are added, so the pointer holds until the records are cleared.
        part.mAnimationPlayer.Play(&record.mAnimation, false, 0.0f);
    };
    const auto runMover = [this, speed, open](EPrototypeDoor& member, ChildModelState& part)
    {
        auto mover = mDoorMovers.find(member.mId);
        // A mover is made at the door's first use and then kept, so closing goes on with the one
        // that opened the door. The entity is set each time because the part may have been rebuilt
        // since.
        if (mover == mDoorMovers.end())
            mover = mDoorMovers.emplace(member.mId, EDoorAnimator(this, &member, &part)).first;
        mover->second.SetEntity(part.mEntity);
        if (open)
            mover->second.Open(speed);
        else
            mover->second.Close(speed);
    };

    // Group 0 means that the door belongs to no group and moves alone.
    if (door.mGroupId == 0)
    {
        const auto part = mDoorParts.find(door.mId);
        if (part == mDoorParts.end())
            return;
        if (door.mActionType == kDoorRotating)
            runMover(door, part->second);
        else if (door.mActionType == kDoorAnimated)
        {
            const auto record = records.find(door.mId);
            // A model without a sequence of that name has no record, and the door then does not
            // move.
            if (record != records.end())
                playRecord(part->second, record->second);
        }
        return;
    }

    // The whole group plays the record of the chosen door, not the records of the single members.
    const auto chosenRecord = records.find(door.mId);
    const auto* doors = DoorDefinitions();
    if (doors == nullptr)
        return;
    for (const auto& child : *doors)
    {
        EPrototypeDoor* member = child != nullptr ? child->AsDoor() : nullptr;
        // The chosen door carries the group id as well, so this loop also runs it.
        if (member == nullptr || member->mGroupId != door.mGroupId)
            continue;
        const auto part = mDoorParts.find(member->mId);
        if (part == mDoorParts.end())
            continue;
        // A rotating member swings whatever the chosen door is. Another member moves just when the
        // chosen door is animated and has a record; if the chosen door rotates, such a member
        // stays still.
        if (member->mActionType == kDoorRotating)
            runMover(*member, part->second);
        else if (door.mActionType == kDoorAnimated && chosenRecord != records.end())
            playRecord(part->second, chosenRecord->second);
    }
}

void EVehicle::PlayAnimationOnDoors(const BLString& name)
{
    for (auto& [key, part] : mDoorParts)
    {
        (void)key;
        PlayChildAnimation(part, name);
    }
}

// ---- Positions and keys ----

kit::Vector EVehicle::GetChildPosition(int32_t id) const
{
    const auto* prototype = dynamic_cast<const EVehiclePrototype*>(mPrototype);
    if (prototype != nullptr)
    {
        // The lists are searched in a fixed order, so an id used by both a door and a wheel gives
        // the door's place.
        const EPrototypeChild* definition = FindDefinition(prototype->mDoors, id);
        if (definition == nullptr)
            definition = FindDefinition(prototype->mWheels, id);
        if (definition == nullptr && IsEditorMode())
            definition = FindDefinition(prototype->mSuperstructures, id);
        if (definition != nullptr)
        {
            // The place is worked out from the definition and not read from the entity, so an open
            // door reports the place where it is mounted, and no part needs to exist.
            kit::Vector at = mRotation * definition->mPosition + mPosition;
            // The fourth component is taken over from the definition instead of the sum above.
            at.w = definition->mPosition.w;
            return at;
        }
    }
    return EGenericObject::GetChildPosition(id);
}

int32_t EVehicle::GetPartKeyByEntity(const kit::Entity* entity) const
{
    // The base class's children come first; 0 means not found throughout, so the search goes on to
    // the doors, the wheels and, in the editor, the superstructures.
    if (const int32_t id = GetChildIdByEntity(entity); id != 0)
        return id;
    // Parts without an entity hold null, so a null argument would wrongly match one of them.
    if (entity == nullptr)
        return 0;
    if (const int32_t key = KeyOfEntity(mDoorParts, entity); key != 0)
        return key;
    if (const int32_t key = KeyOfEntity(mWheelParts, entity); key != 0)
        return key;
    if (IsEditorMode())
        return KeyOfEntity(mSuperstructureParts, entity);
    return 0;
}

// ---- Hiding, showing and the look ----

void EVehicle::HideOwnParts()
{
    ShowParts(mDoorParts, false);
    ShowParts(mWheelParts, false);
    if (IsEditorMode())
        ShowParts(mSuperstructureParts, false);
    // Equipment parts are objects of their own and not in the part maps, so they are hidden here
    // one by one.
    if (RunningGame() != nullptr && mEquipment != nullptr)
    {
        for (EObject* part : mEquipment->mParts)
        {
            kit::Entity* entity = part != nullptr ? part->GetEntity() : nullptr;
            if (entity == nullptr)
                continue;
            entity->SetVisibleBitmask(0);
            entity->SetTraceAccuracy(0);
        }
    }
    if (RunningGame() != nullptr)
    {
        for (EScreenMask* bar : {mEnergyBar, mEnergyBarFrame})
        {
            // The energy bar lies over the view and is not attached to the entity, so hiding the
            // parts does not remove it.
            if (bar != nullptr && bar->IsShown())
                bar->Hide();
        }
    }
}

void EVehicle::Hide()
{
    // The test must come before the base call, which changes the hidden state. HideKeepPosition
    // has no such test and hides the parts again on each call.
    if (IsHidden())
        return;
    EGenericObject::Hide();
    HideOwnParts();
}

void EVehicle::HideKeepPosition()
{
    EGenericObject::HideKeepPosition();
    HideOwnParts();
}

void EVehicle::Show()
{
    if (!IsHidden())
        return;
    EGenericObject::Show();
    // The parts come back here but the energy bar does not; DrawStatusBar shows it again when its
    // own conditions are met.
    ShowParts(mDoorParts, true);
    ShowParts(mWheelParts, true);
    if (RunningGame() != nullptr && mEquipment != nullptr)
    {
        for (EObject* part : mEquipment->mParts)
        {
            kit::Entity* entity = part != nullptr ? part->GetEntity() : nullptr;
            if (entity == nullptr)
                continue;
            entity->SetVisibleBitmask(kShownMask);
            entity->SetTraceAccuracy(kit::kTracePolygons);
        }
    }
    if (IsEditorMode())
        ShowParts(mSuperstructureParts, true);
}

void EVehicle::ApplyTechniques(const TechniqueList& list, bool additionalPasses)
{
    EGenericObject::ApplyTechniques(list, additionalPasses);
    if (mEquipment != nullptr)
    {
        for (EObject* part : mEquipment->mParts)
        {
            // Equipment on a cell that is not visible is left out, so it keeps the techniques it
            // had.
            if (part != nullptr && part->IsOnVisibleCell())
                part->ApplyTechniques(list, additionalPasses);
        }
    }
    // One answer from the vehicle's prototype holds for its wheels, doors and superstructures, so
    // the parts cast shadows just when the vehicle does.
    const bool shadows = PrototypeCastsShadow();
    for (ChildModelMap* parts : {&mWheelParts, &mDoorParts, &mSuperstructureParts})
    {
        for (auto& [key, part] : *parts)
        {
            (void)key;
            // Emitter parts are skipped, as are parts that are disabled or have no entity to work
            // on.
            if (!part.mEnabled || part.mEntity == nullptr || part.mEmitter)
                continue;
            ApplyTechniquesToEntity(part.mEntity, list, additionalPasses);
            if (BaseGameEntity* game = AsGameEntity(part.mEntity))
                game->SetCastShadows(shadows);
            const uint32_t mask = part.mEntity->GetVisibleBitmask();
            // Just bit 31 changes, so the part's visibility in the other contexts is kept: mask 1
            // becomes 0x80000001 with shadows and goes back to 1 without.
            part.mEntity->SetVisibleBitmask(shadows ? (mask | kShadowBit) : (mask & ~kShadowBit));
        }
    }
}

// ---- Releasing ----

void EVehicle::ReleaseParts()
{
    for (auto& [key, part] : mDoorParts)
    {
        (void)key;
        // Entities are removed before the map is cleared, because the entries hold the pointers
        // needed to reach them.
        RemoveChildEntity(part);
    }
    mDoorParts.clear();
    // The records hold indexes into the models of the removed parts, so they go too;
    // UpdateChildModels collects them again with the new parts.
    mDoorOpenAnims.clear();
    mDoorCloseAnims.clear();
    mDoorClosedAnims.clear();
    // the movers stay; they swing nothing until the parts come back
    for (auto& [key, mover] : mDoorMovers)
    {
        (void)key;
        mover.SetEntity(nullptr);
    }
    for (auto& [key, part] : mWheelParts)
    {
        (void)key;
        RemoveChildEntity(part);
    }
    mWheelParts.clear();
    // The kinds are filed under entity pointers. Left behind, an old entry could match a new
    // entity that happens to get the same address.
    mWheelKinds.clear();
    if (IsEditorMode())
    {
        for (auto& [key, part] : mSuperstructureParts)
        {
            (void)key;
            RemoveChildEntity(part);
        }
        mSuperstructureParts.clear();
    }
}

void EVehicle::ReleaseDoorMovers()
{
    // Unlike ReleaseParts, this destroys the movers themselves, so the next use of a rotating door
    // makes a new one.
    mDoorMovers.clear();
}

void EVehicle::DestroyEntity(uint8_t keepIcon)
{
    EGenericObject::DestroyEntity(keepIcon);
    // The parts go together with the main entity, whatever keepIcon says.
    ReleaseParts();
}

// ---- Debug drawing ----

void EVehicle::DrawDebug() const
{
    if (!s_debug.GetBool())
        return;
    if (mFireObject != nullptr)
        mFireObject->DrawDebug();
    const auto* prototype = dynamic_cast<const EVehiclePrototype*>(mPrototype);
    if (prototype == nullptr)
        return;
    kit::Renderer& renderer = kit::GetRenderer();
    const auto drawAxes = [&](const std::vector<std::unique_ptr<EPrototypeChild>>& list)
    {
        for (const auto& child : list)
        {
            if (child == nullptr)
                continue;
            // The axes come from the definitions and the vehicle's own transform, so they mark
            // where the parts are mounted and do not follow an open door or a turning wheel.
            const kit::Vector at = mRotation * child->mPosition + mPosition;
            const kit::Matrix3 axes = mRotation * child->mRotation;
            // Column 0, 1 and 2 of the matrix are the part's x, y and z directions, drawn in red,
            // green and blue with a length of 50.
            for (int32_t axis = 0; axis < 3; ++axis)
                renderer.DrawSingleLine(at, at + axes.Column(axis) * kAxisLength, kAxisColours[axis],
                                        kAxisWidth);
        }
    };
    drawAxes(prototype->mDoors);
    drawAxes(prototype->mWheels);
    if (IsEditorMode())
        drawAxes(prototype->mSuperstructures);
}
