/*
 * Checks the map record, the save round trip and the debug drawing of entry and exit points. For
 * map records, a byte string is written to a file and read back through ReadMapRecord, and the
 * position where reading stopped is kept, so a test can check the values as well as the bytes
 * consumed. Drawing is observed through a world hook that collects the lines, and through the
 * labels of the renderer's current frame.
 */
#include "game/world/EntryExitPoint.h"

#include "WorldRecordHelpers.h"
#include "game/vehicles/VehicleTypeNames.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitRenderer.h"

#include <vector>

namespace
{

class EntryExitPointTest : public SceneTest
{
protected:
    void TearDown() override
    {
        // The drawing test's hook refers to a vector local to that test, which is gone by now. It
        // has to be cleared before the base teardown, or a line drawn there would write into a
        // dead object.
        GetWorldHooks().drawLine3D = nullptr;
        SceneTest::TearDown();
    }

    // Returns false both when the file does not open and when the record is refused. In the first
    // case mPosition keeps its earlier value.
    bool Read(EntryExitPoint& point, const std::string& bytes)
    {
        BLFile* file = OpenRead("point.bin", bytes);
        if (file == nullptr)
            return false;
        const bool read = point.ReadMapRecord(file);
        mPosition = file->GetPosition();
        Close(file);
        return read;
    }

    int32_t mPosition = 0;
};

// The block that records from version 256 on share: kind 1, mode 2, position (10, 20, 30) and
// direction (0, 1, 0), eight values of 4 bytes each.
RecordBytes Fields()
{
    return RecordBytes().Int(1).Int(2).Float(10).Float(20).Float(30).Float(0).Float(1).Float(0);
}

TEST_F(EntryExitPointTest, VersionsReadTheirFieldsAndOlderOnesAllSquadVehicles)
{
    struct Case
    {
        int32_t version;
        std::string rest;
        bool fields;
        float length;
        int32_t vehicleType;
    };
    // Versions below 256 hold nothing after the version word. 256 brings the shared block, 257
    // adds the length and 258 the vehicle type; a value the version lacks must come out as its
    // default, 0 for the length and 500 for the type.
    const Case cases[] = {
        {200, "", false, 0.0f, 500},
        {255, "", false, 0.0f, 500},
        {256, Fields().Str(), true, 0.0f, 500},
        {257, RecordBytes(Fields()).Float(1400).Str(), true, 1400.0f, 500},
        {258, RecordBytes(Fields()).Float(1400).Int(24).Str(), true, 1400.0f, 24},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        EntryExitPoint point;
        // 7 is in none of the records, so finding 500 afterwards proves that the reader sets the
        // type for older versions too.
        point.mVehicleType = 7;
        const std::string bytes = RecordBytes().Int(c.version).Str() + c.rest;
        ASSERT_TRUE(Read(point, bytes));
        // The whole record must be consumed, for version 258 that is 4 + 32 + 4 + 4 = 44 bytes, or
        // whatever follows it in a map would be read from the wrong place.
        EXPECT_EQ(mPosition, static_cast<int32_t>(bytes.size()));
        EXPECT_EQ(point.mVehicleType, c.vehicleType);
        EXPECT_EQ(point.mKind, c.fields ? 1 : 0);
        EXPECT_EQ(point.mMode, c.fields ? 2 : 0);
        EXPECT_FLOAT_EQ(point.mPosition.y, c.fields ? 20.0f : 0.0f);
        EXPECT_FLOAT_EQ(point.mDirection.y, c.fields ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(point.mLength, c.length);
    }
}

TEST_F(EntryExitPointTest, NewerOrCutRecordsAreRefusedAndChangeNothing)
{
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"version 259", RecordBytes().Int(259).Str() + RecordBytes(Fields()).Float(1).Int(2).Str()},
        {"version 1000", RecordBytes().Int(1000).Str()},
        {"cut in the position", RecordBytes().Int(258).Int(1).Int(1).Float(5).Str()},
        {"no vehicle type", RecordBytes().Int(258).Str() + RecordBytes(Fields()).Float(1).Str()},
        {"nothing", std::string("\x02\x01", 2)},
    };
    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        EntryExitPoint point;
        // Values other than the defaults expose a partial read. The record without a vehicle type
        // fails only at its last field, when everything before it has already been read.
        point.mKind = EntryExitPoint::kExit;
        point.mVehicleType = 17;
        point.mLength = 3.0f;
        EXPECT_FALSE(Read(point, bytes));
        EXPECT_EQ(point.mKind, EntryExitPoint::kExit);
        EXPECT_EQ(point.mVehicleType, 17);
        EXPECT_FLOAT_EQ(point.mLength, 3.0f);
    }
    // the newer record stops right after its version word
    EntryExitPoint point;
    EXPECT_FALSE(Read(point, RecordBytes().Int(259).Int(0).Str()));
    EXPECT_EQ(mPosition, 4);
}

