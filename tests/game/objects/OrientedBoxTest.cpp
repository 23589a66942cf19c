/*
 * Checks an oriented box, made of half extents, a centre and a rotation, against hand-worked
 * answers and against slower reference calculations kept beside the tests. Several tables give
 * points in the box's own frame; PlacedBox carries them into the world and ExpectNear compares the
 * results. Two rules recur: the radii follow the extents at once, while the bounds go stale on a
 * change and need ComputeBounds before AreBoundsValid answers true again. Refused input has to
 * leave the box as it was. For overlap, FirstSeparatingAxis supplies the expected answer for
 * thousands of seeded random pairs and also tells which branch a pair reached.
 */
#include "game/objects/OrientedBox.h"

#include "../SceneTestFixture.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitRenderer.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{

class OrientedBoxTest : public SceneTest
{
};

constexpr float kPi = 3.14159265358979f;

// Takes degrees and works in float radians, so a quarter turn can leave tiny remains where an
// exact matrix has zeros. Results that went through it are compared with a tolerance, or on cases
// set clear of the limit.
kit::Matrix3 Turn(const kit::Vector& axis, float degrees)
{
    return kit::Matrix3::FromAxisAngle(axis, degrees * kPi / 180.0f);
}

const kit::Vector kAxisX(1, 0, 0);
const kit::Vector kAxisY(0, 1, 0);
const kit::Vector kAxisZ(0, 0, 1);

// A box turned and moved away from the origin, so that every query goes
// through the box's frame; test points are given in that frame.
struct PlacedBox
{
    // The three half extents differ, so an answer that mixes up two axes shows in the numbers.
    OrientedBox box{kit::Vector(2, 3, 4), kit::Vector(10, -5, 7), Turn(kAxisZ, 30.0f)};
    kit::Vector World(float x, float y, float z) const
    {
        // Rotation first, then the centre: local (2, 0, 0) becomes (1.73, 1, 0) and then (11.73,
        // -4, 7). Adding the centre before turning would swing the box around the origin.
        return box.GetRotation() * kit::Vector(x, y, z) + box.GetCenter();
    }
};

// A tolerance of 0 asks for equal values, though zeros of either sign still match. A NaN component
// fails at any tolerance.
void ExpectNear(const kit::Vector& got, const kit::Vector& want, float tolerance)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
    // Offsets are checked here as well as points, so both have to carry w = 1.
    EXPECT_FLOAT_EQ(got.w, 1.0f);
}

// With half extents of 1 the faces meet at a centre distance of exactly 2. Contact counts as
// overlap, so the separating comparison has to be strict.
TEST_F(OrientedBoxTest, OverlapTouchesButDoesNotReachAcrossAGap)
{
    const float diagonal = std::sqrt(2.0f);
    const kit::Matrix3 none;
    struct Case
    {
        const char* what;
        kit::Matrix3 rotationA;
        kit::Vector centreB;
        kit::Matrix3 rotationB;
        bool overlaps;
    };
    // Turned by 45 degrees, a box of half extent 1 reaches 1.414 along x, so corner and face meet
    // at 2.414 and the two cases lie 0.05 to either side. The crossed edges meet at 2.828. At
    // 2.928 A's face axes still find no gap: 0.707 * 2.928 = 2.07 stays below the reaches 1 +
    // 1.707.
    const Case cases[] = {
        {"faces touching", none, {2, 0, 0}, none, true},
        {"a hair apart", none, {2.001f, 0, 0}, none, false},
        {"one inside the other", none, {0.1f, 0.1f, 0.1f}, none, true},
        {"far apart", none, {100, 0, 0}, none, false},
        {"corner into a face", none, {1 + diagonal - 0.05f, 0, 0}, Turn(kAxisZ, 45.0f), true},
        {"corner short of a face", none, {1 + diagonal + 0.05f, 0, 0}, Turn(kAxisZ, 45.0f), false},
        // A's vertical edge meets B's edge along x: only the cross product of
        // the two edges (the y axis) can part them
        {"crossed edges through each other",
         Turn(kAxisZ, 45.0f),
         {0, 2 * diagonal - 0.1f, 0},
         Turn(kAxisX, 45.0f),
         true},
        {"crossed edges apart", Turn(kAxisZ, 45.0f), {0, 2 * diagonal + 0.1f, 0}, Turn(kAxisX, 45.0f), false},
    };
    for (const Case& c : cases)
    {
        const OrientedBox a(kit::Vector(1, 1, 1), kit::Vector(0, 0, 0), c.rotationA);
        const OrientedBox b(kit::Vector(1, 1, 1), c.centreB, c.rotationB);
        EXPECT_EQ(a.Overlaps(b), c.overlaps) << c.what;
        // Swapping the boxes reverses the centre offset and exchanges the two sets of axes, which
        // may not change the answer.
        EXPECT_EQ(b.Overlaps(a), c.overlaps) << c.what << ", the other way round";
    }
}

