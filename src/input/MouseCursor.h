#pragma once
// The mouse cursor: shows the pointer, changes its picture, hides and shows
// it, can be locked in place, and draws two hints beside it: a mouse-button
// hint (which button to press) and a Shift hint (hold Shift). Two kinds sit
// behind one interface: the hardware cursor is the kit's system cursor
// loaded from ".cur" files (KitCursor.h), the software cursor a managed
// bitmap moved to the primary mouse's position each frame.
//
// The GUI manager owns the single cursor: it makes the hardware kind while
// "ui_hardwarecursor" is on and the software kind otherwise, calls Init and
// then Show or Hide, Update once a frame, and Release before it deletes it.
// Hints stay off until EnableHints(true) and auto-hide until
// SetAutoHide(true); the hint pictures are loaded by Init all the same.
// Mouse-button hint kinds: 0 none, 1 left button, 2 the second icon,
// 3 right button. Positions are client pixels. Main thread only.

#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>

class ManagedBitmap;

class MouseCursor
{
public:
    virtual ~MouseCursor() = default;

    // Visibility is a flag, not a counter: Show when hidden asks ShowImpl,
    // Hide when shown asks HideImpl.
    void Show();
    void Hide();
    bool IsVisible() const { return mVisible; }

    virtual bool ShowImpl() = 0;
    virtual bool HideImpl() = 0;
    virtual bool IsSoftware() const = 0;
    // The base shows the cursor and answers true.
    virtual bool Init();
    virtual void Release() {}
    virtual void SetImageEnabled(bool enabled) = 0;
    virtual void SetPosition(int32_t x, int32_t y) = 0;
    virtual void GetPosition(int32_t& x, int32_t& y) const = 0;
    virtual void Update() = 0;
    virtual bool SetImage(const BLWString& name, int32_t hotspotX, int32_t hotspotY) = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual void SetMouseHint(int32_t kind, int32_t parameter) = 0;
    // Fades the Shift hint in (true, over 0.5 s) or hides it at the next
    // update (false).
    virtual void SetShiftHint(bool shown) = 0;
    virtual void EnableHints(bool enabled) = 0;
    virtual void SetAutoHide(bool enabled) = 0;

protected:
    // Loads a hint picture (kind 1, blend mode 2); null when missing.
    static ManagedBitmap* LoadCursorBitmap(const BLWString& name);
    // "?Could not find software mouse cursor image '...'"
    static void ReportMissing(const BLWString& name);
    // The last frame's duration in seconds.
    static float FrameTime();
    static float ScreenSetting(const char* name);
    static bool HasPrimaryMouse();
    static bool IsShiftDown();
    // Where the Shift hint's picture goes and how it fades: false when Shift
    // is held (the picture is then hidden for good).
    struct ShiftFade
    {
        bool fadeIn = false;
        bool fadeOut = false;
        float timer = 0.0f;

        void Set(bool shown);
        // Runs one update of the hint's picture placed at (x, y).
        void Update(ManagedBitmap* image, float x, float y, float dt);
    };

    bool mVisible = false;
};

class HardwareMouseCursor : public MouseCursor
{
public:
    static constexpr const char* kDefaultCursorFile = "../media/gui/icons/cursor/default.cur";
    static constexpr int32_t kHintLayer = -30990;
    static constexpr int32_t kShiftLayer = -39994;
    static constexpr int32_t kRefreshFrames = 50;

    HardwareMouseCursor();
    ~HardwareMouseCursor() override;

    bool ShowImpl() override;
    bool HideImpl() override;
    bool IsSoftware() const override { return false; }
    bool Init() override;
    // Destroys every cached cursor.
    void Release() override;
    void SetImageEnabled(bool) override {}
    void SetPosition(int32_t x, int32_t y) override;
    void GetPosition(int32_t& x, int32_t& y) const override;
    void Update() override;
    // Maps ".dds" to ".cur" and "base:" to "../media/", loads each file
    // once, and falls back to the default cursor; always true.
    bool SetImage(const BLWString& name, int32_t hotspotX, int32_t hotspotY) override;
    void Lock() override;
    void Unlock() override { mLocked = false; }
    void SetMouseHint(int32_t kind, int32_t parameter) override;
    void SetShiftHint(bool shown) override { mShift.Set(shown); }
    void EnableHints(bool enabled) override { mHintsEnabled = enabled; }
    void SetAutoHide(bool) override {}
    // The kit cursor set last; 0 for none.
    uint32_t GetHandle() const { return mCursor; }

