#pragma once
// OrientedBox: the game's rotated box: half extents along its local axes, a
// centre and a rotation (world = rotation x local + centre), with the
// world-aligned bounds of its corners kept on demand and the radii of its
// bounding sphere and ground circle. A plain value; the class that embeds it
// writes it into its own map and save records.
//
// - Every setter marks the bounds stale; ComputeBounds makes them valid.
//   The radii always follow the half extents.
// - Queries: touching boxes overlap (no tolerance on the separating axes);
//   a point within 0.0001 of the box is inside it, one within 0.01 of a
//   face's plane (and of the face's other two extents) lies on that face.
// - Map form: 88 raw little-endian bytes, no tag, no version (the enclosing
//   record carries one): half extents, centre, the rotation row by row, the
//   two bounds and the radius. Save form: the archive's vector, vector,
//   matrix, vector, vector and float.
// Main thread only.

#include "platform/kit/KitMath.h"

#include <cstdint>

class BLFile;
class EArchive;

// The face of a box with this rotation that points upward: 0 +z, 1 +y,
// 2 -x, 3 -y, 4 +x, 5 -z, or -1 when no local axis has a vertical
// component above the threshold. The axis with the largest vertical
// component wins, x before y before z on a tie.
int32_t GetUpFace(const kit::Matrix3& rotation, float threshold);

class OrientedBox
{
public:
    static constexpr int32_t kMapRecordBytes = 88;

    // Everything zero, rotation identity, bounds stale.
    OrientedBox() = default;
    // Copies the three, computes the radii and then the bounds.
    OrientedBox(const kit::Vector& halfExtents, const kit::Vector& centre, const kit::Matrix3& rotation);

    void Init(const kit::Vector& halfExtents, const kit::Vector& centre, const kit::Matrix3& rotation);
    void SetCenter(const kit::Vector& centre);
    void SetRotation(const kit::Matrix3& rotation);
    void SetCenterAndRotation(const kit::Vector& centre, const kit::Matrix3& rotation);
    void SetExtents(const kit::Vector& halfExtents);
    void ComputeBounds();

    const kit::Vector& GetExtents() const { return mHalfExtents; }
    const kit::Vector& GetCenter() const { return mCentre; }
    const kit::Matrix3& GetRotation() const { return mRotation; }
    const kit::Vector& GetBoundsMin() const { return mBoundsMin; }
    const kit::Vector& GetBoundsMax() const { return mBoundsMax; }
    bool AreBoundsValid() const { return mBoundsValid; }
    float GetRadius() const { return mRadius; }
    float GetGroundRadius() const { return mGroundRadius; }

    // True when the boxes intersect or touch.
    bool Overlaps(const OrientedBox& other) const;
    bool ContainsPoint(const kit::Vector& point) const;
    // The same on the local x and y axes; the local height is ignored.
    bool ContainsPointXY(const kit::Vector& point) const;
    bool IsPointOnFace(const kit::Vector& point) const;
    // 0 inside.
    float DistanceToPoint(const kit::Vector& point) const;
    // World vector from the nearest point of the box to the point; zero
    // inside.
    kit::Vector GetOffsetFromBox(const kit::Vector& point) const;
    // True when the segment enters the box. The hit point, when asked for,
    // is the start when it lies strictly inside, else the crossing of a face
    // nearest to the start; a crossing on a face's border does not count.
    bool IntersectSegment(const kit::Vector& start, const kit::Vector& end, kit::Vector* hit = nullptr) const;
    // See the free GetUpFace; the area of that face, -1 without one.
    int32_t GetUpFace(float threshold) const;
    float GetUpFaceArea(float threshold) const;
    // The twelve edges, for this frame, in the colour (alpha 255).
    void DebugDraw(uint8_t red, uint8_t green, uint8_t blue, float width) const;

    // The save form; the reader leaves the box as it was when the archive
    // runs short, and marks the bounds stale.
    bool SerializeTo(EArchive* archive) const;
    bool SerializeFrom(EArchive* archive);
    // The map form; the reader takes all 88 bytes or changes nothing.
    bool WriteMapData(BLFile* file) const;
    bool ReadMapData(BLFile* file);

private:
    void UpdateRadii();
    // Into the box's frame and back.
    kit::Vector ToLocal(const kit::Vector& world) const;
    kit::Vector ToWorld(const kit::Vector& local) const;
    // Per axis, how far the local point lies beyond the half extent.
    kit::Vector LocalExcess(const kit::Vector& local) const;

    kit::Vector mHalfExtents{0.0f, 0.0f, 0.0f};
    kit::Vector mCentre{0.0f, 0.0f, 0.0f};
    kit::Matrix3 mRotation;
    kit::Vector mBoundsMin{0.0f, 0.0f, 0.0f};
    kit::Vector mBoundsMax{0.0f, 0.0f, 0.0f};
    bool mBoundsValid = false;
    float mRadius = 0.0f;
    float mGroundRadius = 0.0f;
};
