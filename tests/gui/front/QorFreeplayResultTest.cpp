// The end of a freeplay on the shipped layouts, the dialogs made by the GUI
// root's in-game set and opened by the freeplay controller's end: the lost
// and the finished freeplay's texts, Continue into the high-score entry or
// the local list by the table, the score board's order and its
// achievement, the quit menu by role with its question and Escape, the
// publish question and the ranking.

#include "CampaignScreensFixture.h"

#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/controller/InputHooks.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPMatchFlowEvents.h"
#include "game/freeplay/EAchievements.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EHighscores.h"
#include "game/missions/MissionHooks.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorFreeplayFailed.h"
#include "gui/front/QorFreeplayFinished.h"
#include "gui/front/QorFreeplayMPScore.h"
#include "gui/front/QorFreeplayQuit.h"
#include "gui/front/QorFreeplayRanking.h"
#include "gui/front/QorFreeplayResult.h"
#include "gui/front/QorLobbyFinish.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorPage.h"
#include "gui/front/QorPublishScore.h"
#include "gui/hud/QorNavigator.h"
#include "render/TextManager.h"
#include "support/NarrowText.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace guitest
{
namespace
{

using vxtest::Narrow;

// Plays the end of a freeplay through its dialogs: a test ends the freeplay or opens a dialog
// itself, releases buttons, and reads the outcome from the dialogs, the game's pause and session
// state, and recorded hook calls. SetUp fills the in-game set with an empty page and the real
// score board alone. The high-score entry, the local list and the achievement notice are replaced
// by hooks that only note their arguments, so the next step shows without its page opening. The
// game and the dialogs outlive a single test, so TearDown has to put back what SetUp and the tests
// changed.
class EmptyPage : public CQorPage
{
public:
    // Reports success without loading a layout, which is enough for the in-game set to be created.
    bool Create() override { return true; }
};

// Needs the element both attached to the interface and awake; null counts as not shown.
bool Shown(const UIElement* element)
{
    return element != nullptr && QORInterface::IsAttached(element) && !element->IsSleeping();
}

// Leaves out the attachment: a closed dialog may stay attached and merely sleep. Expecting false
// here therefore proves that an existing dialog sleeps, which a false Shown does not.
bool Visible(const UIElement* element)
{
    return element != nullptr && !element->IsSleeping();
}

class FreeplayResultTest : public CampaignScreensTest
{
protected:
    void SetUp() override
    {
        CampaignScreensTest::SetUp();
        QORInterface::Create();
        // the in-game set of the freeplay's dialogs alone
        for (int32_t i = 0; i < static_cast<int32_t>(QorIngame::kCount); ++i)
            QORInterface::SetIngameMaker(static_cast<QorIngame>(i), [] { return nullptr; });
        // The makers are set after the loop that empties all of them, as the loop would overwrite
        // them.
        QORInterface::SetIngameMaker(QorIngame::kPage, [] { return new EmptyPage(); });
        // A null maker stands for the default one, so this brings back the real score board;
        // TearDown resets the whole set in the same way.
        QORInterface::SetIngameMaker(QorIngame::kFreeplayMPScore, nullptr);
        // Reads the makers, so they have to be in place by now.
        ASSERT_TRUE(QORInterface::CreateIngameInterface()) << ConsoleText();
        mBoard =
            dynamic_cast<CQorFreeplayMPScore*>(QORInterface::GetIngameDialog(QorIngame::kFreeplayMPScore));
        ASSERT_NE(mBoard, nullptr);
        // A dialog whose layout did not load has no children. Looking for the buttons here stops
        // the test before one of them is used.
        ASSERT_NE(GetQorFreeplayFailed().GetContinueButton(), nullptr) << ConsoleText();
        ASSERT_NE(mBoard->GetContinueButton(), nullptr) << ConsoleText();

        mGame = QOR::Game::GetInstance();
        mFreeplay = new EFreeplay();
        // Seven digits let the tests tell plain points, "1234567", from grouped ones, "1.234.567".
        mFreeplay->SetPoints(1234567);
        EAchievements::Create();
        ASSERT_TRUE(EAchievements::GetInstance()->Load()) << ConsoleText();

        FreeplayHighscoreStep& step = GetFreeplayHighscoreStep();
        step.showNewHighscore = [this](EHighscores* table, int32_t points, int32_t seconds, bool publishOnly)
        {
            mEntries.push_back({table, points, seconds, publishOnly});
        };
        // The hook gets the row second, while List keeps it last, so the order changes here.
        step.showLocalList = [this](EHighscores& table, int32_t row, int32_t points, int32_t seconds) {
            mLists.push_back({&table, points, seconds, row});
        };
        GetMissionHooks().showAchievement = [this](int32_t number) { mAnnounced.push_back(number); };
    }
    void TearDown() override
    {
        // The hooks hold this fixture's address and must be gone before the fixture is.
        GetMissionHooks().showAchievement = nullptr;
        GetFreeplayHighscoreStep() = FreeplayHighscoreStep();
        QORInterface::DestroyIngameInterface();
        // Back to the default makers, so that later tests get the full in-game set.
        for (int32_t i = 0; i < static_cast<int32_t>(QorIngame::kCount); ++i)
            QORInterface::SetIngameMaker(static_cast<QorIngame>(i), nullptr);
        for (QorGlobal id :
             {QorGlobal::kFreeplayFinished, QorGlobal::kFreeplayFailed, QorGlobal::kFreeplayRanking,
              QorGlobal::kPublishScore, QorGlobal::kFreeplayQuit, QorGlobal::kEarning, QorGlobal::kBuySell})
            QORInterface::SetGlobalDialog(id, nullptr);
        EAchievements::Destroy();
        QORInterface::Destroy();
        // what a test loaded for its texts
        StringsMetaList::GetInstance()->Clear();
        // Only the test that measures a title creates the text manager, so it may be absent here.
        if (TextManager::GetInstance() != nullptr)
            TextManager::Destroy();
        // The tests switch the shared game between single player, host and client; the next one
        // expects single player.
        mGame->SetGameType(0);
        CampaignScreensTest::TearDown();
    }

    // The stars decide the order on the score board; a slot that is never connected gets no row
    // there.
    void Connect(int32_t slot, int32_t stars, const char16_t* name)
    {
        EPlayerInfo* player = mGame->GetPlayerSlot(slot);
        player->SetConnected(true);
        player->SetStars(stars);
        player->SetName(BLWString(name));
    }
    static std::string TextOf(UIStaticText* text)
    {
        return text != nullptr ? Narrow(text->GetText()) : "<none>";
    }
    // The scores rise in steps of 100 from the lowest: ten entries from 500 run up to 1400.
    static void Fill(EHighscores& table, int32_t count, int32_t lowest)
    {
        for (int32_t i = 0; i < count; ++i)
            table.Insert(BLWString(u"Someone"), lowest + i * 100, 60);
    }

    // One call of the high-score entry. The table is null when a score is only to be published.
    struct Entry
    {
        EHighscores* table;
        int32_t points;
        int32_t seconds;
        bool publishOnly;
    };
    // One call of the local list; the row is -1 when the points did not get into the table.
    struct List
    {
        EHighscores* table;
        int32_t points;
        int32_t seconds;
        int32_t row;
    };
    QOR::Game* mGame = nullptr;
    EFreeplay* mFreeplay = nullptr;
    // Belongs to the in-game interface and is valid until TearDown destroys that.
    CQorFreeplayMPScore* mBoard = nullptr;
    std::vector<Entry> mEntries;
    std::vector<List> mLists;
    std::vector<int32_t> mAnnounced;
};

TEST_F(FreeplayResultTest, TheTimeTextHasUnboundedHoursAndThePointsDotGroups)
{
    // 3725 is 1 x 3600 + 2 x 60 + 5. The hours do not wrap at a day, and they take a third digit
    // when they need it: 360000 seconds are 100 hours.
    const std::pair<int32_t, const char*> times[] = {
        {0, "00:00:00"}, {59, "00:00:59"}, {3725, "01:02:05"}, {86399, "23:59:59"}, {360000, "100:00:00"},
    };
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(Narrow(FormatFreeplayTime(seconds)), text) << seconds;
    EXPECT_EQ(Narrow(FormatFreeplayPoints(1234567)), "1.234.567");
    EXPECT_EQ(Narrow(FormatFreeplayPoints(999)), "999");
}

TEST_F(FreeplayResultTest, ALostChallengeOpensTheFailedDialogWithPlainPointsAndTheTicksTime)
{
    mFreeplay->SetSubMode(1);
    // The seven extra ticks are less than a second and are dropped: the dialog still shows 3725
    // seconds as 01:02:05.
    mGame->SetTick(3725 * static_cast<int32_t>(TicksPerSecond()) + 7);
    mFreeplay->EndFreeplay(BLWString(u"ID_FREEPLAY_MISSION_FINISHED"),
                           BLWString(u"ID_CHALLENGE_LOST_CONTROL"));
    CQorFreeplayFailed& failed = GetQorFreeplayFailed();
    ASSERT_TRUE(Shown(&failed));
    EXPECT_FALSE(Shown(&GetQorFreeplayFinished()));
    EXPECT_EQ(Narrow(failed.GetTitleText()->GetTextId()), "ID_FREEPLAY_MISSION_FINISHED");
    EXPECT_EQ(Narrow(failed.GetReasonText()->GetTextId()), "ID_CHALLENGE_LOST_CONTROL");
    EXPECT_EQ(TextOf(failed.GetTimeText()), "01:02:05");
    // This dialog writes the points without dots, unlike the finished one.
    EXPECT_EQ(TextOf(failed.GetPointsText()), "1234567");
    EXPECT_TRUE(QORInterface::GetInstance()->IsHudHidden());
    EXPECT_TRUE(mGame->IsPaused());
}

TEST_F(FreeplayResultTest, AnyOtherEndOpensTheFinishedDialogWithGroupedPointsAndPauses)
{
    // The word after the points comes from the string tables, so the shipped strings are loaded
    // before the dialog opens.
    StringsMetaList::GetInstance()->Clear();
    ASSERT_TRUE(StringsMetaList::GetInstance()->AddFile(BLString("base:lang/any/strings.xml")));
    mFreeplay->EndFreeplay(BLWString(u"ID_FREEPLAY_FINISHED_BY_USER"), BLWString(u""));
    CQorFreeplayFinished& finished = GetQorFreeplayFinished();
    ASSERT_TRUE(Shown(&finished));
    EXPECT_FALSE(Shown(&GetQorFreeplayFailed()));
    EXPECT_EQ(TextOf(finished.GetPointsText()), "1.234.567 points");
    EXPECT_EQ(finished.GetPoints(), 1234567);
    EXPECT_TRUE(mGame->IsPaused());
}

// A client holds its network while its result is open (the host exempts a
// paused player from the time-out) and takes it up again when the lobby's
// finish dialog opens; a host or a single player never holds it.
TEST_F(FreeplayResultTest, AClientsResultHoldsItsNetworkUntilTheLobbysFinishOpens)
{
    struct Case
    {
        int32_t gameType;
        const char16_t* reason;
        bool suspended;
    };
    // Types 6 and 11 are the client cases, 3 is the host and 0 the single player. Each is paired
    // with a reason so that the failed and the finished dialog both have to follow the rule.
    const Case cases[] = {
        {6, u"ID_CHALLENGE_LOST_CONTROL", true},  {6, u"", true},  {11, u"", true},
        {3, u"ID_CHALLENGE_LOST_CONTROL", false}, {3, u"", false}, {0, u"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.gameType << " " << Narrow(BLWString(c.reason)));
        mGame->SetGameType(c.gameType);
        mFreeplay->EndFreeplay(BLWString(u"ID_FREEPLAY_MISSION_FINISHED"), BLWString(c.reason));
        // Which of the two dialogs opens does not matter here, only that a result is open.
        ASSERT_TRUE(Shown(&GetQorFreeplayFailed()) || Shown(&GetQorFreeplayFinished()));
        EXPECT_EQ(mGame->IsNetworkSuspended(), c.suspended);
        // The counts below are exact, so events queued by the ending must go first.
        mGame->GetEventsToServer().Clear();
        if (c.suspended)
        {
            // a held client's tick sends nothing
            mGame->QueueEventToServer(new MPNextActivePlayerEvent());
            // A tick that sent the events would empty the queue; the one event still waiting shows
            // that the network is held.
            mGame->NetworkTick();
            EXPECT_EQ(mGame->GetEventsToServer().GetCount(), 1);
            mGame->GetEventsToServer().Clear();
        }

        GetQorLobbyFinish().ShowInstantly();
        EXPECT_FALSE(mGame->IsNetworkSuspended());
        // the client tells the host it is back
        ASSERT_EQ(mGame->GetEventsToServer().GetCount(), c.suspended ? 1 : 0);
        if (c.suspended)
        {
            // The count asserted just before makes sure that there is a first event to read.
            EXPECT_EQ(mGame->GetEventsToServer().GetAt(0)->GetWireId(), kMPNetworkResumedEvent);
        }
        mGame->GetEventsToServer().Clear();
        // The next case has to start with no dialog open and the game running.
        GetQorLobbyFinish().Detach();
        GetQorFreeplayFailed().Hide();
        GetQorFreeplayFinished().Hide();
        mGame->Resume();
    }
}

// Continue in a single-player game: the entry when the table takes the
// points, else the local list.
TEST_F(FreeplayResultTest, ContinueLeadsIntoTheEntryOrTheListByTheTable)
{
    struct Case
    {
        int32_t entries;
        int32_t lowest;
        int32_t points;
        bool entry;
    };
    // The table holds ten entries and a full one takes only a higher score: against a lowest of
    // 500, 500 is refused and 501 accepted. With a free place even 0 points get in.
    const Case cases[] = {
        {9, 500, 0, true},     // nine entries take any score
        {10, 500, 500, false}, // equal to the lowest of ten: refused
        {10, 500, 501, true},  // above the lowest of ten
        {0, 0, 0, true},       // an empty table
    };
    CQorFreeplayFailed& failed = GetQorFreeplayFailed();
    for (const Case& c : cases)
    {
        // Entries and points in one number: ten entries and 501 points read 100501.
        SCOPED_TRACE(c.entries * 10000 + c.points);
        mEntries.clear();
        mLists.clear();
        // Set before the dialog opens, as that is when it takes the points over.
        mFreeplay->SetPoints(c.points);
        failed.ShowFailed(BLWString(u"ID_FREEPLAY_MISSION_FINISHED"),
                          BLWString(u"ID_CHALLENGE_LOST_CONTROL"));
        // Filled after the opening, because each opening starts with a fresh table. The last case
        // depends on it: the ten entries of the case before would refuse its 0 points.
        Fill(failed.GetTable(), c.entries, c.lowest);
        Release(failed.GetContinueButton());
        EXPECT_FALSE(Visible(&failed));
        // Exactly one of the two hooks may be called, and only once.
        ASSERT_EQ(mEntries.size(), c.entry ? 1u : 0u);
        ASSERT_EQ(mLists.size(), c.entry ? 0u : 1u);
        if (c.entry)
        {
            EXPECT_EQ(mEntries[0].table, &failed.GetTable());
            EXPECT_EQ(mEntries[0].points, c.points);
            EXPECT_FALSE(mEntries[0].publishOnly);
        }
        else
            EXPECT_EQ(mLists[0].row, -1);
    }
}

TEST_F(FreeplayResultTest, TheScoreBoardOrdersByStarsTheLowerSlotFirstAmongEquals)
{
    // As a host, Continue goes to the score board first and not straight to the high scores.
    mGame->SetGameType(3);
    mFreeplay->SetSubMode(3);
    // Slot 1 stays free, so the rows must be matched to slots through GetRowSlot and not by their
    // index.
    Connect(0, 5, u"Anna");
    Connect(2, 7, u"Bert");
    Connect(3, 7, u"Cleo");
    mGame->SetTick(600 * static_cast<int32_t>(TicksPerSecond()));
    mFreeplay->SetPoints(4200);
    CQorFreeplayFailed& failed = GetQorFreeplayFailed();
    failed.ShowFailed(BLWString(u"ID_FREEPLAY_MISSION_FINISHED"), BLWString(u"ID_CHALLENGE_LOST_CONTROL"));
    Release(failed.GetContinueButton());
    ASSERT_TRUE(Shown(mBoard));
    ASSERT_EQ(mBoard->GetRowCount(), 3);
    // Bert and Cleo both have 7 stars, so slot 2 comes before slot 3; Anna follows with 5,
    // although her slot is the lowest.
    const int32_t slots[] = {2, 3, 0};
    const char* names[] = {"Bert", "Cleo", "Anna"};
    const char* medals[] = {"2x", "2x", "1x"};
    const char* stars[] = {"7x", "7x", "5x"};
    for (int32_t row = 0; row < 3; ++row)
    {
        SCOPED_TRACE(row);
        EXPECT_EQ(mBoard->GetRowSlot(row), slots[row]);
        EXPECT_TRUE(Visible(mBoard->GetRow(row).row));
        EXPECT_EQ(TextOf(mBoard->GetRow(row).rank), std::to_string(row + 1));
        EXPECT_EQ(TextOf(mBoard->GetRow(row).name), names[row]);
        EXPECT_EQ(TextOf(mBoard->GetRow(row).medal), medals[row]);
        EXPECT_EQ(TextOf(mBoard->GetRow(row).stars), stars[row]);
    }
    // The board has rows for more players than are connected; the unused ones sleep.
    EXPECT_FALSE(Visible(mBoard->GetRow(3).row));
    // The local player is Anna in slot 0, who ended up in the third row.
    EXPECT_EQ(mBoard->GetLocalRow(), 2);
    // With three players and the local one last, the achievement of this sub-mode, 25, stays
    // locked.
    EXPECT_TRUE(mAnnounced.empty());
    EXPECT_FALSE(EAchievements::GetInstance()->IsUnlocked(25));

    // the board's Continue: the step with its own copy of the table
    Release(mBoard->GetContinueButton());
    EXPECT_FALSE(Visible(mBoard));
    ASSERT_EQ(mEntries.size(), 1u);
    // The entry gets the board's own table, not the one in the failed dialog that led here.
    EXPECT_EQ(mEntries[0].table, &mBoard->GetTable());
    EXPECT_EQ(mEntries[0].points, 4200);
    EXPECT_EQ(mEntries[0].seconds, 600);
}

TEST_F(FreeplayResultTest, FourPlayersWithTheLocalOneFirstUnlockTheModesAchievementOnce)
{
    mGame->SetGameType(3);
    // Sub-mode 4 goes with achievement 28, and sub-mode 3, used further down, with 25.
    mFreeplay->SetSubMode(4);
    Connect(0, 12, u"Me");
    Connect(1, 3, u"B");
    Connect(2, 6, u"C");
    Connect(3, 9, u"D");
    EHighscores table;
    mBoard->ShowScores(table, 100, 10);
    EXPECT_EQ(mBoard->GetRowCount(), 4);
    EXPECT_EQ(mBoard->GetLocalRow(), 0);
    EXPECT_TRUE(EAchievements::GetInstance()->IsUnlocked(28));
    EXPECT_EQ(mAnnounced, std::vector<int32_t>{28});
    mBoard->Hide();
    // Showing the same result again meets an achievement that is already unlocked, so the hook is
    // not called a second time.
    mBoard->ShowScores(table, 100, 10);
    EXPECT_EQ(mAnnounced, std::vector<int32_t>{28}) << "announced once";

    // the local player second: nothing for the endless mode
    mFreeplay->SetSubMode(3);
    // 20 stars put slot 1 ahead of the local player's 12. Four players are still connected, so
    // only the lost first place keeps 25 locked.
    mGame->GetPlayerSlot(1)->SetStars(20);
    mBoard->ShowScores(table, 100, 10);
    EXPECT_EQ(mBoard->GetLocalRow(), 1);
    EXPECT_FALSE(EAchievements::GetInstance()->IsUnlocked(25));
}

TEST_F(FreeplayResultTest, TheQuitMenuShowsTheFinishButtonOfItsSideAndPausesOnlyASinglePlayer)
{
    struct Case
    {
        int32_t gameType;
        bool finish;
        bool server;
        bool client;
        bool paused;
    };
    // Each role sees one finish button of its own, and only the single player's game stops; a
    // network game runs on behind the menu.
    const Case cases[] = {
        {0, true, false, false, true},
        {3, false, true, false, false},
        {6, false, false, true, false},
    };
    CQorFreeplayQuit& quit = GetQorFreeplayQuit();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.gameType);
        mGame->SetGameType(c.gameType);
        // Makes sure that a pause seen below comes from this opening of the menu.
        if (mGame->IsPaused())
            mGame->Resume();
        quit.ShowQuit();
        EXPECT_TRUE(Shown(&quit));
        EXPECT_EQ(Visible(quit.GetFinishButton()), c.finish);
        EXPECT_EQ(Visible(quit.GetFinishServerButton()), c.server);
        EXPECT_EQ(Visible(quit.GetFinishClientButton()), c.client);
        // This button stays hidden in all three roles.
        EXPECT_FALSE(Visible(quit.GetMainMenuButton()));
        EXPECT_EQ(mGame->IsPaused(), c.paused);
        Release(quit.GetContinueButton());
        EXPECT_FALSE(Visible(&quit));
        EXPECT_FALSE(mGame->IsPaused());
    }
}

TEST_F(FreeplayResultTest, TheQuitQuestionsCancelKeepsThePauseItsOkEndsTheFreeplay)
{
    CQorFreeplayQuit& quit = GetQorFreeplayQuit();
    quit.ShowQuit();
    Release(quit.GetFinishButton());
    ASSERT_TRUE(QORInterface::IsAttached(&mNotice));
    // The notice remembers who asked; its answer counts only for that owner.
    EXPECT_EQ(mNotice.GetOwner(), &quit);
    EXPECT_EQ(Narrow(mNotice.GetMessageText()->GetTextId()), "ID_QUIT_MISSION");
    // Cancel returns to the quit menu, which is still open, so the pause has to last.
    Release(mNotice.GetCancelButton());
    EXPECT_TRUE(Shown(&quit));
    EXPECT_TRUE(mGame->IsPaused());
    EXPECT_FALSE(Shown(&GetQorFreeplayFinished()));

    // another owner's OK leaves the menu alone
    mNotice.ShowQuestion(BLWString(u"ID_QUIT_MISSION"), true, mMainMenu, BLWString());
    Release(mNotice.GetOkButton());
    EXPECT_TRUE(Shown(&quit));

    // The question is asked again to make the quit menu the notice's owner once more.
    Release(quit.GetFinishButton());
    Release(mNotice.GetOkButton());
    EXPECT_FALSE(Visible(&quit));
    EXPECT_TRUE(Shown(&GetQorFreeplayFinished()));
    // The pause carries over from the quit menu to the result, so the game does not run on in
    // between.
    EXPECT_TRUE(mGame->IsPaused());
}

TEST_F(FreeplayResultTest, EscapeOpensAndClosesTheQuitMenuButNotOverAResult)
{
    const InputHooks& input = GetInputHooks();
    // Both hooks are called below, and calling an empty std::function throws.
    ASSERT_TRUE(input.isFreeplayQuitDialogShown && input.quitDialogEscape);
    CQorFreeplayQuit& quit = GetQorFreeplayQuit();
    // True although the menu has not been opened yet, so this hook does not tell whether the menu
    // is on screen.
    EXPECT_TRUE(input.isFreeplayQuitDialogShown());
    input.quitDialogEscape(true);
    EXPECT_TRUE(Shown(&quit));
    EXPECT_TRUE(mGame->IsPaused());
    // The same call closes an open menu and ends its pause.
    input.quitDialogEscape(true);
    EXPECT_FALSE(Visible(&quit));
    EXPECT_FALSE(mGame->IsPaused());

    // With a result on screen Escape must not bring up the quit menu.
    GetQorFreeplayFinished().ShowFinished();
    input.quitDialogEscape(true);
    EXPECT_FALSE(Visible(&quit));
}

TEST_F(FreeplayResultTest, TheNavigatorsMenuButtonOpensAndClosesTheQuitMenuWithThePause)
{
    mGame->SetFreeplay(true);
    // The in-game set made in SetUp has no navigator, so the test brings its own.
    auto navigator = std::make_unique<CQorNavigator>();
    navigator->ShowInstantly();
    ASSERT_TRUE(QORInterface::IsAttached(navigator.get())) << ConsoleText();
    UIBase* found = navigator->FindById(BLString("btnMenu"));
    // A missing button or an element of another kind both end as null and fail the assertion.
    UIGeneralButton* menu = found != nullptr ? found->AsGeneralButton() : nullptr;
    ASSERT_NE(menu, nullptr);
    CQorFreeplayQuit& quit = GetQorFreeplayQuit();
    // The press goes straight to the navigator, which opens the menu if it is closed and closes it
    // if it is open.
    EXPECT_TRUE(navigator->OnEvent(UIKindEvent(kUIEventPress, menu)));
    EXPECT_TRUE(Shown(&quit));
    EXPECT_TRUE(mGame->IsPaused());
    EXPECT_TRUE(navigator->OnEvent(UIKindEvent(kUIEventPress, menu)));
    EXPECT_FALSE(Visible(&quit));
    EXPECT_FALSE(mGame->IsPaused());

    // a freeplay that has ended leaves the button alone
    mFreeplay->SetLost();
    // The press still counts as handled, but it neither opens the menu nor pauses.
    EXPECT_TRUE(navigator->OnEvent(UIKindEvent(kUIEventPress, menu)));
    EXPECT_FALSE(Visible(&quit));
    EXPECT_FALSE(mGame->IsPaused());
    // Takes the navigator out of the interface before the test's end deletes it.
    navigator->Detach();
    mGame->ClearFreeplay();
}

TEST_F(FreeplayResultTest, ThePublishQuestionLeadsToTheEntryOrAway)
{
    CQorPublishScore& publish = GetQorPublishScore();
    publish.AskPublish(1234, 56);
    ASSERT_TRUE(Shown(&publish));
    Release(publish.GetYesButton());
    EXPECT_FALSE(Visible(&publish));
    ASSERT_EQ(mEntries.size(), 1u);
    // Publishing alone concerns no local table, so the entry gets null along with the publishOnly
    // flag.
    EXPECT_EQ(mEntries[0].table, nullptr);
    EXPECT_EQ(mEntries[0].points, 1234);
    EXPECT_EQ(mEntries[0].seconds, 56);
    EXPECT_TRUE(mEntries[0].publishOnly);

    // No in a network game: the match's end with its notice
    auto* finish = dynamic_cast<CQorLobbyFinish*>(QORInterface::GetGlobalDialog(QorGlobal::kLobbyFinish));
    ASSERT_NE(finish, nullptr);
    // In a network game No opens the lobby's finish dialog and the session goes on; alone, No ends
    // the session.
    mGame->SetGameType(3);
    publish.AskPublish(10, 20);
    Release(publish.GetNoButton());
    EXPECT_TRUE(Shown(finish));
    EXPECT_FALSE(mGame->IsSessionEnded());
    finish->Detach();

    // No alone: the session ends
    mGame->SetGameType(0);
    // Paused on purpose, to show that No also lifts the pause.
    mGame->Pause(true, true);
    publish.AskPublish(10, 20);
    Release(publish.GetNoButton());
    EXPECT_FALSE(Visible(&publish));
    EXPECT_TRUE(mGame->IsSessionEnded());
    EXPECT_FALSE(mGame->IsPaused());
}

TEST_F(FreeplayResultTest, TheRankingAddsThePointsAndItsMedalsFollowTheTitle)
{
    StringsMetaList::GetInstance()->Clear();
    ASSERT_TRUE(StringsMetaList::GetInstance()->AddFile(BLString("base:lang/any/strings.xml")));
    // the title is measured with the layout's font
    TextManager::Create();
    CQorFreeplayRanking& ranking = GetQorFreeplayRanking();
    // The ranking is attached before it is opened, so it appears by waking up and not by being
    // attached.
    ASSERT_TRUE(QORInterface::IsAttached(&ranking));
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    // A total of 0 gives the title to compare with after the rise.
    progress->SetRankingTotal(0);
    BLWString lowest;
    int32_t medals = 0;
    progress->GetRankTitle(lowest, medals);

    // far enough for the highest rank
    mFreeplay->SetPoints(30000000);
    // Opening the ranking is what adds the freeplay's points to the total, here 0 + 30000000.
    // Every further opening adds again.
    ranking.ShowRanking();
    ASSERT_TRUE(Shown(&ranking));
    EXPECT_EQ(progress->GetRankingTotal(), 30000000);
    EXPECT_EQ(TextOf(ranking.GetTotalText()), "Ranking points in total: 30000000");
    EXPECT_EQ(Narrow(ranking.GetHeaderText()->GetTextId()), "ID_FREEPLAY_RANKING_NEW_RANK");
    EXPECT_TRUE(Visible(ranking.GetBottomText()));
    BLWString title;
    progress->GetRankTitle(title, medals);
    EXPECT_NE(Narrow(title), Narrow(lowest));
    EXPECT_EQ(TextOf(ranking.GetTitleText()), Narrow(title));
    const float width = ranking.GetTitleText()->GetTextWidth();
    // With a width of 0 the medals would stand at their layout places and the check below would
    // prove nothing.
    EXPECT_GT(width, 0.0f);
    for (int32_t i = 0; i < CQorFreeplayRanking::kMedals; ++i)
    {
        // The medals follow the title: each stands at its own left edge from the layout, moved
        // right by the width of the title's text.
        EXPECT_FLOAT_EQ(ranking.GetMedal(i)->GetOwnState().GetOffsetX(), ranking.GetMedalLeft(i) + width)
            << i;
        // Two medals, for instance, show numbers 0 and 1 and leave the rest asleep.
        EXPECT_EQ(Visible(ranking.GetMedal(i)), medals >= i + 1) << i;
    }

    // no points: the same rank and medals
    ranking.Hide();
    // Adding nothing keeps the total at 30000000, so the rank stays and the header changes to the
    // current one.
    mFreeplay->SetPoints(0);
    ranking.ShowRanking();
    EXPECT_EQ(Narrow(ranking.GetHeaderText()->GetTextId()), "ID_FREEPLAY_RANKING_CURRENT");
    EXPECT_FALSE(Visible(ranking.GetBottomText()));
    Release(ranking.GetContinueButton());
    EXPECT_FALSE(Visible(&ranking));
    // Continue leads on to the high-score step, which asks for an entry here.
    EXPECT_EQ(mEntries.size(), 1u);
}

// The total's text comes from the string tables: only its "%d" takes the
// number, other directives are written as they stand.
TEST_F(FreeplayResultTest, TheRankingTotalTextIsNeverUsedAsAFormat)
{
    const std::string xml =
        "<strings><string name=\"ID_FREEPLAY_RANKING_TOTAL\">%s%n total %d %x</string></strings>";
    BLFile* file = BLFileSystem::GetInstance()->Open(BLWString(u"save:badstrings.xml"), BLFM_WRITE, false, 0);
    ASSERT_NE(file, nullptr);
    file->Write(xml.data(), static_cast<int32_t>(xml.size()));
    // The file has to be closed before the string tables read it back.
    BLFileSystem::GetInstance()->Close(file);
    // Without the other tables the total's text can come only from this file.
    StringsMetaList::GetInstance()->Clear();
    ASSERT_TRUE(StringsMetaList::GetInstance()->AddFile(BLString("save:badstrings.xml")));
    ECampaignProgress::GetInstance()->SetRankingTotal(5);
    mFreeplay->SetPoints(7);
    GetQorFreeplayRanking().ShowRanking();
    // The number is 5 + 7 = 12. As a printf format, the leading %s and %n would ask for arguments
    // that nobody passes; here they stay as plain text.
    EXPECT_EQ(TextOf(GetQorFreeplayRanking().GetTotalText()), "%s%n total 12 %x");
}

// A layout that did not load leaves a dialog without children: its
// operations still run and show the empty dialog.
TEST_F(FreeplayResultTest, DialogsWithoutTheirLayoutStillOpenEmpty)
{
    // Made on the spot and never given a layout, unlike the dialogs that the GUI root sets up.
    CQorFreeplayFailed failed;
    CQorFreeplayFinished finished;
    CQorFreeplayRanking ranking;
    CQorFreeplayQuit quit;
    CQorFreeplayMPScore board;
    failed.ShowFailed(BLWString(u"ID_FREEPLAY_MISSION_FINISHED"), BLWString(u"ID_CHALLENGE_LOST_CONTROL"));
    // The points come from the freeplay and not from a text element, so they are right even in an
    // empty dialog.
    EXPECT_EQ(failed.GetPoints(), 1234567);
    finished.ShowFinished();
    EXPECT_EQ(finished.GetPoints(), 1234567);
    ranking.ShowRanking();
    EXPECT_EQ(ranking.GetPoints(), 1234567);
    quit.ShowQuit();
    EXPECT_TRUE(mGame->IsPaused());
    // One connected player gives the board one row to count, although it has no row elements to
    // show it with.
    Connect(0, 4, u"Solo");
    // A temporary table is enough, as the board keeps a copy of its own.
    board.ShowScores(EHighscores(), 5, 6);
    EXPECT_EQ(board.GetRowCount(), 1);
    for (UIElement* dialog : std::initializer_list<UIElement*>{&failed, &finished, &ranking, &quit, &board})
        EXPECT_FALSE(dialog->IsSleeping());
}

} // namespace
} // namespace guitest
