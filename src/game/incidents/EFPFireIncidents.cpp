/*
 * Ties the class names of the fire incidents to functions that create them, in one table that both
 * registering and unregistering walk. An incident added to the table is therefore covered by both.
 */
#include "game/incidents/EFPFireIncidents.h"

#include "game/freeplay/EFreeplay.h"
#include "game/incidents/EFPEventFlashStrike.h"
#include "game/incidents/EFPExplosion.h"
#include "game/incidents/EFPForestFire.h"
#include "game/incidents/EFPRandomFire.h"

#include <memory>

namespace
{

// The name is not needed, as each instantiation creates one fixed type; the parameter is there to
// fit the creator's signature.
template <typename T>
std::unique_ptr<EFreeplayEvent> MakeFireIncident(const BLWString& className)
{
    (void)className;
    return std::make_unique<T>();
}

struct FireIncidentClass
{
    const char* mClassName;
    EFreeplay::EventCreator mCreator;
};

constexpr FireIncidentClass kFireIncidentClasses[] = {
    {"EFPRandomFire", MakeFireIncident<EFPRandomFire>},
    {"EFPRandomFireNoHouses", MakeFireIncident<EFPRandomFireNoHouses>},
    {"EFPEventCigarette", MakeFireIncident<EFPEventCigarette>},
    {"EFPEventCigaretteNoHouses", MakeFireIncident<EFPEventCigaretteNoHouses>},
    {"EFPForestFire", MakeFireIncident<EFPForestFire>},
    {"EFPChristmastreeBurn", MakeFireIncident<EFPChristmastreeBurn>},
    {"EFPEventFlashStrike", MakeFireIncident<EFPEventFlashStrike>},
    {"EFPGasExplosion", MakeFireIncident<EFPGasExplosion>},
    {"EFPBombExplosion", MakeFireIncident<EFPBombExplosion>},
};

} // namespace

void RegisterFireIncidents()
{
    for (const FireIncidentClass& entry : kFireIncidentClasses)
        EFreeplay::SetEventCreator(entry.mClassName, entry.mCreator);
}

void UnregisterFireIncidents()
{
    // A null creator takes the place of the one registered under the same name.
    for (const FireIncidentClass& entry : kFireIncidentClasses)
        EFreeplay::SetEventCreator(entry.mClassName, nullptr);
}
