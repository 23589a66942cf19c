// Mission 2's result: the three objectives kept up to date each step, the
// fail checks with their texts and videos, and the casualties that count
// units and vehicles down and send reserve vehicles as supplies.

#include "game/missions/EMission02.h"

#include "game/commands/interface/ScriptGameState.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"

namespace
{

// Runs the scoring side of mission 2: GetResult refreshes the objectives, looks for a lost
// condition and reports 0 while play goes on, 1 for a win and 2 for a loss. The casualty callbacks
// feed it by lowering the unit and vehicle counts and by moving the contaminated total. They also
// run down separate supply counters, which call in reserve vehicles through SendSupply when they
// run out. A loss stores a reason code that the fail text and fail video translate.
EPerson* AsPerson(EGenericObject* object)
{
    return object != nullptr && object->GetType() == kActorPerson ? static_cast<EPerson*>(object) : nullptr;
}

bool CarriesBiological(const EPerson& person)
{
    return person.mContaminated[EMission02::kContaminationBiological] != 0;
}

} // namespace

void EMission02::SetMusicLevel(float level)
{
    script::SetMusicLevel(level);
}

void EMission02::SendSupply(const char16_t* hint, int32_t functionType)
{
    Hint(hint);
    // nothing waits of that type: the hint has played all the same
    SendReserveVehicle(functionType);
}

// ---- Result ----

void EMission02::UpdateInjuredObjective()
{
    MissionVariables& objectives = GetObjectives();
    const BLString id("M02_OBJECTIVE_02");
    // Everyone ever injured is the running injury counter plus mExtraInjured. With 5 injuries, 2
    // extra and 3 still injured the display reads 4 of 7.
    const int32_t all = GetCounter("Person injuries") + mExtraInjured;
    const int32_t injured = GetCounter("Injured Persons");
    const int32_t cared = all - injured;
    // The count is held at 0 so that a moment with more injured than recorded injuries never shows
    // a negative number.
    objectives.SetCount(id, cared > 0 ? cared : 0);
    objectives.SetTarget(id, all);
    // This objective can be lost again: a new injury after it was met clears it, and the win test
    // in GetResult then fails until the injured count is back at 0.
    if (!objectives.IsSet(id) && injured == 0)
    {
        PlaySupervisor(BLWString(u"HINT_M02_OBJ_03"));
        objectives.Set(id, true);
    }
    else if (objectives.IsSet(id) && injured > 0)
    {
        PlaySupervisor(BLWString(u"HINT_M02_OBJ_04"));
        objectives.Set(id, false);
    }
}

void EMission02::UpdateContaminatedObjective()
{
    // The early return skips the set and clear tests as well as the numbers, so a changed total
    // cannot announce the objective as met or lost in the same step.
    if (mSkipObjective1)
    {
        // the total has just changed: the numbers wait for the next step
        mSkipObjective1 = false;
        return;
    }
    MissionVariables& objectives = GetObjectives();
    const BLString id("M02_OBJECTIVE_01");
    const int32_t contaminated = GetCounter("Contaminated Persons");
    objectives.SetCount(id, mContaminatedTotal - contaminated);
    objectives.SetTarget(id, mContaminatedTotal);
    if (!objectives.IsSet(id) && contaminated == 0)
    {
        Hint(u"HINT_M02_OBJ_01");
        objectives.Set(id, true);
    }
    else if (objectives.IsSet(id) && contaminated != 0)
    {
        Hint(u"HINT_M02_OBJ_02");
        objectives.Set(id, false);
    }
}

// The objectives are refreshed before the fail checks, and the fail checks come before the win, so
// a loss still counts while the outro is running.
int32_t EMission02::GetResult()
{
    UpdateInjuredObjective();
    MissionVariables& objectives = GetObjectives();
    const BLString source("M02_OBJECTIVE_03");
    // Once set, this objective is not cleared here, unlike the other two.
    if (!objectives.IsSet(source) && mSourceFireStarted)
    {
        PlaySupervisor(BLWString(u"HINT_M02_OBJ_05"));
        objectives.Set(source, true);
    }
    UpdateContaminatedObjective();

    // counts below 0 do not lose: only exactly none left does
    int32_t reason = 0;
    // The first matching group decides the reason. If the last doctor is injured in the same step
    // in which the civilian death limit is reached, the reason is 1 and not 2.
    if (mDoctorCount == 0 || mParamedicCount == 0 || mPoliceCount == 0 || mFiremanCount == 0)
        reason = 1;
    else if (GetCounter("Civil deaths") >= mMaxDeadCivilians || GetCounter("Squad deaths") >= mMaxDeadSquads)
        reason = 2;
    else if (mVehicleCount21 == 0 || mVehicleCount24 == 0 || mVehicleCount6 == 0 || mVehicleCount7 == 0 ||
             mVehicleCount16 == 0 || mVehicleCount17 == 0 || mVehicleCount4 == 0 || mVehicleCount102 == 0)
        reason = 3;
    if (reason != 0)
    {
        mFailReason = reason;
        SetMusicLevel(0.5f);
        return 2;
    }

    // mOutroStarted keeps the outro from being started again on later steps, since the objectives
    // normally stay set while it plays.
    if (objectives.IsSet(BLString("M02_OBJECTIVE_01")) && objectives.IsSet(BLString("M02_OBJECTIVE_02")) &&
        objectives.IsSet(source) && !mOutroStarted)
        StartOutro();
    // won only once the outro's finish timer has run out
    if (!mMissionFinished)
        return 0;
    SetMusicLevel(0.6f);
    return 1;
}

