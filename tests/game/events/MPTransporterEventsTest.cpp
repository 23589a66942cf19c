// The transfer events of the boat transporter and the low loader, the hook
// that turns a serving machine's transfers into them, an object made on a
// client from the server's create event, and a host and a client over
// 127.0.0.1 keeping a vehicle in the same place.

#include "game/events/MPTransporterEvents.h"
#include "../vehicles/TransporterTestFixture.h"
#include "MPStreamRecorder.h"
#include "game/commands/ECommand.h"
#include "game/controller/EOrderStack.h"
#include "game/controller/GameNetwork.h"
#include "game/controller/OrderStackWorld.h"
#include "game/events/MPCommandEvents.h"
#include "game/events/MPCommandPosEvents.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPEventStream.h"
#include "game/events/MPMatchFlowEvents.h"
#include "game/events/MPObjectDataEvent.h"
#include "game/events/MPObjectEvents.h"
#include "game/events/MPOrderEvents.h"
#include "game/events/MPSessionEvents.h"
#include "game/world/EntryExitPoint.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/EMPClient.h"
#include "net/EMPServer.h"
#include "net/MPSessionOwner.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using transportertest::TransporterTest;

namespace
{

// One game instance plays both machines in turn: a test switches it between these two types, and
// that decides whether it behaves as a client or as a serving machine.
constexpr int32_t kClientMatch = 6;
constexpr int32_t kServingMatch = 3;

class MPTransporterEventsTest : public TransporterTest
{
protected:
    void TearDown() override
    {
        // Runs after each test here, although only one of them installs the events, so an
        // installed hook cannot carry over into a later test.
        RemoveTransporterEvents();
        TransporterTest::TearDown();
    }
};

// The low loader starts out loaded and idle. The refused events run first, because each must leave
// it idle; then the same truck and cargo ids show that a proper start is obeyed, for an unload and
// then for a load.
TEST_F(MPTransporterEventsTest, AClientRepeatsATransferOnlyWithTheRightTruckAndBothVehicles)
{
    EVehicle* truck = AddTransporter(EVFLowLoader::kFunctionType);
    ASSERT_NE(truck, nullptr);
    EVFLowLoader& transporter = LowLoader(truck);
    ASSERT_TRUE(transporter.IsLoaded());
    EVehicle* cargo = AddVehicleOf(mWheelLoader, kit::Vector(-800.0f, 0.0f, 0.0f));
    ASSERT_NE(cargo, nullptr);
    QOR::Game::GetInstance()->SetGameType(kClientMatch);
    const int32_t t = truck->GetId();
    const int32_t c = cargo->GetId();

    struct Case
    {
        const char* name;
        std::unique_ptr<MPEvent> event;
        bool starts;
    };
    // Each start is wrong in one respect only, so the reason in its name is what holds it back.
    // The id 9999 stands for a vehicle the scene does not have. The last one is an abort meant for
    // the other truck class, which must leave the idle low loader as it is.
    Case refused[] = {
        {"the cargo is missing", std::make_unique<MPStartTRLUnloadEvent>(t, 9999), false},
        {"the truck is missing", std::make_unique<MPStartTRLUnloadEvent>(9999, c), false},
        {"the truck has the other function", std::make_unique<MPStartTFMBUnloadEvent>(t, c), false},
        {"a boat transporter's abort", std::make_unique<MPAbortTFMBUnloadEvent>(t), false},
    };
    for (Case& r : refused)
    {
        SCOPED_TRACE(r.name);
        r.event->Execute();
        EXPECT_EQ(transporter.GetState(), EVFTransporter::kIdle);
    }

    MPStartTRLUnloadEvent unload(t, c);
    unload.Execute();
    EXPECT_NE(transporter.GetState(), EVFTransporter::kIdle);
    EXPECT_EQ(transporter.mUnloadId, c);
    MPAbortTRLUnloadEvent abortUnload(t);
    abortUnload.Execute();
    EXPECT_EQ(transporter.GetState(), EVFTransporter::kIdle);
    EXPECT_TRUE(transporter.IsLoaded()) << "an aborted unload keeps the cargo on the truck";

    // The aborted unload left the cargo on the truck, so the truck has to be emptied by hand
    // before a load can be tried.
    transporter.SetLoaded(false);
    MPStartTRLUploadEvent load(t, c);
    load.Execute();
    EXPECT_EQ(transporter.GetState(), EVFTransporter::kLoadOpenDoor);
    EXPECT_EQ(transporter.mLoadId, c);
    MPAbortTRLUploadEvent abortLoad(t);
    abortLoad.Execute();
    EXPECT_EQ(transporter.GetState(), EVFTransporter::kIdle);
    EXPECT_FALSE(cargo->IsHidden()) << "what the load hid comes back";
}

// The transfer is driven through the vehicle function itself, not through events, so whatever
// lands in the queue was put there by the installed hook.
TEST_F(MPTransporterEventsTest, AServingMachinesTransfersBecomeTheTruckClassesEvents)
{
    InstallTransporterEvents();
    EXPECT_TRUE(TransporterEventsInstalled());
    QOR::Game* game = QOR::Game::GetInstance();
    game->SetGameType(kServingMatch);
    game->GetEventsToClients().Clear();

    EVehicle* low = AddTransporter(EVFLowLoader::kFunctionType);
    EVehicle* cargo = AddVehicleOf(mWheelLoader, kit::Vector(-800.0f, 0.0f, 0.0f));
    ASSERT_NE(low, nullptr);
    ASSERT_NE(cargo, nullptr);
    EVFLowLoader& transporter = LowLoader(low);
    // Cleared once more because the game already counts as serving while the two vehicles are
    // added, and their making may queue events of its own.
    game->GetEventsToClients().Clear();
    // The first argument, false, selects the unload: the event expected first below is the
    // unload's start.
    ASSERT_TRUE(transporter.StartTransfer(false, cargo));
    transporter.Update();
    transporter.AbortUnload();

    MPEventQueue& queue = game->GetEventsToClients();
    std::vector<const MPEvent*> transfers;
    // Other events may sit in the queue, so only the transfer events are picked out. The test
    // relies on their wire ids forming one unbroken range, from the boat transporter's upload
    // start to the low loader's unload abort; a new id placed between them would be counted too.
    for (int32_t k = 0; k < queue.GetCount(); ++k)
        if (queue.GetAt(k)->GetWireId() >= kMPStartTFMBUploadEvent &&
            queue.GetAt(k)->GetWireId() <= kMPAbortTRLUnloadEvent)
            transfers.push_back(queue.GetAt(k));
    ASSERT_EQ(transfers.size(), 2u);
    EXPECT_EQ(transfers[0]->GetWireId(), kMPStartTRLUnloadEvent);
    // The wire id tells which type the cast may assume: a start carries the truck and the cargo,
    // an abort the truck alone.
    EXPECT_EQ(static_cast<const MPTransferStartEvent*>(transfers[0])->mTruckId, low->GetId());
    EXPECT_EQ(static_cast<const MPTransferStartEvent*>(transfers[0])->mObjectId, cargo->GetId());
    EXPECT_EQ(transfers[1]->GetWireId(), kMPAbortTRLUnloadEvent);
    EXPECT_EQ(static_cast<const MPTransferAbortEvent*>(transfers[1])->mTruckId, low->GetId());
    queue.Clear();
}

TEST_F(MPTransporterEventsTest, AClientMakesTheServersObjectFromItsPrototypeWithTheServersId)
{
    QOR::Game::GetInstance()->SetGameType(kClientMatch);
    // The id is the server's choice, not the next free one of this scene. Later events name the
    // object by it, so the client has to take it over unchanged.
    MPCreateObjectEvent create(4321, BLString(transportertest::kFireBoatPath));
    create.Execute();
    EVehicle* made = mScene->GetVehicle(4321);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetPrototype(), mFireBoat);
    // a second create of the id keeps the first object
    create.Execute();
    EXPECT_EQ(mScene->GetVehicle(4321), made);
    // The lookup by id alone would not notice a second boat made under another id, so the boats of
    // the prototype are counted as well.
    EXPECT_EQ(VehiclesOf(mFireBoat).size(), 1u);
}

