// The equipment factory (SetFunctionType), the type groups and names, the
// equipment base's answers, IsLanded, the network-state scheme on a stand-in
// equipment, the equipment's save record and the equipment made on a save
// read, and the editor's changes.

#include "../SceneTestFixture.h"
#include "../scene/PrototypeTestFixture.h"
#include "ArchiveCuts.h"
#include "VehicleFactoryFixture.h"
#include "game/controller/UnitCatalogue.h"
#include "game/objects/EObject.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/VehicleNetState.h"
#include "game/vehicles/VehicleTypeNames.h"
#include "game/world/NetDeltaStats.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EMemoryArchive.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;

using factorytest::CreatorOf;
using factorytest::EquipmentLog;
using factorytest::RecordingEquipment;
using factorytest::ScopedEquipmentClass;

// Game type handed to StartGame and SetGameType. What matters to these tests is mostly that a game
// exists at all, because equipment Init is skipped without one.
constexpr int32_t kSinglePlayer = 0;

// Takes a snapshot of the scene's population. A set compares with == whatever order the scene
// walks its actors in, so one comparison shows both an actor left behind and an actor that went
// missing.
std::set<int32_t> ActorIds(const EScene& scene)
{
    std::set<int32_t> ids;
    for (auto* node = scene.GetActors().First(); node != nullptr; node = scene.GetActors().Next(node))
        ids.insert(node->mKey);
    return ids;
}

class VehicleFactoryTest : public SceneTest
{
protected:
    // A vehicle of the scene, owned by it.
    EVehicle* AddVehicle()
    {
        auto* vehicle = new EVehicle();
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns a pointer.
        EXPECT_EQ(mScene->AddActor(vehicle, false), vehicle);
        return vehicle;
    }

    // The creators capture this log's address, and RecordingEquipment writes through it even in
    // its destructor. The log therefore has to outlive any vehicle that still holds such
    // equipment; vehicles local to a test body are gone before the fixture's members are
    // destroyed.
    EquipmentLog mLog;
};

// ---- SetFunctionType ----

TEST_F(VehicleFactoryTest, TheSameTypeTwiceCreatesNothingAndRunsInitOnce)
{
    // The game comes first: SetFunctionType calls Init only when a game is running, and the
    // expected count of 1 depends on that.
    StartGame(kSinglePlayer);
    ScopedEquipmentClass ladder(6, CreatorOf<RecordingEquipment>(&mLog));
    EVehicle vehicle;
    vehicle.SetFunctionType(6);
    const EVehicleFunction* first = vehicle.GetEquipment();
    // Were the object made again, the log would show a second init and one destruction. The
    // pointer comparison alone could miss that if the new object landed at the freed address.
    vehicle.SetFunctionType(6);
    EXPECT_EQ(vehicle.GetEquipment(), first);
    EXPECT_EQ(mLog.inits, 1);
    EXPECT_EQ(mLog.destroyed, 0);
}

TEST_F(VehicleFactoryTest, ATypeWithoutAClassKeepsTheObjectAndTakesOnlyTheNumber)
{
    StartGame(kSinglePlayer);
    ScopedEquipmentClass ladder(6, CreatorOf<RecordingEquipment>(&mLog));
    EVehicle vehicle;
    vehicle.SetFunctionType(6);
    EVehicleFunction* ladderObject = vehicle.GetEquipment();

    // 6 -> 3, -> 150 (no table entry), -> 0: the ladder stays, whatever the
    // number
    for (int32_t type : {3, 150, 0})
    {
        // The numbers are applied one after another to the same vehicle, so each step starts from
        // the number the last one left. Object and number can disagree from here on: after the
        // last step the vehicle reports type 0 while it still holds the object made for 6.
        vehicle.SetFunctionType(type);
        EXPECT_EQ(vehicle.GetEquipment(), ladderObject) << type;
        EXPECT_EQ(vehicle.GetFunctionType(), type);
        EXPECT_NE(dynamic_cast<RecordingEquipment*>(vehicle.GetEquipment()), nullptr) << type;
    }
    EXPECT_EQ(mLog.inits, 1);
    EXPECT_EQ(mLog.destroyed, 0);
}

TEST_F(VehicleFactoryTest, ATypeWithAClassReplacesTheObjectAndDeletesTheOldOne)
{
    StartGame(kSinglePlayer);
    ScopedEquipmentClass ladder(6, CreatorOf<RecordingEquipment>(&mLog));
    // A second log keeps the two classes' counts apart. It is declared before the vehicle because
    // the cannon still writes to it when the vehicle is destroyed at the end of the test, and
    // locals die in reverse order.
    EquipmentLog cannonLog;
    ScopedEquipmentClass cannon(8, CreatorOf<RecordingEquipment>(&cannonLog));
    EVehicle vehicle;
    vehicle.SetFunctionType(3);
    // Type 3 has no registered class, so the vehicle still holds the base object it was built with
    // and the cast gives null.
    EXPECT_EQ(dynamic_cast<RecordingEquipment*>(vehicle.GetEquipment()), nullptr);

    // 3 -> 6: the base object gives way to a ladder, which is initialised
    vehicle.SetFunctionType(6);
    auto* ladderObject = dynamic_cast<RecordingEquipment*>(vehicle.GetEquipment());
    ASSERT_NE(ladderObject, nullptr);
    EXPECT_EQ(ladderObject->GetType(), 6);
    EXPECT_EQ(ladderObject->GetVehicle(), &vehicle);
    EXPECT_EQ(mLog.inits, 1);

    // 6 -> 8: the ladder is deleted (its own Release first), a cannon comes
    vehicle.SetFunctionType(8);
    EXPECT_EQ(mLog.destroyed, 1);
    EXPECT_EQ(mLog.releases, 1);
    EXPECT_EQ(cannonLog.inits, 1);
    EXPECT_EQ(vehicle.GetFunctionType(), 8);
}

TEST_F(VehicleFactoryTest, InitRunsOnlyWithAGameController)
{
    // StartGame is left out here. The class lookup and the replacement of the object do not depend
    // on a game; the Init call does.
    ScopedEquipmentClass ladder(6, CreatorOf<RecordingEquipment>(&mLog));
    EVehicle vehicle;
    vehicle.SetFunctionType(6);
    EXPECT_NE(dynamic_cast<RecordingEquipment*>(vehicle.GetEquipment()), nullptr);
    EXPECT_EQ(mLog.inits, 0);
}

