#pragma once
// The bit-stream archive of network messages. Values go into a BLBitStream
// with no flag, no type codes and no header, each in a fixed number of bits:
// char and unsigned char 8, short and unsigned short 16, int, long, count and
// float 32, bool 1, colour 4 x 8 (r, g, b, a), vector 3 x 32, float4 4 x 32,
// matrices 9 or 16 x 32; text, wide text and block a 32-bit length (bytes,
// UTF-16 units, bytes) and then their bytes, 8 bits each.
//
// Results are bit counts; a read that needs more bits than remain fails with
// 0 (or -1 for the text reads) and leaves its destination as it was (a value
// of several parts keeps the parts read before the failure).
//
// An archive whose stream could not be made (no stream factory installed)
// answers 0 to everything and changes nothing.

#include "ge_baselib/BLBitStream.h"
#include "ge_baselib/EArchive.h"

#include <cstring>

class EMemoryArchive final : public EArchive
{
public:
    // A new empty stream from the installed factory.
    EMemoryArchive();
    // A copy of a received stream, read from its start.
    explicit EMemoryArchive(const BLBitStream& received);
    // Takes over the stream (null allowed).
    explicit EMemoryArchive(BLBitStream* stream);
    // Deletes the stream.
    ~EMemoryArchive() override;

    bool Open(const char16_t* path, void** header, int32_t* headerLength, int32_t mode,
              bool preload) override;
    bool Open(const char* path, void** header, int32_t* headerLength, int32_t mode, bool preload) override;
    bool Create(const char16_t* path, const void* header, int32_t headerLength, int32_t mode) override;
    bool Create(const char* path, const void* header, int32_t headerLength, int32_t mode) override;
    bool Pack() override;

    // The other's bit count (32 bits), then its bits.
    int32_t WriteArchive(EMemoryArchive* other) override;
    int32_t WriteFloat4(const float value[4]) override;
    int32_t WriteParticleEffect(IParticleEffectState* effect) override;
    int32_t WriteMatrix4x4(const float value[16]) override;
    int32_t WriteMatrix3x3(const float value[9]) override;
    int32_t WriteBool(bool value) override;
    int32_t WriteColor(const BLColor& value) override;
    int32_t WriteVector(const float value[3]) override;
    int32_t WriteShort(int16_t value) override;
    int32_t WriteUShort(uint16_t value) override;
    int32_t WriteUChar(uint8_t value) override;
    int32_t WriteChar(char value) override;
    int32_t WriteFloat(float value) override;
    int32_t WriteLong(int32_t value) override;
    int32_t WriteCount(uint32_t value) override;
    int32_t WriteInt(int32_t value) override;
    // A null text writes nothing (WriteString gives a string without a buffer
    // as the empty text, so it keeps the reader in step).
    int32_t WriteWideText(const char16_t* text) override;
    int32_t WriteText(const char* text) override;
    int32_t WriteBlock(const void* data, int32_t length) override;

    // A 32-bit count n, then the next n bits (as many as remain) onto the end
    // of the other's stream; answers n.
    int32_t ReadArchive(EMemoryArchive* other) override;
    int32_t ReadFloat4(float value[4]) override;
    int32_t ReadParticleEffect(IParticleEffectState* effect) override;
    int32_t ReadMatrix4x4(float value[16]) override;
    int32_t ReadMatrix3x3(float value[9]) override;
    int32_t ReadBool(bool* value) override;
    int32_t ReadColor(BLColor* value) override;
    int32_t ReadVector(float value[3]) override;
    // The text is assigned, so an empty text empties the string.
    int32_t ReadString(BLWString* value) override;
    int32_t ReadString(BLString* value) override;
    int32_t ReadShort(int16_t* value) override { return GetInteger(value); }
    int32_t ReadUShort(uint16_t* value) override { return GetInteger(value); }
    int32_t ReadUChar(uint8_t* value) override { return GetInteger(value); }
    int32_t ReadChar(char* value) override { return GetInteger(value); }
    int32_t ReadFloat(float* value) override
    {
        if (mStream == nullptr)
            return 0;
        uint32_t bits = 0;
        if (!mStream->TryReadBytes(&bits, 4) && !GetBits(&bits, 32))
            return 0;
        std::memcpy(value, &bits, 4);
        // all exponent bits set: an infinity or a NaN
        if ((bits & 0x7F800000u) == 0x7F800000u)
            mReadNonFinite = true;
        return 32;
    }
    int32_t ReadLong(int32_t* value) override { return GetInteger(value); }
    int32_t ReadCount(uint32_t* value) override { return GetInteger(value); }
    int32_t ReadInt(int32_t* value) override { return GetInteger(value); }
    // 8 x n, or -1 (and *out null) when the text cannot be read.
    int32_t ReadText(char** out) override;
    // Not supported: answers 0 and consumes nothing.
    int32_t ReadBlock(void* buffer, int32_t capacity) override;
    // 8 x n; 0 and *out null for an empty or unreadable block.
    int32_t ReadBlock(void** out) override;
    // All the other's bits, with no count.
    int32_t AppendArchive(EMemoryArchive* other) override;
    // The stream's size in bits.
    int32_t GetSize() override;

