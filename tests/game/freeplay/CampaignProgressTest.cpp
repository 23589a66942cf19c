// The campaign progress: the campaign file with its defaults and refused
// indexes, the progress file (reading rules, the written form, the file per
// modification, damaged files), the reset by kind, the records of the
// current mission, the look-ups, the unit levels with their upgrade groups,
// the campaign sequence and the session hooks it installs.

#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/EMission.h"
#include "game/scene/EModManager.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/FileSystemTestTree.h"
#include "net/NetBitStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

// Checks the campaign record through the files it reads and writes in a temporary tree. A test
// writes the campaign file and perhaps a progress file, LoadCampaign reads both, and the getters
// show the outcome; what was changed is saved and read back by a second record. Unit levels add
// the unit catalogue, a running mission and freeplay to that path. Local records are enough for
// the record's own state, while the hooks and the catalogue's prototype look-up need the one made
// by Create.
std::string Narrow(const BLWString& text)
{
    // The narrowed temporary lives until the return value has copied its text, so the pointer
    // taken from it is still valid here.
    return text.GetText() != nullptr ? text.ToNarrow().GetText() : "";
}

// Missions 1 to 4 of the campaign (4 final), the tutorial (20), two special
// missions (10 and 11, their orders equal to their indexes), one of the
// second special block (14) and a mission outside the campaign (13).
constexpr const char* kCampaign = R"(
    <mission name="TUT" index="20" order="100" tutorial="1"/>
    <mission name="M1" index="1" order="0" hasCampaign="1"/>
    <mission name="M2" index="2" order="1" hasCampaign="1"/>
    <mission name="M3" index="3" order="2" hasCampaign="1"/>
    <mission name="M4" index="4" order="3" hasCampaign="1" final="1"/>
    <mission name="S1" index="10" order="10" hasCampaign="1" specialMission="1"/>
    <mission name="S2" index="11" order="11" hasCampaign="1" specialMission="1"/>
    <mission name="X1" index="14" order="14" hasCampaign="1" specialMission4200="1"/>
    <mission name="OUT" index="13" order="30"/>
)";

// Fixture that holds no record itself. Tests make their own, so that one can write the files and
// another can read them from nothing.
class CampaignProgressTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices(true);
        k7_mod.SetWideText(u"");
    }
    void TearDown() override
    {
        // The record goes first, as destroying it takes its hooks out and puts back the reload
        // hook that was there before. That earlier hook is then cleared separately.
        ECampaignProgress::Destroy();
        GetSessionHooks().reloadModTables = nullptr;
        // The mission is taken off while the game still exists; tests that started no game skip
        // this.
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        QOR::Game::Destroy();
        UnitCatalogue::Destroy();
        k7_mod.SetWideText(u"");
        FileSystemTest::TearDown();
    }

    // Puts the entries inside a campaign root. A second call replaces the file, which a record
    // notices only when it loads again.
    void WriteCampaign(const std::string& missions)
    {
        WriteFile("game/data/Specs/campaign.xml",
                  "<?xml version=\"1.0\"?>\n<campaign>" + missions + "</campaign>\n");
    }
    // The body goes straight under the root, so callers write the sections themselves. The URL
    // defaults to the progress file used without a modification.
    static void WriteProgress(const std::string& body, const std::string& url = "save:campaignprogress.xml")
    {
        ASSERT_TRUE(WriteUrl(url, "<?xml version=\"1.0\"?>\n<progress>" + body + "</progress>\n"));
    }
    // A personnel unit with its upgrade group and the levels of its
    // prototypes, the same in the campaign and in freeplay.
    void WriteUnit(const std::string& id, const std::string& group, const std::vector<int>& levels)
    {
        std::string prototypes;
        // A prototype's file name is the unit's id followed by the level: FF3 at level 2 is
        // "mod:FF32.k7p". The prototype look-ups further down depend on this form.
        for (int level : levels)
            prototypes += "<prototype name=\"mod:" + id + std::to_string(level) + ".k7p\" level=\"" +
                          std::to_string(level) + "\"/>";
        const std::string record =
            "<missions value=\"0\"><prototypes>" + prototypes + "</prototypes></missions>";
        // An empty group leaves the attribute out altogether instead of writing an empty one,
        // which makes a unit without a group.
        WriteFile("game/data/Units/Personnel/Fire Department/" + id + "/unit.xml",
                  "<unit id=\"" + id + "\"" + (group.empty() ? "" : " upgradegroup=\"" + group + "\"") +
                      "><campaign>" + record + "</campaign><freeplay>" + record + "</freeplay></unit>");
    }
    // Makes a game with no mission class registered, so a mission started by its script yields no
    // mission object; RunMission sets one directly.
    QOR::Game* StartGame()
    {
        NetInstallBitStreamFactory();
        return QOR::Game::Create();
    }
    // Makes a mission with the given number the running one without going through a start. The
    // object is handed to the game and not deleted here.
    static void RunMission(QOR::Game* game, int32_t number)
    {
        auto* mission = new EMission();
        mission->SetMissionNumber(number);
        game->SetMission(mission);
    }
};

// ---- The campaign file

