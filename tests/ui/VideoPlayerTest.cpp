// The video player on clips the video tool writes: open results, the clock
// and buffering, skipping and post-processing when late, the loop window and
// the sound output. Time moves only by the dt the tests pass.

#include "ui/VideoPlayer.h"
#include "VideoClipWriter.h"
#include "audio/AudioInit.h"
#include "audio/AudioSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/ConsoleCapture.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{

class VideoPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mOutput.emplace("VX_SOUND_OUTPUT", std::string("null"));
        ASSERT_TRUE(InitAudio());
        mPlayer.SetPlaneSink(
            [this](int32_t plane, const uint8_t* data, int32_t width, int32_t height)
            {
                if (plane == 0)
                    mLumas.push_back(data[(height / 2) * width + width / 2]);
            });
    }

    void TearDown() override
    {
        mPlayer.Close();
        DestroyAudio();
        a_videovolume.SetFloat(1.0f);
    }

    BLWString Clip(const char* name, const videoclip::ClipSpec& spec, size_t keep = 0)
    {
        const std::string path = mDir.Str() + "/" + name;
        EXPECT_TRUE(videoclip::WriteClip(path, spec, keep));
        return BLWString(path.c_str());
    }

    std::optional<vxtest::ScopedEnv> mOutput;
    vxtest::TempDir mDir;
    VideoPlayer mPlayer;
    std::vector<int> mLumas; // the centre luma of every uploaded picture
};

videoclip::ClipSpec VideoOnly(int frames = 25)
{
    videoclip::ClipSpec spec;
    spec.mAudio = false;
    spec.mFrames = frames;
    return spec;
}

