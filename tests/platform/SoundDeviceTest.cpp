/*
 * Runs the sound device without a sound card and compares its cursors, flags and mixed samples
 * with numbers worked out by hand. Most tests use the null output, where playback moves on when
 * the test calls Advance or Render, so each position is exact. The usual path is to make a buffer,
 * write samples through a lock, start it, mix some frames and then read the cursor or the mixed
 * bytes. Two further tests drive the WAVE output, whose file is measured afterwards, and the SDL
 * output, where a callback thread does the mixing.
 */
#include "platform/sound/SoundDevice.h"

#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using namespace snd;

constexpr double kPi = 3.14159265358979323846;

// A null device and buffers made on it.
class SoundDeviceTest : public ::testing::Test
{
protected:
    // The result starts as an error, so finding kOk shows that Open really wrote it.
    void SetUp() override
    {
        Result r = kErrGeneric;
        mDevice = Device::Open("null", &r);
        ASSERT_EQ(r, kOk);
        ASSERT_NE(mDevice, nullptr);
    }

    // The default format has the primary buffer's rate and 2 bytes per frame, so mixing n frames
    // moves such a buffer's cursor by 2n bytes. Tests that count in bytes rely on this.
    std::unique_ptr<Buffer> Make(uint32_t caps, uint32_t bytes, uint16_t channels = 1, uint32_t rate = 22050,
                                 uint16_t bits = 16) const
    {
        BufferDesc desc;
        desc.mCaps = caps;
        desc.mBytes = bytes;
        desc.mFormat = MakePcmFormat(channels, rate, bits);
        std::unique_ptr<Buffer> b;
        EXPECT_EQ(mDevice->CreateBuffer(desc, b), kOk);
        return b;
    }

    // Fills a 16-bit buffer through a lock of the whole buffer.
    static void Fill16(Buffer& b, const std::vector<int16_t>& samples)
    {
        // The samples must fill the buffer exactly, because the size is compared before the copy.
        // A failed ASSERT leaves only this helper, not the test that called it.
        void* p = nullptr;
        uint32_t n = 0;
        ASSERT_EQ(b.Lock(0, 0, &p, &n, nullptr, nullptr, kLockEntireBuffer), kOk);
        ASSERT_EQ(n, samples.size() * 2);
        std::memcpy(p, samples.data(), n);
        ASSERT_EQ(b.Unlock(p, n, nullptr, 0), kOk);
    }

    // Copies the data out under a lock and unlocks with 0 bytes written, so that reading changes
    // nothing. It uses EXPECT because an ASSERT cannot be used in a function that returns a value.
    static std::vector<uint8_t> Contents(Buffer& b)
    {
        void* p = nullptr;
        uint32_t n = 0;
        EXPECT_EQ(b.Lock(0, 0, &p, &n, nullptr, nullptr, kLockEntireBuffer), kOk);
        std::vector<uint8_t> out(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n);
        EXPECT_EQ(b.Unlock(p, 0, nullptr, 0), kOk);
        return out;
    }

    static uint32_t PlayCursor(const Buffer& b)
    {
        uint32_t play = 0;
        EXPECT_EQ(b.GetCurrentPosition(&play, nullptr), kOk);
        return play;
    }

    // A mixed frame is 4 bytes, the left sample first and the right one 2 bytes later: frame 2 has
    // its left sample at byte 8 and its right one at byte 10. The copy avoids reading a 16-bit
    // value through a byte pointer.
    static int16_t Left(const std::vector<uint8_t>& mixed, size_t frame)
    {
        int16_t v = 0;
        std::memcpy(&v, mixed.data() + frame * 4, 2);
        return v;
    }
    static int16_t Right(const std::vector<uint8_t>& mixed, size_t frame)
    {
        int16_t v = 0;
        std::memcpy(&v, mixed.data() + frame * 4 + 2, 2);
        return v;
    }

    // The buffers are locals of the test bodies, so they are destroyed before the device they were
    // made on.
    std::unique_ptr<Device> mDevice;
};

TEST_F(SoundDeviceTest, DefaultPrimaryFormatAndSpeakers)
{
    const Format f = mDevice->GetPrimaryFormat();
    EXPECT_EQ(f.mChannels, 2);
    EXPECT_EQ(f.mSamplesPerSec, 22050u);
    EXPECT_EQ(f.mBitsPerSample, 16);
    // Two channels of 2 bytes make a 4-byte frame, and 22050 frames of 4 bytes make 88200 bytes a
    // second.
    EXPECT_EQ(f.mBlockAlign, 4);
    EXPECT_EQ(f.mBytesPerSec, 88200u);
    uint32_t speakers = 0;
    EXPECT_EQ(mDevice->GetSpeakerConfig(speakers), kOk);
    EXPECT_EQ(speakers, SpeakerConfig(kSpeakerStereo));
    EXPECT_EQ(mDevice->GetOutputKind(), Device::OutputKind::Null);
}

