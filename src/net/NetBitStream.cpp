/*
 * Stores a growing sequence of bits in pool blocks, the most significant bit of each byte first.
 * Writes append at mBitLength and reads advance mReadPosition, which stays at or below it;
 * SetWindows runs after each change of either. Typed values pass through WriteValue and FieldOf to
 * WriteField, and come back through TakeField and ValueOf, while raw buffers use WriteBits and
 * ReadBits with the same bit layout. Compress and Decompress hand the bytes to the Huffman codec
 * and carry the number of unused final bits in a three-bit trailer.
 */
#include "net/NetBitStream.h"

#include "ge_baselib/BLError.h"
#include "ge_baselib/LockedBlockPool.h"
#include "net/NetHuffmanCodec.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{

// Streams copy between each other through this much stack at a time.
constexpr uint32_t kCopyChunkBits = 256 * 8;

// The caller owns the block until a stream's list holds it, and must release it if that fails.
uint8_t* TakeBlock()
{
    return static_cast<uint8_t*>(GetDataBlockPool().Acquire());
}

// The program's codec, or a private one when none was created.
NetHuffmanCodec* CodecFor(std::unique_ptr<NetHuffmanCodec>& local)
{
    // A private codec belongs to the caller's local pointer, so the returned pointer is good only
    // while that one lives.
    if (NetHuffmanCodec* codec = NetHuffmanCodec::GetInstance())
        return codec;
    local = std::make_unique<NetHuffmanCodec>();
    return local.get();
}

uint32_t BytesFor(uint32_t bits)
{
    // Written without adding 7 first, which would wrap for counts close to the 32-bit limit. 9
    // bits need 2 bytes.
    return bits / 8 + (bits % 8 != 0 ? 1 : 0);
}

void CopyBits(BLBitStream& from, BLBitStream& to, uint32_t n)
{
    uint8_t chunk[kCopyChunkBits / 8];
    while (n > 0)
    {
        // Chunks are whole bytes, so only the last step can hold a partial byte: 5000 bits go as
        // 2048, 2048 and 904.
        const uint32_t step = std::min(n, kCopyChunkBits);
        if (!from.ReadBits(chunk, step))
            return;
        to.WriteBits(chunk, step);
        n -= step;
    }
}

} // namespace

// The blocks came from the shared pool and go back to it.
NetBitStream::~NetBitStream()
{
    LockedBlockPool& pool = GetDataBlockPool();
    for (uint8_t* block : mBlocks)
        pool.Release(block);
}

// Modes 0 and 2 empty the stream but keep its blocks for the next writes, old contents included.
// Mode 1 only rewinds reading, and any other value leaves both positions as they are.
int NetBitStream::Reset(int mode)
{
    if (mode == 0 || mode == 2)
    {
        mBitLength = 0;
        mReadPosition = 0;
    }
    else if (mode == 1)
    {
        mReadPosition = 0;
    }
    SetWindows();
    return mode;
}

void NetBitStream::SeekRead(uint32_t position)
{
    // The clamp keeps mBitLength - mReadPosition from wrapping, which the length checks in the
    // read methods rely on.
    mReadPosition = std::min(mBitLength, position);
    SetWindows();
}

// Counts the blocks from b on that happen to lie next to each other in memory, at most
// kWindowBlocks and not past end. If block 4 directly follows block 3 but block 5 lies elsewhere,
// a run from 3 is 2. The result is at least 1, so b must be an existing block.
uint32_t NetBitStream::RunFrom(uint32_t b, uint32_t end) const
{
    const uint32_t last = std::min(end, b + kWindowBlocks);
    uint32_t next = b + 1;
    while (next < last && reinterpret_cast<uintptr_t>(mBlocks[next]) ==
                              reinterpret_cast<uintptr_t>(mBlocks[next - 1]) + kBlockBytes)
        ++next;
    return next - b;
}

