// Placement modes, transform setters, bounds, water areas, the drawn-
// transform interpolation and the carried person, on a small physics height
// field under the scene grid.

#include "../SceneTestFixture.h"
#include "../world/WorldTestGround.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/ChildModelState.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EPrototype.h"
#include "game/scene/ETerrainTable.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLBaseSettings.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitModel.h"
#include "render/GameEntities.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using kit::BoundingBox;
using kit::Matrix3;
using kit::Vector;

// Turns the radians of the standard functions into the degrees used by kit's Euler angles and by
// AngleToSlope: atan(0.2) becomes 11.31.
constexpr float kDeg = kit::kRadToDeg;

// A box 100 x 100 wide and 40 high standing on its origin.
const BoundingBox kCrate(Vector(-50, -50, 0), Vector(50, 50, 40));

// Puts a ground under the scene grid, objects with a chosen collision box on it, and checks where
// the placement leaves them. A transform setter requests a placement and UpdatePlacement carries
// it out, so the tests use the two in pairs; ComputePlacementAt asks the same question for a pose
// the object does not take.
class PlacementTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // MakeObject creates its entities by class name, so the classes have to be known before a
        // test starts.
        ASSERT_TRUE(GameEntityClassesRegistered());
    }

    void TearDown() override
    {
        s_debug.SetBool(false);
        // The hook set by the debug drawing test refers to a local list of that test, so it must
        // not outlive it.
        GetWorldHooks().drawLine3D = nullptr;
        ETerrainTable::Destroy();
        SceneTest::TearDown();
        // The ground goes after the scene that was traced on it, and removed entities are freed
        // last, when the scene has handed back its own.
        ClearGround();
        kit::GetGame().FreeRemovedEntities();
    }

    // Ground rising along x by `slope` per unit, at height `base` on x = 0.
    static void InstallSlope(float slope, float base = 0.0f)
    {
        // Two samples a side are enough for a plane. They stand at -8192 and 8192, so a slope of
        // 0.2 on base 0 gives heights of -1638.4 and 1638.4 and exactly the base in the middle.
        const float half = 8192.0f;
        InstallGround(2, 2, 2.0f * half, -half, -half,
                      {base - slope * half, base + slope * half, base - slope * half, base + slope * half});
    }

    // Ground of 33 x 33 samples 64 units apart around the origin, heights
    // from `height`, with the scene grid's corners read again from it.
    void InstallSampledGround(float (*height)(float x, float y))
    {
        // Filled row by row with x running fastest, the order in which InstallGround gets its
        // samples. Column 0 is at x = -1024 and column 32 at -1024 + 64 x 32 = 1024.
        std::vector<float> heights;
        for (int32_t row = 0; row < 33; ++row)
        {
            for (int32_t column = 0; column < 33; ++column)
                heights.push_back(height(-1024.0f + 64.0f * column, -1024.0f + 64.0f * row));
        }
        InstallGround(33, 33, 64.0f, -1024.0f, -1024.0f, heights);
        // The grid keeps the heights it has traced, so new ground goes unnoticed until its corners
        // are marked stale. The inner square is traced again at once, which BoundCandidateTilt
        // needs, as it gives no bound over stale corners.
        mScene->GetGrid().MarkStale(0.0f, 0.0f, 0.0f, 4000.0f);
        mScene->GetGrid().RetraceSquare(0.0f, 0.0f, 0.0f, 1000.0f);
    }

    // A registered object whose entity's model has the collision box, in
    // the mode, at the transform, placed once.
    EObject* MakeObject(int32_t mode, const BoundingBox& box, const Vector& at,
                        const Matrix3& rotation = Matrix3(), float heightOffset = 0.0f,
                        EPrototype* prototype = nullptr)
    {
        auto* object = new EObject(prototype);
        // A box whose corners coincide asks for an object without an entity, as the test of the
        // dropped placement needs it.
        if (!box.min.IsNear(box.max, 0.0f))
        {
            auto model = std::make_shared<kit::Model>();
            model->SetCollisionBoundingBox(box);
            kit::Entity* entity = kit::GetGame().CreateEntity("VxPhysXEntity", at, nullptr, "");
            EXPECT_NE(entity, nullptr);
            entity->SetModel(model);
            object->SetEntity(entity);
        }
        // Mode and offset are written straight into the fields, because SetPlacement would convert
        // the offset from the old mode's meaning to the new one's.
        object->mPlacement = mode;
        object->mHeightOffset = heightOffset;
        EXPECT_EQ(mScene->AddActor(object, false), object);
        // The transform is set after the entity has its model, so the box used by the placement is
        // already there. SetTransform makes the request and UpdatePlacement settles it.
        object->SetTransform(at, rotation);
        object->UpdatePlacement();
        return object;
    }

    // The angle in degrees between the object's resting direction d (the
    // local axis that points up into it from the face it rests on) and the
    // ground normal of the slope.
    static float AngleToSlope(const Matrix3& rotation, const Vector& localUp, float slope)
    {
        // The plane z = slope x has the normal (-slope, 0, 1). For an upright box on a slope of
        // 0.2 the angle is therefore 11.31 degrees.
        return kit::AngleBetweenVectors(rotation * localUp, Vector(-slope, 0, 1).Normalized());
    }
};

// --- the modes ---

