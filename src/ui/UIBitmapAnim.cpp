/*
 * Plays a numbered series of bitmap files as an animation inside a static bitmap element. The
 * "nameformat" attribute loads the frames at once, and SetDefaults later works out the missing one
 * of frame rate and duration from their number. Draw then advances the frame by the time passed
 * and gives the current bitmap to the base class, which draws it. HideDrawnObjects marks the
 * animation as not started, so the next Draw rewinds it unless it has finished. The frames belong
 * to this class and go back to the bitmap manager through ReleaseFrames.
 */
#include "ui/UIBitmapAnim.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "render/BitmapManager.h"
#include "render/CoreTime.h"

#include <cmath>
#include <cstdarg>

namespace
{

bool IsName(const char16_t* name, const char16_t* word)
{
    return BLWString::CompareNoCase(name, word) == 0;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Without a time source the time stays 0, no time seems to pass, and the animation rests on its
// frame.
double SmoothedRunningTime()
{
    const ICoreTime* time = GetCoreTimeSource();
    return time != nullptr ? time->GetSmoothedRunningTime() : 0.0;
}

// The arguments are not checked against the pattern, so a caller must have passed it through
// IsFramePattern first.
BLWString FrameName(const char16_t* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    BLWString name = BLWString::FormattedV(pattern, args);
    va_end(args);
    return name;
}

bool FileExists(const BLWString& name)
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    return files != nullptr && files->Exists(name, true);
}

} // namespace

UIBitmapAnim::UIBitmapAnim()
{
    mFrames.SetGrowStep(16);
}

UIBitmapAnim::~UIBitmapAnim()
{
    // the shown frame is ours, not the bitmap part's: let go of it first
    SetBitmapObject(nullptr, false);
    ReleaseFrames();
}

// The two lists hold the same pointers: mFrames is what gets shown, mLoadedBitmaps what has to be
// given back. Both are emptied even when the bitmap manager is already gone.
void UIBitmapAnim::ReleaseFrames()
{
    BitmapManager* bitmaps = BitmapManager::GetInstance();
    for (ManagedBitmap* bitmap : mLoadedBitmaps)
    {
        if (bitmaps != nullptr && bitmap != nullptr)
            bitmaps->ReleaseBitmap(bitmap);
    }
    mLoadedBitmaps.Clear();
    mFrames.Clear();
}

// Accepts exactly one integer conversion, with optional flags, width and precision:
// "boom_%03d.png" passes, while "%s", "%ld", "%*d" and "%d_%d" do not. "%%" is literal text and
// does not count. A pattern without a number must fail too, as LoadFrames would get the same name
// for every index and never stop if that file existed.
bool UIBitmapAnim::IsFramePattern(const BLWString& pattern)
{
    const char16_t* text = pattern.GetText() != nullptr ? pattern.GetText() : u"";
    int32_t conversions = 0;
    for (const char16_t* p = text; *p != u'\0'; ++p)
    {
        if (*p != u'%')
            continue;
        ++p;
        if (*p == u'%')
            continue;
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0')
            ++p;
        while (IsDigit(*p))
            ++p;
        if (*p == u'.')
        {
            ++p;
            while (IsDigit(*p))
                ++p;
        }
        // A lone "%" at the end of the text is refused here, before the loop can step past the
        // terminator.
        if (*p != u'd' && *p != u'i' && *p != u'u' && *p != u'x' && *p != u'X' && *p != u'o')
            return false;
        ++conversions;
    }
    return conversions == 1;
}

bool UIBitmapAnim::LoadFrames(const BLWString& pattern)
{
    ReleaseFrames();
    // the pattern is layout text: only a single number goes into it
    if (!IsFramePattern(pattern))
    {
        ConsolePrintf("?%s '%s': Invalid frame name pattern '%S'", GetClassName(), GetIdText(),
                      pattern.GetText());
        return false;
    }
    BitmapManager* bitmaps = BitmapManager::GetInstance();
    for (int32_t i = 0;; ++i)
    {
        const BLWString name = FrameName(pattern.GetText(), i);
        if (!FileExists(name))
        {
            // Numbering may start at 0 or 1, so only a missing file 0 is passed over. After that
            // the first gap ends the series: files 0, 1 and 3 give two frames.
            if (i == 0)
                continue;
            break;
        }
        ManagedBitmap* frame = bitmaps != nullptr ? bitmaps->LoadBitmap(name, 1, 2) : nullptr;
        // A frame that could not be loaded is kept as null, so it still takes up its time in the
        // sequence.
        mFrames.Push(frame);
        mLoadedBitmaps.PushBack(frame);
    }
    // True even when no file was found; SetDefaults reports the empty series.
    return true;
}