TEST_F(OrientedBoxTest, PointQueriesKeepTheirTolerances)
{
    const PlacedBox placed;
    struct Case
    {
        kit::Vector local;
        bool contains;
        // Leaves local z out: (0, 0, 40) passes although it lies 36 above the top face.
        bool containsXY;
        // Needs the point near the plane of a face and also within that face's rim, each with the
        // wider tolerance.
        bool onFace;
        // Distance to the nearest point of the box, 0 inside. Local (5, 7, 0) is 3 past the x face
        // and 4 past the y face, which gives 5.
        float distance;
    };
    // The rows pin two tolerances. Containment forgives 0.00005 beyond a face but not 0.001; the
    // face test forgives 0.005 but not 0.02. A point at x = 2.001 is therefore on the face without
    // being contained.
    const Case cases[] = {
        {{0, 0, 0}, true, true, false, 0.0f},
        {{2.00005f, 0, 0}, true, true, true, 0.0f},
        {{2.001f, 0, 0}, false, false, true, 0.001f},
        {{-2.02f, 1, 1}, false, false, false, 0.02f},
        {{0, -3.00005f, 0}, true, true, true, 0.0f},
        {{0, 0, 4.001f}, false, true, true, 0.001f},
        {{0, 0, 40}, false, true, false, 36.0f},
        // on the x face and within 0.01 of its rim
        {{2, 3.005f, 0}, false, false, true, 0.005f},
        {{2, 3.02f, 0}, false, false, false, 0.02f},
        {{1, 1, 1}, true, true, false, 0.0f},
        {{5, 7, 0}, false, false, false, 5.0f},
    };
    for (const Case& c : cases)
    {
        const kit::Vector point = placed.World(c.local.x, c.local.y, c.local.z);
        const std::string at = "local (" + std::to_string(c.local.x) + ", " + std::to_string(c.local.y) +
                               ", " + std::to_string(c.local.z) + ")";
        EXPECT_EQ(placed.box.ContainsPoint(point), c.contains) << at;
        EXPECT_EQ(placed.box.ContainsPointXY(point), c.containsXY) << at;
        EXPECT_EQ(placed.box.IsPointOnFace(point), c.onFace) << at;
        // The allowance of 2e-4 covers the rounding of the trip into the world and back, and is
        // still small enough to tell the expected 0.001 from 0.
        EXPECT_NEAR(placed.box.DistanceToPoint(point), c.distance, 2e-4f) << at;
    }

    // the offset points from the nearest point of the box to the point
    const kit::Vector offset = placed.box.GetOffsetFromBox(placed.World(5, 7, 0));
    // The offset is a direction in world space, so the expected (3, 4, 0) is turned but the centre
    // is not added.
    ExpectNear(offset, placed.box.GetRotation() * kit::Vector(3, 4, 0), 1e-4f);
    ExpectNear(placed.box.GetOffsetFromBox(placed.World(1, -2, 3)), kit::Vector(0, 0, 0), 0.0f);
}

