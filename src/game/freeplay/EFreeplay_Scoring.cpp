// The freeplay controller's scoring: what a finished incident earns (points,
// or money in the campaign), the messages and sounds that go with it, the
// level state against the upper rating limit, the permanent rating, the
// small rewards and penalties for persons and the limit on traffic spawns.
// All of it runs on the machine that simulates; a serving host tells its
// clients through the freeplay's network hooks.

#include "game/controller/EPlayerInfo.h"
#include "game/controller/GameQueries.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/EDestructionMarkerTypes.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/FreeplayNetHooks.h"
#include "game/missions/MissionVariables.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/StringsMetaList.h"

namespace
{

constexpr const char16_t* kPointsSound = u"mod:Audio/FX/misc/points.wav";
constexpr const char16_t* kFailedSound = u"mod:Audio/FX/misc/failed.wav";
// the damage kind of a shot
constexpr int32_t kShot = 2;
// the individual score category of a civilian killed by the squad
constexpr int32_t kCivilKilledScore = 16;
// a squad member of the player died
constexpr int32_t kSquadMemberDiedScore = 17;

BLWString Localise(const BLWString& key)
{
    return StringsMetaList::GetInstance()->Lookup(key);
}

// The ticker's line at the colour (1, 1, 1).
void ShowTickerText(const BLWString& text)
{
    // The hook may be unset, in which case the line is dropped without any other effect, so
    // callers need no check of their own.
    const InputHooks& hooks = GetInputHooks();
    if (hooks.addTickerMessage)
        hooks.addTickerMessage(text);
}

// The localised message of the key with the incident's localised text and,
// when given, the credits, through the bounded formatter (the texts come
// from the string tables and mods and never serve as a format).
BLWString IncidentMessage(const char16_t* key, const BLWString& textId, const int32_t* credits)
{
    // The key picks the sentence and textId the incident's name, and both are looked up here.
    // Callers therefore pass raw ids; a text that was already localised would be looked up a
    // second time.
    return FormatNamedText(Localise(BLWString(key)), Localise(textId), credits);
}

void PlayLocal(const char16_t* url)
{
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample2DLocal(BLWString(url), false);
}

// A victim whose harm counts against the player: not a gangster and not a
// zombie.
bool IsInnocent(const EPerson& victim)
{
    if (victim.IsGangster())
        return false;
    // A person without a role still counts as innocent; only a role that reports a zombie takes
    // that away.
    const PersonRoleInfo* role = victim.GetRole();
    return role == nullptr || !role->IsZombie();
}

bool IsSquadPerson(EActor* actor)
{
    // A null result from the cast means the actor is no person, so vehicles and other objects fail
    // the test here.
    const EPerson* person = EActor::AsPerson(actor);
    return person != nullptr && person->IsSquad();
}

} // namespace

// ---- Finished incidents ----