// A vehicle the host makes during the match (an ordered car) reaches the
// client through the host's own send path: the create event names its
// prototype, from which the client builds it with the prototype's commands;
// a command the host grants it later travels in the next tick's object
// data. The client's player can then command the car it owns.
TEST_F(MPTransporterEventsTest, AVehicleMadeDuringTheMatchReachesTheClientWithItsCommands)
{
    struct NamedCommand : ECommand
    {
        explicit NamedCommand(const char* name) : ECommand(name) {}
    };
    new NamedCommand("MoveTo");
    new NamedCommand("Extinguish");
    new NamedCommand("Cool");
    // Extinguish is left out of the prototype on purpose. If the client's boat has it in the end,
    // it can only have come from the host's later grant.
    mFireBoat->AddCommand(BLString("MoveTo"));
    mFireBoat->AddCommand(BLString("Cool"));
    QOR::Game* game = QOR::Game::GetInstance();
    EArchiveStringTable::Create()->Clear();
    game->SetGameType(kServingMatch);
    game->GetEventsToClients().Clear();

    // the host's ticks: the create event with the first records, then,
    // after the grant, the records alone
    EVehicle* boat = EActor::AsVehicle(mScene->CreateObject(mFireBoat, -1));
    ASSERT_NE(boat, nullptr);
    boat->SetOwner(1);
    const int32_t id = boat->GetId();
    // One host tick: the changes of the scene are gathered as records, queued behind the events
    // already waiting, and the whole queue is written to one stream. The create event was queued
    // when the boat was made, so it comes before the first records and the client has the boat by
    // the time they are applied. A tick without changes queues no object data, which is why the
    // size of the second stream tells whether the grant was noticed.
    const auto tick = [&]
    {
        EMemoryArchive records;
        QOR::ReplicateObjects(*mScene, &records, 524288);
        if (records.GetSize() > 0)
            game->QueueEventToClients(new MPObjectDataEvent(&records));
        auto stream = std::make_unique<EMemoryArchive>();
        game->GetEventsToClients().Flush(stream.get());
        return stream;
    };
    // Taken before the grant, so this stream holds the boat with its prototype's commands only.
    // The checks after each run depend on that split.
    const auto first = tick();
    boat->AssignCommand(BLString("Extinguish"), 1);
    boat->SetCommandEnabled(BLString("Cool"), 0);
    const auto second = tick();
    EXPECT_GT(second->GetSize(), 0) << "the grant made no records";

    // the client's machine: the host's object leaves this scene unseen
    game->SetGameType(kClientMatch);
    // The boat's owner was set to 1, so the client has to be player 1 for the boat to count as its
    // own. The index is set back to 0 at the end because the game instance is shared.
    game->SetLocalPlayerIndex(1);
    // Both streams are already written, so nothing of this removal is in them. With the id free
    // again, a vehicle found under it later must have been made from the stream.
    mScene->RemoveActor(boat);
    ASSERT_EQ(mScene->GetVehicle(id), nullptr);
    // The client starts with an empty table. It is emptied once and not between the two streams,
    // just as the host's table ran on through both ticks.
    EArchiveStringTable::GetInstance()->Clear();
    // Each run reads from an archive of its own built on the sent stream. The -1 takes the place
    // of the player index that a server passes for a client's stream.
    const auto run = [](const EMemoryArchive& sent)
    {
        EMemoryArchive in(*sent.GetStream());
        return ExecuteMPEventStream(&in, -1);
    };
    ASSERT_EQ(run(*first), MPStreamResult::kDone);
    EVehicle* mirrored = mScene->GetVehicle(id);
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(mirrored->GetPrototype(), mFireBoat);
    EXPECT_TRUE(mirrored->HasCommand(BLString("MoveTo")));
    EXPECT_TRUE(mirrored->HasCommand(BLString("Cool")));
    // Absent after the first stream and present after the second: the command travelled with the
    // records and not with the create event.
    EXPECT_FALSE(mirrored->HasCommand(BLString("Extinguish")));
    EXPECT_EQ(mirrored->GetOwner(), 1);
    EXPECT_TRUE(mirrored->IsCommandable()) << "the client's own car takes its orders";

    ASSERT_EQ(run(*second), MPStreamResult::kDone);
    EXPECT_TRUE(mirrored->HasCommand(BLString("MoveTo")));
    EXPECT_TRUE(mirrored->HasCommand(BLString("Extinguish")));
    // Disabling is not taking away: Cool was disabled by the host while MoveTo, which it left
    // alone, stays enabled.
    EXPECT_EQ(mirrored->IsCommandEnabled(BLString("Cool")), 0);
    EXPECT_EQ(mirrored->IsCommandEnabled(BLString("MoveTo")), 1);
    game->SetLocalPlayerIndex(0);
}

