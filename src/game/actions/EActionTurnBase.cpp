/*
 * Brings a vehicle's turntable ladder to bear on a target in fixed phases: draw in, elevate,
 * rotate, extend. Update finds the ladder and target anew each time, and on its first run ends at
 * once if NeedsToMove sees nothing to gain. Step advances the current phase and sets mRecompute
 * when drawing in is over; the next Update then calls ComputeAim and stores the wanted angles and
 * extension that the later phases work towards. ComputeAim also serves NeedsToMove, with a flag
 * that changes how the aim point is chosen. The winch loop lasts as long as the action.
 */
#include "game/actions/EActionTurnBase.h"

#include "game/actions/EActionBasket.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitCollision.h"
#include "platform/kit/KitEntity.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kDegreesPerRadian = 57.29578f;
// The command kinds of the target position: a burning house, a ladder the
// mission places, any other target.
constexpr int32_t kBurningHouseKind = 26;
constexpr int32_t kPlacedLadderKind = 29;
constexpr int32_t kPlainKind = 8;
// The aim point lies this far above the target position and the contact.
constexpr float kAimRaise = 90.0f;
// A point this far below the basket is reached without raising the ladder.
constexpr float kBelowBasket = -100.0f;
// The basket's offset added to the ladder's length, and for a point below.
constexpr float kBasketOffset = 230.0f;
constexpr float kBasketOffsetBelow = 130.0f;
// The movement test's tolerances.
constexpr float kElevationTolerance = 5.0f;
constexpr float kRotationTolerance = 10.0f;
constexpr float kReachTolerance = 50.0f;
// The steps per update and the gap that ends each phase.
constexpr float kRetractStep = -2.0f;
constexpr float kElevateStep = 1.0f;
constexpr float kRotateStep = 2.0f;
constexpr float kExtendStep = 2.0f;
constexpr float kPhaseGap = 2.0f;
// The segments the trace ignores: l1 to l3.
constexpr int32_t kTracedSegments = 3;

bool IsHouseKind(const EGenericObject& object)
{
    const int32_t type = object.GetType();
    return type == kActorHouse || type == kActorOpenHouse;
}

bool MissionPlacesLadder()
{
    // This mode has three effects below: it selects another kind of target position, keeps the aim
    // point even when the trace is blocked, and skips the drawing in.
    const EMission* mission = RunningMission();
    return mission != nullptr && mission->IsSpecialMode();
}

void SetAccuracy(const EObject* part, int32_t accuracy)
{
    if (part == nullptr)
        return;
    if (kit::Entity* entity = part->GetEntity())
        entity->SetTraceAccuracy(accuracy);
}

// The ladder's own parts and the vehicle's door entries are left out of the
// trace while it runs, and picked precisely again afterwards.
void SetLadderTraceAccuracy(EVehicle& vehicle, EVFTurntableLadder& ladder, bool tracing)
{
    // The values restored are fixed ones, not those found before the trace: a custom box for the
    // basket, polygons for the segments and the child entities.
    SetAccuracy(ladder.GetBasket(), tracing ? kit::kTraceIgnore : kit::kTraceCustomBox);
    const int32_t others = tracing ? kit::kTraceIgnore : kit::kTracePolygons;
    for (int32_t k = 0; k < kTracedSegments; ++k)
        SetAccuracy(ladder.GetSegment(k), others);
    for (kit::Entity* entity : vehicle.mChildEntities)
    {
        if (entity != nullptr)
            entity->SetTraceAccuracy(others);
    }
}

// The flattened direction as a unit vector; false when it has no length.
bool Flatten(kit::Vector& direction)
{
    // Height is dropped before the length is taken, so a vertical direction has length zero and is
    // left unchanged.
    const float length = std::hypot(direction.x, direction.y);
    if (length <= 0.0f)
        return false;
    direction = kit::Vector(direction.x / length, direction.y / length, 0.0f, 1.0f);
    return true;
}

