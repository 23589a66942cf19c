#pragma once
// The lights of a prototype: light sources with corona, flashing, light
// map, lit polygons and a vision light. Objects switch and draw them by id.
// A light source restored from a save game keeps a copy of its own, stored
// in the record below.

#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <vector>

class EArchive;

struct PrototypeLitPolygon
{
    std::vector<kit::Vector> mPoints;
    bool mTextured = false;
    uint32_t mColor = 0xFFFFFFFFu;
    BLString mTexture{"rectangle2.tga"};
};

struct PrototypeLight
{
    PrototypeLight() = default;
    // Every field, lit polygons included.
    PrototypeLight(const PrototypeLight& other);
    PrototypeLight& operator=(const PrototypeLight&) = delete;

    // ---- Save record (PrototypeLight.cpp) ----
    // Id, flags, flashing, corona size, colour, offset, the four glow
    // points, textures, cap and limit, type and visibility, the lit
    // polygons, bright and dark light. The vision light values, the burn
    // status and the polygon revision are not stored: a read light keeps
    // their defaults and revision 0.
    bool SerializeTo(EArchive* archive) const;
    // False, with the light unchanged, for a record cut short or a count of
    // polygons or points that the archive cannot hold.
    bool SerializeFrom(EArchive* archive);
    // ---- end of the save record ----

    int32_t mId = 1;
    bool mRadiate = true;
    bool mCorona = true;
    bool mBillboard = true;
    float mFlashFrequency = 0.0f;
    float mFlashOffset = 0.0f;
    float mCoronaSize = 128.0f;
    float mVisionLightZOffset = 100.0f;
    uint32_t mColor = 0xFFFFFFFFu;
    kit::Vector mOffset{0.0f, 0.0f, 0.0f};
    kit::Vector mPoints[4] = {
        {-100.0f, -100.0f, 0.0f}, {100.0f, -100.0f, 0.0f}, {100.0f, 100.0f, 0.0f}, {-100.0f, 100.0f, 0.0f}};
    BLString mLightMap{"lightmap0_nos3tc.tga"};
    BLString mCoronaTexture{"corona0.tga"};
    bool mCapIntensity = false;
    float mIntensityLimit = 0.0f;
    int32_t mLightType = 0;
    int32_t mLightVisibility = 0;
    bool mPolygon = false;
    std::vector<std::unique_ptr<PrototypeLitPolygon>> mLitPolygons;
    // Raised by the editor whenever the lit polygons change; light sources
    // rebuild their polygon textures when it moves.
    int32_t mPolygonRevision = 0;
    int32_t mBurnStatus = 3;
    bool mBrightLight = false;
    bool mDarkLight = false;
    bool mVisionLight = false;
    float mVisionLightIntensity = 1200.0f;
};
