// Collision volumes: kinds and terrain from the owner, stamps, identifiers,
// the prism of a virtual object, box placement and tests, merging, records
// and debug drawing.

#include "game/router/ECollisionObject.h"

#include "../SceneTestFixture.h"
#include "game/controller/Game.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/router/RouterDebugDraw.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototype.h"
#include "game/scene/ETerrainTable.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/EMemoryArchive.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using kit::Matrix3;
using kit::Vector;

constexpr float kPi = 3.14159265f;

// Turns counter-clockwise about z: at a quarter turn (1, 0, 0) becomes (0, 1, 0). Four elements
// are written and the other five rely on a default matrix being the identity.
Matrix3 TurnZ(float radians)
{
    Matrix3 r;
    r(0, 0) = std::cos(radians);
    r(0, 1) = -std::sin(radians);
    r(1, 0) = std::sin(radians);
    r(1, 1) = std::cos(radians);
    return r;
}

// The w component is not compared, so a test that depends on it has to check it separately, as the
// merge test does for the half extents.
void ExpectNear(const Vector& got, const Vector& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

// Walks the nine elements in storage order. The tolerance is tighter than for positions because
// the elements of a rotation lie between -1 and 1.
void ExpectNear(const Matrix3& got, const Matrix3& want, const std::string& what)
{
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_NEAR(got.m[i], want.m[i], 1e-4f) << what << " element " << i;
}

// A box of the given half extents at the centre, unturned, without owner.
ECollisionBox PlainBox(const Vector& half, const Vector& centre, const Matrix3& rotation = Matrix3())
{
    // Without an owner the box has kind 0, an empty terrain name and zero speed values. Tests that
    // need speeds give it a type through SetTerrainType afterwards.
    return ECollisionBox(half, centre, rotation, Vector(0, 0, 0), Matrix3(), nullptr, false);
}

// Records what the debug views draw; a fixed screen of 800 x 600 where a
// point projects to its own x and y, unless it has z below -1000 (behind
// the camera).
class RecordingDraw : public IRouterDebugDraw
{
public:
    struct Line
    {
        Vector a;
        Vector b;
        uint32_t color;
        float width;
    };

    void DrawLine(const Vector& start, const Vector& end, uint32_t color, float width) override
    {
        lines.push_back({start, end, color, width});
    }
    void DrawText3D(const Vector& position, const std::string& text, uint32_t color) override
    {
        (void)color;
        texts.emplace_back(text);
        textAt.push_back(position);
    }
    bool Project2D(const Vector& world, float& x, float& y) const override
    {
        // On false x and y stay as the caller set them, so they may be read only after a
        // successful projection.
        if (world.z < -1000.0f)
            return false;
        x = world.x;
        y = world.y;
        return true;
    }
    Vector GetCameraPosition() const override { return Vector(0, 0, 1000); }
    void GetScreenSize(int32_t& width, int32_t& height) const override
    {
        width = 800;
        height = 600;
    }

    // Lines are told apart by colour alone. That separates the twelve edges of a box from the four
    // lines of its outline as long as the two differ in colour; parts drawn in the same colour add
    // up.
    int32_t CountColor(uint32_t color) const
    {
        int32_t n = 0;
        for (const Line& line : lines)
            n += line.color == color ? 1 : 0;
        return n;
    }

    std::vector<Line> lines;
    std::vector<std::string> texts;
    std::vector<Vector> textAt;
};

// A box whose test mode against prisms is set (a box gets one only from a
// record otherwise).
class ModeBox : public ECollisionBox
{
public:
    // The copy keeps the identifier, placement and terrain of the given box, and the mode is
    // changed only after the copy, so the result differs from its source in nothing but the mode.
    ModeBox(const ECollisionBox& box, int32_t mode) : ECollisionBox(box) { mVirtualTestMode = mode; }
};

class CollisionVolumeTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Tests reset the identifier counter to numbers of their choice. It is saved here and put
        // back in TearDown, so those numbers do not leak into later tests.
        mSavedCounter = ECollisionObject::GetIdCounter();
    }
    void TearDown() override
    {
        // The drawing test installs a lookup that captures one of its local objects by reference,
        // so it must be removed once that test has ended. The terrain table is shared as well;
        // Destroy is also reached by tests that loaded no table or have already destroyed it.
        ERouteFinder::GetInstance()->SetContainmentLookup(nullptr);
        ETerrainTable::Destroy();
        ECollisionObject::ResetIdCounter(mSavedCounter);
        SceneTest::TearDown();
    }

    // Terrain types: a helicopter pad ban, three burn stages and an area.
    void LoadTerrains(bool withNoLanding)
    {
        // Speeds that a terrain does not list are read as 0, which several tests rely on: "Intact"
        // sets car and civilian only, so another movement class gets 0 from it. Without the first
        // entry the landing ban cannot be found by name.
        std::string xml = "<terrains>\n";
        if (withNoLanding)
            xml += "  <terrain name=\"No helicopter landing\"><car value=\"0.25\"/>"
                   "<helilanding value=\"0\"/><civilian value=\"0.5\"/></terrain>\n";
        xml += "  <terrain name=\"Intact\"><car value=\"1\"/><civilian value=\"2\"/></terrain>\n"
               "  <terrain name=\"Half\"><car value=\"3\"/></terrain>\n"
               "  <terrain name=\"Burned\"><car value=\"4\"/><forcestreet value=\"7\"/></terrain>\n"
               "  <terrain name=\"Swamp\"><car value=\"0.1\"/><boat value=\"0.9\"/></terrain>\n"
               "</terrains>\n";
        mDir.Write("terrain.xml", xml);
        ETerrainTable* table = ETerrainTable::Create();
        // A failed ASSERT leaves this helper only, not the test that called it. The test then runs
        // on and its own terrain checks fail too.
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(table->Load(PathOf("terrain.xml").ToNarrow().GetText()));
    }

    EPrototype& StagePrototype()
    {
        // The fixture owns the prototype, which lives until the fixture is destroyed after
        // TearDown, so objects in the scene may still use it while they are cleared. A second call
        // in one test would destroy the prototype handed out first.
        mPrototype =
            std::make_unique<EPrototype>(EPrototype::kTypeObject, BLWString(u"mod:Prototypes/Objects"),
                                         BLWString(u"Crate"), BLWString(u"mod:Prototypes/Objects/crate.k7p"));
        mPrototype->SetTerrainTypeName(0, BLString("Intact"));
        mPrototype->SetTerrainTypeName(1, BLString("Half"));
        mPrototype->SetTerrainTypeName(2, BLString("Burned"));
        return *mPrototype;
    }

    // An area over the points (in the given order) with the height.
    EVirtualObject* MakeArea(const std::vector<Vector>& points, float height, const char* terrain = "Swamp")
    {
        auto* area = new EVirtualObject();
        EPolygon& polygon = area->GetOutline();
        for (const Vector& p : points)
            polygon.AddPoint(p.x, p.y, p.z, false);
        // The outline is closed and its bounds are computed once the points are in, before a prism
        // is built from the area. The order of the points is kept as given, so a caller chooses
        // the winding. The area goes into the scene, and callers do not delete it.
        polygon.SetClosed(true);
        polygon.RecalcBounds();
        area->SetTerrainType(BLString(terrain));
        area->SetHeight(height);
        EXPECT_EQ(mScene->AddActor(area, false), area);
        return area;
    }

    // The square 0..100 on the ground, 50 high.
    EVirtualObject* SquareArea(float height = 50.0f)
    {
        return MakeArea({Vector(0, 0, 0), Vector(100, 0, 0), Vector(100, 100, 0), Vector(0, 100, 0)}, height);
    }

    int32_t mSavedCounter = 0;
    std::unique_ptr<EPrototype> mPrototype;
};

