/*
 * Drives the order stack through a fake world that keeps entry points, vehicles and money in plain
 * containers, so a test can set up a map, push orders, step time with Update and then read what
 * was asked of the world. The stack reaches its world through one static pointer, which the
 * fixtures set after the game exists and clear before it goes; tests that use a world of their own
 * swap that pointer. A first group of tests covers travel time, choice of entry point, payment,
 * waiting vehicles, aircraft and saving. A second group loads real unit data into a test file
 * tree, because orders from the network are priced again from the unit catalogue.
 */
#include "game/controller/EOrderStack.h"
#include "game/controller/Game.h"
#include "game/controller/OrderStackWorld.h"
#include "game/controller/UnitCatalogue.h"
#include "game/events/MPOrderEvents.h"
#include "game/freeplay/EFreeplay.h"
#include "game/vehicles/EVFAirExtinguish.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EntryExitPoint.h"
#include "ge_baselib/BLBitStream.h"
#include "ge_baselib/ConsoleCapture.h"
#include "ge_baselib/EMemoryArchive.h"
#include "ge_baselib/FileSystemTestTree.h"
#include "net/NetBitStream.h"

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace
{

// Narrows a wide string for map keys and comparisons; a string without text becomes an empty one,
// since std::string must not be built from a null pointer.
std::string N(const BLWString& text)
{
    return text.GetText() != nullptr ? BLString(text.GetText()).GetText() : "";
}

// A world of prototypes, entry points and vehicles that records what the
// order stack asks of it.
class RecordingWorld : public IOrderStackWorld
{
public:
    bool LookUpPrototype(const BLWString& name, OrderPrototypeInfo* info) override
    {
        // An unknown name returns false and leaves info untouched. Tests make a prototype unknown
        // by erasing or replacing entries of mPrototypes.
        auto it = mPrototypes.find(N(name));
        if (it == mPrototypes.end())
            return false;
        *info = it->second;
        return true;
    }
    int32_t GetMoney() override { return mMoney; }
    void SpendMoney(int32_t amount) override { mMoney -= amount; }
    void OnVehicleArrived(EVehicle* vehicle) override { mArrived.push_back(vehicle); }
    // Both freeplay questions are answered with no, so orders here are paid from mMoney and not
    // from a stock. The freeplay pricing test switches freeplay on in the game itself, not here.
    bool IsFreeplayWithStock() override { return false; }
    bool IsFreeplay() override { return false; }
    int32_t GetStock(const BLWString&) override { return 0; }
    void TakeFromStock(const BLWString&) override {}
    void RequestNextActivePlayer() override { ++mTurnsPassed; }
    bool HasInGamePage() override { return mInGamePage; }
    // The category is used as an index without a check, so it must be 0 to 2. The tests see 0 for
    // the van and 2 for the helicopter.
    float GetDistanceFactor(int32_t category) override { return mFactors[category]; }
    void NotifyIncoming(int32_t, int32_t, int32_t, float) override {}
    void NotifyRestored(int32_t category, int32_t vehicleType, int32_t crew, float travelTime,
                        float timeLeft) override
    {
        mRestored.push_back({category, vehicleType, crew, travelTime, timeLeft});
    }
    void SetUnitLocked(const char16_t*, bool locked) override { mLocked = locked; }
    void SetUnitCountdown(const char16_t*, float seconds) override { mCountdown = seconds; }
    std::vector<const EntryExitPoint*> GetEntryPoints() override
    {
        std::vector<const EntryExitPoint*> points;
        for (const auto& point : mPoints)
            points.push_back(point.get());
        return points;
    }
    // Deliberately different from the height 5 of the entry points, so a destination at 7 shows
    // that the ground height was used.
    float GetGroundHeight(float, float) override { return 7.0f; }
    EVehicle* CreateVehicle(const EOrder& order) override
    {
        mVehicles.push_back(std::make_unique<EVehicle>());
        // Identifiers follow the order of creation: the first vehicle gets 101, the second 102.
        // They stay unique because vehicles are not removed from the list.
        mVehicles.back()->SetId(static_cast<int32_t>(mVehicles.size()) + 100);
        // the aircraft with its equipment
        if (order.mPrototype == BLWString(u"plane"))
            mVehicles.back()->SetFunctionType(9);
        mPlayerOf[mVehicles.back().get()] = order.mPlayer;
        return mVehicles.back().get();
    }
    void PlaceVehicle(EVehicle* vehicle, const float position[3], float) override
    {
        mPositions[vehicle] = {position[0], position[1], position[2]};
    }
    void GetVehiclePosition(EVehicle* vehicle, float position[3]) override
    {
        // A vehicle that was never placed reads as 0, 0, 0, because operator[] inserts a zeroed
        // entry.
        for (int i = 0; i < 3; ++i)
            position[i] = mPositions[vehicle][i];
    }
    bool HasCollision(EVehicle* vehicle, int32_t, float) override
    {
        // A spot is blocked by the mere presence of its x in mBlocked; the stored bool is not
        // read, so a spot is freed by erasing the key. The comparison is exact, which works for
        // whole numbers such as 10.
        return mBlocked.count(mPositions[vehicle][0]) != 0;
    }
    void SetHidden(EVehicle* vehicle, bool hidden) override { mHidden[vehicle] = hidden; }
    EVehicle* FindVehicle(int32_t id) override
    {
        // Searches the vehicles this world created and returns null for any other identifier.
        for (const auto& vehicle : mVehicles)
        {
            if (vehicle->GetId() == id)
                return vehicle.get();
        }
        return nullptr;
    }
    void LoadDrones(EVehicle*) override {}
    void DriveIn(EVehicle*, int32_t, const float destination[3], bool) override
    {
        // Keeps just the latest destination; a later arrival overwrites it.
        mDestination = {destination[0], destination[1], destination[2]};
    }
    void FlyPass(EVehicle*, const float*, const float farPoint[2]) override
    {
        mFarPoint = {farPoint[0], farPoint[1]};
    }
    void SendToTarget(EVehicle*, int32_t, const float*) override {}
    void PlayArrivedVoice(EVehicle*) override {}
    void AddCrewMember(EVehicle* vehicle, const BLWString& prototype, int32_t, int32_t) override
    {
        mCrewOf[vehicle].push_back(N(prototype));
    }

    // Adds a point at (x, 0, 5) that faces along x with length 10, so a vehicle entering at x 0 is
    // sent on to x 10. The returned pointer stays valid when more points are added, and a test may
    // change the point through it.
    EntryExitPoint* AddPoint(int32_t kind, int32_t mode, int32_t type, float x)
    {
        mPoints.push_back(std::make_unique<EntryExitPoint>());
        EntryExitPoint* point = mPoints.back().get();
        point->mKind = kind;
        point->mMode = mode;
        point->mVehicleType = type;
        point->mPosition = kit::Vector(x, 0.0f, 5.0f, 1.0f);
        point->mDirection = kit::Vector(1.0f, 0.0f, 0.0f, 1.0f);
        point->mLength = 10.0f;
        return point;
    }

    // The number is the vehicle type that typed entry points are matched against, such as 7 for
    // the van. The crew entry has false and no type, as it is a person.
    std::map<std::string, OrderPrototypeInfo> mPrototypes{{"van", {true, 7}},
                                                          {"heli", {true, 16}},
                                                          {"plane", {true, 9}},
                                                          {"boat", {true, 10}},
                                                          {"crew", {false, 0}}};
    int32_t mMoney = 10000;
    bool mInGamePage = false;
    // Travel time factors by category, read while mInGamePage is true.
    float mFactors[3] = {1.0f, 1.0f, 1.0f};
    bool mLocked = false;
    // Stays at -1 until the stack reports a countdown.
    float mCountdown = -1.0f;
    int32_t mTurnsPassed = 0;
    std::vector<std::unique_ptr<EntryExitPoint>> mPoints;
    // Held by pointer so that a vehicle keeps its address when the list grows; the maps below use
    // that address as their key.
    std::vector<std::unique_ptr<EVehicle>> mVehicles;
    std::map<EVehicle*, std::array<float, 3>> mPositions;
    std::map<EVehicle*, bool> mHidden;
    std::map<EVehicle*, int32_t> mPlayerOf;
    std::map<EVehicle*, std::vector<std::string>> mCrewOf;
    std::map<float, bool> mBlocked;
    std::vector<EVehicle*> mArrived;
    std::array<float, 3> mDestination{};
    std::array<float, 2> mFarPoint{};
    // One call of NotifyRestored, kept in call order so that a test can check which order was
    // announced first.
    struct Restored
    {
        int32_t category, vehicleType, crew;
        float travelTime, timeLeft;
    };
    std::vector<Restored> mRestored;
};

// Builds an order with two crew members. A test that needs another travel time, price or prototype
// passes it in; the speed is the same for all.
EOrder MakeOrder(const char16_t* prototype, float timeLeft, int32_t cost = 100)
{
    EOrder order;
    order.mPrototype = prototype;
    order.mTimeLeft = timeLeft;
    // With this speed the navigator's divisor, speed / 3.5, is 10, so a factor of 20 gives a
    // travel time of 2.
    order.mSpeed = 35.0f;
    order.mCost = cost;
    order.mCrew = {BLWString(u"crew"), BLWString(u"crew")};
    return order;
}

// Gives each test a new game and a new recording world with no entry points. A test must add a
// point before it pushes an order that should be accepted.
class EOrderStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NetInstallBitStreamFactory();
        mGame = QOR::Game::Create();
        EOrderStack::SetWorld(&mWorld);
    }
    void TearDown() override
    {
        // The pointer is cleared while mWorld still lives, as the world is destroyed with the
        // fixture after this.
        EOrderStack::SetWorld(nullptr);
        QOR::Game::Destroy();
    }
    // Asks the current game each time, so it stays right in a test that replaces mGame.
    EOrderStack& Stack() { return mGame->GetOrderStack(); }

    RecordingWorld mWorld;
    QOR::Game* mGame = nullptr;
};

