/*
 * Encodes values as untagged bits in one owned stream and decodes them again, so a reader has to
 * make its calls in the writer's order and with the same widths. Most values first try the
 * stream's whole-byte calls and fall back to bit-wise ones when those decline; both routes have to
 * give the same bits. The public calls test for a null stream before they reach the private bit
 * helpers, which use it unchecked. Compression swaps the stream for a converted one, after which
 * the same calls work on the new bits.
 */
#include "ge_baselib/EMemoryArchive.h"

#include "ge_baselib/BLBitStream.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLColor.h"
#include "ge_baselib/BLError.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitMemory.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>

// Integers and floats depend on this as well: their bytes are copied straight from memory, while
// the bit-wise route works on their numeric value.
static_assert(std::endian::native == std::endian::little, "wide text travels as UTF-16LE units");

namespace
{

// Whole bytes go to and from the stream in runs whose bit count fits 32 bits.
constexpr uint64_t kByteRun = 1u << 28;

void PutBytes(BLBitStream& stream, const void* data, uint64_t bytes)
{
    // The size test guards the cast: 2^32 bytes would otherwise be cut to a length of 0 and count
    // as written.
    if (bytes <= UINT32_MAX && stream.TryWriteBytes(data, static_cast<uint32_t>(bytes)))
        return;
    const auto* p = static_cast<const uint8_t*>(data);
    while (bytes > 0)
    {
        // A full run is 2^28 bytes, or 2^31 bits. Runs of 2^29 bytes would make 2^32 bits, which
        // the cast below turns into 0.
        const uint64_t run = std::min(bytes, kByteRun);
        stream.WriteBits(p, static_cast<uint32_t>(run * 8));
        p += run;
        bytes -= run;
    }
}

// The caller has checked that the bits are there.
bool GetBytes(BLBitStream& stream, void* data, uint64_t bytes)
{
    if (bytes <= UINT32_MAX && stream.TryReadBytes(data, static_cast<uint32_t>(bytes)))
        return true;
    auto* p = static_cast<uint8_t*>(data);
    while (bytes > 0)
    {
        const uint64_t run = std::min(bytes, kByteRun);
        // A failure in a later run leaves the earlier runs in the buffer, so the caller has to
        // discard it.
        if (!stream.ReadBits(p, static_cast<uint32_t>(run * 8)))
            return false;
        p += run;
        bytes -= run;
    }
    return true;
}

// Caps a bit count at the largest int32_t instead of letting it turn negative. A text of
// 300,000,000 bytes has 2,400,000,000 bits and is answered as 2,147,483,647, so a result at that
// limit is not an exact size.
int32_t BitResult(uint64_t bits)
{
    return bits > INT32_MAX ? INT32_MAX : static_cast<int32_t>(bits);
}

// Copies the representation rather than converting the number: 1.0f gives 0x3F800000, not 1.
uint32_t FloatBits(float v)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    return bits;
}

float BitsFloat(uint32_t bits)
{
    float v = 0;
    std::memcpy(&v, &bits, 4);
    return v;
}

} // namespace

EMemoryArchive::EMemoryArchive() : mStream(BLCreateBitStream()) {}

// The destructor deletes the clone only; the received stream stays with its owner.
EMemoryArchive::EMemoryArchive(const BLBitStream& received) : mStream(received.Clone()) {}

EMemoryArchive::EMemoryArchive(BLBitStream* stream) : mStream(stream) {}

EMemoryArchive::~EMemoryArchive()
{
    delete mStream;
}

// A memory archive never has a file.
bool EMemoryArchive::Open(const char16_t*, void**, int32_t*, int32_t, bool)
{
    return true;
}
bool EMemoryArchive::Open(const char*, void**, int32_t*, int32_t, bool)
{
    return true;
}
bool EMemoryArchive::Create(const char16_t*, const void*, int32_t, int32_t)
{
    return true;
}
bool EMemoryArchive::Create(const char*, const void*, int32_t, int32_t)
{
    return true;
}
bool EMemoryArchive::Pack()
{
    return false;
}

// Needs a stream, which the callers have tested for. A 16-bit 0x1234 can go out as the bytes 34
// 12, while a width such as 5 goes straight to the bit-wise call.
int32_t EMemoryArchive::PutBits(uint32_t value, uint32_t bits)
{
    // Whole bytes go as the value's little-endian bytes: the stream's own
    // order for them.
    if (bits <= 32 && bits % 8 == 0 && mStream->TryWriteBytes(&value, bits / 8))
        return static_cast<int32_t>(bits);
    mStream->WriteUnsigned32(value, bits);
    return static_cast<int32_t>(bits);
}

