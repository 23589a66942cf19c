/*
 * Takes a person through a jump onto a cushion and off it again as a state machine that Update
 * advances one state at a time. The jump and the step-off walk are pushed as separate actions, and
 * the state is set for what follows them. StepOff and WalkAway work as a pair: WalkAway checks
 * whether the person really left the cushion and hands back to StepOff if not, with the try count
 * turning the direction further. The start point from Init gives the direction for both, so it
 * must stay unchanged throughout.
 */
#include "game/actions/EActionJumpOnPad.h"

#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionJump.h"
#include "game/actions/EActionMove.h"
#include "game/actions/EActionPush.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>
#include <cmath>

namespace
{

// Radians per degree, for std::cos and std::sin.
constexpr float kDegToRad = 0.017453292f;

// Takes back the raise made in the jump state; the floor keeps a counter that is already 0 from
// going negative.
void LowerCounters(EPerson& person)
{
    person.mJumpCount = std::max(0, person.mJumpCount - 1);
    person.mAirborneCount = std::max(0, person.mAirborneCount - 1);
}

} // namespace

bool EActionJumpOnPad::Init(EGenericObject* owner, EGenericObject* cushion)
{
    if (!EAction::Init(owner) || EActor::AsPerson(owner) == nullptr || cushion == nullptr)
        return false;
    mInterruptible = false;
    mTries = 0;
    mCushion = cushion->GetId();
    mMoveTimer = 0.0f;
    mStart = owner->GetPosition();
    mPadPoint = cushion->GetCenter();
    // The jump aims at the top of the cushion's box, not at its centre height.
    mPadPoint.z = cushion->GetBoxMax().z;
    mPadPoint.w = 1.0f;
    mWaitTimer = 0.0f;
    mWaitTime = kPause;
    return true;
}

kit::Vector EActionJumpOnPad::AwayFromStart(const kit::Vector& point) const
{
    const float dx = point.x - mStart.x;
    const float dy = point.y - mStart.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Guards the division below; a zero length falls back to a fixed direction, so callers get a
    // usable unit vector.
    if (!(length > 0.0f))
        return kit::Vector(1.0f, 0.0f, 0.0f, 1.0f);
    return kit::Vector(dx / length, dy / length, 0.0f, 1.0f);
}

int32_t EActionJumpOnPad::StepOff(EGenericObject& cushion)
{
    cushion.PlayAnimation(BLString("none"), 1, 0, 0);
    const kit::Vector at = mOwner->GetPosition();
    const kit::Vector away = AwayFromStart(at);
    const float radius = cushion.GetRadius2D();
    // Turns the direction by 10 degrees per earlier try. With away = (1, 0), a radius of 100 and 3
    // tries, the angle is 30 degrees and the offset about (129.9, 75).
    const float angle = static_cast<float>(mTries) * kTurnPerTry * kDegToRad;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float dx = (away.x * c - away.y * s) * radius * kStepOffRadii;
    const float dy = (away.x * s + away.y * c) * radius * kStepOffRadii;
    kit::Vector target(at.x + dx, at.y + dy, 0.0f, 1.0f);
    // The target starts with z = 0 and takes the ground height at its x and y when there is a
    // scene.
    if (EScene* scene = EScene::GetInstance())
        target.z = scene->GetGrid().GetGroundHeight(target);
    ERouteFinder* router = ERouteFinder::GetInstance();
    // One search per tick: on failure the state stays the same, and the next Update tries the next
    // angle.
    if (router != nullptr &&
        router->FindFreePosition(mOwner, target, kStepOffSearchRadius, kSearchMargin, 0, nullptr))
    {
        mOwner->SetPlacement(EGenericObject::kPlacementCustom);
        // Writes back the position read before the placement change, so the walk starts from the
        // same point.
        mOwner->SetPosition(at);
        mOwner->PushAction<EActionMove>(1, target);
        mMoveTimer = 0.0f;
        mState = kWalkAwayState;
    }
    // Counts successes too. If WalkAway finds the person still on the cushion, the next step-off
    // then goes 10 degrees further instead of repeating the same way.
    ++mTries;
    return kActionRunning;
}

int32_t EActionJumpOnPad::WalkAway(EGenericObject& cushion)
{
    const kit::Vector at = mOwner->GetPosition();
    // Measured in x and y only, so the height of the cushion's top does not matter.
    if (std::hypot(at.x - mPadPoint.x, at.y - mPadPoint.y) <= kOnCushion)
    {
        mState = kStepOff;
        return kActionRunning;
    }
    EPerson* person = EActor::AsPerson(mOwner);
    mOwner->SetPlacement(EGenericObject::kPlacementCustom);
    // Reached only after the on-cushion return above, and this pass ends the action, so going back
    // to StepOff never lowers the counters twice.
    if (person != nullptr)
        LowerCounters(*person);
    const kit::Vector away = AwayFromStart(at);
    // From a start at (0, 0) and a person at (300, 400) the direction is (0.6, 0.8) and the goal
    // (420, 560).
    const kit::Vector goal(at.x + away.x * kWalkAway, at.y + away.y * kWalkAway, at.z, 1.0f);
    EMission* mission = RunningMission();
    // The mission is asked only when there is both a person and a running mission; otherwise the
    // person walks away.
    if (person != nullptr && mission != nullptr && mission->OnJumpOn(person, &cushion))
        person->Injure(0, true, -1);
    else
        mOwner->PushAction<EActionFindPath>(1, goal.x, goal.y, goal.z);
    return kActionDone;
}

