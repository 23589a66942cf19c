#include "app/FrameTimes.h"

void FrameTimes::Measure(float now)
{
    if (firstFrame)
    {
        previousTime = now;
        firstFrame = false;
    }
    frameTime = now;
    frameDelta = frameTime - previousTime;
    previousTime = frameTime;

    if (frameDelta < kMaxRecordedDelta)
    {
        for (int32_t i = 0; i + 1 < kHistorySize; ++i)
            history[i] = history[i + 1];
        history[kHistorySize - 1] = frameDelta;
    }

    // the weight goes onto each sample before adding: the sum rounds
    // differently from a sum divided once, and the world step depends on it
    const float weight = 1.0f / static_cast<float>(kHistorySize);
    float average = 0.0f;
    float smooth = 0.0f;
    for (float h : history)
    {
        average += h * weight;
        smooth += (h < kSmoothCap ? h : kSmoothCap) * weight;
    }
    averageDelta = average;
    smoothDelta = smooth;
    totalTime += frameDelta;
    totalAverageTime += averageDelta;
}