TEST_F(OrientedBoxTest, SegmentEntersAtItsStartOrAtTheNearestFaceCrossing)
{
    const PlacedBox placed;
    struct Case
    {
        const char* what;
        kit::Vector from;
        kit::Vector to;
        bool enters;
        // Empty when the segment misses; the caller's hit variable then has to keep what it held.
        std::optional<kit::Vector> hit;
    };
    // A segment that starts inside answers its own start, not the face it leaves by. For the -y
    // entry, y runs from -6 to 6 and reaches -3 after a quarter of the way, where x is -3 + 0.25 *
    // 6 = -1.5.
    const Case cases[] = {
        {"starts inside", {0.5f, 1, -1}, {9, 1, -1}, true, kit::Vector(0.5f, 1, -1)},
        {"passes through", {-9, 0.5f, 1}, {9, 0.5f, 1}, true, kit::Vector(-2, 0.5f, 1)},
        // the -x face comes first in the order but the +x face is nearer
        {"passes through backwards", {9, 0.5f, 1}, {-9, 0.5f, 1}, true, kit::Vector(2, 0.5f, 1)},
        {"enters by the -y face", {-3, -6, 0}, {3, 6, 0}, true, kit::Vector(-1.5f, -3, 0)},
        {"ends inside", {0, 0, 20}, {0, 0, 1}, true, kit::Vector(0, 0, 4)},
        {"ends short of the box", {-9, 0, 0}, {-3, 0, 0}, false, std::nullopt},
        {"passes beside", {-9, 5, 0}, {9, 5, 0}, false, std::nullopt},
        {"passes over", {-9, 0, 4.5f}, {9, 0, 4.5f}, false, std::nullopt},
    };
    for (const Case& c : cases)
    {
        const kit::Vector from = placed.World(c.from.x, c.from.y, c.from.z);
        const kit::Vector to = placed.World(c.to.x, c.to.y, c.to.z);
        EXPECT_EQ(placed.box.IntersectSegment(from, to), c.enters) << c.what;
        // A marker value that no expected hit equals, so a write on a miss can be seen.
        kit::Vector hit(-1, -1, -1);
        EXPECT_EQ(placed.box.IntersectSegment(from, to, &hit), c.enters) << c.what;
        if (c.hit)
            ExpectNear(hit, placed.World(c.hit->x, c.hit->y, c.hit->z), 1e-4f);
        else
            ExpectNear(hit, kit::Vector(-1, -1, -1), 0.0f);
    }

    // Grazing: along an edge or over a face's rim the segment passes the
    // quick test, but no crossing lies strictly inside a face. Exact only on
    // a box at the origin: turned and moved, rounding decides the side.
    const struct
    {
        const char* what;
        kit::Vector from;
        kit::Vector to;
    } grazing[] = {
        {"along an edge", {-9, 3, 4}, {9, 3, 4}},
        {"along a face", {-9, 3, 0}, {9, 3, 0}},
    };
    // Same half extents as the placed box, so y = 3 and z = 4 in the rows lie exactly on its
    // faces.
    const OrientedBox straight(placed.box.GetExtents(), kit::Vector(0, 0, 0), kit::Matrix3());
    for (const auto& g : grazing)
    {
        kit::Vector hit(-1, -1, -1);
        // For a grazing segment the answer depends on the form of the call: true without a hit
        // pointer, false with one. A caller can't swap one form for the other without changing
        // what happens at the rim.
        EXPECT_TRUE(straight.IntersectSegment(g.from, g.to)) << g.what;
        EXPECT_FALSE(straight.IntersectSegment(g.from, g.to, &hit)) << g.what;
        ExpectNear(hit, kit::Vector(-1, -1, -1), 0.0f);
    }
}

TEST_F(OrientedBoxTest, UpFaceFollowsTheMostVerticalAxis)
{
    // rows of a rotation whose three axes all rise by 1/sqrt(3)
    kit::Matrix3 tilted;
    const float r2 = 1.0f / std::sqrt(2.0f);
    const float r6 = 1.0f / std::sqrt(6.0f);
    const float r3 = 1.0f / std::sqrt(3.0f);
    // The last row holds the z parts of the three columns, which is how far each box axis rises:
    // 0.577 for x, y and z alike.
    const float rows[9] = {r2, -r2, 0, r6, r6, -2 * r6, r3, r3, r3};
    std::copy(rows, rows + 9, tilted.m);

    struct Case
    {
        const char* what;
        kit::Matrix3 rotation;
        float threshold;
        // Names the box's own face that looks up: 0 is +z, 1 is +y, 2 is -x, 3 is -y, 4 is +x and
        // 5 is -z; -1 means that no axis rises above the threshold. With x pointing down the -x
        // face is on top, hence 2.
        int32_t face;
        // Four times the product of the two half extents that span the face: 4 * 1 * 2 = 8 for z,
        // 4 * 1 * 3 = 12 for y and 4 * 2 * 3 = 24 for x. Without an up face it is -1, so a caller
        // has to test for that before using it as an area.
        float area;
    };
    // half extents 1, 2, 3
    const Case cases[] = {
        {"upright", kit::Matrix3(), 0.5f, 0, 8.0f},
        {"upside down", Turn(kAxisX, 180.0f), 0.5f, 5, 8.0f},
        {"on its side, x pointing down", Turn(kAxisY, 90.0f), 0.5f, 2, 24.0f},
        {"on its side, x pointing up", Turn(kAxisY, -90.0f), 0.5f, 4, 24.0f},
        {"on its back, y pointing up", Turn(kAxisX, 90.0f), 0.5f, 1, 12.0f},
        {"on its front, y pointing down", Turn(kAxisX, -90.0f), 0.5f, 3, 12.0f},
        {"tilted", tilted, 0.9f, -1, -1.0f},
        {"tilted, lower threshold: x before y and z", tilted, 0.5f, 4, 24.0f},
        {"upright, threshold 1", kit::Matrix3(), 1.0f, -1, -1.0f},
    };
    // The threshold has to be exceeded, not just reached: an upright box rises by exactly 1 and
    // finds no face at threshold 1.
    for (const Case& c : cases)
    {
        const OrientedBox box(kit::Vector(1, 2, 3), kit::Vector(5, 5, 5), c.rotation);
        EXPECT_EQ(box.GetUpFace(c.threshold), c.face) << c.what;
        // The free function sees the rotation alone and has to agree with the member, so neither
        // centre nor extents may sway the choice.
        EXPECT_EQ(GetUpFace(c.rotation, c.threshold), c.face) << c.what;
        EXPECT_NEAR(box.GetUpFaceArea(c.threshold), c.area, 1e-4f) << c.what;
    }
}

