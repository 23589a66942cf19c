// The freeplay controller with scripted incidents: its start (the
// incidents of the table, the parameter files, the seed, the budget, the
// tips and the music), the tick in training mode, the cheats, the end of a
// challenge, the incident registry and the scheduler's rules.

#include "../objects/KindTestFixture.h"
#include "audio/EMusicManager.h"
#include "game/actions/ActionSettings.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/freeplay/EWeatherStateMachine.h"
#include "game/map/EPath.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/EStreet.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWeather.h"
#include "game/map/EWeatherLayers.h"
#include "game/missions/MissionHooks.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EModManager.h"
#include "game/scene/EPersonPrototype.h"
#include "game/world/EPrototypeFireChild.h"
#include "game/world/ESceneCamera.h"
#include "game/world/EntryExitPoint.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/EMemoryArchive.h"
#include "ge_baselib/FileSystemTestTree.h"
#include "net/NetBitStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace freeplaycontrollertest
{

// An incident whose answers the test sets: its frequency, its Trigger
// answer, whether it ignores the rating limit, and whether it ends itself
// at its next check. It records what it was asked.
class Scripted : public EFreeplayEvent
{
public:
    // The defaults make an incident that the scheduler can start from its first look: it is
    // enabled, it may come first, its worth of 0 stays under the rating limit, and a frequency of
    // 1.0e6 makes a start practically certain in a tick. A test then changes one of these values
    // at a time, so a start that fails to happen can be put down to that value.
    explicit Scripted(const BLWString& name) : EFreeplayEvent(name)
    {
        SetEnabled(true);
        SetMayAppearAsFirstEvent(true);
        SetWorth(0.0f);
        SetAverageFrequency(1.0e6f);
    }
    // The answer selects the kind of start, as the scheduler tests show: 0 refuses and leaves the
    // incident idle, 1 starts it hidden, with no running number until it is registered, and 2
    // starts it at once. The object stays as the caller passed it.
    int32_t Trigger(kit::Vector& position, EGenericObject*& object, bool overLimit) override
    {
        (void)object;
        // Recorded before the answer is given, so the length of the list counts refused questions
        // too, and its values tell whether the controller regarded the incident as over the rating
        // limit.
        asked.push_back(overLimit);
        position = kit::Vector(11.0f, 22.0f, 0.0f, 1.0f);
        return answer;
    }
    bool IgnoresRatingLimit() override { return ignoresLimit; }
    // The controller checks idle incidents as well as running ones, so the counter rises in both
    // cases. The ending below is limited to an active incident, because a check on an idle one
    // must not finish something that never started.
    void CheckStatus() override
    {
        ++checks;
        if (finishAtCheck && IsActive())
            Finish(true, false);
    }

    int32_t answer = 2;
    bool ignoresLimit = false;
    // True lets a started incident end at its next check. That frees its place under the
    // concurrency level, so with the default level of 1 another can start tick after tick. A test
    // that needs an incident to keep running sets this to false before the first tick.
    bool finishAtCheck = true;
    std::vector<bool> asked;
    int32_t checks = 0;
};

// The creator that the tests register under the class names. The name passed in becomes the
// incident's class name, which Find compares. The casts from EFreeplayEvent to Scripted in the
// fixtures are valid because no other creator is registered here; a test that adds one must not
// use those casts on its incidents.
std::unique_ptr<EFreeplayEvent> MakeScripted(const BLWString& name)
{
    return std::make_unique<Scripted>(name);
}

// Fixture for a controller that runs without a scene: it writes parameter files into a test mod,
// starts controllers on one shared game and records what they report through the session hooks as
// text in mCalls. Tests compare that list, so both the wording and the order of the calls count.
class FreeplayControllerTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices(true);
        // The mod's name has to match the folder that Specs writes to, game/mods/fptest; otherwise
        // the parameter files would not be found under the active mod.
        k7_mod.SetWideText(u"fptest");
        NetInstallBitStreamFactory();
        mGame = QOR::Game::Create();
        EMusicManager::Create();
        SessionHooks& hooks = GetSessionHooks();
        hooks.addRadarMarker = [this](const kit::Vector&) { mCalls.push_back("marker"); };
        // An entry reads "entry", the text id, the object id and the running number. An incident
        // without a text id and without an object gives "entry  -1 0", with two spaces because the
        // id between them is empty. The position is not recorded.
        hooks.addIncidentEntry = [this](const BLWString& id, const kit::Vector&, int32_t object,
                                        int32_t number) {
            mCalls.push_back("entry " + Utf8(id) + " " + std::to_string(object) + " " +
                             std::to_string(number));
        };
        hooks.clearObjectives = [this](const BLWString& tips) { mCalls.push_back("tips " + Utf8(tips)); };
        hooks.showLoseDialog = [this](const BLWString& title, const BLWString& reason)
        { mCalls.push_back("lose " + Utf8(title) + " " + Utf8(reason)); };
        hooks.showFreeplayResult = [this](const BLWString& title, const BLWString& reason)
        { mCalls.push_back("result " + Utf8(title) + " " + Utf8(reason)); };
        // Drops the console lines of the set-up, so that a later search in the console finds what
        // the test itself caused.
        mConsole->Forget();
    }
    void TearDown() override
    {
        // The hooks are global and their lambdas hold this fixture, so they are replaced before
        // anything else goes. Calls made while the game is destroyed then no longer reach mCalls,
        // and the next test cannot call into a fixture that is gone.
        GetSessionHooks() = SessionHooks();
        GetMissionHooks() = MissionHooks();
        // The registered creators are static and outlive the controllers. Left in place, they
        // would add incidents to the controllers of later tests, and the expected list sizes would
        // no longer hold.
        EFreeplay::ClearEventCreators();
        k7_fp_debug.SetBool(false);
        // One test lowers the tick rate to 4. The others count on 20 ticks a second, for example
        // the countdown test with its step of 1/20 s.
        k7_tickspersecond.SetInt(20);
        QOR::Game::Destroy();
        EMusicManager::Destroy();
        k7_mod.SetWideText(u"");
        FileSystemTest::TearDown();
    }

    // Cuts each UTF-16 unit down to one char, which is right for the ASCII ids, class names and
    // paths used here; other characters would come out garbled. A null text gives an empty string.
    static std::string Utf8(const BLWString& text)
    {
        std::string out;
        for (const char16_t* c = text.GetText(); c != nullptr && *c != 0; ++c)
            out.push_back(static_cast<char>(*c));
        return out;
    }
    // Puts the content under a root element in the test mod's Specs folder. The name of the file
    // decides when it is read: the base file first, then the one for the map, then the one for the
    // map and sub-mode.
    void Specs(const std::string& name, const std::string& content)
    {
        WriteFile("game/mods/fptest/Specs/" + name, "<freeplay>" + content + "</freeplay>");
    }
    // The base file: no waits, no pause between incidents, the seed.
    void BaseFile(const std::string& more = "", int32_t seed = 77)
    {
        // Both waits are 0, so incidents can start from the first tick and one tick after another.
        // The fixed seed makes the scheduler's choices repeatable. The extra elements go inside
        // the same root, after the defaults.
        Specs("freeplayparameters.xml", "<events/><InitialEventWaitDuration value=\"0\"/>"
                                        "<MinDurationBetweenEvents value=\"0\"/><Seed value=\"" +
                                            std::to_string(seed) + "\"/>" + more);
    }
    // A controller started on the map in the sub-mode (the game's mission).
    EFreeplay* StartController(int32_t subMode = EFreeplay::kEndless, const char16_t* map = u"4100_fp1.k7m")
    {
        // the game's clock starts again with the freeplay
        mGame->GetClock().Reset();
        // Every call makes a new controller, which reads the files again and makes its own
        // incidents. Pointers got from Find, At or GetTrainingEvent therefore belong to one
        // controller and have to be fetched again after the next call. Initialise comes before
        // Start, because it sets the sub-mode and the map from which the start picks its files,
        // tips and music.
        auto* freeplay = new EFreeplay();
        freeplay->Initialise(subMode, BLWString(map));
        freeplay->Start();
        return freeplay;
    }
    // Searches the controller's incident list, which does not hold the training incident; that one
    // is reached through GetTrainingEvent. A class that was not registered before the start gives
    // null. The incident stays owned by the controller.
    Scripted* Find(EFreeplay* freeplay, const char* className)
    {
        for (const auto& event : freeplay->GetEvents())
            if (Utf8(event->GetClassName()) == className)
                return static_cast<Scripted*>(event.get());
        return nullptr;
    }
    // One game tick: the clock, then the controller.
    void RunTicks(EFreeplay* freeplay, int32_t ticks)
    {
        for (int32_t i = 0; i < ticks; ++i)
        {
            // The clock moves first, so that the controller already sees the new game time when it
            // compares its waits. At the usual rate 20 rounds make one second of game time.
            mGame->GetClock().Tick();
            freeplay->Tick();
        }
    }
    int32_t Count(const std::string& prefix) const
    {
        // Searching backwards from position 0 can match at the very beginning only, so this counts
        // the calls that start with the prefix: "entry" counts the list entries whatever their id
        // and number are.
        int32_t n = 0;
        for (const std::string& call : mCalls)
            n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    QOR::Game* mGame = nullptr;
    std::vector<std::string> mCalls;
};

// ---- Sub-modes and start

TEST_F(FreeplayControllerTest, SubModesGiveTheirTipsChallengeAndNetworkRules)
{
    struct Case
    {
        int32_t subMode;
        const char* tips;
        bool challenge;
        bool network;
    };
    // Neither initialised nor started: tips, challenge and network rules follow from the sub-mode
    // number alone, so one controller can be switched through the whole table.
    EFreeplay* freeplay = new EFreeplay();
    // Sub-modes 1 and 4 are challenges, 3 and 4 are network games, and 4 is both. The number 5
    // lies beyond the sub-modes with tips and shows the fallback: an empty list name and neither
    // property.
    for (const Case& c : std::vector<Case>{{0, "FREEPLAY_TIPS", false, false},
                                           {1, "FREEPLAY_TIPS", true, false},
                                           {2, "CAMPAIGN_TIPS", false, false},
                                           {3, "MULTIPLAY_TIPS", false, true},
                                           {4, "MULTIPLAY_TIPS", true, true},
                                           {5, "", false, false}})
    {
        freeplay->SetSubMode(c.subMode);
        EXPECT_EQ(Utf8(EFreeplay::GetTipsList(c.subMode)), c.tips) << c.subMode;
        EXPECT_EQ(freeplay->IsChallenge(), c.challenge) << c.subMode;
        EXPECT_EQ(freeplay->IsMultiplayer(), c.network) << c.subMode;
    }
    struct Theme
    {
        const char16_t* map;
        const char* theme;
    };
    // The rows show that the comparison ignores upper and lower case and does not need the file
    // extension. Two different maps share F04, and a map name without a theme of its own falls
    // back to F01.
    for (const Theme& t : std::vector<Theme>{{u"4100_fp1.k7m", "F01"},
                                             {u"4100_FP2.K7M", "F02"},
                                             {u"4100_fp3", "F03"},
                                             {u"4100_fpd.k7m", "F04"},
                                             {u"4200_Fp.k7m", "F04"},
                                             {u"harbour.k7m", "F01"}})
        EXPECT_STREQ(EFreeplay::GetMusicTheme(BLWString(t.map)).GetText(), t.theme) << t.theme;
}

