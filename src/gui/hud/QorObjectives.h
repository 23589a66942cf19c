#pragma once
// The objectives window: it slides down from the top centre of the screen.
// In a campaign mission it lists the mission's objectives with a check box
// each; in freeplay the incidents of the running game, newest first, with
// the time of day at which each began, coloured by state, and a button per
// row that flies the camera to the incident; in a network game a second tab
// holds the chat. A button replays the last hint. It hosts the message
// ticker's line and peeks out (57 of its 214 rows) when an incident arrives
// or the ticker has something to show while it is closed.
//
// One instance, made with the in-game interface and reached through
// GetInstance. Main thread only.

#include "ge_baselib/BLColor.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/QorMessageTicker.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>

class EArchive;
class UIElement;
class UISelectable;
class UIStaticText;
class UITextEdit;
class UIToggleButton;

// One incident of the freeplay list.
struct ObjectiveEntry
{
    BLWString textId;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    float position[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t objectId = -1;
    int32_t key = 0;
    // 0 running, 1 solved, 2 failed
    int32_t state = 0;
    int32_t value = 0;
    int32_t reserved = 0;
};

class CQorObjectives : public CQorSlidingDialog, public ITickerHost
{
public:
    static constexpr const char* kLayout = "base:gui/Objectives/objectives.xml";
    static constexpr float kWidth = 676.0f;
    static constexpr float kHeight = 214.0f;
    static constexpr float kClosedY = 20.0f - kHeight;
    static constexpr float kPeekY = -157.0f;
    static constexpr float kSlideTime = 0.3f;
    static constexpr int32_t kMaxEntries = 20;
    static constexpr int32_t kVisibleRows = 4;
    static constexpr int32_t kChatLines = 5;

    enum class Mode : int32_t
    {
        kCampaign,
        kFreeplay,
    };
    enum Colour : int32_t
    {
        kColourMission,
        kColourRunning,
        kColourRunningHighlighted,
        kColourFailed,
        kColourFailedHighlighted,
        kColourSolved,
        kColourSolvedHighlighted,
        kColourCount,
    };

    CQorObjectives();
    ~CQorObjectives() override;
    CQorObjectives(const CQorObjectives&) = delete;
    CQorObjectives& operator=(const CQorObjectives&) = delete;

    static CQorObjectives* GetInstance();

    // UIBase
    const char* GetClassName() const override { return "CQorObjectives"; }
    // The slide; the rows too while no base window drives them.
    void Update() override;
    // The rows of the frame, while the game exists and the window is open:
    // the base window's frame drives them (and the ticker) when it is there.
    void UpdateContent();
    // UIElement: the layout's elements go with it.
    void Detach() override;
    // UIDialog
    bool Create() override;
    // UIEventListener
    bool OnEvent(const UIEvent& event) override;
    // CQorSlidingDialog
    void AddChatLine(const BLWString& sender, const BLWString& text) override;

    // ---- The incidents.
    void AddEntry(const BLWString& textId, const float position[4], int32_t objectId, int32_t key);
    // An entry made by its caller, time of day included (a script's
    // message: its three values stand where an incident keeps its
    // position, its tag where an incident keeps its object).
    void AddEntry(ObjectiveEntry entry);
    // Every entry with the key is solved or failed with the value; false
    // when none has the key.
    bool SetEntryState(int32_t key, bool solved, int32_t value);
    // ---- The chat, the hint and the texts.
    void ClearChat();
    void SetLastHint(const BLWString& name, bool isSupervisor);
    void SetMainText(const char* textId);
    // ---- The set-ups of a game's start and end.
    void SetupFreeplay();
    void SetupFreeplayCampaign();
    void SetupCampaign();
    void ResetTabs();
    void OpenChatInput(float value);
    // The two tabs' view: objectives (0) or chat (1).
    void UpdateTabs();
    // The open and close buttons' action.
    void ToggleOpen();
    // Slides out with the content hidden and the open button shown.
    void SlideOutWhole();
    // Slides out with the open button shown in place of the close button;
    // the content stays as it is, so a later slide-in shows it again.
    void SlideClosed();
    // The rows are drawn again from the next frame on.
    void Refresh() { mDirty = true; }
    // A collapsed window (only its top showing) takes its whole height again.
    void RestoreCollapsed() { RestoreFromPeek(); }
    // The option byte the scripts set (1 at start; the tutorial's message
    // box sets 0 while it stands).
    void SetOptionByte(uint8_t value) { mOptionByte = value; }
    uint8_t GetOptionByte() const { return mOptionByte; }
    // The mouse wheel over the window: towards the newest (kind 1000) or
    // the older entries (kind 1001).
    void Scroll(int32_t kind);
    // The camera button of a visible row flies the camera to its incident.
    void FlyToRow(int32_t row);
    // "BtnAgain".
    void PlayHintAgain();

