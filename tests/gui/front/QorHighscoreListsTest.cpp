// The result lists after a game: the rows of a table with the new result
// highlighted, the texts of time, date and score, the freeplay title and
// buttons by sub-mode and players, the first place's achievement, and the
// campaign list's buttons, table and start request.

#include "CampaignScreensFixture.h"

#include "game/controller/Game.h"
#include "game/freeplay/EAchievements.h"
#include "game/freeplay/ECampaignHighscores.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EHighscores.h"
#include "game/missions/EMission.h"
#include "ge_baselib/BLSystemUtils.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAchievementWindow.h"
#include "gui/front/QorNewHighscore.h"
#include "gui/front/QorShowLocalCampaignHighscore.h"
#include "gui/front/QorShowLocalHighscore.h"
#include "render/BitmapManager.h"
#include "support/NarrowText.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <memory>
#include <string>

namespace guitest
{
namespace
{

using vxtest::Narrow;

BLFileTime Day(int32_t year, int32_t month, int32_t day)
{
    BLCalendarTime calendar;
    calendar.mYear = year;
    calendar.mMonth = month;
    calendar.mDay = day;
    calendar.mHour = 12;
    BLFileTime time = 0;
    // EXPECT instead of ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(CalendarToFileTime(calendar, time));
    return time;
}

// Compared for equality with the colour of the texts, so the green part is written as the exact
// fraction 192/255.
const BLColor kHighlight(1.0f, 192.0f / 255.0f, 0.0f, 1.0f);
const BLColor kNormal(1.0f, 1.0f, 1.0f, 1.0f);

// The clock and the achievements are global here. SetUp installs them for one test and TearDown
// removes them before the base fixture ends.
class HighscoreListsTest : public CampaignScreensTest
{
protected:
    void SetUp() override
    {
        CampaignScreensTest::SetUp();
        // Table entries take their date from this clock, so setting mNow before an insert dates
        // the entry. It captures the fixture and is therefore reset in TearDown.
        SetHighscoreClock([this] { return mNow; });
        mAchievements = EAchievements::Create();
        ASSERT_TRUE(mAchievements->Load(BLWString(u"save:achievements.xml")));
        // The casts give both list elements one type; with two different pointer types the loop's
        // list could not be deduced.
        for (UIElement* dialog : {static_cast<UIElement*>(&GetQorShowLocalHighscore()),
                                  static_cast<UIElement*>(&GetQorShowLocalCampaignHighscore())})
        {
            dialog->Attach(nullptr);
            dialog->Hide();
        }
    }
    void TearDown() override
    {
        for (UIElement* dialog : {static_cast<UIElement*>(&GetQorShowLocalHighscore()),
                                  static_cast<UIElement*>(&GetQorShowLocalCampaignHighscore())})
        {
            if (QORInterface::IsAttached(dialog))
                dialog->Detach();
        }
        // The popup is released before the achievements it announces.
        mPopup.reset();
        EAchievements::Destroy();
        SetHighscoreClock(nullptr);
        CampaignScreensTest::TearDown();
    }

    EFreeplay* Freeplay(int32_t subMode)
    {
        auto* freeplay = new EFreeplay();
        freeplay->SetSubMode(subMode);
        return freeplay;
    }
    // A table of `count` results, the best first, dated one day apart.
    void Fill(EHighscores& table, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            // The date must be set before Insert reads the clock. For i = 0, 1, 2 this gives P1
            // with 3000 points on 5 March, P2 with 2000 on the 6th and P3 with 1000 on the 7th.
            mNow = Day(2024, 3, 5 + i);
            table.Insert(BLWString::Formatted(u"P%d", i + 1), 3000 - 1000 * i, 3725);
        }
    }
    static bool Shown(const UIElement* element) { return element != nullptr && !element->IsSleeping(); }

