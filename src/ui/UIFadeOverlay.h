#pragma once
// The game controller's fade on the GUI manager's screen overlay: shown and
// hidden with the fade, its colour the fade's (the alpha how far the screen
// is covered). The controller owns it; without a GUI manager it tints
// nothing. Main thread only.

#include "game/controller/Game.h"

class UIFadeOverlay : public IFadeOverlay
{
public:
    UIFadeOverlay() = default;
    // The overlay is hidden again.
    ~UIFadeOverlay() override;
    UIFadeOverlay(const UIFadeOverlay&) = delete;
    UIFadeOverlay& operator=(const UIFadeOverlay&) = delete;

    void SetVisible(bool visible) override;
    void SetColor(uint32_t argb) override;
};
