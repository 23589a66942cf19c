// The freeplay controller's parameter files, written by each test into its
// own modification folder: which files a map and sub-mode read and in which
// order, every global and score key with its default, the start time, the
// individual score table, the clean-up and rating sections, the ring of
// recent incidents, the incidents' sections, the vehicle limits and the
// log lines of missing and damaged files.

#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/scene/EModManager.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/FileSystemTestTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace freeplayparameterstest
{

// Checks how the freeplay controller turns its XML parameter files into values. A test writes
// files through the fixture's helpers, calls LoadParameters and compares the controller's getters
// and the console lines with what it expects. A pass with true reads the base file and puts
// settings back to their defaults first, while a pass with false reads a named file on top of what
// is already loaded. LoadParameterFiles chains such passes for a map and sub-mode. The getters
// hand out references into the controller, so one taken early in a test shows the result of later
// passes too.
class NamedEvent : public EFreeplayEvent
{
public:
    explicit NamedEvent(const char16_t* name) : EFreeplayEvent(BLWString(name)) {}
};

// Every global key with the field it fills (integers and floats as double).
struct GlobalField
{
    // The XML element's name, which is also the field's name without its leading "m".
    const char* key;
    // Reads the field out of whatever parameters are passed in, so one table serves after every
    // load. The result is widened to double to let integer and float fields share one comparison.
    std::function<double(const FreeplayParameters&)> get;
    // What the field must hold after a defaults pass over a base file that does not name the key.
    double def;
};

#define VX_FIELD(key, def)                                                                                   \
    {                                                                                                        \
#key, [](const FreeplayParameters& p) { return static_cast<double>(p.m##key); }, def                 \
    }
// The position of a row matters, because OwnValue derives the key's test value from it. EveryKey
// and the test that reads the values back both walk this table by index, so a new row may go in
// anywhere. StartTime is not listed since one key fills two fields, and it is checked by itself.
const std::vector<GlobalField> kGlobalFields = {
    VX_FIELD(Seed, 0),
    VX_FIELD(BuyFactor, 10),
    VX_FIELD(SellFactor, 0.5),
    VX_FIELD(GlobalEventFrequencyFactor, 1),
    VX_FIELD(MinDurationBetweenEvents, 15),
    VX_FIELD(MaxIdleDuration, 15),
    VX_FIELD(TimeSpeedFactor, 1),
    VX_FIELD(StartBudget, 100000),
    VX_FIELD(MaxBudget, 200000),
    VX_FIELD(Earnings, 10000),
    VX_FIELD(InjuredSavedReward, 10),
    VX_FIELD(CivilInjuredPenalty, 500),
    VX_FIELD(SquadPriceGrowth, 5),
    VX_FIELD(InitialEventFrequencyBoost, 10),
    VX_FIELD(InitialEventWaitDuration, 5),
    VX_FIELD(InitialScorePerMinute, 100),
    VX_FIELD(InnocentPersonWoundedPermanentPenalty, 50),
    VX_FIELD(InnocentPersonKilledPermanentPenalty, 75),
    VX_FIELD(InnocentVehicleShotPermanentPenalty, 50),
    VX_FIELD(RegeneratePermanentPenaltyPerMinute, 0),
    VX_FIELD(MaxScoreStepPerMinute, 1),
    VX_FIELD(CheatPenaltyMinSpawnsBlockedPerMinute, 1000),
    VX_FIELD(CheatPenaltyMaxSpawnsBlockedPerMinute, 10000),
    VX_FIELD(CheatPenaltyMinTrafficJamRatio, 1),
    VX_FIELD(CheatPenalityScaling, 0),
    VX_FIELD(MaxParkingSpace, 30),
    VX_FIELD(FirePlaneTimeOut, 120),
    VX_FIELD(TimeActivePlayerSwitchMP, 30),
    VX_FIELD(ContaminationRange, 10),
    VX_FIELD(TrainCycle, 25),
};
#undef VX_FIELD

// A value of the key's own: integers for integer fields (the 8th and 9th
// key are budgets, and so on), n + 0.25 where a float is read.
double OwnValue(size_t index)
{
    // Seed at index 0 gets 1000, StartBudget at index 7 gets 1021 and the last row at index 29
    // gets 1087. The values differ from one another and from the rows' defaults, so a key read
    // into the wrong field or not read at all shows up. They are whole numbers, which lets
    // EveryKey write them as integers without loss.
    return 1000.0 + static_cast<double>(index) * 3.0;
}

// Gives each test a new controller and a modification folder of its own, with helpers to write
// parameter files there and to read the console.
class FreeplayParametersTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices(true);
        // Makes "mod:" paths lead to the folder that Specs writes to. The two names must stay the
        // same, or the controller would not find the tests' files.
        k7_mod.SetWideText(u"fptest");
        // The rating section picks its upper limit by difficulty, so each test starts from a known
        // one.
        k7_difficulty.SetInt(0);
        mFreeplay = std::make_unique<EFreeplay>();
        // Drops the lines logged while setting up, so that a test expecting an empty console
        // judges only its own loads.
        mConsole->Forget();
    }
    void TearDown() override
    {
        // The controller goes before the game and the base fixture's file devices are taken down.
        mFreeplay.reset();
        // The fixture creates no game itself, but the individual score test does, and it must not
        // reach the next test.
        QOR::Game::Destroy();
        // These console variables outlive the fixture object, so a test that changed them must not
        // pass its values on.
        k7_difficulty.SetInt(0);
        k7_mod.SetWideText(u"");
        FileSystemTest::TearDown();
    }

    // A file under the modification's Specs folder with the root's content.
    void Specs(const std::string& name, const std::string& content)
    {
        // Writing the same name again replaces the earlier file, which is how tests change a file
        // between two loads. Callers pass only the children of the root element.
        WriteFile("game/mods/fptest/Specs/" + name, "<freeplay>" + content + "</freeplay>");
    }
    static std::string Key(const std::string& key, const std::string& value)
    {
        // Key("Seed", "5") gives an element named Seed whose value attribute is 5. Nothing is
        // escaped, so the value must not contain quotes or markup.
        return "<" + key + " value=\"" + value + "\"/>";
    }
    NamedEvent* AddEvent(const char16_t* name)
    {
        auto event = std::make_unique<NamedEvent>(name);
        // The plain pointer is taken before the move, because afterwards the controller owns the
        // incident and the local unique_ptr is empty. It is for looking at the incident while
        // mFreeplay lives and must not be deleted.
        NamedEvent* raw = event.get();
        mFreeplay->AddEvent(std::move(event));
        return raw;
    }
    // Every global and score key with a value of its own.
    static std::string EveryKey()
    {
        std::string content;
        for (size_t i = 0; i < kGlobalFields.size(); ++i)
            content += Key(kGlobalFields[i].key, std::to_string(static_cast<int>(OwnValue(i))));
        // Score keys count up from 100, so the first is 100 and the next 101. That keeps them
        // apart from their defaults of 0 or 1.
        for (int32_t i = 0; i < kFreeplayScoreKeyCount; ++i)
            content += Key(kFreeplayScoreKeys[i], std::to_string(100 + i));
        // StartTime is added by hand as it has no row in the table. Both 8 and 45 differ from the
        // default 6:00.
        return content + Key("StartTime", "8:45");
    }
    std::vector<std::string> Lines() const { return mConsole->Lines(); }

    std::unique_ptr<EFreeplay> mFreeplay;
};

