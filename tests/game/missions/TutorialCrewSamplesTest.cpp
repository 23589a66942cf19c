// The fire brigade's two crew prototypes of the sample data set, made by the
// program's own writers: the firefighter with a breathing mask, who lays
// hoses, extinguishes and cools, and the firefighter of the street fire
// engine, who also couples his hose to a hydrant, fetches the shears and an
// extinguisher, lifts injured persons and sets them down again. Their units
// (FIREFIGHTERMASK, FIREFIGHTER) and the fire engine's (TLF) are in
// data/data/Units. Beside them the hydrant the hoses are coupled to, and the
// street accident's rescue helicopter (RHC) with its crew: the emergency
// doctor (DOCTOR) and the stretcher team (PARAMEDICS), which turns into
// "paramedicsinjured" once it carries a patient.
//
// To regenerate the samples after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='TutorialCrewSamples*'

#include "../scene/PrototypeTestFixture.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EVehiclePrototype.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

const SampleFile kCrewSamples[] = {
    {"Prototypes/Persons/Fire Department/firefightermask.k7p",
     "data/data/prototypes/persons/fire department/firefightermask.k7p"},
    {"Prototypes/Persons/Fire Department/firefighter.k7p",
     "data/data/prototypes/persons/fire department/firefighter.k7p"},
    {"Prototypes/Objects/Samples/hydrant.k7p", "data/data/prototypes/objects/samples/hydrant.k7p"},
    {"Prototypes/Persons/Ambulance/doctor.k7p", "data/data/prototypes/persons/ambulance/doctor.k7p"},
    {"Prototypes/Persons/Ambulance/paramedics.k7p", "data/data/prototypes/persons/ambulance/paramedics.k7p"},
    {"Prototypes/Persons/Ambulance/paramedicsinjured.k7p",
     "data/data/prototypes/persons/ambulance/paramedicsinjured.k7p"},
    {"Prototypes/Vehicles/Ambulance/rhc_crew.k7p", "data/data/prototypes/vehicles/ambulance/rhc_crew.k7p"},
};

class TutorialCrewSamplesTest : public PrototypeTest
{
protected:
    void TearDown() override
    {
        mOwned.clear();
        PrototypeTest::TearDown();
    }

    void WriteSamples()
    {
        for (const char* folder : {"Prototypes/Persons/Fire Department", "Prototypes/Persons/Ambulance",
                                   "Prototypes/Objects/Samples", "Prototypes/Vehicles/Ambulance"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        const char16_t* const firefighter = u"mod:Models/Persons/firefighter.model";
        const char16_t* const doctor = u"mod:Models/Persons/doctor.model";
        const char16_t* const pair = u"mod:Models/Persons/paramedics.model";
        const struct
        {
            const char16_t* name;
            std::string file;
            const char16_t* model;
            int32_t squadType;
            // a stretcher team lays its stretcher down once
            bool stretcher;
            std::vector<const char*> commands;
        } rows[] = {
            {u"Firefighter with mask",
             kCrewSamples[0].mod,
             firefighter,
             0,
             false,
             {"MoveTo", "EnterCar", "EnterHouse", "GetFirehose", "Extinguish", "Cool"}},
            {u"Firefighter",
             kCrewSamples[1].mod,
             firefighter,
             0,
             false,
             {"MoveTo", "EnterCar", "GetFirehose", "Extinguish", "Cool", "GetShears", "UseShears", "Use",
              "Lift", "getinjuredup", "UnloadPerson", "putinjuredup", "GetExtinguisher", "AttachFireHose"}},
            {u"Emergency Doctor",
             kCrewSamples[3].mod,
             doctor,
             3,
             false,
             {"MoveTo", "EnterCar", "EnterHouse", "Heal"}},
            {u"Paramedics",
             kCrewSamples[4].mod,
             pair,
             3,
             true,
             {"MoveTo", "EnterCar", "Lift", "paramedicput", "paramedicget"}},
            {u"Paramedics with patient",
             kCrewSamples[5].mod,
             pair,
             3,
             true,
             {"MoveTo", "EnterCar", "paramedicput", "paramedicget"}},
        };
        const BLWString none(u"");
        for (const auto& row : rows)
        {
            auto person =
                std::make_unique<EPersonPrototype>(none, BLWString(row.name), Mod(row.file.c_str()));
            person->mModelName = BLWString(row.model);
            person->mMaterial = BLString("Standard");
            person->mRole = kPersonRoleSquad;
            person->mSquadType = row.squadType;
            person->SetDefaultAnimation(BLString("idle"));
            if (row.stretcher)
            {
                PrototypeAnimation put;
                put.mName = BLString("paramedicput");
                put.mMode = 0;
                person->InsertAnimation(put);
            }
            for (const char* command : row.commands)
                person->AddCommand(BLString(command));
            ASSERT_TRUE(person->Save());
            mOwned.push_back(std::move(person));
        }
        // a hydrant is known by its prototype's name
        auto hydrant = std::make_unique<EPrototype>(EPrototype::kTypeObject, none, BLWString(u"Hydrant"),
                                                    Mod(kCrewSamples[2].mod));
        hydrant->mModelName = BLWString(u"mod:Models/Objects/crate.model");
        ASSERT_TRUE(hydrant->Save());
        mOwned.push_back(std::move(hydrant));
        // the rescue helicopter of the street accident: its crew is the
        // RHC unit's, a doctor and a stretcher team
        auto heli = std::make_unique<EVehiclePrototype>(none, BLWString(u"RHC Rescue helicopter"),
                                                        Mod(kCrewSamples[6].mod));
        heli->mModelName = BLWString(u"mod:Models/Vehicles/Heli/heli.model");
        heli->mMaterial = BLString("Metal");
        heli->mTaskType = 22;
        heli->mPassengerCount = 2;
        // the patient the stretcher team carries aboard
        heli->mTransportCount = 1;
        for (const char* command : {"MoveTo", "FlyTo", "FlyToLanding", "EmptyCar"})
            heli->AddCommand(BLString(command));
        ASSERT_TRUE(heli->Save());
        mOwned.push_back(std::move(heli));
    }

    std::vector<std::unique_ptr<EPrototype>> mOwned;
};

TEST_F(TutorialCrewSamplesTest, TheWritersMakeTheCommittedSamples)
{
    CopyCommittedSample("Models/Persons/firefighter.model", "data/data/models/persons/firefighter.model");
    CopyCommittedSample("Models/Persons/doctor.model", "data/data/models/persons/doctor.model");
    CopyCommittedSample("Models/Persons/paramedics.model", "data/data/models/persons/paramedics.model");
    std::filesystem::create_directories(Path("game/data/Models/Vehicles/Heli"));
    CopyCommittedSample("Models/Vehicles/Heli/heli.model", "data/data/models/vehicles/heli/heli.model");
    WriteSamples();
    CheckCommittedSamples(kCrewSamples);
}

} // namespace
