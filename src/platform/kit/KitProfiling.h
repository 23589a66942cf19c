#pragma once
// The kit's profiling display: shown or hidden, its current page, and the
// frame-rate read-out. The active backend draws it; headless it is state.

#include <cstdint>

namespace kit
{

class Profiling
{
public:
    static constexpr int32_t kPageCount = 4;

    void Show() { mShown = true; }
    void Hide() { mShown = false; }
    bool IsShown() const { return mShown; }
    // Pages wrap around.
    void NextPage() { mPage = (mPage + 1) % kPageCount; }
    void PreviousPage() { mPage = (mPage + kPageCount - 1) % kPageCount; }
    int32_t GetPage() const { return mPage; }
    void ToggleFrameRate() { mFrameRate = !mFrameRate; }
    bool IsFrameRateShown() const { return mFrameRate; }

private:
    bool mShown = false;
    int32_t mPage = 0;
    bool mFrameRate = false;
};

Profiling& GetProfiling();

} // namespace kit
