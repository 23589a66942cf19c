/*
 * Checks how a street's centre line and widths become two side lines, when the street is handed to
 * the route finder, and how its map and save records read back. The fixture loads the terrain
 * table and hooks the route finder's street update, so hand-overs land in mUpdates. Several tests
 * lay out a street, clear that log, act, and then check both street and log. Records are either
 * assembled by hand from actor part, version, polygon and trailing fields, or written by one
 * street and read into another.
 */
#include "game/map/EStreet.h"

#include "game/SceneTestFixture.h"
#include "game/scene/ETerrainTable.h"
#include "ge_baselib/EArchive.h"

#include <random>
#include <string>
#include <vector>

namespace
{

struct Xyz
{
    float x, y, z;
};

// A polygon map record (open, no colour, a zero box).
std::string PolygonRecord(const std::vector<Xyz>& points, int32_t version = 258)
{
    // Layout: version, point count, three floats a point, four single bytes, six floats. The
    // version is the polygon's own, so a test can pair a street of version 256 with a polygon of
    // 258, or pass 300 to have the centre line refused.
    RecordBytes bytes;
    bytes.Int(version).Int(static_cast<int32_t>(points.size()));
    for (const Xyz& p : points)
        bytes.Float(p.x).Float(p.y).Float(p.z);
    bytes.Byte(0).Byte(1).Byte(2).Byte(3);
    for (int k = 0; k < 6; ++k)
        bytes.Float(0.0f);
    return bytes.Str();
}

const std::vector<Xyz> kBend = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}};

// One hand-over to the route finder. The type is copied during the call, so a test can tell that
// the street already carried its new type by then.
struct StreetUpdate
{
    EActor* street;
    int32_t type;
    bool updateNow;
};

} // namespace

class StreetTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // the terrain table as the data set ships it
        ETerrainTable* table = ETerrainTable::Create();
        // Streets resolve their terrain name against this table, so it is loaded before a test
        // creates its first street. A failed load ends SetUp, and the test body does not run.
        const std::string file = (vxtest::SourceDir() / "data/data/specs/terrain.xml").string();
        ASSERT_TRUE(table->Load(FSDevice::FromOsPath(file).ToNarrow().GetText()));
        ERouteFinder::GetInstance()->SetStreetUpdate(
            [this](EActor* street, bool updateNow) {
                mUpdates.push_back({street, static_cast<EStreet*>(street)->GetStreetType(), updateNow});
            });
    }
    void TearDown() override
    {
        ETerrainTable::Destroy();
        SceneTest::TearDown();
    }

    // Sets one width for each segment: the pre-increment leaves out the last point, so three
    // points get two SetWidth calls. SetWidth also builds the sides, as tests read them straight
    // after Lay without calling UpdateWidths.
    static void Lay(EStreet& street, const std::vector<Xyz>& points, float width)
    {
        for (const Xyz& p : points)
            street.GetCentreLine().AddPoint(p.x, p.y, p.z, false);
        int32_t index = 0;
        for (const EPolygonPoint* point : street.GetCentreLine().GetPoints())
        {
            if (++index < static_cast<int32_t>(points.size()))
                street.SetWidth(point, width, false);
        }
    }

    std::string ActorPart()
    {
        EActor actor(kActorStreet);
        actor.SetId(17);
        return MapRecordOf(actor);
    }

    std::vector<StreetUpdate> mUpdates;
};

TEST_F(StreetTest, ANewStreetIsFreelyAccessibleAndOnePointMakesNoSides)
{
    EStreet street;
    ASSERT_NE(street.GetTerrainType(), nullptr);
    EXPECT_EQ(street.GetTerrainType()->mName, "Freely accessible");
    street.GetCentreLine().AddPoint(10, 20, 0, false);
    street.UpdateWidths();
    EXPECT_EQ(street.GetSideA().GetPointCount(), 0);
    EXPECT_EQ(street.GetSideB().GetPointCount(), 0);
    EXPECT_FLOAT_EQ(street.GetWidth(street.GetCentreLine().GetPoint(0)), 0.0f);
}

