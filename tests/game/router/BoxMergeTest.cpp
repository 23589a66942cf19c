// Obstacle box merging: which boxes may merge, the partner search around a
// box, the acceptance rules with the flat-ground allowance, and the pass
// over the grid that lets a merged box take in further neighbours.

#include "RouterEnvironmentTestKit.h"

#include "game/objects/EHouse.h"
#include "game/vehicles/EVehicle.h"

#include <set>

namespace
{

using namespace envtest;

// Tests add boxed objects, run OptimiseBoxes on the environment and then check two things: which
// volumes are still listed in the grid, and which box stays registered under each object.
class BoxMergeTest : public EnvironmentTest
{
protected:
    // Every volume listed in the grid, each once.
    std::set<ECollisionObject*> GridVolumes()
    {
        // A volume that reaches over several cells is listed in each of them, so the set is what
        // makes its size the number of distinct volumes.
        std::set<ECollisionObject*> all;
        EVolumeGrid& grid = mEnv->GetVolumeGrid();
        for (int32_t row = 0; row < grid.GetRows(); ++row)
            for (int32_t column = 0; column < grid.GetColumns(); ++column)
            {
                const EVolumeGrid::CellList& cell = grid.GetCell(column, row);
                for (int32_t i = 0; i < cell.GetCount(); ++i)
                    all.insert(cell[i]);
            }
        return all;
    }

    EObject* AddBox(const Vector& position, const Vector& size, const char* terrain = "Stone")
    {
        EObject* object = PlaceBox(position, size, terrain);
        mEnv->AddObject(object);
        return object;
    }