TEST_F(VehicleFactoryTest, ACreatorThatMakesNothingKeepsTheOldObject)
{
    StartGame(kSinglePlayer);
    // An empty pointer from the creator is handled like a type without a class: the old object
    // stays in place, so GetEquipment does not turn null, and the number is taken all the same.
    ScopedEquipmentClass broken(6, [](EVehicle*, int32_t) { return std::unique_ptr<EVehicleFunction>(); });
    EVehicle vehicle;
    const EVehicleFunction* base = vehicle.GetEquipment();
    vehicle.SetFunctionType(6);
    EXPECT_EQ(vehicle.GetEquipment(), base);
    EXPECT_EQ(vehicle.GetFunctionType(), 6);
}

TEST_F(VehicleFactoryTest, LightsFollowTheTypeAndTwentyNineIsCivilWithLightsOn)
{
    struct Case
    {
        int32_t type;
        bool blueLights;
        uint8_t lightsOff;
        bool commandable;
    };
    // 0 and 25 to 28: blue lights off, the parking state left; 29 and the
    // squad types: blue lights on and the lights-off state cleared; 29 is
    // still civil for commands
    const Case cases[] = {{0, false, 1, false},  {25, false, 1, false}, {26, false, 1, false},
                          {27, false, 1, false}, {28, false, 1, false}, {29, true, 0, false},
                          {3, true, 0, true},    {200, true, 0, true}};
    StartGame(kSinglePlayer);
    for (const Case& c : cases)
    {
        EVehicle vehicle;
        // A new vehicle already has type 0, so it is moved to 77 first. That makes the row for
        // type 0 a real change of number like the others.
        vehicle.SetFunctionType(77);
        // Both states start out so that a change shows: the blue lights opposite to the expected
        // answer, lights-off at 1. For type 29 the row begins with blue lights off and 1 and must
        // end with them on and 0; for type 25 it begins with them on and 1 and must end with them
        // off and 1.
        vehicle.SetBlueLights(!c.blueLights);
        vehicle.mLightsOff = 1;
        vehicle.SetFunctionType(c.type);
        EXPECT_EQ(vehicle.AreBlueLightsOn(), c.blueLights) << c.type;
        EXPECT_EQ(vehicle.mLightsOff, c.lightsOff) << c.type;
        EXPECT_EQ(vehicle.IsCommandable(), c.commandable) << c.type;
    }
}

TEST_F(VehicleFactoryTest, ASquadVehicleWithoutSlotAndWithItsCreationFlagClearAsksForOne)
{
    StartGame(kSinglePlayer);
    EVehicle squad;
    squad.SetPlayerUnit(true);
    squad.SetFunctionType(3);
    // The player-unit mark has to be set before the type, since the slot is handed out inside
    // SetFunctionType. The first request in a fresh scene gets number 1.
    EXPECT_EQ(squad.GetSlotNumber(), 1);

    // one that has a slot keeps it
    squad.SetFunctionType(4);
    EXPECT_EQ(squad.GetSlotNumber(), 1);

    // The second constructor argument is the creation flag. With it set, the same steps as above
    // leave the slot at -1, the value for no slot.
    EVehicle flagged(nullptr, 1);
    flagged.SetPlayerUnit(true);
    flagged.SetFunctionType(3);
    EXPECT_EQ(flagged.GetSlotNumber(), -1);

    // 29 is civil for slots
    EVehicle heli;
    heli.SetPlayerUnit(true);
    heli.SetFunctionType(29);
    EXPECT_EQ(heli.GetSlotNumber(), -1);
    // Three player units were given a type but the next number is 2, so neither the flagged
    // vehicle nor the helicopter used one up.
    EXPECT_EQ(mScene->GetNextVehicleSlot(), 2);
}

// A vehicle whose save record runs a step while the scene builds its
// last-sent copy.
class CopiedVehicle : public EVehicle
{
public:
    bool SerializeTo(EArchive* archive) override
    {
        // The hook runs before the base class writes, so a type change made in it falls inside the
        // building of the copy and ahead of the record. The test for an empty hook is needed
        // because calling an empty std::function throws.
        if (mWhileCopied)
            mWhileCopied();
        return EVehicle::SerializeTo(archive);
    }
    std::function<void()> mWhileCopied;
};

TEST_F(VehicleFactoryTest, WhileTheSceneBuildsALastSentCopyOnlyTheEquipmentChanges)
{
    StartGame(kSinglePlayer);
    ScopedEquipmentClass ladder(6, CreatorOf<RecordingEquipment>(&mLog));
    auto* vehicle = new CopiedVehicle();
    ASSERT_EQ(mScene->AddActor(vehicle, false), vehicle);
    // The vehicle is prepared so that an ordinary change to a squad type would alter everything
    // checked below: a player unit without a slot, blue lights off, lights-off at 1 and no
    // commands accepted.
    vehicle->SetPlayerUnit(true);
    vehicle->SetBlueLights(false);
    vehicle->mLightsOff = 1;
    vehicle->SetCommandable(false, 0);
    bool copying = false;
    vehicle->mWhileCopied = [&]
    {
        // Taken inside the hook, because the scene's flag is meant to hold only while the copy is
        // being built. If the hook did not run at all, copying would stay false and the ASSERT
        // below would stop the test before the other checks could pass for the wrong reason.
        copying = mScene->IsBuildingNetworkCopy();
        vehicle->SetFunctionType(6);
    };
    mScene->MakeNetworkCopy(vehicle);
    ASSERT_TRUE(copying);

    EXPECT_NE(dynamic_cast<RecordingEquipment*>(vehicle->GetEquipment()), nullptr);
    // A game is running here, so in any other situation Init would have been called. The building
    // of the copy alone suppresses it.
    EXPECT_EQ(mLog.inits, 0);
    EXPECT_FALSE(vehicle->AreBlueLightsOn());
    EXPECT_EQ(vehicle->mLightsOff, 1);
    EXPECT_FALSE(vehicle->IsCommandable());
    EXPECT_EQ(vehicle->GetSlotNumber(), -1);
}

// ---- Type groups, hose connectors, names ----

