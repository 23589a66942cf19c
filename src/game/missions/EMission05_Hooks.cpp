// Mission 5's guidance and bookkeeping: the hint timers, the opening flight
// and the ship cutscene, the triggers, the commands and actions it watches,
// and the unit hooks with the supply reserves.

#include "game/missions/EMission05.h"

#include "game/actions/EAction.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/missions/CampaignScriptNames.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFCrane.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "render/ParticleEffect.h"
#include "render/ParticleManager.h"

#include <algorithm>

namespace m05names = scriptnames::m05;
using scriptnames::NameIs;

namespace
{

// The timers' places in the mission's list.
enum Timer05 : int32_t
{
    // The values index m05names::kTimers from 0, so this order has to follow that list. An entry
    // put in between shifts the later ones and makes OnTimer take one timer for another.
    kHint02,
    kHint03,
    kHint04,
    kHint05,
    kHint06,
    kSinkingShip,
    kHint16,
    kHint17,
    kHint18a,
    kHint18b,
    // Counts out to 10, which the world script writes by hand as kTimerRamming when GetPathMode
    // starts this timer. Both have to move together, or ExplodeRammedBoat is not reached.
    kRamming,
    kCutscene01Waiting,
};

EPerson* PersonOf05(EGenericObject* object)
{
    // The type is checked first because static_cast checks nothing itself. A null object or
    // another type gives null, so callers need to test only the result.
    return object != nullptr && object->GetType() == kActorPerson ? static_cast<EPerson*>(object) : nullptr;
}

EVehicle* VehicleOf05(EGenericObject* object)
{
    return object != nullptr && object->GetType() == kActorVehicle ? static_cast<EVehicle*>(object) : nullptr;
}

bool IsVehicleKind05(EGenericObject* object, int32_t kind)
{
    const EVehicle* vehicle = VehicleOf05(object);
    return vehicle != nullptr && vehicle->GetFunctionType() == kind;
}

} // namespace

// ---- Timers ----

void EMission05::OnTimer(const char* name, float interval)
{
    (void)interval;
    if (name == nullptr)
        return;
    const BLString timer(name);
    const auto is = [&timer](Timer05 which) { return timer == m05names::kTimers[which]; };
    if (is(kHint02))
    {
        // The dive order or a finished EActionDive sets mDiverDived. Hint 03 is chained from here,
        // so once a dive has come first this branch starts no second timer.
        if (!mDiverDived)
        {
            Hint(u"HINT_M05_02");
            StartTimer(m05names::kTimers[kHint03], mHint03Time);
        }
    }
    else if (is(kHint03))
    {
        if (!mDiverDived)
            Hint(u"HINT_M05_03");
    }
    else if (is(kHint04))
    {
        if (!mCraneLifted)
            Hint(u"HINT_M05_04");
    }
    else if (is(kHint05))
    {
        if (!mShearsUsed)
            Hint(u"HINT_M05_05");
    }
    else if (is(kHint06))
    {
        if (!mShipPersonLifted)
            Hint(u"HINT_M05_06");
    }
    else if (is(kSinkingShip))
    {
        // Only the flag is raised here. Tick sees it and calls UpdateSinkingShip on each tick
        // until the ship is deep enough and the flag falls again.
        mShipSinking = true;
    }
    else if (is(kCutscene01Waiting))
    {
        // This timer is the pause after the ship's camera flight. EndShipFlight closes the
        // cutscene and starts the timer for hint 16, and the two hints follow after that.
        EndShipFlight();
        Hint(u"HINT_M05_12");
        Hint(u"HINT_M05_13");
    }
    else if (is(kHint16))
    {
        if (!mFireBoatExtinguished)
            Hint(u"HINT_M05_16");
    }
    else if (is(kHint17))
    {
        if (!mRescueLiftStepDone)
            Hint(u"HINT_M05_17");
    }
    else if (is(kHint18a))
    {
        if (!mEquipmentInstalled)
            Hint(u"HINT_M05_18");
        // The second timer starts whether or not the equipment is installed, because its own
        // branch checks the flag again and stays silent if the work is done by then.
        StartTimer(m05names::kTimers[kHint18b], mHint18bTime);
    }
    else if (is(kHint18b))
    {
        if (!mEquipmentInstalled)
            Hint(u"HINT_M05_18");
    }
    else if (is(kRamming))
    {
        ExplodeRammedBoat();
    }
}

// ---- Cutscenes ----

