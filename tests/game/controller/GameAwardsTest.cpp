// Award reports through the bounded formatter, the award event toward the
// clients, and the notice of a newer version that downloads and starts
// nothing.

#include "../SceneTestFixture.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPAwardEvents.h"
#include "ge_baselib/EMemoryArchive.h"
#include "ge_baselib/StringsMetaList.h"
#include "input/InputDevice.h"
#include "input/InputManager.h"
#include "platform/kit/KitInput.h"

#include <string>
#include <vector>

namespace
{

using QOR::Game;

std::string Narrow(const BLWString& text)
{
    // A std::string must not be built from a null pointer, so null text becomes an empty string.
    // The characters are copied into the result before the temporaries of this statement end.
    return text.ToNarrow().GetText() != nullptr ? text.ToNarrow().GetText() : "";
}

class GameAwardsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Each award text carries more format specifiers than there are values to fill in. The
        // tests expect the surplus ones, such as %x, %n and %p, to come out unchanged.
        mDir.Write("awards.xml",
                   "<strings>\n"
                   "  <string name=\"ID_MULTIPLAY_REPORTAWARDSTATE_1\">%s has one star %s %x</string>\n"
                   "  <string name=\"ID_MULTIPLAY_REPORTAWARDSTATE_MORE\">%s has %d stars, %d%% %n</string>\n"
                   "  <string name=\"ID_MULTIPLAY_REPORTAWARD\">Award for %s! %s%p</string>\n"
                   "  <string name=\"ID_STATIC_PATCH\">New version</string>\n"
                   "</strings>\n");
        StringsMetaList* strings = StringsMetaList::GetInstance();
        // The string list is a singleton, so it is emptied before the test's own texts go in, and
        // again in TearDown for the tests that follow.
        strings->Clear();
        ASSERT_TRUE(strings->AddFile(BLString(PathOf("awards.xml").ToNarrow().GetText())));
        mGame = StartGame(0);
        mGame->GetPlayerSlot(0)->SetName(BLWString("Ann"));
        // This name looks like a format string. If it were ever formatted a second time, its %s
        // and %d would be consumed and the expected texts below would not match.
        mGame->GetPlayerSlot(2)->SetName(BLWString("B%sob%d"));

        InputHooks& hooks = GetInputHooks();
        // The hooks capture this fixture and live in global tables, so TearDown has to replace
        // them before the fixture object is gone.
        hooks.addTickerMessage = [this](const BLWString& text) { mTicker.push_back(Narrow(text)); };
        hooks.showChatLine = [this](const BLWString& sender, const BLWString& text)
        { mChat.push_back(Narrow(sender) + "|" + Narrow(text)); };
        hooks.showAwardNotice = [this] { ++mNotices; };
    }
    void TearDown() override
    {
        GetInputHooks() = InputHooks();
        GetSessionHooks() = SessionHooks();
        StringsMetaList::GetInstance()->Clear();
        SceneTest::TearDown();
    }

    Game* mGame = nullptr;
    std::vector<std::string> mTicker;
    std::vector<std::string> mChat;
    int32_t mNotices = 0;
};

TEST_F(GameAwardsTest, AwardStateTextsFillOnlyTheNameAndTheStars)
{
    struct Case
    {
        int32_t slot;
        int32_t stars;
        const char* text;
    };
    // One star selects the text ending in _1; 0 and 3 stars both select the one ending in _MORE.
    // There the name fills %s and the count fills %d, while %d%% %n stays as written, with the
    // double percent sign not reduced.
    const Case cases[] = {
        {0, 1, "Ann has one star %s %x"},
        {0, 3, "Ann has 3 stars, %d%% %n"},
        {0, 0, "Ann has 0 stars, %d%% %n"},
        // a player's name is text, never a format
        {2, 2, "B%sob%d has 2 stars, %d%% %n"},
    };
    for (const Case& c : cases)
    {
        mGame->GetPlayerSlot(c.slot)->SetStars(c.stars);
        mGame->ReportAwardState(c.slot);
        ASSERT_FALSE(mTicker.empty());
        EXPECT_EQ(mTicker.back(), c.text);
    }
    // Slots 4 and -1 have no player to report, so the number of ticker lines must stay the same
    // after both calls.
    const size_t shown = mTicker.size();
    mGame->ReportAwardState(4);
    mGame->ReportAwardState(-1);
    EXPECT_EQ(mTicker.size(), shown);
}

