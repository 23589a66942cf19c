/*
 * Pins down the string class's buffer sizes, its edge cases and its case-blind comparisons. A
 * string either owns a buffer, whose capacity counts the terminator, or has none at all; both read
 * as empty text, but GetText returns null for the second. Changes that need more room reallocate
 * to the exact size, while a buffer that is large enough is mostly kept, which the tests check
 * through capacities and text pointers.
 */
#include "ge_baselib/BLString.h"

#include "ge_baselib/BLError.h"
#include "ge_baselib/BLRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <utility>

TEST(BLString, DefaultHasOneUnitBufferAndNullTextHasNone)
{
    BLString empty;
    EXPECT_EQ(empty.GetCapacity(), 1);
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_TRUE(empty.IsEmpty());
    ASSERT_NE(empty.GetText(), nullptr);
    EXPECT_STREQ(empty.GetText(), "");

    // The cast is needed because a bare nullptr would fit both the narrow and the wide text
    // constructor.
    BLString none(static_cast<const char*>(nullptr));
    EXPECT_EQ(none.GetCapacity(), 0);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.GetText(), nullptr);

    // The number is a count of characters, and one more unit is added for the terminator.
    BLString sized(10);
    EXPECT_EQ(sized.GetCapacity(), 11);
    EXPECT_TRUE(sized.IsEmpty());

    BLString text("abc");
    EXPECT_EQ(text.GetCapacity(), 4);
    EXPECT_EQ(text.Length(), 3);
}

TEST(BLString, StringWithoutBufferActsAsEmptyText)
{
    BLString none(static_cast<const char*>(nullptr));
    EXPECT_EQ(none.Length(), 0);
    EXPECT_EQ(none.Find('a'), -1);
    EXPECT_EQ(none.FindLast('a'), -1);
    EXPECT_EQ(none.GetAt(0), '\0');
    EXPECT_STREQ(none.Mid(0, 3).GetText(), "");
    EXPECT_STREQ(none.Right(2).GetText(), "");
    EXPECT_EQ(none.GetHash(), BLString("").GetHash());
    EXPECT_TRUE(none == "");
    EXPECT_TRUE(BLString::EqualsNoCase(none, BLString("")));
    // Edits that find nothing to change do not create a buffer, so the string still returns null
    // text afterwards. Append and Insert below do allocate one.
    none.Remove(0, 1);
    none.ToUpper();
    none.Replace('a', 'b');
    EXPECT_EQ(none.GetText(), nullptr);

    BLString copy(none);
    EXPECT_EQ(copy.GetText(), nullptr);

    BLString grown(static_cast<const char*>(nullptr));
    grown.Append("xy");
    EXPECT_STREQ(grown.GetText(), "xy");

    BLString inserted(static_cast<const char*>(nullptr));
    inserted.Insert("q", 0);
    EXPECT_STREQ(inserted.GetText(), "q");

    BLString pointed(static_cast<const char*>(nullptr));
    // A writable pointer must point at something, so this call creates a buffer holding just the
    // terminator.
    char* p = pointed.GetPtrAt(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, '\0');
}

TEST(BLString, FormattingIsCutAt8192Characters)
{
    const std::string longText(10000, 'x');
    BLString s;
    s.Format("%s", longText.c_str());
    EXPECT_EQ(s.Length(), 8192);
    EXPECT_EQ(s.GetCapacity(), 8193);

    // Assigning raw text is cut at the same limit as formatting, so longer texts lose their end
    // without an error.
    BLString assigned;
    assigned = longText.c_str();
    EXPECT_EQ(assigned.Length(), 8192);

    BLString made = BLString::Formatted("%s!", longText.c_str());
    EXPECT_EQ(made.Length(), 8192);
    EXPECT_EQ(made.GetCapacity(), 8193);

    // The limit excludes the terminator: exactly 8192 characters pass uncut, and so do 8191 plus
    // one more from a second argument.
    const std::string exact(8192, 'y');
    s.Format("%s", exact.c_str());
    EXPECT_EQ(std::string(s.GetText()), exact);
    const std::string oneShort(8191, 'z');
    s.Format("%s%c", oneShort.c_str(), 'w');
    EXPECT_EQ(s.Length(), 8192);
    EXPECT_EQ(s.GetAt(8191), 'w');
}