TEST_F(SoundDeviceTest, OutputNamesAndTheSdlFallback)
{
    // Here the result starts as kOk, so the error must come from Open. A name of no known output
    // is a bad parameter, while a known output that cannot be opened is a missing device.
    Result r = kOk;
    EXPECT_EQ(Device::Open("speakers", &r), nullptr);
    EXPECT_EQ(r, kErrInvalidParam);
    EXPECT_EQ(Device::Open("wav:/nonexistent-folder/x.wav", &r), nullptr);
    EXPECT_EQ(r, kErrNoDevice);

    // a driver SDL does not have: no audio, and the device still opens
    vxtest::ScopedEnv driver("SDL_AUDIODRIVER", std::string("no-such-driver"));
    auto sdl = Device::Open("sdl", &r);
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(r, kOk);
    EXPECT_EQ(sdl->GetOutputKind(), Device::OutputKind::Null);
    EXPECT_NE(sdl->GetOutputNote().find("null"), std::string::npos) << sdl->GetOutputNote();
    // Advance succeeds because the fallback is a null output; a real SDL output refuses it.
    EXPECT_TRUE(sdl->Advance(10));
}

TEST_F(SoundDeviceTest, BufferDescriptionsAreChecked)
{
    struct Case
    {
        uint32_t caps;
        uint32_t bytes;
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
        Result expected;
    };
    const Case cases[] = {
        {kCapsVolume, 44100, 1, 22050, 16, kOk},
        {kCapsVolume, 1, 1, 22050, 16, kErrInvalidParam},          // smaller than one frame
        {kCapsVolume, 100, 0, 22050, 16, kErrInvalidParam},        // no channels
        {kCapsVolume, 100, 9, 22050, 16, kErrInvalidParam},        // too many channels
        {kCapsVolume, 100, 1, 22050, 12, kErrInvalidParam},        // odd sample size
        {kCapsVolume, 100, 1, 0, 16, kErrInvalidParam},            // no rate
        {kCaps3D | kCapsPan, 100, 1, 22050, 16, kErrInvalidParam}, // 3-D buffers are not panned
        {kCapsPrimary, 100, 2, 22050, 16, kErrInvalidParam},       // a primary buffer has no size
    };
    for (const Case& c : cases)
    {
        BufferDesc desc;
        desc.mCaps = c.caps;
        desc.mBytes = c.bytes;
        desc.mFormat = MakePcmFormat(c.channels, c.rate, c.bits);
        std::unique_ptr<Buffer> b;
        EXPECT_EQ(mDevice->CreateBuffer(desc, b), c.expected)
            << c.bytes << " " << c.channels << " " << c.bits;
        // A refused description must leave the pointer null, so a caller can test either the
        // result or the pointer.
        EXPECT_EQ(b != nullptr, c.expected == kOk);
    }
}

TEST_F(SoundDeviceTest, CursorsAdvanceByWhatTheMixerTook)
{
    // a one-second buffer of 22050 Hz mono 16-bit, half a second mixed
    struct Case
    {
        uint32_t frequency;
        bool loop;
        uint32_t play;
        bool playing;
    };
    // The 11025 mixed frames are half a second at the primary rate, and a buffer uses them up in
    // proportion to its own frequency. At 11025 Hz that is 5512.5 frames, cut to 5512, which is
    // byte 11024; at 33075 Hz it is 16537.5, cut to 16537, which is byte 33074. At 44100 Hz it is
    // all 22050 frames, so a looping buffer is back at 0 and a once-only buffer has stopped there.
    const Case cases[] = {
        {22050, true, 22050, true}, // half way
        {11025, true, 11024, true}, // a quarter, whole frames only
        {44100, true, 0, true},     // once round, back at the start
        {44100, false, 0, false},   // at the end, stopped
        {33075, true, 33074, true}, // three quarters, whole frames only
    };
    for (const Case& c : cases)
    {
        auto b = Make(kCapsFrequency | kCapsVolume, 44100);
        ASSERT_EQ(b->SetFrequency(c.frequency), kOk);
        ASSERT_EQ(b->Play(c.loop), kOk);
        ASSERT_TRUE(mDevice->Advance(11025));
        uint32_t play = 0;
        uint32_t write = 0;
        ASSERT_EQ(b->GetCurrentPosition(&play, &write), kOk);
        EXPECT_EQ(play, c.play) << c.frequency;
        uint32_t status = 0;
        ASSERT_EQ(b->GetStatus(status), kOk);
        EXPECT_EQ((status & kStatusPlaying) != 0, c.playing) << c.frequency;
        // The lead of 440 bytes is 220 frames, about 10 ms at 22050 Hz, and it wraps at the
        // buffer's size. A stopped buffer has no lead.
        if (c.playing)
            EXPECT_EQ(write, (play + 440) % 44100) << "the write cursor runs ahead of the play cursor";
        else
            EXPECT_EQ(write, play);
    }
}

