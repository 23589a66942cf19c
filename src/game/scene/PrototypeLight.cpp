/*
 * Saves a light to an archive and restores it, field after field, so both methods must go through
 * the fields in the same order and with matching types. Reading fills a temporary light first and
 * hands its values over only once the whole record has been read, so a failed load cannot leave a
 * half-changed light.
 */
#include "game/scene/PrototypeLight.h"

#include "game/world/SaveRecordIO.h"

namespace
{

using saverecord::Reader;
using saverecord::WriteVector;

// The smallest stored forms: a lit polygon (point count, colour, textured,
// an empty texture) and a point.
constexpr int64_t kMinPolygonBytes = 13;
// Three floats of four bytes each, the space one stored point takes.
constexpr int64_t kVectorBytes = 12;

} // namespace

bool PrototypeLight::SerializeTo(EArchive* archive) const
{
    if (archive == nullptr)
        return false;
    archive->PutInt(mId);
    archive->PutBool(mRadiate);
    archive->PutBool(mCorona);
    archive->PutBool(mBillboard);
    archive->PutFloat(mFlashFrequency);
    archive->PutFloat(mFlashOffset);
    archive->PutFloat(mCoronaSize);
    archive->PutCount(mColor);
    WriteVector(archive, mOffset);
    // The array has a fixed size of four, so no count goes before it, unlike the points of a lit
    // polygon below.
    for (const kit::Vector& point : mPoints)
        WriteVector(archive, point);
    archive->WriteString(mLightMap);
    archive->WriteString(mCoronaTexture);
    archive->PutBool(mCapIntensity);
    archive->PutFloat(mIntensityLimit);
    archive->PutInt(mLightType);
    archive->PutInt(mLightVisibility);
    archive->PutBool(mPolygon);
    archive->PutCount(static_cast<uint32_t>(mLitPolygons.size()));
    for (const auto& polygon : mLitPolygons)
    {
        archive->PutCount(static_cast<uint32_t>(polygon->mPoints.size()));
        for (const kit::Vector& point : polygon->mPoints)
            WriteVector(archive, point);
        archive->PutCount(polygon->mColor);
        archive->PutBool(polygon->mTextured);
        archive->WriteString(polygon->mTexture);
    }
    archive->PutBool(mBrightLight);
    archive->PutBool(mDarkLight);
    return true;
}

bool PrototypeLight::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    Reader in(archive);
    // A fresh light supplies the values that the record lacks, for example 100 for
    // mVisionLightZOffset and 3 for mBurnStatus.
    PrototypeLight d;
    in.Int(d.mId);
    in.Bool(d.mRadiate);
    in.Bool(d.mCorona);
    in.Bool(d.mBillboard);
    in.Float(d.mFlashFrequency);
    in.Float(d.mFlashOffset);
    in.Float(d.mCoronaSize);
    // Read with Count and not CountOf: a colour such as 0xFFFFFFFF is no number of elements to be
    // held against the bytes left.
    in.Count(d.mColor);
    in.Vector(d.mOffset);
    for (kit::Vector& point : d.mPoints)
        in.Vector(point);
    in.Text(d.mLightMap);
    in.Text(d.mCoronaTexture);
    in.Bool(d.mCapIntensity);
    in.Float(d.mIntensityLimit);
    in.Int(d.mLightType);
    in.Int(d.mLightVisibility);
    in.Bool(d.mPolygon);
    uint32_t polygons = 0;
    // The least size of a polygon bounds the count: with 26 bytes left, no more than two polygons
    // of 13 bytes can follow. The loops also test Ok(), so they stop at the first failed read.
    in.CountOf(polygons, kMinPolygonBytes);
    for (uint32_t k = 0; in.Ok() && k < polygons; ++k)
    {
        auto polygon = std::make_unique<PrototypeLitPolygon>();
        uint32_t points = 0;
        in.CountOf(points, kVectorBytes);
        for (uint32_t p = 0; in.Ok() && p < points; ++p)
        {
            kit::Vector point;
            in.Vector(point);
            polygon->mPoints.push_back(point);
        }
        in.Count(polygon->mColor);
        in.Bool(polygon->mTextured);
        in.Text(polygon->mTexture);
        d.mLitPolygons.push_back(std::move(polygon));
    }
    in.Bool(d.mBrightLight);
    in.Bool(d.mDarkLight);
    // One test covers all the reads above. Assignment is deleted for this type, so a new field
    // must be added to the copies below by hand.
    if (!in.Ok())
        return false;

    // the values the record does not store take their defaults
    mId = d.mId;
    mRadiate = d.mRadiate;
    mCorona = d.mCorona;
    mBillboard = d.mBillboard;
    mFlashFrequency = d.mFlashFrequency;
    mFlashOffset = d.mFlashOffset;
    mCoronaSize = d.mCoronaSize;
    mVisionLightZOffset = d.mVisionLightZOffset;
    mColor = d.mColor;
    mOffset = d.mOffset;
    for (int32_t k = 0; k < 4; ++k)
        mPoints[k] = d.mPoints[k];
    mLightMap = d.mLightMap;
    mCoronaTexture = d.mCoronaTexture;
    mCapIntensity = d.mCapIntensity;
    mIntensityLimit = d.mIntensityLimit;
    mLightType = d.mLightType;
    mLightVisibility = d.mLightVisibility;
    mPolygon = d.mPolygon;
    // The polygons change owner and the former ones are freed, so pointers to them do not survive
    // a load.
    mLitPolygons = std::move(d.mLitPolygons);
    mPolygonRevision = 0;
    mBurnStatus = d.mBurnStatus;
    mBrightLight = d.mBrightLight;
    mDarkLight = d.mDarkLight;
    mVisionLight = d.mVisionLight;
    mVisionLightIntensity = d.mVisionLightIntensity;
    return true;
}
