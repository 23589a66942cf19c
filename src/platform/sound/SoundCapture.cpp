/*
 * Reads and sets the recording controls of the default card and records 8-bit sound into a
 * caller's buffer, both through ALSA. GetCaptureBackend hands out the installed backend or the
 * ALSA one, which creates the mixer and the wave-in objects. The mixer picks its microphone and
 * source elements once, when it is opened, and its later calls work on those two. The wave-in has
 * no thread of its own: after Open, Prepare and Start, data reaches the buffer only while the
 * caller keeps calling IsDone.
 */
#include "platform/sound/SoundCapture.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstring>

namespace snd
{

namespace
{

// ---- ALSA mixer ----

// The channels an element has on its capture side, in ALSA's order.
std::vector<snd_mixer_selem_channel_id_t> CaptureChannels(snd_mixer_elem_t* elem)
{
    std::vector<snd_mixer_selem_channel_id_t> channels;
    for (int c = 0; c <= SND_MIXER_SCHN_LAST; ++c)
    {
        const auto id = static_cast<snd_mixer_selem_channel_id_t>(c);
        if (snd_mixer_selem_has_capture_channel(elem, id))
            channels.push_back(id);
    }
    // An element that names no capture channel is treated as mono, so callers can count on at
    // least one entry.
    if (channels.empty())
        channels.push_back(SND_MIXER_SCHN_MONO);
    return channels;
}

class AlsaMixer : public CaptureMixer
{
public:
    // The elements must be loaded before the object is built, because the constructor walks them
    // to choose its two. Null on any failure.
    static std::unique_ptr<CaptureMixer> Open()
    {
        snd_mixer_t* handle = nullptr;
        if (snd_mixer_open(&handle, 0) < 0)
            return nullptr;
        if (snd_mixer_attach(handle, "default") < 0 ||
            snd_mixer_selem_register(handle, nullptr, nullptr) < 0 || snd_mixer_load(handle) < 0)
        {
            // No AlsaMixer owns the handle yet, so it has to be closed here.
            snd_mixer_close(handle);
            return nullptr;
        }
        return std::unique_ptr<CaptureMixer>(new AlsaMixer(handle));
    }

    // The element pointers belong to this handle and end with it.
    ~AlsaMixer() override { snd_mixer_close(mHandle); }

    bool GetMicrophoneLine(Line& line) override
    {
        if (mMicrophone == nullptr)
            return false;
        line.channels = static_cast<int32_t>(CaptureChannels(mMicrophone).size());
        return true;
    }

    bool GetMicrophoneControl(ControlType type, Control& control) override
    {
        if (mMicrophone == nullptr)
            return false;
        if (type == ControlType::Mute)
        {
            if (!snd_mixer_selem_has_capture_switch(mMicrophone))
                return false;
            // Joined means that one switch serves all the channels, so a single value is enough.
            control.uniform = snd_mixer_selem_has_capture_switch_joined(mMicrophone) != 0;
            control.minimum = 0;
            control.maximum = 1;
            return true;
        }
        if (!snd_mixer_selem_has_capture_volume(mMicrophone))
            return false;
        long minimum = 0;
        long maximum = 0;
        // The range is in the element's own raw steps, not in percent or decibels, and
        // GetControlValues and SetControlValues use the same steps.
        snd_mixer_selem_get_capture_volume_range(mMicrophone, &minimum, &maximum);
        control.uniform = snd_mixer_selem_has_capture_volume_joined(mMicrophone) != 0;
        control.minimum = static_cast<int32_t>(minimum);
        control.maximum = static_cast<int32_t>(maximum);
        return true;
    }

