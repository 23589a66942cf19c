#include "platform/system/SysPath.h"

#include "support/VxTest.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace fs = std::filesystem;

TEST(SysPath, Utf16AndUtf8RoundTripIncludingSurrogatePairs)
{
    const std::u16string wide = u"Stra\u00DFe/\u00C4rger/\U0001F692.txt";
    const std::string narrow = sys::Utf16ToUtf8(wide);
    EXPECT_EQ(narrow, "Stra\xC3\x9F"
                      "e/\xC3\x84rger/\xF0\x9F\x9A\x92.txt");
    EXPECT_EQ(sys::Utf8ToUtf16(narrow), wide);
}

TEST(SysPath, MalformedTextBecomesReplacementCharacter)
{
    EXPECT_EQ(sys::Utf16ToUtf8(std::u16string(1, u'\xD800') + u"a"), "\xEF\xBF\xBD"
                                                                     "a");
    EXPECT_EQ(sys::Utf8ToUtf16("a\xFF"
                               "b"),
              u"a\uFFFDb");
    // A sequence cut off at the end of the text.
    EXPECT_EQ(sys::Utf8ToUtf16("x\xE2\x82"), u"x\uFFFD\uFFFD");
}

TEST(SysPath, NamesCompareWithoutRegardToCaseAndOrderTotally)
{
    EXPECT_TRUE(sys::NamesEqualNoCase("QuickSave.VSG", "quicksave.vsg"));
    EXPECT_TRUE(sys::NamesEqualNoCase("\xC3\x84rger", "\xC3\xA4RGER")); // Latin-1 letters fold too
    EXPECT_FALSE(sys::NamesEqualNoCase("a", "ab"));

    std::vector<std::string> names = {"b.txt", "a.txt", "_x", "A.txt", "B", "Zed", "ab"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return sys::CompareNamesNoCase(a, b) < 0; });
    // Folding to lower case puts '_' (0x5F) before the letters; names equal
    // but for case are ordered by their bytes.
    EXPECT_EQ(names, (std::vector<std::string>{"_x", "A.txt", "a.txt", "ab", "B", "b.txt", "Zed"}));
}

TEST(SysPath, WildcardsMatchWithoutRegardToCase)
{
    struct Case
    {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.*", "README", true}, // "*.*" takes names without a dot
        {"*.*", "a.b.c", true},
        {"*.xml", "Unit.XML", true},
        {"*.xml", "unit.xmlx", false},
        {"foo.*", "FOO", true},
        {"*.txt", "foo", false},
        {"a?c", "aBc", true},
        {"a?c", "ac", false},
        {"*", "", true},
        {"", "a", false},
        {"*a*b", "xxaYYb", true},
        {"*a*b", "xxaYYbz", false},
        {"\xC3\x84*", "\xC3\xA4rger", true},
        {"?", "\xC3\xA4", true}, // '?' takes one character, not one byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(SysPath, NormalizesLexically)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"/game/bin/../data/../media/video/a.ogv", "/game/media/video/a.ogv"},
        {"/game/bin/./../data//x", "/game/data/x"},
        {"\\game\\bin\\..\\data\\", "/game/data/"},
        {"/../..", "/"},
        {"../data/", "../data/"},
        {"a/../../b", "../b"},
        {"a/..", "."},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::NormalizeLexically(c.in), c.out) << c.in;
}

TEST(SysPath, InsideFolderIsDecidedOnNormalisedPaths)
{
    EXPECT_TRUE(sys::IsInsideFolder("/game/bin/../media/x", "/game/"));
    EXPECT_TRUE(sys::IsInsideFolder("/game", "/game/"));
    EXPECT_FALSE(sys::IsInsideFolder("/game/bin/../../etc/passwd", "/game"));
    EXPECT_FALSE(sys::IsInsideFolder("/gameover/x", "/game")); // a name that merely begins the same
    EXPECT_FALSE(sys::IsInsideFolder("relative/x", "/game"));
}

TEST(SysPath, ResolvesEachComponentWithoutRegardToCaseAndBothSeparators)
{
    vxtest::TempDir dir;
    dir.Write("Data/Lang/Any/File.TXT", "x");
    std::string real;
    ASSERT_TRUE(sys::ResolveExisting(dir.Str() + "\\data\\LANG/any\\file.txt", real));
    EXPECT_EQ(real, dir.Str() + "/Data/Lang/Any/File.TXT");
    EXPECT_FALSE(sys::ResolveExisting(dir.Str() + "/data/lang/any/missing.txt", real));
    EXPECT_EQ(real, dir.Str() + "/Data/Lang/Any/File.TXT"); // unchanged on failure
}

TEST(SysPath, ExactNameWinsOverCaseTwinsElseFirstInSortedOrder)
{
    vxtest::TempDir dir;
    dir.Write("a.txt", "lower");
    dir.Write("A.TXT", "upper");
    std::string real;
    ASSERT_TRUE(sys::ResolveExisting(dir.Str() + "/a.txt", real));
    EXPECT_EQ(real, dir.Str() + "/a.txt");
    ASSERT_TRUE(sys::ResolveExisting(dir.Str() + "/a.TXT", real));
    EXPECT_EQ(real, dir.Str() + "/A.TXT");
}

TEST(SysPath, CacheMissRescansAndStaleEntriesAreDropped)
{
    vxtest::TempDir dir;
    dir.Write("Old.txt", "x");
    std::string real;
    ASSERT_TRUE(sys::ResolveExisting(dir.Str() + "/old.txt", real)); // the folder is now cached

    // Changes made behind the file layer's back.
    dir.Write("New.txt", "y");
    fs::rename(dir.Path() / "Old.txt", dir.Path() / "Other.txt");

    ASSERT_TRUE(sys::ResolveExisting(dir.Str() + "/NEW.TXT", real));
    EXPECT_EQ(real, dir.Str() + "/New.txt");
    EXPECT_FALSE(sys::ResolveExisting(dir.Str() + "/old.txt", real));
    ASSERT_TRUE(sys::ResolveExisting(dir.Str() + "/other.TXT", real));
    EXPECT_EQ(real, dir.Str() + "/Other.txt");
}

TEST(SysPath, ResolveForCreateReusesAnExistingSpelling)
{
    vxtest::TempDir dir;
    dir.Write("Save/QuickSave.vsg", "old");
    std::string real;
    ASSERT_TRUE(sys::ResolveForCreate(dir.Str() + "/save/quicksave.vsg", real));
    EXPECT_EQ(real, dir.Str() + "/Save/QuickSave.vsg");
    ASSERT_TRUE(sys::ResolveForCreate(dir.Str() + "/SAVE/new.vsg", real));
    EXPECT_EQ(real, dir.Str() + "/Save/new.vsg");
    EXPECT_FALSE(sys::ResolveForCreate(dir.Str() + "/missing/new.vsg", real));
}

TEST(SysPath, TemporaryNamesAreRecognised)
{
    EXPECT_TRUE(sys::IsTemporaryName(std::string(sys::kTemporaryPrefix) + "a1B2c3"));
    EXPECT_FALSE(sys::IsTemporaryName(".hidden"));
    EXPECT_FALSE(sys::IsTemporaryName("x.~vx"));
}