// Checks first how an order gets its travel time and price, then how Update counts several orders
// down.
TEST_F(EOrderStackTest, TravelTimeAndOneArrivalPerTick)
{
    mWorld.AddPoint(EntryExitPoint::kEntry, 0, 500, 0.0f);
    // the in-game page's navigator: factor / (speed / 3.5)
    mWorld.mInGamePage = true;
    // 20 / (35 / 3.5) = 2, which replaces the 999 the order brings along.
    mWorld.mFactors[0] = 20.0f;
    Stack().Push(MakeOrder(u"van", 999.0f, 300));
    ASSERT_EQ(Stack().GetOrders().size(), 1u);
    EXPECT_FLOAT_EQ(Stack().GetOrders().front().mTimeLeft, 2.0f);
    EXPECT_EQ(mWorld.mMoney, 9700);

    // without it the order's own time counts
    mWorld.mInGamePage = false;
    Stack().Push(MakeOrder(u"van", 2.0f));
    // too expensive: dropped, nothing charged
    Stack().Push(MakeOrder(u"van", 1.0f, 20000));
    // The order for 20000 is more than the 9600 left, so the two earlier orders remain alone.
    EXPECT_EQ(Stack().GetOrders().size(), 2u);
    EXPECT_EQ(mWorld.mMoney, 9600);

    // One call of Update: the time passed, the total of arrivals so far and the times left in
    // queue order. The fractions are exact in binary, so the limit of 1.0 is hit without rounding.
    struct Step
    {
        float dt;
        size_t arrived;
        std::vector<float> timesLeft;
    };
    // exactly 1.0 arrives, 1.0625 does not; an arrival ends the tick, so the
    // orders behind it are not counted down in it
    const Step steps[] = {
        {0.5f, 1, {1.5f, 1.5f}},
        {0.5f, 2, {1.5f}},
        {0.4375f, 2, {1.0625f}},
        {0.0625f, 3, {}},
    };
    // The queue is now 2.0, 2.0, 1.5. The first step makes it 1.5, 1.5, 1.0 and the last order
    // arrives. The second step brings the first order to 1.0; it arrives and the one behind keeps
    // its 1.5.
    Stack().Push(MakeOrder(u"van", 1.5f));
    ASSERT_EQ(Stack().GetOrders().size(), 3u);
    for (const Step& step : steps)
    {
        Stack().Update(step.dt);
        EXPECT_EQ(mWorld.mArrived.size(), step.arrived);
        // Must stop the test on a mismatch, as the loop below indexes timesLeft by the number of
        // orders.
        ASSERT_EQ(Stack().GetOrders().size(), step.timesLeft.size());
        size_t index = 0;
        for (const EOrder& order : Stack().GetOrders())
            EXPECT_FLOAT_EQ(order.mTimeLeft, step.timesLeft[index++]);
    }
    // each arrival: two crew, destination along the point's direction on
    // the ground
    EXPECT_EQ(mWorld.mCrewOf[mWorld.mArrived[0]].size(), 2u);
    // Entry at x 0 plus the point's length of 10; the height below is the world's ground, not the
    // point's 5.
    EXPECT_FLOAT_EQ(mWorld.mDestination[0], 10.0f);
    EXPECT_FLOAT_EQ(mWorld.mDestination[2], 7.0f);
}

