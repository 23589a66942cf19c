// The freeplay's mood and records: the play-time, streak, hundred-solved and
// class achievements, the music level that waits for the next piece, the
// campaign's looping ambience with its pause, and the fake earthquake. The
// audio layer runs on the null output, so the volumes read back are the
// ones the output mixes with.

#include "../sound/SoundTestFixture.h"
#include "audio/AMixer.h"
#include "audio/EMusicManager.h"
#include "audio/SoundFixtures.h"
#include "game/controller/EPlayerInfo.h"
#include "game/controller/GameQueries.h"
#include "game/events/MPEventIds.h"
#include "game/freeplay/EAchievements.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/MissionHooks.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLRandom.h"
#include "platform/sound/SoundDevice.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// A clock that moves when a test assigns mNow, so the times the controller stamps can be compared
// with exact numbers. The starting 100.0 is what the music test expects as the time of its first
// level.
class SteppedCoreTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return mNow; }
    // The frame delta equals one tick at the 20 ticks per second that SetUp sets: 1 / 20 = 0.05.
    float GetFrameDelta() const override { return 0.05f; }
    double mNow = 100.0;
};

class FreeplayAtmosphereTest : public soundgame::SoundGameTest
{
protected:
    // The base fixture comes up first, then the scene, the game and the record the controllers
    // work on. The clock is installed by address and the achievement hook captures this fixture,
    // so both refer to members that live only as long as the test does.
    void SetUp() override
    {
        SoundGameTest::SetUp();
        EScene::Create();
        mGame = QOR::Game::Create();
        EAchievements::Create()->Load();
        k7_tickspersecond.SetInt(20);
        k7_musiclevel.SetFloat(0.0f);
        SetCoreTimeSource(&mClock);
        GetMissionHooks().showAchievement = [this](int32_t number) { mShown.push_back(number); };
        mConsole->Forget();
    }
    // Undoes SetUp before the fixture's members go away: the hook's lambda holds this and the core
    // time source points at mClock, so either would dangle if left installed. The music level is a
    // global setting and is put back to 0 for the next test.
    void TearDown() override
    {
        GetMissionHooks() = MissionHooks();
        SetCoreTimeSource(nullptr);
        EMusicManager::Destroy();
        k7_musiclevel.SetFloat(0.0f);
        EAchievements::Destroy();
        SoundGameTest::TearDown();
    }

    // A freeplay controller of the sub-mode in a game of the type with the
    // players connected, as the game's mission.
    EFreeplay* Make(int32_t subMode, int32_t gameType = 0, int32_t players = 1,
                    const char16_t* map = u"4100_fp1.k7m")
    {
        mGame->SetGameType(gameType);
        // All four slots are written, not just the connected ones, so a case with fewer players
        // than the one before disconnects the rest. After four players, a call with three sets
        // slot 3 back to false.
        for (int32_t i = 0; i < 4; ++i)
            mGame->GetPlayerSlot(i)->SetConnected(i < players);
        auto* freeplay = new EFreeplay();
        freeplay->Initialise(subMode, BLWString(map));
        return freeplay;
    }
    // The record as a fresh player has it.
    void FreshRecord()
    {
        // The saved file is deleted before the new record loads; otherwise the unlocks and
        // counters of the previous case would be read back and nothing would unlock again. The
        // list of shown numbers is emptied with it, since it spans the whole test.
        EAchievements::Destroy();
        FS().Delete(BLWString(u"save:achievements.xml"), true);
        EAchievements::Create()->Load();
        mShown.clear();
    }
    static EAchievements& Record() { return *EAchievements::GetInstance(); }

    // Counts exact matches in the manager's list of played samples. The list grows over the test,
    // so callers compare with a running total, as the quake test does with 1 and then 2.
    static int32_t Played(const char16_t* url)
    {
        int32_t count = 0;
        for (const BLWString& played : AManager::GetInstance()->GetPlayedSamples())
            count += played == BLWString(url) ? 1 : 0;
        return count;
    }
    // Returns 1 for a null sample. On a millibel scale full volume is 0 and anything quieter is
    // negative, so 1 can't be mistaken for a real attenuation.
    static int32_t VolumeOf(const ASample* sample)
    {
        int32_t volume = 1;
        if (sample != nullptr)
            sample->GetVolume(volume);
        return volume;
    }

