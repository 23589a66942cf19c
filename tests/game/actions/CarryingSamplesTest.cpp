// The data that putting equipment down and the fire boat's pick-up load:
// the loose equipment prototypes the put-down table names that no earlier
// work committed, and the fire boat's dummy passenger, made by the
// program's own writers. The committed files load under the names the
// actions use.
//
// To regenerate the samples after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='CarryingSamples*'

#include "../scene/PrototypeTestFixture.h"
#include "game/actions/EActionPickUp.h"
#include "game/actions/EActionRemoveEquipment.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPersonPrototype.h"
#include "support/VxTest.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Builds loose equipment prototypes and one person prototype with the program's own writers, and
// checks them against the committed files. The tables pair the two paths of a sample file, and the
// tests pass them to the copy and check helpers. One test copies the models, writes the nine
// prototypes and compares them. The other copies the models and committed prototypes, lets the
// prototype manager scan them, and looks up what the put-down and pick-up actions name. A new kind
// of equipment therefore touches the tables, the rows in WriteSamples and the expected count.
const SampleFile kCarryingSamples[] = {
    {"Prototypes/Objects/Equipment/fireextinguisher.k7p",
     "data/data/prototypes/objects/equipment/fireextinguisher.k7p"},
    {"Prototypes/Objects/Equipment/jawsoflife.k7p", "data/data/prototypes/objects/equipment/jawsoflife.k7p"},
    {"Prototypes/Objects/Equipment/chainsaw.k7p", "data/data/prototypes/objects/equipment/chainsaw.k7p"},
    {"Prototypes/Objects/Equipment/gun.k7p", "data/data/prototypes/objects/equipment/gun.k7p"},
    {"Prototypes/Objects/Equipment/rifle.k7p", "data/data/prototypes/objects/equipment/rifle.k7p"},
    {"Prototypes/Objects/Equipment/firehose01.k7p", "data/data/prototypes/objects/equipment/firehose01.k7p"},
    {"Prototypes/Objects/Equipment/fireaxe.k7p", "data/data/prototypes/objects/equipment/fireaxe.k7p"},
    {"Prototypes/Objects/Equipment/vxcase.k7p", "data/data/prototypes/objects/equipment/vxcase.k7p"},
    {"Prototypes/Persons/Civil/fmb_dummy.k7p", "data/data/prototypes/persons/civil/fmb_dummy.k7p"},
};

// Committed by earlier work: the other prototypes of the table and the
// models they all name.
const SampleFile kEarlierEquipmentSamples[] = {
    {"Prototypes/Objects/Equipment/jumppad01.k7p", "data/data/prototypes/objects/equipment/jumppad01.k7p"},
    {"Prototypes/Objects/Equipment/roadblock.k7p", "data/data/prototypes/objects/equipment/roadblock.k7p"},
    {"Prototypes/Objects/Equipment/flashgrenade.k7p",
     "data/data/prototypes/objects/equipment/flashgrenade.k7p"},
    {"Prototypes/Objects/Equipment/thwbag.k7p", "data/data/prototypes/objects/equipment/thwbag.k7p"},
    {"Prototypes/Objects/Equipment/barrier_tape2.k7p",
     "data/data/prototypes/objects/equipment/barrier_tape2.k7p"},
};

// The models the prototypes name.
const SampleFile kCarryingModels[] = {
    {"Models/Objects/Equipment/fireextinguisher.MODEL",
     "data/data/models/objects/equipment/fireextinguisher.MODEL"},
    {"Models/Objects/Equipment/jawsoflife.MODEL", "data/data/models/objects/equipment/jawsoflife.MODEL"},
    {"Models/Objects/Equipment/chainsaw.MODEL", "data/data/models/objects/equipment/chainsaw.MODEL"},
    {"Models/Objects/Equipment/gun.MODEL", "data/data/models/objects/equipment/gun.MODEL"},
    {"Models/Objects/Equipment/rifle.MODEL", "data/data/models/objects/equipment/rifle.MODEL"},
    {"Models/Objects/Equipment/firehose01.MODEL", "data/data/models/objects/equipment/firehose01.MODEL"},
    {"Models/Objects/Equipment/fireaxe.MODEL", "data/data/models/objects/equipment/fireaxe.MODEL"},
    {"Models/Objects/Equipment/vxcase.MODEL", "data/data/models/objects/equipment/vxcase.MODEL"},
    {"Models/Objects/Equipment/jumppad01.MODEL", "data/data/models/objects/equipment/jumppad01.MODEL"},
    {"Models/Objects/Equipment/roadblock.MODEL", "data/data/models/objects/equipment/roadblock.MODEL"},
    {"Models/Objects/Equipment/flashgrenade.MODEL", "data/data/models/objects/equipment/flashgrenade.MODEL"},
    {"Models/Objects/Equipment/thwbag.MODEL", "data/data/models/objects/equipment/thwbag.MODEL"},
    {"Models/Objects/Equipment/barriertape_01.MODEL",
     "data/data/models/objects/equipment/barriertape_01.MODEL"},
    {"Models/Persons/civilian.model", "data/data/models/persons/civilian.model"},
};

