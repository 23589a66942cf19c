#pragma once
// The tutorial's screen overlay: a picture over the whole screen that the
// mission scripts show around a message and hide again.
//
// Layout "base:gui/Tutorial/tutorialoverlay.xml". One global object (Get).
// Main thread only.

#include "ui/UIDialog.h"

class CQorTutorialOverlay : public UINonModalDialog
{
public:
    static constexpr const char* kLayout = "base:gui/Tutorial/tutorialoverlay.xml";

    static CQorTutorialOverlay& Get();

    const char* GetClassName() const override { return "CQorTutorialOverlay"; }
    bool Create() override;
    void Detach() override;

    void ShowOverlay();
    void HideOverlay();

    bool IsAttached() const { return GetParent() != nullptr; }
    UIElement* GetPicture() const { return mPicture; }

    // InterfaceHooks::setOverlayBackdrop.
    static void InstallHooks();
    static void RemoveHooks();
    static bool HooksInstalled();

private:
    void AttachIfNeeded();

    UIElement* mPicture = nullptr;
};
