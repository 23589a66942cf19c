// The freeplay controller's incidents: the factory, the booking and
// announcement of a start, the per-tick check and the training.

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/MissionHooks.h"
#include "game/objects/EGenericObject.h"
#include "ge_baselib/BLConsole.h"

#include <string>

namespace
{

// The creators by table position; the last one is the training's.
EFreeplay::EventCreator* Creators()
{
    // Being static inside the function, the table exists from the first call on, so creators may
    // be registered during static initialisation. All slots start out null.
    static EFreeplay::EventCreator creators[EFreeplay::kEventClassCount + 1] = {};
    return creators;
}

// The table position of a class; the training's after the table; -1 for a
// name the table does not hold.
int32_t ClassIndex(const char* className)
{
    if (className == nullptr)
        return -1;
    const std::string name = className;
    // Compared as strings, since the same name may come from different literals with different
    // addresses. The training name is tested first because it has no place in kEventClasses.
    if (name == EFreeplay::kTrainingClass)
        return EFreeplay::kEventClassCount;
    for (int32_t i = 0; i < EFreeplay::kEventClassCount; ++i)
    {
        if (name == EFreeplay::kEventClasses[i])
            return i;
    }
    return -1;
}

} // namespace

// The position in this table is also the creator's slot and sets the order in which CreateEvents
// builds the incidents. A save stores their records in that order without names, so inserting or
// moving an entry changes which record an incident reads. Keep kEventClassCount equal to the
// number of names: a shorter list would leave null entries, from which no string can be built.
const char* const EFreeplay::kEventClasses[kEventClassCount] = {
    "EFPEventCigarette",
    "EFPEventCigaretteNoHouses",
    "EFPRandomFire",
    "EFPRandomFireNoHouses",
    "EFPEventHeartAttack",
    "EFPEventFall",
    "EFPEventShock",
    "EFPEventFoodPoisoning",
    "EFPEventCirculatoryCollapse",
    "EFPEventStroke",
    "EFPEventFlashStrike",
    "EFPGasExplosion",
    "EFPPickpocketing",
    "EFPBecomingMurderer",
    "EFPRunningAmok",
    "EFPEventTrafficLightFailure",
    "EFPEventRailwayCrossingFailure",
    "EFPEventSuicideDrowning",
    "EFPEventCarAccident",
    "EFPCarAccidentNoWater",
    "EFPEventShopLifting",
    "EFPEventCarTheft",
    "EFPBomber",
    "EFPRowdy",
    "EFPHostageTaking",
    "EFPEarthquake",
    "EFPArsonist",
    "EFPRabidDog",
    "EFPEventCivilcarDefect",
    "EFPEventShortCircuit",
    "EFPDemonstration",
    "EFPBombExplosion",
    "EFPForestFire",
    "EFPRiotMob",
    "EFPPunchFest",
    "EFPBankRobbery",
    "EFPEventSuicideTrack",
    "EFPEventSuicideWindow",
    "EFPAnimalCadaver",
    "EFPHail",
    "EFPAmokDrive",
    "EFPTrafficJam",
    "EFPSaboteur",
    "EFPElectricShock",
    "EFPSniper",
    "EFPMissingPerson",
    "EFPRadioactiveCloud",
    "EFPZombie",
    "EFPSylvester",
    "EFPHomicide",
    "EFPJailbreak",
    "EFPSnowChaos",
    "EFPInjuredPersonAfterStorm",
    "EFPPlunder",
    "EFPTumbledTree",
    "EFPSwineFlu",
    "EFPChopperCrash",
    "EFPMissedPersonAfterStorm",
    "EFPSavageDogs",
    "EFPBrokenPowerLine",
    "EFPKillerBees",
    "EFPSmog",
    "EFPTrafficChaos",
    "EFPFluEpidemic",
    "EFPFreezingRain",
    "EFPHydrantDamaged",
    "EFPHydrantDamagedIcing",
    "EFPOverflowAfterRain",
    "EFPPneumonia",
    "EFPHitByDebris",
    "EFPCramp",
    "EFPSunStroke",
    "EFPHeatStroke",
    "EFPSlippedPerson",
    "EFPUnderCooling",
    "EFPFrostbite",
    "EFPCaveIceSkater",
    "EFPBlackout",
    "EFPHydrophobia",
    "EFPStormDisaster",
    "EFPTerroristAttack",
    "EFPTerrorists",
    "EMPKillerBees",
    "EFPForestFireMP",
    "EFPEventMassCarambolage",
    "EFPMeteorShower",
    "EFPSnowStormMP",
    "EFPAvalancheMP",
    "EFPChristmastreeBurn",
};

bool EFreeplay::SetEventCreator(const char* className, EventCreator creator)
{
    // Only the creator is stored; incidents that already exist are untouched until the next
    // CreateEvents. A null creator takes the class out again.
    const int32_t index = ClassIndex(className);
    if (index < 0)
        return false;
    Creators()[index] = creator;
    return true;
}

