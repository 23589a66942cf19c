// The person's stored forms: the map chunk (the round trip, hand-built
// older versions, pairs the reader does not know, damaged and refused
// records), the save-game state (the round trip, the shadow copy, the own
// fire object's checks, the paramedic's stretcher prototype, damaged
// records) and the network delta (energy and life thresholds, the weapon
// and contamination through the copy, the mode-1 items, the role's state
// last, a broken delta).

#include "../SceneTestFixture.h"
#include "../scene/PrototypeTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPersonPrototype.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/EGroundSpots.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr const char* kMedicsFile = "mod:Prototypes/Persons/Ambulance/medics.k7p";
constexpr const char* kMedicsInjuredFile = "mod:Prototypes/Persons/Ambulance/medicsInjured.k7p";
// Set on the archives that write a save state and again on those that read it. Cut and Readable
// build a new archive and stamp it afresh, so a change here reaches both directions at once.
constexpr int32_t kSaveVersion = 291;

// Remembers the prototype changes asked of it.
class RecordingPerson : public EPerson
{
public:
    using EPerson::EPerson;
    // The base method is not called, so the person keeps its prototype and the load under test
    // runs on undisturbed. The file name is stored as narrow text, which lets the tests compare it
    // with a plain literal.
    void ChangePrototype(const BLWString& file) override { changes.push_back(file.ToNarrow().GetText()); }
    std::vector<std::string> changes;
};

