// The free-position searches: the 25 candidates in their order, the radius
// 0 and 1000 cases, placement, the map boundary, open houses, the strip of a
// containment box, the skipped obstacles, the spot search's turned grid and
// the boats' water test.

#include "RouterEnvironmentTestKit.h"

#include "game/map/EVirtualObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPersonPrototype.h"
#include "game/vehicles/EVehicle.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"

namespace
{

using namespace envtest;

class FreePositionTest : public EnvironmentTest
{
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        const std::string xml =
            "<terrains>\n"
            "  <terrain name=\"Stone\"><civilian value=\"0.5\"/></terrain>\n"
            "  <terrain name=\"Wall\"></terrain>\n"
            "  <terrain name=\"Pad\"><helilanding value=\"1\"/></terrain>\n"
            "  <terrain name=\"Water\"><boat value=\"1\"/><diver value=\"0.3\"/></terrain>\n"
            "</terrains>\n";
        mDir.Write("free-terrain.xml", xml);
        ASSERT_TRUE(ETerrainTable::GetInstance()->Load(PathOf("free-terrain.xml").ToNarrow().GetText()));
    }
    void TearDown() override
    {
        mScene->GetMapBoundary().Clear();
        EnvironmentTest::TearDown();
    }

    // A registered obstacle of the terrain (every class stopped by "Wall").
    EObject* AddWall(const Vector& position, const Vector& size, const char* terrain = "Wall")
    {
        EObject* object = PlaceBox(position, size, terrain);
        mEnv->AddObject(object);
        EXPECT_TRUE(mEnv->IsRegistered(object));
        return object;
    }

    // A 20-unit box, not registered.
    EObject* MakeMover(const Vector& position, const Matrix3& rotation = Matrix3())
    {
        Shape shape;
        shape.size = Vector(20, 20, 20);
        return Place(new EObject(MakePrototype({shape}, "Stone")), position, rotation);
    }

    EPerson* MakePerson(const Vector& position)
    {
        if (mPersonPrototype == nullptr)
            mPersonPrototype =
                std::make_unique<EPersonPrototype>(BLWString(), BLWString(u"man"), BLWString(u"man.k7p"));
        EPerson* person = Place(new EPerson(mPersonPrototype.get()), position);
        person->SetRole(kPersonRoleSquad);
        person->SetTerrainClass(kTerrainSquad);
        person->SetPlacement(EGenericObject::kPlacementFree);
        return person;
    }

    // An open house whose floor slab (z -10 to 0) covers the rectangle; the
    // downward look-up of houses finds it.
    EOpenHouse* AddHouseFloor(float x0, float y0, float x1, float y1)
    {
        auto* house = new EOpenHouse();
        EXPECT_EQ(mScene->AddActor(house, false), house);
        kit::Entity* entity = kit::GetGame().CreateEntity("VxPhysXEntity", Vector(0, 0, 0), nullptr, "");
        auto model = std::make_shared<kit::Model>();
        model->SetCollisionBoundingBox(kit::BoundingBox(Vector(x0, y0, -10), Vector(x1, y1, 0)));
        entity->SetModel(model);
        entity->SetTraceAccuracy(kit::kTraceBox);
        house->SetEntity(entity);
        return house;
    }

    // A water area over the square, in the scene grid's water cells.
    EVirtualObject* AddWater(float x0, float y0, float x1, float y1)
    {
        auto* area = new EVirtualObject();
        EPolygon& polygon = area->GetOutline();
        polygon.AddPoint(x0, y0, -100.0f, false);
        polygon.AddPoint(x1, y0, -100.0f, false);
        polygon.AddPoint(x1, y1, -100.0f, false);
        polygon.AddPoint(x0, y1, -100.0f, false);
        polygon.SetClosed(true);
        polygon.RecalcBounds();
        area->SetTerrainType(BLString("Water"));
        EXPECT_EQ(mScene->AddActor(area, false), area);
        // the height rebuilds the box in the scene grid
        area->SetHeight(200.0f);
        mScene->GetGrid().MarkWater();
        return area;
    }

    std::unique_ptr<EPersonPrototype> mPersonPrototype;
};

// ---- The candidates ----

