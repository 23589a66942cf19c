/*
 * Runs a slider as a button whose knob travels along a track of a background and three pieces per
 * state. Layout attributes fill the track records and sizes, and SetDefaults then replaces the
 * sizes still negative, which stand for unset. One value from 0 to 1 drives everything:
 * GetKnobCenter turns it into a position for drawing and grabbing, and ValueFromPointer does the
 * reverse for presses and drags. SetValue clamps it and posts the moved event. Draw takes each
 * missing track image from the normal state and hides the records it does not use.
 */
#include "ui/UISlider.h"

#include "ge_baselib/BLConsole.h"
#include "render/BitmapManager.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"

#include <cmath>

namespace
{

bool IsName(const char16_t* name, const char16_t* word)
{
    return BLWString::CompareNoCase(name, word) == 0;
}

// The piece of a group name, or -1.
int32_t ParsePiece(const char16_t* name)
{
    // Horizontal and vertical names share the same three slots and the orientation is not
    // consulted, so "top" and "left" both fill the start piece.
    if (IsName(name, u"left") || IsName(name, u"top"))
        return UISlider::kPieceStart;
    if (IsName(name, u"middle") || IsName(name, u"center"))
        return UISlider::kPieceMiddle;
    if (IsName(name, u"right") || IsName(name, u"bottom"))
        return UISlider::kPieceEnd;
    return -1;
}

// Takes the pointer by reference and clears it, so releasing the same slot twice does nothing the
// second time. It is cleared even when there is no bitmap manager to hand the image to.
void ReleaseTrackImage(ManagedBitmap*& image)
{
    if (image == nullptr)
        return;
    if (BitmapManager* bitmaps = BitmapManager::GetInstance())
        bitmaps->ReleaseBitmap(image);
    image = nullptr;
}

// Replaces the image by the named texture; false when it cannot load.
bool Replace(ManagedBitmap*& image, const char16_t* name)
{
    // The old image goes before the new one loads, so a failed load leaves the slot null and the
    // old picture is gone.
    ReleaseTrackImage(image);
    BitmapManager* bitmaps = BitmapManager::GetInstance();
    if (bitmaps == nullptr)
        return false;
    image = bitmaps->LoadBitmap(BLWString(name), 1, 2);
    if (image == nullptr)
        return false;
    image->SetAuxFlags(0, 0);
    return true;
}

void HideTrackImage(ManagedBitmap* image)
{
    if (image != nullptr)
        image->SetVisible(false);
}

bool IsClear(const BLColor& color)
{
    // SetDefaults reads an all-zero colour as not given, so a state cannot ask for it while the
    // normal state has another colour.
    return color.GetRed() == 0 && color.GetGreen() == 0 && color.GetBlue() == 0 && color.GetAlpha() == 0;
}

} // namespace

UISlider::UISlider()
{
    // Gives the states whose colour stays clear something to inherit when the layout names no
    // background colour.
    mTrack[kUIStateNormal].mBackgroundColor = BLColor::White();
}

UISlider::~UISlider()
{
    for (Track& track : mTrack)
    {
        ReleaseTrackImage(track.mBackground);
        for (TrackPiece& piece : track.mPieces)
            ReleaseTrackImage(piece.mImage);
    }
}

