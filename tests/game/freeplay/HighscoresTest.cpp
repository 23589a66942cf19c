// The top-ten lists of freeplay and of the campaign missions: reading the
// "entry%02d" files (gaps, missing attributes, more than ten), insertion
// with its rank and the ten-entry cut, qualification, the written form,
// the online ranking text, the two formats and the freeplay file names.

#include "game/freeplay/ECampaignHighscores.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EHighscores.h"
#include "game/scene/EModManager.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/FileSystemTestTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{

// The std::string copies the characters within the return statement, so it does not depend on the
// text that ToNarrow() returns, which may be gone once the statement ends.
std::string Narrow(const BLWString& text)
{
    return text.ToNarrow().GetText();
}

BLFileTime Date(int32_t year, int32_t month, int32_t day, int32_t hour = 12)
{
    BLCalendarTime calendar;
    calendar.mYear = year;
    calendar.mMonth = month;
    calendar.mDay = day;
    calendar.mHour = hour;
    BLFileTime time = 0;
    // EXPECT does not stop the function, so a date that fails to convert marks the test failed and
    // whatever is in time is still returned.
    EXPECT_TRUE(CalendarToFileTime(calendar, time));
    return time;
}

class HighscoresTest : public FileSystemTest
{
protected:
    // The base class runs first. The clock counts in units of 100 nanoseconds, so one day is 24 *
    // 3600 * 10,000,000 = 864000000000. The first reading is noon on 1 March 2011, the second noon
    // on 2 March. Fixed dates let the written files be compared byte for byte.
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices();
        // every insertion a day later than the one before
        SetHighscoreClock([this] { return Date(2011, 3, 1) + mTicks++ * 864000000000ull; });
    }
    // The clock's lambda holds this fixture's pointer, so it must be taken out before the fixture
    // is destroyed. The modification name is global and one test sets it; left in place, it would
    // change the file names in later tests.
    void TearDown() override
    {
        SetHighscoreClock(nullptr);
        k7_mod.SetWideText(u"");
        FileSystemTest::TearDown();
    }

    // A file of entry elements with the attributes given per entry
    // ("name=value;..."); an empty text leaves the attribute out.
    static void WriteTable(const char* url, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        BLXmlDocument document;
        // Nothing here deletes the elements. The root goes to the document and each child to the
        // root through AppendChild.
        auto* root = new BLXmlElement("highscores");
        document.AppendChild(root);
        for (const auto& [element, attributes] : entries)
        {
            auto* child = new BLXmlElement(element.c_str());
            // For "a=1;b=2" the first pass takes "a=1" and moves to 4. The second finds no
            // semicolon, takes the rest as "b=2", and at = 8 ends the loop. An empty text runs no
            // pass and gives an element without attributes.
            size_t at = 0;
            while (at < attributes.size())
            {
                size_t end = attributes.find(';', at);
                if (end == std::string::npos)
                    end = attributes.size();
                const std::string pair = attributes.substr(at, end - at);
                // Each pair needs its '='. Without one, eq + 1 wraps round to 0 and the whole pair
                // would become both name and value.
                const size_t eq = pair.find('=');
                child->SetAttribute(pair.substr(0, eq).c_str(), pair.substr(eq + 1).c_str());
                at = end + 1;
            }
            root->AppendChild(child);
        }
        // A failed ASSERT leaves only this helper. The calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(document.SaveFile(BLWString(url).GetText()));
    }
    // The name is derived from the score, so a test can tell which entry it holds: 900 gives
    // "P900". The date stays the last attribute, because one test cuts the text from ";date=" to
    // its end.
    static std::string Campaign(int32_t score)
    {
        return "score=" + std::to_string(score) + ";scoreperc=50.0;medal=1;name=P" + std::to_string(score) +
               ";playtime=60;date=00000001:00000002";
    }
    static std::string Freeplay(int32_t score)
    {
        return "score=" + std::to_string(score) + ";name=P" + std::to_string(score) +
               ";playtime=60;date=00000001:00000002";
    }
    // The number is padded to two digits, so 3 gives "entry03" and 11 gives "entry11".
    static std::string Entry(int32_t i)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "entry%02d", i);
        return name;
    }
    // The scores come in table order and are not sorted here, so comparing the vectors checks the
    // order of the entries as well.
    static std::vector<int32_t> Scores(const ECampaignHighscores& table)
    {
        std::vector<int32_t> scores;
        for (int32_t i = 0; i < table.GetCount(); ++i)
            scores.push_back(table.GetEntry(i).mScore);
        return scores;
    }

    // How often the clock has been read. The test framework builds a new fixture for every test,
    // so the dates start over at 1 March.
    uint64_t mTicks = 0;
};

