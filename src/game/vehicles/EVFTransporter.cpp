// What the boat transporter and the low loader share: the dummy, the
// transfer states, the unloaded vehicle, aborts, the save record and the
// network state.

#include "game/vehicles/EVFTransporter.h"

#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionPush.h"
#include "game/controller/ClickHooks.h"
#include "game/controller/GameQueries.h"
#include "game/controller/UnitCatalogue.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EquipmentParts.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "platform/kit/KitEntity.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Visibility mask and trace accuracy of a carried object's child entities.
constexpr uint32_t kChildShownMask = 1;
constexpr int32_t kChildTraceAccuracy = 7;
// An abort's timer: any wait is over.
constexpr float kExpiredTimer = 1e38f;
// Mode 4: abort all, clear and append.
constexpr int32_t kInsertAbortAll = 4;

EScene* Scene()
{
    return EScene::GetInstance();
}

bool SameName(const BLWString& name, const char16_t* expected)
{
    return name.EqualsNoCase(expected);
}

// Sets mVisible even on a child that has no entity yet. Where an entity exists, mask and trace
// accuracy go to 0 together when hiding, and an emitter child also has its particle effect
// switched.
void ShowChildModels(EGenericObject::ChildModelMap& children, bool visible)
{
    for (auto& [id, child] : children)
    {
        (void)id;
        child.mVisible = visible;
        if (child.mEntity == nullptr)
            continue;
        child.mEntity->SetVisibleBitmask(visible ? kChildShownMask : 0u);
        child.mEntity->SetTraceAccuracy(visible ? kChildTraceAccuracy : 0);
        if (child.mEmitter)
        {
            const Emitter* emitter = AsEmitter(child.mEntity);
            if (ParticleEffect* effect = emitter != nullptr ? emitter->GetParticleEffect() : nullptr)
                effect->SetEnabled(visible);
        }
    }
}

} // namespace

// The one shared set of hooks, built on the first call and handed out by mutable reference.
// QueueEvent tests queueEvent before calling it, so the hook may stay unset.
TransporterHooks& GetTransporterHooks()
{
    static TransporterHooks hooks;
    return hooks;
}

EVFTransporter::EVFTransporter(EVehicle* vehicle, int32_t type, const Traits& traits)
    : EVehicleFunction(vehicle, type), mTraits(traits)
{
}

EVFTransporter::~EVFTransporter()
{
    // The qualified name fixes which Release runs: by now a derived class's part is already gone,
    // and an override there could not be reached.
    EVFTransporter::Release();
}

// Init, both finish states and the save read change the load through here, so that mLoaded and the
// vehicle's mRampDown stay equal.
void EVFTransporter::SetLoaded(bool loaded)
{
    mLoaded = loaded;
    // what the landing-stage markers and the object counters read
    if (mVehicle != nullptr)
        mVehicle->mRampDown = loaded;
}

// ---- The dummy ----

EVehicle* EVFTransporter::FindVehicle(int32_t id)
{
    const EScene* scene = Scene();
    // A negative identifier gives null without asking the scene, so the -1 of an unset identifier
    // can be passed in as it is.
    return scene != nullptr && id >= 0 ? scene->GetVehicle(id) : nullptr;
}

// Looks the scene dummy up again on each call instead of keeping a pointer to it. While
// mDummyLinked is false the result is null even if mDummyId holds a number, which is the state
// between reading a save and OnLoaded.
EVehicle* EVFTransporter::GetDummy() const
{
    if (!mDummyLinked)
        return nullptr;
    if (mDummyId == kLocalDummy)
        return mLocalDummy.get();
    return FindVehicle(mDummyId);
}