    QOR::Game* mGame = nullptr;
    SteppedCoreTime mClock;
    std::vector<int32_t> mShown;
};

// An incident that the controller books when told.
class Booked : public EFreeplayEvent
{
public:
    // The default class is not one of the eighteen network classes, so booking it moves streaks
    // and counters without touching the class mask.
    explicit Booked(const char16_t* className = u"EFPRandomFire") : EFreeplayEvent(BLWString(className)) {}
    int32_t GetScore() override { return 10; }
};

// Books the incident solved or failed.
void Book(EFreeplay& freeplay, EFreeplayEvent& incident, bool solved)
{
    // The tests book the same object again and again, so each booking has to make it active and
    // give it a fresh running number before it is finished. The incident stays with the caller,
    // who reuses it afterwards.
    incident.SetActive(true);
    incident.SetRunningNumber(freeplay.TakeRunningNumber());
    freeplay.FinishEvent(&incident, solved, false);
}

TEST_F(FreeplayAtmosphereTest, TenSolvedInARowUnlockTheSubModesStreakOnce)
{
    struct Case
    {
        int32_t subMode;
        int32_t gameType;
        int32_t achievement;
    };
    // An achievement of -1 means the sub-mode has no streak achievement: ten solved in a row must
    // then show nothing at all.
    const Case cases[] = {
        {EFreeplay::kEndless, 0, 18},          {EFreeplay::kChallenge, 0, 21},
        {EFreeplay::kMissions, 0, -1},         {EFreeplay::kNetworkEndless, 3, 24},
        {EFreeplay::kNetworkChallenge, 3, 27},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.subMode);
        FreshRecord();
        EFreeplay* freeplay = Make(c.subMode, c.gameType, 4);
        Booked incident;
        // a failure after nine resets the streak
        for (int32_t i = 0; i < 9; ++i)
        {
            Book(*freeplay, incident, true);
            freeplay->CheckTimeAchievements();
        }
        // Nine solved and one failed leave the streak at 0. If the failure didn't reset it, the
        // first solved incident of the next loop would be the tenth and the check for i = 1 would
        // already find the achievement unlocked.
        Book(*freeplay, incident, false);
        freeplay->CheckTimeAchievements();
        EXPECT_EQ(freeplay->GetSolvedStreak(), 0);
        // Eleven solved incidents cover both sides of the limit: 1 to 9 must leave it locked, the
        // tenth unlocks it, and the eleventh must not show it a second time.
        for (int32_t i = 1; i <= 11; ++i)
        {
            Book(*freeplay, incident, true);
            freeplay->CheckTimeAchievements();
            if (c.achievement >= 0 && i < 10)
            {
                EXPECT_FALSE(Record().IsUnlocked(static_cast<uint32_t>(c.achievement))) << i;
            }
        }
        const std::vector<int32_t> expected =
            c.achievement >= 0 ? std::vector<int32_t>{c.achievement} : std::vector<int32_t>{};
        EXPECT_EQ(mShown, expected) << "unlocked once, with the window";
        if (c.achievement >= 0)
        {
            EXPECT_TRUE(Record().IsUnlocked(static_cast<uint32_t>(c.achievement)));
        }
    }
}

