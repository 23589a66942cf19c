// The mission base: construction and neutral answers, the countdown, the
// hint records, the counters, budget and rating, the voice queue and the
// supervisor, the result message, the save record (round trip, an older
// version, damaged counts), the lists for the missions' own records, and
// what it does in the world: trigger flags, civil vehicle holds, loaded
// vehicles sent home, reserve vehicles and arrivals.

#include "game/missions/EMission.h"
#include "../actions/OrderLegTestActions.h"
#include "../map/AreaTestFixture.h"
#include "audio/AHelper.h"
#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/actions/EScriptActions.h"
#include "game/map/EPath.h"
#include "game/map/ETrigger.h"
#include "game/missions/MissionHooks.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace missionbasetest
{

// GetText() of the narrow copy may be null, and building a std::string from a null pointer is
// undefined, so null becomes an empty string here. The logs below compare these narrow strings.
std::string MissionText(const BLWString& text)
{
    const BLString narrow = text.ToNarrow();
    return narrow.GetText() != nullptr ? narrow.GetText() : "";
}

// A core time the test moves by hand.
class HandTime : public ICoreTime
{
public:
    // Stands still unless a test sets now, so waits measured in core time are exact and no test
    // has to sleep.
    double GetCoreTime() const override { return now; }
    float GetFrameDelta() const override { return 0.0f; }
    double now = 0.0;
};

// Writes down what the hooks tell it.
class LogMission : public EMission
{
public:
    LogMission() = default;
    // Hands both numbers to the two-argument base constructor, which the first test shows to leave
    // the achievement window open.
    LogMission(int32_t a, int32_t b) : EMission(a, b) {}
    void OnCountdownExpired() override { log.push_back("expired"); }
    // Logs first and then runs the base method. The base call is what passes the text and voice
    // path on to the hint display, so without it mHints would stay empty for hints fired through a
    // LogMission.
    void PlayHint(const BLWString& name) override
    {
        log.push_back("hint " + MissionText(name));
        EMission::PlayHint(name);
    }
    // Writes "trigger:object", for example "Zone:Crate". The object is dereferenced unchecked, so
    // the trigger scan has to report a real one.
    void OnTrigger(const BLWString& triggerName, EGenericObject* object) override
    {
        log.push_back(MissionText(triggerName) + ":" + MissionText(object->GetName()));
    }
    void OnPersonArrived(EPerson* person) override
    {
        log.push_back("arrived " + MissionText(person->GetName()));
    }
    // Replaces the base answer of 1 with a value the rating test sets per case. A LogMission left
    // alone still answers 1.
    float GetRatingFactor() override { return factor; }
    std::vector<std::string> log;
    float factor = 1.0f;
};

class MissionBaseTest : public AreaTest
{
protected:
    // The base fixture goes first because it supplies the scene and console the tests work on. The
    // hooks installed here capture this, so they are valid only as long as the fixture object, and
    // TearDown has to take them out again.
    void SetUp() override
    {
        AreaTest::SetUp();
        SetCoreTimeSource(&mTime);
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
        MissionHooks& hooks = GetMissionHooks();
        hooks.setCountdownText = [this](const BLString& text) { mTexts.push_back(text.GetText()); };
        hooks.refreshMoney = [this](int32_t budget) { mMoney.push_back(budget); };
        hooks.playSupervisorMessage = [this](const BLWString& key)
        { mHud.push_back("play " + MissionText(key)); };
        hooks.suppressSupervisor = [this] { mHud.push_back("suppress"); };
        hooks.isSupervisorPlaying = [this] { return mSupervisorPlays; };
        hooks.closeAchievementWindow = [this] { mHud.push_back("close achievements"); };
        hooks.resetHudDialog = [this] { mHud.push_back("reset dialog"); };
        // The hint display is static and so shared by the missions of a test. Each call is
        // recorded as "text|voice", which keeps an empty text visible as a leading bar.
        EMission::SetHintDisplay([this](const BLWString& text, const BLWString& voice)
                                 { mHints.push_back(MissionText(text) + "|" + MissionText(voice)); });
    }
    // Undoes the global state in reverse: the game lets go of its mission while the hooks still
    // work, then the hooks and the hint display that point into this fixture are cleared. Only
    // after that does the base fixture take its own parts down.
    void TearDown() override
    {
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        GetMissionHooks() = MissionHooks();
        EMission::SetHintDisplay(nullptr);
        // The cheat is a console variable that outlives the test. Left on, it would stop spending
        // in whatever test runs next.
        cheat_endlessmoney.SetBool(false);
        SetCoreTimeSource(nullptr);
        AreaTest::TearDown();
    }

    // Places a box of 50 by 50 by 100 units with its corner at (x, 400, 0). Tests that need
    // several vehicles pass different x values so that the boxes stay apart. The kind becomes the
    // function type by which missions tell vehicles apart.
    EVehicle* Vehicle(const char16_t* name, int32_t kind, float x = 400.0f)
    {
        auto* vehicle =
            Place(new EVehicle(), kit::Vector(x, 400.0f, 0.0f), kit::Vector(x + 50.0f, 450.0f, 100.0f));
        vehicle->SetName(BLWString(name));
        vehicle->SetFunctionType(kind);
        return vehicle;
    }
    // Persons stand at y 600 to 620, clear of the vehicles at y 400 to 450, so the same x can be
    // used for both.
    EPerson* Person(const char16_t* name, int32_t role, float x = 400.0f)
    {
        auto* person =
            Place(new EPerson(), kit::Vector(x, 600.0f, 0.0f), kit::Vector(x + 20.0f, 620.0f, 180.0f));
        person->SetName(BLWString(name));
        person->SetRole(role);
        return person;
    }
    // Lists the class names of the queued actions from the head (index 0) to the tail, so that a
    // whole queue can be compared in one check.
    static std::vector<std::string> Queue(EGenericObject& object)
    {
        std::vector<std::string> names;
        for (int32_t k = 0; k < object.GetActionCount(); ++k)
            names.emplace_back(object.GetActionList().GetAt(k)->GetClassName());
        return names;
    }

    HandTime mTime;
    std::vector<std::string> mTexts;
    std::vector<int32_t> mMoney;
    std::vector<std::string> mHud;
    std::vector<std::string> mHints;
    bool mSupervisorPlays = false;
};

// ---- Construction and neutral answers ----

TEST_F(MissionBaseTest, ANewMissionStartsFromItsResetValuesAndAnswersNeutrally)
{
    // Set away from 1 first; otherwise the check below would pass even if the constructor left the
    // game speed alone.
    k7_gamespeed.SetFloat(3.0f);
    LogMission mission;
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 1.0f);
    // The default constructor closes the achievement window after the dialog reset. The log is
    // emptied before the second mission is built, so its shorter list can be checked by itself.
    EXPECT_EQ(mHud, (std::vector<std::string>{"reset dialog", "close achievements"}));
    mHud.clear();
    LogMission keepsAchievements(1, 2);
    EXPECT_EQ(mHud, (std::vector<std::string>{"reset dialog"}));

    // The same amount the endless money cheat gives a running mission.
    EXPECT_EQ(mission.GetBudget(), 999999);
    EXPECT_EQ(mission.GetMissionNumber(), -1);
    EXPECT_EQ(mission.GetForcedResult(), 0);
    EXPECT_EQ(mission.GetCountdownTicks(), 0);
    EXPECT_FALSE(mission.IsCountdownRunning());
    EXPECT_EQ(mission.GetVoiceHandle(), 0);
    EXPECT_FLOAT_EQ(mission.GetVehicleWaitInterval(), 2.5f);
    EXPECT_TRUE(mission.HasCutsceneController());
    for (int32_t k = 0; k < EMission::kNamedFlags; ++k)
        EXPECT_FALSE(mission.GetNamedFlag(k));

    // A plain base object is used here because LogMission overrides some of the methods whose
    // neutral answers are checked.
    EMission plain;
    // The result is 0 while open, 1 when won and 2 when lost. SetLost after SetWon gives 2, so the
    // later call counts.
    EXPECT_EQ(plain.GetResult(), 0);
    plain.SetWon();
    EXPECT_EQ(plain.GetResult(), 1);
    plain.SetLost();
    EXPECT_EQ(plain.GetResult(), 2);
    // The null arguments here and below are deliberate: the base answers must not depend on an
    // object being there.
    EXPECT_EQ(plain.OnTag(nullptr, "tag"), 1);
    EXPECT_FLOAT_EQ(plain.GetExtinguishRange(), 1250.0f);
    EXPECT_FLOAT_EQ(plain.GetShootRange(), -1.0f);
    EXPECT_FLOAT_EQ(plain.GetFlashRadius(), -1.0f);
    EXPECT_FLOAT_EQ(plain.GetRatingFactor(), 1.0f);
    EXPECT_FLOAT_EQ(plain.GetShotDamage(nullptr, nullptr), 0.0f);
    EXPECT_TRUE(plain.CanExplode(nullptr));
    EXPECT_TRUE(plain.CanExtinguish(nullptr));
    EXPECT_TRUE(plain.CanSelect(nullptr));
    EXPECT_TRUE(plain.CanShowObject(7));
    EXPECT_TRUE(plain.OnLimitReached(nullptr));
    EXPECT_TRUE(plain.OnAirplaneDrop(kit::Vector(0.0f, 0.0f, 0.0f), 10.0f));
    EXPECT_FALSE(plain.AllowArrest(nullptr));
    EXPECT_FALSE(plain.AllowCooling(nullptr, nullptr, 0));
    EXPECT_FALSE(plain.IsSpecialMode());
    EXPECT_FALSE(plain.UseCameraCurve());
    // The base gives back what its first argument says: false for false, true for true.
    EXPECT_FALSE(plain.OnCameraUpdate(false, nullptr));
    EXPECT_TRUE(plain.OnCameraUpdate(true, nullptr));
    EXPECT_EQ(plain.GetPathMode(nullptr, nullptr, 0), 0);
    bool allowed = true;
    EXPECT_FALSE(plain.CanEvacuate(allowed, nullptr));
    EXPECT_TRUE(plain.GetFailVideo().IsEmpty());
    EXPECT_TRUE(plain.GetResultVideo(MissionRating()).IsEmpty());
    // the constant checks
    const BLWString name(u"x");
    // Four of these checks answer true and CheckNamed3 answers false. A mission that overrides one
    // of them changes just that answer, so the odd one out has to stay as it is.
    EXPECT_TRUE(plain.CheckNamedPair(name, name, 1, 1));
    EXPECT_TRUE(plain.CheckNamed(name));
    EXPECT_TRUE(plain.CheckNamed2(name));
    EXPECT_FALSE(plain.CheckNamed3(name));
    EXPECT_TRUE(plain.CheckValue(3));

    // cutscene mode is the mission's own flag, apart from the controller
    plain.SetCutsceneMode(true);
    EXPECT_TRUE(plain.IsCutsceneMode());
    EXPECT_FALSE(plain.GetCutsceneController().IsCutsceneRunning());
    plain.SetCutsceneMode(false);
    // Starting a cutscene on the controller does not set the mission's own flag, just as setting
    // the flag above did not start one.
    plain.GetCutsceneController().BeginCutscene();
    EXPECT_FALSE(plain.IsCutsceneMode());
    // Destroyed while its cutscene is running. Asking for the controller afterwards still gives a
    // usable object, and that one has no cutscene running.
    plain.DestroyCutsceneController();
    EXPECT_FALSE(plain.HasCutsceneController());
    EXPECT_FALSE(plain.GetCutsceneController().IsCutsceneRunning());

    EXPECT_EQ(k7_maxvideotextures.GetInt(), 4);
    // Masking with both flags and comparing with both demands that the two are set together, while
    // other flags on the variable are ignored.
    EXPECT_EQ(k7_maxvideotextures.GetFlags() & (ConsoleVar::kFlagReadOnly | ConsoleVar::kFlagPersistent),
              ConsoleVar::kFlagReadOnly | ConsoleVar::kFlagPersistent);
}

