// The network performance monitor with an injected clock and blend factor:
// the warm-up, the three signs and the order in which their texts are
// chosen, the tick gauge's steps, and one warning per match.

#include "net/NetPerformanceMonitor.h"
#include "ge_baselib/ConsoleCapture.h"
#include "ge_baselib/ConsoleVar.h"
#include "net/NetAppHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

struct ChatLine
{
    std::u16string sender;
    std::string text;
};

// A text may hand out a null pointer from GetText, and building a std::string from null is
// undefined, so null becomes "". The narrowed copy sits in a local so that it outlives the read of
// its characters.
std::string Narrow(const BLWString& text)
{
    const BLString narrow = text.ToNarrow();
    return narrow.GetText() != nullptr ? narrow.GetText() : "";
}

class NetPerformanceMonitorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetNetAppHooks().showChatLine = [this](const BLWString& sender, const BLWString& text) {
            mChat.push_back({sender.GetText() != nullptr ? sender.GetText() : u"", Narrow(text)});
        };
    }
    // The hook installed in SetUp captures this fixture. Putting default hooks back keeps a later
    // test from calling into a destroyed object.
    void TearDown() override { GetNetAppHooks() = NetAppHooks(); }

    // Frames of the given length from the current time for the seconds.
    void Run(double seconds, double frame, float blend = 0.0f, float ping = 0.0f)
    {
        // The clock advances before the frame is sent, so the first sample lies one frame length
        // after the current time and the last may pass the end by less than one frame.
        const double end = mNow + seconds;
        while (mNow < end)
        {
            mNow += frame;
            Frame(blend, ping);
        }
    }
    void Frame(float blend = 0.0f, float ping = 0.0f)
    {
        NetPerformanceSample sample;
        sample.now = mNow;
        sample.blend = blend;
        sample.matchRunning = mMatch;
        sample.hostSide = mHost;
        // Exactly one side is set, so a case sees either the host's limits or the client's.
        sample.clientSide = !mHost;
        sample.ping = ping;
        mMonitor.Update(sample);
    }
    // Starts a match and waits out its warm-up with good frames.
    void StartMatch(bool host)
    {
        mHost = host;
        mMatch = true;
        // This frame at the current time lets the monitor see the match begin. The run after it
        // uses a blend of 0, which leaves the averages at their starting 50 fps and 0 ms, so a
        // test's own frames begin from known values.
        Frame();
        Run(30.5, 0.02);
        ASSERT_TRUE(mMonitor.IsWarmedUp());
    }
    // Lowers the gauge below the warning level without a long skipped run.
    void HoldTicksBack()
    {
        // One run of skipped ticks lowers the gauge by nine steps of 1% at most, to about 91.35.
        // The tick run between rounds ends the run at the cost of 1% of the gap, so three rounds
        // reach about 76.7.
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 9; ++j)
                mMonitor.OnTickSkipped();
            mMonitor.OnTickRun();
        }
        ASSERT_LT(mMonitor.GetTickGauge(), NetPerformanceMonitor::kGaugeWarning);
    }

    vxtest::ConsoleCapture mConsole;
    ConsoleVar mTicks{"k7_tickspersecond", 20};
    NetPerformanceMonitor mMonitor;
    std::vector<ChatLine> mChat;
    // Starting far from zero shows that the warm-up counts from the match's first frame: measured
    // from zero, it would be over at once.
    double mNow = 1000.0;
    bool mMatch = false;
    bool mHost = true;
};

TEST_F(NetPerformanceMonitorTest, NothingIsJudgedDuringTheFirstThirtySeconds)
{
    mMatch = true;
    Frame();
    HoldTicksBack();
    // The match begins at 1000.0 and the quarter-second frames end at 1030.0, the first step not
    // below 1029.9. Exactly thirty seconds therefore still count as warm-up, and the frame at
    // 1030.25 is the first one judged.
    Run(29.9, 0.25, 1.0f, 5000.0f);
    EXPECT_TRUE(mChat.empty());
    EXPECT_FALSE(mMonitor.IsWarmedUp());
    Run(0.5, 0.25, 1.0f, 5000.0f);
    EXPECT_EQ(mChat.size(), 1u) << "the first frame after the warm-up judges";
}

TEST_F(NetPerformanceMonitorTest, TheFrameRateWarningDependsOnTheSide)
{
    struct Case
    {
        bool host;
        double fps;
        const char* text; // null: no warning
    };
    // The rates sit on both sides of each limit: a host warns at 14 but not at 16, a client at 19
    // but not at 21. With a blend of 1 the average takes over the rate of the latest frame.
    const Case cases[] = {
        {true, 14.0, "ID_MULTIPLAYER_SERVERFPS_SERVER"}, {true, 16.0, nullptr},
        {false, 19.0, "ID_MULTIPLAYER_CLIENTFPS"},       {false, 21.0, nullptr},
        {false, 2.0, "ID_MULTIPLAYER_CLIENTFPS"},        {true, 1000.0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.host ? "host " : "client ") + std::to_string(c.fps));
        mChat.clear();
        // A frame outside a match clears the warning already given. Without it the next case would
        // stay silent, as a match warns once.
        mMatch = false;
        Frame();
        StartMatch(c.host);
        Run(1.0, 1.0 / c.fps, 1.0f);
        if (c.text == nullptr)
        {
            EXPECT_TRUE(mChat.empty());
            EXPECT_FALSE(mMonitor.HasWarned());
            continue;
        }
        ASSERT_EQ(mChat.size(), 1u);
        EXPECT_EQ(mChat[0].sender, u"\u0001");
        EXPECT_EQ(mChat[0].text, c.text);
        EXPECT_TRUE(mConsole.Has(std::string("!performance warning: ") + c.text));
    }
}