TEST_F(FreePositionTest, AFreePositionIsKeptAndRadiusZeroTestsThePositionOnly)
{
    EObject* mover = MakeMover(Vector(-500, 0, 0));
    for (float radius : {0.0f, 100.0f})
    {
        Vector spot(0, 0, 0);
        EXPECT_TRUE(mEnv->FindFreeSpot(mover, spot, radius, 0)) << radius;
        ExpectNear(spot, Vector(0, 0, 0), "free spot");
        Vector position(0, 0, 0);
        EXPECT_TRUE(mEnv->FindFreePosition(mover, position, radius, 0.0f, 0, nullptr)) << radius;
        ExpectNear(position, Vector(0, 0, 0), "free position");
    }

    // blocked: radius 0 tries nothing else, and the position stays
    AddWall(Vector(0, 0, 0), Vector(100, 100, 100));
    Vector spot(10, 0, 0);
    EXPECT_FALSE(mEnv->FindFreeSpot(mover, spot, 0.0f, 0));
    ExpectNear(spot, Vector(10, 0, 0), "blocked spot");
    Vector position(10, 0, 0);
    EXPECT_FALSE(mEnv->FindFreePosition(mover, position, 0.0f, 0.0f, 0, nullptr));
    ExpectNear(position, Vector(10, 0, 0), "blocked position");

    // an object without volumes is always free
    EObject* ghost = Place(new EObject(), Vector(0, 0, 0));
    EXPECT_TRUE(mEnv->FindFreeSpot(ghost, spot, 0.0f, 0));
    EXPECT_TRUE(mEnv->FindFreePosition(ghost, position, 0.0f, 0.0f, 0, nullptr));
    ExpectNear(position, Vector(10, 0, 0), "without volumes");
}

TEST_F(FreePositionTest, ThePositionSearchWritesTheCandidateAsThePlacementAdjustsIt)
{
    EObject* mover = MakeMover(Vector(-500, 0, 0));
    mover->ExtendBoundingBox(-10, -10, 0);
    mover->ExtendBoundingBox(10, 10, 20);
    mover->SetPlacement(EGenericObject::kPlacementTerrain);
    mover->SetHeightOffset(25.0f);
    Vector position(300, 400, 1000);
    ASSERT_TRUE(mEnv->FindFreePosition(mover, position, 100.0f, 0.0f, 0, nullptr));
    ExpectNear(position, Vector(300, 400, 25.0f + mScene->GetGrid().GetTerrainHeight(300, 400)), "placed");
    // the spot search keeps the height
    Vector spot(300, 400, 1000);
    ASSERT_TRUE(mEnv->FindFreeSpot(mover, spot, 100.0f, 0));
    ExpectNear(spot, Vector(300, 400, 1000), "spot");
}

TEST_F(FreePositionTest, BlockedCandidatesGiveWayToTheNextInPatternOrder)
{
    AddWall(Vector(0, 0, 0), Vector(100, 100, 100));
    EObject* mover = MakeMover(Vector(-500, 0, 0));
    // on the world axes the second pair (0, -1) lies r / 2 along +y
    Vector position(0, 0, 0);
    ASSERT_TRUE(mEnv->FindFreePosition(mover, position, 200.0f, 0.0f, 0, nullptr));
    ExpectNear(position, Vector(0, 100, 0), "second candidate");
    // a margin of 45 makes the whole inner ring touch the wall: the tenth
    // pair (0, -2) is the first free one
    position = Vector(0, 0, 0);
    ASSERT_TRUE(mEnv->FindFreePosition(mover, position, 200.0f, 45.0f, 0, nullptr));
    ExpectNear(position, Vector(0, 200, 0), "margin");

    // the outer ring lies at the radius: 1000 along the axes
    AddWall(Vector(0, 0, 0), Vector(1800, 1800, 100));
    position = Vector(0, 0, 0);
    ASSERT_TRUE(mEnv->FindFreePosition(mover, position, 1000.0f, 0.0f, 0, nullptr));
    ExpectNear(position, Vector(0, 1000, 0), "outer ring");
    position = Vector(0, 0, 0);
    EXPECT_FALSE(mEnv->FindFreePosition(mover, position, 900.0f, 0.0f, 0, nullptr));
    ExpectNear(position, Vector(0, 0, 0), "all blocked");
}