// Sets up the files and prototypes the persistence tests share and wraps each stored form in a
// write helper and a read helper. A person here has one of two owners: mOwned deletes those handed
// to Own, the scene has those added to it. Giving one person to both would delete it twice.
class PersonPersistenceTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        // The base goes first, since the lines below already write into its data folder and use
        // its prototype manager and scene.
        PrototypeTest::SetUp();
        NetInstallBitStreamFactory();
        WriteData("Models/Objects/person.model", prototest::BoxGltf(20.0f, 20.0f, 90.0f));
        // the paramedics' model: loading it keeps only the animations it has
        WriteData("Models/Objects/paramedic.model", prototest::PersonGltf("paramedicput"));
        // the weapon models the tests name, below the weapon folder
        for (const char* weapon :
             {"pistol.model", "..pistol.model", "Weapons/pistol.model", "Weapons/rifle.model"})
            WriteData(std::string("Models/Objects/") + weapon, prototest::BoxGltf(2.0f, 10.0f, 2.0f));
        // The fixture keeps these prototypes itself and hands out raw pointers to them, both to
        // Know and to the persons built from them.
        mMedics = MakePrototype(kMedicsFile, u"medics");
        mMedicsInjured = MakePrototype(kMedicsInjuredFile, u"medicsInjured");
        EPrototypeManager::GetInstance()->ScanPrototypes();
        Know(kMedicsFile, mMedics.get());
        Know(kMedicsInjuredFile, mMedicsInjured.get());
    }

    void TearDown() override
    {
        // The order matters. The test's own persons go while the scene and its actors still exist,
        // then the scene's persons, then the game. The prototypes are freed after the base's
        // teardown, because persons hold raw pointers to them until they are gone.
        mOwned.clear();
        // the persons take their entities out of the kit's game first
        mScene->Clear();
        EArchiveStringTable::Destroy();
        QOR::Game::Destroy();
        PrototypeTest::TearDown();
        mMedics.reset();
        mMedicsInjured.reset();
        mWalker.reset();
    }

    // Both medics prototypes are alike except for name and file. Role squad is what makes the
    // casts to PersonRoleSquad in the tests valid, and gender 1 is what a chunk read later turns
    // into the text "Woman".
    static std::unique_ptr<EPersonPrototype> MakePrototype(const char* file, const char16_t* name)
    {
        auto prototype = std::make_unique<EPersonPrototype>(BLWString(u"mod:Prototypes/Persons/Ambulance"),
                                                            BLWString(name), BLWString(file));
        prototype->mModelName = BLWString(u"mod:Models/Objects/paramedic.model");
        prototype->mRole = kPersonRoleSquad;
        prototype->mGender = 1;
        PrototypeAnimation animation;
        animation.mName = BLString("paramedicput");
        prototype->InsertAnimation(animation);
        return prototype;
    }

    // A person the test keeps (never registered).
    EPerson* Own(EPerson* person)
    {
        // Takes ownership and returns the same pointer, so a test can create, own and use a person
        // in one expression. TearDown deletes it, before the scene is cleared.
        mOwned.emplace_back(person);
        return person;
    }
    // Hands the person to the scene, which must answer with that same pointer; any other answer
    // means it was not accepted. Do not pass a registered person to Own as well.
    EPerson* Register(EPerson* person)
    {
        EXPECT_EQ(mScene->AddActor(person, false), person);
        return person;
    }

    BLWString OsPath(const std::string& name) const { return FSDevice::FromOsPath(Path(name).string()); }

    std::string WriteChunk(EPerson& person)
    {
        BLFile* out = BLFileSystem::GetInstance()->Open(OsPath("chunk.bin"), BLFM_WRITE, false, 0);
        EXPECT_TRUE(person.WriteMapData(out));
        // Closed before the file is read back, so that everything written is in it.
        BLFileSystem::GetInstance()->Close(out);
        return ReadFile("chunk.bin");
    }
    // The generic object's part of the person's chunk alone.
    std::string WriteGenericChunk(EPerson& person)
    {
        BLFile* out = BLFileSystem::GetInstance()->Open(OsPath("generic.bin"), BLFM_WRITE, false, 0);
        // The qualified call bypasses the person's override and yields just the leading part of a
        // chunk. Tests append a hand-built person part to these bytes, and the cut test uses their
        // length as the place where the person's own data starts.
        EXPECT_TRUE(person.EGenericObject::WriteMapData(out));
        BLFileSystem::GetInstance()->Close(out);
        return ReadFile("generic.bin");
    }
    // Reads the bytes into a new default person; it is the scene's when the
    // read succeeded, the test's otherwise. left gets the bytes not taken.
    EPerson* ReadChunk(const std::string& bytes, bool* ok, int64_t* left = nullptr)
    {
        // The bytes go through a real file, so the reader sees a genuine end of data when the
        // record is cut short.
        WriteFile("in.bin", bytes);
        BLFile* in = BLFileSystem::GetInstance()->Open(OsPath("in.bin"), BLFM_READ, false, 0);
        auto* person = new EPerson();
        *ok = person->ReadMapData(in);
        // Asked before the close, while the file still knows its position. A test that expects 0
        // here proves that the reader took exactly the bytes of the record, dropped parts
        // included.
        if (left != nullptr)
            *left = in->GetBytesLeft();
        BLFileSystem::GetInstance()->Close(in);
        // On success the read has already put the person into the scene, so owning it here too
        // would delete it twice. On failure nobody else has it, and without this it would leak.
        if (!*ok)
            Own(person);
        return person;
    }

    // A source person of the medics prototype with every chunk field set.
    EPerson* MakeChunkSource()
    {
        // The values below also decide the bytes of the committed sample chunk. Changing one of
        // them, or adding a field, makes the sample test fail until the sample is written anew.
        EPerson* person = Own(new EPerson(mMedics.get()));
        // The identifier is set without adding the source to the scene. So 77 stays free there,
        // and the person read from the chunk can register under it and be found by it.
        person->SetId(77);
        person->mEquipment = 3;
        person->mLifeState = kPersonInjured;
        person->mEnergy = 0.0f;
        person->mLife = 512.0f;
        person->mInjuryKind = kDamageShot;
        // Entry 1 stays 0 between two set ones, so a reader that shifts or merges the entries is
        // noticed.
        person->mContaminated[0] = 1;
        person->mContaminated[2] = 1;
        // Each entry gets its own value, 10 for index 0 up to 80 for index 7, so swapped indices
        // show.
        for (int32_t k = 0; k < 8; ++k)
            person->mResistance[k] = 10.0f * static_cast<float>(k + 1);
        person->mLifeLossRate = 3.5f;
        person->mContaminationDamageRate = 4.5f;
        person->mHealRate = 11.0f;
        person->mLeavesBloodSpots = true;
        person->mPathName = BLWString(u"walk");
        person->mEscapePathName = BLWString(u"flee");
        // The cast holds because the medics prototype gives the person the squad role. A prototype
        // with another role would make it undefined behaviour.
        static_cast<PersonRoleSquad*>(person->GetRole())->mBehaviour = 3;
        person->GetRole()->mEscapeMode = 1;
        person->mUseDefaultMessagePool = 0;
        person->mMessagePool = BLString("witnesses");
        person->mJumpCount = 4;
        person->mAirborneCount = 2;
        person->mKeepPosition = 1;
        return person;
    }

    // Hand-built person parts after a generic part.
    static RecordBytes Pairs(const std::vector<std::pair<int32_t, uint8_t>>& pairs)
    {
        // Layout is a count, then for each pair a 4-byte index and a 1-byte value. The index is
        // written as given, without a range check, so a test can place an entry the person has no
        // slot for.
        RecordBytes b;
        b.Int(static_cast<int32_t>(pairs.size()));
        for (const auto& [index, value] : pairs)
            b.Int(index).Byte(value);
        return b;
    }
    static RecordBytes Resistances(const std::vector<std::pair<int32_t, float>>& pairs)
    {
        // Same layout as Pairs but with a float as the value, which makes 8 bytes a pair.
        RecordBytes b;
        b.Int(static_cast<int32_t>(pairs.size()));
        for (const auto& [index, value] : pairs)
            b.Int(index).Float(value);
        return b;
    }
    static std::vector<std::pair<int32_t, float>> EightResistances()
    {
        // Index k carries k + 1, so index 3 reads back as 4. No entry is 0, which keeps a read
        // value apart from a zeroed one.
        std::vector<std::pair<int32_t, float>> r;
        for (int32_t k = 0; k < 8; ++k)
            r.emplace_back(k, 1.0f + static_cast<float>(k));
        return r;
    }

    // The save state of the person in a memory archive.
    static std::unique_ptr<EMemoryArchive> Save(EPerson& person)
    {
        auto archive = std::make_unique<EMemoryArchive>();
        // The version must be set before the state is written, and the reading archive must be
        // given the same one.
        archive->SetVersion(kSaveVersion);
        EXPECT_TRUE(person.SerializeTo(archive.get()));
        return archive;
    }
    // The first bits of a written archive, readable from their start.
    static std::unique_ptr<EMemoryArchive> Cut(EMemoryArchive& archive, int32_t bits)
    {
        // Sizes are in bits here. Adding 7 before dividing by 8 rounds up to whole bytes, and one
        // spare byte follows: 13 bits give 20 / 8 = 2, plus 1, so 3 bytes.
        std::vector<uint8_t> bytes(static_cast<size_t>(archive.GetSize() + 7) / 8 + 1);
        archive.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
        auto cut = std::make_unique<EMemoryArchive>();
        // Only the wanted number of bits goes over, so the cut can end in the middle of a byte.
        cut->AppendBits(bytes.data(), bits);
        EMemoryArchive* readable = new EMemoryArchive(*cut->GetStream());
        readable->SetVersion(kSaveVersion);
        return std::unique_ptr<EMemoryArchive>(readable);
    }
    static std::unique_ptr<EMemoryArchive> Readable(EMemoryArchive& archive)
    {
        // A new archive over the written stream starts reading at the beginning, while the written
        // one is left as it is for further cuts.
        auto readable = std::make_unique<EMemoryArchive>(*archive.GetStream());
        readable->SetVersion(kSaveVersion);
        return readable;
    }
    // Reads a save state as the scene's save reader does.
    bool Load(EPerson& person, EMemoryArchive& archive)
    {
        // The flag belongs to the scene and outlasts the call. It is taken back after a failed
        // read as well as a good one, or later steps of the test would still count as reading a
        // save game.
        mScene->SetReadingSaveGame(true);
        const bool ok = person.SerializeFrom(&archive);
        mScene->SetReadingSaveGame(false);
        return ok;
    }

    std::unique_ptr<EPersonPrototype> mMedics;
    std::unique_ptr<EPersonPrototype> mMedicsInjured;
    // Holds the persons that are not in the scene. It must be emptied before the prototypes above
    // are freed, which TearDown does.
    std::vector<std::unique_ptr<EPerson>> mOwned;
    // the walking person's prototype of the animation test
    std::unique_ptr<EPersonPrototype> mWalker;
};

// ---- Map chunk