TEST_F(HighscoresTest, ReadingStopsAtAGapAMissingAttributeOrTenEntries)
{
    // entry02 missing: entry03 is never reached
    WriteTable("save:highscores1.xml",
               {{"entry00", Campaign(900)}, {"entry01", Campaign(800)}, {"entry03", Campaign(700)}});
    // twelve entries: ten read, in file order and unsorted
    std::vector<std::pair<std::string, std::string>> twelve;
    for (int32_t i = 0; i < 12; ++i)
        twelve.emplace_back(Entry(i), Campaign(100 + i));
    WriteTable("save:highscores2.xml", twelve);
    // the fourth entry without "date"
    std::string noDate = Campaign(600);
    // The erase runs to the end of the text. Only the date is lost, since it is the last
    // attribute.
    noDate.erase(noDate.find(";date="));
    WriteTable(
        "save:highscores3.xml",
        {{"entry00", Campaign(9)}, {"entry01", Campaign(8)}, {"entry02", Campaign(7)}, {"entry03", noDate}});
    // a campaign entry without "medal" ends a campaign file, not a freeplay
    // one (which has no medal)
    WriteTable("save:highscores4.xml", {{"entry00", Freeplay(5)}});

    // Mission 3 has three good entries before the damaged one and keeps them: a bad entry ends the
    // reading but does not discard what was read before it.
    const struct
    {
        int32_t mission;
        std::vector<int32_t> scores;
    } cases[] = {
        {1, {900, 800}}, {2, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109}}, {3, {9, 8, 7}}, {4, {}},
        {5, {}}, // no file
    };
    for (const auto& c : cases)
    {
        // A new table per case, so nothing read for one mission can show up in the next.
        ECampaignHighscores table;
        table.LoadForMission(c.mission);
        EXPECT_EQ(Scores(table), c.scores) << c.mission;
        // The rank is the position in the file, not the order of scores: mission 2 rises from 100
        // to 109, and its lowest score still has rank 1.
        for (int32_t i = 0; i < table.GetCount(); ++i)
            EXPECT_EQ(table.GetEntry(i).mRank, i + 1);
    }
    ECampaignHighscores table;
    table.LoadForMission(1);
    const ECampaignHighscoreEntry& first = table.GetEntry(0);
    EXPECT_EQ(Narrow(first.mName), "P900");
    EXPECT_FLOAT_EQ(first.mScorePercent, 50.0f);
    EXPECT_EQ(first.mMedal, 1);
    EXPECT_EQ(first.mPlayTimeSeconds, 60);
    // The text "00000001:00000002" holds the upper and then the lower 32 bits of the date.
    EXPECT_EQ(first.mDate, (1ull << 32) | 2u);
}

