/*
 * Selects the helicopter whose id was last stored when its button is released, and lets the
 * helicopters drive the icon through OverheadIconHooks. The constructor records the newest
 * instance in a file-level pointer, and the hooks look that pointer up at each call instead of
 * capturing an icon. They can therefore be installed before an icon exists and outlive it; without
 * one they do nothing, or report not shown and the id -1.
 */
#include "gui/hud/QorCameraUnderHeliIcon.h"

#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/OverheadIconHooks.h"
#include "ge_baselib/BLConsole.h"
#include "gui/front/QORInterface.h"
#include "ui/UIEvents.h"

namespace
{

CQorCameraUnderHeliIcon* g_icon = nullptr;

bool Shown(const CQorCameraUnderHeliIcon* icon)
{
    return icon != nullptr && QORInterface::IsAttached(icon) && !icon->IsSleeping();
}

} // namespace

CQorCameraUnderHeliIcon::CQorCameraUnderHeliIcon()
{
    g_icon = this;
}

CQorCameraUnderHeliIcon::~CQorCameraUnderHeliIcon()
{
    // A newer icon may already have taken the pointer, so only the instance it still names clears
    // it.
    if (g_icon == this)
        g_icon = nullptr;
}

CQorCameraUnderHeliIcon* CQorCameraUnderHeliIcon::GetInstance()
{
    return g_icon;
}

bool CQorCameraUnderHeliIcon::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?cameraUnderHeli.xml failed");
        return false;
    }
    // A layout without the button still counts as loaded; mButton then stays null and OnEvent
    // handles no click.
    UIBase* button = FindById(BLString("button"));
    mButton = button != nullptr ? dynamic_cast<UIElement*>(button) : nullptr;
    return true;
}

bool CQorCameraUnderHeliIcon::OnEvent(const UIEvent& event)
{
    if (event.GetType() == kUIEventRelease && mButton != nullptr && event.GetSource() == mButton &&
        mObjectId != -1)
    {
        if (EScene* scene = EScene::GetInstance())
        {
            // The selection is emptied before the vehicle is looked up, so an id that no longer
            // finds one leaves nothing selected, and the click still counts as handled.
            scene->ClearSelection(false);
            if (EVehicle* vehicle = scene->GetVehicle(mObjectId))
                scene->AddToSelection(vehicle, false);
        }
        return true;
    }
    return false;
}

void CQorCameraUnderHeliIcon::InstallHooks()
{
    OverheadIconHooks& hooks = GetOverheadIconHooks();
    hooks.isShown = [] { return Shown(GetInstance()); };
    // the icon appears and goes at once: it is never on its way out
    hooks.isHiding = [] { return false; };
    hooks.slideIn = []
    {
        if (CQorCameraUnderHeliIcon* icon = GetInstance())
            icon->ShowInstantly();
    };
    hooks.show = []
    {
        if (CQorCameraUnderHeliIcon* icon = GetInstance())
            icon->Show();
    };
    hooks.hide = []
    {
        if (CQorCameraUnderHeliIcon* icon = GetInstance())
            icon->Hide();
    };
    hooks.bringToFront = []
    {
        if (CQorCameraUnderHeliIcon* icon = GetInstance())
            icon->BringToFront();
    };
    hooks.setPosition = [](float left, float top)
    {
        if (CQorCameraUnderHeliIcon* icon = GetInstance())
            icon->Place(left, top);
    };
    hooks.helicopterId = []
    {
        const CQorCameraUnderHeliIcon* icon = GetInstance();
        return icon != nullptr ? icon->GetObjectId() : -1;
    };
    hooks.setHelicopterId = [](int32_t id)
    {
        if (CQorCameraUnderHeliIcon* icon = GetInstance())
            icon->SetObjectId(id);
    };
}

void CQorCameraUnderHeliIcon::RemoveHooks()
{
    // Puts a default set in place of the whole structure, which leaves no hook bound to this
    // class.
    GetOverheadIconHooks() = OverheadIconHooks();
}

bool CQorCameraUnderHeliIcon::HooksInstalled()
{
    const OverheadIconHooks& hooks = GetOverheadIconHooks();
    return hooks.isShown && hooks.isHiding && hooks.slideIn && hooks.show && hooks.hide &&
           hooks.bringToFront && hooks.setPosition && hooks.helicopterId && hooks.setHelicopterId;
}
