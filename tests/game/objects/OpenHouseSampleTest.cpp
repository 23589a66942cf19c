// The sample open house under data/: a town house with a ceiling, two walls,
// an entrance door, a group of two back doors and a jump-pad target. The
// writer below makes it; the committed files must be what it makes, and a
// house built from them has its parts and door states.
//
// To regenerate them after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='OpenHouseSample*'

#include "../scene/PrototypeTestModels.h"
#include "OpenHouseDoorsFixture.h"

#include <cstdlib>
#include <fstream>

namespace
{

const SampleFile kSamples[] = {
    {"Prototypes/OpenHouses/Samples/townhouse_floor.k7p",
     "data/data/prototypes/openhouses/samples/townhouse_floor.k7p"},
    {"Prototypes/OpenHouses/Samples/townhouse_ceiling.k7p",
     "data/data/prototypes/openhouses/samples/townhouse_ceiling.k7p"},
    {"Prototypes/OpenHouses/Samples/townhouse_wall.k7p",
     "data/data/prototypes/openhouses/samples/townhouse_wall.k7p"},
    {"Prototypes/OpenHouses/Samples/townhouse_door.k7p",
     "data/data/prototypes/openhouses/samples/townhouse_door.k7p"},
    {"Models/OpenHouses/shed.model", "data/data/models/openhouses/shed.model"},
    {"Models/OpenHouses/panel.model", "data/data/models/openhouses/panel.model"},
    {"Models/OpenHouses/door.model", "data/data/models/openhouses/door.model"},
};

constexpr int32_t kEntranceId = 24;
constexpr int32_t kBackDoorIds[2] = {25, 26};

class OpenHouseSampleTest : public OpenHouseDoorsTest
{
protected:
    void TearDown() override
    {
        mOwned.clear();
        OpenHouseDoorsTest::TearDown();
    }

    EPrototype* Part(const char16_t* name, const std::string& file, const char16_t* model)
    {
        mOwned.push_back(std::make_unique<EPrototype>(EPrototype::kTypeOpenHousePart, BLWString(u""),
                                                      BLWString(name), Mod(file)));
        mOwned.back()->mModelName = BLWString(model);
        Know("mod:" + file, mOwned.back().get());
        return mOwned.back().get();
    }

    // The sample, made and saved by the program's own writer.
    void WriteSample()
    {
        std::filesystem::create_directories(Path("game/data/Prototypes/OpenHouses/Samples"));
        WriteData("Models/OpenHouses/shed.model", prototest::BoxGltf(300.0f, 300.0f, 5.0f));
        WriteData("Models/OpenHouses/panel.model", prototest::BoxGltf(300.0f, 5.0f, 150.0f));
        WriteData("Models/OpenHouses/door.model", prototest::BoxGltf(2.0f, 40.0f, 100.0f));
        EPrototype* ceiling = Part(u"Town house roof", kSamples[1].mod, u"mod:Models/OpenHouses/shed.model");
        EPrototype* wall = Part(u"Town house wall", kSamples[2].mod, u"mod:Models/OpenHouses/panel.model");
        EPrototype* door = Part(u"Town house door", kSamples[3].mod, u"mod:Models/OpenHouses/door.model");
        ASSERT_TRUE(door->Save());

        auto house = std::make_unique<EOpenHousePrototype>(BLWString(u""), BLWString(u"Town house"),
                                                           Mod(kSamples[0].mod));
        house->mModelName = BLWString(u"mod:Models/OpenHouses/shed.model");
        EPrototypeChild roof(ceiling);
        roof.mId = 21;
        roof.SetPosition(kit::Vector(0, 0, 300));
        house->SetCeiling(roof);
        for (int32_t k = 0; k < 2; ++k)
        {
            EPrototypeChild side(wall);
            side.mId = 22 + k;
            side.SetPosition(kit::Vector(0, k == 0 ? 300.0f : -300.0f, 150));
            house->AddWall(side);
        }
        EPrototypeDoor entrance(door);
        entrance.mId = kEntranceId;
        entrance.mEntrance = true;
        entrance.SetPosition(kit::Vector(300, 0, 0));
        house->AddDoor(entrance);
        for (int32_t k = 0; k < 2; ++k)
        {
            EPrototypeDoor back(door);
            back.mId = kBackDoorIds[k];
            back.mGroupId = 1;
            // the second stands open: the group opens with it
            back.mActionType = k == 0 ? 0 : 16;
            back.SetPosition(kit::Vector(-300, k == 0 ? -40.0f : 40.0f, 0));
            back.SetRotation(kit::EulerToMatrix(180.0f, 0.0f, 0.0f));
            house->AddDoor(back);
        }
        const float pad[4] = {450.0f, 200.0f, 0.0f, 1.0f};
        const float turn[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        house->SetJumppadTarget(pad, turn);
        // saving the house saves its roof and walls too
        ASSERT_TRUE(house->Save());
        mOwned.push_back(std::move(house));
    }

    std::vector<std::unique_ptr<EPrototype>> mOwned;
};

TEST_F(OpenHouseSampleTest, TheWriterMakesTheCommittedFiles)
{
    WriteSample();
    CheckCommittedSamples(kSamples);
}

TEST_F(OpenHouseSampleTest, AHouseFromTheCommittedSampleHasItsPartsAndDoors)
{
    CopyCommittedSamples(kSamples);
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    manager->ScanPrototypes();
    bool loaded = false;
    auto* prototype =
        static_cast<EOpenHousePrototype*>(manager->FindPrototype(Mod(kSamples[0].mod), &loaded));
    ASSERT_NE(prototype, nullptr);
    ASSERT_EQ(prototype->GetType(), EPrototype::kTypeOpenHouse);
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
    ASSERT_NE(prototype->mCeiling, nullptr);
    EXPECT_EQ(prototype->mWalls.size(), 2u);
    EXPECT_EQ(prototype->mDoors.size(), 3u);
    ASSERT_NE(prototype->FindEntranceDoor(), nullptr);
    EXPECT_EQ(prototype->FindEntranceDoor()->mId, kEntranceId);
    EXPECT_TRUE(prototype->mJumppadUsed);

    EOpenHouse* house = MakeHouse(prototype, kit::Vector(1000.0f, 500.0f, 0.0f));
    EXPECT_FALSE(mConsole->Has("Could not load child model"));
    EXPECT_NE(house->mCeilingModel.mEntity, nullptr);
    EXPECT_EQ(house->mWallModels.size(), 2u);
    EXPECT_EQ(house->GetEntranceDoorId(), kEntranceId);
    EXPECT_TRUE(house->HasGroundEntrance());
    EXPECT_TRUE(house->HasJumpPadTarget());
    EXPECT_EQ(house->GetDoorIdByGroup(1), kBackDoorIds[0]);
    EXPECT_EQ(StateOf(*house, kEntranceId), EOpenHouse::kDoorClosed);
    // the open back door takes its partner along
    EXPECT_EQ(StateOf(*house, kBackDoorIds[0]), EOpenHouse::kDoorOpen);
    EXPECT_EQ(StateOf(*house, kBackDoorIds[1]), EOpenHouse::kDoorOpen);
    // the entrance point: 60 in front of the door at (300, 0)
    EXPECT_TRUE(house->GetEntrancePosition(true).IsNear(kit::Vector(1360.0f, 500.0f, 0.0f), 1e-3f));
    // the back doors face the other way; their average lies between them
    EXPECT_TRUE(
        house->GetDoorApproachPoint(kBackDoorIds[1], true).IsNear(kit::Vector(640.0f, 500.0f, 0.0f), 1e-3f));
}

} // namespace
