/*
 * Puts up a box fitted around its text, holds it while a voice sample plays, then fades it out and
 * detaches it. ShowMessage lays out the box, starts the voice and sets mFade to 1; Update lowers
 * mFade only while VoicePlaying says no. mVoice is the handle of the one sample the message owns,
 * with 0 for none, and ReleaseVoice is the one place that gives it up. Detach drops the element
 * pointers but leaves the voice alone, so code that must silence it calls ReleaseVoice or Clear as
 * well.
 */
#include "gui/hud/QorTutorialMessage.h"

#include "audio/AHelper.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/controller/Game.h"
#include "ge_baselib/BLConsole.h"
#include "render/CoreTime.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

namespace
{

// Null for a null root, an unknown id or an element of another type, so callers test the pointer
// before use.
template <typename T>
T* FindIn(UIElement* root, const char* id)
{
    UIBase* found = root != nullptr ? root->FindById(BLString(id)) : nullptr;
    return found != nullptr ? dynamic_cast<T*>(found) : nullptr;
}

} // namespace

CQorTutorialMessage& CQorTutorialMessage::Get()
{
    static CQorTutorialMessage message;
    return message;
}

bool CQorTutorialMessage::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?tutorialmessage.xml failed");
        return false;
    }
    mBox = FindIn<UIElement>(this, "boxContents");
    mBackground = FindIn<UIStaticBitmap>(this, "bmpBackground");
    mText = FindIn<UIStaticText>(this, "textMessage");
    mAbort = FindIn<UIElement>(this, "btnAbort");
    return true;
}

void CQorTutorialMessage::Detach()
{
    mBox = nullptr;
    mBackground = nullptr;
    mText = nullptr;
    mAbort = nullptr;
    UINonModalDialog::Detach();
}

// The handle is forgotten even when there is no audio helper to stop it, so a stale handle is
// never asked about later.
void CQorTutorialMessage::ReleaseVoice()
{
    if (mVoice != 0)
        if (AHelper* audio = AHelper::GetInstance())
            audio->StopSample(mVoice);
    mVoice = 0;
    mPaused = 0;
}

// A paused voice counts as playing; otherwise the message would fade away during the pause.
// Without an audio helper nothing holds the fade back.
bool CQorTutorialMessage::VoicePlaying() const
{
    if (mVoice == 0)
        return false;
    const AHelper* audio = AHelper::GetInstance();
    return audio != nullptr && (mPaused != 0 || audio->IsSampleActive(mVoice));
}

void CQorTutorialMessage::ShowMessage(const BLWString& textId, const BLWString& voicePath, float y)
{
    if (!IsAttached())
        Attach(nullptr);
    Show();
    if (mText != nullptr)
    {
        mText->SetTextId(textId);
        const float w = mText->GetTextWidth();
        const float h = mText->GetTextHeight();
        // the text's insets inside the box stay on both sides
        const float left = mText->GetOwnState().GetOffsetX();
        const float top = mText->GetOwnState().GetOffsetY();
        // The text's offset is counted twice, once for each side: an offset of 20 and a text 300
        // wide give a box 340 wide.
        const float boxWidth = 2.0f * left + w;
        const float boxHeight = 2.0f * top + h;
        if (mBox != nullptr)
        {
            mBox->SetPosX((UIRenderState::kVirtualWidth - boxWidth) / 2.0f, false, true);
            mBox->SetPosY(y >= 0.0f ? y : (UIRenderState::kVirtualHeight - boxHeight) / 2.0f, false, true);
            mBox->SetSize(boxWidth, boxHeight);
        }
        if (mBackground != nullptr)
            mBackground->SetSize(boxWidth, boxHeight);
    }
    if (UIGeneralButton* abort = mAbort != nullptr ? mAbort->AsGeneralButton() : nullptr)
        abort->SetLockExempt(true);
    // The voice of the message before is stopped first, since its handle is about to be
    // overwritten.
    ReleaseVoice();
    if (!voicePath.IsEmpty())
        if (AHelper* audio = AHelper::GetInstance())
        {
            mVoice = audio->PlaySample2D(voicePath, false, 0);
            // A handle of 0 means nothing was started; the message then fades like one without a
            // voice.
            if (mVoice != 0)
            {
                audio->SetSampleCategory(mVoice, AHelper::kCategoryVoice);
                audio->UpdateSampleVolume(mVoice);
            }
        }
    // A message shown again during its fade would otherwise keep the lowered alpha.
    mFade = 1.0f;
    SetColor(BLColor::White());
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->CancelPendingOrders();
}