    // 16 x n, or -1 (and *out null).
    virtual int32_t ReadWideText(char16_t** out);
    // value + 1 as an unsigned field of the given width, so that -1 (such as
    // "no index") fits: width w holds -1 to 2^w - 2.
    virtual int32_t WriteBits(int32_t value, int32_t bits);
    virtual int32_t ReadBits(int32_t* out, int32_t bits);

    // Replaces the stream by its compressed (or decompressed) form; nothing
    // changes when none comes back. At most once per archive.
    void Compress();
    void Decompress();
    bool IsCompressionDone() const { return mCompressionDone; }
    // The stream's bytes ((bits + 7) / 8 of them, the last one's unused bits
    // low) into the buffer; nothing when it holds fewer than that.
    void CopyTo(void* buffer, int32_t capacity) const;
    // Appends the first bitCount bits of the bytes, in the stream's own bit
    // order (the form CopyTo gives).
    void AppendBits(const void* data, int32_t bitCount);

    BLBitStream* GetStream() const { return mStream; }

    // ---- Non-finite values: set when a float read (alone, in a vector, a
    // float4 or a matrix) was NaN or infinite, or when a reader of its own
    // values (a double) notes one; the message's reader clears it per event
    // and does not act on values that would poison the world.
    bool HasReadNonFinite() const { return mReadNonFinite; }
    void NoteNonFinite() { mReadNonFinite = true; }
    void ClearReadNonFinite() { mReadNonFinite = false; }
    // ---- end of non-finite values

private:
    int32_t PutBits(uint32_t value, uint32_t bits);
    bool GetBits(uint32_t* value, uint32_t bits);
    int64_t RemainingBits() const;
    // Values of 32 bits each; a read keeps the values before a failure.
    int32_t PutFloats(const float* values, int32_t count);
    int32_t GetFloats(float* values, int32_t count);
    // An integer in as many bits as its type has.
    template <typename T>
    int32_t PutInteger(T value);
    // Inline while the value lies in the stream's read window (the callers
    // that hold a memory archive as such call no function for it).
    template <typename T>
    int32_t GetInteger(T* value)
    {
        if (mStream == nullptr)
            return 0;
        T read{};
        if (mStream->TryReadBytes(&read, sizeof(T)))
        {
            *value = read;
            return static_cast<int32_t>(8 * sizeof(T));
        }
        return GetIntegerBits(value);
    }
    // The rest: a value at no byte border or past the last window.
    template <typename T>
    int32_t GetIntegerBits(T* value);
    // A 32-bit length (count, cut to 32 bits) and then the count units.
    int32_t PutSized(const void* data, uint64_t count, uint32_t unitBytes);
    // The count units behind a length already read, in a new heap buffer with
    // zeroTail more bytes zeroed; null when fewer bytes remain.
    void* GetSized(uint32_t count, uint32_t unitBytes, uint32_t zeroTail);
    // A 32-bit length and the units of a text.
    template <typename Char>
    int32_t GetText(Char** out);
    // The other's bits, after their count when counted is set.
    int32_t PutArchive(EMemoryArchive* other, bool counted);
    // Replaces the stream by convert's result, unless it gives none or a
    // conversion was done before.
    template <typename Convert>
    void ConvertOnce(Convert convert);

    BLBitStream* mStream = nullptr;
    bool mCompressionDone = false;
    bool mReadNonFinite = false;
};
