// Mission 3's start, objectives and result, supplies, hints, commands,
// actions, timers and save record.

#include "game/missions/EMission03.h"
#include "game/missions/MissionActorIds.h"

#include "audio/EMusicManager.h"
#include "game/actions/EAction.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/freeplay/EAchievements.h"
#include "game/map/EVirtualObject.h"
#include "game/missions/CampaignScriptNames.h"
#include "game/missions/MissionHooks.h"
#include "game/objects/EHouse.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFBoat.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/EArchive.h"

namespace n = mission03;
using scriptnames::NameBeginsWith;
using scriptnames::NameIs;

namespace
{

// Drives mission 3 from map scan to save record. Start reads the tuning values, finds the
// mission's actors by name, keeps their ids and starts the timers, while GetResult stays idle
// until SetObjectives has run. After that, callbacks for injuries, losses, commands, actions and
// timers change shared counters and hint flags, which GetResult turns into objectives, a win or a
// loss. Ids are kept instead of pointers and looked up again at use, with -1 meaning none, so the
// same state can be written out and read back. The save code writes and reads its fields in one
// fixed order, which must stay the same on both sides.
bool Is(const EActor& actor, const char16_t* name)
{
    return NameIs(actor.GetName(), BLWString(name));
}

EPerson* AsPerson(EGenericObject* object)
{
    // Gives null for a null object or one of another type, so callers can pass on whatever actor a
    // callback hands them and test the result once.
    return object != nullptr && object->GetType() == kActorPerson ? static_cast<EPerson*>(object) : nullptr;
}

EVehicle* AsVehicle(EGenericObject* object)
{
    return object != nullptr && object->GetType() == kActorVehicle ? static_cast<EVehicle*>(object) : nullptr;
}

// The boat's installation flag (a pontoon bridge stands).
bool BoatInstalled(const EVehicle& vehicle)
{
    // The cast gives null both for a vehicle without equipment and for one whose equipment is not
    // a boat's, and either counts as not installed.
    const auto* boat = dynamic_cast<const EVFBoat*>(vehicle.GetEquipment());
    return boat != nullptr && boat->mInstalled;
}

} // namespace

EMission03::EMission03()
{
    SetMissionNumber(kMissionNumber);
}

// ---- Start ----

void EMission03::Start()
{
    SetMissionNumber(kMissionNumber);
    EMission::Start();
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->PlaySoundtrack(BLString("3"), 0.0f, false);
    // Read before the timers start, since StartTimers takes its delays from these values.
    ReadParameters();

    if (EScene::GetInstance() != nullptr)
    {
        // The order matters in two places. ScanAreas needs the blocking car's id from ScanObjects,
        // and PutPersonIntoCabin needs the ids found by the person and open house scans.
        ScanVehicles();
        ScanPersons();
        ScanOpenHouses();
        ScanHouses();
        ScanObjects();
        ScanAreas();
        PutPersonIntoCabin();
    }
    StartTimers();
    StartOpening();
}

void EMission03::ReadParameters()
{
    MissionInfoReader& info = GetInfo();
    // When the file cannot be loaded, the fields keep the values they had.
    if (!info.Load(kParameterFile))
        return;
    // every key is assigned; one the file lacks reads as 0
    mUseTimeEngineerDeactivateGas = info.GetFloat("UseTimeEngineerDeactivateGas");
    mUseTimeEngineerShutdownPowerline = info.GetFloat("UseTimeEngineerShutdownPowerline");
    mHint02Time = info.GetFloat("Hint02Time");
    mHint03Time = info.GetFloat("Hint03Time");
    mHint04Time = info.GetFloat("Hint04Time");
    mHint05Time = info.GetFloat("Hint05Time");
    mHint07Time = info.GetFloat("Hint07Time");
    mHint08Time = info.GetFloat("Hint08Time");
    mHint09Time = info.GetFloat("Hint09Time");
    mHint10Time = info.GetFloat("Hint10Time");
    mHint11Time = info.GetFloat("Hint11Time");
    mHint12Time = info.GetFloat("Hint12Time");
    mHint13Time = info.GetFloat("Hint13Time");
    mHint17Time = info.GetFloat("Hint17Time");
    mHint17bTime = info.GetFloat("Hint17bTime");
    mHint19Time = info.GetFloat("Hint19Time");
    mHint20Time = info.GetFloat("Hint20Time");
    mHint21Time = info.GetFloat("Hint21Time");
    mSupplyCountEngineer = info.GetInt("SupplyCountEngineer");
    mSupplyCountRescueDogLeader = info.GetInt("SupplyCountRescueDogLeader");
    mSupplyCountFirefighters = info.GetInt("SupplyCountFirefighters");
    mSupplyCountDoctor = info.GetInt("SupplyCountDoctor");
    mSupplyCountParamedic = info.GetInt("SupplyCountParamedic");
    mSupplyCountTLF = info.GetInt("SupplyCountTLF");
    mSupplyCountRW = info.GetInt("SupplyCountRW");
    mSupplyCountBLF = info.GetInt("SupplyCountBLF");
    mSupplyCountBKF = info.GetInt("SupplyCountBKF");
    mSupplyCounterRTW = info.GetInt("SupplyCounterRTW");
    mFailedNumDeadPersons = info.GetInt("FailedNumDeadPersons");
    mCountdownCabinPerson = info.GetFloat("CountdownCabinPerson");
    mHotelMinDustRestart = info.GetFloat("HotelMinDustRestart");
    mHotelMaxDustRestart = info.GetFloat("HotelMaxDustRestart");
    mCabinPersonInjureEnergy = info.GetFloat("CabinPersonInjureEnergy");
    mCutSceneMissionStartWaitOnStart = info.GetFloat("CutSceneMissionStartWaitOnStart");
    mCutSceneMissionStartCamSpeed = info.GetFloat("CutSceneMissionStartCamSpeed");
    mCutSceneCabinStartCameraTransitionTime = info.GetFloat("CutSceneCabinStartCameraTransitionTime");
    mCutSceneCabinStartDropTime = info.GetFloat("CutSceneCabinStartDropTime");
    mCutSceneCabinDuration = info.GetFloat("CutSceneCabinDuration");
    mCutSceneHotelStartCameraTransitionTime = info.GetFloat("CutSceneHotelStartCameraTransitionTime");
    mCutSceneHotelEndBlackTime = info.GetFloat("CutSceneHotelEndBlackTime");
    // The keys count from 1 while the array counts from 0, so element 0 comes from
    // CutSceneHotelPhase1Time.
    for (int32_t i = 0; i < kCollapsePhases; ++i)
        mCutSceneHotelPhaseTime[i] =
            info.GetFloat(BLString::Formatted("CutSceneHotelPhase%dTime", i + 1).GetText());
}

