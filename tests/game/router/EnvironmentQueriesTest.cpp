// The collision environment's queries: collisions with their margins,
// collected hits, free boxes, traces, the speed factor of an object with its
// one-entry cache, distances to volumes and the containment look-ups.

#include "RouterEnvironmentTestKit.h"

#include "game/map/EVirtualObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPersonPrototype.h"
#include "platform/kit/KitProfiling.h"

namespace
{

using namespace envtest;

class EnvironmentQueriesTest : public EnvironmentTest
{
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        // the kit's terrains and water: closed to cars, open to boats, slow
        // for divers and squads
        const std::string xml =
            "<terrains>\n"
            "  <terrain name=\"Stone\"><civilian value=\"0.5\"/></terrain>\n"
            "  <terrain name=\"Grass\"><car value=\"0.8\"/><civilian value=\"1\"/></terrain>\n"
            "  <terrain name=\"Slow\"><car value=\"0.25\"/><boat value=\"0.5\"/></terrain>\n"
            "  <terrain name=\"Water\"><boat value=\"1\"/><diver value=\"0.3\"/>"
            "<squad value=\"0.6\"/></terrain>\n"
            "</terrains>\n";
        mDir.Write("query-terrain.xml", xml);
        ASSERT_TRUE(ETerrainTable::GetInstance()->Load(PathOf("query-terrain.xml").ToNarrow().GetText()));
    }

    EPersonPrototype& PersonPrototype()
    {
        if (mPersonPrototype == nullptr)
            mPersonPrototype =
                std::make_unique<EPersonPrototype>(BLWString(), BLWString(u"man"), BLWString(u"man.k7p"));
        return *mPersonPrototype;
    }

    // A registered area over the square of the given corner and side, 100
    // high from z 0.
    EVirtualObject* MakeArea(float x, float y, float side, const char* terrain)
    {
        auto* area = new EVirtualObject();
        EPolygon& polygon = area->GetOutline();
        polygon.AddPoint(x, y, 0.0f, false);
        polygon.AddPoint(x + side, y, 0.0f, false);
        polygon.AddPoint(x + side, y + side, 0.0f, false);
        polygon.AddPoint(x, y + side, 0.0f, false);
        polygon.SetClosed(true);
        polygon.RecalcBounds();
        area->SetTerrainType(BLString(terrain));
        EXPECT_EQ(mScene->AddActor(area, false), area);
        // the height rebuilds the box in the scene grid
        area->SetHeight(100.0f);
        mEnv->AddVirtualObject(area);
        EXPECT_TRUE(mEnv->IsRegistered(area));
        return area;
    }

    // A registered box of the terrain.
    EObject* AddBox(const Vector& position, const Vector& size, const char* terrain = "Stone")
    {
        EObject* object = PlaceBox(position, size, terrain);
        mEnv->AddObject(object);
        EXPECT_TRUE(mEnv->IsRegistered(object));
        return object;
    }

    EPerson* AddPerson(const Vector& position, int32_t role, int32_t movementClass)
    {
        EPerson* person = Place(new EPerson(&PersonPrototype()), position);
        person->SetRole(role);
        person->SetTerrainClass(movementClass);
        return person;
    }

    std::unique_ptr<EPersonPrototype> mPersonPrototype;
};

// ---- Collisions ----

TEST_F(EnvironmentQueriesTest, TheMarginWidensHasCollisionSidewaysOnlyAndFindCollisionsAllRound)
{
    // an overhang from z 90 to 110
    EObject* roof = AddBox(Vector(0, 0, 100), Vector(100, 100, 20));
    // a 20-unit box whose top stands 5 below it
    Shape shape;
    shape.size = Vector(20, 20, 20);
    EObject* mover = Place(new EObject(MakePrototype({shape})), Vector(500, 500, 0));
    const Vector below(0, 0, 75);

    for (bool registered : {false, true})
    {
        if (registered)
            mEnv->AddObject(mover);
        ASSERT_EQ(mEnv->IsRegistered(mover), registered);
        const std::string what = registered ? "registered" : "built for the query";
        EXPECT_FALSE(mEnv->HasCollision(mover, below, Matrix3(), 0, 10.0f)) << what;
        EVolumeSet found;
        EXPECT_TRUE(mEnv->FindCollisions(mover, below, Matrix3(), found, 0, 10.0f)) << what;
        EXPECT_EQ(found, EVolumeSet{mEnv->GetVolumes(roof)->front()}) << what;
        found.clear();
        EXPECT_FALSE(mEnv->FindCollisions(mover, below, Matrix3(), found, 0, 4.0f)) << what;
        EXPECT_TRUE(found.empty());

        // 8 beside the roof's edge at its height: only a margin above 8 hits
        const Vector beside(68, 0, 100);
        EXPECT_FALSE(mEnv->HasCollision(mover, beside, Matrix3(), 0, 0.0f)) << what;
        EXPECT_FALSE(mEnv->HasCollision(mover, beside, Matrix3(), 0, 7.0f)) << what;
        EXPECT_TRUE(mEnv->HasCollision(mover, beside, Matrix3(), 0, 10.0f)) << what;
    }
    // the object's own volumes are no obstacle where it stands
    EXPECT_FALSE(mEnv->HasCollision(mover, mover->GetPosition(), Matrix3(), 0, 0.0f));
    // the query's copies left the registered volume where it was
    ExpectNear(BoxOf(mEnv->GetVolumes(mover)->front()).GetBox().GetCenter(), Vector(500, 500, 0), "own box");
}

