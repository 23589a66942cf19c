/*
 * Tests how a voice request becomes a sound file: a group name picks the samples, and the speaker
 * and variant number pick the folder. The fixture writes two small tables and a few voice files
 * with deliberate gaps, then drives the engine timer and the game tick by hand. Orders played in
 * 2-D are limited by time, screams played in 3-D by tick, so a test has to move the right one
 * before it asks again. A last test checks the shipped tables against the files on disk.
 */
#include "SoundTestFixture.h"

#include "game/sound/EVoiceTable.h"
#include "platform/kit/KitTimer.h"

#include <filesystem>
#include <memory>

namespace
{

using soundgame::SoundGameTest;

// Global so that the clock source, a lambda without captures, can read it.
double g_voiceClockSeconds = 0.0;

// MoveTo comes twice, in different case, so four elements make three groups. Empty has no samples
// on purpose.
constexpr char kCommandTableXml[] = R"(<commands>
  <command name="MoveTo"><sample file="move1.wav"/><sample file="move2.wav"/></command>
  <command name="Extinguish"><sample file="ext.wav"/></command>
  <command name="Empty"/>
  <command name="moveto"><sample file="go.wav"/></command>
</commands>)";

constexpr char kScreamTableXml[] = R"(<screams>
  <reason name="shot"><sample file="ouch.wav"/></reason>
  <reason name="lost"><sample file="nowhere.wav"/></reason>
  <reason name="silent"/>
</screams>)";

class VoiceTableTest : public SoundGameTest
{
protected:
    void SetUp() override
    {
        SoundGameTest::SetUp();
        WriteFile("game/data/Specs/audiocommands.xml", kCommandTableXml);
        WriteFile("game/data/Specs/audioscreams.xml", kScreamTableXml);
        // The path is speaker, variant, file. Man has ext.wav in variant 0 only, Woman has no
        // variant 1, and nowhere.wav is never written; the fallback tests depend on these gaps.
        for (const char* file :
             {"Man/0/go.wav", "Man/0/ext.wav", "Man/1/go.wav", "Woman/0/ouch.wav", "Woman/2/ouch.wav"})
            WriteSound(std::string("Audio/fx/voices/") + file);
        ASSERT_TRUE(mVoices.LoadCommands(BLWString(u"mod:/Specs/audiocommands.xml")));
        ASSERT_TRUE(mVoices.LoadScreams(BLWString(u"mod:/Specs/audioscreams.xml")));
        g_voiceClockSeconds = 0.0;
        kit::GetTimer().SetClockSource([] { return g_voiceClockSeconds; });
        mGame = QOR::Game::Create();
        mGame->SetTick(1);
    }

    void TearDown() override
    {
        // The timer outlives the test, so the fake clock must not stay installed.
        kit::GetTimer().SetClockSource(nullptr);
        SoundGameTest::TearDown();
    }

    // Moves the engine timer to the second.
    static void At(double seconds)
    {
        g_voiceClockSeconds = seconds;
        // The timer takes over the new time only on Update; setting the variable alone would
        // change nothing for the voices.
        kit::GetTimer().Update();
    }

    int32_t Played2D() const
    {
        return static_cast<int32_t>(AManager::GetInstance()->GetPlayedSamples().size());
    }
    // Needs at least one played sample, as back() on an empty list is undefined.
    BLWString Last2D() const { return AManager::GetInstance()->GetPlayedSamples().back(); }

    EVoiceTable mVoices;
    QOR::Game* mGame = nullptr;
};

