#pragma once
// The small sliding window of a network match that tells whose turn it is:
// in list mode the connected players with the active one in red, in alarm
// mode (the local player's turn) the turn time left and a button that
// passes the turn on. The navigator switches the modes every frame. A
// window the player opened stays open when the alarm ends.
//
// Layout "base:gui/Supervisor/MPAlarm.xml". One instance at a time,
// reached through GetInstance. Main thread only.

#include "gui/front/QorSlidingDialog.h"

#include <array>
#include <cstdint>

class UIStaticText;

class CQorMPAlarm : public CQorSlidingDialog
{
public:
    static constexpr int32_t kRows = 4;
    static constexpr float kSlideTime = 0.2f;
    // The turn time without a freeplay.
    static constexpr float kDefaultTurnTime = 60.0f;

    CQorMPAlarm();
    ~CQorMPAlarm() override;
    CQorMPAlarm(const CQorMPAlarm&) = delete;
    CQorMPAlarm& operator=(const CQorMPAlarm&) = delete;

    static CQorMPAlarm* GetInstance();
    // The turn's time limit: the freeplay's "TimeActivePlayerSwitchMP", or
    // kDefaultTurnTime.
    static float TurnTimeLimit();
    // "%02dm : %02ds" of whole seconds.
    static BLWString FormatCountdown(int32_t seconds);

    // UIBase
    const char* GetClassName() const override { return "CQorMPAlarm"; }
    bool OnEvent(const UIEvent& event) override;
    void Update() override;
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog
    void SlideIn(float delay) override;
    void SlideOut() override;

    void ShowAlarm();
    void CloseAlarm();

    bool IsAlarmShown() const { return mAlarmShown; }
    bool IsOpenedByUser() const { return mOpenedByUser; }
    UIStaticText* GetRow(int32_t index) const { return mRows[static_cast<size_t>(index)]; }
    UIStaticText* GetCountdownText() const { return mCountdown; }

    // The player rows: the connected players packed from row 0, the
    // active one in red.
    void RefreshList();

private:
    UIElement* mOpen = nullptr;
    UIElement* mClose = nullptr;
    UIStaticText* mCountdown = nullptr;
    UIElement* mNext = nullptr;
    UIElement* mListBox = nullptr;
    UIElement* mAlarmBox = nullptr;
    std::array<UIStaticText*, kRows> mRows{};
    // alarm mode: the seconds shown last; list mode: the game time of the
    // last list refresh
    float mShownValue = 0.0f;
    bool mAlarmShown = false;
    bool mOpenedByUser = false;
};