TEST_F(EnvironmentQueriesTest, TheClassDecidesWhatBlocksAndAnObjectWithoutVolumesHitsNothing)
{
    AddBox(Vector(0, 0, 0), Vector(100, 100, 100), "Stone");
    Shape shape;
    EObject* mover = Place(new EObject(MakePrototype({shape})), Vector(500, 500, 0));
    mover->SetTerrainClass(kTerrainCivilian);
    // stone lets civilians through at half speed and stops cars
    EXPECT_FALSE(mEnv->HasCollision(mover, Vector(0, 0, 0), Matrix3(), 0, 0.0f));
    EXPECT_TRUE(mEnv->HasCollisionForClass(mover, Vector(0, 0, 0), Matrix3(), 0, 0.0f, true, kTerrainCar));
    EXPECT_FALSE(mEnv->HasCollisionForClass(mover, Vector(0, 0, 0), Matrix3(), 0, 0.0f, false, kTerrainCar));
    mover->SetTerrainClass(kTerrainCar);
    EXPECT_TRUE(mEnv->HasCollision(mover, Vector(0, 0, 0), Matrix3(), 0, 0.0f));

    EObject* ghost = Place(new EObject(), Vector(0, 0, 0));
    EVolumeSet found;
    EXPECT_FALSE(mEnv->HasCollision(ghost, Vector(0, 0, 0), Matrix3(), 0, 50.0f));
    EXPECT_FALSE(mEnv->FindCollisions(ghost, Vector(0, 0, 0), Matrix3(), found, 0, 50.0f));
    EXPECT_FALSE(mEnv->HasCollision(nullptr, Vector(0, 0, 0), Matrix3(), 0, 50.0f));
}

TEST_F(EnvironmentQueriesTest, FindCollisionsCollectsEveryVolumeOfEveryPart)
{
    EObject* left = AddBox(Vector(-100, 0, 0), Vector(40, 40, 40));
    EObject* right = AddBox(Vector(100, 0, 0), Vector(40, 40, 40));
    AddBox(Vector(0, 300, 0), Vector(40, 40, 40));
    // two parts, one over each box
    Shape a;
    a.size = Vector(20, 20, 20);
    a.position = Vector(-100, 0, 0);
    Shape b = a;
    b.position = Vector(100, 0, 0);
    EObject* mover = Place(new EObject(MakePrototype({a, b})), Vector(0, 1000, 0));
    EVolumeSet found;
    ASSERT_TRUE(mEnv->FindCollisions(mover, Vector(0, 0, 0), Matrix3(), found, 0, 0.0f));
    EXPECT_EQ(found, (EVolumeSet{mEnv->GetVolumes(left)->front(), mEnv->GetVolumes(right)->front()}));
    // the profiler's page names the query once
    int32_t named = 0;
    for (int32_t id = 0; id < kit::GetProfiling().GetElementCount(); ++id)
        named += kit::GetProfiling().GetElementName(id) == "ERouterEnvironment::FindCollisions" ? 1 : 0;
    EXPECT_EQ(named, 1);

    // a volume as it stands, and the test of a volume
    ECollisionBox probe = BoxOf(mEnv->GetVolumes(left)->front());
    probe.SetTransform(Vector(-100, 0, 300), Matrix3(), true);
    probe.GetBox().ComputeBounds();
    found.clear();
    EXPECT_FALSE(mEnv->FindVolumeCollisions(mover, probe, found, 0));
    EXPECT_FALSE(mEnv->TestVolume(mover, probe, 0, false, 0));
    probe.SetTransform(Vector(100, 10, 0), Matrix3(), true);
    probe.GetBox().ComputeBounds();
    EXPECT_TRUE(mEnv->FindVolumeCollisions(mover, probe, found, 0));
    EXPECT_EQ(found, EVolumeSet{mEnv->GetVolumes(right)->front()});
    EXPECT_TRUE(mEnv->TestVolume(mover, probe, 0, false, 0));
    EXPECT_FALSE(mEnv->TestVolume(mover, probe, 0, true, kTerrainCivilian));
}

