/*
 * Raises the ladder towards the object it serves, one small movement per update. The first update
 * aims once, turning the target's position into three goals for pitch, yaw and extension, and
 * starts the winch loop. Step then extends a little, elevates, turns and extends fully, and
 * finally marks the basket as up and tells the served object. The goals are saved with the state
 * because a loaded action that has already started does not aim again.
 */
#include "game/actions/EActionBasketUp.h"

#include "game/actions/EActionBasket.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EObject.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitEntity.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kDegreesPerRadian = 57.29578f;
// The picking precision the ladder needs while it works: the basket by its
// custom trace box, the segments and the vehicle's children by polygons.
constexpr int32_t kBasketTraceAccuracy = kit::kTraceCustomBox;
constexpr int32_t kLadderTraceAccuracy = kit::kTracePolygons;

// Accepts a missing part and a part without an entity, so AimAt can pass on what the ladder
// returns.
void SetTraceAccuracy(const EObject* part, int32_t accuracy)
{
    if (part == nullptr)
        return;
    if (kit::Entity* entity = part->GetEntity())
        entity->SetTraceAccuracy(accuracy);
}

// Degrees folded into [-180, 180].
float FoldDegrees(float degrees)
{
    // The difference of two headings can reach almost 360 either way. Folding makes 270 into -90,
    // so the ladder takes the shorter way round.
    while (degrees > 180.0f)
        degrees -= 360.0f;
    while (degrees < -180.0f)
        degrees += 360.0f;
    return degrees;
}

} // namespace

EActionBasketUp::EActionBasketUp()
{
    mInterruptible = false;
}

EActionBasketUp::~EActionBasketUp()
{
    basketaction::StopLoop(mSound);
}

bool EActionBasketUp::Init(EGenericObject* owner)
{
    EAction::Init(owner);
    if (basketaction::LadderOf(owner) == nullptr)
        return false;
    // These goals stay in force when the ladder has no served object, or when its base or basket
    // is missing at aiming time.
    mElevationTarget = kInitialElevation;
    mTurnTarget = kInitialTurn;
    mExtensionTarget = kInitialExtension;
    mPreExtension = kPreExtension;
    mState = 0;
    mSound = 0;
    mStartSound = true;
    return true;
}

// Sets the picking precision of the ladder and the vehicle's children, then works out the goals
// for Step. The precision is set even when a missing base or basket ends the method before the
// goals are computed.
void EActionBasketUp::AimAt(EVehicle& vehicle, EVFTurntableLadder& ladder, EGenericObject& served)
{
    kit::Vector target = served.GetCommandTargetPosition(&vehicle, kTargetKind, nullptr);
    target.z += kTargetRaise;

    SetTraceAccuracy(ladder.GetBasket(), kBasketTraceAccuracy);
    for (int32_t k = 0; k < 4; ++k)
        SetTraceAccuracy(ladder.GetSegment(k), kLadderTraceAccuracy);
    for (auto& [id, child] : vehicle.GetChildModels())
    {
        (void)id;
        if (child.mEntity != nullptr)
            child.mEntity->SetTraceAccuracy(kLadderTraceAccuracy);
    }
    for (kit::Entity* entity : vehicle.mChildEntities)
    {
        if (entity != nullptr)
            entity->SetTraceAccuracy(kLadderTraceAccuracy);
    }

    const EObject* base = ladder.GetBase();
    const EObject* basket = ladder.GetBasket();
    if (base == nullptr || basket == nullptr)
        return;
    const kit::Vector& basePosition = base->GetPosition();
    const kit::Vector toTarget = target - basePosition;
    const float distance = toTarget.Length();
    // The distance the basket still has to cover, less an allowance for its own reach. With the
    // target 500 from the base, the basket 120 from it and a reach of r, the result is 380 + r.
    const float needed = distance - ((basePosition - basket->GetPosition()).Length() - kBasketReach);
    if (distance > 0.0f)
    {
        // The clamp keeps rounding from pushing the ratio outside the range of acos, which would
        // give NaN. A target level with the base gives a pitch of 0, one straight above gives -90,
        // and one with a ratio of 0.5 gives -30.
        const float up = std::clamp(toTarget.z / distance, -1.0f, 1.0f);
        mElevationTarget = std::acos(up) * kDegreesPerRadian - 90.0f;
    }
    const kit::Matrix3& rotation = vehicle.GetRotation();
    const float forward = std::atan2(rotation(1, 0), rotation(0, 0));
    // The turn is relative to the vehicle's heading: heading 170 and bearing -170 differ by -340,
    // which folds to 20. A target exactly above or below the base has no bearing, so the goal is
    // left as it was.
    if (toTarget.x != 0.0f || toTarget.y != 0.0f)
        mTurnTarget = FoldDegrees((std::atan2(toTarget.y, toTarget.x) - forward) * kDegreesPerRadian);
    // The goal is capped at what the ladder can reach. A negative result needs no special case,
    // since the last extension then counts as done at once.
    mExtensionTarget = std::min(needed, ladder.GetMaxExtension());
}