TEST_F(FreeplayParametersTest, TheDefaultsPassGivesEveryDefaultAndAMissingBaseFileChangesNothing)
{
    // The empty "events" element is there for the log: a base file without it draws the line
    // "Event root not found in freeplayparameters.xml", and the check for an empty console would
    // fail.
    Specs("freeplayparameters.xml", "<events/>");
    mFreeplay->LoadParameters(true);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(mFreeplay->GetParameterLoadCount(), 1);
    const FreeplayParameters& p = mFreeplay->GetParameters();
    for (const GlobalField& field : kGlobalFields)
        EXPECT_DOUBLE_EQ(field.get(p), field.def) << field.key;
    EXPECT_EQ(p.mStartHour, 6);
    EXPECT_EQ(p.mStartMinute, 0);
    for (int32_t i = 0; i < kFreeplayScoreKeyCount; ++i)
    {
        const std::string key = kFreeplayScoreKeys[i];
        // Two score keys start at 0 and the remaining ones at 1, so these two incidents give no
        // score unless a file says otherwise.
        const int32_t want = key == "ScoreTraining" || key == "ScoreBlackout" ? 0 : 1;
        EXPECT_EQ(mFreeplay->GetEventScore(key.c_str()), want) << key;
    }
    // Pins both ends of the key array, so that a wrong count or a key added outside the known
    // range is noticed.
    EXPECT_EQ(std::string(kFreeplayScoreKeys[0]), "ScoreForestFire");
    EXPECT_EQ(std::string(kFreeplayScoreKeys[kFreeplayScoreKeyCount - 1]), "ScoreChristmasTreeBurn");
    // A name that is not a score key gives 0, not the 1 that most listed keys default to.
    EXPECT_EQ(mFreeplay->GetEventScore("ScoreNothing"), 0);

    // a file that does not load changes nothing
    Specs("freeplayparameters.xml", Key("Seed", "5"));
    mFreeplay->LoadParameters(true);
    ASSERT_EQ(mFreeplay->GetParameters().mSeed, 5);
    // The Seed element is complete and stands before the broken part, yet it must not be applied.
    // Seed staying at 5 rules out both a partial read, which would give 6, and a reset to defaults
    // before the file is known to parse, which would give 0.
    WriteFile("game/mods/fptest/Specs/freeplayparameters.xml", "<freeplay><Seed value=\"6\"/><broken");
    mFreeplay->LoadParameters(true);
    EXPECT_EQ(mFreeplay->GetParameters().mSeed, 5);
    EXPECT_TRUE(mConsole->Has("Error reading specs xml: mod:Specs/freeplayparameters.xml"));
    mConsole->Forget();
    mFreeplay->LoadParameters(false, u"mod:Specs/fp_params_nothere.xml");
    // A null path is accepted and logged with its own wording, "Missing specs xml", where a path
    // that leads to no file gives "Error reading specs xml".
    mFreeplay->LoadParameters(false, nullptr);
    EXPECT_TRUE(mConsole->Has("Error reading specs xml: mod:Specs/fp_params_nothere.xml"));
    EXPECT_EQ(Lines().back(), "Missing specs xml: (null)");
    EXPECT_EQ(mFreeplay->GetParameters().mSeed, 5);
    // Three is the number of passes made with true in this test, including the one whose file did
    // not parse. The two passes with false do not show in the count.
    EXPECT_EQ(mFreeplay->GetParameterLoadCount(), 3);
}

