// The sample prototypes the program ships under data/: a plain object, a
// traffic light, a person, a vehicle with a door and a wheel, an open house
// with its ceiling and wall, their models, the placeholder model and the
// adult sequence set.
// The writer below makes them; the tests check that the committed files are
// what it makes and that each one reads and rewrites byte for byte.
//
// To regenerate them after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='PrototypeSamples*'

#include "PrototypeTestFixture.h"
#include "PrototypeTestModels.h"
#include "game/objects/OrientedBox.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/world/EPrototypeFireChild.h"

#include <cstdlib>
#include <fstream>

namespace
{

// A sample file: where "mod:" finds it below the data folder, and where it
// lies in the repository.
const SampleFile kPrototypes[] = {
    {"Prototypes/Objects/Samples/crate.k7p", "data/data/prototypes/objects/samples/crate.k7p"},
    {"Prototypes/Persons/Samples/civilian.k7p", "data/data/prototypes/persons/samples/civilian.k7p"},
    {"Prototypes/Vehicles/Samples/van.k7p", "data/data/prototypes/vehicles/samples/van.k7p"},
    {"Prototypes/Vehicles/Samples/van_door.k7p", "data/data/prototypes/vehicles/samples/van_door.k7p"},
    {"Prototypes/Vehicles/Samples/van_wheel.k7p", "data/data/prototypes/vehicles/samples/van_wheel.k7p"},
    {"Prototypes/OpenHouses/Samples/shed_floor.k7p",
     "data/data/prototypes/openhouses/samples/shed_floor.k7p"},
    {"Prototypes/OpenHouses/Samples/shed_ceiling.k7p",
     "data/data/prototypes/openhouses/samples/shed_ceiling.k7p"},
    {"Prototypes/OpenHouses/Samples/shed_wall.k7p", "data/data/prototypes/openhouses/samples/shed_wall.k7p"},
    {"Prototypes/Objects/Samples/trafficlight.k7p", "data/data/prototypes/objects/samples/trafficlight.k7p"},
};
// Kept apart from the prototypes because the tests walk those by index beside a list of types.
// WriteModels makes the models and the animation set but not crate.smu, which has to come from
// saving the crate with its smut patch.
const SampleFile kOtherFiles[] = {
    {"Prototypes/Objects/Samples/crate.smu", "data/data/prototypes/objects/samples/crate.smu"},
    {"Models/Objects/crate.model", "data/data/models/objects/crate.model"},
    {"Models/Objects/Misc/empty.MODEL", "data/data/models/objects/misc/empty.MODEL"},
    {"Models/Objects/trafficlight.model", "data/data/models/objects/trafficlight.model"},
    {"Models/Persons/civilian.model", "data/data/models/persons/civilian.model"},
    {"Models/Persons/adult_anim.anim", "data/data/models/persons/adult_anim.anim"},
    {"Models/Vehicles/van.model", "data/data/models/vehicles/van.model"},
    {"Models/Vehicles/van_door.model", "data/data/models/vehicles/van_door.model"},
    {"Models/Vehicles/van_wheel.model", "data/data/models/vehicles/van_wheel.model"},
    {"Models/OpenHouses/shed.model", "data/data/models/openhouses/shed.model"},
    {"Models/OpenHouses/panel.model", "data/data/models/openhouses/panel.model"},
};

// Joins both tables, prototypes first, into the 20 files that are copied or compared as one set.
std::vector<SampleFile> AllSamples()
{
    std::vector<SampleFile> all(std::begin(kPrototypes), std::end(kPrototypes));
    all.insert(all.end(), std::begin(kOtherFiles), std::end(kOtherFiles));
    return all;
}

// Builds the samples in memory and saves them into the fixture's data folder. WriteModels has to
// run before WritePrototypes, because the person's model is created while the prototypes are being
// written.
class PrototypeSamplesTest : public PrototypeTest
{
protected:
    // The prototypes must go before the base class takes down its part. As a member, mOwned would
    // otherwise be destroyed only after the base TearDown had run.
    void TearDown() override
    {
        mOwned.clear();
        PrototypeTest::TearDown();
    }

