// Times the real program drawing mission 1 off-screen at a given size (EGL
// on the machine's OpenGL driver), every frame drawn: the application in
// game mode, the "mission 1" command, Return on the loading page, the
// opening cut-scene run to its end, then the timed frames of the storm's
// rain in the player's view. Not a test: scripts/bench-draw.sh runs it in a
// program folder of its own beside the kit's test scene.
//
//   mission_draw_benchmark [WIDTHxHEIGHT [FRAMES]]   (default 1280x720, 600)
//
// Prints frames per second by wall time and the CPU time a frame (the main
// thread's and the whole process's, the rasteriser's threads included)
// against the goal of 30 frames a second on two cores, in the rows of the
// world benchmark's table (figure | value | goal | verdict).

#include "app/GameApp.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "ge_baselib/CommandManager.h"
#include "gui/front/QorLoadingPage.h"
#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitRenderer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace
{

double Seconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// frames a load or the cut-scene may take at most
constexpr int kLongLimit = 20000;

class Run
{
public:
    explicit Run(kit::HeadlessBackend* script) : mScript(script) {}

    bool Start() { return mApp.InitApp(GameApp_cl::kModeGame) || Fail(mApp.GetStartupError()); }
    void Stop() { mApp.DeInitApp(); }

    bool FramesUntil(const std::function<bool()>& condition, int limit = kLongLimit)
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
    bool Frames(int count)
    {
        int done = 0;
        return FramesUntil([&] { return done++ >= count; });
    }
    // The key two frames on, then the condition.
    bool Key(const char* key, const std::function<bool()>& condition)
    {
        const int64_t at = kit::GetRenderer().GetPolledFrameCount() + 2;
        if (!mScript->SetInputScript(std::to_string(at) + ":" + key))
            return Fail(std::string("bad key ") + key);
        return Frames(4) && FramesUntil(condition);
    }

    static bool Fail(const std::string& why)
    {
        std::fprintf(stderr, "mission_draw_benchmark: %s\n", why.c_str());
        return false;
    }

private:
    GameApp_cl mApp;
    kit::HeadlessBackend* mScript;
};

EMission* Mission()
{
    QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetMission() : nullptr;
}

bool Playing()
{
    QOR::Game* game = QOR::Game::GetInstance();
    EMission* mission = Mission();
    return game != nullptr && game->IsPlaying() && !game->IsPaused() && mission != nullptr &&
           !mission->GetCutsceneController().IsCutsceneRunning();
}

} // namespace

int main(int argc, char** argv)
{
    int width = 1280;
    int height = 720;
    int frames = 600;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2)
    {
        std::fprintf(stderr, "usage: %s [WIDTHxHEIGHT [FRAMES]]\n", argv[0]);
        return 2;
    }
    if (argc > 2)
        frames = std::atoi(argv[2]);
    if (width < 1 || height < 1 || frames < 1)
        return 2;

    // the desktop and the frame clock from the environment (the script sets
    // them), the start-up videos' clicks, every frame drawn
    auto input = std::make_unique<kit::HeadlessBackend>();
    std::string error;
    if (!kit::Renderer::ConfigureFromEnvironment(*input, error))
        return Run::Fail(error), 1;
    input->SetDesktop(kit::VideoMode{width, height, 32, 60});
    if (!input->SetInputScript("1:MouseLeft,3:MouseLeft,5:MouseLeft", error))
        return Run::Fail(error), 1;
    kit::HeadlessBackend* script = input.get();
    kit::GetRenderer().SetBackend(
        kit::CreateOffscreenBackend(std::move(input), kit::OffscreenDrawing::kEveryFrame));

    Run run(script);
    if (!run.Start())
        return 1;
    bool ok = run.Frames(10) && CommandManager::GetInstance()->Execute("mission 1") &&
              run.FramesUntil([] { return CQorLoadingPage::IsShown(); }) && Mission() != nullptr &&
              run.Key("Return", [] { return !CQorLoadingPage::IsShown(); }) && run.FramesUntil(Playing) &&
              run.Frames(30);
    if (!ok)
    {
        Run::Fail("mission 1 did not come to the player's view");
        run.Stop();
        return 1;
    }

    const double wall0 = Seconds(CLOCK_MONOTONIC);
    const double thread0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    ok = run.Frames(frames);
    const double wall = Seconds(CLOCK_MONOTONIC) - wall0;
    const double thread = Seconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
    const double process = Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
    run.Stop();
    if (!ok)
        return Run::Fail("the program ended during the timed frames"), 1;

    // the goal: 30 frames a second on two cores, so at most two cores'
    // 33.3 ms of CPU a frame for the whole process
    const double processMs = process * 1000.0 / frames;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::printf("figure | value | goal | verdict\n");
    std::printf("mission 1 drawn at %s, frames per second by wall time | %.1f | - | -\n", size.c_str(),
                frames / wall);
    std::printf("mission 1 drawn at %s, CPU a frame, process (main thread) | %.1f ms (%.1f ms) | <= 66.7 ms "
                "(30 frames a second on two cores) | %s\n",
                size.c_str(), processMs, thread * 1000.0 / frames,
                processMs <= 2000.0 / 30.0 ? "met" : "missed");
    std::printf("mission 1 drawn at %s, frames a second on two cores by CPU | %.1f | >= 30 | %s\n",
                size.c_str(), 2000.0 / std::max(processMs, 1e-9),
                processMs <= 2000.0 / 30.0 ? "met" : "missed");
    return 0;
}
