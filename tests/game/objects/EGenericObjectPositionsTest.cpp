// The generic object's position services: region path planning across
// bridges, box corners, map bounds, collision tests, the onlookers' waiting
// point, the ground shadow and the open house's occupant list.

#include "../SceneTestFixture.h"
#include "game/map/EPolygon.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/router/ERouteFinder.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/SceneGrid.h"
#include "platform/kit/KitMeshBuffer.h"
#include "render/ParticleManager.h"

#include <cmath>
#include <vector>

namespace
{

using Waypoint = EGenericObject::Waypoint;

// Each test builds its own small world in mScene from these helpers: a region code on a grid cell,
// bridges that join two regions, actors handed to the scene. The object under test is then asked
// directly, and its answer is compared with values worked out from that layout. The scene keeps
// the actors and bridges, so the pointers the helpers return are good only until TearDown clears
// it.
class GenericObjectPositionsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ParticleManager::Create();
    }
    void TearDown() override
    {
        // The scene is emptied while the particle manager still exists, so the actors go in the
        // reverse of the order in which SetUp built things.
        mScene->Clear();
        ParticleManager::Destroy();
        SceneTest::TearDown();
    }

    template <typename T>
    T* Add(T* actor)
    {
        // A value-returning function cannot use the ASSERT macros, which return without a value,
        // so a refused actor is reported here and the test goes on.
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        return actor;
    }

    // The region code of the cell under the point.
    void SetRegion(const kit::Vector& point, uint8_t code)
    {
        // The code applies to the whole cell, not just to the point. Two points that fall in one
        // cell share a code, and the later call wins.
        mScene->GetGrid().SetAreaId(SceneGrid::CellIndex(point.x), SceneGrid::CellIndex(point.y), code);
    }

    // The order of the two regions matters: first is stored as end A and second as end B, and the
    // planner's purpose depends on which end faces the region it comes from. Bridges lie at y
    // 2000, away from the line between mStart and mTarget. One that is not installed still stands
    // in the scene and can be planned for.
    EBridgeInstallPoint* AddBridge(uint8_t first, uint8_t second, bool installed, float x)
    {
        auto* bridge = static_cast<EBridgeInstallPoint*>(mScene->CreateBridgeInstallPoint());
        EXPECT_NE(bridge, nullptr);
        bridge->SetArea(kit::Vector(100.0f, 50.0f, 10.0f), kit::Vector(x, 2000.0f, 0.0f), kit::Matrix3());
        bridge->mAreaIdA = first;
        bridge->mAreaIdB = second;
        if (installed)
            bridge->MarkInstalled();
        return bridge;
    }

    // The two legs a bridge adds: to its approach, then across.
    void ExpectBridgeLegs(const std::vector<Waypoint>& legs, size_t at, EGenericObject* planner,
                          EBridgeInstallPoint* bridge, int32_t kind)
    {
        // Both legs at and at + 1 are read below. A failed ASSERT leaves only this helper, so the
        // calling test still runs its remaining checks.
        ASSERT_GT(legs.size(), at + 1);
        // The expected point is asked of the bridge itself, for the same planner and purpose, so
        // no bridge geometry is repeated here. Both legs share that point; only the crossing leg
        // names the bridge.
        const kit::Vector approach = bridge->GetCommandTargetPosition(planner, kind, nullptr);
        EXPECT_EQ(legs[at].mKind, 1);
        EXPECT_TRUE(legs[at].mPosition.IsNear(approach, 1e-3f));
        EXPECT_EQ(legs[at].mObject, nullptr);
        EXPECT_EQ(legs[at + 1].mKind, 5);
        EXPECT_TRUE(legs[at + 1].mPosition.IsNear(approach, 1e-3f));
        EXPECT_EQ(legs[at + 1].mObject, bridge);
    }

    // The two points must fall in different grid cells, because the tests give them different
    // region codes.
    const kit::Vector mStart{0.0f, 0.0f, 0.0f};
    const kit::Vector mTarget{3000.0f, 0.0f, 0.0f};
};

