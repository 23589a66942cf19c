// The SDL2 window backend on SDL's own off-screen video driver: it draws and
// reads back, and its event pump keeps a click behind quickly typed keys.

#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitRenderer.h"

#include "support/VxTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

// A name typed quickly and a click right after it, all in one poll's
// events: the click comes through only once the last letter has gone down,
// so that no letter lands where the click moved the focus.
TEST(KitGLWindow, AClickAfterQuicklyTypedKeysWaitsForTheLastKey)
{
    vxtest::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    vxtest::ScopedEnv frames{"VX_KIT_FRAMES", std::nullopt};
    kit::Renderer renderer;
    renderer.SetBackend(kit::CreateWindowBackend());
    kit::VideoConfig config;
    config.width = 64;
    config.height = 48;
    config.vsync = false;
    if (!renderer.InitEngine(config))
        GTEST_SKIP() << "no SDL2 OpenGL window here (" << renderer.GetLastError() << ")";
    kit::InputDeviceManager& input = kit::GetInputDeviceManager();
    struct Clicks : kit::MouseButtonListener
    {
        int poll = 0;
        int downAt = -1;
        int upAt = -1;
        void OnMouseButtonDown(int32_t button) override { downAt = button == 0 ? poll : downAt; }
        void OnMouseButtonUp(int32_t button) override { upAt = button == 0 ? poll : upAt; }
    } clicks;
    input.GetMouse().AddButtonListener(&clicks);
    while (renderer.PumpEvents() &&
           SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    {
    }
    auto key = [](SDL_Scancode code, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = code;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    auto button = [](bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    const SDL_Scancode typed[] = {SDL_SCANCODE_M, SDL_SCANCODE_E, SDL_SCANCODE_D};
    for (SDL_Scancode code : typed)
    {
        key(code, true);
        key(code, false);
    }
    button(true);
    button(false);
    const int32_t last = kit::FindKeyCode("D");
    ASSERT_GE(last, 0);
    int lastDownAt = -1;
    for (clicks.poll = 0; clicks.poll < 10; ++clicks.poll)
    {
        renderer.PumpEvents();
        if (lastDownAt < 0 && input.GetKeyboard().IsKeyDown(last))
            lastDownAt = clicks.poll;
    }
    input.GetMouse().RemoveButtonListener(&clicks);
    renderer.DeInitEngine();
    // one letter goes down a poll, and the click follows the last one
    EXPECT_EQ(lastDownAt, 2);
    EXPECT_GE(clicks.downAt, lastDownAt);
    EXPECT_GE(clicks.upAt, clicks.downAt);
}

TEST(KitGLWindow, TheWindowBackendDrawsAndReadsBackThroughSdl)
{
    // SDL2's own off-screen video driver, asked for by name, stands in for a
    // display
    vxtest::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    vxtest::ScopedEnv frames{"VX_KIT_FRAMES", std::nullopt};
    kit::Renderer renderer;
    renderer.SetBackend(kit::CreateWindowBackend());
    kit::VideoConfig config;
    config.width = 64;
    config.height = 48;
    config.vsync = false;
    if (!renderer.InitEngine(config))
        GTEST_SKIP() << "no SDL2 OpenGL window here (" << renderer.GetLastError() << ")";
    EXPECT_STREQ(renderer.GetBackend()->GetName(), "window");
    EXPECT_TRUE(renderer.PumpEvents());
    renderer.DrawSolidQuad(8, 8, 24, 20, 0xFF0000FFu);
    renderer.UpdateScreen();
    kit::Image picture;
    ASSERT_TRUE(renderer.GetBackend()->ReadBackBuffer(picture));
    ASSERT_EQ(picture.width, 64);
    ASSERT_EQ(picture.height, 48);
    // the quad's red at its middle, the cleared black beside it
    auto near = [&](int x, int y, int r, int g, int b)
    {
        const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 3];
        return std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2;
    };
    EXPECT_TRUE(near(16, 14, 255, 0, 0));
    EXPECT_TRUE(near(40, 30, 0, 0, 0));
    renderer.DeInitEngine();
}