// ---- Kinds, terrain and stamps ----

TEST_F(CollisionVolumeTest, KindFollowsTheOwnerTypeAndItsKinematicFlag)
{
    LoadTerrains(true);
    EPerson person;
    EVehicle vehicle;
    EObject object;
    EPerson ignored;
    EVehicle kinematic;
    kinematic.mKinematic = true;
    EVirtualObject* area = SquareArea();
    struct Case
    {
        const char* name;
        EActor* owner;
        bool ignoreOwner;
        int32_t kind;
    };
    // The expected kinds are 0 for a plain object, a missing owner or an ignored one, 1 for a
    // person or vehicle that takes part in collision, 2 for one that does not, and 3 for a virtual
    // object, even when its volume is a box.
    const Case cases[] = {
        {"no owner", nullptr, false, 0},        {"person", &person, false, 1},
        {"vehicle", &vehicle, false, 1},        {"kinematic vehicle", &kinematic, false, 2},
        {"object", &object, false, 0},          {"ignored owner", &ignored, true, 0},
        {"virtual object box", area, false, 3},
    };
    for (const Case& c : cases)
    {
        ECollisionBox box(Vector(1, 1, 1), Vector(0, 0, 0), Matrix3(), Vector(0, 0, 0), Matrix3(), c.owner,
                          c.ignoreOwner);
        EXPECT_EQ(box.GetKind(), c.kind) << c.name;
        // Ignoring the owner affects the kind, not the link: the box still returns the ignored
        // person as its owner.
        EXPECT_EQ(box.GetOwner(), c.owner) << c.name;
    }
    EXPECT_EQ(ECollisionVObject(area).GetKind(), 3);

    // a unit whose prototype has no collision counts as without collision
    EPersonPrototype ghostly(BLWString(), BLWString(u"ghost"), BLWString(u"ghost.k7p"));
    ghostly.mCollision = false;
    EPerson ghost(&ghostly);
    EXPECT_FALSE(OwnerHasCollisionFlag(&ghost));
    EXPECT_TRUE(OwnerHasCollisionFlag(&person));
    EXPECT_EQ(
        ECollisionBox(Vector(1, 1, 1), Vector(0, 0, 0), Matrix3(), Vector(0, 0, 0), Matrix3(), &ghost, false)
            .GetKind(),
        2);

    // the kind is computed again when asked
    ECollisionBox box(Vector(1, 1, 1), Vector(0, 0, 0), Matrix3(), Vector(0, 0, 0), Matrix3(), &vehicle,
                      false);
    vehicle.mKinematic = true;
    // GetKind answers with the stored value, so changing the vehicle's flag alone leaves it at 1.
    // OnLoaded reads the owner again and brings it to 2.
    EXPECT_EQ(box.GetKind(), 1);
    box.OnLoaded();
    EXPECT_EQ(box.GetKind(), 2);
}

TEST_F(CollisionVolumeTest, DronesTakeNoHelicopterLandingWhenTheTableHasIt)
{
    // With the landing ban in the table both function types take its name and its speeds. Without
    // it the box gets an empty name and zeros, not the terrain of some other source.
    for (bool present : {true, false})
    {
        LoadTerrains(present);
        for (int32_t type : {303, 411})
        {
            EVehicle drone;
            drone.SetFunctionType(type);
            ECollisionBox box(Vector(10, 10, 5), Vector(0, 0, 0), TurnZ(0.3f), Vector(0, 0, 0), Matrix3(),
                              &drone, false);
            const std::string what = std::to_string(type) + (present ? " present" : " missing");
            EXPECT_TRUE(box.HasFixedRotation()) << what;
            if (present)
            {
                EXPECT_STREQ(box.GetTerrainName().GetText(), "No helicopter landing") << what;
                EXPECT_FLOAT_EQ(box.GetSpeedValueAt(kTerrainCar), 0.25f) << what;
                EXPECT_FLOAT_EQ(box.GetSpeedValueAt(kTerrainCivilian), 0.5f) << what;
            }
            else
            {
                EXPECT_TRUE(box.GetTerrainName().IsEmpty()) << what;
                for (float value : box.GetSpeedValues())
                    EXPECT_EQ(value, 0.0f) << what;
            }
        }
        // The table is destroyed at the end of each round so that the next one starts from a new
        // table, in which the ban is really missing.
        ETerrainTable::Destroy();
    }
    // other function types keep their box turning with them
    EVehicle truck;
    truck.SetFunctionType(8);
    EXPECT_FALSE(
        ECollisionBox(Vector(1, 1, 1), Vector(0, 0, 0), Matrix3(), Vector(0, 0, 0), Matrix3(), &truck, false)
            .HasFixedRotation());
}

TEST_F(CollisionVolumeTest, TerrainComesFromTheBurnStageTheAreaOrTheGivenType)
{
    LoadTerrains(true);
    EObject object(&StagePrototype());
    struct Case
    {
        int32_t stage;
        const char* name;
        float car;
    };
    // stage 1 the first, 2 the second, any other the third
    for (const Case& c :
         {Case{1, "Intact", 1.0f}, Case{2, "Half", 3.0f}, Case{4, "Burned", 4.0f}, Case{3, "Burned", 4.0f}})
    {
        // The stage is set before the box is made, because the box takes over the name and the
        // speeds when it is constructed. That is why each case builds its own box.
        object.SetBurnStage(c.stage, 1);
        ECollisionBox box(Vector(1, 1, 1), Vector(0, 0, 0), Matrix3(), Vector(0, 0, 0), Matrix3(), &object,
                          false);
        EXPECT_STREQ(box.GetTerrainName().GetText(), c.name) << c.stage;
        EXPECT_FLOAT_EQ(box.GetSpeedValueAt(kTerrainCar), c.car) << c.stage;
    }

    // a virtual object's own record
    EVirtualObject* area = SquareArea();
    ECollisionVObject prism(area);
    EXPECT_STREQ(prism.GetTerrainName().GetText(), "Swamp");
    EXPECT_FLOAT_EQ(prism.GetSpeedValueAt(kTerrainBoat), 0.9f);

    // a given type wins; none on a box without owner clears everything
    ECollisionBox box(Vector(1, 1, 1), Vector(0, 0, 0), Matrix3(), Vector(0, 0, 0), Matrix3(), &object,
                      false);
    // The object is still at stage 3, whose terrain is "Burned", so reading "Swamp" afterwards
    // shows that the given type goes before the owner's.
    box.SetTerrainType(&object, ETerrainTable::GetInstance()->GetTerrainType("Swamp"));
    EXPECT_STREQ(box.GetTerrainName().GetText(), "Swamp");
    box.SetTerrainType(nullptr, nullptr);
    EXPECT_TRUE(box.GetTerrainName().IsEmpty());
    EXPECT_EQ(box.GetSpeedValueAt(kTerrainCar), 0.0f);
    // an ignored owner gives nothing either
    ECollisionBox ignoring(Vector(1, 1, 1), Vector(0, 0, 0), Matrix3(), Vector(0, 0, 0), Matrix3(), &object,
                           true);
    EXPECT_TRUE(ignoring.GetTerrainName().IsEmpty());
}