// Reads the first three prototype children by position: carried vehicle, upper ramp end, lower
// ramp end. Each pose is taken only if the child also has the name given in mTraits; otherwise
// that pose keeps the value it had.
bool EVFTransporter::Init()
{
    if (mVehicle == nullptr)
        return true;
    // a second Init starts without the first one's dummy
    Release();
    const EPrototype* prototype = mVehicle->GetPrototype();
    const auto* children = prototype != nullptr ? &prototype->GetChildren() : nullptr;
    // Needs at least three children. With two, nothing is read, not even the carried name, and the
    // truck starts empty.
    const bool withChildren = children != nullptr && children->size() > 2 && (*children)[0] != nullptr;
    if (withChildren)
    {
        const EPrototypeChild& first = *(*children)[0];
        mCarriedPrototypeName = first.mFileName;
        if (mCarriedPrototypeName.IsEmpty() && first.GetPrototype() != nullptr)
            mCarriedPrototypeName = first.GetPrototype()->GetFileName();
        // Name and prototype file are kept whether or not the child matches mCarriedChild below;
        // CreateUnloadedVehicle later uses them to find the vehicle to make.
        mCarriedName = first.mName;
    }
    mDummyId = -1;
    SetLoaded(false);
    mUnloadId = 0;
    mLandingStageId = -1;
    if (withChildren)
    {
        const EPrototypeChild& first = *(*children)[0];
        if (SameName(first.mName, mTraits.mCarriedChild))
        {
            mCarriedOffset.mPosition = kit::Vector(first.mPosition.x, first.mPosition.y, first.mPosition.z);
            mCarriedOffset.mRotation = first.mRotation;
            // no dummy where the server's arrives or nothing plays; the
            // truck counts as loaded all the same
            if (!InClientGame() && !IsEditorMode())
                MakeDummy();
            SetLoaded(true);
        }
        const EPrototypeChild* upper = (*children)[1].get();
        if (upper != nullptr && SameName(upper->mName, mTraits.mUpperChild))
        {
            mRampUpper.mPosition = kit::Vector(upper->mPosition.x, upper->mPosition.y, upper->mPosition.z);
            mRampUpper.mRotation = upper->mRotation;
        }
        const EPrototypeChild* lower = (*children)[2].get();
        if (lower != nullptr && SameName(lower->mName, mTraits.mLowerChild))
        {
            mRampLower.mPosition = kit::Vector(lower->mPosition.x, lower->mPosition.y, lower->mPosition.z);
            mRampLower.mRotation = lower->mRotation;
        }
    }
    mState = kIdle;
    return true;
}

// Makes the dummy in one of two ways. For a vehicle with creation flag 0 it is a scene object
// known by its identifier; for any other flag it is a private vehicle owned by mLocalDummy and
// marked with kLocalDummy. Without a prototype, neither is made.
void EVFTransporter::MakeDummy()
{
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    EPrototype* prototype =
        manager != nullptr ? manager->GetPrototype(BLWString(mTraits.mDummyPrototype)) : nullptr;
    EScene* scene = Scene();
    if (prototype == nullptr)
        return;
    if (mVehicle->GetCreationFlag() == 0)
    {
        if (scene == nullptr)
            return;
        EActor* made = scene->CreateObject(prototype, -1);
        EVehicle* dummy = EActor::AsVehicle(made);
        if (dummy == nullptr)
        {
            // a dummy prototype of another kind makes no dummy
            if (made != nullptr)
                scene->RemoveActor(made);
            return;
        }
        scene->ReleaseVehicleSlot(dummy, false);
        mDummyId = dummy->GetId();
        // Identifier and link must both be set before AttachDummy, which fetches the dummy through
        // GetDummy and would get null without them.
        mDummyLinked = true;
        AttachDummy();
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->RemoveObject(dummy);
        return;
    }
    mLocalDummy = std::make_unique<EVehicle>(prototype, mVehicle->GetCreationFlag());
    mLocalDummy->InitInstance();
    mDummyId = kLocalDummy;
    mDummyLinked = true;
}

// Used for a dummy made here and for one named by the network. It leaves the dummy outside the
// grid, not selectable and not commandable, so that it acts as a part of the truck.
void EVFTransporter::AttachDummy()
{
    EVehicle* dummy = GetDummy();
    if (dummy == nullptr || mVehicle == nullptr)
        return;
    // picking the dummy picks the truck
    equipmentparts::PointEntityAtVehicle(*dummy, *mVehicle);
    AttachDummyExtras(*dummy);
    dummy->SetInGrid(false);
    dummy->mSelectable = false;
    dummy->SetCommandable(false, 0);
}

