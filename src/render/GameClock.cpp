/*
 * Answers time from the installed core time source, or from a private sum while fixed stepping is
 * on. Advance moves that sum, so GetTime stays constant between two calls in this mode. The timer
 * handles read the core source directly and do not follow the fixed-step time.
 */
#include "render/GameClock.h"

#include "platform/kit/KitTimer.h"
#include "render/CoreTime.h"

namespace
{

double CoreSeconds()
{
    const ICoreTime* source = GetCoreTimeSource();
    return source ? source->GetCoreTime() : 0.0;
}

float FrameSeconds()
{
    const ICoreTime* source = GetCoreTimeSource();
    return source ? source->GetFrameDelta() : 0.0f;
}

} // namespace

double GameTimer::GetCoreTime() const
{
    return CoreSeconds();
}

int32_t GameTimer::GetCoreTimeMs() const
{
    return static_cast<int32_t>(CoreSeconds() * 1000.0);
}

float GameTimer::GetFrameTime() const
{
    return FrameSeconds();
}

int32_t GameTimer::GetFrameTimeMs() const
{
    return static_cast<int32_t>(FrameSeconds() * 1000.0);
}

GameClock::GameClock()
{
    kit::GetTimer().Init();
}

GameClock::~GameClock()
{
    for (GameTimer* t : mTimers)
        delete t;
    mTimers.Clear();
}

double GameClock::GetTime() const
{
    return mFixedStep ? mFixedTime : CoreSeconds();
}

bool GameClock::Advance()
{
    for (GameTimer* t : mTimers)
        t->Step();
    // The division is sound because mFixedStep is on only for a rate above 0. At rate 50, a time
    // of 12.0 becomes 12.02.
    if (mFixedStep)
        mFixedTime += 1.0 / mStepRate;
    return true;
}

void GameClock::SetFixedStep(double rate)
{
    if (rate > 0.0)
    {
        // Changing the rate while stepping keeps the accumulated time, so the clock does not jump
        // back to the core time.
        if (!mFixedStep)
            mFixedTime = CoreSeconds();
        mFixedStep = true;
    }
    else
    {
        mFixedStep = false;
    }
    mStepRate = rate;
}

GameTimer* GameClock::CreateTimer(int32_t /*intervalMs*/)
{
    GameTimer* t = new GameTimer();
    try
    {
        mTimers.PushBack(t);
    }
    catch (...)
    {
        delete t;
        throw;
    }
    return t;
}

void GameClock::DestroyTimer(GameTimer* timer)
{
    if (timer == nullptr)
        return;
    // Remove tells whether the list held the handle, so a second call with the same pointer
    // deletes nothing.
    if (mTimers.Remove(timer))
        delete timer;
}