// A search keeps the room of the volume copies the search before made: what
// it tests is its own object's volumes, never one left from a bigger object.
TEST_F(FreePositionTest, EachSearchTestsOnlyItsOwnObjectsVolumes)
{
    AddWall(Vector(0, 0, 0), Vector(100, 100, 100));
    Shape wide;
    wide.size = Vector(20, 20, 20);
    Shape reaching = wide;
    reaching.position = Vector(0, -100, 0);
    EObject* twoBoxes = Place(new EObject(MakePrototype({wide, reaching}, "Stone")), Vector(-900, 0, 0));
    EObject* mover = MakeMover(Vector(-500, 0, 0));
    for (int32_t round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        // the second box, 100 along -y, stands in the wall at the second
        // candidate: the two-box object takes a later one
        Vector position(0, 0, 0);
        ASSERT_TRUE(mEnv->FindFreePosition(twoBoxes, position, 200.0f, 0.0f, 0, nullptr));
        EXPECT_FALSE(position.IsNear(Vector(0, 100, 0), 1.0f));
        // the one-box mover after it takes the second candidate, as alone
        position = Vector(0, 0, 0);
        ASSERT_TRUE(mEnv->FindFreePosition(mover, position, 200.0f, 0.0f, 0, nullptr));
        ExpectNear(position, Vector(0, 100, 0), "second candidate");
    }
}

TEST_F(FreePositionTest, TheSpotGridIsTurnedTowardsThePositionOrAlongTheHeadingOnTheSpot)
{
    AddWall(Vector(0, 0, 0), Vector(100, 100, 100));
    struct Case
    {
        const char* what;
        Vector from;
        Matrix3 heading;
        Vector want;
    };
    const Case cases[] = {
        // forward +x, side -y: the pair (0, -1) lies at +y
        {"from the west", Vector(-500, 0, 0), Matrix3(), Vector(0, 100, 0)},
        // forward +y, side +x: the pair (0, -1) lies at -x
        {"from the south", Vector(0, -500, 0), Matrix3(), Vector(-100, 0, 0)},
        // standing on the spot: its own heading
        {"on the spot facing x", Vector(0, 0, 0), Matrix3(), Vector(0, 100, 0)},
        {"on the spot facing y", Vector(0, 0, 0), TurnZ(kit::kPi / 2), Vector(-100, 0, 0)},
    };
    for (const Case& c : cases)
    {
        EObject* mover = MakeMover(c.from, c.heading);
        Vector spot(0, 0, 0);
        ASSERT_TRUE(mEnv->FindFreeSpot(mover, spot, 200.0f, 0)) << c.what;
        ExpectNear(spot, c.want, c.what);
    }
}

TEST_F(FreePositionTest, TheSpotTestMeasuresOutlineDistanceAndHeightGap)
{
    // a bridge deck from z 200 to 220 over the spot
    AddWall(Vector(0, 0, 210), Vector(100, 100, 20));
    EObject* mover = MakeMover(Vector(-500, 0, 0));
    mover->ResetBoundingBox();
    mover->ExtendBoundingBox(-10, -10, 0);
    mover->ExtendBoundingBox(10, 10, 150);
    struct Case
    {
        float z;
        bool free;
    };
    // gap below: 200 - z must exceed height 150 + 5; above: z - 220 above 5
    for (const Case& c : {Case{0, true}, Case{44, true}, Case{46, false}, Case{210, false}, Case{225, false},
                          Case{226, true}})
    {
        Vector spot(0, 0, c.z);
        EXPECT_EQ(mEnv->FindFreeSpot(mover, spot, 0.0f, 0), c.free) << c.z;
    }
    // the margin of 8 reaches 25.5 around a 10-unit half box; the outline's
    // edges lie at the deck's top or bottom, 10 from the spot's height:
    // 20 beside the deck the spot is taken (22.4 away), 30 beside it free
    Vector spot(70, 0, 210);
    EXPECT_FALSE(mEnv->FindFreeSpot(mover, spot, 0.0f, 0));
    spot = Vector(80, 0, 210);
    EXPECT_TRUE(mEnv->FindFreeSpot(mover, spot, 0.0f, 0));
    ExpectNear(spot, Vector(80, 0, 210), "beside the deck");
}

// ---- Rules ----

