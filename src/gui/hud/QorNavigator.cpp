/*
 * Runs the in-game navigator panel: a sliding dialog at the lower right with the clock, countdown,
 * budget, points and casualty texts and the group, speed and menu buttons. Create() loads the
 * layout and binds its elements; after that Update() pulls group, text and turn state from the
 * game each frame, while clicks come in through OnEvent(). The rest of the game reaches the panel
 * through the callbacks set by InstallHooks(), which look up the current instance at each call.
 * Pause and speed changes end in one shared refresh, so the checked speed button follows the
 * game's state.
 */
#include "gui/hud/QorNavigator.h"

#include "game/controller/ControllerHooks.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/EMission.h"
#include "game/missions/MissionHooks.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorBlinkText.h"
#include "gui/hud/QorActions.h"
#include "gui/hud/QorGameSpeedWindow.h"
#include "gui/hud/QorMPAlarm.h"
#include "gui/hud/QorPausePage.h"
#include "gui/hud/QorRadar.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticText.h"

namespace
{

constexpr const char* kLayout = "base:gui/Navigator/navigator.xml";
constexpr float kFromBottom = 159.0f;
// Both x positions count from the right edge of the virtual screen: open sits at width - 257,
// closed at width - 23, so a slide covers 234 units.
constexpr float kOpenFromRight = 257.0f;
constexpr float kClosedFromRight = 23.0f;

CQorNavigator* g_navigator = nullptr;

// Answers null for a missing root, an unknown id or something that is not an element. The Set
// helpers below ignore null, so a layout without one of the elements loses just that display.
UIElement* Find(UIElement* root, const char* id)
{
    UIBase* found = root != nullptr ? root->FindById(BLString(id)) : nullptr;
    return found != nullptr ? found->AsElement() : nullptr;
}

UIGeneralButton* FindButton(UIElement* root, const char* id)
{
    UIBase* found = root != nullptr ? root->FindById(BLString(id)) : nullptr;
    return found != nullptr ? found->AsGeneralButton() : nullptr;
}

// The dynamic_cast turns an element of another kind into null, and a null from Find() stays null,
// so the caller has one case to handle.
UIStaticText* FindText(UIElement* root, const char* id)
{
    return dynamic_cast<UIStaticText*>(Find(root, id));
}

void SetVisible(UIElement* element, bool visible)
{
    if (element == nullptr)
        return;
    if (visible)
        element->Show();
    else
        element->Hide();
}

void SetEnabled(UIGeneralButton* button, bool enabled)
{
    if (button == nullptr)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
}

void SetTooltipId(UIGeneralButton* button, const char* id)
{
    if (button != nullptr)
        button->SetTooltip(StringsMetaList::GetInstance()->Lookup(BLWString(id)));
}

void SetText(UIStaticText* text, const BLWString& value)
{
    if (text != nullptr)
        text->SetText(value);
}

// Overlaps with IsMatchRunningType(): types 3, 9 and 12 are in both sets, while 1, 2 and 7 are
// only here. SetupFreeplay() asks it only once the type is known to be a network game.
bool IsHostType(int32_t type)
{
    return type == 1 || type == 2 || type == 3 || type == 7 || type == 9 || type == 12;
}

bool IsMatchRunningType(int32_t type)
{
    return type == 3 || type == 6 || type == 9 || type == 10 || type == 11 || type == 12;
}

// Opens a closed dialog of the in-game set and closes an open one.
void ToggleDialog(UIElement* dialog, QorDialogKind kind)
{
    if (dialog == nullptr)
        return;
    if (kind == QorDialogKind::kSliding)
    {
        // The cast is unchecked, so kSliding may be passed only for a dialog that really is a
        // CQorSlidingDialog.
        auto* sliding = static_cast<CQorSlidingDialog*>(dialog);
        // Three cases: a dialog that is not attached appears at once without a slide, an open one
        // slides out, and one that is attached but closed slides in with no delay.
        if (!sliding->IsAttached())
            sliding->ShowInstantly();
        else if (sliding->IsOpen())
            sliding->SlideOut();
        else
            sliding->SlideIn(0.0f);
        return;
    }
    // A plain dialog that is not attached has to be attached before it can show. One that is
    // attached already only switches between sleeping and shown.
    if (!QORInterface::IsAttached(dialog))
    {
        dialog->Attach(nullptr);
        dialog->Show();
    }
    else if (dialog->IsSleeping())
        dialog->Show();
    else
        dialog->Hide();
}

// The speed window shows the new speed and refreshes the speed buttons;
// without one the buttons follow alone.
void RefreshSpeedDisplay()
{
    if (CQorGameSpeedWindow* window = CQorGameSpeedWindow::GetInstance())
        window->OnSpeedChanged();
    else if (CQorNavigator* navigator = CQorNavigator::GetInstance())
        navigator->UpdateSpeedButtons();
}

} // namespace

