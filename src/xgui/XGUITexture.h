#pragma once
// A bitmap of the toolkit: a 2D texture loaded by path through the kit's
// texture resources and drawn scaled, modulated by its colour (0xAARRGGBB).

#include <cstdint>
#include <memory>

class BLString;
struct XGUIRect;

namespace kit
{
class Texture;
}

class XGUITexture
{
public:
    XGUITexture() = default;
    virtual ~XGUITexture() = default;
    XGUITexture(const XGUITexture&) = delete;
    XGUITexture& operator=(const XGUITexture&) = delete;

    void SetColor(uint32_t argb) { mColor = argb; }
    uint32_t GetColor() const { return mColor; }
    float GetWidth() const { return mWidth; }
    float GetHeight() const { return mHeight; }
    const std::shared_ptr<kit::Texture>& GetTexture() const { return mTexture; }

    // Holds the texture of the path and takes its size; without one
    // "?Texture error" goes to the console, the size stays and false comes
    // back.
    bool Load(const BLString& path);
    // From (x, y) to (x + width x sx, y + height x sy).
    void Draw(float x, float y, float sx, float sy) const;
    // Scaled to fill the rectangle.
    void DrawInRect(const XGUIRect& rect) const;

private:
    uint32_t mColor = 0xffffffffu;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    std::shared_ptr<kit::Texture> mTexture;
};
