/*
 * Drives the audio manager's sample half against wave files written for each test and a device
 * whose clock moves only when a test advances it. A typical test writes a file, creates a sample
 * through the manager, acts on it and then compares the device buffer, the sample's getters and
 * the captured console lines. The manager keeps what it created and answers a later request for
 * the same file with a duplicate, so loops that reuse a file name must release their samples
 * before the next round. Cursor positions and buffer sizes are in bytes, while advancing the
 * device counts frames.
 */
#include "AudioFixture.h"

#include "audio/AEnvironment.h"

#include <cmath>

namespace
{

using audiotest::RampPcm16;

// Adds nothing to the fixture; the derived class only gives these tests a suite name of their own.
class ASampleTest : public audiotest::AudioFixture
{
};

TEST_F(ASampleTest, TheSameFileIsDuplicatedWithoutReadingWhenTheFlagsAllow)
{
    // The first sample is made with the registered flags, then the file goes
    // away: a second request can only succeed as a duplicate.
    struct Case
    {
        int32_t registered;
        int32_t requested;
        // True when the second request must succeed from the registered sample alone; false when
        // it has to go to the file, which is gone by then.
        bool duplicate;
    };
    const Case cases[] = {
        {ASC_VOLUME, ASC_VOLUME, true},
        {ASC_3D | ASC_VOLUME, ASC_VOLUME, true},  // 2-D request, 3-D registration
        {ASC_VOLUME, ASC_3D | ASC_VOLUME, false}, // 3-D request needs a 3-D source
        {ASC_FX | ASC_VOLUME, ASC_VOLUME, false}, // effects are never a source
        {ASC_VOLUME, ASC_FX | ASC_VOLUME, true},  // but may be a duplicate
        {ASC_3D | ASC_VOLUME, ASC_3D | ASC_VOLUME, true},
    };
    const std::string pcm = RampPcm16(2000);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.registered << " then " << c.requested);
        const BLWString url = WriteWav("dupe.wav", pcm);
        ASample* first = Manager().CreateSample(url, c.registered);
        ASSERT_NE(first, nullptr);
        // Holds from the second round on only because the previous round released both samples; a
        // survivor would turn this request into a duplicate.
        EXPECT_FALSE(first->IsDuplicate());
        Remove("dupe.wav");
        // Drops whatever the first creation logged, so the lines checked below belong to the
        // second request alone.
        mConsole->Forget();

        // the path differs in case only
        const BLWString upper = Url("DUPE.WAV");
        ASample* second = Manager().CreateSample(upper, c.requested);
        if (c.duplicate)
        {
            ASSERT_NE(second, nullptr);
            EXPECT_TRUE(second->IsDuplicate());
            // A duplicate takes the next id of its own instead of sharing its source's.
            EXPECT_EQ(second->GetId(), first->GetId() + 1);
            EXPECT_EQ(BufferBytes(*second->GetBuffer()), pcm);
            // The duplicate's kind follows the request, not its source: in the second case a 3-D
            // registration yields a 2-D sample.
            EXPECT_EQ(second->Is3D(), (c.requested & ASC_3D) != 0);
            EXPECT_TRUE(mConsole->Lines().empty());
        }
        else
        {
            EXPECT_EQ(second, nullptr);
            EXPECT_TRUE(mConsole->Has("?AManager::CreateSample(): failed to decode file '"));
        }
        // In the refused cases second is null here, so the release has to accept a null pointer.
        // It takes the pointer by reference and clears it, as the check on first shows.
        Manager().ReleaseSample(second);
        Manager().ReleaseSample(first);
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(Manager().GetSampleCount(), 0);
    }
}