// A window is a pointer with the number of bytes that can be used from it in one piece. It depends
// on the positions and on the block list, so it must be set anew after either changes.
void NetBitStream::SetWindows()
{
    mWriteAt = nullptr;
    mWriteRoom = 0;
    // Only a length on a byte border can offer whole bytes. At 24 bits the window starts at byte 3
    // of the first block; when the blocks are exactly full there is none.
    if (mBitLength % 8 == 0)
    {
        const uint32_t k = mBitLength / 8;
        const auto blocks = static_cast<uint32_t>(mBlocks.size());
        if (k / kBlockBytes < blocks)
        {
            mWriteAt = mBlocks[k / kBlockBytes] + k % kBlockBytes;
            mWriteRoom = RunFrom(k / kBlockBytes, blocks) * kBlockBytes - k % kBlockBytes;
        }
    }
    // The read window is set when a read first needs it.
    mReadAt = nullptr;
    mReadRoom = 0;
}

// Offers only whole bytes inside the length. With 20 bits stored and the position at 8, the room
// is (20 - 8) / 8 = 1 byte, and the last 4 bits are left to the bitwise reads.
bool NetBitStream::NextReadWindow()
{
    if (mReadPosition % 8 != 0 || mReadPosition >= mBitLength)
        return false;
    const uint32_t k = mReadPosition / 8;
    const uint32_t used = BytesFor(mBitLength);
    const uint32_t run = RunFrom(k / kBlockBytes, (used + kBlockBytes - 1) / kBlockBytes);
    mReadAt = mBlocks[k / kBlockBytes] + k % kBlockBytes;
    mReadRoom = std::min(run * kBlockBytes - k % kBlockBytes, (mBitLength - mReadPosition) / 8);
    return mReadRoom > 0;
}

void NetBitStream::GrowToBytes(uint64_t bytes)
{
    // The product is taken in 64 bits so that it cannot wrap near the largest stream size.
    while (static_cast<uint64_t>(mBlocks.size()) * kBlockBytes < bytes)
    {
        uint8_t* block = TakeBlock();
        try
        {
            mBlocks.push_back(block);
        }
        catch (...)
        {
            // The list did not take the block, so the destructor would not find it.
            GetDataBlockPool().Release(block);
            throw;
        }
    }
}

void NetBitStream::WriteBits(const void* buffer, uint32_t n)
{
    if (buffer == nullptr || n == 0)
        return;
    // The length is a 32-bit bit count: a stream cannot hold more.
    if (n > UINT32_MAX - mBitLength)
        BLRaiseOutOfMemory(__FILE__, __LINE__);
    const auto* in = static_cast<const uint8_t*>(buffer);
    const uint32_t inBytes = BytesFor(n);
    const uint32_t first = mBitLength / 8;
    const uint32_t end = BytesFor(mBitLength + n); // one past the last byte touched
    GrowToBytes(end);

    // The caller's last byte carries its bits right-aligned; the stream wants
    // them left-aligned. Work on a copy so that no caller data changes.
    const uint32_t tailShift = (8 - n % 8) % 8;
    // Past the input it gives 0, because an unaligned write can touch one stream byte more than
    // there are input bytes: 8 bits at bit offset 5 reach into two.
    auto inByte = [&](uint32_t j) -> uint32_t
    {
        if (j >= inBytes)
            return 0;
        return j + 1 == inBytes ? static_cast<uint8_t>(in[j] << tailShift) : in[j];
    };

    const uint32_t s = mBitLength % 8;
    if (s == 0 && n % 8 == 0)
    {
        // Whole bytes onto a byte border: straight copies, block by block.
        for (uint32_t k = first; k < end;)
        {
            // Each copy stops at the block's end, since the next block may lie anywhere in memory.
            const uint32_t run = std::min(end - k, kBlockBytes - k % kBlockBytes);
            std::memcpy(&ByteAt(k), in + (k - first), run);
            k += run;
        }
    }
    else if (s == 0)
    {
        for (uint32_t k = first; k < end; ++k)
            ByteAt(k) = static_cast<uint8_t>(inByte(k - first));
    }
    else
    {
        uint8_t& head = ByteAt(first);
        // Keeps the s bits already written at the top of the byte and puts the first 8 - s new
        // bits below them.
        head = static_cast<uint8_t>((head & (0xFF << (8 - s))) | (inByte(0) >> s));
        for (uint32_t k = first + 1; k < end; ++k)
        {
            const uint32_t j = k - first;
            // With s = 3, the low 3 bits of the previous input byte come first, then the high 5
            // bits of this one.
            ByteAt(k) = static_cast<uint8_t>((inByte(j) >> s) | (inByte(j - 1) << (8 - s)));
        }
    }
    mBitLength += n;
    SetWindows();
}

