#include "platform/sound/SoundDevice.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace snd
{

struct Buffer::Data
{
    std::vector<uint8_t> mBytes;
};

struct Core
{
    std::recursive_mutex mLock;
    Format mPrimary = MakePcmFormat(2, 22050, 16);
    uint32_t mSpeakers = SpeakerConfig(kSpeakerStereo);
    std::vector<Buffer*> mBuffers;
    std::unique_ptr<Listener> mListener;
    Device::OutputKind mKind = Device::OutputKind::Null;
    // WAVE output
    std::FILE* mWav = nullptr;
    std::string mWavPath;
    uint32_t mWavBytes = 0;
    // SDL output
    SDL_AudioDeviceID mSdl = 0;
    bool mSdlSubsystem = false;
    // the mix's sums and the block a device without output renders, held
    // across blocks (under mLock) so that mixing asks the heap for nothing
    std::vector<float> mMixSums;
    std::vector<uint8_t> mBlock;

    Core() : mListener(new Listener(*this)) {}

    void Mix(uint32_t frames, uint8_t* out);
    void MixBuffer(Buffer& b, uint32_t frames, std::vector<float>& acc, uint32_t outChannels);
    void WriteWavHeader();
    bool OpenSdl(std::string& note);
    void CloseSdl();
};

Format MakePcmFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample)
{
    Format f;
    f.mChannels = channels;
    f.mSamplesPerSec = samplesPerSec;
    f.mBitsPerSample = bitsPerSample;
    f.mBlockAlign = static_cast<uint16_t>(bitsPerSample / 8 * channels);
    f.mBytesPerSec = samplesPerSec * f.mBlockAlign;
    return f;
}

uint32_t SpeakerConfigForChannels(uint32_t channels)
{
    switch (channels)
    {
    case 1:
        return SpeakerConfig(kSpeakerMono);
    case 4:
        return SpeakerConfig(kSpeakerQuad);
    case 6:
        return SpeakerConfig(kSpeaker5Point1);
    case 8:
        return SpeakerConfig(kSpeaker7Point1);
    default:
        return SpeakerConfig(kSpeakerStereo);
    }
}

namespace
{

bool ValidFormat(const Format& f)
{
    return f.mChannels >= 1 && f.mChannels <= 8 && (f.mBitsPerSample == 8 || f.mBitsPerSample == 16) &&
           f.mSamplesPerSec >= kFrequencyMin && f.mSamplesPerSec <= kFrequencyMax;
}

float VolumeGain(int32_t hundredthsDb)
{
    if (hundredthsDb <= kVolumeMin)
        return 0.0f;
    return std::pow(10.0f, static_cast<float>(hundredthsDb) / 2000.0f);
}

Vec3 Sub(const Vec3& a, const Vec3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
float Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(const Vec3& a)
{
    return std::sqrt(Dot(a, a));
}

void PutLe16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void PutLe32(uint8_t* p, uint32_t v)
{
    PutLe16(p, v);
    PutLe16(p + 2, v >> 16);
}

// The sample of one channel of the frame at byte offset, as -1..1.
float SampleAt(const std::vector<uint8_t>& bytes, const Format& f, uint32_t offset, uint32_t channel)
{
    if (f.mBitsPerSample == 8)
        return (static_cast<float>(bytes[offset + channel]) - 128.0f) / 128.0f;
    const uint32_t at = offset + channel * 2;
    const auto v = static_cast<int16_t>(static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)));
    return static_cast<float>(v) / 32768.0f;
}

