// The campaign's "Missions" section and the "climate" section of the
// freeplay parameter files, written by each test into its own modification
// folder: which mission element is read, every value with its default, the
// quest tasks and areas, the incidents' mission settings; the weather
// states, their colours and transitions, and broken climates discarded.

#include "game/controller/Game.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/freeplay/EWeatherStateMachine.h"
#include "game/scene/EModManager.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/FileSystemTestTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace freeplaymissionsclimatetest
{

// Each test writes small XML files into the folder of a modification named fptest, loads them
// through one EFreeplay and checks what the load left behind. Mission values, quest tasks and
// areas are read back from the EFreeplay itself, weather states from the EWeatherStateMachine
// singleton, and reported problems from the captured console lines. Which mission element is read
// depends on the campaign's next mission, so the campaign has to be placed before the file is
// loaded. Loads within one test build on each other: a section that a later file leaves out keeps
// its earlier result.
class NamedEvent : public EFreeplayEvent
{
public:
    explicit NamedEvent(const char16_t* name) : EFreeplayEvent(BLWString(name)) {}
};

// Holds what every test shares: the file devices, the active modification, one EFreeplay without
// incidents and an empty weather state machine. A test adds its own campaign and parameter files
// on top.
class FreeplayMissionsClimateTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices(true);
        // The modification's name has to match the folder that Specs and CampaignAt write to,
        // since the "mod:" paths are looked up there.
        k7_mod.SetWideText(u"fptest");
        mFreeplay = std::make_unique<EFreeplay>();
        EWeatherStateMachine::Create();
        // Drops whatever the set-up printed, so that a test sees just the lines of its own loads.
        mConsole->Forget();
    }
    void TearDown() override
    {
        // The freeplay goes first, while the singletons that its loads worked with still exist.
        mFreeplay.reset();
        EWeatherStateMachine::Destroy();
        ECampaignProgress::Destroy();
        QOR::Game::Destroy();
        // The modification name is global and outlives the fixture; left set, it would still apply
        // to the next test that runs in this process.
        k7_mod.SetWideText(u"");
        FileSystemTest::TearDown();
    }

    // Wraps the content in the freeplay root element, so callers pass sections alone. Writing the
    // same name again replaces the earlier file, which the tests use to load different contents
    // under one path.
    void Specs(const std::string& name, const std::string& content)
    {
        WriteFile("game/mods/fptest/Specs/" + name, "<freeplay>" + content + "</freeplay>");
    }
    // A campaign whose next mission is the given index.
    void CampaignAt(int32_t index)
    {
        // A test may call this several times, so the progress of the previous call is destroyed
        // before a new one loads the rewritten file.
        ECampaignProgress::Destroy();
        // Two missions are written, the wanted one first by order and a second one 50 higher: for
        // index 7 the file holds 7 and 57, and 7 must come out as the next mission.
        WriteFile("game/mods/fptest/Specs/campaign.xml",
                  "<?xml version=\"1.0\"?>\n<campaign><mission index=\"" + std::to_string(index) +
                      "\" order=\"0\" hasCampaign=\"1\"/><mission index=\"" + std::to_string(index + 50) +
                      "\" order=\"1\" hasCampaign=\"1\"/></campaign>\n");
        ECampaignProgress* progress = ECampaignProgress::Create();
        // A failed ASSERT leaves this helper only; the calling test carries on with the campaign
        // as it then stands.
        ASSERT_TRUE(progress->LoadCampaign());
        ASSERT_EQ(progress->GetNextMissionIndex(), index);
        mConsole->Forget();
    }
    // Valid between SetUp and TearDown only, as the state machine is created and destroyed there.
    static EWeatherStateMachine& Weather() { return *EWeatherStateMachine::GetInstance(); }

    std::unique_ptr<EFreeplay> mFreeplay;
};

// ---- Missions

