/*
 * Carries out the rotation, box and quaternion arithmetic behind the kit's conventions. Matrix3 is
 * the common form: axis-angle, Euler angles, look-at directions and quaternions all turn into it,
 * and angles and quaternions are read back out of it. The reverse conversions expect a pure
 * rotation without scale. Near-degenerate input, such as zero lengths, parallel vectors or a
 * vertical pitch, takes a branch of its own so that no division by almost zero follows.
 */
#include "platform/kit/KitMath.h"

#include <algorithm>
#include <cmath>

namespace kit
{

// Compares each axis on its own, so the tolerance is a cube rather than a sphere; w is not looked
// at.
bool Vector::IsNear(const Vector& o, float epsilon) const
{
    return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon && std::fabs(z - o.z) <= epsilon;
}

Matrix3 Matrix3::FromAxisAngle(const Vector& axis, float radians)
{
    return FromAxisCosSin(axis, std::cos(radians), std::sin(radians));
}

// The axis must have length 1, otherwise the result also scales. About z with c 0 and s 1, m[1] is
// -1 and m[3] is 1, which turns x into y.
Matrix3 Matrix3::FromAxisCosSin(const Vector& axis, float c, float s)
{
    const float k = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    Matrix3 r;
    r.m[0] = c + k * x * x;
    r.m[1] = k * x * y - s * z;
    r.m[2] = k * x * z + s * y;
    r.m[3] = k * x * y + s * z;
    r.m[4] = c + k * y * y;
    r.m[5] = k * y * z - s * x;
    r.m[6] = k * x * z - s * y;
    r.m[7] = k * y * z + s * x;
    r.m[8] = c + k * z * z;
    return r;
}

bool Matrix3::IsNear(const Matrix3& o, float epsilon) const
{
    for (int i = 0; i < 9; ++i)
    {
        if (std::fabs(m[i] - o.m[i]) > epsilon)
            return false;
    }
    return true;
}

void BoundingBox::Inflate(const BoundingBox& box)
{
    // An empty box has its huge limits inverted; adding them as points would stretch this box over
    // everything.
    if (!box.IsValid())
        return;
    Inflate(box.min);
    Inflate(box.max);
}

BoundingBox BoundingBox::Transformed(const Matrix3& rotation, const Vector& translation) const
{
    BoundingBox out;
    if (!IsValid())
        return out;
    // The bits of corner pick max or min for x, y and z: corner 5 is max x, min y, max z. All
    // eight are needed because a rotation can make any of them the outermost.
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector p((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y,
                       (corner & 4) ? max.z : min.z);
        out.Inflate(rotation * p + translation);
    }
    return out;
}

// Narrows the stretch of the segment that lies inside all three slabs. For a box from 0 to 1 in x,
// a segment from x -1 to 3 enters at 0.25 and leaves at 0.5. A miss leaves fractionOut untouched.
bool BoundingBox::IntersectSegment(const Vector& start, const Vector& end, float* fractionOut) const
{
    if (!IsValid())
        return false;
    const float s[3] = {start.x, start.y, start.z};
    const float d[3] = {end.x - start.x, end.y - start.y, end.z - start.z};
    const float lo[3] = {min.x, min.y, min.z};
    const float hi[3] = {max.x, max.y, max.z};
    float tEnter = 0.0f;
    float tLeave = 1.0f;
    for (int i = 0; i < 3; ++i)
    {
        // Parallel to this slab: dividing would blow up, so the start alone decides whether the
        // segment can hit.
        if (std::fabs(d[i]) < 1e-12f)
        {
            if (s[i] < lo[i] || s[i] > hi[i])
                return false;
            continue;
        }
        float t0 = (lo[i] - s[i]) / d[i];
        float t1 = (hi[i] - s[i]) / d[i];
        // A segment running towards negative values meets the high side first.
        if (t0 > t1)
            std::swap(t0, t1);
        tEnter = std::max(tEnter, t0);
        tLeave = std::min(tLeave, t1);
        if (tEnter > tLeave)
            return false;
    }
    if (fractionOut)
        *fractionOut = tEnter;
    return true;
}

Matrix3 EulerToMatrix(float yaw, float pitch, float roll)
{
    const float cy = std::cos(yaw * kDegToRad), sy = std::sin(yaw * kDegToRad);
    const float cp = std::cos(pitch * kDegToRad), sp = std::sin(pitch * kDegToRad);
    const float cr = std::cos(roll * kDegToRad), sr = std::sin(roll * kDegToRad);
    return EulerToMatrix(cy, sy, cp, sp, cr, sr);
}

namespace
{

float WrapTurn(float radians)
{
    const float turn = 2.0f * kPi;
    float a = std::fmod(radians, turn);
    if (a < 0.0f)
        a += turn;
    // A tiny negative angle plus a full turn can round to the full turn itself, which must read as
    // 0.
    if (a >= turn)
        a = 0.0f;
    return a;
}

} // namespace

// Reads the angles back from the entries EulerToMatrix fills: m[6] is -sin(pitch), m[3] and m[0]
// share the factor cos(pitch), and so do m[7] and m[8], so it cancels in atan2.
Vector MatrixToRadEuler(const Matrix3& r)
{
    // Rounding can push the entry just past 1, where asin would give NaN.
    const float s = std::clamp(-r.m[6], -1.0f, 1.0f);
    const float pitch = std::asin(s);
    float yaw;
    float roll;
    if (std::fabs(s) > 0.99999f)
    {
        // Gimbal lock: yaw and roll turn about the same axis.
        roll = 0.0f;
        // With roll 0, m[1] is -sin(yaw) and m[4] is cos(yaw); m[0] and m[3] are almost zero here
        // and hold no usable direction.
        yaw = std::atan2(-r.m[1], r.m[4]);
    }
    else
    {
        yaw = std::atan2(r.m[3], r.m[0]);
        roll = std::atan2(r.m[7], r.m[8]);
    }
    return {WrapTurn(yaw), WrapTurn(pitch), WrapTurn(roll)};
}

Vector MatrixToEuler(const Matrix3& r)
{
    const Vector rad = MatrixToRadEuler(r);
    Vector deg(rad.x * kRadToDeg, rad.y * kRadToDeg, rad.z * kRadToDeg);
    // The float product can land on 360 exactly.
    if (deg.x >= 360.0f)
        deg.x -= 360.0f;
    if (deg.y >= 360.0f)
        deg.y -= 360.0f;
    if (deg.z >= 360.0f)
        deg.z -= 360.0f;
    return deg;
}

Matrix3 MatrixLookAt(const Vector& from, const Vector& to, const Vector& up)
{
    Vector dir = to - from;
    if (dir.Normalize() < 1e-6f)
        return Matrix3::Identity();
    Vector left = up.Cross(dir);
    // The cross product's length is the sine of the angle between up and the direction when up has
    // length 1, so a tiny one means they are nearly parallel.
    if (left.Normalize() < 1e-4f)
    {
        left = Vector(1.0f, 0.0f, 0.0f).Cross(dir);
        left.Normalize();
    }
    // Recomputed from the other two axes, since the given up need not be at right angles to the
    // direction.
    Vector upAxis = dir.Cross(left);
    upAxis.Normalize();
    return Matrix3::FromColumns(dir, left, upAxis);
}

float AngleBetweenVectors(const Vector& a, const Vector& b)
{
    const float la = a.Length();
    const float lb = b.Length();
    if (la < 1e-6f || lb < 1e-6f)
        return 0.0f;
    const float c = std::clamp(a.Dot(b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * kRadToDeg;
}

// Takes the root for whichever component is safely large and divides the others by it. A half turn
// about z has trace -1 and reaches the last branch, where s is 4, z is 1 and w is 0.
Quaternion Quaternion::FromMatrix(const Matrix3& r)
{
    Quaternion q;
    const float trace = r.m[0] + r.m[4] + r.m[8];
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (r.m[7] - r.m[5]) / s;
        q.y = (r.m[2] - r.m[6]) / s;
        q.z = (r.m[3] - r.m[1]) / s;
    }
    else if (r.m[0] > r.m[4] && r.m[0] > r.m[8])
    {
        const float s = std::sqrt(1.0f + r.m[0] - r.m[4] - r.m[8]) * 2.0f;
        q.w = (r.m[7] - r.m[5]) / s;
        q.x = 0.25f * s;
        q.y = (r.m[1] + r.m[3]) / s;
        q.z = (r.m[2] + r.m[6]) / s;
    }
    else if (r.m[4] > r.m[8])
    {
        const float s = std::sqrt(1.0f + r.m[4] - r.m[0] - r.m[8]) * 2.0f;
        q.w = (r.m[2] - r.m[6]) / s;
        q.x = (r.m[1] + r.m[3]) / s;
        q.y = 0.25f * s;
        q.z = (r.m[5] + r.m[7]) / s;
    }
    else
    {
        const float s = std::sqrt(1.0f + r.m[8] - r.m[0] - r.m[4]) * 2.0f;
        q.w = (r.m[3] - r.m[1]) / s;
        q.x = (r.m[2] + r.m[6]) / s;
        q.y = (r.m[5] + r.m[7]) / s;
        q.z = 0.25f * s;
    }
    // Removes the drift left by a matrix that is slightly off a true rotation.
    return q.Normalized();
}

Matrix3 Quaternion::ToMatrix() const
{
    Matrix3 r;
    const float xx = x * x, yy = y * y, zz = z * z;
    const float xy = x * y, xz = x * z, yz = y * z;
    const float wx = w * x, wy = w * y, wz = w * z;
    r.m[0] = 1.0f - 2.0f * (yy + zz);
    r.m[1] = 2.0f * (xy - wz);
    r.m[2] = 2.0f * (xz + wy);
    r.m[3] = 2.0f * (xy + wz);
    r.m[4] = 1.0f - 2.0f * (xx + zz);
    r.m[5] = 2.0f * (yz - wx);
    r.m[6] = 2.0f * (xz - wy);
    r.m[7] = 2.0f * (yz + wx);
    r.m[8] = 1.0f - 2.0f * (xx + yy);
    return r;
}

// Applies o first and then this one, the same order as the matrix product. The operands cannot be
// swapped.
Quaternion Quaternion::operator*(const Quaternion& o) const
{
    Quaternion r;
    r.w = w * o.w - x * o.x - y * o.y - z * o.z;
    r.x = w * o.x + x * o.w + y * o.z - z * o.y;
    r.y = w * o.y - x * o.z + y * o.w + z * o.x;
    r.z = w * o.z + x * o.y - y * o.x + z * o.w;
    return r;
}

Vector Quaternion::Rotate(const Vector& v) const
{
    // Builds the whole matrix on each call; for many vectors, convert once with ToMatrix.
    return ToMatrix() * v;
}

Quaternion Quaternion::Normalized() const
{
    const float len = std::sqrt(Dot(*this));
    // Too short to hold a direction, so the identity rotation is returned.
    if (len < 1e-12f)
        return Quaternion{};
    return {x / len, y / len, z / len, w / len};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    Quaternion end = b;
    float c = a.Dot(b);
    // A quaternion and its negative are the same rotation; flipping the end keeps the blend from
    // going the long way round.
    if (c < 0.0f)
    {
        c = -c;
        end = {-b.x, -b.y, -b.z, -b.w};
    }
    float wa;
    float wb;
    // For nearly equal rotations the sine below approaches zero, so a straight blend is used; the
    // final normalising brings it back to unit length.
    if (c > 0.9995f)
    {
        wa = 1.0f - t;
        wb = t;
    }
    else
    {
        const float angle = std::acos(c);
        const float s = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    Quaternion r{a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb};
    return r.Normalized();
}

} // namespace kit
