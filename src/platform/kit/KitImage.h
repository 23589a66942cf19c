#pragma once
// Images the kit writes: a frame's recorded 2D layer painted into RGB
// pixels, and the BMP and JPEG encodings of the screenshot files.

#include <cstdint>
#include <string>
#include <vector>

namespace kit
{

struct FrameRecord;

struct Image
{
    int32_t width = 0;
    int32_t height = 0;
    // Top row first, 3 bytes per pixel: red, green, blue.
    std::vector<uint8_t> rgb;
};

// Paints the frame's quads and triangles in the order they were given (in
// their colours, blended by their alpha, textures left out; quads showing a
// render target are left out whole, as the headless backend draws nothing
// into targets) over black, at the frame's size clamped to 1 .. 8192 pixels
// each way.
Image RasterizeOverlay(const FrameRecord& frame);

// 24-bit uncompressed BMP, bottom row first. False for an empty image.
bool EncodeBmp(const Image& image, std::vector<uint8_t>& out);
// Baseline JPEG; the quality is clamped to 1 .. 100.
bool EncodeJpeg(const Image& image, int32_t quality, std::vector<uint8_t>& out);
// Writes the bytes to a file of the local disk, replacing it only once all
// bytes are written. After a failure why (when given) holds the system's
// reason.
bool WriteImageFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why = nullptr);

} // namespace kit
