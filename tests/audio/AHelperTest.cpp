/*
 * Checks the sound helper, which plays files on a fixed table of channels and addresses them by
 * handle. A test starts sounds through the helper, advances the mixer by a number of frames and
 * runs the helper's update, then looks at the channels. The update is where most delayed effects
 * show: distance muting, the next file of a sequence, the freeing of ended sounds and the debug
 * listing. A check made before it therefore sees the older state, and several tests rely on just
 * that.
 */
#include "AudioFixture.h"

#include "audio/AEnvironment.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/FSDeviceBase.h"
#include "platform/kit/KitRenderer.h"
#include "render/ECamera.h"

#include <cmath>

namespace
{

using audiotest::RampPcm16;

// Adds shortcuts over the audio fixture for reading a handle's volume, counting channels, running
// time forward and placing the listener.
class AHelperTest : public audiotest::AudioFixture
{
protected:
    // The device's volume of the handle's sample.
    int32_t VolumeOf(int32_t handle)
    {
        AHelper::Soundsample* channel = Helper().GetChannel(handle);
        // Volumes are in hundredths of a decibel and at most 0, so 1 cannot be a real one and
        // marks a missing channel or a failed query.
        int32_t volume = 1;
        if (channel == nullptr || !channel->mSample->GetVolume(volume))
            return 1;
        return volume;
    }
    // Counts the channels that hold a sample, whether it plays, is paused, has stopped or is only
    // loaded.
    int32_t BusyChannels()
    {
        int32_t busy = 0;
        for (int32_t i = 0; i < AHelper::kChannelCount; ++i)
            busy += Helper().GetChannelAt(i)->mSample != nullptr ? 1 : 0;
        return busy;
    }
    // Mixes the frames and runs the channels' update after each step.
    static void Run(uint32_t frames, uint32_t step = 500)
    {
        // Small steps matter because the helper reacts only in its update: a sound that ends
        // within a step is followed up or freed after that step. Run(1200) mixes 500, 500 and 200
        // frames, with the last step cut to what is left.
        for (uint32_t done = 0; done < frames; done += step)
        {
            Advance(std::min(step, frames - done));
            Helper().Update();
        }
    }
    void PlaceListener(float x, float y, float z)
    {
        AEnvironment* environment = AEnvironment::GetInstance();
        // A failed assertion here leaves only this function; the calling test goes on.
        ASSERT_TRUE(environment->SetPosition(x, y, z, true));
    }
};

TEST(AHelperVolumeTest, LinearVolumesBecomeSixDecibelsPerHalving)
{
    struct Case
    {
        float volume;
        int32_t millibel;
    };
    // The formula is 600 * log2(volume), cut towards zero and held between -10000 and 0. For 0.3
    // it gives -1042.2, so -1042; 0.00001 gives -9965.8 and becomes -9965, where rounding would
    // give -9966. 0.999 is cut to 0, and 0.000009 would be about -10057 and is held at -10000.
    const Case cases[] = {
        {1.0f, 0},         {0.5f, -600},   {0.3f, -1042},   {0.25f, -1200}, {0.000009f, -10000}, {2.0f, 0},
        {0.00001f, -9965}, {0.0f, -10000}, {-1.0f, -10000}, {0.999f, 0},    {0.125f, -1800},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AHelper::VolumeToMillibel(c.volume), c.millibel) << c.volume;

    EXPECT_FLOAT_EQ(AHelper::MillibelToVolume(-600), 0.5f);
    EXPECT_FLOAT_EQ(AHelper::MillibelToVolume(0), 1.0f);
    // The way back is limited as well: above 0 the result is full volume, below -10000 it is
    // silence.
    EXPECT_FLOAT_EQ(AHelper::MillibelToVolume(300), 1.0f);
    EXPECT_FLOAT_EQ(AHelper::MillibelToVolume(-10001), 0.0f);
    // The cut to a whole number loses a little, so the round trip is compared with a tolerance.
    EXPECT_NEAR(AHelper::MillibelToVolume(AHelper::VolumeToMillibel(0.3f)), 0.3f, 1e-3f);

    // 2 channels of 16 bits make a block of 4 bytes, and 44100 blocks a second make 176400 bytes.
    const snd::Format format = AHelper::BuildWaveFormat(ADecoderFormat{2, 44100, 16});
    EXPECT_EQ(format.mBlockAlign, 4);
    EXPECT_EQ(format.mBytesPerSec, 176400u);
}

TEST_F(AHelperTest, DistantThreeDSoundsAreSilencedByTheUpdate)
{
    const BLWString url = WriteWav("siren.wav", RampPcm16(20000));
    a_3dvolume.SetFloat(0.5f);
    PlaceListener(0.0f, 0.0f, 0.0f);
    struct Case
    {
        float distance;
        bool heard;
    };
    // The default limit lies between the first two distances. The third shows that a near sound is
    // heard again after a muted one had used the same handle.
    const Case cases[] = {{3299.0f, true}, {3300.5f, false}, {100.0f, true}};
    for (const Case& c : cases)
    {
        const int32_t handle = Helper().PlaySample3D(url, 0.0f, c.distance, 0.0f, true, 10);
        ASSERT_EQ(handle, 10);
        // A 3-D sound starts muted because its distance is judged only in the update; otherwise a
        // far one would be heard for a moment.
        EXPECT_EQ(VolumeOf(handle), -10000) << "silent until the update";
        Helper().SetSampleVolume(handle, 0.5f);
        Helper().Update();
        // The sound's own 0.5 times the category's 0.5 gives 0.25, that is -1200.
        EXPECT_EQ(VolumeOf(handle), c.heard ? AHelper::VolumeToMillibel(0.25f) : -10000) << c.distance;
        Helper().ReleaseSample(handle);
    }

    // the limit is read at every update
    const int32_t handle = Helper().PlaySample3D(url, 0.0f, 3200.0f, 0.0f, true, 12);
    Helper().Update();
    EXPECT_NE(VolumeOf(handle), -10000);
    soundMaxDistance.SetFloat(3000.0f);
    Helper().Update();
    // The sound did not move: 3200 is within the old limit but beyond the new one of 3000.
    EXPECT_EQ(VolumeOf(handle), -10000);
    // the listener moves nearer
    PlaceListener(0.0f, 1000.0f, 0.0f);
    Helper().Update();
    // The distance is now 2200, within the limit. The sound's own volume was left at full here, so
    // only the category's 0.5 remains.
    EXPECT_EQ(VolumeOf(handle), AHelper::VolumeToMillibel(0.5f));
    EXPECT_TRUE(Helper().IsSampleActive(handle, 0.0f, 1000.0f, 0.0f));
    EXPECT_FALSE(Helper().IsSampleActive(handle, 0.0f, -1000.0f, 0.0f)) << "4200 from that point";
    // Measured as a distance, the origin would be 3200 away and beyond the limit, so a true result
    // shows that it is not measured.
    EXPECT_TRUE(Helper().IsSampleActive(handle, 0.0f, 0.0f, 0.0f))
        << "the zero point asks only whether it plays";

    // a 2-D sound is never muted by distance
    const int32_t flat = Helper().PlaySample2D(url, true, 14);
    ASSERT_EQ(flat, 14);
    PlaceListener(0.0f, 90000.0f, 0.0f);
    Helper().Update();
    EXPECT_EQ(VolumeOf(flat), AHelper::VolumeToMillibel(0.5f));
}

TEST_F(AHelperTest, HandlesComeFromTheCallerOrTheCounter)
{
    const BLWString url = WriteWav("tick.wav", RampPcm16(3000));
    // A negative handle asks for one from the counter, which starts at 1. Which negative number it
    // is makes no difference.
    EXPECT_EQ(Helper().PlaySample2D(url, false, -1), 1);
    EXPECT_EQ(Helper().PlaySample2D(url, false, -5), 2);
    EXPECT_EQ(Helper().PlaySample2D(url, false, 40), 40);
    EXPECT_EQ(Helper().PlaySample2D(url, false, 40), 0) << "a registered handle is refused";
    Helper().ResetHandleCounter();
    // After the reset the counter goes on from -999, so handles it gives out can be negative; only
    // 0 means failure. LoadSample draws from the same counter.
    EXPECT_EQ(Helper().PlaySample2D(url, false, -1), -999);
    EXPECT_EQ(Helper().LoadSample(url), -998);
    // Handles 1, 2, 40, -999 and -998; the refused play took no channel.
    EXPECT_EQ(BusyChannels(), 5);
}

TEST_F(AHelperTest, The65thSoundGetsNoChannel)
{
    const BLWString url = WriteWav("hum.wav", RampPcm16(3000));
    // Handles 100 to 163 fill channels 0 to 63 in order, so handle 105 sits on channel 5, the one
    // freed and found again below.
    for (int32_t i = 0; i < AHelper::kChannelCount; ++i)
        ASSERT_EQ(Helper().PlaySample2D(url, true, 100 + i), 100 + i);
    EXPECT_EQ(Helper().PlaySample2D(url, true, 500), 0);
    EXPECT_EQ(Helper().PlaySample3D(url, 1.0f, 1.0f, 1.0f, true, 501), 0);
    // Loading without playing needs a channel as well, so a full table refuses it too.
    EXPECT_EQ(Helper().LoadSample(url), 0);
    EXPECT_TRUE(Helper().IsSampleActive(100));
    // one frees: the lowest free channel serves the next
    Helper().ReleaseSample(105);
    EXPECT_EQ(Helper().PlaySample2D(url, true, 600), 600);
    EXPECT_EQ(Helper().GetChannelIndex(600), 5);
}

TEST_F(AHelperTest, AReusedThreeDHandleIsRefusedBeforeAnythingLoads)
{
    const BLWString url = WriteWav("horn.wav", RampPcm16(3000));
    ASSERT_EQ(Helper().PlaySample3D(url, 10.0f, 0.0f, 0.0f, false, 8), 8);
    EXPECT_EQ(Helper().PlaySample3D(url, 20.0f, 0.0f, 0.0f, false, 8), 0);
    EXPECT_EQ(BusyChannels(), 1);
    EXPECT_EQ(Manager().GetSampleCount(), 1);
    // The refused call must not have moved the sound that owns the handle.
    EXPECT_FLOAT_EQ(Helper().GetSamplePosition(8).x, 10.0f);
    // once it ended and was freed the handle may serve again
    Run(4000);
    EXPECT_EQ(BusyChannels(), 0);
    EXPECT_EQ(Helper().PlaySample3D(url, 20.0f, 0.0f, 0.0f, false, 8), 8);
}

TEST_F(AHelperTest, ASequencePlaysItsFilesInOrderUntilStopped)
{
    const BLWString one = WriteWav("one.wav", RampPcm16(1000));
    const BLWString two = WriteWav("two.wav", RampPcm16(20000));
    const BLWString three = WriteWav("three.wav", RampPcm16(1000));
    const int32_t handle = Helper().PlaySample2DSequence(one, two, three, BLWString(), 30);
    ASSERT_EQ(handle, 30);
    AHelper::Soundsample* channel = Helper().GetChannel(handle);
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->GetUrl().EqualsNoCase(one));
    // The first file ends after 1000 frames, and the update after that step starts the second,
    // which is long enough to be still playing.
    Run(1500);
    channel = Helper().GetChannel(handle);
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->GetUrl().EqualsNoCase(two)) << "the second on the same handle";
    EXPECT_TRUE(channel->mSample->IsPlaying());
    // The queue has moved up: the third file is now at its front.
    EXPECT_TRUE(channel->mQueue[0].EqualsNoCase(three));

    // Stopping must also give up the waiting files, or the next update would take the stop for a
    // normal end and start the third one.
    Helper().StopSample(handle);
    Helper().Update();
    EXPECT_EQ(Helper().GetChannel(handle), nullptr) << "the channel is freed, the third never plays";
    EXPECT_EQ(Helper().GetChannelIndex(handle), -1);
    EXPECT_EQ(BusyChannels(), 0);

    // left alone, all three play and the channel is freed after the last
    const int32_t again = Helper().PlaySample2DSequence(one, three, one, BLWString(), 31);
    ASSERT_EQ(again, 31);
    std::vector<std::string> heard;
    // Each turn notes the current file and then mixes 1200 frames in a single step. That outlasts
    // a file of 1000 frames and brings just one update, so no file is skipped or noted twice. The
    // limit of 20 turns ends the loop if the channel is never freed.
    for (int i = 0; i < 20 && Helper().GetChannel(again) != nullptr; ++i)
    {
        heard.push_back(Helper().GetChannel(again)->GetUrl().ToNarrow().GetText());
        Run(1200, 1200);
    }
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_NE(heard[0].find("one.wav"), std::string::npos);
    EXPECT_NE(heard[1].find("three.wav"), std::string::npos);
    EXPECT_NE(heard[2].find("one.wav"), std::string::npos);
    EXPECT_EQ(Helper().GetChannelIndex(again), -1);
}

