// The navigator, the turn window of a match and the pause page over their
// shipped layouts: the time and money texts, the group buttons, the speed
// buttons with the pause page, the turn window's countdown, rows and
// user-opened state, and the pause page's look, on a client and in menu
// mode.

#include "gui/hud/QorNavigator.h"
#include "HudLayoutFixture.h"
#include "gui/hud/QorActions.h"
#include "gui/hud/QorMPAlarm.h"
#include "gui/hud/QorPausePage.h"
#include "gui/hud/QorRadar.h"

#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/ClickHooks.h"
#include "game/controller/EOrder.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/missions/MissionHooks.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/FSDeviceMod.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorBlinkText.h"
#include "render/BitmapManager.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <functional>
#include <string>

namespace guitest
{
namespace
{

std::string Narrow(const BLWString& text)
{
    return text.GetText() != nullptr ? std::string(BLWString(text).ToNarrow().GetText()) : std::string();
}

class QorNavigatorTest : public HudLayoutTest
{
protected:
    void SetUp() override
    {
        HudLayoutTest::SetUp();
        mSeparator = s_thousands_separator.GetText().GetText();
        mSpeed = k7_gamespeed.GetFloat();
        mNavigator = std::make_unique<CQorNavigator>();
        mNavigator->ShowInstantly();
        ASSERT_TRUE(mNavigator->IsAttached()) << ConsoleText();
        mAlarm = std::make_unique<CQorMPAlarm>();
        mAlarm->ShowInstantly();
        ASSERT_TRUE(mAlarm->IsAttached()) << ConsoleText();
        mPause = std::make_unique<CQorPausePage>();
        mPause->Attach(nullptr);
        mPause->Hide();
        ASSERT_TRUE(mPause->GetParent() != nullptr || mPause->GetClickDetector() != nullptr) << ConsoleText();
    }
    void TearDown() override
    {
        for (UIElement* dialog :
             {static_cast<UIElement*>(mPause.get()), static_cast<UIElement*>(mAlarm.get()),
              static_cast<UIElement*>(mNavigator.get())})
            if (QORInterface::IsAttached(dialog))
                dialog->Detach();
        mPause.reset();
        mAlarm.reset();
        mNavigator.reset();
        s_thousands_separator.SetText(mSeparator.c_str());
        k7_gamespeed.SetFloat(mSpeed);
        HudLayoutTest::TearDown();
    }
    std::string Text(UIElement* root, const char* id) const
    {
        UIBase* found = root->FindById(BLString(id));
        auto* text = found != nullptr ? dynamic_cast<UIStaticText*>(found) : nullptr;
        EXPECT_NE(text, nullptr) << id;
        return text != nullptr ? Narrow(text->GetText()) : std::string();
    }
    UIGeneralButton* Button(UIElement* root, const char* id) const
    {
        UIBase* found = root->FindById(BLString(id));
        return found != nullptr ? found->AsGeneralButton() : nullptr;
    }
    EVehicle* Unit(float x)
    {
        auto* vehicle = new EVehicle(mPrototype.get());
        vehicle->SetFunctionType(7);
        vehicle->mCommandable = true;
        vehicle->SetPosition(kit::Vector(x, 0.0f, 0.0f));
        EXPECT_EQ(EScene::GetInstance()->AddActor(vehicle, false), vehicle);
        return vehicle;
    }