TEST_F(PersonPersistenceTest, AChunkReadsBackEveryFieldAndWaitsWithTheHouse)
{
    auto* house = new EOpenHouse();
    ASSERT_EQ(mScene->AddActor(house, false), house);
    EPerson* source = MakeChunkSource();
    // The house is set just for the writing, so that its identifier lands in the chunk. The source
    // lets go of it again before the read, which leaves the read person as the one to be linked
    // later.
    source->SetHouse(house);
    const std::string bytes = WriteChunk(*source);
    source->SetHouse(nullptr);

    bool ok = false;
    // Starts at -1, so that the check for 0 below cannot pass on a value nobody wrote.
    int64_t left = -1;
    EPerson* read = ReadChunk(bytes, &ok, &left);
    ASSERT_TRUE(ok);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(mScene->GetPerson(77), read);
    EXPECT_EQ(read->GetPrototype(), mMedics.get());
    EXPECT_EQ(read->mEquipment, 3);
    EXPECT_EQ(read->mLifeState, kPersonInjured);
    EXPECT_EQ(read->mEnergy, 0.0f);
    EXPECT_EQ(read->mLife, 512.0f);
    EXPECT_EQ(read->mInjuryKind, kDamageShot);
    EXPECT_EQ(read->mContaminated[0], 1);
    EXPECT_EQ(read->mContaminated[1], 0);
    EXPECT_EQ(read->mContaminated[2], 1);
    for (int32_t k = 0; k < 8; ++k)
        EXPECT_EQ(read->mResistance[k], 10.0f * static_cast<float>(k + 1)) << k;
    EXPECT_EQ(read->mLifeLossRate, 3.5f);
    EXPECT_EQ(read->mContaminationDamageRate, 4.5f);
    EXPECT_EQ(read->mHealRate, 11.0f);
    EXPECT_TRUE(read->mLeavesBloodSpots);
    EXPECT_STREQ(read->mPathName.ToNarrow().GetText(), "walk");
    EXPECT_STREQ(read->mEscapePathName.ToNarrow().GetText(), "flee");
    ASSERT_EQ(read->GetRoleType(), kPersonRoleSquad);
    EXPECT_EQ(read->GetRole()->GetBehaviour(), 3);
    EXPECT_EQ(read->GetRole()->mEscapeMode, 1);
    EXPECT_EQ(read->mUseDefaultMessagePool, 0);
    EXPECT_STREQ(read->mMessagePool.GetText(), "witnesses");
    EXPECT_EQ(read->mJumpCount, 4);
    EXPECT_EQ(read->mAirborneCount, 2);
    EXPECT_EQ(read->mKeepPosition, 1);
    // what the chunk does not carry keeps its default
    EXPECT_EQ(read->mMaxEnergy, 1000.0f);
    EXPECT_EQ(read->mMaxLife, 1000.0f);
    // the after-read steps
    EXPECT_STREQ(read->mGender.GetText(), "Woman");
    EXPECT_TRUE(read->mOnlookersOnHurt);
    EXPECT_EQ(read->GetFlags() & kObjectFlagShootable, 0u);
    EXPECT_EQ(mScene->GetBloodSpots().size(), 1u);
    // the house waits for the map loader
    EXPECT_EQ(read->mMapHouseId, house->GetId());
    EXPECT_EQ(read->GetHouseRef(), -1);
    read->ResolveHouse();
    EXPECT_EQ(read->GetHouseRef(), house->GetId());
    EXPECT_EQ(read->mMapHouseId, -1);
}

TEST_F(PersonPersistenceTest, AVersion258ChunkKeepsTheDefaultRole)
{
    EPerson* source = MakeChunkSource();
    RecordBytes part;
    // In this version the life state follows the version number directly. From the later layouts
    // used below, an equipment number stands between the two.
    part.Int(258).Int(kPersonInjured).Float(0.0f).Float(300.0f).Int(kDamageFire);
    // Six plain bytes without count or index: the three contaminations 1, 0, 1, then three that
    // are dropped. The value 9 would be seen below if the second three were taken for the first.
    part.Byte(1).Byte(0).Byte(1).Byte(9).Byte(9).Byte(9);
    // Eight bare floats in index order, again without count or index. Index 7 holds 5 * 7 = 35.
    for (int32_t k = 0; k < 8; ++k)
        part.Float(5.0f * static_cast<float>(k));
    part.Float(1.0f).Float(2.0f).Float(3.0f).Byte(0).Narrow("walk").Narrow("flee");
    // a gangster's old role data: 40 bytes, dropped
    part.Int(kPersonRoleGangster);
    // Ten integers of 4 bytes make up the 40. Their value is large, so it would stand out in any
    // field that picked it up, and the check that no bytes are left shows the reader stepped over
    // all of them.
    for (int32_t k = 0; k < 10; ++k)
        part.Int(0x7fffffff);

    bool ok = false;
    int64_t left = -1;
    EPerson* read = ReadChunk(WriteGenericChunk(*source) + part.Str(), &ok, &left);
    ASSERT_TRUE(ok);
    EXPECT_EQ(left, 0);
    // The source's prototype asks for the squad role and the record names the gangster one, yet
    // the person ends up with neither.
    EXPECT_EQ(read->GetRoleType(), kPersonRoleCivilian);
    EXPECT_EQ(read->GetFlags() & kObjectFlagShootable, 0u);
    EXPECT_EQ(read->mLifeState, kPersonInjured);
    EXPECT_EQ(read->mLife, 300.0f);
    EXPECT_EQ(read->mInjuryKind, kDamageFire);
    EXPECT_EQ(read->mContaminated[0], 1);
    EXPECT_EQ(read->mContaminated[1], 0);
    EXPECT_EQ(read->mContaminated[2], 1);
    EXPECT_EQ(read->mResistance[7], 35.0f);
    EXPECT_EQ(read->mHealRate, 3.0f);
    EXPECT_STREQ(read->mPathName.ToNarrow().GetText(), "walk");
    EXPECT_STREQ(read->mEscapePathName.ToNarrow().GetText(), "flee");
    // no equipment before version 260
    EXPECT_EQ(read->mEquipment, 0);
}

TEST_F(PersonPersistenceTest, AVersion261AnimalReadsItsEscapeByteOnly)
{
    EPerson* source = MakeChunkSource();
    RecordBytes part;
    // Version 261 has the equipment number after the version. Contaminations and resistances now
    // come as a count with indexed pairs.
    part.Int(261).Int(0).Int(kPersonHealthy).Float(900.0f).Float(1000.0f).Int(0);
    // the first block counts; the second one (below 268) is dropped
    part.Int(3).Int(0).Byte(1).Int(1).Byte(0).Int(2).Byte(0);
    // The dropped block holds the opposite of the first, 0, 1, 1 against 1, 0, 0. Were it to win,
    // every contamination check below would fail.
    part.Int(0).Byte(0).Int(1).Byte(1).Int(2).Byte(1);
    const RecordBytes resistances = Resistances(EightResistances());
    std::string bytes = part.Str() + resistances.Str();
    RecordBytes rest;
    rest.Float(1.0f).Float(2.0f).Float(3.0f).Byte(0).Narrow("graze").Narrow("");
    // no role version below 263; the animal's escape byte, then the pool
    rest.Int(kPersonRoleAnimal).Byte(1).Byte(0).Narrow("barn");
    bytes += rest.Str();

    bool ok = false;
    int64_t left = -1;
    EPerson* read = ReadChunk(WriteGenericChunk(*source) + bytes, &ok, &left);
    ASSERT_TRUE(ok);
    EXPECT_EQ(left, 0);
    ASSERT_TRUE(read->IsAnimal());
    EXPECT_EQ(read->GetRole()->mEscapeMode, 1);
    // The record holds no behaviour for an animal, so it stays 0. A reader that expected one would
    // take the message pool's bytes for it and leave the rest out of step.
    EXPECT_EQ(read->GetRole()->GetBehaviour(), 0);
    EXPECT_EQ(read->mEnergy, 900.0f);
    EXPECT_EQ(read->mContaminated[0], 1);
    EXPECT_EQ(read->mContaminated[1], 0);
    EXPECT_EQ(read->mContaminated[2], 0);
    EXPECT_EQ(read->mResistance[3], 4.0f);
    EXPECT_STREQ(read->mPathName.ToNarrow().GetText(), "graze");
    EXPECT_EQ(read->mUseDefaultMessagePool, 0);
    EXPECT_STREQ(read->mMessagePool.GetText(), "barn");
    // The record ends with the message pool. A house identifier comes with later versions, so the
    // field must keep its -1 and not be asked of the file.
    EXPECT_EQ(read->mMapHouseId, -1);
}

