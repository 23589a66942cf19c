#include "game/map/ELightSource.h"

#include "game/scene/PrototypeLight.h"
#include "game/world/EActor.h"
#include "game/world/SaveRecordIO.h"

namespace
{

using saverecord::Reader;
using saverecord::WriteVector;

// The smallest stored forms: a lit polygon (count, colour, textured, an
// empty texture), a point and a polygon bound.
constexpr int64_t kMinPolygonBytes = 13;
constexpr int64_t kVectorBytes = 12;
constexpr int64_t kBoundBytes = 24;

// Whole seconds of the day from hours, minutes and seconds, and back.
int32_t ToSeconds(int32_t hours, int32_t minutes, int32_t seconds)
{
    return hours * 3600 + minutes * 60 + seconds;
}

void WriteDefinition(EArchive* archive, const PrototypeLight& d)
{
    archive->WriteInt(d.mId);
    archive->WriteBool(d.mRadiate);
    archive->WriteBool(d.mCorona);
    archive->WriteBool(d.mBillboard);
    archive->WriteFloat(d.mFlashFrequency);
    archive->WriteFloat(d.mFlashOffset);
    archive->WriteFloat(d.mCoronaSize);
    archive->WriteCount(d.mColor);
    WriteVector(archive, d.mOffset);
    for (const kit::Vector& point : d.mPoints)
        WriteVector(archive, point);
    archive->WriteString(d.mLightMap);
    archive->WriteString(d.mCoronaTexture);
    archive->WriteBool(d.mCapIntensity);
    archive->WriteFloat(d.mIntensityLimit);
    archive->WriteInt(d.mLightType);
    archive->WriteInt(d.mLightVisibility);
    archive->WriteBool(d.mPolygon);
    archive->WriteCount(static_cast<uint32_t>(d.mLitPolygons.size()));
    for (const auto& polygon : d.mLitPolygons)
    {
        archive->WriteCount(static_cast<uint32_t>(polygon->mPoints.size()));
        for (const kit::Vector& point : polygon->mPoints)
            WriteVector(archive, point);
        archive->WriteCount(polygon->mColor);
        archive->WriteBool(polygon->mTextured);
        archive->WriteString(polygon->mTexture);
    }
    archive->WriteBool(d.mBrightLight);
    archive->WriteBool(d.mDarkLight);
}

// The values the record does not store keep their defaults.
bool ReadDefinition(Reader& in, PrototypeLight& d)
{
    in.Int(d.mId);
    in.Bool(d.mRadiate);
    in.Bool(d.mCorona);
    in.Bool(d.mBillboard);
    in.Float(d.mFlashFrequency);
    in.Float(d.mFlashOffset);
    in.Float(d.mCoronaSize);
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
    return in.Ok();
}

} // namespace

ELightSource::ELightSource(EActor* owner, const PrototypeLight& description)
    : mOwner(owner), mLightId(description.mId), mLightType(description.mLightType),
      mDefinition(std::make_unique<PrototypeLight>(description))
{
    mCarried.mCachedColor = description.mColor;
    mCarried.mCachedOffset = description.mOffset;
}

ELightSource::ELightSource(EActor* owner) : mOwner(owner), mLightId(0), mLightType(0) {}

ELightSource::~ELightSource() = default;

void ELightSource::SetFlashing(int32_t period1, int32_t start1, int32_t period2, int32_t start2,
                               float timeOffset)
{
    mPeriod1 = period1;
    mStart1 = start1;
    mPeriod2 = period2;
    mStart2 = start2;
    mTimeOffset = timeOffset;
}

void ELightSource::SetTypeSwitch(int32_t type, bool on)
{
    if (type >= 1 && type <= 4)
        mTypeSwitches[type - 1] = on;
}

bool ELightSource::GetTypeSwitch(int32_t type) const
{
    return type >= 1 && type <= 4 && mTypeSwitches[type - 1];
}

// ---------------------------------------------------------------- save record
//
// The morning time is (mPeriod1 h, mStart1 min) and the evening time
// (mPeriod2 h, mStart2 min); seconds beyond whole minutes are carried.