    BLFileTime mNow = 0;
    // Not owned: EAchievements::Destroy releases the object in TearDown.
    EAchievements* mAchievements = nullptr;
    // Stays null except in the achievement test, which needs a window to announce in.
    std::unique_ptr<CQorAchievementWindow> mPopup;
};

TEST_F(HighscoreListsTest, RowsShowTheEntriesAndHighlightTheNewOne)
{
    Freeplay(0);
    EHighscores table;
    Fill(table, 3);
    struct Case
    {
        int32_t highlight;
        int32_t highlightedRow;
    };
    // The highlight is a place counted from one, the row an index counted from zero: place 2 marks
    // row 1. Values outside the places, such as 0, -1 and 11, mark nothing.
    const Case cases[] = {{2, 1}, {0, -1}, {-1, -1}, {11, -1}, {1, 0}};
    CQorShowLocalHighscore& list = GetQorShowLocalHighscore();
    for (const Case& c : cases)
    {
        // The same dialog is filled again for each case, so a colour left over from the previous
        // highlight would show up as a failure.
        list.ShowList(&table, c.highlight, 2000, 3725);
        const QorHighscoreRows& rows = list.GetRows();
        // Runs over all rows the dialog has, not just the three filled ones, because the rest must
        // be hidden.
        for (int32_t row = 0; row < QorHighscoreRows::kRows; ++row)
        {
            for (int32_t t = 0; t < QorHighscoreRows::kTexts; ++t)
            {
                const UIStaticText* text = rows.texts[row][t];
                ASSERT_NE(text, nullptr);
                EXPECT_EQ(Shown(text), row < 3) << "row " << row;
                if (row < 3)
                {
                    EXPECT_EQ(text->GetTextColor(), row == c.highlightedRow ? kHighlight : kNormal)
                        << "highlight " << c.highlight << " row " << row;
                }
            }
        }
    }
    const QorHighscoreRows& rows = list.GetRows();
    EXPECT_EQ(Narrow(rows.texts[1][QorHighscoreRows::kRank]->GetText()), "2");
    EXPECT_EQ(Narrow(rows.texts[1][QorHighscoreRows::kName]->GetText()), "P2");
    EXPECT_EQ(Narrow(rows.texts[0][QorHighscoreRows::kScore]->GetText()), "3.000");
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Minutes and seconds are padded to two
    // digits; the hour is not.
    EXPECT_EQ(Narrow(rows.texts[0][QorHighscoreRows::kTime]->GetText()), "1:02:05");
    // Day and month carry no leading zero.
    EXPECT_EQ(Narrow(rows.texts[0][QorHighscoreRows::kDate]->GetText()), "5.3.2024");
    EXPECT_EQ(Narrow(rows.texts[2][QorHighscoreRows::kDate]->GetText()), "7.3.2024");
}

TEST_F(HighscoreListsTest, NumbersAreGroupedByThousands)
{
    struct Case
    {
        int32_t value;
        const char* text;
    };
    // ten digits keep four in their first group; a sign is no digit
    const Case cases[] = {{0, "0"},
                          {999, "999"},
                          {1234, "1.234"},
                          {123456, "123.456"},
                          {1234567, "1.234.567"},
                          {1234567890, "1234.567.890"},
                          {-123, "-123"},
                          {-123456, "-123.456"},
                          {-1234567, "-1.234.567"}};
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(HighscoreNumberText(c.value)), c.text) << c.value;
}