TEST_F(StreetTest, OnlyAChangedTypeMovesTheStreetToTheOtherNetwork)
{
    EStreet street;
    // A new street is a car street already, so this is no change and must not reach the hook.
    street.SetStreetType(EStreet::kCarStreet);
    EXPECT_TRUE(mUpdates.empty());
    street.SetStreetType(EStreet::kWaterStreet);
    ASSERT_EQ(mUpdates.size(), 1u);
    EXPECT_EQ(mUpdates[0].street, &street);
    EXPECT_EQ(mUpdates[0].type, EStreet::kWaterStreet);
    EXPECT_TRUE(mUpdates[0].updateNow);
}

// The width is the distance from the centre line to each side, not the full breadth. At the right
// angle 100 moves both lines by 100: y = -100 meets x = 1100 on side B, y = 100 meets x = 900 on
// side A.
TEST_F(StreetTest, SidesFollowThePathsCornerRule)
{
    struct Case
    {
        const char* what;
        std::vector<Xyz> centre;
        Xyz sideBMiddle;
        Xyz sideAMiddle;
    };
    // In the U-turn the outgoing segment decides. It heads back along -x, so side B lies at +y,
    // hence (1000, 100); the normal of the incoming segment would give (1000, -100). The straight
    // line at z 3 shows that side B takes over the height.
    const Case cases[] = {
        {"a right angle takes the mitre corners", kBend, {1100, -100, 0}, {900, 100, 0}},
        // the offset lines of a U-turn are parallel: c -/+ nOut
        {"a U-turn", {{0, 0, 0}, {1000, 0, 0}, {500, 0, 0}}, {1000, 100, 0}, {1000, -100, 0}},
        {"a straight line", {{0, 0, 3}, {1000, 0, 3}, {2000, 0, 3}}, {1000, -100, 3}, {1000, 100, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EStreet street;
        Lay(street, c.centre, 100.0f);
        ASSERT_EQ(street.GetSideB().GetPointCount(), 3);
        ASSERT_EQ(street.GetSideA().GetPointCount(), 3);
        // side B in centre-line order, side A against it
        const EPolygonPoint* b = street.GetSideB().GetPoint(1);
        const EPolygonPoint* a = street.GetSideA().GetPoint(1);
        EXPECT_NEAR(b->x, c.sideBMiddle.x, 1e-3f);
        EXPECT_NEAR(b->y, c.sideBMiddle.y, 1e-3f);
        EXPECT_NEAR(b->z, c.sideBMiddle.z, 1e-3f);
        EXPECT_NEAR(a->x, c.sideAMiddle.x, 1e-3f);
        EXPECT_NEAR(a->y, c.sideAMiddle.y, 1e-3f);
        EXPECT_FLOAT_EQ(street.GetSideB().GetPoint(0)->x, c.centre[0].x);
        EXPECT_FLOAT_EQ(street.GetSideA().GetPoint(2)->x, c.centre[0].x);
    }
}

TEST_F(StreetTest, AnInsertedPointTakesItsPredecessorsWidthOnUpdate)
{
    EStreet street;
    Lay(street, {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}}, 40.0f);
    // Unequal widths, 40 then 60, tell the predecessor's width from the first point's. The point
    // added below at x = 1500 comes after the one at 1000, so it must get 60.
    street.SetWidth(street.GetCentreLine().GetPoint(1), 60.0f, false);
    street.UpdateWidths();
    mUpdates.clear();

    EPolygonPoint* added = street.GetCentreLine().InsertPoint(kit::Vector(1500, 10, 0));
    street.UpdateWidths();
    EXPECT_FLOAT_EQ(street.GetWidth(added), 60.0f);
    EXPECT_EQ(street.GetSideB().GetPointCount(), 4);
    // the last call hands the street over at once
    ASSERT_FALSE(mUpdates.empty());
    EXPECT_TRUE(mUpdates.back().updateNow);

    // without a change of the centre line nothing happens
    mUpdates.clear();
    street.UpdateWidths();
    EXPECT_TRUE(mUpdates.empty());
}

class StreetVersionTest : public StreetTest, public ::testing::WithParamInterface<int32_t>
{
};

// Version 256 ends after the widths, 257 adds the street type and 258 the terrain name. Fields a
// version lacks keep the values of a new street.
TEST_P(StreetVersionTest, EveryVersionReadsItsFieldsAndDefaultsTheRest)
{
    const int32_t version = GetParam();
    RecordBytes tail;
    tail.Float(50.0f).Float(60.0f);
    if (version >= 257)
        tail.Int(EStreet::kWaterStreet);
    if (version >= 258)
        tail.Narrow("Water");
    // The four extra bytes must stay unread: left == 4 shows that the reader took exactly the
    // fields of its version and would not eat into a following record.
    const std::string bytes =
        ActorPart() + RecordBytes().Int(version).Str() + PolygonRecord(kBend) + tail.Str() + "more";

    EStreet street;
    int64_t left = 0;
    ASSERT_TRUE(ReadMapRecord(street, bytes, &left));
    EXPECT_EQ(left, 4);
    EXPECT_EQ(street.GetId(), 17);
    EXPECT_FLOAT_EQ(street.GetWidth(street.GetCentreLine().GetPoint(0)), 50.0f);
    // Two widths are stored for three points; the last point starts no segment and reports the
    // second width.
    EXPECT_FLOAT_EQ(street.GetWidth(street.GetCentreLine().GetPoint(2)), 60.0f);
    EXPECT_EQ(street.GetStreetType(), version >= 257 ? EStreet::kWaterStreet : EStreet::kCarStreet);
    EXPECT_EQ(street.GetTerrainName(), version >= 258 ? "Water" : "Freely accessible");
    ASSERT_NE(street.GetTerrainType(), nullptr);
    EXPECT_EQ(street.GetSideB().GetPointCount(), 3);
    // handed to the route finder once, without an immediate rebuild
    ASSERT_EQ(mUpdates.size(), 1u);
    // Versions 257 and 258 also change the type to water while loading, yet that adds no second
    // call.
    EXPECT_EQ(mUpdates[0].street, &street);
    EXPECT_FALSE(mUpdates[0].updateNow);
}

INSTANTIATE_TEST_SUITE_P(Versions, StreetVersionTest, ::testing::Values(256, 257, 258));

// The name is kept apart from the resolved type, so a terrain the table lacks survives loading and
// writing instead of turning into a default.
TEST_F(StreetTest, AnUnknownTerrainLeavesNoTypeAndTheNameIsWrittenBack)
{
    const std::string bytes = ActorPart() + RecordBytes().Int(258).Str() + PolygonRecord(kBend) +
                              RecordBytes().Float(80.0f).Float(80.0f).Int(0).Narrow("Lava").Str();
    EStreet street;
    ASSERT_TRUE(ReadMapRecord(street, bytes));
    EXPECT_EQ(street.GetTerrainType(), nullptr);
    EXPECT_EQ(street.GetTerrainName(), "Lava");

    // drawing takes it for some other terrain
    ERouteFinder::GetInstance()->SetStreetTypeFlag(EStreet::kCarStreet, 1);
    // DebugDraw has to work with a null terrain type. With the flag set and false passed it gives
    // 80 and 160; with the flag cleared and true passed, 255 and 0.
    street.DebugDraw(false);
    EXPECT_EQ(street.GetCentreLine().GetColor()[0], 80);
    EXPECT_EQ(street.GetCentreLine().GetColor()[1], 160);
    ERouteFinder::GetInstance()->SetStreetTypeFlag(EStreet::kCarStreet, 0);
    street.DebugDraw(true);
    EXPECT_EQ(street.GetCentreLine().GetColor()[0], 255);
    EXPECT_EQ(street.GetCentreLine().GetColor()[1], 0);

    for (bool save : {false, true})
    {
        EStreet back;
        ASSERT_TRUE(save ? ReadSaveRecord(back, SaveRecordOf(street))
                         : ReadMapRecord(back, MapRecordOf(street)));
        EXPECT_EQ(back.GetTerrainName(), "Lava");
        EXPECT_EQ(back.GetTerrainType(), nullptr);
        EXPECT_FLOAT_EQ(back.GetWidth(back.GetCentreLine().GetPoint(1)), 80.0f);
    }
}

TEST_F(StreetTest, SaveRecordRoundTripsAndHandsTheStreetOverAtOnce)
{
    EStreet street;
    street.SetName(BLWString(u"Canal"));
    Lay(street, kBend, 70.0f);
    street.SetStreetType(EStreet::kWaterStreet);
    street.SetTerrainType(BLString("Water"));
    mUpdates.clear();

    EStreet back;
    ASSERT_TRUE(ReadSaveRecord(back, SaveRecordOf(street)));
    EXPECT_EQ(back.GetNameA(), "Canal");
    EXPECT_EQ(back.GetStreetType(), EStreet::kWaterStreet);
    ASSERT_NE(back.GetTerrainType(), nullptr);
    EXPECT_EQ(back.GetTerrainType()->mName, "Water");
    EXPECT_FLOAT_EQ(back.GetWidth(back.GetCentreLine().GetPoint(0)), 70.0f);
    EXPECT_EQ(back.GetSideA().GetPointCount(), 3);
    // One call for the whole record, with updateNow true where a map read passes false.
    ASSERT_EQ(mUpdates.size(), 1u);
    EXPECT_TRUE(mUpdates[0].updateNow);
}

TEST_F(StreetTest, ARefusedCentreLineOrACutRecordFailsAndIsNotHandedOver)
{
    const std::string refused =
        ActorPart() + RecordBytes().Int(258).Str() + PolygonRecord(kBend, 300) + RecordBytes().Int(0).Str();
    EStreet street;
    EXPECT_FALSE(ReadMapRecord(street, refused));

    EStreet source;
    Lay(source, kBend, 90.0f);
    const std::string whole = MapRecordOf(source);
    const std::string saved = SaveRecordOf(source);
    mUpdates.clear();
    // Map cuts start behind the actor part, save cuts at zero bytes. Both loops stop one byte
    // short of the whole, so each record tried lacks something at its end.
    for (size_t cut = ActorPart().size(); cut < whole.size(); ++cut)
    {
        EStreet cutStreet;
        EXPECT_FALSE(ReadMapRecord(cutStreet, whole.substr(0, cut))) << cut;
    }
    for (size_t cut = 0; cut < saved.size(); ++cut)
    {
        EStreet cutStreet;
        EXPECT_FALSE(ReadSaveRecord(cutStreet, saved.substr(0, cut))) << cut;
    }
    EXPECT_TRUE(mUpdates.empty());
}

TEST_F(StreetTest, AFailedReadLeavesAStreetThatWasThereAsItWas)
{
    EStreet source;
    source.SetName(BLWString(u"Main"));
    source.SetId(17);
    Lay(source, kBend, 90.0f);
    source.SetTerrainType(BLString("Water"));
    const std::string whole = MapRecordOf(source);

    EStreet street;
    street.SetName(BLWString(u"Side"));
    street.SetId(5);
    Lay(street, {{0, 0, 0}, {0, 500, 0}}, 40.0f);
    const std::string before = MapRecordOf(street);
    // Widths are asked for by point pointer, so a failed read must keep the point objects
    // themselves, not just equal coordinates; the address is compared at the end.
    const EPolygonPoint* first = *street.GetCentreLine().GetPoints().begin();
    mUpdates.clear();
    for (size_t cut = ActorPart().size(); cut < whole.size(); ++cut)
    {
        ASSERT_FALSE(ReadMapRecord(street, whole.substr(0, cut))) << cut;
        ASSERT_EQ(MapRecordOf(street), before) << cut;
    }
    EXPECT_EQ(*street.GetCentreLine().GetPoints().begin(), first);
    EXPECT_FLOAT_EQ(street.GetWidth(first), 40.0f);
    EXPECT_TRUE(mUpdates.empty());
}

// Whether a damaged record is accepted is left open; an accepted one is also drawn, to exercise
// what it loaded. The fixed seed repeats the same edits in each run.
TEST_F(StreetTest, DamagedRecordsNeverCrash)
{
    EStreet source;
    Lay(source, kBend, 90.0f);
    source.SetTerrainType(BLString("Water"));
    const std::string valid = MapRecordOf(source);
    std::mt19937 rng(8103);
    for (int round = 0; round < 200; ++round)
    {
        std::string bytes = valid;
        const int edits = 1 + static_cast<int>(rng() % 4);
        // A cut can leave nothing, since the modulo by size + 1 may yield 0. The loop then has to
        // stop, as the byte edit would take a modulo by zero.
        for (int e = 0; e < edits && !bytes.empty(); ++e)
        {
            if (rng() % 3 == 0)
                bytes.resize(rng() % (bytes.size() + 1));
            else
                bytes[rng() % bytes.size()] = static_cast<char>(rng());
        }
        EStreet street;
        if (ReadMapRecord(street, bytes))
            street.DebugDraw(true);
    }
}
