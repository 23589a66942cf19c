#pragma once
// The audio manager that plays samples and streams. No sample reaches the
// sound device yet: the manager counts its per-frame updates and its sample
// groups have nothing to stop.

// the audio layer's start, frame step and end, which the manager's users call
#include "audio/AudioInit.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

class AManager : public BLSingleton<AManager>
{
public:
    // The audio start-up's step: marks the manager initialised; true.
    bool Init()
    {
        mInitialized = true;
        return true;
    }
    // When initialised: releases every stream and sample and clears the mark.
    void Shutdown() { mInitialized = false; }
    bool IsInitialized() const { return mInitialized; }
    // The per-frame update; false would end the frame's later steps.
    bool Update();
    // The sample groups stopped at shutdown.
    void StopGroup(int32_t group);
    int32_t GetUpdateCount() const { return mUpdates; }
    // Stops and releases every playing channel; counted, as none plays.
    void StopAllChannels() { mChannelStops += 1; }
    int32_t GetChannelStopCount() const { return mChannelStops; }
    // Pauses every playing sound and resumes the paused ones; only the
    // state is kept, as none plays.
    void PauseAll() { mPaused = true; }
    void ResumeAll() { mPaused = false; }
    bool IsPaused() const { return mPaused; }

    // Plays a 2-D sample under the handle and answers the handle. With no
    // output device nothing sounds: the last kSampleLogSize urls are kept,
    // oldest first.
    static constexpr size_t kSampleLogSize = 16;
    int32_t PlaySample2D(const BLWString& url, bool loop, int32_t handle);
    const std::deque<BLWString>& GetPlayedSamples() const { return mPlayedSamples; }

    // Whether the sample under the handle still plays. No output device
    // plays anything, so the answer comes from the installed query; without
    // one no sample plays.
    using SampleActiveQuery = std::function<bool(int32_t handle)>;
    bool IsSampleActive(int32_t handle) const { return mSampleActive && mSampleActive(handle); }
    void SetSampleActiveQuery(SampleActiveQuery query) { mSampleActive = std::move(query); }

    // The 3-D sound listener: its place and orientation (the facing axis in
    // the first column, up in the third).
    void SetListener(const kit::Vector& position, const kit::Matrix3& orientation)
    {
        mListenerPosition = position;
        mListenerOrientation = orientation;
    }
    const kit::Vector& GetListenerPosition() const { return mListenerPosition; }
    const kit::Matrix3& GetListenerOrientation() const { return mListenerOrientation; }

private:
    kit::Vector mListenerPosition;
    kit::Matrix3 mListenerOrientation;
    std::deque<BLWString> mPlayedSamples;
    SampleActiveQuery mSampleActive;
    int32_t mUpdates = 0;
    int32_t mChannelStops = 0;
    bool mPaused = false;
    bool mInitialized = false;
};
