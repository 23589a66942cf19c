/*
 * Loads a frame's parts from XML and computes their positions and sizes. While loading,
 * ProcessSubElement has CreatePart make each part, which becomes a child of the container and is
 * also remembered in its row or column, or as background or contents. SetDefaults then derives the
 * background's missing insets from the pieces and does the first layout if a size was given. Each
 * later Layout measures the bones afresh, raises the requested size to their minimum, lays out the
 * four groups and finally places background and contents inside them.
 */
#include "ui/UIMultiImage.h"

#include "ge_baselib/BLXmlDocument.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cstring>

namespace
{

bool IsName(const char16_t* name, const char16_t* word)
{
    return BLWString::CompareNoCase(name, word) == 0;
}

// The size of an element along an axis (0: width, 1: height).
float SizeAlong(const UIElement& element, int32_t axis)
{
    return axis == 0 ? element.GetWidth() : element.GetHeight();
}

struct GroupSums
{
    float fleshWeight = 0.0f; // amounts of the flesh pieces with a positive amount
    float boneLength = 0.0f;  // bone sizes along the axis, summed
    float boneExtent = 0.0f;  // the largest bone size along the axis
};

// Bone sizes and flesh weights are kept apart because only bones set a minimum. Flesh with amount
// 0 adds nothing, so it takes no part in the sharing either.
GroupSums Sum(const BLRingBuffer<UIMultiImageBitmap*>& pieces, int32_t axis)
{
    GroupSums sums;
    for (int32_t i = 0; i < pieces.GetCount(); ++i)
    {
        const UIMultiImageBitmap* piece = pieces.At(i);
        if (piece->IsFlesh() && piece->GetAmount() > 0.0f)
            sums.fleshWeight += piece->GetAmount();
        if (piece->IsBone())
        {
            const float size = SizeAlong(*piece, axis);
            sums.boneLength += size;
            sums.boneExtent = std::max(sums.boneExtent, size);
        }
    }
    return sums;
}

float FirstHeight(const BLRingBuffer<UIMultiImageBitmap*>& pieces)
{
    return pieces.GetCount() > 0 ? pieces.At(0)->GetHeight() : 0.0f;
}

float LastHeight(const BLRingBuffer<UIMultiImageBitmap*>& pieces)
{
    return pieces.GetCount() > 0 ? pieces.At(pieces.GetCount() - 1)->GetHeight() : 0.0f;
}

// The width of the piece when it is a bone, else 0 (0 without the piece).
float BoneWidth(const UIMultiImageBitmap* piece)
{
    return piece != nullptr && piece->IsBone() ? piece->GetWidth() : 0.0f;
}

// Insets of 8 left and 12 right in a frame 200 wide give a position of 8 and a width of 180. The
// insets must be real values by now, not the unset marker.
void Place(UIElement& element, const UIFrameInsets& insets, float width, float height)
{
    element.SetPosX(insets.left, false, true);
    element.SetPosY(insets.top, false, true);
    element.SetSize(width - insets.left - insets.right, height - insets.top - insets.bottom);
}

} // namespace

// ---------------------------------------------------------------- parts

bool UIFrameInsets::ProcessAttribute(const char16_t* name, const char16_t* value)
{
    float* target = IsName(name, u"topOffset")      ? &top
                    : IsName(name, u"leftOffset")   ? &left
                    : IsName(name, u"bottomOffset") ? &bottom
                    : IsName(name, u"rightOffset")  ? &right
                                                    : nullptr;
    if (target == nullptr)
        return false;
    *target = UIBase::ParseFloat(value);
    return true;
}

bool UIMultiImageBitmap::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    // Only flesh takes an amount; on a bone the name goes on to the plain bitmap. Negative amounts
    // become 0, and such a piece is not resized by the layout.
    if (context.IsEmpty() && mKind == kFlesh && IsName(name, u"amount"))
    {
        mAmount = std::max(ParseFloat(value), 0.0f);
        return true;
    }
    return UIStaticBitmap::ProcessAttribute(context, name, value);
}

