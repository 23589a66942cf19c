/*
 * Checks the sun's clock, its place on the daily arc, the two light factors, the time-of-day hook
 * and the save record. SetTimeOfDay drives nearly all of it: it stores the clock, derives day
 * fraction, sun vector and light direction, recomputes the factors and tells the hook the result.
 * Global settings are read at that moment, so changing one has no effect on a sun until it
 * recomputes. The record tests work on archives, and their fixture installs the bit stream factory
 * first.
 */
#include "game/map/ESunLight.h"
#include "game/scene/SceneAppHooks.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{

constexpr float kPi = 3.1415927f;

class SunLightTest : public ::testing::Test
{
protected:
    // Setting and hooks are global and outlive a test. One test's hook refers to a local vector,
    // so it must be gone before another test sets a clock.
    void TearDown() override
    {
        k7_lightfactor.SetFloat(1.0f);
        GetSceneAppHooks() = SceneAppHooks();
    }

    // w has to be exactly 1 whatever the tolerance; an epsilon of 0 demands equal x, y and z too.
    static void ExpectNear(const kit::Vector& actual, const kit::Vector& expected, float epsilon)
    {
        EXPECT_NEAR(actual.x, expected.x, epsilon);
        EXPECT_NEAR(actual.y, expected.y, epsilon);
        EXPECT_NEAR(actual.z, expected.z, epsilon);
        EXPECT_EQ(actual.w, 1.0f);
    }

    // The sun's position at an angle on its arc with the default settings.
    static kit::Vector OnArc(float angle)
    {
        // The arc is centred on (0, -16000, 32000), reaching 32000 to either side in x and 4000 in
        // z: angle 0 gives (32000, -16000, 32000), pi / 2 gives (0, -16000, 36000).
        return kit::Vector(std::cos(angle) * 32000.0f, -16000.0f, std::sin(angle) * 4000.0f + 32000.0f);
    }
};

TEST_F(SunLightTest, ANewSunStandsAtNoon)
{
    ESunLight sun;
    EXPECT_EQ(sun.mDayFraction, 0.5f);
    // hours 12 and 13 both carry 0.2 and 1.0
    EXPECT_EQ(sun.mNightLightFactor, 51);
    EXPECT_EQ(sun.mDayLightFactor, 255);
    EXPECT_EQ(sun.mReservedScalar, 1000.0f);
}

// Daylight takes the angle from 0 at 05:00 to pi at 21:00, so 13:00, eight of sixteen hours in, is
// pi / 2. The night goes on from pi to 2 pi and crosses midnight, which is why 03:00 counts as
// 1.125 days.
TEST_F(SunLightTest, TheSunRunsFromSunriseOverNoonToSunsetAndRoundTheNight)
{
    struct Case
    {
        int32_t hours;
        float angle;
    };
    // 05:00 sunrise, 13:00 the top of the arc, 21:00 sunset; 03:00 lies
    // before sunrise on the night's half: pi + pi (1.125 - 0.875) / (1.2083 - 0.875)
    const Case cases[] = {{5, 0.0f}, {13, 0.5f * kPi}, {21, kPi}, {3, 1.75f * kPi}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hours);
        ESunLight sun;
        sun.SetTimeOfDay(c.hours, 0, 0);
        EXPECT_FLOAT_EQ(sun.mDayFraction, static_cast<float>(c.hours) / 24.0f);
        ExpectNear(sun.mSunVector, OnArc(c.angle), 0.5f);
        // the light falls from the sun towards the world
        ExpectNear(sun.mLightDirection, (-OnArc(c.angle)).Normalized(), 1e-4f);
        EXPECT_NEAR(sun.mLightDirection.Length(), 1.0f, 1e-5f);
    }
    ESunLight sun;
    sun.SetTimeOfDay(5, 0, 0);
    ExpectNear(sun.mSunVector, kit::Vector(32000.0f, -16000.0f, 32000.0f), 0.01f);
    sun.SetTimeOfDay(13, 0, 0);
    ExpectNear(sun.mSunVector, kit::Vector(0.0f, -16000.0f, 36000.0f), 0.01f);

    // the settings count from the next clock on
    k7_sunheight.SetInt(1000);
    k7_sunx.SetFloat(100.0f);
    // At sunrise the cosine is 1 and the sine 0, so x is k7_sunx itself and z is k7_sunheight
    // itself.
    sun.SetTimeOfDay(5, 0, 0);
    // Put back here, as TearDown resets only the light factor.
    k7_sunheight.SetInt(32000);
    k7_sunx.SetFloat(32000.0f);
    ExpectNear(sun.mSunVector, kit::Vector(100.0f, -16000.0f, 1000.0f), 0.01f);
}

