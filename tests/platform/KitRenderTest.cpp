/*
 * Drives the renderer on a headless backend, which keeps the frames it is given so that tests can
 * inspect them. Draw calls add records to the current frame, RenderContexts adds what the contexts
 * see, and UpdateScreen hands the frame to the backend and begins an empty one. Around that path
 * the tests cover settings read from the environment, scripted keys, the frame clock, gamma, and
 * screenshots painted without a graphics card. Environment variables are set in scoped objects
 * before the renderer or backend that reads them is created.
 */
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitImage.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitScreenMask.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"
#include "platform/kit/KitTimer.h"
#include "platform/system/SysProcess.h"

#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <cstring>

using kit::HeadlessBackend;
using kit::Renderer;
using kit::Vector;

namespace
{

// A renderer of its own on a headless backend that the test can reach.
struct HeadlessRenderer
{
    HeadlessRenderer()
    {
        // The plain pointer is taken before the move, after which `owned` is empty. The backend
        // has to be in place before InitEngine starts it.
        auto owned = std::make_unique<HeadlessBackend>();
        backend = owned.get();
        renderer.SetBackend(std::move(owned));
        kit::VideoConfig config;
        config.width = 64;
        config.height = 32;
        // EXPECT and not ASSERT, because ASSERT returns from the function with a value, which a
        // constructor can't do.
        EXPECT_TRUE(renderer.InitEngine(config)) << renderer.GetLastError();
    }

    // Clears VX_KIT_FRAMES while the renderer lives, so a frame limit set in the surrounding
    // environment can't make a test quit early. Declared first, it is also undone last.
    vxtest::ScopedEnv frames{"VX_KIT_FRAMES", std::nullopt};
    Renderer renderer;
    // Borrowed: the renderer owns the backend, so this is valid only as long as the renderer keeps
    // it.
    HeadlessBackend* backend = nullptr;
};

// Builds a one-triangle mesh 100 units ahead along x, where a context with its default camera sees
// it.
std::shared_ptr<kit::MeshBuffer> Triangle()
{
    auto buffer = std::make_shared<kit::MeshBuffer>();
    kit::VertexLayout layout;
    // Three floats of four bytes each, with nothing between vertices, so the array below can be
    // copied in one piece.
    layout.stride = 12;
    layout.positionOffset = 0;
    EXPECT_TRUE(buffer->AllocateVertices(layout, 3));
    uint8_t* bytes = buffer->LockVertices(0, 3);
    const float xyz[9] = {100, 0, 0, 100, 1, 0, 100, 0, 1};
    std::memcpy(bytes, xyz, sizeof(xyz));
    // A buffer that stays locked is left out of drawing, so this is needed for the triangle to
    // show.
    buffer->UnlockVertices();
    return buffer;
}

} // namespace

TEST(KitRender, ContextsDrawInPriorityOrderWithinTheRange)
{
    HeadlessRenderer h;
    kit::RenderContext a;
    kit::RenderContext b;
    kit::RenderContext c;
    h.renderer.AddContext(&a, "upscale", 100000000.0f);
    h.renderer.AddContext(&b, "node", 10002551.0f);
    h.renderer.AddContext(&c, "main", 0.0f);
    // The new priority counts from the next drawing on: 5 puts "upscale" after "main" at 0 and
    // before "node" at 10002551, though it was added first.
    h.renderer.SetContextPriority(&a, 5.0f);

    h.renderer.RenderContexts(-1.0e30f, 1000000.0f);
    // The two ranges meet at 1000000, so each context falls into just one. Both calls add to the
    // same frame, which is why three draws are found in it.
    h.renderer.RenderContexts(1000000.0f, 1.0e30f);
    const auto& drawn = h.renderer.GetCurrentFrame().contexts;
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].name, "main");
    EXPECT_EQ(drawn[1].name, "upscale");
    EXPECT_EQ(drawn[2].name, "node");
}

