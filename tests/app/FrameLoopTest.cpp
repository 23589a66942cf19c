/*
 * Steps the engine's frame loop one frame at a time and checks what ends it, what a frame presents
 * and which systems a tick reaches. Tests that look at presented frames build a HeadlessKit first
 * and then call EngineApp_cl::Run or draw directly, while tests of the tick alone build
 * GameSystems and call GameApp_cl::GameTick without starting a renderer. The renderer, the running
 * flag, the profiling display and the signal handlers belong to the whole process, so fixtures and
 * tests put them back before they end.
 */
#include "app/GameApp.h"
#include "app/QuitSignals.h"

#include "game/controller/Game.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/world/ECrosshair.h"
#include "gui/front/QORInterface.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitProfiling.h"
#include "platform/kit/KitRenderer.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// The kit running headless, without the rest of the start-up. The renderer
// lives as long as the process; starting its engine starts the count of
// presented frames again, so a test counts from the frames presented once
// the engine is up.
struct HeadlessKit
{
    HeadlessKit()
    {
        kit::Renderer& renderer = kit::GetRenderer();
        renderer.SetBackend(std::make_unique<kit::HeadlessBackend>());
        kit::VideoConfig config;
        config.width = 32;
        config.height = 16;
        EXPECT_TRUE(renderer.InitEngine(config)) << renderer.GetLastError();
        presentedBefore = renderer.GetPresentedFrameCount();
        SetRunning(true);
    }
    ~HeadlessKit()
    {
        kit::GetRenderer().DeInitEngine();
        // The renderer outlives this object, so a limit left by one test would cut short the loop
        // of a later one.
        kit::GetRenderer().SetFrameLimit(0);
        SetRunning(false);
    }

    // Frames presented since this kit started.
    int64_t Presented() const { return kit::GetRenderer().GetPresentedFrameCount() - presentedBefore; }

    int64_t presentedBefore = 0;

    // Members are initialised before the constructor's body runs, so this override is already in
    // place when InitEngine is called, and it lasts until the destructor's body has finished.
    vxtest::ScopedEnv frames{"VX_KIT_FRAMES", std::nullopt};
};

// Creates the three singletons a game tick works on and destroys them in reverse order. The
// pointers are plain views: the static Destroy calls end the objects, so nothing may use them
// after this goes out of scope.
struct GameSystems
{
    GameSystems()
    {
        game = QOR::Game::Create();
        scene = EScene::Create();
        gui = QORInterface::Create();
    }
    ~GameSystems()
    {
        QORInterface::Destroy();
        EScene::Destroy();
        QOR::Game::Destroy();
    }

    QOR::Game* game;
    EScene* scene;
    QORInterface* gui;
};

} // namespace

// The quit request is noticed by the Run that follows it: that call still presents its frame,
// raising the count from 1 to 2, and then returns false with the running flag cleared.
TEST(FrameLoop, AQuitRequestEndsTheLoopAfterTheFrameIsPresented)
{
    HeadlessKit kit;
    EngineApp_cl app;
    EXPECT_TRUE(app.Run());
    EXPECT_EQ(kit.Presented(), 1);
    RequestQuit();
    EXPECT_FALSE(app.Run());
    EXPECT_EQ(kit.Presented(), 2);
    EXPECT_FALSE(IsRunning());
}

// Switching the world's visibility arms a one-time skip. The first Run uses it up and presents
// nothing yet still returns true; the second presents normally.
TEST(FrameLoop, TheFrameThatSwitchesTheWorldIsNotDrawn)
{
    HeadlessKit kit;
    EngineApp_cl app;
    app.SetWorldShown(true);
    EXPECT_TRUE(app.Run());
    EXPECT_EQ(kit.Presented(), 0);
    EXPECT_FALSE(app.IsSkipRenderOnce());
    EXPECT_TRUE(app.Run());
    EXPECT_EQ(kit.Presented(), 1);
}

