#pragma once
// The sound layer: a device with a software mixer and one output, PCM sound
// buffers with optional 3-D control, and the device's one 3-D listener.
//
// - Outputs, chosen when the device opens (Device::Open, normally from the
//   environment variable VX_SOUND_OUTPUT): "null" mixes only when the caller
//   advances it by a number of frames (deterministic, for tests and for
//   machines without sound); "wav:PATH" does the same and appends what it
//   mixed to a WAVE file; "sdl" (the default) plays through SDL2 audio, whose
//   callback thread pulls the mixer. Without a usable SDL audio device "sdl"
//   falls back to "null" and GetOutputNote tells why.
// - Every call is made under the device's lock, which the SDL callback also
//   takes, so buffers may be used from the main thread while SDL plays.
//   Writes through Lock land in a scratch copy and reach the buffer at
//   Unlock, under that lock.
// - Volumes are hundredths of a decibel (kVolumeMin..kVolumeMax), pans
//   kPanLeft..kPanRight in the same unit, frequencies samples per second.
// - 3-D settings are applied at once (kApplyImmediate) or kept until the
//   next CommitDeferredSettings of the listener (kApplyDeferred), which
//   applies the listener's and every buffer's waiting settings together.
// - The mixer: each playing buffer is read at its own frequency (nearest
//   sample), scaled by its volume and pan and, for a 3-D buffer, by the
//   distance rule (full volume within the minimum distance, gain
//   min / (min + rollOff * (d - min)) beyond it, no further loss past the
//   maximum distance) with a left-right pan from the listener's frame. No
//   Doppler shift. Play cursors advance by what was taken; a notification
//   position raises the buffer's flag when the play cursor moves onto or
//   past it; looping buffers wrap, the others stop at their end.
// - Cone settings are kept and reported but not heard.
// - When the output is lost (InjectDeviceLoss in tests), every buffer
//   reports kStatusLost, stops, and refuses Play and Lock until Restore.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace snd
{

// Result codes: 0 is success; failures carry the bit 31.
enum Result : uint32_t
{
    kOk = 0,
    kErrGeneric = 0x80004005u,
    kErrInvalidParam = 0x80070057u,
    kErrOutOfMemory = 0x8007000Eu,
    kErrNoInterface = 0x80004002u,
    kErrUnsupported = 0x80004001u,
    kErrBufferLost = 0x88780096u,
    kErrInvalidCall = 0x88780032u,
    kErrNoDevice = 0x88780078u,
};
inline bool Failed(Result r)
{
    return (static_cast<uint32_t>(r) & 0x80000000u) != 0;
}

struct Format
{
    uint16_t mChannels = 0;
    uint32_t mSamplesPerSec = 0;
    uint16_t mBitsPerSample = 0;
    uint16_t mBlockAlign = 0;
    uint32_t mBytesPerSec = 0;
};

// A PCM format with the block alignment and byte rate worked out.
Format MakePcmFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample);

enum Caps : uint32_t
{
    kCapsPrimary = 0x1,
    kCapsStatic = 0x2,
    kCaps3D = 0x10,
    kCapsFrequency = 0x20,
    kCapsPan = 0x40,
    kCapsVolume = 0x80,
    kCapsNotify = 0x100,
    kCapsEffects = 0x200,
    kCapsGetPosition2 = 0x10000,
};

enum Status : uint32_t
{
    kStatusPlaying = 0x1,
    kStatusLost = 0x2,
    kStatusLooping = 0x4,
};

enum Apply : uint32_t
{
    kApplyImmediate = 0,
    kApplyDeferred = 1,
};

enum Mode3D : uint32_t
{
    kModeNormal = 0,
    kModeHeadRelative = 1,
    kModeDisabled = 2,
};