TEST(BLString, FormatKeepsABufferThatIsLargeEnough)
{
    // The result needs 7 units of the 101 available, so both the capacity and the address stay. In
    // this formatter %S takes wide text inside a narrow format.
    BLString s(100);
    const char* before = s.GetText();
    EXPECT_STREQ(s.Format("%d-%s-%S", 42, "n", u"w"), "42-n-w");
    EXPECT_EQ(s.GetCapacity(), 101);
    EXPECT_EQ(s.GetText(), before);

    BLString small("ab");
    small.Format("%s", "abc");
    EXPECT_EQ(small.GetCapacity(), 4);
    EXPECT_STREQ(small.GetText(), "abc");

    // Formatting its own text is safe: the output goes through the scratch
    // buffer first.
    small.Format("%s%s", small.GetText(), small.GetText());
    EXPECT_STREQ(small.GetText(), "abcabc");

    BLString made = BLString::Formatted("%s=%d", "k", 7);
    EXPECT_STREQ(made.GetText(), "k=7");
    EXPECT_EQ(made.GetCapacity(), 4);
}

TEST(BLString, AssignmentFromNullTextGivesEmptyText)
{
    BLString s("abc");
    s = static_cast<const char*>(nullptr);
    EXPECT_STREQ(s.GetText(), "");
}

TEST(BLString, AppendGrowsToTheExactSize)
{
    // "ab" has capacity 3 and the joined text needs 5, so the new capacity is 5 with no reserve.
    // Repeated appends to a tight string therefore reallocate each time; a string made with enough
    // room, like the one below, does not.
    BLString s("ab");
    s.Append("cd");
    EXPECT_STREQ(s.GetText(), "abcd");
    EXPECT_EQ(s.GetCapacity(), 5);
    // need equal to the capacity reallocates too.
    s.Append("");
    EXPECT_EQ(s.GetCapacity(), 5);
    s.Append(static_cast<const char*>(nullptr));
    EXPECT_STREQ(s.GetText(), "abcd");

    BLString roomy(20);
    roomy.Append("xyz");
    EXPECT_EQ(roomy.GetCapacity(), 21);
    roomy += BLString("!");
    EXPECT_STREQ(roomy.GetText(), "xyz!");
}

TEST(BLString, AppendOfItsOwnTextWorks)
{
    BLString s("abc");
    // Growing from 4 to 7 units replaces the buffer that is also the source, so the old one has to
    // live until its text is copied.
    s.Append(s);
    EXPECT_STREQ(s.GetText(), "abcabc");
    BLString roomy(20);
    roomy.Append("hello");
    // Here the buffer is kept and the text is appended in place. The first copied character
    // overwrites the source's own terminator, so the length must be taken beforehand or the copy
    // would not find its end.
    roomy.Append(roomy.GetText() + 1);
    EXPECT_STREQ(roomy.GetText(), "helloello");
    // The source is the tail "bc" at offset 4. Making room at position 1 shifts that tail, so it
    // must be saved or tracked before the move.
    s.Insert(s.GetText() + 4, 1);
    EXPECT_STREQ(s.GetText(), "abcbcabc");
}

TEST(BLString, InsertRemoveMidLeftRightEdgeCases)
{
    // Insert clamps its position: -4 acts as 0 and 99 as the end.
    struct InsertCase
    {
        int32_t pos;
        const char* expected;
    } inserts[] = {{0, "xyabc"}, {3, "abcxy"}, {1, "axybc"}, {-4, "xyabc"}, {99, "abcxy"}};
    for (const InsertCase& c : inserts)
    {
        BLString s("abc");
        s.Insert("xy", c.pos);
        EXPECT_STREQ(s.GetText(), c.expected) << c.pos;
    }

    // Remove does not clamp a negative position but does nothing, and the same goes for a count of
    // zero or less. The count is cut at the end of the text; with INT_MAX the sum of position and
    // count would overflow, so it must not be formed in 32 bits.
    struct RemoveCase
    {
        int32_t pos;
        int32_t count;
        const char* expected;
    } removes[] = {{1, 100, "a"},   {6, 1, "abcdef"},  {2, 0, "abcdef"},  {0, 2, "cdef"},   {2, 2, "abef"},
                   {5, 1, "abcde"}, {1, -3, "abcdef"}, {-1, 2, "abcdef"}, {1, INT_MAX, "a"}};
    for (const RemoveCase& c : removes)
    {
        BLString s("abcdef");
        s.Remove(c.pos, c.count);
        EXPECT_STREQ(s.GetText(), c.expected) << c.pos << "," << c.count;
    }

    // Mid treats a negative start as 0 and keeps the count, so Mid(-2, 2) is "ab" and not empty.
    // This differs from Remove.
    BLString abc("abc");
    struct CutCase
    {
        BLString result;
        const char* expected;
    } cuts[] = {
        {abc.Mid(10, 3), ""},        {abc.Mid(1, 10), "bc"}, {abc.Mid(0, 3), "abc"},
        {abc.Mid(1, INT_MAX), "bc"}, {abc.Mid(3, 1), ""},    {abc.Mid(1, -2), ""},
        {abc.Mid(-2, 2), "ab"},      {abc.Left(0), ""},      {abc.Left(2), "ab"},
        {abc.Left(INT_MAX), "abc"},  {abc.Right(-1), ""},    {abc.Right(2), "bc"},
        {abc.Right(5), "abc"},
    };
    for (const CutCase& c : cuts)
        EXPECT_STREQ(c.result.GetText(), c.expected);
}

