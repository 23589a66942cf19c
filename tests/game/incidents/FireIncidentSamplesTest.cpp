// The particle objects the lightning strike places, written by the
// program's own prototype writer and committed under data/; and the sounds
// of the explosions that the sample data must hold.
//
// To regenerate the prototypes after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='FireIncidentSamples*'

#include "../scene/PrototypeTestFixture.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fireincidentsamplestest
{

const SampleFile kLightningBolts[] = {
    {"Prototypes/Objects/Particles/lightning01.k7p",
     "data/data/prototypes/objects/particles/lightning01.k7p"},
    {"Prototypes/Objects/Particles/lightning02.k7p",
     "data/data/prototypes/objects/particles/lightning02.k7p"},
};

class FireIncidentSamplesTest : public PrototypeTest
{
};

TEST_F(FireIncidentSamplesTest, TheCommittedLightningBoltsAreWhatTheWriterWrites)
{
    std::filesystem::create_directories(Path("game/data/Prototypes/Objects/Particles"));
    // a bolt into empty ground, and one that struck
    for (const auto& [file, name] : {std::pair{kLightningBolts[0].mod, u"Lightning"},
                                     std::pair{kLightningBolts[1].mod, u"Lightning Strike"}})
    {
        EPrototype bolt(0, BLWString(u""), BLWString(name), Mod(file));
        bolt.mModelName = BLWString(u"mod:Models/Objects/Misc/empty.MODEL");
        bolt.SetParticle(true);
        ASSERT_TRUE(bolt.Save()) << file;
    }
    CheckCommittedSamples(kLightningBolts);
    for (const SampleFile& file : kLightningBolts)
    {
        EPrototype read(0, BLWString(u""), Mod(file.mod), EPrototype::LoadMode::kLoad);
        EXPECT_TRUE(read.IsParticle()) << file.mod;
    }
}

TEST(FireIncidentSounds, EveryExplosionSoundIsAWaveFile)
{
    for (const char* name : {"explosion03.wav", "explosion04.wav", "explosion05.wav", "explosion06.wav"})
    {
        const std::string bytes =
            vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/Audio/fx/destruction" / name);
        ASSERT_GT(bytes.size(), 44u) << name;
        EXPECT_EQ(bytes.substr(0, 4), "RIFF") << name;
        EXPECT_EQ(bytes.substr(8, 4), "WAVE") << name;
    }
}

} // namespace fireincidentsamplestest
