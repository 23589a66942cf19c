/*
 * Passes drawing calls straight on to the one draw layer and keeps a stack of clip rectangles
 * beside it. Pushing and popping both end in ApplyTop, which makes the top entry the layer's
 * scissor. An entry replaces the one below and is not intersected with it, so a caller that nests
 * clips must cut them down itself.
 */
#include "xgui/XGUIRenderer.h"

#include "xgui/XGUIDrawLayer.h"

XGUIRenderer::XGUIRenderer()
{
    XGUIDrawLayer::Get();
    // Stored as it is, without PushClip's extra 1; no scissor is set until the first push or pop.
    mClips.push_back(XGUIRect{0.0f, 0.0f, static_cast<float>(GetScreenWidth() - 1),
                              static_cast<float>(GetScreenHeight() - 1)});
}

XGUIRenderer::~XGUIRenderer()
{
    XGUIDrawLayer::DestroyAtExit();
    mClips.clear();
}

void XGUIRenderer::DrawLine(float x1, float y1, float x2, float y2, uint32_t color, uint32_t second)
{
    XGUIDrawLayer::Get().DrawLine(x1, y1, x2, y2, color, second);
}

void XGUIRenderer::DrawLine(float x1, float y1, float x2, float y2, uint32_t color)
{
    XGUIDrawLayer::Get().DrawLine(x1, y1, x2, y2, color, color);
}

void XGUIRenderer::DrawRectangle(float x1, float y1, float x2, float y2, uint32_t color)
{
    XGUIDrawLayer::Get().DrawRectOutline(x1, y1, x2, y2, color);
}

void XGUIRenderer::FillRectangle(float x1, float y1, float x2, float y2, uint32_t color)
{
    XGUIDrawLayer::Get().FillQuad(x1, y1, x2, y2, color);
}

void XGUIRenderer::FillGradient(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3,
                                uint32_t c4)
{
    XGUIDrawLayer::Get().FillGradientQuad(x1, y1, x2, y2, c1, c2, c3, c4);
}

int32_t XGUIRenderer::GetScreenWidth() const
{
    return XGUIScreenWidth();
}

int32_t XGUIRenderer::GetScreenHeight() const
{
    return XGUIScreenHeight();
}

void XGUIRenderer::PushClip(const XGUIRect& rect)
{
    mClips.push_back(XGUIRect{rect.x, rect.y, rect.w + 1.0f, rect.h + 1.0f});
    ApplyTop();
}

void XGUIRenderer::PopClip()
{
    // the screen at the bottom stays: an unbalanced pop changes nothing
    if (mClips.size() > 1)
        mClips.pop_back();
    ApplyTop();
}

void XGUIRenderer::ApplyTop()
{
    // back() needs an entry: the constructor pushes one and PopClip never removes the last.
    const XGUIRect& top = mClips.back();
    XGUIDrawLayer::Get().SetScissor(top.x, top.y, top.x + top.w, top.y + top.h);
}