bool EMission05::OnCameraPathFinished()
{
    // The phase tells which flight has ended: 1 is the opening, 3 is the one begun by
    // StartShipFlight. In any other phase a finished camera path changes nothing.
    if (mCutscenePhase == 1)
    {
        EndOpeningFlight();
    }
    else if (mCutscenePhase == 3)
    {
        // The cutscene stays open while the camera rests on the ship, and the timer closes it
        // through EndShipFlight. Phase 0 keeps another finished path from starting the wait twice.
        StartTimer(m05names::kTimers[kCutscene01Waiting], mCutsceneWaitingTime);
        mCutscenePhase = 0;
    }
    return true;
}

// Hands the game to the player after the opening. Creating the objectives is the important step,
// since GetResult answers 0 and judges nothing until they exist.
void EMission05::EndOpeningFlight()
{
    HideLetterbox(0.0f);
    GetCutsceneController().EndCutscene(false, 0.0f);
    mCutscenePhase = 0;
    AddObjectives();
    const InterfaceHooks& ui = GetInterfaceHooks();
    if (ui.slideClose)
    {
        ui.slideClose(HudDialog::InfoBar);
        ui.slideClose(HudDialog::Navigator);
    }
    EScene* scene = EScene::GetInstance();
    // The colliding ship is held on its path until now. Letting it go starts its way towards the
    // triggers and the boats it may ram.
    if (EVehicle* ship = scene != nullptr ? scene->GetVehicle(mCollidingShipId) : nullptr)
        ship->SetPathPaused(false);
}

void EMission05::StartShipFlight()
{
    // Raised first, because OnTrigger reads it to run the flight once, and OnActionStart counts a
    // fire boat's extinguishing only after it.
    mShipCutsceneStarted = true;
    GetCutsceneController().BeginCutscene(true, false);
    ShowLetterbox(0.0f);
    if (EScene* scene = EScene::GetInstance())
        scene->FlyCameraToLocation(m05names::kCameraMarker, mCutsceneTransitionTime, false, true);
    mCutscenePhase = 3;
}

void EMission05::EndShipFlight()
{
    HideLetterbox(0.0f);
    GetCutsceneController().EndCutscene(true, mCutsceneTransitionTime);
    // Phase 4 matches no branch of OnCameraPathFinished, so a camera path that ends after the
    // cutscene starts no further wait.
    mCutscenePhase = 4;
    StartTimer(m05names::kTimers[kHint16], mHint16Time);
}

void EMission05::OnCutsceneEnd()
{
    // The new unit hints belong to the first cutscene end alone. The flag is set before the
    // language is looked at, so both ways through count as done.
    if (mNewUnitHintsDone)
        return;
    mNewUnitHintsDone = true;
    const char* language = s_language.GetText();
    // For "de" a single supervisor message takes the place of the three hints, though it uses the
    // key of the first. A null language text is handled like any other language.
    if (language != nullptr && BLString(language) == "de")
    {
        Supervisor(u"HINT_M05_NEW_UNIT_01");
        return;
    }
    Hint(u"HINT_M05_NEW_UNIT_01");
    Hint(u"HINT_M05_NEW_UNIT_02");
    Hint(u"HINT_M05_NEW_UNIT_03");
}

// ---- Triggers and commands ----

void EMission05::OnTrigger(const BLWString& triggerName, EGenericObject* object)
{
    if (object == nullptr)
        return;
    if (NameIs(triggerName, m05names::kTriggers[0]))
    {
        const EPerson* person = PersonOf05(object);
        // Trigger 0 is for persons in the drowning role only. The ship's persons get that role in
        // OnTag when they jump, so they count here as well.
        if (person == nullptr || person->GetRoleType() != kPersonRoleDrowning)
            return;
        const int32_t id = person->GetId();
        // Each person is noted once by id. Someone who drifts out of the trigger and in again
        // gives no second hint.
        if (std::find(mTriggerDrowning.begin(), mTriggerDrowning.end(), id) != mTriggerDrowning.end())
            return;
        mTriggerDrowning.push_back(id);
        // The first drowning person gives hint 08a and changes the music. Later ones give hint 08b
        // and leave the music level alone.
        if (!mHint08aDone)
        {
            mHint08aDone = true;
            Hint(u"HINT_M05_08a");
            script::SetMusicLevel(0.1f);
        }
        else
        {
            Hint(u"HINT_M05_08b");
        }
        return;
    }
    // The other two triggers answer to the colliding ship only, so a boat or person passing
    // through them does nothing.
    if (object->GetId() != mCollidingShipId)
        return;
    if (NameIs(triggerName, m05names::kTriggers[1]) && !mShipCutsceneStarted)
    {
        script::SetMusicLevel(0.2f);
        StartShipFlight();
    }
    else if (NameIs(triggerName, m05names::kTriggers[2]) && !mExplosionDone)
    {
        EScene* scene = EScene::GetInstance();
        for (int32_t id : mExplosionObjects)
        {
            if (EGenericObject* effect = scene != nullptr ? scene->GetGenericObject(id) : nullptr)
                effect->StartParticleEffect();
        }
        GetCutsceneController().ShakeCamera(9.0f, 5.0f, true);
        if (EGameSound* sound = EGameSound::GetInstance())
        {
            const kit::Vector at = object->GetPosition();
            sound->PlaySample3D(BLWString(u"mod:Audio/FX/destruction/explosion05.wav"), at.x, at.y, at.z,
                                false);
        }
        // ExplodeRammedBoat sets the same flag. If the ship has already blown up a boat on its
        // way, this trigger is skipped and there is no second explosion.
        mExplosionDone = true;
    }
}

