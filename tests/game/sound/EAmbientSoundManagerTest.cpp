/*
 * Checks when ambient and fire sounds start and stop, and how loud they are, as the share of
 * visible grid cells they cover changes. The first fixture feeds made-up counts straight into
 * UpdateFromCounts, so thresholds and volumes are tested without a scene. The second builds a
 * scene with a visible area and two sound polygons and lets Update take its counts from the grid.
 * Both read the result off the channels' samples, where an expected volume is the attenuation for
 * the share plus that of the 2-D volume set in SetUp.
 */
#include "SoundTestFixture.h"

#include "game/sound/EAmbientSoundManager.h"
#include "game/world/EAmbientPolygon.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/CommandManager.h"
#include "platform/sound/SoundDevice.h"

#include <vector>

namespace
{

using soundgame::SoundGameTest;

// The files have to exist before a test calls Init or AddSound: a sound whose file is missing
// stays registered, but has no sample to play.
class AmbientSoundTest : public SoundGameTest
{
protected:
    void SetUp() override
    {
        SoundGameTest::SetUp();
        for (const char* name : {"fire01.wav", "fire02.wav", "fire03.wav", "surf.wav", "birds.wav"})
            WriteSound(std::string("Audio/Ambient/") + name);
        AHelper::GetInstance()->Set2DVolume(0.5f, false);
        // Half volume in millibel. It is added to the expected attenuations, so a sound capped at
        // -700 has to play at -700 + mA2.
        mA2 = AHelper::VolumeToMillibel(0.5f);
    }

    // A channel without a sample counts as not playing, so tests can also ask after the sample has
    // been released.
    static bool Playing(const AHelper::Soundsample* channel)
    {
        return channel != nullptr && channel->mSample != nullptr && channel->mSample->IsPlaying();
    }
    static int32_t VolumeOf(const AHelper::Soundsample* channel)
    {
        // Stays 1 when there is no sample to ask. The volumes expected below are attenuations
        // under zero, so a missing sample cannot pass for a right one.
        int32_t volume = 1;
        if (channel != nullptr && channel->mSample != nullptr)
            channel->mSample->GetVolume(volume);
        return volume;
    }
    // Which fire sound plays: 0 to 2, -1 for none; more than one fails.
    static int32_t PlayingFire(const EAmbientSoundManager& sounds)
    {
        int32_t playing = -1;
        for (int32_t i = 0; i < EAmbientSoundManager::kFireSounds; ++i)
        {
            if (Playing(sounds.GetFireChannel(i)))
            {
                EXPECT_EQ(playing, -1) << "two fire sounds at once";
                playing = i;
            }
        }
        return playing;
    }