// CreatePart calls this before loading the piece, because the kind decides whether "amount" is
// accepted. The empty context presents both switches as attributes of the piece itself.
void UIMultiImageBitmap::SetKind(int32_t kind)
{
    mKind = kind;
    UILoadContext own;
    UIStaticBitmap::ProcessAttribute(own, u"fullsize", kind == kFlesh ? u"true" : u"false");
    UIStaticBitmap::ProcessAttribute(own, u"roundScreenCoordinates", u"true");
}

bool UIMultiImageCenterBitmap::ProcessAttribute(UILoadContext& context, const char16_t* name,
                                                const char16_t* value)
{
    if (context.IsEmpty() && mInsets.ProcessAttribute(name, value))
        return true;
    return UIStaticBitmap::ProcessAttribute(context, name, value);
}

bool UIMultiImageContents::ProcessAttribute(UILoadContext& context, const char16_t* name,
                                            const char16_t* value)
{
    if (context.IsEmpty() && mInsets.ProcessAttribute(name, value))
        return true;
    return UIBox::ProcessAttribute(context, name, value);
}

// ---------------------------------------------------------------- frame

UIMultiImage::UIMultiImage()
{
    for (BLRingBuffer<UIMultiImageBitmap*>& group : mGroups)
        group.SetGrowStep(1);
}

bool UIMultiImage::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    if (context.IsEmpty() && IsName(name, u"width"))
        mWidth = ParseFloat(value);
    else if (context.IsEmpty() && IsName(name, u"height"))
        mHeight = ParseFloat(value);
    else
        return UIContainer::ProcessAttribute(context, name, value);
    return true;
}

int32_t UIMultiImage::GroupOf(const char16_t* name)
{
    // The order must match the Group enum, since the index found here is used as the group number.
    static const char16_t* const kNames[kGroupCount] = {u"topRow", u"bottomRow", u"leftColumn",
                                                        u"rightColumn"};
    for (int32_t i = 0; i < kGroupCount; ++i)
        if (IsName(name, kNames[i]))
            return i;
    return -1;
}

bool UIMultiImage::AcceptNode(UILoadContext& context)
{
    // Rows and columns are only accepted directly below the frame, where their own tag is the
    // single entry in the context.
    if (context.GetCount() == 1 && GroupOf(context.GetNewest()) >= 0)
        return true;
    return UIContainer::AcceptNode(context);
}

UIElement* UIMultiImage::CreatePart(const char* className, const BLXmlElement& element, int32_t kind)
{
    UIBase* object = UIManager::CreateElement(className, false);
    UIElement* part = object != nullptr ? object->AsElement() : nullptr;
    if (part == nullptr)
    {
        UIManager::DestroyElement(object);
        return nullptr;
    }
    // the part classes are registered by the frame's own code; a name
    // taken by a class of another kind is refused
    const bool fits = kind != UIMultiImageBitmap::kNotSet ? dynamic_cast<UIMultiImageBitmap*>(part) != nullptr
                      : std::strcmp(className, BackgroundClassName()) == 0
                          ? dynamic_cast<UIMultiImageCenterBitmap*>(part) != nullptr
                          : dynamic_cast<UIMultiImageContents*>(part) != nullptr;
    if (!fits)
    {
        UIManager::DestroyElement(part);
        return nullptr;
    }
    if (kind != UIMultiImageBitmap::kNotSet)
        static_cast<UIMultiImageBitmap*>(part)->SetKind(kind);
    // The part is already a child of the frame while it loads, so a failed load has to take it out
    // again before deleting it.
    AddChild(part);
    if (!part->LoadFromElement(element))
    {
        RemoveChild(part);
        UIManager::DestroyElement(part);
        return nullptr;
    }
    return part;
}