    bool GetControlValues(ControlType type, int32_t channels, std::vector<uint32_t>& values) override
    {
        if (mMicrophone == nullptr || channels < 1)
            return false;
        const std::vector<snd_mixer_selem_channel_id_t> ids = CaptureChannels(mMicrophone);
        // Channels the element does not have keep 0: asking for four values of a stereo element
        // fills the first two only.
        values.assign(static_cast<size_t>(channels), 0);
        for (int32_t c = 0; c < channels && c < static_cast<int32_t>(ids.size()); ++c)
        {
            if (type == ControlType::Mute)
            {
                int on = 0;
                snd_mixer_selem_get_capture_switch(mMicrophone, ids[static_cast<size_t>(c)], &on);
                // the switch lets the signal through; mute is its opposite
                values[static_cast<size_t>(c)] = on ? 0u : 1u;
            }
            else
            {
                long volume = 0;
                snd_mixer_selem_get_capture_volume(mMicrophone, ids[static_cast<size_t>(c)], &volume);
                // The values are unsigned, so a volume below zero is reported as 0 instead of
                // wrapping to a huge number.
                values[static_cast<size_t>(c)] = static_cast<uint32_t>(volume < 0 ? 0 : volume);
            }
        }
        return true;
    }

    bool SetControlValues(ControlType type, const std::vector<uint32_t>& values) override
    {
        if (mMicrophone == nullptr || values.empty())
            return false;
        const std::vector<snd_mixer_selem_channel_id_t> ids = CaptureChannels(mMicrophone);
        // a uniform control is given one value for all its channels
        const bool all = values.size() == 1;
        for (size_t c = 0; c < ids.size(); ++c)
        {
            // When there are fewer values than channels, the last one is repeated: {10, 20} on
            // three channels sets 10, 20, 20, and {10} sets 10 on each.
            const uint32_t value = values[all ? 0 : (c < values.size() ? c : values.size() - 1)];
            if (type == ControlType::Mute)
                snd_mixer_selem_set_capture_switch(mMicrophone, ids[c], value != 0 ? 0 : 1);
            else
                snd_mixer_selem_set_capture_volume(mMicrophone, ids[c], static_cast<long>(value));
        }
        return true;
    }

    bool GetDestinationLine(Line& line) override
    {
        // A fixed answer that needs no element, so it succeeds even on a card without a
        // microphone.
        line.channels = 1;
        return true;
    }

    bool GetListControl(ListControl& control) override
    {
        if (mSourceList == nullptr)
            return false;
        const int items = snd_mixer_selem_get_enum_items(mSourceList);
        if (items <= 0)
            return false;
        // an enumeration picks one item; every channel follows it
        control.singleSelect = true;
        control.uniform = true;
        control.items = items;
        return true;
    }

    bool GetListItemNames(std::vector<std::string>& names) override
    {
        if (mSourceList == nullptr)
            return false;
        const int items = snd_mixer_selem_get_enum_items(mSourceList);
        names.clear();
        for (int i = 0; i < items; ++i)
        {
            // One byte less than the array is offered to ALSA, so the zero at the end survives. A
            // name that cannot be read is still added, as an empty string, to keep positions in
            // the list equal to item numbers.
            char name[64] = {};
            if (snd_mixer_selem_get_enum_item_name(mSourceList, static_cast<unsigned>(i), sizeof(name) - 1,
                                                   name) < 0)
                name[0] = '\0';
            names.emplace_back(name);
        }
        return true;
    }

    bool GetListValues(int32_t channels, int32_t items, std::vector<uint32_t>& values) override
    {
        if (mSourceList == nullptr || channels < 1 || items < 1)
            return false;
        // One row of items per channel, all zero at first. With 2 channels and 3 items, item 1
        // selected on channel 1 sets index 1 * 3 + 1 = 4.
        values.assign(static_cast<size_t>(channels) * static_cast<size_t>(items), 0);
        for (int32_t c = 0; c < channels; ++c)
        {
            unsigned int item = 0;
            if (snd_mixer_selem_get_enum_item(mSourceList, static_cast<snd_mixer_selem_channel_id_t>(c),
                                              &item) < 0)
                continue;
            // An item beyond the caller's count would land in the next channel's row or past the
            // end, so it is left out.
            if (item < static_cast<unsigned int>(items))
                values[static_cast<size_t>(c) * static_cast<size_t>(items) + item] = 1;
        }
        return true;
    }

