#pragma once
// The kit's profiling display: shown or hidden, its current page, the
// frame-rate read-out and the named counters that subsystems register. The
// active backend draws it; headless it is state.

#include <cstdint>
#include <string>
#include <vector>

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

    // Registers a named counter and answers its id (0, 1, 2 ... in order of
    // registration).
    int32_t AddElement(const std::string& name);
    int32_t GetElementCount() const { return static_cast<int32_t>(mElements.size()); }
    // The counter's name; empty for an unknown id.
    std::string GetElementName(int32_t id) const;

private:
    std::vector<std::string> mElements;
    bool mShown = false;
    int32_t mPage = 0;
    bool mFrameRate = false;
};

Profiling& GetProfiling();

} // namespace kit
