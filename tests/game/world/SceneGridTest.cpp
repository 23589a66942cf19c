// The scene grid: cells and queries, the visible area, the stamps, the
// records, the height layers, water and the area map.

#include "game/world/SceneGrid.h"
#include "../SceneTestFixture.h"
#include "WorldTestGround.h"
#include "game/map/ELiquid.h"
#include "game/map/EPolygon.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/scene/ETerrainTable.h"
#include "game/world/EActor.h"
#include "game/world/EAmbientPolygon.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitHeightField.h"
#include "platform/kit/KitMemory.h"
#include "platform/kit/KitModel.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <memory>
#include <vector>

namespace
{

// World x of the lower corner of a column, and a point in the middle of a
// cell.
float Corner(int32_t index)
{
    return SceneGrid::CornerCoord(index);
}
// Half a cell of 128 units is added. Column 128 begins at world x 0, so Mid(128) is 64. A point
// there keeps 64 units clear of every border of its cell, so small boxes around it stay in one
// cell.
float Mid(int32_t index)
{
    return SceneGrid::CornerCoord(index) + 64.0f;
}

// The box grows to hold two opposite corners, so their order does not matter. The actor is not in
// the grid yet: a caller inserts it, and takes it out again before the unique_ptr frees it,
// because the grid hands back plain pointers.
std::unique_ptr<EActor> BoxActor(int32_t type, float x0, float y0, float x1, float y1, float z0 = 0.0f,
                                 float z1 = 100.0f)
{
    // the generic kinds are always generic objects
    std::unique_ptr<EActor> actor =
        IsGenericActorType(type) ? std::make_unique<EGenericObject>(type) : std::make_unique<EActor>(type);
    actor->ExtendBoundingBox(x0, y0, z0);
    actor->ExtendBoundingBox(x1, y1, z1);
    return actor;
}

// The corners are appended in order around the rectangle, so the polygon should be empty
// beforehand. All four share one z.
void Rectangle(EPolygon& polygon, float x0, float y0, float x1, float y1, float z)
{
    polygon.AddPoint(x0, y0, z, false);
    polygon.AddPoint(x1, y0, z, false);
    polygon.AddPoint(x1, y1, z, false);
    polygon.AddPoint(x0, y1, z, false);
}

} // namespace

// Gives each test a fresh scene and works on that scene's own grid. The helpers build the ground,
// terrain types, areas and archive files. Ground and terrain types live in process-wide places, so
// TearDown has to put them back.
class SceneGridTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Borrowed from the scene, so it is valid only between the two base calls of SetUp and
        // TearDown.
        mGrid = &mScene->GetGrid();
    }
    void TearDown() override
    {
        // The hook and the terrain table outlive the scene. Left in place, the slope or the types
        // of one test would still answer in the next.
        GetWorldHooks().physicsRaycast = nullptr;
        ETerrainTable::Destroy();
        SceneTest::TearDown();
    }

    // Ground z = 0.01 x + 100 over the whole world, as the physics scene.
    void InstallSlope()
    {
        // physics units: 1/50 of the world's
        InstallPhysicsGround(3, 3, 400.0f, -400.0f, -400.0f, {-2, 2, 6, -2, 2, 6, -2, 2, 6});
    }

    // A terrain table with a water type and a blocking type.
    void MakeTerrainTable()
    {
        // Water differs from the others by its boat value. Floor carries the virtualfloor value
        // and is used for the second height layer. Barricade has no entries at all.
        const std::string xml =
            "<terrains>"
            "<terrain name=\"Water\"><boat value=\"1\"/></terrain>"
            "<terrain name=\"Barricade\"/>"
            "<terrain name=\"Floor\"><virtualfloor value=\"1\"/><civilian value=\"1\"/></terrain>"
            "</terrains>";
        mDir.Write("terrain.xml", xml);
        ETerrainTable* table = ETerrainTable::Create();
        // A fatal assertion in a helper leaves only the helper. If loading fails, the calling test
        // still runs on, with later failures that follow from this one.
        ASSERT_TRUE(table->Load(FSDevice::ToOsPath(PathOf("terrain.xml")).c_str()));
        ASSERT_NE(table->GetTerrainType("Water"), nullptr);
    }

    // A registered virtual object over the rectangle, in the grid.
    EVirtualObject* AddArea(const char* name, const char* terrain, float x0, float y0, float x1, float y1,
                            float z0 = -100.0f, float z1 = 100.0f)
    {
        // The scene creates the object and keeps it, so tests drop it through mScene->RemoveActor
        // rather than delete it.
        auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        area->SetName(BLWString(name));
        area->SetTerrainType(BLString(terrain));
        // The outline is flat at z 0 and gives the shape in x and y. The height range comes from
        // the bounding box alone, through z0 and z1.
        Rectangle(area->GetOutline(), x0, y0, x1, y1, 0.0f);
        area->ExtendBoundingBox(x0, y0, z0);
        area->ExtendBoundingBox(x1, y1, z1);
        // Insertion comes last because the cells are worked out from the outline and box as they
        // stand at this moment.
        mGrid->InsertActor(area);
        return area;
    }

    // Writes through fn into an archive file, then opens it for reading.
    template <typename Fn>
    void WriteArchive(const std::string& name, Fn fn, EArchive& reader)
    {
        {
            // The inner block destroys the writer before the reader opens the same path, so the
            // file is finished by then.
            EArchive writer;
            ASSERT_TRUE(writer.Create(PathOf(name).GetText(), nullptr, 0, BLFM_WRITE));
            // The callback alone decides the record's layout. It has to write the fields in the
            // order in which the code under test reads them.
            fn(writer);
        }
        void* header = nullptr;
        int32_t length = 0;
        ASSERT_TRUE(reader.Open(PathOf(name).GetText(), &header, &length, BLFM_READ, false));
        // Open hands the header block over to the caller, who has to free it. These tests have no
        // use for its contents.
        kit::HeapFree(header);
    }

    SceneGrid* mGrid = nullptr;
};