BLString EMission02::GetFailReasonText()
{
    // Reads the code left by GetResult, so it gives a real text only after that has returned 2.
    switch (mFailReason)
    {
    case 1:
        return BLString("TOO_MANY_UNITS_INJURED");
    case 2:
        return BLString("TOO_MANY_DIED");
    case 3:
        return BLString("TOO_MANY_SQUAD_VEHICLES_DESTROYED");
    default:
        return BLString("UNKNOWN");
    }
}

BLWString EMission02::GetFailVideo()
{
    switch (mFailReason)
    {
    case 1:
    case 2:
        return BLWString(u"SUPERV_M02_FAIL01");
    case 3:
        return BLWString(u"SUPERV_M02_FAIL02");
    default:
        return BLWString(u"UNKNOWN");
    }
}

BLWString EMission02::GetResultVideo(const MissionRating& rating)
{
    // Deaths outrank the rating: a total of 0.95 with 3 deaths still gives the second video, while
    // the same total with 2 deaths gives the first.
    if (GetCounter("Person deaths") >= 3)
        return BLWString(u"SUPERV_M02_RES02");
    if (rating.mTotal >= 0.9f)
        return BLWString(u"SUPERV_M02_RES01");
    return GetSupervisorResultKey(rating.mTotal);
}

// ---- Casualties ----

void EMission02::OnPersonInjured(EGenericObject* object)
{
    EPerson* person = AsPerson(object);
    if (person == nullptr)
        return;
    const bool firefighter = person->IsFireFighter();
    const bool healer = person->CanHeal();
    const bool paramedic = person->IsParamedic();
    const bool police = person->CanUseRoadBlock();
    // Each person lowers at most one count, with firefighter tested first. Someone who can both
    // heal and act as a paramedic is counted here as a doctor.
    if (firefighter)
        --mFiremanCount;
    else if (healer)
        --mDoctorCount;
    else if (paramedic)
        --mParamedicCount;
    else if (police)
        --mPoliceCount;

    // The test is for equality, so the hint belongs to the injury that brings the counter to
    // exactly the configured number.
    if (!mHintCivilInjuriesDone && GetCounter("Civil injuries") == mCivilInjuriesForHint)
    {
        mHintCivilInjuriesDone = true;
        Hint(u"HINT_M02_07");
        SetMusicLevel(0.1f);
    }
    if (!mHintSquadInjuredDone && person->GetRoleType() == kPersonRoleSquad)
    {
        mHintSquadInjuredDone = true;
        Hint(u"HINT_M02_00");
        SetMusicLevel(0.2f);
    }
    if (!mHintContaminatedInjuredDone && CarriesBiological(*person))
    {
        mHintContaminatedInjuredDone = true;
        Hint(u"HINT_M02_06");
        SetMusicLevel(0.3f);
    }

    // supplies: the first that sends ends them
    if (mSupplyPolice > 0 && police)
    {
        if (--mSupplyPolice == 0)
        {
            SendSupply(u"HINT_M02_SUPPLY_01", 17);
            return;
        }
    }
    // Doctors and paramedics share one supply. With counters of 2 and 3, the second injured doctor
    // brings the first to 0 and sends it, even if no paramedic was hurt.
    if (mSupplyDoctor > 0 || mSupplyParamedic > 0)
    {
        if (healer)
            --mSupplyDoctor;
        if (paramedic)
            --mSupplyParamedic;
        if (mSupplyDoctor <= 0 || mSupplyParamedic <= 0)
        {
            // Both counters are zeroed so that the one still above 0 cannot open this block again
            // and send a second time.
            mSupplyDoctor = 0;
            mSupplyParamedic = 0;
            SendSupply(u"HINT_M02_SUPPLY_02", 21);
            // mType24Sent is shared with OnVehicleDestroyed, so whichever path comes first sends
            // the type 24 vehicle and the other leaves it out. If it had already gone, control
            // carries on to the firefighter supply.
            if (!mType24Sent)
            {
                SendReserveVehicle(24);
                mType24Sent = true;
                return;
            }
        }
    }
    if (mSupplyFireman > 0 && firefighter)
    {
        if (--mSupplyFireman == 0)
            SendSupply(u"HINT_M02_SUPPLY_03", 7);
    }
}

