#pragma once
// What the game controller asks of the layers above it: the application and
// the in-game interface fill these in at start-up and empty them at
// shutdown. Until then each call goes nowhere (the animation speed stays,
// the interface shows nothing of the pause, no interface is started).
// Header only.

#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>

// One vehicle entry of the transport menu's order.
struct TransportVehicleOrder
{
    BLWString mPrototype;
    // empty: none
    BLWString mAlternativePrototype;
    int32_t mSeats = 0;
    int32_t mTransportPlaces = 0;
    float mSpeed = 0.0f;
};

struct GameHooks
{
    // The application's animation speed follows the game speed.
    std::function<void(float speed)> setAnimationSpeed;

    // Pausing: the message ticker's paused flag, the tutorial message's
    // spoken text, the supervisor video.
    std::function<void()> pauseInterface;
    // Pausing, last: the interface's listed elements hide, the cursor takes
    // the popup menu's picture and shows.
    std::function<void()> hideListedElements;
    // Resuming: the ticker and the tutorial's spoken text go on.
    std::function<void()> resumeInterface;
    // Resuming, last: the listed elements show again and the supervisor
    // video goes on.
    std::function<void()> showListedElements;
    // The pause menu that a host's pause opens on its clients.
    std::function<void()> openPauseMenu;
    std::function<void()> closePauseMenu;

    // "StartInterface": the in-game interface is made and the radar takes
    // the map's extent.
    std::function<void()> startInterface;
    // A mission starts: the in-game interface follows the new mission.
    std::function<void()> refreshInterfaceForMission;
    // A mission with a tutorial-style start: the base window's selection is
    // reset and the HUD's first-start flag set.
    std::function<void()> prepareTutorialStart;
    // The game-speed window shows the speed again.
    std::function<void()> refreshGameSpeedWindow;
    // The navigator dialog shows the order stack again.
    std::function<void()> refreshOrderDisplay;

    // Issuing orders: the radar pings a position; the navigator leaves its
    // order-placement state; the four unit-list bars show again; the info
    // bar closes.
    std::function<void(const kit::Vector& position)> pingRadar;
    std::function<void()> endOrderPlacement;
    std::function<void()> refreshUnitLists;
    std::function<void()> closeInfoBar;

    // ---- The transport menu's order (the transport helicopter reads it).
    // The menu exists; without it there is no order.
    std::function<bool()> hasTransportMenu;
    // The entry at the index; false at or beyond the menu's count.
    std::function<bool(int32_t index, TransportVehicleOrder& entry)> transportVehicleOrder;
    // The personnel unit name of the person entry at the index.
    std::function<bool(int32_t index, BLWString& unitName)> transportPersonOrder;
    // Both counts of the order become 0.
    std::function<void()> clearTransportOrder;
    // ---- end of the transport menu's order

    // The map overlay's approach-time factor of a path kind (0 road, 1
    // water, 2 air); 1.0 without it.
    std::function<float(int32_t kind)> approachFactor;
};

inline GameHooks& GetGameHooks()
{
    static GameHooks hooks;
    return hooks;
}