bool ELightSource::SerializeTo(EArchive* archive) const
{
    if (archive == nullptr)
        return false;
    const CarriedValues& c = mCarried;
    archive->WriteBool(mEnabled);
    archive->WriteBool(mDefinition != nullptr);
    if (mDefinition != nullptr)
        WriteDefinition(archive, *mDefinition);
    archive->WriteInt(c.mBaseIntensity);
    archive->WriteInt(c.mIntensity);
    archive->WriteFloat(c.mCoronaVisibility);
    const PrototypeLight* d = mDefinition.get();
    archive->WriteBool(d != nullptr && d->mRadiate);
    archive->WriteBool(d != nullptr && d->mCorona);
    archive->WriteBool(d != nullptr && d->mBillboard);
    archive->WriteBool(d != nullptr && d->mPolygon);
    // brake, blue, special, headlight
    archive->WriteBool(GetTypeSwitch(1));
    archive->WriteBool(GetTypeSwitch(2));
    archive->WriteBool(GetTypeSwitch(4));
    archive->WriteBool(GetTypeSwitch(3));
    archive->WriteInt(mLamp);
    WriteVector(archive, mPosition);
    WriteVector(archive, kit::MatrixToEuler(mRotation));
    WriteVector(archive, c.mCoronaOffset);
    WriteVector(archive, c.mCachedOffset);
    archive->WriteMatrix3x3(mRotation.m);
    archive->WriteMatrix3x3(c.mBillboardRotation.m);
    WriteVector(archive, c.mReservedA[0]);
    WriteVector(archive, c.mReservedA[1]);
    archive->WriteInt(c.mLastSunFactor);
    for (int32_t seconds : {ToSeconds(mPeriod1, mStart1, 0) + c.mMorningSeconds,
                            ToSeconds(mPeriod2, mStart2, 0) + c.mEveningSeconds})
    {
        archive->WriteInt(seconds / 3600);
        archive->WriteInt(seconds / 60 % 60);
        archive->WriteInt(seconds % 60);
    }
    archive->WriteFloat(c.mFlickerTimer);
    archive->WriteBool(c.mOn);
    archive->WriteBool(c.mRandomStart);
    archive->WriteCount(static_cast<uint32_t>(c.mPolygonBounds.size()));
    for (const auto& bound : c.mPolygonBounds)
    {
        WriteVector(archive, bound[0]);
        WriteVector(archive, bound[1]);
    }
    archive->WriteFloat(mTimeOffset);
    WriteVector(archive, c.mReservedB[0]);
    WriteVector(archive, c.mReservedB[1]);
    WriteVector(archive, c.mGlowOffset);
    archive->WriteInt(mBlinkValue);
    archive->WriteBool(c.mOwnerFlag);
    archive->WriteCount(c.mCachedColor);
    for (float radius : c.mRadii)
        archive->WriteFloat(radius);
    archive->WriteFloat(c.mEngineIntensity);
    archive->WriteInt(mOwner != nullptr ? mOwner->GetId() : -1);
    return true;
}

bool ELightSource::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    Reader in(archive);
    CarriedValues c;
    bool enabled = mEnabled;
    bool hasDefinition = false;
    std::unique_ptr<PrototypeLight> definition;
    in.Bool(enabled);
    in.Bool(hasDefinition);
    if (in.Ok() && hasDefinition)
    {
        definition = std::make_unique<PrototypeLight>();
        ReadDefinition(in, *definition);
    }
    in.Int(c.mBaseIntensity);
    in.Int(c.mIntensity);
    in.Float(c.mCoronaVisibility);
    bool cached[4] = {false, false, false, false};
    for (bool& flag : cached)
        in.Bool(flag);
    bool switches[4] = {false, false, false, false};
    for (bool& flag : switches)
        in.Bool(flag);
    int32_t lamp = 0;
    in.Int(lamp);
    kit::Vector position;
    kit::Vector angles;
    in.Vector(position);
    in.Vector(angles);
    in.Vector(c.mCoronaOffset);
    in.Vector(c.mCachedOffset);
    kit::Matrix3 rotation;
    in.Matrix(rotation);
    in.Matrix(c.mBillboardRotation);
    in.Vector(c.mReservedA[0]);
    in.Vector(c.mReservedA[1]);
    in.Int(c.mLastSunFactor);
    int32_t times[6] = {0, 0, 0, 0, 0, 0};
    for (int32_t& value : times)
        in.Int(value);
    in.Float(c.mFlickerTimer);
    in.Bool(c.mOn);
    in.Bool(c.mRandomStart);
    uint32_t bounds = 0;
    in.CountOf(bounds, kBoundBytes);
    for (uint32_t k = 0; in.Ok() && k < bounds; ++k)
    {
        std::array<kit::Vector, 2> bound;
        in.Vector(bound[0]);
        in.Vector(bound[1]);
        c.mPolygonBounds.push_back(bound);
    }
    float flashPhase = 0.0f;
    in.Float(flashPhase);
    in.Vector(c.mReservedB[0]);
    in.Vector(c.mReservedB[1]);
    in.Vector(c.mGlowOffset);
    int32_t blink = 0;
    in.Int(blink);
    in.Bool(c.mOwnerFlag);
    in.Count(c.mCachedColor);
    for (float& radius : c.mRadii)
        in.Float(radius);
    in.Float(c.mEngineIntensity);
    // the light stays with the object that reads it
    int32_t ownerId = -1;
    in.Int(ownerId);
    if (!in.Ok())
        return false;

    mEnabled = enabled;
    mDefinition = std::move(definition);
    mLightId = mDefinition != nullptr ? mDefinition->mId : 0;
    mLightType = mDefinition != nullptr ? mDefinition->mLightType : 0;
    SetTypeSwitch(1, switches[0]);
    SetTypeSwitch(2, switches[1]);
    SetTypeSwitch(4, switches[2]);
    SetTypeSwitch(3, switches[3]);
    mLamp = lamp;
    mPeriod1 = times[0];
    mStart1 = times[1];
    c.mMorningSeconds = times[2];
    mPeriod2 = times[3];
    mStart2 = times[4];
    c.mEveningSeconds = times[5];
    mTimeOffset = flashPhase;
    mBlinkValue = blink;
    mCarried = std::move(c);
    SetPosition(position);
    SetRotation(rotation);
    return true;
}