const char* const kFullMission = R"(
    <Mission><StartBudget value="1"/></Mission>
    <Mission index="4"><StartBudget value="2"/></Mission>
    <Mission index="7">
        <StartBudget value="60000"/>
        <StartTime hour="31" minute="-4"/>
        <IntroText id="INTRO"/>
        <SolvedText id="SOLVED"/>
        <MaxConcurrentlyEvents value="3"/>
        <InjuredSavedReward value="250"/>
        <InitialEventWaitDuration value="42.5"/>
        <Weather>
            <Fog intensity="0.5" color="ff8000"/>
            <Rain intensity="0.25"/><Snow intensity="0.125"/><Storm intensity="0.75"/><Wind intensity="0.375"/>
            <Flash frequencyfactor="0.625"/>
            <Sound name="a.wav" volume="0.5"/><Sound2 name="b.wav" volume="0.25"/>
        </Weather>
        <Quest>
            <Task Type="1"><Text id="T1"/><Vehicle id="Ladder" price="9000"/><Event id="NotRead" number="9"/></Task>
            <Task Type="2" CheckSpecialMessage="2" CheckBudget="80000">
                <Text id="T2"/><Upgrade price="700" id="Hose" level="3"/><SpecialMessage id="SPECIAL"/>
            </Task>
            <Task Type="3" CheckSpecialMessage="0"><Event id="EFPFire" number="2"/><Vehicle id="NotRead"/></Task>
        </Quest>
        <events><EFPFire><Worth value="77"/></EFPFire></events>
        <EventAreas><Area name="north"/><Area/><Area name="south"/></EventAreas>
    </Mission>
    <Mission index="7"><StartBudget value="3"/></Mission>)";

