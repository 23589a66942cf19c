#pragma once
// A fire child: one place where objects of a prototype can burn. Each time
// an object loads its model it makes one fire object from every fire child
// of its prototype; the template holds the fire's size, material, effects,
// flags and the smut patch that darkens the object's surface around it.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <vector>

// One point of a smut patch: ten floats, 40 bytes, the layout of the smut
// patch file. Point (row r, column c) is element c + r * width.
struct SmutPatchPoint
{
    float position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float normal[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(SmutPatchPoint) == 40, "the smut patch file stores 40-byte points");

// A small-fire or large-fire effect of the template: the fire object's
// effect slot without the running effect.
struct PrototypeFireEffect
{
    BLString mName;
    kit::Vector mOffset;
    // Euler angles in degrees.
    kit::Vector mRotation;
};

class EPrototypeFireChild
{
public:
    // Fire child id -1.
    EPrototypeFireChild();
    // Takes the next id of the process-wide counter; smut centre = position,
    // ray radius = outer radius.
    EPrototypeFireChild(const BLWString& name, const kit::Vector& position, float innerRadius,
                        float outerRadius, const BLString& material);
    // Copies every field and the id; the smut points only when width and
    // height are both above 0.
    EPrototypeFireChild(const EPrototypeFireChild& other);
    EPrototypeFireChild& operator=(const EPrototypeFireChild&) = delete;
    ~EPrototypeFireChild();

    // The counter of fire-child ids: the id the next fire child takes. Never
    // reset; reading a fire child raises it above the id read.
    static int32_t GetNextId();
    static void RaiseNextId(int32_t id);

    void SetPosition(const kit::Vector& position) { mPosition = position; }
    // Clamped to 0 .. outer radius.
    void SetInnerRadius(float radius);
    // At least the inner radius.
    void SetOuterRadius(float radius);
    // Outer radius = 2 x inner radius.
    void SetDefaultSize() { mOuterRadius = 2.0f * mInnerRadius; }
    // Takes the points (width x height of them; an empty list with both 0
    // means no patch).
    void SetSmutPatch(std::vector<SmutPatchPoint> points, int32_t width, int32_t height);
    void ClearSmutPatch() { SetSmutPatch({}, 0, 0); }
    // The patch the file gave: a size above 0 in either direction.
    bool HasSmutData() const { return mSmutWidth > 0 || mSmutHeight > 0; }
    // Only a patch of at least two rows and two columns can be built into a
    // smut mesh; smaller ones stay with the template and are never handed
    // to the mesh builder.
    bool HasBuildableSmutPatch() const
    {
        return mSmutWidth >= 2 && mSmutHeight >= 2 &&
               mSmutPoints.size() == static_cast<size_t>(mSmutWidth) * static_cast<size_t>(mSmutHeight);
    }

    PrototypeFireEffect* AddSmallFireEffect(const BLString& name, const kit::Vector& offset,
                                            const kit::Vector& rotation);
    PrototypeFireEffect* AddLargeFireEffect(const BLString& name, const kit::Vector& offset,
                                            const kit::Vector& rotation);
    // False when the slot is not in the list.
    bool RemoveSmallFireEffect(PrototypeFireEffect* slot);
    bool RemoveLargeFireEffect(PrototypeFireEffect* slot);

    // saved (prototype file)
    BLWString mName;
    kit::Vector mPosition;
    float mInnerRadius = 10.0f;
    float mOuterRadius = 100.0f;
    BLString mMaterial;
    bool mInHouse = false;
    int32_t mId = -1;
    std::vector<SmutPatchPoint> mSmutPoints;
    int32_t mSmutWidth = 0;
    int32_t mSmutHeight = 0;
    BLString mSmutTexture{"dummysmut.tga"};
    kit::Vector mSmutCenter;
    kit::Vector mSmutTarget;
    float mRayRadius = 100.0f;
    std::vector<std::unique_ptr<PrototypeFireEffect>> mSmallFires;
    std::vector<std::unique_ptr<PrototypeFireEffect>> mLargeFires;
    bool mUnlink = false;
};
