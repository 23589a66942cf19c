#include "platform/kit/KitImageDecode.h"

#include <png.h>
#include <squish.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
// after jpeglib.h, which it needs
#include <jerror.h>

namespace kit
{

namespace
{

TgaReader& InstalledTgaReader()
{
    static TgaReader reader;
    return reader;
}

bool SizeOk(int64_t w, int64_t h)
{
    return w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

uint32_t Be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The bytes of filtered image data (a filter byte before every row of every
// interlace pass) that a PNG of this header must inflate to; 0 for a header
// that is no PNG header.
uint64_t PngDataBytes(const uint8_t* header)
{
    const uint64_t width = Be32(header);
    const uint64_t height = Be32(header + 4);
    const uint32_t depth = header[8];
    const uint8_t colour = header[9];
    const bool interlaced = header[12] != 0;
    uint32_t channels = 0;
    switch (colour)
    {
    case 0:
    case 3:
        channels = 1;
        break;
    case 2:
        channels = 3;
        break;
    case 4:
        channels = 2;
        break;
    case 6:
        channels = 4;
        break;
    default:
        return 0;
    }
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16)
        return 0;
    const uint64_t bits = uint64_t(channels) * depth;
    const auto rows = [bits](uint64_t w, uint64_t h) -> uint64_t
    { return w == 0 || h == 0 ? 0 : h * (1 + (w * bits + 7) / 8); };
    if (!interlaced)
        return rows(width, height);
    // Adam7: each pass's first column and row, and its steps
    static const uint32_t kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    uint64_t total = 0;
    for (const auto& pass : kPass)
    {
        const uint64_t w = width > pass[0] ? (width - pass[0] + pass[2] - 1) / pass[2] : 0;
        const uint64_t h = height > pass[1] ? (height - pass[1] + pass[3] - 1) / pass[3] : 0;
        total += rows(w, h);
    }
    return total;
}

// Whether the file's IDAT chunks really inflate to the image data its header
// promises. libpng's simple reader wants the whole picture's memory before it
// reads a row; a header of a few bytes must not make it allocate a gigabyte.
bool PngDataPresent(const std::vector<uint8_t>& bytes)
{
    // the signature, then IHDR: length 13, the type, the 13 bytes, the CRC
    if (bytes.size() < 8 + 25 || Be32(&bytes[8]) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0)
        return false;
    const uint64_t needed = PngDataBytes(&bytes[16]);
    if (needed == 0)
        return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    uint8_t scratch[16384];
    uint64_t inflated = 0;
    bool ended = false;
    size_t at = 8;
    while (!ended && inflated < needed && bytes.size() - at >= 12)
    {
        const uint64_t length = Be32(&bytes[at]);
        if (length > bytes.size() - at - 12)
            break; // cut short
        const bool data = std::memcmp(&bytes[at + 4], "IDAT", 4) == 0;
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0)
            break;
        if (data)
        {
            z.next_in = const_cast<Bytef*>(&bytes[at + 8]);
            z.avail_in = static_cast<uInt>(length);
            // until the chunk is used up and its output drained
            while (inflated < needed)
            {
                z.next_out = scratch;
                z.avail_out = sizeof scratch;
                const int result = inflate(&z, Z_NO_FLUSH);
                inflated += sizeof scratch - z.avail_out;
                if (result == Z_STREAM_END || (result != Z_OK && result != Z_BUF_ERROR))
                {
                    ended = true;
                    break;
                }
                if (z.avail_out != 0)
                    break;
            }
        }
        at += 12 + static_cast<size_t>(length);
    }
    inflateEnd(&z);
    return inflated >= needed;
}

bool DecodePng(const std::vector<uint8_t>& bytes, DecodedImage& out)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    if (!SizeOk(image.width, image.height) || !PngDataPresent(bytes))
    {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    {
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int32_t>(image.width);
    out.height = static_cast<int32_t>(image.height);
    out.rgba = std::move(pixels);
    return true;
}

struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Messages stay quiet, but data that ends early fails the decode: libjpeg
// warns of the premature end (of the file, or of the scan's data where a
// marker follows too soon) and fills the rest of the picture with grey.
void JpegMessage(j_common_ptr info, int level)
{
    if (level < 0 && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER))
        JpegFail(info);
}

// libjpeg's working memory: a progressive or multi-scan file keeps the
// whole picture's coefficients, sized by its frame header alone, so it is
// held to what a file of this size can plausibly fill.
long JpegMemoryLimit(size_t fileBytes)
{
    constexpr uint64_t kPerFileByte = 256;
    constexpr uint64_t kFloor = 16u << 20;
    return static_cast<long>(std::min<uint64_t>(kPerFileByte * fileBytes + kFloor, 1u << 30));
}

// The picture being decoded: its rows are kept as they arrive, so a frame
// header that promises more than the file holds allocates only what came.
struct JpegTarget
{
    DecodedImage image;
};

bool JpegBegin(void* target, uint32_t w, uint32_t h)
{
    auto* t = static_cast<JpegTarget*>(target);
    if (!SizeOk(w, h))
        return false;
    t->image.width = static_cast<int32_t>(w);
    t->image.height = static_cast<int32_t>(h);
    t->image.rgba.clear();
    return true;
}

uint8_t* JpegRow(void* target, uint32_t row)
{
    auto* t = static_cast<JpegTarget*>(target);
    const size_t stride = static_cast<size_t>(t->image.width) * 4;
    const size_t need = (static_cast<size_t>(row) + 1) * stride;
    if (t->image.rgba.size() < need)
    {
        // doubling, never past the whole picture
        if (t->image.rgba.capacity() < need)
        {
            const size_t whole = static_cast<size_t>(t->image.height) * stride;
            t->image.rgba.reserve(std::min(whole, std::max(need, 2 * t->image.rgba.capacity())));
        }
        t->image.rgba.resize(need);
    }
    return t->image.rgba.data() + static_cast<size_t>(row) * stride;
}

// No C++ object with a destructor lives in the frame that longjmp leaves.
bool DecodeJpegRows(const std::vector<uint8_t>& bytes, jpeg_decompress_struct& info, JpegError& error,
                    JpegTarget* target)
{
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegMessage;
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = JpegMemoryLimit(bytes.size());
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    if (!SizeOk(info.image_width, info.image_height))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    if (!JpegBegin(target, info.output_width, info.output_height))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = JpegRow(target, info.output_scanline);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool DecodeJpeg(const std::vector<uint8_t>& bytes, DecodedImage& out)
{
    jpeg_decompress_struct info;
    JpegError error;
    JpegTarget target;
    if (!DecodeJpegRows(bytes, info, error, &target))
        return false;
    out = std::move(target.image);
    return true;
}

uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool DecodeDds(const std::vector<uint8_t>& bytes, DecodedImage& out)
{
    // "DDS " then the 124-byte header; the pixel format starts at 76
    if (bytes.size() < 128 || std::memcmp(bytes.data(), "DDS ", 4) != 0 || Le32(&bytes[4]) != 124)
        return false;
    const int64_t height = Le32(&bytes[12]);
    const int64_t width = Le32(&bytes[16]);
    if (!SizeOk(width, height))
        return false;
    const uint32_t flags = Le32(&bytes[80]);
    const uint8_t* fourCc = &bytes[84];
    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    const uint8_t* data = bytes.data() + 128;
    const size_t available = bytes.size() - 128;
    // the pixel data must be there before the picture is allocated
    DecodedImage image;
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    if (flags & 0x4)
    {
        int kind = 0;
        if (std::memcmp(fourCc, "DXT1", 4) == 0)
            kind = squish::kDxt1;
        else if (std::memcmp(fourCc, "DXT3", 4) == 0)
            kind = squish::kDxt3;
        else if (std::memcmp(fourCc, "DXT5", 4) == 0)
            kind = squish::kDxt5;
        else
            return false;
        const size_t blockBytes = (kind == squish::kDxt1) ? 8 : 16;
        if (available < ((w + 3) / 4) * ((h + 3) / 4) * blockBytes)
            return false;
        image.rgba.assign(w * h * 4, 0);
        squish::DecompressImage(image.rgba.data(), static_cast<int>(w), static_cast<int>(h), data, kind);
    }
    else if ((flags & 0x40) && Le32(&bytes[88]) == 32)
    {
        // uncompressed 32-bit with channel masks
        if (available < w * h * 4)
            return false;
        image.rgba.assign(w * h * 4, 0);
        const uint32_t masks[4] = {Le32(&bytes[92]), Le32(&bytes[96]), Le32(&bytes[100]), Le32(&bytes[104])};
        for (size_t i = 0; i < w * h; ++i)
        {
            const uint32_t pixel = Le32(data + i * 4);
            for (int c = 0; c < 4; ++c)
            {
                uint32_t value = 255;
                if (masks[c] != 0)
                {
                    uint32_t mask = masks[c];
                    uint32_t shift = 0;
                    while ((mask & 1u) == 0)
                    {
                        mask >>= 1;
                        ++shift;
                    }
                    value = ((pixel >> shift) & mask) * 255u / mask;
                }
                image.rgba[i * 4 + static_cast<size_t>(c)] = static_cast<uint8_t>(value);
            }
        }
    }
    else
    {
        return false;
    }
    out = std::move(image);
    return true;
}

bool DecodeTga(const std::string& name, const std::vector<uint8_t>& bytes, DecodedImage& out)
{
    const TgaReader& reader = InstalledTgaReader();
    if (!reader || bytes.size() < 18)
        return false;
    int32_t w = 0;
    int32_t h = 0;
    int32_t bits = 0;
    std::vector<uint8_t> pixels;
    if (!reader(name, w, h, bits, pixels) || !SizeOk(w, h) || (bits != 24 && bits != 32))
        return false;
    const size_t stride = static_cast<size_t>(bits / 8);
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (pixels.size() < count * stride)
        return false;
    // bit 5 of the descriptor: rows from the top; else from the bottom
    const bool topFirst = (bytes[17] & 0x20) != 0;
    DecodedImage image;
    image.width = w;
    image.height = h;
    image.rgba.resize(count * 4);
    for (size_t row = 0; row < static_cast<size_t>(h); ++row)
    {
        const size_t from = topFirst ? row : static_cast<size_t>(h) - 1 - row;
        for (size_t x = 0; x < static_cast<size_t>(w); ++x)
        {
            const uint8_t* s = &pixels[(from * static_cast<size_t>(w) + x) * stride];
            uint8_t* d = &image.rgba[(row * static_cast<size_t>(w) + x) * 4];
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = stride == 4 ? s[3] : 255;
        }
    }
    out = std::move(image);
    return true;
}

} // namespace

void SetTgaReader(TgaReader reader)
{
    InstalledTgaReader() = std::move(reader);
}

bool DecodeImage(const std::string& name, const std::vector<uint8_t>& bytes, DecodedImage& out)
{
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0)
        return DecodePng(bytes, out);
    if (bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        return DecodeJpeg(bytes, out);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "DDS ", 4) == 0)
        return DecodeDds(bytes, out);
    if (bytes.size() >= 18 && (bytes[2] == 2 || bytes[2] == 3) && bytes[1] == 0)
        return DecodeTga(name, bytes, out);
    return false;
}

} // namespace kit
