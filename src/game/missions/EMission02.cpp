// Mission 2's parameters, start, objectives and save record.

#include "game/missions/EMission02.h"
#include "game/missions/MissionActorIds.h"

#include "audio/EMusicManager.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"
#include "render/RenderUtil.h"

namespace
{

// Compares the whole name ignoring case, so "s1" does not match an object called "s1_glas".
bool Named(const EActor& actor, const char16_t* name)
{
    return actor.GetName().EqualsNoCase(BLWString(name));
}

// The index of the first name the actor carries, or -1.
template <size_t N>
int32_t NameIndex(const EActor& actor, const char16_t* const (&names)[N])
{
    // The result doubles as a slot number in the member arrays, so the order of a name table
    // decides where each identifier lands.
    for (size_t i = 0; i < N; ++i)
    {
        if (Named(actor, names[i]))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Ten effects serve eight sparks, since 01 and 10 have two each. An index here is therefore not a
// sparks index: "sparks03" is 2 in this table but 1 in the source and target tables.
const char16_t* const kSparksEffectNames[10] = {u"sparks01_1", u"sparks01_2", u"sparks03", u"sparks04",
                                                u"sparks06",   u"sparks07",   u"sparks08", u"sparks09",
                                                u"sparks10_1", u"sparks10_2"};
// The position is the sparks index shared with the target table, SparksStarted and SparksTime: 0
// to 7 stand for sparks 01, 03, 04, 06, 07, 08, 09 and 10. Moving an entry would pair a source
// with another one's target and time.
const char16_t* const kSparksSourceNames[EMission02::kSparks] = {
    u"sparks01a", u"sparks03a", u"sparks04a_evak02",        u"sparks06a",
    u"sparks07a", u"sparks08a", u"sparks09a_09_building01", u"sparks10a"};
// Names are matched as spelled, and two entries begin with "spark" without the s. BindObjects
// repeats "spark07b", so both places have to change together.
const char16_t* const kSparksTargetNames[EMission02::kSparks] = {
    u"sparks01b_house", u"sparks03b", u"sparks04b",       u"spark06b",
    u"spark07b",        u"sparks08b", u"sparks09b_house", u"sparks10b"};
// Runs parallel to kEvacSpawnNames and to the index of EvacDone, EvacBurning and EvacCount. Slot 3
// is "evak05", there being no fourth name, and slot 1 is a house that is also the source of sparks
// 04.
const char16_t* const kEvacHouseNames[4] = {u"evak01", u"sparks04a_evak02", u"evak03", u"evak05"};
const char16_t* const kEvacSpawnNames[4] = {u"evak01_spawn", u"evak02_spawn", u"evak03_spawn",
                                            u"evak05_spawn"};
const char16_t* const kHouseExplosionNames[5] = {u"08_explosion01", u"08_explosion02", u"08_explosion03",
                                                 u"08_explosion04", u"08_explosion05"};

} // namespace

EMission02::EMission02()
{
    SetMissionNumber(kMissionNumber);
}

// ---- Members by number ----

bool& EMission02::EvacDone(int32_t index)
{
    // Maps a slot of the evacuation tables to its separately named member, so index 3 yields
    // mEvac4Done. The reference writes straight into the mission. The index is not checked and
    // must lie in 0 to 3.
    bool* flags[4] = {&mEvac1Done, &mEvac2Done, &mEvac3Done, &mEvac4Done};
    return *flags[index];
}

bool& EMission02::EvacBurning(int32_t index)
{
    bool* flags[4] = {&mEvac1Burning, &mEvac2Burning, &mEvac3Burning, &mEvac4Burning};
    return *flags[index];
}

int32_t& EMission02::EvacCount(int32_t index)
{
    int32_t* counts[4] = {&mEvac1Count, &mEvac2Count, &mEvac3Count, &mEvac4Count};
    return *counts[index];
}

// Takes the sparks index, not the number in the name: 2 gives mSparks04Started. The index must be
// from 0 to kSparks - 1.
bool& EMission02::SparksStarted(int32_t index)
{
    bool* flags[kSparks] = {&mSparks01Started, &mSparks03Started, &mSparks04Started, &mSparks06Started,
                            &mSparks07Started, &mSparks08Started, &mSparks09Started, &mSparks10Started};
    return *flags[index];
}

// Keeps the order of SparksStarted, so one index addresses the flag and the delay of the same
// sparks. It returns a copy; the delays themselves come from ReadParameters.
float EMission02::SparksTime(int32_t index) const
{
    const float times[kSparks] = {mSpark01Time, mSpark03Time, mSpark04Time, mSpark06Time,
                                  mSpark07Time, mSpark08Time, mSpark09Time, mSpark10Time};
    return times[index];
}

// ---- Start ----

void EMission02::Start()
{
    SetMissionNumber(kMissionNumber);
    EMission::Start();
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->PlaySoundtrack(BLString("2"), 0.0f, false);
    EScene* scene = EScene::GetInstance();
    if (scene != nullptr)
    {
        scene->SetTimeOfDay(11, 0, 0);
        scene->SetTimeSpeed(12);
    }
    // Has to precede the binding and the timers: BindPersons hands mIllLifeDrain to the ill
    // persons, and the timers below take their delays from the values read here.
    ReadParameters();

    // The Bind methods use the scene without testing it, so this check is the one that protects
    // them.
    if (scene != nullptr)
    {
        BindVehicles();
        BindPersons();
        BindOpenHouses();
        // Must run after BindPersons, which fills mRoofPersons. BindHouses writes the house into
        // those records; run first, it would find the list empty and the roof persons would keep
        // house -1.
        BindHouses();
        BindObjects();
        BindPointsAndAreas();
    }

    StartTimer("Timer_Hint03", mHint03Time);
    StartTimer("Timer_Hint09", mHint09Time);
    StartTimer("Timer_Hint14", mHint14Time);
    StartTimer("Timer_Hint24", mHint24Time);
    // These two are added with 0 as the second argument, where StartTimer passes 1, which is why
    // they do not go through it.
    for (const auto& [name, seconds] : {std::pair{"Timer_CatMeowsTimer", mCatMeowsTimeInterval},
                                        std::pair{"Timer_PersonBecomeIllTimer", mMinContaminationTime}})
    {
        GetTimers().AddOrReplace(BLString(name), 0, seconds);
        GetTimers().MarkDone(BLString(name));
    }

    // the intro flight; the cutscene steps go on when the camera arrives
    GetCutsceneController().BeginCutscene(true, true);
    ShowLetterbox(0.0f);
    if (scene != nullptr)
    {
        const RenderUtil* units = RenderUtil::GetInstance();
        // Without RenderUtil the metre value is used unconverted, so the flight still takes place,
        // at another speed.
        const float speed =
            units != nullptr ? units->MetersToWorldUnits(mIntroCameraSpeed) : mIntroCameraSpeed;
        scene->PlayCameraPath(BLString("cutscene"), speed, 0.0f);
    }
    mCutsceneState = 1;
}

void EMission02::ReadParameters()
{
    MissionInfoReader& info = GetInfo();
    // When the file cannot be loaded all parameters keep the values they had, and Start carries on
    // with those.
    if (!info.Load(kParameterFile))
        return;
    // every key is assigned in the file's reading order; one the file lacks
    // reads as 0
    mHint03Time = info.GetFloat("Hint03Time");
    mHint04Time = info.GetFloat("Hint04Time");
    mHint09Time = info.GetFloat("Hint09Time");
    mHint10Time = info.GetFloat("Hint10Time");
    mHint13Time = info.GetFloat("Hint13Time");
    mHint14Time = info.GetFloat("Hint14Time");
    mHint24Time = info.GetFloat("Hint24Time");
    mJumper01WaitingTime = info.GetFloat("Jumper01WaitingTime");
    mJumper02WaitingTime = info.GetFloat("Jumper02WaitingTime");
    mHangingPersonRescueTime = info.GetFloat("HangingPersonRescueTime");
    mHangingPersonFallDownTime = info.GetFloat("HangingPersonFallDownTime");
    // The supply members carry the function type in their names while the keys use abbreviations,
    // such as SupplyCountDestroyedRTW for mSupplyType24. Two keys say "Counter" instead of
    // "Count"; they must stay as the file spells them, because a key that is not found reads as 0.
    mSupplyPolice = info.GetInt("SupplyCountPoliceVantorixUnitsHurts");
    mSupplyDoctor = info.GetInt("SupplyCountDoctorUnitsHurts");
    mSupplyParamedic = info.GetInt("SupplyCountParamedicTeamUnitsHurts");
    mSupplyFireman = info.GetInt("SupplyCountFiremanVantorixUnitsHurts");
    mSupplyType24 = info.GetInt("SupplyCountDestroyedRTW");
    mSupplyType6 = info.GetInt("SupplyCountDestroyedDLK");
    mSupplyType7 = info.GetInt("SupplyCounterRW");
    mSupplyType16 = info.GetInt("SupplyCountDestroyedPHC");
    mSupplyType4 = info.GetInt("SupplyCountDestroyedASF");
    mSupplyType102 = info.GetInt("SupplyCounterBH");
    mMaxDeadCivilians = info.GetInt("MaxDeadCivilianToMissionFail");
    mMaxDeadSquads = info.GetInt("MaxDeadSquadsToMissionFail");
    mIntroCameraSpeed = info.GetFloat("Cutscene_Intro_CameraSpeed");
    mStation9TransitionTime = info.GetFloat("Cutscene_Station9_CameraTransitionTime");
    mStation9WaitingTime = info.GetFloat("Cutscene_Station9_WaitingTime");
    mStation9PersonVisibleTime = info.GetFloat("Cutscene_Station9_PersonWillBeVisibleTime");
    mFinalTransitionTime = info.GetFloat("Cutscene_FinalCutscene_CameraTransitionTime");
    mCatMeowsTimeInterval = info.GetFloat("CatMeowsTimeInterval");
    mPeoplePerEvacHouse = info.GetInt("CountPeopleInEvakHouse");
    // The lower limit is also the first delay of "Timer_PersonBecomeIllTimer", which Start adds
    // right after the binding.
    mMinContaminationTime = info.GetFloat("MinContaminationTime");
    mMaxContaminationTime = info.GetFloat("MaxContaminationTime");
    mSpark01Time = info.GetFloat("Spark01Time");
    mSpark03Time = info.GetFloat("Spark03Time");
    mSpark04Time = info.GetFloat("Spark04Time");
    mSpark06Time = info.GetFloat("Spark06Time");
    mSpark07Time = info.GetFloat("Spark07Time");
    mSpark08Time = info.GetFloat("Spark08Time");
    mSpark09Time = info.GetFloat("Spark09Time");
    mSpark10Time = info.GetFloat("Spark10Time");
    mMissionFinishedTime = info.GetFloat("MissionFinishedTime");
    mTrucksForHint = info.GetInt("NumberOfArrivedTrucksToPlayHint");
    mTrucksForEnd = info.GetInt("NumberOfArrivedTrucksToFadeOutCutscene");
    mExplodingHouseTransitionTime = info.GetFloat("Cutscene_ExplodingHouse_CameraTransitionTime");
    mExplodingHouseWaitingTime = info.GetFloat("Cutscene_ExplodingHouse_WaitingTime");
    mBlackScreenDuration = info.GetFloat("Cutscene_ExplodingHouse_BlackScreenDurationTime");
    // May hold a negative number here; BindPersons raises it to 0 when it passes it on.
    mIllLifeDrain = info.GetFloat("IllPersonContaminationLifeDrain");
}

// Takes stock of the vehicles on the map by function type. The counters are only added to, never
// reset here, so they have to be at their initial values when Start calls this.
void EMission02::BindVehicles()
{
    const EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorVehicle))
    {
        EVehicle* vehicle = scene->GetVehicle(id);
        if (vehicle == nullptr)
            continue;
        const int32_t type = vehicle->GetFunctionType();
        if (type == 7 || type == 8 || type == 6)
        {
            // the cannons and the crews of these are not fire fighters here
            vehicle->RemoveCommand(BLString("Extinguish"));
            vehicle->RemoveCommand(BLString("Cool"));
            vehicle->SetAutoCannon(false);
        }
        // Types 6 and 7 were stripped of their commands above and are counted as well; type 8 is
        // stripped but has no counter and ends in the default case.
        switch (type)
        {
        case 21:
            ++mVehicleCount21;
            break;
        case 24:
            ++mVehicleCount24;
            break;
        case 6:
            ++mVehicleCount6;
            break;
        case 7:
            ++mVehicleCount7;
            break;
        case 16:
            ++mVehicleCount16;
            break;
        case 17:
            ++mVehicleCount17;
            break;
        case 4:
            ++mVehicleCount4;
            break;
        case 102:
            ++mVehicleCount102;
            break;
        default:
            break;
        }
    }
}