TEST(FrameLoop, TheFrameLimitEndsTheLoop)
{
    HeadlessKit kit;
    // the limit counts every frame the renderer presented
    kit::GetRenderer().SetFrameLimit(kit.presentedBefore + 3);
    EngineApp_cl app;
    int frames = 0;
    // With a limit of three, the first two calls return true and the third presents its frame but
    // returns false, so frames stops at 2 while 3 were presented. The bound of 10 keeps a limit
    // that fails to work from hanging the test.
    while (app.Run() && frames < 10)
        ++frames;
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(kit.Presented(), 3);
}

TEST(FrameLoop, TheMainMenuHoldsTheGameAndTheWorldButNotTheEditor)
{
    GameSystems systems;
    GameApp_cl app;
    systems.gui->ShowMainMenu();
    app.SetWorldShown(true);
    EXPECT_TRUE(app.GameTick());
    EXPECT_EQ(systems.game->GetFrameCount(), 0);
    EXPECT_EQ(systems.scene->GetTickCount(), 0);
    // The tick itself overrides the flag set to true above, and sets it again once the menu is
    // hidden.
    EXPECT_FALSE(app.IsWorldShown());

    systems.gui->GetMainMenu().Hide();
    EXPECT_TRUE(app.GameTick());
    EXPECT_EQ(systems.game->GetFrameCount(), 1);
    EXPECT_EQ(systems.scene->GetTickCount(), 1);
    EXPECT_TRUE(app.IsWorldShown());

    // a full-screen video hides the world but the game goes on
    systems.gui->GetVideoDialog().Show();
    app.GameTick();
    EXPECT_FALSE(app.IsWorldShown());
    EXPECT_EQ(systems.game->GetFrameCount(), 2);
}

TEST(FrameLoop, TheRouteFinderGetsOneSliceAFrameFromTheController)
{
    GameSystems systems;
    ERouteFinder* router = ERouteFinder::Create();
    GameApp_cl app;
    systems.gui->GetMainMenu().Hide();
    // Only the growth from here is compared, so the test does not depend on the count the router
    // starts with.
    const int32_t before = router->GetUpdateCount();
    // the world tick's step after the scene only draws the searches
    app.GameTick();
    app.GameTick();
    EXPECT_EQ(router->GetUpdateCount(), before + 2);
    // behind the main menu the controller does not run: no slice
    systems.gui->ShowMainMenu();
    app.GameTick();
    EXPECT_EQ(router->GetUpdateCount(), before + 2);
    ERouteFinder::Destroy();
}

// The key's state is read on each draw, not its press: two draws with the key held flip the
// overlay to hidden and back, and a draw after the release leaves it alone.
TEST(FrameLoop, ScrollLockFlipsTheOverlayOnEveryFrameItIsHeld)
{
    HeadlessKit kit;
    EngineApp_cl app;
    kit::Keyboard& keyboard = kit::GetInputDeviceManager().GetKeyboard();
    keyboard.SetKeyDown(kit::FindKeyCode("ScrollLock"), true);
    app.DrawOverlay();
    EXPECT_TRUE(app.IsOverlayHidden());
    app.DrawOverlay();
    EXPECT_FALSE(app.IsOverlayHidden());
    // Pressed by name but released by constant, so the last check also fails if the two stand for
    // different keys.
    keyboard.SetKeyDown(kit::kKeyCodeScrollLock, false);
    app.DrawOverlay();
    EXPECT_FALSE(app.IsOverlayHidden());
}