    // The cursor file that SetImage loads for an image name.
    static BLWString CursorFileName(const BLWString& name);
    bool IsLocked() const { return mLocked; }
    float GetHintAlpha() const { return mHintAlpha; }
    int32_t GetHintKind() const { return mHintKind; }
    ManagedBitmap* GetHintImage(int32_t index) const { return mHintImages[index]; }
    int32_t GetCachedCursorCount() const { return mCursorCache.GetCount(); }

private:
    static constexpr int32_t kHintCount = 4;

    void PlaceHint(int32_t kind);

    uint32_t mCursor = 0;
    uint32_t mDefaultCursor = 0;
    BLMapTree<BLWString, uint32_t> mCursorCache;
    bool mLocked = false;
    int32_t mLockX = 0;
    int32_t mLockY = 0;
    int32_t mRefreshCounter = 0;
    ShiftFade mShift;
    int32_t mHintKind = 0;
    bool mHintsEnabled = false;
    float mHintAlpha = -8.0f;
    float mHintSpeed = 0.0f;
    int32_t mHintParam = -1;
    // kinds 1, 2, 3, then the Shift hint
    ManagedBitmap* mHintImages[kHintCount] = {};
};

class SoftwareMouseCursor : public MouseCursor
{
public:
    static constexpr const char16_t* kDefaultImage = u"base:gui/Icons/cursor/cursor_default01.dds";
    static constexpr const char16_t* kAltImage = u"base:gui/Icons/cursor/missing.dds";
    static constexpr int32_t kImageLayer = -40002;
    static constexpr int32_t kAltImageLayer = -40001;
    static constexpr int32_t kFirstHintLayer = -40003;
    static constexpr float kAutoHideSeconds = 3.0f;

    SoftwareMouseCursor();
    ~SoftwareMouseCursor() override;

    bool ShowImpl() override;
    bool HideImpl() override;
    bool IsSoftware() const override { return true; }
    bool Init() override;
    void Release() override;
    void SetImageEnabled(bool enabled) override;
    void SetPosition(int32_t x, int32_t y) override
    {
        mX = x;
        mY = y;
    }
    void GetPosition(int32_t& x, int32_t& y) const override
    {
        x = mX;
        y = mY;
    }
    void Update() override;
    // False (nothing changes) for the name of the loaded image.
    bool SetImage(const BLWString& name, int32_t hotspotX, int32_t hotspotY) override;
    void Lock() override { mLocked = true; }
    void Unlock() override { mLocked = false; }
    void SetMouseHint(int32_t kind, int32_t parameter) override;
    void SetShiftHint(bool shown) override { mShift.Set(shown); }
    void EnableHints(bool enabled) override { mHintsEnabled = enabled; }
    void SetAutoHide(bool enabled) override;

    // The Shift hint's offset from the image's corner for a hotspot.
    static void ShiftHintOffset(int32_t hotspotX, int32_t hotspotY, int32_t& x, int32_t& y);
    ManagedBitmap* GetImage() const { return mImage; }
    ManagedBitmap* GetAltImage() const { return mAltImage; }
    bool IsImageEnabled() const { return mImageEnabled; }
    ManagedBitmap* GetHintImage(int32_t index) const { return mHintImages[index]; }

private:
    static constexpr int32_t kHintCount = 4;

    void EnsureImage();
    void EnsureAltImage();
    void PlaceImage(ManagedBitmap* image) const;

    int32_t mX = 0;
    int32_t mY = 0;
    BLWString mImageName;
    int32_t mHotspotX = 0;
    int32_t mHotspotY = 0;
    ManagedBitmap* mImage = nullptr;
    bool mImageLoaded = false;
    ManagedBitmap* mAltImage = nullptr;
    bool mAltImageLoaded = false;
    bool mImageEnabled = true;
    bool mLocked = false;
    bool mAutoHide = false;
    int32_t mLastX = 0;
    int32_t mLastY = 0;
    float mIdleTime = 0.0f;
    ManagedBitmap* mHintImages[kHintCount] = {};
    ShiftFade mShift;
    float mHintTime = 0.0f;
    int32_t mHintKind = 0;
    bool mHintsEnabled = false;
};
