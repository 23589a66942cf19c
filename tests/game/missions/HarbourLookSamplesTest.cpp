// The prototypes of the harbour of campaign mission 5 that are not vehicles,
// made by the program's prototype writer: the paramedic pair as it is once a
// patient lies on its stretcher (what a lift by the harbour's pair turns it
// into), and the particle object of the whirlpool's foam. Their committed
// copies are in HarbourSamples.h's list of what the map needs.
//
// To regenerate them after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='HarbourLookSamples*'

#include "../scene/PrototypeTestFixture.h"
#include "HarbourSamples.h"
#include "HarbourWater.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPersonPrototype.h"

#include <filesystem>
#include <string>

namespace
{

const SampleFile kLookSamples[] = {
    {harbour::kParamedicsCarryingFile, "data/data/prototypes/persons/samples/paramedicsinjured.k7p"},
    {harbour::kWhirlpoolFile, "data/data/prototypes/objects/particles/whirlpool.k7p"},
};

class HarbourLookSamplesTest : public PrototypeTest
{
protected:
    void WriteSamples()
    {
        for (const char* folder :
             {"Prototypes/Persons/Samples", "Prototypes/Objects/Particles", "Models/Persons"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        CopyCommittedSample("Models/Persons/paramedics.model", "data/data/models/persons/paramedics.model");

        // the pair with its patient: the harbour's pair's model and crew
        // kind; it puts the patient down, and no longer lifts nor heals
        EPersonPrototype pair(BLWString(u""), BLWString(u"Paramedics with patient"),
                              Mod(harbour::kParamedicsCarryingFile));
        pair.mModelName = BLWString(u"mod:Models/Persons/paramedics.model");
        pair.mMaterial = BLString("Standard");
        pair.mRole = kPersonRoleSquad;
        pair.mSquadType = 3; // the ambulance service
        pair.mCollision = true;
        pair.SetDefaultAnimation(BLString("idle"));
        PrototypeAnimation put;
        put.mName = BLString("paramedicput");
        put.mMode = 0;
        pair.InsertAnimation(put);
        for (const char* command : {"MoveTo", "EnterCar", "run", "paramedicput", "paramedicget"})
            pair.AddCommand(BLString(command));
        pair.CreatePersistentModel();
        ASSERT_TRUE(pair.Save());

        EPrototype foam(EPrototype::kTypeObject, BLWString(u""), BLWString(u"Whirlpool"),
                        Mod(harbour::kWhirlpoolFile));
        foam.mModelName = BLWString(harbour::kWhirlpoolEffect);
        foam.SetParticle(true);
        foam.mCastShadow = false;
        foam.mReceiveShadow = false;
        foam.mFakeShadow = false;
        ASSERT_TRUE(foam.Save());
    }
};

TEST_F(HarbourLookSamplesTest, TheWritersMakeTheCommittedSamples)
{
    WriteSamples();
    CheckCommittedSamples(kLookSamples);

    // what a lift by the harbour's pair looks for is there, and is the pair
    // carrying: it cannot lift a second patient
    BLWString variant;
    ASSERT_TRUE(EPerson::GetInjuredVariantFile(Mod(harbour::kParamedicsFile), variant));
    EXPECT_EQ(variant, Mod(harbour::kParamedicsCarryingFile));
    EPersonPrototype carrying(BLWString(u""), Mod(harbour::kParamedicsCarryingFile));
    EXPECT_TRUE(carrying.ListsCommand("paramedicput"));
    EXPECT_FALSE(carrying.ListsCommand("Lift"));

    EPrototype foam(EPrototype::kTypeObject, BLWString(u""), Mod(harbour::kWhirlpoolFile),
                    EPrototype::LoadMode::kLoad);
    EXPECT_TRUE(foam.IsParticle());
    EXPECT_EQ(foam.mModelName, BLWString(harbour::kWhirlpoolEffect));
}

} // namespace
