/*
 * Checks screen masks, textured masks and the crosshair by reading back the state of the kit
 * objects behind them, without looking at a drawn frame. The fixture swaps the kit's file reader
 * for one that invents a tiny picture and loads the shader library for the techniques. Reader,
 * library and scene hooks are shared by the whole program, so the fixture undoes them after each
 * test. The last test runs without the fixture and decodes a picture from the source tree.
 */
#include "game/world/EScreenMask.h"
#include "game/world/ECrosshair.h"

#include "game/scene/EScene.h"
#include "game/scene/SceneAppHooks.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitImageDecode.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitScreenMask.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A TGA header of a 16 x 8 picture, served for every ".tga" name.
class ScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit::SetFileReader(
            [](const std::string& name, std::vector<uint8_t>& bytes)
            {
                // The length is tested first because size() - 4 wraps round for a shorter name and
                // compare throws when its start lies past the end. Refusing other names is what
                // makes the missing .dds picture fail to load.
                if (name.size() < 4 || name.compare(name.size() - 4, 4, ".tga") != 0)
                    return false;
                // Zeroing all 18 bytes clears the high bytes of width and height, so bytes 12 and
                // 14 alone give 16 and 8. Type 2 is uncompressed true colour and byte 16 the bits
                // per pixel; no pixel data follows.
                bytes.assign(18, 0);
                bytes[2] = 2;
                bytes[12] = 16;
                bytes[14] = 8;
                bytes[16] = 32;
                return true;
            });
        kit::GetShaderLibraryManager().LoadShaderLibrary("shaders/screen");
    }
    void TearDown() override
    {
        kit::SetFileReader(nullptr);
        kit::GetShaderLibraryManager().ReleaseShaderLibrary("shaders/screen");
        kit::GetTextureManager().PurgeUnusedResources();
        // Clearing the hook drops the texture its lambda holds and lets the next test build a
        // crosshair without a rendered view.
        GetSceneAppHooks().sceneRenderTargetTexture = nullptr;
    }
};

// Steps by the layout's stride, so vertex 3 starts at byte 3 * 28 = 84, and copies the bytes out
// of the raw buffer. The index is not checked; callers stay within 0 to 3.
ECrosshair::Vertex VertexAt(const ECrosshair& crosshair, int32_t index)
{
    const kit::MeshBuffer& mesh = *crosshair.GetMeshBuffer();
    ECrosshair::Vertex v{};
    std::memcpy(&v, mesh.GetVertexData() + index * mesh.GetLayout().stride, sizeof(v));
    return v;
}

} // namespace

TEST_F(ScreenTest, AMaskStartsHiddenAndTakesItsRectangleFromEitherCorner)
{
    EScreenMask mask(true, 0x200000, -2);
    kit::ScreenMask* kitMask = mask.GetKitMask();
    ASSERT_NE(kitMask, nullptr);
    EXPECT_FALSE(mask.IsShown());
    EXPECT_FALSE(kitMask->IsVisible());
    EXPECT_TRUE(mask.GetFlag());
    EXPECT_EQ(kitMask->GetTransparency(), kit::Transparency::Alpha);

    struct Case
    {
        float x1, y1, x2, y2;
    };
    // The second case swaps both corners and the third only the y values. All must give the
    // smaller x and y as position and the differences as size: 50 - 10 = 40 wide, 26 - 20 = 6
    // high.
    for (const Case& c : {Case{10, 20, 50, 26}, Case{50, 26, 10, 20}, Case{10, 26, 50, 20}})
    {
        mask.SetRect(c.x1, c.y1, c.x2, c.y2, 0x11, 0x22, 0x33, 0x44);
        float x = 0, y = 0, w = 0, h = 0;
        kitMask->GetPos(x, y);
        kitMask->GetTargetSize(w, h);
        EXPECT_FLOAT_EQ(x, 10.0f);
        EXPECT_FLOAT_EQ(y, 20.0f);
        EXPECT_FLOAT_EQ(w, 40.0f);
        EXPECT_FLOAT_EQ(h, 6.0f);
        // red in the lowest byte, as the kit takes colours
        EXPECT_EQ(kitMask->GetColor(), 0x44332211u);
    }
}

