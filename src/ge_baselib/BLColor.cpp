/*
 * Converts a four-byte colour between floats, packed words and hexadecimal text, and blends or
 * scales it. Reading text runs from FromString through ScanARGB, ScanColour and ScanHex to one
 * ARGB word, which FromARGB splits into the components. The two word layouts differ only in the
 * order in which red and blue are handed to Pack and Unpack. Float conversion and Lerp wrap modulo
 * 256 while Scale clamps, so their results differ once a value leaves 0..255.
 */
#include "ge_baselib/BLColor.h"

#include "ge_baselib/BLString.h"

#include <cmath>

namespace
{

// A float result taken into a byte the way an integer store does: modulo
// 256. Non-finite values give 0.
uint8_t WrapToByte(double v)
{
    if (!std::isfinite(v))
        return 0;
    double m = std::fmod(v, 256.0);
    // fmod keeps the sign of v, so -1 is still -1 here and becomes 255.
    if (m < 0.0)
        m += 256.0;
    return static_cast<uint8_t>(static_cast<int>(m));
}

// Gives -1 for anything that is not a hexadecimal digit. The terminating zero is such a character,
// which is what ends the digit loop in ScanHex.
template <typename C>
int HexDigit(C c)
{
    if (c >= C('0') && c <= C('9'))
        return static_cast<int>(c - C('0'));
    if (c >= C('a') && c <= C('f'))
        return static_cast<int>(c - C('a')) + 10;
    if (c >= C('A') && c <= C('F'))
        return static_cast<int>(c - C('A')) + 10;
    return -1;
}

template <typename C>
bool IsScanSpace(C c)
{
    return c == C(' ') || c == C('\t') || c == C('\n') || c == C('\v') || c == C('\f') || c == C('\r');
}

// One "%x" conversion of the scanf family: white space, an optional sign,
// an optional "0x", then hexadecimal digits (the value wraps at 32 bits).
// False, leaving out unchanged, when no digit follows.
template <typename C>
bool ScanHex(const C*& p, uint32_t& out)
{
    // Only this copy advances, so a failed conversion leaves p where it was too.
    const C* s = p;
    while (IsScanSpace(*s))
        ++s;
    bool negative = false;
    if (*s == C('+') || *s == C('-'))
    {
        negative = *s == C('-');
        ++s;
    }
    // The prefix is skipped only when a digit follows it: "0xg" reads as 0 and stops at the x. The
    // tests run left to right, so s[2] is not read past a terminator.
    if (s[0] == C('0') && (s[1] == C('x') || s[1] == C('X')) && HexDigit(s[2]) >= 0)
        s += 2;
    if (HexDigit(*s) < 0)
        return false;
    uint32_t value = 0;
    for (int d; (d = HexDigit(*s)) >= 0; ++s)
        value = value * 16u + static_cast<uint32_t>(d);
    out = negative ? 0u - value : value;
    p = s;
    return true;
}

// sscanf(text, "%x:%x", &rgb, &alpha) with both preset.
template <typename C>
void ScanColour(const C* text, uint32_t& rgb, uint32_t& alpha)
{
    if (text == nullptr)
        return;
    const C* p = text;
    if (!ScanHex(p, rgb))
        return;
    // The colon must follow the digits directly: "ff8000 :7f" keeps the preset alpha.
    if (*p != C(':'))
        return;
    ++p;
    // The result can be ignored, since "ff8000:" leaves alpha at its preset.
    ScanHex(p, alpha);
}

// A colour text as an ARGB word; what the text leaves out stays white and
// opaque.
template <class C>
uint32_t ScanARGB(const C* text)
{
    uint32_t rgb = 0xFFFFFFu;
    uint32_t alpha = 0xFFu;
    ScanColour(text, rgb, alpha);
    // Surplus high digits drop out: "12ff8000:17f" gives 0x7FFF8000.
    return (rgb & 0xFFFFFFu) | (alpha << 24);
}

// Four bytes into a word and back, the first byte lowest.
uint32_t Pack(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    // Each byte is widened before its shift, because 128 or more shifted by 24 as an int would
    // reach the sign bit.
    return static_cast<uint32_t>(b0) | (static_cast<uint32_t>(b1) << 8) | (static_cast<uint32_t>(b2) << 16) |
           (static_cast<uint32_t>(b3) << 24);
}

void Unpack(uint32_t word, uint8_t& b0, uint8_t& b1, uint8_t& b2, uint8_t& b3)
{
    b0 = static_cast<uint8_t>(word);
    b1 = static_cast<uint8_t>(word >> 8);
    b2 = static_cast<uint8_t>(word >> 16);
    b3 = static_cast<uint8_t>(word >> 24);
}

} // namespace