// Registers creators out of order, writes three layered parameter files and checks one start
// against them. A second start on another map then shows what depends on the seed and what depends
// on the map.
TEST_F(FreeplayControllerTest, StartMakesTheTablesIncidentsReadsTheFilesAndSetsTheStartValues)
{
    // classes registered out of table order come out in table order
    for (const char* name :
         {"EFPChristmastreeBurn", "EFPEventCarAccident", "EFPEventCigarette", "EFPTraining"})
        ASSERT_TRUE(EFreeplay::SetEventCreator(name, MakeScripted));
    // A class name that is not in the table is refused with false, so a misspelt name shows up at
    // registration instead of as an incident that never appears.
    EXPECT_FALSE(EFreeplay::SetEventCreator("EFPNoSuchIncident", MakeScripted));
    // The base file sets a budget of 4321, which the map's file replaces with 5555, while the
    // challenge file adds the earnings of 12. Each layer changes just the values it names, so the
    // worth of 3 from the base file is still there at the end.
    Specs("freeplayparameters.xml",
          "<Seed value=\"77\"/><StartBudget value=\"4321\"/><MinEventRepeatDistance "
          "value=\"5\"/><events><EFPEventCigarette><Worth value=\"3\"/></EFPEventCigarette>"
          "</events>");
    Specs("fp_params_map1.xml", "<StartBudget value=\"5555\"/>");
    Specs("fp_params_map1_challenge.xml", "<Earnings value=\"12\"/>");

    EFreeplay* freeplay = StartController(EFreeplay::kChallenge, u"4100_FP1.k7m");
    const auto& events = freeplay->GetEvents();
    // Four classes were registered, but the list holds three: the training incident is kept apart,
    // so that the scheduler does not draw it with the others.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(Utf8(events[0]->GetClassName()), "EFPEventCigarette");
    EXPECT_EQ(Utf8(events[1]->GetClassName()), "EFPEventCarAccident");
    EXPECT_EQ(Utf8(events[2]->GetClassName()), "EFPChristmastreeBurn");
    ASSERT_NE(freeplay->GetTrainingEvent(), nullptr);
    EXPECT_EQ(Utf8(freeplay->GetTrainingEvent()->GetClassName()), "EFPTraining");
    // the base file, then the map's and the sub-mode's files
    EXPECT_FLOAT_EQ(events[0]->GetWorth(), 3.0f);
    EXPECT_EQ(freeplay->GetParameters().mEarnings, 12);
    EXPECT_EQ(freeplay->GetBudget(), 5555);
    // The repeat distance of 5 becomes the capacity of the ring of recently started incidents.
    EXPECT_EQ(freeplay->GetRecentEvents().GetMaxSize(), 5);
    // None of the three files mentions points, the level or the rating limit, so the values from
    // here on are the controller's own start values. The scheduler tests below build on the level
    // of 1.
    EXPECT_EQ(freeplay->GetPoints(), 100);
    EXPECT_EQ(freeplay->GetConcurrencyLevel(), 1);
    EXPECT_TRUE(freeplay->HasNoCheats());
    EXPECT_FALSE(freeplay->IsQuakeMap());
    EXPECT_FLOAT_EQ(freeplay->GetUpperRatingLimit(), 200.0f);
    EXPECT_EQ(mCalls, std::vector<std::string>{"tips FREEPLAY_TIPS"});
    EXPECT_STREQ(EMusicManager::GetInstance()->GetRequestedTrack().GetText(), "F01");
    EXPECT_TRUE(EMusicManager::GetInstance()->IsPaused());
    // the same non-zero seed gives the same generator
    const uint32_t first = freeplay->GetRandom().NextInt();
    // The other map has no files of its own here, so it shares the base file and its seed. Both
    // controllers draw their number right after the start, before a tick could take numbers from
    // the generator; that is why the two draws can be equal.
    EFreeplay* again = StartController(EFreeplay::kChallenge, u"4200_fp.k7m");
    EXPECT_EQ(again->GetRandom().NextInt(), first);
    EXPECT_TRUE(again->IsQuakeMap());
    EXPECT_STREQ(EMusicManager::GetInstance()->GetRequestedTrack().GetText(), "F04");
}

TEST_F(FreeplayControllerTest, AClientHoldsNoIncidentsAndBigNetworkGamesHaveNoLimit)
{
    ASSERT_TRUE(EFreeplay::SetEventCreator("EFPRandomFire", MakeScripted));
    ASSERT_TRUE(EFreeplay::SetEventCreator("EFPTraining", MakeScripted));
    BaseFile();
    struct Case
    {
        int32_t gameType;
        int32_t players;
        size_t incidents;
        int32_t level;
    };
    // Game type 6 is the client, which gets neither scheduled incidents nor a training incident.
    // Type 3 keeps level 1 with two players but gets 999 with three, in effect no limit, and type
    // 12 gets 999 with four players. Type 0 with one player is the plain case to compare with.
    for (const Case& c :
         std::vector<Case>{{0, 1, 1u, 1}, {6, 2, 0u, 1}, {3, 2, 1u, 1}, {3, 3, 1u, 999}, {12, 4, 1u, 999}})
    {
        mGame->SetGameType(c.gameType);
        // Sets all four slots in each round, so that players connected by an earlier case do not
        // count in the next one. This has to happen before the start, where the level is chosen.
        for (int32_t i = 0; i < 4; ++i)
            mGame->GetPlayerSlot(i)->SetConnected(i < c.players);
        EFreeplay* freeplay = StartController(EFreeplay::kNetworkEndless);
        EXPECT_EQ(freeplay->GetEvents().size(), c.incidents) << c.gameType << " " << c.players;
        EXPECT_EQ(freeplay->GetTrainingEvent() != nullptr, c.incidents > 0) << c.gameType;
        EXPECT_EQ(freeplay->GetConcurrencyLevel(), c.level) << c.gameType << " " << c.players;
    }
    EXPECT_EQ(mCalls.back(), "tips MULTIPLAY_TIPS");
}

// ---- Training, cheats and the challenge

TEST_F(FreeplayControllerTest, TrainingModeChecksOnlyTheTrainingAndTheCarAccident)
{
    for (const char* name : {"EFPEventCigarette", "EFPEventCarAccident", "EFPTraining"})
        ASSERT_TRUE(EFreeplay::SetEventCreator(name, MakeScripted));
    BaseFile();
    EFreeplay* freeplay = StartController();
    // Switched on before the first tick, so no scheduled incident can slip in before the training
    // starts.
    freeplay->SetTrainingActive(true);
    auto* training = static_cast<Scripted*>(freeplay->GetTrainingEvent());
    // Keeps the training running through the 30 ticks. With the default it would end at its first
    // check while active, and the lock tested below would not be seen for the whole run.
    training->finishAtCheck = false;
    Scripted* cigarette = Find(freeplay, "EFPEventCigarette");
    Scripted* accident = Find(freeplay, "EFPEventCarAccident");
    RunTicks(freeplay, 30);
    EXPECT_EQ(training->checks, 30);
    EXPECT_EQ(accident->checks, 30);
    EXPECT_EQ(cigarette->checks, 0);
    EXPECT_TRUE(cigarette->asked.empty()) << "no scheduling";
    EXPECT_TRUE(accident->asked.empty()) << "no scheduling";
    // the training started once, asked with the flag, numbered without
    // marker or list entry
    EXPECT_EQ(training->asked, std::vector<bool>{true});
    EXPECT_TRUE(freeplay->IsTrainingStarted());
    EXPECT_TRUE(freeplay->IsTrainingLock());
    EXPECT_EQ(training->GetRunningNumber(), 0);
    EXPECT_EQ(Count("marker"), 0);
    EXPECT_EQ(Count("entry"), 0);
    // The start counts and enters the ring of recent incidents like another start, even though the
    // player gets no marker and no entry for it.
    EXPECT_EQ(freeplay->GetTriggeredCount(), 1);
    EXPECT_TRUE(freeplay->WasRecentlyTriggered(BLWString(u"EFPTraining")));
}

TEST_F(FreeplayControllerTest, ACheatOnForOneTickClearsNoCheatsForGood)
{
    BaseFile();
    for (ConsoleVar* cheat : {&cheat_alwaysclassified, &cheat_developerkeys, &cheat_mastermode,
                              &cheat_endlessmoney, &cheat_sharpshooterphysic})
    {
        // A fresh controller for each cheat, because the flag does not come back once it is lost;
        // a shared one would pass for the later cheats without testing them.
        EFreeplay* freeplay = StartController();
        RunTicks(freeplay, 2);
        ASSERT_TRUE(freeplay->HasNoCheats()) << cheat->GetName();
        cheat->SetBool(true);
        // A single tick is enough, because the controller looks at the cheats tick by tick. The
        // five ticks after switching the cheat off show that the flag is not worked out anew from
        // the current state.
        RunTicks(freeplay, 1);
        cheat->SetBool(false);
        RunTicks(freeplay, 5);
        EXPECT_FALSE(freeplay->HasNoCheats()) << cheat->GetName();
    }
}

// The first tick hands the buy menus what the game brings: a loaded game's
// purchase counts (units no menu lists are skipped), or in the campaign the
// locks of the vehicle tasks not done yet; later ticks leave them alone.
TEST_F(FreeplayControllerTest, TheFirstTickSetsUpTheBuyMenus)
{
    BaseFile();
    SessionHooks& hooks = GetSessionHooks();
    hooks.setPointsText = [this](const BLString& text)
    { mCalls.push_back(std::string("points ") + text.GetText()); };
    // The answer tells the controller whether a menu lists the unit. Refusing the first unit shows
    // that an unlisted one does not end the pass: the ambulance after it must still be handed
    // over.
    hooks.setBuyMenuPurchaseCount = [this](const BLWString& unit, int32_t count)
    {
        mCalls.push_back("count " + Utf8(unit) + " " + std::to_string(count));
        return Utf8(unit) != "Prototypes/Vehicles/Unknown.k7p";
    };
    hooks.lockBuyMenuUnit = [this](const BLWString& unit, bool locked)
    { mCalls.push_back("lock " + Utf8(unit) + (locked ? " on" : " off")); };
    // Kind 1 is a vehicle to buy and kind 3 a number of incidents to solve, as the table of tasks
    // below uses them. The vehicle is filled in for both kinds, so the test can show that it is
    // ignored for kind 3.
    auto task = [](int32_t kind, bool done, const char16_t* vehicle)
    {
        EFreeplay::IncidentEntry entry;
        entry.state = kind;
        entry.finished = done;
        entry.mVehicleId = BLWString(vehicle);
        return entry;
    };
    struct Case
    {
        int32_t subMode;
        std::vector<std::string> calls;
    };
    // In the endless game the points and both purchase counts arrive, and no lock, although the
    // tasks are set there too. In the campaign just DLK and GTF are locked: RTW is already done
    // and NEF belongs to a task of kind 3. The purchase counts are not handed over there.
    for (const Case& c : std::vector<Case>{{EFreeplay::kEndless,
                                            {"points 100", "count Prototypes/Vehicles/Unknown.k7p 2",
                                             "count Prototypes/Vehicles/rtw.k7p 3"}},
                                           {EFreeplay::kMissions, {"lock DLK on", "lock GTF on"}}})
    {
        // The purchases and tasks are put in after the start and before the first tick, which is
        // the moment a loaded game or a campaign would have them ready for the menus.
        EFreeplay* freeplay = StartController(c.subMode);
        freeplay->GetUnitPurchases() = {{BLWString(u"Prototypes/Vehicles/Unknown.k7p"), 2},
                                        {BLWString(u"Prototypes/Vehicles/rtw.k7p"), 3}};
        // the tasks: a vehicle to buy, one bought, incidents to solve (whose
        // vehicle field means nothing) and another vehicle to buy
        freeplay->GetIncidentEntries() = {task(1, false, u"DLK"), task(1, true, u"RTW"),
                                          task(3, false, u"NEF"), task(1, false, u"GTF")};
        // Forgets the tips call of the start, so that the comparison covers the ticks alone. Three
        // ticks follow, and a second hand-over in one of the later two would show as repeated
        // calls.
        mCalls.clear();
        RunTicks(freeplay, 3);
        EXPECT_EQ(mCalls, c.calls) << c.subMode;
    }
}