    int32_t mA2 = 0;
};

// The cases run on one manager without a reset, so each also tests the change from the one before:
// the fourth has to stop the sound the third left playing, and the fifth has to start it again.
TEST_F(AmbientSoundTest, ASoundIsHeardByTheShareOfVisibleCellsItCovers)
{
    EAmbientSoundManager sounds;
    ASSERT_TRUE(sounds.Init());
    ASSERT_EQ(sounds.AddSound(BLWString(u"surf.wav")), 1);
    struct Case
    {
        int32_t covered;
        float factor;
        bool plays;
        int32_t attenuation; // before the 2-D volume
    };
    // The share is the covered cells over the visible ones plus one, times the factor: the last
    // case gives 60 / 101 * 0.5, about 0.297.
    const Case cases[] = {
        {11, 1.0f, true, -4142}, // x = 11 / 101
        {10, 1.0f, false, 0},    // ten cells are not enough
        {100, 1.0f, true, -700}, // -31, capped
        {50, 0.0f, false, 0},    // switched off by its factor
        {60, 0.5f, true, EAmbientSoundManager::ShareToMillibel(60.0f / 101.0f * 0.5f, -700)},
    };
    for (const Case& c : cases)
    {
        // Registered as surf.wav and set as SURF.wav: if the name were matched by case, the factor
        // 0 would not arrive and the fourth case would play.
        sounds.SetSoundVolume(BLWString(u"SURF.wav"), c.factor);
        int32_t counts[32] = {};
        counts[0] = c.covered;
        sounds.UpdateFromCounts(100, 0, counts);
        EXPECT_EQ(Playing(sounds.GetAmbientChannel(0)), c.plays) << c.covered;
        if (c.plays)
        {
            EXPECT_EQ(VolumeOf(sounds.GetAmbientChannel(0)), c.attenuation + mA2) << c.covered;
            uint32_t status = 0;
            ASSERT_FALSE(snd::Failed(sounds.GetAmbientChannel(0)->mSample->GetBuffer()->GetStatus(status)));
            EXPECT_NE(status & snd::kStatusLooping, 0u) << "ambient sounds loop";
        }
    }
    // The helper computed this expected value itself, so make sure it lies below the cap and the
    // case really shows the factor at work.
    EXPECT_LT(cases[4].attenuation, -700);
}

// More burning cells pick a higher sound: of 100 cells, 4 are too few, 10 pick sound 0, 30 pick
// sound 1, and 51 or 60 pick sound 2. Going from 60 to 10 on the same manager has to stop sound 2
// as sound 0 starts, or PlayingFire fails.
TEST_F(AmbientSoundTest, OneFireSoundPlaysByTheBurningShare)
{
    EAmbientSoundManager sounds;
    ASSERT_TRUE(sounds.Init());
    const int32_t none[32] = {};
    struct Case
    {
        int32_t total;
        int32_t burning;
        int32_t fire;
    };
    // The last case has no visible cells and still has to silence the sound left over from 51.
    const Case cases[] = {{100, 30, 1}, {100, 60, 2}, {100, 10, 0}, {100, 4, -1}, {100, 51, 2}, {0, 0, -1}};
    for (const Case& c : cases)
    {
        sounds.UpdateFromCounts(c.total, c.burning, none);
        EXPECT_EQ(PlayingFire(sounds), c.fire) << c.burning << " of " << c.total;
    }
    sounds.UpdateFromCounts(100, 30, none);
    EXPECT_EQ(VolumeOf(sounds.GetFireChannel(1)), -2938 + mA2);
    // the lowest intensity counts double: 10 of 101 cells read as 20
    sounds.UpdateFromCounts(100, 10, none);
    // 10 / (101 * 0.5) is about 0.198, the same as 20 / 101. The second argument is the cap, -500
    // for this fire sound where the ambient case above uses -700.
    EXPECT_EQ(VolumeOf(sounds.GetFireChannel(0)),
              EAmbientSoundManager::ShareToMillibel(10.0f / (101.0f * 0.5f), -500) + mA2);
}

TEST_F(AmbientSoundTest, NoTwoDimensionalVolumeStopsEverything)
{
    EAmbientSoundManager sounds;
    ASSERT_TRUE(sounds.Init());
    sounds.AddSound(BLWString(u"surf.wav"));
    int32_t counts[32] = {};
    counts[0] = 80;
    sounds.UpdateFromCounts(100, 80, counts);
    ASSERT_TRUE(Playing(sounds.GetAmbientChannel(0)));
    ASSERT_EQ(PlayingFire(sounds), 2);
    AHelper::GetInstance()->Set2DVolume(0.0f, false);
    // The same counts as before, so only the volume change can explain the silence. The stop is
    // expected from this update, not from Set2DVolume itself.
    sounds.UpdateFromCounts(100, 80, counts);
    EXPECT_FALSE(Playing(sounds.GetAmbientChannel(0)));
    EXPECT_EQ(PlayingFire(sounds), -1);
}

TEST_F(AmbientSoundTest, RegistrationsStopAtThirtyTwoAndFailedLoadsStayRegistered)
{
    EAmbientSoundManager sounds;
    ASSERT_TRUE(sounds.Init());
    EXPECT_EQ(sounds.AddSound(BLWString(u"surf.wav")), 1);
    // no such file: registered, silent, with its bit
    EXPECT_EQ(sounds.AddSound(BLWString(u"missing.wav")), 2);
    EXPECT_EQ(sounds.GetAmbientChannel(1)->mSample, nullptr);
    int32_t mask = 0;
    EXPECT_TRUE(sounds.GetSoundMask(BLWString(u"MISSING.WAV"), &mask));
    EXPECT_EQ(mask, 2);
    // Fills indexes 2 to 31 with one name, so duplicates take channels of their own. Results are
    // compared with -1 and not tested for being positive, since bit 31 is the sign bit of an
    // int32_t.
    for (int32_t i = 2; i < 32; ++i)
        ASSERT_NE(sounds.AddSound(BLWString(u"birds.wav")), -1) << i;
    EXPECT_EQ(sounds.AddSound(BLWString(u"birds.wav")), -1);
    EXPECT_EQ(sounds.GetSoundCount(), 32);
    // A full list also refuses a name it already holds; the old bit is not returned.
    EXPECT_EQ(sounds.AddSound(BLWString(u"surf.wav")), -1);

    // a longer list is cut to the channels there are
    std::vector<BLWString> names(40, BLWString(u"surf.wav"));
    names[1] = BLWString(u"gone.wav");
    mConsole->Forget();
    // Replaces the 32 sounds; adding to them would find no room. The failed load at index 1 does
    // not end the run, as index 31 still gets its sample.
    sounds.SetSounds(names);
    EXPECT_EQ(sounds.GetSoundCount(), 32);
    EXPECT_NE(sounds.GetAmbientChannel(31)->mSample, nullptr);
    EXPECT_TRUE(mConsole->Has("Couldnt reference sound mod:/Audio/Ambient/gone.wav"));
}

TEST_F(AmbientSoundTest, AMissingFireSoundIsReportedWithoutSeverity)
{
    // Has to go before Init, which loads the fire sounds.
    std::filesystem::remove(Path("game/data/Audio/Ambient/fire02.wav"));
    EAmbientSoundManager sounds;
    ASSERT_TRUE(sounds.Init());
    EXPECT_NE(sounds.GetFireChannel(0)->mSample, nullptr);
    EXPECT_EQ(sounds.GetFireChannel(1)->mSample, nullptr);
    const auto& lines = mConsole->Lines();
    ASSERT_FALSE(lines.empty());
    // With position 0, rfind matches at the start of the line only, so a severity written in front
    // of the message would fail here.
    EXPECT_EQ(lines.back().rfind("Couldnt reference sound mod:/Audio/Ambient/fire02.wav", 0), 0u);
}

// The scene's own manager over its grid: the visible area around the origin
// and a polygon of surf that covers it.
class SceneAmbienceTest : public AmbientSoundTest
{
protected:
    void SetUp() override
    {
        AmbientSoundTest::SetUp();
        mScene = EScene::Create();
        ASSERT_NE(mScene, nullptr);
        ASSERT_TRUE(mScene->GetGrid().UpdateVisibleArea(
            kit::Vector(-1000.0f, -1000.0f, 0.0f), kit::Vector(1000.0f, -1000.0f, 0.0f),
            kit::Vector(1000.0f, 1000.0f, 0.0f), kit::Vector(-1000.0f, 1000.0f, 0.0f)));
        // Reaches 200 units past the visible square on each side, so cells at the edge are covered
        // too. The birds polygon lies far outside the view and must count no cells.
        Polygon(-1200.0f, 1200.0f, "surf.wav");
        Polygon(5000.0f, 5200.0f, "birds.wav");
        // Comes after both polygons, since it turns them into the manager's sounds: surf at index
        // 0, birds at index 1.
        mScene->RebuildAmbientEmitters();
        mSounds = mScene->GetAmbientSounds();
        ASSERT_EQ(mSounds->GetSoundCount(), 2);
        mGame = QOR::Game::Create();
        // Any tick above zero will do; at tick 0 Update plays nothing.
        mGame->SetTick(5);
    }

