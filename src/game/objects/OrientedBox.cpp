#include "game/objects/OrientedBox.h"

#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/EArchive.h"
#include "render/DebugLines.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

using maprecord::ArchiveComplete;

namespace
{

void PutFloats(uint8_t*& p, const float* values, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        maprecord::PutFloat(p, values[i]);
        p += 4;
    }
}

void GetFloats(const uint8_t*& p, float* values, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        values[i] = maprecord::GetFloat(p);
        p += 4;
    }
}

constexpr float kPointTolerance = 0.0001f;
constexpr float kFaceTolerance = 0.01f;

float Component(const kit::Vector& v, int32_t axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

void SetComponent(kit::Vector& v, int32_t axis, float value)
{
    if (axis == 0)
        v.x = value;
    else if (axis == 1)
        v.y = value;
    else
        v.z = value;
}

// Half the box's extent along the axis: the sum over its local axes, given
// as the columns of its rotation.
float ProjectedRadius(const kit::Vector (&columns)[3], const kit::Vector& halfExtents,
                      const kit::Vector& axis)
{
    return halfExtents.x * std::fabs(columns[0].Dot(axis)) + halfExtents.y * std::fabs(columns[1].Dot(axis)) +
           halfExtents.z * std::fabs(columns[2].Dot(axis));
}

// The cross product as kit::Vector::Cross forms it, here where the compiler
// can inline it into the axis loop.
kit::Vector Cross(const kit::Vector& a, const kit::Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

int32_t GetUpFace(const kit::Matrix3& rotation, float threshold)
{
    // the world height of each local axis: the rotation's bottom row
    const float a = rotation(2, 0);
    const float b = rotation(2, 1);
    const float c = rotation(2, 2);
    const float fa = std::fabs(a);
    const float fb = std::fabs(b);
    const float fc = std::fabs(c);
    if (fa >= fb && fa >= fc && fa > threshold)
        return a < 0.0f ? 2 : 4;
    if (fb >= fa && fb >= fc && fb > threshold)
        return b > 0.0f ? 1 : 3;
    if (fc >= fa && fc >= fb && fc > threshold)
        return c > 0.0f ? 0 : 5;
    return -1;
}

OrientedBox::OrientedBox(const kit::Vector& halfExtents, const kit::Vector& centre,
                         const kit::Matrix3& rotation)
{
    Init(halfExtents, centre, rotation);
}

void OrientedBox::Init(const kit::Vector& halfExtents, const kit::Vector& centre,
                       const kit::Matrix3& rotation)
{
    mHalfExtents = kit::Vector(halfExtents.x, halfExtents.y, halfExtents.z, 1.0f);
    mCentre = kit::Vector(centre.x, centre.y, centre.z, 1.0f);
    mRotation = rotation;
    UpdateRadii();
    ComputeBounds();
}

void OrientedBox::SetCenter(const kit::Vector& centre)
{
    mCentre = kit::Vector(centre.x, centre.y, centre.z, 1.0f);
    mBoundsValid = false;
}

void OrientedBox::SetRotation(const kit::Matrix3& rotation)
{
    mRotation = rotation;
    mBoundsValid = false;
}

void OrientedBox::SetCenterAndRotation(const kit::Vector& centre, const kit::Matrix3& rotation)
{
    mCentre = kit::Vector(centre.x, centre.y, centre.z, 1.0f);
    mRotation = rotation;
    mBoundsValid = false;
}

void OrientedBox::SetExtents(const kit::Vector& halfExtents)
{
    mHalfExtents = kit::Vector(halfExtents.x, halfExtents.y, halfExtents.z, 1.0f);
    UpdateRadii();
    mBoundsValid = false;
}

void OrientedBox::UpdateRadii()
{
    const kit::Vector& e = mHalfExtents;
    mRadius = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
    mGroundRadius = std::sqrt(e.x * e.x + e.y * e.y);
}

namespace
{

// fmin and fmax over the values in order. Without a NaN, and unless the
// answer is a zero (whose sign fmin and fmax may take from either zero),
// that is the smallest and the largest value, to the bit: comparisons find
// them for a fraction of the library calls.
void BoundsOf(const float (&values)[8], float& low, float& high)
{
    float lo = values[0];
    float hi = values[0];
    bool number = values[0] == values[0];
    for (int32_t i = 1; i < 8; ++i)
    {
        const float v = values[i];
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
        number = number && v == v;
    }
    if (number && lo != 0.0f && hi != 0.0f)
    {
        low = lo;
        high = hi;
        return;
    }
    low = values[0];
    high = values[0];
    for (int32_t i = 1; i < 8; ++i)
    {
        low = std::fmin(low, values[i]);
        high = std::fmax(high, values[i]);
    }
}

// The bounds along one world axis from that row of the rotation: each
// corner's coordinate is ((+-a + +-b) + +-c) + centre with a, b and c the
// row's products with the half extents, and negating every term of a sum
// negates the rounded sum, so the eight corners lie at centre +- P, +- Q,
// +- R and +- S with P = (a + b) + c, Q = (a + b) - c, R = (a - b) + c and
// S = (a - b) - c. Adding the centre rounds monotonically, so the largest
// corner is centre + M and the smallest centre - M, M the largest of |P|,
// |Q|, |R| and |S|: the corners' own bounds to the bit. False where that
// does not hold for the comparisons' answer (a term not finite or so large
// that a sum may overflow, or a bound of zero, whose sign the corners'
// walk takes from the library's fmin and fmax).
bool RowBounds(const float* row, const kit::Vector& half, float centre, float& low, float& high)
{
    const float a = row[0] * half.x;
    const float b = row[1] * half.y;
    const float c = row[2] * half.z;
    const float reach = std::fabs(a) + std::fabs(b) + std::fabs(c) + std::fabs(centre);
    if (!(reach < 1.0e30f))
        return false;
    const float ab = a + b;
    const float aMinusB = a - b;
    const float m = std::max(std::max(std::fabs(ab + c), std::fabs(ab - c)),
                             std::max(std::fabs(aMinusB + c), std::fabs(aMinusB - c)));
    low = -m + centre;
    high = m + centre;
    return low != 0.0f && high != 0.0f;
}

} // namespace

void OrientedBox::ComputeBounds()
{
    const float* m = mRotation.m;
    kit::Vector lo;
    kit::Vector hi;
    if (RowBounds(m, mHalfExtents, mCentre.x, lo.x, hi.x) &&
        RowBounds(m + 3, mHalfExtents, mCentre.y, lo.y, hi.y) &&
        RowBounds(m + 6, mHalfExtents, mCentre.z, lo.z, hi.z))
    {
        mBoundsMin = kit::Vector(lo.x, lo.y, lo.z, 1.0f);
        mBoundsMax = kit::Vector(hi.x, hi.y, hi.z, 1.0f);
        mBoundsValid = true;
        return;
    }
    const float x = mHalfExtents.x;
    const float y = mHalfExtents.y;
    const float z = mHalfExtents.z;
    const kit::Vector corners[8] = {{-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z},
                                    {-x, -y, z},  {x, -y, z},  {x, y, z},  {-x, y, z}};
    float xs[8];
    float ys[8];
    float zs[8];
    for (int32_t i = 0; i < 8; ++i)
    {
        const kit::Vector p = mRotation * corners[i] + mCentre;
        xs[i] = p.x;
        ys[i] = p.y;
        zs[i] = p.z;
    }
    BoundsOf(xs, mBoundsMin.x, mBoundsMax.x);
    BoundsOf(ys, mBoundsMin.y, mBoundsMax.y);
    BoundsOf(zs, mBoundsMin.z, mBoundsMax.z);
    mBoundsMin.w = 1.0f;
    mBoundsMax.w = 1.0f;
    mBoundsValid = true;
}

kit::Vector OrientedBox::ToLocal(const kit::Vector& world) const
{
    return mRotation.TransformInverse(world - mCentre);
}

kit::Vector OrientedBox::ToWorld(const kit::Vector& local) const
{
    return mRotation * local + mCentre;
}

kit::Vector OrientedBox::LocalExcess(const kit::Vector& local) const
{
    kit::Vector excess(0.0f, 0.0f, 0.0f);
    for (int32_t axis = 0; axis < 3; ++axis)
    {
        const float q = Component(local, axis);
        const float e = Component(mHalfExtents, axis);
        if (q < -e)
            SetComponent(excess, axis, q + e);
        else if (q > e)
            SetComponent(excess, axis, q - e);
    }
    return excess;
}

bool OrientedBox::Overlaps(const OrientedBox& other) const
{
    const kit::Vector t = other.mCentre - mCentre;
    const float reach = mRadius + other.mRadius;
    if (t.LengthSquared() > reach * reach)
        return false;

    // Separating axes: the three local axes of each box, then the nine
    // cross products of one axis of each. Parallel edges give a zero axis,
    // which never separates. Each axis is tested as soon as it is made, so
    // the first that separates ends the test without building the rest.
    const kit::Vector mine[3] = {mRotation.Column(0), mRotation.Column(1), mRotation.Column(2)};
    const kit::Vector theirs[3] = {other.mRotation.Column(0), other.mRotation.Column(1),
                                   other.mRotation.Column(2)};
    const auto separates = [&](const kit::Vector& axis)
    {
        const float distance = std::fabs(t.Dot(axis));
        return distance >
               ProjectedRadius(mine, mHalfExtents, axis) + ProjectedRadius(theirs, other.mHalfExtents, axis);
    };
    for (const kit::Vector& axis : mine)
    {
        if (separates(axis))
            return false;
    }
    for (const kit::Vector& axis : theirs)
    {
        if (separates(axis))
            return false;
    }
    for (const kit::Vector& a : mine)
    {
        for (const kit::Vector& b : theirs)
        {
            if (separates(Cross(a, b)))
                return false;
        }
    }
    return true;
}

bool OrientedBox::ContainsPoint(const kit::Vector& point) const
{
    const kit::Vector q = ToLocal(point);
    return std::fabs(q.x) - kPointTolerance <= mHalfExtents.x &&
           std::fabs(q.y) - kPointTolerance <= mHalfExtents.y &&
           std::fabs(q.z) - kPointTolerance <= mHalfExtents.z;
}

bool OrientedBox::ContainsPointXY(const kit::Vector& point) const
{
    const kit::Vector q = ToLocal(point);
    return std::fabs(q.x) - kPointTolerance <= mHalfExtents.x &&
           std::fabs(q.y) - kPointTolerance <= mHalfExtents.y;
}

bool OrientedBox::IsPointOnFace(const kit::Vector& point) const
{
    const kit::Vector q = ToLocal(point);
    for (int32_t axis = 0; axis < 3; ++axis)
    {
        if (std::fabs(std::fabs(Component(q, axis)) - Component(mHalfExtents, axis)) >= kFaceTolerance)
            continue;
        const int32_t b = (axis + 1) % 3;
        const int32_t c = (axis + 2) % 3;
        if (std::fabs(Component(q, b)) <= Component(mHalfExtents, b) + kFaceTolerance &&
            std::fabs(Component(q, c)) <= Component(mHalfExtents, c) + kFaceTolerance)
            return true;
    }
    return false;
}

float OrientedBox::DistanceToPoint(const kit::Vector& point) const
{
    return LocalExcess(ToLocal(point)).Length();
}

kit::Vector OrientedBox::GetOffsetFromBox(const kit::Vector& point) const
{
    const kit::Vector offset = mRotation * LocalExcess(ToLocal(point));
    return kit::Vector(offset.x, offset.y, offset.z, 1.0f);
}

bool OrientedBox::IntersectSegment(const kit::Vector& start, const kit::Vector& end, kit::Vector* hit) const
{
    const kit::Vector s = ToLocal(start);
    const kit::Vector u = ToLocal(end);

    // separating axes of a segment against the box
    const kit::Vector m = (s + u) * 0.5f;
    const kit::Vector h = (u - s) * 0.5f;
    for (int32_t i = 0; i < 3; ++i)
    {
        if (std::fabs(Component(m, i)) > Component(mHalfExtents, i) + std::fabs(Component(h, i)))
            return false;
    }
    for (int32_t i = 0; i < 3; ++i)
    {
        const int32_t j = (i + 1) % 3;
        const int32_t k = (i + 2) % 3;
        const float across = Component(m, j) * Component(h, k) - Component(m, k) * Component(h, j);
        if (std::fabs(across) > Component(mHalfExtents, j) * std::fabs(Component(h, k)) +
                                    Component(mHalfExtents, k) * std::fabs(Component(h, j)))
            return false;
    }
    if (hit == nullptr)
        return true;

    if (std::fabs(s.x) < mHalfExtents.x && std::fabs(s.y) < mHalfExtents.y && std::fabs(s.z) < mHalfExtents.z)
    {
        *hit = kit::Vector(start.x, start.y, start.z, 1.0f);
        return true;
    }

    // the faces in the order -x, -y, -z, +x, +y, +z; the crossing nearest to
    // the start wins, an equally near later one does not replace it
    bool found = false;
    float nearest = FLT_MAX;
    kit::Vector best;
    for (int32_t face = 0; face < 6; ++face)
    {
        const int32_t a = face % 3;
        const float side = face < 3 ? -1.0f : 1.0f;
        const float plane = side * Component(mHalfExtents, a);
        const float ds = Component(s, a) - plane;
        const float du = Component(u, a) - plane;
        if (ds * du >= 0.0f || ds == du)
            continue;
        const kit::Vector c = s + (u - s) * (-ds / (du - ds));
        const int32_t b1 = (a + 1) % 3;
        const int32_t b2 = (a + 2) % 3;
        if (!(std::fabs(Component(c, b1)) < Component(mHalfExtents, b1)) ||
            !(std::fabs(Component(c, b2)) < Component(mHalfExtents, b2)))
            continue;
        const float distance = (c - s).Length();
        if (distance < nearest)
        {
            nearest = distance;
            best = c;
            found = true;
        }
    }
    if (!found)
        return false;
    *hit = ToWorld(best);
    return true;
}

int32_t OrientedBox::GetUpFace(float threshold) const
{
    return ::GetUpFace(mRotation, threshold);
}

float OrientedBox::GetUpFaceArea(float threshold) const
{
    const float ex = mHalfExtents.x;
    const float ey = mHalfExtents.y;
    const float ez = mHalfExtents.z;
    switch (GetUpFace(threshold))
    {
    case 0:
    case 5:
        return std::fabs(4.0f * ex * ey);
    case 1:
    case 3:
        return std::fabs(4.0f * ex * ez);
    case 2:
    case 4:
        return std::fabs(4.0f * ey * ez);
    default:
        return -1.0f;
    }
}

void OrientedBox::DebugDraw(uint8_t red, uint8_t green, uint8_t blue, float width) const
{
    const float x = mHalfExtents.x;
    const float y = mHalfExtents.y;
    const float z = mHalfExtents.z;
    const kit::Vector local[8] = {{-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z},
                                  {-x, -y, z},  {x, -y, z},  {x, y, z},  {-x, y, z}};
    kit::Vector corners[8];
    for (int32_t i = 0; i < 8; ++i)
        corners[i] = ToWorld(local[i]);
    static constexpr int32_t kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& edge : kEdges)
        DrawLine3D(corners[edge[0]], corners[edge[1]], red, green, blue, 255, width);
}

bool OrientedBox::SerializeTo(EArchive* archive) const
{
    if (archive == nullptr)
        return false;
    const float extents[3] = {mHalfExtents.x, mHalfExtents.y, mHalfExtents.z};
    const float centre[3] = {mCentre.x, mCentre.y, mCentre.z};
    const float boundsMin[3] = {mBoundsMin.x, mBoundsMin.y, mBoundsMin.z};
    const float boundsMax[3] = {mBoundsMax.x, mBoundsMax.y, mBoundsMax.z};
    archive->WriteVector(extents);
    archive->WriteVector(centre);
    archive->WriteMatrix3x3(mRotation.m);
    archive->WriteVector(boundsMin);
    archive->WriteVector(boundsMax);
    archive->WriteFloat(mRadius);
    return true;
}

bool OrientedBox::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    float extents[3];
    float centre[3];
    float rotation[9];
    float boundsMin[3];
    float boundsMax[3];
    float radius = 0.0f;
    if (!ArchiveComplete(archive->ReadVector(extents), 12) ||
        !ArchiveComplete(archive->ReadVector(centre), 12) ||
        !ArchiveComplete(archive->ReadMatrix3x3(rotation), 36) ||
        !ArchiveComplete(archive->ReadVector(boundsMin), 12) ||
        !ArchiveComplete(archive->ReadVector(boundsMax), 12) ||
        !ArchiveComplete(archive->ReadFloat(&radius), 4))
        return false;
    mHalfExtents = kit::Vector(extents[0], extents[1], extents[2], 1.0f);
    mCentre = kit::Vector(centre[0], centre[1], centre[2], 1.0f);
    std::memcpy(mRotation.m, rotation, sizeof rotation);
    mBoundsMin = kit::Vector(boundsMin[0], boundsMin[1], boundsMin[2], 1.0f);
    mBoundsMax = kit::Vector(boundsMax[0], boundsMax[1], boundsMax[2], 1.0f);
    mRadius = radius;
    mGroundRadius = std::sqrt(extents[0] * extents[0] + extents[1] * extents[1]);
    mBoundsValid = false;
    return true;
}