// The answer is 1 for kinds 0 and 1 with the delete mark set. Kind 2 with the mark gives 0, and so
// does kind 0 without it. A missing path also gives 0 and must not be read.
TEST_F(MissionBaseTest, APathRemovesItsObjectAtTheEndOnlyWhenItSaysSoForItsFirstTwoKinds)
{
    struct Case
    {
        int32_t kind;
        bool deleteAtEnd;
        int32_t answer;
    };
    const Case cases[] = {{0, true, 1}, {1, true, 1},  {2, true, 0},
                          {3, true, 0}, {0, false, 0}, {1, false, 0}};
    EMission mission;
    for (const Case& c : cases)
    {
        EPath path;
        path.mKind = c.kind;
        path.mDeleteAtEnd = c.deleteAtEnd;
        EXPECT_EQ(mission.OnPathEndReached(&path, nullptr), c.answer) << c.kind << " " << c.deleteAtEnd;
    }
    EXPECT_EQ(mission.OnPathEndReached(nullptr, nullptr), 0);
}

// ---- Countdown ----

TEST_F(MissionBaseTest, TheCountdownShowsItsTicksAndExpiresOnce)
{
    // Each case gives a start in seconds, the number of ticks to run, the first and last text
    // shown, and the tick on which the expiry hook must run.
    struct Case
    {
        int32_t seconds;
        int32_t ticks;
        const char* firstText;
        const char* lastText;
        int32_t expiredOnTick; // 0: not within the ticks
    };
    // One second is 20 ticks and the shown seconds are rounded down. From 3601 s (72020 ticks) the
    // first tick leaves 72019, shown as 01:00:00, and the 21st leaves 71999, shown as 00:59:59.
    // From 3600 s the first tick already shows 00:59:59, so starting by itself shows nothing. A
    // countdown of 0 s still shows one text and expires on its first tick.
    const Case cases[] = {
        {1, 25, "00:00:00", "00:00:00", 20},
        {3600, 1, "00:59:59", "00:59:59", 0},
        {3601, 21, "01:00:00", "00:59:59", 0},
        {0, 3, "00:00:00", "00:00:00", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        LogMission mission;
        mTexts.clear();
        mission.StartCountdown(c.seconds);
        EXPECT_EQ(mission.GetCountdownTicks(), c.seconds * 20);
        int32_t expiredOn = 0;
        for (int32_t tick = 1; tick <= c.ticks; ++tick)
        {
            // Nothing else in this test writes to the log, so the first tick that leaves an entry
            // is the tick of the expiry.
            mission.Tick();
            if (!mission.log.empty() && expiredOn == 0)
                expiredOn = tick;
        }
        EXPECT_EQ(expiredOn, c.expiredOnTick);
        // The one-second case runs 25 ticks, five past its expiry on tick 20, which would reveal a
        // second call of the hook.
        EXPECT_LE(mission.log.size(), 1u);
        ASSERT_FALSE(mTexts.empty());
        EXPECT_EQ(mTexts.front(), c.firstText);
        EXPECT_EQ(mTexts.back(), c.lastText);
        if (c.expiredOnTick != 0)
        {
            // One text per tick, including the tick that expires: 20 texts for the one-second case
            // although 25 ticks were run.
            EXPECT_EQ(static_cast<int32_t>(mTexts.size()), c.expiredOnTick)
                << "nothing shown once it expired";
        }
    }
}

TEST_F(MissionBaseTest, AStoppedCountdownKeepsItsTicksAndAResetOneIsGone)
{
    LogMission mission;
    // 2 s are 40 ticks, so 35 are left after five. Stopping freezes that number, and resuming goes
    // on from it to 34 rather than starting over.
    mission.StartCountdown(2);
    for (int32_t k = 0; k < 5; ++k)
        mission.Tick();
    EXPECT_EQ(mission.GetCountdownTicks(), 35);
    mission.StopCountdown();
    mission.Tick();
    mission.Tick();
    EXPECT_EQ(mission.GetCountdownTicks(), 35);
    EXPECT_FALSE(mission.IsCountdownRunning());
    mission.ResumeCountdown();
    mission.Tick();
    EXPECT_EQ(mission.GetCountdownTicks(), 34);
    // Reset drops the ticks without running the expiry hook, which the empty log below confirms.
    // It differs in this from a countdown that runs down to 0.
    mission.ResetCountdown();
    EXPECT_EQ(mission.GetCountdownTicks(), 0);
    EXPECT_FALSE(mission.IsCountdownRunning());
    mission.Tick();
    EXPECT_EQ(mission.GetCountdownTicks(), 0);
    EXPECT_TRUE(mission.log.empty());

    // the colour reaches the navigator with alpha 1, and nowhere without one
    std::vector<float> colour;
    // This hook writes to a local vector by reference, so it must be taken out before the test
    // ends. Setting it to null below also prepares the last call, which passes if it simply
    // returns with no hook there.
    GetMissionHooks().setCountdownColor = [&](float r, float g, float b, float a) { colour = {r, g, b, a}; };
    mission.SetCountdownColor(1.0f, 0.5f, 0.25f);
    EXPECT_EQ(colour, (std::vector<float>{1.0f, 0.5f, 0.25f, 1.0f}));
    GetMissionHooks().setCountdownColor = nullptr;
    mission.SetCountdownColor(0.0f, 0.0f, 0.0f);
}

// ---- Hint records ----

TEST_F(MissionBaseTest, AHintRecordFiresOnceAtItsThresholdAndKeyZeroDoesNothing)
{
    LogMission mission;
    // The records are read after Start, one for each entry of kHintKindList and in the order of
    // that list.
    mission.Start();
    const std::vector<MissionHintCounter>& records = mission.GetHintCounters();
    // An assertion rather than an expectation, because the loop below uses the same index for the
    // records and for the constant list.
    ASSERT_EQ(records.size(), 37u);
    for (size_t k = 0; k < records.size(); ++k)
    {
        EXPECT_EQ(records[k].mKey, EMission::kHintKindList[k]);
        EXPECT_EQ(records[k].mUnitKind, EMission::kHintKindList[k]);
        EXPECT_EQ(records[k].mThreshold, 0);
        EXPECT_FALSE(records[k].mPlayed);
    }
    EXPECT_EQ(records.back().mKey, 411);

    mission.SetHintCounterHint(20, BLWString(u"HINT_M01_04"));
    // With a threshold of 3 the first two increments only count. The third fires the hint and puts
    // the count back to 0.
    mission.SetHintCounterThreshold(20, 3);
    mission.IncrementHintCounter(20);
    mission.IncrementHintCounter(20);
    EXPECT_EQ(mission.GetHintCounterCount(20), 2);
    EXPECT_TRUE(mission.log.empty());
    mission.IncrementHintCounter(20);
    EXPECT_EQ(mission.log, (std::vector<std::string>{"hint HINT_M01_04"}));
    // The name serves as the text key and also as the file name from which the base builds the
    // voice path.
    EXPECT_EQ(mHints, (std::vector<std::string>{"HINT_M01_04|lang:Audio/FX/Voices/Hints/HINT_M01_04.wav"}));
    EXPECT_EQ(mission.GetHintCounterCount(20), 0);
    // Four more increments pass the threshold of 3 again, but the record has already been played.
    // It keeps counting to 4 and stays silent.
    for (int32_t k = 0; k < 4; ++k)
        mission.IncrementHintCounter(20);
    EXPECT_EQ(mission.GetHintCounterCount(20), 4);
    EXPECT_EQ(mission.log.size(), 1u);

    // key 0 and unknown keys change nothing; threshold 0 fires at once; -1
    // never; without a name nothing fires
    const std::vector<MissionHintCounter> before = mission.GetHintCounters();
    mission.IncrementHintCounter(0);
    mission.IncrementHintCounter(12345);
    // An unknown key must not add a record either, which the size check catches before the counts
    // are compared.
    ASSERT_EQ(mission.GetHintCounters().size(), before.size());
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(mission.GetHintCounters()[k].mCount, before[k].mCount);
    // Key 5 keeps its starting threshold of 0, so a single increment is enough to fire it.
    mission.SetHintCounterHint(5, BLWString(u"FIRST"));
    mission.IncrementHintCounter(5);
    mission.SetHintCounterHint(6, BLWString(u"NEVER"));
    mission.SetHintCounterThreshold(6, -1);
    mission.IncrementHintCounter(6);
    // Key 7 has no hint name. Its count still goes up to 1, so a missing name holds back the hint
    // and not the counting.
    mission.IncrementHintCounter(7);
    EXPECT_EQ(mission.log, (std::vector<std::string>{"hint HINT_M01_04", "hint FIRST"}));
    EXPECT_EQ(MissionText(mission.GetHintCounterHint(6)), "NEVER");
    EXPECT_EQ(mission.GetHintCounterCount(7), 1);
    mission.ResetHintCounter(7);
    EXPECT_EQ(mission.GetHintCounterCount(7), 0);
    // Reading an unknown key gives 0 and an empty name, so callers need not ask first whether a
    // record exists.
    EXPECT_EQ(mission.GetHintCounterCount(12345), 0);
    EXPECT_TRUE(mission.GetHintCounterHint(12345).IsEmpty());
}

// ---- Counters, budget and rating ----

// The object pass hands about a hundred counters over by name every tick,
// many of them longer than a short string's inline room; each name keeps its
// own value, set again and again.
TEST_F(MissionBaseTest, CountersByNameKeepTheirOwnValues)
{
    EMission mission;
    // The names are picked to be confused easily: "Injured Persons" is the beginning of two
    // others, and the empty string is a name like the rest.
    const char* const names[] = {"Objects",
                                 "Injured Persons NotInCar",
                                 "Injured Persons",
                                 "Injured Persons Blocked",
                                 "Car with enclosed person",
                                 "Vehicles should move",
                                 "Free hose connections",
                                 ""};
    // All eight names are written before the first is read back, so two names sharing a counter
    // would show the later value. Each round uses new numbers: 1 to 8, 101 to 108, then 201 to
    // 208.
    for (int32_t round = 0; round < 3; ++round)
    {
        int32_t value = round * 100;
        for (const char* name : names)
            EXPECT_EQ(mission.SetCounter(name, ++value), value);
        value = round * 100;
        for (const char* name : names)
            EXPECT_EQ(mission.GetCounter(name), ++value) << name;
    }
    // One letter less or one trailing space makes another name, and an unknown name reads as 0.
    EXPECT_EQ(mission.GetCounter("Injured Persons NotInCa"), 0);
    EXPECT_EQ(mission.GetCounter("Injured Persons NotInCar "), 0);
    // A null name is accepted: reading gives 0, and setting returns the value passed in.
    EXPECT_EQ(mission.GetCounter(nullptr), 0);
    EXPECT_EQ(mission.SetCounter(nullptr, 5), 5);
    // a name built elsewhere finds the same counter
    const std::string built = std::string("Injured Persons ") + "NotInCar";
    // The second name in the list got 202 in the last round. This string has a different address,
    // so the lookup must go by the text and not by the pointer.
    EXPECT_EQ(mission.GetCounter(built.c_str()), 202);
}

TEST_F(MissionBaseTest, CountersPrintInNameOrderAndClearToNothing)
{
    EMission mission;
    // Adding returns the new value and starts a missing counter at 0, hence 3 and then 7.
    // Subtracting 2 from a missing counter likewise leaves -2.
    EXPECT_EQ(mission.AddToCounter("Zulu", 3), 3);
    EXPECT_EQ(mission.AddToCounter("Zulu", 4), 7);
    mission.SubtractFromCounter("Alpha", 2);
    mission.SetCounter("Mike", 0);
    EXPECT_EQ(mission.AddToCounterByName(BLString("Mike"), 1), 1);
    EXPECT_EQ(mission.GetCounter("Unknown"), 0);
    mConsole->Forget();
    mission.PrintCounters();
    // Zulu was created first but prints last. Negative values are printed like the others.
    EXPECT_EQ(mConsole->Lines(), (std::vector<std::string>{"Alpha: -2", "Mike: 1", "Zulu: 7"}));
    mission.ClearCounters();
    EXPECT_EQ(mission.GetCounter("Zulu"), 0);
    mConsole->Forget();
    mission.PrintCounters();
    EXPECT_TRUE(mConsole->Lines().empty());

    // the console command: the running mission's, or the refusal
    mConsole->Forget();
    // The command reaches its mission through the game. No game has been started at this point, so
    // it prints the refusal; after SetMission below it prints that mission's counters.
    CommandManager::GetInstance()->Execute("printcounters");
    EXPECT_TRUE(mConsole->Has("?No mission loaded"));
    QOR::Game* game = StartGame(0);
    auto* running = new EMission();
    game->SetMission(running);
    running->SetCounter("Burnt Houses", 2);
    mConsole->Forget();
    CommandManager::GetInstance()->Execute("printcounters");
    EXPECT_TRUE(mConsole->Has("Burnt Houses: 2"));
}

TEST_F(MissionBaseTest, TheBudgetRefreshesTheDisplaysAndTheEndlessMoneyCheatHoldsIt)
{
    EMission mission;
    mission.SetBudget(100);
    // 100 less 150 gives -50. Both changes reach the display hook with the new amount, and
    // constructing the mission does not call it.
    mission.SpendBudget(150);
    EXPECT_EQ(mission.GetBudget(), -50) << "below zero is allowed";
    EXPECT_EQ(mMoney, (std::vector<int32_t>{100, -50}));
    // This mission is not the one a game is running, so switching the cheat on does not refill it.
    // The cheat only stops SpendBudget from changing the amount, and then the display is not
    // refreshed either.
    cheat_endlessmoney.SetBool(true);
    mission.SpendBudget(10);
    EXPECT_EQ(mission.GetBudget(), -50);
    EXPECT_EQ(mMoney.size(), 2u);
    // Switched off here so that setting it below is a real change from off to on while a mission
    // is running.
    cheat_endlessmoney.SetBool(false);

    // switched on while a mission runs: the full budget
    QOR::Game* game = StartGame(0);
    auto* running = new EMission();
    game->SetMission(running);
    running->SetBudget(12);
    // The change itself refills the running mission from 12 to 999999 and refreshes the display;
    // no spending is needed.
    cheat_endlessmoney.SetBool(true);
    EXPECT_EQ(running->GetBudget(), 999999);
    EXPECT_EQ(mMoney.back(), 999999);
}

TEST_F(MissionBaseTest, TheRatingWeighsTheCountersAndTheTime)
{
    // Indices into the scene's scoring values: six groups of three in the order minimum, maximum,
    // weight, and then the medal limits from 21 on. Values 18 to 20 are not used here. The order
    // must match the one RateMission reads.
    enum Score
    {
        InjMin,
        InjMax,
        InjFac,
        DeathMin,
        DeathMax,
        DeathFac,
        HMin,
        HMax,
        HFac,
        VMin,
        VMax,
        VFac,
        OMin,
        OMax,
        OFac,
        TimeMin,
        TimeMax,
        TimeFac,
        MedalBr = 21,
        MedalSi,
        MedalGo
    };
    struct Case
    {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> scoring;
        std::vector<std::pair<const char*, int32_t>> counters;
        int32_t tick;
        float factor;
        float total;
        int32_t score;
        int32_t medal;
    };
    // A medal is given for the highest limit the score reaches: 1 for 90000, 2 for 50000, 3 for
    // 10000 and 0 below that. Reaching a limit exactly is enough, as the score of 50000 shows.
    const std::vector<std::pair<int32_t, int32_t>> medals = {
        {MedalBr, 10000}, {MedalSi, 50000}, {MedalGo, 90000}};
    // Takes the values by copy and adds the common medal limits, so a case lists only what it is
    // about. The case that needs other limits spells them out instead.
    auto with = [&](std::vector<std::pair<int32_t, int32_t>> values)
    {
        values.insert(values.end(), medals.begin(), medals.end());
        return values;
    };
    // Between its limits a value rates (maximum - count) / (maximum - minimum): 2 deaths from 0 to
    // 4 give 0.5. Two injuries with limits 5 and 10 would give 8 / 5, which is held at 1. Equal
    // limits must not lead to a division by zero. In the time case 12000 ticks are 10 minutes, 5
    // under the minimum of 15, and the score is 300000 above the 100000 of a total of 1.
    const Case cases[] = {
        {"maximum equals minimum: one injury too many is 0",
         with({{InjMin, 0}, {InjMax, 0}, {InjFac, 100}}),
         {{"Person injuries", 1}},
         0,
         1.0f,
         0.0f,
         0,
         0},
        {"fewer injuries than the minimum rate 1, never more",
         with({{InjMin, 5}, {InjMax, 10}, {InjFac, 100}}),
         {{"Person injuries", 2}},
         0,
         1.0f,
         1.0f,
         100000,
         1},
        {"half way",
         with({{DeathMin, 0}, {DeathMax, 4}, {DeathFac, 100}}),
         {{"Person deaths", 2}},
         0,
         1.0f,
         0.5f,
         50000,
         2},
        {"all weights 0: the limits alone decide",
         {{MedalBr, 0}, {MedalSi, 10}, {MedalGo, 20}},
         {},
         0,
         1.0f,
         0.0f,
         0,
         3},
        {"a perfect mission 5 minutes under the minimum time",
         with({{InjFac, 50}, {TimeMin, 15}, {TimeMax, 30}, {TimeFac, 50}}),
         {},
         12000,
         1.0f,
         1.0f,
         400000,
         1},
        {"slower than the maximum time",
         with({{TimeMin, 10}, {TimeMax, 20}, {TimeFac, 100}}),
         {},
         30000,
         1.0f,
         0.0f,
         0,
         0},
        {"three thirds round to four decimals",
         with({{HFac, 33}, {VFac, 33}, {OFac, 34}, {HMax, 1}, {VMax, 1}, {OMax, 1}}),
         {},
         0,
         1.0f,
         1.0f,
         100000,
         1},
        {"the mission's factor", with({{InjFac, 100}}), {}, 0, 0.25f, 0.25f, 25000, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The scene is shared by the cases, so weights and limits left by the previous one would
        // change this rating.
        for (int32_t k = 0; k < EScene::kScoringValues; ++k)
            mScene->SetScoringValue(k, 0);
        for (const auto& [index, value] : c.scoring)
            mScene->SetScoringValue(index, value);
        // The first case starts a game and the later ones use it again; each sets the tick from
        // which the mission time is taken.
        QOR::Game* game = QOR::Game::GetInstance() != nullptr ? QOR::Game::GetInstance() : StartGame(0);
        game->SetTick(c.tick);
        LogMission mission;
        mission.factor = c.factor;
        for (const auto& [name, value] : c.counters)
            mission.SetCounter(name, value);
        MissionRating rating;
        mission.RateMission(rating);
        EXPECT_FLOAT_EQ(rating.mTotal, c.total);
        EXPECT_EQ(rating.mScore, c.score);
        EXPECT_EQ(rating.mMedal, c.medal);
        // 20 ticks a second make 1200 a minute, so 30000 ticks are 25 minutes.
        EXPECT_FLOAT_EQ(rating.mMinutes, static_cast<float>(c.tick) / 1200.0f);
    }
    // the partial ratings
    for (int32_t k = 0; k < EScene::kScoringValues; ++k)
        mScene->SetScoringValue(k, 0);
    // The partial ratings are plain averages that ignore the weights. One injury of at most 4
    // rates 0.75 and no deaths rate 1, which gives 0.875 for persons. Three burnt houses of at
    // most 3 rate 0 while the other two damage values rate 1, which gives two thirds. The tick is
    // still 0 from the last case, so the time rates 1.
    mScene->SetScoringValue(InjFac, 10);
    mScene->SetScoringValue(InjMax, 4);
    mScene->SetScoringValue(HFac, 10);
    mScene->SetScoringValue(HMax, 3);
    EMission mission;
    mission.SetCounter("Person injuries", 1);
    mission.SetCounter("Burnt Houses", 3);
    MissionRating rating;
    mission.RateMission(rating);
    EXPECT_FLOAT_EQ(rating.mPersons, (1.0f + 0.75f) * 0.5f);
    EXPECT_FLOAT_EQ(rating.mDamage, (1.0f + 0.0f + 1.0f) / 3.0f);
    EXPECT_FLOAT_EQ(rating.mTime, 1.0f);
}

// ---- Voices, supervisor and result messages ----

TEST_F(MissionBaseTest, TwoQueuedVoicesPlayOneAfterTheOther)
{
    // The game, the sound object and the audio helper are set up before the first voice is queued,
    // and the two audio objects are destroyed in the opposite order at the end.
    StartGame(0);
    EGameSound::Create();
    AHelper::Create();
    AHelper& audio = *AHelper::GetInstance();
    LogMission mission;
    mission.QueueVoice(BLWString(u"lang:Audio/one.wav"));
    const int32_t first = mission.GetVoiceHandle();
    ASSERT_NE(first, 0);
    EXPECT_EQ(mission.GetQueuedVoices(), 0u) << "the first plays at once";
    // The test starts and ends the samples by hand, so the mission's queue moves on only through
    // these calls and the ticks between them.
    audio.StartSample(first, kit::Vector(0.0f, 0.0f, 0.0f));
    mission.QueueVoice(BLWString(u"lang:Audio/two.wav"));
    EXPECT_EQ(mission.GetVoiceHandle(), first);
    EXPECT_EQ(mission.GetQueuedVoices(), 1u);
    mission.Tick();
    EXPECT_EQ(mission.GetVoiceHandle(), first) << "the second waits while the first plays";
    EXPECT_EQ(mission.GetQueuedVoices(), 1u);
    audio.EndSample(first);
    // A single tick notices that the first voice has ended and also takes the second from the
    // queue. There is no tick in between with a handle of 0.
    mission.Tick();
    const int32_t second = mission.GetVoiceHandle();
    EXPECT_NE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(mission.GetQueuedVoices(), 0u);
    // With the queue empty, the end of a voice leads to a handle of 0 on the next tick, which
    // means that nothing plays.
    audio.EndSample(second);
    mission.Tick();
    EXPECT_EQ(mission.GetVoiceHandle(), 0) << "the second ended: nothing plays";
    AHelper::Destroy();
    EGameSound::Destroy();
}

TEST_F(MissionBaseTest, HintsVoicesAndTheSupervisorReachTheHud)
{
    EMission mission;
    // A voice hint passes an empty text and builds the path from the name, while the file variant
    // passes text and path on just as given.
    mission.PlayHintVoice(BLWString(u"HINT_A"));
    mission.PlayHintFile(BLWString(u"TEXT_B"), BLWString(u"lang:b.wav"));
    EXPECT_EQ(mHints,
              (std::vector<std::string>{"|lang:Audio/FX/Voices/Hints/HINT_A.wav", "TEXT_B|lang:b.wav"}));
    mission.PlaySupervisor(BLWString(u"SUPERV_M03_FAIL01"));
    mission.GetCutsceneController().BeginCutscene();
    mission.PlaySupervisor(BLWString(u"SUPERV_X"));
    // the cutscene's begin suppresses the supervisor, and a message during
    // the cutscene is suppressed again
    EXPECT_EQ(mHud, (std::vector<std::string>{"reset dialog", "close achievements", "play SUPERV_M03_FAIL01",
                                              "suppress", "play SUPERV_X", "suppress"}));
    // The mission keeps no state of its own for this: the answer follows the hook, which returns
    // mSupervisorPlays.
    EXPECT_FALSE(mission.IsSupervisorPlaying());
    mSupervisorPlays = true;
    EXPECT_TRUE(mission.IsSupervisorPlaying());
    // the cutscene gives the main view back its clip planes and game speed,
    // which later tests read
    mission.GetCutsceneController().EndCutscene();
}

TEST_F(MissionBaseTest, TheResultMessageFollowsTheBandAndNeverRepeats)
{
    // The variable is global and every call below changes it. The checks in this test are
    // expectations, which go on after a failure, so the restoring line at the end is still
    // reached.
    const BLWString saved = s_lastDefaultSuccessVideo.GetWideText();
    struct Case
    {
        float total;
        const char* band;
    };
    // The lower limits 0.9, 0.7, 0.5 and 0.3 belong to the better band: 0.9 gives 01 and 0.89
    // gives 02.
    const Case cases[] = {{1.0f, "SUPERV_RES01"},  {0.9f, "SUPERV_RES01"}, {0.89f, "SUPERV_RES02"},
                          {0.7f, "SUPERV_RES02"},  {0.5f, "SUPERV_RES03"}, {0.3f, "SUPERV_RES04"},
                          {0.29f, "SUPERV_RES05"}, {0.0f, "SUPERV_RES05"}};
    for (const Case& c : cases)
    {
        const std::string key = MissionText(EMission::GetSupervisorResultKey(c.total));
        // A key is the 12 characters of its band followed by A or B. Which letter comes depends on
        // the last key, so here both are accepted.
        EXPECT_EQ(key.substr(0, 12), c.band) << c.total;
        EXPECT_TRUE(key.back() == 'A' || key.back() == 'B') << key;
        EXPECT_EQ(MissionText(s_lastDefaultSuccessVideo.GetWideText()), key);
    }
    // after 02A the same band always gives 02B, and back
    s_lastDefaultSuccessVideo.SetWideText(u"SUPERV_RES02A");
    std::string previous = "SUPERV_RES02A";
    for (int32_t k = 0; k < 6; ++k)
    {
        const std::string key = MissionText(EMission::GetSupervisorResultKey(0.75f));
        EXPECT_NE(key, previous);
        previous = key;
    }
    // the last key is kept with the configuration: set as a loaded one
    // would be, it is not chosen next
    EXPECT_NE(s_lastDefaultSuccessVideo.GetFlags() & ConsoleVar::kFlagPersistent, 0u);
    // Both letters are tried, since a choice that ignored the stored key could still be right for
    // one of them by chance.
    for (const char16_t* last : {u"SUPERV_RES05A", u"SUPERV_RES05B"})
    {
        s_lastDefaultSuccessVideo.SetWideText(last);
        EXPECT_NE(EMission::GetSupervisorResultKey(0.1f), BLWString(last));
    }
    s_lastDefaultSuccessVideo.SetWideText(saved);
}

// ---- Save record ----

EMemoryArchive* Reading(const EMemoryArchive& written, int32_t version)
{
    auto* read = new EMemoryArchive(*written.GetStream());
    read->SetVersion(version);
    return read;
}

TEST_F(MissionBaseTest, TheSaveRecordComesBackWhole)
{
    LogMission mission;
    mission.Start();
    mission.SetCounter("Person injuries", 4);
    mission.SetCounter("Custom", -7);
    // -7 plus 2 would come back as -5, but the loading mission already has a counter of that name,
    // and loading does not overwrite it.
    mission.AddToCounter("Custom", 2);
    mission.GetObjectives().CreateWithCounts(BLString("Found %d of %d"), 1, 3);
    mission.GetTimers().AddOrReplace(BLString("Fire"), 0, 30.0f);
    mission.SetMissionNumber(7);
    mission.SetLost();
    mission.SetBudget(1234);
    // One increment against a threshold of 2 leaves the record counting but not fired, so both
    // numbers have to survive the round trip.
    mission.SetHintCounterThreshold(300, 2);
    mission.IncrementHintCounter(300);
    // 90 s are 1800 ticks. Stopping keeps them, so the record must carry the ticks and the running
    // flag separately.
    mission.StartCountdown(90);
    mission.StopCountdown();

    EMemoryArchive written;
    written.SetVersion(EMission::kFirstVersionWithHints);
    ASSERT_TRUE(mission.SerializeTo(&written));
    std::unique_ptr<EMemoryArchive> read(Reading(written, EMission::kFirstVersionWithHints));
    // Not started before loading, so the thresholds and counts checked below have to come from the
    // record.
    LogMission loaded;
    loaded.SetCounter("Custom", 99); // present: keeps its value
    ASSERT_TRUE(loaded.SerializeFrom(read.get()));
    EXPECT_EQ(loaded.GetCounter("Person injuries"), 4);
    EXPECT_EQ(loaded.GetCounter("Custom"), 99);
    mConsole->Forget();
    loaded.PrintCounters();
    EXPECT_EQ(mConsole->Lines(), (std::vector<std::string>{"Custom: 99", "Person injuries: 4"}))
        << "a name is listed once";
    EXPECT_NE(loaded.GetObjectives().Find(BLString("Found %d of %d")), nullptr);
    EXPECT_NE(loaded.GetTimers().Find(BLString("Fire")), nullptr);
    EXPECT_EQ(loaded.GetMissionNumber(), 7);
    EXPECT_EQ(loaded.GetForcedResult(), 2);
    EXPECT_EQ(loaded.GetBudget(), 1234);
    ASSERT_EQ(loaded.GetHintCounters().size(), 37u);
    EXPECT_EQ(loaded.GetHintCounterCount(300), 1);
    // Key 300 is at index 30 of the list, so this is the record whose threshold was set above.
    EXPECT_EQ(loaded.GetHintCounters()[30].mThreshold, 2);
    EXPECT_EQ(loaded.GetCountdownTicks(), 1800);
    EXPECT_FALSE(loaded.IsCountdownRunning());
}

TEST_F(MissionBaseTest, ASaveBeforeTheHintRecordsKeepsTheMissionsOwn)
{
    // an older record: no block of hint records
    EMission source;
    // Written by hand in the order the reader expects, as the plain values carry no names. First
    // come the counter names, each with a number, and then the values under the hash of the name.
    // The counter later reads 5, so its value comes from the second block and not from the 3
    // stored beside the name.
    EMemoryArchive written;
    written.WriteCount(1);
    written.WriteString(BLString("Old"));
    written.WriteInt(3);
    written.WriteCount(1);
    written.WriteCount(BLString("Old").GetHash());
    written.WriteInt(5);
    ASSERT_TRUE(source.GetObjectives().SerializeTo(&written));
    ASSERT_TRUE(source.GetTimers().SerializeTo(&written));
    // Mission number, forced result, budget, countdown ticks and running flag follow each other
    // directly. Swapping two of these lines would still load, but into the wrong fields.
    written.WriteInt(4);
    written.WriteInt(0);
    written.WriteInt(800);
    written.WriteInt(60);
    written.WriteBool(true);

    EMission loaded;
    loaded.Start();
    // A threshold no new record has, so the last check can tell records that were left alone from
    // records that were reset.
    loaded.SetHintCounterThreshold(20, 9);
    // One version below the first with hint records, the highest for which the reader must skip
    // that block.
    std::unique_ptr<EMemoryArchive> read(Reading(written, EMission::kFirstVersionWithHints - 1));
    ASSERT_TRUE(loaded.SerializeFrom(read.get()));
    EXPECT_EQ(loaded.GetCounter("Old"), 5);
    EXPECT_EQ(loaded.GetMissionNumber(), 4);
    EXPECT_EQ(loaded.GetBudget(), 800);
    EXPECT_EQ(loaded.GetCountdownTicks(), 60);
    EXPECT_TRUE(loaded.IsCountdownRunning());
    ASSERT_EQ(loaded.GetHintCounters().size(), 37u);
    EXPECT_EQ(loaded.GetHintCounters()[20].mThreshold, 9);
}

TEST_F(MissionBaseTest, ADamagedSaveRecordFailsAndLeavesTheMissionAsItWas)
{
    LogMission mission;
    mission.Start();
    mission.SetCounter("Person deaths", 2);
    EMemoryArchive good;
    good.SetVersion(EMission::kFirstVersionWithHints);
    ASSERT_TRUE(mission.SerializeTo(&good));
    const int32_t bits = good.GetSize();
    // The archive counts its size in bits, so the byte count is rounded up: 13 bits need (13 + 7)
    // / 8 = 2 bytes. Without the 7 the last partly filled byte would be lost.
    std::vector<uint8_t> bytes(static_cast<size_t>((bits + 7) / 8));
    good.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));

    // Loads the damaged record into a mission that has a counter and a budget of its own. Nothing
    // from the record may show and nothing of its own may change, so loading has to read and check
    // everything before it takes over any value.
    const auto expectRefused = [&](const EMemoryArchive& damaged, const std::string& what)
    {
        std::unique_ptr<EMemoryArchive> read(Reading(damaged, EMission::kFirstVersionWithHints));
        EMission loaded;
        loaded.SetCounter("Before", 1);
        loaded.SetBudget(55);
        EXPECT_FALSE(loaded.SerializeFrom(read.get())) << what;
        EXPECT_EQ(loaded.GetCounter("Person deaths"), 0) << what;
        EXPECT_EQ(loaded.GetCounter("Before"), 1) << what;
        EXPECT_EQ(loaded.GetBudget(), 55) << what;
    };
    // cut anywhere, the record fails
    for (int32_t cut : {0, 8, 40, bits / 3, bits / 2, bits - 40, bits - 1})
    {
        EMemoryArchive truncated;
        truncated.AppendBits(bytes.data(), cut);
        expectRefused(truncated, "cut at " + std::to_string(cut));
    }
    // counts far beyond what follows are refused before anything is made
    {
        // The name count promises 2147483647 entries but one follows. Trusting it to reserve
        // memory would fail long before the missing data was noticed.
        EMemoryArchive names;
        names.WriteCount(0x7fffffff);
        names.WriteString(BLString("X"));
        names.WriteInt(1);
        expectRefused(names, "name count");
    }
    {
        EMemoryArchive values;
        // An empty name list is valid, so reading gets past it and the refusal has to come from
        // the value count.
        values.WriteCount(0);
        values.WriteCount(50000000);
        values.WriteCount(1);
        values.WriteInt(1);
        expectRefused(values, "value count");
    }
    {
        EMission empty;
        // Everything up to the budget is well formed here, so the reader gets as far as the count
        // of hint records. The budget of 10 has then been read already, and the mission must still
        // keep its 55.
        EMemoryArchive hints;
        hints.WriteCount(0);
        hints.WriteCount(0);
        ASSERT_TRUE(empty.GetObjectives().SerializeTo(&hints));
        ASSERT_TRUE(empty.GetTimers().SerializeTo(&hints));
        hints.WriteInt(1);
        hints.WriteInt(0);
        hints.WriteInt(10);
        hints.WriteCount(0xfffffff0u);
        hints.WriteInt(1);
        expectRefused(hints, "hint record count");
    }
}

