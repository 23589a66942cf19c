// The HUD as a whole: what HideHud hides and slides out, what RestoreHud
// brings back and in which order the sliding dialogs return, the extra
// dialogs, the reset every set-up starts from, the campaign set-up's
// thermal view and the highlight setting.

#include "../GuiTestFixture.h"

#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/missions/EMission.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorMissionFailed.h"
#include "gui/front/QorMissionSucceeded.h"
#include "gui/front/QorPage.h"
#include "gui/front/QorSettings.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/HudScriptHooks.h"
#include "net/NetBitStream.h"

#include <functional>

namespace guitest
{
namespace
{

// A HUD dialog that slides 300 pixels to the left in half a second.
class HudDialog : public CQorSlidingDialog
{
public:
    bool Create() override
    {
        SetSlide(0.0f, 0.0f, -300.0f, 0.0f, 0.5f, false);
        return true;
    }
};

class HudPage : public CQorPage
{
public:
    bool Create() override { return true; }
};

class QorInterfaceHudTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        mGui = QORInterface::Create();
        // only the dialogs the HUD tests look at are made
        for (int32_t i = 0; i < static_cast<int32_t>(QorIngame::kCount); ++i)
            QORInterface::SetIngameMaker(static_cast<QorIngame>(i), []() -> UIElement* { return nullptr; });
        QORInterface::SetIngameMaker(QorIngame::kPage, []() -> UIElement* { return new HudPage(); });
        for (QorIngame id : kSliding)
            QORInterface::SetIngameMaker(id, []() -> UIElement* { return new HudDialog(); });
        ASSERT_TRUE(QORInterface::CreateIngameInterface());
        for (QorIngame id : kSliding)
        {
            ASSERT_NE(Dialog(id), nullptr);
            Dialog(id)->SnapOpen();
        }
    }
    void TearDown() override
    {
        QORInterface::DestroyInterface();
        for (int32_t i = 0; i < static_cast<int32_t>(QorIngame::kCount); ++i)
            QORInterface::SetIngameMaker(static_cast<QorIngame>(i), nullptr);
        for (int32_t i = 0; i < static_cast<int32_t>(QorGlobal::kCount); ++i)
            QORInterface::SetGlobalDialog(static_cast<QorGlobal>(i), nullptr);
        QORInterface::Destroy();
        GuiTest::TearDown();
    }

    static CQorSlidingDialog* Dialog(QorIngame id)
    {
        return static_cast<CQorSlidingDialog*>(QORInterface::GetIngameDialog(id));
    }
    // Every made dialog's frames for the seconds.
    void Frames(float seconds)
    {
        mClock.meanDelta = 0.05f;
        for (int32_t frame = 0; frame < static_cast<int32_t>(seconds / 0.05f + 0.5f); ++frame)
        {
            mClock.time += 0.05;
            for (QorIngame id : kSliding)
                Dialog(id)->Update();
        }
    }

    static constexpr QorIngame kSliding[] = {QorIngame::kNavigator, QorIngame::kInfos, QorIngame::kObjectives,
                                             QorIngame::kRadar, QorIngame::kThermalView};
    QORInterface* mGui = nullptr;
};

TEST_F(QorInterfaceHudTest, SlidOutDialogsComeBackHalfASecondApart)
{
    CQorSlidingDialog* radar = Dialog(QorIngame::kRadar);
    CQorSlidingDialog* navigator = Dialog(QorIngame::kNavigator);
    mGui->HideHud(true);
    EXPECT_TRUE(radar->IsSleeping());
    EXPECT_TRUE(navigator->IsSleeping());
    EXPECT_TRUE(mGui->GetHudFlag(QORInterface::kOpenRadar));
    EXPECT_TRUE(mGui->GetHudFlag(QORInterface::kOpenNavigator));
    Frames(1.0f);
    EXPECT_FLOAT_EQ(radar->GetProgress(), 0.0f) << "slid out while hidden";

    mGui->RestoreHud(true, false);
    EXPECT_FALSE(radar->IsSleeping());
    EXPECT_FALSE(navigator->IsSleeping());
    // the objectives window first, then the radar 0.5 s later, the
    // navigator after the radar
    EXPECT_FLOAT_EQ(Dialog(QorIngame::kObjectives)->GetDelay(), 0.0f);
    EXPECT_FLOAT_EQ(radar->GetDelay(), 0.5f);
    EXPECT_FLOAT_EQ(navigator->GetDelay(), 1.5f);
    EXPECT_FALSE(mGui->GetHudFlag(QORInterface::kOpenRadar));
    Frames(0.75f);
    EXPECT_TRUE(radar->IsOpen());
    EXPECT_FALSE(navigator->IsOpen());
    Frames(1.5f);
    EXPECT_FLOAT_EQ(navigator->GetProgress(), 1.0f);
}

