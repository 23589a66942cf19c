// The sample water cannon vehicles the program ships under data/: a tanker
// (type 8) and a police water thrower (type 18), each with the child
// "cannon", the cannon part and its model. The writer below makes them; the
// tests check that the committed files are what it makes and that a
// vehicle of each gets its cannon from them.
//
// To regenerate them after an intended change of the format:
//   VX_SOURCE_DIR=$PWD VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='CannonSamples*'

#include "CannonTestFixture.h"
#include "game/commands/ECommandManager.h"

#include <cstdlib>
#include <fstream>

namespace
{

const SampleFile kSamples[] = {
    {"Prototypes/Vehicles/Fire/tlf.k7p", "data/data/prototypes/vehicles/fire/tlf.k7p"},
    {"Prototypes/Vehicles/Police/waw.k7p", "data/data/prototypes/vehicles/police/waw.k7p"},
    {"Prototypes/Vehicles/Parts/cannon.k7p", "data/data/prototypes/vehicles/parts/cannon.k7p"},
    {"Models/Vehicles/cannon.model", "data/data/models/vehicles/cannon.model"},
};

// The object flags of a vehicle that hands out fire hoses and shears.
constexpr uint32_t kHoseSource = 0x80000;
constexpr uint32_t kShearsSource = 0x20000;

class CannonSamplesTest : public cannontest::CannonTest
{
protected:
    void WriteSamples()
    {
        for (const char* folder : {"Prototypes/Vehicles/Fire", "Prototypes/Vehicles/Police",
                                   "Prototypes/Vehicles/Parts", "Models/Vehicles"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        const BLWString none(u"");
        WriteData("Models/Vehicles/cannon.model", prototest::BoxGltf(40.0f, 10.0f, 15.0f));

        EPrototype part(0, none, BLWString(u"Roof cannon"), Mod("Prototypes/Vehicles/Parts/cannon.k7p"));
        part.mModelName = BLWString(u"mod:Models/Vehicles/cannon.model");
        ASSERT_TRUE(part.Save());

        // "FireFighters TLF" with its roof cannon over the cab
        EVehiclePrototype tanker(none, BLWString(u"TLF Tanker"), Mod("Prototypes/Vehicles/Fire/tlf.k7p"));
        tanker.mModelName = BLWString(u"mod:Models/Vehicles/Fire/tlf.model");
        tanker.mMaterial = BLString("Metal");
        tanker.mTaskType = 8;
        tanker.mPassengerCount = 2;
        // its crew takes fire hoses and the hydraulic shears from it
        tanker.SetDefaultObjectFlags(kHoseSource | kShearsSource);
        for (const char* command : {"MoveTo", "EmptyCar", "LightOn", "LightOff"})
            tanker.AddCommand(BLString(command));
        // the body the route finder's volume is made of: the model's size,
        // a little shorter, so that tankers parked a model's length apart
        // stand clear of each other
        PhysicsGeom body;
        body.mClass = 1;
        body.mSize[0] = 380.0f;
        body.mSize[1] = 180.0f;
        body.mSize[2] = 200.0f;
        body.mPosition[2] = 100.0f;
        tanker.mPhysics.AddRigidBody().mGeoms.push_back(body);
        EPrototypeChild* cannon = tanker.AddChild(&part);
        // a fixed id: the process-wide counter depends on the tests run before
        cannon->mId = 1;
        cannon->mName = BLWString(u"cannon");
        cannon->SetPosition(kit::Vector(60.0f, 0.0f, 110.0f));
        ASSERT_TRUE(tanker.Save());

        // "Police WaW" with its turret
        EVehiclePrototype thrower(none, BLWString(u"WaW Water thrower"),
                                  Mod("Prototypes/Vehicles/Police/waw.k7p"));
        thrower.mModelName = BLWString(u"mod:Models/Vehicles/Police/waw.model");
        thrower.mMaterial = BLString("Metal");
        thrower.mTaskType = 18;
        thrower.mPassengerCount = 2;
        EPrototypeChild* turret = thrower.AddChild(&part);
        turret->mId = 1;
        turret->mName = BLWString(u"cannon");
        turret->SetPosition(kit::Vector(40.0f, 0.0f, 115.0f));
        ASSERT_TRUE(thrower.Save());
    }

    void CopyCommitted() const { CopyCommittedSamples(kSamples); }
};

} // namespace

TEST_F(CannonSamplesTest, TheWriterMakesTheCommittedFiles)
{
    WriteSamples();
    CheckCommittedSamples(kSamples);
}

TEST_F(CannonSamplesTest, TheSampleVehiclesGetTheirCannons)
{
    CopyCommitted();
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    ForgetKnown();
    manager->ScanPrototypes();
    mConsole->Forget();
    // the tanker's commands are known ones
    ECommandManager::Create()->CreateAll();

    EPrototype* tankerPrototype = manager->GetPrototype(Mod("Prototypes/Vehicles/Fire/tlf.k7p"));
    ASSERT_NE(tankerPrototype, nullptr);
    EVFCannon* cannon = Equipment<EVFCannon>(AddVehicle(tankerPrototype));
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->GetType(), 8);
    ASSERT_NE(cannon->GetCannonPart(), nullptr);
    EXPECT_TRUE(cannon->GetRestPosition().IsNear(kit::Vector(60, 0, 110), 0.01f));
    cannon->SetAutoCannon(false);
    cannon->Update();
    // rest + 30 x 0.8 up + (80 - 30) forward
    EXPECT_TRUE(cannon->GetNozzlePosition().IsNear(kit::Vector(110, 0, 134), 0.01f));

    EPrototype* throwerPrototype = manager->GetPrototype(Mod("Prototypes/Vehicles/Police/waw.k7p"));
    ASSERT_NE(throwerPrototype, nullptr);
    EVFWaterThrower* thrower =
        Equipment<EVFWaterThrower>(AddVehicle(throwerPrototype, kit::Vector(0, 5000, 0)));
    ASSERT_NE(thrower, nullptr);
    EXPECT_EQ(thrower->GetType(), 18);
    ASSERT_NE(thrower->GetTurret(), nullptr);
    EXPECT_TRUE(thrower->GetRestPosition().IsNear(kit::Vector(40, 0, 115), 0.01f));
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
    mScene->Clear();
    ECommandManager::Destroy();
}