    // Builds a T, keeps it in mOwned and returns a plain pointer that stays valid until TearDown;
    // callers must not delete it. The pointer is taken before the move, which leaves the local one
    // null. T must derive from EPrototype, through which it is later destroyed.
    template <class T, class... Args>
    T* Make(Args&&... args)
    {
        auto prototype = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = prototype.get();
        mOwned.push_back(std::move(prototype));
        return raw;
    }
    // Registers a prototype under its own file name and takes no ownership. This name hides the
    // base class's Know, so the call has to be qualified.
    void Know(EPrototype* prototype) { PrototypeTest::Know(U(prototype->GetFileName()), prototype); }

    // Sizes here and in WritePrototypes belong together: the crate's 25 comes back in its
    // collision box, and its physics shape has sides of 50. Changing one size changes the
    // committed files as well.
    void WriteModels() const
    {
        WriteData("Models/Objects/crate.model", prototest::BoxGltf(25.0f, 25.0f, 25.0f));
        WriteData("Models/Objects/Misc/empty.MODEL", prototest::BoxGltf(0.5f, 0.5f, 0.5f));
        WriteData("Models/Objects/trafficlight.model", prototest::BoxGltf(10.0f, 10.0f, 150.0f));
        WriteData("Models/Persons/civilian.model", prototest::PersonGltf());
        WriteData("Models/Persons/adult_anim.anim", prototest::AdultSetGltf("Arm"));
        WriteData("Models/Vehicles/van.model", prototest::BoxGltf(200.0f, 90.0f, 100.0f));
        WriteData("Models/Vehicles/van_door.model", prototest::BoxGltf(40.0f, 2.0f, 50.0f));
        WriteData("Models/Vehicles/van_wheel.model", prototest::BoxGltf(30.0f, 10.0f, 30.0f));
        WriteData("Models/OpenHouses/shed.model", prototest::BoxGltf(300.0f, 300.0f, 5.0f));
        WriteData("Models/OpenHouses/panel.model", prototest::BoxGltf(300.0f, 5.0f, 150.0f));
    }