TEST_F(AHelperTest, TheThreeDFollowUpLoopsAtTheSamePlace)
{
    const BLWString start = WriteWav("start.wav", RampPcm16(1000));
    const BLWString run = WriteWav("run.wav", RampPcm16(2000));
    const int32_t handle = Helper().PlaySample3DThenLoop(start, run, 5.0f, 6.0f, 7.0f, 44);
    ASSERT_EQ(handle, 44);
    EXPECT_EQ(Helper().GetChannel(handle)->mSample->GetPlayFlags(), 0) << "the first plays once";
    Run(1500);
    AHelper::Soundsample* channel = Helper().GetChannel(handle);
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->GetUrl().EqualsNoCase(run));
    // Flag 1 means looping; the first file was started with 0.
    EXPECT_EQ(channel->mSample->GetPlayFlags(), 1);
    EXPECT_FALSE(channel->mHasQueue);
    EXPECT_EQ(channel->mCategory, AHelper::kCategory3D);
    // The second sample is a new one, so the position must have been handed over from the first.
    const kit::Vector at = Helper().GetSamplePosition(handle);
    EXPECT_FLOAT_EQ(at.x, 5.0f);
    EXPECT_FLOAT_EQ(at.y, 6.0f);
    EXPECT_FLOAT_EQ(at.z, 7.0f);
    // Five times the length of the looped file, so it would have ended by now if it played once.
    Run(10000);
    EXPECT_TRUE(Helper().IsSampleActive(handle)) << "looping until stopped";
    Helper().StopSample(handle);
    Helper().Update();
    EXPECT_FALSE(Helper().IsSampleActive(handle));
    EXPECT_EQ(BusyChannels(), 0);
}