// Turns a pose relative to the truck into a world pose, using the truck entity's transform. With
// the truck at (10, 20, 0) and a quarter turn that maps x onto y, an offset of (2, 0, 0) becomes
// (0, 2, 0) and the result is (10, 22, 0).
void EVFTransporter::PoseOnTruck(const Pose& pose, kit::Vector& position, kit::Matrix3& rotation) const
{
    kit::Vector base;
    kit::Matrix3 turn;
    equipmentparts::EntityTransform(*mVehicle, base, turn);
    const kit::Vector offset = turn * pose.mPosition;
    position = kit::Vector(base.x + offset.x, base.y + offset.y, base.z + offset.z, 1.0f);
    rotation = turn * pose.mRotation;
}

void EVFTransporter::HoldDummy()
{
    if (mVehicle == nullptr)
        return;
    EVehicle* dummy = GetDummy();
    // A linked scene dummy that can't be found has been deleted, which differs from never having
    // had one: here the link and the part list are dropped, while the plain null case below
    // changes nothing.
    if (mDummyLinked && mDummyId != kLocalDummy && dummy == nullptr)
    {
        // the scene deleted the dummy
        Release();
        mParts.clear();
        return;
    }
    if (dummy == nullptr)
        return;
    // The turn comes from PoseRotation, and only the base position comes from the entity;
    // entityRotation is fetched because EntityTransform hands out both.
    const kit::Matrix3 turn = equipmentparts::PoseRotation(*mVehicle);
    kit::Vector base;
    kit::Matrix3 entityRotation;
    equipmentparts::EntityTransform(*mVehicle, base, entityRotation);
    const kit::Vector offset = turn * mCarriedOffset.mPosition;
    dummy->SetTransformRaw(kit::Vector(base.x + offset.x, base.y + offset.y, base.z + offset.z, 1.0f),
                           turn * mCarriedOffset.mRotation);
}

// Switches the flag, child models and lights of a carried object. Null is accepted, so a
// FindVehicle result can be passed straight in. It is separate from Show and Hide, which is why
// the finish and abort steps call both.
void EVFTransporter::SetCarriedVisible(bool visible, EGenericObject* object)
{
    if (object == nullptr)
        return;
    if (visible)
        object->ClearFlags(kCarriedInvisibleFlag);
    else
        object->SetFlags(kCarriedInvisibleFlag);
    ShowChildModels(object->GetChildModels(), visible);
    // Doors and wheels sit in maps of their own that only vehicles have, so they need this extra
    // pass.
    if (EVehicle* vehicle = EActor::AsVehicle(object))
    {
        ShowChildModels(vehicle->mDoorParts, visible);
        ShowChildModels(vehicle->mWheelParts, visible);
    }
    for (const auto& light : object->GetLights())
    {
        if (light != nullptr)
            light->SetEnabled(visible);
    }
}

// May be called repeatedly: Init, the destructor, OnDestroyed and HoldDummy all use it, and once
// mDummyLinked is false the first block is skipped.
void EVFTransporter::Release()
{
    if (mDummyLinked)
    {
        if (mDummyId == kLocalDummy)
        {
            if (mLocalDummy != nullptr)
            {
                // The private dummy leaves the grid before it is destroyed, so that the grid isn't
                // left with an entry for a dead object.
                mLocalDummy->SetInGrid(false);
                mLocalDummy.reset();
            }
        }
        else if (EVehicle* dummy = FindVehicle(mDummyId))
        {
            // a last-sent copy only names the live truck's dummy
            if (mVehicle == nullptr || !mVehicle->IsNetCopy())
                equipmentparts::RemoveFromScene(*dummy);
        }
    }
    mDummyLinked = false;
    mLocalDummy.reset();
    ForgetDummy();
}

void EVFTransporter::OnDestroyed()
{
    Release();
    mParts.clear();
}

// ---- Per frame ----

bool EVFTransporter::Update()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    // The dummy is pinned to the truck only at rest. During a slide the ramp moves it, and pinning
    // it here as well would pull it back each frame.
    if (mLoaded && mState == kIdle && mDummyLinked)
        HoldDummy();
    UpdateTransfer();
    return true;
}

bool EVFTransporter::UpdateReplica()
{
    // A replica runs the same state machine as the original, so doors and slides advance locally
    // from the state it was given.
    return Update();
}

bool EVFTransporter::UpdateParts(const kit::Vector&)
{
    EVehicle* dummy = GetDummy();
    // mLoaded isn't asked here. An unloaded truck is covered by the hidden test, because the
    // unload hides its dummy when it finishes.
    if (mVehicle == nullptr || dummy == nullptr || dummy->IsHidden() || mState != kIdle)
        return true;
    kit::Vector position;
    kit::Matrix3 rotation;
    PoseOnTruck(mCarriedOffset, position, rotation);
    dummy->SetTransformRaw(position, rotation);
    return true;
}

