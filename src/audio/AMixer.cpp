/*
 * Opens the sound device, sets its mix format from the console settings and names the speaker
 * layout in a_mixspeakercfg. Initialize runs these steps and stops early if no device opens.
 * Afterwards Pump advances outputs other than SDL by the game time that has passed, with mLastPump
 * holding the moment up to which sound has been mixed. Release drops the listener before the
 * device and resets that moment.
 */
#include "audio/AMixer.h"

#include "audio/AEnvironment.h"
#include "audio/AudioSettings.h"
#include "ge_baselib/BLConsole.h"
#include "platform/sound/SoundDevice.h"
#include "platform/system/SysProcess.h"
#include "render/GameClock.h"

#include <algorithm>
#include <cstdio>

namespace
{
BLSingletonExitHolder<AMixer> g_mixerHolder;
}

AMixer::AMixer() = default;

AMixer::~AMixer() = default;

bool AMixer::Initialize()
{
    snd::Result result = snd::kErrGeneric;
    mDevice = snd::Device::Open(snd::Device::OutputFromEnvironment(), &result);
    if (!mDevice)
    {
        ConsolePrintf("?AMixer::Initialize(): DirectSoundCreate8 failed [0x%08X]",
                      static_cast<uint32_t>(result));
        return false;
    }
    if (!mDevice->GetOutputNote().empty())
    {
        ConsolePrintf("!AMixer::Initialize(): %s", mDevice->GetOutputNote().c_str());
        // the person at the terminal hears nothing and would not know why
        if (sys::StandardErrorIsTerminal())
            std::fprintf(stderr, "sound: %s\n", mDevice->GetOutputNote().c_str());
    }
    // The answer is ignored, so an unknown speaker layout does not stop the start-up.
    QuerySpeakerConfig();
    return SetupMixer();
}

bool AMixer::SetupMixer()
{
    if (!mDevice)
        return false;
    snd::BufferDesc desc;
    desc.mCaps = snd::kCapsPrimary;
    // This buffer only carries the format to the device and is freed on return; Pump later reads
    // the rate from the device.
    std::unique_ptr<snd::Buffer> primary;
    snd::Result result = mDevice->CreateBuffer(desc, primary);
    if (snd::Failed(result))
    {
        ConsolePrintf("?AMixer::SetupMixer(): CreateSoundBuffer failed [0x%08X]",
                      static_cast<uint32_t>(result));
        return false;
    }
    const auto channels = static_cast<uint16_t>(a_mixchannels.GetInt());
    const auto rate = static_cast<uint32_t>(a_mixfrequency.GetInt());
    const auto bits = static_cast<uint16_t>(a_mixbitrate.GetInt());
    snd::Format format;
    format.mChannels = channels;
    format.mSamplesPerSec = rate;
    format.mBitsPerSample = bits;
    // Bytes per frame: 16 bits and 2 channels give 4, and at 44100 frames a second that makes
    // 176400 bytes.
    format.mBlockAlign = static_cast<uint16_t>(bits / 8 * channels);
    format.mBytesPerSec = rate * format.mBlockAlign;
    result = primary->SetFormat(format);
    if (snd::Failed(result))
    {
        ConsolePrintf("?AMixer::SetupMixer(): SetFormat failed [0x%08X]", static_cast<uint32_t>(result));
        return false;
    }
    return true;
}

bool AMixer::QuerySpeakerConfig()
{
    uint32_t config = 0;
    if (!mDevice || snd::Failed(mDevice->GetSpeakerConfig(config)))
    {
        a_mixspeakercfg.SetWideText(u"unknown");
        return false;
    }
    const char16_t* name = u"unknown";
    // The low byte is the layout and bits 16 to 23 the stereo width: 0x14 there is 20, hence
    // stereo-wide. An unlisted layout is named unknown but still answers true.
    switch (config & 0xFFu)
    {
    case snd::kSpeakerDirectOut:
        name = u"directout";
        break;
    case snd::kSpeakerHeadphone:
        name = u"headphones";
        break;
    case snd::kSpeakerMono:
        name = u"singlespeaker";
        break;
    case snd::kSpeakerQuad:
        name = u"quadrophonic";
        break;
    case snd::kSpeakerStereo:
        switch ((config >> 16) & 0xFFu)
        {
        case 5:
            name = u"stereo-min";
            break;
        case 10:
            name = u"stereo-narrow";
            break;
        case 20:
            name = u"stereo-wide";
            break;
        case 180:
            name = u"stereo-max";
            break;
        default:
            name = u"stereo";
            break;
        }
        break;
    case snd::kSpeakerSurround:
        name = u"surround";
        break;
    case snd::kSpeaker5Point1:
        name = u"5point1";
        break;
    case snd::kSpeaker7Point1:
        name = u"7point1";
        break;
    default:
        break;
    }
    a_mixspeakercfg.SetWideText(name);
    return true;
}

void AMixer::Release()
{
    // the listener belongs to the device
    if (AEnvironment* environment = AEnvironment::GetInstance())
        environment->Release();
    mDevice.reset();
    mLastPump = -1.0;
}

void AMixer::Pump()
{
    if (!mDevice || mDevice->GetOutputKind() == snd::Device::OutputKind::Sdl)
        return;
    const double now = GameClock::GetInstance()->GetTime();
    // The first call, or a clock that went back, only sets the starting point and mixes nothing.
    if (mLastPump < 0.0 || now < mLastPump)
    {
        mLastPump = now;
        return;
    }
    const double rate = mDevice->GetPrimaryFormat().mSamplesPerSec;
    const double seconds = std::min(now - mLastPump, 1.0);
    // Rounded down to whole frames: at 48000 Hz, 0.01001 s gives 480 frames and mLastPump moves by
    // 0.01 s. With 0 frames mLastPump stays, so very short steps add up.
    const auto frames = static_cast<uint32_t>(seconds * rate);
    if (frames == 0)
        return;
    // the frames not mixed yet stay for the next call
    mLastPump += frames / rate;
    // After a 3 second stall one second is mixed, and the remaining two exceed the limit and are
    // dropped. After 1.5 seconds the leftover half second is kept for the next call.
    if (now - mLastPump > 1.0)
        mLastPump = now;
    mDevice->Advance(frames);
}
