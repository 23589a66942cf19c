/*
 * Averages frame rate and ping over the frames of a match and picks one warning from them and the
 * tick gauge. In Update a change of matchRunning resets everything, the warm-up then only advances
 * the clock, and later frames are judged until the first warning. OnTickRun and OnTickSkipped move
 * the gauge between these calls, during the warm-up too.
 */
#include "net/NetPerformanceMonitor.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/StringsMetaList.h"
#include "net/NetAppHooks.h"

#include <algorithm>

namespace
{

// The game's tick rate; 20, its default, before the game registered it.
float TicksPerSecond()
{
    const ConsoleVar* var = ConfigManager::GetInstance()->FindVar("k7_tickspersecond");
    return var != nullptr ? static_cast<float>(var->GetInt()) : 20.0f;
}

} // namespace

void NetPerformanceMonitor::Reset(double now)
{
    mStartTime = now;
    mLastTime = now;
    mFrameRate = kStartFrameRate;
    mPing = 0.0f;
    mWarmedUp = false;
    mTickGauge = 100.0f;
    mSkippedTicks = 0;
    mWarned = false;
}

void NetPerformanceMonitor::Update(const NetPerformanceSample& sample)
{
    if (sample.matchRunning != mActive)
    {
        Reset(sample.now);
        mActive = sample.matchRunning;
    }
    if (!mActive || mWarned)
        return;
    if (!mWarmedUp)
    {
        mLastTime = sample.now;
        mWarmedUp = sample.now - mStartTime > kWarmUpSeconds;
        return;
    }

    // The clamp prevents a division by zero and holds one frame's rate between 5 and 1000 per
    // second, so a single stall has a limited effect on the average.
    const float dt = std::clamp(static_cast<float>(sample.now - mLastTime), kMinStep, kMaxStep);
    mLastTime = sample.now;
    mFrameRate += sample.blend * (1.0f / dt - mFrameRate);
    mPing += sample.blend * (std::min(sample.ping, kMaxPing) - mPing);

    const char* id = nullptr;
    if (mTickGauge < kGaugeWarning)
        id = "ID_MULTIPLAYER_SERVERFPS_CLIENT";
    else if (mPing > kPingWarning)
        id = "ID_MULTIPLAYER_PING";
    const float ticks = TicksPerSecond();
    // Later checks replace earlier ones, so a low frame rate outranks the gauge and the ping. At
    // 20 ticks the host side warns below 15 frames per second, the client side below 20.
    if (sample.hostSide && ticks * 0.75f > mFrameRate)
        id = "ID_MULTIPLAYER_SERVERFPS_SERVER";
    if (sample.clientSide && ticks > mFrameRate)
        id = "ID_MULTIPLAYER_CLIENTFPS";
    if (id == nullptr)
        return;

    const BLWString text = StringsMetaList::GetInstance()->Lookup(BLWString(id));
    const NetAppHooks& hooks = GetNetAppHooks();
    if (hooks.showChatLine)
        hooks.showChatLine(BLWString(u"\u0001"), text);
    ConsolePrintf("!performance warning: %S", text.GetText() != nullptr ? text.GetText() : u"");
    mWarned = true;
}

void NetPerformanceMonitor::OnTickRun()
{
    mSkippedTicks = 0;
    mTickGauge += (100.0f - mTickGauge) * 0.01f;
}

void NetPerformanceMonitor::OnTickSkipped()
{
    ++mSkippedTicks;
    // Only the first nine skips in a row lower the gauge. Starting from 100 they bring it to about
    // 91.4, so one long pause alone does not reach the limit of 90.
    if (mSkippedTicks < kGaugeFallingTicks)
        mTickGauge += (0.0f - mTickGauge) * 0.01f;
}
