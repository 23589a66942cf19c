#include "render/RenderUtil.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(RenderUtil, MetresAndWorldUnits)
{
    RenderUtil* u = RenderUtil::GetInstance();
    EXPECT_EQ(u, RenderUtil::GetInstance());
    EXPECT_FLOAT_EQ(u->MetersToWorldUnits(1.0f), 50.0f);
    EXPECT_FLOAT_EQ(u->MetersToWorldUnits(-2.5f), -125.0f);
    EXPECT_FLOAT_EQ(u->WorldUnitsToMeters(1.0f), 0.02f);
    float v[3] = {1.0f, -2.0f, 0.5f};
    EXPECT_EQ(u->VectorMetersToWorldUnits(v), v);
    EXPECT_FLOAT_EQ(v[1], -100.0f);
    u->VectorWorldUnitsToMeters(v);
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    u->VectorPhysicsToWorldUnits(v);
    u->VectorWorldUnitsToPhysics(v);
    EXPECT_FLOAT_EQ(v[2], 0.5f);
    RenderUtil::Destroy();
    RenderUtil::Destroy();
}

TEST(RenderUtil, PackingClampsAndKeepsTheSign)
{
    RenderUtil* u = RenderUtil::GetInstance();
    const struct
    {
        float in;
        int16_t packed;
    } cases[] = {{0.0f, 0},         {3.9f, 1},           {-3.9f, -1},         {65534.0f, 32767},
                 {70000.0f, 32767}, {-70000.0f, -32767}, {-65534.0f, -32767}, {1e30f, 32767},
                 {NAN, 0},          {1000.0f, 500}};
    for (const auto& c : cases)
    {
        const float v[3] = {c.in, c.in, c.in};
        int16_t x = 9, y = 9;
        int32_t z = 9;
        u->PackPosition(v, x, y, z);
        EXPECT_EQ(x, c.packed) << c.in;
        EXPECT_EQ(y, c.packed) << c.in;
        EXPECT_EQ(z, c.packed) << c.in;
    }

    const float v[3] = {-1000.0f, 2000.0f, -64.0f};
    int16_t x, y;
    int32_t z;
    u->PackPosition(v, x, y, z);
    EXPECT_EQ(z, -32); // sign-extended
    const uint32_t word = static_cast<uint16_t>(x) | (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
    float back[3];
    u->UnpackPosition(word, static_cast<int16_t>(z), back);
    EXPECT_FLOAT_EQ(back[0], -1000.0f);
    EXPECT_FLOAT_EQ(back[1], 2000.0f);
    EXPECT_FLOAT_EQ(back[2], -64.0f);
    RenderUtil::Destroy();
}

TEST(RenderUtil, SmoothingFactorIsZero)
{
    RenderUtil* u = RenderUtil::GetInstance();
    EXPECT_EQ(u->GetSmoothingFactor(0.01f, 0.016f), 0.0f);
    EXPECT_EQ(u->GetSmoothingFactor(100.0f, 10.0f), 0.0f);
    // So a displayed value blended toward new samples keeps its first value.
    float shown = 3.0f;
    for (float sample : {10.0f, -4.0f, 7.0f})
        shown += u->GetSmoothingFactor(0.01f, 0.016f) * (sample - shown);
    EXPECT_EQ(shown, 3.0f);
    RenderUtil::Destroy();
}
