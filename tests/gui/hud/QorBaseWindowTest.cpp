// The base window over its shipped layout on a frame clock: an open request
// waiting for the vehicle info window, the timed map hint, opening an open
// window, the save record with a damaged one, the toggle key through the
// game's hooks, the tips and quest rows it hosts, the players' award rows
// of the awards page and the tutorial-style start.

#include "gui/hud/QorBaseWindow.h"
#include "HudLayoutFixture.h"

#include "game/controller/EPlayerInfo.h"
#include "game/controller/GameHooks.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "ge_baselib/EMemoryArchive.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorScrollText.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/HudMessageHooks.h"
#include "gui/hud/QorObjectives.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UISelectable.h"
#include "ui/UIStaticText.h"

#include <string>
#include <vector>

namespace guitest
{
namespace
{

// A sliding window that stands where the vehicle info window is.
class InfoWindow : public CQorSlidingDialog
{
public:
    bool Create() override
    {
        SetSlide(0.0f, 300.0f, -300.0f, 300.0f, 0.3f, false);
        return true;
    }
};

class QorBaseWindowTest : public HudLayoutTest
{
protected:
    void SetUp() override
    {
        HudLayoutTest::SetUp();
        mWindow = std::make_unique<CQorBaseWindow>();
        // as the HUD makes it: attached and hidden
        mWindow->Attach(nullptr);
        mWindow->Hide();
        ASSERT_TRUE(QORInterface::IsAttached(mWindow.get())) << ConsoleText();
        mInfo.ShowInstantly();
        mInfo.SnapClosed();
        mWindow->SetVehicleInfo(&mInfo);
        GetBaseWindowNeighbours().updateTickerAndObjectives = [this] { ++mHostedUpdates; };
        EMission::SetHintDisplay([this](const BLWString& textId, const BLWString&)
                                 { mHints.push_back(std::string(BLWString(textId).ToNarrow().GetText())); });
    }
    void TearDown() override
    {
        EMission::SetHintDisplay(nullptr);
        GetBaseWindowNeighbours() = BaseWindowNeighbours();
        if (mInfo.IsAttached())
            mInfo.Detach();
        if (QORInterface::IsAttached(mWindow.get()))
            mWindow->Detach();
        mWindow.reset();
        HudLayoutTest::TearDown();
    }
    void Frames(float seconds)
    {
        mClock.meanDelta = 0.05f;
        const int32_t frames = static_cast<int32_t>(seconds / 0.05f + 0.5f);
        for (int32_t i = 0; i < frames; ++i)
        {
            mClock.time += 0.05;
            mInfo.Update();
            mWindow->Update();
        }
    }
    bool Shown(const char* id) const
    {
        UIBase* found = mWindow->FindById(BLString(id));
        auto* element = found != nullptr ? dynamic_cast<UIElement*>(found) : nullptr;
        return element != nullptr && !element->IsSleeping();
    }