// The host's side of ordering: its money and what it spent; vehicles are
// never made (the orders stay on the stack).
class HostOrderWorld : public IOrderStackWorld
{
public:
    // The fire boat is the one prototype this world knows. For another name it returns false and
    // leaves info untouched, which is what the foreign prototype in the order test runs into.
    bool LookUpPrototype(const BLWString& name, OrderPrototypeInfo* info) override
    {
        if (!(name == BLWString(transportertest::kFireBoatPath)))
            return false;
        *info = {true, 10};
        return true;
    }
    int32_t GetMoney() override { return mMoney; }
    // Subtracts without a lower limit, so the balance shows exactly what the order code charged.
    void SpendMoney(int32_t amount) override { mMoney -= amount; }
    void OnVehicleArrived(EVehicle*) override {}
    bool IsFreeplayWithStock() override { return false; }
    bool IsFreeplay() override { return false; }
    int32_t GetStock(const BLWString&) override { return 0; }
    void TakeFromStock(const BLWString&) override {}
    void RequestNextActivePlayer() override {}
    bool HasInGamePage() override { return false; }
    float GetDistanceFactor(int32_t) override { return 1.0f; }
    void NotifyIncoming(int32_t, int32_t, int32_t, float) override {}
    void NotifyRestored(int32_t, int32_t, int32_t, float, float) override {}
    void SetUnitLocked(const char16_t*, bool) override {}
    void SetUnitCountdown(const char16_t*, float) override {}
    // the harbour's water entry, where the boat would come in
    std::vector<const EntryExitPoint*> GetEntryPoints() override { return {&mWaterEntry}; }
    float GetGroundHeight(float, float) override { return 0.0f; }
    EVehicle* CreateVehicle(const EOrder&) override { return nullptr; }
    void PlaceVehicle(EVehicle*, const float*, float) override {}
    void GetVehiclePosition(EVehicle*, float position[3]) override
    {
        position[0] = position[1] = position[2] = 0;
    }
    bool HasCollision(EVehicle*, int32_t, float) override { return false; }
    void SetHidden(EVehicle*, bool) override {}
    EVehicle* FindVehicle(int32_t) override { return nullptr; }
    void LoadDrones(EVehicle*) override {}
    void DriveIn(EVehicle*, int32_t, const float*, bool) override {}
    void FlyPass(EVehicle*, const float*, const float*) override {}
    void SendToTarget(EVehicle*, int32_t, const float*) override {}
    void PlayArrivedVoice(EVehicle*) override {}
    void AddCrewMember(EVehicle*, const BLWString&, int32_t, int32_t) override {}