TEST_F(FreeplayParametersTest, EveryKeyFillsItsOwnFieldAndAMapFileChangesOnlyWhatItNames)
{
    Specs("freeplayparameters.xml", "<events/>" + EveryKey());
    // The map file names a single key, so any other field that changes from its own value points
    // to an override pass that resets what it does not find.
    Specs("fp_params_map1.xml", Key("MinDurationBetweenEvents", "99"));
    mFreeplay->Initialise(EFreeplay::kEndless, BLWString(u"4100_FP1.k7m"));
    mFreeplay->LoadParameterFiles(BLWString(u"4100_FP1.k7m"), 1);
    const FreeplayParameters& p = mFreeplay->GetParameters();
    for (size_t i = 0; i < kGlobalFields.size(); ++i)
    {
        const std::string key = kGlobalFields[i].key;
        // MinDurationBetweenEvents would be 1012 from the base file at index 4. The 99 shows that
        // the map file was read after it.
        EXPECT_DOUBLE_EQ(kGlobalFields[i].get(p), key == "MinDurationBetweenEvents" ? 99.0 : OwnValue(i))
            << key;
    }
    EXPECT_EQ(p.mStartHour, 8);
    EXPECT_EQ(p.mStartMinute, 45);
    for (int32_t i = 0; i < kFreeplayScoreKeyCount; ++i)
        EXPECT_EQ(mFreeplay->GetEventScore(kFreeplayScoreKeys[i]), 100 + i) << kFreeplayScoreKeys[i];
    EXPECT_TRUE(Lines().empty());

    // the reload reads only the base file, every key from its default
    Specs("freeplayparameters.xml", "<events/>" + Key("Seed", "3"));
    mFreeplay->LoadParameters(true);
    // The reference p still looks into the controller. MinDurationBetweenEvents has to fall from
    // 99 to 15, as neither the old base value nor the map's override may survive a defaults pass.
    for (const GlobalField& field : kGlobalFields)
        EXPECT_DOUBLE_EQ(field.get(p), std::string(field.key) == "Seed" ? 3.0 : field.def) << field.key;
    EXPECT_EQ(mFreeplay->GetEventScore("ScoreRowdy"), 1);
    EXPECT_EQ(p.mStartHour, 6);
}

TEST_F(FreeplayParametersTest, StartTimeTakesHourAndMinuteModuloWithNegativePartsZero)
{
    // Hours wrap at 24 and minutes at 60, so 25:70 becomes 1:10 and 48:60 becomes 0:00. A negative
    // part is set to 0 and not wrapped, so -3 gives hour 0 and not 21. Text that is no number
    // counts as 0, and a missing minute leaves the default 0.
    const std::vector<std::tuple<std::string, int32_t, int32_t>> cases = {
        {"25:70", 1, 10}, {"-3:15", 0, 15},  {"12:30", 12, 30}, {"-30:-5", 0, 0},
        {"48:60", 0, 0},  {"23:59", 23, 59}, {"x", 0, 0},       {"7", 7, 0}};
    for (const auto& [text, hour, minute] : cases)
    {
        Specs("freeplayparameters.xml", "<events/>" + Key("StartTime", text));
        mFreeplay->LoadParameters(true);
        EXPECT_EQ(mFreeplay->GetParameters().mStartHour, hour) << text;
        EXPECT_EQ(mFreeplay->GetParameters().mStartMinute, minute) << text;
    }
    // an override without a minute keeps the minute read before
    Specs("freeplayparameters.xml", "<events/>" + Key("StartTime", "9:20"));
    Specs("over.xml", Key("StartTime", "30"));
    mFreeplay->LoadParameters(true);
    mFreeplay->LoadParameters(false, u"mod:Specs/over.xml");
    // 30 modulo 24 is 6. The minute 20 comes from the base file, since the override has no colon
    // and so no minute to set.
    EXPECT_EQ(mFreeplay->GetParameters().mStartHour, 6);
    EXPECT_EQ(mFreeplay->GetParameters().mStartMinute, 20);
}

