// Mission 5's objectives, its result each tick with the supervisor's
// messages, the achievement gate and the result texts.

#include "game/missions/EMission05.h"

#include "game/commands/interface/ScriptGameState.h"
#include "game/freeplay/EAchievements.h"
#include "game/missions/MissionHooks.h"

namespace
{

// These names are written out again as literals wherever IsObjectiveDone is asked and where the
// world script removes an objective, so a changed name has to be changed there too.
const BLString kObjective01("M05_OBJECTIVE_01");
const BLString kObjective03("M05_OBJECTIVE_03");
const BLString kObjective04("M05_OBJECTIVE_04");
const BLString kObjective05("M05_OBJECTIVE_05");
const BLString kObjective06("M05_OBJECTIVE_06");
const BLString kObjective07("M05_OBJECTIVE_07");

} // namespace

bool EMission05::IsObjectiveDone(const char* id)
{
    return GetObjectives().IsSet(BLString(id));
}

void EMission05::AddObjectives()
{
    if (mObjectivesCreated)
        return;
    MissionVariables& objectives = GetObjectives();
    // The sizes are cast to signed before they are subtracted. Mixed with an unsigned size, a
    // difference below zero would wrap to a huge count.
    const int32_t shipListed = static_cast<int32_t>(mShipPersons.size());
    const int32_t pairsListed = static_cast<int32_t>(mHighrisePersons.size());
    objectives.CreateWithCounts(kObjective01, mCarsSetDown, mSunkenCarCount);
    if (!mShipSunk)
        objectives.CreateWithCounts(kObjective05, mShipPersonsAtStart - shipListed, mShipPersonsAtStart);
    // "Drowning" holds those in the water now, so the saved are the rest: with a total of 5 and 2
    // drowning, the objective opens at 3 of 5.
    if (!mObjective06Removed)
        objectives.CreateWithCounts(kObjective06, mDrowningTotal - GetCounter("Drowning"), mDrowningTotal);
    // Those already injured are added to the running injury counter to form the total. With 2
    // injured and no injuries counted so far, the objective opens at 0 of 2.
    mInjuredAtObjectives = GetCounter("Injured Persons");
    objectives.CreateWithCounts(
        kObjective04, mInjuredAtObjectives + GetCounter("Person injuries") - GetCounter("Injured Persons"),
        GetCounter("Person injuries") + mInjuredAtObjectives);
    objectives.CreateWithCounts(kObjective07, mHighrisePersonsAtStart - pairsListed, mHighrisePersonsAtStart);
    mObjectivesCreated = true;
}