TEST_F(EnvironmentQueriesTest, AFreeBoxIsTestedForTheClassWithoutTakingAVolumeIdentifier)
{
    AddBox(Vector(0, 0, 0), Vector(100, 100, 100), "Grass");
    const int32_t ids = ECollisionObject::GetIdCounter();
    const Vector half(10, 10, 10);
    // grass stops what "anything" means, lets cars through
    EXPECT_TRUE(mEnv->TestBox(half, Vector(55, 0, 0), Matrix3(), kTerrainAnything, 0));
    EXPECT_FALSE(mEnv->TestBox(half, Vector(55, 0, 0), Matrix3(), kTerrainCar, 0));
    EXPECT_FALSE(mEnv->TestBox(half, Vector(65, 0, 0), Matrix3(), kTerrainAnything, 0));
    // turned by 45 degrees its corner reaches 14.1 sideways
    EXPECT_TRUE(mEnv->TestBox(half, Vector(63, 0, 0), TurnZ(kit::kPi / 4), kTerrainAnything, 0));
    EXPECT_EQ(ECollisionObject::GetIdCounter(), ids);

    EVolumeSet found;
    mEnv->QueryBox(Vector(-10, -10, -10), Vector(10, 10, 10), found, 0);
    EXPECT_EQ(found.size(), 1u);
    found.clear();
    mEnv->QueryBox(Vector(5000, 5000, 0), Vector(5010, 5010, 10), found, 0);
    EXPECT_TRUE(found.empty());
}

// ---- Traces ----

TEST_F(EnvironmentQueriesTest, TraceLineKeepsTheNearestBlockingHitOfTheMaskedOwners)
{
    EObject* near = AddBox(Vector(200, 0, 0), Vector(20, 100, 100));
    EObject* far = AddBox(Vector(400, 0, 0), Vector(20, 100, 100));
    // grass in between lets cars pass
    AddBox(Vector(100, 0, 0), Vector(20, 100, 100), "Grass");
    const Vector start(0, 0, 0);
    const Vector end(1000, 0, 0);

    EActor* hit = nullptr;
    Vector point;
    ASSERT_TRUE(mEnv->TraceLine(start, end, kTerrainCar, kActorObject, &hit, &point, nullptr, nullptr));
    EXPECT_EQ(hit, near);
    ExpectNear(point, Vector(190, 0, 0), "nearest face");

    // ignoring the near one finds the far one; ignoring both, nothing
    ASSERT_TRUE(mEnv->TraceLine(start, end, kTerrainCar, kActorObject, &hit, &point, near, nullptr));
    EXPECT_EQ(hit, far);
    ExpectNear(point, Vector(390, 0, 0), "far face");
    hit = nullptr;
    point = Vector(-1, -1, -1);
    EXPECT_FALSE(mEnv->TraceLine(start, end, kTerrainCar, kActorObject, &hit, &point, near, far));
    EXPECT_EQ(hit, nullptr);
    ExpectNear(point, Vector(-1, -1, -1), "untouched");

    // owners outside the mask do not count; civilians pass stone and grass
    EXPECT_FALSE(mEnv->TraceLine(start, end, kTerrainCar, kActorPerson, &hit, &point, nullptr, nullptr));
    EXPECT_FALSE(
        mEnv->TraceLine(start, end, kTerrainCivilian, kActorObject, nullptr, nullptr, nullptr, nullptr));
    // "anything" is stopped by the grass first
    ASSERT_TRUE(mEnv->TraceLine(start, end, kTerrainAnything, kActorObject | kActorPerson, nullptr, &point,
                                nullptr, nullptr));
    ExpectNear(point, Vector(90, 0, 0), "grass face");
}

// ---- Speed factors ----