// The callbacks into neighbouring windows live in a function static, so they can be filled before
// a navigator exists and stay when it is destroyed. An entry may be empty; the callers here test
// it before the call.
NavigatorNeighbours& GetNavigatorNeighbours()
{
    static NavigatorNeighbours neighbours;
    return neighbours;
}

// The newest navigator becomes the one GetInstance() answers, even before Create() has loaded its
// layout. Its element pointers may therefore be unbound when a hook finds it.
CQorNavigator::CQorNavigator()
{
    g_navigator = this;
}

CQorNavigator::~CQorNavigator()
{
    // Only the registered navigator clears the pointer. If a second one was built before the first
    // is destroyed, the second stays reachable.
    if (g_navigator == this)
        g_navigator = nullptr;
}

CQorNavigator* CQorNavigator::GetInstance()
{
    return g_navigator;
}

// Counts 20 ticks to the second and 1200 to the minute. 2530 ticks give 2 minutes and 126 - 120 =
// 6 seconds, so "02:06". Minutes do not roll over into hours: 72000 ticks read "60:00".
BLWString CQorNavigator::FormatTicks(int32_t ticks)
{
    const int32_t minutes = ticks / 1200;
    const int32_t seconds = ticks / 20 - minutes * 60;
    return BLWString::Formatted(u"%02d:%02d", minutes, seconds);
}

bool CQorNavigator::Create()
{
    // Cleared first and set again only near the end, so that after a failed load OnMenuButton()
    // does nothing.
    mCreated = false;
    if (!Load(kLayout))
    {
        ConsolePrintf("?navigator.xml failed");
        return false;
    }
    mOpen = FindButton(this, "btnOpen");
    mClose = FindButton(this, "btnClose");
    mSurvivors = FindText(this, "Survivors");
    mGangster = FindText(this, "gangster");
    mTimeOfDay = FindText(this, "timeofday");
    mCountdown = FindText(this, "countdown");
    mBudget = FindText(this, "Budget");
    mPoints = FindText(this, "points");
    mMenu = FindButton(this, "btnMenu");
    const BLWString groupText = StringsMetaList::GetInstance()->Lookup(BLWString(u"ID_TOOLTIP_GROUPNR"));
    // Groups count from 0 in the code and from 1 in the layout and tooltip: mGroups[0] is
    // "btnGroup1". The speed buttons below use the same number in both, so mSpeed[0] is
    // "btnSpeed0", the pause button.
    for (int32_t i = 0; i < kGroupCount; ++i)
    {
        UIGeneralButton* button = FindButton(this, BLString::Formatted("btnGroup%d", i + 1).GetText());
        mGroups[static_cast<size_t>(i)] = button;
        if (button != nullptr)
            button->SetTooltip(BLWString::Formatted(
                u"%s %d", groupText.GetText() != nullptr ? groupText.GetText() : u"", i + 1));
    }
    for (int32_t i = 0; i < kSpeedCount; ++i)
        mSpeed[static_cast<size_t>(i)] = FindButton(this, BLString::Formatted("btnSpeed%d", i).GetText());
    mCountdownBackground = Find(this, "bmpCountdownBG");
    mTimeOfDayTip = FindButton(this, "btnTimeOfDay");
    mCountdownTip = FindButton(this, "btnCountdown");
    mBudgetTip = FindButton(this, "btnBudgetToolTip");
    mScoreTip = FindButton(this, "btnScoreToolTip");
    mVictimsTip = FindButton(this, "btnVictimsToolTip");
    mGangsterTip = FindButton(this, "btnGangsterToolTip");
    for (UIGeneralButton* tip :
         {mTimeOfDayTip, mCountdownTip, mBudgetTip, mScoreTip, mVictimsTip, mGangsterTip})
        if (tip != nullptr)
            tip->SetOption(false);
    mBudgetIcon = Find(this, "ico_budget");
    mPointsIcon = Find(this, "ico_points");

    const float w = UIRenderState::kVirtualWidth;
    const float y = UIRenderState::kVirtualHeight - kFromBottom;
    // Both ends share the same y, so the panel moves sideways only. The slide has to be set before
    // the SlideIn() below, which uses it.
    SetSlide(w - kOpenFromRight, y, w - kClosedFromRight, y, kSlideTime, false);
    SetVisible(mClose, false);
    SetVisible(mOpen, true);
    // A new panel starts with the buttons unlocked, unless the campaign progress asks for the lock
    // to be kept.
    if (UIManager* manager = UIManager::GetInstance(); manager != nullptr && !KeepsHudLock())
        manager->UnlockButtons();
    SetVisible(mCountdownBackground, false);
    mCreated = true;
    // Opens the panel right away and swaps the two buttons set just above, so that btnClose is the
    // one left visible.
    SlideIn(0.0f);
    return true;
}