void CQorTutorialMessage::Update()
{
    UINonModalDialog::Update();
    if (!IsAttached() || VoicePlaying())
        return;
    const ICoreTime* time = GetCoreTimeSource();
    // With frames of 0.05 seconds each one takes 0.1 off, so the fade lasts about ten frames.
    // Without a time source the delta is 0 and the message stays. A long frame can push mFade
    // below 0, hence the clamp before the byte conversion.
    mFade -= kFadeRate * (time != nullptr ? time->GetMeanFrameDelta() : 0.0f);
    SetColor(
        BLColor(uint8_t(255), uint8_t(255), uint8_t(255), BLColor::FloatToByte(mFade > 0.0f ? mFade : 0.0f)));
    if (mFade <= 0.0f)
        Detach();
}

void CQorTutorialMessage::PauseVoice(bool pause)
{
    AHelper* audio = AHelper::GetInstance();
    if (mVoice == 0 || audio == nullptr)
        return;
    // StopSampleOnly is used instead of ReleaseVoice because mVoice must survive for ResumeSample.
    if (pause)
        audio->StopSampleOnly(mVoice);
    else
        audio->ResumeSample(mVoice);
    mPaused = pause ? 1 : 0;
}

void CQorTutorialMessage::Clear()
{
    mBox = nullptr;
    mBackground = nullptr;
    mText = nullptr;
    mAbort = nullptr;
    ReleaseVoice();
    UINonModalDialog::Clear();
}

bool CQorTutorialMessage::OnEvent(const UIEvent& event)
{
    const int32_t kind = event.GetType();
    if ((kind == kUIEventPress || kind == kUIEventRightPress) && mAbort != nullptr &&
        event.GetSource() == mAbort)
    {
        // The box has to go before RefreshHot, or the search under the mouse would find the abort
        // button again. The source was compared earlier because Detach clears mAbort; kind keeps a
        // right press a right press when it is sent on.
        Detach();
        // the press belongs to whatever lies under the mouse now
        if (UIManager* manager = UIManager::GetInstance())
        {
            manager->NotifyPressed(nullptr);
            manager->RefreshHot();
            if (UIElement* under = manager->GetUnderCursor())
                manager->SendEvent(UIKindEvent(kind, under));
        }
        return true;
    }
    return UINonModalDialog::OnEvent(event);
}

void CQorTutorialMessage::InstallHooks()
{
    InterfaceHooks& hooks = GetInterfaceHooks();
    hooks.showTutorialMessage = [](const char* textId, const char* titleId, float top)
    {
        (void)titleId;
        // The empty voice path means that the fade begins with the next Update.
        Get().ShowMessage(BLWString(textId != nullptr ? textId : ""), BLWString(), top);
    };
    hooks.closeTutorialMessage = []
    {
        if (Get().IsAttached())
            Get().Detach();
        // Runs even when the box is already gone, as a voice can outlast it.
        Get().ReleaseVoice();
    };
    hooks.isTutorialMessageShown = [] { return Get().IsAttached(); };
}

void CQorTutorialMessage::RemoveHooks()
{
    InterfaceHooks& hooks = GetInterfaceHooks();
    hooks.showTutorialMessage = nullptr;
    hooks.closeTutorialMessage = nullptr;
    hooks.isTutorialMessageShown = nullptr;
    if (Get().IsAttached())
        Get().Detach();
    // Clear also stops the voice, which Detach does not.
    Get().Clear();
}

bool CQorTutorialMessage::HooksInstalled()
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    return hooks.showTutorialMessage && hooks.closeTutorialMessage && hooks.isTutorialMessageShown;
}
