/*
 * Builds the binary inputs for the picture, model, file reader, font, sound and cursor targets and
 * hands each one to Seed under its target's name. MediaSeeds is the entry and runs the groups one
 * after another. The hand-made formats are put together in byte strings, mostly through PutLE and
 * PutBE, with sizes, offsets and checksums worked out from the parts already built, so a part must
 * be complete before the header that describes it is written. The groups share no state, and a
 * failed compression or JPEG encoding ends the program.
 */
#pragma once
// The seeds of the pictures, models, the kit's file reader and fonts
// (included once, by SeedWriter.cpp). Pictures and models come from the
// program's writers where it has one (JPEG), from the repository's sample
// data (DDS, TGA, glTF) and by hand (PNG, TGA, GLB and glTF files that the
// sample data lacks, a TrueType font).

#include "SeedWriter.h"
#include "ge_baselib/BLFile.h"
#include "platform/kit/KitImage.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace seeds
{

namespace media
{

// Appends the lowest bytes of the value, lowest first: 0x0102 in two bytes becomes 02 01. Higher
// bits are dropped without notice, and bytes may be at most 4, since a shift by 32 or more is
// undefined for this type.
inline void PutLE(std::string& out, uint32_t value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        out.push_back(static_cast<char>(value >> (8 * k)));
}

// The same with the highest byte first: 1000 in two bytes becomes 03 E8. Signed 16-bit values pass
// through a cast to uint16_t at the callers, so -400 becomes FE 70.
inline void PutBE(std::string& out, uint32_t value, int bytes)
{
    for (int k = bytes - 1; k >= 0; --k)
        out.push_back(static_cast<char>(value >> (8 * k)));
}

// --- pictures ---

// A PNG of the given rows (each with its filter byte first).
inline std::string Png(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour,
                       const std::string& rows, const std::string& palette = "")
{
    // Appends one chunk. The length counts the body alone, while the checksum covers the type and
    // the body; a reader that checks either rejects the chunk if they are mixed up.
    const auto chunk = [](std::string& out, const char* type, const std::string& body)
    {
        PutBE(out, static_cast<uint32_t>(body.size()), 4);
        const std::string typed = std::string(type, 4) + body;
        out += typed;
        PutBE(out,
              static_cast<uint32_t>(
                  crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))),
              4);
    };
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBE(header, width, 4);
    PutBE(header, height, 4);
    header.push_back(static_cast<char>(depth));
    header.push_back(static_cast<char>(colour));
    // Compression, filter and interlace method, all zero, which brings the header to its fixed 13
    // bytes.
    header.append(3, '\0');
    chunk(png, "IHDR", header);
    // The palette has to stand before the pixel data that refers to it.
    if (!palette.empty())
        chunk(png, "PLTE", palette);
    // compressBound gives the worst case. compress then writes the real size back into packedSize,
    // and the resize below cuts off the unused zeros, which would otherwise lie in the chunk
    // behind the stream.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                 reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size())) != Z_OK)
        std::exit(1);
    packed.resize(packedSize);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

// An uncompressed TGA: the header, an image-ID field, then the pixels.
inline std::string Tga(uint16_t width, uint16_t height, int bits, bool topDown, const std::string& id = "")
{
    std::string tga;
    // The length field is a single byte, so an image ID may have at most 255 characters.
    tga.push_back(static_cast<char>(id.size()));
    tga.push_back(0);
    tga.push_back(2);
    // Five bytes of colour map description and four of image origin, all unused here. With them
    // the header comes to 18 bytes.
    tga.append(9, '\0');
    PutLE(tga, width, 2);
    PutLE(tga, height, 2);
    tga.push_back(static_cast<char>(bits));
    // Bit 5 says that the first row is the top one; without it the rows run from the bottom up.
    tga.push_back(static_cast<char>(topDown ? 0x20 : 0));
    tga += id;
    // A pattern that wraps at 256, so neighbouring bytes differ: byte 6 is 222 and byte 7 is 259 -
    // 256 = 3.
    for (uint32_t i = 0; i < static_cast<uint32_t>(width) * height * static_cast<uint32_t>(bits / 8); ++i)
        tga.push_back(static_cast<char>(i * 37));
    return tga;
}

inline void ImageSeeds()
{
    std::string grey;
    // Each row is a filter byte of 0 and three pixels. The length is passed because the string
    // starts with a zero byte and would otherwise be empty.
    for (int row = 0; row < 2; ++row)
        grey += std::string("\0\x10\x80\xf0", 4);
    Seed("image", "png-grey", Png(3, 2, 8, 0, grey));
    std::string rgba;
    for (int row = 0; row < 2; ++row)
    {
        // The sub filter adds the pixel to the left, byte by byte modulo 256. The second pixel,
        // stored as 00 FF 00 80, stays so in row 0 but decodes to FF FF 00 7F in row 1.
        rgba.push_back(static_cast<char>(row)); // filters none and sub
        rgba += std::string("\xff\0\0\xff\0\xff\0\x80", 8);
    }
    Seed("image", "png-rgba", Png(2, 2, 8, 6, rgba));
    // Two bits per pixel: 0x1B is 00 01 10 11, so the four pixels use palette entries 0 to 3,
    // which are black, red, green and blue.
    Seed("image", "png-palette",
         Png(4, 1, 2, 3, std::string("\0\x1b", 2), std::string("\0\0\0\xff\0\0\0\xff\0\0\0\xff", 12)));
    // JPEG works in blocks of 8 x 8. The first size fills one block exactly, the second leaves
    // partly filled blocks at the right and bottom edges.
    for (const auto& [name, width, height] : {std::tuple{"jpeg-8x8", 8, 8}, std::tuple{"jpeg-17x9", 17, 9}})
    {
        kit::Image image;
        image.width = width;
        image.height = height;
        for (int i = 0; i < width * height; ++i)
        {
            image.rgb.push_back(static_cast<uint8_t>(i * 7));
            image.rgb.push_back(static_cast<uint8_t>(255 - i));
            image.rgb.push_back(static_cast<uint8_t>(i * 3));
        }
        std::vector<uint8_t> jpeg;
        if (!kit::EncodeJpeg(image, 75, jpeg))
            std::exit(1);
        Seed("image", name, std::string(jpeg.begin(), jpeg.end()));
    }
    Seed("image", "dds-kitsample", RepoBytes("data/data/textures/kitsample.dds"));
    Seed("image", "dds-contam", RepoBytes("data/data/textures/contam_atomic.dds"));
    Seed("image", "dds-firehose", RepoBytes("data/data/textures/firehose_c.dds"));
    Seed("image", "tga-sample", RepoBytes("data/media/Textures/Decals/sample_c.tga"));
    Seed("image", "tga24-bottomup", Tga(2, 2, 24, false));
    Seed("image", "tga32-topdown-id", Tga(3, 2, 32, true, "id!"));
}

// --- models and sequence sets ---

inline std::string Base64(const std::string& bytes)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        // The cast to uint8_t matters: where char is signed, a byte from 0x80 up would spread its
        // sign over the higher bits. Missing bytes of the last group count as zero and show as
        // '=': "M" alone gives "TQ==".
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            v |= static_cast<uint8_t>(bytes[i + 2]);
        out.push_back(kDigits[(v >> 18) & 63]);
        out.push_back(kDigits[(v >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? kDigits[v & 63] : '=');
    }
    return out;
}

inline std::string Floats(std::initializer_list<float> values)
{
    std::string out;
    // Copies the floats as they lie in memory. glTF wants little-endian data, so this relies on a
    // little-endian machine.
    for (float f : values)
        out.append(reinterpret_cast<const char*>(&f), sizeof f);
    return out;
}

inline void GltfSeeds()
{
    Seed("gltf", "crate", RepoBytes("data/data/models/objects/crate.model"));
    Seed("gltf", "civilian-skinned", RepoBytes("data/data/models/persons/civilian.model"));
    Seed("gltf", "adult-sequences", RepoBytes("data/data/models/persons/adult_anim.anim"));
    Seed("gltf", "liftarm", RepoBytes("data/data/models/objects/objectchildren/fgr_t_liftarm01.model"));

    // a triangle with a morph target and a weights animation, the buffer
    // embedded: positions (36 bytes), indices (6 + 2 padding), deltas (36),
    // key times (8), weights (8)
    std::string buffer = Floats({0, 0, 0, 1, 0, 0, 0, 1, 0});
    // The indices 0, 1, 2 as 16-bit words. The two padding bytes put the floats that follow at
    // offset 44, a multiple of 4 as glTF asks for float data.
    buffer += std::string("\0\0\1\0\2\0\0\0", 8);
    buffer += Floats({0, 0, 1, 0, 0, 1, 0, 0, 1});
    buffer += Floats({0, 1});
    buffer += Floats({0, 1});
    // The total length is computed, but the view offsets are literals and must follow any change
    // to the buffer above: 36 + 8 = 44, 44 + 36 = 80, 80 + 8 = 88, and 96 in all.
    const std::string morph =
        R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":)" + std::to_string(buffer.size()) +
        R"(,"uri":"data:application/octet-stream;base64,)" + Base64(buffer) +
        R"("}],"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6},)"
        R"({"buffer":0,"byteOffset":44,"byteLength":36},{"buffer":0,"byteOffset":80,"byteLength":8},)"
        R"({"buffer":0,"byteOffset":88,"byteLength":8}],"accessors":[)"
        R"({"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)"
        R"({"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"},)"
        R"({"bufferView":2,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,1],"max":[0,0,1]},)"
        R"({"bufferView":3,"componentType":5126,"count":2,"type":"SCALAR","min":[0],"max":[1]},)"
        R"({"bufferView":4,"componentType":5126,"count":2,"type":"SCALAR"}],)"
        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1,"targets":[{"POSITION":2}]}],)"
        R"("weights":[0],"extras":{"targetNames":["raise"]}}],"nodes":[{"mesh":0}],"scenes":[{"nodes":[0]}],)"
        R"("scene":0,"animations":[{"name":"raise","samplers":[{"input":3,"output":4,"interpolation":"STEP"}],)"
        R"("channels":[{"sampler":0,"target":{"node":0,"path":"weights"}}]}]})";
    Seed("gltf", "morph-weights", morph);

    // the same triangle's positions from the buffer file beside the input
    const std::string external =
        R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":96,"uri":"fuzz.bin"}],)"
        R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36}],"accessors":[)"
        R"({"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[-2,-2,-2],"max":[3,3,3]}],)"
        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],"nodes":[{"mesh":0,)"
        R"("children":[1]},{"name":"child","rotation":[0,0,0.7071,0.7071]}],"scenes":[{"nodes":[0]}]})";
    // The stated bounds of -2 to 3 are wider than the triangle, and the child node has a quarter
    // turn about z but no mesh.
    Seed("gltf", "external-buffer", external);

    // a binary file: the JSON chunk, then the binary chunk
    std::string json =
        R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":44}],"bufferViews":[{"buffer":0,"byteOffset":0,)"
        R"("byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],"accessors":[{"bufferView":0,)"
        R"("componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},{"bufferView":1,)"
        R"("componentType":5123,"count":3,"type":"SCALAR"}],"meshes":[{"primitives":[{"attributes":)"
        R"({"POSITION":0},"indices":1}]}],"nodes":[{"mesh":0}],"scenes":[{"nodes":[0]}],"scene":0})";
    // Chunks of a binary glTF end on multiples of 4. Spaces are harmless behind JSON, and they
    // must be added before the sizes below are taken.
    while (json.size() % 4 != 0)
        json.push_back(' ');
    // Positions, indices and padding: 36 + 6 + 2 = 44 bytes, the buffer length the JSON states and
    // already a multiple of 4.
    const std::string bin = buffer.substr(0, 44);
    std::string glb("glTF", 4);
    PutLE(glb, 2, 4);
    // The file header, then a header of 8 bytes before each chunk: 400 bytes of JSON would give 12
    // + 8 + 400 + 8 + 44 = 472.
    PutLE(glb, static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size()), 4);
    PutLE(glb, static_cast<uint32_t>(json.size()), 4);
    glb += "JSON";
    glb += json;
    PutLE(glb, static_cast<uint32_t>(bin.size()), 4);
    // The chunk type is four bytes with the zero included, which appending the bare literal would
    // lose.
    glb += std::string("BIN\0", 4);
    glb += bin;
    Seed("gltf", "binary-triangle", glb);
}