// Passes once over the persons and does three separate things with each: tallies the injured and
// contaminated, counts the squad by profession and binds the persons the story knows by name. One
// person can take part in all three.
void EMission02::BindPersons()
{
    const EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorPerson))
    {
        EPerson* person = scene->GetPerson(id);
        if (person == nullptr)
            continue;
        if (person->mLifeState >= kPersonInjured)
            ++mExtraInjured;
        if (person->IsFireFighter())
            person->RemoveCommand(BLString("Cool"));
        const bool biological = person->mContaminated[kContaminationBiological] != 0;
        if (biological)
            ++mContaminatedTotal;
        if (Named(*person, u"ill"))
        {
            // Persons of this name who are already biologically contaminated enter the list with
            // mUsed set, the others with it clear.
            mIllPersons.push_back({id, biological});
            // Anything not above 0 becomes 0, so a negative parameter cannot turn the damage into
            // a gain of energy. The rate is set on every "ill" person, contaminated or not.
            person->mContaminationDamageRate = mIllLifeDrain > 0.0f ? mIllLifeDrain : 0.0f;
        }
        // The first test that fits decides, so nobody is counted twice: a person who can heal
        // counts as a doctor even if IsParamedic would be true as well.
        if (person->CanHeal())
            ++mDoctorCount;
        else if (person->IsParamedic())
            ++mParamedicCount;
        else if (person->CanUseRoadBlock())
            ++mPoliceCount;
        else if (person->IsFireFighter())
            ++mFiremanCount;

        if (Named(*person, u"02_cat"))
        {
            mCatId = id;
            // held still on its tree; refused under physics or behind an
            // action that may not be interrupted
            person->PushAction<EActionNOP>(4);
        }
        else if (Named(*person, u"06_persononroof01") || Named(*person, u"06_persononroof02"))
        {
            // The house is still unknown and stays -1 until BindHouses finds it by the name stored
            // here.
            mRoofPersons.push_back({id, person->GetName(), -1});
            person->SetScriptState(1);
        }
        else if (Named(*person, u"04_injured"))
        {
            mPerson04Id = id;
            person->Hide();
        }
        else if (Named(*person, u"09_hangingperson01") || Named(*person, u"09_hangingperson02"))
        {
            // Slot 0 is person 01 and slot 1 person 02, the numbering that the jump pad houses in
            // BindOpenHouses follow too.
            mHangingPersonIds[Named(*person, u"09_hangingperson01") ? 0 : 1] = id;
            person->Hide();
            person->SetFlags(kFlagScriptHidden);
        }
        else if (Named(*person, u"s2_08_victim01") || Named(*person, u"s2_victim02"))
        {
            (Named(*person, u"s2_08_victim01") ? mVictim1 : mVictim2) = id;
            // Takes back the count made at the top of the loop, since these two are placed injured
            // but do not belong to the extra injured. With five injured on the map, both victims
            // among them, mExtraInjured ends at 3.
            --mExtraInjured;
            person->Hide();
        }
    }
}