bool UISlider::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    // Depth decides the target: no open node means the slider itself, one means a state's track,
    // two mean a piece within that state.
    if (context.IsEmpty())
    {
        if (IsName(name, u"extent"))
        {
            mExtent = ParseFloat(value);
            if (mExtent <= 0.0f)
            {
                ConsolePrintf("?%s '%s': Invalid extent %f", GetClassName(), GetIdText(),
                              static_cast<double>(mExtent));
                return false;
            }
        }
        else if (IsName(name, u"minknobsize"))
        {
            mMinKnobSize = ParseFloat(value);
            if (mMinKnobSize < 1.0f)
            {
                ConsolePrintf("?%s '%s': Invalid minKnobSize %f", GetClassName(), GetIdText(),
                              static_cast<double>(mMinKnobSize));
                return false;
            }
        }
        else if (IsName(name, u"orientation"))
        {
            if (IsName(value, u"horizontal") || IsName(value, u"horiz") || IsName(value, u"h"))
                mOrientation = 0;
            else if (IsName(value, u"vertical") || IsName(value, u"vert") || IsName(value, u"v"))
                mOrientation = 1;
            else
            {
                ConsolePrintf("?%s '%s': Invalid orientation '%s'", GetClassName(), GetIdText(),
                              BLWString(value).ToNarrow().GetText());
                return false;
            }
        }
        else if (IsName(name, u"knobWidth"))
        {
            mKnobWidth = ParseFloat(value);
            if (mKnobWidth <= 0.0f)
            {
                ConsolePrintf("?%s '%s': Invalid knob width %f", GetClassName(), GetIdText(),
                              static_cast<double>(mKnobWidth));
                return false;
            }
        }
        else if (IsName(name, u"knobHeight"))
        {
            mKnobHeight = ParseFloat(value);
            if (mKnobHeight <= 0.0f)
            {
                ConsolePrintf("?%s '%s': Invalid knob height %f", GetClassName(), GetIdText(),
                              static_cast<double>(mKnobHeight));
                return false;
            }
        }
        else
            return UIGeneralButton::ProcessAttribute(context, name, value);
        return true;
    }

    // inside nested nodes only the state groups are the slider's; others
    // (the blink look's node among them) fail quietly
    const int32_t state = ParseState(context.GetAt(0));
    if (state < 0)
        return false;
    Track& track = mTrack[state];
    if (context.GetCount() == 1)
    {
        if (IsName(name, u"background"))
        {
            if (!Replace(track.mBackground, value))
            {
                ConsolePrintf("?%s '%s': Could not create bitmap '%s'", GetClassName(), GetIdText(),
                              BLWString(value).ToNarrow().GetText());
                return false;
            }
            return true;
        }
        if (IsName(name, u"backgroundcolor"))
        {
            track.mBackgroundColor.FromString(value);
            return true;
        }
        return UIGeneralButton::ProcessAttribute(context, name, value);
    }
    const int32_t pieceIndex = context.GetCount() == 2 ? ParsePiece(context.GetAt(1)) : -1;
    if (pieceIndex < 0)
        return UIGeneralButton::ProcessAttribute(context, name, value);
    TrackPiece& piece = track.mPieces[pieceIndex];
    if (IsName(name, u"image"))
    {
        if (!Replace(piece.mImage, value))
        {
            ConsolePrintf("?%s '%s': Could not create bitmap '%s'", GetClassName(), GetIdText(),
                          BLWString(value).ToNarrow().GetText());
            return false;
        }
    }
    else if (IsName(name, u"width") || IsName(name, u"height"))
    {
        const bool width = IsName(name, u"width");
        const float size = ParseFloat(value);
        // Sizes below 1 are refused, so a positive stored size means the layout gave one;
        // GetPieceRect and SetDefaults otherwise use the texture's size.
        if (size < 1.0f)
        {
            ConsolePrintf(width ? "?%s '%s': Invalid image width '%s'"
                                : "?%s '%s': Invalid image height '%s'",
                          GetClassName(), GetIdText(), BLWString(value).ToNarrow().GetText());
            return false;
        }
        (width ? piece.mWidth : piece.mHeight) = size;
    }
    else if (IsName(name, u"activationMask"))
        piece.mActivationMask = BLWString(value).ToNarrow();
    else
        return UIGeneralButton::ProcessAttribute(context, name, value);
    return true;
}

bool UISlider::AcceptNode(UILoadContext& context)
{
    if (context.GetCount() == 1 && ParseState(context.GetNewest()) >= 0)
        return true;
    // Both levels must be known names, matching the depths ProcessAttribute reads: a state, then a
    // piece inside it.
    if (context.GetCount() == 2 && ParseState(context.GetAt(0)) >= 0 && ParsePiece(context.GetAt(1)) >= 0)
        return true;
    return UIGeneralButton::AcceptNode(context);
}

void UISlider::GetPieceRect(const Track& track, int32_t piece, float& x, float& y, float& width,
                            float& height) const
{
    // The rectangle is relative to the slider's top left corner. The end pieces keep their own
    // size at opposite corners and the middle fills what is left, whatever its own image measures.
    // In a horizontal slider 200 wide with a start of 10 and an end of 20, the middle begins at 10
    // and is 170 wide, and the end begins at 180.
    const float sliderWidth = mState.GetWidth();
    const float sliderHeight = mState.GetHeight();
    const auto sizeOf = [&track](int32_t index, float& w, float& h)
    {
        const TrackPiece& p = track.mPieces[index];
        w = h = 0.0f;
        // A piece without an image counts as zero, so the middle then reaches to that edge of the
        // slider.
        if (p.mImage == nullptr)
            return;
        p.mImage->GetTextureSize(w, h);
        if (p.mWidth > 0.0f)
            w = p.mWidth;
        if (p.mHeight > 0.0f)
            h = p.mHeight;
    };
    float startW = 0.0f;
    float startH = 0.0f;
    float endW = 0.0f;
    float endH = 0.0f;
    sizeOf(kPieceStart, startW, startH);
    sizeOf(kPieceEnd, endW, endH);
    switch (piece)
    {
    case kPieceStart:
        x = y = 0.0f;
        width = startW;
        height = startH;
        break;
    case kPieceEnd:
        x = sliderWidth - endW;
        y = sliderHeight - endH;
        width = endW;
        height = endH;
        break;
    default:
        if (IsVertical())
        {
            x = 0.0f;
            y = startH;
            width = sliderWidth;
            height = sliderHeight - startH - endH;
        }
        else
        {
            x = startW;
            y = 0.0f;
            width = sliderWidth - startW - endW;
            height = sliderHeight;
        }
        break;
    }
}