void EVFTransporter::StartSlide(const kit::Vector& position, const kit::Matrix3& rotation, float endSpeed)
{
    mRamp.Start(position, rotation, endSpeed, 0.0f);
}

// True while the slide is still running. The state machine stays in its state on true and sets the
// next target on false.
bool EVFTransporter::StepSlide()
{
    return mRamp.Step(GetDummy());
}

// The point behind the truck where its circle and the dummy's just touch, taking column 0 of the
// rotation as the forward axis. A truck at x = 100 facing +x with radius 6 and a dummy radius of 3
// gives x = 100 - 9 = 91.
kit::Vector EVFTransporter::BehindPoint(float dummyRadius) const
{
    const kit::Vector back = -mVehicle->GetRotation().Column(0);
    const float reach = mVehicle->GetRadius2D() + dummyRadius;
    const kit::Vector& at = mVehicle->GetPosition();
    return kit::Vector(at.x + back.x * reach, at.y + back.y * reach, at.z + back.z * reach, 1.0f);
}

void EVFTransporter::UpdateTransfer()
{
    mTimer += TickSeconds();
    EVehicle* dummy = GetDummy();
    // mLoaded chooses the direction, so the slide states have two meanings: kFirstSlide runs to
    // the upper ramp end when unloading and to the lower one when loading. The flag must therefore
    // not change before kFinish.
    if (mLoaded)
        UpdateUnload(dummy);
    else
        UpdateLoad(dummy);
}

void EVFTransporter::UpdateUnload(EVehicle* dummy)
{
    // Repeated in each frame of the transfer, including the one that handles kFinish, where the
    // case below then shows the vehicle for good.
    if (mState != kIdle)
        SetCarriedVisible(false, FindVehicle(mUnloadId));
    kit::Vector position;
    kit::Matrix3 rotation;
    switch (mState)
    {
    case kUnloadStart:
        if (!UnloadWaitOver())
        {
            // Update pins the dummy only in kIdle, so the wait before the door opens has to do it
            // itself, or the dummy would stay behind a moving truck.
            HoldDummy();
            break;
        }
        mVehicle->PlayAnimOpenDoor(kLoadDoors, mTraits.mOpenDoorValue, nullptr);
        // The dummy is set free at its carried pose first, so the slide starts exactly where it
        // stood on the truck. From there it goes to the upper ramp end, the lower ramp end and
        // then the place of the unloaded vehicle.
        PoseOnTruck(mCarriedOffset, position, rotation);
        if (dummy != nullptr)
        {
            dummy->SetMoveSpeed(1.0f);
            dummy->SetPlacement(EGenericObject::kPlacementFree);
            dummy->SetPosition(position);
            dummy->SetHeightOffset(position.z);
            dummy->SetRotation(rotation);
        }
        PoseOnTruck(mRampUpper, position, rotation);
        StartSlide(position, rotation, kSlideEndSpeed);
        mState = kFirstSlide;
        break;
    case kFirstSlide:
        if (StepSlide())
            break;
        PoseOnTruck(mRampLower, position, rotation);
        StartSlide(position, rotation, kSlideEndSpeed);
        mState = kSecondSlide;
        break;
    case kSecondSlide:
        if (StepSlide())
            break;
        if (EVehicle* unloaded = FindVehicle(mUnloadId))
        {
            const kit::Vector& at = unloaded->GetPosition();
            // a hidden vehicle stands where it was hidden
            StartSlide(unloaded->IsHidden() ? unloaded->mPlacedPosition : at, unloaded->GetRotation(),
                       kSlideEndSpeed);
        }
        else if (dummy != nullptr)
        {
            // the calculation leaves the dummy as it stood
            const kit::Vector keptPosition = dummy->GetPosition();
            const kit::Matrix3 keptRotation = dummy->GetRotation();
            StartFallbackSlide(*dummy);
            dummy->SetTransformRaw(keptPosition, keptRotation);
        }
        mState = kLastSlide;
        break;
    case kLastSlide:
        if (StepSlide())
            break;
        OnUnloadSlidesDone();
        mState = kFinish;
        break;
    case kFinish:
        SetLoaded(false);
        if (EVehicle* unloaded = FindVehicle(mUnloadId))
        {
            unloaded->Show();
            SetCarriedVisible(true, unloaded);
            unloaded->mSelectable = true;
            unloaded->SetCommandable(true, 0);
        }
        // The dummy is hidden but stays linked: the next load shows the same one again in
        // kLoadSlideStart.
        if (dummy != nullptr)
        {
            SetCarriedVisible(false, dummy);
            dummy->Hide();
        }
        mVehicle->SetCommandable(true, 0);
        // From here on the vehicle is an ordinary one, and a later abort must not delete it.
        mUnloadMade = false;
        mState = kIdle;
        break;
    default:
        break;
    }
}