TEST_F(FreeplayParametersTest, TheIndividualScoreTableIgnoresIdsOutsideItAndFeedsThePlayersScore)
{
    // Ids up to 20 are accepted, so 20 is the last valid one while 21 and -1 must be ignored
    // without disturbing their neighbours. Id 5 lacks its points and keeps the default of 1.
    Specs("freeplayparameters.xml", "<events/><IndividualScore>"
                                    "<score id=\"3\" points=\"50\"/><score id=\"21\" points=\"9\"/>"
                                    "<score id=\"-1\" points=\"9\"/><score id=\"20\" points=\"4\"/>"
                                    "<score id=\"5\"/><star id=\"2\" points=\"1500.5\"/>"
                                    "<star id=\"21\" points=\"1\"/><medal stars=\"4\"/></IndividualScore>");
    mFreeplay->LoadParameters(true);
    EXPECT_EQ(mFreeplay->GetScorePoints(3), 50);
    EXPECT_EQ(mFreeplay->GetScorePoints(20), 4);
    EXPECT_EQ(mFreeplay->GetScorePoints(5), 1) << "a score without points is left out";
    for (int32_t id : {0, 1, 2, 19})
        EXPECT_EQ(mFreeplay->GetScorePoints(id), 1) << id;
    EXPECT_DOUBLE_EQ(mFreeplay->GetStarThreshold(2), 1500.5);
    // The out-of-range star 21 leaves the last entry at its default. The defaults checked here
    // grow by 1000 per star: 2000 for star 2 and 20000 for star 20.
    EXPECT_DOUBLE_EQ(mFreeplay->GetStarThreshold(20), 20000.0);
    EXPECT_EQ(mFreeplay->GetMedalStars(), 4);

    // a player's score in a freeplay game adds the category's value
    QOR::Game* game = QOR::Game::Create();
    // The player's score takes its points from the freeplay table only in a freeplay game, so the
    // flag is set before any score is added.
    game->SetFreeplay(true);
    EPlayerInfo player;
    player.AddScore(3);
    player.AddScore(0);
    // Category 3 was loaded with 50 points and category 0 still has the default 1, which makes 51.
    EXPECT_DOUBLE_EQ(player.GetScore(), 51.0);

    // the defaults pass puts the table back
    Specs("freeplayparameters.xml", "<events/>");
    mFreeplay->LoadParameters(true);
    // The new base file has no IndividualScore section at all, so the old entries go because of
    // the reset and not because something overwrote them.
    EXPECT_EQ(mFreeplay->GetScorePoints(3), 1);
    EXPECT_DOUBLE_EQ(mFreeplay->GetStarThreshold(2), 2000.0);
    EXPECT_EQ(mFreeplay->GetMedalStars(), 3);
}

TEST_F(FreeplayParametersTest, RatingReadsTheDifficultysLimitAndFactorsReplaceByName)
{
    const std::string rating = "<Rating>" + Key("UpperLimitEasy", "150") + Key("UpperLimitMedium", "250") +
                               Key("UpperLimitHard", "350") + Key("ChallengeAbortRatingDifference", "40") +
                               Key("TimeFactor", "0.5") +
                               "<Factor name=\"Person injuries\" value=\"2\"/>"
                               "<Factor name=\"Burning houses\" value=\"3\"/>"
                               "<Factor name=\"Person injuries\" value=\"7\"/><Factor value=\"1\"/></Rating>";
    Specs("freeplayparameters.xml", "<events/>" + rating);
    for (const auto& [difficulty, limit] :
         std::vector<std::pair<int32_t, float>>{{0, 150}, {1, 250}, {2, 350}})
    {
        k7_difficulty.SetInt(difficulty);
        // The limit is chosen while the file is read, so a changed difficulty takes effect only
        // with another load.
        mFreeplay->LoadParameters(true);
        EXPECT_FLOAT_EQ(mFreeplay->GetRating().mUpperLimit, limit) << difficulty;
    }
    const FreeplayRating& r = mFreeplay->GetRating();
    EXPECT_FLOAT_EQ(r.mChallengeAbortRatingDifference, 40.0f);
    EXPECT_FLOAT_EQ(r.mTimeFactor, 0.5f);
    // Four Factor elements leave two entries. The second "Person injuries" replaces the value 2 by
    // 7 in the first one's place, which keeps the order of the list, and the element without a
    // name is dropped.
    ASSERT_EQ(r.mFactors.size(), 2u);
    EXPECT_EQ(r.mFactors[0].first, BLWString(u"Person injuries"));
    EXPECT_FLOAT_EQ(r.mFactors[0].second, 7.0f);
    EXPECT_FLOAT_EQ(r.mFactors[1].second, 3.0f);

    // an override adds and replaces; the defaults pass empties the list
    Specs("over.xml", "<Rating><Factor name=\"Dead persons\" value=\"5\"/></Rating>");
    mFreeplay->LoadParameters(false, u"mod:Specs/over.xml");
    // Two factors from the base file and the new "Dead persons" make three.
    EXPECT_EQ(r.mFactors.size(), 3u);
    // The override's Rating section names no limit, so the 350 of difficulty 2, left set by the
    // loop above, stays.
    EXPECT_FLOAT_EQ(r.mUpperLimit, 350.0f);
    Specs("freeplayparameters.xml", "<events/>");
    mFreeplay->LoadParameters(true);
    EXPECT_TRUE(r.mFactors.empty());
    // The default of 200 applies even though the difficulty is still 2; only the limits in a file
    // depend on it.
    EXPECT_FLOAT_EQ(r.mUpperLimit, 200.0f);
    EXPECT_FLOAT_EQ(r.mChallengeAbortRatingDifference, 100.0f);
    EXPECT_FLOAT_EQ(r.mTimeFactor, 0.0f);
}