bool EMission03::BlockIfRight(EGenericObject& object)
{
    // Matches on the start of the name, so a whole family of objects is caught. The flag keeps
    // them out of play until the bridge stands, and the stored ids let OnActionFinished clear it
    // again on the same objects.
    if (!NameBeginsWith(object.GetName(), BLWString(n::kRightSide)))
        return false;
    object.SetFlags(kFlagIgnored);
    mBlockedRight.push_back(object.GetId());
    return true;
}

void EMission03::ScanVehicles()
{
    EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorVehicle))
    {
        EVehicle* vehicle = scene->GetVehicle(id);
        if (vehicle == nullptr)
            continue;
        BlockIfRight(*vehicle);
        // GetResult uses this count: tank engines can still stand in for lost firefighters while
        // something burns.
        if (vehicle->GetFunctionType() == kTypeTankEngine)
            ++mTankEngines;
    }
}

void EMission03::ScanPersons()
{
    EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorPerson))
    {
        EPerson* person = scene->GetPerson(id);
        if (person == nullptr)
            continue;
        if (Is(*person, n::kCabinPerson))
            mCabinPersonId = id;
        BlockIfRight(*person);
        // a person may count in several kinds
        if (person->CanHeal())
            ++mDoctors;
        if (person->IsParamedic())
            ++mParamedics;
        if (person->CanCallDog())
            ++mDogHandlers;
        if (person->IsFireFighter())
            ++mFirefighters;
        if (person->CanRepair())
            ++mEngineers;
    }
}

void EMission03::ScanOpenHouses()
{
    EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorOpenHouse))
    {
        EOpenHouse* house = scene->GetOpenHouse(id);
        if (house == nullptr)
            continue;
        if (Is(*house, n::kCabin))
        {
            mCabinId = id;
            house->MakeInvisible();
        }
        // The intact hotel and the burning one are separate houses with separate ids. This one is
        // hidden from the start, and the fire callbacks watch only the burning one.
        if (Is(*house, n::kHotel))
        {
            mHotelId = id;
            house->Hide();
            // the objects the hotel holds as its children
            for (int32_t childId : MissionActorIdsOfKind(kActorObject))
            {
                EGenericObject* child = scene->GetGenericObject(childId);
                if (child != nullptr && child->mHouseId == id)
                    child->Hide();
            }
        }
        if (Is(*house, n::kHotelBurning))
            mHotelBurningId = id;
        BlockIfRight(*house);
    }
}

void EMission03::ScanHouses()
{
    EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorHouse))
    {
        EHouse* house = scene->GetHouse(id);
        if (house == nullptr)
            continue;
        if (Is(*house, n::kRuin))
        {
            // The ruin is kept hidden at the start and its id remembered and saved.
            mRuinId = id;
            house->Hide();
        }
        BlockIfRight(*house);
    }
}

void EMission03::ScanObjects()
{
    EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorObject))
    {
        EGenericObject* object = scene->GetGenericObject(id);
        if (object == nullptr)
            continue;
        // each test on its own
        if (!object->mLinkName.IsEmpty() && object->mHasLink && (object->GetFlags() & kFlagTrapped) != 0)
            ++mTrappedTotal;
        // For these single ids, a second object of the same name would replace the first, so each
        // name should be unique in the map.
        if (Is(*object, n::kBlockingCar))
            mBlockingCarId = id;
        if (Is(*object, n::kGasSwitch))
            mGasSwitchId = id;
        if (Is(*object, n::kPowerSwitch))
            mPowerSwitchId = id;
        if (Is(*object, n::kSparks))
            mSparksId = id;
        if (Is(*object, n::kGasPipe))
        {
            mGasPipeId = id;
            object->SetFlags(kFlagGasPipe);
            if (EGameSound* sound = EGameSound::GetInstance())
            {
                // The looping sound is placed at the pipe, and its handle is kept because it is
                // the way to refer to that sound later. The handle is part of the save record too.
                const kit::Vector at = object->GetPosition();
                mGasSoundHandle = sound->PlaySample3D(BLWString(n::kGasSound), at.x, at.y, at.z, true);
            }
        }
        BlockIfRight(*object);
        if (Is(*object, n::kStartDust))
        {
            // Effects that belong to a later moment are stopped here and their ids collected, so
            // that they are silent from the start of the mission.
            object->StopParticleEffect();
            mStartDust.push_back(id);
        }
        if (Is(*object, n::kDust))
            mDust.push_back(id);
        if (Is(*object, n::kDebris))
        {
            // Debris is stopped and also hidden, unlike the dust above, whose effect alone is
            // stopped.
            object->StopParticleEffect();
            object->Hide();
            mDebris.push_back(id);
        }
        // The ids are grouped by name into one list per kind, so a whole group can be handled
        // together.
        for (int32_t i = 0; i < 3; ++i)
        {
            if (Is(*object, n::kPieces[i]))
                mPieces[i].push_back(id);
        }
        // One list for each collapse phase, indexed from 0 like the phase times and phase timers.
        for (int32_t i = 0; i < kCollapsePhases; ++i)
        {
            if (Is(*object, n::kWaves[i]))
            {
                object->StopParticleEffect();
                mWaves[i].push_back(id);
            }
        }
    }
}

