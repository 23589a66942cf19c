/*
 * Tests the microphone calibration against a pretend sound card and recording device, with no
 * hardware and no real waiting. The fixture installs a backend whose mixers read and write one
 * Card and whose recordings draw their bytes from one Recording. Each poll of the recording moves
 * the game clock, so the calibration's own waiting loop drives time, the delivery of bytes and the
 * release of the space key. A stored volume has to be set before the first call of Calibration(),
 * because creating the object applies it.
 */
#include "audio/MicrophoneCalibration.h"
#include "ge_baselib/ConsoleCapture.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitInput.h"
#include "platform/sound/SoundCapture.h"
#include "render/GameClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The application registers it in the program; the audio tests stand in.
ConsoleVar k7_voicevolume("k7_voicevolume", -1.0f, 0);

namespace
{

using snd::CaptureMixer;

// What the fake sound card holds; each opened mixer reads and writes it.
struct Card
{
    bool opens = true;
    bool hasLine = true;
    // With three channels the middle one shows whether a write touched the first and last channel
    // or all of them.
    int32_t lineChannels = 3;
    bool hasMute = true;
    bool muteUniform = false;
    std::vector<uint32_t> mute{1, 1, 1};
    bool hasVolume = true;
    bool volumeUniform = false;
    int32_t volumeMax = 65535;
    // None of the levels used here gives 7, so a 7 left in a channel means it was not written.
    std::vector<uint32_t> volume{7, 7, 7};
    bool hasList = true;
    CaptureMixer::ListControl list{true, true, 3};
    std::vector<std::string> names{"Line", "Microphone", "CD"};
    // Runs parallel to names: here Line is the selected source.
    std::vector<uint32_t> listValues{1, 0, 0};
    // Counts attempts to open a mixer, including those that opens makes fail.
    int32_t opened = 0;
    int32_t writes = 0;
};

// Holds the card by reference, so what one mixer writes is there for the next one opened on it.
class FakeMixer : public CaptureMixer
{
public:
    explicit FakeMixer(Card& card) : mCard(card) {}

    bool GetMicrophoneLine(Line& line) override
    {
        line.channels = mCard.lineChannels;
        return mCard.hasLine;
    }
    bool GetMicrophoneControl(ControlType type, Control& control) override
    {
        control.uniform = type == ControlType::Mute ? mCard.muteUniform : mCard.volumeUniform;
        control.minimum = 0;
        control.maximum = type == ControlType::Mute ? 1 : mCard.volumeMax;
        return type == ControlType::Mute ? mCard.hasMute : mCard.hasVolume;
    }
    bool GetControlValues(ControlType type, int32_t channels, std::vector<uint32_t>& values) override
    {
        values = Values(type);
        // The caller decides how many values it gets: one for a uniform control, and zeros fill up
        // when it asks for more than are stored.
        values.resize(static_cast<size_t>(channels));
        return true;
    }
    bool SetControlValues(ControlType type, const std::vector<uint32_t>& values) override
    {
        ++mCard.writes;
        std::vector<uint32_t>& stored = Values(type);
        // Copies no more than both sides hold. One value for a uniform control changes the first
        // entry and leaves the others, so {7, 7, 7} becomes {6553, 7, 7}.
        std::copy(values.begin(), values.begin() + std::min(values.size(), stored.size()), stored.begin());
        return true;
    }
    bool GetDestinationLine(Line& line) override
    {
        line.channels = 2;
        return true;
    }
    bool GetListControl(ListControl& control) override
    {
        control = mCard.list;
        return mCard.hasList;
    }
    bool GetListItemNames(std::vector<std::string>& names) override
    {
        names = mCard.names;
        return true;
    }
    bool GetListValues(int32_t, int32_t, std::vector<uint32_t>& values) override
    {
        values = mCard.listValues;
        return true;
    }
    bool SetListValues(int32_t, int32_t, const std::vector<uint32_t>& values) override
    {
        ++mCard.writes;
        mCard.listValues = values;
        return true;
    }

private:
    std::vector<uint32_t>& Values(ControlType type)
    {
        return type == ControlType::Mute ? mCard.mute : mCard.volume;
    }
    Card& mCard;
};

// A recording fed from bytes: each look at the device moves the game clock
// by a tenth of a second and delivers that much of the bytes; space is let
// go at a set time.
struct Recording
{
    std::vector<uint8_t> bytes;
    snd::Result openResult = snd::kOk;
    snd::Result startResult = snd::kOk;
    // false: the bytes arrive but the buffer is never marked done
    bool completes = true;
    // Seconds after Start at which space is let go; the default lies beyond the end of any
    // recording here.
    double releaseSpaceAt = 1e9;
    int32_t looks = 0;
    bool closed = false;
    bool reset = false;
};

constexpr double kStep = 0.1;

int32_t SpaceCode()
{
    return kit::FindKeyCode("Space");
}

// Writes straight into the buffer handed to Prepare and does not own it, so the buffer has to stay
// valid for as long as the recording is polled.
class FakeWaveIn : public snd::WaveIn
{
public:
    explicit FakeWaveIn(Recording& recording) : mRecording(recording) {}