TEST_F(QorInterfaceHudTest, RadarAndNavigatorAloneComeBackAtOnceAndAfterHalfASecond)
{
    for (QorIngame id : {QorIngame::kInfos, QorIngame::kObjectives, QorIngame::kThermalView})
        Dialog(id)->Hide();
    mGui->HideHud(true);
    Frames(1.0f);
    mGui->RestoreHud(true, false);
    EXPECT_FLOAT_EQ(Dialog(QorIngame::kRadar)->GetDelay(), 0.0f);
    EXPECT_FLOAT_EQ(Dialog(QorIngame::kNavigator)->GetDelay(), 0.5f);
    // dialogs hidden before stay hidden
    for (QorIngame id : {QorIngame::kInfos, QorIngame::kObjectives, QorIngame::kThermalView})
        EXPECT_TRUE(Dialog(id)->IsSleeping());
}

TEST_F(QorInterfaceHudTest, HidingWithoutSlidingKeepsPositionsAndTheExtraDialogsFollow)
{
    HudDialog extra;
    extra.ShowInstantly();
    mGui->AddExtraDialog(&extra);
    mGui->HideHud(false);
    for (QorIngame id : kSliding)
    {
        EXPECT_TRUE(Dialog(id)->IsSleeping());
        EXPECT_FALSE(Dialog(id)->IsSliding());
        EXPECT_FLOAT_EQ(Dialog(id)->GetProgress(), 1.0f);
    }
    EXPECT_TRUE(extra.IsSleeping());
    mGui->RestoreHud(false, false);
    for (QorIngame id : kSliding)
    {
        EXPECT_FALSE(Dialog(id)->IsSleeping());
        EXPECT_FALSE(Dialog(id)->IsSliding()) << "only shown again";
    }
    EXPECT_FALSE(extra.IsSleeping());

    // the pause's hiding and showing, and the list emptied with the GUI
    mGui->HideExtraDialogs();
    EXPECT_TRUE(extra.IsSleeping());
    mGui->ShowExtraDialogs();
    EXPECT_FALSE(extra.IsSleeping());
    extra.Detach();
    QORInterface::DestroyInterface();
    EXPECT_TRUE(mGui->GetExtraDialogs().empty());
}

TEST_F(QorInterfaceHudTest, WithTheObjectivesTheSideDialogsStayClosed)
{
    mGui->HideHud(true);
    Frames(1.0f);
    mGui->RestoreHud(true, true);
    // thermal view and info bar shown but left closed
    for (QorIngame id : {QorIngame::kThermalView, QorIngame::kInfos})
    {
        EXPECT_FALSE(Dialog(id)->IsSleeping());
        EXPECT_FALSE(Dialog(id)->IsSliding());
        EXPECT_FLOAT_EQ(Dialog(id)->GetProgress(), 0.0f);
    }
    EXPECT_FLOAT_EQ(Dialog(QorIngame::kRadar)->GetDelay(), 0.5f);
    EXPECT_FLOAT_EQ(Dialog(QorIngame::kNavigator)->GetDelay(), 1.0f);
    // the objectives window's last slide-in counts
    CQorSlidingDialog* objectives = Dialog(QorIngame::kObjectives);
    EXPECT_FLOAT_EQ(objectives->GetDelay(), 0.5f);
    Frames(0.25f);
    EXPECT_FLOAT_EQ(objectives->GetProgress(), 0.0f);
    Frames(1.0f);
    EXPECT_FLOAT_EQ(objectives->GetProgress(), 1.0f);
}