TEST_F(VehicleFactoryTest, TypeGroupsAnswerFalseWithoutEquipment)
{
    // The two groups overlap in 29, which is civil and a helicopter at once. The loop also takes
    // numbers just outside the groups, such as 1, 24 and 30, so that a range test that reaches too
    // far is noticed.
    const std::set<int32_t> civil = {0, 25, 26, 27, 28, 29};
    const std::set<int32_t> helicopters = {16, 22, 29, 102, 301};
    EVehicle vehicle;
    for (int32_t type : {0, 1, 6, 16, 22, 24, 25, 28, 29, 30, 102, 200, 301, 303, 411})
    {
        vehicle.SetFunctionType(type);
        EXPECT_EQ(vehicle.IsCivilVehicle(), civil.count(type) == 1) << type;
        EXPECT_EQ(vehicle.IsHelicopter(), helicopters.count(type) == 1) << type;
    }
    vehicle.SetFunctionType(0);
    // With equipment, type 0 counts as civil. After the reset the number still reads 0 but
    // IsCivilVehicle answers false, so it is the missing object that decides and not the number.
    vehicle.mEquipment.reset();
    EXPECT_FALSE(vehicle.IsCivilVehicle());
    EXPECT_FALSE(vehicle.IsHelicopter());
    EXPECT_EQ(vehicle.GetFunctionType(), 0);
}

TEST_F(VehicleFactoryTest, OnlyTheHoseConnectorVehicleHasFreeConnectors)
{
    // The connector is entered in the scene because the equipment stores an identifier, not a
    // pointer, and the object has to be found again through it.
    auto* connector = new EObject();
    ASSERT_EQ(mScene->AddActor(connector, false), connector);
    EVehicle vehicle;
    vehicle.SetFunctionType(8);
    EXPECT_FALSE(vehicle.HasFreeHoseConnector());
    vehicle.SetFunctionType(200);
    // empty slots are no free connectors for the vehicle
    EXPECT_FALSE(vehicle.HasFreeHoseConnector());
    auto* connectors = dynamic_cast<EVFHoseConnectors*>(vehicle.GetEquipment());
    ASSERT_NE(connectors, nullptr);
    // Filling slot 2 and leaving the earlier ones empty shows that the search goes on past empty
    // slots. The marker on the connector then decides: 0 counts as free, 1 as used, and the used
    // count goes from 0 to 1.
    connectors->mConnectorRefs[2] = connector->GetId();
    EXPECT_TRUE(vehicle.HasFreeHoseConnector());
    EXPECT_EQ(vehicle.GetNumUsedHoseConnectors(), 0);
    connector->mHoseMarker = 1;
    EXPECT_FALSE(vehicle.HasFreeHoseConnector());
    EXPECT_EQ(vehicle.GetNumUsedHoseConnectors(), 1);
}

TEST(VehicleTypeNames, FullAndShortTablesKeepTheirSpellings)
{
    EXPECT_STREQ(GetVehicleFunctionTypeName(0), "No Squad Vehicle");
    EXPECT_STREQ(GetVehicleFunctionTypeName(4), "FireFighters ASF");
    EXPECT_STREQ(GetVehicleFunctionTypeName(7), "FireFigthers RW");
    EXPECT_STREQ(GetVehicleFunctionTypeName(201), "FireFigthers LFKF");
    EXPECT_STREQ(GetVehicleFunctionTypeName(29), "TV Heli");
    EXPECT_STREQ(GetVehicleFunctionTypeName(400), "Ambulance TransEvac");
    // The full table answers a number without an entry with null, so a caller has to check before
    // using the result as text. The short table below gives a general name instead, even for 29,
    // which does have a full name.
    EXPECT_EQ(GetVehicleFunctionTypeName(19), nullptr);
    EXPECT_EQ(GetVehicleFunctionTypeName(150), nullptr);
    EXPECT_EQ(GetVehicleFunctionTypeNames().size(), 41u);

    EXPECT_STREQ(GetVehicleTypeName(4), "TEC ASF");
    EXPECT_STREQ(GetVehicleTypeName(7), "FireFigthers RW");
    EXPECT_STREQ(GetVehicleTypeName(411), "FireFighters FWD");
    for (int32_t type : {0, 19, 25, 29, 150, kAllSquadVehicles})
        EXPECT_STREQ(GetVehicleTypeName(type), "All Squad Vehicles") << type;
}

// ---- The equipment base ----

TEST_F(VehicleFactoryTest, TheBaseObjectAnswersWithoutDoingAnything)
{
    EVehicle vehicle;
    // The base object has no speed of its own and passes on the vehicle's, hence the unusual 12.5
    // to recognise it by.
    vehicle.SetMoveSpeed(12.5f);
    EVehicleFunction* base = vehicle.GetEquipment();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetType(), 0);
    EXPECT_FALSE(base->IsAircraft());
    EXPECT_FLOAT_EQ(base->GetMaxSpeed(), 12.5f);
    EXPECT_TRUE(base->Init());
    EXPECT_TRUE(base->Update());
    EXPECT_TRUE(base->UpdateReplica());

    EMemoryArchive archive;
    // The result 0 and the empty archive belong together: nothing to send and not even a mark
    // written. The save record is empty as well, which is why SerializeFrom succeeds on an archive
    // of size 0.
    for (int32_t mode : {0, 1, 2})
        EXPECT_EQ(base->WriteNetworkState(&archive, mode), 0);
    EXPECT_TRUE(base->SerializeTo(&archive));
    EXPECT_EQ(archive.GetSize(), 0);
    auto readable = Readable(archive);
    EXPECT_TRUE(base->SerializeFrom(readable.get()));
}

TEST_F(VehicleFactoryTest, DeinitReleasesThenEmptiesThePartListWithoutDeletingParts)
{
    EVehicle vehicle;
    RecordingEquipment equipment(&vehicle, 6, &mLog);
    // The parts stand on the stack, so any attempt to delete them through the list would be an
    // invalid free and not just a wrong count.
    EObject parts[2];
    equipment.mParts.push_back(&parts[0]);
    equipment.mParts.push_back(&parts[1]);
    equipment.Deinit();
    EXPECT_EQ(mLog.releases, 1);
    EXPECT_TRUE(equipment.mParts.empty());

    // the destructor: the class's Release, then the base frees the nodes
    // and leaves the parts (on the stack here) alone
    auto owned = std::make_unique<RecordingEquipment>(&vehicle, 6, &mLog);
    owned->mParts.push_back(&parts[0]);
    owned.reset();
    // One Release from Deinit on the first object and one from the destructor of the second. The
    // first object is still alive at this point, so only one destruction is counted.
    EXPECT_EQ(mLog.releases, 2);
    EXPECT_EQ(mLog.destroyed, 1);
}