    // Precondition: the object is still registered and holds one volume. The reference points at
    // the environment's own box, so fetch it again after a merge pass instead of keeping it across
    // one.
    const ECollisionBox& OnlyBox(const EActor* object)
    {
        const ERouterEnvironment::VolumeList* volumes = mEnv->GetVolumes(object);
        EXPECT_NE(volumes, nullptr);
        EXPECT_EQ(volumes->size(), 1u);
        return BoxOf(volumes->front());
    }
};

TEST_F(BoxMergeTest, TwoCubesFifteenApartMergeSixtyApartNot)
{
    EObject* a = AddBox(Vector(0, 0, 5), Vector(10, 10, 10));
    EObject* b = AddBox(Vector(15, 0, 5), Vector(10, 10, 10));
    // A cube with half extents of 5 has a half diagonal of 8.66, the root of 75. Two of these plus
    // 40 give a reach of 57.32, which the distance of 60 to the next cube exceeds.
    EObject* c = AddBox(Vector(1000, 0, 5), Vector(10, 10, 10));
    EObject* d = AddBox(Vector(1060, 0, 5), Vector(10, 10, 10));
    // The identifiers are read before the pass because the merge replaces both boxes: the survivor
    // gets a new identifier and the two old ones must no longer resolve.
    const int32_t oldA = mEnv->GetVolumes(a)->front()->GetId();
    const int32_t oldB = mEnv->GetVolumes(b)->front()->GetId();

    mEnv->OptimiseBoxes();
    // S = 2000, M = 2500: the waste of 500 is small
    const ECollisionBox& merged = OnlyBox(a);
    // The cubes span -5 to 5 and 10 to 20 in x, together -5 to 20: a length of 25, so half of it
    // is 12.5 and the centre lies at 7.5.
    ExpectNear(merged.GetBox().GetExtents(), Vector(12.5f, 5, 5), "merged");
    ExpectNear(merged.GetBox().GetCenter(), Vector(7.5f, 0, 5), "merged centre");
    EXPECT_EQ(merged.GetOwner(), a);
    EXPECT_FALSE(mEnv->IsRegistered(b));
    EXPECT_EQ(mEnv->GetVolumeById(oldA), nullptr);
    EXPECT_EQ(mEnv->GetVolumeById(oldB), nullptr);
    EXPECT_EQ(mEnv->GetVolumeById(merged.GetId()), &merged);
    // 60 is more than 8.66 + 8.66 + 40
    EXPECT_EQ(OnlyBox(c).GetBox().GetExtents().x, 5.0f);
    EXPECT_EQ(OnlyBox(d).GetBox().GetExtents().x, 5.0f);
    EXPECT_EQ(GridVolumes().size(), 3u);
}

TEST_F(BoxMergeTest, NamedBurnableAndDifferentlyValuedBoxesKeepTheirOwn)
{
    // named: only "unnamed" in any letter case merges
    EObject* named = AddBox(Vector(0, 0, 5), Vector(10, 10, 10));
    named->SetName(BLWString(u"Fence"));
    AddBox(Vector(15, 0, 5), Vector(10, 10, 10));
    EObject* shouting = AddBox(Vector(0, 500, 5), Vector(10, 10, 10));
    shouting->SetName(BLWString(u"UNNAMED"));
    EObject* partner = AddBox(Vector(15, 500, 5), Vector(10, 10, 10));
    // different speed values
    AddBox(Vector(0, 1000, 5), Vector(10, 10, 10), "Stone");
    AddBox(Vector(15, 1000, 5), Vector(10, 10, 10), "Grass");
    // burning turns the terrain into another
    Shape shape;
    EPrototype* burnable = MakePrototype({shape});
    // Only this prototype names another terrain at index 2. The one used for the object at y 2000
    // leaves that name unset, so burning does not change its terrain and it can merge.
    burnable->SetTerrainTypeName(2, BLString("Grass"));
    EObject* burning = Place(new EObject(burnable), Vector(0, 1500, 5));
    burning->mFireObjects.push_back(burning);
    mEnv->AddObject(burning);
    AddBox(Vector(15, 1500, 5), Vector(10, 10, 10));
    // burning that keeps its terrain may merge
    EObject* keeping = Place(new EObject(MakePrototype({shape})), Vector(0, 2000, 5));
    keeping->mFireObjects.push_back(keeping);
    mEnv->AddObject(keeping);
    EObject* keepingPartner = AddBox(Vector(15, 2000, 5), Vector(10, 10, 10));

    mEnv->OptimiseBoxes();
    // The pass has already read the burning state, so emptying the lists here does not affect the
    // boxes checked below.
    burning->mFireObjects.clear();
    keeping->mFireObjects.clear();
    // By rows of y: two at 0, one at 500, two at 1000, two at 1500 and one at 2000.
    EXPECT_EQ(GridVolumes().size(), 8u);
    EXPECT_TRUE(mEnv->IsRegistered(named));
    EXPECT_EQ(OnlyBox(named).GetBox().GetExtents().x, 5.0f);
    EXPECT_NEAR(OnlyBox(shouting).GetBox().GetExtents().x, 12.5f, 1e-3f);
    EXPECT_FALSE(mEnv->IsRegistered(partner));
    EXPECT_EQ(OnlyBox(burning).GetBox().GetExtents().x, 5.0f);
    EXPECT_NEAR(OnlyBox(keeping).GetBox().GetExtents().x, 12.5f, 1e-3f);
    EXPECT_FALSE(mEnv->IsRegistered(keepingPartner));
}

TEST_F(BoxMergeTest, CandidatesAreUnflaggedStaticBoxesOfObjectsAndHouses)
{
    Shape shape;
    EPrototype* prototype = MakePrototype({shape});
    // CreateVolumes hands the volumes to the caller and does not register them, so the lambda
    // deletes the single box after asking about it. Each question thus works on a box built from
    // the object's present state.
    const auto candidate = [&](EGenericObject& object)
    {
        ERouterEnvironment::VolumeList volumes;
        EXPECT_EQ(mEnv->CreateVolumes(&object, volumes), 1);
        const bool result = obstaclemerge::IsMergeCandidate(volumes.front());
        delete volumes.front();
        return result;
    };
    EObject plain(prototype);
    EXPECT_TRUE(candidate(plain));
    EHouse house(prototype);
    EXPECT_TRUE(candidate(house));
    EVehicle vehicle(prototype);
    EXPECT_FALSE(candidate(vehicle));

    // Each flag is tried alone on a fresh object, so one flag is enough to exclude it and a
    // failure prints the flag concerned.
    for (uint32_t flag : {0x1u, 0x4u, 0x8u, 0x10u, 0x20u, 0x200u, 0x800u, 0x1000u, 0x8000u})
    {
        EObject object(prototype);
        object.mFlags = flag;
        EXPECT_FALSE(candidate(object)) << std::hex << flag;
    }
    // flags outside the list do not matter
    EObject shootable(prototype);
    shootable.mFlags = 0x100u | 0x2u;
    EXPECT_TRUE(candidate(shootable));

    EObject carried(prototype);
    carried.mCarrierId = 7;
    EXPECT_FALSE(candidate(carried));
    EObject hydrant(prototype);
    hydrant.mIsHydrant = true;
    EXPECT_FALSE(candidate(hydrant));
    EObject physical(prototype);
    physical.mPhysicsDriven = true;
    EXPECT_FALSE(candidate(physical));

    EPrototype* floors = MakePrototype({shape});
    floors->SetDefaultObjectFlags(0x4000);
    EObject floored(floors);
    // With the object's own flags cleared, 0x4000 remains only in the prototype's defaults, which
    // shows that these are looked at as well.
    floored.mFlags = 0;
    EXPECT_FALSE(candidate(floored));

    // no owner, or the owner ignored: not a candidate
    ECollisionBox ownerless(Vector(5, 5, 5), Vector(0, 0, 0), Matrix3(), Vector(0, 0, 0), Matrix3(), nullptr,
                            false);
    EXPECT_FALSE(obstaclemerge::IsMergeCandidate(&ownerless));
    EXPECT_FALSE(obstaclemerge::IsMergeCandidate(nullptr));

    ECollisionBox a(Vector(5, 5, 5), Vector(0, 0, 0), Matrix3(), Vector(0, 0, 0), Matrix3(), &plain, false);
    // A copy carries the terrain of its source, so the two are equal until b is given another
    // type.
    ECollisionBox b = a;
    EXPECT_TRUE(obstaclemerge::TerrainEquals(a, b));
    b.SetTerrainType(&plain, ETerrainTable::GetInstance()->GetTerrainType("Grass"));
    EXPECT_FALSE(obstaclemerge::TerrainEquals(a, b));
}

TEST_F(BoxMergeTest, TheLastColumnSearchesItsOwnColumnAndTheOneBefore)
{
    // x 16385 and more is the last column (512); 16370..16380 the one before
    EObject* last = AddBox(Vector(16390, 0, 5), Vector(10, 10, 10));
    EObject* before = AddBox(Vector(16375, 0, 5), Vector(10, 10, 10));
    EObject* beyond = AddBox(Vector(16420, 0, 5), Vector(10, 10, 10));
    EVolumeGrid& grid = mEnv->GetVolumeGrid();
    ASSERT_EQ(grid.GetColumn(16385), grid.GetColumns() - 1);
    ASSERT_EQ(grid.GetColumn(16380), grid.GetColumns() - 2);

    int32_t cell = -1;
    int32_t index = -1;
    // Both neighbours are within the reach of 57.32, one 15 and the other 30 away. The one in the
    // earlier column is found first, so the result shows the order of the search.
    ASSERT_TRUE(obstaclemerge::FindMergePartner(grid, OnlyBox(last), cell, index));
    // the box reaches from y -5: its first row
    const int32_t row = grid.GetRow(-5.0f);
    // A cell number is column + columns * row. The remainder by the column count therefore gives
    // back the column and the quotient the row, while index is the place in that cell's list.
    EXPECT_EQ(cell, grid.GetColumns() - 2 + grid.GetColumns() * row);
    EXPECT_EQ(grid.GetCell(cell % grid.GetColumns(), cell / grid.GetColumns())[index], &OnlyBox(before));
    // with the one before gone the partner is in its own column
    mEnv->RemoveObject(before);
    ASSERT_TRUE(obstaclemerge::FindMergePartner(grid, OnlyBox(last), cell, index));
    EXPECT_EQ(cell, grid.GetColumns() - 1 + grid.GetColumns() * row);
    EXPECT_EQ(grid.GetCell(cell % grid.GetColumns(), cell / grid.GetColumns())[index], &OnlyBox(beyond));
}

TEST_F(BoxMergeTest, FlatGroundAllowsMoreWasteOnlyForBoxesOnTheGround)
{
    // a slab beside a block of the same footprint: the merged box wastes
    // 4.75e7, but its footprint is theirs
    struct Case
    {
        float slabLift;
        bool merges;
    };
    for (const Case& c : {Case{0.0f, true}, Case{40.0f, true}, Case{60.0f, false}})
    {
        // The slab is 10 high and centred at 5 plus the lift, so the lift is the height of its
        // underside. At 40 it still counts as standing on the ground, at 60 it no longer does.
        mEnv->Clear();
        EObject* slab = AddBox(Vector(0, 0, 5 + c.slabLift), Vector(500, 500, 10));
        AddBox(Vector(500, 0, 100), Vector(500, 500, 200));
        mEnv->OptimiseBoxes();
        EXPECT_EQ(GridVolumes().size(), c.merges ? 1u : 2u) << c.slabLift;
        // Merged, the pair spans -250 to 750 in x and 0 to 200 in z, which gives half extents of
        // 500 and 100.
        if (c.merges)
            ExpectNear(OnlyBox(slab).GetBox().GetExtents(), Vector(500, 250, 100), "slab", 0.01f);
    }
    // the same pair far apart in height and volume is never a pair
    mEnv->Clear();
    // These blocks touch and their merged box would waste nothing, since 1200 x 600 x 600 is just
    // twice 600 cubed. The sum of their volumes alone rules the pair out.
    AddBox(Vector(0, 0, 300), Vector(600, 600, 600));
    AddBox(Vector(600, 0, 300), Vector(600, 600, 600));
    mEnv->OptimiseBoxes();
    // S = 4.32e8 is above 1.25e8
    EXPECT_EQ(GridVolumes().size(), 2u);
}

TEST_F(BoxMergeTest, AFenceOfFiveTouchingBoxesEndsAsOne)
{
    // Five boxes 20 long centred at 0 to 80 span -10 to 90. Pairing each box once would leave
    // three volumes, so ending with one needs merged boxes to be tried again with their
    // neighbours.
    std::vector<EObject*> fence;
    for (int32_t i = 0; i < 5; ++i)
        fence.push_back(AddBox(Vector(20.0f * i, 0, 5), Vector(20, 10, 10)));
    mEnv->OptimiseBoxes();
    const std::set<ECollisionObject*> left = GridVolumes();
    ASSERT_EQ(left.size(), 1u);
    const auto& box = BoxOf(*left.begin());
    ExpectNear(box.GetBox().GetExtents(), Vector(50, 5, 5), "fence");
    ExpectNear(box.GetBox().GetCenter(), Vector(40, 0, 5), "fence centre");
    int32_t registered = 0;
    // The test leaves open which post ends up as the owner; it only asks that one of the five is
    // still registered.
    for (EObject* post : fence)
        registered += mEnv->IsRegistered(post) ? 1 : 0;
    EXPECT_EQ(registered, 1);
    EXPECT_EQ(mEnv->GetVolumeById(box.GetId()), &box);
}

TEST_F(BoxMergeTest, AreaVolumesAndMovingUnitsAreNeverMerged)
{
    EObject* box = AddBox(Vector(0, 0, 5), Vector(10, 10, 10));
    Shape shape;
    auto* truck = Place(new EVehicle(MakePrototype({shape})), Vector(15, 0, 5));
    // The truck stands 15 from the box, a distance at which two plain objects merge, so what keeps
    // them apart is that its owner is a vehicle.
    mEnv->AddObject(truck);
    mEnv->OptimiseBoxes();
    EXPECT_EQ(GridVolumes().size(), 2u);
    EXPECT_TRUE(mEnv->IsRegistered(truck));
    EXPECT_EQ(OnlyBox(box).GetBox().GetExtents().x, 5.0f);
}

} // namespace
