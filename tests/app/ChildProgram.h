#pragma once
// Tests of the app test program that run as the real program: the parent
// copies the staged program folder, puts the test program in its bin folder
// and starts one of its tests there in a child process with a home of its
// own; the child's half starts the application in game mode and runs its
// frames until a condition holds. Several children may run at once (each
// in its own folders), e.g. a host and a client of one network game.

#include "BmpPicture.h"
#include "ProgramTestHome.h"
#include "app/GameApp.h"
#include "ge_baselib/CommandManager.h"
#include "platform/kit/KitRenderer.h"
#include "platform/sockets/SockDatagram.h"
#include "platform/sockets/SockSocket.h"
#include "platform/system/SysFolders.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace apptest
{

// Set in a child's environment: its tests run instead of skipping.
inline constexpr const char* kChildVariable = "VX_TEST_CHILD";

// One child run: its program folder and home, kept until the object goes.
class ChildProgram
{
public:
    // Starts the test (its full name, "Suite.Name") in a program folder of
    // its own, with the headless backend's input script when one is given
    // (after the start-up videos are skipped), the desktop's size and extra
    // environment variables; false when the folder could not be made or the
    // child did not start.
    bool Start(const std::string& test, const std::string& input = "", const std::string& desktop = "320x200",
               const std::map<std::string, std::string>& extra = {})
    {
        mTest = test;
        const std::filesystem::path program = mHome.dir.Path() / "program";
        std::string why;
        const std::filesystem::path binary = CopyProgramWithSelf(program, why);
        if (binary.empty())
        {
            ADD_FAILURE() << why;
            return false;
        }
        mBinaryName = binary.filename().string();
        std::map<std::string, std::string> env = {
            {"XDG_RUNTIME_DIR", (mHome.dir.Path() / "rt").string()},
            {"XDG_DATA_HOME", (mHome.dir.Path() / "data").string()},
            {"XDG_CONFIG_HOME", (mHome.dir.Path() / "config").string()},
            {"HOME", (mHome.dir.Path() / "home").string()},
            {"VX_KIT_BACKEND", "headless"},
            {"VX_KIT_FRAMES", "0"},
            {"VX_KIT_DESKTOP", desktop},
            {"PATH", "/usr/bin:/bin"},
            {kChildVariable, "1"},
            {"VX_SOURCE_DIR", vxtest::SourceDir().string()},
        };
        if (vxtest::RegeneratingSamples())
            env["VX_WRITE_SAMPLES"] = "1";
        env["VX_KIT_INPUT"] =
            input.empty() ? std::string(kSkipStartupVideos) : std::string(kSkipStartupVideos) + "," + input;
        for (const auto& [name, value] : extra)
            env[name] = value;
        mPid = SpawnProgram(binary.string(), env, {"--gtest_filter=" + test}, mHome.Errors());
        if (mPid < 0)
            ADD_FAILURE() << "child " << test << " did not start";
        return mPid >= 0;
    }

    // Waits for the child; its exit status (0 when its test passed, -1 when
    // it did not end normally or not within the bound, which stops it). A
    // failed child's standard error and log become the parent's failure.
    int Finish(std::chrono::seconds bound = std::chrono::seconds(1200))
    {
        if (mPid < 0)
            return -1;
        const int status = WaitExitWithin(mPid, bound);
        mPid = -1;
        if (status != 0)
            ADD_FAILURE() << "child " << mTest << " ended with " << status << "; its errors:\n"
                          << vxtest::ReadFileBytes(mHome.Errors()) << "\nits log:\n"
                          << vxtest::ReadFileBytes(mHome.dir.Path() / "data/Palomir Games/Vantorix 4100" /
                                                   (mBinaryName + ".log"));
        return status;
    }

private:
    ProgramHome mHome;
    std::string mTest;
    std::string mBinaryName;
    pid_t mPid = -1;
};

// Runs the test in a child and waits for it: its exit status.
inline int RunChild(const std::string& test, const std::string& input = "",
                    const std::string& desktop = "320x200")
{
    ChildProgram child;
    if (!child.Start(test, input, desktop))
        return -1;
    return child.Finish();
}

// The child's half: the application in game mode, skipped outside a child.
class ChildGameTest : public ::testing::Test
{
protected:
    // frames a step may take at most before the test gives up on it
    static constexpr int kFrameLimit = 6000;

    void SetUp() override
    {
        if (std::getenv(kChildVariable) == nullptr)
            GTEST_SKIP() << "runs in the child that its parent test starts";
        ASSERT_TRUE(mApp.InitApp(GameApp_cl::kModeGame)) << mApp.GetStartupError();
        mStarted = true;
    }

    void TearDown() override
    {
        if (mStarted)
            mApp.DeInitApp();
    }

    static bool Run(const char* line) { return CommandManager::GetInstance()->Execute(line); }

    // Frames until the condition holds; false when it did not within the
    // limit or the program stopped.
    bool FramesUntil(const std::function<bool()>& condition, int limit = kFrameLimit)
    {
        for (int frame = 0; frame < limit; ++frame)
        {
            if (condition())
                return true;
            if (!mApp.Run())
                return false;
        }
        return condition();
    }

    GameApp_cl mApp;
    bool mStarted = false;
};

// A port nobody holds now on the loopback address, of a datagram or a
// stream socket; 0 when none could be had.
inline uint16_t FreePort(bool datagram = false)
{
    const sock::Handle probe = datagram ? sock::OpenUdp() : sock::OpenTcp();
    if (probe == sock::kInvalid)
        return 0;
    sock::Address local{sock::kLoopback, 0};
    uint16_t port = 0;
    if (sock::Bind(probe, local) && sock::GetLocalAddress(probe, &local))
        port = local.mPort;
    sock::Close(probe);
    return port;
}

// The child's screenshot of the last shown frame, as the renderer writes it
// beside the program: false (with a failure when the renderer could not
// write it) unless it decodes at the given size.
inline bool TakeScreenShot(const std::string& name, Picture& shot, int width, int height)
{
    const std::filesystem::path file =
        std::filesystem::path(sys::ProgramFile()).parent_path() / (name + ".bmp");
    std::string why;
    if (!kit::GetRenderer().SaveScreenShot(file.string(), false, 0, true, &why))
    {
        ADD_FAILURE() << "no screenshot: " << why;
        return false;
    }
    return DecodeBmp(vxtest::ReadFileBytes(file), shot) && shot.width == width && shot.height == height;
}

} // namespace apptest