TEST_F(EnvironmentQueriesTest, TheSpeedFactorOfAnObjectIsKeptForItsCell)
{
    // the area covers -10..30, the grid cell 0..64 holds both points
    MakeArea(-10, -10, 40, "Slow");
    Shape shape;
    EObject* car = Place(new EObject(MakePrototype({shape})), Vector(0, 0, 0));
    car->SetTerrainClass(kTerrainCar);
    EObject* other = Place(new EObject(MakePrototype({shape})), Vector(0, 0, 0));
    other->SetTerrainClass(kTerrainCar);

    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(car, Vector(10, 10, 10)), 0.25f);
    // the second point lies outside the area but in the same cell
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(car, Vector(50, 50, 10)), 0.25f);
    // another object, or another cell, is looked at afresh
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(other, Vector(50, 50, 10)), 1.0f);
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(car, Vector(50, 50, 10)), 1.0f);
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(car, Vector(100, 10, 10)), 1.0f);
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(car, Vector(10, 10, 10)), 0.25f);
    // the plain factor keeps no cache
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactor(kTerrainCar, Vector(50, 50, 10)), 1.0f);
}

TEST_F(EnvironmentQueriesTest, TheSpeedFactorIsForgottenWhenAreasOrItsObjectChange)
{
    Shape shape;
    EObject* car = Place(new EObject(MakePrototype({shape})), Vector(0, 0, 0));
    car->SetTerrainClass(kTerrainCar);
    mEnv->AddObject(car);
    const Vector at(10, 10, 10);

    // an area that comes after the answer
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(car, at), 1.0f);
    EVirtualObject* slow = MakeArea(-10, -10, 40, "Slow");
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(car, at), 0.25f);

    // an area that goes
    mEnv->RemoveVirtualObject(slow);
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(car, at), 1.0f);

    // an area whose terrain changes
    mEnv->AddVirtualObject(slow);
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(car, at), 0.25f);
    slow->SetTerrainType(BLString("Grass"));
    mEnv->UpdateObjectTerrain(slow);
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(car, at), 0.8f);

    // the environment cleared
    mEnv->Clear();
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(car, at), 1.0f);

    // the object leaving: its answer is not given again
    mEnv->AddVirtualObject(slow);
    mEnv->AddObject(car);
    const Vector outside(50, 50, 10);
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(car, at), 0.8f);
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(car, outside), 0.8f);
    // another object's removal keeps it
    EObject* stone = AddBox(Vector(500, 500, 0), Vector(10, 10, 10));
    mEnv->RemoveObject(stone);
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(car, outside), 0.8f);
    mEnv->RemoveObject(car);
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(car, outside), 1.0f);
}

TEST_F(EnvironmentQueriesTest, DiversAndDrowningPersonsMoveAtEightTenthsInWater)
{
    MakeArea(0, 0, 100, "Water");
    const Vector in(50, 50, 10);
    struct Case
    {
        const char* what;
        int32_t role;
        bool diver;
        int32_t movementClass;
        float factor;
    };
    const Case cases[] = {
        {"diver", kPersonRoleSquad, true, kTerrainSquad, 0.8f},
        {"squad member", kPersonRoleSquad, false, kTerrainSquad, 0.6f},
        {"diver class without the role", kPersonRoleSquad, false, kTerrainDiver, 0.3f},
        {"drowning", 4, false, kTerrainCivilian, 0.8f},
        {"civilian", kPersonRoleCivilian, false, kTerrainCivilian, 0.0f},
    };
    for (const Case& c : cases)
    {
        EPerson* person = AddPerson(Vector(50, 50, 0), c.role, c.movementClass);
        ASSERT_NE(person->GetRole(), nullptr) << c.what;
        person->GetRole()->mIsDiver = c.diver ? 1 : 0;
        EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(person, in), c.factor) << c.what;
        // outside the water nothing slows
        EXPECT_FLOAT_EQ(mEnv->GetSpeedFactorFor(person, Vector(500, 50, 10)), 1.0f) << c.what;
    }
}

// ---- Distances, containment and volumes by object ----