TEST_F(FreePositionTest, TheMapBoundaryBindsOnlyAPositionInsideIt)
{
    AddWall(Vector(0, 0, 0), Vector(100, 100, 100));
    EObject* mover = MakeMover(Vector(-500, 0, 0));
    // the boundary ends at y 50: the pairs with y + 100 fall outside
    EPolygon& boundary = mScene->GetMapBoundary();
    for (const Vector& p :
         {Vector(-1000, -1000, 0), Vector(1000, -1000, 0), Vector(1000, 50, 0), Vector(-1000, 50, 0)})
        boundary.AddPoint(p.x, p.y, 0.0f, false);
    boundary.SetClosed(true);
    boundary.RecalcBounds();
    Vector position(0, 0, 0);
    ASSERT_TRUE(mEnv->FindFreePosition(mover, position, 200.0f, 0.0f, 0, nullptr));
    ExpectNear(position, Vector(0, -100, 0), "inside");
    // a position outside it is not bound
    position = Vector(0, 0, 0);
    boundary.Clear();
    for (const Vector& p : {Vector(2000, 2000, 0), Vector(3000, 2000, 0), Vector(3000, 3000, 0)})
        boundary.AddPoint(p.x, p.y, 0.0f, false);
    ASSERT_TRUE(mEnv->FindFreePosition(mover, position, 200.0f, 0.0f, 0, nullptr));
    ExpectNear(position, Vector(0, 100, 0), "outside");
}

TEST_F(FreePositionTest, AnOutdoorPersonStaysOutdoorsWhenPlacedButMayTakeASpotInAHouse)
{
    // walls everywhere left of x 120; a house floor from x 150 on
    AddWall(Vector(-440, 0, 0), Vector(1120, 2000, 600));
    EOpenHouse* house = AddHouseFloor(150, -1000, 1000, 1000);
    ASSERT_EQ(EGenericObject::FindOpenHouseAt(Vector(200, 0, 0), false), house);
    ASSERT_EQ(EGenericObject::FindOpenHouseAt(Vector(100, 0, 0), false), nullptr);
    EPerson* person = MakePerson(Vector(-500, 0, 0));
    ASSERT_EQ(person->GetHouse(), nullptr);

    Vector position(0, 0, 0);
    EXPECT_FALSE(mEnv->FindFreePosition(person, position, 400.0f, 0.0f, 0, nullptr));
    ExpectNear(position, Vector(0, 0, 0), "outdoors only");
    // 0x400 lets it in
    ASSERT_TRUE(mEnv->FindFreePosition(person, position, 400.0f, 0.0f, 0x400, nullptr));
    ExpectNear(position, Vector(200, 0, 0), "any house");

    Vector spot(0, 0, 0);
    ASSERT_TRUE(mEnv->FindFreeSpot(person, spot, 400.0f, 0));
    ExpectNear(spot, Vector(200, 0, 0), "spot in the house");
    // 0x2000 keeps every search out of houses
    spot = Vector(0, 0, 0);
    EXPECT_FALSE(mEnv->FindFreeSpot(person, spot, 400.0f, 0x2000));
    position = Vector(0, 0, 0);
    EXPECT_FALSE(mEnv->FindFreePosition(person, position, 400.0f, 0.0f, 0x2400, nullptr));

    // a person inside the house stays in it
    person->SetHouse(house);
    ASSERT_EQ(person->GetHouse(), house);
    position = Vector(0, 0, 0);
    ASSERT_TRUE(mEnv->FindFreePosition(person, position, 400.0f, 0.0f, 0, nullptr));
    ExpectNear(position, Vector(200, 0, 0), "stays in");
    AddWall(Vector(200, 0, 0), Vector(40, 40, 600));
    spot = Vector(200, 0, 0);
    ASSERT_TRUE(mEnv->FindFreeSpot(person, spot, 200.0f, 0));
    // forward +x from (-500, 0): (0, -1) lies at +y, inside the house
    ExpectNear(spot, Vector(200, 100, 0), "spot stays in");
    // a low wall (its outline's corners 10 from the spots' height) over
    // x 115..205: every candidate is blocked or outside the house
    spot = Vector(160, 0, 0);
    AddWall(Vector(160, 0, 0), Vector(90, 2000, 20));
    EXPECT_FALSE(mEnv->FindFreeSpot(person, spot, 60.0f, 0));
    person->SetHouse(nullptr);
}

