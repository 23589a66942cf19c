// The HUD's shared helpers: the chat line's markup and sender colour, with
// a peer's control characters made harmless, the ordering lock and the
// refresh of the money displays.

#include "gui/hud/HudHelpers.h"

#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

const std::u16string kEsc(1, u'\u001b');
const std::u16string kEnd(1, u'\u001c');

std::u16string Text(const BLWString& text)
{
    return text.GetText() != nullptr ? std::u16string(text.GetText()) : std::u16string();
}

class HudHelpersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame = QOR::Game::Create();
        mGame->SetGameType(3);
    }
    void TearDown() override
    {
        QOR::Game::Destroy();
        SetOrderingLocked(false);
        GetMoneyDisplays() = MoneyDisplays();
    }
    void Seat(int32_t slot, const char16_t* name, bool connected = true)
    {
        EPlayerInfo* info = mGame->GetPlayerSlot(slot);
        ASSERT_NE(info, nullptr);
        info->SetConnected(connected);
        info->SetName(BLWString(name));
    }

    QOR::Game* mGame = nullptr;
};

TEST_F(HudHelpersTest, TheSenderColourIsTheLastMatchingConnectedSlot)
{
    Seat(0, u"Host");
    Seat(1, u"Ann");
    Seat(2, u"Bob");
    Seat(3, u"Ann", false);
    struct Case
    {
        const char16_t* sender;
        int colour;
    };
    const Case cases[] = {
        {u"Bob", 8},  // slot 2
        {u"Host", 6}, // slot 0
        {u"Ann", 7},  // slot 3 shares the name but is not connected
        {u"ann", 6},  // names match exactly, case too
        {u"Nobody", 6},
    };
    for (const Case& c : cases)
    {
        const std::u16string expected = u"<" + kEsc + c.sender + kEnd + u"> \u00a7(" +
                                        std::u16string(1, static_cast<char16_t>(u'0' + c.colour)) + u")" +
                                        kEsc + u"hi" + kEnd;
        EXPECT_EQ(Text(FormatChatLine(BLWString(c.sender), BLWString(u"hi"))), expected)
            << std::string(c.sender, c.sender + std::char_traits<char16_t>::length(c.sender));
    }
    // two connected slots of one name: the higher slot decides
    Seat(3, u"Ann");
    EXPECT_NE(Text(FormatChatLine(BLWString(u"Ann"), BLWString(u"x"))).find(u"\u00a7(9)"),
              std::u16string::npos);
}

TEST_F(HudHelpersTest, ASystemLineHasNoSenderBrackets)
{
    EXPECT_EQ(Text(FormatChatLine(BLWString(kSystemSender), BLWString(u"Server started"))),
              u"\u00a7(5)" + kEsc + u"Server started");
}

TEST_F(HudHelpersTest, APeersControlCharactersCannotLeaveTheMarkup)
{
    Seat(1, u"Ann");
    // a sender that fakes the end of the name and a system line, and a text
    // that switches the markup back on with another colour
    const std::u16string sender = u"An" + kEnd + u"> \u00a7(5)" + kEsc;
    const std::u16string text = u"hi" + kEnd + u"\u00a7(5)" + kEsc + u"fake" + std::u16string(1, u'\u0001');
    const std::u16string line = Text(FormatChatLine(BLWString(sender.c_str()), BLWString(text.c_str())));
    EXPECT_EQ(line,
              u"<" + kEsc + u"An?> \u00a7(5)?" + kEnd + u"> \u00a7(6)" + kEsc + u"hi?\u00a7(5)?fake?" + kEnd);
    // the markup characters stand only where the formatter put them
    size_t controls = 0;
    for (char16_t c : line)
        controls += c < 0x20 ? 1 : 0;
    EXPECT_EQ(controls, 4u);
    // a sender made of the system character and more is no system line
    const std::u16string fakeSystem = std::u16string(1, u'\u0001') + u"x";
    EXPECT_EQ(Text(FormatChatLine(BLWString(fakeSystem.c_str()), BLWString(u"t"))).substr(0, 4),
              u"<" + kEsc + u"?x");
}

TEST_F(HudHelpersTest, TheOrderingLockAndTheMoneyDisplays)
{
    EXPECT_FALSE(IsOrderingLocked());
    SetOrderingLocked(true);
    EXPECT_TRUE(IsOrderingLocked());
    SetOrderingLocked(false);
    EXPECT_FALSE(IsOrderingLocked());

    // nothing filled in: nothing happens
    RefreshMoneyDisplays();
    bool infoOpen = false;
    bool buySellOpen = true;
    std::vector<std::string> refreshed;
    MoneyDisplays& displays = GetMoneyDisplays();
    displays.vehicleInfoOpen = [&] { return infoOpen; };
    displays.refreshVehicleInfo = [&] { refreshed.push_back("info"); };
    displays.buySellOpen = [&] { return buySellOpen; };
    displays.refreshBuySell = [&] { refreshed.push_back("buy/sell"); };
    RefreshMoneyDisplays();
    EXPECT_EQ(refreshed, std::vector<std::string>{"buy/sell"});
    infoOpen = true;
    buySellOpen = false;
    RefreshMoneyDisplays();
    EXPECT_EQ(refreshed, (std::vector<std::string>{"buy/sell", "info"}));
}

} // namespace
