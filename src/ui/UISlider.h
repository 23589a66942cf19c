#pragma once
// A horizontal or vertical slider: a knob moving along a track, standing
// for a value from 0 (left or top) to 1 (right or bottom). The knob is the
// button's face with its four state looks, drawn at the knob's place and
// size; the track is drawn from up to four images per state: a background
// over the whole slider, a start cap, an end cap and a stretched middle
// piece, tinted with the state's colour. A state without a track image of
// its own draws the normal state's.
//
// Pressing the knob grabs it where it was hit; pressing elsewhere makes
// the knob jump to the pointer; dragging moves it. Every change of the
// value posts a slider-moved event.

#include "ui/UIGeneralButton.h"

class ManagedBitmap;

class UISlider : public UIGeneralButton
{
public:
    enum Piece : int32_t
    {
        kPieceStart = 0,
        kPieceMiddle = 1,
        kPieceEnd = 2,
        kPieceCount = 3,
    };

    struct TrackPiece
    {
        ManagedBitmap* mImage = nullptr;
        float mWidth = -1.0f;
        float mHeight = -1.0f;
        BLString mActivationMask;
    };

    struct Track
    {
        ManagedBitmap* mBackground = nullptr;
        TrackPiece mPieces[kPieceCount];
        BLColor mBackgroundColor = BLColor::Clear();
    };

    UISlider();
    ~UISlider() override;
    UISlider(const UISlider&) = delete;
    UISlider& operator=(const UISlider&) = delete;

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    bool AcceptNode(UILoadContext& context) override;
    bool SetDefaults() override;
    const char* GetClassName() const override { return "UISlider"; }

    // UIElement
    int32_t Draw(const UIRenderState& parentState, int32_t order) override;
    void HideDrawnObjects() override;

    // UISelectable
    void OnLeftButtonDown(float x, float y) override;
    void OnDrag(float x, float y) override;

    // Clamped to [0, 1]; a changed value is stored and, with `notify`,
    // posted as a slider-moved event.
    void SetValue(float value, bool notify);
    float GetValue() const { return mValue; }
    // The knob's length along the axis becomes the extent times the ratio,
    // but never below the minimum knob size.
    void SetKnobSizeRatio(float ratio);

    bool IsVertical() const { return mOrientation == 1; }
    float GetExtent() const { return mExtent; }
    float GetKnobWidth() const { return mKnobWidth; }
    float GetKnobHeight() const { return mKnobHeight; }
    float GetMinKnobSize() const { return mMinKnobSize; }
    // The extent minus the knob's length along the axis.
    float GetTravel() const;
    // In the slider's own coordinates (origin top-left).
    void GetKnobCenter(float& x, float& y) const;
    const Track& GetTrack(int32_t state) const { return mTrack[state]; }
    // The piece's rectangle in the slider's own coordinates, from the
    // sizes of the record given.
    void GetPieceRect(const Track& track, int32_t piece, float& x, float& y, float& width,
                      float& height) const;

private:
    // The pointer (virtual units) in the slider's own coordinates.
    void PointerToLocal(float x, float y, float& outX, float& outY) const;
    void ValueFromPointer(float x, float y);
    // The record whose image of the piece (-1: the background) is drawn in
    // the current state.
    const Track& TrackFor(int32_t piece) const;

    Track mTrack[kStateCount];
    float mExtent = -1.0f;
    int32_t mOrientation = 0;
    float mKnobWidth = -1.0f;
    float mKnobHeight = -1.0f;
    float mMinKnobSize = 8.0f;
    float mValue = 0.0f;
    float mGrabOffsetX = 0.0f;
    float mGrabOffsetY = 0.0f;
};
