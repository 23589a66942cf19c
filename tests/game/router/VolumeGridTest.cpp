// The volume grid: the cell of a coordinate, volumes entering, moving within
// and leaving the cells, area volumes by their outline; and its four
// queries with their flags: the test, the collecting test, the box query and
// the segment query, the visit-once mark and its wrap.
//
// The volumes here are small doubles: boxes with the kind and the speed
// values a case needs, and an outline-only area volume, so that kinds,
// terrain and prisms do not depend on the volumes' own construction rules.

#include "VolumeGridTestScene.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ECollisionObject.h"
#include "game/router/EVolumeGrid.h"
#include "game/scene/EPrototype.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EVehicleFunction.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace
{

constexpr int32_t kClassCar = 1;
constexpr int32_t kClassBoat = 5;
constexpr int32_t kClassCivilian = 9;

// Left edge of a column (bottom edge of a row).
float CellEdge(int32_t cell)
{
    return static_cast<float>(cell * 64 - 16384);
}

// An axis-aligned box volume from x0, y0 to x1, y1 (z 0 to 100) with a kind
// and all 19 speed values 0 (it blocks every class) unless a case opens some.
class BoxDouble : public ECollisionBox
{
public:
    BoxDouble(EActor* owner, float x0, float y0, float x1, float y1, int32_t kind = 0)
        : ECollisionBox(kit::Vector((x1 - x0) / 2.0f, (y1 - y0) / 2.0f, 50.0f),
                        kit::Vector((x0 + x1) / 2.0f, (y0 + y1) / 2.0f, 50.0f), kit::Matrix3(),
                        kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3(), owner, false)
    {
        mKind = kind;
        mSpeedValues.fill(0.0f);
    }
    // A box of 10 x 10 in the middle of a cell.
    static std::unique_ptr<BoxDouble> InCell(EActor* owner, int32_t column, int32_t row, int32_t kind = 0)
    {
        const float x = CellEdge(column) + 27.0f;
        const float y = CellEdge(row) + 27.0f;
        return std::make_unique<BoxDouble>(owner, x, y, x + 10.0f, y + 10.0f, kind);
    }
    BoxDouble& Open(int32_t movementClass, float value)
    {
        mSpeedValues[static_cast<size_t>(movementClass)] = value;
        return *this;
    }
    BoxDouble& OpenAll(float value)
    {
        mSpeedValues.fill(value);
        return *this;
    }
};

// An area volume that is only an outline on the ground (bounds from its
// points, z 0 to 100).
class AreaDouble : public ECollisionObject
{
public:
    explicit AreaDouble(const std::vector<kit::Vector>& points) { SetPoints(points); }
    // A new outline (as when the area is edited); the grid is not told.
    void SetPoints(const std::vector<kit::Vector>& points)
    {
        mFootprint.SetVertices(points);
        mMin = mMax = points.front();
        for (const kit::Vector& p : points)
        {
            mMin = kit::Vector(std::min(mMin.x, p.x), std::min(mMin.y, p.y), 0.0f);
            mMax = kit::Vector(std::max(mMax.x, p.x), std::max(mMax.y, p.y), 100.0f);
        }
    }
    bool IsConcave() const override { return false; }
    kit::Vector GetBoundsMin() const override { return mMin; }
    kit::Vector GetBoundsMax() const override { return mMax; }

private:
    kit::Vector mMin;
    kit::Vector mMax;
};

std::vector<kit::Vector> Rect(float x0, float y0, float x1, float y1)
{
    return {kit::Vector(x0, y0, 0.0f), kit::Vector(x1, y0, 0.0f), kit::Vector(x1, y1, 0.0f),
            kit::Vector(x0, y1, 0.0f)};
}

void SetOutline(EVirtualObject& area, const std::vector<kit::Vector>& points)
{
    EPolygon outline;
    outline.SetRecordUndo(false);
    for (const kit::Vector& p : points)
        outline.AddPoint(p.x, p.y, p.z, false);
    area.SetOutline(outline);
}

class VolumeGridTest : public volumegridtest::VolumeGridFixture
{
protected:
    void EnterEditor() { mScene->EnterEditor(); }

    std::vector<ECollisionObject*> Cell(int32_t column, int32_t row) const
    {
        const EVolumeGrid::CellList& list = mGrid->GetCell(column, row);
        std::vector<ECollisionObject*> out;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            out.push_back(list[i]);
        return out;
    }
    // How many cells of the whole grid list the volume (and how often).
    int32_t Listings(const ECollisionObject* volume) const
    {
        int32_t count = 0;
        for (int32_t row = 0; row < mGrid->GetRows(); ++row)
            for (int32_t column = 0; column < mGrid->GetColumns(); ++column)
            {
                const EVolumeGrid::CellList& list = mGrid->GetCell(column, row);
                for (int32_t i = 0; i < list.GetCount(); ++i)
                    count += list[i] == volume ? 1 : 0;
            }
        return count;
    }
    // A helicopter whose box bottom stands height above the ground.
    void StandAbove(EVehicle& vehicle, float height) const
    {
        const float ground = mScene->GroundHeightAt(vehicle.GetPosition());
        vehicle.ResetBoundingBox();
        vehicle.ExtendBoundingBox(kit::Vector(-10.0f, -5.0f, ground + height),
                                  kit::Vector(10.0f, 5.0f, ground + height + 8.0f));
    }
};

// ---- The grid ----

TEST_F(VolumeGridTest, CoordinatesTruncateTowardZeroThenShiftWithSignAndClamp)
{
    struct Case
    {
        float x;
        int32_t column;
    };
    const Case cases[] = {
        {-0.9f, 256},    {0.9f, 256},     {-64.5f, 255},  {-1.0f, 255},   {-64.0f, 255},  {-65.0f, 254},
        {63.9f, 256},    {64.0f, 257},    {-16384.0f, 0}, {-16385.0f, 0}, {-20000.0f, 0}, {20000.0f, 512},
        {16447.9f, 512}, {16448.0f, 512}, {1e20f, 512},   {-1e20f, 0},    {NAN, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(mGrid->GetColumn(c.x), c.column) << c.x;
        EXPECT_EQ(mGrid->GetRow(c.x), c.column) << c.x;
    }
    EXPECT_EQ(mGrid->GetCellIndex(0.9f, -64.5f), 256 + 255 * 513);
    const VolumeCellRange range =
        mGrid->GetCellRange(kit::Vector(-20000.0f, -0.9f, 0.0f), kit::Vector(0.9f, 20000.0f, 0.0f));
    EXPECT_EQ(range, (VolumeCellRange{0, 256, 256, 512}));
}

TEST_F(VolumeGridTest, AVolumeIsListedOnceInEveryCellOfItsRangeAndLeavesKeepingTheOthersOrder)
{
    // columns 10 to 12, rows 5 to 6
    BoxDouble volume(nullptr, CellEdge(10) + 4.0f, CellEdge(5) + 4.0f, CellEdge(12) + 60.0f,
                     CellEdge(6) + 60.0f);
    auto before = BoxDouble::InCell(nullptr, 10, 5);
    auto after = BoxDouble::InCell(nullptr, 10, 5);
    auto corner = BoxDouble::InCell(nullptr, 12, 6);
    mGrid->AddVolume(before.get());
    mGrid->AddVolume(&volume);
    mGrid->AddVolume(after.get());
    mGrid->AddVolume(corner.get());

    EXPECT_EQ(volume.mCellMinX, 10);
    EXPECT_EQ(volume.mCellMinY, 5);
    EXPECT_EQ(volume.mCellMaxX, 12);
    EXPECT_EQ(volume.mCellMaxY, 6);
    EXPECT_EQ(Listings(&volume), 6);
    for (int32_t row = 5; row <= 6; ++row)
        for (int32_t column = 10; column <= 12; ++column)
            EXPECT_EQ(Cell(column, row).size(), column == 10 && row == 5   ? 3u
                                                : column == 12 && row == 6 ? 2u
                                                                           : 1u);
    EXPECT_EQ(Cell(10, 5), (std::vector<ECollisionObject*>{before.get(), &volume, after.get()}));
    EXPECT_EQ(Cell(12, 6), (std::vector<ECollisionObject*>{&volume, corner.get()}));

    mGrid->RemoveVolume(&volume);
    EXPECT_EQ(Listings(&volume), 0);
    EXPECT_EQ(Cell(10, 5), (std::vector<ECollisionObject*>{before.get(), after.get()}));
    EXPECT_EQ(Cell(12, 6), (std::vector<ECollisionObject*>{corner.get()}));

    // a second removal finds nothing and leaves the others alone
    mGrid->RemoveVolume(&volume);
    EXPECT_EQ(Cell(10, 5), (std::vector<ECollisionObject*>{before.get(), after.get()}));

    // clearing keeps the storage of the lists
    const int32_t capacity = mGrid->GetCell(10, 5).GetCapacity();
    mGrid->ClearCells();
    EXPECT_EQ(mGrid->GetCell(10, 5).GetCount(), 0);
    EXPECT_EQ(mGrid->GetCell(10, 5).GetCapacity(), capacity);
    EXPECT_EQ(Listings(before.get()), 0);
}

TEST_F(VolumeGridTest, AnUpdateMovesAVolumeOnlyWhenItsRangeChanged)
{
    BoxDouble volume(nullptr, CellEdge(10) + 4.0f, CellEdge(5) + 4.0f, CellEdge(12) + 40.0f,
                     CellEdge(6) + 40.0f);
    auto before = BoxDouble::InCell(nullptr, 10, 5);
    auto after = BoxDouble::InCell(nullptr, 10, 5);
    mGrid->AddVolume(before.get());
    mGrid->AddVolume(&volume);
    mGrid->AddVolume(after.get());

    // inside the same cells: no list changes (a re-entry would put the
    // volume behind the later one)
    volume.SetCenter(volume.GetBox().GetCenter() + kit::Vector(15.0f, 15.0f, 0.0f));
    mGrid->UpdateVolume(&volume);
    EXPECT_EQ(Cell(10, 5), (std::vector<ECollisionObject*>{before.get(), &volume, after.get()}));
    EXPECT_EQ(Listings(&volume), 6);

    // one column to the right: out of column 10, into column 13
    volume.SetCenter(volume.GetBox().GetCenter() + kit::Vector(64.0f, 0.0f, 0.0f));
    mGrid->UpdateVolume(&volume);
    EXPECT_EQ(volume.mCellMinX, 11);
    EXPECT_EQ(volume.mCellMaxX, 13);
    EXPECT_EQ(Cell(10, 5), (std::vector<ECollisionObject*>{before.get(), after.get()}));
    EXPECT_EQ(Cell(13, 6), (std::vector<ECollisionObject*>{&volume}));
    EXPECT_EQ(Listings(&volume), 6);
}

TEST_F(VolumeGridTest, AnAreaVolumeIsListedWhereItsOutlineTouchesTheCellOutsideTheEditor)
{
    // inside cell (256, 256) without reaching its corner or sides
    AreaDouble small(Rect(20.0f, 20.0f, 30.0f, 30.0f));
    // from x 63.9 across the line x = 64: the side of the tested square is
    // 63.875, so cell (256, 256) is not touched, cell (257, 256) is
    AreaDouble edge(Rect(63.9f, 20.0f, 100.0f, 30.0f));
    // a strip through three cells: no corner inside, listed by the sides
    // that cross it
    AreaDouble strip(Rect(-10.0f, 20.0f, 100.0f, 30.0f));
    // a big area: the corner of cell (256, 256) lies inside
    AreaDouble big(Rect(-10.0f, -10.0f, 50.0f, 50.0f));

    for (AreaDouble* area : {&small, &edge, &strip, &big})
        mGrid->AddShapedVolume(area);
    EXPECT_EQ(small.mCellMinX, 256);
    EXPECT_EQ(small.mCellMaxX, 256);
    EXPECT_EQ(Listings(&small), 0);
    EXPECT_EQ(edge.mCellMinX, 256);
    EXPECT_EQ(edge.mCellMaxX, 257);
    EXPECT_EQ(Listings(&edge), 1);
    EXPECT_EQ(Cell(257, 256), (std::vector<ECollisionObject*>{&edge, &strip}));
    EXPECT_EQ(Listings(&strip), 3);
    EXPECT_EQ(Cell(256, 256), (std::vector<ECollisionObject*>{&strip, &big}));
    // big: cells 255..256 x 255..256; (255, 255) has its corner outside but
    // its right and top sides cross the area
    EXPECT_EQ(Listings(&big), 4);

    mGrid->ClearCells();

    EnterEditor();
    for (AreaDouble* area : {&small, &edge, &strip, &big})
        mGrid->AddShapedVolume(area);
    EXPECT_EQ(Cell(256, 256), (std::vector<ECollisionObject*>{&small, &edge, &strip, &big}));
    EXPECT_EQ(Listings(&small), 1);
    EXPECT_EQ(Listings(&edge), 2);
}

TEST_F(VolumeGridTest, AnUpdateOfAnAreaVolumeListsItInEveryCellOfItsNewRange)
{
    // a thin diagonal area over 3 x 3 cells touches only some of them
    AreaDouble area({kit::Vector(2.0f, 2.0f, 0.0f), kit::Vector(190.0f, 180.0f, 0.0f),
                     kit::Vector(180.0f, 190.0f, 0.0f)});
    mGrid->AddShapedVolume(&area);
    const int32_t shaped = Listings(&area);
    EXPECT_LT(shaped, 9);
    EXPECT_GT(shaped, 0);

    // same range: nothing moves
    mGrid->UpdateVolume(&area);
    EXPECT_EQ(Listings(&area), shaped);

    // the outline grows into a fourth column and row: the update lists the
    // area in every cell of the new range, without the outline test
    area.SetPoints({kit::Vector(2.0f, 2.0f, 0.0f), kit::Vector(250.0f, 180.0f, 0.0f),
                    kit::Vector(180.0f, 250.0f, 0.0f)});
    mGrid->UpdateVolume(&area);
    EXPECT_EQ(area.mCellMaxX, 259);
    EXPECT_EQ(area.mCellMaxY, 259);
    EXPECT_EQ(Listings(&area), 16);
}

// ---- The queries ----

TEST_F(VolumeGridTest, TheMoversOwnVolumeNeverHits)
{
    EVehicle mover;
    mover.SetId(5);
    mover.SetFunctionType(16);
    StandAbove(mover, 100.0f);
    BoxDouble own(&mover, 0.0f, 0.0f, 40.0f, 40.0f, 1);
    BoxDouble probe(&mover, 10.0f, 10.0f, 30.0f, 30.0f, 1);
    mGrid->AddVolume(&own);

    for (uint32_t flags : {0u, 0x2u, 0x4u, 0x8u, 0x10u, 0x20u, 0x800u, 0x10000u, 0x100000u})
    {
        EVolumeSet found;
        EXPECT_FALSE(mGrid->TestVolume(&mover, probe, flags, true, kClassCar)) << flags;
        EXPECT_FALSE(mGrid->CollectVolumes(&mover, probe, found, flags, true, kClassCar)) << flags;
        EXPECT_TRUE(found.empty()) << flags;
    }
    // another owner's volume in the same place does hit
    BoxDouble wall(nullptr, 0.0f, 0.0f, 40.0f, 40.0f);
    mGrid->AddVolume(&wall);
    EVolumeSet found;
    EXPECT_TRUE(mGrid->TestVolume(&mover, probe, 0, true, kClassCar));
    EXPECT_TRUE(mGrid->CollectVolumes(&mover, probe, found, 0, true, kClassCar));
    EXPECT_EQ(found, (EVolumeSet{&wall}));
    // a class the wall lets through: no hit
    wall.Open(kClassCar, 0.5f);
    EXPECT_FALSE(mGrid->TestVolume(&mover, probe, 0, true, kClassCar));
}

TEST_F(VolumeGridTest, NoFlightModeCountsOnlyFlyingHelicoptersAndNoFlightZones)
{
    EVehicle parked;
    parked.SetFunctionType(22);
    StandAbove(parked, 10.0f);
    EVehicle flying;
    flying.SetFunctionType(16);
    StandAbove(flying, 200.0f);
    EVehicle truck;
    truck.SetFunctionType(8);
    StandAbove(truck, 200.0f);
    ASSERT_TRUE(parked.GetEquipment()->IsLanded());
    ASSERT_FALSE(flying.GetEquipment()->IsLanded());
    // the zone is a real prism over the virtual object's outline
    EVirtualObject zone;
    zone.SetName(BLWString(u"NoFlight"));
    SetOutline(zone, Rect(0.0f, 0.0f, 40.0f, 40.0f));
    EVirtualObject otherZone;
    otherZone.SetName(BLWString(u"NoFlightArea"));

    struct Case
    {
        const char* what;
        EActor* owner;
        bool counts;
    };
    const Case cases[] = {
        {"parked helicopter", &parked, false},
        {"flying helicopter", &flying, true},
        {"flying non-helicopter", &truck, false},
        {"static wall", nullptr, false},
        {"NoFlight", &zone, true},
        {"NoFlightArea", &otherZone, false},
    };
    for (const Case& c : cases)
    {
        mGrid->ClearCells();
        // every volume lets every class through: no speed rule in this mode
        BoxDouble box(c.owner, 0.0f, 0.0f, 40.0f, 40.0f, 1);
        box.OpenAll(1.0f);
        ECollisionVObject prism(&zone);
        ASSERT_EQ(prism.GetKind(), 3);
        ECollisionObject& volume = c.owner == &zone ? static_cast<ECollisionObject&>(prism) : box;
        mGrid->AddVolume(&volume);
        BoxDouble probe(nullptr, 10.0f, 10.0f, 30.0f, 30.0f);
        EVolumeSet found;
        EXPECT_EQ(mGrid->TestVolume(nullptr, probe, kQueryNoFlight, true, kClassCar), c.counts) << c.what;
        EXPECT_EQ(mGrid->CollectVolumes(nullptr, probe, found, kQueryNoFlight, true, kClassCar), c.counts)
            << c.what;
        EVolumeSet boxed;
        mGrid->QueryBox(kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(40.0f, 40.0f, 0.0f), boxed,
                        kQueryNoFlight);
        EXPECT_EQ(boxed.size(), c.counts ? 1u : 0u) << c.what;
        // without the mode the open boxes never block, and the zone's prism
        // (no terrain: zero speed values) blocks by its speed values alone
        EXPECT_EQ(mGrid->TestVolume(nullptr, probe, 0, true, kClassCar), c.owner == &zone) << c.what;
    }
}

class VolumeGridBoatTest : public VolumeGridTest
{
protected:
    void SetUp() override
    {
        VolumeGridTest::SetUp();
        mBoat = std::make_unique<EVehicle>();
        mBoat->SetId(3);
        mBoat->SetTerrainClass(kClassBoat);
        ASSERT_EQ(mBoat->GetTerrainClass(), kClassBoat);
        // four outline points (0, 0), (100, 0), (100, 100), (0, 100)
        mProbe = std::make_unique<BoxDouble>(mBoat.get(), 0.0f, 0.0f, 100.0f, 100.0f, 1);
        mWater = std::make_unique<EVirtualObject>();
    }
    void TearDown() override
    {
        mWaterVolume.reset();
        mWater.reset();
        mProbe.reset();
        mBoat.reset();
        VolumeGridTest::TearDown();
    }
    // A water area over the outline whose volume covers the boat's cells:
    // closed to cars, open to boats.
    BoxDouble& Water(const std::vector<kit::Vector>& outline)
    {
        SetOutline(*mWater, outline);
        mWaterVolume = std::make_unique<BoxDouble>(mWater.get(), -60.0f, -60.0f, 260.0f, 260.0f, 3);
        mWaterVolume->Open(kClassBoat, 1.0f);
        mGrid->AddVolume(mWaterVolume.get());
        return *mWaterVolume;
    }
    bool Test(uint32_t flags) { return mGrid->TestVolume(mBoat.get(), *mProbe, flags, true, kClassBoat); }
    bool Collect(EVolumeSet& found, uint32_t flags)
    {
        return mGrid->CollectVolumes(mBoat.get(), *mProbe, found, flags, true, kClassBoat);
    }

    std::unique_ptr<EVehicle> mBoat;
    std::unique_ptr<BoxDouble> mProbe;
    std::unique_ptr<EVirtualObject> mWater;
    std::unique_ptr<BoxDouble> mWaterVolume;
};

TEST_F(VolumeGridBoatTest, TwoOfFourPointsInWaterCollide)
{
    // the left two points
    BoxDouble& water = Water(Rect(-50.0f, -50.0f, 50.0f, 150.0f));
    EXPECT_TRUE(Test(0));
    EVolumeSet found;
    EXPECT_TRUE(Collect(found, 0));
    // the water that marked the points is what the boat hit
    EXPECT_EQ(found, (EVolumeSet{&water}));
}

TEST_F(VolumeGridBoatTest, ThreeOfFourPointsInWaterPassUnlessABlockingVolumeIsHit)
{
    // x + y < 180 holds three of the points, not (100, 100)
    Water({kit::Vector(-50.0f, -50.0f, 0.0f), kit::Vector(230.0f, -50.0f, 0.0f),
           kit::Vector(-50.0f, 230.0f, 0.0f)});
    EXPECT_FALSE(Test(0));
    EVolumeSet found;
    EXPECT_FALSE(Collect(found, 0));
    EXPECT_TRUE(found.empty());

    // skipping water areas leaves no point in water
    EXPECT_TRUE(Test(kQuerySkipWater));

    BoxDouble rock(nullptr, 40.0f, 40.0f, 60.0f, 60.0f);
    mGrid->AddVolume(&rock);
    EXPECT_TRUE(Test(0));
    EXPECT_TRUE(Collect(found, 0));
    EXPECT_EQ(found, (EVolumeSet{&rock}));
}

TEST_F(VolumeGridTest, CarriersAndLinkedPersonsBySkipFlag)
{
    EPerson mover;
    mover.SetId(7);
    EPerson carrier;
    carrier.SetId(8);
    carrier.mCarriedPersonId = 7;
    EPerson linked;
    linked.SetId(9);
    linked.mLinkedVehicleId = 7;
    // a person with no link at all: "none" is no link to a mover without
    // an identifier either
    EPerson stranger;
    stranger.SetId(10);
    BoxDouble probe(&mover, 0.0f, 0.0f, 20.0f, 20.0f, 1);

    struct Case
    {
        const char* what;
        EPerson* person;
        uint32_t flags;
        bool test;
        bool collect;
    };
    const Case cases[] = {
        {"carrier, no flag", &carrier, 0, true, true},
        {"carrier, 0x10000", &carrier, kQuerySkipCarriers, false, true},
        {"linked, no flag", &linked, 0, true, true},
        {"linked, 0x100000", &linked, kQuerySkipLinked, false, false},
        {"stranger, both flags", &stranger, kQuerySkipCarriers | kQuerySkipLinked, true, true},
    };
    for (const Case& c : cases)
    {
        mGrid->ClearCells();
        BoxDouble volume(c.person, 5.0f, 5.0f, 15.0f, 15.0f, 1);
        mGrid->AddVolume(&volume);
        EVolumeSet found;
        EXPECT_EQ(mGrid->TestVolume(&mover, probe, c.flags, true, kClassCivilian), c.test) << c.what;
        EXPECT_EQ(mGrid->CollectVolumes(&mover, probe, found, c.flags, true, kClassCivilian), c.collect)
            << c.what;
        EXPECT_EQ(found.count(&volume), c.collect ? 1u : 0u) << c.what;
    }

    // a mover without an identifier is nobody's carried person
    EPerson unregistered;
    BoxDouble probe2(&unregistered, 0.0f, 0.0f, 20.0f, 20.0f, 1);
    mGrid->ClearCells();
    BoxDouble volume(&stranger, 5.0f, 5.0f, 15.0f, 15.0f, 1);
    mGrid->AddVolume(&volume);
    EXPECT_TRUE(mGrid->TestVolume(&unregistered, probe2, kQuerySkipCarriers | kQuerySkipLinked, true,
                                  kClassCivilian));
}

TEST_F(VolumeGridTest, OwnersSkippedByTheObstacleFlags)
{
    EObject roadBlock;
    roadBlock.mIsRoadBlock = true;
    EObject rubble;
    rubble.SetFlags(0x8);
    EPerson civilian; // gives way
    EPerson carried;
    carried.mCarried = 1;
    EPerson drowning;
    int32_t role = 4;
    drowning.SetRole(role, true);
    ASSERT_TRUE(drowning.IsDrowning());
    EPerson walker;
    EPrototype ghostPrototype(EPrototype::kTypeObject, BLWString(u""), BLWString(u"Ghost"),
                              BLWString(u"ghost.k7p"));
    ghostPrototype.mCollision = false;
    EObject ghost(&ghostPrototype);

    struct Case
    {
        const char* what;
        EActor* owner;
        int32_t kind;
        uint32_t flags;
        bool hit;
    };
    const Case cases[] = {
        {"road block", &roadBlock, 0, 0, true},
        {"road block, 0x4", &roadBlock, 0, kQuerySkipRoadBlocks, false},
        {"bulldozable, 0x800", &rubble, 0, kQuerySkipBulldozable, false},
        {"bulldozable, 0x4", &rubble, 0, kQuerySkipRoadBlocks, true},
        {"civilian, 0x10", &civilian, 1, kQuerySkipGiveWay, false},
        {"civilian", &civilian, 1, 0, true},
        {"carried person", &carried, 1, 0, false},
        {"kinematic walker, 0x2", &walker, 2, kQuerySkipKinematic, false},
        {"kinematic walker", &walker, 2, 0, true},
        {"drowning person, 0x2", &drowning, 2, kQuerySkipKinematic, true},
        {"no collision", &ghost, 0, 0, false},
    };
    BoxDouble probe(nullptr, 0.0f, 0.0f, 20.0f, 20.0f);
    for (const Case& c : cases)
    {
        mGrid->ClearCells();
        BoxDouble volume(c.owner, 5.0f, 5.0f, 15.0f, 15.0f, c.kind);
        mGrid->AddVolume(&volume);
        EVolumeSet found;
        EXPECT_EQ(mGrid->TestVolume(nullptr, probe, c.flags, true, kClassCar), c.hit) << c.what;
        EXPECT_EQ(mGrid->CollectVolumes(nullptr, probe, found, c.flags, true, kClassCar), c.hit) << c.what;
        // the box query applies the same rules except the carried person
        EVolumeSet boxed;
        mGrid->QueryBox(kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(20.0f, 20.0f, 0.0f), boxed, c.flags);
        EXPECT_EQ(boxed.size(), c.hit || c.owner == &carried ? 1u : 0u) << c.what;
        std::vector<ECollisionObject*> listed;
        mGrid->QueryBox(kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(20.0f, 20.0f, 0.0f), listed, c.flags);
        EXPECT_EQ(EVolumeSet(listed.begin(), listed.end()), boxed) << c.what;
    }
}

TEST_F(VolumeGridTest, AJumpingPersonPassesJumpPadsOnlyWhenCollecting)
{
    EObject pad;
    pad.mIsJumpPad = true;
    BoxDouble padVolume(&pad, 5.0f, 5.0f, 15.0f, 15.0f);
    mGrid->AddVolume(&padVolume);
    EPerson jumper;
    jumper.SetId(4);
    BoxDouble probe(&jumper, 0.0f, 0.0f, 20.0f, 20.0f, 1);

    for (int32_t jumps : {0, 1})
    {
        jumper.mJumpCount = jumps;
        EVolumeSet found;
        EXPECT_TRUE(mGrid->TestVolume(&jumper, probe, 0, true, kClassCivilian)) << jumps;
        EXPECT_EQ(mGrid->CollectVolumes(&jumper, probe, found, 0, true, kClassCivilian), jumps == 0) << jumps;
        EXPECT_EQ(found.size(), jumps == 0 ? 1u : 0u) << jumps;
    }
}

TEST_F(VolumeGridTest, TheBoxQueryWithBitOneKeepsOnlyStaticVolumes)
{
    EVehicle car;
    EPerson walker;
    EVirtualObject area;
    BoxDouble wall(nullptr, 0.0f, 0.0f, 10.0f, 10.0f, 0);
    BoxDouble moving(&car, 100.0f, 0.0f, 110.0f, 10.0f, 1);
    BoxDouble kinematic(&walker, 0.0f, 100.0f, 10.0f, 110.0f, 2);
    BoxDouble zone(&area, 100.0f, 100.0f, 110.0f, 110.0f, 3);
    // a box query makes no overlap test: the wall lies outside the box
    // but inside its cells; and no speed rule: every class passes the wall
    wall.OpenAll(1.0f);
    for (BoxDouble* v : {&wall, &moving, &kinematic, &zone})
        mGrid->AddVolume(v);

    EVolumeSet all;
    mGrid->QueryBox(kit::Vector(20.0f, 20.0f, 0.0f), kit::Vector(90.0f, 90.0f, 0.0f), all, 0);
    EXPECT_EQ(all, (EVolumeSet{&wall, &moving, &kinematic, &zone}));
    EVolumeSet statics;
    mGrid->QueryBox(kit::Vector(20.0f, 20.0f, 0.0f), kit::Vector(90.0f, 90.0f, 0.0f), statics,
                    kQuerySkipNonStatic);
    EXPECT_EQ(statics, (EVolumeSet{&wall}));
    // a cell away from all of them
    EVolumeSet none;
    mGrid->QueryBox(kit::Vector(200.0f, 200.0f, 0.0f), kit::Vector(210.0f, 210.0f, 0.0f), none, 0);
    EXPECT_TRUE(none.empty());
}

TEST_F(VolumeGridTest, TheListedBoxQueryAppendsTheSetQuerysVolumesOnceEach)
{
    EVehicle car;
    // the large volume is filed in many cells of the box
    BoxDouble large(nullptr, 0.0f, 0.0f, 300.0f, 300.0f, 0);
    BoxDouble wall(nullptr, 400.0f, 0.0f, 410.0f, 10.0f, 0);
    BoxDouble moving(&car, 100.0f, 400.0f, 110.0f, 410.0f, 1);
    BoxDouble outside(nullptr, 2000.0f, 2000.0f, 2010.0f, 2010.0f, 0);
    for (BoxDouble* v : {&large, &wall, &moving, &outside})
        mGrid->AddVolume(v);
    const kit::Vector low(0.0f, 0.0f, 0.0f);
    const kit::Vector high(450.0f, 450.0f, 0.0f);
    for (const uint32_t flags : {0u, static_cast<uint32_t>(kQuerySkipNonStatic)})
    {
        EVolumeSet set;
        mGrid->QueryBox(low, high, set, flags);
        // the list is appended to, never emptied first
        std::vector<ECollisionObject*> listed{&outside};
        mGrid->QueryBox(low, high, listed, flags);
        ASSERT_FALSE(listed.empty()) << flags;
        EXPECT_EQ(listed.front(), &outside) << flags;
        listed.erase(listed.begin());
        EXPECT_EQ(listed.size(), set.size()) << "each volume once; flags " << flags;
        EXPECT_EQ(EVolumeSet(listed.begin(), listed.end()), set) << flags;
        EXPECT_EQ(set.count(&moving), flags == 0 ? 1u : 0u) << flags;
        EXPECT_EQ(set.count(&large), 1u) << flags;
    }
}

TEST_F(VolumeGridTest, ASegmentVisitsOneCellPerStep)
{
    // one small volume in every cell of columns 256..260, rows 256..260
    std::vector<std::unique_ptr<BoxDouble>> volumes;
    auto at = [&](int32_t column, int32_t row)
    { return volumes[static_cast<size_t>((row - 256) * 5 + column - 256)].get(); };
    for (int32_t row = 256; row <= 260; ++row)
        for (int32_t column = 256; column <= 260; ++column)
        {
            volumes.push_back(BoxDouble::InCell(nullptr, column, row, column == 260 ? 2 : 0));
            mGrid->AddVolume(volumes.back().get());
        }
    auto centre = [](int32_t column, int32_t row)
    { return kit::Vector(CellEdge(column) + 32.0f, CellEdge(row) + 32.0f, 0.0f); };
    struct Case
    {
        const char* what;
        kit::Vector start, end;
        uint32_t flags;
        std::vector<std::pair<int32_t, int32_t>> cells;
    };
    const std::vector<Case> cases = {
        {"a point", centre(257, 258), centre(257, 258), 0, {{257, 258}}},
        {"inside one cell", kit::Vector(1.0f, 1.0f, 0.0f), kit::Vector(60.0f, 50.0f, 0.0f), 0, {{256, 256}}},
        // through the corner (64, 64): the side cells stay out
        {"through a corner", centre(256, 256), centre(257, 257), 0, {{256, 256}, {257, 257}}},
        {"columns lead",
         centre(256, 256),
         centre(260, 258),
         0,
         {{256, 256}, {257, 256}, {258, 257}, {259, 257}, {260, 258}}},
        {"rows lead",
         centre(256, 256),
         centre(258, 260),
         0,
         {{256, 256}, {256, 257}, {257, 258}, {257, 259}, {258, 260}}},
        {"backwards",
         centre(260, 258),
         centre(256, 256),
         0,
         {{260, 258}, {259, 258}, {258, 257}, {257, 257}, {256, 256}}},
        {"kind 2 skipped",
         centre(256, 256),
         centre(260, 256),
         kQuerySkipKinematic,
         {{256, 256}, {257, 256}, {258, 256}, {259, 256}}},
    };
    for (const Case& c : cases)
    {
        EVolumeSet expected;
        for (const auto& [column, row] : c.cells)
            expected.insert(at(column, row));
        EVolumeSet found;
        mGrid->QuerySegment(c.start, c.end, found, c.flags);
        EXPECT_EQ(found, expected) << c.what;
    }
}

TEST_F(VolumeGridTest, TheQueryCounterWrapsWithoutSkippingAnyVolume)
{
    // listed in 3 x 2 cells
    BoxDouble spread(nullptr, CellEdge(256) + 4.0f, CellEdge(256) + 4.0f, CellEdge(258) + 40.0f,
                     CellEdge(257) + 40.0f);
    auto lone = BoxDouble::InCell(nullptr, 300, 300);
    mGrid->AddVolume(&spread);
    mGrid->AddVolume(lone.get());
    const kit::Vector spreadMin = spread.GetBoundsMin();
    const kit::Vector spreadMax = spread.GetBoundsMax();

    // the first query marks the spread volume 1
    EVolumeSet found;
    mGrid->QueryBox(spreadMin, spreadMax, found, 0);
    EXPECT_EQ(spread.mQueryMark, 1);
    // much later the last number before the limit marks the lone one
    mGrid->SetQueryCounter(INT32_MAX - 1);
    found.clear();
    mGrid->QueryBox(lone->GetBoundsMin(), lone->GetBoundsMax(), found, 0);
    EXPECT_EQ(lone->mQueryMark, INT32_MAX);
    EXPECT_EQ(mGrid->GetQueryCounter(), INT32_MAX);

    // the next query starts again at 1: the stale mark 1 must not hide the
    // spread volume, and it is still visited once over its six cells
    BoxDouble probe(nullptr, CellEdge(256) + 10.0f, CellEdge(256) + 10.0f, CellEdge(258) + 20.0f,
                    CellEdge(257) + 20.0f);
    EXPECT_TRUE(mGrid->TestVolume(nullptr, probe, 0, true, kClassCar));
    EXPECT_EQ(mGrid->GetQueryCounter(), 1);
    EXPECT_EQ(spread.mQueryMark, 1);
    EXPECT_EQ(lone->mQueryMark, 0);

    found.clear();
    mGrid->SetQueryCounter(INT32_MAX);
    mGrid->QueryBox(kit::Vector(-100.0f, -100.0f, 0.0f), lone->GetBoundsMax(), found, 0);
    EXPECT_EQ(found, (EVolumeSet{&spread, lone.get()}));
    EXPECT_EQ(mGrid->GetQueryCounter(), 1);
}

TEST(EVolumeSet, KeepsEachVolumeOnceInAddressOrderAcrossItsInlineRoom)
{
    // Sizes below, at and beyond the inline room, volumes inserted in a
    // scrambled order with repeats: the set answers like a std::set of the
    // pointers, also after a copy and after being cleared and filled again.
    std::vector<ECollisionBox> boxes(3 * EVolumeSet::kInline);
    for (size_t size : {size_t{0}, size_t{1}, EVolumeSet::kInline, EVolumeSet::kInline + 1, boxes.size()})
    {
        EVolumeSet set;
        for (int32_t round = 0; round < 2; ++round)
        {
            set.clear();
            std::set<ECollisionObject*> want;
            for (size_t i = 0; i < 2 * size; ++i)
            {
                ECollisionObject* volume = &boxes[(i * 7 + static_cast<size_t>(round)) % size];
                const bool fresh = want.insert(volume).second;
                const auto [at, added] = set.insert(volume);
                EXPECT_EQ(added, fresh) << size;
                EXPECT_EQ(*at, volume) << size;
            }
            ASSERT_EQ(set.size(), want.size()) << size;
            EXPECT_TRUE(std::equal(set.begin(), set.end(), want.begin())) << size;
            EXPECT_EQ(set.count(&boxes[0]), size > 0 ? 1u : 0u) << size;
            EXPECT_EQ(set.count(&boxes.back()), size == boxes.size() ? 1u : 0u) << size;
            const EVolumeSet copy(set);
            EXPECT_EQ(copy, set) << size;
            EXPECT_EQ(EVolumeSet(want.begin(), want.end()), set) << size;
        }
    }
}

} // namespace
