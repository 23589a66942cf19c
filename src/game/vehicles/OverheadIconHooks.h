#pragma once
// What the helicopters ask of the in-game interface's camera-under-helicopter
// icon ("base:gui/CameraUnderHeliIcon/cameraUnderHeli.xml"): a small sliding
// dialog at the top edge of the screen that marks a helicopter flying above
// the camera's view. The HUD installs these when it makes the dialog and
// empties them when it goes. Until then the icon is never shown, on its way
// out or holding a helicopter (-1), and showing, hiding and moving it do
// nothing. Header only.

#include <cstdint>
#include <functional>

struct OverheadIconHooks
{
    // The dialog is shown now.
    std::function<bool()> isShown;
    // The sliding dialog is hiding (shown, but on its way out).
    std::function<bool()> isHiding;
    // Shows it with its sliding-in movement.
    std::function<void()> slideIn;
    std::function<void()> show;
    std::function<void()> hide;
    std::function<void()> bringToFront;
    // Its left and top edge in pixels.
    std::function<void(float left, float top)> setPosition;
    // The identifier of the helicopter it marks; -1 none.
    std::function<int32_t()> helicopterId;
    std::function<void(int32_t id)> setHelicopterId;
};

inline OverheadIconHooks& GetOverheadIconHooks()
{
    static OverheadIconHooks hooks;
    return hooks;
}
