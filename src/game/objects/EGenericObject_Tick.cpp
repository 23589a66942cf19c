// The per-frame update of generic objects: the host update and the client
// update with their steps (selection marker, burn stage, pulled object,
// linked person, contamination, the client's route interpolation and the
// use-progress bar). Path following is in EGenericObject_Path.cpp.

#include "game/objects/EGenericObject.h"

#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"

#include "game/actions/EAction.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouterPath.h"
#include "game/scene/EScene.h"
#include "game/scene/PrototypeAnimation.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/EScreenMask.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/ConsoleVarHandle.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitProfiling.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// The network blend of a rotation towards the received one.
kit::Matrix3 BlendRotation(const kit::Matrix3& from, const kit::Matrix3& to)
{
    // With no running game there is nothing to blend with, so the received rotation is taken over
    // at once.
    const QOR::Game* game = RunningGame();
    if (game == nullptr)
        return to;
    kit::Quaternion result;
    game->BlendRotation(result, kit::Quaternion::FromMatrix(from), kit::Quaternion::FromMatrix(to));
    return result.ToMatrix();
}

// "r_debug": every object's update asks (its value is read each time).
bool DebugBoxesOn()
{
    static ConsoleVarHandle debug("r_debug");
    const ConsoleVar* var = debug.Get();
    // A variable that cannot be found counts as off.
    return var != nullptr && var->GetBool();
}

kit::Matrix3 TurnAboutVertical(float radians)
{
    return kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), radians);
}

// The height difference is left out: (3, 4, 2) gives 5.
float GroundLength(const kit::Vector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Into -180 .. 180 degrees.
float WrapDegrees(float degrees)
{
    // Both bounds are kept as they are: 540 becomes 180 and -190 becomes 170.
    while (degrees > 180.0f)
        degrees -= 360.0f;
    while (degrees < -180.0f)
        degrees += 360.0f;
    return degrees;
}

} // namespace

// Returns true when the action list asks for its owner's removal or when FollowPath ends the
// update early. The client path always returns false.
bool EGenericObject::Tick()
{
    // The flag is shared by all objects, so the profiling element is added once and not once per
    // object.
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        kit::GetProfiling().AddElement("GenericObject update");
    }
    // A replica runs neither the action list nor path following; its movement comes from received
    // state.
    if (InReplicaGame())
        return UpdateClient();
    return Update();
}

bool EGenericObject::Update()
{
    SyncFromPhysics();

    // The flag is cleared before the test below, so the queue resumes in the same update in which
    // the animation ends. Until then no action is advanced.
    if (mWaitForAnimation && IsAnimationFinished())
        mWaitForAnimation = false;
    if (!mWaitForAnimation && mActionList.Update() == kActionDoneRemoveOwner)
    {
        // The object is hidden and the rest of the update skipped; the caller learns of the
        // removal from the result.
        Hide();
        return true;
    }

    if (mPlacementDirty)
        UpdatePlacement();
    UpdateSelectionMarker();
    UpdateBurnStage();
    // When this returns true, the attached objects, contamination and sounds are not updated in
    // this frame.
    if (FollowPath())
        return true;

    // Taken after FollowPath, so that whatever hangs on this object follows this frame's movement.
    // The copies also give all three steps the same transform.
    const kit::Vector position = mPosition;
    const kit::Matrix3 rotation = mRotation;
    UpdateCarriedPerson(position, rotation);
    UpdatePulledObject(position, rotation);
    UpdateLinkedPerson(position, rotation);

    // a lone blinking traffic light steps on its own
    if (mTrafficState == 3 && mTrafficGroup == 0)
        UpdateTrafficLight();

    SpreadContamination();
    // The answer is worked out from the queue here and stored, since CanTakeOrders returns the
    // stored flag in a client game.
    mCanTakeOrders = CanTakeOrders();
    UpdateAttachedSounds();
    if (mEntity != nullptr && !IsBoxEmpty() && DebugBoxesOn())
        kit::GetRenderer().DrawBoundingBox(kit::BoundingBox(GetBoxMin(), GetBoxMax()), 0xFF0000FFu, 2.0f);
    return false;
}

