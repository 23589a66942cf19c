// Path following: an object with a map path (mCurrentPath) drives or walks
// along it on its own, without commands, and the mission decides what
// happens at the path's end.

#include "game/objects/EGenericObject.h"

#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionMove.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"

#include "game/controller/Game.h"
#include "game/map/EPath.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"

#include <cmath>

namespace
{

// Function types of flying units.
bool IsFlyingFunction(int32_t type)
{
    return type == 16 || type == 22 || type == 29 || type == 102 || type == 301;
}

} // namespace

void EGenericObject::SetPathByWideName(const BLWString& name, bool forward, float speed)
{
    const EScene* scene = EScene::GetInstance();
    AssignPath(scene != nullptr ? scene->FindPathByWideName(name.GetText()) : nullptr, forward ? 1 : 0, speed,
               0);
}

bool EGenericObject::FollowPath()
{
    if (mCurrentPath == nullptr || mCurrentPath->GetType() != kActorPath || IsHidden() || mPhysicsDriven)
        return false;
    if (mType == kActorPerson)
    {
        const auto* person = static_cast<const EPerson*>(this);
        if (person->IsInVehicle())
            return false;
        EScene* scene = EScene::GetInstance();
        const int32_t carrierId = person->IsCarried() ? person->mCarrierId : mCarrierId;
        if (carrierId != -1 && scene != nullptr)
        {
            const EGenericObject* carrier = scene->GetGenericObject(carrierId);
            if (carrier != nullptr && carrier->GetType() == kActorPerson)
                return false;
        }
    }
    if (!mActionList.IsEmpty())
    {
        RampPathSpeed();
        return false;
    }

    auto* path = static_cast<EPath*>(mCurrentPath);
    const bool swapped = path->mKind == 1;
    const bool forwardLane = swapped ? !mPathForward : mPathForward;
    const EPolygon& lane = forwardLane ? path->GetLane() : path->GetOppositeLane();
    const float arrival = path->mKind == 0 || path->mKind == 1 ? 100.0f : path->mBezierOffset + 10.0f;
    // The lane runs in the direction of travel, so its end is its last
    // point: a unit set on a path stands at the lane's first point and would
    // be told it has arrived before it moved, and never at the end it drove
    // to (nor could the mission's restart at the start ever end).
    const int32_t pointCount = lane.GetPointCount();
    const EPolygonPoint* end = pointCount > 0 ? lane.GetPoint(pointCount - 1) : nullptr;
    if (end != nullptr)
    {
        const float dx = end->x - mPosition.x;
        const float dy = end->y - mPosition.y;
        if (std::sqrt(dx * dx + dy * dy) < arrival)
        {
            QOR::Game* game = QOR::Game::GetInstance();
            EMission* mission = game != nullptr ? game->GetMission() : nullptr;
            const int32_t answer = mission != nullptr ? mission->OnPathEndReached(path, this) : 0;
            switch (answer)
            {
            case 1:
                OnDestroyed();
                return true;
            case 2:
            {
                kit::Vector spot;
                path->GetLaneStart(&spot);
                if (ERouteFinder* finder = ERouteFinder::GetInstance())
                    finder->FindFreeSpot(this, spot, 50.0f, 0);
                SetPosition(spot);
                break;
            }
            case 3:
                mCurrentPath = nullptr;
                return false;
            default:
                if (mCurrentPath != path)
                    break;
                if (path->mKind == 0 || path->mKind == 1)
                {
                    if (path->mDeleteAtEnd)
                    {
                        OnDestroyed();
                        return true;
                    }
                    mCurrentPath = nullptr;
                    return false;
                }
                if (path->mKind == 3)
                    mPathForward = !mPathForward;
                break;
            }
            if (mCurrentPath == nullptr)
                return false;
        }
    }

    if (mType == kActorVehicle && IsFlyingFunction(static_cast<EVehicle*>(this)->GetFunctionType()))
    {
        PushFlyToAlongPath(0, mCurrentPath, mPathForward);
        return false;
    }
    if (mType == kActorPerson)
    {
        if (GetCurrentAnimationName().EqualsNoCase("sit"))
            PushSwitchAnim(0, BLString("standup2"));
    }
    PushMoveAlongPath(0, mCurrentPath, mPathForward);
    return false;
}

// A move along the map path (none: nothing is queued).
EAction* EGenericObject::PushMoveAlongPath(int32_t mode, EActor* path, bool forward)
{
    return PushAction<EActionMove>(mode, EActor::AsPath(path), forward);
}

EAction* EGenericObject::PushFlyToAlongPath(int32_t mode, EActor* path, bool forward)
{
    return PushAction<EActionFlyTo>(mode, path, forward);
}

EAction* EGenericObject::PushSwitchAnim(int32_t mode, const BLString& animation)
{
    // started on its first step; the next action does not wait for its end
    return PushAction<EActionSwitchAnim>(mode, animation, false);
}
