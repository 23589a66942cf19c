#pragma once
// Byte streams for compact binary data.
//
// BLStream is a window of memory that the stream never owns, with a read and
// write position and an overrun guard. BLMemoryStream reads and writes typed
// values in that window, little-endian, including the quantised forms that
// keep records small: variable and packed integers, angles in one or two
// bytes, fractions, positions and directions. The audio decoder serves its
// read requests from a precached sound file through ReadBytes.
//
// - Nothing reads or writes outside the window: every operation first asks
//   WouldOverrun for its size; an overrun sets the sticky error byte (unless
//   the window ignores overruns) and leaves the destination unchanged.
// - The window never grows: a write past its end fails like a read.
// - A window given as const memory is read-only; only a window given as
//   writable memory takes writes.
// - Composite values are built from the primitive reads through the virtual
//   table, so a derived stream that replaces a primitive changes them too;
//   a value of several parts stops at the first failing part.
// Main thread only.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstddef>
#include <cstdint>

class BLStream
{
public:
    BLStream() = default;
    BLStream(const BLStream&) = delete;
    BLStream& operator=(const BLStream&) = delete;

    // True when fewer than count bytes are left after the position; the
    // error byte is set then, unless the window ignores overruns. A count of
    // 0 never overruns.
    virtual bool WouldOverrun(size_t count);
    virtual ~BLStream() = default;
    // A read-only window: start = position = data, end = data + length. The
    // error byte is left as it was. A negative length counts as 0.
    virtual void SetData(const void* data, int32_t length, bool ignoreOverrun);
    // The same, for a window that takes writes.
    virtual void SetData(void* data, int32_t length, bool ignoreOverrun);
    // No window; the error byte is left as it was.
    virtual void Clear();
    // Back to the start; clears the error byte.
    virtual void Rewind();

    const uint8_t* GetStart() const { return mStart; }
    const uint8_t* GetPosition() const { return mPosition; }
    const uint8_t* GetEnd() const { return mEnd; }
    int32_t GetLength() const { return mLength; }
    // Bytes before and after the position.
    int32_t Tell() const { return static_cast<int32_t>(mPosition - mStart); }
    int32_t BytesLeft() const { return static_cast<int32_t>(mEnd - mPosition); }
    bool HasError() const { return mError; }
    bool IgnoresOverrun() const { return mIgnoreOverrun; }
    bool IsWritable() const { return mWritable; }

protected:
    // Takes count bytes at the position (null when they are not there; the
    // error byte then set as WouldOverrun says) and moves past them.
    const uint8_t* TakeForRead(size_t count);
    uint8_t* TakeForWrite(size_t count);

    uint8_t* mStart = nullptr;
    uint8_t* mPosition = nullptr;
    uint8_t* mEnd = nullptr;
    int32_t mLength = 0;
    bool mError = false;
    bool mIgnoreOverrun = false;
    bool mWritable = false;
};

class BLMemoryStream : public BLStream
{
public:
    // Reading: true when the value was delivered; on failure the destination
    // is left as it was (a composite keeps the parts read before).
    virtual bool ReadChar(char* out);
    virtual bool ReadUChar(uint8_t* out);
    virtual bool ReadShort(int16_t* out);
    virtual bool ReadUShort(uint16_t* out);
    virtual bool ReadInt(int32_t* out);
    virtual bool ReadUInt(uint32_t* out);
    // One 16-bit word for -16384..16383, else two.
    virtual bool ReadVarInt(int32_t* out);
    // One 16-bit word: sign, then a magnitude below 16384 or a shifted one.
    virtual bool ReadPackedInt(int32_t* out);
    virtual bool ReadFloat(float* out);
    // Degrees from a 16-bit / 8-bit fraction of the full turn.
    virtual bool ReadAngle16(float* out);
    virtual bool ReadAngle8(float* out);
    // 0..1 from 16 / 8 bits.
    virtual bool ReadUnit16(float* out);
    virtual bool ReadUnit8(float* out);
    // Three floats into xyz[0..2].
    virtual bool ReadFloat3(float* xyz);
    // Three var ints (whole units).
    virtual bool ReadPoint(float* xyz);
    // Three packed ints in tenths.
    virtual bool ReadPointDeci(float* xyz);
    // A packed length in tenths and, when it is not 0, yaw and pitch as
    // angle8. The vector is stored only when every part was read.
    virtual bool ReadDirection(float* xyz);
    // A signed 16-bit length, then the units; a negative length, or one that
    // runs past the end, fails and leaves the string unchanged.
    virtual bool ReadString(BLWString* out);
    virtual bool ReadString(BLString* out);
    // Reads characters until a zero was stored (true) or max characters came
    // without one or a read failed (false; the buffer is then not
    // terminated).
    virtual bool ReadCString(char* buffer, int32_t max);
    virtual bool ReadBool(bool* out);
    // An unsigned 16-bit word, zero-extended.
    virtual bool ReadUShortInt(int32_t* out);
    virtual bool ReadBytes(void* buffer, int32_t count);

    // Writing: each produces what its reading partner consumes; true when
    // the value was stored. A read-only window takes nothing.
    virtual bool WriteChar(char value);
    virtual bool WriteUChar(uint8_t value);
    virtual bool WriteShort(int16_t value);
    virtual bool WriteUShort(uint16_t value);
    virtual bool WriteInt(int32_t value);
    virtual bool WriteUInt(uint32_t value);
    virtual bool WriteVarInt(int32_t value);
    virtual bool WritePackedInt(int32_t value);
    virtual bool WriteFloat(float value);
    virtual bool WriteAngle16(float degrees);
    virtual bool WriteAngle8(float degrees);
    virtual bool WriteUnit16(float value);
    virtual bool WriteUnit8(float value);
    virtual bool WriteFloat3(const float* xyz);
    virtual bool WritePoint(const float* xyz);
    virtual bool WritePointDeci(const float* xyz);
    virtual bool WriteDirection(const float* xyz);
    // The length (a signed 16-bit word) goes first and then the units; a
    // write that then runs out of room leaves the length behind. Texts of
    // more than 32767 units are refused before anything is written. Null
    // writes the empty text.
    virtual bool WriteString(const char* text);
    virtual bool WriteString(const char16_t* text);
    virtual bool WriteString(const BLString& text);
    virtual bool WriteString(const BLWString& text);
    // The characters and the terminating zero, one WriteChar each.
    virtual bool WriteCString(const char* text);
    virtual bool WriteBool(bool value);
    virtual bool WriteUShortInt(int32_t value);
    virtual bool WriteBytes(const void* data, int32_t count);

    // The encodings of the quantised forms, for callers that pack values
    // elsewhere.
    static uint16_t EncodePackedInt(int32_t value);
    static int32_t DecodePackedInt(uint16_t word);

private:
    bool WriteUnits(const char16_t* text, size_t length);
    bool WriteChars(const char* text, size_t length);
};
