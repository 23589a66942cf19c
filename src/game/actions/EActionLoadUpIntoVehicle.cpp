/*
 * Brings a drone back into its carrier in five steps, one call of a step method per Update: fly
 * above the dock, turn to its heading, sink onto it, stop the animations and store the drone.
 * FlyOver measures the docking place once and leaves height and heading in fields for the later
 * steps, so it has to run first. The flight itself is done by other actions inserted in front of
 * this one, which resumes with the turn. Store makes the handover, hiding the drone and showing
 * the carrier's dock model in its place.
 */
#include "game/actions/EActionLoadUpIntoVehicle.h"

#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFFireDrone.h"
#include "game/vehicles/EVFPoliceDrone.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitEntity.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <cmath>

namespace
{

// How a shown child model is drawn and traced.
constexpr uint32_t kShownMask = 1;
constexpr int32_t kShownTraceAccuracy = 7;
constexpr float kFullTurn = 2.0f * kBLPi;

float GroundHeight(const kit::Vector& at)
{
    // Without a scene the ground counts as height 0.
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGrid().GetGroundHeight(at) : 0.0f;
}

// Mask 1, traced, its effect on.
void ShowChildModel(ChildModelState& state)
{
    // The flag is set even when there is no entity, so the state still records that the child is
    // meant to be shown.
    state.mVisible = true;
    if (state.mEntity == nullptr)
        return;
    state.mEntity->SetVisibleBitmask(kShownMask);
    state.mEntity->SetTraceAccuracy(kShownTraceAccuracy);
    if (!state.mEmitter)
        return;
    const Emitter* emitter = AsEmitter(state.mEntity);
    if (ParticleEffect* effect = emitter != nullptr ? emitter->GetParticleEffect() : nullptr)
        effect->SetEnabled(true);
}

// The drone's equipment forgets that the drone is out.
void ClearInFlight(EGenericObject& drone)
{
    // A dynamic_cast of a null pointer gives null, so a drone that is no vehicle or has no
    // equipment passes through both tests unchanged.
    const EVehicle* vehicle = EActor::AsVehicle(&drone);
    EVehicleFunction* equipment = vehicle != nullptr ? vehicle->GetEquipment() : nullptr;
    if (auto* police = dynamic_cast<EVFPoliceDrone*>(equipment))
        police->mLaunched = false;
    else if (auto* fire = dynamic_cast<EVFFireDrone*>(equipment))
        fire->mLaunched = false;
}

} // namespace

EActionLoadUpIntoVehicle::EActionLoadUpIntoVehicle()
{
    // No step below lifts this, so the docking stays uninterruptible from the approach to the
    // storing.
    mInterruptible = false;
}

bool EActionLoadUpIntoVehicle::Init(EGenericObject* owner, EGenericObject* carrier)
{
    EAction::Init(owner);
    // A carrier takes one object at a time: one that already contains something is refused before
    // any flight begins.
    if (carrier == nullptr || !carrier->GetContainedIds().empty())
        return false;
    mCarrier = carrier->GetId();
    mState = kStateFlyOver;
    mDockHeight = 0.0f;
    mDockHeading = 0.0f;
    return true;
}

// ---- Docking place

const EPrototypeChild* EActionLoadUpIntoVehicle::FindDockChild(const EGenericObject& carrier)
{
    // The first child with a valid id and the dock name wins, ignoring case. The prototype keeps
    // ownership of the returned child, so callers only borrow it.
    const EPrototype* prototype = carrier.GetPrototype();
    if (prototype == nullptr)
        return nullptr;
    for (const auto& child : prototype->GetChildren())
    {
        if (child != nullptr && child->mId >= 0 && child->mName.EqualsNoCase(kDockChildName))
            return child.get();
    }
    return nullptr;
}

