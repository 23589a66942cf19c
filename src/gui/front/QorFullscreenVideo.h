#pragma once
// The full-screen video dialog: start-up videos, mission videos and the
// campaign's closing video play through PlayFullscreenVideo, which picks the
// 480p or the 720p file by the machine, shows the dialog (its "video"
// element starts playing) and draws whole frames itself until the video ends
// or the program wants to quit. One global dialog, attached once by
// CreateMainMenu and shown only while a video plays.

#include "gui/front/QorSlidingDialog.h"

class UIStaticVideo;
class UIElement;

class CQorFullscreenVideo : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/FullscreenVideo/FullscreenVideo.xml";
    // The one video that is decoded ahead before it plays.
    static constexpr const char16_t* kPreDecodedVideo = u"base:../media/video/m08_720p.ogg";
    static constexpr float kPreDecodeSeconds = 0.75f;

    CQorFullscreenVideo() = default;
    ~CQorFullscreenVideo() override;

    // UIBase
    const char* GetClassName() const override { return "CQorFullscreenVideo"; }
    bool OnEvent(const UIEvent& event) override;

    // UIElement
    void Detach() override;
    void Hide() override;
    void Show() override;

    // UIDialog
    bool Create() override;

    // Stops the video only; the dialog stays attached.
    void Close() override;

    void SetVideo(const BLWString& path);
    const BLWString& GetFileName() const { return mFileName; }
    bool IsPlaying() const;
    UIStaticVideo* GetVideo() const { return mVideo; }
    UIElement* GetBack() const { return mBack; }

    // The global instance's hooks for the controller (skipping a video), the
    // campaign's full-screen player (a mission's video, the outro) and their
    // removal.
    static void InstallHooks(CQorFullscreenVideo* dialog);
    static void RemoveHooks();
    // The program's instance: made and handed to the GUI root with its hooks
    // before the main menu is built, destroyed after the GUI's end.
    static CQorFullscreenVideo* CreateGlobal();
    static void DestroyGlobal();

protected:
    // The layout file Create loads.
    virtual const char* GetLayoutPath() const { return kLayout; }

private:
    UIStaticVideo* mVideo = nullptr;
    UIElement* mBack = nullptr;
    BLWString mFileName;
};

// Plays the video full screen through the global dialog and returns when it
// has ended, was skipped or the program wants to quit. An empty path or a
// missing dialog does nothing.
void PlayFullscreenVideo(const BLWString& path);