TEST_F(SceneGridTest, ActorSpanningCellsIsFoundOnceAndAgainByTheNextQuery)
{
    // The box runs from the middle of column 10 to the middle of column 12 in a single row, so
    // three cells list the same actor.
    auto actor = BoxActor(kActorObject, Mid(10), Mid(5), Mid(12), Mid(5));
    mGrid->InsertActor(actor.get());
    EXPECT_EQ(actor->mCellMinX, 10);
    EXPECT_EQ(actor->mCellMaxX, 12);
    EXPECT_EQ(actor->mCellMinY, 5);
    EXPECT_EQ(actor->mCellMaxY, 5);
    EXPECT_EQ(mGrid->GetCellActors(11, 5).size(), 1u);

    // The rectangle is given by its lower corner, width and height: 3 * 128 from column 10 ends
    // exactly where column 13 begins. All three cells list the actor, yet the result holds it
    // once.
    ASSERT_TRUE(mGrid->CollectActorsInRect(Corner(10), Corner(5), 3 * 128.0f, 128.0f, kActorObject));
    EXPECT_EQ(mGrid->GetResults(), std::vector<EActor*>{actor.get()});
    // The first query left its stamp on the actor. This one has to use another value, or the actor
    // would count as already listed and be missed.
    ASSERT_TRUE(mGrid->CollectActorsNearPoint(Mid(11), Mid(5), 0.0f, 300.0f, kActorObject));
    EXPECT_EQ(mGrid->GetResultCount(), 1);
    // the type mask selects
    EXPECT_FALSE(mGrid->CollectActorsNearPoint(Mid(11), Mid(5), 0.0f, 300.0f, kActorPerson));
    EXPECT_EQ(mGrid->GetResultCount(), 0);
    EXPECT_TRUE(mGrid->HasActorNear(Mid(12), Mid(5), 0.0f, 1.0f, kActorObject));
    // Column 14 is two columns, or 256 units, past the actor's upper edge, far beyond the radius
    // of 1.
    EXPECT_FALSE(mGrid->HasActorNear(Mid(14), Mid(5), 0.0f, 1.0f, kActorObject));
    // a width of 128 at a cell boundary covers exactly one column
    EXPECT_FALSE(mGrid->CollectActorsInRect(Corner(13), Corner(5), 128.0f, 128.0f, kActorObject));
    EXPECT_TRUE(mGrid->CollectActorsInRect(Corner(12), Corner(5), 128.0f, 128.0f, kActorObject));
    mGrid->RemoveActor(actor.get(), true);
}

// A cell keeps its first actors in itself and the rest on the heap: the
// order they came stays through growing, leaving and coming again.
TEST_F(SceneGridTest, ACrowdedCellKeepsItsActorsInTheOrderTheyCame)
{
    std::vector<std::unique_ptr<EActor>> actors;
    for (int32_t i = 0; i < 11; ++i)
    {
        // A box 20 units wide around the middle of a cell touches no neighbour, so each of the
        // eleven is listed in cell (7, 9) alone.
        actors.push_back(BoxActor(kActorObject, Mid(7) - 10, Mid(9) - 10, Mid(7) + 10, Mid(9) + 10));
        mGrid->InsertActor(actors.back().get());
    }
    std::vector<EActor*> expected;
    for (const auto& actor : actors)
        expected.push_back(actor.get());
    EXPECT_EQ(mGrid->GetCellActors(7, 9), expected);

    // These take one actor near the end, the first one and one from the middle. The others must
    // close up without changing places, so swapping the last one into the gap would fail here.
    for (const int32_t leaving : {9, 0, 4})
    {
        mGrid->RemoveActor(actors[static_cast<size_t>(leaving)].get(), true);
        expected.erase(
            std::find(expected.begin(), expected.end(), actors[static_cast<size_t>(leaving)].get()));
    }
    EXPECT_EQ(mGrid->GetCellActors(7, 9), expected);
    // An actor that returns goes to the end and does not get its former first place back.
    mGrid->InsertActor(actors[0].get());
    expected.push_back(actors[0].get());
    EXPECT_EQ(mGrid->GetCellActors(7, 9), expected);
    ASSERT_TRUE(mGrid->CollectActorsNearPoint(Mid(7), Mid(9), 0.0f, 20.0f, kActorObject));
    EXPECT_EQ(mGrid->GetResults(), expected);

    // emptied, the cell fills again from the start
    for (const auto& actor : actors)
        mGrid->RemoveActor(actor.get(), true);
    // Actors 9 and 4 had left already, so the loop above also removes actors that are in no cell,
    // which must do no harm.
    EXPECT_TRUE(mGrid->GetCellActors(7, 9).empty());
    mGrid->InsertActor(actors[3].get());
    EXPECT_EQ(mGrid->GetCellActors(7, 9), std::vector<EActor*>{actors[3].get()});
    mGrid->RemoveActor(actors[3].get(), true);
}

TEST_F(SceneGridTest, NearActorNeverListsTheQueryingActor)
{
    // Both boxes lie in cell (128, 128) and both match the type mask, so only the exclusion of the
    // asking actor keeps it from the result.
    auto self = BoxActor(kActorPerson, 0, 0, 50, 50);
    auto other = BoxActor(kActorPerson, 60, 60, 90, 90);
    mGrid->InsertActor(self.get());
    mGrid->InsertActor(other.get());
    ASSERT_TRUE(mGrid->CollectActorsNearActor(self.get(), 200.0f, kActorPerson));
    EXPECT_EQ(mGrid->GetResults(), std::vector<EActor*>{other.get()});
    // Without an actor there is no centre to search from, and the query reports that nothing was
    // found.
    EXPECT_FALSE(mGrid->CollectActorsNearActor(nullptr, 200.0f, kActorPerson));
    mGrid->RemoveActor(self.get(), true);
    mGrid->RemoveActor(other.get(), true);
}