int32_t EActionBasketUp::Update()
{
    EVFTurntableLadder* ladder = basketaction::LadderOf(mOwner);
    if (ladder == nullptr)
        return kActionFailed;
    if (mStartSound)
    {
        mStartSound = false;
        // Aiming happens only on this first update, so a served object that moves later is not
        // followed. The owner is known to be a vehicle here, because LadderOf found its ladder.
        if (EGenericObject* served = ladder->GetTarget())
            AimAt(*EActor::AsVehicle(mOwner), *ladder, *served);
        mSound = basketaction::StartLoop(basketaction::kUpSound, mOwner);
    }
    return Step(*ladder);
}

int32_t EActionBasketUp::Step(EVFTurntableLadder& ladder)
{
    switch (mState)
    {
    case 0:
    {
        ladder.mBasketMoving = 1;
        const float before = ladder.mExtension;
        if (before < mPreExtension)
            ladder.Extend(kExtendStep);
        // An extension that did not change means the ladder gives no more, and the state must end
        // there or it would repeat for ever.
        if (before >= mPreExtension || ladder.mExtension == before)
            mState = 1;
        return kActionRunning;
    }
    case 1:
        if (ladder.mPitch > mElevationTarget)
            ladder.RotatePitch(kElevateStep);
        else
            mState = 2;
        return kActionRunning;
    case 2:
        // The sign of the goal picks the direction, and the turn may pass the goal by less than
        // one step: from 0 in steps of 2, a goal of 5 ends at 6. Lowering allows for such uneven
        // angles.
        if (mTurnTarget > 0.0f && ladder.mYaw < mTurnTarget)
            ladder.RotateYaw(kTurnStep);
        else if (mTurnTarget <= 0.0f && ladder.mYaw > mTurnTarget)
            ladder.RotateYaw(-kTurnStep);
        else
            mState = 3;
        return kActionRunning;
    case 3:
    {
        const float before = ladder.mExtension;
        if (before < mExtensionTarget)
        {
            ladder.Extend(kExtendStep);
            // While the ladder still moves, the state repeats. Once it stops short of the goal,
            // the code below finishes the raise with the reach it has.
            if (ladder.mExtension != before)
                return kActionRunning;
        }
        mState = 4;
        EGenericObject* served = ladder.GetTarget();
        // Arrival is reported only with someone in the basket; an empty one still goes up but
        // leaves the served object's flag alone.
        if (served != nullptr && ladder.GetBasketPerson() != nullptr)
            basketaction::SetArrived(served, true);
        ladder.mBasketMoving = 0;
        ladder.mBasketUp = 1;
        return kActionRunning;
    }
    case 4:
        return kActionDone;
    default:
        return kActionFailed;
    }
}

void EActionBasketUp::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetInt(0, mState);
}

bool EActionBasketUp::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mState);
    archive->WriteBool(mStartSound);
    archive->WriteFloat(mElevationTarget);
    archive->WriteFloat(mTurnTarget);
    archive->WriteFloat(mExtensionTarget);
    archive->WriteFloat(mPreExtension);
    archive->WriteInt(mSound);
    return true;
}

bool EActionBasketUp::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t state = 0;
    bool startSound = false;
    float elevation = kInitialElevation;
    float turn = kInitialTurn;
    float extension = kInitialExtension;
    float preExtension = kPreExtension;
    int32_t sound = 0;
    // The order is that of SerializeTo. A failed read returns before any of the goals, the state
    // or the running sound is touched.
    if (!maprecord::ReadInt(archive, state) || !maprecord::ReadBool(archive, startSound) ||
        !maprecord::ReadFloat(archive, elevation) || !maprecord::ReadFloat(archive, turn) ||
        !maprecord::ReadFloat(archive, extension) || !maprecord::ReadFloat(archive, preExtension) ||
        !maprecord::ReadInt(archive, sound))
        return false;
    mState = state;
    mStartSound = startSound;
    mElevationTarget = elevation;
    mTurnTarget = turn;
    mExtensionTarget = extension;
    mPreExtension = preExtension;
    // the saved handle named a sample of the session that wrote the record
    basketaction::StopLoop(mSound);
    // The stored handle only tells whether a loop was playing; a new loop is started and its own
    // handle kept for the destructor.
    mSound = sound != 0 ? basketaction::StartLoop(basketaction::kUpSound, mOwner) : 0;
    return true;
}