TEST_F(OrientedBoxTest, EverySetterAndReaderLeavesTheBoundsStale)
{
    const OrientedBox source(kit::Vector(1, 2, 3), kit::Vector(4, 5, 6), Turn(kAxisZ, 20.0f));
    BLFile* out = OpenWrite("source.bin");
    ASSERT_TRUE(source.WriteMapData(out));
    Close(out);
    const std::string mapBytes = mDir.Read("source.bin");
    EMemoryArchive saved;
    ASSERT_TRUE(source.SerializeTo(&saved));

    // The setters are followed by a comma and true to fit the common signature. The two readers
    // hand back their own result, so a failed read stops the test instead of passing as a change
    // that did nothing.
    const std::vector<std::pair<const char*, std::function<bool(OrientedBox&)>>> changes = {
        {"SetCenter", [](OrientedBox& b) { return b.SetCenter(kit::Vector(1, 1, 1)), true; }},
        {"SetRotation", [](OrientedBox& b) { return b.SetRotation(Turn(kAxisX, 10.0f)), true; }},
        {"SetCenterAndRotation", [](OrientedBox& b)
         { return b.SetCenterAndRotation(kit::Vector(1, 1, 1), Turn(kAxisX, 10.0f)), true; }},
        {"SetExtents", [](OrientedBox& b) { return b.SetExtents(kit::Vector(3, 4, 12)), true; }},
        {"ReadMapData",
         [&](OrientedBox& b)
         {
             BLFile* in = OpenRead("in.bin", mapBytes);
             const bool ok = b.ReadMapData(in);
             Close(in);
             return ok;
         }},
        {"SerializeFrom",
         [&](OrientedBox& b)
         {
             EMemoryArchive in(*saved.GetStream());
             return b.SerializeFrom(&in);
         }},
    };
    for (const auto& [what, change] : changes)
    {
        OrientedBox box(kit::Vector(1, 1, 1), kit::Vector(0, 0, 0), kit::Matrix3());
        // Without this check a box that never had valid bounds would pass the stale test below for
        // the wrong reason.
        ASSERT_TRUE(box.AreBoundsValid()) << what;
        ASSERT_TRUE(change(box)) << what;
        EXPECT_FALSE(box.AreBoundsValid()) << what;
        // the radii follow the extents at once
        const kit::Vector& e = box.GetExtents();
        // Both readers bring in extents (1, 2, 3), so the radius has to become sqrt(14) = 3.742
        // and the ground radius, which leaves z out, sqrt(5) = 2.236.
        EXPECT_FLOAT_EQ(box.GetRadius(), std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z)) << what;
        EXPECT_FLOAT_EQ(box.GetGroundRadius(), std::sqrt(e.x * e.x + e.y * e.y)) << what;
        box.ComputeBounds();
        EXPECT_TRUE(box.AreBoundsValid()) << what;
    }
}

TEST_F(OrientedBoxTest, StaleBoundsInAFileAreNotTakenAsValid)
{
    OrientedBox moved(kit::Vector(1, 1, 1), kit::Vector(0, 0, 0), kit::Matrix3());
    // The bounds still span -1 to 1 around the old centre and are only marked stale.
    moved.SetCenter(kit::Vector(50, 0, 0));
    // the file keeps the bounds around the old centre
    BLFile* out = OpenWrite("stale.bin");
    ASSERT_TRUE(moved.WriteMapData(out));
    Close(out);

    OrientedBox back;
    BLFile* in = OpenRead("stale.bin", mDir.Read("stale.bin"));
    ASSERT_TRUE(back.ReadMapData(in));
    Close(in);
    EXPECT_FALSE(back.AreBoundsValid());
    // The stored value does come back, so reading GetBoundsMin without looking at AreBoundsValid
    // gives -1 where the box really begins at 49.
    EXPECT_FLOAT_EQ(back.GetBoundsMin().x, -1.0f);
    back.ComputeBounds();
    EXPECT_FLOAT_EQ(back.GetBoundsMin().x, 49.0f);
    EXPECT_FLOAT_EQ(back.GetBoundsMax().x, 51.0f);
}

