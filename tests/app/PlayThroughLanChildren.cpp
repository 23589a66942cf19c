// The play-through's network pair, played as two players do: a host and a
// client program on loopback, each driven only by the kit's pointer and
// keys, every click on what shows on its screen. The host opens the
// multiplayer menu, goes on to host a game, types its names and creates the
// LAN game; the client opens the multiplayer menu, picks the host's game
// from the network list, types its name and enters; both chat by typing in
// the lobby's chat field and Return; the client's ready button and the
// host's start and its loading page's start begin the match.
//
// The list's own query is a broadcast, which on one machine does not reach
// a host that listens on a loopback address of its own: the client's
// program sends the same query to the host's address while the list waits,
// as the local network would carry the broadcast there.
//
// The parent is PlayThroughEndToEndTest.cpp's story; these halves run only
// in its children.

#include "CampaignMilestone.h"
#include "FreeplayFromTheMenu.h"
#include "LanMatch.h"
#include "game/controller/CQorLobby.h"
#include "game/controller/Game.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorCreateServer.h"
#include "gui/front/QorLoadingPage.h"
#include "gui/front/QorLobbyDialog.h"
#include "gui/front/QorMatchmaking.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorServerList.h"
#include "platform/sockets/SockSocket.h"
#include "ui/UIDualButton.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace apptest::milestone
{

using lanmatch::Narrow;

class PlayThroughLan : public CampaignMilestoneChild
{
protected:
    PlayThroughLan()
    {
        // the screen the parent gave
        if (const char* desktop = std::getenv("VX_KIT_DESKTOP"))
            std::sscanf(desktop, "%dx%d", &mWidth, &mHeight);
    }

    void SetUp() override
    {
        CampaignMilestoneChild::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(lanmatch::TakeThePortsAndDialogs(mGame, mCreate, mLobby, mMatchmaking));
    }

    // The main menu's multiplayer pair: the matchmaking dialog, turned to
    // the local network's list by its mode arrow where it shows another.
    void OpenTheMultiplayerMenu()
    {
        ASSERT_TRUE(FramesUntil(MainMenuReady));
        ASSERT_TRUE(Click(
            MainMenu()->GetButton("multiplayer"),
            [&] { return Settled(mMatchmaking) && AtRest(Child(mMatchmaking, "btnCreateServer")); },
            kLongLimit));
        for (int turn = 0; turn < 2 && mMatchmaking->GetMode() != 0; ++turn)
        {
            const int32_t mode = mMatchmaking->GetMode();
            ASSERT_TRUE(Click(Child(mMatchmaking, "MatchmakingBtnConnectionTypeLeft"),
                              [&] { return mMatchmaking->GetMode() != mode; }));
        }
        ASSERT_EQ(mMatchmaking->GetMode(), 0) << "the local network's list";
        ASSERT_NO_FATAL_FAILURE(DismissANotice());
    }

    // A notice over the dialogs (a connection the other mode tried) closed
    // by its OK.
    void DismissANotice()
    {
        ASSERT_TRUE(Frames(30));
        CQorNotice* notice = Notice();
        if (notice != nullptr && Shown(notice))
        {
            ASSERT_TRUE(FramesUntil([&] { return Settled(notice); }));
            ASSERT_TRUE(Click(notice->GetOkButton(), [&] { return !Shown(notice); }));
        }
    }

    // A click into the text field, what it held taken back by Backspace,
    // the text typed.
    void Fill(UITextEdit* edit, const std::string& text)
    {
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(Click(edit, [&] { return edit->IsEditing(); }));
        const int32_t length = edit->GetText().Length();
        for (int32_t i = 0; i < length; ++i)
            ASSERT_TRUE(
                Key("Backspace", [&, left = length - i - 1] { return edit->GetText().Length() == left; }));
        ASSERT_TRUE(Type(text, [&] { return Narrow(edit->GetText()) == text; })) << Narrow(edit->GetText());
    }

    // A chat line typed into the lobby's chat field and sent by Return.
    void Chat(const std::string& text)
    {
        UITextEdit* chat = mLobby->GetChatEdit();
        ASSERT_NO_FATAL_FAILURE(Fill(chat, text));
        ASSERT_TRUE(Key("Return", [&] { return chat->GetText().IsEmpty() || !chat->IsEditing(); }));
    }

    // Whether a chat line shown holds the sender's name and the text.
    static bool Says(const char* sender, const char* text)
    {
        CQorLobby* lobby = CQorLobby::GetInstance();
        if (lobby == nullptr)
            return false;
        for (int32_t i = 0; i < CQorLobby::kChatLines; ++i)
        {
            const std::string line = Narrow(lobby->GetChatLine(i));
            if (line.find(sender) != std::string::npos && line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    QOR::Game* mGame = nullptr;
    CQorCreateServer* mCreate = nullptr;
    CQorLobbyDialog* mLobby = nullptr;
    CQorMatchmaking* mMatchmaking = nullptr;
};

TEST_F(PlayThroughLan, Host)
{
    sock::SetListenAddress(sock::kLoopback);
    ASSERT_NO_FATAL_FAILURE(OpenTheMultiplayerMenu());

    // ---- Host a game: the create-server dialog, its names typed, Create
    ASSERT_TRUE(Click(
        Child(mMatchmaking, "btnCreateServer"),
        [&] { return Settled(mCreate) && AtRest(mCreate->GetCreateButton()); }, kLongLimit));
    ASSERT_NO_FATAL_FAILURE(Fill(mCreate->GetPlayerNameEdit(), "Host"));
    ASSERT_NO_FATAL_FAILURE(Fill(mCreate->GetServerNameEdit(), "Station 7"));
    ASSERT_TRUE(Click(
        mCreate->GetCreateButton(), [&] { return mLobby->IsAttached() && mGame->HasServer(); }, kLongLimit));
    EXPECT_EQ(mGame->GetGameType(), 7);
    CQorLobby* lobby = CQorLobby::GetInstance();
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return Settled(mLobby) && AtRest(mLobby->GetChatEdit()); }));
    Shot hosting;
    ASSERT_TRUE(ShotAfterFrames("lan-host-lobby", hosting));

    // ---- The client's row comes; its greeting is answered
    ASSERT_TRUE(
        FramesUntil([&] { return lobby->GetRow(1).mInUse && Narrow(lobby->GetRow(1).mName) == "Anna"; }))
        << "no client joined";
    EXPECT_TRUE(mLobby->GetStartButton()->IsDisabled()) << "the client is not ready yet";
    ASSERT_TRUE(FramesUntil([] { return Says("Anna", "hello host"); }));
    ASSERT_NO_FATAL_FAILURE(Chat("welcome"));
    EXPECT_TRUE(FramesUntil([] { return Says("Host", "welcome"); }));
    Shot chatted;
    ASSERT_TRUE(ShotAfterFrames("lan-host-chat", chatted));
    if (mPictures)
    {
        EXPECT_GT(Count(chatted, PixelRect(Child(mLobby, "textBox")), Light), 30) << "the chat's lines";
    }

    // ---- Once the client is ready the start pair starts; the loading
    // page's start once every map is loaded
    ASSERT_TRUE(FramesUntil([&] { return Usable(mLobby->GetStartButton()); }))
        << "the client never got ready";
    ASSERT_TRUE(Click(
        mLobby->GetStartButton(), [] { return CQorLoadingPage::IsShown(); }, kLongLimit));
    EXPECT_EQ(lobby->GetMatchPlayers(), 2);
    CQorLoadingPage* loading = CQorLoadingPage::Get();
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return Usable(loading->GetStartButton(false)); }))
        << "the loading page offered no start: type " << mGame->GetGameType();
    ASSERT_TRUE(Click(
        loading->GetStartButton(false), [&] { return mGame->GetGameType() == 3; }, kLongLimit))
        << "the match did not start: type " << mGame->GetGameType();

    // ---- The client plays and leaves; the host's program closes its game
    ASSERT_TRUE(FramesUntil([&] { return !mGame->GetPlayerSlot(1)->IsConnected(); }))
        << "the client never left";
    mGame->LeaveGame(false);
}