TEST_F(FreeplayMissionsClimateTest, TheCampaignsNextMissionGivesEveryValueAndItsTasks)
{
    CampaignAt(7);
    auto fire = std::make_unique<NamedEvent>(u"EFPFire");
    // Ownership moves to the freeplay on the next line, so this plain pointer is kept for the
    // later checks. It stays good as long as the freeplay holds the incident.
    NamedEvent* event = fire.get();
    mFreeplay->AddEvent(std::move(fire));
    mFreeplay->SetSubMode(EFreeplay::kMissions);
    // The general file has a bare element for mission 7, so none of the values expected below can
    // come from it; they are written in the map's file alone.
    Specs("freeplayparameters.xml", "<events/><Missions><Mission index=\"7\"/></Missions>");
    Specs("fp_params_map1.xml", std::string("<Missions>") + kFullMission + "</Missions>");
    mFreeplay->LoadParameterFiles(BLWString(u"4100_fp1.k7m"), 1);

    const FreeplayMission& m = mFreeplay->GetMission();
    // Of the five budgets in the file, 60000 belongs to the first element with index 7. The
    // element without index (1), the one for index 4 (2) and the second one for index 7 (3) must
    // all be passed over.
    EXPECT_EQ(m.mStartBudget, 60000);
    EXPECT_EQ(mFreeplay->GetParameters().mStartBudget, 60000) << "the campaign's budget wins";
    // Times out of range are clamped, not wrapped or refused: hour 31 becomes 23 and minute -4
    // becomes 0.
    EXPECT_EQ(m.mStartHour, 23);
    EXPECT_EQ(m.mStartMinute, 0);
    EXPECT_EQ(m.mIntroText, BLWString(u"INTRO"));
    EXPECT_EQ(m.mSolvedText, BLWString(u"SOLVED"));
    EXPECT_EQ(m.mMaxConcurrentlyEvents, 3);
    EXPECT_EQ(m.mFinalMaxConcurrentlyEvents, 3) << "the final limit defaults to the limit";
    EXPECT_EQ(m.mInjuredSavedReward, 250);
    // This value is written inside the mission element but lands in the general parameters, not in
    // the mission.
    EXPECT_FLOAT_EQ(mFreeplay->GetParameters().mInitialEventWaitDuration, 42.5f);
    EXPECT_FLOAT_EQ(m.mFogIntensity, 0.5f);
    EXPECT_EQ(m.mFogColor, BLWString(u"ff8000"));
    EXPECT_FLOAT_EQ(m.mRainIntensity, 0.25f);
    EXPECT_FLOAT_EQ(m.mSnowIntensity, 0.125f);
    EXPECT_FLOAT_EQ(m.mStormIntensity, 0.75f);
    EXPECT_FLOAT_EQ(m.mWindIntensity, 0.375f);
    EXPECT_FLOAT_EQ(m.mFlashFrequencyFactor, 0.625f);
    EXPECT_EQ(m.mSound, BLWString(u"a.wav"));
    EXPECT_FLOAT_EQ(m.mSoundVolume, 0.5f);
    EXPECT_EQ(m.mSound2, BLWString(u"b.wav"));
    EXPECT_FLOAT_EQ(m.mSound2Volume, 0.25f);
    // The file has three Area elements; the one without a name is skipped, and the other two keep
    // their order.
    ASSERT_EQ(m.mAreas.size(), 2u);
    EXPECT_EQ(m.mAreas[0], BLWString(u"north"));
    EXPECT_EQ(m.mAreas[1], BLWString(u"south"));
    // the incident's mission settings, read without resetting its keys
    EXPECT_FLOAT_EQ(event->GetWorth(), 77.0f);
    EXPECT_FLOAT_EQ(event->GetAverageFrequency(), 10.0f);
    EXPECT_TRUE(mConsole->Has("Loading parameters for event EFPFire"));

    const auto& tasks = mFreeplay->GetIncidentEntries();
    // Entries follow the order of the Task elements, and each one's state holds its Type number,
    // which decides the children that are read.
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks[0].state, 1);
    EXPECT_EQ(tasks[0].mTextId, BLWString(u"T1"));
    EXPECT_EQ(tasks[0].mVehicleId, BLWString(u"Ladder"));
    EXPECT_EQ(tasks[0].mVehiclePrice, 9000);
    EXPECT_TRUE(tasks[0].mEventName.IsEmpty()) << "a vehicle task reads no incident";
    EXPECT_EQ(tasks[1].state, 2);
    EXPECT_EQ(tasks[1].mUpgradePrice, 700);
    EXPECT_EQ(tasks[1].mUpgradeId, BLWString(u"Hose"));
    EXPECT_EQ(tasks[1].mUpgradeLevel, 3);
    // The attribute is "2" here, so a number other than 1 also counts as set; the "0" of the third
    // task counts as not set.
    EXPECT_TRUE(tasks[1].mCheckSpecialMessage);
    EXPECT_EQ(tasks[1].mSpecialMessageId, BLWString(u"SPECIAL"));
    EXPECT_EQ(tasks[1].mCheckBudget, 80000);
    EXPECT_EQ(tasks[2].state, 3);
    EXPECT_EQ(tasks[2].mEventName, BLWString(u"EFPFire"));
    EXPECT_EQ(tasks[2].mEventCount, 2);
    EXPECT_FALSE(tasks[2].mCheckSpecialMessage);
    // The third task also contains a Vehicle element, which its type ignores, just as the first
    // task ignores its Event.
    EXPECT_TRUE(tasks[2].mVehicleId.IsEmpty());
    for (const auto& task : tasks)
    {
        EXPECT_FALSE(task.finished);
        EXPECT_FALSE(task.mSpecialMessageGiven);
    }
}

