#pragma once
// How the game reaches the vehicle ordering dialogs: the base keys open a
// department through the order menu, the vehicle info dialog holds the
// input while it paused the game, the vehicle list events find the
// browsers' lists, the freeplay pays its earnings through the earning
// pop-up, and the campaign locks and unlocks vehicle types in the lists.
// Installed by the game's wiring at start-up. Main thread only.

namespace vehicleordering
{

void InstallHooks();
void RemoveHooks();
bool HooksInstalled();

} // namespace vehicleordering