TEST_F(PersonPersistenceTest, PairsWithUnknownIndicesAreReadAndDropped)
{
    EPerson* source = MakeChunkSource();
    RecordBytes part;
    part.Int(269).Int(0).Int(kPersonHealthy).Float(1000.0f).Float(1000.0f).Int(0);
    // a contamination count of 4: the fourth pair is read and dropped
    std::string bytes = part.Str() + Pairs({{0, 0}, {1, 1}, {2, 0}, {3, 1}}).Str();
    auto resistances = EightResistances();
    // Ten pairs in all. Indices 8 and -1 lie just outside the eight slots 0 to 7, one on each
    // side, so storing either would write outside the array.
    resistances.emplace_back(8, 999.0f);
    resistances.emplace_back(-1, 999.0f);
    bytes += Resistances(resistances).Str();
    RecordBytes rest;
    rest.Float(1.0f).Float(2.0f).Float(3.0f).Byte(0).Wide("").Wide("");
    // The role part: its own version 257, the role type, the escape byte, then behaviour 2. That
    // the 2 arrives below proves the dropped pairs were still consumed to the byte.
    rest.Int(257).Int(kPersonRoleCivilian).Byte(0).Int(2);
    rest.Byte(1).Narrow("").Int(0).Int(0).Byte(0).Int(-1);
    bytes += rest.Str();

    bool ok = false;
    int64_t left = -1;
    EPerson* read = ReadChunk(WriteGenericChunk(*source) + bytes, &ok, &left);
    ASSERT_TRUE(ok);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(read->mContaminated[0], 0);
    EXPECT_EQ(read->mContaminated[1], 1);
    EXPECT_EQ(read->mContaminated[2], 0);
    for (int32_t k = 0; k < 8; ++k)
        EXPECT_EQ(read->mResistance[k], 1.0f + static_cast<float>(k)) << k;
    EXPECT_EQ(read->GetRole()->GetBehaviour(), 2);
}

