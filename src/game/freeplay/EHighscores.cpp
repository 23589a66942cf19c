/*
 * Keeps ranked result lists and moves them between memory, XML files and the text of an online
 * ranking. EHighscores derives a file name from the sub-mode, player count and map or
 * modification, and leaves the entries to its HighscoreTable. Load has to come before Save,
 * because it sets the file name that Save writes to. New results are dated by a replaceable clock,
 * and that date both breaks ties and finds the new entry again after sorting.
 */
#include "game/freeplay/EHighscores.h"

#include "game/scene/EScene_SaveBody.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLXmlDocument.h"
#include "platform/system/SysLocalTime.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace
{

// Shared by all lists. While it is empty, HighscoreNow falls back to the system's local time.
HighscoreClock g_clock;

BLFileTime LocalNow()
{
    const sys::LocalTime now = sys::GetLocalTime();
    BLCalendarTime calendar;
    calendar.mYear = now.year;
    calendar.mMonth = now.month;
    calendar.mDay = now.day;
    calendar.mHour = now.hour;
    calendar.mMinute = now.minute;
    calendar.mSecond = now.second;
    calendar.mMilliseconds = now.millisecond;
    BLFileTime time = 0;
    CalendarToFileTime(calendar, time);
    return time;
}

// Higher score first; of two equal scores the older one.
bool Before(const EHighscoreEntry& a, const EHighscoreEntry& b)
{
    // Entries equal in score and date compare as equal both ways, as the sort requires; the stable
    // sort then keeps their order of insertion.
    if (a.mScore != b.mScore)
        return a.mScore > b.mScore;
    return a.mDate < b.mDate;
}

// "%08x:%08x", the high half first; 0 when the text is not two hexadecimal
// numbers around a colon.
BLFileTime ParseFileDate(const char16_t* text)
{
    // Reads back what FormatFileDate writes: "00000001:00000002" becomes 1 * 2^32 + 2.
    const std::string narrow = BLWString(text).ToNarrow().GetText();
    unsigned int high = 0;
    unsigned int low = 0;
    if (std::sscanf(narrow.c_str(), "%x:%x", &high, &low) != 2)
        return 0;
    // The cast must come before the shift, since a 32-bit value cannot be shifted by 32.
    return (static_cast<BLFileTime>(high) << 32) | low;
}

std::string FormatFileDate(BLFileTime date)
{
    // Two groups of eight digits, the colon and the terminator take 18 characters.
    char text[32];
    std::snprintf(text, sizeof(text), "%08x:%08x", static_cast<unsigned int>(date >> 32),
                  static_cast<unsigned int>(date & 0xFFFFFFFFu));
    return text;
}

// The ranking text's date, "YYYY-MM-DD hh:mm:ss"; 0 when it is none.
BLFileTime ParseRankingDate(const std::string& text)
{
    BLFileTime date = 0;
    if (!ParseDateTime(text.c_str(), date))
        return 0;
    return date;
}

} // namespace

void EHighscoreEntry::FormatPlayTime(BLWString& out) const
{
    // 3725 seconds give 1 hour, 3725 / 60 - 60 = 2 minutes and 5 seconds, so "1:02:05".
    const int32_t hours = mPlayTimeSeconds / 3600;
    const int32_t minutes = mPlayTimeSeconds / 60 - hours * 60;
    const int32_t seconds = mPlayTimeSeconds % 60;
    out = BLWString::Formatted(u"%d:%02d:%02d", hours, minutes, seconds);
}

void EHighscoreEntry::FormatDate(BLWString& out) const
{
    BLCalendarTime calendar;
    FileTimeToCalendar(mDate, calendar);
    out = BLWString::Formatted(u"%d.%d.%d", calendar.mDay, calendar.mMonth, calendar.mYear);
}

void SetHighscoreClock(HighscoreClock clock)
{
    g_clock = std::move(clock);
}

BLFileTime HighscoreNow()
{
    return g_clock ? g_clock() : LocalNow();
}