void EMission03::ScanAreas()
{
    EScene* scene = EScene::GetInstance();
    EVirtualObject* area = scene->FindVirtualObjectByName(n::kBlockedAreaName);
    // A map without this area simply blocks nothing.
    if (area == nullptr)
        return;
    MissionPutMapObjectsIntoGrid();
    // a map's areas take their outline on their first rebuild
    if (!area->IsActive())
        area->Refresh();
    area->CollectInside(kBlockedAreaMask);
    for (EActor* actor : area->GetInside())
    {
        EGenericObject* object = EActor::AsGenericObject(actor);
        // The car itself must stay usable, since loading or lifting it is what frees the rest of
        // the area.
        if (object == nullptr || object->GetId() == mBlockingCarId)
            continue;
        object->SetFlags(kFlagIgnored);
        mBlockedArea.push_back(object->GetId());
    }
}

void EMission03::PutPersonIntoCabin()
{
    // Both lookups may fail, for instance when the map has no such actor. In that case the person
    // is left where they are and no hold is taken.
    EPerson* person = PersonById(mCabinPersonId);
    EScene* scene = EScene::GetInstance();
    EOpenHouse* cabin = scene != nullptr && mCabinId != -1 ? scene->GetOpenHouse(mCabinId) : nullptr;
    if (person == nullptr || cabin == nullptr)
        return;
    person->SetHouse(cabin);
    // This hold is paired with the ReleaseHold after the jump onto the pad. RebuildFlagValues also
    // reads the hold count to tell whether the person is still waiting.
    person->AddHold();
    mPersonFlagValues[person->GetId()] = kFlagValueWaiting;
    cabin->ResetPhysics();
}

void EMission03::StartTimers()
{
    // Only the first hint of each chain starts here. Follow-ups such as 03, 05, 08, 11, 13, 17b
    // and 20 are started by OnTimer when their predecessor runs out.
    StartTimer("Timer_Hint02", mHint02Time);
    StartTimer("Timer_Hint04", mHint04Time);
    StartTimer("Timer_Hint07", mHint07Time);
    StartTimer("Timer_Hint09", mHint09Time);
    StartTimer("Timer_Hint10", mHint10Time);
    StartTimer("Timer_Hint12", mHint12Time);
    StartTimer("Timer_Hint17a", mHint17Time);
    StartTimer("Timer_Hint19", mHint19Time);
    StartTimer("Timer_Hint21", mHint21Time);
    StartTimer(n::kTimerCabinCountdown, mCountdownCabinPerson);
    StartDustTimer();
}

void EMission03::SetObjectives()
{
    // The trapped total comes from ScanObjects, so this has to run after the scans.
    mTrappedRemaining = mTrappedTotal;
    // People already injured are not in the later injury sum, so GetResult adds this starting
    // number back in.
    mInjuredAtStart = GetCounter("Injured Persons");
    MissionVariables& objectives = GetObjectives();
    objectives.CreateWithCounts(BLString("M03_OBJECTIVE_01"), 0, mTrappedTotal);
    objectives.Create(BLString("M03_OBJECTIVE_02"));
    objectives.CreateWithCounts(BLString("M03_OBJECTIVE_03"), 0, mInjuredAtStart);
    // Set last, because GetResult does nothing until then and needs the three objectives to exist.
    mStarted = true;
}

// ---- Result and texts ----

bool EMission03::IsObjectiveDone(const char* id) const
{
    // GetObjectives cannot be called on a const object here, so the constness is cast away. The
    // call itself only reads.
    return const_cast<EMission03*>(this)->GetObjectives().IsSet(BLString(id));
}

void EMission03::SetObjectiveDone(const char* id, bool done)
{
    GetObjectives().Set(BLString(id), done);
}

bool EMission03::SomethingBurns() const
{
    return GetCounter("Burning Houses") + GetCounter("Burning Objects") > 0;
}

// Returns 0 while the mission runs, 1 when it is won and 2 when it is lost. The objectives are
// updated first, but a fail condition outranks them even when all three are met.
int32_t EMission03::GetResult()
{
    if (!mStarted)
        return 0;
    MissionVariables& objectives = GetObjectives();

    const BLString objective1("M03_OBJECTIVE_01");
    if (!IsObjectiveDone("M03_OBJECTIVE_01"))
    {
        // With 6 trapped at the start and 2 remaining the display reads 4. A map with nobody
        // trapped meets this objective on the first step, and once met it is not taken back.
        objectives.SetCount(objective1, mTrappedTotal - mTrappedRemaining);
        if (mTrappedRemaining == 0)
        {
            Hint(u"HINT_M03_OBJ_01");
            SetObjectiveDone("M03_OBJECTIVE_01", true);
        }
    }

    const bool burning = SomethingBurns();
    // This objective follows the fires both ways: a new fire after the last one went out clears
    // it, and each change plays its hint once.
    if (IsObjectiveDone("M03_OBJECTIVE_02") && burning)
    {
        Hint(u"HINT_M03_OBJ_03");
        SetObjectiveDone("M03_OBJECTIVE_02", false);
    }
    else if (!IsObjectiveDone("M03_OBJECTIVE_02") && !burning)
    {
        Hint(u"HINT_M03_OBJ_02");
        SetObjectiveDone("M03_OBJECTIVE_02", true);
    }

    const BLString objective3("M03_OBJECTIVE_03");
    const int32_t injuries = GetCounter("Person injuries");
    const int32_t injured = GetCounter("Injured Persons");
    // The sum of old and new injured minus those still injured gives the treated. With 4 at the
    // start, 3 injured since and 2 still injured the display reads 5 of 7, and the target grows
    // with each further injury.
    objectives.SetCount(objective3, injuries + mInjuredAtStart - injured);
    objectives.SetTarget(objective3, injuries + mInjuredAtStart);
    if (IsObjectiveDone("M03_OBJECTIVE_03") && injured > 0)
    {
        Hint(u"HINT_M03_OBJ_05");
        SetObjectiveDone("M03_OBJECTIVE_03", false);
    }
    else if (!IsObjectiveDone("M03_OBJECTIVE_03") && injured == 0)
    {
        Hint(u"HINT_M03_OBJ_04");
        SetObjectiveDone("M03_OBJECTIVE_03", true);
    }

    // Doctors and paramedics are needed throughout, the others only while they have work left. Dog
    // handlers matter while blocked injured remain, firefighters while something burns and no tank
    // engine is left, and engineers until both gas and power are off.
    if (mDoctors <= 0 || mParamedics <= 0 ||
        (mDogHandlers <= 0 && GetCounter("Injured Persons Blocked") > 0) ||
        (mFirefighters <= 0 && mTankEngines <= 0 && burning) || (mEngineers <= 0 && (!mGasOff || !mPowerOff)))
    {
        mFailReason = 1;
    }
    else if (GetCounter("Person deaths") >= mFailedNumDeadPersons)
    {
        mFailReason = 2;
    }
    else
    {
        // Not all objectives being met means the mission simply goes on, without touching the
        // music.
        if (!objectives.AreAllSet())
            return 0;
        SetMusicLevel(0.7f);
        return 1;
    }
    SetMusicLevel(0.6f);
    return 2;
}

