/*
 * Sends text lines through the CommandManager and checks what they leave in the voice-token queue
 * or in the scene, then checks the exit holders that delete leftover singletons. The voice tests
 * share one process-wide queue and one set of hooks: they start from an empty queue, and those
 * that install a hook reset the hooks before they end. The last test brings the game systems up
 * and down again and compares which singletons exist before and after the holders run. Order
 * matters there, since the holders act only on what the shutdown left.
 */
#include "app/StartupRegistrations.h"

#include "app/GameApp.h"
#include "audio/EMusicManager.h"
#include "audio/MicrophoneCalibration.h"
#include "audio/VoiceTokenQueue.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/commands/ECommandManager.h"
#include "game/freeplay/EAchievements.h"
#include "game/freeplay/EAwards.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EWeatherStateMachine.h"
#include "game/map/SpawnPointRegistry.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EModManager.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/scene/TgaImageCache.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/VehicleFunctionFactory.h"
#include "game/world/Conditions.h"
#include "game/world/DataChecksum.h"
#include "game/world/FileMapListCache.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "gui/hud/SupervisorPlayer.h"
#include "net/EVersionCheck.h"
#include "net/GVerDaxLayer.h"
#include "net/NetPerformanceMonitor.h"

#include <gtest/gtest.h>

#include <iterator>
#include <span>
#include <utility>
#include <vector>

namespace
{

using Tokens = std::vector<std::pair<int32_t, int32_t>>;

// The tokens the line leaves in the queue, after an optional line before it
// (a camera slot at the head of the queue fails at once, so it is heard
// behind the camera word).
Tokens TokensOf(const char* line, const char* before = nullptr)
{
    // The queue may still exist from an earlier call in the same test; Clear makes the result
    // depend only on the lines given here. The queue is left alive afterwards, so callers keep a
    // QueueGone.
    VoiceTokenQueue* queue = VoiceTokenQueue::Create();
    queue->Clear();
    if (before != nullptr)
    {
        EXPECT_TRUE(CommandManager::GetInstance()->Execute(before)) << before;
    }
    // The command has to answer true even where the expected list is empty, so a refused word such
    // as "switchtoken water" is not an error of the command.
    EXPECT_TRUE(CommandManager::GetInstance()->Execute(line)) << line;
    Tokens out;
    // Copied out as pairs of kind and value, so the result stays valid after the queue is cleared
    // or destroyed.
    for (int32_t i = 0; i < queue->Count(); ++i)
        out.emplace_back(queue->GetToken(i)->mKind, queue->GetToken(i)->mValue);
    return out;
}

// Destroys the queue when a test ends, also when an ASSERT returns early, so that the next test
// does not find it.
struct QueueGone
{
    ~QueueGone() { VoiceTokenQueue::Destroy(); }
};

} // namespace

TEST(VoiceTokens, CommandsPushTheirTokens)
{
    QueueGone gone;
    // The word itself goes in first and its number second; a missing number counts as 0.
    EXPECT_EQ(TokensOf("selecttoken"), (Tokens{{1, 2}, {3, 0}}));
    // Digits are read up to the first other character, so 12abc gives 12.
    EXPECT_EQ(TokensOf("selecttoken 12abc"), (Tokens{{1, 2}, {3, 12}}));
    EXPECT_EQ(TokensOf("postoken c12"), (Tokens{{2, 2}, {3, 12}}));
    EXPECT_EQ(TokensOf("postoken c"), (Tokens{{2, 2}, {3, 0}}));
    EXPECT_EQ(TokensOf("postoken c5"), (Tokens{{2, 2}, {3, 5}}));
    // At most two digits after the letter are read: c123 gives 12, not 123.
    EXPECT_EQ(TokensOf("postoken c123"), (Tokens{{2, 2}, {3, 12}}));
    EXPECT_EQ(TokensOf("campostoken 3", "cameratoken"), (Tokens{{1, 22}, {7, 3}}));
    // 3 is kept as it is, while 4 and 0 both come out as 0. The token is still pushed.
    EXPECT_EQ(TokensOf("campostoken 4", "cameratoken"), (Tokens{{1, 22}, {7, 0}}));
    EXPECT_EQ(TokensOf("campostoken 0", "cameratoken"), (Tokens{{1, 22}, {7, 0}}));
    EXPECT_EQ(TokensOf("campostoken 3"), Tokens{});
    EXPECT_EQ(TokensOf("switchtoken FIRE"), (Tokens{{1, 5}}));
    EXPECT_EQ(TokensOf("switchtoken fire"), (Tokens{{1, 5}}));
    EXPECT_EQ(TokensOf("switchtoken water"), Tokens{});
    // The argument is dropped: only the word's own token appears.
    EXPECT_EQ(TokensOf("deletetoken ignored"), (Tokens{{1, 24}}));
    EXPECT_EQ(TokensOf("vehicletoken 7"), (Tokens{{4, 7}}));
    EXPECT_EQ(TokensOf("loctoken x"), (Tokens{{6, 0}}));
}

