/*
 * Drives the audio layer through start, per-frame update and shutdown on the null output, and
 * checks it from outside through the singletons, the captured console lines and the listener read
 * back from the device. The tests call InitAudio themselves, because the mix and volume variables
 * are read during the start and some tests have to change them first. Those variables and the
 * GameClock are shared by the whole process, so TearDown puts them back for the tests that follow.
 * Where time matters, the clock runs at a fixed rate and the test advances it between calls to
 * UpdateAudio.
 */
#include "audio/AEnvironment.h"
#include "audio/AHelper.h"
#include "audio/AManager.h"
#include "audio/AMixer.h"
#include "audio/AudioInit.h"
#include "audio/AudioSettings.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleCapture.h"
#include "platform/sound/SoundDevice.h"
#include "render/GameClock.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace
{

// Cuts each wide character down to one char, so the result is faithful only for ASCII text, which
// covers the names compared here.
std::string Narrow(const BLWString& text)
{
    std::string out;
    for (int32_t i = 0; i < text.Length(); ++i)
        out += static_cast<char>(text.GetText()[i]);
    return out;
}

// The audio layer on the null output, with the settings put back afterwards.
class AudioStartTest : public ::testing::Test
{
protected:
    // Chooses the output before the test body runs but does not start the layer, so a test can
    // still set variables ahead of its own InitAudio.
    void SetUp() override { mOutput.emplace("VX_SOUND_OUTPUT", std::string("null")); }

    void TearDown() override
    {
        // A failed ASSERT leaves the test body early with the layer still running, so the shutdown
        // belongs here. It comes before the variables are put back, so the volume writes below
        // find no channels to change. After a test that has already shut down, the call does
        // nothing.
        DestroyAudio();
        a_mixchannels.SetInt(2);
        a_mixfrequency.SetInt(22050);
        a_mixbitrate.SetInt(16);
        a_2dvolume.SetFloat(0.5f);
        a_3dvolume.SetFloat(1.0f);
        a_voicevolume.SetFloat(1.0f);
        a_musicvolume.SetFloat(0.3f);
        a_videovolume.SetFloat(1.0f);
        a_mixspeakercfg.SetWideText(u"unknown");
        // The clock outlives the test, so a rate set by one test would otherwise carry over into
        // the next.
        GameClock::GetInstance()->SetFixedStep(0.0);
    }

    // The device's listener settings in device axes.
    static snd::ListenerParams DeviceListener()
    {
        // Reaches the listener through a 3-D primary buffer made just for this call, and copies
        // the parameters out before that buffer is destroyed on return. The checks are EXPECT
        // because ASSERT cannot be used in a function that returns a value. A device must exist
        // when this is called.
        snd::ListenerParams params;
        snd::BufferDesc desc;
        desc.mCaps = snd::kCapsPrimary | snd::kCaps3D;
        std::unique_ptr<snd::Buffer> primary;
        snd::Listener* listener = nullptr;
        EXPECT_EQ(AMixer::GetInstance()->GetDevice()->CreateBuffer(desc, primary), snd::kOk);
        EXPECT_EQ(primary->QueryListener(listener), snd::kOk);
        EXPECT_EQ(listener->GetAllParameters(params), snd::kOk);
        return params;
    }

    std::optional<vxtest::ScopedEnv> mOutput;
    // Constructed with the fixture, so it captures from before InitAudio; tests call Forget to
    // drop earlier lines before they compare the whole list.
    vxtest::ConsoleCapture mConsole;
};

// Uses no fixture and never starts the audio layer: the variables must be found by name without
// it. The values read are the current ones, so the defaults hold only while earlier tests in the
// same process put back what they changed.
TEST(AudioSettingsTest, VariablesAreRegisteredByNameWithTypeDefaultAndFlags)
{
    struct Case
    {
        const char* name;
        char type;
        // Kept as text and parsed according to the type: floats with stof, text compared as it is,
        // int and bool with stoi against GetInt.
        const char* value;
        uint32_t flags;
    };
    const Case cases[] = {
        {"a_debug", ConsoleVar::kTypeBool, "0", 0},
        {"a_2dvolume", ConsoleVar::kTypeFloat, "0.5", ConsoleVar::kFlagPersistent},
        {"a_3dvolume", ConsoleVar::kTypeFloat, "1", ConsoleVar::kFlagPersistent},
        {"a_voicevolume", ConsoleVar::kTypeFloat, "1", ConsoleVar::kFlagPersistent},
        {"a_musicvolume", ConsoleVar::kTypeFloat, "0.3", ConsoleVar::kFlagPersistent},
        {"a_videovolume", ConsoleVar::kTypeFloat, "1", ConsoleVar::kFlagPersistent},
        {"soundMaxDistance", ConsoleVar::kTypeFloat, "3300", ConsoleVar::kFlagPersistent},
        {"a_mixchannels", ConsoleVar::kTypeInt, "2", ConsoleVar::kFlagPersistent},
        {"a_mixfrequency", ConsoleVar::kTypeInt, "22050", ConsoleVar::kFlagPersistent},
        {"a_mixbitrate", ConsoleVar::kTypeInt, "16", ConsoleVar::kFlagPersistent},
        {"a_mixspeakercfg", ConsoleVar::kTypeText, "unknown", ConsoleVar::kFlagReadOnly},
    };
    for (const Case& c : cases)
    {
        ConsoleVar* var = ConfigManager::GetInstance()->FindVar(c.name);
        ASSERT_NE(var, nullptr) << c.name;
        EXPECT_EQ(var->GetType(), c.type) << c.name;
        // Masked to the two flags the table describes, so any other flag on a variable does not
        // matter here.
        EXPECT_EQ(var->GetFlags() & (ConsoleVar::kFlagReadOnly | ConsoleVar::kFlagPersistent), c.flags)
            << c.name;
        if (c.type == ConsoleVar::kTypeFloat)
            EXPECT_FLOAT_EQ(var->GetFloat(), std::stof(c.value)) << c.name;
        else if (c.type == ConsoleVar::kTypeText)
            EXPECT_EQ(Narrow(var->GetWideText()), c.value) << c.name;
        else
            EXPECT_EQ(var->GetInt(), std::stoi(c.value)) << c.name;
    }
}

TEST_F(AudioStartTest, StartsInItsStepsAndStopsInReverse)
{
    ASSERT_TRUE(InitAudio());
    EXPECT_TRUE(IsAudioInitialized());
    ASSERT_FALSE(mConsole.Lines().empty());
    EXPECT_EQ(mConsole.Lines().front(), "Init Audio...");
    // Error lines begin with a question mark, as in the failure test below, so a count of zero
    // means that no step reported a failure.
    EXPECT_EQ(mConsole.CountStartingWith('?'), 0u);

    ASSERT_NE(AHelper::GetInstance(), nullptr);
    EXPECT_EQ(AHelper::GetInstance()->GetChannelCount(), 64);
    ASSERT_NE(AMixer::GetInstance(), nullptr);
    EXPECT_TRUE(AMixer::GetInstance()->HasDevice());
    ASSERT_NE(AManager::GetInstance(), nullptr);
    EXPECT_TRUE(AManager::GetInstance()->IsInitialized());
    ASSERT_NE(AEnvironment::GetInstance(), nullptr);
    EXPECT_TRUE(AEnvironment::GetInstance()->IsInitialized());

    // the default primary format and the speakers' name
    const snd::Format f = AMixer::GetInstance()->GetDevice()->GetPrimaryFormat();
    EXPECT_EQ(f.mChannels, 2);
    EXPECT_EQ(f.mSamplesPerSec, 22050u);
    EXPECT_EQ(f.mBitsPerSample, 16);
    // 2 channels of 16 bits make 2 * 16 / 8 = 4 bytes a frame, and 22050 frames of 4 bytes make
    // the 88200 bytes a second below.
    EXPECT_EQ(f.mBlockAlign, 4);
    EXPECT_EQ(f.mBytesPerSec, 88200u);
    EXPECT_EQ(Narrow(a_mixspeakercfg.GetWideText()), "stereo");

    // the listener's defaults, in device axes
    const snd::ListenerParams l = DeviceListener();
    EXPECT_EQ(l.mPosition.x + l.mPosition.y + l.mPosition.z, 0.0f);
    EXPECT_EQ(l.mFront.z, 1.0f);
    EXPECT_EQ(l.mTop.y, 1.0f);
    EXPECT_FLOAT_EQ(l.mDistanceFactor, 0.02f);
    EXPECT_EQ(l.mRolloffFactor, 5.0f);
    EXPECT_EQ(l.mDopplerFactor, 1.0f);
    EXPECT_FALSE(AEnvironment::GetInstance()->IsCommitPending());

    // With the start's lines dropped, comparing the whole list proves that the shutdown prints
    // exactly one line.
    mConsole.Forget();
    DestroyAudio();
    EXPECT_EQ(mConsole.Lines(), std::vector<std::string>{"Destroy Audio..."});
    EXPECT_FALSE(IsAudioInitialized());
    EXPECT_EQ(AHelper::GetInstance(), nullptr);
    EXPECT_EQ(AMixer::GetInstance(), nullptr);
    EXPECT_EQ(AManager::GetInstance(), nullptr);
    EXPECT_EQ(AEnvironment::GetInstance(), nullptr);
    mConsole.Forget();
    DestroyAudio();
    EXPECT_TRUE(mConsole.Lines().empty()) << "only once started";
}

// The two cases stop at different steps, the first at creating the device and the second at
// setting the primary format. Both leave the helper and the mixer in place and never reach the
// manager or the environment.
TEST_F(AudioStartTest, AFailedStepLeavesWhatExistsForDestroyAudio)
{
    struct Case
    {
        const char* output;
        int32_t bits;
        const char* line;
    };
    const Case cases[] = {
        {"loudspeaker", 16, "?AMixer::Initialize(): DirectSoundCreate8 failed [0x80070057]"},
        {"null", 12, "?AMixer::SetupMixer(): SetFormat failed [0x80070057]"},
    };
    for (const Case& c : cases)
    {
        vxtest::ScopedEnv output("VX_SOUND_OUTPUT", std::string(c.output));
        // Set before InitAudio, which reads it. The first case keeps the default of 16 so that
        // only its output name can fail.
        a_mixbitrate.SetInt(c.bits);
        mConsole.Forget();
        EXPECT_FALSE(InitAudio()) << c.output;
        EXPECT_TRUE(mConsole.Has(c.line)) << c.output;
        EXPECT_FALSE(IsAudioInitialized());
        EXPECT_NE(AHelper::GetInstance(), nullptr);
        EXPECT_NE(AMixer::GetInstance(), nullptr);
        EXPECT_EQ(AManager::GetInstance(), nullptr) << "the later steps did not run";
        EXPECT_EQ(AEnvironment::GetInstance(), nullptr);
        // A failed start still lets the frame loop carry on, since UpdateAudio does not report the
        // absent manager as an error.
        EXPECT_TRUE(UpdateAudio()) << "nothing to update without the manager";
        // The layer does not count as initialized here, yet DestroyAudio must still remove what
        // the failed start created. The next pass relies on this to begin from nothing.
        DestroyAudio();
        EXPECT_EQ(AHelper::GetInstance(), nullptr);
        EXPECT_EQ(AMixer::GetInstance(), nullptr);
    }
}

TEST_F(AudioStartTest, SpeakerConfigurationNames)
{
    ASSERT_TRUE(InitAudio());
    snd::Device* device = AMixer::GetInstance()->GetDevice();
    struct Case
    {
        uint32_t config;
        const char* name;
    };
    // For stereo, the second argument takes part in the choice of name: 5, 10, 20 and 180 each
    // have a name of their own, while 90 gives plain "stereo". The value 9 matches no known
    // configuration and falls through to "unknown".
    const Case cases[] = {
        {snd::SpeakerConfig(snd::kSpeakerDirectOut), "directout"},
        {snd::SpeakerConfig(snd::kSpeakerHeadphone), "headphones"},
        {snd::SpeakerConfig(snd::kSpeakerMono), "singlespeaker"},
        {snd::SpeakerConfig(snd::kSpeakerQuad), "quadrophonic"},
        {snd::SpeakerConfig(snd::kSpeakerStereo, 5), "stereo-min"},
        {snd::SpeakerConfig(snd::kSpeakerStereo, 10), "stereo-narrow"},
        {snd::SpeakerConfig(snd::kSpeakerStereo, 20), "stereo-wide"},
        {snd::SpeakerConfig(snd::kSpeakerStereo, 180), "stereo-max"},
        {snd::SpeakerConfig(snd::kSpeakerStereo, 90), "stereo"},
        {snd::SpeakerConfig(snd::kSpeakerSurround), "surround"},
        {snd::SpeakerConfig(snd::kSpeaker5Point1), "5point1"},
        {snd::SpeakerConfig(snd::kSpeaker7Point1), "7point1"},
        {snd::SpeakerConfig(9), "unknown"},
    };
    for (const Case& c : cases)
    {
        device->SetSpeakerConfig(c.config);
        // True means that the device could be asked, not that the name was recognised:
        // configuration 9 also returns true and stores "unknown". Without a device, further down,
        // the name is the same but the result is false.
        EXPECT_TRUE(AMixer::GetInstance()->QuerySpeakerConfig());
        EXPECT_EQ(Narrow(a_mixspeakercfg.GetWideText()), c.name) << c.config;
    }
    // the layer names its own configuration from the output's channels
    const struct
    {
        uint32_t channels;
        const char* name;
    } layer[] = {{1, "singlespeaker"}, {2, "stereo"}, {4, "quadrophonic"}, {6, "5point1"}, {8, "7point1"}};
    for (const auto& c : layer)
    {
        device->SetSpeakerConfig(snd::SpeakerConfigForChannels(c.channels));
        AMixer::GetInstance()->QuerySpeakerConfig();
        EXPECT_EQ(Narrow(a_mixspeakercfg.GetWideText()), c.name) << c.channels;
    }
    // Drops the device but keeps the mixer object, so GetInstance still works below. The device
    // pointer fetched at the top is not used after this.
    AMixer::GetInstance()->Release();
    EXPECT_FALSE(AMixer::GetInstance()->QuerySpeakerConfig());
    EXPECT_EQ(Narrow(a_mixspeakercfg.GetWideText()), "unknown");
    // the listener went with the device: the frame goes on without it
    EXPECT_FALSE(AEnvironment::GetInstance()->IsInitialized());
    EXPECT_TRUE(UpdateAudio());
    EXPECT_FALSE(AEnvironment::GetInstance()->SetPosition(1, 2, 3, true));
}

// The restart notice depends on the mixer's state: it is printed while a device is running,
// suppressed while the mixer exists without a device, and printed again when there is no mixer at
// all.
TEST_F(AudioStartTest, MixSettingsSayTheyNeedARestart)
{
    ASSERT_TRUE(InitAudio());
    mConsole.Forget();
    a_mixfrequency.SetInt(44100);
    // (the console drops the line's own line feed)
    EXPECT_EQ(mConsole.Lines(),
              std::vector<std::string>{"a_mixfrequency: Use 'restartaudio' to make the change take effect."});
    EXPECT_EQ(AMixer::GetInstance()->GetDevice()->GetPrimaryFormat().mSamplesPerSec, 22050u)
        << "nothing changes until the next start";
    // the next start takes it
    DestroyAudio();
    ASSERT_TRUE(InitAudio());
    EXPECT_EQ(AMixer::GetInstance()->GetDevice()->GetPrimaryFormat().mSamplesPerSec, 44100u);
    // 44100 frames of 4 bytes each; the channels and bits are still the defaults.
    EXPECT_EQ(AMixer::GetInstance()->GetDevice()->GetPrimaryFormat().mBytesPerSec, 176400u);

    // silent while the mixer exists without a device
    AMixer::GetInstance()->Release();
    mConsole.Forget();
    a_mixchannels.SetInt(1);
    a_mixbitrate.SetInt(8);
    EXPECT_TRUE(mConsole.Lines().empty());
    // and heard again without a mixer
    DestroyAudio();
    mConsole.Forget();
    a_mixbitrate.SetInt(16);
    EXPECT_TRUE(mConsole.Has("a_mixbitrate: Use 'restartaudio'"));
}

TEST_F(AudioStartTest, VolumeVariablesReachTheChannelsOnlyWhenTheyExist)
{
    // Set before the start, so the value can reach the helper only by being copied when the helper
    // is constructed.
    a_2dvolume.SetFloat(0.25f);
    ASSERT_TRUE(InitAudio());
    AHelper* helper = AHelper::GetInstance();
    EXPECT_FLOAT_EQ(helper->GetCategoryVolume(AHelper::kCategory2D), 0.25f) << "copied at construction";
    EXPECT_FLOAT_EQ(helper->GetCategoryVolume(AHelper::kCategoryMusic), 0.3f);

    struct Case
    {
        ConsoleVar* var;
        int32_t category;
    };
    const Case cases[] = {
        {&a_2dvolume, AHelper::kCategory2D},       {&a_3dvolume, AHelper::kCategory3D},
        {&a_voicevolume, AHelper::kCategoryVoice}, {&a_musicvolume, AHelper::kCategoryMusic},
        {&a_videovolume, AHelper::kCategoryVideo},
    };
    for (const Case& c : cases)
    {
        // 0.125 differs from every volume in force at this point, so a variable that failed to
        // reach its own category would show.
        c.var->SetFloat(0.125f);
        EXPECT_FLOAT_EQ(helper->GetCategoryVolume(c.category), 0.125f) << c.var->GetName();
    }
    // the setters write their variable only when asked
    helper->Set3DVolume(0.75f, false);
    // Still 0.125 from the loop above: with false, the new volume stays in the helper and the
    // variable keeps its old value.
    EXPECT_FLOAT_EQ(a_3dvolume.GetFloat(), 0.125f);
    helper->Set3DVolume(0.75f, true);
    EXPECT_FLOAT_EQ(a_3dvolume.GetFloat(), 0.75f);
    EXPECT_FLOAT_EQ(helper->GetCategoryVolume(AHelper::kCategory3D), 0.75f);
    // kCategoryCount lies one past the last category, so the write is ignored and the read gives 0
    // rather than the 0.5 just passed.
    helper->SetCategoryVolume(AHelper::kCategoryCount, 0.5f);
    EXPECT_EQ(helper->GetCategoryVolume(AHelper::kCategoryCount), 0.0f) << "no such category";

    DestroyAudio();
    a_2dvolume.SetFloat(0.9f); // no channels: nothing to reach
    EXPECT_FLOAT_EQ(a_2dvolume.GetFloat(), 0.9f);
}

// Game space has z up and device space has y up, so y and z change places on the way in and again
// on the way out. Position (1, 2, 3) is held by the device as (1, 3, 2) and read back as (1, 2,
// 3).
TEST_F(AudioStartTest, ListenerAxesAreExchangedBothWays)
{
    ASSERT_TRUE(InitAudio());
    AEnvironment* env = AEnvironment::GetInstance();
    ASSERT_TRUE(env->SetPosition(1, 2, 3, true));
    ASSERT_TRUE(env->SetVelocity(4, 5, 6, true));
    // The first three numbers are the front vector and the last three the top. A top of (0, 0, 1)
    // must reach the device as (0, 1, 0).
    ASSERT_TRUE(env->SetOrientation(1, 0, 0, 0, 0, 1, true));
    const snd::ListenerParams l = DeviceListener();
    EXPECT_EQ(l.mPosition.y, 3.0f);
    EXPECT_EQ(l.mPosition.z, 2.0f);
    EXPECT_EQ(l.mVelocity.y, 6.0f);
    EXPECT_EQ(l.mTop.y, 1.0f) << "game up (z) is device up (y)";

    float x = 0;
    float y = 0;
    float z = 0;
    ASSERT_TRUE(env->GetPosition(x, y, z));
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(z, 3.0f);
    ASSERT_TRUE(env->GetVelocity(x, y, z));
    EXPECT_EQ(z, 6.0f);
    float f[6] = {};
    ASSERT_TRUE(env->GetOrientation(f[0], f[1], f[2], f[3], f[4], f[5]));
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_EQ(f[5], 1.0f);

    // a deferred setting shows after the commit
    ASSERT_TRUE(env->SetPosition(7, 8, 9, false));
    // The getter reports what is in effect on the device, not what was last set, so x is still 1
    // rather than 7 until the commit.
    ASSERT_TRUE(env->GetPosition(x, y, z));
    EXPECT_EQ(x, 1.0f);
    ASSERT_TRUE(env->CommitDeferredSettings());
    ASSERT_TRUE(env->GetPosition(x, y, z));
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(z, 9.0f);

    // The environment object outlives its listener: after Release the setters and getters return
    // false.
    env->Release();
    EXPECT_FALSE(env->IsInitialized());
    EXPECT_FALSE(env->SetPosition(1, 1, 1, true));
    EXPECT_FALSE(env->GetPosition(x, y, z));
}

TEST_F(AudioStartTest, CommitsAtTheFirstFrameAfterEachIntervalAndWhenMarked)
{
    struct Case
    {
        double rate;
        // Frames from one commit to the next. Neither 3/16 s nor 12/64 s, both 0.1875 s, is long
        // enough, but 13/64 s, about 0.203 s, is, so the cases pin the interval between those two
        // values.
        int every;
    };
    // 1/16 s frames: 0.25 s after 4; 1/7 s: 0.29 s after 2; 1/64 s: 0.203 s after 13
    const Case cases[] = {{16.0, 4}, {7.0, 2}, {64.0, 13}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(InitAudio());
        GameClock* clock = GameClock::GetInstance();
        clock->SetFixedStep(c.rate);
        AEnvironment* env = AEnvironment::GetInstance();
        UpdateAudio(); // the first frame commits: the last commit was at 0
        EXPECT_EQ(env->GetLastCommit(), clock->GetTime());
        std::vector<int> commits;
        double last = env->GetLastCommit();
        for (int frame = 1; frame <= 3 * c.every; ++frame)
        {
            clock->Advance();
            // The frame number serves as the position, so the x read back after a commit tells
            // which frame's setting reached the device. It is set before UpdateAudio so that a
            // commit in the same frame includes it.
            ASSERT_TRUE(env->SetPosition(static_cast<float>(frame), 0, 0, false));
            UpdateAudio();
            if (env->GetLastCommit() != last)
            {
                commits.push_back(frame);
                last = env->GetLastCommit();
                float x = 0;
                float y = 0;
                float z = 0;
                env->GetPosition(x, y, z);
                EXPECT_EQ(x, static_cast<float>(frame)) << "the deferred position reached the device";
            }
        }
        // The interval is counted from the previous commit, not from a fixed grid. At 7 frames a
        // second the commits fall on frames 2, 4 and 6, whereas a grid of about 0.2 s would
        // already be due again at frame 3, after 0.43 s.
        EXPECT_EQ(commits, (std::vector<int>{c.every, 2 * c.every, 3 * c.every})) << c.rate;

        // marked: the next frame commits
        clock->Advance();
        // The loop ended on a frame that committed, so only one frame has passed since, at most
        // 1/7 s. That is too short for the interval, which leaves the mark as the only cause of
        // this commit.
        env->MarkCommitPending();
        UpdateAudio();
        EXPECT_EQ(env->GetLastCommit(), clock->GetTime());
        EXPECT_FALSE(env->IsCommitPending());
        DestroyAudio();
        clock->SetFixedStep(0.0);
    }
}

TEST_F(AudioStartTest, UpdateRunsTheManagerListenerChannelsAndTheOutput)
{
    EXPECT_TRUE(UpdateAudio()) << "nothing started";
    ASSERT_TRUE(InitAudio());
    GameClock* clock = GameClock::GetInstance();
    clock->SetFixedStep(10.0);

    // a one-second buffer plays on the null output as the game clock runs
    snd::Device* device = AMixer::GetInstance()->GetDevice();
    snd::BufferDesc desc;
    desc.mCaps = snd::kCapsVolume;
    // One second of mono 16-bit sound: 22050 frames of 2 bytes.
    desc.mBytes = 44100;
    desc.mFormat = snd::MakePcmFormat(1, 22050, 16);
    std::unique_ptr<snd::Buffer> buffer;
    ASSERT_EQ(device->CreateBuffer(desc, buffer), snd::kOk);
    ASSERT_EQ(buffer->Play(true), snd::kOk);

    // The counts are compared as differences, so updates made before this point do not matter.
    const int32_t managerBefore = AManager::GetInstance()->GetUpdateCount();
    const int32_t helperBefore = AHelper::GetInstance()->GetUpdateCount();
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_TRUE(UpdateAudio());
        // Advancing after the update means that the sixth step is not seen by any update, so the
        // output sees five steps of 0.1 s.
        clock->Advance();
    }
    EXPECT_EQ(AManager::GetInstance()->GetUpdateCount(), managerBefore + 6);
    EXPECT_EQ(AHelper::GetInstance()->GetUpdateCount(), helperBefore + 6);
    // The position is in bytes, not frames: 0.5 s of 44100 bytes a second is 22050. The tolerance
    // of 8 bytes is 4 frames of this buffer.
    uint32_t play = 0;
    ASSERT_EQ(buffer->GetCurrentPosition(&play, nullptr), snd::kOk);
    // the first update starts the output's clock; five tenths of a second
    // follow (a frame of rounding either way)
    EXPECT_NEAR(static_cast<double>(play), 22050.0, 8.0);
    // The buffer has to go before TearDown destroys the device that created it.
    buffer.reset();
}

} // namespace
