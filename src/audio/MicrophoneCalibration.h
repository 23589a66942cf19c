#pragma once
// The microphone input and its calibration.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class MicrophoneCalibration
{
public:
    // The one instance, null before Create and after Destroy.
    static MicrophoneCalibration* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static MicrophoneCalibration* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    MicrophoneCalibration() = default;
    virtual ~MicrophoneCalibration() = default;
    MicrophoneCalibration(const MicrophoneCalibration&) = delete;
    MicrophoneCalibration& operator=(const MicrophoneCalibration&) = delete;

private:
    static MicrophoneCalibration* sInstance;
    static bool sDestroyed;
};
