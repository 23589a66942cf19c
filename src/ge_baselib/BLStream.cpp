/*
 * Moves typed values in and out of a fixed memory window that the stream borrows and does not
 * free. Values pass through TakeForRead or TakeForWrite, which check the room left, step over the
 * bytes and return where they start, or null, which makes the call return false. The data carries
 * no type tags, so a reader must make the calls that match the writer's, in the same order. A
 * value made of several parts can fail midway, with its earlier parts already consumed or written.
 * An overrun also raises mError, unless SetData was told to ignore it, and the flag stays up until
 * Rewind.
 */
#include "ge_baselib/BLStream.h"

#include "ge_baselib/BLByteOrder.h"

#include <cmath>
#include <cstring>

namespace
{

constexpr float kPi = 3.14159265358979323846f;
// The single-precision factors of the quantised angles.
constexpr float kAngle16Scale = 182.04445f; // 65536 / 360
constexpr float kAngle8Scale = 0.7111111f;  // 256 / 360
// The steps are 360 / 65536 and 360 / 256, both exact in single precision, so decoding a word adds
// no error of its own.
constexpr float kAngle16Step = 0.0054931640625f;
constexpr float kAngle8Step = 1.40625f;

// floor(value) as an integer; NaN gives 0 and huge values are held, so the
// low bits that the encodings keep are always defined.
int64_t FloorToInt(float value)
{
    // NaN fails both range comparisons below and would reach the cast, where the result is
    // undefined.
    if (std::isnan(value))
        return 0;
    const double floored = std::floor(static_cast<double>(value));
    // The limit lies below 2^63 (about 9.22e18), so the cast at the end always fits.
    if (floored >= 4.0e18)
        return INT64_C(4000000000000000000);
    if (floored <= -4.0e18)
        return -INT64_C(4000000000000000000);
    return static_cast<int64_t>(floored);
}

int32_t ClampToInt32(int64_t value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

} // namespace

// ---------------------------------------------------------------------------
// The window

bool BLStream::WouldOverrun(size_t count)
{
    // Compared as a count against what is left, so that no huge count can
    // move a pointer past the window.
    if (count <= static_cast<size_t>(mEnd - mPosition))
        return false;
    // The position does not move on a failure, so a smaller value may still fit afterwards.
    if (!mIgnoreOverrun)
        mError = true;
    return true;
}

void BLStream::SetData(const void* data, int32_t length, bool ignoreOverrun)
{
    // The cast picks the overload for writable memory; without it this function would call itself.
    // That overload marks the stream writable, so the flag has to be cleared after the call.
    SetData(const_cast<void*>(data), length, ignoreOverrun);
    mWritable = false;
}

// Starts a new window at its first byte. Null data or a negative length gives an empty window. The
// error flag is not touched here, so one raised on an earlier window is still set.
void BLStream::SetData(void* data, int32_t length, bool ignoreOverrun)
{
    if (data == nullptr || length < 0)
        length = 0;
    mStart = static_cast<uint8_t*>(data);
    mPosition = mStart;
    mEnd = mStart + length;
    mLength = length;
    mIgnoreOverrun = ignoreOverrun;
    mWritable = data != nullptr;
}

// Lets go of the window without freeing it, and leaves the error flag as it is.
void BLStream::Clear()
{
    mStart = nullptr;
    mPosition = nullptr;
    mEnd = nullptr;
    mLength = 0;
    mIgnoreOverrun = false;
    mWritable = false;
}

void BLStream::Rewind()
{
    mPosition = mStart;
    mError = false;
}

// All or nothing: either count bytes lie ahead and are stepped over, or the position stays where
// it was.
const uint8_t* BLStream::TakeForRead(size_t count)
{
    if (WouldOverrun(count))
        return nullptr;
    const uint8_t* at = mPosition;
    mPosition += count;
    return at;
}

uint8_t* BLStream::TakeForWrite(size_t count)
{
    // A read-only window is refused before its room is checked, and counts as an error under the
    // same rule as an overrun.
    if (!mWritable)
    {
        if (!mIgnoreOverrun)
            mError = true;
        return nullptr;
    }
    if (WouldOverrun(count))
        return nullptr;
    uint8_t* at = mPosition;
    mPosition += count;
    return at;
}

// ---------------------------------------------------------------------------
// Primitive values

bool BLMemoryStream::ReadChar(char* out)
{
    const uint8_t* p = TakeForRead(1);
    if (p == nullptr)
        return false;
    *out = static_cast<char>(p[0]);
    return true;
}

bool BLMemoryStream::ReadUChar(uint8_t* out)
{
    const uint8_t* p = TakeForRead(1);
    if (p == nullptr)
        return false;
    *out = p[0];
    return true;
}

bool BLMemoryStream::ReadShort(int16_t* out)
{
    const uint8_t* p = TakeForRead(2);
    if (p == nullptr)
        return false;
    *out = static_cast<int16_t>(BLGetLE16(p));
    return true;
}

bool BLMemoryStream::ReadUShort(uint16_t* out)
{
    const uint8_t* p = TakeForRead(2);
    if (p == nullptr)
        return false;
    *out = BLGetLE16(p);
    return true;
}

bool BLMemoryStream::ReadInt(int32_t* out)
{
    // The value goes through a local, so the caller's variable keeps its old content when the read
    // fails.
    uint32_t value;
    if (!ReadUInt(&value))
        return false;
    *out = static_cast<int32_t>(value);
    return true;
}

bool BLMemoryStream::ReadUInt(uint32_t* out)
{
    const uint8_t* p = TakeForRead(4);
    if (p == nullptr)
        return false;
    *out = BLGetLE32(p);
    return true;
}

bool BLMemoryStream::ReadFloat(float* out)
{
    const uint8_t* p = TakeForRead(4);
    if (p == nullptr)
        return false;
    const uint32_t bits = BLGetLE32(p);
    // The bits are copied, not converted, so each pattern, NaN included, arrives unchanged.
    std::memcpy(out, &bits, 4);
    return true;
}

bool BLMemoryStream::ReadBytes(void* buffer, int32_t count)
{
    // A negative count would turn into a huge one in the cast to size_t. It is refused here
    // without raising the error flag.
    if (count < 0)
        return false;
    const uint8_t* p = TakeForRead(static_cast<size_t>(count));
    if (p == nullptr)
        return false;
    if (count > 0)
        std::memcpy(buffer, p, static_cast<size_t>(count));
    return true;
}

bool BLMemoryStream::WriteChar(char value)
{
    return WriteUChar(static_cast<uint8_t>(value));
}

bool BLMemoryStream::WriteUChar(uint8_t value)
{
    uint8_t* p = TakeForWrite(1);
    if (p == nullptr)
        return false;
    p[0] = value;
    return true;
}

bool BLMemoryStream::WriteShort(int16_t value)
{
    return WriteUShort(static_cast<uint16_t>(value));
}

bool BLMemoryStream::WriteUShort(uint16_t value)
{
    uint8_t* p = TakeForWrite(2);
    if (p == nullptr)
        return false;
    BLPutLE16(p, value);
    return true;
}

bool BLMemoryStream::WriteInt(int32_t value)
{
    return WriteUInt(static_cast<uint32_t>(value));
}

bool BLMemoryStream::WriteUInt(uint32_t value)
{
    uint8_t* p = TakeForWrite(4);
    if (p == nullptr)
        return false;
    BLPutLE32(p, value);
    return true;
}

bool BLMemoryStream::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return WriteUInt(bits);
}

