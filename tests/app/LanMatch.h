#pragma once
// What the programs of a local network match share in their tests: each
// program is a child (ChildProgram.h) with its own folders, all listen on
// the same match-making port, take loopback addresses of their own (the
// host 127.0.0.1, client k 127.0.0.(k+1)) and leave marks for each other in
// a folder the parent names.

#include "ChildProgram.h"
#include "game/controller/CQorLobby.h"
#include "game/controller/EOrder.h"
#include "game/controller/EOrderStack.h"
#include "game/controller/Game.h"
#include "game/controller/UnitCatalogue.h"
#include "game/missions/EMission.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/DataChecksum.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorCreateServer.h"
#include "gui/front/QorLoadingPage.h"
#include "gui/front/QorLobbyDialog.h"
#include "gui/front/QorMatchmaking.h"
#include "gui/front/QorMultiplayerParts.h"
#include "gui/hud/QorVehicleList.h"
#include "platform/sockets/SockDatagram.h"
#include "platform/sockets/SockSocket.h"
#include "support/HeldPort.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UITextEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lanmatch
{

// the match-making and game server ports, "query,server"
inline constexpr const char* kPortsVariable = "VX_LAN_PORTS";
// which client a child is (1 to 3), and the folder of the marks
inline constexpr const char* kClientVariable = "VX_LAN_CLIENT";
inline constexpr const char* kMarksVariable = "VX_LAN_MARKS";
inline constexpr uint32_t kClientAddress = 0x7F000002u;
inline constexpr int kClients = 3;

inline std::string Narrow(const BLWString& text)
{
    return std::string(text.ToNarrow().GetText());
}

inline std::filesystem::path Mark(const std::string& name)
{
    const char* folder = std::getenv(kMarksVariable);
    return std::filesystem::path(folder != nullptr ? folder : ".") / name;
}

inline void SetMark(const std::string& name)
{
    std::ofstream(Mark(name)) << "1";
}

inline bool HasMark(const std::string& name)
{
    return std::filesystem::exists(Mark(name));
}

inline std::string ClientName(int client)
{
    return "Client" + std::to_string(client);
}

// The police department's squad car: the vehicle the clients buy and order.
inline constexpr const char16_t* kSquadCarUnit = u"STW";

inline const VehicleSettings* SquadCar()
{
    const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    const VehicleUnit* unit =
        catalogue != nullptr ? catalogue->FindVehicle(BLWString(kSquadCarUnit)) : nullptr;
    return unit != nullptr ? unit->GetCurrentSettings() : nullptr;
}

// The browser list entry of the squad car, or null.
inline VehicleEntry* SquadCarEntry()
{
    const VehicleSettings* settings = SquadCar();
    if (settings == nullptr)
        return nullptr;
    for (UIQorVehicleList* list : UIQorVehicleList::GetAll())
        if (VehicleEntry* entry = list->FindEntryByPrototype(settings->mPrototype))
            return entry;
    return nullptr;
}

// The vehicles the player owns, as this program's scene has them.
inline std::vector<EVehicle*> VehiclesOf(int32_t player)
{
    std::vector<EVehicle*> found;
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* vehicles = scene != nullptr ? scene->GetMapOfKind(kActorVehicle) : nullptr;
    if (vehicles == nullptr)
        return found;
    for (auto* node = vehicles->First(); node != nullptr; node = vehicles->Next(node))
    {
        EVehicle* vehicle = EActor::AsVehicle(node->mValue);
        if (vehicle != nullptr && vehicle->GetOwner() == player)
            found.push_back(vehicle);
    }
    return found;
}

inline EVehicle* VehicleOf(int32_t player)
{
    const std::vector<EVehicle*> vehicles = VehiclesOf(player);
    return vehicles.empty() ? nullptr : vehicles.front();
}

// The orders under way and the scene's vehicles, for a failure's message.
inline std::string DescribeVehicles()
{
    std::string text;
    QOR::Game* game = QOR::Game::GetInstance();
    for (const EOrder& order : game->GetOrderStack().GetOrders())
        text += "order of player " + std::to_string(order.mPlayer) + ", " + std::to_string(order.mTimeLeft) +
                " s left" + (order.mWaitingVehicle != nullptr ? ", waiting for room" : "") + "\n";
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* vehicles = scene != nullptr ? scene->GetMapOfKind(kActorVehicle) : nullptr;
    for (auto* node = vehicles != nullptr ? vehicles->First() : nullptr; node != nullptr;
         node = vehicles->Next(node))
        if (const EVehicle* vehicle = EActor::AsVehicle(node->mValue))
            text += "vehicle " + std::to_string(vehicle->GetId()) + " of player " +
                    std::to_string(vehicle->GetOwner()) + "\n";
    return text;
}

inline int32_t Budget()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    return mission != nullptr ? mission->GetBudget() : -1;
}

