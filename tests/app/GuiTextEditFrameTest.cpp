// A text edit in the program's frame on the headless kit, driven only by
// the kit backend's input script: a click starts editing, two typed keys
// fill it, and the presented frame shows the typed glyphs and the cursor
// just after them.

#include "app/EngineApp.h"

#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "input/InputManager.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTexture.h"
#include "render/BitmapManager.h"
#include "render/CoreTime.h"
#include "render/TextManager.h"
#include "support/TestPictures.h"
#include "support/VxTest.h"
#include "ui/GuiFrame.h"
#include "ui/UIManager.h"
#include "ui/UITextEdit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

void SetSetting(const char* name, int32_t value)
{
    ConsoleVar* var = ConfigManager::GetInstance()->FindVar(name);
    ASSERT_NE(var, nullptr) << name;
    var->SetInt(value);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// ".def" font records: code, left, top, right, bottom (16 bits each).
void AppendEditGlyph(std::vector<uint8_t>& bytes, uint16_t code, int16_t left, int16_t right)
{
    for (const int32_t v : {int32_t(code), int32_t(left), 0, int32_t(right), 16})
    {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
}

// A clock standing still, so the cursor stays in its visible phase.
class StillClock : public ICoreTime
{
public:
    double GetCoreTime() const override { return 0.0; }
    float GetFrameDelta() const override { return 0.0f; }
    float GetMeanFrameDelta() const override { return 0.0f; }
};

class GuiTextEditFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit::Renderer& renderer = kit::GetRenderer();
        auto backend = std::make_unique<kit::HeadlessBackend>();
        const int64_t base = renderer.GetPolledFrameCount();
        const auto at = [base](int frame) { return std::to_string(base + frame); };
        // frame 2: onto the field; 4: a click; from 6: "a" and "b" typed
        ASSERT_TRUE(
            backend->SetInputScript(at(2) + ":Move=110;116," + at(4) + ":MouseLeft," + at(6) + ":Type=ab"));
        renderer.SetBackend(std::move(backend));
        kit::VideoConfig config;
        config.width = 1024;
        config.height = 768;
        ASSERT_TRUE(renderer.InitEngine(config)) << renderer.GetLastError();
        SetRunning(true);
        for (const char* name : {"r_xres", "r_xres_view"})
            SetSetting(name, 1024);
        for (const char* name : {"r_yres", "r_yres_view"})
            SetSetting(name, 768);
        for (const char* name : {"base:caret.dds", "base:gui/icons/cursor/cursor_default01.dds"})
            mFiles[name] = vxtest::DdsHeader(2, 16);
        std::vector<uint8_t> def;
        AppendEditGlyph(def, 'a', 0, 8);
        AppendEditGlyph(def, 'b', 8, 12);
        mFiles["base:fonts/t.def"] = def;
        mFiles["base:fonts/t.dds"] = vxtest::DdsHeader(64, 64);
        kit::SetFileReader(
            [this](const std::string& name, std::vector<uint8_t>& bytes)
            {
                const auto found = mFiles.find(Lower(name));
                if (found == mFiles.end())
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
        mOwnTexts = TextManager::GetInstance() == nullptr;
        if (mOwnTexts)
            TextManager::Create();
        SetCoreTimeSource(&mClock);
        ui_hardwarecursor.SetInt(0);
        ASSERT_TRUE(InitUIFramework());
        UIManager::GetInstance()->Start();
    }
    void TearDown() override
    {
        ShutdownGui();
        SetCoreTimeSource(nullptr);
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
    }

    static std::vector<kit::Quad2D> QuadsOf(const std::string& part)
    {
        std::vector<kit::Quad2D> found;
        for (const kit::Quad2D& quad : kit::GetRenderer().GetLastPresentedFrame().quads)
        {
            if (Lower(quad.texture).find(part) != std::string::npos)
                found.push_back(quad);
        }
        return found;
    }

    std::map<std::string, std::vector<uint8_t>> mFiles;
    StillClock mClock;
    bool mOwnBitmaps = false;
    bool mOwnTexts = false;
    vxtest::ScopedEnv mFrames{"VX_KIT_FRAMES", std::nullopt};
};

TEST_F(GuiTextEditFrameTest, TypedTextAndItsCursorShowInTheFrame)
{
    BLXmlDocument document;
    const BLWString text("<TextEdit id='name' width='200' height='32' font='base:Fonts/T' "
                         "cursorimage='base:caret.dds'/>");
    document.Parse(text.GetText());
    ASSERT_FALSE(document.Error());
    auto* dialog = new UIContainer();
    dialog->SetRect(0, 0, 1024, 768);
    auto* edit = new UITextEdit();
    dialog->AddChild(edit);
    ASSERT_TRUE(edit->LoadFromElement(*document.RootElement()));
    edit->SetRect(100, 100, 200, 32);
    dialog->Attach(nullptr);

    EngineApp_cl app;
    for (int frame = 1; frame <= 12; ++frame)
        ASSERT_TRUE(app.Run());
    EXPECT_TRUE(edit->IsEditing());
    EXPECT_EQ(std::u16string(edit->GetText().GetText()), u"ab");
    // the two glyphs from the field's left edge, centred in its height
    const std::vector<kit::Quad2D> glyphs = QuadsOf("fonts/t.dds");
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(std::min(glyphs[0].x1, glyphs[1].x1), 100.0f);
    EXPECT_FLOAT_EQ(glyphs[0].y1, 108.0f);
    // the cursor 1.8 past the text's 12, one line high, in front of it
    const std::vector<kit::Quad2D> caret = QuadsOf("caret.dds");
    ASSERT_EQ(caret.size(), 1u);
    EXPECT_FLOAT_EQ(caret[0].x1, 113.8f);
    EXPECT_FLOAT_EQ(caret[0].y1, 108.0f);
    EXPECT_FLOAT_EQ(caret[0].y2 - caret[0].y1, 16.0f);
    EXPECT_GT(caret[0].order, glyphs[0].order);
    dialog->Detach();
    delete dialog;
}

} // namespace