TEST_F(SceneGridTest, CellIndicesTruncateTowardZeroAndClamp)
{
    struct Case
    {
        float minX;
        int32_t column;
    };
    // The column is (x + 16384) / 128. For -16500 that is about -0.9 and truncates to 0; for
    // -16600 it is about -1.7, truncates to -1 and is clamped to 0. -16256 gives exactly 1, the
    // start of the next column.
    for (const Case& c : {Case{-16500.0f, 0}, Case{-16600.0f, 0}, Case{-16384.0f, 0}, Case{-16256.0f, 1}})
    {
        auto actor = BoxActor(kActorObject, c.minX, 0, 0, 10);
        mGrid->InsertActor(actor.get());
        EXPECT_EQ(actor->mCellMinX, c.column) << c.minX;
        EXPECT_TRUE(mGrid->RemoveActor(actor.get(), true));
    }
    // wholly outside: not inserted, range kept, removal a no-op that says true
    auto outside = BoxActor(kActorObject, 17000, 0, 17100, 10);
    mGrid->InsertActor(outside.get());
    // The value -1 marks an actor that is in no cell. Here (17000 + 16384) / 128 is about 260,
    // past the last column, 255.
    EXPECT_EQ(outside->mCellMinX, -1);
    EXPECT_TRUE(mGrid->RemoveActor(outside.get(), false));
    // A mask of -1 has every type bit set, so the empty result comes from the position and not
    // from the type.
    EXPECT_FALSE(mGrid->CollectActorsNearPoint(20000.0f, 0.0f, 0.0f, 10.0f, -1));
    // far-off and non-number coordinates lie outside, without overflow
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Converting such a float to an integer is undefined in C++, so the range has to be settled
    // before the conversion. Each kind of lookup then gives its own answer for outside: false,
    // -780, kNoHeight or kAreaOutside.
    EXPECT_FALSE(mGrid->CollectActorsNearPoint(nan, 0.0f, 0.0f, 10.0f, -1));
    EXPECT_FALSE(mGrid->HasActorNear(1e30f, 0.0f, 0.0f, 10.0f, -1));
    EXPECT_FLOAT_EQ(mGrid->GetTerrainHeight(nan, 0.0f), -780.0f);
    EXPECT_FLOAT_EQ(mGrid->GetTerrainHeight(-1e30f, 0.0f), -780.0f);
    EXPECT_FLOAT_EQ(mGrid->GetFloorHeight(kit::Vector(1e30f, -1e30f, 0.0f)), SceneGrid::kNoHeight);
    EXPECT_EQ(mGrid->GetAreaIdAt(kit::Vector(nan, nan, 0.0f)), SceneGrid::kAreaOutside);
    // This box reaches past the world on both sides but also covers it, so it is clamped to the
    // full range 0 to 255 and inserted, unlike one that lies wholly outside.
    auto huge = BoxActor(kActorObject, -1e30f, -1e30f, 1e30f, 1e30f);
    mGrid->InsertActor(huge.get());
    EXPECT_EQ(huge->mCellMinX, 0);
    EXPECT_EQ(huge->mCellMaxY, SceneGrid::kWidth - 1);
    EXPECT_TRUE(mGrid->RemoveActor(huge.get(), true));
}

TEST_F(SceneGridTest, UnforcedRemovalKeepsAnActorThatStaysInItsCells)
{
    auto actor = BoxActor(kActorObject, Mid(20), Mid(20), Mid(20) + 10, Mid(20) + 10);
    mGrid->InsertActor(actor.get());
    // The middle of a cell is 64 units from its border, so growing the box to 20 units past the
    // middle does not change the cell range.
    actor->ExtendBoundingBox(Mid(20) + 20, Mid(20) + 20, 0);
    // False tells the caller that the actor is still in its cells and must not be inserted again.
    // True means that it is out and needs InsertActor to return.
    EXPECT_FALSE(mGrid->RemoveActor(actor.get(), false));
    EXPECT_EQ(mGrid->GetCellActors(20, 20).size(), 1u);
    EXPECT_TRUE(mGrid->RemoveActor(actor.get(), true));
    EXPECT_TRUE(mGrid->GetCellActors(20, 20).empty());
    // Removal resets the range, so a later call can tell that the actor is no longer in the grid.
    EXPECT_EQ(actor->mCellMinX, -1);

    // a move across a border: out, and in again
    mGrid->InsertActor(actor.get());
    // The box can only grow here, so the range widens from column 20 to columns 20 and 21. That
    // difference lets the unforced removal go ahead.
    actor->ExtendBoundingBox(Mid(21), Mid(20), 0);
    EXPECT_TRUE(mGrid->RemoveActor(actor.get(), false));
    mGrid->InsertActor(actor.get());
    EXPECT_EQ(actor->mCellMaxX, 21);
    mGrid->RemoveActor(actor.get(), true);
}

TEST_F(SceneGridTest, SceneRemovalTakesTheActorOutOfTheGrid)
{
    EActor* area = mScene->CreateDecal();
    area->ExtendBoundingBox(0, 0, 0);
    area->ExtendBoundingBox(10, 10, 10);
    mGrid->InsertActor(area);
    // The world's origin is the lower corner of cell (128, 128), since (0 + 16384) / 128 is 128.
    ASSERT_EQ(mGrid->GetCellActors(128, 128).size(), 1u);
    mScene->RemoveActor(area);
    EXPECT_TRUE(mGrid->GetCellActors(128, 128).empty());
}

