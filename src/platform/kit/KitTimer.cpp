/*
 * Turns readings of an injected or system clock into engine time: each Update takes the difference
 * from the last reading, clamps it at zero, scales it in slow motion and adds it to the sum.
 */
#include "platform/kit/KitTimer.h"

#include "platform/system/SysTime.h"

namespace kit
{

namespace
{

double SystemSeconds()
{
    return static_cast<double>(sys::PerformanceCounter()) / static_cast<double>(sys::PerformanceFrequency());
}

} // namespace

Timer::Timer()
{
    mOrigin = ReadClock();
    mLastReading = mOrigin;
}

double Timer::ReadClock() const
{
    return mSource ? mSource() : SystemSeconds();
}

void Timer::Init()
{
    mLastReading = ReadClock();
    mTime = 0.0;
    mDelta = 0.0f;
}

void Timer::Update()
{
    const double now = ReadClock();
    double step = now - mLastReading;
    mLastReading = now;
    if (step < 0.0)
        step = 0.0;
    if (mSlowMotion)
        step *= mSlowMotionScale;
    mDelta = static_cast<float>(step);
    mTime += step;
}

double Timer::GetTickCount() const
{
    return ReadClock() - mOrigin;
}

void Timer::SetClockSource(ClockSource source)
{
    mSource = std::move(source);
    // The new source may count from another zero, so the origin is read again before Init resets
    // the rest.
    mOrigin = ReadClock();
    Init();
}

Timer& GetTimer()
{
    static Timer timer;
    return timer;
}

} // namespace kit
