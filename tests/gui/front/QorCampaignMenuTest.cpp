// The campaign menu on the shipped layout and the sample campaign, driven by
// the GUI manager's events: the way in from the main menu, the new campaign
// with and without its question, the mission list's rows, a mission started
// by a double click, the buttons that need a selection, Escape during the
// slides; and the mission list's fill, texts, medals and wheel.

#include "CampaignScreensFixture.h"

#include "game/controller/Game.h"
#include "game/freeplay/ECampaignProgress.h"
#include "ge_baselib/ConsoleVar.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorCampaignHighscore.h"
#include "gui/front/QorCampaignMenu.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMissionList.h"
#include "support/NarrowText.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"
#include "ui/UIStaticText.h"

#include <string>
#include <vector>

// the program's setting lives with the application; the tests register
// their own under the same name
ConsoleVar g_testTutorialEnabled("k7_tutorialenabled", true, 0);

namespace guitest
{
namespace
{

using vxtest::Narrow;

// Drives the menu through the events a player's input would cause. Most tests first record
// missions with Played, whose arguments are mission, score, efficiency and medal, and then call
// OpenMenu, since the campaign pair leads to this menu only when there is progress.
class CampaignMenuTest : public CampaignScreensTest
{
protected:
    void TearDown() override
    {
        // One test switches the tutorial off, and this variable is shared by the whole program, so
        // it is put back for whichever test runs next.
        g_testTutorialEnabled.SetBool(true);
        CampaignScreensTest::TearDown();
    }

