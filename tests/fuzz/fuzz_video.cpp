// Videos (Ogg Theora with or without a Vorbis sound track, libtheora and
// libvorbis are Debian's) as the video player plays them, on the null sound
// output. The first byte's lowest bit leaves the sound track out, as the
// menus' backdrop does; the rest is the file. The player plays at most 200
// steps of 40 ms; every picture it hands on fits the frame it announced and
// the widest frame it accepts.

#include "FuzzSupport.h"
#include "audio/AudioInit.h"
#include "ge_baselib/BLFileSystem.h"
#include "ui/VideoPlayer.h"

#include <cstdio>
#include <cstdlib>

namespace
{

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void Start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    setenv("VX_SOUND_OUTPUT", "null", 1);
    if (!InitAudio())
        Fail("the audio layer does not start on the null output");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    Start();
    if (size == 0)
        return 0;
    // the player reads a file of the system: the device path resolved as
    // the video element resolves it
    const BLWString url =
        BLFileSystem::GetInstance()->TransformFilename(vxfuzz::PutFile("video.ogv", data + 1, size - 1));
    VideoPlayer player;
    uint64_t touched = 0;
    player.SetPlaneSink(
        [&player, &touched](int32_t plane, const uint8_t* pixels, int32_t width, int32_t height)
        {
            const int32_t wide = plane == 0 ? player.GetLumaWidth() : player.GetChromaWidth();
            const int32_t high = plane == 0 ? player.GetLumaHeight() : player.GetChromaHeight();
            if (plane < 0 || plane > 2 || width != wide || height != high || width < 0 || height < 0 ||
                static_cast<uint32_t>(width) > VideoPlayer::kMaxFrameSize ||
                static_cast<uint32_t>(height) > VideoPlayer::kMaxFrameSize)
                Fail("a picture plane outside its announced frame");
            // every byte of the plane is read, so a short plane shows
            for (int64_t i = 0; i < static_cast<int64_t>(width) * height; ++i)
                touched += pixels[i];
        });
    if (player.Open(url, (data[0] & 1) != 0))
    {
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
        player.GetPictureRect(x0, y0, x1, y1);
        if (!(x0 <= x1 && y0 <= y1))
            Fail("a picture rectangle turned inside out");
        for (int32_t step = 0; step < 200 && player.IsOpen(); ++step)
            player.Update(step == 0 ? 0.0f : 0.04f);
        (void)player.GetStatistics();
    }
    else if (player.IsOpen() || player.HasVideo())
        Fail("a refused video left open");
    player.Close();
    // keeps the sum alive
    if (touched == ~uint64_t{0})
        std::fprintf(stderr, "all ones\n");
    return 0;
}
