#pragma once
// What the starts and ends of a game ask of the layers above the game
// controller and of the parts that are not built yet: the front end's main
// menu and loading screen, the in-game HUD, the radar, the cursor, the
// campaign's entries and the objects' start passes. The application and the
// interface fill these in at start-up and empty them at shutdown. Until
// then each call goes nowhere and each question answers no. Header only.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class OrientedBox;

struct SessionHooks
{
    // ---- Front end.
    std::function<bool()> isMainMenuOpen;
    std::function<void()> openMainMenu;
    std::function<void()> closeMainMenu;
    // The main menu's alternative edition (the freeplay objectives option
    // is not copied then).
    std::function<bool()> isAlternativeEdition;
    // The freeplay menu's objectives option (off in a network game).
    std::function<bool()> freeplayObjectivesOption;
    // The loading screen for the freeplay map index and sub-mode.
    std::function<void(int32_t freeplayMap, int32_t subMode)> openLoadingScreen;
    std::function<void(const char* textId)> setLoadingText;
    // The "loaded" state with the continue buttons.
    std::function<void()> setLoadingFinished;
    std::function<bool()> isLoadingScreenOpen;
    std::function<void()> closeLoadingScreen;
    // The multiplayer lobby and the lobby-finish dialog, closed when open.
    std::function<void()> closeLobbyDialogs;
    std::function<void()> closeConsole;

    // ---- In-game HUD.
    std::function<void()> closeInfoBar;
    std::function<void()> restoreHud;
    std::function<void()> hideHud;
    // The HUD's first-start flag is cleared.
    std::function<void()> clearFirstStart;
    // The four unit-list bars: 0 their non-mission state, 1 their mission
    // state.
    std::function<void(int32_t mode)> setUnitListMode;
    // The freeplay HUD; the campaign variant when asked.
    std::function<void(bool campaign)> showFreeplayHud;
    // Every in-game dialog (radar, popup menu, command bar, objectives...)
    // back to its empty state; the navigator reset; the four HUD visibility
    // flags on.
    std::function<void()> resetHudDialogs;
    // The objectives text cleared and the tips scroller set.
    std::function<void(const BLWString& tips)> clearObjectives;
    // The supervisor video stops; with a session's end also the supervisor
    // player, and the pause page hides.
    std::function<void(bool sessionEnd)> stopSupervisor;
    // A latched result: 1 the mission-won dialog is due, 2 the
    // mission-failed one (the base window closes).
    std::function<void(int32_t result)> missionResultDue;

    // ---- Radar.
    std::function<void(const BLWString& picture)> setRadarPicture;
    std::function<void(const kit::Vector& position)> addRadarMarker;
    std::function<void(const OrientedBox& area)> addRadarArea;
    // ---- The freeplay HUD: an entry of the incident list (text id,
    // position, object ID or -1, running number), the list's window shown,
    // the points text, the earnings pop-up with its text id, and the lose
    // and result dialogs (title and reason text ids).
    std::function<void(const BLWString& textId, const kit::Vector& position, int32_t objectId,
                       int32_t runningNumber)>
        addIncidentEntry;
    std::function<void()> showIncidentList;
    std::function<void(const BLString& text)> setPointsText;
    std::function<void(const BLWString& textId)> showEarningsPopup;
    // The HUD's earning pop-up pays the earnings itself (up to the maximum
    // budget, the budget left to the host on a client) and tells the
    // player; when set it takes the place of the two steps above.
    std::function<void()> payEarnings;
    std::function<void(const BLWString& titleId, const BLWString& reasonId)> showLoseDialog;
    std::function<void(const BLWString& titleId, const BLWString& reasonId)> showFreeplayResult;
    // The incident list's entry of the running number finished (solved or
    // failed, with the points or credits it earned).
    std::function<void(int32_t runningNumber, bool solved, int32_t credits)> finishIncidentEntry;
    // The navigator's "countdown", "Budget" and "points" elements
    // highlighted (state, seconds).
    std::function<void(int32_t state, float seconds)> highlightCountdown;
    std::function<void(int32_t state, float seconds)> highlightBudget;
    std::function<void(int32_t state, float seconds)> highlightPoints;
    // The buy menus: the purchase count of the unit type's entry in the
    // first of the four menus that lists it (false when none lists it), and
    // the unit type's entry locked or unlocked in all four.
    std::function<bool(const BLWString& unitName, int32_t count)> setBuyMenuPurchaseCount;
    std::function<void(const BLWString& unitName, bool locked)> lockBuyMenuUnit;
    // The purchase count of the unit type's entry in the first buy menu
    // that lists it; 0 when none does.
    std::function<int32_t(const BLWString& unitName)> getBuyMenuPurchaseCount;
    // ---- end of the freeplay HUD

