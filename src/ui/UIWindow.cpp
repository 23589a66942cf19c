/*
 * Runs an optional controller ahead of the container's own update and hit test, and takes the
 * window out of the tree when it closes.
 */
#include "ui/UIWindow.h"

#include "ui/UIEvents.h"
#include "ui/UIManager.h"

void UIWindow::Update()
{
    if (mController)
        mController->Update();
    UIContainer::Update();
}

bool UIWindow::HitTest(float x, float y, const UIRenderState& parentState, UIElement** out)
{
    if (mController && mController->BlocksInput())
        return false;
    return UIContainer::HitTest(x, y, parentState, out);
}

void UIWindow::SetController(std::unique_ptr<UIWindowController> controller)
{
    mController = std::move(controller);
}

void UIWindow::OnControllerNotify(int32_t code)
{
    if (code == kCodeClose)
        Detach();
}

void UIWindow::DetachAndClear(int32_t eventKind)
{
    // Detaching or the event's handlers may destroy this window, so after each of them the weak
    // token is asked before a member is touched.
    const std::weak_ptr<const char> life = GetLife();
    UIContainer::Detach();
    if (life.expired())
        return;
    if (UIManager* manager = UIManager::GetInstance())
    {
        manager->SendEvent(UIKindEvent(eventKind, this));
        if (life.expired())
            return;
    }
    Clear();
}