// While it lives, the process's standard error goes nowhere: the sound
// libraries under SDL (ALSA above all) print their own lines there while
// they look for a device, and the layer reports the outcome itself.
class QuietStandardError
{
public:
    QuietStandardError()
    {
        std::fflush(stderr);
        mSaved = dup(STDERR_FILENO);
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (mSaved >= 0 && nowhere >= 0)
            dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0)
            close(nowhere);
    }
    ~QuietStandardError()
    {
        if (mSaved < 0)
            return;
        std::fflush(stderr);
        dup2(mSaved, STDERR_FILENO);
        close(mSaved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int mSaved = -1;
};

void SdlCallback(void* user, Uint8* stream, int len)
{
    auto* core = static_cast<Core*>(user);
    std::lock_guard<std::recursive_mutex> hold(core->mLock);
    const uint32_t align = core->mPrimary.mBlockAlign != 0 ? core->mPrimary.mBlockAlign : 1;
    const uint32_t frames = static_cast<uint32_t>(len) / align;
    std::memset(stream, core->mPrimary.mBitsPerSample == 8 ? 128 : 0, static_cast<size_t>(len));
    core->Mix(frames, stream);
}

} // namespace

// ---- mixer ----

void Core::Mix(uint32_t frames, uint8_t* out)
{
    const uint32_t outChannels = mPrimary.mChannels;
    std::vector<float>& acc = mMixSums;
    acc.assign(static_cast<size_t>(frames) * outChannels, 0.0f);
    for (Buffer* b : mBuffers)
        if (b->mPlaying && !b->mLost && (b->mCaps & kCapsPrimary) == 0)
            MixBuffer(*b, frames, acc, outChannels);
    for (size_t i = 0; i < acc.size(); ++i)
    {
        const float v = std::clamp(acc[i], -1.0f, 1.0f);
        if (mPrimary.mBitsPerSample == 8)
            out[i] = static_cast<uint8_t>(std::lround(v * 127.0f) + 128);
        else
        {
            const auto s = static_cast<int16_t>(std::lround(v * 32767.0f));
            PutLe16(out + i * 2, static_cast<uint16_t>(s));
        }
    }
}

void Core::MixBuffer(Buffer& b, uint32_t frames, std::vector<float>& acc, uint32_t outChannels)
{
    const Format& f = b.mFormat;
    const std::vector<uint8_t>& bytes = b.mData->mBytes;
    const uint32_t align = f.mBlockAlign;
    const uint32_t total = static_cast<uint32_t>(bytes.size()) / align;
    if (total == 0)
        return;

    float gainL = VolumeGain(b.mVolume);
    float gainR = gainL;
    if (b.mPan > 0)
        gainL *= VolumeGain(-b.mPan);
    else if (b.mPan < 0)
        gainR *= VolumeGain(b.mPan);
    const bool spatial = (b.mCaps & kCaps3D) != 0 && b.mApplied.mMode != kModeDisabled;
    if (spatial)
    {
        const ListenerParams& l = mListener->mApplied;
        const Buffer3DParams& p = b.mApplied;
        const bool relative = p.mMode == kModeHeadRelative;
        const Vec3 rel = relative ? p.mPosition : Sub(p.mPosition, l.mPosition);
        const float d = Length(rel);
        const float minD = std::max(p.mMinDistance, 1.0e-6f);
        const float dc = std::min(d, std::max(p.mMaxDistance, minD));
        const float g = dc <= minD ? 1.0f : minD / (minD + l.mRolloffFactor * (dc - minD));
        gainL *= g;
        gainR *= g;
        if (d > 1.0e-6f)
        {
            Vec3 right = relative ? Vec3{1.0f, 0.0f, 0.0f} : Cross(l.mTop, l.mFront);
            const float rl = Length(right);
            float side = 0.0f;
            if (rl > 1.0e-6f)
                side = std::clamp(Dot(rel, right) / (d * rl), -1.0f, 1.0f);
            if (side > 0.0f)
                gainL *= 1.0f - side;
            else
                gainR *= 1.0f + side;
        }
    }

    const double step = static_cast<double>(b.mFrequency) / static_cast<double>(mPrimary.mSamplesPerSec);
    uint32_t pos = b.mPlay / align;
    double fraction = b.mFraction;
    const uint32_t size = total * align;
    auto passed = [&](uint32_t from, uint32_t to, bool wrapped)
    {
        for (uint32_t n : b.mNotify)
        {
            if (n == kNotifyStop)
                continue;
            if (wrapped ? (n > from || n <= to) : (n > from && n <= to))
                b.mNotifyFlag = true;
        }
    };
    for (uint32_t i = 0; i < frames; ++i)
    {
        const uint32_t offset = pos * align;
        float left;
        float right;
        if (f.mChannels == 1 || spatial)
        {
            float v = SampleAt(bytes, f, offset, 0);
            if (spatial && f.mChannels > 1)
                v = 0.5f * (v + SampleAt(bytes, f, offset, 1));
            left = v;
            right = v;
        }
        else
        {
            left = SampleAt(bytes, f, offset, 0);
            right = SampleAt(bytes, f, offset, 1);
        }
        float* o = &acc[static_cast<size_t>(i) * outChannels];
        if (outChannels == 1)
            o[0] += 0.5f * (left * gainL + right * gainR);
        else
        {
            o[0] += left * gainL;
            o[1] += right * gainR;
        }

        fraction += step;
        bool stopped = false;
        while (fraction >= 1.0)
        {
            fraction -= 1.0;
            const uint32_t from = pos * align;
            ++pos;
            if (pos >= total)
            {
                if (!b.mLooping)
                {
                    passed(from, size, false);
                    stopped = true;
                    break;
                }
                pos = 0;
                passed(from, 0, true);
            }
            else
                passed(from, pos * align, false);
        }
        if (stopped)
        {
            b.mPlaying = false;
            pos = 0;
            fraction = 0.0;
            for (uint32_t n : b.mNotify)
                if (n == kNotifyStop)
                    b.mNotifyFlag = true;
            break;
        }
    }
    b.mPlay = pos * align;
    b.mFraction = fraction;
}