TEST_F(PersonPersistenceTest, DamagedAndRefusedChunksFail)
{
    EPerson* source = MakeChunkSource();
    const std::string generic = WriteGenericChunk(*source);
    const std::string whole = WriteChunk(*source);
    ASSERT_GT(whole.size(), generic.size());

    // a newer version
    {
        mConsole->Forget();
        RecordBytes newer;
        // One above 269, the version the current writer's sample carries. The refusal must come
        // with a console message and not just a false result.
        newer.Int(270).Int(0);
        bool ok = true;
        ReadChunk(generic + newer.Str(), &ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(mConsole->Has("?Invalid person version."));
    }
    // every cut through the person's part
    for (size_t size = generic.size(); size < whole.size(); ++size)
    {
        bool ok = true;
        ReadChunk(whole.substr(0, size), &ok);
        EXPECT_FALSE(ok) << size;
    }
    // counts that the record cannot hold, and an unknown role type
    const auto withHead = [&](const RecordBytes& tail)
    {
        RecordBytes head;
        // A valid start up to the injury kind. The tail therefore begins at the contamination
        // count, and whatever makes the read fail must lie in the tail.
        head.Int(269).Int(0).Int(0).Float(1.0f).Float(1.0f).Int(0);
        return generic + head.Str() + tail.Str();
    };
    // Contamination counts that are huge or negative, then a resistance count of 0x20000000. At 8
    // bytes a pair that is 2 to the power of 32, which becomes 0 in 32 bits, so a size check in
    // that width would let it pass. The last tail is well formed up to its role type 9.
    for (const RecordBytes& tail :
         {RecordBytes().Int(0x7fffffff), RecordBytes().Int(-1), RecordBytes().Int(0).Int(0x20000000).Int(0),
          RecordBytes()
              .Int(0)
              .Int(0)
              .Float(1)
              .Float(1)
              .Float(1)
              .Byte(0)
              .Wide("")
              .Wide("")
              .Int(257)
              .Int(9)
              .Byte(0)})
    {
        bool ok = true;
        ReadChunk(withHead(tail), &ok);
        EXPECT_FALSE(ok);
    }
    // All the reads above used the source's identifier. Finding nobody under it shows that a
    // failed read leaves no half-read person in the scene.
    EXPECT_EQ(mScene->GetPerson(77), nullptr);

    // the identifier belongs to another actor: the scene does not hand this
    // person back
    auto* other = new EPerson();
    other->SetId(77);
    ASSERT_EQ(mScene->AddActor(other, false), other);
    bool ok = true;
    ReadChunk(whole, &ok);
    EXPECT_FALSE(ok);
    // The person that was there first keeps its place. The refused one went to mOwned inside
    // ReadChunk.
    EXPECT_EQ(mScene->GetPerson(77), other);
}

// ---- Save state

TEST_F(PersonPersistenceTest, ASaveReadsBackWithEquipmentDangersWeaponAndContaminations)
{
    auto* vehicle = new EVehicle();
    ASSERT_EQ(mScene->AddActor(vehicle, false), vehicle);
    EPerson* source = Register(new EPerson(mMedics.get()));
    EFireObject* fire = EActor::AsFireObject(mScene->CreateFireObject(true));
    ASSERT_NE(fire, nullptr);
    source->mFireObject = fire;
    fire->SetOwner(source);
    // a gun
    source->mEquipment = 0x40;
    source->mLifeState = kPersonDying;
    source->mMaxEnergy = 800.0f;
    // A life below zero must come back as it is, not raised to 0.
    source->mLife = -12.0f;
    source->mContaminated[1] = 1;
    source->mWeaponModelName = BLWString(u"Weapons/pistol.model");
    PersonDanger danger;
    danger.mStrength = 0.75f;
    danger.mDirection = kit::Vector(0.0f, 1.0f, 0.0f);
    danger.mType = 5;
    danger.mSourceId = 31;
    source->mDangers.push_back(danger);
    // push_back stores a copy, so the second danger equals the first in all but its type, and
    // changing the local here does not touch the first.
    danger.mType = 11;
    source->mDangers.push_back(danger);
    source->SetVehicle(vehicle);
    source->mGender = BLString("Kid");
    source->mFleeDirection = kit::Vector(1.0f, 2.0f, 3.0f);
    source->mEscapeIconSuppressed = 1;
    source->mFollowedPersonId = 9;
    source->mUpgradeLevel = 2;
    // held by a mission's script
    source->SetScriptState(1);
    static_cast<PersonRoleSquad*>(source->GetRole())->mDogState = 4;
    // The links to the vehicle and the fire object are still in place at this point and so enter
    // the state. Loading finds both actors in the scene, which is why they were added to it above.
    auto saved = Save(*source);
    // the scene reads the save game into a new world: nobody owns the fire
    // object yet
    source->mFireObject = nullptr;
    fire->SetOwner(nullptr);

    // Built without a prototype. The squad role and all else checked below has to come from the
    // saved state.
    EPerson* read = Own(new EPerson());
    auto in = Readable(*saved);
    ASSERT_TRUE(Load(*read, *in));
    EXPECT_EQ(read->mEquipment, 0x40);
    EXPECT_EQ(read->mLifeState, kPersonDying);
    EXPECT_EQ(read->mMaxEnergy, 800.0f);
    EXPECT_EQ(read->mLife, -12.0f);
    ASSERT_EQ(read->GetRoleType(), kPersonRoleSquad);
    // The cast relies on the role check just before it, which ends the test if the type is wrong.
    EXPECT_EQ(static_cast<PersonRoleSquad*>(read->GetRole())->mDogState, 4);
    EXPECT_EQ(read->mFireObject, fire);
    EXPECT_EQ(fire->GetOwner(), read);
    EXPECT_EQ(fire->GetHeatReceiver(), read);
    EXPECT_EQ(read->GetVehicle(), vehicle);
    ASSERT_EQ(read->mDangers.size(), 2u);
    EXPECT_EQ(read->mDangers[0].mStrength, 0.75f);
    EXPECT_EQ(read->mDangers[0].mDirection.y, 1.0f);
    EXPECT_EQ(read->mDangers[0].mSourceId, 31);
    EXPECT_EQ(read->mDangers[1].mType, 11);
    EXPECT_STREQ(read->mWeaponModelName.ToNarrow().GetText(), "Weapons/pistol.model");
    EXPECT_EQ(read->mContaminated[1], 1);
    EXPECT_STREQ(read->mGender.GetText(), "Kid");
    EXPECT_EQ(read->mFleeDirection.z, 3.0f);
    EXPECT_EQ(read->mEscapeIconSuppressed, 1);
    EXPECT_EQ(read->mFollowedPersonId, 9);
    EXPECT_EQ(read->mUpgradeLevel, 2);
    EXPECT_EQ(read->GetScriptState(), 1);
    EXPECT_EQ(read->mSpecialContaminationIcon, nullptr);
    // The fire object is the scene's and outlives this person, which TearDown deletes first. The
    // links are cut on both sides, so that neither is left pointing at the other during the
    // teardown.
    read->mFireObject = nullptr;
    fire->SetOwner(nullptr);
    fire->SetHeatReceiver(nullptr);
}

TEST_F(PersonPersistenceTest, TheShadowCopyTakesNoFireObjectEntityOrIcon)
{
    EPerson* source = Register(new EPerson(mMedics.get()));
    EFireObject* fire = EActor::AsFireObject(mScene->CreateFireObject(true));
    source->mFireObject = fire;
    fire->SetOwner(source);
    fire->SetHeatReceiver(source);
    source->mEquipment = 2;
    source->mContaminated[0] = 1;
    source->mWeaponModelName = BLWString(u"pistol.model");

    for (const int32_t gameType : {0, 3})
    {
        // The game is created anew for each game type and destroyed at the end of the pass, so the
        // second type does not meet the first one's game.
        QOR::Game::Create()->SetGameType(gameType);
        const bool matchRunning = IsMatchRunningGameType(gameType);
        mScene->MakeNetworkCopy(source);
        EPerson* copy = EActor::AsPerson(source->GetNetCopy());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->mFireObject, nullptr);
        // The copy holds no fire object but may remember the identifier last sent. In a game type
        // that counts as a running match it starts at -1, otherwise at the identifier of the
        // person's fire object.
        EXPECT_EQ(copy->mSentFireObjectId, matchRunning ? -1 : fire->GetId()) << gameType;
        EXPECT_EQ(copy->mEquipment, 2);
        // Equipment is copied as a number alone. The model that shows it in the scene stays with
        // the original.
        EXPECT_EQ(copy->GetEquipmentEntity(), nullptr);
        EXPECT_STREQ(copy->mWeaponModelName.ToNarrow().GetText(), "pistol.model");
        EXPECT_EQ(copy->mContaminated[0], 1);
        EXPECT_EQ(copy->mContaminationIcon, nullptr);
        // letting the copy go leaves the person's fire object alone
        mScene->ReleaseNetworkCopy(source);
        EXPECT_EQ(fire->GetOwner(), source);
        EXPECT_EQ(fire->GetHeatReceiver(), source);
        QOR::Game::Destroy();
    }
}

TEST_F(PersonPersistenceTest, AnOwnFireObjectThatIsMissingOrTakenFailsTheRead)
{
    EPerson* source = Register(new EPerson(mMedics.get()));
    EPerson* other = Register(new EPerson(mMedics.get()));
    EFireObject* fire = EActor::AsFireObject(mScene->CreateFireObject(true));
    source->mFireObject = fire;
    fire->SetOwner(other);
    // Saved while the fire object belongs to the other person, who still has it when the state is
    // loaded. The reader must refuse it and not take it away.
    auto taken = Save(*source);
    source->mFireObject = nullptr;
    // a fire object that is gone
    EFireObject* gone = EActor::AsFireObject(mScene->CreateFireObject(true));
    source->mFireObject = gone;
    auto missing = Save(*source);
    // Let go before the removal below, as the source would otherwise keep a pointer to a removed
    // actor. The state was saved while the object existed, so it names an identifier that leads
    // nowhere by the time it is loaded.
    source->mFireObject = nullptr;
    mScene->RemoveActor(gone);

    for (EMemoryArchive* archive : {taken.get(), missing.get()})
    {
        EPerson* read = Own(new EPerson());
        auto in = Readable(*archive);
        EXPECT_FALSE(Load(*read, *in));
        EXPECT_EQ(read->mFireObject, nullptr);
    }
    EXPECT_EQ(fire->GetOwner(), other);
    fire->SetOwner(nullptr);
}

