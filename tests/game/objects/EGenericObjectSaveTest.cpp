// The generic object's save-game record: round trips through a file archive
// with every kind of link, the network shadow copy, the path forms, the
// stored transform's two copies, repeated command groups, missing and
// foreign prototypes, fire objects that are missing or owned elsewhere, and
// damaged records.

#include "../SceneTestFixture.h"
#include "../scene/PrototypeTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/map/ELightSource.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EObject.h"
#include "game/router/ERouterPath.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/PrototypeLight.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/EFireObject.h"
#include "game/world/EFirehose.h"
#include "game/world/EPrototypeFireChild.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/EMemoryArchive.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The crate is known to the manager under its "mod:" path. The barrel carries a "base:" path,
// which a read has to bring to the manager's "mod:" entry for the same file.
constexpr const char* kCrateFile = "mod:Prototypes/Objects/Test/crate.k7p";
constexpr const char* kBaseFile = "base:Prototypes/Objects/Test/barrel.k7p";

// The tests make these with new and drop the pointer, then find them by name through
// ECommandManager. The manager therefore has to exist before the first one is made.
class NamedCommand : public ECommand
{
public:
    // The group is the key under which an object's command table lists the command; commands with
    // the same number share one list.
    NamedCommand(const char* name, int32_t group) : ECommand(name) { mGroup = group; }
};

// An object whose command table a test can shape by hand.
class TableObject : public EObject
{
public:
    using EGenericObject::mCommandNames;
    using EGenericObject::mCommands;
    using EObject::EObject;
};

// The value's bytes as they lie in memory, used to find a number in a saved record or to overwrite
// it there without shifting what follows.
std::string IntBytes(int32_t value)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