TEST_F(HighscoresTest, InsertionRanksQualifiesAndCutsAtTen)
{
    // The scores run from 1400 down to 500 in steps of 100, so the table is full and 500 is the
    // mark to beat.
    std::vector<std::pair<std::string, std::string>> ten;
    for (int32_t i = 0; i < 10; ++i)
        ten.emplace_back(Entry(i), Campaign(1400 - i * 100));
    WriteTable("save:highscores7.xml", ten);
    ECampaignHighscores table;
    table.LoadForMission(7);
    ASSERT_EQ(table.GetCount(), 10);
    ASSERT_EQ(table.GetEntry(9).mScore, 500);

    // In a full table a score must be greater than the tenth. Being equal is not enough, which
    // agrees with the rank 0 that AddEntry returns below for another 500.
    EXPECT_FALSE(table.Qualifies(500));
    EXPECT_TRUE(table.Qualifies(501));
    // an equal score sorts behind the older entry and is dropped
    EXPECT_EQ(table.AddEntry(BLWString(u"Late"), 500, 0.5f, 1, 10.0f), 0);
    EXPECT_EQ(table.GetCount(), 10);
    EXPECT_EQ(Narrow(table.GetEntry(9).mName), "P500");
    // a new best is first; the former tenth is gone
    EXPECT_EQ(table.AddEntry(BLWString(u"Best"), 5000, 0.875f, 3, 12.99f), 1);
    EXPECT_EQ(table.GetCount(), 10);
    EXPECT_EQ(Narrow(table.GetEntry(0).mName), "Best");
    EXPECT_EQ(table.GetEntry(9).mScore, 600);
    // The ranks are renumbered after the shift. The table now reads 5000, 1400, 1300, 1200, 1100,
    // 1000 down to 600, so the 1050 added below lands behind 1100 at rank 6.
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(table.GetEntry(i).mRank, i + 1);
    // AddEntry takes the percentage as a fraction and stores it times 100: 0.875 becomes 87.5.
    EXPECT_FLOAT_EQ(table.GetEntry(0).mScorePercent, 87.5f);
    // AddEntry takes the play time in minutes and stores whole seconds: 12.99 * 60 = 779.4, kept
    // as 779.
    EXPECT_EQ(table.GetEntry(0).mPlayTimeSeconds, 779);
    // in the middle
    EXPECT_EQ(table.AddEntry(BLWString(u"Mid"), 1050, 0.1f, 0, 1.0f), 6);

    // a short table takes anything
    ECampaignHighscores empty;
    // Below ten entries there is no tenth score to beat, so even a negative score qualifies.
    EXPECT_TRUE(empty.Qualifies(-5));
    EXPECT_EQ(empty.AddEntry(BLWString(u"A"), 10, 0.0f, 0, 0.0f), 1);
    // Of two equal scores the one added first keeps the better rank.
    EXPECT_EQ(empty.AddEntry(BLWString(u"B"), 10, 0.0f, 0, 0.0f), 2);
}