    // The sample prototypes, made and saved by the program's own writer.
    void WritePrototypes()
    {
        // the samples' own folder below each type folder, where the
        // prototype manager's scan finds them
        for (const char* type : {"Objects", "Persons", "Vehicles", "OpenHouses"})
            std::filesystem::create_directories(
                Path(std::string("game/data/Prototypes/") + type + "/Samples"));
        // Passed as the directory name of each sample prototype.
        const BLWString none(u"");
        EPrototype* crate =
            Make<EPrototype>(0, none, BLWString(u"Crate"), Mod("Prototypes/Objects/Samples/crate.k7p"));
        crate->mModelName = BLWString(u"mod:Models/Objects/crate.model");
        crate->mCollision = true;
        crate->mFlags = 0x80;
        crate->AddCommand(BLString("Extinguish"));
        auto fire = std::make_unique<EPrototypeFireChild>(BLWString(u"Top"), kit::Vector(0, 0, 25), 10.0f,
                                                          40.0f, BLString("Wood"));
        fire->mId = 1;
        // Four points in a square of two by two: k % 2 is the column and k / 2, with whole
        // numbers, the row. The points are (-10, -10), (10, -10), (-10, 10) and (10, 10), while u
        // and v run from 0 to 1 in the same order.
        std::vector<SmutPatchPoint> patch(4);
        for (size_t k = 0; k < patch.size(); ++k)
        {
            patch[k].position[0] = static_cast<float>(k % 2) * 20.0f - 10.0f;
            patch[k].position[1] = static_cast<float>(k / 2) * 20.0f - 10.0f;
            patch[k].position[2] = 25.0f;
            patch[k].normal[2] = 1.0f;
            patch[k].u = static_cast<float>(k % 2);
            patch[k].v = static_cast<float>(k / 2);
        }
        // The two sizes must multiply to the number of points, here 2 times 2 for 4. The patch is
        // moved away and must not be used afterwards.
        fire->SetSmutPatch(std::move(patch), 2, 2);
        // Effects are added while this function still holds the fire child; after the move into
        // the crate the local pointer is null.
        fire->AddSmallFireEffect(BLString("smallfire01"), kit::Vector(0, 0, 0), kit::Vector(0, 0, 0));
        fire->AddLargeFireEffect(BLString("largefire01"), kit::Vector(0, 0, 10), kit::Vector(0, 0, 0));
        crate->AddFireChild(std::move(fire));
        PrototypeLight* light = crate->AddLight(nullptr);
        light->mOffset = kit::Vector(0.0f, 0.0f, 30.5f);
        light->mColor = 0xFFFFC080u;
        OrientedBox box;
        box.Init(kit::Vector(25, 25, 25), kit::Vector(0, 0, 25), kit::Matrix3());
        crate->SetCollisionBox(&box);
        PhysicsRigidBody& body = crate->mPhysics.AddRigidBody();
        PhysicsGeom geom;
        geom.mSize[0] = geom.mSize[1] = geom.mSize[2] = 50.0f;
        body.mGeoms.push_back(geom);
        // The mass follows from the shapes, so it is worked out after the shape has been added.
        body.RecomputeMass();
        crate->mPhysics.mEnabled = true;
        // A failed save leaves this function at once, so the samples after it are not written; the
        // test itself goes on to its comparison.
        ASSERT_TRUE(crate->Save());

        EPersonPrototype* civilian = Make<EPersonPrototype>(none, BLWString(u"Civilian"),
                                                            Mod("Prototypes/Persons/Samples/civilian.k7p"));
        civilian->mModelName = BLWString(u"mod:Models/Persons/civilian.model");
        civilian->mMaterial = BLString("Standard");
        // A value the reading test looks for at the same index, as it does for the "walk"
        // animation below.
        civilian->mResistances[2] = 0.75f;
        civilian->SetDefaultAnimation(BLString("idle"));
        PrototypeAnimation walk;
        walk.mName = BLString("walk");
        walk.mMode = 1;
        walk.mSpeed = 1.2f;
        civilian->InsertAnimation(walk);
        // the table as a game build makes it, so that a read rewrites it alike
        civilian->CreatePersistentModel();
        ASSERT_TRUE(civilian->Save());

        EPrototype* door = Make<EPrototype>(4, none, BLWString(u"Van door"),
                                            Mod("Prototypes/Vehicles/Samples/van_door.k7p"));
        door->mModelName = BLWString(u"mod:Models/Vehicles/van_door.model");
        EPrototype* wheel = Make<EPrototype>(4, none, BLWString(u"Van wheel"),
                                             Mod("Prototypes/Vehicles/Samples/van_wheel.k7p"));
        wheel->mModelName = BLWString(u"mod:Models/Vehicles/van_wheel.model");
        // Door and wheel are saved on their own, before the van that uses them. The shed's parts
        // differ: the shed's save writes them.
        ASSERT_TRUE(door->Save());
        ASSERT_TRUE(wheel->Save());
        EVehiclePrototype* van =
            Make<EVehiclePrototype>(none, BLWString(u"Van"), Mod("Prototypes/Vehicles/Samples/van.k7p"));
        van->mModelName = BLWString(u"mod:Models/Vehicles/van.model");
        van->mMaterial = BLString("Metal");
        van->mPassengerCount = 2;
        // The van names its own file as its wreck, so the set needs no separate wreck prototype.
        van->mWreck = BLWString(u"mod:Prototypes/Vehicles/Samples/van.k7p");
        EPrototypeDoor doorPart(door);
        doorPart.mId = 1;
        doorPart.SetPosition(kit::Vector(50, 90, 0));
        doorPart.mAxis = kit::Vector(0, 0, 1);
        doorPart.mEntrance = true;
        van->AddDoor(doorPart);
        // Refers to the wheel prototype by pointer; id, position and steering belong to this one
        // use of it, so a prototype can serve in several places.
        EPrototypeVehicleWheel wheelPart(wheel);
        wheelPart.mId = 2;
        wheelPart.SetPosition(kit::Vector(120, 80, -70));
        wheelPart.mSteering = true;
        van->AddWheel(wheelPart);
        ASSERT_TRUE(van->Save());

        EPrototype* roof = Make<EPrototype>(6, none, BLWString(u"Shed roof"),
                                            Mod("Prototypes/OpenHouses/Samples/shed_ceiling.k7p"));
        roof->mModelName = BLWString(u"mod:Models/OpenHouses/shed.model");
        EPrototype* wall = Make<EPrototype>(6, none, BLWString(u"Shed wall"),
                                            Mod("Prototypes/OpenHouses/Samples/shed_wall.k7p"));
        wall->mModelName = BLWString(u"mod:Models/OpenHouses/panel.model");
        Know(roof);
        Know(wall);
        EOpenHousePrototype* shed = Make<EOpenHousePrototype>(
            none, BLWString(u"Shed"), Mod("Prototypes/OpenHouses/Samples/shed_floor.k7p"));
        shed->mModelName = BLWString(u"mod:Models/OpenHouses/shed.model");
        EPrototypeChild roofPart(roof);
        roofPart.mId = 3;
        roofPart.SetPosition(kit::Vector(0, 0, 300));
        shed->SetCeiling(roofPart);
        EPrototypeChild wallPart(wall);
        wallPart.mId = 4;
        wallPart.SetPosition(kit::Vector(0, 300, 150));
        shed->AddWall(wallPart);
        // Uses the van's door a second time, now in the shed. It is the entrance door the reading
        // test looks for.
        EPrototypeDoor shedDoor(door);
        shedDoor.mId = 5;
        shedDoor.mEntrance = true;
        shed->AddDoor(shedDoor);
        // saving the shed saves its roof and wall too
        ASSERT_TRUE(shed->Save());

        // a traffic light: green, yellow and red lamps (light types 5 to 7)
        // from the top down
        EPrototype* signal = Make<EPrototype>(0, none, BLWString(u"Traffic light"),
                                              Mod("Prototypes/Objects/Samples/trafficlight.k7p"));
        signal->mModelName = BLWString(u"mod:Models/Objects/trafficlight.model");
        const uint32_t colours[] = {0xFF00FF40u, 0xFFFFC000u, 0xFFFF2000u};
        // The type, height and colour of a lamp all follow from k: types 5, 6 and 7 at heights
        // 280, 250 and 220.
        for (int32_t k = 0; k < 3; ++k)
        {
            PrototypeLight* lamp = signal->AddLight(nullptr);
            lamp->mLightType = 5 + k;
            lamp->mOffset = kit::Vector(0.0f, -12.0f, 280.0f - 30.0f * static_cast<float>(k));
            lamp->mColor = colours[k];
            lamp->mCoronaSize = 24.0f;
            lamp->mRadiate = false;
        }
        ASSERT_TRUE(signal->Save());
    }

