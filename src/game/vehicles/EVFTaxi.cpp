// The taxi: halts at taxi stands, lets its passengers out, calls one
// waiting person in and drives on.

#include "game/vehicles/EVFTaxi.h"

#include "game/map/EStoppingPoint.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/CivilStops.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"

namespace
{

constexpr int32_t kTaxiStand = EStoppingPoint::kTaxiStand;
// The called person stops walking up to a wreck with a wait of this.
constexpr float kStopWalkingWait = 1.0f;
constexpr int32_t kAbortAndAppend = 4;

} // namespace

EVFTaxi::EVFTaxi(EVehicle* vehicle, int32_t type) : EVehicleFunction(vehicle, type) {}

EVFTaxi::~EVFTaxi()
{
    Release();
}

bool EVFTaxi::SerializeTo(EArchive* archive)
{
    // The record has no tags or lengths: SerializeFrom must read the same four values in the same
    // order.
    archive->WriteBool(mBoardingCalled != 0);
    archive->WriteInt(mStop);
    archive->WriteInt(mLastStop);
    archive->WriteInt(mBoardingPerson);
    return true;
}

bool EVFTaxi::SerializeFrom(EArchive* archive)
{
    saverecord::Reader read(archive);
    // Read into locals first, so a record cut short leaves the taxi's state untouched.
    uint8_t called = 0;
    int32_t stop = -1;
    int32_t lastStop = -1;
    int32_t person = -1;
    read.Byte(called);
    read.Int(stop);
    read.Int(lastStop);
    read.Int(person);
    if (!read.Ok())
        return false;
    mBoardingCalled = called;
    mStop = stop;
    mLastStop = lastStop;
    mBoardingPerson = person;
    return true;
}

bool EVFTaxi::WriteMapData(BLFile*)
{
    return true;
}

bool EVFTaxi::ReadMapData(BLFile*)
{
    return true;
}

bool EVFTaxi::Init()
{
    mVehicle->SetNumSeats(kSeats, false);
    return true;
}

void EVFTaxi::FindStoppingPoint()
{
    mStop = civilstops::FindStoppingPoint(*mVehicle, mLastStop, kTaxiStand, false);
}

// Works through a stop one step per call, and mStop and mBoardingCalled tell which step is next:
// choose a stand and drive there, let passengers out, call one person, then leave when the
// boarding is settled. With a passenger aboard, AlightAll comes first and BoardOne follows in a
// later update, once the taxi is empty and has no actions left.
bool EVFTaxi::Update()
{
    EVehicle& taxi = *mVehicle;
    if (taxi.mDestroyed != 0)
        return true;
    if (mStop == -1)
    {
        FindStoppingPoint();
        const EStoppingPoint* stop = civilstops::StopOf(mStop);
        if (stop == nullptr)
            return true;
        if (taxi.GetNumPassengers() > 0 || civilstops::HasWaiting(*stop))
        {
            civilstops::DriveToStop(taxi, *stop, 0.0f);
        }
        else
        {
            // nobody to drop or to take: passed by
            mLastStop = mStop;
            mStop = -1;
        }
        return true;
    }
    EStoppingPoint* stop = civilstops::StopOf(mStop);
    if (stop == nullptr)
    {
        // the stand has gone from the map: drive on
        mStop = -1;
        // Cleared with the stop, or the next stand would begin by checking a boarding that
        // belonged to this one.
        mBoardingCalled = 0;
        return true;
    }
    // still driving up to the stand, or waiting there
    if (taxi.HasActions())
        return true;
    if (mBoardingCalled != 0)
    {
        const civilstops::Boarding boarding = civilstops::CheckBoarding(mBoardingPerson, stop);
        if (boarding == civilstops::Boarding::kOnTheWay)
            return true;
        // Any result other than being on the way ends the stop. The state is reset before leaving,
        // so the next update without a stop searches again; the local pointer still names the
        // stand for LeaveStop.
        mBoardingCalled = 0;
        mLastStop = mStop;
        mStop = -1;
        mBoardingPerson = -1;
        // The taxi waits 2 after somebody got in and leaves at once otherwise.
        civilstops::LeaveStop(taxi, stop, boarding == civilstops::Boarding::kGotIn ? kDepartWait : 0.0f);
    }
    else if (taxi.GetNumPassengers() == 0)
    {
        mBoardingPerson = civilstops::BoardOne(taxi, *stop, kBoardedWait);
        // Set whatever BoardOne returned, so the next step checks the boarding instead of calling
        // a second person.
        mBoardingCalled = 1;
    }
    else
    {
        // No state changes here; this branch is taken again until the passenger count is 0.
        civilstops::AlightAll(taxi);
    }
    return true;
}

bool EVFTaxi::UpdateReplica()
{
    return true;
}

void EVFTaxi::OnDestroyed()
{
    // The person is looked up by identifier, as they may have left the scene since being called.
    if (EPerson* person = civilstops::PersonOf(mBoardingPerson))
        civilstops::PushWait(*person, kAbortAndAppend, kStopWalkingWait);
    mBoardingPerson = -1;
}