TEST_F(PersonPersistenceTest, ACarryingParamedicMovesToTheStretcherPrototype)
{
    struct Case
    {
        EPersonPrototype* prototype;
        int32_t carried;
        const char* expected;
    };
    // The change is asked for just in the first case. In the second the person already has the
    // injured variant, and in the third -1 means nobody is carried.
    const Case cases[] = {
        {mMedics.get(), 12, "mod:Prototypes/Persons/Ambulance/medicsinjured.k7p"},
        {mMedicsInjured.get(), 12, nullptr},
        {mMedics.get(), -1, nullptr},
    };
    for (const Case& c : cases)
    {
        EPerson* source = Own(new EPerson(c.prototype));
        source->mCarriedPersonId = c.carried;
        auto saved = Save(*source);
        auto* read = new RecordingPerson(c.prototype);
        Own(read);
        // what the generic part of the state restores
        read->mCarriedPersonId = c.carried;
        auto in = Readable(*saved);
        ASSERT_TRUE(Load(*read, *in));
        if (c.expected == nullptr)
        {
            EXPECT_TRUE(read->changes.empty());
            continue;
        }
        ASSERT_EQ(read->changes.size(), 1u);
        EXPECT_EQ(read->changes[0], c.expected);
    }

    // the variant's name from the file's parts, and only inside the tree
    BLWString out(u"unchanged");
    EXPECT_TRUE(EPerson::GetInjuredVariantFile(BLWString(u"base:Prototypes/Persons/doc.k7p"), out));
    EXPECT_STREQ(out.ToNarrow().GetText(), "base:Prototypes/Persons/docinjured.k7p");
    EXPECT_TRUE(EPerson::GetInjuredVariantFile(BLWString(u"mod:doc.k7p"), out));
    EXPECT_STREQ(out.ToNarrow().GetText(), "mod:docinjured.k7p");
    // In order: a name that already ends in the word, whatever its case; a prefix that is not
    // accepted; no prefix; a path that climbs out of the tree. Each refusal must leave the output
    // string as it was.
    for (const char16_t* refused : {u"mod:Prototypes/MEDICSINJURED.k7p", u"local:medics.k7p", u"medics.k7p",
                                    u"mod:../../outside/medics.k7p"})
    {
        out = BLWString(u"unchanged");
        EXPECT_FALSE(EPerson::GetInjuredVariantFile(BLWString(refused), out))
            << BLWString(refused).ToNarrow().GetText();
        EXPECT_STREQ(out.ToNarrow().GetText(), "unchanged");
    }
}

// A person of a model with the sequences idle, walk, run and wave (2 s
// each), "idle" the prototype's default.
TEST_F(PersonPersistenceTest, AWalkOrARunPlaysOnLoopedAfterALoadAndNothingElseDoes)
{
    WriteData("Models/Objects/walker.model", prototest::PersonGltf({"idle", "walk", "run", "wave"}));
    mWalker = std::make_unique<EPersonPrototype>(BLWString(u"mod:Prototypes/Persons/Civilians"),
                                                 BLWString(u"walker"),
                                                 BLWString(u"mod:Prototypes/Persons/Civilians/walker.k7p"));
    EPersonPrototype* walker = mWalker.get();
    walker->mModelName = BLWString(u"mod:Models/Objects/walker.model");
    for (const char* name : {"idle", "walk", "run", "wave"})
    {
        PrototypeAnimation animation;
        animation.mName = BLString(name);
        // Mode 0 sets wave apart from the other three, which have mode 1.
        animation.mMode = std::string(name) == "wave" ? 0 : 1;
        walker->InsertAnimation(animation);
    }
    walker->SetDefaultAnimation("idle");
    Know("mod:Prototypes/Persons/Civilians/walker.k7p", walker);

    const struct
    {
        const char* saved;
        // A walk and a run survive the load. The wave falls back to the default idle, and so does
        // "none", a name the prototype has no animation for.
        const char* loaded;
    } kCases[] = {{"walk", "walk"}, {"run", "run"}, {"wave", "idle"}, {"none", "idle"}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.saved);
        EPerson* source = Own(new EPerson(walker));
        source->mCurrentAnimation = walker->GetAnimations().FindValue(BLString(c.saved));
        // the record's own marks stay as it restores them
        source->mIdlePlaying = 1;
        source->mWaitForAnimation = true;
        auto saved = Save(*source);

        EPerson* read = Own(new EPerson());
        auto in = Readable(*saved);
        ASSERT_TRUE(Load(*read, *in));
        ASSERT_NE(read->GetEntity(), nullptr);
        EXPECT_STREQ(read->GetCurrentAnimationName().GetText(), c.loaded);
        EXPECT_TRUE(read->mAnimationLooped);
        EXPECT_EQ(read->mIdlePlaying, 1);
        EXPECT_TRUE(read->mWaitForAnimation);
        // looped: still playing well past the sequence's 2 s
        for (int32_t step = 0; step < 10; ++step)
            read->GetEntity()->HandleAnimations(0.5f);
        EXPECT_FALSE(read->IsAnimationFinished());
        // what the load made of the record is what the next save writes
        EPerson* again = Own(new EPerson());
        // The second round trip starts from the loaded person, not from the source. For the wave
        // this means idle is what gets saved and read again.
        auto resaved = Save(*read);
        auto reread = Readable(*resaved);
        ASSERT_TRUE(Load(*again, *reread));
        EXPECT_STREQ(again->GetCurrentAnimationName().GetText(), c.loaded);
    }
}

TEST_F(PersonPersistenceTest, TruncatedSaveRecordsFail)
{
    EPerson* source = Own(new EPerson(mMedics.get()));
    source->mDangers.resize(3);
    source->mWeaponModelName = BLWString(u"pistol.model");
    auto saved = Save(*source);
    const int32_t bits = saved->GetSize();
    // Steps of 7 bits keep the loop short and still move the cut through every position within a
    // byte: 0, 7, 14, 21 and so on leave 0, 7, 6, 5 bits over.
    for (int32_t size = 0; size < bits; size += 7)
    {
        EPerson* read = Own(new EPerson());
        auto cut = Cut(*saved, size);
        EXPECT_FALSE(Load(*read, *cut)) << size;
    }
    EPerson* read = Own(new EPerson());
    // The full length goes through the same helper and must load. This shows that the failures
    // above come from the missing bits and not from the cutting itself.
    auto in = Cut(*saved, bits);
    EXPECT_TRUE(Load(*read, *in));
    EXPECT_EQ(read->mDangers.size(), 3u);
}

