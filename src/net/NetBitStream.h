#pragma once
// The message of all TCP traffic and of the multiplayer event stream: a
// growable sequence of bits with a separate read position, kept in 32-byte
// blocks from the program's data-block pool, so that a message is sent and
// received piecewise and growing never moves the bytes already written.
//
// Byte k of the stream is byte k mod 32 of block k / 32; bit k is bit
// (7 - k mod 8) of byte k / 8 (bytes fill from their most significant bit).
// A value written with n bits is taken from its little-endian bytes: first
// the floor(n / 8) low bytes whole, then the low n mod 8 bits of the next.
//
// One thread at a time uses a stream; the block pool is locked, so streams on
// different threads may take and return blocks at once. Blocks that the pool
// handed out side by side are read and written through one byte window.

#include "ge_baselib/BLBitStream.h"

#include <cstdint>
#include <vector>

using NetBlockList = std::vector<uint8_t*>;

class NetBitStream final : public BLBitStream
{
public:
    static constexpr uint32_t kBlockBytes = 32;
    // A byte window spans at most this many neighbouring blocks.
    static constexpr uint32_t kWindowBlocks = 64;

    NetBitStream() = default;
    // Returns every block to the data-block pool.
    ~NetBitStream() override;
    NetBitStream(const NetBitStream&) = delete;
    NetBitStream& operator=(const NetBitStream&) = delete;

    // 0 or 2: length and read position 0 (the blocks are kept); 1: read
    // position 0; anything else does nothing.
    int Reset(int mode) override;
    void SeekRead(uint32_t position) override;

    void WriteStream(BLBitStream& other, uint32_t n) override;
    // count × 8 bits; nothing for a count of 0 or less.
    virtual void WriteBytes(const void* data, int count);
    virtual void Write64(uint64_t value);
    virtual void Write32(uint32_t value);
    // Signed writers clamp n to 1..width. A negative value gets every bit from
    // n - 1 upwards set first, so its top written bit is always 1.
    virtual void WriteSigned64(int64_t value, uint32_t n);
    // Unsigned writers write min(n, width) bits; nothing for n = 0.
    virtual void WriteUnsigned64(uint64_t value, uint32_t n);
    virtual void WriteSigned32(int32_t value, uint32_t n);
    void WriteUnsigned32(uint32_t value, uint32_t n) override;
    virtual void WriteSigned16(int16_t value, uint32_t n);
    virtual void WriteUnsigned16(uint16_t value, uint32_t n);
    virtual void WriteSigned8(int8_t value, uint32_t n);
    virtual void WriteUnsigned8(uint8_t value, uint32_t n);
    void WriteBit(bool bit) override;

    bool ReadToStream(BLBitStream& other, uint32_t n) override;
    // count × 8 bits; false for a count of 0 or less.
    virtual bool ReadBytes(void* data, int count);
    virtual bool Read64(uint64_t* out);
    virtual bool Read32(uint32_t* out);
    // Signed readers read min(n, width) bits and sign-extend from the top bit
    // read; a failed read leaves the destination unchanged.
    virtual bool ReadSigned64(int64_t* out, uint32_t n);
    // The 64-, 32- and 16-bit unsigned readers zero the destination first, so
    // a failed read leaves 0 there.
    virtual bool ReadUnsigned64(uint64_t* out, uint32_t n);
    virtual bool ReadSigned32(int32_t* out, uint32_t n);
    bool ReadUnsigned32(uint32_t* out, uint32_t n) override;
    virtual bool ReadSigned16(int16_t* out, uint32_t n);
    virtual bool ReadUnsigned16(uint16_t* out, uint32_t n);
    virtual bool ReadSigned8(int8_t* out, uint32_t n);
    // Reads straight into the destination, which a failed read leaves unchanged.
    virtual bool ReadUnsigned8(uint8_t* out, uint32_t n);
    bool ReadBit(bool* out) override;

    // The transport sends straight from the blocks.
    const NetBlockList& GetBlocks() const { return mBlocks; }
    // A new stream with the adaptive Huffman code of this stream's bytes and
    // a 3-bit count of the unused bits of its last byte.
    NetBitStream* Compress() const override;
    // A new decoded stream, or null when the code is damaged.
    NetBitStream* Decompress() override;
    NetBitStream* Clone() const override;

    void WriteBits(const void* buffer, uint32_t n) override;
    bool ReadBits(void* buffer, uint32_t n) override;

    // Appends the low n bits of field (n at most 57) in stream order: the
    // field's most significant of them first. Codes are written this way.
    void WriteField(uint64_t field, uint32_t n);
    // The next n bits (1 to 57) as a field, the first one its most
    // significant; false (nothing read) when fewer remain.
    bool ReadField(uint64_t* field, uint32_t n);

private:
    friend NetBitStream* CreateStreamFromBlocks(const NetBlockList& blocks, uint32_t bitLength);

    uint8_t& ByteAt(uint32_t k) { return mBlocks[k / kBlockBytes][k % kBlockBytes]; }
    uint8_t ByteAt(uint32_t k) const { return mBlocks[k / kBlockBytes][k % kBlockBytes]; }
    void GrowToBytes(uint64_t bytes);
    void WriteValue(uint64_t value, uint32_t n);
    bool ReadValue(uint64_t* out, uint32_t n);
    // The next n bits (at most 57, all of them present) as a field, the first
    // one its most significant; the read position moves past them.
    uint64_t TakeField(uint32_t n);

    // Sets the base's byte windows after a change to the length, the read
    // position or the blocks: the write window over the rest of the end's
    // block and the neighbours that follow it; the read window empty, for
    // NextReadWindow to set when a read needs it.
    void SetWindows();
    // The read window: the rest of the read position's block and the
    // neighbours in memory that follow it, up to the length.
    bool NextReadWindow() override;
    // The number of blocks from block b on (b included, none at or past
    // end, at most kWindowBlocks) that lie one behind the other in memory.
    uint32_t RunFrom(uint32_t b, uint32_t end) const;

    NetBlockList mBlocks;
};

// An empty stream.
NetBitStream* CreateStream();
// A stream holding copies of the given blocks and the given length, read
// position 0. A length beyond what the blocks hold is cut to their size.
NetBitStream* CreateStreamFromBlocks(const NetBlockList& blocks, uint32_t bitLength);
// A deep copy, read position 0.
NetBitStream* CopyStream(const NetBitStream& stream);

// Lets the base library's memory archives make their streams as NetBitStreams.
// Called by the network's start-up.
void NetInstallBitStreamFactory();