bool EMemoryArchive::GetBits(uint32_t* value, uint32_t bits)
{
    // Starts at zero because a read of 8 or 16 bits fills only the low bytes. The result goes
    // through this local so that a failed read does not touch the caller's value.
    uint32_t read = 0;
    if (bits <= 32 && bits % 8 == 0 && mStream->TryReadBytes(&read, bits / 8))
    {
        *value = read;
        return true;
    }
    if (!mStream->ReadUnsigned32(&read, bits))
        return false;
    *value = read;
    return true;
}

// Signed and 64 bits wide, so a read position beyond the end would give a negative number and not
// a huge one that lets a length check pass.
int64_t EMemoryArchive::RemainingBits() const
{
    return static_cast<int64_t>(mStream->GetBitLength()) - mStream->GetReadPosition();
}

int32_t EMemoryArchive::PutFloats(const float* values, int32_t count)
{
    if (mStream == nullptr)
        return 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // Each float tries the byte route by itself, so one that is declined does not force the
        // others onto the bit-wise route.
        if (!mStream->TryWriteBytes(&values[i], 4))
            PutBits(FloatBits(values[i]), 32);
    }
    return 32 * count;
}

int32_t EMemoryArchive::GetFloats(float* values, int32_t count)
{
    if (mStream == nullptr)
        return 0;
    for (int32_t i = 0; i < count; ++i)
    {
        uint32_t bits = 0;
        if (!mStream->TryReadBytes(&bits, 4) && !GetBits(&bits, 32))
            return 0;
        // A NaN or an infinity is stored and the read goes on, which keeps later values in step.
        // The flag stays set until ClearReadNonFinite, so one check can cover many reads.
        values[i] = BitsFloat(bits);
        if (!std::isfinite(values[i]))
            mReadNonFinite = true;
    }
    return 32 * count;
}

template <typename T>
int32_t EMemoryArchive::PutInteger(T value)
{
    constexpr uint32_t kBits = 8 * sizeof(T);
    if (mStream == nullptr)
        return 0;
    // the value's own bytes are its little-endian bytes
    if (mStream->TryWriteBytes(&value, sizeof(T)))
        return static_cast<int32_t>(kBits);
    // Going through the unsigned type of the same size stops sign extension: an int16_t of -1
    // becomes 0x0000FFFF, with no bits set above the 16-bit field.
    return PutBits(static_cast<std::make_unsigned_t<T>>(value), kBits);
}

template <typename T>
int32_t EMemoryArchive::GetIntegerBits(T* value)
{
    // The field is narrowed to the unsigned type of T's size and then takes T's sign, so 0xFFFE
    // read as int16_t gives -2.
    constexpr uint32_t kBits = 8 * sizeof(T);
    uint32_t bits = 0;
    if (!GetBits(&bits, kBits))
        return 0;
    *value = static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
    return static_cast<int32_t>(kBits);
}

// The header's inline GetInteger calls this template from other translation units, which cannot
// see its body. A read of a further integer type needs its own line here, or it will not link.
template int32_t EMemoryArchive::GetIntegerBits(int16_t*);
template int32_t EMemoryArchive::GetIntegerBits(uint16_t*);
template int32_t EMemoryArchive::GetIntegerBits(uint8_t*);
template int32_t EMemoryArchive::GetIntegerBits(char*);
template int32_t EMemoryArchive::GetIntegerBits(int32_t*);
template int32_t EMemoryArchive::GetIntegerBits(uint32_t*);

// The length field counts units, not bytes, and is left out of the result. Three UTF-16 units give
// a length of 3, then 6 bytes, and the answer 48.
int32_t EMemoryArchive::PutSized(const void* data, uint64_t count, uint32_t unitBytes)
{
    const uint64_t bytes = count * unitBytes;
    const auto length = static_cast<uint32_t>(count);
    if (!mStream->TryWriteBytes(&length, 4))
        PutBits(length, 32);
    PutBytes(*mStream, data, bytes);
    return BitResult(bytes * 8);
}