TEST_F(SoundDeviceTest, SetCursorAndRestartFromThere)
{
    auto b = Make(kCapsVolume, 44100);
    // The valid offsets end one below the size, so the size itself is refused and not taken as a
    // wrap to 0.
    EXPECT_EQ(b->SetCurrentPosition(44100), kErrInvalidParam);
    ASSERT_EQ(b->SetCurrentPosition(1001), kOk);
    EXPECT_EQ(PlayCursor(*b), 1000u) << "whole frames";
    ASSERT_EQ(b->Play(false), kOk);
    mDevice->Advance(100);
    // From byte 1000, 100 frames of 2 bytes lead to 1200.
    EXPECT_EQ(PlayCursor(*b), 1200u);
    ASSERT_EQ(b->Stop(), kOk);
    mDevice->Advance(100);
    EXPECT_EQ(PlayCursor(*b), 1200u) << "a stopped buffer keeps its cursor";
}

TEST_F(SoundDeviceTest, NotificationFlagIsRaisedWhenPassedAndClearedByThePoll)
{
    auto b = Make(kCapsNotify, 44100);
    ASSERT_EQ(b->SetNotificationPositions({10000, 30000, kNotifyStop}), kOk);
    ASSERT_EQ(b->Play(true), kOk);
    // The refused call must also leave the earlier positions in place, since the steps below
    // depend on them.
    EXPECT_EQ(b->SetNotificationPositions({10}), kErrInvalidCall) << "not while playing";

    struct Step
    {
        uint32_t frames;
        bool raised;
    };
    // frame 5000 is byte 10000: raised when the cursor reaches it
    const Step steps[] = {
        {4999, false}, {1, true},     {0, false},    {9999, false},
        {1, true},     {5000, false}, {2050, false}, // round the end of the buffer: nothing waits at byte 0
    };
    uint32_t frames = 0;
    // The steps add up to 22050 frames, one full round. 4999 frames end at byte 9998, one short of
    // the first position, and the next frame reaches 10000. The step of 0 frames polls again
    // without mixing, to show that the poll before it cleared the flag. Frames 14999 and 15000 do
    // the same for byte 30000.
    for (const Step& s : steps)
    {
        if (s.frames != 0)
            mDevice->Advance(s.frames);
        frames += s.frames;
        EXPECT_EQ(b->PollNotification(), s.raised) << "after " << frames << " frames";
    }
    EXPECT_FALSE(b->PollNotification());
    // These 20000 frames cover 40000 bytes from the start and pass both 10000 and 30000. There is
    // one flag and not a count, so a single poll clears both, and the poll after Stop can only be
    // seeing the stop.
    mDevice->Advance(20000);
    EXPECT_TRUE(b->PollNotification()) << "the wrap passed 10000 again";
    EXPECT_EQ(b->Stop(), kOk);
    EXPECT_TRUE(b->PollNotification()) << "the stop position";

    EXPECT_EQ(b->SetNotificationPositions({44100}), kErrInvalidParam);
    auto plain = Make(kCapsVolume, 100);
    // A buffer made without kCapsNotify refuses positions, even one that lies inside it.
    EXPECT_EQ(plain->SetNotificationPositions({10}), kErrInvalidCall);
}

TEST_F(SoundDeviceTest, EndOfAOnceOnlyBufferRaisesTheStopAndLastPositions)
{
    // The buffer holds 200 frames. After 150 the cursor is at byte 300, short of 398; the next 100
    // run past the end, so the last frame's position and the stop fall into one mixing call and
    // raise the one flag.
    auto b = Make(kCapsNotify, 400);
    ASSERT_EQ(b->SetNotificationPositions({398, kNotifyStop}), kOk);
    ASSERT_EQ(b->Play(false), kOk);
    mDevice->Advance(150);
    EXPECT_FALSE(b->PollNotification());
    mDevice->Advance(100);
    EXPECT_TRUE(b->PollNotification());
    // Starts at 1 so that the 0 below must have been written by GetStatus.
    uint32_t status = 1;
    b->GetStatus(status);
    EXPECT_EQ(status, 0u);
}