TEST_F(CollisionVolumeTest, SpeedValueByTheActorsMovementClass)
{
    LoadTerrains(true);
    ECollisionBox box = PlainBox(Vector(1, 1, 1), Vector(0, 0, 0));
    box.SetTerrainType(nullptr, ETerrainTable::GetInstance()->GetTerrainType("Intact"));
    EPerson person;
    person.SetTerrainClass(kTerrainCivilian);
    EVehicle vehicle;
    vehicle.SetTerrainClass(kTerrainCar);
    EObject object;
    EVirtualObject* area = SquareArea();
    // The box has no owner here; the class of the actor that asks selects the value. The person's
    // civilian class reads 2 and the vehicle's car class reads 1 from the same terrain.
    EXPECT_FLOAT_EQ(box.GetSpeedValue(&person), 2.0f);
    EXPECT_FLOAT_EQ(box.GetSpeedValue(&vehicle), 1.0f);
    // class 0 of a plain object: "anything", not set in "Intact"
    EXPECT_EQ(box.GetSpeedValue(&object), 0.0f);
    object.SetTerrainClass(kTerrainCar);
    EXPECT_FLOAT_EQ(box.GetSpeedValue(&object), 1.0f);
    // A virtual object and a null actor both get 0. The call with null is allowed and needs no
    // check by the caller.
    EXPECT_EQ(box.GetSpeedValue(area), 0.0f);
    EXPECT_EQ(box.GetSpeedValue(nullptr), 0.0f);
}

TEST_F(CollisionVolumeTest, StampIsTheControllersTickCounter)
{
    // No game has been started yet, so there is no tick to read and the stamp is 0.
    ECollisionBox before = PlainBox(Vector(1, 1, 1), Vector(0, 0, 0));
    EXPECT_EQ(before.GetStamp(), 0u);

    QOR::Game* game = StartGame(0);
    game->SetTick(1234);
    ECollisionBox box = PlainBox(Vector(1, 1, 1), Vector(0, 0, 0));
    EXPECT_EQ(box.GetStamp(), 1234u);
    // placement touches; the fast placement does not
    game->SetTick(1300);
    // PlaceFast moves the box without renewing the stamp, so the 1234 from its construction stays.
    // Code that compares stamps to notice changes will not see this kind of move.
    box.PlaceFast(Vector(5, 0, 0), Matrix3());
    EXPECT_EQ(box.GetStamp(), 1234u);
    box.SetPosition(Vector(6, 0, 0), false);
    EXPECT_EQ(box.GetStamp(), 1300u);
    game->SetTick(1400);
    box.SetExtents(Vector(2, 2, 2), false);
    EXPECT_EQ(box.GetStamp(), 1400u);

    QOR::Game::Destroy();
    // Touch reads the counter anew at each call. With the game gone the stamp becomes 0 and does
    // not stay at 1400.
    box.Touch();
    EXPECT_EQ(box.GetStamp(), 0u);
}

// ---- Identifiers ----

TEST_F(CollisionVolumeTest, IdentifiersCountUpAndLoadingRaisesTheCounter)
{
    // The counter holds the number given out last, so after a reset to 10 the next two volumes get
    // 11 and 12.
    ECollisionObject::ResetIdCounter(10);
    ECollisionBox a = PlainBox(Vector(1, 1, 1), Vector(0, 0, 0));
    ECollisionBox b = PlainBox(Vector(1, 1, 1), Vector(0, 0, 0));
    EXPECT_EQ(a.GetId(), 11);
    EXPECT_EQ(b.GetId(), 12);
    EXPECT_EQ(ECollisionBox().GetId(), 0);
    // a copy is the same volume
    EXPECT_EQ(ECollisionBox(a).GetId(), 11);

    ECollisionObject::ResetIdCounter(500);
    ECollisionBox saved = PlainBox(Vector(1, 1, 1), Vector(0, 0, 0));
    ASSERT_EQ(saved.GetId(), 501);
    EMemoryArchive out;
    ASSERT_TRUE(saved.SerializeTo(&out));

    // The counter is set below the saved 501 on purpose. Reading the record must lift it to at
    // least 501, or a box made later could be given an identifier that is already in use.
    ECollisionObject::ResetIdCounter(20);
    EMemoryArchive in(*out.GetStream());
    ECollisionBox loaded;
    ASSERT_TRUE(loaded.SerializeFrom(&in));
    EXPECT_EQ(loaded.GetId(), 501);
    EXPECT_GT(PlainBox(Vector(1, 1, 1), Vector(0, 0, 0)).GetId(), 501);

    // a lower loaded identifier leaves the counter
    ECollisionObject::ResetIdCounter(900);
    EMemoryArchive again(*out.GetStream());
    // The same volume is read once more, now with the counter above its identifier. Loading only
    // raises the counter: lowering it from 900 to 501 would let the numbers between be handed out
    // twice.
    ASSERT_TRUE(loaded.SerializeFrom(&again));
    EXPECT_EQ(ECollisionObject::GetIdCounter(), 900);
}

// ---- The prism ----

TEST_F(CollisionVolumeTest, PrismOutlineIsCounterClockwiseAtHalfHeight)
{
    // clockwise, with one point raised
    EVirtualObject* area =
        MakeArea({Vector(0, 0, 10), Vector(0, 100, 0), Vector(100, 100, 0), Vector(100, 0, 0)}, 40.0f);
    ECollisionVObject prism(area);
    const ERouterPolygon& outline = prism.GetOutline();
    ASSERT_EQ(outline.GetVertexCount(), 4);
    // A positive area is the sign of a counter-clockwise outline. The points were given clockwise,
    // so the prism must have reversed them.
    EXPECT_GT(outline.GetArea(), 0.0f);
    // reversed order, each at z + h / 2
    ExpectNear(outline.GetVertex(0), Vector(100, 0, 20), "first");
    // The raised point came first and is last after the reversal. Its height is its own 10 plus
    // half of 40, which makes 30, while the points on the ground get 20.
    ExpectNear(outline.GetVertex(3), Vector(0, 0, 30), "last");
    // The bounds cover the full height and not the half height of the outline: they start at the
    // lowest point, 0, and end at 10 + 40 = 50.
    ExpectNear(prism.GetBoundsMin(), Vector(0, 0, 0), "min");
    // the highest point plus the height
    ExpectNear(prism.GetBoundsMax(), Vector(100, 100, 50), "max");
    EXPECT_FALSE(prism.IsConcave());

    // a counter-clockwise outline keeps its order
    ECollisionVObject same(
        MakeArea({Vector(0, 0, 0), Vector(100, 0, 0), Vector(100, 100, 0), Vector(0, 100, 0)}, 40.0f));
    ExpectNear(same.GetOutline().GetVertex(1), Vector(100, 0, 20), "kept");
}

TEST_F(CollisionVolumeTest, ThreePointPrismIsNeverConcaveAnLShapeIs)
{
    // The triangle is given clockwise, so this also passes through the reversal before the concave
    // test.
    ECollisionVObject triangle(MakeArea({Vector(0, 0, 0), Vector(0, 100, 0), Vector(100, 0, 0)}, 10.0f));
    EXPECT_EQ(triangle.GetOutline().GetVertexCount(), 3);
    EXPECT_FALSE(triangle.IsConcave());
    // The notch of the L is at (50, 50), the one corner where the outline turns the other way.
    ECollisionVObject shape(MakeArea({Vector(0, 0, 0), Vector(100, 0, 0), Vector(100, 50, 0),
                                      Vector(50, 50, 0), Vector(50, 100, 0), Vector(0, 100, 0)},
                                     10.0f));
    EXPECT_TRUE(shape.IsConcave());
}