bool UISlider::SetDefaults()
{
    // 1. the normal background gives an unset size
    if (ManagedBitmap* background = mTrack[kUIStateNormal].mBackground)
    {
        // This has to come first: the track images, the piece rectangles, the knob's fallback size
        // and the extent below are all taken from the slider's size. An explicit size of zero is
        // kept, since just a negative one is unset.
        float width = 0.0f;
        float height = 0.0f;
        background->GetTextureSize(width, height);
        if (mState.GetWidth() < 0.0f)
            mState.SetWidth(width);
        if (mState.GetHeight() < 0.0f)
            mState.SetHeight(height);
    }

    // 2. the track records: sizes, colours and activation areas
    for (int32_t state = 0; state < kStateCount; ++state)
    {
        Track& track = mTrack[state];
        if (track.mBackground != nullptr)
            track.mBackground->SetBaseSize(mState.GetWidth(), mState.GetHeight());
        if (IsClear(track.mBackgroundColor))
            track.mBackgroundColor = mTrack[kUIStateNormal].mBackgroundColor;
        for (int32_t index = 0; index < kPieceCount; ++index)
        {
            TrackPiece& piece = track.mPieces[index];
            if (piece.mImage == nullptr)
            {
                // A mask without an image is reported, but loading goes on.
                if (!piece.mActivationMask.IsEmpty())
                    ConsolePrintf("!%s '%s': Unused activation mask '%s'", GetClassName(), GetIdText(),
                                  piece.mActivationMask.GetText());
                continue;
            }
            float x = 0.0f;
            float y = 0.0f;
            float width = 0.0f;
            float height = 0.0f;
            GetPieceRect(track, index, x, y, width, height);
            const TrackPiece& sized = track.mPieces[index];
            float ownWidth = 0.0f;
            float ownHeight = 0.0f;
            piece.mImage->GetTextureSize(ownWidth, ownHeight);
            // The base size comes from the layout or the texture and not from the rectangle, which
            // for the middle piece is the stretched size passed to DrawBitmap.
            piece.mImage->SetBaseSize(sized.mWidth > 0.0f ? sized.mWidth : ownWidth,
                                      sized.mHeight > 0.0f ? sized.mHeight : ownHeight);
            if (!piece.mActivationMask.IsEmpty())
            {
                // The mask's name merely switches this on; the area is the piece's whole
                // rectangle, added to the shapes of the same state.
                UIActivationShape shape;
                shape.x = x;
                shape.y = y;
                shape.width = width;
                shape.height = height;
                mActivationMasks[state].mShapes.push_back(shape);
            }
        }
    }

    // 3. the knob's size
    float imageWidth = 0.0f;
    float imageHeight = 0.0f;
    const bool hasImage = GetImageSize(imageWidth, imageHeight);
    // An unset knob size comes from the button's image. Without one, the knob fills the slider
    // across its direction of travel, but along it no size can be derived and loading fails: a
    // vertical slider 20 wide gets a knob 20 wide and still needs an explicit height.
    if (mKnobWidth < 0.0f)
    {
        if (hasImage)
            mKnobWidth = imageWidth;
        else if (IsVertical())
            mKnobWidth = mState.GetWidth();
        else
        {
            ConsolePrintf("?%s '%s': Explicit knob width required", GetClassName(), GetIdText());
            return false;
        }
    }
    const bool explicitKnob = mKnobWidth > 0.0f && mKnobHeight > 0.0f;
    if (mKnobHeight < 0.0f)
    {
        if (hasImage)
            mKnobHeight = imageHeight;
        else if (!IsVertical())
            mKnobHeight = mState.GetHeight();
        else
        {
            ConsolePrintf("?%s '%s': Explicit knob height required", GetClassName(), GetIdText());
            return false;
        }
    }

    // 4. the extent
    if (mExtent < 0.0f)
        mExtent = IsVertical() ? mState.GetHeight() : mState.GetWidth();

    // 5. the button
    if (!UIGeneralButton::SetDefaults())
        return false;

    // 6. an explicit knob size sizes the knob's looks
    if (explicitKnob)
    {
        // Done after the button's own defaults, so that this size is the last one applied to the
        // looks.
        for (int32_t state = 0; state < kStateCount; ++state)
        {
            if (ManagedBitmap* image = mLooks[state].mImage)
                image->SetBaseSize(mKnobWidth, mKnobHeight);
        }
    }
    return true;
}