bool EGenericObject::UpdateClient()
{
    // This moves the object, so it has to run before the transform is copied for the carried,
    // pulled and linked objects; otherwise they would trail a frame behind.
    UpdateClientState();
    SyncFromPhysics();
    UpdateSelectionMarker();
    const kit::Vector position = mPosition;
    const kit::Matrix3 rotation = mRotation;
    UpdateCarriedPerson(position, rotation);
    UpdatePulledObject(position, rotation);
    UpdateLinkedPerson(position, rotation);
    UpdateAttachedSounds();
    if (mEntity != nullptr && !IsBoxEmpty() && DebugBoxesOn())
        kit::GetRenderer().DrawBoundingBox(kit::BoundingBox(GetBoxMin(), GetBoxMax()), 0xFF0000FFu, 2.0f);
    return false;
}

bool EGenericObject::CanTakeOrders() const
{
    if (InClientGame())
        return mCanTakeOrders;
    // An empty queue takes orders. Otherwise only the head counts; actions waiting behind it are
    // not asked.
    const EAction* head = mActionList.GetHead();
    return head == nullptr || head->IsInterruptible();
}

// A step of 0 sets the speed at once. Any other step only stores the target, and RampPathSpeed
// then adds the step on each call. The step's sign must point from the current speed to the
// target: with speed 5, target 2 and step 1, the first call reaches 6, counts as past the target
// and drops straight to 2.
void EGenericObject::SetSpeed(float value, float step)
{
    if (step == 0.0f)
    {
        mPathSpeed = value;
        return;
    }
    mPathSpeedStep = step;
    mPathTargetSpeed = value;
}

void EGenericObject::RampPathSpeed()
{
    if (mPathSpeedStep == 0.0f)
        return;
    mPathSpeed += mPathSpeedStep;
    // The comparison depends on the direction of the ramp. From 2 to 5 in steps of 1 the speed
    // goes 3, 4, 5; the next call reaches 6, is set back to 5 and ends the ramp by clearing the
    // step.
    const bool passed = mPathSpeedStep < 0.0f ? mPathSpeed < mPathTargetSpeed : mPathSpeed > mPathTargetSpeed;
    if (passed)
    {
        mPathSpeed = mPathTargetSpeed;
        mPathSpeedStep = 0.0f;
    }
}

BLString EGenericObject::GetCurrentAnimationName() const
{
    const PrototypeAnimation* animation = mAnimationPlayer.GetCurrentAnimation();
    return animation != nullptr ? animation->mName : BLString();
}

bool EGenericObject::IsInView(bool strict) const
{
    // The margin of 500 beyond the object's own radius counts objects just outside the view as
    // visible.
    if (kit::GetMainRenderContext().IsSphereVisible(mPosition, GetRadius2D() + 500.0f))
        return true;
    // A non-strict query also accepts an object with net interest in a network game, even if this
    // camera does not see it.
    return !strict && InNetworkGame() && GetNetInterest() != 0;
}

void EGenericObject::UpdateSelectionMarker()
{
    // The first marker decides: without it the second is not touched either.
    if (mSelectionMarker == nullptr)
        return;
    // A bitmask of 0 hides the mesh but keeps it, so it can be shown again without being rebuilt.
    auto hideMarkers = [this]
    {
        for (const std::shared_ptr<kit::MeshBufferObject>& marker : {mSelectionMarker, mSelectionMarker2})
            if (marker != nullptr)
                marker->SetVisibleBitmask(0);
    };

    // Cutscenes and camera flights hide the markers whatever the selection. Nothing has to restore
    // them afterwards, as the next normal update finds the bitmask at 0 and sets it again.
    const EMission* mission = RunningMission();
    const EScene* scene = EScene::GetInstance();
    if ((mission != nullptr && mission->GetCutsceneController().IsCutsceneRunning()) ||
        (scene != nullptr && scene->GetCurrentCameraFlight() != nullptr))
    {
        hideMarkers();
        return;
    }

    const bool network = InNetworkGame();
    const bool own = !network || mOwner == ActingPlayerIndex();
    // -1 means no marker, 0 selected and idle, 1 selected and busy, 2 not selected but
    // commandable.
    int32_t mode = -1;
    // A selected object that cannot be commanded keeps its marker as long as a reason for that is
    // set.
    if (IsSelected() && own && (mCommandable || mCommandDisableReason != 0))
    {
        // A replica does not run the queue, so it judges idleness by the current action kind.
        const bool idle = InReplicaGame() ? mCurrentActionKind == 0 : mActionList.IsEmpty();
        mode = idle ? 0 : 1;
    }
    else if (IsCommandable() && own)
    {
        mode = 2;
    }
    if (mode < 0)
    {
        hideMarkers();
        return;
    }
    // The colour is copied only when the mode changes. Modes 0 and 1 share one colour; only mode 2
    // differs.
    if (mode != mMarkerColourMode)
    {
        const float idleColour[4] = {0.5f, 0.9f, 0.9f, 0.8f};
        const float otherColour[4] = {1.0f, 0.4f, 0.3f, 0.3f};
        std::copy(mode == 2 ? otherColour : idleColour, (mode == 2 ? otherColour : idleColour) + 4,
                  mMarkerColour);
        mMarkerColourMode = mode;
    }

    PlaceSelectionMarker(mPosition);
    // The angle is reduced in double precision before it becomes a float, so the turning stays
    // smooth at large timer values. At 12 degrees per time unit a full turn takes 30 units.
    const double degrees = std::fmod(kit::GetTimer().GetTime() * 12.0, 360.0);
    const kit::Matrix3 turn = TurnAboutVertical(static_cast<float>(degrees) * kit::kDegToRad);
    for (const std::shared_ptr<kit::MeshBufferObject>& marker : {mSelectionMarker, mSelectionMarker2})
    {
        if (marker == nullptr)
            continue;
        marker->SetRotation(turn);
        if (marker->GetVisibleBitmask() == 0)
            marker->SetVisibleBitmask(0xFFFFFFFFu);
    }
}