TEST_F(AHelperTest, PauseAndResumeKeepEachSoundsPlace)
{
    const BLWString url = WriteWav("talk.wav", RampPcm16(30000));
    const int32_t a = Helper().PlaySample2D(url, false, 100);
    // The first sound gets a lead of 1000 frames, so that resuming both at a common position would
    // show.
    Advance(1000);
    const int32_t b = Helper().PlaySample2D(url, false, 200);
    Advance(1000);
    const int32_t loaded = Helper().LoadSample(url);
    ASSERT_NE(loaded, 0);

    CommandManager::GetInstance()->Execute("k7_pausesounds");
    EXPECT_TRUE(Helper().GetSoundsPaused());
    EXPECT_FALSE(Helper().IsSampleActive(a));
    // The pending mark records which sounds the pause itself stopped. Only those are started
    // again, so a sample that was merely loaded stays silent after the resume.
    EXPECT_TRUE(Helper().GetChannel(a)->mPending);
    EXPECT_FALSE(Helper().GetChannel(loaded)->mPending) << "it was not playing";
    // A paused sample does not play, much like an ended one, yet the updates must not free its
    // channel.
    Run(3000);
    EXPECT_NE(Helper().GetChannel(a), nullptr) << "paused channels are kept";

    CommandManager::GetInstance()->Execute("k7_resumesounds");
    EXPECT_FALSE(Helper().GetSoundsPaused());
    EXPECT_TRUE(Helper().IsSampleActive(a));
    // Positions are in bytes: 2000 frames of 16-bit mono make 4000, and the later sound's 1000
    // frames make 2000. The 3000 frames run during the pause added nothing.
    EXPECT_EQ(Helper().GetChannel(a)->mSample->GetPlayPosition(), 4000);
    EXPECT_EQ(Helper().GetChannel(b)->mSample->GetPlayPosition(), 2000);
    EXPECT_FALSE(Helper().GetChannel(a)->mPending);
}

