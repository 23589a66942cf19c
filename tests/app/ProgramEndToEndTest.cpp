// Starts the real program from the staged program folder, headless, each run
// with its own runtime, data, home and pictures folders.

#include "ProgramTestHome.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{

using apptest::CountErrorLines;
using apptest::ProgramHome;
using apptest::WaitExit;

std::vector<std::string> Lines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int CountStarting(const std::vector<std::string>& lines, const std::string& start)
{
    int count = 0;
    for (const std::string& line : lines)
        count += line.rfind(start, 0) == 0 ? 1 : 0;
    return count;
}

// Every expected line appears, each after the one before.
void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    size_t at = 0;
    for (const std::string& want : expected)
    {
        while (at < lines.size() && lines[at].rfind(want, 0) != 0)
            ++at;
        ASSERT_LT(at, lines.size()) << "missing or out of order: " << want;
        ++at;
    }
}

const std::vector<std::string> kStartupAndShutdown = {
    "Init Filesystem...",
    "coretimer mode 0",
    "system has ",
    "Init GFX...",
    "Init Input...",
    "Init Audio...",
    "init physx",
    "physx initialized",
    "Init Network...",
    "RYX Version 2.0f language ",
    "--- load time profile begin ---",
    "--- load time profile end ---",
    "Destroy Network...",
    "Destroy XGUI...",
    "Destroy GFX...",
    "Destroy Audio...",
    "Destroy Input...",
    "Destroy Filesystem...",
    "Destroy Console...",
};

const std::vector<std::string> kShutdown = {
    "--- load time profile begin ---",
    "Destroy Network...",
    "Destroy XGUI...",
    "Destroy GFX...",
    "Destroy Audio...",
    "Destroy Input...",
    "Destroy Filesystem...",
    "Destroy Console...",
};

// Waits until the log has a line that starts so; false after about 10 s.
bool WaitForLine(const ProgramHome& home, const std::string& start)
{
    for (int i = 0; i < 400; ++i)
    {
        if (CountStarting(Lines(home.Log()), start) > 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

} // namespace

TEST(ProgramEndToEnd, RunsHeadlessFramesAndLogsStartupAndShutdownInOrder)
{
    ProgramHome home;
    // The first run makes the user folder while it starts, so its first
    // lines find no log folder yet; the second run logs everything.
    ASSERT_EQ(WaitExit(home.Start(3)), 0);
    ASSERT_TRUE(std::filesystem::exists(home.Log()));
    EXPECT_EQ(CountStarting(Lines(home.Log()), "Destroy Console..."), 1);

    ASSERT_EQ(WaitExit(home.Start(5, "3:PrintScreen")), 0);
    const std::vector<std::string> lines = Lines(home.Log());
    ExpectInOrder(lines, kStartupAndShutdown);
    EXPECT_EQ(CountErrorLines(lines), 0) << "an error line in the log";
    EXPECT_EQ(CountStarting(lines, "Init Filesystem..."), 1);

    // the screenshot key of frame 3 wrote the last drawn frame
    std::vector<std::string> shots;
    for (const auto& entry : std::filesystem::directory_iterator(home.Pictures()))
        shots.push_back(entry.path().filename().string());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].rfind("vantorix4200-shot-", 0), 0u);
    EXPECT_EQ(shots[0].substr(shots[0].size() - 4), ".jpg");
    EXPECT_EQ(vxtest::ReadFileBytes(home.Pictures() / shots[0]).substr(0, 2), "\xFF\xD8");
}

TEST(ProgramEndToEnd, SecondCopyExitsWith255AndTheFirstCopysLogStaysIntact)
{
    ProgramHome home;
    ASSERT_EQ(WaitExit(home.Start(1)), 0);
    // the next copy's own lines are the only ones
    std::filesystem::remove(home.Log());

    const pid_t first = home.Start(2500);
    ASSERT_GT(first, 0);
    // wait until the first copy holds the lock and has set up its log
    bool started = false;
    for (int i = 0; i < 400 && !started; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        started = CountStarting(Lines(home.Log()), "Init GFX...") == 1;
    }
    ASSERT_TRUE(started);

    EXPECT_EQ(WaitExit(home.Start(3)), 255);
    std::vector<std::string> lines = Lines(home.Log());
    EXPECT_EQ(CountStarting(lines, "Init Filesystem..."), 1);
    EXPECT_EQ(CountStarting(lines, "Init GFX..."), 1);

    ASSERT_EQ(WaitExit(first), 0);
    lines = Lines(home.Log());
    ExpectInOrder(lines, kStartupAndShutdown);
    EXPECT_EQ(CountStarting(lines, "Init Filesystem..."), 1);
}