TEST_F(QorInterfaceHudTest, TheCampaignHudHasTheThermalViewOnlyInMissionTwelve)
{
    NetInstallBitStreamFactory();
    QOR::Game* game = QOR::Game::Create();
    for (const auto& [number, shown] : {std::pair{12, true}, std::pair{3, false}})
    {
        auto* mission = new EMission();
        mission->SetMissionNumber(number);
        game->SetMission(mission);
        Dialog(QorIngame::kThermalView)->SnapClosed();
        mGui->SetupCampaignHud();
        EXPECT_EQ(!Dialog(QorIngame::kThermalView)->IsSleeping(), shown) << number;
        if (shown)
        {
            EXPECT_FLOAT_EQ(Dialog(QorIngame::kThermalView)->GetProgress(), 1.0f);
        }
        EXPECT_FLOAT_EQ(Dialog(QorIngame::kRadar)->GetProgress(), 1.0f);
        EXPECT_FALSE(Dialog(QorIngame::kRadar)->IsSleeping());
    }
    QOR::Game::Destroy();
}

// Every set-up starts from the reset: whatever the last game left open or
// shown, the transport menu and the context menu go, the vehicle browsers
// stand shown and closed, the command bar open and the radar shown; the
// order menu is the freeplay's alone.
TEST_F(QorInterfaceHudTest, EverySetUpStartsFromTheReset)
{
    constexpr QorIngame kMore[] = {QorIngame::kActions,         QorIngame::kPopUpMenu,
                                   QorIngame::kTransevacMenu,   QorIngame::kOrderMenu,
                                   QorIngame::kVehicleBrowser0, QorIngame::kVehicleBrowser1,
                                   QorIngame::kVehicleBrowser2, QorIngame::kVehicleBrowser3};
    for (QorIngame id : kMore)
        QORInterface::SetIngameMaker(id, []() -> UIElement* { return new HudDialog(); });
    ASSERT_TRUE(QORInterface::CreateIngameInterface());
    enum class Order
    {
        kKept,
        kShown,
        kHidden,
    };
    const struct
    {
        const char* name;
        std::function<void(QORInterface&)> setUp;
        Order orderMenu;
    } cases[] = {
        {"reset", [](QORInterface& gui) { gui.ResetHud(); }, Order::kKept},
        {"campaign", [](QORInterface& gui) { gui.SetupCampaignHud(); }, Order::kHidden},
        {"freeplay", [](QORInterface& gui) { gui.SetupFreeplayHud(); }, Order::kShown},
        {"freeplay missions", [](QORInterface& gui) { gui.SetupFreeplayMissionsHud(); }, Order::kHidden},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // what a game left: the transport menu over the map, the context
        // menu, open browsers, a hidden and closed command bar and radar
        for (QorIngame id : {QorIngame::kTransevacMenu, QorIngame::kPopUpMenu})
        {
            Dialog(id)->Show();
            Dialog(id)->SnapOpen();
        }
        for (QorIngame id : {QorIngame::kVehicleBrowser0, QorIngame::kVehicleBrowser1,
                             QorIngame::kVehicleBrowser2, QorIngame::kVehicleBrowser3})
        {
            Dialog(id)->SnapOpen();
            Dialog(id)->Hide();
        }
        for (QorIngame id : {QorIngame::kActions, QorIngame::kRadar})
        {
            Dialog(id)->SnapClosed();
            Dialog(id)->Hide();
        }
        Dialog(QorIngame::kOrderMenu)->Show();
        Dialog(QorIngame::kOrderMenu)->Hide();
        const bool orderHiddenBefore = Dialog(QorIngame::kOrderMenu)->IsSleeping();

        c.setUp(*mGui);
        EXPECT_TRUE(Dialog(QorIngame::kTransevacMenu)->IsSleeping());
        EXPECT_TRUE(Dialog(QorIngame::kPopUpMenu)->IsSleeping());
        for (QorIngame id : {QorIngame::kVehicleBrowser0, QorIngame::kVehicleBrowser1,
                             QorIngame::kVehicleBrowser2, QorIngame::kVehicleBrowser3})
        {
            EXPECT_FALSE(Dialog(id)->IsSleeping()) << static_cast<int>(id);
            EXPECT_FLOAT_EQ(Dialog(id)->GetProgress(), 0.0f) << static_cast<int>(id);
        }
        EXPECT_FALSE(Dialog(QorIngame::kActions)->IsSleeping());
        EXPECT_FLOAT_EQ(Dialog(QorIngame::kActions)->GetProgress(), 1.0f);
        EXPECT_FALSE(Dialog(QorIngame::kRadar)->IsSleeping());
        switch (c.orderMenu)
        {
        case Order::kKept:
            EXPECT_EQ(Dialog(QorIngame::kOrderMenu)->IsSleeping(), orderHiddenBefore);
            break;
        case Order::kShown:
            EXPECT_FALSE(Dialog(QorIngame::kOrderMenu)->IsSleeping());
            break;
        case Order::kHidden:
            EXPECT_TRUE(Dialog(QorIngame::kOrderMenu)->IsSleeping());
            break;
        }
    }
}