bool UIBitmapAnim::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    // The names below count only on the element itself; attributes of nested nodes go to the base
    // class.
    if (!context.IsEmpty())
        return UIStaticBitmap::ProcessAttribute(context, name, value);
    if (IsName(name, u"nameformat"))
        return LoadFrames(BLWString(value));
    if (IsName(name, u"fps"))
        mFps = ParseFloat(value);
    else if (IsName(name, u"duration"))
        mDuration = ParseFloat(value);
    else if (IsName(name, u"autoreset"))
        mAutoReset = ParseBool(value);
    else if (IsName(name, u"loop"))
        mLoop = ParseBool(value);
    else if (IsName(name, u"maxloops"))
    {
        mMaxLoops = ParseInt(value);
        // The countdown is set along with the limit, so it is right even before the first
        // ResetEffects.
        mLoopsLeft = mMaxLoops;
    }
    else
        return UIStaticBitmap::ProcessAttribute(context, name, value);
    return true;
}

bool UIBitmapAnim::SetDefaults()
{
    if (!UIStaticBitmap::SetDefaults())
        return false;
    const int32_t count = mFrames.GetCount();
    if (count == 0)
    {
        ConsolePrintf("?%s '%s': No frames", GetClassName(), GetIdText());
        return false;
    }
    // The frame rate wins when both are given. Twelve frames at 24 fps last 0.5 seconds; twelve
    // frames with a duration of 2 run at 6 fps. Afterwards mFps is above zero, which Draw needs to
    // advance.
    if (mFps > 0.0f)
        mDuration = static_cast<float>(count) / mFps;
    else if (mDuration > 0.0f)
        mFps = static_cast<float>(count) / mDuration;
    else
    {
        ConsolePrintf("?%s '%s': Missing attribute 'fps' or 'duration'", GetClassName(), GetIdText());
        return false;
    }
    return true;
}

// mFrame must be a valid index, so callers make sure that there are frames.
void UIBitmapAnim::ShowFrame()
{
    SetBitmapObject(mFrames.At(mFrame), true);
}

void UIBitmapAnim::ResetEffects()
{
    UIStaticBitmap::ResetEffects();
    mLoopsLeft = mMaxLoops;
    mFrame = 0;
    mLastTick = SmoothedRunningTime();
    if (mFrames.GetCount() > 0)
        ShowFrame();
}

int32_t UIBitmapAnim::Draw(const UIRenderState& parentState, int32_t order)
{
    const int32_t count = mFrames.GetCount();
    if (count > 0)
    {
        if (!mStarted)
        {
            // A finished animation is not rewound when it is drawn again after being hidden; it
            // keeps its last frame.
            if (!mFinished)
                ResetEffects();
            mStarted = true;
        }
        else
        {
            const double now = SmoothedRunningTime();
            // Only whole frames count: at 10 fps, 0.25 seconds give 2 steps. While less than one
            // frame has passed, mLastTick stays as it is, so the time of short draws adds up.
            const double steps = std::floor((now - mLastTick) * static_cast<double>(mFps));
            if (steps > 0.0)
            {
                // a long stall passes the end once, landing where the whole
                // count of frames would
                const double wrapped = steps >= count ? std::fmod(steps, count) + count : steps;
                // With 10 frames, frame 3 and 25 steps, wrapped is 5 + 10 = 15. The sum 18 passes
                // the end once and ends up at frame 8, as 3 + 25 would.
                mFrame += static_cast<int32_t>(wrapped);
                if (!mFinished && mFrame >= count)
                {
                    if (mLoop)
                    {
                        // With maxloops 2 the second pass over the end finishes the animation. A
                        // limit of 0 is never counted down, so it loops without end.
                        if (mLoopsLeft > 0 && --mLoopsLeft == 0)
                            mFinished = true;
                    }
                    else
                        mFinished = true;
                }
                // Set before the modulo, which would otherwise carry a finished animation back to
                // an early frame.
                if (mFinished)
                    mFrame = count - 1;
                mFrame %= count;
                ShowFrame();
                mLastTick = now;
            }
        }
    }
    return UIStaticBitmap::Draw(parentState, order);
}

void UIBitmapAnim::HideDrawnObjects()
{
    UIStaticBitmap::HideDrawnObjects();
    mStarted = false;
}