void EVFTransporter::UpdateLoad(EVehicle* dummy)
{
    kit::Vector position;
    kit::Matrix3 rotation;
    switch (mState)
    {
    case kLoadOpenDoor:
        mVehicle->PlayAnimOpenDoor(kLoadDoors, mTraits.mOpenDoorValue, nullptr);
        // Restarts the clock, which has been running since before the load, so that the wait in
        // the next state counts from the opening of the door.
        mTimer = 0.0f;
        mState = kLoadSlideStart;
        break;
    case kLoadSlideStart:
    {
        if (!LoadWaitOver())
            break;
        mTimer = 0.0f;
        EVehicle* loaded = FindVehicle(mLoadId);
        if (dummy != nullptr)
        {
            dummy->Show();
            if (loaded != nullptr)
            {
                // The damage travels with the load: a vehicle loaded with energy 40 gives the
                // dummy 40, and CreateUnloadedVehicle copies the dummy's 40 to the vehicle it
                // makes.
                dummy->mEnergy = loaded->mEnergy;
                const kit::Vector at = loaded->IsHidden() ? loaded->mPlacedPosition : loaded->GetPosition();
                dummy->SetPlacement(EGenericObject::kPlacementFree);
                dummy->SetPosition(at);
                dummy->SetRotation(loaded->GetRotation());
                dummy->SetHeightOffset(at.z);
            }
            dummy->SetMoveSpeed(1.0f);
        }
        PoseOnTruck(mRampLower, position, rotation);
        StartSlide(position, rotation, kLoadFirstSlideEndSpeed);
        // Hidden only after the dummy has taken over its pose, since the position to read depends
        // on whether the vehicle is hidden.
        if (loaded != nullptr)
            loaded->Hide();
        mState = kFirstSlide;
        break;
    }
    case kFirstSlide:
        if (StepSlide())
            break;
        // Played once per load, because the state changes in the same step.
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->PlaySample3DAt(BLWString(kWinchSample), mVehicle->GetPosition());
        PoseOnTruck(mRampUpper, position, rotation);
        StartSlide(position, rotation, kSlideEndSpeed);
        mState = kSecondSlide;
        break;
    case kSecondSlide:
        if (StepSlide())
            break;
        PoseOnTruck(mCarriedOffset, position, rotation);
        StartSlide(position, rotation, kSlideEndSpeed);
        mState = kLastSlide;
        break;
    case kLastSlide:
        if (StepSlide())
            break;
        OnLoadSlidesDone();
        mState = kFinish;
        break;
    case kFinish:
        if (dummy != nullptr)
        {
            if (ERouteFinder* router = ERouteFinder::GetInstance())
                router->RemoveObject(dummy);
            dummy->mSelectable = true;
        }
        // This also sends the next UpdateTransfer down the unload path, where kIdle does nothing
        // until StartUnload.
        SetLoaded(true);
        mVehicle->SetCommandable(true, 0);
        mState = kIdle;
        break;
    default:
        break;
    }
}

// ---- Starting and stopping transfers ----

void EVFTransporter::QueueEvent(TransferEvent event, EVehicle* object) const
{
    // Events are queued only by a serving game; a client or a single game skips the hook.
    if (!InServingGame())
        return;
    const TransporterHooks& hooks = GetTransporterHooks();
    if (hooks.queueEvent)
        hooks.queueEvent(mVehicle, event, object);
}

