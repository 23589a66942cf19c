#pragma once
// The program's frame on the headless kit with the GUI running, for tests
// that drive it only through the kit backend's input script: the engine at
// a screen size, the kit's file reads served from a map of files, the input
// devices and manager, the bitmap (and, when asked, text) manager, the
// software cursor and the started UI framework. Stop undoes it all.

#include "app/EngineApp.h"

#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "input/InputManager.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTexture.h"
#include "render/BitmapManager.h"
#include "render/TextManager.h"
#include "support/VxTest.h"
#include "ui/GuiFrame.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace guiframe
{

inline void SetSetting(const char* name, int32_t value)
{
    ConsoleVar* var = ConfigManager::GetInstance()->FindVar(name);
    ASSERT_NE(var, nullptr) << name;
    var->SetInt(value);
}

inline std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// ".def" font records: code, left, top, right, bottom (16 bits each).
inline void AppendGlyph(std::vector<uint8_t>& bytes, uint16_t code, int16_t left, int16_t right)
{
    for (const int32_t v : {int32_t(code), int32_t(left), 0, int32_t(right), 16})
    {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
}

// The presented quads whose texture name holds the part.
inline std::vector<kit::Quad2D> QuadsOf(const std::string& part)
{
    std::vector<kit::Quad2D> found;
    for (const kit::Quad2D& quad : kit::GetRenderer().GetLastPresentedFrame().quads)
    {
        if (Lower(quad.texture).find(part) != std::string::npos)
            found.push_back(quad);
    }
    return found;
}

class Harness
{
public:
    // An input script item: the frame, counted from the first frame after
    // the start, and what happens in it ("MouseLeft", "Move=X;Y" ...).
    using ScriptItem = std::pair<int, std::string>;

    // The kit's file reads find these (names in lower case).
    std::map<std::string, std::vector<uint8_t>> files;

    // Starts everything; a failure is the test's. `beforeStart` runs after
    // the framework's classes are registered and before the manager starts.
    void Start(const std::vector<ScriptItem>& script, int32_t width, int32_t height, bool withTexts,
               const std::function<void()>& beforeStart = nullptr)
    {
        kit::Renderer& renderer = kit::GetRenderer();
        auto backend = std::make_unique<kit::HeadlessBackend>();
        // the renderer's frame numbers go on over the tests of the program
        const int64_t base = renderer.GetPolledFrameCount();
        std::string text;
        for (const auto& [frame, item] : script)
            text += (text.empty() ? "" : ",") + std::to_string(base + frame) + ":" + item;
        ASSERT_TRUE(backend->SetInputScript(text)) << text;
        renderer.SetBackend(std::move(backend));
        kit::VideoConfig config;
        config.width = width;
        config.height = height;
        ASSERT_TRUE(renderer.InitEngine(config)) << renderer.GetLastError();
        mEngine = true;
        SetRunning(true);
        for (const char* name : {"r_xres", "r_xres_view"})
            SetSetting(name, width);
        for (const char* name : {"r_yres", "r_yres_view"})
            SetSetting(name, height);
        kit::SetFileReader(
            [this](const std::string& name, std::vector<uint8_t>& bytes)
            {
                const auto found = files.find(Lower(name));
                if (found == files.end())
                    return false;
                bytes = found->second;
                return true;
            });
        kit::GetInputDeviceManager().GetKeyboard().Init(0, false);
        kit::GetInputDeviceManager().GetMouse().Init(0, false, false);
        kit::GetInputDeviceManager().GetMouse().SetPosition(0.0f, 0.0f);
        ASSERT_TRUE(InitInput());
        mOwnBitmaps = BitmapManager::GetInstance() == nullptr;
        if (mOwnBitmaps)
            BitmapManager::Create();
        mOwnTexts = withTexts && TextManager::GetInstance() == nullptr;
        if (mOwnTexts)
            TextManager::Create();
        ui_hardwarecursor.SetInt(0);
        ASSERT_TRUE(InitUIFramework());
        if (beforeStart)
            beforeStart();
        UIManager::GetInstance()->Start();
    }

    void Stop()
    {
        if (!mEngine)
            return;
        ShutdownGui();
        ui_hardwarecursor.SetInt(1);
        if (mOwnTexts)
            TextManager::Destroy();
        if (mOwnBitmaps)
            BitmapManager::Destroy();
        DestroyInput();
        kit::GetInputDeviceManager().GetKeyboard().DeInit();
        kit::GetInputDeviceManager().GetMouse().DeInit();
        kit::GetInputDeviceManager().GetMouse().Reset();
        kit::SetFileReader(nullptr);
        kit::GetTextureManager().Clear();
        for (const char* name : {"r_xres", "r_yres", "r_xres_view", "r_yres_view"})
            SetSetting(name, 0);
        kit::GetRenderer().DeInitEngine();
        SetRunning(false);
        mEngine = false;
    }

private:
    bool mEngine = false;
    bool mOwnBitmaps = false;
    bool mOwnTexts = false;
    vxtest::ScopedEnv mFrames{"VX_KIT_FRAMES", std::nullopt};
};

} // namespace guiframe
