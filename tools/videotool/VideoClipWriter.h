#pragma once
// Small Ogg clips for the video player's tests and the sample data: a
// Theora picture stream, a Vorbis sound stream or both, pages interleaved by
// time. Frame n is grey at the luma level FrameLuma(n), so a test can tell
// which frame it sees, or (with mBands) four upright colour bands from left
// to right, the same in every frame; the sound is a 440 Hz tone.

#include <cstdint>
#include <string>

namespace videoclip
{

constexpr int kBaseLuma = 40;
constexpr int kLumaStep = 5;

enum class Chroma
{
    k420,
    k444,
};

struct ClipSpec
{
    bool mVideo = true;
    bool mAudio = true;
    int mFrameWidth = 64; // a multiple of 16
    int mFrameHeight = 48;
    int mPicX = 0; // the picture inside the frame; 0 width = the whole frame
    int mPicY = 0;
    int mPicWidth = 0;
    int mPicHeight = 0;
    Chroma mChroma = Chroma::k420;
    int mFps = 25;
    int mFrames = 25;
    int mRate = 22050;
    int mChannels = 2;
    float mAudioSeconds = 1.0f;
    float mAmplitude = 0.5f;
    bool mBands = false;
};

// The bands of a banded clip, left to right, as full-range RGB.
constexpr unsigned char kBandColours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// The clip's bytes; empty when an encoder refused the settings.
std::string EncodeClip(const ClipSpec& spec);
// Writes the clip (cut to `keepBytes` when that is above 0); false on failure.
bool WriteClip(const std::string& path, const ClipSpec& spec, size_t keepBytes = 0);

// The luma level of frame n.
inline int FrameLuma(int n)
{
    return kBaseLuma + n % 32 * kLumaStep;
}

} // namespace videoclip
