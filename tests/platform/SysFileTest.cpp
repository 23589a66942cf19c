/*
 * Exercises file access on real temporary directories: reading and seeking, replacing writes,
 * appending, mapping, copying, deleting and the cleanup of leftovers. A file opened for Write
 * gathers its bytes in a temporary file, and only Close(true) renames that over the target; Append
 * changes the target directly. Many tests therefore compare the directory's raw listing before and
 * after, so that a stray temporary file or a second spelling shows up. Others check that folders,
 * pipes and devices are refused.
 */
#include "platform/system/SysFile.h"
#include "platform/system/SysDir.h"
#include "platform/system/SysPath.h"

#include "support/VxTest.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Reads the directory directly rather than through DirSearch, which would hide temporary files.
// Sorted because directory_iterator promises no order.
std::vector<std::string> NamesOnDisk(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// True only when every byte was written and the rename succeeded. After a short write the early
// return leaves f unclosed, and its destructor abandons the temporary file.
bool WriteWhole(const std::string& path, const std::string& bytes)
{
    sys::File f;
    if (!f.Open(path, sys::FileMode::Write))
        return false;
    if (f.Write(bytes.data(), bytes.size()) != static_cast<int64_t>(bytes.size()))
        return false;
    return f.Close(true);
}

} // namespace

