// The generic object's network delta: what a server object writes against
// its last-sent copy and what a client makes of it, through a memory
// archive.

#include "../scene/PrototypeTestFixture.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/map/ELightSource.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouterPath.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"
#include "support/VxTest.h"

#include <memory>
#include <vector>

namespace
{

// A command whose group is fixed at construction. The command test spreads four commands over
// groups 0, 3, 3 and 7, so that two of them share a group.
class GroupCommand : public ECommand
{
public:
    GroupCommand(const char* name, int32_t group) : ECommand(name) { mGroup = group; }
};

// An object and its last-sent copy, as the scene pairs them.
struct Replica
{
    // Both halves come from the same prototype and start out equal, so a new pair has nothing to
    // send until a test changes one side.
    explicit Replica(EPrototype* prototype = nullptr)
        : object(std::make_unique<EGenericObject>(kActorObject, prototype)),
          copy(std::make_unique<EGenericObject>(kActorObject, prototype))
    {
        copy->SetIsNetCopy(true);
        // The object gets a plain pointer; ownership of the copy stays with this struct.
        object->SetNetCopy(copy.get());
    }
    // Members are destroyed in reverse order, so the copy goes before the object. Unlinking first
    // keeps the object from holding a pointer to a deleted copy during its own destruction.
    ~Replica() { object->SetNetCopy(nullptr); }

    std::unique_ptr<EGenericObject> object;
    std::unique_ptr<EGenericObject> copy;
};

// Carries deltas from a server object to a client object in memory, without a connection. Check
// asks for the priority of what is pending, Send moves it across, and the tests then compare four
// objects: server, server copy, client and client copy. Replicas are locals of the test body, so
// they are gone before TearDown destroys the command manager and string table.
class ObjectNetTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        // Installed before any test makes an EMemoryArchive, whose contents live in a bit stream.
        NetInstallBitStreamFactory();
        EArchiveStringTable::Create();
        ECommandManager::Create();
    }
    void TearDown() override
    {
        ECommandManager::Destroy();
        EArchiveStringTable::Destroy();
        mScene->Clear();
        PrototypeTest::TearDown();
    }

    // One mode-1 delta of the server object into the client object; the
    // delta's size in bits goes to bits when given.
    static int32_t Send(EGenericObject& server, EGenericObject& client, int32_t* bits = nullptr)
    {
        EMemoryArchive out;
        // Mode 1 writes the changes and brings the server's copy up to date, so a second Send
        // without a new change returns 0. The result tells whether something was sent, not how
        // urgent it was.
        const int32_t written = server.NetWriteDelta(&out, 1);
        if (bits != nullptr)
            *bits = out.GetSize();
        // The reading archive is built from the written stream, so the client sees exactly the
        // bits the server produced.
        EMemoryArchive in(*out.GetStream());
        client.NetReadDelta(&in);
        EXPECT_FALSE(in.HasReadFailed());
        EXPECT_EQ(in.GetSize(), out.GetSize());
        return written;
    }

    // Returns 0 for nothing to send, 1 for minor and 2 for urgent. It has to be called before
    // Send, which settles the difference it measures. Mode 0 must also leave the copy alone: the
    // stop test calls it between setting the speed to 0 and the tick that notes the stop.
    static int32_t Check(EGenericObject& server)
    {
        EMemoryArchive probe;
        const int32_t priority = server.NetWriteDelta(&probe, 0);
        EXPECT_EQ(probe.GetSize(), 0) << "mode 0 writes nothing";
        return priority;
    }

    static kit::Vector At(float x, float y, float z) { return kit::Vector(x, y, z, 1.0f); }
};