void EMission02::BindOpenHouses()
{
    const EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorOpenHouse))
    {
        EOpenHouse* house = scene->GetOpenHouse(id);
        if (house == nullptr)
            continue;
        if (Named(*house, u"02_op_dlkonly"))
        {
            mCatPlatformId = id;
            // The platform for the cat is only made invisible, while the two jump pad houses below
            // are hidden as well.
            house->MakeInvisible();
        }
        else if (Named(*house, u"04_building"))
        {
            mBuilding04Id = id;
        }
        else if (Named(*house, u"09_oh01_dlkandjumppad") || Named(*house, u"09_oh02_dlkandjumppad"))
        {
            mJumpPadHouseIds[Named(*house, u"09_oh01_dlkandjumppad") ? 0 : 1] = id;
            house->Hide();
            house->MakeInvisible();
        }
        else if (Named(*house, u"08_letsburn"))
        {
            mBurningRuinId = id;
        }
        else if (Named(*house, u"bank"))
        {
            mBankId = id;
        }
        else if (Named(*house, u"sparks04b"))
        {
            // The target of sparks 04 is an open house, so its slot 2 is filled here and
            // BindHouses leaves it out.
            mSparksTargetIds[2] = id;
        }
    }
}

// Gives each house all the roles its name stands for. "sparks04a_evak02", for example, becomes
// evacuation house 1 and also sparks source 2, and "sparks09a_09_building01" becomes station 0 and
// sparks source 6. Joining the groups into one else-if chain would lose the second role.
void EMission02::BindHouses()
{
    const EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorHouse))
    {
        EGenericObject* house = scene->GetGenericObject(id);
        if (house == nullptr)
            continue;
        // each group on its own: one house may fill several roles
        if (Named(*house, u"sparks09b_house") || Named(*house, u"sparks01b_house"))
        {
            const bool first = Named(*house, u"sparks09b_house");
            mRoofHouseIds[first ? 0 : 1] = id;
            // Ties each roof to its person crosswise to the sparks numbers: the house of sparks 09
            // belongs to person 01 and slot 0, that of sparks 01 to person 02 and slot 1.
            const BLWString person(first ? u"06_persononroof01" : u"06_persononroof02");
            for (RoofPerson& record : mRoofPersons)
            {
                if (record.mName.EqualsNoCase(person))
                    record.mHouse = id;
            }
        }
        if (Named(*house, u"maxlib2") || Named(*house, u"maxlib"))
            mSourceHouseIds[Named(*house, u"maxlib2") ? 0 : 1] = id;
        if (Named(*house, u"s1_08_before"))
        {
            mOldHouseId = id;
        }
        else if (Named(*house, u"s2_08_after"))
        {
            mRuinId = id;
            // The ruin stays out of sight at the start while "s1_08_before" stands in its place;
            // BindObjects does the same for the glass and the objects around it.
            house->Hide();
        }
        if (Named(*house, u"sparks09a_09_building01") || Named(*house, u"09_building02"))
            mStationIds[Named(*house, u"sparks09a_09_building01") ? 0 : 1] = id;
        if (const int32_t evac = NameIndex(*house, kEvacHouseNames); evac >= 0)
            mEvacHouseIds[evac] = id;
        // The same house as mOldHouseId above. Both members are bound and both have their own
        // place in the save record.
        if (Named(*house, u"s1_08_before"))
            mOldHouse2Id = id;
        // sparks 08's source and sparks 04, 07 and 08's targets are no houses
        if (const int32_t source = NameIndex(*house, kSparksSourceNames); source >= 0 && source != 5)
            mSparksSourceIds[source] = id;
        else if (const int32_t target = NameIndex(*house, kSparksTargetNames);
                 target >= 0 && target != 2 && target != 4 && target != 5)
            mSparksTargetIds[target] = id;
    }
}

