/*
 * Checks the kit's rotation, quaternion and box arithmetic against values worked out by hand.
 * Angles are in degrees, ordered yaw, pitch, roll, and a matrix holds the forward, left and up
 * axes in columns 0, 1 and 2. Rotations are compared as matrices where several angle triples or
 * quaternions could mean the same turn.
 */
#include "platform/kit/KitMath.h"

#include <gtest/gtest.h>

#include <cmath>

using kit::Matrix3;
using kit::Vector;

TEST(KitMath, EulerRoundTripsThroughTheMatrix)
{
    const Vector angles[] = {{0, 0, 0},     {30, 0, 0},    {0, 20, 0},      {0, 0, 45},   {120, 35, 10},
                             {300, 350, 5}, {10, 80, 270}, {200, 300, 170}, {359, 1, 359}};
    for (const Vector& a : angles)
    {
        const Matrix3 m = kit::EulerToMatrix(a);
        const Vector back = kit::MatrixToEuler(m);
        EXPECT_GE(back.x, 0.0f);
        EXPECT_LT(back.x, 360.0f);
        // The angles may differ from those given: pitch 350 is the same turn as pitch -10.
        EXPECT_TRUE(kit::EulerToMatrix(back).IsNear(m, 1e-5f)) << a.x << " " << a.y << " " << a.z;
    }
    // Within the principal range the angles themselves come back.
    const Vector back = kit::MatrixToEuler(kit::EulerToMatrix(120, 35, 10));
    EXPECT_NEAR(back.x, 120.0f, 1e-3f);
    EXPECT_NEAR(back.y, 35.0f, 1e-3f);
    EXPECT_NEAR(back.z, 10.0f, 1e-3f);
    const Vector radians = kit::MatrixToRadEuler(kit::EulerToMatrix(90, 0, 0));
    EXPECT_NEAR(radians.x, kit::kPi / 2.0f, 1e-5f);
}

TEST(KitMath, EulerAxesMeanWhatTheConventionSays)
{
    // Yaw 90 faces +y; pitch 30 points the nose down; roll 90 lays the left
    // axis onto the up axis.
    EXPECT_TRUE(kit::EulerToMatrix(90, 0, 0).Column(0).IsNear(Vector(0, 1, 0), 1e-6f));
    const Vector nose = kit::EulerToMatrix(0, 30, 0).Column(0);
    // sin 30 is 0.5, negative because the nose dips.
    EXPECT_NEAR(nose.z, -0.5f, 1e-6f);
    EXPECT_TRUE(kit::EulerToMatrix(0, 0, 90).Column(1).IsNear(Vector(0, 0, 1), 1e-6f));
    // Straight down: the gimbal case still round-trips.
    const Matrix3 down = kit::EulerToMatrix(40, 90, 0);
    // At pitch 90 yaw and roll turn about the same line, so only their combined rotation can be
    // recovered.
    EXPECT_TRUE(kit::EulerToMatrix(kit::MatrixToEuler(down)).IsNear(down, 1e-4f));
}

TEST(KitMath, LookAtFacesItsTarget)
{
    const Matrix3 m = kit::MatrixLookAt(Vector(1, 1, 1), Vector(1, 11, 1));
    EXPECT_TRUE(m.Column(0).IsNear(Vector(0, 1, 0), 1e-6f));
    EXPECT_TRUE(m.Column(2).IsNear(Vector(0, 0, 1), 1e-6f));
    // Left is up cross forward: (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
    EXPECT_TRUE(m.Column(1).IsNear(Vector(-1, 0, 0), 1e-6f));
    // Looking straight up still gives a proper rotation.
    const Matrix3 up = kit::MatrixLookAt(Vector(0, 0, 0), Vector(0, 0, 5));
    EXPECT_TRUE(up.Column(0).IsNear(Vector(0, 0, 1), 1e-6f));
    // Forward is parallel to the world's up here, which leaves the other two axes free to turn
    // about it; only their right angle is fixed.
    EXPECT_NEAR(up.Column(1).Dot(up.Column(2)), 0.0f, 1e-6f);
    // With eye and target in one point there is no direction, and the identity comes back exactly.
    EXPECT_TRUE(kit::MatrixLookAt(Vector(2, 2, 2), Vector(2, 2, 2)).IsNear(Matrix3::Identity(), 0.0f));
    EXPECT_NEAR(kit::AngleBetweenVectors(Vector(1, 0, 0), Vector(0, 3, 0)), 90.0f, 1e-4f);
    // A zero vector has no direction; the result is 0, where dividing by its length would give
    // NaN.
    EXPECT_EQ(kit::AngleBetweenVectors(Vector(0, 0, 0), Vector(0, 3, 0)), 0.0f);
}

TEST(KitMath, QuaternionsMatchMatrices)
{
    const Matrix3 m = kit::EulerToMatrix(33, 12, -70);
    const kit::Quaternion q = kit::Quaternion::FromMatrix(m);
    EXPECT_TRUE(q.ToMatrix().IsNear(m, 1e-5f));
    const kit::Quaternion a = kit::Quaternion::FromMatrix(kit::EulerToMatrix(0, 0, 0));
    const kit::Quaternion b = kit::Quaternion::FromMatrix(kit::EulerToMatrix(90, 0, 0));
    EXPECT_TRUE(kit::Quaternion::Slerp(a, b, 0.5f).ToMatrix().IsNear(kit::EulerToMatrix(45, 0, 0), 1e-5f));
}

TEST(KitMath, BoxesTransformAndClipSegments)
{
    kit::BoundingBox box;
    EXPECT_FALSE(box.IsValid());
    box.Inflate(Vector(-1, -2, 0));
    box.Inflate(Vector(1, 2, 3));
    // The quarter turn sends (x, y) to (-y, x): y from -2 to 2 becomes x from -2 to 2, then 8 to
    // 12 after the shift by 10.
    const kit::BoundingBox turned = box.Transformed(kit::EulerToMatrix(90, 0, 0), Vector(10, 0, 0));
    EXPECT_TRUE(turned.min.IsNear(Vector(8, -1, 0), 1e-5f));
    EXPECT_TRUE(turned.max.IsNear(Vector(12, 1, 3), 1e-5f));
    float f = -1.0f;
    EXPECT_TRUE(box.IntersectSegment(Vector(-5, 0, 1), Vector(5, 0, 1), &f));
    // The segment is 10 long and enters at x = -1, after 4 units: 4 / 10.
    EXPECT_NEAR(f, 0.4f, 1e-6f);
    EXPECT_FALSE(box.IntersectSegment(Vector(-5, 0, 5), Vector(5, 0, 5), &f));
}