TEST(VoiceTokens, WithoutTheQueueTheCommandsDoNothingAndAnswerTrue)
{
    VoiceTokenQueue::Destroy();
    ASSERT_EQ(VoiceTokenQueue::GetInstance(), nullptr);
    // The answer is true although there is nowhere to put a token, and the last check shows that
    // the commands do not create the queue themselves.
    EXPECT_TRUE(CommandManager::GetInstance()->Execute("selecttoken 3"));
    EXPECT_TRUE(CommandManager::GetInstance()->Execute("postoken"));
    EXPECT_EQ(VoiceTokenQueue::GetInstance(), nullptr);
}

TEST(VoiceTokens, AWordThatBeginsASentenceEmptiesTheQueue)
{
    QueueGone gone;
    VoiceTokenQueue* queue = VoiceTokenQueue::Create();
    queue->Clear();
    CommandManager::GetInstance()->Execute("sendtoken");
    CommandManager::GetInstance()->Execute("maptoken");
    ASSERT_EQ(queue->Count(), 2);
    CommandManager::GetInstance()->Execute("gohometoken");
    // The two earlier tokens are gone and the new word stands alone at the head, rather than third
    // in the queue.
    ASSERT_EQ(queue->Count(), 1);
    EXPECT_EQ(queue->GetToken(0)->mValue, 3);
    // with exactly one token queued it does not
    CommandManager::GetInstance()->Execute("emptycartoken");
    EXPECT_EQ(queue->Count(), 2);
}

TEST(VoiceTokens, SelectAsksTheSentenceRuleOnceForEachTokenItPushes)
{
    QueueGone gone;
    VoiceTokenQueue* queue = VoiceTokenQueue::Create();
    queue->Clear();
    std::vector<std::pair<int32_t, int32_t>> asked; // (count, value of token 1)
    GetVoiceTokenHooks().wordSentence = [&asked](VoiceTokenQueue& q, const VoiceToken& head)
    {
        EXPECT_EQ(head.mValue, 2);
        // On the first call only the word is queued, so there is no token 1 and -1 is noted. On
        // the second the number 7 is there.
        const VoiceToken* number = q.GetToken(1);
        asked.emplace_back(q.Count(), number != nullptr ? number->mValue : -1);
        // Pending keeps the tokens for more input; Done at two tokens ends the sentence, which is
        // why the queue is empty at the end.
        return q.Count() == 2 ? VoiceResult::Done : VoiceResult::Pending;
    };
    EXPECT_TRUE(CommandManager::GetInstance()->Execute("selecttoken 7"));
    // The hook holds a reference to a local of this test, so it must be removed before the test
    // returns.
    GetVoiceTokenHooks() = VoiceTokenHooks();
    EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{1, -1}, {2, 7}}));
    EXPECT_EQ(queue->Count(), 0);
}

TEST(VoiceTokens, ASendToWordReleasesTheWaitingOrderOnceWhenItsSentenceEnds)
{
    QueueGone gone;
    VoiceTokenQueue* queue = VoiceTokenQueue::Create();
    queue->Clear();
    int32_t flushes = 0;
    GetVoiceTokenHooks().flushPendingOrders = [&flushes](bool) { ++flushes; };
    // Two tokens are queued first because a single one would not be cleared by the next sentence's
    // word.
    CommandManager::GetInstance()->Execute("sendtotoken");
    CommandManager::GetInstance()->Execute("maptoken");
    EXPECT_EQ(flushes, 0);
    // select begins a new sentence: the send-to word goes
    CommandManager::GetInstance()->Execute("selecttoken 3");
    EXPECT_EQ(flushes, 1);
    // This clears the queue again, but the send-to word has already left it, so the count stays at
    // 1.
    CommandManager::GetInstance()->Execute("gohometoken");
    EXPECT_EQ(flushes, 1);
    GetVoiceTokenHooks() = VoiceTokenHooks();
}