TEST_F(PersonPersistenceTest, AFileArchiveReadsBackAndACutOneFails)
{
    EPerson* source = Own(new EPerson(mMedics.get()));
    source->mPathName = BLWString(u"walk");
    source->mMessagePool = BLString("");
    source->mDangers.resize(2);
    source->mDangers[1].mSourceId = 8;
    {
        // The inner block ends the archive's life before the file is read back below, so that
        // nothing is still held in it.
        EArchive archive;
        ASSERT_TRUE(archive.Create(OsPath("person.vsg").GetText(), nullptr, 0, 1));
        archive.SetVersion(kSaveVersion);
        ASSERT_TRUE(source->SerializeTo(&archive));
    }
    const std::string bytes = ReadFile("person.vsg");
    const auto load = [&](const std::string& content, EPerson& person)
    {
        WriteFile("read.vsg", content);
        EArchive archive;
        // A damaged file may be refused on opening already. That counts as a failed load just like
        // a failure while reading the person.
        if (!archive.Open(OsPath("read.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        archive.SetVersion(kSaveVersion);
        mScene->SetReadingSaveGame(true);
        const bool ok = person.SerializeFrom(&archive);
        mScene->SetReadingSaveGame(false);
        return ok;
    };
    EPerson* read = Own(new EPerson());
    ASSERT_TRUE(load(bytes, *read));
    EXPECT_STREQ(read->mPathName.ToNarrow().GetText(), "walk");
    ASSERT_EQ(read->mDangers.size(), 2u);
    EXPECT_EQ(read->mDangers[1].mSourceId, 8);
    // One byte short, half the file, and a mere 40 bytes, so the damage falls at the end, in the
    // middle and near the start.
    for (size_t size : {bytes.size() - 1, bytes.size() / 2, size_t{40}})
    {
        EPerson* cut = Own(new EPerson());
        EXPECT_FALSE(load(bytes.substr(0, size), *cut)) << size;
    }
}

// The chunk under data/ is what the writer makes and reads back. To
// regenerate it after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='PersonPersistence*Sample*'
TEST_F(PersonPersistenceTest, TheSampleChunkIsTheWritersOwn)
{
    const std::filesystem::path repo = vxtest::SourceDir() / "data/records/person_v269.chunk";
    EPerson* source = MakeChunkSource();
    const std::string bytes = WriteChunk(*source);
    // When regenerating, the file is written before it is read, so the comparison below then
    // passes by itself. Only a run without regeneration tests the format.
    if (vxtest::RegeneratingSamples())
        vxtest::WriteCommittedSample(repo, bytes);
    const std::string committed = vxtest::ReadFileBytes(repo);
    EXPECT_EQ(committed, bytes);
    bool ok = false;
    int64_t left = -1;
    EPerson* read = ReadChunk(committed, &ok, &left);
    ASSERT_TRUE(ok);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(read->GetRoleType(), kPersonRoleSquad);
    EXPECT_STREQ(read->mMessagePool.GetText(), "witnesses");
}

// ---- Network delta

class PersonDeltaTest : public PersonPersistenceTest
{
protected:
    void SetUp() override
    {
        PersonPersistenceTest::SetUp();
        // The server person is in the scene, where network copies are made for it. The client is
        // the test's own and has no copy unless a test makes one.
        mServer = Register(new EPerson());
        mClient = Own(new EPerson());
    }
    // Writes the server's delta in mode 1 and reads it into the client.
    int32_t Send()
    {
        EMemoryArchive out;
        const int32_t result = mServer->NetWriteDelta(&out, 1);
        // Writer and reader share this process's one string table. Clearing it in between takes
        // away what the writer left there, so the reader has to manage with the delta alone.
        if (EArchiveStringTable* table = EArchiveStringTable::GetInstance())
            table->Clear();
        EMemoryArchive in(*out.GetStream());
        mClient->NetReadDelta(&in);
        // The result is the writer's answer. The read side reports nothing, so tests look at the
        // client's fields instead.
        return result;
    }
    // Looked up on each call, because a test may have the copy made anew and an older pointer
    // would then be stale.
    EPerson* Copy() const { return EActor::AsPerson(mServer->GetNetCopy()); }

    EPerson* mServer = nullptr;
    EPerson* mClient = nullptr;
};

TEST_F(PersonDeltaTest, EnergyAndLifeAreSentBeyondTheirThresholds)
{
    struct Case
    {
        // A pointer to member lets one loop drive both energy and life through the same steps.
        float EPerson::*field;
        float from;
        float to;
        int32_t answer;
    };
    // The change counts relative to the old value. From 100, a loss of 4 answers 0, a loss of 6
    // answers 1 and a loss of 21 answers 2. From 0.5 to 0.05 is just 0.45 in absolute terms but
    // nine tenths of the value, hence 2.
    const Case cases[] = {
        {&EPerson::mEnergy, 100.0f, 96.0f, 0}, {&EPerson::mEnergy, 100.0f, 94.0f, 1},
        {&EPerson::mEnergy, 100.0f, 79.0f, 2}, {&EPerson::mEnergy, 0.5f, 0.05f, 2},
        {&EPerson::mLife, 100.0f, 94.0f, 1},   {&EPerson::mLife, 100.0f, 79.0f, 2},
    };
    for (const Case& c : cases)
    {
        mServer->*c.field = c.from;
        mClient->*c.field = c.from;
        // The copy is the base each delta is measured against, so it is made after the old value
        // is set and before the new one.
        mScene->MakeNetworkCopy(mServer);
        mServer->*c.field = c.to;
        EMemoryArchive probe;
        // Mode 0 just asks how pressing the change is. It leaves the copy alone, or the Send after
        // it would find nothing to send. Mode 1 answers 1 for any change it writes, even where
        // mode 0 said 2.
        EXPECT_EQ(mServer->NetWriteDelta(&probe, 0), c.answer) << c.from << " -> " << c.to;
        EXPECT_EQ(Send(), c.answer > 0 ? 1 : 0);
        EXPECT_EQ(mClient->*c.field, c.answer > 0 ? c.to : c.from);
        // An unsent change leaves the copy at the old value. Small losses therefore add up against
        // the last value sent, and a slow drain is sent in the end.
        EXPECT_EQ(Copy()->*c.field, c.answer > 0 ? c.to : c.from);
    }
}

TEST_F(PersonDeltaTest, WeaponNamesThatLeaveTheirFolderAreRefused)
{
    struct Case
    {
        const char16_t* name;
        bool taken;
    };
    // The third name merely begins with two dots; no part of its path is "..", so it is fine.
    // Refused are parent steps at the start or in the middle, with either kind of slash, a file
    // system prefix and a leading slash.
    const Case cases[] = {
        {u"pistol.model", true},        {u"Weapons/rifle.model", true}, {u"..pistol.model", true},
        {u"../../secret.model", false}, {u"a/../../b.model", false},    {u"a\\..\\b.model", false},
        {u"mod:pistol.model", false},   {u"/pistol.model", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(EPerson::IsAcceptedWeaponName(BLWString(c.name)), c.taken)
            << BLWString(c.name).ToNarrow().GetText();
        mScene->MakeNetworkCopy(mServer);
        // Empties the client's weapon from the previous case. A refused name must then leave it
        // empty and not show an older one.
        mClient->RemoveWeapon();
        mServer->mWeaponModelName = BLWString(c.name);
        EMemoryArchive probe;
        // The server sends refused names too. The check is made where the delta is read, which is
        // why the message is looked for after Send.
        EXPECT_EQ(mServer->NetWriteDelta(&probe, 0), 1);
        mConsole->Forget();
        Send();
        EXPECT_STREQ(mClient->mWeaponModelName.ToNarrow().GetText(),
                     c.taken ? BLWString(c.name).ToNarrow().GetText() : "");
        EXPECT_EQ(mConsole->Has("is not taken"), !c.taken);
    }
    EXPECT_FALSE(EPerson::IsAcceptedWeaponName(BLWString(u"")));
}

TEST_F(PersonDeltaTest, ContaminationIdleAndTheWeaponGoThroughTheClientsCopy)
{
    mScene->MakeNetworkCopy(mServer);
    auto* client = Register(new EPerson());
    // The client made in SetUp stays in mOwned and is freed there. This one is the scene's, since
    // it needs a network copy of its own.
    mClient = client;
    mScene->MakeNetworkCopy(client);
    EPerson* clientCopy = EActor::AsPerson(client->GetNetCopy());

    mServer->mContaminated[1] = 1;
    mServer->mIdlePlaying = 1;
    mServer->mWeaponModelName = BLWString(u"pistol.model");
    EMemoryArchive probe;
    EXPECT_EQ(mServer->NetWriteDelta(&probe, 0), 1);
    EXPECT_EQ(Send(), 1);
    EXPECT_EQ(client->mContaminated[1], 1);
    EXPECT_EQ(client->mIdlePlaying, 1);
    EXPECT_EQ(clientCopy->mIdlePlaying, 1);
    EXPECT_STREQ(clientCopy->mWeaponModelName.ToNarrow().GetText(), "pistol.model");
    EXPECT_STREQ(client->mWeaponModelName.ToNarrow().GetText(), "pistol.model");
    // After the send the server's copy has caught up, so asking again finds no difference.
    EXPECT_EQ(mServer->NetWriteDelta(&probe, 0), 0);

    // and off again
    mServer->mContaminated[1] = 0;
    mServer->mWeaponModelName = BLWString();
    EXPECT_EQ(Send(), 1);
    EXPECT_EQ(client->mContaminated[1], 0);
    EXPECT_TRUE(client->mWeaponModelName.IsEmpty());
    EXPECT_TRUE(clientCopy->mWeaponModelName.IsEmpty());
}

TEST_F(PersonDeltaTest, ModeOneItemsAndTheRolesStateLast)
{
    mScene->MakeNetworkCopy(mServer);
    // mode 2 writes the change bits of mode-1 items but neither their value
    // nor the copy
    mServer->mEquipment = 3;
    mServer->mInjuryKind = kDamageBlow;
    {
        EMemoryArchive out;
        EXPECT_EQ(mServer->NetWriteDelta(&out, 2), 1);
        // Mode 2 answered that there is something to send, yet the copy keeps the old values. The
        // change thus stays pending, and the mode-1 Send below still delivers it.
        EXPECT_EQ(Copy()->mEquipment, 0);
        EXPECT_EQ(Copy()->mInjuryKind, 0);
    }
    EXPECT_EQ(Send(), 1);
    EXPECT_EQ(Copy()->mEquipment, 3);
    EXPECT_EQ(mClient->mEquipment, 3);
    EXPECT_EQ(mClient->mInjuryKind, kDamageBlow);

    // a new role type reaches the copy without the role change's effects
    // (a squad member's terrain class)
    mServer->SetRole(kPersonRoleSquad);
    // The role change gives the server's person terrain class 10. The copy takes over the role
    // type but must stay at 9, which shows that its role was set without going through the same
    // steps.
    ASSERT_EQ(mServer->GetTerrainClass(), 10);
    EMemoryArchive probe;
    EXPECT_EQ(mServer->NetWriteDelta(&probe, 0), 2);
    {
        EMemoryArchive out;
        mServer->NetWriteDelta(&out, 1);
    }
    EXPECT_EQ(Copy()->GetRoleType(), kPersonRoleSquad);
    EXPECT_EQ(Copy()->GetTerrainClass(), 9);
    // A fresh copy makes both sides equal again, so the escape mode set next is the one
    // difference.
    mScene->MakeNetworkCopy(mServer);

    // only the escape mode changed: every bit is 0 but the role's two, which
    // the squad role's six unchanged items follow
    mServer->GetRole()->mEscapeMode = 1;
    EXPECT_EQ(mServer->NetWriteDelta(&probe, 0), 2);
    EMemoryArchive out;
    EXPECT_EQ(mServer->NetWriteDelta(&out, 1), 1);
    EMemoryArchive in(*out.GetStream());
    const int32_t bits = out.GetSize();
    ASSERT_GT(bits, 24);
    for (int32_t k = 0; k < bits; ++k)
    {
        bool bit = false;
        ASSERT_EQ(in.ReadBool(&bit), 1);
        // The role comes last and fills the final eight bits: two that are set, then six zeros.
        // With 30 bits in all, positions 22 and 23 would be 1 and the rest 0. An item added after
        // the role or to the squad role shifts these positions.
        EXPECT_EQ(bit, k == bits - 8 || k == bits - 7) << k;
    }
    EXPECT_EQ(Copy()->GetRole()->mEscapeMode, 1);
}

TEST_F(PersonDeltaTest, ABrokenDeltaStopsWhereItBroke)
{
    mScene->MakeNetworkCopy(mServer);
    mServer->mTreated = 1;
    mServer->mEnergy = 10.0f;
    mServer->mPatientId = 4;
    EMemoryArchive out;
    ASSERT_EQ(mServer->NetWriteDelta(&out, 1), 1);
    // everything up to the energy's value, which is cut
    auto whole = Readable(out);
    // The uncut delta comes first, as a check that the patient arrives at all. Without it, a
    // missing patient below would prove nothing.
    mClient->NetReadDelta(whole.get());
    EXPECT_EQ(mClient->mPatientId, 4);

    EPerson* client = Own(new EPerson());
    const int32_t bits = out.GetSize();
    bool stopped = false;
    // The delta shrinks by one bit at a time, and the search ends at the first length that cuts
    // the energy's value. This needs no knowledge of where each item lies.
    for (int32_t size = bits - 1; size > 0 && !stopped; --size)
    {
        auto cut = Cut(out, size);
        // The same client is used for every cut, so the three fields go back to values the delta
        // does not contain. Otherwise an earlier pass could pass for the current one.
        client->mTreated = 0;
        client->mEnergy = 1000.0f;
        client->mPatientId = -1;
        client->NetReadDelta(cut.get());
        // a cut inside the energy's value: the treated flag before it
        // arrived, the energy and the patient after it did not
        if (client->mTreated == 1 && client->mEnergy == 1000.0f)
        {
            EXPECT_EQ(client->mPatientId, -1) << size;
            stopped = true;
        }
    }
    // Without this the test would also succeed if no length ever hit the energy's value and the
    // check in the loop had not run.
    EXPECT_TRUE(stopped);
}

} // namespace
