// The video element on clips the video tool writes: starting and stopping,
// the time limit and its loop, the end of the file, the drawn rectangle with
// "virtualcoords" and "fitratio", and the shared plane textures. The frame
// time is the test clock's.

#include "ui/UIStaticVideo.h"
#include "UITestFixture.h"
#include "VideoClipWriter.h"
#include "audio/AudioInit.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{

// Each test gets freshly started audio, a bitmap manager and a ten-picture clip in a temporary
// directory. The elements are locals of the test bodies, so they are destroyed before TearDown
// takes the managers away.
class UIStaticVideoTest : public uitest::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // Has to precede InitAudio. Being held by a member, the object lives until the fixture
        // itself dies, which is after TearDown has called DestroyAudio.
        mOutput.emplace("VX_SOUND_OUTPUT", std::string("null"));
        ASSERT_TRUE(InitAudio());
        BitmapManager::Create();
        kit::GetShaderLibraryManager().LoadShaderLibrary("shaders/vx_base");
        videoclip::ClipSpec spec;
        // At 25 pictures a second ten pictures last 0.4 s, the same as the sound below, so both
        // tracks end together.
        spec.mFrames = 10;
        spec.mAudioSeconds = 0.4f;
        mClip = mDir.Str() + "/clip.ogg";
        ASSERT_TRUE(videoclip::WriteClip(mClip, spec));
    }

    void TearDown() override
    {
        BitmapManager::Destroy();
        DestroyAudio();
        UITest::TearDown();
    }

    std::unique_ptr<UIStaticVideo> Load(const std::string& attributes)
    {
        return LoadAs<UIStaticVideo>("<StaticVideo id=\"video\" " + attributes + "/>");
    }

    // Steps the element by frames of the raw frame time.
    void Step(UIStaticVideo& video, int frames, float seconds)
    {
        // Sets lastDelta, which GetFrameDelta returns. UITest::Run sets meanDelta instead, so the
        // two helpers are not interchangeable.
        mClock.lastDelta = seconds;
        for (int i = 0; i < frames; ++i)
            video.Update();
    }

    std::optional<vxtest::ScopedEnv> mOutput;
    vxtest::TempDir mDir;
    std::string mClip;
};

TEST_F(UIStaticVideoTest, EmptySourceStartsNothing)
{
    auto video = Load("width=\"64\" height=\"48\"");
    ASSERT_NE(video, nullptr);
    video->Show();
    EXPECT_FALSE(video->IsPlaying());
    // Without a source an explicit start is refused just like the one from Show, and no target
    // bitmap is left behind.
    EXPECT_FALSE(video->StartVideo(0.0f, -1));
    EXPECT_EQ(video->GetTarget(), nullptr);
}

TEST_F(UIStaticVideoTest, ShowStartsTheVideoWithItsPlanesAndTheEndStopsIt)
{
    auto video = Load("source=\"" + mClip + "\" width=\"64\" height=\"48\"");
    ASSERT_NE(video, nullptr);
    video->Show();
    ASSERT_TRUE(video->IsPlaying());
    EXPECT_TRUE(mConsole.Has("?UIStaticVideo::StartVideo(): successfully opened video file"));
    ManagedBitmap* target = video->GetTarget();
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->GetTechnique(), nullptr);
    EXPECT_EQ(target->GetTechnique()->GetEffectName(), "yuv_converter");
    for (int plane = 0; plane < 3; ++plane)
        EXPECT_EQ(target->GetTechnique()->GetTexture(plane), video->GetPlaneTexture(plane));
    // the planes start black: Y 0, Cb and Cr 128
    EXPECT_EQ(video->GetPlaneTexture(0)->GetLevel0().at(0), 0);
    EXPECT_EQ(video->GetPlaneTexture(1)->GetLevel0().at(0), 128);
    // The chroma planes have half the width of the luma plane: 64 / 2 = 32.
    EXPECT_EQ(video->GetPlaneTexture(1)->GetTextureWidth(), 32);

    // the first update shows the first picture: the clock starts at 0 there
    Step(*video, 1, 0.02f);
    EXPECT_NEAR(video->GetPlaneTexture(0)->GetLevel0().at(0), videoclip::FrameLuma(0), 3);
    // that buffering ran a full lead behind, so the copies of the next
    // pictures are skipped; frame 4 shows from 0.16 s to 0.2 s
    Step(*video, 7, 0.02f);
    EXPECT_NEAR(video->GetPlaneTexture(0)->GetLevel0().at(0), videoclip::FrameLuma(0), 3);
    Step(*video, 2, 0.02f);
    // The first step leaves the clock at 0, and the next seven bring it to 0.14 s, still showing
    // picture 0. These two reach 0.18 s, inside picture 4's span, so the plane jumps from picture
    // 0 to 4.
    EXPECT_NEAR(video->GetPlaneTexture(0)->GetLevel0().at(0), videoclip::FrameLuma(4), 3);

    // the player closes after its last frame; the element notices at the
    // next update
    for (int i = 0; i < 100 && video->GetPlayer().IsOpen(); ++i)
        Step(*video, 1, 0.02f);
    // The loop above is bounded: 100 steps of 0.02 s are 2 s, five times the clip's length, so a
    // player that never closes fails here instead of hanging the test.
    EXPECT_FALSE(video->GetPlayer().IsOpen());
    EXPECT_TRUE(video->IsPlaying());
    Step(*video, 1, 0.02f);
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_EQ(video->GetTarget(), nullptr);
    // The count covers the whole clip, including the pictures that never reached the planes.
    EXPECT_TRUE(mConsole.Has("UIStaticVideo: Playback stopped; 10 decodings"));
}

