#pragma once
// A flip-book: a bitmap element that shows numbered images one after the
// other at a fixed frame rate, by the application's smoothed running time,
// looping forever, a given number of passes, or once.
//
// "nameformat" names the frames with one integer conversion ("%d",
// "%02d" ...); numbering starts at 0 or 1 and ends at the first missing
// file. One of "fps" and "duration" (seconds a pass) is required; "fps"
// wins. "loop" (true) and "maxloops" (-1: no limit) choose how it ends; an
// animation that ended stays on its last frame, also when it is hidden and
// shown again. The frames are the element's and go with it.

#include "ge_baselib/BLList.h"
#include "ge_baselib/BLRingBuffer.h"
#include "ui/UIStaticBitmap.h"

class UIBitmapAnim : public UIStaticBitmap
{
public:
    UIBitmapAnim();
    ~UIBitmapAnim() override;

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    bool SetDefaults() override;
    const char* GetClassName() const override { return "UIBitmapAnim"; }

    // UIElement
    void ResetEffects() override;
    int32_t Draw(const UIRenderState& parentState, int32_t order) override;
    void HideDrawnObjects() override;

    // Whether the pattern has exactly one integer conversion and no other
    // ("%%" is a percent sign).
    static bool IsFramePattern(const BLWString& pattern);

    int32_t GetFrameCount() const { return mFrames.GetCount(); }
    int32_t GetFrame() const { return mFrame; }
    ManagedBitmap* GetFrameBitmap(int32_t index) const { return mFrames.At(index); }
    float GetFps() const { return mFps; }
    float GetDuration() const { return mDuration; }
    bool IsStarted() const { return mStarted; }
    bool IsFinished() const { return mFinished; }
    int32_t GetLoopsLeft() const { return mLoopsLeft; }

private:
    // The frames of the pattern; false when it is not a frame pattern.
    bool LoadFrames(const BLWString& pattern);
    void ReleaseFrames();
    void ShowFrame();

    BLRingBuffer<ManagedBitmap*> mFrames;
    BLList<ManagedBitmap*> mLoadedBitmaps;
    int32_t mFrame = 0;
    float mFps = -1.0f;
    float mDuration = -1.0f;
    double mLastTick = 0.0;
    bool mStarted = false;
    bool mAutoReset = false;
    bool mLoop = true;
    bool mFinished = false;
    int32_t mMaxLoops = -1;
    int32_t mLoopsLeft = -1;
};