// An order taken while the map had an entry point for it, arriving after
// the point went (a mission closed it): the order is gone, but the player
// has his money back and the console says why.
TEST_F(EOrderStackTest, AnOrderWhoseEntryPointWentIsRefundedOnArrival)
{
    vxtest::ConsoleCapture console;
    EntryExitPoint* point = mWorld.AddPoint(EntryExitPoint::kEntry, 0, 500, 0.0f);
    Stack().Push(MakeOrder(u"van", 2.0f, 300));
    ASSERT_EQ(Stack().GetOrders().size(), 1u);
    EXPECT_EQ(mWorld.mMoney, 9700);
    // The point becomes an exit after the 300 were paid, so the order passed the check at its push
    // and fails the one at its arrival.
    point->mKind = EntryExitPoint::kExit;
    // 2.0 - 2.0 leaves 0, below the arrival limit of 1.0, so the order is due in this one call.
    Stack().Update(2.0f);
    EXPECT_TRUE(Stack().GetOrders().empty());
    EXPECT_TRUE(mWorld.mVehicles.empty());
    EXPECT_EQ(mWorld.mMoney, 10000);
    EXPECT_TRUE(console.Has("?Order of player 0 dropped: no entry point takes van; 300 refunded"))
        << ::testing::PrintToString(console.Lines());

    // a placed order keeps its price
    point->mKind = EntryExitPoint::kEntry;
    Stack().Push(MakeOrder(u"van", 2.0f, 300));
    Stack().Update(2.0f);
    EXPECT_EQ(mWorld.mVehicles.size(), 1u);
    EXPECT_EQ(mWorld.mMoney, 9700);
}

