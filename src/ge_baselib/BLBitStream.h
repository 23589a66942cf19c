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

#include <cstdint>

class BLBitStream
{
public:
    virtual ~BLBitStream() = default;

    // 0 or 2: empty the stream; 1: rewind the read position only. Returns mode.
    virtual int Reset(int mode) = 0;
    virtual uint32_t GetBitLength() const = 0;
    virtual uint32_t GetReadPosition() const = 0;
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
};

// Makes a new empty stream. Installed by the network layer at start-up.
using BLBitStreamFactory = BLBitStream* (*)();
void BLSetBitStreamFactory(BLBitStreamFactory factory);
// A new empty stream; null while no factory is installed.
BLBitStream* BLCreateBitStream();