TEST_F(EntryExitPointTest, FreshPointWritesAndSavesDefinedValues)
{
    EntryExitPoint fresh;
    BLFile* out = OpenWrite("fresh.bin");
    ASSERT_TRUE(fresh.WriteMapRecord(out));
    Close(out);
    const std::string bytes = mDir.Read("fresh.bin");
    // Comparing all the bytes shows any member a new point leaves unset. It also fixes the written
    // version at 258 and the default vehicle type at 500.
    EXPECT_EQ(bytes, RecordBytes()
                         .Int(258)
                         .Int(0)
                         .Int(0)
                         .Float(0)
                         .Float(0)
                         .Float(0)
                         .Float(0)
                         .Float(0)
                         .Float(0)
                         .Float(0)
                         .Int(500)
                         .Str());

    EntryExitPoint point;
    point.mKind = EntryExitPoint::kExit;
    point.mMode = EntryExitPoint::kAir;
    point.mVehicleType = 16;
    point.mPosition = kit::Vector(1, 2, 3);
    point.mDirection = kit::Vector(0, -1, 0);
    point.mLength = 250.0f;
    EntryExitPoint back;
    ASSERT_TRUE(SaveRoundTrip(point, back));
    // Kind and mode are compared as plain numbers because the numbers are what records store;
    // renumbering kExit or kAir would change the meaning of existing ones.
    EXPECT_EQ(back.mKind, 1);
    EXPECT_EQ(back.mMode, 1);
    EXPECT_EQ(back.mVehicleType, 16);
    EXPECT_FLOAT_EQ(back.mPosition.z, 3.0f);
    EXPECT_FLOAT_EQ(back.mDirection.y, -1.0f);
    EXPECT_FLOAT_EQ(back.mLength, 250.0f);

    EntryExitPoint freshBack;
    // A leftover that loading has to replace with the saved 0.
    freshBack.mLength = 9.0f;
    ASSERT_TRUE(SaveRoundTrip(fresh, freshBack));
    EXPECT_FLOAT_EQ(freshBack.mLength, 0.0f);
    EXPECT_EQ(freshBack.mVehicleType, 500);
}

TEST_F(EntryExitPointTest, DrawingShowsCirclesArrowAndLabel)
{
    struct Line
    {
        kit::Vector from, to;
        uint8_t r, g, b, a;
        float width;
    };
    std::vector<Line> lines;
    GetWorldHooks().drawLine3D = [&lines](const kit::Vector& from, const kit::Vector& to, uint8_t r,
                                          uint8_t g, uint8_t b, uint8_t a, float width) {
        lines.push_back({from, to, r, g, b, a, width});
    };

    EntryExitPoint entry;
    entry.mPosition = kit::Vector(1000, 0, 0);
    entry.mDirection = kit::Vector(1, 0, 0);
    entry.mLength = 500.0f;
    entry.mVehicleType = 24;
    // Counted beforehand because the frame may already hold labels from earlier drawing.
    const size_t labels = kit::GetRenderer().GetCurrentFrame().labels.size();
    entry.DrawDebug(true);
    // four circles of 32 lines, then the arrow's three lines of width 2
    ASSERT_EQ(lines.size(), 4u * 32u + 3u);
    EXPECT_EQ(lines[0].g, 255);
    EXPECT_EQ(lines[0].r, 128);
    EXPECT_FLOAT_EQ(lines[0].width, 1.0f);
    EXPECT_FLOAT_EQ(lines[3 * 32].from.z, 300.0f);
    const Line& shaft = lines[128];
    // An entry's shaft starts 140 before the point and ends its length beyond it: 1000 - 140 = 860
    // and 1000 + 500 = 1500.
    EXPECT_FLOAT_EQ(shaft.from.x, 860.0f);
    EXPECT_FLOAT_EQ(shaft.to.x, 1500.0f);
    EXPECT_FLOAT_EQ(shaft.width, 2.0f);
    // the head lines come from 20 back and 20 to the side
    EXPECT_FLOAT_EQ(lines[129].from.x, 1480.0f);
    // Which side the first head line comes from is left open, so only the distance counts.
    EXPECT_FLOAT_EQ(std::abs(lines[129].from.y), 20.0f);
    const auto& frame = kit::GetRenderer().GetCurrentFrame();
    ASSERT_EQ(frame.labels.size(), labels + 1);
    EXPECT_EQ(frame.labels.back().text, "Land, Ambulance RTW");

    lines.clear();
    EntryExitPoint exit;
    exit.mKind = EntryExitPoint::kExit;
    exit.mMode = EntryExitPoint::kSea;
    exit.mDirection = kit::Vector(0, 1, 0);
    exit.DrawDebug(false);
    ASSERT_EQ(lines.size(), 131u);
    EXPECT_EQ(lines[0].r, 255);
    EXPECT_EQ(lines[0].g, 64);
    EXPECT_EQ(lines[0].a, 128);
    // an exit's arrow is 140 long whatever its length
    EXPECT_FLOAT_EQ(lines[128].to.y, 140.0f);
    // With the default vehicle type this exit's label is the mode alone. The frame reference taken
    // earlier already shows the new label.
    EXPECT_EQ(frame.labels.back().text, "Sea");

    EXPECT_STREQ(GetVehicleTypeName(500), "All Squad Vehicles");
    // 19 gets the same name as the default 500.
    EXPECT_STREQ(GetVehicleTypeName(19), "All Squad Vehicles");
    EXPECT_STREQ(GetVehicleTypeName(201), "FireFigthers LFKF");
}

} // namespace