BLString EMission03::GetFailReasonText()
{
    // The code is the one GetResult stored with its last loss; before any loss the default
    // applies.
    switch (mFailReason)
    {
    case 1:
        return BLString("TOO_MANY_UNITS_INJURED");
    case 2:
        return BLString("TOO_MANY_DIED");
    default:
        return BLString("UNKNOWN");
    }
}

BLWString EMission03::GetFailVideo()
{
    switch (mFailReason)
    {
    case 1:
        return BLWString(u"SUPERV_M03_FAIL01");
    case 2:
        // mission 1's message
        return BLWString(u"SUPERV_M01_FAIL02");
    default:
        return BLWString(u"UNKNOWN");
    }
}

BLWString EMission03::GetResultVideo(const MissionRating& rating)
{
    // The rating is tested first, so 0.9 or more gives the best video whatever the deaths. Below
    // that, 4 deaths still give the general message for the rating, and 5 give the special one.
    if (rating.mTotal >= 0.9f)
        return BLWString(u"SUPERV_M03_RES01");
    if (GetCounter("Person deaths") < 5)
        return GetSupervisorResultKey(rating.mTotal);
    return BLWString(u"SUPERV_M03_RES02");
}

// ---- Supplies ----

void EMission03::CountSupply(int32_t& counter, const char16_t* hint, int32_t reserveType)
{
    // The counter is passed by reference and callers enter only while it is above 0, so a supply
    // is sent once. Starting from 2, the first call leaves 1 and returns, the second reaches 0 and
    // sends, and later losses no longer get here.
    --counter;
    if (counter != 0)
        return;
    Hint(hint);
    SendReserveVehicle(reserveType);
}

void EMission03::OnPersonInjured(EGenericObject* object)
{
    EPerson* person = AsPerson(object);
    if (person == nullptr)
        return;
    if (person->IsSquad())
        HintOnce(mHint00Done, u"HINT_M03_00");
    if (mSupplyCountEngineer > 0 && person->CanRepair())
        CountSupply(mSupplyCountEngineer, u"HINT_M03_SUPPLY_01", kTypeEngineerTruck);
    // An injured dog handler runs the counter down only while there are injured people who cannot
    // be reached, which is when the dog is needed.
    if (mSupplyCountRescueDogLeader > 0 && person->CanCallDog() && GetCounter("Injured Persons Blocked") != 0)
        CountSupply(mSupplyCountRescueDogLeader, u"HINT_M03_SUPPLY_02", kTypeDogVan);
    if (mSupplyCountFirefighters > 0 && person->IsFireFighter())
        CountSupply(mSupplyCountFirefighters, u"HINT_M03_SUPPLY_03", kTypeRescueTruck);
    // This block has its own rule because doctors and paramedics share a supply, so CountSupply
    // does not fit.
    if (mSupplyCountDoctor > 0)
    {
        if (person->CanHeal())
            --mSupplyCountDoctor;
        if (person->IsParamedic())
            --mSupplyCountParamedic;
        // whatever the injured person is
        if (mSupplyCountDoctor <= 0 || mSupplyCountParamedic <= 0 ||
            (mSupplyCountDoctor <= 1 && mSupplyCountParamedic <= 1))
        {
            // Setting both to 0 closes the block, so the pair of vehicles is sent one time only.
            mSupplyCountDoctor = 0;
            mSupplyCountParamedic = 0;
            Hint(u"HINT_M03_SUPPLY_04");
            SendReserveVehicle(kTypeEmergencyDoctor);
            SendReserveVehicle(kTypeAmbulance);
        }
    }
    // These are the numbers of units still fit, kept apart from the supply counters above.
    // GetResult reads them for the unit losses.
    if (person->CanHeal())
        --mDoctors;
    if (person->IsParamedic())
        --mParamedics;
    if (person->CanCallDog())
        --mDogHandlers;
    if (person->IsFireFighter())
        --mFirefighters;
    if (person->CanRepair())
        --mEngineers;
}

void EMission03::OnVehicleDestroyed(EVehicle* vehicle)
{
    if (vehicle == nullptr)
        return;
    if (!vehicle->IsCivilVehicle())
        HintOnce(mHint01Done, u"HINT_M03_01");
    const int32_t type = vehicle->GetFunctionType();
    if (mSupplyCountTLF > 0 && type == kTypeTankEngine)
        CountSupply(mSupplyCountTLF, u"HINT_M03_SUPPLY_05", kTypeTankEngine);
    if (mSupplyCountRW > 0 && type == kTypeRescueTruck)
        CountSupply(mSupplyCountRW, u"HINT_M03_SUPPLY_06", kTypeRescueTruck);
    // A boat lost while it forms the bridge does not run this counter down.
    if (mSupplyCountBLF > 0 && type == kTypeBoat && !BoatInstalled(*vehicle))
        CountSupply(mSupplyCountBLF, u"HINT_M03_SUPPLY_07", kTypeBoat);
    if (mSupplyCountBKF > 0 && type == kTypeCrane)
        CountSupply(mSupplyCountBKF, u"HINT_M03_SUPPLY_09", kTypeCrane);
    if (mSupplyCounterRTW > 0 && type == kTypeAmbulance)
        CountSupply(mSupplyCounterRTW, u"HINT_M03_SUPPLY_10", kTypeAmbulance);
    // Lowered whether or not the supply above is still active, because GetResult needs the true
    // number left.
    if (type == kTypeTankEngine)
        --mTankEngines;
}

