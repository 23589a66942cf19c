#pragma once
// The choice between the original freeplay content and the Plusara
// content before the freeplay menu: two toggles select one of two boxes,
// OK goes on to the freeplay menu, Cancel back to the main menu. The
// choice stays between openings (the Plusara content at first).
//
// One object for the whole run; nothing opens it yet. Layout
// "base:gui/MainMenu/Freeplay/freeplayplusaramenu.xml". Main thread only.

#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorSlidingDialog.h"

class UIToggleButton;

class CQorFreeplayPlusaraMenu : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MainMenu/Freeplay/freeplayplusaramenu.xml";

    // UIBase
    bool OnEvent(const UIEvent& event) override;
    void Clear() override;
    const char* GetClassName() const override { return "CQorFreeplayPlusaraMenu"; }
    // UIElement
    void Detach() override;
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog: back to the main menu.
    void Close() override;

    void ChooseOriginal();
    void ChoosePlusara();
    bool IsOriginalChosen() const { return mOriginalChosen; }

    UIElement* GetCancelButton() const { return mCancel; }
    UIElement* GetOkButton() const { return mOk; }
    UIToggleButton* GetOriginalToggle() const { return mSelectOriginal; }
    UIToggleButton* GetPlusaraToggle() const { return mSelectPlusara; }
    UIElement* GetOriginalBox() const { return mBoxOriginal; }
    UIElement* GetPlusaraBox() const { return mBoxPlusara; }

private:
    void BackToMainMenu();

    UIElement* mCancel = nullptr;
    UIElement* mOk = nullptr;
    UIToggleButton* mSelectOriginal = nullptr;
    UIToggleButton* mSelectPlusara = nullptr;
    UIElement* mBoxOriginal = nullptr;
    UIElement* mBoxPlusara = nullptr;
    bool mOriginalChosen = false;
    CQorBackgroundHold mBackgroundHold;
};

CQorFreeplayPlusaraMenu& GetQorFreeplayPlusaraMenu();
