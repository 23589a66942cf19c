/*
 * Sends a vehicle home or off the map. The first update takes its commands away, picks a
 * destination that suits its way of moving and starts the trip; the later ones decide whether to
 * start the trip again, end the action or have the owner removed. mFirstUpdate separates the two
 * halves, and mDestination and mMovementClass carry the choice from one to the other. Vehicles
 * with a start entry point return there and stay in existence in a single-player mission, while
 * others leave through an exit. Freeplay is treated apart throughout: commands stay with the
 * player and no trip is restarted.
 */
#include "game/actions/EActionReturnToBase.h"

#include "game/actions/ActionHudHooks.h"
#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionUnload.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/map/EPolygon.h"
#include "game/map/EStartEntryPoint.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVFDecontamination.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EntryExitPoint.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"

#include <cmath>

namespace
{

constexpr int32_t kTypeDecontamination = 5;
constexpr int32_t kTypeExtinguishingAircraft = 9;
constexpr int32_t kFirstAmbulanceType = 20;
constexpr int32_t kLastAmbulanceType = 24;
constexpr float kGroundProbeLift = 100.0f;

// Without a running game this is false, so the rules for missions apply.
bool InFreeplay()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && game->IsFreeplay();
}

// The types whose transported persons are checked for treatment.
bool CarriesPatients(int32_t type)
{
    // Not the same set as KeepsBlueLights: 21 and 23 keep their lights but are not checked for
    // patients, while 102 is checked and has its lights switched off.
    return type == 20 || type == 22 || type == 24 || type == 102;
}

bool KeepsBlueLights(int32_t type)
{
    return type >= kFirstAmbulanceType && type <= kLastAmbulanceType;
}

// The vehicle's start entry point; null without one.
EStartEntryPoint* StartEntryPointOf(const EVehicle& vehicle)
{
    const EScene* scene = EScene::GetInstance();
    // Ids of 0 and below mean no entry point, so the scene is not asked for them.
    if (scene == nullptr || vehicle.mStartObjectId <= 0)
        return nullptr;
    return scene->GetStartEntryPoint(vehicle.mStartObjectId);
}

float Distance3D(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

// The result is compared with an exit's mMode, so it decides which exits can be chosen, and also
// whether the trip is flown. Type 22 is an air type although it lies in the ambulance range
// 20..24, so it flies with its lights kept. Types not listed, and 0 for an owner without a type,
// move on the ground.
int32_t EActionReturnToBase::MovementClassOf(int32_t functionType)
{
    switch (functionType)
    {
    case 10:
    case 12:
        return kClassWater;
    case 16:
    case 22:
    case 102:
    case 400:
        return kClassAir;
    default:
        return kClassGround;
    }
}

bool EActionReturnToBase::Init(EGenericObject* owner)
{
    EAction::Init(owner);
    if (EActor::AsVehicle(owner) == nullptr)
        return false;
    mFirstUpdate = true;
    // The marker says that the terrain class has not been touched, which keeps Stop from setting
    // one.
    mSavedTerrainClass = kNoSavedTerrain;
    mAttempts = 0;
    return true;
}

// Gives back what the trip took from the owner: lights after an abort, commands and terrain class
// outside freeplay.
void EActionReturnToBase::Stop(bool aborted)
{
    if (mOwner == nullptr)
        return;
    const EVehicle* vehicle = EActor::AsVehicle(mOwner);
    // The counterpart of the switch-off in FirstUpdate, so the types whose lights were left alone
    // there are left alone here too.
    if (aborted && (vehicle == nullptr || !KeepsBlueLights(vehicle->GetFunctionType())))
        mOwner->SetBlueLights(true);
    // In freeplay FirstUpdate takes no commands away and LaterUpdate doesn't change the terrain
    // class, so there is nothing more to give back.
    if (InFreeplay())
        return;
    mOwner->SetCommandable(true, 0);
    if (mSavedTerrainClass != kNoSavedTerrain)
        mOwner->SetTerrainClass(mSavedTerrainClass);
}

int32_t EActionReturnToBase::Update()
{
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    if (mOwner == nullptr)
        return kActionFailed;
    // A null vehicle is passed on: an owner that is no vehicle is handled as type 0 and moves on
    // the ground.
    return mFirstUpdate ? FirstUpdate(vehicle) : LaterUpdate(vehicle);
}

// Settles the type first, because it can end the action before any movement: a deployed
// decontamination vehicle fails and type 9 is removed on the spot. After that it chooses the
// movement class, which ChooseDestination needs, and then the target.
int32_t EActionReturnToBase::FirstUpdate(EVehicle* vehicle)
{
    if (!InFreeplay())
        mOwner->SetCommandable(false, 0);
    // Cleared before the early returns below, so this half runs once whatever its result.
    mFirstUpdate = false;

    int32_t type = 0;
    if (vehicle != nullptr)
    {
        type = vehicle->GetFunctionType();
        if (CarriesPatients(type) && RunningMission() != nullptr)
            WarnAboutPatients(*vehicle);
    }
    mMovementClass = kClassGround;
    if (type == kTypeDecontamination)
    {
        const auto* decontamination = dynamic_cast<const EVFDecontamination*>(vehicle->GetEquipment());
        // The vehicle can't leave while its equipment is deployed. The commands taken above come
        // back through Stop.
        if (decontamination != nullptr && decontamination->mDeployed != 0)
            return kActionFailed;
    }
    else if (type == kTypeExtinguishingAircraft)
    {
        return kActionDoneRemoveOwner;
    }
    mMovementClass = MovementClassOf(type);
    if (!KeepsBlueLights(type))
        mOwner->SetBlueLights(false);

    if (!ChooseDestination(vehicle))
        return kActionRunning;
    MoveToDestination();
    return kActionRunning;
}

// Looks for a transported person who is injured, still alive by energy and below the treatment
// share of full energy. One message covers the whole vehicle, so the search ends at the first
// match.
void EActionReturnToBase::WarnAboutPatients(const EVehicle& vehicle) const
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    for (const int32_t id : vehicle.mTransportPlaces)
    {
        // A place holding 0 or a negative id is empty.
        const EPerson* person = id > 0 ? scene->GetPerson(id) : nullptr;
        if (person == nullptr || person->mLifeState < kPersonInjured || person->mEnergy <= 0.0f ||
            person->mEnergy >= kTreatmentShare * person->mMaxEnergy)
            continue;
        AddTickerMessageForPlayer(BLWString(u"NEED_TREATMENT"), vehicle.GetOwner());
        return;
    }
}

