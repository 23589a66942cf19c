#pragma once
// Tests of the app test program that run as the real program: the parent
// copies the staged program folder, puts the test program in its bin folder
// and starts one of its tests there in a child process with a home of its
// own; the child's half starts the application in game mode and runs its
// frames until a condition holds. Several children may run at once (each
// in its own folders), e.g. a host and a client of one network game.

#include "BmpPicture.h"
#include "ProgramTestHome.h"
#include "ScreenRect.h"
#include "app/GameApp.h"
#include "game/router/ERouteFinder.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/CommandManager.h"
#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTimer.h"
#include "platform/system/SysFolders.h"
#include "platform/system/SysPath.h"
#include "platform/system/SysTime.h"
#include "support/OffscreenGL.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace apptest
{

// Set in a child's environment: its tests run instead of skipping.
inline constexpr const char* kChildVariable = "VX_TEST_CHILD";

// The screen most children run at. A test file takes it by a
// using-declaration rather than a constant of its own: two files that define
// the same private name cannot share a unity batch.
inline constexpr int kWidth = 1024;
inline constexpr int kHeight = 768;

// One child run: its program folder and home, kept until the object goes.
// Once a child has finished, Start may run another (or the same test
// again) in the same folders, as a player starts the program again.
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
        // a child started again after the last one ended runs the same
        // program folder on the same user folders: the program started anew
        std::filesystem::path binary;
        if (!mBinaryName.empty())
            binary = program / "bin" / mBinaryName;
        else
        {
            std::string why;
            binary = CopyProgramWithSelf(program, why);
            if (binary.empty())
            {
                ADD_FAILURE() << why;
                return false;
            }
            mBinaryName = binary.filename().string();
        }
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

    // Waits for the child; its exit status (0 when its test passed or
    // skipped, -1 when it did not end normally or not within the bound,
    // which stops it). A failed child's standard error and log become the
    // parent's failure; a child that skipped for want of off-screen OpenGL
    // skips the parent as well.
    int Finish(std::chrono::seconds bound = std::chrono::seconds(1200))
    {
        if (mPid < 0)
            return -1;
        const int status = WaitExitWithin(mPid, bound);
        mPid = -1;
        if (status == 0)
        {
            const std::string errors = vxtest::ReadFileBytes(mHome.Errors());
            const std::string mark = std::string(vxtest::kNoOffscreen) + ": ";
            const size_t note = errors.find(mark);
            if (note != std::string::npos)
            {
                const size_t from = note + mark.size();
                vxtest::EndWithoutOffscreen(errors.substr(from, errors.find('\n', from) - from));
            }
        }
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

// Runs the child's half that the filter names ("Suite.Test" or "Suite.*")
// in a program folder of its own on the backend at the desktop size, with
// extra environment variables when given; its exit status (-1 when the
// folder could not be made) and standard error.
inline int RunBackendChild(const std::string& filter, const std::string& backend, int width, int height,
                           std::string& errors, std::chrono::seconds bound = std::chrono::seconds(900),
                           const std::map<std::string, std::string>& extra = {})
{
    ProgramHome home;
    const std::filesystem::path program = home.dir.Path() / "program";
    std::string why;
    const std::filesystem::path binary = CopyProgramWithSelf(program, why);
    if (binary.empty())
    {
        ADD_FAILURE() << why;
        return -1;
    }
    std::map<std::string, std::string> env = ChildRunEnv(home, backend, width, height, "");
    env.insert({{kChildVariable, "1"}});
    for (const auto& [name, value] : extra)
        env[name] = value;
    const int status = WaitExitWithin(
        SpawnProgram(binary.string(), env, {"--gtest_filter=" + filter}, home.Errors()), bound);
    errors = vxtest::ReadFileBytes(home.Errors());
    return status;
}

// The named variables this program's environment sets, with their values,
// to pass on to a child's (a trace, a folder for copies of its shots).
inline std::map<std::string, std::string> EnvironmentPassedOn(std::initializer_list<const char*> names)
{
    std::map<std::string, std::string> passed;
    for (const char* name : names)
        if (const char* value = std::getenv(name))
            passed[name] = value;
    return passed;
}

// The same off-screen with pictures, or headless (the clicks and states
// still run, the pictures are left out) when there is no off-screen OpenGL
// here; its exit status and standard error.
inline int RunPictureChild(const std::string& filter, int width, int height, std::string& errors,
                           std::chrono::seconds bound = std::chrono::seconds(900),
                           const std::map<std::string, std::string>& extra = {})
{
    const int status = RunBackendChild(filter, "offscreen", width, height, errors, bound, extra);
    if (status != 0 && vxtest::SaysOffscreenCannotStart(errors))
    {
        // under CI a missing driver fails the test here
        vxtest::NoteWithoutOffscreen(errors);
        return RunBackendChild(filter, "headless", width, height, errors, bound, extra);
    }
    return status;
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

// The child's half with the kit's input given step by step: the backend
// the environment names (off-screen with pictures, or headless), whose
// input script is set anew when a step comes, so that each click, key or
// typed text goes in then and the step waits on its effect, never on a
// count of frames. Without off-screen OpenGL here the child skips. The
// program starts in game mode, or in the editor's when a test sets mMode
// in its constructor.
class ScriptedChildTest : public ::testing::Test
{
protected:
    // frames a click or key may take to have its effect
    static constexpr int kStepLimit = 300;
    // frames a load, a cut-scene or a dialog's opening may take
    static constexpr int kLongLimit = 6000;

    void SetUp() override
    {
        if (std::getenv(kChildVariable) == nullptr)
            GTEST_SKIP() << "runs in the child that its parent test starts";
        // the backend of the environment, keeping its script's headless
        // half: each key and click goes into the script when its step comes
        std::unique_ptr<kit::HeadlessBackend> input = MakeInputBackend();
        std::string error;
        ASSERT_TRUE(kit::Renderer::ConfigureFromEnvironment(*input, error)) << error;
        mScript = input.get();
        const char* backend = std::getenv("VX_KIT_BACKEND");
        mPictures = backend != nullptr && std::string(backend) == "offscreen";
        if (mPictures)
            kit::GetRenderer().SetBackend(kit::CreateOffscreenBackend(std::move(input)));
        else
            kit::GetRenderer().SetBackend(std::move(input));
        if (!mApp.InitApp(mMode))
        {
            const std::string why = mApp.GetStartupError();
            if (mPictures && mSkipWithoutOffscreen && vxtest::SaysOffscreenCannotStart(why))
            {
                // on standard error too, where the parent finds it
                std::cerr << vxtest::kNoOffscreen << ": " << why << std::endl;
                return vxtest::EndWithoutOffscreen(why);
            }
            FAIL() << why;
        }
        mStarted = true;
        // past the start-up videos' clicks
        ASSERT_TRUE(Frames(10));
    }

    void TearDown() override
    {
        if (mStarted)
            mApp.DeInitApp();
    }

    static int64_t Frame() { return kit::GetRenderer().GetPolledFrameCount(); }

    // Frames until the condition holds; false when it did not within the
    // limit or the program ended.
    bool FramesUntil(const std::function<bool()>& condition, int limit = kLongLimit)
    {
        for (int frame = 0; frame < limit; ++frame)
        {
            if (condition())
                return true;
            if (frame % 100 == 99)
                OnWaiting();
            if (!mApp.Run())
            {
                mEnded = true;
                return false;
            }
        }
        return condition();
    }
    bool Frames(int count)
    {
        const int64_t end = Frame() + count;
        return FramesUntil([end] { return Frame() >= end; });
    }

    // Script items from the next frames on: {N, ITEM} is ITEM N frames
    // after the next one; the frame of the first item.
    int64_t Input(const std::vector<std::pair<int, std::string>>& items)
    {
        const int64_t at = Frame() + 2;
        std::string script;
        for (const auto& [offset, item] : items)
            script += (script.empty() ? "" : ",") + std::to_string(at + offset) + ":" + item;
        EXPECT_TRUE(mScript->SetInputScript(script)) << script;
        return at;
    }
    // The frames until the input given from `at` on (its last item `span`
    // frames later) has been read and `done` holds.
    bool After(int64_t at, int span, const std::function<bool()>& done, int limit = 0)
    {
        return FramesUntil([&] { return Frame() > at + span && done(); }, limit > 0 ? limit : mStepLimit);
    }
    bool Key(const char* key, const std::function<bool()>& done) { return After(Input({{0, key}}), 1, done); }
    // Keys held while another is pressed and let go.
    bool Chord(const std::vector<std::string>& held, const std::string& key,
               const std::function<bool()>& done)
    {
        std::vector<std::pair<int, std::string>> items;
        for (const std::string& name : held)
            items.emplace_back(0, "Down=" + name);
        items.emplace_back(2, key);
        for (const std::string& name : held)
            items.emplace_back(5, "Up=" + name);
        return After(Input(items), 5, done);
    }
    // A left click at the pixel, the pointer back at rest, then the frames
    // until the click has had its effect.
    bool ClickAt(int x, int y, const std::function<bool()>& done, int limit = 0)
    {
        const int64_t at = Input({{0, "Move=" + std::to_string(x) + ";" + std::to_string(y)},
                                  {2, "MouseLeft"},
                                  {4, "Move=" + std::to_string(mRestX) + ";" + std::to_string(mRestY)}});
        return After(at, 5, done, limit);
    }
    bool Click(const UIElement* target, const std::function<bool()>& done, int limit = 0)
    {
        if (target == nullptr)
        {
            ADD_FAILURE() << "nothing to click";
            return false;
        }
        // the pointer is in pixels, the layouts in GUI units
        const Rect rect = PixelRect(target);
        return ClickAt(rect.CentreX(), rect.CentreY(), done, limit);
    }
    // The letters typed one every second frame.
    bool Type(const std::string& text, const std::function<bool()>& done)
    {
        return After(Input({{0, "Type=" + text}}), 2 * static_cast<int>(text.size()), done);
    }

    // Called every hundred frames of a wait.
    virtual void OnWaiting() {}
    // The headless half of the backend, which reads the input script.
    virtual std::unique_ptr<kit::HeadlessBackend> MakeInputBackend()
    {
        return std::make_unique<kit::HeadlessBackend>();
    }

    // frames a click or key may take to have its effect, unless the step
    // names its own limit
    int mStepLimit = kStepLimit;
    // a child whose parent runs it again headless without off-screen OpenGL
    // fails instead of skipping
    bool mSkipWithoutOffscreen = true;
    // where the pointer rests between clicks
    int mRestX = 1000;
    int mRestY = 10;
    int32_t mMode = GameApp_cl::kModeGame;
    GameApp_cl mApp;
    bool mStarted = false;
    bool mPictures = false;
    // the program's frame loop ended
    bool mEnded = false;
    kit::HeadlessBackend* mScript = nullptr;
};

// The engine timer's clock in a stepped run, and with it the program's
// core time (its core timer reads the engine timer): the system's clock
// until the run begins its steps, from then on a time that moves only by
// the steps it is given. It goes on from where the system's clock stood,
// so nothing timed before (a slide, a fade, a mission timer) sees it jump.
class RunClock
{
public:
    double Now() const { return mStepping ? mStepped : SystemSeconds(); }
    void BeginSteps()
    {
        if (mStepping)
            return;
        mStepped = SystemSeconds();
        mStepping = true;
    }
    void Step(double seconds)
    {
        if (mStepping)
            mStepped += seconds;
    }

private:
    static double SystemSeconds()
    {
        return static_cast<double>(sys::PerformanceCounter()) /
               static_cast<double>(sys::PerformanceFrequency());
    }

    double mStepped = 0.0;
    bool mStepping = false;
};

// The headless half of a backend that calls the run back after each poll
// of its input script: what the run gives the devices there comes after
// they began their frame and before the program's input step reads them.
class PolledBackend : public kit::HeadlessBackend
{
public:
    void SetPolled(std::function<void()> polled) { mPolled = std::move(polled); }
    bool PollEvents(kit::InputDeviceManager& input, int64_t frame) override
    {
        const bool open = kit::HeadlessBackend::PollEvents(input, frame);
        if (mPolled)
            mPolled();
        return open;
    }

private:
    std::function<void()> mPolled;
};

// A ScriptedChildTest that goes over, when the run says, to the way the
// game's input runs drive the program: the engine timer, and so the core
// time, 50 ms on at every frame the program polls (also the frames a load
// draws itself), the route finder on a clock of fixed steps, and the kit's
// mouse and keys set straight in a frame besides the script. Until then the
// program runs on the system's clock. The program's own frame loop runs
// throughout, so it draws, animates and simulates as it always does.
class SteppedChildTest : public ScriptedChildTest
{
protected:
    static constexpr int kFramesPerSecond = 20;
    static constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;
    // the route finder's clock moves this far on every read
    static constexpr double kRouterStep = 0.006;

    void SetUp() override
    {
        // the clock is the timer's from before the program starts, so that
        // the steps later move nothing back
        kit::GetTimer().SetClockSource([this] { return mClock.Now(); });
        ScriptedChildTest::SetUp();
    }

    void TearDown() override
    {
        if (mStarted)
        {
            if (ERouteFinder* router = ERouteFinder::GetInstance())
                router->SetClock(ERouteFinder::Clock());
        }
        ScriptedChildTest::TearDown();
        if (mPolledBackend != nullptr)
            mPolledBackend->SetPolled(nullptr);
        kit::GetTimer().SetClockSource(nullptr);
    }

    std::unique_ptr<kit::HeadlessBackend> MakeInputBackend() override
    {
        auto backend = std::make_unique<PolledBackend>();
        backend->SetPolled([this] { OnPolled(); });
        mPolledBackend = backend.get();
        return backend;
    }

    // From the next frame on: the clocks in steps.
    void BeginSteps()
    {
        mClock.BeginSteps();
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->SetClock([this] { return mRouterTime += kRouterStep; });
    }

    static kit::Mouse& Mouse() { return kit::GetInputDeviceManager().GetMouse(); }
    static kit::Keyboard& Keys() { return kit::GetInputDeviceManager().GetKeyboard(); }

    // One frame of the program's loop; `feed` (may be empty) sets the
    // mouse and keys once the devices began the frame. False when the
    // program ended.
    bool PlayFrame(const std::function<void()>& feed)
    {
        mFeed = feed;
        const bool running = mApp.Run();
        mFeed = nullptr;
        if (!running)
            mEnded = true;
        return running;
    }

    // A left click given straight to the mouse at the middle of the
    // target: the pointer there, the button down and up, the pointer back
    // at rest, one frame each; then the frames until the click had its
    // effect.
    bool ClickByDevices(const UIElement* target, const std::function<bool()>& done, int limit = 0)
    {
        if (target == nullptr)
        {
            ADD_FAILURE() << "nothing to click";
            return false;
        }
        const Rect rect = PixelRect(target);
        const float x = static_cast<float>(rect.CentreX());
        const float y = static_cast<float>(rect.CentreY());
        const float restX = static_cast<float>(mRestX);
        const float restY = static_cast<float>(mRestY);
        const bool fed = PlayFrame([&] { Mouse().SetPosition(x, y); }) &&
                         PlayFrame([] { Mouse().SetButtonDown(0, true); }) &&
                         PlayFrame([] { Mouse().SetButtonDown(0, false); }) &&
                         PlayFrame([&] { Mouse().SetPosition(restX, restY); });
        return fed && FramesUntil(done, limit > 0 ? limit : mStepLimit);
    }

private:
    void OnPolled()
    {
        mClock.Step(kFrameSeconds);
        std::function<void()> feed;
        feed.swap(mFeed);
        if (feed)
            feed();
    }

    RunClock mClock;
    double mRouterTime = 0.0;
    std::function<void()> mFeed;
    PolledBackend* mPolledBackend = nullptr;
};

// The child's screenshot of the last shown frame, as the renderer writes it
// beside the program: false (with a failure when the renderer could not
// write it) unless it decodes at the given size.
// The child's own log so far: its lines about files of the game's own data
// that could not be opened and text ids without a text, one an indented
// line; empty when there are none.
inline std::string DataFaultsOfThisRun()
{
    const char16_t* log = fs_logfile.GetWideText().GetText();
    std::string faults;
    for (const std::string& line : DataFaults(FileLines(sys::Utf16ToUtf8(log != nullptr ? log : u""))))
        faults += "\n  " + line;
    return faults;
}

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