// Steps the loss check by hand and notes the tick in which the dialog opens. The game is lost
// above the upper limit plus the abort difference, here 100 + 50 = 150, and a running countdown
// delays the end but is not called off.
TEST_F(FreeplayControllerTest, AChallengeEndsWhenTheExplosionCountdownHasRunOut)
{
    // four ticks a second, so that the countdown runs down in exact steps
    k7_tickspersecond.SetInt(4);
    BaseFile(
        "<Rating><UpperLimitEasy value=\"100\"/><ChallengeAbortRatingDifference value=\"50\"/></Rating>");
    struct Case
    {
        const char* name;
        int32_t subMode;
        float countdown;
        float level;
        // the level from the second tick on
        float later;
        // the tick (from 1) that ends the game; 0 none within 20
        int32_t endTick;
    };
    // At four ticks a second each check takes 0.25 s, a value a float holds exactly, so 2 s are
    // used up at the eighth check. A level of 151 is over the line of 150, while 150 itself is
    // not. In the third case the level drops to 0 after the first check and the game still ends at
    // check 8. The endless game has no such end, even at 500.
    const std::vector<Case> cases = {
        {"no countdown", EFreeplay::kChallenge, 0.0f, 151.0f, 151.0f, 1},
        {"countdown, still over", EFreeplay::kChallenge, 2.0f, 151.0f, 151.0f, 8},
        {"countdown, fallen back", EFreeplay::kNetworkChallenge, 2.0f, 151.0f, 0.0f, 8},
        {"on the line", EFreeplay::kChallenge, 0.0f, 150.0f, 150.0f, 0},
        {"endless", EFreeplay::kEndless, 0.0f, 500.0f, 500.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Difficulty 0 makes the controller take the easy limit from the file. It has to be set
        // before the start, where the limit is read.
        k7_difficulty.SetInt(0);
        EFreeplay* freeplay = StartController(c.subMode);
        ASSERT_FLOAT_EQ(freeplay->GetUpperRatingLimit(), 100.0f);
        mCalls.clear();
        freeplay->SetLoseDelay(c.countdown);
        int32_t ended = 0;
        for (int32_t tick = 1; tick <= 20 && ended == 0; ++tick)
        {
            // The level is set by hand and the loss check called directly, without a tick of the
            // controller, so nothing else can change the level between two checks. The loop stops
            // at the first recorded call, which keeps a later one out of the list.
            freeplay->SetCurrentLevelState(tick == 1 ? c.level : c.later);
            freeplay->CheckChallengeLost();
            if (!mCalls.empty())
                ended = tick;
        }
        EXPECT_EQ(ended, c.endTick);
        if (c.endTick != 0)
        {
            // one dialog, the lose one, and the game paused with a result
            EXPECT_EQ(mCalls, std::vector<std::string>{
                                  "lose ID_FREEPLAY_MISSION_FINISHED ID_CHALLENGE_LOST_CONTROL"});
            // The result is just compared with 0, so the test fixes that the game is forced to
            // end, not which value stands for it.
            EXPECT_NE(freeplay->GetForcedResult(), 0);
            EXPECT_TRUE(mGame->IsPaused());
            // The cases share one game, so the pause has to be lifted here; otherwise the next
            // case would find the game paused whether or not its own loss did it.
            mGame->Resume();
        }
    }
}

TEST_F(FreeplayControllerTest, EndFreeplayOpensTheDialogOfItsReason)
{
    BaseFile();
    struct Case
    {
        int32_t gameType;
        const char16_t* title;
        const char16_t* reason;
        const char* call;
    };
    // The reason picks the dialog, without regard to case: the lower-case id still opens the lose
    // dialog, another reason opens the result. On a client, type 6, the title "finished by user"
    // is replaced by "mission finished", because the row expects that; a different title such as
    // ID_X passes unchanged.
    for (const Case& c : std::vector<Case>{{0, u"ID_FREEPLAY_FINISHED_BY_USER", u"id_challenge_lost_control",
                                            "lose ID_FREEPLAY_FINISHED_BY_USER id_challenge_lost_control"},
                                           {0, u"ID_FREEPLAY_FINISHED_BY_USER", u"ID_OTHER",
                                            "result ID_FREEPLAY_FINISHED_BY_USER ID_OTHER"},
                                           {6, u"ID_FREEPLAY_FINISHED_BY_USER", u"ID_OTHER",
                                            "result ID_FREEPLAY_MISSION_FINISHED ID_OTHER"},
                                           {6, u"ID_X", u"ID_OTHER", "result ID_X ID_OTHER"}})
    {
        mGame->SetGameType(c.gameType);
        EFreeplay* freeplay = StartController();
        mCalls.clear();
        freeplay->EndFreeplay(BLWString(c.title), BLWString(c.reason));
        EXPECT_EQ(mCalls, std::vector<std::string>{c.call});
        EXPECT_NE(freeplay->GetForcedResult(), 0);
        EXPECT_TRUE(mGame->IsPaused());
        mGame->Resume();
    }
}

TEST_F(FreeplayControllerTest, TheDebugLineNamesTheLevelsOfALoss)
{
    BaseFile(
        "<Rating><UpperLimitEasy value=\"100\"/><ChallengeAbortRatingDifference value=\"50\"/></Rating>");
    k7_difficulty.SetInt(0);
    EFreeplay* freeplay = StartController(EFreeplay::kChallenge);
    k7_fp_debug.SetBool(true);
    // With a second of delay the first check leaves the loss pending instead of ending the game,
    // which is the state looked at after the debug line.
    freeplay->SetLoseDelay(1.0f);
    freeplay->SetCurrentLevelState(175.5f);
    mConsole->Forget();
    freeplay->CheckChallengeLost();
    // The line gives the difference of 50 by itself and not the sum of 150 that the level is
    // compared with. At 175.5 the level is over that sum, so the line is written at the first
    // check.
    EXPECT_TRUE(mConsole->Has(
        "lose freeplay: CurrentLevelState:175.500000 UpperratingLimit:100.000000 ChallengeAbortRating: "
        "50.000000"));
    EXPECT_TRUE(freeplay->IsLosePending());
}

// ---- Registry

TEST_F(FreeplayControllerTest, StartsAreNumberedAnnouncedAndKeyed)
{
    for (const char* name : {"EFPEventCigarette", "EFPEventHeartAttack", "EFPEventFall"})
        ASSERT_TRUE(EFreeplay::SetEventCreator(name, MakeScripted));
    BaseFile();
    EFreeplay* freeplay = StartController();
    Scripted* hidden = Find(freeplay, "EFPEventCigarette");
    Scripted* scheduled = Find(freeplay, "EFPEventHeartAttack");
    Scripted* variant = Find(freeplay, "EFPEventFall");
    // Two of the three incidents are disabled, so the scheduler can pick just the remaining one.
    // The disabled ones are started by hand further down, which shows that being disabled keeps an
    // incident from being scheduled, not from being started.
    hidden->SetEnabled(false);
    variant->SetEnabled(false);
    hidden->finishAtCheck = scheduled->finishAtCheck = false;
    // two may run at once
    freeplay->StepConcurrencyLevel(0);
    mCalls.clear();

    // a hidden start showing itself and a scheduled start in one tick
    mGame->GetClock().Tick();
    // Registered before the controller's tick, so the hidden incident gets number 0 and the
    // scheduled one, started inside the tick, number 1. The recorded calls come in the same order,
    // each start giving a marker and then its entry.
    ASSERT_TRUE(freeplay->RegisterEventStart(hidden, kit::Vector(1.0f, 2.0f, 3.0f, 1.0f), nullptr));
    freeplay->Tick();
    EXPECT_EQ(hidden->GetRunningNumber(), 0);
    EXPECT_EQ(scheduled->GetRunningNumber(), 1);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"marker", "entry  -1 0", "marker", "entry  -1 1"}));
    EXPECT_EQ(freeplay->GetTriggeredCount(), 2);
    EXPECT_FLOAT_EQ(freeplay->GetLastStatsTime(), -10.0f);
    EXPECT_EQ(freeplay->FindEventByNumber(1), scheduled);
    EXPECT_EQ(freeplay->FindEventByNumber(-1), nullptr) << "an idle incident has -1 too";
    EXPECT_EQ(freeplay->FindEventByNumber(7), nullptr);
    // Without an incident nothing is started and the answer is false, so a caller may pass on a
    // failed search.
    EXPECT_FALSE(freeplay->TriggerEvent(nullptr, kit::Vector(), nullptr));

    // the key of an incident that keys with its text id
    variant->SetTextId(BLWString(u"ID_VARIANT"));
    // With this switch the key in the ring is the class name followed by the text id, here
    // "EFPEventFallID_VARIANT". Variants of one class then do not block each other, and the bare
    // class name is not found. The text id has to be set before the start, because the key is
    // formed at that point.
    variant->SetRepeatKeyWithTextId(true);
    ASSERT_TRUE(freeplay->TriggerEvent(variant, kit::Vector(), nullptr));
    EXPECT_TRUE(freeplay->WasRecentlyTriggered(BLWString(u"EFPEventFallID_VARIANT")));
    EXPECT_FALSE(freeplay->WasRecentlyTriggered(BLWString(u"EFPEventFall")));
    EXPECT_EQ(variant->GetRunningNumber(), 2);
    EXPECT_EQ(mCalls.back(), "entry ID_VARIANT -1 2");
}

TEST_F(FreeplayControllerTest, CountdownsRunDownToZeroBeforeEachCheck)
{
    ASSERT_TRUE(EFreeplay::SetEventCreator("EFPEventCigarette", MakeScripted));
    ASSERT_TRUE(EFreeplay::SetEventCreator("EFPEventFall", MakeScripted));
    BaseFile();
    EFreeplay* freeplay = StartController();
    Scripted* running = Find(freeplay, "EFPEventCigarette");
    Scripted* idle = Find(freeplay, "EFPEventFall");
    // With steps of 0.05 s the countdown goes from 0.12 to 0.07 and 0.02; the third step would
    // give -0.03 and is clamped to 0. The value -1 stands for no countdown, so it must stay as it
    // is and not be counted down or raised to 0.
    running->SetCountdown(0.12f);
    idle->SetCountdown(-1.0f);
    const float tick = 1.0f / 20.0f;
    // Called directly instead of a whole tick, so the scheduler cannot start one of the two
    // incidents and change what is measured.
    freeplay->UpdateEvents();
    EXPECT_FLOAT_EQ(running->GetCountdown(), 0.12f - tick);
    freeplay->UpdateEvents();
    freeplay->UpdateEvents();
    EXPECT_EQ(running->GetCountdown(), 0.0f) << "clamped, never below 0";
    EXPECT_EQ(idle->GetCountdown(), -1.0f);
    EXPECT_EQ(running->checks, 3);
    EXPECT_EQ(idle->checks, 3);
}

// ---- Scheduler

class SchedulerTest : public FreeplayControllerTest
{
protected:
    // Incidents of the first classes of the table, each always a candidate.
    EFreeplay* StartWith(int32_t count, const std::string& more = "", int32_t seed = 77)
    {
        // Takes the names from the front of the class table, so an index into the controller's
        // list is also the index into the table. Registering a name again is accepted, which lets
        // one test call this several times. The creators must be in place before the start below,
        // which makes the incidents.
        for (int32_t i = 0; i < count; ++i)
            EXPECT_TRUE(EFreeplay::SetEventCreator(EFreeplay::kEventClasses[i], MakeScripted));
        BaseFile(more, seed);
        return StartController();
    }
    // The index is not checked, so it has to be below the count given to StartWith. The pointer is
    // valid for this controller alone.
    Scripted* At(EFreeplay* freeplay, int32_t index)
    {
        return static_cast<Scripted*>(freeplay->GetEvents()[static_cast<size_t>(index)].get());
    }
    // Runs ticks and lists the incidents that started (by list index).
    std::vector<int32_t> Starts(EFreeplay* freeplay, int32_t ticks)
    {
        std::vector<int32_t> started;
        // Holds the start count last seen for each incident, with 0 for one not seen yet. The
        // helper therefore expects a controller on which nothing has started so far; an earlier
        // start would be listed as a new one at the next change.
        std::map<EFreeplayEvent*, int32_t> before;
        for (int32_t t = 0; t < ticks; ++t)
        {
            const int32_t count = freeplay->GetTriggeredCount();
            RunTicks(freeplay, 1);
            // The total tells cheaply whether something started in this tick; the list is searched
            // just then. Two starts in one tick would be listed in table order and not in the
            // order they happened. An incident started twice within a tick would appear once.
            if (freeplay->GetTriggeredCount() == count)
                continue;
            for (size_t i = 0; i < freeplay->GetEvents().size(); ++i)
            {
                EFreeplayEvent* event = freeplay->GetEvents()[i].get();
                if (event->GetStartedCount() != before[event])
                {
                    before[event] = event->GetStartedCount();
                    started.push_back(static_cast<int32_t>(i));
                }
            }
        }
        return started;
    }
};

