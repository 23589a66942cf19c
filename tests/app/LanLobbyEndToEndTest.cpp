// Local network games between programs on one machine, each the real
// program with its own folders:
// - two, driven through the multiplayer dialogs: the host creates a LAN
//   game, the client finds it with the game's padded query, enters, both
//   chat and the client gets ready, the host starts and both load the map
//   into the match; the client leaves and the host closes;
// - four, a host and three clients joining by address in turn: ids in join
//   order, all ready, the map loaded everywhere and the match running in
//   step (no client more than five ticks from the host's); the first and
//   the third client buy a squad car through their vehicle lists and order
//   it out, the host pays its own prices and the cars arrive on every
//   machine; the third client leaves, the others say so and its car passes
//   to a player still in the game; the host closes and the clients are
//   told.
//
// All programs listen on the same match-making port as on a local network;
// on one machine they take loopback addresses of their own (the host
// 127.0.0.1, client k 127.0.0.(k+1)), so that each query and answer reaches
// the other side.

#include "ChildProgram.h"
#include "LanMatch.h"
#include "game/controller/CQorLobby.h"
#include "game/controller/EOrder.h"
#include "game/controller/EOrderStack.h"
#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/EMission.h"
#include "game/missions/MissionVariables.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/DataChecksum.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "game/world/EntryExitPoint.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorCreateServer.h"
#include "gui/front/QorLoadingPage.h"
#include "gui/front/QorLobbyDialog.h"
#include "gui/front/QorMatchmaking.h"
#include "gui/front/QorMultiplayerParts.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorServerList.h"
#include "gui/hud/QorVehicleList.h"
#include "platform/sockets/SockDatagram.h"
#include "platform/sockets/SockSocket.h"
#include "support/HeldPort.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using lanmatch::Budget;
using lanmatch::ClientName;
using lanmatch::DescribeVehicles;
using lanmatch::HasMark;
using lanmatch::kClientAddress;
using lanmatch::kClients;
using lanmatch::kClientVariable;
using lanmatch::kMarksVariable;
using lanmatch::kPortsVariable;
using lanmatch::kSquadCarUnit;
using lanmatch::Mark;
using lanmatch::Narrow;
using lanmatch::SetMark;
using lanmatch::SquadCar;
using lanmatch::SquadCarEntry;
using lanmatch::VehicleOf;
using lanmatch::VehiclesOf;

// the most a client runs ahead of the host's latest tick while it keeps the
// host's pace, and the lag behind it from which a client jumps forward
constexpr int32_t kMostLead = 5;
constexpr int32_t kMostLag = 5;

// The chat's lines as one text, a line each.
std::string ChatLines()
{
    std::string lines;
    if (CQorLobby* lobby = CQorLobby::GetInstance())
    {
        for (int32_t i = 0; i < CQorLobby::kChatLines; ++i)
            lines += Narrow(lobby->GetChatLine(i)) + "\n";
    }
    return lines;
}