TEST_F(GameAwardsTest, AwardIsAChatLineAServerMirrorsAndTheLocalPlayerSees)
{
    mGame->ReportAward(0);
    // The sender is the single character \x01, which Narrow passes on and the hook joins with a
    // bar. The name takes the first %s, and the later %s%p stay literal.
    EXPECT_EQ(mChat, (std::vector<std::string>{"\x01|Award for Ann! %s%p"}));
    EXPECT_EQ(mNotices, 1);
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 0);

    // With game type 3 the report also queues an event for the clients, which type 0 did not. The
    // notice count stays at 1 because slot 2 is not the local player here.
    mGame->SetGameType(3);
    mGame->ReportAward(2);
    EXPECT_EQ(mChat.back(), "\x01|Award for B%sob%d! %s%p");
    EXPECT_EQ(mNotices, 1);
    ASSERT_EQ(mGame->GetEventsToClients().GetCount(), 1);
    // The cast is unchecked, so the count is asserted first and the wire id is compared right
    // after it.
    auto* event = static_cast<MPReportAwardReceptionEvent*>(mGame->GetEventsToClients().GetAt(0));
    EXPECT_EQ(event->GetWireId(), 86);
    EXPECT_EQ(event->GetSlot(), 2);

    // the client receives it: the chat line and, for its own slot, the
    // notice; it sends nothing on
    EMemoryArchive archive;
    ASSERT_TRUE(event->Write(&archive));
    MPReportAwardReceptionEvent received;
    // The reader gets the stream the first archive has filled, so the event goes through its real
    // written form before it is executed.
    EMemoryArchive reader(*archive.GetStream());
    ASSERT_TRUE(received.Read(&reader));
    // Type 6 with local index 2 makes the received slot the player's own. The notice count
    // therefore rises to 2, while the event count stays at 1 because receiving queues nothing new.
    mGame->SetGameType(6);
    mGame->SetLocalPlayerIndex(2);
    received.Execute();
    EXPECT_EQ(mNotices, 2);
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 1);

    // Reading from an empty archive fails and leaves the slot given at construction, 1, untouched.
    MPReportAwardReceptionEvent damaged(1);
    EMemoryArchive nothing;
    EXPECT_FALSE(damaged.Read(&nothing));
    EXPECT_EQ(damaged.GetSlot(), 1);
    MPReportAwardReceptionEvent(7).Execute();
    // Slot 7 adds no line: the three are the reports for slots 0 and 2 and the one from the
    // received event.
    EXPECT_EQ(mChat.size(), 3u);
}

TEST_F(GameAwardsTest, PatchNoticeShowsPlainTextAndStartsNothing)
{
    ASSERT_TRUE(InitInput());
    InputManager* input = InputManager::GetInstance();
    kit::Keyboard& keyboard = kit::GetInputDeviceManager().GetKeyboard();
    const int32_t escape = kit::FindKeyCode("Escape");
    // The key is set on the platform keyboard and reaches the InputManager's device through
    // Update. Holding it before the notice gives the later check a state that could be lost.
    keyboard.SetKeyDown(escape, true);
    input->Update();
    ASSERT_EQ(input->GetKeyboard()->IsKeyDown(escape), 1);

    std::vector<std::string> calls;
    InputHooks& hooks = GetInputHooks();
    hooks.newestVersion = [] { return BLWString("1.2\x1b"); };
    hooks.hideMainMenuPage = [&] { calls.push_back("hide main menu"); };
    hooks.showPatchNotice = [&](const BLWString& text) { calls.push_back("notice:" + Narrow(text)); };
    hooks.resetVersionQuery = [&] { calls.push_back("reset query"); };
    GetSessionHooks().hideHud = [&] { calls.push_back("hide hud"); };

    // The literal is split after \x1b because a hex escape takes in all hex digits that follow;
    // joined, the 1 of 1patch would become part of the escape.
    mGame->DownloadPatch(BLString("http://example.invalid/\x1b"
                                  "1patch\x1c.exe\n"));
    // The order of the calls counts as well as their text. The control characters \x1b and \x1c
    // and the newline inside the version and the address each become a question mark, while the
    // line break between version and address is real.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "hide main menu", "hide hud",
                         "notice:New version v1.2?\nhttp://example.invalid/?1patch?.exe?", "reset query"}));
    // clearing and resetting the devices leaves the key as it was
    EXPECT_EQ(input->GetKeyboard()->IsKeyDown(escape), 1);
    // the game goes on
    EXPECT_EQ(Game::GetInstance(), mGame);
    EXPECT_EQ(mGame->GetGameType(), 0);

    // The escape key is still held at this point, so the shared keyboard is reset to keep it from
    // reaching later tests.
    InputManager::Destroy();
    keyboard.Reset();
}

} // namespace