    snd::Result Open(const snd::Format& format) override
    {
        EXPECT_EQ(format.mChannels, 1);
        EXPECT_EQ(format.mSamplesPerSec, 11025u);
        EXPECT_EQ(format.mBitsPerSample, 8);
        return mRecording.openResult;
    }
    snd::Result Prepare(uint8_t* buffer, uint32_t length) override
    {
        mBuffer = buffer;
        mLength = length;
        return snd::kOk;
    }
    snd::Result AddBuffer() override { return snd::kOk; }
    snd::Result Start() override
    {
        mStart = GameClock::GetInstance()->GetTime();
        return mRecording.startResult;
    }
    // The poll has side effects: it advances the clock before looking at it. A caller that waited
    // on the clock without polling would never see time pass.
    bool IsDone() override
    {
        ++mRecording.looks;
        GameClock* clock = GameClock::GetInstance();
        clock->Advance();
        const double elapsed = clock->GetTime() - mStart;
        if (elapsed >= mRecording.releaseSpaceAt)
            kit::GetInputDeviceManager().GetKeyboard().SetKeyDown(SpaceCode(), false);
        // The bytes due follow the elapsed time, at one byte per sample: 0.2 s gives 2205. Adding
        // 0.5 rounds instead of cutting, so a sum of steps just under 5 s still gives 55125 and
        // the buffer is full on the 50th look.
        const size_t due = std::min<size_t>(
            {static_cast<size_t>(elapsed * 11025.0 + 0.5), mLength, mRecording.bytes.size()});
        for (; mFilled < due; ++mFilled)
            mBuffer[mFilled] = mRecording.bytes[mFilled];
        // A recording with fewer bytes than the buffer holds never reports done, whatever
        // completes says.
        return mRecording.completes && mFilled >= mLength;
    }
    snd::Result Reset() override
    {
        mRecording.reset = true;
        return snd::kOk;
    }
    snd::Result Unprepare() override { return snd::kOk; }
    snd::Result Close() override
    {
        mRecording.closed = true;
        return snd::kOk;
    }

private:
    Recording& mRecording;
    uint8_t* mBuffer = nullptr;
    uint32_t mLength = 0;
    size_t mFilled = 0;
    double mStart = 0.0;
};

class FakeBackend : public snd::CaptureBackend
{
public:
    FakeBackend(Card& card, Recording& recording) : mCard(card), mRecording(recording) {}
    std::unique_ptr<CaptureMixer> OpenMixer() override
    {
        ++mCard.opened;
        return mCard.opens ? std::make_unique<FakeMixer>(mCard) : nullptr;
    }
    std::unique_ptr<snd::WaveIn> CreateWaveIn() override { return std::make_unique<FakeWaveIn>(mRecording); }

private:
    Card& mCard;
    Recording& mRecording;
};

// Five seconds of silence with a peak of the given value, and `clipped`
// bytes at 255 spread over it.
std::vector<uint8_t> Speech(uint8_t peak, uint32_t clipped = 0, int32_t seconds = 5)
{
    // a peak below silence stands for a quiet line that records low values
    std::vector<uint8_t> bytes(static_cast<size_t>(seconds) * 11025, std::min<uint8_t>(peak, 128));
    bytes[bytes.size() / 3] = peak;
    // 97 shares no factor with 55125, so in five seconds of bytes no index comes up twice before
    // all have been hit, and the number of clipped bytes is exact.
    for (uint32_t i = 0; i < clipped; ++i)
        bytes[(static_cast<size_t>(i) * 97) % bytes.size()] = 255;
    return bytes;
}

class MicrophoneCalibrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        snd::SetCaptureBackend(&mBackend);
        GameClock::GetInstance()->SetFixedStep(1.0 / kStep);
        // A negative value means that no volume has been stored.
        k7_voicevolume.SetFloat(-1.0f);
        // Space is held from the start, since letting go ends a recording early.
        kit::GetInputDeviceManager().GetKeyboard().SetKeyDown(SpaceCode(), true);
        mConsole.emplace();
    }
    void TearDown() override
    {
        mConsole.reset();
        kit::GetInputDeviceManager().GetKeyboard().SetKeyDown(SpaceCode(), false);
        k7_voicevolume.SetFloat(-1.0f);
        GameClock::GetInstance()->SetFixedStep(0.0);
        snd::SetCaptureBackend(nullptr);
        MicrophoneCalibration::Destroy();
    }

    // Creates the object on first use and not in SetUp, so that a test can store a volume
    // beforehand. Asking again returns the same object, and the start-up work is not repeated.
    MicrophoneCalibration& Calibration()
    {
        if (MicrophoneCalibration::GetInstance() == nullptr)
            MicrophoneCalibration::Create();
        return *MicrophoneCalibration::GetInstance();
    }

    bool VolumeLineWritten() const { return mConsole->Has("Setting Mic-Volume"); }

    Card mCard;
    Recording mRecording;
    FakeBackend mBackend{mCard, mRecording};
    std::optional<vxtest::ConsoleCapture> mConsole;
};

} // namespace