// Unlike in BindHouses, an object takes a single role here, the first one that fits. The effects
// found are stopped at once, so that sparks and explosions do not play from the first frame.
void EMission02::BindObjects()
{
    const EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorObject))
    {
        EGenericObject* object = scene->GetGenericObject(id);
        if (object == nullptr)
            continue;
        if (Named(*object, u"02_tree"))
        {
            mCatTreeId = id;
        }
        else if (Named(*object, u"09_explosion01") || Named(*object, u"09_explosion02"))
        {
            mStationExplosionIds[Named(*object, u"09_explosion01") ? 0 : 1] = id;
            object->StopParticleEffect();
        }
        else if (const int32_t effect = NameIndex(*object, kSparksEffectNames); effect >= 0)
        {
            // The slot is one of the ten in kSparksEffectNames, so it must not be used with
            // SparksStarted or SparksTime.
            mSparksEffectIds[effect] = id;
            object->StopParticleEffect();
        }
        else if (Named(*object, u"s1_glas"))
        {
            mOldGlassId = id;
        }
        else if (Named(*object, u"s2_glas"))
        {
            mNewGlassId = id;
            object->Hide();
        }
        else if (const int32_t blast = NameIndex(*object, kHouseExplosionNames); blast >= 0)
        {
            mHouseExplosionIds[blast] = id;
            object->StopParticleEffect();
        }
        else if (Named(*object, u"s1"))
        {
            // Many objects may share the plain name "s1" or "s2", hence lists instead of single
            // members. The "s1" group stays visible and the "s2" group is hidden until the state
            // changes.
            mOldStateObjects.push_back(id);
        }
        else if (Named(*object, u"s2") || Named(*object, u"s2_08_block01") ||
                 Named(*object, u"s2_08_block02"))
        {
            mNewStateObjects.push_back(id);
            object->Hide();
        }
        else if (Named(*object, u"sparks08a"))
        {
            mSparksSourceIds[5] = id;
        }
        else if (Named(*object, u"spark07b"))
        {
            // With this slot 4, slot 5 below and slot 2 from BindOpenHouses the target table is
            // complete, since BindHouses supplies 0, 1, 3, 6 and 7.
            mSparksTargetIds[4] = id;
        }
        else if (Named(*object, u"sparks08b"))
        {
            mSparksTargetIds[5] = id;
        }
    }
}

