#pragma once
// The quit menu of a running freeplay or network game, opened by Escape and
// by the HUD's menu button: continue the game, finish the freeplay (which
// then shows its result) or, on a client, leave the match. Opening it
// pauses a single-player game that is not paused yet; the pause shows the
// pause page in menu mode, holds the supervisor's video and the music.
//
// A global object for the whole run: the GUI root attaches and hides it
// with the in-game set, Show and Hide only change its visibility.
// Layout "base:gui/Freeplay/FreeplayQuit.xml". Main thread only.

#include "ui/UIModalDialog.h"

class UIElement;

class CQorFreeplayQuit : public UIModalDialog
{
public:
    static constexpr const char* kLayout = "base:gui/Freeplay/FreeplayQuit.xml";

    // UIBase
    bool OnEvent(const UIEvent& event) override;
    void Clear() override;
    // UIDialog
    bool Create() override;

    // Shows the buttons of this side (host, client or single player), the
    // menu and the cursor; pauses a single-player game that runs.
    void ShowQuit();
    // Escape while the quit menu is there: an open menu resumes and hides,
    // a hidden one opens unless a result or high-score dialog shows.
    void OnEscape();

    // Pauses music and game and shows the pause page under this menu.
    static void PauseForDialog();
    // The reverse: game, pause page, supervisor video and music go on.
    static void ResumeFromDialog();
    // Resumes, then ends the session and brings back the main menu.
    static void QuitToMainMenu();
    // As QuitToMainMenu, then opens the freeplay menu over the main menu
    // (not in the alternative edition).
    static void QuitToFreeplayMenu();

    UIElement* GetContinueButton() const { return mContinue; }
    UIElement* GetFinishButton() const { return mFinish; }
    UIElement* GetFinishServerButton() const { return mFinishServer; }
    UIElement* GetFinishClientButton() const { return mFinishClient; }
    UIElement* GetMainMenuButton() const { return mMainMenu; }

    // The hooks of the game controller's Escape and of the result step that
    // reach this menu; set with the in-game set, emptied with the interface.
    static void InstallHooks();
    static void RemoveHooks();

private:
    void Forget();

    UIElement* mContinue = nullptr;
    UIElement* mFinish = nullptr;
    UIElement* mFinishServer = nullptr;
    UIElement* mFinishClient = nullptr;
    UIElement* mMainMenu = nullptr;
    UIElement* mBox = nullptr;
};

// The one quit menu of the run.
CQorFreeplayQuit& GetQorFreeplayQuit();
