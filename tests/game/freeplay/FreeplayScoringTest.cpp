// The freeplay controller's scoring: what finished incidents earn in points
// or campaign credits, with the ticker, the HUD entry, the sounds and the
// clients' events; the level state; the permanent rating reached from the
// person and vehicle code; the rewards and penalties; the spawn limit.

#include "FreeplayRulesFixture.h"
#include "game/controller/EPlayerInfo.h"
#include "game/controller/UnitCatalogue.h"
#include "game/map/ESpawnPoint.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EVehiclePrototype.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLXmlDocument.h"

#include <memory>

using namespace freeplayrules;

namespace
{

// The table in the permanent rating test takes role 0 to mean that no person is involved, so the
// squad and gangster roles used for attackers must stay non-zero.
constexpr int32_t kCivilian = kPersonRoleCivilian;
constexpr int32_t kSquad = kPersonRoleSquad;
constexpr int32_t kGangster = kPersonRoleGangster;

} // namespace

// Every row is booked twice: a plain solved incident first, then the one under test. Points and
// budget are compared as differences between the two bookings, so the starting values do not
// matter, and the streak shows whether a failure resets it.
TEST_F(FreeplayRulesTest, AFinishedIncidentEarnsItsShareAndTellsTheHud)
{
    struct Case
    {
        const char* what;
        int32_t subMode;
        bool campaignFinished;
        // A negative value means that the incident has no countdown. 0 counts as a countdown that
        // has run down and still halves the earnings.
        float countdown;
        bool solved;
        // points (endless) or credits (campaign) earned
        int32_t credits;
        const char* ticker;
    };
    // score 15, resolve value 10001
    const Case cases[] = {
        {"solved, no countdown: full score", EFreeplay::kEndless, false, -1.0f, true, 15,
         "ticker 15 points for Fire"},
        {"solved while the countdown runs: half, truncated", EFreeplay::kEndless, false, 30.0f, true, 7,
         "ticker 7 points for Fire"},
        {"a countdown run down to 0 still halves", EFreeplay::kChallenge, false, 0.0f, true, 7,
         "ticker 7 points for Fire"},
        {"failed: nothing", EFreeplay::kEndless, false, -1.0f, false, 0, "ticker Fire failed"},
        {"campaign, solved: the resolve value", EFreeplay::kMissions, false, -1.0f, true, 10001,
         "ticker 10001 credits for Fire"},
        {"campaign, countdown running: half, truncated", EFreeplay::kMissions, false, 12.0f, true, 5000,
         "ticker 5000 credits for Fire"},
        {"campaign finished: 5 %", EFreeplay::kMissions, true, -1.0f, true, 500,
         "ticker 500 credits for Fire"},
        {"campaign finished and halved", EFreeplay::kMissions, true, 12.0f, true, 250,
         "ticker 250 credits for Fire"},
        {"campaign, failed: nothing", EFreeplay::kMissions, false, -1.0f, false, 0, "ticker Fire failed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mCalls.clear();
        EFreeplay* freeplay = Begin(0, c.subMode);
        // The budget is set in the point modes too, so that a credit booked to the wrong account
        // shows as a difference.
        freeplay->SetBudget(1000);
        freeplay->SetCampaignFinished(c.campaignFinished);
        ScoredIncident incident;
        incident.score = 15;
        incident.SetResolveValue(10001);
        // one solved incident before, so that a failure's reset shows
        Activate(incident, 0, -1.0f);
        // The second argument is the announcement. It is off for this first booking and on for the
        // one being tested.
        incident.Finish(true, false);
        const int32_t points = freeplay->GetPoints();
        const int32_t budget = freeplay->GetBudget();
        // The later expectation of 2 or 0 holds only if exactly one solved incident came before.
        // This also fails if a streak survives from the previous case.
        ASSERT_EQ(freeplay->GetSolvedStreak(), 1);
        // The first booking has left its own HUD calls, which the exact comparisons below would
        // otherwise pick up.
        mCalls.clear();

        // The same object is started again under number 3, the number that the HUD entry must then
        // carry.
        Activate(incident, 3, c.countdown);
        incident.Finish(c.solved, true);
        const bool campaign = c.subMode == EFreeplay::kMissions;
        // The points and the budget are both checked in every case: the mode's own account moves
        // by the earned amount and the other one must stay unchanged.
        EXPECT_EQ(freeplay->GetPoints() - points, campaign ? 0 : c.credits);
        EXPECT_EQ(freeplay->GetBudget() - budget, campaign ? c.credits : 0);
        EXPECT_EQ(CallsStartingWith("ticker"), std::vector<std::string>({c.ticker}));
        // The entry reads number, solved flag, amount. std::to_string turns the bool into 1 or 0,
        // so a solved fire worth 7 gives "entry 3 1 7" and a failed one "entry 3 0 0".
        EXPECT_EQ(CallsStartingWith("entry"),
                  std::vector<std::string>(
                      {"entry 3 " + std::to_string(c.solved) + " " + std::to_string(c.credits)}));
        EXPECT_EQ(freeplay->GetSolvedStreak(), c.solved ? 2 : 0);
        // Calling back() on an empty vector is undefined, so the test stops here if no sound was
        // played.
        ASSERT_FALSE(PlayedSamples().empty());
        EXPECT_EQ(PlayedSamples().back(),
                  c.solved ? "mod:Audio/FX/misc/points.wav" : "mod:Audio/FX/misc/failed.wav");
        // The countdown highlight depends on the solved flag alone; the rows without a countdown
        // expect it as well.
        EXPECT_EQ(Called("highlight countdown 1 10"), c.solved);
        EXPECT_EQ(Called("highlight budget 1 10"), c.solved && campaign);
        // the points text outside the campaign, after a solved incident
        EXPECT_EQ(Called("points " + std::to_string(freeplay->GetPoints())), c.solved && !campaign);
        // a single-player game tells no clients
        EXPECT_TRUE(CallsStartingWith("net").empty());
        // the incident is cleared after the booking
        EXPECT_EQ(incident.GetRunningNumber(), -1);
        // The next case begins with a new game, so the streak, points and budget do not carry
        // over.
        QOR::Game::Destroy();
    }
}

// The announcement flag governs the ticker alone. With it off the points are still booked, 100 at
// the start plus 40, and the HUD still gets its entry.
TEST_F(FreeplayRulesTest, WithoutAnnouncementTheTickerStaysQuiet)
{
    EFreeplay* freeplay = Begin();
    ScoredIncident incident;
    incident.score = 40;
    Activate(incident, 1, -1.0f);
    incident.Finish(true, false);
    EXPECT_EQ(freeplay->GetPoints(), 140);
    EXPECT_TRUE(CallsStartingWith("ticker").empty());
    EXPECT_TRUE(Called("entry 1 1 40"));
}

// A solved incident takes one off the first task that is in state 3, carries the incident's event
// name and has a count left. Tasks in another state or with another name are passed over, and so
// are tasks already at 0.
TEST_F(FreeplayRulesTest, CampaignTasksCountDownAndTheConcurrencyLimitGrows)
{
    EFreeplay* freeplay = Begin(0, EFreeplay::kMissions);
    // The limit starts at 2 with a final value of 3, so the first finished incident already brings
    // it to the end and the later ones must not push it past 3.
    freeplay->GetMission().mMaxConcurrentlyEvents = 2;
    freeplay->GetMission().mFinalMaxConcurrentlyEvents = 3;
    // The reference reaches the controller's own list. The assignment below fills that list, and
    // the later checks read what the controller changed in it.
    auto& tasks = freeplay->GetIncidentEntries();
    // This entry has the fire's event name but state 1. It stands first in the list, so a search
    // by name alone would take it.
    EFreeplay::IncidentEntry buy;
    buy.state = 1;
    buy.mEventName = BLWString(u"EFPRandomFire");
    EFreeplay::IncidentEntry other;
    other.state = 3;
    other.mEventName = BLWString(u"EFPRowdy");
    other.mEventCount = 1;
    EFreeplay::IncidentEntry first;
    first.state = 3;
    first.mEventName = BLWString(u"EFPRandomFire");
    first.mEventCount = 1;
    // The copy shares state and name with the first fire task and differs only in its count. Which
    // of the two moves therefore shows the search order and the skipping of used-up tasks.
    EFreeplay::IncidentEntry second = first;
    second.mEventCount = 2;
    tasks = {buy, other, first, second};

    ScoredIncident fire;
    // solved: the first fire task with a count left
    Activate(fire, 0, -1.0f);
    // The first fire task goes from 1 to 0 and is finished by that. The second keeps its 2, since
    // one solved incident pays into one task.
    fire.Finish(true, false);
    EXPECT_EQ(tasks[2].mEventCount, 0);
    EXPECT_TRUE(tasks[2].finished);
    EXPECT_EQ(tasks[3].mEventCount, 2);
    EXPECT_EQ(freeplay->GetCampaignConcurrencyLimit(), 3);
    // a failure counts no task down, and the limit stays at its final value
    Activate(fire, 1, -1.0f);
    fire.Finish(false, false);
    EXPECT_EQ(tasks[3].mEventCount, 2);
    EXPECT_EQ(freeplay->GetCampaignConcurrencyLimit(), 3);
    // solved again: the next task
    Activate(fire, 2, -1.0f);
    // The first fire task stands at 0 and is passed over, so the second goes from 2 to 1 and stays
    // open.
    fire.Finish(true, false);
    EXPECT_EQ(tasks[3].mEventCount, 1);
    EXPECT_FALSE(tasks[3].finished);
    // neither the buying task nor another class's task moved
    EXPECT_FALSE(tasks[0].finished);
    EXPECT_EQ(tasks[1].mEventCount, 1);
    EXPECT_FALSE(tasks[1].finished);
}

// The steps build on one another, because the level is kept in the one controller that the whole
// table runs through. Reordering the rows changes the expected levels.
TEST_F(FreeplayRulesTest, FinishedIncidentsStepTheConcurrencyLevel)
{
    struct Step
    {
        int32_t number;
        bool solved;
        int32_t level;
    };
    // 1 to 2 to 3 on any end; 3 to 4 only after an incident numbered above 2
    const Step steps[] = {{0, true, 2},  {1, false, 3}, {2, true, 3},
                          {2, false, 3}, {3, false, 4}, {4, true, 4}};
    EFreeplay* freeplay = Begin();
    ASSERT_EQ(freeplay->GetConcurrencyLevel(), 1);
    ScoredIncident incident;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.number);
        Activate(incident, step.number, -1.0f);
        incident.Finish(step.solved, false);
        EXPECT_EQ(freeplay->GetConcurrencyLevel(), step.level);
    }
}

