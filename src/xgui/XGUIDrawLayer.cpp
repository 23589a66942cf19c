/*
 * Turns the toolkit's shapes into records for the renderer's 2D pass. Lines, outlines and solid
 * quads end in FillQuad; textured and gradient quads build their own records. Each record copies
 * the blend mode and scissor stored in the layer, so SetScissor affects only what is drawn after
 * it. Begin has to supply a renderer first: without one the drawing calls do nothing. Colours come
 * in as ARGB and are converted just before the record is made.
 */
#include "xgui/XGUIDrawLayer.h"

#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTexture.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

int32_t XGUIScreenWidth()
{
    return kit::GetRenderer().GetVideoConfig().width;
}

int32_t XGUIScreenHeight()
{
    return kit::GetRenderer().GetVideoConfig().height;
}

// Alpha and green stay, red and blue change places: 0xff102030 becomes 0xff302010. A second
// conversion would undo the first, so convert a colour only once.
uint32_t XGUIKitColor(uint32_t argb)
{
    return (argb & 0xff00ff00u) | ((argb >> 16) & 0xffu) | ((argb & 0xffu) << 16);
}

XGUIDrawLayer& XGUIDrawLayer::Get()
{
    XGUIDrawLayer* layer = GetInstance();
    if (layer == nullptr)
        layer = Create();
    return *layer;
}

void XGUIDrawLayer::Begin(kit::Renderer* render2D)
{
    mRender2D = render2D;
    mTransparency = kit::kBlendModeAlpha;
    mStateFlags |= 0x4u;
    // A scissor left over from an earlier frame would otherwise clip this one.
    ResetScissor();
}

void XGUIDrawLayer::DrawLine(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t /*c2*/)
{
    // The quad stops short of x2: from 10 to 20 it covers columns 10 to 19. The stepped lines
    // below include their end pixel.
    if (y1 == y2)
    {
        FillQuad(x1, y1, x2, y1 + 1.0f, c1);
        return;
    }
    if (x1 == x2)
    {
        FillQuad(x1, y1, x1 + 1.0f, y2, c1);
        return;
    }
    // Bresenham on whole pixels along the longer axis, up to its end
    int32_t x = static_cast<int32_t>(x1);
    int32_t y = static_cast<int32_t>(y1);
    const int32_t ex = static_cast<int32_t>(x2);
    const int32_t ey = static_cast<int32_t>(y2);
    const int32_t dx = std::abs(ex - x);
    const int32_t dy = std::abs(ey - y);
    const int32_t sx = x < ex ? 1 : -1;
    const int32_t sy = y < ey ? 1 : -1;
    if (dx >= dy)
    {
        // The error falls by dy each step, and y moves when it drops below zero. From (0,0) to
        // (4,2) it starts at 2 and draws (0,0), (1,0), (2,1), (3,1), (4,2).
        int32_t error = dx / 2;
        for (;;)
        {
            FillQuad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 1),
                     static_cast<float>(y + 1), c1);
            // Tested after drawing and before stepping, so the end pixel is drawn and a line
            // within one pixel gives a single quad.
            if (x == ex)
                break;
            x += sx;
            error -= dy;
            if (error < 0)
            {
                y += sy;
                error += dx;
            }
        }
    }
    else
    {
        // The same with the axes swapped; stepping along x would leave gaps in a steep line.
        int32_t error = dy / 2;
        for (;;)
        {
            FillQuad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 1),
                     static_cast<float>(y + 1), c1);
            if (y == ey)
                break;
            y += sy;
            error -= dx;
            if (error < 0)
            {
                x += sx;
                error += dy;
            }
        }
    }
}

void XGUIDrawLayer::DrawRectOutline(float x1, float y1, float x2, float y2, uint32_t c)
{
    DrawLine(x1, y1, x1, y2, c, c);
    DrawLine(x1, y2, x2, y2, c, c);
    DrawLine(x2, y2, x2, y1, c, c);
    // Starts one pixel further right to cover the column of the right side, which spans x2 to x2 +
    // 1.
    DrawLine(x2 + 1.0f, y1, x1, y1, c, c);
}

namespace
{

kit::Scissor2D ScissorOf(float x1, float y1, float x2, float y2)
{
    return kit::Scissor2D{true, x1, y1, x2, y2};
}

} // namespace

void XGUIDrawLayer::FillQuad(float x1, float y1, float x2, float y2, uint32_t c)
{
    if (mRender2D == nullptr)
        return;
    kit::Quad2D quad{x1, y1, x2, y2, 0.0f, 0.0f, 1.0f, 1.0f, XGUIKitColor(c), "", ""};
    quad.blendMode = mTransparency;
    quad.scissor = ScissorOf(mScissorX1, mScissorY1, mScissorX2, mScissorY2);
    mRender2D->Draw2DQuad(quad);
}

void XGUIDrawLayer::DrawTexturedQuad(float x1, float y1, float x2, float y2, float s1, float t1, float s2,
                                     float t2, uint32_t c, const std::shared_ptr<kit::Texture>& texture)
{
    if (mRender2D == nullptr)
        return;
    if (texture == nullptr)
    {
        // FillQuad converts the colour itself, so the constant goes in as ARGB; the caller's
        // colour and texture coordinates are dropped.
        FillQuad(x1, y1, x2, y2, kMissingTextureColor);
        return;
    }
    kit::Quad2D quad{x1, y1, x2, y2, s1, t1, s2, t2, XGUIKitColor(c), texture->GetFilename(), ""};
    quad.blendMode = mTransparency;
    quad.scissor = ScissorOf(mScissorX1, mScissorY1, mScissorX2, mScissorY2);
    mRender2D->Draw2DQuad(quad);
}

void XGUIDrawLayer::FillGradientQuad(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2,
                                     uint32_t c3, uint32_t c4)
{
    if (mRender2D == nullptr)
        return;
    // the quad builder's six corners: top right, bottom right, top left and
    // bottom right, bottom left, top left
    const kit::Vertex2D topLeft{x1, y1, 0.0f, 0.0f, XGUIKitColor(c1)};
    const kit::Vertex2D topRight{x2, y1, 1.0f, 0.0f, XGUIKitColor(c2)};
    const kit::Vertex2D bottomRight{x2, y2, 1.0f, 1.0f, XGUIKitColor(c3)};
    const kit::Vertex2D bottomLeft{x1, y2, 0.0f, 1.0f, XGUIKitColor(c4)};
    kit::TriangleList2D list;
    list.vertices = {topRight, bottomRight, topLeft, bottomRight, bottomLeft, topLeft};
    list.blendMode = mTransparency;
    list.scissor = ScissorOf(mScissorX1, mScissorY1, mScissorX2, mScissorY2);
    mRender2D->Draw2DTriangleList(std::move(list));
}

// Replaces the rectangle without clipping it to the old one. A nested caller has to read the old
// one with GetScissor and set it again afterwards.
void XGUIDrawLayer::SetScissor(float x1, float y1, float x2, float y2)
{
    mScissorX1 = x1;
    mScissorY1 = y1;
    mScissorX2 = x2;
    mScissorY2 = y2;
}

void XGUIDrawLayer::ResetScissor()
{
    SetScissor(0.0f, 0.0f, static_cast<float>(XGUIScreenWidth()), static_cast<float>(XGUIScreenHeight()));
}

void XGUIDrawLayer::GetScissor(float& x1, float& y1, float& x2, float& y2) const
{
    x1 = mScissorX1;
    y1 = mScissorY1;
    x2 = mScissorX2;
    y2 = mScissorY2;
}
