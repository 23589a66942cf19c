#pragma once
// OrientedBox: the game's rotated box: half extents along its local axes, a
// centre and a rotation (world = rotation x local + centre), with the
// world-aligned bounds of its corners kept on demand and the radii of its
// bounding sphere and ground circle. A plain value; the class that embeds it
// writes it into its own map and save records.
//
// - Every setter marks the bounds stale; ComputeBounds makes them valid.
//   The radii always follow the half extents.
// - Map form: 88 raw little-endian bytes, no tag, no version (the enclosing
//   record carries one): half extents, centre, the rotation row by row, the
//   two bounds and the radius. Save form: the archive's vector, vector,
//   matrix, vector, vector and float.
// Main thread only.

#include "platform/kit/KitMath.h"

#include <cstdint>

class BLFile;
class EArchive;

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

    // The save form; the reader leaves the box as it was when the archive
    // runs short, and marks the bounds stale.
    bool SerializeTo(EArchive* archive) const;
    bool SerializeFrom(EArchive* archive);
    // The map form; the reader takes all 88 bytes or changes nothing.
    bool WriteMapData(BLFile* file) const;
    bool ReadMapData(BLFile* file);

private:
    void UpdateRadii();

    kit::Vector mHalfExtents{0.0f, 0.0f, 0.0f};
    kit::Vector mCentre{0.0f, 0.0f, 0.0f};
    kit::Matrix3 mRotation;
    kit::Vector mBoundsMin{0.0f, 0.0f, 0.0f};
    kit::Vector mBoundsMax{0.0f, 0.0f, 0.0f};
    bool mBoundsValid = false;
    float mRadius = 0.0f;
    float mGroundRadius = 0.0f;
};
