// A campaign mission played on the sample freeplay map through the game's
// own start and ticks: the mission's start values from the map's parameter
// file, two solved incidents of the quest's class finishing its task and the
// mission, their credits on the budget and the quest in the progress file.

#include "../objects/KindTestFixture.h"
#include "FreeplaySampleMapFiles.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/MissionHooks.h"
#include "game/router/ERouteFinder.h"
#include "game/world/Conditions.h"
#include "input/InputDevice.h"
#include "input/InputManager.h"
#include "platform/kit/KitInput.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace campaignruntest
{

// A clock that stands still until a test moves it, which makes the number of ticks and their times
// exact. The frame delta stays 0 whatever the step.
class SteppedCoreTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return now; }
    float GetFrameDelta() const override { return 0.0f; }
    double now = 10.0;
};

// The quest's incident class; it never starts by itself.
class QuestIncident : public EFreeplayEvent
{
public:
    explicit QuestIncident(const BLWString& name) : EFreeplayEvent(name) {}
};

// Has the signature SetEventCreator takes. The class name is passed on, so one function can serve
// several classes and each event still reports the name its task asks for.
std::unique_ptr<EFreeplayEvent> MakeQuestIncident(const BLWString& className)
{
    return std::make_unique<QuestIncident>(className);
}

// Runs the real game start and its ticks on sample files. The clock, the hooks, the event creators
// and the input state are global, so all of them are given back at the end.
class CampaignRunTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        // The folders have to exist before a test writes its parameter files into them.
        for (const char* folder : {"Maps", "Specs"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        ScanCommittedSamples(kFreeplaySampleMapFiles);
        ERouteFinder::Create();
        // The source in place is kept so that TearDown can put it back after the stepped clock was
        // installed.
        mPreviousTime = GetCoreTimeSource();
        SetCoreTimeSource(&mTime);
        GetMissionHooks().playSupervisorMessage = [this](const BLWString& id)
        { mSaid.push_back(id.ToNarrow().GetText()); };
    }
    void TearDown() override
    {
        // The stepped clock is a member of this fixture, so the global pointer must not keep it
        // beyond the test.
        SetCoreTimeSource(mPreviousTime);
        GetSessionHooks() = SessionHooks();
        GetMissionHooks() = MissionHooks();
        // Both tests register a creator for EFPEventHeartAttack, so each has to start with an
        // empty registry.
        EFreeplay::ClearEventCreators();
        // There is no game if a test stopped before creating one. Otherwise the mission is
        // detached before the progress and the game are destroyed.
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        ECampaignProgress::Destroy();
        InputManager::Destroy();
        // The setting and the pressed keys would carry over into later tests and leave the master
        // key held there.
        cheat_mastermode.SetBool(false);
        kit::GetInputDeviceManager().GetKeyboard().Reset();
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }
    // Moves the clock in steps of half a second with one tick after each. Run(game, 1.0) from 10.0
    // ticks at 10.5 and 11.0; a rest smaller than a step still costs a full one.
    void Run(QOR::Game& game, double seconds)
    {
        const double until = mTime.now + seconds;
        while (mTime.now < until)
        {
            mTime.now += 0.5;
            game.UpdateTick();
        }
    }

    SteppedCoreTime mTime;
    ICoreTime* mPreviousTime = nullptr;
    // The identifiers of the supervisor messages in the order they were asked for, across the
    // whole test.
    std::vector<std::string> mSaid;
};