void EMission05::OnCommandAfter(const BLString& command, EGenericObject* unit, EGenericObject* target)
{
    (void)unit, (void)target;
    // The comparison ignores case. The flags only silence hints, and a finished EActionDive or a
    // finished cut with the shears sets them too, so either event is enough.
    if (command.EqualsNoCase("Dive"))
        mDiverDived = true;
    else if (command.EqualsNoCase("UseShears"))
        mShearsUsed = true;
}

// ---- Actions ----

int32_t EMission05::OnActionStart(const char* className, const EActionInfo& info)
{
    if (className == nullptr)
        return 0;
    const BLString name(className);
    EGenericObject* owner = info.mOwner;
    const int32_t target = info.GetObjectId(0);
    if (name == "EActionEvacuatePerson" || name == "EActionLiftWithRope")
    {
        // Noted at the start of the rescue, not at its end, because ScheduleInjuries and
        // ScheduleDeaths pass over this person if the house catches fire or burns down meanwhile.
        // There is room for one id, so a later rescue replaces it.
        if (IsListedHighrise(target))
            mEvacuatingHighriseId = target;
    }
    else if (name == "EActionPickUp")
    {
        EScene* scene = EScene::GetInstance();
        EPerson* person = scene != nullptr ? scene->GetPerson(target) : nullptr;
        // a person the boat takes up leaves the path that carries it along
        if (IsVehicleKind05(owner, kRescueBoat) && person != nullptr)
            person->AssignPath(nullptr, 1, 0.0f, 0);
    }
    else if (name == "EActionInstall")
    {
        if (IsVehicleKind05(owner, kEquipmentCarrier))
            mEquipmentInstalled = true;
    }
    else if (name == "EActionDropWithCrane")
    {
        EVehicle* crane = VehicleOf05(owner);
        // The car is found through the crane's load, not through the action's target. Each link
        // may be missing: the owner must be a vehicle of the crane kind, its equipment an
        // EVFCrane, and the load a vehicle on the list of sunken cars.
        const auto* equipment = crane != nullptr && crane->GetFunctionType() == kCrane
                                    ? dynamic_cast<EVFCrane*>(crane->GetEquipment())
                                    : nullptr;
        const EGenericObject* load = equipment != nullptr ? equipment->GetLoad() : nullptr;
        SunkenCar* car =
            load != nullptr && load->GetType() == kActorVehicle ? FindSunkenCar(load->GetId()) : nullptr;
        // mSetDown makes a car count once. A car lifted again and put down elsewhere must not
        // raise mCarsSetDown, which GetResult compares for equality with mSunkenCarCount.
        if (car != nullptr && !car->mSetDown)
        {
            car->mSetDown = true;
            ++mCarsSetDown;
            // The first car set down opens the objective of cutting the cars open, at 0 of
            // mSunkenCarCount, and starts the hint about the shears. GetResult keeps its hands off
            // the objective until this flag is set.
            if (!mObjective03Created)
            {
                GetObjectives().CreateWithCounts(BLString("M05_OBJECTIVE_03"), 0, mSunkenCarCount);
                mObjective03Created = true;
                StartTimer(m05names::kTimers[kHint05], mHint05Time);
            }
        }
    }
    else if (name == "EActionExtinguish")
    {
        // Fires put out before the ship's cutscene do not count, since hint 16 is about the time
        // after it.
        if (mShipCutsceneStarted && IsVehicleKind05(owner, kFireBoat))
            mFireBoatExtinguished = true;
    }
    return 0;
}

