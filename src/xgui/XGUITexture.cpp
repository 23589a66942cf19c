/*
 * Loads a bitmap through the kit's texture manager, shares ownership of it and draws it as one
 * quad over the whole texture. DrawInRect turns a target size into scale factors and leaves the
 * quad to Draw.
 */
#include "xgui/XGUITexture.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitTexture.h"
#include "xgui/XGUIDrawLayer.h"
#include "xgui/XGUIRect.h"

#include <string>

bool XGUITexture::Load(const BLString& path)
{
    // A std::string must not be built from a null pointer.
    const std::string name = path.GetText() != nullptr ? path.GetText() : "";
    std::shared_ptr<kit::Texture> loaded = kit::GetTextureManager().Load2DTexture(name);
    if (loaded != mTexture)
        mTexture = std::move(loaded);
    if (mTexture == nullptr)
    {
        ConsolePrintf("?Texture error");
        return false;
    }
    mWidth = static_cast<float>(mTexture->GetTextureWidth());
    mHeight = static_cast<float>(mTexture->GetTextureHeight());
    return true;
}

void XGUITexture::Draw(float x, float y, float sx, float sy) const
{
    XGUIDrawLayer::Get().DrawTexturedQuad(x, y, x + mWidth * sx, y + mHeight * sy, 0.0f, 0.0f, 1.0f, 1.0f,
                                          mColor, mTexture);
}

void XGUITexture::DrawInRect(const XGUIRect& rect) const
{
    // Also keeps the divisions below from dividing by zero.
    if (mWidth <= 0.0f || mHeight <= 0.0f)
    {
        // nothing loaded: the missing texture's mark fills the rectangle
        XGUIDrawLayer::Get().DrawTexturedQuad(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h, 0.0f, 0.0f,
                                              1.0f, 1.0f, mColor, mTexture);
        return;
    }
    // A texture 64 wide in a rectangle 32 wide gets sx 0.5, which Draw multiplies back to 32.
    Draw(rect.x, rect.y, rect.w / mWidth, rect.h / mHeight);
}