int32_t EActionJumpOnPad::Update()
{
    const EScene* scene = EScene::GetInstance();
    // Looked up by identifier on each tick, so no pointer to the cushion is held between ticks.
    EGenericObject* cushion = scene != nullptr ? scene->GetGenericObject(mCushion) : nullptr;
    if (cushion == nullptr || mOwner == nullptr)
        return kActionDone;

    switch (mState)
    {
    case kJump:
        if (EPerson* person = EActor::AsPerson(mOwner))
        {
            // A raise of its own on top of the one EActionJump makes: from 0 the counters go to 1,
            // then 2 in the air, and the jump's landing brings them back to 1, so they stay up
            // until WalkAway.
            ++person->mJumpCount;
            ++person->mAirborneCount;
        }
        // the jump runs first
        mOwner->PushAction<EActionJump>(1, mPadPoint.x, mPadPoint.y, mPadPoint.z);
        // Set now, so that the next Update of this action handles the landing.
        mState = kLanding;
        return kActionRunning;
    case kLanding:
        if (EGameSound* sound = EGameSound::GetInstance())
        {
            const kit::Vector& at = cushion->GetPosition();
            sound->PlaySample3D(BLWString(kLandingSound), at.x, at.y, cushion->GetHeightOffset(), false);
        }
        cushion->PlayAnimation(BLString("none"), 1, 0, 0);
        cushion->PlayAnimation(BLString("fall"), 1, 0, 0);
        mOwner->PlayAnimation(BLString("none"), 1, 0, 0);
        mOwner->PlayAnimation(BLString("standup3"), 1, 0, 0);
        mState = kPausing;
        return kActionRunning;
    case kPausing:
        mWaitTimer += TickSeconds();
        // Strictly greater: with ticks of 0.5 and a wait of 3, the sixth tick reaches 3.0 and
        // still waits, and the seventh moves on.
        if (mWaitTimer > mWaitTime)
        {
            mTries = 0;
            mState = kStepOff;
        }
        return kActionRunning;
    case kStepOff:
        return StepOff(*cushion);
    case kWalkAwayState:
        return WalkAway(*cushion);
    // A loaded state that matches no case, such as 4, ends the action.
    default:
        return kActionDone;
    }
}

bool EActionJumpOnPad::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // SerializeFrom reads in exactly this order, with the tries between the start and the pad
    // point; a change here needs the same change there.
    archive->WriteInt(mState);
    archive->WriteInt(mCushion);
    archive->WriteFloat(mMoveTimer);
    archive->WriteFloat(mStart.x);
    archive->WriteFloat(mStart.y);
    archive->WriteFloat(mStart.z);
    archive->WriteInt(mTries);
    archive->WriteFloat(mPadPoint.x);
    archive->WriteFloat(mPadPoint.y);
    archive->WriteFloat(mPadPoint.z);
    archive->WriteFloat(mWaitTimer);
    archive->WriteFloat(mWaitTime);
    return true;
}

bool EActionJumpOnPad::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t state = 0;
    int32_t cushion = -1;
    float moveTimer = 0.0f;
    float start[3] = {};
    int32_t tries = 0;
    float pad[3] = {};
    float waitTimer = 0.0f;
    float waitTime = kPause;
    if (!maprecord::ReadInt(archive, state) || !maprecord::ReadInt(archive, cushion) ||
        !maprecord::ReadFloat(archive, moveTimer) || !maprecord::ReadFloat(archive, start[0]) ||
        !maprecord::ReadFloat(archive, start[1]) || !maprecord::ReadFloat(archive, start[2]) ||
        !maprecord::ReadInt(archive, tries) || !maprecord::ReadFloat(archive, pad[0]) ||
        !maprecord::ReadFloat(archive, pad[1]) || !maprecord::ReadFloat(archive, pad[2]) ||
        !maprecord::ReadFloat(archive, waitTimer) || !maprecord::ReadFloat(archive, waitTime))
        return false;
    // Assigned only after every read has succeeded, so a short record leaves these members as they
    // were, though the base part has already been read.
    mState = state;
    mCushion = cushion;
    mMoveTimer = moveTimer;
    mStart = kit::Vector(start[0], start[1], start[2], 1.0f);
    mTries = tries;
    mPadPoint = kit::Vector(pad[0], pad[1], pad[2], 1.0f);
    mWaitTimer = waitTimer;
    mWaitTime = waitTime;
    return true;
}
