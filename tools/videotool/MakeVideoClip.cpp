// make_video_clip OUT.ogg [WIDTH HEIGHT FRAMES [audio|silent [ramp|bands]]]:
// writes a grey-ramp clip (or four colour bands) at 25 frames per second,
// with a 440 Hz tone unless "silent".
#include "VideoClipWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr,
                     "usage: make_video_clip OUT.ogg [WIDTH HEIGHT FRAMES [audio|silent [ramp|bands]]]\n");
        return 2;
    }
    videoclip::ClipSpec spec;
    if (argc >= 5)
    {
        spec.mFrameWidth = std::atoi(argv[2]);
        spec.mFrameHeight = std::atoi(argv[3]);
        spec.mFrames = std::atoi(argv[4]);
    }
    if (spec.mFrameWidth <= 0 || spec.mFrameHeight <= 0 || spec.mFrameWidth % 16 != 0 ||
        spec.mFrameHeight % 16 != 0 || spec.mFrames <= 0 || spec.mFrames > 100000)
    {
        std::fprintf(stderr, "make_video_clip: sizes must be positive multiples of 16\n");
        return 2;
    }
    spec.mAudio = !(argc >= 6 && std::strcmp(argv[5], "silent") == 0);
    spec.mBands = argc >= 7 && std::strcmp(argv[6], "bands") == 0;
    spec.mAudioSeconds = static_cast<float>(spec.mFrames) / static_cast<float>(spec.mFps);
    if (!videoclip::WriteClip(argv[1], spec))
    {
        std::fprintf(stderr, "make_video_clip: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
