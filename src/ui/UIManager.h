#pragma once
// The GUI manager: the single owner of the element tree on screen, and the
// element factory. Update is the frame's GUI step and answers true (false
// would end the frame's later steps); the frame skips the step while no
// instance exists. The step updates every element of the tree (hidden ones
// too) and draws it from order number -30000 up, the root's first child
// first, so in front.
//
// Elements are made by class name through the class factory
// (CreateElement) and given back with DestroyElement; both work without an
// instance. The root container covers the screen ("r_xres" x "r_yres"
// pixels as they are when the manager is made); dialogs and pages are its
// children, the first one frontmost.

#include "ge_baselib/BLSingleton.h"
#include "input/MouseCursor.h"
#include "ui/UIContainer.h"
#include "ui/UIRenderState.h"

#include <cstdint>
#include <memory>

// Registers the framework's element classes with the class factory, in
// their order; registering again does nothing.
void UIRegisterElementClasses();

class UIManager : public BLSingleton<UIManager>
{
public:
    // The order number of the first primitive the tree draws.
    static constexpr int32_t kFirstDrawOrder = -30000;

    // The GUI's default context "ui" becomes the input manager's active
    // context, so the game's bindings in "ui" are in force.
    UIManager();
    virtual ~UIManager();

    bool Update();
    // The GUI shutdown's hook; nothing to do.
    void Shutdown() {}

    // The mouse cursor: the hardware kind while "ui_hardwarecursor" is on,
    // else the software kind; initialised, then shown when the root has
    // children and hidden otherwise. A cursor made before is released and
    // replaced. The manager updates it each frame and releases and deletes
    // it when it goes.
    void StartCursor();
    MouseCursor* GetCursor() const { return mCursor.get(); }

    // A new element of the registered class name, or null; unless quiet,
    // a name nobody registered is reported.
    static UIBase* CreateElement(const char* className, bool quiet);
    // Deletes the element (null is allowed); the manager forgets it first.
    static void DestroyElement(UIBase* element);

    // The element becomes the root's first child (frontmost); AttachToRootBack
    // makes it the last.
    void AttachToRoot(UIElement* element);
    void AttachToRootBack(UIElement* element);
    // Takes the element out of its container, whatever that is, and hides
    // what it drew.
    void DetachFromRoot(UIElement* element);

    UIContainer& GetRoot() { return mRoot; }
    const UIRenderState& GetRootState() const { return mRootState; }

private:
    // The root is a container of the framework's own kind.
    class RootContainer : public UIContainer
    {
    };

    UIRenderState mRootState;
    RootContainer mRoot;
    std::unique_ptr<MouseCursor> mCursor;
};
