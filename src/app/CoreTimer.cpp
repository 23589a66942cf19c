/*
 * Measures time from an origin that the first Start takes from the chosen timer.
 */
#include "app/CoreTimer.h"

#include "ge_baselib/BLConsole.h"
#include "platform/kit/KitTimer.h"

CoreTimer::CoreTimer(kit::Timer* timer) : mTimer(timer != nullptr ? timer : &kit::GetTimer()) {}

void CoreTimer::Start()
{
    if (mMode == kModeNotStarted)
    {
        mOrigin = mTimer->GetTickCount();
        mMode = kModeEngineTicks;
    }
    ConsolePrintf("coretimer mode %d\n", mMode);
}

float CoreTimer::GetTime() const
{
    if (mMode != kModeEngineTicks)
        return 0.0f;
    // Subtracts in double and narrows afterwards, so large tick counts keep small differences.
    return static_cast<float>(mTimer->GetTickCount() - mOrigin);
}
