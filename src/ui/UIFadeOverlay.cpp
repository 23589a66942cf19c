/*
 * Forwards the fade to the GUI manager's screen overlay, looking the manager up on each call.
 */
#include "ui/UIFadeOverlay.h"

#include "ge_baselib/BLColor.h"
#include "ui/UIManager.h"

UIFadeOverlay::~UIFadeOverlay()
{
    SetVisible(false);
}

void UIFadeOverlay::SetVisible(bool visible)
{
    if (UIManager* manager = UIManager::GetInstance())
        manager->SetScreenOverlayVisible(visible);
}

void UIFadeOverlay::SetColor(uint32_t argb)
{
    UIManager* manager = UIManager::GetInstance();
    if (manager == nullptr)
        return;
    const auto byte = [argb](int shift) { return static_cast<uint8_t>((argb >> shift) & 0xFFu); };
    // The alpha byte goes last: 0x80FF0000 passes 255, 0, 0, 128.
    manager->SetScreenOverlayColor(BLColor(byte(16), byte(8), byte(0), byte(24)));
}
