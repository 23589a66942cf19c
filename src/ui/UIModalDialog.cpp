/*
 * Turns a plain dialog into a modal one by changing the answers it gives its container. The
 * drawing, hit-test and navigation overrides run the plain dialog's code first, so its children
 * behave as usual, and then adjust the result so that the search ends here. Loading, drawing,
 * hiding and clearing share one bitmap pointer, where null means that there is no picture.
 */
#include "ui/UIModalDialog.h"

#include "ge_baselib/BLConsole.h"
#include "render/BitmapManager.h"
#include "ui/UISensitiveArea.h"

// Virtual calls made from a base destructor no longer reach this class's Clear, so the picture is
// let go here.
UIModalDialog::~UIModalDialog()
{
    ReleaseBackground();
}

void UIModalDialog::ReleaseBackground()
{
    if (mBackground == nullptr)
        return;
    mBackground->SetVisible(false);
    if (BitmapManager* bitmaps = BitmapManager::GetInstance())
        bitmaps->ReleaseBitmap(mBackground);
    mBackground = nullptr;
}

bool UIModalDialog::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    if (context.IsEmpty() && BLWString::CompareNoCase(name, u"bgimage") == 0)
    {
        // The old picture goes before the new one is loaded, so a failed load leaves none and Draw
        // skips the background.
        ReleaseBackground();
        BitmapManager* bitmaps = BitmapManager::GetInstance();
        mBackground = bitmaps != nullptr ? bitmaps->LoadBitmap(BLWString(value), 1, 2) : nullptr;
        if (mBackground == nullptr)
        {
            ConsolePrintf("?UIDialog: Could not create background image '%S'", value);
            return false;
        }
        return true;
    }
    if (context.IsEmpty() && BLWString::CompareNoCase(name, u"bgcolor") == 0)
    {
        mBackgroundColor.FromString(value);
        return true;
    }
    return UIDialog::ProcessAttribute(context, name, value);
}

void UIModalDialog::Clear()
{
    ReleaseBackground();
    UIDialog::Clear();
}

int32_t UIModalDialog::Draw(const UIRenderState& parentState, int32_t order)
{
    const int32_t next = UIDialog::Draw(parentState, order);
    if (mBackground == nullptr || IsSleeping())
        return next;
    // behind every child: the background takes the number after theirs
    UIRenderState screen = parentState;
    screen.DrawBitmap(mBackground, screen.GetLeft(), screen.GetTop(), UIRenderState::kVirtualWidth,
                      UIRenderState::kVirtualHeight, mBackgroundColor, false);
    // If the children end at -29996, next is -29995: the picture takes that number and the caller
    // continues at -29994.
    mBackground->SetLayer(next);
    return next + 1;
}

void UIModalDialog::HideDrawnObjects()
{
    if (mBackground != nullptr)
        mBackground->SetVisible(false);
    UIDialog::HideDrawnObjects();
}

bool UIModalDialog::HitTest(float x, float y, const UIRenderState& parentState, UIElement** out)
{
    UIElement* found = nullptr;
    UIDialog::HitTest(x, y, parentState, &found);
    if (out != nullptr)
        *out = found;
    // True even when no child was hit; out is then null.
    return true;
}

bool UIModalDialog::HitTestSensitive(float x, float y, const UIRenderState& parentState, bool blocked,
                                     UISensitiveAreaBase** out)
{
    UISensitiveAreaBase* area = nullptr;
    UIDialog::HitTestSensitive(x, y, parentState, blocked, &area);
    if (area == nullptr)
        area = &UISensitiveArea::Global();
    if (out != nullptr)
        *out = area;
    return true;
}

int32_t UIModalDialog::FindNextByPriority(int32_t current, int32_t& best, UIElement*& found)
{
    UIDialog::FindNextByPriority(current, best, found);
    // The found element passes through unchanged; only the return value is forced, whatever the
    // plain dialog answered.
    return 1;
}

int32_t UIModalDialog::FindPreviousByPriority(int32_t current, int32_t& best, UIElement*& found)
{
    UIDialog::FindPreviousByPriority(current, best, found);
    return 1;
}