TEST_F(SoundDeviceTest, LockAcrossTheEndGivesTwoRegionsTakenOverAtUnlock)
{
    auto b = Make(kCapsVolume, 1000);
    // The duplicate shares the data and serves as a second view of it. It can be locked while `b`
    // is locked, because a lock belongs to the buffer and not to the shared data.
    auto peer = std::unique_ptr<Buffer>();
    ASSERT_EQ(mDevice->DuplicateBuffer(*b, peer), kOk);

    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0;
    uint32_t n2 = 0;
    // The range of 300 bytes from 900 runs over the end at 1000: 100 bytes are left there, and the
    // other 200 start again at byte 0.
    ASSERT_EQ(b->Lock(900, 300, &p1, &n1, &p2, &n2, 0), kOk);
    EXPECT_EQ(n1, 100u);
    EXPECT_EQ(n2, 200u);
    ASSERT_NE(p2, nullptr);
    std::memset(p1, 0x11, n1);
    std::memset(p2, 0x22, n2);
    void* q = nullptr;
    uint32_t m = 0;
    EXPECT_EQ(b->Lock(0, 10, &q, &m, nullptr, nullptr, 0), kErrInvalidCall) << "one lock at a time";

    // the writes are not in the shared data before the unlock
    std::vector<uint8_t> before = Contents(*peer);
    EXPECT_EQ(before[950], 0);
    EXPECT_EQ(before[50], 0);

    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), kOk);
    const std::vector<uint8_t> after = Contents(*peer);
    // Bytes 900 to 999 come from the first region and 0 to 199 from the second; those between were
    // never locked and must still be zero.
    for (size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i], i >= 900 ? 0x11 : (i < 200 ? 0x22 : 0)) << i;

    // a range that stays inside the buffer is one region
    ASSERT_EQ(b->Lock(10, 20, &p1, &n1, &p2, &n2, 0), kOk);
    EXPECT_EQ(n1, 20u);
    EXPECT_EQ(p2, nullptr);
    EXPECT_EQ(n2, 0u);
    EXPECT_EQ(b->Unlock(p1, 0, nullptr, 0), kOk);

    // An offset must lie below the size and a length may not exceed it. The three refused locks
    // leave nothing locked, which the last check relies on.
    EXPECT_EQ(b->Lock(1000, 10, &p1, &n1, &p2, &n2, 0), kErrInvalidParam);
    EXPECT_EQ(b->Lock(0, 1001, &p1, &n1, &p2, &n2, 0), kErrInvalidParam);
    EXPECT_EQ(b->Lock(900, 300, &p1, &n1, nullptr, nullptr, 0), kErrInvalidParam) << "no room for the second";
    EXPECT_EQ(b->Unlock(p1, 10, nullptr, 0), kErrInvalidParam) << "nothing locked";
}

TEST_F(SoundDeviceTest, DuplicateSharesDataButHasItsOwnCursorAndVolume)
{
    auto b = Make(kCapsVolume | kCapsFrequency, 8000);
    // Set before the copy is made, so the duplicate can show that it starts from the source's
    // volume. After that each has its own.
    ASSERT_EQ(b->SetVolume(-300), kOk);
    std::unique_ptr<Buffer> dup;
    ASSERT_EQ(mDevice->DuplicateBuffer(*b, dup), kOk);
    int32_t volume = 0;
    ASSERT_EQ(dup->GetVolume(volume), kOk);
    EXPECT_EQ(volume, -300) << "taken from the source";

    Fill16(*dup, std::vector<int16_t>(4000, 1234));
    const std::vector<uint8_t> seen = Contents(*b);
    // The value 1234 is 0x04D2, stored low byte first: 0xD2 at byte 0 and 0x04 at the last byte.
    EXPECT_EQ(seen[0], 1234 & 0xFF);
    EXPECT_EQ(seen[7999], 1234 >> 8);

    ASSERT_EQ(dup->SetVolume(-1000), kOk);
    ASSERT_EQ(b->GetVolume(volume), kOk);
    EXPECT_EQ(volume, -300);

    ASSERT_EQ(dup->Play(true), kOk);
    mDevice->Advance(1000);
    EXPECT_EQ(PlayCursor(*dup), 2000u);
    EXPECT_EQ(PlayCursor(*b), 0u);
    // The duplicate is still playing when it is destroyed, and it must drop out of the mix: the
    // level checked below leaves room for the source alone.
    dup.reset();
    // the source outlives its duplicate and still plays its data
    ASSERT_EQ(b->Play(false), kOk);
    std::vector<uint8_t> mixed;
    mDevice->Render(10, mixed);
    // Volume counts in hundredths of a decibel, so the factor is 10 to the power volume / 2000.
    // For -300 it is about 0.708, which turns 1234 into about 874.
    EXPECT_NEAR(Left(mixed, 0), 1234 * std::pow(10.0, -300 / 2000.0), 2);
}