void EGenericObject::UpdateBurnStage()
{
    if (mHeatBarTime > 0)
        --mHeatBarTime;

    // Stays false unless a burning fire object in a house is found below, so the signal also goes
    // out when the list is empty.
    bool signal = false;
    const size_t count = mFireObjects.size();
    if (count > 0)
    {
        int32_t active = 0;
        float temperature = 0.0f;
        for (const EActor* actor : mFireObjects)
        {
            // empty entries (a shadow copy's, a fire object never made) are passed by
            const auto* fire = static_cast<const EFireObject*>(actor);
            if (fire == nullptr || !fire->IsActive())
                continue;
            ++active;
            if (fire->IsFireBurning())
                temperature += fire->GetTemperature();
        }
        // The divisor is the number of all entries, inactive and empty ones included: two fires
        // burning at 100 among four entries give 50.
        mAverageFireTemperature = temperature / static_cast<float>(count);

        float fuel = 0.0f;
        // Once stage 4 is reached the fuel is no longer summed and stays 0, which the char
        // calculation below relies on.
        if (mBurnStage != 4)
        {
            for (const EActor* actor : mFireObjects)
            {
                const auto* fire = static_cast<const EFireObject*>(actor);
                if (fire == nullptr || !fire->IsActive())
                    continue;
                fuel += fire->GetFuel();
                if (fire->IsInHouse() && fire->IsFireBurning())
                    signal = true;
            }
            const float all = static_cast<float>(active);
            EMission* mission = RunningMission();
            // The limits grow with the number of active fire objects. With four of them, stage 1
            // ends below 2.0 fuel and stage 2 at 0.02 or less. The stage moves at most one step
            // per update, so the mission hears of the half-burned state before the burned-down
            // one.
            if (mBurnStage == 1 && fuel < all * 0.5f)
            {
                SetBurnStage(2);
                if (mission != nullptr)
                    mission->OnObjectHalfBurned(this);
            }
            else if (mBurnStage == 2 && fuel <= all * 0.005f)
            {
                SetBurnStage(4);
                if (mission != nullptr)
                    mission->OnObjectBurnedDown(this);
                signal = false;
            }
        }

        // with no active fire object there is nothing to measure the char by:
        // it stays as it is
        if (active > 0)
        {
            // The render effect is rebuilt only after a noticeable loss of fuel, not in every
            // frame. With 1.5 fuel left in three active objects the char is (1 - 0.5) * 0.8 = 0.4.
            // In stage 4 the fuel is 0, which gives the full 0.8; the stored sum is then 0 as
            // well, so the rebuild does not repeat.
            const float drop = mLastFuelSum - fuel;
            if ((mBurnStage == 4 && drop > 0.05f) || (mBurnStage != 4 && drop > 0.1f))
            {
                mLastFuelSum = fuel;
                mCharAmount = (1.0f - fuel / static_cast<float>(active)) * 0.8f;
                BuildRenderEffect();
            }
        }
    }
    SetFireSignal(signal);
}

