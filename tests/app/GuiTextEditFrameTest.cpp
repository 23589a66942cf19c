// A text edit in the program's frame on the headless kit, driven only by
// the kit backend's input script: a click starts editing, two typed keys
// fill it, and the presented frame shows the typed glyphs and the cursor
// just after them.

#include "GuiFrameHarness.h"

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

using guiframe::AppendGlyph;
using guiframe::QuadsOf;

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
        for (const char* name : {"base:caret.dds", "base:gui/icons/cursor/cursor_default01.dds"})
            mGui.files[name] = vxtest::DdsHeader(2, 16);
        std::vector<uint8_t> def;
        AppendGlyph(def, 'a', 0, 8);
        AppendGlyph(def, 'b', 8, 12);
        mGui.files["base:fonts/t.def"] = def;
        mGui.files["base:fonts/t.dds"] = vxtest::DdsHeader(64, 64);
        SetCoreTimeSource(&mClock);
        // frame 2: onto the field; 4: a click; from 6: "a" and "b" typed
        mGui.Start({{2, "Move=110;116"}, {4, "MouseLeft"}, {6, "Type=ab"}}, 1024, 768, true);
    }
    void TearDown() override
    {
        mGui.Stop();
        SetCoreTimeSource(nullptr);
    }

    StillClock mClock;
    guiframe::Harness mGui;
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
