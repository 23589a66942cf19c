#pragma once
// What the controller's hotkeys, award reports and patch notice ask of the
// front end and the in-game interface: the interface installs these at
// start-up and empties them at shutdown. Until then each call goes nowhere
// and each question answers no. Header only.

#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <functional>

struct InputHooks
{
    // ---- Videos and the loading page.
    // A full-screen video plays: it is skipped (true), else false.
    std::function<bool()> skipVideo;
    // The loading page is shown and its start button is ready: the mission
    // starts.
    std::function<void()> startFromLoadingPage;
    std::function<bool()> isLoadingPageShown;

    // ---- In-game windows.
    // The vehicle information window holds the keyboard.
    std::function<bool()> vehicleInfoHoldsInput;
    // The GUI's modal flag.
    std::function<bool()> isGuiModal;
    // The HUD's ordering lock: the department keys open no vehicle browser.
    std::function<bool()> isOrderingLocked;
    // The vehicle order menu opens on a page (see Game::BasePage).
    std::function<void(int32_t page)> openOrderMenu;
    // The base window and its objectives page (2).
    std::function<bool()> hasBaseWindow;
    std::function<bool()> isCursorOverGui;
    std::function<bool()> objectivesOwnFocus;
    std::function<int32_t()> baseWindowPage;
    std::function<void()> closeBaseWindowPage;
    std::function<void(int32_t page)> openBaseWindowPage;
    std::function<void()> refreshObjectives;
    // The command popup menu.
    std::function<bool()> isPopupMenuShown;
    std::function<void()> hidePopupMenu;
    // The pause page shows and the supervisor video pauses (the game is
    // paused already); the cursor takes the popup menu's picture.
    std::function<void()> showPausePage;
    std::function<void()> setPopupCursor;
    // The mouse wheel: an input event of the code (1000 up, 1001 down) with
    // the value to the element under the mouse.
    std::function<void(int32_t code, float value)> sendWheelToGui;
    // The chat input line of the objectives dialog opens.
    std::function<void()> openChatLine;

    // ---- The Escape key.
    // The chat line takes the key.
    std::function<bool()> chatTakesEscape;
    // An open sub-page of the front end's main page went back, or keeps the
    // key because it is busy: the key is used up.
    std::function<bool()> frontEndBack;
    std::function<bool()> isSaveFilesDialogShown;
    std::function<void()> slideOutSaveFilesDialog;
    std::function<bool()> isUnitTransportMenuShown;
    std::function<bool()> isMainMenuActive;
    std::function<void()> slideBackMainMenu;
    std::function<void()> resetCursor;
    std::function<void()> openInGameMenu;
    // Resuming by Escape: the pause page hides, the supervisor video and
    // the music go on.
    std::function<void()> resumeFromPausePage;
    std::function<bool()> isFreeplayQuitDialogShown;
    // The quit dialog reacts as host (true) or client when its elements are
    // ready.
    std::function<void(bool host)> quitDialogEscape;

    // ---- Save games.
    // Loads a save game (a device path); false when it failed.
    std::function<bool(const char* path)> loadGame;

    // ---- Award reports and the patch notice.
    // The message ticker's line at the colour (1, 1, 1).
    std::function<void(const BLWString& text)> addTickerMessage;
    // A chat line from the sender.
    std::function<void(const BLWString& sender, const BLWString& text)> showChatLine;
    // The award notice of the local player.
    std::function<void()> showAwardNotice;
    // The newest version that the version query reported, and the reset of
    // the query's state.
    std::function<BLWString()> newestVersion;
    std::function<void()> resetVersionQuery;
    // The patch dialog shows the text (plain text, no markup) with the OK
    // button; the main menu page and the HUD are hidden first.
    std::function<void()> hideMainMenuPage;
    std::function<void(const BLWString& text)> showPatchNotice;
};

inline InputHooks& GetInputHooks()
{
    static InputHooks hooks;
    return hooks;
}
