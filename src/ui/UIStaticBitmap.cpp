/*
 * Shows one bitmap over the element's rectangle. Attributes or setters choose the bitmap and its
 * image size, SetDefaults fills in the sizes still unset, and Draw hands the result to the render
 * state. A change of bitmap goes through DropBitmap, where mOwnsBitmap decides whether the old one
 * is also released.
 */
#include "ui/UIStaticBitmap.h"

#include "ge_baselib/BLConsole.h"
#include "render/BitmapManager.h"

namespace
{

bool Is(const char16_t* name, const char16_t* word)
{
    return BLWString::CompareNoCase(name, word) == 0;
}

} // namespace

UIStaticBitmap::~UIStaticBitmap()
{
    DropBitmap();
}

// A borrowed bitmap is hidden too, but not released, because its owner may still use it. Clearing
// the pointer makes a second call do nothing.
void UIStaticBitmap::DropBitmap()
{
    if (mBitmap == nullptr)
        return;
    mBitmap->SetVisible(false);
    if (mOwnsBitmap)
    {
        if (BitmapManager* bitmaps = BitmapManager::GetInstance())
            bitmaps->ReleaseBitmap(mBitmap);
    }
    mBitmap = nullptr;
    mOwnsBitmap = false;
}

void UIStaticBitmap::ApplyImageSize()
{
    if (mBitmap != nullptr)
        mBitmap->SetBaseSize(mImageWidth, mImageHeight);
}

bool UIStaticBitmap::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    // With a non-empty context the attribute goes straight to the base class, even if its name
    // matches one below.
    if (!context.IsEmpty())
        return UIElement::ProcessAttribute(context, name, value);
    if (Is(name, u"image"))
        SetBitmap(BLWString(value), true); // a missing texture only warns
    else if (Is(name, u"imagecolor"))
        mImageColor.FromString(value);
    else if (Is(name, u"fullsize"))
        mFullSize = ParseBool(value);
    else if (Is(name, u"imagewidth"))
        mImageWidth = ParseFloat(value);
    else if (Is(name, u"imageheight"))
        mImageHeight = ParseFloat(value);
    else if (Is(name, u"roundScreenCoordinates"))
        mRoundScreenCoordinates = ParseBool(value);
    else if (Is(name, u"useClipping"))
        mUseClipping = ParseBool(value);
    else
        return UIElement::ProcessAttribute(context, name, value);
    return true;
}

bool UIStaticBitmap::SetDefaults()
{
    if (mBitmap != nullptr)
    {
        float textureWidth = 0.0f;
        float textureHeight = 0.0f;
        mBitmap->GetTextureSize(textureWidth, textureHeight);
        // A positive image size replaces the texture's own, axis by axis, as the default element
        // size. With a 256 x 128 texture, an imagewidth of 64 and no other sizes, the element
        // becomes 64 x 128.
        if (mImageWidth > 0.0f)
            textureWidth = mImageWidth;
        if (mImageHeight > 0.0f)
            textureHeight = mImageHeight;
        if (mState.GetWidth() < 0.0f)
            mState.SetWidth(textureWidth);
        if (mState.GetHeight() < 0.0f)
            mState.SetHeight(textureHeight);
    }
    // Must follow the block above, because an unset image size copies the element's size; in the
    // example the image height becomes 128.
    if (mImageWidth < 0.0f)
        mImageWidth = mState.GetWidth();
    if (mImageHeight < 0.0f)
        mImageHeight = mState.GetHeight();
    if (mBitmap != nullptr && !mFullSize)
        ApplyImageSize();
    return UIElement::SetDefaults();
}

int32_t UIStaticBitmap::Draw(const UIRenderState& parentState, int32_t order)
{
    // Nothing is drawn here, so the order goes back unused; a drawn bitmap takes exactly one
    // layer.
    if (mSleeping || mBitmap == nullptr)
        return order;
    UIRenderState derived;
    DeriveState(parentState, derived);
    if (!mUseClipping)
        derived.SetNoClip();
    derived.DrawBitmap(mBitmap, derived.GetLeft(), derived.GetTop(), mState.GetWidth(), mState.GetHeight(),
                       mImageColor, mRoundScreenCoordinates);
    mBitmap->SetLayer(order);
    return order + 1;
}

void UIStaticBitmap::HideDrawnObjects()
{
    if (mBitmap != nullptr)
        mBitmap->SetVisible(false);
}

void UIStaticBitmap::Hide()
{
    UIElement::Hide();
    if (mBitmap != nullptr)
        mBitmap->SetVisible(false);
}

void UIStaticBitmap::Show()
{
    UIElement::Show();
    if (mBitmap != nullptr)
        mBitmap->SetVisible(true);
}

bool UIStaticBitmap::SetBitmap(const BLWString& name, bool applySize)
{
    // A matching name returns before applySize is looked at, so the base size and the ownership
    // stay as they are.
    if (mBitmap != nullptr && BLWString::CompareNoCase(mBitmap->GetName(), name) == 0)
        return true;
    // The old bitmap goes before the new one is loaded, so a failed load leaves the element empty.
    DropBitmap();
    BitmapManager* bitmaps = BitmapManager::GetInstance();
    ManagedBitmap* loaded = bitmaps != nullptr ? bitmaps->LoadBitmap(name, 1, 2) : nullptr;
    if (loaded == nullptr)
    {
        ConsolePrintf("!UIStaticBitmap::SetBitmap: failed to load '%S'", name.GetText());
        return false;
    }
    loaded->SetAuxFlags(0, 0);
    mBitmap = loaded;
    mOwnsBitmap = true;
    if (applySize)
        ApplyImageSize();
    return true;
}

void UIStaticBitmap::SetBitmapObject(ManagedBitmap* bitmap, bool applySize)
{
    DropBitmap();
    mBitmap = bitmap;
    mOwnsBitmap = false;
    if (applySize && mBitmap != nullptr)
        ApplyImageSize();
}

void UIStaticBitmap::SetImageWidth(float width)
{
    mImageWidth = width;
    ApplyImageSize();
}

void UIStaticBitmap::SetImageHeight(float height)
{
    mImageHeight = height;
    ApplyImageSize();
}

void UIStaticBitmap::SetBitmapRenderFlag(bool value)
{
    if (mBitmap != nullptr)
        mBitmap->SetRenderFlag(value);
}