TEST(KitRender, MeshObjectsAreSeenByMaskFrustumAndLockState)
{
    HeadlessRenderer h;
    kit::RenderContext context;
    context.SetRenderFilterMask(0x1);
    h.renderer.AddContext(&context, "main", 0.0f);

    auto shown = kit::MeshBufferObject::Create(Triangle());
    auto maskedOut = kit::MeshBufferObject::Create(Triangle());
    // 0x2 shares no bit with the context's 0x1, so the object is filtered out.
    maskedOut->SetVisibleBitmask(0x2);
    auto behind = kit::MeshBufferObject::Create(Triangle());
    // Culling goes by this box and not by the vertices: the triangle itself still lies ahead at x
    // = 100, but its box is behind the camera.
    behind->SetVisibilityBoundingBox(kit::BoundingBox(Vector(-200, -1, -1), Vector(-150, 1, 1)));
    auto locked = kit::MeshBufferObject::Create(Triangle());
    // Left locked on purpose, as if its owner were still writing vertices.
    ASSERT_NE(locked->GetMeshBuffer()->LockVertices(0, 1), nullptr);

    h.renderer.RenderContexts(-1.0f, 1.0f);
    ASSERT_EQ(h.renderer.GetCurrentFrame().contexts.size(), 1u);
    // Only `shown` passes all three checks. The objects were never handed to the renderer;
    // creating them was enough for the context to find them.
    EXPECT_EQ(h.renderer.GetCurrentFrame().contexts[0].meshObjects, 1);
}