TEST_F(OrientedBoxTest, ATruncatedSaveRecordIsRefusedAndChangesNothing)
{
    const float extents[3] = {7, 8, 9};
    const float centre[3] = {1, 2, 3};
    // Two vectors only, whereas a full record carries the rotation too, so reading fails part of
    // the way through.
    EMemoryArchive cut;
    cut.WriteVector(extents);
    cut.WriteVector(centre);
    EMemoryArchive in(*cut.GetStream());

    OrientedBox kept(kit::Vector(1, 1, 1), kit::Vector(0, 0, 0), kit::Matrix3());
    EXPECT_FALSE(kept.SerializeFrom(&in));
    // A reader that stored each part as it arrived would leave 7 here and 3 in the centre's z. The
    // values have to be held back until the whole record has been read.
    EXPECT_FLOAT_EQ(kept.GetExtents().x, 1.0f);
    EXPECT_FLOAT_EQ(kept.GetCenter().z, 0.0f);
    EXPECT_TRUE(kept.AreBoundsValid());
}

TEST_F(OrientedBoxTest, DebugDrawingJoinsTheCornersWithTwelveLines)
{
    const OrientedBox box(kit::Vector(1, 2, 3), kit::Vector(10, 0, 0), kit::Matrix3());
    // The frame may already hold lines, so the test counts from here and indexes from this value.
    const size_t before = kit::GetRenderer().GetCurrentFrame().lines.size();
    box.DebugDraw(255, 128, 0, 2.0f);
    const auto& lines = kit::GetRenderer().GetCurrentFrame().lines;
    // An ASSERT, because the lines below index up to before + 11.
    ASSERT_EQ(lines.size(), before + 12);
    // the first edge runs from corner 0 to corner 1, the last from 3 to 7
    ExpectNear(lines[before].start, kit::Vector(9, -2, -3), 0.0f);
    ExpectNear(lines[before].end, kit::Vector(11, -2, -3), 0.0f);
    ExpectNear(lines[before + 11].start, kit::Vector(9, 2, -3), 0.0f);
    ExpectNear(lines[before + 11].end, kit::Vector(9, 2, 3), 0.0f);
    // Packed as alpha, red, green, blue: 255 is FF, 128 is 80 and 0 is 00, under a full alpha of
    // FF.
    EXPECT_EQ(lines[before].color, 0xFFFF8000u);
    EXPECT_FLOAT_EQ(lines[before].width, 2.0f);
}

TEST_F(OrientedBoxTest, BoundsFollowTheSettersAndRadiiTheExtents)
{
    OrientedBox none;
    // A default box has radius 0 and no valid bounds, unlike one built from extents, centre and
    // rotation, whose bounds are ready at once.
    EXPECT_FALSE(none.AreBoundsValid());
    EXPECT_FLOAT_EQ(none.GetRadius(), 0.0f);

    kit::Matrix3 quarter;
    MakeRotationZDegrees(90.0f, quarter);
    OrientedBox box(kit::Vector(30, 10, 5), kit::Vector(100, 0, 0), quarter);
    ASSERT_TRUE(box.AreBoundsValid());
    // turned a quarter: the long side lies along y
    EXPECT_NEAR(box.GetBoundsMin().x, 90.0f, 1e-4f);
    EXPECT_NEAR(box.GetBoundsMax().y, 30.0f, 1e-4f);
    EXPECT_NEAR(box.GetBoundsMin().z, -5.0f, 1e-4f);
    // 30² + 10² + 5² = 1025; the ground radius drops the 5² and leaves 1000.
    EXPECT_NEAR(box.GetRadius(), std::sqrt(1025.0f), 1e-4f);
    EXPECT_NEAR(box.GetGroundRadius(), std::sqrt(1000.0f), 1e-4f);

    box.SetExtents(kit::Vector(3, 4, 12));
    EXPECT_FALSE(box.AreBoundsValid());
    EXPECT_FLOAT_EQ(box.GetRadius(), 13.0f);
    EXPECT_FLOAT_EQ(box.GetGroundRadius(), 5.0f);
    box.ComputeBounds();
    EXPECT_TRUE(box.AreBoundsValid());
    box.SetCenter(kit::Vector(0, 0, 0));
    EXPECT_FALSE(box.AreBoundsValid());
}

