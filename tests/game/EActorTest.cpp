/*
 * Exercises EActor's map records, save records, bounding box, family casts and network
 * replication, mostly through tables of cases. The record tests build or write bytes, read them
 * into a fresh actor and compare the fields. The refusal tests also check that the reader keeps
 * its own type. The network tests first classify an actor into a send state, then move it between
 * states together with the scene's queue, and finally write deltas against a copy that holds what
 * was last sent. Scene, console, temporary files and a running game come from the SceneTest
 * fixture, and the console must be cleared before a read whose messages are checked.
 */
#include "game/world/EActor.h"
#include "SceneTestFixture.h"
#include "game/map/ELiquid.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/EMemoryArchive.h"

#include <functional>
#include <vector>

namespace
{

class EActorTest : public SceneTest
{
};

// Map records of every version the reader takes: the type as a bit index
// below 258, a narrow name below 259, no box below 257.
struct MapRecordCase
{
    // Names the case in a failure trace; the reader takes the version from the first integer of
    // the bytes.
    int32_t version;
    RecordBytes bytes;
    int32_t type;
    // False for version 256, whose record ends after the name. The reader must then leave the
    // actor's earlier box alone.
    bool boxRead;
};

// The first two rows store the type as bit index 4, which must come out as the same kActorPerson
// (1 << 4 = 16) that the later rows store directly. Name and id are alike in all rows, so one set
// of expectations serves them.
std::vector<MapRecordCase> MapRecordCases()
{
    // Appends the low corner (-1, -2, -3) and then the high corner (4, 5, 6). The builder is taken
    // by value so that a temporary chain can be passed in and returned.
    auto box = [](RecordBytes b)
    { return b.Float(-1.0f).Float(-2.0f).Float(-3.0f).Float(4.0f).Float(5.0f).Float(6.0f); };
    return {
        {256, RecordBytes().Int(256).Int(4).Int(17).Narrow("Anna"), kActorPerson, false},
        {257, box(RecordBytes().Int(257).Int(4).Int(17).Narrow("Anna")), kActorPerson, true},
        {258, box(RecordBytes().Int(258).Int(kActorPerson).Int(17).Narrow("Anna")), kActorPerson, true},
        {259, box(RecordBytes().Int(259).Int(kActorPerson).Int(17).Wide("Anna")), kActorPerson, true},
    };
}

TEST_F(EActorTest, MapRecordsOfEveryVersionRead)
{
    for (const MapRecordCase& c : MapRecordCases())
    {
        SCOPED_TRACE(c.version);
        EActor actor(kActorUnknown);
        // Gives the actor a box at (10, 10, 10) before the read. A record without a box must leave
        // the 10s standing, and one with a box must replace them, not extend them: low x becomes
        // -1 and high z becomes 6.
        actor.ExtendBoundingBox(10.0f, 10.0f, 10.0f);
        BLFile* file = OpenRead("actor.bin", c.bytes.Str());
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(actor.ReadMapData(file));
        // The reader must stop exactly at the end of the record, because the next record of a map
        // would start there.
        EXPECT_EQ(file->GetPosition(), file->GetSize());
        Close(file);
        EXPECT_EQ(actor.GetType(), c.type);
        EXPECT_EQ(actor.GetId(), 17);
        EXPECT_EQ(actor.GetNameA(), "Anna");
        // A name that came from the map is not a change to replicate, so reading must not raise
        // the flag.
        EXPECT_FALSE(actor.IsNameChanged());
        EXPECT_FLOAT_EQ(actor.GetBoxMin().x, c.boxRead ? -1.0f : 10.0f);
        EXPECT_FLOAT_EQ(actor.GetBoxMax().z, c.boxRead ? 6.0f : 10.0f);
        // the box's emptiness is not the record's business
        EXPECT_FALSE(actor.IsBoxEmpty());
    }
}

TEST_F(EActorTest, MapRecordWrittenIsTheNewestAndReadsBack)
{
    EActor actor(kActorTrigger);
    actor.SetId(42);
    // The letter outside ASCII shows that the name is stored wide; the check below therefore
    // compares the wide names.
    actor.SetName(u"Gate \u00e4");
    actor.ExtendBoundingBox(1.0f, 2.0f, 3.0f);
    // The first point sets both corners of the empty box and the second raises the high one to (4,
    // 5, 6), hence the high y of 5 after reading back.
    actor.ExtendBoundingBox(4.0f, 5.0f, 6.0f);
    BLFile* out = OpenWrite("written.bin");
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(actor.WriteMapData(out));
    Close(out);

    const std::string bytes = mDir.Read("written.bin");
    EXPECT_EQ(bytes.substr(0, 4), RecordBytes().Int(259).Str());
    BLFile* in = OpenRead("written.bin", bytes);
    EActor back(kActorUnknown);
    ASSERT_TRUE(back.ReadMapData(in));
    Close(in);
    EXPECT_EQ(back.GetType(), kActorTrigger);
    EXPECT_EQ(back.GetId(), 42);
    EXPECT_TRUE(back.GetName() == actor.GetName());
    EXPECT_FLOAT_EQ(back.GetBoxMax().y, 5.0f);
}

TEST_F(EActorTest, DamagedMapRecordsAreRefusedAndChangeNothing)
{
    // Each row breaks off at another stage: a version above 259, a name length of 1000 with no
    // characters behind it, a length below zero, one box float out of six, and a bit index of 40
    // that a 32-bit type word cannot hold. In the missing box row type, id and name are readable,
    // so the reader may store nothing until the whole record has been read.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"newer version", RecordBytes().Int(260).Int(2).Int(5).Wide("x").Str()},
        {"truncated name", RecordBytes().Int(259).Int(2).Int(5).Int(1000).Str()},
        {"negative name length", RecordBytes().Int(259).Int(2).Int(5).Int(-4).Str()},
        {"missing box", RecordBytes().Int(259).Int(2).Int(5).Wide("x").Float(1.0f).Str()},
        {"bit index past the word", RecordBytes().Int(256).Int(40).Int(5).Narrow("x").Str()},
        {"empty", std::string()},
    };
    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        mConsole->Forget();
        EActor actor(kActorLiquid);
        actor.SetId(3);
        BLFile* file = OpenRead("bad.bin", bytes);
        // An empty file may already fail to open. For a row with bytes a null file is a test
        // failure, not a skip.
        if (file == nullptr)
        {
            ASSERT_TRUE(bytes.empty());
            continue;
        }
        EXPECT_FALSE(actor.ReadMapData(file));
        Close(file);
        // The values set before the read, and the default name, must survive the refusal.
        EXPECT_EQ(actor.GetType(), kActorLiquid);
        EXPECT_EQ(actor.GetId(), 3);
        EXPECT_EQ(actor.GetNameA(), "Unnamed");
    }
    // A null file is refused by both directions with false.
    EActor actor(kActorLiquid);
    EXPECT_FALSE(actor.ReadMapData(nullptr));
    EXPECT_FALSE(actor.WriteMapData(nullptr));
}

