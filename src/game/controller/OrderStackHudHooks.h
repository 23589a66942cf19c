#pragma once
// What the order stack's world asks of the HUD above it: whether the
// in-game page exists (with it an order's travel time is the map overlay's
// approach factor over its speed, and the navigator hears of the incoming
// unit), a unit's browser rows locked or counting down, and in freeplay the
// fleet in the base (the browser entries keep it). The HUD fills these in
// when it starts and empties them at shutdown; until then there is no
// in-game page, nothing is locked or shown and the base holds no vehicle.
// Header only; main thread only.

#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <functional>

struct OrderStackHudHooks
{
    // The in-game page of a running game exists.
    std::function<bool()> inGamePage;
    // The navigator's incoming-unit icon: category (0 road, 1 water, 2 air),
    // vehicle type, crew count and travel time in seconds.
    std::function<void(int32_t category, int32_t vehicleType, int32_t crew, float travelTime)> incomingUnit;
    // The rows of the unit in the four browsers locked or unlocked.
    std::function<void(const char16_t* unit, bool locked)> setUnitLocked;
    // The rows of the unit show the seconds left before it can be ordered.
    std::function<void(const char16_t* unit, float seconds)> setUnitCountdown;
    // Vehicles of the prototype waiting in the base; taking one sends it out.
    std::function<int32_t(const BLWString& prototype)> stock;
    std::function<void(const BLWString& prototype)> takeFromStock;
};

inline OrderStackHudHooks& GetOrderStackHudHooks()
{
    static OrderStackHudHooks hooks;
    return hooks;
}