// Answers 0 while the mission goes on, 1 for victory and 2 for defeat. The counts are refreshed
// before either is judged, so the last rescue shows in the objectives on the tick that ends the
// mission.
int32_t EMission05::GetResult()
{
    if (!mObjectivesCreated)
        return 0;
    MissionVariables& objectives = GetObjectives();

    // the persons taken off the ship
    if (!mShipSunk)
    {
        objectives.SetCount(kObjective05, mShipPersonsAtStart - static_cast<int32_t>(mShipPersons.size()));
        objectives.SetTarget(kObjective05, mShipPersonsAtStart);
        // The list shrinks as the helicopter lets persons down. Asking whether the objective is
        // already set keeps the supervisor from repeating the message on every tick; the blocks
        // below do the same.
        if (!IsObjectiveDone("M05_OBJECTIVE_05") && mShipPersons.empty())
        {
            Supervisor(u"HINT_M05_OBJ_03");
            objectives.Set(kObjective05, true);
        }
    }

    // the cars set down
    objectives.SetCount(kObjective01, mCarsSetDown);
    objectives.SetTarget(kObjective01, mSunkenCarCount);
    if (!IsObjectiveDone("M05_OBJECTIVE_01") && mCarsSetDown == mSunkenCarCount)
    {
        Supervisor(u"HINT_M05_OBJ_01b");
        objectives.Set(kObjective01, true);
    }

    // the drowning persons saved; a drowning person who is in the water
    // again turns the objective back
    if (!mObjective06Removed)
    {
        const int32_t drowning = GetCounter("Drowning");
        // Persons lost in the water are no longer owed. With 7 in all, 1 lost and 2 still
        // drowning, the target is 6 and the count 4.
        const int32_t total = mDrowningTotal - mLostInWater;
        objectives.SetTarget(kObjective06, total);
        objectives.SetCount(kObjective06, total - drowning);
        if (total == 0 && drowning == 0)
        {
            objectives.Remove(kObjective06);
            mObjective06Removed = true;
        }
        if (!IsObjectiveDone("M05_OBJECTIVE_06") && drowning == 0)
        {
            Supervisor(u"HINT_M05_OBJ_04a");
            objectives.Set(kObjective06, true);
            script::SetMusicLevel(0.0f);
        }
        else if (IsObjectiveDone("M05_OBJECTIVE_06") && drowning != 0)
        {
            Supervisor(u"HINT_M05_OBJ_04b");
            objectives.Set(kObjective06, false);
        }
    }

    // the injured cared for: the persons the mission itself took or hurt
    // since the last evaluation do not stand open
    const int32_t total = GetCounter("Person injuries") + mInjuredAtObjectives - mDiversLostInWhirl -
                          mLostInWater - mHighriseDisappeared;
    // Example: 3 injured and a correction of 1 leave 2 open, so a total of 6 shows 4 cared for.
    const int32_t open = GetCounter("Injured Persons") - mCorrectionCounter;
    // The correction holds for one evaluation only. Kept any longer, it would go on hiding persons
    // who were injured later.
    mCorrectionCounter = 0;
    objectives.SetTarget(kObjective04, total);
    objectives.SetCount(kObjective04, total - open);
    // The objective can swing both ways, as new injuries reopen it. A negative number of open
    // persons meets neither condition and leaves the state as it was.
    if (IsObjectiveDone("M05_OBJECTIVE_04") && open >= 1)
    {
        Supervisor(u"HINT_M05_OBJ_02b");
        objectives.Set(kObjective04, false);
    }
    else if (!IsObjectiveDone("M05_OBJECTIVE_04") && open == 0)
    {
        Supervisor(u"HINT_M05_OBJ_02a");
        objectives.Set(kObjective04, true);
    }

    // the high-rise persons rescued
    objectives.SetCount(kObjective07, mHighrisePersonsAtStart -
                                          static_cast<int32_t>(mHighrisePersons.size()) -
                                          mHighriseDisappeared);
    // Example: of 10 persons, 3 were let down and 1 disappeared, so 6 remain listed. The count is
    // 10 - 6 - 1 = 3 and the target 9.
    objectives.SetTarget(kObjective07, mHighrisePersonsAtStart - mHighriseDisappeared);
    if (!IsObjectiveDone("M05_OBJECTIVE_07") && mHighrisePersons.empty())
    {
        Supervisor(u"HINT_M05_OBJ_05");
        objectives.Set(kObjective07, true);
        script::SetMusicLevel(0.1f);
    }

    // the cars cut open
    if (mObjective03Created)
    {
        objectives.SetCount(kObjective03, mCarsCutOpen);
        objectives.SetTarget(kObjective03, mSunkenCarCount);
        if (!IsObjectiveDone("M05_OBJECTIVE_03") && mCarsCutOpen == mSunkenCarCount)
        {
            Supervisor(u"HINT_M05_OBJ_01c");
            objectives.Set(kObjective03, true);
        }
    }

    // defeat before victory
    int32_t reason = 0;
    // The first reason that fits is kept, so losing the divers outranks too many deaths, and those
    // outrank the rescue boats.
    if (mDiversUninjured <= 0 || mDiversAlive <= 0)
        reason = 1;
    else if (GetCounter("Civil deaths") >= mMaxCivilDeaths || GetCounter("Squad deaths") >= mMaxSquadDeaths)
        reason = 2;
    else if (mRescueBoatsLeft <= 0)
        reason = 3;
    if (reason != 0)
    {
        // Kept for GetFailReasonText and GetFailVideo, which choose their text by this number.
        mFailReason = reason;
        script::SetMusicLevel(0.3f);
        return 2;
    }

    // Objective 04 is needed in any case, the others only while they still stand. The car
    // objectives 01 and 03 are not asked for.
    bool done = IsObjectiveDone("M05_OBJECTIVE_04");
    if (!mShipSunk)
        done = done && IsObjectiveDone("M05_OBJECTIVE_05");
    // Once both houses have burnt down, ScheduleDeaths has dealt with objective 07, so it must not
    // hold up the victory. With one house still standing it is needed.
    if (!(mHighriseABurntDown && mHighriseBBurntDown))
        done = done && IsObjectiveDone("M05_OBJECTIVE_07");
    if (!mObjective06Removed)
        done = done && IsObjectiveDone("M05_OBJECTIVE_06");
    // Asked last and only when the rest is done, because CheckAchievement does more than answer:
    // it can unlock the achievement and hold the victory back.
    if (done && CheckAchievement())
    {
        script::SetMusicLevel(0.4f);
        return 1;
    }
    return 0;
}

bool EMission05::CheckAchievement()
{
    // True lets the victory go ahead. Any loss in the water or the whirlpool rules the achievement
    // out, and a closed window means it has been shown.
    if (mLostInWater > 0 || mDiversLostInWhirl > 0 || mAchievementWindowClosed)
        return true;
    EAchievements* achievements = EAchievements::GetInstance();
    const bool unlocked = achievements != nullptr && achievements->IsUnlocked(kHarbourAchievement);
    if (!unlocked)
    {
        // The flag makes the unlocking and the window happen once, though GetResult comes back on
        // later ticks. Until mAchievementWindowClosed is set those ticks answer false, while an
        // achievement from an earlier run answers true at once.
        if (!mAchievementUnlockedHere)
        {
            mAchievementUnlockedHere = true;
            if (achievements != nullptr)
                achievements->Unlock(kHarbourAchievement);
            const MissionHooks& hooks = GetMissionHooks();
            if (hooks.showAchievement)
                hooks.showAchievement(static_cast<int32_t>(kHarbourAchievement));
        }
        return false;
    }
    // unlocked by this run: the window has to close first
    return !mAchievementUnlockedHere;
}

BLString EMission05::GetFailReasonText()
{
    // The numbers are those GetResult stores. GetFailVideo switches over the same ones, so a new
    // reason needs a case in both.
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

BLWString EMission05::GetFailVideo()
{
    switch (mFailReason)
    {
    case 1:
        return BLWString(u"SUPERV_M05_FAIL01");
    case 2:
        return BLWString(u"SUPERV_M05_FAIL02");
    case 3:
        return BLWString(u"SUPERV_M05_FAIL03");
    default:
        return BLWString(u"UNKNOWN");
    }
}

BLWString EMission05::GetResultVideo(const MissionRating& rating)
{
    // A total of exactly 0.9 still earns this mission's own message; lower ones take the general
    // key for their rating.
    if (rating.mTotal >= 0.9f)
        return BLWString(u"SUPERV_M05_RES01");
    return GetSupervisorResultKey(rating.mTotal);
}
