#pragma once
// What the tutorial asks of the windows above the game: the front end's
// notice dialog, the command bar, the HUD's sliding windows and the
// supervisor player. The HUD installs these at start-up and empties them
// at shutdown; until then the notice counts as not confirmed and the other
// rows do nothing. Header only.

#include "game/commands/interface/InterfaceHooks.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <functional>

struct TutorialHooks
{
    // The supervisor player plays the named message without its text line.
    std::function<void(const BLWString&)> playSupervisorWithoutText;
    // The tutorial notice's answer flags are cleared.
    std::function<void()> resetTutorialNotice;
    // The game's notice dialog "Dialog_Notice" was last closed with one of
    // its confirming buttons ("btnOk", "btnOkSingle").
    std::function<bool()> isNoticeAccepted;
    // The command bar highlights the button of the command.
    std::function<void(const BLString&)> highlightCommand;
    // The command bar's highlight is cleared (both highlight indexes -1).
    std::function<void()> clearCommandHighlight;
    // The window of the camera-under-helicopter icon hides.
    std::function<void()> hideCameraIconWindow;
    // The "btnOpen" and "btnClose" buttons of the info bar, the navigator
    // and the objectives window show again (each window that exists), and
    // the navigator's buttons are enabled.
    std::function<void()> restoreTutorialButtons;
    // The supervisor player is busy: messages queued, or one playing.
    std::function<bool()> isSupervisorBusy;
    // The tutorial notice shows at once when it is not shown.
    std::function<void()> showTutorialNotice;
    // A sliding window's "btnOpen" and "btnClose" buttons shown or hidden.
    std::function<void(HudDialog, bool openShown, bool closeShown)> setSlideButtons;
    // The navigator's buttons react to the mouse (true) or not.
    std::function<void(bool)> setNavigatorButtonsEnabled;
    // The objectives window is restored when it is collapsed.
    std::function<void()> restoreObjectivesWindow;
    // The window of the camera-under-helicopter icon shows.
    std::function<void()> showCameraIconWindow;
};

inline TutorialHooks& GetTutorialHooks()
{
    static TutorialHooks hooks;
    return hooks;
}