// The mask keeps a shown state of its own and passes on only changes of it. Altering the kit's
// visibility directly makes the difference between the two visible.
TEST_F(ScreenTest, ShowAndHideChangeOnlyWhatIsNotSoAlready)
{
    EScreenMask mask(false, 0x200000, -1);
    kit::ScreenMask* kitMask = mask.GetKitMask();
    mask.Hide();
    EXPECT_FALSE(mask.IsShown());
    mask.Show();
    EXPECT_TRUE(mask.IsShown());
    EXPECT_TRUE(kitMask->IsVisible());
    // somebody else hid the kit's mask: a second Show leaves it
    kitMask->SetVisible(false);
    mask.Show();
    EXPECT_FALSE(kitMask->IsVisible());
    kitMask->SetVisible(true);
    // The mask still counts as shown here, so this Hide is a real change and reaches the kit.
    mask.Hide();
    EXPECT_FALSE(kitMask->IsVisible());
    kitMask->SetVisible(true);
    mask.Hide();
    EXPECT_TRUE(kitMask->IsVisible());
}

TEST_F(ScreenTest, ATexturedMaskLoadsItsPictureAndTakesATechniqueWithAlpha)
{
    EScreenMaskTextured icon(BLWString(u"base:textures/icon.tga"), 0x200000, -3);
    kit::ScreenMask* kitMask = icon.GetKitMask();
    ASSERT_NE(kitMask->GetTexture(), nullptr);
    // A width of 16 can only come from the fixture's header, so the picture went through the
    // replaced reader.
    EXPECT_EQ(kitMask->GetTexture()->GetTextureWidth(), 16);
    EXPECT_FALSE(icon.GetFlag());
    EXPECT_FALSE(kitMask->IsVisible());

    // no technique yet: the alpha goes nowhere
    icon.SetAlpha(0.5f);
    EXPECT_EQ(icon.GetTechnique(), nullptr);

    icon.SetTechnique(BLString("screenfade"), BLString("fade=1;"));
    ASSERT_NE(icon.GetTechnique(), nullptr);
    EXPECT_EQ(kitMask->GetTechnique().get(), icon.GetTechnique());
    EXPECT_EQ(icon.GetTechnique()->GetEffectName(), "screenfade");
    EXPECT_EQ(icon.GetTechnique()->GetParameterText(), "fade=1;");
    icon.SetAlpha(0.25f);
    std::array<float, 4> alpha{};
    ASSERT_TRUE(icon.GetTechnique()->GetConstant("alpha", alpha));
    // The alpha fills the first component of a four-float constant and the other three are 0.
    EXPECT_EQ(alpha, (std::array<float, 4>{0.25f, 0.0f, 0.0f, 0.0f}));

    // a picture that cannot be loaded leaves the mask plain
    EScreenMaskTextured missing(BLWString(u"base:textures/missing.dds"), 0x200000, -1);
    EXPECT_EQ(missing.GetKitMask()->GetTexture(), nullptr);
}