TEST_F(QorInterfaceHudTest, TheGamesHooksReachTheResultDialogsAndTheHud)
{
    CQorMissionSucceeded succeeded;
    CQorMissionFailed failed;
    QORInterface::SetGlobalDialog(QorGlobal::kMissionSucceeded, &succeeded);
    QORInterface::SetGlobalDialog(QorGlobal::kMissionFailed, &failed);
    QORInterface::InstallHudHooks();
    ASSERT_TRUE(QORInterface::HudHooksInstalled());

    // the latched result asks for its own dialog only
    GetSessionHooks().missionResultDue(1);
    EXPECT_TRUE(succeeded.IsPending());
    EXPECT_FALSE(failed.IsPending());
    GetSessionHooks().missionResultDue(2);
    EXPECT_TRUE(failed.IsPending());

    // the controller's hide keeps positions; the pause hides the extras
    HudDialog extra;
    extra.ShowInstantly();
    mGui->AddExtraDialog(&extra);
    GetSessionHooks().hideHud();
    EXPECT_TRUE(Dialog(QorIngame::kRadar)->IsSleeping());
    EXPECT_FLOAT_EQ(Dialog(QorIngame::kRadar)->GetProgress(), 1.0f);
    GetSessionHooks().restoreHud();
    EXPECT_FALSE(Dialog(QorIngame::kRadar)->IsSleeping());
    GetGameHooks().hideListedElements();
    EXPECT_TRUE(extra.IsSleeping());
    GetGameHooks().showListedElements();
    EXPECT_FALSE(extra.IsSleeping());
    extra.Detach();

    // the game's reset and set-ups: the end of a session hides the
    // transport menu; a freeplay shows the order menu, a freeplay of
    // missions and a campaign mission hide it and open the radar
    QORInterface::SetIngameMaker(QorIngame::kTransevacMenu, []() -> UIElement* { return new HudDialog(); });
    QORInterface::SetIngameMaker(QorIngame::kOrderMenu, []() -> UIElement* { return new HudDialog(); });
    ASSERT_TRUE(QORInterface::CreateIngameInterface());
    UIElement* transport = Dialog(QorIngame::kTransevacMenu);
    UIElement* orderMenu = Dialog(QorIngame::kOrderMenu);
    transport->Show();
    GetSessionHooks().resetHudDialogs();
    EXPECT_TRUE(transport->IsSleeping());
    const struct
    {
        const char* name;
        std::function<void()> call;
        bool orderMenuShown;
    } setUps[] = {
        {"freeplay", [] { GetSessionHooks().showFreeplayHud(false); }, true},
        {"freeplay missions", [] { GetSessionHooks().showFreeplayHud(true); }, false},
        {"campaign", [] { GetGameHooks().refreshInterfaceForMission(); }, false},
        {"freeplay again", [] { GetSessionHooks().showFreeplayHud(false); }, true},
    };
    for (const auto& setUp : setUps)
    {
        transport->Show();
        Dialog(QorIngame::kRadar)->SnapClosed();
        setUp.call();
        EXPECT_TRUE(transport->IsSleeping()) << setUp.name;
        EXPECT_EQ(!orderMenu->IsSleeping(), setUp.orderMenuShown) << setUp.name;
        EXPECT_FLOAT_EQ(Dialog(QorIngame::kRadar)->GetProgress(), 1.0f) << setUp.name;
    }

    QORInterface::RemoveHudHooks();
    EXPECT_FALSE(QORInterface::HudHooksInstalled());
    EXPECT_TRUE(mGui->GetExtraDialogs().empty());
    QORInterface::SetGlobalDialog(QorGlobal::kMissionSucceeded, nullptr);
    QORInterface::SetGlobalDialog(QorGlobal::kMissionFailed, nullptr);
}