TEST_F(CampaignProgressTest, CampaignEntriesTakeTheirDefaults)
{
    // The entries cover no attributes at all, a negative budget, flags with odd values, an
    // explicit index away from the sequence, and an entry that has to number itself after it.
    WriteCampaign(R"(<mission/>
        <mission name="B" budget="-1" transevacBudget="7"/>
        <mission map="m.k7m" script="s.script" video="v.ogg" budget="500" final="2" tutorial="1" transevac="1"
                 hasCampaign="-3" specialMission="1" specialMission4200="0"/>
        <mission index="8" order="9" final="1"/>
        <mission/>)");
    ECampaignProgress progress;
    ASSERT_TRUE(progress.LoadCampaign());
    EXPECT_TRUE(mConsole->Has("Campaign: 5 entries loaded"));

    struct Expected
    {
        const char* name;
        int32_t index;
        int32_t order;
        int32_t budget;
        bool flags;
    };
    // An entry without an index takes the one after the entry before it, so 9 follows the explicit
    // 8. Without an order it takes its index minus 1, hence 8 for that last entry, although the
    // explicit entry before it has 9. A budget of -1 counts as not given.
    const Expected expected[] = {
        {"UNKNOWN", 1, 0, 999999, false}, {"B", 2, 1, 999999, false},       {"UNKNOWN", 3, 2, 500, true},
        {"UNKNOWN", 8, 9, 999999, false}, {"UNKNOWN", 9, 8, 999999, false},
    };
    const std::vector<ECampaignMissionEntry>& missions = progress.GetMissions();
    ASSERT_EQ(missions.size(), std::size(expected));
    for (size_t i = 0; i < missions.size(); ++i)
    {
        SCOPED_TRACE(i);
        const ECampaignMissionEntry& entry = missions[i];
        EXPECT_EQ(Narrow(entry.mName), expected[i].name);
        EXPECT_EQ(entry.mIndex, expected[i].index);
        EXPECT_EQ(entry.mOrder, expected[i].order);
        EXPECT_EQ(entry.mBudget, expected[i].budget);
        // Any value but 0 sets a flag: the third entry has 1, 2 and even -3. Its
        // specialMission4200 is "0" and stays false.
        EXPECT_EQ(entry.mTutorial, expected[i].flags);
        EXPECT_EQ(entry.mTransEvac, expected[i].flags);
        EXPECT_EQ(entry.mHasCampaign, expected[i].flags);
        EXPECT_EQ(entry.mSpecialMission, expected[i].flags);
        EXPECT_FALSE(entry.mSpecialMission4200);
        EXPECT_EQ(entry.mTransEvacBudget, i == 1 ? 7 : 10000);
        // The third entry is the only one with the flags set and also the only one with its own
        // map, script and video, so the same field picks out the entries that must show the
        // defaults.
        if (!expected[i].flags)
        {
            EXPECT_EQ(Narrow(entry.mMap), "mod:/Maps/default/default.k7m");
            EXPECT_EQ(Narrow(entry.mScript), "mod:/Scripts/Game/Mission/empty.script");
            EXPECT_TRUE(entry.mVideo.IsEmpty());
        }
    }
    EXPECT_EQ(Narrow(missions[2].mMap), "m.k7m");
    EXPECT_EQ(Narrow(missions[2].mVideo), "v.ogg");
    EXPECT_TRUE(missions[2].mFinal);
    // the last final entry is the campaign's final mission; the length is
    // the first final entry's order + 1
    EXPECT_EQ(progress.GetFinalMission(), 8);
    EXPECT_EQ(progress.GetCampaignLength(), 3);

    // the arrays reach the largest index, 9
    progress.UnlockEverything();
    EXPECT_EQ(progress.GetScore(9), 100);
    // Unlocking gave the slots inside the arrays a score of 100, so -1 here can only mean that the
    // index lies outside.
    EXPECT_EQ(progress.GetScore(10), -1);
}

TEST_F(CampaignProgressTest, IndexesOutsideTheRangeAreSkippedWithALine)
{
    // Both bad indexes are skipped and do not disturb the numbering: the last entry follows the
    // accepted 3 and becomes 4.
    WriteCampaign(R"(<mission index="-1"/><mission index="10000"/><mission index="3"/><mission/>)");
    ECampaignProgress progress;
    ASSERT_TRUE(progress.LoadCampaign());
    EXPECT_TRUE(mConsole->Has("?Campaign: mission index -1 out of range"));
    EXPECT_TRUE(mConsole->Has("?Campaign: mission index 10000 out of range"));
    // The number in the line counts the entries kept, not the elements found.
    EXPECT_TRUE(mConsole->Has("Campaign: 2 entries loaded"));
    ASSERT_EQ(progress.GetMissions().size(), 2u);
    EXPECT_EQ(progress.GetMissions()[1].mIndex, 4);
    // Fills the scores with 100, since an unplayed mission also reads -1 and could not be told
    // from an index beyond the arrays.
    progress.UnlockEverything();
    EXPECT_EQ(progress.GetScore(4), 100);
    EXPECT_EQ(progress.GetScore(5), -1);
    EXPECT_EQ(progress.GetScore(-1), -1);
}