TEST(BLString, RemoveReallocatesToTheExactSizeAndInsertKeepsARoomyBuffer)
{
    BLString s(50);
    s.Append("abcdef");
    // Five characters and the terminator remain, so the capacity falls from 51 to 6. Pointers into
    // the text do not survive a Remove.
    s.Remove(0, 1);
    EXPECT_EQ(s.GetCapacity(), 6); // always the new exact size, also when shrinking

    BLString roomy(50);
    roomy.Append("abc");
    roomy.Insert("x", 1);
    EXPECT_EQ(roomy.GetCapacity(), 51); // a buffer that is large enough is kept
    BLString tight("abc");
    tight.Insert("x", 1);
    EXPECT_EQ(tight.GetCapacity(), 5);
}

TEST(BLString, FindAndFindLast)
{
    EXPECT_EQ(BLString("").Find('a'), -1);
    EXPECT_EQ(BLString("banana").FindLast('a'), 5);
    EXPECT_EQ(BLString("banana").Find('n'), 2);
    EXPECT_EQ(BLString("banana").Find('x'), -1);
}

TEST(BLString, ComparisonsIgnoreCaseAndSortUnderscoreFirst)
{
    EXPECT_TRUE(BLString("Alpha") == BLString("ALPHA"));
    EXPECT_TRUE(BLString("Alpha") == "aLpHa");
    EXPECT_TRUE("ALPHA" == BLString("alpha"));
    EXPECT_TRUE(BLString("a") < BLString("B"));
    EXPECT_FALSE(BLString("Z") < BLString("a"));
    // The underscore (0x5F) lies between 'A' (0x41) and 'a' (0x61). Comparing letters in lower
    // case puts it before both; folding to upper case would put it after them.
    EXPECT_TRUE(BLString("_") < "a");
    EXPECT_TRUE(BLString("_") < "A");
    EXPECT_TRUE(BLString("b") > "A");
    EXPECT_TRUE(BLString("b") >= "B");
    EXPECT_TRUE(BLString("b") <= "B");
    EXPECT_TRUE(BLString("b") != "c");
    EXPECT_TRUE("a" < BLString("B"));
    EXPECT_FALSE("Z" < BLString("a"));
    EXPECT_TRUE("B" >= BLString("b"));
    EXPECT_TRUE("x" != BLString("y"));
    EXPECT_TRUE(BLString::LessNoCase(BLString("ab"), BLString("AC")));
    EXPECT_TRUE(BLString::GreaterNoCase(BLString("abc"), BLString("AB")));
    EXPECT_TRUE(BLString::NotEqualsNoCase(BLString("a"), BLString("b")));
    EXPECT_TRUE(BLString("Timer_X").Left(6).EqualsNoCase("TIMER_"));
    // Latin-1 letters fold too.
    EXPECT_TRUE(BLString("\xC9T\xC9") == "\xE9t\xE9");

    // The map finds keys through the case-blind order, so "ALPHA" meets the entry of "Alpha". The
    // value becomes 4, while the key keeps its first spelling.
    std::map<BLString, int> map;
    map[BLString("beta")] = 1;
    map[BLString("Alpha")] = 2;
    map[BLString("_first")] = 3;
    map[BLString("ALPHA")] = 4; // the same key
    ASSERT_EQ(map.size(), 3u);
    auto it = map.begin();
    EXPECT_STREQ(it->first.GetText(), "_first");
    ++it;
    EXPECT_EQ(it->second, 4);
    ++it;
    EXPECT_STREQ(it->first.GetText(), "beta");
}

TEST(BLString, AssignCopiesDeeplyAndNeverShrinksBelowTheSource)
{
    BLString big(40);
    big.Append("text");
    BLString small("ab");
    // A target that is too small takes over the capacity of the source, 41, and not just the 5
    // units the text needs.
    small.Assign(big);
    EXPECT_STREQ(small.GetText(), "text");
    EXPECT_EQ(small.GetCapacity(), 41);
    EXPECT_NE(small.GetText(), big.GetText());

    BLString roomy(60);
    roomy.Assign(BLString("x"));
    EXPECT_EQ(roomy.GetCapacity(), 61);

    BLString self("same");
    const char* before = self.GetText();
    // Assigning a string to itself must leave the buffer alone, since releasing it first would
    // destroy the source.
    self.Assign(self);
    BLString& same = self;
    self = same;
    EXPECT_STREQ(self.GetText(), "same");
    EXPECT_EQ(self.GetText(), before);

    BLString copy = big;
    copy.ToUpper();
    EXPECT_STREQ(big.GetText(), "text");
    EXPECT_STREQ(copy.GetText(), "TEXT");
}

