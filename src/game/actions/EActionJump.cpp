/*
 * Moves a person along an arc, one step per Update, until the arc comes down to the target height
 * or the person is in water. Each tick aims a straight step from the current position at the
 * target, turns the distance from the start into a progress value, and takes the height from
 * ArcHeight instead of from the line. Init must run first, since it captures the start and the
 * placement that the landing restores. Both landings undo the counters raised in the start stage
 * and end the action.
 */
#include "game/actions/EActionJump.h"

#include "game/controller/GameQueries.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/sound/EGameSound.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>
#include <cmath>

namespace
{

// A step shorter than this counts as none: the person stands at the target.
constexpr float kNoStep = 1.0e-4f;

} // namespace

// Gives h at t = 0 and 0 at t = 1, and goes negative soon after, which Update uses as its landing
// test. For h = 300 and t = 0.5 it is 300 x 0.25 + 0.5 x 400 = 275.
float EActionJump::ArcHeight(float h, float t)
{
    const float u = 1.0f - t;
    return h * u * u + 2.0f * t * u * (100.0f + h);
}

kit::Vector EActionJump::CurrentPosition(const EGenericObject& owner)
{
    kit::Vector at = owner.GetPosition();
    if (owner.GetPlacement() == EGenericObject::kPlacementFree)
        at.z = owner.GetHeightOffset();
    at.w = 1.0f;
    return at;
}

bool EActionJump::Init(EGenericObject* owner, float x, float y, float z, bool freeSpotAtEnd)
{
    if (!EAction::Init(owner) || EActor::AsPerson(owner) == nullptr)
        return false;
    mInterruptible = false;
    mFreeSpotAtEnd = freeSpotAtEnd;
    mStart = CurrentPosition(*owner);
    mTarget = kit::Vector(x, y, z, 1.0f);
    // Taken before the first Update switches the person to free placement; otherwise the landing
    // would have nothing else to restore.
    mRestorePlacement = owner->GetPlacement();
    return true;
}

// Physics goes off only when the last jump is given up: a count of 2 falls to 1 and leaves it
// alone. The floor at 0 covers a landing that comes before the start stage has raised anything.
void EActionJump::LowerCounters(EPerson& person)
{
    person.mJumpCount = std::max(0, person.mJumpCount - 1);
    if (person.mJumpCount == 0)
        person.DisablePhysics();
    person.mAirborneCount = std::max(0, person.mAirborneCount - 1);
}

// Without a router or a free position the person simply stays put.
void EActionJump::MoveToFreeSpot(EPerson& person, bool place)
{
    ERouteFinder* router = ERouteFinder::GetInstance();
    kit::Vector spot = person.GetPosition();
    if (router == nullptr ||
        !router->FindFreePosition(&person, spot, kFreeSpotRadius, kSearchMargin, 0, nullptr))
        return;
    if (place)
        person.SetTransformAndPlace(spot, person.GetRotation());
    else
        person.SetPosition(spot);
}

int32_t EActionJump::LandInWater(EPerson& person, const kit::Vector& at)
{
    person.DisablePhysics();
    kit::Vector spot = at;
    ERouteFinder* router = ERouteFinder::GetInstance();
    // A failed search is only logged; the person is still placed and the landing completes.
    if (router == nullptr || !router->FindFreePosition(&person, spot, kDrowningSearchRadius, kSearchMargin,
                                                       kDrowningSearchFlags, nullptr))
        ConsolePrintf("EActionJump: No free position for drowning found.");
    // the flight raised both counters; a landing in water ends it as well
    LowerCounters(person);
    person.SetPlacement(mRestorePlacement);
    person.SetTransformAndPlace(spot, person.GetRotation());
    person.PlayIdleAnimation();
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample3D(BLWString(kSplashSound), spot.x, spot.y, spot.z, false);
    if (mFreeSpotAtEnd)
        MoveToFreeSpot(person, true);
    // Comes last, after the idle animation and any move to a free spot, so the role change applies
    // to the person's final place.
    if (!person.CanDive())
        person.SetRole(kPersonRoleDrowning);
    return kActionDone;
}

int32_t EActionJump::Land(EPerson& person)
{
    // Only the height is set here; x and y stay where the last airborne tick left them, because
    // the step that reached the target is not applied.
    LowerCounters(person);
    person.SetHeightOffset(mTarget.z + 1.0f);
    person.SetPlacement(mRestorePlacement);
    if (mFreeSpotAtEnd)
        MoveToFreeSpot(person, false);
    return kActionDone;
}