TEST(ProgramEndToEnd, StartupFailureExitsNonZeroAndSaysWhyOnStandardError)
{
    ProgramHome home;
    // a backend this build does not have: the engine cannot start
    const std::map<std::string, std::string> env = {{"XDG_RUNTIME_DIR", (home.dir.Path() / "rt").string()},
                                                    {"XDG_DATA_HOME", (home.dir.Path() / "data").string()},
                                                    {"HOME", (home.dir.Path() / "home").string()},
                                                    {"VX_KIT_BACKEND", "vulkan"},
                                                    {"VX_KIT_FRAMES", "3"}};
    const pid_t pid =
        apptest::SpawnProgram((vxtest::StageDir() / "bin/vantorix4100").string(), env, {}, home.Errors());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitExit(pid), 1);
    const std::string said = vxtest::ReadFileBytes(home.Errors());
    EXPECT_NE(said.find("start-up failed"), std::string::npos) << said;
    EXPECT_NE(said.find("vulkan"), std::string::npos) << said;
    // what was started was shut down again, and the console said it too
    const std::vector<std::string> lines = Lines(home.Log());
    EXPECT_EQ(CountStarting(lines, "?Start-up failed:"), 1);
    EXPECT_EQ(CountStarting(lines, "Destroy Filesystem..."), 1);
    EXPECT_EQ(CountStarting(lines, "Init GFX..."), 0);
}

TEST(ProgramEndToEnd, SigtermEndsAnEndlessRunWithTheOrderlyShutdown)
{
    ProgramHome home;
    ASSERT_EQ(WaitExit(home.Start(1)), 0);
    std::filesystem::remove(home.Settings());
    std::filesystem::remove(home.Log());

    const pid_t pid = home.Start(0);
    ASSERT_GT(pid, 0);
    // the frame loop runs once the game systems exist
    ASSERT_TRUE(WaitForLine(home, "RYX Version"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(WaitExit(pid), 0);
    EXPECT_TRUE(std::filesystem::exists(home.Settings()));
    ExpectInOrder(Lines(home.Log()), kShutdown);
}

TEST(ProgramEndToEnd, AStoredResolutionTheRendererRefusesFailsOnceAndIsNotSavedBack)
{
    ProgramHome home;
    ASSERT_EQ(WaitExit(home.Start(1)), 0);
    const std::string settings = "<?xml version=\"1.0\"?>\n<config>\n"
                                 "<var name=\"start_resolution_x\" value=\"-800\" />\n"
                                 "<var name=\"start_resolution_y\" value=\"-600\" />\n</config>\n";
    {
        std::ofstream out(home.Settings(), std::ios::binary | std::ios::trunc);
        out << settings;
    }
    EXPECT_EQ(WaitExit(home.Start(2)), 1);
    const std::string said = vxtest::ReadFileBytes(home.Errors());
    EXPECT_NE(said.find("start_resolution_x -800"), std::string::npos) << said;
    EXPECT_NE(said.find("start_resolution_y -600"), std::string::npos) << said;
    EXPECT_NE(said.find(home.Settings().string()), std::string::npos) << said;

    // the next start takes the defaults and succeeds
    EXPECT_EQ(WaitExit(home.Start(2)), 0);
    EXPECT_EQ(CountErrorLines(Lines(home.Log())), 0);
}

TEST(ProgramEndToEnd, AMissingDataFolderEndsWithStatusOneAndOneClearLine)
{
    ProgramHome home;
    // a program folder with the program but no data beside it
    const std::filesystem::path bin = home.dir.Path() / "program/bin";
    std::filesystem::create_directories(bin);
    std::filesystem::copy_file(vxtest::StageDir() / "bin/vantorix4100", bin / "vantorix4100");
    std::filesystem::permissions(bin / "vantorix4100", std::filesystem::perms::owner_all);

    EXPECT_EQ(WaitExit(home.Start(2, "", (bin / "vantorix4100").string())), 1);
    const std::vector<std::string> said = apptest::NonEmptyLines(vxtest::ReadFileBytes(home.Errors()));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("data folder"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find((home.dir.Path() / "program/data").string()), std::string::npos) << said[0];
    EXPECT_EQ(CountStarting(Lines(home.Log()), "?Start-up failed: the data folder"), 1);
}
