#pragma once
// Free helpers that several HUD dialogs and the game logic share: the chat
// line with its sender's colour, the lock that keeps the department keys
// from opening the vehicle browsers, and the refresh of the dialogs that
// show the mission's money. Main thread only.

#include "ge_baselib/BLWString.h"

#include <functional>

// The sender name of the system's own lines: the single character U+0001.
inline constexpr char16_t kSystemSender[] = u"\u0001";

// A chat line in the HUD text renderer's markup. A system line is
// "§(5)" ESC text; any other line is "<" ESC sender U+001C "> §(n)" ESC
// text U+001C, n being 6 plus the slot (0 to 3) of the last connected,
// named slot whose name equals the sender exactly (6 when none does).
// Control characters (U+0000 to U+001F) in the sender and the text become
// '?', so a peer's text can neither leave the markup nor fake a system
// line or another player's colour.
BLWString FormatChatLine(const BLWString& sender, const BLWString& text);

// The ordering lock: while it is on, the department keys and voice commands
// do not open the vehicle browsers. Off at start.
void SetOrderingLocked(bool locked);
bool IsOrderingLocked();

// The dialogs that show money: each says whether it is open and refreshes
// itself. Their owners fill them in when they are made.
struct MoneyDisplays
{
    std::function<bool()> vehicleInfoOpen;
    std::function<void()> refreshVehicleInfo;
    std::function<bool()> buySellOpen;
    std::function<void()> refreshBuySell;
};
MoneyDisplays& GetMoneyDisplays();

// After the mission's money changed: the vehicle info dialog and the
// freeplay buy / sell pop-up refresh when they are open.
void RefreshMoneyDisplays();

// Two operations the mission script interface offers; both do nothing.
void HudNoOpOn();
void HudNoOpOff();
