/*
 * Plays a video over the whole screen and holds up the caller until it is over.
 * PlayFullscreenVideo sets the file on the global dialog, shows it and draws frames in its own
 * loop. During those frames the click and input hooks can reach the same dialog through g_hooked
 * and stop the video, which ends the loop. CreateGlobal makes the instance and installs the hooks,
 * and DestroyGlobal takes both away again.
 */
#include "gui/front/QorFullscreenVideo.h"

#include "game/controller/ClickHooks.h"
#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "ge_baselib/ConsoleVar.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAppServices.h"
#include "gui/front/StartupVideoQueue.h"
#include "input/MouseCursor.h"
#include "ui/UIManager.h"
#include "ui/UIStaticVideo.h"

#include <memory>

namespace
{

// The dialog the hooks act on, not owned here. It is tested for null in each hook that uses it and
// cleared by RemoveHooks; the global instance itself belongs to g_global.
CQorFullscreenVideo* g_hooked = nullptr;
std::unique_ptr<CQorFullscreenVideo> g_global;

template <typename T>
T* FindChild(UIContainer& dialog, const char* id)
{
    // Gives null both when the layout has no element of that id and when the element is of another
    // type, so a changed layout leads to a missing part and not to a wrong cast.
    UIBase* found = dialog.FindById(BLString(id));
    UIElement* element = found != nullptr ? found->AsElement() : nullptr;
    return dynamic_cast<T*>(element);
}

} // namespace

CQorFullscreenVideo::~CQorFullscreenVideo()
{
    // Another instance may be destroyed while the hooked one lives on, and its end must not take
    // the hooks away.
    if (g_hooked == this)
        RemoveHooks();
}

bool CQorFullscreenVideo::OnEvent(const UIEvent& event)
{
    return UIContainer::OnEvent(event);
}

bool CQorFullscreenVideo::Create()
{
    if (!Load(GetLayoutPath()))
        return false;
    mVideo = FindChild<UIStaticVideo>(*this, "video");
    mBack = FindChild<UIElement>(*this, "back");
    // A file name given before the layout was loaded could not reach the video element, so it is
    // applied now.
    if (mFileName.Length() != 0)
        SetVideo(mFileName);
    return true;
}

void CQorFullscreenVideo::Detach()
{
    CQorSlidingDialog::Detach();
    // The children are looked up again by the next Create. mFileName is kept, so that Create can
    // set the same video once more.
    mVideo = nullptr;
    mBack = nullptr;
}

void CQorFullscreenVideo::Hide()
{
    CQorSlidingDialog::Hide();
    if (mVideo != nullptr)
        mVideo->Hide();
    if (mBack != nullptr)
        mBack->Hide();
    // The GUI root keeps a page state for the video dialog, which Hide and Show change together
    // with the dialog itself.
    if (QORInterface* gui = QORInterface::GetInstance())
        gui->GetVideoDialog().Hide();
}

void CQorFullscreenVideo::Show()
{
    CQorSlidingDialog::Show();
    if (QORInterface* gui = QORInterface::GetInstance())
        gui->GetVideoDialog().Show();
    if (mVideo != nullptr)
        mVideo->Show();
    if (mBack != nullptr)
        mBack->Show();
}

void CQorFullscreenVideo::Close()
{
    // Neither hides nor detaches. Once the video no longer plays, the loop in PlayFullscreenVideo
    // ends and hides the dialog.
    if (mVideo != nullptr)
        mVideo->StopVideo();
}

void CQorFullscreenVideo::SetVideo(const BLWString& path)
{
    mFileName = path;
    if (mVideo == nullptr)
        return;
    // The pre-decode time is set on each change of source: 0.75 seconds when the path equals
    // kPreDecodedVideo exactly, 0 for other paths. The path compared is the one already picked by
    // ChooseVideoVariant.
    mVideo->SetSource(path);
    // a video played earlier must not leave its pre-decode to the next one
    mVideo->SetPreDecodeTime(path == BLWString(kPreDecodedVideo) ? kPreDecodeSeconds : 0.0f);
}