void EMission02::BindPointsAndAreas()
{
    const EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorSpawnPoint))
    {
        const ESpawnPoint* point = scene->GetSpawnPoint(id);
        if (point == nullptr)
            continue;
        // Spawn points share the slot of their house, so mEvacSpawnIds[2] is "evak03_spawn" for
        // the house "evak03". If two points carried one name, the later would replace the earlier.
        if (const int32_t evac = NameIndex(*point, kEvacSpawnNames); evac >= 0)
            mEvacSpawnIds[evac] = id;
        else if (Named(*point, u"convoy01"))
            mConvoySpawnId = id;
    }
    for (int32_t id : MissionActorIdsOfKind(kActorVirtualObject))
    {
        const EVirtualObject* area = scene->GetVirtualObject(id);
        if (area != nullptr && Named(*area, u"s2_08_tobarricade"))
            mBarricadeId = id;
    }
}

void EMission02::OnStarted()
{
    // The counters are read at this moment and give the objectives their totals, with 0 as
    // progress. The third objective has no count.
    GetObjectives().CreateWithCounts(BLString("M02_OBJECTIVE_01"), 0, GetCounter("Contaminated Persons"));
    GetObjectives().CreateWithCounts(BLString("M02_OBJECTIVE_02"), 0, GetCounter("Injured Persons"));
    GetObjectives().Create(BLString("M02_OBJECTIVE_03"));
}

void EMission02::StartTimer(const char* name, float seconds)
{
    // The name is the key, so starting a timer again under the same name replaces it instead of
    // adding a second.
    GetTimers().AddOrReplace(BLString(name), 1, seconds);
    GetTimers().MarkDone(BLString(name));
}

// ---- Look-ups ----

EGenericObject* EMission02::ObjectById(int32_t id)
{
    // These look-ups turn a stored identifier into an object for the moment of use. The result is
    // null for the unset value -1 or without a scene, so callers test it each time and should not
    // keep the pointer.
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != -1 ? scene->GetGenericObject(id) : nullptr;
}

EPerson* EMission02::PersonById(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != -1 ? scene->GetPerson(id) : nullptr;
}

EVehicle* EMission02::VehicleById(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != -1 ? scene->GetVehicle(id) : nullptr;
}