TEST_F(PlayThroughLan, Client)
{
    sock::SetListenAddress(lanmatch::kClientAddress);
    ASSERT_NO_FATAL_FAILURE(OpenTheMultiplayerMenu());

    // ---- The host's game in the list (its query carried to the host's
    // address while the list waits)
    UIQorServerList* list = mMatchmaking->GetList();
    ASSERT_NE(list, nullptr);
    int frames = 0;
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            if (list->GetCount() > 0 && list->GetDisplayCount() > 0)
                return true;
            if (frames++ % 60 == 0)
                mGame->SendGameServerQuery(BLString(QOR::Game::kDiscoveryRequest), BLString("127.0.0.1"));
            return false;
        }))
        << "the host's game was not found";
    ASSERT_TRUE(FramesUntil([&] { return AtRest(list->GetRow(0)); }));
    Shot found;
    ASSERT_TRUE(ShotAfterFrames("lan-client-list", found));
    if (mPictures)
    {
        EXPECT_GT(Count(found, PixelRect(Child(list->GetRow(0), "textServerName")), Light), 20)
            << "the game's name in its row";
    }
    EXPECT_EQ(Narrow(list->GetEntry(0)->mServerName), "Station 7");

    // ---- Its row clicked, a name typed, the enter pair: the lobby
    ASSERT_TRUE(
        Click(Child(list->GetRow(0), "btnSelect"), [&] { return list->GetSelectedEntry() != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(Fill(mMatchmaking->GetPlayerNameEdit(), "Anna"));
    ASSERT_TRUE(
        FramesUntil([&] { return mMatchmaking->CanEnter() && Usable(mMatchmaking->GetEnterButton()); }));
    CQorLobby* lobby = nullptr;
    ASSERT_TRUE(Click(
        mMatchmaking->GetEnterButton(),
        [&]
        {
            lobby = CQorLobby::GetInstance();
            return lobby != nullptr && mLobby->IsAttached() && lobby->GetOwnRow() == 1 && lobby->IsFilled();
        },
        kLongLimit))
        << "not admitted, type " << mGame->GetGameType();
    EXPECT_EQ(mGame->GetGameType(), 8);
    ASSERT_TRUE(FramesUntil([&] { return Narrow(lobby->GetRow(0).mName) == "Host"; }));
    ASSERT_TRUE(FramesUntil([&] { return Settled(mLobby) && AtRest(mLobby->GetChatEdit()); }));

    // ---- The greeting typed; the host's answer arrives
    ASSERT_NO_FATAL_FAILURE(Chat("hello host"));
    ASSERT_TRUE(FramesUntil([] { return Says("Host", "welcome"); }));
    EXPECT_TRUE(Says("Anna", "hello host"));
    Shot chatted;
    ASSERT_TRUE(ShotAfterFrames("lan-client-chat", chatted));

    // ---- Ready: the host starts, the map loads and the match runs here
    ASSERT_TRUE(FramesUntil([&] { return Usable(mLobby->GetReadyButton()); }));
    ASSERT_TRUE(Click(mLobby->GetReadyButton(), [&] { return lobby->GetRow(1).mReady; }));
    ASSERT_TRUE(FramesUntil([&] { return mGame->GetGameType() == 6; }))
        << "the match did not start here: type " << mGame->GetGameType();
    ASSERT_TRUE(Frames(20));
    mGame->LeaveGame(false);
    EXPECT_EQ(mGame->GetGameType(), 0);
}

} // namespace apptest::milestone