TEST_F(FreeplayParametersTest, TheCleanupSectionKeepsWhatItDoesNotName)
{
    Specs("freeplayparameters.xml",
          "<events/><cleanup><wait min=\"60\"/><choppedtree safetyradius_nofire=\"7\"/>"
          "<restoreposition safetyradius_destination=\"3\"/>"
          "<sliceablecar waitmultiplier=\"9\"/></cleanup>");
    mFreeplay->LoadParameters(true);
    // Each attribute is read by itself. The chopped tree's fire radius becomes 7 while the people
    // radius of the same element keeps 8, and the wait's maximum keeps 480 although its minimum
    // was set.
    const FreeplayCleanup& c = mFreeplay->GetCleanup();
    EXPECT_FLOAT_EQ(c.mWaitMin, 60.0f);
    EXPECT_FLOAT_EQ(c.mWaitMax, 480.0f);
    EXPECT_FLOAT_EQ(c.mChoppedTreeNoPeople, 8.0f);
    EXPECT_FLOAT_EQ(c.mChoppedTreeNoFire, 7.0f);
    EXPECT_FLOAT_EQ(c.mRestoreSource, 10.0f);
    EXPECT_FLOAT_EQ(c.mRestoreDestination, 3.0f);
    EXPECT_EQ(c.mSliceableCarWaitMultiplier, 9);

    // The rest checks the helpers that make this possible. When the child element or its attribute
    // is missing they return false and leave the output variable as it was, so a default put there
    // beforehand survives.
    BLXmlDocument document;
    document.Parse(u"<a><b c=\"2.5\" t=\"x\"/></a>");
    float value = -1.0f;
    BLWString text(u"kept");
    // Element "b" exists but has no attribute "d"; the next line covers the other case, an element
    // that is not there at all.
    EXPECT_FALSE(ReadAttributeFloat(document.RootElement(), "b", "d", value));
    EXPECT_FALSE(ReadAttributeFloat(document.RootElement(), "e", "c", value));
    EXPECT_FALSE(ReadAttributeText(document.RootElement(), "b", "u", text));
    EXPECT_FLOAT_EQ(value, -1.0f);
    EXPECT_EQ(text, BLWString(u"kept"));
    EXPECT_TRUE(ReadAttributeFloat(document.RootElement(), "b", "c", value));
    EXPECT_TRUE(ReadAttributeText(document.RootElement(), "b", "t", text));
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_EQ(text, BLWString(u"x"));
}

TEST_F(FreeplayParametersTest, TheRingIsResetOnTheDefaultsPassAndSizedWithinLimits)
{
    BLRingBuffer<BLWString>& ring = mFreeplay->GetRecentEvents();
    // The ring has room for 2 names before any file is read.
    EXPECT_EQ(ring.GetMaxSize(), 2);
    struct Case
    {
        // The text as written in the file, which allows values too large for a sensible ring.
        std::string value;
        int32_t size;
        // Whether the console must name the key after the load.
        bool logged;
    };
    // Sizes from 1 to 1024 are taken as they are. Anything else ends at the default 2, but the two
    // sides differ: 0 and -4 fall back silently, while 1025 and larger values are logged.
    const std::vector<Case> cases = {{"5", 5, false},      {"1", 1, false},       {"0", 2, false},
                                     {"-4", 2, false},     {"1024", 1024, false}, {"1025", 2, true},
                                     {"99999999", 2, true}};
    for (const Case& c : cases)
    {
        // Puts an entry in before each load, so that a count of 0 afterwards proves that the load
        // emptied the ring.
        ring.Push(BLWString(u"EFPOld"));
        Specs("freeplayparameters.xml", "<events/>" + Key("MinEventRepeatDistance", c.value));
        // Forgetting inside the loop keeps a line logged for one value from answering for the
        // next.
        mConsole->Forget();
        mFreeplay->LoadParameters(true);
        EXPECT_EQ(ring.GetCount(), 0) << c.value;
        EXPECT_EQ(ring.GetMaxSize(), c.size) << c.value;
        EXPECT_EQ(mConsole->Has("MinEventRepeatDistance"), c.logged) << c.value;
    }
    // an override sets it too; a bad value keeps the current size
    Specs("freeplayparameters.xml", "<events/>" + Key("MinEventRepeatDistance", "4"));
    Specs("over.xml", Key("MinEventRepeatDistance", "0"));
    mFreeplay->LoadParameters(true);
    mFreeplay->LoadParameters(false, u"mod:Specs/over.xml");
    // The override's 0 leaves 4 in place. It does not bring back the default 2, since only the
    // defaults pass does that.
    EXPECT_EQ(ring.GetMaxSize(), 4);
    Specs("over.xml", Key("MinEventRepeatDistance", "6"));
    mFreeplay->LoadParameters(false, u"mod:Specs/over.xml");
    EXPECT_EQ(ring.GetMaxSize(), 6);
}

TEST_F(FreeplayParametersTest, IncidentsReadTheirOwnSectionsWithTheLogLines)
{
    NamedEvent* probe = AddEvent(u"EFPProbe");
    NamedEvent* full = AddEvent(u"EFPFull");
    NamedEvent* absent = AddEvent(u"EFPAbsent");
    // Enabled by hand and without a section in the file, to tell an untouched incident from one
    // that was reset.
    absent->SetEnabled(true);
    Specs("freeplayparameters.xml", "<events><EFPProbe>" + Key("Enabled", "1") + "</EFPProbe><EFPFull>" +
                                        Key("Enabled", "1") + Key("AverageFrequency", "4") +
                                        Key("Worth", "20") + "</EFPFull></events>");
    mFreeplay->LoadParameters(true);
    // EFPProbe names only Enabled, so its load is reported as failed, yet the key it does name is
    // applied. EFPFull also gives a frequency and a worth and gets no such line. EFPAbsent has no
    // section and is not mentioned.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Loading parameters for event EFPProbe",
                                                 "LoadParameters() failed for event EFPProbe",
                                                 "Loading parameters for event EFPFull"}));
    EXPECT_TRUE(probe->IsEnabled());
    EXPECT_FLOAT_EQ(full->GetWorth(), 20.0f);
    EXPECT_TRUE(absent->IsEnabled()) << "an incident without a section is not touched";

    // an override names keys without a failure line
    mConsole->Forget();
    Specs("over.xml", "<events><EFPFull>" + Key("Worth", "3") + "</EFPFull></events>");
    mFreeplay->LoadParameters(false, u"mod:Specs/over.xml");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Loading parameters for event EFPFull"}));
    EXPECT_FLOAT_EQ(full->GetWorth(), 3.0f);
    // The frequency of 4 from the base file stays, because the override's section names only
    // Worth.
    EXPECT_FLOAT_EQ(full->GetAverageFrequency(), 4.0f);

    // without "events" the base file says so, an override does not
    mConsole->Forget();
    Specs("over.xml", Key("Seed", "1"));
    mFreeplay->LoadParameters(false, u"mod:Specs/over.xml");
    EXPECT_TRUE(Lines().empty());
    Specs("freeplayparameters.xml", Key("Seed", "1"));
    mFreeplay->LoadParameters(true);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Event root not found in freeplayparameters.xml"}));
    EXPECT_FLOAT_EQ(full->GetWorth(), 3.0f) << "no section, no reset";
}