void EFreeplay::FinishEvent(EFreeplayEvent* event, bool solved, bool announce)
{
    if (event == nullptr)
        return;
    // read before the incident clears them
    const int32_t number = event->GetRunningNumber();
    // Everything above -1 counts as running, so a countdown standing at exactly 0 still halves the
    // earnings below.
    const bool countdownRunning = event->GetCountdown() > -1.0f;
    const BLWString textId = event->GetTextId();
    const BLWString className = event->GetClassName();
    const bool campaign = mSubMode == kMissions;
    const bool serving = InServingGame();
    FreeplayNetHooks& net = GetFreeplayNetHooks();
    SessionHooks& hud = GetSessionHooks();

    // Stays 0 for a failed incident, and that 0 is what the HUD entry and the finish message then
    // carry.
    int32_t credits = 0;
    if (solved)
    {
        if (campaign)
        {
            // The reductions multiply before the cut to whole credits. A resolve value of 1000
            // gives 500 with a running countdown, and 25 when the campaign is finished as well.
            float reward = static_cast<float>(event->GetResolveValue());
            if (countdownRunning)
                reward *= 0.5f;
            if (mCampaignFinished)
                reward *= 0.05f;
            credits = static_cast<int32_t>(reward);
            SetBudget(GetBudget() + credits);
            if (announce)
                ShowTickerText(IncidentMessage(u"ID_CAMP_CREDITS", textId, &credits));
            for (IncidentEntry& task : mIncidentEntries)
            {
                // Only tasks in state 3 that still need incidents of this class take part. A task
                // already counted down to 0 is passed over, so its count can't go negative.
                if (task.state != 3 || task.mEventCount <= 0 || !(task.mEventName == className))
                    continue;
                if (--task.mEventCount == 0)
                    task.finished = true;
                // One incident counts for one task. Of two open tasks that want the same class,
                // the earlier in the list fills up first.
                break;
            }
            RaiseCampaignConcurrency();
        }
        else
        {
            // The cast drops the fraction: a score of 75 with a running countdown is 37.5 and
            // books 37 points.
            float score = static_cast<float>(event->GetScore());
            if (countdownRunning)
                score *= 0.5f;
            credits = static_cast<int32_t>(score);
            mPoints += credits;
            if (announce)
                ShowTickerText(IncidentMessage(u"ID_FREEPLAY_POINTS", textId, &credits));
            ShowPoints();
            // Each finish moves level 1 to 2 and 2 to 3. The step from 3 to 4 also needs a running
            // number above 2, and at 4 the scheduler no longer limits the incidents at once. A
            // failed incident steps the level in the same way.
            StepConcurrencyLevel(number);
        }
        if (serving && net.sendScore)
            net.sendScore(mPoints, credits, textId);
    }
    else
    {
        // This call also tells the clients of a serving host about the failure, so no score
        // message is sent on this path.
        ShowEventFailed(textId);
        if (campaign)
            RaiseCampaignConcurrency();
        else
            StepConcurrencyLevel(number);
    }

    // Restarts the idle clock. With nothing running, the scheduler boosts the frequencies once
    // more than mMaxIdleDuration has passed since this moment.
    mLastEventFinishTime = GetGameTime();
    if (hud.finishIncidentEntry)
        hud.finishIncidentEntry(number, solved, credits);
    if (solved)
    {
        ++mSolvedStreak;
        PlayLocal(kPointsSound);
        CountSolvedForAchievements(className);
        if (hud.highlightCountdown)
            hud.highlightCountdown(1, 10.0f);
        if (campaign && hud.highlightBudget)
            hud.highlightBudget(1, 10.0f);
    }
    else
    {
        mSolvedStreak = 0;
        PlayLocal(kFailedSound);
    }
    // Goes out for both outcomes, after the score or failure message, and uses the number and
    // class name saved at the top.
    if (serving && net.sendFinish)
        net.sendFinish(number, solved, credits, className);
}

void EFreeplay::ShowEventFailed(const BLWString& textId)
{
    ShowTickerText(IncidentMessage(u"ID_FREEPLAY_EVENT_FAILED", textId, nullptr));
    FreeplayNetHooks& net = GetFreeplayNetHooks();
    if (InServingGame() && net.sendEventFailed)
        net.sendEventFailed(textId);
}

void EFreeplay::RaiseCampaignConcurrency()
{
    // The scheduler starts nothing while this many incidents run. With a limit of 2 and a final
    // limit of 3, the first finished incident raises it to 3 and later ones leave it there.
    if (mMission.mMaxConcurrentlyEvents < mMission.mFinalMaxConcurrentlyEvents)
        ++mMission.mMaxConcurrentlyEvents;
}

void EFreeplay::BookMessagePoints(int32_t points, bool add)
{
    // With add false the total stays as it is, but the display is still refreshed and the clients
    // still receive the points value beside the unchanged total.
    if (add)
        mPoints += points;
    ShowPoints();
    FreeplayNetHooks& net = GetFreeplayNetHooks();
    if (InServingGame() && net.sendScore)
        net.sendScore(mPoints, points, BLWString());
}