TEST_F(CollisionVolumeTest, PrismPointAndSegmentTestsByHeight)
{
    ECollisionVObject prism(SquareArea(50.0f));
    EXPECT_TRUE(prism.ContainsPoint(Vector(50, 50, 25)));
    EXPECT_FALSE(prism.ContainsPoint(Vector(50, 50, 51)));
    EXPECT_FALSE(prism.ContainsPoint(Vector(150, 50, 25)));

    struct Case
    {
        const char* name;
        Vector start;
        Vector end;
        bool hits;
        Vector at;
    };
    const Case cases[] = {
        // parallel to the y axis, crossing the bottom edge at height 20
        {"parallel to y", Vector(50, -100, 20), Vector(50, 50, 20), true, Vector(50, 0, 20)},
        // rising: at the edge a third of the way, 10 + 90 / 3
        {"rising", Vector(50, -50, 10), Vector(50, 100, 100), true, Vector(50, 0, 40)},
        {"above", Vector(50, -100, 60), Vector(50, 50, 60), false, Vector()},
        {"beside", Vector(150, -100, 20), Vector(150, 50, 20), false, Vector()},
    };
    for (const Case& c : cases)
    {
        Vector hit(-1, -1, -1);
        // The hit point is optional: each case is asked once with it and once with null, and both
        // calls must give the same answer. The point is compared only for cases that hit.
        EXPECT_EQ(prism.IntersectsSegment(c.start, c.end, &hit), c.hits) << c.name;
        if (c.hits)
            ExpectNear(hit, c.at, c.name);
        EXPECT_EQ(prism.IntersectsSegment(c.start, c.end, nullptr), c.hits) << c.name;
    }

    // boxes inside and across
    EXPECT_TRUE(prism.ContainsBox(OrientedBox(Vector(10, 10, 10), Vector(50, 50, 20), Matrix3())));
    // The whole box has to lie inside. This one reaches from 85 to 105 in x and so crosses the
    // edge at 100, although its centre is inside.
    EXPECT_FALSE(prism.ContainsBox(OrientedBox(Vector(10, 10, 10), Vector(95, 50, 20), Matrix3())));
    // Here the footprint fits, but the box reaches from 35 to 55 in z and passes the top of the
    // prism at 50.
    EXPECT_FALSE(prism.ContainsBox(OrientedBox(Vector(10, 10, 10), Vector(50, 50, 45), Matrix3())));
}

// ---- The box ----

TEST_F(CollisionVolumeTest, PersonBoxKeepsItsRotationOthersTurnWithTheOwner)
{
    EPerson person;
    EObject object;
    const Vector offset(10, 0, 5);
    const Matrix3 turned = TurnZ(kPi / 2.0f);

    ECollisionBox personBox(Vector(20, 20, 90), Vector(0, 0, 0), Matrix3(), offset, Matrix3(), &person,
                            false);
    ASSERT_TRUE(personBox.HasFixedRotation());
    personBox.SetTransform(Vector(100, 200, 0), turned, true);
    // the offset turns with the box's own rotation, which stays
    ExpectNear(personBox.GetBox().GetCenter(), Vector(110, 200, 5), "person centre");
    ExpectNear(personBox.GetBox().GetRotation(), Matrix3(), "person rotation");
    // The last argument decides about the outline: with true it is left marked dirty until
    // GetFootprint is called, with false, as for the object below, it is not dirty after the call.
    EXPECT_TRUE(personBox.IsFootprintDirty());

    ECollisionBox objectBox(Vector(20, 20, 90), Vector(0, 0, 0), Matrix3(), offset, TurnZ(0.1f), &object,
                            false);
    ASSERT_FALSE(objectBox.HasFixedRotation());
    objectBox.SetTransform(Vector(100, 200, 0), turned, false);
    // The object's offset turns with its owner: a quarter turn takes (10, 0, 5) to (0, 10, 5),
    // which puts the centre at y 210. The person's box above kept its offset along x and moved to
    // 110 there.
    ExpectNear(objectBox.GetBox().GetCenter(), Vector(100, 210, 5), "object centre");
    ExpectNear(objectBox.GetBox().GetRotation(), turned * TurnZ(0.1f), "object rotation");
    EXPECT_FALSE(objectBox.IsFootprintDirty());
}

TEST_F(CollisionVolumeTest, PlacementOperationsMoveCentreAndRotation)
{
    EObject object;
    const Matrix3 owner = TurnZ(kPi / 2.0f);
    ECollisionBox box(Vector(10, 5, 5), Vector(0, 0, 0), Matrix3(), Vector(20, 0, 0), Matrix3(), &object,
                      false);
    box.SetTransform(Vector(100, 100, 0), owner, false);
    // The quarter turn of the owner carries the offset of 20 from x to y, so the centre goes from
    // (100, 100, 0) to (100, 120, 0).
    ExpectNear(box.GetBox().GetCenter(), Vector(100, 120, 0), "placed");

    box.SetLocalOffset(Vector(30, 0, 0), true);
    ExpectNear(box.GetBox().GetCenter(), Vector(100, 130, 0), "offset");
    EXPECT_TRUE(box.IsFootprintDirty());

    // the owner's placement stays; the box turns about it
    box.SetLocalRotation(TurnZ(kPi / 2.0f), false);
    // The offset is turned by the owner's rotation and not by the local one, so the centre stays
    // at y 130. The two quarter turns add up to the half turn expected next.
    ExpectNear(box.GetBox().GetCenter(), Vector(100, 130, 0), "local rotation centre");
    ExpectNear(box.GetBox().GetRotation(), TurnZ(kPi), "local rotation");
    // the next transform uses the new local rotation
    box.SetTransform(Vector(0, 0, 0), Matrix3(), false);
    ExpectNear(box.GetBox().GetRotation(), TurnZ(kPi / 2.0f), "transform after local rotation");
    ExpectNear(box.GetBox().GetCenter(), Vector(30, 0, 0), "transform centre");

    // the fast placement leaves the outline as it was
    const ERouterPolygon before = box.GetFootprint();
    ASSERT_FALSE(box.IsFootprintDirty());
    box.PlaceFast(Vector(500, 0, 0), Matrix3());
    EXPECT_FALSE(box.IsFootprintDirty());
    // The new position plus the offset of 30 gives 530. After such a move the box and its outline
    // no longer agree, and nothing marks the outline as old, so code that needs it has to go
    // through a placement that does.
    ExpectNear(box.GetBox().GetCenter(), Vector(530, 0, 0), "fast");
    ExpectNear(box.GetOutline().GetVertex(0), before.GetVertex(0), "outline kept");
    // SetCenter marks it dirty and the next footprint follows
    box.SetCenter(Vector(1000, 0, 0));
    EXPECT_TRUE(box.IsFootprintDirty());
    // GetFootprint rebuilds a dirty outline before it returns it and clears the mark, whereas
    // GetOutline hands out what is stored. The box is at most 10 wide to either side of 1000, so
    // each corner lies well above 900.
    EXPECT_GT(box.GetFootprint().GetVertex(0).x, 900.0f);
    EXPECT_FALSE(box.IsFootprintDirty());
}

TEST_F(CollisionVolumeTest, FootprintIsTheHullOfTheCornersKeepingTheirHeights)
{
    // The centre is at z 30 and the half height is 10, so the corners lie at 20 and 40.
    ECollisionBox box = PlainBox(Vector(50, 20, 10), Vector(100, 100, 30), TurnZ(kPi / 4.0f));
    const ERouterPolygon& outline = box.GetFootprint();
    // The eight corners fall on four points when seen from above. Each point keeps the height of
    // one of the two corners there, and the test accepts either.
    ASSERT_EQ(outline.GetVertexCount(), 4);
    EXPECT_NEAR(outline.GetArea(), 4 * 50 * 20, 1.0f);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(std::fabs(outline.GetVertex(i).z - 20.0f) < 1e-3f ||
                    std::fabs(outline.GetVertex(i).z - 40.0f) < 1e-3f);
}

