/*
 * Does its whole work in one Update, checking everything before it changes anything. The mission
 * is told first, then the freeplay event is started at the car, then the car changes its type and
 * is armed, and the path comes last. Car and path are kept as identifiers and looked up in the
 * scene when needed, while the event is a pointer that goes through GetInfo and the archive as its
 * running number.
 */
#include "game/actions/EActionStartFlightWithCar.h"

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/map/EPath.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFGetawayCar.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"

bool EActionStartFlightWithCar::Init(EGenericObject* owner, EVehicle* vehicle, EActor* path,
                                     EFreeplayEvent* event)
{
    EAction::Init(owner);
    if (vehicle == nullptr || path == nullptr)
        return false;
    mVehicle = vehicle->GetId();
    mPath = path->GetId();
    mEvent = event;
    return true;
}

int32_t EActionStartFlightWithCar::Update()
{
    const EScene* scene = EScene::GetInstance();
    EPerson* driver = EActor::AsPerson(mOwner);
    EVehicle* car = scene != nullptr ? scene->GetVehicle(mVehicle) : nullptr;
    EPath* path = scene != nullptr ? scene->GetPath(mPath) : nullptr;
    // The seats are tested for being empty before front() is read. The owner must be inside this
    // very car and also hold its first seat: with seats {7, 9} person 7 passes and person 9 ends
    // the action without effect.
    if (driver == nullptr || car == nullptr || path == nullptr || car->mSeats.empty() ||
        driver->GetContainer() != car || car->mSeats.front() != driver->GetId())
        return kActionDone;

    if (EMission* mission = RunningMission())
        mission->OnFlightStarted(car);
    const QOR::Game* game = RunningGame();
    EFreeplay* freeplay = EFreeplay::GetController();
    // Only the event depends on these conditions; outside freeplay or without an event the car
    // still flees.
    if (game != nullptr && game->IsFreeplay() && freeplay != nullptr && mEvent != nullptr)
        freeplay->RegisterEventStart(mEvent, car->GetPosition(), car);
    car->SetFunctionType(kGetawayCarType);
    // The equipment is asked for after the type change. If it is of another kind, only the arming
    // is skipped and the path is still assigned.
    if (auto* getaway = dynamic_cast<EVFGetawayCar*>(car->GetEquipment()))
        getaway->mArmed = 1;
    car->AssignPath(path, 1, 0.0f, 0);
    return kActionDone;
}

void EActionStartFlightWithCar::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mVehicle);
    info->SetObjectId(1, mPath);
    info->SetInt(2, mEvent != nullptr ? mEvent->GetRunningNumber() : -1);
}

bool EActionStartFlightWithCar::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mVehicle);
    archive->WriteInt(mPath);
    archive->WriteInt(mEvent != nullptr ? mEvent->GetRunningNumber() : -1);
    return true;
}

bool EActionStartFlightWithCar::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t vehicle = -1;
    int32_t path = -1;
    int32_t event = -1;
    in.Int(vehicle);
    in.Int(path);
    // Older archives have no such number, and reading one would eat into the data that follows;
    // the event then stays -1.
    if (archive->GetVersion() >= kFirstVersionWithEvent)
        in.Int(event);
    if (!in.Ok())
        return false;
    mVehicle = vehicle;
    mPath = path;
    const EFreeplay* freeplay = EFreeplay::GetController();
    // The number is resolved right here, so the freeplay controller must already know its events.
    // If it is not found, the pointer is null and the next save writes -1.
    mEvent = freeplay != nullptr ? freeplay->FindEventByNumber(event) : nullptr;
    return true;
}