TEST_F(SchedulerTest, FactorZeroNeverStartsAndACertainIncidentIsAlwaysAsked)
{
    struct Case
    {
        const char* factor;
        float frequency;
        bool asked;
    };
    // The factor multiplies the frequency: 0 makes even 1.0e9 nothing, so the incident is never
    // asked. With 0.5 the 24000 of the last row become 12000, which is still enough for a certain
    // draw in every tick.
    for (const Case& c :
         std::vector<Case>{{"0", 1.0e9f, false}, {"1", 1.0e9f, true}, {"0.5", 1200.0f * 20.0f, true}})
    {
        SCOPED_TRACE(c.factor);
        EFreeplay* freeplay =
            StartWith(1, std::string("<GlobalEventFrequencyFactor value=\"") + c.factor + "\"/>");
        Scripted* only = At(freeplay, 0);
        only->SetAverageFrequency(c.frequency);
        // A refusal leaves the incident idle, so it can be asked again in the next tick. That
        // makes one question per tick: 1 in the first and 200 in the following ticks, 201
        // altogether. Refused attempts count as attempts both for the controller and for the
        // incident.
        only->answer = 0;
        // the first tick is boosted (nothing tried yet)
        RunTicks(freeplay, 1);
        EXPECT_EQ(only->asked.size(), c.asked ? 1u : 0u);
        RunTicks(freeplay, 200);
        EXPECT_EQ(only->asked.size(), c.asked ? 201u : 0u);
        EXPECT_EQ(freeplay->GetAttemptCount(), c.asked ? 201 : 0);
        EXPECT_EQ(only->GetAttemptCount(), c.asked ? 201 : 0);
    }
}

TEST_F(SchedulerTest, TheRingKeepsRecentIncidentsFromRepeating)
{
    struct Case
    {
        int32_t capacity;
        int32_t incidents;
    };
    // Each case has exactly one incident more than the ring can hold. With a capacity of 2 and
    // three incidents, after A and B just C is left, and then A again. A ring that remembered one
    // start too few would let a repeat through, and one too many would leave nothing to start.
    for (const Case& c : std::vector<Case>{{1, 2}, {2, 3}})
    {
        SCOPED_TRACE(c.capacity);
        EFreeplay* freeplay =
            StartWith(c.incidents, "<MinEventRepeatDistance value=\"" + std::to_string(c.capacity) + "\"/>");
        const std::vector<int32_t> started = Starts(freeplay, 60);
        // each tick one starts, the one before finishes
        ASSERT_GE(started.size(), 20u);
        // Compares each start with as many earlier ones as the ring holds. The second condition
        // keeps the index from running below 0 at the beginning of the list: the start at index 1
        // has just one before it to compare with.
        for (size_t i = 1; i < started.size(); ++i)
            for (int32_t back = 1; back <= c.capacity && static_cast<size_t>(back) <= i; ++back)
                EXPECT_NE(started[i], started[i - static_cast<size_t>(back)]) << i;
        EFreeplay::ClearEventCreators();
    }
}

TEST_F(SchedulerTest, TheConcurrencyLevelGatesStartsAndStepsUp)
{
    struct Step
    {
        int32_t number;
        int32_t level;
    };
    EFreeplay* freeplay = StartWith(3);
    // The steps run on one controller, so each row begins at the level the row before left. From 1
    // the number 0 leads to 2 and the number 1 to 3; the numbers 2 and 1 after that change
    // nothing, 3 leads to 4, and 9 goes no higher. A repeated low number does not bring the level
    // down.
    const std::vector<Step> steps = {{0, 2}, {1, 3}, {2, 3}, {1, 3}, {3, 4}, {9, 4}};
    for (const Step& s : steps)
    {
        freeplay->StepConcurrencyLevel(s.number);
        EXPECT_EQ(freeplay->GetConcurrencyLevel(), s.level) << s.number;
    }

    // at level 1 a running incident keeps the others from being asked
    EFreeplay* gated = StartWith(3);
    // The incidents must not end themselves here: the level counts running ones, and one that
    // finished would free its place and let the next start.
    for (int32_t i = 0; i < 3; ++i)
        At(gated, i)->finishAtCheck = false;
    RunTicks(gated, 10);
    EXPECT_EQ(gated->GetTriggeredCount(), 1);
    size_t asked = 0;
    for (int32_t i = 0; i < 3; ++i)
        asked += At(gated, i)->asked.size();
    // The sum over the three incidents is 1, the question that led to the running start. With no
    // place free the scheduler does not ask at all, so nothing is drawn or refused in the other
    // nine ticks.
    EXPECT_EQ(asked, 1u);
    // level 2 lets one more start; level 4 lets all
    gated->StepConcurrencyLevel(0);
    RunTicks(gated, 10);
    EXPECT_EQ(gated->GetTriggeredCount(), 2);
    gated->StepConcurrencyLevel(0);
    gated->StepConcurrencyLevel(5);
    RunTicks(gated, 10);
    EXPECT_EQ(gated->GetTriggeredCount(), 3);
}

TEST_F(SchedulerTest, AnIncidentOverTheLimitIsAskedButNeitherStartsNorCounts)
{
    EFreeplay* freeplay = StartWith(1);
    Scripted* over = At(freeplay, 0);
    // A worth of 500 lies well over the upper limit, which the start test reads as 200. With the
    // exemption the incident is still asked, and the flag it gets tells it that it is over.
    over->SetWorth(500.0f);
    over->ignoresLimit = true;
    RunTicks(freeplay, 5);
    // Five ticks give five questions, each with the flag set. The incident answers 2 every time,
    // yet it does not become active: over the limit the question is put without starting anything,
    // and it counts neither as an attempt nor as a start.
    EXPECT_EQ(over->asked, std::vector<bool>(5, true));
    EXPECT_FALSE(over->IsActive());
    EXPECT_FALSE(over->IsScheduledStart());
    EXPECT_EQ(freeplay->GetAttemptCount(), 0);
    EXPECT_EQ(freeplay->GetTriggeredCount(), 0);
    // without the exemption it is not even asked
    over->ignoresLimit = false;
    RunTicks(freeplay, 5);
    EXPECT_EQ(over->asked.size(), 5u);
    // a negative worth is never over the limit
    over->SetWorth(-1.0f);
    // The exemption is still off at this point, so the question can come from the negative worth
    // alone. The flag is now false, and the same answer of 2 leads to a real start.
    RunTicks(freeplay, 1);
    EXPECT_EQ(over->asked.back(), false);
    EXPECT_EQ(freeplay->GetTriggeredCount(), 1);
}

TEST_F(SchedulerTest, TheFirstStartIsAlwaysAFirstEventIncident)
{
    // Several seeds guard against a lucky pick. If the four incidents were drawn with equal
    // chance, the right one would come first for all five seeds about once in 1024 runs.
    for (int32_t seed : {1, 2, 3, 4, 5})
    {
        EFreeplay* freeplay = StartWith(4, "", seed);
        // The restriction is set after the start and before the first tick, since the first tick
        // can already choose an incident.
        for (int32_t i = 0; i < 4; ++i)
            At(freeplay, i)->SetMayAppearAsFirstEvent(i == 2);
        const std::vector<int32_t> started = Starts(freeplay, 10);
        ASSERT_FALSE(started.empty()) << seed;
        EXPECT_EQ(started.front(), 2) << seed;
        EXPECT_GT(started.size(), 1u) << "later starts are open to all";
        EFreeplay::ClearEventCreators();
    }
}

TEST_F(SchedulerTest, AHiddenStartStopsThePassWithItsOffsetAndKey)
{
    EFreeplay* freeplay = StartWith(2);
    Scripted* hidden = At(freeplay, 0);
    Scripted* other = At(freeplay, 1);
    // Answer 1 is the hidden start. The pause then runs from this moment and is made longer by the
    // incident's own offset, although the player has not been shown anything yet.
    hidden->answer = 1;
    hidden->SetRepeatOffset(7.0f);
    // Keeps the second incident out of the first tick, so the one question asked there belongs to
    // the hidden one. Its answer of 0 means that it can be asked later without changing the state
    // under test.
    other->SetEnabled(false);
    other->answer = 0;
    RunTicks(freeplay, 1);
    ASSERT_EQ(hidden->asked.size(), 1u);
    EXPECT_FLOAT_EQ(freeplay->GetLastEventOffset(), 7.0f);
    EXPECT_FLOAT_EQ(freeplay->GetLastEventStartTime(), EFreeplay::GetGameTime());
    EXPECT_TRUE(freeplay->WasRecentlyTriggered(hidden->GetClassName()));
    EXPECT_TRUE(hidden->IsScheduledStart());
    EXPECT_EQ(hidden->GetRunningNumber(), -1) << "numbered only when it shows";
    EXPECT_EQ(hidden->GetAttemptCount(), 1);
    EXPECT_EQ(freeplay->GetAttemptCount(), 1);
    // An attempt has been counted but no start: the total of started incidents goes up when the
    // incident is registered, the same moment at which it gets its number.
    EXPECT_EQ(freeplay->GetTriggeredCount(), 0);
    // the offset holds the next start back: 15 s + 7 s
    other->SetEnabled(true);
    // The hidden incident has done its part and is taken out, so a question after the pause can
    // come to the other one alone.
    hidden->SetEnabled(false);
    Specs("pause.xml", "<MinDurationBetweenEvents value=\"15\"/>");
    freeplay->LoadParameters(false, u"mod:Specs/pause.xml");
    // 15 s of pause and 7 s of offset are 22 s, at 20 ticks a second 440 ticks. After 439 the
    // other incident must not have been asked; the two ticks that follow reach past the limit, so
    // the test does not depend on which tick exactly opens the gate.
    RunTicks(freeplay, 20 * 22 - 1);
    EXPECT_TRUE(other->asked.empty());
    RunTicks(freeplay, 2);
    EXPECT_FALSE(other->asked.empty());
    // once it shows, the offset is gone
    ASSERT_TRUE(freeplay->RegisterEventStart(hidden, kit::Vector(), nullptr));
    EXPECT_FLOAT_EQ(freeplay->GetLastEventOffset(), 0.0f);
    EXPECT_FALSE(hidden->IsScheduledStart());
}

TEST_F(SchedulerTest, TheSameSeedChoosesTheSameIncidents)
{
    auto run = [this](int32_t seed)
    {
        EFreeplay* freeplay = StartWith(6, "<MinDurationBetweenEvents value=\"20\"/>", seed);
        for (int32_t i = 0; i < 6; ++i)
        {
            // The frequencies run 5, 8, 11, 14, 17 and 20, far below the values used for certain
            // starts, so the generator decides both when and which. Three of the six may come
            // first, which leaves a choice for the first start as well.
            At(freeplay, i)->SetAverageFrequency(5.0f + static_cast<float>(i) * 3.0f);
            At(freeplay, i)->SetMayAppearAsFirstEvent(i % 2 == 0);
        }
        // 20 ticks times 600 are 12000 ticks, ten minutes of game time. The list holds the order
        // of the starts and not their times, so two runs that differ in timing alone would compare
        // equal.
        std::vector<int32_t> started = Starts(freeplay, 20 * 600);
        EFreeplay::ClearEventCreators();
        return started;
    };
    const std::vector<int32_t> first = run(4242);
    // Makes sure there is something to compare: two empty or very short lists could be equal
    // without the seed having any part in it.
    EXPECT_GT(first.size(), 5u);
    EXPECT_EQ(run(4242), first);
    EXPECT_NE(run(99), first);
}