bool BLMemoryStream::WriteBytes(const void* data, int32_t count)
{
    if (count < 0)
        return false;
    uint8_t* p = TakeForWrite(static_cast<size_t>(count));
    if (p == nullptr)
        return false;
    if (count > 0)
        std::memcpy(p, data, static_cast<size_t>(count));
    return true;
}

// ---------------------------------------------------------------------------
// Integers

bool BLMemoryStream::ReadVarInt(int32_t* out)
{
    // Bit 15 of the first word tells whether a second one follows. A short value such as -1 is
    // stored as 0x7FFF; the shifts move bit 14 to the sign position and back, which restores -1.
    uint16_t first;
    if (!ReadUShort(&first))
        return false;
    if ((first & 0x8000) == 0)
    {
        // Fifteen bits, sign-extended from bit 14.
        *out = static_cast<int32_t>(static_cast<uint32_t>(first) << 17) >> 17;
        return true;
    }
    // The second word holds bits 15 and up and carries the sign. For 100000 the words are 0x86A0
    // and 3: 0x06A0 is 1696, and 3 << 15 is 98304.
    int16_t second;
    if (!ReadShort(&second))
        return false;
    *out =
        static_cast<int32_t>((first & 0x7FFFu) | static_cast<uint32_t>(static_cast<int32_t>(second)) << 15);
    return true;
}