TEST_F(PlacementTest, EachModeSetsTheHeightByItsRule)
{
    // Here z is the expected height, and rotationKept tells whether the object must still be
    // upright afterwards.
    struct Case
    {
        const char* name;
        int32_t mode;
        float slope;
        float ground;
        BoundingBox box;
        Vector at;
        float heightOffset;
        float z;
        bool rotationKept;
    };
    const BoundingBox sunk(Vector(-30, -30, -20), Vector(30, 30, 30));
    const BoundingBox longCrate(Vector(-100, -50, 0), Vector(100, 50, 40));
    // Mode 2 puts the lowest corner at the offset above the ground: 0 + 5 + 20 = 25 for the sunk
    // box. On the gentle slope the corner heights of -10 and 10 cancel out, which leaves the
    // offset of 4. The long crate's highest sample is at x = 92, and 92 x 0.2 = 18.4.
    const Case cases[] = {
        {"free: the offset is the height", 0, 0.0f, 100.0f, kCrate, Vector(0, 0, 7), 300.0f, 300.0f, true},
        {"terrain: height above the terrain", 1, 0.0f, 100.0f, kCrate, Vector(0, 0, 7), 10.0f, 110.0f, true},
        {"lowest corner 20 below the origin", 2, 0.0f, 0.0f, sunk, Vector(0, 0, 7), 5.0f, 25.0f, true},
        // ground normal z 0.55: no tilt, biased towards the highest corner,
        // corners at -75 and +75: (0 + 4 x 75) / 8
        {"face on steep terrain", 3, 1.5f, 0.0f, kCrate, Vector(0, 0, 0), 0.0f, 37.5f, true},
        {"face on steep ground", 7, 1.5f, 0.0f, kCrate, Vector(0, 0, 0), 0.0f, 37.5f, true},
        {"face on gentle terrain", 3, 0.2f, 0.0f, kCrate, Vector(0, 0, 0), 4.0f, 4.0f, false},
        // the grid samples x = -100, -36, 28 and 92 under the face
        {"terrain grid: highest sample", 4, 0.2f, 0.0f, longCrate, Vector(0, 0, 0), 0.0f, 18.4f, false},
        {"terrain grid ignores the offset", 4, 0.0f, 50.0f, kCrate, Vector(0, 0, 0), 500.0f, 50.0f, true},
        {"physics outside a game, not driven", 5, 0.0f, 0.0f, kCrate, Vector(0, 0, 500), 0.0f, 500.0f, true},
        {"custom: the base class does nothing", 6, 0.0f, 0.0f, kCrate, Vector(0, 0, 70), 0.0f, 70.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        InstallSlope(c.slope, c.ground);
        // Each case brings its own ground, and without this the grid would go on answering with
        // heights of the case before.
        mScene->GetGrid().MarkStale(0.0f, 0.0f, 0.0f, 4000.0f);
        EObject* object = MakeObject(c.mode, c.box, c.at, Matrix3(), c.heightOffset);
        EXPECT_NEAR(object->GetPosition().z, c.z, 0.02f);
        EXPECT_FLOAT_EQ(object->GetPosition().x, c.at.x);
        EXPECT_EQ(object->GetRotation().IsNear(Matrix3(), 1e-5f), c.rotationKept);
        EXPECT_FALSE(object->IsPlacementDirty());
        // the entity shows the placed transform
        EXPECT_TRUE(object->GetEntity()->GetPosition().IsNear(object->GetPosition(), 1e-4f));
        // Takes the object out so that the next one does not share its place.
        mScene->RemoveActor(object);
    }
}

TEST_F(PlacementTest, ModeChangesConvertTheHeightOffset)
{
    InstallSlope(0.0f, 100.0f);
    EObject* object = MakeObject(0, kCrate, Vector(0, 0, 0), Matrix3(), 300.0f);
    ASSERT_FLOAT_EQ(object->GetPosition().z, 300.0f);

    // In mode 0 the offset is the height itself and in mode 1 the height above the terrain. Over
    // ground at 100 the 300 becomes 200, and the object stays where it is; the way back adds the
    // 100 again.
    object->SetPlacement(1);
    EXPECT_FLOAT_EQ(object->GetHeightOffset(), 200.0f);
    // Requests a placement, which shows that the converted offset gives the old height: 100 + 200
    // = 300.
    object->MoveBy(Vector(10, 0, 0));
    object->UpdatePlacement();
    EXPECT_NEAR(object->GetPosition().z, 300.0f, 1e-3f);

    object->SetPlacement(0);
    EXPECT_NEAR(object->GetHeightOffset(), 300.0f, 1e-3f);
}

TEST_F(PlacementTest, TheTerrainModeStandsUprightKeepingTheHeading)
{
    InstallSlope(0.0f, 0.0f);
    EObject* object = MakeObject(1, kCrate, Vector(0, 0, 0), kit::EulerToMatrix(30.0f, 20.0f, 10.0f));
    // The first Euler angle is the heading, and it alone survives; the 20 and 10 degrees of the
    // other two are dropped.
    EXPECT_TRUE(object->GetRotation().IsNear(kit::EulerToMatrix(30.0f, 0.0f, 0.0f), 1e-5f));
}

TEST_F(PlacementTest, RestingOnAFaceTurnsNinetyPercentOfTheWayEachTime)
{
    const float slope = 0.2f;
    InstallSlope(slope);
    const float alpha = std::atan(slope) * kDeg;
    EObject* object = MakeObject(3, kCrate, Vector(0, 0, 0));
    const Vector up(0, 0, 1);
    // Nine tenths of the 11.31 degrees are turned in the first placement, which leaves 1.13. The
    // second leaves a tenth of that, 0.11.
    EXPECT_NEAR(AngleToSlope(object->GetRotation(), up, slope), 0.1f * alpha, 0.01f);
    // A move by nothing is enough to request another placement.
    object->MoveBy(Vector(0, 0, 0));
    object->UpdatePlacement();
    EXPECT_NEAR(AngleToSlope(object->GetRotation(), up, slope), 0.01f * alpha, 0.01f);

    // on its bottom the object keeps its heading
    EObject* turned = MakeObject(7, kCrate, Vector(500, 0, 0), kit::EulerToMatrix(30.0f, 0.0f, 0.0f));
    EXPECT_NEAR(kit::MatrixToEuler(turned->GetRotation()).x, 30.0f, 1e-3f);
    // The heading is the same but the matrix is not, so the object has been tilted and was not
    // simply left alone.
    EXPECT_FALSE(turned->GetRotation().IsNear(kit::EulerToMatrix(30.0f, 0.0f, 0.0f), 1e-3f));
}

TEST_F(PlacementTest, AnObjectLyingOnItsSideTakesTheWholeTilt)
{
    const float slope = 0.2f;
    InstallSlope(slope);
    // nose down 85 degrees: it rests on its x max face
    const Matrix3 start = kit::EulerToMatrix(30.0f, 85.0f, 0.0f);
    // The direction up into the box from its x max face is the local -x axis.
    const Vector sideUp(-1, 0, 0);
    const float before = AngleToSlope(start, sideUp, slope);
    ASSERT_GT(before, 1.0f);
    EObject* object = MakeObject(3, kCrate, Vector(0, 0, 0), start);
    // On this face the angles after the turn are taken as they are, the heading included. A tenth
    // of the starting angle has to remain, as for an upright box.
    EXPECT_NEAR(AngleToSlope(object->GetRotation(), sideUp, slope), 0.1f * before, 0.01f);
}

// The placement on a face as it was built before its frame came straight
// from the heading and the ground normal: the rotation turned about the
// axis, its Euler angles taken, and the angles turned back into a matrix
// with the old heading's angle. Kept here to hold the new frame to the same
// pose within the rounding of those angles.
namespace euler_placement
{

// Says for x, y and z of each corner whether it takes the box's min (0) or max (1). Corner 0 is
// min, min, max and corner 4 is min, min, min.
constexpr int32_t kCornerPicks[8][3] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1},
                                        {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
// The faces in order are top, bottom, x min, x max, y max and y min. The corners are listed so
// that (c1 - c0) x (c2 - c0) points out of the box; RestingFace depends on that, and a changed
// order would turn a face's normal round.
constexpr int32_t kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {4, 0, 3, 5},
                                  {7, 6, 2, 1}, {5, 3, 2, 6}, {4, 7, 1, 0}};

// Picks the corner in the box's own axes, then rotates it and moves it to the position.
Vector Corner(const BoundingBox& box, const Matrix3& rotation, const Vector& position, int32_t k)
{
    const Vector local(kCornerPicks[k][0] != 0 ? box.max.x : box.min.x,
                       kCornerPicks[k][1] != 0 ? box.max.y : box.min.y,
                       kCornerPicks[k][2] != 0 ? box.max.z : box.min.z);
    return rotation * local + position;
}

// Finds the face whose outward normal points down the most and returns in d the opposite
// direction, up into the box. For an upright box that is face 1 with d = (0, 0, 1).
int32_t RestingFace(const BoundingBox& box, const Matrix3& rotation, const Vector& position, Vector& d)
{
    Vector c[8];
    for (int32_t k = 0; k < 8; ++k)
        c[k] = Corner(box, rotation, position, k);
    const auto normal = [&c](int32_t face)
    {
        const Vector& c0 = c[kFaces[face][0]];
        return (c[kFaces[face][1]] - c0).Cross(c[kFaces[face][2]] - c0).Normalized();
    };
    // The bottom is the answer when no normal points below the horizontal, as for a box without
    // extent. The strict comparison below gives a tie to the face listed first.
    int32_t resting = 1;
    float lowest = 0.0f;
    for (int32_t face = 0; face < 6; ++face)
    {
        const Vector n = normal(face);
        if (n.z < lowest)
        {
            resting = face;
            lowest = n.z;
        }
    }
    d = -normal(resting);
    return resting;
}

// Turns the pose nine tenths of the way from d to the ground normal n. On the faces at top, bottom
// and the two y sides the old heading is put back afterwards.
Matrix3 Tilt(const Matrix3& rotation, const Vector& d, const Vector& n, int32_t face, bool normaliseAxis)
{
    // The turn is multiplied on from the right further down, so its axis has to be in the object's
    // own frame, hence the inverse transform.
    Vector axis = rotation.TransformInverse(d.Cross(n).Normalized());
    // Scales the axis to length 1 once more after the transform; the terrain grid mode asks for
    // this and the face modes do not.
    if (normaliseAxis)
        axis = axis.Normalized();
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos has no
    // value, so it is clamped. On a slope of 0.2 the turn is 11.31 x 0.9 = 10.18 degrees.
    const float angle = std::acos(std::clamp(d.Dot(n), -1.0f, 1.0f)) * 0.9f;
    // Written as a negation so that a NaN angle also ends here with the rotation unchanged. It
    // covers d and n being parallel too, when their cross product gives no axis.
    if (!(std::fabs(angle) > 0.001f))
        return rotation;
    const Matrix3 tilted = rotation * Matrix3::FromAxisAngle(axis, angle);
    const Vector oldAngles = kit::MatrixToEuler(rotation);
    const Vector newAngles = kit::MatrixToEuler(tilted);
    // Resting on an x face means a pitch near 90 degrees, where the first Euler angle no longer
    // describes a heading by itself. Mixing the old one with the new other two would give a
    // different pose.
    if (face == 2 || face == 3)
        return kit::EulerToMatrix(newAngles);
    return kit::EulerToMatrix(oldAngles.x, newAngles.y, newAngles.z);
}

float FaceOffset(int32_t face, const Vector& d, const BoundingBox& box)
{
    switch (face)
    {
    case 0:
        return d.z * box.max.z;
    case 2:
        return -d.z * box.min.x;
    case 3:
        return d.z * box.max.x;
    case 4:
        return d.z * box.max.y;
    case 5:
        return -d.z * box.min.y;
    default:
        return 0.0f;
    }
}

// Modes 3 (on the terrain) and 7 (on the ground, floors included).
void OnFace(SceneGrid& grid, int32_t mode, const BoundingBox& box, float heightOffset, Vector& position,
            Matrix3& rotation)
{
    // Face and d come from the pose before the tilt and are used to the end, in FaceOffset as
    // well.
    Vector d;
    const int32_t face = RestingFace(box, rotation, position, d);
    // Mode 3 asks for the terrain by x and y alone. Mode 7 passes the whole point, since floors
    // can lie above one another.
    const auto under = [&](const Vector& p)
    { return mode == 3 ? grid.GetTerrainHeight(p.x, p.y) : grid.GetGroundHeight(p); };
    Vector ground[4];
    for (int32_t k = 0; k < 4; ++k)
    {
        // Lowers the face's corners onto the ground, so the four points are the ground quad under
        // the face.
        ground[k] = Corner(box, rotation, position, kFaces[face][k]);
        ground[k].z = under(ground[k]);
    }
    // Adds the normals of the quad's two triangles, which need not lie in one plane. The edges are
    // crossed in the reverse of the outward order, because the resting face looks down and the
    // ground normal has to point up.
    const Vector normal = ((ground[2] - ground[0]).Cross(ground[1] - ground[0]) +
                           (ground[3] - ground[0]).Cross(ground[2] - ground[0]))
                              .Normalized();
    // 0.71 is the cosine of about 44.8 degrees, a slope of nearly 1. On steeper ground the object
    // keeps its rotation.
    const bool tilts = normal.z > 0.71f;
    const Matrix3 turned = tilts ? Tilt(rotation, d, normal, face, false) : rotation;
    // An exact comparison: any change of the rotation counts, while Tilt hands back the same
    // matrix when there is next to nothing to turn.
    const bool turnedAtAll = !turned.IsNear(rotation, 0.0f);
    rotation = turned;
    float sum = 0.0f;
    float highest = 0.0f;
    for (int32_t k = 0; k < 4; ++k)
    {
        // A tilt shifts the corners sideways, so the heights under them are read again. Without a
        // tilt the ones from above still hold.
        const float h = turnedAtAll ? under(Corner(box, rotation, position, kFaces[face][k])) : ground[k].z;
        sum += h;
        highest = k == 0 ? h : std::max(highest, h);
    }
    // Gentle ground takes the mean of the four heights. Steep ground takes half the mean and half
    // the highest, so that the uphill side sinks in less: with -75, -75, 75 and 75 that is (0 + 4
    // x 75) / 8 = 37.5.
    position.z = tilts ? heightOffset + sum / 4.0f : heightOffset + (sum + 4.0f * highest) / 8.0f;
    position.z += FaceOffset(face, d, box);
}

// Mode 4: on the highest terrain sample of a grid under the face, tilted
// by the mean of the samples' normals.
void OnTerrainGrid(SceneGrid& grid, const BoundingBox& box, Vector& position, Matrix3& rotation)
{
    Vector d;
    const int32_t face = RestingFace(box, rotation, position, d);
    // The face is spanned from its first corner by the edges to the second and the fourth, which
    // are its neighbours.
    const Vector origin = Corner(box, rotation, position, kFaces[face][0]);
    const Vector e1 = Corner(box, rotation, position, kFaces[face][1]) - origin;
    const Vector e2 = Corner(box, rotation, position, kFaces[face][3]) - origin;
    const float l1 = e1.Length();
    const float l2 = e2.Length();
    // One sample at the start and one for each full 64 units, 1024 at most: 200 gives 3 + 1 = 4
    // and 100 gives 1 + 1 = 2.
    const auto samples = [](float length)
    { return static_cast<int32_t>(std::min(std::floor(length / 64.0f), 1023.0f)) + 1; };
    // An edge without length gets a zero direction in place of a division by zero, and still gives
    // one sample.
    const Vector u1 = l1 > 0.0f ? e1 / l1 : Vector(0, 0, 0);
    const Vector u2 = l2 > 0.0f ? e2 / l2 : Vector(0, 0, 0);
    // Starts far below the test grounds, so that the first sample replaces it.
    float highest = -32000.0f;
    Vector normalSum(0, 0, 0);
    for (int32_t i = 0; i < samples(l1); ++i)
    {
        for (int32_t j = 0; j < samples(l2); ++j)
        {
            // Steps go 64 at a time from the first corner and stop short of the far edge: along
            // 200 they lie at 0, 64, 128 and 192.
            const Vector p =
                origin + u1 * (64.0f * static_cast<float>(i)) + u2 * (64.0f * static_cast<float>(j));
            highest = std::max(highest, grid.GetTerrainHeight(p.x, p.y));
            // Takes the normal the grid keeps for its corner and not one worked out from the
            // sampled heights.
            normalSum += grid.GetCornerRecord(p.x, p.y).normal;
        }
    }
    const Vector normal = normalSum.Normalized();
    if (normal.z > 0.71f)
        rotation = Tilt(rotation, d, normal, face, true);
    // No height offset is added, since mode 4 ignores it, and the highest sample counts even where
    // the ground is too steep to tilt.
    position.z = highest + FaceOffset(face, d, box);
}

} // namespace euler_placement