TEST_F(CollisionVolumeTest, SegmentAndFootprintDistances)
{
    ECollisionBox box = PlainBox(Vector(10, 10, 10), Vector(0, 0, 0));
    struct Case
    {
        const char* name;
        Vector start;
        Vector end;
        float distance;
    };
    // Both ends may lie outside and still give 0 when the segment crosses the box. The one passing
    // at y 30 is 20 away from the side at y 10. The far ends in the first two cases show that
    // distance outside does not matter once one end is inside.
    const Case cases[] = {
        {"one end inside, the other far", Vector(0, 0, 0), Vector(5000, 0, 0), 0.0f},
        {"end inside", Vector(5000, 5000, 0), Vector(5, 5, 0), 0.0f},
        {"passing beside", Vector(-100, 30, 0), Vector(100, 30, 0), 20.0f},
        {"crossing through", Vector(-100, 0, 0), Vector(100, 0, 0), 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(box.GetSegmentDistance(c.start, c.end), c.distance, 1e-3f) << c.name;
    // an outline without points (a box always has its corners' hull)
    EXPECT_EQ(ECollisionVObject().GetSegmentDistance(Vector(0, 0, 0), Vector(1, 0, 0)), 1e30f);

    Vector nearest;
    // A point within the outline has distance 0 even though its height differs from that of the
    // corners; height enters only for points outside.
    EXPECT_EQ(box.GetFootprintDistance(Vector(1, 1, 0), &nearest), 0.0f);
    // the outline keeps the upper corners' height
    EXPECT_NEAR(box.GetFootprintDistance(Vector(30, 0, 10), &nearest), 20.0f, 1e-3f);
    // The nearest point lies on the side at x 10, straight across from x 30, which gives the 20
    // checked above. The point was put at z 10 so that no difference in height adds to it.
    EXPECT_NEAR(nearest.x, 10.0f, 1e-3f);
    EXPECT_NEAR(nearest.y, 0.0f, 1e-3f);
}

TEST_F(CollisionVolumeTest, BoxAgainstPrismByTestMode)
{
    // 0..100 on the ground, 50 high
    ECollisionVObject prism(SquareArea(50.0f));
    ECollisionBox inside = PlainBox(Vector(5, 5, 5), Vector(50, 50, 20));
    // This box spans 90 to 130 in x, so the corners at 90 are inside the prism while its centre at
    // 110 is outside.
    ECollisionBox corner = PlainBox(Vector(20, 20, 20), Vector(110, 50, 20));
    ECollisionBox outside = PlainBox(Vector(5, 5, 5), Vector(200, 50, 20));
    // a wide box whose corners all lie outside and whose centre lies below
    // the prism, but which holds the prism's outline points (at z 25)
    ECollisionBox around = PlainBox(Vector(200, 200, 40), Vector(50, 50, -10));
    EXPECT_TRUE(inside.Intersects(prism));
    EXPECT_TRUE(corner.Intersects(prism));
    EXPECT_FALSE(outside.Intersects(prism));
    // A box as constructed does not try the prism's outline points, so the overlap is reported as
    // none even though the box encloses them. A caller that needs this case must use mode 1.
    EXPECT_FALSE(around.Intersects(prism));

    // mode 1 also tests the outline points (at half height, 25) first
    ModeBox aroundMode1(around, 1);
    EXPECT_TRUE(aroundMode1.Intersects(prism));
    // The small box holds none of the outline points, which lie at the corners of the area. That
    // it still meets the prism shows that mode 1 goes on to the ordinary test when the first one
    // finds nothing.
    ModeBox insideMode1(inside, 1);
    EXPECT_TRUE(insideMode1.Intersects(prism));
    // any other mode never meets a prism, even lying inside it
    for (int32_t mode : {2, -1})
    {
        EXPECT_FALSE(ModeBox(inside, mode).Intersects(prism)) << mode;
        EXPECT_FALSE(ModeBox(around, mode).Intersects(prism)) << mode;
    }
    // boxes meet boxes whatever their mode
    EXPECT_TRUE(ModeBox(inside, 2).Intersects(PlainBox(Vector(5, 5, 5), Vector(55, 50, 20))));
    EXPECT_FALSE(inside.Intersects(outside));
}

TEST_F(CollisionVolumeTest, TouchingBoxesMergeIntoOneOfTwiceTheLength)
{
    EObject owner;
    owner.SetPosition(Vector(40, 0, 0));
    const Matrix3 turn = TurnZ(0.5f);
    const Vector axis = turn * Vector(1, 0, 0);
    // The centres are 50 either side of the origin along the turned x axis, and each box reaches
    // 50 along it, so the two touch at the origin.
    ECollisionBox a(Vector(50, 10, 5), axis * -50.0f, turn, Vector(0, 0, 0), Matrix3(), &owner, false);
    ECollisionBox b(Vector(50, 10, 5), axis * 50.0f, turn, Vector(0, 0, 0), Matrix3(), &owner, false);
    // Only b is given a terrain. This tells the two apart after the merge, where the terrain of
    // the first argument is taken over.
    a.SetTerrainType(nullptr, nullptr);
    LoadTerrains(false);
    b.SetTerrainType(nullptr, ETerrainTable::GetInstance()->GetTerrainType("Half"));

    Vector half;
    float area = 0.0f;
    // The function only measures: it returns the full volume of the box that would result and
    // fills in its half extents and the area of its horizontal face. Here that is 200 x 20 x 10 =
    // 40000 and 200 x 20 = 4000.
    const float volume = ECollisionBox::MergedBoxVolume(a, b, &half, &area);
    ExpectNear(half, Vector(100, 10, 5), "half extents");
    EXPECT_EQ(half.w, 1.0f);
    EXPECT_NEAR(volume, 2 * 8 * 50 * 10 * 5, 1.0f);
    // local z stands: the area lies across x and y
    EXPECT_NEAR(area, 4 * 100 * 10, 0.5f);

    const int32_t counter = ECollisionObject::GetIdCounter();
    // The result is a new box that belongs to the caller, hence the unique_ptr. It takes the next
    // identifier from the counter and leaves both sources as they were.
    std::unique_ptr<ECollisionBox> merged(ECollisionBox::MergeBoxes(a, b));
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetId(), counter + 1);
    EXPECT_EQ(merged->GetOwner(), &owner);
    ExpectNear(merged->GetBox().GetExtents(), Vector(100, 10, 5), "merged extents");
    ExpectNear(merged->GetBox().GetCenter(), Vector(0, 0, 0), "merged centre");
    ExpectNear(merged->GetBox().GetRotation(), turn, "merged rotation");
    // a's terrain, none here
    EXPECT_TRUE(merged->GetTerrainName().IsEmpty());
    EXPECT_FALSE(merged->IsFootprintDirty());
    EXPECT_NEAR(merged->GetFootprint().GetArea(), 4 * 100 * 10, 1.0f);
    // the owner's placement reproduces the merged box
    ExpectNear(merged->GetLocalOffset(), Vector(-40, 0, 0), "local offset");
    // The merge derives the local offset from the owner's position at that time: 0 - 40 = -40 in
    // x. Without it the next transform from the owner would put the centre at x 40 and not back at
    // the origin.
    merged->SetTransform(owner.GetPosition(), owner.GetRotation(), true);
    ExpectNear(merged->GetBox().GetCenter(), Vector(0, 0, 0), "placed again");
    ExpectNear(merged->GetBox().GetRotation(), turn, "placed rotation");
    // a and b stay
    ExpectNear(a.GetBox().GetExtents(), Vector(50, 10, 5), "a kept");

    // the other order takes b's terrain
    std::unique_ptr<ECollisionBox> other(ECollisionBox::MergeBoxes(b, a));
    EXPECT_STREQ(other->GetTerrainName().GetText(), "Half");
}

TEST_F(CollisionVolumeTest, CrossingBoxesMergeOnTheLongerAxisAndTheirNormal)
{
    EObject owner;
    // a lies along x (100 long), b along y (60 long), crossing at the origin
    ECollisionBox a(Vector(50, 5, 5), Vector(0, 0, 0), Matrix3(), Vector(0, 0, 0), Matrix3(), &owner, false);
    // Turned by a quarter, b reaches 30 along y from its centre at 20, so from -10 to 50. That
    // range covers a's -5 to 5 and alone decides the extent across.
    ECollisionBox b(Vector(30, 5, 5), Vector(0, 20, 0), TurnZ(kPi / 2.0f), Vector(0, 0, 0), Matrix3(), &owner,
                    false);
    Vector half;
    float area = 0.0f;
    const float volume = ECollisionBox::MergedBoxVolume(a, b, &half, &area);
    // the axes: u1 = x (the longer), u2 = x cross y = z, u3 = u1 cross u2 = -y;
    // together they reach from -50 to 50 in x, -5 to 5 in z, -10 to 50 in y
    ExpectNear(half, Vector(50, 5, 30), "half extents");
    EXPECT_NEAR(volume, 8 * 50 * 5 * 30, 1.0f);
    // local y is vertical now: x and z across
    EXPECT_NEAR(area, 4 * 50 * 30, 0.5f);
    std::unique_ptr<ECollisionBox> merged(ECollisionBox::MergeBoxes(a, b));
    // The centre is the middle of the joint range, (-10 + 50) / 2 = 20 in y, and not the mean of
    // the two centres, which would be 10.
    ExpectNear(merged->GetBox().GetCenter(), Vector(0, 20, 0), "centre");
    // The axes of the result are not those of a: its second axis is vertical. Code that reads the
    // extents of a merged box must therefore go through its rotation and not take the third extent
    // for the height.
    ExpectNear(merged->GetBox().GetRotation().Column(2), Vector(0, -1, 0), "third axis");
}

// ---- Records ----

TEST_F(CollisionVolumeTest, RecordsRoundTripAndResolveTheOwnerThroughTheScene)
{
    LoadTerrains(true);
    // The record holds no pointer to its owner, so the object has to be in the scene for the read
    // to find it again.
    auto* object = new EObject(&StagePrototype());
    ASSERT_EQ(mScene->AddActor(object, false), object);
    QOR::Game* game = StartGame(0);
    game->SetTick(77);

    ECollisionBox box(Vector(10, 20, 30), Vector(1, 2, 3), TurnZ(0.4f), Vector(4, 5, 6), TurnZ(0.2f), object,
                      false);
    box.SetCenter(Vector(7, 8, 9)); // dirty outline
    // The box is written in its dirty state on purpose, because the reader has to deal with an
    // outline that does not fit the box.
    ASSERT_TRUE(box.IsFootprintDirty());
    EMemoryArchive out;
    ASSERT_TRUE(box.SerializeTo(&out));
    EMemoryArchive in(*out.GetStream());
    ECollisionBox back;
    ASSERT_TRUE(back.SerializeFrom(&in));
    back.OnLoaded();
    EXPECT_EQ(back.GetId(), box.GetId());
    EXPECT_EQ(back.GetOwner(), object);
    EXPECT_EQ(back.GetKind(), 0);
    EXPECT_EQ(back.GetStamp(), 77u);
    EXPECT_STREQ(back.GetTerrainName().GetText(), "") << "the name is not saved";
    // The speeds are part of the record although the terrain name is not. So a loaded box has the
    // right speeds and an empty name, and the name cannot be used to tell its terrain.
    EXPECT_FLOAT_EQ(back.GetSpeedValueAt(kTerrainCar), 1.0f);
    ExpectNear(back.GetBox().GetCenter(), Vector(7, 8, 9), "centre");
    ExpectNear(back.GetBox().GetRotation(), TurnZ(0.4f), "rotation");
    ExpectNear(back.GetLocalOffset(), Vector(4, 5, 6), "offset");
    ExpectNear(back.GetLocalRotation(), TurnZ(0.2f), "local rotation");
    // read dirty, rebuilt at once
    EXPECT_FALSE(back.IsFootprintDirty());
    EXPECT_EQ(back.GetOutline().GetVertexCount(), 4);
    ExpectNear(back.GetOutline().GetVertex(0), box.GetFootprint().GetVertex(0), "outline");

    // a prism and an owner the scene does not hold
    EVirtualObject* area = SquareArea(40.0f);
    ECollisionVObject prism(area);
    EMemoryArchive prismOut;
    ASSERT_TRUE(prism.SerializeTo(&prismOut));
    EMemoryArchive prismIn(*prismOut.GetStream());
    ECollisionVObject prismBack;
    ASSERT_TRUE(prismBack.SerializeFrom(&prismIn));
    // No OnLoaded is called on this prism: the read alone restores the kind and finds the owner.
    EXPECT_EQ(prismBack.GetKind(), 3);
    EXPECT_EQ(prismBack.GetOwner(), area);
    ExpectNear(prismBack.GetBoundsMax(), Vector(100, 100, 40), "prism max");
    EXPECT_TRUE(prismBack.ContainsPoint(Vector(50, 50, 20)));

    // The same bytes are read again after the area has left the scene. The read still succeeds and
    // the owner is null, so a missing owner does not count as a damaged record.
    mScene->RemoveActor(area);
    EMemoryArchive gone(*prismOut.GetStream());
    ECollisionVObject orphan;
    ASSERT_TRUE(orphan.SerializeFrom(&gone));
    EXPECT_EQ(orphan.GetOwner(), nullptr);
    // With the owner gone OnLoaded computes the kind anew and ends at 0, the kind of any volume
    // without owner.
    orphan.OnLoaded();
    EXPECT_EQ(orphan.GetKind(), 0);
}

TEST_F(CollisionVolumeTest, DamagedRecordsFailWithTheirLinesAndChangeNothing)
{
    // The source takes identifier 41 and the damaged records carry 900. The counter must still be
    // 41 after each failed read, so a read that fails late may not have raised it on the way.
    ECollisionObject::ResetIdCounter(40);
    ECollisionBox source = PlainBox(Vector(10, 10, 10), Vector(0, 0, 0));
    const float v[3] = {1, 2, 3};
    const float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Writes the base record with a chosen outline count and stops at a
    // step: 0 only the identifiers, 1 the outline, 2 the speed values, 3 the
    // whole base, 4 the oriented box, 5 everything but the test mode.
    const auto write = [&](EMemoryArchive& a, int32_t outlineCount, int32_t upTo)
    {
        // The first number is the record's identifier. It differs from the source's, so a value
        // taken over too early would show.
        a.WriteInt(900);
        a.WriteInt(1);
        a.WriteInt(-1);
        if (upTo < 1)
            return;
        a.WriteInt(outlineCount);
        // At most four entries are written whatever count is announced. A count of 1000000 thus
        // promises data that does not follow, and -5 is followed by no entries at all; the reader
        // must refuse both and not trust the number.
        for (int32_t i = 0; i < std::min(outlineCount, 4); ++i)
            a.WriteVector(v);
        a.WriteInt(outlineCount);
        for (int32_t i = 0; i < std::min(outlineCount, 4); ++i)
            a.WriteFloat(0.0f);
        if (upTo < 2)
            return;
        // Stopping before this loop gives the case with the speeds cut short. The values are 1,
        // whereas the source has 0, so a partly applied record can be told from an untouched box.
        for (int32_t i = 0; i < 19; ++i)
            a.WriteFloat(1.0f);
        if (upTo < 3)
            return;
        a.WriteBool(false);
        a.WriteLong(5);
        if (upTo < 4)
            return;
        a.WriteVector(v);
        a.WriteVector(v);
        a.WriteMatrix3x3(m);
        a.WriteVector(v);
        a.WriteVector(v);
        a.WriteFloat(3.0f);
        if (upTo < 5)
            return;
        a.WriteVector(v);
        a.WriteMatrix3x3(m);
        a.WriteBool(false);
        a.WriteBool(false);
    };
    struct Case
    {
        const char* name;
        int32_t outlineCount;
        int32_t upTo;
        const char* boxLine;
        const char* prismLine;
    };
    const Case cases[] = {
        {"identifiers only", 4, 0, "?ECollisionBox::SerializeFrom failed 1",
         "?ECollisionVObject::SerializeFrom failed"},
        {"outline count beyond the record", 1000000, 1, "?ECollisionBox::SerializeFrom failed 1",
         "?ECollisionVObject::SerializeFrom failed"},
        {"negative outline count", -5, 1, "?ECollisionBox::SerializeFrom failed 1",
         "?ECollisionVObject::SerializeFrom failed"},
        {"speed values cut short", 4, 1, "?ECollisionBox::SerializeFrom failed 1",
         "?ECollisionVObject::SerializeFrom failed"},
        {"stamp missing", 4, 2, "?ECollisionBox::SerializeFrom failed 1",
         "?ECollisionVObject::SerializeFrom failed"},
        {"oriented box missing", 4, 3, "?ECollisionBox::SerializeFrom failed 2",
         "?ECollisionVObject::SerializeFrom failed"},
        {"test mode missing", 4, 5, "?ECollisionBox::SerializeFrom failed 2", nullptr},
    };
    for (const Case& c : cases)
    {
        EMemoryArchive out;
        write(out, c.outlineCount, c.upTo);
        // Each case works on a fresh copy of the source, and the console is emptied before the
        // read, so neither values nor messages carry over from the case before.
        ECollisionBox kept = source;
        mConsole->Forget();
        EMemoryArchive in(*out.GetStream());
        EXPECT_FALSE(kept.SerializeFrom(&in)) << c.name;
        EXPECT_TRUE(mConsole->Has(c.boxLine)) << c.name;
        // Below step 3 the record ends within the base part, so the base reports as well as the
        // box, which adds a 1 to its line. From step 3 on the base is read in full, only the box
        // reports, and its line ends in 2.
        EXPECT_EQ(mConsole->Has("?ECollisionObject::SerializeFrom failed"), c.upTo < 3) << c.name;
        // This holds even for the last cases, where the base with identifier 900 was read without
        // error. A reader therefore has to collect the values first and assign them once the whole
        // record has been read.
        EXPECT_EQ(kept.GetId(), source.GetId()) << c.name;
        EXPECT_EQ(kept.GetKind(), 0) << c.name;
        EXPECT_EQ(kept.GetSpeedValueAt(kTerrainCar), 0.0f) << c.name;
        EXPECT_EQ(ECollisionObject::GetIdCounter(), 41) << c.name;
        // The bytes after the base are laid out for a box, so the case that cuts them at the test
        // mode says nothing about a prism and is skipped for it.
        if (c.prismLine == nullptr)
            continue;
        ECollisionVObject prism;
        mConsole->Forget();
        EMemoryArchive prismIn(*out.GetStream());
        EXPECT_FALSE(prism.SerializeFrom(&prismIn)) << c.name;
        EXPECT_TRUE(mConsole->Has(c.prismLine)) << c.name;
        EXPECT_EQ(prism.GetId(), 0) << c.name;
    }
    // the base on its own names itself
    ECollisionBox kept = source;
    // The qualified name calls the base version directly and not the box's override. A null
    // archive is a failure that is reported, not a crash.
    EXPECT_FALSE(kept.ECollisionObject::SerializeFrom(nullptr));
    EXPECT_TRUE(mConsole->Has("?ECollisionObject::SerializeFrom failed"));
    // the whole record reads
    EMemoryArchive whole;
    write(whole, 4, 5);
    // The test mode is the one number the helper leaves out, so the record is complete with it.
    // Now the identifier 900 and the mode are taken over, which shows that the cases above failed
    // for what was cut and not for their contents.
    whole.WriteInt(1);
    EMemoryArchive wholeIn(*whole.GetStream());
    ASSERT_TRUE(kept.SerializeFrom(&wholeIn));
    EXPECT_EQ(kept.GetId(), 900);
    EXPECT_EQ(kept.GetVirtualTestMode(), 1);
}

// The committed sample: a box record and a prism record, one after the
// other in a save-game file, made by the writers here. To regenerate it
// after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='CollisionVolume*Sample*'
TEST_F(CollisionVolumeTest, TheCommittedSampleRecordsLoad)
{
    const std::filesystem::path committed = vxtest::SourceDir() / "data/saverecords/collision-volumes.bin";
    // Regenerating only replaces the file; the test then goes on and reads the new sample like any
    // other run, so a sample that does not load is noticed at once.
    if (vxtest::RegeneratingSamples())
    {
        LoadTerrains(true);
        // Starting from 300 gives the box 301 and the prism 302, the numbers checked after
        // loading. Creating another volume before them would shift both.
        ECollisionObject::ResetIdCounter(300);
        ECollisionBox box = PlainBox(Vector(40, 20, 10), Vector(100, 200, 10), TurnZ(0.5f));
        box.SetTerrainType(nullptr, ETerrainTable::GetInstance()->GetTerrainType("Intact"));
        ECollisionVObject prism(
            MakeArea({Vector(0, 0, 0), Vector(300, 0, 0), Vector(300, 300, 5), Vector(0, 300, 0)}, 60.0f));
        {
            // The inner block ends the archive's life before the file is read back, so the bytes
            // copied to the sample are those of a finished file.
            EArchive archive;
            ASSERT_TRUE(archive.Create(PathOf("volumes.vsg").GetText(), nullptr, 0, 1));
            ASSERT_TRUE(box.SerializeTo(&archive));
            ASSERT_TRUE(prism.SerializeTo(&archive));
        }
        const std::string bytes = vxtest::ReadFileBytes(mDir.Path() / "volumes.vsg");
        vxtest::WriteCommittedSample(committed, bytes);
    }
    const std::string bytes = vxtest::ReadFileBytes(committed);
    ASSERT_FALSE(bytes.empty());
    // The sample is copied into the test's own directory and opened there, so the committed file
    // itself is not opened by the archive.
    mDir.Write("read.vsg", bytes);
    EArchive archive;
    ASSERT_TRUE(archive.Open(PathOf("read.vsg").GetText(), nullptr, nullptr, 0, false));
    ECollisionBox box;
    ASSERT_TRUE(box.SerializeFrom(&archive));
    ECollisionVObject prism;
    ASSERT_TRUE(prism.SerializeFrom(&archive));
    // Nothing may be left over: both readers together must use up just what the writers put in, or
    // a record that follows in a real save would be read from the wrong place.
    EXPECT_EQ(archive.GetBytesLeft(), 0);
    EXPECT_EQ(box.GetId(), 301);
    EXPECT_EQ(box.GetOwner(), nullptr);
    // Outside regeneration no terrain table is loaded in this test, so the speeds can only come
    // from the record.
    EXPECT_FLOAT_EQ(box.GetSpeedValueAt(kTerrainCivilian), 2.0f);
    ExpectNear(box.GetBox().GetCenter(), Vector(100, 200, 10), "box centre");
    EXPECT_EQ(box.GetOutline().GetVertexCount(), 4);
    EXPECT_EQ(prism.GetId(), 302);
    EXPECT_EQ(prism.GetOutline().GetVertexCount(), 4);
    EXPECT_FLOAT_EQ(prism.GetSpeedValueAt(kTerrainBoat), 0.9f);
    // The highest point of the area is at 5 and its height is 60, which gives 65.
    ExpectNear(prism.GetBoundsMax(), Vector(300, 300, 65), "prism top");
    EXPECT_GE(ECollisionObject::GetIdCounter(), 302);
}

// ---- Debug drawing ----

TEST_F(CollisionVolumeTest, SegmentVisibilityOnTheScreen)
{
    RecordingDraw draw;
    struct Case
    {
        const char* name;
        Vector a;
        Vector b;
        bool visible;
    };
    // Below -1000 in z the recording screen refuses to project, so this point stands for an end
    // behind the camera.
    const Vector behind(10, 10, -2000);
    // With one end behind the camera the other decides and must lie on the screen. With both
    // projected the segment is dropped when both lie beyond the same edge. Ends beyond different
    // edges count as visible, as for the one from the left to above. The screen covers 0 to 799 in
    // x, so 800 is already outside.
    const Case cases[] = {
        {"both behind", behind, behind, false},
        {"one projects on screen", Vector(10, 10, 0), behind, true},
        {"one projects off screen", Vector(900, 10, 0), behind, false},
        {"other projects on screen", behind, Vector(799, 599, 0), true},
        {"both left", Vector(-5, 10, 0), Vector(-1, 500, 0), false},
        {"both right", Vector(800, 10, 0), Vector(900, 500, 0), false},
        {"both below", Vector(10, -5, 0), Vector(500, -1, 0), false},
        {"both above", Vector(10, 600, 0), Vector(500, 700, 0), false},
        {"spanning the screen", Vector(-100, -100, 0), Vector(900, 700, 0), true},
        {"left and above", Vector(-100, 300, 0), Vector(300, 700, 0), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSegmentVisible(c.a, c.b, &draw), c.visible) << c.name;
}

TEST_F(CollisionVolumeTest, BoxDebugDrawingColoursByKindHighlightAndContainment)
{
    EPerson person;
    ECollisionBox plain = PlainBox(Vector(10, 10, 10), Vector(100, 100, 0));
    ECollisionBox unit(Vector(10, 10, 10), Vector(100, 100, 0), Matrix3(), Vector(0, 0, 0), Matrix3(),
                       &person, false);
    const uint32_t white = RouterDebugColor(255, 255, 255, 255);
    const uint32_t grey = RouterDebugColor(128, 128, 128, 255);
    const uint32_t cyan = RouterDebugColor(0, 255, 255, 255);
    const uint32_t blue = RouterDebugColor(0, 0, 255, 255);
    const uint32_t darkBlue = RouterDebugColor(0, 0, 128, 255);
    const uint32_t red = RouterDebugColor(255, 0, 0, 255);

    RecordingDraw draw;
    // A box without owner is drawn with white edges, its clean outline in cyan and one text at its
    // centre, which makes 12 lines, 4 lines and a single label.
    plain.DebugDraw(false, &draw);
    EXPECT_EQ(draw.CountColor(white), 12);
    EXPECT_EQ(draw.CountColor(cyan), 4);
    ASSERT_EQ(draw.texts.size(), 1u);
    ExpectNear(draw.textAt[0], Vector(100, 100, 0), "text at the centre");

    RecordingDraw unitDraw;
    unit.DebugDraw(false, &unitDraw);
    EXPECT_EQ(unitDraw.CountColor(grey), 12);

    RecordingDraw highlighted;
    // Moving the centre marks the outline dirty without rebuilding it, and drawing does not
    // rebuild it either, so the old outline appears at its former place in the colour for dirty
    // ones.
    unit.SetCenter(Vector(0, 0, 0));
    unit.DebugDraw(true, &highlighted);
    EXPECT_EQ(highlighted.CountColor(red), 12);
    EXPECT_EQ(highlighted.lines[0].width, 5.0f);
    // the dirty outline in blue, as it was
    EXPECT_EQ(highlighted.CountColor(blue), 4);

    // inside some object's containment volume
    EObject container;
    // The lookup answers with the container for every point, so each box drawn from here on counts
    // as contained. It refers to a local object and is removed in TearDown.
    ERouteFinder::GetInstance()->SetContainmentLookup([&](const Vector&) -> EActor* { return &container; });
    RecordingDraw contained;
    plain.DebugDraw(false, &contained);
    // Blue also marks a dirty outline, whose four lines would make this 16. The count of 12 needs
    // the outline of the plain box to be clean, which it is, as it has not been moved.
    EXPECT_EQ(contained.CountColor(blue), 12);
    RecordingDraw containedUnit;
    // The unit was moved above and is still dirty. Rebuilding the outline of a copy gives a clean
    // box and leaves the unit itself as it was.
    ECollisionBox clean = unit;
    clean.GetFootprint();
    clean.DebugDraw(false, &containedUnit);
    EXPECT_EQ(containedUnit.CountColor(darkBlue), 12);
}

TEST_F(CollisionVolumeTest, PrismDebugDrawingSkipsWhatIsOffScreen)
{
    LoadTerrains(false);
    ECollisionVObject prism(SquareArea(50.0f));
    RecordingDraw draw;
    // The square has four corners, so there are 3 x 4 = 12 edges of the body and 4 lines for the
    // outline at half height.
    prism.DebugDraw(false, &draw);
    // four edges below, four above, four upright, then the outline
    EXPECT_EQ(draw.CountColor(RouterDebugColor(200, 230, 255, 255)), 12);
    EXPECT_EQ(draw.CountColor(RouterDebugColor(0, 255, 255, 255)), 4);
    ASSERT_EQ(draw.texts.size(), 1u);
    EXPECT_EQ(draw.texts[0], "Swamp");
    // The label sits at the centroid of the outline and thus at half the height, 50 / 2 = 25.
    ExpectNear(draw.textAt[0], Vector(50, 50, 25), "centroid");

    RecordingDraw highlighted;
    prism.DebugDraw(true, &highlighted);
    EXPECT_EQ(highlighted.CountColor(RouterDebugColor(128, 128, 255, 255)), 12);

    // off the screen nothing is drawn
    ECollisionVObject far(MakeArea(
        {Vector(2000, 2000, 0), Vector(2100, 2000, 0), Vector(2100, 2100, 0), Vector(2000, 2100, 0)}, 10));
    RecordingDraw none;
    // The area starts at x 2000 and the screen ends at 800, so each edge has both ends beyond the
    // right side and is skipped. The label is left out along with the lines.
    far.DebugDraw(false, &none);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_TRUE(none.texts.empty());
    // two points draw nothing
    ECollisionVObject line(MakeArea({Vector(0, 0, 0), Vector(10, 0, 0)}, 10));
    RecordingDraw nothing;
    line.DebugDraw(false, &nothing);
    EXPECT_TRUE(nothing.lines.empty());
}

} // namespace