TEST_F(VideoPlayerTest, OpenReportsStreamsStatesAndFailureTexts)
{
    videoclip::ClipSpec both;
    videoclip::ClipSpec soundOnly;
    soundOnly.mVideo = false;
    videoclip::ClipSpec full444 = VideoOnly();
    full444.mChroma = videoclip::Chroma::k444;
    videoclip::ClipSpec tooWide = VideoOnly(2);
    tooWide.mFrameWidth = 4112;
    tooWide.mFrameHeight = 16;

    struct Case
    {
        const char* name;
        BLWString path;
        bool ok;
        const char16_t* error;
        int videoState = 0, audioState = 0, chromaWidth = 0, chromaHeight = 0;
    };
    const Case cases[] = {
        {"both", Clip("both.ogg", both), true, u"", 0, 0, 32, 24},
        {"video only", Clip("video.ogg", VideoOnly()), true, u"", 0, 2, 32, 24},
        {"sound only", Clip("sound.ogg", soundOnly), true, u"", 2, 0, 0, 0},
        {"4:4:4", Clip("444.ogg", full444), true, u"", 0, 2, 64, 48},
        {"cut in headers", Clip("cut.ogg", both, 300), false,
         u"EOF bevor alle Header ausgelesen werden konnten!"},
        {"frame above bound", Clip("wide.ogg", tooWide), false, u"Fehler beim Auslesen der Theora-Headers!"},
        {"missing", BLWString((mDir.Str() + "/none.ogg").c_str()), false, u"Konnte Datei nicht oeffnen!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mPlayer.Open(c.path, false), c.ok);
        EXPECT_EQ(mPlayer.IsOpen(), c.ok);
        EXPECT_EQ(mPlayer.GetLastError(), BLWString(c.error));
        if (c.ok)
        {
            EXPECT_EQ(mPlayer.GetVideoState(), c.videoState);
            EXPECT_EQ(mPlayer.GetAudioState(), c.audioState);
            EXPECT_EQ(mPlayer.GetChromaWidth(), c.chromaWidth);
            EXPECT_EQ(mPlayer.GetChromaHeight(), c.chromaHeight);
        }
        mPlayer.Close();
    }
    // the no-sound-track flag turns the sound off from the start
    ASSERT_TRUE(mPlayer.Open(cases[0].path, true));
    EXPECT_EQ(mPlayer.GetAudioState(), 2);
    EXPECT_FLOAT_EQ(mPlayer.GetAspectRatio(), 64.0f / 48.0f);
}

TEST_F(VideoPlayerTest, PictureRectIsTheVisiblePartOfTheFrame)
{
    videoclip::ClipSpec spec = VideoOnly(2);
    spec.mPicX = 8;
    spec.mPicY = 4;
    spec.mPicWidth = 40;
    spec.mPicHeight = 36;
    ASSERT_TRUE(mPlayer.Open(Clip("pic.ogg", spec), false));
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    mPlayer.GetPictureRect(x0, y0, x1, y1);
    EXPECT_FLOAT_EQ(x0, 8.0f / 64.0f);
    EXPECT_FLOAT_EQ(y0, 4.0f / 48.0f);
    EXPECT_FLOAT_EQ(x1, 48.0f / 64.0f);
    EXPECT_FLOAT_EQ(y1, 40.0f / 48.0f);
    EXPECT_FLOAT_EQ(mPlayer.GetAspectRatio(), 40.0f / 36.0f);
}

TEST_F(VideoPlayerTest, VideoOnlyHoldsDtToATenthAndPlaysEveryFrameThenCloses)
{
    ASSERT_TRUE(mPlayer.Open(Clip("video.ogg", VideoOnly(10)), false));
    mPlayer.Update(0.0f); // the first buffering starts the clock at 0
    EXPECT_FLOAT_EQ(mPlayer.GetPlayTime(), 0.0f);
    // a picture is due from the start of its frame period: the first one
    // shows at once, not after a period of black
    ASSERT_EQ(mLumas.size(), 1u);
    EXPECT_NEAR(mLumas[0], videoclip::FrameLuma(0), 3);
    mPlayer.Update(1.0f); // a hitch moves the video by 0.1 s only
    EXPECT_FLOAT_EQ(mPlayer.GetPlayTime(), 0.1f);
    for (int i = 0; i < 40 && mPlayer.IsOpen(); ++i)
        mPlayer.Update(0.02f);
    EXPECT_FALSE(mPlayer.IsOpen());
    // the first buffering and the hitch ran behind, so a few copies were
    // skipped; the pictures shown still run in order up to the last frame
    ASSERT_GE(mLumas.size(), 5u);
    for (size_t i = 1; i < mLumas.size(); ++i)
        EXPECT_GT(mLumas[i], mLumas[i - 1]) << i;
    EXPECT_NEAR(mLumas.back(), videoclip::FrameLuma(9), 3);
    EXPECT_EQ(mPlayer.GetStatistics().mCount, 10);
}

TEST_F(VideoPlayerTest, SoundOnlyPlaysItsSoundAndClosesAfterIt)
{
    videoclip::ClipSpec spec;
    spec.mVideo = false;
    spec.mAudioSeconds = 0.5f;
    ASSERT_TRUE(mPlayer.Open(Clip("sound.ogg", spec), false));
    ASSERT_TRUE(mPlayer.GetAudio().HasBuffer());
    mPlayer.Update(0.0f);
    EXPECT_EQ(mPlayer.GetAudioState(), 1);
    EXPECT_TRUE(mPlayer.GetAudio().IsStarted());
    EXPECT_GE(mPlayer.GetAudio().GetWrittenAudio(), 22050 / 4);
    int updates = 0;
    while (mPlayer.IsOpen() && updates < 100)
    {
        mPlayer.Update(0.05f);
        ++updates;
    }
    EXPECT_FALSE(mPlayer.IsOpen());
    EXPECT_GE(updates, 10); // half a second of sound at 0.05 s a step
    EXPECT_TRUE(mLumas.empty());
}

TEST_F(VideoPlayerTest, FallingBehindSkipsThreeCopiesAndKeepsTheFourth)
{
    ASSERT_TRUE(mPlayer.Open(Clip("video.ogg", VideoOnly(25)), false));
    mPlayer.Update(0.0f);
    mPlayer.Update(0.04f);
    const int before = mPlayer.GetStatistics().mCount;
    const size_t uploads = mLumas.size();
    // 0.08 s behind the lead: the next pictures are decoded but not copied
    mPlayer.Update(0.08f + 0.1f - (mPlayer.GetFrames().GetQueuedEnd() - mPlayer.GetPlayTime()));
    EXPECT_GT(mPlayer.GetStatistics().mCount, before);
    // skipped pictures never reach the textures; the next kept one does
    for (int i = 0; i < 10 && mPlayer.IsOpen(); ++i)
        mPlayer.Update(0.04f);
    ASSERT_GT(mLumas.size(), uploads);
    // the frames counted by luma: a jump of more than one frame shows skips,
    // and never more than three in a row were skipped
    int largestJump = 0;
    for (size_t i = 1; i < mLumas.size(); ++i)
        largestJump = std::max(largestJump, (mLumas[i] - mLumas[i - 1]) / videoclip::kLumaStep);
    EXPECT_GE(largestJump, 2);
    EXPECT_LE(largestJump, 4);
}

TEST_F(VideoPlayerTest, PostProcessingFollowsTheLeadAt25Fps)
{
    ASSERT_TRUE(mPlayer.Open(Clip("video.ogg", VideoOnly(50)), false));
    const int max = mPlayer.GetPostProcMax();
    ASSERT_GT(max, 2);
    EXPECT_EQ(mPlayer.GetPostProcLevel(), max);
    // the empty queue is a full 0.1 s behind: one level down
    mPlayer.Update(0.0f);
    EXPECT_EQ(mPlayer.GetPostProcLevel(), max - 1);
    // late again (behind above 0.03): one level per decoding step
    mPlayer.Update(0.1f);
    EXPECT_EQ(mPlayer.GetPostProcLevel(), max - 2);
    mPlayer.Update(0.1f);
    EXPECT_EQ(mPlayer.GetPostProcLevel(), max - 3);
    // small steps keep the queue full (behind below 0.01) and raise it
    // again, never above the maximum
    for (int i = 0; i < 80; ++i)
        mPlayer.Update(0.005f);
    EXPECT_EQ(mPlayer.GetPostProcLevel(), max);
}

TEST_F(VideoPlayerTest, LoopWindowReplaysTheKeptPicturesIndefinitely)
{
    ASSERT_TRUE(mPlayer.Open(Clip("video.ogg", VideoOnly(25)), false));
    mPlayer.SetLoopWindow(0.0f, 0.4f);
    mPlayer.Update(0.0f);
    for (int i = 0; i < 60; ++i)
        mPlayer.Update(0.04f);
    EXPECT_TRUE(mPlayer.IsOpen()); // 2.4 s of clock on a 1-second clip
    EXPECT_LT(mPlayer.GetPlayTime(), 0.45f);
    int maxLuma = 0;
    int restarts = 0;
    for (size_t i = 0; i < mLumas.size(); ++i)
    {
        maxLuma = std::max(maxLuma, mLumas[i]);
        if (i > 0 && mLumas[i] < mLumas[i - 1])
            ++restarts;
    }
    EXPECT_GE(restarts, 4);
    EXPECT_LE(maxLuma, videoclip::FrameLuma(11) + 3); // nothing past the window is shown
}

TEST_F(VideoPlayerTest, SamplesAreScaledByTheVideoVolumeAndClamped)
{
    struct Case
    {
        float sample, volume;
        int expected;
    };
    const Case cases[] = {
        {1.0f, 0.5f, 16384},   {1.0f, 1.0f, 32767}, {-1.0f, 1.0f, -32766}, {2.0f, 1.0f, 32767},
        {-3.0f, 1.0f, -32768}, {0.0f, 1.0f, 0},     {-0.00002f, 1.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VideoAudioOut::Convert(c.sample, c.volume), c.expected) << c.sample << " " << c.volume;
}

TEST_F(VideoPlayerTest, WithoutASoundBufferTheSoundIsPacedByTheClock)
{
    videoclip::ClipSpec spec;
    spec.mFrames = 50;
    spec.mAudioSeconds = 2.0f;
    const BLWString path = Clip("both.ogg", spec);
    DestroyAudio();
    vxtest::ConsoleCapture console;
    ASSERT_TRUE(mPlayer.Open(path, false));
    EXPECT_FALSE(mPlayer.GetAudio().HasBuffer());
    EXPECT_TRUE(console.Has("VideoPlayer: Could not create sound output buffer."));
    mPlayer.Update(0.0f);
    // the file is not read to its end: only the lead is decoded
    EXPECT_FALSE(mPlayer.FileEnded());
    EXPECT_LT(mPlayer.GetAudio().GetWritten(), 22050);
    for (int i = 0; i < 100 && mPlayer.IsOpen(); ++i)
        mPlayer.Update(0.04f);
    EXPECT_FALSE(mPlayer.IsOpen());
    EXPECT_GE(mLumas.size(), 40u);
    ASSERT_TRUE(InitAudio());
}

TEST_F(VideoPlayerTest, EveryShippedClipOpensWithPictureAndSound)
{
    const std::filesystem::path folder = vxtest::SourceDir() / "data/media/video";
    int clips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        SCOPED_TRACE(entry.path().string());
        ASSERT_TRUE(mPlayer.Open(BLWString(entry.path().string().c_str()), false));
        EXPECT_TRUE(mPlayer.HasVideo());
        EXPECT_EQ(mPlayer.GetAudioState(), 0);
        mPlayer.Close();
        ++clips;
    }
    EXPECT_GE(clips, 7);
}

} // namespace
