// The campaign played on a freeplay map: the quest that finishes it (solved
// at once without tasks, replayed when finished before, the special message
// by the budget), its event areas, and the upgrade tasks a loaded game
// applies to the unit levels and the persons on the map.

#include "game/controller/SessionHooks.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/map/EVirtualObject.h"
#include "game/missions/MissionHooks.h"
#include "game/persons/EPerson.h"
#include "game/scene/EModManager.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EScene.h"
#include "ge_baselib/FileSystemTestTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace campaignquesttest
{

// A null text becomes an empty string, because a std::string must not be built from a null
// pointer. The narrow temporary lives until the end of the return statement, long enough for its
// characters to be copied.
std::string Narrow(const BLWString& text)
{
    return text.GetText() != nullptr ? text.ToNarrow().GetText() : "";
}

// A bare event that carries only its class name. FinishEvent gets it directly from the tests, and
// the name is what ties it to a task's mEventName.
class Incident : public EFreeplayEvent
{
public:
    explicit Incident(const char16_t* name) : EFreeplayEvent(BLWString(name)) {}
};

// Drives a controller without a map or parameter file: tasks and texts are put into it by hand,
// and the hooks write each call as a short string into mCalls. The expected lists therefore check
// the order of the calls as well as their content.
class CampaignQuestTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices(true);
        k7_mod.SetWideText(u"");
        // mission 1 is played next; 2 follows it
        WriteFile("game/data/Specs/campaign.xml",
                  "<?xml version=\"1.0\"?>\n<campaign><mission index=\"1\" order=\"0\" hasCampaign=\"1\"/>"
                  "<mission index=\"2\" order=\"1\" hasCampaign=\"1\" final=\"1\"/></campaign>\n");
        // The campaign file has to be written before LoadCampaign runs. Of its two missions, index
        // 1 has order 0 and so comes out as the next one.
        ECampaignProgress* progress = ECampaignProgress::Create();
        ASSERT_TRUE(progress->LoadCampaign());
        ASSERT_EQ(progress->GetNextMissionIndex(), 1);

        MissionHooks& mission = GetMissionHooks();
        // These hooks are global and hold a pointer to this fixture, so TearDown has to replace
        // them before the fixture is gone.
        mission.playSupervisorMessage = [this](const BLWString& id)
        { mCalls.push_back("say " + Narrow(id)); };
        SessionHooks& hooks = GetSessionHooks();
        // The seconds are cut to a whole number, so a recorded "panel 1 150" means state 1 and at
        // least 150 but less than 151 seconds.
        hooks.showTaskPanel = [this](int32_t state, float seconds)
        { mCalls.push_back("panel " + std::to_string(state) + " " + std::to_string(int(seconds))); };
        hooks.openTaskPanelWindow = [this] { mCalls.push_back("open panel"); };
        hooks.lockBuyMenuUnit = [this](const BLWString& unit, bool locked)
        { mCalls.push_back((locked ? "lock " : "unlock ") + Narrow(unit)); };

        mFreeplay = std::make_unique<EFreeplay>();
        mFreeplay->SetSubMode(EFreeplay::kMissions);
        mFreeplay->GetMission().mIntroText = BLWString(u"INTRO");
        mFreeplay->GetMission().mSolvedText = BLWString(u"SOLVED");
        mFreeplay->SetBudget(50000);
        mConsole->Forget();
    }
    void TearDown() override
    {
        // The controller goes first, while the progress, the catalogue and the scene it worked
        // with still exist.
        mFreeplay.reset();
        ECampaignProgress::Destroy();
        UnitCatalogue::Destroy();
        EScene::Destroy();
        // Default hooks take the place of the lambdas, which would otherwise call into a destroyed
        // fixture in the next test.
        GetMissionHooks() = MissionHooks();
        GetSessionHooks() = SessionHooks();
        FileSystemTest::TearDown();
    }

    // Appends an open task and returns it for filling in. The kind goes into the state field: the
    // tests pair 1 with a vehicle, 2 with an upgrade and 3 with an incident. The reference points
    // into the controller's container, so finish with it before adding another task, as growth may
    // move the entries.
    EFreeplay::IncidentEntry& AddTask(int32_t kind)
    {
        EFreeplay::IncidentEntry task;
        task.state = kind;
        mFreeplay->GetIncidentEntries().push_back(task);
        return mFreeplay->GetIncidentEntries().back();
    }
    // One tick of the campaign; the calls it made.
    std::vector<std::string> Tick()
    {
        // Clearing first limits the result to this tick. The list is returned as a copy, so the
        // next tick can't change it.
        mCalls.clear();
        mFreeplay->Tick();
        return mCalls;
    }
    // Dereferences without a check, so it may be used only while the progress exists, which SetUp
    // ensures.
    static ECampaignProgress& Progress() { return *ECampaignProgress::GetInstance(); }

    std::unique_ptr<EFreeplay> mFreeplay;
    std::vector<std::string> mCalls;
};

