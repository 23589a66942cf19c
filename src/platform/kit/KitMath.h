#pragma once
// The kit's vector, matrix and box types and its rotation conventions.
//
// The world is z-up. A rotation matrix is stored row-major, element (row,
// column), and turns a column vector from an object's own space into the
// world: its first column is the object's facing axis, the second its left
// axis and the third its up axis. A camera looks along its first column.
//
// Euler angles are degrees in the order (yaw, pitch, roll):
//   yaw   about the world's vertical axis, from the x axis towards the y axis;
//   pitch about the object's left axis, positive turning the nose down;
//   roll  about the object's facing axis.
// The matrix is Rz(yaw) * Ry(pitch) * Rx(roll). So the facing axis of
// (yaw, pitch, 0) is (cos yaw cos pitch, sin yaw cos pitch, -sin pitch), the
// same as a direction turned into angles with yaw = atan2(y, x) and
// pitch = -asin(z). MatrixToEuler answers every angle in [0, 360).

#include <cmath>
#include <cstdint>

namespace kit
{

constexpr float kPi = 3.14159265f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vector
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Vector() = default;
    constexpr Vector(float ax, float ay, float az, float aw = 1.0f) : x(ax), y(ay), z(az), w(aw) {}

    // Exact, on all four components: what a description read twice compares.
    bool operator==(const Vector& o) const = default;

    // Arithmetic works on x, y and z; results carry w 1.
    Vector operator+(const Vector& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector operator-(const Vector& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector operator-() const { return {-x, -y, -z}; }
    Vector operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector& operator+=(const Vector& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector& operator-=(const Vector& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    float Dot(const Vector& o) const { return x * o.x + y * o.y + z * o.z; }
    Vector Cross(const Vector& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    float LengthSquared() const { return Dot(*this); }
    // The unit vector; a vector shorter than 1e-6 comes back unchanged.
    Vector Normalized() const
    {
        Vector v = *this;
        v.Normalize();
        return v;
    }
    // Normalises in place and returns the length it had.
    float Normalize()
    {
        const float len = Length();
        if (len >= 1e-6f)
        {
            x /= len;
            y /= len;
            z /= len;
        }
        return len;
    }
    bool IsNear(const Vector& o, float epsilon) const;
};

struct Matrix3
{
    // Row-major: m[row * 3 + column].
    float m[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    static Matrix3 Identity() { return Matrix3{}; }
    static Matrix3 FromColumns(const Vector& c0, const Vector& c1, const Vector& c2)
    {
        Matrix3 r;
        r.SetColumn(0, c0);
        r.SetColumn(1, c1);
        r.SetColumn(2, c2);
        return r;
    }
    // Rotation about a unit axis by an angle in radians (right-handed).
    static Matrix3 FromAxisAngle(const Vector& axis, float radians);
    // The same rotation from the angle's cosine and sine, for callers that
    // compute them in another precision.
    static Matrix3 FromAxisCosSin(const Vector& axis, float cosine, float sine);

    float& operator()(int row, int column) { return m[row * 3 + column]; }
    float operator()(int row, int column) const { return m[row * 3 + column]; }

    Vector Column(int c) const { return {m[c], m[3 + c], m[6 + c]}; }
    Vector Row(int r) const { return {m[r * 3], m[r * 3 + 1], m[r * 3 + 2]}; }
    void SetColumn(int c, const Vector& v)
    {
        m[c] = v.x;
        m[3 + c] = v.y;
        m[6 + c] = v.z;
    }

    Matrix3 operator*(const Matrix3& o) const
    {
        Matrix3 r;
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 3; ++j)
                r.m[i * 3 + j] = m[i * 3] * o.m[j] + m[i * 3 + 1] * o.m[3 + j] + m[i * 3 + 2] * o.m[6 + j];
        }
        return r;
    }
    Vector operator*(const Vector& v) const
    {
        return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
                m[6] * v.x + m[7] * v.y + m[8] * v.z};
    }
    Matrix3 Transposed() const
    {
        Matrix3 r;
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 3; ++j)
                r.m[i * 3 + j] = m[j * 3 + i];
        }
        return r;
    }
    // Transposed() * v: from world into the rotation's own space.
    Vector TransformInverse(const Vector& v) const
    {
        return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
                m[2] * v.x + m[5] * v.y + m[8] * v.z};
    }
    bool IsNear(const Matrix3& o, float epsilon) const;
};