TEST_F(PlacementTest, TheFrameFromHeadingAndGroundNormalIsTheEulerRoundTripsPose)
{
    // Grounds of 33 x 33 samples 64 units apart, boxes of a crate, a car and
    // a flat slab, upright poses at several headings, poses already tilted
    // and poses lying on a side or an end, placed by the three modes that
    // tilt: the object's own placement and, where the router asks for one,
    // a candidate's, against the placement through Euler angles.
    struct Ground
    {
        const char* name;
        float (*height)(float x, float y);
    };
    // Each ground aims at one branch: flat gives no turn, the planes a known normal, the steep one
    // no tilt, and valley and bumps corners that do not lie in one plane.
    const Ground grounds[] = {
        {"flat", [](float, float) { return 30.0f; }},
        {"gentle along x", [](float x, float) { return 0.05f * x; }},
        {"along y", [](float, float y) { return -0.3f * y; }},
        {"diagonal", [](float x, float y) { return 0.4f * x + 0.3f * y; }},
        {"steeper than the tilt limit", [](float x, float) { return 1.5f * x; }},
        {"valley", [](float x, float y) { return 0.3f * std::fabs(x - 40.0f) + 0.2f * y; }},
        {"bumps",
         [](float x, float y) {
             return 60.0f * std::sin(x * 0.011f) * std::cos(y * 0.009f) + 25.0f * std::sin((x + y) * 0.023f);
         }},
    };
    // The car's box is uneven about its origin and reaches below it, and the slab spans many
    // samples, so mistakes in corner order or sample count change the result.
    const BoundingBox boxes[] = {kCrate, BoundingBox(Vector(-260, -128, -5), Vector(255, 127, 160)),
                                 BoundingBox(Vector(-400, -300, 0), Vector(400, 300, 10))};
    std::vector<std::pair<const char*, Matrix3>> poses;
    // Headings in radians, among them an eighth turn, a half turn and a negative one, where angles
    // taken from a matrix could jump.
    for (float heading : {0.0f, 0.7f, 2.0f, -2.6f, 0.25f * kit::kPi, kit::kPi})
        poses.emplace_back("upright", kit::Matrix3::FromAxisAngle(Vector(0, 0, 1), heading));
    poses.emplace_back("tilted", kit::EulerToMatrix(30.0f, 6.0f, -4.0f));
    poses.emplace_back("tilted the other way", kit::EulerToMatrix(200.0f, -12.0f, 9.0f));
    poses.emplace_back("on its nose", kit::EulerToMatrix(30.0f, 85.0f, 0.0f));
    poses.emplace_back("on its left side", kit::EulerToMatrix(45.0f, 0.0f, 88.0f));
    poses.emplace_back("upside down", kit::EulerToMatrix(10.0f, 0.0f, 180.0f));
    const Vector positions[] = {Vector(0, 0, 0), Vector(130, -190, 40), Vector(-77, 41, -10)};
    SceneGrid& grid = mScene->GetGrid();
    for (const Ground& ground : grounds)
    {
        SCOPED_TRACE(ground.name);
        // New ground for all boxes and poses of this pass, with the grid's corners traced again
        // before an object is placed.
        InstallSampledGround(ground.height);
        for (int32_t mode : {3, 4, 7})
        {
            for (const BoundingBox& box : boxes)
            {
                // The 2.5 raises modes 3 and 7 and has to be without effect in mode 4, so
                // OnTerrainGrid is not given it.
                EObject* object = MakeObject(mode, box, Vector(0, 0, 0), Matrix3(), 2.5f);
                for (const auto& [poseName, pose] : poses)
                {
                    for (const Vector& at : positions)
                    {
                        SCOPED_TRACE(testing::Message() << "mode " << mode << ", box " << box.max.x << ", "
                                                        << poseName << ", at " << at.x << " " << at.y);
                        // The reference changes its arguments in place, so both start as copies of
                        // the pose under test.
                        Vector expected = at;
                        Matrix3 expectedRotation = pose;
                        if (mode == 4)
                            euler_placement::OnTerrainGrid(grid, box, expected, expectedRotation);
                        else
                            euler_placement::OnFace(grid, mode, box, 2.5f, expected, expectedRotation);
                        // the object's own placement
                        object->SetTransform(at, pose);
                        // One object serves all the poses. That works because SetTransform
                        // replaces position and rotation completely and requests a placement
                        // again.
                        object->UpdatePlacement();
                        const Vector placed = object->GetPosition();
                        const Matrix3 rotation = object->GetRotation();
                        for (int32_t i = 0; i < 9; ++i)
                            EXPECT_NEAR(rotation.m[i], expectedRotation.m[i], 4e-6f) << "element " << i;
                        EXPECT_FLOAT_EQ(placed.x, at.x);
                        EXPECT_FLOAT_EQ(placed.y, at.y);
                        // The height has a wider tolerance than the rotation, since a tiny
                        // difference in tilt moves the corners and with them the heights read
                        // below them.
                        EXPECT_NEAR(placed.z, expected.z, 1e-3f);
                        // a candidate's placement is the same
                        if (mode != 7)
                        {
                            Vector candidate = at;
                            Matrix3 candidateRotation = pose;
                            object->ComputePlacementAt(candidate, candidateRotation);
                            // Compared exactly, unlike the reference above: own placement and
                            // candidate have to give the same bits.
                            EXPECT_EQ(candidate.z, placed.z);
                            EXPECT_TRUE(candidateRotation.IsNear(rotation, 0.0f));
                        }
                    }
                }
                mScene->RemoveActor(object);
            }
        }
    }
}