TEST_F(OrientedBoxTest, BoundsAreTheCornersFminAndFmaxToTheBit)
{
    // Boxes turned every way, at the origin (bounds of either zero), with a
    // flat or a NaN extent and on a centre of zeros of both signs: the
    // bounds are fmin and fmax over the corners taken in order.
    const float nan = std::nanf("");
    struct Case
    {
        const char* what;
        kit::Vector extents;
        kit::Vector centre;
        kit::Matrix3 rotation;
    };
    std::vector<Case> cases = {
        {"square at the origin", kit::Vector(1, 2, 3), kit::Vector(0, 0, 0), kit::Matrix3()},
        {"flat at the origin", kit::Vector(0, 2, 0), kit::Vector(-0.0f, 0, -0.0f), kit::Matrix3()},
        {"a point", kit::Vector(0, 0, 0), kit::Vector(-0.0f, 0.0f, -0.0f), Turn(kAxisZ, 30.0f)},
        {"touching zero", kit::Vector(5, 5, 5), kit::Vector(5, -5, 0), Turn(kAxisZ, 90.0f)},
        {"NaN extent", kit::Vector(nan, 1, 1), kit::Vector(3, 4, 5), Turn(kAxisY, 10.0f)},
        {"NaN centre", kit::Vector(1, 1, 1), kit::Vector(3, nan, 5), Turn(kAxisX, 45.0f)},
    };
    // A fixed seed lets a failure be repeated with the same build.
    std::mt19937 engine(94);
    std::uniform_real_distribution<float> any(-20000.0f, 20000.0f);
    std::uniform_real_distribution<float> size(0.0f, 600.0f);
    for (int32_t i = 0; i < 200; ++i)
    {
        const kit::Vector axis = kit::Vector(any(engine), any(engine), any(engine)).Normalized();
        // The factors scale the range of ±20000: 0.01 keeps the height within ±200 and 0.018 keeps
        // the angle within ±360 degrees.
        cases.push_back({"random", kit::Vector(size(engine), size(engine), size(engine)),
                         kit::Vector(any(engine), any(engine), any(engine) * 0.01f),
                         Turn(axis, any(engine) * 0.018f)});
    }
    // the same bits, but for the sign of a zero: which zero fmin and fmax
    // answer for two zeros differs between the library's builds, and this
    // test is compiled apart from the code it checks
    const auto sameBits = [](float a, float b)
    { return (a == 0.0f && b == 0.0f) || std::memcmp(&a, &b, sizeof a) == 0; };
    for (const Case& c : cases)
    {
        OrientedBox box(c.extents, c.centre, c.rotation);
        box.ComputeBounds();
        const kit::Vector& e = c.extents;
        // The lower four corners in a ring, then the upper four in the same ring. DebugDraw's
        // edges number the corners the same way.
        const kit::Vector local[8] = {{-e.x, -e.y, -e.z}, {e.x, -e.y, -e.z}, {e.x, e.y, -e.z},
                                      {-e.x, e.y, -e.z},  {-e.x, -e.y, e.z}, {e.x, -e.y, e.z},
                                      {e.x, e.y, e.z},    {-e.x, e.y, e.z}};
        kit::Vector low;
        kit::Vector high;
        for (int32_t k = 0; k < 8; ++k)
        {
            const kit::Vector p = box.GetRotation() * local[k] + box.GetCenter();
            // Starts from the first corner, not from a zero vector, which would drag the bounds to
            // the origin: a box from 99 to 101 would get a minimum of 0.
            low =
                k == 0 ? p : kit::Vector(std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z));
            high = k == 0
                       ? p
                       : kit::Vector(std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z));
        }
        const kit::Vector& gotLow = box.GetBoundsMin();
        const kit::Vector& gotHigh = box.GetBoundsMax();
        EXPECT_TRUE(sameBits(gotLow.x, low.x) && sameBits(gotLow.y, low.y) && sameBits(gotLow.z, low.z))
            << c.what;
        EXPECT_TRUE(sameBits(gotHigh.x, high.x) && sameBits(gotHigh.y, high.y) && sameBits(gotHigh.z, high.z))
            << c.what;
    }
}

TEST_F(OrientedBoxTest, MapFormIsEightyEightBytesAndAShortOneIsRefused)
{
    kit::Matrix3 turn;
    MakeRotationZDegrees(30.0f, turn);
    OrientedBox box(kit::Vector(1, 2, 3), kit::Vector(4, 5, 6), turn);
    BLFile* out = OpenWrite("box.bin");
    ASSERT_TRUE(box.WriteMapData(out));
    Close(out);
    const std::string bytes = mDir.Read("box.bin");
    ASSERT_EQ(bytes.size(), 88u);

    OrientedBox back;
    BLFile* in = OpenRead("box.bin", bytes);
    ASSERT_TRUE(back.ReadMapData(in));
    Close(in);
    EXPECT_FLOAT_EQ(back.GetExtents().z, 3.0f);
    EXPECT_FLOAT_EQ(back.GetCenter().y, 5.0f);
    EXPECT_TRUE(back.GetRotation().IsNear(turn, 1e-6f));
    EXPECT_FLOAT_EQ(back.GetRadius(), box.GetRadius());
    EXPECT_FLOAT_EQ(back.GetGroundRadius(), box.GetGroundRadius());
    // the stored bounds are not taken as valid
    EXPECT_FALSE(back.AreBoundsValid());

    OrientedBox kept(kit::Vector(9, 9, 9), kit::Vector(0, 0, 0), kit::Matrix3::Identity());
    // One byte short of the full 88, the closest a cut file can come to being complete.
    BLFile* cut = OpenRead("cut.bin", bytes.substr(0, 87));
    EXPECT_FALSE(kept.ReadMapData(cut));
    Close(cut);
    EXPECT_FLOAT_EQ(kept.GetExtents().x, 9.0f);
    // The refused read may not even mark the bounds stale, since the box they belong to has not
    // changed.
    EXPECT_TRUE(kept.AreBoundsValid());

    OrientedBox saved;
    EMemoryArchive archive;
    ASSERT_TRUE(box.SerializeTo(&archive));
    EMemoryArchive read(*archive.GetStream());
    ASSERT_TRUE(saved.SerializeFrom(&read));
    EXPECT_FLOAT_EQ(saved.GetCenter().z, 6.0f);
    EXPECT_TRUE(saved.GetRotation().IsNear(turn, 1e-6f));
    EXPECT_FLOAT_EQ(saved.GetGroundRadius(), box.GetGroundRadius());
    EXPECT_FALSE(saved.AreBoundsValid());
}

