#pragma once
// The game's GUI root: the main menu and the other front-end pages, the
// in-game HUD and the start-up videos. The game's start creates it with its
// main menu (hidden until ShowMainMenu); the game systems' shutdown deletes it.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"
#include "gui/front/GamePages.h"
#include "gui/front/StartupVideoQueue.h"

class QORInterface : public BLSingleton<QORInterface>
{
public:
    QORInterface() = default;
    virtual ~QORInterface() = default;

    // The game GUI's start-up: the game's own element classes for the class
    // factory, then the framework (InitUIFramework) and the GUI manager's
    // start. False, with "User Interface unable to initialize", when the
    // framework does not start.
    static bool RegisterElementClasses();

    // Shows one chat line from the sender (the single character U+0001 is
    // the system's own). It is printed to the console; the chat boxes of
    // the lobby and the objectives window take it once they exist.
    static void ShowChatLine(const BLWString& sender, const BLWString& text);

    // Hides the in-game dialogs and remembers which were visible.
    void HideHud(bool closeSlidingDialogs);
    bool IsHudHidden() const { return mHudHidden; }
    // Shows the in-game dialogs that HideHud hid.
    void RestoreHud() { mHudHidden = false; }
    void ShowMainMenu() { mMainMenu.Show(); }

    MainMenuPage& GetMainMenu() { return mMainMenu; }
    LoadingPage& GetLoadingPage() { return mLoadingPage; }
    VideoDialog& GetVideoDialog() { return mVideoDialog; }
    StartupVideoQueue& GetStartupVideos() { return mStartupVideos; }

private:
    MainMenuPage mMainMenu;
    LoadingPage mLoadingPage;
    VideoDialog mVideoDialog;
    StartupVideoQueue mStartupVideos;
    bool mHudHidden = false;
};