TEST_F(ScreenTest, CrosshairCentredAtTheCornerCoversOnlyItsOnScreenQuarter)
{
    const kit::VideoConfig& video = kit::GetRenderer().GetVideoConfig();
    const float w = static_cast<float>(video.width);
    const float h = static_cast<float>(video.height);
    ECrosshair crosshair;
    EXPECT_EQ(crosshair.GetShown(), 0);
    const kit::MeshBuffer& mesh = *crosshair.GetMeshBuffer();
    // Three position floats take 12 bytes, then two texture sets of two floats each start at 12
    // and 20, so 12 + 8 + 8 = 28.
    EXPECT_EQ(mesh.GetLayout().stride, 28);
    EXPECT_EQ(mesh.GetLayout().texCoordOffset, 12);
    EXPECT_EQ(mesh.GetLayout().texCoord2Offset, 20);
    EXPECT_EQ(mesh.GetVertexCount(), 4);
    EXPECT_EQ(mesh.GetPrimitiveType(), kit::PrimitiveType::TriangleStrip);
    // A strip draws two triangles fewer than it has vertices: 4 - 2 = 2.
    EXPECT_EQ(mesh.GetCurrentPrimitiveCount(), 2);
    EXPECT_EQ(crosshair.GetMeshObject()->GetOrderStage(), 0x10000000);
    EXPECT_EQ(crosshair.GetMeshObject()->GetOrderSortKey(), 0);

    // centred at (0, 0): pixels -100 .. 100 each way
    const float left = -100.0f / w * 2.0f - 1.0f;
    // A pixel x becomes x / w * 2 - 1, while y is flipped to 1 - y / h * 2. On a screen 800 wide,
    // pixel 100 gives 0.25 - 1 = -0.75.
    const float right = 100.0f / w * 2.0f - 1.0f;
    const float top = 1.0f + 100.0f / h * 2.0f;
    const float bottom = 1.0f - 100.0f / h * 2.0f;
    // The corners zigzag as a strip needs, so both triangles share the edge from bottom left to
    // top right. The last two values are the centre as a screen fraction, 0 for this corner.
    const std::array<ECrosshair::Vertex, 4> expected = {{
        {left, top, 0, 0, 0, 0, 0},
        {left, bottom, 0, 0, 1, 0, 0},
        {right, top, 0, 1, 0, 0, 0},
        {right, bottom, 0, 1, 1, 0, 0},
    }};
    for (int32_t i = 0; i < 4; ++i)
    {
        const ECrosshair::Vertex v = VertexAt(crosshair, i);
        EXPECT_FLOAT_EQ(v.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(v.y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(v.z, 0.0f) << i;
        EXPECT_FLOAT_EQ(v.u0, expected[i].u0) << i;
        EXPECT_FLOAT_EQ(v.v0, expected[i].v0) << i;
        EXPECT_FLOAT_EQ(v.u1, 0.0f) << i;
        EXPECT_FLOAT_EQ(v.v1, 0.0f) << i;
    }
    // clip space -1 .. 1 holds a quarter of the square: the part from the
    // centre towards the screen
    const float onX = (std::min(right, 1.0f) - std::max(left, -1.0f)) / (right - left);
    // On x the square spans 400 / w, of which 200 / w lies right of -1, so half is visible; y
    // gives the same and 0.5 * 0.5 = 0.25.
    const float onY = (std::min(top, 1.0f) - std::max(bottom, -1.0f)) / (top - bottom);
    EXPECT_FLOAT_EQ(onX * onY, 0.25f);

    // centred on the screen: the cross lies around clip (0, 0), and the
    // second set carries the centre as screen fractions
    crosshair.SetCentre(kit::Vector(w / 2.0f, h / 2.0f, 0.0f));
    const ECrosshair::Vertex first = VertexAt(crosshair, 0);
    const ECrosshair::Vertex last = VertexAt(crosshair, 3);
    // The cross reaches 100 pixels from its centre and one pixel is 2 / w in clip space, hence 200
    // / w.
    EXPECT_FLOAT_EQ(first.x, -200.0f / w);
    EXPECT_FLOAT_EQ(first.y, 200.0f / h);
    EXPECT_FLOAT_EQ(last.x, 200.0f / w);
    EXPECT_FLOAT_EQ(last.y, -200.0f / h);
    EXPECT_FLOAT_EQ(last.u1, 0.5f);
    EXPECT_FLOAT_EQ(last.v1, 0.5f);
}

// A crosshair looks for the rendered view when it is built, so the plain one is made while the
// hook is still empty.
TEST_F(ScreenTest, CrosshairSamplesTheRenderedViewWhenTheApplicationHasOne)
{
    {
        ECrosshair plain;
        ASSERT_NE(plain.GetTechnique(), nullptr);
        EXPECT_EQ(plain.GetTechnique()->GetEffectName(), "crosshair_simple");
        EXPECT_EQ(plain.GetMeshBuffer()->GetChannelTexture(0), nullptr);
        EXPECT_EQ(plain.GetMeshBuffer()->GetDefaultTechnique(), plain.GetTechnique());
        // the render loop lets it through only while shown
        EXPECT_EQ(plain.GetMeshObject()->GetVisibleBitmask(), 0u);
    }

    const std::shared_ptr<kit::Texture> view =
        kit::GetTextureManager().CreateRenderableTexture("view", 64, 32, kit::TextureFormat::Rgba8);
    // The lambda holds its own shared pointer, so the view lives at least as long as the hook.
    GetSceneAppHooks().sceneRenderTargetTexture = [view] { return view; };
    ECrosshair sampling;
    ASSERT_NE(sampling.GetTechnique(), nullptr);
    EXPECT_EQ(sampling.GetTechnique()->GetEffectName(), "crosshair");
    EXPECT_EQ(sampling.GetMeshBuffer()->GetChannelTexture(0), view);
    sampling.SetShown(1);
    EXPECT_EQ(sampling.GetShown(), 1);
}

TEST_F(ScreenTest, TheSceneMakesItsCrosshairOnFirstUseAndKeepsIt)
{
    const int32_t before = kit::GetMeshBufferObjectCount();
    EScene* scene = EScene::Create();
    // FindCrosshair only looks and may return null; GetCrosshair creates on the first call and
    // returns the same object afterwards.
    EXPECT_EQ(scene->FindCrosshair(), nullptr);
    ECrosshair* crosshair = scene->GetCrosshair();
    ASSERT_NE(crosshair, nullptr);
    EXPECT_EQ(scene->GetCrosshair(), crosshair);
    EXPECT_EQ(scene->FindCrosshair(), crosshair);
    // the scene's own meshes (the weather's among them) go with it
    const std::weak_ptr<kit::MeshBufferObject> mesh = crosshair->GetMeshObject();
    const int32_t meshObjects = kit::GetMeshBufferObjectCount();
    EScene::Destroy();
    // The weak pointer does not keep the mesh object alive, so it expires once the last owner is
    // gone. The crosshair pointer must not be used from here on.
    EXPECT_TRUE(mesh.expired());
    // the crosshair's mesh goes with the scene's others
    EXPECT_LT(kit::GetMeshBufferObjectCount(), meshObjects);
    EXPECT_EQ(kit::GetMeshBufferObjectCount(), before);
}

TEST(CrosshairSample, TheSampleCrossIsOpaqueOnItsArmsAndClearElsewhere)
{
    const std::string bytes =
        vxtest::ReadFileBytes(vxtest::SourceDir() / "data/media/Textures/crosshair.dds");
    kit::DecodedImage image;
    ASSERT_TRUE(kit::DecodeImage("crosshair.dds", std::vector<uint8_t>(bytes.begin(), bytes.end()), image));
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 8);
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            // Rows are stored one after another at four bytes a pixel: x = 3, y = 2 starts at (2 *
            // 8 + 3) * 4 = 76.
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * 8 + static_cast<size_t>(x)) * 4];
            // The arms are the two middle rows and columns, 16 + 16 - 4 = 28 opaque pixels out of
            // 64.
            const bool arm = x == 3 || x == 4 || y == 3 || y == 4;
            EXPECT_EQ(p[3], arm ? 255 : 0) << x << "," << y;
            if (arm)
            {
                EXPECT_EQ(p[0], 255) << x << "," << y;
            }
        }
    }
}
