/*
 * Checks the render utility singleton: unit conversion, position packing, smoothing, projection
 * and its inverse ray, matrix and box helpers, Euler conversion and debug drawing. Each test
 * fetches the instance itself; the first three also destroy it at their end, while the view tests
 * leave it standing. Expected values come from plain geometry, from hand-built matrices or from
 * the kit's own Euler conversion. The debug test reads the kit renderer's current frame, which it
 * shares with whatever drew before, so it measures from counts taken beforehand.
 */
#include "render/RenderUtil.h"

#include <gtest/gtest.h>

#include "platform/kit/KitRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

TEST(RenderUtil, MetresAndWorldUnits)
{
    RenderUtil* u = RenderUtil::GetInstance();
    EXPECT_EQ(u, RenderUtil::GetInstance());
    // One metre is 50 world units, so -2.5 m gives -125 units and one unit gives 1 / 50 = 0.02 m.
    EXPECT_FLOAT_EQ(u->MetersToWorldUnits(1.0f), 50.0f);
    EXPECT_FLOAT_EQ(u->MetersToWorldUnits(-2.5f), -125.0f);
    EXPECT_FLOAT_EQ(u->WorldUnitsToMeters(1.0f), 0.02f);
    float v[3] = {1.0f, -2.0f, 0.5f};
    // The conversion works in place and returns the pointer it was given; v is now {50, -100, 25}.
    EXPECT_EQ(u->VectorMetersToWorldUnits(v), v);
    EXPECT_FLOAT_EQ(v[1], -100.0f);
    u->VectorWorldUnitsToMeters(v);
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    // The physics pair is checked as a round trip, so its scale is not pinned here.
    u->VectorPhysicsToWorldUnits(v);
    u->VectorWorldUnitsToPhysics(v);
    EXPECT_FLOAT_EQ(v[2], 0.5f);
    RenderUtil::Destroy();
    // The second call finds the instance already gone and must simply return.
    RenderUtil::Destroy();
}