TEST_F(FreeplayParametersTest, TheFilesOfEachMapSubModeAndPlayerCount)
{
    // One row asks for all file names of a map in one situation. An empty string means that there
    // is no such file to read.
    struct Case
    {
        const char16_t* map;
        // 0 is endless, 1 challenge and 2 the campaign; 3 and 4 are endless and challenge in a
        // network game.
        int32_t subMode;
        int32_t players;
        const char* mapFile;
        const char* modeFile;
        const char* playerFile;
        const char* vehicleFile;
    };
    // Map names match regardless of case and with or without the extension, as 4100_fp3 shows. The
    // campaign has no mode file. Only network sub-modes have player-count files: 2 and 3 players
    // give _2 and _3, a count of 0 gives _2 as well, and 4 players give none. Vehicle files differ
    // only between single-player and network games. Maps outside the table get no names at all.
    const std::vector<Case> cases = {
        {u"4100_fp1.k7m", 0, 1, "mod:Specs/fp_params_map1.xml", "mod:Specs/fp_params_map1_endless.xml", "",
         "mod:Specs/freeplaybase_map1.xml"},
        {u"4100_FP2.K7M", 1, 1, "mod:Specs/fp_params_map2.xml", "mod:Specs/fp_params_map2_challenge.xml", "",
         "mod:Specs/freeplaybase_map2.xml"},
        {u"4100_fp3", 2, 1, "mod:Specs/fp_params_map3.xml", "", "", "mod:Specs/freeplaybase_map3.xml"},
        {u"4100_fpd.k7m", 3, 2, "mod:Specs/fp_params_map4.xml", "mod:Specs/fp_params_map4_mp_endless.xml",
         "mod:Specs/fp_params_map4_mp_endless_2.xml", "mod:Specs/freeplaybase_map4_mp.xml"},
        {u"4200_fp.k7m", 4, 3, "mod:Specs/fp_params_map5.xml", "mod:Specs/fp_params_map5_mp_challenge.xml",
         "mod:Specs/fp_params_map5_mp_challenge_3.xml", "mod:Specs/freeplaybase_map5_mp.xml"},
        {u"4200_fp.k7m", 3, 4, "mod:Specs/fp_params_map5.xml", "mod:Specs/fp_params_map5_mp_endless.xml", "",
         "mod:Specs/freeplaybase_map5_mp.xml"},
        {u"4100_fp1.k7m", 4, 0, "mod:Specs/fp_params_map1.xml", "mod:Specs/fp_params_map1_mp_challenge.xml",
         "mod:Specs/fp_params_map1_mp_challenge_2.xml", "mod:Specs/freeplaybase_map1_mp.xml"},
        {u"4100_fp4.k7m", 0, 1, "", "", "", ""},
        {u"freeplay.k7m", 3, 2, "", "", "", ""},
        {u"", 0, 1, "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        const BLWString map(c.map);
        // Has to come before the queries, since all but the static GetMapParameterFile depend on
        // the sub-mode as well as the map.
        mFreeplay->SetSubMode(c.subMode);
        const std::string what = std::string(map.ToNarrow().GetText()) + " " + std::to_string(c.subMode);
        EXPECT_EQ(U(EFreeplay::GetMapParameterFile(map)), c.mapFile) << what;
        EXPECT_EQ(U(mFreeplay->GetModeParameterFile(map)), c.modeFile) << what;
        EXPECT_EQ(U(mFreeplay->GetPlayerCountParameterFile(map, c.players)), c.playerFile) << what;
        EXPECT_EQ(U(mFreeplay->GetVehicleLimitFile(map)), c.vehicleFile) << what;
    }
}

TEST_F(FreeplayParametersTest, TheFilesAreReadInTheirOrderEachOverridingTheOneBefore)
{
    // each file sets the seed and a key of its own
    Specs("freeplaybase_map1_mp.xml", "<vehicle prototype=\"Fire Truck\" count=\"2\"/>");
    // Seed is set by each parameter file, so its final value tells which one was read last. The
    // second key is set by that file alone and proves that it was read at all.
    Specs("freeplayparameters.xml", "<events/>" + Key("Seed", "1") + Key("BuyFactor", "11"));
    Specs("fp_params_map1.xml", Key("Seed", "2") + Key("SellFactor", "12"));
    Specs("fp_params_map1_mp_endless.xml", Key("Seed", "3") + Key("Earnings", "13"));
    Specs("fp_params_map1_mp_endless_3.xml", Key("Seed", "4") + Key("MaxParkingSpace", "14"));
    // The single-player endless file. A Seed of 9 in a network game would mean that the wrong mode
    // file was taken.
    Specs("fp_params_map1_endless.xml", Key("Seed", "9"));
    mFreeplay->SetSubMode(EFreeplay::kNetworkEndless);
    mFreeplay->LoadParameterFiles(BLWString(u"4100_fp1.k7m"), 3);
    const FreeplayParameters& p = mFreeplay->GetParameters();
    // Base file 1, map file 2, mode file 3 and player-count file 4, so 4 must win.
    EXPECT_EQ(p.mSeed, 4);
    EXPECT_FLOAT_EQ(p.mBuyFactor, 11.0f);
    EXPECT_FLOAT_EQ(p.mSellFactor, 12.0f);
    EXPECT_EQ(p.mEarnings, 13);
    EXPECT_EQ(p.mMaxParkingSpace, 14);
    EXPECT_EQ(mFreeplay->GetVehicleLimit(BLWString(u"fire truck")), 2);
    EXPECT_TRUE(Lines().empty()) << "missing override files are no error";

    // four players: no player-count file
    mFreeplay->LoadParameterFiles(BLWString(u"4100_fp1.k7m"), 4);
    EXPECT_EQ(p.mSeed, 3);
    // The 14 of the three-player file is gone and the default 30 is back, because
    // LoadParameterFiles starts over with a defaults pass each time.
    EXPECT_EQ(p.mMaxParkingSpace, 30);
    // the single-player sub-modes read their own files; a map not in the
    // table reads only the base file
    mFreeplay->SetSubMode(EFreeplay::kEndless);
    mFreeplay->LoadParameterFiles(BLWString(u"4100_fp1.k7m"), 1);
    EXPECT_EQ(p.mSeed, 9);
    mFreeplay->LoadParameterFiles(BLWString(u"harbour.k7m"), 1);
    EXPECT_EQ(p.mSeed, 1);
    // The 12 of the map file does not linger either: with no map in the table only the base file's
    // keys and the defaults remain.
    EXPECT_FLOAT_EQ(p.mSellFactor, 0.5f);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(FreeplayParametersTest, TheCampaignKeepsTheMissionsStartBudgetOnOverridePasses)
{
    Specs("freeplayparameters.xml", "<events/>" + Key("StartBudget", "1000") + Key("MaxBudget", "5"));
    Specs("over.xml", Key("StartBudget", "7"));
    // In sub-mode 0 the override's 7 counts. In sub-mode 2, the campaign, the mission's 55555
    // replaces it.
    for (const auto& [subMode, budget] : std::vector<std::pair<int32_t, int32_t>>{{0, 7}, {2, 55555}})
    {
        mFreeplay->SetSubMode(subMode);
        mFreeplay->SetMissionStartBudget(55555);
        mFreeplay->LoadParameters(true);
        // The defaults pass takes the base file's 1000 in both sub-modes; the mission's budget
        // comes in only with an override pass.
        EXPECT_EQ(mFreeplay->GetParameters().mStartBudget, 1000) << subMode;
        EXPECT_EQ(mFreeplay->GetParameters().mMaxBudget, 5) << subMode;
        mFreeplay->LoadParameters(false, u"mod:Specs/over.xml");
        EXPECT_EQ(mFreeplay->GetParameters().mStartBudget, budget) << subMode;
    }
    // an override without the key still takes the mission's budget
    Specs("over.xml", Key("Seed", "1"));
    // The loop above ended in the campaign with the mission's budget still set, which this part
    // relies on.
    mFreeplay->LoadParameters(true);
    mFreeplay->LoadParameters(false, u"mod:Specs/over.xml");
    EXPECT_EQ(mFreeplay->GetParameters().mStartBudget, 55555);
}

TEST_F(FreeplayParametersTest, VehicleLimitsAddOnlyPrototypesNotYetListed)
{
    // "LADDER" is the same prototype as "Ladder" and comes second, so 3 stands and 9 is ignored.
    // An entry without a prototype is skipped, one without a count gets 0, and elements other than
    // "vehicle" are not read.
    Specs("freeplaybase_map2.xml", "<vehicle prototype=\"Ladder\" count=\"3\"/><vehicle prototype=\"LADDER\" "
                                   "count=\"9\"/><vehicle count=\"4\"/><vehicle prototype=\"Boat\"/>"
                                   "<other prototype=\"Crane\" count=\"1\"/>");
    Specs("freeplaybase_map2_mp.xml", "<vehicle prototype=\"Ladder\" count=\"8\"/>"
                                      "<vehicle prototype=\"Crane\" count=\"1\"/>");
    mFreeplay->LoadVehicleLimits(BLWString(u"4100_fp2.k7m"));
    EXPECT_EQ(mFreeplay->GetVehicleLimit(BLWString(u"ladder")), 3);
    EXPECT_EQ(mFreeplay->GetVehicleLimit(BLWString(u"Boat")), 0);
    // -1 means that the prototype is not listed, which differs from the listed Boat with its limit
    // of 0.
    EXPECT_EQ(mFreeplay->GetVehicleLimit(BLWString(u"Crane")), -1);
    EXPECT_EQ(mFreeplay->GetVehicleLimits().size(), 2u);
    mFreeplay->SetSubMode(EFreeplay::kNetworkChallenge);
    // Loading adds to the list and does not clear it. Ladder keeps 3 against the network file's 8,
    // and only Crane is new.
    mFreeplay->LoadVehicleLimits(BLWString(u"4100_fp2.k7m"));
    EXPECT_EQ(mFreeplay->GetVehicleLimit(BLWString(u"Ladder")), 3);
    EXPECT_EQ(mFreeplay->GetVehicleLimit(BLWString(u"Crane")), 1);
    // no file for a map outside the table
    mFreeplay->LoadVehicleLimits(BLWString(u"harbour.k7m"));
    EXPECT_EQ(mFreeplay->GetVehicleLimits().size(), 3u);
}

TEST_F(FreeplayParametersTest, TimeZonesAreSortedAndTheLastOneGoesOnPastMidnight)
{
    // The 18:00 zone is written before the 6:00 zone to show the sorting. Unlike StartTime, a
    // zone's time does not wrap: 24:00 and 5:60 are refused with a log line each, and the zone is
    // left out. Factor names match regardless of case, as "meteor" shows.
    Specs("freeplayparameters.xml",
          "<events/><timezones><timezone starttime=\"18:00\"><PickPocketing factor=\"0.5\"/>"
          "<meteor factor=\"3\"/></timezone><timezone starttime=\"6:00\"><VehicleTraffic factor=\"2\"/>"
          "</timezone><timezone starttime=\"24:00\"/><timezone starttime=\"5:60\"/>"
          "<timezone starttime=\"noon\"/><timezone/></timezones>");
    mFreeplay->LoadParameters(true);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "?invalid hour in starttime '24:00'", "?invalid minute in starttime '5:60'",
                           "?invalid starttime 'noon'", "?missing attribute 'starttime'"}));
    const std::vector<FreeplayTimeZone>& zones = mFreeplay->GetTimeZones();
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0].mStartHour, 6);
    EXPECT_FLOAT_EQ(zones[0].mFactors[FreeplayTimeZone::kVehicleTraffic], 2.0f);
    // A factor that the zone does not name is 1, so it changes nothing.
    EXPECT_FLOAT_EQ(zones[0].mFactors[FreeplayTimeZone::kPickPocketing], 1.0f);
    EXPECT_EQ(zones[1].mStartHour, 18);
    EXPECT_FLOAT_EQ(zones[1].mFactors[FreeplayTimeZone::kPickPocketing], 0.5f);
    EXPECT_FLOAT_EQ(zones[1].mFactors[FreeplayTimeZone::kMeteor], 3.0f);
    // Each row is hour, minute and the expected index after sorting. 3:00 lies before the first
    // zone's 6:00 and so belongs to the last one, which began at 18:00. A zone starts exactly at
    // its own minute: 17:59 is still zone 0 and 18:00 is zone 1.
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> times = {{3, 0, 1},  {6, 0, 0},   {17, 59, 0},
                                                                      {18, 0, 1}, {23, 59, 1}, {0, 0, 1}};
    for (const auto& [hour, minute, zone] : times)
        EXPECT_EQ(mFreeplay->FindTimeZone(hour, minute), zone) << hour << ":" << minute;

    // an override without the section keeps the zones; a base file without
    // it gives one zone of factors 1
    Specs("over.xml", Key("Seed", "1"));
    mFreeplay->LoadParameters(false, u"mod:Specs/over.xml");
    EXPECT_EQ(zones.size(), 2u);
    Specs("freeplayparameters.xml", "<events/>");
    mFreeplay->LoadParameters(true);
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0].mStartHour, 0);
    EXPECT_EQ(zones[0].mStartMinute, 0);
    EXPECT_FLOAT_EQ(zones[0].mFactors[FreeplayTimeZone::kPersonTraffic], 1.0f);
    EXPECT_EQ(mFreeplay->FindTimeZone(13, 0), 0);
}