bool NetBitStream::ReadBits(void* buffer, uint32_t n)
{
    // All or nothing: when fewer than n bits are left, neither the buffer nor the position
    // changes.
    if (buffer == nullptr || n == 0 || n > mBitLength - mReadPosition)
        return false;
    auto* out = static_cast<uint8_t*>(buffer);
    const uint32_t outBytes = BytesFor(n);
    const uint32_t s = mReadPosition % 8;
    const uint32_t first = mReadPosition / 8;
    if (s == 0 && n % 8 == 0)
    {
        // Whole bytes from a byte border: straight copies, block by block.
        for (uint32_t j = 0; j < outBytes;)
        {
            const uint32_t k = first + j;
            const uint32_t run = std::min(outBytes - j, kBlockBytes - k % kBlockBytes);
            std::memcpy(out + j, &ByteAt(k), run);
            j += run;
        }
        mReadPosition += n;
        SetWindows();
        return true;
    }
    // Keeps the loop from touching a byte the read does not need, which might lie past the last
    // block. Reading 5 bits at position 3 ends in byte 0, so byte 1 is not fetched.
    const uint32_t last = (mReadPosition + n - 1) / 8; // last stream byte needed
    for (uint32_t j = 0; j < outBytes; ++j)
    {
        const uint32_t k = first + j;
        uint32_t value = static_cast<uint32_t>(ByteAt(k)) << s;
        if (s != 0 && k + 1 <= last)
            value |= ByteAt(k + 1) >> (8 - s);
        out[j] = static_cast<uint8_t>(value);
    }
    // Moves the last partial byte back to the low end, as WriteBits expects it: for 5 bits it
    // shifts by 3, which also drops the bits that belong to later reads.
    out[outBytes - 1] = static_cast<uint8_t>(out[outBytes - 1] >> ((8 - n % 8) % 8));
    mReadPosition += n;
    SetWindows();
    return true;
}

void NetBitStream::WriteBit(bool bit)
{
    if (mBitLength == UINT32_MAX)
        BLRaiseOutOfMemory(__FILE__, __LINE__);
    GrowToBytes(mBitLength / 8 + 1);
    uint8_t& byte = ByteAt(mBitLength / 8);
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (mBitLength % 8));
    // A zero bit has to be cleared explicitly, because a block may still hold data from before a
    // Reset.
    byte = bit ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
    ++mBitLength;
    SetWindows();
}

bool NetBitStream::ReadBit(bool* out)
{
    if (out == nullptr || mReadPosition >= mBitLength)
        return false;
    *out = (ByteAt(mReadPosition / 8) & (0x80 >> (mReadPosition % 8))) != 0;
    ++mReadPosition;
    SetWindows();
    return true;
}