TEST_F(PlacementTest, DebugDrawsTheGroundQuadUnderTheRestingFace)
{
    InstallSlope(0.0f, 20.0f);
    std::vector<std::pair<Vector, Vector>> lines;
    // The list is captured by reference, so the hook is valid only while this test runs; TearDown
    // removes it.
    GetWorldHooks().drawLine3D = [&lines](const Vector& a, const Vector& b, uint8_t r, uint8_t g, uint8_t bl,
                                          uint8_t alpha, float width)
    {
        // The bitwise and of the four bytes is 255 only if every one of them is, so one check
        // covers an opaque white.
        EXPECT_EQ(r & g & bl & alpha, 255);
        EXPECT_FLOAT_EQ(width, 1.0f);
        lines.emplace_back(a, b);
    };
    EObject* object = MakeObject(3, kCrate, Vector(0, 0, 0));
    // The first placement has already happened inside MakeObject, and with s_debug off it must not
    // draw.
    EXPECT_TRUE(lines.empty());

    s_debug.SetBool(true);
    object->MoveBy(Vector(0, 0, 0));
    object->UpdatePlacement();
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines)
        EXPECT_NEAR(line.first.z, 20.0f, 1e-3f);
    // The fourth line ends where the first began, so the quad is closed.
    EXPECT_TRUE(lines[3].second.IsNear(lines[0].first, 1e-4f));

    // a candidate is placed without drawing
    Vector position(100, 0, 0);
    Matrix3 rotation;
    // s_debug is still on here, so the unchanged count of 4 comes from the candidate and not from
    // the switch.
    object->ComputePlacementAt(position, rotation);
    EXPECT_EQ(lines.size(), 4u);
}

TEST_F(PlacementTest, WhileTheEditorTurnsObjectsTheFaceModesOnlyCommit)
{
    InstallSlope(0.2f);
    for (int32_t mode : {3, 4, 6, 7})
    {
        SCOPED_TRACE(mode);
        EObject* object = MakeObject(mode, kCrate, Vector(0, 0, 0), Matrix3(), 0.0f);
        // Without this flag modes 3, 4 and 7 would pull the object from 90 down to the slope and
        // tilt it. With it the transform is taken over as set, and the request still counts as
        // done.
        object->mEditorRotating = true;
        object->SetTransform(Vector(0, 0, 90), Matrix3());
        object->UpdatePlacement();
        EXPECT_FLOAT_EQ(object->GetPosition().z, 90.0f);
        EXPECT_TRUE(object->GetRotation().IsNear(Matrix3(), 0.0f));
        EXPECT_FALSE(object->IsPlacementDirty());
    }
}

TEST_F(PlacementTest, PhysicsPlacementMovesNothingInAGameAndLiftsOnceInTheEditor)
{
    InstallSlope(0.0f);
    StartGame(0);
    EObject* inGame = MakeObject(5, kCrate, Vector(0, 0, 500));
    // Sets the driven state directly, as the branch for driven objects is wanted here without any
    // bodies.
    inGame->mPhysicsDriven = true;
    inGame->SetHeightOffset(50.0f);
    inGame->UpdatePlacement();
    EXPECT_FLOAT_EQ(inGame->GetPosition().z, 500.0f);
    // The game has to be gone before the editor part, because with it running mode 5 leaves the
    // object where it is.
    QOR::Game::Destroy();

    EnterEditor();
    EObject* object = MakeObject(5, kCrate, Vector(0, 0, 200));
    object->mPhysicsDriven = true;
    object->MoveBy(Vector(0, 0, 0));
    object->UpdatePlacement();
    // The first update in the editor marks the lift as done without moving the object, since its
    // offset is 0.
    ASSERT_TRUE(object->mEditorLiftApplied);
    EXPECT_FLOAT_EQ(object->GetPosition().z, 200.0f);

    object->SetHeightOffset(50.0f);
    object->UpdatePlacement();
    // The offset is used up: 200 + 50 = 250, after which it is 0 and the 50 is kept in
    // mEditorLift. The second update therefore does not lift the object to 300.
    EXPECT_FLOAT_EQ(object->GetPosition().z, 250.0f);
    EXPECT_FLOAT_EQ(object->GetHeightOffset(), 0.0f);
    EXPECT_FLOAT_EQ(object->mEditorLift, 50.0f);
    object->MoveBy(Vector(0, 0, 0));
    object->UpdatePlacement();
    EXPECT_FLOAT_EQ(object->GetPosition().z, 250.0f);

    // the object being edited is first set onto the terrain
    EObject* edited = MakeObject(5, kCrate, Vector(300, 0, 200));
    edited->mPhysicsDriven = true;
    // The hook returns a plain pointer to the object, and the return type is spelled out because
    // the hook expects an EActor.
    GetEditorHooks().currentObject = [edited]() -> EActor* { return edited; };
    edited->MoveBy(Vector(0, 0, 0));
    edited->UpdatePlacement();
    EXPECT_NEAR(edited->GetPosition().z, 0.0f, 1e-3f);
    // Being set on the terrain is a single step: the object comes down from 200 to 0 and is still
    // in mode 5 afterwards.
    EXPECT_EQ(edited->GetPlacement(), 5);
}

