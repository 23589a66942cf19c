#pragma once
// The bit stream that the memory archive writes into and reads from. The
// network layer's message class implements it; the base library only knows
// this interface, and a program that uses memory archives installs a factory
// for new empty streams when its network starts.
//
// A stream is a sequence of bits with a separate read position. Bytes fill
// from their most significant bit. Writes always succeed (the stream grows);
// a read that needs more bits than remain after the read position fails and
// changes neither the read position nor its destination.
//
// Whole bytes at a byte border take an inline path through two windows the
// implementation keeps over its storage, so that a memory archive's values
// cost no virtual call while they fit; a read at a byte border that runs
// past its window asks for the next window only, and the general virtual
// calls serve the rest.

#include <cstdint>
#include <cstring>

class BLBitStream
{
public:
    virtual ~BLBitStream() = default;

    // 0 or 2: empty the stream; 1: rewind the read position only. Returns mode.
    virtual int Reset(int mode) = 0;
    uint32_t GetBitLength() const { return mBitLength; }
    uint32_t GetReadPosition() const { return mReadPosition; }
    // Clamped to the bit length.
    virtual void SeekRead(uint32_t position) = 0;

    // Appends n bits from buffer: ceil(n / 8) bytes, whole bytes most
    // significant bit first, a partial last byte carrying its n mod 8 bits
    // right-aligned.
    virtual void WriteBits(const void* buffer, uint32_t n) = 0;
    // The reverse: ceil(n / 8) bytes out, a partial last byte right-aligned.
    // False (nothing read) for a null buffer, n = 0 or too few bits left.
    virtual bool ReadBits(void* buffer, uint32_t n) = 0;
    virtual void WriteBit(bool bit) = 0;
    virtual bool ReadBit(bool* out) = 0;
    // The low min(n, 32) bits of the value, taken from its little-endian bytes.
    virtual void WriteUnsigned32(uint32_t value, uint32_t n) = 0;
    // Zeroes *out, then reads min(n, 32) bits into it.
    virtual bool ReadUnsigned32(uint32_t* out, uint32_t n) = 0;

    // Appends the first min(n, other's length) bits of other, read from its
    // start (other's read position ends behind them).
    virtual void WriteStream(BLBitStream& other, uint32_t n) = 0;
    // Moves min(n, bits left) bits from the read position onto the end of
    // other; false when no bit is left.
    virtual bool ReadToStream(BLBitStream& other, uint32_t n) = 0;

    // A deep copy with its read position at the start.
    virtual BLBitStream* Clone() const = 0;
    // A new compressed stream, or null; this stream is not changed.
    virtual BLBitStream* Compress() const = 0;
    // A new stream decoded from the read position on, or null.
    virtual BLBitStream* Decompress() = 0;

    // Appends n whole bytes when the length is on a byte border and the
    // write window holds them; false (nothing written) otherwise.
    bool TryWriteBytes(const void* data, uint32_t n)
    {
        if (n == 0 || n > mWriteRoom || n * 8 > UINT32_MAX - mBitLength)
            return false;
        std::memcpy(mWriteAt, data, n);
        mWriteAt += n;
        mWriteRoom -= n;
        mBitLength += n * 8;
        return true;
    }
    // Reads n whole bytes when the read position is on a byte border and n
    // bytes remain; false (the position kept) otherwise. A read that runs
    // past the read window carries on in the next one the implementation
    // gives; a refused read writes nothing unless the implementation ran out
    // of windows before the bytes it holds.
    bool TryReadBytes(void* data, uint32_t n)
    {
        if (n == 0 || n > mReadRoom)
            return ReadBytesAcross(data, n);
        std::memcpy(data, mReadAt, n);
        mReadAt += n;
        mReadRoom -= n;
        mReadPosition += n * 8;
        return true;
    }

protected:
    // Sets the read window to the whole bytes from the read position on,
    // once the last window is used up; false when it has none to give (the
    // default: the windows then serve only what they held).
    virtual bool NextReadWindow() { return false; }

    uint32_t mBitLength = 0;
    uint32_t mReadPosition = 0;
    // The windows: room for whole bytes behind the end of the stream (empty
    // when the length is not on a byte border), and whole bytes after the
    // read position (empty when it is not on one). Each may be shorter than
    // what the storage holds, never longer; the implementation sets them
    // again after every change it makes to the length, the read position or
    // the storage.
    uint8_t* mWriteAt = nullptr;
    uint32_t mWriteRoom = 0;
    const uint8_t* mReadAt = nullptr;
    uint32_t mReadRoom = 0;

private:
    // TryReadBytes past the read window: window by window through
    // NextReadWindow; the position moves for the whole read or not at all.
    bool ReadBytesAcross(void* data, uint32_t n);
};

// Makes a new empty stream. Installed by the network layer at start-up.
using BLBitStreamFactory = BLBitStream* (*)();
void BLSetBitStreamFactory(BLBitStreamFactory factory);
// A new empty stream; null while no factory is installed.
BLBitStream* BLCreateBitStream();
