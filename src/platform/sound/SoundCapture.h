#pragma once
// The recording side of the sound card: its mixer (the microphone line with
// its mute switch and volume, and the recording destination's source list)
// and a wave-in capture into one buffer.
//
// - The system backend is ALSA: the default card's simple mixer, where the
//   microphone line is the first capture element whose name contains "Mic"
//   (else the last capture element), its mute control the inverse of the
//   element's capture switch, and the source list the first capture-source
//   enumeration; the capture records from the "default" device.
// - Tests install a backend of their own (SetCaptureBackend) with a fake
//   mixer and a capture fed with bytes.
// - A mixer is open while its object lives; the capture device is open from
//   Open to Close. Main thread only.

#include "platform/sound/SoundDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace snd
{

class CaptureMixer
{
public:
    struct Line
    {
        int32_t channels = 1;
    };

    enum class ControlType
    {
        Mute,
        Volume,
    };

    struct Control
    {
        // one value serves every channel
        bool uniform = false;
        int32_t minimum = 0;
        int32_t maximum = 0;
    };

    struct ListControl
    {
        // one item selected at a time (a multiplexer); else any number
        bool singleSelect = true;
        bool uniform = true;
        // the item count, 0 for a control without multiple items
        int32_t items = 0;
    };

    virtual ~CaptureMixer() = default;

    // The recording destination's microphone source line: the first source
    // that is a microphone, else the last source. False when there is none.
    virtual bool GetMicrophoneLine(Line& line) = 0;
    // The microphone line's control of the type; false when it has none.
    virtual bool GetMicrophoneControl(ControlType type, Control& control) = 0;
    // One value per channel: the mute switch 0 or 1, the volume from the
    // control's minimum to its maximum.
    virtual bool GetControlValues(ControlType type, int32_t channels, std::vector<uint32_t>& values) = 0;
    virtual bool SetControlValues(ControlType type, const std::vector<uint32_t>& values) = 0;

    // The recording destination itself.
    virtual bool GetDestinationLine(Line& line) = 0;
    // Its first list control (the recording source); false without one.
    virtual bool GetListControl(ListControl& control) = 0;
    virtual bool GetListItemNames(std::vector<std::string>& names) = 0;
    // Booleans, channel by channel, each channel's items in order: item i of
    // channel c at c * items + i.
    virtual bool GetListValues(int32_t channels, int32_t items, std::vector<uint32_t>& values) = 0;
    virtual bool SetListValues(int32_t channels, int32_t items, const std::vector<uint32_t>& values) = 0;
};

// Records into one buffer the caller owns, from Start until it is full or
// Reset.
class WaveIn
{
public:
    virtual ~WaveIn() = default;

    // The default recording device in the format.
    virtual Result Open(const Format& format) = 0;
    // The buffer to fill; it must outlive the recording.
    virtual Result Prepare(uint8_t* buffer, uint32_t length) = 0;
    virtual Result AddBuffer() = 0;
    virtual Result Start() = 0;
    // Takes in what was recorded since the last call; true once the buffer
    // is full.
    virtual bool IsDone() = 0;
    // Stops recording; the buffer keeps what it got.
    virtual Result Reset() = 0;
    virtual Result Unprepare() = 0;
    virtual Result Close() = 0;
};

class CaptureBackend
{
public:
    virtual ~CaptureBackend() = default;
    // Mixer device 0; null when it cannot be opened.
    virtual std::unique_ptr<CaptureMixer> OpenMixer() = 0;
    virtual std::unique_ptr<WaveIn> CreateWaveIn() = 0;
};

// The backend in use: the system's unless a test installed its own. Null
// puts the system's back.
void SetCaptureBackend(CaptureBackend* backend);
CaptureBackend& GetCaptureBackend();

} // namespace snd
