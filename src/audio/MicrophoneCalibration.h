#pragma once
// The microphone for voice control: unmutes its line, makes it the
// recording source, sets its recording volume, and calibrates that volume
// from a few seconds of speech recorded while the player holds the space
// key. The volume found is kept in the setting "k7_voicevolume", which the
// application registers (read and written here by name): below 0 nothing is
// stored, exactly 0 switches SetVolume off, anything else is applied again
// at every start. The game systems' start-up creates the one instance; the
// front end's voice menu drives the calibration. Main thread only.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>
#include <functional>

class MicrophoneCalibration : public BLSingleton<MicrophoneCalibration>
{
public:
    // Recording format: 8-bit unsigned mono PCM (silence at 128).
    static constexpr uint32_t kSampleRate = 11025;

    // With a stored volume (0 or more): Unmute, SelectAsRecordingSource and
    // SetVolume with it.
    MicrophoneCalibration();
    virtual ~MicrophoneCalibration() = default;

    // Each opens the mixer for itself and closes it again; a line or control
    // the mixer lacks ends the operation quietly.
    void Unmute();
    // Selects the item named "Microphone", then the one named "Mikrofon"
    // (exact names); a single-select list clears every other item.
    void SelectAsRecordingSource();
    // v clamped to 0..1 times the volume control's range; nothing while the
    // setting is exactly 0.
    void SetVolume(float v);
    // Records up to `seconds` seconds while space is held, with the progress
    // (0 to 0.5) reported after each look at the device; then sets the
    // volume and the setting from the loudest byte. False, changing nothing,
    // when the device fails, space is let go early or the recording is
    // silent throughout.
    bool Calibrate(int32_t seconds, const std::function<void(float)>& progress);
};
