// The game's start installs the network's seams: the controller's ticks
// reach the performance monitor, its warning becomes the interface's chat
// line, the frame steps the version check and the patch notice marks the
// check's notice as noticed; the shutdown empties them again.

#include "app/GameApp.h"
#include "game/controller/FrameHooks.h"
#include "game/controller/InputHooks.h"
#include "ge_baselib/ConsoleCapture.h"
#include "net/EVersionCheck.h"
#include "net/NetAppHooks.h"
#include "net/NetPerformanceMonitor.h"

#include <gtest/gtest.h>

TEST(NetworkWiring, TicksWarningsAndTheVersionCheckReachTheirOwners)
{
    ASSERT_TRUE(GameApp_cl::CreateGameSystems());
    GameApp_cl::StartGame(BLWString());
    vxtest::ConsoleCapture console;
    NetPerformanceMonitor* monitor = NetPerformanceMonitor::GetInstance();
    ASSERT_NE(monitor, nullptr);
    FrameHooks& frame = GetFrameHooks();
    ASSERT_TRUE(frame.noteTick && frame.updateNetQualityMeter && frame.updateVersionQuery);

    frame.updateNetQualityMeter();
    EXPECT_FALSE(monitor->IsActive()) << "no match runs";

    // a match starts (the monitor resets), then the controller's ticks are
    // held back
    NetPerformanceSample sample;
    sample.matchRunning = true;
    sample.now = 10.0;
    monitor->Update(sample);
    for (int run = 0; run < 3; ++run)
    {
        for (int i = 0; i < 9; ++i)
            frame.noteTick(false);
        frame.noteTick(true);
    }
    EXPECT_LT(monitor->GetTickGauge(), NetPerformanceMonitor::kGaugeWarning);
    for (const double now : {40.5, 40.6})
    {
        sample.now = now;
        monitor->Update(sample);
    }
    EXPECT_TRUE(monitor->HasWarned());
    EXPECT_TRUE(console.Has("QORInterface::ShowChatLine(\x01, ID_MULTIPLAYER_SERVERFPS_CLIENT)"));
    EXPECT_TRUE(console.Has("!performance warning: ID_MULTIPLAYER_SERVERFPS_CLIENT"));

    // without endpoints the check finishes at once and asks nobody
    EVersionCheck* check = EVersionCheck::GetInstance();
    ASSERT_NE(check, nullptr);
    check->Start();
    BLString address;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(frame.updateVersionQuery(&address));
    EXPECT_EQ(check->GetState(), EVersionCheck::kFinished);
    ASSERT_TRUE(GetInputHooks().resetVersionQuery);
    GetInputHooks().resetVersionQuery();
    EXPECT_TRUE(check->IsNoticed());

    GameApp_cl::DestroyGameSystems();
    EXPECT_FALSE(GetNetAppHooks().showChatLine);
    EXPECT_FALSE(GetFrameHooks().noteTick);
    EXPECT_FALSE(GetInputHooks().newestVersion);
}