inline void* EMemoryArchive::GetSized(uint32_t count, uint32_t unitBytes, uint32_t zeroTail)
{
    // Widened before multiplying: 0x80000000 units of 2 bytes would wrap to 0 in 32 bits and pass
    // the check below.
    const uint64_t bytes = static_cast<uint64_t>(count) * unitBytes;
    // The length is checked before anything is allocated.
    if (static_cast<int64_t>(bytes * 8) > RemainingBits())
        return nullptr;
    // For an empty text this still allocates the tail, so the caller gets a terminated buffer and
    // can tell it from a failure. The caller owns the buffer and releases it with kit::HeapFree.
    auto* buffer = static_cast<uint8_t*>(kit::HeapAlloc(bytes + zeroTail));
    if (buffer == nullptr)
        BLRaiseOutOfMemory(__FILE__, __LINE__);
    // bytes fit 32 bits here: they are no more than the stream's bits / 8
    if (bytes != 0 && !mStream->TryReadBytes(buffer, static_cast<uint32_t>(bytes)) &&
        !GetBytes(*mStream, buffer, bytes))
    {
        kit::HeapFree(buffer);
        return nullptr;
    }
    std::memset(buffer + bytes, 0, zeroTail);
    return buffer;
}

template <typename Char>
int32_t EMemoryArchive::GetText(Char** out)
{
    // Here the caller's pointer is left untouched, so it has to be set to null beforehand, as both
    // ReadString calls do. With a stream, 0 means an empty text with a valid buffer, and -1 means
    // failure.
    if (mStream == nullptr)
        return 0;
    *out = nullptr;
    uint32_t n = 0;
    if (!mStream->TryReadBytes(&n, 4) && !GetBits(&n, 32))
        return -1;
    // One more unit, zeroed, ends the text.
    auto* text = static_cast<Char*>(GetSized(n, sizeof(Char), sizeof(Char)));
    if (text == nullptr)
        return -1;
    *out = text;
    return BitResult(static_cast<uint64_t>(n) * 8 * sizeof(Char));
}

int32_t EMemoryArchive::PutArchive(EMemoryArchive* other, bool counted)
{
    if (mStream == nullptr || other == nullptr || other->mStream == nullptr)
        return 0;
    // The count covers the payload alone; neither it nor the result includes the 32 bits that
    // WriteArchive puts in front. AppendArchive sends no count, so the reader must know by other
    // means where those bits end.
    const uint32_t n = other->mStream->GetBitLength();
    if (counted)
        PutBits(n, 32);
    mStream->WriteStream(*other->mStream, n);
    return BitResult(n);
}

// ---------------------------------------------------------------- writes

int32_t EMemoryArchive::WriteArchive(EMemoryArchive* other)
{
    return PutArchive(other, true);
}

int32_t EMemoryArchive::AppendArchive(EMemoryArchive* other)
{
    return PutArchive(other, false);
}

int32_t EMemoryArchive::WriteFloat4(const float value[4])
{
    return PutFloats(value, 4);
}

// Writes nothing, and ReadParticleEffect consumes nothing, so the pair stays in step. Giving one
// of them a body requires the other to match.
int32_t EMemoryArchive::WriteParticleEffect(IParticleEffectState*)
{
    return 0;
}

int32_t EMemoryArchive::WriteMatrix4x4(const float value[16])
{
    return PutFloats(value, 16);
}

int32_t EMemoryArchive::WriteMatrix3x3(const float value[9])
{
    return PutFloats(value, 9);
}

int32_t EMemoryArchive::WriteBool(bool value)
{
    if (mStream == nullptr)
        return 0;
    mStream->WriteBit(value);
    return 1;
}

int32_t EMemoryArchive::WriteColor(const BLColor& value)
{
    if (mStream == nullptr)
        return 0;
    PutBits(value.GetRed(), 8);
    PutBits(value.GetGreen(), 8);
    PutBits(value.GetBlue(), 8);
    PutBits(value.GetAlpha(), 8);
    return 32;
}

int32_t EMemoryArchive::WriteVector(const float value[3])
{
    return PutFloats(value, 3);
}

int32_t EMemoryArchive::WriteShort(int16_t value)
{
    return PutInteger(value);
}

int32_t EMemoryArchive::WriteUShort(uint16_t value)
{
    return PutInteger(value);
}

int32_t EMemoryArchive::WriteUChar(uint8_t value)
{
    return PutInteger(value);
}

int32_t EMemoryArchive::WriteChar(char value)
{
    return PutInteger(value);
}

