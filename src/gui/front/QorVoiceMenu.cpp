/*
 * Leads the player through the calibration as a small state machine in mStep. Button releases move
 * between introduction, ready and leaving, while Update polls the space bar and carries the steps
 * from ready through recording to finished. Keyboard, microphone and beep are reached only through
 * the functions in mRecorder, and the recording reports back through SetLevel, which draws the
 * bar. The main menu's music stops before the recording and restarts in Finish.
 */
#include "gui/front/QorVoiceMenu.h"

#include "audio/MicrophoneCalibration.h"
#include "game/sound/EGameSound.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMainMenuVideo.h"
#include "platform/kit/KitCursor.h"
#include "platform/kit/KitInput.h"
#include "ui/UIEvents.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <algorithm>
#include <cmath>

namespace
{

CQorMainMenu* MainMenu()
{
    return dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu));
}

// Each function looks up its device when it is called, not here, so the recorder can be built
// before the microphone or sound layer exists; a call without one does nothing.
QorVoiceRecorder DefaultRecorder()
{
    QorVoiceRecorder recorder;
    recorder.isSpaceDown = []
    {
        static const int32_t space = kit::FindKeyCode("Space");
        // The key code is looked up once, at the first call; a negative code reads as "not held".
        return space >= 0 && kit::GetSystemCursor().IsKeyDownNow(space);
    };
    recorder.prepare = []
    {
        if (MicrophoneCalibration* microphone = MicrophoneCalibration::GetInstance())
        {
            microphone->Unmute();
            microphone->SelectAsRecordingSource();
            microphone->SetVolume(0.5f);
        }
    };
    recorder.record = [](int32_t seconds, const std::function<void(float)>& progress)
    {
        if (MicrophoneCalibration* microphone = MicrophoneCalibration::GetInstance())
            microphone->Calibrate(seconds, progress);
    };
    recorder.playBeep = [](const BLWString& url)
    {
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->PlaySample2DLocal(url, false);
    };
    return recorder;
}

} // namespace

CQorVoiceMenu& GetQorVoiceMenu()
{
    static CQorVoiceMenu menu;
    return menu;
}

CQorVoiceMenu::CQorVoiceMenu() : mRecorder(DefaultRecorder()) {}

// Detaching here, while the object is still a CQorVoiceMenu, lets virtual calls made on the way
// reach this class's own overrides.
CQorVoiceMenu::~CQorVoiceMenu()
{
    if (IsAttached())
        Detach();
}

// Ignores case. Null means either an unknown id or a button that is not there now, as when the
// menu is closed.
UIElement* CQorVoiceMenu::GetButton(const char* id) const
{
    const BLString name(id);
    const std::pair<const char*, UIElement*> buttons[] = {
        {"btnCancel", mCancel}, {"btnOk", mOk}, {"btnStart", mStart}, {"btnYes", mYes}, {"btnNo", mNo}};
    for (const auto& [buttonId, button] : buttons)
    {
        if (name.EqualsNoCase(BLString(buttonId)))
            return button;
    }
    return nullptr;
}

void CQorVoiceMenu::HideChild(UIElement* element)
{
    if (element != nullptr)
        element->Hide();
}

void CQorVoiceMenu::ShowChild(UIElement* element)
{
    if (element != nullptr)
        element->Show();
}

bool CQorVoiceMenu::Create()
{
    if (!Load(kLayout))
        return false;
    mCancel = FindChildAs<UIElement>(*this, "btnCancel");
    mOk = FindChildAs<UIElement>(*this, "btnOk");
    mYes = FindChildAs<UIElement>(*this, "btnYes");
    mNo = FindChildAs<UIElement>(*this, "btnNo");
    HideChild(mOk);
    HideChild(mYes);
    HideChild(mNo);
    mStart = FindChildAs<UIElement>(*this, "btnStart");
    mTextBox = FindChildAs<UIElement>(*this, "boxDisplayText");
    mText = FindChildAs<UIStaticText>(*this, "TextDisplay");
    mBar = FindChildAs<UIStaticBitmap>(*this, "progressbar");
    // Clear makes the matching HideCounted call.
    if (CQorMainMenuVideo* layer = CQorMainMenuVideo::Find())
        layer->ShowCounted();
    // The layout's width is the bar's full length and has to be read before the bar is set to 0.
    mBarFullWidth = mBar != nullptr ? mBar->GetWidth() : 0.0f;
    if (mBar != nullptr)
        mBar->SetWidth(0.0f);
    // A level outside 0 to 1 makes the next SetLevel(0.0f) differ by 1, so the small-change test
    // does not drop it.
    mShownLevel = -1.0f;
    SetLevel(0.0f);
    mStep = kIntroduction;
    return true;
}

void CQorVoiceMenu::Clear()
{
    mStep = kIntroduction;
    mCancel = mOk = mStart = mYes = mNo = mTextBox = nullptr;
    mText = nullptr;
    mBar = nullptr;
    CQorSlidingDialog::Clear();
    if (CQorMainMenuVideo* layer = CQorMainMenuVideo::Find())
        layer->HideCounted(false);
}