    // Owns what Make builds. Growth of the vector moves only the owning pointers, so the plain
    // pointers handed out stay valid.
    std::vector<std::unique_ptr<EPrototype>> mOwned;
};

// The class the manager would make for the type.
std::unique_ptr<EPrototype> LoadAs(int32_t type, const BLWString& path)
{
    const BLWString none(u"");
    // Persons, vehicles and open houses have classes of their own, whose constructors here take
    // just directory and path. The other types share EPrototype, which must be told the type and
    // that it is to load the file.
    switch (type)
    {
    case EPrototype::kTypePerson:
        return std::make_unique<EPersonPrototype>(none, path);
    case EPrototype::kTypeVehicle:
        return std::make_unique<EVehiclePrototype>(none, path);
    case EPrototype::kTypeOpenHouse:
        return std::make_unique<EOpenHousePrototype>(none, path);
    default:
        return std::make_unique<EPrototype>(type, none, path, EPrototype::LoadMode::kLoad);
    }
}

} // namespace

// Makes the whole set anew and compares it with the repository, so a change in the writer or in
// the sample values shows up as a difference.
TEST_F(PrototypeSamplesTest, TheWriterMakesTheCommittedFiles)
{
    WriteModels();
    WritePrototypes();
    CheckCommittedSamples(AllSamples());
}

