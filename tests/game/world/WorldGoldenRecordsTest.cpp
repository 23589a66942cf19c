// Golden files of the world objects' map records: the files under
// tests/data/game/ were made by these writers (VX_REGENERATE=1 writes them
// again) and must always read back and be written the same.

#include "game/world/Conditions.h"
#include "game/world/EAmbientPolygon.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/EForceField.h"
#include "game/world/EForceVolume.h"
#include "game/world/EntryExitPoint.h"

#include "WorldRecordHelpers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace
{

// Every record goes through Check with two lambdas, so one routine serves objects whose writers
// have different names (WriteMapData, WriteMapRecord, WriteMapChunk). The values set on each
// object decide the golden bytes: changing one that its writer stores needs a regenerated file.
class WorldGoldenRecordsTest : public SceneTest
{
protected:
    // Writes through write, compares with the golden file and reads the
    // file back through read.
    void Check(const char* name, const std::function<bool(BLFile*)>& write,
               const std::function<bool(BLFile*)>& read)
    {
        // The one test calls Check six times, so a failure has to name its golden file.
        SCOPED_TRACE(name);
        BLFile* out = OpenWrite("written.bin");
        // A failed ASSERT returns from Check only; the test then goes on with the next record.
        ASSERT_TRUE(write(out));
        Close(out);
        const std::string written = mDir.Read("written.bin");
        const std::filesystem::path golden = vxtest::SourceDir() / "tests/data/game" / name;
        // Only the presence of the variable counts, so VX_REGENERATE=0 regenerates as well. The
        // stream is a temporary that closes at the end of this statement, before the file is read
        // again below.
        if (std::getenv("VX_REGENERATE") != nullptr)
            std::ofstream(golden, std::ios::binary | std::ios::trunc) << written;
        const std::string stored = vxtest::ReadFileBytes(golden);
        ASSERT_FALSE(stored.empty()) << golden;
        // This check is not fatal, so a writer that changed its output still lets the reader be
        // tried on the stored bytes.
        EXPECT_EQ(stored, written);
        // The reader gets the golden bytes and not the fresh ones, which proves that records
        // already on disk stay readable.
        BLFile* in = OpenRead("golden.bin", stored);
        ASSERT_TRUE(read(in));
        // A reader that stops early could still return true; the position shows that it consumed
        // the whole record.
        EXPECT_EQ(in->GetPosition(), in->GetSize());
        Close(in);
    }
};

// Four corners at z 0, 500 units a side, shared by the ambient polygon and the force volume; the
// volume's read check counts on exactly four points.
void Square(EPolygon& polygon)
{
    polygon.SetRecordUndo(false);
    polygon.AddPoint(0, 0, 0, false);
    polygon.AddPoint(500, 0, 0, false);
    polygon.AddPoint(500, 500, 0, false);
    polygon.AddPoint(0, 500, 0, false);
}

TEST_F(WorldGoldenRecordsTest, MapRecordsOfTheWorldObjects)
{
    EAmbientPolygon ambient;
    ambient.SetId(1);
    ambient.SetName(BLWString(u"Forest"));
    Square(ambient.GetPolygon());
    ambient.SetSoundName(BLWString(u"birds.ogg"));
    EAmbientPolygon ambientBack;
    // The read lambda also compares a field, so Check's ASSERT_TRUE(read(in)) fails both for a
    // refused record and for a wrong value.
    Check(
        "ambientpolygon_v257.bin", [&](BLFile* f) { return ambient.WriteMapData(f); },
        [&](BLFile* f)
        { return ambientBack.ReadMapData(f) && ambientBack.GetSoundName() == BLWString(u"birds.ogg"); });

    EForceField field(kit::Vector(100, 200, 0), 300.0f, 1500.0f);
    field.SetId(2);
    field.SetForceType(EForceField::kFallOffLinear);
    field.SetForceVolume(BLWString(u"Hall"));
    EForceField fieldBack;
    // 1500 is exact in a float, so plain equality is enough.
    Check(
        "forcefield_v257.bin", [&](BLFile* f) { return field.WriteMapData(f); },
        [&](BLFile* f) { return fieldBack.ReadMapData(f) && fieldBack.GetForce() == 1500.0f; });

    EForceVolume volume;
    volume.SetId(3);
    EPolygon outline;
    Square(outline);
    volume.SetPolygon(outline);
    volume.SetForce(40.0f);
    EForceVolume volumeBack;
    Check(
        "forcevolume_v256.bin", [&](BLFile* f) { return volume.WriteMapData(f); },
        [&](BLFile* f) { return volumeBack.ReadMapData(f) && volumeBack.GetOutline().GetPointCount() == 4; });

    EBridgeInstallPoint bridge;
    bridge.SetId(4);
    bridge.SetArea(kit::Vector(400, 100, 50), kit::Vector(0, 1000, 0), kit::Matrix3::Identity());
    bridge.mAreaIdA = 1;
    bridge.mAreaIdB = 2;
    EBridgeInstallPoint bridgeBack;
    Check(
        "bridgeinstallpoint_v258.bin", [&](BLFile* f) { return bridge.WriteMapData(f); },
        [&](BLFile* f) { return bridgeBack.ReadMapData(f) && bridgeBack.mAreaIdB == 2; });

    EntryExitPoint entry;
    entry.mPosition = kit::Vector(-8000, 1200, 0);
    entry.mDirection = kit::Vector(1, 0, 0);
    entry.mLength = 1400.0f;
    EntryExitPoint entryBack;
    Check(
        "entryexitpoint_v258.bin", [&](BLFile* f) { return entry.WriteMapRecord(f); },
        [&](BLFile* f) { return entryBack.ReadMapRecord(f) && entryBack.mLength == 1400.0f; });

    // One condition goes into each list. Expecting a size of 1 on both sides catches a reader that
    // puts both into the same list, which would give 2 and 0.
    Conditions conditions;
    Condition* any = conditions.AddAnyOf();
    any->mName = "gate open";
    any->mSource = Condition::kSourceTrigger;
    any->mSubject = BLWString(u"Gate");
    Condition* all = conditions.AddAllOf();
    all->mName = "few deaths";
    all->mSubject = BLWString(u"Civil deaths");
    all->mCompare = Condition::kCompareLess;
    all->mValue = 3;
    Conditions conditionsBack;
    Check(
        "conditions_v256.bin", [&](BLFile* f) { return conditions.WriteMapChunk(f); },
        [&](BLFile* f)
        {
            return conditionsBack.ReadMapChunk(f) && conditionsBack.GetAnyOf().size() == 1 &&
                   conditionsBack.GetAllOf().size() == 1;
        });
}

} // namespace
