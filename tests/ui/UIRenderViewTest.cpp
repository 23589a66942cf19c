// Render views: targets of the element's whole-pixel size, the camera and
// context registered with the renderer, the clear and the content while
// shown, hiding by the view and by its dialog, and the sizes and failures
// that refuse the view.

#include "UITestFixture.h"

#include "platform/kit/KitCamera.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTexture.h"
#include "ui/UIBox.h"
#include "ui/UIRenderView.h"

#include <limits>

namespace uitest
{
namespace
{

// A view whose content counts how often it was asked for.
class CountingView : public UIRenderView
{
public:
    // Goes up by one for each RenderContent call, so a test can tell a pass that skipped the view
    // from one that drew it.
    int32_t contents = 0;

protected:
    void RenderContent() override { ++contents; }
};

// Each test runs between two readings of the renderer's context count. Views are locals of the
// test body or children of a local dialog, so they are gone before TearDown compares the two.
class UIRenderViewTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        BitmapManager::Create();
        // The renderer is shared and may hold contexts of its own, so the check in TearDown is
        // against this number and not against zero.
        mContextsBefore = kit::GetRenderer().GetContextCount();
    }
    void TearDown() override
    {
        // NoBitmapNoView destroys the manager in its body; without this check it would be
        // destroyed a second time here.
        if (BitmapManager::GetInstance() != nullptr)
            BitmapManager::Destroy();
        EXPECT_EQ(kit::GetRenderer().GetContextCount(), mContextsBefore) << "a view left its context behind";
        UITest::TearDown();
    }