TEST_F(FreeplayParametersTest, TheShippedFilesLoadWithoutComplaint)
{
    // the data set's files, found through the "mod:" device's fall-back
    for (const char* name : {"freeplayparameters.xml", "fp_params_map1.xml"})
        WriteFile(std::string("game/data/specs/") + name,
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/specs" / name));
    // Turns away from the fptest folder so that the copies under game/data/specs are found.
    k7_mod.SetWideText(u"");
    mFreeplay->LoadParameterFiles(BLWString(u"4100_fp1.k7m"), 1);
    // Only two files were copied, so this also covers that the absent mode and vehicle files are
    // passed over silently.
    EXPECT_TRUE(Lines().empty());
    const FreeplayParameters& p = mFreeplay->GetParameters();
    // This and the numbers below are taken from the data set itself, so a change to those files
    // needs the same change here.
    EXPECT_FLOAT_EQ(p.mMinDurationBetweenEvents, 25.0f) << "the map's override";
    EXPECT_EQ(p.mStartHour, 7);
    EXPECT_EQ(p.mStartMinute, 30);
    EXPECT_EQ(mFreeplay->GetScorePoints(3), 5);
    EXPECT_EQ(mFreeplay->GetEventScore("ScoreTraining"), 0);
    EXPECT_EQ(mFreeplay->GetRecentEvents().GetMaxSize(), 3);
    EXPECT_EQ(mFreeplay->GetRating().mFactors.size(), 2u);
    EXPECT_EQ(mFreeplay->GetTimeZones().size(), 3u);
}

} // namespace freeplayparameterstest