TEST_F(PlacementTest, AnEmptyBoxKeepsThePlacementPendingAndNoEntityDropsIt)
{
    InstallSlope(0.0f, 100.0f);
    EObject* object = MakeObject(1, kCrate, Vector(0, 0, 0));
    // a reset box: nothing is placed and the request waits
    object->ResetBoundingBox();
    object->SetHeightOffset(30.0f);
    object->UpdatePlacement();
    // The request must stay open, otherwise the offset of 30 would be lost. The height is still
    // the 100 of the first placement.
    EXPECT_TRUE(object->IsPlacementDirty());
    EXPECT_NEAR(object->GetPosition().z, 100.0f, 1e-3f);
    // the next transform change rebuilds the box and the wait ends
    object->MoveBy(Vector(0, 0, 0));
    // The move rebuilt the box, so the waiting offset now takes effect: 100 + 30 = 130.
    object->UpdatePlacement();
    EXPECT_FALSE(object->IsPlacementDirty());
    EXPECT_NEAR(object->GetPosition().z, 130.0f, 1e-3f);

    // Equal corners make MakeObject leave out the entity. The request is then dropped and not
    // kept, and the object stays at 7.
    EObject* bare = MakeObject(1, BoundingBox(Vector(), Vector()), Vector(0, 0, 7));
    EXPECT_FALSE(bare->IsPlacementDirty());
    EXPECT_FLOAT_EQ(bare->GetPosition().z, 7.0f);
}

// --- candidates ---

TEST_F(PlacementTest, ACandidateIsPlacedByModesOneToFourAndSixOnly)
{
    InstallSlope(0.0f, 100.0f);
    for (int32_t mode : {0, 1, 2, 3, 4, 5, 6, 7})
    {
        SCOPED_TRACE(mode);
        EObject* object = MakeObject(mode, kCrate, Vector(0, 0, 400), Matrix3(), 10.0f);
        const Vector own = object->GetPosition();
        // Starts far from the height of 110 that mode 1 gives, so a difference of more than 1 is a
        // sure sign that the candidate was placed.
        Vector position(1000, 0, 3);
        Matrix3 rotation = kit::EulerToMatrix(0.0f, 20.0f, 0.0f);
        object->ComputePlacementAt(position, rotation);
        // Modes 0, 5 and 7 leave a candidate as it is. Mode 6 is passed on to the class, but
        // EObject does nothing there, so the height does not change either.
        const bool placed = mode != 0 && mode != 5 && mode != 7;
        const bool moved = placed && mode != 6;
        EXPECT_EQ(std::fabs(position.z - 3.0f) > 1.0f, moved);
        // Asking about a candidate must not move the object itself.
        EXPECT_TRUE(object->GetPosition().IsNear(own, 0.0f));
        if (mode == 1)
        {
            EXPECT_NEAR(position.z, 110.0f, 1e-3f);
            EXPECT_TRUE(rotation.IsNear(Matrix3(), 1e-5f));
        }
        // an empty box leaves every candidate alone
        object->ResetBoundingBox();
        Vector again(1000, 0, 3);
        Matrix3 same;
        object->ComputePlacementAt(again, same);
        EXPECT_FLOAT_EQ(again.z, 3.0f);
    }
}

TEST_F(PlacementTest, TheRoutersPoseAtAHeadingIsAdjustedByThePlacement)
{
    InstallSlope(0.0f, 100.0f);
    EObject* object = MakeObject(1, kCrate, Vector(0, 0, 0), Matrix3(), 10.0f);
    Vector position;
    Matrix3 rotation;
    // The heading is in radians, a quarter turn, and the placement adds the terrain: 100 + 10 =
    // 110. Mode 1 keeps the heading, so the 90 degrees come back in the rotation.
    PoseAtHeading(object, Vector(500, 500, 0), 1.5707964f, position, rotation);
    EXPECT_NEAR(position.z, 110.0f, 1e-3f);
    EXPECT_TRUE(rotation.IsNear(kit::EulerToMatrix(90.0f, 0.0f, 0.0f), 1e-5f));
}

TEST_F(PlacementTest, ACandidatesTiltStaysWithinTheBoundOfTheGroundUnderIt)
{
    // Grounds of 33 x 33 samples 64 units apart around the origin: planes
    // of several slopes and directions, a valley with a rising floor, and
    // bumps; upright poses at several headings placed by the two modes
    // that tilt. atan of the bound holds the tilt; on a plane the bound is
    // at most the sum of its slopes along x and along y (its slope when it
    // rises along one of them), near enough to tell gentle ground from
    // steep.
    struct Ground
    {
        const char* name;
        float (*height)(float x, float y);
        // a plane's slopes along x and y summed, negative for other grounds
        float plane;
    };
    const Ground grounds[] = {
        {"flat", [](float, float) { return 30.0f; }, 0.0f},
        {"gentle along x", [](float x, float) { return 0.05f * x; }, 0.05f},
        {"along y", [](float, float y) { return -0.3f * y; }, 0.3f},
        {"diagonal", [](float x, float y) { return 0.4f * x + 0.3f * y; }, 0.7f},
        {"steeper than the tilt limit", [](float x, float) { return 1.5f * x; }, 1.5f},
        {"valley", [](float x, float y) { return 0.3f * std::fabs(x - 40.0f) + 0.2f * y; }, -1.0f},
        {"bumps",
         [](float x, float y)
         { return 60.0f * std::sin(x * 0.011f) * std::cos(y * 0.009f) + 25.0f * std::sin((x + y) * 0.023f); },
         -1.0f},
    };
    // The second box is uneven in every axis, so the bound has to hold for a face that is not
    // centred on the origin.
    const BoundingBox boxes[] = {kCrate, BoundingBox(Vector(-300, -40, -20), Vector(200, 120, 160)),
                                 BoundingBox(Vector(-400, -400, 0), Vector(400, 400, 10))};
    const float headings[] = {0.0f, 0.7f, 2.0f, -2.6f, 0.25f * kit::kPi};
    const Vector positions[] = {Vector(0, 0, 0), Vector(130, -190, 0), Vector(-77, 41, 0)};
    for (const Ground& ground : grounds)
    {
        SCOPED_TRACE(ground.name);
        InstallSampledGround(ground.height);
        for (int32_t mode : {3, 4})
        {
            for (const BoundingBox& box : boxes)
            {
                EObject* object = MakeObject(mode, box, Vector(0, 0, 0));
                for (float heading : headings)
                {
                    for (const Vector& at : positions)
                    {
                        SCOPED_TRACE(testing::Message()
                                     << "mode " << mode << ", box " << box.max.x << ", heading " << heading
                                     << ", at " << at.x << " " << at.y);
                        // The bound is a slope, the tangent of the greatest tilt, and a negative
                        // value means that none can be given. The traced square covers the grounds
                        // used here, so a negative one is a failure.
                        const float bound = object->BoundCandidateTilt(at, heading);
                        ASSERT_GE(bound, 0.0f) << "the ground is traced and inside the grid";
                        Vector placed;
                        Matrix3 rotation;
                        PoseAtHeading(object, at, heading, placed, rotation);
                        // Element (2, 2) is the height of the object's own up axis, the cosine of
                        // its tilt. The clamp keeps acos defined when rounding goes past 1.
                        const float tilt = std::acos(std::clamp(rotation(2, 2), -1.0f, 1.0f));
                        EXPECT_LE(std::tan(tilt), bound);
                        if (ground.plane >= 0.0f)
                        {
                            // A bound that is far too high would also pass the check above, so
                            // planes limit it from the other side: for a slope sum of 0.3 it may
                            // be at most 0.3 x 1.05 + 0.01 = 0.325.
                            EXPECT_LE(bound, ground.plane * 1.05f + 0.01f);
                        }
                    }
                }
                mScene->RemoveActor(object);
            }
        }
    }
}