TEST_F(HighscoresTest, TheWrittenFormReadsBackAndANeverLoadedTableWritesNothing)
{
    // Entries can be added without a load, but only a load gives the table its file path, and
    // Save() writes nothing without one.
    ECampaignHighscores never;
    never.AddEntry(BLWString(u"X"), 1, 0.0f, 0, 0.0f);
    never.Save();
    EXPECT_TRUE(never.GetFilePath().IsEmpty());

    ECampaignHighscores table;
    // The mission has no file yet. The load still sets the path that Save() uses later, and the
    // table stays empty.
    table.LoadForMission(12);
    EXPECT_EQ(Narrow(table.GetFilePath()), "save:highscores12.xml");
    // The entry is filled by hand and appended as it is, so its date is the fixed value below and
    // not a reading of the test clock.
    ECampaignHighscoreEntry entry;
    entry.mName = BLWString(u"\u00dcber");
    entry.mScore = 321;
    entry.mScorePercent = 87.5f;
    entry.mMedal = 2;
    entry.mPlayTimeSeconds = 3725;
    // 2748 is abc in hexadecimal, so the lower half of the date is expected as 00000abc in the
    // file.
    entry.mDate = (1ull << 32) | 2748u;
    table.AppendEntry(entry);
    table.Save();

    const std::optional<std::string> bytes = ReadUrl("save:highscores12.xml");
    ASSERT_TRUE(bytes.has_value());
    ASSERT_GE(bytes->size(), 2u);
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_EQ(bytes->substr(0, 2), "\xFF\xFE");
    // In every two bytes the low one comes first. A unit whose high byte is not 0 would show as
    // '?'. The U with dots is 00DC, so it comes out as the single byte DC.
    std::string text;
    for (size_t i = 2; i + 1 < bytes->size(); i += 2)
        text += (*bytes)[i + 1] == 0 ? (*bytes)[i] : '?';
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
    // The literal is split after \xDC because a hexadecimal escape takes in every hexadecimal
    // digit that follows, and the "be" of "ber" would become part of it.
    EXPECT_NE(text.find("<entry00 score=\"321\" scoreperc=\"87.500000\" medal=\"2\" name=\"\xDC"
                        "ber\" "
                        "playtime=\"3725\" date=\"00000001:00000abc\""),
              std::string::npos)
        << text;

    ECampaignHighscores back;
    back.LoadForMission(12);
    ASSERT_EQ(back.GetCount(), 1);
    const ECampaignHighscoreEntry& read = back.GetEntry(0);
    EXPECT_TRUE(read.mName == entry.mName);
    EXPECT_EQ(read.mScore, 321);
    EXPECT_FLOAT_EQ(read.mScorePercent, 87.5f);
    EXPECT_EQ(read.mMedal, 2);
    EXPECT_EQ(read.mPlayTimeSeconds, 3725);
    EXPECT_EQ(read.mDate, entry.mDate);

    // the freeplay form leaves out percent and medal
    EHighscores freeplay;
    freeplay.Load(1, 1, 2);
    // Insert() takes the play time in whole seconds, unlike AddEntry() of the campaign table,
    // which takes minutes.
    EXPECT_EQ(freeplay.Insert(BLWString(u"Solo"), 77, 59), 1);
    freeplay.Save();
    const std::optional<std::string> fp = ReadUrl("save:highscores2ch.xml");
    ASSERT_TRUE(fp.has_value());
    std::string fpText;
    for (size_t i = 2; i + 1 < fp->size(); i += 2)
        fpText += (*fp)[i];
    // The search text stops at the opening quote of the date, whose value comes from the test
    // clock. That it survives the file is checked by reading it back below.
    EXPECT_NE(fpText.find("<entry00 score=\"77\" name=\"Solo\" playtime=\"59\" date=\""), std::string::npos)
        << fpText;
    EHighscores again;
    again.Load(1, 1, 2);
    ASSERT_EQ(again.GetCount(), 1);
    EXPECT_EQ(again.GetEntry(0).mScore, 77);
    EXPECT_EQ(again.GetEntry(0).mDate, freeplay.GetEntry(0).mDate);
}

