// A scrolling list in the program's frame on the headless kit, driven only
// by the kit backend's input script: ten items in a window of four rows,
// scrolled by the "next" button and by the slider's knob pressed down its
// track, each presented frame showing the pictures of the visible items in their rows.

#include "GuiFrameHarness.h"

#include "ge_baselib/BLClassFactory.h"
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
#include "ui/UIList.h"
#include "ui/UIManager.h"
#include "ui/UISlider.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using guiframe::Lower;

// A row showing the picture "base:itemN.dds" of its item over its width.
class PictureRow : public UIListElement
{
public:
    ~PictureRow() override { Release(); }
    const char* GetClassName() const override { return "UIFramePictureRow"; }
    void SetData(UIList* list, int32_t item, int32_t row, bool selected) override
    {
        Release();
        mPicture = BitmapManager::GetInstance()->LoadBitmap(
            BLWString(("base:item" + std::to_string(item) + ".dds").c_str()), 1, 2);
        UIListElement::SetData(list, item, row, selected);
    }
    int32_t Draw(const UIRenderState& parentState, int32_t order) override
    {
        if (mSleeping || mPicture == nullptr)
            return order;
        UIRenderState derived;
        DeriveState(parentState, derived);
        derived.DrawBitmap(mPicture, derived.GetLeft(), derived.GetTop(), GetWidth(), GetHeight(),
                           BLColor::White(), false);
        mPicture->SetLayer(order);
        return order + 1;
    }
    void HideDrawnObjects() override
    {
        if (mPicture != nullptr)
            mPicture->SetVisible(false);
    }

private:
    void Release()
    {
        if (mPicture != nullptr)
            BitmapManager::GetInstance()->ReleaseBitmap(mPicture);
        mPicture = nullptr;
    }
    ManagedBitmap* mPicture = nullptr;
};

class TenItems : public UIList
{
public:
    const char* GetElementClassName(int32_t) const override { return "UIFramePictureRow"; }
    int32_t GetItemCount() const override { return 10; }
};

class GuiListFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int32_t item = 0; item < 10; ++item)
            mGui.files["base:item" + std::to_string(item) + ".dds"] = vxtest::DdsHeader(32, 32);
        for (const char* name :
             {"base:btn.dds", "base:knob.dds", "base:gui/icons/cursor/cursor_default01.dds"})
            mGui.files[name] = vxtest::DdsHeader(16, 16);
        // frame 2: onto "next"; 3 and 5: clicks; 7: onto the knob; 8 to 11:
        // the button pressed in each frame (the script presses anew) while
        // the pointer goes down the track (the GUI sees a move a frame late)
        mGui.Start({{2, "Move=110;395"},
                    {3, "MouseLeft"},
                    {5, "MouseLeft"},
                    {7, "Move=390;224"},
                    {8, "MouseLeft"},
                    {9, "MouseLeft"},
                    {9, "Move=390;300"},
                    {10, "MouseLeft"},
                    {10, "Move=390;378"},
                    {11, "MouseLeft"}},
                   1024, 768, false,
                   []
                   {
                       static BLClassCreator<PictureRow> row("UIFramePictureRow");
                       BLClassFactory::GetInstance()->Register(&row);
                   });
    }
    void TearDown() override { mGui.Stop(); }

    // The items whose pictures the last frame presented, top to bottom.
    static std::vector<std::string> ShownItems()
    {
        std::map<float, std::string> byTop;
        for (const kit::Quad2D& quad : kit::GetRenderer().GetLastPresentedFrame().quads)
        {
            const std::string name = Lower(quad.texture);
            const size_t at = name.find("item");
            if (at != std::string::npos)
                byTop[quad.y1] = name.substr(at + 4, name.find('.', at) - at - 4);
        }
        std::vector<std::string> items;
        for (const auto& [top, item] : byTop)
            items.push_back(item);
        return items;
    }

    guiframe::Harness mGui;
};

TEST_F(GuiListFrameTest, TheNextButtonAndTheKnobScrollTheRows)
{
    // a list at (100, 100), 300 x 300: four rows of 70 from y 110, "next"
    // at its bottom left, a 20-wide slider on its right
    BLXmlDocument document;
    const BLWString text(
        "<List id='list' width='300' height='300'><element id='row' width='200' height='70'/>"
        "<prev id='prev' width='20' height='20'><normal image='base:btn.dds'/></prev>"
        "<next id='next' y='280' width='20' height='20'><normal image='base:btn.dds'/></next>"
        "<slider id='slider' x='280' y='20' width='20' height='260' orientation='v'>"
        "<normal image='base:knob.dds'/></slider></List>");
    document.Parse(text.GetText());
    ASSERT_FALSE(document.Error());
    auto* dialog = new UIContainer();
    dialog->SetRect(0, 0, 1024, 768);
    auto* list = new TenItems();
    dialog->AddChild(list);
    ASSERT_TRUE(list->LoadFromElement(*document.RootElement()));
    list->SetPos(100, 100);
    dialog->Attach(nullptr);

    EngineApp_cl app;
    std::vector<std::vector<std::string>> shown;
    for (int frame = 1; frame <= 12; ++frame)
    {
        ASSERT_TRUE(app.Run());
        shown.push_back(ShownItems());
    }
    using Rows = std::vector<std::string>;
    EXPECT_EQ(shown[0], (Rows{"0", "1", "2", "3"}));
    // two clicks on "next"
    EXPECT_EQ(shown[6], (Rows{"2", "3", "4", "5"}));
    // the knob taken to the track's end shows the last four
    EXPECT_EQ(shown[11], (Rows{"6", "7", "8", "9"}));
    EXPECT_EQ(list->GetFirstVisible(), 6);
    dialog->Detach();
    delete dialog;
}

} // namespace