// ---- The sample freeplay map

// The first freeplay map's sandbox under data/: its bounds, a street path,
// two streets (the main road and the road north over the rail crossing),
// two houses, three civilians with an empty name and three "Unnamed"
// passers-by (a man, a woman and a kid); at the base (a house named
// "home_base") an ambulance, a paramedic pair and an emergency doctor; a
// land exit any vehicle leaves by; for the clean-up after incidents a tree,
// a spare car "ccar01", a car "vehicle_contam" and a gangsters' escape path
// "escapepath1"; a train "train1" of a locomotive and two cars on the rail
// path "train1" along the north, crossing 0 of a road with both gates,
// their lights and areas and two "railtrigger_01" triggers; the depot's gate
// "gate_depot" with its trigger; a spawn point "nomp_bus01" kept from
// multiplayer games and a trigger "traffic_north". The generator below
// writes it with the
// program's own writers; the test starts a freeplay on it through the game.
//
// To regenerate it after an intended change of a format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='FreeplaySampleMap*'
const SampleFile kSampleMapUses[] = {
    {"Prototypes/Persons/Samples/civilian.k7p", "data/data/prototypes/persons/samples/civilian.k7p"},
    {"Models/Persons/civilian.model", "data/data/models/persons/civilian.model"},
    {"Models/Persons/adult_anim.anim", "data/data/models/persons/adult_anim.anim"},
    {"Models/Objects/Misc/empty.MODEL", "data/data/models/objects/misc/empty.MODEL"},
    {"Prototypes/Houses/Samples/house.k7p", "data/data/prototypes/houses/samples/house.k7p"},
    {"Models/Houses/house.model", "data/data/models/houses/house.model"},
    {"Prototypes/Vehicles/Ambulance/rtw_crew.k7p", "data/data/prototypes/vehicles/ambulance/rtw_crew.k7p"},
    {"Models/Vehicles/Ambulance/rtw.model", "data/data/models/vehicles/ambulance/rtw.model"},
    {"Prototypes/Vehicles/Civil/civilcar.k7p", "data/data/prototypes/vehicles/civil/civilcar.k7p"},
    {"Models/Vehicles/van.model", "data/data/models/vehicles/van.model"},
    {"Models/Vehicles/Civil/car.model", "data/data/models/vehicles/civil/car.model"},
    {"Models/Persons/doctor.model", "data/data/models/persons/doctor.model"},
    {"Prototypes/Objects/Samples/trafficlight.k7p", "data/data/prototypes/objects/samples/trafficlight.k7p"},
    {"Models/Objects/trafficlight.model", "data/data/models/objects/trafficlight.model"},
    {"Prototypes/Objects/Equipment/roadblock.k7p", "data/data/prototypes/objects/equipment/roadblock.k7p"},
    {"Models/Objects/Equipment/roadblock.MODEL", "data/data/models/objects/equipment/roadblock.MODEL"},
    // the fire brigade at the base and the crates the fires take
    {"Prototypes/Vehicles/Fire/tlf.k7p", "data/data/prototypes/vehicles/fire/tlf.k7p"},
    {"Models/Vehicles/Fire/tlf.model", "data/data/models/vehicles/fire/tlf.model"},
    {"Prototypes/Vehicles/Parts/cannon.k7p", "data/data/prototypes/vehicles/parts/cannon.k7p"},
    {"Models/Vehicles/cannon.model", "data/data/models/vehicles/cannon.model"},
    {"Prototypes/Persons/Fire Department/firefighter.k7p",
     "data/data/prototypes/persons/fire department/firefighter.k7p"},
    {"Models/Persons/firefighter.model", "data/data/models/persons/firefighter.model"},
    {"Prototypes/Objects/Samples/crate.k7p", "data/data/prototypes/objects/samples/crate.k7p"},
    {"Prototypes/Objects/Samples/crate.smu", "data/data/prototypes/objects/samples/crate.smu"},
    {"Models/Objects/crate.model", "data/data/models/objects/crate.model"},
    {"Prototypes/Objects/Samples/hydrant.k7p", "data/data/prototypes/objects/samples/hydrant.k7p"},
};
// The first path is the one inside the game's data folder, the second the committed copy in the
// repository, which is in lower case. The file name matters beyond the map itself, as the start
// test expects the parameter files for map1 to be chosen for it.
constexpr const char* kSampleMap = "Maps/4100_fp1.k7m";
constexpr const char* kSampleMapRepo = "data/data/maps/4100_fp1.k7m";
// What the generator writes besides the map with the prototype writer: the
// passers-by of the medical incidents (a woman and a kid beside the civilian
// man), the ambulance service's people and the tree.
const SampleFile kSamplePassersBy[] = {
    {"Prototypes/Persons/Samples/civilian_woman.k7p",
     "data/data/prototypes/persons/samples/civilian_woman.k7p"},
    {"Prototypes/Persons/Samples/civilian_kid.k7p", "data/data/prototypes/persons/samples/civilian_kid.k7p"},
    {"Prototypes/Persons/Samples/paramedics.k7p", "data/data/prototypes/persons/samples/paramedics.k7p"},
    {"Prototypes/Persons/Samples/doctor.k7p", "data/data/prototypes/persons/samples/doctor.k7p"},
    // the paramedic pair's model with its stretcher sequence
    {"Models/Persons/paramedics.model", "data/data/models/persons/paramedics.model"},
    // a tree tall enough to fall as a log
    {"Prototypes/Objects/Trees/tree01.k7p", "data/data/prototypes/objects/trees/tree01.k7p"},
    {"Models/Objects/Trees/tree01.MODEL", "data/data/models/objects/trees/tree01.MODEL"},
};
// What the fire incidents' objects add: a forest tree that burns as
// forest, and the gas and bomb spots (one fire object of the explosion's
// material each).
const SampleFile kSampleFireSpots[] = {
    {"Prototypes/Objects/Trees/tree02.k7p", "data/data/prototypes/objects/trees/tree02.k7p"},
    {"Prototypes/Objects/Trees/tree02.smu", "data/data/prototypes/objects/trees/tree02.smu"},
    {"Prototypes/Objects/Misc/gasexplosion.k7p", "data/data/prototypes/objects/misc/gasexplosion.k7p"},
    {"Prototypes/Objects/Misc/gasexplosion.smu", "data/data/prototypes/objects/misc/gasexplosion.smu"},
    {"Prototypes/Objects/Misc/bombexplosion.k7p", "data/data/prototypes/objects/misc/bombexplosion.k7p"},
    {"Prototypes/Objects/Misc/bombexplosion.smu", "data/data/prototypes/objects/misc/bombexplosion.smu"},
};

