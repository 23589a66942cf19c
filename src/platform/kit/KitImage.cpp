/*
 * Paints a frame's recorded quads and triangles into an RGB buffer, packs such a buffer as BMP or
 * JPEG bytes, and writes bytes to disk. The painter turns each shape into a clipped range of
 * pixels, tests pixel centres and blends the colour over what is already there, so drawing order
 * matters. Both encoders first check that the buffer size matches width x height x 3 and leave the
 * output untouched if it does not. libjpeg reports fatal errors through a callback that must not
 * return, so the JPEG path leaves it with a long jump back into the encoder.
 */
#include "platform/kit/KitImage.h"

#include "platform/kit/KitRenderer.h"
#include "platform/system/SysFile.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace kit
{

namespace
{

struct Rgba
{
    float r, g, b, a;
};

// Red sits in the lowest byte and alpha in the highest. Colours stay in 0..255 while alpha is
// scaled to 0..1: 0x80FF0000 gives r 0, g 0, b 255, a about 0.502.
Rgba Unpack(uint32_t color)
{
    return Rgba{static_cast<float>(color & 0xFF), static_cast<float>((color >> 8) & 0xFF),
                static_cast<float>((color >> 16) & 0xFF), static_cast<float>((color >> 24) & 0xFF) / 255.0f};
}

// Does no bounds check: x and y must already be clipped to the image. Alpha in 0..1 keeps the mix
// within a byte, e.g. 200 over 100 at alpha 0.5 stores 150.
void Blend(Image& image, int32_t x, int32_t y, const Rgba& c)
{
    uint8_t* p = image.rgb.data() + (static_cast<size_t>(y) * image.width + x) * 3;
    const float channels[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
        p[i] = static_cast<uint8_t>(std::lround(channels[i] * c.a + p[i] * (1.0f - c.a)));
}

// Pixel centres inside [lo, hi), clamped to the image.
void PixelSpan(float lo, float hi, int32_t size, int32_t& first, int32_t& last)
{
    // Negated so that a NaN bound also ends here; 0..-1 makes the callers' loops run zero times.
    if (!(lo < hi))
    {
        first = 0;
        last = -1;
        return;
    }
    const float a = std::max(lo, 0.0f);
    const float b = std::min(hi, static_cast<float>(size));
    // A pixel i has its centre at i + 0.5. For 0.5..2.5 this gives first 0 and last 1: the centre
    // at 2.5 is left to the next span, so touching quads do not blend a shared pixel twice.
    first = static_cast<int32_t>(std::ceil(a - 0.5f));
    last = static_cast<int32_t>(std::ceil(b - 0.5f)) - 1;
    first = std::max(first, 0);
    last = std::min(last, size - 1);
}

// Twice the signed area of the triangle a, b, p: the sign tells on which side of the line a-b the
// point p lies, and zero means on it.
float Edge(float ax, float ay, float bx, float by, float px, float py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// libjpeg's own error exit ends the process; ours jumps back and fails.
struct JpegErrors
{
    // Must stay the first member: libjpeg only hands back a pointer to this part, and
    // JpegErrorExit casts it to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Takes the place of libjpeg's default output, which prints to stderr.
void JpegSilence(j_common_ptr /*info*/) {}

} // namespace

Image RasterizeOverlay(const FrameRecord& frame)
{
    Image image;
    image.width = std::clamp(frame.width, 1, 8192);
    image.height = std::clamp(frame.height, 1, 8192);
    image.rgb.assign(static_cast<size_t>(image.width) * image.height * 3, 0);
    auto drawQuad = [&](const Quad2D& q)
    {
        if (q.renderTarget)
            return;
        const Rgba c = Unpack(q.color);
        int32_t x0, x1, y0, y1;
        PixelSpan(std::min(q.x1, q.x2), std::max(q.x1, q.x2), image.width, x0, x1);
        PixelSpan(std::min(q.y1, q.y2), std::max(q.y1, q.y2), image.height, y0, y1);
        // Both spans already lie inside the image, so the scissor can only narrow them and needs
        // no clamping of its own. Its far edges are exclusive: x2 = 10 makes 9 the last column.
        if (q.scissor.enabled)
        {
            // the pixels whose centres lie inside the scissor rectangle
            x0 = std::max(x0, static_cast<int32_t>(std::ceil(q.scissor.x1 - 0.5f)));
            x1 = std::min(x1, static_cast<int32_t>(std::ceil(q.scissor.x2 - 0.5f)) - 1);
            y0 = std::max(y0, static_cast<int32_t>(std::ceil(q.scissor.y1 - 0.5f)));
            y1 = std::min(y1, static_cast<int32_t>(std::ceil(q.scissor.y2 - 0.5f)) - 1);
        }
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                Blend(image, x, y, c);
    };
    auto drawTriangle = [&](const Triangle2D& t)
    {
        const Rgba c = Unpack(t.color);
        const float area = Edge(t.x[0], t.y[0], t.x[1], t.y[1], t.x[2], t.y[2]);
        // A degenerate triangle has to go here: with area 0 all three products below would be 0
        // and every pixel of its bounding box would pass.
        if (area == 0.0f || !std::isfinite(area))
            return;
        int32_t x0, x1, y0, y1;
        PixelSpan(std::min({t.x[0], t.x[1], t.x[2]}), std::max({t.x[0], t.x[1], t.x[2]}), image.width, x0,
                  x1);
        PixelSpan(std::min({t.y[0], t.y[1], t.y[2]}), std::max({t.y[0], t.y[1], t.y[2]}), image.height, y0,
                  y1);
        for (int32_t y = y0; y <= y1; ++y)
        {
            for (int32_t x = x0; x <= x1; ++x)
            {
                const float px = x + 0.5f;
                const float py = y + 0.5f;
                // Multiplying by the area cancels the winding. For (0,0), (4,0), (0,4) the area is
                // 16 and w0 at (0.5, 0.5) is 12 * 16; with the opposite winding both factors turn
                // negative and the product is the same.
                const float w0 = Edge(t.x[1], t.y[1], t.x[2], t.y[2], px, py) * area;
                const float w1 = Edge(t.x[2], t.y[2], t.x[0], t.y[0], px, py) * area;
                const float w2 = Edge(t.x[0], t.y[0], t.x[1], t.y[1], px, py) * area;
                if (w0 >= 0.0f && w1 >= 0.0f && w2 >= 0.0f)
                    Blend(image, x, y, c);
            }
        }
    };
    // free-form triangle lists carry textures this rasterizer does not read
    ForEachOverlayRecord(frame, drawQuad, drawTriangle, [](const TriangleList2D&) {});
    return image;
}

bool EncodeBmp(const Image& image, std::vector<uint8_t>& out)
{
    if (image.width < 1 || image.height < 1 ||
        image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3)
        return false;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in 16.
    const uint32_t rowBytes = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(image.height);
    const uint32_t fileSize = 54 + pixelBytes;
    // Zero filling also supplies the header fields not set below, among them the reserved ones and
    // compression 0 (none), and the row padding.
    out.assign(fileSize, 0);
    auto put32 = [&](size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, fileSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(image.width));
    put32(22, static_cast<uint32_t>(image.height));
    // One plane and 24 bits per pixel; both fields are two bytes wide, and their high bytes stay
    // zero.
    out[26] = 1;
    out[28] = 24;
    put32(34, pixelBytes);
    put32(38, 2835);
    put32(42, 2835);
    // A positive height in the header means bottom row first, so the rows are read from the end;
    // each pixel is swapped to blue, green, red.
    for (int32_t y = 0; y < image.height; ++y)
    {
        const uint8_t* src = image.rgb.data() + static_cast<size_t>(image.height - 1 - y) * image.width * 3;
        uint8_t* dst = out.data() + 54 + static_cast<size_t>(y) * rowBytes;
        for (int32_t x = 0; x < image.width; ++x)
        {
            dst[x * 3 + 0] = src[x * 3 + 2];
            dst[x * 3 + 1] = src[x * 3 + 1];
            dst[x * 3 + 2] = src[x * 3 + 0];
        }
    }
    return true;
}

bool EncodeJpeg(const Image& image, int32_t quality, std::vector<uint8_t>& out)
{
    if (image.width < 1 || image.height < 1 ||
        image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3)
        return false;
    jpeg_compress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegErrorExit;
    errors.manager.output_message = JpegSilence;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Has to be set before the first libjpeg call that can fail. The zeroed struct lets the
    // destroy call work even when creation itself failed.
    if (setjmp(errors.jump) != 0)
    {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    // libjpeg allocates the output buffer and leaves freeing it to the caller.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above and would overwrite a quality set
    // earlier, so the quality follows.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(image.rgb.data() +
                                            static_cast<size_t>(info.next_scanline) * image.width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Flushes the remaining data and sets the final buffer and size, so the copy must come after
    // it.
    jpeg_finish_compress(&info);
    out.assign(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return !out.empty();
}

bool WriteImageFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why)
{
    sys::File file;
    bool written = file.Open(path, sys::FileMode::Write) &&
                   file.Write(bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
    // Taken before closing, so that an open or write error takes precedence over one from Close.
    const int error = file.LastError();
    // Close stands on the left so that it runs even when the write failed.
    written = file.Close(written) && written;
    if (!written && why != nullptr)
    {
        const int number = error != 0 ? error : file.LastError();
        *why = number != 0 ? std::strerror(number) : "the file could not be written";
    }
    return written;
}

} // namespace kit