namespace
{

// The low n (1..57) bits of a value in stream order as a field whose most
// significant bit comes first: the floor(n / 8) low bytes whole, then the
// low n mod 8 bits of the next.
uint64_t FieldOf(uint64_t value, uint32_t n)
{
    // For the value 0x1234 and n = 12, the low byte 0x34 goes first and the low 4 bits of 0x12
    // follow, giving 0x342.
    const uint32_t whole = n / 8;
    const uint32_t rest = n % 8;
    // Whole bytes need only their order reversed: 0x1234 with n = 16 becomes 0x3412, and value
    // bits above n are shifted out.
    if (rest == 0)
        return __builtin_bswap64(value) >> (64 - n);
    uint64_t field = 0;
    for (uint32_t j = 0; j < whole; ++j)
        field = field << 8 | ((value >> (8 * j)) & 0xFF);
    if (rest != 0)
        field = field << rest | ((value >> (8 * whole)) & ((1u << rest) - 1));
    return field;
}

// The reverse of FieldOf.
uint64_t ValueOf(uint64_t field, uint32_t n)
{
    // 0x342 with n = 12 gives back 0x34 as the low byte and 2 above it, so 0x234, the low 12 bits
    // of 0x1234.
    const uint32_t whole = n / 8;
    const uint32_t rest = n % 8;
    if (rest == 0)
        return __builtin_bswap64(field << (64 - n));
    uint64_t value = 0;
    for (uint32_t j = 0; j < whole; ++j)
        value |= ((field >> (n - 8 * (j + 1))) & 0xFF) << (8 * j);
    if (rest != 0)
        value |= (field & ((1u << rest) - 1)) << (8 * whole);
    return value;
}

} // namespace

// n must not exceed 57: up to 7 bits of the head byte may already be in use, and together they
// have to fit the 64-bit window.
void NetBitStream::WriteField(uint64_t field, uint32_t n)
{
    if (n == 0)
        return;
    if (n > UINT32_MAX - mBitLength)
        BLRaiseOutOfMemory(__FILE__, __LINE__);
    const uint32_t s = mBitLength % 8;
    const uint32_t first = mBitLength / 8;
    const uint32_t end = BytesFor(mBitLength + n);
    GrowToBytes(end);
    // The head byte keeps its s bits in use; the field follows them and the
    // rest of the last byte touched is cleared, as WriteBits leaves it.
    uint64_t window = (field & (~uint64_t{0} >> (64 - n))) << (64 - s - n);
    // Without this the store below would wipe the bits already written to the head byte.
    if (s != 0)
        window |= static_cast<uint64_t>(ByteAt(first) >> (8 - s)) << (64 - s);
    const uint32_t offset = first % kBlockBytes;
    if (offset + 8 <= kBlockBytes)
    {
        // Eight bytes inside one block at once; those past the last one
        // touched lie beyond the length and are cleared.
        const uint64_t bytes = __builtin_bswap64(window);
        std::memcpy(mBlocks[first / kBlockBytes] + offset, &bytes, 8);
        mBitLength += n;
        SetWindows();
        return;
    }
    // Close to the end of a block the field may run into the next one, which need not be adjacent,
    // so the window is written byte by byte from its top.
    for (uint32_t k = first; k < end; ++k)
    {
        ByteAt(k) = static_cast<uint8_t>(window >> 56);
        window <<= 8;
    }
    mBitLength += n;
    SetWindows();
}

bool NetBitStream::ReadField(uint64_t* field, uint32_t n)
{
    if (field == nullptr || n == 0 || n > 57 || n > mBitLength - mReadPosition)
        return false;
    *field = TakeField(n);
    return true;
}

// Checks nothing itself: callers make sure that n is 1 to 57 and that so many bits are left.
uint64_t NetBitStream::TakeField(uint32_t n)
{
    const uint32_t s = mReadPosition % 8;
    const uint32_t first = mReadPosition / 8;
    const uint32_t end = first + BytesFor(s + n);
    uint64_t window = 0;
    const uint32_t offset = first % kBlockBytes;
    if (offset + 8 <= kBlockBytes)
    {
        // Eight bytes inside one block at once (blocks are whole and
        // initialised; the bytes beyond the field are shifted out).
        std::memcpy(&window, mBlocks[first / kBlockBytes] + offset, 8);
        window = __builtin_bswap64(window);
    }
    else
    {
        uint32_t shift = 56;
        for (uint32_t k = first; k < end; ++k, shift -= 8)
            window |= static_cast<uint64_t>(ByteAt(k)) << shift;
    }
    mReadPosition += n;
    SetWindows();
    // The left shift drops the s bits already read and the right shift those after the field. At
    // position 3 with n = 5 this leaves the low 5 bits of the first byte.
    return (window << s) >> (64 - n);
}

