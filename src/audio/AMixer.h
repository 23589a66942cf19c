#pragma once
// AMixer: the sound device. Initialize opens the sound layer's device on the
// output VX_SOUND_OUTPUT names, reports its speaker configuration in
// a_mixspeakercfg and gives the primary buffer the format of a_mixchannels,
// a_mixfrequency and a_mixbitrate. Main thread only.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>
#include <memory>

namespace snd
{
class Device;
}

class AMixer : public BLSingleton<AMixer>
{
public:
    AMixer();
    virtual ~AMixer();

    // Opens the device (the cooperative level of the system needs nothing
    // here), queries the speakers and sets up the mixer: SetupMixer's answer.
    bool Initialize();
    // The primary format from the three mix settings; may be called again.
    bool SetupMixer();
    // The speaker configuration's name into a_mixspeakercfg; false (and
    // "unknown") when the device cannot tell.
    bool QuerySpeakerConfig();
    bool HasDevice() const { return mDevice != nullptr; }
    snd::Device* GetDevice() const { return mDevice.get(); }
    // Releases the device (and with it the listener AEnvironment holds).
    void Release();

    // Outputs that do not run by themselves (null, WAVE file) mix the time
    // that passed on the game clock since the last call, at most a second.
    void Pump();

private:
    std::unique_ptr<snd::Device> mDevice;
    double mLastPump = -1.0;
};
