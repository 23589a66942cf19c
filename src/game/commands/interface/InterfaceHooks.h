#pragma once
// What the command interface's free functions ask of the in-game HUD and
// the tutorial boxes above the game: the HUD installs these when the game
// starts and empties them at shutdown. Until then no dialog exists, so
// every function that drives one does nothing and every question answers
// false, 0 or "not shown". Header only, so that the GUI can install them
// without the game linking it.
//
// Dialogs are named by HudDialog; a hook that takes one does nothing for a
// dialog that does not exist (dialogExists false).

#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <functional>

enum class HudDialog : int32_t
{
    Radar,
    Navigator,
    InfoBar,
    CommandBar,
    Objectives,
    FireDeptList,
    AmbulanceList,
    PoliceList,
    THWList,
    VehicleInfo,
    BaseWindow,
    HelpText,
    MainMenu,
    PopUpMenu,
    MessageTicker,
    Count
};

struct InterfaceHooks
{
    // ---- Dialogs
    std::function<bool(HudDialog)> dialogExists;
    // The element's Show (true) or Hide (false).
    std::function<void(HudDialog, bool visible)> setVisible;
    std::function<bool(HudDialog)> isHidden;
    // The sliding dialog's SlideOpen with the delay, SlideClose, SetClosed
    // and ShowInstantly; IsOpen.
    std::function<void(HudDialog, float delay)> slideOpen;
    std::function<void(HudDialog)> slideClose;
    std::function<void(HudDialog)> setClosed;
    std::function<void(HudDialog)> showInstantly;
    std::function<bool(HudDialog)> isOpen;

    // ---- HUD state
    // The lock that makes the vehicle-list keys and unit hot keys do
    // nothing.
    std::function<void(bool locked)> setVehicleListsLocked;
    // Only blinking buttons react to the mouse (true) / all buttons again.
    std::function<void(bool locked)> lockToBlinkingButtons;
    // The HUD's default layout again.
    std::function<void()> resetHudLayout;
    // Hides the in-game dialogs (closing sliding ones when asked) /
    // shows them again.
    std::function<void(bool closeSlidingDialogs)> hideHud;
    std::function<void()> restoreHud;
    // The objectives dialog's option byte.
    std::function<void(uint8_t value)> setObjectivesOption;
    // The message ticker: a text for the player (-1: every player) in the
    // colour.
    std::function<void(const BLWString& text, int32_t player, float red, float green, float blue)>
        addTickerMessage;

    // ---- Tutorial instruction box
    std::function<void()> hideInstruction;
    // Attaches the box when it is not, sets its text by identifier and
    // shows it; answers the text's height.
    std::function<float(const char* textId)> showInstructionText;
    std::function<void(float height)> setInstructionHeight;
    std::function<void(float x)> setInstructionX;
    std::function<void(float y)> setInstructionY;

    // ---- Tutorial message box, overlay and notice
    // Sized to the text and centred horizontally; at the top when it is not
    // negative, else centred vertically too. A null title shows empty.
    std::function<void(const char* textId, const char* titleId, float top)> showTutorialMessage;
    std::function<void()> closeTutorialMessage;
    std::function<bool()> isTutorialMessageShown;
    // Attaches the overlay when needed and shows (true) or hides its
    // backdrop bitmap.
    std::function<void(bool shown)> setOverlayBackdrop;
    // Opens the notice with the text and the option value; its answer byte
    // is cleared.
    std::function<void(const char* textId, int32_t value)> openNotice;
    std::function<void()> closeNotice;
    std::function<bool()> isNoticeAttached;
    std::function<bool()> noticeAnswer;
};

inline InterfaceHooks& GetInterfaceHooks()
{
    static InterfaceHooks hooks;
    return hooks;
}

// The dialog exists (its hook is installed and answers so).
inline bool HudDialogExists(HudDialog dialog)
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    return hooks.dialogExists && hooks.dialogExists(dialog);
}
