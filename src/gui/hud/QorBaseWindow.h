#pragma once
// The pull-down panel at the top edge of the HUD that hosts the objectives
// list, the quest rows and the tips scroller. It slides between three
// heights (open 0, half open -150, closed -200) in 0.2 s, opens on request
// (the toggle key, the freeplay's quests, a timed map hint), closes unless
// it is kept open, never slides together with the vehicle info window (an
// open request waits until that window has slid out), and drives the
// per-frame update of the ticker and the objectives.
//
// Layout "base:gui/BaseWindow/BaseWindow.xml". One instance at a time,
// reached through GetInstance; the game reaches it through the hooks that
// InstallHooks sets (the toggle key, the save record). Main thread only.

#include "gui/hud/QorTipsScroller.h"
#include "ui/UIDialog.h"

#include <array>
#include <cstdint>
#include <functional>

class CQorSlidingDialog;
class EArchive;
class UIStaticText;

// What the base window drives in HUD windows that are not its own; empty
// while they are not there, and then nothing happens.
struct BaseWindowNeighbours
{
    // The message ticker and the objectives window take their frame.
    std::function<void()> updateTickerAndObjectives;
};

BaseWindowNeighbours& GetBaseWindowNeighbours();

// The campaign's quest rows inside the base window: made with the HUD, it
// keeps the ten rows' elements, disables their buttons and reads the normal
// quest colour; nothing refreshes the rows afterwards.
class CQorQuestsBox
{
public:
    static constexpr int32_t kRows = 10;

    bool Create(UIElement* window);
    const uint8_t* GetNormalColor() const { return mNormalColor; }
    UIElement* GetBox() const { return mBox; }
    UIElement* GetButton(int32_t row) const { return mRows[static_cast<size_t>(row)].button; }

private:
    struct Row
    {
        UIElement* text = nullptr;
        UIElement* button = nullptr;
        UIElement* buy = nullptr;
    };

    UIElement* mBox = nullptr;
    std::array<Row, kRows> mRows{};
    uint8_t mNormalColor[4] = {255, 255, 255, 255};
};

class CQorBaseWindow : public UINonModalDialog
{
public:
    static constexpr const char* kLayout = "base:gui/BaseWindow/BaseWindow.xml";
    static constexpr float kOpenHeight = 0.0f;
    static constexpr float kHalfOpenHeight = -150.0f;
    static constexpr float kClosedHeight = -200.0f;
    static constexpr float kSlideTime = 0.2f;
    static constexpr int32_t kButtons = 5;
    static constexpr int32_t kAwardRows = 4;

    enum State : int32_t
    {
        kClosed = 0,
        kHalfOpen = 1,
        kOpen = 2,
    };

    CQorBaseWindow();
    ~CQorBaseWindow() override;

    static CQorBaseWindow* GetInstance();
    // A base window is on the screen and its frame drives the ticker and
    // the objectives window (else they run from their own frames).
    static bool DrivesNeighbours();

    const char* GetClassName() const override { return "CQorBaseWindow"; }
    bool Create() override;
    void Update() override;

    // Opens for the reason `mode` (an open window only takes the mode);
    // while the vehicle info window is open, that one slides out first.
    void StartOpening(int32_t mode);
    // Closes (forced, or when nothing keeps it open), else goes half open.
    void UpdateOpenState(bool forceClose);
    void SetClosedImmediately(bool forceClose);
    // A new hint mode opens the window for it after `delay` seconds unless
    // the window is open in that mode meanwhile.
    void SetHintMode(int32_t mode, float delay);
    // The game's toggle key: closes a window open in mode 2, else opens it
    // in mode 2.
    void Toggle();
    // The HUD's reset at a game start: closed at once, nothing keeps it
    // open, no hint.
    void ResetForGameStart();
    // A tutorial-style mission starts: no page is chosen any more (the
    // toggle key opens the objectives again); the window does not move.
    void ResetSelection() { mOpenMode = 0; }

    // The save record: keep-open flag (byte), open mode (int32).
    bool WriteState(EArchive* archive) const;
    // Reads both first: a short record changes nothing and is false.
    bool ReadState(EArchive* archive);

    int32_t GetState() const { return mState; }
    int32_t GetOpenMode() const { return mOpenMode; }
    int32_t GetHintMode() const { return mHintMode; }
    bool IsSlidingNow() const { return mSliding; }
    bool IsOpenPending() const { return mPendingOpen; }
    bool IsKeptOpen() const { return mKeepOpen != 0 || mKeepOpen2 != 0; }
    void SetKeepOpen(bool keep) { mKeepOpen = keep ? 1 : 0; }
    float GetHeight() const;
    UIElement* GetButton(int32_t index) const;
    // The award row's container, name and stars texts (0 to 3); null when
    // the layout lacks it.
    UIElement* GetAwardRow(int32_t index) const;
    UIStaticText* GetAwardName(int32_t index) const;
    UIStaticText* GetAwardStars(int32_t index) const;
    CQorTipsScroller& GetTipsScroller() { return mTips; }
    const CQorQuestsBox& GetQuestsBox() const { return mQuests; }

    // The window whose slide the base window waits for; null: the in-game
    // set's vehicle info window.
    void SetVehicleInfo(CQorSlidingDialog* info) { mVehicleInfo = info; }

    static void InstallHooks();
    static void RemoveHooks();
    static bool HooksInstalled();

private:
    CQorSlidingDialog* VehicleInfo() const;

    struct AwardRow
    {
        UIStaticText* name = nullptr;
        UIStaticText* stars = nullptr;
        UIElement* row = nullptr;
    };

    void SetHeight(float height);
    void BeginSlide(int32_t state);
    void SlideDown();
    void SetOpenButtons(bool open);
    void UpdateAwardRows();
    // The tutorial's instruction line hides while the window opens.
    void SetInstructionShown(bool shown);

    CQorSlidingDialog* mVehicleInfo = nullptr;
    std::array<AwardRow, kAwardRows> mAwards{};
    UIElement* mOpen = nullptr;
    UIElement* mClose = nullptr;
    int32_t mState = kClosed;
    bool mSliding = false;
    uint8_t mKeepOpen = 0;
    bool mPendingOpen = false;
    uint8_t mKeepOpen2 = 0;
    float mSlideTime = 0.0f;
    float mSlideStart = 0.0f;
    // before the first fill: the first frame in mode 6 fills the rows
    float mAwardsTime = -1.0f;
    double mHintStart = 0.0;
    float mHintDelay = 0.0f;
    int32_t mOpenMode = 0;
    std::array<UIElement*, kButtons> mButtons{};
    int32_t mHintMode = 0;
    // the parts that live in the window's layout
    CQorTipsScroller mTips;
    CQorQuestsBox mQuests;
};