// The buttons swap in this same call and not from Update(), so exactly one of the pair is shown,
// the one for the opposite move. SlideOut() mirrors it.
void CQorNavigator::SlideIn(float delay)
{
    CQorSlidingDialog::SlideIn(delay);
    SetVisible(mOpen, false);
    SetVisible(mClose, true);
}

void CQorNavigator::SlideOut()
{
    CQorSlidingDialog::SlideOut();
    SetVisible(mOpen, true);
    SetVisible(mClose, false);
}

void CQorNavigator::ToggleOpen()
{
    if (IsOpen())
        SlideOut();
    else
        SlideIn(0.0f);
}

// ---- Per frame

void CQorNavigator::Update()
{
    // While held, the base class update is skipped too, so neither the slide nor the texts move
    // on.
    if (mUpdatesHeld)
        return;
    CQorSlidingDialog::Update();
    const QOR::Game* game = QOR::Game::GetInstance();
    // The steps below use the game and its mission without testing them again, so this check must
    // stay in front of them.
    if (game == nullptr || game->GetMission() == nullptr)
        return;
    UpdateGroupButtons();
    UpdateTexts();
    UpdateTurnState();
}

// Lights the button of each group that has members. It is worked out anew each frame, so a group
// that empties goes dark without anyone reporting it.
void CQorNavigator::UpdateGroupButtons()
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    for (int32_t i = 0; i < kGroupCount; ++i)
    {
        UIGeneralButton* button = mGroups[static_cast<size_t>(i)];
        if (button == nullptr)
            continue;
        if (scene->GroupHasMembers(i))
            button->Highlight();
        else
            button->Unhighlight();
    }
}

// Needs a game with a mission, which Update() has checked. The texts are written anew each frame,
// so a value set elsewhere in the clock, budget or casualty texts lasts only until the next
// update.
void CQorNavigator::UpdateTexts()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    EMission* mission = game->GetMission();
    const EFreeplay* freeplay = EFreeplay::GetController();
    const EScene* scene = EScene::GetInstance();
    // Freeplay, except sub mode 2, shows the scene's time of day and the points. In the other
    // cases the clock shows the game's ticks through FormatTicks() and the points text is left as
    // it is.
    if (game->IsFreeplay() && freeplay != nullptr && freeplay->GetSubMode() != 2 && scene != nullptr)
    {
        const SceneTime& time = scene->GetTimeOfDay();
        SetText(mTimeOfDay, BLWString::Formatted(u"%02d:%02d", time.hours, time.minutes));
        SetPointsText(BLWString::Formatted(u"%d", freeplay->GetPoints()));
    }
    else
        SetText(mTimeOfDay, FormatTicks(game->GetTick()));
    // Decided each frame, which is why SetupCampaign() can leave the budget text out of the
    // elements it hides.
    SetVisible(mBudget, game->IsFreeplay() || IsNetworkGameType(game->GetGameType()));
    SetText(mBudget, FormatNumber(mission->GetBudget(), true));
    SetText(mSurvivors, BLWString::Formatted(u"%d", mission->GetCounter("Injured Persons")));
    SetText(mGangster, BLWString::Formatted(u"%d", mission->GetCounter("Gangsters")));
}

