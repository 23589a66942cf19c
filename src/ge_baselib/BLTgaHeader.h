#pragma once
// The 18-byte header of a TGA file, taken apart. Everything that reads TGA
// files starts here, so that the header's fields and the arithmetic of where
// the pixels start and how many bytes they take are written once. The sizes
// are 64-bit: 65535 x 65535 x 4 does not fit in 32 bits.

#include <cstdint>

struct BLTgaHeader
{
    static constexpr int32_t kSize = 18;
    // Uncompressed true colour; 10 is the run-length coded form.
    static constexpr int32_t kTypeTrueColor = 2;
    // Bit 5 of the descriptor: the first stored row is the top row.
    static constexpr uint8_t kDescriptorTopDown = 0x20;

    int32_t idLength = 0;          // byte 0: bytes of the image-ID field after the header
    int32_t colorMapType = 0;      // byte 1: non-zero when a colour map follows the ID field
    int32_t imageType = 0;         // byte 2
    int32_t colorMapLength = 0;    // bytes 5-6: entries of the colour map
    int32_t colorMapEntryBits = 0; // byte 7
    int32_t width = 0;             // bytes 12-13
    int32_t height = 0;            // bytes 14-15
    int32_t bitsPerPixel = 0;      // byte 16
    uint8_t descriptor = 0;        // byte 17

    // Takes the fields out of the first kSize bytes.
    void Parse(const uint8_t* bytes);
    // Bytes of the image-ID field and the colour map, which lie between the
    // header and the pixels.
    int64_t GetSkippedBytes() const;
    // width x height x whole bytes per pixel.
    int64_t GetPixelBytes() const;
    bool IsTopDown() const { return (descriptor & kDescriptorTopDown) != 0; }
};
