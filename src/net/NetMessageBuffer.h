#pragma once
// NetMessageBuffer: a byte buffer of fixed capacity with a write length and
// a read position, little-endian throughout: bytes, 16- and 32-bit
// integers, IEEE floats, narrow strings with one 0 byte, wide strings of
// UTF-16 units with one 0 unit, raw bytes, and IPv4 addresses as the four
// bytes a, b, c, d and then the port as a 16-bit integer.
//
// It never fails loudly; callers read its two flags. A write that does not
// fit into what is left sets the write-error flag and starts the buffer
// over: the length becomes 0 and the value goes to the start (a value
// larger than the whole capacity is not written). A read that needs more
// bytes than remain sets the read-error flag, leaves the position where it
// was and answers the failure value: 255, 0xFFFF (-1 for the int form), -1,
// -1.0; raw reads and Skip answer false.

#include <cstdint>
#include <string>
#include <vector>

class NetAddress;

class NetMessageBuffer
{
public:
    static constexpr int32_t kDefaultCapacity = 2048;

    NetMessageBuffer() : NetMessageBuffer(kDefaultCapacity) {}
    explicit NetMessageBuffer(int32_t capacity);
    virtual ~NetMessageBuffer() = default;

    void WriteByte(uint8_t value);
    void WriteInt16(uint16_t value);
    void WriteInt32(uint32_t value);
    void WriteFloat(float value);
    void WriteString(const std::string& text);
    void WriteWideString(const std::u16string& text);
    void WriteAddress(const NetAddress& address);
    void WriteBytes(const void* data, int32_t count);
    // The place of `count` bytes that the caller fills; null when they can
    // never fit.
    uint8_t* Reserve(int32_t count);
    // Appends the other buffer's written bytes.
    void Append(const NetMessageBuffer& other);

    uint8_t ReadByte();
    uint16_t ReadUInt16();
    // The same value as an int: -1 on a short read.
    int32_t ReadUInt16AsInt();
    int32_t ReadInt32();
    float ReadFloat();
    // Up to and including the first 0 byte; with a maximum that is not
    // negative, stops after maximum - 1 characters (the rest of that string
    // stays unread). Running out of bytes sets the read-error flag and ends
    // the text. Answers whether no read error happened.
    bool ReadString(std::string& out, int32_t maximum);
    bool ReadWideString(std::u16string& out, int32_t maximum);
    bool ReadAddress(NetAddress& out);
    bool ReadBytes(void* out, int32_t count);
    bool Skip(int32_t count);

    // Length, read position and both flags to 0.
    void Clear();
    // New storage when the capacity differs; cleared either way.
    void Resize(int32_t capacity);
    // Drops the bytes before the read position.
    void Compact();

    const uint8_t* GetData() const { return mData.data(); }
    uint8_t* GetData() { return mData.data(); }
    int32_t GetLength() const { return mLength; }
    // For receives that filled GetData directly; cut to the capacity.
    void SetLength(int32_t length);
    int32_t GetCapacity() const { return mCapacity; }
    int32_t GetReadPosition() const { return mReadPosition; }
    int32_t GetRemaining() const { return mLength - mReadPosition; }
    bool HasReadError() const { return mReadError; }
    bool HasWriteError() const { return mWriteError; }

private:
    // Where `count` bytes go, by the write rule above; null when not
    // written.
    uint8_t* Place(int32_t count);
    // Whether `count` bytes remain; sets the read-error flag when not.
    bool Need(int32_t count);

    std::vector<uint8_t> mData;
    int32_t mLength = 0;
    int32_t mCapacity = 0;
    int32_t mReadPosition = 0;
    bool mReadError = false;
    bool mWriteError = false;
};