TEST_F(SunLightTest, SecondsDoNotMoveTheSun)
{
    ESunLight whole;
    whole.SetTimeOfDay(12, 0, 0);
    ESunLight late;
    // The fraction counts whole minutes, so 59 seconds change nothing but the stored seconds.
    late.SetTimeOfDay(12, 0, 59);
    EXPECT_EQ(late.mDayFraction, whole.mDayFraction);
    EXPECT_EQ(late.mSunVector.x, whole.mSunVector.x);
    EXPECT_EQ(late.mSunVector.z, whole.mSunVector.z);
    EXPECT_EQ(late.mLightDirection.x, whole.mLightDirection.x);
    EXPECT_EQ(late.mNightLightFactor, whole.mNightLightFactor);
    EXPECT_EQ(late.mDayLightFactor, whole.mDayLightFactor);
    EXPECT_EQ(late.GetSeconds(), 59);
}

TEST_F(SunLightTest, TheFactorsBlendTheHourlyCurves)
{
    struct Case
    {
        int32_t hours;
        int32_t minutes;
        int32_t night;
        int32_t day;
    };
    // The product with 255 is cut, not rounded: 135.51 becomes 135. The blend weight runs slightly
    // ahead of minutes / 60: at 17:45 the 152.02 implies about 0.758, whereas 0.75 would give
    // 151.7 and end as 151.
    const Case cases[] = {
        {12, 0, 51, 255},
        // half past five: hours 5 and 6 blended about half and half
        // (1.0 / 0.84 gives 234.26, 0.32 / 0.45 gives 98.45)
        {5, 30, 234, 98},
        // 17:45: 0.49 / 0.63 gives 152.02, 0.63 / 0.5 gives 135.51
        {17, 45, 152, 135},
        // hour 23 blends into hour 0
        {23, 40, 255, 81},
        // hour 24 is taken as hour 0
        {24, 0, 255, 81},
        {0, 0, 255, 81},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hours << ":" << c.minutes);
        ESunLight sun;
        sun.SetTimeOfDay(c.hours, c.minutes, 0);
        EXPECT_EQ(sun.mNightLightFactor, c.night);
        EXPECT_EQ(sun.mDayLightFactor, c.day);
    }
}

TEST_F(SunLightTest, TheLightFactorSettingScalesAndIsCutAt255)
{
    ESunLight sun;
    k7_lightfactor.SetFloat(2.0f);
    // taken at the next recomputation only
    EXPECT_EQ(sun.mNightLightFactor, 51);
    sun.SetTimeOfDay(1, 0, 0);
    // 1.0 x 2 x 255 is cut to 255; 0.32 x 2 x 255 = 163.2
    EXPECT_EQ(sun.mNightLightFactor, 255);
    EXPECT_EQ(sun.mDayLightFactor, 163);

    // a negative setting is not clamped
    k7_lightfactor.SetFloat(-1.0f);
    // Works from the clock set before, 01:00. Here -0.32 x 255 = -81.6 becomes -81, so the cut
    // goes towards zero.
    sun.UpdateLightFactors();
    EXPECT_EQ(sun.mNightLightFactor, -255);
    EXPECT_EQ(sun.mDayLightFactor, -81);
}

