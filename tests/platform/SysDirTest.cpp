/*
 * Runs folder searches, folder creation and removal, and the lookup of per-user folders against
 * real temporary directories. Paths are often spelled in another case than on disk, so the tests
 * also cover name resolution and its cache. The folder lookups read environment variables, which
 * the tests set before each call. Listings are compared whole, which checks order, hidden entries
 * and the folder flag together.
 */
#include "platform/system/SysDir.h"
#include "platform/system/SysFolders.h"
#include "platform/system/SysPath.h"

#include "support/VxTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// "name" for files, "name/" for folders, in the order the search gives.
std::vector<std::string> Search(const std::string& pattern)
{
    std::vector<std::string> out;
    sys::DirSearch search;
    if (!search.First(pattern))
        return out;
    // First already stands on the first match, so Current is read before Next moves on; a plain
    // while loop would lose that entry.
    do
        out.push_back(search.Current().name + (search.Current().isDirectory ? "/" : ""));
    while (search.Next());
    return out;
}

} // namespace

TEST(SysDir, SearchSortsWithoutRegardToCaseAndHidesTemporaryFiles)
{
    vxtest::TempDir dir;
    dir.Write("b.txt", "");
    dir.Write("A.txt", "");
    dir.Write("c.TXT", "");
    dir.Write("README", "");
    dir.Write(".hidden", "");
    dir.Write(std::string(sys::kTemporaryPrefix) + "Ab12Cd", "");
    fs::create_directories(dir.Path() / "Sub");
    fs::create_symlink(dir.Path() / "Sub", dir.Path() / "link");

    // The pattern also takes names without a dot, such as README. The temporary file is absent,
    // and a link to a folder counts as a folder.
    EXPECT_EQ(Search(dir.Str() + "/*.*"), (std::vector<std::string>{"./", "../", ".hidden", "A.txt", "b.txt",
                                                                    "c.TXT", "link/", "README", "Sub/"}));
    EXPECT_EQ(Search(dir.Str() + "/*.txt"), (std::vector<std::string>{"A.txt", "b.txt", "c.TXT"}));
    // A pattern without wildcards names the folder itself, not its contents.
    EXPECT_EQ(Search(dir.Str() + "\\SUB"), (std::vector<std::string>{"Sub/"}));
    EXPECT_TRUE(Search(dir.Str() + "/*.xml").empty());
    // Nothing follows the slash, so the pattern is empty and matches no name.
    EXPECT_TRUE(Search(dir.Str() + "/").empty());
}

TEST(SysDir, SearchFindsItsFolderWithoutRegardToCase)
{
    vxtest::TempDir dir;
    dir.Write("Data/Lang/de/x", "");
    dir.Write("Data/Lang/Any/y", "");
    EXPECT_EQ(Search(dir.Str() + "/data/lang/*"), (std::vector<std::string>{"./", "../", "Any/", "de/"}));
    EXPECT_TRUE(Search(dir.Str() + "/data/missing/*").empty());
}

TEST(SysDir, CreateAndRemoveFoldersKeepTheCacheTrue)
{
    vxtest::TempDir dir;
    dir.Write("Mods/keep", "");
    ASSERT_TRUE(sys::IsFolder(dir.Str() + "/mods"));      // caches the listing of the top folder
    EXPECT_FALSE(sys::CreateFolder(dir.Str() + "/MODS")); // a case twin is refused
    ASSERT_TRUE(sys::CreateFolder(dir.Str() + "/mods/NewMod"));
    // The new folder must be found at once, even under another spelling than the one it was
    // created with.
    EXPECT_TRUE(sys::IsFolder(dir.Str() + "/MODS/newmod"));
    // Only the last component is created; a missing parent makes the call fail.
    EXPECT_FALSE(sys::CreateFolder(dir.Str() + "/mods/none/deeper"));
    ASSERT_TRUE(sys::RemoveFolder(dir.Str() + "/mods/NEWMOD/"));
    EXPECT_FALSE(sys::IsFolder(dir.Str() + "/mods/newmod"));
    EXPECT_FALSE(sys::RemoveFolder(dir.Str() + "/mods")); // not empty
}

TEST(SysFolders, UserDataFolderFollowsXdgAndIsCreated)
{
    vxtest::TempDir dir;
    {
        vxtest::ScopedEnv data("XDG_DATA_HOME", dir.Str() + "/xdg/data/");
        // The trailing slash of the variable is dropped from the result.
        EXPECT_EQ(sys::UserDataFolder(), dir.Str() + "/xdg/data");
        EXPECT_TRUE(fs::is_directory(dir.Path() / "xdg" / "data"));
    }
    vxtest::ScopedEnv home("HOME", dir.Str() + "/home");
    // An empty or relative value is ignored and the path below HOME is used instead.
    for (const char* unusable : {"", "relative/data"})
    {
        vxtest::ScopedEnv data("XDG_DATA_HOME", std::string(unusable));
        EXPECT_EQ(sys::UserDataFolder(), dir.Str() + "/home/.local/share");
    }
    // Folders made on the way are open to their owner alone, mode 0700.
    EXPECT_EQ(fs::status(dir.Path() / "home" / ".local").permissions() & fs::perms::all,
              fs::perms::owner_all);
}

TEST(SysFolders, PicturesFolderComesFromUserDirs)
{
    vxtest::TempDir dir;
    vxtest::ScopedEnv home("HOME", dir.Str());
    vxtest::ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(sys::PicturesFolder(), ""); // no user-dirs.dirs

    dir.Write(".config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                        "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(sys::PicturesFolder(), ""); // named but missing
    fs::create_directories(dir.Path() / "Bilder");
    EXPECT_EQ(sys::PicturesFolder(), dir.Str() + "/Bilder");

    // After expansion this is the home folder with a slash, which exists, so only the comparison
    // with HOME can turn it down.
    dir.Write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/\"\n");
    EXPECT_EQ(sys::PicturesFolder(), ""); // the home folder means none
}

TEST(SysFolders, ProgramFileAndWorkingFolder)
{
    const std::string program = sys::ProgramFile();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.front(), '/');
    EXPECT_TRUE(fs::exists(program));

    vxtest::TempDir dir;
    fs::create_directories(dir.Path() / "Bin");
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow.
    const std::string before = sys::WorkingFolder();
    ASSERT_TRUE(sys::SetWorkingFolder(dir.Str() + "/bin"));
    // The system reports the real path with the spelling on disk, hence the canonical form of
    // "Bin" and not the "bin" passed in.
    EXPECT_EQ(fs::path(sys::WorkingFolder()), fs::canonical(dir.Path() / "Bin"));
    ASSERT_TRUE(sys::SetWorkingFolder(before));
}