bool UIMultiImage::ProcessSubElement(UILoadContext& context, const BLXmlElement& element)
{
    const char16_t* tag = element.Value() != nullptr ? element.Value() : u"";
    // The depth of the context tells the two cases apart: empty for a tag directly in the frame,
    // one entry for a tag inside a row or column. For a flesh inside topRow the newest entry is
    // "topRow", which gives group 0.
    if (context.IsEmpty())
    {
        const bool background = IsName(tag, u"background");
        if (background || IsName(tag, u"contents"))
        {
            UIElement* part = CreatePart(background ? BackgroundClassName() : ContentsClassName(), element,
                                         UIMultiImageBitmap::kNotSet);
            if (part == nullptr)
                return false;
            if (background)
                mBackground = static_cast<UIMultiImageCenterBitmap*>(part);
            else
                mContents = static_cast<UIMultiImageContents*>(part);
            return true;
        }
    }
    else if (context.GetCount() == 1)
    {
        const int32_t group = GroupOf(context.GetNewest());
        const bool flesh = IsName(tag, u"flesh");
        if (group >= 0 && (flesh || IsName(tag, u"bone")))
        {
            UIElement* part = CreatePart(PieceClassName(), element,
                                         flesh ? UIMultiImageBitmap::kFlesh : UIMultiImageBitmap::kBone);
            if (part == nullptr)
                return false;
            // Pieces are laid out in the order they are pushed, so the XML order runs left to
            // right in rows and top to bottom in columns.
            mGroups[group].Push(static_cast<UIMultiImageBitmap*>(part));
            return true;
        }
    }
    return UIContainer::ProcessSubElement(context, element);
}

bool UIMultiImage::SetDefaults()
{
    if (!UIElement::SetDefaults())
        return false;
    // Only insets still unset are filled in, so an explicit 0 stays. With a 16 by 20 bone first in
    // the top row, left becomes 16 and top 20; if that piece is flesh, left becomes 0 but top
    // still takes its height. The contents box is not touched, as its insets start at 0.
    if (mBackground != nullptr)
    {
        const BLRingBuffer<UIMultiImageBitmap*>& top = mGroups[kTopRow];
        const BLRingBuffer<UIMultiImageBitmap*>& bottom = mGroups[kBottomRow];
        UIFrameInsets& insets = mBackground->GetInsets();
        if (UIFrameInsets::IsUnset(insets.top))
            insets.top = FirstHeight(top);
        if (UIFrameInsets::IsUnset(insets.left))
            insets.left = BoneWidth(top.GetCount() > 0 ? top.At(0) : nullptr);
        if (UIFrameInsets::IsUnset(insets.bottom))
            insets.bottom = LastHeight(bottom);
        if (UIFrameInsets::IsUnset(insets.right))
            insets.right = BoneWidth(bottom.GetCount() > 0 ? bottom.At(bottom.GetCount() - 1) : nullptr);
    }
    // Both sizes start at -1, so a frame without width and height in its XML gets no layout until
    // Layout or SetContentSize is called.
    if (mWidth > 0.0f && mHeight > 0.0f)
        Layout(mWidth, mHeight);
    return true;
}

void UIMultiImage::GetMinimalSize(float& width, float& height) const
{
    const GroupSums topX = Sum(mGroups[kTopRow], 0);
    const GroupSums bottomX = Sum(mGroups[kBottomRow], 0);
    const GroupSums leftX = Sum(mGroups[kLeftColumn], 0);
    const GroupSums rightX = Sum(mGroups[kRightColumn], 0);
    width = std::max({topX.boneLength, bottomX.boneLength, leftX.boneExtent, rightX.boneExtent});

    const BLRingBuffer<UIMultiImageBitmap*>& top = mGroups[kTopRow];
    const BLRingBuffer<UIMultiImageBitmap*>& bottom = mGroups[kBottomRow];
    // The left column stands between the first pieces of the two rows, the right column between
    // their last ones. Corner pieces 16 high and a column bone of 20 need 16 + 20 + 16 = 52.
    const float leftY = Sum(mGroups[kLeftColumn], 1).boneLength + FirstHeight(top) + FirstHeight(bottom);
    const float rightY = Sum(mGroups[kRightColumn], 1).boneLength + LastHeight(top) + LastHeight(bottom);
    height = std::max({Sum(top, 1).boneExtent, Sum(bottom, 1).boneExtent, leftY, rightY});
}