// The low n bits of a value, from its little-endian bytes.
void NetBitStream::WriteValue(uint64_t value, uint32_t n)
{
    if (n == 0)
        return;
    // Too wide for one field, so 64 bits go as 32 and 32, and 60 as 32 and 28. Cutting at whole
    // bytes keeps the same bit order as a single field would have.
    if (n > 56)
    {
        // four whole bytes, then the rest from the fifth byte on
        WriteField(FieldOf(value, 32), 32);
        value >>= 32;
        n -= 32;
    }
    WriteField(FieldOf(value, n), n);
}

bool NetBitStream::ReadValue(uint64_t* out, uint32_t n)
{
    // The full width is checked before either half is taken, so a failed read consumes nothing.
    if (n == 0 || n > mBitLength - mReadPosition)
        return false;
    if (n > 56)
    {
        // The low half is taken in its own statement because the order in which the operands of
        // one expression are evaluated is not fixed, and each TakeField moves the position.
        const uint64_t low = ValueOf(TakeField(32), 32);
        *out = low | ValueOf(TakeField(n - 32), n - 32) << 32;
        return true;
    }
    *out = ValueOf(TakeField(n), n);
    return true;
}

namespace
{

uint32_t ClampSigned(uint32_t n, uint32_t width)
{
    // At least one bit is needed to carry the sign.
    return std::clamp<uint32_t>(n, 1, width);
}

// Every bit from n - 1 upwards set for a negative value.
uint64_t SignedField(int64_t value, uint32_t n)
{
    auto bits = static_cast<uint64_t>(value);
    // Keeps the sign of a value too small for the width: -9 in 4 bits would be 0111 and read back
    // as 7, but with the top bit set it becomes 1111 and reads as -1.
    if (value < 0)
        bits |= ~uint64_t{0} << (n - 1);
    return bits;
}

int64_t SignExtend(uint64_t bits, uint32_t n, uint32_t width)
{
    // In 4 bits, 1101 has its top bit set and becomes -3. At full width nothing is extended, which
    // also avoids an undefined shift by 64.
    if (n < width && (bits >> (n - 1)) & 1)
        bits |= ~uint64_t{0} << n;
    return static_cast<int64_t>(bits);
}

} // namespace

void NetBitStream::WriteBytes(const void* data, int count)
{
    if (data == nullptr || count <= 0)
        return;
    // Whole bytes at a time keeps the bit count of one call within 32 bits.
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t left = static_cast<uint32_t>(count);
    while (left > 0)
    {
        // 2^28 bytes are 2^31 bits, which still fits the 32-bit count that WriteBits takes.
        const uint32_t step = std::min<uint32_t>(left, 1u << 28);
        WriteBits(bytes, step * 8);
        bytes += step;
        left -= step;
    }
}

void NetBitStream::Write64(uint64_t value)
{
    WriteValue(value, 64);
}
void NetBitStream::Write32(uint32_t value)
{
    WriteValue(value, 32);
}

void NetBitStream::WriteSigned64(int64_t value, uint32_t n)
{
    n = ClampSigned(n, 64);
    WriteValue(SignedField(value, n), n);
}

void NetBitStream::WriteUnsigned64(uint64_t value, uint32_t n)
{
    // Widths above the type's size are cut down to it, and a width of 0 writes nothing.
    WriteValue(value, std::min(n, 64u));
}

void NetBitStream::WriteSigned32(int32_t value, uint32_t n)
{
    n = ClampSigned(n, 32);
    WriteValue(SignedField(value, n), n);
}

void NetBitStream::WriteUnsigned32(uint32_t value, uint32_t n)
{
    WriteValue(value, std::min(n, 32u));
}