// Lines from the recogniser go through RunVoiceTokenLine, which looks at them before they reach
// the command system. Upper and lower case do not matter for the word.
TEST(VoiceTokens, TheRecogniserChannelAdmitsOnlyTokenCommands)
{
    QueueGone gone;
    VoiceTokenQueue* queue = VoiceTokenQueue::Create();
    queue->Clear();
    EXPECT_TRUE(IsVoiceTokenCommand(BLString("SelectToken")));
    EXPECT_FALSE(IsVoiceTokenCommand(BLString("set")));
    EXPECT_TRUE(RunVoiceTokenLine(BLString("SELECTTOKEN 4")));
    EXPECT_EQ(queue->Count(), 2);
    EXPECT_FALSE(RunVoiceTokenLine(BLString("set k7_devmode 1")));
    EXPECT_FALSE(RunVoiceTokenLine(BLString("quittoken$ listflags x")));
    // The first word is one that was admitted above, yet the line is refused: the rest of the line
    // counts too. The unchanged queue at the end shows that nothing of it ran.
    EXPECT_FALSE(RunVoiceTokenLine(BLString("selecttoken $k7_devmode")));
    EXPECT_FALSE(RunVoiceTokenLine(BLString("listflags x")));
    EXPECT_EQ(queue->Count(), 2);
}

TEST(WeatherCommand, FogIntensityReachesTheSceneWithinItsRange)
{
    // With no scene made yet the command still answers true.
    EXPECT_TRUE(CommandManager::GetInstance()->Execute("weather_setfogintensity 1.5"));
    EScene* scene = EScene::Create();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(CommandManager::GetInstance()->Execute("weather_setfogintensity 1.5"));
    EXPECT_FLOAT_EQ(scene->GetFogIntensity(), 1.5f);
    // the scene's fog takes it: on, complete at 5,000 / 1.5 units
    EXPECT_EQ(scene->GetFog().GetMode(), 1);
    // The fade is 0.5 divided by the intensity, here one third, so a higher intensity gives a
    // smaller value.
    EXPECT_FLOAT_EQ(scene->GetFog().GetFade(), 0.5f / 1.5f);
    // Values above the range are cut to its upper end, 7 to 2. A word that is not a number gives
    // 0, which also turns the fog's mode off.
    CommandManager::GetInstance()->Execute("weather_setfogintensity 7");
    EXPECT_FLOAT_EQ(scene->GetFogIntensity(), 2.0f);
    EXPECT_TRUE(CommandManager::GetInstance()->Execute("weather_setfogintensity fog"));
    EXPECT_EQ(scene->GetFogIntensity(), 0.0f);
    EXPECT_EQ(scene->GetFog().GetMode(), 0);
    EScene::Destroy();
}

TEST(StartupRegistrations, TheVariableExistsWithItsDefault)
{
    // Compares addresses: the name must lead to this very variable, not to another one with an
    // equal value.
    EXPECT_EQ(ConfigManager::GetInstance()->FindVar("k7_voicecamctrl"), &k7_voicecamctrl);
    EXPECT_FALSE(k7_voicecamctrl.GetBool());
    EXPECT_EQ(UserTextureFontName.Length(), 0);
}

