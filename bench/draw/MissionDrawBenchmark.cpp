// Times the real program drawing a scene off-screen at a given size (EGL on
// the machine's OpenGL driver), every frame drawn. Not a test:
// scripts/bench-draw.sh runs it in a program folder of its own beside the
// kit's test scene. The scenes:
//   mission1  the "mission 1" command, Return on the loading page, the
//             opening cut-scene run to its end, then the timed frames of
//             the storm's rain in the player's view
//   freeplay  the "freeplay 4100_fp1.k7m" command, Return on the order
//             menu, then the timed frames of the player's view at the
//             freeplay's start (the incidents' draws from a fixed seed)
//
//   mission_draw_benchmark [SCENE] [WIDTHxHEIGHT [FRAMES]]
//       (default mission1 1280x720 600)
//
// Prints frames per second by wall time and the CPU time a frame (the main
// thread's and the whole process's, the rasteriser's threads included)
// against the goal of 30 frames a second on two cores, in the rows of the
// world benchmark's table (figure | value | goal | verdict), then each
// pass's driver time and the fragments it wrote for each screen pixel (its
// overdraw); fails when the backend did not draw every timed frame's
// picture.

#include "app/GameApp.h"
#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/EMission.h"
#include "ge_baselib/CommandManager.h"
#include "gui/front/QorLoadingPage.h"
#include "gui/hud/QorOrderMenu.h"
#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitRenderer.h"
#include "platform/system/SysTime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// Brings the scene to its first timed frame; false when it does not come.
bool Reach(Run& run, const std::string& scene)
{
    if (!run.Frames(10))
        return false;
    if (scene == "mission1")
    {
        return CommandManager::GetInstance()->Execute("mission 1") &&
               run.FramesUntil([] { return CQorLoadingPage::IsShown(); }) && Mission() != nullptr &&
               run.Key("Return", [] { return !CQorLoadingPage::IsShown(); }) && run.FramesUntil(Playing) &&
               run.Frames(30);
    }
    // the freeplay's incidents draw from the tick count at its start
    sys::SetTickCountSource([] { return 123456u; });
    CQorOrderMenu* menu = nullptr;
    const bool started =
        CommandManager::GetInstance()->Execute("freeplay 4100_fp1.k7m") &&
        run.FramesUntil([&]
                        { return (menu = CQorOrderMenu::GetInstance()) != nullptr && menu->IsAttached(); }) &&
        run.Key("Return", [&] { return EFreeplay::GetController() != nullptr && !menu->IsSleeping(); });
    sys::SetTickCountSource(nullptr);
    return started && run.Frames(30);
}

int main(int argc, char** argv)
{
    std::string scene = "mission1";
    int arg = 1;
    if (argc > arg && (std::strcmp(argv[arg], "mission1") == 0 || std::strcmp(argv[arg], "freeplay") == 0))
        scene = argv[arg++];
    int width = 1280;
    int height = 720;
    int frames = 600;
    if (argc > arg && std::sscanf(argv[arg], "%dx%d", &width, &height) != 2)
    {
        std::fprintf(stderr, "usage: %s [mission1|freeplay] [WIDTHxHEIGHT [FRAMES]]\n", argv[0]);
        return 2;
    }
    if (argc > arg + 1)
        frames = std::atoi(argv[arg + 1]);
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
    const std::string name = scene == "mission1" ? "mission 1" : "freeplay on 4100_fp1";
    if (!Reach(run, scene))
    {
        Run::Fail(name + " did not come to the player's view");
        run.Stop();
        return 1;
    }

    kit::RenderBackend* backend = kit::GetRenderer().GetBackend();
    const int64_t drawn0 = backend != nullptr ? backend->GetPicturesDrawn() : 0;
    if (backend != nullptr)
        backend->SetPassTiming(true);
    const double wall0 = Seconds(CLOCK_MONOTONIC);
    const double thread0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    bool ok = run.Frames(frames);
    const double wall = Seconds(CLOCK_MONOTONIC) - wall0;
    const double thread = Seconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
    const double process = Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
    const int64_t drawn = backend != nullptr ? backend->GetPicturesDrawn() - drawn0 : 0;
    std::vector<kit::PassTime> passes;
    if (backend != nullptr)
        backend->GetPassTimes(passes);
    run.Stop();
    if (!ok)
        return Run::Fail("the program ended during the timed frames"), 1;
    if (drawn != frames)
    {
        return Run::Fail("the backend drew " + std::to_string(drawn) + " pictures in " +
                         std::to_string(frames) + " frames"),
               1;
    }

    // the goal: 30 frames a second on two cores, so at most two cores'
    // 33.3 ms of CPU a frame for the whole process
    const double processMs = process * 1000.0 / frames;
    const std::string what = name + " drawn at " + std::to_string(width) + "x" + std::to_string(height);
    std::printf("figure | value | goal | verdict\n");
    std::printf("%s, frames per second by wall time | %.1f | - | -\n", what.c_str(), frames / wall);
    std::printf("%s, CPU a frame, process (main thread) | %.1f ms (%.1f ms) | <= 66.7 ms "
                "(30 frames a second on two cores) | %s\n",
                what.c_str(), processMs, thread * 1000.0 / frames,
                processMs <= 2000.0 / 30.0 ? "met" : "missed");
    std::printf("%s, frames a second on two cores by CPU | %.1f | >= 30 | %s\n", what.c_str(),
                2000.0 / std::max(processMs, 1e-9), processMs <= 2000.0 / 30.0 ? "met" : "missed");
    // where the pixels go: the driver's time of each pass (with llvmpipe the
    // rasteriser threads' CPU time, summed over them)
    double passMs = 0.0;
    for (const kit::PassTime& pass : passes)
        passMs += pass.pictures > 0 ? pass.gpuMs / static_cast<double>(pass.pictures) : 0.0;
    for (const kit::PassTime& pass : passes)
    {
        if (pass.pictures == 0)
            continue;
        const double ms = pass.gpuMs / static_cast<double>(pass.pictures);
        // the overdraw: fragments written a frame for each pixel of the screen
        const double overdraw = static_cast<double>(pass.samples) / static_cast<double>(pass.pictures) /
                                (static_cast<double>(width) * static_cast<double>(height));
        std::printf(
            "%s, pass \"%s\", GPU a frame (share), fragments a screen pixel | %.2f ms (%.1f %%), %.2f | - "
            "| -\n",
            what.c_str(), pass.name, ms, passMs > 0.0 ? 100.0 * ms / passMs : 0.0, overdraw);
    }
    if (!passes.empty())
        std::printf("%s, passes timed | %lld of %d frames | - | -\n", what.c_str(),
                    static_cast<long long>(passes.front().pictures), frames);
    return 0;
}
