// The software cursor: a managed bitmap drawn in front of the interface and
// moved to the primary mouse's position each frame.

#include "ge_baselib/BLWString.h"
#include "input/InputManager.h"
#include "input/MouseCursor.h"
#include "input/MouseDevice.h"
#include "render/BitmapManager.h"

#include <algorithm>

namespace
{

// Kinds 1, 2 and 3, then the Shift hint.
const char16_t* const kSoftwareHintImages[] = {
    u"base:gui/Icons/cursor/cur_mouse-left.dds",
    u"base:gui/Icons/cursor/cur_maus_all.dds",
    u"base:gui/Icons/cursor/cur_mouse-right.dds",
    u"base:gui/Icons/cursor/cur_maus_shift.dds",
};

// One row of the table that moves the Shift hint clear of a cursor picture: the hotspot identifies
// the picture, and x and y are added to the picture's top left corner, not to the pointer.
struct ShiftOffset
{
    int32_t hotspotX, hotspotY, x, y;
};

const ShiftOffset kShiftOffsets[] = {
    {1, 2, 16, 16},     {3, 24, 16, -16}, {2, 12, 28, 0},  {22, 2, -25, 16},
    {20, 22, -25, -16}, {25, 13, -30, 0}, {13, 2, -2, 27}, {13, 29, -2, -20},
};

void ReleaseCursorBitmap(ManagedBitmap*& bitmap)
{
    // The pointer is cleared even when the manager is already gone, so no caller keeps a bitmap
    // that was deleted with it.
    if (BitmapManager* bitmaps = BitmapManager::GetInstance())
        bitmaps->ReleaseBitmap(bitmap);
    bitmap = nullptr;
}

} // namespace

SoftwareMouseCursor::SoftwareMouseCursor() : mImageName(kDefaultImage) {}

SoftwareMouseCursor::~SoftwareMouseCursor()
{
    // the pictures go with the cursor (the bitmap manager deletes what is
    // left when it goes first)
    ReleaseCursorBitmap(mImage);
    ReleaseCursorBitmap(mAltImage);
    for (ManagedBitmap*& image : mHintImages)
        ReleaseCursorBitmap(image);
}

void SoftwareMouseCursor::PlaceImage(ManagedBitmap* image) const
{
    // The position is the picture's top left corner, so the hotspot is subtracted to bring that
    // pixel onto the pointer. With the mouse at 100, 100 and a hotspot of 3, 24 the picture goes
    // to 97, 76.
    image->SetPosition(static_cast<float>(mX - mHotspotX), static_cast<float>(mY - mHotspotY));
}

void SoftwareMouseCursor::EnsureImage()
{
    if (mImageLoaded)
        return;
    // Set before the load, so a missing file is reported once and not again on each Update.
    // SetImage clears the flag when there is a reason to try again.
    mImageLoaded = true;
    mImage = LoadCursorBitmap(mImageName);
    if (mImage == nullptr)
    {
        ReportMissing(mImageName);
        return;
    }
    mImage->SetBlend(2, 1.0f);
    mImage->SetLayer(kImageLayer);
    PlaceImage(mImage);
    mImage->SetVisible(mVisible && mImageEnabled);
}

void SoftwareMouseCursor::EnsureAltImage()
{
    if (mAltImageLoaded)
        return;
    mAltImageLoaded = true;
    // the alternative stands in for an image that exists
    ManagedBitmap* check = LoadCursorBitmap(mImageName);
    if (check == nullptr)
    {
        ReportMissing(mImageName);
        return;
    }
    // This copy was loaded just to prove that the file exists. Without the release it would stay
    // in the manager with nothing here pointing to it.
    ReleaseCursorBitmap(check);
    mAltImage = LoadCursorBitmap(BLWString(kAltImage));
    if (mAltImage == nullptr)
    {
        ReportMissing(BLWString(kAltImage));
        return;
    }
    mAltImage->SetBlend(2, 1.0f);
    mAltImage->SetLayer(kAltImageLayer);
    PlaceImage(mAltImage);
    mAltImage->SetVisible(false);
}