// Ids run across both kinds, so an id alone does not tell a sample from a stream: 1 and 3 are
// samples, 2 is a stream, and asking for stream 3 finds nothing. The second sample is made from
// the same file as the first and still uses up an id.
TEST_F(ASampleTest, SamplesAndStreamsShareOneIdCounter)
{
    const BLWString url = WriteWav("a.wav", RampPcm16(100));
    const BLWString music = WriteWav("music.wav", RampPcm16(30000));
    ASample* a = Manager().CreateSample(url, ASC_VOLUME);
    AStream* s = Manager().CreateStream(music, ASC_VOLUME);
    ASample* b = Manager().CreateSample(url, ASC_VOLUME);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetId(), 1);
    EXPECT_EQ(s->GetId(), 2);
    EXPECT_EQ(b->GetId(), 3);
    EXPECT_EQ(Manager().FindSampleById(3), b);
    EXPECT_EQ(Manager().FindStreamById(2), s);
    // The file was written as music.wav, so the lookup by address ignores case, like the search
    // for a source to duplicate.
    EXPECT_EQ(Manager().FindStreamByUrl(Url("MUSIC.wav")), s);
    EXPECT_EQ(Manager().FindStreamById(3), nullptr);
}

// Three different refusals: a decoder exists but only streams, the file is absent, or no decoder
// takes the extension. Each must return null, leave nothing registered and log its own line.
TEST_F(ASampleTest, FilesThatCannotBeSamplesAreRefusedWithTheirLine)
{
    const BLWString ogg = Write("tune.ogg", soundtest::EncodeOggTone(1, 22050, 4000, 440.0));
    const BLWString missing = Url("missing.wav");
    const BLWString odd = Write("tune.mp3", "ID3");
    struct Case
    {
        BLWString url;
        const char* line;
    };
    const Case cases[] = {
        {ogg, "?AManager::CreateSample(): decoder supports streaming only for '"},
        {missing, "?AManager::CreateSample(): failed to decode file '"},
        {odd, "?AManager::CreateSample(): no decoder found for '"},
    };
    for (const Case& c : cases)
    {
        // Without this a line left by an earlier case could satisfy the search for the current
        // one.
        mConsole->Forget();
        EXPECT_EQ(Manager().CreateSample(c.url, ASC_VOLUME), nullptr);
        EXPECT_TRUE(mConsole->Has(c.line)) << c.line;
        // the line names the file
        const std::string tail = std::string(c.url.ToNarrow().GetText()) + "'";
        EXPECT_TRUE(mConsole->Has(tail)) << tail;
    }
    EXPECT_EQ(Manager().GetSampleCount(), 0);

    // the lines need s_debuglevel 1 or more
    s_debuglevel.SetInt(0);
    mConsole->Forget();
    EXPECT_EQ(Manager().CreateSample(ogg, ASC_VOLUME), nullptr);
    EXPECT_FALSE(mConsole->Has("AManager::CreateSample"));
}

// The buffer is sized from the length the header claims, and the part the file cannot supply is
// filled with the format's silence. That is 128 for unsigned 8-bit data and 0 for signed 16-bit
// data, so a plain zero fill would be wrong for 8 bits.
TEST_F(ASampleTest, AShortFileLeavesTheRestOfItsBufferSilent)
{
    struct Case
    {
        uint32_t bits;
        uint8_t silence;
    };
    for (const Case& c : {Case{8, 128}, Case{16, 0}})
    {
        SCOPED_TRACE(c.bits);
        // the data chunk claims 4000 bytes but the file holds 1000
        const std::string pcm = soundtest::TonePcm(1, 22050, c.bits, 1000 * 8 / c.bits, 300.0, 0.8);
        soundtest::WavSpec spec;
        spec.bits = c.bits;
        spec.dataLength = 4000;
        const BLWString url = Write("short.wav", soundtest::MakeWav(spec, pcm));
        ASample* sample = Manager().CreateSample(url, ASC_VOLUME);
        ASSERT_NE(sample, nullptr);
        const std::string bytes = BufferBytes(*sample->GetBuffer());
        ASSERT_EQ(bytes.size(), 4000u);
        EXPECT_EQ(bytes.substr(0, 1000), pcm);
        EXPECT_EQ(bytes.substr(1000), std::string(3000, static_cast<char>(c.silence)));
        // Both rounds use short.wav; a sample left registered would hand its 8-bit buffer to the
        // 16-bit round.
        Manager().ReleaseSample(sample);
    }
}