void Core::WriteWavHeader()
{
    if (mWav == nullptr)
        return;
    uint8_t h[44] = {};
    std::memcpy(h, "RIFF", 4);
    PutLe32(h + 4, 36 + mWavBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutLe32(h + 16, 16);
    PutLe16(h + 20, 1);
    PutLe16(h + 22, mPrimary.mChannels);
    PutLe32(h + 24, mPrimary.mSamplesPerSec);
    PutLe32(h + 28, mPrimary.mBytesPerSec);
    PutLe16(h + 32, mPrimary.mBlockAlign);
    PutLe16(h + 34, mPrimary.mBitsPerSample);
    std::memcpy(h + 36, "data", 4);
    PutLe32(h + 40, mWavBytes);
    std::fseek(mWav, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof(h), mWav);
    std::fseek(mWav, 0, SEEK_END);
    std::fflush(mWav);
}

bool Core::OpenSdl(std::string& note)
{
    const QuietStandardError quiet;
    if (!mSdlSubsystem)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            note = std::string("no SDL audio (") + SDL_GetError() + ")";
            return false;
        }
        mSdlSubsystem = true;
    }
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = static_cast<int>(mPrimary.mSamplesPerSec);
    want.format = mPrimary.mBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(mPrimary.mChannels);
    want.samples = 1024;
    want.callback = SdlCallback;
    want.userdata = this;
    mSdl = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (mSdl == 0)
    {
        note = std::string("no SDL audio device (") + SDL_GetError() + ")";
        return false;
    }
    mSpeakers = SpeakerConfigForChannels(have.channels);
    SDL_PauseAudioDevice(mSdl, 0);
    return true;
}

void Core::CloseSdl()
{
    if (mSdl != 0)
    {
        // waits for the callback; the lock must not be held here
        SDL_CloseAudioDevice(mSdl);
        mSdl = 0;
    }
}

// ---- buffer ----

Buffer::Buffer(std::shared_ptr<Core> core, uint32_t caps) : mCore(std::move(core)), mCaps(caps) {}

Buffer::~Buffer()
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    auto& list = mCore->mBuffers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Result Buffer::GetFormat(Format& out) const
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    out = (mCaps & kCapsPrimary) != 0 ? mCore->mPrimary : mFormat;
    return kOk;
}