TEST_F(FreeplayAtmosphereTest, AnHourOfPlayUnlocksTheSubModesAchievement)
{
    struct Case
    {
        int32_t subMode;
        int32_t gameType;
        int32_t players;
        int32_t achievement;
    };
    // The network rows unlock with four connected players in a game of type 3 or 8. The rows with
    // -1 each break one condition, three players instead of four or a sub-mode that doesn't fit
    // the game type, and must stay silent however long the play time is.
    const Case cases[] = {
        {EFreeplay::kEndless, 0, 1, 20},
        {EFreeplay::kChallenge, 0, 1, 23},
        {EFreeplay::kMissions, 0, 1, -1},
        {EFreeplay::kNetworkEndless, 3, 4, 26},
        {EFreeplay::kNetworkChallenge, 8, 4, 29},
        {EFreeplay::kNetworkEndless, 3, 3, -1},
        {EFreeplay::kNetworkChallenge, 3, 3, -1},
        // a network sub-mode outside a network game, a lone sub-mode inside one
        {EFreeplay::kNetworkEndless, 0, 4, -1},
        {EFreeplay::kEndless, 3, 4, -1},
    };
    const float tick = 1.0f / 20.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.subMode) + " " + std::to_string(c.gameType) + " " +
                     std::to_string(c.players));
        FreshRecord();
        EFreeplay* freeplay = Make(c.subMode, c.gameType, c.players);
        // Each check also adds one tick to the play time. From 3600 - 0.075 = 3599.925 the first
        // call reaches 3599.975, still short of the hour, and the second 3600.025. The half tick
        // keeps the sum from landing right on 3600, where float rounding would decide the result.
        freeplay->SetPlayTime(3600.0f - 1.5f * tick);
        freeplay->CheckTimeAchievements();
        EXPECT_TRUE(mShown.empty()) << "not an hour yet";
        freeplay->CheckTimeAchievements();
        // The third call runs with the hour already passed and shows that the unlock isn't
        // repeated.
        freeplay->CheckTimeAchievements();
        const std::vector<int32_t> expected =
            c.achievement >= 0 ? std::vector<int32_t>{c.achievement} : std::vector<int32_t>{};
        EXPECT_EQ(mShown, expected);
        EXPECT_GT(freeplay->GetPlayTime(), 3600.0f);
    }
}

TEST_F(FreeplayAtmosphereTest, TheHundredthSolvedIncidentUnlocksAndTheCountStaysAtAHundred)
{
    struct Case
    {
        int32_t subMode;
        int32_t gameType;
        // A pointer to member lets each row name the counter it expects to move, so the same steps
        // serve the single-player and the multiplayer count. Campaign missions share the
        // single-player one.
        int32_t EAchievements::*counter;
        int32_t achievement;
    };
    const Case cases[] = {
        {EFreeplay::kEndless, 0, &EAchievements::mSinglePlayerSolved, 35},
        {EFreeplay::kMissions, 0, &EAchievements::mSinglePlayerSolved, 35},
        {EFreeplay::kNetworkChallenge, 3, &EAchievements::mMultiplayerSolved, 37},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.subMode);
        FreshRecord();
        EFreeplay* freeplay = Make(c.subMode, c.gameType, 2);
        // Starting at 98, the three calls give 99, 100 and again 100: the second unlocks, and the
        // third neither counts past the limit nor shows the achievement again.
        Record().*c.counter = 98;
        freeplay->CountSolvedForAchievements(BLWString(u"EFPRandomFire"));
        EXPECT_EQ(Record().*c.counter, 99);
        EXPECT_TRUE(mShown.empty());
        freeplay->CountSolvedForAchievements(BLWString(u"EFPRandomFire"));
        freeplay->CountSolvedForAchievements(BLWString(u"EFPRandomFire"));
        EXPECT_EQ(Record().*c.counter, 100);
        EXPECT_EQ(mShown, std::vector<int32_t>{c.achievement});
        // the other counter is left alone, and the count is in the file
        EAchievements reread;
        // A second record object reads the file without the test having saved anything, so
        // counting itself must have written it. The sum of both counters being 100 means the other
        // one is still 0.
        ASSERT_TRUE(reread.Load());
        EXPECT_EQ(reread.*c.counter, 100);
        EXPECT_EQ(reread.mSinglePlayerSolved + reread.mMultiplayerSolved, 100);
        EXPECT_TRUE(reread.IsUnlocked(static_cast<uint32_t>(c.achievement)));
    }
}

