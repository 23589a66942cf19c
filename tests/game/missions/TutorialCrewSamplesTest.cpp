// The fire brigade's two crew prototypes of the sample data set, made by the
// program's own writers: the firefighter with a breathing mask, who lays
// hoses, extinguishes and cools, and the firefighter of the street fire
// engine, who also fetches the shears and lifts injured persons. Their
// units (FIREFIGHTERMASK, FIREFIGHTER) and the fire engine's (TLF) are in
// data/data/Units. Beside them the hydrant the hoses are coupled to.
//
// To regenerate the samples after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='TutorialCrewSamples*'

#include "../scene/PrototypeTestFixture.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPersonPrototype.h"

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
        std::filesystem::create_directories(Path("game/data/Prototypes/Persons/Fire Department"));
        const struct
        {
            const char16_t* name;
            std::string file;
            std::vector<const char*> commands;
        } rows[] = {
            {u"Firefighter with mask",
             kCrewSamples[0].mod,
             {"MoveTo", "EnterCar", "EnterHouse", "GetFirehose", "Extinguish", "Cool"}},
            {u"Firefighter",
             kCrewSamples[1].mod,
             {"MoveTo", "EnterCar", "GetFirehose", "Extinguish", "Cool", "GetShears", "Use", "Lift"}},
        };
        const BLWString none(u"");
        for (const auto& row : rows)
        {
            auto person =
                std::make_unique<EPersonPrototype>(none, BLWString(row.name), Mod(row.file.c_str()));
            person->mModelName = BLWString(u"mod:Models/Persons/civilian.model");
            person->mMaterial = BLString("Standard");
            person->mRole = kPersonRoleSquad;
            person->SetDefaultAnimation(BLString("idle"));
            for (const char* command : row.commands)
                person->AddCommand(BLString(command));
            ASSERT_TRUE(person->Save());
            mOwned.push_back(std::move(person));
        }
        // a hydrant is known by its prototype's name
        std::filesystem::create_directories(Path("game/data/Prototypes/Objects/Samples"));
        auto hydrant = std::make_unique<EPrototype>(EPrototype::kTypeObject, none, BLWString(u"Hydrant"),
                                                    Mod(kCrewSamples[2].mod));
        hydrant->mModelName = BLWString(u"mod:Models/Objects/crate.model");
        ASSERT_TRUE(hydrant->Save());
        mOwned.push_back(std::move(hydrant));
    }

    std::vector<std::unique_ptr<EPrototype>> mOwned;
};

TEST_F(TutorialCrewSamplesTest, TheWritersMakeTheCommittedSamples)
{
    CopyCommittedSample("Models/Persons/civilian.model", "data/data/models/persons/civilian.model");
    WriteSamples();
    CheckCommittedSamples(kCrewSamples);
}

} // namespace