// Keeps the prototypes that WriteSamples makes alive until the end of the test.
class CarryingSamplesTest : public PrototypeTest
{
protected:
    void TearDown() override
    {
        // The prototypes go before the base fixture is torn down. Left to the member's own
        // destructor, they would outlive TearDown, because gtest destroys the fixture object after
        // it.
        mOwned.clear();
        PrototypeTest::TearDown();
    }
    // Saves eight equipment prototypes and the dummy. A failed ASSERT leaves only this function,
    // so the calling test still goes on to the comparison, with the later files unwritten.
    void WriteSamples()
    {
        // create_directories also makes missing parents and accepts a folder that already exists.
        for (const char* folder : {"Prototypes/Objects/Equipment", "Prototypes/Persons/Civil"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        // Each file has to match an entry of kCarryingSamples and each model an entry of
        // kCarryingModels. The gun row, for example, needs gun.k7p in the first and gun.MODEL in
        // the second.
        const struct
        {
            const char16_t* name;
            const char* file;
            // Stored in the prototype exactly as written, so it carries its own "mod:" prefix,
            // while the file goes through Mod().
            const char16_t* model;
        } rows[] = {
            {u"Fire extinguisher", "Prototypes/Objects/Equipment/fireextinguisher.k7p",
             u"mod:Models/Objects/Equipment/fireextinguisher.MODEL"},
            {u"Jaws of life", "Prototypes/Objects/Equipment/jawsoflife.k7p",
             u"mod:Models/Objects/Equipment/jawsoflife.MODEL"},
            {u"Chainsaw", "Prototypes/Objects/Equipment/chainsaw.k7p",
             u"mod:Models/Objects/Equipment/chainsaw.MODEL"},
            {u"Gun", "Prototypes/Objects/Equipment/gun.k7p", u"mod:Models/Objects/Equipment/gun.MODEL"},
            {u"Rifle", "Prototypes/Objects/Equipment/rifle.k7p", u"mod:Models/Objects/Equipment/rifle.MODEL"},
            {u"Fire hose", "Prototypes/Objects/Equipment/firehose01.k7p",
             u"mod:Models/Objects/Equipment/firehose01.MODEL"},
            {u"Fire axe", "Prototypes/Objects/Equipment/fireaxe.k7p",
             u"mod:Models/Objects/Equipment/fireaxe.MODEL"},
            {u"Medical case", "Prototypes/Objects/Equipment/vxcase.k7p",
             u"mod:Models/Objects/Equipment/vxcase.MODEL"},
        };
        const BLWString none(u"");
        for (const auto& row : rows)
        {
            auto prototype = std::make_unique<EPrototype>(0, none, BLWString(row.name), Mod(row.file));
            prototype->mModelName = BLWString(row.model);
            // loose equipment lies in nobody's way
            prototype->mCollision = false;
            ASSERT_TRUE(prototype->Save());
            // The move empties the local pointer, so saving has to come first.
            mOwned.push_back(std::move(prototype));
        }
        auto dummy = std::make_unique<EPersonPrototype>(none, BLWString(u"Fire boat dummy"),
                                                        Mod("Prototypes/Persons/Civil/fmb_dummy.k7p"));
        dummy->mModelName = BLWString(u"mod:Models/Persons/civilian.model");
        dummy->mMaterial = BLString("Standard");
        // The load test reads this role back from the committed file, so a change here must reach
        // that expectation too.
        dummy->mRole = kPersonRoleCivilian;
        dummy->SetDefaultAnimation(BLString("idle"));
        ASSERT_TRUE(dummy->Save());
        mOwned.push_back(std::move(dummy));
    }

    // Owns the dummy through a pointer to its base class, so deleting it relies on EPrototype
    // having a virtual destructor.
    std::vector<std::unique_ptr<EPrototype>> mOwned;
};

TEST_F(CarryingSamplesTest, TheWritersMakeTheCommittedSamples)
{
    // The models are put in place before the writers run, since every prototype written names one
    // of them.
    CopyCommittedSamples(kCarryingModels);
    WriteSamples();
    // Only this table is compared, because WriteSamples makes none of the files in
    // kEarlierEquipmentSamples.
    CheckCommittedSamples(kCarryingSamples);
}

TEST_F(CarryingSamplesTest, EveryKindOfThePutDownTableAndTheDummyLoadUnderTheirNames)
{
    CopyCommittedSamples(kCarryingModels);
    CopyCommittedSamples(kCarryingSamples);
    CopyCommittedSamples(kEarlierEquipmentSamples);
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    // The scan has to follow all three copies, as it can only find files that are already there.
    manager->ScanPrototypes();
    int32_t kinds = 0;
    // Kinds of equipment are single bits, so the table is probed with 1, 2, 4 and so on. A bit
    // without an entry gives null and is skipped.
    for (int32_t bit = 0; bit < 32; ++bit)
    {
        const EActionRemoveEquipment::Entry* entry = EActionRemoveEquipment::FindEntry(1 << bit);
        if (entry == nullptr)
            continue;
        ++kinds;
        // The table holds only the part after the equipment folder, so the folder is put in front
        // to get the full name.
        const BLWString path = BLWString(u"mod:Prototypes/Objects/Equipment/") + BLWString(entry->mPrototype);
        EPrototype* prototype = manager->GetPrototype(path);
        // Stops the test here because the next line uses the pointer. The message gives the path
        // that failed to load.
        ASSERT_NE(prototype, nullptr) << BLString(path.ToNarrow()).GetText();
        EXPECT_EQ(prototype->GetType(), 0);
    }
    // Without the count, a table that lost entries would still pass, since the loop skips empty
    // bits. The eight equipment files of kCarryingSamples and the five of kEarlierEquipmentSamples
    // also come to thirteen.
    EXPECT_EQ(kinds, 13);
    // This constant is already a full name, unlike the table's entries, and is looked up without a
    // folder in front.
    EPrototype* dummy = manager->GetPrototype(BLWString(EActionPickUp::kDummyPrototype));
    ASSERT_NE(dummy, nullptr);
    // Person prototypes have type 1 where equipment has 0. The cast below relies on that, as
    // static_cast checks nothing at run time.
    EXPECT_EQ(dummy->GetType(), 1);
    EXPECT_EQ(static_cast<EPersonPrototype*>(dummy)->mRole, kPersonRoleCivilian);
}

} // namespace
