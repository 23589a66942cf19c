#include "AudioFixture.h"

#include "audio/AEnvironment.h"

#include <cmath>

namespace
{

// The amplitude (0..1) of one frequency in a stretch of 16-bit samples.
double ToneAmplitude(const std::vector<double>& samples, size_t from, size_t count, double frequency,
                     double rate)
{
    constexpr double kPi = 3.14159265358979323846;
    double re = 0.0;
    double im = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        const double phase = 2.0 * kPi * frequency * static_cast<double>(i) / rate;
        re += samples[from + i] * std::cos(phase);
        im -= samples[from + i] * std::sin(phase);
    }
    return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(count);
}

class AudioOutputTest : public audiotest::AudioFixture
{
};

// The layer as the frame loop runs it, into a WAVE file: a 3-D sound near
// the listener, one beyond soundMaxDistance and a looping stream.
TEST_F(AudioOutputTest, TheFileHoldsTheNearSoundAndTheStreamButNotTheFarSound)
{
    DestroyAudio();
    const std::string path = (mDir.Path() / "out.wav").string();
    mOutput.reset();
    mOutput.emplace("VX_SOUND_OUTPUT", "wav:" + path);
    a_3dvolume.SetFloat(0.5f);
    ASSERT_TRUE(InitAudio());

    constexpr uint32_t kRate = 22050;
    const BLWString near = WriteWav("near.wav", soundtest::TonePcm(1, kRate, 16, 2 * kRate, 441.0, 0.5));
    const BLWString far = WriteWav("far.wav", soundtest::TonePcm(1, kRate, 16, 2 * kRate, 1470.0, 0.5));
    // a loop of 3.5 s, longer than the stream's buffer, of whole periods
    const BLWString music = WriteWav("music.wav", soundtest::TonePcm(1, kRate, 16, 77175, 210.0, 0.4));

    // the listener faces along game y; both sounds straight ahead
    ASSERT_EQ(Helper().PlaySample3D(near, 0.0f, 1000.0f, 0.0f, true, 2), 2);
    ASSERT_EQ(Helper().PlaySample3D(far, 0.0f, 3400.0f, 0.0f, true, 4), 4);
    AStream* stream = Manager().CreateStream(music, ASC_VOLUME);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(stream->Play(true));
    ASSERT_TRUE(stream->SetVolumeLinear(0.5f));

    // 8 s in frames of 1/40 s: the stream wraps its buffer and its file
    const uint32_t frame = kRate / 40;
    for (int i = 0; i < 320; ++i)
    {
        ASSERT_TRUE(UpdateAudio());
        Advance(frame);
    }
    EXPECT_TRUE(stream->IsPlaying());
    DestroyAudio();

    const std::string bytes = vxtest::ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 44u);
    std::vector<double> left;
    for (size_t at = 44; at + 4 <= bytes.size(); at += 4)
        left.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                            (static_cast<uint8_t>(bytes[at + 1]) << 8)) /
                       32768.0);
    ASSERT_GE(left.size(), 320u * frame);

    // from the second frame on (the first update sets the volumes)
    const size_t window = kRate / 10;
    const double nearLevel = 0.5 * std::pow(10.0, AHelper::VolumeToMillibel(0.5f) / 2000.0);
    const double streamLevel = 0.4 * std::pow(10.0, AHelper::VolumeToMillibel(0.5f) / 2000.0);
    for (size_t from = frame; from + window <= 2 * kRate; from += window)
    {
        EXPECT_NEAR(ToneAmplitude(left, from, window, 441.0, kRate), nearLevel, 0.02) << from;
        EXPECT_LT(ToneAmplitude(left, from, window, 1470.0, kRate), 0.002) << from;
    }
    for (size_t from = frame; from + window <= left.size(); from += window)
        EXPECT_NEAR(ToneAmplitude(left, from, window, 210.0, kRate), streamLevel, 0.02) << from;
}

} // namespace