TEST_F(QorInterfaceHudTest, TheHighlightFollowsTheSetting)
{
    const bool old = k7_highlightnewvehicles.GetBool();
    const struct
    {
        bool setting;
        bool on;
        bool passed;
    } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}};
    for (const auto& c : cases)
    {
        k7_highlightnewvehicles.SetBool(c.setting);
        mGui->SetHighlightNewVehicles(c.on);
        EXPECT_EQ(mGui->GetHighlightNewVehicles(), c.passed) << c.setting << c.on;
    }
    k7_highlightnewvehicles.SetBool(old);
}

// The scripts show, hide and slide the HUD's dialogs through the HUD's
// script rows: the radar, the navigator, the info bar and the objectives
// window the in-game set made follow; a dialog the set did not make does
// not exist for them.
TEST_F(QorInterfaceHudTest, TheScriptsHooksShowAndSlideTheMadeDialogs)
{
    InstallHudScriptHooks();
    ASSERT_TRUE(HudScriptHooksInstalled());
    InterfaceHooks& hooks = GetInterfaceHooks();
    EXPECT_TRUE(hooks.dialogExists(::HudDialog::Radar));

    // hidden with the HUD, the info bar alone comes back
    mGui->HideHud(false);
    hooks.setVisible(::HudDialog::InfoBar, true);
    EXPECT_FALSE(Dialog(QorIngame::kInfos)->IsSleeping());
    EXPECT_TRUE(Dialog(QorIngame::kRadar)->IsSleeping());
    hooks.setVisible(::HudDialog::Navigator, true);
    hooks.setVisible(::HudDialog::Navigator, false);
    EXPECT_TRUE(Dialog(QorIngame::kNavigator)->IsSleeping());
    EXPECT_TRUE(hooks.isHidden(::HudDialog::Navigator));

    // slid out, then in after its delay
    hooks.setVisible(::HudDialog::Objectives, true);
    CQorSlidingDialog* objectives = Dialog(QorIngame::kObjectives);
    hooks.slideClose(::HudDialog::Objectives);
    Frames(1.0f);
    EXPECT_FLOAT_EQ(objectives->GetProgress(), 0.0f);
    EXPECT_FALSE(hooks.isOpen(::HudDialog::Objectives));
    hooks.slideOpen(::HudDialog::Objectives, 1.0f);
    EXPECT_FLOAT_EQ(objectives->GetDelay(), 1.0f);
    Frames(0.5f);
    EXPECT_FLOAT_EQ(objectives->GetProgress(), 0.0f);
    Frames(1.5f);
    EXPECT_FLOAT_EQ(objectives->GetProgress(), 1.0f);
    EXPECT_TRUE(hooks.isOpen(::HudDialog::Objectives));

    // the command bar and the lists the set did not make
    EXPECT_FALSE(hooks.dialogExists(::HudDialog::CommandBar));
    EXPECT_TRUE(hooks.isHidden(::HudDialog::CommandBar));
    EXPECT_FALSE(hooks.isOpen(::HudDialog::FireDeptList));
    EXPECT_EQ(hooks.commandBar(), nullptr);
    EXPECT_EQ(hooks.vehicleList(::HudDialog::AmbulanceList), nullptr);

    RemoveHudScriptHooks();
    EXPECT_FALSE(HudScriptHooksInstalled());
    EXPECT_FALSE(HudTutorialHooksInstalled());
}

} // namespace
} // namespace guitest
