#pragma once
// The program's folder tree with "mod:" on its data folder, the audio layer
// on the null output (22050 Hz), a music manager whose clock the test steps,
// and the music level setting the world settings own in the program.

#include "audio/AHelper.h"
#include "audio/AManager.h"
#include "audio/AMixer.h"
#include "audio/AStream.h"
#include "audio/AudioInit.h"
#include "audio/AudioSettings.h"
#include "audio/EMusicManager.h"
#include "audio/SoundFixtures.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/FileSystemTestTree.h"
#include "platform/sound/SoundDevice.h"
#include "support/VxTest.h"

#include <optional>
#include <string>

namespace musictest
{

inline uint32_t g_now = 0;
inline uint32_t Now()
{
    return g_now;
}

class MusicTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices(true);
        s_debuglevel.SetInt(0);
        mOutput.emplace("VX_SOUND_OUTPUT", std::string("null"));
        ASSERT_TRUE(InitAudio());
        AHelper::GetInstance()->SetMusicVolume(1.0f, false);
        mLevel = ConfigManager::GetInstance()->FindVar("k7_musiclevel");
        ASSERT_NE(mLevel, nullptr);
        mLevel->SetFloat(0.0f);
        g_now = 1000;
        mMusic = EMusicManager::Create();
        mMusic->SetClock(Now);
        mConsole->Forget();
    }

    void TearDown() override
    {
        EMusicManager::Destroy();
        DestroyAudio();
        a_musicvolume.SetFloat(0.3f);
        FileSystemTest::TearDown();
    }

    void WriteSoundtracks(const std::string& xml) const
    {
        WriteFile("game/data/Audio/Soundtracks/soundtracks.xml", xml);
    }
    // A mono 16-bit WAVE tone at 22050 Hz of the frames, as "mod:Audio/" + name.
    void WriteWaveTone(const std::string& name, uint32_t frames, double frequency = 440.0) const
    {
        soundtest::WavSpec spec;
        WriteFile("game/data/Audio/" + name,
                  soundtest::MakeWav(spec, soundtest::TonePcm(1, 22050, 16, frames, frequency, 0.5)));
    }
    // A mono Ogg Vorbis tone at 22050 Hz lasting the seconds.
    void WriteOggTone(const std::string& name, double seconds, double frequency = 330.0) const
    {
        WriteFile("game/data/Audio/" + name,
                  soundtest::EncodeOggTone(1, 22050, static_cast<long>(seconds * 22050), frequency));
    }

    // Steps the clock and runs one update.
    void Step(uint32_t ms)
    {
        g_now += ms;
        mMusic->Update();
    }
    // Mixes the seconds of sound, polling the streams as a frame does.
    static void Play(double seconds)
    {
        const auto frames = static_cast<uint32_t>(seconds * 22050);
        for (uint32_t done = 0; done < frames; done += 1000)
        {
            AMixer::GetInstance()->GetDevice()->Advance(std::min<uint32_t>(1000, frames - done));
            AManager::GetInstance()->Update();
        }
    }

    const EMusicManager::MusicChannel& Channel(int32_t i) const { return mMusic->GetChannel(i); }
    BLString PieceOn(int32_t i) const
    {
        const MusicEntry* entry = Channel(i).mEntry;
        return entry != nullptr ? entry->mId : BLString("(none)");
    }

    std::optional<vxtest::ScopedEnv> mOutput;
    ConsoleVar* mLevel = nullptr;
    EMusicManager* mMusic = nullptr;
};

} // namespace musictest
