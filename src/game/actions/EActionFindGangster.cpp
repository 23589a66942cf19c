/*
 * Flies the police drone as a state machine that takes one step per update and never reports an
 * end. Take-off, lift-off, climb and levelling run once in that order, and a first random patrol
 * leads into the search. The search stores only the id of a gangster, which the hunt looks up
 * afresh each time, or falls back to patrolling. Long flights and waits are pushed as separate
 * actions on the owner, while the state kept here decides what follows them. The found flag
 * outlives the hunt and turns later patrols into waiting.
 */
#include "game/actions/EActionFindGangster.h"

#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/scene/CurrentSceneGrid.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

#include <cmath>

namespace
{

// Without a running game a tick counts as zero seconds, so the elapsed time stands still.
float TickTime()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

constexpr float kRadiansToDegrees = 57.29578f;

} // namespace

bool EActionFindGangster::Init(EGenericObject* owner)
{
    EAction::Init(owner);
    mState = kStateTakeOff;
    mFound = false;
    mTarget = -1;
    mStartHeight = 0.0f;
    mElapsed = 0.0f;
    return true;
}

// The climb per update grows linearly with height. At height 0 it is 0.05 * 8 = 0.4, at 75 it is
// 0.525 * 8 = 4.2, and from 150 up the full 8. The 0.05 share is needed because a step of zero at
// the start height would never lift the drone. The step counts per update and is not scaled by
// tick length.
float EActionFindGangster::ClimbStep(float height)
{
    if (height < kSoftClimbBelow)
        return (height / kSoftClimbBelow * 0.95f + 0.05f) * kClimbStep;
    return kClimbStep;
}

float EActionFindGangster::GroundBelow(const kit::Vector& point)
{
    SceneGrid* grid = GetSceneGrid();
    return grid != nullptr ? grid->GetGroundHeight(point) : 0.0f;
}

int32_t EActionFindGangster::Update()
{
    if (mOwner == nullptr)
        return kActionRunning;
    mElapsed += TickTime();
    switch (mState)
    {
    case kStateTakeOff:
        mState = kStateLiftOff;
        // The count restarts here, so the elapsed time runs from take-off and not from Init.
        mElapsed = 0.0f;
        mOwner->SetPlacement(EGenericObject::kPlacementFree);
        mOwner->SetInGrid(false);
        // ClimbStep measures from this height, so a drone starting on a roof climbs as softly as
        // one starting on the ground.
        mStartHeight = mOwner->GetPosition().z;
        mOwner->PlayAnimation(BLString("start"), 1, 0, 0);
        break;
    case kStateLiftOff:
        // The climb waits for the start animation, so the drone does not rise before it has played
        // out.
        if (mOwner->IsAnimationFinished())
        {
            mOwner->PlayAnimation(BLString("fly"), 1, 0, 0);
            mState = kStateClimb;
        }
        break;
    case kStateClimb:
        Climb();
        break;
    case kStateLevelled:
        mOwner->SetPlacement(EGenericObject::kPlacementCustom);
        mState = kStateFirstPatrol;
        break;
    case kStateSearch:
        Search();
        break;
    case kStateHunt:
        Hunt();
        break;
    case kStatePatrol:
    case kStateFirstPatrol:
        Patrol();
        break;
    default:
        // states without a function
        break;
    }
    return kActionRunning;
}

void EActionFindGangster::Climb()
{
    const kit::Vector at = mOwner->GetPosition();
    // The ceiling is measured from the ground under the drone, but the step from the take-off
    // height. With ground and take-off at 0, a drone at 396 would reach 404, is clamped to 400 and
    // changes to the levelled state. Landing on exactly 400 takes one more update, as the test is
    // strict.
    float z = at.z + ClimbStep(at.z - mStartHeight);
    const float ceiling = GroundBelow(at) + kCruiseHeight;
    if (z > ceiling)
    {
        z = ceiling;
        mState = kStateLevelled;
    }
    mOwner->SetHeightOffset(z);
    mOwner->MoveTo(kit::Vector(at.x, at.y, z, 1.0f), mOwner->GetRotation(), true);
}

// Scans all actors in one update and leaves for the hunt or the patrol at once. Distances are
// three-dimensional and taken to the placed position, and of two equally near gangsters the first
// in the map wins.
void EActionFindGangster::Search()
{
    const EScene* scene = EScene::GetInstance();
    const kit::Vector at = mOwner->GetPosition();
    EPerson* best = nullptr;
    float bestDistance = 1e30f;
    if (scene != nullptr)
    {
        const EScene::ActorMap& actors = scene->GetActors();
        for (const auto* node = actors.First(); node != nullptr; node = actors.Next(node))
        {
            EPerson* person = EActor::AsPerson(node->mValue);
            if (person == nullptr || !person->IsGangster() || !person->IsHidden() || person->IsCarried() ||
                person->IsInVehicle())
                continue;
            const kit::Vector& hideout = person->mPlacedPosition;
            const float distance = kit::Vector(hideout.x - at.x, hideout.y - at.y, hideout.z - at.z).Length();
            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = person;
            }
        }
    }
    if (best != nullptr)
    {
        mTarget = best->GetId();
        mState = kStateHunt;
    }
    else
    {
        mState = kStatePatrol;
    }
}