// Takes two bytes for -16384 to 16383 and four otherwise. The long form has 31 bits, so values
// from -2^30 to 2^30 - 1 come back unchanged.
bool BLMemoryStream::WriteVarInt(int32_t value)
{
    if (value >= -16384 && value <= 16383)
        return WriteUShort(static_cast<uint16_t>(value & 0x7FFF));
    return WriteUShort(static_cast<uint16_t>((value & 0x7FFF) | 0x8000)) &&
           WriteShort(static_cast<int16_t>(value >> 15));
}

// Packs a sign and a magnitude into one word. Magnitudes below 16384 are exact; larger ones keep
// their top 11 bits and put a shift count in the low four. 100000 is shifted by 2 to 25000
// (0x61A8) and stored as 0x61A2, which decodes to 99968.
uint16_t BLMemoryStream::EncodePackedInt(int32_t value)
{
    const uint16_t sign = value < 0 ? 0x8000 : 0;
    // Negating as unsigned also works for INT32_MIN, whose magnitude does not fit a signed
    // integer.
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    if (magnitude < 16384)
        return static_cast<uint16_t>(sign | magnitude);
    uint32_t shift = 0;
    // The loop stops at the first shift that brings the magnitude below 32768, so bit 14 is still
    // set. That bit is how the decoder recognises the shifted form.
    while (shift <= 15 && (magnitude >> shift) >= 32768)
        ++shift;
    // Magnitudes of 2^30 and more are held at the largest code, which decodes to 1073217536.
    if (shift > 15)
        return static_cast<uint16_t>(sign | 0x7FFF);
    return static_cast<uint16_t>(sign | ((magnitude >> shift) & 0x7FF0) | shift);
}

// The largest magnitude is 0x7FF0 << 15, which is below 2^31, so neither the cast nor the negation
// can overflow.
int32_t BLMemoryStream::DecodePackedInt(uint16_t word)
{
    uint32_t magnitude = word & 0x7FFFu;
    if (magnitude >= 16384)
        magnitude = (magnitude & 0xFFF0u) << (word & 0xF);
    const auto value = static_cast<int32_t>(magnitude);
    return (word & 0x8000) != 0 ? -value : value;
}

bool BLMemoryStream::ReadPackedInt(int32_t* out)
{
    uint16_t word;
    if (!ReadUShort(&word))
        return false;
    *out = DecodePackedInt(word);
    return true;
}

bool BLMemoryStream::WritePackedInt(int32_t value)
{
    return WriteUShort(EncodePackedInt(value));
}

bool BLMemoryStream::ReadUShortInt(int32_t* out)
{
    uint16_t word;
    if (!ReadUShort(&word))
        return false;
    *out = word;
    return true;
}

// Keeps the low 16 bits, so values outside 0 to 65535 do not come back as they were: -1 is read as
// 65535.
bool BLMemoryStream::WriteUShortInt(int32_t value)
{
    return WriteUShort(static_cast<uint16_t>(value));
}

bool BLMemoryStream::ReadBool(bool* out)
{
    uint8_t byte;
    if (!ReadUChar(&byte))
        return false;
    *out = byte != 0;
    return true;
}

