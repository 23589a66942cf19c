// The hardware cursor: the kit's system cursor, with the hints drawn as
// managed bitmaps beside the pointer.

#include "ge_baselib/BLWString.h"
#include "input/MouseCursor.h"
#include "platform/kit/KitCursor.h"
#include "render/BitmapManager.h"

#include <algorithm>

namespace
{

// Kinds 1, 2 and 3, then the Shift hint.
const char16_t* const kHardwareHintImages[] = {
    u"base:gui/Icons/cursor/cur_mouse01.dds",
    u"base:gui/Icons/cursor/cur_mouse03.dds",
    u"base:gui/Icons/cursor/cur_mouse02.dds",
    u"base:gui/Icons/cursor/cur_maus_shift.dds",
};

// The display count is raised or lowered at most ten times.
constexpr int32_t kMaxDisplayCalls = 10;

// With one step per call, a count of -1 needs a single call to reach 0, where the pointer shows.
// From -12, ten calls reach -2 and the loop gives up. Update therefore calls this again at each
// refresh while the cursor is meant to be visible.
void ShowSystemCursorNow()
{
    kit::SystemCursor& cursor = kit::GetSystemCursor();
    for (int32_t i = 0; i < kMaxDisplayCalls && cursor.GetDisplayCount() < 0; ++i)
        cursor.Show(true);
}

} // namespace

HardwareMouseCursor::HardwareMouseCursor() = default;

HardwareMouseCursor::~HardwareMouseCursor()
{
    // Release gives back the system cursor handles but leaves the hint pictures loaded, so those
    // are returned separately below.
    Release();
    // the bitmap manager deletes what is left when it goes first
    if (BitmapManager* bitmaps = BitmapManager::GetInstance())
    {
        for (ManagedBitmap*& image : mHintImages)
        {
            bitmaps->ReleaseBitmap(image);
            image = nullptr;
        }
    }
}

bool HardwareMouseCursor::ShowImpl()
{
    if (!HasPrimaryMouse())
        return false;
    ShowSystemCursorNow();
    return true;
}

bool HardwareMouseCursor::HideImpl()
{
    for (ManagedBitmap* image : mHintImages)
    {
        if (image != nullptr)
            image->SetVisible(false);
    }
    // Back to 0 and not to the -8 that a finished fade-out leaves, so the first hint after a hide
    // fades in without the two-second wait. Clearing the kind as well makes SetMouseHint treat the
    // same hint as a new one.
    mHintAlpha = 0.0f;
    mHintSpeed = 0.0f;
    mHintKind = 0;
    mHintParam = 0;
    if (HasPrimaryMouse())
    {
        kit::SystemCursor& cursor = kit::GetSystemCursor();
        // The mirror of ShowSystemCursorNow: it stops as soon as the count is below zero, so a
        // count of 0 takes one call.
        for (int32_t i = 0; i < kMaxDisplayCalls && cursor.GetDisplayCount() >= 0; ++i)
            cursor.Show(false);
    }
    return true;
}

bool HardwareMouseCursor::Init()
{
    mVisible = ShowImpl();
    // Pictures from an earlier Init are kept. All four loads are tried before the check below,
    // which reports the first missing one and ends Init.
    for (int32_t i = 0; i < kHintCount; ++i)
    {
        if (mHintImages[i] == nullptr)
            mHintImages[i] = LoadCursorBitmap(BLWString(kHardwareHintImages[i]));
    }
    for (int32_t i = 0; i < kHintCount; ++i)
    {
        if (mHintImages[i] == nullptr)
        {
            ReportMissing(BLWString(kHardwareHintImages[i]));
            return false;
        }
    }
    for (int32_t i = 0; i < kHintCount; ++i)
    {
        mHintImages[i]->SetVisible(false);
        mHintImages[i]->SetLayer(i == kHintCount - 1 ? kShiftLayer : kHintLayer);
        mHintImages[i]->SetBlend(2, 0.0f);
    }
    return true;
}

void HardwareMouseCursor::Release()
{
    kit::SystemCursor& cursor = kit::GetSystemCursor();
    for (auto* node = mCursorCache.First(); node != nullptr; node = mCursorCache.Next(node))
        cursor.Destroy(node->mValue);
    mCursorCache.Clear();
    // The handle is destroyed by now. If the old number stayed here, a new cursor that happened to
    // get the same number would look current to SetImage and would not be set.
    mCursor = 0;
    // the default cursor was one of them: the next refresh loads it again
    mDefaultCursor = 0;
}

void HardwareMouseCursor::SetPosition(int32_t x, int32_t y)
{
    kit::GetSystemCursor().SetPosition(x, y);
}

void HardwareMouseCursor::GetPosition(int32_t& x, int32_t& y) const
{
    // While locked, callers get the frozen point, so hints placed through this method stay there
    // even if the system pointer moves.
    if (mLocked)
    {
        x = mLockX;
        y = mLockY;
        return;
    }
    kit::GetSystemCursor().GetPosition(x, y);
}

BLWString HardwareMouseCursor::CursorFileName(const BLWString& name)
{
    BLWString file = name;
    const int32_t length = file.Length();
    if (length >= 4 && file.Right(4).EqualsNoCase(u".dds"))
    {
        // Dropping three characters keeps the dot. Together with the prefix step below,
        // base:gui/a.dds becomes ../media/gui/a.cur. Names with neither the ending nor the prefix
        // pass through unchanged.
        file = file.Left(length - 3);
        file.Append(u"cur");
    }
    if (file.Length() >= 5 && file.Left(5).EqualsNoCase(u"base:"))
    {
        BLWString media(u"../media/");
        media.Append(file.Mid(5, file.Length() - 5));
        file = media;
    }
    return file;
}