// Whether a chat line holds the sender's name and the text (the running
// program formats lines with the sender's colour and markup).
bool Says(const char* sender, const char* text)
{
    const std::string lines = ChatLines();
    for (size_t at = 0, end = 0; at < lines.size(); at = end + 1)
    {
        end = lines.find('\n', at);
        const std::string line = lines.substr(at, end - at);
        if (line.find(sender) != std::string::npos && line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// The text the table gives the id, with the name where it takes one.
std::string TableText(const char16_t* id, const std::string& name = "")
{
    const BLWString key(id);
    const BLWString& found = StringsMetaList::GetInstance()->Lookup(key);
    return Narrow(FormatNamedText(found, BLWString(name.c_str()), nullptr));
}

// The drive-in stretch of the entry point the host adds.
constexpr float kDriveIn = 400.0f;

class LanChild : public lanmatch::MatchChild
{
protected:
    // A line typed into the lobby's chat field and confirmed.
    void Chat(const char16_t* text)
    {
        mLobby->GetChatEdit()->SetText(BLWString(text));
        mLobby->OnEvent(UIKindEvent(kUIEventTextEdit11, mLobby->GetChatEdit()));
    }

    // The chat lines the controller shows from here on (kept beside the
    // HUD's own showing of them).
    void RecordChatLines()
    {
        InputHooks& hooks = GetInputHooks();
        auto shown = hooks.showChatLine;
        hooks.showChatLine = [this, shown](const BLWString& sender, const BLWString& text)
        {
            mChatLines.push_back(Narrow(text));
            if (shown)
                shown(sender, text);
        };
    }

    bool Shown(const std::string& line) const
    {
        return std::find(mChatLines.begin(), mChatLines.end(), line) != mChatLines.end();
    }

    std::vector<std::string> mChatLines;
};

} // namespace

TEST(LanLobbyEndToEnd, AClientFindsTheHostsGameJoinsChatsGetsReadyAndTheMatchStarts)
{
    // the match's ports, held while the programs run: each binds its
    // sockets to an address of its own (127.0.0.x), which gets what is
    // sent there before the hold, bound to every address
    const vxtest::HeldPort queryPort(true);
    const vxtest::HeldPort serverPort(false);
    const uint16_t query = queryPort.Port();
    const uint16_t server = serverPort.Port();
    ASSERT_TRUE(query != 0 && server != 0);
    const std::map<std::string, std::string> ports = {
        {kPortsVariable, std::to_string(query) + "," + std::to_string(server)}};
    apptest::ChildProgram host;
    apptest::ChildProgram client;
    ASSERT_TRUE(host.Start("LanChild.Host", "", "320x200", ports));
    ASSERT_TRUE(client.Start("LanChild.Client", "", "320x200", ports));
    EXPECT_EQ(client.Finish(), 0);
    EXPECT_EQ(host.Finish(), 0);
}

TEST_F(LanChild, Host)
{
    CreateLanGame();
    EXPECT_FALSE(mLobby->GetNoOtherPlayers()->IsSleeping());

    // the client's row appears, not ready: no start yet
    CQorLobby* lobby = CQorLobby::GetInstance();
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return lobby->GetRow(1).mInUse && !lobby->GetRow(1).mName.IsEmpty(); }))
        << "no client joined";
    EXPECT_EQ(Narrow(lobby->GetRow(1).mName), "Anna");
    EXPECT_TRUE(FramesUntil(
        [&]
        {
            return Narrow(mLobby->GetRowName(1)->GetText()) == "\x1b"
                                                               "Anna";
        }));
    EXPECT_TRUE(mLobby->GetNoOtherPlayers()->IsSleeping());
    EXPECT_TRUE(mLobby->GetStartButton()->IsDisabled());

    // the client's greeting arrives; the host answers
    ASSERT_TRUE(FramesUntil([] { return Says("Anna", "hello host"); })) << ChatLines();
    Chat(u"welcome");
    EXPECT_TRUE(Says("Host", "welcome"));

    // once the client is ready the start button starts the match
    ASSERT_TRUE(FramesUntil([&] { return !mLobby->GetStartButton()->IsDisabled(); }))
        << "the client never got ready";
    EXPECT_FALSE(mLobby->GetRowGreen(1)->IsSleeping());
    Press(mLobby, mLobby->GetStartButton());
    EXPECT_EQ(lobby->GetMatchPlayers(), 2);
    // both load the map; the host starts the match from its loading page
    // once the client's map is loaded too
    StartFromLoadingPage();

    // the client plays and leaves; the host closes its game
    ASSERT_TRUE(FramesUntil([&] { return !mGame->GetPlayerSlot(1)->IsConnected(); }))
        << "the client never left";
    mGame->LeaveGame(false);
    EXPECT_FALSE(mGame->HasServer());
}

