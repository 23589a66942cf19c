#pragma once
// An oriented box: half extents, a centre and a 3x3 rotation. Prototypes
// keep their container volume as one.

#include "platform/kit/KitMath.h"

class OrientedBox
{
public:
    void Init(const kit::Vector& extents, const kit::Vector& center, const kit::Matrix3& rotation)
    {
        mExtents = extents;
        mCenter = center;
        mRotation = rotation;
    }
    void SetExtents(const kit::Vector& extents) { mExtents = extents; }
    void SetCenter(const kit::Vector& center) { mCenter = center; }
    void SetRotation(const kit::Matrix3& rotation) { mRotation = rotation; }
    const kit::Vector& GetExtents() const { return mExtents; }
    const kit::Vector& GetCenter() const { return mCenter; }
    const kit::Matrix3& GetRotation() const { return mRotation; }

private:
    kit::Vector mExtents;
    kit::Vector mCenter;
    kit::Matrix3 mRotation;
};
