// The person hit record's save form: four values in order, w kept at 1.

#include "game/persons/PersonHitRecord.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/FSDevice.h"
#include "support/VxTest.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

class PersonHitRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BLFileSystem::Create();
        // The device is made after the file system and released before it, in TearDown.
        mLocal = std::make_unique<FSDeviceLocal>();
    }
    void TearDown() override
    {
        mLocal.reset();
        BLFileSystem::Destroy();
    }

    BLWString Path(const char* name) const { return FSDevice::FromOsPath((mDir.Path() / name).string()); }

    std::string Saved(PersonHitRecord& record)
    {
        {
            // The inner block ends the archive's life before the file is read back, so that
            // everything written has reached the disk.
            EArchive archive;
            EXPECT_TRUE(archive.Create(Path("hit.bin").GetText(), nullptr, 0, 1));
            EXPECT_TRUE(record.SerializeTo(&archive));
        }
        // the values behind the flag byte and the empty header
        return vxtest::ReadFileBytes(mDir.Path() / "hit.bin").substr(5);
    }

    bool Read(PersonHitRecord& record, const std::string& values)
    {
        // The five zero bytes stand where Saved cuts five off. Their length is passed along
        // because a plain literal would end at its first zero.
        const std::string file = std::string("\0\0\0\0\0", 5) + values;
        mDir.Write("in.bin", file);
        EArchive archive;
        // A failed open and a refused record both come back as false.
        if (!archive.Open(Path("in.bin").GetText(), nullptr, nullptr, 0, false))
            return false;
        return record.SerializeFrom(&archive);
    }

    vxtest::TempDir mDir;
    std::unique_ptr<FSDeviceLocal> mLocal;
};

std::string Values(float amount, float x, float y, float z, int32_t kind, int32_t source)
{
    // Four floats fill bytes 0 to 15, kind starts at 16 and source at 20, which makes 24 bytes; w
    // has no place in the form.
    std::string out(24, '\0');
    const float floats[4] = {amount, x, y, z};
    std::memcpy(&out[0], floats, 16);
    std::memcpy(&out[16], &kind, 4);
    std::memcpy(&out[20], &source, 4);
    return out;
}

TEST_F(PersonHitRecordTest, TheDefaultRecordSavesAndReadsBack)
{
    PersonHitRecord record;
    EXPECT_EQ(record.direction.w, 1.0f);
    EXPECT_EQ(Saved(record), Values(0.0f, 0.0f, 0.0f, 0.0f, 0, -1));

    PersonHitRecord read;
    // Values unlike the defaults, so the checks below pass only if the read overwrites them.
    read.amount = 5.0f;
    read.kind = 3;
    read.sourceId = 12;
    ASSERT_TRUE(Read(read, Saved(record)));
    EXPECT_EQ(read.amount, 0.0f);
    EXPECT_EQ(read.kind, 0);
    EXPECT_EQ(read.sourceId, -1);
    EXPECT_EQ(read.direction.w, 1.0f);
}

TEST_F(PersonHitRecordTest, AReadKeepsWAtOneAndACutRecordChangesNothing)
{
    PersonHitRecord record;
    // Not part of the bytes, so the read itself has to put w back to 1.
    record.direction.w = 7.0f;
    ASSERT_TRUE(Read(record, Values(2.5f, 0.0f, -1.0f, 0.5f, 4, 33)));
    EXPECT_EQ(record.amount, 2.5f);
    EXPECT_EQ(record.direction.y, -1.0f);
    EXPECT_EQ(record.direction.z, 0.5f);
    EXPECT_EQ(record.direction.w, 1.0f);
    EXPECT_EQ(record.kind, 4);
    EXPECT_EQ(record.sourceId, 33);

    // a copy carries all four fields
    const PersonHitRecord copy = record;
    EXPECT_EQ(copy.sourceId, 33);
    EXPECT_EQ(copy.direction.z, 0.5f);

    const std::string whole = Values(9.0f, 1.0f, 1.0f, 1.0f, 8, 99);
    // The cuts leave nothing, the amount alone, a piece of z, everything but the source, and one
    // byte too few. The record still holds 2.5 and 33 from the read above, so a read that stored
    // values as they came would show from cut 4 on.
    for (size_t cut : {0u, 4u, 15u, 20u, 23u})
    {
        ASSERT_FALSE(Read(record, whole.substr(0, cut))) << cut;
        EXPECT_EQ(record.amount, 2.5f);
        EXPECT_EQ(record.sourceId, 33);
    }
}

} // namespace