TEST_F(HighscoreListsTest, TheFreeplayTitleButtonsAndBackgroundFollowTheSubMode)
{
    struct Kind
    {
        int32_t subMode;
        int32_t players;
        const char* id;
    };
    // Only the multiplayer titles carry a number of players. One player in sub-mode 3 still gives
    // the ending _2, while three in sub-mode 4 give _3. Sub-mode 2 has no title and yields an
    // empty id.
    const Kind kinds[] = {{0, 1, "ID_SINGLEPLAYER_RANKING_FREEPLAY"},
                          {1, 1, "ID_SINGLEPLAYER_RANKING_CHALLENGE"},
                          {3, 1, "ID_MULTIPLAYER_RANKING_FREEPLAY_2"},
                          {4, 3, "ID_MULTIPLAYER_RANKING_CHALLENGE_3"},
                          {2, 1, ""}};
    for (const Kind& k : kinds)
        EXPECT_EQ(std::string(CQorShowLocalHighscore::KindTextId(k.subMode, k.players).GetText()), k.id)
            << k.subMode;
    EXPECT_EQ(std::string(CQorShowLocalHighscore::MapTextId(4).GetText()), "ID_FP_TITLE_MAP_PLUSARA_1");
    // A map number without a title gives an empty id instead of a made-up one.
    EXPECT_TRUE(CQorShowLocalHighscore::MapTextId(6).IsEmpty());

    struct Case
    {
        int32_t subMode;
        bool newGame;
        const char* background;
    };
    const Case cases[] = {{1, true, CQorShowLocalHighscore::kBackground},
                          {3, false, CQorShowLocalHighscore::kBackgroundMultiplayer}};
    CQorShowLocalHighscore& list = GetQorShowLocalHighscore();
    for (const Case& c : cases)
    {
        Freeplay(c.subMode);
        EHighscores table;
        // An empty table with no highlight, so buttons and background can depend on the sub-mode
        // alone.
        list.ShowList(&table, -1, 0, 0);
        EXPECT_TRUE(Shown(list.GetMainMenuButton()));
        EXPECT_FALSE(Shown(list.GetContinueButton()));
        EXPECT_EQ(Shown(list.GetNewGameButton()), c.newGame);
        ASSERT_NE(list.GetBackground(), nullptr);
        ASSERT_NE(list.GetBackground()->GetBitmap(), nullptr);
        EXPECT_EQ(Narrow(list.GetBackground()->GetBitmap()->GetName()), c.background);
        EXPECT_FALSE(Shown(list.GetRows().texts[0][0])) << "an empty table hides every row";
    }
}

TEST_F(HighscoreListsTest, ANewFirstPlaceEarnsItsAchievementOnceOutsideMultiplayer)
{
    mPopup = std::make_unique<CQorAchievementWindow>();
    struct Case
    {
        int32_t subMode;
        int32_t highlight;
        int32_t achievement;
    };
    // The order matters, since all cases share one set of achievements. Multiplayer and second
    // place earn nothing, the first win in sub-mode 0 unlocks 19, its repeat is silent, and
    // sub-mode 1 then unlocks 22.
    const Case cases[] = {{3, 1, -1}, {0, 2, -1}, {0, 1, 19}, {0, 1, -1}, {1, 1, 22}};
    CQorShowLocalHighscore& list = GetQorShowLocalHighscore();
    EHighscores table;
    Fill(table, 2);
    // one freeplay throughout: a new mission would close the popup
    EFreeplay* freeplay = Freeplay(0);
    for (const Case& c : cases)
    {
        freeplay->SetSubMode(c.subMode);
        // State before the call. An announcement shows either as the popup opening or, if it is
        // already open, as a longer queue, so both are compared afterwards.
        const bool showing = mPopup->IsShowing();
        const size_t queued = mPopup->GetQueueLength();
        list.ShowList(&table, c.highlight, 100, 10);
        const bool announced = mPopup->IsShowing() != showing || mPopup->GetQueueLength() != queued;
        EXPECT_EQ(announced, c.achievement >= 0) << c.subMode << " " << c.highlight;
    }
    EXPECT_TRUE(mAchievements->IsUnlocked(19));
    EXPECT_TRUE(mAchievements->IsUnlocked(22));
    EXPECT_EQ(mPopup->GetQueueLength(), 1u) << "22 waits behind 19";
    if (mPopup->IsShowing())
    {
        // Taken off the interface here, before TearDown destroys the window.
        mPopup->Detach();
    }
}