void CQorNavigator::UpdateTurnState()
{
    QOR::Game* game = QOR::Game::GetInstance();
    const EFreeplay* freeplay = EFreeplay::GetController();
    // a finished match (its result forced) no longer changes turns
    if (!IsMatchRunningType(game->GetGameType()) || freeplay == nullptr || freeplay->GetForcedResult() != 0)
        return;
    const bool networkGame = IsNetworkGameType(game->GetGameType());
    // Outside a network game it counts as the local player's turn throughout. In one, the active
    // player's index has to match the local player's.
    const bool myTurn = !networkGame || game->GetActivePlayerIndex() == game->GetLocalPlayerIndex();
    if (CQorMPAlarm* alarm = CQorMPAlarm::GetInstance())
    {
        // The alarm needs a second player: with one player the branch below closes it even though
        // the turn is the local player's.
        if (myTurn && game->CountPlayers() >= 2)
            alarm->ShowAlarm();
        else
            alarm->CloseAlarm();
    }
    NavigatorNeighbours& neighbours = GetNavigatorNeighbours();
    // Runs on each update of another player's turn, not just when the turn passes, so a browser
    // opened in the meantime is closed again.
    if (!myTurn && neighbours.closeVehicleBrowsers)
        neighbours.closeVehicleBrowsers();
    if (neighbours.refreshVehicleInfoOrderButton)
        neighbours.refreshVehicleInfoOrderButton();
}

// ---- Set from outside

void CQorNavigator::SetCountdownText(const char* text)
{
    SetText(mCountdown, BLWString(text));
}

void CQorNavigator::SetCountdownColor(float r, float g, float b)
{
    if (mCountdown != nullptr)
        mCountdown->SetTextColor(BLColor(r, g, b, 1.0f));
}

// Works only on a UIQorBlinkText. Null or an element of another class fails the cast and the call
// has no effect.
void CQorNavigator::SetBlinking(UIElement* element, bool on, float period)
{
    if (auto* text = dynamic_cast<UIQorBlinkText*>(element))
        text->SetBlinking(on, period);
}

void CQorNavigator::SetCountdownBlinking(bool on, float period)
{
    SetBlinking(mCountdown, on, period);
}

void CQorNavigator::SetBudgetBlinking(bool on, float period)
{
    SetBlinking(mBudget, on, period);
}

void CQorNavigator::SetPointsBlinking(bool on, float period)
{
    SetBlinking(mPoints, on, period);
}

// The mode only tells on from off: 0 stops the blinking and 1 or 2 start it alike, with the
// seconds as the blink period. The budget and points versions work the same way.
void CQorNavigator::HighlightCountdown(int32_t mode, float seconds)
{
    SetBlinking(mCountdown, mode != 0, seconds);
}

void CQorNavigator::HighlightBudget(int32_t mode, float seconds)
{
    SetBlinking(mBudget, mode != 0, seconds);
}

void CQorNavigator::HighlightPoints(int32_t mode, float seconds)
{
    SetBlinking(mPoints, mode != 0, seconds);
}

void CQorNavigator::SetPointsText(const BLWString& text)
{
    // The separators are put into the string that is passed in, so a copy is formatted and the
    // caller's text stays unchanged.
    BLWString grouped = text;
    FormatNumberWithSeparator(grouped);
    SetText(mPoints, grouped);
}

void CQorNavigator::HideCountdownBackground(bool hide)
{
    SetVisible(mCountdownBackground, !hide);
}

void CQorNavigator::SetOpenButtonsBlinking(bool on)
{
    // Both buttons get the state although one is hidden, so the blinking carries on when the panel
    // opens or closes and the pair swaps.
    for (UIGeneralButton* button : {mOpen, mClose})
        if (button != nullptr)
            button->SetBlinking(on, false);
}

// Covers the menu, group and speed buttons and two of the tooltip buttons. The open and close
// buttons are left out, so the panel can still be slid while the rest is disabled.
void CQorNavigator::SetEnabledAll(bool enabled)
{
    SetEnabled(mMenu, enabled);
    for (UIGeneralButton* button : mGroups)
        SetEnabled(button, enabled);
    for (UIGeneralButton* button : mSpeed)
        SetEnabled(button, enabled);
    SetEnabled(mTimeOfDayTip, enabled);
    SetEnabled(mCountdownTip, enabled);
}

void CQorNavigator::DisableAll()
{
    SetEnabledAll(false);
}

void CQorNavigator::EnableAll()
{
    SetEnabledAll(true);
}

void CQorNavigator::SetupCampaign()
{
    SetTooltipId(mCountdownTip, "ID_TOOLTIP_COUNTDOWN");
    SetTooltipId(mTimeOfDayTip, "ID_TOOLTIP_TIME_CAMPAIGN");
    // The casts give the list one element type, which the compiler could not deduce from a mix of
    // button, text and element pointers.
    for (UIElement* element :
         {static_cast<UIElement*>(mBudgetTip), static_cast<UIElement*>(mScoreTip), mCountdownBackground,
          mBudgetIcon, mPointsIcon, static_cast<UIElement*>(mPoints)})
        SetVisible(element, false);
    for (UIGeneralButton* button : mSpeed)
        SetEnabled(button, true);
}