    CQorCampaignMenu& Menu() { return GetQorCampaignMenu(); }
    // A pair is two linked buttons; label picks the second one. The tests click sometimes one and
    // sometimes the other, as both must act alike.
    UIDualButton* Pair(CQorCampaignMenu::PairIndex pair, bool label = false)
    {
        return Menu().GetButton(pair, label);
    }
    // The main menu opened and settled, then its campaign pair clicked and
    // its slide-out run.
    void ClickCampaignInMainMenu()
    {
        mMainMenu->ShowInstantly();
        Frames(*mMainMenu, 0.8f);
        Release(mMainMenu->GetButton("campaign2"));
        Frames(*mMainMenu, 0.6f);
    }
    // The campaign menu open with its slide-in over.
    void OpenMenu()
    {
        ClickCampaignInMainMenu();
        ASSERT_TRUE(QORInterface::IsAttached(&Menu())) << ConsoleText();
        Frames(Menu(), 0.6f);
    }
    // The row showing the item, null when it is not shown.
    UIQorMissionListElement* RowOf(int32_t item)
    {
        UIQorMissionList* list = Menu().GetList();
        list->UpdateSlider(1);
        for (int32_t row = 0; row < list->GetDisplayCount(); ++row)
        {
            auto* element = dynamic_cast<UIQorMissionListElement*>(list->GetRow(row));
            if (element != nullptr && !element->IsSleeping() && element->GetIndex() == item)
                return element;
        }
        return nullptr;
    }
    // A missing text and a sleeping one both give the marker, which keeps them apart from a text
    // that is awake but empty.
    static std::string TextOf(UIQorMissionListElement* row, const char* id)
    {
        auto* text = dynamic_cast<UIStaticText*>(row->FindById(BLString(id)));
        if (text == nullptr || text->IsSleeping())
            return "<hidden>";
        return Narrow(text->GetText());
    }
    static bool Shown(UIQorMissionListElement* row, const char* id)
    {
        auto* element = dynamic_cast<UIElement*>(row->FindById(BLString(id)));
        return element != nullptr && !element->IsSleeping();
    }
    // The mission index of the last start request; 0 means that none was made.
    uint32_t PendingLoad() const { return QOR::Game::GetInstance()->GetPendingLoadIndex(); }
};

TEST_F(CampaignMenuTest, WithoutProgressTheCampaignPairStartsTheTutorialOnce)
{
    ASSERT_FALSE(mProgress->HasProgress());
    ASSERT_FALSE(ProgressSaved());
    ClickCampaignInMainMenu();
    // no menu, no question: the tutorial's start request, the menus gone
    EXPECT_FALSE(QORInterface::IsAttached(&Menu()));
    EXPECT_FALSE(QORInterface::IsAttached(&mNotice));
    EXPECT_FALSE(QORInterface::IsAttached(mMainMenu));
    EXPECT_EQ(PendingLoad(), 20u);
    EXPECT_TRUE(mProgress->IsTutorialDone());
    // The flag is written to disk together with the start request, so it does not depend on the
    // tutorial being finished.
    EXPECT_TRUE(ProgressSaved());

    // a second new campaign with the tutorial switched off starts mission 1
    QOR::Game::GetInstance()->SetPendingLoad(0, false);
    g_testTutorialEnabled.SetBool(false);
    Menu().StartNewCampaign();
    EXPECT_EQ(PendingLoad(), 1u);
}

TEST_F(CampaignMenuTest, OpeningFillsTheListAndContinueNeedsProgressAndTwoRows)
{
    Played(1, 500, 87.5f, 2);
    OpenMenu();
    // One played mission gives two rows, because the list also offers the next mission. Fill
    // answers with the mission number of its newest row, here 2.
    EXPECT_EQ(Menu().GetFillResult(), 2) << "mission 2 is the newest row";
    EXPECT_EQ(Menu().GetList()->GetItemCount(), 2);
    EXPECT_FALSE(Pair(CQorCampaignMenu::kContinue)->IsDisabled());
    EXPECT_FALSE(Pair(CQorCampaignMenu::kContinue, true)->IsDisabled());
    // the two set switches are out of sight, the Plusara one disabled too
    EXPECT_TRUE(Pair(CQorCampaignMenu::kPlusaraMissions)->IsSleeping());
    EXPECT_TRUE(Pair(CQorCampaignMenu::kPlusaraMissions)->IsDisabled());
    EXPECT_TRUE(Pair(CQorCampaignMenu::kNormalMissions, true)->IsSleeping());
    for (CQorCampaignMenu::PairIndex pair : {CQorCampaignMenu::kBack, CQorCampaignMenu::kHighscores})
        EXPECT_EQ(Pair(pair)->GetPartner(), Pair(pair, true));

    // only the tutorial done: progress, but a single row
    Menu().Detach();
    mProgress->ResetProgress(false, false, true);
    mProgress->SetTutorialDone(true);
    Menu().ShowInstantly();
    EXPECT_EQ(Menu().GetFillResult(), 1);
    // Progress alone is not enough for Continue: with mission 1 as the only row there is no
    // earlier mission to continue from.
    EXPECT_TRUE(Pair(CQorCampaignMenu::kContinue)->IsDisabled());
}

TEST_F(CampaignMenuTest, NewCampaignOverProgressAsksAndOnlyItsOwnOkResets)
{
    Played(1, 500, 90.0f, 1);
    Played(2, 400, 60.0f, 3);
    OpenMenu();
    Release(Pair(CQorCampaignMenu::kNewCampaign, true));
    ASSERT_TRUE(QORInterface::IsAttached(&mNotice));
    EXPECT_TRUE(mNotice.IsQuestion());
    EXPECT_TRUE(mNotice.IsBlocking());
    // The notice is shared between screens, and its owner tells the menu whether an answer is
    // meant for it. The foreign question further down relies on this.
    EXPECT_EQ(mNotice.GetOwner(), &Menu());
    EXPECT_EQ(Narrow(mNotice.GetMessageText()->GetTextId()), "ID_STATIC_REALLY_START_NEW_CAMPAIGN");

    // Cancel keeps everything
    Release(mNotice.GetCancelButton());
    Frames(Menu(), 0.6f);
    EXPECT_TRUE(QORInterface::IsAttached(&Menu()));
    EXPECT_EQ(mProgress->GetScore(2), 400);
    EXPECT_EQ(PendingLoad(), 0u);

    // another screen's question answered OK starts nothing here
    mNotice.ShowQuestion(BLWString(u"ID_REALLY_QUIT"), false, mMainMenu, BLWString());
    Release(mNotice.GetOkButton());
    Frames(Menu(), 0.6f);
    EXPECT_FALSE(Menu().IsSlideOutRunning());
    EXPECT_EQ(mProgress->GetScore(1), 500);

    // OK: the shown set is reset and the campaign starts
    Release(Pair(CQorCampaignMenu::kNewCampaign));
    Release(mNotice.GetOkButton());
    EXPECT_TRUE(Menu().IsSlideOutRunning());
    Frames(Menu(), 0.6f);
    // After the reset a score of -1 means never played, which differs from a score of 0, and a
    // medal of 0 means none.
    EXPECT_EQ(mProgress->GetScore(1), -1);
    EXPECT_EQ(mProgress->GetMedal(2), 0);
    EXPECT_FALSE(QORInterface::IsAttached(&Menu()));
    EXPECT_EQ(PendingLoad(), 20u) << "the reset clears the tutorial flag too";
}

TEST_F(CampaignMenuTest, ADoubleClickOnARowStartsTheSelectedMission)
{
    Played(1, 500, 90.0f, 1);
    Played(2, 400, 60.0f, 3);
    OpenMenu();
    // no selection: start and high scores are disabled, a double click
    // starts nothing
    Menu().Update();
    EXPECT_TRUE(Pair(CQorCampaignMenu::kStartMission)->IsDisabled());
    EXPECT_TRUE(Pair(CQorCampaignMenu::kHighscores, true)->IsDisabled());
    UIQorMissionListElement* row = RowOf(1);
    ASSERT_NE(row, nullptr);
    // Sent without a press before it, so the row is still unselected and the double click has
    // nothing to start.
    UIManager::GetInstance()->SendEvent(UIKindEvent(kUIEventDoubleClick, row->GetSelectButton()));
    EXPECT_FALSE(Menu().IsSlideOutRunning());

    // a left press on the row selects it
    UIManager::GetInstance()->SendEvent(UIKindEvent(kUIEventPress, row->GetSelectButton()));
    EXPECT_EQ(Menu().GetList()->GetSelection(), 1);
    Menu().Update();
    EXPECT_FALSE(Pair(CQorCampaignMenu::kStartMission)->IsDisabled());
    EXPECT_FALSE(Pair(CQorCampaignMenu::kHighscores)->IsDisabled());
    // The row is looked up again because selecting may have refreshed the list's slots.
    row = RowOf(1);
    ASSERT_NE(row, nullptr);
    UIManager::GetInstance()->SendEvent(UIKindEvent(kUIEventDoubleClick, row->GetSelectButton()));
    // The double click takes the same path as the start button, which becomes the pending button;
    // the mission is requested once the slide-out is over.
    EXPECT_EQ(Menu().GetPendingButton(), Pair(CQorCampaignMenu::kStartMission));
    Frames(Menu(), 0.6f);
    EXPECT_FALSE(QORInterface::IsAttached(&Menu()));
    EXPECT_FALSE(QORInterface::IsAttached(mMainMenu));
    EXPECT_EQ(PendingLoad(), 2u);
    // A fresh start sets the index but leaves IsPendingLoad false, so the two must be read
    // separately.
    EXPECT_FALSE(QOR::Game::GetInstance()->IsPendingLoad());
}

TEST_F(CampaignMenuTest, ContinueStartsTheNextMissionAndBackReturnsToTheMainMenu)
{
    Played(1, 500, 90.0f, 1);
    Played(2, 400, 60.0f, 3);
    OpenMenu();
    Release(Pair(CQorCampaignMenu::kBack, true));
    Frames(Menu(), 0.6f);
    EXPECT_FALSE(QORInterface::IsAttached(&Menu()));
    EXPECT_TRUE(QORInterface::IsAttached(mMainMenu));
    EXPECT_EQ(mMainMenu->GetSlideState(), CQorMainMenu::kSlidingIn);

    // OpenMenu shows the main menu instantly, so the slide-in checked just above does not have to
    // finish first.
    OpenMenu();
    Release(Pair(CQorCampaignMenu::kContinue));
    Frames(Menu(), 0.6f);
    // Missions 1 and 2 are played, so the newest row is mission 3 and Continue starts it without
    // any selection.
    EXPECT_EQ(PendingLoad(), 3u);
}

TEST_F(CampaignMenuTest, EscapeWaitsForTheSlidesAndTheNormalPairKeepsItsWidth)
{
    Played(1, 500, 90.0f, 1);
    OpenMenu();
    UIDualButton* normal = Pair(CQorCampaignMenu::kNormalMissions);
    // The normal pair is asleep and takes no part in the slides. Its width is kept here to show
    // that sliding the other buttons out and in does not change it.
    const float normalWidth = normal->GetWidth();
    // high scores without a page: the buttons come back
    QORInterface::SetGlobalDialog(QorGlobal::kCampaignHighscore, nullptr);
    Menu().GetList()->SetSelection(0);
    Release(Pair(CQorCampaignMenu::kHighscores));
    Frames(Menu(), 0.1f);
    // Makes sure that 0.1 seconds really stops in the middle of the slide; if the decorations had
    // settled, Close would act and the next check would test something else.
    ASSERT_TRUE(Menu().GetTopLeft()->IsMoving() && Menu().GetDownLeft()->IsMoving());
    // Escape while both decorations move: ignored
    Menu().Close();
    // Had Escape been accepted, the pending button would now be Back, as it is at the end of this
    // test.
    EXPECT_EQ(Menu().GetPendingButton(), Pair(CQorCampaignMenu::kHighscores));
    Frames(Menu(), 1.0f);
    EXPECT_TRUE(QORInterface::IsAttached(&Menu()));
    EXPECT_EQ(normal->GetWidth(), normalWidth);
    EXPECT_EQ(Pair(CQorCampaignMenu::kStartMission)->GetWidth(), Menu().GetButtonWidth())
        << "the buttons slid back in";

    // settled: Escape goes back
    Menu().Close();
    EXPECT_EQ(Menu().GetPendingButton(), Pair(CQorCampaignMenu::kBack));
    Frames(Menu(), 0.6f);
    EXPECT_FALSE(QORInterface::IsAttached(&Menu()));
}

TEST_F(CampaignMenuTest, HighScoresOpenThePageOnTheSelectedMissionsTable)
{
    Played(1, 500, 90.0f, 1);
    Played(2, 400, 60.0f, 3);
    OpenMenu();
    auto* page =
        dynamic_cast<CQorCampaignHighscore*>(QORInterface::GetGlobalDialog(QorGlobal::kCampaignHighscore));
    ASSERT_NE(page, nullptr);
    Menu().GetList()->SetSelection(1);
    ASSERT_TRUE(Menu().GetList()->EntryAt(0) != nullptr && Menu().GetList()->EntryAt(1) != nullptr);
    // (the menu's list and its entries go when it detaches)
    const int32_t mission = Menu().GetList()->EntryAt(1)->mission->mIndex;
    // The selected mission must differ from the first row's, or a page that ignored the selection
    // could still pass.
    ASSERT_NE(mission, Menu().GetList()->EntryAt(0)->mission->mIndex);
    Release(Pair(CQorCampaignMenu::kHighscores));
    Frames(Menu(), 1.0f);
    EXPECT_FALSE(QORInterface::IsAttached(&Menu()));
    EXPECT_TRUE(QORInterface::IsAttached(page));
    EXPECT_EQ(page->GetMissionIndex(), mission);
}

// ---------------------------------------------------------------- the list

TEST_F(CampaignMenuTest, RowsShowNumberNameEfficiencyAndMedal)
{
    struct Case
    {
        int32_t mission;
        float efficiency;
        int32_t medal;
        const char* text;
        const char* medalShown;
    };
    // mission 5 is never played: the last row
    const Case cases[] = {
        {1, 50.0f, 1, "50%", "bitmapMissionMedalGold"},
        {2, 100.0f, 2, "100%", "bitmapMissionMedalSilver"},
        {3, 87.5f, 3, "87.50%", "bitmapMissionMedalBronze"},
        {4, 99.999f, 0, "99.99%", nullptr},
        {5, -1.0f, 0, "-", nullptr},
    };
    for (const Case& c : cases)
    {
        // Mission 5 is left unrecorded; its -1 only marks that. It still gets a row, since four
        // completed missions open the fifth.
        if (c.efficiency >= 0.0f)
            Played(c.mission, 100, c.efficiency, c.medal);
    }
    OpenMenu();
    ASSERT_EQ(Menu().GetList()->GetItemCount(), 5);
    // Item 2 is mission 3, so one row in the middle uses the selected look while the rows around
    // it keep the normal one.
    Menu().GetList()->SetSelection(2);
    for (const Case& c : cases)
    {
        const int32_t item = c.mission - 1;
        UIQorMissionListElement* row = RowOf(item);
        ASSERT_NE(row, nullptr) << c.mission;
        const bool selected = item == 2;
        // Each row holds two texts for the same value, one per look, and exactly one is awake.
        // Checking the other for the hidden marker catches a row that shows both.
        const char* shownEfficiency = selected ? "textEfficiencySelected" : "textEfficiencyNormal";
        const char* hiddenEfficiency = selected ? "textEfficiencyNormal" : "textEfficiencySelected";
        EXPECT_EQ(TextOf(row, shownEfficiency), c.text) << c.mission;
        EXPECT_EQ(TextOf(row, hiddenEfficiency), "<hidden>") << c.mission;
        char number[8];
        std::snprintf(number, sizeof(number), "%02d.", c.mission);
        EXPECT_EQ(TextOf(row, selected ? "textIndexSelected" : "textIndexNormal"), number);
        EXPECT_EQ(Shown(row, "bmpSelectedBG"), selected) << c.mission;
        // All three medals are checked on every row, so a second medal left awake fails. Medal 1
        // is gold, 2 silver and 3 bronze; with 0 none of them may show.
        for (const char* medal :
             {"bitmapMissionMedalGold", "bitmapMissionMedalSilver", "bitmapMissionMedalBronze"})
            EXPECT_EQ(Shown(row, medal), c.medalShown != nullptr && std::string(medal) == c.medalShown)
                << c.mission << " " << medal;
        EXPECT_TRUE(Shown(row, "bitmapMissionMedal")) << "the frame stays";
    }
}

TEST_F(CampaignMenuTest, FillEndsAtTheFirstMissionNeverCompletedAndAnswersMinusOneAfterTheFinal)
{
    // Fill needs no layout: this list is never loaded, and its entries are checked without any
    // rows on screen.
    UIQorMissionList list;
    EXPECT_EQ(list.Fill(false, false), 1) << "nothing played: mission 1 alone";
    EXPECT_EQ(list.GetItemCount(), 1);
    Played(1, 10, 10.0f, 0);
    Played(2, 10, 10.0f, 0);
    // Leaves a gap at mission 3. The list stops there with rows 1, 2 and 3, and the result for
    // mission 4 does not add a row beyond the gap.
    Played(4, 10, 10.0f, 0);
    EXPECT_EQ(list.Fill(false, false), 3) << "mission 3 was never completed";
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.EntryAt(2)->mission->mIndex, 3);
    EXPECT_EQ(list.EntryAt(3), nullptr);
    for (int32_t mission = 1; mission <= 12; ++mission)
        Played(mission, 10, 10.0f, 0);
    // -1 says that no further mission follows. An empty list gives the same answer below, so the
    // item count is needed to tell the two apart.
    EXPECT_EQ(list.Fill(false, false), -1) << "the newest row is the final mission";
    EXPECT_EQ(list.GetItemCount(), 12);
    EXPECT_EQ(list.Fill(true, false), -1) << "no special missions in the sample";
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(CampaignMenuTest, EfficiencyTextsCutTheirDecimals)
{
    // Whole values lose their decimals and others keep two, cut and not rounded: 99.999 becomes
    // 99.99%, where rounding would claim a full 100. Above 100 the decimals go entirely, as 120.4
    // shows, and a negative value means never played.
    const std::pair<float, const char*> cases[] = {
        {-1.0f, "-"},     {0.0f, "0%"},      {50.0f, "50%"},      {100.0f, "100%"},
        {120.4f, "120%"}, {87.5f, "87.50%"}, {99.999f, "99.99%"}, {87.6543f, "87.65%"},
    };
    for (const auto& [best, text] : cases)
        EXPECT_EQ(Narrow(UIQorMissionListElement::FormatEfficiency(best)), text) << best;
}

TEST_F(CampaignMenuTest, TheWheelScrollsTenMissionsInAFourRowWindow)
{
    // Nine completed missions and the next one make ten items.
    for (int32_t mission = 1; mission <= 9; ++mission)
        Played(mission, 10, 10.0f, 0);
    auto list = std::make_unique<UIQorMissionList>();
    // The smallest layout that can scroll: four rows of 40 fill the height of 160. It is loaded
    // before Fill, so ten items meet a window of four.
    const BLXmlElement& xml =
        Parse(R"(<QorMissionList id="l" width="440" height="160" elementHeight="40" numDisplayElements="4">
        <element id="row" width="440" height="40"><Button id="btnSelect" width="440" height="38"/></element>
        <prev id="prev" width="20" height="20"/><next id="next" width="20" height="20"/></QorMissionList>)");
    ASSERT_TRUE(list->LoadFromElement(xml)) << ConsoleText();
    ASSERT_EQ(list->Fill(false, false), 10);
    ASSERT_EQ(list->GetDisplayCount(), 4);
    UIElement* over = list->GetRow(1);
    // Hands the event straight to the list and then updates the slider, so the first visible item
    // returned already reflects the turn. The element is the one under the pointer; the list
    // ignores a turn when it is null.
    auto wheel = [&](int32_t kind, float value, UIBase* element)
    {
        list->OnEvent(UIWheelEvent(kind, value, element));
        list->UpdateSlider(0);
        return list->GetFirstVisible();
    };
    EXPECT_EQ(wheel(kUIEventGame1001, 1.0f, over), 1);
    EXPECT_EQ(wheel(kUIEventGame1001, 1.0f, over), 2);
    EXPECT_EQ(wheel(kUIEventGame1001, 0.0f, over), 2) << "a value of 0 is no turn";
    EXPECT_EQ(wheel(kUIEventGame1001, 1.0f, nullptr), 2) << "not over the list";
    // Ten more turns from item 2 would reach 12, but the window stops at 10 items minus 4 rows,
    // which is 6. The turns beyond that are not stored up, so one turn back gives 5 at once.
    for (int32_t i = 0; i < 10; ++i)
        wheel(kUIEventGame1001, 1.0f, over);
    EXPECT_EQ(list->GetFirstVisible(), 6) << "the window stops at the last row";
    EXPECT_EQ(wheel(kUIEventGame1000, 1.0f, over), 5);
}

} // namespace
} // namespace guitest