// The host's test and the clients' test, each in a program of its own on
// the match's ports with one folder of marks; every program must pass.
inline void PlayMatchPrograms(const std::string& hostTest, const std::string& clientTest)
{
    // the match's ports, held while the programs run: each binds its
    // sockets to an address of its own (127.0.0.x), which gets what is
    // sent there before the hold, bound to every address
    const vxtest::HeldPort queryPort(true);
    const vxtest::HeldPort serverPort(false);
    const uint16_t query = queryPort.Port();
    const uint16_t server = serverPort.Port();
    ASSERT_TRUE(query != 0 && server != 0);
    vxtest::TempDir marks;
    // every program on the frame clock: a frame is 20 ms of its time however
    // long it takes, so the host, whose frames cost more than its clients',
    // runs slower than they do, as a loaded host does in a real game; the
    // clients have to keep its pace
    std::map<std::string, std::string> env = {
        {kPortsVariable, std::to_string(query) + "," + std::to_string(server)},
        {kMarksVariable, marks.Path().string()},
        {"VX_KIT_FRAME_MS", "20"}};
    apptest::ChildProgram host;
    ASSERT_TRUE(host.Start(hostTest, "", "320x200", env));
    apptest::ChildProgram clients[kClients];
    for (int k = 1; k <= kClients; ++k)
    {
        env[kClientVariable] = std::to_string(k);
        ASSERT_TRUE(clients[k - 1].Start(clientTest, "", "320x200", env));
    }
    for (apptest::ChildProgram& client : clients)
        EXPECT_EQ(client.Finish(), 0);
    EXPECT_EQ(host.Finish(), 0);
}

// The ports a child of a network match takes from its environment, for the
// matchmaking and the game server, and the multiplayer dialogs at hand.
inline void TakeThePortsAndDialogs(QOR::Game*& game, CQorCreateServer*& create, CQorLobbyDialog*& lobby,
                                   CQorMatchmaking*& matchmaking)
{
    const char* ports = std::getenv(kPortsVariable);
    ASSERT_NE(ports, nullptr);
    unsigned query = 0, server = 0;
    ASSERT_EQ(std::sscanf(ports, "%u,%u", &query, &server), 2);
    match_making_port.SetInt(static_cast<int32_t>(query));
    game_server_port.SetInt(static_cast<int32_t>(server));
    game = QOR::Game::GetInstance();
    ASSERT_NE(game, nullptr);
    create = dynamic_cast<CQorCreateServer*>(QORInterface::GetGlobalDialog(QorGlobal::kCreateServer));
    lobby = dynamic_cast<CQorLobbyDialog*>(QORInterface::GetGlobalDialog(QorGlobal::kLobby));
    matchmaking = dynamic_cast<CQorMatchmaking*>(QORInterface::GetGlobalDialog(QorGlobal::kMatchmaking));
    ASSERT_TRUE(create != nullptr && lobby != nullptr && matchmaking != nullptr);
}

// A child of a network match: the ports from its environment, the
// multiplayer dialogs at hand.
class MatchChild : public apptest::ChildGameTest
{
protected:
    void SetUp() override
    {
        ChildGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(TakeThePortsAndDialogs(mGame, mCreate, mLobby, mMatchmaking));
    }

    void Press(UIDialog* dialog, UIElement* button) { dialog->OnEvent(UIKindEvent(kUIEventPress, button)); }

    // The LAN game from the create-server dialog on the sample freeplay map.
    void CreateLanGame()
    {
        sock::SetListenAddress(sock::kLoopback);
        mCreate->ShowInstantly();
        ASSERT_TRUE(mCreate->IsAttached());
        mCreate->SetVisibility(0);
        mCreate->SelectMap(0);
        mCreate->GetPlayerNameEdit()->SetText(BLWString(u"Host"));
        mCreate->GetServerNameEdit()->SetText(BLWString(u"Station 7"));
        Press(mCreate, mCreate->GetCreateButton());
        ASSERT_TRUE(FramesUntil([&] { return mLobby->IsAttached() && mGame->HasServer(); }));
        EXPECT_EQ(mGame->GetGameType(), 7);
    }

    // The host's loading page offers its start once every map is loaded;
    // the host starts the match from there.
    void StartFromLoadingPage()
    {
        CQorLoadingPage* loading = CQorLoadingPage::Get();
        ASSERT_NE(loading, nullptr);
        ASSERT_TRUE(FramesUntil(
            [&] { return CQorLoadingPage::IsShown() && !loading->GetStartButton(false)->IsDisabled(); }))
            << "the loading page offered no start: type " << mGame->GetGameType();
        loading->OnEvent(UIKindEvent(kUIEventRelease, loading->GetStartButton(false)));
        ASSERT_TRUE(FramesUntil([&] { return mGame->GetGameType() == 3; }))
            << "the match did not start: type " << mGame->GetGameType();
    }