TEST(SysFile, WrittenFileReadsBackWithSeeks)
{
    vxtest::TempDir dir;
    const std::string path = dir.Str() + "/data.bin";
    // Neighbouring bytes differ by 7 modulo 256, so a read from a slightly wrong offset gives
    // different bytes. Offsets 8 and 9 hold 56 and 63.
    std::string bytes(200000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(WriteWhole(path, bytes));

    sys::File f;
    ASSERT_TRUE(f.Open(path, sys::FileMode::Read));
    EXPECT_EQ(f.Size(), 200000);
    char buf[10];
    // Seek returns the new absolute position: 200000 - 10 = 199990.
    EXPECT_EQ(f.Seek(-10, sys::SeekOrigin::End), 199990);
    EXPECT_EQ(f.Read(buf, sizeof buf), 10);
    EXPECT_EQ(std::string(buf, 10), bytes.substr(199990));
    // The end of the file is a count of 0, distinct from the -1 of an error.
    EXPECT_EQ(f.Read(buf, sizeof buf), 0); // at the end
    EXPECT_EQ(f.Seek(5, sys::SeekOrigin::Begin), 5);
    EXPECT_EQ(f.Seek(3, sys::SeekOrigin::Current), 8);
    EXPECT_EQ(f.Read(buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), bytes.substr(8, 2));
    EXPECT_EQ(f.Write("x", 1), -1); // read only
}

TEST(SysFile, WriteReplacesOnlyOnCleanCloseAndLeavesNoTemporaryFile)
{
    vxtest::TempDir dir;
    dir.Write("save.cfg", "old contents");
    const std::string path = dir.Str() + "/save.cfg";

    sys::File f;
    ASSERT_TRUE(f.Open(path, sys::FileMode::Write));
    ASSERT_EQ(f.Write("new", 3), 3);
    // While the write runs, the old file is whole and searches do not see the
    // temporary file.
    EXPECT_EQ(dir.Read("save.cfg"), "old contents");
    sys::DirSearch search;
    ASSERT_TRUE(search.First(dir.Str() + "/*"));
    std::vector<std::string> listed;
    do
        listed.push_back(search.Current().name);
    while (search.Next());
    EXPECT_EQ(listed, (std::vector<std::string>{".", "..", "save.cfg"}));

    // Close returns false here although nothing failed: true means that the target was replaced.
    EXPECT_FALSE(f.Close(false)); // abandoned
    EXPECT_EQ(dir.Read("save.cfg"), "old contents");
    EXPECT_EQ(NamesOnDisk(dir.Path()), std::vector<std::string>{"save.cfg"});

    {
        sys::File forgotten;
        ASSERT_TRUE(forgotten.Open(path, sys::FileMode::Write));
        ASSERT_EQ(forgotten.Write("lost", 4), 4);
    } // never closed: abandoned
    EXPECT_EQ(dir.Read("save.cfg"), "old contents");
    EXPECT_EQ(NamesOnDisk(dir.Path()), std::vector<std::string>{"save.cfg"});

    ASSERT_TRUE(WriteWhole(path, "new"));
    EXPECT_EQ(dir.Read("save.cfg"), "new");
    EXPECT_EQ(NamesOnDisk(dir.Path()), std::vector<std::string>{"save.cfg"});
}

TEST(SysFile, FailedRenameKeepsNothingHalfWritten)
{
    vxtest::TempDir dir;
    const std::string path = dir.Str() + "/target";
    sys::File f;
    // The target does not exist yet, so Open succeeds and the conflict first shows at Close.
    ASSERT_TRUE(f.Open(path, sys::FileMode::Write));
    ASSERT_EQ(f.Write("abc", 3), 3);
    // A folder now stands where the file would go: the rename must fail.
    fs::create_directories(dir.Path() / "target" / "inner");
    EXPECT_FALSE(f.Close(true));
    EXPECT_NE(f.LastError(), 0);
    EXPECT_TRUE(fs::is_directory(dir.Path() / "target"));
    // The temporary file must be gone after the failed rename too, leaving just the folder.
    EXPECT_EQ(NamesOnDisk(dir.Path()), std::vector<std::string>{"target"});
}

TEST(SysFile, WritingReplacesTheCaseTwinInsteadOfAddingOne)
{
    vxtest::TempDir dir;
    dir.Write("Saves/QuickSave.vsg", "old");
    // Both the folder and the file are matched without regard to case, and the spelling on disk is
    // kept. A second file differing only in case would make later lookups ambiguous.
    ASSERT_TRUE(WriteWhole(dir.Str() + "/saves/quicksave.vsg", "new"));
    EXPECT_EQ(NamesOnDisk(dir.Path() / "Saves"), std::vector<std::string>{"QuickSave.vsg"});
    EXPECT_EQ(dir.Read("Saves/QuickSave.vsg"), "new");

    // A new name in a folder the cache knows is found at once by its own case
    // and by another.
    ASSERT_TRUE(WriteWhole(dir.Str() + "/SAVES/AutoSave.vsg", "a"));
    EXPECT_TRUE(sys::FileExists(dir.Str() + "/saves/autosave.VSG"));
}

TEST(SysFile, AppendWorksInPlaceAndCreatesMissingFiles)
{
    vxtest::TempDir dir;
    const std::string path = dir.Str() + "/log.txt";
    {
        // This file is never closed explicitly. Unlike a Write, an append keeps its bytes then, as
        // the second half of the test relies on.
        sys::File f;
        ASSERT_TRUE(f.Open(path, sys::FileMode::Append));
        EXPECT_EQ(f.Write("one", 3), 3);
        // In place: visible before the close.
        EXPECT_EQ(dir.Read("log.txt"), "one");
    }
    sys::File f;
    ASSERT_TRUE(f.Open(dir.Str() + "/LOG.TXT", sys::FileMode::Append));
    // The 3 shows that the other spelling opened the existing file and not a new one.
    EXPECT_EQ(f.Seek(0, sys::SeekOrigin::End), 3);
    EXPECT_EQ(f.Write("two", 3), 3);
    EXPECT_EQ(f.Seek(0, sys::SeekOrigin::Begin), 0);
    char buf[6];
    // Append mode also allows reading, from wherever Seek has put the position.
    EXPECT_EQ(f.Read(buf, 6), 6);
    EXPECT_EQ(std::string(buf, 6), "onetwo");
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(NamesOnDisk(dir.Path()), std::vector<std::string>{"log.txt"});
}

TEST(SysFile, FoldersAreNeitherOpenedNorCountedAsFiles)
{
    vxtest::TempDir dir;
    fs::create_directories(dir.Path() / "Folder");
    sys::File f;
    EXPECT_FALSE(f.Open(dir.Str() + "/folder", sys::FileMode::Read));
    // A folder in the target's place is refused at Open, before any data is written.
    EXPECT_FALSE(f.Open(dir.Str() + "/folder", sys::FileMode::Write));
    EXPECT_FALSE(sys::FileExists(dir.Str() + "/folder"));
    EXPECT_FALSE(sys::DeleteFile(dir.Str() + "/folder"));
    EXPECT_FALSE(f.Open(dir.Str() + "/nofolder/x", sys::FileMode::Write));
}

TEST(SysFile, PipesAndDevicesAreNeitherOpenedNorFollowed)
{
    vxtest::TempDir dir;
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe.vsg").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.Path() / "zero.cfg");
    // a reader opening the pipe would wait here for a writer for ever
    for (const char* name : {"pipe.vsg", "zero.cfg"})
    {
        sys::File f;
        EXPECT_FALSE(f.Open(dir.Str() + "/" + name, sys::FileMode::Read)) << name;
        // The refusal carries a definite error code, the same for a pipe and for a link to a
        // device.
        EXPECT_EQ(f.LastError(), EINVAL) << name;
        EXPECT_FALSE(sys::FileExists(dir.Str() + "/" + name)) << name;
    }

    // writing puts a regular file with the user's umask in the link's place
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_TRUE(WriteWhole(dir.Str() + "/zero.cfg", "<cfg/>"));
    // The rename replaces the link itself; writing through it would have sent the bytes to the
    // device.
    EXPECT_FALSE(fs::is_symlink(dir.Path() / "zero.cfg"));
    struct stat st;
    ASSERT_EQ(::stat((dir.Path() / "zero.cfg").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // With a umask of 022, for example, the mode must be 0644.
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
    EXPECT_EQ(dir.Read("zero.cfg"), "<cfg/>");
    EXPECT_TRUE(sys::FileExists(dir.Str() + "/zero.cfg"));
}

TEST(SysFile, DeleteAndCopyResolveCase)
{
    vxtest::TempDir dir;
    dir.Write("Src.bin", "payload");
    ASSERT_TRUE(sys::CopyFile(dir.Str() + "/src.BIN", dir.Str() + "/Copy.bin"));
    EXPECT_EQ(dir.Read("Copy.bin"), "payload");
    EXPECT_TRUE(sys::DeleteFile(dir.Str() + "/copy.bin"));
    EXPECT_FALSE(dir.Exists("Copy.bin"));
    // The deleted name must not live on in the cached folder listing.
    EXPECT_FALSE(sys::FileExists(dir.Str() + "/copy.bin"));
    EXPECT_FALSE(sys::CopyFile(dir.Str() + "/missing", dir.Str() + "/x"));
}

TEST(SysFile, MappingShowsAndChangesTheFile)
{
    vxtest::TempDir dir;
    dir.Write("m.bin", "abcdef");
    {
        sys::File f;
        ASSERT_TRUE(f.Open(dir.Str() + "/m.bin", sys::FileMode::Read));
        auto view = sys::FileMapping::Create(f, false);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->Size(), 6u);
        EXPECT_EQ(std::memcmp(view->Address(), "abcdef", 6), 0);
        // The second argument asks for a writable view, which a file opened for Read cannot give.
        EXPECT_EQ(sys::FileMapping::Create(f, true), nullptr); // read-only file
    }
    {
        sys::File f;
        // Append is the mode that opens the existing file itself for reading and writing; Write
        // would work on a temporary file.
        ASSERT_TRUE(f.Open(dir.Str() + "/m.bin", sys::FileMode::Append));
        auto view = sys::FileMapping::Create(f, true);
        ASSERT_NE(view, nullptr);
        // The view is declared after f and so is released before it, and both are gone when the
        // file is read back below.
        static_cast<char*>(view->Address())[0] = 'X';
    }
    EXPECT_EQ(dir.Read("m.bin"), "Xbcdef");

    dir.Write("empty", "");
    sys::File f;
    ASSERT_TRUE(f.Open(dir.Str() + "/empty", sys::FileMode::Read));
    // An empty file has nothing to map, so callers must expect null even when Open succeeded.
    EXPECT_EQ(sys::FileMapping::Create(f, false), nullptr);
}

TEST(SysFile, ReadRegularFileTakesOnlyARegularFileWithinTheLimit)
{
    vxtest::TempDir dir;
    dir.Write("small.cfg", "0123456789");
    // One byte above the limit of 10 passed below, while small.cfg has exactly 10 and is still
    // accepted.
    dir.Write("large.cfg", std::string(11, 'x'));
    fs::create_symlink(dir.Path() / "small.cfg", dir.Path() / "link.cfg");
    fs::create_symlink("/dev/zero", dir.Path() / "zero.cfg");
    fs::create_symlink(dir.Path() / "nowhere", dir.Path() / "dangling.cfg");
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe.cfg").c_str(), 0600), 0);
    fs::create_directories(dir.Path() / "folder.cfg");
    struct Case
    {
        const char* name;
        sys::ReadFileResult result;
        std::string bytes;
    };
    // Links are judged by what they lead to: a regular file is read, a device is NotRegular, and a
    // dangling link counts as Missing.
    const Case cases[] = {
        {"small.cfg", sys::ReadFileResult::Read, "0123456789"},
        {"SMALL.CFG", sys::ReadFileResult::Read, "0123456789"},
        {"link.cfg", sys::ReadFileResult::Read, "0123456789"},
        {"large.cfg", sys::ReadFileResult::TooLarge, ""},
        {"zero.cfg", sys::ReadFileResult::NotRegular, ""},
        {"pipe.cfg", sys::ReadFileResult::NotRegular, ""},
        {"folder.cfg", sys::ReadFileResult::NotRegular, ""},
        {"dangling.cfg", sys::ReadFileResult::Missing, ""},
        {"missing.cfg", sys::ReadFileResult::Missing, ""},
    };
    for (const Case& c : cases)
    {
        // Filled beforehand to show that old contents are replaced on success and cleared on every
        // failure.
        std::vector<uint8_t> bytes = {1, 2, 3};
        EXPECT_EQ(sys::ReadRegularFile(dir.Str() + "/" + c.name, 10, bytes), c.result) << c.name;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << c.name;
    }
}

TEST(SysFile, LeftoverTemporaryFilesGoButHeldOnesAndOtherNamesStay)
{
    vxtest::TempDir dir;
    const std::string prefix = sys::kTemporaryPrefix;
    // The one name due for removal: the prefix, six more characters, and a regular file nobody
    // holds. "short" has only five characters, while "Folder" and "Link01" have six but are a
    // folder and a link.
    dir.Write(prefix + "Ab12Cd", "left over");
    dir.Write(prefix + "short", "x");
    dir.Write("settings.cfg", "x");
    fs::create_directories(dir.Path() / (prefix + "Folder"));
    fs::create_symlink(dir.Path() / "settings.cfg", dir.Path() / (prefix + "Link01"));
    // a replacing write in progress holds its temporary file
    sys::File writing;
    ASSERT_TRUE(writing.Open(dir.Str() + "/new.cfg", sys::FileMode::Write));
    // Five entries made above plus the temporary file of the open write; new.cfg itself does not
    // exist yet.
    ASSERT_EQ(NamesOnDisk(dir.Path()).size(), 6u);

    EXPECT_EQ(sys::RemoveLeftoverTemporaryFiles(dir.Str()), 1);
    const std::vector<std::string> names = NamesOnDisk(dir.Path());
    EXPECT_EQ(std::count(names.begin(), names.end(), prefix + "Ab12Cd"), 0);
    EXPECT_EQ(names.size(), 5u);
    // The cleanup spared the held file, so the write can still finish and be renamed into place.
    ASSERT_EQ(writing.Write("new", 3), 3);
    ASSERT_TRUE(writing.Close(true));
    EXPECT_EQ(dir.Read("new.cfg"), "new");
    EXPECT_EQ(sys::RemoveLeftoverTemporaryFiles(dir.Str()), 0);
    // A missing folder gives a count of 0, not an error value.
    EXPECT_EQ(sys::RemoveLeftoverTemporaryFiles(dir.Str() + "/missing"), 0);
}
