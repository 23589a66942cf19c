/*
 * Shows download progress as a bar whose width is a share of the width it has in the layout.
 * Create measures that full width and SetProgress scales it, rendering a frame unless told not to.
 * Show and ShowInstantly lock and hide the mouse cursor, and Detach has to follow to release it.
 */
#include "gui/front/QorDownload.h"

#include "gui/front/QorAppServices.h"
#include "input/MouseCursor.h"
#include "ui/UIManager.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <algorithm>
#include <cmath>

namespace
{

MouseCursor* Cursor()
{
    UIManager* manager = UIManager::GetInstance();
    return manager != nullptr ? manager->GetCursor() : nullptr;
}

} // namespace

CQorDownload::~CQorDownload()
{
    // Names the base version, so the cursor is not unlocked or shown on this path.
    if (GetParent() != nullptr)
        UIPage::Detach();
}

bool CQorDownload::Create()
{
    if (!Load(kLayout))
        return false;
    mBriefing = FindChildAs<UIStaticText>(*this, "briefing");
    mBar = FindChildAs<UIStaticBitmap>(*this, "progressbar");
    mBackground = FindChildAs<UIElement>(*this, "bmpBackground");
    if (mBackground != nullptr)
        mBackground->SetPos(UIRenderState::kVirtualWidth * 0.5f - mBackground->GetWidth() * 0.5f,
                            UIRenderState::kVirtualHeight * 0.5f - mBackground->GetHeight() * 0.5f);
    // Must be measured before SetProgress narrows the bar, since every later width is a fraction
    // of it.
    mBarFullWidth = mBar != nullptr ? mBar->GetWidth() : 0.0f;
    mShownProgress = -1.0f;
    SetProgress(0.0f, true);
    if (UIManager* manager = UIManager::GetInstance())
        manager->ResetTooltipFade();
    if (auto* loading = FindChildAs<UIElement>(*this, "loading"))
        loading->CenterOnScreen();
    if (auto* page = FindChildAs<UIElement>(*this, "downloadpage"))
    {
        page->SetHeight(UIRenderState::kVirtualHeight);
        page->SetWidth(UIRenderState::kVirtualWidth);
    }
    mCreated = true;
    return true;
}

void CQorDownload::Clear()
{
    mBriefing = nullptr;
    mBar = nullptr;
    mBackground = nullptr;
    CQorPage::Clear();
    mCreated = false;
}

void CQorDownload::ShowInstantly()
{
    CQorPage::ShowInstantly();
    HideCursor();
}

void CQorDownload::Show()
{
    CQorPage::Show();
    // No real progress is near -1, so the reset to 0 passes the 0.01 threshold whatever was shown
    // before.
    mShownProgress = -1.0f;
    SetProgress(0.0f, true);
    HideCursor();
}

void CQorDownload::Detach()
{
    UIPage::Detach();
    ShowCursor();
}

void CQorDownload::HideCursor()
{
    if (MouseCursor* cursor = Cursor())
    {
        cursor->Lock();
        cursor->Hide();
    }
}

void CQorDownload::ShowCursor()
{
    if (MouseCursor* cursor = Cursor())
    {
        cursor->Unlock();
        cursor->Show();
    }
}

void CQorDownload::SetBriefingText(const char* textId)
{
    if (mBriefing != nullptr)
        mBriefing->SetTextId(BLWString(textId));
}

void CQorDownload::SetProgress(float progress, bool noRender)
{
    // Until Create has finished, or while the page has no parent, the call leaves even
    // mShownProgress unchanged.
    if (!mCreated || GetParent() == nullptr)
        return;
    // The comparison is with the last drawn value, so small steps add up: after 0.50, 0.505 is
    // skipped and 0.512 is drawn.
    if (progress != 1.0f && std::fabs(progress - mShownProgress) < 0.01f)
        return;
    mShownProgress = progress;
    if (mBar != nullptr)
    {
        mBar->SetWidth(progress * mBarFullWidth);
        // The image keeps a width of at least 1 even when the element itself has width 0.
        mBar->SetImageWidth(std::max(progress * mBarFullWidth, 1.0f));
    }
    if (!noRender && GetQorAppServices().renderFrameNow)
        GetQorAppServices().renderFrameNow();
}
