/*
 * Moves values in and out of one fixed storage block byte by byte. Writes pass through Place,
 * which advances the write length; fixed-size reads pass through Need, which compares the request
 * with the unread bytes, while the two text reads check as they go. The unread data lies between
 * mReadPosition and mLength. Error flags stay set until Clear, Resize or a Compact of fully read
 * data drops them, so a caller can run a series of calls and test the flags once at the end.
 */
#include "net/NetMessageBuffer.h"

#include "net/NetAddress.h"

#include <cstring>

NetMessageBuffer::NetMessageBuffer(int32_t capacity)
{
    Resize(capacity);
}

uint8_t* NetMessageBuffer::Place(int32_t count)
{
    if (count < 0)
        return nullptr;
    // Subtracting instead of adding keeps a huge count from overflowing. With capacity 8 and
    // length 6, a count of 4 exceeds the 2 bytes left, so the flag is set and the value goes to
    // offset 0, giving length 4. A count of 9 also drops the 6 bytes but gets null.
    if (count > mCapacity - mLength)
    {
        mWriteError = true;
        mLength = 0;
        if (count > mCapacity)
            return nullptr;
    }
    uint8_t* at = mData.data() + mLength;
    mLength += count;
    return at;
}

bool NetMessageBuffer::Need(int32_t count)
{
    if (count < 0 || count > mLength - mReadPosition)
    {
        mReadError = true;
        return false;
    }
    return true;
}

void NetMessageBuffer::WriteBytes(const void* data, int32_t count)
{
    if (uint8_t* at = Place(count); at != nullptr && count > 0)
        std::memcpy(at, data, static_cast<size_t>(count));
}

uint8_t* NetMessageBuffer::Reserve(int32_t count)
{
    return Place(count);
}

void NetMessageBuffer::WriteByte(uint8_t value)
{
    WriteBytes(&value, 1);
}

void NetMessageBuffer::WriteInt16(uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    WriteBytes(bytes, 2);
}

void NetMessageBuffer::WriteInt32(uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    WriteBytes(bytes, 4);
}

void NetMessageBuffer::WriteFloat(float value)
{
    uint32_t bits = 0;
    // Copies the bit pattern; a cast would convert the number and turn 1.5f into 1 instead of
    // 0x3FC00000.
    std::memcpy(&bits, &value, sizeof bits);
    WriteInt32(bits);
}

void NetMessageBuffer::WriteString(const std::string& text)
{
    // Going through c_str cuts the text at an embedded 0, so exactly one terminator is written and
    // the next value starts right after it.
    const std::string terminated(text.c_str());
    WriteBytes(terminated.c_str(), static_cast<int32_t>(terminated.size() + 1));
}