// The overlap test written the long way: every one of the fifteen axes is
// made first, then they are tried in order. Answers the index of the first
// separating axis, -1 when the bounding spheres already part the boxes and
// 15 when nothing separates them.
int32_t FirstSeparatingAxis(const OrientedBox& a, const OrientedBox& b)
{
    const kit::Vector t = b.GetCenter() - a.GetCenter();
    const float reach = a.GetRadius() + b.GetRadius();
    // Compares squares and so needs no root. Spheres that just touch go on to the axes, because
    // only a strictly greater distance parts them.
    if (t.LengthSquared() > reach * reach)
        return -1;
    const kit::Matrix3& ra = a.GetRotation();
    const kit::Matrix3& rb = b.GetRotation();
    kit::Vector axes[15];
    for (int32_t i = 0; i < 3; ++i)
    {
        // Indices 0 to 2 are A's axes and 3 to 5 are B's. The outcome counts at the end of the
        // overlap test rely on this layout.
        axes[i] = ra.Column(i);
        axes[3 + i] = rb.Column(i);
    }
    for (int32_t i = 0; i < 3; ++i)
    {
        // Index 6 + 3i + j: A's y axis with B's z axis lands at 6 + 3 + 2 = 11. Parallel axes give
        // a zero vector, for which the test below reads 0 > 0, so it never separates.
        for (int32_t j = 0; j < 3; ++j)
            axes[6 + i * 3 + j] = ra.Column(i).Cross(rb.Column(j));
    }
    // Half the length of the box's shadow on the axis. The axis need not have unit length, since
    // the distance it is compared with is scaled by the same factor.
    const auto radius = [](const kit::Matrix3& r, const kit::Vector& e, const kit::Vector& axis)
    {
        return e.x * std::fabs(r.Column(0).Dot(axis)) + e.y * std::fabs(r.Column(1).Dot(axis)) +
               e.z * std::fabs(r.Column(2).Dot(axis));
    };
    for (int32_t k = 0; k < 15; ++k)
    {
        const float distance = std::fabs(t.Dot(axes[k]));
        // Strict, so touching boxes are not parted. A NaN on either side makes the comparison
        // false and the axis counts as not separating.
        if (distance > radius(ra, a.GetExtents(), axes[k]) + radius(rb, b.GetExtents(), axes[k]))
            return k;
    }
    return 15;
}