// Runs again whenever this action is updated in the hunt state, so the choice between following,
// uncovering and flying closer is made anew each time.
void EActionFindGangster::Hunt()
{
    const EScene* scene = EScene::GetInstance();
    EPerson* gangster = scene != nullptr ? scene->GetPerson(mTarget) : nullptr;
    // The gangster may have vanished or been picked up since the last update. The found flag stays
    // as it is, so Patrol still knows whether this drone had uncovered him.
    if (gangster == nullptr || gangster->IsCarried() || gangster->IsInVehicle() ||
        gangster->GetContainer() != nullptr)
    {
        mState = kStatePatrol;
        return;
    }
    const bool hidden = gangster->IsHidden();
    const kit::Vector point = hidden ? gangster->mPlacedPosition : gangster->GetPosition();
    const float goalZ = GroundBelow(point) + kCruiseHeight;
    const kit::Vector at = mOwner->GetPosition();
    // Only the horizontal distance counts: the drone hovers 400 up, so a three-dimensional
    // distance could never fall below 100 or 200.
    const float d = std::sqrt((point.x - at.x) * (point.x - at.x) + (point.y - at.y) * (point.y - at.y));
    if (!hidden && d < kFollowRange)
    {
        const float maxSpeed = mOwner->GetMoveSpeed();
        // The drone leans in proportion to the gangster's speed: at half the drone's own speed the
        // tilt is 15 degrees. A drone speed of zero gives no tilt instead of a division by zero.
        const float tilt = maxSpeed != 0.0f ? gangster->mPathSpeed / maxSpeed * kMaxTilt : 0.0f;
        const float heading = HeadingFromMatrix(gangster->GetRotation()) * kRadiansToDegrees;
        kit::Matrix3 rotation = kit::EulerToMatrix(heading, tilt, 0.0f);
        kit::Vector goal(point.x, point.y, goalZ, 1.0f);
        mOwner->PlaceCustom(goal, rotation);
        mOwner->MoveTo(goal, rotation, true);
    }
    else if (d < kUncoverRange)
    {
        // This branch is reached only while he hides, since a visible gangster this near was
        // handled above. One at a distance of 150 is followed when visible, but flown to when
        // hidden.
        if (EMission* mission = RunningMission())
            mission->OnGangsterFound(gangster);
        gangster->Show();
        mFound = true;
    }
    else
    {
        mOwner->PushAction<EActionFindPath>(1, point.x, point.y, goalZ);
    }
}

void EActionFindGangster::Patrol()
{
    // The state is left unchanged, so each time the wait has run out the mission is told again.
    if (mFound)
    {
        mOwner->PushAction<EActionWait>(1, kLostWait);
        if (EMission* mission = RunningMission())
            mission->OnGangsterLost();
        return;
    }
    const float angle = BLRand01() * 360.0f;
    // The range lies between 300 and 700; a random value of 0.5 gives 500.
    const float range = BLRand01() * kPatrolSpread + kPatrolMin;
    kit::Matrix3 turn;
    MakeRotationZDegrees(angle, turn);
    const kit::Vector ahead = turn * kit::Vector(0.0f, 1.0f, 0.0f);
    const kit::Vector at = mOwner->GetPosition();
    kit::Vector goal(at.x + ahead.x * range, at.y + ahead.y * range, at.z + ahead.z * range, 1.0f);
    // The turn is about the vertical axis only, so the height must be set from the ground at the
    // goal, not at the drone.
    goal.z = GroundBelow(goal) + kCruiseHeight;
    mOwner->PushAction<EActionFindPath>(1, goal.x, goal.y, goal.z);
    mOwner->PushAction<EActionWait>(2, kPatrolWait);
    // Only the first patrol leads to a search. The later patrol state stays and picks a new random
    // goal each time.
    if (mState == kStateFirstPatrol)
        mState = kStateSearch;
}

bool EActionFindGangster::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    archive->WriteCount(static_cast<uint32_t>(mState));
    archive->WriteInt(mTarget);
    archive->WriteBool(mFound);
    archive->WriteFloat(mStartHeight);
    archive->WriteFloat(mElapsed);
    return true;
}

bool EActionFindGangster::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    // Values are read into locals in the order SerializeTo writes them, and the members change
    // only once all reads have worked.
    uint32_t state = 0;
    int32_t target = -1;
    bool found = false;
    float startHeight = 0.0f;
    float elapsed = 0.0f;
    if (!maprecord::ArchiveComplete(archive->ReadCount(&state), 4) || !maprecord::ReadInt(archive, target) ||
        !maprecord::ReadBool(archive, found) || !maprecord::ReadFloat(archive, startHeight) ||
        !maprecord::ReadFloat(archive, elapsed))
    {
        ConsolePrintf("?EActionFindGangster::SerializeFrom failed");
        return false;
    }
    mState = static_cast<int32_t>(state);
    mTarget = target;
    mFound = found;
    mStartHeight = startHeight;
    mElapsed = elapsed;
    return true;
}