int32_t EMission05::OnActionFinished(const char* className, const EActionInfo& info)
{
    if (className == nullptr)
        return 0;
    const BLString name(className);
    EGenericObject* owner = info.mOwner;
    const int32_t target = info.GetObjectId(0);
    EScene* scene = EScene::GetInstance();
    if (name == "EActionDeleteOwner" || name == "EActionDisappear")
    {
        const EPerson* person = PersonOf05(owner);
        if (person != nullptr && (NameIs(person->GetName(), m05names::kPersons[3]) ||
                                  NameIs(person->GetName(), m05names::kPersons[4])))
        {
            const int32_t id = person->GetId();
            const auto it = std::find_if(mHighrisePersons.begin(), mHighrisePersons.end(),
                                         [id](const HighrisePerson& pair) { return pair.mPerson == id; });
            if (it != mHighrisePersons.end())
                mHighrisePersons.erase(it);
            // One correction keeps the person from standing open as injured at the next
            // evaluation. mHighriseDisappeared lowers the targets of objectives 04 and 07, so a
            // vanished person is neither owed nor counted as rescued.
            AddCorrection();
            ++mHighriseDisappeared;
        }
    }
    else if (name == "EActionDive")
    {
        // Set before the target is tested, so a dive without a target, given as -1, also silences
        // hints 02 and 03. Only a dive with a target starts the timer for hint 04.
        mDiverDived = true;
        if (target == -1)
            return 0;
        if (FindSunkenCar(target) != nullptr)
            ++mDivesReachedCar;
        StartTimer(m05names::kTimers[kHint04], mHint04Time);
    }
    else if (name == "EActionJump")
    {
        if (owner == nullptr)
            return 0;
        const kit::Vector at = owner->GetPosition();
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->PlaySample3D(BLWString(u"mod:Audio/FX/misc/splashponton.wav"), at.x, at.y, at.z, false);
        if (ParticleManager* particles = ParticleManager::GetInstance())
        {
            if (ParticleEffect* splash = particles->CreateEffect("watersplashes01"))
            {
                // Each jump makes an effect of its own and adds it to the list, unlike the boats'
                // splashes, which KeepSplashAt uses again.
                mJumpSplashes.push_back(splash);
                splash->SetPosition(at);
            }
        }
    }
    else if (name == "EActionEvacuatePerson" || name == "EActionLiftWithRope")
    {
        // Lifting only records who hangs on the rope. The person leaves the lists when let down
        // again, and until then mLiftedPersonId keeps UpdateSinkingShip from pulling them down
        // with the deck. A high-rise person does not silence hint 06.
        if (IsListedShipPerson(target))
        {
            mLiftedPersonId = target;
            mShipPersonLifted = true;
            mRescueLiftStepDone = true;
        }
        else if (IsListedHighrise(target))
        {
            mLiftedPersonId = target;
            mRescueLiftStepDone = true;
        }
    }
    else if (name == "EActionLetDownOnRope")
    {
        if (IsVehicleKind05(owner, kRopeHelicopter))
        {
            // The id may belong to either list, so both are searched, and each iterator is checked
            // because erasing end() is undefined. The shorter list is what GetResult reads as one
            // more person rescued.
            const int32_t id = mLiftedPersonId;
            const auto pair = std::find_if(mHighrisePersons.begin(), mHighrisePersons.end(),
                                           [id](const HighrisePerson& entry) { return entry.mPerson == id; });
            if (pair != mHighrisePersons.end())
                mHighrisePersons.erase(pair);
            const auto ship = std::find_if(mShipPersons.begin(), mShipPersons.end(),
                                           [id](const ShipPerson& entry) { return entry.mId == id; });
            if (ship != mShipPersons.end())
                mShipPersons.erase(ship);
            // With -1 nobody hangs on the rope, so UpdateSinkingShip no longer makes an exception
            // for the person who was let down.
            mLiftedPersonId = -1;
        }
    }
    else if (name == "EActionUseEquipment")
    {
        const auto car = std::find_if(mSunkenCars.begin(), mSunkenCars.end(),
                                      [target](const SunkenCar& entry) { return entry.mId == target; });
        if (info.GetInt(2) == kShears && car != mSunkenCars.end())
        {
            ++mCarsCutOpen;
            mShearsUsed = true;
            // The car leaves the list for good, so a further cut, dive or crane lift on it finds
            // nothing. The target stays right because mSunkenCarCount is kept apart from the
            // list's size.
            mSunkenCars.erase(car);
        }
    }
    else if (name == "EActionLiftWithCrane")
    {
        const SunkenCar* car = FindSunkenCar(target);
        if (IsVehicleKind05(owner, kCrane) && car != nullptr)
        {
            mCraneLifted = true;
            if (EGenericObject* bubbles =
                    scene != nullptr ? scene->GetGenericObject(car->mEffectId) : nullptr)
                bubbles->StopParticleEffect();
        }
    }
    return 0;
}