TEST_F(CampaignQuestTest, AMissionWithoutTasksIsSolvedOnTheFirstTickAndSaved)
{
    // Introduction, solved message, window and final panel all come in one tick, since no open
    // task holds the quest back.
    EXPECT_EQ(Tick(), (std::vector<std::string>{"say INTRO", "say SOLVED", "open panel", "panel 1 150"}));
    EXPECT_TRUE(mFreeplay->IsCampaignFinished());
    EXPECT_TRUE(Progress().IsQuestComplete(1));
    // the progress was written with the quest
    ECampaignProgress::Destroy();
    // The old instance is gone, so quest 1 can be known as complete only from what was saved.
    ECampaignProgress* reread = ECampaignProgress::Create();
    ASSERT_TRUE(reread->LoadCampaign());
    EXPECT_TRUE(reread->IsQuestComplete(1));
    EXPECT_FALSE(reread->IsQuestComplete(2));
    // a finished campaign asks nothing more
    EXPECT_TRUE(Tick().empty());
}

TEST_F(CampaignQuestTest, TheQuestWaitsForItsFirstOpenTaskThenFinishes)
{
    // This reference is not used again after the second AddTask; later access goes through the
    // index.
    EFreeplay::IncidentEntry& vehicle = AddTask(1);
    vehicle.mVehicleId = BLWString(u"LF");
    EFreeplay::IncidentEntry& solve = AddTask(3);
    solve.mEventName = BLWString(u"EFPTest");
    solve.mEventCount = 1;
    // The vehicle task is open, so the tick gives the introduction and the plain panel but no
    // solved message.
    EXPECT_EQ(Tick(), (std::vector<std::string>{"say INTRO", "panel 0 0"}));
    mFreeplay->GetIncidentEntries()[0].finished = true;
    // Finishing task 0 moves the wait on to task 1. The introduction is not said a second time.
    EXPECT_EQ(Tick(), (std::vector<std::string>{"panel 0 0"}));
    EXPECT_FALSE(Progress().IsQuestComplete(1));

    // the solved incident finishes the last task; the next tick the quest
    Incident incident(u"EFPTest");
    // The whole resolve value is paid in a mission not finished before: 50000 + 1000 = 51000.
    incident.SetResolveValue(1000);
    mFreeplay->FinishEvent(&incident, true, false);
    EXPECT_EQ(mFreeplay->GetBudget(), 51000);
    // FinishEvent closed the task only; the messages and the saved quest come with this tick.
    EXPECT_EQ(Tick(), (std::vector<std::string>{"say SOLVED", "open panel", "panel 1 150"}));
    EXPECT_TRUE(Progress().IsQuestComplete(1));
}

TEST_F(CampaignQuestTest, AReplayedFinishedMissionIsDoneAtOnceAndPaysFivePerCent)
{
    // The quest has to be marked as solved before the first tick, which is where the replay is
    // recognised.
    Progress().SetQuestSolved(1);
    AddTask(1).mVehicleId = BLWString(u"LF");
    AddTask(2).mUpgradeId = BLWString(u"FF");
    AddTask(3).mEventName = BLWString(u"EFPTest");
    // Two incidents are asked for and none has been solved, yet the replay must still mark this
    // task as finished.
    mFreeplay->GetIncidentEntries()[2].mEventCount = 2;

    // no introduction, no solved message: every task done, the vehicle free
    EXPECT_EQ(Tick(), (std::vector<std::string>{"unlock LF", "panel 1 150"}));
    EXPECT_TRUE(mFreeplay->IsCampaignFinished());
    for (const EFreeplay::IncidentEntry& task : mFreeplay->GetIncidentEntries())
        EXPECT_TRUE(task.finished);

    Incident incident(u"EFPTest");
    incident.SetResolveValue(1000);
    mFreeplay->FinishEvent(&incident, true, false);
    // Five per cent of 1000 is 50, so the budget goes from 50000 to 50050 rather than to 51000.
    EXPECT_EQ(mFreeplay->GetBudget(), 50050);
    EXPECT_TRUE(Tick().empty());
}

