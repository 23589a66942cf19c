/*
 * Loads the persons who follow the owner into a vehicle, one in each round. A round calls a
 * follower, opens the door, loads him and closes the door; after a short wait the next round
 * starts, as long as the vehicle has free places. Both door states measure their time with mTimer,
 * which is set back to zero whenever a door starts to move. The follower is kept by identifier and
 * checked again at each step, because he can change or vanish while he walks.
 */
#include "game/actions/EActionPutFollowerInCar.h"

#include "game/actions/EActionEnterCar.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionPutInCar.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EArchive.h"

#include <vector>

namespace
{

constexpr int32_t kRearDoor = 3;
constexpr float kFollowerOpenTime = 0.6f;
constexpr float kPollSeconds = 1.0f;
// The follower walks to the owner: insert mode, approach kind and values.
constexpr int32_t kWalkMode = 4;
constexpr int32_t kWalkKind = 43;
constexpr int32_t kWalkArgs[3] = {0, 50, 200};
constexpr int32_t kAppend = 0;
constexpr int32_t kBeforeHead = 1;

// Zero without a running game, so the door times stand still then.
float TickTime()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

bool InCampaignGame()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && !game->IsFreeplay() && !IsNetworkGameType(game->GetGameType());
}

} // namespace

bool EActionPutFollowerInCar::Init(EGenericObject* owner, EGenericObject* vehicle)
{
    if (!EAction::Init(owner) || EActor::AsVehicle(vehicle) == nullptr)
        return false;
    mVehicle = vehicle->GetId();
    mState = kCallFollower;
    mTimer = 0.0f;
    mDoorType = 2;
    mFollowerId = 0;
    return true;
}

// Null both when no follower is chosen (identifier 0) and when the chosen one has left the scene.
EPerson* EActionPutFollowerInCar::Follower() const
{
    const EScene* scene = EScene::GetInstance();
    return mFollowerId != 0 && scene != nullptr ? scene->GetPerson(mFollowerId) : nullptr;
}

// Asked when the follower is picked, while the door is open and again right before loading. A
// linked person identifier of 0 or below counts as no link.
bool EActionPutFollowerInCar::IsLoadable(const EPerson& person)
{
    return person.IsCivilian() && person.mLinkedPersonId <= 0 && !person.IsInVehicle() &&
           !person.IsContaminated();
}

int32_t EActionPutFollowerInCar::Update()
{
    // The vehicle is checked in every state, so the action can fail in the middle of a round.
    EVehicle* vehicle = EActionPutInCar::CheckVehicle(mOwner, mVehicle, mState);
    if (vehicle == nullptr)
        return kActionFailed;
    mTimer += TickTime();

    switch (mState)
    {
    case kCallFollower:
        return CallFollower(*vehicle);
    case kDoorOpening:
    {
        // With ticks of 0.25 the timer reads 0.25, 0.5 and 0.75 on the updates after the call, so
        // the third one gets past 0.6.
        if (mTimer <= kFollowerOpenTime)
            return kActionRunning;
        EPerson* follower = Follower();
        // The door is already open here, so giving up on the follower still has to go through
        // kCloseDoor.
        if (follower == nullptr || !IsLoadable(*follower))
        {
            mState = kCloseDoor;
            mFollowerId = 0;
            return kActionRunning;
        }
        // CallFollower queued the tag behind the walk and the turn. While it is still in his list
        // the follower is not ready to be loaded.
        if (!follower->HasTagAction(kTag))
            mState = kLoad;
        return kActionRunning;
    }
    case kLoad:
        if (EPerson* follower = Follower(); follower != nullptr && IsLoadable(*follower))
        {
            vehicle->AddTransported(follower);
            if (EMission* mission = RunningMission())
                mission->OnPutInCar(follower);
            // Path and actions are dropped so that nothing left over from the walk keeps moving a
            // person who is now inside.
            follower->AssignPath(nullptr, 1, 0.0f, 0);
            follower->ClearActions();
        }
        // Reached with or without a loaded follower: the open door is closed either way.
        mState = kCloseDoor;
        mFollowerId = 0;
        return kActionRunning;
    case kCloseDoor:
        vehicle->PlayAnimCloseDoor(kRearDoor, EActionEnterCar::kCloseTime, nullptr);
        mOwner->PlayAnimation(BLString("car_close"), 1, 0, 0);
        mTimer = 0.0f;
        mState = kDoorClosing;
        return kActionRunning;
    case kDoorClosing:
        if (mTimer <= EActionEnterCar::kCloseTime)
            return kActionRunning;
        // Set before the wait is pushed, so the update after the wait begins a new round.
        mState = kCallFollower;
        if (vehicle->GetFreeTransportPlaces() > 0)
        {
            mOwner->PushAction<EActionWait>(kBeforeHead, kPollSeconds);
            return kActionRunning;
        }
        // The test for more than zero keeps a vehicle without transport places from being sent off
        // empty, since 0 >= 0 would hold. With 4 places it leaves at 4 transported.
        if (InCampaignGame() && vehicle->GetNumTransported() > 0 &&
            vehicle->GetNumTransported() >= vehicle->mNumTransportPlaces)
            vehicle->ReturnToBase();
        return kActionDone;
    default:
        return kActionDone;
    }
}