TEST_F(VehicleFactoryTest, LandedUpToFifteenUnitsAboveTheGround)
{
    struct Case
    {
        float height; // of the box's bottom above the ground
        bool landed;
    };
    // The limit itself still counts as landed: 15.0 passes and 15.5 does not. There is no lower
    // limit down to -3, so a box sunk into the ground is landed too.
    for (const Case& c : {Case{0.0f, true}, Case{15.0f, true}, Case{15.5f, false}, Case{-3.0f, true}})
    {
        EVehicle vehicle;
        const float ground = mScene->GetGrid().GetGroundHeight(vehicle.GetPosition());
        const float bottom = ground + c.height;
        // The old box is cleared first so that the two corners given next are the whole box and
        // its bottom lies exactly at the height under test.
        vehicle.ResetBoundingBox();
        vehicle.ExtendBoundingBox(kit::Vector(-10.0f, -5.0f, bottom),
                                  kit::Vector(10.0f, 5.0f, bottom + 8.0f));
        EXPECT_EQ(vehicle.GetEquipment()->IsLanded(), c.landed) << c.height;
    }
}

// ---- The network-state scheme ----

// A stand-in equipment with a state byte, an angle (tolerance 0.5, urgent
// beyond 10) and a reference.
class NetProbe : public EVehicleFunction
{
public:
    using EVehicleFunction::EVehicleFunction;

    // Compares the live fields with the equipment on the vehicle's net copy, which holds what was
    // last sent. Without such a copy there is nothing to compare with and the answer is 0. The
    // fields go out in the fixed order state, angle, target, and ReadNetworkState must take them
    // in the same order because the stream carries marks and values but no field names.
    int32_t WriteNetworkState(EArchive* stream, int32_t mode) override
    {
        NetProbe* sent = vehiclenet::SentEquipment<NetProbe>(*this);
        if (sent == nullptr)
            return 0;
        // The vehicle is passed along because a write that sends something also sets its count of
        // waited rounds back to 0.
        vehiclenet::Writer write(stream, mode, mVehicle);
        write.Byte(mState, sent->mState);
        write.Float(mAngle, sent->mAngle, 0.5f, 10.0f);
        write.Reference(mTargetId, sent->mTargetId);
        return write.Result();
    }
    void ReadNetworkState(EArchive* stream) override
    {
        // On the receiving side the same net copy plays another part: it holds the value the shown
        // angle is moving towards. Only the angle needs it; state and reference take effect at
        // once.
        NetProbe* target = vehiclenet::SentEquipment<NetProbe>(*this);
        if (target == nullptr)
            return;
        vehiclenet::Reader read(stream);
        read.Byte(mState);
        read.Float(mAngle, target->mAngle);
        read.Reference(mTargetId);
        mReadOk = read.Ok();
    }
    void InterpolateNetworkState() override
    {
        // Approach works out how much of the remaining difference to cover and the lambda adds it.
        // Passing the step instead of the result leaves it to the caller how the value is changed.
        if (const NetProbe* target = vehiclenet::SentEquipment<NetProbe>(*this))
            vehiclenet::Approach(mAngle, target->mAngle, [this](float difference) { mAngle += difference; });
    }

    uint8_t mState = 0;
    float mAngle = 0.0f;
    int32_t mTargetId = -1;
    bool mReadOk = true;
};

constexpr int32_t kNetProbeType = 77;

// Pairs a live vehicle with a copy standing for what was last sent. Neither is in the scene and no
// game is started, so the tests see the comparison and the wire form alone.
class VehicleNetStateTest : public VehicleFactoryTest
{
protected:
    void SetUp() override
    {
        VehicleFactoryTest::SetUp();
        // The class must be in the table before the two SetFunctionType calls. Otherwise both
        // vehicles would keep the base object, and the unchecked casts in Live and Sent would be
        // undefined behaviour.
        mProbeClass.emplace(kNetProbeType, CreatorOf<NetProbe>());
        mLive = std::make_unique<EVehicle>();
        mCopy = std::make_unique<EVehicle>();
        mLive->SetFunctionType(kNetProbeType);
        mCopy->SetFunctionType(kNetProbeType);
        mLive->SetNetCopy(mCopy.get());
        // The field counts are shared by the whole program, so they are cleared last, right before
        // the test's own writes.
        ResetNetDeltaFieldCounts();
    }
    void TearDown() override
    {
        // The live vehicle goes before the copy it points to, and the class entry leaves the table
        // after both.
        mLive.reset();
        mCopy.reset();
        mProbeClass.reset();
        VehicleFactoryTest::TearDown();
    }
    // No check at run time: valid only while the equipment was made by the class entered in SetUp.
    NetProbe& Live() { return static_cast<NetProbe&>(*mLive->GetEquipment()); }
    NetProbe& Sent() { return static_cast<NetProbe&>(*mCopy->GetEquipment()); }

    std::optional<ScopedEquipmentClass> mProbeClass;
    std::unique_ptr<EVehicle> mLive;
    std::unique_ptr<EVehicle> mCopy;
};

TEST_F(VehicleNetStateTest, ModeZeroOnlyComparesAndAnswersThePriority)
{
    struct Case
    {
        uint8_t state;
        float angle;
        int32_t target;
        int32_t priority;
    };
    // The answer is the highest priority among the fields, not a sum. In the last row the
    // reference asks for 1 and the state byte for 2, and the result is 2. For the angle, 3.0 lies
    // between 0.5 and 10 and gives 1, while 12.0 gives 2.
    const Case cases[] = {
        {0, 0.0f, -1, 0},  // nothing
        {0, 0.4f, -1, 0},  // within the tolerance
        {0, 3.0f, -1, 1},  // beyond it
        {0, 12.0f, -1, 2}, // beyond the urgent distance
        {0, 0.0f, 9, 1},   // a reference
        {4, 0.0f, 9, 2},   // a state byte
    };
    for (const Case& c : cases)
    {
        // The rows share one pair of vehicles. This works because mode 0 leaves the copy alone, so
        // each row is compared with the same 0, 0.0 and -1.
        Live().mState = c.state;
        Live().mAngle = c.angle;
        Live().mTargetId = c.target;
        mLive->SetNetRoundsWaited(5);
        EMemoryArchive archive;
        EXPECT_EQ(Live().WriteNetworkState(&archive, 0), c.priority) << c.angle;
        EXPECT_EQ(archive.GetSize(), 0);
        EXPECT_EQ(Sent().mState, 0);
        EXPECT_EQ(Sent().mAngle, 0.0f);
        EXPECT_EQ(Sent().mTargetId, -1);
        EXPECT_EQ(mLive->GetNetRoundsWaited(), 5);
    }
    EXPECT_EQ(GetNetDeltaFieldCounts().compared, 0u);
}

