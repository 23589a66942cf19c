#pragma once
// The kit's profiling display: shown or hidden, its current page, the
// frame-rate read-out and the named counters that subsystems register. The
// application updates it once per frame; the renderer adds what it shows to
// every presented frame as 2D text, so any backend (the headless one too)
// draws or records it like other overlay output.

#include <cstdint>
#include <string>
#include <vector>

namespace kit
{

struct FrameRecord;

class Profiling
{
public:
    static constexpr int32_t kPageCount = 4;
    // the frame rate is averaged over at least this many seconds
    static constexpr double kRateWindow = 1.0;

    void Show() { mShown = true; }
    void Hide() { mShown = false; }
    bool IsShown() const { return mShown; }
    // Pages wrap around.
    void NextPage() { mPage = (mPage + 1) % kPageCount; }
    void PreviousPage() { mPage = (mPage + kPageCount - 1) % kPageCount; }
    int32_t GetPage() const { return mPage; }
    void ToggleFrameRate() { mFrameRate = !mFrameRate; }
    bool IsFrameRateShown() const { return mFrameRate; }
    // RGBA, red in the lowest byte.
    void SetTextColor(uint32_t rgba) { mColor = rgba; }
    uint32_t GetTextColor() const { return mColor; }

    // One frame at the kit's unscaled time `now` (seconds): counts it and
    // renews the frame rate and frame time once a window has passed.
    void Update(double now);
    float GetFrameRate() const { return mRate; }
    int32_t GetUpdateCount() const { return mUpdates; }

    // Adds the display's lines to the frame: the frame-rate line when it is
    // switched on, the page's lines while the display is shown.
    void AppendDisplay(FrameRecord& frame) const;

    // Hidden, first page, no frame rate, no measurement. Registered counters
    // stay: their owners keep the ids for the whole run.
    void Reset()
    {
        std::vector<std::string> elements = std::move(mElements);
        *this = Profiling();
        mElements = std::move(elements);
    }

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
    uint32_t mColor = 0xFFFFFFFFu;
    int32_t mUpdates = 0;
    bool mStarted = false;
    double mWindowStart = 0.0;
    int32_t mWindowFrames = 0;
    float mRate = 0.0f;
    float mFrameMs = 0.0f;
};

Profiling& GetProfiling();

} // namespace kit