// Checks which point an arriving vehicle enters by and how high it is placed. Kind 0 is an entry
// and 1 an exit; mode 0 is road, 1 water and 2 air; type 500 takes any vehicle of the mode, while
// a point of the vehicle's own type is preferred wherever it stands in the list.
TEST_F(EOrderStackTest, EntryPointMatching)
{
    struct Case
    {
        const char* name;
        const char16_t* prototype;
        // kind, mode, type, x per point
        std::vector<std::array<int32_t, 4>> points;
        float enteredAt; // x of the point; NaN none
        float height;
    };
    // Marks a case without an entry. It is compared with ==, so it must be a value that no point
    // uses as its x.
    const float none = -1.0f;
    const Case cases[] = {
        {"only the default road point", u"van", {{0, 0, 500, 10}}, 10, 5},
        {"typed point before the default", u"van", {{0, 0, 500, 10}, {0, 0, 7, 20}}, 20, 5},
        {"last point an exit: the default", u"van", {{0, 0, 500, 10}, {1, 0, 7, 20}}, 10, 5},
        {"several matching points: one vehicle", u"van", {{0, 0, 7, 10}, {0, 0, 7, 20}}, 10, 5},
        {"helicopter 1000 above the air point", u"heli", {{0, 0, 500, 10}, {0, 2, 500, 30}}, 30, 1005},
        {"aircraft 1300 above", u"plane", {{0, 2, 500, 30}}, 30, 1305},
        {"boat at the water point", u"boat", {{0, 2, 500, 30}, {0, 1, 500, 40}}, 40, 5},
        {"no matching point", u"boat", {{0, 0, 500, 10}}, none, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingWorld world;
        // Each case has its own world, so money, vehicles and points start afresh; the static
        // pointer has to follow it before the stack is used.
        EOrderStack::SetWorld(&world);
        for (const auto& p : c.points)
            world.AddPoint(p[0], p[1], p[2], static_cast<float>(p[3]));
        EOrderStack stack;
        stack.InternalPush(MakeOrder(c.prototype, 1.0f), 0);
        // The order starts at the limit of 1.0, so it is due even though no time passes.
        stack.Update(0.0f);
        EXPECT_TRUE(stack.GetOrders().empty());
        if (c.enteredAt == none)
        {
            EXPECT_TRUE(world.mVehicles.empty());
            EXPECT_EQ(world.mMoney, 10000) << "an order no point takes is not paid for";
            continue;
        }
        EXPECT_EQ(world.mMoney, 9900);
        ASSERT_EQ(world.mVehicles.size(), 1u);
        ASSERT_EQ(world.mArrived.size(), 1u);
        EXPECT_FLOAT_EQ(world.mPositions[world.mArrived[0]][0], c.enteredAt);
        // All points lie at height 5: a road or water vehicle stays there, the helicopter comes in
        // at 5 + 1000 and the aircraft at 5 + 1300.
        EXPECT_FLOAT_EQ(world.mPositions[world.mArrived[0]][2], c.height);
    }
    // The last case's world ended with its loop pass, so the pointer must name a living world
    // again.
    EOrderStack::SetWorld(&mWorld);
}

// An order that no entry point of the map takes is refused when it is
// pushed: nothing is charged, queued, counted or passed on. A client's
// order still goes to the host, which checks its own map.
TEST_F(EOrderStackTest, AnOrderNoEntryPointTakesIsRefusedBeforeAnythingIsPaid)
{
    // Game type 0 is no network match, 3 is the host and 6, used after the loop, a client. Player
    // 0 is the local player; on a host, other numbers are clients.
    struct Case
    {
        const char* name;
        int32_t gameType;
        int32_t player;
        const char16_t* prototype;
        // kind, mode, type per point
        std::vector<std::array<int32_t, 3>> points;
        bool queued;
    };
    const Case cases[] = {
        {"no point at all", 0, 0, u"van", {}, false},
        {"only an exit", 0, 0, u"van", {{1, 0, 500}}, false},
        {"a road car and only a water entry", 0, 0, u"van", {{0, 1, 500}}, false},
        {"a road car and an entry of another type", 0, 0, u"van", {{0, 0, 12}}, false},
        {"a boat and only road entries", 0, 0, u"boat", {{0, 0, 500}}, false},
        {"the host's own order", 3, 0, u"van", {}, false},
        {"a client's order on the host", 3, 2, u"van", {{1, 0, 500}}, false},
        {"the default road entry", 0, 0, u"van", {{0, 0, 500}}, true},
        {"the host's own order with an entry", 3, 0, u"van", {{0, 0, 7}}, true},
        {"a boat at the water entry", 3, 2, u"boat", {{0, 1, 500}}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingWorld world;
        EOrderStack::SetWorld(&world);
        // A new game for each case, so that the order count starts at zero and a counted order
        // shows as exactly 1.
        QOR::Game::Destroy();
        mGame = QOR::Game::Create();
        mGame->SetGameType(c.gameType);
        for (const auto& p : c.points)
            world.AddPoint(p[0], p[1], p[2], 10.0f);
        EOrderStack stack;
        stack.InternalPush(MakeOrder(c.prototype, 5.0f, 300), c.player);
        EXPECT_EQ(stack.GetOrders().size(), c.queued ? 1u : 0u);
        EXPECT_EQ(world.mMoney, c.queued ? 9700 : 10000);
        // only the host's own orders count and pass the turn
        const bool counts = c.queued && c.gameType != 0 && c.player == 0;
        EXPECT_EQ(mGame->GetOrderCount(), counts ? 1 : 0);
        EXPECT_EQ(world.mTurnsPassed, counts ? 1 : 0);
        // nothing arrives later either
        stack.Update(10.0f);
        EXPECT_EQ(world.mArrived.size(), c.queued ? 1u : 0u);
    }
    // a client running a match leaves the check to the host
    RecordingWorld world;
    EOrderStack::SetWorld(&world);
    mGame->SetGameType(6);
    // Emptied first, so the single event counted below is the one from this push.
    mGame->GetEventsToServer().Clear();
    // This world has no entry point at all, yet the order is sent; the host does the checking and
    // the charging, so the client's money stays.
    Stack().InternalPush(MakeOrder(u"van", 5.0f), 0);
    EXPECT_EQ(mGame->GetEventsToServer().GetCount(), 1);
    EXPECT_EQ(world.mMoney, 10000);
    EOrderStack::SetWorld(&mWorld);
}

TEST_F(EOrderStackTest, BlockedPointsMakeAWaitingVehicleThatEntersLater)
{
    mWorld.AddPoint(EntryExitPoint::kEntry, 0, 7, 10.0f);
    mWorld.AddPoint(EntryExitPoint::kEntry, 0, 7, 20.0f);
    // Just the first point is blocked. The vehicle is created once, at x 10, and is not moved for
    // the second point, so the free spot at x 20 does not let it in.
    mWorld.mBlocked[10.0f] = true;
    Stack().InternalPush(MakeOrder(u"van", 1.0f), 0);
    Stack().InternalPush(MakeOrder(u"van", 50.0f), 0);
    Stack().Update(0.0f);
    // both points tried the one vehicle at its first spot
    ASSERT_EQ(mWorld.mVehicles.size(), 1u);
    EVehicle* waiting = mWorld.mVehicles[0].get();
    EXPECT_TRUE(mWorld.mHidden[waiting]);
    ASSERT_EQ(Stack().GetOrders().size(), 2u);
    EXPECT_EQ(Stack().GetOrders().front().mWaitingVehicle, waiting);
    // a waiting order does not end the tick: the order behind it counts down
    EXPECT_FLOAT_EQ(Stack().GetOrders().back().mTimeLeft, 50.0f);
    // The blocked order stays at the front and is tried again, while the one behind it goes from
    // 50 to 49.
    Stack().Update(1.0f);
    EXPECT_FLOAT_EQ(Stack().GetOrders().back().mTimeLeft, 49.0f);

    // the save form keeps the waiting vehicle by identifier
    // save games carry their version; the vehicle's record depends on it
    EMemoryArchive out;
    out.SetVersion(291);
    ASSERT_TRUE(Stack().SerializeTo(&out));
    EOrderStack loaded;
    EMemoryArchive in(*out.GetStream());
    in.SetVersion(291);
    ASSERT_TRUE(loaded.SerializeFrom(&in));
    ASSERT_EQ(loaded.GetOrders().size(), 2u);
    // The loaded order refers to the same object, not to a copy, which works because the vehicle
    // still lives in mWorld under its identifier.
    EXPECT_EQ(loaded.GetOrders().front().mWaitingVehicle, waiting);
    EXPECT_EQ(N(loaded.GetOrders().front().mCrew[1]), "crew");
    EXPECT_EQ(loaded.GetOrders().back().mWaitingVehicle, nullptr);

    // Clearing the map frees the spot. The next update must bring in the hidden vehicle, not
    // create a second one, and must show it again.
    mWorld.mBlocked.clear();
    Stack().Update(0.0f);
    EXPECT_EQ(mWorld.mVehicles.size(), 1u);
    ASSERT_EQ(mWorld.mArrived.size(), 1u);
    EXPECT_EQ(mWorld.mArrived[0], waiting);
    EXPECT_FALSE(mWorld.mHidden[waiting]);
    EXPECT_FLOAT_EQ(mWorld.mPositions[waiting][0], 10.0f);
    EXPECT_EQ(Stack().GetOrders().size(), 1u);
}

// A loaded game passes every order still under way to the navigator again:
// its category, crew, travel time by the navigator's factor and the time it
// has left; an order whose prototype is gone is left out.
TEST_F(EOrderStackTest, ALoadedGameReannouncesItsOrdersUnderWay)
{
    // One entry for each mode, since van, boat and helicopter would each be refused at the push
    // without their own.
    for (int32_t mode : {0, 1, 2})
        mWorld.AddPoint(EntryExitPoint::kEntry, mode, 500, 0.0f);
    Stack().Push(MakeOrder(u"van", 30.0f));
    Stack().Push(MakeOrder(u"boat", 40.0f));
    Stack().Push(MakeOrder(u"heli", 50.0f));
    // Leaves 20, 30 and 40 seconds, so none of the three is near arrival when the game is saved.
    Stack().Update(10.0f);
    ASSERT_EQ(Stack().GetOrders().size(), 3u);

    EMemoryArchive out;
    out.SetVersion(291);
    ASSERT_TRUE(Stack().SerializeTo(&out));
    EOrderStack loaded;
    EMemoryArchive in(*out.GetStream());
    in.SetVersion(291);
    ASSERT_TRUE(loaded.SerializeFrom(&in));
    mWorld.mPrototypes.erase("boat");
    // Switched on after the pushes, so the orders kept their own times of 30, 40 and 50. The
    // travel time announced now comes from the factor: 1 / 10 = 0.1 for the van and 10 / 10 = 1
    // for the helicopter.
    mWorld.mInGamePage = true;
    mWorld.mFactors[2] = 10.0f;
    loaded.ReannounceOrders();

    ASSERT_EQ(mWorld.mRestored.size(), 2u);
    const RecordingWorld::Restored& van = mWorld.mRestored[0];
    EXPECT_EQ(van.category, 0);
    EXPECT_EQ(van.vehicleType, 7);
    EXPECT_EQ(van.crew, 2);
    EXPECT_FLOAT_EQ(van.travelTime, 0.1f);
    EXPECT_FLOAT_EQ(van.timeLeft, 20.0f);
    const RecordingWorld::Restored& heli = mWorld.mRestored[1];
    EXPECT_EQ(heli.category, 2);
    EXPECT_EQ(heli.vehicleType, 16);
    EXPECT_FLOAT_EQ(heli.travelTime, 1.0f);
    EXPECT_FLOAT_EQ(heli.timeLeft, 40.0f);

    // without the in-game page the order's own time is its travel time
    mWorld.mRestored.clear();
    mWorld.mInGamePage = false;
    loaded.ReannounceOrders();
    ASSERT_EQ(mWorld.mRestored.size(), 2u);
    // The time of its own is what is left after the countdown, 50 - 10 = 40, not the 50 it was
    // ordered with.
    EXPECT_FLOAT_EQ(mWorld.mRestored[1].travelTime, 40.0f);
}

// Follows an aircraft order from pending to delivery. Such an order is neither queued nor paid for
// until it has a target, so cancelling it costs nothing.
TEST_F(EOrderStackTest, AircraftPendingTargetCooldownAndFarPoint)
{
    mWorld.AddPoint(EntryExitPoint::kEntry, 2, 500, 0.0f);
    Stack().Push(MakeOrder(u"plane", 1.0f));
    EXPECT_TRUE(mGame->HasPendingAircraftOrders());
    EXPECT_EQ(Stack().GetPendingAircraft().size(), 1u);
    EXPECT_EQ(mWorld.mMoney, 10000);
    Stack().CancelPending();
    EXPECT_TRUE(Stack().GetPendingAircraft().empty());
    EXPECT_EQ(mWorld.mMoney, 10000);
    // With nothing pending there is nothing to push, which is reported as false.
    EXPECT_FALSE(Stack().PushAllPending());

    // far point: 50000 beyond the target, clipped to 32000 along the line
    Stack().Push(MakeOrder(u"plane", 1.0f));
    mWorld.mInGamePage = true;
    // 10 / (35 / 3.5) = 1, so the aircraft is due at the first update after it has its target.
    mWorld.mFactors[2] = 10.0f;
    mGame->GetClock().Reset();
    // Giving the target queues the order, charges its 100 and locks the unit.
    Stack().SetPendingTarget(100.0f, 50.0f, 0.0f, 1.0f);
    EXPECT_EQ(mWorld.mMoney, 9900);
    ASSERT_EQ(Stack().GetOrders().size(), 1u);
    EXPECT_TRUE(mWorld.mLocked);
    Stack().Update(1.0f);
    ASSERT_EQ(mWorld.mArrived.size(), 1u);
    EXPECT_FLOAT_EQ(mWorld.mFarPoint[0], 32000.0f);
    // The line runs from the entry at (0, 0) through the target at (100, 50), a slope of 0.5. Cut
    // off at x 32000 it gives y = 50 + 0.5 * 31900 = 16000.
    EXPECT_NEAR(mWorld.mFarPoint[1], 50.0f + 0.5f * (32000.0f - 100.0f), 0.5f);
    // the delivered aircraft drops on the order's target
    auto* aircraft = dynamic_cast<EVFAirExtinguish*>(mWorld.mArrived[0]->GetEquipment());
    ASSERT_NE(aircraft, nullptr);
    EXPECT_TRUE(aircraft->GetDropTarget().IsNear(kit::Vector(100.0f, 50.0f, 0.0f), 1e-4f));
    EXPECT_FALSE(aircraft->HasDropped());

    // a cool-down started at 100 shows 80 at 200 and ends at 280
    EOrderStack stack;
    EMemoryArchive archive;
    // A record written by hand: two empty lists, then the time at which the cool-down started.
    archive.WriteCount(0);
    archive.WriteCount(0);
    archive.WriteFloat(100.0f);
    EMemoryArchive in(*archive.GetStream());
    ASSERT_TRUE(stack.SerializeFrom(&in));
    // The new stack has not locked anything itself, so the lock is set by hand; otherwise the
    // unlocking at the end could not be seen.
    mWorld.mLocked = true;
    while (mGame->GetClock().GetGameTime() < 199.99f)
        mGame->GetClock().Tick();
    stack.Update(0.05f);
    // The cool-down lasts 180: 100 + 180 - 200 = 80. The tolerance covers the clock stopping just
    // short of 200 or past it.
    EXPECT_NEAR(mWorld.mCountdown, 80.0f, 0.1f);
    while (mGame->GetClock().GetGameTime() < 279.99f)
        mGame->GetClock().Tick();
    stack.Update(0.05f);
    EXPECT_FALSE(mWorld.mLocked);
    // -1 means that no cool-down is running.
    EXPECT_FLOAT_EQ(stack.GetAircraftCooldownStart(), -1.0f);
}

// The client keeps no copy of its order and pays nothing, but its order count rises and the turn
// passes at once, without waiting for the host.
TEST_F(EOrderStackTest, ClientMatchOnlySendsTheOrder)
{
    mGame->SetGameType(6);
    Stack().InternalPush(MakeOrder(u"van", 5.0f), 0);
    EXPECT_TRUE(Stack().GetOrders().empty());
    EXPECT_EQ(mWorld.mMoney, 10000);
    EXPECT_EQ(mGame->GetOrderCount(), 1);
    EXPECT_EQ(mWorld.mTurnsPassed, 1);
    EXPECT_EQ(mGame->GetEventsToServer().GetCount(), 1);
}

TEST_F(EOrderStackTest, CutOffArchiveIsRefused)
{
    mWorld.AddPoint(EntryExitPoint::kEntry, 0, 500, 0.0f);
    Stack().InternalPush(MakeOrder(u"van", 9.0f), 0);
    // A pending aircraft needs no air entry, so the map's single road point is enough to get both
    // lists into the record.
    Stack().PushPending(MakeOrder(u"plane", 9.0f));
    EMemoryArchive out;
    ASSERT_TRUE(Stack().SerializeTo(&out));
    const uint32_t bits = out.GetStream()->GetBitLength();
    // Steps of 7 bits move the cut through every position within a byte, so values are also cut in
    // the middle and not just at byte borders.
    for (uint32_t cut = 0; cut < bits; cut += 7)
    {
        EMemoryArchive part;
        // Each partial copy moves the read position of the full record, so it is set back before
        // the next one.
        out.GetStream()->SeekRead(0);
        // A cut of 0 leaves the archive empty, which must be refused as well.
        if (cut > 0)
        {
            ASSERT_TRUE(out.GetStream()->ReadToStream(*part.GetStream(), cut));
        }
        EMemoryArchive in(*part.GetStream());
        EOrderStack loaded;
        EXPECT_FALSE(loaded.SerializeFrom(&in)) << cut;
    }
    // the whole record reads
    out.GetStream()->SeekRead(0);
    EMemoryArchive whole(*out.GetStream());
    EOrderStack loaded;
    ASSERT_TRUE(loaded.SerializeFrom(&whole));
    EXPECT_EQ(loaded.GetOrders().size(), 1u);
    EXPECT_EQ(loaded.GetPendingAircraft().size(), 1u);
}

// Sets up what the host needs to judge a client's order: the real unit files copied into the test
// tree, a catalogue scanned from them and a world that knows one vehicle and one person.
class EOrderStackNetworkTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices(true);
        const std::filesystem::path units = vxtest::SourceDir() / "data/data/Units";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(units))
        {
            if (entry.is_regular_file())
                WriteFile("game/data/Units/" + std::filesystem::relative(entry.path(), units).string(),
                          vxtest::ReadFileBytes(entry.path()));
        }
        // Has to come after the copying, since the catalogue is filled from the files present at
        // the scan.
        UnitCatalogue::Create()->ScanUnits();
        NetInstallBitStreamFactory();
        mGame = QOR::Game::Create();
        // Replaces the short names of the other tests, so any other path counts as an unknown
        // prototype.
        mWorld.mPrototypes = {{"mod:Prototypes/Vehicles/Samples/van.k7p", {true, 7}},
                              {"mod:Prototypes/Persons/Samples/civilian.k7p", {false, 0}}};
        // the map's road entry for any vehicle
        mWorld.AddPoint(EntryExitPoint::kEntry, 0, 500, 0.0f);
        EOrderStack::SetWorld(&mWorld);
    }
    // Undoes SetUp in reverse order, with the file tree of the base class last.
    void TearDown() override
    {
        EOrderStack::SetWorld(nullptr);
        QOR::Game::Destroy();
        UnitCatalogue::Destroy();
        FileSystemTest::TearDown();
    }
    RecordingWorld mWorld;
    QOR::Game* mGame = nullptr;
};