TEST_F(ObjectNetTest, PositionIsSentBeyondTwoUnitsAndUrgentlyBeyondFiveHundred)
{
    struct Case
    {
        float moved;
        int32_t priority;
    };
    // The movement is measured against the last-sent copy: 1.5 is within 2 units and stays unsent,
    // 2.5 and 100 are minor, and 600 passes 500 and is urgent.
    const Case cases[] = {{1.5f, 0}, {2.5f, 1}, {100.0f, 1}, {600.0f, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.moved);
        // New pairs for each row, so that the copy updated by one row does not shift the starting
        // point of the next.
        Replica server;
        Replica client;
        server.object->SetPosition(At(1000.0f + c.moved, 1000.0f, 0.0f));
        server.copy->SetPosition(At(1000.0f, 1000.0f, 0.0f));
        client.object->SetPosition(At(1000.0f, 1000.0f, 0.0f));
        client.copy->SetPosition(At(1000.0f, 1000.0f, 0.0f));

        EXPECT_EQ(Check(*server.object), c.priority);
        EXPECT_EQ(Send(*server.object, *client.object), c.priority > 0 ? 1 : 0);
        // the client waits for the new target in its copy
        const float expected = c.priority > 0 ? 1000.0f + c.moved : 1000.0f;
        EXPECT_FLOAT_EQ(client.copy->GetPosition().x, expected);
        EXPECT_FLOAT_EQ(server.copy->GetPosition().x, expected);
        // The client object itself does not jump on receipt; the delta changes just the target
        // held in its copy.
        EXPECT_FLOAT_EQ(client.object->GetPosition().x, 1000.0f);
        EXPECT_EQ(Check(*server.object), 0);
    }
}