bool SoftwareMouseCursor::ShowImpl()
{
    // Both loads do their work once, so calling them on each show costs little. Without the main
    // image the show fails, and Init takes the result as the visible state.
    EnsureImage();
    EnsureAltImage();
    if (mImage == nullptr)
        return false;
    mImage->SetVisible(true);
    if (mAltImage != nullptr)
        mAltImage->SetVisible(false);
    return true;
}

bool SoftwareMouseCursor::HideImpl()
{
    EnsureImage();
    if (mImage != nullptr)
    {
        mImage->SetVisible(false);
        if (mAltImage != nullptr)
            mAltImage->SetVisible(false);
        // the Shift hint keeps its own fade
        for (int32_t i = 0; i < 3; ++i)
        {
            if (mHintImages[i] != nullptr)
                mHintImages[i]->SetVisible(false);
        }
    }
    return true;
}

bool SoftwareMouseCursor::Init()
{
    // The centre has to be set before EnsureImage, which places the picture at mX, mY. At 1920 by
    // 1080 the cursor starts at 960, 540.
    mX = static_cast<int32_t>(ScreenSetting("r_xres") / 2.0f);
    mY = static_cast<int32_t>(ScreenSetting("r_yres") / 2.0f);
    EnsureImage();
    if (mAltImage != nullptr)
        mAltImage->SetVisible(false);
    for (int32_t i = 0; i < kHintCount; ++i)
    {
        if (mHintImages[i] == nullptr)
            mHintImages[i] = LoadCursorBitmap(BLWString(kSoftwareHintImages[i]));
    }
    for (int32_t i = 0; i < kHintCount; ++i)
    {
        if (mHintImages[i] == nullptr)
        {
            ReportMissing(BLWString(kSoftwareHintImages[i]));
            return false;
        }
    }
    for (int32_t i = 0; i < kHintCount; ++i)
    {
        mHintImages[i]->SetVisible(false);
        // Each hint gets a layer of its own, counting down from the first.
        mHintImages[i]->SetLayer(kFirstHintLayer - i);
        mHintImages[i]->SetBlend(2, 0.0f);
    }
    mVisible = ShowImpl();
    return true;
}

void SoftwareMouseCursor::Release()
{
    // mImageLoaded stays set, so EnsureImage does not bring the picture back by itself. SetImage
    // does, even with the same name, because it finds mImage null.
    ReleaseCursorBitmap(mImage);
    if (mAltImage != nullptr)
        mAltImage->SetVisible(false);
}

void SoftwareMouseCursor::SetImageEnabled(bool enabled)
{
    mImageEnabled = enabled;
    if (mAltImage == nullptr)
        return;
    // Update moves the alternative image only while the normal one is disabled. It has to be
    // placed here first, or it would show for a frame where it was last used.
    if (!enabled)
        PlaceImage(mAltImage);
    mAltImage->SetVisible(mVisible && !mImageEnabled);
}

bool SoftwareMouseCursor::SetImage(const BLWString& name, int32_t hotspotX, int32_t hotspotY)
{
    // The null test lets the same name through after a Release or a failed load. With the image
    // present, a repeated name changes nothing, the hotspot included.
    if (mImage != nullptr && name.EqualsNoCase(mImageName))
        return false;
    ReleaseCursorBitmap(mImage);
    mImageName = name;
    mHotspotX = hotspotX;
    mHotspotY = hotspotY;
    // The name and hotspot must be in place before the flag is cleared and EnsureImage runs, since
    // it loads by the one and positions by the other.
    mImageLoaded = false;
    EnsureImage();
    return true;
}