TEST_F(MicrophoneCalibrationTest, WithoutAStoredVolumeTheStartLeavesTheMixerAlone)
{
    Calibration();
    EXPECT_EQ(mCard.opened, 0);
    // the calibration's own calls still work
    Calibration().SetVolume(0.5f);
    EXPECT_EQ(mCard.volume, (std::vector<uint32_t>{32767, 7, 32767}));
}

TEST_F(MicrophoneCalibrationTest, AStoredVolumeIsAppliedAtTheStart)
{
    k7_voicevolume.SetFloat(0.25f);
    Calibration();
    EXPECT_EQ(mCard.mute, (std::vector<uint32_t>{0, 1, 0}));
    EXPECT_EQ(mCard.listValues, (std::vector<uint32_t>{0, 1, 0}));
    // 0.25 * 65535 is 16383.75, and the fraction is cut off.
    EXPECT_EQ(mCard.volume, (std::vector<uint32_t>{16383, 7, 16383}));
    EXPECT_EQ(mConsole->Lines(), (std::vector<std::string>{"Setting Mic-Volume 0.25"}));
}

TEST_F(MicrophoneCalibrationTest, AStoredZeroSilencesSetVolumeEvenDuringACalibration)
{
    // Zero is a stored value, unlike the negative default, and has its own meaning: the start
    // still unmutes and selects the source, but no volume is written, neither by a direct call nor
    // by a calibration.
    k7_voicevolume.SetFloat(0.0f);
    Calibration();
    // unmute and source still run at the start
    EXPECT_EQ(mCard.mute, (std::vector<uint32_t>{0, 1, 0}));
    Calibration().SetVolume(0.8f);
    mRecording.bytes = Speech(200);
    EXPECT_TRUE(Calibration().Calibrate(5, nullptr));
    EXPECT_EQ(mCard.volume, (std::vector<uint32_t>{7, 7, 7}));
    EXPECT_FALSE(VolumeLineWritten());
    // the level found is stored all the same
    EXPECT_FLOAT_EQ(k7_voicevolume.GetFloat(), 0.5f);
}

TEST_F(MicrophoneCalibrationTest, SetVolumeClampsAndSetsTheFirstAndLastChannel)
{
    struct Case
    {
        float v;
        bool uniform;
        std::vector<uint32_t> volume;
        const char* line;
    };
    // Levels are clamped to 0..1 before they are scaled and logged: 3.0 writes the full 65535 and
    // logs 1.00. 0.1 * 65535 is 6553.5 and becomes 6553.
    const Case cases[] = {
        {0.5f, false, {32767, 7, 32767}, "Setting Mic-Volume 0.50"},
        {-1.0f, false, {0, 7, 0}, "Setting Mic-Volume 0.00"},
        {3.0f, false, {65535, 7, 65535}, "Setting Mic-Volume 1.00"},
        // a uniform control has one value
        {0.1f, true, {6553, 7, 7}, "Setting Mic-Volume 0.10"},
    };
    for (const Case& c : cases)
    {
        // The card keeps its state between passes, so each case has to start from known values.
        mCard.volume = {7, 7, 7};
        mCard.volumeUniform = c.uniform;
        mConsole->Forget();
        Calibration().SetVolume(c.v);
        EXPECT_EQ(mCard.volume, c.volume) << c.v;
        EXPECT_EQ(mConsole->Lines(), std::vector<std::string>{c.line});
    }
}