TEST_F(AHelperTest, SuspensionKeepsLoopsAndDropsTheRest)
{
    const BLWString url = WriteWav("rain.wav", RampPcm16(30000));
    const int32_t loop = Helper().PlaySample2D(url, true, 1);
    const int32_t once = Helper().PlaySample2D(url, false, 2);
    const int32_t far = Helper().PlaySample3D(url, 1.0f, 2.0f, 3.0f, false, 3);
    Helper().Suspend(true);
    EXPECT_TRUE(Helper().IsSuspended());
    EXPECT_FALSE(Helper().IsSampleActive(loop));
    // nothing new is heard, and the update does nothing
    EXPECT_EQ(Helper().PlaySample2D(url, true, 4), 4);
    EXPECT_FALSE(Helper().IsSampleActive(4));
    // Resuming a single sound must not get round the suspension.
    Helper().ResumeSample(once);
    EXPECT_FALSE(Helper().IsSampleActive(once));
    Helper().Update();
    EXPECT_EQ(BusyChannels(), 4);

    Helper().Suspend(false);
    EXPECT_TRUE(Helper().IsSampleActive(loop));
    EXPECT_TRUE(Helper().IsSampleActive(4));
    // A sound played once is not taken up again; like the 3-D one it keeps its channel only until
    // the next update.
    EXPECT_FALSE(Helper().IsSampleActive(once));
    Helper().Update();
    EXPECT_EQ(Helper().GetChannelIndex(once), -1) << "dropped by the next update";
    EXPECT_EQ(Helper().GetChannelIndex(far), -1);
    // The two loops, handles 1 and 4, are left.
    EXPECT_EQ(BusyChannels(), 2);
}

