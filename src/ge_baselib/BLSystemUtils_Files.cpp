// The file helpers of the system utilities: strings, vectors and matrices in
// a fixed layout, and the TGA reader.

#include "ge_baselib/BLSystemUtils.h"

#include "ge_baselib/BLByteOrder.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "platform/kit/KitMath.h"
#include "platform/kit/KitMemory.h"

#include <cstring>
#include <vector>

namespace
{

uint32_t FloatBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float BitsFloat(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The bytes between the position and the end of the file's data.
int64_t BytesLeft(const BLFile* file)
{
    return file->GetBytesLeft();
}

bool WriteFloats(BLFile* file, const float* values, int32_t count)
{
    uint8_t bytes[36];
    for (int32_t i = 0; i < count; ++i)
        BLPutLE32(bytes + 4 * i, FloatBits(values[i]));
    return file->Write(bytes, 4 * count) == 4 * count;
}

bool ReadFloats(BLFile* file, float* values, int32_t count)
{
    uint8_t bytes[36];
    if (file->Read(bytes, 4 * count) != 4 * count)
        return false;
    for (int32_t i = 0; i < count; ++i)
        values[i] = BitsFloat(BLGetLE32(bytes + 4 * i));
    return true;
}

// The length word of a string, checked against what the file still holds
// for unitBytes-sized units plus the terminator. -1 when it cannot be.
int32_t ReadLength(BLFile* file, int64_t unitBytes)
{
    uint8_t bytes[4];
    if (file->Read(bytes, 4) != 4)
        return -1;
    const int32_t n = static_cast<int32_t>(BLGetLE32(bytes));
    if (n < 0 || (static_cast<int64_t>(n) + 1) * unitBytes > BytesLeft(file))
        return -1;
    return n;
}

} // namespace

bool WriteStringToFile(BLFile* file, const BLString& text)
{
    if (file == nullptr)
        return false;
    const int32_t n = text.Length();
    uint8_t bytes[4];
    BLPutLE32(bytes, static_cast<uint32_t>(n));
    const char* chars = text.GetText() != nullptr ? text.GetText() : "";
    int64_t moved = file->Write(bytes, 4);
    moved += file->Write(chars, n + 1);
    return moved == static_cast<int64_t>(n) + 5;
}

bool ReadStringFromFile(BLFile* file, BLString& text)
{
    if (file == nullptr)
        return false;
    const int32_t n = ReadLength(file, 1);
    if (n < 0)
        return false;
    // The text is kept only once it has arrived: a compressed file's size is
    // only its header's claim.
    std::vector<uint8_t> bytes;
    if (!file->ReadExactly(n + 1, bytes))
        return false;
    BLString read;
    read.Reset(n);
    std::memcpy(read.GetBuffer(), bytes.data(), static_cast<size_t>(n));
    // The stored terminator is not trusted.
    read.GetBuffer()[n] = 0;
    text.Swap(read);
    return true;
}

bool WriteWStringToFile(BLFile* file, const BLWString& text)
{
    if (file == nullptr)
        return false;
    const int32_t n = text.Length();
    const char16_t* units = text.GetText() != nullptr ? text.GetText() : u"";
    uint8_t head[4];
    BLPutLE32(head, static_cast<uint32_t>(n));
    int64_t moved = file->Write(head, 4);
    // The file holds UTF-16LE; the units go through a byte buffer so the
    // layout does not depend on the machine's byte order.
    uint8_t chunk[512];
    for (int32_t i = 0; i <= n;)
    {
        int32_t count = 0;
        for (; count < 256 && i <= n; ++count, ++i)
        {
            chunk[2 * count] = static_cast<uint8_t>(units[i]);
            chunk[2 * count + 1] = static_cast<uint8_t>(units[i] >> 8);
        }
        moved += file->Write(chunk, 2 * count);
    }
    return moved == 2 * static_cast<int64_t>(n) + 6;
}

bool ReadWStringFromFile(BLFile* file, BLWString& text)
{
    if (file == nullptr)
        return false;
    const int32_t n = ReadLength(file, 2);
    if (n < 0)
        return false;
    std::vector<uint8_t> bytes;
    if (!file->ReadExactly(2 * (n + 1), bytes))
        return false;
    BLWString read;
    read.Reset(n);
    char16_t* units = read.GetBuffer();
    for (int32_t i = 0; i < n; ++i)
        units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    units[n] = 0;
    text.Swap(read);
    return true;
}

bool WriteVectorToFile(BLFile* file, const kit::Vector& v)
{
    if (file == nullptr)
        return false;
    const float values[3] = {v.x, v.y, v.z};
    return WriteFloats(file, values, 3);
}

bool ReadVectorFromFile(BLFile* file, kit::Vector& v)
{
    float values[3];
    if (file == nullptr || !ReadFloats(file, values, 3))
        return false;
    v.x = values[0];
    v.y = values[1];
    v.z = values[2];
    return true;
}

bool WriteMatrixToFile(BLFile* file, const kit::Matrix3& m)
{
    if (file == nullptr)
        return false;
    return WriteFloats(file, m.m, 9);
}

bool ReadMatrixFromFile(BLFile* file, kit::Matrix3& m)
{
    float values[9];
    if (file == nullptr || !ReadFloats(file, values, 9))
        return false;
    std::memcpy(m.m, values, sizeof values);
    return true;
}

uint8_t* LoadTgaImage(const BLWString& path, int32_t& width, int32_t& height, int32_t& bitsPerPixel)
{
    BLFileSystem* fs = BLFileSystem::GetInstance();
    if (fs == nullptr)
        return nullptr;
    BLFile* file = fs->Open(path, BLFM_READ, true, 0);
    if (file == nullptr)
        return nullptr;
    uint8_t header[18];
    if (file->Read(header, 18) != 18)
    {
        fs->Close(file);
        return nullptr;
    }
    const int32_t w = header[12] | (header[13] << 8);
    const int32_t h = header[14] | (header[15] << 8);
    const int32_t bits = header[16];
    // In 64 bits: 65535 x 65535 x 4 does not fit in 32.
    const int64_t bytes = static_cast<int64_t>(w) * h * (bits / 8);
    if ((bits != 24 && bits != 32) || bytes > BytesLeft(file))
    {
        fs->Close(file);
        return nullptr;
    }
    // The pixels are kept only once they have arrived: a compressed file's
    // size is only its header's claim.
    std::vector<uint8_t> block;
    const bool complete = file->ReadExactly(static_cast<int32_t>(bytes), block);
    fs->Close(file);
    if (!complete)
        return nullptr;
    auto* pixels = static_cast<uint8_t*>(kit::HeapAlloc(static_cast<size_t>(bytes > 0 ? bytes : 1)));
    if (pixels == nullptr)
        return nullptr;
    if (bytes > 0)
        std::memcpy(pixels, block.data(), static_cast<size_t>(bytes));
    width = w;
    height = h;
    bitsPerPixel = bits;
    return pixels;
}