TEST_F(MicrophoneCalibrationTest, AMissingLineOrControlEndsAnOperationQuietly)
{
    // What is missing moves outward, from the controls to the line to the mixer itself, and each
    // call has to stop at that point without a write.
    mCard.hasVolume = false;
    mCard.hasMute = false;
    Calibration().Unmute();
    Calibration().SetVolume(0.5f);
    mCard.hasList = false;
    Calibration().SelectAsRecordingSource();
    mCard.hasMute = true;
    mCard.hasLine = false;
    Calibration().Unmute();
    mCard.opens = false;
    Calibration().Unmute();
    Calibration().SelectAsRecordingSource();
    EXPECT_EQ(mCard.writes, 0);
    EXPECT_EQ(mCard.mute, (std::vector<uint32_t>{1, 1, 1}));
    EXPECT_EQ(mCard.listValues, (std::vector<uint32_t>{1, 0, 0}));
    // only the volume's own line, written before the mixer is asked
    EXPECT_EQ(mConsole->Lines(), (std::vector<std::string>{"Setting Mic-Volume 0.50"}));
}

TEST_F(MicrophoneCalibrationTest, TheRecordingSourceIsTheItemNamedMicrophoneOrMikrofon)
{
    struct Case
    {
        bool singleSelect;
        std::vector<std::string> names;
        std::vector<uint32_t> before;
        std::vector<uint32_t> after;
    };
    // Without a match the two kinds of list differ: single select ends with nothing selected, {0,
    // 0, 0}, while multiple select keeps {1, 0, 1}.
    const Case cases[] = {
        {true, {"Line", "Microphone", "CD"}, {1, 0, 0}, {0, 1, 0}},
        {true, {"Line", "CD", "Mikrofon"}, {1, 0, 0}, {0, 0, 1}},
        // names compare exactly
        {true, {"Line", "microphone", "Mic"}, {1, 0, 0}, {0, 0, 0}},
        // a multiple-select list keeps the others
        {false, {"Line", "Mikrofon", "CD"}, {1, 0, 1}, {1, 1, 1}},
        {false, {"Line", "CD", "Aux"}, {1, 0, 1}, {1, 0, 1}},
    };
    for (const Case& c : cases)
    {
        mCard.list.singleSelect = c.singleSelect;
        mCard.names = c.names;
        mCard.listValues = c.before;
        Calibration().SelectAsRecordingSource();
        EXPECT_EQ(mCard.listValues, c.after) << c.names[1] << c.names[2];
    }
}