// A render loop's steps keep their order across entities, meshes and
// passes. A mesh drawn with a technique is kept as it stood (its owner may
// change it right after); one drawn without only counts. A pass keeps its
// target's size and the technique's textures, but no render target: pooled
// targets are free again once their borrower lets them go.
TEST(KitRender, RenderLoopsRecordTheirStepsMeshCopiesAndPasses)
{
    HeadlessRenderer h;
    kit::TextureManager& textures = kit::GetTextureManager();
    const auto target = textures.CreateRenderableTexture("loop target", 40, 30, kit::TextureFormat::Rgba8);
    const auto scratch = textures.CreateRenderableTexture("loop scratch", 40, 30, kit::TextureFormat::Rgba8);
    const auto noise = textures.CreateTexture("loop noise", 4, 4, kit::TextureFormat::Rgba8);
    ASSERT_TRUE(target && scratch && noise);
    kit::Technique pass("thermalview_pp3", "");
    pass.SetTexture(0, noise);
    pass.SetFilterMode(2);
    kit::Technique alpha("thermalview_alpha", "");
    alpha.SetConstant("lightness", 1.0f, 0.0f, 0.0f, 0.0f);
    auto flame = kit::MeshBufferObject::Create(Triangle());
    auto plain = kit::MeshBufferObject::Create(Triangle());
    kit::RenderContext context;
    context.SetRenderLoop(
        [&]
        {
            // Step 0: a pass from an ordinary texture into the target.
            h.renderer.RenderScreenPass(&pass, noise, target);
            // Step 1: drawn with a technique, so the mesh is recorded along with the technique's
            // constants.
            h.renderer.RenderMeshBufferObjects({flame.get()}, ~0u, &alpha);
            auto* xyz = reinterpret_cast<float*>(flame->GetMeshBuffer()->LockVertices(0, 1));
            // Moves the first vertex from x = 100 to -5 after the draw. A record that shared the
            // buffer would show -5.
            xyz[0] = -5.0f;
            flame->GetMeshBuffer()->UnlockVertices();
            // Counted in meshObjects but given no step, so the next pass is step 2 and not 3.
            h.renderer.RenderMeshBufferObjects({plain.get()}, ~0u);
            h.renderer.RenderScreenPass(&pass, scratch, target);
            // Without a target nothing is recorded.
            h.renderer.RenderScreenPass(&pass, target, nullptr);
        });
    // Taken before drawing and compared afterwards. If the frame record kept a reference, the
    // count would be higher and a pool would take the target for still in use.
    const long held = scratch.use_count();
    h.renderer.AddContext(&context, "loop", 0.0f);
    h.renderer.RenderContexts(-1.0f, 1.0f);
    ASSERT_EQ(h.renderer.GetCurrentFrame().contexts.size(), 1u);
    const kit::ContextDraw& draw = h.renderer.GetCurrentFrame().contexts[0];

    EXPECT_EQ(draw.meshObjects, 2);
    ASSERT_EQ(draw.loopMeshes.size(), 1u);
    ASSERT_EQ(draw.loopPasses.size(), 2u) << "a pass without a target is no pass";
    EXPECT_EQ(draw.loopPasses[0].step, 0);
    EXPECT_EQ(draw.loopMeshes[0].step, 1);
    EXPECT_EQ(draw.loopPasses[1].step, 2);

    const kit::LoopMeshDraw& mesh = draw.loopMeshes[0];
    EXPECT_EQ(mesh.buffer->GetVertexPosition(0).x, 100.0f) << "as it stood when drawn";
    EXPECT_EQ(flame->GetMeshBuffer()->GetVertexPosition(0).x, -5.0f);
    EXPECT_EQ(mesh.technique, "thermalview_alpha");
    EXPECT_EQ(mesh.constants.at("lightness")[0], 1.0f);

    const kit::LoopPassDraw& fromNoise = draw.loopPasses[0];
    EXPECT_EQ(fromNoise.source, "loop noise");
    // An ordinary texture is kept with the record; for a render target only the name is, as the
    // null pointer for "loop scratch" below shows.
    EXPECT_EQ(fromNoise.sourceTexture, noise);
    EXPECT_EQ(fromNoise.target, "loop target");
    // The size is the target's 40 x 30, not the source's 4 x 4.
    EXPECT_EQ(fromNoise.width, 40);
    EXPECT_EQ(fromNoise.height, 30);
    EXPECT_EQ(fromNoise.samplers.at(0), noise);
    EXPECT_EQ(fromNoise.filterMode, 2);
    const kit::LoopPassDraw& fromScratch = draw.loopPasses[1];
    EXPECT_EQ(fromScratch.source, "loop scratch");
    EXPECT_EQ(fromScratch.sourceTexture, nullptr);
    EXPECT_EQ(scratch.use_count(), held);
    h.renderer.RemoveContext(&context);
}

TEST(KitRender, PresentHandsTheFrameOverAndTheLimitAsksToQuit)
{
    HeadlessRenderer h;
    // The wish to quit comes with the second UpdateScreen, not when the third frame begins.
    h.renderer.SetFrameLimit(2);
    h.renderer.DrawSolidQuad(0, 0, 10, 10, 0xFF0000FFu);
    h.renderer.DrawSingleLine(Vector(0, 0, 0), Vector(1, 1, 1), 0xFFFFFFFFu, 1.0f);
    h.renderer.UpdateScreen();
    EXPECT_FALSE(h.renderer.WantsToQuit());
    EXPECT_EQ(h.backend->GetPresentedCount(), 1);
    EXPECT_EQ(h.backend->GetLastFrame().quads.size(), 1u);
    EXPECT_EQ(h.backend->GetLastFrame().lines.size(), 1u);
    // The next frame starts empty.
    EXPECT_TRUE(h.renderer.GetCurrentFrame().quads.empty());
    h.renderer.UpdateScreen();
    EXPECT_TRUE(h.renderer.WantsToQuit());
    // Frames are numbered from 1, so after two presents the last one is number 2.
    EXPECT_EQ(h.renderer.GetLastPresentedFrame().number, 2);
}