    void Polygon(float from, float to, const char* sound)
    {
        EAmbientPolygon* polygon = EActor::AsAmbientPolygon(mScene->CreateAmbientPolygon());
        ASSERT_NE(polygon, nullptr);
        EPolygon& outline = polygon->GetPolygon();
        outline.AddPoint(kit::Vector(from, from, 0.0f), false);
        outline.AddPoint(kit::Vector(to, from, 0.0f), false);
        outline.AddPoint(kit::Vector(to, to, 0.0f), false);
        outline.AddPoint(kit::Vector(from, to, 0.0f), false);
        polygon->SetSoundName(BLWString(sound));
    }

    EScene* mScene = nullptr;
    EAmbientSoundManager* mSounds = nullptr;
    QOR::Game* mGame = nullptr;
};

TEST_F(SceneAmbienceTest, TheVisibleCellsOfTheGridSetTheSounds)
{
    int32_t counts[32] = {};
    int32_t total = 0;
    int32_t burning = 0;
    mScene->GetGrid().CountVisibleAmbience(counts, 0, &total, &burning);
    // Ten covered cells are not enough to start a sound, so a smaller view would make the checks
    // below fail for the wrong reason.
    ASSERT_GT(total, 10);
    ASSERT_EQ(counts[0], total) << "the surf covers every visible cell";
    ASSERT_EQ(counts[1], 0);

    mSounds->Update();
    EXPECT_TRUE(Playing(mSounds->GetAmbientChannel(0)));
    EXPECT_EQ(VolumeOf(mSounds->GetAmbientChannel(0)), -700 + mA2);
    EXPECT_FALSE(Playing(mSounds->GetAmbientChannel(1)));
    EXPECT_EQ(PlayingFire(*mSounds), -1);

    // before the first game tick nothing plays
    mGame->SetTick(0);
    // Surf is still playing here, so Update has to stop a running sound and not merely keep from
    // starting one.
    mSounds->Update();
    EXPECT_FALSE(Playing(mSounds->GetAmbientChannel(0)));
}

TEST_F(SceneAmbienceTest, APausedManagerWaitsAndResumesAtTheRightVolume)
{
    mSounds->Update();
    ASSERT_TRUE(Playing(mSounds->GetAmbientChannel(0)));
    ASSERT_TRUE(CommandManager::GetInstance()->Execute("k7_pauseambient"));
    EXPECT_TRUE(mSounds->IsPaused());
    EXPECT_FALSE(Playing(mSounds->GetAmbientChannel(0)));
    mSounds->Update();
    EXPECT_FALSE(Playing(mSounds->GetAmbientChannel(0))) << "nothing while paused";

    ASSERT_TRUE(CommandManager::GetInstance()->Execute("k7_resumeambient"));
    EXPECT_FALSE(mSounds->IsPaused());
    // There is no Update between the resume and these checks: the command itself has to start the
    // sound again and set its volume.
    EXPECT_TRUE(Playing(mSounds->GetAmbientChannel(0)));
    EXPECT_EQ(VolumeOf(mSounds->GetAmbientChannel(0)), -700 + mA2);

    // the scene's sound stop leaves nothing playing or loaded
    mScene->StopAllSounds();
    EXPECT_FALSE(Playing(mSounds->GetAmbientChannel(0)));
    EXPECT_EQ(mSounds->GetAmbientChannel(0)->mSample, nullptr);
}

} // namespace
