// The generic object handle: kind codes, the placement round trip in free
// height, the placement copy, rotation (heading, the console line, the
// look-at), distances, box corners, children by name and the script lines.
#include "game/commands/interface/GameObject.h"
#include "HandleTestFixture.h"

#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"

#include <memory>
#include <string>

namespace
{

using handletest::HandleTest;

// The mapping needs no scene, so this runs without the fixture. Types without a code of their own
// give 0, which the fire object shares with unknown values.
TEST(GameObjectKinds, ActorTypesMapToKindCodes)
{
    const std::pair<int32_t, int32_t> cases[] = {
        {kActorObject, 1},    {kActorPerson, 2},     {kActorHouse, 3}, {kActorVehicle, 4},
        {kActorOpenHouse, 5}, {kActorFireObject, 0}, {1, 0},           {0, 0},
    };
    for (const auto& [type, kind] : cases)
        EXPECT_EQ(ActorTypeToKind(type), kind) << type;
}

TEST_F(HandleTest, KindOfTheHandlesObject)
{
    EXPECT_EQ(GameObject(AddObject()).GetKind(), 1);
    EXPECT_EQ(GameObject(AddPerson(kPersonRoleCivilian)).GetKind(), 2);
    EXPECT_EQ(GameObject(AddVehicle()).GetKind(), 4);
    // An empty handle gives the same 0 as a type without a code.
    EXPECT_EQ(GameObject().GetKind(), 0);
}

TEST_F(HandleTest, PositionReadAndWrittenBackLeavesAFreeHeightObjectInPlace)
{
    EObject* object = AddObject(kit::Vector(10.0f, 20.0f, 0.0f));
    // The mode has to be set before the position is written, because only in free placement does
    // the handle take z as the height offset.
    object->SetPlacement(EGenericObject::kPlacementFree);
    GameObject handle(object);
    handle.SetPosition(kit::Vector(100.0f, 200.0f, 35.0f));
    EXPECT_FLOAT_EQ(object->GetHeightOffset(), 35.0f);

    kit::Vector read;
    handle.GetPosition(read);
    EXPECT_FLOAT_EQ(read.x, 100.0f);
    EXPECT_FLOAT_EQ(read.y, 200.0f);
    EXPECT_FLOAT_EQ(read.z, 35.0f);
    // The stored position is kept before the value just read is written back. Reading and writing
    // must treat z alike, or each round trip would move the object up or down.
    const kit::Vector stored = object->GetPosition();
    handle.SetPosition(read);
    EXPECT_TRUE(object->GetPosition().IsNear(stored, 1e-4f));
    EXPECT_FLOAT_EQ(object->GetHeightOffset(), 35.0f);
    EXPECT_FLOAT_EQ(handle.GetHeight(), 35.0f);

    // in another mode z is the stored one and the height value stays
    object->SetHeightOffset(4.0f);
    // The mode is written directly to the field, which leaves the offset of 4 as it was. The z of
    // 3 written below then must not replace that offset.
    object->mPlacement = EGenericObject::kPlacementTerrain;
    handle.GetPosition(read);
    EXPECT_FLOAT_EQ(read.z, object->GetPosition().z);
    handle.SetPosition(kit::Vector(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(object->GetHeightOffset(), 4.0f);
}

TEST_F(HandleTest, CopyPlacementTakesModePositionAndHeightAndIgnoresAStaleSource)
{
    EObject* source = AddObject(kit::Vector(50.0f, 60.0f, 0.0f));
    source->SetPlacement(EGenericObject::kPlacementFree);
    source->SetHeightOffset(12.0f);
    EObject* target = AddObject(kit::Vector(0.0f, 0.0f, 0.0f));
    // The target starts with another mode and another position, so a part that was not copied
    // would show.
    target->mPlacement = EGenericObject::kPlacementTerrain;
    GameObject from(source);
    GameObject to(target);
    to.CopyPlacement(&from);
    EXPECT_EQ(target->GetPlacement(), EGenericObject::kPlacementFree);
    EXPECT_FLOAT_EQ(target->GetPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(target->GetPosition().y, 60.0f);
    EXPECT_FLOAT_EQ(target->GetHeightOffset(), 12.0f);

    // a source handle whose object went does nothing
    GameObject stale(AddObject(kit::Vector(900.0f, 900.0f, 0.0f)));
    mScene->RemoveActor(stale.GetGenericObject());
    to.CopyPlacement(&stale);
    to.CopyRotation(&stale);
    to.CopyPlacement(nullptr);
    EXPECT_FLOAT_EQ(target->GetPosition().x, 50.0f);
}

TEST_F(HandleTest, HeadingKeepsOnlyTheTurnAboutTheVertical)
{
    EObject* object = AddObject();
    GameObject handle(object);
    struct Case
    {
        const char* what;
        float m[9];
        float expected[9];
    };
    // The matrices are written row by row, so the first column is entries 0, 3 and 6. In the first
    // case it is 3, 4, 5: dropping the 5 leaves 3, 4 with length 5, hence 0.6, 0.8, and the second
    // column is that turned by a quarter, -0.8, 0.6. In the second case nothing horizontal
    // remains, so the first two columns become zero instead of a division by zero, and only the up
    // entry is 1.
    const Case cases[] = {
        {"tilted towards +x +y",
         {3.0f, 0.0f, 0.0f, 4.0f, 1.0f, 0.0f, 5.0f, 0.0f, 1.0f},
         {0.6f, -0.8f, 0.0f, 0.8f, 0.6f, 0.0f, 0.0f, 0.0f, 1.0f}},
        {"vertical first column",
         {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        handle.SetHeading(c.m[0], c.m[1], c.m[2], c.m[3], c.m[4], c.m[5], c.m[6], c.m[7], c.m[8]);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(object->GetRotation().m[i], c.expected[i], 1e-6f) << i;
    }
}

TEST_F(HandleTest, GetRotationPrintsEveryCall)
{
    EObject* object = AddObject();
    GameObject handle(object);
    // A quarter turn about the vertical, which puts -1 in entry 1 and 1 in entry 3, so swapped
    // rows and columns would show as swapped signs.
    handle.SetRotation(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    float m[9] = {};
    mConsole->Forget();
    // The same rotation is read twice and must print twice; a repeated line is not suppressed.
    for (int call = 0; call < 2; ++call)
        handle.GetRotation(&m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8]);
    EXPECT_FLOAT_EQ(m[1], -1.0f);
    EXPECT_FLOAT_EQ(m[3], 1.0f);
    const std::string line = "Rotation of GameObject: 0.000000 -1.000000 0.000000 1.000000 0.000000 0.000000 "
                             "0.000000 0.000000 1.000000";
    EXPECT_EQ(mConsole->Lines(), (std::vector<std::string>{line, line}));

    // a stale handle prints nothing and leaves the outputs
    mScene->RemoveActor(object);
    mConsole->Forget();
    // A marker value that shows whether the call on the stale handle writes to its outputs.
    m[0] = 7.0f;
    handle.GetRotation(&m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8]);
    EXPECT_FLOAT_EQ(m[0], 7.0f);
    EXPECT_TRUE(mConsole->Lines().empty());
}

TEST_F(HandleTest, DirectionIsTheFirstColumnAndLookAtPutsItThere)
{
    EObject* object = AddObject();
    GameObject handle(object);
    // The length 2 is deliberate: the direction comes back with length 1, so the input need not be
    // normalised.
    handle.SetDirection(kit::Vector(0.0f, 2.0f, 0.0f));
    kit::Vector direction;
    EXPECT_TRUE(handle.GetDirectionVector(direction).IsNear(kit::Vector(0.0f, 1.0f, 0.0f), 1e-6f));
    // The outputs start at 5, a value no expected component has, so one left unwritten would fail.
    float x = 5.0f;
    float y = 5.0f;
    float z = 5.0f;
    handle.GetDirection(&x, &y, &z);
    EXPECT_NEAR(x, 0.0f, 1e-6f);
    EXPECT_NEAR(y, 1.0f, 1e-6f);
    EXPECT_NEAR(z, 0.0f, 1e-6f);
    // the third column is up
    EXPECT_NEAR(object->GetRotation().m[8], 1.0f, 1e-6f);
}

TEST_F(HandleTest, DistancesAnswerFarAwayWithoutTwoObjects)
{
    GameObject a(AddObject(kit::Vector(0.0f, 0.0f, 0.0f)));
    // The offsets 30 and 40 give 50 on the ground, and with 120 in height 130 in space, which
    // tells the flat distance from the full one.
    GameObject b(AddObject(kit::Vector(30.0f, 40.0f, 120.0f)));
    EXPECT_FLOAT_EQ(a.GetDistance(&b), 130.0f);
    EXPECT_FLOAT_EQ(a.GetDistanceTo(&b), 130.0f);
    EXPECT_FLOAT_EQ(a.GetDistance2D(&b), 50.0f);
    EXPECT_FLOAT_EQ(a.GetDistance(3.0f, 4.0f, 0.0f), 5.0f);
    // A missing object is answered with a huge distance and not with 0 or a negative value, so a
    // caller's check for being within a radius fails by itself.
    EXPECT_FLOAT_EQ(a.GetDistance(nullptr), 1e30f);
    EXPECT_FLOAT_EQ(a.GetDistance2D(nullptr), 1e30f);
    GameObject empty;
    EXPECT_FLOAT_EQ(a.GetDistance(&empty), 1e30f);
    EXPECT_FLOAT_EQ(empty.GetDistance(1.0f, 1.0f, 1.0f), 1e30f);
}

TEST_F(HandleTest, BoxCornersRunInTheirOrder)
{
    EObject* object = AddObject(kit::Vector(0.0f, 0.0f, 0.0f)); // box -5..5, 0..10
    GameObject handle(object);
    // The four bottom corners come first, going round from the lowest x and y, then the four top
    // corners in the same order. Corner i + 4 is therefore straight above corner i.
    const float expected[8][3] = {{-5, -5, 0},  {5, -5, 0},  {5, 5, 0},  {-5, 5, 0},
                                  {-5, -5, 10}, {5, -5, 10}, {5, 5, 10}, {-5, 5, 10}};
    for (int32_t i = 0; i < 8; ++i)
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        handle.GetBoxCorner(i, &x, &y, &z);
        EXPECT_FLOAT_EQ(x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(z, expected[i][2]) << i;
    }
}

TEST_F(HandleTest, ChildByNameTakesTheLastMatch)
{
    // The object is built on a raw pointer to this prototype, which the test owns and which is
    // destroyed at the end of the scope.
    auto prototype = std::make_unique<EPrototype>(0, BLWString(u""), BLWString(u"Crate"),
                                                  BLWString(u"mod:Prototypes/Objects/Test/crate.k7p"));
    // Lamp and lamp are the same name to the lookup. With the object at x 100 the last match gives
    // 103, where the first would give 101.
    const std::pair<const char16_t*, float> children[] = {{u"Lamp", 1.0f}, {u"Hook", 2.0f}, {u"lamp", 3.0f}};
    for (const auto& [name, x] : children)
    {
        EPrototypeChild* child = prototype->AddChild(nullptr);
        child->mName = BLWString(name);
        child->SetPosition(kit::Vector(x, 0.0f, 0.0f));
    }
    auto* object = Add(new EObject(prototype.get()));
    Place(*object, kit::Vector(100.0f, 0.0f, 0.0f), 5.0f, 10.0f);
    GameObject handle(object);
    kit::Vector position;
    EXPECT_FLOAT_EQ(handle.GetChildPositionByName(position, "LAMP").x, 103.0f);
    EXPECT_FLOAT_EQ(handle.GetChildPositionByName(position, "Hook").x, 102.0f);
    // An unknown name gives the zero vector, neither the object's own position nor the 102 found
    // by the call before.
    EXPECT_TRUE(
        handle.GetChildPositionByName(position, "Ladder").IsNear(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f));
    // The object leaves the scene here, while its prototype still exists; the fixture clears the
    // scene only after the prototype is gone.
    mScene->RemoveActor(object);
}

TEST_F(HandleTest, PrintScriptWritesTheStoredPlacement)
{
    EObject* object = AddObject(kit::Vector(1.5f, -2.0f, 0.0f));
    object->SetPlacement(EGenericObject::kPlacementFree);
    object->SetHeightOffset(9.0f);
    GameObject handle(object);
    mConsole->Forget();
    handle.PrintScript("truck");
    // The printed z is the object's stored one. The handle's GetPosition would give the height
    // offset of 9 in this mode, so the two differ in meaning. The position line comes before the
    // rotation line, and both use six decimals.
    const std::vector<std::string> expected = {
        "truck.SetPosition(1.500000, -2.000000, " + std::to_string(object->GetPosition().z) + ")",
        "truck.SetRotation(1.000000, 0.000000, 0.000000, 0.000000, 1.000000, 0.000000, 0.000000, 0.000000, "
        "1.000000)",
    };
    EXPECT_EQ(mConsole->Lines(), expected);
    mConsole->Forget();
    GameObject().PrintScript("none");
    EXPECT_TRUE(mConsole->Lines().empty());
}

TEST_F(HandleTest, CollisionAndSpeedQueriesOnInvalidHandles)
{
    GameObject valid(AddObject());
    GameObject empty;
    // An invalid handle reports a collision, so a caller looking for free room gets a refusal,
    // while a valid object with nothing to hit reports none.
    EXPECT_TRUE(empty.HasCollisionAt(kit::Vector(0.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(valid.HasCollisionAt(kit::Vector(0.0f, 0.0f, 0.0f))); // nothing installed to hit
    const float point[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_FLOAT_EQ(empty.GetGroundSpeedAt(point), 0.0f);
    // The factor is 0 without a second object and 1 for an object against itself.
    EXPECT_FLOAT_EQ(valid.GetSpeedFactorFor(&empty), 0.0f);
    EXPECT_FLOAT_EQ(valid.GetSpeedFactorFor(&valid), 1.0f);
    // Even a huge radius does not make an invalid handle near its target.
    EXPECT_FALSE(empty.IsNearOrderTarget(1e9f));
    kit::Vector local(1.0f, 2.0f, 3.0f);
    kit::Vector out;
    // Without an object there is no transform to apply, so the local point comes back exactly as
    // given.
    EXPECT_TRUE(empty.LocalToWorld(out, local).IsNear(local, 0.0f));
}

} // namespace