TEST_F(FreeplayMissionsClimateTest, AMissionNotInTheSectionKeepsEveryDefaultAndEmptiesTheLists)
{
    CampaignAt(7);
    Specs("full.xml", std::string("<Missions>") + kFullMission + "</Missions>");
    // which element each campaign index reads: the first of its index, an
    // element without index never matching a real one
    struct Case
    {
        int32_t index;
        int32_t budget;
    };
    // Index 7 takes the first of its two elements, index 4 its only one, and index 5 finds none
    // and gets the default 100000. Index 5 has to stay last, because the checks after the loop
    // look at what its load left.
    for (const Case& c : std::vector<Case>{{7, 60000}, {4, 2}, {5, 100000}})
    {
        CampaignAt(c.index);
        mFreeplay->LoadParameters(false, u"mod:Specs/full.xml");
        EXPECT_EQ(mFreeplay->GetMission().mStartBudget, c.budget) << c.index;
    }
    // index 5 has no element: every default, tasks and areas gone
    const FreeplayMission& m = mFreeplay->GetMission();
    EXPECT_EQ(m.mStartHour, 12);
    EXPECT_EQ(m.mStartMinute, 0);
    EXPECT_EQ(m.mMaxConcurrentlyEvents, 2);
    EXPECT_EQ(m.mFinalMaxConcurrentlyEvents, 2);
    EXPECT_EQ(m.mInjuredSavedReward, 0);
    EXPECT_EQ(m.mFogColor, BLWString(u"ffffff"));
    EXPECT_TRUE(m.mIntroText.IsEmpty());
    EXPECT_TRUE(m.mAreas.empty());
    EXPECT_TRUE(mFreeplay->GetIncidentEntries().empty());
    EXPECT_EQ(mFreeplay->GetMissionStartBudget(), 100000);

    // a final limit of its own; a file without the section and the
    // defaults pass leave the mission as it is
    CampaignAt(7);
    // With a limit of 1 and a final limit of 4, both differ from the default 2, so a reset by
    // either of the two later loads would show. The Task has no Event child and still counts as an
    // entry.
    Specs("limits.xml", "<Missions><Mission index=\"7\"><MaxConcurrentlyEvents value=\"1\"/>"
                        "<FinalMaxConcurrentlyEvents value=\"4\"/><Quest><Task Type=\"3\"/></Quest>"
                        "</Mission></Missions>");
    mFreeplay->LoadParameters(false, u"mod:Specs/limits.xml");
    Specs("none.xml", "<Seed value=\"1\"/>");
    mFreeplay->LoadParameters(false, u"mod:Specs/none.xml");
    Specs("freeplayparameters.xml", "<events/><Missions><Mission index=\"7\"/></Missions>");
    // This pass reads the general file, whose bare element for mission 7 would put the limits back
    // to 2 and empty the tasks if it were applied.
    mFreeplay->LoadParameters(true);
    EXPECT_EQ(mFreeplay->GetMission().mMaxConcurrentlyEvents, 1);
    EXPECT_EQ(mFreeplay->GetMission().mFinalMaxConcurrentlyEvents, 4);
    EXPECT_EQ(mFreeplay->GetIncidentEntries().size(), 1u);
}

// ---- Climate

