#pragma once
// The desktop's test world: the toolkit started over the input manager,
// the kit's mouse and keyboard fed a frame at a time as a player gives
// them, the clock stepping 50 ms a frame; a recording listener on the
// desktop hears the background.

#include "XGUITestElements.h"
#include "XGUITestFixture.h"
#include "input/InputDevice.h"
#include "input/InputManager.h"
#include "input/MouseDevice.h"
#include "platform/kit/KitInput.h"
#include "platform/system/SysTime.h"
#include "xgui/XGUIDesktop.h"
#include "xgui/XGUIManager.h"

#include <functional>
#include <gtest/gtest.h>

namespace xguitest
{

inline uint32_t g_now = 0;
inline uint32_t Now()
{
    return g_now;
}

inline kit::Mouse& KitMouse()
{
    return kit::GetInputDeviceManager().GetMouse();
}
inline kit::Keyboard& KitKeys()
{
    return kit::GetInputDeviceManager().GetKeyboard();
}

constexpr int32_t kKeyA = 127;
constexpr int32_t kKeyAUmlaut = 207;

class XGUIDesktopTest : public xguitest::XGUITest
{
protected:
    void SetUp() override
    {
        XGUITest::SetUp();
        g_now = 100000;
        sys::SetTickCountSource(Now);
        GetInputDeviceHooks().tickCountMs = Now;
        GetInputDeviceHooks().frameTime = [] { return 0.0f; };
        KitKeys().Reset();
        KitMouse().Reset();
        ASSERT_TRUE(InitInput());
        ASSERT_TRUE(XGUIManager::Startup());
        mDesktop = XGUIDesktop::GetInstance();
        ASSERT_NE(mDesktop, nullptr);
        mDesktop->SetListener(&mBackground);
        // the pointer at rest in a corner no window covers
        Frame([] { KitMouse().SetPosition(1000.0f, 700.0f); });
        mBackground.events.clear();
    }

    void TearDown() override
    {
        XGUIManager::Shutdown();
        DestroyInput();
        KitKeys().Reset();
        KitMouse().Reset();
        GetInputDeviceHooks() = InputDeviceHooks();
        sys::SetTickCountSource(nullptr);
        XGUITest::TearDown();
    }

    // One frame: the kit's devices fed, the input devices stepped, the
    // toolkit's dispatch; 50 ms pass.
    void Frame(const std::function<void()>& feed = {})
    {
        KitMouse().BeginFrame();
        KitKeys().BeginFrame();
        if (feed)
            feed();
        InputManager* input = InputManager::GetInstance();
        input->GetPrimaryMouse()->Update();
        input->GetKeyboard()->Update();
        XGUIManager::GetInstance()->PollModal();
        g_now += 50;
    }
    void MoveTo(float x, float y)
    {
        Frame([&] { KitMouse().SetPosition(x, y); });
    }
    void Button(bool down)
    {
        Frame([&] { KitMouse().SetButtonDown(0, down); });
    }
    void ClickAt(float x, float y)
    {
        MoveTo(x, y);
        Button(true);
        Button(false);
    }
    void Key(int32_t code, bool down)
    {
        Frame([&] { KitKeys().SetKeyDown(code, down); });
    }
    void Tap(int32_t code)
    {
        Key(code, true);
        Key(code, false);
    }

    TestBox* Window(float x, float y, float w, float h, const char* name)
    {
        auto* window = new TestBox(XGUIRect{x, y, w, h}, name);
        mDesktop->AddChild(window);
        return window;
    }

    XGUIDesktop* mDesktop = nullptr;
    RecordingListener mBackground;
};

} // namespace xguitest