void NetBitStream::WriteSigned16(int16_t value, uint32_t n)
{
    n = ClampSigned(n, 16);
    WriteValue(SignedField(value, n), n);
}

void NetBitStream::WriteUnsigned16(uint16_t value, uint32_t n)
{
    WriteValue(value, std::min(n, 16u));
}

void NetBitStream::WriteSigned8(int8_t value, uint32_t n)
{
    n = ClampSigned(n, 8);
    WriteValue(SignedField(value, n), n);
}

void NetBitStream::WriteUnsigned8(uint8_t value, uint32_t n)
{
    WriteValue(value, std::min(n, 8u));
}

bool NetBitStream::ReadBytes(void* data, int count)
{
    if (data == nullptr || count <= 0)
        return false;
    // Multiplied in 64 bits because a large count times 8 would not fit in 32; after this check
    // the narrower product below is exact.
    if (static_cast<uint64_t>(count) * 8 > mBitLength - mReadPosition)
        return false;
    return ReadBits(data, static_cast<uint32_t>(count) * 8);
}

bool NetBitStream::Read64(uint64_t* out)
{
    uint64_t value = 0;
    if (out == nullptr || !ReadValue(&value, 64))
        return false;
    *out = value;
    return true;
}

bool NetBitStream::Read32(uint32_t* out)
{
    uint64_t value = 0;
    if (out == nullptr || !ReadValue(&value, 32))
        return false;
    *out = static_cast<uint32_t>(value);
    return true;
}

// Leaves *out as it was when the read fails, while the unsigned reads of 16 to 64 bits set it to 0
// first.
bool NetBitStream::ReadSigned64(int64_t* out, uint32_t n)
{
    n = std::min(n, 64u);
    uint64_t bits = 0;
    if (out == nullptr || n == 0 || !ReadValue(&bits, n))
        return false;
    *out = SignExtend(bits, n, 64);
    return true;
}

bool NetBitStream::ReadUnsigned64(uint64_t* out, uint32_t n)
{
    if (out == nullptr)
        return false;
    *out = 0;
    return ReadValue(out, std::min(n, 64u));
}

bool NetBitStream::ReadSigned32(int32_t* out, uint32_t n)
{
    n = std::min(n, 32u);
    uint64_t bits = 0;
    if (out == nullptr || n == 0 || !ReadValue(&bits, n))
        return false;
    *out = static_cast<int32_t>(SignExtend(bits, n, 32));
    return true;
}

bool NetBitStream::ReadUnsigned32(uint32_t* out, uint32_t n)
{
    if (out == nullptr)
        return false;
    *out = 0;
    uint64_t value = 0;
    if (!ReadValue(&value, std::min(n, 32u)))
        return false;
    *out = static_cast<uint32_t>(value);
    return true;
}

bool NetBitStream::ReadSigned16(int16_t* out, uint32_t n)
{
    n = std::min(n, 16u);
    uint64_t bits = 0;
    if (out == nullptr || n == 0 || !ReadValue(&bits, n))
        return false;
    *out = static_cast<int16_t>(SignExtend(bits, n, 16));
    return true;
}

bool NetBitStream::ReadUnsigned16(uint16_t* out, uint32_t n)
{
    if (out == nullptr)
        return false;
    *out = 0;
    uint64_t value = 0;
    if (!ReadValue(&value, std::min(n, 16u)))
        return false;
    *out = static_cast<uint16_t>(value);
    return true;
}

bool NetBitStream::ReadSigned8(int8_t* out, uint32_t n)
{
    n = std::min(n, 8u);
    uint64_t bits = 0;
    if (out == nullptr || n == 0 || !ReadValue(&bits, n))
        return false;
    *out = static_cast<int8_t>(SignExtend(bits, n, 8));
    return true;
}

bool NetBitStream::ReadUnsigned8(uint8_t* out, uint32_t n)
{
    // Up to 8 bits need no byte reordering, so ReadBits delivers the value directly; it also
    // handles null and a width of 0, and leaves *out alone on failure.
    return ReadBits(out, std::min(n, 8u));
}