TEST_F(VehicleNetStateTest, ModeOneWritesMarksAndValuesAndUpdatesTheCopy)
{
    Live().mState = 3;
    Live().mAngle = 0.3f; // within the tolerance: not sent
    Live().mTargetId = 9;
    mLive->SetNetRoundsWaited(5);
    EMemoryArchive archive;
    // In mode 1 the result only says whether something was sent. The changed state byte, worth
    // priority 2 in mode 0, gives 1 here.
    EXPECT_EQ(Live().WriteNetworkState(&archive, 1), 1);
    // mark + byte, mark, mark + identifier
    EXPECT_EQ(archive.GetSize(), 8 + 8 + 8 + 8 + 32);
    EXPECT_EQ(Sent().mState, 3);
    // The copy keeps the last sent angle and not the current one. Small changes therefore add up
    // against it: after 0.3 now, a later 0.6 would be beyond the tolerance of 0.5 and go out.
    EXPECT_EQ(Sent().mAngle, 0.0f);
    EXPECT_EQ(Sent().mTargetId, 9);
    EXPECT_EQ(mLive->GetNetRoundsWaited(), 0);
    // the byte and the float are counted, changed or not; the reference not
    EXPECT_EQ(GetNetDeltaFieldCounts().compared, 2u);
    // The unchanged one is the angle, whose 0.3 stayed within the tolerance.
    EXPECT_EQ(GetNetDeltaFieldCounts().unchanged, 1u);

    auto readable = Readable(archive);
    uint8_t mark = 0;
    uint8_t state = 0;
    ASSERT_GT(readable->ReadUChar(&mark), 0);
    EXPECT_EQ(mark, 1);
    ASSERT_GT(readable->ReadUChar(&state), 0);
    EXPECT_EQ(state, 3);
    ASSERT_GT(readable->ReadUChar(&mark), 0);
    EXPECT_EQ(mark, 0);

    // nothing changed since: three marks of 0, result 0, the timer stays
    mLive->SetNetRoundsWaited(5);
    EMemoryArchive again;
    EXPECT_EQ(Live().WriteNetworkState(&again, 1), 0);
    EXPECT_EQ(again.GetSize(), 24);
    EXPECT_EQ(mLive->GetNetRoundsWaited(), 5);
}

TEST_F(VehicleNetStateTest, AReferenceTravelsOnlyInModeOneOtherModesMarkItWithoutAValue)
{
    Live().mTargetId = 9;
    EMemoryArchive archive;
    EXPECT_EQ(Live().WriteNetworkState(&archive, 2), 1);
    // Three marks of 8 bits and no value. Since the value did not travel, the copy must keep -1;
    // taking over 9 here would make the later mode 1 call see no difference and the reference
    // would be lost.
    EXPECT_EQ(archive.GetSize(), 24);
    EXPECT_EQ(Sent().mTargetId, -1);
    auto readable = Readable(archive);
    // Filled with 9, which is neither mark, so an entry that was not read cannot pass as 0 or 1.
    uint8_t marks[3] = {9, 9, 9};
    for (uint8_t& mark : marks)
        ASSERT_GT(readable->ReadUChar(&mark), 0);
    EXPECT_EQ(marks[0], 0);
    EXPECT_EQ(marks[1], 0);
    EXPECT_EQ(marks[2], 1);

    // still different from the copy: mode 1 sends it
    EMemoryArchive wire;
    EXPECT_EQ(Live().WriteNetworkState(&wire, 1), 1);
    EXPECT_EQ(wire.GetSize(), 24 + 32);
    EXPECT_EQ(Sent().mTargetId, 9);
}

TEST_F(VehicleNetStateTest, TheReaderSnapsToThePreviousTargetBeforeStoringTheNewOne)
{
    // what the sender writes
    EVehicle senderLive;
    EVehicle senderCopy;
    senderLive.SetFunctionType(kNetProbeType);
    senderCopy.SetFunctionType(kNetProbeType);
    senderLive.SetNetCopy(&senderCopy);
    auto& sender = static_cast<NetProbe&>(*senderLive.GetEquipment());
    sender.mState = 2;
    sender.mAngle = 20.0f;
    sender.mTargetId = 11;
    EMemoryArchive message;
    ASSERT_EQ(sender.WriteNetworkState(&message, 1), 1);
    // senderCopy is declared after senderLive and so is destroyed first. Cutting the link here
    // keeps senderLive from pointing to a dead vehicle.
    senderLive.SetNetCopy(nullptr);

    // the receiver's shown angle lags at 4 on its way to the last target 10
    Live().mAngle = 4.0f;
    Sent().mAngle = 10.0f;
    auto readable = Readable(message);
    Live().ReadNetworkState(readable.get());
    EXPECT_TRUE(Live().mReadOk);
    EXPECT_EQ(Live().mState, 2);
    // The shown angle jumps from 4 to the old target 10, and only then does the target become 20.
    // In the other order it would jump straight to 20 and leave nothing to interpolate.
    EXPECT_EQ(Live().mAngle, 10.0f);
    EXPECT_EQ(Sent().mAngle, 20.0f);
    EXPECT_EQ(Live().mTargetId, 11);
    // the scene does not know 11: the reference reads as none
    EXPECT_EQ(vehiclenet::LookUpActor(Live().mTargetId), nullptr);

    // without a controller the interpolation reaches the target at once
    Live().InterpolateNetworkState();
    EXPECT_EQ(Live().mAngle, 20.0f);
}