BLColor::BLColor(float red, float green, float blue, float alpha)
{
    Set(red, green, blue, alpha);
}

uint8_t BLColor::FloatToByte(float x)
{
    // The product is a float, as the data was written with.
    const float product = x * 255.999f;
    // Negative input wraps as well: -0.5 gives -127.9995, floors to -128 and is stored as 128.
    return WrapToByte(std::floor(static_cast<double>(product)));
}

void BLColor::Set(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    mRed = red;
    mGreen = green;
    mBlue = blue;
    mAlpha = alpha;
}

void BLColor::Set(float red, float green, float blue, float alpha)
{
    mRed = FloatToByte(red);
    mGreen = FloatToByte(green);
    mBlue = FloatToByte(blue);
    mAlpha = FloatToByte(alpha);
}

void BLColor::FromRGBA(uint32_t word)
{
    Unpack(word, mRed, mGreen, mBlue, mAlpha);
}

uint32_t BLColor::ToRGBA() const
{
    return Pack(mRed, mGreen, mBlue, mAlpha);
}

void BLColor::FromARGB(uint32_t word)
{
    // Blue is the lowest byte here, so 0xFFFF8000 gives red 255, green 128 and blue 0.
    Unpack(word, mBlue, mGreen, mRed, mAlpha);
}

uint32_t BLColor::ToARGB() const
{
    return Pack(mBlue, mGreen, mRed, mAlpha);
}

void BLColor::FromString(const char* text)
{
    FromARGB(ScanARGB(text));
}

void BLColor::FromString(const char16_t* text)
{
    FromARGB(ScanARGB(text));
}

void BLColor::ToString(BLString& out) const
{
    // Alpha 255 can be left out because ScanARGB presets it, so the text reads back as the same
    // colour.
    if (mAlpha == 255)
        out.Format("%02x%02x%02x", mRed, mGreen, mBlue);
    else
        out.Format("%02x%02x%02x:%02x", mRed, mGreen, mBlue, mAlpha);
}

void BLColor::Modulate(const BLColor& other)
{
    // The product is an int, so it cannot overflow: 128 times 128 is 16384 and gives 64. A factor
    // of 255 leaves the component unchanged.
    mRed = static_cast<uint8_t>(mRed * other.mRed / 255);
    mGreen = static_cast<uint8_t>(mGreen * other.mGreen / 255);
    mBlue = static_cast<uint8_t>(mBlue * other.mBlue / 255);
    mAlpha = static_cast<uint8_t>(mAlpha * other.mAlpha / 255);
}

namespace
{

// Halves round upwards in both directions: a quarter of the way from 10 to 20 gives 13, from 20 to
// 10 gives 18. With t outside 0..1 the sum can wrap: 200 towards 250 with t = 2 is 300, stored as
// 44.
uint8_t LerpComponent(uint8_t c, uint8_t o, float t)
{
    const float step = std::floor((static_cast<float>(o) - static_cast<float>(c)) * t + 0.5f);
    return WrapToByte(static_cast<double>(c) + static_cast<double>(step));
}

uint8_t ScaleComponent(uint8_t c, float f)
{
    const float v = std::floor(static_cast<float>(c) * f + 0.5f);
    // Written as a negated test so that NaN also ends here and never reaches the cast.
    if (!(v > 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    return static_cast<uint8_t>(v);
}

} // namespace

void BLColor::Lerp(const BLColor& other, float t)
{
    mRed = LerpComponent(mRed, other.mRed, t);
    mGreen = LerpComponent(mGreen, other.mGreen, t);
    mBlue = LerpComponent(mBlue, other.mBlue, t);
    mAlpha = LerpComponent(mAlpha, other.mAlpha, t);
}

void BLColor::Scale(float f)
{
    mRed = ScaleComponent(mRed, f);
    mGreen = ScaleComponent(mGreen, f);
    mBlue = ScaleComponent(mBlue, f);
    mAlpha = ScaleComponent(mAlpha, f);
}