void NetMessageBuffer::WriteWideString(const std::u16string& text)
{
    const std::u16string terminated(text.c_str());
    std::vector<uint8_t> bytes;
    bytes.reserve((terminated.size() + 1) * 2);
    for (char16_t unit : terminated)
    {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void NetMessageBuffer::WriteAddress(const NetAddress& address)
{
    uint8_t bytes[6];
    for (int i = 0; i < 4; ++i)
        bytes[i] = address.GetByte(i);
    bytes[4] = static_cast<uint8_t>(address.GetPort());
    bytes[5] = static_cast<uint8_t>(address.GetPort() >> 8);
    WriteBytes(bytes, 6);
}

void NetMessageBuffer::Append(const NetMessageBuffer& other)
{
    // copied first: the other buffer may be this one
    const std::vector<uint8_t> bytes(other.mData.begin(), other.mData.begin() + other.mLength);
    WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

bool NetMessageBuffer::ReadBytes(void* out, int32_t count)
{
    if (!Need(count))
        return false;
    if (count > 0)
        std::memcpy(out, mData.data() + mReadPosition, static_cast<size_t>(count));
    mReadPosition += count;
    return true;
}

bool NetMessageBuffer::Skip(int32_t count)
{
    if (!Need(count))
        return false;
    mReadPosition += count;
    return true;
}

uint8_t NetMessageBuffer::ReadByte()
{
    uint8_t value = 0;
    return ReadBytes(&value, 1) ? value : 255;
}

uint16_t NetMessageBuffer::ReadUInt16()
{
    uint8_t bytes[2];
    if (!ReadBytes(bytes, 2))
        return 0xFFFF;
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

int32_t NetMessageBuffer::ReadUInt16AsInt()
{
    // Checked ahead of the read because ReadUInt16 answers 0xFFFF on failure, which as an int is
    // 65535, a legal value, and not -1.
    if (!Need(2))
        return -1;
    return ReadUInt16();
}

int32_t NetMessageBuffer::ReadInt32()
{
    uint8_t bytes[4];
    if (!ReadBytes(bytes, 4))
        return -1;
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                                (static_cast<uint32_t>(bytes[2]) << 16) |
                                (static_cast<uint32_t>(bytes[3]) << 24));
}

float NetMessageBuffer::ReadFloat()
{
    // Without this check a short read would turn ReadInt32's -1 into the bits 0xFFFFFFFF, which
    // are a NaN.
    if (!Need(4))
        return -1.0f;
    const uint32_t bits = static_cast<uint32_t>(ReadInt32());
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Consumes one byte at a time, so after a short read the position is past the bytes already taken
// and out keeps the partial text. With maximum 4 and the stored text abcd it takes abc and leaves
// the position at d; a maximum of 1 consumes nothing and succeeds.
bool NetMessageBuffer::ReadString(std::string& out, int32_t maximum)
{
    out.clear();
    if (maximum == 0)
        return true;
    while (maximum < 0 || static_cast<int32_t>(out.size()) < maximum - 1)
    {
        if (mReadPosition >= mLength)
        {
            mReadError = true;
            return false;
        }
        const char c = static_cast<char>(mData[static_cast<size_t>(mReadPosition++)]);
        if (c == '\0')
            break;
        out.push_back(c);
    }
    return true;
}

bool NetMessageBuffer::ReadWideString(std::u16string& out, int32_t maximum)
{
    out.clear();
    if (maximum == 0)
        return true;
    while (maximum < 0 || static_cast<int32_t>(out.size()) < maximum - 1)
    {
        if (mLength - mReadPosition < 2)
        {
            mReadError = true;
            return false;
        }
        const char16_t unit = static_cast<char16_t>(mData[static_cast<size_t>(mReadPosition)] |
                                                    (mData[static_cast<size_t>(mReadPosition) + 1] << 8));
        mReadPosition += 2;
        if (unit == 0)
            break;
        out.push_back(unit);
    }
    return true;
}

bool NetMessageBuffer::ReadAddress(NetAddress& out)
{
    uint8_t bytes[6];
    if (!ReadBytes(bytes, 6))
        return false;
    out.SetBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    out.SetPort(static_cast<uint16_t>(bytes[4] | (bytes[5] << 8)));
    return true;
}

void NetMessageBuffer::Clear()
{
    mLength = 0;
    mReadPosition = 0;
    mReadError = false;
    mWriteError = false;
}

void NetMessageBuffer::Resize(int32_t capacity)
{
    if (capacity < 0)
        capacity = 0;
    // With an unchanged capacity the storage and its old bytes stay; only the counters and flags
    // are reset.
    if (capacity != mCapacity)
    {
        mData.assign(static_cast<size_t>(capacity), 0);
        mCapacity = capacity;
    }
    Clear();
}

void NetMessageBuffer::SetLength(int32_t length)
{
    mLength = length < 0 ? 0 : (length > mCapacity ? mCapacity : length);
    // Keeps GetRemaining from going negative when the new length is shorter than what was already
    // read.
    if (mReadPosition > mLength)
        mReadPosition = mLength;
}

void NetMessageBuffer::Compact()
{
    if (mReadPosition > 0 && mLength > 0)
    {
        if (mReadPosition < mLength)
        {
            // The two ranges can overlap, which memcpy does not allow: with position 2 and length
            // 10, bytes 2 to 9 move to 0 to 7.
            std::memmove(mData.data(), mData.data() + mReadPosition,
                         static_cast<size_t>(mLength - mReadPosition));
            mLength -= mReadPosition;
        }
        else
        {
            // Nothing is left to read, so both flags drop too; a partly read buffer keeps them.
            mLength = 0;
            mReadError = false;
            mWriteError = false;
        }
    }
    mReadPosition = 0;
}