TEST_F(AHelperTest, TheTwoDVolumeSwitchesPlaysOff)
{
    const BLWString url = WriteWav("beep.wav", RampPcm16(3000));
    a_2dvolume.SetFloat(0.0f);
    EXPECT_EQ(Helper().PlaySample2D(url, false, 1), 0);
    EXPECT_EQ(BusyChannels(), 0) << "refused at once";
    mConsole->Forget();
    // A zero a_2dvolume refuses the 3-D play too, but later: its sample already holds a channel by
    // then, which is why one is busy below, while the 2-D play took none.
    EXPECT_EQ(Helper().PlaySample3D(url, 1.0f, 1.0f, 1.0f, false, 2), 0);
    EXPECT_TRUE(mConsole->Has("?AManager::failed to execute PlaySample3D"));
    // the stopped sample stays until the update frees it
    EXPECT_EQ(BusyChannels(), 1);
    Helper().Update();
    EXPECT_EQ(BusyChannels(), 0);
}

TEST_F(AHelperTest, CategorySettersReachTheirChannelsAtOnce)
{
    const BLWString url = WriteWav("mix.wav", RampPcm16(30000));
    const int32_t flat = Helper().PlaySample2D(url, true, 1);
    const int32_t voice = Helper().PlaySample2D(url, true, 2);
    Helper().SetSampleCategory(voice, AHelper::kCategoryVoice);
    Helper().SetSampleVolume(voice, 0.5f);
    const int32_t odd = Helper().PlaySample2D(url, true, 3);
    // 9 is none of the helper's categories, so no category volume applies to this sound.
    Helper().SetSampleCategory(odd, 9);
    Helper().SetSampleVolume(odd, 0.25f);

    Helper().SetVoiceVolume(0.5f, false);
    // The sound's 0.5 times the voice category's 0.5. No update has run, so the setter itself
    // reached the channel.
    EXPECT_EQ(VolumeOf(voice), AHelper::VolumeToMillibel(0.25f));
    // The second argument decides whether the setting is stored: false changes the sounds only.
    EXPECT_FLOAT_EQ(a_voicevolume.GetFloat(), 1.0f) << "not written";
    Helper().Set2DVolume(0.25f, true);
    EXPECT_EQ(VolumeOf(flat), -1200);
    EXPECT_FLOAT_EQ(a_2dvolume.GetFloat(), 0.25f);
    EXPECT_EQ(VolumeOf(voice), AHelper::VolumeToMillibel(0.25f)) << "another category";
    Helper().SetMusicVolume(0.75f, true);
    EXPECT_FLOAT_EQ(a_musicvolume.GetFloat(), 0.75f);
    EXPECT_FLOAT_EQ(Helper().GetCategoryVolume(AHelper::kCategoryMusic), 0.75f);
    Helper().Update();
    EXPECT_EQ(VolumeOf(odd), -1200) << "outside the categories: its base volume alone";
    // Worked back from whole millibels, hence the tolerance.
    EXPECT_NEAR(Helper().GetAppliedVolume(flat), 0.25f, 1e-3f);
}