int32_t EActionPutFollowerInCar::CallFollower(EVehicle& vehicle)
{
    mFollowerId = 0;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return kActionRunning;
    SceneGrid& grid = scene->GetGrid();
    // Nobody near: the wait goes in front of this action and spaces out the searches. The state
    // stays kCallFollower.
    if (!grid.CollectActorsNearActor(mOwner, kSearchMargin, kActorPerson) || grid.GetResultCount() == 0)
    {
        mOwner->PushAction<EActionWait>(kBeforeHead, kPollSeconds);
        return kActionRunning;
    }
    // the pushes below may query the grid again: walk a copy of the result
    const std::vector<EActor*> found = grid.GetResults();
    EPerson* follower = nullptr;
    for (EActor* actor : found)
    {
        EPerson* person = EActor::AsPerson(actor);
        if (person != nullptr && person != mOwner && person->GetFollowTarget() == mOwner->GetId() &&
            IsLoadable(*person))
        {
            follower = person;
            break;
        }
    }
    if (follower == nullptr)
        return kActionRunning;
    // Ends the following first, so that the walk to the owner is an order of its own and he is not
    // picked as a follower again.
    follower->SetFollowTarget(-1);
    // The walk has to come first: its insert mode clears the follower's list, which would also
    // remove a turn or tag queued earlier.
    follower->GoToObject(kWalkMode, mOwner, kWalkKind, kWalkArgs[0], kWalkArgs[1], kWalkArgs[2]);
    follower->PushAction<EActionTurnTo>(kAppend, static_cast<EGenericObject*>(&vehicle));
    follower->PushAction<EActionTag>(kAppend, kTag);
    mFollowerId = follower->GetId();
    vehicle.PlayAnimOpenDoor(kRearDoor, kFollowerOpenTime, nullptr);
    mOwner->PlayAnimation(BLString("carenter"), 1, 0, 0);
    mTimer = 0.0f;
    mState = kDoorOpening;
    return kActionRunning;
}

void EActionPutFollowerInCar::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mVehicle);
}

bool EActionPutFollowerInCar::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mVehicle);
    archive->WriteCount(static_cast<uint32_t>(mState));
    archive->WriteFloat(mTimer);
    archive->WriteCount(static_cast<uint32_t>(mDoorType));
    archive->WriteInt(mFollowerId);
    return true;
}

bool EActionPutFollowerInCar::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t vehicle = 0;
    uint32_t state = 0;
    float timer = 0.0f;
    uint32_t door = 0;
    int32_t follower = 0;
    // Reads in the order SerializeTo writes, into locals, so a short record leaves the members
    // below unchanged. The two counts must each have delivered 4 bytes.
    if (!maprecord::ReadInt(archive, vehicle) || !maprecord::ArchiveComplete(archive->ReadCount(&state), 4) ||
        !maprecord::ReadFloat(archive, timer) || !maprecord::ArchiveComplete(archive->ReadCount(&door), 4) ||
        !maprecord::ReadInt(archive, follower))
        return false;
    mVehicle = vehicle;
    mState = static_cast<int32_t>(state);
    mTimer = timer;
    mDoorType = static_cast<int32_t>(door);
    // an identifier that names no person gives no follower
    const EScene* scene = EScene::GetInstance();
    // With 0 stored, a restored kDoorOpening finds no follower, closes the door and goes on to the
    // next round.
    mFollowerId = follower != 0 && scene != nullptr && scene->GetPerson(follower) != nullptr ? follower : 0;
    return true;
}
