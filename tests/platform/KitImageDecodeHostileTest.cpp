// Pictures whose headers promise more than the file holds: a DDS header of
// 128 bytes, a PNG of a few dozen bytes and a JPEG frame of 16384 x 16384
// with 8 x 8 pixels of data must be refused before the promised picture is
// allocated; a JPEG cut short is refused, not filled with grey. Genuine
// pictures of each kind still decode.

#include "KitTestPictures.h"

#include "platform/kit/KitImageDecode.h"
#include "support/AllocationMeter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace
{

// Each byte is its own index times 7, cut to eight bits, so a test can work out what any decoded
// byte must be: byte 21 is 147, byte 40 is 280 - 256 = 24. Alpha follows the same pattern.
std::vector<uint8_t> Png(int32_t width, int32_t height)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<uint8_t>(i * 7);
    const std::string bytes = kittest::PngBytes(width, height, rgba);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A grey JPEG of the size, every pixel `value`, or with `busy` a pattern
// that leaves much entropy-coded data.
std::vector<uint8_t> Jpeg(int32_t width, int32_t height, uint8_t value, bool busy = false)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error manager has to be in place before the compressor is created, since libjpeg reports
    // failures through it from the first call on.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0, libjpeg allocates the output itself and grows it as needed.
    // The caller owns it afterwards, hence the copy into a vector and the free at the end.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width), value);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height)
    {
        // Without `busy` the loop body never runs and the row keeps `value`. With it, x = 2 in row
        // 1 gives 74 + 91 = 165.
        for (int32_t x = 0; busy && x < width; ++x)
            row[static_cast<size_t>(x)] = static_cast<uint8_t>((x * 37 + info.next_scanline * 91) & 0xFF);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

// The JPEG with its frame header saying width x height.
std::vector<uint8_t> WithFrameSize(std::vector<uint8_t> jpeg, uint16_t width, uint16_t height)
{
    // The search starts behind the two-byte start marker, and i + 8 is the last byte written
    // below, so a match near the end can't write past the vector.
    for (size_t i = 2; i + 8 < jpeg.size(); ++i)
    {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0)
        {
            // length (2), precision (1), height (2), width (2)
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no baseline frame header";
    return jpeg;
}

// Most significant byte first, as PNG stores its numbers: 16384 (0x4000) becomes 00 00 40 00.
std::vector<uint8_t> Be32(uint32_t v)
{
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
}

// The genuine PNG with its header saying width x height (the header's CRC
// mended, so that libpng takes it).
std::vector<uint8_t> PngWithSize(std::vector<uint8_t> png, uint32_t width, uint32_t height)
{
    const std::vector<uint8_t> w = Be32(width);
    const std::vector<uint8_t> h = Be32(height);
    // Eight bytes of signature, four of chunk length and four of chunk type come before the width
    // at 16; the height follows at 20.
    std::copy(w.begin(), w.end(), png.begin() + 16);
    std::copy(h.begin(), h.end(), png.begin() + 20);
    // The CRC covers the chunk's type and its 13 data bytes, 17 from offset 12, and is stored
    // right behind them at 29. It must be computed after the new size is in place.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, png.data() + 12, 17));
    const std::vector<uint8_t> c = Be32(crc);
    std::copy(c.begin(), c.end(), png.begin() + 29);
    return png;
}

// Magic and header only, 128 bytes with no pixel data; callers append what their case needs. A
// null `fourCc` makes an uncompressed 32-bit picture, otherwise it must point to at least four
// characters.
std::vector<uint8_t> DdsHeader(uint32_t width, uint32_t height, const char* fourCc)
{
    std::vector<uint8_t> dds(128, 0);
    std::memcpy(dds.data(), "DDS ", 4);
    dds[4] = 124;
    for (int k = 0; k < 4; ++k)
    {
        // DDS numbers are little-endian, unlike PNG's, and the height comes before the width.
        dds[12 + static_cast<size_t>(k)] = static_cast<uint8_t>(height >> (8 * k));
        dds[16 + static_cast<size_t>(k)] = static_cast<uint8_t>(width >> (8 * k));
    }
    if (fourCc != nullptr)
    {
        dds[80] = 0x4;
        std::memcpy(&dds[84], fourCc, 4);
    }
    else
    {
        dds[80] = 0x40;
        dds[88] = 32;
    }
    return dds;
}

} // namespace

TEST(KitImageDecodeHostile, HeadersPromisingMoreThanTheFileHoldsAreRefusedWithinTheBound)
{
    const std::vector<uint8_t> jpeg = Jpeg(8, 8, 90);
    const std::vector<uint8_t> longJpeg = Jpeg(64, 64, 90, true);
    ASSERT_GT(longJpeg.size(), 2000u); // most of it entropy-coded data
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"DDS header of 16384 x 16384 DXT1, no blocks", DdsHeader(16384, 16384, "DXT1")},
        {"DDS header of 16384 x 16384 DXT5, one block",
         []
         {
             // One DXT5 block is 16 bytes and covers 4 x 4 pixels; the promised size would need
             // 4096 x 4096 of them.
             std::vector<uint8_t> d = DdsHeader(16384, 16384, "DXT5");
             d.resize(d.size() + 16, 0);
             return d;
         }()},
        {"DDS header of 16384 x 16384 32-bit, one pixel",
         []
         {
             std::vector<uint8_t> d = DdsHeader(16384, 16384, nullptr);
             d.resize(d.size() + 4, 0xFF);
             return d;
         }()},
        {"PNG of 8 x 8 saying 16384 x 16384", PngWithSize(Png(8, 8), 16384, 16384)},
        {"PNG of 8 x 8 saying 8 x 16384", PngWithSize(Png(8, 8), 8, 16384)},
        {"JPEG frame of 16384 x 16384 with 8 x 8 of data", WithFrameSize(jpeg, 16384, 16384)},
        {"JPEG of 64 x 64 cut in half",
         std::vector<uint8_t>(longJpeg.begin(),
                              longJpeg.begin() + static_cast<std::ptrdiff_t>(longJpeg.size() / 2))},
        {"JPEG without its last rows", std::vector<uint8_t>(longJpeg.begin(), longJpeg.end() - 100)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        kit::DecodedImage image;
        // A value no case promises, so that a refused decode which still touched the target would
        // show.
        image.width = 3;
        vxtest::AllocationMeter meter;
        // The name has no extension, so it gives no hint of the format.
        EXPECT_FALSE(kit::DecodeImage("x", c.bytes, image));
        if (vxtest::AllocationMeter::Available())
        {
            // 64 times the file plus 1 MiB: for the bare 128-byte DDS header that is 1,056,768
            // bytes, while 16384 x 16384 pixels of RGBA would take 1 GiB.
            EXPECT_LE(meter.Peak(), 64 * static_cast<int64_t>(c.bytes.size()) + (1 << 20));
        }
        EXPECT_EQ(image.width, 3); // the target is left as it was
    }
}

TEST(KitImageDecodeHostile, GenuinePicturesOfEveryKindStillDecode)
{
    // The same target serves all three decodes, so each one must replace the size and pixels of
    // the picture before it.
    kit::DecodedImage image;
    ASSERT_TRUE(kit::DecodeImage("a.png", Png(37, 21), image));
    EXPECT_EQ(image.width, 37);
    EXPECT_EQ(image.height, 21);
    // Byte 21 is the green of the sixth pixel in the top row, 147 by the pattern in Png.
    EXPECT_EQ(image.rgba[4 * 5 + 1], static_cast<uint8_t>((4 * 5 + 1) * 7));

    // a picture of one colour, whose data compresses very well
    ASSERT_TRUE(kit::DecodeImage("b.jpg", Jpeg(640, 480, 200), image));
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 480);
    ASSERT_EQ(image.rgba.size(), 640u * 480u * 4u);
    // The last pixel of the last row, which shows that the decode ran to the end. JPEG is lossy,
    // hence the tolerance; the alpha, absent from the file, must come out opaque.
    EXPECT_NEAR(image.rgba[4 * (640 * 479 + 639)], 200, 2);
    EXPECT_EQ(image.rgba[4 * (640 * 479 + 639) + 3], 255);

    std::vector<uint8_t> dds = DdsHeader(4, 4, "DXT1");
    // A single 8-byte DXT1 block is all that 4 x 4 pixels need; decoded they take 4 * 4 * 4 = 64
    // bytes.
    dds.resize(dds.size() + 8, 0);
    ASSERT_TRUE(kit::DecodeImage("c.dds", dds, image));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.rgba.size(), 64u);
}

// An interlaced PNG: its data is counted pass by pass.
TEST(KitImageDecodeHostile, InterlacedPngDecodes)
{
    // Neither side is a multiple of 8, the size of the Adam7 pattern, so the passes have partly
    // filled cells at the right and bottom edges.
    const int32_t w = 13;
    const int32_t h = 11;
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 0x5A);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> bytes;
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t n)
        {
            auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // These point into `rgba` and copy nothing, so both vectors must stay as they are until
    // png_write_png has returned.
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y)
        rows[static_cast<size_t>(y)] = rgba.data() + y * w * 4;
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);

    kit::DecodedImage image;
    ASSERT_TRUE(kit::DecodeImage("i.png", bytes, image));
    EXPECT_EQ(image.width, w);
    EXPECT_EQ(image.rgba, rgba);
    // cut inside its data, it is refused
    bytes.resize(bytes.size() - 30);
    // The closing IEND chunk takes 12 bytes and the CRC before it 4, so losing 30 reaches past
    // both into the image data's chunk.
    EXPECT_FALSE(kit::DecodeImage("i.png", bytes, image));
}