TEST_F(AHelperTest, LoadedSamplesStayUntilReleasedAndReportTheirDuration)
{
    const BLWString url = WriteWav("held.wav", RampPcm16(11025));
    const int32_t handle = Helper().LoadSample(url);
    ASSERT_EQ(handle, 1);
    // 11025 samples at 22050 Hz last half a second.
    EXPECT_NEAR(Helper().GetSampleDuration(handle), 0.5f, 1e-4f);
    EXPECT_FALSE(Helper().IsSampleActive(handle));
    // The update frees sounds that have ended. A loaded sample is not playing either, but must
    // stay for a later replay on its handle.
    Helper().Update();
    EXPECT_NE(Helper().GetChannel(handle), nullptr) << "not freed automatically";
    EXPECT_TRUE(Helper().ReplaySample3D(handle, 1.0f, 2.0f, 3.0f, false));
    EXPECT_TRUE(Helper().IsSampleActive(handle));
    EXPECT_FALSE(Helper().ReplaySample3D(0, 1.0f, 2.0f, 3.0f, false));
    Helper().ReleaseSample(handle);
    EXPECT_EQ(Helper().GetChannel(handle), nullptr);
    EXPECT_EQ(Manager().GetSampleCount(), 0);
    EXPECT_FLOAT_EQ(Helper().GetSampleDuration(handle), 0.0f);
}

TEST_F(AHelperTest, TheListenerFollowsTheCameraAndCarriesAttachedSamples)
{
    const BLWString url = WriteWav("radio.wav", RampPcm16(30000));
    const int32_t attached = Helper().PlaySample3D(url, 0.0f, 0.0f, 0.0f, true, 1);
    const int32_t placed = Helper().PlaySample3D(url, 9.0f, 9.0f, 9.0f, true, 2);
    // This mode ties the sample to the listener; the other one keeps its place in the world.
    Helper().GetChannel(attached)->mSample->Set3DMode(ASample::kModeListener);
    ECamera camera("listener");
    camera.SetPosition(100.0f, 200.0f, 300.0f);
    camera.SetOrientation(90.0f, 0.0f, 0.0f);
    Helper().FollowCamera(camera);
    const kit::Vector front = camera.GetRotationMatrix().Column(0);
    const kit::Vector at = Helper().GetSamplePosition(attached);
    // An attached sample is put one unit ahead of the camera along its front axis, not at the
    // camera's own position.
    EXPECT_NEAR(at.x, 100.0f + front.x, 1e-3f);
    EXPECT_NEAR(at.y, 200.0f + front.y, 1e-3f);
    EXPECT_NEAR(at.z, 300.0f + front.z, 1e-3f);
    EXPECT_FLOAT_EQ(Helper().GetSamplePosition(placed).x, 9.0f);

    AEnvironment* environment = AEnvironment::GetInstance();
    // Settings of the listener may be deferred, so they are committed before the position is read
    // back.
    ASSERT_TRUE(environment->CommitDeferredSettings());
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    ASSERT_TRUE(environment->GetPosition(x, y, z));
    EXPECT_FLOAT_EQ(x, 100.0f);
    EXPECT_FLOAT_EQ(z, 300.0f);
}

TEST_F(AHelperTest, ReleaseAllFreesEveryChannelAndHandle)
{
    const BLWString url = WriteWav("all.wav", RampPcm16(3000));
    Helper().PlaySample2D(url, true, 1);
    Helper().PlaySample3D(url, 1.0f, 1.0f, 1.0f, true, 2);
    Helper().LoadSample(url);
    Helper().ReleaseAll();
    EXPECT_EQ(BusyChannels(), 0);
    EXPECT_EQ(Manager().GetSampleCount(), 0);
    for (int32_t handle : {1, 2})
        EXPECT_EQ(Helper().GetChannelIndex(handle), -1);
    // The handle was freed along with its channel, so the same number is accepted again.
    EXPECT_EQ(Helper().PlaySample2D(url, true, 1), 1);
}