float UISlider::GetTravel() const
{
    // The distance the knob's centre can cover: an extent of 200 with a knob of 20 leaves 180. It
    // is zero or negative once the knob is as long as the extent or longer.
    return mExtent - (IsVertical() ? mKnobHeight : mKnobWidth);
}

void UISlider::GetKnobCenter(float& x, float& y) const
{
    const float width = mState.GetWidth();
    const float height = mState.GetHeight();
    if (IsVertical())
    {
        x = width / 2.0f;
        y = GetTravel() * (mValue - 0.5f) + height / 2.0f;
    }
    else
    {
        // The travel is centred on the slider. With a width and extent of 200 and a knob of 20,
        // value 0 puts the centre at 10 and value 1 at 190, so the knob's edges just meet the
        // ends.
        x = GetTravel() * (mValue - 0.5f) + width / 2.0f;
        y = height / 2.0f;
    }
}

void UISlider::SetValue(float value, bool notify)
{
    // fmax returns its other argument for a NaN, so a NaN becomes 0 here and mValue stays a
    // number.
    value = std::fmin(std::fmax(value, 0.0f), 1.0f);
    // An unchanged value posts nothing, so a listener that sets the same value again does not
    // start a loop.
    if (value == mValue)
        return;
    // Stored before the event goes out, so a listener already reads the new value. The event must
    // stay the last step, as the slider may not outlive it.
    mValue = value;
    if (notify)
        Post(UIKindEvent(kUIEventSliderMoved, this));
}

void UISlider::SetKnobSizeRatio(float ratio)
{
    // With an extent of 200 a ratio of 0.25 gives 50, while 0.01 gives 2 and is raised to
    // mMinKnobSize if that is larger. The value stays as it is, but the changed travel moves the
    // knob's centre. A ratio of 1 leaves no travel, and the pointer can then no longer move the
    // knob.
    const float length = std::fmax(mExtent * ratio, mMinKnobSize);
    if (IsVertical())
        mKnobHeight = length;
    else
        mKnobWidth = length;
}

void UISlider::PointerToLocal(float x, float y, float& outX, float& outY) const
{
    // Subtracts the slider's resolved screen corner, because GetKnobCenter and the grab test work
    // from the slider's own top left.
    UIRenderState state;
    GetRenderState(state);
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    state.GetScreenRect(left, top, width, height);
    outX = x - left;
    outY = y - top;
}

void UISlider::ValueFromPointer(float x, float y)
{
    const float travel = GetTravel();
    // A knob that fills the extent leaves nothing to divide by, and a negative travel would turn
    // the direction round, so the value is left alone.
    if (travel < 0.001f)
        return;
    float px = 0.0f;
    float py = 0.0f;
    PointerToLocal(x, y, px, py);
    // The inverse of GetKnobCenter. With a width of 200, a travel of 180 and no grab offset, a
    // pointer at 145 gives (145 - 100) / 180 + 0.5 = 0.75. Results outside 0 to 1 are left to
    // SetValue.
    const float value = IsVertical() ? (py + mGrabOffsetY - mState.GetHeight() / 2.0f) / travel + 0.5f
                                     : (px + mGrabOffsetX - mState.GetWidth() / 2.0f) / travel + 0.5f;
    SetValue(value, true);
}

