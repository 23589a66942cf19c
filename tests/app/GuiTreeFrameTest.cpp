// A GUI element tree in the program's frame: a layout with a nested
// container, a define and two overlapping pictures, attached to the GUI
// manager's root, is updated and drawn by one frame of the application on
// the headless kit, and the presented frame shows each picture in its
// rectangle with the front one drawn over the other.

#include "app/EngineApp.h"

#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTexture.h"
#include "render/BitmapManager.h"
#include "support/VxTest.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// A picture of one colour over the element's rectangle, through a managed
// bitmap of the bitmap manager.
class FramePicture : public UIElement
{
public:
    FramePicture()
    {
        auto texture =
            std::make_shared<kit::Texture>("gui-test-white", 4, 4, kit::TextureFormat::Rgba8, false);
        mBitmap = BitmapManager::GetInstance()->CreateFromTexture(texture);
    }
    ~FramePicture() override { BitmapManager::GetInstance()->ReleaseBitmap(mBitmap); }

    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override
    {
        if (context.IsEmpty() && BLWString::CompareNoCase(name, u"color") == 0)
        {
            mColor.FromString(value);
            return true;
        }
        return UIElement::ProcessAttribute(context, name, value);
    }
    const char* GetClassName() const override { return "UIFramePicture"; }
    int32_t Draw(const UIRenderState& parentState, int32_t order) override
    {
        UIRenderState derived;
        DeriveState(parentState, derived);
        derived.DrawBitmap(mBitmap, derived.GetLeft(), derived.GetTop(), GetWidth(), GetHeight(), mColor,
                           true);
        mBitmap->SetLayer(order);
        return order + 1;
    }
    void HideDrawnObjects() override { mBitmap->SetVisible(false); }

private:
    ManagedBitmap* mBitmap = nullptr;
    BLColor mColor;
};

class FrameBox : public UIContainer
{
public:
    const char* GetClassName() const override { return "UIFrameBox"; }
};

void SetSetting(const char* name, int32_t value)
{
    ConsoleVar* var = ConfigManager::GetInstance()->FindVar(name);
    ASSERT_NE(var, nullptr) << name;
    var->SetInt(value);
}

// The kit headless at the virtual screen's size, with the managers the
// frame draws the tree through.
class GuiTreeFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit::Renderer& renderer = kit::GetRenderer();
        renderer.SetBackend(std::make_unique<kit::HeadlessBackend>());
        kit::VideoConfig config;
        config.width = 1024;
        config.height = 768;
        ASSERT_TRUE(renderer.InitEngine(config)) << renderer.GetLastError();
        SetRunning(true);
        for (const char* name : {"r_xres", "r_xres_view"})
            SetSetting(name, 1024);
        for (const char* name : {"r_yres", "r_yres_view"})
            SetSetting(name, 768);

        static BLClassCreator<FramePicture> picture("UIFramePicture");
        static BLClassCreator<FrameBox> box("UIFrameBox");
        BLClassFactory::GetInstance()->Register(&picture);
        BLClassFactory::GetInstance()->Register(&box);
        mOwnBitmaps = BitmapManager::GetInstance() == nullptr;
        if (mOwnBitmaps)
            BitmapManager::Create();
        UIManager::Create();
        UIManager::GetInstance()->Start();
    }
    void TearDown() override
    {
        UIManager::Destroy();
        if (mOwnBitmaps)
            BitmapManager::Destroy();
        for (const char* name : {"r_xres", "r_yres", "r_xres_view", "r_yres_view"})
            SetSetting(name, 0);
        kit::GetRenderer().DeInitEngine();
        SetRunning(false);
    }

    bool mOwnBitmaps = false;
    vxtest::ScopedEnv mFrames{"VX_KIT_FRAMES", std::nullopt};
};

// The group is no full-screen parent, so the pictures' "x" and "y" are
// pixel offsets and their origins stay (0, 0), where drawn positions and hit
// tests agree.
const char* const kLayout =
    "<FrameBox id=\"sample\" width=\"1024\" height=\"768\">"
    "  <Define id=\"panel\" width=\"300\" height=\"200\"/>"
    "  <FrameBox id=\"group\" width=\"1000\" height=\"700\">"
    "    <FramePicture id=\"front\" x=\"100\" y=\"100\" color=\"ff0000\" call=\"panel\"/>"
    "    <FramePicture id=\"back\" x=\"250\" y=\"200\" color=\"0000ff\" call=\"panel\"/>"
    "  </FrameBox>"
    "</FrameBox>";

const kit::Quad2D* QuadOfColor(const std::vector<kit::Quad2D>& quads, uint32_t color)
{
    for (const kit::Quad2D& quad : quads)
        if (quad.color == color)
            return &quad;
    return nullptr;
}

TEST_F(GuiTreeFrameTest, TheFrameDrawsTheAttachedLayoutFrontChildOnTop)
{
    BLXmlDocument document;
    const BLWString text(kLayout);
    document.Parse(text.GetText());
    ASSERT_FALSE(document.Error());
    auto* sample = new FrameBox();
    ASSERT_TRUE(sample->LoadFromElement(*document.RootElement()));
    sample->Attach(nullptr);
    ASSERT_EQ(UIManager::GetInstance()->GetRoot().GetFirstChild(), sample);

    EngineApp_cl app;
    ASSERT_TRUE(app.Run());
    const std::vector<kit::Quad2D>& quads = kit::GetRenderer().GetLastPresentedFrame().quads;

    const kit::Quad2D* red = QuadOfColor(quads, BLColor(uint8_t(255), uint8_t(0), uint8_t(0)).ToRGBA());
    const kit::Quad2D* blue = QuadOfColor(quads, BLColor(uint8_t(0), uint8_t(0), uint8_t(255)).ToRGBA());
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    struct Case
    {
        const kit::Quad2D* quad;
        float x1, y1, x2, y2;
    };
    for (const Case& c : {Case{red, 100, 100, 400, 300}, Case{blue, 250, 200, 550, 400}})
    {
        EXPECT_EQ(c.quad->x1, c.x1);
        EXPECT_EQ(c.quad->y1, c.y1);
        EXPECT_EQ(c.quad->x2, c.x2);
        EXPECT_EQ(c.quad->y2, c.y2);
        EXPECT_EQ(c.quad->texture, "gui-test-white");
    }
    // the first child is in front: drawn after the one behind it, and hit
    // first where the two overlap
    EXPECT_GT(red->order, blue->order);
    UIManager& gui = *UIManager::GetInstance();
    struct Hit
    {
        float x, y;
        const char* id;
    };
    for (const Hit& h : {Hit{120, 120, "front"}, Hit{300, 250, "front"}, Hit{500, 350, "back"}})
    {
        UIElement* hit = nullptr;
        ASSERT_TRUE(gui.GetRoot().HitTest(h.x, h.y, gui.GetRootState(), &hit));
        EXPECT_STREQ(hit->GetIdText(), h.id);
    }

    // detached, the pictures leave the screen with the next frame
    sample->Detach();
    ASSERT_TRUE(app.Run());
    const std::vector<kit::Quad2D>& after = kit::GetRenderer().GetLastPresentedFrame().quads;
    EXPECT_EQ(QuadOfColor(after, BLColor(uint8_t(255), uint8_t(0), uint8_t(0)).ToRGBA()), nullptr);
    EXPECT_EQ(QuadOfColor(after, BLColor(uint8_t(0), uint8_t(0), uint8_t(255)).ToRGBA()), nullptr);
    delete sample;
}

} // namespace