// Values that a client sends for price, seats, speed and time must not be believed: the order is
// either refused without a charge or queued with the host's own figures.
TEST_F(EOrderStackNetworkTest, ForgedOrdersAreRefusedOrRecomputed)
{
    const BLWString van(u"mod:Prototypes/Vehicles/Samples/van.k7p");
    const BLWString person(u"mod:Prototypes/Persons/Samples/civilian.k7p");
    struct Case
    {
        const char* name;
        BLWString prototype;
        std::vector<BLWString> crew;
        bool accepted;
    };
    const Case cases[] = {
        {"two crew: recomputed", van, {person, person}, true},
        {"more crew than seats", van, {person, person, person, person, person}, false},
        {"unknown vehicle prototype", BLWString(u"mod:forged.k7p"), {}, false},
        {"unknown crew prototype", van, {BLWString(u"mod:forged.k7p")}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EOrderStack stack;
        EOrder order;
        order.mPrototype = c.prototype;
        order.mCrew = c.crew;
        // If taken as sent, a negative price would add money instead of costing it.
        order.mCost = -5000;
        order.mSeats = 99;
        order.mSpeed = 100000.0f;
        order.mTimeLeft = 0.0f;
        // All cases share one world, so the money spent by an accepted case is put back first.
        mWorld.mMoney = 10000;
        EXPECT_EQ(stack.PushFromNetwork(order, 1), c.accepted);
        if (!c.accepted)
        {
            EXPECT_TRUE(stack.GetOrders().empty());
            EXPECT_EQ(mWorld.mMoney, 10000);
            continue;
        }
        ASSERT_EQ(stack.GetOrders().size(), 1u);
        const EOrder& queued = stack.GetOrders().front();
        // the vehicle's 1000 and 100 for each crew member
        EXPECT_EQ(queued.mCost, 1200);
        EXPECT_EQ(mWorld.mMoney, 8800);
        // The van's real number of seats, which is why the case with five crew members is refused.
        EXPECT_EQ(queued.mSeats, 4);
        EXPECT_FLOAT_EQ(queued.mSpeed, 90.0f);
        EXPECT_FLOAT_EQ(queued.mTimeLeft, 1200.0f / 90.0f);
        EXPECT_EQ(queued.mPlayer, 1);
        // The order was sent without a unit identifier; the host fills it in.
        EXPECT_EQ(N(queued.mUnitId), "LF");
    }
}

TEST_F(EOrderStackNetworkTest, AFreeplayCrewIsPricedAsTheClientsDialogPricesIt)
{
    // each of two crew members of one type: floor(1.05^2 x 100 + 0.5)
    // the controller becomes the game's mission
    auto* freeplay = new EFreeplay();
    mGame->SetFreeplay(true);
    ASSERT_EQ(EFreeplay::GetController(), freeplay);
    // The price below holds for a growth of 5 percent, so the test stops here if the default
    // differs.
    ASSERT_FLOAT_EQ(freeplay->GetParameters().mSquadPriceGrowth, 5.0f);
    const BLWString person(u"mod:Prototypes/Persons/Samples/civilian.k7p");
    EOrderStack stack;
    EOrder order;
    order.mPrototype = BLWString(u"mod:Prototypes/Vehicles/Samples/van.k7p");
    order.mCrew = {person, person};
    mWorld.mMoney = 10000;
    ASSERT_TRUE(stack.PushFromNetwork(order, 1));
    ASSERT_EQ(stack.GetOrders().size(), 1u);
    // 1.05^2 * 100 = 110.25, plus 0.5 and rounded down gives 110 for each of the two: 1220 in all,
    // against 1200 outside freeplay.
    EXPECT_EQ(stack.GetOrders().front().mCost, 1000 + 2 * 110);
    EXPECT_EQ(mWorld.mMoney, 10000 - 1220);
}

// A waiting vehicle is set by the host when an entry is blocked, so an order event that arrives
// with one is rejected while it is read, before it can be executed.
TEST_F(EOrderStackNetworkTest, ClientOrderWithAWaitingVehicleIsRefused)
{
    EVehicle vehicle;
    vehicle.SetId(5);
    EOrder order;
    order.mPrototype = u"mod:Prototypes/Vehicles/Samples/van.k7p";
    order.mWaitingVehicle = &vehicle;
    EMemoryArchive out;
    ASSERT_TRUE(order.SerializeTo(&out));
    EMemoryArchive in(*out.GetStream());
    MPOrderEvent event;
    EXPECT_FALSE(event.Read(&in));

    // the same order without the vehicle goes through
    order.mWaitingVehicle = nullptr;
    MPOrderEvent outgoing(order);
    EMemoryArchive out2;
    ASSERT_TRUE(outgoing.Write(&out2));
    EMemoryArchive in2(*out2.GetStream());
    MPOrderEvent received;
    ASSERT_TRUE(received.Read(&in2));
    // The player of the queued order comes from the sender, not from the order's own data, so the
    // sender must be set before Execute.
    received.SetSender(2);
    received.Execute();
    ASSERT_EQ(mGame->GetOrderStack().GetOrders().size(), 1u);
    EXPECT_EQ(mGame->GetOrderStack().GetOrders().front().mPlayer, 2);
}

} // namespace