Result Buffer::SetFormat(const Format& format)
{
    if ((mCaps & kCapsPrimary) == 0)
        return kErrInvalidCall;
    const Format f = MakePcmFormat(format.mChannels, format.mSamplesPerSec, format.mBitsPerSample);
    if (!ValidFormat(f) || f.mBlockAlign != format.mBlockAlign || f.mBytesPerSec != format.mBytesPerSec)
        return kErrInvalidParam;
    Core& core = *mCore;
    const bool sdl = core.mKind == Device::OutputKind::Sdl;
    if (sdl)
        core.CloseSdl();
    {
        std::lock_guard<std::recursive_mutex> hold(core.mLock);
        core.mPrimary = f;
        if (core.mWav != nullptr)
        {
            // a new format starts the file again
            std::fclose(core.mWav);
            core.mWav = std::fopen(core.mWavPath.c_str(), "wb");
            core.mWavBytes = 0;
            core.WriteWavHeader();
        }
        else if (!sdl)
            core.mSpeakers = SpeakerConfigForChannels(f.mChannels);
    }
    if (sdl)
    {
        std::string note;
        if (!core.OpenSdl(note))
        {
            core.mKind = Device::OutputKind::Null;
            return kErrNoDevice;
        }
    }
    return kOk;
}

Result Buffer::QueryListener(Listener*& out)
{
    out = nullptr;
    if ((mCaps & kCapsPrimary) == 0 || (mCaps & kCaps3D) == 0)
        return kErrNoInterface;
    out = mCore->mListener.get();
    return kOk;
}

uint32_t Buffer::GetSize() const
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    return mData ? static_cast<uint32_t>(mData->mBytes.size()) : 0;
}

uint32_t Buffer::WriteCursor() const
{
    const uint32_t size = static_cast<uint32_t>(mData->mBytes.size());
    if (!mPlaying || size == 0)
        return mPlay;
    // a hundredth of a second ahead: what the output may already hold
    uint32_t ahead = mFormat.mBytesPerSec / 100;
    ahead -= ahead % mFormat.mBlockAlign;
    ahead = std::min(ahead, size - mFormat.mBlockAlign);
    return (mPlay + ahead) % size;
}

Result Buffer::Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                    uint32_t* secondBytes, uint32_t flags)
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    if (first == nullptr || firstBytes == nullptr)
        return kErrInvalidParam;
    *first = nullptr;
    *firstBytes = 0;
    if (second != nullptr)
        *second = nullptr;
    if (secondBytes != nullptr)
        *secondBytes = 0;
    if ((mCaps & kCapsPrimary) != 0 || mLocked)
        return kErrInvalidCall;
    if (mLost)
        return kErrBufferLost;
    const uint32_t size = static_cast<uint32_t>(mData->mBytes.size());
    if ((flags & kLockEntireBuffer) != 0)
    {
        offset = 0;
        bytes = size;
    }
    else if ((flags & kLockFromWriteCursor) != 0)
        offset = WriteCursor();
    if (bytes == 0 || bytes > size || offset >= size)
        return kErrInvalidParam;
    const uint32_t one = std::min(bytes, size - offset);
    const uint32_t two = bytes - one;
    if (two != 0 && (second == nullptr || secondBytes == nullptr))
        return kErrInvalidParam;
    mScratch.assign(mData->mBytes.begin() + offset, mData->mBytes.begin() + offset + one);
    mScratch.insert(mScratch.end(), mData->mBytes.begin(), mData->mBytes.begin() + two);
    mLockOffset = offset;
    mLocked = true;
    *first = mScratch.data();
    *firstBytes = one;
    if (two != 0)
    {
        *second = mScratch.data() + one;
        *secondBytes = two;
    }
    return kOk;
}