// Adds to the entries already held, so EHighscores::Load clears the table first. True means that
// the file had a root, even if no entry was found below it.
bool HighscoreTable::Read(const BLWString& path)
{
    BLXmlDocument document;
    if (path.IsEmpty() || !document.LoadFile(path.GetText()))
        return false;
    const BLXmlElement* root = document.RootElement();
    if (root == nullptr)
        return false;
    const bool campaign = mForm == Form::Campaign;
    for (int32_t i = 0; i < kMaxEntries; ++i)
    {
        char name[24];
        std::snprintf(name, sizeof(name), "entry%02d", i);
        const BLXmlElement* element = root->FirstChildElement(name);
        // The numbering must have no gap: without "entry03", a later "entry04" is not read.
        if (element == nullptr)
            break;
        const char16_t* player = element->Attribute("name");
        const char16_t* score = element->Attribute("score");
        // The freeplay form puts "0" in place of the two campaign attributes, so the null test
        // below serves both forms and the values come out as 0.
        const char16_t* percent = campaign ? element->Attribute("scoreperc") : u"0";
        const char16_t* medal = campaign ? element->Attribute("medal") : u"0";
        const char16_t* playTime = element->Attribute("playtime");
        const char16_t* date = element->Attribute("date");
        if (player == nullptr || score == nullptr || percent == nullptr || medal == nullptr ||
            playTime == nullptr || date == nullptr)
            break;
        EHighscoreEntry entry;
        // The rank follows from the position; Write does not store one.
        entry.mRank = i + 1;
        entry.mName = BLWString(player);
        entry.mScore = BLWtoi(score);
        entry.mScorePercent = static_cast<float>(BLWtof(percent));
        entry.mMedal = BLWtoi(medal);
        entry.mPlayTimeSeconds = BLWtoi(playTime);
        entry.mDate = ParseFileDate(date);
        mEntries.push_back(std::move(entry));
    }
    return true;
}

bool HighscoreTable::Write(const BLWString& path) const
{
    BLXmlDocument document;
    auto* root = new BLXmlElement("highscores");
    document.AppendChild(root);
    const bool campaign = mForm == Form::Campaign;
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        const EHighscoreEntry& entry = mEntries[i];
        char name[24];
        std::snprintf(name, sizeof(name), "entry%02d", static_cast<int>(i));
        auto* element = new BLXmlElement(name);
        element->SetAttribute("score", entry.mScore);
        if (campaign)
        {
            char percent[64];
            // "%f" writes six decimals, so 87.5 is stored as "87.500000".
            std::snprintf(percent, sizeof(percent), "%f", static_cast<double>(entry.mScorePercent));
            element->SetAttribute("scoreperc", percent);
            element->SetAttribute("medal", entry.mMedal);
        }
        element->SetAttribute("name", entry.mName.GetText());
        element->SetAttribute("playtime", entry.mPlayTimeSeconds);
        element->SetAttribute("date", FormatFileDate(entry.mDate).c_str());
        root->AppendChild(element);
    }
    return document.SaveFile(path.GetText());
}

// Returns the place of the new result. With ten entries ending at 500 points, another 500 with a
// later date sorts to place 11, is removed and gives 0; 501 would push out the old last one.
int32_t HighscoreTable::Insert(EHighscoreEntry entry)
{
    entry.mDate = HighscoreNow();
    // Copied before the entry is moved away, because the date is the mark by which the loop below
    // finds it.
    const BLFileTime date = entry.mDate;
    mEntries.push_back(std::move(entry));
    std::stable_sort(mEntries.begin(), mEntries.end(), Before);
    if (mEntries.size() > static_cast<size_t>(kMaxEntries))
        mEntries.pop_back();
    int32_t rank = 0;
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        // All ranks are renumbered, since one insertion shifts every entry behind it.
        mEntries[i].mRank = static_cast<int32_t>(i) + 1;
        if (mEntries[i].mDate == date)
            rank = mEntries[i].mRank;
    }
    return rank;
}

// The size test comes first, so back() is not reached on an empty list. The answer relies on the
// lowest score standing last. An equal score does not qualify, as it would sort behind the older
// entry.
bool HighscoreTable::Qualifies(int32_t score) const
{
    return mEntries.size() < static_cast<size_t>(kMaxEntries) || score > mEntries.back().mScore;
}