void CQorNavigator::AddIncomingIcon(int32_t category, int32_t vehicleType, int32_t crew, float travelTime)
{
    (void)category, (void)vehicleType, (void)crew, (void)travelTime;
}

void CQorNavigator::SetupFreeplay()
{
    SetTooltipId(mCountdownTip, "ID_TOOLTIP_COUNTDOWN");
    SetTooltipId(mTimeOfDayTip, "ID_TOOLTIP_TIME_FREEPLAY");
    SetTooltipId(mBudgetTip, "ID_TOOLTIP_BUDGET");
    SetTooltipId(mScoreTip, "ID_TOOLTIP_SCORE_FREEPLAY");
    for (UIElement* element :
         {static_cast<UIElement*>(mBudgetTip), static_cast<UIElement*>(mScoreTip), mCountdownBackground,
          mBudgetIcon, mPointsIcon, static_cast<UIElement*>(mPoints)})
        SetVisible(element, true);
    const QOR::Game* game = QOR::Game::GetInstance();
    const int32_t type = game != nullptr ? game->GetGameType() : 0;
    if (IsNetworkGameType(type))
    {
        // In a network game all speed buttons go off first; a host type such as 2 then gets button
        // 0 back, so it can pause but not change the speed.
        for (UIGeneralButton* button : mSpeed)
            SetEnabled(button, false);
        if (IsHostType(type))
            SetEnabled(mSpeed[0], true);
    }
    else
        for (UIGeneralButton* button : mSpeed)
            SetEnabled(button, true);
}

// ---- Speed and pause

void CQorNavigator::SetGameSpeed(int32_t index)
{
    QOR::Game* game = QOR::Game::GetInstance();
    // A client's click is dropped here, before the speed, the pause page or the buttons are
    // touched.
    if (game != nullptr && IsClientGameType(game->GetGameType()))
        return;
    if (index > 0)
    {
        // A speed below 1 means the game is paused, so it is resumed and the pause page hidden
        // first. The chosen speed is written after that, so index 2 ends as 2.0 whatever resuming
        // did to the variable.
        if (k7_gamespeed.GetFloat() < 1.0f)
            ClosePauseMenu();
        k7_gamespeed.SetFloat(static_cast<float>(index));
    }
    else
    {
        // Index 0 pauses through the game and does not write a speed of 0 itself.
        if (game != nullptr)
            game->Pause(false, true);
        if (CQorPausePage* page = CQorPausePage::GetInstance())
            page->Show();
        if (GetNavigatorNeighbours().pauseSupervisorVideo)
            GetNavigatorNeighbours().pauseSupervisorVideo();
    }
    // ClosePauseMenu() may have refreshed the display already, but before the new speed was
    // written, so it is needed again here.
    RefreshSpeedDisplay();
}

void CQorNavigator::UpdateSpeedButtons()
{
    // Everything is unchecked first and at most one button checked afterwards, so two speeds can't
    // show as active together.
    for (UIGeneralButton* button : mSpeed)
        if (UIToggleButton* toggle = button != nullptr ? button->AsToggleButton() : nullptr)
            toggle->SetChecked(false);
    const QOR::Game* game = QOR::Game::GetInstance();
    UIGeneralButton* on = nullptr;
    // A network game goes by its pause flag and not by the speed: button 0 is checked while
    // paused, and none while it runs.
    if (game != nullptr && IsNetworkGameType(game->GetGameType()))
        on = game->IsPaused() ? mSpeed[0] : nullptr;
    else
    {
        // the speed's whole part: a paused game runs at a tiny speed
        const float speed = k7_gamespeed.GetFloat();
        // The range is tested before the cast, since a negative value can't be turned into an
        // index. Speed 2.0 checks mSpeed[2], 0.5 checks mSpeed[0], and 4.0 or more checks none.
        if (speed >= 0.0f && speed < 4.0f)
            on = mSpeed[static_cast<size_t>(speed)];
    }
    if (UIToggleButton* toggle = on != nullptr ? on->AsToggleButton() : nullptr)
        toggle->SetChecked(true);
}

// Pauses, shows the pause page and, with showMenu, goes on through OnMenuButton(). That keeps its
// own conditions, so during a cut-scene the game pauses but no menu opens.
void CQorNavigator::OpenPauseMenu(bool showMenu)
{
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->Pause(false, true);
    CQorPausePage* page = CQorPausePage::GetInstance();
    if (page != nullptr)
        page->Show();
    if (showMenu)
    {
        if (page != nullptr)
            page->SetMenuMode();
        OnMenuButton();
    }
    if (GetNavigatorNeighbours().pauseSupervisorVideo)
        GetNavigatorNeighbours().pauseSupervisorVideo();
    RefreshSpeedDisplay();
}

