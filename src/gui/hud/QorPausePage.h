#pragma once
// The page that covers the screen while the game is paused: a full-screen
// button whose click resumes the game (not on a network client, where the
// host decides), the pause text and the click text. While it shows it
// carries the chat box of the chat window and the music is paused. In menu
// mode (a menu or a game dialog over the paused game) the texts hide and
// clicks do nothing until the page is shown again.
//
// Layout "base:gui/PausePage.xml". One instance at a time, reached
// through GetInstance. Main thread only.

#include "ui/UIModalDialog.h"

#include <functional>

class UIGeneralButton;
class UIElement;

// The chat window lends its chat box to the page while it shows and takes
// it back when it hides; empty while the chat window is not built.
struct PausePageChatHooks
{
    std::function<void(UIElement* chatBox)> lendChatBox;
    std::function<void()> takeChatBoxBack;
};

PausePageChatHooks& GetPausePageChatHooks();

class CQorPausePage : public UIModalDialog
{
public:
    CQorPausePage();
    ~CQorPausePage() override;
    CQorPausePage(const CQorPausePage&) = delete;
    CQorPausePage& operator=(const CQorPausePage&) = delete;

    static CQorPausePage* GetInstance();

    // UIBase
    const char* GetClassName() const override { return "CQorPausePage"; }
    bool OnEvent(const UIEvent& event) override;
    void Clear() override;
    // UIElement
    void Show() override;
    void Hide() override;
    int32_t Draw(const UIRenderState& parentState, int32_t order) override;
    // UIDialog
    bool Create() override;

    void SetMenuMode();
    bool IsMenuMode() const { return mMenuMode; }
    UIGeneralButton* GetClickDetector() const { return mClickDetector; }
    UIElement* GetClickText() const { return mClick; }
    UIElement* GetPauseText() const { return mPause; }

private:
    UIGeneralButton* mClickDetector = nullptr;
    UIElement* mPitchBlack = nullptr;
    UIElement* mClick = nullptr;
    UIElement* mPause = nullptr;
    bool mMenuMode = false;
};