    bool SetListValues(int32_t channels, int32_t items, const std::vector<uint32_t>& values) override
    {
        if (mSourceList == nullptr || channels < 1 || items < 1 ||
            values.size() < static_cast<size_t>(channels) * static_cast<size_t>(items))
            return false;
        // the first item chosen in the first channel is the one the
        // enumeration takes, on every channel it has
        int32_t chosen = -1;
        // Only the first row is searched. Values {0, 1, 1} choose item 1; rows of further channels
        // are ignored.
        for (int32_t i = 0; i < items && chosen < 0; ++i)
        {
            if (values[static_cast<size_t>(i)] != 0)
                chosen = i;
        }
        // An enumeration cannot have nothing selected, so an empty choice leaves the source
        // unchanged and still counts as success.
        if (chosen < 0)
            return true;
        for (int c = 0; c <= SND_MIXER_SCHN_LAST; ++c)
        {
            const auto id = static_cast<snd_mixer_selem_channel_id_t>(c);
            unsigned int current = 0;
            // The read serves as a test of whether the element has this channel; its value is not
            // used.
            if (snd_mixer_selem_get_enum_item(mSourceList, id, &current) >= 0)
                snd_mixer_selem_set_enum_item(mSourceList, id, static_cast<unsigned int>(chosen));
        }
        return true;
    }

private:
    // One walk over the loaded elements finds both the source list and the microphone. Either may
    // stay null, and the methods that need it then answer false.
    explicit AlsaMixer(snd_mixer_t* handle) : mHandle(handle)
    {
        snd_mixer_elem_t* lastCapture = nullptr;
        for (snd_mixer_elem_t* elem = snd_mixer_first_elem(handle); elem != nullptr;
             elem = snd_mixer_elem_next(elem))
        {
            if (!snd_mixer_selem_is_active(elem))
                continue;
            // This test has to stand before the next one: an enumeration may have neither volume
            // nor switch, and the `continue` below would skip it.
            if (mSourceList == nullptr && snd_mixer_selem_is_enum_capture(elem))
                mSourceList = elem;
            if (!snd_mixer_selem_has_capture_volume(elem) && !snd_mixer_selem_has_capture_switch(elem))
                continue;
            lastCapture = elem;
            const char* name = snd_mixer_selem_get_name(elem);
            // The match is case-sensitive and takes any position, so "Front Mic" fits and "mic"
            // does not. An element may also come without a name.
            if (mMicrophone == nullptr && name != nullptr && std::strstr(name, "Mic") != nullptr)
                mMicrophone = elem;
        }
        // Still null when the card has no capture element at all.
        if (mMicrophone == nullptr)
            mMicrophone = lastCapture;
    }

    snd_mixer_t* mHandle;
    snd_mixer_elem_t* mMicrophone = nullptr;
    snd_mixer_elem_t* mSourceList = nullptr;
};

// ---- ALSA capture ----

Result FromAlsa(int error)
{
    // ALSA reports failures as negative errno values; zero and positive counts are both success.
    if (error >= 0)
        return kOk;
    if (error == -ENOMEM)
        return kErrOutOfMemory;
    // A device held by another program is reported like a missing one.
    if (error == -ENOENT || error == -ENODEV || error == -EBUSY)
        return kErrNoDevice;
    if (error == -EINVAL)
        return kErrInvalidParam;
    return kErrGeneric;
}

// Records by polling into a buffer it does not own. mFilled counts the bytes received so far and
// never passes mLength, which is a whole number of frames. mRecording guards the device reads in
// IsDone.
class AlsaWaveIn : public WaveIn
{
public:
    ~AlsaWaveIn() override { Close(); }