void UISlider::OnLeftButtonDown(float x, float y)
{
    float px = 0.0f;
    float py = 0.0f;
    PointerToLocal(x, y, px, py);
    float cx = 0.0f;
    float cy = 0.0f;
    GetKnobCenter(cx, cy);
    const float dx = px - cx;
    const float dy = py - cy;
    // A press on the knob remembers how far off centre it was, so the knob does not jump: with the
    // centre at 145 and a press at 150 the offset is -5, and the value is worked out from 145
    // again. A press elsewhere clears the offset, which brings the knob's centre to the pointer.
    if (std::fabs(dx) <= mKnobWidth / 2.0f && std::fabs(dy) <= mKnobHeight / 2.0f)
    {
        mGrabOffsetX = -dx;
        mGrabOffsetY = -dy;
    }
    else
        mGrabOffsetX = mGrabOffsetY = 0.0f;
    // The button's press handling can post events whose listener destroys the slider, so its life
    // is checked before the value is touched.
    const std::weak_ptr<const char> life = GetLife();
    UIGeneralButton::OnLeftButtonDown(x, y);
    if (life.expired())
        return;
    ValueFromPointer(x, y);
}

void UISlider::OnDrag(float x, float y)
{
    // Still uses the grab offset from the last press, so the knob keeps its distance to the
    // pointer.
    ValueFromPointer(x, y);
}

const UISlider::Track& UISlider::TrackFor(int32_t piece) const
{
    const int32_t state =
        mSelectionState >= 0 && mSelectionState < kStateCount ? mSelectionState : kUIStateNormal;
    const Track& own = mTrack[state];
    // The fallback is made per image, with a negative piece standing for the background. A pressed
    // state that has just a middle image therefore still gets its ends and background from normal.
    const bool has = piece < 0 ? own.mBackground != nullptr : own.mPieces[piece].mImage != nullptr;
    return has ? own : mTrack[kUIStateNormal];
}

int32_t UISlider::Draw(const UIRenderState& parentState, int32_t order)
{
    if (mSleeping)
        return order;
    UIRenderState derived;
    DeriveState(parentState, derived);

    // track images of records not drawn now go off
    const Track* drawn[kPieceCount + 1] = {&TrackFor(kPieceStart), &TrackFor(kPieceMiddle),
                                           &TrackFor(kPieceEnd), &TrackFor(-1)};
    // Each state owns separate images, so those shown for an earlier state would stay visible
    // after a change. Records are compared by address, one piece at a time, since the images drawn
    // now may come from two different records.
    for (const Track& track : mTrack)
    {
        for (int32_t index = 0; index < kPieceCount; ++index)
        {
            if (&track != drawn[index])
                HideTrackImage(track.mPieces[index].mImage);
        }
        if (&track != drawn[kPieceCount])
            HideTrackImage(track.mBackground);
    }

    // the knob in front
    float cx = 0.0f;
    float cy = 0.0f;
    GetKnobCenter(cx, cy);
    const int32_t state =
        mSelectionState >= 0 && mSelectionState < kStateCount ? mSelectionState : kUIStateNormal;
    // The knob takes the first layers and the track the later, higher ones, so a lower layer
    // number lies in front. DrawState gets the top left corner, hence half the knob's size off the
    // centre.
    order = DrawState(mLooks[state], parentState, order, cx - mKnobWidth / 2.0f, cy - mKnobHeight / 2.0f,
                      mKnobWidth, mKnobHeight);

    // The colour follows the actual state even where the image falls back to the normal one, so a
    // state can tint the shared images.
    const BLColor& color = mTrack[state].mBackgroundColor;
    // The ends come before the middle and so lie in front of it where they overlap.
    for (const int32_t index : {static_cast<int32_t>(kPieceStart), static_cast<int32_t>(kPieceEnd),
                                static_cast<int32_t>(kPieceMiddle)})
    {
        const Track& track = *drawn[index];
        ManagedBitmap* image = track.mPieces[index].mImage;
        if (image == nullptr)
            continue;
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        // Measured with the record the image came from, so a fallback piece is placed using the
        // normal state's end sizes.
        GetPieceRect(track, index, x, y, width, height);
        derived.DrawBitmap(image, derived.GetLeft() + x, derived.GetTop() + y, width, height, color, false);
        // Each image drawn uses up one layer, and the returned order is the next free one.
        image->SetLayer(order);
        ++order;
    }
    if (ManagedBitmap* background = drawn[kPieceCount]->mBackground)
    {
        derived.DrawBitmap(background, derived.GetLeft(), derived.GetTop(), mState.GetWidth(),
                           mState.GetHeight(), color, false);
        background->SetLayer(order);
        ++order;
    }
    return order;
}

void UISlider::HideDrawnObjects()
{
    UIGeneralButton::HideDrawnObjects();
    // Goes through all states, because the fallback means images of more than one record may be
    // showing.
    for (const Track& track : mTrack)
    {
        HideTrackImage(track.mBackground);
        for (const TrackPiece& piece : track.mPieces)
            HideTrackImage(piece.mImage);
    }
}
