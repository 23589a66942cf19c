#include "app/StartupRegistrations.h"

#include "audio/VoiceTokenQueue.h"
#include "game/scene/EScene.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConfigManager.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

using Tokens = std::vector<std::pair<int32_t, int32_t>>;

Tokens TokensOf(const char* line)
{
    VoiceTokenQueue* queue = VoiceTokenQueue::Create();
    queue->Clear();
    EXPECT_TRUE(CommandManager::GetInstance()->Execute(line)) << line;
    Tokens out;
    for (int32_t i = 0; i < queue->Count(); ++i)
        out.emplace_back(queue->GetToken(i)->mKind, queue->GetToken(i)->mValue);
    return out;
}

struct QueueGone
{
    ~QueueGone() { VoiceTokenQueue::Destroy(); }
};

} // namespace

TEST(VoiceTokens, CommandsPushTheirTokens)
{
    QueueGone gone;
    EXPECT_EQ(TokensOf("selecttoken"), (Tokens{{1, 2}, {3, 0}}));
    EXPECT_EQ(TokensOf("selecttoken 12abc"), (Tokens{{1, 2}, {3, 12}}));
    EXPECT_EQ(TokensOf("postoken c12"), (Tokens{{2, 2}, {3, 12}}));
    EXPECT_EQ(TokensOf("postoken c"), (Tokens{{2, 2}, {3, 0}}));
    EXPECT_EQ(TokensOf("postoken c123"), (Tokens{{2, 2}, {3, 12}}));
    EXPECT_EQ(TokensOf("campostoken 3"), (Tokens{{7, 3}}));
    EXPECT_EQ(TokensOf("campostoken 4"), (Tokens{{7, 0}}));
    EXPECT_EQ(TokensOf("campostoken 0"), (Tokens{{7, 0}}));
    EXPECT_EQ(TokensOf("switchtoken FIRE"), (Tokens{{1, 5}}));
    EXPECT_EQ(TokensOf("switchtoken water"), Tokens{});
    EXPECT_EQ(TokensOf("deletetoken ignored"), (Tokens{{1, 24}}));
    EXPECT_EQ(TokensOf("vehicletoken 7"), (Tokens{{4, 7}}));
    EXPECT_EQ(TokensOf("loctoken x"), (Tokens{{6, 0}}));
}

TEST(VoiceTokens, WithoutTheQueueTheCommandsDoNothingAndAnswerTrue)
{
    VoiceTokenQueue::Destroy();
    ASSERT_EQ(VoiceTokenQueue::GetInstance(), nullptr);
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
    ASSERT_EQ(queue->Count(), 1);
    EXPECT_EQ(queue->GetToken(0)->mValue, 3);
    // with exactly one token queued it does not
    CommandManager::GetInstance()->Execute("emptycartoken");
    EXPECT_EQ(queue->Count(), 2);
}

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
    EXPECT_FALSE(RunVoiceTokenLine(BLString("selecttoken $k7_devmode")));
    EXPECT_FALSE(RunVoiceTokenLine(BLString("listflags x")));
    EXPECT_EQ(queue->Count(), 2);
}

TEST(WeatherCommand, FogIntensityReachesTheSceneWithinItsRange)
{
    EXPECT_TRUE(CommandManager::GetInstance()->Execute("weather_setfogintensity 1.5"));
    EScene* scene = EScene::Create();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(CommandManager::GetInstance()->Execute("weather_setfogintensity 1.5"));
    EXPECT_FLOAT_EQ(scene->GetFogIntensity(), 1.5f);
    CommandManager::GetInstance()->Execute("weather_setfogintensity 7");
    EXPECT_FLOAT_EQ(scene->GetFogIntensity(), 2.0f);
    EScene::Destroy();
}

TEST(StartupRegistrations, TheVariableExistsWithItsDefault)
{
    EXPECT_EQ(ConfigManager::GetInstance()->FindVar("k7_voicecamctrl"), &k7_voicecamctrl);
    EXPECT_FALSE(k7_voicecamctrl.GetBool());
    EXPECT_EQ(UserTextureFontName.Length(), 0);
}