bool OrientedBox::WriteMapData(BLFile* file) const
{
    if (file == nullptr)
        return false;
    uint8_t bytes[kMapRecordBytes];
    uint8_t* p = bytes;
    const float extents[3] = {mHalfExtents.x, mHalfExtents.y, mHalfExtents.z};
    const float centre[3] = {mCentre.x, mCentre.y, mCentre.z};
    const float boundsMin[3] = {mBoundsMin.x, mBoundsMin.y, mBoundsMin.z};
    const float boundsMax[3] = {mBoundsMax.x, mBoundsMax.y, mBoundsMax.z};
    PutFloats(p, extents, 3);
    PutFloats(p, centre, 3);
    PutFloats(p, mRotation.m, 9);
    PutFloats(p, boundsMin, 3);
    PutFloats(p, boundsMax, 3);
    PutFloats(p, &mRadius, 1);
    return file->Write(bytes, kMapRecordBytes) == kMapRecordBytes;
}

bool OrientedBox::ReadMapData(BLFile* file)
{
    if (file == nullptr)
        return false;
    uint8_t bytes[kMapRecordBytes];
    if (file->Read(bytes, kMapRecordBytes) != kMapRecordBytes)
        return false;
    const uint8_t* p = bytes;
    float extents[3];
    float centre[3];
    float boundsMin[3];
    float boundsMax[3];
    GetFloats(p, extents, 3);
    GetFloats(p, centre, 3);
    GetFloats(p, mRotation.m, 9);
    GetFloats(p, boundsMin, 3);
    GetFloats(p, boundsMax, 3);
    GetFloats(p, &mRadius, 1);
    mHalfExtents = kit::Vector(extents[0], extents[1], extents[2], 1.0f);
    mCentre = kit::Vector(centre[0], centre[1], centre[2], 1.0f);
    mBoundsMin = kit::Vector(boundsMin[0], boundsMin[1], boundsMin[2], 1.0f);
    mBoundsMax = kit::Vector(boundsMax[0], boundsMax[1], boundsMax[2], 1.0f);
    mGroundRadius = std::sqrt(extents[0] * extents[0] + extents[1] * extents[1]);
    mBoundsValid = false;
    return true;
}