TEST_F(PlacementTest, ACandidatesTiltHasNoBoundWhereTheGroundIsUnknownAndNoneWhereNothingTilts)
{
    InstallSlope(0.2f);
    SceneGrid& grid = mScene->GetGrid();
    // Traces the corners first, since a stale one would give no bound and the first check would
    // fail.
    grid.RetraceSquare(0.0f, 0.0f, 0.0f, 1000.0f);
    EObject* onFace = MakeObject(3, kCrate, Vector(0, 0, 0));
    EXPECT_GT(onFace->BoundCandidateTilt(Vector(0, 0, 0), 0.3f), 0.0f);
    // beyond the grid's edge the height drops to the outside height
    EXPECT_LT(onFace->BoundCandidateTilt(Vector(16360, 0, 0), 0.0f), 0.0f);
    EXPECT_LT(onFace->BoundCandidateTilt(Vector(0, -16370, 0), 0.0f), 0.0f);
    // a stale corner is traced anew by the placement
    grid.MarkStale(300.0f, 0.0f, 0.0f, 10.0f);
    // The stale corner makes the answer negative at 300, while -300, outside the marked radius of
    // 10, still has its bound.
    EXPECT_LT(onFace->BoundCandidateTilt(Vector(300, 0, 0), 0.0f), 0.0f);
    EXPECT_GE(onFace->BoundCandidateTilt(Vector(-300, 0, 0), 0.0f), 0.0f);
    // the modes that keep a pose upright, and the custom one
    for (int32_t mode : {0, 1, 2, 5, 6, 7})
    {
        SCOPED_TRACE(mode);
        EObject* object = MakeObject(mode, kCrate, Vector(500, 0, 0));
        const float bound = object->BoundCandidateTilt(Vector(500, 0, 0), 0.3f);
        // In mode 6 a class can turn the object as it likes, so no bound can be promised. The
        // other modes give exactly 0, which PoseAtHeading then confirms with an upright pose.
        if (mode == 6)
        {
            EXPECT_LT(bound, 0.0f);
        }
        else
        {
            EXPECT_EQ(bound, 0.0f);
            Vector placed;
            Matrix3 rotation;
            PoseAtHeading(object, Vector(500, 0, 0), 0.3f, placed, rotation);
            EXPECT_NEAR(rotation(2, 2), 1.0f, 1e-6f);
        }
        mScene->RemoveActor(object);
    }
}

// --- what follows the transform ---

TEST_F(PlacementTest, BoundsComeFromTheModelBoxOrReach64)
{
    InstallSlope(0.0f);
    const BoundingBox box(Vector(-50, -20, 0), Vector(50, 20, 50));
    EObject* object = MakeObject(0, box, Vector(100, 0, 0));
    EXPECT_TRUE(object->GetBoxMin().IsNear(Vector(50, -20, 0), 1e-4f));
    EXPECT_TRUE(object->GetBoxMax().IsNear(Vector(150, 20, 50), 1e-4f));
    EXPECT_TRUE(object->mBoundCenter.IsNear(Vector(100, 0, 25), 1e-4f));
    // The sphere's radius is half the box's diagonal, sqrt(100 x 100 + 40 x 40 + 50 x 50) / 2 =
    // 59.4. The flat one leaves out the height and is 53.9.
    EXPECT_NEAR(object->mBoundRadius, std::sqrt(100.0f * 100 + 40 * 40 + 50 * 50) / 2, 1e-3f);
    EXPECT_NEAR(object->mBoundRadius2D, std::sqrt(100.0f * 100 + 40 * 40) / 2, 1e-3f);

    // fixed bounds keep the sphere; the box follows
    object->mFixedBounds = true;
    object->MoveBy(Vector(1000, 0, 0));
    EXPECT_TRUE(object->mBoundCenter.IsNear(Vector(100, 0, 25), 1e-4f));
    EXPECT_NEAR(object->GetBoxMin().x, 1050.0f, 1e-3f);

    // Without a model the box reaches 64 from the position in each direction, so 10 gives -54 and
    // 74.
    EObject bare;
    bare.SetPosition(Vector(10, 20, 30));
    EXPECT_TRUE(bare.GetBoxMin().IsNear(Vector(-54, -44, -34), 1e-4f));
    EXPECT_TRUE(bare.GetBoxMax().IsNear(Vector(74, 84, 94), 1e-4f));

    // a move and a new model set-up at the same place give the same
    // sphere to the bit (a loaded game sets the model up again)
    EObject* turned = MakeObject(0, box, Vector(300, 0, 0));
    // Uneven coordinates, so that two different ways of computing the sphere would differ in the
    // last bits.
    for (const Vector& place : {Vector(1234.567f, -89.123f, 17.3f), Vector(-0.1f, 7777.77f, 3.33f)})
    {
        turned->SetTransform(place, kit::EulerToMatrix(33.3f, 0.0f, 0.0f));
        const Vector moved = turned->mBoundCenter;
        const float radius = turned->mBoundRadius;
        // Setting the model up again rebuilds the bounds at the same place. They are compared
        // exactly, because a loaded game has to continue with the same values.
        ASSERT_TRUE(turned->LoadModel(static_cast<const char*>(nullptr)));
        EXPECT_EQ(turned->mBoundCenter.x, moved.x);
        EXPECT_EQ(turned->mBoundCenter.y, moved.y);
        EXPECT_EQ(turned->mBoundCenter.z, moved.z);
        EXPECT_EQ(turned->mBoundRadius, radius);
    }
}

TEST_F(PlacementTest, GridMembersMoveBetweenCellsOnlyWhenTheyLeaveTheirCells)
{
    InstallSlope(0.0f);
    EPrototype member(EPrototype::kTypeObject, BLWString(u"mod:Prototypes/Objects"), BLWString(u"crate"),
                      BLWString(u"mod:Prototypes/Objects/crate.k7p"));
    member.mGridMember = true;
    EPrototype particle(EPrototype::kTypeObject, BLWString(u"mod:Prototypes/Objects"), BLWString(u"smoke"),
                        BLWString(u"mod:Prototypes/Objects/smoke.k7p"));
    particle.mGridMember = true;
    // A particle stays out of the cells even though its prototype is marked as a grid member.
    particle.SetParticle(true);

    SceneGrid& grid = mScene->GetGrid();
    const BoundingBox small(Vector(-10, -10, 0), Vector(10, 10, 10));
    const int32_t cell = SceneGrid::CellIndex(40.0f);
    EObject* first = MakeObject(0, small, Vector(40, 40, 0), Matrix3(), 0.0f, &member);
    EObject* second = MakeObject(0, small, Vector(50, 50, 0), Matrix3(), 0.0f, &member);
    EObject* smoke = MakeObject(0, small, Vector(45, 45, 0), Matrix3(), 0.0f, &particle);
    // The cell lists its members in the order of entry. The checks below use that order to tell an
    // entry that was kept from one that was made anew.
    EXPECT_EQ(grid.GetCellActors(cell, cell), (std::vector<EActor*>{first, second}));

    // a move within the same cells keeps the entry where it is
    first->MoveBy(Vector(5, 5, 0));
    EXPECT_EQ(grid.GetCellActors(cell, cell), (std::vector<EActor*>{first, second}));
    // leaving them and coming back enters it anew
    first->MoveBy(Vector(1000, 0, 0));
    EXPECT_EQ(grid.GetCellActors(cell, cell), (std::vector<EActor*>{second}));
    first->MoveBy(Vector(-1000, 0, 0));
    // Coming back puts the first object behind the second, which shows that it had really left the
    // list.
    EXPECT_EQ(grid.GetCellActors(cell, cell), (std::vector<EActor*>{second, first}));
    (void)smoke;
    // the objects go before the prototypes they point at
    mScene->Clear();
}