// Prefers the vehicle's own start entry point, then the nearest exit of its group, then the
// nearest exit open to any group. Returns false and leaves mDestination as it was when none of
// these exists.
bool EActionReturnToBase::ChooseDestination(const EVehicle* vehicle)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    const EStartEntryPoint* home = nullptr;
    // Freeplay and network games leave the start entry point aside, so vehicles there go to an
    // exit.
    if (vehicle != nullptr && vehicle->mStartObjectId != -1 && !InFreeplay() && !InNetworkGame())
        home = scene->GetStartEntryPoint(vehicle->mStartObjectId);

    const auto* prototype =
        vehicle != nullptr ? dynamic_cast<const EVehiclePrototype*>(vehicle->GetPrototype()) : nullptr;
    // Without a vehicle prototype the group is 0.
    const int32_t group = prototype != nullptr ? prototype->mTaskType : 0;
    const EntryExitPoint* groupChoice = nullptr;
    const EntryExitPoint* fallback = nullptr;
    float groupDistance = 0.0f;
    float fallbackDistance = 0.0f;
    for (const EntryExitPoint* point : scene->GetEntryExitPoints())
    {
        // The mode has to match the movement class, so a boat is not sent to a road exit.
        if (point == nullptr || point->mKind != EntryExitPoint::kExit || point->mMode != mMovementClass)
            continue;
        if (mMovementClass != kClassGround)
        {
            // the last in list order, whatever the distance
            groupChoice = point;
            continue;
        }
        const float distance = mOwner->GetDistanceToPoint(point->mPosition);
        // A matching group beats a shorter way: with group exits at 900 and 400 and a general one
        // at 100, the one at 400 is chosen. The null test lets the first candidate in while
        // groupDistance is still 0.
        if (point->mVehicleType == group && (groupChoice == nullptr || distance < groupDistance))
        {
            groupChoice = point;
            groupDistance = distance;
        }
        if (point->mVehicleType == kAnyGroup && (fallback == nullptr || distance < fallbackDistance))
        {
            fallback = point;
            fallbackDistance = distance;
        }
    }
    const EntryExitPoint* exit = groupChoice != nullptr ? groupChoice : fallback;
    if (home != nullptr)
        mDestination = home->GetPosition();
    else if (exit != nullptr)
        mDestination = exit->mPosition;
    else
        return false;
    mDestination.w = 1.0f;
    return true;
}

// Also called by LaterUpdate for a restart, so it works from the stored mDestination and movement
// class alone.
void EActionReturnToBase::MoveToDestination()
{
    if (mMovementClass == kClassAir)
    {
        // Flying keeps the destination's own height; the ground lookup below would bring it down
        // to the terrain.
        mOwner->PushAction<EActionFlyTo>(1, mDestination.x, mDestination.y, mDestination.z, false, -1.0f);
        return;
    }
    // The probe starts above the point so that ground slightly higher than the stored z is still
    // found. The result is stored, so a restart probes from the corrected height.
    if (EScene* scene = EScene::GetInstance())
        mDestination.z = scene->GetGrid().GetGroundHeight(
            kit::Vector(mDestination.x, mDestination.y, mDestination.z + kGroundProbeLift));
    mOwner->GoToGroundPoint(1, mDestination, false);
}