inline void KitFileSeeds()
{
    SeedEncodings("kitfile", "model", RepoBytes("data/data/models/objects/crate.model"));
    Seed("kitfile", "empty", "");
}

// --- fonts ---

// A TrueType font by hand: the tables a face needs (head, hhea, maxp, cmap
// with a byte-encoding subtable, loca, glyf, hmtx) and two glyphs, the empty
// .notdef and a square that 'A', 'B' and 0xC4 map to.
inline std::string TrueTypeFont()
{
    std::string glyf;
    // the square: one contour of four on-curve points, coordinates as words
    PutBE(glyf, 1, 2);
    // The bounding box: lowest x and y, then highest x and y.
    for (int v : {100, 0, 500, 700})
        PutBE(glyf, static_cast<uint32_t>(v), 2);
    PutBE(glyf, 3, 2); // end point of the contour
    PutBE(glyf, 0, 2); // no instructions
    for (int k = 0; k < 4; ++k)
        glyf.push_back(1); // on curve, both coordinates as words
    // Each coordinate is the step from the previous point, so x runs 100, 500, 500, 100 and y
    // below runs 0, 0, 700, 700.
    for (int x : {100, 400, 0, -400})
        PutBE(glyf, static_cast<uint16_t>(static_cast<int16_t>(x)), 2);
    for (int y : {0, 0, 700, 0})
        PutBE(glyf, static_cast<uint16_t>(static_cast<int16_t>(y)), 2);
    // The glyph's 34 bytes grow to 36. Its end must be even, because the short offsets below store
    // half the value.
    while (glyf.size() % 4 != 0)
        glyf.push_back(0);
    std::string loca;
    // One entry more than there are glyphs, as a glyph ends where the next begins. The entries 0,
    // 0, 18 make glyph 0 empty and give glyph 1 all 36 bytes.
    for (uint32_t offset : {0u, 0u, static_cast<uint32_t>(glyf.size())})
        PutBE(loca, offset / 2, 2);
    std::string head;
    PutBE(head, 0x00010000, 4); // version
    PutBE(head, 0x00010000, 4); // revision
    PutBE(head, 0, 4);          // checksum adjustment
    PutBE(head, 0x5F0F3CF5, 4);
    PutBE(head, 0x000B, 2); // flags
    PutBE(head, 1000, 2);   // units per em
    head.append(16, '\0');  // created, modified
    for (int v : {0, 0, 500, 700})
        PutBE(head, static_cast<uint32_t>(v), 2);
    PutBE(head, 0, 2); // mac style
    PutBE(head, 8, 2); // lowest readable size
    PutBE(head, 2, 2); // direction hint
    // Has to agree with the halved two-byte entries written to loca.
    PutBE(head, 0, 2); // short loca offsets
    PutBE(head, 0, 2); // glyph data format
    std::string hhea;
    PutBE(hhea, 0x00010000, 4);
    // The final 2 is the number of advance and bearing pairs in hmtx, one for each glyph.
    for (int v : {800, -200, 100, 600, 0, 0, 500, 1, 0, 0, 0, 0, 0, 0, 0, 2})
        PutBE(hhea, static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
    std::string maxp;
    PutBE(maxp, 0x00010000, 4);
    // Starts with two glyphs, then at most four points and one contour in a glyph, matching the
    // square.
    for (int v : {2, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0})
        PutBE(maxp, static_cast<uint32_t>(v), 2);
    std::string hmtx;
    // Pairs of advance width and left bearing; the square's bearing of 100 equals its lowest x.
    for (int v : {500, 0, 600, 100})
        PutBE(hmtx, static_cast<uint32_t>(v), 2);
    std::string cmap;
    PutBE(cmap, 0, 2);
    PutBE(cmap, 1, 2);
    PutBE(cmap, 0, 2); // Unicode
    PutBE(cmap, 3, 2); // the basic plane
    // Offset of the subtable: 4 bytes of table header and one record of 8.
    PutBE(cmap, 12, 4);
    PutBE(cmap, 0, 2);   // format 0
    // Six bytes of subtable header and 256 glyph numbers, one for each byte value.
    PutBE(cmap, 262, 2); // length
    PutBE(cmap, 0, 2);
    for (int c = 0; c < 256; ++c)
        cmap.push_back(c == 'A' || c == 'B' || c == 0xC4 ? 1 : 0);
    // Sorted by tag, since readers may search the directory by halving it; a new table belongs in
    // its alphabetical place.
    const std::vector<std::pair<const char*, std::string>> tables = {
        {"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea},
        {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp},
    };
    std::string font;
    PutBE(font, 0x00010000, 4);
    PutBE(font, static_cast<uint32_t>(tables.size()), 2);
    // These depend on the table count. The largest power of two within 7 is 4, so 4 * 16 = 64, its
    // exponent is 2, and the rest is 112 - 64 = 48. Eight tables would need 128 and 3.
    PutBE(font, 64, 2); // search range
    PutBE(font, 2, 2);  // entry selector
    PutBE(font, static_cast<uint32_t>(tables.size() * 16 - 64), 2);
    // The first body follows the directory: 12 + 16 * 7 = 124.
    uint32_t offset = static_cast<uint32_t>(12 + 16 * tables.size());
    std::string bodies;
    for (const auto& [tag, body] : tables)
    {
        uint32_t sum = 0;
        std::string padded = body;
        while (padded.size() % 4 != 0)
            padded.push_back(0);
        // Adds the table up as big-endian 32-bit words, wrapping on overflow. The padding above
        // guarantees four bytes for the last word.
        for (size_t i = 0; i < padded.size(); i += 4)
            sum += static_cast<uint32_t>(
                static_cast<uint8_t>(padded[i]) << 24 | static_cast<uint8_t>(padded[i + 1]) << 16 |
                static_cast<uint8_t>(padded[i + 2]) << 8 | static_cast<uint8_t>(padded[i + 3]));
        font += std::string(tag, 4);
        PutBE(font, sum, 4);
        PutBE(font, offset, 4);
        // The entry states the length without padding, while the offset moves on by the padded
        // size. cmap has 274 bytes but takes 276, so glyf starts at 124 + 276 = 400.
        PutBE(font, static_cast<uint32_t>(body.size()), 4);
        offset += static_cast<uint32_t>(padded.size());
        bodies += padded;
    }
    return font + bodies;
}

inline void FontSeeds()
{
    const std::string font = TrueTypeFont();
    Seed("font", "square", font);
    // The same font again, as the file layer stores it when compressed.
    Seed("font", "square-compressed", Stored(font, BLFF_COMPRESSED));
    // bitmap fonts: a first byte that picks the kind, then the file
    Seed("bitmapfont", "fnt", std::string(1, '\0') + RepoBytes("data/data/Fonts/small.fnt"));
    Seed("bitmapfont", "def", std::string(1, '\1') + RepoBytes("data/data/Fonts/cells.def"));
    // Only the first 25 bytes of the cells file follow the selector.
    Seed("bitmapfont", "def-cut",
         std::string(1, '\1') + RepoBytes("data/data/Fonts/cells.def").substr(0, 25));
}

} // namespace media

// --- sounds: the sample tones, and a WAVE with a chunk before its data ---

inline void SoundSeeds()
{
    Seed("sound", "wav8", RepoBytes("data/media/Sounds/tone440_8bit.wav"));
    Seed("sound", "wav16", RepoBytes("data/media/Sounds/tone440_16bit.wav"));
    Seed("sound", "ogg", RepoBytes("data/media/Sounds/tone440.ogg"));
    std::string listed = RepoBytes("data/media/Sounds/tone440_8bit.wav").substr(0, 200);
    // Offset 36 lies behind the 12-byte RIFF header and a format chunk of 8 + 16 bytes. The new
    // chunk has a 4-byte body; the size fields already in the file are not adjusted.
    listed.insert(36, std::string("LIST\4\0\0\0INFO", 12));
    Seed("sound", "wav-list", listed);
}

// --- the hardware cursor's files: the sample arrow and cross ---

inline void CursorSeeds()
{
    Seed("cursor", "arrow32", RepoBytes("data/media/gui/icons/Cursor/default.cur"));
    Seed("cursor", "cross32", RepoBytes("data/media/gui/icons/Cursor/cur_moveto.cur"));
}

// No two groups write to the same target, so their order is free and their seed names cannot
// clash.
inline void MediaSeeds()
{
    SoundSeeds();
    CursorSeeds();
    media::ImageSeeds();
    media::GltfSeeds();
    media::KitFileSeeds();
    media::FontSeeds();
}

} // namespace seeds