TEST_F(SoundDeviceTest, VolumeAndPanScaleTheChannels)
{
    struct Case
    {
        int32_t volume;
        int32_t pan;
        double left;
        double right;
    };
    // The factors follow 10^(value / 2000): -600 gives 0.501. A positive pan lowers the left side
    // and a negative one the right, while the other side keeps its level, so 2000 leaves the left
    // at 0.1. At -10000 the factor is 0.00001, which is nothing at this amplitude.
    const Case cases[] = {
        {0, 0, 1.0, 1.0},      {-600, 0, 0.501, 0.501}, {0, 2000, 0.1, 1.0},
        {0, -600, 1.0, 0.501}, {-10000, 0, 0.0, 0.0},
    };
    for (const Case& c : cases)
    {
        // Each pass has its own buffer, gone at the end of the pass, so a case is never mixed with
        // the one before it.
        auto b = Make(kCapsVolume | kCapsPan, 2000);
        Fill16(*b, std::vector<int16_t>(1000, 10000));
        ASSERT_EQ(b->SetVolume(c.volume), kOk);
        ASSERT_EQ(b->SetPan(c.pan), kOk);
        ASSERT_EQ(b->Play(true), kOk);
        std::vector<uint8_t> mixed;
        mDevice->Render(4, mixed);
        EXPECT_NEAR(Left(mixed, 2), 10000 * c.left, 15) << c.volume << " " << c.pan;
        EXPECT_NEAR(Right(mixed, 2), 10000 * c.right, 15) << c.volume << " " << c.pan;
    }
    auto b = Make(kCapsVolume | kCapsPan, 2000);
    EXPECT_EQ(b->SetVolume(1), kErrInvalidParam);
    EXPECT_EQ(b->SetPan(10001), kErrInvalidParam);
    auto noPan = Make(kCapsVolume, 2000);
    // Even the neutral pan of 0 is refused, because the check is on the capability and not on the
    // value.
    EXPECT_EQ(noPan->SetPan(0), kErrInvalidCall);
}

TEST_F(SoundDeviceTest, DeferredSettingsWaitForTheCommitImmediateOnesDoNot)
{
    std::unique_ptr<Buffer> primary;
    BufferDesc desc;
    // The listener is reached through a primary buffer, which needs kCaps3D for it. No size is
    // set, since a primary buffer with one is refused.
    desc.mCaps = kCapsPrimary | kCaps3D;
    ASSERT_EQ(mDevice->CreateBuffer(desc, primary), kOk);
    Listener* listener = nullptr;
    ASSERT_EQ(primary->QueryListener(listener), kOk);
    ASSERT_NE(listener, nullptr);

    auto b = Make(kCaps3D, 2000);
    ASSERT_EQ(b->SetPosition({1, 2, 3}, kApplyDeferred), kOk);
    ASSERT_EQ(b->SetVelocity({4, 5, 6}, kApplyImmediate), kOk);
    ASSERT_EQ(b->SetMinDistance(7, kApplyDeferred), kOk);
    ASSERT_EQ(listener->SetPosition({9, 9, 9}, kApplyDeferred), kOk);
    ASSERT_EQ(listener->SetRolloffFactor(5, kApplyImmediate), kOk);

    Buffer3DParams bp;
    ListenerParams lp;
    ASSERT_EQ(b->GetAllParameters(bp), kOk);
    ASSERT_EQ(listener->GetAllParameters(lp), kOk);
    // The deferred values still read as their defaults, 0 for the positions and 1 for the minimum
    // distance, while the immediate ones are there at once.
    EXPECT_EQ(bp.mPosition.x, 0.0f);
    EXPECT_EQ(bp.mVelocity.y, 5.0f);
    EXPECT_EQ(bp.mMinDistance, 1.0f);
    EXPECT_EQ(lp.mPosition.x, 0.0f);
    EXPECT_EQ(lp.mRolloffFactor, 5.0f);

    // One commit on the listener applies the waiting settings of the buffers as well as its own.
    ASSERT_EQ(listener->CommitDeferredSettings(), kOk);
    ASSERT_EQ(b->GetAllParameters(bp), kOk);
    ASSERT_EQ(listener->GetAllParameters(lp), kOk);
    EXPECT_EQ(bp.mPosition.z, 3.0f);
    EXPECT_EQ(bp.mVelocity.z, 6.0f) << "the immediate setting survives the commit";
    EXPECT_EQ(bp.mMinDistance, 7.0f);
    EXPECT_EQ(lp.mPosition.y, 9.0f);
    EXPECT_EQ(lp.mRolloffFactor, 5.0f);

    // a buffer without 3-D control and a primary buffer without it
    auto flat = Make(kCapsVolume, 100);
    EXPECT_EQ(flat->SetPosition({1, 1, 1}, kApplyImmediate), kErrNoInterface);
    std::unique_ptr<Buffer> plainPrimary;
    desc.mCaps = kCapsPrimary;
    ASSERT_EQ(mDevice->CreateBuffer(desc, plainPrimary), kOk);
    EXPECT_EQ(plainPrimary->QueryListener(listener), kErrNoInterface);
    // The pointer held a listener from the first query, so this shows that a failed query clears
    // it and does not leave the old one behind.
    EXPECT_EQ(listener, nullptr);
}

