// The sample boat transporter and low loader the program ships under data/:
// the two truck prototypes whose six children are the carried vehicle (the
// shipped fire boat and wheel loader) and the two ramp poses (a plain
// marker object prototype), and the two dummy prototypes the trucks look up
// by their fixed paths. The writer below makes the prototypes; the tests
// check that the committed files are what it makes and that the committed
// trucks start loaded with their dummies.
//
// To regenerate them after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='TransporterSamples*'

#include "../scene/PrototypeTestFixture.h"
#include "EquipmentTruckSamples.h"
#include "game/controller/Game.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVFBoatTransporter.h"
#include "game/vehicles/EVFLowLoader.h"
#include "game/vehicles/EVehicle.h"

#include <filesystem>

namespace
{

const SampleFile kBoatTruck = {"Prototypes/Vehicles/Fire/tfmb.k7p",
                               "data/data/prototypes/vehicles/fire/tfmb.k7p"};
const SampleFile kLowLoader = {"Prototypes/Vehicles/Tec/trl.k7p",
                               "data/data/prototypes/vehicles/tec/trl.k7p"};
const SampleFile kRampPose = {"Prototypes/Objects/Transporter/ramp_pose.k7p",
                              "data/data/prototypes/objects/transporter/ramp_pose.k7p"};
const SampleFile kBoatDummy = {"Prototypes/Vehicles/Fire Department/fmb_anim.k7p",
                               "data/data/prototypes/vehicles/fire department/fmb_anim.k7p"};
// written where the truck's look-up of "TEC" finds it without regard to case
const SampleFile kDozerDummy = {"Prototypes/Vehicles/Tec/fgr_rb_dozer.k7p",
                                "data/data/prototypes/vehicles/tec/fgr_rb_dozer.k7p"};
// what the trucks carry: the shipped samples
const SampleFile kFireBoat = {"Prototypes/Vehicles/Fire/fmb.k7p",
                              "data/data/prototypes/vehicles/fire/fmb.k7p"};
const SampleFile kWheelLoader = {"Prototypes/Vehicles/Tec/fgrr_rl.k7p",
                                 "data/data/prototypes/vehicles/tec/fgrr_rl.k7p"};

const SampleFile kWritten[] = {kBoatTruck, kLowLoader, kRampPose, kBoatDummy, kDozerDummy};

// The carried pose and the two ramp poses in the truck's frame.
const kit::Vector kCarriedAt(-100.0f, 0.0f, 150.0f);
const kit::Vector kUpperAt(-420.0f, 0.0f, 80.0f);
const kit::Vector kLowerAt(-600.0f, 0.0f, 0.0f);

class TransporterSamplesTest : public equipmentsamples::SamplesTest
{
protected:
    void SetUp() override
    {
        SamplesTest::SetUp();
        MakeFolders({"Prototypes/Vehicles/Tec", "Prototypes/Vehicles/Fire",
                     "Prototypes/Vehicles/Fire Department", "Prototypes/Objects/Transporter"});
        CopyShippedModels("models/vehicles", "Models/Vehicles",
                          {"fire/tfmb", "tec/trl", "boat/fireboat", "boat/support", "wheelloader"});
    }

    static void WriteTruck(const SampleFile& file, const char16_t* name, const char16_t* model, int32_t type,
                           EPrototype& carried, const char16_t* const childNames[3], EPrototype& ramp)
    {
        EVehiclePrototype truck(BLWString(u""), BLWString(name), Mod(file.mod));
        truck.mModelName = BLWString(model);
        truck.mMaterial = BLString("Metal");
        truck.mTaskType = type;
        truck.mPassengerCount = 2;
        const kit::Vector at[3] = {kCarriedAt, kUpperAt, kLowerAt};
        for (int32_t k = 0; k < 3; ++k)
        {
            EPrototypeChild* child = truck.AddChild(k == 0 ? &carried : &ramp);
            child->mId = k + 1;
            child->mName = BLWString(childNames[k]);
            child->SetPosition(at[k]);
        }
        ASSERT_TRUE(truck.Save());
    }

    static void WriteDummy(const SampleFile& file, const char16_t* name, const char16_t* model)
    {
        EVehiclePrototype dummy(BLWString(u""), BLWString(name), Mod(file.mod));
        dummy.mModelName = BLWString(model);
        dummy.mMaterial = BLString("Metal");
        dummy.mTaskType = 0;
        ASSERT_TRUE(dummy.Save());
    }