    int32_t mMoney = 10000;
    // Built by a lambda called on the spot, since its fields are set one by one. It is a member
    // because GetEntryPoints hands out its address, which has to stay valid as long as the world
    // does.
    EntryExitPoint mWaterEntry = []
    {
        EntryExitPoint point;
        point.mKind = EntryExitPoint::kEntry;
        point.mMode = 1;
        return point;
    }();
};

// Sets up a host with a price list of its own and player 1 connected, so that an order read from a
// stream can be weighed against the host's figures: price 1500, speed 90, 3 seats.
class MPOrderEventTest : public TransporterTest
{
protected:
    void SetUp() override
    {
        TransporterTest::SetUp();
        // the fire boat's unit with a price of its own
        WriteData("Units/Vehicles/Fire Department/FMB/unit.xml",
                  std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<unit id=\"FMB\"><campaign>"
                              "<missions value=\"0\"><prototype name=\"") +
                      transportertest::kFireBoatPath +
                      "\"/><price value=\"1500\"/><speed value=\"90\"/><space value=\"3\"/>"
                      "<loadspace value=\"1\"/></missions></campaign></unit>\n");
        // The catalogue is thrown away and scanned anew after the unit file has been written; one
        // filled earlier would not know the price of 1500.
        UnitCatalogue::Destroy();
        mCatalogue = UnitCatalogue::Create();
        mCatalogue->ScanUnits();
        // The order stack gets the address of a member of this fixture. TearDown has to take it
        // back before the fixture is destroyed.
        EOrderStack::SetWorld(&mWorld);
        QOR::Game* game = QOR::Game::GetInstance();
        game->SetGameType(kServingMatch);
        // Receive runs its streams for player 1, so that slot has to look like a player who has
        // joined.
        game->GetPlayerSlot(1)->SetConnected(true);
        game->GetPlayerSlot(1)->SetName(BLWString(u"one"));
    }
    void TearDown() override
    {
        EOrderStack::SetWorld(nullptr);
        TransporterTest::TearDown();
    }

    // The record as the client's stream carries it, run by the server for
    // player 1.
    static MPStreamResult Receive(const EOrder& order)
    {
        // The layout is the wire id as an integer, followed by the order's own fields. The player
        // is not taken from there but passed to the stream's run as 1.
        EMemoryArchive stream;
        stream.WriteInt(kMPOrderEvent);
        order.SerializeTo(&stream);
        return ExecuteMPEventStream(&stream, 1);
    }

    HostOrderWorld mWorld;
};