// The mission asks for two incidents of one class. The test solves one, sees the mission still
// open, solves the second and then lets a tick close the quest.
TEST_F(CampaignRunTest, TwoSolvedIncidentsFinishTheQuestAndTheMission)
{
    CopyCommittedSample("Maps/4100_fp1.k7m", "data/data/maps/4100_fp1.k7m");
    WriteData("Specs/campaign.xml",
              "<campaign><mission index=\"1\" order=\"0\" hasCampaign=\"1\"/>"
              "<mission index=\"2\" order=\"1\" hasCampaign=\"1\" final=\"1\"/></campaign>");
    // the base file gives no mission: the map's file does
    WriteData("Specs/freeplayparameters.xml",
              "<f><events/><StartBudget value=\"1\"/>"
              "<Missions><Mission index=\"1\"><StartBudget value=\"2\"/></Mission>"
              "</Missions></f>");
    // Mission 2 stands first in this file, so the entry has to be found by its index and not by
    // its place. Each start budget is different, which shows in the result which entry was used.
    WriteData(
        "Specs/fp_params_map1.xml",
        "<f><Missions><Mission index=\"2\"><StartBudget value=\"3\"/></Mission>"
        "<Mission index=\"1\"><StartBudget value=\"40000\"/><StartTime hour=\"9\" minute=\"15\"/>"
        "<IntroText id=\"INTRO\"/><SolvedText id=\"SOLVED\"/>"
        "<MaxConcurrentlyEvents value=\"1\"/><FinalMaxConcurrentlyEvents value=\"2\"/>"
        "<Quest><Task Type=\"3\"><Text id=\"SOLVE_TWO\"/><Event id=\"EFPEventHeartAttack\" number=\"2\"/>"
        "</Task></Quest></Mission></Missions></f>");
    // Registered before the start, so that the controller can make its events of this class when
    // it is set up.
    ASSERT_TRUE(EFreeplay::SetEventCreator("EFPEventHeartAttack", MakeQuestIncident));
    ECampaignProgress* progress = ECampaignProgress::Create();
    ASSERT_TRUE(progress->LoadCampaign());
    ASSERT_EQ(progress->GetNextMissionIndex(), 1);

    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    ASSERT_TRUE(game->StartFreeplay(EFreeplay::kMissions, BLWString(u"4100_fp1.k7m")));
    EFreeplay* freeplay = EFreeplay::GetController();
    ASSERT_NE(freeplay, nullptr);
    ASSERT_EQ(freeplay->GetSubMode(), EFreeplay::kMissions);
    // 40000 comes from mission 1 in the map's file; the values 1, 2 and 3 belong to the other
    // entries.
    EXPECT_EQ(freeplay->GetBudget(), 40000);
    ASSERT_EQ(freeplay->GetIncidentEntries().size(), 1u);

    // Two ticks are enough for the introduction and the start time, and the unsolved task keeps
    // the mission open.
    Run(*game, 1.0);
    EXPECT_EQ(mSaid, (std::vector<std::string>{"INTRO"}));
    EXPECT_EQ(mScene->GetTimeOfDay().hours, 9);
    EXPECT_FALSE(freeplay->IsCampaignFinished());

    // Borrowed from the controller's own list, which keeps the ownership; the class name is how
    // the right one is found.
    EFreeplayEvent* incident = nullptr;
    for (const auto& event : freeplay->GetEvents())
        if (event->GetClassName() == BLWString(u"EFPEventHeartAttack"))
            incident = event.get();
    ASSERT_NE(incident, nullptr);
    // The value is credited once for each finish, as the budget check further down shows.
    incident->SetResolveValue(2500);
    freeplay->FinishEvent(incident, true, true);
    Run(*game, 1.0);
    EXPECT_FALSE(freeplay->IsCampaignFinished());
    // With one of the two incidents solved, the limit is the final value 2 from the parameter file
    // and no longer 1.
    EXPECT_EQ(freeplay->GetCampaignConcurrencyLimit(), 2);
    // The same incident object is finished again and counts as the second of the two.
    freeplay->FinishEvent(incident, true, true);
    // 40000 + 2500 + 2500 = 45000. The credit and the finished task are there at once, before the
    // next tick.
    EXPECT_EQ(freeplay->GetBudget(), 45000);
    EXPECT_TRUE(freeplay->GetIncidentEntries()[0].finished);

    Run(*game, 1.0);
    // The mission itself is closed by the tick, which also gives the solved message exactly once.
    EXPECT_TRUE(freeplay->IsCampaignFinished());
    EXPECT_EQ(mSaid, (std::vector<std::string>{"INTRO", "SOLVED"}));
    EXPECT_TRUE(progress->IsQuestComplete(1));
    // the progress file holds the solved quest
    ECampaignProgress::Destroy();
    progress = ECampaignProgress::Create();
    ASSERT_TRUE(progress->LoadCampaign());
    EXPECT_TRUE(progress->IsQuestComplete(1));
    // a solved quest alone does not make the mission played
    EXPECT_EQ(progress->GetNextMissionIndex(), 1);
}