TEST(BLString, MoveAndSwapHandBuffersOver)
{
    BLString a("first");
    // Comparing this address later proves that the move hands over the buffer and copies no
    // characters.
    const char* text = a.GetText();
    BLString b(std::move(a));
    EXPECT_EQ(b.GetText(), text);
    EXPECT_EQ(a.GetText(), nullptr); // NOLINT: moved-from has no buffer
    EXPECT_TRUE(a.IsEmpty());

    BLString c("second");
    c.Swap(b);
    EXPECT_STREQ(c.GetText(), "first");
    EXPECT_STREQ(b.GetText(), "second");
}

TEST(BLString, CaseFoldingIsLocaleFree)
{
    // 0xD7 is the multiplication sign, which sits among the Latin-1 capitals but has no lower
    // case. 0xFF is a small letter whose capital lies outside Latin-1, so ToUpper leaves it
    // unchanged.
    BLString s("Ab_\xC0\xE9\xFF\xD7z");
    s.ToLower();
    EXPECT_STREQ(s.GetText(), "ab_\xE0\xE9\xFF\xD7z");
    s.ToUpper();
    EXPECT_STREQ(s.GetText(), "AB_\xC0\xC9\xFF\xD7Z");
}

TEST(BLString, ReplaceConcatAndPlus)
{
    BLString s("a/b/c");
    s.Replace('/', '\\');
    EXPECT_STREQ(s.GetText(), "a\\b\\c");
    EXPECT_STREQ(BLString::Concat(BLString("ab"), BLString("cd")).GetText(), "abcd");
    EXPECT_STREQ((BLString("ab") + "cd").GetText(), "abcd");
    EXPECT_STREQ((BLString("ab") + BLString("")).GetText(), "ab");
    BLString t("x");
    t += "y";
    EXPECT_STREQ(t.GetText(), "xy");
}

TEST(BLString, HashIsTheTextHashAndCaseSensitive)
{
    EXPECT_EQ(BLString("Counter").GetHash(), BLRandom::HashText("Counter"));
    EXPECT_EQ(BLString("Counter").GetHash(), BLString::Formatted("%s", "Counter").GetHash());
    // Strings that are equal under == can have different hashes, so a hashed container cannot
    // combine this hash with that comparison.
    EXPECT_NE(BLString("Counter").GetHash(), BLString("counter").GetHash());
    // ASCII text hashes alike in both widths; characters above 127 do not,
    // because narrow characters are sign-extended.
    EXPECT_EQ(BLString("Abc").GetHash(), BLWString(u"Abc").GetHash());
    // 0xE9 as a signed character is -23, while the wide unit is 233, so the two enter the hash as
    // different numbers.
    EXPECT_NE(BLString("\xE9").GetHash(), BLWString(u"\u00E9").GetHash());
}

TEST(BLString, WidthConversionIsLatin1)
{
    BLString narrow("a\xE9z");
    BLWString wide = narrow.ToWide();
    EXPECT_EQ(std::u16string(wide.GetText()), u"a\u00E9z");
    // 0xFF fits into one narrow character; the euro sign does not and becomes a question mark.
    BLString back = BLWString(u"x\u00FF\u20ACy").ToNarrow();
    EXPECT_STREQ(back.GetText(), "x\xFF?y");
    EXPECT_STREQ(BLString(u"wide").GetText(), "wide");
    // Null wide text gives a narrow string without a buffer, but ToWide on a string without one
    // gives real empty text, so null does not survive that conversion.
    EXPECT_EQ(BLString(static_cast<const char16_t*>(nullptr)).GetText(), nullptr);
    EXPECT_EQ(std::u16string(BLString(static_cast<const char*>(nullptr)).ToWide().GetText()), u"");
}

TEST(BLString, SizesBeyond32BitsFailWithOutOfMemoryAndLeaveTheStringAlone)
{
    BLString s("keep");
    try
    {
        // INT_MAX plus the terminator is 2^31, one more than a signed 32-bit size can hold. The
        // check has to come before the old buffer is released, or "keep" would be lost.
        s.Reset(INT_MAX);
        FAIL() << "no throw";
    }
    catch (const BLError& e)
    {
        EXPECT_EQ(e.GetCode(), BLError::kOutOfMemory);
        EXPECT_STREQ(e.GetMessage(), "Out of memory");
        EXPECT_STREQ(e.GetFile(), "ge_baselib\\array");
    }
    EXPECT_STREQ(s.GetText(), "keep");

    BLWString w(u"keep");
    EXPECT_THROW(w.Reset(0x40000000), BLError); // 2^31 + 2 bytes
    EXPECT_EQ(std::u16string(w.GetText()), u"keep");
}