TEST_F(FreeplayMissionsClimateTest, TheClimateReadsItsStatesColoursAndTransitions)
{
    // Sunny's first transition names a state that is declared after it and spelled in another
    // case. Names can therefore be resolved only once all states have been read, and without
    // regard to case.
    Specs("freeplayparameters.xml", R"(<events/>
        <climate initial="RAINY">
            <weather name="Sunny" minduration="10" maxduration="20" changeduration="0.05">
                <fog intensity="0.5" color="ff8000"/>
                <wind intensity="0.25"/><flash frequencyfactor="0.75"/>
                <sound name="s1"/><sound2 name="s2"/>
                <transition state="rainy" weight="3"/><transition state="Sunny"/>
            </weather>
            <weather name="Rainy">
                <fog color="ff8000:80"/><rain intensity="0.5"/><snow intensity="0.125"/><storm intensity="1"/>
            </weather>
        </climate>)");
    mFreeplay->LoadParameters(true);
    const EWeatherStateList& states = Weather().GetStates();
    ASSERT_EQ(states.GetCount(), 2);
    const EWeatherState& sunny = *states.GetState(0);
    const EWeatherState& rainy = *states.GetState(1);
    EXPECT_EQ(states.GetInitialState(), &rainy) << "the initial name in any case";
    EXPECT_EQ(sunny.mName, BLWString(u"Sunny"));
    EXPECT_FLOAT_EQ(sunny.mMinDuration, 10.0f);
    EXPECT_FLOAT_EQ(sunny.mMaxDuration, 20.0f);
    EXPECT_FLOAT_EQ(sunny.mSettings.mChangeDuration, 0.1f) << "the blend lasts at least 0.1 minutes";
    EXPECT_FLOAT_EQ(sunny.mSettings.mFogIntensity, 0.5f);
    EXPECT_FLOAT_EQ(sunny.mSettings.mWindStrength, 0.25f);
    EXPECT_FLOAT_EQ(sunny.mSettings.mFlashFrequencyFactor, 0.75f);
    EXPECT_EQ(sunny.mSettings.mSound, BLWString(u"s1"));
    EXPECT_EQ(sunny.mSettings.mSound2, BLWString(u"s2"));
    // The colour bytes are red, green, blue and alpha. "ff8000" gives 255, 128, 0 with alpha
    // filled in as 255; the suffix ":80" is hexadecimal too and gives alpha 128.
    const uint8_t orange[4] = {255, 128, 0, 255};
    const uint8_t halfOrange[4] = {255, 128, 0, 128};
    EXPECT_EQ(0, std::memcmp(sunny.mSettings.mFogColor, orange, 4));
    EXPECT_EQ(0, std::memcmp(rainy.mSettings.mFogColor, halfOrange, 4));
    ASSERT_EQ(sunny.mTransitions.size(), 2u);
    EXPECT_EQ(sunny.mTransitions[0].mState, &rainy);
    EXPECT_FLOAT_EQ(sunny.mTransitions[0].mWeight, 3.0f);
    // A state may lead to itself, and a transition without a weight counts as 1.
    EXPECT_EQ(sunny.mTransitions[1].mState, &sunny);
    EXPECT_FLOAT_EQ(sunny.mTransitions[1].mWeight, 1.0f);
    // the defaults of what a state does not name
    EXPECT_FLOAT_EQ(rainy.mMinDuration, 60.0f);
    EXPECT_FLOAT_EQ(rainy.mMaxDuration, 180.0f);
    EXPECT_FLOAT_EQ(rainy.mSettings.mChangeDuration, 15.0f);
    EXPECT_FLOAT_EQ(rainy.mSettings.mRainIntensity, 0.5f);
    EXPECT_FLOAT_EQ(rainy.mSettings.mSnowIntensity, 0.125f);
    EXPECT_FLOAT_EQ(rainy.mSettings.mStormIntensity, 1.0f);
    EXPECT_TRUE(rainy.mTransitions.empty());
    // A climate that loads completely prints nothing, so any line here would mean that a part of
    // it was refused.
    EXPECT_TRUE(mConsole->Lines().empty());

    // a file without the section keeps the climate; an initial name that
    // no state has leaves none
    Specs("over.xml", "<Seed value=\"2\"/>");
    mFreeplay->LoadParameters(false, u"mod:Specs/over.xml");
    EXPECT_EQ(Weather().GetStates().GetCount(), 2);
    Specs("over.xml", "<climate initial=\"Foggy\"><weather name=\"Calm\"/></climate>");
    mFreeplay->LoadParameters(false, u"mod:Specs/over.xml");
    // A later climate replaces the earlier one as a whole: the two states are gone and only Calm
    // is left, where merging would give three.
    ASSERT_EQ(Weather().GetStates().GetCount(), 1);
    EXPECT_EQ(Weather().GetStates().GetInitialState(), nullptr);
}