TEST_F(FreePositionTest, ContainmentKeepsCandidatesInTheStripAlongTheBox)
{
    EObject* mover = MakeMover(Vector(-500, 0, 0));
    // 400 long in x, 100 wide in y
    const OrientedBox box(Vector(200, 50, 50), Vector(0, 0, 0), Matrix3());
    // 300 beyond its end, within the strip
    Vector position(500, 0, 0);
    ASSERT_TRUE(mEnv->FindFreePosition(mover, position, 20.0f, 0.0f, 0, &box));
    ExpectNear(position, Vector(500, 0, 0), "beyond the end");
    // 60 to its side: every near candidate is rejected
    position = Vector(0, 110, 0);
    EXPECT_FALSE(mEnv->FindFreePosition(mover, position, 20.0f, 0.0f, 0, &box));
    // a larger radius reaches back into the box: (0, 1) lies at y 10
    ASSERT_TRUE(mEnv->FindFreePosition(mover, position, 200.0f, 0.0f, 0, &box));
    ExpectNear(position, Vector(0, 10, 0), "back inside");

    // the spot search takes the box of the object that holds the point
    Shape shape;
    EPrototype* prototype = MakePrototype({shape});
    const OrientedBox contvol(Vector(200, 50, 50), Vector(0, 0, 0), Matrix3());
    prototype->SetCollisionBox(&contvol);
    EObject* holder = Place(new EObject(prototype), Vector(3000, 0, 0));
    mEnv->AddObject(holder);
    ASSERT_EQ(mEnv->FindContainmentAt(Vector(3000, 0, 0)), holder);
    EObject* walker = MakeMover(Vector(2500, 200, 0));
    Vector spot(3000, 110, 0);
    // the spot lies outside the box: no box binds it
    ASSERT_TRUE(mEnv->FindFreeSpot(walker, spot, 20.0f, 0));
    ExpectNear(spot, Vector(3000, 110, 0), "unbound");
    // with the reference point inside the box the side strip is closed
    EXPECT_FALSE(mEnv->FindFreeSpotInAreaOf(walker, spot, Vector(3000, 0, 0), 20.0f, 0));
    ExpectNear(spot, Vector(3000, 110, 0), "bound");
}

TEST_F(FreePositionTest, OwnVolumesPassableVolumesAndWaterAreSkipped)
{
    EObject* mover = MakeMover(Vector(0, 0, 0));
    mEnv->AddObject(mover);
    Vector position(0, 0, 0);
    ASSERT_TRUE(mEnv->FindFreePosition(mover, position, 100.0f, 0.0f, 0, nullptr));
    ExpectNear(position, Vector(0, 0, 0), "own volume skipped");
    ASSERT_TRUE(mEnv->FindFreePosition(mover, position, 100.0f, 0.0f, 0x80000, nullptr));
    ExpectNear(position, Vector(0, 50, 0), "own volume counted");
    Vector spot(0, 0, 0);
    ASSERT_TRUE(mEnv->FindFreeSpot(mover, spot, 100.0f, 0));
    ExpectNear(spot, Vector(0, 0, 0), "own volume skipped in the spot search");

    // stone lets civilians pass
    AddWall(Vector(1000, 0, 0), Vector(100, 100, 100), "Stone");
    EObject* civilian = MakeMover(Vector(500, 0, 0));
    civilian->SetTerrainClass(kTerrainCivilian);
    position = Vector(1000, 0, 0);
    ASSERT_TRUE(mEnv->FindFreePosition(civilian, position, 0.0f, 0.0f, 0, nullptr));
    spot = Vector(1000, 0, 0);
    ASSERT_TRUE(mEnv->FindFreeSpot(civilian, spot, 0.0f, 0));

    // a helicopter with 0x4000 asks the landing value only
    Shape shape;
    shape.size = Vector(20, 20, 20);
    EVehicle heli(MakePrototype({shape}, "Stone", EPrototype::kTypeVehicle));
    heli.SetFunctionType(16);
    ASSERT_TRUE(heli.IsHelicopter());
    heli.SetPosition(Vector(2500, 0, 0));
    AddWall(Vector(2000, 0, 0), Vector(100, 100, 100), "Pad");
    position = Vector(2000, 0, 0);
    EXPECT_FALSE(mEnv->FindFreePosition(&heli, position, 0.0f, 0.0f, 0, nullptr));
    EXPECT_TRUE(mEnv->FindFreePosition(&heli, position, 0.0f, 0.0f, 0x4000, nullptr));

    // water: passable with 0x8 in the position search, and for divers
    EVirtualObject* lake = AddWater(4000, -100, 4200, 100);
    mEnv->AddVirtualObject(lake);
    ASSERT_TRUE(mEnv->IsRegistered(lake));
    EPerson* diver = MakePerson(Vector(3500, 0, 0));
    diver->SetTerrainClass(kTerrainCivilian);
    position = Vector(4100, 0, 0);
    EXPECT_FALSE(mEnv->FindFreePosition(diver, position, 0.0f, 0.0f, 0x400, nullptr));
    EXPECT_TRUE(mEnv->FindFreePosition(diver, position, 0.0f, 0.0f, 0x408, nullptr));
    spot = Vector(4100, 0, 0);
    EXPECT_FALSE(mEnv->FindFreeSpot(diver, spot, 0.0f, 0x8));
    diver->GetRole()->mIsDiver = 1;
    EXPECT_TRUE(mEnv->FindFreeSpot(diver, spot, 0.0f, 0));
    EXPECT_TRUE(mEnv->FindFreePosition(diver, position, 0.0f, 0.0f, 0x400, nullptr));
}