TEST(FrameLoop, TheProfilingDisplayIsUpdatedEveryFrameAndRecordedLikeOther2DOutput)
{
    HeadlessKit kit;
    kit::Profiling& profiling = kit::GetProfiling();
    profiling.Reset();
    kit::Renderer& renderer = kit::GetRenderer();

    // hidden: a frame carries none of its lines, but the frame updates it
    EngineApp_cl app;
    EXPECT_TRUE(app.Run());
    EXPECT_EQ(profiling.GetUpdateCount(), 1);
    EXPECT_TRUE(renderer.GetLastPresentedFrame().texts.empty());

    // two frames in one second after the first: 2 frames per second
    profiling.Reset();
    profiling.SetTextColor(0xFFFFFF00u);
    profiling.Update(10.0);
    profiling.Update(10.5);
    profiling.Update(11.0);
    EXPECT_FLOAT_EQ(profiling.GetFrameRate(), 2.0f);
    struct Case
    {
        bool shown;
        bool frameRate;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {false, true, {"2.0 fps"}},
        {true, false, {"profiling 1/4: frame", "frame 500.00 ms, 2.0 fps"}},
        {true, true, {"2.0 fps", "profiling 1/4: frame", "frame 500.00 ms, 2.0 fps"}},
    };
    // The rate stays at 2.0 and the frame time at 500 ms throughout, because the times fed above
    // are not added to. The frame rate line and the page switch independently, and the rate comes
    // first when both are on.
    for (const Case& c : cases)
    {
        if (c.shown)
            profiling.Show();
        else
            profiling.Hide();
        // There is only a toggle and no setter, so the current state must be checked first.
        if (profiling.IsFrameRateShown() != c.frameRate)
            profiling.ToggleFrameRate();
        // Presents directly instead of through Run, which would update the display with another
        // time and change the expected numbers.
        renderer.UpdateScreen();
        const std::vector<kit::Text2D>& texts = renderer.GetLastPresentedFrame().texts;
        // Stops here on a mismatch, since the loop below indexes the expected lines by the
        // position of the drawn ones.
        ASSERT_EQ(texts.size(), c.lines.size());
        for (size_t i = 0; i < texts.size(); ++i)
        {
            EXPECT_EQ(texts[i].text, c.lines[i]);
            EXPECT_EQ(texts[i].color, 0xFFFFFF00u);
        }
    }
    profiling.Reset();
}

TEST(FrameLoop, AQuitSignalEndsTheLoopLikeAClosedWindowAndASecondOneEndsTheProcess)
{
    HeadlessKit kit;
    InstallQuitSignals();
    EngineApp_cl app;
    EXPECT_TRUE(app.Run());
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(IsQuitSignalled());
    EXPECT_FALSE(app.Run());
    EXPECT_FALSE(IsRunning());
    ResetQuitSignals();

    // Runs in a child process, because the second SIGINT is meant to kill it. Exit code 0 is
    // reached only if both signals were survived, and that fails the expectation.
    EXPECT_EXIT(
        {
            InstallQuitSignals();
            std::raise(SIGINT);
            std::raise(SIGINT);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
    // Signal handling is process-wide, so the default actions are restored for the tests that
    // follow.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}

TEST(FrameLoop, TheCrosshairIsDrawnOnlyInFramesWhileItIsShown)
{
    HeadlessKit kit;
    kit::Renderer& renderer = kit::GetRenderer();
    renderer.AddContext(&kit::GetMainRenderContext(), "main", 0.0f);
    EScene* scene = EScene::Create();
    EngineApp_cl app;
    // frames before the crosshair exists draw without it
    EXPECT_TRUE(app.Run());
    // Must hold before contexts[0] is read, here and in the checks below.
    ASSERT_EQ(renderer.GetLastPresentedFrame().contexts.size(), 1u);
    const int32_t without = renderer.GetLastPresentedFrame().contexts[0].meshObjects;

    ECrosshair* crosshair = scene->GetCrosshair();
    crosshair->SetShown(1);
    EXPECT_TRUE(app.Run());
    // Looked at after a frame has run: shown gives a mask with all bits set and one more mesh
    // object than the baseline, hidden gives 0 and the baseline again.
    EXPECT_EQ(crosshair->GetMeshObject()->GetVisibleBitmask(), 0xFFFFFFFFu);
    EXPECT_EQ(renderer.GetLastPresentedFrame().contexts[0].meshObjects, without + 1);

    crosshair->SetShown(0);
    EXPECT_TRUE(app.Run());
    EXPECT_EQ(crosshair->GetMeshObject()->GetVisibleBitmask(), 0u);
    EXPECT_EQ(renderer.GetLastPresentedFrame().contexts[0].meshObjects, without);

    // The context was added to a renderer that outlives the test, so it is taken off again here.
    renderer.RemoveContext(&kit::GetMainRenderContext());
    EScene::Destroy();
}