TEST_F(HighscoreListsTest, TheFinalMissionLeavesOnlyMainMenuAndContinue)
{
    struct Case
    {
        int32_t mission;
        bool final;
    };
    // Index 12 is the final mission. The index -1, no current mission, is treated like an ordinary
    // one.
    const Case cases[] = {{12, true}, {3, false}, {-1, false}};
    CQorShowLocalCampaignHighscore& list = GetQorShowLocalCampaignHighscore();
    for (const Case& c : cases)
    {
        mProgress->SetCurrentMissionIndex(c.mission);
        list.ShowList(0, false);
        EXPECT_TRUE(Shown(list.GetMainMenuButton())) << c.mission;
        EXPECT_EQ(Shown(list.GetContinueButton()), c.final) << c.mission;
        EXPECT_EQ(Shown(list.GetNextMissionButton()), !c.final) << c.mission;
        // Rerun stays hidden in both situations when the list is opened this way.
        EXPECT_FALSE(Shown(list.GetRerunButton())) << c.mission;
    }
}

TEST_F(HighscoreListsTest, TheCampaignListShowsTheOnlineTableOnlyWhenItIsValid)
{
    mProgress->SetCurrentMissionIndex(2);
    ECampaignHighscores& local = mProgress->GetMissionHighscores();
    mNow = Day(2024, 3, 5);
    local.AddEntry(BLWString(u"Local"), 900, 0.5f, 2, 10.0f);
    local.Save();
    CQorShowLocalCampaignHighscore& list = GetQorShowLocalCampaignHighscore();
    struct Case
    {
        const char* reply;
        bool online;
        const char* firstName;
    };
    // The online table needs both the flag and a reply that can be read. The second case lacks the
    // flag, the third has a record of two fields, and both fall back to the local entry.
    const Case cases[] = {{"{1,Far,5000,3600,2024-01-31 12:00:00}", true, "Far"},
                          {"{1,Far,5000,3600,2024-01-31 12:00:00}", false, "Local"},
                          {"{1,Far}", true, "Local"}};
    for (const Case& c : cases)
    {
        // Loaded anew for each case. The last reply must also displace the valid ranking read
        // before it, or "Far" would still appear.
        mProgress->LoadRankingText(c.reply);
        list.ShowList(1, c.online);
        EXPECT_EQ(Narrow(list.GetRows().texts[0][QorHighscoreRows::kName]->GetText()), c.firstName)
            << c.reply;
        // Place 1 is highlighted whichever table is shown, and each table has a single entry, so
        // the second row is hidden.
        EXPECT_EQ(list.GetRows().texts[0][0]->GetTextColor(), kHighlight);
        EXPECT_FALSE(Shown(list.GetRows().texts[1][0]));
    }
    // The last case shows the local table, where the 10.0f given to AddEntry reads as ten minutes.
    EXPECT_EQ(Narrow(list.GetRows().texts[0][QorHighscoreRows::kTime]->GetText()), "0:10:00");
}

TEST_F(HighscoreListsTest, NextMissionGoesIntoTheStartRequest)
{
    mProgress->SetCurrentMissionIndex(3);
    QOR::Game* game = QOR::Game::GetInstance();
    auto* mission = new EMission();
    mission->SetMissionNumber(3);
    game->SetMission(mission);
    // Fetched before the button is released, so that the click cannot change the value it is
    // compared with.
    const int32_t next = mProgress->GetMissionAfterCurrent();
    // A negative value would turn into a huge number in the unsigned comparison at the end.
    ASSERT_GE(next, 0);
    CQorShowLocalCampaignHighscore& list = GetQorShowLocalCampaignHighscore();
    list.ShowList(0, false);
    game->Pause(false, false);
    Release(list.GetNextMissionButton());
    EXPECT_FALSE(Shown(&list));
    EXPECT_FALSE(game->IsPaused()) << "the result's pause ends";
    // The button only leaves a request with the game; the test checks the index waiting to be
    // loaded, not a loaded mission.
    EXPECT_EQ(game->GetPendingLoadIndex(), static_cast<uint32_t>(next));
}

} // namespace
} // namespace guitest