TEST_F(GenericObjectPositionsTest, PlanPathInOneRegionGoesStraightToTheTarget)
{
    EObject* unit = Add(new EObject());
    for (const uint8_t code : {uint8_t(4), uint8_t(253)})
    {
        SCOPED_TRACE(static_cast<int>(code));
        SetRegion(mStart, code);
        // For 4 both ends share the region. For 253 the target gets 9, so the codes differ, no
        // bridge exists, and the plan must still be one direct leg.
        SetRegion(mTarget, code == 253 ? 9 : code);
        std::vector<Waypoint> legs;
        EXPECT_TRUE(unit->PlanPath(mStart, mTarget, &legs));
        ASSERT_EQ(legs.size(), 1u);
        EXPECT_EQ(legs[0].mKind, 1);
        EXPECT_TRUE(legs[0].mPosition.IsNear(mTarget, 1e-4f));
        // With no list to fill, the answer is true only when no bridge is needed. That 253 to 9
        // passes, while 1 to 3 fails in the bridge chain test, shows that a start in 253 is not
        // treated as cut off from the target.
        EXPECT_TRUE(unit->PlanPath(mStart, mTarget, nullptr));
    }
}

TEST_F(GenericObjectPositionsTest, PlanPathChainsBridgesInMapOrder)
{
    EObject* unit = Add(new EObject());
    SetRegion(mStart, 1);
    SetRegion(mTarget, 3);
    // a dead end first, then the chain 1 -> 2 -> 3 entered at the first end
    // of the first bridge and at the second end of the second
    AddBridge(1, 5, true, -4000.0f);
    EBridgeInstallPoint* first = AddBridge(1, 2, true, 1000.0f);
    // The regions are given in reverse, 3 at end A and 2 at end B. Coming from region 2 the unit
    // therefore meets end B, which is why the legs are checked with kPurposeApproachB.
    EBridgeInstallPoint* second = AddBridge(3, 2, true, 2000.0f);

    std::vector<Waypoint> legs;
    EXPECT_TRUE(unit->PlanPath(mStart, mTarget, &legs));
    // Two legs for each of the two bridges plus the final one to the target make five. The bridge
    // to region 5 was tried but must leave no legs behind.
    ASSERT_EQ(legs.size(), 5u);
    ExpectBridgeLegs(legs, 0, unit, first, EBridgeInstallPoint::kPurposeApproachA);
    ExpectBridgeLegs(legs, 2, unit, second, EBridgeInstallPoint::kPurposeApproachB);
    EXPECT_EQ(legs[4].mKind, 1);
    EXPECT_TRUE(legs[4].mPosition.IsNear(mTarget, 1e-4f));
    // without a list only a single region answers true
    EXPECT_FALSE(unit->PlanPath(mStart, mTarget, nullptr));
}

TEST_F(GenericObjectPositionsTest, PlanPathKeepsTheLegsOfABridgeNotInPlace)
{
    EObject* unit = Add(new EObject());
    SetRegion(mStart, 1);
    SetRegion(mTarget, 3);
    // the direct bridge is not laid; a longer chain through region 2 stops
    // at its own missing bridge
    EBridgeInstallPoint* direct = AddBridge(3, 1, false, 1000.0f);
    AddBridge(1, 2, true, 2000.0f);
    AddBridge(2, 3, false, 2500.0f);

    std::vector<Waypoint> legs;
    EXPECT_FALSE(unit->PlanPath(mStart, mTarget, &legs));
    // The failed plan keeps the approach and crossing of the direct bridge and has no leg to the
    // target. A caller must therefore look at the returned value and not take a filled list for a
    // complete path.
    ASSERT_EQ(legs.size(), 2u);
    ExpectBridgeLegs(legs, 0, unit, direct, EBridgeInstallPoint::kPurposeApproachB);

    // without any bridge from the start's region nothing is added, and the
    // target is reached directly
    SetRegion(mStart, 7);
    // The two legs of the failed plan are still in the list; without this the count below would
    // not speak for the new plan alone.
    legs.clear();
    EXPECT_TRUE(unit->PlanPath(mStart, mTarget, &legs));
    ASSERT_EQ(legs.size(), 1u);
}

TEST_F(GenericObjectPositionsTest, PlanPathTakesTheNearestRegionForATargetOutsideTheBounds)
{
    EObject* unit = Add(new EObject());
    // The corners run round a square from -1000 to 1000, which leaves the target at x 3000
    // outside. That is what makes the planner look for a nearby region.
    EPolygon& bounds = mScene->GetMapInnerBoundary();
    for (const kit::Vector& corner :
         {kit::Vector(-1000.0f, -1000.0f, 0.0f), kit::Vector(1000.0f, -1000.0f, 0.0f),
          kit::Vector(1000.0f, 1000.0f, 0.0f), kit::Vector(-1000.0f, 1000.0f, 0.0f)})
        bounds.AddPoint(corner, false);
    SetRegion(mStart, 1);
    // the target's own cell has no region; its neighbour is in the start's
    SetRegion(mTarget, 254);
    // The cell 128 units further along x carries the start's region 1, so the search ends there
    // and the path needs no bridge.
    SetRegion(kit::Vector(mTarget.x + 128.0f, mTarget.y, 0.0f), 1);
    std::vector<Waypoint> legs;
    EXPECT_TRUE(unit->PlanPath(mStart, mTarget, &legs));
    ASSERT_EQ(legs.size(), 1u);
}