kit::Vector EActionLoadUpIntoVehicle::FindDockingPlace(const EGenericObject& carrier, float& heading)
{
    const EPrototypeChild* child = FindDockChild(carrier);
    // Without a dock child the drone heads for the carrier's own position. The heading is not
    // written then and keeps the 0 that Init gave it.
    if (child == nullptr)
        return carrier.GetPosition();
    const kit::Matrix3& rotation = carrier.GetRotation();
    // The child's offset is in the carrier's own axes, so it is rotated first and moved
    // afterwards. An unrotated carrier at (100, 50, 10) with an offset of (0, 0, 5) gives (100,
    // 50, 15).
    kit::Vector place =
        rotation * kit::Vector(child->mPosition.x, child->mPosition.y, child->mPosition.z, 0.0f);
    place = kit::Vector(place.x + carrier.GetPosition().x, place.y + carrier.GetPosition().y,
                        place.z + carrier.GetPosition().z, 1.0f);
    heading = HeadingFromMatrix(child->mRotation * rotation);
    return place;
}

// ---- The steps

float EActionLoadUpIntoVehicle::NextTurnHeading(float current, float target, bool& done)
{
    // A step that would pass the target ends on it exactly and reports done. Equal headings take
    // the lower branch, where current minus the step lies below the target, so the turn is done in
    // its first call.
    done = false;
    float next = 0.0f;
    if (target > current)
    {
        next = current + kTurnStep;
        if (target < next)
            done = true;
    }
    else
    {
        next = current - kTurnStep;
        if (target > next)
            done = true;
    }
    if (done)
        next = target;
    // A heading of exactly one full turn becomes 0, so the result stays below a full turn.
    if (next >= kFullTurn)
        next -= kFullTurn;
    return next;
}

float EActionLoadUpIntoVehicle::DescentStep(float aboveDock)
{
    // Near the dock the step shrinks in a straight line, from the full step at kDescentSlowdown to
    // kDescentEase of it at the dock. Halfway down that stretch the factor is (1 + kDescentEase) /
    // 2.
    if (aboveDock < kDescentSlowdown)
        return (aboveDock / kDescentSlowdown * (1.0f - kDescentEase) + kDescentEase) * kDescentStep;
    return kDescentStep;
}

int32_t EActionLoadUpIntoVehicle::Update()
{
    if (mOwner == nullptr)
        return kActionFailed;
    const EScene* scene = EScene::GetInstance();
    EVehicle* carrier = scene != nullptr ? scene->GetVehicle(mCarrier) : nullptr;
    // The carrier is looked up and tested on each step, as it may vanish during the flight. Only
    // Store would otherwise make the owner commandable again, so it is done here before failing.
    if (carrier == nullptr || carrier->mDestroyed != 0 || (carrier->GetFlags() & kCarrierUnusableFlags) != 0)
    {
        mOwner->SetCommandable(true, 0);
        return kActionFailed;
    }
    switch (mState)
    {
    case kStateFlyOver:
        FlyOver(*carrier);
        return kActionRunning;
    case kStateTurn:
        Turn();
        return kActionRunning;
    case kStateDescend:
        Descend();
        return kActionRunning;
    case kStateStopAnimations:
        StartStopAnimations(*carrier);
        return kActionRunning;
    default:
        // Store answers false while the stop animation still plays, which keeps the action running
        // and calls Store again on the next step.
        return Store(*carrier) ? kActionDone : kActionRunning;
    }
}

void EActionLoadUpIntoVehicle::FlyOver(EVehicle& carrier)
{
    // Place and heading are read only here. The turn and the descent work from the stored values
    // and do not ask the carrier again.
    const kit::Vector place = FindDockingPlace(carrier, mDockHeading);
    mOwner->SetInGrid(false);
    mDockHeight = place.z;
    const EVehicle* drone = EActor::AsVehicle(mOwner);
    const float flightHeight = drone != nullptr && drone->GetFunctionType() == kFireDroneType
                                   ? kFlightHeightFireDrone
                                   : kFlightHeight;
    // The approach point is measured from the ground below the dock, not from the dock itself. The
    // dock height is kept separately as the end of the descent.
    const kit::Vector above(place.x, place.y, GroundHeight(place) + flightHeight, 1.0f);
    // the move's actions go in front of this one, which goes on turning when
    // it is the head again
    mOwner->GoToGroundPoint(1, above, false);
    mState = kStateTurn;
}

