#pragma once
// Coloured or textured rectangles in screen pixels over the 3D view: the
// bars, frames and icons above units and the full-screen fade. Their owners
// move, colour, show and hide them every frame. A new mask is hidden.

#include <cstdint>
#include <memory>

class BLString;
class BLWString;
namespace kit
{
class ScreenMask;
class Technique;
} // namespace kit

class EScreenMask
{
public:
    // The render hook and order that creators pass are not used: masks draw
    // in the order they were made.
    EScreenMask(bool flag, uint32_t renderHook, int32_t order);
    virtual ~EScreenMask();
    EScreenMask(const EScreenMask&) = delete;
    EScreenMask& operator=(const EScreenMask&) = delete;

    // The corners in either order; the colour as its four bytes.
    void SetRect(float x1, float y1, float x2, float y2, uint8_t red, uint8_t green, uint8_t blue,
                 uint8_t alpha);
    void Show();
    void Hide();
    bool IsShown() const { return mShown; }
    bool GetFlag() const { return mFlag; }
    kit::ScreenMask* GetKitMask() const { return mMask.get(); }

protected:
    std::shared_ptr<kit::ScreenMask> mMask;
    bool mShown = false;
    bool mFlag = false;
};

class EScreenMaskTextured : public EScreenMask
{
public:
    // The mask shows the texture file; a file that cannot be loaded leaves
    // it plain.
    EScreenMaskTextured(const BLWString& texturePath, uint32_t renderHook, int32_t order);
    ~EScreenMaskTextured() override;

    // Sets the technique's "alpha"; nothing without a technique.
    void SetAlpha(float value);
    // The technique of the effect with its parameter text (none when empty)
    // draws the mask from now on.
    void SetTechnique(const BLString& effect, const BLString& parameters);
    kit::Technique* GetTechnique() const { return mTechnique.get(); }

private:
    std::shared_ptr<kit::Technique> mTechnique;
};