// Undoes OpenPauseMenu() step by step: the game resumes, the page hides and the supervisor video
// goes on. The refresh comes last so that it reads the speed after resuming.
void CQorNavigator::ClosePauseMenu()
{
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->Resume();
    if (CQorPausePage* page = CQorPausePage::GetInstance())
        page->Hide();
    if (GetNavigatorNeighbours().resumeSupervisorVideo)
        GetNavigatorNeighbours().resumeSupervisorVideo();
    RefreshSpeedDisplay();
}

// Without campaign progress the answer is false, so the lock may be changed freely.
bool CQorNavigator::KeepsHudLock()
{
    const ECampaignProgress* progress = ECampaignProgress::GetInstance();
    return progress != nullptr && progress->KeepsHudLock();
}

bool CQorNavigator::AreHotkeysHeld()
{
    const QORInterface* gui = QORInterface::GetInstance();
    return gui != nullptr && gui->IsFirstStart();
}

// While the campaign progress keeps the lock, both directions are ignored: the call neither sets
// the lock nor lifts it.
void CQorNavigator::LockHudToBlinking(bool on)
{
    UIManager* manager = UIManager::GetInstance();
    if (manager == nullptr || KeepsHudLock())
        return;
    if (!on)
    {
        manager->UnlockButtons();
        return;
    }
    manager->LockToBlinkingButtons();
    // The map button is exempted from the lock, so the player can still use it while only blinking
    // buttons respond.
    if (CQorRadar* radar = CQorRadar::GetInstance())
        if (UIGeneralButton* mapButton = radar->GetMapButton())
            mapButton->SetLockExempt(true);
}

// Ties the stored flag, the HUD lock and the map button's blinking together. The blinking is set
// even when LockHudToBlinking() leaves the lock alone.
void CQorNavigator::SetPendingTargetMode(bool on)
{
    mPendingTarget = on;
    LockHudToBlinking(on);
    if (CQorRadar* radar = CQorRadar::GetInstance())
        if (UIGeneralButton* mapButton = radar->GetMapButton())
            mapButton->SetBlinking(on, false);
}

void CQorNavigator::RefreshOrderDisplay()
{
    QOR::Game* game = QOR::Game::GetInstance();
    const bool waiting = game != nullptr && !game->GetOrderStack().GetPendingAircraft().empty();
    // Acts only on a change. When the pending aircraft go from none to one the mode starts, a
    // second one changes nothing, and it ends when the list is empty again. No game counts as
    // nothing waiting.
    if (waiting != mPendingTarget)
        SetPendingTargetMode(waiting);
}

void CQorNavigator::OpenDepartment(int32_t department)
{
    // the training leads the player to the order menu's own buttons
    if (AreHotkeysHeld())
        return;
    if (GetNavigatorNeighbours().openDepartment)
        GetNavigatorNeighbours().openDepartment(department);
}

// ---- Input

void CQorNavigator::OnGroupClick(int32_t group, bool clear)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // A right press only clears: it returns here even for an empty group, so it can't fall through
    // and store the selection.
    if (clear)
    {
        if (scene->GroupHasMembers(group))
            scene->ClearGroup(group);
        return;
    }
    // A group with members is recalled and not overwritten. To give its button a new selection,
    // the group has to be cleared first; the next press on the empty group then stores what is
    // selected.
    if (scene->GroupHasMembers(group))
    {
        scene->RecallGroup(group);
        // The recall changes the selection, so the action bar is told to update its buttons.
        if (CQorActions* bar = CQorActions::GetInstance())
            bar->UpdateButtons(true);
    }
    else if (!scene->GetSelection().empty())
        scene->StoreGroup(group);
}