void EMission03::OnVehicleArrived(EVehicle* vehicle)
{
    // The hint is for vehicles marked to stay at their starting place; others arrive without a
    // message.
    if (vehicle != nullptr && vehicle->mStayAtStart != 0)
        Hint(u"HINT_M03_SUPPLY_08");
}

// ---- New-unit hints and commands ----

void EMission03::OnCutsceneEnd()
{
    // Several cutscenes can end during the mission, so the flag limits this introduction to the
    // first.
    if (mNewUnitHintsDone)
        return;
    mNewUnitHintsDone = true;
    const char* language = s_language.GetText();
    // For the language "de" one supervisor message replaces the two separate hints.
    if (language != nullptr && BLString(language) == "de")
    {
        PlaySupervisor(BLWString(u"HINT_M03_NEW_UNIT_01"));
        return;
    }
    Hint(u"HINT_M03_NEW_UNIT_01");
    Hint(u"HINT_M03_NEW_UNIT_02");
}

void EMission03::OnCommandAfter(const BLString& command, EGenericObject* unit, EGenericObject* target)
{
    (void)unit;
    if (command == "SendDog")
    {
        // The player has shown that they know the command, so both reminders are dropped. The
        // second flag matters when the first hint has already played and Timer_Hint03 is running.
        mHint02Done = true;
        if (!mHint03Done)
            mHint03Done = true;
    }
    else if (command == "Extinguish" && target != nullptr && target->GetId() == mBlockingCarId &&
             mBlockingCarId != -1)
    {
        mHint04Done = true;
        if (!mHint05Done)
            mHint05Done = true;
    }
    else if (command == "GetJumppad")
    {
        // Only this hint is dropped. Timer_Hint13 starts even when hint 12 is already done, so the
        // reminder about using the pad remains possible.
        mHint12Done = true;
    }
    else if (command == "UseJumppad")
    {
        mHint13Done = true;
    }
}

// ---- Actions ----

int32_t EMission03::OnActionStart(const char* className, const EActionInfo& info)
{
    if (className == nullptr)
        return 0;
    const BLString name(className);
    if (name == "EActionUse")
    {
        const int32_t target = info.GetObjectId(0);
        // the use time word of the action's record
        float* useTime = info.GetFloatRef(2);
        // The time is written straight into the action's record, so the change applies to this one
        // use. Other targets keep the time they came with.
        if (useTime != nullptr && target != -1)
        {
            if (target == mGasSwitchId)
                *useTime = mUseTimeEngineerDeactivateGas;
            else if (target == mPowerSwitchId)
                *useTime = mUseTimeEngineerShutdownPowerline;
        }
    }
    else if (name == "EActionJumppadBlowup")
    {
        // The flag is set as soon as the pad is being inflated, so a countdown that runs out
        // afterwards no longer starts the cabin cutscene.
        mCabinPersonSafe = true;
    }
    else if (name == "EActionJumpOnPad")
    {
        // Limited to the cabin person; anyone else who jumps keeps their placement.
        if (info.mOwner != nullptr && info.mOwner->GetId() == mCabinPersonId && mCabinPersonId != -1)
            info.mOwner->SetPlacement(EGenericObject::kPlacementCustom);
    }
    else if (name == "EActionInstall")
    {
        const EVehicle* vehicle = AsVehicle(info.mOwner);
        // Set at the start of the installation, so neither hint 17 reminder comes up while the
        // bridge is being built.
        if (vehicle != nullptr && vehicle->GetFunctionType() == kTypeBoat)
            mHint17Done = true;
    }
    return 0;
}

int32_t EMission03::OnActionFinished(const char* className, const EActionInfo& info)
{
    if (className == nullptr)
        return 0;
    const BLString name(className);
    if (name == "EActionLoadUp" || name == "EActionLiftWithCrane")
    {
        // Clearing the id records that the car is gone. It also ends the match on the car in
        // OnCommandAfter.
        if (mBlockingCarId != -1 && info.GetObjectId(0) == mBlockingCarId)
            mBlockingCarId = -1;
        // Later loads and lifts come through here as well, with an already empty list, so the call
        // has to be harmless when repeated.
        if (mBlockingCarId == -1)
            ReleaseBlockedArea();
    }
    else if (name == "EActionInstall")
    {
        const EVehicle* vehicle = AsVehicle(info.mOwner);
        // The action having finished is not enough: the boat must also report itself as installed
        // before the far side is opened.
        if (vehicle != nullptr && vehicle->GetFunctionType() == kTypeBoat && BoatInstalled(*vehicle))
        {
            EScene* scene = EScene::GetInstance();
            for (int32_t id : mBlockedRight)
            {
                // An object from the list may no longer exist by now, so each id is looked up
                // again and skipped when nothing is found.
                if (EGenericObject* object = scene != nullptr ? scene->GetGenericObject(id) : nullptr)
                    object->ClearFlags(kFlagIgnored);
            }
            mBlockedRight.clear();
        }
    }
    else if (name == "EActionJumpOnPad")
    {
        EPerson* person = AsPerson(info.mOwner);
        if (person != nullptr && person->GetId() == mCabinPersonId)
        {
            // Landing undoes what PutPersonIntoCabin set up: the hold is released and the flag
            // value goes back to normal.
            mCabinPersonSafe = true;
            person->ReleaseHold();
            mPersonFlagValues[person->GetId()] = kFlagValueNormal;
            EAchievements* achievements = EAchievements::GetInstance();
            // An achievement that is already unlocked is not shown again. Without an achievement
            // store the notice still appears, as there is nothing to say it was seen before.
            if (achievements == nullptr || !achievements->IsUnlocked(kCabinAchievement))
            {
                if (achievements != nullptr)
                    achievements->Unlock(kCabinAchievement);
                const MissionHooks& hooks = GetMissionHooks();
                if (hooks.showAchievement)
                    hooks.showAchievement(static_cast<int32_t>(kCabinAchievement));
            }
        }
    }
    return 0;
}