EOpenHouse* EMission02::OpenHouseById(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != -1 ? scene->GetOpenHouse(id) : nullptr;
}

ESpawnPoint* EMission02::SpawnPointById(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != -1 ? scene->GetSpawnPoint(id) : nullptr;
}

// ---- Save record ----

namespace
{

// The 66 bound objects in the record's order.
template <typename Mission, typename Fn>
void ForEachBoundId(Mission& m, Fn fn)
{
    // Saving and loading both walk this one list, so their order cannot drift apart. The groups
    // add up as 19, 4, 4, 2, 10, 8, 8, 6 and 5, which makes 66. Inserting, removing or moving an
    // entry changes the record.
    for (auto* id : {&m.mRoofHouseIds[0], &m.mRoofHouseIds[1], &m.mSourceHouseIds[0], &m.mSourceHouseIds[1],
                     &m.mCatId, &m.mCatTreeId, &m.mCatPlatformId, &m.mRescueLadderId, &m.mPerson04Id,
                     &m.mBuilding04Id, &m.mConvoySpawnId, &m.mHangingPersonIds[0], &m.mHangingPersonIds[1],
                     &m.mJumpPadHouseIds[0], &m.mJumpPadHouseIds[1], &m.mStationIds[0], &m.mStationIds[1],
                     &m.mStationExplosionIds[0], &m.mStationExplosionIds[1]})
        fn(*id);
    for (auto& id : m.mEvacHouseIds)
        fn(id);
    for (auto& id : m.mEvacSpawnIds)
        fn(id);
    fn(m.mOldHouse2Id);
    fn(m.mBankId);
    for (auto& id : m.mSparksEffectIds)
        fn(id);
    for (auto& id : m.mSparksSourceIds)
        fn(id);
    for (auto& id : m.mSparksTargetIds)
        fn(id);
    for (auto* id :
         {&m.mOldHouseId, &m.mRuinId, &m.mOldGlassId, &m.mNewGlassId, &m.mBurningRuinId, &m.mBarricadeId})
        fn(*id);
    for (auto& id : m.mHouseExplosionIds)
        fn(id);
}

} // namespace

// Writes the fields bare, in a fixed order and without names, so position is all the reader has to
// go by. A change here needs the same change at the same place in SerializeFrom. The base record
// comes first in both.
bool EMission02::SerializeTo(EArchive* archive)
{
    if (!EMission::SerializeTo(archive))
        return false;
    // 1. parameters
    for (float value : {mHint03Time,
                        mHint04Time,
                        mHint09Time,
                        mHint10Time,
                        mHint13Time,
                        mHint14Time,
                        mHint24Time,
                        mJumper01WaitingTime,
                        mJumper02WaitingTime,
                        mHangingPersonRescueTime,
                        mHangingPersonFallDownTime,
                        mCatMeowsTimeInterval,
                        mMinContaminationTime,
                        mMaxContaminationTime,
                        mSpark01Time,
                        mSpark03Time,
                        mSpark04Time,
                        mSpark06Time,
                        mSpark07Time,
                        mSpark08Time,
                        mSpark09Time,
                        mSpark10Time,
                        mMissionFinishedTime})
        archive->WriteFloat(value);
    // 2. hints and music
    for (bool flag : {mNewUnitHintsDone, mHintSquadInjuredDone, mHintSquadVehicleLostDone, mHintEnergyLowDone,
                      mHintContaminatedInjuredDone, mHintCivilInjuriesDone, mHintCivilDeathsDone,
                      mHintFirstInjuryDone, mHealContaminatedOrdered, mEvacMusicDone, mCivilCarMusicDone})
        archive->WriteBool(flag);
    // 3. supplies
    for (int32_t value : {mSupplyPolice, mSupplyDoctor, mSupplyParamedic, mSupplyFireman, mSupplyType24,
                          mSupplyType6, mSupplyType7, mSupplyType16, mSupplyType4, mSupplyType102})
        archive->WriteInt(value);
    // Stands between two blocks of integers, so it has to be read on its own at the same place.
    archive->WriteBool(mType24Sent);
    // 4. result state
    for (int32_t value :
         {mFailReason, mDoctorCount, mParamedicCount, mPoliceCount, mFiremanCount, mMaxDeadCivilians,
          mMaxDeadSquads, mVehicleCount21, mVehicleCount24, mVehicleCount6, mVehicleCount7, mVehicleCount16,
          mVehicleCount17, mVehicleCount4, mVehicleCount102, mCutsceneState})
        archive->WriteInt(value);
    // 5. cutscenes
    for (float value : {mIntroCameraSpeed, mStation9TransitionTime, mStation9WaitingTime,
                        mStation9PersonVisibleTime, mFinalTransitionTime})
        archive->WriteFloat(value);
    archive->WriteBool(mOutroStarted);
    archive->WriteBool(mMissionFinished);
    for (float value : {mExplodingHouseTransitionTime, mExplodingHouseWaitingTime, mBlackScreenDuration})
        archive->WriteFloat(value);
    archive->WriteBool(mPendingHint19);
    archive->WriteBool(mPendingHint20);
    // 6. bound objects
    ForEachBoundId(*this, [archive](int32_t id) { archive->WriteInt(id); });
    // 7. the two identifier lists
    if (!WriteIdList(archive, mOldStateObjects) || !WriteIdList(archive, mNewStateObjects))
        return false;
    // 8. the rest
    for (int32_t value : {mVictim1, mVictim2, mCivilInjuriesForHint, mCivilDeathsForHint, mExtraInjured})
        archive->WriteInt(value);
    for (bool flag :
         {mShearsFetched, mRoofPersonAirlifted, mSourceFireStarted, mCatRescued, mBuilding04Secured,
          mHanging1Saved, mHanging2Saved, mEvac1Done, mEvac2Done, mEvac3Done, mEvac4Done})
        archive->WriteBool(flag);
    for (int32_t value : {mEvac1Count, mEvac2Count, mEvac3Count, mEvac4Count, mPeoplePerEvacHouse})
        archive->WriteInt(value);
    archive->WriteBool(mHint04TimerStarted);
    for (int32_t value : {mContaminatedTotal, mConvoyCount, mTrucksForHint, mTrucksForEnd})
        archive->WriteInt(value);
    archive->WriteFloat(mIllLifeDrain);
    archive->WriteBool(mSkipObjective1);
    // 9. and 10. the two record lists
    archive->WriteCount(static_cast<uint32_t>(mRoofPersons.size()));
    // The count comes before the records, since the reader has to know how many to expect; the
    // house of a person not yet matched is written as -1.
    for (const RoofPerson& record : mRoofPersons)
    {
        archive->WriteInt(record.mPerson);
        archive->WriteString(record.mName);
        archive->WriteInt(record.mHouse);
    }
    archive->WriteCount(static_cast<uint32_t>(mIllPersons.size()));
    for (const IllPerson& record : mIllPersons)
    {
        archive->WriteInt(record.mPerson);
        archive->WriteBool(record.mUsed);
    }
    // 11. the incident flags
    for (bool flag :
         {mCatLost, mPerson04Revealed, mStation1CutsceneStarted, mStation2CutsceneStarted, mEvac1Burning,
          mEvac2Burning, mEvac3Burning, mEvac4Burning, mOldHouseBurning, mBankBurning, mSparks01Started,
          mSparks03Started, mSparks04Started, mSparks06Started, mSparks07Started, mSparks09Started,
          mSparks10Started, mSparks08Started, mExplosionCutsceneStarted})
        archive->WriteBool(flag);
    return true;
}