void CQorNavigator::OnMenuButton()
{
    if (!mCreated)
        return;
    const QOR::Game* game = QOR::Game::GetInstance();
    const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    // nothing during a cut-scene nor once the mission has ended
    if (mission == nullptr || mission->IsCutsceneMode() || mission->GetForcedResult() != 0)
        return;
    const bool network = IsNetworkGameType(game->GetGameType());
    if (game->IsFreeplay() || network)
    {
        // the quit menu opens and closes as with Escape, pausing and
        // resuming a single player's game
        if (const auto& escape = GetInputHooks().quitDialogEscape)
            escape(false);
        return;
    }
    // a campaign mission whose variables are all set is ending
    const MissionVariables& variables = const_cast<EMission*>(mission)->GetObjectives();
    // An empty list is tested separately, so a mission without such variables still opens its
    // menu, whatever AreAllSet() answers for it.
    if (!variables.GetObjectives().IsEmpty() && variables.AreAllSet())
        return;
    ToggleDialog(QORInterface::GetFrontDialog(QorFront::kMainMenuInGame), QorDialogKind::kSliding);
}

// OnMenuButton() toggles, so in a campaign a menu that is already open has to be caught here or
// the call would close it. Freeplay and network games go straight on to the quit menu.
void CQorNavigator::OpenInGameMenu()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    const bool campaign = game != nullptr && !game->IsFreeplay() && !IsNetworkGameType(game->GetGameType());
    const auto* menu =
        dynamic_cast<const CQorSlidingDialog*>(QORInterface::GetFrontDialog(QorFront::kMainMenuInGame));
    if (campaign && menu != nullptr && menu->IsAttached() && menu->IsOpen())
        return;
    OnMenuButton();
}