std::string FloatBytes(float value)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// Fixture for round trips. Original makes an object outside the scene, Save or SaveFree turns it
// into bytes, Blank puts an empty object of the same identifier into the scene, and Load reads the
// bytes into it. Fire objects have one owner at a time, so the saved object must give them up
// before the read.
class ObjectSaveTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        // the shadow copy goes through a memory archive
        NetInstallBitStreamFactory();
        WriteData("Models/Objects/crate.model", prototest::BoxGltf(25.0f, 25.0f, 25.0f));
        WriteData("Models/Objects/Misc/empty.MODEL",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/objects/misc/empty.MODEL"));
        // The flag is read here, so a fixture without the dummy has to clear it before calling
        // this SetUp.
        if (mWithDummy)
            WriteData("Prototypes/Objects/Dummy/missing.k7p",
                      vxtest::ReadFileBytes(vxtest::SourceDir() /
                                            "data/data/prototypes/objects/dummy/missing.k7p"));
        ECommandManager::Create();
        // Two commands share group 3 and one is alone in group 1, which lets a test store group 3
        // twice with different entries.
        new NamedCommand("Extinguish", 3);
        new NamedCommand("MoveTo", 1);
        new NamedCommand("Cool", 3);
        const BLWString none(u"");
        mCrate = std::make_unique<EPrototype>(0, none, BLWString(u"Crate"), BLWString(kCrateFile));
        mCrate->mModelName = BLWString(u"mod:Models/Objects/crate.model");
        mLamp = std::make_unique<EPrototype>(0, none, BLWString(u"Lamp"), BLWString(u"mod:lamp.k7p"));
        mLamp->mModelName = BLWString(u"mod:Models/Objects/crate.model");
        mBarrel = std::make_unique<EPrototype>(0, none, BLWString(u"Barrel"), BLWString(kBaseFile));
        mBarrel->mModelName = BLWString(u"mod:Models/Objects/crate.model");
        EPrototypeChild* child = mCrate->AddChild(mLamp.get());
        // The tests switch this child model by its number 7, so the number is fixed here.
        child->mId = 7;
        PrototypeLight blue;
        blue.mId = 4;
        blue.mLightType = 2;
        blue.mLightMap = BLString("beacon.tga");
        PrototypeLight head;
        head.mId = 5;
        head.mLightType = 3;
        head.mPolygon = true;
        auto polygon = std::make_unique<PrototypeLitPolygon>();
        // One polygon of two points whose first x is 1. In a saved light this gives the run 1, 2,
        // 1.0 that the light test searches for.
        polygon->mPoints = {kit::Vector(1.0f, 2.0f, 3.0f), kit::Vector(4.0f, 5.0f, 6.0f)};
        head.mLitPolygons.push_back(std::move(polygon));
        // The identifier is set again on the light that AddLight returns, so that the lights are 4
        // and 5 whatever number adding them gives.
        mCrate->AddLight(&blue)->mId = 4;
        mCrate->AddLight(&head)->mId = 5;
        // Two fire children, so that an object made from the crate has two fire objects and a test
        // can spoil one and watch the other. Only 22 is marked to unlink.
        for (int32_t id : {21, 22})
        {
            auto fire = std::make_unique<EPrototypeFireChild>();
            fire->mId = id;
            fire->mUnlink = id == 22;
            mCrate->AddFireChild(std::move(fire));
        }
        // The crate gets two of the three commands. "Cool" is left out, so if a loaded crate has
        // it, it came from the record.
        mCrate->AddCommand(BLString("MoveTo"));
        mCrate->AddCommand(BLString("Extinguish"));
        // the barrel as a file of the data tree: the manager's scan knows it
        // by its "mod:" path only
        std::filesystem::create_directories(Path("game/data/Prototypes/Objects/Test"));
        // The file has to be on disk before the scan below, which is how the manager comes to know
        // the barrel.
        ASSERT_TRUE(mBarrel->Save());
        EPrototypeManager::GetInstance()->ScanPrototypes();
        // The crate isn't written to the data tree, so the scan can't find it; it is made known by
        // hand, after the scan.
        Know(kCrateFile, mCrate.get());
        // Lines printed during the set-up are dropped, so that the tests' console checks see only
        // their own.
        mConsole->Forget();
    }

    void TearDown() override
    {
        // Objects go first, both those held here and those in the scene, since they point at
        // prototypes and commands. The prototypes go last, after the base class has taken its part
        // down.
        mOriginals.clear();
        mScene->Clear();
        ECommandManager::Destroy();
        PrototypeTest::TearDown();
        mCrate.reset();
        mLamp.reset();
        mBarrel.reset();
        mExtra.clear();
    }

    // An object made from the prototype as the game makes one, not in the
    // scene (its identifier is set by hand).
    TableObject* Original(EPrototype* prototype, int32_t id)
    {
        // These objects belong to the fixture and not to the scene, so a blank object with the
        // same identifier can join the scene beside them.
        mOriginals.push_back(std::make_unique<TableObject>(prototype));
        TableObject* object = mOriginals.back().get();
        object->SetId(id);
        // This fills the object from its prototype: entity, lights, commands and fire objects. The
        // identifier is set before, so all of that is made under the right number.
        object->InitInstance();
        return object;
    }

    // A blank object of that identifier in the scene, as the save game's
    // directory makes it.
    TableObject* Blank(int32_t id)
    {
        // No prototype is given and InitInstance isn't called, so whatever the object has after a
        // load came from the read.
        auto* object = new TableObject();
        object->SetId(id);
        EXPECT_EQ(mScene->AddActor(object, false), object);
        return object;
    }

    std::string Save(EGenericObject& object)
    {
        {
            // The inner block ends the archive before the file is read back; until then its bytes
            // need not all have reached the disk.
            EArchive archive;
            EXPECT_TRUE(archive.Create(OsPath("object.vsg").GetText(), nullptr, 0, 1));
            // The archive holds this one record and no save-game header, so the version is set by
            // hand. Load sets the same one; the two must agree.
            archive.SetVersion(EScene::kSaveBodyVersion);
            EXPECT_TRUE(object.SerializeTo(&archive));
        }
        return ReadFile("object.vsg");
    }

    // Saved, then its fire objects given up for the object that reads it.
    std::string SaveFree(EGenericObject& object)
    {
        const std::string bytes = Save(object);
        // The fire objects stay in the scene without an owner. Were they still owned by the saved
        // object, the read would refuse the record.
        Detach(object);
        return bytes;
    }

    // Left gets the bytes the read did not take.
    bool Load(EGenericObject& object, const std::string& bytes, int64_t* left = nullptr)
    {
        WriteFile("read.vsg", bytes);
        EArchive archive;
        if (!archive.Open(OsPath("read.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        archive.SetVersion(EScene::kSaveBodyVersion);
        // as the save game's reader does
        mScene->SetReadingSaveGame(true);
        const bool ok = object.SerializeFrom(&archive);
        // The reading state covers the object's read alone and is switched off again whether the
        // read succeeded or not.
        mScene->SetReadingSaveGame(false);
        if (left != nullptr)
            *left = archive.GetBytesLeft();
        // A refused record is a normal result here: the caller gets false and decides whether that
        // is right.
        return ok;
    }

    BLWString OsPath(const std::string& name) const { return FSDevice::FromOsPath(Path(name).string()); }

    // The object's fire objects, given up: nobody owns them, as when a save
    // game's directory has just made them.
    static std::vector<EFireObject*> Detach(EGenericObject& object)
    {
        // Both sides of the link are cut, the owner in the fire object and the entry in the
        // object's list. The pointers are returned because some tests check who owns the fire
        // objects later.
        std::vector<EFireObject*> fires;
        for (EActor* actor : object.mFireObjects)
        {
            EFireObject* fire = EActor::AsFireObject(actor);
            fire->SetOwner(nullptr);
            fires.push_back(fire);
        }
        object.mFireObjects.clear();
        return fires;
    }

    bool mWithDummy = true;
    std::unique_ptr<EPrototype> mCrate;
    std::unique_ptr<EPrototype> mLamp;
    std::unique_ptr<EPrototype> mBarrel;
    std::vector<std::unique_ptr<TableObject>> mOriginals;
    // prototypes of single tests, kept until the objects made of them went
    std::vector<std::unique_ptr<EPrototype>> mExtra;
    // The prototype is kept by the fixture but not made known to the manager. A test that wants it
    // found calls Know; the others use it as one that can't be found.
    EPrototype* Extra(const char16_t* name, const char16_t* file)
    {
        mExtra.push_back(std::make_unique<EPrototype>(0, BLWString(u""), BLWString(name), BLWString(file)));
        mExtra.back()->mModelName = BLWString(u"mod:Models/Objects/crate.model");
        return mExtra.back().get();
    }
};

// The bytes of a file archive begin with the flag and the empty header.
constexpr size_t kValuesAt = 5;

// Where two records part; npos when they are the same.
size_t FirstDifference(const std::string& a, const std::string& b)
{
    // The shared length is compared first. If that part is equal and one text is longer, the
    // difference is where the shorter one ends: "abc" and "ab" give 2.
    const size_t n = std::min(a.size(), b.size());
    for (size_t k = 0; k < n; ++k)
    {
        if (a[k] != b[k])
            return k;
    }
    return a.size() == b.size() ? std::string::npos : n;
}

size_t FindSecond(const std::string& bytes, const std::string& pattern)
{
    // The search starts behind the header, and the second one starts a byte after the first hit. A
    // pattern that occurs once, or not at all, gives npos.
    const size_t first = bytes.find(pattern, kValuesAt);
    return first == std::string::npos ? first : bytes.find(pattern, first + 1);
}

// Fills an object with links, lists, states and values, saves it, reads it into a blank object and
// compares field by field. The actors it links to stay in the scene throughout, so the read can
// find them by identifier.
TEST_F(ObjectSaveTest, ARecordWithEveryKindOfLinkComesBack)
{
    EActor* path = mScene->CreatePath();
    auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
    EActor* bridge = mScene->CreateBridgeInstallPoint();
    EActor* waiting = mScene->CreateWaitingPoint();
    EActor* field = mScene->CreateActor(kActorForceField, -1, 0, false);
    // CreateActor doesn't put the force field into the scene here, unlike the calls above, so it
    // is added by hand; otherwise its identifier would lead nowhere.
    ASSERT_EQ(mScene->AddActor(field, false), field);
    EFirehose* hose = mScene->AddFirehose(nullptr, nullptr, 31);
    ASSERT_NE(hose, nullptr);

    TableObject* object = Original(mCrate.get(), 500);
    object->SetName(BLWString(u"depot"));
    object->SetPosition(kit::Vector(120.0f, -40.0f, 8.0f));
    object->mStoredPosition = kit::Vector(1.0f, 2.0f, 3.0f);
    object->mContainerId = 600;
    object->mCarrierId = 601;
    object->mContainedIds = {602, 603};
    object->mCarriedPersonId = 604;
    object->mPulledObjectId = 605;
    object->mLinkedPersonId = 606;
    object->mHouseId = 607;
    // One identifier that exists and one that names nothing. Occupants are filtered when the
    // record is written.
    object->mOccupantIds = {path->GetId(), 99999};
    object->SetFirehoseId(hose->GetId());
    object->mCurrentPath = path;
    object->mPathSection = 3;
    // Force fields are filtered at the other end: 88888 goes into the record, and the read drops
    // it because the scene has no such actor.
    object->mForceFieldIds = {field->GetId(), 88888};
    object->mTrafficArea = area;
    object->mBridgeInstallPoint = EActor::AsBridgeInstallPoint(bridge);
    object->mWaitingPoint = EActor::AsWaitingPoint(waiting);
    ASSERT_EQ(object->mFireObjects.size(), 2u);
    object->SetChildEnabledById(7, true);
    object->SetLightState(4, 0);
    object->SetLightTypeState(3, 1);
    object->mSavedTextA = BLString("alpha");
    object->mLinkName2 = BLWString(u"east gate");
    object->mFlags = 0x10;
    object->mSelectionMask = 5;
    object->mSavedVector[1] = 7.5f;
    object->mCommandNames = {BLString("MoveTo")};
    // One command off and one left on, so that the read has to restore a byte for each command and
    // not one for the whole table.
    object->SetCommandEnabled(BLString("Extinguish"), 0);
    object->mTrafficState = 2;
    object->mTrafficDuration = 4.5f;
    object->mHeatBarTime = 12;
    // A unit quaternion, as 0.25 + 0.75 = 1: a turn of 60 degrees about z.
    object->mRotationQuat = kit::Quaternion{0.0f, 0.0f, 0.5f, 0.8660254f};
    ASSERT_EQ(object->GetLights().size(), 2u);
    const std::string bytes = Save(*object);
    // Save and Detach are called separately here because the fire objects are needed below. The
    // second one's number is then cleared to 0, and the read must set it to 22 again.
    const std::vector<EFireObject*> fires = Detach(*object);
    // the second one set up from its place in the list again
    fires[1]->SetFireChildId(0);

    TableObject* back = Blank(500);
    // A start value that a full read can't leave. Zero afterwards shows that the reader took
    // exactly the bytes the writer made; a field read with the wrong size would leave some over.
    int64_t left = -1;
    ASSERT_TRUE(Load(*back, bytes, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(back->GetPrototype(), mCrate.get());
    EXPECT_TRUE(back->GetName() == BLWString(u"depot"));
    EXPECT_FLOAT_EQ(back->GetPosition().x, 120.0f);
    EXPECT_NE(back->GetEntity(), nullptr);
    // identifier fields as they were; the occupant that names nothing is
    // not written
    EXPECT_EQ(back->mContainerId, 600);
    EXPECT_EQ(back->mCarrierId, 601);
    EXPECT_EQ(back->GetContainedIds(), (std::vector<int32_t>{602, 603}));
    EXPECT_EQ(back->mCarriedPersonId, 604);
    EXPECT_EQ(back->mPulledObjectId, 605);
    EXPECT_EQ(back->mLinkedPersonId, 606);
    EXPECT_EQ(back->mHouseId, 607);
    EXPECT_EQ(back->mOccupantIds, (std::vector<int32_t>{path->GetId()}));
    // links looked up again; a force field that is gone is left out
    EXPECT_EQ(back->GetFirehoseId(), 31);
    EXPECT_EQ(back->mCurrentPath, path);
    EXPECT_EQ(back->mSavedPathSection, 3);
    // The section read goes into mSavedPathSection, while the live section stays at -1.
    EXPECT_EQ(back->mPathSection, -1);
    EXPECT_EQ(back->mForceFieldIds, (std::vector<int32_t>{field->GetId()}));
    EXPECT_EQ(back->mTrafficArea, area);
    EXPECT_EQ(static_cast<EActor*>(back->mBridgeInstallPoint), bridge);
    EXPECT_EQ(static_cast<EActor*>(back->mWaitingPoint), waiting);
    // fire objects owned and set up from their place in the list
    ASSERT_EQ(back->mFireObjects.size(), 2u);
    EXPECT_EQ(back->mFireObjects[0], fires[0]);
    EXPECT_EQ(fires[0]->GetOwner(), back);
    EXPECT_EQ(fires[1]->GetOwner(), back);
    EXPECT_EQ(fires[0]->GetFireChildId(), 21);
    EXPECT_EQ(fires[1]->GetFireChildId(), 22);
    // child models, commands with their enabled bytes
    ASSERT_EQ(back->GetChildModels().count(7), 1u);
    EXPECT_TRUE(back->GetChildModels().at(7).mEnabled);
    EXPECT_EQ(back->IsCommandEnabled(BLString("MoveTo")), 1);
    EXPECT_TRUE(back->HasCommand(BLString("Extinguish")));
    EXPECT_EQ(back->IsCommandEnabled(BLString("Extinguish")), 0);
    EXPECT_EQ(back->GetCommandsChanged(), 1);
    ASSERT_EQ(back->GetCommandNames().size(), 1u);
    EXPECT_STREQ(back->GetCommandNames()[0].GetText(), "MoveTo");
    // lights re-made from their records
    ASSERT_EQ(back->GetLights().size(), 2u);
    const ELightSource& blue = *back->GetLights()[0];
    const ELightSource& head = *back->GetLights()[1];
    EXPECT_EQ(blue.GetLightId(), 4);
    EXPECT_EQ(blue.GetLightType(), 2);
    EXPECT_FALSE(blue.IsEnabled());
    EXPECT_TRUE(head.GetTypeSwitch(3));
    EXPECT_EQ(head.GetOwner(), back);
    // The light's definition is rebuilt as well, down to the lit polygon's points, since the light
    // has no other source for them in this check.
    ASSERT_NE(head.GetDefinition(), nullptr);
    ASSERT_EQ(head.GetDefinition()->mLitPolygons.size(), 1u);
    EXPECT_FLOAT_EQ(head.GetDefinition()->mLitPolygons[0]->mPoints[1].y, 5.0f);
    EXPECT_EQ(head.GetMorningTime(), object->GetLights()[1]->GetMorningTime());
    EXPECT_EQ(back->mLightStates.at(4), 0);
    // values of every kind
    EXPECT_STREQ(back->mSavedTextA.GetText(), "alpha");
    EXPECT_TRUE(back->mLinkName2 == BLWString(u"east gate"));
    EXPECT_EQ(back->mFlags, 0x10u);
    EXPECT_EQ(back->GetSelectionMask(), 5u);
    EXPECT_FLOAT_EQ(back->mSavedVector[1], 7.5f);
    EXPECT_EQ(back->mTrafficState, 2);
    EXPECT_FLOAT_EQ(back->mTrafficDuration, 4.5f);
    EXPECT_EQ(back->mHeatBarTime, 12);
    EXPECT_FLOAT_EQ(back->mRotationQuat.z, 0.5f);
    EXPECT_FLOAT_EQ(back->mStoredPosition.z, 3.0f);
    // the scene owns the waiting point here
    object->mWaitingPoint = nullptr;
    // Both objects hold the same waiting point, so both let go of it before they are taken down.
    back->mWaitingPoint = nullptr;
}

TEST_F(ObjectSaveTest, APathIsOneMinusOneOrItsIdentifierAndSection)
{
    EActor* path = mScene->CreatePath();
    // Two objects with the same identifier and prototype, so that their records differ in length
    // only through the path.
    TableObject* without = Original(mCrate.get(), 501);
    TableObject* with = Original(mCrate.get(), 501);
    // (a read object has the entry of every child once its model is made)
    without->SetChildEnabledById(7, false);
    with->SetChildEnabledById(7, true);
    with->mCurrentPath = path;
    with->mPathSection = 2;
    // Without a path the record holds the single integer -1; with one it holds the path's
    // identifier and the section, 8 bytes in place of 4.
    const std::string a = SaveFree(*without);
    const std::string b = SaveFree(*with);
    // the second form holds one integer more
    EXPECT_EQ(b.size(), a.size() + 4);

    TableObject* backA = Blank(501);
    ASSERT_TRUE(Load(*backA, a));
    EXPECT_EQ(backA->mCurrentPath, nullptr);
    EXPECT_EQ(backA->mSavedPathSection, -1);
    EXPECT_EQ(FirstDifference(Save(*backA), a), std::string::npos);
    // The next blank object uses the same identifier, so this one has to leave the scene first.
    mScene->RemoveActor(backA);
    TableObject* backB = Blank(501);
    ASSERT_TRUE(Load(*backB, b));
    EXPECT_EQ(backB->mCurrentPath, path);
    EXPECT_EQ(backB->mSavedPathSection, 2);
    // After a read the live section is -1, so the 2 in this second record has to come from
    // mSavedPathSection. Equal bytes show that loading and saving again loses nothing.
    EXPECT_EQ(FirstDifference(Save(*backB), b), std::string::npos);
}

TEST_F(ObjectSaveTest, BothCopiesOfTheStoredTransformAreRead)
{
    TableObject* object = Original(mCrate.get(), 502);
    object->mStoredPosition = kit::Vector(1234.5f, 2345.5f, 3456.5f);
    std::string bytes = SaveFree(*object);
    const std::string first = FloatBytes(1234.5f);
    // The stored transform is in the record twice. The second hit is changed so that the two
    // copies disagree and the result shows which one counts.
    const size_t second = FindSecond(bytes, first);
    ASSERT_NE(second, std::string::npos);
    // Four bytes replace four, so everything behind them keeps its place. Only x is changed; y
    // must come back as it was.
    bytes.replace(second, 4, FloatBytes(-9.0f));

    TableObject* back = Blank(502);
    int64_t left = -1;
    ASSERT_TRUE(Load(*back, bytes, &left));
    EXPECT_EQ(left, 0);
    // the later copy is the one kept
    EXPECT_FLOAT_EQ(back->mStoredPosition.x, -9.0f);
    EXPECT_FLOAT_EQ(back->mStoredPosition.y, 2345.5f);
}

TEST_F(ObjectSaveTest, ACommandGroupStoredTwiceKeepsTheFirstEntries)
{
    TableObject* object = Original(mCrate.get(), 503);
    // a second group 3 whose entries would switch "Extinguish" off and add
    // "Cool"
    EGenericObject::CommandList repeated;
    repeated.PushBack({ECommandManager::GetInstance()->Find(BLString("Cool")), 1});
    repeated.PushBack({ECommandManager::GetInstance()->Find(BLString("Extinguish")), 0});
    // The last argument lets a key that is already there be inserted again. The table then holds
    // three groups: 1, 3 and 3.
    object->mCommands.Insert(3, repeated, true);
    ASSERT_EQ(object->mCommands.GetCount(), 3);
    const std::string bytes = SaveFree(*object);

    TableObject* back = Blank(503);
    int64_t left = -1;
    ASSERT_TRUE(Load(*back, bytes, &left));
    // The repeated group is read over and not merged: its bytes are used up, but its entries are
    // dropped.
    EXPECT_EQ(left, 0);
    EXPECT_EQ(back->mCommands.GetCount(), 2);
    // The crate's own entry, switched on, has won over the later one that would switch it off.
    EXPECT_EQ(back->IsCommandEnabled(BLString("Extinguish")), 1);
    EXPECT_FALSE(back->HasCommand(BLString("Cool")));
    EXPECT_TRUE(back->HasCommand(BLString("MoveTo")));
}

TEST_F(ObjectSaveTest, TheShadowCopyTakesNoLinksNoLightRecordsAndNoModel)
{
    EActor* path = mScene->CreatePath();
    EActor* waiting = mScene->CreateWaitingPoint();
    // The network copy is made from an actor of the scene, so this object joins the scene and
    // isn't taken from Original.
    auto* object = new TableObject(mCrate.get());
    object->SetId(504);
    ASSERT_EQ(mScene->AddActor(object, false), object);
    object->InitInstance();
    ASSERT_EQ(object->mFireObjects.size(), 2u);
    object->mCurrentPath = path;
    object->mWaitingPoint = EActor::AsWaitingPoint(waiting);
    // The number needs no actor behind it: the copy's list must be empty in any case, since a
    // shadow copy takes no links.
    object->mForceFieldIds = {5};
    object->mCarrierId = 77;
    object->mHouseId = 78;
    object->mContainedIds = {79};
    object->SetLightTypeState(2, 1);
    object->PlayAnimation(BLString("idle"), 1, 0, 0);
    mScene->MakeNetworkCopy(object);

    auto* copy = dynamic_cast<EGenericObject*>(object->GetNetCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(mConsole->Has("SerializeFrom failed"));
    EXPECT_EQ(copy->GetPrototype(), mCrate.get());
    // The copy knows its prototype but has no model made for it.
    EXPECT_EQ(copy->GetEntity(), nullptr);
    EXPECT_EQ(copy->mCurrentPath, nullptr);
    EXPECT_EQ(copy->mWaitingPoint, nullptr);
    EXPECT_TRUE(copy->mForceFieldIds.empty());
    // empty entries where the originals have fire objects and lights
    EXPECT_EQ(copy->mFireObjects, (std::vector<EActor*>{nullptr, nullptr}));
    ASSERT_EQ(copy->GetLights().size(), 2u);
    EXPECT_EQ(copy->GetLights()[0], nullptr);
    // identifier fields keep their values
    EXPECT_EQ(copy->mCarrierId, 77);
    EXPECT_EQ(copy->mHouseId, 78);
    // Plain identifiers are copied as numbers and not looked up, so 77, 78 and 79 come through
    // although no such actors were made here.
    EXPECT_EQ(copy->GetContainedIds(), (std::vector<int32_t>{79}));
    EXPECT_EQ(copy->mCurrentAnimation, object->mCurrentAnimation);
    // walks over the empty entries pass them by
    copy->SetLightTypeState(2, 0);
    // The copy's light and fire lists have the right length but hold null entries, so code that
    // walks them has to test each entry before use.
    copy->SetLightState(4, 0);
    copy->UpdateLights(true);
    EXPECT_FALSE(copy->HasBurningFireObject());
    // the originals still belong to the object
    EXPECT_EQ(EActor::AsFireObject(object->mFireObjects[0])->GetOwner(), object);
    // the scene owns the waiting point here
    object->mWaitingPoint = nullptr;
}

TEST_F(ObjectSaveTest, AParticleObjectWritesTheBlockInsteadOfTheEntityState)
{
    EPrototype* sparks = Extra(u"Sparks", u"mod:Prototypes/Objects/Test/sparks.k7p");
    // The prototype's particle setting decides which of the two forms the record takes.
    sparks->SetParticle(true);
    sparks->mModelName = BLWString(u"mod:Particles/none.xml");
    Know("mod:Prototypes/Objects/Test/sparks.k7p", sparks);
    TableObject* particle = Original(sparks, 505);
    TableObject* plain = Original(mCrate.get(), 505);
    const std::string a = SaveFree(*particle);
    const std::string b = SaveFree(*plain);
    // The particle object does have an entity, so its state isn't left out for lack of one.
    ASSERT_NE(particle->GetEntity(), nullptr);

    TableObject* back = Blank(505);
    int64_t left = -1;
    ASSERT_TRUE(Load(*back, a, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(back->GetPrototype(), sparks);
    // the plain object's record holds the entity state and no block
    mScene->RemoveActor(back);
    TableObject* plainBack = Blank(505);
    ASSERT_TRUE(Load(*plainBack, b, &left));
    EXPECT_EQ(left, 0);
    // The two records share the identifier but not the length, as one holds the particle block and
    // the other the entity state.
    EXPECT_NE(a.size(), b.size());
    mScene->RemoveActor(plainBack);
}

TEST_F(ObjectSaveTest, AMissingPrototypeTakesTheDummyAndABasePrototypeItself)
{
    struct Case
    {
        const char* file;
        bool found;
    };
    // None of the next three prototypes is made known to the manager: one names a file that was
    // never written, one uses another path prefix, and one climbs out of the data tree with "..".
    // All three must end at the dummy.
    EPrototype* stranger = Extra(u"Stranger", u"mod:Prototypes/Objects/Test/gone.k7p");
    EPrototype* foreign = Extra(u"Foreign", u"local:/tmp/foreign.k7p");
    EPrototype* escaping = Extra(u"Escaping", u"base:../../../../etc/escape.k7p");
    // the object made from the "base:" barrel finds the manager's barrel
    EPrototype* barrel =
        EPrototypeManager::GetInstance()->GetPrototype(BLWString(u"mod:Prototypes/Objects/Test/barrel.k7p"));
    ASSERT_NE(barrel, nullptr);
    // The manager loaded its own barrel from the saved file. The read must return that one and not
    // the prototype the object was made from.
    EXPECT_NE(barrel, mBarrel.get());
    int32_t id = 506;
    for (EPrototype* prototype : {mBarrel.get(), stranger, foreign, escaping})
    {
        SCOPED_TRACE(id);
        TableObject* object = Original(prototype, id);
        const std::string bytes = SaveFree(*object);
        TableObject* back = Blank(id);
        ASSERT_TRUE(Load(*back, bytes));
        if (prototype == mBarrel.get())
        {
            EXPECT_EQ(back->GetPrototype(), barrel);
            EXPECT_TRUE(back->mMissingPrototypeFile.IsEmpty());
        }
        else
        {
            ASSERT_NE(back->GetPrototype(), nullptr);
            EXPECT_TRUE(back->GetPrototype()->GetFileName().EqualsNoCase(
                u"mod:Prototypes/Objects/Dummy/missing.k7p"));
            // The object remembers the file it really wanted, next to the dummy it uses.
            EXPECT_TRUE(back->mMissingPrototypeFile == prototype->GetFileName());
            // saved again, the dummy keeps naming the missing file
            const std::string resaved = Save(*back);
            mScene->RemoveActor(back);
            TableObject* again = Blank(id);
            ASSERT_TRUE(Load(*again, resaved));
            EXPECT_TRUE(again->mMissingPrototypeFile == prototype->GetFileName());
        }
        ++id;
    }
}

class ObjectSaveWithoutDummyTest : public ObjectSaveTest
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which writes the dummy's file or leaves it out according to
        // this flag.
        mWithDummy = false;
        ObjectSaveTest::SetUp();
    }
};

TEST_F(ObjectSaveWithoutDummyTest, AMissingPrototypeFailsTheRead)
{
    EPrototype* stranger = Extra(u"Stranger", u"mod:Prototypes/Objects/Test/gone.k7p");
    TableObject* object = Original(stranger, 510);
    const std::string bytes = SaveFree(*object);
    TableObject* back = Blank(510);
    // A value put in before the read: if it is still there afterwards, the failed read changed
    // nothing in the object.
    back->mFlags = 0x4;
    EXPECT_FALSE(Load(*back, bytes));
    EXPECT_TRUE(mConsole->Has("Couldn't load dummy prototype mod:Prototypes/Objects/Dummy/missing.k7p"));
    EXPECT_EQ(back->GetPrototype(), nullptr);
    EXPECT_EQ(back->mFlags, 0x4u);
}

TEST_F(ObjectSaveTest, HiddenStateAndHeldVisibilityAreAppliedAgain)
{
    TableObject* object = Original(mCrate.get(), 515);
    // Three separate states: a flag bit, the hidden state and the held visibility. Each is saved
    // by itself and checked by itself below.
    object->SetFlags(kObjectFlagInvisible);
    object->Hide();
    object->MakeInvisible();
    const std::string bytes = SaveFree(*object);
    TableObject* back = Blank(515);
    ASSERT_TRUE(Load(*back, bytes));
    EXPECT_TRUE(back->IsHidden());
    EXPECT_TRUE(back->HasFlags(kObjectFlagInvisible));
    EXPECT_TRUE(back->mVisibilityHeld);
    ASSERT_NE(back->GetEntity(), nullptr);
    // The entity was made during the read, so the zero mask had to be applied to it after the
    // model existed.
    EXPECT_EQ(back->GetEntity()->GetVisibleBitmask(), 0u);
}

TEST_F(ObjectSaveTest, FireObjectsMissingOrOwnedElsewhereFailTheRead)
{
    TableObject* object = Original(mCrate.get(), 520);
    const std::string bytes = Save(*object);
    const std::vector<EFireObject*> fires = Detach(*object);

    // owned by another object
    TableObject* other = Blank(521);
    // The first fire object gets a living owner that isn't the one reading, while the second stays
    // free.
    fires[0]->SetOwner(other);
    TableObject* back = Blank(520);
    back->mFlags = 0x4;
    EXPECT_FALSE(Load(*back, bytes));
    EXPECT_TRUE(mConsole->Has("names fire object"));
    EXPECT_TRUE(back->mFireObjects.empty());
    EXPECT_EQ(back->mFlags, 0x4u);
    EXPECT_EQ(fires[0]->GetOwner(), other);
    // The second fire object was free, yet it wasn't claimed: a read that fails leaves owners as
    // they were, and no half-linked object remains.
    EXPECT_EQ(fires[1]->GetOwner(), nullptr);

    // gone from the scene
    fires[0]->SetOwner(nullptr);
    // The identifier is taken before the removal, since the pointer can't be relied on after it.
    const int32_t fireId = fires[1]->GetId();
    mScene->RemoveActor(fires[1]);
    mConsole->Forget();
    EXPECT_FALSE(Load(*back, bytes));
    EXPECT_TRUE(mConsole->Has("names fire object " + std::to_string(fireId) + ", which does not exist"));
    EXPECT_TRUE(back->mFireObjects.empty());
}

TEST_F(ObjectSaveTest, AWaitingPointOfAnotherObjectFailsTheRead)
{
    EWaitingPoint* point = EActor::AsWaitingPoint(mScene->CreateWaitingPoint());
    ASSERT_NE(point, nullptr);
    TableObject* object = Original(mCrate.get(), 530);
    object->mWaitingPoint = point;
    const std::string bytes = Save(*object);
    object->mWaitingPoint = nullptr;
    Detach(*object);

    struct Case
    {
        int32_t owner;
        bool loads;
    };
    TableObject* back = Blank(530);
    // Linked to another object the point is refused. With no link (-1), or linked to the reading
    // object itself, it is taken.
    for (const Case& c : {Case{531, false}, Case{-1, true}, Case{530, true}})
    {
        point->SetLinkedObjectId(c.owner);
        mConsole->Forget();
        EXPECT_EQ(Load(*back, bytes), c.loads) << c.owner;
        EXPECT_EQ(back->mWaitingPoint, c.loads ? point : nullptr) << c.owner;
        EXPECT_EQ(mConsole->Has("belongs to object 531"), !c.loads) << c.owner;
        // The point is let go after each round, so that a pointer from an earlier round can't
        // stand where the next one expects null or a fresh link.
        back->mWaitingPoint = nullptr;
    }
}

TEST_F(ObjectSaveTest, AFireObjectOutsideThePrototypesListIsKeptWithoutItsSetUp)
{
    TableObject* object = Original(mCrate.get(), 530);
    // The crate's list knows 21 and 22 only, so the number 99 finds no entry on reading.
    EActor::AsFireObject(object->mFireObjects[0])->SetFireChildId(99);
    const std::string bytes = Save(*object);
    const std::vector<EFireObject*> fires = Detach(*object);
    TableObject* back = Blank(530);
    ASSERT_TRUE(Load(*back, bytes));
    EXPECT_EQ(std::count_if(mConsole->Lines().begin(), mConsole->Lines().end(),
                            [](const std::string& line)
                            { return line.find("is not in its prototype's list") != std::string::npos; }),
              1);
    ASSERT_EQ(back->mFireObjects.size(), 2u);
    // The unknown number costs the fire object its set-up but not its place: it stays in the list,
    // gets its owner and keeps 99. The second one is set up as usual.
    EXPECT_EQ(fires[0]->GetOwner(), back);
    EXPECT_EQ(fires[0]->GetFireChildId(), 99);
    EXPECT_EQ(fires[1]->GetFireChildId(), 22);
}

TEST_F(ObjectSaveTest, ARecordCutShortFailsAndLeavesTheObjectsFields)
{
    TableObject* object = Original(mCrate.get(), 540);
    // Lists with entries make the record longer and let some cuts fall inside a list.
    object->mContainedIds = {1, 2, 3};
    object->mCommandNames = {BLString("MoveTo"), BLString("Extinguish")};
    const std::string bytes = SaveFree(*object);
    TableObject* back = Blank(540);
    back->mFlags = 0x4;
    back->mHeatBarTime = 3;
    // cuts in every part of the record, the actor part's end included
    for (int64_t cut = static_cast<int64_t>(bytes.size()) - 1; cut > static_cast<int64_t>(kValuesAt);
         cut -= (cut > 400 ? 37 : 11))
    {
        // The cuts move down by 37 bytes while above 400 and by 11 below that, and stop before the
        // header. One blank object takes all the reads, so anything a failed read left behind
        // would show in the next rounds too.
        SCOPED_TRACE(cut);
        EXPECT_FALSE(Load(*back, bytes.substr(0, static_cast<size_t>(cut))));
        EXPECT_EQ(back->mFlags, 0x4u);
        EXPECT_EQ(back->mHeatBarTime, 3);
        EXPECT_TRUE(back->GetContainedIds().empty());
        EXPECT_TRUE(back->GetLights().empty());
        EXPECT_EQ(back->GetActionCount(), 0);
        EXPECT_EQ(back->GetPrototype(), nullptr);
    }
}

// A saved position beyond the world's reach, or no number, is damage: the
// route finder's walks over the object would never end.
TEST_F(ObjectSaveTest, APositionBeyondTheWorldsReachFailsTheRead)
{
    const struct
    {
        // The limit itself still loads: -65536 is accepted and 65540 is refused. NaN compares
        // false with any bound, so a test for "too large" would let it through; the check has to
        // ask whether the value is within range.
        float x;
        bool read;
    } cases[] = {
        {-65536.0f, true},      {65540.0f, false},
        {-7e15f, false},        {std::numeric_limits<float>::infinity(), false},
        {std::nanf(""), false},
    };
    int32_t id = 545;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        // Each case has its own identifier, starting at 546, so blank objects of earlier cases can
        // stay in the scene and the message can be matched by number.
        ++id;
        TableObject* object = Original(mCrate.get(), id);
        object->SetPosition(kit::Vector(c.x, 20.0f, 30.0f));
        const std::string bytes = SaveFree(*object);
        TableObject* back = Blank(id);
        back->mFlags = 0x4;
        mConsole->Forget();
        EXPECT_EQ(Load(*back, bytes), c.read);
        EXPECT_EQ(mConsole->Has("?EGenericObject::SerializeFrom: object " + std::to_string(id) +
                                " stands outside the map"),
                  !c.read);
        if (!c.read)
        {
            EXPECT_EQ(back->mFlags, 0x4u);
            EXPECT_EQ(back->GetPrototype(), nullptr);
        }
    }
}

TEST_F(ObjectSaveTest, ACountBeyondTheRecordIsRefusedBeforeAnythingIsMade)
{
    TableObject* object = Original(mCrate.get(), 550);
    // Values with four different bytes, which can be found in the record as markers for the places
    // right behind the counts.
    object->mContainedIds = {0x51525354};
    object->mCommandNames = {BLString("Q7Z")};
    object->mForceFieldIds = {0x61626364};
    const std::string bytes = SaveFree(*object);
    struct Case
    {
        const char* what;
        std::string marker;
        // Distance from the marker back to the count: 4 bytes for a list of integers, 8 for the
        // names, where four bytes belonging to the name itself lie between the count and its text.
        size_t back;
    };
    // each count sits right before the first value it counts
    const Case cases[] = {
        {"contained", IntBytes(0x51525354), 4},
        {"force fields", IntBytes(0x61626364), 4},
        {"command names", std::string("Q7Z"), 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const size_t at = bytes.find(c.marker, kValuesAt);
        ASSERT_NE(at, std::string::npos);
        // A huge count, a negative one, and 1000, which looks harmless but is more than the rest
        // of the record can hold.
        for (int32_t count : {0x7fffffff, -2, 1000})
        {
            std::string damaged = bytes;
            damaged.replace(at - c.back, 4, IntBytes(count));
            TableObject* back = Blank(550);
            EXPECT_FALSE(Load(*back, damaged)) << count;
            EXPECT_TRUE(back->GetContainedIds().empty());
            // The next round makes a blank object with the same identifier, so this one has to go.
            mScene->RemoveActor(back);
        }
    }
}

TEST_F(ObjectSaveTest, ALightRecordCutShortOrWithAHugePolygonCountFails)
{
    // The crate's second light is the one with a lit polygon; it needs no owner to be saved.
    auto light = std::make_unique<ELightSource>(nullptr, *mCrate->GetLights()[1]);
    {
        EArchive archive;
        ASSERT_TRUE(archive.Create(OsPath("light.vsg").GetText(), nullptr, 0, 1));
        EXPECT_TRUE(light->SerializeTo(&archive));
    }
    const std::string bytes = ReadFile("light.vsg");
    auto read = [&](const std::string& record)
    {
        WriteFile("light-in.vsg", record);
        EArchive archive;
        EXPECT_TRUE(archive.Open(OsPath("light-in.vsg").GetText(), nullptr, nullptr, 0, false));
        ELightSource back(nullptr);
        const bool ok = back.SerializeFrom(&archive);
        // The identifier is returned with the result because a failed read must also leave the
        // light blank: 0 and not 5.
        return std::make_pair(ok, back.GetLightId());
    };
    EXPECT_EQ(read(bytes), std::make_pair(true, 5));
    EXPECT_EQ(read(bytes.substr(0, bytes.size() - 3)), std::make_pair(false, 0));
    // the lit-polygon count: right before the first polygon's point count 2
    const size_t at = bytes.find(IntBytes(1) + IntBytes(2) + FloatBytes(1.0f), kValuesAt);
    ASSERT_NE(at, std::string::npos);
    std::string damaged = bytes;
    // More than a billion polygons: the count has to be checked against what the record can hold
    // before room is made for them.
    damaged.replace(at, 4, IntBytes(0x40000000));
    EXPECT_EQ(read(damaged), std::make_pair(false, 0));
}

// The committed sample record, made by the writer here. To regenerate it
// after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='ObjectSave*Sample*'
TEST_F(ObjectSaveTest, TheCommittedSampleRecordLoadsAndWritesItselfBack)
{
    const std::filesystem::path committed = vxtest::SourceDir() / "data/saverecords/generic-object.bin";
    if (vxtest::RegeneratingSamples())
    {
        TableObject* object = Original(mCrate.get(), 700);
        object->SetName(BLWString(u"sample crate"));
        object->SetPosition(kit::Vector(64.0f, 32.0f, 0.0f));
        object->mContainedIds = {701};
        object->mSavedTextA = BLString("sample");
        object->SetChildEnabledById(7, true);
        // In this mode the test writes the sample and then goes on to read it, so a new sample is
        // checked at once. SaveFree leaves the fire objects without an owner, as the read needs
        // them.
        vxtest::WriteCommittedSample(committed, SaveFree(*object));
    }
    const std::string bytes = vxtest::ReadFileBytes(committed);
    // An empty result would mean there is no sample to test, so the test stops here.
    ASSERT_FALSE(bytes.empty());
    // the record names the crate's two fire objects, 1 and 2, as the save
    // game's directory makes them
    for (int32_t k = 0; k < 2 && mScene->GetFireObject(2) == nullptr; ++k)
        mScene->CreateFireObject(false);
    // When the sample was just regenerated, the crate's set-up has already made the fire objects
    // and the loop above adds none.
    ASSERT_NE(mScene->GetFireObject(1), nullptr);
    TableObject* back = Blank(700);
    int64_t left = -1;
    ASSERT_TRUE(Load(*back, bytes, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(back->GetPrototype(), mCrate.get());
    EXPECT_TRUE(back->GetName() == BLWString(u"sample crate"));
    EXPECT_EQ(back->GetLights().size(), 2u);
    // Equal bytes in both directions tie the format down: a changed order, size or default in the
    // writer shows up here, even if the reader was changed to match.
    EXPECT_EQ(FirstDifference(Save(*back), bytes), std::string::npos);
}

} // namespace
