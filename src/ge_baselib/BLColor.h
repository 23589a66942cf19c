#pragma once
// BLColor: the four-byte colour that settings, XML data and the GUI exchange.
//
// Text form: six lower-case hexadecimal digits for red, green and blue, then
// ":" and two more for alpha when alpha is not 255 ("ff8000", "ff8000:7f").
// Reading a text that does not start with a hexadecimal number gives opaque
// white.
//
// Floats become bytes as floor(x * 255.999) taken modulo 256, without
// clamping: 1.0 gives 255, 0.5 gives 127, and 1.5 wraps to 127. The saved
// data relies on that arithmetic, so code that takes colour floats from
// outside input clamps them to 0..1 itself before it calls in.

#include <cstdint>

class BLString;

class BLColor
{
public:
    // Opaque white.
    BLColor() = default;
    BLColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha)
    {
    }
    BLColor(float red, float green, float blue, float alpha);

    static BLColor White() { return BLColor(uint8_t(255), uint8_t(255), uint8_t(255), uint8_t(255)); }
    static BLColor Clear() { return BLColor(uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(0)); }

    static uint8_t FloatToByte(float x);

    void Set(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    void Set(float red, float green, float blue, float alpha);
    void SetRed(uint8_t v) { mRed = v; }
    void SetGreen(uint8_t v) { mGreen = v; }
    void SetBlue(uint8_t v) { mBlue = v; }
    void SetAlpha(uint8_t v) { mAlpha = v; }
    void SetRed(float v) { mRed = FloatToByte(v); }
    void SetGreen(float v) { mGreen = FloatToByte(v); }
    void SetBlue(float v) { mBlue = FloatToByte(v); }
    void SetAlpha(float v) { mAlpha = FloatToByte(v); }

    uint8_t GetRed() const { return mRed; }
    uint8_t GetGreen() const { return mGreen; }
    uint8_t GetBlue() const { return mBlue; }
    uint8_t GetAlpha() const { return mAlpha; }

    // 0xAABBGGRR: the bytes in memory order, red lowest.
    void FromRGBA(uint32_t word);
    uint32_t ToRGBA() const;
    // 0xAARRGGBB.
    void FromARGB(uint32_t word);
    uint32_t ToARGB() const;

    // Null text gives opaque white, as any text without a number does.
    void FromString(const char* text);
    void FromString(const char16_t* text);
    BLColor& operator=(const char* text)
    {
        FromString(text);
        return *this;
    }
    BLColor& operator=(const char16_t* text)
    {
        FromString(text);
        return *this;
    }
    void ToString(BLString& out) const;

    // Each component times the other's, divided by 255 (rounded down).
    void Modulate(const BLColor& other);
    // Each component moves t of the way to the other's, rounded.
    void Lerp(const BLColor& other, float t);
    // Each component times f, rounded and held within 0..255.
    void Scale(float f);

    bool operator==(const BLColor& other) const
    {
        return mRed == other.mRed && mGreen == other.mGreen && mBlue == other.mBlue && mAlpha == other.mAlpha;
    }
    bool operator!=(const BLColor& other) const { return !(*this == other); }
    bool IsZero() const { return mRed == 0 && mGreen == 0 && mBlue == 0 && mAlpha == 0; }

private:
    uint8_t mRed = 255;
    uint8_t mGreen = 255;
    uint8_t mBlue = 255;
    uint8_t mAlpha = 255;
};
