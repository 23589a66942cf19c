#include "platform/system/SysPath.h"

#include "support/VxTest.h"

#include <algorithm>
#include <chrono>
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

// A path followed through the links of its existing part, and the check built
// on it that sees a link out of a folder which the lexical check cannot.
TEST(SysPath, FollowsTheLinksOfTheExistingPartOfAPath)
{
    namespace fs = std::filesystem;
    vxtest::TempDir dir;
    dir.Write("tree/sub/file.txt", "x");
    dir.Write("outside/dir/secret.txt", "s");
    fs::create_directory_symlink(dir.Path() / "outside", dir.Path() / "tree/Out");
    fs::create_directory_symlink(dir.Path() / "outside/dir", dir.Path() / "tree/deep");
    fs::create_directory_symlink(dir.Path() / "tree/sub", dir.Path() / "tree/inner");
    fs::create_symlink(dir.Path() / "outside/dir/secret.txt", dir.Path() / "tree/sub/leak.txt");
    fs::create_symlink(dir.Path() / "nowhere", dir.Path() / "tree/dangling");
    const std::string real = fs::canonical(dir.Path()).string();
    const std::string tree = dir.Str() + "/tree";

    struct Case
    {
        std::string path;
        std::string followed; // below the real temporary folder; "" when it cannot be followed
        bool inside;
    };
    const Case cases[] = {
        {"/tree/sub/file.txt", "/tree/sub/file.txt", true},
        {"/tree/sub/new/deeper.txt", "/tree/sub/new/deeper.txt", true},
        {"/tree/inner/file.txt", "/tree/sub/file.txt", true},
        {"/tree/Out/dir/secret.txt", "/outside/dir/secret.txt", false},
        // matched without regard to case, as the file layer opens it
        {"/tree/out/new.txt", "/outside/new.txt", false},
        {"/tree/sub/leak.txt", "/outside/dir/secret.txt", false},
        // ".." after a link goes up from where the link leads
        {"/tree/deep/../dir/secret.txt", "/outside/dir/secret.txt", false},
        {"/tree/deep/missing/../../x", "/outside/x", false},
        {"/tree/dangling", "", false},
        {"/tree/dangling/x", "", false},
    };
    for (const Case& c : cases)
    {
        std::string followed = "unchanged";
        const bool ok = sys::FollowPath(dir.Str() + c.path, followed);
        EXPECT_EQ(ok, !c.followed.empty()) << c.path;
        EXPECT_EQ(followed, c.followed.empty() ? "unchanged" : real + c.followed) << c.path;
        EXPECT_EQ(sys::StaysInsideFolder(dir.Str() + c.path, tree), c.inside) << c.path;
        // the lexical check sees none of it
        EXPECT_TRUE(sys::IsInsideFolder(dir.Str() + c.path, tree)) << c.path;
    }
    // the folder itself may be reached through a link
    fs::create_directory_symlink(dir.Path() / "tree", dir.Path() / "alias");
    EXPECT_TRUE(sys::StaysInsideFolder(dir.Str() + "/tree/sub/file.txt", dir.Str() + "/alias"));
    EXPECT_FALSE(sys::StaysInsideFolder(dir.Str() + "/alias/Out/x", dir.Str() + "/alias"));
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

namespace
{

// Trusts folder listings at once and backdates the folders' change stamps,
// so that a name found missing is remembered; every change made afterwards
// stamps its folder anew.
class SettledPathCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sys::PathCacheClear();
        mSettleBefore = sys::PathCacheSetSettleTime(0);
    }
    void TearDown() override
    {
        sys::PathCacheSetSettleTime(mSettleBefore);
        sys::PathCacheClear();
    }
    static void Backdate(const fs::path& folder)
    {
        fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    bool Resolves(const std::string& path, const std::string& expected)
    {
        std::string real;
        return sys::ResolveExisting(path, real) && real == expected;
    }
    bool Misses(const std::string& path)
    {
        std::string real;
        return !sys::ResolveExisting(path, real);
    }

    vxtest::TempDir mDir;
    int64_t mSettleBefore = 0;
};

} // namespace

TEST_F(SettledPathCache, RememberedMissesGiveWayToEveryLaterChange)
{
    mDir.Write("Data/Lang/any/keep.txt", "x");
    const fs::path any = mDir.Path() / "Data" / "Lang" / "any";
    Backdate(any);
    const std::string base = mDir.Str() + "/Data/Lang/any";

    // A file appears under the missing name, then one of another spelling.
    EXPECT_TRUE(Misses(base + "/selector.dds"));
    EXPECT_TRUE(Misses(base + "/selector.dds")); // answered from the memory
    mDir.Write("Data/Lang/any/SELECTOR.DDS", "x");
    EXPECT_TRUE(Resolves(base + "/selector.dds", base + "/SELECTOR.DDS"));

    // A missing folder on the way appears, and a file in it.
    Backdate(any);
    EXPECT_TRUE(Misses(base + "/Textures/marker.dds"));
    EXPECT_TRUE(Misses(base + "/Textures/marker.dds"));
    mDir.Write("Data/Lang/any/textures/Marker.dds", "x");
    EXPECT_TRUE(Resolves(base + "/Textures/marker.dds", base + "/textures/Marker.dds"));

    // A name that goes away is missed again, also when the folder is
    // replaced by another one of the same name.
    fs::remove(any / "SELECTOR.DDS");
    EXPECT_TRUE(Misses(base + "/selector.dds"));
    Backdate(any);
    EXPECT_TRUE(Misses(base + "/selector.dds"));
    fs::rename(any, mDir.Path() / "Data" / "Lang" / "old");
    mDir.Write("Data/Lang/any/Selector.dds", "x");
    Backdate(any);
    EXPECT_TRUE(Resolves(base + "/selector.dds", base + "/Selector.dds"));
}

TEST_F(SettledPathCache, MissesBehindAFolderMatchedWithoutCaseAreNotRemembered)
{
    mDir.Write("Data/Lang/keep.txt", "x");
    Backdate(mDir.Path() / "Data" / "Lang");
    Backdate(mDir.Path() / "Data");
    const std::string data = mDir.Str() + "/Data";

    EXPECT_TRUE(Misses(data + "/lang/SELECTOR.dds")); // walked through "Lang"
    // A folder of the exact spelling takes precedence once it exists; the
    // folder matched without regard to case has not changed.
    mDir.Write("Data/lang/selector.dds", "x");
    EXPECT_TRUE(Resolves(data + "/lang/SELECTOR.dds", data + "/lang/selector.dds"));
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