bool CQorNavigator::OnEvent(const UIEvent& event)
{
    UIBase* source = event.GetSource();
    const int32_t kind = event.GetType();
    // Elements missing from the layout are null in the members, so a null source must not reach
    // the comparisons or it would match one of them.
    if (source != nullptr)
    {
        for (int32_t i = 0; i < kGroupCount; ++i)
        {
            if (source != mGroups[static_cast<size_t>(i)])
                continue;
            // Left press stores or recalls, right press clears. Other event kinds from a group
            // button match nothing further down and end in the base class.
            if (kind == kUIEventPress || kind == kUIEventRightPress)
            {
                OnGroupClick(i, kind == kUIEventRightPress);
                return true;
            }
        }
        for (int32_t i = 0; i < kSpeedCount; ++i)
            if (source == mSpeed[static_cast<size_t>(i)] && kind == kUIEventPress)
            {
                SetGameSpeed(i);
                return true;
            }
        if (source == mMenu && kind == kUIEventPress)
        {
            OnMenuButton();
            return true;
        }
        // The slide buttons react to the release, unlike the others, which react to the press.
        if ((source == mOpen || source == mClose) && kind == kUIEventRelease)
        {
            ToggleOpen();
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}

// ---- Hooks

namespace
{

// The mission's countdown entries as they were before the navigator's (the
// stand-in that keeps the values): still called, and put back at removal.
std::function<void(const BLString&)> g_previousCountdownText;
std::function<void(float, float, float, float)> g_previousCountdownColor;

} // namespace

// Needs a RemoveHooks() between two calls. A second call in a row would save the navigator's own
// countdown entries as the previous ones, and they would then call themselves without end.
void CQorNavigator::InstallHooks()
{
    MissionHooks& mission = GetMissionHooks();
    g_previousCountdownText = mission.setCountdownText;
    g_previousCountdownColor = mission.setCountdownColor;
    mission.setCountdownText = [](const BLString& text)
    {
        if (g_previousCountdownText)
            g_previousCountdownText(text);
        // A string without a buffer is passed on as "", so the countdown text is emptied and no
        // null pointer gets through.
        if (CQorNavigator* navigator = GetInstance())
            navigator->SetCountdownText(text.GetText() != nullptr ? text.GetText() : "");
    };
    mission.setCountdownColor = [](float red, float green, float blue, float alpha)
    {
        if (g_previousCountdownColor)
            g_previousCountdownColor(red, green, blue, alpha);
        // The alpha goes only to the previous entry; the navigator's countdown is drawn with an
        // alpha of 1.
        if (CQorNavigator* navigator = GetInstance())
            navigator->SetCountdownColor(red, green, blue);
    };
    GameHooks& game = GetGameHooks();
    game.openPauseMenu = []
    {
        if (CQorNavigator* navigator = GetInstance())
            navigator->OpenPauseMenu(false);
    };
    game.closePauseMenu = []
    {
        if (CQorNavigator* navigator = GetInstance())
            navigator->ClosePauseMenu();
    };
    game.endOrderPlacement = []
    {
        CQorNavigator* navigator = GetInstance();
        if (navigator == nullptr)
            return;
        // Leaving the pending target mode also clears its flag and the map button's blinking.
        // Without that mode there is only the lock to lift.
        if (navigator->IsPendingTargetMode())
            navigator->SetPendingTargetMode(false);
        else
            navigator->LockHudToBlinking(false);
    };
    game.refreshOrderDisplay = []
    {
        if (CQorNavigator* navigator = GetInstance())
            navigator->RefreshOrderDisplay();
    };
    SessionHooks& session = GetSessionHooks();
    session.highlightCountdown = [](int32_t mode, float seconds)
    {
        if (CQorNavigator* navigator = GetInstance())
            navigator->HighlightCountdown(mode, seconds);
    };
    session.highlightBudget = [](int32_t mode, float seconds)
    {
        if (CQorNavigator* navigator = GetInstance())
            navigator->HighlightBudget(mode, seconds);
    };
    session.highlightPoints = [](int32_t mode, float seconds)
    {
        if (CQorNavigator* navigator = GetInstance())
            navigator->HighlightPoints(mode, seconds);
    };
    // the navigator's block of the save game: it keeps nothing across a
    // save, so its block is empty (it stays in the order of the blocks)
    SaveGameHooks& saved = GetSaveGameHooks();
    saved.navigator.write = [](EArchive*) { return true; };
    saved.navigator.read = [](EArchive*) { return true; };
    InputHooks& input = GetInputHooks();
    // Unlike OpenPauseMenu(), this pair shows and hides the page and drives the video but does not
    // pause or resume the game itself.
    input.showPausePage = []
    {
        if (CQorPausePage* page = CQorPausePage::GetInstance())
            page->Show();
        if (GetNavigatorNeighbours().pauseSupervisorVideo)
            GetNavigatorNeighbours().pauseSupervisorVideo();
        RefreshSpeedDisplay();
    };
    input.resumeFromPausePage = []
    {
        if (CQorPausePage* page = CQorPausePage::GetInstance())
            page->Hide();
        if (GetNavigatorNeighbours().resumeSupervisorVideo)
            GetNavigatorNeighbours().resumeSupervisorVideo();
        RefreshSpeedDisplay();
    };
    GetControllerHooks().refreshTurnDisplay = []
    {
        if (CQorMPAlarm* alarm = CQorMPAlarm::GetInstance())
            alarm->RefreshList();
    };
    GetSessionHooks().holdNavigator = [](bool held)
    {
        if (CQorNavigator* navigator = GetInstance())
            navigator->SetUpdatesHeld(held);
    };
}

// The countdown entries get back what InstallHooks() found there, while the others are emptied.
// The saved copies are dropped too, so they don't keep the old callbacks alive.
void CQorNavigator::RemoveHooks()
{
    MissionHooks& mission = GetMissionHooks();
    mission.setCountdownText = g_previousCountdownText;
    mission.setCountdownColor = g_previousCountdownColor;
    g_previousCountdownText = nullptr;
    g_previousCountdownColor = nullptr;
    GameHooks& game = GetGameHooks();
    game.openPauseMenu = nullptr;
    game.closePauseMenu = nullptr;
    game.endOrderPlacement = nullptr;
    game.refreshOrderDisplay = nullptr;
    SessionHooks& session = GetSessionHooks();
    session.highlightCountdown = nullptr;
    session.highlightBudget = nullptr;
    session.highlightPoints = nullptr;
    // A default-made part replaces both the write and the read entry at once.
    GetSaveGameHooks().navigator = SceneArchivePart();
    GetInputHooks().showPausePage = nullptr;
    GetInputHooks().resumeFromPausePage = nullptr;
    GetControllerHooks().refreshTurnDisplay = nullptr;
    GetSessionHooks().holdNavigator = nullptr;
}

// True only if all the entries named here are filled. The order display, highlight and save game
// entries are left to OrderAndHighlightHooksInstalled(), so a full check needs both.
bool CQorNavigator::HooksInstalled()
{
    const GameHooks& game = GetGameHooks();
    const InputHooks& input = GetInputHooks();
    return game.openPauseMenu && game.closePauseMenu && game.endOrderPlacement && input.showPausePage &&
           input.resumeFromPausePage && GetControllerHooks().refreshTurnDisplay &&
           GetMissionHooks().setCountdownText && GetMissionHooks().setCountdownColor &&
           GetSessionHooks().holdNavigator;
}

bool CQorNavigator::OrderAndHighlightHooksInstalled()
{
    const SessionHooks& session = GetSessionHooks();
    return GetGameHooks().refreshOrderDisplay && session.highlightCountdown && session.highlightBudget &&
           session.highlightPoints && GetSaveGameHooks().navigator.IsInstalled();
}
