#include "platform/kit/KitImageDecode.h"

#include <png.h>
#include <squish.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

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

bool DecodePng(const std::vector<uint8_t>& bytes, DecodedImage& out)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    if (!SizeOk(image.width, image.height))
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

void JpegQuiet(j_common_ptr /*info*/, int /*level*/) {}

// No C++ object with a destructor lives in the frame that longjmp leaves.
bool DecodeJpegRows(const std::vector<uint8_t>& bytes, jpeg_decompress_struct& info, JpegError& error,
                    uint8_t* (*grow)(void*, int32_t, int32_t), void* target)
{
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegQuiet;
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    uint8_t* pixels =
        grow(target, static_cast<int32_t>(info.output_width), static_cast<int32_t>(info.output_height));
    if (pixels == nullptr)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = pixels + static_cast<size_t>(info.output_scanline) * info.output_width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

uint8_t* GrowImage(void* target, int32_t w, int32_t h)
{
    auto* image = static_cast<DecodedImage*>(target);
    if (!SizeOk(w, h))
        return nullptr;
    image->width = w;
    image->height = h;
    image->rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    return image->rgba.data();
}

bool DecodeJpeg(const std::vector<uint8_t>& bytes, DecodedImage& out)
{
    jpeg_decompress_struct info;
    JpegError error;
    DecodedImage image;
    if (!DecodeJpegRows(bytes, info, error, GrowImage, &image))
        return false;
    out = std::move(image);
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
    DecodedImage image;
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.rgba.assign(w * h * 4, 0);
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
        squish::DecompressImage(image.rgba.data(), static_cast<int>(w), static_cast<int>(h), data, kind);
    }
    else if ((flags & 0x40) && Le32(&bytes[88]) == 32)
    {
        // uncompressed 32-bit with channel masks
        if (available < w * h * 4)
            return false;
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
