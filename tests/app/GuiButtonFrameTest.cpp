// A button and the software cursor in the program's frame on the headless
// kit, driven only by the kit backend's input script: the frame loop's
// input and GUI steps hover, press and release the button, and each
// presented frame shows the look of its state at its rectangle and the
// cursor where the pointer was moved.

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
#include "support/TestPictures.h"
#include "support/VxTest.h"
#include "ui/GuiFrame.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using guiframe::Lower;

class GuiButtonFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name :
             {"base:n.dds", "base:h.dds", "base:p.dds", "base:gui/Icons/cursor/cursor_default01.dds"})
            mGui.files[Lower(name)] = vxtest::DdsHeader(32, 32);
        // frame 2: the pointer onto the button; frame 4: a left click;
        // frame 6: the pointer off it
        mGui.Start({{2, "Move=220;160"}, {4, "MouseLeft"}, {6, "Move=600;400"}}, 1024, 768, false);
    }
    void TearDown() override { mGui.Stop(); }

    // The presented quad whose texture name holds the part, or null.
    static const kit::Quad2D* QuadOf(const std::string& part)
    {
        for (const kit::Quad2D& quad : kit::GetRenderer().GetLastPresentedFrame().quads)
        {
            if (Lower(quad.texture).find(part) != std::string::npos)
                return &quad;
        }
        return nullptr;
    }

    guiframe::Harness mGui;
};

TEST_F(GuiButtonFrameTest, TheButtonShowsTheLookOfItsStateAndTheCursorFollowsThePointer)
{
    BLXmlDocument document;
    const BLWString text("<GeneralButton id='test' width='64' height='32'><normal image='base:n.dds'/>"
                         "<highlighted image='base:h.dds'/><pressed image='base:p.dds'/></GeneralButton>");
    document.Parse(text.GetText());
    ASSERT_FALSE(document.Error());
    auto* dialog = new UIContainer();
    dialog->SetRect(0, 0, 1024, 768);
    auto* button = new UIGeneralButton();
    dialog->AddChild(button);
    ASSERT_TRUE(button->LoadFromElement(*document.RootElement()));
    button->SetRect(200, 150, 64, 32);
    dialog->Attach(nullptr);

    struct Frame
    {
        const char* look;
        int32_t state;
        float cursorX, cursorY;
    };
    // the software cursor takes the pointer's position at the end of the
    // GUI step, so the hover follows a move one frame later
    const Frame frames[] = {
        {"n.dds", kUIStateNormal, 0, 0},          {"n.dds", kUIStateNormal, 220, 160},
        {"h.dds", kUIStateHighlighted, 220, 160}, {"p.dds", kUIStatePressed, 220, 160},
        {"h.dds", kUIStateHighlighted, 220, 160}, {"h.dds", kUIStateHighlighted, 600, 400},
        {"n.dds", kUIStateNormal, 600, 400},
    };
    EngineApp_cl app;
    int32_t number = 0;
    for (const Frame& f : frames)
    {
        ++number;
        ASSERT_TRUE(app.Run());
        EXPECT_EQ(button->GetState(), f.state) << "frame " << number;
        // the look of the state, and no other, at the button's rectangle
        const kit::Quad2D* look = QuadOf(f.look);
        ASSERT_NE(look, nullptr) << "frame " << number;
        EXPECT_EQ(look->x1, 200.0f) << "frame " << number;
        EXPECT_EQ(look->y1, 150.0f);
        EXPECT_EQ(look->x2, 264.0f);
        EXPECT_EQ(look->y2, 182.0f);
        for (const char* other : {"n.dds", "h.dds", "p.dds"})
        {
            if (std::string(other) != f.look)
            {
                EXPECT_EQ(QuadOf(other), nullptr) << other << " in frame " << number;
            }
        }
        // the cursor's picture stands where the pointer is, in front
        const kit::Quad2D* cursor = QuadOf("cursor_default01");
        ASSERT_NE(cursor, nullptr) << "frame " << number;
        EXPECT_EQ(cursor->x1, f.cursorX) << "frame " << number;
        EXPECT_EQ(cursor->y1, f.cursorY) << "frame " << number;
        EXPECT_GT(cursor->order, look->order);
    }
    dialog->Detach();
    delete dialog;
}

} // namespace