void SoftwareMouseCursor::SetMouseHint(int32_t kind, int32_t /*parameter*/)
{
    if (!mHintsEnabled || kind == mHintKind)
        return;
    // The fade restarts when a hint appears or goes, not when one kind replaces another: a change
    // from 1 to 2 swaps the picture at its current strength.
    if (mHintKind == 0 || kind == 0)
        mHintTime = 0.0f;
    if (kind >= 1 && kind <= 3)
    {
        for (int32_t i = 0; i < 3; ++i)
        {
            if (mHintImages[i] != nullptr)
                mHintImages[i]->SetVisible(i == kind - 1);
        }
    }
    mHintKind = kind;
    SetShiftHint(false);
}

void SoftwareMouseCursor::SetAutoHide(bool enabled)
{
    mAutoHide = enabled;
    // Taking the current position as the last one makes the idle time count from this call.
    mLastX = mX;
    mLastY = mY;
    mIdleTime = 0.0f;
}

void SoftwareMouseCursor::ShiftHintOffset(int32_t hotspotX, int32_t hotspotY, int32_t& x, int32_t& y)
{
    // A hotspot that is not in the table gets no offset, which puts the Shift hint on the
    // picture's top left corner.
    x = 0;
    y = 0;
    for (const ShiftOffset& entry : kShiftOffsets)
    {
        if (entry.hotspotX == hotspotX && entry.hotspotY == hotspotY)
        {
            x = entry.x;
            y = entry.y;
            return;
        }
    }
}

void SoftwareMouseCursor::Update()
{
    const InputManager* input = InputManager::GetInstance();
    const MouseDevice* mouse = input != nullptr ? input->GetPrimaryMouse() : nullptr;
    // While locked, mX and mY keep their last values and the hints and fades stand still too.
    if (mLocked || mouse == nullptr)
        return;
    EnsureImage();
    EnsureAltImage();
    if (mImage == nullptr)
        return;
    const float dt = FrameTime();
    mouse->GetPosition(mX, mY);

    if (mAutoHide)
    {
        if (mX == mLastX && mY == mLastY)
        {
            if (mVisible)
            {
                mIdleTime += dt;
                if (mIdleTime >= kAutoHideSeconds)
                    Hide();
            }
        }
        else
        {
            // A move shows the cursor again whatever hid it, as long as auto-hide is on.
            if (!mVisible)
                Show();
            mIdleTime = 0.0f;
        }
        mLastX = mX;
        mLastY = mY;
    }

    if (mVisible)
    {
        PlaceImage(mImage);
        if (!mImageEnabled && mAltImage != nullptr)
            PlaceImage(mAltImage);
    }

    const auto px = static_cast<float>(mX - mHotspotX);
    const auto py = static_cast<float>(mY - mHotspotY);
    if (mHintsEnabled)
    {
        // The time stops at 0.25 seconds, where four times the time is 1. After 0.1 seconds a new
        // hint has an alpha of 0.4, and one that is going has 0.6.
        mHintTime = std::min(mHintTime + dt, 0.25f);
        float alpha = std::min(4.0f * mHintTime, 1.0f);
        if (mHintKind == 0)
            alpha = 1.0f - alpha;
        const float places[3][2] = {{px + 15.0f, py}, {px + 10.0f, py - 20.0f}, {px + 30.0f, py}};
        for (int32_t i = 0; i < 3; ++i)
        {
            if (mHintImages[i] == nullptr)
                continue;
            mHintImages[i]->SetBlend(2, alpha);
            mHintImages[i]->SetPosition(places[i][0], places[i][1]);
        }
    }

    int32_t ox = 0;
    int32_t oy = 0;
    ShiftHintOffset(mHotspotX, mHotspotY, ox, oy);
    // For a mouse at 100, 100 and a hotspot of 3, 24 the table gives 16, -16, so the target is
    // 113, 60.
    mShift.Update(mHintImages[kHintCount - 1], px + static_cast<float>(ox), py + static_cast<float>(oy), dt);
}