TEST_F(HighscoresTest, RankingTextGroups)
{
    // The ranks are those in the text, not positions. Text outside braces is skipped and a last
    // group without its closing brace is ignored, both without an error. A group with too few
    // fields gives false, but the groups before it stay: the third case fails and still holds rank
    // 4.
    const struct
    {
        const char* text;
        bool result;
        std::vector<int32_t> ranks;
    } cases[] = {
        {"junk{1,Anna,900,3725,2011-03-05 14:20:00}x{2,Bo,800,59,2011-03-06 10:00:00}", true, {1, 2}},
        {"{1,Anna,900}", false, {}},
        {"{4,A,1,2,2011-03-05 14:20:00}{5,B,3}", false, {4}},
        {"{1,A,1,2,short}{2,B,1,2,2011-01-01 00:00:00", true, {1}},
        {"no groups", true, {}},
    };
    for (const auto& c : cases)
    {
        ECampaignHighscores table;
        EXPECT_EQ(table.LoadFromText(c.text), c.result) << c.text;
        std::vector<int32_t> ranks;
        for (int32_t i = 0; i < table.GetCount(); ++i)
            ranks.push_back(table.GetEntry(i).mRank);
        EXPECT_EQ(ranks, c.ranks) << c.text;
    }

    ECampaignHighscores table;
    ASSERT_TRUE(table.LoadFromText("{1,Anna,900,3725,2011-03-05 14:20:00}{7,Bo,800,59,bad}"));
    const ECampaignHighscoreEntry& anna = table.GetEntry(0);
    EXPECT_EQ(Narrow(anna.mName), "Anna");
    EXPECT_EQ(anna.mScore, 900);
    EXPECT_EQ(anna.mPlayTimeSeconds, 3725);
    // The ranking text has no percentage and no medal, so both stay 0.
    EXPECT_EQ(anna.mScorePercent, 0.0f);
    EXPECT_EQ(anna.mMedal, 0);
    BLCalendarTime when;
    ASSERT_TRUE(FileTimeToCalendar(anna.mDate, when));
    EXPECT_EQ(when.mYear, 2011);
    EXPECT_EQ(when.mMonth, 3);
    EXPECT_EQ(when.mDay, 5);
    EXPECT_EQ(when.mHour, 14);
    EXPECT_EQ(when.mMinute, 20);
    // a date that does not parse is 0
    EXPECT_EQ(table.GetEntry(1).mDate, 0u);

    // an empty text leaves the table as it was
    EXPECT_FALSE(table.LoadFromText(""));
    EXPECT_EQ(table.GetCount(), 2);

    // more than ten groups: ten read
    std::string many;
    for (int32_t i = 1; i <= 12; ++i)
        many += "{" + std::to_string(i) + ",N,1,1,2011-01-01 00:00:00}";
    EHighscores list;
    // Twelve groups are no error: the call succeeds and the last two are left out.
    EXPECT_TRUE(list.ParseOnlineList(many.c_str()));
    EXPECT_EQ(list.GetCount(), 10);
}

TEST_F(HighscoresTest, PlayTimeAndDateFormats)
{
    // Hours are neither padded nor turned into days: 3725 = 1 * 3600 + 2 * 60 + 5 gives "1:02:05",
    // and 360000 / 3600 gives 100 hours.
    const std::pair<int32_t, const char*> times[] = {
        {3725, "1:02:05"}, {59, "0:00:59"}, {0, "0:00:00"}, {360000, "100:00:00"}};
    for (const auto& [seconds, text] : times)
    {
        EHighscoreEntry entry;
        entry.mPlayTimeSeconds = seconds;
        BLWString out;
        entry.FormatPlayTime(out);
        EXPECT_EQ(Narrow(out), text);
    }
    EHighscoreEntry entry;
    // At 23 hours, a shift of one hour forward would already print the 6th.
    entry.mDate = Date(2011, 3, 5, 23);
    BLWString out;
    entry.FormatDate(out);
    EXPECT_EQ(Narrow(out), "5.3.2011");
}