void EMission03::ReleaseBlockedArea()
{
    EScene* scene = EScene::GetInstance();
    // Leaving here keeps the list, so a later call can still free the objects.
    if (scene == nullptr)
        return;
    for (int32_t id : mBlockedArea)
    {
        if (EGenericObject* object = scene->GetGenericObject(id))
            object->ClearFlags(kFlagIgnored);
    }
    // Emptied so that a repeated call does not clear the flag on objects that may have been given
    // it again for other reasons.
    mBlockedArea.clear();
    if (EVirtualObject* area = scene->FindVirtualObjectByName(n::kBlockedAreaName))
        scene->RemoveActor(area);
}

// ---- Hooks of the world ----

void EMission03::OnObjectHalfBurned(EGenericObject* object)
{
    // The test against -1 comes before the comparison, so a map without the burning hotel reacts
    // to no object at all.
    if (object == nullptr || mHotelBurningId == -1 || object->GetId() != mHotelBurningId)
        return;
    EScene* scene = EScene::GetInstance();
    EVirtualObject* area = scene != nullptr ? scene->FindVirtualObjectByName(n::kHotelArea) : nullptr;
    if (area == nullptr)
        return;
    // The area's contents are gathered anew, because units move. The warning is given only when
    // something that matches the mask is inside.
    area->CollectInside(kHotelAreaMask);
    if (area->GetInside().empty())
        return;
    Hint(u"HINT_M03_22");
    SetMusicLevel(0.4f);
}

void EMission03::OnObjectBurnedDown(EGenericObject* object)
{
    if (object == nullptr || mHotelBurningId == -1 || object->GetId() != mHotelBurningId)
        return;
    Hint(u"HINT_M03_23");
    StartHotelCollapse();
}

void EMission03::OnDebrisTouched(EGenericObject* object)
{
    // Each freed victim lowers the number that GetResult compares with 0 for the first objective,
    // so this must be told once per object.
    if (object != nullptr && !object->mLinkName.IsEmpty() && object->mHasLink)
        --mTrappedRemaining;
}

void EMission03::OnPullAttached(EGenericObject* object)
{
    (void)object;
    // Hint 11 is the follow-up to 10, so both flags are set in case its timer is already running.
    mHint10Done = true;
    mHint11Done = true;
}

void EMission03::OnDebrisAttached(EGenericObject* object)
{
    (void)object;
    mHint09Done = true;
}

void EMission03::OnMineDisarmed(EPerson* person, EGenericObject* object)
{
    (void)person;
    if (object == nullptr)
        return;
    // Each switch has its own follow-up. Both are needed before GetResult stops depending on
    // engineers.
    if (mGasSwitchId != -1 && object->GetId() == mGasSwitchId)
        ShutOffGas();
    else if (mPowerSwitchId != -1 && object->GetId() == mPowerSwitchId)
        ShutOffPower();
}

// ---- Timers ----

void EMission03::OnTimer(const char* name, float interval)
{
    (void)interval;
    if (name == nullptr)
        return;
    // Timers are told apart by name. Hints in a chain use the return value of HintOnce: when the
    // player already did the thing, it gives false and the follow-up timer is never started.
    const BLString timer(name);
    if (timer == "Timer_Hint02")
    {
        if (HintOnce(mHint02Done, u"HINT_M03_02"))
            StartTimer("Timer_Hint03", mHint03Time);
    }
    else if (timer == "Timer_Hint03")
    {
        HintOnce(mHint03Done, u"HINT_M03_03");
    }
    else if (timer == "Timer_Hint04")
    {
        if (HintOnce(mHint04Done, u"HINT_M03_04"))
            StartTimer("Timer_Hint05", mHint05Time);
    }
    else if (timer == "Timer_Hint05")
    {
        HintOnce(mHint05Done, u"HINT_M03_05");
    }
    else if (timer == "Timer_Hint07")
    {
        if (HintOnce(mHint07Done, u"HINT_M03_07"))
            StartTimer("Timer_Hint08", mHint08Time);
    }
    else if (timer == "Timer_Hint08")
    {
        HintOnce(mHint08Done, u"HINT_M03_08");
    }
    else if (timer == "Timer_Hint09")
    {
        HintOnce(mHint09Done, u"HINT_M03_09");
    }
    else if (timer == "Timer_Hint10")
    {
        if (HintOnce(mHint10Done, u"HINT_M03_10"))
            StartTimer("Timer_Hint11", mHint11Time);
    }
    else if (timer == "Timer_Hint11")
    {
        HintOnce(mHint11Done, u"HINT_M03_11");
    }
    else if (timer == "Timer_Hint12")
    {
        HintOnce(mHint12Done, u"HINT_M03_12");
        // Started whatever HintOnce returned, since hint 13 concerns a different command from hint
        // 12.
        StartTimer("Timer_Hint13", mHint13Time);
    }
    else if (timer == "Timer_Hint13")
    {
        HintOnce(mHint13Done, u"HINT_M03_13");
    }
    else if (timer == "Timer_Hint17a")
    {
        // the flag stays clear for the second reminder
        if (!mHint17Done)
        {
            Hint(u"HINT_M03_17");
            SetMusicLevel(0.2f);
            StartTimer("Timer_Hint17b", mHint17bTime);
        }
    }
    else if (timer == "Timer_Hint17b")
    {
        HintOnce(mHint17Done, u"HINT_M03_17");
    }
    else if (timer == "Timer_Hint19")
    {
        if (HintOnce(mHint19Done, u"HINT_M03_19"))
            StartTimer("Timer_Hint20", mHint20Time);
    }
    else if (timer == "Timer_Hint20")
    {
        HintOnce(mHint20Done, u"HINT_M03_20");
    }
    else if (timer == "Timer_Hint21")
    {
        if (!mHint21Done)
        {
            // The flag is set before looking at the hotel, so this is a single check: if it is not
            // burning at this moment the hint is not made up for later.
            mHint21Done = true;
            EGenericObject* hotel = ObjectById(mHotelBurningId);
            if (hotel != nullptr && hotel->IsBurning())
            {
                Hint(u"HINT_M03_21");
                SetMusicLevel(0.3f);
            }
        }
    }
    else if (timer == n::kTimerOpening)
    {
        StartOpeningFlight();
    }
    else if (timer == n::kTimerCabinCountdown)
    {
        // Someone already saved skips the cutscene, and with it the drop and end timers that
        // depend on it.
        if (!mCabinPersonSafe)
            StartCabinCutscene();
    }
    else if (timer == n::kTimerCabinDrop)
    {
        // The cutscene may have ended before this timer runs out. In that case neither the drop
        // nor the closing timer is wanted.
        if (mInCabinCutscene)
        {
            DropCabin();
            StartTimer(n::kTimerCabin, mCutSceneCabinDuration);
        }
    }
    else if (timer == n::kTimerCabin)
    {
        if (mInCabinCutscene)
            EndCabinCutscene();
    }
    else if (timer == n::kTimerDust)
    {
        UpdateDust();
    }
    else
    {
        for (int32_t i = 0; i < kCollapsePhases; ++i)
        {
            if (timer == n::kTimerPhases[i])
            {
                // The first of these timers leads to phase 2, so index 0 becomes 2 and index 1
                // becomes 3.
                RunCollapsePhase(i + 2);
                break;
            }
        }
    }
}