// Takes command of the truck away until kFinish or AbortTransfer gives it back. Refuses null and a
// truck that is already loaded.
bool EVFTransporter::StartLoad(EVehicle* object)
{
    if (object == nullptr || mLoaded || mVehicle == nullptr)
        return false;
    QueueEvent(TransferEvent::StartLoad, object);
    mVehicle->SetCommandable(false, 0);
    PrepareLoad(*object);
    if (const auto& reset = GetClickHooks().resetCommandBar)
        reset();
    // Kept as an identifier, so a vehicle that leaves the scene during the load is simply not
    // found any more.
    mLoadId = object->GetId();
    mState = kLoadOpenDoor;
    return true;
}

// With an object, the caller's vehicle is unloaded and an abort leaves it in the scene. With null,
// a vehicle is made from the carried name, and mUnloadMade records that an abort has to delete it.
bool EVFTransporter::StartUnload(EVehicle* object)
{
    if (!mLoaded || mVehicle == nullptr)
        return false;
    if (object != nullptr)
    {
        mUnloadId = object->GetId();
        mUnloadMade = false;
        SetCarriedVisible(false, object);
    }
    else
    {
        if (!CreateUnloadedVehicle(mUnloadId))
        {
            mState = kIdle;
            mVehicle->ClearActions();
            return false;
        }
        // In a client game the creation succeeds with identifier -1, so nothing counts as made
        // there.
        mUnloadMade = mUnloadId >= 0;
    }
    QueueEvent(TransferEvent::StartUnload, FindVehicle(mUnloadId));
    mVehicle->SetCommandable(false, 0);
    mState = kUnloadStart;
    mTimer = 0.0f;
    return true;
}

void EVFTransporter::AbortTransfer(EVehicle* object, bool load)
{
    // kFinish isn't aborted: the slides are over, and the next update completes the transfer.
    if (mState == kIdle || mState == kFinish || mVehicle == nullptr)
        return;
    if (object != nullptr)
        SetCarriedVisible(true, object);
    QueueEvent(load ? TransferEvent::AbortLoad : TransferEvent::AbortUnload, nullptr);
    mTimer = kExpiredTimer;
    mState = load ? AbortLoadState() : kUnloadStart;
    // One forced step with the wait expired puts things back. An unload stopped in kSecondSlide
    // returns to kUnloadStart, which sets the dummy on its carried pose again; the slide that step
    // starts is dropped by the kIdle that follows.
    Update();
    mState = kIdle;
    mVehicle->PlayAnimCloseDoor(kLoadDoors, 0.0f, nullptr);

    // what the interrupted transfer took away comes back
    mVehicle->SetCommandable(true, 0);
    // An aborted load: the real vehicle was hidden in favour of the dummy, so the two change
    // places again.
    if (!mLoaded)
    {
        if (EVehicle* loaded = FindVehicle(mLoadId))
        {
            loaded->Show();
            SetCarriedVisible(true, loaded);
            loaded->mSelectable = true;
            loaded->SetCommandable(true, 0);
        }
        if (EVehicle* dummy = GetDummy())
        {
            SetCarriedVisible(false, dummy);
            dummy->Hide();
        }
    }
    else if (mUnloadMade && !InClientGame())
    {
        // the vehicle made for this unload goes; the truck keeps its load
        if (EVehicle* unloaded = FindVehicle(mUnloadId))
        {
            if (EScene* scene = Scene())
            {
                // Taken out of the selection before it is deleted, so that the selection doesn't
                // keep a deleted vehicle.
                scene->RemoveFromSelection(unloaded);
                scene->DeleteActor(unloaded);
            }
        }
        mUnloadId = -1;
    }
    mUnloadMade = false;
}