// Builds the sample map and tests games on it. MakeMap writes the prototypes, fills the scene and
// saves it; the first test compares that result with the committed files. The other tests do not
// call it: they copy the committed map and start a freeplay on it through the game.
class FreeplaySampleMapTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        // The folders must exist before samples are copied into them or prototypes are saved
        // there. The copies come before the scan, so that it can find their prototypes when a map
        // is loaded.
        for (const char* folder : {"Maps", "Specs", "Prototypes/Houses/Samples", "Prototypes/Persons/Samples",
                                   "Prototypes/Objects/Trees", "Prototypes/Objects/Misc"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        CopyCommittedSamples(kSamplePassersBy);
        CopyCommittedSamples(kSampleFireSpots);
        ScanCommittedSamples(kSampleMapUses);
        ERouteFinder::Create();
    }
    void TearDown() override
    {
        // Reset first, because the start test installs a hook that refers to a local list, which
        // no longer exists at this point. The game may be missing, as the comparison test never
        // creates one, so the mission is taken off it only if it is there.
        GetSessionHooks() = SessionHooks();
        EFreeplay::ClearEventCreators();
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
        ECommandManager::Destroy();
    }

    // A civilian of the gender (1 woman, 2 kid) made like the sample man.
    void WritePasserBy(const SampleFile& file, const char16_t* name, int32_t gender)
    {
        // Saves one passer-by prototype. They share the civilian's model and differ in the gender,
        // the name and the walking speed, 0.9 for the kid and 1.1 otherwise. Changing a value here
        // changes the saved file, which is compared with the committed one. The ASSERT below
        // requires the helper to return void.
        EPersonPrototype prototype(BLWString(u""), BLWString(name), Mod(file.mod));
        prototype.mModelName = BLWString(u"mod:Models/Persons/civilian.model");
        prototype.mMaterial = BLString("Standard");
        prototype.mGender = gender;
        prototype.SetDefaultAnimation(BLString("idle"));
        PrototypeAnimation walk;
        walk.mName = BLString("walk");
        walk.mMode = 1;
        walk.mSpeed = gender == 2 ? 0.9f : 1.1f;
        prototype.InsertAnimation(walk);
        prototype.CreatePersistentModel();
        ASSERT_TRUE(prototype.Save()) << file.mod;
    }

    // A squad member of the ambulance service made like the sample man, with
    // its commands; a paramedic pair has the stretcher animation.
    void WriteMedic(const SampleFile& file, const char16_t* name, bool pair)
    {
        EPersonPrototype prototype(BLWString(u""), BLWString(name), Mod(file.mod));
        prototype.mModelName =
            BLWString(pair ? u"mod:Models/Persons/paramedics.model" : u"mod:Models/Persons/doctor.model");
        prototype.mMaterial = BLString("Standard");
        prototype.mRole = kPersonRoleSquad;
        prototype.mSquadType = 3; // the ambulance service
        prototype.mCollision = true;
        prototype.SetDefaultAnimation(BLString("idle"));
        // These four commands are common to the pair and the doctor. Lifting and handling the
        // stretcher is added for the pair further down, together with the animation it needs, so
        // the doctor cannot be told to do it.
        for (const char* command : {"MoveTo", "Heal", "EnterCar", "run"})
            prototype.AddCommand(BLString(command));
        if (pair)
        {
            // the stretcher is laid down once, not in a loop
            PrototypeAnimation put;
            put.mName = BLString("paramedicput");
            put.mMode = 0;
            prototype.InsertAnimation(put);
            prototype.AddCommand(BLString("Lift"));
            prototype.AddCommand(BLString("paramedicput"));
            prototype.AddCommand(BLString("paramedicget"));
        }
        prototype.CreatePersistentModel();
        ASSERT_TRUE(prototype.Save()) << file.mod;
    }

    // The fire incidents' places: crates beside the northern house, a
    // forest of three trees round the "FORESTFIRE" tree in the west, three
    // hidden "Christmastree" trees by the main road, the gas spot among the
    // crates and the bomb spot beside a crate by the southern house, and a
    // fire engine with a firefighter at the base.
    void AddFireIncidentObjects()
    {
        // Makes a fire object with its soot patch and its small and large flame effects. Each
        // prototype below takes exactly one, so the fixed id of 1 stays unique within a prototype.
        // The result is handed over to the prototype, which owns it from then on.
        auto fireChild = [](const char* name, float height, float outer, const char* material)
        {
            auto fire = std::make_unique<EPrototypeFireChild>(BLWString(name), kit::Vector(0, 0, height),
                                                              20.0f, outer, BLString(material));
            fire->mId = 1;
            // a small soot mark under the fire
            std::vector<SmutPatchPoint> patch(4);
            for (size_t k = 0; k < patch.size(); ++k)
            {
                // The index counts along x first and then along y: 0 is (-20, -20), 1 is (20,
                // -20), 2 is (-20, 20) and 3 is (20, 20). The texture coordinates take the same
                // pattern with 0 and 1, so the mark covers the square of 40 once, with its normals
                // pointing up.
                patch[k].position[0] = static_cast<float>(k % 2) * 40.0f - 20.0f;
                patch[k].position[1] = static_cast<float>(k / 2) * 40.0f - 20.0f;
                patch[k].normal[2] = 1.0f;
                patch[k].u = static_cast<float>(k % 2);
                patch[k].v = static_cast<float>(k / 2);
            }
            // The two sizes have to agree with the number of points, here 2 times 2 for the four
            // made above.
            fire->SetSmutPatch(std::move(patch), 2, 2);
            fire->AddSmallFireEffect(BLString("smallfire01"), kit::Vector(0, 0, 0), kit::Vector(0, 0, 0));
            fire->AddLargeFireEffect(BLString("largefire01"), kit::Vector(0, 0, 10), kit::Vector(0, 0, 0));
            return fire;
        };
        {
            // Uses the model of the other tree, which MakeMap has written by then. The prototypes
            // of this block and the next are saved before the objects are placed; the objects then
            // take them from the manager by file name.
            EPrototype tree(0, BLWString(u""), BLWString(u"Forest Tree"), Mod(kSampleFireSpots[0].mod));
            tree.mModelName = BLWString(u"mod:Models/Objects/Trees/tree01.MODEL");
            tree.mCollision = true;
            tree.AddCommand(BLString("Extinguish"));
            // the crown burns in the upper half of the tree, above the
            // foliage's widest part, where a player sees its flames
            tree.AddFireChild(fireChild("Crown", 450.0f, 120.0f, "treeLarge"));
            ASSERT_TRUE(tree.Save());
        }
        for (const auto& [file, name, material] :
             {std::tuple{kSampleFireSpots[2].mod, u"GASEXPLOSION", "gasexplosion"},
              std::tuple{kSampleFireSpots[4].mod, u"BOMBEXPLOSION", "bombexplosion"}})
        {
            EPrototype spot(0, BLWString(u""), BLWString(name), Mod(file));
            spot.mModelName = BLWString(u"mod:Models/Objects/Misc/empty.MODEL");
            // The spot's model is the empty one, so the fire object is what the prototype adds.
            // Its material differs between the two spots and is the name that tells a gas
            // explosion from a bomb.
            spot.AddFireChild(fireChild("Blast", 10.0f, 150.0f, material));
            ASSERT_TRUE(spot.Save());
        }
        // looked up by file name: a new scan would drop the prototypes the
        // placed objects already use
        EPrototypeManager* manager = EPrototypeManager::GetInstance();
        struct Placed
        {
            const char* prototype;
            int32_t id;
            const char16_t* name;
            kit::Vector position;
        };
        // The ids continue after those in MakeMap, which end at 570, and stop before the hydrants
        // at 740, so no id is used twice on the map. Names may repeat: the three Christmas trees
        // share one.
        const Placed placed[] = {
            {"Prototypes/Objects/Samples/crate.k7p", 600, u"crate_north1", kit::Vector(3400, 5200, 0)},
            {"Prototypes/Objects/Samples/crate.k7p", 610, u"crate_north2", kit::Vector(2600, 4800, 0)},
            {"Prototypes/Objects/Samples/crate.k7p", 620, u"crate_south", kit::Vector(6300, 2800, 0)},
            {"Prototypes/Objects/Trees/tree02.k7p", 630, u"FORESTFIRE", kit::Vector(1500, 5500, 0)},
            {"Prototypes/Objects/Trees/tree02.k7p", 640, u"forest1", kit::Vector(1300, 5650, 0)},
            {"Prototypes/Objects/Trees/tree02.k7p", 650, u"forest2", kit::Vector(1700, 5400, 0)},
            {"Prototypes/Objects/Trees/tree02.k7p", 660, u"forest3", kit::Vector(1500, 5850, 0)},
            {"Prototypes/Objects/Trees/tree02.k7p", 670, u"Christmastree", kit::Vector(6500, 4400, 0)},
            {"Prototypes/Objects/Trees/tree02.k7p", 680, u"Christmastree", kit::Vector(7000, 4400, 0)},
            {"Prototypes/Objects/Trees/tree02.k7p", 690, u"Christmastree", kit::Vector(7500, 4400, 0)},
            {"Prototypes/Objects/Misc/gasexplosion.k7p", 700, u"gas_north", kit::Vector(3450, 5120, 0)},
            {"Prototypes/Objects/Misc/bombexplosion.k7p", 710, u"bomb_south", kit::Vector(6380, 2760, 0)},
            {"Prototypes/Vehicles/Fire/tlf.k7p", 720, u"tlf", kit::Vector(5600, 3000, 0)},
            {"Prototypes/Persons/Fire Department/firefighter.k7p", 730, u"firefighter",
             kit::Vector(5800, 3150, 0)},
        };
        for (const Placed& p : placed)
        {
            // A null here means that the file is not known to the manager, usually because it is
            // missing from the list of samples the set-up scans.
            EPrototype* prototype = manager->GetPrototype(Mod(p.prototype));
            ASSERT_NE(prototype, nullptr) << p.prototype;
            EActor* actor = mScene->CreateObject(prototype, p.id);
            ASSERT_NE(actor, nullptr) << p.prototype;
            actor->SetName(BLWString(p.name));
            EActor::AsGenericObject(actor)->SetPosition(p.position);
        }
        for (const int32_t unit : {720, 730})
            EActor::AsGenericObject(mScene->GetActor(unit))->SetCommandable(true, 0);
    }

    // The hydrants a firefighter's hose is coupled to where the engine's
    // cannon cannot reach: by the main road in front of the northern house,
    // between the southern house and the base's house, and at the forest's
    // edge, each within a hose's walk of what burns about it.
    void AddFireHydrants()
    {
        EPrototype* prototype =
            EPrototypeManager::GetInstance()->GetPrototype(Mod("Prototypes/Objects/Samples/hydrant.k7p"));
        ASSERT_NE(prototype, nullptr);
        const std::tuple<int32_t, const char16_t*, kit::Vector> hydrants[] = {
            {740, u"Hydrant_north", kit::Vector(3300, 4250, 0)},
            {741, u"Hydrant_south", kit::Vector(5500, 2350, 0)},
            {742, u"Hydrant_forest", kit::Vector(1950, 5250, 0)},
        };
        for (const auto& [id, name, position] : hydrants)
        {
            EActor* actor = mScene->CreateObject(prototype, id);
            ASSERT_NE(actor, nullptr);
            actor->SetName(BLWString(name));
            EActor::AsGenericObject(actor)->SetPosition(position);
        }
    }

    // The first view of a game on the map: the scene's start camera,
    // turned and as high as the scene's own, looking at the ambulance
    // service's squad in front of its base.
    void AddStartCamera()
    {
        // Works backwards from the point to look at: it takes the direction of the start rotation,
        // follows it from the given height down to the ground, and moves the camera back by that
        // distance. The rotation and height stay as they were; just x and y change.
        ESceneCamera* camera = mScene->GetCamera();
        ASSERT_NE(camera, nullptr);
        const kit::Vector rotation = mScene->GetCameraStartRotation();
        const float height = mScene->GetCameraStartPosition().z;
        camera->SetOrientation(rotation);
        const kit::Vector ahead = camera->GetRotationMatrix().Column(0);
        // The height is divided by the downward part of the direction next. With a level view that
        // would be a division by 0, and with one pointing up the ground would lie behind the
        // camera.
        ASSERT_LT(ahead.z, -0.1f) << "the start camera looks down";
        // the ground point the view's middle falls on, from the camera
        const float along = height / -ahead.z;
        const kit::Vector squad(5300.0f, 2900.0f, 0.0f);
        // For example, with a height of 1000 and a direction of (0.6, 0, -0.8) the distance is
        // 1250, and the camera stands 750 west of the squad, at x 4550. Following the view by 1250
        // then ends at x 5300 and height 0.
        mScene->SetCameraStart(kit::Vector(squad.x - ahead.x * along, squad.y - ahead.y * along, height),
                               rotation);
    }

    // Makes the map from nothing, and the order matters: prototypes are written first, then
    // scanned, then the commands are made, and after that objects are placed. The file is written
    // last, so a later change to the scene would not reach it. Other tests use the ids, names and
    // positions set here, and a change to one of them also means regenerating the committed
    // sample.
    void MakeMap()
    {
        EPrototypeManager* manager = EPrototypeManager::GetInstance();
        WritePasserBy(kSamplePassersBy[0], u"Civilian Woman", 1);
        WritePasserBy(kSamplePassersBy[1], u"Civilian Kid", 2);
        // the committed pair, on the adults' skeleton, so that the adults'
        // set joins it as in the game
        WriteData(kSamplePassersBy[4].mod,
                  vxtest::ReadFileBytes(vxtest::SourceDir() / kSamplePassersBy[4].repo));
        WriteMedic(kSamplePassersBy[2], u"Paramedics", true);
        WriteMedic(kSamplePassersBy[3], u"Emergency Doctor", false);
        // The tree's model has to exist before the prototypes that name it. It is a plain box 300
        // high on a base of 40 by 40, tall enough to leave a log when it is felled.
        WriteData(kSamplePassersBy[6].mod, prototest::BoxGltf(40.0f, 40.0f, 300.0f));
        {
            EPrototype tree(0, BLWString(u""), BLWString(u"Tree"), Mod(kSamplePassersBy[5].mod));
            tree.mModelName = BLWString(u"mod:Models/Objects/Trees/tree01.MODEL");
            tree.mCollision = true;
            ASSERT_TRUE(tree.Save());
        }
        // Makes the manager read the files just written. From here on no new scan may follow,
        // since the placed objects hold on to the prototypes it knows.
        manager->ScanPrototypes();
        // the units take the commands of their prototypes
        ECommandManager::Create();
        ECommandManager::GetInstance()->CreateAll();
        // The bounds are 10000 by 8000. Incidents keep 1000 away from them, which gives the area
        // from (1000, 1000) to (9000, 7000) that the start test expects.
        EPolygon& bounds = mScene->GetMapBoundary();
        for (const kit::Vector& corner : {kit::Vector(0, 0, 0), kit::Vector(10000, 0, 0),
                                          kit::Vector(10000, 8000, 0), kit::Vector(0, 8000, 0)})
            bounds.AddPoint(corner, false);
        struct Placed
        {
            const char* prototype;
            int32_t id;
            const char16_t* name;
            kit::Vector position;
        };
        // Tests address these objects by id: 100 is the northern house, 220 a civilian standing
        // apart from the others, 400 the tree and 410 the spare car. The civilians come in two
        // groups, with an empty name and with the name "Unnamed"; the second group is the one
        // meant for medical incidents, so the two must not be mixed.
        const Placed placed[] = {
            {"Prototypes/Houses/Samples/house.k7p", 100, u"house_north", kit::Vector(3000, 5000, 0)},
            {"Prototypes/Houses/Samples/house.k7p", 110, u"house_south", kit::Vector(6000, 2500, 0)},
            {"Prototypes/Persons/Samples/civilian.k7p", 200, u"", kit::Vector(4000, 4000, 0)},
            {"Prototypes/Persons/Samples/civilian.k7p", 210, u"", kit::Vector(4500, 3800, 0)},
            {"Prototypes/Persons/Samples/civilian.k7p", 220, u"", kit::Vector(7000, 6000, 0)},
            // passers-by that freeplay's medical incidents may strike
            {"Prototypes/Persons/Samples/civilian.k7p", 230, u"Unnamed", kit::Vector(5000, 4300, 0)},
            {"Prototypes/Persons/Samples/civilian_woman.k7p", 240, u"Unnamed", kit::Vector(5600, 4400, 0)},
            {"Prototypes/Persons/Samples/civilian_kid.k7p", 250, u"Unnamed", kit::Vector(5300, 4500, 0)},
            // the ambulance service at its base
            {"Prototypes/Houses/Samples/house.k7p", 120, u"home_base", kit::Vector(5000, 2000, 0)},
            // the ambulance a player orders, which a player drives, empties and
            // sends home
            {"Prototypes/Vehicles/Ambulance/rtw_crew.k7p", 300, u"rtw", kit::Vector(5000, 3000, 0)},
            {"Prototypes/Persons/Samples/paramedics.k7p", 310, u"paramedics", kit::Vector(5300, 3100, 0)},
            {"Prototypes/Persons/Samples/doctor.k7p", 320, u"doctor", kit::Vector(5400, 3200, 0)},
            // what the clean-up after incidents works on
            {"Prototypes/Objects/Trees/tree01.k7p", 400, u"tree01", kit::Vector(2000, 6500, 0)},
            {"Prototypes/Vehicles/Civil/civilcar.k7p", 410, u"ccar01", kit::Vector(7500, 2000, 0)},
            {"Prototypes/Vehicles/Civil/civilcar.k7p", 420, u"vehicle_contam", kit::Vector(8000, 6500, 0)},
            // the train on its rail along y 7000, heading west
            {"Prototypes/Vehicles/Civil/civilcar.k7p", 500, u"train1", kit::Vector(9600, 7000, 0)},
            {"Prototypes/Vehicles/Civil/civilcar.k7p", 510, u"train1", kit::Vector(9900, 7000, 0)},
            {"Prototypes/Vehicles/Civil/civilcar.k7p", 520, u"train1", kit::Vector(10200, 7000, 0)},
            // crossing 0 of the road at x 5000: gates and lights south (a)
            // and north (b) of the rail
            {"Prototypes/Objects/Equipment/roadblock.k7p", 530, u"railgate_a01", kit::Vector(4850, 6750, 0)},
            {"Prototypes/Objects/Equipment/roadblock.k7p", 540, u"railgate_b01", kit::Vector(5150, 7250, 0)},
            {"Prototypes/Objects/Samples/trafficlight.k7p", 550, u"railgatelight_a01",
             kit::Vector(4750, 6700, 0)},
            {"Prototypes/Objects/Samples/trafficlight.k7p", 560, u"railgatelight_b01",
             kit::Vector(5250, 7300, 0)},
            // the depot's gate beside the base
            {"Prototypes/Objects/Equipment/roadblock.k7p", 570, u"gate_depot", kit::Vector(5600, 1600, 0)},
        };
        for (const Placed& p : placed)
        {
            EPrototype* prototype = manager->GetPrototype(Mod(p.prototype));
            ASSERT_NE(prototype, nullptr) << p.prototype;
            EActor* actor = mScene->CreateObject(prototype, p.id);
            ASSERT_NE(actor, nullptr);
            actor->SetName(BLWString(p.name));
            EActor::AsGenericObject(actor)->SetPosition(p.position);
        }
        // The ambulance, the paramedic pair and the doctor are put under command; the passers-by
        // and the cars of the clean-up are not.
        for (const int32_t unit : {300, 310, 320})
            EActor::AsGenericObject(mScene->GetActor(unit))->SetCommandable(true, 0);
        auto* exit = new EntryExitPoint();
        exit->mKind = EntryExitPoint::kExit;
        exit->mMode = EntryExitPoint::kLand;
        exit->mPosition = kit::Vector(600, 3000, 0);
        exit->mDirection = kit::Vector(-1, 0, 0);
        exit->mLength = 200.0f;
        exit->mVehicleType = 500;
        mScene->AddEntryExitPoint(exit);
        // ordered vehicles come in at the main road's west end, heading east
        auto* entry = new EntryExitPoint();
        // Stands on the line of the main road, y 4050, and points along x, so that a vehicle
        // coming in is already on the road and facing the right way.
        entry->mKind = EntryExitPoint::kEntry;
        entry->mMode = EntryExitPoint::kLand;
        entry->mPosition = kit::Vector(600, 4050, 0);
        entry->mDirection = kit::Vector(1, 0, 0);
        entry->mLength = 400.0f;
        entry->mVehicleType = 500;
        mScene->AddEntryExitPoint(entry);
        auto* street = new EPath();
        ASSERT_EQ(mScene->AddActor(street, false), street);
        street->SetName(BLWString(u"street01"));
        // a map keeps a path's centre line; the lanes are made from it
        street->GetCentreLine().AddPoint(kit::Vector(1000, 4050, 0), false);
        street->GetCentreLine().AddPoint(kit::Vector(9000, 4050, 0), false);
        // Comes after the points, since the widths belong to the line's segments and there are
        // none before.
        street->UpdateWidths(true);
        // the road network of the route finder: the main road from the land
        // exit east, and the road north from it over the rail crossing
        struct Road
        {
            std::vector<kit::Vector> points;
        };
        // Both roads contain the point (5000, 4050): it is the middle point of the main road and
        // the first of the road north. The main road needs no bend there; the extra point is what
        // gives the two a common place to meet. It is also why the start test finds roads of three
        // and two points.
        for (const Road& road :
             {Road{{kit::Vector(600, 4050, 0), kit::Vector(5000, 4050, 0), kit::Vector(9000, 4050, 0)}},
              Road{{kit::Vector(5000, 4050, 0), kit::Vector(5000, 7600, 0)}}})
        {
            auto* lane = static_cast<EStreet*>(mScene->CreateStreet());
            ASSERT_NE(lane, nullptr);
            lane->SetStreetType(EStreet::kCarStreet);
            lane->SetTerrainType(BLString(EStreet::kDefaultTerrain));
            for (const kit::Vector& point : road.points)
                lane->GetCentreLine().AddPoint(point, false);
            // a width for each segment, from its first point
            size_t index = 0;
            // A line of n points has n - 1 segments. With three points the counter is 1 and 2 for
            // the first two, which get a width, and 3 for the last, from which no segment starts.
            for (const EPolygonPoint* point : lane->GetCentreLine().GetPoints())
                if (++index < road.points.size())
                    lane->SetWidth(point, 300.0f, false);
            // Has to follow the widths, because the sides are laid out from the centre line and
            // the width of each segment.
            lane->RebuildSides();
        }
        auto* escape = new EPath();
        ASSERT_EQ(mScene->AddActor(escape, false), escape);
        escape->SetName(BLWString(u"escapepath1"));
        escape->GetCentreLine().AddPoint(kit::Vector(1500, 1500, 0), false);
        escape->GetCentreLine().AddPoint(kit::Vector(700, 1500, 0), false);
        escape->UpdateWidths(true);
        auto* rail = new EPath();
        ASSERT_EQ(mScene->AddActor(rail, false), rail);
        rail->SetName(BLWString(u"train1"));
        rail->mCollisionMode = 1;
        // The order of the points gives the direction: from x 9500 down to 500, so the line runs
        // west.
        rail->GetCentreLine().AddPoint(kit::Vector(9500, 7000, 0), false);
        rail->GetCentreLine().AddPoint(kit::Vector(500, 7000, 0), false);
        rail->UpdateWidths(true);
        // a square outline of the half size around the point
        auto square = [](EPolygon& outline, float x, float y, float half)
        {
            // Goes round the four corners in one direction, so the outline does not cross itself.
            // Around (5000, 6750) with a half size of 150 it runs from 4850 to 5150 in x and from
            // 6600 to 6900 in y.
            outline.SetRecordUndo(false);
            for (const auto& [dx, dy] : {std::pair{-half, -half}, {half, -half}, {half, half}, {-half, half}})
                outline.AddPoint(x + dx, y + dy, 0.0f, false);
        };
        for (const auto& [name, y] :
             {std::pair{u"railgatearea_a01", 6750.0f}, {u"railgatearea_b01", 7250.0f}})
        {
            auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
            ASSERT_NE(area, nullptr);
            area->SetName(BLWString(name));
            area->SetTerrainType(BLString("Road"));
            EPolygon outline;
            // The two areas cover y 6600 to 6900 and 7100 to 7400, one on either side of the rail
            // at 7000, and leave a strip of 200 with the rail itself free.
            square(outline, 5000.0f, y, 150.0f);
            area->SetOutline(outline);
            area->RebuildVolume();
        }
        struct Zone
        {
            const char16_t* name;
            float x;
            float y;
            int32_t detect;
        };
        // The two rail triggers share a name because they serve the same crossing, one on the road
        // south of it and one north. Their squares, y 6250 to 6550 and 7450 to 7750, do not touch
        // the gate areas. The depot's trigger has the name and the position of its gate and reacts
        // to persons and vehicles, so its two flags are joined.
        const Zone zones[] = {
            {u"railtrigger_01", 5000.0f, 6400.0f, ETrigger::kDetectPersons},
            {u"railtrigger_01", 5000.0f, 7600.0f, ETrigger::kDetectPersons},
            {u"gate_depot", 5600.0f, 1600.0f, ETrigger::kDetectPersons | ETrigger::kDetectVehicles},
            {u"traffic_north", 3000.0f, 4000.0f, ETrigger::kDetectVehicles},
        };
        for (const Zone& zone : zones)
        {
            auto* trigger = static_cast<ETrigger*>(mScene->CreateTrigger());
            ASSERT_NE(trigger, nullptr);
            trigger->SetName(BLWString(zone.name));
            trigger->mDetectFlags = zone.detect;
            EPolygon outline;
            square(outline, zone.x, zone.y, 150.0f);
            trigger->SetOutline(outline);
            trigger->SetHeight(300.0f);
            // Needs the outline and the height to be set, as the volume is built from both.
            trigger->RebuildVolume();
        }
        auto* nomp = static_cast<ESpawnPoint*>(mScene->CreateSpawnPoint());
        ASSERT_NE(nomp, nullptr);
        nomp->SetName(BLWString(u"nomp_bus01"));
        nomp->SetPositionRaw(kit::Vector(9000, 1000, 0));
        nomp->SetActive(true, true);
        AddFireIncidentObjects();
        AddFireHydrants();
        AddStartCamera();
        ASSERT_TRUE(WriteSceneAsMap(kSampleMap));
    }
};

