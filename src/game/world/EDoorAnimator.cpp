/*
 * A small state machine turns elapsed time into a rotation of one entity. Open and Close choose
 * the state and restart the clock, Update advances it, poses the entity and settles into the end
 * state, and ApplyPose rebuilds the pose from the stored time alone. State and clock are shared by
 * all of these, and they are also what is saved and loaded.
 */
#include "game/world/EDoorAnimator.h"

#include "game/controller/Game.h"
#include "game/objects/ChildModelState.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototypeChild.h"
#include "game/vehicles/EVehicle.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitMath.h"

#include <algorithm>

namespace
{

// The turn about the door's axis by an angle in degrees.
kit::Matrix3 AxisTurn(const EPrototypeDoor& door, float degrees)
{
    const kit::Vector& axis = door.mAxis;
    return kit::EulerToMatrix(axis.z * degrees, axis.y * degrees, axis.x * degrees);
}

} // namespace

EDoorAnimator::EDoorAnimator(EGenericObject* owner, EPrototypeDoor* door, ChildModelState* child)
    : mOwner(owner), mDoor(door), mChild(child), mEntity(child != nullptr ? child->mEntity : nullptr)
{
}

int32_t EDoorAnimator::Open(float duration)
{
    const int32_t previous = mState;
    if (mState != kOpening && mState != kOpen)
    {
        mOpenTime = duration;
        mElapsed = 0.0f;
        mState = kOpening;
    }
    return previous;
}

int32_t EDoorAnimator::Close(float duration)
{
    const int32_t previous = mState;
    if (mState != kClosed && mState != kClosing)
    {
        mCloseTime = duration;
        mElapsed = 0.0f;
        mState = kClosing;
    }
    return previous;
}

bool EDoorAnimator::IsMoving() const
{
    return mEntity != nullptr && (mState == kOpening || mState == kClosing);
}

float EDoorAnimator::Fraction() const
{
    float duration = 0.0f;
    if (mState == kOpening)
        duration = mOpenTime;
    else if (mState == kClosing)
        duration = mCloseTime;
    else
        return 1.0f;
    // Written as a negated test so that NaN fails it too. A duration of zero or less counts as
    // finished, so the next Update ends the motion in one step and nothing is divided by zero.
    if (!(duration > 0.0f))
        return 1.0f;
    return std::min(mElapsed / duration, 1.0f);
}

void EDoorAnimator::PoseAt(float fraction)
{
    if (mDoor == nullptr)
        return;
    // Stays 1 for kOpen, which puts a loaded open door at its full angle. Closing runs the same
    // curve backwards: at fraction 0.25 it takes SmoothStep(0.75), about 0.84 of the angle.
    float g = 1.0f;
    if (mState == kOpening)
        g = SmoothStep(fraction);
    else if (mState == kClosing)
        g = SmoothStep(1.0f - fraction);
    const kit::Matrix3 base = mOwner != nullptr ? mOwner->GetRotation() : kit::Matrix3::Identity();
    // mEntity is not tested here; both callers have done so.
    mEntity->SetRotationMatrix(base * mDoor->mRotation * AxisTurn(*mDoor, mDoor->mOpenAngle * g));
}

void EDoorAnimator::Update()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || mState == kClosed || mEntity == nullptr)
        return;
    if (mState == kOpen)
    {
        // a spinning vehicle keeps turning its open parts on
        if (mOwner != nullptr && mOwner->GetType() == kActorVehicle &&
            static_cast<EVehicle*>(mOwner)->mSpin && mDoor != nullptr)
            mEntity->SetRotationMatrix(mEntity->GetRotationMatrix() * AxisTurn(*mDoor, mDoor->mOpenAngle));
        return;
    }
    mElapsed += game->GetClock().GetLastTickWallDelta() * k7_gamespeed.GetFloat();
    const float fraction = Fraction();
    PoseAt(fraction);
    // The state may change only after the pose, because PoseAt reads it. In kClosed the factor
    // would be 1, and a door that just finished closing would be drawn fully open.
    if (fraction >= 1.0f)
        mState = mState == kOpening ? kOpen : kClosed;
}

void EDoorAnimator::ApplyPose()
{
    if (QOR::Game::GetInstance() == nullptr || mState == kClosed || mEntity == nullptr)
        return;
    PoseAt(Fraction());
}

bool EDoorAnimator::SerializeTo(EArchive* archive)
{
    archive->WriteFloat(mOpenTime);
    archive->WriteFloat(mCloseTime);
    archive->WriteFloat(mElapsed);
    archive->WriteInt(mState);
    return true;
}

bool EDoorAnimator::SerializeFrom(EArchive* archive)
{
    float openTime = 0.0f;
    float closeTime = 0.0f;
    float elapsed = 0.0f;
    int32_t state = 0;
    if (archive->ReadFloat(&openTime) <= 0 || archive->ReadFloat(&closeTime) <= 0 ||
        archive->ReadFloat(&elapsed) <= 0 || archive->ReadInt(&state) <= 0)
        return false;
    if (state < kClosed || state > kOpen)
        return false;
    mOpenTime = openTime;
    mCloseTime = closeTime;
    mElapsed = elapsed;
    mState = state;
    // The rotation itself is not in the record, so it is rebuilt from the values just read.
    ApplyPose();
    return true;
}