    // ---- Mouse cursor.
    std::function<void(bool visible)> showCursor;
    // The cursor's picture (no hot-spot offset, no animation).
    std::function<void(const char* picture)> setCursorPicture;
    std::function<void()> refreshCursor;
    // The cursor to the middle of the render window unless a mouse-capture
    // override is active.
    std::function<void()> centreCursor;
    // The cursor keeps reporting the position it stands at now.
    std::function<void()> freezeCursor;
    // The cursor follows the pointer again.
    std::function<void()> unfreezeCursor;

    // ---- Campaign.
    // Whether the campaign has an entry of that number, and whether it is a
    // video entry; its name.
    std::function<bool(int32_t number)> hasCampaignEntry;
    std::function<bool(int32_t number)> isCampaignVideo;
    std::function<BLWString(int32_t number)> campaignEntryName;
    // The static video stops and the campaign video player plays the entry.
    std::function<void(int32_t number)> playCampaignVideo;
    std::function<void(int32_t number)> startCampaignMission;
    // The campaign's current-mission entry, and its number (-1 none).
    std::function<void(int32_t number)> setCampaignCurrentMission;
    std::function<int32_t()> campaignCurrentMission;

    // ---- A campaign mission's start and the campaign's end.
    // One frame of the application's main loop.
    std::function<void()> runApplicationFrame;
    // The main menu's video backdrop let go at once.
    std::function<void()> releaseMainMenuVideo;
    // The navigator's updates held (true) or running again (false).
    std::function<void(bool held)> holdNavigator;
    // A video (device path) played full screen until it ends or is skipped.
    std::function<void(const BLWString& file)> playFullscreenVideo;
    // The loading page of the campaign mission and its title's text id.
    std::function<void(int32_t missionIndex)> showMissionLoading;
    std::function<void(const BLWString& textId)> setLoadingTitle;
    // The objectives dialog's title and the tips scroller's text (text ids).
    std::function<void(const BLWString& textId)> setObjectivesTitle;
    std::function<void(const BLWString& textId)> showTips;
    // Whether the HUD's map overlay exists, and one of its three outlines
    // (slot 0 to 2, points x, y).
    std::function<bool()> hasMapOverlay;
    std::function<void(int32_t slot, const std::vector<std::pair<float, float>>& points)> setMapOutline;
    // The objectives dialog slides out, and the navigator with it when
    // asked.
    std::function<void(bool navigator)> closeObjectivesDialog;
    // The optional HUD dialogs by the mission start's flag.
    std::function<void(bool flag)> setOptionalHudDialogs;
    // The main menu shown and sliding in, the credits dialog shown at once.
    std::function<void()> showMenuWithCredits;
    // The HUD's quest task panel in a state for some seconds, and its
    // window opening.
    std::function<void(int32_t state, float seconds)> showTaskPanel;
    std::function<void()> openTaskPanelWindow;

    // ---- Data that depends on the modification.
    // The info bar's portraits, the music list, the campaign data and the
    // awards are read again.
    std::function<void()> reloadModTables;
};

inline SessionHooks& GetSessionHooks()
{
    static SessionHooks hooks;
    return hooks;
}