    // The contexts one render pass records.
    std::vector<kit::ContextDraw> RenderPass()
    {
        kit::Renderer& renderer = kit::GetRenderer();
        // The frame's list may already hold entries from an earlier pass of the same test. The
        // size before the call marks where this pass begins.
        const size_t before = renderer.GetCurrentFrame().contexts.size();
        // The bounds span the whole float range, so the views' priority of 100 lies within them.
        renderer.RenderContexts(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
        const auto& contexts = renderer.GetCurrentFrame().contexts;
        std::vector<kit::ContextDraw> out(contexts.begin() + static_cast<std::ptrdiff_t>(before),
                                          contexts.end());
        // Contexts that are not views are dropped by name, so the sizes the tests compare count
        // views alone.
        std::erase_if(out, [](const kit::ContextDraw& d) { return d.name != "UIRenderView"; });
        return out;
    }
    // The quads the bitmaps draw.
    std::vector<kit::Quad2D> QuadPass()
    {
        kit::Renderer& renderer = kit::GetRenderer();
        // As in RenderPass, the old size is the start of the new quads; the result is a copy and
        // outlasts the frame.
        const size_t before = renderer.GetCurrentFrame().quads.size();
        BitmapManager::GetInstance()->DrawAll(renderer);
        const auto& quads = renderer.GetCurrentFrame().quads;
        return {quads.begin() + static_cast<std::ptrdiff_t>(before), quads.end()};
    }

    int32_t mContextsBefore = 0;
};

TEST_F(UIRenderViewTest, TargetsCameraAndContextOfTheElementsSize)
{
    struct Case
    {
        const char* size;
        int32_t width; // 0: refused
        int32_t height;
    };
    // Fractions are cut off, not rounded: 256.7 x 128.2 gives 256 x 128, and 0.9 becomes 0, which
    // is refused. 4096 is the largest side accepted here, and 4097 is refused. One bad side is
    // enough, as the height of 10 beside a width of 4097 shows.
    const Case cases[] = {
        {"width='256.7' height='128.2'", 256, 128}, {"width='1' height='4096'", 1, 4096},
        {"width='0.9' height='10'", 0, 0},          {"width='4097' height='10'", 0, 0},
        {"width='10' height='100000'", 0, 0},
    };
    for (const Case& c : cases)
    {
        mConsole.Forget();
        std::unique_ptr<UIRenderView> view =
            LoadAs<UIRenderView>(std::string("<RenderView id='v' ") + c.size + "/>");
        if (c.width == 0)
        {
            EXPECT_EQ(view, nullptr) << c.size;
            EXPECT_TRUE(mConsole.Has("Invalid render target size")) << c.size;
            // A refusal must not leave a context registered, even though loading had already
            // begun.
            EXPECT_EQ(kit::GetRenderer().GetContextCount(), mContextsBefore) << c.size;
            continue;
        }
        ASSERT_NE(view, nullptr) << c.size;
        EXPECT_EQ(view->GetTargetWidth(), c.width);
        EXPECT_EQ(view->GetTargetHeight(), c.height);
        for (const auto* target : {view->GetColorTarget().get(), view->GetDepthTarget().get()})
        {
            ASSERT_NE(target, nullptr);
            EXPECT_TRUE(target->IsRenderable());
            EXPECT_EQ(target->GetTextureWidth(), c.width);
            EXPECT_EQ(target->GetTextureHeight(), c.height);
        }
        EXPECT_EQ(view->GetColorTarget()->GetFormat(), kit::TextureFormat::Rgba8);
        EXPECT_EQ(view->GetDepthTarget()->GetFormat(), kit::TextureFormat::DepthStencil);

        const kit::RenderContext& context = *view->GetContext();
        EXPECT_EQ(&context.GetCamera(), view->GetCamera());
        // fovX starts at 1 because 0 is expected: the check fails if GetFOV leaves it alone. The
        // others start at 0 and expect something else for the same reason.
        float fovX = 1.0f, fovY = 0.0f, nearClip = 0.0f, farClip = 0.0f, priority = 0.0f;
        context.GetFOV(fovX, fovY);
        context.GetClipPlanes(nearClip, farClip);
        EXPECT_EQ(fovX, 0.0f);
        EXPECT_EQ(fovY, 45.0f);
        EXPECT_EQ(nearClip, 5.0f);
        EXPECT_EQ(farClip, 32000.0f);
        ASSERT_TRUE(kit::GetRenderer().GetContextPriority(&context, priority));
        EXPECT_EQ(priority, 100.0f);
        EXPECT_EQ(context.GetColorTarget(), view->GetColorTarget());
    }
}

TEST_F(UIRenderViewTest, APlainViewClearsToTransparentAndShowsItsTarget)
{
    std::unique_ptr<UIRenderView> view =
        LoadAs<UIRenderView>("<RenderView id='v' x='100' y='50' width='64' height='32'/>");
    ASSERT_NE(view, nullptr);
    // The view has not been drawn yet. Its context renders from loading on, while the quad on the
    // screen appears after Draw below.
    const std::vector<kit::ContextDraw> pass = RenderPass();
    ASSERT_EQ(pass.size(), 1u);
    // rfind with position 0 matches at the very start or not at all, so this tests a prefix and
    // leaves the rest of the name open.
    EXPECT_EQ(pass[0].target.rfind("UIRenderView target ", 0), 0u) << pass[0].target;
    EXPECT_EQ(pass[0].clears, 1);
    EXPECT_EQ(pass[0].clearColor, 0u); // black with alpha 0
    EXPECT_EQ(pass[0].entities, 0);
    EXPECT_EQ(pass[0].view.width, 64);

    UIRenderState screen;
    screen.SetRect(0.0f, 0.0f, 1024.0f, 768.0f);
    view->Draw(screen, 7);
    const std::vector<kit::Quad2D> quads = QuadPass();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_TRUE(quads[0].renderTarget);
    EXPECT_EQ(quads[0].texture, pass[0].target); // the picture the context drew
    // Opaque white as the quad's colour means the target's picture is shown without a tint.
    EXPECT_EQ(quads[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(quads[0].x2 - quads[0].x1, 64.0f);
    EXPECT_EQ(quads[0].y2 - quads[0].y1, 32.0f);
}

TEST_F(UIRenderViewTest, HiddenViewsRenderNothingAndResumeWithTheirTargets)
{
    TestBox dialog;
    dialog.SetRect(0.0f, 0.0f, 1024.0f, 768.0f);
    // The test never deletes the view. The dialog has to do it, or the context count in TearDown
    // would be one too high.
    auto* view = new CountingView();
    dialog.AddChild(view);
    ASSERT_TRUE(view->LoadFromElement(Parse("<RenderView id='v' width='40' height='30'/>")));
    // Kept to compare addresses at the end: hiding and showing must not replace the target.
    const kit::Texture* target = view->GetColorTarget().get();
    UIRenderState screen;
    screen.SetRect(0.0f, 0.0f, 1024.0f, 768.0f);

    EXPECT_EQ(RenderPass().size(), 1u);
    EXPECT_EQ(view->contents, 1);

    // the view itself hidden and shown
    view->Hide();
    // No draw comes between Hide and this pass, so hiding has to take effect at once.
    EXPECT_TRUE(RenderPass().empty());
    EXPECT_TRUE(QuadPass().empty());
    view->Show();
    EXPECT_EQ(RenderPass().size(), 1u);
    EXPECT_EQ(view->contents, 2);

    // the dialog holding it hidden, then drawn again
    dialog.Hide();
    // The view's own Hide was not called this time; the parent's state alone must stop the
    // content, so the count stays at 2.
    EXPECT_TRUE(RenderPass().empty());
    EXPECT_EQ(view->contents, 2);
    dialog.Show();
    // Unlike the view's own Show above, which is checked without a draw, the dialog's is followed
    // by one before the next pass is checked.
    dialog.Draw(screen, 0);
    EXPECT_EQ(RenderPass().size(), 1u);
    EXPECT_EQ(view->contents, 3);
    EXPECT_EQ(view->GetColorTarget().get(), target);
    EXPECT_EQ(QuadPass().size(), 1u);
}

TEST_F(UIRenderViewTest, NoBitmapNoView)
{
    // With no manager there is nothing to create the view's bitmap with, which forces the failure
    // during set-up.
    BitmapManager::Destroy();
    mConsole.Forget();
    TestBox dialog;
    // A child that fails does not fail its container: the load returns true and the dialog simply
    // has no child.
    ASSERT_TRUE(dialog.LoadFromElement(
        Parse("<TestBox id='d'><RenderView id='v' width='40' height='30'/></TestBox>")));
    // the container dropped the view that could not be set up
    EXPECT_EQ(dialog.GetChildCount(), 0);
    EXPECT_TRUE(mConsole.Has("Could not create the view's bitmap"));
}

} // namespace
} // namespace uitest
