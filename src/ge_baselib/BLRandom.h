#pragma once
// BLRandom: the program's pseudo-random generator and text mixer. Four state
// words and a table of nine parameters; one step mixes the state with the
// parameters, rotates the sum left by one and shifts it into the state.
//
// The default table is fixed for good: string hashes reach save games and the
// machine fingerprint reaches score and mod key files, so its values never
// change.
//
// BLRand / BLSRand: the process-wide 15-bit generator that the game's formulas
// were written against (rand() / 32767, rand() % n). No code calls the C
// library's rand().

#include <cstddef>
#include <cstdint>

class BLRandom
{
public:
    static constexpr int kParamCount = 9;
    // P0 addend, P1..P4 multipliers (odd), P5..P8 xor masks.
    static const uint32_t kDefaultParams[kParamCount];

    BLRandom() { Init(nullptr); }
    explicit BLRandom(const uint32_t* table) { Init(table); }
    ~BLRandom() = default;

    // Takes the table (the default one for null) and clears the state.
    void Init(const uint32_t* table);
    void Seed(uint32_t value);
    void SeedFromTime();

    uint32_t NextInt();
    uint32_t NextIntBelow(uint32_t n);
    float NextFloat();
    float NextSignedFloat();
    // The 23-bit form: [0, 1) in steps of 2^-23.
    float NextFloat23();
    float NextSignedFloat23();
    bool Chance(float p);

    void Mix(uint32_t value);
    void MixBytes(const void* data, size_t length);
    void MixWords(const void* data, size_t byteCount);
    void SeedFromText(const char* text);
    void SeedFromWideText(const char16_t* text);

    void GetState(uint32_t out[4]) const;
    void SetState(const uint32_t in[4]);
    const uint32_t* GetTable() const { return mTable; }

    // The text hash of the strings: default table, state 0, the text mixed
    // in, then one draw.
    static uint32_t HashText(const char* text);
    static uint32_t HashWideText(const char16_t* text);

private:
    uint32_t Step();

    uint32_t mS0 = 0, mS1 = 0, mS2 = 0, mS3 = 0;
    const uint32_t* mTable = kDefaultParams;
};

inline constexpr int kBLRandMax = 0x7FFF;

// The 15-bit generator: x = x * 214013 + 2531011, result (x >> 16) & 0x7FFF.
// The state starts at 1, as the C library's does. One object is one sequence:
// the game's shared one sits behind BLRand, and a system whose draws must not
// move the game's (the particles) owns its own.
class BLRand15
{
public:
    int Next()
    {
        mState = mState * 214013u + 2531011u;
        return static_cast<int>((mState >> 16) & 0x7FFFu);
    }
    void Seed(uint32_t seed) { mState = seed; }
    // One draw as a fraction from 0 to 1 (rand() / 32767).
    float Next01() { return static_cast<float>(Next()) / static_cast<float>(kBLRandMax); }
    // One draw as a fraction from -1 to 1 (rand() / 16383.5 - 1).
    float Next11() { return static_cast<float>(Next()) / 16383.5f - 1.0f; }

private:
    uint32_t mState = 1;
};

// The game's shared sequence.
int BLRand();
void BLSRand(uint32_t seed);
// One draw of the shared sequence as a fraction from 0 to 1 (rand() / 32767).
inline float BLRand01()
{
    return static_cast<float>(BLRand()) / static_cast<float>(kBLRandMax);
}