// The master key's instant win in a campaign mission: the mission is won,
// and every incident task of the quest not yet done is marked done, so the
// next tick finishes the quest.
TEST_F(CampaignRunTest, TheInstantWinMarksTheIncidentTasksDone)
{
    CopyCommittedSample("Maps/4100_fp1.k7m", "data/data/maps/4100_fp1.k7m");
    WriteData("Specs/campaign.xml",
              "<campaign><mission index=\"1\" order=\"0\" hasCampaign=\"1\"/></campaign>");
    WriteData("Specs/freeplayparameters.xml", "<f><events/></f>");
    // Two tasks of different classes and counts, so the test can see that the win closes every one
    // of them and not just the first open one.
    WriteData(
        "Specs/fp_params_map1.xml",
        "<f><Missions><Mission index=\"1\"><StartBudget value=\"40000\"/><SolvedText id=\"SOLVED\"/>"
        "<Quest><Task Type=\"3\"><Text id=\"SOLVE_TWO\"/><Event id=\"EFPEventHeartAttack\" number=\"2\"/>"
        "</Task><Task Type=\"3\"><Text id=\"SOLVE_ONE\"/><Event id=\"EFPEventFall\" number=\"1\"/>"
        "</Task></Quest></Mission></Missions></f>");
    ASSERT_TRUE(EFreeplay::SetEventCreator("EFPEventHeartAttack", MakeQuestIncident));
    ASSERT_TRUE(EFreeplay::SetEventCreator("EFPEventFall", MakeQuestIncident));
    ECampaignProgress* progress = ECampaignProgress::Create();
    ASSERT_TRUE(progress->LoadCampaign());
    // The input has to exist before the game registers its actions, since the handler is later
    // fetched from the input manager by name.
    ASSERT_TRUE(InitInput());
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    game->RegisterInputActions();
    ASSERT_TRUE(game->StartFreeplay(EFreeplay::kMissions, BLWString(u"4100_fp1.k7m")));
    EFreeplay* freeplay = EFreeplay::GetController();
    ASSERT_NE(freeplay, nullptr);
    ASSERT_EQ(freeplay->GetIncidentEntries().size(), 2u);
    // The mission must be running and unfinished here, or the result at the end would not show the
    // effect of the key.
    Run(*game, 1.0);
    ASSERT_FALSE(freeplay->IsCampaignFinished());

    // Called directly instead of through a key binding; the master key is what the handler checks
    // for itself.
    const ActionHandler instantWin = InputManager::GetInstance()->GetAction(BLString("InstantWin"));
    ASSERT_NE(instantWin, nullptr);
    const auto press = [&]
    {
        // One stroke hands the action both values, 1 and then -1.
        instantWin(1.0f);
        instantWin(-1.0f);
    };
    // without the master key (the setting, Shift and Ctrl) nothing happens
    press();
    EXPECT_FALSE(freeplay->GetIncidentEntries()[0].finished);
    EXPECT_EQ(freeplay->GetForcedResult(), 0);

    // The setting alone is not the master key; a Shift and a Ctrl key must be held as well. One
    // left and one right key are used here.
    cheat_mastermode.SetBool(true);
    kit::Keyboard& keys = kit::GetInputDeviceManager().GetKeyboard();
    for (const char* key : {"LShift", "RCtrl"})
        keys.SetKeyDown(kit::FindKeyCode(key), true);
    // Lets the input manager's keyboard take over the key states just set; the handler is called
    // only after that.
    InputManager::GetInstance()->GetKeyboard()->Update();
    press();
    // The forced result goes from 0 to 1, and the tasks are marked by the handler itself, with no
    // tick in between.
    EXPECT_EQ(freeplay->GetForcedResult(), 1);
    for (const EFreeplay::IncidentEntry& entry : freeplay->GetIncidentEntries())
        EXPECT_TRUE(entry.finished) << entry.mTextId.ToNarrow().GetText();

    // Only now does the controller see that no task is open, finish the quest and say the solved
    // message.
    Run(*game, 1.0);
    EXPECT_TRUE(freeplay->IsCampaignFinished());
    EXPECT_EQ(mSaid.back(), "SOLVED");
    EXPECT_TRUE(progress->IsQuestComplete(1));
}

} // namespace campaignruntest