TEST_F(FreeplaySampleMapTest, TheCommittedMapIsWhatTheWritersWrite)
{
    MakeMap();
    // When samples are regenerated, the new files are committed first and the comparisons below
    // then run against them. In a normal run nothing in the repository is touched, and a
    // difference makes the test fail.
    if (vxtest::RegeneratingSamples())
    {
        CommitSample(kSampleMap, kSampleMapRepo);
        for (const SampleFile& file : kSamplePassersBy)
            CommitSample(file.mod, file.repo);
        for (const SampleFile& file : kSampleFireSpots)
            CommitSample(file.mod, file.repo);
    }
    // The map read here is the one MakeMap has just written, not a copy of the committed file. The
    // prototypes that MakeMap saves have likewise replaced the copies from the set-up, so the
    // checks below compare fresh output as well.
    EXPECT_TRUE(vxtest::MatchesCommittedSample(vxtest::SourceDir() / kSampleMapRepo, ReadData(kSampleMap)));
    CheckCommittedSamples(kSamplePassersBy);
    CheckCommittedSamples(kSampleFireSpots);
}

TEST_F(FreeplaySampleMapTest, AFreeplayStartsOnItThroughTheGame)
{
    CopyCommittedSample(kSampleMap, kSampleMapRepo);
    ASSERT_TRUE(EFreeplay::SetEventCreator("EFPRandomFire", MakeScripted));
    // These files go into the game's own data folder and not into a mod. The three layers are the
    // same as in the controller test: a worth from the base file, a budget from the map's file and
    // earnings from the challenge file.
    WriteData(
        "Specs/freeplayparameters.xml",
        "<f><events><EFPRandomFire><Worth value=\"4\"/></EFPRandomFire></events><Seed value=\"9\"/></f>");
    WriteData("Specs/fp_params_map1.xml", "<f><StartBudget value=\"777\"/></f>");
    WriteData("Specs/fp_params_map1_challenge.xml", "<f><Earnings value=\"55\"/></f>");
    std::vector<std::string> tips;
    GetSessionHooks().clearObjectives = [&tips](const BLWString& list) { tips.push_back(U(list)); };
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    mConsole->Forget();
    ASSERT_TRUE(game->StartFreeplay(EFreeplay::kChallenge, BLWString(u"4100_fp1.k7m")));
    EFreeplay* freeplay = EFreeplay::GetController();
    ASSERT_NE(freeplay, nullptr);
    EXPECT_EQ(game->GetMission(), freeplay);
    EXPECT_EQ(freeplay->GetSubMode(), EFreeplay::kChallenge);
    EXPECT_EQ(U(freeplay->GetMapName()), "4100_fp1.k7m");
    EXPECT_EQ(tips, std::vector<std::string>{"FREEPLAY_TIPS"});
    // the base file, the map's and the challenge's
    ASSERT_EQ(freeplay->GetEvents().size(), 1u);
    EFreeplayEvent* fire = freeplay->GetEvents()[0].get();
    EXPECT_FLOAT_EQ(fire->GetWorth(), 4.0f);
    EXPECT_EQ(freeplay->GetBudget(), 777);
    EXPECT_EQ(freeplay->GetParameters().mEarnings, 55);
    // the incident's area: the map's bounds, 1000 inside
    EXPECT_FLOAT_EQ(fire->GetAreaMin().x, 1000.0f);
    EXPECT_FLOAT_EQ(fire->GetAreaMin().y, 1000.0f);
    EXPECT_FLOAT_EQ(fire->GetAreaMax().x, 9000.0f);
    EXPECT_FLOAT_EQ(fire->GetAreaMax().y, 7000.0f);
    EXPECT_NE(mScene->GetActor(100), nullptr) << "the map's house";
    EXPECT_NE(mScene->GetActor(220), nullptr) << "the map's civilian";
    // the two roads come back as streets with their widths
    std::vector<int32_t> roadPoints;
    mScene->ForEachActor(
        [&roadPoints](EActor* actor)
        {
            if (actor->GetType() != kActorStreet)
                return;
            const auto* road = static_cast<const EStreet*>(actor);
            roadPoints.push_back(road->GetCentreLine().GetPoints().GetCount());
            EXPECT_FLOAT_EQ(road->GetWidth(*road->GetCentreLine().GetPoints().begin()), 300.0f);
        });
    // Sorted so that the comparison does not depend on the order in which the scene hands out its
    // actors.
    std::sort(roadPoints.begin(), roadPoints.end());
    EXPECT_EQ(roadPoints, (std::vector<int32_t>{2, 3}));
}

