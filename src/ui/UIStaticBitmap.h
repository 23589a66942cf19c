#pragma once
// One texture stretched or mapped onto the element's rectangle. The image
// size is the part of the texture's base size that the rectangle shows:
// by default the element's size, the texture's own size with "fullsize".
// A texture loaded by the element is its own and released with it; one
// given with SetBitmapObject stays the caller's.

#include "ui/UIElement.h"

class ManagedBitmap;

class UIStaticBitmap : public UIElement
{
public:
    UIStaticBitmap() = default;
    ~UIStaticBitmap() override;

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    bool SetDefaults() override;
    const char* GetClassName() const override { return "UIStaticBitmap"; }

    // UIElement
    int32_t Draw(const UIRenderState& parentState, int32_t order) override;
    void HideDrawnObjects() override;
    void Hide() override;
    void Show() override;

    // The texture of the name; the current one when the names match in any
    // case. False (and no bitmap) when it cannot be loaded.
    bool SetBitmap(const BLWString& name, bool applySize);
    // A bitmap the caller keeps owning (null for none).
    void SetBitmapObject(ManagedBitmap* bitmap, bool applySize);
    void SetImageColor(const BLColor& color) { mImageColor = color; }
    void SetImageWidth(float width);
    void SetImageHeight(float height);
    void SetBitmapRenderFlag(bool value);

    ManagedBitmap* GetBitmap() const { return mBitmap; }
    bool OwnsBitmap() const { return mOwnsBitmap; }
    const BLColor& GetImageColor() const { return mImageColor; }
    bool IsFullSize() const { return mFullSize; }
    float GetImageWidth() const { return mImageWidth; }
    float GetImageHeight() const { return mImageHeight; }
    bool IsRoundingScreenCoordinates() const { return mRoundScreenCoordinates; }
    bool UsesClipping() const { return mUseClipping; }

private:
    void DropBitmap();
    void ApplyImageSize();

    bool mOwnsBitmap = false;
    ManagedBitmap* mBitmap = nullptr;
    BLColor mImageColor;
    bool mFullSize = false;
    float mImageWidth = -1.0f;
    float mImageHeight = -1.0f;
    bool mRoundScreenCoordinates = false;
    bool mUseClipping = true;
};