TEST_F(VehicleNetStateTest, AMessageCutShortStopsTheReaderAndKeepsTheRest)
{
    Live().mState = 0;
    Live().mAngle = 4.0f;
    Sent().mAngle = 4.0f;
    Live().mTargetId = 5;
    // a mark of 1 for the byte, then nothing
    EMemoryArchive message;
    // The mark promises a byte that does not follow. After this first failure the reader's later
    // calls change nothing, so the angle, its target and the reference keep their values although
    // they are still asked for.
    message.WriteUChar(1);
    auto readable = Readable(message);
    Live().ReadNetworkState(readable.get());
    EXPECT_FALSE(Live().mReadOk);
    EXPECT_EQ(Live().mState, 0);
    EXPECT_EQ(Live().mAngle, 4.0f);
    EXPECT_EQ(Sent().mAngle, 4.0f);
    EXPECT_EQ(Live().mTargetId, 5);
}

// ---- The equipment's save record ----

// A stand-in whose record is an int32 and a float; a read that fails
// answers false and keeps both.
class RecordProbe : public EVehicleFunction
{
public:
    using EVehicleFunction::EVehicleFunction;
    bool SerializeTo(EArchive* archive) override
    {
        // The second write is skipped if the first fails. A whole record is 64 bits.
        return archive->WriteInt(mCount) > 0 && archive->WriteFloat(mLevel) > 0;
    }
    bool SerializeFrom(EArchive* archive) override
    {
        saverecord::Reader read(archive);
        // Reads into locals and stores them only when both succeeded, so a record cut in its
        // second value does not leave a new count beside an old level.
        int32_t count = 0;
        float level = 0.0f;
        read.Int(count);
        read.Float(level);
        if (!read.Ok())
            return false;
        mCount = count;
        mLevel = level;
        return true;
    }
    int32_t mCount = 0;
    float mLevel = 0.0f;
};

TEST_F(VehicleFactoryTest, TheEquipmentRecordRoundTripsAndACutRecordFails)
{
    ScopedEquipmentClass probe(78, CreatorOf<RecordProbe>());
    EVehicle saved;
    saved.SetFunctionType(78);
    static_cast<RecordProbe&>(*saved.GetEquipment()).mCount = 7;
    static_cast<RecordProbe&>(*saved.GetEquipment()).mLevel = 2.5f;
    EMemoryArchive archive;
    ASSERT_TRUE(saved.SerializeEquipmentTo(&archive));
    // Three words of 32 bits: the type number, written by the vehicle ahead of the equipment's
    // record, then count and level.
    EXPECT_EQ(archive.GetSize(), 32 * 3);

    // Starts with the base object. Reading the type word first creates the RecordProbe, and that
    // new object then reads the rest of the record itself.
    EVehicle loaded;
    auto readable = Readable(archive);
    ASSERT_TRUE(loaded.SerializeEquipmentFrom(readable.get()));
    auto* equipment = dynamic_cast<RecordProbe*>(loaded.GetEquipment());
    ASSERT_NE(equipment, nullptr);
    EXPECT_EQ(equipment->mCount, 7);
    EXPECT_EQ(equipment->mLevel, 2.5f);

    // cut inside the equipment's record: the read fails, the record's
    // fields keep their values
    EVehicle cutInRecord;
    // 80 bits hold the type, the count and half of the level. The type has been applied by then,
    // so the new object exists, but its count stays 0 although the 7 was complete.
    auto cut = Cut(archive, 32 * 2 + 16);
    EXPECT_FALSE(cutInRecord.SerializeEquipmentFrom(cut.get()));
    auto* partial = dynamic_cast<RecordProbe*>(cutInRecord.GetEquipment());
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->mCount, 0);

    // cut inside the type word: nothing changes
    EVehicle cutInType;
    const EVehicleFunction* before = cutInType.GetEquipment();
    auto cutType = Cut(archive, 16);
    EXPECT_FALSE(cutInType.SerializeEquipmentFrom(cutType.get()));
    EXPECT_EQ(cutInType.GetEquipment(), before);
    EXPECT_EQ(cutInType.GetFunctionType(), 0);
}

// A stand-in whose Init registers a part object in the scene; its record is
// the part's identifier, -2 for "the part Init made".
class PartMaker : public EVehicleFunction
{
public:
    using EVehicleFunction::EVehicleFunction;
    bool Init() override
    {
        auto* part = new EObject();
        EScene::GetInstance()->AddActor(part, false);
        mParts.push_back(part);
        // The identifier is kept twice. mPartId may be overwritten by the record that is read
        // after Init, while mMadeId still names the part made here, so a test can look for it
        // afterwards.
        mPartId = part->GetId();
        mMadeId = mPartId;
        return true;
    }
    bool SerializeTo(EArchive* archive) override { return archive->WriteInt(mKeepMade ? -2 : mPartId) > 0; }
    bool SerializeFrom(EArchive* archive) override
    {
        saverecord::Reader read(archive);
        int32_t id = -1;
        read.Int(id);
        if (!read.Ok())
            return false;
        // Exempts the part from the removal of actors made during a save read. mPartId needs no
        // change, as it already holds the identifier Init gave it.
        if (id == -2)
            KeepActorMadeOnLoad(mMadeId);
        else
            mPartId = id;
        return true;
    }
    int32_t mPartId = -1;
    int32_t mMadeId = -1;
    bool mKeepMade = false;
};

class EquipmentOnSaveReadTest : public VehicleFactoryTest
{
protected:
    void SetUp() override
    {
        VehicleFactoryTest::SetUp();
        // Both the class entry and the running game must be in place before SetFunctionType, or no
        // part would be made and there would be nothing to save.
        mMaker.emplace(79, CreatorOf<PartMaker>());
        StartGame(kSinglePlayer);
        // the game that is saved: a vehicle whose Init made its part
        mSaved = AddVehicle();
        mSaved->SetFunctionType(79);
        mSavedPart = static_cast<PartMaker&>(*mSaved->GetEquipment()).mPartId;
        ASSERT_NE(mScene->GetActor(mSavedPart), nullptr);
    }
    // The save's vehicle as the save read has it: registered from the
    // actor directory, before its record is read.
    EVehicle* LoadedVehicle()
    {
        auto* vehicle = new EVehicle();
        // The identifier is set by hand before registration, as it would come from the save, and
        // lies beyond the scene's counter so that it does not meet an actor that is already there.
        vehicle->SetId(mScene->GetNextActorId() + 1);
        mScene->RegisterActorForLoad(vehicle, false);
        return vehicle;
    }