// Axis-aligned box. A fresh box is empty (min above max) until a point is
// added.
struct BoundingBox
{
    Vector min{3.4e38f, 3.4e38f, 3.4e38f};
    Vector max{-3.4e38f, -3.4e38f, -3.4e38f};

    BoundingBox() = default;
    BoundingBox(const Vector& mn, const Vector& mx) : min(mn), max(mx) {}

    bool IsValid() const { return min.x <= max.x && min.y <= max.y && min.z <= max.z; }
    void Reset() { *this = BoundingBox(); }
    void Inflate(const Vector& point)
    {
        min.x = point.x < min.x ? point.x : min.x;
        min.y = point.y < min.y ? point.y : min.y;
        min.z = point.z < min.z ? point.z : min.z;
        max.x = max.x < point.x ? point.x : max.x;
        max.y = max.y < point.y ? point.y : max.y;
        max.z = max.z < point.z ? point.z : max.z;
    }
    void Inflate(const BoundingBox& box);
    Vector Center() const { return (min + max) * 0.5f; }
    Vector Extent() const { return max - min; }
    bool Contains(const Vector& p) const
    {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    // The box around this box after rotating and moving it.
    BoundingBox Transformed(const Matrix3& rotation, const Vector& translation) const;
    // Slab test of the segment start..end; on a hit, the fraction along the
    // segment where it enters (0 when it starts inside).
    bool IntersectSegment(const Vector& start, const Vector& end, float* fractionOut) const;
};

// Euler angles in degrees (x = yaw, y = pitch, z = roll) to a rotation.
Matrix3 EulerToMatrix(float yaw, float pitch, float roll);
// The same rotation from the cosines and sines of its yaw, pitch and roll.
inline Matrix3 EulerToMatrix(float cy, float sy, float cp, float sp, float cr, float sr)
{
    Matrix3 r;
    r.m[0] = cy * cp;
    r.m[1] = cy * sp * sr - sy * cr;
    r.m[2] = cy * sp * cr + sy * sr;
    r.m[3] = sy * cp;
    r.m[4] = sy * sp * sr + cy * cr;
    r.m[5] = sy * sp * cr - cy * sr;
    r.m[6] = -sp;
    r.m[7] = cp * sr;
    r.m[8] = cp * cr;
    return r;
}
inline Matrix3 EulerToMatrix(const Vector& angles)
{
    return EulerToMatrix(angles.x, angles.y, angles.z);
}
// The angles of a rotation, each in [0, 360); w 1. At a pitch of +-90 the
// roll is taken as 0 and the whole turn about the vertical goes to the yaw.
Vector MatrixToEuler(const Matrix3& rotation);
// The same in radians, each in [0, 2 pi).
Vector MatrixToRadEuler(const Matrix3& rotation);
// The rotation whose facing axis points from `from` to `to`, with its up
// axis as close to `up` as the direction allows. When the direction is
// (nearly) parallel to up, the world's x axis stands in for up. A zero
// direction gives the identity.
Matrix3 MatrixLookAt(const Vector& from, const Vector& to, const Vector& up = Vector(0.0f, 0.0f, 1.0f));
// The angle between two vectors in degrees, [0, 180]; 0 when either is zero.
float AngleBetweenVectors(const Vector& a, const Vector& b);

// Unit quaternion (x, y, z vector part, w scalar), used for bone poses.
struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static Quaternion FromMatrix(const Matrix3& m);
    Matrix3 ToMatrix() const;
    Quaternion operator*(const Quaternion& o) const;
    Vector Rotate(const Vector& v) const;
    float Dot(const Quaternion& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    Quaternion Normalized() const;
    // Shortest-path spherical interpolation.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
};

} // namespace kit