TEST(KitRender, EnvironmentChoosesBackendAndRefusesBadSettings)
{
    std::string error;
    {
        vxtest::ScopedEnv backend("VX_KIT_BACKEND", "opengl");
        EXPECT_EQ(Renderer::CreateBackendFromEnvironment(error), nullptr);
        // The refused name is repeated in the message, so the user can see which setting to
        // correct.
        EXPECT_NE(error.find("opengl"), std::string::npos);
    }
    {
        vxtest::ScopedEnv backend("VX_KIT_BACKEND", std::nullopt);
        // One bad script item refuses the whole backend; the script isn't run without it.
        vxtest::ScopedEnv input("VX_KIT_INPUT", "2:NoSuchKey");
        EXPECT_EQ(Renderer::CreateBackendFromEnvironment(error), nullptr);
    }
    {
        vxtest::ScopedEnv backend("VX_KIT_BACKEND", "headless");
        vxtest::ScopedEnv desktop("VX_KIT_DESKTOP", "1280x800");
        // An empty script is no error: it simply presses nothing.
        vxtest::ScopedEnv input("VX_KIT_INPUT", "");
        auto made = Renderer::CreateBackendFromEnvironment(error);
        ASSERT_NE(made, nullptr);
        kit::VideoMode mode;
        ASSERT_TRUE(made->GetCurrentAdapterMode(mode));
        EXPECT_EQ(mode.width, 1280);
        EXPECT_EQ(mode.height, 800);
    }
    {
        vxtest::ScopedEnv frames("VX_KIT_FRAMES", "ten");
        Renderer renderer;
        renderer.SetBackend(std::make_unique<HeadlessBackend>());
        // The frame limit is read by InitEngine, not when the backend is made, so the failure
        // shows up only here.
        EXPECT_FALSE(renderer.InitEngine(kit::VideoConfig()));
        EXPECT_NE(renderer.GetLastError().find("VX_KIT_FRAMES"), std::string::npos);
    }
}

TEST(KitRender, TheFrameClockAdvancesTheEngineTimerByItsStepPerPolledFrame)
{
    // settings outside whole milliseconds from 1 to 1000 are refused
    for (const char* bad : {"0", "1001", "2.5", "-20", "fast"})
    {
        vxtest::ScopedEnv frameMs("VX_KIT_FRAME_MS", bad);
        Renderer renderer;
        renderer.SetBackend(std::make_unique<HeadlessBackend>());
        EXPECT_FALSE(renderer.InitEngine(kit::VideoConfig())) << bad;
        EXPECT_NE(renderer.GetLastError().find("VX_KIT_FRAME_MS"), std::string::npos) << bad;
    }

    kit::Timer& timer = kit::GetTimer();
    {
        // Set before the renderer is created, because InitEngine reads it.
        vxtest::ScopedEnv frameMs("VX_KIT_FRAME_MS", "25");
        HeadlessRenderer h;
        // Initialised after the engine has started, so that it counts from the frame clock and not
        // from real time.
        timer.Init();
        // real time passing between the polls moves nothing
        for (int frame = 1; frame <= 4; ++frame)
        {
            timer.Update();
            // PumpEvents at the end of each round moves the clock by 25 ms. The first update
            // therefore sees no difference, later ones see 0.025, and the fourth reads a total of
            // 0.075.
            EXPECT_FLOAT_EQ(timer.GetTimeDifference(), frame == 1 ? 0.0f : 0.025f) << frame;
            EXPECT_DOUBLE_EQ(timer.GetTime(), 0.025 * (frame - 1)) << frame;
            sys::SleepMs(2);
            EXPECT_TRUE(h.renderer.PumpEvents());
        }
        // The timer is shared by the whole process, so the engine has to give it back its real
        // clock.
        h.renderer.DeInitEngine();
    }
    // after the engine the timer reads the real clock again
    const double before = timer.GetTickCount();
    sys::SleepMs(2);
    EXPECT_GT(timer.GetTickCount(), before);
}