TEST_F(SoundDeviceTest, LostBuffersRefuseUntilRestored)
{
    auto b = Make(kCapsVolume, 2000);
    auto other = Make(kCapsVolume, 2000);
    ASSERT_EQ(b->Play(true), kOk);
    mDevice->InjectDeviceLoss();
    // The loss strikes the idle buffer as well as the playing one. The status is compared as a
    // whole, so the playing bit must be gone too.
    for (Buffer* x : {b.get(), other.get()})
    {
        uint32_t status = 0;
        ASSERT_EQ(x->GetStatus(status), kOk);
        EXPECT_EQ(status, static_cast<uint32_t>(kStatusLost));
        EXPECT_EQ(x->Play(false), kErrBufferLost);
        void* p = nullptr;
        uint32_t n = 0;
        EXPECT_EQ(x->Lock(0, 10, &p, &n, nullptr, nullptr, 0), kErrBufferLost);
    }
    std::unique_ptr<Buffer> dup;
    EXPECT_EQ(mDevice->DuplicateBuffer(*b, dup), kErrBufferLost);
    ASSERT_EQ(b->Restore(), kOk);
    uint32_t status = 0;
    b->GetStatus(status);
    // Restoring does not resume playback: the buffer comes back stopped and has to be started
    // again.
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(b->Play(false), kOk);
    other->GetStatus(status);
    EXPECT_EQ(status, static_cast<uint32_t>(kStatusLost)) << "each buffer is restored on its own";
}

TEST_F(SoundDeviceTest, DistanceRuleAndThePanFromTheListenerFrame)
{
    std::unique_ptr<Buffer> primary;
    BufferDesc desc;
    desc.mCaps = kCapsPrimary | kCaps3D;
    ASSERT_EQ(mDevice->CreateBuffer(desc, primary), kOk);
    Listener* listener = nullptr;
    ASSERT_EQ(primary->QueryListener(listener), kOk);
    ASSERT_EQ(listener->SetRolloffFactor(1.0f, kApplyImmediate), kOk);

    struct Case
    {
        Vec3 position;
        float rolloff;
        double left;
        double right;
    };
    // minimum distance 10, maximum 100
    const Case cases[] = {
        {{0, 0, 5}, 1, 1.0, 1.0},                                      // within the minimum distance
        {{0, 0, 10}, 1, 1.0, 1.0},                                     // at it
        {{0, 0, 20}, 1, 0.5, 0.5},                                     // twice as far: half
        {{0, 0, 20}, 5, 1.0 / 6, 1.0 / 6}, {{0, 0, 100}, 1, 0.1, 0.1}, // at the maximum
        {{0, 0, 1000}, 1, 0.1, 0.1},                                   // no loss past it
        {{0, 0, -40}, 1, 0.25, 0.25},                                  // behind: as loud as before
        {{10, 0, 0}, 1, 0.0, 1.0},                                     // on the right
        {{-20, 0, 0}, 1, 0.5, 0.0},                                    // on the left, twice as far
    };
    // With the distance d held between 10 and 100, the level is 10 / (10 + rolloff * (d - 10)). At
    // d = 20 a rolloff of 1 gives 10/20, and one of 5 gives 10/60; at 1000 the distance counts as
    // 100 and gives 0.1. A source straight to one side is silent on the other, and one behind
    // sounds like one in front.
    for (const Case& c : cases)
    {
        // The listener is shared by all the cases, so its rolloff is set anew in each pass.
        ASSERT_EQ(listener->SetRolloffFactor(c.rolloff, kApplyImmediate), kOk);
        auto b = Make(kCaps3D, 2000);
        Fill16(*b, std::vector<int16_t>(1000, 20000));
        ASSERT_EQ(b->SetMinDistance(10, kApplyImmediate), kOk);
        ASSERT_EQ(b->SetMaxDistance(100, kApplyImmediate), kOk);
        ASSERT_EQ(b->SetPosition(c.position, kApplyImmediate), kOk);
        ASSERT_EQ(b->Play(true), kOk);
        std::vector<uint8_t> mixed;
        mDevice->Render(4, mixed);
        EXPECT_NEAR(Left(mixed, 1), 20000 * c.left, 20) << c.position.x << " " << c.position.z;
        EXPECT_NEAR(Right(mixed, 1), 20000 * c.right, 20) << c.position.x << " " << c.position.z;
    }

    // the listener turned to face +x: the source at +x is straight ahead,
    // and one moved with the listener in head-relative mode stays put
    ASSERT_EQ(listener->SetRolloffFactor(1.0f, kApplyImmediate), kOk);
    ASSERT_EQ(listener->SetOrientation({1, 0, 0}, {0, 1, 0}, kApplyImmediate), kOk);
    ASSERT_EQ(listener->SetPosition({0, 0, 50}, kApplyImmediate), kOk);
    auto ahead = Make(kCaps3D, 2000);
    Fill16(*ahead, std::vector<int16_t>(1000, 20000));
    ASSERT_EQ(ahead->SetMinDistance(10, kApplyImmediate), kOk);
    ASSERT_EQ(ahead->SetPosition({20, 0, 50}, kApplyImmediate), kOk);
    ASSERT_EQ(ahead->Play(true), kOk);
    std::vector<uint8_t> mixed;
    mDevice->Render(2, mixed);
    // The source is 20 from the listener along its new forward direction, so both sides get half
    // of 20000.
    EXPECT_NEAR(Left(mixed, 1), 10000, 20);
    EXPECT_NEAR(Right(mixed, 1), 10000, 20);
    // Now the position is read in the listener's own frame, where its place and turn no longer
    // count: {20, 0, 0} is 20 to the right, so the right side alone gets 10000.
    ASSERT_EQ(ahead->SetMode(kModeHeadRelative, kApplyImmediate), kOk);
    ASSERT_EQ(ahead->SetPosition({20, 0, 0}, kApplyImmediate), kOk);
    mDevice->Render(2, mixed);
    EXPECT_NEAR(Left(mixed, 1), 0, 20) << "head-relative: +x is the listener's right";
    EXPECT_NEAR(Right(mixed, 1), 10000, 20);
    ASSERT_EQ(ahead->SetMode(kModeDisabled, kApplyImmediate), kOk);
    mDevice->Render(2, mixed);
    EXPECT_NEAR(Left(mixed, 1), 20000, 20) << "no 3-D processing";
}