TEST_F(GenericObjectPositionsTest, BoxCornersTurnAboutThePosition)
{
    EObject* object = Add(new EObject());
    object->SetPosition(kit::Vector(100.0f, 0.0f, 0.0f));
    object->SetRotation(kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), kit::kPi / 2.0f));
    // the transform gives an object without a model a box around it
    object->ResetBoundingBox();
    // The box is extended by world points, not by offsets from the object. After both calls it
    // spans 90 to 120 in x, -5 to 5 in y and 0 to 8 in z.
    object->ExtendBoundingBox(kit::Vector(90.0f, -5.0f, 0.0f));
    object->ExtendBoundingBox(kit::Vector(120.0f, 5.0f, 8.0f));
    // Corner 0 is the box point (90, -5). Less the position (100, 0) it is (-10, -5), turned it is
    // (5, -10), and with the position added back (105, -10). Indices 0 to 3 go round the lower
    // face, and 6 and 7 are 2 and 3 at the top height of 8.
    struct Case
    {
        int32_t index;
        kit::Vector expected;
    };
    // corner - position is turned by 90 degrees: (x, y) -> (-y, x)
    const Case cases[] = {
        {0, kit::Vector(105.0f, -10.0f, 0.0f)}, {1, kit::Vector(105.0f, 20.0f, 0.0f)},
        {2, kit::Vector(95.0f, 20.0f, 0.0f)},   {3, kit::Vector(95.0f, -10.0f, 0.0f)},
        {6, kit::Vector(95.0f, 20.0f, 8.0f)},   {7, kit::Vector(95.0f, -10.0f, 8.0f)},
    };
    for (const Case& c : cases)
    {
        kit::Vector corner;
        object->GetBoxCorner(c.index, corner);
        EXPECT_TRUE(corner.IsNear(c.expected, 1e-3f)) << c.index << ": " << corner.x << " " << corner.y;
    }
}