// Each case is ticked below the mark, at a budget of exactly 80000, and once more if the message
// came. The flag, the kind of task and the mark all have to fit.
TEST_F(CampaignQuestTest, TheSpecialMessageComesOnceWhenTheBudgetReachesItsMark)
{
    struct Case
    {
        const char* name;
        int32_t kind;
        bool flag;
        int32_t mark;
        std::vector<std::string> reached;
    };
    const std::vector<Case> cases = {
        {"a vehicle task at its mark", 1, true, 80000, {"say SPECIAL", "panel 5 60"}},
        {"an upgrade task at its mark", 2, true, 80000, {"say SPECIAL", "panel 5 60"}},
        {"a task without the flag", 2, false, 80000, {"panel 0 0"}},
        {"an incident task", 3, true, 80000, {"panel 0 0"}},
        {"a mark never reached", 1, true, 80001, {"panel 0 0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Replaces the controller from SetUp, so no case inherits the tasks or the message state
        // of the one before.
        mFreeplay = std::make_unique<EFreeplay>();
        mFreeplay->SetSubMode(EFreeplay::kMissions);
        mFreeplay->SetBudget(50000);
        EFreeplay::IncidentEntry& task = AddTask(c.kind);
        task.mCheckSpecialMessage = c.flag;
        task.mCheckBudget = c.mark;
        task.mSpecialMessageId = BLWString(u"SPECIAL");
        // One unsolved incident is asked for, which keeps the task of kind 3 open through all
        // ticks.
        task.mEventCount = 1;

        // The result of the first tick is dropped; the second shows the steady state at 50000,
        // below both marks.
        Tick();
        EXPECT_EQ(Tick(), (std::vector<std::string>{"panel 0 0"}));
        // Equality is enough: 80000 reaches a mark of 80000 but not one of 80001.
        mFreeplay->SetBudget(80000);
        EXPECT_EQ(Tick(), c.reached);
        const bool given = c.reached.front() == "say SPECIAL";
        EXPECT_EQ(mFreeplay->GetIncidentEntries()[0].mSpecialMessageGiven, given);
        // given once; the panel keeps showing it
        if (given)
        {
            EXPECT_EQ(Tick(), (std::vector<std::string>{"panel 5 60"}));
        }
        // The message does not finish the task, so the mission stays open even after it was given.
        EXPECT_FALSE(mFreeplay->IsCampaignFinished());
    }
}

TEST_F(CampaignQuestTest, IncidentsAskingForMissionAreasStartOnlyInsideThem)
{
    EScene* scene = EScene::Create();
    ASSERT_NE(scene, nullptr);
    // two areas of the mission's name (either counts) and one of another
    const auto addArea = [&](const char16_t* name, float x0, float y0)
    {
        auto* area = EActor::AsVirtualObject(scene->CreateVirtualObject());
        ASSERT_NE(area, nullptr);
        area->SetName(BLWString(name));
        // The outline is a closed square of 100 by 100 units with its first corner at x0, y0.
        EPolygon outline;
        outline.AddPoint(x0, y0, 0.0f, false);
        outline.AddPoint(x0 + 100.0f, y0, 0.0f, false);
        outline.AddPoint(x0 + 100.0f, y0 + 100.0f, 0.0f, false);
        outline.AddPoint(x0, y0 + 100.0f, 0.0f, false);
        outline.SetClosed(true);
        area->SetOutline(outline);
    };
    // The names differ in letter case from each other and from the mission's MISSION_AREA, so both
    // squares count only if the comparison ignores case.
    addArea(u"Mission_Area", 0.0f, 0.0f);
    addArea(u"mission_area", 500.0f, 500.0f);
    addArea(u"elsewhere", 1000.0f, 0.0f);

    Incident incident(u"EFPTest");
    // The incident's own area covers all three points, so a refusal below can come only from the
    // mission areas.
    incident.SetArea(kit::Vector(-5000.0f, -5000.0f, 0.0f), kit::Vector(5000.0f, 5000.0f, 0.0f));
    const kit::Vector inFirst(50.0f, 50.0f, 0.0f);
    const kit::Vector inSecond(550.0f, 550.0f, 0.0f);
    const kit::Vector inOther(1050.0f, 50.0f, 0.0f);

    // without areas every point counts
    EXPECT_TRUE(incident.IsPositionAllowed(inOther, true));
    // From here on a position has to lie in a square of this name. The point inOther lies only in
    // the one called elsewhere and is refused.
    mFreeplay->GetMission().mAreas = {BLWString(u"MISSION_AREA")};
    EXPECT_TRUE(incident.IsPositionAllowed(inFirst, true));
    EXPECT_TRUE(incident.IsPositionAllowed(inSecond, true));
    EXPECT_FALSE(incident.IsPositionAllowed(inOther, true));
    // an incident that does not ask, and a game outside the campaign
    EXPECT_TRUE(incident.IsPositionAllowed(inOther, false));
    // The area list is still set, but in the endless mode it no longer restricts: 1050, 50 is the
    // point refused above.
    mFreeplay->SetSubMode(EFreeplay::kEndless);
    EXPECT_TRUE(mFreeplay->IsInMissionArea(1050.0f, 50.0f));
}

TEST_F(CampaignQuestTest, DoneUpgradeTasksRaiseTheUnitLevelsAndThePersonsOnTheMap)
{
    // FF and FF2 share a group; level 2 has a prototype of its own only for
    // the first name
    const auto writeUnit = [&](const std::string& id)
    {
        // For FF this gives mod:FF0.k7p with the alternative mod:FF0b.k7p at level 0, and
        // mod:FF2.k7p at level 2. The same record serves the campaign and the freeplay section.
        const std::string record = "<missions value=\"0\"><prototypes>"
                                   "<prototype name=\"mod:" +
                                   id + "0.k7p\" alternative=\"mod:" + id +
                                   "0b.k7p\" level=\"0\"/><prototype name=\"mod:" + id +
                                   "2.k7p\" level=\"2\"/></prototypes></missions>";
        WriteFile("game/data/Units/Personnel/Fire Department/" + id + "/unit.xml",
                  "<unit id=\"" + id + "\" upgradegroup=\"fire\"><campaign>" + record +
                      "</campaign><freeplay>" + record + "</freeplay></unit>");
    };
    writeUnit("FF");
    writeUnit("FF2");
    UnitCatalogue* catalogue = UnitCatalogue::Create();
    catalogue->ScanUnits();
    // Both types must be in one group, or the check on FF2 below would prove nothing about the
    // group.
    ASSERT_EQ(catalogue->ListUpgradeGroup(BLWString(u"FF")).size(), 2u);
    // Puts FF2 at 3, above the level 2 of the finished task, to show that applying a task never
    // lowers a type.
    Progress().RaiseUnitLevel(BLWString(u"FF2"), 3);

    EScene* scene = EScene::Create();
    ASSERT_NE(scene, nullptr);
    // Owns the prototypes the persons point to, so it has to outlive every person in the scene.
    std::vector<std::unique_ptr<EPersonPrototype>> prototypes;
    const auto addPerson = [&](const char16_t* file)
    {
        prototypes.push_back(
            std::make_unique<EPersonPrototype>(BLWString(u"mod:"), BLWString(file), BLWString(file)));
        auto* person = new EPerson(prototypes.back().get());
        EXPECT_EQ(scene->AddActor(person, false), person);
        return person;
    };
    EPerson* first = addPerson(u"mod:FF0.k7p");
    // Spelled in another letter case than the unit file, so it is found only if file names are
    // compared without regard to case.
    EPerson* alternative = addPerson(u"MOD:ff0b.k7p");
    // Belongs to neither unit written above, so its level has to stay 0.
    EPerson* other = addPerson(u"mod:PO0.k7p");

    // Not finished, so its level 4 must not be applied. If it were, FF would end at 4 instead of
    // 2.
    EFreeplay::IncidentEntry& open = AddTask(2);
    open.mUpgradeId = BLWString(u"FF");
    open.mUpgradeLevel = 4;
    EFreeplay::IncidentEntry& done = AddTask(2);
    done.mUpgradeId = BLWString(u"FF");
    done.mUpgradeLevel = 2;
    done.finished = true;
    mFreeplay->ApplyDoneUpgradeTasks();

    EXPECT_EQ(Progress().GetUnitLevel(u"FF"), 2);
    // a type already above the level is left alone
    EXPECT_EQ(Progress().GetUnitLevel(u"FF2"), 3);
    EXPECT_EQ(first->GetUpgradeLevel(), 2);
    EXPECT_EQ(alternative->GetUpgradeLevel(), 2);
    EXPECT_EQ(other->GetUpgradeLevel(), 0);
    // The scene is destroyed here and not left to TearDown, because the local prototypes end with
    // this function while the persons still point to them.
    EScene::Destroy();
}

} // namespace campaignquesttest