TEST_F(SceneGridTest, VisibleAreaRebuildsOnlyWhenAPointMoved128Units)
{
    // The points go around the quad in order, so it is a square of 2000 units about the origin.
    const kit::Vector p1(-1000, -1000, 0), p2(1000, -1000, 0), p3(1000, 1000, 0), p4(-1000, 1000, 0);
    ASSERT_TRUE(mGrid->UpdateVisibleArea(p1, p2, p3, p4));
    EXPECT_TRUE(mGrid->IsCellVisible(kit::Vector(0, 0, 0)));
    EXPECT_TRUE(mGrid->IsCellVisible(kit::Vector(-500, 500, 0)));
    EXPECT_FALSE(mGrid->IsCellVisible(kit::Vector(3000, 0, 0)));

    auto actor = BoxActor(kActorObject, 0, 0, 10, 10);
    auto far = BoxActor(kActorObject, 5000, 5000, 5010, 5010);
    mGrid->InsertActor(actor.get());
    mGrid->InsertActor(far.get());
    ASSERT_TRUE(mGrid->CollectActorsInVisibleArea(kActorObject));
    EXPECT_EQ(mGrid->GetResults(), std::vector<EActor*>{actor.get()});

    const kit::Vector shift127(127, 0, 0), shift128(128, 0, 0);
    // False means that the old area was kept, which saves a rebuild for small camera moves. Cells
    // stay visible as they were at the last rebuild.
    EXPECT_FALSE(mGrid->UpdateVisibleArea(p1 + shift127, p2, p3, p4));
    EXPECT_TRUE(mGrid->IsCellVisible(kit::Vector(0, 0, 0)));
    const kit::Vector q(4000, 4000, 0);
    // The new quad covers about 3000 to 5000 on both axes. The origin can only drop out if the old
    // marks are really replaced.
    EXPECT_TRUE(mGrid->UpdateVisibleArea(p1 + q + shift128, p2 + q, p3 + q, p4 + q));
    EXPECT_FALSE(mGrid->IsCellVisible(kit::Vector(0, 0, 0)));
    EXPECT_TRUE(mGrid->IsCellVisible(kit::Vector(4000, 4000, 0)));
    mGrid->RemoveActor(actor.get(), true);
    mGrid->RemoveActor(far.get(), true);
}

TEST_F(SceneGridTest, StampWrapsBeforeOverflowWithoutReusingACarriedValue)
{
    auto actor = BoxActor(kActorObject, 0, 0, 10, 10);
    mGrid->InsertActor(actor.get());
    // a save record carries the stamp: bring it to the top
    std::vector<uint8_t> areas(SceneGrid::kWidth * SceneGrid::kWidth, 0);
    EArchive in;
    WriteArchive(
        "stamp.arc",
        [&](EArchive& out)
        {
            out.WriteInt(SceneGrid::kWidth);
            out.WriteBlock(areas.data(), static_cast<int32_t>(areas.size()));
            out.WriteInt(INT32_MAX - 2);
        },
        in);
    ASSERT_TRUE(mGrid->SerializeFrom(&in));
    EXPECT_EQ(mGrid->GetStamp(), INT32_MAX - 2);

    ASSERT_TRUE(mGrid->CollectActorsNearPoint(0, 0, 0, 10, kActorObject));
    // INT32_MAX - 1 is the last stamp handed out. Counting past INT32_MAX would be signed
    // overflow.
    EXPECT_EQ(actor->mQueryStamp, INT32_MAX - 1);
    // the next query starts again from 1, the actor's old stamp forgotten
    ASSERT_TRUE(mGrid->CollectActorsNearPoint(0, 0, 0, 10, kActorObject));
    // Restarting is sound only if the stamps on the actors are cleared too. An actor still
    // carrying a small number from long ago would be skipped when the counter reached that number
    // again.
    EXPECT_EQ(mGrid->GetStamp(), 1);
    EXPECT_EQ(actor->mQueryStamp, 1);
    ASSERT_TRUE(mGrid->CollectActorsNearPoint(0, 0, 0, 10, kActorObject));
    EXPECT_EQ(mGrid->GetStamp(), 2);
    mGrid->RemoveActor(actor.get(), true);
}

TEST_F(SceneGridTest, MapChunkRoundTripsAndRefusesOtherVersionsAndWidths)
{
    // One cell near the start and the very last one are set, so a shifted or cut-off map shows.
    mGrid->SetAreaId(3, 4, 7);
    mGrid->SetAreaId(255, 255, 9);
    BLFile* out = OpenWrite("grid.bin");
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(mGrid->WriteMapData(out));
    Close(out);
    const std::string bytes = mDir.Read("grid.bin");
    // Two 32-bit numbers, the version and the width, come first and happen to be equal. The map
    // follows with 256 * 256 bytes.
    ASSERT_EQ(bytes.size(), 8u + 65536u);
    EXPECT_EQ(bytes.substr(0, 8), RecordBytes().Int(256).Int(256).Str());

    SceneGrid copy;
    BLFile* in = OpenRead("grid.bin", bytes);
    ASSERT_TRUE(copy.ReadMapData(in));
    Close(in);
    EXPECT_EQ(copy.GetAreaId(3, 4), 7);
    EXPECT_EQ(copy.GetAreaId(255, 255), 9);

    struct Case
    {
        std::string head;
        const char* line;
    };
    // The first two heads are wrong in one number each and bring a message. The third breaks off
    // after 6 of 8 bytes, and its null line means that no message is checked.
    for (const Case& c : {Case{RecordBytes().Int(257).Int(256).Str(), "?Invalid grid version."},
                          Case{RecordBytes().Int(256).Int(128).Str(), "?Invalid grid size."},
                          Case{RecordBytes().Int(256).Int(256).Str().substr(0, 6), nullptr}})
    {
        mConsole->Forget();
        // A wrong head is followed by a full, valid map, so the refusal can only come from the
        // head.
        BLFile* bad = OpenRead("bad.bin", c.head + (c.line != nullptr ? bytes.substr(8) : std::string()));
        EXPECT_FALSE(copy.ReadMapData(bad));
        Close(bad);
        if (c.line != nullptr)
        {
            EXPECT_EQ(mConsole->Lines(), std::vector<std::string>{c.line});
        }
        // A refused read leaves the map from the last good read in place.
        EXPECT_EQ(copy.GetAreaId(3, 4), 7);
    }
    // a short area map keeps the one there
    BLFile* shortFile = OpenRead("short.bin", bytes.substr(0, 1000));
    EXPECT_FALSE(copy.ReadMapData(shortFile));
    Close(shortFile);
    EXPECT_EQ(copy.GetAreaId(255, 255), 9);
}