// One step of a phase: towards the wanted value while 2 or more remain;
// false when the phase is over.
template <typename Move>
bool StepTowards(float current, float wanted, float step, Move move)
{
    // The value stops near the goal, not on it: from 0 towards 5 in steps of 1 it ends at 4, where
    // the gap is 1. A step should not exceed the gap of 2, or the value could jump across the goal
    // and back without end.
    if (std::fabs(current - wanted) < kPhaseGap)
        return false;
    move(current <= wanted ? step : -step);
    return true;
}

} // namespace

EActionTurnBase::~EActionTurnBase()
{
    // No phase stops the loop, so this is where it ends, whether the action finished, failed or
    // was removed.
    basketaction::StopLoop(mSound);
}

bool EActionTurnBase::Init(EGenericObject* owner, EGenericObject* target)
{
    if (!EAction::Init(owner) || target == nullptr)
        return false;
    // The target is kept by identifier and looked up on each update, so its deletion makes the
    // action fail instead of leaving a dangling pointer.
    mTargetId = target->GetId();
    mState = kRetract;
    mRecompute = false;
    mStarted = false;
    // These are placeholders. The real values arrive with the recompute that follows kRetract,
    // before the first elevating step.
    mWantedElevation = kInitialElevation;
    mWantedRotation = 0.0f;
    mWantedExtension = 0.0f;
    mMinExtension = kMinExtension;
    return true;
}

bool EActionTurnBase::InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                                     int32_t value2)
{
    (void)value1;
    (void)value2;
    return Init(owner, object);
}

EVehicle* EActionTurnBase::LadderVehicle() const
{
    // The action can run on the vehicle itself or on a person, in which case that person's vehicle
    // is used.
    if (EVehicle* vehicle = EActor::AsVehicle(mOwner))
        return vehicle;
    if (const EPerson* person = EActor::AsPerson(mOwner))
        return person->GetVehicle();
    return nullptr;
}

EActionTurnBase::Aim EActionTurnBase::ComputeAim(EVehicle& vehicle, EVFTurntableLadder& ladder,
                                                 EGenericObject& target, bool forMovementTest) const
{
    Aim aim;
    const bool placesLadder = MissionPlacesLadder();
    const bool house = IsHouseKind(target);
    // The movement test treats a house as burning whether it burns or not; the real aim asks for
    // that position only while there is a fire.
    if (house && (forMovementTest || target.IsBurning()))
        aim.point = target.GetCommandTargetPosition(&vehicle, kBurningHouseKind, nullptr);
    else if (placesLadder)
        aim.point =
            target.GetCommandTargetPosition(forMovementTest ? nullptr : &vehicle, kPlacedLadderKind, nullptr);
    else
        aim.point = target.GetCommandTargetPosition(nullptr, kPlainKind, nullptr);

    const EObject* base = ladder.GetBase();
    const EObject* basket = ladder.GetBasket();
    // This return must stay ahead of the trace setup, since nothing has to be restored yet. The
    // angles, reach and extension keep the defaults of Aim.
    if (base == nullptr || basket == nullptr)
        return aim;
    const kit::Vector basePosition = base->GetPosition();

    aim.point.z += kAimRaise;
    // Nothing may return between this call and its counterpart below, or the ladder's parts would
    // stay invisible to later traces.
    SetLadderTraceAccuracy(vehicle, ladder, true);
    kit::TraceHit hit;
    const int32_t free = kit::GetCollisionToolkit().TraceLine(basePosition, aim.point, -1, base->GetEntity(),
                                                              vehicle.GetEntity(), &hit);
    // Zero means that the line is blocked, and the ladder then aims above the contact instead of
    // the target. The raise is added again because the contact is a new point. A real aim in the
    // mission's special mode keeps the target point.
    if (free == 0 && (forMovementTest || !placesLadder))
        aim.point = kit::Vector(hit.point.x, hit.point.y, hit.point.z + kAimRaise, 1.0f);
    SetLadderTraceAccuracy(vehicle, ladder, false);

    const kit::Vector toPoint = aim.point - basePosition;
    const float length = toPoint.Length();
    const float ladderLength = (basket->GetPosition() - basePosition).Length();
    aim.below = aim.point.z - basket->GetPosition().z <= kBelowBasket;
    // Reach is what is missing beyond the ladder's present length: a point 1500 away with the
    // basket at 900 gives 1500 - (900 + 230) = 370. This is why drawing in comes before the
    // recompute that turns reach into a wanted extension.
    aim.reach = length - (ladderLength + (aim.below ? kBasketOffsetBelow : kBasketOffset));

    // The arc cosine gives the angle from the vertical, and subtracting 90 makes level 0 and
    // straight up -90, so raising the ladder means a smaller pitch. A point at half its distance
    // in height gives 60 - 90 = -30. The clamp keeps rounding from pushing the argument outside
    // the range of acos.
    if (!aim.below && length > 0.0f)
        aim.elevation = std::acos(std::clamp(toPoint.z / length, -1.0f, 1.0f)) * kDegreesPerRadian - 90.0f;

    kit::Vector direction = toPoint;
    kit::Vector forward = vehicle.GetRotation() * kit::Vector(1.0f, 0.0f, 0.0f);
    // If either direction is vertical there is no heading to compare, and the rotation keeps its
    // default.
    if (Flatten(direction) && Flatten(forward))
    {
        float rotation = static_cast<float>(DirectionToHeading(direction) - DirectionToHeading(forward));
        // A difference of 340 becomes -20, the shorter way round.
        if (rotation > 180.0f)
            rotation -= 360.0f;
        else if (rotation < -180.0f)
            rotation += 360.0f;
        // The same direction is now expressed on the side nearest the present yaw. With the yaw at
        // 170 and a rotation of -170 the gap is 340, so the rotation becomes 190 and the ladder
        // turns 20 degrees.
        if (std::fabs(rotation - ladder.mYaw) > 180.0f)
            rotation += rotation < ladder.mYaw ? 360.0f : -360.0f;
        aim.rotation = rotation;
    }

    // The lower limit is applied last and wins, so a negative reach gives the minimum extension,
    // as does a point below the basket.
    aim.extension =
        aim.below ? mMinExtension : std::max(std::min(aim.reach, ladder.GetMaxExtension()), mMinExtension);
    return aim;
}