    void WriteSamples()
    {
        EPrototype ramp(EPrototype::kTypeObject, BLWString(u""), BLWString(u"ramp_pose"), Mod(kRampPose.mod));
        ramp.mModelName = BLWString(u"mod:Models/Vehicles/Boat/support.model");
        ramp.mPlacement = 0;
        ASSERT_TRUE(ramp.Save());
        // the carried vehicles are only named: their files are the shipped
        // fire boat and wheel loader
        EVehiclePrototype fireBoat(BLWString(u""), BLWString(u"FMB"), Mod(kFireBoat.mod));
        EVehiclePrototype wheelLoader(BLWString(u""), BLWString(u"FGrR RL"), Mod(kWheelLoader.mod));
        const char16_t* const boatChildren[3] = {u"FMB", u"FMB1", u"FMB2"};
        const char16_t* const loaderChildren[3] = {u"RL", u"RL1", u"RL2"};
        // "FireFighters TFMB", "TEC FGrR TRL"
        WriteTruck(kBoatTruck, u"TFMB", u"mod:Models/Vehicles/Fire/tfmb.model",
                   EVFBoatTransporter::kFunctionType, fireBoat, boatChildren, ramp);
        WriteTruck(kLowLoader, u"FGrR TRL", u"mod:Models/Vehicles/TEC/trl.model", EVFLowLoader::kFunctionType,
                   wheelLoader, loaderChildren, ramp);
        WriteDummy(kBoatDummy, u"fmb_anim", u"mod:Models/Vehicles/Boat/fireboat.model");
        WriteDummy(kDozerDummy, u"fgr_rb_dozer", u"mod:Models/Vehicles/wheelloader.model");
    }
};

} // namespace

TEST_F(TransporterSamplesTest, TheWriterMakesTheCommittedFiles)
{
    WriteSamples();
    CheckCommittedSamples(kWritten);
}

TEST_F(TransporterSamplesTest, TheSampleTrucksStartLoadedWithTheirDummiesAndRampPoses)
{
    CopyCommittedSamples(kWritten);
    CopyCommittedSamples(std::vector<SampleFile>{kFireBoat, kWheelLoader});
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    manager->ScanPrototypes();
    struct Case
    {
        const SampleFile* truck;
        int32_t type;
        const SampleFile* dummy;
        const SampleFile* carried;
    };
    for (const Case& c : {Case{&kBoatTruck, EVFBoatTransporter::kFunctionType, &kBoatDummy, &kFireBoat},
                          Case{&kLowLoader, EVFLowLoader::kFunctionType, &kDozerDummy, &kWheelLoader}})
    {
        SCOPED_TRACE(c.truck->mod);
        EPrototype* prototype = manager->GetPrototype(Mod(c.truck->mod));
        ASSERT_NE(prototype, nullptr);
        ASSERT_EQ(prototype->GetChildren().size(), 3u);
        EVehicle* truck = EActor::AsVehicle(mScene->CreateObject(prototype, -1));
        ASSERT_NE(truck, nullptr);
        EXPECT_EQ(truck->GetFunctionType(), c.type);
        auto* transporter = dynamic_cast<EVFTransporter*>(truck->GetEquipment());
        ASSERT_NE(transporter, nullptr);
        EXPECT_TRUE(transporter->IsLoaded());
        EXPECT_TRUE(transporter->mCarriedPrototypeName.EqualsNoCase(Mod(c.carried->mod)));
        ASSERT_NE(transporter->GetDummy(), nullptr);
        ASSERT_NE(transporter->GetDummy()->GetPrototype(), nullptr);
        EXPECT_TRUE(transporter->GetDummy()->GetPrototype()->GetFileName().EqualsNoCase(Mod(c.dummy->mod)));
        EXPECT_TRUE(transporter->mCarriedOffset.mPosition.IsNear(kCarriedAt, 1e-4f));
        EXPECT_TRUE(transporter->mRampUpper.mPosition.IsNear(kUpperAt, 1e-4f));
        EXPECT_TRUE(transporter->mRampLower.mPosition.IsNear(kLowerAt, 1e-4f));
        // the carried vehicle's prototype is a vehicle of its own kind
        EPrototype* carried = manager->GetPrototype(transporter->mCarriedPrototypeName);
        ASSERT_NE(carried, nullptr);
    }
}