void EFreeplay::ClearEventCreators()
{
    // Runs up to and including kEventClassCount, because the training creator sits in that extra
    // slot.
    for (int32_t i = 0; i <= kEventClassCount; ++i)
        Creators()[i] = nullptr;
}

void EFreeplay::CreateEvents()
{
    // This pointer refers to an incident owned by mEvents, so it is reset before the list is
    // cleared. In a client game it stays null and the list stays empty.
    mCarAccidentEvent = nullptr;
    mTrainingEvent.reset();
    mEvents.clear();
    if (InClientGame())
        return;
    // The training incident is kept outside mEvents, so UpdateEvents does not check it and it is
    // not part of the saved incident list.
    const EventCreator training = Creators()[kEventClassCount];
    if (training != nullptr)
        mTrainingEvent = training(BLWString(kTrainingClass));
    for (int32_t i = 0; i < kEventClassCount; ++i)
    {
        const EventCreator creator = Creators()[i];
        // Classes without a creator leave no gap, so an index into mEvents is not an index into
        // kEventClasses.
        if (creator == nullptr)
            continue;
        std::unique_ptr<EFreeplayEvent> event = creator(BLWString(kEventClasses[i]));
        if (event == nullptr)
            continue;
        // The raw pointer stays valid after the move below, which hands over ownership but leaves
        // the incident where it is.
        if (std::string(kEventClasses[i]) == "EFPEventCarAccident")
            mCarAccidentEvent = event.get();
        mEvents.push_back(std::move(event));
    }
}

bool EFreeplay::TriggerEvent(EFreeplayEvent* event, const kit::Vector& position, EGenericObject* object)
{
    if (event == nullptr)
        return false;
    if (k7_fp_debug.GetBool())
        ConsolePrintf("Event: %S triggered", event->GetClassName().GetText());
    RegisterEventStart(event, position, object);
    mLastEventOffset = 0.0f;
    mLastStatsTime = -10.0f;
    // The key is the class name, extended by the text id if the incident asks for it. Two starts
    // of such a class with different texts then count as different entries among the recent ones.
    BLWString key = event->GetClassName();
    if (event->IsRepeatKeyWithTextId())
        key += event->GetTextId();
    mRecentEvents.Push(key);
    ApplyTaskExemption();
    return true;
}

bool EFreeplay::RegisterEventStart(EFreeplayEvent* event, const kit::Vector& position, EGenericObject* object)
{
    if (event == nullptr)
        return false;
    mLastEventStartTime = GetGameTime();
    mLastEventOffset = 0.0f;
    // Makes the next RefreshStatistics count at once, so that the statistics take in the new
    // incident.
    mLastStatsTime = -10.0f;
    event->SetScheduledStart(false);
    event->SetStartPosition(position);

    // The training incident is booked and counted like any other, but gets no radar marker, no
    // incident entry and no announcement to clients.
    const bool training = event == mTrainingEvent.get();
    SessionHooks& hooks = GetSessionHooks();
    if (!InClientGame())
    {
        event->RecordOutcome(true);
        if (!training && hooks.addRadarMarker)
            hooks.addRadarMarker(position);
        // Must come before the incident entry is added, which passes the running number on. In a
        // client game none of this block runs.
        event->AssignRunningNumber();
        if (!training && hooks.addIncidentEntry)
            hooks.addIncidentEntry(event->GetTextId(), position, object != nullptr ? object->GetId() : -1,
                                   event->GetRunningNumber());
    }
    if (InServingGame() && !training)
        AnnounceToClients(event, position, object != nullptr ? object->GetId() : 0);
    ++mTriggeredCount;
    ChooseMusicLevel();

    MissionHooks& mission = GetMissionHooks();
    if (mission.playSupervisorMessage)
        mission.playSupervisorMessage(event->SupervisorStart());
    return true;
}

void EFreeplay::UpdateEvents()
{
    const float tick = 1.0f / TicksPerSecond();
    // an incident may finish or start others while it is checked; the list
    // itself does not change during a game
    for (size_t i = 0; i < mEvents.size(); ++i)
    {
        EFreeplayEvent* event = mEvents[i].get();
        if (event->GetCountdown() > 0.0f)
        {
            // At 20 ticks per second a tick is 0.05. A countdown of 0.03 would fall to -0.02 and
            // is held at 0, so it never turns negative here.
            const float left = event->GetCountdown() - tick;
            event->SetCountdown(left < 0.0f ? 0.0f : left);
        }
        event->CheckStatus();
    }
}

void EFreeplay::StartTraining()
{
    if (mTrainingStarted)
        return;
    // Both flags are set before the incident is looked up, so training counts as started even when
    // no creator was registered for it, and a second call does nothing.
    mTrainingStarted = true;
    mTrainingLock = true;
    if (mTrainingEvent == nullptr)
        return;
    kit::Vector position(0.0f, 0.0f, 0.0f, 1.0f);
    EGenericObject* object = nullptr;
    mTrainingEvent->Trigger(position, object, true);
    // No object is handed on, because the steps of RegisterEventStart that use one are left out
    // for training.
    TriggerEvent(mTrainingEvent.get(), position, nullptr);
}