    std::string mSeparator;
    float mSpeed = 1.0f;
    std::unique_ptr<CQorNavigator> mNavigator;
    std::unique_ptr<CQorMPAlarm> mAlarm;
    std::unique_ptr<CQorPausePage> mPause;
    std::unique_ptr<EVehiclePrototype> mPrototype = std::make_unique<EVehiclePrototype>(
        BLWString("vehicles"), BLWString("lf"), BLWString("mod:Prototypes/Vehicles/lf.k7p"));
};

TEST_F(QorNavigatorTest, TheMissionTimeAndTheBudgetAsTheBarShowsThem)
{
    struct Case
    {
        int32_t ticks;
        const char* shown;
    };
    for (const Case c : {Case{6000, "05:00"}, Case{1199, "00:59"}, Case{0, "00:00"}, Case{72000, "60:00"}})
    {
        EXPECT_EQ(Narrow(CQorNavigator::FormatTicks(c.ticks)), c.shown) << c.ticks;
    }

    QOR::Game::GetInstance()->SetTick(6000);
    mMission->SetBudget(1234567);
    s_thousands_separator.SetText(".");
    QOR::Game::GetInstance()->SetFreeplay(true);
    mNavigator->Update();
    QOR::Game::GetInstance()->ClearFreeplay();
    EXPECT_EQ(Text(mNavigator.get(), "timeofday"), "05:00");
    EXPECT_EQ(Text(mNavigator.get(), "Budget"), "1.234.567,-");
    EXPECT_EQ(Text(mNavigator.get(), "Survivors"), "0");

    // the points with the separators put in
    mNavigator->SetPointsText(BLWString(u"25000"));
    EXPECT_EQ(Text(mNavigator.get(), "points"), "25.000");
    // group buttons carry their number in the tooltip
    EXPECT_EQ(Narrow(mNavigator->GetGroupButton(2)->GetTooltip()).substr(0, 1) != "", true);
    EXPECT_EQ(Narrow(mNavigator->GetGroupButton(2)->GetTooltip()).back(), '3');

    // the panel's picture is stretched over the whole bar: its part is the
    // whole texture, not a corner of it with the edge drawn out beyond
    auto* panel = dynamic_cast<UIStaticBitmap*>(mNavigator->FindById(BLString("bmpNavigator")));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetBitmap(), nullptr);
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    panel->GetBitmap()->GetTextureSize(textureWidth, textureHeight);
    EXPECT_GT(textureWidth, 0.0f);
    EXPECT_EQ(panel->GetImageWidth(), textureWidth);
    EXPECT_EQ(panel->GetImageHeight(), textureHeight);
}

TEST_F(QorNavigatorTest, GroupButtonsStoreRecallAndClear)
{
    EScene* scene = EScene::GetInstance();
    UIGeneralButton* group = mNavigator->GetGroupButton(0);
    ASSERT_NE(group, nullptr);

    // an empty selection stores nothing
    mNavigator->OnEvent(UIKindEvent(kUIEventPress, group));
    EXPECT_FALSE(scene->GroupHasMembers(0));

    EVehicle* units[3] = {Unit(0.0f), Unit(100.0f), Unit(200.0f)};
    for (EVehicle* unit : units)
        ASSERT_TRUE(scene->AddToSelection(unit, false));
    mNavigator->OnEvent(UIKindEvent(kUIEventPress, group));
    ASSERT_TRUE(scene->GroupHasMembers(0));
    // the button shows the group has members
    mNavigator->Update();
    EXPECT_EQ(group->GetState(), kUIStateHighlighted);

    scene->ClearSelection(false);
    ASSERT_TRUE(scene->GetSelection().empty());
    mNavigator->OnEvent(UIKindEvent(kUIEventPress, group));
    EXPECT_EQ(scene->GetSelection().size(), 3u);

    // a right click empties it, and the button goes back to normal
    mNavigator->OnEvent(UIKindEvent(kUIEventRightPress, group));
    EXPECT_FALSE(scene->GroupHasMembers(0));
    mNavigator->Update();
    EXPECT_EQ(group->GetState(), kUIStateNormal);
}

TEST_F(QorNavigatorTest, SpeedButtonsPauseAndResumeWithThePausePageExceptOnAClient)
{
    QOR::Game* game = QOR::Game::GetInstance();
    k7_gamespeed.SetFloat(1.0f);
    UIGeneralButton* pause = mNavigator->GetSpeedButton(0);
    UIGeneralButton* fast = mNavigator->GetSpeedButton(2);
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(fast, nullptr);

    mNavigator->OnEvent(UIKindEvent(kUIEventPress, pause));
    EXPECT_TRUE(game->IsPaused());
    EXPECT_FALSE(mPause->IsSleeping());
    EXPECT_TRUE(pause->AsToggleButton()->IsChecked());

    mNavigator->OnEvent(UIKindEvent(kUIEventPress, fast));
    EXPECT_EQ(k7_gamespeed.GetFloat(), 2.0f);
    EXPECT_TRUE(fast->AsToggleButton()->IsChecked());
    EXPECT_FALSE(pause->AsToggleButton()->IsChecked());
    // a speed out of the pause resumes the game first
    EXPECT_FALSE(game->IsPaused());
    EXPECT_TRUE(mPause->IsSleeping());

    // a client's speed is the host's
    game->SetGameType(4);
    mNavigator->OnEvent(UIKindEvent(kUIEventPress, pause));
    EXPECT_FALSE(game->IsPaused());
    mNavigator->OnEvent(UIKindEvent(kUIEventPress, mNavigator->GetSpeedButton(3)));
    EXPECT_EQ(k7_gamespeed.GetFloat(), 2.0f);
    game->SetGameType(0);
}

// The shipped page dims the paused game behind it with see-through black,
// and its texts stand in the middle of the screen, the pause text 25 above
// the click text.
TEST_F(QorNavigatorTest, ThePausePageDimsTheGameAndCentresItsTexts)
{
    const auto* dimming = dynamic_cast<const UIStaticBitmap*>(mPause->FindById(BLString("pausebitmap")));
    ASSERT_NE(dimming, nullptr);
    const BLColor& colour = dimming->GetImageColor();
    EXPECT_EQ(colour.GetRed() + colour.GetGreen() + colour.GetBlue(), 0);
    EXPECT_EQ(colour.GetAlpha(), 0x80);
    const auto centreY = [](const UIElement* element)
    {
        UIRenderState state;
        element->GetRenderState(state);
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
        state.GetScreenRect(x, y, width, height);
        return y + height * 0.5f;
    };
    ASSERT_TRUE(mPause->GetClickText() != nullptr && mPause->GetPauseText() != nullptr);
    EXPECT_NEAR(centreY(mPause->GetClickText()), 384.0f, 1.0f);
    EXPECT_NEAR(centreY(mPause->GetPauseText()), 384.0f - 25.0f, 1.0f);
}

TEST_F(QorNavigatorTest, ThePausePageOnAClientAndInMenuMode)
{
    QOR::Game* game = QOR::Game::GetInstance();
    UIGeneralButton* detector = mPause->GetClickDetector();
    ASSERT_NE(detector, nullptr);
    EXPECT_TRUE(detector->IsLockExempt());
    EXPECT_EQ(detector->GetWidth(), 1024.0f);

    struct Case
    {
        int32_t gameType;
        bool menuMode;
        bool clickShown;
        bool resumes;
    };
    const Case cases[] = {
        {0, false, true, true},
        {4, false, false, false},
        {0, true, false, false},
    };
    for (const Case& c : cases)
    {
        game->SetGameType(c.gameType);
        mNavigator->OpenPauseMenu(false);
        ASSERT_TRUE(game->IsPaused());
        if (c.menuMode)
            mPause->SetMenuMode();
        EXPECT_EQ(!mPause->GetClickText()->IsSleeping(), c.clickShown) << c.gameType << c.menuMode;
        EXPECT_EQ(!mPause->GetPauseText()->IsSleeping(), !c.menuMode) << c.gameType << c.menuMode;
        // in menu mode the click is not the page's
        EXPECT_EQ(mPause->OnEvent(UIKindEvent(kUIEventPress, detector)), !c.menuMode);
        EXPECT_EQ(!game->IsPaused(), c.resumes) << c.gameType << c.menuMode;
        EXPECT_EQ(mPause->IsSleeping(), c.resumes);
        game->SetGameType(0);
        mNavigator->ClosePauseMenu();
    }
}

TEST_F(QorNavigatorTest, TheTurnWindowCountsDownListsThePlayersAndStaysOpenWhenThePlayerOpenedIt)
{
    EXPECT_EQ(Narrow(CQorMPAlarm::FormatCountdown(754)), "12m : 34s");
    EXPECT_EQ(Narrow(CQorMPAlarm::FormatCountdown(5)), "00m : 05s");
    EXPECT_EQ(CQorMPAlarm::TurnTimeLimit(), 60.0f);

    QOR::Game* game = QOR::Game::GetInstance();
    game->GetPlayerSlot(0)->SetConnected(true);
    game->GetPlayerSlot(0)->SetName(BLWString(u"Anna"));
    game->GetPlayerSlot(2)->SetConnected(true);
    game->GetPlayerSlot(2)->SetName(BLWString(u"Ben"));
    game->SetActivePlayer(2);
    mAlarm->RefreshList();
    EXPECT_EQ(Narrow(mAlarm->GetRow(0)->GetText()), "Anna");
    EXPECT_EQ(Narrow(mAlarm->GetRow(1)->GetText()), "Ben");
    EXPECT_EQ(mAlarm->GetRow(1)->GetTextColor().GetGreen(), 0);
    EXPECT_EQ(mAlarm->GetRow(0)->GetTextColor().GetGreen(), 255);
    EXPECT_FALSE(mAlarm->GetRow(1)->IsSleeping());
    EXPECT_TRUE(mAlarm->GetRow(2)->IsSleeping());
    EXPECT_TRUE(mAlarm->GetRow(3)->IsSleeping());

    // the alarm opens and closes the window by itself
    mAlarm->ShowAlarm();
    EXPECT_TRUE(mAlarm->IsOpen());
    mAlarm->CloseAlarm();
    EXPECT_FALSE(mAlarm->IsOpen());
    // opened by the player, it stays open when the alarm ends
    mAlarm->OnEvent(UIReleaseEvent(mAlarm->FindById(BLString("btnOpen")), kUIButtonLeft));
    EXPECT_TRUE(mAlarm->IsOpenedByUser());
    mAlarm->ShowAlarm();
    mAlarm->CloseAlarm();
    EXPECT_TRUE(mAlarm->IsOpen());
}

TEST_F(QorNavigatorTest, TheMissionsCountdownReachesTheBarAndTheEarlierKeeperStill)
{
    BLString kept;
    GetMissionHooks().setCountdownText = [&kept](const BLString& text) { kept = text; };
    GetMissionHooks().setCountdownColor = nullptr;
    CQorNavigator::InstallHooks();
    EXPECT_TRUE(CQorNavigator::HooksInstalled());
    GetMissionHooks().setCountdownText(BLString("04:30"));
    GetMissionHooks().setCountdownColor(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(Text(mNavigator.get(), "countdown"), "04:30");
    EXPECT_EQ(std::string(kept.GetText()), "04:30");
    UIBase* countdown = mNavigator->FindById(BLString("countdown"));
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(dynamic_cast<UIStaticText*>(countdown)->GetTextColor().GetGreen(), 0);

    // the pause hooks reach the pause page
    GetInputHooks().showPausePage();
    EXPECT_FALSE(mPause->IsSleeping());
    GetInputHooks().resumeFromPausePage();
    EXPECT_TRUE(mPause->IsSleeping());

    // a video between two missions holds the bar until it is released
    QOR::Game* game = QOR::Game::GetInstance();
    game->SetFreeplay(true);
    game->SetTick(1200);
    mNavigator->Update();
    EXPECT_EQ(Text(mNavigator.get(), "timeofday"), "01:00");
    GetSessionHooks().holdNavigator(true);
    game->SetTick(6000);
    mNavigator->Update();
    EXPECT_EQ(Text(mNavigator.get(), "timeofday"), "01:00");
    GetSessionHooks().holdNavigator(false);
    mNavigator->Update();
    EXPECT_EQ(Text(mNavigator.get(), "timeofday"), "05:00");
    game->ClearFreeplay();

    CQorNavigator::RemoveHooks();
    EXPECT_FALSE(CQorNavigator::HooksInstalled());
    EXPECT_FALSE(GetSessionHooks().holdNavigator);
    ASSERT_TRUE(GetMissionHooks().setCountdownText != nullptr);
    GetMissionHooks().setCountdownText(BLString("01:00"));
    EXPECT_EQ(Text(mNavigator.get(), "countdown"), "04:30");
    GetMissionHooks().setCountdownText = nullptr;
}

// The freeplay's highlights of the bar's texts, as the scoring sends them:
// each pulses for its seconds and gives back the text's colour.
TEST_F(QorNavigatorTest, TheFreeplaysHighlightsPulseTheirTextForTheirSeconds)
{
    CQorNavigator::InstallHooks();
    ASSERT_TRUE(CQorNavigator::OrderAndHighlightHooksInstalled());
    struct Case
    {
        const char* id;
        std::function<void(int32_t, float)> highlight;
        float seconds;
    };
    const SessionHooks& session = GetSessionHooks();
    for (const Case& c :
         {Case{"countdown", session.highlightCountdown, 10.0f},
          Case{"Budget", session.highlightBudget, 10.0f}, Case{"points", session.highlightPoints, 5.0f}})
    {
        auto* text = dynamic_cast<UIQorBlinkText*>(mNavigator->FindById(BLString(c.id)));
        ASSERT_NE(text, nullptr) << c.id;
        const BLColor before = text->GetTextColor();
        c.highlight(1, c.seconds);
        EXPECT_TRUE(text->IsBlinking()) << c.id;
        EXPECT_FLOAT_EQ(text->GetBlinkTimeLeft(), c.seconds) << c.id;
        c.highlight(0, 0.0f);
        EXPECT_FALSE(text->IsBlinking()) << c.id;
        EXPECT_EQ(text->GetTextColor().GetGreen(), before.GetGreen()) << c.id;
    }
    CQorNavigator::RemoveHooks();
    EXPECT_FALSE(GetSessionHooks().highlightBudget);
    EXPECT_FALSE(GetSaveGameHooks().navigator.IsInstalled());
}

// An order parked for its target puts the bar in its pending-target mode;
// the game's cancelling of parked orders refreshes the order display, which
// lets the HUD go again.
TEST_F(QorNavigatorTest, CancelledParkedOrdersEndThePendingTargetMode)
{
    CQorNavigator::InstallHooks();
    QOR::Game* game = QOR::Game::GetInstance();
    UIManager* manager = UIManager::GetInstance();
    EOrder order;
    order.mPrototype = BLWString(u"mod:Prototypes/Vehicles/lf.k7p");
    game->GetOrderStack().PushPending(order);
    ASSERT_TRUE(game->HasPendingAircraftOrders());
    mNavigator->SetPendingTargetMode(true);
    ASSERT_TRUE(manager->IsLockedToBlinking());
    // a refresh while the order still waits keeps the mode
    GetGameHooks().refreshOrderDisplay();
    EXPECT_TRUE(mNavigator->IsPendingTargetMode());
    game->CancelPendingOrders();
    EXPECT_FALSE(game->HasPendingAircraftOrders());
    EXPECT_FALSE(mNavigator->IsPendingTargetMode());
    EXPECT_FALSE(manager->IsLockedToBlinking());
    CQorNavigator::RemoveHooks();
}

TEST_F(QorNavigatorTest, TheTutorialsEntryKeepsTheHudLockedAndOtherMissionsLetItGo)
{
    // the sample campaign: entry 20 is the tutorial, entry 1 a mission
    FSDeviceMod mod;
    struct Drop
    {
        ~Drop() { ECampaignProgress::Destroy(); }
    } drop;
    ECampaignProgress* progress = ECampaignProgress::Create();
    ASSERT_TRUE(progress->LoadCampaign()) << ConsoleText();
    UIManager* manager = UIManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    struct Case
    {
        int32_t mission;
        bool keeps;
    };
    for (const Case c : {Case{20, true}, Case{1, false}, Case{-1, false}})
    {
        progress->SetCurrentMissionIndex(c.mission);
        EXPECT_EQ(CQorNavigator::KeepsHudLock(), c.keeps) << c.mission;
        // a placement that ends does not lift the tutorial's lock
        manager->LockToBlinkingButtons();
        mNavigator->LockHudToBlinking(false);
        EXPECT_EQ(manager->IsLockedToBlinking(), c.keeps) << c.mission;
        // nor does one that starts put a lock of its own over it
        manager->UnlockButtons();
        mNavigator->LockHudToBlinking(true);
        EXPECT_EQ(manager->IsLockedToBlinking(), !c.keeps) << c.mission;
        manager->UnlockButtons();
    }
}

// A command of the cursor's test: one that any point in the world takes, or
// one that waits for an object to aim at.
class PointCommand : public ECommand
{
public:
    PointCommand(const char* name, int32_t group, int32_t priority, bool needsObject)
        : ECommand(name), mNeedsObject(needsObject)
    {
        mGroup = group;
        mDefaultPriority = priority;
    }
    bool CheckTarget(EGenericObject*, EActor* target, int32_t) override
    {
        return !mNeedsObject || target != nullptr;
    }

private:
    bool mNeedsObject;
};

// The cursor's update of a tick, with the navigator open: a command armed on
// the HUD stays current while the HUD has the cursor, also while a pressed
// button holds it between its press and its release; over the world the
// automatic command for the point takes its place.
TEST_F(QorNavigatorTest, ACommandArmedOnTheHudOutlastsTheCursorUpdatesWhileTheHudHasTheCursor)
{
    ECommandManager::Create();
    // the unit, whose command table names the commands, goes first
    struct Drop
    {
        ~Drop()
        {
            CQorActions::RemoveHooks();
            CQorRadar::RemoveHooks();
            if (unit != nullptr)
                EScene::GetInstance()->RemoveActor(unit);
            ECommandManager::Destroy();
        }
        EVehicle* unit = nullptr;
    } drop;
    auto* armed = new PointCommand("GetRoadBlock", 100, -1, true);
    auto* automatic = new PointCommand("MoveTo", 1, 2, false);
    EVehicle* unit = Unit(0.0f);
    drop.unit = unit;
    unit->AssignCommand(BLString("MoveTo"), 1);
    unit->AssignCommand(BLString("GetRoadBlock"), 1);
    ASSERT_TRUE(EScene::GetInstance()->AddToSelection(unit, false));
    ASSERT_TRUE(mNavigator->IsOpen());
    CQorActions bar;
    CQorActions::InstallHooks();
    CQorRadar::InstallHooks();

    ClickHooks& clicks = GetClickHooks();
    const ClickHooks saved = clicks;
    const struct
    {
        const char* what;
        bool overHud;
        bool held;
        ECommand* current;
    } cases[] = {
        {"the cursor rests on a HUD element", true, false, armed},
        {"a pressed HUD element holds the cursor", true, true, armed},
        {"the pressed element holds the cursor dragged off it", false, true, armed},
        {"the cursor is over the world", false, false, automatic},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        bar.BuildCommandList(-1.0f, -1.0f, 0.0f, false);
        bar.SetCurrentCommand(armed);
        clicks.cursorOverHud = [&c] { return c.overHud; };
        clicks.hudCapturesCursor = [&c] { return c.held; };
        clicks.cursorPosition = [](float* x, float* y)
        {
            *x = 512.0f;
            *y = 384.0f;
        };
        for (int tick = 0; tick < 3; ++tick)
            QOR::Game::GetInstance()->UpdateCursor();
        const ECommand* current = bar.GetCurrentCommand();
        EXPECT_EQ(current, c.current) << (current != nullptr ? current->GetName().GetText() : "none");
    }
    clicks = saved;
}

} // namespace
} // namespace guitest