bool CQorFullscreenVideo::IsPlaying() const
{
    return mVideo != nullptr && mVideo->IsPlaying();
}

void CQorFullscreenVideo::InstallHooks(CQorFullscreenVideo* dialog)
{
    g_hooked = dialog;
    ClickHooks& clicks = GetClickHooks();
    clicks.fullscreenVideoPlaying = []
    { return g_hooked != nullptr && g_hooked->IsPlaying() && !g_hooked->IsSleeping(); };
    clicks.stopFullscreenVideo = []
    {
        if (g_hooked != nullptr)
            g_hooked->Close();
    };
    // True only when a playing video was stopped by this call; a detached dialog or an idle one
    // gives false.
    GetInputHooks().skipVideo = []
    {
        if (g_hooked == nullptr || !g_hooked->IsAttached() || !g_hooked->IsPlaying())
            return false;
        g_hooked->Close();
        return true;
    };
    // a campaign mission's video and the campaign's outro
    GetSessionHooks().playFullscreenVideo = [](const BLWString& path) { PlayFullscreenVideo(path); };
}

void CQorFullscreenVideo::RemoveHooks()
{
    g_hooked = nullptr;
    GetClickHooks().fullscreenVideoPlaying = nullptr;
    GetClickHooks().stopFullscreenVideo = nullptr;
    GetInputHooks().skipVideo = nullptr;
    GetSessionHooks().playFullscreenVideo = nullptr;
}

CQorFullscreenVideo* CQorFullscreenVideo::CreateGlobal()
{
    // A second call makes no second dialog; it hands the existing one in again and renews its
    // hooks.
    if (g_global == nullptr)
        g_global = std::make_unique<CQorFullscreenVideo>();
    QORInterface::SetGlobalDialog(QorGlobal::kFullscreenVideo, g_global.get());
    InstallHooks(g_global.get());
    return g_global.get();
}

void CQorFullscreenVideo::DestroyGlobal()
{
    if (g_global == nullptr)
        return;
    // The slot is cleared only if it still holds this dialog, so one put there by someone else
    // stays. The dialog is detached before it is destroyed, and its destructor then removes the
    // hooks.
    if (QORInterface::GetGlobalDialog(QorGlobal::kFullscreenVideo) == g_global.get())
        QORInterface::SetGlobalDialog(QorGlobal::kFullscreenVideo, nullptr);
    if (g_global->IsAttached())
        g_global->Detach();
    g_global.reset();
}

void PlayFullscreenVideo(const BLWString& path)
{
    if (path.Length() == 0)
        return;
    auto* dialog =
        dynamic_cast<CQorFullscreenVideo*>(QORInterface::GetGlobalDialog(QorGlobal::kFullscreenVideo));
    if (dialog == nullptr)
        return;
    const QorAppServices& app = GetQorAppServices();
    // The services are optional functions; without this one the machine counts as having a single
    // processor.
    const bool multiProcessor = app.isMultiProcessor && app.isMultiProcessor();
    dialog->SetVideo(ChooseVideoVariant(path, multiProcessor));
    dialog->BringToFront();
    dialog->Show();

    UIManager* manager = UIManager::GetInstance();
    MouseCursor* cursor = manager != nullptr ? manager->GetCursor() : nullptr;
    // Remembered so that a cursor that was hidden before the video stays hidden after it.
    const bool cursorVisible = cursor != nullptr && cursor->IsVisible();
    if (cursor != nullptr)
        cursor->Hide();

    if (app.resetRawFrameTime)
        app.resetRawFrameTime();
    k7_gamespeed.SetFloat(1.0f); // stays at normal speed after the video

    // without a frame to draw the video could never advance
    while (dialog->IsPlaying() && app.renderFrameNow)
    {
        // Draws a whole frame from inside this call, so code run by that frame can stop the video.
        // A wish to quit leaves the loop even though the video still plays, and the dialog is
        // hidden all the same.
        app.renderFrameNow();
        if (app.wantsToQuit && app.wantsToQuit())
            break;
    }

    dialog->Hide();
    // No null test is needed, since cursorVisible can only be true with a cursor.
    if (cursorVisible)
        cursor->Show();
}
