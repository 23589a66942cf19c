/*
 * Feeds text to the markup parser one character at a time and compares the characters that come
 * out, together with the colour, region and substitution mark that each one carries. A shared
 * helper does the feeding and taking, so a test row needs just the typed text and the expected
 * result. The hook that names bound controls is global and is put back after each test.
 */
#include "render/MarkupParser.h"

#include "ge_baselib/BLWString.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// One character as the text code takes it out.
struct Taken
{
    char16_t c;
    int32_t color;
    std::u16string region;
    int32_t kind;
    bool substitution;
};

// Resets the parser, so one parser can serve many rows without colours or regions leaking from one
// to the next.
std::vector<Taken> Parse(MarkupParser& parser, const std::u16string& text)
{
    parser.Reset();
    std::vector<Taken> out;
    // Runs one step past the end to feed the terminating NUL. That NUL is what releases characters
    // still held back, such as those of an unclosed escape.
    for (size_t i = 0; i <= text.size(); ++i)
    {
        parser.Feed(i < text.size() ? text[i] : char16_t(0));
        // One character fed can release none or several: an opening escape holds its characters
        // back, and the closing one may free a whole name at once.
        while (parser.CanTake())
        {
            const char16_t c = parser.Take();
            if (c == 0)
                continue;
            // Colour and region are read right after the take, while they still describe this
            // character.
            out.push_back(Taken{c, parser.GetColorIndex(), parser.GetRegion().name, parser.GetRegion().kind,
                                parser.IsSubstitution()});
        }
    }
    return out;
}

std::u16string Chars(const std::vector<Taken>& taken)
{
    std::u16string s;
    for (const Taken& t : taken)
        s += t.c;
    return s;
}

class MarkupParserTest : public ::testing::Test
{
protected:
    void TearDown() override { GetMarkupHooks() = MarkupHooks(); }
    MarkupParser mParser;
};

TEST_F(MarkupParserTest, EscapesAndVerbatimStretches)
{
    struct Case
    {
        std::u16string text;
        std::u16string drawn;
    };
    // The section sign starts markup and the backslash starts an escape. Between 0x1B and 0x1C
    // both are drawn as typed. A sign that turns out not to begin valid markup is drawn along with
    // what follows it.
    const Case cases[] = {
        {u"\u00A7x", u"\u00A7x"},
        {u"\\x", u"\\x"},
        {u"a\\nb", u"a\nb"},
        {u"a\\Nb", u"a\nb"},
        {u"\\\\", u"\\"},
        {u"\\ ", u" "},
        // the terminating NUL ends an escape: both characters stay
        {u"end\\", u"end\\"},
        {u"\x1B\u00A7(1)\x1C", u"\u00A7(1)"},
        {u"\x1B\\n\x1B\x1Cz", u"\\nz"},
        {u"a\x1C"
         u"b",
         u"ab"},
        // an unclosed substitution is drawn as typed
        {u"\u00A7[Game.Fire", u"\u00A7[Game.Fire"},
        // a character outside its range ends the escape and is dropped
        {u"\u00A7(1\x01)", u"\u00A7(1)"},
        {u"\u00A7{a\nb}", u"\u00A7{ab}"},
        {u"plain text", u"plain text"},
    };
    for (const Case& c : cases)
    {
        const std::vector<Taken> taken = Parse(mParser, c.text);
        EXPECT_EQ(Chars(taken), c.drawn);
        for (const Taken& t : taken)
        {
            EXPECT_EQ(t.color, -1);
            EXPECT_FALSE(t.substitution);
        }
    }
}

TEST_F(MarkupParserTest, ColourMarkupReadsLikeTheWideIntegerConversion)
{
    struct Case
    {
        std::u16string text;
        int32_t color;
    };
    // Results from -1 to 99 are accepted, and anything else gives -1. Leading blanks and a sign
    // are allowed, digits end at the first other character, and no digits give 0. The last row is
    // 2^32 + 3, which must not wrap around to 3.
    const Case cases[] = {
        {u"\u00A7(3)x", 3},   {u"\u00A7(99)x", 99}, {u"\u00A7(-1)x", -1},         {u"\u00A7(100)x", -1},
        {u"\u00A7(-2)x", -1}, {u"\u00A7( 7)x", 7},  {u"\u00A7(+5)x", 5},          {u"\u00A7(12ab)x", 12},
        {u"\u00A7(abc)x", 0}, {u"\u00A7()x", 0},    {u"\u00A7(4294967299)x", -1},
    };
    for (const Case& c : cases)
    {
        const std::vector<Taken> taken = Parse(mParser, c.text);
        ASSERT_EQ(Chars(taken), u"x");
        EXPECT_EQ(taken[0].color, c.color);
    }
    // a colour holds until the next colour markup
    const std::vector<Taken> taken = Parse(mParser, u"\u00A7(3)red\u00A7(-1) w");
    ASSERT_EQ(Chars(taken), u"red w");
    EXPECT_EQ(taken[2].color, 3);
    EXPECT_EQ(taken[3].color, -1);
    // every call starts from the reset values
    EXPECT_EQ(Parse(mParser, u"y")[0].color, -1);
}