int32_t EMemoryArchive::WriteFloat(float value)
{
    return PutFloats(&value, 1);
}

int32_t EMemoryArchive::WriteLong(int32_t value)
{
    return PutInteger(value);
}

int32_t EMemoryArchive::WriteCount(uint32_t value)
{
    return PutInteger(value);
}

int32_t EMemoryArchive::WriteInt(int32_t value)
{
    return PutInteger(value);
}

int32_t EMemoryArchive::WriteWideText(const char16_t* text)
{
    if (mStream == nullptr || text == nullptr)
        return 0;
    // The terminator is not sent; GetText adds one when reading.
    return PutSized(text, BLWcslen(text), 2);
}

int32_t EMemoryArchive::WriteText(const char* text)
{
    if (mStream == nullptr || text == nullptr)
        return 0;
    return PutSized(text, std::strlen(text), 1);
}

// Null data or a length of zero or less still writes a 32-bit zero, though the answer is 0.
// ReadBlock consumes that zero and answers 0 in turn.
int32_t EMemoryArchive::WriteBlock(const void* data, int32_t length)
{
    if (mStream == nullptr)
        return 0;
    // A length without its bytes would put every later read out of step.
    return PutSized(data, data != nullptr && length > 0 ? static_cast<uint64_t>(length) : 0, 1);
}

int32_t EMemoryArchive::WriteBits(int32_t value, int32_t bits)
{
    if (mStream == nullptr || bits <= 0)
        return 0;
    // The addition is unsigned, so it wraps without signed overflow. In a 4-bit field -1 is stored
    // as 0 and 14 as 15, the largest value that fits.
    mStream->WriteUnsigned32(static_cast<uint32_t>(value) + 1, static_cast<uint32_t>(bits));
    return bits;
}

// ---------------------------------------------------------------- reads

int32_t EMemoryArchive::ReadArchive(EMemoryArchive* other)
{
    if (mStream == nullptr || other == nullptr || other->mStream == nullptr)
        return 0;
    uint32_t n = 0;
    // A zero count is consumed even though the answer is 0, so 0 alone does not tell an empty
    // archive from a failed read.
    if (!GetBits(&n, 32) || n == 0)
        return 0;
    if (!mStream->ReadToStream(*other->mStream, n))
        return 0;
    return BitResult(n);
}

int32_t EMemoryArchive::ReadFloat4(float value[4])
{
    return GetFloats(value, 4);
}

int32_t EMemoryArchive::ReadParticleEffect(IParticleEffectState*)
{
    return 0;
}

int32_t EMemoryArchive::ReadMatrix4x4(float value[16])
{
    return GetFloats(value, 16);
}

int32_t EMemoryArchive::ReadMatrix3x3(float value[9])
{
    return GetFloats(value, 9);
}

int32_t EMemoryArchive::ReadBool(bool* value)
{
    if (mStream == nullptr)
        return 0;
    bool bit = false;
    if (!mStream->ReadBit(&bit))
        return 0;
    *value = bit;
    return 1;
}

int32_t EMemoryArchive::ReadColor(BLColor* value)
{
    if (mStream == nullptr)
        return 0;
    // This order has to match the one in WriteColor, since nothing in the stream names the
    // channels.
    void (BLColor::*setters[4])(uint8_t) = {&BLColor::SetRed, &BLColor::SetGreen, &BLColor::SetBlue,
                                            &BLColor::SetAlpha};
    for (auto setter : setters)
    {
        uint32_t bits = 0;
        if (!GetBits(&bits, 8))
            return 0;
        (value->*setter)(static_cast<uint8_t>(bits));
    }
    return 32;
}

int32_t EMemoryArchive::ReadVector(float value[3])
{
    return GetFloats(value, 3);
}

namespace
{

// Takes over a text the archive read (null when it could not be read).
template <typename String>
int32_t TakeText(String* value, typename String::CharType* text)
{
    // An empty text arrives as a non-null buffer and is assigned below; only a failed read leaves
    // the string as it was.
    if (text == nullptr)
        return 0;
    *value = String(text);
    kit::HeapFree(text);
    return BitResult(static_cast<uint64_t>(value->GetCapacity()) * 8 * sizeof(*text));
}

} // namespace

// The result of ReadWideText is dropped on purpose: the pointer alone tells success, and the -1 of
// a failed text read becomes 0 here.
int32_t EMemoryArchive::ReadString(BLWString* value)
{
    char16_t* text = nullptr;
    ReadWideText(&text);
    return TakeText(value, text);
}