TEST_F(PrototypeSamplesTest, CommittedSamplesReadAndRewriteByteForByte)
{
    CopyCommittedSamples(AllSamples());
    // Runs beside kPrototypes, one type for each entry in the same order. A new prototype sample
    // needs its type here and in the scan test.
    const int32_t types[] = {0, 1, 3, 4, 4, 5, 6, 6, 0};
    std::vector<std::unique_ptr<EPrototype>> loaded;
    for (size_t k = 0; k < std::size(kPrototypes); ++k)
    {
        loaded.push_back(LoadAs(types[k], Mod(kPrototypes[k].mod)));
        // The van comes before its door and wheel in the table, so its parts are not known yet
        // while it is being read. Each prototype is made known as it is loaded, and the children
        // are resolved after the loop.
        Know(loaded.back().get());
    }
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
    EXPECT_FALSE(mConsole->Has("Model not found"));
    // what the samples hold
    EXPECT_EQ(loaded[0]->GetFireChildren()[0]->mSmutPoints.size(), 4u);
    EXPECT_NE(loaded[0]->GetPersistentEntity(), nullptr);
    EXPECT_NE(loaded[1]->GetAnimations().FindValue(BLString("walk")), nullptr);
    // The cast is unchecked. It holds because entry 1 has the person type, for which LoadAs makes
    // this class; the same goes for the van at 2 and the shed at 5.
    EXPECT_FLOAT_EQ(static_cast<EPersonPrototype&>(*loaded[1]).mResistances[2], 0.75f);
    const auto& van = static_cast<EVehiclePrototype&>(*loaded[2]);
    EXPECT_EQ(van.mDoors.size(), 1u);
    EXPECT_EQ(van.mWheels.size(), 1u);
    const auto& shed = static_cast<EOpenHousePrototype&>(*loaded[5]);
    EXPECT_NE(shed.mCeiling, nullptr);
    EXPECT_NE(shed.FindEntranceDoor(), nullptr);
    // An ASSERT, because the loop below indexes three lights.
    ASSERT_EQ(loaded[8]->GetLights().size(), 3u);
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(loaded[8]->GetLights()[static_cast<size_t>(k)]->mLightType, 5 + k);
    // Only now are all nine loaded, so each child can be found whatever its place in the table.
    // The van must still have its door afterwards.
    for (auto& prototype : loaded)
        prototype->ResolveChildren();
    EXPECT_EQ(van.mDoors.size(), 1u);
    std::vector<BLWString> files;
    van.CollectPrototypeFiles(files);
    // The door and the wheel. The van's wreck, which is its own file, adds no entry.
    EXPECT_EQ(files.size(), 2u);

    // Saves over the copies in the test's data folder, not over the repository files they are
    // compared with next.
    for (auto& prototype : loaded)
        ASSERT_TRUE(prototype->Save());
    // Covers the models too, so a save that touched one of them would be noticed. Comparing inside
    // EXPECT_TRUE makes a failure print the file's name and not its binary content.
    for (const SampleFile& file : AllSamples())
        EXPECT_TRUE(ReadData(file.mod) == vxtest::ReadFileBytes(vxtest::SourceDir() / file.repo))
            << file.repo;
}

// Finds the samples through the manager's own index, where the type follows from folder and file
// name. van_door and van_wheel must come out as type 4, and shed_ceiling and shed_wall as type 6.
TEST_F(PrototypeSamplesTest, TheManagersScanFindsEverySampleUnderItsType)
{
    CopyCommittedSamples(AllSamples());
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    manager->ScanPrototypes();
    const int32_t types[] = {0, 1, 3, 4, 4, 5, 6, 6, 0};
    for (size_t k = 0; k < std::size(kPrototypes); ++k)
    {
        SCOPED_TRACE(kPrototypes[k].mod);
        bool loaded = false;
        // The look-up also loads the prototype, so a sample that is indexed but cannot be read
        // fails here too.
        EPrototype* prototype = manager->FindPrototype(Mod(kPrototypes[k].mod), &loaded);
        ASSERT_NE(prototype, nullptr);
        EXPECT_EQ(prototype->GetType(), types[k]);
    }
}
