// The text figure: 2,000 glyphs drawn every frame through the text manager
// (40 texts of 50 characters on four layers, with colour markup), the
// frame's flush and the bitmap manager's overlay pass; the time and the heap
// allocations of a frame in steady state, the drawing alone and with the
// overlay that hands the quads to the kit.

#include "AllocationCounter.h"
#include "BenchWorld.h"
#include "WorldBenchRuns.h"

#include "ge_baselib/BLKitFiles.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTexture.h"
#include "render/BitmapManager.h"
#include "render/TextManager.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace worldbench
{

namespace
{

constexpr int32_t kTexts = 40;
constexpr int32_t kGlyphsPerText = 50;
// These frames run before any counter is read, so buffers that grow and resources that load on
// first use are paid for here and do not show up in the averages over kFrames.
constexpr int32_t kWarmFrames = 20;
constexpr int32_t kFrames = 500;

// A ".def" font of the characters 32 .. 126 in cells of 8 x 16 and its page
// (a DDS header is all the headless kit reads of a picture).
std::vector<uint8_t> BenchFont()
{
    std::vector<uint8_t> bytes;
    for (int32_t code = 32; code < 127; ++code)
    {
        // The cells run 16 to a row. Code 65 is cell 33, so column 1 and row 2: left 8, top 32,
        // right 16, bottom 48. The 95 characters fill six rows, 96 pixels high, which fits the
        // page of 128 x 128.
        const int32_t cell = code - 32;
        const int32_t left = (cell % 16) * 8;
        const int32_t top = (cell / 16) * 16;
        // Each character is five 16-bit values, low byte first, so ten bytes a record and 950
        // bytes for the font.
        for (const int32_t v : {code, left, top, left + 8, top + 16})
        {
            bytes.push_back(static_cast<uint8_t>(v & 0xFF));
            bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        }
    }
    return bytes;
}

std::vector<uint8_t> BenchPage()
{
    // 128 bytes are the four of the magic word and the 124 of the DDS header. Fields that are not
    // set below stay zero, and no pixel data follows.
    std::vector<uint8_t> b(128, 0);
    const auto put = [&b](size_t at, uint32_t v)
    {
        for (int k = 0; k < 4; ++k)
            b[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
    };
    b[0] = 'D';
    b[1] = 'D';
    b[2] = 'S';
    b[3] = ' ';
    // The header's own size at offset 4, then the height at 12 and the width at 16. The size must
    // match the extent that BenchFont lays its cells out for.
    put(4, 124);
    put(12, 128);
    put(16, 128);
    return b;
}

// The format must take exactly one double. Text beyond 63 characters is cut off, not overflowed.
std::string TextFormat(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Averages for one frame: the total of the measured loop divided by kFrames.
struct FrameCost
{
    double microseconds = 0.0;
    double cpuMicroseconds = 0.0;
    double allocations = 0.0;
};

// Runs the same frame with or without the overlay pass, so the difference between two calls is the
// cost of that pass. The text manager must exist, and with an overlay the bitmap manager too.
FrameCost Measure(kit::Renderer* overlay)
{
    TextManager& texts = *TextManager::GetInstance();
    const BLWString line(u"\u00A7(1)Vantorix\u00A7(-1) 4100 - unit 12 reports: fire under control.");
    const auto frame = [&]()
    {
        texts.SetFont(BLWString(u"bench:Fonts/bench"));
        texts.SetTextHeight(16.0f);
        // Lines are 18 units apart from 10 down, so the last starts at 712, inside the height of
        // 768. The remainder by four puts ten texts on each layer.
        for (int32_t i = 0; i < kTexts; ++i)
            texts.DrawText(10.0f, 10.0f + 18.0f * static_cast<float>(i), i % 4, 0.0f, 0.0f, 0.0f, 1024.0f,
                           768.0f, line);
        texts.Flush();
        if (overlay != nullptr)
        {
            BitmapManager::GetInstance()->DrawAll(*overlay);
            overlay->UpdateScreen();
        }
    };
    for (int32_t i = 0; i < kWarmFrames; ++i)
        frame();
    // Read after the warm frames and before the stopwatch starts, so that neither the warm-up nor
    // this call falls into the measured span.
    const int64_t allocationsBefore = AllocationCount();
    const Stopwatch watch;
    for (int32_t i = 0; i < kFrames; ++i)
        frame();
    FrameCost cost;
    cost.microseconds = watch.WallSeconds() * 1.0e6 / kFrames;
    cost.cpuMicroseconds = watch.CpuSeconds() * 1.0e6 / kFrames;
    cost.allocations = static_cast<double>(AllocationCount() - allocationsBefore) / kFrames;
    return cost;
}

} // namespace

void MeasureTextDrawing(std::vector<Row>& rows)
{
    const std::vector<uint8_t> font = BenchFont();
    const std::vector<uint8_t> page = BenchPage();
    // The reader holds font and page by reference, so it must be replaced before this function
    // returns. Names other than these two are reported as not found.
    kit::SetFileReader(
        [&](const std::string& name, std::vector<uint8_t>& bytes)
        {
            if (name == "bench:Fonts/bench.def")
                bytes = font;
            else if (name == "bench:Fonts/bench.dds")
                bytes = page;
            else
                return false;
            return true;
        });
    // Remembers which managers were missing, so that the end destroys just those created here and
    // leaves a caller's own in place.
    const bool ownBitmaps = BitmapManager::GetInstance() == nullptr;
    const bool ownTexts = TextManager::GetInstance() == nullptr;
    if (ownBitmaps)
        BitmapManager::Create();
    if (ownTexts)
        TextManager::Create();
    TextManager::GetInstance()->SetPaletteColor(1,
                                                BLColor(uint8_t(255), uint8_t(0), uint8_t(0), uint8_t(255)));

    const FrameCost drawing = Measure(nullptr);
    kit::Renderer overlay;
    const FrameCost whole = Measure(&overlay);
    // Taken while the overlay still holds the last frame of the second measurement.
    const size_t quads = overlay.GetLastPresentedFrame().quads.size();

    if (ownTexts)
        TextManager::Destroy();
    if (ownBitmaps)
        BitmapManager::Destroy();
    // Puts the regular reader back before the locals behind the bench reader go away. The purge
    // then drops textures that nobody uses any more, such as a page read through it.
    InstallKitFileReader();
    kit::GetTextureManager().PurgeUnusedResources();

    const std::string counted = AllocationsCounted() ? "" : " (allocations not counted in this build)";
    rows.push_back({"8a. text: 2,000 glyphs drawn and flushed a frame",
                    TextFormat("%.1f us CPU", drawing.cpuMicroseconds) +
                        TextFormat(" (%.1f us wall)", drawing.microseconds),
                    "-", "-", "40 texts of 50 characters on 4 layers, colour markup"});
    // The verdict compares the exact average, not the printed text: one allocation in 500 frames
    // is 0.002, which prints as 0.00 and still misses the goal.
    rows.push_back({"8b. text: heap allocations a frame, drawing and flush",
                    TextFormat("%.2f", drawing.allocations), "0",
                    AllocationsCounted() && drawing.allocations == 0.0 ? "met" : "missed",
                    "steady state" + counted});
    rows.push_back({"8c. text: with the overlay pass into the kit's frame record",
                    TextFormat("%.1f us CPU", whole.cpuMicroseconds) +
                        TextFormat(" (%.1f us wall)", whole.microseconds) +
                        TextFormat(", %.2f allocations", whole.allocations),
                    "-", "-",
                    TextFormat("%.0f quads a frame; the kit's record keeps its own copies", double(quads))});
}

} // namespace worldbench
