#include "platform/kit/KitProfiling.h"

#include "platform/kit/KitRenderer.h"

#include <cstdio>

namespace kit
{

int32_t Profiling::AddElement(const std::string& name)
{
    mElements.push_back(name);
    return static_cast<int32_t>(mElements.size()) - 1;
}

std::string Profiling::GetElementName(int32_t id) const
{
    if (id < 0 || id >= GetElementCount())
        return std::string();
    return mElements[static_cast<size_t>(id)];
}

namespace
{

constexpr float kLineHeight = 12.0f;
constexpr float kLeft = 8.0f;
constexpr float kTop = 8.0f;

const char* const kPageTitles[Profiling::kPageCount] = {"frame", "contexts", "overlay", "lights"};

std::string Line(const char* format, double a, double b = 0.0)
{
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

} // namespace

void Profiling::Update(double now)
{
    ++mUpdates;
    if (!mStarted)
    {
        mStarted = true;
        mWindowStart = now;
        mWindowFrames = 0;
        return;
    }
    ++mWindowFrames;
    const double elapsed = now - mWindowStart;
    if (elapsed < kRateWindow)
        return;
    mRate = static_cast<float>(mWindowFrames / elapsed);
    mFrameMs = static_cast<float>(elapsed * 1000.0 / mWindowFrames);
    mWindowStart = now;
    mWindowFrames = 0;
}

void Profiling::AppendDisplay(FrameRecord& frame) const
{
    float y = kTop;
    auto add = [&](std::string text)
    {
        frame.texts.push_back(Text2D{kLeft, y, mColor, std::move(text)});
        y += kLineHeight;
    };
    if (mFrameRate)
        add(Line("%.1f fps", mRate));
    if (!mShown)
        return;
    char title[64];
    std::snprintf(title, sizeof title, "profiling %d/%d: %s", mPage + 1, kPageCount, kPageTitles[mPage]);
    add(title);
    switch (mPage)
    {
    case 0:
        add(Line("frame %.2f ms, %.1f fps", mFrameMs, mRate));
        break;
    case 1:
        add(Line("contexts drawn %.0f", static_cast<double>(frame.contexts.size())));
        break;
    case 2:
        add(Line("quads %.0f, texts %.0f", static_cast<double>(frame.quads.size()),
                 static_cast<double>(frame.texts.size())));
        break;
    default:
        add(Line("lights on %.0f", static_cast<double>(frame.lights)));
        break;
    }
}

Profiling& GetProfiling()
{
    static Profiling profiling;
    return profiling;
}

} // namespace kit