TEST_F(MissionBaseTest, IdAndFlagListsRoundTripAndRefuseDamagedCounts)
{
    EMission mission;
    EMemoryArchive written;
    // -1 and 70000 show that sign and more than 16 bits are kept. The lists follow each other
    // without a separator, so they must be read in the order they were written.
    ASSERT_TRUE(mission.WriteIdList(&written, {5, -1, 70000}));
    ASSERT_TRUE(mission.WriteFlagList(&written, {true, false, true, true}));
    ASSERT_TRUE(mission.WriteIdList(&written, {}));
    std::unique_ptr<EMemoryArchive> read(Reading(written, 0));
    // The targets hold old entries on purpose: reading has to replace them and not add to them,
    // even when the stored list is empty.
    std::vector<int32_t> ids = {9};
    std::vector<bool> flags = {false};
    std::vector<int32_t> none = {1, 2};
    ASSERT_TRUE(mission.ReadIdList(read.get(), ids));
    ASSERT_TRUE(mission.ReadFlagList(read.get(), flags));
    ASSERT_TRUE(mission.ReadIdList(read.get(), none));
    EXPECT_EQ(ids, (std::vector<int32_t>{5, -1, 70000}));
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true, true}));
    EXPECT_TRUE(none.empty());

    EMemoryArchive damaged;
    damaged.WriteCount(100000000);
    damaged.WriteInt(1);
    std::unique_ptr<EMemoryArchive> bad(Reading(damaged, 0));
    EXPECT_FALSE(mission.ReadIdList(bad.get(), ids));
    // A refused id list leaves the target empty. This differs from the save record, which keeps
    // the old state when it fails.
    EXPECT_TRUE(ids.empty());
    EMemoryArchive shortFlags;
    // Three flags are promised and one follows, so a small and believable count must also be
    // checked against the data.
    shortFlags.WriteCount(3);
    shortFlags.WriteBool(true);
    std::unique_ptr<EMemoryArchive> badFlags(Reading(shortFlags, 0));
    EXPECT_FALSE(mission.ReadFlagList(badFlags.get(), flags));
}

