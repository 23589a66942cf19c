#include "ge_baselib/BLWString.h"

#include "ge_baselib/BLXmlString.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{

std::u16string Text(const BLWString& s)
{
    return s.GetText() != nullptr ? std::u16string(s.GetText()) : std::u16string(u"<null>");
}

} // namespace

TEST(BLWString, ConstructionAndCapacityMatchTheNarrowClass)
{
    BLWString empty;
    EXPECT_EQ(empty.GetCapacity(), 1);
    EXPECT_TRUE(empty.IsEmpty());
    BLWString none(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(none.GetCapacity(), 0);
    EXPECT_EQ(none.GetText(), nullptr);
    BLWString text(u"Stra\u00DFe \u20AC");
    EXPECT_EQ(text.Length(), 8);
    EXPECT_EQ(text.GetCapacity(), 9);
    BLWString fromNarrow("ab\xE9");
    EXPECT_EQ(Text(fromNarrow), u"ab\u00E9");
}

TEST(BLWString, FormatTakesWidePercentSAndNarrowPercentCapitalS)
{
    BLWString s;
    s.Format(u"%s-%S-%d-%c", u"wide", "narrow", 7, u'\u20AC');
    EXPECT_EQ(Text(s), u"wide-narrow-7-\u20AC");
    BLWString made = BLWString::Formatted(u"%s%d", u"Unit", 3);
    EXPECT_EQ(Text(made), u"Unit3");
    EXPECT_EQ(made.GetCapacity(), 6);
}

TEST(BLWString, FormattingIsCutAt8192Units)
{
    const std::u16string longText(10000, u'\u0416');
    BLWString s;
    s.Format(u"%s", longText.c_str());
    EXPECT_EQ(s.Length(), 8192);
    BLWString assigned;
    assigned = longText.c_str();
    EXPECT_EQ(assigned.Length(), 8192);
    EXPECT_EQ(assigned.GetAt(8191), u'\u0416');
    // The wide formatting constructor sizes by the formatter's count.
    BLWString made = BLWString::Formatted(u"%s", longText.c_str());
    EXPECT_EQ(made.Length(), 8192);
    EXPECT_EQ(made.GetCapacity(), 8193);
}

TEST(BLWString, EditsAndCutsCountUnits)
{
    BLWString s(u"\u00C4bc");
    s.Insert(u"xy", 1);
    EXPECT_EQ(Text(s), u"\u00C4xybc");
    s.Remove(1, 100);
    EXPECT_EQ(Text(s), u"\u00C4");
    BLWString abc(u"abc");
    EXPECT_EQ(Text(abc.Mid(1, 10)), u"bc");
    EXPECT_EQ(Text(abc.Mid(10, 3)), u"");
    EXPECT_EQ(Text(abc.Left(0)), u"");
    EXPECT_EQ(Text(abc.Right(2)), u"bc");
    EXPECT_EQ(BLWString(u"banana").FindLast(u'a'), 5);
    EXPECT_EQ(BLWString(u"").Find(u'a'), -1);
    EXPECT_EQ(Text(BLWString::Concat(BLWString(u"Heli"), BLWString(u"_Target"))), u"Heli_Target");
}

TEST(BLWString, ComparisonsIgnoreCaseForLatin1Only)
{
    EXPECT_TRUE(BLWString(u"Alpha") == u"ALPHA");
    EXPECT_TRUE(BLWString::EqualsNoCase(BLWString(u"\u00C9cole"), u"\u00E9COLE"));
    // Letters beyond Latin-1 are not folded.
    EXPECT_FALSE(BLWString(u"\u0416") == u"\u0436");
    EXPECT_TRUE(BLWString(u"_") < u"a");
    EXPECT_TRUE(BLWString(u"_") < u"A");
    EXPECT_FALSE(BLWString(u"Z") < u"a");
    EXPECT_TRUE(BLWString::NotEqualsNoCase(BLWString(u"unnamed"), BLWString(u"noflight")));
}

TEST(BLWString, CaseFoldingLeavesUnitsAbove255)
{
    BLWString s(u"Ab\u00C0\u0416\u00FF");
    s.ToLower();
    EXPECT_EQ(Text(s), u"ab\u00E0\u0416\u00FF");
    s.ToUpper();
    EXPECT_EQ(Text(s), u"AB\u00C0\u0416\u00FF");
}

TEST(BLWString, TrimAndReplaceAny)
{
    BLWString a(u"a//");
    a.TrimRight(u'/');
    EXPECT_EQ(Text(a), u"a");
    BLWString slashes(u"///");
    slashes.TrimRight(u'/');
    EXPECT_EQ(Text(slashes), u"");

    BLWString digits(u"007");
    EXPECT_EQ(Text(digits.TrimLeftCopy(u'0')), u"7");
    EXPECT_EQ(Text(digits), u"007");
    EXPECT_EQ(Text(BLWString(u"000").TrimLeftCopy(u'0')), u"");

    BLWString path(u"a<b>c:d");
    path.ReplaceAny(u"<>:", u'_');
    EXPECT_EQ(Text(path), u"a_b_c_d");
    path.ReplaceAny(nullptr, u'x');
    EXPECT_EQ(Text(path), u"a_b_c_d");
}

TEST(BLWString, SwapIsAnOrdinaryMember)
{
    BLWString a(u"one");
    BLWString b(u"two");
    a.Swap(b);
    EXPECT_EQ(Text(a), u"two");
    EXPECT_EQ(Text(b), u"one");
}

// A buffer cut from a block list goes back to that list whatever the string
// does with it: moved, swapped, replaced by a bigger text or released. The
// list counts its blocks in use, so a buffer freed the wrong way (or not at
// all) shows in the count, and the sanitizers see a heap free of a list block.
TEST(BLWString, ListBuffersGoBackToTheirList)
{
    BLXmlArena* list = BLXmlArena::Create();
    ASSERT_NE(list, nullptr);
    {
        BLWString a(static_cast<const char16_t*>(nullptr));
        a.ResetIn(list, 5);
        EXPECT_EQ(a.GetCapacity(), 6);
        EXPECT_EQ(Text(a), u"");
        a.Append(u"fire"); // fits: stays in the list
        EXPECT_EQ(Text(a), u"fire");
        EXPECT_EQ(list->LiveBlocks(), 1);

        BLWString moved(std::move(a));
        EXPECT_EQ(a.GetText(), nullptr);
        BLWString heap(u"hose");
        moved.Swap(heap);
        EXPECT_EQ(Text(heap), u"fire");
        EXPECT_EQ(Text(moved), u"hose");
        BLWString copy(heap);    // copies take heap buffers
        heap.Append(u" engine"); // grows into a heap buffer
        EXPECT_EQ(Text(heap), u"fire engine");
        EXPECT_EQ(Text(copy), u"fire");
        EXPECT_EQ(list->LiveBlocks(), 0);

        BLWString b;
        b.ResetIn(list, 3);
        BLWString c;
        c.ResetIn(list, 0);
        c = std::move(b);
        EXPECT_EQ(list->LiveBlocks(), 1);
        c.Reset(2);
        EXPECT_EQ(list->LiveBlocks(), 0);
        c.ResetIn(list, 1);
        b.ResetIn(nullptr, 1); // no list: the heap
        EXPECT_EQ(list->LiveBlocks(), 1);
    } // c's block goes with c
    EXPECT_EQ(list->LiveBlocks(), 0);
    list->Release();
}