TEST_F(MarkupParserTest, SubstitutionShowsTheBoundControlOrTheActionName)
{
    std::vector<Taken> taken = Parse(mParser, u"a\u00A7[Game.Fire]b");
    ASSERT_EQ(Chars(taken), u"aGame.Fireb");
    EXPECT_FALSE(taken[0].substitution);
    // "Game.Fire" has nine characters, at positions 1 to 9 between the "a" and the "b".
    for (size_t i = 1; i < 10; ++i)
        EXPECT_TRUE(taken[i].substitution) << i;
    EXPECT_FALSE(taken[10].substitution);

    // Static because the lambda captures nothing and could not reach an ordinary local variable.
    static BLString s_asked;
    GetMarkupHooks().controlDisplayName = [](const BLString& action, BLWString& name)
    {
        s_asked = action;
        if (!action.EqualsNoCase("Game.Fire"))
            return false;
        name = u"Space";
        return true;
    };
    taken = Parse(mParser, u"\u00A7[Game.Fire]!");
    EXPECT_EQ(Chars(taken), u"Space!");
    // Position 4 is the last letter of "Space". The replacement text is marked as a substitution
    // just like the plain name.
    EXPECT_TRUE(taken[4].substitution);
    EXPECT_STREQ(s_asked.GetText(), "Game.Fire");
    // an action without a bound control keeps its name
    taken = Parse(mParser, u"\u00A7[Game.Jump]");
    EXPECT_EQ(Chars(taken), u"Game.Jump");
    EXPECT_TRUE(taken[0].substitution);
}

TEST_F(MarkupParserTest, RegionsNameTheGlyphsThatFollow)
{
    std::vector<Taken> taken = Parse(mParser, u"\u00A7{a}x\u00A7{}y\u00A7^tip^z");
    ASSERT_EQ(Chars(taken), u"xyz");
    EXPECT_EQ(taken[0].region, u"a");
    // Braces give kind 0 and carets give kind 1. Empty braces clear the name again, and text
    // before any region markup has kind -1.
    EXPECT_EQ(taken[0].kind, 0);
    EXPECT_EQ(taken[1].region, u"");
    EXPECT_EQ(taken[2].region, u"tip");
    EXPECT_EQ(taken[2].kind, 1);
    EXPECT_EQ(Parse(mParser, u"q")[0].kind, -1);

    // 126 characters are kept; 127 are ignored and the region stays
    const std::u16string name126(126, u'n');
    taken = Parse(mParser, u"\u00A7{" + name126 + u"}x\u00A7{" + name126 + u"m}y");
    ASSERT_EQ(Chars(taken), u"xy");
    EXPECT_EQ(taken[0].region, name126);
    EXPECT_EQ(taken[1].region, name126);
}

TEST_F(MarkupParserTest, MarkupWrappingAroundThePendingRingIsReadInOrder)
{
    // 13 characters taken move the ring's head near the end of its first
    // 16 places, so the names below wrap around it (and the long one makes
    // it grow while it wraps)
    const std::u16string lead = u"abcdefghijklm";
    struct Case
    {
        std::u16string markup;
        std::u16string region;
        int32_t color;
    };
    const Case cases[] = {
        {u"\u00A7{abc}", u"abc", -1},
        {u"\u00A7{0123456789abcdefghij}", u"0123456789abcdefghij", -1},
        {u"\u00A7(  42)", u"", 42},
    };
    // The 13 leading characters are taken one by one before the markup starts, so the pending
    // characters begin near the end of the ring.
    for (const Case& c : cases)
    {
        const std::vector<Taken> taken = Parse(mParser, lead + c.markup + u"x");
        ASSERT_EQ(Chars(taken), lead + u"x");
        EXPECT_EQ(taken.back().region, c.region);
        EXPECT_EQ(taken.back().color, c.color);
    }
    // a substitution name wrapping the same way
    const std::vector<Taken> taken = Parse(mParser, lead + u"\u00A7[Game.Wrapped]");
    EXPECT_EQ(Chars(taken), lead + u"Game.Wrapped");
}

} // namespace