TEST(RenderUtil, PackingClampsAndKeepsTheSign)
{
    RenderUtil* u = RenderUtil::GetInstance();
    // Packing halves the value, truncates toward zero and clamps: 3.9 / 2 = 1.95 gives 1, and
    // 70000 / 2 = 35000 gives 32767. The lower limit is -32767, not -32768, so the range is
    // symmetric. NaN packs as 0.
    const struct
    {
        float in;
        int16_t packed;
    } cases[] = {{0.0f, 0},         {3.9f, 1},           {-3.9f, -1},         {65534.0f, 32767},
                 {70000.0f, 32767}, {-70000.0f, -32767}, {-65534.0f, -32767}, {1e30f, 32767},
                 {NAN, 0},          {1000.0f, 500}};
    for (const auto& c : cases)
    {
        const float v[3] = {c.in, c.in, c.in};
        // Starting at 9 keeps an output that was never written from passing the zero cases.
        int16_t x = 9, y = 9;
        int32_t z = 9;
        u->PackPosition(v, x, y, z);
        EXPECT_EQ(x, c.packed) << c.in;
        EXPECT_EQ(y, c.packed) << c.in;
        EXPECT_EQ(z, c.packed) << c.in;
    }

    const float v[3] = {-1000.0f, 2000.0f, -64.0f};
    int16_t x, y;
    int32_t z;
    u->PackPosition(v, x, y, z);
    EXPECT_EQ(z, -32); // sign-extended
    // x fills the low 16 bits and y the high 16. Without the cast through uint16_t the packed x of
    // -500 would sign-extend over y's half.
    const uint32_t word = static_cast<uint16_t>(x) | (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
    float back[3];
    // The inputs are even, so halving loses nothing and the trip back is exact; 3.9 would pack to
    // 1 and be lost.
    u->UnpackPosition(word, static_cast<int16_t>(z), back);
    EXPECT_FLOAT_EQ(back[0], -1000.0f);
    EXPECT_FLOAT_EQ(back[1], 2000.0f);
    EXPECT_FLOAT_EQ(back[2], -64.0f);
    RenderUtil::Destroy();
}

TEST(RenderUtil, SmoothingFactorIsZero)
{
    RenderUtil* u = RenderUtil::GetInstance();
    EXPECT_EQ(u->GetSmoothingFactor(0.01f, 0.016f), 0.0f);
    EXPECT_EQ(u->GetSmoothingFactor(100.0f, 10.0f), 0.0f);
    // So a displayed value blended toward new samples keeps its first value.
    float shown = 3.0f;
    // Every step adds 0 * (sample - 3), so the value stays exactly 3 and needs no tolerance.
    for (float sample : {10.0f, -4.0f, 7.0f})
        shown += u->GetSmoothingFactor(0.01f, 0.016f) * (sample - shown);
    EXPECT_EQ(shown, 3.0f);
    RenderUtil::Destroy();
}

TEST(RenderUtilView, ProjectionOfPointsAroundTheViewAxis)
{
    RenderUtil* u = RenderUtil::GetInstance();
    // a camera at (100, 0, 0) looking along +x: its left is +y, its up +z
    const kit::Vector camera(100, 0, 0);
    const kit::Matrix3 rotation;
    // Screen coordinates run from 0 at the left and top to 1 at the right and bottom. At 90
    // degrees half the view's width equals the distance ahead, so 11 to the left at 10 ahead gives
    // 0.5 - 11 / 20 = -0.05.
    const struct
    {
        kit::Vector point;
        bool answer;
        // A point beside the view answers false but still gets coordinates; one behind or almost
        // at the camera leaves both outputs alone.
        bool written;
        float sx, sy;
    } cases[] = {
        {{110, 0, 0}, true, true, 0.5f, 0.5f},     // straight ahead
        {{110, 10, 0}, true, true, 0.0f, 0.5f},    // at the left edge of a 90 degree view
        {{110, 11, 0}, false, true, -0.05f, 0.5f}, // beyond it
        {{110, 0, -10}, true, true, 0.5f, 1.0f},   // at the bottom edge
        {{90, 0, 0}, false, false, 0, 0},          // behind
        {{100.0005f, 0, 0}, false, false, 0, 0},   // at the camera
    };
    for (const auto& c : cases)
    {
        float sx = -7.0f;
        float sy = -7.0f;
        EXPECT_EQ(u->ProjectToScreen(c.point, camera, rotation, 90.0f, 90.0f, sx, sy), c.answer);
        if (c.written)
        {
            EXPECT_NEAR(sx, c.sx, 1e-5f);
            EXPECT_NEAR(sy, c.sy, 1e-5f);
        }
        else
        {
            EXPECT_EQ(sx, -7.0f);
            EXPECT_EQ(sy, -7.0f);
        }
    }
}

TEST(RenderUtilView, ViewRayIsTheInverseOfTheProjection)
{
    RenderUtil* u = RenderUtil::GetInstance();
    const kit::Vector camera(-50, 20, 300);
    const kit::Matrix3 rotation = kit::EulerToMatrix(30.0f, 20.0f, 10.0f);
    for (const kit::Vector offset : {kit::Vector(0.2f, -0.4f, 0.1f), kit::Vector(0.9f, 0.3f, -0.2f)})
    {
        // Column 0 of the rotation is the view direction, so the offset (0.2, -0.4, 0.1) looks
        // along (1.2, -0.4, 0.1) in the camera's own axes, well inside the view.
        const kit::Vector direction = (rotation * offset + rotation.Column(0)).Normalized();
        float sx = 0.0f;
        float sy = 0.0f;
        u->ProjectToScreen(camera + direction * 500.0f, camera, rotation, 75.0f, 60.0f, sx, sy);
        kit::Vector ray(9, 9, 9, 9);
        // ViewRay takes -1 to 1 where the projection gives 0 to 1, hence * 2 - 1. It returns its
        // output argument and sets w to 1.
        EXPECT_EQ(&u->ViewRay(ray, rotation, 75.0f, 60.0f, sx * 2.0f - 1.0f, sy * 2.0f - 1.0f), &ray);
        EXPECT_TRUE(ray.IsNear(direction, 1e-4f)) << ray.x << " " << ray.y << " " << ray.z;
        EXPECT_EQ(ray.w, 1.0f);
    }
}

TEST(RenderUtilView, MatrixAndBoxHelpers)
{
    RenderUtil* u = RenderUtil::GetInstance();
    const struct
    {
        // The result is the smallest power of two not below n, and at least 1.
        int32_t n, power;
    } powers[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {1025, 2048}, {4096, 4096}};
    for (const auto& p : powers)
        EXPECT_EQ(u->NextPowerOfTwo(p.n), p.power) << p.n;

    kit::Vector a(5, 0, 3);
    kit::Vector b(1, 2, 3);
    // Each axis is sorted by itself: x swaps 5 and 1 while y keeps 0 and 2.
    u->SortBoxCorners(a, b);
    EXPECT_TRUE(a.IsNear(kit::Vector(1, 0, 3), 0.0f));
    EXPECT_TRUE(b.IsNear(kit::Vector(5, 2, 3), 0.0f));

    // two equal rows: no inverse, the matrix stays
    kit::Matrix3 singular;
    const float rows[9] = {1, 2, 3, 1, 2, 3, 4, 5, 6};
    std::copy(rows, rows + 9, singular.m);
    EXPECT_FALSE(u->InvertMatrix3(singular));
    EXPECT_TRUE(std::equal(rows, rows + 9, singular.m));

    kit::Matrix3 m;
    const float values[9] = {2, 0, 1, 1, 3, 0, 0, 1, 4};
    std::copy(values, values + 9, m.m);
    // The inversion overwrites its argument, so the product needs this copy. The determinant is 2
    // * 12 + 1 * 1 = 25, far from singular.
    const kit::Matrix3 original = m;
    ASSERT_TRUE(u->InvertMatrix3(m));
    EXPECT_TRUE((original * m).IsNear(kit::Matrix3::Identity(), 1e-5f));
}

TEST(RenderUtilView, AnglesToEngineEulerKeepsTheRotation)
{
    RenderUtil* u = RenderUtil::GetInstance();
    const float angles[][3] = {{0, 0, 0}, {0.3f, 0, 0}, {0, 0.4f, 0}, {0, 0, 1.2f}, {0.2f, -0.5f, 0.7f}};
    for (const auto& a : angles)
    {
        const float c1 = std::cos(a[0]), s1 = std::sin(a[0]);
        const float c2 = std::cos(a[1]), s2 = std::sin(a[1]);
        const float c3 = std::cos(a[2]), s3 = std::sin(a[2]);
        kit::Matrix3 expected;
        // Read in rows, this is a turn about x by a[0], times one about y by -a[1], times one
        // about z by a[2].
        const float m[9] = {c2 * c3,
                            -c2 * s3,
                            -s2,
                            c1 * s3 - s1 * s2 * c3,
                            c1 * c3 + s1 * s2 * s3,
                            -s1 * c2,
                            s1 * s3 + c1 * s2 * c3,
                            s1 * c3 - c1 * s2 * s3,
                            c1 * c2};
        std::copy(m, m + 9, expected.m);
        float out[3] = {};
        u->AnglesToEngineEuler(a[0], a[1], a[2], out);
        // The output is in radians and EulerToMatrix takes degrees. Matrices are compared because
        // different angle triples can describe the same rotation.
        const float degrees = 180.0f / 3.14159265f;
        EXPECT_TRUE(
            kit::EulerToMatrix(out[0] * degrees, out[1] * degrees, out[2] * degrees).IsNear(expected, 1e-4f))
            << a[0] << " " << a[1] << " " << a[2];
    }
    // no turn at all gives zero angles
    float out[3] = {9, 9, 9};
    u->AnglesToEngineEuler(0, 0, 0, out);
    EXPECT_NEAR(out[0], 0.0f, 1e-6f);
    EXPECT_NEAR(out[1], 0.0f, 1e-6f);
    EXPECT_NEAR(out[2], 0.0f, 1e-6f);
}

TEST(RenderUtilView, DebugDrawingReachesTheKit)
{
    RenderUtil* u = RenderUtil::GetInstance();
    const auto& frame = kit::GetRenderer().GetCurrentFrame();
    const size_t lines = frame.lines.size();
    u->DebugStar(kit::Vector(10, 20, 30), 5.0f, 255.9f, 128.0f, 0.5f, 2.0f);
    ASSERT_EQ(frame.lines.size(), lines + 30);
    for (size_t i = lines; i < frame.lines.size(); ++i)
    {
        EXPECT_TRUE(frame.lines[i].start.IsNear(kit::Vector(10, 20, 30), 0.0f));
        EXPECT_NEAR((frame.lines[i].end - frame.lines[i].start).Length(), 5.0f, 1e-4f);
        // Channels are cut to whole numbers: 255.9 gives FF, 128 gives 80, 0.5 gives 00, under a
        // full alpha.
        EXPECT_EQ(frame.lines[i].color, 0xFFFF8000u);
        EXPECT_EQ(frame.lines[i].width, 2.0f);
    }
    // the yaw fan turns about the vertical: its fourth line points at 108 degrees
    const kit::Vector fourth = frame.lines[lines + 3].end - frame.lines[lines + 3].start;
    EXPECT_NEAR(fourth.z, 0.0f, 1e-4f);
    EXPECT_NEAR(std::atan2(fourth.y, fourth.x) * 180.0f / 3.14159265f, 108.0f, 1e-3f);

    const size_t labels = frame.labels.size();
    u->DebugText3D(kit::Vector(1, 2, 3), "unit %d at %s", 7, "gate");
    const std::string longText(3000, 'x');
    u->DebugText3D(kit::Vector(1, 2, 3), "%s", longText.c_str());
    ASSERT_EQ(frame.labels.size(), labels + 2);
    EXPECT_EQ(frame.labels[labels].text, "unit 7 at gate");
    // Long text is cut to 1022 characters, and its label is still added.
    EXPECT_EQ(frame.labels[labels + 1].text, std::string(1022, 'x'));
}