TEST(KitRender, BadInputScriptItemsAreNamedWithWhatIsWrong)
{
    struct Case
    {
        const char* script;
        const char* error;
    };
    // Items are numbered from 1 and empty ones count, so "2:A,,3:B" fails at item 2. The frame is
    // checked before the key, and frame 0 is bad because frames start at 1.
    const Case cases[] = {
        {"x:PrintScreen", "item 1 \"x:PrintScreen\": bad frame \"x\""},
        {"0:PrintScreen", "item 1 \"0:PrintScreen\": bad frame \"0\""},
        {"2:PrintScreen,:A", "item 2 \":A\": bad frame \"\""},
        {"2:PrintScreen,3:NoSuchKey", "item 2 \"3:NoSuchKey\": unknown key \"NoSuchKey\""},
        {"2:A,3:B,4:", "item 3 \"4:\": unknown key \"\""},
        {"2:A,,3:B", "item 2 \"\": no frame"},
        {"PrintScreen", "item 1 \"PrintScreen\": no frame"},
    };
    for (const Case& c : cases)
    {
        // A new backend for each script, so nothing of an earlier one can affect the result.
        HeadlessBackend backend;
        std::string error;
        EXPECT_FALSE(backend.SetInputScript(c.script, error)) << c.script;
        // rfind with position 0 matches only at the start, so the message may go on after the
        // expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " -> " << error;
    }

    // the environment's message carries the item's
    vxtest::ScopedEnv backendName("VX_KIT_BACKEND", std::nullopt);
    vxtest::ScopedEnv input("VX_KIT_INPUT", "1:A,2:Nope");
    std::string error;
    EXPECT_EQ(Renderer::CreateBackendFromEnvironment(error), nullptr);
    EXPECT_NE(error.find("VX_KIT_INPUT"), std::string::npos) << error;
    EXPECT_NE(error.find("item 2 \"2:Nope\": unknown key \"Nope\""), std::string::npos) << error;

    // key names fold letter case without the locale, Latin-1 letters too
    EXPECT_EQ(kit::FindKeyCode("PRINTSCREEN"), 123);
    // 0xE4 and 0xC4 are the small and capital a with diaeresis in Latin-1. Plain ASCII folding
    // would keep them apart.
    EXPECT_EQ(kit::FindKeyCode("\xE4"), kit::FindKeyCode("\xC4"));
    EXPECT_EQ(kit::FindKeyCode("\xE4"), 207);
    EXPECT_EQ(kit::FindKeyCode("scrolllock"), kit::kKeyCodeScrollLock);
}

TEST(KitRender, InputScriptPressesAKeyForOneFrame)
{
    HeadlessBackend backend;
    // Each item is a frame and a key name: PrintScreen in frame 2, then the key named "1" in frame
    // 3.
    ASSERT_TRUE(backend.SetInputScript("2:PrintScreen,3:1"));
    kit::InputDeviceManager input;
    const int32_t shot = kit::FindKeyCode("printscreen");
    const int32_t one = kit::FindKeyCode("1");
    EXPECT_EQ(shot, 123);
    EXPECT_EQ(one, 111);
    bool down[4][2];
    for (int64_t frame = 1; frame <= 4; ++frame)
    {
        // Polling a frame presses the keys due in it and releases those of the frame before, so
        // frames have to be polled in turn.
        EXPECT_TRUE(backend.PollEvents(input, frame));
        down[frame - 1][0] = input.GetKeyboard().IsKeyDown(shot);
        down[frame - 1][1] = input.GetKeyboard().IsKeyDown(one);
    }
    EXPECT_FALSE(down[0][0]);
    EXPECT_TRUE(down[1][0]);
    EXPECT_FALSE(down[2][0]);
    EXPECT_TRUE(down[2][1]);
    EXPECT_FALSE(down[3][1]);
    backend.RequestClose();
    // After a close request polling returns false, which tells the caller to end its loop.
    EXPECT_FALSE(backend.PollEvents(input, 5));
}