void CQorVoiceMenu::SetLevel(float level)
{
    if (!IsAttached())
        return;
    if (level < 0.0f)
    {
        level = 0.0f;
        if (std::fabs(mShownLevel) < 0.01f)
            return;
    }
    else if (level > 1.0f)
        level = 1.0f;
    else if (level != 1.0f && std::fabs(level - mShownLevel) < 0.01f)
        return;
    mShownLevel = level;
    if (mBar != nullptr)
    {
        mBar->SetWidth(level * mBarFullWidth);
        // The image keeps a width of at least 1 even when the bar is empty. With a full width of
        // 200, level 0.25 gives 50 for both, level 0 gives 0 and 1.
        mBar->SetImageWidth(std::max(level * mBarFullWidth, 1.0f));
    }
}

// ---------------------------------------------------------------- steps

void CQorVoiceMenu::Introduce()
{
    SetLevel(0.0f);
    ShowChild(mStart);
    ShowChild(mCancel);
    HideChild(mOk);
    HideChild(mYes);
    HideChild(mNo);
    if (mText != nullptr)
        mText->SetTextId(BLWString(u"ID_VOICE_CALIBRATE1"));
    mStep = kIntroduction;
}

void CQorVoiceMenu::Ready()
{
    SetLevel(0.0f);
    HideChild(mStart);
    HideChild(mOk);
    HideChild(mYes);
    HideChild(mNo);
    ShowChild(mCancel);
    if (mText != nullptr)
        mText->SetTextId(BLWString(u"ID_VOICE_CALIBRATE2"));
    mStep = kReady;
}

// Yes and No take the place of Cancel here: Yes goes back to Ready for another round, No leaves.
void CQorVoiceMenu::Finish()
{
    if (mRecorder.playBeep)
        mRecorder.playBeep(BLWString(kBeep));
    if (mText != nullptr)
        mText->SetTextId(BLWString(u"ID_VOICE_CALIBRATE_RESTART"));
    HideChild(mOk);
    HideChild(mStart);
    ShowChild(mYes);
    ShowChild(mNo);
    HideChild(mCancel);
    mStep = kFinished;
    if (CQorMainMenu* menu = MainMenu())
        menu->RestartMusic();
}

// The menu detaches before the options menu is shown, so the two are not attached together. If
// there is no options dialog, the menu just closes.
void CQorVoiceMenu::Leave()
{
    Detach();
    if (auto* options =
            dynamic_cast<CQorSlidingDialog*>(QORInterface::GetFrontDialog(QorFront::kOptionsMenu)))
        options->ShowInstantly();
}

void CQorVoiceMenu::Close()
{
    Leave();
}

void CQorVoiceMenu::Update()
{
    // no slide and no fade: only the elements' own updates
    UINonModalDialog::Update();
    // A recorder without this function counts as the bar not being held.
    const bool spaceDown = mRecorder.isSpaceDown && mRecorder.isSpaceDown();
    if (mStep == kReady)
    {
        if (!spaceDown)
            return;
        if (mRecorder.playBeep)
            mRecorder.playBeep(BLWString(kBeep));
        if (mText != nullptr)
            mText->SetTextId(BLWString(u"ID_VOICE_CALIBRATE3"));
        HideChild(mStart);
        HideChild(mOk);
        HideChild(mYes);
        HideChild(mNo);
        mStep = kSpacePressed;
        // Returning here leaves the new text and buttons in place for one update before the next
        // one enters the blocking recording.
        return;
    }
    if (mStep == kSpacePressed)
    {
        // The step moves on before the recording call, so this branch runs once for each press.
        mStep = kRecorded;
        if (CQorMainMenu* menu = MainMenu())
            menu->StopMusic();
        if (mRecorder.prepare)
            mRecorder.prepare();
        if (mRecorder.record)
            mRecorder.record(kRecordSeconds, [this](float level) { SetLevel(level); });
        // Read the key again: spaceDown was sampled before the recording and may be seconds old by
        // now. If the bar is still held, the step stays at kRecorded and a later update finishes
        // on release.
        if (!(mRecorder.isSpaceDown && mRecorder.isSpaceDown()))
            Finish();
        return;
    }
    if (mStep == kRecorded && !spaceDown)
        Finish();
}

bool CQorVoiceMenu::OnEvent(const UIEvent& event)
{
    const UIBase* source = event.GetSource();
    if (event.GetType() == kUIEventRelease && source != nullptr)
    {
        if (source == mCancel)
        {
            // Cancel leaves only from the introduction; from a later step it goes back to the
            // introduction, so a second Cancel is needed to get out.
            if (mStep == kIntroduction)
                Leave();
            else
                Introduce();
            return true;
        }
        if (source == mStart || source == mYes)
        {
            Ready();
            return true;
        }
        if (source == mNo)
        {
            Leave();
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}
