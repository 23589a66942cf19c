#pragma once
// The microphone calibration: an introduction, then the player holds the
// space bar and speaks while the microphone records for up to five seconds
// and a level bar fills; the audio layer measures the recording and sets
// the recording volume. Afterwards the player may calibrate again or leave;
// leaving opens the options menu. Steps (GetStep): 0 introduction,
// 1 waiting for the space bar, 2 space down (the recording starts at the
// next update), 3 recording done while space is still held, 5 finished.
//
// The recording blocks the frame loop while it runs; the bar shows its
// last level afterwards. The dialog neither slides nor fades.

#include "gui/front/QorSlidingDialog.h"

#include <cstdint>
#include <functional>

class UIElement;
class UIStaticBitmap;
class UIStaticText;

// What the calibration asks of the keyboard, the microphone and the sound
// layer; the defaults use the real ones, tests put their own in.
struct QorVoiceRecorder
{
    // the space bar at this moment
    std::function<bool()> isSpaceDown;
    // unmute the microphone line, make it the recording source and set its
    // volume to the half
    std::function<void()> prepare;
    // records for at most the seconds while the space bar is held,
    // reporting its progress (0 to 0.5)
    std::function<void(int32_t seconds, const std::function<void(float)>& progress)> record;
    // a short local sound
    std::function<void(const BLWString& url)> playBeep;
};

class CQorVoiceMenu : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MainMenu/Voice/voicemenu.xml";
    static constexpr const char16_t* kBeep = u"mod:Audio/FX/misc/spacebeep.wav";
    static constexpr int32_t kRecordSeconds = 5;

    enum Step : int32_t
    {
        kIntroduction = 0,
        kReady = 1,
        kSpacePressed = 2,
        kRecorded = 3,
        kFinished = 5,
    };

    CQorVoiceMenu();
    ~CQorVoiceMenu() override;

    // UIBase
    void Update() override;
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "CQorVoiceMenu"; }
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog: leaves.
    void Close() override;

    // The bar's level (0 to 1); nothing while the dialog is closed.
    void SetLevel(float level);

    void SetRecorder(QorVoiceRecorder recorder) { mRecorder = std::move(recorder); }
    int32_t GetStep() const { return mStep; }
    float GetShownLevel() const { return mShownLevel; }
    float GetBarFullWidth() const { return mBarFullWidth; }
    UIStaticBitmap* GetBar() const { return mBar; }
    UIStaticText* GetText() const { return mText; }
    UIElement* GetButton(const char* id) const;

private:
    void Introduce();
    void Ready();
    void Finish();
    void Leave();
    static void HideChild(UIElement* element);
    static void ShowChild(UIElement* element);

    UIElement* mCancel = nullptr;
    UIElement* mOk = nullptr;
    UIElement* mStart = nullptr;
    UIElement* mYes = nullptr;
    UIElement* mNo = nullptr;
    UIElement* mTextBox = nullptr;
    UIStaticText* mText = nullptr;
    UIStaticBitmap* mBar = nullptr;
    float mShownLevel = -1.0f;
    float mBarFullWidth = 0.0f;
    int32_t mStep = kIntroduction;
    QorVoiceRecorder mRecorder;
};

// The menu's one instance, handed to the GUI root with the front end.
CQorVoiceMenu& GetQorVoiceMenu();