// ---- Boats ----

TEST_F(FreePositionTest, ABoatTakesOnlyASpotOverWater)
{
    Shape hull;
    hull.size = Vector(60, 20, 10);
    EVehicle* boat =
        Place(new EVehicle(MakePrototype({hull}, "Stone", EPrototype::kTypeVehicle)), Vector(3000, 3000, 0));
    boat->SetTerrainClass(kTerrainBoat);
    ASSERT_EQ(boat->GetTerrainClass(), kTerrainBoat);

    // nothing blocks, but there is no water
    Vector spot(0, 0, 0);
    EXPECT_FALSE(mEnv->FindFreeSpot(boat, spot, 200.0f, 0));
    EXPECT_FALSE(mEnv->IsOnWater(boat, Vector(0, 0, 0), Matrix3(), 0.0f, true));
    ExpectNear(spot, Vector(0, 0, 0), "on land");

    // water over x -1..501: more than half the corners must be over it
    AddWater(-1, -501, 501, 501);
    EXPECT_TRUE(mEnv->IsOnWater(boat, Vector(250, 0, 0), Matrix3(), 0.0f, true));
    // the cube reaches 30 each way: at x 10 four corners are dry
    EXPECT_FALSE(mEnv->IsOnWater(boat, Vector(10, 0, 0), Matrix3(), 0.0f, true));
    EXPECT_TRUE(mEnv->IsOnWater(boat, Vector(40, 0, 0), Matrix3(), 0.0f, true));
    // turned across the shore at x 480 the hull itself reaches 10 towards
    // it, the cube 30
    EXPECT_TRUE(mEnv->IsOnWater(boat, Vector(480, 0, 0), TurnZ(kit::kPi / 2), 0.0f, false));
    EXPECT_FALSE(mEnv->IsOnWater(boat, Vector(480, 0, 0), TurnZ(kit::kPi / 2), 0.0f, true));
    EXPECT_FALSE(mEnv->IsOnWater(boat, Vector(480, 0, 0), TurnZ(kit::kPi / 2), 15.0f, false));

    spot = Vector(250, 0, 0);
    ASSERT_TRUE(mEnv->FindFreeSpot(boat, spot, 200.0f, 0));
    ExpectNear(spot, Vector(250, 0, 0), "on water");
    // from the shore the search looks east (the boat lies west) and takes
    // the first candidate over water, the fifth pair (1, 0)
    boat->SetPosition(Vector(-1000, 0, 0));
    spot = Vector(-100, 0, 0);
    ASSERT_TRUE(mEnv->FindFreeSpot(boat, spot, 400.0f, 0));
    ExpectNear(spot, Vector(100, 0, 0), "reached the water");
}

} // namespace
