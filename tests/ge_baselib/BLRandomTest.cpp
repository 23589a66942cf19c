/*
 * Checks the seeded generator class and the separate BLSRand/BLRand pair for repeatable sequences.
 * The class tests compare two generators, or the state before and after a call, to show how many
 * steps an operation takes and which inputs lead to the same state. Fixed expected values guard
 * the results that must stay the same between builds.
 */
#include "ge_baselib/BLRandom.h"

#include <gtest/gtest.h>

namespace
{

// The top bit comes back in at the bottom: 0x80000001 becomes 0x00000003.
uint32_t Rotl1(uint32_t v)
{
    return (v << 1) | (v >> 31);
}

} // namespace

TEST(BLRandom, FirstOutputFromZeroStateFollowsTheStepFormula)
{
    const uint32_t* p = BLRandom::kDefaultParams;
    // With a zero state only table terms are left in the sum. Unsigned arithmetic wraps modulo
    // 2^32, so large products need no guard.
    const uint32_t expected = Rotl1(p[0] + p[5] * p[1] + p[6] * p[2] + p[7] * p[3] + p[8] * p[4]);
    // A null table pointer selects the default parameters and starts like Seed(0).
    BLRandom a(nullptr);
    BLRandom b;
    b.Seed(0);
    EXPECT_EQ(a.NextInt(), expected);
    EXPECT_EQ(b.NextInt(), expected);
}

TEST(BLRandom, DefaultTableMultipliersAreOdd)
{
    // An odd multiplier can be undone modulo 2^32; an even one would lose the top bit of what it
    // multiplies.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(BLRandom::kDefaultParams[i] & 1u, 1u) << i;
}

TEST(BLRandom, StateCopyContinuesTheSequence)
{
    BLRandom a;
    a.Seed(12345);
    for (int i = 0; i < 10; ++i)
        a.NextInt();
    uint32_t state[4];
    a.GetState(state);
    BLRandom b;
    b.SetState(state);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.NextInt(), b.NextInt());
}

TEST(BLRandom, ChanceAndBelowEdges)
{
    BLRandom r;
    uint32_t before[4], after[4];
    r.Seed(7);
    r.GetState(before);
    EXPECT_TRUE(r.Chance(1.0f));
    EXPECT_TRUE(r.Chance(2.0f));
    r.GetState(after);
    // A certain chance takes no step, so it leaves later numbers as they were.
    EXPECT_EQ(std::equal(before, before + 4, after), true);

    // A chance of 0 does take a step, although its answer is fixed.
    EXPECT_FALSE(r.Chance(0.0f));
    r.GetState(after);
    EXPECT_EQ(after[2], before[3]); // advanced by exactly one step

    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(r.NextIntBelow(1), 0u);
}

TEST(BLRandom, FloatsStayInRange)
{
    BLRandom r;
    r.Seed(99);
    for (int i = 0; i < 1000; ++i)
    {
        // 1 is allowed here but not from NextFloat23, so scaling this value to an index can reach
        // the count itself.
        const float f = r.NextFloat();
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
        const float g = r.NextFloat23();
        EXPECT_GE(g, 0.0f);
        EXPECT_LT(g, 1.0f);
        const float s = r.NextSignedFloat();
        EXPECT_LE(s, 1.0f);
        EXPECT_GE(s, -1.0f);
    }
}

TEST(BLRandom, TextMixingStepsOncePerCharacterAndSignExtendsNarrow)
{
    BLRandom empty;
    empty.SeedFromText("");
    uint32_t s[4];
    empty.GetState(s);
    EXPECT_EQ(s[0] | s[1] | s[2] | s[3], 0u);

    // "\xE9" narrow is sign-extended, the same unit wide is not.
    const char narrow[] = "caf\xE9";
    const char16_t wide[] = {u'c', u'a', u'f', 0xE9, 0};
    // Sign extension makes the narrow unit 0xFFFFFFE9, the wide one 0x000000E9.
    EXPECT_NE(BLRandom::HashText(narrow), BLRandom::HashWideText(wide));
    EXPECT_EQ(BLRandom::HashText("cafe"), BLRandom::HashWideText(u"cafe"));

    BLRandom byHand;
    byHand.Mix('a');
    byHand.Mix('b');
    BLRandom byText;
    byText.SeedFromText("ab");
    EXPECT_EQ(byHand.NextInt(), byText.NextInt());
}

TEST(BLRandom, MixWordsTakesLittleEndianWordsThenBytes)
{
    const unsigned char bytes[6] = {1, 2, 3, 4, 5, 6};
    BLRandom a;
    a.MixWords(bytes, 6);
    BLRandom b;
    // Bytes 1 to 4 form one word, lowest byte first, and the two left over are mixed singly: three
    // steps for six bytes.
    b.Mix(0x04030201u);
    b.Mix(5);
    b.Mix(6);
    EXPECT_EQ(a.NextInt(), b.NextInt());
}

// The hash reaches save games and key files: this value must never change.
TEST(BLRandom, KnownHashIsPinned)
{
    EXPECT_EQ(BLRandom::HashText("Vantorix"), 0xB477C1F5u) << std::hex << BLRandom::HashText("Vantorix");
}

TEST(BLRand, FifteenBitGeneratorMatchesTheClassicSequence)
{
    BLSRand(1);
    EXPECT_EQ(BLRand(), 41);
    EXPECT_EQ(BLRand(), 18467);
    EXPECT_EQ(BLRand(), 6334);
    BLSRand(1);
    EXPECT_EQ(BLRand(), 41);
    for (int i = 0; i < 1000; ++i)
    {
        const int v = BLRand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, kBLRandMax);
    }
}