TEST_F(EnvironmentQueriesTest, TheNearestVolumeDistanceSkipsAreasAndUnregisteredObjects)
{
    Shape a;
    a.size = Vector(20, 20, 20);
    Shape b = a;
    b.position = Vector(100, 0, 0);
    EObject* pair = Place(new EObject(MakePrototype({a, b})), Vector(0, 0, 0));
    Vector offset;
    float distance = -1.0f;
    EXPECT_FALSE(mEnv->GetNearestVolumeDistance(pair, Vector(150, 0, 0), offset, &distance));
    mEnv->AddObject(pair);
    ASSERT_TRUE(mEnv->GetNearestVolumeDistance(pair, Vector(150, 0, 0), offset, &distance));
    ExpectNear(offset, Vector(40, 0, 0), "from the second box");
    EXPECT_FLOAT_EQ(distance, 40.0f);
    ASSERT_TRUE(mEnv->GetNearestVolumeDistance(pair, Vector(0, 0, 5), offset, nullptr));
    ExpectNear(offset, Vector(0, 0, 0), "inside");

    // placed elsewhere and turned a quarter: the second box stands at
    // (1000, 1100)
    ASSERT_TRUE(mEnv->GetNearestPlacedVolumeDistance(pair, Vector(1000, 1000, 0), TurnZ(kit::kPi / 2),
                                                     Vector(1000, 1150, 0), offset, &distance));
    ExpectNear(offset, Vector(0, 40, 0), "placed");
    EXPECT_NEAR(distance, 40.0f, 1e-3f);
    EObject* loose = Place(new EObject(MakePrototype({a})), Vector(0, 0, 0));
    EXPECT_FALSE(mEnv->GetNearestPlacedVolumeDistance(loose, Vector(0, 0, 0), Matrix3(), Vector(50, 0, 0),
                                                      offset, &distance));

    EVirtualObject* area = MakeArea(0, 0, 100, "Slow");
    EXPECT_FALSE(mEnv->GetNearestVolumeDistance(area, Vector(500, 0, 0), offset, &distance));
    EXPECT_FALSE(mEnv->GetNearestPlacedVolumeDistance(area, Vector(0, 0, 0), Matrix3(), Vector(500, 0, 0),
                                                      offset, &distance));

    // the volumes by object: an area gives none, unregistered objects none
    EXPECT_EQ(mEnv->GetCollisionObject(area), nullptr);
    EXPECT_EQ(mEnv->GetVolume(area, 0), nullptr);
    EXPECT_EQ(mEnv->GetVolumeCount(area), 1);
    EXPECT_EQ(mEnv->GetCollisionObject(loose), nullptr);
    EXPECT_EQ(mEnv->GetVolumeCount(loose), 0);
    EXPECT_EQ(mEnv->GetCollisionObject(pair), mEnv->GetVolumes(pair)->front());
    EXPECT_EQ(mEnv->GetVolume(pair, 1), mEnv->GetVolumes(pair)->back());
    EXPECT_EQ(mEnv->GetVolume(pair, 2), nullptr);
    EXPECT_EQ(mEnv->GetVolume(pair, -1), nullptr);
    EXPECT_EQ(mEnv->GetVolumeCount(pair), 2);
}

TEST_F(EnvironmentQueriesTest, ContainmentIsFoundInMapOrderInTwoOrThreeDimensions)
{
    Shape shape;
    EPrototype* prototype = MakePrototype({shape});
    const OrientedBox contvol(Vector(100, 50, 20), Vector(0, 0, 20), Matrix3());
    prototype->SetCollisionBox(&contvol);
    EObject* first = Place(new EObject(prototype), Vector(0, 0, 0));
    EObject* second = Place(new EObject(prototype), Vector(50, 0, 0));
    // registered the other way round: the map walks by identifier
    mEnv->AddObject(second);
    mEnv->AddObject(first);

    EXPECT_EQ(mEnv->FindContainmentAt(Vector(60, 0, 0)), first);
    EXPECT_EQ(mEnv->FindContainmentAt(Vector(120, 0, 0)), second);
    EXPECT_EQ(mEnv->FindContainmentAt(Vector(160, 0, 0)), nullptr);
    EXPECT_EQ(mEnv->FindContainmentAt(Vector(0, 60, 0)), nullptr);
    // far above: in the outline, not in the box
    EXPECT_EQ(mEnv->FindContainmentAt(Vector(60, 0, 500)), first);
    EXPECT_EQ(mEnv->FindContainmentAt3D(Vector(60, 0, 500)), nullptr);
    EXPECT_EQ(mEnv->FindContainmentAt3D(Vector(60, 0, 30)), first);
    EXPECT_EQ(mEnv->FindContainmentAt3D(Vector(120, 0, 30)), second);

    mEnv->RemoveObject(first);
    EXPECT_EQ(mEnv->FindContainmentAt(Vector(60, 0, 0)), second);
}

} // namespace