TEST_F(LanChild, Client)
{
    sock::SetListenAddress(kClientAddress);
    mMatchmaking->ShowInstantly();
    ASSERT_TRUE(mMatchmaking->IsAttached());
    // the local network's list
    mMatchmaking->SetMode(0);
    // the padded query at the host's address until its game answers (the
    // host may still be starting)
    int frames = 0;
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            if (mMatchmaking->GetList()->GetCount() > 0)
                return true;
            if (frames++ % 60 == 0)
                mGame->SendGameServerQuery(BLString(QOR::Game::kDiscoveryRequest), BLString("127.0.0.1"));
            return false;
        }))
        << "the host's game was not found";
    const ServerEntry* entry = mMatchmaking->GetList()->GetEntry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Narrow(entry->mServerName), "Station 7");
    EXPECT_EQ(entry->mPlayerCount, 1);
    EXPECT_FALSE(entry->mRunning);

    // the game selected, a name typed, Enter: the lobby as a client
    mMatchmaking->GetList()->SetSelection(0);
    mMatchmaking->GetPlayerNameEdit()->SetText(BLWString(u"Anna"));
    ASSERT_TRUE(mMatchmaking->CanEnter());
    Press(mMatchmaking, mMatchmaking->GetEnterButton());
    CQorLobby* lobby = CQorLobby::GetInstance();
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(
        FramesUntil([&] { return mLobby->IsAttached() && lobby->GetOwnRow() == 1 && lobby->IsFilled(); }))
        << "not admitted: own row " << lobby->GetOwnRow() << ", type " << mGame->GetGameType();
    EXPECT_EQ(mGame->GetGameType(), 8);
    EXPECT_FALSE(mLobby->GetReadyButton()->IsSleeping());
    ASSERT_TRUE(FramesUntil([&] { return Narrow(lobby->GetRow(0).mName) == "Host"; }));

    Chat(u"hello host");
    ASSERT_TRUE(FramesUntil([] { return Says("Host", "welcome"); })) << ChatLines();
    EXPECT_TRUE(Says("Anna", "hello host"));

    // ready: the host starts, the map loads and the match runs here too
    Press(mLobby, mLobby->GetReadyButton());
    EXPECT_TRUE(lobby->GetRow(1).mReady);
    ASSERT_TRUE(FramesUntil([&] { return mGame->GetGameType() == 6; }))
        << "the match did not start here: type " << mGame->GetGameType();
    int played = 0;
    ASSERT_TRUE(FramesUntil([&] { return ++played > 20; }));
    mGame->LeaveGame(false);
    EXPECT_EQ(mGame->GetGameType(), 0);
}

TEST(LanLobbyEndToEnd, FourProgramsPlayAMatchAndPartWays)
{
    lanmatch::PlayMatchPrograms("LanChild.MatchHost", "LanChild.MatchClient");
}

TEST_F(LanChild, MatchHost)
{
    HostUntilEveryClientIsReady();
    ASSERT_FALSE(HasFatalFailure());
    CQorLobby* lobby = CQorLobby::GetInstance();
    // the clients took the rows in the order they joined
    for (int k = 1; k <= kClients; ++k)
        EXPECT_EQ(Narrow(lobby->GetRow(k).mName), ClientName(k));
    Press(mLobby, mLobby->GetStartButton());
    EXPECT_EQ(lobby->GetMatchPlayers(), 4);
    StartFromLoadingPage();
    RecordChatLines();
    const int32_t budget = Budget();

    // the sample map has no entry point, only a land exit where its road
    // leaves it: the host's scene gains an entry there, so that ordered
    // vehicles come in along the road (only the host places them)
    const EntryExitPoint* exit = nullptr;
    for (const EntryExitPoint* point : EScene::GetInstance()->GetEntryExitPoints())
        if (point->mKind == EntryExitPoint::kExit && point->mMode == EntryExitPoint::kLand)
            exit = point;
    ASSERT_NE(exit, nullptr);
    auto* entry = new EntryExitPoint();
    entry->mKind = EntryExitPoint::kEntry;
    entry->mMode = EntryExitPoint::kLand;
    entry->mPosition = exit->mPosition;
    entry->mDirection = kit::Vector(-exit->mDirection.x, -exit->mDirection.y, 0.0f, 1.0f);
    entry->mLength = kDriveIn;
    EScene::GetInstance()->AddEntryExitPoint(entry);

    // the first and the third client each buy a squad car into the base and
    // order it out: the host pays its own prices, and the cars come in at
    // the map's entry point owned by their players
    const VehicleSettings* car = SquadCar();
    const EFreeplay* freeplay = EFreeplay::GetController();
    ASSERT_TRUE(car != nullptr && freeplay != nullptr);
    ASSERT_TRUE(FramesUntil([] { return VehicleOf(1) != nullptr && VehicleOf(kClients) != nullptr; }))
        << "the ordered cars did not come; budget " << Budget() << " of " << budget << "\n"
        << DescribeVehicles();
    const int32_t carPrice = VehicleBuyPrice(car->mPrice, freeplay->GetParameters().mBuyFactor) + car->mPrice;
    EXPECT_EQ(budget - Budget(), 2 * carPrice);
    EXPECT_EQ(VehiclesOf(1).size(), 1u);
    EXPECT_EQ(VehiclesOf(2).size(), 0u);
    const int32_t leaversCar = VehicleOf(kClients)->GetId();
    SetMark("cars-0");

    // the third client leaves the running match: said here and by the
    // others; its car passes to a player still in the game
    ASSERT_TRUE(FramesUntil([&] { return !mGame->GetPlayerSlot(3)->IsConnected(); }))
        << "the third client never left";
    EXPECT_TRUE(FramesUntil([&] { return Shown(TableText(u"ID_MULTIPLAY_LEAVE", ClientName(3))); }));
    EXPECT_TRUE(mGame->GetPlayerSlot(1)->IsConnected() && mGame->GetPlayerSlot(2)->IsConnected());
    EXPECT_EQ(mGame->GetGameType(), 3);
    const EVehicle* passed = EScene::GetInstance()->GetVehicle(leaversCar);
    ASSERT_NE(passed, nullptr);
    EXPECT_TRUE(passed->GetOwner() >= 0 && passed->GetOwner() < kClients) << "owner " << passed->GetOwner();
    SetMark("owner-" + std::to_string(passed->GetOwner()));
    ASSERT_TRUE(FramesUntil([] { return HasMark("saw-leave-1") && HasMark("saw-leave-2"); }));
    // the host then closes its game
    mGame->LeaveGame(false);
    EXPECT_FALSE(mGame->HasServer());
    EXPECT_EQ(mGame->GetGameType(), 0);
}