TEST_F(NetPerformanceMonitorTest, WithTheGameClocksFactorOfZeroOnlyTheTickGaugeWarns)
{
    StartMatch(false);
    // Frames of half a second and a ping of 5000 would both warn if they entered the averages. A
    // blend of 0 gives them no weight, while the gauge is fed by ticks and still warns afterwards.
    Run(5.0, 0.5, 0.0f, 5000.0f);
    EXPECT_TRUE(mChat.empty());
    EXPECT_FLOAT_EQ(mMonitor.GetFrameRateAverage(), 50.0f);
    EXPECT_FLOAT_EQ(mMonitor.GetPingAverage(), 0.0f);
    HoldTicksBack();
    Frame();
    ASSERT_EQ(mChat.size(), 1u);
    EXPECT_EQ(mChat[0].text, "ID_MULTIPLAYER_SERVERFPS_CLIENT");
}

TEST_F(NetPerformanceMonitorTest, TextsAreChosenInOrderWithTheFrameRateLast)
{
    struct Case
    {
        bool host;
        bool heldBack;
        float ping;
        double fps;
        const char* text;
    };
    // When several signs are bad the later choice replaces the earlier: the gauge wins over the
    // ping in the fourth case, and the frame rate wins over the gauge in the fifth and over the
    // ping in the last. A ping of 600 passes and 700 warns.
    const Case cases[] = {
        {true, false, 700.0f, 60.0, "ID_MULTIPLAYER_PING"},
        {true, false, 5000.0f, 60.0, "ID_MULTIPLAYER_PING"},
        {true, false, 600.0f, 60.0, nullptr},
        {true, true, 700.0f, 60.0, "ID_MULTIPLAYER_SERVERFPS_CLIENT"},
        {true, true, 0.0f, 10.0, "ID_MULTIPLAYER_SERVERFPS_SERVER"},
        {false, false, 700.0f, 10.0, "ID_MULTIPLAYER_CLIENTFPS"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.ping) + " ms, " + std::to_string(c.fps) + " fps");
        mChat.clear();
        mMatch = false;
        Frame();
        StartMatch(c.host);
        if (c.heldBack)
            HoldTicksBack();
        // A single frame at a blend of 1 is enough to set both averages, so the text comes from
        // one judgement with all signs present together.
        mNow += 1.0 / c.fps;
        Frame(1.0f, c.ping);
        EXPECT_LE(mMonitor.GetPingAverage(), NetPerformanceMonitor::kMaxPing);
        if (c.text == nullptr)
        {
            EXPECT_TRUE(mChat.empty());
            continue;
        }
        ASSERT_EQ(mChat.size(), 1u);
        EXPECT_EQ(mChat[0].text, c.text);
    }
}

TEST_F(NetPerformanceMonitorTest, TheGaugeFallsForNineSkippedTicksAndRecoversByOnePercentOfTheGap)
{
    // Eleven skips are counted but lower the gauge by nine steps only: 100 * 0.99^9 = 91.35. The
    // tick that runs then returns 1% of the missing 8.65, giving about 91.44, and clears the count
    // so that the next skip lowers the gauge again.
    for (int i = 0; i < 11; ++i)
        mMonitor.OnTickSkipped();
    EXPECT_EQ(mMonitor.GetSkippedTicks(), 11);
    EXPECT_NEAR(mMonitor.GetTickGauge(), 100.0 * std::pow(0.99, 9), 1e-3);
    EXPECT_NEAR(mMonitor.GetTickGauge(), 91.35, 0.01);
    const float before = mMonitor.GetTickGauge();
    mMonitor.OnTickRun();
    EXPECT_EQ(mMonitor.GetSkippedTicks(), 0);
    EXPECT_NEAR(mMonitor.GetTickGauge(), before + (100.0f - before) * 0.01f, 1e-4);
    mMonitor.OnTickSkipped();
    EXPECT_LT(mMonitor.GetTickGauge(), before + (100.0f - before) * 0.01f) << "a new run falls again";
}

TEST_F(NetPerformanceMonitorTest, OneWarningPerMatchAndANewMatchWarnsAgain)
{
    StartMatch(true);
    HoldTicksBack();
    Frame();
    // Ping and frame rate turn bad as well, yet the warning already given for the gauge holds back
    // any other text.
    Run(10.0, 0.3, 1.0f, 900.0f);
    EXPECT_EQ(mChat.size(), 1u);
    EXPECT_TRUE(mMonitor.HasWarned());

    mMatch = false;
    Frame();
    EXPECT_FALSE(mMonitor.HasWarned()) << "the end of a match resets";
    EXPECT_FLOAT_EQ(mMonitor.GetTickGauge(), 100.0f);
    // Forty seconds are longer than the warm-up, so this also shows that time outside a match does
    // not count towards it. The slow frames leave no trace either: the next match starts from an
    // average of 50 again.
    Run(40.0, 0.3, 1.0f, 900.0f);
    EXPECT_EQ(mChat.size(), 1u) << "nothing outside a match";

    StartMatch(true);
    EXPECT_EQ(mChat.size(), 1u);
    EXPECT_FLOAT_EQ(mMonitor.GetFrameRateAverage(), 50.0f);
    HoldTicksBack();
    Frame();
    EXPECT_EQ(mChat.size(), 2u);
}

} // namespace