bool EVFTransporter::CreateUnloadedVehicle(int32_t& id)
{
    // Stays -1 on each failing path, and is written only when the vehicle is complete.
    id = -1;
    // the server's vehicle arrives through the network
    if (InClientGame())
        return true;
    EScene* scene = Scene();
    if (mVehicle == nullptr || scene == nullptr || !MayCreateUnloadedVehicle())
        return false;
    const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    const VehicleUnit* unit = catalogue != nullptr ? catalogue->FindVehicle(mCarriedName) : nullptr;
    if (unit == nullptr)
    {
        ConsolePrintf(mTraits.mWrongIdText, mCarriedName.GetText());
        return false;
    }
    // The current settings win, then the unit's first ones, then none. The prototype file comes
    // from the chosen settings if they name one, else from the truck's own child; without
    // settings, seats and transport places keep the prototype's values.
    const VehicleSettings* settings = unit->GetCurrentSettings();
    if (settings == nullptr && !unit->mSettings.empty())
        settings = unit->mSettings.front().get();
    const BLWString file =
        settings != nullptr && !settings->mPrototype.IsEmpty() ? settings->mPrototype : mCarriedPrototypeName;
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    EPrototype* prototype = manager != nullptr ? manager->GetPrototype(file) : nullptr;
    if (prototype == nullptr)
        return false;
    EActor* made = scene->CreateObject(prototype, -1);
    EVehicle* vehicle = EActor::AsVehicle(made);
    if (vehicle == nullptr)
    {
        if (made != nullptr)
            scene->RemoveActor(made);
        return false;
    }
    SetUpUnloadedVehicle(*vehicle, settings);
    vehicle->SetOwner(mVehicle->GetOwner());
    if (settings != nullptr)
    {
        vehicle->SetNumSeats(settings->mSpace, true);
        vehicle->SetNumTransportPlaces(settings->mLoadSpace, true);
    }

    kit::Vector position;
    kit::Matrix3 rotation;
    UnloadPose(position, rotation);
    // Placed at the unload pose first, because FindFreeSpot works on the vehicle and changes
    // position to the spot it finds; the second SetPosition below applies that. The rotation stays
    // that of the unload pose.
    vehicle->PlaceCustom(position, rotation);
    vehicle->SetPosition(position);
    vehicle->SetRotation(rotation);

    const ERouteFinder* router = ERouteFinder::GetInstance();
    // A missing route finder counts as no free spot, so the unload fails rather than placing the
    // vehicle unchecked.
    if (router == nullptr || !router->FindFreeSpot(vehicle, position, kFreeSpotRadius, 0))
    {
        ConsolePrintf("%s", mTraits.mNoFreeSpotText);
        // the vehicle takes itself away; the push refuses a head that may
        // not be interrupted
        vehicle->PushAction<EActionDeleteOwner>(kInsertAbortAll);
        return false;
    }
    vehicle->SetPosition(position);
    SetCarriedVisible(false, vehicle);
    vehicle->mSelectable = false;
    vehicle->SetCommandable(false, 0);
    FinishUnloadedVehicle(*vehicle);
    if (EVehicle* dummy = GetDummy())
        vehicle->mEnergy = dummy->mEnergy;
    id = vehicle->GetId();
    return true;
}

// ---- After a save was read ----

void EVFTransporter::OnLoaded()
{
    // The save read stores only the dummy's identifier; the link is made here, when the saved
    // vehicles can be looked up.
    if (mDummyId < 0 || !MayRelinkDummy())
        return;
    EVehicle* dummy = FindVehicle(mDummyId);
    mDummyLinked = dummy != nullptr;
    if (dummy == nullptr)
        return;
    // The entity's user data has to point to the truck again, so that picking the dummy still
    // picks the truck.
    if (kit::Entity* entity = dummy->GetEntity())
        entity->SetUserData(mVehicle);
    RelinkDummyExtras(*dummy);
    const bool transferring = mState != kIdle && mState != kFinish;
    // An empty truck at rest hides its dummy. A load saved in the middle of a slide shows it,
    // although mLoaded is still false.
    SetCarriedVisible(mLoaded || transferring, dummy);
}

// ---- Records ----

bool EVFTransporter::WriteMapData(BLFile*)
{
    return true;
}

bool EVFTransporter::ReadMapData(BLFile*)
{
    return true;
}

bool EVFTransporter::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // The order and types here must match SerializeFrom exactly. The landing stage is written only
    // if HasLandingStage, so both sides have to give the same answer. mUnloadMade isn't written;
    // the read derives it.
    archive->WriteBool(mLoaded);
    archive->WriteInt(mLoadId);
    archive->WriteInt(mUnloadId);
    archive->WriteInt(mDummyId);
    archive->WriteInt(mState);
    archive->WriteFloat(mTimer);
    if (HasLandingStage())
        archive->WriteInt(mLandingStageId);
    archive->WriteFloat(mVehicle != nullptr ? mVehicle->mAnimationPlayer.GetTime() : 0.0f);
    return mRamp.SerializeTo(archive);
}

