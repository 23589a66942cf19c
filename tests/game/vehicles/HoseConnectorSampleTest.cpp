// The sample hose distributor under data/: a vehicle of function type 200
// with four connector children and the connector's own prototype. The
// writer below makes them; the tests check that the committed files are
// what it makes and that the distributor gets its four connectors.
//
// To regenerate them after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='HoseConnectorSample*'

#include "../scene/PrototypeTestFixture.h"
#include "game/controller/Game.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVehicle.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

const SampleFile kSamples[] = {
    {"Prototypes/Vehicles/Fire/gtf.k7p", "data/data/prototypes/vehicles/fire/gtf.k7p"},
    {"Prototypes/Objects/Equipment/hoseconnector.k7p",
     "data/data/prototypes/objects/equipment/hoseconnector.k7p"},
};

// Where the connectors sit on the distributor: both sides, front and back.
const kit::Vector kConnectorPlaces[EVFHoseConnectors::kConnectorCount] = {
    kit::Vector(-120.0f, 95.0f, 40.0f), kit::Vector(-120.0f, -95.0f, 40.0f),
    kit::Vector(-60.0f, 95.0f, 40.0f), kit::Vector(-60.0f, -95.0f, 40.0f)};

class HoseConnectorSampleTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        WriteData("Models/Vehicles/van.model",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/vehicles/van.model"));
        WriteData("Models/Objects/Misc/empty.MODEL",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/objects/misc/empty.MODEL"));
    }
    void TearDown() override
    {
        mScene->Clear();
        QOR::Game::Destroy();
        PrototypeTest::TearDown();
    }

    void WriteSamples()
    {
        for (const char* folder : {"Prototypes/Vehicles/Fire", "Prototypes/Objects/Equipment"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        const BLWString none(u"");

        EPrototype connector(EPrototype::kTypeVehiclePart, none, BLWString(u"Hose connector"),
                             Mod("Prototypes/Objects/Equipment/hoseconnector.k7p"));
        connector.mModelName = BLWString(u"mod:Models/Objects/Misc/empty.MODEL");
        ASSERT_TRUE(connector.Save());

        EVehiclePrototype distributor(none, BLWString(u"GTF Hose distributor"),
                                      Mod("Prototypes/Vehicles/Fire/gtf.k7p"));
        distributor.mModelName = BLWString(u"mod:Models/Vehicles/Fire/gtf.model");
        distributor.mMaterial = BLString("Metal");
        // "FireFighters GTF"
        distributor.mTaskType = 200;
        distributor.mPassengerCount = 2;
        for (int32_t k = 0; k < EVFHoseConnectors::kConnectorCount; ++k)
        {
            EPrototypeChild* child = distributor.AddChild(&connector);
            // fixed identifiers: the counter's next one depends on what the
            // process made before
            child->mId = k + 1;
            child->mName = BLWString(("connector" + std::to_string(k)).c_str());
            child->SetPosition(kConnectorPlaces[k]);
        }
        ASSERT_TRUE(distributor.Save());
    }
};

} // namespace

TEST_F(HoseConnectorSampleTest, TheWriterMakesTheCommittedFiles)
{
    WriteSamples();
    CheckCommittedSamples(kSamples);
}

TEST_F(HoseConnectorSampleTest, TheSampleDistributorCarriesFourConnectors)
{
    CopyCommittedSamples(kSamples);
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    manager->ScanPrototypes();
    EPrototype* prototype = manager->GetPrototype(Mod("Prototypes/Vehicles/Fire/gtf.k7p"));
    EPrototype* connector = manager->GetPrototype(Mod("Prototypes/Objects/Equipment/hoseconnector.k7p"));
    ASSERT_NE(prototype, nullptr);
    ASSERT_NE(connector, nullptr);

    QOR::Game::Create()->SetGameType(0);
    auto* vehicle = new EVehicle(prototype);
    ASSERT_EQ(mScene->AddActor(vehicle, false), vehicle);
    auto* connectors = dynamic_cast<EVFHoseConnectors*>(vehicle->GetEquipment());
    ASSERT_NE(connectors, nullptr);
    for (int32_t k = 0; k < EVFHoseConnectors::kConnectorCount; ++k)
    {
        SCOPED_TRACE(k);
        const EGenericObject* object = connectors->GetConnector(k);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetPrototype(), connector);
        EXPECT_TRUE(connectors->mRestPositions[k].IsNear(kConnectorPlaces[k], 1e-4f));
        // picking the connector picks the vehicle
        if (object->GetEntity() != nullptr)
        {
            EXPECT_EQ(object->GetEntity()->GetUserData(), vehicle);
        }
    }
    EXPECT_TRUE(vehicle->HasFreeHoseConnector());
}