bool BLMemoryStream::WriteBool(bool value)
{
    return WriteUChar(value ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Quantised reals

bool BLMemoryStream::ReadAngle16(float* out)
{
    uint16_t word;
    if (!ReadUShort(&word))
        return false;
    *out = static_cast<float>(word) * kAngle16Step;
    return true;
}

// Rounds to the nearest step, and the cast to 16 bits wraps whole turns away. -90 becomes -16384,
// stored as 49152 and read back as 270; 360 becomes 65536, stored as 0.
bool BLMemoryStream::WriteAngle16(float degrees)
{
    return WriteUShort(static_cast<uint16_t>(FloorToInt(degrees * kAngle16Scale + 0.5f)));
}

bool BLMemoryStream::ReadAngle8(float* out)
{
    uint8_t byte;
    if (!ReadUChar(&byte))
        return false;
    *out = static_cast<float>(byte) * kAngle8Step;
    return true;
}

// Wraps like the 16-bit form, in steps of 1.40625 degrees. 359.5 rounds to 256 and is stored as 0.
bool BLMemoryStream::WriteAngle8(float degrees)
{
    return WriteUChar(static_cast<uint8_t>(FloorToInt(degrees * kAngle8Scale + 0.5f)));
}

bool BLMemoryStream::ReadUnit16(float* out)
{
    uint16_t word;
    if (!ReadUShort(&word))
        return false;
    *out = static_cast<float>(word) / 65535.0f;
    return true;
}

// Meant for values from 0 to 1, where 1 gives exactly 65535. Nothing clamps here, so the caller
// keeps the range.
bool BLMemoryStream::WriteUnit16(float value)
{
    return WriteUShort(static_cast<uint16_t>(FloorToInt(value * 65535.0f + 0.5f)));
}

bool BLMemoryStream::ReadUnit8(float* out)
{
    uint8_t byte;
    if (!ReadUChar(&byte))
        return false;
    *out = static_cast<float>(byte) / 255.0f;
    return true;
}

bool BLMemoryStream::WriteUnit8(float value)
{
    return WriteUChar(static_cast<uint8_t>(FloorToInt(value * 255.0f + 0.5f)));
}

// Stops at the first component that fails; those before it are already stored in xyz.
bool BLMemoryStream::ReadFloat3(float* xyz)
{
    return ReadFloat(&xyz[0]) && ReadFloat(&xyz[1]) && ReadFloat(&xyz[2]);
}

bool BLMemoryStream::WriteFloat3(const float* xyz)
{
    return WriteFloat(xyz[0]) && WriteFloat(xyz[1]) && WriteFloat(xyz[2]);
}

bool BLMemoryStream::ReadPoint(float* xyz)
{
    for (int i = 0; i < 3; ++i)
    {
        int32_t value;
        if (!ReadVarInt(&value))
            return false;
        xyz[i] = static_cast<float>(value);
    }
    return true;
}

// Rounds to whole units, halves upwards: 2.5 becomes 3 and -2.5 becomes -2. Each coordinate takes
// two or four bytes, depending on its size.
bool BLMemoryStream::WritePoint(const float* xyz)
{
    for (int i = 0; i < 3; ++i)
    {
        if (!WriteVarInt(static_cast<int32_t>(FloorToInt(xyz[i] + 0.5f))))
            return false;
    }
    return true;
}

bool BLMemoryStream::ReadPointDeci(float* xyz)
{
    for (int i = 0; i < 3; ++i)
    {
        int32_t value;
        if (!ReadPackedInt(&value))
            return false;
        xyz[i] = static_cast<float>(value) * 0.1f;
    }
    return true;
}

bool BLMemoryStream::WritePointDeci(const float* xyz)
{
    for (int i = 0; i < 3; ++i)
    {
        // The clamp keeps a huge coordinate at the end of the range with its sign, where a plain
        // cast would keep only the low bits.
        if (!WritePackedInt(ClampToInt32(FloorToInt(xyz[i] * 10.0f + 0.5f))))
            return false;
    }
    return true;
}

bool BLMemoryStream::ReadDirection(float* xyz)
{
    int32_t tenths;
    if (!ReadPackedInt(&tenths))
        return false;
    // The writer stores no angles for a zero length, so reading them here would consume the next
    // value's bytes.
    if (tenths == 0)
    {
        xyz[0] = xyz[1] = xyz[2] = 0.0f;
        return true;
    }
    float yaw;
    float pitch;
    if (!ReadAngle8(&yaw) || !ReadAngle8(&pitch))
        return false;
    const float length = static_cast<float>(tenths) * 0.1f;
    yaw *= kPi / 180.0f;
    pitch *= kPi / 180.0f;
    // Negative angles come back a full turn higher, which sine and cosine do not notice: a pitch
    // of -90 is stored as 192 and read as 270.
    xyz[0] = std::cos(yaw) * std::cos(pitch) * length;
    xyz[1] = std::sin(yaw) * std::cos(pitch) * length;
    xyz[2] = std::sin(pitch) * length;
    return true;
}

// Writes the length in tenths, then yaw and pitch in one byte each. (0, 0, 5) gives 50 tenths, yaw
// 0 and pitch 90.
bool BLMemoryStream::WriteDirection(const float* xyz)
{
    const float length = std::sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1] + xyz[2] * xyz[2]);
    const int32_t tenths = ClampToInt32(FloorToInt(length * 10.0f + 0.5f));
    if (!WritePackedInt(tenths))
        return false;
    // Lengths below 0.05 end here, which also keeps a zero length out of the division below.
    if (tenths == 0)
        return true;
    float sine = xyz[2] / length;
    // Rounding can push the quotient slightly past 1, for which asin would give NaN.
    sine = sine > 1.0f ? 1.0f : (sine < -1.0f ? -1.0f : sine);
    const float yaw = std::atan2(xyz[1], xyz[0]) * 180.0f / kPi;
    const float pitch = std::asin(sine) * 180.0f / kPi;
    return WriteAngle8(yaw) && WriteAngle8(pitch);
}