// The mixed stream of a looping 440 Hz tone through the WAVE output.
TEST(SoundWavOutputTest, ToneKeepsItsFrequencyAndLevel)
{
    vxtest::TempDir dir;
    struct Case
    {
        int32_t volume;
        uint32_t toneRate;
        double levelDb;
    };
    // a sine of amplitude 0.5 is -9.03 dB full scale (RMS)
    const Case cases[] = {{0, 22050, -9.03}, {-600, 22050, -15.03}, {0, 44100, -9.03}};
    for (const Case& c : cases)
    {
        const std::string path = (dir.Path() / "mix.wav").string();
        {
            // The device lives only in this block. It is destroyed at the closing brace, after the
            // buffer, so the file is complete and closed before it is read back.
            Result r = kErrGeneric;
            auto device = Device::Open("wav:" + path, &r);
            ASSERT_EQ(r, kOk);
            ASSERT_EQ(device->GetOutputKind(), Device::OutputKind::Wav);
            BufferDesc desc;
            desc.mCaps = kCapsVolume;
            // One second of 16-bit mono holds exactly 440 periods of the tone, so the loop joins
            // without a jump that would add crossings or change the level.
            desc.mBytes = c.toneRate * 2;
            desc.mFormat = MakePcmFormat(1, c.toneRate, 16);
            std::unique_ptr<Buffer> tone;
            ASSERT_EQ(device->CreateBuffer(desc, tone), kOk);
            std::vector<int16_t> samples(c.toneRate);
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] =
                    static_cast<int16_t>(std::lround(16384.0 * std::sin(2 * kPi * 440.0 * i / c.toneRate)));
            void* p = nullptr;
            uint32_t n = 0;
            ASSERT_EQ(tone->Lock(0, 0, &p, &n, nullptr, nullptr, kLockEntireBuffer), kOk);
            std::memcpy(p, samples.data(), n);
            ASSERT_EQ(tone->Unlock(p, n, nullptr, 0), kOk);
            ASSERT_EQ(tone->SetVolume(c.volume), kOk);
            ASSERT_EQ(tone->Play(true), kOk);
            // 20 times 2205 frames are 44100, two seconds at the primary rate of 22050, whatever
            // rate the tone itself has.
            for (int i = 0; i < 20; ++i)
                ASSERT_TRUE(device->Advance(2205)); // two seconds
        }
        const std::string wav = vxtest::ReadFileBytes(path);
        // A 44-byte header comes before two seconds of 4-byte frames, 176400 bytes. The size of
        // the data is stored at byte 40, right after the "data" mark.
        ASSERT_EQ(wav.size(), 44u + 2 * 22050 * 4);
        ASSERT_EQ(wav.compare(0, 4, "RIFF"), 0);
        ASSERT_EQ(wav.compare(36, 4, "data"), 0);
        uint32_t dataSize = 0;
        std::memcpy(&dataSize, wav.data() + 40, 4);
        EXPECT_EQ(dataSize, 2u * 22050 * 4);

        size_t crossings = 0;
        double sum = 0.0;
        int16_t previous = 0;
        const size_t frames = dataSize / 4;
        for (size_t i = 0; i < frames; ++i)
        {
            int16_t left = 0;
            int16_t right = 0;
            std::memcpy(&left, wav.data() + 44 + i * 4, 2);
            std::memcpy(&right, wav.data() + 46 + i * 4, 2);
            ASSERT_EQ(left, right) << "a mono buffer sounds the same on both sides";
            // A crossing is a change of sign between neighbouring frames; the first frame has no
            // neighbour before it and is left out.
            if (i > 0 && (previous < 0) != (left < 0))
                ++crossings;
            previous = left;
            sum += (left / 32768.0) * (left / 32768.0);
        }
        // A sine crosses zero twice in each period, and the file lasts two seconds, hence the two
        // divisions: 1760 crossings are 440 Hz.
        const double frequency = crossings / 2.0 / 2.0;
        EXPECT_NEAR(frequency, 440.0, 1.0) << c.toneRate;
        // The sum is of squares, so the factor is 10 and not 20. Half amplitude has a mean square
        // of 0.125, which is -9.03 dB.
        const double level = 10.0 * std::log10(sum / frames);
        EXPECT_NEAR(level, c.levelDb, 0.1) << c.volume;
    }
}

} // namespace