void EGenericObject::UpdatePulledObject(const kit::Vector& position, const kit::Matrix3& rotation)
{
    if (mPulledObjectId == -1)
        return;
    EScene* scene = EScene::GetInstance();
    EGenericObject* pulled = scene != nullptr ? scene->GetGenericObject(mPulledObjectId) : nullptr;
    if (pulled == nullptr)
        return;

    // Only the length of the offset is used: the pulled object sits that far back along this
    // object's local x axis, whatever direction the offset has.
    const float distance = mPullOffset.Length();
    const kit::Matrix3 pulledRotation = rotation * mPullRotation;
    const kit::Vector behind = rotation * kit::Vector(distance, 0.0f, 0.0f);
    kit::Vector point(position.x - behind.x, position.y - behind.y, position.z - behind.z, 1.0f);

    // The ground is queried from 50 above the point, so that ground somewhat higher than the
    // puller is still found.
    const float ground =
        scene->GetGrid().GetGroundHeight(kit::Vector(point.x, point.y, point.z + 50.0f, 1.0f));
    const float height = pulled->IsBoxEmpty() ? 0.0f : pulled->GetBoxMax().z - pulled->GetBoxMin().z;
    const float rest = distance - height;
    float z = ground + rest;
    // Ground that would put the object more than 50 above or below the puller is disregarded. With
    // the puller at 0, ground at -100 and a rest of 20, z would be -80, so it becomes 20.
    if (std::fabs(z - position.z) > 50.0f)
        z = position.z + rest;
    point.z = z;

    // The computed height serves as offset only for placement 0; any other placement gets 0.
    pulled->SetHeightOffset(pulled->mPlacement != 0 ? 0.0f : z);
    pulled->MoveTo(point, pulledRotation, true);
}

void EGenericObject::UpdateLinkedPerson(const kit::Vector& position, const kit::Matrix3& rotation)
{
    if (mLinkedPersonId == -1)
        return;
    EScene* scene = EScene::GetInstance();
    EPerson* person = scene != nullptr ? scene->GetPerson(mLinkedPersonId) : nullptr;
    if (person == nullptr)
        return;

    // The anchor offset is in this object's local frame and must be turned before it is added to
    // the position.
    kit::Vector offset;
    person->GetAnchorOffset(offset);
    const kit::Vector turned = rotation * offset;
    const kit::Vector target(position.x + turned.x, position.y + turned.y, position.z + turned.z, 1.0f);
    // A client only writes the transform; placement, height offset and MoveTo are left to the
    // host.
    if (InClientGame())
    {
        person->SetTransformRaw(target, rotation);
        return;
    }
    if (person->mPlacement != mPlacement)
        person->SetPlacement(mPlacement);
    if (mPlacement == 0)
        person->SetHeightOffset(mHeightOffset);
    if (person->IsSelected())
        person->PlaceSelectionMarker(target);
    person->MoveTo(target, rotation, true);
}

void EGenericObject::SpreadContamination()
{
    if (!mContaminationSource)
        return;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // A source carried by something other than a person, such as a vehicle, does not spread. One
    // carried by a person still does.
    if (mCarrierId != -1)
    {
        const EGenericObject* carrier = scene->GetGenericObject(mCarrierId);
        if (carrier != nullptr && carrier->GetType() != kActorPerson)
            return;
    }
    ERouteFinder* finder = ERouteFinder::GetInstance();
    if (finder == nullptr)
        return;

    const float radius = mContaminationRadius;
    std::vector<EActor*> hits;
    // The box is unlimited in height and square on the ground, so it only preselects. With a
    // radius of 100, a person 80 away on both axes is in the box but about 113 away, and the
    // distance test below rejects them.
    finder->QueryBox(kit::Vector(mPosition.x - radius, mPosition.y - radius, -3.4e38f),
                     kit::Vector(mPosition.x + radius, mPosition.y + radius, 3.4e38f), hits, 0);
    // the hits are looked up again by identifier: a contamination may
    // change the world
    std::vector<int32_t> ids;
    for (const EActor* hit : hits)
        if (hit->GetType() == kActorPerson && hit != this)
            ids.push_back(hit->GetId());

    for (const int32_t id : ids)
    {
        EPerson* victim = scene->GetPerson(id);
        // The house must match too, so contamination does not pass between inside and outside or
        // from one house to another. People already contaminated are skipped, so the consequences
        // below apply once.
        if (victim == nullptr || victim->IsInVehicle() || victim->IsCarried() ||
            victim->GetCarrierId() != -1 || victim->IsContaminated() || victim->mHouseId != mHouseId)
            continue;
        if ((victim->GetPosition() - mPosition).Length() > radius)
            continue;
        // The attempt can fail, so the state is read again before any consequences follow.
        victim->TryContaminate(mContaminationKind, mCulpritId);
        if (!victim->IsContaminated())
            continue;

        // A contaminated person hands its own culprit on to a victim that has none, and the
        // incident handling below is then skipped.
        if (mType == kActorPerson && mCulpritId != -1 && victim->mCulpritId == -1)
        {
            victim->mCulpritId = mCulpritId;
            continue;
        }
        const QOR::Game* game = RunningGame();
        EFreeplay* freeplay = EFreeplay::GetController();
        EFreeplay::IncidentRecord* incident = freeplay != nullptr ? freeplay->GetCurrentIncident() : nullptr;
        if (game == nullptr || !game->IsFreeplay() || mIncidentRole != 27 || incident == nullptr ||
            incident->mActive == 0)
            continue;
        // This caps the energy at three quarters of the maximum and never raises it: with a
        // maximum of 200, 180 drops to 150 while 120 stays.
        victim->mEnergy = std::min(victim->mEnergy, victim->mMaxEnergy * 0.75f);
        victim->mCulpritId = incident->mId;
        const EAction* head = victim->GetCurrentAction();
        // Squad members are left to the player, and an action that cannot be interrupted is not
        // disturbed by the wait.
        if (victim->GetRoleType() != kPersonRoleSquad && (head == nullptr || head->IsInterruptible()))
            victim->PushWait(4, 600.0f);
    }
}