TEST_F(UIStaticVideoTest, TimeLimitStopsOrLoopsTheFirstTwentySeconds)
{
    auto video = Load("source=\"" + mClip + "\" width=\"64\" height=\"48\"");
    ASSERT_NE(video, nullptr);
    // limit 5 and sound 0: no sound track, stopped after 5 s of frame time
    ASSERT_TRUE(video->StartVideo(5.0f, 0));
    EXPECT_EQ(video->GetPlayer().GetAudioState(), 2);
    EXPECT_FALSE(video->GetPlayer().GetFrames().IsLoopEnabled());
    // One step of 0.1 s stays below both the 5 s limit and the clip's own 0.4 s, so neither can
    // have ended the playback yet.
    Step(*video, 1, 0.1f);
    EXPECT_TRUE(video->IsPlaying());
    // a 30 s limit loops [0, 20) of a 21-second clip
    videoclip::ClipSpec longer;
    longer.mAudio = false;
    longer.mFrameWidth = 16;
    longer.mFrameHeight = 16;
    // 525 pictures last 21 s, one second more than the loop window, so a jump back at 20 s comes
    // from the window and not from the end of the file. The tiny frame size keeps the long clip
    // cheap to write.
    longer.mFrames = 21 * 25;
    const std::string longClip = mDir.Str() + "/long.ogg";
    ASSERT_TRUE(videoclip::WriteClip(longClip, longer));
    // The element is still playing the short clip here; setting a source and starting again
    // replaces it without a stop in between.
    video->SetSource(BLWString(longClip.c_str()));
    ASSERT_TRUE(video->StartVideo(30.0f, -1));
    EXPECT_TRUE(video->GetPlayer().GetFrames().IsLoopEnabled());
    EXPECT_TRUE(video->GetPlayer().GetFrames().InLoopWindow(19.9f));
    EXPECT_FALSE(video->GetPlayer().GetFrames().InLoopWindow(20.0f));
    // 25 s of frame time run past the window's end at 20 s, so without the loop the play time
    // would be beyond 20.
    Step(*video, 250, 0.1f);
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_LT(video->GetPlayer().GetPlayTime(), 20.0f); // moved back to the window's start
    Step(*video, 40, 0.1f);
    EXPECT_TRUE(video->IsPlaying());
    // The elapsed time keeps counting across the jump back: 25 s + 4 s = 29 s, although the play
    // position is far lower. The limit is measured against this sum, and the tolerance absorbs the
    // rounding of 290 float additions.
    EXPECT_NEAR(video->GetElapsed(), 29.0f, 0.01f);
    // Another second brings the sum to the 30 s limit, which ends the playback even though the
    // loop could go on.
    Step(*video, 10, 0.1f);
    EXPECT_FALSE(video->IsPlaying());
}