int32_t EActionJump::Update()
{
    EPerson* person = EActor::AsPerson(mOwner);
    if (person == nullptr)
        return kActionDone;

    // Read before the switch to free placement below, so the first tick still takes z by the
    // placement the person came with.
    const kit::Vector current = CurrentPosition(*person);
    const kit::Vector toTarget(mTarget.x - current.x, mTarget.y - current.y, mTarget.z - current.z, 1.0f);
    const float length =
        std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y + toTarget.z * toTarget.z);
    person->SetPlacement(EGenericObject::kPlacementFree);
    // already at the target: nothing to normalise, the person lands
    if (length < kNoStep)
        return person->mInWater ? LandInWater(*person, current) : Land(*person);

    // Fraction of the remaining way covered this tick. With 500 units left and a tick of 0.02 s it
    // is 17.5 / 500 = 0.035.
    const float stepLength = kSpeed * TickSeconds() / length;
    const kit::Vector step(toTarget.x * stepLength, toTarget.y * stepLength, toTarget.z * stepLength, 1.0f);
    const float newX = current.x + step.x;
    const float newY = current.y + step.y;

    const float dx = mTarget.x - mStart.x;
    const float dy = mTarget.y - mStart.y;
    float d = std::sqrt(dx * dx + dy * dy);
    // A target straight above or below the start has no horizontal distance; 1 avoids a division
    // by zero.
    if (d == 0.0f)
        d = 1.0f;
    const float px = newX - mStart.x;
    const float py = newY - mStart.y;
    // Progress from the start, with this tick's vertical step included. For d = 400 and a first
    // step of (14, 0, -10.5) it is 17.5 / 400 = 0.04375.
    const float t = std::sqrt(px * px + py * py + step.z * step.z) / d;

    if (person->mInWater)
        return LandInWater(*person, current);

    const float h = mStart.z - mTarget.z;
    const float height = mTarget.z + ArcHeight(h, t);
    // Written as a negated test so that a height that is not a number also lands the person
    // instead of flying on.
    if (!(height > mTarget.z))
        return Land(*person);

    person->SetPosition(kit::Vector(newX, newY, current.z + step.z, 1.0f));
    // With a start 300 above the target and t = 0.04375 the height is about 307.8 above it,
    // although the straight line has already dropped to 289.5.
    person->SetHeightOffset(height);
    switch (mStage)
    {
    // The counters go up here only, and the stage is saved, so a jump loaded in mid-air does not
    // raise them again.
    case kStageStart:
        ++person->mJumpCount;
        ++person->mAirborneCount;
        person->PlayAnimation(BLString("jump"), 1, 0, 0);
        mStage = kStageRising;
        break;
    case kStageRising:
        // Negative as soon as the person is above the target, since the step points at the target.
        if (step.z < 0.0f)
            mStage = kStageFalling;
        break;
    case kStageFalling:
        person->PlayAnimation(BLString("jump02"), 1, 0, 0);
        break;
    default:
        break;
    }
    return kActionRunning;
}

bool EActionJump::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mStage);
    archive->WriteFloat(mStart.x);
    archive->WriteFloat(mStart.y);
    archive->WriteFloat(mStart.z);
    archive->WriteFloat(mTarget.x);
    archive->WriteFloat(mTarget.y);
    archive->WriteFloat(mTarget.z);
    archive->WriteInt(mRestorePlacement);
    archive->WriteBool(mFreeSpotAtEnd);
    return true;
}

bool EActionJump::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t stage = 0;
    float values[6] = {};
    int32_t placement = 0;
    bool freeSpot = false;
    if (!maprecord::ReadInt(archive, stage))
        return false;
    for (float& value : values)
    {
        if (!maprecord::ReadFloat(archive, value))
            return false;
    }
    if (!maprecord::ReadInt(archive, placement) || !maprecord::ReadBool(archive, freeSpot))
        return false;
    // Members change only once the whole record has been read. The w components are not in the
    // record and are set to 1 again.
    mStage = stage;
    mStart = kit::Vector(values[0], values[1], values[2], 1.0f);
    mTarget = kit::Vector(values[3], values[4], values[5], 1.0f);
    mRestorePlacement = placement;
    mFreeSpotAtEnd = freeSpot;
    return true;
}