// ---- Supplies and units ----

void EMission05::OnVehicleArrived(EVehicle* vehicle)
{
    if (vehicle != nullptr && vehicle->mStayAtStart != 0)
        Hint(u"HINT_M05_SUPPLY_04");
}

void EMission05::OnVehicleDestroyed(EVehicle* vehicle)
{
    // The world script calls this itself for boats that sink, before it removes them, so the
    // vehicle can still be asked for its kind here.
    if (vehicle == nullptr)
        return;
    if (!mHint01Done && !vehicle->IsCivilVehicle())
    {
        mHint01Done = true;
        Hint(u"HINT_M05_01");
    }
    const int32_t kind = vehicle->GetFunctionType();
    // Fire boats count towards their reserve only while something burns. With a counter of 2, the
    // first loss leaves 1 and the second sends the reserve; at 0 the test fails and no further one
    // is sent.
    if (mSupplyCounterFLB > 0 && GetCounter("Burning Objects") > 0 && kind == kFireBoat)
    {
        --mSupplyCounterFLB;
        if (mSupplyCounterFLB == 0)
        {
            Hint(u"HINT_M05_SUPPLY_01");
            SendReserveVehicle(kFireBoat);
        }
    }
    else if (mSupplyCounterFMB >= 1 && kind == kRescueBoat)
    {
        // mRescueBoatsLeft is the number GetResult tests for defeat, while mSupplyCounterFMB only
        // decides when the reserve comes.
        --mRescueBoatsLeft;
        --mSupplyCounterFMB;
        if (mSupplyCounterFMB == 0)
        {
            Hint(u"HINT_M05_SUPPLY_02");
            SendReserveVehicle(kBoatReserve);
        }
    }
}

// Answers true only in the call that sends the reserve. With a counter of 2, the first call leaves
// 1 and answers false, the second reaches 0 and answers true, and later calls stop at the first
// test.
bool EMission05::CountDiverSupply()
{
    if (mSupplyCounterDiver <= 0 || mDiverSupplyDone)
        return false;
    --mSupplyCounterDiver;
    if (mSupplyCounterDiver != 0)
        return false;
    mDiverSupplyDone = true;
    Hint(u"HINT_M03D_SUPPLY_11");
    SendReserveVehicle(kDiverReserve);
    return true;
}

void EMission05::OnPersonDied(EPerson* person)
{
    if (person == nullptr || !person->CanDive())
        return;
    // GetResult declares defeat once this reaches 0. Persons who cannot dive are left out, so
    // callers may pass anyone.
    --mDiversAlive;
    CountDiverSupply();
}

void EMission05::OnPersonInjured(EGenericObject* object)
{
    const EPerson* person = PersonOf05(object);
    if (person == nullptr)
        return;
    if (person->CanDive())
    {
        --mDiversUninjured;
        // When this injury brings the diver reserve, its hint stands alone and the general injury
        // hints wait for a later case.
        if (CountDiverSupply())
            return;
    }
    if (!mHint00Done && person->IsSquad())
    {
        mHint00Done = true;
        Hint(u"HINT_M05_00");
    }
    if (!mHint14Done && person->IsCivilian())
    {
        const int32_t id = person->GetId();
        // Person and house have to match in the same entry, so a civilian listed for the other
        // house does not give hint 14.
        const bool inB = std::any_of(mHighrisePersons.begin(), mHighrisePersons.end(),
                                     [this, id](const HighrisePerson& pair)
                                     { return pair.mPerson == id && pair.mHouse == mHouseB3Id; });
        if (inB)
        {
            mHint14Done = true;
            Hint(u"HINT_M05_14");
        }
    }
}

void EMission05::OnBoatUnloaded(EGenericObject* boat)
{
    if (boat == nullptr)
        return;
    const int32_t id = boat->GetId();
    // The list holds each boat once. A double entry would be moved twice per tick by
    // UpdateWhirlVehicles, and one copy would remain after the boat has gone down.
    if (std::find(mWhirlExposed.begin(), mWhirlExposed.end(), id) == mWhirlExposed.end())
        mWhirlExposed.push_back(id);
}

bool EMission05::GetSpawnOverride(ESpawnPoint* point, EPrototype* prototype, int32_t& terrainClass)
{
    (void)point;
    // terrainClass is written only together with the answer true. For another prototype type the
    // caller's value stays untouched.
    if (prototype == nullptr || prototype->GetType() != 0)
        return false;
    terrainClass = 0;
    return true;
}
