// The vehicle's seats and transport places: person identifiers, 0 free. A
// person who boards is hidden and linked to the vehicle; one who leaves is
// shown and unlinked.

#include "game/vehicles/EVehicle.h"

#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"

#include <algorithm>

namespace
{

// A person the arrays can hold: registered in the scene, so that its
// identifier is neither the free mark 0 nor negative.
bool Storable(const EPerson* person)
{
    return person != nullptr && person->GetId() > 0;
}

// Stores the person in the first free entry, hides and links it; false when
// every entry is taken.
bool Board(std::vector<int32_t>& places, EPerson* person, EVehicle* vehicle)
{
    auto free = std::find(places.begin(), places.end(), 0);
    if (free == places.end())
        return false;
    *free = person->GetId();
    person->Hide();
    person->SetVehicle(vehicle);
    return true;
}

// Frees the person's entry, shows and unlinks it; false when it holds none.
bool Leave(std::vector<int32_t>& places, EPerson* person)
{
    if (!Storable(person))
        return false;
    auto held = std::find(places.begin(), places.end(), person->GetId());
    if (held == places.end())
        return false;
    *held = 0;
    person->Show();
    person->SetVehicle(nullptr);
    return true;
}

int32_t Occupied(const std::vector<int32_t>& places)
{
    return static_cast<int32_t>(
        std::count_if(places.begin(), places.end(), [](int32_t id) { return id != 0; }));
}

// The new array of count entries; unless cleared it keeps the first entries
// of the old one. Identifiers beyond the new size are dropped as they are:
// their persons stay hidden and linked.
void Resize(std::vector<int32_t>& places, int32_t& number, int32_t count, bool clear)
{
    const int32_t size = std::max(count, 0);
    std::vector<int32_t> resized(static_cast<size_t>(size), 0);
    if (!clear)
    {
        const size_t kept = std::min(places.size(), resized.size());
        std::copy(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(kept), resized.begin());
    }
    places.swap(resized);
    number = size;
}

} // namespace

bool EVehicle::AddPassenger(EPerson* person)
{
    return Storable(person) && Board(mSeats, person, this);
}

bool EVehicle::RemovePassenger(EPerson* person)
{
    return Leave(mSeats, person);
}

int32_t EVehicle::GetSeatIndex(const EPerson* person) const
{
    if (!Storable(person))
        return -1;
    auto held = std::find(mSeats.begin(), mSeats.end(), person->GetId());
    return held != mSeats.end() ? static_cast<int32_t>(held - mSeats.begin()) : -1;
}

int32_t EVehicle::GetNumPassengers() const
{
    return Occupied(mSeats);
}

int32_t EVehicle::GetNumFreeSeats() const
{
    return mNumSeats - GetNumPassengers();
}

bool EVehicle::AddTransported(EPerson* person)
{
    if (!Storable(person) ||
        std::find(mTransportPlaces.begin(), mTransportPlaces.end(), 0) == mTransportPlaces.end())
        return false;
    // the mission sees the vehicle as it was before the person came in
    if (EMission* mission = RunningMission())
        mission->OnTransportedAdded(this, person);
    // (the hook may have filled the last place itself)
    return Board(mTransportPlaces, person, this);
}

bool EVehicle::RemoveTransported(EPerson* person)
{
    return Leave(mTransportPlaces, person);
}

int32_t EVehicle::GetNumTransported() const
{
    return Occupied(mTransportPlaces);
}

int32_t EVehicle::GetFreeTransportPlaces() const
{
    return mNumTransportPlaces - GetNumTransported();
}

void EVehicle::SetNumSeats(int32_t count, bool clear)
{
    Resize(mSeats, mNumSeats, count, clear);
}

void EVehicle::SetNumTransportPlaces(int32_t count, bool clear)
{
    Resize(mTransportPlaces, mNumTransportPlaces, count, clear);
}

bool EVehicle::HasDogInTransport() const
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    for (int32_t id : mTransportPlaces)
    {
        const EPerson* person = id != 0 ? scene->GetPerson(id) : nullptr;
        if (person != nullptr && person->IsSquad() && PrototypeListsCommand(person->GetPrototype(), "bark"))
            return true;
    }
    return false;
}