    std::optional<ScopedEquipmentClass> mMaker;
    EVehicle* mSaved = nullptr;
    int32_t mSavedPart = -1;
};

TEST_F(EquipmentOnSaveReadTest, InitOnASaveReadLeavesExactlyTheSavedActors)
{
    EMemoryArchive archive;
    ASSERT_TRUE(mSaved->SerializeEquipmentTo(&archive));
    EVehicle* loaded = LoadedVehicle();
    // Taken after the loaded vehicle was registered, so the vehicle belongs to the expected set
    // and only what the read itself adds or removes can make a difference.
    const std::set<int32_t> before = ActorIds(*mScene);
    const int32_t counter = mScene->GetNextActorId();

    // The flag brackets just the read. While it is set, Init still runs, but the actors it makes
    // are recorded and taken out again once the equipment's record has been read.
    mScene->SetReadingSaveGame(true);
    auto readable = Readable(archive);
    ASSERT_TRUE(loaded->SerializeEquipmentFrom(readable.get()));
    mScene->SetReadingSaveGame(false);

    auto& equipment = static_cast<PartMaker&>(*loaded->GetEquipment());
    EXPECT_NE(equipment.mMadeId, -1); // Init ran, before the record
    EXPECT_EQ(equipment.mPartId, mSavedPart);
    EXPECT_EQ(ActorIds(*mScene), before);
    EXPECT_EQ(mScene->GetActor(equipment.mMadeId), nullptr);
    // Making the temporary part used up an identifier, and the counter has to be put back as well.
    // Otherwise actors created after loading would get other numbers than in the game that was
    // saved.
    EXPECT_EQ(mScene->GetNextActorId(), counter);
    EXPECT_TRUE(equipment.GetActorsMadeOnLoad().empty());
    // The removed part must also leave the list, or the equipment would keep a pointer to an actor
    // that no longer exists.
    EXPECT_TRUE(equipment.mParts.empty());
}

TEST_F(EquipmentOnSaveReadTest, ARecordThatKeepsThePartInitMadeKeepsOnlyThatOne)
{
    // Makes the saved record hold -2 in place of an identifier, which sends the loading side
    // through KeepActorMadeOnLoad.
    static_cast<PartMaker&>(*mSaved->GetEquipment()).mKeepMade = true;
    EMemoryArchive archive;
    ASSERT_TRUE(mSaved->SerializeEquipmentTo(&archive));
    EVehicle* loaded = LoadedVehicle();
    const std::set<int32_t> before = ActorIds(*mScene);

    mScene->SetReadingSaveGame(true);
    auto readable = Readable(archive);
    ASSERT_TRUE(loaded->SerializeEquipmentFrom(readable.get()));
    mScene->SetReadingSaveGame(false);

    auto& equipment = static_cast<PartMaker&>(*loaded->GetEquipment());
    std::set<int32_t> expected = before;
    // The saved vehicle's own part is already in the earlier set, so exactly one more actor is
    // expected: the part the loaded equipment made for itself.
    expected.insert(equipment.mMadeId);
    EXPECT_EQ(ActorIds(*mScene), expected);
    EXPECT_EQ(equipment.mPartId, equipment.mMadeId);
    EXPECT_EQ(equipment.mParts.size(), 1u);
}

TEST_F(EquipmentOnSaveReadTest, OutsideASaveReadWhatInitMadeStays)
{
    EMemoryArchive archive;
    ASSERT_TRUE(mSaved->SerializeEquipmentTo(&archive));
    // The reading flag is not set in this test. The record still replaces mPartId with the saved
    // identifier, but the part that Init made remains in the scene.
    EVehicle* other = AddVehicle();
    auto readable = Readable(archive);
    ASSERT_TRUE(other->SerializeEquipmentFrom(readable.get()));
    auto& equipment = static_cast<PartMaker&>(*other->GetEquipment());
    EXPECT_NE(mScene->GetActor(equipment.mMadeId), nullptr);
}

// A mission may have taken the orders away from a squad vehicle: on a save
// read the state its own record brought stays when the type is applied;
// outside a save read a squad type accepts commands.
TEST_F(EquipmentOnSaveReadTest, ASaveReadKeepsTheAcceptsCommandsStateTheRecordBrought)
{
    EMemoryArchive archive;
    ASSERT_TRUE(mSaved->SerializeEquipmentTo(&archive));
    const struct
    {
        bool readingSave;
        bool recorded;
        bool commandable;
    } cases[] = {
        {true, false, false},
        {true, true, true},
        {false, false, true},
    };
    int32_t id = mScene->GetNextActorId();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "save read " << c.readingSave << ", recorded " << c.recorded);
        auto* loaded = new EVehicle();
        // The vehicles of earlier rows stay in the scene, so each row needs an identifier of its
        // own.
        loaded->SetId(++id);
        ASSERT_EQ(mScene->RegisterActorForLoad(loaded, false), loaded);
        loaded->SetCommandable(c.recorded, 0);
        mScene->SetReadingSaveGame(c.readingSave);
        auto readable = Readable(archive);
        ASSERT_TRUE(loaded->SerializeEquipmentFrom(readable.get()));
        mScene->SetReadingSaveGame(false);
        EXPECT_EQ(loaded->GetFunctionType(), 79);
        EXPECT_EQ(loaded->IsCommandable(), c.commandable);
    }
}

// ---- The prototype change ----

class VehiclePrototypeChangeTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        // the shipped units: the van's speed figure is 90, 100 / 0.9
        const std::filesystem::path units = vxtest::SourceDir() / "data/data/Units";
        // Copies the unit files into the test's own tree under their relative paths. This has to
        // be finished before ScanUnits, which builds the catalogue from what it finds there.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(units))
        {
            if (entry.is_regular_file())
                WriteFile("game/data/Units/" + std::filesystem::relative(entry.path(), units).string(),
                          vxtest::ReadFileBytes(entry.path()));
        }
        UnitCatalogue::Create()->ScanUnits();
        const BLWString none(u"");
        mCar = std::make_unique<EVehiclePrototype>(none, BLWString(u"Car"),
                                                   Mod("Prototypes/Vehicles/Test/car.k7p"));
        mLadder = std::make_unique<EVehiclePrototype>(none, BLWString(u"DLK"),
                                                      Mod("Prototypes/Vehicles/Samples/van.k7p"));
        mLadder->mTaskType = 6;
        // Makes the path lead to this very object. ChangePrototype is given only a path, and the
        // tests compare the resulting prototype by pointer.
        Know("mod:Prototypes/Vehicles/Test/car.k7p", mCar.get());
        Know("mod:Prototypes/Vehicles/Samples/van.k7p", mLadder.get());
        mLadderClass.emplace(6, CreatorOf<RecordingEquipment>(&mLog));
        mConsole->Forget();
    }
    void TearDown() override
    {
        mLadderClass.reset();
        QOR::Game::Destroy();
        UnitCatalogue::Destroy();
        PrototypeTest::TearDown();
        // The prototypes go last, since raw pointers to them were handed out in SetUp and the base
        // teardown still runs before this.
        mCar.reset();
        mLadder.reset();
    }

    std::unique_ptr<EVehiclePrototype> mCar;
    std::unique_ptr<EVehiclePrototype> mLadder;
    EquipmentLog mLog;
    std::optional<ScopedEquipmentClass> mLadderClass;
};

TEST_F(VehiclePrototypeChangeTest, TheNewPrototypesTypeAndCatalogueSpeedAreApplied)
{
    QOR::Game::Create()->SetGameType(kSinglePlayer);
    EVehicle vehicle(mCar.get());
    vehicle.SetMoveSpeed(15.0f);
    // An entry planted for a door of the old model. Its key means nothing for the new one, so the
    // change must clear the list.
    vehicle.mDoorMovers[2] = EDoorAnimator();

    vehicle.ChangePrototype(Mod("Prototypes/Vehicles/Samples/van.k7p"));
    EXPECT_EQ(vehicle.GetPrototype(), mLadder.get());
    EXPECT_NE(dynamic_cast<RecordingEquipment*>(vehicle.GetEquipment()), nullptr);
    EXPECT_EQ(vehicle.GetFunctionType(), 6);
    EXPECT_EQ(mLog.inits, 1);
    EXPECT_TRUE(vehicle.IsCommandable());
    // About 11.11, taken from the catalogue in place of the 15 set above.
    EXPECT_FLOAT_EQ(vehicle.GetMoveSpeed(), 100.0f / 9.0f);
    EXPECT_TRUE(vehicle.mDoorMovers.empty());

    // back to the civil car: type 0 has no class, so the ladder object stays
    // with the number 0; a type-0 prototype leaves the speed
    vehicle.ChangePrototype(Mod("Prototypes/Vehicles/Test/car.k7p"));
    EXPECT_EQ(vehicle.GetPrototype(), mCar.get());
    EXPECT_NE(dynamic_cast<RecordingEquipment*>(vehicle.GetEquipment()), nullptr);
    EXPECT_EQ(vehicle.GetFunctionType(), 0);
    EXPECT_FALSE(vehicle.IsCommandable());
    EXPECT_FLOAT_EQ(vehicle.GetMoveSpeed(), 100.0f / 9.0f);
    // Still one: going back to type 0 created no object, so there was nothing to initialise.
    EXPECT_EQ(mLog.inits, 1);
}

TEST_F(VehiclePrototypeChangeTest, APrototypeTheCatalogueDoesNotKnowKeepsFifteen)
{
    QOR::Game::Create()->SetGameType(kSinglePlayer);
    EVehiclePrototype unlisted(BLWString(u""), BLWString(u"EKW"), Mod("Prototypes/Vehicles/Test/ekw.k7p"));
    unlisted.mTaskType = 3;
    Know("mod:Prototypes/Vehicles/Test/ekw.k7p", &unlisted);
    EVehicle vehicle(mCar.get());
    // Starting at 40 shows that 15 is really assigned when the catalogue has no entry, and is not
    // just the old speed left standing.
    vehicle.SetMoveSpeed(40.0f);
    vehicle.ChangePrototype(Mod("Prototypes/Vehicles/Test/ekw.k7p"));
    EXPECT_EQ(vehicle.GetFunctionType(), 3);
    EXPECT_FLOAT_EQ(vehicle.GetMoveSpeed(), 15.0f);
}

TEST_F(VehiclePrototypeChangeTest, WithoutARunningGameTheSpeedStaysAndNothingIsInitialised)
{
    // No game is created here, although the catalogue knows the van and could supply its speed.
    // The type and the acceptance of commands follow the prototype regardless.
    EVehicle vehicle(mCar.get());
    vehicle.SetMoveSpeed(15.0f);
    vehicle.ChangePrototype(Mod("Prototypes/Vehicles/Samples/van.k7p"));
    EXPECT_EQ(vehicle.GetFunctionType(), 6);
    EXPECT_EQ(mLog.inits, 0);
    EXPECT_FLOAT_EQ(vehicle.GetMoveSpeed(), 15.0f);
    EXPECT_TRUE(vehicle.IsCommandable());
}

// ---- The editor ----

TEST_F(VehicleFactoryTest, EditorChangesLiftAnEmptyEnergyAndMakeSquadVehiclesCommandable)
{
    struct Case
    {
        int32_t type;
        float energy;
        float energyAfter;
        bool commandable;
    };
    // Only an energy of 0 is lifted, to 1; 0.5 and 40 stay as they are. The lift does not depend
    // on the type, while the acceptance of commands does, with 29 again on the civil side.
    const Case cases[] = {
        {3, 0.0f, 1.0f, true}, {3, 0.5f, 0.5f, true}, {0, 0.0f, 1.0f, false}, {29, 40.0f, 40.0f, false}};
    for (const Case& c : cases)
    {
        EVehicle vehicle;
        vehicle.SetFunctionType(c.type);
        // Has to follow SetFunctionType, which switches commands on for type 3. In this order a
        // true answer at the end can only come from ApplyEditorChanges.
        vehicle.SetCommandable(false, 0);
        vehicle.mEnergy = c.energy;
        vehicle.ApplyEditorChanges();
        EXPECT_EQ(vehicle.mEnergy, c.energyAfter) << c.type;
        EXPECT_EQ(vehicle.IsCommandable(), c.commandable) << c.type;
    }
}

} // namespace