// Samples swap y and z on the way to the device and swap them back when read, so game (10, 20, 30)
// is stored as (10, 30, 20) and the caller still gets y = 20.
TEST_F(ASampleTest, ThreeDSamplesStartWithTheirDefaultsAndExchangeTheAxes)
{
    const BLWString url = WriteWav("engine.wav", RampPcm16(500));
    ASample* sample = Manager().CreateSample(url, ASC_3D | ASC_VOLUME);
    ASSERT_NE(sample, nullptr);
    snd::Buffer3DParams params;
    ASSERT_EQ(sample->GetBuffer()->GetAllParameters(params), snd::kOk);
    EXPECT_EQ(params.mInsideConeAngle, 360u);
    EXPECT_EQ(params.mOutsideConeAngle, 360u);
    EXPECT_FLOAT_EQ(params.mConeOrientation.z, 1.0f);
    EXPECT_FLOAT_EQ(params.mMinDistance, 1250.0f);
    EXPECT_FLOAT_EQ(params.mMaxDistance, 640000.0f);
    EXPECT_EQ(params.mMode, snd::kModeNormal);
    EXPECT_EQ(sample->Get3DMode(), ASample::kModeNormal);
    EXPECT_FLOAT_EQ(sample->GetMinDistance(), 1250.0f);

    // The position can be read from the device at once, unlike the velocity further down, which
    // shows up only after the commit.
    ASSERT_TRUE(sample->SetPosition(10.0f, 20.0f, 30.0f, true));
    ASSERT_EQ(sample->GetBuffer()->GetAllParameters(params), snd::kOk);
    EXPECT_FLOAT_EQ(params.mPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(params.mPosition.y, 30.0f) << "device y is game z";
    EXPECT_FLOAT_EQ(params.mPosition.z, 20.0f);
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    sample->GetPosition(x, y, z);
    EXPECT_FLOAT_EQ(y, 20.0f);

    // a deferred velocity waits for the commit; the mark asks for it
    AEnvironment* environment = AEnvironment::GetInstance();
    // Flushes earlier deferred settings, so that the velocity is the change the following checks
    // observe.
    ASSERT_TRUE(environment->CommitDeferredSettings());
    ASSERT_TRUE(sample->SetVelocity(1.0f, 2.0f, 3.0f, true));
    EXPECT_TRUE(environment->IsCommitPending());
    ASSERT_EQ(sample->GetBuffer()->GetAllParameters(params), snd::kOk);
    EXPECT_FLOAT_EQ(params.mVelocity.y, 0.0f);
    // The environment's update performs the pending commit. Device y goes from 0 to 3, the game's
    // z, by the same axis exchange as the position.
    environment->Update();
    ASSERT_EQ(sample->GetBuffer()->GetAllParameters(params), snd::kOk);
    EXPECT_FLOAT_EQ(params.mVelocity.y, 3.0f);

    // mode 0 follows the listener and stays normal on the device
    ASSERT_TRUE(sample->Set3DMode(ASample::kModeListener));
    EXPECT_TRUE(sample->GetFollowListener());
    ASSERT_EQ(sample->GetBuffer()->GetAllParameters(params), snd::kOk);
    EXPECT_EQ(params.mMode, snd::kModeNormal);
    ASSERT_TRUE(sample->Set3DMode(ASample::kModeHeadRelative));
    EXPECT_FALSE(sample->GetFollowListener());

    // a 2-D sample has no 3-D settings
    ASample* flat = Manager().CreateSample(WriteWav("flat.wav", RampPcm16(500)), ASC_VOLUME);
    ASSERT_NE(flat, nullptr);
    EXPECT_FALSE(flat->SetPosition(1.0f, 2.0f, 3.0f, true));
    // The listener mode is also the answer of a sample without 3-D settings, so this value alone
    // does not prove that a sample follows the listener.
    EXPECT_EQ(flat->Get3DMode(), ASample::kModeListener);
    EXPECT_FLOAT_EQ(flat->GetMaxDistance(), 0.0f);
}

// At volume 0 Play() refuses to start and returns false, even for a 3-D sample; any test that
// expects sound needs this variable above 0.
TEST_F(ASampleTest, TheTwoDVolumeIsAMasterSwitchForEverySample)
{
    const BLWString url = WriteWav("click.wav", RampPcm16(500));
    ASample* flat = Manager().CreateSample(url, ASC_VOLUME);
    ASample* spatial = Manager().CreateSample(url, ASC_3D | ASC_VOLUME);
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(spatial, nullptr);
    a_2dvolume.SetFloat(0.0f);
    EXPECT_FALSE(flat->Play(false));
    EXPECT_FALSE(spatial->Play(false));
    EXPECT_FALSE(flat->IsPlaying());
    a_2dvolume.SetFloat(0.1f);
    EXPECT_TRUE(flat->Play(false));
    EXPECT_TRUE(spatial->Play(true));
    // Bit 0 of the play flags is the loop wish passed to Play().
    EXPECT_EQ(spatial->GetPlayFlags(), 1);
}

// Pause() saves the byte cursor in the sample, separately from the buffer's own cursor. Rewinding
// the stopped buffer therefore does not lose the place: Continue() moves the cursor back to the
// saved 2000 and then resets the saved value to 0.
TEST_F(ASampleTest, ContinueAfterPauseResumesAtTheSavedCursor)
{
    const BLWString url = WriteWav("long.wav", RampPcm16(20000));
    ASample* sample = Manager().CreateSample(url, ASC_VOLUME);
    ASSERT_NE(sample, nullptr);
    ASSERT_TRUE(sample->Play(false));
    Advance(1000);
    ASSERT_TRUE(sample->Pause());
    const int32_t saved = sample->GetPausePosition();
    EXPECT_EQ(saved, 2000) << "1000 mono 16-bit frames at the device's rate";
    EXPECT_FALSE(sample->IsPlaying());
    sample->Rewind();
    Advance(500);
    EXPECT_EQ(sample->GetPlayPosition(), 0);

    // Set while paused, so Continue() has to pass the loop on to the device when it restarts the
    // buffer.
    sample->SetLoop(true);
    ASSERT_TRUE(sample->Continue());
    EXPECT_TRUE(sample->IsPlaying());
    EXPECT_EQ(sample->GetPlayPosition(), saved);
    EXPECT_EQ(sample->GetPausePosition(), 0);
    EXPECT_EQ(sample->GetPlayFlags() & 1, 1) << "the loop wish is taken";
    uint32_t status = 0;
    ASSERT_EQ(sample->GetBuffer()->GetStatus(status), snd::kOk);
    EXPECT_NE(status & snd::kStatusLooping, 0u);
}

// Play() finds the loss itself, restores the buffer and decodes the file into it again before
// starting. The file must therefore stay available for as long as the sample is in use.
TEST_F(ASampleTest, ALostBufferIsRestoredAndReloadedBeforeItPlays)
{
    const std::string pcm = RampPcm16(3000);
    const BLWString url = WriteWav("lost.wav", pcm);
    ASample* sample = Manager().CreateSample(url, ASC_VOLUME);
    ASSERT_NE(sample, nullptr);
    // A volume set by hand does not survive the restore; this value is picked to differ from the
    // category volume expected afterwards.
    ASSERT_TRUE(sample->SetVolume(-1234));
    Device().InjectDeviceLoss();
    EXPECT_TRUE(sample->IsBufferLost());
    ASSERT_TRUE(sample->Play(false));
    EXPECT_FALSE(sample->IsBufferLost());
    EXPECT_EQ(BufferBytes(*sample->GetBuffer()), pcm);
    int32_t volume = 0;
    ASSERT_TRUE(sample->GetVolume(volume));
    EXPECT_EQ(volume, AHelper::VolumeToMillibel(0.5f)) << "the 2-D category's volume after the restore";

    // without the file the restore fails and nothing plays
    Remove("lost.wav");
    Device().InjectDeviceLoss();
    EXPECT_FALSE(sample->Play(false));
    EXPECT_TRUE(mConsole->Has("?AManager::SampleRestore(): failed to open decoder stream '"));
}

// Seconds are buffer bytes divided by bytes per second: 11025 mono 16-bit frames are 22050 bytes,
// and at 44100 bytes per second that is 0.5. The last case is 2756 / 11025 = 0.24998, hence the
// tolerance.
TEST_F(ASampleTest, DurationComesFromTheBufferAndItsFormat)
{
    struct Case
    {
        uint32_t channels;
        uint32_t rate;
        uint32_t bits;
        uint32_t frames;
        float seconds;
    };
    const Case cases[] = {
        {1, 22050, 16, 11025, 0.5f},
        {2, 44100, 16, 44100, 1.0f},
        {1, 11025, 8, 2756, 0.25f},
    };
    for (const Case& c : cases)
    {
        const BLWString url =
            WriteWav("d.wav", soundtest::TonePcm(c.channels, c.rate, c.bits, c.frames, 200.0, 0.3),
                     c.channels, c.rate, c.bits);
        ASample* sample = Manager().CreateSample(url, ASC_VOLUME);
        ASSERT_NE(sample, nullptr);
        EXPECT_NEAR(sample->GetDuration(), c.seconds, 1e-3f);
        // The cases share d.wav, so without the release the next one would duplicate this buffer
        // and report the old duration.
        Manager().ReleaseSample(sample);
    }
}

// The first of the five requests loads the file and the other four duplicate it. After the device
// loss, restoring all touches only the original and leaves the four duplicates lost.
TEST_F(ASampleTest, ReleaseAllLeavesNoSampleAndRestoreAllSkipsDuplicates)
{
    const BLWString url = WriteWav("r.wav", RampPcm16(400));
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(Manager().CreateSample(url, ASC_VOLUME), nullptr);
    Device().InjectDeviceLoss();
    Manager().RestoreAllSamples();
    int32_t lost = 0;
    Manager().ForEachSample([&](ASample& s) { lost += s.IsBufferLost() ? 1 : 0; });
    EXPECT_EQ(lost, 4) << "only the original was restored";
    Manager().ReleaseAllSamples();
    EXPECT_EQ(Manager().GetSampleCount(), 0);
}

// The text follows the table's order, not the order of the operands: PAN, VOLUME and FREQUENCY
// come out with FREQUENCY first. No flags give ASC_NONE rather than an empty text, and 31 sets all
// five.
TEST(ASampleFlagsTest, FlagsAreListedInTheirFixedOrder)
{
    struct Case
    {
        int32_t flags;
        const char* text;
    };
    const Case cases[] = {
        {0, "ASC_NONE"},
        {ASC_PAN, "ASC_PAN"},
        {ASC_3D | ASC_VOLUME, "ASC_3D|ASC_VOLUME"},
        {ASC_PAN | ASC_VOLUME | ASC_FREQUENCY, "ASC_FREQUENCY|ASC_VOLUME|ASC_PAN"},
        {31, "ASC_3D|ASC_FX|ASC_FREQUENCY|ASC_VOLUME|ASC_PAN"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(AHelper::FormatSampleFlags(c.flags).GetText(), c.text);
}

} // namespace
