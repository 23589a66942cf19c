#pragma once
// The menu a player opens while a mission or freeplay game runs: back to
// the game, save, load, restart, end the mission, quit. The tutorial
// (mission 20) shows continue, skip and cancel instead. Opening pauses a
// single-player game and plays the main theme; closing resumes both.
// Saving and loading go to the in-game load and save dialog; ending,
// restarting and quitting ask first through the notice, and only answers
// to this menu's own questions count.

#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorSlidingDialog.h"

#include <cstdint>

class AStream;
class CQorNotice;

class CQorMainMenuInGame : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MainMenu/mainmenuingame.xml";
    static constexpr int32_t kTutorialMission = 20;

    // UIBase
    void Update() override;
    bool OnEvent(const UIEvent& event) override;
    void Clear() override;
    const char* GetClassName() const override { return "CQorMainMenuInGame"; }
    // UIElement
    void Detach() override;
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog
    void ShowInstantly() override;
    // Back to a running mission; the quit question once it has ended.
    void Close() override;

    void AskQuit();
    void AskRestart();
    // Stops the music and sounds, hides the HUD, ends the session and
    // resets the scene.
    static void EndGame();
    void StopMusic();

    UIElement* GetButton(const char* id) const;
    UIElement* GetPendingNoticeButton() const { return mPendingNoticeButton; }
    AStream* GetMusic() const { return mMusic; }

    // Whether one of the result dialogs shows.
    static bool IsResultDialogVisible();

private:
    void HideResultDialogs();
    void OpenGamefiles(bool saving);
    void ForgetChildren();
    static CQorNotice* Notice();

    UIElement* mSaveGames = nullptr;
    UIElement* mLoadGames = nullptr;
    UIElement* mMenu = nullptr;
    UIElement* mQuit = nullptr;
    UIElement* mBack2Game = nullptr;
    UIElement* mRestart = nullptr;
    UIElement* mTutContinue = nullptr;
    UIElement* mTutSkip = nullptr;
    UIElement* mTutCancel = nullptr;
    // the buttons' panel and its picture, and the panel's height as the
    // layout gives it
    UIElement* mPanel = nullptr;
    UIElement* mPanelPicture = nullptr;
    float mPanelHeight = 0.0f;
    AStream* mMusic = nullptr;
    bool mSavedButtonLock = false;
    UIElement* mPendingNoticeButton = nullptr;
    // closing to open the load and save dialog
    bool mOpeningGamefiles = false;
    CQorBackgroundHold mBackgroundHold;
};