TEST_F(LanChild, MatchClient)
{
    JoinAsClient();
    ASSERT_FALSE(HasFatalFailure());
    const int client = mClient;
    CQorLobby* lobby = mClientLobby;
    EXPECT_EQ(mGame->GetLocalPlayerIndex(), client);
    // the rows before it are announced here too
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            for (int k = 1; k < client; ++k)
                if (Narrow(lobby->GetRow(k).mName) != ClientName(k))
                    return false;
            return Narrow(lobby->GetRow(0).mName) == "Host";
        }));
    // the host starts: the map loads here and the match runs in step with
    // the host's ticks
    ReadyForTheMatch();
    ASSERT_FALSE(HasFatalFailure());
    RecordChatLines();
    ASSERT_TRUE(Play([&] { return mGame->GetTick() >= 60 && mGame->GetServerTick() >= 60; }));

    if (client == 1 || client == kClients)
    {
        BuyAndOrderSquadCar(SquadCar()->mPrice);
        ASSERT_FALSE(HasFatalFailure());
    }
    // both cars arrive on every machine
    ASSERT_TRUE(Play([] { return VehicleOf(1) != nullptr && VehicleOf(kClients) != nullptr; }))
        << "the ordered cars did not come here\n"
        << DescribeVehicles();
    const int32_t leaversCar = VehicleOf(kClients)->GetId();

    SetMark("cars-" + std::to_string(client));

    // a client never falls more than five ticks behind the host's latest
    // (it jumps forward) and keeps the host's pace within five ahead of it,
    // however much slower than real time the host runs
    EXPECT_LE(mWidestLag, kMostLag) << "ticks " << mGame->GetTick() << " and the host's "
                                    << mGame->GetServerTick();
    EXPECT_LE(mWidestLead, kMostLead)
        << "ticks " << mGame->GetTick() << " and the host's " << mGame->GetServerTick();

    if (client == kClients)
    {
        ASSERT_TRUE(Play([] { return HasMark("cars-0") && HasMark("cars-1") && HasMark("cars-2"); }));
        mGame->LeaveGame(false);
        EXPECT_EQ(mGame->GetGameType(), 0);
        return;
    }
    // the others see the third leave, and its car pass on as the host
    // gave it, then the host close
    ASSERT_TRUE(FramesUntil([&] { return Shown(TableText(u"ID_MULTIPLAY_LEAVE", ClientName(kClients))); }));
    EXPECT_EQ(mGame->GetGameType(), 6);
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            const EVehicle* passed = EScene::GetInstance()->GetVehicle(leaversCar);
            return passed != nullptr && HasMark("owner-" + std::to_string(passed->GetOwner()));
        }))
        << "the leaver's car did not pass on here";
    SetMark("saw-leave-" + std::to_string(client));
    auto* notice = dynamic_cast<CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kNotice));
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return mGame->GetGameType() == 0 && notice->IsAttached(); }))
        << "type " << mGame->GetGameType();
    EXPECT_EQ(Narrow(notice->GetMessageText()->GetText()), TableText(u"ID_MULTIPLAYER_SERVERCLOSED"));
}