    // The host's game on the local network, open to the clients' joins;
    // frames until every client holds its row and is ready.
    void HostUntilEveryClientIsReady()
    {
        CreateLanGame();
        ASSERT_FALSE(HasFatalFailure());
        SetMark("hosting");
        ASSERT_NE(CQorLobby::GetInstance(), nullptr);
        ASSERT_TRUE(FramesUntil([&] { return EveryClientReady(); })) << "not all ready";
    }

    // Whether every client holds its row and is ready, and the host's start
    // is offered.
    bool EveryClientReady() const
    {
        const CQorLobby* lobby = CQorLobby::GetInstance();
        if (lobby == nullptr)
            return false;
        for (int k = 1; k <= kClients; ++k)
            if (!lobby->GetRow(k).mInUse || !lobby->GetRow(k).mReady)
                return false;
        return !mLobby->GetStartButton()->IsDisabled();
    }

    // A client's program: its number from the environment and a loopback
    // address of its own. It joins by address once the host serves and the
    // client before it is in, and waits until the host admits it to its row.
    void JoinAsClient()
    {
        const char* number = std::getenv(kClientVariable);
        ASSERT_NE(number, nullptr);
        mClient = std::atoi(number);
        ASSERT_TRUE(mClient >= 1 && mClient <= kClients);
        sock::SetListenAddress(kClientAddress + static_cast<uint32_t>(mClient - 1));
        ASSERT_TRUE(FramesUntil(
            [&] {
                return HasMark("hosting") &&
                       (mClient == 1 || HasMark("admitted-" + std::to_string(mClient - 1)));
            }));
        LobbyJoinEntry join;
        join.mPlayerName = BLWString(ClientName(mClient).c_str());
        join.mAddress = BLString("127.0.0.1");
        for (int32_t i = 0; i < 3; ++i)
            join.mContent[static_cast<size_t>(i)] = DataChecksum::GetInstance()->Get(i);
        mClientLobby = CQorLobby::Create();
        ASSERT_TRUE(mClientLobby->JoinServer(join));
        qormp::OpenGlobal(QorGlobal::kLobby);
        ASSERT_TRUE(
            FramesUntil([&] { return mClientLobby->GetOwnRow() == mClient && mClientLobby->IsFilled(); }))
            << "not admitted: own row " << mClientLobby->GetOwnRow() << ", type " << mGame->GetGameType();
        SetMark("admitted-" + std::to_string(mClient));
    }

    // The client gets ready; the host's start loads the map here and the
    // match runs.
    void ReadyForTheMatch()
    {
        Press(mLobby, mLobby->GetReadyButton());
        ASSERT_TRUE(FramesUntil([&] { return mGame->GetGameType() == 6; }))
            << "the match did not start here: type " << mGame->GetGameType();
    }

    // A squad car bought into the base (the host buys it and tells
    // everybody's books), then ordered out from there at the given price.
    void BuyAndOrderSquadCar(int32_t cost)
    {
        VehicleEntry* entry = SquadCarEntry();
        ASSERT_NE(entry, nullptr);
        entry->list->Buy(entry->index);
        ASSERT_TRUE(Play([&] { return entry->inBase >= 1; })) << "the host's purchase never showed here";
        const VehicleSettings* car = SquadCar();
        EOrder order;
        order.mPrototype = car->mPrototype;
        order.mSpeed = static_cast<float>(car->mSpeed);
        order.mSeats = car->mSpace;
        order.mTransportPlaces = car->mLoadSpace;
        order.mUnitId = BLWString(kSquadCarUnit);
        order.mCost = cost;
        mGame->GetOrderStack().Push(order);
    }

    // Frames until the condition holds, noting on the way how far a
    // client's tick ran ahead of the host's latest and fell behind it.
    bool Play(const std::function<bool()>& condition, int limit = kFrameLimit)
    {
        return FramesUntil(
            [&]
            {
                if (mGame->GetServerTick() >= 0)
                {
                    mWidestLead = std::max(mWidestLead, mGame->GetTick() - mGame->GetServerTick());
                    mWidestLag = std::max(mWidestLag, mGame->GetServerTick() - mGame->GetTick());
                }
                return condition();
            },
            limit);
    }

    QOR::Game* mGame = nullptr;
    int mClient = 0; // 1 to kClients in a client's program
    CQorLobby* mClientLobby = nullptr;
    int32_t mWidestLead = 0;
    int32_t mWidestLag = 0;
    CQorCreateServer* mCreate = nullptr;
    CQorLobbyDialog* mLobby = nullptr;
    CQorMatchmaking* mMatchmaking = nullptr;
};

} // namespace lanmatch