TEST_F(FreeplayAtmosphereTest, EveryOneOfTheEighteenNetworkClassesUnlocksThirtySix)
{
    // Two names are spelled in a different case on purpose of the check: the mask can only fill up
    // if classes are matched without regard to case.
    const char16_t* classes[] = {
        u"EFPBombExplosion",
        u"efpriotmob",
        u"EFPArsonist",
        u"EFPEarthquake",
        u"EFPGasExplosion",
        u"EFPRunningAmok",
        u"EFPEventMassCarambolage",
        u"EFPPunchFest",
        u"EFPHydrophobia",
        u"EFPBlackout",
        u"EFPTerroristAttack",
        u"EFPTerrorists",
        u"EFPForestFireMP",
        u"EFPSwineFlu",
        u"EFPSmog",
        u"EFPJailbreak",
        u"EFPChopperCrash",
        u"EFPCHRISTMASTREEBURN",
    };
    // alone the classes count nothing
    EFreeplay* alone = Make(EFreeplay::kEndless);
    for (const char16_t* name : classes)
        alone->CountSolvedForAchievements(BLWString(name));
    EXPECT_EQ(Record().mClassMask, 0);

    EFreeplay* freeplay = Make(EFreeplay::kNetworkEndless, 3, 2);
    freeplay->CountSolvedForAchievements(BLWString(u"EFPRandomFire"));
    EXPECT_EQ(Record().mClassMask, 0) << "not one of the eighteen";
    // Running from 17 down to 1 leaves out the first class, which holds bit 0. The mask is then
    // 0x3FFFE, bits 1 to 17 set, and one class short of the unlock.
    for (int32_t bit = 17; bit >= 1; --bit)
        freeplay->CountSolvedForAchievements(BLWString(classes[bit]));
    EXPECT_EQ(Record().mClassMask, 0x3FFFE);
    EXPECT_FALSE(Record().IsUnlocked(36));
    freeplay->CountSolvedForAchievements(BLWString(classes[0]));
    EXPECT_TRUE(Record().IsUnlocked(36));
    // The incidents solved here, 18 alone and 19 in the network game, stay far below a hundred, so
    // no counter achievement joins 36 in the list.
    EXPECT_EQ(mShown, std::vector<int32_t>{36});
    // once unlocked the classes are not counted any more
    Record().mClassMask = 0;
    // The mask was just cleared, so a class that still counted would show up as a set bit.
    freeplay->CountSolvedForAchievements(BLWString(classes[1]));
    EXPECT_EQ(Record().mClassMask, 0);
}

