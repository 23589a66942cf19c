// The bus: halts at bus stops, lets a random number of passengers out one
// after another, takes waiting persons in one after another and drives on.

#include "game/vehicles/EVFBus.h"

#include "game/map/EStoppingPoint.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/CivilStops.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLRandom.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"

#include <vector>

namespace
{

constexpr int32_t kBusStop = EStoppingPoint::kBusStop;
constexpr const char* kLeaveCar = "EActionLeaveCar";
// The called person stops walking up to a wreck with a wait of this.
constexpr float kStopWalkingWait = 1.0f;
constexpr int32_t kAbortAndAppend = 4;

// The length of the vehicle's model along its x axis (its collision box);
// 0 without a model.
float ModelLength(const EVehicle& vehicle)
{
    const kit::Entity* entity = vehicle.GetEntity();
    const kit::Model* model = entity != nullptr ? entity->GetModel() : nullptr;
    if (model == nullptr || !model->GetCollisionBoundingBox().IsValid())
        return 0.0f;
    const kit::BoundingBox& box = model->GetCollisionBoundingBox();
    return box.max.x - box.min.x;
}

// The passenger at the n-th occupied seat, counted from the first seat.
EPerson* NthPassenger(const EVehicle& vehicle, int32_t n)
{
    for (int32_t id : vehicle.mSeats)
    {
        if (id == 0)
            continue;
        if (n == 0)
            return civilstops::PersonOf(id);
        --n;
    }
    return nullptr;
}

} // namespace

EVFBus::EVFBus(EVehicle* vehicle, int32_t type) : EVehicleFunction(vehicle, type) {}

EVFBus::~EVFBus()
{
    Release();
}

bool EVFBus::SerializeTo(EArchive* archive)
{
    archive->WriteBool(mReserved != 0);
    archive->WriteInt(mTargetCount);
    archive->WriteInt(mPhase);
    archive->WriteInt(mStop);
    archive->WriteInt(mLastStop);
    archive->WriteInt(mBoardingPerson);
    return true;
}

bool EVFBus::SerializeFrom(EArchive* archive)
{
    saverecord::Reader read(archive);
    uint8_t reserved = 0;
    int32_t target = 0;
    int32_t phase = kDriving;
    int32_t stop = -1;
    int32_t lastStop = -1;
    int32_t person = -1;
    read.Byte(reserved);
    read.Int(target);
    read.Int(phase);
    read.Int(stop);
    read.Int(lastStop);
    read.Int(person);
    if (!read.Ok())
        return false;
    mReserved = reserved;
    mTargetCount = target;
    // an unknown phase drives on
    mPhase = phase >= kDriving && phase <= kBoarding ? phase : kDriving;
    mStop = stop;
    mLastStop = lastStop;
    mBoardingPerson = person;
    return true;
}

bool EVFBus::WriteMapData(BLFile*)
{
    return true;
}

bool EVFBus::ReadMapData(BLFile*)
{
    return true;
}

bool EVFBus::Init()
{
    mVehicle->SetNumSeats(kSeats, false);
    return true;
}

void EVFBus::FindStoppingPoint()
{
    mStop = civilstops::FindStoppingPoint(*mVehicle, mLastStop, kBusStop, true);
}

bool EVFBus::Update()
{
    if (mVehicle->mDestroyed != 0)
        return false;
    if (mPhase == kDriving)
    {
        UpdateDriving();
        return true;
    }
    EStoppingPoint* stop = civilstops::StopOf(mStop);
    if (stop == nullptr)
    {
        // the stop has gone from the map: drive on
        mStop = -1;
        mBoardingPerson = -1;
        mPhase = kDriving;
        return true;
    }
    switch (mPhase)
    {
    case kApproaching:
        if (!mVehicle->HasActions())
            mPhase = kAlighting;
        break;
    case kAlighting:
        UpdateAlighting();
        break;
    case kBoarding:
        UpdateBoarding(stop);
        break;
    default:
        break;
    }
    return true;
}

void EVFBus::UpdateDriving()
{
    EVehicle& bus = *mVehicle;
    FindStoppingPoint();
    const EStoppingPoint* stop = civilstops::StopOf(mStop);
    if (stop == nullptr)
        return;
    const int32_t passengers = bus.GetNumPassengers();
    if (passengers == 0 && !civilstops::HasWaiting(*stop))
    {
        // nobody to drop or to take: passed by (and kept claimed until the
        // bus is far enough away)
        RememberLastStop();
        return;
    }
    civilstops::DriveToStop(bus, *stop, kHaltLead * ModelLength(bus));
    mPhase = kApproaching;
    mBoardingPerson = -1;
    mTargetCount = BLRand() % (passengers + 1);
}

void EVFBus::UpdateAlighting()
{
    EVehicle& bus = *mVehicle;
    // one at a time: the last one sent out first
    const EPerson* leaving = civilstops::PersonOf(mBoardingPerson);
    if (leaving != nullptr && leaving->IsCurrentAction(kLeaveCar))
        return;
    const int32_t passengers = bus.GetNumPassengers();
    if (passengers > mTargetCount)
    {
        EPerson* person = NthPassenger(bus, BLRand() % passengers);
        mBoardingPerson = person != nullptr ? person->GetId() : -1;
        if (person != nullptr)
            civilstops::PushLeaveCar(*person, bus);
        return;
    }
    mPhase = kBoarding;
    mTargetCount = BLRand() % kBoardingTargets;
}

void EVFBus::UpdateBoarding(EStoppingPoint* stop)
{
    EVehicle& bus = *mVehicle;
    if (mBoardingPerson != -1)
    {
        switch (civilstops::CheckBoarding(mBoardingPerson, stop))
        {
        case civilstops::Boarding::kOnTheWay:
            return;
        case civilstops::Boarding::kDropped:
            --mTargetCount;
            break;
        default:
            break;
        }
        mBoardingPerson = -1;
    }
    if (bus.GetNumPassengers() < mTargetCount && civilstops::HasWaiting(*stop))
        mBoardingPerson = civilstops::BoardOne(bus, *stop, kBoardedWait);
    if (mBoardingPerson != -1)
        return;
    RememberLastStop();
    mPhase = kDriving;
    civilstops::LeaveStop(bus, stop, kDepartWait);
}

void EVFBus::RememberLastStop()
{
    // a stop still remembered from before is still claimed by this bus, and
    // nobody would ever free it once forgotten here: it is free again
    if (mLastStop != -1 && mLastStop != mStop)
    {
        if (EStoppingPoint* earlier = civilstops::StopOf(mLastStop))
            earlier->mFree = true;
    }
    mLastStop = mStop;
    mStop = -1;
}

bool EVFBus::UpdateReplica()
{
    return true;
}

void EVFBus::OnDestroyed()
{
    if (EPerson* person = civilstops::PersonOf(mBoardingPerson))
        civilstops::PushWait(*person, kAbortAndAppend, kStopWalkingWait);
    mBoardingPerson = -1;
}