TEST_F(OrientedBoxTest, OverlapAgreesWithAllFifteenAxesTriedInOrder)
{
    std::mt19937 random(4100);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int32_t> pick(0, 9);
    const auto randomAxis = [&]()
    {
        kit::Vector axis(unit(random), unit(random), unit(random));
        // A vector shorter than 0.01 is replaced by the z axis, as dividing by a length near zero
        // gives no usable direction.
        return axis.LengthSquared() < 1e-4f ? kAxisZ : axis.Normalized();
    };
    // rotations that share axes with the other box, so that cross products
    // come out zero, as well as free ones
    const auto randomRotation = [&](const kit::Matrix3& other)
    {
        // Four draws in ten take a special rotation, the rest a free one. Case 1 keeps all three
        // axes in common up to order and sign; case 2 keeps only x.
        switch (pick(random))
        {
        case 0:
            return other;
        case 1:
            return other * Turn(kAxisZ, 90.0f);
        case 2:
            return other * Turn(kAxisX, 45.0f * static_cast<float>(pick(random)));
        case 3:
            return kit::Matrix3();
        default:
            return kit::Matrix3::FromAxisAngle(randomAxis(), unit(random) * kPi);
        }
    };
    // Each half extent lies between 0 and 2. The two flattening draws are independent, so about
    // one box in a hundred shrinks to a point.
    const auto randomExtents = [&]()
    {
        kit::Vector e(1.0f + unit(random), 1.0f + unit(random), 1.0f + unit(random));
        // flat boxes, sticks and points
        if (pick(random) == 0)
            e.z = 0.0f;
        if (pick(random) == 0)
            e.x = e.y = 0.0f;
        return e;
    };
    // Indexed by the answer plus one: slot 0 for parted spheres, 1 to 15 for axes 0 to 14, and 16
    // for overlap.
    int32_t outcomes[17] = {};
    const auto check = [&](const OrientedBox& a, const OrientedBox& b, const char* what, int32_t index)
    {
        const int32_t axis = FirstSeparatingAxis(a, b);
        ++outcomes[axis + 1];
        // A failed ASSERT leaves only this lambda, so the loops carry on and report further
        // mismatches too.
        ASSERT_EQ(a.Overlaps(b), axis == 15) << what << " " << index << ", first separating axis " << axis;
    };
    for (int32_t i = 0; i < 20000; ++i)
    {
        const kit::Matrix3 ra = randomRotation(kit::Matrix3());
        // B's rotation is drawn in relation to A's, which is what brings in shared axes.
        const kit::Matrix3 rb = randomRotation(ra);
        const kit::Vector ea = randomExtents();
        const kit::Vector eb = randomExtents();
        const kit::Vector centre(3.0f * unit(random), 3.0f * unit(random), 3.0f * unit(random));
        check(OrientedBox(ea, kit::Vector(0, 0, 0), ra), OrientedBox(eb, centre, rb), "random", i);
    }
    // touching: axis-aligned and turned pairs moved apart along one of A's
    // axes by exactly the sum of the half extents, then by a step either way
    for (int32_t i = 0; i < 2000; ++i)
    {
        const kit::Matrix3 ra =
            pick(random) < 5 ? kit::Matrix3() : kit::Matrix3::FromAxisAngle(randomAxis(), 0.7f);
        // Quarter steps from 0 to 2 are exact in float, so in the unturned pairs the sums of half
        // extents carry no rounding.
        const kit::Vector ea(1.0f + std::round(4.0f * unit(random)) / 4.0f, 1.5f, 0.5f);
        const kit::Vector eb = pick(random) == 0 ? kit::Vector(0, 0, 0) : ea;
        const int32_t along = pick(random) % 3;
        const kit::Vector gap =
            ra.Column(along) * (along == 0 ? ea.x + eb.x : (along == 1 ? ea.y + eb.y : ea.z + eb.z));
        // The step is -0.001, 0 or 0.001. With half extents of 1.25 along x the centres lie 2.499,
        // 2.5 or 2.501 apart. In turned pairs rounding may tip the middle case, so only agreement
        // with the reference is asked for.
        const kit::Vector step = ra.Column(along) * (0.001f * static_cast<float>(pick(random) % 3 - 1));
        check(OrientedBox(ea, kit::Vector(0, 0, 0), ra), OrientedBox(eb, gap + step, ra), "touching", i);
    }
    // a rotation with a zero column and one with a not-a-number: every axis
    // made from them tests alike
    kit::Matrix3 flat;
    flat.SetColumn(2, kit::Vector(0, 0, 0));
    kit::Matrix3 broken;
    // The NaN column enters a box's shadow on each axis, so no comparison holds. The spheres reach
    // 3.46 and the centres are at most 2.55 apart, so a pair with this rotation counts as
    // overlapping.
    broken.SetColumn(1, kit::Vector(std::nanf(""), 0, 0));
    const kit::Matrix3 odd[] = {flat, broken, Turn(kAxisY, 30.0f)};
    for (int32_t i = 0; i < 3; ++i)
    {
        for (int32_t j = 0; j < 3; ++j)
        {
            for (const float x : {0.0f, 1.0f, 2.0f, 2.5f})
            {
                check(OrientedBox(kit::Vector(1, 1, 1), kit::Vector(0, 0, 0), odd[i]),
                      OrientedBox(kit::Vector(1, 1, 1), kit::Vector(x, 0.5f, 0), odd[j]), "odd rotation",
                      i * 3 + j);
            }
        }
    }
    // the cases reached every kind of answer: the spheres apart, each box's
    // own axes and the crossed axes separating, and overlaps
    EXPECT_GT(outcomes[0], 100);
    EXPECT_GT(outcomes[16], 100);
    int32_t ownAxes = 0;
    int32_t crossedAxes = 0;
    for (int32_t k = 0; k < 6; ++k)
        ownAxes += outcomes[k + 1];
    for (int32_t k = 6; k < 15; ++k)
        crossedAxes += outcomes[k + 1];
    EXPECT_GT(ownAxes, 100);
    // A lower bar than for the own axes: a crossed axis is counted only when the spheres and the
    // six axes before it have failed to part the pair.
    EXPECT_GT(crossedAxes, 10);
    // The sum above could be filled by one axis alone, so each of the six has to show up at least
    // once.
    for (int32_t k = 0; k < 6; ++k)
        EXPECT_GT(outcomes[k + 1], 0) << "axis " << k;
}

} // namespace