    std::unique_ptr<CQorBaseWindow> mWindow;
    InfoWindow mInfo;
    int32_t mHostedUpdates = 0;
    std::vector<std::string> mHints;
};

TEST_F(QorBaseWindowTest, AnOpenRequestWaitsUntilTheVehicleInfoWindowHasSlidOut)
{
    EXPECT_FLOAT_EQ(mWindow->GetHeight(), CQorBaseWindow::kClosedHeight);
    mInfo.SlideIn(0.0f);
    Frames(0.5f);
    ASSERT_TRUE(mInfo.IsOpen());

    mHostedUpdates = 0;
    mWindow->StartOpening(2);
    EXPECT_TRUE(mWindow->IsOpenPending());
    EXPECT_EQ(mWindow->GetOpenMode(), 2);
    EXPECT_FALSE(mInfo.IsOpen()); // on its way out
    // while it slides: the base window stays, and nothing it hosts runs
    Frames(0.25f);
    EXPECT_TRUE(mInfo.IsSliding());
    EXPECT_EQ(mWindow->GetState(), CQorBaseWindow::kClosed);
    EXPECT_FLOAT_EQ(mWindow->GetHeight(), CQorBaseWindow::kClosedHeight);
    EXPECT_EQ(mHostedUpdates, 0);

    Frames(0.1f);
    EXPECT_FALSE(mInfo.IsSliding());
    EXPECT_FALSE(mWindow->IsOpenPending());
    EXPECT_EQ(mWindow->GetState(), CQorBaseWindow::kOpen);
    EXPECT_TRUE(mWindow->IsSlidingNow());
    EXPECT_FALSE(mWindow->IsSleeping());
    Frames(0.1f);
    const float halfway = mWindow->GetHeight();
    EXPECT_GT(halfway, CQorBaseWindow::kClosedHeight);
    EXPECT_LT(halfway, CQorBaseWindow::kOpenHeight);
    Frames(0.15f);
    EXPECT_FALSE(mWindow->IsSlidingNow());
    EXPECT_FLOAT_EQ(mWindow->GetHeight(), CQorBaseWindow::kOpenHeight);
    EXPECT_TRUE(Shown("btnClose"));
    EXPECT_FALSE(Shown("btnOpen"));
    EXPECT_GT(mHostedUpdates, 0);
    EXPECT_EQ(mWindow->GetOpenMode(), 2);

    // opening the open window only takes the new mode
    mWindow->StartOpening(5);
    EXPECT_EQ(mWindow->GetOpenMode(), 5);
    EXPECT_FALSE(mWindow->IsSlidingNow());
    EXPECT_FALSE(mWindow->IsOpenPending());
    EXPECT_FLOAT_EQ(mWindow->GetHeight(), CQorBaseWindow::kOpenHeight);

    // closing: nothing keeps it open, so all the way up
    mWindow->UpdateOpenState(false);
    Frames(0.3f);
    EXPECT_EQ(mWindow->GetState(), CQorBaseWindow::kClosed);
    EXPECT_EQ(mWindow->GetOpenMode(), 0);
    EXPECT_FLOAT_EQ(mWindow->GetHeight(), CQorBaseWindow::kClosedHeight);
    EXPECT_TRUE(Shown("btnOpen"));
    EXPECT_FALSE(Shown("btnClose"));
}

TEST_F(QorBaseWindowTest, TheObjectivesRowsTakeTheBaseWindowsFrameWhileItIsOnTheScreen)
{
    // the HUD's own neighbour hook in place of the counting one
    InstallHudMessageHooks();
    new EFreeplay(); // the game's mission from here on
    CQorObjectives objectives;
    objectives.ShowInstantly();
    ASSERT_TRUE(objectives.IsAttached()) << ConsoleText();
    objectives.SnapOpen();
    objectives.SetupFreeplay();
    UIStaticText* row = objectives.GetIncidentText(0);
    ASSERT_NE(row, nullptr);
    auto rowText = [row]
    {
        const BLString text = row->GetText().ToNarrow();
        return std::string(text.GetText() != nullptr ? text.GetText() : "");
    };
    const float at[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    objectives.AddEntry(BLWString(u"ID_FIRE"), at, -1, 1);
    objectives.Update();
    EXPECT_EQ(rowText(), "") << "the window's own frame only slides";
    Frames(0.05f);
    EXPECT_NE(rowText().find("ID_FIRE"), std::string::npos) << rowText();

    // without a base window on the screen the window draws its rows itself
    mWindow->Detach();
    objectives.AddEntry(BLWString(u"ID_FLOOD"), at, -1, 2);
    objectives.Update();
    EXPECT_NE(rowText().find("ID_FLOOD"), std::string::npos) << rowText();
    objectives.Detach();
    RemoveHudMessageHooks();
}

TEST_F(QorBaseWindowTest, ATimedHintOpensTheWindowOnceAndAgainOnlyAfterTheDelayClosed)
{
    mClock.time = 1000.0;
    mWindow->SetHintMode(1, 150.0f);
    Frames(0.05f);
    EXPECT_EQ(mWindow->GetOpenMode(), 1);
    EXPECT_EQ(mWindow->GetState(), CQorBaseWindow::kOpen);
    ASSERT_EQ(mHints.size(), 1u);
    EXPECT_EQ(mHints[0], "HINT_MAP");

    // open in the hint's mode: the timer keeps restarting
    Frames(400.0f);
    EXPECT_EQ(mHints.size(), 1u);

    // the same mode again changes nothing; closed, it fires after the delay
    mWindow->SetHintMode(1, 5.0f);
    mWindow->UpdateOpenState(false);
    Frames(149.0f);
    EXPECT_EQ(mHints.size(), 1u);
    EXPECT_EQ(mWindow->GetState(), CQorBaseWindow::kClosed);
    Frames(2.0f);
    EXPECT_EQ(mHints.size(), 2u);
    EXPECT_EQ(mWindow->GetOpenMode(), 1);

    // other hint modes open without the map hint
    mWindow->UpdateOpenState(true);
    mWindow->SetHintMode(3, 1.0f);
    Frames(0.5f);
    EXPECT_EQ(mWindow->GetOpenMode(), 3);
    EXPECT_EQ(mHints.size(), 2u);
}

TEST_F(QorBaseWindowTest, TheSaveRecordRestoresBothModesAndADamagedOneChangesNothing)
{
    struct Case
    {
        bool keepOpen;
        int32_t mode;
        int32_t state;
        float height;
    };
    for (const Case c : {Case{false, 2, CQorBaseWindow::kOpen, CQorBaseWindow::kOpenHeight},
                         Case{true, 1, CQorBaseWindow::kOpen, CQorBaseWindow::kOpenHeight},
                         Case{true, 0, CQorBaseWindow::kHalfOpen, CQorBaseWindow::kHalfOpenHeight},
                         Case{false, 0, CQorBaseWindow::kClosed, CQorBaseWindow::kClosedHeight}})
    {
        CQorBaseWindow saved;
        saved.SetKeepOpen(c.keepOpen);
        if (c.mode != 0)
            saved.StartOpening(c.mode);
        EMemoryArchive archive;
        ASSERT_TRUE(saved.WriteState(&archive));

        mWindow->SetClosedImmediately(true);
        ASSERT_TRUE(mWindow->ReadState(&archive)) << c.mode;
        EXPECT_EQ(mWindow->GetOpenMode(), c.mode) << c.mode;
        EXPECT_EQ(mWindow->GetState(), c.state) << c.mode;
        EXPECT_FLOAT_EQ(mWindow->GetHeight(), c.height) << c.mode;
        EXPECT_FALSE(mWindow->IsSlidingNow()) << c.mode;
        EXPECT_EQ(mWindow->IsKeptOpen(), c.keepOpen) << c.mode;
    }

    // a record cut after its first byte
    EMemoryArchive cut;
    cut.WriteUChar(0);
    EXPECT_FALSE(mWindow->ReadState(&cut));
    EXPECT_EQ(mWindow->GetState(), CQorBaseWindow::kClosed);
    EXPECT_TRUE(mWindow->IsKeptOpen() == false);
}

TEST_F(QorBaseWindowTest, TheToggleKeyTheSaveHookAndTheHostedParts)
{
    CQorBaseWindow::InstallHooks();
    ASSERT_TRUE(CQorBaseWindow::HooksInstalled());
    InputHooks& input = GetInputHooks();
    EXPECT_TRUE(input.hasBaseWindow());
    input.openBaseWindowPage(2);
    EXPECT_EQ(input.baseWindowPage(), 2);
    EXPECT_EQ(mWindow->GetState(), CQorBaseWindow::kOpen);
    input.closeBaseWindowPage();
    EXPECT_EQ(input.baseWindowPage(), 0);
    EXPECT_EQ(mWindow->GetState(), CQorBaseWindow::kClosed);

    // the record goes through the controller's part
    mWindow->StartOpening(4);
    EMemoryArchive archive;
    ASSERT_TRUE(GetSaveGameHooks().baseWindow.write(&archive));
    mWindow->SetClosedImmediately(true);
    mWindow->UpdateOpenState(true);
    ASSERT_TRUE(GetSaveGameHooks().baseWindow.read(&archive));
    EXPECT_EQ(mWindow->GetOpenMode(), 4);

    // the five buttons and the ten quest buttons are disabled; the normal
    // quest colour comes from the layout's define
    for (int32_t i = 0; i < CQorBaseWindow::kButtons; ++i)
    {
        UIGeneralButton* button =
            mWindow->GetButton(i) != nullptr ? mWindow->GetButton(i)->AsGeneralButton() : nullptr;
        ASSERT_NE(button, nullptr) << i;
        EXPECT_TRUE(button->IsDisabled()) << i;
    }
    const CQorQuestsBox& quests = mWindow->GetQuestsBox();
    EXPECT_NE(quests.GetBox(), nullptr);
    for (int32_t i = 0; i < CQorQuestsBox::kRows; ++i)
    {
        UIGeneralButton* button =
            quests.GetButton(i) != nullptr ? quests.GetButton(i)->AsGeneralButton() : nullptr;
        ASSERT_NE(button, nullptr) << i;
        EXPECT_TRUE(button->IsDisabled()) << i;
    }
    const uint8_t* color = quests.GetNormalColor();
    EXPECT_EQ(color[0], 0xe0);
    EXPECT_EQ(color[1], 0xe0);
    EXPECT_EQ(color[2], 0xc0);
    EXPECT_EQ(color[3], 0xff);

    // the tips: the session's text from the start, the bar picture hidden
    GetSessionHooks().showTips(BLWString(u"FREEPLAY_TIPS"));
    UIQorScrollText* tips = mWindow->GetTipsScroller().GetScrollText();
    ASSERT_NE(tips, nullptr);
    ASSERT_FALSE(tips->GetLines().empty());
    EXPECT_FALSE(Shown("bmpScrollbar"));
    GetSessionHooks().showTips(BLWString(u"CAMPAIGN_TIPS"));
    EXPECT_EQ(tips->GetLines().size(), 1u);

    CQorBaseWindow::RemoveHooks();
    EXPECT_FALSE(CQorBaseWindow::HooksInstalled());
}

// The objectives key works over the GUI only while the hovered button is
// one of the objectives window's.
TEST_F(QorBaseWindowTest, TheObjectivesWindowOwnsTheFocusWhileItsButtonIsHovered)
{
    CQorBaseWindow::InstallHooks();
    const auto owns = GetInputHooks().objectivesOwnFocus;
    ASSERT_TRUE(owns);
    EXPECT_FALSE(owns()) << "no objectives window";
    CQorObjectives objectives;
    objectives.ShowInstantly();
    ASSERT_TRUE(objectives.IsAttached()) << ConsoleText();
    UIManager& gui = *UIManager::GetInstance();
    struct Case
    {
        const char* name;
        UISelectable* hot;
        bool owns;
    };
    const Case cases[] = {
        {"nothing hovered", nullptr, false},
        {"the objectives' chat tab", objectives.GetButton("BtnChat"), true},
        {"the objectives' open button", objectives.GetButton("btnOpen"), true},
        {"a base window button", dynamic_cast<UISelectable*>(mWindow->GetButton(0)), false},
    };
    for (const Case& c : cases)
    {
        if (c.hot == nullptr)
            gui.ResetHot();
        else
            gui.SetHot(c.hot);
        EXPECT_EQ(owns(), c.owns) << c.name;
    }
    gui.ResetHot();
    objectives.Detach();
    CQorBaseWindow::RemoveHooks();
}

// The awards page (open mode 6, reached through a saved record): one row per
// connected player in slot order, refreshed at most once a second.
TEST_F(QorBaseWindowTest, TheAwardsPageListsTheConnectedPlayersStarsOncePerSecond)
{
    const auto shownRows = [this]
    {
        std::vector<std::string> rows;
        for (int32_t i = 0; i < CQorBaseWindow::kAwardRows; ++i)
        {
            UIElement* row = mWindow->GetAwardRow(i);
            EXPECT_NE(row, nullptr) << i;
            if (row == nullptr || row->IsSleeping())
                continue;
            rows.push_back(std::string(mWindow->GetAwardName(i)->GetText().ToNarrow().GetText()) + " | " +
                           mWindow->GetAwardStars(i)->GetText().ToNarrow().GetText());
        }
        return rows;
    };
    ASSERT_TRUE(StringsMetaList::GetInstance()->AddFile(BLString("base:lang/any/strings.xml")));
    QOR::Game* game = QOR::Game::GetInstance();
    struct Player
    {
        int32_t slot;
        const char16_t* name;
        int32_t stars;
    };
    for (const Player& p : {Player{0, u"Anna", 2}, Player{2, u"Ben", 0}, Player{3, u"Cleo", 21}})
    {
        game->GetPlayerSlot(p.slot)->SetConnected(true);
        game->GetPlayerSlot(p.slot)->SetName(BLWString(p.name));
        game->GetPlayerSlot(p.slot)->SetStars(p.stars);
    }
    mClock.time = 50.0;

    // another page keeps the rows hidden
    mWindow->StartOpening(2);
    Frames(0.5f);
    EXPECT_TRUE(shownRows().empty());

    EMemoryArchive archive;
    archive.WriteUChar(0);
    archive.WriteInt(6);
    ASSERT_TRUE(mWindow->ReadState(&archive));
    Frames(0.05f);
    const std::vector<std::string> three = {"Anna | 2 Awards", "Ben | 0 Awards", "Cleo | 21 Awards"};
    EXPECT_EQ(shownRows(), three);

    // a player leaves and one gains a star: seen only a second after the fill
    game->GetPlayerSlot(2)->SetConnected(false);
    game->GetPlayerSlot(0)->SetStars(3);
    Frames(0.5f);
    EXPECT_EQ(shownRows(), three);
    Frames(0.6f);
    const std::vector<std::string> two = {"Anna | 3 Awards", "Cleo | 21 Awards"};
    EXPECT_EQ(shownRows(), two);
    StringsMetaList::GetInstance()->Clear();
}

// A tutorial-style start through the game's hook: no page chosen, so the
// toggle key opens the objectives page again, and the HUD's first-start
// flag up until the next mission's load clears it.
TEST_F(QorBaseWindowTest, ATutorialStyleStartForgetsThePageAndRaisesTheFirstStartFlag)
{
    QORInterface* gui = QORInterface::Create();
    CQorBaseWindow::InstallHooks();
    ASSERT_TRUE(CQorBaseWindow::HooksInstalled());
    mWindow->StartOpening(3);
    Frames(0.3f);
    ASSERT_EQ(mWindow->GetOpenMode(), 3);

    GetGameHooks().prepareTutorialStart();
    EXPECT_EQ(mWindow->GetOpenMode(), 0);
    EXPECT_EQ(mWindow->GetState(), CQorBaseWindow::kOpen) << "the window does not move";
    EXPECT_TRUE(gui->IsFirstStart());
    // the toggle key: a window without page is opened on the objectives
    mWindow->Toggle();
    EXPECT_EQ(GetInputHooks().baseWindowPage(), 2);

    GetSessionHooks().clearFirstStart();
    EXPECT_FALSE(gui->IsFirstStart());

    CQorBaseWindow::RemoveHooks();
    EXPECT_FALSE(GetGameHooks().prepareTutorialStart);
    EXPECT_FALSE(GetSessionHooks().clearFirstStart);
    QORInterface::Destroy();
}

} // namespace
} // namespace guitest