// Speaker configurations: the low byte is the kind, bits 16 to 23 the
// stereo geometry in degrees.
enum SpeakerKind : uint32_t
{
    kSpeakerDirectOut = 0,
    kSpeakerHeadphone = 1,
    kSpeakerMono = 2,
    kSpeakerQuad = 3,
    kSpeakerStereo = 4,
    kSpeakerSurround = 5,
    kSpeaker5Point1 = 6,
    kSpeaker7Point1 = 7,
};
inline uint32_t SpeakerConfig(uint32_t kind, uint32_t geometry = 0)
{
    return (kind & 0xFFu) | ((geometry & 0xFFu) << 16);
}
// The configuration that fits a number of output channels.
uint32_t SpeakerConfigForChannels(uint32_t channels);

constexpr int32_t kVolumeMin = -10000;
constexpr int32_t kVolumeMax = 0;
constexpr int32_t kPanLeft = -10000;
constexpr int32_t kPanRight = 10000;
constexpr uint32_t kFrequencyMin = 100;
constexpr uint32_t kFrequencyMax = 200000;
// A notification position raised when the buffer stops.
constexpr uint32_t kNotifyStop = 0xFFFFFFFFu;
// The lock flag that locks the whole buffer, whatever the range.
constexpr uint32_t kLockEntireBuffer = 0x2;
constexpr uint32_t kLockFromWriteCursor = 0x1;

struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct BufferDesc
{
    uint32_t mCaps = 0;
    uint32_t mBytes = 0; // 0 for a primary buffer
    Format mFormat;      // ignored for a primary buffer
};

struct Buffer3DParams
{
    Vec3 mPosition;
    Vec3 mVelocity;
    uint32_t mInsideConeAngle = 360;
    uint32_t mOutsideConeAngle = 360;
    Vec3 mConeOrientation{0.0f, 0.0f, 1.0f};
    int32_t mConeOutsideVolume = 0;
    float mMinDistance = 1.0f;
    float mMaxDistance = 1.0e9f;
    uint32_t mMode = kModeNormal;
};

struct ListenerParams
{
    Vec3 mPosition;
    Vec3 mVelocity;
    Vec3 mFront{0.0f, 0.0f, 1.0f};
    Vec3 mTop{0.0f, 1.0f, 0.0f};
    float mDistanceFactor = 1.0f;
    float mRolloffFactor = 1.0f;
    float mDopplerFactor = 1.0f;
};

struct Core;
class Listener;

class Buffer
{
public:
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    uint32_t GetCaps() const { return mCaps; }
    Result GetFormat(Format& out) const;
    // Primary buffers only: the device's output format.
    Result SetFormat(const Format& format);
    // Primary buffers with 3-D control only: the device's listener.
    Result QueryListener(Listener*& out);
    uint32_t GetSize() const;

    // One region, or two when the range runs past the end and wraps. The
    // pointers stay valid until Unlock.
    Result Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                uint32_t* secondBytes, uint32_t flags);
    Result Unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes);

    Result Play(bool loop);
    Result Stop();
    Result GetCurrentPosition(uint32_t* play, uint32_t* write) const;
    Result SetCurrentPosition(uint32_t play);
    Result GetStatus(uint32_t& status) const;
    Result Restore();

    Result SetVolume(int32_t volume);
    Result GetVolume(int32_t& volume) const;
    Result SetFrequency(uint32_t frequency); // 0 restores the format's rate
    Result GetFrequency(uint32_t& frequency) const;
    Result SetPan(int32_t pan);
    Result GetPan(int32_t& pan) const;

    // Positions in bytes (or kNotifyStop); a flag shared by all of them,
    // reset by PollNotification.
    Result SetNotificationPositions(const std::vector<uint32_t>& positions);
    // Whether the flag was raised since the last poll; never waits.
    bool PollNotification();

    // 3-D control (kCaps3D buffers only).
    Result SetPosition(const Vec3& v, uint32_t apply);
    Result SetVelocity(const Vec3& v, uint32_t apply);
    Result SetConeAngles(uint32_t inside, uint32_t outside, uint32_t apply);
    Result SetConeOrientation(const Vec3& v, uint32_t apply);
    Result SetConeOutsideVolume(int32_t volume, uint32_t apply);
    Result SetMinDistance(float distance, uint32_t apply);
    Result SetMaxDistance(float distance, uint32_t apply);
    Result SetMode(uint32_t mode, uint32_t apply);
    Result SetAllParameters(const Buffer3DParams& params, uint32_t apply);
    // The settings in effect (what the mixer uses).
    Result GetAllParameters(Buffer3DParams& out) const;