EAction* EGenericObject::PushWait(int32_t mode, float seconds)
{
    return PushAction<EActionWait>(mode, seconds);
}

void EGenericObject::UpdateClientState()
{
    EActor::UpdateClientState();
    const float frameTime = TickSeconds();

    if (IsFree())
    {
        if (mKinematic && mRoutePath != nullptr && mRoutePath->GetNodeCount() > 0)
        {
            // Out of the camera's view, two updates are only counted and the third does the
            // movement for all three, which saves route work. The strict query ignores net
            // interest here.
            if (!IsInView(true) && mRouteUpdateCount < 2)
            {
                ++mRouteUpdateCount;
            }
            else
            {
                // Covers the skipped frames as well: after two of them the count is 2 and dt is
                // three frame times.
                const float dt = frameTime * static_cast<float>(mRouteUpdateCount + 1);
                // Limits the gap to the server's distance to 1000 either way, so the correction
                // below stays bounded.
                mRouteDistance = std::clamp(mRouteDistance, mRouteDistanceServer - 1000.0f,
                                            mRouteDistanceServer + 1000.0f);
                // The speed factor grows while the server is ahead, shrinks while it is behind,
                // and is drawn back towards 1. With a factor of 1, a gap of 500 and dt 0.1 it
                // becomes 1.1, then 1.095. The clamp keeps the object between half and double
                // speed, so it neither stops nor races.
                float catchUp = (mRouteDistanceServer - mRouteDistance) * 0.002f * dt + mRouteCatchUp;
                catchUp = catchUp + (1.0f - catchUp) * 0.5f * dt;
                mRouteCatchUp = std::clamp(catchUp, 0.5f, 2.0f);
                const float step = mReplicatedSpeed * 50.0f * mRouteCatchUp * dt;
                const float length = mRoutePath->GetLength();
                mRouteDistance = std::clamp(mRouteDistance + step, 0.0f, length);
                mRouteDistanceServer = std::clamp(mRouteDistanceServer + step, 0.0f, length);

                kit::Vector point;
                float heading = 0.0f;
                mRoutePath->GetPlacementAtDistance(mRouteDistance, point, heading);
                point.w = 1.0f;
                const float routeHeight = point.z;
                // The object keeps its own height unless the route is more than 2000 away from it;
                // only then is the route's height taken over.
                if (std::fabs(point.z - mPosition.z) <= 2000.0f)
                    point.z = mPosition.z;
                const kit::Matrix3 turn = TurnAboutVertical(heading);
                const bool vehicle = mType == kActorVehicle;
                const int32_t function = vehicle ? static_cast<EVehicle*>(this)->GetFunctionType() : 0;
                if (vehicle && (function == 303 || function == 411))
                    mHeightOffset = routeHeight;
                // After skipped frames the step is a larger jump, so the transform is set
                // directly. The counter may be cleared only after this test.
                if (mRouteUpdateCount > 0)
                    SetTransformRaw(point, turn);
                else
                    MoveTo(point, turn, true);
                mRouteUpdateCount = 0;
                LayTrackMark(kit::Vector(std::cos(heading), std::sin(heading), 0.0f), mPosition);
                if (vehicle)
                {
                    const float ahead = mRoutePath->GetDirectionAtDistance(mRouteDistance + step);
                    // The difference has to be wrapped: from a heading of 170 to -170 degrees it
                    // is -340, but the real turn is 20.
                    mSteerAngle = WrapDegrees((ahead - heading) * kit::kRadToDeg);
                }
                // The net copy is kept level with the route movement. Otherwise the branch below,
                // once the route is gone, would find an old position in it and pull the object
                // back.
                if (EGenericObject* copy = static_cast<EGenericObject*>(GetNetCopy()))
                {
                    copy->mPosition = mPosition;
                    copy->mRotation = mRotation;
                }
            }
        }
        else if (!mPhysicsDriven && GetNetCopy() != nullptr)
        {
            const auto* copy = static_cast<const EGenericObject*>(GetNetCopy());
            const kit::Vector received = copy->mPosition;
            const bool moved =
                received.x != mPosition.x || received.y != mPosition.y || received.z != mPosition.z;
            float turnDifference = 0.0f;
            for (int i = 0; i < 9; ++i)
                turnDifference += std::fabs(copy->mRotation.m[i] - mRotation.m[i]);
            // The small threshold keeps rounding differences from counting as a turn.
            const bool turned = turnDifference > 0.001f;
            if (moved || turned)
            {
                kit::Vector position = mPosition;
                if (moved)
                {
                    const kit::Vector gap = received - mPosition;
                    const float gapLength = gap.Length();
                    const float stepLength = frameTime * mReplicatedSpeed * 50.0f;
                    // The received position is taken over directly when the speed is close to
                    // zero, when this step would reach it, or when the gap is over 500. At speed 2
                    // and a frame time of 0.05 the step is 5, so a gap of 3 is closed at once
                    // instead of being overshot.
                    if (mReplicatedSpeed < 0.01f || stepLength >= gapLength || gapLength > 500.0f)
                    {
                        position = kit::Vector(received.x, received.y, received.z, 1.0f);
                        UpdateTrackPosition(position);
                    }
                    else
                    {
                        // Dividing by the ground length keeps the horizontal speed the same on
                        // slopes: a gap of (3, 4, 2) gives (0.6, 0.8, 0.4). An almost vertical gap
                        // would divide by nearly zero, so it is normalized instead.
                        const kit::Vector direction = std::fabs(gap.x) < 0.01f && std::fabs(gap.y) < 0.01f
                                                          ? gap.Normalized()
                                                          : gap / GroundLength(gap);
                        position = mPosition + direction * stepLength;
                        LayTrackMark(direction, position);
                    }
                }
                const kit::Matrix3 rotation = turned ? BlendRotation(mRotation, copy->mRotation) : mRotation;
                if (moved && mReplicatedSpeed <= 0.01f)
                    SetTransformRaw(position, rotation);
                else
                    MoveTo(position, rotation, false);
            }
        }
    }

    // the use-progress bar
    if (mProgress < 0.0f)
    {
        for (EScreenMask* mask : {mProgressBarBack.get(), mProgressBar.get()})
            if (mask != nullptr && mask->IsShown())
                mask->Hide();
        return;
    }
    if (mProgressBarBack == nullptr)
        mProgressBarBack = std::make_unique<EScreenMask>(false, 0x200000u, -1);
    if (mProgressBar == nullptr)
        mProgressBar = std::make_unique<EScreenMask>(true, 0x200000u, -1);
    float x = 0.0f;
    float y = 0.0f;
    // If the centre cannot be projected there is no screen position, so both masks are hidden.
    if (!kit::GetMainRenderContext().Project2D(GetCenter(), x, y))
    {
        mProgressBarBack->Hide();
        mProgressBar->Hide();
        return;
    }
    // The back is 42 by 10 and leaves a border of 1 around the bar, whose full width is 40. A
    // progress of 0.25 fills 10 of it from the left.
    mProgressBarBack->SetRect(x - 21.0f, y - 5.0f, x + 21.0f, y + 5.0f, 130, 130, 235, 255);
    mProgressBar->SetRect(x - 20.0f, y - 4.0f, x - 20.0f + 40.0f * mProgress, y + 4.0f, 0, 0, 220, 255);
    if (!mProgressBarBack->IsShown())
        mProgressBarBack->Show();
    if (!mProgressBar->IsShown())
        mProgressBar->Show();
}