// ---- Helpers ----

bool EMission03::HintOnce(bool& flag, const char16_t* name)
{
    // The flag is set before the hint plays, and the return value tells the caller whether it
    // played this time. Flags set elsewhere count the same as a hint already given.
    if (flag)
        return false;
    flag = true;
    Hint(name);
    return true;
}

void EMission03::StartTimer(const char* name, float seconds)
{
    // The timer is registered under its name, which is also the text that OnTimer compares, so
    // both must match exactly.
    GetTimers().AddOrReplace(BLString(name), 1, seconds);
    GetTimers().MarkDone(BLString(name));
}

void EMission03::SetMusicLevel(float level)
{
    script::SetMusicLevel(level);
}

EGenericObject* EMission03::ObjectById(int32_t id) const
{
    const EScene* scene = EScene::GetInstance();
    // Accepts -1 as well as an id whose object has gone, which is why callers hold ids and check
    // the result.
    return scene != nullptr && id != -1 ? scene->GetGenericObject(id) : nullptr;
}

EPerson* EMission03::PersonById(int32_t id) const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != -1 ? scene->GetPerson(id) : nullptr;
}

int32_t EMission03::GetPersonFlagValue(int32_t personId) const
{
    const auto found = mPersonFlagValues.find(personId);
    // People without an entry count as normal, so the map only needs to hold the exceptions.
    return found != mPersonFlagValues.end() ? found->second : kFlagValueNormal;
}

void EMission03::RebuildFlagValues()
{
    // The map is not part of the save record and is worked out from the loaded state instead. A
    // person who has jumped has lost the mission's hold, so they are left at the normal value.
    mPersonFlagValues.clear();
    const EPerson* person = PersonById(mCabinPersonId);
    // still waiting in the cabin with the mission's hold
    if (person != nullptr && mCabinId != -1 && person->mHouseId == mCabinId && person->GetHoldCount() > 0)
        mPersonFlagValues[person->GetId()] = kFlagValueWaiting;
}

// ---- Save record ----

bool EMission03::SerializeTo(EArchive* archive)
{
    // The base class writes its part first, and SerializeFrom reads it first. From here on the
    // order of the writes is the format: there are no names or tags, so a moved or added field
    // shifts everything after it.
    if (!EMission::SerializeTo(archive))
        return false;
    archive->WriteBool(mStarted);
    for (int32_t id : {mBlockingCarId, mGasSwitchId, mGasPipeId, mGasSoundHandle, mPowerSwitchId, mSparksId,
                       mCabinId, mCabinPersonId})
        archive->WriteInt(id);
    WriteIdList(archive, mBlockedRight);
    // always written; read from its first version on
    WriteIdList(archive, mBlockedArea);
    for (int32_t id : {mHotelId, mHotelBurningId, mRuinId})
        archive->WriteInt(id);
    // The lists are passed by pointer because an initializer list of vectors would copy each of
    // them.
    for (const std::vector<int32_t>* list : {&mStartDust, &mDebris, &mDust})
        WriteIdList(archive, *list);
    // The number of lists is not written, so changing the size of this array changes the format.
    // The same goes for the waves and the phase times.
    for (const std::vector<int32_t>& list : mPieces)
        WriteIdList(archive, list);
    for (const std::vector<int32_t>& list : mWaves)
        WriteIdList(archive, list);
    // The tuning values are saved too, so a loaded game goes on with the numbers it started with
    // and not with those in the parameter file.
    for (float value :
         {mHint02Time, mHint03Time, mHint04Time, mHint05Time, mHint07Time, mHint08Time, mHint09Time,
          mHint10Time, mHint11Time, mHint12Time, mHint13Time, mHint17Time, mHint17bTime, mHint19Time,
          mHint20Time, mHint21Time, mCountdownCabinPerson, mHotelMinDustRestart, mHotelMaxDustRestart})
        archive->WriteFloat(value);
    for (bool flag :
         {mNewUnitHintsDone, mHint00Done, mHint01Done, mHint02Done, mHint03Done, mHint04Done, mHint05Done,
          mHint06Done,       mHint07Done, mHint08Done, mHint09Done, mHint10Done, mHint11Done, mHint12Done,
          mHint13Done,       mHint17Done, mHint18Done, mHint19Done, mHint20Done, mHint21Done})
        archive->WriteBool(flag);
    // Supply counters are saved at their current value, so a supply that was already sent stays at
    // 0 after loading.
    for (int32_t value :
         {mSupplyCountEngineer, mSupplyCountRescueDogLeader, mSupplyCountFirefighters, mSupplyCountDoctor,
          mSupplyCountParamedic, mSupplyCountTLF, mSupplyCountRW, mSupplyCountBLF, mSupplyCountBKF,
          mSupplyCounterRTW, mFailReason, mFailedNumDeadPersons, mInjuredAtStart, mPhase})
        archive->WriteInt(value);
    archive->WriteBool(mInStartCutscene);
    archive->WriteFloat(mCutSceneMissionStartWaitOnStart);
    archive->WriteFloat(mCutSceneMissionStartCamSpeed);
    archive->WriteBool(mInCabinCutscene);
    for (float value :
         {mCutSceneCabinStartCameraTransitionTime, mCutSceneCabinStartDropTime, mCutSceneCabinDuration})
        archive->WriteFloat(value);
    archive->WriteBool(mInHotelCutscene);
    archive->WriteFloat(mCutSceneHotelStartCameraTransitionTime);
    archive->WriteFloat(mCutSceneHotelEndBlackTime);
    for (float value : mCutSceneHotelPhaseTime)
        archive->WriteFloat(value);
    archive->WriteFloat(mUseTimeEngineerDeactivateGas);
    archive->WriteFloat(mUseTimeEngineerShutdownPowerline);
    for (bool flag : {mGasOff, mPowerOff, mCabinPersonSafe})
        archive->WriteBool(flag);
    archive->WriteFloat(mCabinPersonInjureEnergy);
    for (int32_t value : {mTrappedTotal, mTrappedRemaining, mDoctors, mParamedics, mDogHandlers,
                          mFirefighters, mEngineers, mTankEngines})
        archive->WriteInt(value);
    return true;
}

