#pragma once
// The audio layer started on the null output (22050 Hz, 16-bit stereo unless
// a test sets the mix variables first), sound files written into a temporary
// folder and named by local paths, console lines captured and s_debuglevel 1.
// The device mixes only when a test advances it.

#include "audio/AHelper.h"
#include "audio/AManager.h"
#include "audio/AMixer.h"
#include "audio/ASample.h"
#include "audio/AStream.h"
#include "audio/AudioInit.h"
#include "audio/AudioSettings.h"
#include "audio/SoundFixtures.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/ConsoleCapture.h"
#include "ge_baselib/FSDevice.h"
#include "platform/sound/SoundDevice.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace audiotest
{

// A ramp of 16-bit mono samples that never repeats within 30000 frames, so
// any two places of a file can be told apart.
inline std::string RampPcm16(uint32_t frames, int32_t start = 0)
{
    std::string pcm;
    for (uint32_t i = 0; i < frames; ++i)
        soundtest::Put16(pcm, static_cast<uint16_t>(
                                  static_cast<int16_t>((start + static_cast<int32_t>(i)) % 30000 - 15000)));
    return pcm;
}

class AudioFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mOutput.emplace("VX_SOUND_OUTPUT", std::string("null"));
        mDebugLevel = s_debuglevel.GetInt();
        s_debuglevel.SetInt(1);
        mConsole.emplace();
        mMadeFileSystem = BLFileSystem::GetInstance() == nullptr;
        if (mMadeFileSystem)
            BLFileSystem::Create();
        mLocal = std::make_unique<FSDeviceLocal>();
        ASSERT_TRUE(InitAudio());
        mConsole->Forget();
    }

    void TearDown() override
    {
        DestroyAudio();
        mLocal.reset();
        if (mMadeFileSystem)
            BLFileSystem::Destroy();
        mConsole.reset();
        s_debuglevel.SetInt(mDebugLevel);
        a_2dvolume.SetFloat(0.5f);
        a_3dvolume.SetFloat(1.0f);
        a_voicevolume.SetFloat(1.0f);
        a_musicvolume.SetFloat(0.3f);
        a_videovolume.SetFloat(1.0f);
        soundMaxDistance.SetFloat(3300.0f);
        a_mixchannels.SetInt(2);
        a_mixfrequency.SetInt(22050);
        a_mixbitrate.SetInt(16);
        a_debug.SetBool(false);
        a_mixspeakercfg.SetWideText(u"unknown");
    }

    static AManager& Manager() { return *AManager::GetInstance(); }
    static AHelper& Helper() { return *AHelper::GetInstance(); }
    static snd::Device& Device() { return *AMixer::GetInstance()->GetDevice(); }
    // Mixes the frames (at the primary format).
    static void Advance(uint32_t frames) { Device().Advance(frames); }

    BLWString Url(const std::string& name) const
    {
        return FSDevice::FromOsPath((mDir.Path() / name).string());
    }
    BLWString Write(const std::string& name, const std::string& bytes) const
    {
        mDir.Write(name, bytes);
        return Url(name);
    }
    // A mono 16-bit WAVE file at 22050 Hz holding the PCM.
    BLWString WriteWav(const std::string& name, const std::string& pcm, uint32_t channels = 1,
                       uint32_t rate = 22050, uint32_t bits = 16) const
    {
        soundtest::WavSpec spec;
        spec.channels = channels;
        spec.rate = rate;
        spec.bits = bits;
        return Write(name, soundtest::MakeWav(spec, pcm));
    }
    void Remove(const std::string& name) const { std::filesystem::remove(mDir.Path() / name); }

    // The bytes of a buffer as they stand.
    static std::string BufferBytes(snd::Buffer& buffer)
    {
        void* memory = nullptr;
        uint32_t bytes = 0;
        if (snd::Failed(buffer.Lock(0, 0, &memory, &bytes, nullptr, nullptr, snd::kLockEntireBuffer)))
            return {};
        std::string out(static_cast<const char*>(memory), bytes);
        buffer.Unlock(memory, 0, nullptr, 0);
        return out;
    }

    vxtest::TempDir mDir;
    std::optional<vxtest::ScopedEnv> mOutput;
    std::optional<vxtest::ConsoleCapture> mConsole;
    std::unique_ptr<FSDeviceLocal> mLocal;
    bool mMadeFileSystem = false;
    int32_t mDebugLevel = 0;
};

} // namespace audiotest