TEST_F(MPOrderEventTest, TheHostChargesItsOwnPriceAndRefusesForgedOrders)
{
    EOrderStack& stack = QOR::Game::GetInstance()->GetOrderStack();
    const BLWString boat(transportertest::kFireBoatPath);
    EVehicle* waiting = AddVehicleOf(mFireBoat, kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(waiting, nullptr);
    struct Case
    {
        const char* name;
        BLWString prototype;
        int32_t crew;
        EVehicle* waiting;
        size_t orders;
        int32_t money;
    };
    // The refused cases must leave both the stack and the 10000 untouched. The last one is
    // accepted, but at the host's price: 10000 - 1500 = 8500, although the record claims a cost of
    // 1.
    const Case cases[] = {
        {"a foreign prototype", BLWString(u"mod:Prototypes/Vehicles/forged.k7p"), 0, nullptr, 0, 10000},
        {"50 crew in 3 seats", boat, 50, nullptr, 0, 10000},
        {"a waiting vehicle inside the record", boat, 0, waiting, 0, 10000},
        {"a cost below the price pays the price", boat, 0, nullptr, 1, 8500},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The stack belongs to the shared game instance, so each case starts from an empty one and
        // a full purse; otherwise an accepted order would spoil the next count.
        stack.Clear();
        mWorld.mMoney = 10000;
        EOrder order;
        order.mPrototype = c.prototype;
        order.mCrew.assign(static_cast<size_t>(c.crew), BLWString(u"mod:Prototypes/Persons/x.k7p"));
        // These claims go into every record. With 50 seats claimed, a crew of 50 would seem to
        // fit, so the refusal has to come from the 3 seats in the catalogue. The accepted order
        // shows the same: cost, seats and speed are replaced by 1500, 3 and 90.
        order.mCost = 1;
        order.mSeats = 50;
        order.mSpeed = 100000.0f;
        order.mWaitingVehicle = c.waiting;
        Receive(order);
        EXPECT_EQ(stack.GetOrders().size(), c.orders);
        EXPECT_EQ(mWorld.mMoney, c.money);
        if (c.orders == 1)
        {
            EXPECT_EQ(stack.GetOrders().front().mCost, 1500);
            EXPECT_EQ(stack.GetOrders().front().mSeats, 3);
            EXPECT_FLOAT_EQ(stack.GetOrders().front().mSpeed, 90.0f);
            // The record sets no player; the order belongs to the player whose stream carried it.
            EXPECT_EQ(stack.GetOrders().front().mPlayer, 1);
        }
    }
    stack.Clear();
}

// The game instance is the host, and the client is a bare network connection that reports to
// mKeeper. Nothing the host sends is run while it arrives; the test replays it later, once the
// same game has changed sides.
class MPLoopbackTest : public TransporterTest
{
protected:
    void SetUp() override
    {
        TransporterTest::SetUp();
        EArchiveStringTable::Create()->Clear();
        mGame = QOR::Game::GetInstance();
        // Port 0 lets the system pick a free one, so the test cannot collide with another server
        // on the machine. The client asks the running server for the real number.
        game_server_port.SetInt(0);
        // Kept for TearDown, since the setting outlives the fixture.
        mDivider = k7_nettickdivider.GetInt();
        k7_nettickdivider.SetInt(1);
    }
    void TearDown() override
    {
        if (mClient != nullptr)
            mClient->Destroy();
        mGame->StopServer();
        game_server_port.SetInt(58282);
        k7_nettickdivider.SetInt(mDivider);
        TransporterTest::TearDown();
    }

    // One frame of both machines' networks.
    void Frame()
    {
        mGame->PumpNetworkNow();
        if (mClient != nullptr)
            mClient->Update();
    }
    // Checks before each frame, so a condition that already holds costs none. After 5000 frames
    // with a pause of at least 1 ms each, so five seconds or more, it gives up; the final check
    // then returns false and the caller's assertion reports it.
    bool PumpUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 5000 && !done(); ++i)
        {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Puts all the events into one stream, in the order given, so they travel together.
    void Send(std::vector<MPEvent*> events) const
    {
        EMemoryArchive stream;
        for (MPEvent* event : events)
            WriteMPEventNow(&stream, event);
        mClient->Send(&stream);
    }

    QOR::Game* mGame = nullptr;
    EMPClient* mClient = nullptr;
    MPStreamRecorder mKeeper;
    int32_t mDivider = 3;
};

} // namespace