// ---- In the world ----

TEST_F(MissionBaseTest, TriggerFlagsChooseWhatIsReported)
{
    auto* trigger = static_cast<ETrigger*>(mScene->CreateTrigger());
    EPolygon outline;
    Square(outline, 0.0f, 0.0f, 1000.0f, 1000.0f);
    trigger->SetOutline(outline);
    // The outline is set first, because the volume used to find what lies inside is built from it.
    trigger->RebuildVolume();
    trigger->SetName(BLWString(u"Zone"));
    trigger->mTargetName = BLWString(u"Medic");

    EObject* crate = Place(new EObject(), kit::Vector(100, 100, 0), kit::Vector(150, 150, 50));
    crate->SetName(BLWString(u"Crate"));
    // Carries the trigger's own name, which flag 8 alone looks for. The target name "Medic"
    // belongs to a person instead, so the two ways of matching can be told apart.
    EObject* named = Place(new EObject(), kit::Vector(200, 100, 0), kit::Vector(250, 150, 50));
    named->SetName(BLWString(u"Zone"));
    Vehicle(u"Car", 26, 300.0f);
    Vehicle(u"Engine", 5, 500.0f);
    Person(u"Walker", kPersonRoleCivilian, 300.0f);
    Person(u"Medic", kPersonRoleSquad, 500.0f);
    // outside the trigger
    EObject* away = Place(new EObject(), kit::Vector(3000, 100, 0), kit::Vector(3050, 150, 50));
    away->SetName(BLWString(u"Away"));

    struct Case
    {
        int32_t flags;
        bool enabled;
        std::set<std::string> reported;
    };
    // Flag 1 reports objects, 2 vehicles and 4 persons, while 16 picks the engine out of the
    // vehicles and 32 the squad member out of the persons. Flag 8 alone reports the object named
    // like the trigger. Together with 1, 4 or 32 it narrows that kind to the target name, so 8
    // with 1 finds nothing, as no object is called Medic. A disabled trigger reports nothing
    // whatever its flags.
    const Case cases[] = {
        {0, true, {}},
        {1, true, {"Zone:Crate", "Zone:Zone"}},
        {2, true, {"Zone:Car", "Zone:Engine"}},
        {4, true, {"Zone:Walker", "Zone:Medic"}},
        {16, true, {"Zone:Engine"}},
        {32, true, {"Zone:Medic"}},
        {2 | 16, true, {"Zone:Car", "Zone:Engine"}},
        {8, true, {"Zone:Zone"}},
        {8 | 4, true, {"Zone:Medic"}},
        {8 | 1, true, {}},
        {8 | 32, true, {"Zone:Medic"}},
        {1 | 2 | 4, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        trigger->mDetectFlags = c.flags;
        trigger->mEnabled = c.enabled;
        LogMission mission;
        mission.FixedStep();
        // Compared as sets because the order of the reports is left open.
        EXPECT_EQ(std::set<std::string>(mission.log.begin(), mission.log.end()), c.reported);
        // A set hides duplicates, so the sizes are compared as well: the engine matches both 2 and
        // 16 but may be reported once only.
        EXPECT_EQ(std::set<std::string>(mission.log.begin(), mission.log.end()).size(), mission.log.size());
    }
}

// A mission whose trigger hook removes the object and the trigger it hears
// of: the scan goes on with what is left.
class RemovingMission : public EMission
{
public:
    void OnTrigger(const BLWString& triggerName, EGenericObject* object) override
    {
        (void)triggerName;
        ++reports;
        EScene* scene = EScene::GetInstance();
        // The object leaves the grid first and the scene second, and the trigger below goes the
        // same way. After this the pointer handed to the hook must not be used again.
        scene->GetGrid().RemoveActor(object, true);
        scene->RemoveActor(object);
        // Looked up by id and not kept as a pointer: after the first report the trigger is gone,
        // and the lookup then gives null.
        if (EActor* trigger = scene->GetActor(triggerId))
        {
            scene->GetGrid().RemoveActor(trigger, true);
            scene->RemoveActor(trigger);
        }
    }
    int32_t triggerId = -1;
    int32_t reports = 0;
};

TEST_F(MissionBaseTest, ATriggerHookMayRemoveWhatItHears)
{
    // Two triggers cover the same square, so one is left after the hook has removed the other.
    // Without any removal the three objects would be reported six times.
    for (int32_t k = 0; k < 2; ++k)
    {
        auto* trigger = static_cast<ETrigger*>(mScene->CreateTrigger());
        EPolygon outline;
        Square(outline, 0.0f, 0.0f, 1000.0f, 1000.0f);
        trigger->SetOutline(outline);
        trigger->RebuildVolume();
        trigger->mDetectFlags = ETrigger::kDetectObjects;
    }
    for (int32_t k = 0; k < 3; ++k)
        Place(new EObject(), kit::Vector(100.0f + 100.0f * k, 100, 0),
              kit::Vector(150.0f + 100.0f * k, 150, 50));
    RemovingMission mission;
    mission.triggerId = mScene->GetMapOfKind(kActorTrigger)->First()->mKey;
    mission.FixedStep();
    EXPECT_EQ(mission.reports, 3) << "each object is reported once and then gone";
}

TEST_F(MissionBaseTest, OnlyCivilVehiclesAreHeldAndOncePerInterval)
{
    LogMission mission;
    EVehicle* car = Vehicle(u"Car", 26);
    EVehicle* engine = Vehicle(u"Engine", 5, 600.0f);
    EPerson* walker = Person(u"Walker", kPersonRoleCivilian);
    const auto waits = [](EGenericObject& object)
    {
        int32_t n = 0;
        for (int32_t k = 0; k < object.GetActionCount(); ++k)
            n += std::string(object.GetActionList().GetAt(k)->GetClassName()) == "EActionWait";
        return n;
    };
    // An engine, a person and a null pointer are passed over without an action being queued.
    mission.HoldCivilVehicle(0, engine);
    mission.HoldCivilVehicle(0, walker);
    mission.HoldCivilVehicle(0, nullptr);
    EXPECT_EQ(engine->GetActionCount(), 0);
    EXPECT_EQ(walker->GetActionCount(), 0);

    struct Step
    {
        double now;
        int32_t waits;
    };
    // held at 0; reported again at 1 and 3 (each within 2.5 s of the last
    // report), then at 6, when it is due again
    const Step steps[] = {{0.0, 1}, {1.0, 1}, {3.0, 1}, {6.0, 2}, {7.0, 2}};
    for (const Step& s : steps)
    {
        mTime.now = s.now;
        mission.HoldCivilVehicle(0, car);
        EXPECT_EQ(waits(*car), s.waits) << s.now;
    }
    auto* head = static_cast<EActionWait*>(car->GetActionList().GetAt(0));
    EXPECT_FLOAT_EQ(head->GetDuration(), 2.5f);

    // The car is already listed from the holds above, so adding it again answers false. Once
    // removed it is not due either, since an unknown vehicle is never due, and it can then be
    // added anew.
    EXPECT_FALSE(mission.AddVehicleWait(car->GetId()));
    mission.RemoveVehicleWait(car->GetId());
    EXPECT_FALSE(mission.IsVehicleWaitDue(car->GetId()));
    EXPECT_TRUE(mission.AddVehicleWait(car->GetId()));
}

TEST_F(MissionBaseTest, LoadedVehiclesGoHomeBySelectionAndKind)
{
    struct Case
    {
        int32_t selection;
        int32_t kind;
        int32_t role; // of the transported person; -1 none
        bool hidden;
        bool sent;
    };
    // Selection 0 sends kinds 20, 22 and 24 whatever the role of the person they carry. Selection
    // 1 sends kinds 14, 15, 17 and 300, and only with a gangster on board. Selection 2 sends
    // nothing here. An empty or hidden vehicle stays where it is.
    const Case cases[] = {
        {0, 20, kPersonRoleCivilian, false, true},
        {0, 22, kPersonRoleCivilian, false, true},
        {0, 24, kPersonRoleGangster, false, true},
        {0, 5, kPersonRoleCivilian, false, false},
        {0, 20, -1, false, false},
        {0, 20, kPersonRoleCivilian, true, false},
        {1, 14, kPersonRoleGangster, false, true},
        {1, 300, kPersonRoleGangster, false, true},
        {1, 15, kPersonRoleGangster, false, true},
        {1, 17, kPersonRoleGangster, false, true},
        {1, 14, kPersonRoleCivilian, false, false},
        {1, 20, kPersonRoleGangster, false, false},
        {2, 20, kPersonRoleCivilian, false, false},
    };
    EMission mission;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.selection) + " kind " + std::to_string(c.kind));
        // Empties the scene, or the vehicles of earlier cases would still be there and be looked
        // at again.
        mScene->Clear();
        EVehicle* vehicle = Vehicle(u"Unit", c.kind);
        // The transport places have to exist before a person can be loaded.
        vehicle->SetNumTransportPlaces(2, true);
        if (c.role >= 0)
        {
            ASSERT_TRUE(vehicle->AddTransported(Person(u"Load", c.role, 700.0f)));
        }
        if (c.hidden)
            vehicle->Hide();
        mission.ReturnLoadedVehiclesToBase(c.selection);
        // sent home: no longer commandable, on its way back
        EXPECT_EQ(vehicle->GetActionCount() > 0, c.sent);
        if (c.sent)
        {
            EXPECT_FALSE(vehicle->IsCommandable());
        }
    }
}

