#pragma once
// The HUD bar at the lower right: the mission countdown, the elapsed time
// or the time of day, the budget, the freeplay points, the injured and
// gangster counters, the six unit-group buttons, the four game-speed
// buttons and the menu button. It switches the multiplayer alarm between
// its list and its alarm from the turn state of a match, and pauses and
// resumes the game together with the pause page.
//
// Layout "base:gui/Navigator/navigator.xml". One instance at a time,
// reached through GetInstance; the game reaches it through the hooks that
// InstallHooks sets (they answer as without a navigator while there is
// none). Main thread only.

#include "gui/front/QorSlidingDialog.h"

#include <array>
#include <cstdint>
#include <functional>

class UIGeneralButton;
class UIStaticText;
class UIQorBlinkText;

// What the navigator asks of HUD windows that are not its own; each is
// empty while that window is not built, and then nothing happens.
struct NavigatorNeighbours
{
    // The supervisor window is open and its video pauses / goes on.
    std::function<void()> pauseSupervisorVideo;
    std::function<void()> resumeSupervisorVideo;
    // The department vehicle browsers slide out when they are open.
    std::function<void()> closeVehicleBrowsers;
    // The vehicle info window's order button takes its enabled state.
    std::function<void()> refreshVehicleInfoOrderButton;
    // The order menu opens a department (0 fire, 1 police, 2 ambulance,
    // 3 technical rescue).
    std::function<void(int32_t department)> openDepartment;
};

NavigatorNeighbours& GetNavigatorNeighbours();

class CQorNavigator : public CQorSlidingDialog
{
public:
    static constexpr int32_t kGroupCount = 6;
    static constexpr int32_t kSpeedCount = 4;
    static constexpr float kSlideTime = 0.15f;

    CQorNavigator();
    ~CQorNavigator() override;
    CQorNavigator(const CQorNavigator&) = delete;
    CQorNavigator& operator=(const CQorNavigator&) = delete;

    static CQorNavigator* GetInstance();
    static void InstallHooks();
    static void RemoveHooks();
    static bool HooksInstalled();
    // The order display, the three highlights and the save game's block.
    static bool OrderAndHighlightHooksInstalled();

    // "%02d:%02d" of the game ticks (20 a second): minutes and seconds.
    static BLWString FormatTicks(int32_t ticks);

    // UIBase
    const char* GetClassName() const override { return "CQorNavigator"; }
    bool OnEvent(const UIEvent& event) override;
    void Update() override;
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog: sliding in hides "btnOpen" and shows "btnClose",
    // sliding out the reverse.
    void SlideIn(float delay) override;
    void SlideOut() override;

    void SetCountdownText(const char* text);
    void SetCountdownColor(float r, float g, float b);
    void SetCountdownBlinking(bool on, float period);
    void SetBudgetBlinking(bool on, float period);
    void SetPointsBlinking(bool on, float period);
    void SetPointsText(const BLWString& text);
    // The highlight of "countdown", "Budget" and "points": a mode other
    // than 0 makes the text pulse for the seconds given, 0 ends it.
    void HighlightCountdown(int32_t mode, float seconds);
    void HighlightBudget(int32_t mode, float seconds);
    void HighlightPoints(int32_t mode, float seconds);
    void HideCountdownBackground(bool hide);
    void SetOpenButtonsBlinking(bool on);
    void DisableAll();
    void EnableAll();
    void SetupCampaign();
    void SetupFreeplay();
    // An ordered unit on its way (category 0 road, 1 water, 2 air; vehicle
    // type, crew count, travel time). Its icon belongs on the map overlay's
    // approach paths, and the overlay makes no icon elements, so nothing
    // shows; in the freeplay's missions sub-mode not even that is asked.
    void AddIncomingIcon(int32_t category, int32_t vehicleType, int32_t crew, float travelTime);
    void ToggleOpen();
    // The menu button's in-game menu, left open when the campaign's in-game
    // menu already is (a spoken "main menu" opens it, never closes it).
    void OpenInGameMenu();
    void OpenPauseMenu(bool showMenu);
    void ClosePauseMenu();
    void SetGameSpeed(int32_t index);
    void UpdateSpeedButtons();
    // Unless the running campaign mission keeps the HUD's lock: on lets
    // only blinking buttons (and the radar's map) react, off ends that.
    void LockHudToBlinking(bool on);
    // The pending-target mode of orders that wait for their target: on
    // locks the HUD to its blinking buttons and makes the radar's map
    // button blink; off ends both.
    void SetPendingTargetMode(bool on);
    bool IsPendingTargetMode() const { return mPendingTarget; }
    // The order display follows the order stack: the pending-target mode
    // stays on only while parked orders still wait for their target.
    void RefreshOrderDisplay();
    // The running campaign mission keeps the HUD locked to its blinking
    // buttons; the navigator then never lifts the lock.
    static bool KeepsHudLock();
    // The navigator's department requests (voice and console) do nothing
    // while the HUD's first-start flag is up (a tutorial-style start, until
    // the next mission is loaded); Escape's in-game menu is not held.
    static bool AreHotkeysHeld();
    // While held (a full-screen video between two missions) the navigator
    // neither slides nor refreshes anything.
    void SetUpdatesHeld(bool held) { mUpdatesHeld = held; }
    bool AreUpdatesHeld() const { return mUpdatesHeld; }
    void OpenFireDept() { OpenDepartment(0); }
    void OpenPolice() { OpenDepartment(1); }
    void OpenAmbulance() { OpenDepartment(2); }
    void OpenCivilProtection() { OpenDepartment(3); }

    bool IsCreated() const { return mCreated; }
    UIGeneralButton* GetGroupButton(int32_t index) const { return mGroups[static_cast<size_t>(index)]; }
    UIGeneralButton* GetSpeedButton(int32_t index) const { return mSpeed[static_cast<size_t>(index)]; }

private:
    void OpenDepartment(int32_t department);
    void OnGroupClick(int32_t group, bool clear);
    void OnMenuButton();
    void UpdateGroupButtons();
    void UpdateTexts();
    void UpdateTurnState();
    void SetBlinking(UIElement* element, bool on, float period);
    void SetEnabledAll(bool enabled);

    bool mUpdatesHeld = false;
    bool mPendingTarget = false;
    UIGeneralButton* mOpen = nullptr;
    UIGeneralButton* mClose = nullptr;
    UIStaticText* mSurvivors = nullptr;
    UIStaticText* mGangster = nullptr;
    UIStaticText* mTimeOfDay = nullptr;
    UIStaticText* mCountdown = nullptr;
    UIStaticText* mBudget = nullptr;
    UIStaticText* mPoints = nullptr;
    UIGeneralButton* mMenu = nullptr;
    std::array<UIGeneralButton*, kGroupCount> mGroups{};
    std::array<UIGeneralButton*, kSpeedCount> mSpeed{};
    UIElement* mCountdownBackground = nullptr;
    UIGeneralButton* mTimeOfDayTip = nullptr;
    UIGeneralButton* mCountdownTip = nullptr;
    UIGeneralButton* mBudgetTip = nullptr;
    UIGeneralButton* mScoreTip = nullptr;
    UIGeneralButton* mVictimsTip = nullptr;
    UIGeneralButton* mGangsterTip = nullptr;
    UIElement* mBudgetIcon = nullptr;
    UIElement* mPointsIcon = nullptr;
    bool mCreated = false;
};
