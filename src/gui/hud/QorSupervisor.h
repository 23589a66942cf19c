#pragma once
// The supervisor window: a sliding window at the right edge of the screen
// with the supervisor's video. It slides in to play a video and out when
// the video has ended; its buttons close it early and open it again. In a
// network game it takes the multiplayer alarm window's place without
// sliding while that is open, and gives it back when it closes.
//
// One instance, made with the in-game interface and reached through
// GetInstance. Main thread only.

#include "ge_baselib/BLWString.h"
#include "gui/front/QorSlidingDialog.h"

#include <cstdint>

#include <functional>

class UISelectable;
class UIStaticText;
class UIStaticVideo;

class CQorSupervisor : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/Supervisor/Supervisor.xml";
    static constexpr float kOpenFromRight = 257.0f;
    static constexpr float kClosedFromRight = 23.0f;
    static constexpr float kFromBottom = 347.0f;
    static constexpr float kSlideTime = 0.3f;
    static constexpr float kReadAhead = 10.0f;

    CQorSupervisor();
    ~CQorSupervisor() override;
    CQorSupervisor(const CQorSupervisor&) = delete;
    CQorSupervisor& operator=(const CQorSupervisor&) = delete;

    static CQorSupervisor* GetInstance();

    // UIBase
    const char* GetClassName() const override { return "CQorSupervisor"; }
    void Update() override;
    // UIElement: the layout's elements go with it.
    void Detach() override;
    // UIDialog
    bool Create() override;
    // UIEventListener
    bool OnEvent(const UIEvent& event) override;
    // CQorSlidingDialog
    void SlideOut() override;
    void SnapClosed() override;

    // Shows the window: at once in place of an open multiplayer alarm
    // window, else by sliding in.
    void Open();
    // Opens when closed and plays the video, with the sound of the handle
    // when it is 1 or more, else with its own.
    void PlayVideo(const BLWString& video, int32_t sound);
    void StopVideo();
    void PauseVideo();
    void ResumeVideo();
    bool IsVideoPlaying() const;
    // Sliding or playing a video.
    bool IsBusy() const { return IsSliding() || IsVideoPlaying(); }

    UIStaticVideo* GetVideo() const { return mVideo; }
    UISelectable* GetOpenButton() const { return mBtnOpen; }
    UISelectable* GetCloseButton() const { return mBtnClose; }
    bool WasOpen() const { return mWasOpen; }
    // The multiplayer turn window it gives way to; the default asks the GUI
    // root.
    void SetAlarmQuery(std::function<CQorSlidingDialog*()> query) { mAlarmQuery = std::move(query); }

private:
    CQorSlidingDialog* Alarm() const;
    CQorSlidingDialog* OpenAlarm() const;

    UISelectable* mBtnOpen = nullptr;
    UISelectable* mBtnClose = nullptr;
    UIStaticVideo* mVideo = nullptr;
    UIStaticText* mText = nullptr;
    bool mWasOpen = false;
    std::function<CQorSlidingDialog*()> mAlarmQuery;
};
