#pragma once
// How the game reaches the vehicle ordering dialogs: the base keys open a
// department through the order menu, the vehicle info dialog holds the
// input while it paused the game, the vehicle list events find the
// browsers' lists, the freeplay pays its earnings through the earning
// pop-up, and the campaign locks and unlocks vehicle types in the lists.
// The lists also answer the order stack (locks, waiting times, the
// freeplay's fleet in the base), are refilled when a mission or a freeplay
// starts, keep the fleet's counts through a freeplay save, and count the
// vehicles that come home or are lost; the money displays follow the
// mission's money. Installed by the game's wiring at start-up. Main thread
// only.

#include "ge_baselib/BLWString.h"

#include <cstdint>

namespace vehicleordering
{

void InstallHooks();
void RemoveHooks();
bool HooksInstalled();
bool ListHooksInstalled();
bool OrderStackHooksInstalled();
bool MoneyDisplaysInstalled();
bool NeighboursInstalled();

// The four lists refilled: mode 1 a mission's (its new vehicle types
// highlighted), 0 otherwise; in freeplay with the fleet in the base and the
// vehicle info dialog in its freeplay layout.
void SetUnitListMode(int32_t mode);
// A freeplay save's count of the type: the vehicles owned (in the base and
// out on the map); restoring splits it by the vehicles out in the scene.
// False when no list holds the type.
int32_t GetOwnedCount(const BLWString& prototype);
bool RestoreOwnedCount(const BLWString& prototype, int32_t owned);

} // namespace vehicleordering
