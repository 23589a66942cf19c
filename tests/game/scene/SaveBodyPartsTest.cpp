// The save-game parts the running game installs for the ambient sound
// emitters and for the radar while the HUD has none: their records, what a
// reader takes of them and what a damaged part leaves.

#include "../SceneTestFixture.h"
#include "game/scene/DefaultRadar.h"
#include "game/sound/EAmbientSoundManager.h"

#include <gtest/gtest.h>

namespace
{

using SaveBodyPartsTest = SceneTest;

// The three registrations of the manager, with their factors.
void Register(EAmbientSoundManager& sounds, std::initializer_list<std::pair<const char16_t*, float>> entries)
{
    sounds.Clear();
    for (const auto& [name, volume] : entries)
    {
        sounds.AddSound(BLWString(name));
        sounds.SetSoundVolume(BLWString(name), volume);
    }
}

// An archive's wide text: its length in units, then the units.
RecordBytes& WideText(RecordBytes& bytes, const std::string& text)
{
    bytes.Int(static_cast<int32_t>(text.size()));
    for (char c : text)
        bytes.Byte(static_cast<uint8_t>(c)).Byte(0);
    return bytes;
}

std::vector<float> Volumes(const EAmbientSoundManager& sounds)
{
    std::vector<float> volumes;
    for (int32_t i = 0; i < sounds.GetSoundCount(); ++i)
        volumes.push_back(sounds.GetSoundVolume(i));
    return volumes;
}

TEST_F(SaveBodyPartsTest, TheAmbientPartIsTheCountThenEachNameAndFactor)
{
    EAmbientSoundManager sounds;
    Register(sounds, {{u"surf.wav", 0.5f}, {u"birds.wav", 0.25f}});
    const std::string written = SaveRecordOf(sounds);
    // the archive's flag byte and empty header, then the typed values
    RecordBytes expected;
    expected.Byte(0).Int(0).Int(2);
    WideText(expected, "surf.wav").Float(0.5f);
    WideText(expected, "birds.wav").Float(0.25f);
    EXPECT_EQ(written, expected.Str());
}

TEST_F(SaveBodyPartsTest, AReadFactorReachesEverySoundOfThatNameAndUnknownNamesAreSkipped)
{
    EAmbientSoundManager saved;
    Register(saved, {{u"SURF.wav", 0.5f}, {u"traffic.wav", 0.75f}, {u"wind.wav", 0.0f}});
    const std::string bytes = SaveRecordOf(saved);

    // the map of the loaded game registers surf twice and no traffic
    EAmbientSoundManager loaded;
    Register(loaded, {{u"surf.wav", 1.0f}, {u"birds.wav", 1.0f}, {u"Surf.WAV", 1.0f}, {u"wind.wav", 1.0f}});
    ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
    EXPECT_EQ(Volumes(loaded), (std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f}));
}

TEST_F(SaveBodyPartsTest, ADamagedAmbientPartChangesNothing)
{
    EAmbientSoundManager saved;
    Register(saved, {{u"surf.wav", 0.5f}, {u"birds.wav", 0.25f}});
    const std::string bytes = SaveRecordOf(saved);

    struct Case
    {
        const char* what;
        std::string bytes;
    };
    std::string hugeCount = bytes;
    hugeCount[5] = '\xff';
    hugeCount[6] = '\xff';
    hugeCount[7] = '\xff';
    hugeCount[8] = '\x7f';
    std::string negative = bytes;
    negative[8] = '\x80';
    const Case cases[] = {
        {"cut in the second name", bytes.substr(0, bytes.size() - 8)},
        {"cut before the last factor", bytes.substr(0, bytes.size() - 2)},
        {"a count far beyond the data", hugeCount},
        {"a negative count", negative},
        {"no count", bytes.substr(0, 5)},
    };
    for (const Case& c : cases)
    {
        EAmbientSoundManager loaded;
        Register(loaded, {{u"surf.wav", 1.0f}, {u"birds.wav", 1.0f}});
        EXPECT_FALSE(ReadSaveRecord(loaded, c.bytes)) << c.what;
        EXPECT_EQ(Volumes(loaded), (std::vector<float>{1.0f, 1.0f})) << c.what;
    }
}

TEST_F(SaveBodyPartsTest, TheDefaultRadarWritesANewRadarAndKeepsWhatItRead)
{
    DefaultRadar fresh;
    RecordBytes bookmark;
    for (float value : {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f})
        bookmark.Float(value);
    bookmark.Byte(0);
    const std::string written = SaveRecordOf(fresh);
    EXPECT_EQ(written,
              RecordBytes().Byte(0).Int(0).Byte(0).Str() + bookmark.Str() + bookmark.Str() + bookmark.Str());

    DefaultRadar used;
    used.mOpen = true;
    used.mBookmarks[1].mPosition = kit::Vector(100.0f, 200.0f, 3000.0f);
    used.mBookmarks[1].mOrientation = kit::Vector(45.0f, -60.0f, 0.0f);
    used.mBookmarks[1].mValid = true;
    const std::string bytes = SaveRecordOf(used);

    DefaultRadar loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
    EXPECT_TRUE(loaded.mOpen);
    EXPECT_TRUE(loaded.mBookmarks[1].mValid);
    EXPECT_FALSE(loaded.mBookmarks[0].mValid);
    EXPECT_FLOAT_EQ(loaded.mBookmarks[1].mPosition.y, 200.0f);
    EXPECT_FLOAT_EQ(loaded.mBookmarks[1].mOrientation.y, -60.0f);
    // what was read is written again unchanged
    EXPECT_EQ(SaveRecordOf(loaded), bytes);

    // a record cut short changes nothing
    DefaultRadar kept;
    kept.mOpen = true;
    EXPECT_FALSE(ReadSaveRecord(kept, written.substr(0, written.size() - 1)));
    EXPECT_TRUE(kept.mOpen);
    kept.Reset();
    EXPECT_EQ(SaveRecordOf(kept), written);
}

} // namespace
