// The delivery car: carries its own delivery man, halts at car halts, lets
// him walk the halt's path and drives on once he is back inside.

#include "game/vehicles/EVFDriverCar.h"

#include "game/controller/GameQueries.h"
#include "game/map/EPath.h"
#include "game/map/EStoppingPoint.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/CivilStops.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLRandom.h"

namespace
{

constexpr int32_t kCarHalt = EStoppingPoint::kCarHalt;
constexpr const char* kLeaveCar = "EActionLeaveCar";
constexpr int32_t kAbortAndAppend = 4;

// The driver prototype the vehicle's prototype names; the default one for
// a vehicle without a prototype.
BLWString DriverFile(const EVehicle& vehicle)
{
    const EPrototype* prototype = vehicle.GetPrototype();
    if (prototype == nullptr)
        return BLWString(EVFDriverCar::kDefaultDriver);
    const auto* own = dynamic_cast<const EVehiclePrototype*>(prototype);
    return own != nullptr ? own->mDriver : BLWString();
}

} // namespace

EVFDriverCar::EVFDriverCar(EVehicle* vehicle, int32_t type) : EVehicleFunction(vehicle, type) {}

EVFDriverCar::~EVFDriverCar()
{
    mStop = -1;
    mLastStop = -1;
    Release();
}

bool EVFDriverCar::SerializeTo(EArchive* archive)
{
    archive->WriteInt(mPhase);
    archive->WriteInt(mStop);
    archive->WriteInt(mLastStop);
    archive->WriteInt(mDriver);
    return true;
}

bool EVFDriverCar::SerializeFrom(EArchive* archive)
{
    saverecord::Reader read(archive);
    int32_t phase = kDriving;
    int32_t stop = -1;
    int32_t lastStop = -1;
    int32_t driver = -1;
    read.Int(phase);
    read.Int(stop);
    read.Int(lastStop);
    read.Int(driver);
    if (!read.Ok())
        return false;
    // Init ran before the record on a save read and made a driver of its
    // own; the saved driver comes back with the save, so the new one leaves
    // the car (the scene drops it with what else Init made)
    const int32_t made = mDriver;
    if (made != -1 && made != driver)
    {
        if (EPerson* extra = civilstops::PersonOf(made))
            mVehicle->RemovePassenger(extra);
    }
    mPhase = phase >= kDriving && phase <= kDriverAway ? phase : kDriving;
    mStop = stop;
    mLastStop = lastStop;
    mDriver = driver;
    return true;
}

bool EVFDriverCar::WriteMapData(BLFile*)
{
    return true;
}

bool EVFDriverCar::ReadMapData(BLFile*)
{
    return true;
}

bool EVFDriverCar::Init()
{
    const QOR::Game* game = RunningGame();
    if (game != nullptr && IsClientMatchRunningGameType(game->GetGameType()))
        return true;
    mVehicle->SetNumSeats(kSeats, false);
    const EScene* scene = EScene::GetInstance();
    if (scene != nullptr && scene->IsBuildingNetworkCopy())
        return true;
    CreateDriver();
    return true;
}

void EVFDriverCar::CreateDriver()
{
    EScene* scene = EScene::GetInstance();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    if (scene == nullptr)
        return;
    const BLWString file = DriverFile(*mVehicle);
    if (file.IsEmpty())
    {
        // a person without a prototype would be no delivery man: the car
        // drives without one
        ConsolePrintf("!EVFDriverCar::Init: the prototype %S names no driver",
                      mVehicle->GetPrototype()->GetFileName().GetText());
        return;
    }
    EPrototype* prototype = prototypes != nullptr ? prototypes->GetPrototype(file) : nullptr;
    EPerson* driver = prototype != nullptr && prototype->GetType() == EPrototype::kTypePerson
                          ? EActor::AsPerson(scene->CreateObject(prototype, -1))
                          : nullptr;
    if (driver == nullptr)
    {
        ConsolePrintf("?EVFDriverCar::Init: cannot create the driver %S", file.GetText());
        return;
    }
    mDriver = driver->GetId();
    mVehicle->AddPassenger(driver);
    driver->SetCommandable(false, 0);
    if (driver->IsCivilian())
    {
        static_cast<PersonRoleCivilian*>(driver->GetRole())->mVehicleId = mVehicle->GetId();
        driver->SetBehaviour(kDeliveryBehaviour);
    }
}

void EVFDriverCar::LinkDriver()
{
    // a car made from its prototype runs Init before the scene gives it its
    // identifier: the delivery man learns it here
    const int32_t car = mVehicle->GetId();
    EPerson* driver = GetDriver();
    if (car == -1 || driver == nullptr || !driver->IsCivilian())
        return;
    auto* role = static_cast<PersonRoleCivilian*>(driver->GetRole());
    if (role->mVehicleId == -1 && role->mBehaviour == kDeliveryBehaviour)
        role->mVehicleId = car;
}

EPerson* EVFDriverCar::GetDriver() const
{
    return civilstops::PersonOf(mDriver);
}

void EVFDriverCar::FindStoppingPoint()
{
    mStop = civilstops::FindStoppingPoint(*mVehicle, mLastStop, kCarHalt, false);
}

EStoppingPoint* EVFDriverCar::GetCurrentStoppingPoint() const
{
    return mPhase >= kStopped ? civilstops::StopOf(mStop) : nullptr;
}

bool EVFDriverCar::Update()
{
    EVehicle& car = *mVehicle;
    if (car.mDestroyed != 0)
        return false;
    LinkDriver();
    EStoppingPoint* stop = civilstops::StopOf(mStop);
    switch (mPhase)
    {
    case kDriving:
        FindStoppingPoint();
        stop = civilstops::StopOf(mStop);
        if (stop == nullptr)
            break;
        if (stop->GetPath() == nullptr || (stop->mRandomHalt && BLRand() > kRandomHaltLimit))
            mLastStop = mStop;
        else
            mPhase = kApproaching;
        break;
    case kApproaching:
        if (stop == nullptr)
        {
            // the halt has gone from the map before the car got there
            mPhase = kDriving;
            break;
        }
        civilstops::DriveToStop(car, *stop, 0.0f);
        mPhase = kStopped;
        break;
    case kStopped:
    {
        EPerson* driver = GetDriver();
        if (car.HasActions() || driver == nullptr)
            break;
        civilstops::PushLeaveCar(*driver, car);
        if (EPath* path = stop != nullptr ? stop->GetPath() : nullptr)
        {
            // the driver walks the path and is not removed at its end
            path->mDeleteAtEnd = false;
            driver->AssignPath(path, 1, 0.0f, 0);
        }
        mPhase = kDriverLeaving;
        break;
    }
    case kDriverLeaving:
    {
        const EPerson* driver = GetDriver();
        if (driver != nullptr && !driver->IsCurrentAction(kLeaveCar))
            mPhase = kDriverAway;
        break;
    }
    case kDriverAway:
        if (car.GetNumPassengers() > 0)
        {
            civilstops::PushWait(car, kAbortAndAppend, kDepartWait);
            car.SetPathByWideName(car.mStandardPath, true, 0.0f);
            mPhase = kDriving;
            mLastStop = mStop;
        }
        break;
    default:
        break;
    }
    return true;
}

bool EVFDriverCar::UpdateReplica()
{
    return true;
}

void EVFDriverCar::OnDestroyed()
{
    EPerson* driver = GetDriver();
    if (driver == nullptr || !driver->IsCivilian())
        return;
    static_cast<PersonRoleCivilian*>(driver->GetRole())->mVehicleId = -1;
    driver->SetBehaviour(0);
}