// ---- Level state ----

void EFreeplay::UpdateLevelState()
{
    // The sum is rebuilt from zero on each call, so an incident stops weighing as soon as its
    // scheduled-start flag is gone. A negative worth lowers the state and leaves more room under
    // the limit.
    float state = 0.0f;
    for (const auto& event : mEvents)
    {
        if (event->IsScheduledStart())
            state += event->GetWorth();
    }
    for (const auto& [name, factor] : mRating.mFactors)
        state += static_cast<float>(GetCounter(name.ToNarrow().GetText())) * factor;
    mCurrentLevelState = state;
    // The limit grows by a fixed amount per call, not per second, so calling this more often
    // loosens the scheduler's rating limit faster.
    mUpperRatingLimit += mRating.mTimeFactor;
}

// ---- Permanent rating, rewards and penalties ----

void EFreeplay::ReportHit(EGenericObject* person, EGenericObject* attacker, int32_t kind)
{
    const EPerson* victim = EActor::AsPerson(person);
    if (kind != kShot || victim == nullptr || !IsInnocent(*victim) || !IsSquadPerson(attacker))
        return;
    // The penalty is a percentage of the current rating, so repeated hits compound: at 10 percent,
    // a rating of 100 falls to 90 and then to 81.
    mPermanentRating *= 1.0f - mParameters.mInnocentPersonKilledPermanentPenalty * 0.01f;
}

void EFreeplay::OnPersonDamaged(EPerson* person, EActor* source, int32_t type)
{
    if (type != kShot || person == nullptr || !IsInnocent(*person) || EActor::AsPerson(source) == nullptr)
        return;
    // A shot from any person marks the victim, while the rating below suffers only when the
    // shooter belongs to the squad.
    person->SetLeavesBloodSpots(true);
    if (IsSquadPerson(source))
        mPermanentRating *= 1.0f - mParameters.mInnocentPersonWoundedPermanentPenalty * 0.01f;
}

void EFreeplay::OnVehicleDamaged(EVehicle* vehicle, EActor* source, int32_t kind)
{
    if (kind != kShot || vehicle == nullptr || !IsSquadPerson(source))
        return;
    const EScene* scene = EScene::GetInstance();
    for (int32_t id : vehicle->mSeats)
    {
        // Id 0 is an empty seat. Without a scene no passenger can be found, so the vehicle counts
        // as innocent.
        const EPerson* passenger = id != 0 && scene != nullptr ? scene->GetPerson(id) : nullptr;
        // One gangster aboard is enough to spare the rating, whoever else sits in the vehicle.
        if (passenger != nullptr && passenger->IsGangster())
            return;
    }
    mPermanentRating *= 1.0f - mParameters.mInnocentVehicleShotPermanentPenalty * 0.01f;
}

void EFreeplay::OnObjectDestroyed(EGenericObject* object)
{
    if (object == nullptr)
        return;
    const bool campaign = mSubMode == kMissions;
    if (const EPerson* person = EActor::AsPerson(object))
    {
        // Only a civilian who is injured but not dead, and has no culprit recorded (-1), earns the
        // reward. A healthy or dead person pays nothing.
        const bool injured = person->mLifeState > kPersonHealthy && person->mLifeState != kPersonDead;
        if (injured && person->IsCivilian() && person->mCulpritId == -1)
        {
            if (campaign)
                SetBudget(GetBudget() + mMission.mInjuredSavedReward);
            else
                mPoints += mParameters.mInjuredSavedReward;
        }
        // Persons end here in every case, so the vehicle price below is never considered for them.
        return;
    }
    if (object->GetType() != kActorVehicle || campaign)
        return;
    // Outside the campaign the vehicle's price goes back to the budget. Each link from prototype
    // to catalogue unit to settings may be missing, and then nothing is paid.
    const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    const EPrototype* prototype = object->GetPrototype();
    const VehicleUnit* unit = catalogue != nullptr && prototype != nullptr
                                  ? catalogue->FindVehicleByPrototype(prototype->GetFileName())
                                  : nullptr;
    const VehicleSettings* settings = unit != nullptr ? unit->GetCurrentSettings() : nullptr;
    if (settings != nullptr)
        SetBudget(GetBudget() + settings->mPrice);
}