void EActionLoadUpIntoVehicle::Turn()
{
    bool done = false;
    // The heading is read back from the owner's rotation, so no turning progress needs saving. The
    // step that reports done is still applied below, and the descent begins on the next Update.
    const float heading = NextTurnHeading(HeadingFromMatrix(mOwner->GetRotation()), mDockHeading, done);
    if (done)
        mState = kStateDescend;
    kit::Matrix3 rotation;
    MakeRotationZ(heading, rotation);
    mOwner->MoveTo(mOwner->GetPosition(), rotation, true);
}

void EActionLoadUpIntoVehicle::Descend()
{
    if (mOwner->GetPlacement() != EGenericObject::kPlacementFree)
        mOwner->SetPlacement(EGenericObject::kPlacementFree);
    const kit::Vector position = mOwner->GetPosition();
    // The last step is cut at the dock. With the dock at 15, a drone at 15.4 and a step of 1, the
    // result 14.4 becomes 15 and the state moves on.
    float height = position.z - DescentStep(position.z - mDockHeight);
    if (height < mDockHeight)
    {
        height = mDockHeight;
        mState = kStateStopAnimations;
    }
    // The height offset and the position get the same height, so the two agree after each step.
    mOwner->SetHeightOffset(height);
    mOwner->SetPosition(kit::Vector(position.x, position.y, height, 1.0f));
}

void EActionLoadUpIntoVehicle::StartStopAnimations(EVehicle& carrier)
{
    if (carrier.GetFunctionType() == kFireDroneCarrierType)
    {
        // These go to the carrier's own animation and action list; the step order of this action
        // is not affected.
        carrier.PlayAnimation(BLString("x_stop"), 1, 0, 0);
        carrier.PushAction<EActionSwitchAnim>(1, BLString("none"), false);
    }
    // Store waits for this animation, so it has to start before the state changes.
    mOwner->PlayAnimation(BLString("stop"), 1, 0, 0);
    mState = kStateStore;
}

bool EActionLoadUpIntoVehicle::Store(EVehicle& carrier)
{
    // Nothing is changed before this test, so Store can be called repeatedly until the animation
    // is over.
    if (!mOwner->IsAnimationFinished())
        return false;
    mOwner->PlayAnimation(BLString("idle"), 1, 0, 0);
    // Both sides of the containment are set, as the carrier's contained list is what Init checks
    // for the next docking.
    mOwner->SetContainer(&carrier);
    carrier.AddContained(mOwner);
    mOwner->Hide();
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->RemoveFromSelection(mOwner);
    // The drone itself is hidden now, and the child model at the dock stands in for it. A carrier
    // without that child, or without a model entry for its id, skips this and the storing still
    // completes.
    if (const EPrototypeChild* child = FindDockChild(carrier))
    {
        auto entry = carrier.GetChildModels().find(child->mId);
        if (entry != carrier.GetChildModels().end())
            ShowChildModel(entry->second);
    }
    // The launched flag goes down before the carrier refreshes its command states, so a state that
    // depends on it finds the drone back home.
    ClearInFlight(*mOwner);
    carrier.UpdateCommandStates(true);
    mOwner->SetCommandable(true, 0);
    carrier.SetCommandable(true, 0);
    carrier.PlayAnimation(BLString("stop"), 1, 0, 0);
    carrier.PushAction<EActionSwitchAnim>(0, BLString("none"), false);
    return true;
}

// ---- Information and records

void EActionLoadUpIntoVehicle::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mCarrier);
}

bool EActionLoadUpIntoVehicle::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // The dock height and heading are saved because FlyOver does not run again after loading in a
    // later state.
    archive->WriteInt(mCarrier);
    archive->WriteInt(mState);
    archive->WriteFloat(mDockHeight);
    archive->WriteFloat(mDockHeading);
    return true;
}

bool EActionLoadUpIntoVehicle::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t carrier = 0;
    int32_t state = 0;
    float dockHeight = 0.0f;
    float dockHeading = 0.0f;
    in.Int(carrier);
    in.Int(state);
    in.Float(dockHeight);
    in.Float(dockHeading);
    // a state the action never takes is a damaged record
    if (!in.Ok() || state < kStateFlyOver || state > kStateStore)
        return false;
    // The fields are written only after the whole record has been read and its state found in
    // range, so a rejected record leaves these four as they were.
    mCarrier = carrier;
    mState = state;
    mDockHeight = dockHeight;
    mDockHeading = dockHeading;
    return true;
}