    bool WriteState(EArchive* archive);
    // Fails on a damaged record and keeps the list as it was.
    bool ReadState(EArchive* archive);
    // The saved record of a list, front first, and its reading (the list
    // stays as it was on a damaged record).
    static bool WriteEntries(EArchive* archive, const std::deque<ObjectiveEntry>& entries);
    static bool ReadEntries(EArchive* archive, std::deque<ObjectiveEntry>& entries);

    // ITickerHost
    bool IsTickerHostOpen() const override { return IsOpen(); }
    bool IsTickerHostSliding() const override { return IsSliding(); }
    bool IsOpenedForTicker() const override { return mOpenedForTicker; }
    void SetWantedByTicker(bool wanted) override { mWantedByTicker = wanted; }
    void OpenTickerView() override;
    void CloseTickerView() override;
    void CloseForTicker() override;

    // ---- What the rows and tests read.
    Mode GetMode() const { return mMode; }
    int32_t GetTab() const { return mTab; }
    int32_t GetEntryCount() const { return static_cast<int32_t>(mEntries.size()); }
    const ObjectiveEntry& GetEntry(int32_t index) const { return mEntries[static_cast<size_t>(index)]; }
    int32_t GetListCount() const { return mListCount; }
    int32_t GetScroll() const { return mScroll; }
    bool IsPeeking() const { return mPeeking; }
    bool IsWantedByTicker() const { return mWantedByTicker; }
    const BLWString& GetChatLine(int32_t line) const { return mChatLines[static_cast<size_t>(line)]; }
    const BLWString& GetLastHint() const { return mLastHint; }
    const BLColor& GetColour(Colour colour) const { return mColours[colour]; }
    UIStaticText* GetIncidentText(int32_t row) const { return mFPText[static_cast<size_t>(row)]; }
    UISelectable* GetIncidentButton(int32_t row) const { return mFPButton[static_cast<size_t>(row)]; }
    UIStaticText* GetChatText() const { return mTextBox; }
    UITextEdit* GetInput() const { return mInput; }
    UISelectable* GetButton(const char* id) const;
    // The width of a chat text in the chat box's font (virtual units); the
    // default measures with the text manager.
    void SetChatMeasure(std::function<float(const BLWString&)> measure);

private:
    void FindElements();
    void ReadColours();
    void UpdateIncidentRows();
    void UpdateCampaignRows();
    void Peek();
    void RestoreFromPeek();
    void SlideInWhole();
    void EmptyList();
    void ShowChatLines();
    // Splits the formatted line into pieces that fit one line of the chat.
    std::deque<BLWString> BreakChatLine(const BLWString& line) const;
    float MeasureChat(const BLWString& text) const;

    Mode mMode = Mode::kCampaign;
    int32_t mTab = 0;
    std::deque<ObjectiveEntry> mEntries;
    int32_t mListCount = 0;
    int32_t mScroll = 0;
    int32_t mLastScroll = 0;
    bool mDirty = false;
    bool mPeeking = false;
    uint8_t mOptionByte = 1;
    bool mWantedByTicker = false;
    bool mOpenedForTicker = false;
    bool mTickerBound = false;
    std::array<BLWString, kChatLines> mChatLines;
    BLWString mLastHint;
    bool mLastHintIsSupervisor = false;
    std::array<BLColor, kColourCount> mColours;
    std::function<float(const BLWString&)> mChatMeasure;

    // the layout's elements (null while the dialog is not attached)
    UIElement* mBoxObjectives = nullptr;
    UIElement* mChatBox = nullptr;
    UISelectable* mBtnOpen = nullptr;
    UISelectable* mBtnClose = nullptr;
    UISelectable* mBtnChat = nullptr;
    UISelectable* mBtnObjectives = nullptr;
    UIStaticText* mTextBox = nullptr;
    UITextEdit* mInput = nullptr;
    UISelectable* mBtnAgain = nullptr;
    UIStaticText* mHeadline = nullptr;
    UIElement* mBackgroundSingle = nullptr;
    UIElement* mBackgroundTeam = nullptr;
    UIStaticText* mMainText = nullptr;
    std::array<UIToggleButton*, 6> mCheck{};
    std::array<UIStaticText*, 6> mVis6Text{};
    std::array<UISelectable*, 6> mVis6Button{};
    std::array<UIStaticText*, 3> mVis3Text{};
    std::array<UISelectable*, 3> mVis3Button{};
    std::array<UIStaticText*, kVisibleRows> mFPText{};
    std::array<UISelectable*, kVisibleRows> mFPButton{};
};
