#pragma once
// The toolkit's one way onto the screen: lines, solid, textured and
// gradient quads and a scissor rectangle, handed to the kit's 2D overlay.
// It draws only between Begin and End (the frame's 2D pass); every record
// carries the scissor in force when it was drawn. Colours are 0xAARRGGBB.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>
#include <memory>

namespace kit
{
class Renderer;
class Texture;
} // namespace kit

// The screen's size in pixels: the video mode the kit runs.
int32_t XGUIScreenWidth();
int32_t XGUIScreenHeight();
// 0xAARRGGBB as the kit's colour word (red in the lowest byte).
uint32_t XGUIKitColor(uint32_t argb);

class XGUIDrawLayer : public BLSingleton<XGUIDrawLayer>
{
public:
    static constexpr uint32_t kMissingTextureColor = 0xffff00ffu;

    // The layer, made when there is none.
    static XGUIDrawLayer& Get();

    // Draws into the renderer's overlay from now on, its scissor the whole
    // screen.
    void Begin(kit::Renderer* render2D);
    void End() { mRender2D = nullptr; }
    bool IsDrawing() const { return mRender2D != nullptr; }

    // In c1 (c2 is not used): a horizontal or vertical line as one quad,
    // any other as 1 x 1 quads along the longer axis.
    void DrawLine(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2);
    void DrawRectOutline(float x1, float y1, float x2, float y2, uint32_t c);
    void FillQuad(float x1, float y1, float x2, float y2, uint32_t c);
    // Without a texture a magenta quad shows where it is missing.
    void DrawTexturedQuad(float x1, float y1, float x2, float y2, float s1, float t1, float s2, float t2,
                          uint32_t c, const std::shared_ptr<kit::Texture>& texture);
    // c1 and c3 are the top-left and bottom-right corners, c2 the top-right
    // and c4 the bottom-left: two triangles over the c1-c3 diagonal.
    void FillGradientQuad(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3,
                          uint32_t c4);
    void SetScissor(float x1, float y1, float x2, float y2);
    void ResetScissor();
    void GetScissor(float& x1, float& y1, float& x2, float& y2) const;

    // The render state handed with each record (after Begin: alpha blending
    // and 0x185).
    int32_t GetTransparency() const { return mTransparency; }
    uint32_t GetStateFlags() const { return mStateFlags; }

private:
    kit::Renderer* mRender2D = nullptr;
    float mScissorX1 = 3.402823466e+38f;
    float mScissorY1 = 3.402823466e+38f;
    float mScissorX2 = -3.402823466e+38f;
    float mScissorY2 = -3.402823466e+38f;
    int32_t mTransparency = 0;
    uint32_t mStateFlags = 0x181u;
};