    Result Open(const Format& format) override
    {
        if (mPcm != nullptr)
            return kErrInvalidCall;
        // With 8-bit samples a sample is one byte, which is why the frame size below is just the
        // channel count.
        if (format.mBitsPerSample != 8 || format.mChannels < 1)
            return kErrUnsupported;
        // Non-blocking mode also governs the later reads: without it IsDone would wait for sound
        // instead of returning.
        int error = snd_pcm_open(&mPcm, "default", SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
        if (error < 0)
        {
            mPcm = nullptr;
            return FromAlsa(error);
        }
        // half a second of latency; the device resamples when it must
        error = snd_pcm_set_params(mPcm, SND_PCM_FORMAT_U8, SND_PCM_ACCESS_RW_INTERLEAVED, format.mChannels,
                                   format.mSamplesPerSec, 1, 500000);
        if (error < 0)
        {
            // The device was opened already, so it is released here; a null mPcm then allows
            // another Open.
            snd_pcm_close(mPcm);
            mPcm = nullptr;
            return FromAlsa(error);
        }
        mFrameBytes = format.mChannels;
        return kOk;
    }

    Result Prepare(uint8_t* buffer, uint32_t length) override
    {
        if (mPcm == nullptr || buffer == nullptr || length == 0)
            return kErrInvalidParam;
        mBuffer = buffer;
        // Cut down to whole frames, since ALSA reads nothing smaller. In stereo 1001 bytes become
        // 1000; with the odd byte kept, the last read would ask for 0 frames and the buffer would
        // never count as full.
        mLength = length - length % mFrameBytes;
        mFilled = 0;
        return kOk;
    }

    // Nothing is queued here, as Prepare has already stored the buffer; the call only checks that
    // order.
    Result AddBuffer() override { return mBuffer != nullptr ? kOk : kErrInvalidCall; }

    Result Start() override
    {
        if (mPcm == nullptr || mBuffer == nullptr)
            return kErrInvalidCall;
        const int error = snd_pcm_start(mPcm);
        mRecording = error >= 0;
        return FromAlsa(error);
    }

    bool IsDone() override
    {
        // Without a buffer the answer is false; a full one stays done, even after Reset or Close.
        if (mBuffer == nullptr || mFilled >= mLength)
            return mBuffer != nullptr;
        if (!mRecording)
            return false;
        // ALSA counts in frames, the fields in bytes. In stereo with mLength 1000 and mFilled 400
        // this asks for 300 frames; if 250 arrive, mFilled grows by 500 to 900.
        const snd_pcm_sframes_t frames = snd_pcm_readi(
            mPcm, mBuffer + mFilled, static_cast<snd_pcm_uframes_t>((mLength - mFilled) / mFrameBytes));
        if (frames > 0)
            mFilled += static_cast<uint32_t>(frames) * mFrameBytes;
        else if (frames < 0 && frames != -EAGAIN)
            snd_pcm_recover(mPcm, static_cast<int>(frames), 1);
        return mFilled >= mLength;
    }

    Result Reset() override
    {
        if (mPcm == nullptr)
            return kErrInvalidCall;
        // Cleared whatever the drop returns, so IsDone reads no more from the device.
        mRecording = false;
        return FromAlsa(snd_pcm_drop(mPcm));
    }

    Result Unprepare() override
    {
        // From here on the caller may free the buffer: IsDone returns before any read while
        // mBuffer is null.
        mBuffer = nullptr;
        mLength = 0;
        mFilled = 0;
        return kOk;
    }

    Result Close() override
    {
        // A second Close is refused without touching ALSA, so the destructor can call it after an
        // explicit one.
        if (mPcm == nullptr)
            return kErrInvalidCall;
        const int error = snd_pcm_close(mPcm);
        mPcm = nullptr;
        mRecording = false;
        return FromAlsa(error);
    }

private:
    snd_pcm_t* mPcm = nullptr;
    uint8_t* mBuffer = nullptr;
    uint32_t mLength = 0;
    uint32_t mFilled = 0;
    uint32_t mFrameBytes = 1;
    bool mRecording = false;
};

class AlsaBackend : public CaptureBackend
{
public:
    std::unique_ptr<CaptureMixer> OpenMixer() override { return AlsaMixer::Open(); }
    std::unique_ptr<WaveIn> CreateWaveIn() override { return std::make_unique<AlsaWaveIn>(); }
};

// Not owned: an installed backend must outlive its use here.
CaptureBackend* g_backend = nullptr;

} // namespace

void SetCaptureBackend(CaptureBackend* backend)
{
    g_backend = backend;
}

CaptureBackend& GetCaptureBackend()
{
    // Built on the first call. It opens no device itself; that waits for OpenMixer or a wave-in's
    // Open.
    static AlsaBackend system;
    return g_backend != nullptr ? *g_backend : system;
}

} // namespace snd
