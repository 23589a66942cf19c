#include "audio/MicrophoneCalibration.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitCursor.h"
#include "platform/kit/KitInput.h"
#include "platform/sound/SoundCapture.h"
#include "platform/system/SysProcess.h"
#include "render/GameClock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

using snd::CaptureMixer;

constexpr const char* kVolumeSetting = "k7_voicevolume";
// the recording source's item names, in the order they are tried
constexpr const char* kMicrophoneNames[] = {"Microphone", "Mikrofon"};

ConsoleVar* VolumeSetting()
{
    ConfigManager* config = ConfigManager::GetExisting();
    return config != nullptr ? config->FindVar(kVolumeSetting) : nullptr;
}

// The stored volume; without the setting, its default (none stored).
float StoredVolume()
{
    const ConsoleVar* var = VolumeSetting();
    return var != nullptr ? var->GetFloat() : -1.0f;
}

bool SpaceHeld()
{
    static const int32_t space = kit::FindKeyCode("Space");
    return space >= 0 && kit::GetSystemCursor().IsKeyDownNow(space);
}

double Now()
{
    return GameClock::GetInstance()->GetTime();
}

// The microphone line's control of the type with its channel count (1 for a
// uniform control); the mixer stays open in `mixer`.
bool FindMicrophoneControl(std::unique_ptr<CaptureMixer>& mixer, CaptureMixer::ControlType type,
                           CaptureMixer::Control& control, int32_t& channels)
{
    mixer = snd::GetCaptureBackend().OpenMixer();
    CaptureMixer::Line line;
    if (!mixer || !mixer->GetMicrophoneLine(line) || !mixer->GetMicrophoneControl(type, control))
        return false;
    channels = control.uniform ? 1 : std::max(line.channels, 1);
    return true;
}

// The first and the last channel's value of the control.
void SetEnds(std::vector<uint32_t>& values, int32_t channels, uint32_t value)
{
    values.resize(static_cast<size_t>(channels), 0);
    values.front() = value;
    values.back() = value;
}

} // namespace

MicrophoneCalibration::MicrophoneCalibration()
{
    const float stored = StoredVolume();
    if (!(stored >= 0.0f))
        return;
    Unmute();
    SelectAsRecordingSource();
    SetVolume(stored);
}

void MicrophoneCalibration::Unmute()
{
    std::unique_ptr<CaptureMixer> mixer;
    CaptureMixer::Control control;
    int32_t channels = 1;
    if (!FindMicrophoneControl(mixer, CaptureMixer::ControlType::Mute, control, channels))
        return;
    std::vector<uint32_t> values;
    mixer->GetControlValues(CaptureMixer::ControlType::Mute, channels, values);
    SetEnds(values, channels, 0);
    mixer->SetControlValues(CaptureMixer::ControlType::Mute, values);
}

void MicrophoneCalibration::SelectAsRecordingSource()
{
    std::unique_ptr<CaptureMixer> mixer = snd::GetCaptureBackend().OpenMixer();
    CaptureMixer::Line line;
    CaptureMixer::ListControl list;
    if (!mixer || !mixer->GetDestinationLine(line) || !mixer->GetListControl(list))
        return;
    const int32_t channels = list.uniform ? 1 : std::max(line.channels, 1);
    const int32_t items = std::max(list.items, 0);
    if (items == 0)
        return;
    std::vector<std::string> names;
    std::vector<uint32_t> values;
    mixer->GetListItemNames(names);
    mixer->GetListValues(channels, items, values);
    values.resize(static_cast<size_t>(channels) * static_cast<size_t>(items), 0);
    names.resize(static_cast<size_t>(items));
    auto value = [&values, items](int32_t channel, int32_t item) -> uint32_t&
    { return values[static_cast<size_t>(channel) * static_cast<size_t>(items) + static_cast<size_t>(item)]; };

    for (int32_t i = 0; i < items; ++i)
    {
        const std::string& name = names[static_cast<size_t>(i)];
        const bool microphone = name == kMicrophoneNames[0] || name == kMicrophoneNames[1];
        if (microphone || list.singleSelect)
        {
            value(0, i) = microphone ? 1 : 0;
            value(channels - 1, i) = microphone ? 1 : 0;
        }
    }
    mixer->SetListValues(channels, items, values);
}