bool HardwareMouseCursor::SetImage(const BLWString& name, int32_t /*hotspotX*/, int32_t /*hotspotY*/)
{
    const BLWString file = CursorFileName(name);
    uint32_t handle = 0;
    // The key is the converted name, so the .dds and .cur spellings of one picture share an entry
    // and a handle.
    if (auto* cached = mCursorCache.Find(file))
    {
        handle = cached->mValue;
    }
    else
    {
        handle = kit::GetSystemCursor().LoadFromFile(file.ToNarrow().GetText());
        // A failed load is not cached, so the next request for that name tries the file again.
        // Until then the default cursor stands in, if there is one.
        if (handle != 0)
            mCursorCache.Insert(file, handle);
    }
    if (handle == 0)
        handle = mDefaultCursor;
    if (handle != 0 && handle != mCursor)
    {
        mCursor = handle;
        kit::GetSystemCursor().Set(handle);
    }
    return true;
}

void HardwareMouseCursor::Lock()
{
    int32_t x = 0;
    int32_t y = 0;
    // Read before mLocked is set. On a second Lock, GetPosition returns the stored point, so the
    // first lock position is kept.
    GetPosition(x, y);
    mLockX = x;
    mLockY = y;
    mLocked = true;
}

void HardwareMouseCursor::PlaceHint(int32_t kind)
{
    if (kind < 1 || kind > 3 || mHintImages[kind - 1] == nullptr)
        return;
    int32_t x = 0;
    int32_t y = 0;
    GetPosition(x, y);
    mHintImages[kind - 1]->SetPosition(static_cast<float>(x + 20), static_cast<float>(y + 20));
}

void HardwareMouseCursor::SetMouseHint(int32_t kind, int32_t parameter)
{
    if (!mHintsEnabled)
        return;
    // The parameter does not count for kind 0. For the other kinds a new parameter alone is enough
    // to place the hint again at the pointer.
    if (kind == mHintKind && (kind == 0 || parameter == mHintParam))
        return;
    mHintParam = parameter;
    if (kind != 0)
    {
        for (int32_t i = 0; i < 3; ++i)
        {
            if (mHintImages[i] != nullptr)
                mHintImages[i]->SetVisible(i == kind - 1);
        }
        PlaceHint(kind);
        mHintSpeed = 4.0f;
    }
    else
    {
        // The picture stays visible here, because Update still has to fade it out through its
        // blend value.
        mHintSpeed = -4.0f;
    }
    mHintKind = kind;
    SetShiftHint(false);
}

void HardwareMouseCursor::Update()
{
    const float dt = FrameTime();
    if (--mRefreshCounter <= 0)
    {
        if (mDefaultCursor == 0)
        {
            SetImage(BLWString(kDefaultCursorFile), 0, 0);
            // SetImage leaves the chosen handle in mCursor, whether it came from the cache or from
            // disk. If that is still 0, the next refresh tries again.
            mDefaultCursor = mCursor;
        }
        if (mVisible)
            ShowSystemCursorNow();
        mRefreshCounter = kRefreshFrames;
    }

    if (mHintsEnabled && mHintSpeed != 0.0f)
    {
        const float oldAlpha = mHintAlpha;
        mHintAlpha += dt * mHintSpeed;
        if (mHintAlpha <= 0.0f && mHintSpeed < 0.0f)
        {
            // The next fade-in starts from this value. At 4 per second it takes two seconds to
            // climb to 0 and a further quarter second to reach 1, so a new hint appears after a
            // pause.
            mHintAlpha = -8.0f;
            mHintSpeed = 0.0f;
        }
        if (mHintAlpha >= 1.0f && mHintSpeed > 0.0f)
        {
            mHintAlpha = 1.0f;
            mHintSpeed = 0.0f;
        }
        // A full fade gives 0.8, so the hint stays slightly transparent. The waiting range below 0
        // is clamped to fully transparent.
        const float alpha = std::clamp(0.8f * mHintAlpha, 0.0f, 1.0f);
        for (int32_t i = 0; i < 3; ++i)
        {
            if (mHintImages[i] != nullptr)
                mHintImages[i]->SetBlend(2, alpha);
        }
        // The pointer may have moved during the wait, so the hint is placed again at the moment it
        // starts to show. After that it does not follow the pointer.
        if (mHintAlpha > 0.0f && oldAlpha <= 0.0f)
            PlaceHint(mHintKind);
    }

    ManagedBitmap* shift = mHintImages[kHintCount - 1];
    if (shift != nullptr)
    {
        int32_t x = 0;
        int32_t y = 0;
        GetPosition(x, y);
        const int32_t width = static_cast<int32_t>(ScreenSetting("r_xres"));
        const int32_t height = static_cast<int32_t>(ScreenSetting("r_yres"));
        // std::clamp wants the lower bound first, which a tiny screen breaks
        x = std::min(std::max(x, 52), width - 52);
        y = std::min(std::max(y, 42), height - 42);
        mShift.Update(shift, static_cast<float>(x - 28), static_cast<float>(y - 18), dt);
    }
}
