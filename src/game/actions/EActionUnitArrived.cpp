/*
 * Steers a vehicle into the map by repeated orders and turns the end of the action's own life into
 * the arrival notice. Update gives one move and one pause each time it runs with the vehicle still
 * outside, and the destructor speaks to the mission. The owner's identifier, taken in Init or
 * after loading, lets the destructor look the vehicle up.
 */
#include "game/actions/EActionUnitArrived.h"

#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EArchive.h"

namespace
{

// The ground point under the position, probed from this far above.
constexpr float kGroundProbeLift = 100.0f;

// The vehicle the action belongs to while the scene still holds it: a
// vehicle that the scene is deleting has already left the scene's lists.
EVehicle* LiveVehicle(EGenericObject* owner, int32_t ownerId)
{
    const EScene* scene = EScene::GetInstance();
    if (owner == nullptr || scene == nullptr)
        return nullptr;
    EVehicle* vehicle = scene->GetVehicle(ownerId);
    // Just the addresses are compared, so an owner that is being destroyed is not read here. An
    // identifier that now belongs to another vehicle gives null as well.
    return static_cast<EGenericObject*>(vehicle) == owner ? vehicle : nullptr;
}

} // namespace

EActionUnitArrived::~EActionUnitArrived()
{
    if (mNoticeOff)
        return;
    EMission* mission = RunningMission();
    EVehicle* vehicle = LiveVehicle(mOwner, mOwnerId);
    if (mission != nullptr && vehicle != nullptr)
        mission->OnVehicleArrived(vehicle);
}

bool EActionUnitArrived::Init(EGenericObject* owner, bool noticeOff)
{
    EAction::Init(owner);
    mOwnerId = owner != nullptr ? owner->GetId() : -1;
    mNoticeOff = noticeOff;
    return true;
}

int32_t EActionUnitArrived::Update()
{
    const QOR::Game* game = RunningGame();
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    // The order of the tests matters: the game is used right after the mission test, which is
    // relied on to mean that a game is running too.
    if (RunningMission() == nullptr || game->IsFreeplay() || IsNetworkGameType(game->GetGameType()) ||
        vehicle == nullptr || vehicle->IsInsideMapBounds())
        return kActionDone;

    const float heading = HeadingFromMatrix(vehicle->mHomeRotation);
    if (vehicle->IsHelicopter())
    {
        const bool land = RunningMission()->LandArrivingHelicopters();
        ActionPush::PushByName(*vehicle, 1, EActionFlyTo::StaticClassName(),
                               [vehicle, land, heading](EAction& action, EGenericObject* owner)
                               { return action.InitFlyTo(owner, vehicle->mHomePosition, land, heading); });
    }
    else
    {
        // the drive ends on the ground under the arrival position, facing
        // the arrival heading
        EOrderLeg leg;
        leg.mPoint = vehicle->mHomePosition;
        if (EScene* scene = EScene::GetInstance())
        {
            const kit::Vector& home = vehicle->mHomePosition;
            // With a home height of 20 the probe starts at 120, so a home point slightly below the
            // terrain still finds it. Without a scene the leg keeps the home height.
            leg.mPoint.z =
                scene->GetGrid().GetGroundHeight(kit::Vector(home.x, home.y, home.z + kGroundProbeLift));
        }
        leg.mHasHeading = true;
        leg.mHeading = heading;
        // The lambda refers to the local leg, so it may be used only during this call.
        ActionPush::PushByName(*vehicle, 1, "EActionFindPath",
                               [&leg](EAction& action, EGenericObject* owner)
                               { return action.InitOrderLeg(owner, leg); });
    }
    // The pause paces the retries: if the move ends with the vehicle still outside, the next
    // Update orders it again after the wait and not at once.
    vehicle->PushAction<EActionWait>(1, kWaitSeconds);
    return kActionRunning;
}

bool EActionUnitArrived::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteBool(mNoticeOff);
    return true;
}

bool EActionUnitArrived::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    bool noticeOff = false;
    in.Bool(noticeOff);
    if (!in.Ok())
        return false;
    mNoticeOff = noticeOff;
    // The identifier is not in the record. It is rebuilt from the owner, so the common part must
    // be read first; left at -1, the destructor could not find the vehicle.
    mOwnerId = mOwner != nullptr ? mOwner->GetId() : -1;
    return true;
}
