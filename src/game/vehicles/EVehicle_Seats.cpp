// The vehicle's seats and transport places: person identifiers, 0 free.

#include "game/vehicles/EVehicle.h"

#include "game/persons/EPerson.h"

#include <algorithm>

bool EVehicle::AddPassenger(EPerson*)
{
    return false;
}

bool EVehicle::RemovePassenger(EPerson*)
{
    return false;
}

int32_t EVehicle::GetSeatIndex(const EPerson*) const
{
    return -1;
}

int32_t EVehicle::GetNumPassengers() const
{
    return static_cast<int32_t>(
        std::count_if(mSeats.begin(), mSeats.end(), [](int32_t id) { return id != 0; }));
}

int32_t EVehicle::GetNumFreeSeats() const
{
    return mNumSeats - GetNumPassengers();
}

bool EVehicle::AddTransported(EPerson*)
{
    return false;
}

bool EVehicle::RemoveTransported(EPerson*)
{
    return false;
}

int32_t EVehicle::GetNumTransported() const
{
    return static_cast<int32_t>(
        std::count_if(mTransportPlaces.begin(), mTransportPlaces.end(), [](int32_t id) { return id != 0; }));
}

int32_t EVehicle::GetFreeTransportPlaces() const
{
    return mNumTransportPlaces - GetNumTransported();
}

void EVehicle::SetNumSeats(int32_t, bool) {}

void EVehicle::SetNumTransportPlaces(int32_t, bool) {}

bool EVehicle::HasDogInTransport() const
{
    return false;
}