TEST_F(HighscoresTest, FreeplayFileNames)
{
    // Sub-mode 2 has no freeplay file. With several players the name carries their number instead
    // of the map, and seven players share the suffix 4. A modification becomes a folder, so a name
    // with a separator, a colon or a step upwards gives an empty file name.
    const struct
    {
        int32_t subMode;
        int32_t players;
        int32_t map;
        const char* mod;
        const char* name;
    } cases[] = {
        {1, 1, 2, "", "save:highscores2ch.xml"},
        {0, 1, 3, "", "save:highscores3fp.xml"},
        {3, 1, 1, "", "save:highscores1fp2.xml"},
        {4, 3, 5, "MyMod", "save:MyMod/highscoresch3.xml"},
        {4, 7, 5, "MyMod", "save:MyMod/highscoresch4.xml"},
        {2, 1, 1, "", ""},
        {1, 1, 1, "../evil", ""},
        {1, 1, 1, "a/b", ""},
        {1, 1, 1, "c:", ""},
        {1, 1, 1, "a\\b", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(EHighscores::FileNameFor(c.subMode, c.players, c.map, BLString(c.mod))), c.name)
            << c.subMode << " " << c.mod;

    // the campaign sub-mode empties the list and keeps the file name
    EHighscores list;
    list.Load(0, 1, 3);
    // The list needs an entry here, or the count of 0 after the next load would prove nothing.
    list.Insert(BLWString(u"A"), 5, 5);
    list.Load(2, 1, 3);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(Narrow(list.GetFileName()), "save:highscores3fp.xml");

    // an unsafe modification name reads and writes nothing
    k7_mod.SetWideText(u"../x");
    EHighscores unsafe;
    unsafe.Load(1, 1, 1);
    EXPECT_TRUE(unsafe.GetFileName().IsEmpty());
    unsafe.Insert(BLWString(u"A"), 5, 5);
    unsafe.Save();
}

} // namespace

namespace
{

TEST_F(HighscoresTest, TheCampaignOffersTheRankingOnlyAfterAGoodLoad)
{
    ECampaignProgress progress;
    EXPECT_EQ(progress.GetRankingTable(), nullptr);
    EXPECT_TRUE(progress.LoadRankingText("{1,A,5,5,2011-01-01 00:00:00}"));
    ASSERT_NE(progress.GetRankingTable(), nullptr);
    EXPECT_EQ(progress.GetRankingTable()->GetCount(), 1);
    // A failed load also withdraws the table of the earlier good one, so callers must ask for the
    // pointer again after every load.
    EXPECT_FALSE(progress.LoadRankingText("{1,A}"));
    EXPECT_EQ(progress.GetRankingTable(), nullptr);

    // The file must exist before the mission is chosen and its table requested, since the table is
    // expected to come back already filled.
    WriteTable("save:highscores3.xml", {{"entry00", Campaign(42)}});
    progress.SetCurrentMissionIndex(3);
    ECampaignHighscores& table = progress.GetMissionHighscores();
    EXPECT_EQ(Narrow(table.GetFilePath()), "save:highscores3.xml");
    EXPECT_EQ(Scores(table), std::vector<int32_t>{42});
}

} // namespace

namespace
{

// The committed samples of both file kinds, made by the writers.
TEST_F(HighscoresTest, SampleFiles)
{
    ECampaignHighscores campaign;
    campaign.LoadForMission(7);
    // The order matters for the bytes: the clock moves on with the insertions, so swapping two
    // players would change their dates in the files.
    const std::pair<const char16_t*, int32_t> players[] = {{u"Anna", 1520}, {u"Bo", 1210}, {u"Cem", 980}};
    for (const auto& [name, score] : players)
        campaign.AddEntry(BLWString(name), score, 0.8f, 2, 21.5f);
    campaign.Save();
    EHighscores freeplay;
    freeplay.Load(1, 1, 2);
    for (const auto& [name, score] : players)
        freeplay.Insert(BLWString(name), score * 10, 1800);
    freeplay.Save();

    const std::pair<const char*, const char*> files[] = {
        {"save:highscores7.xml", "data/records/highscores7.xml"},
        {"save:highscores2ch.xml", "data/records/highscores2ch.xml"},
    };
    for (const auto& [url, committed] : files)
    {
        const std::optional<std::string> made = ReadUrl(url);
        // The ASSERT must come before *made, which may not be read when the file is missing.
        ASSERT_TRUE(made.has_value()) << url;
        EXPECT_TRUE(vxtest::MatchesCommittedSample(vxtest::SourceDir() / committed, *made));
    }
    ECampaignHighscores back;
    back.LoadForMission(7);
    EXPECT_EQ(Scores(back), (std::vector<int32_t>{1520, 1210, 980}));
}

} // namespace