Result Buffer::Unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes)
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    if (!mLocked || first != mScratch.data())
        return kErrInvalidParam;
    const uint32_t size = static_cast<uint32_t>(mData->mBytes.size());
    const uint32_t one = std::min(static_cast<uint32_t>(mScratch.size()), size - mLockOffset);
    const uint32_t two = static_cast<uint32_t>(mScratch.size()) - one;
    if (firstBytes > one || (second != nullptr && (second != mScratch.data() + one || secondBytes > two)))
        return kErrInvalidParam;
    std::memcpy(mData->mBytes.data() + mLockOffset, mScratch.data(), firstBytes);
    if (second != nullptr && secondBytes != 0)
        std::memcpy(mData->mBytes.data(), mScratch.data() + one, secondBytes);
    mLocked = false;
    mScratch.clear();
    return kOk;
}

Result Buffer::Play(bool loop)
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    if ((mCaps & kCapsPrimary) != 0)
        return kOk;
    if (mLost)
        return kErrBufferLost;
    mPlaying = true;
    mLooping = loop;
    return kOk;
}

Result Buffer::Stop()
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    if ((mCaps & kCapsPrimary) != 0)
        return kOk;
    if (mPlaying)
        for (uint32_t n : mNotify)
            if (n == kNotifyStop)
                mNotifyFlag = true;
    mPlaying = false;
    return kOk;
}

Result Buffer::GetCurrentPosition(uint32_t* play, uint32_t* write) const
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    if ((mCaps & kCapsPrimary) != 0)
        return kErrInvalidCall;
    if (play != nullptr)
        *play = mPlay;
    if (write != nullptr)
        *write = WriteCursor();
    return kOk;
}

Result Buffer::SetCurrentPosition(uint32_t play)
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    if ((mCaps & kCapsPrimary) != 0)
        return kErrInvalidCall;
    if (play >= mData->mBytes.size())
        return kErrInvalidParam;
    mPlay = play - play % mFormat.mBlockAlign;
    mFraction = 0.0;
    return kOk;
}

Result Buffer::GetStatus(uint32_t& status) const
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    status = 0;
    if (mPlaying)
        status |= kStatusPlaying | (mLooping ? kStatusLooping : 0u);
    if (mLost)
        status |= kStatusLost;
    return kOk;
}

Result Buffer::Restore()
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    mLost = false;
    return kOk;
}

Result Buffer::SetVolume(int32_t volume)
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    if ((mCaps & kCapsVolume) == 0)
        return kErrInvalidCall;
    if (volume < kVolumeMin || volume > kVolumeMax)
        return kErrInvalidParam;
    mVolume = volume;
    return kOk;
}

Result Buffer::GetVolume(int32_t& volume) const
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    volume = mVolume;
    return (mCaps & kCapsVolume) != 0 ? kOk : kErrInvalidCall;
}

Result Buffer::SetFrequency(uint32_t frequency)
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    if ((mCaps & kCapsFrequency) == 0 || (mCaps & kCapsPrimary) != 0)
        return kErrInvalidCall;
    if (frequency == 0)
        frequency = mFormat.mSamplesPerSec;
    if (frequency < kFrequencyMin || frequency > kFrequencyMax)
        return kErrInvalidParam;
    mFrequency = frequency;
    return kOk;
}

Result Buffer::GetFrequency(uint32_t& frequency) const
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    frequency = (mCaps & kCapsPrimary) != 0 ? mCore->mPrimary.mSamplesPerSec : mFrequency;
    return kOk;
}

Result Buffer::SetPan(int32_t pan)
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    if ((mCaps & kCapsPan) == 0)
        return kErrInvalidCall;
    if (pan < kPanLeft || pan > kPanRight)
        return kErrInvalidParam;
    mPan = pan;
    return kOk;
}

Result Buffer::GetPan(int32_t& pan) const
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    pan = mPan;
    return (mCaps & kCapsPan) != 0 ? kOk : kErrInvalidCall;
}

Result Buffer::SetNotificationPositions(const std::vector<uint32_t>& positions)
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    if ((mCaps & kCapsNotify) == 0 || mPlaying)
        return kErrInvalidCall;
    for (uint32_t n : positions)
        if (n != kNotifyStop && n >= mData->mBytes.size())
            return kErrInvalidParam;
    mNotify = positions;
    mNotifyFlag = false;
    return kOk;
}