TEST_F(SceneGridTest, SaveRecordRoundTripsAndRefusesAnotherWidth)
{
    mGrid->SetAreaId(1, 2, 42);
    // The query is made for its side effect: it moves the stamp on, so the comparison after
    // reading does not just match two untouched counters.
    mGrid->CollectActorsNearPoint(0, 0, 0, 1, -1);
    EArchive in;
    WriteArchive(
        "grid.arc", [&](EArchive& out) { ASSERT_TRUE(mGrid->SerializeTo(&out)); }, in);
    SceneGrid copy;
    ASSERT_TRUE(copy.SerializeFrom(&in));
    EXPECT_EQ(copy.GetAreaId(1, 2), 42);
    EXPECT_EQ(copy.GetStamp(), mGrid->GetStamp());

    // a short area block is refused and changes nothing
    EArchive shortIn;
    // The block holds 10 bytes where 65536 are needed. Had any been taken over, fives would appear
    // at the start of the map.
    std::vector<uint8_t> few(10, 5);
    WriteArchive(
        "short.arc",
        [&](EArchive& out)
        {
            out.WriteInt(SceneGrid::kWidth);
            out.WriteBlock(few.data(), 10);
            out.WriteInt(3);
        },
        shortIn);
    EXPECT_FALSE(copy.SerializeFrom(&shortIn));
    EXPECT_EQ(copy.GetAreaId(1, 2), 42);

    EArchive wrongIn;
    // The record ends right after the width, so the width has to be refused before the area block
    // is read.
    WriteArchive(
        "wrong.arc", [](EArchive& out) { out.WriteInt(128); }, wrongIn);
    mConsole->Forget();
    EXPECT_FALSE(copy.SerializeFrom(&wrongIn));
    EXPECT_EQ(mConsole->Lines(), std::vector<std::string>{"?Invalid grid size: 128"});
}

