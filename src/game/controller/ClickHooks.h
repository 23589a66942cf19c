#pragma once
// What the game controller's clicks and cursor update ask of the layers
// above it: the mouse cursor object (owned by the GUI manager) and the
// in-game interface (HUD, info bar, popup menu, video dialog, radar and
// navigator). The interface installs these at start-up and empties them at
// shutdown. Until then the cursor position is the mouse device's, no cursor
// image is set, the cursor is never over the interface, nothing captures
// it, no video plays, nothing blocks parked orders, the camera is in its
// ordinary mode and the rest goes nowhere. Header only.

#include <cstdint>
#include <functional>

class ECommand;
class EGenericObject;

struct ClickHooks
{
    // ---- The mouse cursor object.
    // The pointer in window pixels.
    std::function<void(float* x, float* y)> cursorPosition;
    // The cursor image (a device path, hot spot 0, 0) and its argument
    // (an object identifier, -1 none).
    std::function<void(const char* image, int32_t argument)> setCursorImage;
    // The cursor's animation runs.
    std::function<void(bool on)> setCursorAnimated;
    // The cursor shows its "not allowed" state.
    std::function<void(bool on)> setCursorNotAllowed;
    // The tooltip next to the cursor (a text id).
    std::function<void(const char* textId)> setCursorTooltip;

    // ---- The in-game interface.
    // The HUD's default cursor is shown.
    std::function<void()> showDefaultCursor;
    // The cursor is over a HUD element.
    std::function<bool()> cursorOverHud;
    // A HUD element has captured the cursor.
    std::function<bool()> hudCapturesCursor;
    // The captured cursor's step: the HUD's cursor, the radar's armed move
    // cursor over its map, the navigator's target search.
    std::function<void()> updateCapturedCursor;
    // The full-screen video dialog plays a video and the cursor is not on
    // its own element; stopFullscreenVideo ends it.
    std::function<bool()> fullscreenVideoPlaying;
    std::function<void()> stopFullscreenVideo;
    // The popup menu closes when the cursor is outside it and it is not
    // pinned; the other form closes it unless it is pinned.
    std::function<void()> closePopupIfOutside;
    std::function<void()> closePopupUnlessPinned;
    // The info bar shows the object.
    std::function<void(EGenericObject* object)> showInInfoBar;
    // The info bar shows the command's tooltip.
    std::function<void(ECommand* command)> showCommandTooltip;
    // The command bar has no active object.
    std::function<void()> resetCommandBar;
    // The campaign entry of the running mission, or the freeplay
    // controller's state, blocks cancelling parked orders by a click.
    std::function<bool()> pendingOrdersBlocked;
    // The mission asks for the cursor's animation.
    std::function<bool()> missionWantsCursorAnimation;
    // The camera is in its special mode (Shift-click then selects only the
    // clicked object).
    std::function<bool()> cameraSpecialMode;
    // The scene orders a selection of several objects.
    std::function<void()> orderSelection;
};

inline ClickHooks& GetClickHooks()
{
    static ClickHooks hooks;
    return hooks;
}