bool Buffer::PollNotification()
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    const bool raised = mNotifyFlag;
    mNotifyFlag = false;
    return raised;
}

namespace
{

// A 3-D setting of a buffer or the listener: deferred, it waits for the next
// commit; at once, it is applied and the waiting settings, which keep what
// was deferred, take it too.
template <typename Params, typename Fn>
void SetNowOrDeferred(uint32_t apply, Params& applied, Params& pending, bool& hasPending, Fn&& fn)
{
    if (apply == kApplyDeferred)
    {
        fn(pending);
        hasPending = true;
    }
    else
    {
        fn(applied);
        fn(pending);
    }
}

} // namespace

template <typename Fn>
Result Buffer::Set3D(uint32_t apply, Fn&& fn)
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    if ((mCaps & kCaps3D) == 0 || (mCaps & kCapsPrimary) != 0)
        return kErrNoInterface;
    SetNowOrDeferred(apply, mApplied, mPending, mHasPending, fn);
    return kOk;
}

Result Buffer::SetPosition(const Vec3& v, uint32_t apply)
{
    return Set3D(apply, [&](Buffer3DParams& p) { p.mPosition = v; });
}
Result Buffer::SetVelocity(const Vec3& v, uint32_t apply)
{
    return Set3D(apply, [&](Buffer3DParams& p) { p.mVelocity = v; });
}
Result Buffer::SetConeAngles(uint32_t inside, uint32_t outside, uint32_t apply)
{
    if (inside > 360 || outside > 360 || inside > outside)
        return kErrInvalidParam;
    return Set3D(apply,
                 [&](Buffer3DParams& p)
                 {
                     p.mInsideConeAngle = inside;
                     p.mOutsideConeAngle = outside;
                 });
}
Result Buffer::SetConeOrientation(const Vec3& v, uint32_t apply)
{
    return Set3D(apply, [&](Buffer3DParams& p) { p.mConeOrientation = v; });
}
Result Buffer::SetConeOutsideVolume(int32_t volume, uint32_t apply)
{
    if (volume < kVolumeMin || volume > kVolumeMax)
        return kErrInvalidParam;
    return Set3D(apply, [&](Buffer3DParams& p) { p.mConeOutsideVolume = volume; });
}
Result Buffer::SetMinDistance(float distance, uint32_t apply)
{
    if (!(distance > 0.0f))
        return kErrInvalidParam;
    return Set3D(apply, [&](Buffer3DParams& p) { p.mMinDistance = distance; });
}
Result Buffer::SetMaxDistance(float distance, uint32_t apply)
{
    if (!(distance > 0.0f))
        return kErrInvalidParam;
    return Set3D(apply, [&](Buffer3DParams& p) { p.mMaxDistance = distance; });
}
Result Buffer::SetMode(uint32_t mode, uint32_t apply)
{
    if (mode > kModeDisabled)
        return kErrInvalidParam;
    return Set3D(apply, [&](Buffer3DParams& p) { p.mMode = mode; });
}
Result Buffer::SetAllParameters(const Buffer3DParams& params, uint32_t apply)
{
    if (params.mMode > kModeDisabled || !(params.mMinDistance > 0.0f) || !(params.mMaxDistance > 0.0f))
        return kErrInvalidParam;
    return Set3D(apply, [&](Buffer3DParams& p) { p = params; });
}

Result Buffer::GetAllParameters(Buffer3DParams& out) const
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    if ((mCaps & kCaps3D) == 0 || (mCaps & kCapsPrimary) != 0)
        return kErrNoInterface;
    out = mApplied;
    return kOk;
}

// ---- listener ----

template <typename Fn>
Result Listener::Set(uint32_t apply, Fn&& fn)
{
    std::lock_guard<std::recursive_mutex> hold(mCore.mLock);
    SetNowOrDeferred(apply, mApplied, mPending, mHasPending, fn);
    return kOk;
}