void EMission02::OnPersonDied(EPerson* person)
{
    if (!mHintCivilDeathsDone && GetCounter("Civil deaths") == mCivilDeathsForHint)
    {
        mHintCivilDeathsDone = true;
        Hint(u"HINT_M02_08");
        SetMusicLevel(0.1f);
    }
    // A dead carrier leaves the total, so the objective's target shrinks with it. Skipping the
    // next update keeps the new total from being compared with a counter that may not have
    // followed yet.
    if (person != nullptr && CarriesBiological(*person))
    {
        --mContaminatedTotal;
        mSkipObjective1 = true;
    }
}

void EMission02::OnContaminated(EPerson* person, int32_t kind)
{
    // told before the person's flag is set: each person counts once
    if (person == nullptr || CarriesBiological(*person) || kind != kContaminationBiological)
        return;
    ++mContaminatedTotal;
    mSkipObjective1 = true;
}

void EMission02::OnVehicleDestroyed(EVehicle* vehicle)
{
    if (vehicle == nullptr)
        return;
    const int32_t type = vehicle->GetFunctionType();
    // These counts feed the third fail reason in GetResult, which loses when one of them stands at
    // exactly 0. Types outside the list have no effect on it.
    switch (type)
    {
    case 21:
        --mVehicleCount21;
        break;
    case 24:
        --mVehicleCount24;
        break;
    case 6:
        --mVehicleCount6;
        break;
    case 7:
        --mVehicleCount7;
        break;
    case 16:
        --mVehicleCount16;
        break;
    case 17:
        --mVehicleCount17;
        break;
    case 4:
        --mVehicleCount4;
        break;
    case 102:
        --mVehicleCount102;
        break;
    default:
        break;
    }
    const bool civil = vehicle->IsCivilVehicle();
    if (!mHintSquadVehicleLostDone && !civil)
    {
        mHintSquadVehicleLostDone = true;
        Hint(u"HINT_M02_01");
        SetMusicLevel(0.2f);
    }
    // The hint repeats for each such civilian vehicle, while the music change happens just once.
    if (civil && vehicle->HasLinkedObjectName())
    {
        Hint(u"HINT_M02_11");
        if (!mCivilCarMusicDone)
        {
            mCivilCarMusicDone = true;
            SetMusicLevel(0.3f);
        }
    }

    // After the doctor supply has sent a type 24 vehicle this counter is no longer run down.
    if (!mType24Sent && mSupplyType24 > 0 && type == 24)
    {
        if (--mSupplyType24 == 0)
        {
            SendSupply(u"HINT_M02_SUPPLY_04", 24);
            mType24Sent = true;
            return;
        }
    }
    struct Row
    {
        int32_t* counter;
        int32_t type;
        const char16_t* hint;
    };
    // Each row ties a counter to the type that lowers it, and the same type is sent as the
    // replacement. With mSupplyType6 at 2, the second type 6 vehicle lost sends one, and the
    // counter then stays at 0.
    const Row rows[] = {{&mSupplyType6, 6, u"HINT_M02_SUPPLY_05"},
                        {&mSupplyType7, 7, u"HINT_M02_SUPPLY_06"},
                        {&mSupplyType16, 16, u"HINT_M02_SUPPLY_07"},
                        {&mSupplyType4, 4, u"HINT_M02_SUPPLY_08"},
                        {&mSupplyType102, 102, u"HINT_M02_SUPPLY_09"}};
    for (const Row& row : rows)
    {
        if (*row.counter <= 0 || type != row.type)
            continue;
        if (--*row.counter == 0)
        {
            SendSupply(row.hint, row.type);
            return;
        }
    }
}

void EMission02::OnPersonEnergyLow1(EGenericObject* person)
{
    (void)person;
    if (mHintEnergyLowDone)
        return;
    mHintEnergyLowDone = true;
    Hint(u"HINT_M02_05");
}

void EMission02::OnCrewMemberCreated(EPerson* person, EVehicle* vehicle)
{
    (void)vehicle;
    // no firefighter cools in this mission
    if (person != nullptr && person->IsFireFighter())
        person->RemoveCommand(BLString("Cool"));
}