// A record names its class by its type: read by another class, its fields
// would be taken for that class's, and the type itself would make the scene
// cast the reader to the class it names. Each reader refuses the record with
// another type word, and keeps its own type.
TEST_F(EActorTest, MapRecordOfAnotherClassIsRefused)
{
    struct Case
    {
        const char* what;
        // A factory, since each case needs three separate objects of the same class: the one
        // written, one that reads its own record and one that is offered the foreign record.
        std::function<std::unique_ptr<EActor>()> make;
        int32_t foreignType;
    };
    // The last row uses 3, which has two bits set, while a family is named by a single bit. A type
    // that matches no class must be refused just like that of another class.
    const std::vector<Case> cases = {
        {"fire object read from a liquid's record", [] { return std::make_unique<EFireObject>(); },
         kActorLiquid},
        {"fire object read from an object's record", [] { return std::make_unique<EFireObject>(); },
         kActorObject},
        {"trigger base read from a street's record", [] { return std::make_unique<EActor>(kActorTrigger); },
         kActorStreet},
        {"path base read from a type that is no class", [] { return std::make_unique<EActor>(kActorPath); },
         3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<EActor> written = c.make();
        written->SetId(31);
        const int32_t own = written->GetType();
        std::string bytes = MapRecordOf(*written);
        // Version and type take four bytes each. The replacement below needs both to be present,
        // and std::string::replace throws when its position lies past the end.
        ASSERT_GE(bytes.size(), 8u);
        // the record as written reads back
        {
            std::unique_ptr<EActor> back = c.make();
            BLFile* file = OpenRead("own.bin", bytes);
            EXPECT_TRUE(back->ReadMapData(file));
            Close(file);
            EXPECT_EQ(back->GetType(), own);
        }
        // the type word (after the version) names another class
        const std::string foreign = RecordBytes().Int(c.foreignType).Str();
        // Overwrites bytes 4 to 7 and leaves the rest as written, so the type word is the sole
        // reason for the refusal.
        bytes.replace(4, 4, foreign);
        std::unique_ptr<EActor> back = c.make();
        back->SetId(7);
        // Drops earlier messages, so the first line checked below belongs to the refused read.
        mConsole->Forget();
        BLFile* file = OpenRead("foreign.bin", bytes);
        EXPECT_FALSE(back->ReadMapData(file));
        Close(file);
        EXPECT_EQ(back->GetType(), own);
        EXPECT_EQ(back->GetId(), 7);
        EXPECT_EQ(EActor::AsLiquid(back.get()), nullptr);
        ASSERT_FALSE(mConsole->Lines().empty());
        EXPECT_NE(mConsole->Lines()[0].find("cannot be read as"), std::string::npos) << mConsole->Lines()[0];
    }
}

TEST_F(EActorTest, NewerMapRecordSaysWhy)
{
    EActor actor(kActorLiquid);
    // The record ends right after the version. The single message must therefore come from the
    // version check, before the reader tries further fields.
    BLFile* file = OpenRead("v260.bin", RecordBytes().Int(260).Str());
    mConsole->Forget();
    EXPECT_FALSE(actor.ReadMapData(file));
    Close(file);
    ASSERT_EQ(mConsole->Lines().size(), 1u);
    EXPECT_EQ(mConsole->Lines()[0], "?Invalid actor version");
}

TEST_F(EActorTest, SaveRecordCarriesTheLastTwoIntegersFromVersion260)
{
    // 259 is the last version without the two integers, 260 the first with them, and 291 stands
    // for later ones.
    for (int32_t version : {259, 260, 291})
    {
        SCOPED_TRACE(version);
        EActor actor(kActorPath);
        actor.SetId(9);
        actor.SetName(u"route");
        actor.SetExtra(77);
        actor.SetNetRoundsWaited(5);
        actor.mCellMaxY = 12;
        actor.ExtendBoundingBox(1.0f, 2.0f, 3.0f);
        actor.Hide();
        EMemoryArchive archive;
        archive.SetVersion(version);
        ASSERT_TRUE(actor.SerializeTo(&archive));

        EActor back(kActorUnknown);
        EMemoryArchive in(*archive.GetStream());
        // The version is set by hand on the reading archive too. With a different one the reader
        // would expect two integers more or fewer than were written.
        in.SetVersion(version);
        ASSERT_TRUE(back.SerializeFrom(&in));
        EXPECT_EQ(back.GetType(), kActorPath);
        EXPECT_EQ(back.GetId(), 9);
        EXPECT_EQ(back.GetNameA(), "route");
        EXPECT_EQ(back.mCellMaxY, 12);
        EXPECT_TRUE(back.IsHidden());
        EXPECT_FALSE(back.IsBoxEmpty());
        // At 259 the 77 and the 5 are not carried, so the new actor keeps its zeros; from 260 on
        // both come back.
        EXPECT_EQ(back.GetExtra(), version >= 260 ? 77 : 0);
        EXPECT_EQ(back.GetNetRoundsWaited(), version >= 260 ? 5 : 0);
    }
}

// The type code decides the class the grid and the scene cast an actor to:
// a record of another type must not turn a force field into an area.
TEST_F(EActorTest, TypedActorRefusesASaveRecordOfAnotherType)
{
    EActor area(kActorVirtualObject);
    EMemoryArchive archive;
    archive.SetVersion(291);
    ASSERT_TRUE(area.SerializeTo(&archive));
    // An actor made as kActorUnknown takes its type from the record, as the test above shows. This
    // one already has a type, so the record's type must match it.
    EActor field(kActorForceField);
    EMemoryArchive in(*archive.GetStream());
    in.SetVersion(291);
    EXPECT_FALSE(field.SerializeFrom(&in));
    EXPECT_EQ(field.GetType(), kActorForceField);
    EXPECT_EQ(EActor::AsVirtualObject(&field), nullptr);
}

TEST_F(EActorTest, SaveRecordCutShortIsAFailedRead)
{
    // The record of an older version: everything before the two integers
    // that version 260 added.
    auto olderRecord = [](EMemoryArchive& out, int32_t fieldsKept)
    {
        // Used for both corners of the box, as their values do not matter here.
        const float corner[3] = {1.0f, 2.0f, 3.0f};
        std::vector<std::function<void()>> fields = {
            [&] { out.WriteInt(kActorPath); },
            [&] { out.WriteInt(4); },
            [&] { out.WriteString(BLWString(u"a")); },
            [&] { out.WriteInt(0); },
            [&] { out.WriteInt(0); },
            [&] { out.WriteInt(1); },
            [&] { out.WriteInt(1); },
            [&] { out.WriteInt(0); },
            [&] { out.WriteVector(corner); },
            [&] { out.WriteVector(corner); },
            [&] { out.WriteBool(false); },
            [&] { out.WriteBool(false); },
            [&] { out.WriteBool(false); },
        };
        // Writes the leading fields in record order and stops after fieldsKept, so the archive
        // ends cleanly between two fields.
        for (int32_t i = 0; i < fieldsKept && i < static_cast<int32_t>(fields.size()); ++i)
            fields[static_cast<size_t>(i)]();
    };
    struct Case
    {
        int32_t fieldsKept;
        int32_t version;
        bool whole;
    };
    // Thirteen fields are a whole record at version 259, but the same bytes at 260 lack the two
    // added integers. Two fields end after the id, before the name, and zero fields leave the
    // archive empty.
    const Case cases[] = {{13, 259, true}, {13, 260, false}, {2, 259, false}, {0, 259, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fieldsKept << " fields at version " << c.version);
        EMemoryArchive written;
        olderRecord(written, c.fieldsKept);
        EMemoryArchive in(*written.GetStream());
        in.SetVersion(c.version);
        EActor back(kActorUnknown);
        EXPECT_EQ(back.SerializeFrom(&in), c.whole);
    }
}

TEST_F(EActorTest, BoxGeometry)
{
    EActor actor(kActorObject);
    // The first point put into an empty box becomes both corners, so the origin is not drawn in
    // and the radius is 0.
    actor.ExtendBoundingBox(kit::Vector(2.0f, 3.0f, 4.0f));
    EXPECT_FLOAT_EQ(actor.GetRadius(), 0.0f);
    EXPECT_FLOAT_EQ(actor.GetBoxMin().x, 2.0f);
    EXPECT_FLOAT_EQ(actor.GetBoxMax().x, 2.0f);
    // Moves the low x from 2 to 1 while the high x stays at 2.
    actor.ExtendBoundingBox(1.0f, 3.0f, 4.0f);
    EXPECT_FLOAT_EQ(actor.GetBoxMin().x, 1.0f);
    EXPECT_FLOAT_EQ(actor.GetBoxMax().x, 2.0f);
    EXPECT_FLOAT_EQ(actor.GetBoxMin().y, 3.0f);

    EActor box(kActorObject);
    // The half sizes are 3 and 4, so the flat radius is sqrt(9 + 16) = 5. Distance to a point is
    // measured from that circle, not from the box: 20 - 5 = 15.
    box.ExtendBoundingBox(kit::Vector(-3.0f, -4.0f, 0.0f), kit::Vector(3.0f, 4.0f, 0.0f));
    EXPECT_FLOAT_EQ(box.GetRadius2D(), 5.0f);
    EXPECT_FLOAT_EQ(box.GetDistanceToPoint(20.0f, 0.0f), 15.0f);
    box.ResetBoundingBox();
    EXPECT_TRUE(box.IsBoxEmpty());

    // another actor at the same centre: the touching point lies along +x
    EActor a(kActorObject);
    a.ExtendBoundingBox(kit::Vector(-3.0f, -4.0f, 1.0f), kit::Vector(3.0f, 4.0f, 3.0f));
    EActor b(kActorPerson);
    b.ExtendBoundingBox(kit::Vector(-1.0f, 0.0f, 1.0f), kit::Vector(1.0f, 0.0f, 3.0f));
    // Both centres are (0, 0, 2), so there is no direction between them and +x is taken. The flat
    // radii 5 and 1 add up to x = 6; z stays at the centre's 2.
    const kit::Vector p = a.GetCommandTargetPosition(&b, 0, kit::Vector());
    EXPECT_FLOAT_EQ(p.x, 6.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 2.0f);
    // The centre distance 0 less the radii 5 and 1 gives -6, so overlapping actors have a negative
    // distance.
    EXPECT_FLOAT_EQ(a.GetDistance(&b), -6.0f);
}

TEST_F(EActorTest, AsFamilyTestsTheExactBit)
{
    EPerson person;
    EXPECT_EQ(EActor::AsPerson(&person), &person);
    EXPECT_EQ(EActor::AsVehicle(&person), nullptr);
    EXPECT_EQ(EActor::AsVehicle(nullptr), nullptr);
    EXPECT_EQ(EActor::AsGenericObject(&person), &person);
    // With two family bits set the type equals neither family. The test is for equality, not for a
    // bit in a mask, which keeps such an actor from being cast to a class it is not.
    EActor mixed(kActorPerson | kActorVehicle);
    EXPECT_EQ(EActor::AsPerson(&mixed), nullptr);
}

// Actors of the kinds whose rule does not look at the game.
TEST_F(EActorTest, NetworkStateByKind)
{
    struct Case
    {
        int32_t type;
        const char16_t* name;
        int32_t state;
    };
    // For houses, vehicles and persons the name plays no part, and unknown actors, paths and
    // decals stay unsent even when named. For virtual objects and liquids the name decides: an
    // empty one, or "unnamed" in any case, counts as having no name.
    const Case cases[] = {
        {kActorHouse, u"Unnamed", kNetAlwaysSent},
        {kActorVehicle, u"Unnamed", kNetAlwaysSent},
        {kActorPerson, u"", kNetAlwaysSent},
        {kActorOpenHouse, u"Unnamed", kNetAlwaysSent},
        {kActorUnknown, u"Named", kNetNeverSent},
        {kActorPath, u"Named", kNetNeverSent},
        {kActorDecal, u"Named", kNetNeverSent},
        {kActorVirtualObject, u"traffic_1_2", kNetAlwaysSent},
        {kActorVirtualObject, u"Traffic", kNetAlwaysSent},
        {kActorVirtualObject, u"UNNAMED", kNetNeverSent},
        {kActorVirtualObject, u"", kNetNeverSent},
        {kActorLiquid, u"lake", kNetAlwaysSent},
        {kActorLiquid, u"unnamed", kNetNeverSent},
        {kActorFireObject, u"Unnamed", kNetFireIdle},
        {kActorStartEntryPoint, u"north", kNetNeverSent},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        EActor actor(c.type);
        actor.SetName(c.name);
        // The state is worked out from the name at this call, so the name has to be set first.
        actor.ClassifyNetState();
        EXPECT_EQ(actor.GetNetState(), c.state);
    }
}

TEST_F(EActorTest, PlainObjectNetworkStateFollowsItsDuties)
{
    BLWString none;
    EPrototype animated(0, none, u"Crane", u"mod:Prototypes/Objects/crane.k7p");
    PrototypeAnimation swing;
    swing.mName = BLString("swing");
    // One animation on the prototype is enough to make an object without any other duty always
    // sent.
    animated.InsertAnimation(swing);
    EActor fire(kActorFireObject);
    struct Case
    {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture; the prototype and the fire
        // object are handed in instead.
        void (*set)(EObject&, EPrototype*, EActor*);
        int32_t state;
        bool animatedPrototype = false;
    };
    // Each row sets one duty on an otherwise plain object, so a wrong state points at one rule.
    // Two rows combine them to show precedence: a hydrant stays unsent although flag 8 alone would
    // have it sent, and a traffic group turns an object with lights from always sent to on demand.
    const Case cases[] = {
        {"nothing", [](EObject&, EPrototype*, EActor*) {}, kNetNeverSent},
        {"hydrant wins", [](EObject& o, EPrototype*, EActor*) { o.mIsHydrant = true, o.mFlags = 8; },
         kNetNeverSent},
        {"bulldozable", [](EObject& o, EPrototype*, EActor*) { o.mFlags = 8; }, kNetAlwaysSent},
        {"flag 2 is not one", [](EObject& o, EPrototype*, EActor*) { o.mFlags = 2; }, kNetNeverSent},
        {"physics", [](EObject& o, EPrototype*, EActor*) { o.mPhysicsDriven = true; }, kNetAlwaysSent},
        {"fire", [](EObject& o, EPrototype*, EActor* f) { o.mFireObjects.push_back(f); }, kNetAlwaysSent},
        {"in a house", [](EObject& o, EPrototype*, EActor*) { o.mHouseId = 4; }, kNetAlwaysSent},
        {"named", [](EObject& o, EPrototype*, EActor*) { o.SetName(u"Bin"); }, kNetAlwaysSent},
        {"animated", [](EObject&, EPrototype*, EActor*) {}, kNetAlwaysSent, true},
        {"event", [](EObject& o, EPrototype*, EActor*) { o.mEventMark = true; }, kNetAlwaysSent},
        {"lights", [](EObject& o, EPrototype*, EActor*) { o.mLightCount = 2; }, kNetAlwaysSent},
        {"traffic light",
         [](EObject& o, EPrototype*, EActor*)
         {
             o.mLightCount = 2;
             o.mTrafficGroup = 3;
         },
         kNetOnDemandIdle},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EObject object(c.animatedPrototype ? &animated : nullptr);
        c.set(object, &animated, &fire);
        object.ClassifyNetState();
        EXPECT_EQ(object.GetNetState(), c.state);
        // the fire object is the test's, not the object's
        object.mFireObjects.clear();
    }
    // in a running game every plain object is always sent
    StartGame(3);
    // Has no duties, so outside a game it would be never sent; the running game alone makes the
    // difference.
    EObject object;
    object.ClassifyNetState();
    EXPECT_EQ(object.GetNetState(), kNetAlwaysSent);
    // The same object falls back to never sent, so the state is worked out anew from the game type
    // at each call and not kept from the last one.
    QOR::Game::GetInstance()->SetGameType(1);
    object.ClassifyNetState();
    EXPECT_EQ(object.GetNetState(), kNetNeverSent);
}

TEST_F(EActorTest, NetworkStateTransitions)
{
    struct Case
    {
        int32_t from;
        void (EActor::*mark)();
        int32_t to;
        // Whether the scene's queue holds the actor afterwards; state and queue are checked
        // separately because both have to move together.
        bool queuedAfter;
    };
    // MarkActive takes a fire object to the changed state even when it is already queued, while
    // MarkChanged only queues it. MarkSent returns the two plain queued states to idle but leaves
    // the changed one, which needs MarkIdle first. The two rows that start in the changed state
    // are not put into the queue beforehand, so their false says that the call does not add the
    // actor.
    const Case cases[] = {
        {kNetOnDemandIdle, &EActor::MarkActive, kNetOnDemandQueued, true},
        {kNetFireIdle, &EActor::MarkActive, kNetFireQueuedChanged, true},
        {kNetFireQueued, &EActor::MarkActive, kNetFireQueuedChanged, true},
        {kNetOnDemandIdle, &EActor::MarkChanged, kNetOnDemandQueued, true},
        {kNetFireIdle, &EActor::MarkChanged, kNetFireQueued, true},
        {kNetFireQueuedChanged, &EActor::MarkIdle, kNetFireQueued, false},
        {kNetOnDemandQueued, &EActor::MarkSent, kNetOnDemandIdle, false},
        {kNetFireQueued, &EActor::MarkSent, kNetFireIdle, false},
        {kNetAlwaysSent, &EActor::MarkActive, kNetAlwaysSent, false},
        {kNetNeverSent, &EActor::MarkChanged, kNetNeverSent, false},
        {kNetFireQueuedChanged, &EActor::MarkSent, kNetFireQueuedChanged, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from);
        EActor actor(kActorFireObject);
        actor.SetNetState(c.from);
        // a state that starts queued is in the queue already
        if (c.from == kNetOnDemandQueued || c.from == kNetFireQueued)
            mScene->NetworkQueueAppend(&actor);
        (actor.*c.mark)();
        EXPECT_EQ(actor.GetNetState(), c.to);
        EXPECT_EQ(mScene->GetNetworkQueue().Contains(&actor), c.queuedAfter);
        // The actor is a local of this loop, so it must leave the queue before it is destroyed.
        // This runs for rows that never queued it as well.
        mScene->NetworkQueueRemove(&actor);
    }
    for (int32_t state = 0; state <= 6; ++state)
    {
        EActor actor(kActorObject);
        actor.SetNetState(state);
        // States 0, 1 and 3 are idle; the other four up to 6 are not.
        EXPECT_EQ(actor.IsNetIdle(), state == 0 || state == 1 || state == 3) << state;
    }
}

// A replicated actor with its copy, as the scene makes them.
struct Replicated
{
    EActor actor{kActorLiquid};
    EActor copy{kActorLiquid};
    Replicated()
    {
        // Links both directions: the actor compares itself with the copy when it writes a delta,
        // and the copy is marked so that it is known as one.
        actor.SetNetCopy(&copy);
        copy.SetIsNetCopy(true);
    }
    // Runs while both members still exist. The copy is declared last and so destroyed first, which
    // would leave the actor pointing at a dead object.
    ~Replicated() { actor.SetNetCopy(nullptr); }
};

TEST_F(EActorTest, DeltaModes)
{
    // mode 0 only reports
    {
        Replicated r;
        EMemoryArchive stream;
        EXPECT_EQ(r.actor.NetWriteDelta(&stream, 0), 0);
        r.actor.SetBurning(true);
        // Result 2 reports a difference and 0 none; the stream stays empty either way.
        EXPECT_EQ(r.actor.NetWriteDelta(&stream, 0), 2);
        EXPECT_EQ(stream.GetSize(), 0);
    }
    // mode 2: the name flag travels, nothing else of the name
    {
        Replicated r;
        r.actor.SetName(u"pond");
        r.actor.SetNetRoundsWaited(4);
        EMemoryArchive stream;
        EXPECT_EQ(r.actor.NetWriteDelta(&stream, 2), 1);
        EXPECT_EQ(stream.GetSize(), 3);
        // The name is still pending: the flag stays up and the copy keeps its old name, so a later
        // full delta can send it. The count of waited rounds drops from 4 to 0 all the same.
        EXPECT_TRUE(r.actor.IsNameChanged());
        EXPECT_EQ(r.copy.GetNameA(), "Unnamed");
        EXPECT_EQ(r.actor.GetNetRoundsWaited(), 0);
    }
    // nothing changed: three clear flags, result 0
    {
        Replicated r;
        EMemoryArchive stream;
        EXPECT_EQ(r.actor.NetWriteDelta(&stream, 1), 0);
        EXPECT_EQ(stream.GetSize(), 3);
    }
}

TEST_F(EActorTest, FullDeltaUpdatesTheCopyAndReadsBackOnTheOtherSide)
{
    Replicated server;
    server.actor.SetName(u"pond");
    server.actor.Hide();
    server.actor.SetBurning(true);
    EMemoryArchive stream;
    EXPECT_EQ(server.actor.NetWriteDelta(&stream, 1), 1);
    EXPECT_FALSE(server.actor.IsNameChanged());
    EXPECT_EQ(server.copy.GetNameA(), "pond");
    EXPECT_TRUE(server.copy.IsHidden());
    EXPECT_TRUE(server.copy.IsBurning());
    // the copy is up to date: nothing more to send
    EXPECT_EQ(server.actor.NetWriteDelta(&stream, 0), 0);

    // Both sides share one string table in this process. Clearing it means the client cannot find
    // the name among strings the server left there.
    EArchiveStringTable::GetInstance()->Clear();
    Replicated client;
    EMemoryArchive in(*stream.GetStream());
    client.actor.NetReadDelta(&in);
    EXPECT_EQ(client.actor.GetNameA(), "pond");
    EXPECT_TRUE(client.actor.IsHidden());
    // The reader updates its own copy as well, otherwise the client would see a difference that
    // came from the server.
    EXPECT_TRUE(client.copy.IsHidden());
    EXPECT_TRUE(client.actor.IsBurning());
}

TEST_F(EActorTest, InterestBitNeedsTheWholeBoxInside)
{
    EActor actor(kActorPerson);
    actor.ExtendBoundingBox(kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(10.0f, 10.0f, 5.0f));
    // Bit 2 has the value 1 << 2 = 4. The box fills the rectangle exactly, so touching edges count
    // as inside.
    actor.SetInterestBit(2, 0.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_EQ(actor.GetNetInterest(), 4);
    // The box reaches x = 10 but the rectangle ends at 5. Overlap is not enough, so bit 0 stays
    // clear, and bit 2 is left as it was.
    actor.SetInterestBit(0, -5.0f, -5.0f, 5.0f, 50.0f);
    EXPECT_EQ(actor.GetNetInterest(), 4);
    // The rectangle now starts at x = 1 while the box starts at 0, so the call clears the bit it
    // set before and 4 becomes 0.
    actor.SetInterestBit(2, 1.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_EQ(actor.GetNetInterest(), 0);
}

} // namespace