TEST_F(PlacementTest, WaterAreasSetTheInWaterFlag)
{
    InstallSlope(0.0f);
    // The two terrains differ only in whether cars may go there: the lake, closed to cars and open
    // to boats, counts as water, and the meadow does not.
    mDir.Write("terrain.xml", "<terrains>\n"
                              "  <terrain name=\"Lake\"><car value=\"0\"/><boat value=\"1\"/></terrain>\n"
                              "  <terrain name=\"Meadow\"><car value=\"1\"/><boat value=\"1\"/></terrain>\n"
                              "</terrains>\n");
    ETerrainTable* table = ETerrainTable::Create();
    ASSERT_TRUE(table->Load(PathOf("terrain.xml").ToNarrow().GetText()));
    const auto makeArea = [this](const char* terrain, float x0)
    {
        auto* area = new EVirtualObject();
        EPolygon& polygon = area->GetOutline();
        polygon.AddPoint(x0, 0.0f, 0.0f, false);
        polygon.AddPoint(x0 + 400.0f, 0.0f, 0.0f, false);
        polygon.AddPoint(x0 + 400.0f, 400.0f, 0.0f, false);
        polygon.AddPoint(x0, 400.0f, 0.0f, false);
        polygon.SetClosed(true);
        polygon.RecalcBounds();
        area->SetTerrainType(BLString(terrain));
        area->SetHeight(50.0f);
        // The outline does not set the area's bounds, so they are extended by hand before the area
        // goes into the grid, where objects look for it by place.
        area->ExtendBoundingBox(Vector(x0, 0, 0));
        area->ExtendBoundingBox(Vector(x0 + 400.0f, 400.0f, 50.0f));
        EXPECT_EQ(mScene->AddActor(area, false), area);
        mScene->GetGrid().InsertActor(area);
    };
    makeArea("Lake", 0.0f);
    makeArea("Meadow", 1000.0f);

    struct Case
    {
        Vector at;
        bool inWater;
    };
    const BoundingBox small(Vector(-10, -10, 0), Vector(10, 10, 10));
    // (a ground height traced a hair below the outline, as on flat ground
    // at its height, is still in it; well below it is not)
    for (const Case& c : {Case{Vector(200, 200, 0), true}, Case{Vector(200, 200, 61), false},
                          Case{Vector(200, 200, -0.02f), true}, Case{Vector(200, 200, -30), false},
                          Case{Vector(1200, 200, 0), false}, Case{Vector(-300, 200, 0), false}})
    {
        SCOPED_TRACE(c.at.x + c.at.z);
        // In mode 0 the offset is the height, so z is passed as the offset too. Otherwise the
        // placement would put every object at 0 and all the cases over the lake would be the same.
        EObject* object = MakeObject(0, small, c.at, Matrix3(), c.at.z);
        EXPECT_EQ(object->mInWater, c.inWater);
    }
}

TEST_F(PlacementTest, TheCommitTakesTheWaitingPointAndTheGroundShadowAlong)
{
    InstallSlope(0.0f);
    EObject* object = MakeObject(0, kCrate, Vector(0, 0, 0));
    auto* point = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
    ASSERT_NE(point, nullptr);
    // A borrowed pointer to a point that the scene owns; it is cleared again at the end of the
    // test, before the scene is torn down.
    object->mWaitingPoint = point;
    auto mesh = std::make_shared<kit::MeshBuffer>();
    object->mShadowQuad = kit::MeshBufferObject::Create(mesh);
    object->mShadowQuad2 = kit::MeshBufferObject::Create(mesh);

    object->SetTransformRaw(Vector(300, 400, 20), Matrix3());
    EXPECT_TRUE(point->GetPosition().IsNear(Vector(300, 400, 20), 0.0f));
    // The shadow lies 0.2 above the object's height, 20.2 for an object at 20.
    EXPECT_TRUE(object->mShadowQuad->GetPosition().IsNear(Vector(300, 400, 20.2f), 1e-4f));
    EXPECT_NE(object->mShadowQuad2->GetVisibleBitmask(), 0u);

    // sunk below the ground by more than its own height: no shadow
    struct Case
    {
        float z;
        bool shown;
    };
    // The crate is 40 high and the ground is at 0. At -30 its top is still at 10 and the shadow is
    // shown, at -41 the top is at -1 and both shadows go.
    for (const Case& c : {Case{-30.0f, true}, Case{-41.0f, false}, Case{500.0f, true}})
    {
        SCOPED_TRACE(c.z);
        object->SetTransformRaw(Vector(300, 400, c.z), Matrix3());
        EXPECT_EQ(object->mShadowQuad->GetVisibleBitmask() != 0, c.shown);
        EXPECT_EQ(object->mShadowQuad2->GetVisibleBitmask() != 0, c.shown);
    }
    object->mWaitingPoint = nullptr;
}

TEST_F(PlacementTest, ChildModelsFollowTheDrawnTransform)
{
    InstallSlope(0.0f);
    EObject* object = MakeObject(0, kCrate, Vector(0, 0, 0));
    kit::Entity* wheel = kit::GetGame().CreateEntity("VxPhysXEntity", Vector(), nullptr, "");
    ASSERT_NE(wheel, nullptr);
    ChildModelState state;
    // The id has to agree with the key under which the state is stored below.
    state.mId = 4;
    state.mEnabled = true;
    state.mEntity = wheel;
    state.mLocalPosition = Vector(10, 0, 5);
    object->mChildModels.emplace(4, std::move(state));
    EXPECT_TRUE(object->GetChildFlag(4));
    EXPECT_FALSE(object->GetChildFlag(5));

    object->MoveTo(Vector(100, 0, 0), kit::EulerToMatrix(90.0f, 0.0f, 0.0f), false);
    // Half of the 0.05 s tick, so the entity is drawn halfway at x = 50 and the child has to
    // follow that pose and not the object's final one.
    object->InterpolateTransform(0.025f);
    const Vector drawn = object->GetEntity()->GetPosition();
    EXPECT_NEAR(drawn.x, 50.0f, 1e-3f);
    // The child's offset turns with its parent. Halfway through the quarter turn (10, 0, 5)
    // becomes about (7.07, 7.07, 5), which puts the wheel near (57.07, 7.07, 5).
    const Vector expected = object->GetEntity()->GetRotationMatrix() * Vector(10, 0, 5) + drawn;
    EXPECT_TRUE(wheel->GetPosition().IsNear(expected, 1e-3f));
    // The state goes before the wheel's entity, so the object does not keep a pointer to a removed
    // one.
    object->mChildModels.clear();
    kit::GetGame().RemoveEntity(wheel);
}