// ---------------------------------------------------------------------------
// Text

bool BLMemoryStream::ReadString(BLWString* out)
{
    int16_t length;
    if (!ReadShort(&length) || length < 0)
        return false;
    // The length counts 16-bit units. The bytes are claimed before the string is resized, so a
    // length larger than the window leaves out unchanged.
    const uint8_t* p = TakeForRead(2 * static_cast<size_t>(length));
    if (p == nullptr)
        return false;
    out->Reset(length);
    char16_t* units = out->GetBuffer();
    for (int32_t i = 0; i < length; ++i)
        units[i] = static_cast<char16_t>(BLGetLE16(p + 2 * i));
    // Writes one unit past the text, so the buffer from Reset must have room for length + 1.
    units[length] = 0;
    return true;
}

bool BLMemoryStream::ReadString(BLString* out)
{
    int16_t length;
    if (!ReadShort(&length) || length < 0)
        return false;
    const uint8_t* p = TakeForRead(static_cast<size_t>(length));
    if (p == nullptr)
        return false;
    out->Reset(length);
    char* chars = out->GetBuffer();
    std::memcpy(chars, p, static_cast<size_t>(length));
    chars[length] = 0;
    return true;
}

// max counts the terminator. When no zero turns up within max characters the result is false, and
// the characters read so far are consumed and left in buffer without a terminator.
bool BLMemoryStream::ReadCString(char* buffer, int32_t max)
{
    for (int32_t i = 0; i < max; ++i)
    {
        if (!ReadChar(&buffer[i]))
            return false;
        if (buffer[i] == 0)
            return true;
    }
    return false;
}

bool BLMemoryStream::WriteUnits(const char16_t* text, size_t length)
{
    // A longer text would write a negative length that no reader accepts.
    if (length > INT16_MAX)
        return false;
    // The length goes out before the room for the text is checked, so a failure below leaves a
    // length with no text behind it.
    if (!WriteShort(static_cast<int16_t>(length)))
        return false;
    uint8_t* p = TakeForWrite(2 * length);
    if (p == nullptr)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        // Low byte first, matching BLGetLE16 in the reader. Writing bytes also works at an odd
        // position in the window.
        p[2 * i] = static_cast<uint8_t>(text[i]);
        p[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
    return true;
}

bool BLMemoryStream::WriteChars(const char* text, size_t length)
{
    if (length > INT16_MAX)
        return false;
    if (!WriteShort(static_cast<int16_t>(length)))
        return false;
    uint8_t* p = TakeForWrite(length);
    if (p == nullptr)
        return false;
    // WriteString passes a null text with length 0, and memcpy must not be given a null pointer
    // even then.
    if (length > 0)
        std::memcpy(p, text, length);
    return true;
}

bool BLMemoryStream::WriteString(const char* text)
{
    return WriteChars(text, text != nullptr ? std::strlen(text) : 0);
}

bool BLMemoryStream::WriteString(const char16_t* text)
{
    size_t length = 0;
    while (text != nullptr && text[length] != 0)
        ++length;
    return WriteUnits(text, length);
}

bool BLMemoryStream::WriteString(const BLString& text)
{
    return WriteChars(text.GetText(), static_cast<size_t>(text.Length()));
}

bool BLMemoryStream::WriteString(const BLWString& text)
{
    return WriteUnits(text.GetText(), static_cast<size_t>(text.Length()));
}

// Writes the text with its terminator and no length, for ReadCString. A null text is written as an
// empty one. When the window runs out, the characters that fitted stay written.
bool BLMemoryStream::WriteCString(const char* text)
{
    if (text == nullptr)
        return WriteChar(0);
    for (;; ++text)
    {
        if (!WriteChar(*text))
            return false;
        if (*text == 0)
            return true;
    }
}