TEST(KitRender, VideoModesAndGamma)
{
    HeadlessRenderer h;
    h.backend->SetAdapterModes({{800, 600, 32, 60}, {1024, 768, 32, 60}});
    EXPECT_EQ(h.renderer.GetAdapterModeCount(), 2);
    kit::VideoMode mode;
    ASSERT_TRUE(h.renderer.EnumAdapterModes(1, mode));
    EXPECT_EQ(mode.width, 1024);
    // Two modes have the indices 0 and 1, so 2 is already past the end.
    EXPECT_FALSE(h.renderer.EnumAdapterModes(2, mode));

    h.renderer.SaveGamma();
    EXPECT_TRUE(h.renderer.SetGamma(1.4f, 1.4f, 1.4f));
    h.backend->SetRefuseGamma(true);
    EXPECT_FALSE(h.renderer.SetGamma(2.0f, 2.0f, 2.0f));
    // The renderer remembers only what the backend accepted: the refused 2.0 leaves 1.4 in place.
    EXPECT_FLOAT_EQ(h.renderer.GetGamma(), 1.4f);
    // Lifted first, or the backend would turn down the restored value too.
    h.backend->SetRefuseGamma(false);
    h.renderer.RestoreGamma();
    EXPECT_FLOAT_EQ(h.backend->GetGamma(), 1.0f);
}

TEST(KitRender, ScreenshotPaintsTheOverlayIntoBmpAndJpeg)
{
    vxtest::TempDir dir;
    HeadlessRenderer h;
    // The last argument picks the frame: true takes the last one presented, of which there is none
    // yet, and false takes the one being drawn. A failed call leaves no file behind.
    EXPECT_FALSE(h.renderer.SaveScreenShot(dir.Str() + "/none.bmp", false, 100, true));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "none.bmp"));
    // the frame drawn so far can be written before anything was presented
    h.renderer.DrawSolidQuad(0, 0, 4, 4, 0xFF0000FFu);
    ASSERT_TRUE(h.renderer.SaveScreenShot(dir.Str() + "/drawn.bmp", false, 100, false));
    EXPECT_EQ(vxtest::ReadFileBytes(dir.Path() / "drawn.bmp").substr(0, 2), "BM");
    // red left half, half-transparent blue over the bottom-right quarter
    h.renderer.DrawSolidQuad(0, 0, 32, 32, 0xFF0000FFu);
    // Colours hold alpha in the highest byte, then blue, green and red: 0x80FF0000 is blue at
    // alpha 128.
    h.renderer.DrawSolidQuad(32, 16, 64, 32, 0x80FF0000u);
    // a render target's image is the backend's: headless it adds nothing
    kit::Quad2D target{0,   0, 64, 32, 0, 0, 1, 1, 0xFFFFFFFFu, "upscale color target", "upscale_present",
                       true};
    // This quad is opaque white over the full 64 x 32, so every pixel checked below would be white
    // if it were painted.
    h.renderer.Draw2DQuad(target);
    h.renderer.UpdateScreen();

    ASSERT_TRUE(h.renderer.SaveScreenShot(dir.Str() + "/shot.bmp", false, 100, true));
    const std::string bmp = dir.Read("shot.bmp");
    // 54 bytes of headers and 32 rows of 64 x 3 = 192 bytes. BMP rows are padded to a multiple of
    // four, which 192 already is, so the total is 6198.
    ASSERT_EQ(bmp.size(), 54u + 64u * 3u * 32u);
    const std::vector<uint8_t> bytes(bmp.begin(), bmp.end());
    int32_t w = 0;
    int32_t h2 = 0;
    ASSERT_TRUE(kit::ReadImageSize(bytes, w, h2));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h2, 32);
    // bottom row first, blue green red: pixel (0, 31) is red, (63, 31) half blue
    EXPECT_EQ(bytes[54 + 2], 255);
    EXPECT_EQ(bytes[54 + 0], 0);
    // Pixel 63 starts 189 bytes into the row. Blue 255 at alpha 128 over black gives 128.
    EXPECT_EQ(bytes[54 + 63 * 3 + 0], 128);
    EXPECT_EQ(bytes[54 + 63 * 3 + 2], 0);
    // top row right: black
    const size_t top = 54 + 31 * 64 * 3;
    // The blue quad starts at y = 16, so row 0 has nothing on this side.
    EXPECT_EQ(bytes[top + 63 * 3 + 0], 0);

    ASSERT_TRUE(h.renderer.SaveScreenShot(dir.Str() + "/shot.jpg", true, 100, true));
    const std::string jpg = dir.Read("shot.jpg");
    const std::vector<uint8_t> jbytes(jpg.begin(), jpg.end());
    ASSERT_GT(jbytes.size(), 4u);
    // FF D8 opens every JPEG. Its pixels aren't compared, since lossy compression changes them.
    EXPECT_EQ(jbytes[0], 0xFF);
    EXPECT_EQ(jbytes[1], 0xD8);
    ASSERT_TRUE(kit::ReadImageSize(jbytes, w, h2));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h2, 32);

    // Missing folders aren't created; the call fails instead.
    EXPECT_FALSE(h.renderer.SaveScreenShot(dir.Str() + "/no/such/folder/shot.bmp", false, 100, true));
}