int32_t EMemoryArchive::ReadString(BLString* value)
{
    char* text = nullptr;
    ReadText(&text);
    return TakeText(value, text);
}

int32_t EMemoryArchive::ReadText(char** out)
{
    return GetText(out);
}

int32_t EMemoryArchive::ReadWideText(char16_t** out)
{
    return GetText(out);
}

int32_t EMemoryArchive::ReadBlock(void*, int32_t)
{
    return 0;
}

int32_t EMemoryArchive::ReadBlock(void** out)
{
    if (mStream == nullptr)
        return 0;
    *out = nullptr;
    uint32_t n = 0;
    // The length is consumed before the block is tried. If fewer bytes remain than it claims, the
    // read position stays behind the length.
    if (!GetBits(&n, 32) || n == 0)
        return 0;
    *out = GetSized(n, 1, 0);
    return *out != nullptr ? BitResult(static_cast<uint64_t>(n) * 8) : 0;
}

int32_t EMemoryArchive::ReadBits(int32_t* out, int32_t bits)
{
    uint32_t field = 0;
    // Success is answered with 1, not with the width that WriteBits answers. A stored 0 wraps to
    // 0xFFFFFFFF below and so comes back as -1.
    if (mStream == nullptr || bits <= 0 || !GetBits(&field, static_cast<uint32_t>(bits)))
        return 0;
    *out = static_cast<int32_t>(field - 1);
    return 1;
}

int32_t EMemoryArchive::GetSize()
{
    return mStream != nullptr ? BitResult(mStream->GetBitLength()) : 0;
}

// ---------------------------------------------------------------- compression and raw bits

template <typename Convert>
void EMemoryArchive::ConvertOnce(Convert convert)
{
    // Compress and Decompress share this flag, so an archive that did one can no longer do the
    // other. A conversion that yields null leaves the flag clear and may be tried again.
    if (mStream == nullptr || mCompressionDone)
        return;
    if (BLBitStream* converted = convert(*mStream))
    {
        // The old stream goes only once its replacement exists. Pointers taken from GetStream
        // before this are dangling afterwards.
        delete mStream;
        mStream = converted;
        mCompressionDone = true;
    }
}

void EMemoryArchive::Compress()
{
    ConvertOnce([](BLBitStream& stream) { return stream.Compress(); });
}

void EMemoryArchive::Decompress()
{
    ConvertOnce([](BLBitStream& stream) { return stream.Decompress(); });
}

void EMemoryArchive::CopyTo(void* buffer, int32_t capacity) const
{
    if (mStream == nullptr || buffer == nullptr)
        return;
    const uint32_t bits = mStream->GetBitLength();
    // Rounds up in 64 bits, so adding 7 cannot wrap: 13 bits need 2 bytes.
    const uint64_t bytes = (static_cast<uint64_t>(bits) + 7) / 8;
    if (bits == 0 || capacity < 0 || bytes > static_cast<uint64_t>(capacity))
        return;
    // Reading moves the stream's own cursor, even in this const method, so the position is saved
    // here and put back at the end for the reads that follow.
    const uint32_t position = mStream->GetReadPosition();
    mStream->SeekRead(0);
    auto* out = static_cast<uint8_t*>(buffer);
    GetBytes(*mStream, out, bits / 8);
    if (bits % 8 != 0)
    {
        // The stream's own form: a partial last byte is left-aligned.
        uint8_t last = 0;
        mStream->ReadBits(&last, bits % 8);
        // With 13 bits, the last 5 arrive in the low end of the byte and move up by 3.
        out[bits / 8] = static_cast<uint8_t>(last << (8 - bits % 8));
    }
    mStream->SeekRead(position);
}

void EMemoryArchive::AppendBits(const void* data, int32_t bitCount)
{
    if (mStream == nullptr || data == nullptr || bitCount <= 0)
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const auto bits = static_cast<uint32_t>(bitCount);
    PutBytes(*mStream, bytes, bits / 8);
    if (bits % 8 != 0)
    {
        // Reverses the shift in CopyTo: for 13 bits, the top 5 bits of the second byte move down
        // by 3, because WriteBits takes a partial byte from its low end.
        const uint8_t last = static_cast<uint8_t>(bytes[bits / 8] >> (8 - bits % 8));
        mStream->WriteBits(&last, bits % 8);
    }
}