// The second group's list takes the place of the first's two samples instead of adding to it,
// which leaves one, go.wav. Names are found in any case.
TEST_F(VoiceTableTest, ALaterGroupOfTheSameNameReplacesTheSamples)
{
    const EVoiceGroup* move = mVoices.GetCommands().FindGroup(BLWString(u"MOVETO"));
    ASSERT_NE(move, nullptr);
    ASSERT_EQ(move->mSamples.size(), 1u);
    EXPECT_EQ(move->mSamples[0], BLWString(u"go.wav"));
    EXPECT_EQ(move->mName, BLWString(u"MoveTo")) << "the first name stays";
    EXPECT_EQ(mVoices.GetCommands().GetGroupCount(), 3);
    ASSERT_NE(mVoices.GetCommands().FindGroup(BLWString(u"Empty")), nullptr) << "kept without samples";
    EXPECT_EQ(mVoices.GetScreams().FindGroup(BLWString(u"MoveTo")), nullptr) << "the tables are apart";

    // a file that does not load leaves the table empty
    EXPECT_FALSE(mVoices.LoadCommands(BLWString(u"mod:/Specs/none.xml")));
    EXPECT_EQ(mVoices.GetCommands().GetGroupCount(), 0);
    EXPECT_EQ(mVoices.GetScreams().GetGroupCount(), 3);
}

// Each group has its own clock. MoveTo plays at 10.0, is refused at 13.9 and plays at 14.0, so
// exactly four seconds is enough. It also shows that a refused request does not restart the wait,
// or 14.0 would come just 0.1 s after the last one.
TEST_F(VoiceTableTest, AGroupAcknowledgesAtMostOnceInFourSeconds)
{
    At(10.0);
    mVoices.PlayVoice2D("MoveTo", "Man", 1, kit::Vector());
    ASSERT_EQ(Played2D(), 1);
    EXPECT_EQ(Last2D(), BLWString(u"mod:/Audio/fx/voices/Man/1/go.wav"));
    At(12.0);
    mVoices.PlayVoice2D("Extinguish", "Man", 1, kit::Vector());
    EXPECT_EQ(Played2D(), 2) << "another order in between is heard";
    // Man has no ext.wav in variant 1, so the search went down to variant 0.
    EXPECT_EQ(Last2D(), BLWString(u"mod:/Audio/fx/voices/Man/0/ext.wav"));
    At(13.9);
    mVoices.PlayVoice2D("moveto", "Man", 1, kit::Vector());
    EXPECT_EQ(Played2D(), 2) << "3.9 s after the first";
    At(14.0);
    mVoices.PlayVoice2D("MoveTo", "Man", 1, kit::Vector());
    EXPECT_EQ(Played2D(), 3);

    // the time counts from the request, also when no file is found
    At(20.0);
    mVoices.PlayVoice2D("MoveTo", "Kid", 1, kit::Vector());
    EXPECT_EQ(Played2D(), 3);
    At(21.0);
    mVoices.PlayVoice2D("MoveTo", "Man", 1, kit::Vector());
    // Kid has no files, but the silent request at 20.0 still started the wait, so one second later
    // MoveTo is refused.
    EXPECT_EQ(Played2D(), 3);
}

// The number passed in is the highest variant to try. For Woman, 3 is missing and 2 plays; from 1,
// which is missing too, the search ends at 0; from -1 there is nothing to try.
TEST_F(VoiceTableTest, VariantsAreTriedFromTheHighestDown)
{
    struct Case
    {
        const char* speaker;
        int32_t highest;
        const char16_t* file; // null: nothing plays
    };
    const Case cases[] = {
        {"Woman", 3, u"mod:/Audio/fx/voices/Woman/2/ouch.wav"},
        {"Woman", 1, u"mod:/Audio/fx/voices/Woman/0/ouch.wav"},
        {"Woman", 0, u"mod:/Audio/fx/voices/Woman/0/ouch.wav"},
        {"Man", 3, nullptr},
        {"Woman", -1, nullptr},
    };
    for (const Case& c : cases)
    {
        // Only one scream may play per tick, so without a new tick the second case would be
        // silent.
        mGame->SetTick(mGame->GetTick() + 1);
        const int32_t handle =
            mVoices.PlayVoice3D("shot", c.speaker, c.highest, kit::Vector(1.0f, 2.0f, 3.0f));
        const EVoiceTable::Request& last = mVoices.GetLastRequest();
        if (c.file == nullptr)
        {
            EXPECT_EQ(handle, 0) << c.speaker << c.highest;
            // Other cases have played before this one, so an empty name shows that the last
            // request is cleared and does not keep the old file.
            EXPECT_TRUE(last.mFile.IsEmpty());
            continue;
        }
        EXPECT_NE(handle, 0) << c.speaker << c.highest;
        EXPECT_TRUE(EGameSound::IsNetworkHandle(handle));
        EXPECT_EQ(last.mFile, BLWString(c.file)) << c.speaker << c.highest;
        EXPECT_EQ(last.mHandle, handle);
    }
}