TEST_F(AHelperTest, TheDebugListingShowsTheListenerAndEveryLoadedChannel)
{
    const BLWString url = WriteWav("dbg.wav", RampPcm16(30000));
    Helper().PlaySample2D(url, true, 1);
    Helper().PlaySample2D(url, true, 2);
    Helper().SetSampleVolume(2, 0.5f);
    Helper().PauseSounds(true);
    Helper().PauseSounds(false);
    Helper().StopSample(1);
    PlaceListener(1.0f, 2.5f, -3.0f);
    kit::Renderer& renderer = kit::GetRenderer();
    const size_t before = renderer.GetCurrentFrame().texts.size();
    // This update also frees the channel of the stopped sound, so the listing below has one
    // channel left.
    Helper().Update();
    EXPECT_EQ(renderer.GetCurrentFrame().texts.size(), before) << "only with a_debug";

    a_debug.SetBool(true);
    Helper().Update();
    const std::vector<kit::Text2D>& texts = renderer.GetCurrentFrame().texts;
    ASSERT_EQ(texts.size(), before + 2) << "the listener and the one channel left";
    EXPECT_EQ(texts[before].text, "Audio Debug:  listener pos = (1.00, 2.50, -3.00)");
    EXPECT_FLOAT_EQ(texts[before].x, 40.0f);
    EXPECT_FLOAT_EQ(texts[before].y, 12.0f);
    // The leading 1 is the channel's index, not the handle, which is 2. "vol" is the sound's own
    // volume and "realvol" the one after the category's 0.5.
    const std::string line = "1:   cat=0 vol=0.50 realvol=0.25 url=" + std::string(url.ToNarrow().GetText());
    EXPECT_EQ(texts[before + 1].text, line);
    EXPECT_FLOAT_EQ(texts[before + 1].x, 50.0f);
    EXPECT_FLOAT_EQ(texts[before + 1].y, 32.0f);
}

TEST_F(AHelperTest, PrecachedSamplesAreKeptSoLaterPlaysDuplicateThem)
{
    // a program tree: bin/ as the program folder, data/ behind "base:"
    const std::filesystem::path bin = mDir.Path() / "game/bin";
    std::filesystem::create_directories(bin);
    const BLWString oldExecDir = fs_execdir.GetWideText();
    // The program folder is set before the device is made. "base:" then leads to the data folder
    // beside bin, so "base:Sounds/door.wav" is game/data/Sounds/door.wav.
    fs_execdir.SetWideText(FSDevice::FromOsPath(bin.string() + "/"));
    auto base = std::make_unique<FSDeviceBase>();
    EXPECT_FALSE(Helper().Precache()) << "no list yet";

    mDir.Write("game/data/Sounds/door.wav", soundtest::MakeWav(soundtest::WavSpec(), RampPcm16(800)));
    const BLWString ogg = Write("theme.ogg", soundtest::EncodeOggTone(1, 22050, 3000, 300.0));
    // Of the four entries only "sample" elements count. The wave file is kept, the Ogg file fails
    // although it exists, and the missing file fails without stopping the rest or the call as a
    // whole.
    const std::string list = "<precache>\n"
                             "  <sample filepath=\"base:Sounds/door.wav\"/>\n"
                             "  <other filepath=\"base:Sounds/ignored.wav\"/>\n"
                             "  <sample filepath=\"" +
                             std::string(ogg.ToNarrow().GetText()) +
                             "\"/>\n"
                             "  <sample filepath=\"base:Sounds/missing.wav\"/>\n"
                             "</precache>\n";
    mDir.Write("game/data/Specs/audioprecache.xml", list);
    mConsole->Forget();
    ASSERT_TRUE(Helper().Precache());
    EXPECT_TRUE(mConsole->Has("AHelper::Soundsample 3D precache: base:Sounds/door.wav"));
    EXPECT_TRUE(
        mConsole->Has("?AHelper::Soundsample precache FAILED: " + std::string(ogg.ToNarrow().GetText())));
    EXPECT_TRUE(mConsole->Has("?AHelper::Soundsample precache FAILED: base:Sounds/missing.wav"));
    EXPECT_FALSE(mConsole->Has("ignored"));
    EXPECT_EQ(Helper().GetPrecachedCount(), 1);
    EXPECT_EQ(Manager().GetSampleCount(), 1);
    // Precached samples take no channel, so they do not reduce what can play at once.
    EXPECT_EQ(BusyChannels(), 0) << "outside the 64 channels";

    // the file is gone, yet a play duplicates the precached buffer
    std::filesystem::remove(mDir.Path() / "game/data/Sounds/door.wav");
    const int32_t handle =
        Helper().PlaySample3D(BLWString(u"base:sounds/DOOR.wav"), 1.0f, 2.0f, 3.0f, false, 6);
    ASSERT_EQ(handle, 6);
    EXPECT_TRUE(Helper().GetChannel(handle)->mSample->IsDuplicate());

    // The device goes before the program folder it was made for is put back.
    base.reset();
    fs_execdir.SetWideText(oldExecDir);
}

} // namespace
