// The real program, headless, on damaged prototype files, on program and
// user folders that are not what they should be, and on screenshots that
// are written or cannot be.

#include "ProgramTestHome.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using apptest::CountStarting;
using apptest::ProgramFolder;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST(ProgramPrototypesEndToEnd, ADamagedPrototypeIsToldAndNotReportedAsLoaded)
{
    ProgramFolder folder("proto", true);
    // the unit asks for it by this name; the manager names the file as the
    // scan found it
    const std::string device = "mod:Prototypes/Vehicles/Police/stw.k7p";
    const std::string found = "mod:Prototypes/Vehicles/police/stw.k7p";
    const fs::path file = folder.DataFolder() / "prototypes/vehicles/police/stw.k7p";
    const std::string whole = vxtest::ReadFileBytes(file);
    ASSERT_GT(whole.size(), 64u);

    // whole, the police car is precached like every unit
    ASSERT_EQ(folder.Finish(folder.Start(2)), 0);
    ASSERT_EQ(folder.LogLinesStartingWith("Prototype " + device + " precached"), 1);

    std::string noise(whole.size(), '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {"truncated", whole.substr(0, whole.size() / 3), "the file is neither a whole BinaryXML document"},
        {"emptied", "", "the file is empty"},
        {"random bytes", noise, "the file is neither a whole BinaryXML document"},
    };
    for (const Case& c : cases)
    {
        WriteBytes(file, c.bytes);
        ASSERT_EQ(folder.Finish(folder.Start(2)), 0) << c.what;
        const std::vector<std::string> lines = folder.LogLines();
        // told once, with the file and why; never "precached" (the unit
        // names it twice, and each precaching fails)
        EXPECT_EQ(CountStarting(lines, "?Prototype " + found + " cannot be read: " + c.why), 1) << c.what;
        EXPECT_EQ(CountStarting(lines, "?Prototype "), 1) << c.what;
        EXPECT_EQ(CountStarting(lines, "Prototype " + device + " precached"), 0) << c.what;
        EXPECT_EQ(CountStarting(lines, "Precaching of prototype " + device + " failed."), 2) << c.what;
        // the other units are untouched
        EXPECT_EQ(CountStarting(lines, "Prototype mod:Prototypes/Vehicles/Fire/fmb.k7p precached"), 1)
            << c.what;
    }
}

TEST(ProgramFoldersEndToEnd, FoldersThatAreNoFoldersOrCannotBeMadeAreNamedSo)
{
    // the data folder is a file
    {
        ProgramFolder folder("datafile");
        fs::remove(folder.DataFolder());
        WriteBytes(folder.DataFolder(), "not a folder");
        EXPECT_EQ(folder.Finish(folder.Start(2)), 1);
        const std::vector<std::string> said = folder.ErrorLines();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(
            Contains(said[0], "the data folder \"" + folder.DataFolder().string() + "\" is not a folder"))
            << said[0];
    }
    // the user folder cannot be made: a file stands where a folder above it
    // should be (below the data home, and the data home itself)
    struct Case
    {
        const char* what;
        std::string blocker;  // the file, below the folder's root
        std::string dataHome; // XDG_DATA_HOME, below the folder's root
        std::string expected; // the user folder named, below the folder's root
    };
    const Case cases[] = {
        {"below the data home", "share/Palomir Games", "share", "share/Palomir Games/Vantorix 4100"},
        {"the data home", "blocker", "blocker/share", "blocker/share/Palomir Games/Vantorix 4100"},
    };
    for (const Case& c : cases)
    {
        ProgramFolder folder("userfile");
        WriteBytes(folder.Dir().Path() / c.blocker, "in the way");
        folder.env["XDG_DATA_HOME"] = (folder.Dir().Path() / c.dataHome).string();
        // the program runs without one and says so first (the settings it
        // cannot save are told at the end)
        EXPECT_EQ(folder.Finish(folder.Start(2)), 0) << c.what;
        const std::vector<std::string> said = folder.ErrorLines();
        ASSERT_GE(said.size(), 1u) << c.what << ": " << vxtest::ReadFileBytes(folder.Errors());
        const std::string user = (folder.Dir().Path() / c.expected).string();
        EXPECT_TRUE(Contains(said[0], "the user folder \"" + user + "\" cannot be created (")) << said[0];
        EXPECT_TRUE(Contains(said[0], "Not a directory)")) << said[0];
        EXPECT_TRUE(Contains(said[0], "no log, settings or screenshots are kept")) << said[0];
    }
}

TEST(ProgramScreenshotEndToEnd, TheLogSaysWhereAScreenshotWentOrWhyItWasNotWritten)
{
    ProgramFolder folder("shot");
    const fs::path pictures = folder.Dir().Path() / "home/Pictures";
    fs::create_directories(pictures);
    fs::create_directories(folder.Dir().Path() / "home/.config");
    WriteBytes(folder.Dir().Path() / "home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");

    ASSERT_EQ(folder.Finish(folder.Start(5, "3:PrintScreen")), 0);
    std::vector<std::string> shots;
    for (const auto& entry : fs::directory_iterator(pictures))
        shots.push_back(entry.path().string());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(folder.LogLinesStartingWith("Screenshot written to " + shots[0]), 1);

    // a disk that takes no more than 64 KB per file: the picture of the
    // larger desktop does not fit, the log and settings (some 30 and 10 KB)
    // do
    fs::remove(shots[0]);
    folder.env["VX_KIT_DESKTOP"] = "3840x2160";
    // ignored, the signal of a file over the limit stays ignored in the
    // program, whose write then fails as on a full disk
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    const pid_t pid = folder.Start(5, "3:PrintScreen", {"/usr/bin/prlimit", "--fsize=65536"});
    std::signal(SIGXFSZ, previous);
    ASSERT_EQ(folder.Finish(pid), 0) << vxtest::ReadFileBytes(folder.Errors());
    EXPECT_TRUE(fs::is_empty(pictures));
    EXPECT_EQ(folder.LogLinesStartingWith("?Screenshot " + pictures.string() + "/vantorix4200-shot-"), 1);
    int told = 0;
    for (const std::string& line : folder.LogLines())
        told += line.rfind("?Screenshot ", 0) == 0 && Contains(line, " could not be written: File too large");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(folder.LogLinesStartingWith("Screenshot written to "), 0);
}
