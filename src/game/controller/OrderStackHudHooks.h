#pragma once
// What the order stack's world asks of the vehicle browsers above it: a
// unit's row locked or counting down, and in freeplay the fleet in the base
// (the browser entries keep it). The HUD fills these in when it starts and
// empties them at shutdown; until then nothing is locked or shown and the
// base holds no vehicle. Header only; main thread only.

#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <functional>

struct OrderStackHudHooks
{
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
