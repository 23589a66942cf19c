// The data the technical work actions load: the equipment bag, the scout's
// laptop, the flattened bush with its model, the log with its model, made
// by the program's own writers; the hand-made emitters of the door
// splinters, the felling dust and the mine scan. A bag made from the
// committed sample takes its model's box into the scene grid, and leaves
// the grid again before it is deleted.
//
// To regenerate the samples after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='TechnicalWorkSamples*'

#include "../scene/PrototypeTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "game/actions/EActionDoorSplinter.h"
#include "game/actions/EActionPlanate.h"
#include "game/actions/EActionScout.h"
#include "game/actions/EActionTreeChopped.h"
#include "game/actions/EquipmentBag.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/world/SceneGrid.h"
#include "support/VxTest.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

const SampleFile kWrittenSamples[] = {
    {"Prototypes/Objects/Equipment/thwbag.k7p", "data/data/prototypes/objects/equipment/thwbag.k7p"},
    {"Prototypes/Objects/Equipment/scoutlaptop01.k7p",
     "data/data/prototypes/objects/equipment/scoutlaptop01.k7p"},
    {"Prototypes/Objects/Bushes/destroyedbush.k7p", "data/data/prototypes/objects/bushes/destroyedbush.k7p"},
    {"Prototypes/Objects/Trees/log01.k7p", "data/data/prototypes/objects/trees/log01.k7p"},
    {"Models/Objects/Bushes/destroyedbush.MODEL", "data/data/models/objects/bushes/destroyedbush.MODEL"},
    {"Models/Objects/Trees/log01.MODEL", "data/data/models/objects/trees/log01.MODEL"},
};

// Samples the prototypes name that other work committed already.
const SampleFile kUsedSamples[] = {
    {"Models/Objects/Equipment/thwbag.MODEL", "data/data/models/objects/equipment/thwbag.MODEL"},
    {"Models/Objects/Equipment/scoutlaptop01.MODEL",
     "data/data/models/objects/equipment/scoutlaptop01.MODEL"},
};

class TechnicalWorkSamplesTest : public PrototypeTest
{
protected:
    void TearDown() override
    {
        mOwned.clear();
        PrototypeTest::TearDown();
    }

    // Samples made by the program's own writers.
    void WriteSamples()
    {
        WriteData("Models/Objects/Bushes/destroyedbush.MODEL", prototest::BoxGltf(60.0f, 60.0f, 10.0f));
        WriteData("Models/Objects/Trees/log01.MODEL", prototest::BoxGltf(200.0f, 25.0f, 25.0f));
        for (const char* folder :
             {"Prototypes/Objects/Equipment", "Prototypes/Objects/Bushes", "Prototypes/Objects/Trees"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        const struct
        {
            const char16_t* name;
            const char* file;
            const char16_t* model;
            bool collision;
        } rows[] = {
            {u"THW bag", "Prototypes/Objects/Equipment/thwbag.k7p",
             u"mod:Models/Objects/Equipment/thwbag.MODEL", false},
            {u"Scout laptop", "Prototypes/Objects/Equipment/scoutlaptop01.k7p",
             u"mod:Models/Objects/Equipment/scoutlaptop01.MODEL", false},
            {u"Destroyed bush", "Prototypes/Objects/Bushes/destroyedbush.k7p",
             u"mod:Models/Objects/Bushes/destroyedbush.MODEL", false},
            {u"Log", "Prototypes/Objects/Trees/log01.k7p", u"mod:Models/Objects/Trees/log01.MODEL", true},
        };
        const BLWString none(u"");
        for (const auto& row : rows)
        {
            auto prototype = std::make_unique<EPrototype>(0, none, BLWString(row.name), Mod(row.file));
            prototype->mModelName = BLWString(row.model);
            prototype->mCollision = row.collision;
            ASSERT_TRUE(prototype->Save());
            mOwned.push_back(std::move(prototype));
        }
    }

    std::vector<std::unique_ptr<EPrototype>> mOwned;
};

TEST_F(TechnicalWorkSamplesTest, TheWritersMakeTheCommittedSamples)
{
    CopyCommittedSamples(kUsedSamples);
    WriteSamples();
    CheckCommittedSamples(kWrittenSamples);
}

TEST_F(TechnicalWorkSamplesTest, TheCommittedPrototypesLoadWithTheirModels)
{
    CopyCommittedSamples(kUsedSamples);
    CopyCommittedSamples(kWrittenSamples);
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    manager->ScanPrototypes();
    for (const char16_t* path : {EquipmentBag::kPrototype, EActionScout::kLaptopPrototype,
                                 EActionTreeChopped::kBushPrototype, EActionTreeChopped::kLogPrototype})
    {
        EPrototype* prototype = manager->GetPrototype(BLWString(path));
        ASSERT_NE(prototype, nullptr);
        EXPECT_EQ(prototype->GetType(), 0);
    }
    EXPECT_EQ(manager->GetPrototype(BLWString(EActionTreeChopped::kLogPrototype))->mModelName,
              BLWString(u"mod:Models/Objects/Trees/log01.MODEL"));
}

TEST_F(TechnicalWorkSamplesTest, TheHandMadeEmittersAreThere)
{
    for (const char* name :
         {EActionDoorSplinter::kEffect, EActionTreeChopped::kDustEffect, EActionScout::kScanEffect})
    {
        SCOPED_TRACE(name);
        const std::string text =
            vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/Emitters" / (std::string(name) + ".xml"));
        EXPECT_NE(text.find("<effect"), std::string::npos);
    }
}

TEST_F(TechnicalWorkSamplesTest, ABagWithItsModelLeavesTheGridBeforeItIsDeleted)
{
    CopyCommittedSamples(kUsedSamples);
    CopyCommittedSamples(kWrittenSamples);
    EPrototypeManager::GetInstance()->ScanPrototypes();
    auto* person = new EPerson();
    ASSERT_EQ(mScene->AddActor(person, false), person);
    person->SetTransformRaw(kit::Vector(1000.0f, 500.0f, 0.0f), kit::Matrix3());
    kit::Vector at;
    {
        EquipmentBag bag;
        bag.SetDown(*person);
        ASSERT_TRUE(bag.IsDown());
        EGenericObject* object = bag.GetObject();
        ASSERT_NE(object->GetEntity(), nullptr);
        at = object->GetPosition();
        EXPECT_NEAR(at.x, 1008.0f, 1e-3f);
        EXPECT_NEAR(at.y, 470.0f, 1e-3f);
        // the model's box took the bag into the grid
        ASSERT_TRUE(mScene->GetGrid().CollectActorsNearPoint(at.x, at.y, at.z, 50.0f, kActorObject));
        const auto& found = mScene->GetGrid().GetResults();
        EXPECT_NE(std::find(found.begin(), found.end(), object), found.end());
    }
    // the bag went with its owner: the grid does not hold it
    mScene->GetGrid().CollectActorsNearPoint(at.x, at.y, at.z, 50.0f, kActorObject);
    EXPECT_TRUE(mScene->GetGrid().GetResults().empty());
    mScene->DeleteActor(person);
}

} // namespace