// Game type 3 is the serving host, 4 a client and 0 single player. All three make the HUD entry,
// but the host alone sends the net calls. The order of the calls is part of the check.
TEST_F(FreeplayRulesTest, OnlyAServingHostTellsItsClients)
{
    struct Case
    {
        const char* what;
        int32_t gameType;
        bool solved;
        std::vector<std::string> calls;
    };
    // The score call carries the new total and the gain: 100 points at the start plus 20 give "net
    // score 120 20". A failure sends the failed call in its place, and its finish call reports 0
    // earned.
    const Case cases[] = {
        {"single player", 0, true, {"entry 5 1 20"}},
        {"a client", 4, true, {"entry 5 1 20"}},
        {"a serving host, solved",
         3,
         true,
         {"net score 120 20 ID_TEST_FIRE", "entry 5 1 20", "net finish 5 1 20 EFPRandomFire"}},
        {"a serving host, failed",
         3,
         false,
         {"net failed ID_TEST_FIRE", "entry 5 0 0", "net finish 5 0 0 EFPRandomFire"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mCalls.clear();
        Begin(c.gameType);
        ScoredIncident incident;
        incident.score = 20;
        Activate(incident, 5, -1.0f);
        incident.Finish(c.solved, false);
        // Net and entry calls go into one list in the order they were made. Two separate lists by
        // prefix would lose the order between them.
        std::vector<std::string> seen;
        for (const std::string& call : mCalls)
        {
            // rfind with position 0 can match at the very start only, which makes this a test for
            // the prefix.
            if (call.rfind("net", 0) == 0 || call.rfind("entry", 0) == 0)
                seen.push_back(call);
        }
        // the score before the HUD's entry, the finish after it
        EXPECT_EQ(seen, c.calls);
        QOR::Game::Destroy();
    }
}

// The level state adds the worth of scheduled incidents to each counter times its weight from the
// parameters. The upper rating limit moves on its own, by the time factor on each update.
TEST_F(FreeplayRulesTest, LevelStateSumsPendingIncidentsAndWeightedCounters)
{
    mDir.Write("rating.xml", "<freeplay><Rating><TimeFactor value=\"0.5\"/>"
                             "<Factor name=\"Injured\" value=\"2\"/>"
                             "<Factor name=\"NeverMade\" value=\"100\"/></Rating></freeplay>");
    mDir.Write("still.xml", "<freeplay><Rating><TimeFactor value=\"0\"/></Rating></freeplay>");
    EFreeplay* freeplay = Begin();
    freeplay->LoadParameters(false, PathOf("rating.xml").GetText());
    freeplay->SetUpperRatingLimit(200.0f);
    // The two incidents differ in their flags: one is scheduled and the other already active.
    // Their worths of 7 and 11 are distinct, so the sum tells which of them was counted.
    auto pending = std::make_unique<ScoredIncident>();
    pending->SetWorth(7.0f);
    pending->SetScheduledStart(true);
    auto running = std::make_unique<ScoredIncident>(u"EFPRowdy");
    running->SetWorth(11.0f);
    running->SetActive(true);
    // The list takes over the ownership, and both local pointers are null afterwards.
    freeplay->AddEvent(std::move(pending));
    freeplay->AddEvent(std::move(running));
    freeplay->SetCounter("Injured", 3);

    // One update gives 7 + 3 x 2 = 13 and lifts the limit from 200 to 200.5. The running
    // incident's 11 stays out; counting it would give 24.
    freeplay->UpdateLevelState();
    // 7 of the pending incident, 3 x 2 of the counter; the counter that was
    // never made adds nothing
    EXPECT_FLOAT_EQ(freeplay->GetCurrentLevelState(), 13.0f);
    EXPECT_FLOAT_EQ(freeplay->GetUpperRatingLimit(), 200.5f);
    freeplay->UpdateLevelState();
    EXPECT_FLOAT_EQ(freeplay->GetUpperRatingLimit(), 201.0f);
    // With a weight of 100 a count of just 1 here would have lifted the level state from 13 to
    // 113.
    EXPECT_EQ(freeplay->GetCounter("NeverMade"), 0);

    // the level state follows the counters down again; "TimeFactor" 0
    // leaves the limit where it is
    freeplay->SetCounter("Injured", 0);
    freeplay->LoadParameters(false, PathOf("still.xml").GetText());
    freeplay->UpdateLevelState();
    // The second update shows that the state is worked out afresh and not added up: it stays at 7
    // instead of reaching 14.
    freeplay->UpdateLevelState();
    EXPECT_FLOAT_EQ(freeplay->GetCurrentLevelState(), 7.0f);
    EXPECT_FLOAT_EQ(freeplay->GetUpperRatingLimit(), 201.0f);
}

// The rating starts at 1, so the factor in a row is also the rating expected after one report. A
// hit reported by the shooter's side leaves 0.25, damage to a person or a vehicle 0.5. Each row
// that expects 1 changes one condition which must stop the loss.
TEST_F(FreeplayRulesTest, PermanentRatingFollowsShotsAtInnocents)
{
    // The value picks the controller's entry point: ReportHit, OnPersonDamaged or
    // OnVehicleDamaged. They have different factors and different exceptions, so the rows for one
    // do not cover another.
    enum Via
    {
        kHit,
        kPersonDamaged,
        kVehicleDamaged
    };
    struct Case
    {
        const char* what;
        Via via;
        int32_t victimRole;
        bool zombie;
        int32_t attackerRole; // 0: the attacker is a vehicle
        int32_t kind;
        bool gangsterPassenger;
        float factor;
        // Blood spots and rating follow different conditions. A civilian shot by a gangster bleeds
        // but costs no rating, and ReportHit sets no spots even where the rating falls. The
        // vehicle rows have no victim, so the column is not read for them.
        bool bloodSpots;
    };
    const Case cases[] = {
        {"a squad member shoots a civilian", kHit, kCivilian, false, kSquad, 2, false, 0.25f, false},
        {"a shot at a gangster", kHit, kGangster, false, kSquad, 2, false, 1.0f, false},
        {"a shot at a zombie", kHit, kCivilian, true, kSquad, 2, false, 1.0f, false},
        {"another kind of damage", kHit, kCivilian, false, kSquad, 1, false, 1.0f, false},
        {"a gangster shoots", kHit, kCivilian, false, kGangster, 2, false, 1.0f, false},
        {"a civilian hit by the squad", kPersonDamaged, kCivilian, false, kSquad, 2, false, 0.5f, true},
        {"a civilian hit by a gangster bleeds only", kPersonDamaged, kCivilian, false, kGangster, 2, false,
         1.0f, true},
        {"a squad member hit by the squad", kPersonDamaged, kSquad, false, kSquad, 2, false, 0.5f, true},
        {"a gangster hit", kPersonDamaged, kGangster, false, kSquad, 2, false, 1.0f, false},
        {"a zombie hit", kPersonDamaged, kCivilian, true, kSquad, 2, false, 1.0f, false},
        {"hit by a vehicle", kPersonDamaged, kCivilian, false, 0, 2, false, 1.0f, false},
        {"a hit of another kind", kPersonDamaged, kCivilian, false, kSquad, 3, false, 1.0f, false},
        {"a vehicle shot by the squad", kVehicleDamaged, 0, false, kSquad, 2, false, 0.5f, false},
        {"a getaway car shot by the squad", kVehicleDamaged, 0, false, kSquad, 2, true, 1.0f, false},
        {"a vehicle shot by a gangster", kVehicleDamaged, 0, false, kGangster, 2, false, 1.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EFreeplay* freeplay = Begin();
        EActor* attacker = c.attackerRole != 0 ? static_cast<EActor*>(MakePerson(c.attackerRole))
                                               : static_cast<EActor*>(MakeVehicle());
        if (c.via == kVehicleDamaged)
        {
            EVehicle* vehicle = MakeVehicle();
            // The seats must exist before one of them is filled by index below.
            vehicle->SetNumSeats(2, true);
            if (c.gangsterPassenger)
                vehicle->mSeats[1] = MakePerson(kGangster)->GetId();
            freeplay->OnVehicleDamaged(vehicle, attacker, c.kind);
        }
        else
        {
            EPerson* victim = MakePerson(c.victimRole);
            if (c.zombie)
            {
                // The zombie rows depend on this behaviour. If it were refused, the victim would
                // be an ordinary civilian, so the test stops here.
                ASSERT_TRUE(victim->SetBehaviour(7));
            }
            if (c.via == kHit)
                freeplay->ReportHit(victim, EActor::AsGenericObject(attacker), c.kind);
            else
                freeplay->OnPersonDamaged(victim, attacker, c.kind);
            EXPECT_EQ(victim->mLeavesBloodSpots, c.bloodSpots);
        }
        EXPECT_FLOAT_EQ(freeplay->GetPermanentRating(), c.factor);
        mScene->Clear();
        QOR::Game::Destroy();
    }
}

// The calls start at the person this time, not at the controller, which covers the link between
// the two. The injury must come first, because the penalty is for an attack on somebody already
// injured.
TEST_F(FreeplayRulesTest, ThePersonCodeReachesTheRatingAndThePenalty)
{
    EFreeplay* freeplay = Begin();
    EPerson* squad = MakePerson(kSquad);
    EPerson* civilian = MakePerson(kCivilian);
    // a shot through the person's own injury: the rating falls by 75 %
    civilian->InjureBy(2, squad);
    EXPECT_FLOAT_EQ(freeplay->GetPermanentRating(), 0.25f);
    // Without an injury the penalty below would have no cause, so the test does not go on.
    ASSERT_GE(civilian->mLifeState, kPersonInjured);
    // the squad's attack on the injured civilian costs "CivilInjuredPenalty"
    // (500): not below 10
    mCalls.clear();
    civilian->ReportSquadAttack(squad);
    // 100 - 500 would be -400; the floor lifts the result to 10.
    EXPECT_EQ(freeplay->GetPoints(), 10);
    // The whole list is compared, so the text must come before its highlight and nothing else may
    // be called.
    EXPECT_EQ(mCalls, std::vector<std::string>({"points 10", "highlight points 1 5"}));
    EXPECT_EQ(PlayedSamples().back(), "mod:Audio/FX/misc/failed.wav");
    // with more points the whole penalty goes
    freeplay->SetPoints(700);
    civilian->ReportSquadAttack(squad);
    // 700 - 500 = 200 is above the floor, and the full amount is taken.
    EXPECT_EQ(freeplay->GetPoints(), 200);
}

// In the campaign the penalty does nothing at all: the points stay at their starting 100 and the
// HUD hears nothing.
TEST_F(FreeplayRulesTest, TheCampaignTakesNoPointsForHarm)
{
    EFreeplay* freeplay = Begin(0, EFreeplay::kMissions);
    freeplay->PenaliseSquadHarm();
    EXPECT_EQ(freeplay->GetPoints(), 100);
    EXPECT_TRUE(mCalls.empty());
}

// The reward needs a civilian who is injured, in life state 1 or 2, and belongs to no incident.
// The point modes pay it in points, the campaign in money from the mission.
TEST_F(FreeplayRulesTest, InjuredCiviliansLeavingTheMapAreRewarded)
{
    struct Case
    {
        const char* what;
        int32_t subMode;
        int32_t role;
        int32_t lifeState;
        // -1 means that the person belongs to no incident. 0 is a real incident number, which the
        // last row uses, so a check for "greater than 0" would fail there.
        int32_t number;
        int32_t points;
        int32_t budget;
    };
    // "InjuredSavedReward" 10; the campaign mission's reward 250
    const Case cases[] = {
        {"an injured civilian", EFreeplay::kEndless, kCivilian, 1, -1, 10, 0},
        {"badly injured", EFreeplay::kEndless, kCivilian, 2, -1, 10, 0},
        {"one of an incident", EFreeplay::kEndless, kCivilian, 1, 4, 0, 0},
        {"a dead civilian", EFreeplay::kEndless, kCivilian, 3, -1, 0, 0},
        {"a healthy civilian", EFreeplay::kEndless, kCivilian, 0, -1, 0, 0},
        {"an injured gangster", EFreeplay::kEndless, kGangster, 1, -1, 0, 0},
        {"in the campaign: money", EFreeplay::kMissions, kCivilian, 1, -1, 0, 250},
        {"in the campaign, one of an incident", EFreeplay::kMissions, kCivilian, 1, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EFreeplay* freeplay = Begin(0, c.subMode);
        // The mission's reward is set in the point modes as well, where it must not be paid.
        freeplay->GetMission().mInjuredSavedReward = 250;
        freeplay->SetBudget(1000);
        EPerson* person = MakePerson(c.role, c.number);
        person->mLifeState = c.lifeState;
        freeplay->OnObjectDestroyed(person);
        EXPECT_EQ(freeplay->GetPoints(), 100 + c.points);
        EXPECT_EQ(freeplay->GetBudget(), 1000 + c.budget);
        mScene->Clear();
        QOR::Game::Destroy();
    }
}

// The price goes to the budget, not to the points, even in the endless mode. The campaign buys
// nothing back, although the same vehicle is in the catalogue.
TEST_F(FreeplayRulesTest, AVehicleLeavingTheMapIsSoldAtItsCataloguePrice)
{
    UnitCatalogue* catalogue = UnitCatalogue::Create();
    BLXmlDocument document;
    ASSERT_NE(document.Parse(u"<unit id=\"RTW\"><campaign><missions value=\"0\">"
                             u"<prototype name=\"mod:Prototypes/Vehicles/rtw.k7p\"/><price value=\"1200\"/>"
                             u"</missions></campaign></unit>"),
              nullptr);
    catalogue->LoadVehicle(document, BLWString(u"mod:Units/Vehicles/RTW/unit.xml"), 2);
    // With an empty catalogue the rows that expect 0 would pass for the wrong reason.
    ASSERT_EQ(catalogue->GetVehicles().size(), 1u);
    // This prototype uses the same file as the catalogue entry and can be priced. The other one
    // names a file that the catalogue does not list.
    EVehiclePrototype listed(BLWString(u"vehicles"), BLWString(u"RTW"),
                             BLWString(u"mod:Prototypes/Vehicles/rtw.k7p"));
    EVehiclePrototype other(BLWString(u"vehicles"), BLWString(u"Car"),
                            BLWString(u"mod:Prototypes/Vehicles/car.k7p"));

    struct Case
    {
        const char* what;
        int32_t subMode;
        EVehiclePrototype* prototype;
        int32_t earned;
    };
    const Case cases[] = {
        {"a catalogue vehicle", EFreeplay::kEndless, &listed, 1200},
        {"a vehicle the catalogue does not sell", EFreeplay::kEndless, &other, 0},
        {"in the campaign", EFreeplay::kMissions, &listed, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EFreeplay* freeplay = Begin(0, c.subMode);
        freeplay->SetBudget(5000);
        auto* vehicle = new EVehicle(c.prototype);
        ASSERT_EQ(mScene->AddActor(vehicle, false), vehicle);
        freeplay->OnObjectDestroyed(vehicle);
        EXPECT_EQ(freeplay->GetBudget(), 5000 + c.earned);
        EXPECT_EQ(freeplay->GetPoints(), 100);
        // The vehicles point to the local prototypes, so they are cleared while those still exist.
        mScene->Clear();
        QOR::Game::Destroy();
    }
    // The catalogue is shared through its Create and Destroy calls, and the vehicle loaded here
    // must not reach other tests.
    UnitCatalogue::Destroy();
}

// A kill is counted for the player who owns the killer, and only on a serving host, with a
// civilian as victim and the squad as killer. Every other row breaks one of these conditions.
TEST_F(FreeplayRulesTest, ACivilianKilledByTheSquadScoresOnTheHost)
{
    struct Case
    {
        const char* what;
        int32_t gameType;
        int32_t victimRole;
        int32_t killerRole;
        bool scored;
    };
    const Case cases[] = {
        {"a host, the squad kills a civilian", 3, kCivilian, kSquad, true},
        {"a gangster kills", 3, kCivilian, kGangster, false},
        {"a gangster killed", 3, kGangster, kSquad, false},
        {"single player", 0, kCivilian, kSquad, false},
        {"a client", 4, kCivilian, kSquad, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EFreeplay* freeplay = Begin(c.gameType);
        EPerson* killer = MakePerson(c.killerRole);
        // The owner number leads to the player in slot 1, whose counter is read below.
        killer->SetOwner(1);
        EPerson* victim = MakePerson(c.victimRole);
        // The victim carries the killer's id, which is how the controller gets from the dead
        // person to the killer and on to the owner.
        victim->mCulpritId = killer->GetId();
        victim->mLifeState = kPersonDead;
        EPlayerInfo* player = mGame->GetPlayerSlot(1);
        ASSERT_NE(player, nullptr);
        // The difference is checked, so a count left in the slot by an earlier case does no harm.
        const int32_t before = player->GetCounter(16);
        freeplay->OnPersonDied(victim);
        EXPECT_EQ(player->GetCounter(16) - before, c.scored ? 1 : 0);
        mScene->Clear();
        QOR::Game::Destroy();
    }
}

// The number of persons or vehicles picks a band, and within a band a random draw decides on each
// spawn. The rows sit on both sides of the limits: 187 persons are free, 188 reach the second band
// and 221 the top one. The network modes have lower limits.
TEST_F(FreeplayRulesTest, SpawnPointsAreHeldBackInTheBandsOfTheTable)
{
    struct Case
    {
        const char* what;
        // The limits follow the sub mode. The multiplayer rows still run with game type 0.
        int32_t subMode;
        int32_t category;
        int32_t count;
        // the draws that skip among 0 to 9
        int32_t band; // 0 none skipped, 1 second band, 2 top band
    };
    const Case cases[] = {
        {"221 persons: the top band", EFreeplay::kEndless, 0, 221, 2},
        {"220 persons: the second band", EFreeplay::kEndless, 0, 220, 1},
        {"188 persons: the second band", EFreeplay::kEndless, 0, 188, 1},
        {"187 persons: none skipped", EFreeplay::kEndless, 0, 187, 0},
        {"91 vehicles: the top band", EFreeplay::kEndless, 1, 91, 2},
        {"77 vehicles: the second band", EFreeplay::kEndless, 1, 77, 1},
        {"76 vehicles: none skipped", EFreeplay::kEndless, 1, 76, 0},
        {"multiplayer, 171 persons", EFreeplay::kNetworkEndless, 0, 171, 2},
        {"multiplayer, 145 persons", EFreeplay::kNetworkChallenge, 0, 145, 1},
        {"multiplayer, 144 persons", EFreeplay::kNetworkEndless, 0, 144, 0},
        {"multiplayer, 71 vehicles", EFreeplay::kNetworkEndless, 1, 71, 2},
        {"multiplayer, 60 vehicles", EFreeplay::kNetworkEndless, 1, 60, 1},
        {"multiplayer, 59 vehicles", EFreeplay::kNetworkEndless, 1, 59, 0},
        {"objects are never limited", EFreeplay::kEndless, 2, 100000, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EFreeplay* freeplay = Begin(0, c.subMode);
        // The counter of the other kind is set far above every limit, so reading the wrong one
        // would show as skipped spawns. For objects both are that high, and still nothing is held
        // back.
        freeplay->SetCounter("Civils", c.category == 0 ? c.count : 100000);
        freeplay->SetCounter("Vehicles should move", c.category == 1 ? c.count : 100000);
        // a scripted series of draws: each answer against the draw it used
        BLSRand(4100);
        std::vector<int> draws;
        for (int32_t i = 0; i < 40; ++i)
            draws.push_back(BLRand());
        // The same seed starts the series again, so the controller now draws the numbers noted
        // above. This works as long as it takes exactly one draw per question in the two upper
        // bands.
        BLSRand(4100);
        for (int32_t i = 0; i < 40; ++i)
        {
            const bool skipped = freeplay->IsSpawnSuppressed(c.category);
            // In the top band only draws divisible by 10 pass: 40 spawns, 37 is held back. In the
            // second band the two kinds go opposite ways: 37 holds back a person and lets a
            // vehicle through, 40 the reverse.
            bool expected = false;
            if (c.band == 2)
                expected = draws[static_cast<size_t>(i)] % 10 != 0;
            else if (c.band == 1)
                expected = c.category == 0 ? draws[static_cast<size_t>(i)] % 2 == 1
                                           : draws[static_cast<size_t>(i)] % 2 == 0;
            if (c.band == 0)
                BLRand(); // no draw was taken; keep the series aligned
            EXPECT_EQ(skipped, expected) << "draw " << i;
        }
        QOR::Game::Destroy();
    }
}

// Each report adds an entry, even for the same point at the same time. No tick runs in between, so
// the noted time still equals the current one.
TEST_F(FreeplayRulesTest, ABlockedSpawnNotesTheGameTime)
{
    EFreeplay* freeplay = Begin();
    ESpawnPoint point;
    freeplay->OnSpawnBlocked(&point);
    freeplay->OnSpawnBlocked(&point);
    ASSERT_EQ(freeplay->GetBlockedSpawnTimes().size(), 2u);
    EXPECT_FLOAT_EQ(freeplay->GetBlockedSpawnTimes()[0], EFreeplay::GetGameTime());
}
