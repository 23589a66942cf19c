/*
 * Turns a four-word state into pseudo-random draws and text hashes. Draws and mixing both advance
 * the state through Step, so the same table, state and calls repeat the same results. Hashing uses
 * a local generator and disturbs no other sequence. The shared 15-bit generator at the end has its
 * own state.
 */
#include "ge_baselib/BLRandom.h"

#include "ge_baselib/BLByteOrder.h"
#include "platform/system/SysTime.h"

#include <cstring>

// Never change these: see the header.
const uint32_t BLRandom::kDefaultParams[BLRandom::kParamCount] = {
    0x9E3779B9u,                                        // addend
    0x85EBCA6Bu, 0xC2B2AE35u, 0x27D4EB2Fu, 0x165667B1u, // multipliers
    0x5BD1E995u, 0x1B873593u, 0xCC9E2D51u, 0xE6546B64u, // xor masks
};

void BLRandom::Init(const uint32_t* table)
{
    // The table is kept by pointer, not copied, so a caller's nine words must outlive the
    // generator.
    mTable = table ? table : kDefaultParams;
    mS0 = mS1 = mS2 = mS3 = 0;
}

void BLRandom::Seed(uint32_t value)
{
    mS0 = value;
    mS1 = mS2 = mS3 = 0;
}

void BLRandom::SeedFromTime()
{
    Seed(sys::TickCountMs());
}

uint32_t BLRandom::Step()
{
    const uint32_t* p = mTable;
    const uint32_t sum =
        p[0] + (mS0 ^ p[5]) * p[1] + (mS1 ^ p[6]) * p[2] + (mS2 ^ p[7]) * p[3] + (mS3 ^ p[8]) * p[4];
    // Carries only move upwards, so the sum's low bit depends on low bits alone; the rotation
    // brings the top bit down to bit 0, which the signed draws test.
    const uint32_t out = (sum << 1) | (sum >> 31);
    mS0 = mS1;
    mS1 = mS2;
    mS2 = mS3;
    mS3 = out;
    return out;
}

uint32_t BLRandom::NextInt()
{
    return Step();
}

uint32_t BLRandom::NextIntBelow(uint32_t n)
{
    return Step() % n;
}

float BLRandom::NextFloat()
{
    return static_cast<float>(Step()) * (1.0f / 4294967296.0f);
}

float BLRandom::NextSignedFloat()
{
    const float x = NextFloat();
    return (Step() & 1u) ? x : -x;
}

float BLRandom::NextFloat23()
{
    return static_cast<float>(Step() & 0x7FFFFFu) * (1.0f / 8388608.0f);
}

float BLRandom::NextSignedFloat23()
{
    const float x = NextFloat23();
    return (Step() & 1u) ? x : -x;
}

bool BLRandom::Chance(float p)
{
    // At p = 1 the threshold 2^32 would wrap to 0 and never hit, so this answers without a draw;
    // 0.25 gives 1073741824, a quarter of the range.
    if (p >= 1.0f)
        return true;
    const int64_t threshold = static_cast<int64_t>(static_cast<double>(p) * 4294967296.0);
    return Step() < static_cast<uint32_t>(threshold);
}

void BLRandom::Mix(uint32_t value)
{
    mS0 += value;
    Step();
}

void BLRandom::MixBytes(const void* data, size_t length)
{
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < length; ++i)
        Mix(b[i]);
}

void BLRandom::MixWords(const void* data, size_t byteCount)
{
    const auto* b = static_cast<const unsigned char*>(data);
    const size_t words = byteCount / 4;
    for (size_t i = 0; i < words; ++i)
        Mix(BLGetLE32(b + i * 4));
    for (size_t i = words * 4; i < byteCount; ++i)
        Mix(b[i]);
}

void BLRandom::SeedFromText(const char* text)
{
    if (text == nullptr)
        return;
    // Sign-extends on every platform: byte 0xE9 mixes as 0xFFFFFFE9, where the wide form mixes
    // 0x000000E9. ASCII text hashes alike in both.
    for (; *text; ++text)
        Mix(static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*text))));
}

void BLRandom::SeedFromWideText(const char16_t* text)
{
    if (text == nullptr)
        return;
    for (; *text; ++text)
        Mix(static_cast<uint32_t>(*text));
}

void BLRandom::GetState(uint32_t out[4]) const
{
    // Oldest word first. The table is not included, so continuing the sequence through SetState
    // needs a generator with the same table.
    out[0] = mS0;
    out[1] = mS1;
    out[2] = mS2;
    out[3] = mS3;
}

void BLRandom::SetState(const uint32_t in[4])
{
    mS0 = in[0];
    mS1 = in[1];
    mS2 = in[2];
    mS3 = in[3];
}

uint32_t BLRandom::HashText(const char* text)
{
    BLRandom r(nullptr);
    r.SeedFromText(text);
    return r.NextInt();
}

uint32_t BLRandom::HashWideText(const char16_t* text)
{
    BLRandom r(nullptr);
    r.SeedFromWideText(text);
    return r.NextInt();
}

namespace
{

BLRand15 g_rand;

} // namespace

int BLRand()
{
    return g_rand.Next();
}

void BLSRand(uint32_t seed)
{
    g_rand.Seed(seed);
}