TEST_F(FreeplayAtmosphereTest, ANewLevelWaitsForTheEndOfThePieceAndTheLastOneWins)
{
    WriteFile("game/data/Audio/Soundtracks/soundtracks.xml",
              "<soundtracks><soundtrack name=\"F01\">"
              "<music file=\"mod:Audio/calm.ogg\" level=\"0.0\" id=\"calm\" next=\"calm\"/>"
              "</soundtrack></soundtracks>");
    // 12 * 22050 samples at 22050 Hz make a piece of twelve seconds, long enough to choose levels
    // while it plays and short enough to run to its end. The soundtrack names the piece as its own
    // successor.
    WriteFile("game/data/Audio/calm.ogg", soundtest::EncodeOggTone(1, 22050, 12 * 22050, 330.0));
    AHelper::GetInstance()->SetMusicVolume(1.0f, false);
    EMusicManager* music = EMusicManager::Create();
    music->LoadSoundtracks();
    EFreeplay* freeplay = Make(EFreeplay::kEndless);

    // without music playing the level is taken at once
    BLSRand(3);
    // With no piece to wait for, the chosen level goes straight into the setting and the clock's
    // time is stamped.
    freeplay->ChooseMusicLevel();
    const float first = freeplay->GetMusicLevel();
    // The level is one of eight steps from 0.1 to 0.8. Rounding recovers the step, and the
    // comparison below rebuilds the level from it: step 3 gives 0.1 + 0.1 * 2 = 0.3.
    const int32_t tenth = static_cast<int32_t>(std::lround(first * 10.0f));
    EXPECT_GE(tenth, 1);
    EXPECT_LE(tenth, 8);
    EXPECT_FLOAT_EQ(first, 0.1f + 0.1f * static_cast<float>(tenth - 1));
    EXPECT_FLOAT_EQ(k7_musiclevel.GetFloat(), first);
    EXPECT_FLOAT_EQ(freeplay->GetMusicLevelTime(), 100.0f);

    // while a piece plays, two starts: the second level replaces the first
    music->PlaySoundtrack("F01", 0.5f, true);
    ASSERT_GT(music->GetRemainingTime(), 1.0f);
    mClock.mNow = 120.0;
    float second = first;
    // The level is drawn at random and may equal the first one, so the draw is repeated until it
    // differs; fifty rounds bound the loop. Each round chooses twice and reads back just the later
    // level.
    for (int32_t i = 0; i < 50 && second == first; ++i)
    {
        freeplay->ChooseMusicLevel();
        freeplay->ChooseMusicLevel();
        second = freeplay->GetMusicLevel();
    }
    ASSERT_NE(second, first);
    freeplay->FadeMusicLevel();
    EXPECT_FLOAT_EQ(k7_musiclevel.GetFloat(), 0.5f) << "the piece still runs";
    EXPECT_FLOAT_EQ(freeplay->GetMusicLevel(), second);

    // the piece plays on to its last 0.3 seconds
    mClock.mNow = 130.0;
    // The fade is called at every step and must leave 0.5 in place while more than 0.3 seconds
    // remain. The device is advanced before the manager's update, so that the update sees the new
    // play position. The limit of 400 ends the loop if the piece doesn't advance, and the
    // assertion after it then fails.
    for (int32_t i = 0; i < 400 && music->GetRemainingTime() > 0.3f; ++i)
    {
        freeplay->FadeMusicLevel();
        ASSERT_FLOAT_EQ(k7_musiclevel.GetFloat(), 0.5f) << music->GetRemainingTime();
        AMixer::GetInstance()->GetDevice()->Advance(2205);
        AManager::GetInstance()->Update();
    }
    ASSERT_LE(music->GetRemainingTime(), 0.3f);
    // Within the last 0.3 seconds the waiting level is applied and set back to 0, which stands for
    // nothing waiting. The time becomes 130, the moment of applying, and not 120, when the level
    // was chosen.
    freeplay->FadeMusicLevel();
    EXPECT_FLOAT_EQ(k7_musiclevel.GetFloat(), second);
    EXPECT_EQ(freeplay->GetMusicLevel(), 0.0f);
    EXPECT_FLOAT_EQ(freeplay->GetMusicLevelTime(), 130.0f);
    // nothing waits any more
    k7_musiclevel.SetFloat(0.25f);
    freeplay->FadeMusicLevel();
    EXPECT_FLOAT_EQ(k7_musiclevel.GetFloat(), 0.25f);
}