TEST_F(SunLightTest, TheTimeOfDayHandlerIsToldTheResultAndTheClock)
{
    // Keeps the address of the fraction beside its value, because the handler must be given a
    // pointer to the sun's own field and not to a temporary.
    struct Told
    {
        float fraction;
        const float* fractionAt;
        kit::Vector sun;
        kit::Vector direction;
        int32_t clock[3];
    };
    std::vector<Told> told;
    GetSceneAppHooks().timeOfDay = [&told](const float* fraction, const kit::Vector& sun,
                                           const kit::Vector& direction, const int32_t* hours,
                                           const int32_t* minutes, const int32_t* seconds) {
        told.push_back({*fraction, fraction, sun, direction, {*hours, *minutes, *seconds}});
    };

    ESunLight sun;
    EXPECT_TRUE(told.empty());
    sun.SetTimeOfDay(7, 15, 42);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].fractionAt, &sun.mDayFraction);
    // 07:15 is 435 minutes or 26100 seconds, about 0.302 of a day; the 42 seconds reach the
    // handler's clock but not the fraction.
    EXPECT_FLOAT_EQ(told[0].fraction, (7 * 60 + 15) * 60 / 86400.0f);
    ExpectNear(told[0].sun, sun.mSunVector, 0.0f);
    ExpectNear(told[0].direction, sun.mLightDirection, 0.0f);
    EXPECT_EQ(told[0].clock[0], 7);
    EXPECT_EQ(told[0].clock[1], 15);
    EXPECT_EQ(told[0].clock[2], 42);
    // recomputing the factors alone tells nobody
    sun.UpdateLightFactors();
    EXPECT_EQ(told.size(), 1u);
}

class SunLightRecordTest : public SunLightTest
{
protected:
    void SetUp() override { NetInstallBitStreamFactory(); }
};

TEST_F(SunLightRecordTest, TheSaveRecordRoundTrips)
{
    ESunLight out;
    out.SetTimeOfDay(20, 30, 0);
    out.mReservedA = kit::Vector(1.0f, 2.0f, 3.0f);
    out.mReservedB = kit::Vector(-4.0f, 5.5f, 6.0f);
    out.mReservedScalar = 250.0f;
    // Halves are exact in a float, so the matrix can be compared without a tolerance.
    for (int32_t k = 0; k < 9; ++k)
        out.mReservedMatrix.m[k] = static_cast<float>(k) * 0.5f;
    EMemoryArchive archive;
    ASSERT_TRUE(out.SerializeTo(&archive));

    ESunLight in;
    EMemoryArchive reader(*archive.GetStream());
    ASSERT_TRUE(in.SerializeFrom(&reader));
    ExpectNear(in.mLightDirection, out.mLightDirection, 0.0f);
    ExpectNear(in.mSunVector, out.mSunVector, 0.0f);
    ExpectNear(in.mReservedA, out.mReservedA, 0.0f);
    ExpectNear(in.mReservedB, out.mReservedB, 0.0f);
    EXPECT_EQ(in.mReservedScalar, 250.0f);
    for (int32_t k = 0; k < 9; ++k)
        EXPECT_EQ(in.mReservedMatrix.m[k], out.mReservedMatrix.m[k]) << k;
    EXPECT_EQ(in.mDayFraction, out.mDayFraction);
    EXPECT_EQ(in.mNightLightFactor, out.mNightLightFactor);
    EXPECT_EQ(in.mDayLightFactor, out.mDayLightFactor);
    // 51 is the value of a new sun, so this rules out a read that succeeds without applying
    // anything.
    EXPECT_NE(in.mNightLightFactor, 51);
}

TEST_F(SunLightRecordTest, ATruncatedRecordIsRefusedAndChangesNothing)
{
    // everything but the daylight factor
    ESunLight night;
    night.SetTimeOfDay(2, 0, 0);
    EMemoryArchive archive;
    // The fields follow the order of the full record and stop one int early. Their values differ
    // from a new sun's, such as z -1 against 0, so a reader that assigned fields as it went would
    // fail the checks below.
    const float v[3] = {0.0f, 0.0f, -1.0f};
    for (int32_t k = 0; k < 4; ++k)
        archive.WriteVector(v);
    archive.WriteFloat(1000.0f);
    archive.WriteMatrix3x3(night.mReservedMatrix.m);
    archive.WriteFloat(night.mDayFraction);
    archive.WriteInt(night.mNightLightFactor);

    ESunLight in;
    EMemoryArchive reader(*archive.GetStream());
    EXPECT_FALSE(in.SerializeFrom(&reader));
    EXPECT_EQ(in.mDayFraction, 0.5f);
    EXPECT_EQ(in.mNightLightFactor, 51);
    EXPECT_EQ(in.mDayLightFactor, 255);
    EXPECT_EQ(in.mLightDirection.z, 0.0f);
    EMemoryArchive empty;
    EXPECT_FALSE(in.SerializeFrom(&empty));
    EXPECT_FALSE(in.SerializeFrom(nullptr));
}

} // namespace
