// The game-state, freeplay-mode and sound rows of the command interface.

#include "HandleTestFixture.h"

#include "audio/AHelper.h"
#include "audio/AManager.h"
#include "audio/EMusicManager.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/freeplay/EFreeplay.h"
#include "game/sound/EGameSound.h"

namespace
{

using handletest::HandleTest;
using ScriptGameStateTest = HandleTest;

// Nothing here calls StartGame, so each question has to answer from its own fallback: 0, false or
// 0.0f. The last check also proves that asking and setting do not create a controller on the side.
TEST_F(ScriptGameStateTest, WithoutAControllerTheQuestionsAnswerNo)
{
    // An assert rather than an expect: with a controller left from elsewhere, the answers below
    // would be about that game and tell nothing.
    ASSERT_EQ(QOR::Game::GetInstance(), nullptr);
    EXPECT_EQ(script::GetGameType(), 0);
    EXPECT_FALSE(script::IsNetworkGame());
    EXPECT_FALSE(script::IsMissionGame());
    EXPECT_FALSE(script::IsFreeplayEndlessOrChallenge());
    EXPECT_FALSE(script::IsFreeplayMissions());
    EXPECT_EQ(script::GetGameTime(), 0.0f);
    // the setters of the controller do nothing
    script::RequestMissionLoad(3, true);
    script::SetMissionTicksWhilePaused(true);
    script::ShowGameMessage("TEXT", 2.0f);
    EXPECT_EQ(QOR::Game::GetInstance(), nullptr);
}

TEST_F(ScriptGameStateTest, NetworkGameIsAnyGameTypeFrom1To12)
{
    QOR::Game* game = StartGame(0);
    struct Case
    {
        int32_t type;
        bool network;
    };
    // The values sit on both sides of each bound: 0 and 13 are just outside, 1 and 12 are the
    // edges themselves, and 6 stands for the inside.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{6, true}, Case{12, true}, Case{13, false}})
    {
        game->SetGameType(c.type);
        EXPECT_EQ(script::IsNetworkGame(), c.network) << c.type;
        EXPECT_EQ(script::GetGameType(), c.type);
    }
    // The last case leaves type 13 on the controller; this puts a non-network type from the tested
    // range back.
    game->SetGameType(0);
}

TEST_F(ScriptGameStateTest, MessageDurationFollowsTheTextLengthWhenNegative)
{
    struct Case
    {
        const char* text;
        float seconds;
        float expected;
    };
    // The negative rows fit 5 seconds plus 0.2 for each character: the 20 characters give 5 + 20 *
    // 0.2 = 9. Both -1 and -0.5 choose that rule, so the sign decides and not one special value.
    // Zero counts as a given duration and stays 0.
    const Case cases[] = {
        {"twenty_characters_ab", -1.0f, 9.0f},
        {"", -0.5f, 5.0f},
        {"twenty_characters_ab", 3.0f, 3.0f},
        {"x", 0.0f, 0.0f},
    };
    QOR::Game* game = StartGame(0);
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(script::MessageDuration(BLWString(c.text), c.seconds), c.expected) << c.text;
        // The same pair goes through the controller, which shows that ShowGameMessage applies the
        // same duration rule before it stores the time.
        script::ShowGameMessage(c.text, c.seconds);
        EXPECT_FLOAT_EQ(game->GetScreenMessageTime(), c.expected) << c.text;
        EXPECT_EQ(game->GetScreenMessage(), BLWString(c.text));
    }
}