TEST_F(FreeplayAtmosphereTest, TheCampaignsAmbienceLoopsAtItsVolumesAndPausesWithTheGame)
{
    WriteSound("Audio/Ambient/wind.wav");
    WriteSound("Audio/Ambient/birds.wav");
    WriteSound("Audio/Ambient/rain.wav");
    AHelper::GetInstance()->Set2DVolume(0.5f, false);
    EFreeplay* freeplay = Make(EFreeplay::kMissions);
    FreeplayMission& mission = freeplay->GetMission();
    mission.mSound = u"mod:Audio/Ambient/wind.wav";
    mission.mSoundVolume = 0.5f;
    mission.mSound2 = u"mod:Audio/Ambient/birds.wav";
    mission.mSound2Volume = 1.0f;
    mission.mFogIntensity = 0.4f;

    // The first update starts both sounds. Each volume is the mission's times the 2D setting,
    // converted to millibels: 0.5 * 0.5 = 0.25 for the first and 1.0 * 0.5 = 0.5 for the second.
    // The same call hands the mission's fog intensity to the scene.
    freeplay->UpdateAmbience();
    ASSERT_NE(freeplay->GetAmbienceSample(0), nullptr);
    ASSERT_NE(freeplay->GetAmbienceSample(1), nullptr);
    EXPECT_TRUE(freeplay->GetAmbienceSample(0)->IsPlaying());
    EXPECT_TRUE(freeplay->GetAmbienceSample(1)->IsPlaying());
    EXPECT_EQ(VolumeOf(freeplay->GetAmbienceSample(0)), AHelper::VolumeToMillibel(0.25f));
    EXPECT_EQ(VolumeOf(freeplay->GetAmbienceSample(1)), AHelper::VolumeToMillibel(0.5f));
    EXPECT_FLOAT_EQ(EScene::GetInstance()->GetFog().GetIntensity(), 0.4f) << "the mission's weather";

    // the setting moves the volumes at the next tick; the same names keep
    // their sounds
    const ASample* wind = freeplay->GetAmbienceSample(0);
    AHelper::GetInstance()->Set2DVolume(1.0f, false);
    freeplay->UpdateAmbience();
    EXPECT_EQ(freeplay->GetAmbienceSample(0), wind);
    EXPECT_EQ(VolumeOf(freeplay->GetAmbienceSample(0)), AHelper::VolumeToMillibel(0.5f));

    // a changed name restarts both; an empty one plays nothing
    mission.mSound = BLWString();
    mission.mSound2 = u"mod:Audio/Ambient/rain.wav";
    freeplay->UpdateAmbience();
    EXPECT_EQ(freeplay->GetAmbienceSample(0), nullptr);
    ASSERT_NE(freeplay->GetAmbienceSample(1), nullptr);
    EXPECT_EQ(freeplay->GetAmbienceName(1), BLWString(u"mod:Audio/Ambient/rain.wav"));
    EXPECT_TRUE(freeplay->GetAmbienceSample(1)->IsPlaying());

    // the game's pause and resume
    mGame->Pause(false, false);
    EXPECT_FALSE(freeplay->GetAmbienceSample(1)->IsPlaying());
    EXPECT_TRUE(freeplay->IsAmbiencePaused(1));
    mGame->Resume();
    EXPECT_TRUE(freeplay->GetAmbienceSample(1)->IsPlaying());
    EXPECT_FALSE(freeplay->IsAmbiencePaused(1));

    // a loaded game's sounds start 5000 below until the next tick
    freeplay->RestoreAmbience(BLWString(), BLWString(u"mod:Audio/Ambient/rain.wav"));
    EXPECT_EQ(freeplay->GetAmbienceSample(0), nullptr);
    const ASample* rain = freeplay->GetAmbienceSample(1);
    ASSERT_NE(rain, nullptr);
    EXPECT_TRUE(rain->IsPlaying());
    EXPECT_EQ(VolumeOf(rain), AHelper::VolumeToMillibel(1.0f) - 5000);
    freeplay->UpdateAmbience();
    EXPECT_EQ(freeplay->GetAmbienceSample(1), rain) << "the names it wants play already";
    EXPECT_EQ(VolumeOf(rain), AHelper::VolumeToMillibel(1.0f));
}