// Runs when the pushed movement no longer holds the action up. It first decides whether the trip
// has to be started again, then puts the vehicle at its start entry point, and finally judges the
// arrival.
int32_t EActionReturnToBase::LaterUpdate(EVehicle* vehicle)
{
    const QOR::Game* game = RunningGame();
    const EStartEntryPoint* start = vehicle != nullptr ? StartEntryPointOf(*vehicle) : nullptr;
    // A restart needs a running single-player mission, a start entry point and a vehicle that is
    // still on the map and too far from that point. Vehicles without one, and all vehicles in
    // freeplay or network games, go straight on to the arrival test.
    if (game != nullptr && !game->IsFreeplay() && !IsNetworkGameType(game->GetGameType()) &&
        mOwner->IsInsideMapBounds() && start != nullptr &&
        Distance3D(mOwner->GetPosition(), start->GetPosition()) > kRestartDistance)
    {
        ++mAttempts;
        // The count goes up before this test, so restart number kRestartsBeforeFallback is the
        // first to use the fallback terrain.
        if (mAttempts >= kRestartsBeforeFallback)
        {
            mSavedTerrainClass = mOwner->GetTerrainClass();
            mOwner->SetTerrainClass(kFallbackTerrain);
        }
        MoveToDestination();
        // Pushed with the move so that a blocked vehicle doesn't start a new path search on each
        // update.
        mOwner->PushAction<EActionWait>(1, kWaitSeconds);
        return kActionRunning;
    }

    // Close enough, or already off the map: the vehicle is set exactly on its entry point, turned
    // the way that point faces, and hidden.
    if (start != nullptr)
    {
        kit::Matrix3 rotation;
        MakeRotationZ(HeadingFromVector(start->GetDirection()), rotation);
        mOwner->SetTransformAndPlace(start->GetPosition(), rotation);
        mOwner->Hide();
    }

    // Read after the placement above, so a vehicle whose destination is its entry point now has a
    // distance of 0.
    const kit::Vector& at = mOwner->GetPosition();
    const float dx = at.x - mDestination.x;
    const float dy = at.y - mDestination.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const EScene* scene = EScene::GetInstance();
    const bool outside = scene != nullptr && !scene->GetMapBoundary().IsPointInside(at.x, at.y);
    // Far from the destination and still inside the map means the trip did not succeed; the action
    // ends with the vehicle kept and nobody unloaded. Outside the boundary the distance no longer
    // matters.
    if (distance > kArrivalRadii * mOwner->GetRadius2D() && !outside)
        return kActionDone;

    mOwner->PushAction<EActionUnload>(1, -1);
    // The same condition under which ChooseDestination looks for a home: such a vehicle stays in
    // existence, hidden at its entry point, and the others are removed below.
    if (vehicle != nullptr && vehicle->mStartObjectId != -1 && !InFreeplay() && !InNetworkGame())
        return kActionDone;
    // Called before the result that has the owner removed, while the vehicle still exists.
    if (const auto& returned = GetActionHudHooks().vehicleReturned; returned && vehicle != nullptr)
        returned(vehicle);
    return kActionDoneRemoveOwner;
}

bool EActionReturnToBase::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // Saved so that a loaded trip continues in LaterUpdate and doesn't warn about patients or
    // choose a destination a second time.
    archive->WriteBool(mFirstUpdate);
    saverecord::WriteVector(archive, mDestination);
    archive->WriteInt(mMovementClass);
    archive->WriteInt(mSavedTerrainClass);
    archive->WriteInt(mAttempts);
    return true;
}

bool EActionReturnToBase::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    bool firstUpdate = true;
    kit::Vector destination{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t movementClass = 0;
    int32_t savedTerrain = kNoSavedTerrain;
    int32_t attempts = 0;
    in.Bool(firstUpdate);
    in.Vector(destination);
    in.Int(movementClass);
    in.Int(savedTerrain);
    in.Int(attempts);
    // Checked once after the last read; a short record leaves the trip's fields unchanged.
    if (!in.Ok())
        return false;
    mFirstUpdate = firstUpdate;
    mDestination = destination;
    // Set again whatever the record held, to keep the same w that ChooseDestination gives.
    mDestination.w = 1.0f;
    mMovementClass = movementClass;
    mSavedTerrainClass = savedTerrain;
    mAttempts = attempts;
    return true;
}