// Unlike the time limit for orders, the tick is used up only by a scream that really plays: two
// failures in tick 7 still leave room for the first shot, which then blocks the second.
TEST_F(VoiceTableTest, OneScreamPerTickAndOnlyAPlayedOneCounts)
{
    mGame->SetTick(7);
    // all files missing: nothing plays and the tick stays free
    EXPECT_EQ(mVoices.PlayVoice3D("lost", "Woman", 2, kit::Vector()), 0);
    EXPECT_EQ(mVoices.PlayVoice3D("silent", "Woman", 2, kit::Vector()), 0) << "a group without samples";
    EXPECT_NE(mVoices.PlayVoice3D("shot", "Woman", 2, kit::Vector()), 0);
    EXPECT_EQ(mVoices.PlayVoice3D("shot", "Woman", 2, kit::Vector()), 0) << "the second in the tick";
    mGame->SetTick(8);
    EXPECT_NE(mVoices.PlayVoice3D("SHOT", "Woman", 2, kit::Vector()), 0);
}

TEST_F(VoiceTableTest, AGroupWithoutSamplesPlaysNothing)
{
    At(5.0);
    mVoices.PlayVoice2D("Empty", "Man", 1, kit::Vector());
    EXPECT_EQ(Played2D(), 0);
    EXPECT_EQ(mVoices.GetLastRequest().mHandle, 0);
    mVoices.PlayVoice2D("NoSuchGroup", "Man", 1, kit::Vector());
    EXPECT_EQ(Played2D(), 0);
    // Both requests count, even the one for an unknown group, though neither played.
    EXPECT_EQ(mVoices.GetRequestCount(), 2);
}

} // namespace

namespace
{

// The shipped tables name only files that the sample speaker has.
TEST(ShippedVoiceTables, EverySampleHasAFileOfTheSampleSpeaker)
{
    BLFileSystem::Create();
    // The device is created after the file system and released before it is destroyed; keep that
    // order.
    auto local = std::make_unique<FSDeviceLocal>();
    const std::filesystem::path data = vxtest::SourceDir() / "data/data";
    EVoiceTable voices;
    ASSERT_TRUE(voices.LoadCommands(FSDevice::FromOsPath((data / "specs/audiocommands.xml").string())));
    ASSERT_TRUE(voices.LoadScreams(FSDevice::FromOsPath((data / "specs/audioscreams.xml").string())));
    int32_t checked = 0;
    for (const char* name : {"select", "MoveTo", "VehicleArrived", "shot", "injured", "collapse"})
    {
        const EVoiceGroup* group = voices.GetCommands().FindGroup(BLWString(name));
        // A name may come from either table, so the screams are searched when the commands do not
        // have it.
        if (group == nullptr)
            group = voices.GetScreams().FindGroup(BLWString(name));
        ASSERT_NE(group, nullptr) << name;
        ASSERT_FALSE(group->mSamples.empty()) << name;
        for (const BLWString& sample : group->mSamples)
        {
            const std::string file = sample.ToNarrow().GetText();
            EXPECT_TRUE(std::filesystem::exists(data / "Audio/fx/voices/Man/0" / file)) << file;
            ++checked;
        }
    }
    // Six groups with one sample each would give exactly 6, so at least one group must have
    // brought several.
    EXPECT_GT(checked, 6);
    local.reset();
    BLFileSystem::Destroy();
}

} // namespace
