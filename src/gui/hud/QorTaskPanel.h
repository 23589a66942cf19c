#pragma once
// The quest task panel of a campaign mission played on a freeplay map: a
// small window at the left edge that names the current task (state 0), the
// finished quest (state 1) or a task's special message (state 5). A state
// shows for a given time and then the panel slides out; no time keeps it
// until another state comes. Asking again for the state it already has
// changes nothing: neither its time nor its place (so a special message
// asked for every tick shows once).
//
// One instance, made with the in-game interface and reached through
// GetInstance; the freeplay controller reaches it through the session
// hooks that the HUD's message hooks install, and the panel reads the
// controller's quest. Main thread only.

#include "ge_baselib/BLWString.h"
#include "gui/front/QorSlidingDialog.h"

#include <cstdint>
#include <functional>

class UIStaticText;

class CQorTaskPanel : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/TaskPanel/TaskPanel.xml";
    static constexpr float kSlideTime = 0.3f;
    static constexpr float kTop = 230.0f;

    enum State : int32_t
    {
        kNoState = -1,
        kCurrentTask = 0,
        kAllDone = 1,
        kSpecialMessage = 5,
    };

    CQorTaskPanel();
    ~CQorTaskPanel() override;

    static CQorTaskPanel* GetInstance();

    // UIBase
    const char* GetClassName() const override { return "CQorTaskPanel"; }
    void Update() override;
    // UIDialog
    bool Create() override;
    // UIElement
    void Detach() override;

    // Slides the panel open unless it is open.
    void StartOpening();
    // Shows the state for `seconds` (0 or less: until another state); the
    // state it has already changes nothing. An unknown state is ignored.
    void ShowState(int32_t state, float seconds);
    // At a game's end: no state, closed at once.
    void Reset();

    // The text id of the quest's current task (empty when none); the panel
    // shows it in states 0 and 5 and follows it while it changes. Without a
    // query: the freeplay controller's first campaign task not done.
    void SetCurrentTaskQuery(std::function<BLWString()> query) { mCurrentTask = std::move(query); }

    int32_t GetState() const { return mState; }
    // Seconds left before the panel slides out; 0 when it has no end.
    float GetTimeLeft() const { return mTimeLeft; }
    UIStaticText* GetTitle() const { return mTitle; }
    UIStaticText* GetText() const { return mText; }

    static const char16_t* TitleOf(int32_t state);

private:
    BLWString CurrentTask() const;
    void RefreshTexts();

    int32_t mState = kNoState;
    float mTimeLeft = 0.0f;
    bool mTimed = false;
    BLWString mShownTask;
    UIStaticText* mTitle = nullptr;
    UIStaticText* mText = nullptr;
    std::function<BLWString()> mCurrentTask;
};