bool EVFTransporter::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    bool loaded = false;
    int32_t loadId = 0, unloadId = 0, dummyId = -1, state = kIdle, stage = -1;
    float timer = 0.0f, animationTime = 0.0f;
    // Everything goes into locals first. Members change only after both the plain values and the
    // ramp have been read, so a short record leaves the truck as it was.
    saverecord::Reader read(archive);
    read.Bool(loaded);
    read.Int(loadId);
    read.Int(unloadId);
    read.Int(dummyId);
    read.Int(state);
    read.Float(timer);
    if (HasLandingStage())
        read.Int(stage);
    read.Float(animationTime);
    if (!read.Ok())
        return false;
    EVFLoadingRamp ramp;
    if (!ramp.SerializeFrom(archive))
        return false;

    // only the saved dummy comes back (OnLoaded finds it by its
    // identifier): a dummy that Init made is not the saved one. A save read
    // takes a scene one out with the other actors Init registered during
    // it; any other read takes it out here. A local one stays when the record keeps
    // a local one.
    if (mDummyLinked && mDummyId == kLocalDummy && dummyId != kLocalDummy)
    {
        mLocalDummy.reset();
        mDummyLinked = false;
    }
    else if (mDummyLinked && mDummyId != kLocalDummy && dummyId != mDummyId)
    {
        // The link is dropped in either case, but a dummy on this list is left for the save read
        // to take out, so it isn't removed twice.
        const std::vector<int32_t>& noted = GetActorsMadeOnLoad();
        const bool leavesWithLoad = std::find(noted.begin(), noted.end(), mDummyId) != noted.end();
        EVehicle* made = FindVehicle(mDummyId);
        if (made != nullptr && !leavesWithLoad && mVehicle != nullptr && !mVehicle->IsNetCopy())
            equipmentparts::RemoveFromScene(*made);
        mDummyLinked = false;
    }
    SetLoaded(loaded);
    mLoadId = loadId;
    mUnloadId = unloadId;
    mDummyId = dummyId;
    mState = state;
    mTimer = timer;
    if (HasLandingStage())
        mLandingStageId = stage;
    mRamp = ramp;
    // the unload of a serving machine made its vehicle
    mUnloadMade = mLoaded && mState != kIdle && mUnloadId >= 0 && !InClientGame();
    const EScene* scene = Scene();
    if (mVehicle != nullptr && (scene == nullptr || !scene->IsBuildingNetworkCopy()))
        mVehicle->mAnimationPlayer.SetTime(animationTime, false);
    return true;
}

// ---- Network state ----

int32_t EVFTransporter::WriteNetworkState(EArchive* stream, int32_t mode)
{
    if (stream == nullptr)
        return 0;
    // Mode 0 only asks: 2 while the dummy's identifier has yet to go out, 0 afterwards. Nothing is
    // written to the stream.
    if (mode == 0)
        return mDummySent ? 0 : 2;
    // Once the identifier has been sent in mode 1, later calls write just a 0 byte, which
    // ReadNetworkState takes as no change.
    const bool mark = !mDummySent;
    stream->WriteUChar(mark ? 1 : 0);
    if (!mark)
        return 0;
    if (mVehicle != nullptr)
        mVehicle->SetNetRoundsWaited(0);
    if (mode == 1)
    {
        stream->WriteInt(mDummyId);
        mDummySent = true;
    }
    return 1;
}

void EVFTransporter::ReadNetworkState(EArchive* stream)
{
    if (stream == nullptr)
        return;
    uint8_t mark = 0;
    const int32_t got = stream->ReadUChar(&mark);
    // A read counts as complete whether the stream reports 1 or 8 for the byte, and below 4 or 32
    // for the integer. Anything else leaves the dummy as it was.
    if ((got != 1 && got != 8) || mark != 1)
        return;
    int32_t id = -1;
    const int32_t read = stream->ReadInt(&id);
    if (read != 4 && read != 32)
        return;
    mDummyId = id;
    EVehicle* dummy = FindVehicle(id);
    // If the named vehicle isn't in the scene, the identifier is kept but the link stays off, so
    // GetDummy gives null.
    mDummyLinked = dummy != nullptr;
    if (dummy == nullptr)
        return;
    dummy->SetContainer(mVehicle);
    AttachDummy();
}