Result Listener::SetPosition(const Vec3& v, uint32_t apply)
{
    return Set(apply, [&](ListenerParams& p) { p.mPosition = v; });
}
Result Listener::SetVelocity(const Vec3& v, uint32_t apply)
{
    return Set(apply, [&](ListenerParams& p) { p.mVelocity = v; });
}
Result Listener::SetOrientation(const Vec3& front, const Vec3& top, uint32_t apply)
{
    if (Length(front) <= 0.0f || Length(top) <= 0.0f)
        return kErrInvalidParam;
    return Set(apply,
               [&](ListenerParams& p)
               {
                   p.mFront = front;
                   p.mTop = top;
               });
}
Result Listener::SetDistanceFactor(float factor, uint32_t apply)
{
    if (!(factor > 0.0f))
        return kErrInvalidParam;
    return Set(apply, [&](ListenerParams& p) { p.mDistanceFactor = factor; });
}
Result Listener::SetRolloffFactor(float factor, uint32_t apply)
{
    if (!(factor >= 0.0f && factor <= 10.0f))
        return kErrInvalidParam;
    return Set(apply, [&](ListenerParams& p) { p.mRolloffFactor = factor; });
}
Result Listener::SetDopplerFactor(float factor, uint32_t apply)
{
    if (!(factor >= 0.0f && factor <= 10.0f))
        return kErrInvalidParam;
    return Set(apply, [&](ListenerParams& p) { p.mDopplerFactor = factor; });
}
Result Listener::SetAllParameters(const ListenerParams& params, uint32_t apply)
{
    if (!(params.mDistanceFactor > 0.0f) ||
        !(params.mRolloffFactor >= 0.0f && params.mRolloffFactor <= 10.0f) ||
        !(params.mDopplerFactor >= 0.0f && params.mDopplerFactor <= 10.0f))
        return kErrInvalidParam;
    return Set(apply, [&](ListenerParams& p) { p = params; });
}

Result Listener::GetAllParameters(ListenerParams& out) const
{
    std::lock_guard<std::recursive_mutex> hold(mCore.mLock);
    out = mApplied;
    return kOk;
}

Result Listener::CommitDeferredSettings()
{
    std::lock_guard<std::recursive_mutex> hold(mCore.mLock);
    if (mHasPending)
    {
        mApplied = mPending;
        mHasPending = false;
    }
    for (Buffer* b : mCore.mBuffers)
        if (b->mHasPending)
        {
            b->mApplied = b->mPending;
            b->mHasPending = false;
        }
    return kOk;
}

// ---- device ----

std::string Device::OutputFromEnvironment()
{
    const char* value = std::getenv("VX_SOUND_OUTPUT");
    return value != nullptr ? std::string(value) : std::string();
}

std::unique_ptr<Device> Device::Open(const std::string& output, Result* result)
{
    auto fail = [&](Result r)
    {
        if (result != nullptr)
            *result = r;
        return std::unique_ptr<Device>();
    };
    std::unique_ptr<Device> device(new Device());
    device->mCore = std::make_shared<Core>();
    Core& core = *device->mCore;
    if (output == "null")
        core.mKind = OutputKind::Null;
    else if (output.rfind("wav:", 0) == 0)
    {
        const std::string path = output.substr(4);
        core.mWav = path.empty() ? nullptr : std::fopen(path.c_str(), "wb");
        if (core.mWav == nullptr)
            return fail(kErrNoDevice);
        core.mKind = OutputKind::Wav;
        core.mWavPath = path;
        core.WriteWavHeader();
    }
    else if (output.empty() || output == "sdl")
    {
        core.mKind = OutputKind::Sdl;
        std::string note;
        if (!core.OpenSdl(note))
        {
            core.mKind = OutputKind::Null;
            device->mNote = note + ", using the null output";
        }
    }
    else
        return fail(kErrInvalidParam);
    if (result != nullptr)
        *result = kOk;
    return device;
}