// Copies from the start of the other stream whatever its read position was, and leaves that
// position after the copied bits.
void NetBitStream::WriteStream(BLBitStream& other, uint32_t n)
{
    n = std::min(n, other.GetBitLength());
    if (n == 0)
        return;
    other.SeekRead(0);
    CopyBits(other, *this, n);
}

// Starts at the current read position and takes what is left when n asks for more; false means
// that nothing was left.
bool NetBitStream::ReadToStream(BLBitStream& other, uint32_t n)
{
    n = std::min(n, mBitLength - mReadPosition);
    if (n == 0)
        return false;
    CopyBits(*this, other, n);
    return true;
}

NetBitStream* NetBitStream::Clone() const
{
    return CopyStream(*this);
}

// The codec works on whole bytes, so the count of unused bits in the last one is appended: 13 bits
// are packed as 2 bytes with a pad of 3. The caller owns the result.
NetBitStream* NetBitStream::Compress() const
{
    std::unique_ptr<NetHuffmanCodec> local;
    NetHuffmanCodec* codec = CodecFor(local);
    NetBitStream* packed = codec->Encode(mBlocks, BytesFor(mBitLength));
    if (packed == nullptr)
        return nullptr;
    const uint32_t pad = mBitLength % 8 == 0 ? 0 : 8 - mBitLength % 8;
    packed->WriteUnsigned32(pad, 3);
    return packed;
}

NetBitStream* NetBitStream::Decompress()
{
    if (mBitLength < 3)
        return nullptr;
    std::unique_ptr<NetHuffmanCodec> local;
    NetHuffmanCodec* codec = CodecFor(local);
    NetBitStream decoded;
    if (!codec->Decode(*this, mBitLength - 3, decoded))
        return nullptr;
    uint32_t pad = 0;
    // Read from where Decode left the read position, so the trailer must be next at this point.
    if (!ReadUnsigned32(&pad, 3))
        return nullptr;
    // "111" alone would claim seven unused bits of no byte at all.
    const uint32_t decodedBits = decoded.GetBitLength();
    if (pad > decodedBits)
        return nullptr;
    return CreateStreamFromBlocks(decoded.GetBlocks(), decodedBits - pad);
}

NetBitStream* CreateStream()
{
    return new NetBitStream();
}

// Makes a deep copy that the caller owns, up to the first null entry of the list. The source's
// read position is not part of it.
NetBitStream* CreateStreamFromBlocks(const NetBlockList& blocks, uint32_t bitLength)
{
    auto* stream = new NetBitStream();
    try
    {
        for (const uint8_t* source : blocks)
        {
            if (source == nullptr)
                break;
            uint8_t* block = TakeBlock();
            std::memcpy(block, source, NetBitStream::kBlockBytes);
            try
            {
                stream->mBlocks.push_back(block);
            }
            catch (...)
            {
                GetDataBlockPool().Release(block);
                throw;
            }
        }
    }
    catch (...)
    {
        // The destructor returns the blocks already listed; the inner handler has released the one
        // that was not.
        delete stream;
        throw;
    }
    const uint64_t capacity = static_cast<uint64_t>(stream->mBlocks.size()) * NetBitStream::kBlockBytes * 8;
    // The length is cut to what the copied blocks can hold, so later reads cannot index past the
    // list.
    stream->mBitLength = static_cast<uint32_t>(std::min<uint64_t>(bitLength, capacity));
    stream->SetWindows();
    return stream;
}

NetBitStream* CopyStream(const NetBitStream& stream)
{
    return CreateStreamFromBlocks(stream.GetBlocks(), stream.GetBitLength());
}

void NetInstallBitStreamFactory()
{
    // From here on, the base library's stream factory produces NetBitStream objects.
    BLSetBitStreamFactory([]() -> BLBitStream* { return CreateStream(); });
}