TEST_F(SceneGridTest, TerrainHeightIsBilinearOverTracedCornersAndMinus780Outside)
{
    // The height samples -2, 2 and 6 stand at physics x -400, 0 and 400. Times 50 they are -100,
    // 100 and 300 at world x -20000, 0 and 20000, a rise of 0.01 for each unit.
    InstallSlope();
    for (float x : {-16384.0f, -5000.0f, 0.0f, 77.0f, 16000.0f})
    {
        for (float y : {-16384.0f, 3.0f, 9000.0f})
            EXPECT_NEAR(mGrid->GetTerrainHeight(x, y), 0.01f * x + 100.0f, 0.05f) << x << " " << y;
    }
    // The upper border is already outside, while the lower one, -16384, was inside in the loop
    // above.
    EXPECT_FLOAT_EQ(mGrid->GetTerrainHeight(16384.0f, 0.0f), -780.0f);
    EXPECT_FLOAT_EQ(mGrid->GetTerrainHeight(0.0f, -16600.0f), -780.0f);
    EXPECT_FLOAT_EQ(mGrid->GetSecondLayerHeight(20000.0f, 0.0f), -780.0f);
    // This call takes a world position, while GetCorner takes column and row. Reading the record
    // traces a stale corner first, so the flag is clear afterwards.
    const SceneGrid::Corner& corner = mGrid->GetCornerRecord(Mid(128), Mid(128));
    EXPECT_EQ(corner.flags & SceneGrid::kCornerStale, 0);
    EXPECT_NEAR(corner.normal.Length(), 1.0f, 1e-4f);
    EXPECT_EQ(mGrid->GetCornerFlags(20000.0f, 0.0f), 0);
    EXPECT_FLOAT_EQ(mGrid->GetCornerRecord(20000.0f, 0.0f).normal.z, 1.0f);

    // the grid answers the world queries' ground height
    EXPECT_NEAR(GetWorldHooks().gridGroundHeight(1000.0f, 0.0f, 32000.0f), 110.0f, 0.05f);
    EPolygon polygon;
    // At x 2000 the ground is 120, and the offset of 5 makes 125. The polygon gets its height
    // through the same hook as the line above.
    polygon.AddPoint(2000.0f, 0.0f, 0.0f, false);
    polygon.DropToGround(5.0f);
    EXPECT_NEAR(polygon.GetPoint(0)->z, 125.0f, 0.05f);

    // a stale mark makes the next reader trace again
    GetWorldHooks().physicsRaycast = nullptr;
    // With the raycast gone the height is still right, because traced corners are kept and not
    // traced again for each reader.
    EXPECT_NEAR(mGrid->GetTerrainHeight(1000.0f, 0.0f), 110.0f, 0.05f);
    EXPECT_TRUE(mGrid->MarkStale(1000.0f, 0.0f, 0.0f, 300.0f));
    // nothing to hit: height 0 and a zero normal
    EXPECT_FLOAT_EQ(mGrid->GetTerrainHeight(1000.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(mGrid->GetCornerRecord(1000.0f, 0.0f).normal.Length(), 0.0f);
    // No corner lies within this circle, and false reports that nothing was marked.
    EXPECT_FALSE(mGrid->MarkStale(30000.0f, 0.0f, 0.0f, 10.0f));
}

TEST_F(SceneGridTest, GroundIsTheDeckAboveItAndTheTerrainBelowIt)
{
    InstallSlope();
    // a deck at z 300 over x, y 0 ... 400, and one triangle high above
    auto model = std::make_shared<kit::Model>();
    // The indices make four triangles: two form the deck at 300, one lies flat at 900 and one
    // stands upright in the plane x = 0.
    ASSERT_TRUE(model->SetGeometry(
        "deck",
        {kit::Vector(0, 0, 300), kit::Vector(400, 0, 300), kit::Vector(400, 400, 300),
         kit::Vector(0, 400, 300), kit::Vector(0, 0, 900), kit::Vector(400, 0, 900), kit::Vector(0, 400, 900),
         kit::Vector(0, 0, 0), kit::Vector(0, 0, 300), kit::Vector(0, 400, 0)},
        {0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9}, {}));
    kit::Entity entity;
    entity.SetModel(model);
    entity.SetPosition(kit::Vector(1000, 1000, 0));
    EOpenHouse house;
    house.SetEntity(&entity);
    // The box has to match the model at its place in the world, 1000 to 1400, because the grid
    // files the house by its box.
    house.ExtendBoundingBox(1000, 1000, 0);
    house.ExtendBoundingBox(1400, 1400, 900);
    mGrid->InsertActor(&house);
    // the wall (a vertical triangle) is no floor
    EXPECT_EQ(mGrid->GetFloorTriangleCount(&house), 3);

    const float terrain = 0.01f * 1200.0f + 100.0f;
    // The z of the query point decides: from 350 the deck at 300 is below and wins, while from 250
    // it is overhead and the terrain, 112 here, is the answer.
    EXPECT_FLOAT_EQ(mGrid->GetGroundHeight(kit::Vector(1200, 1100, 350)), 300.0f);
    EXPECT_NEAR(mGrid->GetGroundHeight(kit::Vector(1200, 1100, 250)), terrain, 0.05f);
    // the triangle at 900 lies above the point and is ignored
    EXPECT_FLOAT_EQ(mGrid->GetFloorHeight(kit::Vector(1100, 1100, 800)), 300.0f);
    EXPECT_FLOAT_EQ(mGrid->GetFloorHeight(kit::Vector(1100, 1100, 950)), 900.0f);
    EXPECT_FLOAT_EQ(mGrid->GetFloorHeight(kit::Vector(5000, 5000, 950)), SceneGrid::kNoHeight);

    EXPECT_TRUE(mGrid->RemoveActor(&house, true));
    // A count of -1 means that the grid keeps no floor for this house, which differs from a house
    // with 0 floor triangles.
    EXPECT_EQ(mGrid->GetFloorTriangleCount(&house), -1);
    EXPECT_FLOAT_EQ(mGrid->GetFloorHeight(kit::Vector(1200, 1100, 350)), SceneGrid::kNoHeight);
}

TEST_F(SceneGridTest, WaterCoverageAndIsInWaterBounds)
{
    MakeTerrainTable();
    // water over cells 128 ... 131 on both axes, z from -100 to 100
    EVirtualObject* lake =
        AddArea("Lake", "Water", Corner(128) - 1, Corner(128) - 1, Corner(132) - 1, Corner(132) - 1);
    mGrid->MarkWater();
    // The answer is 0 for no water, 1 for water alone and 2 for a mixture. A radius of 128 around
    // column 131 reaches dry column 132, hence the 2.
    EXPECT_EQ(mGrid->GetWaterCoverage(Mid(130), Mid(130), 0.0f), 1);
    EXPECT_EQ(mGrid->GetWaterCoverage(Mid(140), Mid(140), 0.0f), 0);
    EXPECT_EQ(mGrid->GetWaterCoverage(Mid(131), Mid(130), 128.0f), 2);

    // With true as the last argument the height is ignored, so even z 5000 counts. With false the
    // point must lie strictly between -100 and 100; both limits are out.
    EXPECT_TRUE(mGrid->IsInWater(Mid(130), Mid(130), 5000.0f, true));
    EXPECT_TRUE(mGrid->IsInWater(Mid(130), Mid(130), 0.0f, false));
    EXPECT_FALSE(mGrid->IsInWater(Mid(130), Mid(130), -100.0f, false));
    EXPECT_FALSE(mGrid->IsInWater(Mid(130), Mid(130), 100.0f, false));
    EXPECT_FALSE(mGrid->IsInWater(Mid(140), Mid(140), 0.0f, true));
    EXPECT_FALSE(mGrid->IsBusy());

    // a water cell that stores two actors is a mixture
    auto boat = BoxActor(kActorVehicle, Mid(129), Mid(129), Mid(129) + 5, Mid(129) + 5);
    mGrid->InsertActor(boat.get());
    EXPECT_EQ(mGrid->GetWaterCoverage(Mid(129), Mid(129), 0.0f), 2);
    mGrid->RemoveActor(boat.get(), true);

    mScene->RemoveActor(lake);
    // The marks were made by an earlier pass over the water, so the grid is told to work them out
    // again once the lake has gone.
    mGrid->RebuildWater();
    EXPECT_EQ(mGrid->GetWaterCoverage(Mid(130), Mid(130), 0.0f), 0);
}

TEST_F(SceneGridTest, LiquidRaisesTheGroundAndItsTracedHeightReturnsWhenItLeaves)
{
    InstallSlope();
    mGrid->RetraceAll();
    // The traced height is noted before the liquid changes it, to compare with after the removal.
    const float traced = mGrid->GetCorner(128, 128)->ground;
    EXPECT_NEAR(traced, 100.0f, 0.05f);

    ELiquid liquid;
    liquid.SetUpdateHeight(true);
    Rectangle(liquid.GetPolygon(), -200, -200, 200, 200, 490.0f);
    liquid.ExtendBoundingBox(-200, -200, 490);
    liquid.ExtendBoundingBox(200, 200, 490);
    mGrid->InsertActor(&liquid);
    // The liquid's surface is at 490 and the corner gets 500, which is 10 above it.
    EXPECT_FLOAT_EQ(mGrid->GetCorner(128, 128)->ground, 500.0f);
    EXPECT_FLOAT_EQ(mGrid->GetTerrainHeight(0.0f, 0.0f), 500.0f);
    // corners outside the liquid's outline stay as they were
    EXPECT_NEAR(mGrid->GetCorner(126, 128)->ground, 100.0f - 2.56f, 0.05f);
    // Cell 126 spans x -256 to -128 and overlaps the liquid's box, which begins at -200. The
    // liquid is still not listed there, so its box alone does not decide its cells.
    EXPECT_EQ(mGrid->GetCellActors(126, 128).size(), 0u);

    EXPECT_TRUE(mGrid->RemoveActor(&liquid, true));
    EXPECT_NEAR(mGrid->GetCorner(128, 128)->ground, traced, 0.01f);
}

TEST_F(SceneGridTest, VirtualFloorRaisesTheSecondLayerFromItsEdge)
{
    MakeTerrainTable();
    EVirtualObject* floor = AddArea("Deck", "Floor", -2000, -2000, 2000, 2000);
    floor->mFootprints = true;
    // AddArea has already inserted the floor without a height. It is taken out, changed and put in
    // again, because insertion is what carries the height to the corners.
    mGrid->RemoveActor(floor, true);
    floor->SetHeight(600.0f);
    mGrid->InsertActor(floor);
    // the centre lies 2000 from the edge, beyond the smoothing distance
    EXPECT_FLOAT_EQ(mGrid->GetCorner(128, 128)->secondLayer, 600.0f);
    EXPECT_NE(mGrid->GetCorner(128, 128)->flags & SceneGrid::kCornerMarker1, 0);
    // near the edge: the share of the height that the distance gives
    const float d = Corner(114) + 2000.0f;
    EXPECT_NEAR(mGrid->GetCorner(114, 128)->secondLayer, 600.0f * d / 1000.0f, 0.5f);
    EXPECT_EQ(k7_smooth_Camfloor_dist.GetFloat(), 1000.0f);

    mScene->RemoveActor(floor);
    // Taking the floor out of the scene also undoes its effect on the corners, without a separate
    // rebuild.
    EXPECT_FLOAT_EQ(mGrid->GetCorner(128, 128)->secondLayer, SceneGrid::kNoHeight);
    EXPECT_EQ(mGrid->GetCorner(128, 128)->flags & SceneGrid::kCornerMarker1, 0);
}

TEST_F(SceneGridTest, AreaMapWithoutBridgesIsUnreachableInsideTheBoundary)
{
    // The old value shows that building replaces the map and does not just fill gaps. Areas are
    // spread from bridge ends, so without bridges no cell gets a number.
    mGrid->SetAreaId(5, 5, 3);
    ASSERT_TRUE(mGrid->BuildAreaMap());
    EXPECT_EQ(mGrid->GetAreaId(5, 5), SceneGrid::kAreaUnreachable);
    EXPECT_EQ(mGrid->GetAreaId(-1, 0), SceneGrid::kAreaOutside);

    Rectangle(mScene->GetMapBoundary(), -8000, -8000, 8000, 8000, 0);
    ASSERT_TRUE(mGrid->BuildAreaMap());
    EXPECT_EQ(mGrid->GetAreaIdAt(kit::Vector(0, 0, 0)), SceneGrid::kAreaUnreachable);
    // The point at 10000 is within the grid but beyond the boundary, and the one at 30000 is
    // beyond the grid. Both give the same answer.
    EXPECT_EQ(mGrid->GetAreaIdAt(kit::Vector(10000, 0, 0)), SceneGrid::kAreaOutside);
    EXPECT_EQ(mGrid->GetAreaIdAt(kit::Vector(30000, 0, 0)), SceneGrid::kAreaOutside);
}

TEST_F(SceneGridTest, AreaMapGivesBridgeEndsTheirAreasAndFillsPocketsBorderedByOne)
{
    MakeTerrainTable();
    // a wall across the map, a pocket and a lake in the east
    AddArea("ign_area_wall", "Barricade", -200, -17000, 200, 17000);
    AddArea("ign_area_pocket", "Barricade", 1000, 1000, 1500, 1500);
    AddArea("ign_area_lake", "Water", 1500, 1000, 2000, 1500);
    AddArea("harmless", "Barricade", -5000, 5000, -4000, 6000);

    auto addBridge = [&](float y)
    {
        auto* point = static_cast<EBridgeInstallPoint*>(mScene->CreateBridgeInstallPoint());
        // Each bridge is centred on the wall with its long side along x, so its two ends belong to
        // opposite sides.
        point->SetArea(kit::Vector(400, 100, 50), kit::Vector(0, y, 0), kit::Matrix3::Identity());
        return point;
    };
    EBridgeInstallPoint* first = addBridge(0.0f);
    EBridgeInstallPoint* second = addBridge(-3000.0f);
    ASSERT_TRUE(mGrid->BuildAreaMap());

    // Numbers start at 1 and follow the order in which bridge ends are met: end A of the first
    // bridge names the east side, and end B the west side.
    EXPECT_EQ(first->mAreaIdA, 1);
    EXPECT_EQ(first->mAreaIdB, 2);
    // the second bridge's ends lie in the same two areas
    EXPECT_EQ(second->mAreaIdA, 1);
    EXPECT_EQ(second->mAreaIdB, 2);
    EXPECT_EQ(mGrid->GetAreaIdAt(kit::Vector(5000, 0, 0)), 1);
    EXPECT_EQ(mGrid->GetAreaIdAt(kit::Vector(-5000, 0, 0)), 2);
    // only "ign_area" objects shape the map
    EXPECT_EQ(mGrid->GetAreaIdAt(kit::Vector(-4500, 5500, 0)), 2);
    // the pocket borders area 1 and the lake: it joins area 1
    EXPECT_EQ(mGrid->GetAreaIdAt(kit::Vector(1100, 1100, 0)), 1);
    EXPECT_EQ(mGrid->GetAreaIdAt(kit::Vector(1700, 1100, 0)), SceneGrid::kAreaBlockedWater);
    // the wall borders both areas and stays without one
    EXPECT_EQ(mGrid->GetAreaIdAt(kit::Vector(0, 5000, 0)), SceneGrid::kAreaUnreachable);
}

TEST_F(SceneGridTest, FindAreaIdNearLooksAlongEightDirectionsOnly)
{
    // The whole map is set to unreachable first, so a number that is found can only come from a
    // cell set below.
    for (int32_t row = 0; row < SceneGrid::kWidth; ++row)
    {
        for (int32_t column = 0; column < SceneGrid::kWidth; ++column)
            mGrid->SetAreaId(column, row, SceneGrid::kAreaUnreachable);
    }
    const kit::Vector at(Mid(100), Mid(100), 0);
    EXPECT_EQ(mGrid->FindAreaIdNear(at), SceneGrid::kAreaUnreachable);
    // This cell is 3 columns and 5 rows away, on neither a straight line nor a diagonal, so the
    // search passes it by.
    mGrid->SetAreaId(103, 105, 4);
    EXPECT_EQ(mGrid->FindAreaIdNear(at), SceneGrid::kAreaUnreachable);
    mGrid->SetAreaId(107, 100, 7);
    EXPECT_EQ(mGrid->FindAreaIdNear(at), 7);
    // The diagonal cell is 3 steps away and the straight one 7, so the nearer one wins. The cell
    // of the point itself, set next, comes before both.
    mGrid->SetAreaId(97, 97, 9);
    EXPECT_EQ(mGrid->FindAreaIdNear(at), 9);
    mGrid->SetAreaId(100, 100, 2);
    EXPECT_EQ(mGrid->FindAreaIdNear(at), 2);
    EXPECT_EQ(mGrid->FindAreaIdNear(kit::Vector(30000, 0, 0)), SceneGrid::kAreaOutside);
}

TEST_F(SceneGridTest, AmbientBitsAndVisibleAmbience)
{
    EAmbientPolygon birds;
    Rectangle(birds.GetPolygon(), -300, -300, 300, 300, 0);
    // 0x5 sets bits 0 and 2, which are counted in counters[0] and counters[2] below.
    mGrid->AddAmbientPolygon(&birds, 0x5);
    EXPECT_EQ(mGrid->GetAmbientBits(128, 128), 0x5);
    EXPECT_EQ(mGrid->GetAmbientBits(140, 128), 0);
    ASSERT_TRUE(mGrid->UpdateVisibleArea(kit::Vector(-1000, -1000, 0), kit::Vector(1000, -1000, 0),
                                         kit::Vector(1000, 1000, 0), kit::Vector(-1000, 1000, 0)));
    auto fire = BoxActor(kActorFireObject, 10, 10, 20, 20);
    fire->SetBurning(true);
    mGrid->InsertActor(fire.get());
    int32_t counters[32];
    int32_t visible = -1;
    int32_t burning = -1;
    // The counters are passed in unset, so the 0 expected in counters[1] rests on the call
    // clearing them.
    ASSERT_TRUE(mGrid->CountVisibleAmbience(counters, 0, &visible, &burning));
    EXPECT_GT(visible, 0);
    EXPECT_EQ(burning, 1);
    // On each axis the corners at -256, -128, 0, 128 and 256 lie within the polygon's 300 units,
    // which makes 5 * 5.
    EXPECT_EQ(counters[0], 25);
    EXPECT_EQ(counters[1], 0);
    EXPECT_EQ(counters[2], 25);
    // Only the bits named are cleared: 0x5 without 0x1 leaves 0x4.
    mGrid->RemoveAmbientPolygon(&birds, 0x1);
    EXPECT_EQ(mGrid->GetAmbientBits(128, 128), 0x4);
    mGrid->RemoveActor(fire.get(), true);
}

// Reads the console variables as they stand in the process, so a test that changes one of them has
// to restore it.
TEST(WorldSettings, DefaultsAndFlags)
{
    struct Case
    {
        const ConsoleVar* var;
        const char* text;
        uint32_t flags;
    };
    for (const Case& c :
         {Case{&k7_mincamz, "1800", 0}, Case{&k7_maxcamz, "3400", 0}, Case{&k7_minfiretemp, "-30000", 2},
          Case{&k7_smooth_Camfloor_dist, "1000", 0}, Case{&r_ds_size, "512", 3},
          Case{&k7_shadow_object, "64", 2}, Case{&k7_footprints, "1", 2}, Case{&ds_shiftx, "0.4995", 0},
          Case{&k7_musiclevel, "0", 0}, Case{&cheat_alwaysclassified, "0", 0}})
    {
        // The text is compared and not the number, so a default written in another form, such as
        // "1800.0", would fail too.
        EXPECT_EQ(std::string(c.var->GetText().GetText()), c.text) << c.var->GetName();
        // Only the two lowest flag bits are compared; a variable may carry others without failing
        // here.
        EXPECT_EQ(c.var->GetFlags() & 3u, c.flags) << c.var->GetName();
    }
    EXPECT_FLOAT_EQ(k7_mincampitch.GetFloat(), 47.0f);
    EXPECT_FLOAT_EQ(r_ds_fovscale.GetFloat(), 1.3f);
    EXPECT_EQ(std::string(kNoMaterialName), "none");
}