private:
    friend class Device;
    friend class Listener;
    friend struct Core;
    struct Data;
    Buffer(std::shared_ptr<Core> core, uint32_t caps);
    template <typename Fn>
    Result Set3D(uint32_t apply, Fn&& fn);
    uint32_t WriteCursor() const;

    std::shared_ptr<Core> mCore;
    uint32_t mCaps = 0;
    std::shared_ptr<Data> mData; // shared with duplicates
    Format mFormat;
    uint32_t mPlay = 0;
    double mFraction = 0.0;
    uint32_t mFrequency = 0;
    int32_t mVolume = 0;
    int32_t mPan = 0;
    bool mPlaying = false;
    bool mLooping = false;
    bool mLost = false;
    bool mNotifyFlag = false;
    std::vector<uint32_t> mNotify;
    Buffer3DParams mApplied;
    Buffer3DParams mPending;
    bool mHasPending = false;
    std::vector<uint8_t> mScratch;
    uint32_t mLockOffset = 0;
    bool mLocked = false;
};

class Listener
{
public:
    Result SetPosition(const Vec3& v, uint32_t apply);
    Result SetVelocity(const Vec3& v, uint32_t apply);
    Result SetOrientation(const Vec3& front, const Vec3& top, uint32_t apply);
    Result SetDistanceFactor(float factor, uint32_t apply);
    Result SetRolloffFactor(float factor, uint32_t apply);
    Result SetDopplerFactor(float factor, uint32_t apply);
    Result SetAllParameters(const ListenerParams& params, uint32_t apply);
    // The settings in effect.
    Result GetAllParameters(ListenerParams& out) const;
    // Applies the listener's and every buffer's deferred settings.
    Result CommitDeferredSettings();

private:
    friend struct Core;
    explicit Listener(Core& core) : mCore(core) {}
    template <typename Fn>
    Result Set(uint32_t apply, Fn&& fn);

    Core& mCore;
    ListenerParams mApplied;
    ListenerParams mPending;
    bool mHasPending = false;
};

class Device
{
public:
    enum class OutputKind
    {
        Null,
        Wav,
        Sdl,
    };

    // Opens the output named as VX_SOUND_OUTPUT names it ("null", "wav:PATH",
    // "sdl"; empty means "sdl"). Null with kErrInvalidParam for a name it
    // does not know, kErrNoDevice for a WAVE file it cannot create. "sdl"
    // without a usable device falls back to "null" and succeeds.
    static std::unique_ptr<Device> Open(const std::string& output, Result* result);
    // The output from VX_SOUND_OUTPUT.
    static std::string OutputFromEnvironment();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    OutputKind GetOutputKind() const;
    // Why the requested output was replaced, empty when it was not.
    const std::string& GetOutputNote() const { return mNote; }

    Result GetSpeakerConfig(uint32_t& config) const;
    // Tests: the configuration the device reports from now on.
    void SetSpeakerConfig(uint32_t config);
    Format GetPrimaryFormat() const;

    Result CreateBuffer(const BufferDesc& desc, std::unique_ptr<Buffer>& out);
    // A new buffer sharing the source's data, with its own cursor, volume,
    // pan, frequency and 3-D settings (those of the source at this moment).
    Result DuplicateBuffer(const Buffer& source, std::unique_ptr<Buffer>& out);

    // Null and WAVE outputs: mixes the frames (at the primary format) and
    // hands them to the output. False for the SDL output, which mixes by
    // itself.
    bool Advance(uint32_t frames);
    // Mixes frames into out (primary format) whatever the output; tests
    // read the result.
    void Render(uint32_t frames, std::vector<uint8_t>& out);

    // Tests: the output was lost and reopened; every buffer is lost.
    void InjectDeviceLoss();

private:
    Device() = default;
    std::shared_ptr<Core> mCore;
    std::string mNote;
};

} // namespace snd