TEST(KitRender, ScreenMasksDrawVisibleOnesInOrder)
{
    HeadlessRenderer h;
    auto second = kit::ScreenMask::Create();
    // The mask with the higher order is created first, so drawing by creation order would fail the
    // checks below.
    second->SetOrder(2);
    second->SetPos(10, 10);
    second->SetTargetSize(5, 5);
    auto first = kit::ScreenMask::Create();
    first->SetOrder(1);
    auto hidden = kit::ScreenMask::Create();
    hidden->SetVisible(false);
    // A texture that can't be found gives no mask at all, so the result of Create has to be
    // checked.
    EXPECT_EQ(kit::ScreenMask::Create("no/such/texture.tga"), nullptr);

    h.renderer.RenderScreenMasks();
    const auto& quads = h.renderer.GetCurrentFrame().quads;
    ASSERT_EQ(quads.size(), 2u);
    // The mask with order 1 never had a size set, so its quad ends at x = 0, yet it is still
    // recorded.
    EXPECT_EQ(quads[0].x2, 0.0f);
    EXPECT_EQ(quads[1].x1, 10.0f);
    // The right edge is position plus size: 10 + 5.
    EXPECT_EQ(quads[1].x2, 15.0f);
}

TEST(KitRender, HeadlessPictureKeepsTheOrderOfQuadsAndTriangles)
{
    HeadlessRenderer h;
    h.renderer.DrawSolidQuad(0, 0, 8, 8, 0xFF0000FFu);
    // Blue, with corners (0, 0), (8, 0) and (0, 8): it covers the pixels up to the diagonal x + y
    // = 8. So (4, 1) is inside and (7, 7) still shows the red quad.
    h.renderer.Draw2DTriangle(kit::Triangle2D{{0, 8, 0}, {0, 0, 8}, 0xFFFF0000u, ""});
    h.renderer.DrawSolidQuad(0, 0, 2, 2, 0xFF00FF00u);
    // A copy, so that the picture can be made 8 x 8 without changing the renderer's own frame.
    kit::FrameRecord frame = h.renderer.GetCurrentFrame();
    frame.width = 8;
    frame.height = 8;
    const kit::Image image = kit::RasterizeOverlay(frame);
    // Rows hold 8 pixels of three bytes, red first: pixel (4, 1) starts at (8 + 4) * 3 = 36.
    auto at = [&](int x, int y) { return &image.rgb[(static_cast<size_t>(y) * 8 + x) * 3]; };
    // the last quad over the triangle's corner, the triangle over the first quad
    EXPECT_EQ(at(1, 1)[1], 255);
    EXPECT_EQ(at(1, 1)[2], 0);
    EXPECT_EQ(at(4, 1)[2], 255);
    EXPECT_EQ(at(7, 7)[0], 255);
    EXPECT_EQ(at(7, 7)[2], 0);
}