// A campaign game holds its mission's fixed weather on the scene, tick by
// tick: each effect shows above 0.01 (the fog too, though the fog alone
// would show from 0.005), and a colour text that does not read keeps the
// fog's colour.
TEST_F(FreeplaySampleMapTest, TheCampaignHoldsItsMissionsFixedWeather)
{
    CopyCommittedSample(kSampleMap, kSampleMapRepo);
    WriteData("Specs/freeplayparameters.xml", "<f><events/></f>");
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    ASSERT_TRUE(game->StartFreeplay(EFreeplay::kMissions, BLWString(u"4100_fp1.k7m")));
    EFreeplay* freeplay = EFreeplay::GetController();
    ASSERT_NE(freeplay, nullptr);
    struct Case
    {
        float fog;
        const char16_t* color;
        float rain;
        float snow;
        float storm;
        float wind;
        bool fogOn;
        uint8_t rgb[3];
    };
    // The rows depend on each other: "green" does not read as a colour, so the second row expects
    // the orange of the first, 255, 128, 0. There the fog of 0.008 is set but not shown, and the
    // storm of 0.01 is not above the limit. In the third row 10, 20 and 30 are hexadecimal for 16,
    // 32 and 48, the part after the colon does not disturb them, and a fog of 1.5 is not cut to 1.
    for (const Case& c :
         std::vector<Case>{{0.5f, u"ff8000", 0.25f, 0.125f, 0.75f, 0.375f, true, {255, 128, 0}},
                           {0.008f, u"green", 0.005f, 0.0f, 0.01f, 0.0f, false, {255, 128, 0}},
                           {1.5f, u"102030:40", 1.0f, 0.5f, 0.0f, 1.0f, true, {16, 32, 48}}})
    {
        // The mission is changed in place while the game runs, and one tick must carry the new
        // values to the scene. That would fail if the weather were applied just once at the start.
        FreeplayMission& mission = freeplay->GetMission();
        mission.mFogIntensity = c.fog;
        mission.mFogColor = BLWString(c.color);
        mission.mRainIntensity = c.rain;
        mission.mSnowIntensity = c.snow;
        mission.mStormIntensity = c.storm;
        mission.mWindIntensity = c.wind;
        game->UpdateTick();
        const std::string at = U(BLWString(c.color));
        EXPECT_FLOAT_EQ(mScene->GetFog().GetIntensity(), c.fog) << at;
        EXPECT_EQ(mScene->GetFog().GetMode(), c.fogOn ? 1 : 0) << at;
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(mScene->GetFog().GetColorComponent(i), c.rgb[i]) << at << " " << i;
        EXPECT_FLOAT_EQ(mScene->GetRain().GetIntensity(), c.rain) << at;
        EXPECT_EQ(mScene->GetRain().IsActive(), c.rain > 0.01f) << at;
        EXPECT_FLOAT_EQ(mScene->GetSnow().GetIntensity(), c.snow) << at;
        EXPECT_EQ(mScene->GetSnow().IsVisible(), c.snow > 0.01f) << at;
        EXPECT_FLOAT_EQ(mScene->GetStorm().GetIntensity(), c.storm) << at;
        EXPECT_EQ(mScene->GetStorm().IsVisible(), c.storm > 0.01f) << at;
        EXPECT_FLOAT_EQ(mScene->GetWind().GetStrength(), c.wind) << at;
    }
}

TEST_F(FreeplaySampleMapTest, TwoGameDaysOfWeatherAndTimeZonesAndTheWeathersRecordComesBack)
{
    CopyCommittedSample(kSampleMap, kSampleMapRepo);
    WriteData("Specs/freeplayparameters.xml",
              vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/specs/freeplayparameters.xml"));
    // Made before the freeplay starts, so that the start can fill it with the climate from the
    // parameter file.
    EWeatherStateMachine* weather = EWeatherStateMachine::Create();
    // Destroys the weather when the test body is left, also when an ASSERT returns early. The
    // fixture does not do this itself, and a machine left over would be met by the next test.
    struct Destroyer
    {
        ~Destroyer() { EWeatherStateMachine::Destroy(); }
    } destroyer;
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    ASSERT_TRUE(game->StartFreeplay(EFreeplay::kEndless, BLWString(u"4100_fp1.k7m")));
    EFreeplay* freeplay = EFreeplay::GetController();
    ASSERT_NE(freeplay, nullptr);
    // the shipped climate: the states incidents ask for by name
    const EWeatherStateList& states = weather->GetStates();
    ASSERT_EQ(states.GetCount(), 6);
    for (const char16_t* name :
         {u"fair", u"light rain", u"heavy rain", u"storm", u"thunderstorm", u"snowstorm"})
        EXPECT_NE(states.FindState(BLWString(name)), nullptr) << U(BLWString(name));

    std::vector<std::string> sequence = {U(weather->GetCurrentStateName())};
    std::vector<std::pair<int32_t, int32_t>> zoneChanges;
    int32_t zone = freeplay->GetCurrentTimeZoneIndex();
    int32_t midnights = 0;
    int32_t lastHour = mScene->GetTimeOfDay().hours;
    int32_t completedBlends = 0;
    float lowestFog = 10.0f;
    float highestRain = 0.0f;
    // Runs on to 8 o'clock after the second midnight, because the last expected change of zone
    // comes at 6. The limit on the ticks ends the loop if the clock should stand still; the check
    // for two midnights then fails.
    for (int32_t tick = 0; tick < 200000 && (midnights < 2 || mScene->GetTimeOfDay().hours < 8); ++tick)
    {
        // Taken before the tick, since the transitions of the old state are needed to judge the
        // new one. States are compared by address, the same way the transitions refer to them.
        const EWeatherState* before = weather->GetCurrentState();
        game->UpdateTick();
        const EWeatherState* now = weather->GetCurrentState();
        if (now != before)
        {
            // only along a transition of the state before
            bool listed = false;
            for (const EWeatherTransition& transition : before->mTransitions)
                listed = listed || transition.mState == now;
            EXPECT_TRUE(listed) << U(before->mName) << " -> " << U(now->mName);
            sequence.push_back(U(now->mName));
        }
        else if (mScene->GetTimeSpeed() > 0)
        {
            // once the change duration has passed the scene shows the state
            const float minutes = static_cast<float>(game->GetTick() - weather->GetEnteredTick()) *
                                  static_cast<float>(mScene->GetTimeSpeed()) / 60.0f / 20.0f;
            // The ticks are turned into game minutes: 1200 ticks at a time speed of 1 are one
            // minute, and at a speed of 60 it takes 20 ticks. The extra 0.1 leaves room for
            // rounding, so the scene is not compared while the change may still be under way.
            if (minutes > now->mSettings.mChangeDuration + 0.1f)
            {
                ++completedBlends;
                EXPECT_FLOAT_EQ(mScene->GetRain().GetIntensity(), now->mSettings.mRainIntensity);
                EXPECT_FLOAT_EQ(mScene->GetFog().GetIntensity(), now->mSettings.mFogIntensity);
            }
        }
        lowestFog = std::min(lowestFog, mScene->GetFog().GetIntensity());
        highestRain = std::max(highestRain, mScene->GetRain().GetIntensity());
        const int32_t hour = mScene->GetTimeOfDay().hours;
        // The hour falls in one case here, when the day turns from 23 to 0, so each drop counts as
        // a midnight.
        midnights += hour < lastHour ? 1 : 0;
        lastHour = hour;
        if (freeplay->GetCurrentTimeZoneIndex() != zone)
        {
            zone = freeplay->GetCurrentTimeZoneIndex();
            zoneChanges.push_back({hour, zone});
        }
    }
    ASSERT_EQ(midnights, 2);
    // Each pair is the hour and the zone that begins with it. The same three changes, at 18, 23
    // and 6, have to come twice in the same order, which also shows that the zone does not flicker
    // at a boundary.
    EXPECT_EQ(zoneChanges,
              (std::vector<std::pair<int32_t, int32_t>>{{18, 1}, {23, 2}, {6, 0}, {18, 1}, {23, 2}, {6, 0}}));
    EXPECT_GE(sequence.size(), 4u) << "two days see several states";
    // The comparisons inside the loop run just after a finished change of weather. Without this
    // count the test could pass without having made one of them.
    EXPECT_GT(completedBlends, 0);
    EXPECT_FLOAT_EQ(lowestFog, 0.0f) << "fair weather has no fog";
    EXPECT_GT(highestRain, 0.0f);

    // the weather's record into a machine started anew on the same climate
    NetInstallBitStreamFactory();
    EMemoryArchive written;
    ASSERT_TRUE(weather->SerializeTo(&written));
    BLXmlDocument document;
    ASSERT_TRUE(document.LoadFile(u"mod:Specs/freeplayparameters.xml"));
    // A second machine beside the shared one. It gets the climate and a start of its own first,
    // because the record is read into a machine that already knows its states; reading then
    // replaces what the start chose.
    EWeatherStateMachine loaded;
    loaded.LoadClimate(document.RootElement()->FirstChildElement("climate"));
    loaded.Start();
    EMemoryArchive read(*written.GetStream());
    ASSERT_TRUE(loaded.SerializeFrom(&read));
    EXPECT_EQ(loaded.GetCurrentStateName(), weather->GetCurrentStateName());
    EXPECT_EQ(loaded.GetEnteredTick(), weather->GetEnteredTick());
    EXPECT_FLOAT_EQ(loaded.GetCurrentSettings().mRainIntensity, weather->GetCurrentSettings().mRainIntensity);
    EXPECT_FLOAT_EQ(loaded.GetCurrentSettings().mFogIntensity, weather->GetCurrentSettings().mFogIntensity);
    // The settings the change started from belong to the record as well. Without them a game
    // loaded in the middle of a change would blend from the wrong weather.
    EXPECT_FLOAT_EQ(loaded.GetFromSettings().mRainIntensity, weather->GetFromSettings().mRainIntensity);
    uint32_t a[4];
    uint32_t b[4];
    // Comparing the four words of the generator's state shows that both machines would go on with
    // the same random choices, not just that they agree at this moment.
    loaded.GetRandom().GetState(a);
    weather->GetRandom().GetState(b);
    EXPECT_EQ(std::vector<uint32_t>(a, a + 4), std::vector<uint32_t>(b, b + 4));
}

} // namespace freeplaycontrollertest