// SDL's own thread pulls the mixer: SDL's dummy driver plays in real time
// without a sound card. The test waits for progress, it does not time it.
TEST(SoundSdlOutputTest, TheCallbackThreadAdvancesTheBuffersUnderTheLock)
{
    // The driver has to be chosen before the device is opened, because that is when SDL reads it.
    vxtest::ScopedEnv driver("SDL_AUDIODRIVER", std::string("dummy"));
    Result r = kErrGeneric;
    auto device = Device::Open("sdl", &r);
    ASSERT_NE(device, nullptr);
    if (device->GetOutputKind() != Device::OutputKind::Sdl)
        GTEST_SKIP() << "SDL has no dummy audio driver here: " << device->GetOutputNote();
    EXPECT_FALSE(device->Advance(100)) << "the SDL output mixes by itself";

    BufferDesc desc;
    desc.mCaps = kCapsVolume | kCapsNotify;
    desc.mBytes = 4000;
    desc.mFormat = MakePcmFormat(1, 22050, 16);
    std::unique_ptr<Buffer> b;
    ASSERT_EQ(device->CreateBuffer(desc, b), kOk);
    // Byte 2000 is half way through a buffer of about 91 ms. The buffer loops, so the position is
    // passed again and again, and the loop below has up to ten seconds to see it once.
    ASSERT_EQ(b->SetNotificationPositions({2000}), kOk);
    ASSERT_EQ(b->Play(true), kOk);
    bool raised = false;
    for (int i = 0; i < 1000 && !raised; ++i)
    {
        // writes through a lock meanwhile: taken over at the unlock
        void* p = nullptr;
        uint32_t n = 0;
        // The mixer runs on another thread meanwhile, so every lock and unlock here has to succeed
        // while the buffer is being played.
        ASSERT_EQ(b->Lock(0, 0, &p, &n, nullptr, nullptr, kLockEntireBuffer), kOk);
        std::memset(p, i & 0xFF, n);
        ASSERT_EQ(b->Unlock(p, n, nullptr, 0), kOk);
        raised = b->PollNotification();
        if (!raised)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(raised) << "the play cursor never passed the notification position";

    // a new primary format reopens the output
    std::unique_ptr<Buffer> primary;
    // The description is started afresh because the old one carries a size, and a primary buffer
    // with a size is refused.
    desc = BufferDesc();
    desc.mCaps = kCapsPrimary;
    ASSERT_EQ(device->CreateBuffer(desc, primary), kOk);
    // The format changes while `b` is still playing, so the output is reopened under a live
    // buffer.
    ASSERT_EQ(primary->SetFormat(MakePcmFormat(1, 44100, 8)), kOk);
    EXPECT_EQ(device->GetOutputKind(), Device::OutputKind::Sdl);
    EXPECT_EQ(device->GetPrimaryFormat().mSamplesPerSec, 44100u);
    uint32_t speakers = 0;
    device->GetSpeakerConfig(speakers);
    // The speaker setting follows the primary format: one channel now reads as mono.
    EXPECT_EQ(speakers, SpeakerConfig(kSpeakerMono));
    // The buffers are let go before the device, while the callback thread may still be running.
    b.reset();
    primary.reset();
    device.reset();
}