bool EActionTurnBase::NeedsToMove(EVehicle& vehicle, EVFTurntableLadder& ladder, EGenericObject& target) const
{
    const Aim aim = ComputeAim(vehicle, ladder, target, true);
    const float limitedReach = std::min(aim.reach, ladder.GetMaxExtension());
    // All three must hold: 3 degrees off in pitch, 8 in yaw and a reach of 40 count as pointed,
    // but a yaw error of 12 does not.
    const bool pointed = std::fabs(aim.elevation - ladder.mPitch) < kElevationTolerance &&
                         std::fabs(aim.rotation - ladder.mYaw) < kRotationTolerance &&
                         std::fabs(limitedReach) < kReachTolerance;
    // A fully extended ladder with the point still beyond it also counts as not needing to move,
    // whatever its angles.
    const bool outOfReach = ladder.mExtension >= ladder.GetMaxExtension() && aim.reach > 0.0f;
    return !pointed && !outOfReach;
}

int32_t EActionTurnBase::Update()
{
    EVehicle* vehicle = LadderVehicle();
    EVFTurntableLadder* ladder = basketaction::LadderOf(vehicle);
    EScene* scene = EScene::GetInstance();
    EGenericObject* target = scene != nullptr ? scene->GetGenericObject(mTargetId) : nullptr;
    // Only the ladder is tested, although the vehicle is dereferenced below, so this relies on
    // LadderOf answering null for a null vehicle.
    if (ladder == nullptr || target == nullptr)
        return kActionFailed;

    if (!mStarted)
    {
        mStarted = true;
        // The test comes before the sound, so a ladder that already points at its target ends the
        // action without starting the loop.
        if (!NeedsToMove(*vehicle, *ladder, *target))
            return kActionDone;
        mSound = basketaction::StartLoop(kWinchSound, mOwner);
    }
    if (mRecompute)
    {
        mRecompute = false;
        const Aim aim = ComputeAim(*vehicle, *ladder, *target, false);
        // A negative reach means that the point is nearer than the ladder's present length plus
        // the basket's offset. The action then ends without elevating, and the result depends on
        // whether the ladder holds a target.
        if (aim.reach < 0.0f)
            return ladder->GetTarget() != nullptr ? kActionFailed : kActionDone;
        // The aim is taken once per run and then stays fixed, so a target that moves later is not
        // followed.
        mWantedElevation = aim.elevation;
        mWantedRotation = aim.rotation;
        mWantedExtension = aim.extension;
    }
    return Step(*ladder);
}