TEST_F(FreeplayAtmosphereTest, OnlyTheQuakeMapQuakesWithAFadingShakeAndOneRumbleEach)
{
    const char16_t* rumble = u"mod:Audio/FX/misc/earthquake_fake.wav";
    WriteSound("Audio/FX/misc/earthquake_fake.wav");
    // The map name alone decides whether the quake runs, and its case doesn't matter.
    const std::pair<const char16_t*, bool> maps[] = {
        {u"4200_fp.k7m", true},   {u"4200_FP.K7M", true}, {u"4100_fp1.k7m", false},
        {u"4100_fpd.k7m", false}, {u"mycity.k7m", false},
    };
    for (const auto& [map, quakes] : maps)
    {
        EFreeplay* freeplay = Make(EFreeplay::kEndless, 0, 1, map);
        freeplay->Start();
        EXPECT_EQ(freeplay->IsQuakeMap(), quakes);
        EXPECT_FLOAT_EQ(freeplay->GetQuakeTimer(), 120.0f);
        if (!quakes)
        {
            // The timer is set below one tick of 0.05, so a controller that counted it down on
            // this map would shake at the first update. After a hundred updates both the shake
            // count and the timer must be unchanged.
            freeplay->SetQuakeTimer(0.01f);
            const int32_t shakes = EScene::GetInstance()->GetCameraShakeCount();
            for (int32_t i = 0; i < 100; ++i)
                freeplay->UpdateFakeQuake();
            EXPECT_EQ(EScene::GetInstance()->GetCameraShakeCount(), shakes);
            EXPECT_FLOAT_EQ(freeplay->GetQuakeTimer(), 0.01f);
        }
    }
    ASSERT_EQ(Played(rumble), 0);

    // the quake map: two quakes
    EFreeplay* freeplay = Make(EFreeplay::kEndless, 0, 1, u"4200_fp.k7m");
    freeplay->Start();
    // A fixed seed makes the random shakes repeatable, which the check on the strongest one relies
    // on.
    BLSRand(5);
    const float tick = 1.0f / 20.0f;
    for (int32_t quake = 1; quake <= 2; ++quake)
    {
        SCOPED_TRACE(quake);
        // Two ticks on the timer give one quiet update, with 0.05 left, before the second reaches
        // 0 and the shaking starts.
        freeplay->SetQuakeTimer(2.0f * tick);
        int32_t shakes = 0;
        float strongest = 0.0f;
        for (int32_t i = 0; i < 200; ++i)
        {
            const float before = freeplay->GetQuakeTimer();
            const int32_t count = EScene::GetInstance()->GetCameraShakeCount();
            freeplay->UpdateFakeQuake();
            // The time this update works with is computed from the value before the call, because
            // the update that ends the quake overwrites the timer with the next wait.
            const float now = before - tick;
            if (now > 0.0f)
            {
                EXPECT_EQ(EScene::GetInstance()->GetCameraShakeCount(), count);
                continue;
            }
            ASSERT_EQ(EScene::GetInstance()->GetCameraShakeCount(), count + 1) << now;
            ++shakes;
            const kit::Vector shake = EScene::GetInstance()->GetLastCameraShake();
            // the last shake may come a hair past the three seconds
            const float bound = std::fabs(5.0f * (now + 3.0f)) + 1e-3f;
            for (float component : {shake.x, shake.y, shake.z})
            {
                EXPECT_LE(std::fabs(component), bound) << now;
                strongest = std::max(strongest, std::fabs(component));
            }
            // While the quake runs the timer is zero or below, so a positive value means it has
            // ended and a new wait was drawn.
            if (freeplay->GetQuakeTimer() > 0.0f)
                break;
        }
        // three seconds of shaking, strong at first, one rumble
        EXPECT_GE(shakes, 60);
        EXPECT_LE(shakes, 62);
        EXPECT_GT(strongest, 5.0f);
        EXPECT_EQ(Played(rumble), quake);
        EXPECT_GE(freeplay->GetQuakeTimer(), 240.0f);
        EXPECT_LT(freeplay->GetQuakeTimer(), 480.0f);
        // The flag has to be cleared when a quake ends, or the next one would stay silent and the
        // count of played rumbles would remain at 1.
        EXPECT_FALSE(freeplay->IsQuakeSoundPlayed());
    }
}

TEST_F(FreeplayAtmosphereTest, ANetworkStartCountsItsMoneyAndMusicAsSent)
{
    EFreeplay* host = Make(EFreeplay::kNetworkEndless, 3, 2);
    // The level is set before Start, so it belongs to the state that Start counts as sent. The
    // first push then finds no difference and queues nothing.
    host->SetMusicLevelState(0.3f, 0.0f);
    host->Start();
    // what the start itself queued is not the network state's business
    MPEventQueue& queue = mGame->GetEventsToClients();
    queue.Clear();
    host->PushNetworkState();
    EXPECT_EQ(queue.GetCount(), 0);
    // Changing the budget by 1 makes the money differ from what was last sent. Exactly one event
    // may follow: a second one would mean the unchanged music level was sent too.
    host->SetBudget(host->GetBudget() + 1);
    host->PushNetworkState();
    ASSERT_EQ(queue.GetCount(), 1);
    EXPECT_EQ(queue.GetAt(0)->GetWireId(), kMPFreeplayMoneyLeft);
}

} // namespace