void EFreeplay::PenaliseSquadHarm()
{
    if (mSubMode == kMissions)
        return;
    mPoints -= mParameters.mCivilInjuredPenalty;
    // The total never ends below 10: 25 points less a penalty of 20 would leave 5 and become 10. A
    // total that was already lower is lifted to 10 too.
    if (mPoints < 10)
        mPoints = 10;
    ShowPoints();
    SessionHooks& hud = GetSessionHooks();
    if (hud.highlightPoints)
        hud.highlightPoints(1, 5.0f);
    PlayLocal(kFailedSound);
}

void EFreeplay::OnPersonDied(EPerson* person)
{
    // Must come before the base class call, so that a client runs none of the death handling
    // below.
    if (InClientGame())
        return;
    EMission::OnPersonDied(person);
    if (person == nullptr)
        return;
    AddDestructionMarker(std::make_unique<EDestructionMarkerKilledPerson>(*person));
    QOR::Game* game = RunningGame();
    if (game == nullptr || !IsHostGameType(game->GetGameType()))
        return;
    // This block doesn't return, so the civilian check after it still runs for a squad member.
    if (person->IsSquad())
    {
        if (EPlayerInfo* owner = game->GetPlayerSlot(person->GetOwner()))
            owner->AddScore(kSquadMemberDiedScore);
    }
    if (!person->IsCivilian())
        return;
    const EScene* scene = EScene::GetInstance();
    // A negative culprit id means nobody is recorded, and the lookup is skipped. The score needs a
    // killer who is still found in the scene.
    const EPerson* killer =
        scene != nullptr && person->mCulpritId >= 0 ? scene->GetPerson(person->mCulpritId) : nullptr;
    if (killer == nullptr || !killer->IsSquad())
        return;
    if (EPlayerInfo* player = game->GetPlayerSlot(killer->GetOwner()))
        player->AddScore(kCivilKilledScore);
}

// ---- Traffic spawns ----

bool EFreeplay::IsSpawnSuppressed(int32_t category)
{
    // In each row second is 85 percent of top, for example 187 of 220, so thinning starts before
    // the upper mark is reached.
    struct Band
    {
        const char* counter;
        float top;
        float second;
    };
    // persons, vehicles; single player, multiplayer
    static const Band kBands[2][2] = {
        {{"Civils", 220.0f, 187.0f}, {"Civils", 170.0f, 144.5f}},
        {{"Vehicles should move", 90.0f, 76.5f}, {"Vehicles should move", 70.0f, 59.5f}},
    };
    // Other categories are never held back, and the check also keeps the index into kBands within
    // its two rows.
    if (category != 0 && category != 1)
        return false;
    const Band& band = kBands[category][IsMultiplayer() ? 1 : 0];
    const float count = static_cast<float>(GetCounter(band.counter));
    // Nine of ten spawns are refused here. The comparison is strict: in single player 221 persons
    // fall in this band, while exactly 220 go to the next.
    if (count > band.top)
        return BLRand() % 10 != 0;
    if (count > band.second)
    {
        // About half the spawns are refused. Persons are refused on an odd draw and vehicles on an
        // even one.
        const bool odd = (BLRand() & 1) != 0;
        return category == 0 ? odd : !odd;
    }
    return false;
}

void EFreeplay::OnSpawnBlocked(ESpawnPoint* point)
{
    (void)point;
    mBlockedSpawnTimes.push_back(GetGameTime());
}
