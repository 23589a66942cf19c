/*
 * Gives each test a fresh input manager and drives it through simulated kit keys and buttons. A
 * test changes the kit's state with SetKey or KitMouse, then Frame sets the time and runs Update,
 * which carries the change to the bound handlers. Those append to g_calls, which tests compare in
 * order. The kit, the hooks and the recorder are global, so SetUp resets them before InitInput,
 * and TearDown destroys the manager before restoring the hooks.
 */
#pragma once
// The input manager made as the program makes it (InitInput: the mouse, then
// the keyboard), with clocks the test steps and handlers that record what
// they are called with.

#include "ge_baselib/ConsoleCapture.h"
#include "input/InputDevice.h"
#include "input/InputManager.h"
#include "input/MouseDevice.h"
#include "platform/kit/KitInput.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace inputtest
{

using Calls = std::vector<std::pair<std::string, float>>;

// The handlers are plain functions without access to the fixture, so their record has to be
// global.
inline Calls g_calls;
inline float g_frameTime = 0.0f;
inline uint32_t g_ticks = 0;

inline void RecordA(float v)
{
    g_calls.emplace_back("A", v);
}
inline void RecordB(float v)
{
    g_calls.emplace_back("B", v);
}
inline void RecordFixed(float v)
{
    g_calls.emplace_back("fixed", v);
}

inline kit::Keyboard& KitKeys()
{
    return kit::GetInputDeviceManager().GetKeyboard();
}
inline kit::Mouse& KitMouse()
{
    return kit::GetInputDeviceManager().GetMouse();
}

class InputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_frameTime = 0.0f;
        g_ticks = 10000;
        InputDeviceHooks& hooks = GetInputDeviceHooks();
        hooks.frameTime = [] { return g_frameTime; };
        hooks.tickCountMs = [] { return g_ticks; };
        KitKeys().Reset();
        KitMouse().Reset();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests can use the
        // pointers below unchecked.
        ASSERT_TRUE(InitInput());
        mInput = InputManager::GetInstance();
        ASSERT_NE(mInput, nullptr);
        mKeyboard = mInput->GetKeyboard();
        mMouse = mInput->GetPrimaryMouse();
        ASSERT_NE(mKeyboard, nullptr);
        ASSERT_NE(mMouse, nullptr);
        mInput->RegisterAction(BLString("ZoomIn"), RecordA);
        mInput->RegisterAction(BLString("Other"), RecordB);
    }
    void TearDown() override
    {
        DestroyInput();
        KitKeys().Reset();
        KitMouse().Reset();
        GetInputDeviceHooks() = InputDeviceHooks();
    }

    void SetKey(const char* name, bool down) const { KitKeys().SetKeyDown(kit::FindKeyCode(name), down); }
    // One frame of the given length.
    void Frame(float seconds = 0.0f) const
    {
        // With the default length of zero no time passes, so a held key cannot come due for a
        // repeat.
        g_frameTime = seconds;
        mInput->Update();
    }
    // Down in one frame, up in the next.
    void Tap(const char* name) const
    {
        SetKey(name, true);
        Frame();
        SetKey(name, false);
        Frame();
    }

    // Constructed before SetUp runs, so tests call Forget before comparing whole captures.
    vxtest::ConsoleCapture mConsole;
    InputManager* mInput = nullptr;
    KeyboardDevice* mKeyboard = nullptr;
    MouseDevice* mMouse = nullptr;
};

} // namespace inputtest
