// A sample dialog file in the program's frame on the headless kit, at two
// screen sizes, driven only by the kit backend's input script: its
// picture, two texts, two buttons and modal background show where the
// layout puts them (its GUI units scaled to the screen), resting the
// pointer on a button shows its tooltip, and a click on the close button
// takes the dialog off the next frame.

#include "GuiFrameHarness.h"

#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/FSDevice.h"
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
#include "ui/UIEvents.h"
#include "ui/UIManager.h"
#include "ui/UIModalDialog.h"
#include "ui/UIRenderState.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

const char kSampleDialog[] =
    "<dialog version='1' id='sample' bgimage='base:bg.dds' bgcolor='000000:80'>"
    "<StaticBitmap id='pic' left='100' top='80' width='64' height='48' image='base:pic.dds' "
    "imagecolor='FF0000'/>"
    "<StaticText id='title' font='base:Fonts/T' text='AB' left='100' top='140' width='200' height='20'"
    " textHAlign='left'/>"
    "<StaticText id='body' font='base:Fonts/T' text='BAB' left='100' top='170' width='200' height='20'"
    " textHAlign='left'/>"
    "<Button id='ok' left='300' top='80' width='64' height='32' tooltip='AB'><normal "
    "image='base:ok.dds'/></Button>"
    "<Button id='close' left='400' top='80' width='64' height='32'><normal image='base:x.dds'/></Button>"
    "</dialog>";

using guiframe::AppendGlyph;
using guiframe::QuadsOf;

// The sample dialog, closed by its close button.
class SampleDialog : public UIModalDialog
{
public:
    bool Create() override { return Load(path.c_str()); }
    bool OnEvent(const UIEvent& event) override
    {
        if (event.GetType() == kUIEventPress && event.GetSource() != nullptr &&
            BLString::EqualsNoCase(event.GetSource()->GetId(), BLString("close")))
        {
            Detach();
            return true;
        }
        return UIModalDialog::OnEvent(event);
    }
    std::string path;
};

class FrameClock : public ICoreTime
{
public:
    double GetCoreTime() const override { return 0.0; }
    float GetFrameDelta() const override { return 0.05f; }
};

class GuiDialogFrameTest : public ::testing::TestWithParam<std::pair<int32_t, int32_t>>
{
protected:
    void SetUp() override
    {
        const auto [width, height] = GetParam();
        for (const char* name : {"base:pic.dds", "base:bg.dds", "base:ok.dds", "base:x.dds", "base:tip.dds",
                                 "base:gui/Icons/cursor/cursor_default01.dds"})
            mGui.files[guiframe::Lower(name)] = vxtest::DdsHeader(32, 32);
        std::vector<uint8_t> def;
        AppendGlyph(def, 'A', 0, 8);
        AppendGlyph(def, 'B', 8, 12);
        mGui.files["base:fonts/t.def"] = def;
        mGui.files["base:fonts/t.dds"] = vxtest::DdsHeader(64, 64);
        mOwnFileSystem = BLFileSystem::GetInstance() == nullptr;
        if (mOwnFileSystem)
            BLFileSystem::Create();
        mLocal = std::make_unique<FSDeviceLocal>();
        mDir.Write("sample.xml", kSampleDialog);
        mDialog.path = FSDevice::FromOsPath((mDir.Path() / "sample.xml").string()).ToNarrow().GetText();
        SetCoreTimeSource(&mClock);
        mFade = ui_tooltipfadetime.GetFloat();
        ui_tooltipfadetime.SetFloat(0.1f);
        // frame 2: the pointer onto "ok" (GUI units 310, 90); frame 8: onto
        // "close" (410, 90); frame 10: a left click. The script moves in
        // pixels.
        const auto at = [w = width, h = height](int32_t x, int32_t y)
        { return "Move=" + std::to_string(x * w / 1024) + ";" + std::to_string(y * h / 768); };
        mGui.Start({{2, at(310, 90)}, {8, at(410, 90)}, {10, "MouseLeft"}}, width, height, true);
        ASSERT_FALSE(HasFatalFailure());
        UIManager::GetInstance()->SetupTooltip(BLWString(u"base:Fonts/T"), BLColor::White(), 10.0f, 0.0f,
                                               24.0f, 24.0f, BLWString(u"base:tip.dds"),
                                               BLColor(uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(191)),
                                               3.0f, 0.0f);
    }
    void TearDown() override
    {
        mGui.Stop();
        SetCoreTimeSource(nullptr);
        ui_tooltipfadetime.SetFloat(mFade);
        mLocal.reset();
        if (mOwnFileSystem)
            BLFileSystem::Destroy();
    }

