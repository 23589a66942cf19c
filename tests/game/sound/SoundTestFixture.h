#pragma once
// The program's folder tree with "mod:" on its data folder, the audio layer
// on the null output, the game's sound front end and a scene. Sound files
// are short WAVE tones written below "mod:Audio/".

#include "audio/AHelper.h"
#include "audio/AManager.h"
#include "audio/ASample.h"
#include "audio/AudioInit.h"
#include "audio/AudioSettings.h"
#include "game/controller/Game.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/FileSystemTestTree.h"
#include "net/NetBitStream.h"
#include "support/VxTest.h"

#include <optional>
#include <string>

namespace soundgame
{

// A mono 16-bit WAVE file of a tenth of a second of silence.
inline std::string ShortWave()
{
    auto put16 = [](std::string& out, uint32_t v)
    {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    auto put32 = [&](std::string& out, uint32_t v)
    {
        put16(out, v & 0xFFFF);
        put16(out, v >> 16);
    };
    const uint32_t frames = 2205;
    std::string fmt;
    put16(fmt, 1);
    put16(fmt, 1);
    put32(fmt, 22050);
    put32(fmt, 44100);
    put16(fmt, 2);
    put16(fmt, 16);
    std::string body = "WAVEfmt ";
    put32(body, static_cast<uint32_t>(fmt.size()));
    body += fmt;
    body += "data";
    put32(body, frames * 2);
    body += std::string(frames * 2, '\0');
    std::string out = "RIFF";
    put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

class SoundGameTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices(true);
        s_debuglevel.SetInt(0);
        mOutput.emplace("VX_SOUND_OUTPUT", std::string("null"));
        ASSERT_TRUE(InitAudio());
        NetInstallBitStreamFactory();
        EGameSound::Create();
        mConsole->Forget();
    }

    void TearDown() override
    {
        EScene::Destroy();
        QOR::Game::Destroy();
        EGameSound::Destroy();
        DestroyAudio();
        a_2dvolume.SetFloat(0.5f);
        FileSystemTest::TearDown();
    }

    // The file below the data folder, as "mod:" + relative finds it.
    void WriteSound(const std::string& relative) const { WriteFile("game/data/" + relative, ShortWave()); }

    std::optional<vxtest::ScopedEnv> mOutput;
};

} // namespace soundgame