Device::~Device()
{
    mCore->CloseSdl();
    if (mCore->mSdlSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    if (mCore->mWav != nullptr)
    {
        mCore->WriteWavHeader();
        std::fclose(mCore->mWav);
        mCore->mWav = nullptr;
    }
    mCore->mKind = OutputKind::Null;
}

Device::OutputKind Device::GetOutputKind() const
{
    return mCore->mKind;
}

Result Device::GetSpeakerConfig(uint32_t& config) const
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    config = mCore->mSpeakers;
    return kOk;
}

void Device::SetSpeakerConfig(uint32_t config)
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    mCore->mSpeakers = config;
}

Format Device::GetPrimaryFormat() const
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    return mCore->mPrimary;
}

Result Device::CreateBuffer(const BufferDesc& desc, std::unique_ptr<Buffer>& out)
{
    out.reset();
    std::unique_ptr<Buffer> b(new Buffer(mCore, desc.mCaps));
    if ((desc.mCaps & kCapsPrimary) != 0)
    {
        if (desc.mBytes != 0)
            return kErrInvalidParam;
        b->mData = std::make_shared<Buffer::Data>();
    }
    else
    {
        const Format f =
            MakePcmFormat(desc.mFormat.mChannels, desc.mFormat.mSamplesPerSec, desc.mFormat.mBitsPerSample);
        if (!ValidFormat(f) || desc.mBytes < f.mBlockAlign || desc.mBytes > 0x0FFFFFFFu ||
            ((desc.mCaps & kCaps3D) != 0 && (desc.mCaps & kCapsPan) != 0))
            return kErrInvalidParam;
        b->mFormat = f;
        b->mFrequency = f.mSamplesPerSec;
        b->mData = std::make_shared<Buffer::Data>();
        try
        {
            b->mData->mBytes.assign(desc.mBytes - desc.mBytes % f.mBlockAlign,
                                    f.mBitsPerSample == 8 ? 128 : 0);
        }
        catch (const std::bad_alloc&)
        {
            return kErrOutOfMemory;
        }
    }
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    mCore->mBuffers.push_back(b.get());
    out = std::move(b);
    return kOk;
}

Result Device::DuplicateBuffer(const Buffer& source, std::unique_ptr<Buffer>& out)
{
    out.reset();
    if ((source.mCaps & kCapsPrimary) != 0 || source.mCore != mCore)
        return kErrInvalidCall;
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    if (source.mLost)
        return kErrBufferLost;
    std::unique_ptr<Buffer> b(new Buffer(mCore, source.mCaps));
    b->mData = source.mData;
    b->mFormat = source.mFormat;
    b->mFrequency = source.mFrequency;
    b->mVolume = source.mVolume;
    b->mPan = source.mPan;
    b->mApplied = source.mApplied;
    b->mPending = source.mApplied;
    mCore->mBuffers.push_back(b.get());
    out = std::move(b);
    return kOk;
}

void Device::Render(uint32_t frames, std::vector<uint8_t>& out)
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    out.assign(static_cast<size_t>(frames) * mCore->mPrimary.mBlockAlign, 0);
    mCore->Mix(frames, out.data());
}

bool Device::Advance(uint32_t frames)
{
    if (mCore->mKind == OutputKind::Sdl)
        return false;
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    std::vector<uint8_t>& block = mCore->mBlock;
    Render(frames, block);
    if (mCore->mWav != nullptr && !block.empty())
    {
        if (std::fwrite(block.data(), 1, block.size(), mCore->mWav) == block.size())
            mCore->mWavBytes += static_cast<uint32_t>(block.size());
        mCore->WriteWavHeader();
    }
    return true;
}

void Device::InjectDeviceLoss()
{
    std::lock_guard<std::recursive_mutex> hold(mCore->mLock);
    for (Buffer* b : mCore->mBuffers)
    {
        b->mLost = true;
        b->mPlaying = false;
    }
}

} // namespace snd