TEST_F(MPLoopbackTest, TheClientSeesTheHostsVehicleWhereTheHostHasItAndItsRequestsActForItsPlayer)
{
    // the host's lobby takes the client, whose hello is admitted
    ASSERT_TRUE(mGame->StartServer(BLWString(u"Host")));
    mClient = new EMPClient("127.0.0.1", mGame->GetServer()->GetPort(), &mKeeper);
    ASSERT_TRUE(PumpUntil([&] { return mClient->IsConnected(); }));
    auto* hello = new MPHelloEvent();
    QOR::FillHello(*mGame, hello);
    hello->mPlayerName = BLWString(u"Guest");
    Send({hello});
    // The slot's name is the sign that the hello was admitted: it can only be filled once the host
    // has received and run the event.
    ASSERT_TRUE(PumpUntil([&] { return mGame->GetPlayerSlot(1)->HasName(); }));

    // the match runs; the host's vehicle appears and drives in
    mGame->SetGameType(kServingMatch);
    EVehicle* boat = AddVehicleOf(mFireBoat, kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(boat, nullptr);
    const int32_t id = boat->GetId();

    // the client selects it and reports its camera: both act for player 1
    Send({new MPSelectionChangedEvent({id}), new MPCameraMovedEvent(kit::Vector(0.0f, 0.0f, 0.0f))});
    // The value 2 is bit 1, the one for player 1. Selection and camera travelled in one stream
    // with the selection first, so the checks below need no wait of their own.
    ASSERT_TRUE(PumpUntil([&] { return (boat->GetNetInterest() & 2) != 0; }));
    ASSERT_EQ(mScene->GetSelectionOf(1).size(), 1u);
    EXPECT_EQ(mScene->GetSelectionOf(1)[0], boat);
    EXPECT_TRUE(mScene->GetSelectionOf(0).empty()) << "the host's own selection is its own";

    for (int step = 1; step <= 6; ++step)
    {
        // Waiting for a stream after each step spreads the drive over several updates instead of
        // sending only its end. The last step puts the boat at x = 6 * 350 = 2100 and y = 6 * 40 =
        // 240.
        boat->SetPosition(
            kit::Vector(350.0f * static_cast<float>(step), 40.0f * static_cast<float>(step), 0.0f));
        const size_t before = mKeeper.streams.size();
        ASSERT_TRUE(PumpUntil([&] { return mKeeper.streams.size() > before; }));
    }
    const kit::Vector arrived = boat->GetPosition();
    // let the last records reach the client
    Frame();
    const size_t settled = mKeeper.streams.size();
    // The result is ignored on purpose: if nothing is left to send, no further stream comes and
    // running out of time is no failure.
    PumpUntil([&] { return mKeeper.streams.size() > settled; });

    // the client's machine: the host's object leaves this scene unseen and
    // the client's game runs every stream the host sent, in order
    mGame->SetGameType(kClientMatch);
    mScene->RemoveActor(boat);
    ASSERT_EQ(mScene->GetVehicle(id), nullptr);
    // The replay begins like a client that has just joined, with no strings known, and therefore
    // has to start at the first stream kept.
    EArchiveStringTable::GetInstance()->Clear();
    for (const MPStreamRecorder::Kept& kept : mKeeper.streams)
    {
        EMemoryArchive stream;
        // The exact number of bits is restored, not whole bytes. For 13 bits the recorder keeps
        // (13 + 7) / 8 + 1 = 3 bytes, and the padding must not be read as another event.
        stream.AppendBits(kept.bytes.data(), kept.bits);
        EXPECT_EQ(ExecuteMPEventStream(&stream, -1), MPStreamResult::kDone);
    }
    EVehicle* mirrored = mScene->GetVehicle(id);
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(mirrored->GetPrototype(), mFireBoat);
    // the client heads for the last position received; the delta's
    // threshold is its precision
    const EActor* target = mirrored->GetNetCopy() != nullptr ? mirrored->GetNetCopy() : mirrored;
    const kit::Vector& seen = static_cast<const EGenericObject*>(target)->GetPosition();
    // Measured against the position the host's boat really had before it was removed, with 2 units
    // of play on each axis.
    EXPECT_NEAR(seen.x, arrived.x, 2.0f);
    EXPECT_NEAR(seen.y, arrived.y, 2.0f);
    EXPECT_FALSE(mKeeper.lost);
}