TEST_F(MicrophoneCalibrationTest, LettingGoOfSpaceEarlyRefusesTheRecording)
{
    k7_voicevolume.SetFloat(0.3f);
    Calibration();
    // The start has applied 0.3 to the card, so card and console are set back; otherwise the
    // checks below would see that write.
    mCard.volume = {7, 7, 7};
    mConsole->Forget();
    mRecording.bytes = Speech(200);
    mRecording.releaseSpaceAt = 2.0;
    std::vector<float> progress;
    EXPECT_FALSE(Calibration().Calibrate(5, [&progress](float p) { progress.push_back(p); }));
    EXPECT_EQ(mCard.volume, (std::vector<uint32_t>{7, 7, 7}));
    EXPECT_FLOAT_EQ(k7_voicevolume.GetFloat(), 0.3f);
    EXPECT_FALSE(VolumeLineWritten());
    // the progress ran to two fifths of its half, no further
    ASSERT_FALSE(progress.empty());
    // Recording fills the first half of the progress: 2 of 5 seconds give 2 / 5 / 2 = 0.2, and one
    // look is worth 0.01, which the bounds leave room for.
    EXPECT_LE(progress.back(), 0.21f);
    EXPECT_GE(progress.back(), 0.18f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(mRecording.reset);
    EXPECT_TRUE(mRecording.closed);
}

TEST_F(MicrophoneCalibrationTest, HoldingSpaceRecordsUntilTheBufferIsFull)
{
    mRecording.bytes = Speech(200);
    std::vector<float> progress;
    EXPECT_TRUE(Calibration().Calibrate(5, [&progress](float p) { progress.push_back(p); }));
    EXPECT_FLOAT_EQ(k7_voicevolume.GetFloat(), 0.5f);
    EXPECT_EQ(mCard.volume, (std::vector<uint32_t>{32767, 7, 32767}));
    EXPECT_TRUE(mConsole->Has("Setting Mic-Volume 0.50"));
    // full after 5 s of 0.1 s looks
    EXPECT_EQ(mRecording.looks, 50);
    // The 50th look ends the recording without a report, so the last progress comes from 4.9 s:
    // 4.9 / 5 / 2 = 0.49.
    EXPECT_NEAR(progress.back(), 0.49f, 1e-4);
}

TEST_F(MicrophoneCalibrationTest, ADeviceThatNeverFillsTheBufferIsLeftASecondAfterTheTime)
{
    mRecording.completes = false;
    mRecording.bytes = Speech(200, 0, 2);
    std::vector<float> progress;
    EXPECT_TRUE(Calibration().Calibrate(2, [&progress](float p) { progress.push_back(p); }));
    // about 3 s of 0.1 s looks, then the recording counts as it is
    EXPECT_GE(mRecording.looks, 30);
    EXPECT_LE(mRecording.looks, 31);
    // Progress is measured against the 2 s asked for, so it passes 0.5 while the extra second
    // runs: 2.9 s give 0.725 and 3.0 s give 0.75.
    EXPECT_NEAR(progress.back(), 0.74f, 0.015f);
    EXPECT_FLOAT_EQ(k7_voicevolume.GetFloat(), 0.5f);
}

TEST_F(MicrophoneCalibrationTest, TheLevelComesFromThePeakOrFromHowMuchClipped)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        float level;
        uint32_t volume;
    };
    const uint32_t twoPercent = 5 * 11025 / 50;
    // Without clipping the level is 100 / peak: 200 gives 0.5, 128 gives 0.78125 and 50 gives 2.0.
    // The volume is that level, held to 1, times 65535, so 0.78125 becomes 51199. At a peak of
    // 255, where the division would give 0.392, the two percent of clipped bytes lead to 0.39.
    const Case cases[] = {
        {Speech(200), 0.5f, 32767},
        // silence
        {Speech(128), 0.78125f, 51199},
        {Speech(254), 0.3937008f, 25801},
        {Speech(255, twoPercent), 0.39f, 25558},
        // a quiet recording asks for more than the control has; the setting
        // keeps the level unclamped
        {Speech(50), 2.0f, 65535},
    };
    for (const Case& c : cases)
    {
        mCard.volume = {7, 7, 7};
        mRecording.bytes = c.bytes;
        EXPECT_TRUE(Calibration().Calibrate(5, nullptr));
        EXPECT_NEAR(k7_voicevolume.GetFloat(), c.level, 1e-5) << c.level;
        EXPECT_NEAR(static_cast<double>(mCard.volume[0]), c.volume, 1.0) << c.level;
        EXPECT_EQ(mCard.volume[0], mCard.volume[2]);
    }
}

TEST_F(MicrophoneCalibrationTest, ASilentDeviceWithoutAnyByteAboveZeroSetsNothing)
{
    k7_voicevolume.SetFloat(0.4f);
    Calibration();
    mCard.volume = {7, 7, 7};
    // The bytes are all 0, not the 128 of silence. With a peak of 0 there is nothing to divide 100
    // by, so the calibration fails and keeps the stored 0.4.
    mRecording.bytes = Speech(0);
    EXPECT_FALSE(Calibration().Calibrate(5, nullptr));
    EXPECT_FLOAT_EQ(k7_voicevolume.GetFloat(), 0.4f);
    EXPECT_EQ(mCard.volume, (std::vector<uint32_t>{7, 7, 7}));
}

TEST_F(MicrophoneCalibrationTest, DeviceFailuresEndWithTheirMessagesAndSetNothing)
{
    mRecording.bytes = Speech(200);
    mRecording.openResult = snd::kErrNoDevice;
    EXPECT_FALSE(Calibration().Calibrate(5, nullptr));
    EXPECT_TRUE(mConsole->Has("There was an error opening the preferred Digital Audio In device!"));
    EXPECT_EQ(mRecording.looks, 0);

    mRecording.openResult = snd::kOk;
    // Zero seconds ask for a buffer of no bytes, which ends with the same message as failed
    // memory. The device is already open at that point and has to be closed again.
    EXPECT_FALSE(Calibration().Calibrate(0, nullptr));
    EXPECT_TRUE(mConsole->Has("ERROR: Can't allocate memory for WAVE buffer!"));
    EXPECT_TRUE(mRecording.closed);

    mRecording.startResult = snd::kErrGeneric;
    EXPECT_FALSE(Calibration().Calibrate(1, nullptr));
    EXPECT_TRUE(mConsole->Has("Error starting record! -- 80004005"));
    EXPECT_FLOAT_EQ(k7_voicevolume.GetFloat(), -1.0f);
    EXPECT_FALSE(VolumeLineWritten());
    // no line carries a severity
    EXPECT_EQ(mConsole->CountStartingWith('?') + mConsole->CountStartingWith('!'), 0u);
}