void UIMultiImage::LayoutGroup(Group group, int32_t axis, float start, float length, float crossSize)
{
    const BLRingBuffer<UIMultiImageBitmap*>& pieces = mGroups[group];
    const GroupSums sums = Sum(pieces, axis);
    // For a length of 200 with bones of 16 and 24, 160 is free. Flesh amounts of 100 and 300 then
    // get 40 and 120. When the bones use up the whole length, flesh shrinks to 0.
    const float free = std::max(length - sums.boneLength, 0.0f);
    const bool farEdge = group == kBottomRow || group == kRightColumn;
    float position = start;
    for (int32_t i = 0; i < pieces.GetCount(); ++i)
    {
        UIMultiImageBitmap* piece = pieces.At(i);
        if (piece->IsFlesh() && piece->GetAmount() > 0.0f)
        {
            // The divisor cannot be 0 here, because this piece's own positive amount is part of
            // the sum.
            const float size = piece->GetAmount() * free / sums.fleshWeight;
            if (axis == 0)
                piece->SetWidth(size);
            else
                piece->SetHeight(size);
        }
        // Bottom and right pieces are aligned to the far edge by their own thickness: one 16 high
        // in a frame of 120 sits at 104. The near groups stay at 0 and ignore crossSize.
        const float across = farEdge ? crossSize - SizeAlong(*piece, 1 - axis) : 0.0f;
        piece->SetPosX(axis == 0 ? position : across, false, true);
        piece->SetPosY(axis == 0 ? across : position, false, true);
        // The size is read after flesh was resized, so the next piece starts where this one now
        // ends.
        position += SizeAlong(*piece, axis);
    }
}

// Needs the background's insets resolved, which SetDefaults does. The stored size is the raised
// one: asking for 10 when the bones need 48 keeps 48.
void UIMultiImage::Layout(float width, float height)
{
    float minimalWidth = 0.0f;
    float minimalHeight = 0.0f;
    GetMinimalSize(minimalWidth, minimalHeight);
    const float w = std::max(width, minimalWidth);
    const float h = std::max(height, minimalHeight);
    mWidth = w;
    mHeight = h;

    const BLRingBuffer<UIMultiImageBitmap*>& top = mGroups[kTopRow];
    const BLRingBuffer<UIMultiImageBitmap*>& bottom = mGroups[kBottomRow];
    LayoutGroup(kTopRow, 0, 0.0f, w, 0.0f);
    LayoutGroup(kBottomRow, 0, 0.0f, w, h);
    // With a height of 120 and corner pieces of 16, the column starts at 16 and gets 88. The
    // minimal height already includes the corners and the column's bones, so the bones fit.
    LayoutGroup(kLeftColumn, 1, FirstHeight(top), h - FirstHeight(top) - FirstHeight(bottom), 0.0f);
    LayoutGroup(kRightColumn, 1, LastHeight(top), h - LastHeight(top) - LastHeight(bottom), w);

    if (mBackground != nullptr)
        Place(*mBackground, mBackground->GetInsets(), w, h);
    if (mContents != nullptr)
        Place(*mContents, mContents->GetInsets(), w, h);
}

void UIMultiImage::SetContentSize(float width, float height)
{
    const UIFrameInsets insets =
        mContents != nullptr ? mContents->GetInsets() : UIFrameInsets{0.0f, 0.0f, 0.0f, 0.0f};
    // Adds the insets that Place takes off again: contents of 100 with insets 8 and 12 ask for
    // 120. If the bones need 150, the frame becomes 150 and the contents 130. Without a contents
    // box the given size is the outer one.
    Layout(width + insets.left + insets.right, height + insets.top + insets.bottom);
}
