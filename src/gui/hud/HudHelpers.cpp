/*
 * Builds chat lines in the HUD's text markup, holds the ordering lock, and passes a change of
 * money on to the dialogs that show it. An ordinary chat line takes its colour from the sender's
 * player slot, and control characters in sender and text are replaced before the markup is put
 * round them. The lock and the dialog callbacks are state shared by the whole program, with no
 * locking of their own.
 */
#include "gui/hud/HudHelpers.h"

#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"

#include <string_view>

namespace
{

bool g_orderingLocked = false;

constexpr char16_t kEscape = u'\u001b';
constexpr char16_t kEndMarkup = u'\u001c';

std::u16string_view ViewOf(const BLWString& text)
{
    return text.GetText() != nullptr ? std::u16string_view(text.GetText()) : std::u16string_view();
}

// The text with every control character replaced by '?'.
BLWString Defused(const BLWString& text)
{
    BLWString out = text;
    char16_t* units = out.GetBuffer();
    for (int32_t i = 0, n = out.Length(); units != nullptr && i < n; ++i)
    {
        if (units[i] < 0x20)
            units[i] = u'?';
    }
    return out;
}

int32_t SenderSlot(const BLWString& sender)
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
        return 0;
    int32_t found = 0;
    for (int32_t slot = 0; slot < 4; ++slot)
    {
        const EPlayerInfo* info = game->GetPlayerSlot(slot);
        // The loop runs on after a match, so of two slots with equal names, say 1 and 3, the
        // result is 3, shown as colour 9. Slot 0 and no match both give 0.
        if (info != nullptr && info->IsConnected() && info->HasName() &&
            ViewOf(info->GetName()) == ViewOf(sender))
            found = slot;
    }
    return found;
}

} // namespace

BLWString FormatChatLine(const BLWString& sender, const BLWString& text)
{
    BLWString line;
    if (sender.EqualsNoCase(kSystemSender))
    {
        line += u"\u00a7(5)";
        const char16_t escape[2] = {kEscape, 0};
        line += escape;
        line += Defused(text);
        return line;
    }
    const int32_t colour = SenderSlot(sender) + 6;
    const char16_t open[3] = {u'<', kEscape, 0};
    const char16_t close[2] = {kEndMarkup, 0};
    line += open;
    line += Defused(sender);
    line += close;
    line += BLWString::Formatted(u"> \u00a7(%d)", colour);
    const char16_t escape[2] = {kEscape, 0};
    line += escape;
    line += Defused(text);
    line += close;
    return line;
}

void SetOrderingLocked(bool locked)
{
    g_orderingLocked = locked;
}

bool IsOrderingLocked()
{
    return g_orderingLocked;
}

MoneyDisplays& GetMoneyDisplays()
{
    static MoneyDisplays displays;
    return displays;
}

void RefreshMoneyDisplays()
{
    const MoneyDisplays& d = GetMoneyDisplays();
    // Calling an empty std::function throws, so both callbacks are tested before the first is
    // called.
    if (d.vehicleInfoOpen && d.refreshVehicleInfo && d.vehicleInfoOpen())
        d.refreshVehicleInfo();
    if (d.buySellOpen && d.refreshBuySell && d.buySellOpen())
        d.refreshBuySell();
}

void HudNoOpOn() {}

void HudNoOpOff() {}