bool EMission02::SerializeFrom(EArchive* archive)
{
    if (!EMission::SerializeFrom(archive))
        return false;
    // Reads the blocks in the order SerializeTo wrote them. Single values go straight into the
    // members, so after a false result some may already be replaced; the four lists are held back
    // in local vectors until the record has been read completely.
    saverecord::Reader in(archive);
    for (float* value : {&mHint03Time,
                         &mHint04Time,
                         &mHint09Time,
                         &mHint10Time,
                         &mHint13Time,
                         &mHint14Time,
                         &mHint24Time,
                         &mJumper01WaitingTime,
                         &mJumper02WaitingTime,
                         &mHangingPersonRescueTime,
                         &mHangingPersonFallDownTime,
                         &mCatMeowsTimeInterval,
                         &mMinContaminationTime,
                         &mMaxContaminationTime,
                         &mSpark01Time,
                         &mSpark03Time,
                         &mSpark04Time,
                         &mSpark06Time,
                         &mSpark07Time,
                         &mSpark08Time,
                         &mSpark09Time,
                         &mSpark10Time,
                         &mMissionFinishedTime})
        in.Float(*value);
    for (bool* flag :
         {&mNewUnitHintsDone, &mHintSquadInjuredDone, &mHintSquadVehicleLostDone, &mHintEnergyLowDone,
          &mHintContaminatedInjuredDone, &mHintCivilInjuriesDone, &mHintCivilDeathsDone,
          &mHintFirstInjuryDone, &mHealContaminatedOrdered, &mEvacMusicDone, &mCivilCarMusicDone})
        in.Bool(*flag);
    for (int32_t* value : {&mSupplyPolice, &mSupplyDoctor, &mSupplyParamedic, &mSupplyFireman, &mSupplyType24,
                           &mSupplyType6, &mSupplyType7, &mSupplyType16, &mSupplyType4, &mSupplyType102})
        in.Int(*value);
    in.Bool(mType24Sent);
    for (int32_t* value :
         {&mFailReason, &mDoctorCount, &mParamedicCount, &mPoliceCount, &mFiremanCount, &mMaxDeadCivilians,
          &mMaxDeadSquads, &mVehicleCount21, &mVehicleCount24, &mVehicleCount6, &mVehicleCount7,
          &mVehicleCount16, &mVehicleCount17, &mVehicleCount4, &mVehicleCount102, &mCutsceneState})
        in.Int(*value);
    for (float* value : {&mIntroCameraSpeed, &mStation9TransitionTime, &mStation9WaitingTime,
                         &mStation9PersonVisibleTime, &mFinalTransitionTime})
        in.Float(*value);
    in.Bool(mOutroStarted);
    in.Bool(mMissionFinished);
    for (float* value : {&mExplodingHouseTransitionTime, &mExplodingHouseWaitingTime, &mBlackScreenDuration})
        in.Float(*value);
    in.Bool(mPendingHint19);
    in.Bool(mPendingHint20);
    // The parameter is a reference here, so each identifier lands in its member; the writer's
    // counterpart takes a copy.
    ForEachBoundId(*this, [&in](int32_t& id) { in.Int(id); });
    // the lists are appended to only once the whole record has arrived
    std::vector<int32_t> oldObjects;
    std::vector<int32_t> newObjects;
    // ReadIdList works on the archive directly and not through the reader, so the reader's state
    // is tested first and the lists are not attempted after an earlier failure.
    if (!in.Ok() || !ReadIdList(archive, oldObjects) || !ReadIdList(archive, newObjects))
        return false;
    for (int32_t* value :
         {&mVictim1, &mVictim2, &mCivilInjuriesForHint, &mCivilDeathsForHint, &mExtraInjured})
        in.Int(*value);
    for (bool* flag :
         {&mShearsFetched, &mRoofPersonAirlifted, &mSourceFireStarted, &mCatRescued, &mBuilding04Secured,
          &mHanging1Saved, &mHanging2Saved, &mEvac1Done, &mEvac2Done, &mEvac3Done, &mEvac4Done})
        in.Bool(*flag);
    for (int32_t* value : {&mEvac1Count, &mEvac2Count, &mEvac3Count, &mEvac4Count, &mPeoplePerEvacHouse})
        in.Int(*value);
    in.Bool(mHint04TimerStarted);
    for (int32_t* value : {&mContaminatedTotal, &mConvoyCount, &mTrucksForHint, &mTrucksForEnd})
        in.Int(*value);
    in.Float(mIllLifeDrain);
    in.Bool(mSkipObjective1);

    std::vector<RoofPerson> roofPersons;
    uint32_t count = 0;
    // a record holds at least an int, an empty text and an int
    in.CountOf(count, 9);
    // Testing the reader on every pass ends the loop at the first failed read, however large the
    // count is.
    for (uint32_t i = 0; i < count && in.Ok(); ++i)
    {
        RoofPerson record;
        in.Int(record.mPerson);
        in.Text(record.mName);
        in.Int(record.mHouse);
        // Keeps a record that was only partly read out of the list.
        if (in.Ok())
            roofPersons.push_back(record);
    }
    std::vector<IllPerson> illPersons;
    // The variable still holds the number of roof persons; cleared, it cannot pass that number on
    // to the ill persons.
    count = 0;
    // The smallest record here is an integer of four bytes and a flag of one, which makes 5; the 9
    // above is 4 + 1 + 4 with an empty text of one byte.
    in.CountOf(count, 5);
    for (uint32_t i = 0; i < count && in.Ok(); ++i)
    {
        IllPerson record;
        in.Int(record.mPerson);
        in.Bool(record.mUsed);
        if (in.Ok())
            illPersons.push_back(record);
    }
    // Sparks 08 comes after 09 and 10 in this block, unlike in the sparks index order. Sorting it
    // here alone would exchange the three flags on loading.
    for (bool* flag :
         {&mCatLost, &mPerson04Revealed, &mStation1CutsceneStarted, &mStation2CutsceneStarted, &mEvac1Burning,
          &mEvac2Burning, &mEvac3Burning, &mEvac4Burning, &mOldHouseBurning, &mBankBurning, &mSparks01Started,
          &mSparks03Started, &mSparks04Started, &mSparks06Started, &mSparks07Started, &mSparks09Started,
          &mSparks10Started, &mSparks08Started, &mExplosionCutsceneStarted})
        in.Bool(*flag);
    if (!in.Ok())
        return false;
    // Loaded entries are added behind whatever the lists already hold: three present and five read
    // make eight. All four lists are extended only after the last check, so a failed load leaves
    // them as they were.
    mOldStateObjects.insert(mOldStateObjects.end(), oldObjects.begin(), oldObjects.end());
    mNewStateObjects.insert(mNewStateObjects.end(), newObjects.begin(), newObjects.end());
    mRoofPersons.insert(mRoofPersons.end(), roofPersons.begin(), roofPersons.end());
    mIllPersons.insert(mIllPersons.end(), illPersons.begin(), illPersons.end());
    return true;
}