TEST_F(UIStaticVideoTest, DrawnRectangleFollowsVirtualCoordsAndFitRatio)
{
    struct Case
    {
        const char* attributes;
        int screenWidth, screenHeight;
        // The expected rectangle. With fitratio the 16:9 picture is centred in its box: in 400 x
        // 300 the width decides, 400 * 9 / 16 = 225 high and (300 - 225) / 2 = 37.5 down; in 400 x
        // 100 the height decides, 100 * 16 / 9 = 177.78 wide and (400 - 177.78) / 2 = 111.11
        // across. With virtualcoords each axis scales by itself, so 1280 x 720 fills even a 4:3
        // screen.
        float x, y, width, height;
    };
    // the clip is 64 x 48 (4:3); a 16:9 picture comes from a cropped frame
    const Case cases[] = {
        {"virtualcoords=\"true\" width=\"1280\" height=\"720\"", 1920, 1080, 0.0f, 0.0f, 1920.0f, 1080.0f},
        {"virtualcoords=\"true\" width=\"1280\" height=\"720\"", 1024, 768, 0.0f, 0.0f, 1024.0f, 768.0f},
        {"fitratio=\"true\" width=\"400\" height=\"300\"", 1024, 768, 0.0f, 37.5f, 400.0f, 225.0f},
        {"fitratio=\"true\" width=\"400\" height=\"100\"", 1024, 768, 111.0f + 1.0f / 9.0f, 0.0f,
         177.0f + 7.0f / 9.0f, 100.0f},
    };
    videoclip::ClipSpec wide;
    wide.mAudio = false;
    wide.mFrames = 3;
    wide.mPicHeight = 36; // 64 x 36
    const std::string wideClip = mDir.Str() + "/wide.ogg";
    ASSERT_TRUE(videoclip::WriteClip(wideClip, wide));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        // The screen differs from case to case; UITest::TearDown puts 1024 x 768 back for the next
        // test.
        uitest::SetScreen(c.screenWidth, c.screenHeight);
        auto video = Load("source=\"" + wideClip + "\" x=\"0\" y=\"0\" " + c.attributes);
        ASSERT_NE(video, nullptr);
        ASSERT_TRUE(video->StartVideo(0.0f, -1));
        UIRenderState root;
        root.SetNoClip();
        // Draw takes one place in the drawing order: the bitmap gets layer 7, and the next free
        // order, 8, is returned.
        EXPECT_EQ(video->Draw(root, 7), 8);
        float x = 0, y = 0, w = 0, h = 0;
        video->GetTarget()->GetPosition(&x, &y);
        video->GetTarget()->GetSize(w, h);
        EXPECT_NEAR(x, c.x, 0.01f);
        EXPECT_NEAR(y, c.y, 0.01f);
        EXPECT_NEAR(w, c.width, 0.01f);
        EXPECT_NEAR(h, c.height, 0.01f);
        EXPECT_EQ(video->GetTarget()->GetLayer(), 7);
        // the picture's part of the frame, in frame texels
        float left = 0, top = 0, right = 0, bottom = 0;
        video->GetTarget()->GetSourceRect(left, top, right, bottom);
        EXPECT_NEAR(right - left, 64.0f, 0.01f);
        EXPECT_NEAR(bottom - top, 36.0f, 0.01f);
    }
}

TEST_F(UIStaticVideoTest, FitRatioBoxOfHeightZeroDrawsNothing)
{
    auto video = Load("source=\"" + mClip + "\" fitratio=\"true\" width=\"400\" height=\"0\"");
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(video->StartVideo(0.0f, -1));
    UIRenderState root;
    // Nothing is drawn, so the order comes back unchanged. The target still exists because the
    // video itself is running; it is only hidden.
    EXPECT_EQ(video->Draw(root, 3), 3);
    EXPECT_FALSE(video->GetTarget()->IsVisible());
}

TEST_F(UIStaticVideoTest, ElementsShareTheCachedPlanesUntilTheLastGoes)
{
    // Starts from an empty cache, so that the count below includes only the planes of these two
    // elements.
    UIStaticVideo::EmptyTextureCache();
    {
        auto first = Load("source=\"" + mClip + "\" width=\"64\" height=\"48\"");
        auto second = Load("source=\"" + mClip + "\" width=\"64\" height=\"48\"");
        ASSERT_TRUE(first->StartVideo(0.0f, -1));
        ASSERT_TRUE(second->StartVideo(0.0f, -1));
        // Two playing elements, but a single set of Y, Cb and Cr textures.
        EXPECT_EQ(UIStaticVideo::GetCachedTextureCount(), 3);
        for (int plane = 0; plane < 3; ++plane)
            EXPECT_EQ(first->GetPlaneTexture(plane), second->GetPlaneTexture(plane));
        // The name carries the frame size, 64 and 48, and the plane index.
        EXPECT_EQ(first->GetPlaneTexture(0)->GetFilename(), "video_cached_texture_64_48_0");
        first.reset();
        EXPECT_EQ(UIStaticVideo::GetCachedTextureCount(), 3);
    }
    // The end of the scope destroyed the second element, the last user of the planes.
    EXPECT_EQ(UIStaticVideo::GetCachedTextureCount(), 0);
}

TEST_F(UIStaticVideoTest, HidingBeforeAnyShowStopsNothing)
{
    auto video = Load("source=\"" + mClip + "\" width=\"64\" height=\"48\"");
    ASSERT_NE(video, nullptr);
    // Drops what loading wrote, so the check below sees only messages from the two hide calls.
    mConsole.Forget();
    video->Hide();
    video->HideDrawnObjects();
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_FALSE(mConsole.Has("Playback stopped"));
    EXPECT_EQ(video->GetStopSound(), -1);
}

TEST_F(UIStaticVideoTest, DeviceReleaseStopsTheVideoAndEmptiesTheCache)
{
    auto video = Load("source=\"" + mClip + "\" width=\"64\" height=\"48\"");
    ASSERT_TRUE(video->StartVideo(0.0f, -1));
    // Restoring alone must not disturb a running video; only the release does. The cache is then
    // emptied although the element still exists, unlike in the sharing test, where the planes stay
    // as long as an element uses them.
    kit::GetDeviceCallbacks().onRestoreResources.TriggerCallbacks();
    EXPECT_TRUE(video->IsPlaying());
    kit::GetDeviceCallbacks().onReleaseResources.TriggerCallbacks();
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_EQ(UIStaticVideo::GetCachedTextureCount(), 0);
}

} // namespace