TEST_F(ScriptGameStateTest, ControllerRowsReachTheController)
{
    QOR::Game* game = StartGame(0);
    // Drops what StartGame may have printed, so the tick line found below comes from GetGameTick,
    // which prints the tick as well as returning it.
    mConsole->Forget();
    EXPECT_EQ(script::GetGameTick(), game->GetTick());
    EXPECT_TRUE(mConsole->Has("Game-Tick: " + std::to_string(game->GetTick())));

    script::RequestMissionLoad(4, true);
    EXPECT_EQ(game->GetPendingLoadIndex(), 4u);
    EXPECT_TRUE(game->IsPendingLoad());
    script::SetMissionTicksWhilePaused(true);
    EXPECT_TRUE(game->IsMissionTicksWhilePaused());

    // A started game counts as a mission until the freeplay flag is set, so the flag alone flips
    // this answer.
    EXPECT_TRUE(script::IsMissionGame());
    game->SetFreeplay(true);
    EXPECT_FALSE(script::IsMissionGame());
    game->SetFreeplay(false);

    // k7_gamespeed is a console variable outside this test, so the speed found here is put back at
    // the end; otherwise 2.0 would stay for whatever runs next.
    const float speed = script::GetGameSpeed();
    script::SetGameSpeed(2.0f);
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 2.0f);
    script::SetGameSpeed(speed);
}

TEST_F(ScriptGameStateTest, SecondClockIsTheTickLength)
{
    EXPECT_FLOAT_EQ(script::GetGameClock2(), 0.0f);
    QOR::Game* game = StartGame(0);
    // The clock has to tick once by hand, since the answer is the length of a tick in seconds; at
    // 20 ticks per second it would be 0.05.
    game->GetClock().Tick();
    // what the mission timers count on: one tick in seconds
    EXPECT_FLOAT_EQ(script::GetGameClock2(), 1.0f / static_cast<float>(k7_tickspersecond.GetInt()));
}

// The two pointers decide the first check, not the flag: false goes with a refusal as well as with
// a yes. The other two checks give opposite answers for the same name.
TEST_F(ScriptGameStateTest, MissionNamedChecksAreFixed)
{
    EXPECT_FALSE(script::MissionNamedCheck(nullptr, "text", true));
    EXPECT_FALSE(script::MissionNamedCheck("name", nullptr, false));
    EXPECT_TRUE(script::MissionNamedCheck("name", "text", false));
    EXPECT_TRUE(script::MissionNamedCheck2("name"));
    EXPECT_FALSE(script::MissionNamedCheck3("name"));
}

TEST_F(ScriptGameStateTest, SoundRowsAnswerNothingPlayedWithoutTheSoundLayer)
{
    // no controller: nothing plays
    EXPECT_EQ(script::PlaySound2D("lang:x.wav"), 0);

    AManager* audio = AManager::Create();
    EGameSound::Create();
    StartGame(0);
    const int32_t handle = script::PlaySound2D("lang:x.wav");
    EXPECT_NE(handle, 0);
    EXPECT_EQ(handle % 2, 0); // networked
    ASSERT_FALSE(audio->GetPlayedSamples().empty());
    EXPECT_EQ(audio->GetPlayedSamples().back().ToNarrow(), "lang:x.wav");
    // The helper is created after the sample was played, so the channel for the handle is started
    // by hand; the move from 0 to 20 in y then has something to act on.
    AHelper* channels = AHelper::Create();
    channels->StartSample(handle, kit::Vector(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(script::SetSoundPosition(handle, kit::Vector(10.0f, 20.0f, 30.0f, 0.0f), true));
    EXPECT_FLOAT_EQ(channels->GetSamplePosition(handle).y, 20.0f);
    EXPECT_TRUE(script::StopSound(handle));

    // A music manager may exist already. The test destroys it only if it made it, and compares the
    // stop count with the one found at the start instead of with zero.
    const bool hadMusic = EMusicManager::GetInstance() != nullptr;
    EMusicManager* music = hadMusic ? EMusicManager::GetInstance() : EMusicManager::Create();
    const int32_t stops = music->GetStopCount();
    script::PlaySoundtrack("Calm", 0.5f);
    EXPECT_EQ(music->GetRequestedTrack(), "Calm");
    script::StopMusic();
    EXPECT_EQ(music->GetStopCount(), stops + 1);
    if (!hadMusic)
        EMusicManager::Destroy();
    // Taken down in the reverse order of creation, with the manager that the others were built
    // after going last.
    AHelper::Destroy();
    EGameSound::Destroy();
    AManager::Destroy();
}

} // namespace