bool EMission03::SerializeFrom(EArchive* archive)
{
    // When the base part fails, nothing of this class is read.
    if (!EMission::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    const auto readList = [&in](std::vector<int32_t>& list)
    {
        uint32_t count = 0;
        in.CountOf(count, 4);
        // The loop stops as soon as the reader has failed, so a damaged count cannot keep it
        // running and no unread id joins the list. Ids are appended, so the list is expected to be
        // empty beforehand.
        for (uint32_t k = 0; k < count && in.Ok(); ++k)
        {
            int32_t id = -1;
            in.Int(id);
            if (in.Ok())
                list.push_back(id);
        }
    };
    in.Bool(mStarted);
    for (int32_t* id : {&mBlockingCarId, &mGasSwitchId, &mGasPipeId, &mGasSoundHandle, &mPowerSwitchId,
                        &mSparksId, &mCabinId, &mCabinPersonId})
        in.Int(*id);
    readList(mBlockedRight);
    // older saves have no blocked area: it stays empty
    if (archive->GetVersion() >= kFirstVersionWithBlockedArea)
        readList(mBlockedArea);
    for (int32_t* id : {&mHotelId, &mHotelBurningId, &mRuinId})
        in.Int(*id);
    for (std::vector<int32_t>* list : {&mStartDust, &mDebris, &mDust})
        readList(*list);
    for (std::vector<int32_t>& list : mPieces)
        readList(list);
    for (std::vector<int32_t>& list : mWaves)
        readList(list);
    // The same order as the values in SerializeTo, taken by address so that the members themselves
    // are filled.
    for (float* value :
         {&mHint02Time, &mHint03Time, &mHint04Time, &mHint05Time, &mHint07Time, &mHint08Time, &mHint09Time,
          &mHint10Time, &mHint11Time, &mHint12Time, &mHint13Time, &mHint17Time, &mHint17bTime, &mHint19Time,
          &mHint20Time, &mHint21Time, &mCountdownCabinPerson, &mHotelMinDustRestart, &mHotelMaxDustRestart})
        in.Float(*value);
    for (bool* flag : {&mNewUnitHintsDone, &mHint00Done, &mHint01Done, &mHint02Done, &mHint03Done,
                       &mHint04Done,       &mHint05Done, &mHint06Done, &mHint07Done, &mHint08Done,
                       &mHint09Done,       &mHint10Done, &mHint11Done, &mHint12Done, &mHint13Done,
                       &mHint17Done,       &mHint18Done, &mHint19Done, &mHint20Done, &mHint21Done})
        in.Bool(*flag);
    for (int32_t* value :
         {&mSupplyCountEngineer, &mSupplyCountRescueDogLeader, &mSupplyCountFirefighters, &mSupplyCountDoctor,
          &mSupplyCountParamedic, &mSupplyCountTLF, &mSupplyCountRW, &mSupplyCountBLF, &mSupplyCountBKF,
          &mSupplyCounterRTW, &mFailReason, &mFailedNumDeadPersons, &mInjuredAtStart, &mPhase})
        in.Int(*value);
    in.Bool(mInStartCutscene);
    in.Float(mCutSceneMissionStartWaitOnStart);
    in.Float(mCutSceneMissionStartCamSpeed);
    in.Bool(mInCabinCutscene);
    for (float* value :
         {&mCutSceneCabinStartCameraTransitionTime, &mCutSceneCabinStartDropTime, &mCutSceneCabinDuration})
        in.Float(*value);
    in.Bool(mInHotelCutscene);
    in.Float(mCutSceneHotelStartCameraTransitionTime);
    in.Float(mCutSceneHotelEndBlackTime);
    for (float& value : mCutSceneHotelPhaseTime)
        in.Float(value);
    in.Float(mUseTimeEngineerDeactivateGas);
    in.Float(mUseTimeEngineerShutdownPowerline);
    for (bool* flag : {&mGasOff, &mPowerOff, &mCabinPersonSafe})
        in.Bool(*flag);
    in.Float(mCabinPersonInjureEnergy);
    for (int32_t* value : {&mTrappedTotal, &mTrappedRemaining, &mDoctors, &mParamedics, &mDogHandlers,
                           &mFirefighters, &mEngineers, &mTankEngines})
        in.Int(*value);
    // The single test covers all the reads above. On failure the members may be partly filled, so
    // the mission should not be used after a false result.
    if (!in.Ok())
        return false;
    // Comes last because it needs the loaded cabin and person ids, and the person must already be
    // in the scene to be found.
    RebuildFlagValues();
    return true;
}