TEST_F(PlacementTest, InTheEditorAnOpenHouseDragsWhatIsInItUnlessSelected)
{
    InstallSlope(0.0f);
    EnterEditor();
    auto* house = new EOpenHouse();
    ASSERT_EQ(mScene->AddActor(house, false), house);
    house->SetTransform(Vector(0, 0, 0), Matrix3());
    EObject* chair = MakeObject(0, kCrate, Vector(100, 0, 0));
    EObject* table = MakeObject(0, kCrate, Vector(200, 0, 0));
    house->mOccupantIds = {chair->GetId(), table->GetId()};
    // A selected object is moved by the editor itself, so the house has to leave it out; otherwise
    // it would be moved twice.
    table->mSelectionMask = 1;

    // Occupants take the house's change and not its position: the chair goes from 100, 0 to 110,
    // 20.
    house->SetPositionXYZ(10, 20, 0);
    EXPECT_TRUE(chair->GetPosition().IsNear(Vector(110, 20, 0), 1e-4f));
    EXPECT_TRUE(table->GetPosition().IsNear(Vector(200, 0, 0), 1e-4f));

    // a quarter turn about the house carries the chair round it
    house->SetRotation(kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
    // Seen from the house at 10, 20 the chair is 100 along x. After the quarter turn it is 100
    // along y, at 10, 120.
    EXPECT_TRUE(chair->GetPosition().IsNear(Vector(10, 120, 0), 1e-3f));
    EXPECT_NEAR(kit::MatrixToEuler(chair->GetRotation()).x, 90.0f, 1e-3f);

    house->SetHeightOffset(25.0f);
    EXPECT_FLOAT_EQ(chair->GetHeightOffset(), 25.0f);
    EXPECT_FLOAT_EQ(table->GetHeightOffset(), 0.0f);

    // outside the editor nothing follows
    GetEditorHooks() = EditorHooks();
    house->SetPositionXYZ(0, 0, 0);
    EXPECT_TRUE(chair->GetPosition().IsNear(Vector(10, 120, 0), 1e-3f));
}

TEST_F(PlacementTest, SmallServicesOfTheTransform)
{
    InstallSlope(0.0f);
    EObject* object = MakeObject(0, kCrate, Vector(10, 20, 30), kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
    Vector anchor;
    // The offset comes in the object's own axes: neither its position nor its quarter turn changes
    // the 35. The fourth component is compared as well.
    object->GetAnchorOffset(anchor);
    EXPECT_TRUE(anchor.IsNear(Vector(35, 0, 0, 1), 0.0f));
    // without a prototype child of that id
    EXPECT_TRUE(object->GetChildPosition(7).IsNear(Vector(0, 0, 0, 1), 0.0f));

    auto mesh = std::make_shared<kit::MeshBuffer>();
    object->mSelectionMarker = kit::MeshBufferObject::Create(mesh);
    // The marker floats 15 above the given point: 3 + 15 = 18.
    object->PlaceSelectionMarker(Vector(1, 2, 3));
    EXPECT_TRUE(object->mSelectionMarker->GetPosition().IsNear(Vector(1, 2, 18), 0.0f));

    // pausing locks the path only while one is assigned
    object->SetPathPaused(true);
    EXPECT_TRUE(object->mPathPaused);
    EXPECT_FALSE(object->mPathLocked);
    // Any path that is not null will do here, so the object stands in for one. It is cleared again
    // at the end, so that no pointer to itself is left.
    object->mCurrentPath = object;
    object->SetPathPaused(true);
    EXPECT_TRUE(object->mPathLocked);
    object->SetPathPaused(false);
    EXPECT_FALSE(object->mPathPaused);
    // Going on does not unlock the path; the lock set by the pause stays.
    EXPECT_TRUE(object->mPathLocked);
    object->mCurrentPath = nullptr;
}

// --- interpolation ---

TEST_F(PlacementTest, AStepIsDrawnOverTwoTicksAtMostAndThenSnaps)
{
    InstallSlope(0.0f);
    // 20 ticks per second: one tick is 0.05 s
    EObject* object = MakeObject(0, kCrate, Vector(0, 0, 0));
    kit::Entity* entity = object->GetEntity();
    // The object itself is at 100 at once, while the entity catches up through
    // InterpolateTransform. Game logic and drawing therefore see different positions during a
    // step.
    object->MoveTo(Vector(100, 0, 0), Matrix3(), false);
    EXPECT_TRUE(object->mInterpolating);
    EXPECT_TRUE(object->GetPosition().IsNear(Vector(100, 0, 0), 0.0f));
    // the entity stays where it was drawn
    EXPECT_TRUE(entity->GetPosition().IsNear(Vector(0, 0, 0), 0.0f));

    // 0.025 s is half a tick and draws 50. Another 0.05 s makes 1.5 ticks and draws 150, past the
    // target, in the expectation that the movement goes on.
    object->InterpolateTransform(0.025f);
    EXPECT_NEAR(entity->GetPosition().x, 50.0f, 1e-3f);
    object->InterpolateTransform(0.05f);
    // half a step beyond the target: extrapolated
    EXPECT_NEAR(entity->GetPosition().x, 150.0f, 1e-3f);
    EXPECT_TRUE(object->mInterpolating);
    // 2.5 ticks are over the limit of two, so the entity returns to the real position of 100 and
    // the counter goes back to 0.
    object->InterpolateTransform(0.05f);
    EXPECT_FALSE(object->mInterpolating);
    EXPECT_FLOAT_EQ(entity->GetPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(object->mInterpolation, 0.0f);

    // a long frame never draws more than two steps ahead
    object->MoveTo(Vector(200, 0, 0), Matrix3(), false);
    // 0.2 s is four ticks at once. The entity goes straight to 200 and is not drawn at 500, four
    // steps on from 100.
    object->InterpolateTransform(0.2f);
    EXPECT_FALSE(object->mInterpolating);
    EXPECT_FLOAT_EQ(entity->GetPosition().x, 200.0f);
}

TEST_F(PlacementTest, AStepThatStandsStillSnapsAfterOneTick)
{
    InstallSlope(0.0f);
    EObject* object = MakeObject(0, kCrate, Vector(0, 0, 0));
    kit::Entity* entity = object->GetEntity();
    const Matrix3 turned = kit::EulerToMatrix(90.0f, 0.0f, 0.0f);
    // The position does not change, so the step counts as standing still. There is nothing to run
    // ahead of, and it ends after one tick and not after two.
    object->MoveTo(Vector(0, 0, 0), turned, false);
    EXPECT_TRUE(object->mStoodStill);
    EXPECT_TRUE(entity->GetRotationMatrix().IsNear(Matrix3(), 0.0f));
    object->InterpolateTransform(0.025f);
    EXPECT_NEAR(kit::MatrixToEuler(entity->GetRotationMatrix()).x, 45.0f, 1e-2f);
    EXPECT_TRUE(object->mInterpolating);
    // The two halves add up to one whole tick, and the entity takes the final rotation without
    // turning past 90 degrees.
    object->InterpolateTransform(0.025f);
    EXPECT_FALSE(object->mInterpolating);
    EXPECT_TRUE(entity->GetRotationMatrix().IsNear(turned, 1e-6f));
}

TEST_F(PlacementTest, SettersEndTheInterpolationButRotationAndHeightOffsetKeepIt)
{
    InstallSlope(0.0f);
    EObject* object = MakeObject(0, kCrate, Vector(0, 0, 0));
    struct Case
    {
        const char* name;
        bool keeps;
        void (*apply)(EObject&);
    };
    // The lambdas capture nothing and so fit the plain function pointer in Case.
    const Case cases[] = {
        {"SetPositionXYZ", false, [](EObject& o) { o.SetPositionXYZ(1, 2, 3); }},
        {"MoveBy", false, [](EObject& o) { o.MoveBy(Vector(1, 0, 0)); }},
        {"SetTransform", false, [](EObject& o) { o.SetTransform(Vector(1, 2, 0), Matrix3()); }},
        {"SetTransformRaw", false, [](EObject& o) { o.SetTransformRaw(Vector(1, 2, 0), Matrix3()); }},
        {"SetTransformAndPlace", false,
         [](EObject& o) { o.SetTransformAndPlace(Vector(1, 2, 0), Matrix3()); }},
        {"SetRotation", true, [](EObject& o) { o.SetRotation(kit::EulerToMatrix(10.0f, 0.0f, 0.0f)); }},
        {"SetHeightOffset", true, [](EObject& o) { o.SetHeightOffset(5.0f); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts from where the case before has left the object, so that there is a real step of
        // 100 to interpolate each time.
        object->MoveTo(object->GetPosition() + Vector(100, 0, 0), Matrix3(), false);
        ASSERT_TRUE(object->mInterpolating);
        c.apply(*object);
        EXPECT_EQ(object->mInterpolating, c.keeps);
        // One second is 20 ticks, far past the limit, so an interpolation that was kept has ended
        // before the next case.
        object->InterpolateTransform(1.0f);
    }
}

TEST_F(PlacementTest, ACarriedPersonGlidesOrJumpsWithItsCarrier)
{
    InstallSlope(0.0f);
    EObject* carrier = MakeObject(0, kCrate, Vector(0, 0, 0));
    auto* person = new EPerson();
    ASSERT_EQ(mScene->AddActor(person, false), person);
    // The carrier knows its person by id and looks it up in the scene, so the person has to be
    // added first.
    carrier->mCarriedPersonId = person->GetId();

    carrier->UpdateCarriedPerson(Vector(100, 0, 50), Matrix3());
    EXPECT_TRUE(person->mInterpolating);
    EXPECT_FLOAT_EQ(person->GetHeightOffset(), 50.0f);
    // The person is held 58 ahead of the carrier along its x axis, 100 + 58 = 158, and the
    // carrier's height becomes the person's offset.
    EXPECT_TRUE(person->GetPosition().IsNear(Vector(158, 0, 50), 1e-4f));

    // more than 100 higher in one step: a jump, no interpolation
    carrier->UpdateCarriedPerson(Vector(100, 0, 200), kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
    // The height goes from 50 to 200, a rise of 150. Gliding over such a step would show the
    // person in between, so it is set down at once; the quarter turn takes the 58 over to y.
    EXPECT_FALSE(person->mInterpolating);
    EXPECT_TRUE(person->GetPosition().IsNear(Vector(100, 58, 200), 1e-3f));

    // a hidden person is left alone
    person->Hide();
    // While hidden the person keeps its last place, even though the carrier has moved to the
    // origin.
    carrier->UpdateCarriedPerson(Vector(0, 0, 0), Matrix3());
    EXPECT_TRUE(person->GetPosition().IsNear(Vector(100, 58, 200), 1e-3f));
}

} // namespace
