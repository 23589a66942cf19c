// The generic object's map record: the round trip, the version gates of
// hand-built older records, the dummy prototypes, the prototype path rule,
// damaged records, and the kind markers and static flag.
//
// The five dummy prototypes under data/ are made by the program's own
// writer here. To regenerate them after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='ObjectMapRecord*Dummy*'

#include "../SceneTestFixture.h"
#include "../scene/PrototypeTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/scene/ScenePartHooks.h"
#include "game/world/EFireObject.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/DeflatedBytes.h"
#include "support/AllocationMeter.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>

namespace
{

// The path under which InstallPrototypes makes mCrate known to the manager. Records that carry it
// resolve to mCrate, except in the path rule test, which saves and scans a file of its own there.
constexpr const char* kCrateFile = "mod:Prototypes/Objects/Test/crate.k7p";

// One committed dummy: the kind it stands in for, its path inside the data tree without the "mod:"
// prefix, and its place in the source tree.
struct DummyFile
{
    int32_t type;
    std::string mod;
    std::string repo;
};

// Kind 4 has no entry, and kind 5 uses a file named missing_floor rather than missing. A kind
// without an entry, such as 6, gets the dummy of kind 0.
const DummyFile kDummies[] = {
    {0, "Prototypes/Objects/Dummy/missing.k7p", "data/data/prototypes/objects/dummy/missing.k7p"},
    {1, "Prototypes/Persons/Dummy/missing.k7p", "data/data/prototypes/persons/dummy/missing.k7p"},
    {2, "Prototypes/Houses/Dummy/missing.k7p", "data/data/prototypes/houses/dummy/missing.k7p"},
    {3, "Prototypes/Vehicles/Dummy/missing.k7p", "data/data/prototypes/vehicles/dummy/missing.k7p"},
    {5, "Prototypes/OpenHouses/Dummy/missing_floor.k7p",
     "data/data/prototypes/openhouses/dummy/missing_floor.k7p"},
};

class NamedCommand : public ECommand
{
public:
    using ECommand::ECommand;
};

class ObjectMapRecordTest : public PrototypeTest
{
protected:
    // Builds the two prototypes the tests share. The crate has the lamp as a child and two lights;
    // the lamp has neither, so an object made from the lamp shows at once whether a read has put
    // crate data into it.
    void SetUp() override
    {
        PrototypeTest::SetUp();
        WriteData("Models/Objects/crate.model", prototest::BoxGltf(25.0f, 25.0f, 25.0f));
        // The dummies name this model, so it has to be in the test's data tree before an object
        // takes one of them.
        WriteData("Models/Objects/Misc/empty.MODEL",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/objects/misc/empty.MODEL"));
        // The manager has to exist before the commands are made. No pointer to them is kept here;
        // TearDown ends with the manager's own Destroy.
        ECommandManager::Create();
        for (const char* name : {"Extinguish", "MoveTo"})
            new NamedCommand(name);
        const BLWString none(u"");
        mCrate = std::make_unique<EPrototype>(0, none, BLWString(u"Crate"), BLWString(kCrateFile));
        mCrate->mModelName = BLWString(u"mod:Models/Objects/crate.model");
        mLamp = std::make_unique<EPrototype>(0, none, BLWString(u"Lamp"), BLWString(u"mod:lamp.k7p"));
        mLamp->mModelName = BLWString(u"mod:Models/Objects/crate.model");
        EPrototypeChild* child = mCrate->AddChild(mLamp.get());
        // The tests switch this child on and look it up by id 7, and OldRecord writes the same id.
        // Changing it here means changing it there too.
        child->mId = 7;
        // The tests address these two lights as 1 and 2, not from zero.
        for (int32_t k = 0; k < 2; ++k)
            mCrate->AddLight(nullptr);
    }

    // The order matters: objects hold raw pointers to the prototypes, so they go first, and the
    // crate, which was given a raw pointer to the lamp, goes before the lamp. Both prototypes
    // outlive the base fixture's teardown because the manager was told of the crate by pointer.
    void TearDown() override
    {
        mObjects.clear();
        mScene->Clear();
        ECommandManager::Destroy();
        // The hooks are global. The map chunk test puts its own functions in, and this puts the
        // defaults back so that later tests do not run with them.
        GetScenePartHooks() = ScenePartHooks();
        PrototypeTest::TearDown();
        mCrate.reset();
        mLamp.reset();
    }

    // The dummies as the repository holds them, found by the manager's
    // scan; the test's own prototypes after them.
    void InstallPrototypes(bool withDummies)
    {
        // Passing false leaves the data tree without dummies, which is how the refusal for a
        // missing dummy is provoked.
        if (withDummies)
        {
            for (const DummyFile& dummy : kDummies)
                CopyCommittedSample(dummy.mod, dummy.repo);
        }
        EPrototypeManager::GetInstance()->ScanPrototypes();
        // Only the crate is made known. The lamp is handed to objects directly, so no record here
        // finds it by path.
        Know(kCrateFile, mCrate.get());
    }

    // The fixture owns the object, and the returned pointer stays valid while the vector grows
    // because each object has its own allocation. Without an argument the object starts with no
    // prototype and must get one from the record.
    EObject* NewObject(EPrototype* prototype = nullptr)
    {
        mObjects.push_back(std::make_unique<EObject>(prototype));
        return mObjects.back().get();
    }

    // Gives the engine's file system the same file that WriteFile and ReadFile reach by its plain
    // name.
    BLWString OsPath(const std::string& name) const { return FSDevice::FromOsPath(Path(name).string()); }

    // Goes through a real file and returns its bytes, so that tests can compare, cut or patch
    // them. A failed write is only noted, since a function that returns a value cannot use the
    // ASSERT macros.
    std::string Write(EGenericObject& object)
    {
        BLFile* out = BLFileSystem::GetInstance()->Open(OsPath("out.bin"), BLFM_WRITE, false, 0);
        // the generic record alone, whatever the kind adds to it
        EXPECT_TRUE(object.EGenericObject::WriteMapData(out));
        BLFileSystem::GetInstance()->Close(out);
        return ReadFile("out.bin");
    }

    // Reads the record; left gets the bytes the read did not take.
    bool Read(EGenericObject& object, const std::string& bytes, int64_t* left = nullptr)
    {
        // The call names the base class, so no override of the object's kind takes part, just as
        // in Write. The bytes left must be asked for before the file is closed.
        WriteFile("in.bin", bytes);
        BLFile* in = BLFileSystem::GetInstance()->Open(OsPath("in.bin"), BLFM_READ, false, 0);
        const bool ok = object.EGenericObject::ReadMapData(in);
        if (left != nullptr)
            *left = in->GetBytesLeft();
        BLFileSystem::GetInstance()->Close(in);
        return ok;
    }

    // The part that stands before the generic fields: version, kind, id, wide name and six floats.
    // Tests also use its length to work out offsets, so a change here moves those with it.
    static RecordBytes ActorPart(int32_t id)
    {
        RecordBytes b;
        b.Int(kActorMapVersion).Int(kActorObject).Int(id).Wide("thing");
        for (float f : {0.0f, 0.0f, 0.0f, 10.0f, 10.0f, 10.0f})
            b.Float(f);
        return b;
    }

    // A record of an older version, every field its gates ask for.
    static std::string OldRecord(int32_t v, const std::string& file, int32_t kind = 0)
    {
        // Id 41 is what a successful read puts into the object, and the id that the message about
        // an illegal position names.
        RecordBytes b = ActorPart(41);
        b.Int(v);
        // Below 258 the record says nothing about a prototype, so file and kind are ignored and
        // the object keeps the one it was made with.
        if (v >= 258)
        {
            b.Int(kind);
            // Names turn from narrow to wide at 280. The link name further down changes at the
            // same version.
            if (v >= 280)
                b.Wide("Test").Wide(file);
            else
                b.Narrow("Test").Narrow(file);
        }
        if (v >= 266)
            b.Int(3);
        b.Float(10.0f).Float(20.0f).Float(30.0f);
        // From 262 the rotation is a matrix of nine floats, before that three angles in degrees.
        // Both hold the same turn of 90 degrees, so one pair of checks fits either form: element 1
        // is -1 and element 3 is 1.
        if (v >= 262)
        {
            for (float f : {0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f})
                b.Float(f);
        }
        else
            b.Float(90.0f).Float(0.0f).Float(0.0f);
        b.Int(2);
        if (v >= 257)
            b.Float(4.5f);
        // One child, id 7, which reads back as enabled. The closing zero belongs to no entry: the
        // v262 records further down write it after an empty list as well.
        if (v >= 259)
            b.Int(1).Int(7).Int(0);
        if (v >= 260)
            b.Narrow("idle");
        if (v >= 261)
            b.Int(0);
        // This list names the lights that are on. From 265 a list of the same shape, a count and
        // then ids, names the dark ones instead, so the two must not be mixed up: here light 2 is
        // lit, there light 1 is dark.
        if (v >= 262 && v <= 264)
            b.Int(1).Int(2);
        if (v >= 263)
            b.Int(-1).Int(0);
        if (v >= 264)
            b.Int(2);
        if (v >= 265)
            b.Int(1).Int(1);
        if (v >= 267)
            b.Byte(1);
        // The 0xEE bytes in this field and the one gated at 270 are filler that no test looks for
        // in the object. They have to be consumed all the same, or every later field would be read
        // from the wrong place.
        if (v >= 268 && v <= 276)
            b.Byte(0xEE);
        if (v >= 269)
            b.Int(0x10);
        if (v >= 270 && v <= 275)
            b.Byte(0xEE).Byte(0xEE);
        if (v >= 272)
            b.Int(-1);
        if (v >= 273)
            b.Byte(1);
        if (v >= 283)
            b.Narrow("");
        // The only gate for a single version: a count of two and its two entries, present in 274
        // and in no other.
        if (v == 274)
            b.Int(2).Int(5).Int(6);
        // One fire state: the count, child id 4 and two bytes. With no fires only the count
        // remains, which the test of damaged records relies on.
        if (v >= 277)
            b.Int(1).Int(4).Byte(0).Byte(0);
        if (v >= 278)
            b.Byte(1);
        if (v >= 279)
        {
            b.Byte(1);
            if (v >= 280)
                b.Wide("east");
            else
                b.Narrow("east");
        }
        if (v >= 281)
            b.Byte(0).Wide("");
        if (v >= 282)
            b.Byte(6);
        return b.Str();
    }

    std::unique_ptr<EPrototype> mCrate;
    std::unique_ptr<EPrototype> mLamp;
    std::vector<std::unique_ptr<EObject>> mObjects;
};

TEST_F(ObjectMapRecordTest, ACurrentRecordReadsBackFieldForField)
{
    InstallPrototypes(true);
    mCrate->AddCommand(BLString("Extinguish"));
    mCrate->AddCommand(BLString("MoveTo"));
    EObject* object = NewObject(mCrate.get());
    object->SetId(55);
    object->SetName(BLWString(u"north gate"));
    object->SetTerrainClass(4);
    object->SetPosition(kit::Vector(100.0f, -50.0f, 12.5f));
    object->SetRotation(kit::EulerToMatrix(30.0f, 0.0f, 0.0f));
    object->mPlacement = 2;
    object->mHeightOffset = 3.5f;
    object->SetChildEnabledById(7, true);
    object->mHouseId = 12;
    // No actor with id 9999 is created here, so the writer has to leave it out and the list comes
    // back empty.
    object->mOccupantIds = {9999};
    object->SetBurnStage(2);
    object->SetLightState(1, 0);
    object->SetLightState(2, 1);
    object->mPhysicsDriven = true;
    object->mFlags = 0x10;
    object->mCarrierId = 77;
    object->mPrototypePhysics = false;
    object->mEffectFile = BLString("glow");
    object->mOnlookersOnHurt = true;
    object->mHasLink = true;
    object->mLinkName = BLWString(u"north");
    object->mHasLink2 = true;
    object->mLinkName2 = BLWString(u"south");
    object->mSavedByteD = 9;
    const std::string bytes = Write(*object);

    EObject* back = NewObject();
    // Starts at -1 so that the check for zero cannot pass unless Read has set it. Zero then means
    // the reader took exactly as many bytes as the writer made.
    int64_t left = -1;
    ASSERT_TRUE(Read(*back, bytes, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(back->GetPrototype(), mCrate.get());
    EXPECT_TRUE(back->mMissingPrototypeFile.IsEmpty());
    EXPECT_EQ(back->GetId(), 55);
    EXPECT_TRUE(back->GetName() == BLWString(u"north gate"));
    EXPECT_EQ(back->GetTerrainClass(), 4);
    EXPECT_FLOAT_EQ(back->GetPosition().y, -50.0f);
    for (int k = 0; k < 9; ++k)
        EXPECT_FLOAT_EQ(back->GetRotation().m[k], object->GetRotation().m[k]) << k;
    EXPECT_EQ(back->mPlacement, 2);
    EXPECT_FLOAT_EQ(back->mHeightOffset, 3.5f);
    ASSERT_EQ(back->GetChildModels().count(7), 1u);
    EXPECT_TRUE(back->GetChildModels().at(7).mEnabled);
    EXPECT_TRUE(back->mSeparateChildrenMade);
    // The start animation was not set above, so the record carries the word "none" and not an
    // empty name.
    EXPECT_STREQ(back->mStartAnimation.GetText(), "none");
    EXPECT_EQ(back->IsCommandEnabled(BLString("MoveTo")), 1);
    EXPECT_EQ(back->mHouseId, 12);
    // an occupant that names no actor is not written
    EXPECT_TRUE(back->mOccupantIds.empty());
    EXPECT_EQ(back->GetBurnStage(), 2);
    EXPECT_EQ(back->mLightStates.at(1), 0);
    EXPECT_TRUE(back->mPhysicsDriven);
    EXPECT_EQ(back->mFlags, 0x10u);
    EXPECT_EQ(back->mCarrierId, 77);
    EXPECT_FALSE(back->mPrototypePhysics);
    EXPECT_STREQ(back->mEffectFile.GetText(), "glow");
    EXPECT_TRUE(back->mOnlookersOnHurt);
    EXPECT_TRUE(back->mLinkName2 == BLWString(u"south"));
    EXPECT_EQ(back->mSavedByteD, 9);
    EXPECT_FALSE(mConsole->Has("assert(numCommands"));
    // and writes the same bytes again
    EXPECT_TRUE(Write(*back) == bytes);
}

TEST_F(ObjectMapRecordTest, OlderRecordsFollowTheirVersionGates)
{
    InstallPrototypes(true);
    struct Case
    {
        int32_t version;
        const char* file;
    };
    // 256 lies before every gate, 263 has the matrix and the list of lit lights, and 270 has the
    // list of dark lights, the terrain class and the flag word.
    for (const Case& c : {Case{256, ""}, Case{263, kCrateFile}, Case{270, kCrateFile}})
    {
        SCOPED_TRACE(c.version);
        mConsole->Forget();
        EObject* object = NewObject(mLamp.get());
        // These two values show whether a field the record lacks is left alone. 256 stores
        // neither, so both must survive; 263 stores the offset 4.5 but no flags, so only the flags
        // survive.
        object->mHeightOffset = -1.0f;
        object->mFlags = 0x4;
        int64_t left = -1;
        ASSERT_TRUE(Read(*object, OldRecord(c.version, c.file), &left));
        EXPECT_EQ(left, 0);
        EXPECT_FLOAT_EQ(object->GetPosition().z, 30.0f);
        EXPECT_EQ(object->mPlacement, 2);
        // both rotation forms give the quarter turn about the height axis
        EXPECT_NEAR(object->GetRotation().m[1], -1.0f, 1e-5f);
        EXPECT_NEAR(object->GetRotation().m[3], 1.0f, 1e-5f);
        if (c.version == 256)
        {
            // the prototype it was made with, no height offset stored
            EXPECT_EQ(object->GetPrototype(), mLamp.get());
            EXPECT_FLOAT_EQ(object->mHeightOffset, -1.0f);
            EXPECT_EQ(object->mFlags, 0x4u);
            continue;
        }
        // The object was made with the lamp, so this shows that the path in the record replaces a
        // prototype already set.
        EXPECT_EQ(object->GetPrototype(), mCrate.get());
        EXPECT_FLOAT_EQ(object->mHeightOffset, 4.5f);
        EXPECT_STREQ(object->mStartAnimation.GetText(), "idle");
        EXPECT_TRUE(object->GetChildModels().at(7).mEnabled);
        if (c.version == 263)
        {
            // the lit lights are on, every other light off
            EXPECT_EQ(object->mLightStates.at(1), 0);
            EXPECT_EQ(object->mLightStates.at(2), 1);
            EXPECT_EQ(object->mFlags, 0x4u);
        }
        else
        {
            // the flag word is read and dropped; the dark light is off
            EXPECT_EQ(object->mFlags, 0u);
            EXPECT_EQ(object->mLightStates.at(1), 0);
            // Terrain class 3 comes with the gate at 266, burn stage 2 with 264 and the physics
            // byte with 267. 263 lies below all three, so they are checked for 270 alone.
            EXPECT_EQ(object->GetTerrainClass(), 3);
            EXPECT_EQ(object->GetBurnStage(), 2);
            EXPECT_TRUE(object->mPhysicsDriven);
        }
    }
}

TEST_F(ObjectMapRecordTest, AMissingPrototypeTakesTheDummyOfItsKindAndKeepsItsName)
{
    InstallPrototypes(true);
    struct Case
    {
        int32_t kind;
        const char16_t* dummy;
    };
    // The path in the record lies under Objects for every case, so only the kind number can choose
    // the dummy. The last case, 6, has no dummy of its own and must end at the one for plain
    // objects.
    const Case cases[] = {
        {1, u"mod:Prototypes/Persons/Dummy/missing.k7p"},
        {2, u"mod:Prototypes/Houses/Dummy/missing.k7p"},
        {3, u"mod:Prototypes/Vehicles/Dummy/missing.k7p"},
        {5, u"mod:Prototypes/OpenHouses/Dummy/missing_floor.k7p"},
        {0, u"mod:Prototypes/Objects/Dummy/missing.k7p"},
        {6, u"mod:Prototypes/Objects/Dummy/missing.k7p"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        EObject* object = NewObject();
        int64_t left = -1;
        ASSERT_TRUE(Read(*object, OldRecord(284, "mod:Prototypes/Objects/Gone/thing.j6p", c.kind), &left));
        EXPECT_EQ(left, 0);
        ASSERT_NE(object->GetPrototype(), nullptr);
        EXPECT_TRUE(object->GetPrototype()->GetFileName().EqualsNoCase(c.dummy));
        // The record said thing.j6p. The kept name has the extension k7p, so the extension is
        // changed even when the file is not found.
        EXPECT_TRUE(object->mMissingPrototypeFile == BLWString(u"mod:Prototypes/Objects/Gone/thing.k7p"));
        // written again, the object still names what it stands for
        const std::string again = Write(*object);
        // The first two bytes of the converted text are dropped because they would not stand
        // before "Gone" in the middle of a longer path. What remains is the bare characters, which
        // can be searched for in the record.
        const std::string wide = Utf16("Gone/thing.k7p").substr(2);
        EXPECT_NE(again.find(wide), std::string::npos);
    }
}

TEST_F(ObjectMapRecordTest, WithoutTheDummyTheRecordIsRefusedAndNothingChanges)
{
    InstallPrototypes(false);
    // Kind 5 makes the message name the open house dummy. The record also carries id 41 and x 10,
    // both placed so that a value applied too early would show.
    const std::string record = OldRecord(283, "mod:gone.k7p", 5);
    EObject* object = NewObject(mLamp.get());
    object->SetId(3);
    object->SetPosition(kit::Vector(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(Read(*object, record));
    EXPECT_TRUE(mConsole->Has("Couldn't load dummy prototype "
                              "mod:Prototypes/OpenHouses/Dummy/missing_floor.k7p. Missing directories?"));
    // The id stands in the record before the prototype path, so it has been read by the time the
    // dummy is found missing. It may reach the object only after the prototype is settled.
    EXPECT_EQ(object->GetId(), 3);
    EXPECT_EQ(object->GetPrototype(), mLamp.get());
    EXPECT_FLOAT_EQ(object->GetPosition().x, 1.0f);
}

TEST_F(ObjectMapRecordTest, PrototypePathsAreTakenOnlyInsideTheDataAndModTrees)
{
    // the crate as a file of the data tree, indexed by the manager's own
    // scan under its "mod:" path
    for (const DummyFile& dummy : kDummies)
        CopyCommittedSample(dummy.mod, dummy.repo);
    // InstallPrototypes is not used here, because it would make mCrate known under the same path.
    // The folder is made first so that Save has a place to write to.
    std::filesystem::create_directories(Path("game/data/Prototypes/Objects/Test"));
    EPrototype file(0, BLWString(u""), BLWString(u"Crate"), BLWString(kCrateFile));
    file.mModelName = BLWString(u"mod:Models/Objects/crate.model");
    ASSERT_TRUE(file.Save());
    EPrototypeManager::GetInstance()->ScanPrototypes();
    // This prototype comes from the manager's scan and is a different object from mCrate and from
    // the local one that was saved.
    EPrototype* crate = EPrototypeManager::GetInstance()->GetPrototype(BLWString(kCrateFile));
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(U(crate->GetName()), "Crate");

    struct Case
    {
        const char* file;
        bool taken;
    };
    // The accepted paths all lead to the same file: "base:" and "mod:" are equal here, their case
    // does not matter, and j6p is taken as k7p. The refused ones use another prefix, climb out
    // with "..", or are plain system paths.
    const Case cases[] = {
        {"base:Prototypes/Objects/Test/crate.k7p", true},
        {"BASE:Prototypes/Objects/Test/crate.j6p", true},
        {"MOD:Prototypes/Objects/Test/crate.k7p", true},
        {"mod:Prototypes/Objects/Test/crate.j6p", true},
        {"save:crate.k7p", false},
        {"lang:crate.k7p", false},
        {"mod:../../../outside/crate.k7p", false},
        {"base:../../elsewhere/crate.k7p", false},
        {"/tmp/crate.k7p", false},
    };
    for (const Case& c : cases)
    {
        // the paths outside the trees are known to the index as well: only
        // the path rule refuses them
        if (!c.taken)
            Know(c.file, crate);
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        EObject* object = NewObject();
        int64_t left = -1;
        // A refused path does not fail the read. The object takes the dummy for kind 0 and keeps
        // the refused name, so the record is still read to its end.
        ASSERT_TRUE(Read(*object, OldRecord(280, c.file), &left));
        EXPECT_EQ(left, 0);
        EXPECT_EQ(object->GetPrototype() == crate, c.taken);
        EXPECT_EQ(object->mMissingPrototypeFile.IsEmpty(), c.taken);
    }
}

TEST_F(ObjectMapRecordTest, DamagedRecordsAreRefusedWithoutChangingTheObject)
{
    InstallPrototypes(true);
    EObject* source = NewObject(mCrate.get());
    source->SetChildEnabledById(7, true);
    source->SetLightState(1, 0);
    const std::string bytes = Write(*source);
    EObject* object = NewObject(mLamp.get());
    object->SetId(5);
    object->SetPosition(kit::Vector(1.0f, 2.0f, 3.0f));
    // Tries every shorter length from zero up, so the record ends once inside or before each
    // field. The same object is used throughout, and a single value applied too early would stay
    // and be caught. ASSERT stops at the first bad cut instead of repeating the failure for each
    // later one.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        ASSERT_FALSE(Read(*object, bytes.substr(0, cut))) << cut;
        ASSERT_EQ(object->GetId(), 5) << cut;
        ASSERT_EQ(object->GetPrototype(), mLamp.get()) << cut;
        ASSERT_FLOAT_EQ(object->GetPosition().x, 1.0f) << cut;
        ASSERT_TRUE(object->GetChildModels().empty()) << cut;
    }

    // counts beyond the bytes left, and negative ones
    std::string matrix;
    // Indices 0, 4 and 8 are divisible by four and form the diagonal, so this is the identity
    // matrix.
    for (int k = 0; k < 9; ++k)
        matrix += RecordBytes().Float(k % 4 == 0 ? 1.0f : 0.0f).Str();
    struct Case
    {
        const char* what;
        std::string record;
    };
    // A sound start of a version 262 record, up to and including the height offset. There is no
    // terrain class, which begins at 266, so the next field the reader expects is the number of
    // children.
    const std::string v262 =
        ActorPart(41).Str() + RecordBytes().Int(262).Int(0).Narrow("T").Narrow(kCrateFile).Str() +
        RecordBytes().Float(0).Float(0).Float(0).Str() + matrix + RecordBytes().Int(0).Float(0).Str();
    // Each record goes on correctly up to the count it is named for. Multiplying a count can
    // overflow: 1 << 29 lights of four bytes are 2^31 bytes, one more than a signed 32-bit number
    // holds. The empty string in the last case stands for the patched record built below.
    const Case cases[] = {
        {"children", v262 + RecordBytes().Int(0x7fffffff).Str()},
        {"negative children", v262 + RecordBytes().Int(-1).Str()},
        {"commands", v262 + RecordBytes().Int(0).Int(0).Narrow("none").Int(1 << 28).Str()},
        {"lit lights", v262 + RecordBytes().Int(0).Int(0).Narrow("none").Int(0).Int(1 << 29).Str()},
        {"fire states", std::string()},
    };
    // a current record whose fire-state count claims more than is left
    std::string fire = bytes;
    // behind the count: onlookers, both links (a byte and an empty wide
    // name each) and the saved byte
    const size_t tail = 1 + (1 + 6) + (1 + 6) + 1;
    // The source object has no fires, so its count is followed directly by the tail and begins 16
    // + 4 = 20 bytes before the end. The claimed 1000 entries cannot fit in the 16 bytes left.
    const size_t countAt = fire.size() - tail - 4;
    fire.replace(countAt, 4, RecordBytes().Int(1000).Str());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mConsole->Forget();
        EXPECT_FALSE(Read(*object, c.record.empty() ? fire : c.record));
        EXPECT_EQ(object->GetId(), 5);
        EXPECT_TRUE(object->GetChildModels().empty());
        EXPECT_TRUE(mConsole->Has("?Object record ends early or holds a bad count"));
    }

    mConsole->Forget();
    // 284 is read in another test, so 285 is the first version too new. The record stops right
    // after the number, but the message must be about the version and not about an early end.
    EXPECT_FALSE(Read(*object, ActorPart(41).Str() + RecordBytes().Int(285).Str()));
    EXPECT_TRUE(mConsole->Has("?Invalid object version"));
    EXPECT_EQ(object->GetId(), 5);
}

// The bytes left of a compressed map are its header's claim: counts that
// the claim could hold but the file does not make the lists grow only with
// the entries that arrive.
TEST_F(ObjectMapRecordTest, CountsInACompressedMapGrowOnlyWithWhatArrives)
{
    InstallPrototypes(true);
    EObject* object = NewObject(mLamp.get());
    object->SetId(5);
    std::string matrix;
    for (int k = 0; k < 9; ++k)
        matrix += RecordBytes().Float(k % 4 == 0 ? 1.0f : 0.0f).Str();
    const std::string v262 =
        ActorPart(41).Str() + RecordBytes().Int(262).Int(0).Narrow("T").Narrow(kCrateFile).Str() +
        RecordBytes().Float(0).Float(0).Float(0).Str() + matrix + RecordBytes().Int(0).Float(0).Str();
    constexpr int64_t kFileBytes = 300000;
    // The counts are small enough to pass a check against the claimed size: 60000000 ids of four
    // bytes are 240 million bytes, below the 300 million claimed. Only the missing entries can
    // stop the read.
    const struct
    {
        const char* what;
        std::string record;
    } cases[] = {
        {"children", v262 + RecordBytes().Int(60000000).Int(7).Str()},
        {"commands", v262 + RecordBytes().Int(0).Int(0).Narrow("none").Int(50000000).Narrow("MoveTo").Str()},
        {"lit lights", v262 + RecordBytes().Int(0).Int(0).Narrow("none").Int(0).Int(60000000).Str()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteFile("in.bin", vxtest::ClaimingFile(c.record, kFileBytes));
        BLFile* in = BLFileSystem::GetInstance()->Open(OsPath("in.bin"), BLFM_READ, false, 0);
        ASSERT_NE(in, nullptr);
        ASSERT_GT(in->GetSize(), 300000000); // the claim holds every count
        mConsole->Forget();
        vxtest::AllocationMeter meter;
        EXPECT_FALSE(object->EGenericObject::ReadMapData(in));
        if (vxtest::AllocationMeter::Available())
        {
            // The limit is 64 * 300000 + 1048576 = 20248576 bytes. Reserving room for 60000000 ids
            // up front would take 240 million and fail. Where the meter is not available, only the
            // refusal is checked.
            EXPECT_LE(meter.Peak(), 64 * kFileBytes + (1 << 20));
        }
        BLFileSystem::GetInstance()->Close(in);
        EXPECT_TRUE(mConsole->Has("?Object record ends early or holds a bad count"));
        EXPECT_EQ(object->GetId(), 5);
        EXPECT_TRUE(object->GetChildModels().empty());
    }
}

// A position that is no number, or lies beyond the world's reach (where the
// route finder's walks over the object would never end), is illegal.
TEST_F(ObjectMapRecordTest, AnIllegalPositionIsMovedAndTold)
{
    InstallPrototypes(true);
    // x follows the prototype fields and the terrain class
    const size_t at =
        RecordBytes(ActorPart(41)).Int(270).Int(0).Narrow("Test").Narrow(kCrateFile).Int(3).Str().size();
    // The edge of the world lies between the last two cases: -65536 is still accepted, 65540 is
    // not.
    const struct
    {
        float x;
        bool legal;
    } cases[] = {
        {std::nanf(""), false}, {std::numeric_limits<float>::infinity(), false},
        {-7e15f, false},        {1e8f, false},
        {65540.0f, false},      {-65536.0f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        std::string old = OldRecord(270, kCrateFile);
        old.replace(at, 4, RecordBytes().Float(c.x).Str());
        mConsole->Forget();
        EObject* object = NewObject();
        ASSERT_TRUE(Read(*object, old));
        EXPECT_EQ(mConsole->Has("Object with illegal position found! ID: 41"), !c.legal);
        // One bad coordinate replaces the whole position with (0, 0, 800), so the sound y of 20
        // and z of 30 are lost too. The read itself still succeeds.
        EXPECT_FLOAT_EQ(object->GetPosition().x, c.legal ? c.x : 0.0f);
        EXPECT_FLOAT_EQ(object->GetPosition().y, c.legal ? 20.0f : 0.0f);
        EXPECT_FLOAT_EQ(object->GetPosition().z, c.legal ? 30.0f : 800.0f);
    }
}

TEST_F(ObjectMapRecordTest, OnlyFiresThatBurnOrAreOffAreRemembered)
{
    InstallPrototypes(true);
    EObject* object = NewObject(mCrate.get());
    struct Fire
    {
        int32_t id;
        bool active;
        bool burning;
    };
    std::vector<std::unique_ptr<EFireObject>> fires;
    // Fire 3 is active but not burning and gets no entry. Id 1 comes twice, first off and then
    // burning, and the first one counts. Four fires therefore leave two entries.
    for (const Fire& f :
         {Fire{3, true, false}, Fire{1, false, false}, Fire{2, true, true}, Fire{1, true, true}})
    {
        fires.push_back(std::make_unique<EFireObject>());
        fires.back()->SetFireChildId(f.id);
        fires.back()->SetActive(f.active);
        fires.back()->SetFireBurning(f.burning);
        object->mFireObjects.push_back(fires.back().get());
    }
    const std::string bytes = Write(*object);
    // The fires belong to this test and die at its end, while the object lives until TearDown, so
    // its raw pointers to them are removed here. The checks below look at mFireStates, which the
    // write has filled.
    object->mFireObjects.clear();
    ASSERT_EQ(object->mFireStates.size(), 2u);
    EXPECT_EQ(object->mFireStates.at(1), std::make_pair(false, false));
    EXPECT_EQ(object->mFireStates.at(2), std::make_pair(true, true));

    EObject* back = NewObject();
    ASSERT_TRUE(Read(*back, bytes));
    EXPECT_EQ(back->mFireStates, object->mFireStates);
}

TEST_F(ObjectMapRecordTest, KindMarkersAndTheStaticFlagFollowThePrototype)
{
    struct Case
    {
        const char16_t* name;
        bool hydrant;
        bool tape;
        bool jumpPad;
    };
    const BLWString none(u"");
    // The marker depends on how the name begins, whatever its case and whatever follows:
    // "hydrantX" counts even without a space. "Bench" matches none and is the only one that ends
    // up static.
    for (const Case& c : {Case{u"Hydrant 04", true, false, false}, Case{u"hydrantX", true, false, false},
                          Case{u"Barrier Tape 2", false, true, false},
                          Case{u"jump pad 02", false, false, true}, Case{u"Bench", false, false, false}})
    {
        SCOPED_TRACE(BLWString(c.name).ToNarrow().GetText());
        EPrototype prototype(0, none, BLWString(c.name), BLWString(u"mod:x.k7p"));
        // Declared after its prototype and so destroyed before it.
        EObject object(&prototype);
        EXPECT_EQ(object.mIsHydrant, c.hydrant);
        EXPECT_EQ(object.mIsBarrierTape, c.tape);
        EXPECT_EQ(object.mIsJumpPad, c.jumpPad);
        EXPECT_FALSE(object.mIsRoadBlock);
        EXPECT_EQ(object.UpdateStaticFlag(), !c.hydrant && !c.tape && !c.jumpPad);
    }
}

TEST_F(ObjectMapRecordTest, TheWriterMakesTheCommittedDummyPrototypes)
{
    const BLWString none(u"Dummy");
    for (const DummyFile& dummy : kDummies)
    {
        SCOPED_TRACE(dummy.repo);
        std::filesystem::create_directories(Path("game/data/" + dummy.mod).parent_path());
        const BLWString path = Mod(dummy.mod);
        std::unique_ptr<EPrototype> prototype;
        // The derived classes set their type themselves, so only the default branch passes the
        // number on, which here is 0 or 2. A new kind with a class of its own needs its own case.
        switch (dummy.type)
        {
        case EPrototype::kTypePerson:
            prototype = std::make_unique<EPersonPrototype>(none, BLWString(u"Missing"), path);
            break;
        case EPrototype::kTypeVehicle:
            prototype = std::make_unique<EVehiclePrototype>(none, BLWString(u"Missing"), path);
            break;
        case EPrototype::kTypeOpenHouse:
            prototype = std::make_unique<EOpenHousePrototype>(none, BLWString(u"Missing"), path);
            break;
        default:
            prototype = std::make_unique<EPrototype>(dummy.type, none, BLWString(u"Missing"), path);
            break;
        }
        prototype->mModelName = BLWString(u"mod:Models/Objects/Misc/empty.MODEL");
        ASSERT_TRUE(prototype->Save());
        const std::string made = ReadData(dummy.mod);
        // An empty result would mean that Save wrote somewhere other than the data tree path, so
        // this is checked before the comparison.
        ASSERT_FALSE(made.empty());
        EXPECT_TRUE(vxtest::MatchesCommittedSample(vxtest::SourceDir() / dummy.repo, made));
    }
    // and the manager's scan finds each one under its kind
    EPrototypeManager::GetInstance()->ScanPrototypes();
    for (const DummyFile& dummy : kDummies)
    {
        EPrototype* found = EPrototypeManager::GetInstance()->GetPrototype(Mod(dummy.mod));
        ASSERT_NE(found, nullptr) << dummy.mod;
        // Confirms that the type numbers in kDummies agree with what the saved files give back,
        // and not just with the classes used to write them.
        EXPECT_EQ(found->GetType(), dummy.type);
    }
}

TEST_F(ObjectMapRecordTest, TheScenesMapChunkWritesAndReadsItsObjects)
{
    InstallPrototypes(true);
    ScenePartHooks& parts = GetScenePartHooks();
    // Stands in for the route finder's part with a single zero. The reader has to take exactly
    // what the writer put there, since both share one file with the rest of the map. It starts
    // from -1 so that a value left unset does not pass.
    parts.writeRouterMapChunk = [](BLFile* file) { return maprecord::WriteInt(file, 0); };
    parts.readRouterMapChunk = [](BLFile* file)
    {
        int32_t value = -1;
        return maprecord::ReadInt(file, value) && value == 0;
    };
    // The scene makes this object, so it is not put into mObjects and goes away with the scene's
    // Clear.
    auto* object = static_cast<EGenericObject*>(mScene->CreateObject(mCrate.get(), 300));
    ASSERT_NE(object, nullptr);
    object->SetPosition(kit::Vector(640.0f, 320.0f, 0.0f));
    object->SetChildEnabledById(7, true);
    BLFile* out = BLFileSystem::GetInstance()->Open(OsPath("map.bin"), BLFM_WRITE, false, 0);
    ASSERT_TRUE(mScene->SaveMap(out));
    BLFileSystem::GetInstance()->Close(out);

    // Empties the scene so that id 300 can only be found again through the loaded map. The old
    // object pointer must not be used after this.
    mScene->Clear();
    BLFile* in = BLFileSystem::GetInstance()->Open(OsPath("map.bin"), BLFM_READ, false, 0);
    ASSERT_TRUE(mScene->LoadMap(in));
    BLFileSystem::GetInstance()->Close(in);
    EGenericObject* back = mScene->GetGenericObject(300);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPrototype(), mCrate.get());
    EXPECT_FLOAT_EQ(back->GetPosition().x, 640.0f);
    EXPECT_TRUE(back->GetChildModels().at(7).mEnabled);
    // registered like any added object: its entity was made
    EXPECT_NE(back->GetEntity(), nullptr);
}

} // namespace