TEST_F(MissionBaseTest, AReserveVehicleIsCalledInOnlyWhenHiddenAndMarked)
{
    EMission mission;
    EXPECT_EQ(mission.SendVehicleIn(nullptr), nullptr);
    // Each of these two meets one of the conditions: the first is marked but visible, the second
    // hidden but not marked. Both are refused, and neither counts as a reserve of its kind.
    EVehicle* shown = Vehicle(u"Shown", 20);
    shown->mStayAtStart = 1;
    EVehicle* unmarked = Vehicle(u"Unmarked", 20);
    unmarked->Hide();
    EXPECT_EQ(mission.SendVehicleIn(shown), nullptr);
    EXPECT_EQ(mission.SendVehicleIn(unmarked), nullptr);
    EXPECT_EQ(shown->GetActionCount() + unmarked->GetActionCount(), 0);
    EXPECT_FALSE(mission.HasReserveVehicle(20));
    EXPECT_EQ(mission.SendReserveVehicle(20), nullptr);
    // An unknown id and an unknown name give null, as does asking for a kind without a reserve.
    EXPECT_EQ(mission.SendVehicleInById(-5), nullptr);
    EXPECT_EQ(mission.SendVehicleInByName("Nobody"), nullptr);

    // a ground vehicle is put at its stored pose at once
    EVehicle* ambulance = Vehicle(u"Ambulance", 20, 800.0f);
    ambulance->mStayAtStart = 1;
    ambulance->mStartDelay = 3.0f;
    ambulance->mHomePosition = kit::Vector(500.0f, 100.0f, 0.0f);
    MakeRotationZDegrees(90.0f, ambulance->mHomeRotation);
    ambulance->Hide();
    EXPECT_TRUE(mission.HasReserveVehicle(20));
    EXPECT_FALSE(mission.HasReserveVehicle(16));
    // The returned action is the last one queued, the arrival, so a caller can tell when the
    // vehicle is there.
    EAction* arrival = mission.SendVehicleInByName("Ambulance");
    ASSERT_NE(arrival, nullptr);
    EXPECT_STREQ(arrival->GetClassName(), "EActionUnitArrived");
    EXPECT_EQ(Queue(*ambulance),
              (std::vector<std::string>{"EActionWait", "EActionShowIfNotColliding", "EActionUnitArrived"}));
    // The first wait lasts as long as the vehicle's own start delay, and it is shown after that.
    EXPECT_FLOAT_EQ(static_cast<EActionWait*>(ambulance->GetActionList().GetAt(0))->GetDuration(), 3.0f);
    // It was placed at x 800 and now stands at 500 although no action has run, so the move does
    // not wait for the queue.
    EXPECT_NEAR(ambulance->GetPosition().x, 500.0f, 1e-3f);
    EXPECT_NEAR(ambulance->GetPosition().y, 100.0f, 1e-3f);
    EXPECT_NEAR(HeadingFromMatrix(ambulance->GetRotation()), HeadingFromMatrix(ambulance->mHomeRotation),
                1e-4f);

    // a helicopter flies in without landing
    EVehicle* heli = Vehicle(u"Heli", 16, 900.0f);
    heli->mStayAtStart = 1;
    heli->mHomePosition = kit::Vector(800.0f, 0.0f, 120.0f);
    MakeRotationZDegrees(90.0f, heli->mHomeRotation);
    heli->Hide();
    ASSERT_TRUE(mission.HasReserveVehicle(16));
    // Found by its kind alone. No start delay was set, yet a wait still heads the queue, so the
    // flight is the third action.
    ASSERT_NE(mission.SendReserveVehicle(16), nullptr);
    EXPECT_EQ(Queue(*heli), (std::vector<std::string>{"EActionWait", "EActionShowIfNotColliding",
                                                      "EActionFlyTo", "EActionUnitArrived"}));
    const auto* fly = static_cast<EActionFlyTo*>(heli->GetActionList().GetAt(2));
    EXPECT_NEAR(fly->mTarget.x, 800.0f, 1e-3f);
    EXPECT_FALSE(fly->mLand);
    // The heading is passed along even though the landing flag is off.
    EXPECT_NEAR(fly->mLandHeading, HeadingFromMatrix(heli->mHomeRotation), 1e-4f);

    // a hint record calls the reserve of its kind
    EVehicle* reserve = Vehicle(u"Reserve", 300, 700.0f);
    reserve->mStayAtStart = 1;
    reserve->Hide();
    LogMission hints;
    hints.Start();
    hints.SetHintCounterHint(300, BLWString(u"HINT_POLICE"));
    // The threshold is still 0, so this one increment fires the hint, and firing also sends the
    // hidden vehicle of the record's unit kind, which equals the key 300.
    hints.IncrementHintCounter(300);
    EXPECT_EQ(Queue(*reserve).back(), "EActionUnitArrived");
    EXPECT_NE(mission.SendVehicleInById(reserve->GetId()), nullptr) << "still hidden until it shows itself";
}

TEST_F(MissionBaseTest, AnArrivingVehicleTellsOnlyThePersonsTheSceneStillKnows)
{
    LogMission mission;
    EVehicle* vehicle = Vehicle(u"Engine", 5);
    vehicle->SetNumSeats(3, true);
    EPerson* kept = Person(u"Kept", kPersonRoleSquad);
    EPerson* gone = Person(u"Gone", kPersonRoleSquad, 600.0f);
    // Seats hold ids and not pointers. Seat 1 is left unset, and seat 2 still names a person who
    // is taken out of the scene below, so the arrival must look up each id and pass over those it
    // does not find.
    vehicle->mSeats[0] = kept->GetId();
    vehicle->mSeats[2] = gone->GetId();
    mScene->GetGrid().RemoveActor(gone, true);
    mScene->RemoveActor(gone);
    mission.OnVehicleArrived(vehicle);
    EXPECT_EQ(mission.log, (std::vector<std::string>{"arrived Kept"}));
    // A null vehicle is accepted and reports nobody.
    mission.OnVehicleArrived(nullptr);
    EXPECT_EQ(mission.log.size(), 1u);
}

} // namespace missionbasetest