TEST(ExitHolders, StandInTheirFixedOrderOfDefinition)
{
    // process end runs them from the last to the first
    const struct
    {
        void (*destroyAtExit)();
        const char* name;
    } kExpected[] = {
        {ECommandManager::DestroyAtExit, "command manager"},
        {EModManager::DestroyAtExit, "modification manager"},
        {EPrototypeManager::DestroyAtExit, "prototype manager"},
        {TgaImageCache::DestroyAtExit, "TGA image cache"},
        {Conditions::DestroyAtExit, "conditions list"},
        {ERouteFinder::DestroyAtExit, "route finder"},
        {ETerrainTable::DestroyAtExit, "terrain-type table"},
        {ECampaignProgress::DestroyAtExit, "campaign progress"},
        {EAwards::DestroyAtExit, "award table"},
        {EAchievements::DestroyAtExit, "achievements table"},
        {EMusicManager::DestroyAtExit, "music manager"},
        {SpawnPointRegistry::DestroyAtExit, "spawn-point registry"},
        {SupervisorPlayer::DestroyAtExit, "supervisor player"},
        {EActionTypeRegistry::DestroyAtExit, "action type registry"},
        {VehicleFunctionFactory::DestroyAtExit, "vehicle equipment factory"},
        {EArchiveStringTable::DestroyAtExit, "archive string table"},
        {EGameSound::DestroyAtExit, "game sound front end"},
        {EWeatherStateMachine::DestroyAtExit, "weather-state machine"},
        {FileMapListCache::DestroyAtExit, "file and map list cache"},
        {GVerDaxLayer::DestroyAtExit, "version HTTP client"},
        {EVersionCheck::DestroyAtExit, "version query"},
        {NetPerformanceMonitor::DestroyAtExit, "performance overlay"},
        {MicrophoneCalibration::DestroyAtExit, "microphone input"},
        {VoiceTokenQueue::DestroyAtExit, "voice-token queue"},
        {DataChecksum::DestroyAtExit, "data checksum"},
    };
    const std::span<const ExitHolder> holders = GetExitHolders();
    // Stops here when the sizes differ, since the loop below uses the same index for both lists.
    ASSERT_EQ(holders.size(), std::size(kExpected));
    for (size_t i = 0; i < holders.size(); ++i)
    {
        // Comparing the functions as well as the names catches an entry whose label is right but
        // whose function belongs to another class.
        EXPECT_EQ(holders[i].destroyAtExit, kExpected[i].destroyAtExit) << i;
        EXPECT_STREQ(holders[i].name, kExpected[i].name) << i;
    }
}

TEST(ExitHolders, DeleteOnlyWhatTheShutdownLeftBehind)
{
    ASSERT_TRUE(GameApp_cl::CreateGameSystems());
    GameApp_cl::StartGame(BLWString());
    // made on demand and deleted by nothing but its holder
    EArchiveStringTable::Create();
    GameApp_cl::DestroyGameSystems();
    // These have to exist now; otherwise the null checks after the holders have run would prove
    // nothing.
    ASSERT_NE(MicrophoneCalibration::GetInstance(), nullptr);
    ASSERT_NE(VoiceTokenQueue::GetInstance(), nullptr);
    ASSERT_NE(EArchiveStringTable::GetInstance(), nullptr);
    // the game controller made the sound front end; only its holder deletes it
    ASSERT_NE(EGameSound::GetInstance(), nullptr);
    ASSERT_TRUE(EScene::IsDestroyed());
    // made on first use, during static initialisation
    ASSERT_NE(EActionTypeRegistry::GetExisting(), nullptr);

    // a singleton made again after the shutdown's Destroy is the holder's
    // to delete; the others keep their flag and the holders leave them be
    EMusicManager::Create();
    RunExitHolders();
    EXPECT_EQ(MicrophoneCalibration::GetInstance(), nullptr);
    EXPECT_EQ(VoiceTokenQueue::GetInstance(), nullptr);
    EXPECT_EQ(EArchiveStringTable::GetInstance(), nullptr);
    EXPECT_EQ(EGameSound::GetInstance(), nullptr);
    EXPECT_EQ(EMusicManager::GetInstance(), nullptr);
    EXPECT_EQ(EActionTypeRegistry::GetExisting(), nullptr);
    // The flag is checked besides the null pointer, because it is what makes a second run pass
    // over the singleton.
    EXPECT_TRUE(MicrophoneCalibration::IsDestroyed());
    EXPECT_TRUE(EMusicManager::IsDestroyed());
    // process end runs them once more: every flag is set, nothing is deleted twice
    RunExitHolders();
    EXPECT_EQ(VoiceTokenQueue::GetInstance(), nullptr);
}
