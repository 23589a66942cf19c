#pragma once
// A resizable frame built from bitmap pieces: a top and a bottom row, a left
// and a right column between them, a background that fills the inside and a
// contents box for the elements shown in the frame.
//
// A piece is a "bone", which keeps its own size (corners, ornaments), or
// "flesh", which shares the length the bones of its row or column leave free
// in proportion to its "amount". The frame is laid out for an outer size and
// never below the size its bones need.
//
//   <MultiImage id="f" width="200" height="120">
//     <topRow><bone id="tl" image="..."/><flesh id="t" amount="100" .../>...</topRow>
//     <background id="bg" image="..."/>
//     <contents id="c" topOffset="8"/>
//   </MultiImage>
//
// The game's window backgrounds are the same frame under their own class
// names: the part classes are named by the virtual *ClassName operations
// and made through the element factory.

#include "ge_baselib/BLRingBuffer.h"
#include "ui/UIBox.h"
#include "ui/UIStaticBitmap.h"

// The insets of a background or contents box from the frame's edges.
struct UIFrameInsets
{
    // An inset at or below this is unset (the background's defaults).
    static constexpr float kUnsetBound = -1e11f;
    static constexpr float kUnset = -1e12f;

    float top;
    float left;
    float bottom;
    float right;

    static bool IsUnset(float value) { return value <= kUnsetBound; }
    // "topOffset", "leftOffset", "bottomOffset", "rightOffset"; false for
    // any other name.
    bool ProcessAttribute(const char16_t* name, const char16_t* value);
};

class UIMultiImageBitmap : public UIStaticBitmap
{
public:
    static constexpr int32_t kFlesh = 0;
    static constexpr int32_t kBone = 1;
    static constexpr int32_t kNotSet = -1;

    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    const char* GetClassName() const override { return "UIMultiImageBitmap"; }

    // Kind, and the bitmap switches the frame gives its pieces: flesh keeps
    // its texture's own image size however long it gets; coordinates are
    // rounded to pixels.
    void SetKind(int32_t kind);
    int32_t GetKind() const { return mKind; }
    bool IsFlesh() const { return mKind == kFlesh; }
    bool IsBone() const { return mKind == kBone; }
    float GetAmount() const { return mAmount; }

private:
    int32_t mKind = kNotSet;
    float mAmount = 100.0f;
};

class UIMultiImageCenterBitmap : public UIStaticBitmap
{
public:
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    const char* GetClassName() const override { return "UIMultiImageCenterBitmap"; }

    UIFrameInsets& GetInsets() { return mInsets; }
    const UIFrameInsets& GetInsets() const { return mInsets; }

private:
    UIFrameInsets mInsets{UIFrameInsets::kUnset, UIFrameInsets::kUnset, UIFrameInsets::kUnset,
                          UIFrameInsets::kUnset};
};

class UIMultiImageContents : public UIBox
{
public:
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    const char* GetClassName() const override { return "UIMultiImageContents"; }

    UIFrameInsets& GetInsets() { return mInsets; }
    const UIFrameInsets& GetInsets() const { return mInsets; }

private:
    UIFrameInsets mInsets{0.0f, 0.0f, 0.0f, 0.0f};
};

class UIMultiImage : public UIContainer
{
public:
    enum Group : int32_t
    {
        kTopRow = 0,
        kBottomRow = 1,
        kLeftColumn = 2,
        kRightColumn = 3,
        kGroupCount = 4,
    };

    UIMultiImage();

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    bool AcceptNode(UILoadContext& context) override;
    bool ProcessSubElement(UILoadContext& context, const BLXmlElement& element) override;
    bool SetDefaults() override;
    const char* GetClassName() const override { return "UIMultiImage"; }

    // Places and sizes every piece, the background and the contents for an
    // outer size of at least the minimal one; the size used is kept.
    void Layout(float width, float height);
    // The layout whose contents box gets exactly this size.
    void SetContentSize(float width, float height);

    void GetMinimalSize(float& width, float& height) const;
    float GetFrameWidth() const { return mWidth; }
    float GetFrameHeight() const { return mHeight; }
    int32_t GetPieceCount(Group group) const { return mGroups[group].GetCount(); }
    UIMultiImageBitmap* GetPiece(Group group, int32_t index) const { return mGroups[group].At(index); }
    UIMultiImageCenterBitmap* GetBackground() const { return mBackground; }
    UIMultiImageContents* GetContents() const { return mContents; }

protected:
    // The registered names the frame makes its parts under.
    virtual const char* PieceClassName() const { return "UIMultiImageBitmap"; }
    virtual const char* BackgroundClassName() const { return "UIMultiImageCenterBitmap"; }
    virtual const char* ContentsClassName() const { return "UIMultiImageContents"; }

private:
    // The group a nested node names, or -1.
    static int32_t GroupOf(const char16_t* name);
    // Makes an element of the registered class, adds it and loads it;
    // null (nothing kept) when either fails.
    UIElement* CreatePart(const char* className, const BLXmlElement& element, int32_t kind);
    void LayoutGroup(Group group, int32_t axis, float start, float length, float crossSize);

    BLRingBuffer<UIMultiImageBitmap*> mGroups[kGroupCount];
    UIMultiImageCenterBitmap* mBackground = nullptr;
    UIMultiImageContents* mContents = nullptr;
    float mWidth = -1.0f;
    float mHeight = -1.0f;
};
