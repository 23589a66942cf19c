#pragma once
// A container that can own one controller: an object updated before the
// window's children that may block the window's hits and may ask the
// window to close (code 2). Nothing installs one yet, so a window behaves
// as a plain container.

#include "ui/UIContainer.h"

#include <memory>

class UIWindowController
{
public:
    virtual ~UIWindowController() = default;
    virtual void Update() = 0;
    // While true the window answers no selection hit.
    virtual bool BlocksInput() const = 0;
    // A code from the window: 1 open requested, 2 close requested.
    virtual void Notify(int32_t code) = 0;
};

class UIWindow : public UIContainer
{
public:
    // The codes of OnControllerNotify and of the controller's Notify.
    static constexpr int32_t kCodeOpen = 1;
    static constexpr int32_t kCodeClose = 2;

    UIWindow() = default;

    // UIBase
    void Update() override;
    const char* GetClassName() const override { return "UIWindow"; }
    bool IsWindow() const override { return true; }
    const UIWindow* AsWindow() const override { return this; }
    UIWindow* AsWindow() override { return this; }

    // UIElement
    bool HitTest(float x, float y, const UIRenderState& parentState, UIElement** out) override;

    // Owned; the previous controller is deleted.
    virtual void SetController(std::unique_ptr<UIWindowController> controller);
    // Code 2 detaches the window; other codes do nothing.
    virtual void OnControllerNotify(int32_t code);

    UIWindowController* GetController() const { return mController.get(); }

protected:
    // The detach of file-built windows: leaves the tree, sends the event
    // of the kind (the window as its source), then destroys the content.
    void DetachAndClear(int32_t eventKind);

private:
    std::unique_ptr<UIWindowController> mController;
};