int32_t EActionTurnBase::Step(EVFTurntableLadder& ladder)
{
    switch (mState)
    {
    case kRetract:
        // Ending a phase takes an update of its own without moving the ladder. The flag set here
        // is used up by the next Update before it calls Step again.
        if (MissionPlacesLadder() || ladder.mExtension <= mMinExtension)
        {
            mState = kElevate;
            mRecompute = true;
        }
        else
        {
            ladder.Extend(kRetractStep);
        }
        return kActionRunning;
    case kElevate:
        if (!StepTowards(ladder.mPitch, mWantedElevation, kElevateStep,
                         [&](float d) { ladder.RotatePitch(d); }))
            mState = kRotate;
        return kActionRunning;
    case kRotate:
        if (!StepTowards(ladder.mYaw, mWantedRotation, kRotateStep, [&](float d) { ladder.RotateYaw(d); }))
            mState = kExtend;
        return kActionRunning;
    case kExtend:
        // The step takes its sign from the difference, so this phase can also shorten a ladder
        // that is longer than wanted.
        if (!StepTowards(ladder.mExtension, mWantedExtension, kExtendStep,
                         [&](float d) { ladder.Extend(d); }))
            mState = kDone;
        return kActionRunning;
    case kDone:
        return kActionDone;
    // SerializeFrom stores the saved state without a range check, so an unknown value ends up here
    // and fails the action.
    default:
        return kActionFailed;
    }
}

void EActionTurnBase::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTargetId);
    info->SetInt(1, mState);
}

bool EActionTurnBase::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // SerializeFrom reads these fields back in the same order, so both must change together.
    archive->WriteInt(mTargetId);
    archive->WriteInt(mState);
    archive->WriteBool(mRecompute);
    archive->WriteFloat(mWantedElevation);
    archive->WriteFloat(mWantedRotation);
    archive->WriteFloat(mWantedExtension);
    archive->WriteFloat(mMinExtension);
    archive->WriteBool(mStarted);
    archive->WriteInt(mSound);
    return true;
}

bool EActionTurnBase::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Locals take the values first, so a failed read changes none of the members declared by this
    // class.
    int32_t target = -1;
    int32_t state = kRetract;
    bool recompute = false;
    float elevation = 0.0f;
    float rotation = 0.0f;
    float extension = 0.0f;
    float minimum = 0.0f;
    bool started = false;
    int32_t sound = 0;
    if (!maprecord::ReadInt(archive, target) || !maprecord::ReadInt(archive, state) ||
        !maprecord::ReadBool(archive, recompute) || !maprecord::ReadFloat(archive, elevation) ||
        !maprecord::ReadFloat(archive, rotation) || !maprecord::ReadFloat(archive, extension) ||
        !maprecord::ReadFloat(archive, minimum) || !maprecord::ReadBool(archive, started) ||
        !maprecord::ReadInt(archive, sound))
        return false;
    mTargetId = target;
    mState = state;
    mRecompute = recompute;
    mWantedElevation = elevation;
    mWantedRotation = rotation;
    mWantedExtension = extension;
    mMinExtension = minimum;
    mStarted = started;
    // the saved handle named a sample of the session that wrote the record
    basketaction::StopLoop(mSound);
    // The old loop had to be stopped above while its handle was still known. Zero stands for no
    // sound and remains if none can be started below.
    mSound = 0;
    EGameSound* sounds = EGameSound::GetInstance();
    // The saved handle only tells whether a loop was playing. If it was, a new one starts at the
    // owner's position and its own handle is kept.
    if (sound != 0 && sounds != nullptr && mOwner != nullptr)
    {
        const kit::Vector& at = mOwner->GetPosition();
        mSound = sounds->PlaySample3DLocal(BLWString(kWinchSound), at.x, at.y, at.z, true);
    }
    return true;
}