TEST_F(FreeplayMissionsClimateTest, ABrokenClimateIsDiscardedWholeWithItsLines)
{
    struct Case
    {
        // The climate's inner XML, and the exact console lines it must cause, in order.
        const char* climate;
        std::vector<std::string> lines;
    };
    // The cases are a state without a name, a transition without a target, and a target that no
    // state has. Each also contains a valid state A, which must not survive on its own.
    const std::vector<Case> cases = {
        {"<weather name=\"A\"/><weather minduration=\"5\"/>", {"?missing name in weather state"}},
        {"<weather name=\"A\"><transition weight=\"2\"/></weather>",
         {"?missing state in weather transition", "?failed loading transition in weather state 'A'"}},
        {"<weather name=\"A\"><transition state=\"A\"/></weather><weather name=\"B\"><transition "
         "state=\"C\"/>"
         "</weather>",
         {"?destination weather state 'C' not found", "?in state 'B'"}},
    };
    const std::string good = "<climate><weather name=\"X\"/><weather name=\"Y\"/></climate>";
    for (const Case& c : cases)
    {
        Specs("good.xml", good);
        // A good climate of two states is loaded before each case, so a count of 0 afterwards
        // shows that the broken file removed the old states as well as its own.
        mFreeplay->LoadParameters(false, u"mod:Specs/good.xml");
        ASSERT_EQ(Weather().GetStates().GetCount(), 2);
        mConsole->Forget();
        // The initial name A exists in every case, so a missing initial state comes from the
        // discarding and not from an unknown name.
        Specs("broken.xml", std::string("<climate initial=\"A\">") + c.climate + "</climate>");
        mFreeplay->LoadParameters(false, u"mod:Specs/broken.xml");
        EXPECT_EQ(Weather().GetStates().GetCount(), 0) << c.climate;
        EXPECT_EQ(Weather().GetStates().GetInitialState(), nullptr) << c.climate;
        EXPECT_EQ(mConsole->Lines(), c.lines) << c.climate;
    }
    // what then stands in: the calm state without a name
    BLRandom random;
    // Even with an empty list the choice returns a state instead of null, so a caller still gets
    // usable durations, 60 to 180, and no transitions to follow.
    EWeatherState* state = Weather().GetStates().ChooseInitialState(random);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->mName.IsEmpty());
    EXPECT_FLOAT_EQ(state->mMinDuration, 60.0f);
    EXPECT_FLOAT_EQ(state->mMaxDuration, 180.0f);
    EXPECT_TRUE(state->mTransitions.empty());
}

TEST_F(FreeplayMissionsClimateTest, FogColoursAndTheInitialStatesChoice)
{
    struct Case
    {
        const char16_t* text;
        bool read;
        uint8_t color[4];
    };
    // Six hexadecimal digits in either case are accepted, optionally followed by a colon and
    // exactly two more. Too few digits, a single alpha digit, a trailing character, a letter
    // beyond f and empty text are all refused.
    const std::vector<Case> cases = {
        {u"ff8000", true, {255, 128, 0, 255}}, {u"FF8000:80", true, {255, 128, 0, 128}},
        {u"0a0B0c:00", true, {10, 11, 12, 0}}, {u"ff80", false, {1, 2, 3, 4}},
        {u"ff8000:8", false, {1, 2, 3, 4}},    {u"ff8000x", false, {1, 2, 3, 4}},
        {u"gg8000", false, {1, 2, 3, 4}},      {u"", false, {1, 2, 3, 4}},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        // The start value 1, 2, 3, 4 is also the expected result of each refused text: a failed
        // parse must leave the caller's colour untouched, not half written.
        uint8_t color[4] = {1, 2, 3, 4};
        EXPECT_EQ(EWeatherStateMachine::ParseColor(c.text, color), c.read) << "case " << i;
        EXPECT_EQ(0, std::memcmp(color, c.color, 4)) << "case " << i;
    }

    // without an initial state the generator picks one: every state can
    // come up, and the same seed picks the same
    Specs("three.xml", "<climate><weather name=\"A\"/><weather name=\"B\"/><weather name=\"C\"/></climate>");
    mFreeplay->LoadParameters(false, u"mod:Specs/three.xml");
    EWeatherStateList& states = Weather().GetStates();
    std::vector<int32_t> seen(3, 0);
    BLRandom random;
    // With a fixed seed the 60 picks are the same in every run, so the check that all three states
    // come up cannot fail now and then by chance.
    random.Seed(11);
    std::vector<EWeatherState*> picks;
    for (int32_t i = 0; i < 60; ++i)
    {
        EWeatherState* state = states.ChooseInitialState(random);
        picks.push_back(state);
        for (int32_t s = 0; s < 3; ++s)
            seen[static_cast<size_t>(s)] += state == states.GetState(s) ? 1 : 0;
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    random.Seed(11);
    // Replays all 60 picks from the same seed; a choice that depended on anything besides the
    // generator, such as the previous pick, could break the match.
    for (EWeatherState* pick : picks)
        EXPECT_EQ(states.ChooseInitialState(random), pick);
    states.SetInitialState(states.GetState(1));
    // Once an initial state is set it is returned whatever the generator would have picked.
    EXPECT_EQ(states.ChooseInitialState(random), states.GetState(1));
}

} // namespace freeplaymissionsclimatetest