    // The glyphs drawn inside the element's screen rectangle.
    int32_t GlyphsIn(const char* id)
    {
        auto* element = static_cast<UIElement*>(mDialog.FindById(BLString(id)));
        if (element == nullptr)
            return -1;
        UIRenderState state;
        element->GetRenderState(state);
        float x = 0, y = 0, w = 0, h = 0;
        state.GetScreenRect(x, y, w, h);
        // the rectangle is in GUI units, the glyphs' quads in pixels
        const float x2 = UIVirtualToScreenX(x + w);
        const float y2 = UIVirtualToScreenY(y + h);
        x = UIVirtualToScreenX(x);
        y = UIVirtualToScreenY(y);
        w = x2 - x;
        h = y2 - y;
        int32_t count = 0;
        for (const kit::Quad2D& quad : QuadsOf("t.dds"))
            count += quad.x1 >= x && quad.x2 <= x + w && quad.y1 >= y && quad.y2 <= y + h ? 1 : 0;
        return count;
    }

    guiframe::Harness mGui;
    vxtest::TempDir mDir;
    std::unique_ptr<FSDeviceLocal> mLocal;
    SampleDialog mDialog;
    FrameClock mClock;
    bool mOwnFileSystem = false;
    float mFade = 0.8f;
};

TEST_P(GuiDialogFrameTest, TheSampleDialogShowsHoversWithATooltipAndClosesOnItsButton)
{
    const auto [width, height] = GetParam();
    mDialog.Attach(nullptr);
    ASSERT_NE(mDialog.GetParent(), nullptr);
    EngineApp_cl app;
    for (int32_t frame = 1; frame <= 7; ++frame)
        ASSERT_TRUE(app.Run());

    // the modal background over the whole screen, behind everything
    const std::vector<kit::Quad2D> background = QuadsOf("bg.dds");
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0].x1, 0.0f);
    EXPECT_EQ(background[0].y1, 0.0f);
    EXPECT_EQ(background[0].x2, static_cast<float>(width));
    EXPECT_EQ(background[0].y2, static_cast<float>(height));
    // the picture at its rectangle in its colour
    const std::vector<kit::Quad2D> picture = QuadsOf("pic.dds");
    ASSERT_EQ(picture.size(), 1u);
    const float sx = static_cast<float>(width) / 1024.0f;
    const float sy = static_cast<float>(height) / 768.0f;
    EXPECT_FLOAT_EQ(picture[0].x1, 100.0f * sx);
    EXPECT_FLOAT_EQ(picture[0].y1, 80.0f * sy);
    EXPECT_FLOAT_EQ(picture[0].x2, 164.0f * sx);
    EXPECT_FLOAT_EQ(picture[0].y2, 128.0f * sy);
    EXPECT_EQ(picture[0].color, BLColor(uint8_t(255), uint8_t(0), uint8_t(0)).ToRGBA());
    EXPECT_GT(picture[0].order, background[0].order);
    // each text's glyphs inside its box
    EXPECT_EQ(GlyphsIn("title"), 2);
    EXPECT_EQ(GlyphsIn("body"), 3);
    // the pointer rests on "ok": its tooltip near the pointer
    const std::vector<kit::Quad2D> tip = QuadsOf("tip.dds");
    ASSERT_EQ(tip.size(), 1u);
    // offset 24 less margin 3 from the pointer's pixel, the text's 12 units
    // and two margins wide, all GUI units scaled to the screen
    const float pointerX = static_cast<float>(310 * width / 1024);
    const float pointerY = static_cast<float>(90 * height / 768);
    EXPECT_NEAR(tip[0].x1, pointerX + (24.0f - 3.0f) * sx, 0.01f);
    EXPECT_NEAR(tip[0].y1, pointerY + (24.0f - 3.0f) * sy, 0.01f);
    EXPECT_NEAR(tip[0].x2 - tip[0].x1, (12.0f + 2.0f * 3.0f) * sx, 0.01f);

    for (int32_t frame = 8; frame <= 12; ++frame)
        ASSERT_TRUE(app.Run());
    EXPECT_EQ(mDialog.GetParent(), nullptr);
    EXPECT_TRUE(QuadsOf("pic.dds").empty());
    EXPECT_TRUE(QuadsOf("bg.dds").empty());
    EXPECT_TRUE(QuadsOf("ok.dds").empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, GuiDialogFrameTest,
                         ::testing::Values(std::make_pair(1024, 768), std::make_pair(1920, 1080)));

} // namespace