TEST_F(CampaignProgressTest, AnUnreadableCampaignFileKeepsTheMissionsBefore)
{
    WriteCampaign(kCampaign);
    ECampaignProgress progress;
    ASSERT_TRUE(progress.LoadCampaign());
    // Remembered so that each failed load can be shown to leave the list from this good one in
    // place.
    const size_t count = progress.GetMissions().size();

    const struct
    {
        const char* name;
        const char* content; // null: no file
        const char* line;
    } cases[] = {
        {"no file", nullptr, "?Could not load campaign data"},
        {"empty file", "", "?Could not load campaign data"},
        {"truncated", "<campaign><mission index=\"1\"", "?Could not load campaign data"},
        {"no root", "<?xml version=\"1.0\"?>", "?Error in campaign data"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removed before each case, so that the first really has no file and the others start from
        // their own content. Removing a file that is not there is no error.
        std::filesystem::remove(Path("game/data/Specs/campaign.xml"));
        if (c.content != nullptr)
            WriteFile("game/data/Specs/campaign.xml", c.content);
        mConsole->Forget();
        EXPECT_FALSE(progress.LoadCampaign());
        EXPECT_TRUE(mConsole->Has(c.line));
        EXPECT_EQ(progress.GetMissions().size(), count);
    }

    // a first load that fails leaves everything empty
    ECampaignProgress fresh;
    // The file of the last case, the one without a root, is still in place. With no good load
    // before it, every look-up has to cope with empty arrays.
    EXPECT_FALSE(fresh.LoadCampaign());
    EXPECT_TRUE(fresh.GetMissions().empty());
    EXPECT_EQ(fresh.FindMission(1), nullptr);
    EXPECT_EQ(fresh.GetNextMissionIndex(), -1);
    EXPECT_EQ(fresh.GetScore(0), -1);
    EXPECT_FALSE(fresh.HasProgress());
}

// ---- The progress file

TEST_F(CampaignProgressTest, ProgressElementsAreReadByTheirRules)
{
    WriteCampaign(kCampaign);
    // The elements are chosen by what they lack. A mission needs an index in range and a score;
    // efficiency, medal and quest are taken on top of these. Mission 3 has an efficiency and a
    // medal and is still passed over.
    WriteProgress(R"(<missions>
            <mission index="1" score="50" efficiency="0.5" missionmedal="2" questSolved="1"/>
            <mission index="2" score="70"/>
            <mission index="3" efficiency="0.3" missionmedal="1"/>
            <mission index="14" score="5" efficiency="1"/>
            <mission index="-1" score="5"/>
            <mission score="5"/>
            <mission index="4" score="9" efficiency="0.25"/>
        </missions>
        <medals><medal type="0"/><medal type="2"/><medal type="5"/><medal/></medals>
        <TutorialDone value="1"/><PlusaraStarted value="0"/>)");
    ECampaignProgress progress;
    ASSERT_TRUE(progress.LoadCampaign());

    const struct
    {
        int32_t index;
        int32_t score;
        float efficiency;
        int32_t medal;
        bool quest;
    } expected[] = {
        {1, 50, 0.5f, 2, true},   // every attribute
        {2, 70, -1.0f, 0, false}, // no efficiency: only the score
        {3, -1, -1.0f, 0, false}, // no score: skipped
        {4, 9, 0.25f, 0, false},  // efficiency without medal and quest
    };
    for (const auto& e : expected)
    {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(progress.GetScore(e.index), e.score);
        // -1 marks an efficiency that was never recorded, just as it does for the score.
        EXPECT_FLOAT_EQ(progress.GetEfficiency(e.index), e.efficiency);
        EXPECT_EQ(progress.GetMedal(e.index), e.medal);
        EXPECT_EQ(progress.IsQuestComplete(e.index), e.quest);
    }
    // medal types 1 to 3 only
    EXPECT_FALSE(progress.GetMedalFlag(0));
    EXPECT_FALSE(progress.GetMedalFlag(1));
    EXPECT_TRUE(progress.GetMedalFlag(2));
    EXPECT_FALSE(progress.GetMedalFlag(3));
    // The two flags follow the value attribute, so an element that is present with 0 leaves its
    // flag off.
    EXPECT_TRUE(progress.IsTutorialDone());
    EXPECT_FALSE(progress.IsPlusaraStarted());
}

TEST_F(CampaignProgressTest, WrittenProgressReadsBack)
{
    WriteCampaign(kCampaign);
    {
        // This record lives only inside the block. What is checked afterwards comes from the file,
        // not from its memory.
        ECampaignProgress progress;
        ASSERT_TRUE(progress.LoadCampaign());
        // Two normal missions, one of each special kind, and 13 from outside the campaign. Mission
        // 3 has a score of 0, a real result that must not be mistaken for the -1 of an unplayed
        // one.
        const struct
        {
            int32_t mission;
            int32_t score;
            float efficiency;
            int32_t medal;
        } played[] = {
            {1, 300, 0.75f, 3}, {3, 0, 0.125f, 1}, {10, 40, 0.5f, 2}, {14, 7, 1.0f, 0}, {13, 5, 0.5f, 1}};
        for (const auto& p : played)
        {
            progress.SetCurrentMissionIndex(p.mission);
            progress.RecordScore(p.score);
            progress.RecordEfficiency(p.efficiency);
            progress.SetMedal(p.medal);
        }
        progress.SetMedalFlag(0);
        progress.SetMedalFlag(3);
        progress.SetPlusaraStarted(true);
        // Raised in the opposite order to the one expected in the file, which shows that the
        // upgrades are not written in the order they were made.
        progress.RaiseUnitLevel(BLWString(u"b unit"), 2);
        progress.RaiseUnitLevel(BLWString(u"A unit"), 1);
        // the quest of mission 2 without a score; saving happens here
        progress.SetQuestSolved(2);
    }

    const std::optional<std::string> file = ReadUrl("save:campaignprogress.xml");
    ASSERT_TRUE(file.has_value());
    BLXmlDocument document;
    ASSERT_TRUE(document.LoadFile(u"save:campaignprogress.xml"));
    const BLXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(BLWString(root->Value()), BLWString(u"progress"));
    // the campaign missions and the special ones with progress, in index
    // order; mission 13 lies outside both
    std::vector<std::string> written;
    // Joins the attributes as index:score:efficiency:medal:quest, so a single comparison covers
    // content, order and the missions left out.
    for (const BLXmlElement* m = root->FirstChildElement("missions")->FirstChildElement("mission");
         m != nullptr; m = m->NextSiblingElement("mission"))
        written.push_back(Narrow(BLWString(m->Attribute("index"))) + ":" +
                          Narrow(BLWString(m->Attribute("score"))) + ":" +
                          Narrow(BLWString(m->Attribute("efficiency"))) + ":" +
                          Narrow(BLWString(m->Attribute("missionmedal"))) + ":" +
                          Narrow(BLWString(m->Attribute("questSolved"))));
    // Mission 2 is written for its solved quest alone, with -1 for score and efficiency. Missions
    // 4, 11 and 20 have nothing recorded and are absent. Efficiencies are written with six
    // decimals.
    EXPECT_EQ(written,
              (std::vector<std::string>{"1:300:0.750000:3:0", "2:-1:-1.000000:0:1", "3:0:0.125000:1:0",
                                        "10:40:0.500000:2:0", "14:7:1.000000:0:0"}));
    std::vector<std::string> medals;
    for (const BLXmlElement* m = root->FirstChildElement("medals")->FirstChildElement(); m != nullptr;
         m = m->NextSiblingElement())
        medals.push_back(Narrow(BLWString(m->Attribute("type"))));
    EXPECT_EQ(medals, (std::vector<std::string>{"0", "3"}));
    std::vector<std::string> upgrades;
    for (const BLXmlElement* u = root->FirstChildElement("UnitUpgrades")->FirstChildElement(); u != nullptr;
         u = u->NextSiblingElement())
        upgrades.push_back(Narrow(BLWString(u->Attribute("id"))) + "=" +
                           Narrow(BLWString(u->Attribute("level"))));
    EXPECT_EQ(upgrades, (std::vector<std::string>{"A unit=1", "b unit=2"}));

    ECampaignProgress back;
    ASSERT_TRUE(back.LoadCampaign());
    EXPECT_EQ(back.GetScore(1), 300);
    EXPECT_FLOAT_EQ(back.GetEfficiency(1), 0.75f);
    EXPECT_EQ(back.GetMedal(1), 3);
    EXPECT_TRUE(back.IsQuestComplete(2));
    // The -1 written for mission 2 reads back as unplayed, although the file has an element for
    // it.
    EXPECT_EQ(back.GetScore(2), -1);
    EXPECT_EQ(back.GetScore(3), 0);
    EXPECT_EQ(back.GetScore(10), 40);
    EXPECT_EQ(back.GetScore(14), 7);
    // Mission 13 was played, but never reached the file, so its result ends with the record that
    // held it.
    EXPECT_EQ(back.GetScore(13), -1);
    // medal type 0 is written but not read
    EXPECT_FALSE(back.GetMedalFlag(0));
    EXPECT_TRUE(back.GetMedalFlag(3));
    EXPECT_TRUE(back.IsPlusaraStarted());
    EXPECT_FALSE(back.IsTutorialDone());
    EXPECT_EQ(back.GetUnitLevels().size(), 2u);
    // Ids are compared without regard to case: the level was raised for "b unit".
    EXPECT_EQ(back.GetUnitLevel(u"B UNIT"), 2);
}

TEST_F(CampaignProgressTest, TheProgressFileBelongsToTheModification)
{
    WriteCampaign(kCampaign);
    // The modification's name becomes a folder in the save area. A name with a slash, a backslash
    // or a colon gives an empty file name, and then nothing is read or written.
    const struct
    {
        const char16_t* mod;
        const char* file; // empty: no file is read or written
    } cases[] = {
        {u"", "save:campaignprogress.xml"},
        {u"MyMod", "save:MyMod/campaignprogress.xml"},
        {u"../evil", ""},
        {u"a/b", ""},
        {u"a\\b", ""},
        {u"c:", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Narrow(BLWString(c.mod)));
        k7_mod.SetWideText(c.mod);
        EXPECT_EQ(Narrow(ECampaignProgress::ProgressFileName()), c.file);
        ECampaignProgress progress;
        ASSERT_TRUE(progress.LoadCampaign());
        // Each case starts without a score, which shows that it does not read the file that the
        // case before it wrote.
        EXPECT_EQ(progress.GetScore(1), -1);
        progress.SetCurrentMissionIndex(1);
        progress.RecordScore(77);
        // With a refused name saving returns false. The 77 then exists only in this record, and
        // the second one below finds nothing.
        EXPECT_EQ(progress.SaveProgress(), c.file[0] != '\0');
        ECampaignProgress back;
        ASSERT_TRUE(back.LoadCampaign());
        EXPECT_EQ(back.GetScore(1), c.file[0] != '\0' ? 77 : -1);
    }
    // each modification keeps its own
    k7_mod.SetWideText(u"Other");
    ECampaignProgress other;
    ASSERT_TRUE(other.LoadCampaign());
    EXPECT_EQ(other.GetScore(1), -1);
    EXPECT_FALSE(FileThere("game/mods/evil"));
}

TEST_F(CampaignProgressTest, DamagedProgressFilesGiveTheResetOrAPartialState)
{
    WriteCampaign(kCampaign);
    // The elements run through the indexes 0 to 29 again and again. Mission 1 gets every score
    // that leaves 1 when divided by 30, the last being 666 * 30 + 1 = 19981, which is the one
    // kept.
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += "<mission index=\"" + std::to_string(i % 30) + "\" score=\"" + std::to_string(i) + "\"/>";
    std::string upgrades;
    for (int i = 0; i < 3000; ++i)
        upgrades += "<UnitUpgrade id=\"u" + std::to_string(i) + "\" level=\"1\"/>";
    const struct
    {
        const char* name;
        // A std::string keeps its own length, so the sample with a zero byte is written in full; a
        // plain C string would end there.
        std::string bytes;
        int32_t score1;
        size_t levels;
    } cases[] = {
        {"truncated", "<progress><missions><mission index=\"1\" score=\"5\"/><mission ind", -1, 0},
        {"not xml", std::string("\xff\xfe\x00\xd8", 4), -1, 0},
        {"wrong values",
         "<progress><missions><mission index=\"one\" score=\"x\" efficiency=\"y\"/>"
         "<mission index=\"1\" score=\"99999999999\"/></missions>"
         "<UnitUpgrades><UnitUpgrade level=\"3\"/></UnitUpgrades></progress>",
         2147483647, 0},
        {"many elements",
         "<progress><missions>" + many + "</missions><UnitUpgrades>" + upgrades +
             "</UnitUpgrades></progress>",
         19981, 3000},
        {"wrong root", "<other><missions><mission index=\"1\" score=\"3\"/></missions></other>", 3, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteUrl("save:campaignprogress.xml", c.bytes));
        ECampaignProgress progress;
        ASSERT_TRUE(progress.LoadCampaign());
        // A file that does not parse is dropped as a whole: the truncated one has a complete
        // element for mission 1 and still gives -1. Otherwise the usable parts count: 99999999999
        // is held at the largest int32, and the root's name does not matter.
        EXPECT_EQ(progress.GetScore(1), c.score1);
        // An upgrade without an id is not stored, so the case with wrong values has none, while
        // 3000 different ids are all kept.
        EXPECT_EQ(progress.GetUnitLevels().size(), c.levels);
        EXPECT_FALSE(progress.IsTutorialDone());
    }
}

TEST_F(CampaignProgressTest, ResetByKindAndTheMedalFlagsOfTheMedalsKept)
{
    WriteCampaign(kCampaign);
    // The three flags are in the order in which ResetProgress takes them, with the normal missions
    // last.
    const struct
    {
        bool specials4200;
        bool specials;
        bool normal;
        std::vector<int32_t> reset; // of 1 (normal), 10 (special), 14 (4200), 13 (outside)
    } cases[] = {
        {true, true, true, {1, 10, 14}}, {false, false, true, {1}}, {false, true, false, {10}},
        {true, false, false, {14}},      {false, false, false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reset.size());
        ECampaignProgress progress;
        ASSERT_TRUE(progress.LoadCampaign());
        // Gives every mission a score and an efficiency of 100, including 13, so that anything
        // reset stands out as -1.
        progress.UnlockEverything();
        progress.RaiseUnitLevel(BLWString(u"FF"), 2);
        progress.SetPlusaraStarted(true);
        // the medal of the mission outside the campaign stays and sets its
        // flag again
        progress.SetCurrentMissionIndex(13);
        progress.SetMedal(3);
        progress.ResetProgress(c.specials4200, c.specials, c.normal);
        // Mission 13 belongs to none of the three kinds, so its results stay even when all three
        // are reset.
        for (int32_t index : {1, 10, 14, 13})
        {
            const bool reset = std::find(c.reset.begin(), c.reset.end(), index) != c.reset.end();
            EXPECT_EQ(progress.GetScore(index), reset ? -1 : 100) << index;
            EXPECT_FLOAT_EQ(progress.GetEfficiency(index), reset ? -1.0f : 100.0f) << index;
        }
        EXPECT_EQ(progress.GetMedal(13), 3);
        // The flags are cleared and then set again from the medals that remain. Only the 3 of
        // mission 13 comes back, even in the case where no mission is reset.
        for (int32_t flag = 0; flag < 4; ++flag)
            EXPECT_EQ(progress.GetMedalFlag(flag), flag == 3) << flag;
        // Unit levels and the tutorial flag go in every case, whichever kinds are chosen, while
        // the Plusara flag is left alone.
        EXPECT_TRUE(progress.GetUnitLevels().empty());
        EXPECT_FALSE(progress.IsTutorialDone());
        EXPECT_TRUE(progress.IsPlusaraStarted());
    }
}

// ---- Records and look-ups

TEST_F(CampaignProgressTest, TheCurrentMissionKeepsItsBestResults)
{
    WriteCampaign(kCampaign);
    ECampaignProgress progress;
    ASSERT_TRUE(progress.LoadCampaign());
    // no current mission, or one beyond the arrays: nothing changes
    for (int32_t current : {-1, 99})
    {
        progress.SetCurrentMissionIndex(current);
        progress.RecordScore(5);
        progress.RecordEfficiency(0.5f);
        progress.SetMedal(1);
    }
    EXPECT_FALSE(progress.HasProgress());

    progress.SetCurrentMissionIndex(2);
    // Score and efficiency are kept separately: after the second step the 100 comes from the first
    // and the 0.75 from the second. The medal has no such rule, as the last one set counts, down
    // to 0 in the third step.
    const struct
    {
        int32_t score;
        float efficiency;
        int32_t medal;
        int32_t keptScore;
        float keptEfficiency;
    } steps[] = {{100, 0.5f, 2, 100, 0.5f}, {80, 0.75f, 3, 100, 0.75f}, {120, 0.25f, 0, 120, 0.75f}};
    for (const auto& s : steps)
    {
        progress.RecordScore(s.score);
        progress.RecordEfficiency(s.efficiency);
        progress.SetMedal(s.medal);
        EXPECT_EQ(progress.GetScore(2), s.keptScore);
        EXPECT_FLOAT_EQ(progress.GetEfficiency(2), s.keptEfficiency);
        EXPECT_EQ(progress.GetMedal(2), s.medal);
    }
    EXPECT_EQ(Narrow(progress.GetCurrentMission()->mName), "M2");
}

TEST_F(CampaignProgressTest, LookUpsQuestsAndProgress)
{
    // The added entry repeats the index and the order of M2. Both look-ups must return the entry
    // that comes first in the file.
    WriteCampaign(kCampaign + std::string(R"(<mission name="DUP" index="2" order="1"/>)"));
    ECampaignProgress progress;
    ASSERT_TRUE(progress.LoadCampaign());
    EXPECT_EQ(progress.FindMission(-1), nullptr);
    EXPECT_EQ(progress.FindMission(5), nullptr);
    EXPECT_EQ(Narrow(progress.FindMission(2)->mName), "M2");
    EXPECT_EQ(progress.FindMissionByOrder(-1), nullptr);
    EXPECT_EQ(Narrow(progress.FindMissionByOrder(1)->mName), "M2");
    // M4 is the first final entry and has order 3, which gives a length of 4. The later entries
    // with higher orders do not count.
    EXPECT_EQ(progress.GetCampaignLength(), 4);
    EXPECT_EQ(progress.GetTutorialMissionIndex(), 20);
    EXPECT_EQ(progress.CountSpecialMissions(), 2);
    EXPECT_EQ(progress.FirstSpecialMissionOrder(), 10);
    EXPECT_EQ(progress.CountSpecial4200Missions(), 1);
    EXPECT_EQ(progress.FirstSpecial4200MissionOrder(), 14);
    EXPECT_TRUE(progress.IsTutorialStyleStart(20));
    EXPECT_FALSE(progress.IsTutorialStyleStart(1));

    // quests: unknown indexes false, missions outside the campaign true
    EXPECT_FALSE(progress.IsQuestComplete(-1));
    EXPECT_FALSE(progress.IsQuestComplete(5));
    // An entry without hasCampaign has no quest to wait for and counts as complete. Mission 3 is
    // in the campaign and stays open until it is solved.
    EXPECT_TRUE(progress.IsQuestComplete(13));
    EXPECT_FALSE(progress.IsQuestComplete(3));
    // solving saves in any case, also for an index without an entry
    progress.SetQuestSolved(5);
    EXPECT_TRUE(ReadUrl("save:campaignprogress.xml").has_value());
    progress.SetQuestSolved(3);
    EXPECT_TRUE(progress.IsQuestComplete(3));
    ECampaignProgress back;
    ASSERT_TRUE(back.LoadCampaign());
    EXPECT_TRUE(back.IsQuestComplete(3));

    // what counts as progress
    const struct
    {
        const char* name;
        std::function<void(ECampaignProgress&)> step;
        bool has;
    } cases[] = {
        {"nothing", [](ECampaignProgress&) {}, false},
        {"a special mission's score",
         [](ECampaignProgress& p)
         {
             // A result in a special mission alone does not count as progress in the campaign.
             p.SetCurrentMissionIndex(10);
             p.RecordScore(5);
         },
         false},
        {"a mission's score",
         [](ECampaignProgress& p)
         {
             p.SetCurrentMissionIndex(3);
             // The score is 0 on purpose: a mission played without points is still played, because
             // unplayed is -1.
             p.RecordScore(0);
         },
         true},
        {"the tutorial", [](ECampaignProgress& p) { p.SetTutorialDone(true); }, true},
        {"a medal flag", [](ECampaignProgress& p) { p.SetMedalFlag(0); }, true},
        {"the developer key", [](ECampaignProgress& p) { p.UnlockEverything(); }, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The quests solved above were saved. Without this the new record would read them, and the
        // case that expects no progress would not start from nothing.
        std::filesystem::remove_all(Path("xdg"));
        ECampaignProgress p;
        ASSERT_TRUE(p.LoadCampaign());
        c.step(p);
        EXPECT_EQ(p.HasProgress(), c.has);
    }
}

// ---- The sequence

TEST_F(CampaignProgressTest, TheMissionToContinueWith)
{
    WriteCampaign(kCampaign);
    // The played missions decide, by the highest order among those of the sequence. With only
    // mission 2 played the answer is 3, not the skipped 1. Missions 10, 13 and 20 have higher
    // orders but are not part of the sequence.
    const struct
    {
        const char* name;
        std::vector<int32_t> played;
        bool unlock;
        int32_t next;
    } cases[] = {
        {"nothing played: order 0", {}, false, 1},
        {"the first two", {1, 2}, false, 3},
        {"a gap: after the last in order", {2}, false, 3},
        {"only missions outside the sequence", {10, 13, 20}, false, 1},
        {"the final one", {1, 2, 3, 4}, false, ECampaignProgress::kCampaignComplete},
        {"the developer key", {}, true, ECampaignProgress::kCampaignComplete},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ECampaignProgress progress;
        ASSERT_TRUE(progress.LoadCampaign());
        for (int32_t mission : c.played)
        {
            progress.SetCurrentMissionIndex(mission);
            // Any recorded score marks the mission as played; the amount makes no difference here.
            progress.RecordScore(10);
        }
        if (c.unlock)
            progress.UnlockEverything();
        EXPECT_EQ(progress.GetNextMissionIndex(), c.next);
    }
}

TEST_F(CampaignProgressTest, TheMissionOfferedAfterTheRunningOne)
{
    WriteCampaign(kCampaign);
    ECampaignProgress progress;
    ASSERT_TRUE(progress.LoadCampaign());
    EXPECT_EQ(progress.GetMissionAfterCurrent(), -1); // no game controller
    QOR::Game* game = StartGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(progress.GetMissionAfterCurrent(), -1); // no mission object

    // Outside the main sequence the next higher order is taken, across gaps: 11 has order 11 and
    // leads to 14, 14 leads to 13 with order 30, and 13 to 20 with order 100. The final mission
    // ends the chain, although entries of higher order exist.
    const struct
    {
        int32_t running;
        int32_t after;
    } cases[] = {
        {20, 1},            // the tutorial: the first mission
        {1, 2},             // the campaign's next
        {3, 4},   {4, -1},  // the final mission
        {10, 11},           // a special mission: the next of higher order
        {11, 14}, {14, 13}, // the second special block
        {13, 20},           // outside the blocks and not final: a normal mission
        {7, -1},            // no entry
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.running);
        // The question is answered from the number of the game's mission. The record's own current
        // mission is never set in this test.
        RunMission(game, c.running);
        EXPECT_EQ(progress.GetMissionAfterCurrent(), c.after);
    }
}

// ---- Unit levels

TEST_F(CampaignProgressTest, UnitLevelsSpreadOverTheUpgradeGroup)
{
    // The group names of FF1 and FF2 differ only in case and still make one group, as the list of
    // two units below shows.
    WriteUnit("FF1", "fire", {0, 3});
    WriteUnit("FF2", "Fire", {0, 2});
    WriteUnit("FF3", "", {0, 2, 3});
    WriteUnit("SHARP SHOOTER", "police", {0, 2, 3});
    // The scan has to follow the unit files. The record reads its progress only after that,
    // because spreading a level over a group needs the catalogue.
    UnitCatalogue::Create()->ScanUnits();
    ASSERT_EQ(UnitCatalogue::GetInstance()->ListUpgradeGroup(BLWString(u"ff2")).size(), 2u);
    EXPECT_TRUE(UnitCatalogue::GetInstance()->ListUpgradeGroup(BLWString(u"FF3")).empty());

    WriteCampaign(kCampaign);
    // FF2's level reaches its whole group, FF1 with it; FF1's own line comes
    // later and changes nothing
    WriteProgress(R"(<UnitUpgrades><UnitUpgrade id="FF2" level="1"/><UnitUpgrade id="ff1" level="2"/>
        <UnitUpgrade id="Ghost" level="3"/><UnitUpgrade id="FF3" level="2"/></UnitUpgrades>)");
    ECampaignProgress progress;
    ASSERT_TRUE(progress.LoadCampaign());
    // FF1 and FF2 from the shared group, FF3, and Ghost, which is stored although no such unit
    // exists. SHARP SHOOTER has no line and therefore no entry.
    EXPECT_EQ(progress.GetUnitLevels().size(), 4u);

    const char16_t* units[] = {u"FF1", u"FF2", u"FF3", u"SHARP SHOOTER", u"Ghost"};
    const struct
    {
        const char* name;
        int32_t freeplaySubMode; // -1: no freeplay
        int32_t specialMission;  // the running mission; -1 none
        // One level for each name in the units array, in the same order. The level set is not
        // simply the highest prototype: SHARP SHOOTER has one of level 3 and gets 2. Ghost, stored
        // at 3, gets 0 there.
        std::vector<int32_t> levels;
    } cases[] = {
        {"campaign: the stored levels", -1, -1, {1, 1, 2, 0, 3}},
        {"freeplay's campaign sub-mode: stored", EFreeplay::kMissions, -1, {1, 1, 2, 0, 3}},
        {"freeplay: the settings' level set", EFreeplay::kEndless, -1, {3, 2, 3, 2, 0}},
        {"a special mission: the level set", -1, 10, {3, 2, 3, 2, 0}},
        {"a normal mission: stored", -1, 1, {1, 1, 2, 0, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A game is made only for the cases that need a running mission, so the others also show
        // that levels can be asked for without one.
        QOR::Game* game = c.specialMission >= 0 ? StartGame() : nullptr;
        if (game != nullptr)
            RunMission(game, c.specialMission);
        std::unique_ptr<EFreeplay> freeplay;
        if (c.freeplaySubMode >= 0)
        {
            // The record is never handed this object, so its mere existence is what puts the
            // look-up into freeplay. It therefore has to be gone before the next case begins.
            freeplay = std::make_unique<EFreeplay>();
            freeplay->SetSubMode(c.freeplaySubMode);
        }
        for (size_t i = 0; i < std::size(units); ++i)
            EXPECT_EQ(progress.GetUnitLevel(units[i]), c.levels[i]) << Narrow(BLWString(units[i]));
        freeplay.reset();
        if (game != nullptr)
            game->SetMission(nullptr);
        QOR::Game::Destroy();
    }

    // the catalogue hands out the prototype of the stored level: FF3's of
    // level 2, not that of 3; FF1 has none of level 1 and falls back to 0
    const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    // The catalogue is given no record and reads the levels from the installed one. The local
    // record above is not seen by it.
    ECampaignProgress* installed = ECampaignProgress::Create();
    ASSERT_TRUE(installed->LoadCampaign());
    EXPECT_EQ(catalogue->FindPersonnelByPrototype(BLWString(u"mod:FF32.k7p")),
              catalogue->FindPersonnel(BLWString(u"FF3")));
    // FF33 is FF3 at level 3. That prototype is in the unit's file, but the stored level is 2, so
    // it belongs to no unit at the moment.
    EXPECT_EQ(catalogue->FindPersonnelByPrototype(BLWString(u"mod:FF33.k7p")), nullptr);
    EXPECT_EQ(catalogue->FindPersonnelByPrototype(BLWString(u"mod:FF10.k7p")),
              catalogue->FindPersonnel(BLWString(u"FF1")));
    ECampaignProgress::Destroy();

    // raising keeps the higher level
    progress.RaiseUnitLevel(BLWString(u"ff1"), 0);
    EXPECT_EQ(progress.GetUnitLevel(u"FF1"), 1);
    progress.RaiseUnitLevel(BLWString(u"ff1"), 3);
    EXPECT_EQ(progress.GetUnitLevel(u"FF1"), 3);
    // Still four entries: "ff1" raised the entry that was there instead of adding a second one in
    // another case.
    EXPECT_EQ(progress.GetUnitLevels().size(), 4u);
}

// ---- The session hooks

TEST_F(CampaignProgressTest, TheSessionHooksReachTheCampaign)
{
    int reloads = 0;
    SessionHooks& hooks = GetSessionHooks();
    // Set before the record is created, so that Create finds an earlier hook which it has to call
    // and later give back.
    hooks.reloadModTables = [&reloads] { ++reloads; };
    WriteCampaign(kCampaign);
    {
        ECampaignProgress* progress = ECampaignProgress::Create();
        ASSERT_TRUE(progress->LoadCampaign());
        ASSERT_TRUE(hooks.hasCampaignEntry && hooks.isCampaignVideo && hooks.campaignEntryName &&
                    hooks.setCampaignCurrentMission && hooks.campaignCurrentMission);
        EXPECT_TRUE(hooks.hasCampaignEntry(3));
        EXPECT_FALSE(hooks.hasCampaignEntry(7));
        EXPECT_EQ(Narrow(hooks.campaignEntryName(4)), "M4");

        // the mission command finds the entry and the campaign starts it (no
        // mission class is registered here, so none is made)
        QOR::Game* game = StartGame();
        ASSERT_NE(game, nullptr);
        mConsole->Forget();
        // The command reports success once the entry is found and the start has been made, even
        // though no mission object results.
        EXPECT_TRUE(game->RunMissionCommand(BLString("3")));
        EXPECT_TRUE(mConsole->Has("Starting campaign mission 3 (M3)"));
        EXPECT_TRUE(mConsole->Has("Load mission mod:/Scripts/Game/Mission/empty.script"));
        EXPECT_EQ(game->GetMission(), nullptr);
        // The index is set by the start itself and does not depend on a mission object having been
        // made.
        EXPECT_EQ(hooks.campaignCurrentMission(), 3);
        // Clears the campaign's own index, as the fallback to the running mission's number is used
        // only while there is none.
        hooks.setCampaignCurrentMission(-1);

        // the current mission a save game stores: the campaign's, else the
        // running mission's number outside freeplay
        EXPECT_EQ(hooks.campaignCurrentMission(), -1);
        RunMission(game, 7);
        EXPECT_EQ(hooks.campaignCurrentMission(), 7);
        // Mission 7 is still running, so the 2 shows that the campaign's index takes precedence
        // over its number.
        hooks.setCampaignCurrentMission(2);
        EXPECT_EQ(progress->GetCurrentMissionIndex(), 2);
        EXPECT_EQ(hooks.campaignCurrentMission(), 2);

        // the modification's tables: what was there runs first, then the
        // campaign is read again
        WriteCampaign(R"(<mission index="3" video="intro.ogg"/>)");
        hooks.reloadModTables();
        EXPECT_EQ(reloads, 1);
        // The nine entries from before are gone: a reload replaces the list instead of adding to
        // it.
        EXPECT_EQ(progress->GetMissions().size(), 1u);
        EXPECT_TRUE(hooks.isCampaignVideo(3));
        // the mission command on a video entry stops the menu's backdrop and
        // plays the entry's video in place of a mission
        std::vector<std::string> shown;
        // Both recorders refer to a vector that ends with this block, and so they are set to null
        // again before the block closes.
        hooks.releaseMainMenuVideo = [&shown] { shown.push_back("menu video let go"); };
        hooks.playFullscreenVideo = [&shown](const BLWString& path) { shown.push_back(Narrow(path)); };
        mConsole->Forget();
        EXPECT_TRUE(game->RunMissionCommand(BLString("3")));
        EXPECT_EQ(shown, (std::vector<std::string>{"menu video let go", "intro.ogg"}));
        EXPECT_FALSE(mConsole->Has("Starting campaign mission 3"));
        hooks.releaseMainMenuVideo = nullptr;
        hooks.playFullscreenVideo = nullptr;
        ECampaignProgress::Destroy();
    }
    // Destroying the record empties the hooks it had installed, so that none of them can call into
    // an object that is gone.
    EXPECT_FALSE(hooks.hasCampaignEntry || hooks.isCampaignVideo || hooks.playCampaignVideo ||
                 hooks.campaignEntryName || hooks.setCampaignCurrentMission || hooks.campaignCurrentMission);
    // The reload hook is the exception: it goes back to the function found at the start. Calling
    // it raises the counter to 2 and reaches no campaign.
    ASSERT_TRUE(hooks.reloadModTables);
    hooks.reloadModTables();
    EXPECT_EQ(reloads, 2);
    // The function refers to a counter local to this test, and TearDown runs only after that
    // counter is gone.
    hooks.reloadModTables = nullptr;
}

// ---- The samples

TEST_F(CampaignProgressTest, SampleCampaignAndProgress)
{
    // Copies the sample campaign from the source tree to the place LoadCampaign reads, so the real
    // file goes through the same path as the written ones.
    WriteFile("game/data/Specs/campaign.xml",
              vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/specs/campaign.xml"));
    ECampaignProgress progress;
    ASSERT_TRUE(progress.LoadCampaign());
    // Twelve campaign missions and the tutorial, index 20. The length of 12 below is the final
    // mission's order, 11, plus 1.
    EXPECT_TRUE(mConsole->Has("Campaign: 13 entries loaded"));
    EXPECT_EQ(progress.GetTutorialMissionIndex(), 20);
    EXPECT_EQ(progress.GetCampaignLength(), 12);
    EXPECT_EQ(progress.GetFinalMission(), 12);
    EXPECT_EQ(progress.GetNextMissionIndex(), 1);
    for (int32_t index = 1; index <= 12; ++index)
    {
        const ECampaignMissionEntry* entry = progress.FindMission(index);
        ASSERT_NE(entry, nullptr) << index;
        // The sample numbers its missions from 1 and its orders from 0 without a gap, and only the
        // last one is final. Changing the sample's sequence means changing these checks.
        EXPECT_EQ(entry->mOrder, index - 1);
        EXPECT_TRUE(entry->mHasCampaign);
        EXPECT_EQ(entry->mFinal, index == 12);
    }

    // the sample progress: three missions played, the tutorial done, one
    // upgrade
    for (const auto& [mission, score] : {std::pair{1, 1520}, std::pair{2, 1210}, std::pair{3, 980}})
    {
        progress.SetCurrentMissionIndex(mission);
        progress.RecordScore(score);
        progress.RecordEfficiency(0.8f);
        // The mission's index serves as the medal kind as well, so missions 1 to 3 give each of
        // the three kinds once, and the flags set below match them.
        progress.SetMedal(mission);
        progress.SetMedalFlag(mission);
    }
    progress.SetTutorialDone(true);
    progress.RaiseUnitLevel(BLWString(u"FF"), 2);
    ASSERT_TRUE(progress.SaveProgress());
    const std::optional<std::string> made = ReadUrl("save:campaignprogress.xml");
    ASSERT_TRUE(made.has_value());
    // The written file is compared with the sample in the source tree, so a change to the written
    // form or to the values above needs a new sample as well.
    EXPECT_TRUE(
        vxtest::MatchesCommittedSample(vxtest::SourceDir() / "data/records/campaignprogress.xml", *made));
    // Missions 1 to 3 are played, so the sequence goes on with 4.
    EXPECT_EQ(progress.GetNextMissionIndex(), 4);
}

} // namespace