TEST_F(GenericObjectPositionsTest, MapBoundsAndCollisionTests)
{
    EObject* object = Add(new EObject());
    // At x 5000 the object is outside the square added below, so the same position answers true
    // without bounds and false with them.
    object->SetPosition(kit::Vector(5000.0f, 0.0f, 0.0f));
    // no bounds: everywhere is inside
    EXPECT_TRUE(object->IsInsideMapBounds());
    EPolygon& bounds = mScene->GetMapInnerBoundary();
    for (const kit::Vector& corner :
         {kit::Vector(-1000.0f, -1000.0f, 0.0f), kit::Vector(1000.0f, -1000.0f, 0.0f),
          kit::Vector(1000.0f, 1000.0f, 0.0f), kit::Vector(-1000.0f, 1000.0f, 0.0f)})
        bounds.AddPoint(corner, false);
    EXPECT_FALSE(object->IsInsideMapBounds());
    object->SetPosition(kit::Vector(10.0f, 10.0f, 0.0f));
    EXPECT_TRUE(object->IsInsideMapBounds());

    // the route finder decides; the current rotation unless one is given
    const kit::Matrix3 turned = kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), 1.0f);
    std::vector<kit::Matrix3> asked;
    // The function stands in for the collision search and notes the rotation it was asked about.
    // It accepts only positive x, so the two calls below must give opposite answers, which shows
    // that the route finder's verdict is passed on.
    ERouteFinder::GetInstance()->SetCollisionTest(
        [&](EActor* who, const kit::Vector& position, const kit::Matrix3& rotation, int32_t, int32_t)
        {
            EXPECT_EQ(who, object);
            asked.push_back(rotation);
            return position.x > 0.0f;
        });
    EXPECT_TRUE(object->TestPositionAt(kit::Vector(1.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(object->TestPlacementAt(kit::Vector(-1.0f, 0.0f, 0.0f), turned));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[0].IsNear(object->GetRotation(), 1e-6f));
    EXPECT_TRUE(asked[1].IsNear(turned, 1e-6f));
    // The function refers to local variables of this test, while the route finder is a shared
    // instance, so it must be taken out before those variables end.
    ERouteFinder::GetInstance()->SetCollisionTest(nullptr);
}

TEST_F(GenericObjectPositionsTest, WaitingPointIsMadeOnceInAGame)
{
    StartGame(0);
    EObject* object = Add(new EObject());
    object->SetPosition(kit::Vector(50.0f, 60.0f, 0.0f));
    // The radii of the waiting point follow from this value: 3 x 300 gives the radius of 900, and
    // ten times it the catchment radius before the cap.
    object->mBoundRadius2D = 300.0f;
    EWaitingPoint* point = object->CreateWaitingPoint();
    ASSERT_NE(point, nullptr);
    // A second request must hand back the same point, not add another for the same object.
    EXPECT_EQ(object->CreateWaitingPoint(), point);
    EXPECT_EQ(point->GetLinkedObjectId(), object->GetId());
    EXPECT_EQ(point->mKind, 9);
    EXPECT_TRUE(point->GetPosition().IsNear(kit::Vector(50.0f, 60.0f, 0.0f), 1e-4f));
    EXPECT_FLOAT_EQ(point->GetRadius(), 900.0f);
    // 10 x 300 is capped at 2000
    EXPECT_FLOAT_EQ(point->GetCatchmentRadius(), 2000.0f);
    EXPECT_FLOAT_EQ(point->mProbability, 0.5f);
    // The duration is checked only against its range of 0 to 5, as no single value can be relied
    // on here.
    EXPECT_GE(point->mDuration, 0.0f);
    EXPECT_LE(point->mDuration, 5.0f);
    EXPECT_EQ(mScene->GetWaitingPoint(point->GetId()), point);
}

TEST_F(GenericObjectPositionsTest, GroundShadowIsHiddenAtTheOriginAndWhenInvisible)
{
    EObject* object = Add(new EObject());
    // positioning gives an object without a model a box around it: the
    // test's box replaces it after each move
    const auto moveTo = [object](const kit::Vector& at)
    {
        object->SetPosition(at);
        object->ResetBoundingBox();
        object->ExtendBoundingBox(kit::Vector(-40.0f, -20.0f, 0.0f));
        object->ExtendBoundingBox(kit::Vector(60.0f, 20.0f, 10.0f));
    };
    // Only x and y are zero; the height of 30 does not keep the shadow from counting as at the
    // origin. The quads are still created and sized, and just their visibility is cleared.
    moveTo(kit::Vector(0.0f, 0.0f, 30.0f));
    object->UpdateGroundShadow(2.0f);
    ASSERT_NE(object->mShadowQuad, nullptr);
    ASSERT_NE(object->mShadowQuad2, nullptr);
    EXPECT_EQ(object->mShadowQuad->GetVisibleBitmask(), 0u);
    // scale clamped to 1: 0.7 x 100
    EXPECT_FLOAT_EQ(object->mShadowBoxMax.x, 70.0f);
    // The quad lies 0.2 above the object's height of 30.
    EXPECT_FLOAT_EQ(object->mShadowQuad->GetPosition().z, 30.2f);
    EXPECT_EQ(object->mShadowQuad->GetOrderStage(), 8);
    EXPECT_EQ(object->mShadowQuad2->GetOrderSortKey(), 119999);

    // Moving by 5 in y alone is enough to leave the origin and show the shadow.
    moveTo(kit::Vector(0.0f, 5.0f, 30.0f));
    object->UpdateGroundShadow(0.5f);
    EXPECT_NE(object->mShadowQuad->GetVisibleBitmask(), 0u);
    // The box is 100 wide in x, from -40 to 60, so a scale of 0.5 gives 0.7 x 100 x 0.5 = 35. The
    // mesh vertex checked next must follow the same value.
    EXPECT_FLOAT_EQ(object->mShadowBoxMax.x, 35.0f);
    EXPECT_FLOAT_EQ(object->mShadowMesh->GetVertexPosition(3).x, 35.0f);
    object->SetFlags(kObjectFlagInvisible);
    // The visibility is worked out during the update, so the flag is followed by another call
    // before the quad is checked.
    object->UpdateGroundShadow(0.5f);
    EXPECT_EQ(object->mShadowQuad2->GetVisibleBitmask(), 0u);
}

TEST_F(GenericObjectPositionsTest, RemovingAnOccupantKeepsTheOrderOfTheRest)
{
    EOpenHouse house;
    // The identifier 9 appears twice and apart, so the result shows that both entries go and that
    // 4, 2 and 7 close up in their old order.
    house.mOccupantIds = {4, 9, 2, 9, 7};
    house.RemoveOccupant(9);
    EXPECT_EQ(house.mOccupantIds, std::vector<int32_t>({4, 2, 7}));
    // An identifier that is not in the list must leave it untouched.
    house.RemoveOccupant(100);
    EXPECT_EQ(house.mOccupantIds, std::vector<int32_t>({4, 2, 7}));
}

} // namespace