// Each frame's record holds what that frame drew and nothing of the frames
// before it, whose records lend their storage to the next ones: fewer,
// more and other quads and texts, and an empty frame between them.
TEST(KitRender, FramesDrawnOneAfterAnotherHoldOnlyTheirOwnRecords)
{
    // One renderer serves all cases; a new one for each would have no earlier storage to reuse.
    HeadlessRenderer h;
    // Too long for the buffer that common string classes keep inside the object, so its characters
    // are allocated and reused storage really comes into play.
    const std::string longName = "a/texture/name/longer/than/a/short/string.tga";
    const auto texture = std::make_shared<kit::Texture>("held.tga", 4, 4, kit::TextureFormat::Rgba8, false);
    struct Case
    {
        std::vector<std::string> quads;
        std::vector<std::string> texts;
    };
    // The counts go 3, 1, 0, 4, 1 for quads and 2, 0, 1, 3, 1 for texts, so each list both shrinks
    // and grows from frame to frame.
    const Case cases[] = {
        {{longName, "b.tga", longName + "2"}, {"first text that is not short", "x"}},
        {{"c.tga"}, {}},
        {{}, {"only a text"}},
        {{longName, longName, "d.tga", "e.tga"}, {"one", "two", "three that is longer than fifteen"}},
        {{"f.tga"}, {"y"}},
    };
    int64_t number = 0;
    for (const Case& c : cases)
    {
        for (size_t i = 0; i < c.quads.size(); ++i)
        {
            kit::Quad2D quad{static_cast<float>(i), 0, 1, 1, 0, 0, 1, 1, 0xFFu, c.quads[i], ""};
            // only the first quad of a frame carries its texture object
            if (i == 0)
                quad.textureObject = texture;
            h.renderer.Draw2DQuad(quad);
        }
        for (const std::string& text : c.texts)
            h.renderer.DrawText2D(1, 2, text, 0xFFu);
        h.renderer.UpdateScreen();
        ++number;
        // The renderer's record and the backend's must agree, so both go through the same checks.
        for (const kit::FrameRecord* frame :
             {&h.renderer.GetLastPresentedFrame(), &h.backend->GetLastFrame()})
        {
            EXPECT_EQ(frame->number, number);
            ASSERT_EQ(frame->quads.size(), c.quads.size());
            for (size_t i = 0; i < c.quads.size(); ++i)
            {
                EXPECT_EQ(frame->quads[i].texture, c.quads[i]);
                EXPECT_EQ(frame->quads[i].x1, static_cast<float>(i));
                // The order starts again at 0 in each frame.
                EXPECT_EQ(frame->quads[i].order, static_cast<uint32_t>(i));
                // Catches a texture pointer left over in a reused slot: a quad drawn without one
                // must read null.
                EXPECT_EQ(frame->quads[i].textureObject != nullptr, i == 0);
                EXPECT_TRUE(frame->quads[i].technique.empty());
            }
            ASSERT_EQ(frame->texts.size(), c.texts.size());
            for (size_t i = 0; i < c.texts.size(); ++i)
                EXPECT_EQ(frame->texts[i].text, c.texts[i]);
        }
        EXPECT_TRUE(h.renderer.GetCurrentFrame().quads.empty());
        EXPECT_TRUE(h.renderer.GetCurrentFrame().texts.empty());
        // Emptying the frame keeps its size, which was set when the engine started.
        EXPECT_EQ(h.renderer.GetCurrentFrame().width, 64);
    }
}
