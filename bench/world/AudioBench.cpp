// The audio figure: 64 sounds playing at once (as many as the sample
// channels hold; half of them 3-D at spread-out points, half 2-D), mixed by
// the sound layer at 44.1 kHz stereo in blocks of 1024 frames; the mixer's
// time for one second of sound and its heap allocations per block.

#include "AllocationCounter.h"
#include "BenchWorld.h"
#include "WorldBenchRuns.h"

#include "platform/sound/SoundDevice.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace worldbench
{

namespace
{

constexpr int32_t kChannels = 64;
constexpr uint32_t kRate = 44100;
constexpr uint32_t kBlockFrames = 1024;
// Length of sound timed, counted in sound time and not in wall time: the timed loop runs as fast
// as the mixer can go.
constexpr int32_t kSeconds = 20;

// The format must take exactly one double. The result is cut at 63 characters, as snprintf keeps
// the last byte for the terminator.
std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

void MeasureAudioMixing(std::vector<Row>& rows)
{
    snd::Result result = snd::kOk;
    std::unique_ptr<snd::Device> device = snd::Device::Open("null", &result);
    if (device == nullptr)
    {
        // Without a device the table still gets a 9a row, marked missed, but no 9b row.
        rows.push_back({"9a. audio: mixer time a second of sound, 64 channels", "-", "-", "missed",
                        "no null sound output"});
        return;
    }
    std::unique_ptr<snd::Buffer> primary;
    snd::BufferDesc primaryDesc;
    primaryDesc.mCaps = snd::kCapsPrimary;
    device->CreateBuffer(primaryDesc, primary);
    primary->SetFormat(snd::MakePcmFormat(2, kRate, 16));

    // one second of a tone at 22050 Hz mono 16-bit (the sample data's format)
    std::vector<std::unique_ptr<snd::Buffer>> buffers;
    for (int32_t i = 0; i < kChannels; ++i)
    {
        snd::BufferDesc desc;
        desc.mCaps = snd::kCapsVolume | snd::kCapsFrequency | (i % 2 == 0 ? snd::kCaps3D : 0u);
        desc.mFormat = snd::MakePcmFormat(1, 22050, 16);
        // 22050 samples of 2 bytes each make the 44100 bytes of one second.
        desc.mBytes = 44100;
        std::unique_ptr<snd::Buffer> buffer;
        // A buffer that cannot be made is left out, so the count in the 9a row's note may be below
        // 64.
        if (snd::Failed(device->CreateBuffer(desc, buffer)))
            continue;
        void* memory = nullptr;
        uint32_t bytes = 0;
        if (!snd::Failed(buffer->Lock(0, 0, &memory, &bytes, nullptr, nullptr, snd::kLockEntireBuffer)))
        {
            auto* samples = static_cast<int16_t*>(memory);
            // The step grows with the channel, so the channels differ in pitch: 0.05 radians a
            // sample is about 175 Hz for channel 0, and channel 1 has twice that.
            for (uint32_t k = 0; k < bytes / 2; ++k)
                samples[k] = static_cast<int16_t>(8000.0 * std::sin(0.05 * (i + 1) * k));
            buffer->Unlock(memory, bytes, nullptr, 0);
        }
        // The same parity test as for kCaps3D above, so a position is set just on the 3-D buffers.
        // They run along a line from the origin to (6200, 0, 3100) at channel 62.
        if ((i % 2) == 0)
            buffer->SetPosition({static_cast<float>(100 * i), 0.0f, static_cast<float>(50 * i)},
                                snd::kApplyImmediate);
        buffer->SetVolume(-600);
        buffer->Play(true);
        buffers.push_back(std::move(buffer));
    }

    std::vector<uint8_t> block;
    // Warm-up: the output vector grows to its size here, outside the figures, and is then reused
    // by the timed loop.
    for (int32_t warm = 0; warm < 20; ++warm)
        device->Render(kBlockFrames, block);
    // Rounded down to whole blocks: 20 * 44100 / 1024 gives 861.
    const int32_t blocks = static_cast<int32_t>(kSeconds * kRate / kBlockFrames);
    const int64_t allocationsBefore = AllocationCount();
    const Stopwatch watch;
    for (int32_t b = 0; b < blocks; ++b)
        device->Render(kBlockFrames, block);
    // Both clocks and the allocation count are read before the row strings are built, so the
    // text's own allocations stay out of the figures.
    const double seconds = watch.WallSeconds();
    const double cpuSeconds = watch.CpuSeconds();
    const double perBlock = static_cast<double>(AllocationCount() - allocationsBefore) / blocks;
    // The sound really mixed, 861 * 1024 / 44100 = 19.99 seconds, is the divisor, and not
    // kSeconds.
    const double soundSeconds = static_cast<double>(blocks) * kBlockFrames / kRate;

    rows.push_back({"9a. audio: mixer time a second of sound, 64 channels at 44.1 kHz stereo",
                    Format("%.2f ms CPU", 1000.0 * cpuSeconds / soundSeconds) +
                        Format(" (%.2f ms wall)", 1000.0 * seconds / soundSeconds),
                    "-", "-", Format("%.0f channels playing", static_cast<double>(buffers.size()))});
    const bool counted = AllocationsCounted();
    // The goal is exactly zero: a single allocation in 861 blocks prints as 0.00 and still counts
    // as missed.
    rows.push_back({"9b. audio: heap allocations a mixed block of 1024 frames",
                    counted ? Format("%.2f", perBlock) : std::string("-"), "0",
                    counted ? (perBlock == 0.0 ? "met" : "missed") : "-",
                    counted ? "" : "not counted in this build"});
}

} // namespace worldbench
