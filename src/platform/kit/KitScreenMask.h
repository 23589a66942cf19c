#pragma once
// Screen masks: textured rectangles in screen pixels, drawn over the 3D view
// in order of their order value (lower first, then creation). A mask made
// from a texture file takes the texture's size until a size is set.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit
{

class Technique;
class Texture;

enum class Transparency : int32_t
{
    None = 0,
    Alpha = 1,
    Additive = 2,
    Multiply = 3,
};

class ScreenMask
{
public:
    // An untextured mask (drawn in its colour) of size 0.
    static std::shared_ptr<ScreenMask> Create();
    // A mask of a texture file; null when the file cannot be loaded.
    static std::shared_ptr<ScreenMask> Create(const std::string& textureFile);
    ~ScreenMask();
    ScreenMask(const ScreenMask&) = delete;
    ScreenMask& operator=(const ScreenMask&) = delete;

    void SetPos(float x, float y)
    {
        mX = x;
        mY = y;
    }
    void GetPos(float& x, float& y) const
    {
        x = mX;
        y = mY;
    }
    void SetTargetSize(float width, float height)
    {
        mWidth = width;
        mHeight = height;
    }
    void GetTargetSize(float& width, float& height) const
    {
        width = mWidth;
        height = mHeight;
    }
    // RGBA, red in the lowest byte.
    void SetColor(uint32_t rgba) { mColor = rgba; }
    uint32_t GetColor() const { return mColor; }
    void SetTransparency(Transparency mode) { mTransparency = mode; }
    Transparency GetTransparency() const { return mTransparency; }
    void SetVisible(bool visible) { mVisible = visible; }
    bool IsVisible() const { return mVisible; }
    void SetOrder(int32_t order) { mOrder = order; }
    int32_t GetOrder() const { return mOrder; }
    const std::shared_ptr<Texture>& GetTexture() const { return mTexture; }
    // Takes the texture of a file and its size; false (mask unchanged) when
    // the file cannot be loaded.
    bool LoadTexture(const std::string& textureFile);
    // The technique the mask is drawn with; null draws it plainly.
    void SetTechnique(std::shared_ptr<Technique> technique) { mTechnique = std::move(technique); }
    const std::shared_ptr<Technique>& GetTechnique() const { return mTechnique; }
    uint64_t GetCreationNumber() const { return mCreation; }

private:
    ScreenMask() = default;

    std::shared_ptr<Texture> mTexture;
    std::shared_ptr<Technique> mTechnique;
    float mX = 0.0f;
    float mY = 0.0f;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    uint32_t mColor = 0xFFFFFFFFu;
    Transparency mTransparency = Transparency::None;
    bool mVisible = true;
    int32_t mOrder = 0;
    uint64_t mCreation = 0;
};

// The live masks in draw order (visible or not).
void GetScreenMasks(std::vector<ScreenMask*>& out);

} // namespace kit