TEST_F(ObjectNetTest, ANewTargetMovesTheClientToThePreviousOneAndRotationsTravelAsQuaternions)
{
    Replica server;
    Replica client;
    server.object->SetPosition(At(100.0f, 0.0f, 0.0f));
    Send(*server.object, *client.object);
    EXPECT_FLOAT_EQ(client.copy->GetPosition().x, 100.0f);

    server.object->SetPosition(At(300.0f, 0.0f, 0.0f));
    // A quarter turn about z: the x axis goes to y and the y axis to -x.
    const kit::Matrix3 quarter =
        kit::Matrix3::FromColumns(At(0.0f, 1.0f, 0.0f), At(-1.0f, 0.0f, 0.0f), At(0.0f, 0.0f, 1.0f));
    server.object->SetRotation(quarter);
    EXPECT_EQ(Check(*server.object), 1);
    Send(*server.object, *client.object);
    // The second delta puts the client on the target it was still heading for, 100, before 300
    // becomes the new one. It therefore lags by one target at most.
    EXPECT_FLOAT_EQ(client.object->GetPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(client.copy->GetPosition().x, 300.0f);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(client.copy->GetRotation().m[i], quarter.m[i], 1e-5f) << i;

    // a turn whose elements move by 0.01 in sum or less stays unsent
    kit::Matrix3 nudged = quarter;
    // Two elements move by 0.004 each, 0.008 in sum, which is under the limit of 0.01.
    nudged.m[2] += 0.004f;
    nudged.m[5] += 0.004f;
    server.object->SetRotation(nudged);
    EXPECT_EQ(Check(*server.object), 0);
}

TEST_F(ObjectNetTest, AStopIsSentOneTickLate)
{
    Replica server;
    Replica client;
    server.object->mReplicatedSpeed = 5.0f;
    EXPECT_EQ(Check(*server.object), 1);
    Send(*server.object, *client.object);
    EXPECT_FLOAT_EQ(client.object->mReplicatedSpeed, 5.0f);

    // the first tick only notes the stop in the copy
    server.object->mReplicatedSpeed = 0.0f;
    // The priority is already 1 although the next Send writes nothing. A caller that skipped the
    // write on this tick would never get the stop noted in the copy.
    EXPECT_EQ(Check(*server.object), 1);
    EXPECT_EQ(Send(*server.object, *client.object), 0);
    EXPECT_FLOAT_EQ(client.object->mReplicatedSpeed, 5.0f);
    // The negated last speed marks a stop that is pending. The next write finds the mark and sends
    // the 0, while the client keeps moving at 5 in between.
    EXPECT_FLOAT_EQ(server.copy->mReplicatedSpeed, -5.0f);

    // the next one sends it
    EXPECT_EQ(Send(*server.object, *client.object), 1);
    EXPECT_FLOAT_EQ(client.object->mReplicatedSpeed, 0.0f);
    EXPECT_EQ(Check(*server.object), 0);

    // small changes and a body that physics still moves send nothing
    server.object->mReplicatedSpeed = 0.05f;
    EXPECT_EQ(Check(*server.object), 0);
    server.object->mReplicatedSpeed = 3.0f;
    // A speed of 3 would be sent by itself. The two flags together, driven by physics and not
    // settled yet, hold it back.
    server.object->mPhysicsDriven = true;
    server.object->mPhysicsSettled = false;
    EXPECT_EQ(Check(*server.object), 0);
}

// The client can follow a route by itself, so a kinematic object sends its place and turn only
// when its route has no nodes.
TEST_F(ObjectNetTest, AKinematicObjectOnARouteSendsNeitherPositionNorRotation)
{
    Replica server;
    Replica client;
    ERouterPath& route = *server.object->GetRouterPath();
    route.SetType(ERouterPath::kTypePolyline);
    route.AppendPoint(At(0.0f, 0.0f, 0.0f), 0.0f, 0);
    route.AppendPoint(At(1000.0f, 0.0f, 0.0f), 0.0f, 1);
    Send(*server.object, *client.object);
    ASSERT_EQ(client.object->GetRouterPath()->GetNodeCount(), 2);

    // Sent in a delta of its own, so that the position check below is not mixed up with the flag's
    // change.
    server.object->mKinematic = true;
    Send(*server.object, *client.object);
    ASSERT_TRUE(client.object->mKinematic);

    // 900 units would be urgent by distance, so the 0 below comes from the route rule.
    server.object->SetPosition(At(900.0f, 0.0f, 0.0f));
    server.object->SetRotation(
        kit::Matrix3::FromColumns(At(0.0f, 1.0f, 0.0f), At(-1.0f, 0.0f, 0.0f), At(0.0f, 0.0f, 1.0f)));
    EXPECT_EQ(Check(*server.object), 0);
    int32_t bits = 0;
    EXPECT_EQ(Send(*server.object, *client.object, &bits), 0);
    EXPECT_FLOAT_EQ(client.copy->GetPosition().x, server.copy->GetPosition().x);
    // The server's copy must not take over the unsent position. If it did, the difference would be
    // lost, and clearing the route would no longer bring it out as urgent.
    EXPECT_NE(server.copy->GetPosition().x, 900.0f);

    // without route nodes both go again
    route.Clear();
    EXPECT_EQ(Check(*server.object), 2);
    Send(*server.object, *client.object);
    EXPECT_FLOAT_EQ(client.copy->GetPosition().x, 900.0f);
    // Emptying the route is a change that travels too, so the client does not go on following the
    // old nodes.
    EXPECT_EQ(client.object->GetRouterPath()->GetNodeCount(), 0);
}

TEST_F(ObjectNetTest, TheRouteWindowGoesOutPieceByPiece)
{
    Replica server;
    Replica client;
    ERouterPath& route = *server.object->GetRouterPath();
    route.SetType(ERouterPath::kTypePolyline);
    // Eleven nodes, 1000 apart, from 0 to 10000, which is more than one window of 4000 can hold.
    for (int32_t i = 0; i <= 10; ++i)
        route.AppendPoint(At(1000.0f * static_cast<float>(i), 0.0f, 0.0f), 0.0f, i == 0 ? 0 : 1);
    server.object->SetRouteDistance(0.0f);

    // first send: from the start up to the node at 4000, and the distances
    // with it
    EXPECT_EQ(Check(*server.object), 2);
    Send(*server.object, *client.object);
    // A reference into the client object, so the later checks through it see the state after the
    // second Send.
    const ERouterPath& mirror = *client.object->GetRouterPath();
    ASSERT_EQ(mirror.GetNodeCount(), 5);
    EXPECT_FLOAT_EQ(mirror.GetLength(), 4000.0f);
    EXPECT_FALSE(route.IsChanged());
    EXPECT_EQ(Check(*server.object), 0);

    // a change behind what was sent: from the changed node on, 4000 ahead
    route.Truncate(1);
    for (int32_t i = 1; i <= 10; ++i)
        route.AppendPoint(At(1000.0f * static_cast<float>(i), 500.0f, 0.0f), 0.0f, 1);
    EXPECT_EQ(Check(*server.object), 2);
    Send(*server.object, *client.object);
    // the changed node lies 1118 along, within 2000 of the unit: the window
    // runs from it to the node at 5118
    ASSERT_EQ(mirror.GetNodeCount(), 6);
    for (int32_t i = 0; i < mirror.GetNodeCount(); ++i)
    {
        EXPECT_FLOAT_EQ(mirror.GetNode(i).mPosition.x, route.GetNode(i).mPosition.x) << i;
        EXPECT_FLOAT_EQ(mirror.GetNode(i).mPosition.y, route.GetNode(i).mPosition.y) << i;
        EXPECT_NEAR(mirror.GetNode(i).mDistance, route.GetNode(i).mDistance, 0.5f) << i;
    }
    EXPECT_EQ(Check(*server.object), 0);
}

TEST_F(ObjectNetTest, CommandTableAndStateChanges)
{
    new GroupCommand("MoveTo", 0);
    new GroupCommand("Extinguish", 3);
    new GroupCommand("Cool", 3);
    new GroupCommand("Arrest", 7);
    Replica server;
    Replica client;
    for (const char* name : {"MoveTo", "Extinguish", "Cool", "Arrest"})
        server.object->AssignCommand(BLString(name), 1);

    // the whole table, then a clone in the copy
    EXPECT_EQ(Check(*server.object), 2);
    Send(*server.object, *client.object);
    EXPECT_EQ(server.object->GetCommandsChanged(), 0);
    // Three and not four, because the table is kept by group and "Extinguish" and "Cool" share
    // group 3.
    EXPECT_EQ(client.object->GetCommands().GetCount(), 3);
    for (const char* name : {"MoveTo", "Extinguish", "Cool", "Arrest"})
        EXPECT_EQ(client.object->IsCommandEnabled(BLString(name)), 1) << name;
    EXPECT_EQ(server.copy->GetCommands().GetCount(), 3);

    // The size of a delta without changes, used as the baseline for measuring the next one.
    int32_t quiet = 0;
    Send(*server.object, *client.object, &quiet);

    // two enabled bytes in different groups: two entries and one closing bit
    server.object->SetCommandEnabled(BLString("Cool"), 0);
    server.object->SetCommandEnabled(BLString("Arrest"), 0);
    ASSERT_NE(server.object->GetCommandStatesChanged(), 0);
    EXPECT_EQ(Check(*server.object), 2);
    int32_t bits = 0;
    Send(*server.object, *client.object, &bits);
    // Each entry takes 1 + 32 + 32 + 1 = 66 bits, so two entries and the closing bit make 133.
    // Resending the whole table would give a different size.
    EXPECT_EQ(bits - quiet, 2 * (1 + 32 + 32 + 1) + 1);
    EXPECT_EQ(client.object->IsCommandEnabled(BLString("Cool")), 0);
    EXPECT_EQ(client.object->IsCommandEnabled(BLString("Arrest")), 0);
    // "Extinguish" is in the same group as "Cool" and must stay enabled: the change applies to one
    // command, not to its group.
    EXPECT_EQ(client.object->IsCommandEnabled(BLString("Extinguish")), 1);
    EXPECT_EQ(server.object->GetCommandStatesChanged(), 0);
    EXPECT_EQ(server.copy->IsCommandEnabled(BLString("Cool")), 0);
}

TEST_F(ObjectNetTest, LightsDeletedAreSentOnceAndTrafficStatesSetTheLamps)
{
    // Declared before the replicas, so it is destroyed after the four objects that were built from
    // it.
    EPrototype prototype(EPrototype::kTypeObject, BLWString(u""), BLWString(u"signal"),
                         BLWString(u"mod:Prototypes/Objects/signal.k7p"));
    // Types 5, 6 and 7 follow the traffic state. Type 2 is there as the contrast: its lamp has to
    // stay at 0 in each row.
    for (int32_t type : {5, 6, 7, 2})
    {
        PrototypeLight* light = prototype.AddLight(nullptr);
        light->mLightType = type;
        light->mBurnStatus = 7;
    }
    Replica server(&prototype);
    Replica client(&prototype);
    ASSERT_EQ(client.object->GetLights().size(), 4u);

    struct Case
    {
        int32_t state;
        int32_t lamp;
        float timer;
    };
    // The rows share one pair of replicas, so each state must differ from the one before it to be
    // sent; 0 comes after 2 for that reason. States 1 and 3 both select lamp 2, and 3 is told
    // apart by its timer of 0.85.
    for (const Case& c : {Case{1, 2, 0.0f}, Case{2, 3, 0.0f}, Case{0, 1, 0.0f}, Case{3, 2, 0.85f}})
    {
        SCOPED_TRACE(c.state);
        // Reset on the client in each row, so that the timer value seen afterwards comes from the
        // state just received.
        client.object->mTrafficTimer = 0.0f;
        server.object->mTrafficState = c.state;
        EXPECT_EQ(Check(*server.object), 1);
        Send(*server.object, *client.object);
        EXPECT_EQ(client.object->mTrafficState, c.state);
        EXPECT_FLOAT_EQ(client.object->mTrafficTimer, c.timer);
        for (const auto& light : client.object->GetLights())
            EXPECT_EQ(light->GetLamp(), light->GetLightType() == 2 ? 0 : c.lamp);
    }

    server.object->DeleteLights();
    EXPECT_EQ(Check(*server.object), 2);
    EXPECT_EQ(Send(*server.object, *client.object), 1);
    EXPECT_TRUE(client.object->GetLights().empty());
    // The copy loses its lights as well, and with both sides empty the next Check finds nothing
    // left to send.
    EXPECT_TRUE(server.copy->GetLights().empty());
    EXPECT_EQ(Check(*server.object), 0);
    EXPECT_EQ(Send(*server.object, *client.object), 0);
}

TEST_F(ObjectNetTest, StoredItemsAndTheirPriorities)
{
    struct Case
    {
        const char* item;
        void (*change)(EGenericObject&);
        int32_t priority;
        // Asked of the client after the send. For the row that must not be sent it returns true
        // when the value has not arrived.
        bool (*arrived)(const EGenericObject&);
    };
    const Case cases[] = {
        {"carrier", [](EGenericObject& o) { o.mCarrierId = 12; }, 2,
         [](const EGenericObject& o) { return o.mCarrierId == 12; }},
        {"contained",
         [](EGenericObject& o) {
             o.mContainedIds = {4, 5, 6};
         },
         2,
         [](const EGenericObject& o) {
             return o.mContainedIds == std::vector<int32_t>{4, 5, 6};
         }},
        {"burn stage", [](EGenericObject& o) { o.SetBurnStage(2, 0); }, 1,
         [](const EGenericObject& o) { return o.GetBurnStage() == 2; }},
        {"owner", [](EGenericObject& o) { o.SetOwner(3); }, 2,
         [](const EGenericObject& o) { return o.GetOwner() == 3; }},
        {"heat bar", [](EGenericObject& o) { o.mHeatBarTime = 0; }, 2,
         [](const EGenericObject& o) { return o.mHeatBarTime == 0; }},
        {"heating without highlight", [](EGenericObject& o) { o.mHeating = true; }, 0,
         [](const EGenericObject& o) { return !o.mHeating; }},
        {"heating under the drone",
         [](EGenericObject& o)
         {
             // Heating alone has priority 0, as the row before shows. The highlight is what makes
             // the same flag worth sending.
             o.mHeating = true;
             o.mDroneHighlight = true;
         },
         2, [](const EGenericObject& o) { return o.mHeating; }},
        {"fire temperature small",
         [](EGenericObject& o)
         {
             o.mAverageMaxTemperature = 100.0f;
             o.mAverageFireTemperature = 5.0f;
         },
         2, [](const EGenericObject& o) { return o.mAverageFireTemperature == 5.0f; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        Replica server;
        Replica client;
        // All sides start at 10, so the row that sets the heat bar to 0 makes a real change and
        // the other rows see no difference here.
        server.object->mHeatBarTime = 10;
        server.copy->mHeatBarTime = 10;
        client.object->mHeatBarTime = 10;
        c.change(*server.object);
        EXPECT_EQ(Check(*server.object), c.priority);
        Send(*server.object, *client.object);
        EXPECT_TRUE(c.arrived(*client.object));
        // Holds for the row that sends nothing too: an ignored change must not keep asking for
        // attention.
        EXPECT_EQ(Check(*server.object), 0);
    }
}

TEST_F(ObjectNetTest, FireTemperatureGoesByItsSizeAgainstTheMaximum)
{
    struct Case
    {
        float sent;
        float now;
        int32_t priority;
    };
    // maximum 1000: above 100 urgent, above 20 minor; crossing 1 urgent
    const Case cases[] = {{500.0f, 515.0f, 0}, {500.0f, 530.0f, 1}, {500.0f, 650.0f, 2}, {0.5f, 1.2f, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.now);
        Replica server;
        // The maximum is equal on both sides, so the fire temperature is the one difference being
        // judged.
        server.object->mAverageMaxTemperature = 1000.0f;
        server.copy->mAverageMaxTemperature = 1000.0f;
        server.copy->mAverageFireTemperature = c.sent;
        server.object->mAverageFireTemperature = c.now;
        EXPECT_EQ(Check(*server.object), c.priority);
    }
}

TEST_F(ObjectNetTest, ADamagedDeltaMarksTheStreamAndStops)
{
    Replica server;
    server.object->mContainedIds = {4, 5, 6};
    server.object->SetOwner(2);
    server.object->mIncidentRole = 9;
    EMemoryArchive out;
    ASSERT_EQ(server.object->NetWriteDelta(&out, 1), 1);
    // The size is in bits, and the byte count is rounded up: 9 bits need 2 bytes.
    const int32_t total = out.GetSize();
    std::vector<uint8_t> bytes(static_cast<size_t>((total + 7) / 8));
    out.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));

    // every cut short of the whole delta fails cleanly
    for (int32_t cut = 0; cut < total; cut += 7)
    {
        SCOPED_TRACE(cut);
        // A new client for each cut, since a read that fails midway may already have changed some
        // fields.
        Replica client;
        EMemoryArchive in;
        in.AppendBits(bytes.data(), cut);
        client.object->NetReadDelta(&in);
        EXPECT_TRUE(in.HasReadFailed());
    }

    // a count that the message cannot hold: refused, the list unchanged
    EMemoryArchive lying;
    // These flags follow the order in which NetReadDelta reads: 5, then 6, then 5 bits saying
    // "unchanged", and the contained list's flag next. A field added to the delta ahead of the
    // list needs its flag here too, or the count below would be read as something else.
    lying.WriteBool(false); // name
    lying.WriteBool(false); // hidden
    lying.WriteBool(false); // burning
    lying.WriteBool(false); // carrier
    lying.WriteBool(false); // container
    for (int k = 0; k < 6; ++k)
        lying.WriteBool(false); // the movement block
    for (int k = 0; k < 5; ++k)
        lying.WriteBool(false); // placement to linked person
    lying.WriteBool(true);
    // Claims 2147483647 ids while a single one follows. The reader has to compare the count with
    // the bits that are left before it reserves or clears anything.
    lying.WriteCount(0x7fffffffu);
    lying.WriteInt(1);
    Replica client;
    client.object->mContainedIds = {8};
    EMemoryArchive in(*lying.GetStream());
    client.object->NetReadDelta(&in);
    EXPECT_TRUE(in.HasReadFailed());
    // The earlier list with 8 in it survives, so a refused count must not leave the list emptied
    // or partly filled.
    EXPECT_EQ(client.object->mContainedIds, std::vector<int32_t>{8});
}

} // namespace
