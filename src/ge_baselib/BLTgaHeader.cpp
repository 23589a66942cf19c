#include "ge_baselib/BLTgaHeader.h"

#include "ge_baselib/BLByteOrder.h"

void BLTgaHeader::Parse(const uint8_t* bytes)
{
    idLength = bytes[0];
    colorMapType = bytes[1];
    imageType = bytes[2];
    colorMapLength = BLGetLE16(bytes + 5);
    colorMapEntryBits = bytes[7];
    width = BLGetLE16(bytes + 12);
    height = BLGetLE16(bytes + 14);
    bitsPerPixel = bytes[16];
    descriptor = bytes[17];
}

int64_t BLTgaHeader::GetSkippedBytes() const
{
    int64_t bytes = idLength;
    if (colorMapType != 0)
        bytes += static_cast<int64_t>(colorMapLength) * ((colorMapEntryBits + 7) / 8);
    return bytes;
}

int64_t BLTgaHeader::GetPixelBytes() const
{
    return static_cast<int64_t>(width) * height * (bitsPerPixel / 8);
}