void MicrophoneCalibration::SetVolume(float v)
{
    if (StoredVolume() == 0.0f)
        return;
    v = std::clamp(v, 0.0f, 1.0f);
    ConsolePrintf("Setting Mic-Volume %.2f", static_cast<double>(v));

    std::unique_ptr<CaptureMixer> mixer;
    CaptureMixer::Control control;
    int32_t channels = 1;
    if (!FindMicrophoneControl(mixer, CaptureMixer::ControlType::Volume, control, channels))
        return;
    std::vector<uint32_t> values;
    mixer->GetControlValues(CaptureMixer::ControlType::Volume, channels, values);
    // volume controls start at 0, so this is v times the maximum
    const double level = static_cast<double>(v) * (static_cast<double>(control.minimum) + control.maximum);
    SetEnds(values, channels, level > 0.0 ? static_cast<uint32_t>(level) : 0u);
    mixer->SetControlValues(CaptureMixer::ControlType::Volume, values);
}

bool MicrophoneCalibration::Calibrate(int32_t seconds, const std::function<void(float)>& progress)
{
    // 1. the device; without it nothing can be recorded, so the calibration
    // ends here
    std::unique_ptr<snd::WaveIn> wave = snd::GetCaptureBackend().CreateWaveIn();
    const snd::Format format = snd::MakePcmFormat(1, kSampleRate, 8);
    if (!wave || snd::Failed(wave->Open(format)))
    {
        ConsolePrintf("There was an error opening the preferred Digital Audio In device!\r\n");
        return false;
    }

    // 2. the buffer
    const bool fits =
        seconds > 0 && seconds <= std::numeric_limits<int32_t>::max() / static_cast<int32_t>(kSampleRate);
    const uint32_t length = fits ? static_cast<uint32_t>(seconds) * kSampleRate : 0;
    std::unique_ptr<uint8_t[]> buffer(fits ? new (std::nothrow) uint8_t[length]() : nullptr);
    if (!buffer)
    {
        ConsolePrintf("ERROR: Can't allocate memory for WAVE buffer!\n");
        wave->Close();
        return false;
    }

    // 3. queue it and record
    bool result = true;
    snd::Result code = wave->Prepare(buffer.get(), length);
    if (snd::Failed(code))
    {
        ConsolePrintf("Error preparing WAVEHDR! -- %08X\n", static_cast<unsigned>(code));
        result = false;
    }
    code = wave->AddBuffer();
    if (snd::Failed(code))
    {
        ConsolePrintf("Error queueing WAVEHDR! -- %08X\n", static_cast<unsigned>(code));
        result = false;
    }
    const double start = Now();
    code = wave->Start();
    if (snd::Failed(code))
    {
        ConsolePrintf("Error starting record! -- %08X\n", static_cast<unsigned>(code));
        result = false;
    }

    // 4. until the buffer is full, at most a second longer than asked, and
    // only while space is held. The loop sleeps a millisecond between looks
    // at the device so as not to spin a core; what the caller sees is the
    // same.
    while (!wave->IsDone())
    {
        const double elapsed = Now() - start;
        if (elapsed > static_cast<double>(seconds) + 1.0 || !SpaceHeld())
            break;
        if (progress)
            progress(static_cast<float>(elapsed / static_cast<double>(seconds) * 0.5));
        sys::SleepMs(1);
    }

    // 5. letting go early refuses the recording
    if (!SpaceHeld())
        result = false;
    wave->Reset();

    // 6. the level from the loudest byte: a clipped recording by how much
    // of it clipped
    if (result)
    {
        uint8_t peak = 0;
        uint32_t clipped = 0;
        for (uint32_t i = 0; i < length; ++i)
        {
            peak = std::max(peak, buffer[i]);
            clipped += buffer[i] == 255 ? 1u : 0u;
        }
        float level = 0.0f;
        if (peak == 255)
            level = (0.8f - static_cast<float>(clipped) / static_cast<float>(length)) * 0.5f;
        else if (peak > 0)
            level = 200.0f / static_cast<float>(peak) * 0.5f;
        // a recording of zeros has no level: nothing reached the device
        if (peak == 0)
        {
            result = false;
        }
        else
        {
            SetVolume(level);
            if (ConsoleVar* var = VolumeSetting())
                var->SetFloat(level);
        }
    }

    // 7. hand the buffer back and close
    code = wave->Unprepare();
    if (snd::Failed(code))
    {
        ConsolePrintf("Error unpreparing WAVEHDR! -- %08X\n", static_cast<unsigned>(code));
        result = false;
    }
    code = wave->Close();
    if (snd::Failed(code))
    {
        ConsolePrintf("Can't close WAVE In Device! -- %08X\n", static_cast<unsigned>(code));
        result = false;
    }
    return result;
}
