#include "game/controller/ClientPacer.h"

#include <algorithm>

namespace
{

// A host that said nothing for this many full-speed ticks (paused, or a
// load) starts the measure afresh: the silence is no pace.
constexpr double kSilenceTicks = 40.0;
// The shortest span, in full-speed ticks, a pace is measured over.
constexpr double kShortestSpan = 4.0;
constexpr int32_t kFewestSamples = 2;
// How much one tick away from the target lead changes the speed.
constexpr float kLeadGain = 0.5f;
constexpr float kSlowest = 0.05f;

} // namespace

void ClientPacer::Reset()
{
    mCount = 0;
    mNewest = -1;
    mOwed = 0.0;
    mAwaitingFirstReport = false;
}

void ClientPacer::NoteServerTick(int32_t tick)
{
    mAwaitingFirstReport = false;
    if (mCount > 0)
    {
        const Sample& last = mSamples[static_cast<size_t>(mNewest)];
        if (tick == last.tick)
            return;
        if (tick < last.tick || mOwed - last.owed > kSilenceTicks)
            mCount = 0;
    }
    mNewest = (mNewest + 1) % kSamples;
    mSamples[static_cast<size_t>(mNewest)] = Sample{mOwed, tick};
    mCount = std::min(mCount + 1, kSamples);
}

float ClientPacer::GetPace() const
{
    if (mCount < kFewestSamples)
        return -1.0f;
    const Sample& newest = mSamples[static_cast<size_t>(mNewest)];
    const Sample& oldest = mSamples[static_cast<size_t>((mNewest - mCount + 1 + kSamples) % kSamples)];
    const double span = newest.owed - oldest.owed;
    if (span < kShortestSpan)
        return -1.0f;
    return static_cast<float>(std::min(1.0, static_cast<double>(newest.tick - oldest.tick) / span));
}

float ClientPacer::GetFactor(int32_t lead) const
{
    const float measured = GetPace();
    const float pace = measured < 0.0f ? 1.0f : measured;
    const float steer = 1.0f + kLeadGain * static_cast<float>(kTargetLead - lead);
    return std::clamp(pace * steer, kSlowest, 1.0f);
}