bool HighscoreTable::ParseRankingText(const char* text)
{
    if (text == nullptr || *text == '\0')
        return false;
    // Cleared only after the empty test. A text without any group therefore leaves an empty list
    // and returns true.
    mEntries.clear();
    std::string rest(text);
    for (int32_t group = 0; group < kMaxEntries; ++group)
    {
        const size_t open = rest.find('{');
        if (open == std::string::npos)
            break;
        rest.erase(0, open + 1);
        const size_t close = rest.find('}');
        // An unclosed last group is dropped, and the groups before it count as a success.
        if (close == std::string::npos)
            break;
        const std::string record = rest.substr(0, close);
        rest.erase(0, close + 1);
        // the first four fields each end at a comma; the fifth runs to the
        // next comma or the end of the group
        std::string fields[5];
        size_t at = 0;
        for (int32_t f = 0; f < 4; ++f)
        {
            // For "1,abc,500,90,2004-05-06 07:08:09" the four commas yield rank 1, name "abc",
            // score 500 and 90 seconds; the date remains for the fifth field.
            const size_t comma = record.find(',', at);
            if (comma == std::string::npos)
                return false;
            fields[f] = record.substr(at, comma - at);
            at = comma + 1;
        }
        const size_t end = record.find(',', at);
        fields[4] = record.substr(at, end == std::string::npos ? std::string::npos : end - at);

        EHighscoreEntry entry;
        // The rank comes from the text and the entries keep its order; nothing is sorted or
        // renumbered here.
        entry.mRank = std::atoi(fields[0].c_str());
        entry.mName = BLWString(fields[1].c_str());
        entry.mScore = std::atoi(fields[2].c_str());
        entry.mPlayTimeSeconds = std::atoi(fields[3].c_str());
        entry.mDate = ParseRankingDate(fields[4]);
        mEntries.push_back(std::move(entry));
    }
    return true;
}

// Keeps the name a single path component, as FileNameFor pastes it into a path. Two dots in a row
// are refused anywhere, so "a..b" fails too. A null text counts as empty and passes.
bool IsSafeModFolderName(const BLString& name)
{
    const std::string text = name.GetText() != nullptr ? name.GetText() : "";
    return text.find_first_of("/\\:") == std::string::npos && text.find("..") == std::string::npos;
}

// Sub-mode 4 with three players on map 12 gives "save:highscores12ch3.xml". Sub-mode 0 under
// modification "abc" gives "save:abc/highscoresfp.xml", where the map number plays no part.
BLWString EHighscores::FileNameFor(int32_t subMode, int32_t playerCount, int32_t mapNumber,
                                   const BLString& mod)
{
    const char* modeText = nullptr;
    switch (subMode)
    {
    case 0:
    case 3:
        modeText = "fp";
        break;
    case 1:
    case 4:
        modeText = "ch";
        break;
    default:
        return BLWString();
    }
    // Sub-modes 0 and 1 get no player suffix. For 3 and 4, counts up to 2 share "2" and everything
    // above 3 shares "4".
    const char* players = "";
    if (subMode >= 3)
        players = playerCount <= 2 ? "2" : playerCount == 3 ? "3" : "4";
    char name[512];
    if (mod.Length() > 0)
    {
        if (!IsSafeModFolderName(mod))
            return BLWString();
        std::snprintf(name, sizeof(name), "save:%s/highscores%s%s.xml", mod.GetText(), modeText, players);
    }
    else
    {
        std::snprintf(name, sizeof(name), "save:highscores%d%s%s.xml", mapNumber, modeText, players);
    }
    return BLWString(name);
}

void EHighscores::Load(int32_t subMode, int32_t playerCount, int32_t mapNumber)
{
    mTable.Clear();
    if (subMode != 0 && subMode != 1 && subMode != 3 && subMode != 4)
        return;
    mFileName = FileNameFor(subMode, playerCount, mapNumber, savebody::ActiveModName());
    // The result is not needed: a file that cannot be read, or an empty name, leaves the list
    // empty.
    mTable.Read(mFileName);
}

void EHighscores::Save() const
{
    if (!mFileName.IsEmpty())
        mTable.Write(mFileName);
}

int32_t EHighscores::Insert(const BLWString& name, int32_t score, int32_t playTimeSeconds)
{
    EHighscoreEntry entry;
    entry.mName = name;
    entry.mScore = score;
    entry.mPlayTimeSeconds = playTimeSeconds;
    return mTable.Insert(std::move(entry));
}
