/*
 * Puts one localised text at a time into a scroll box owned by the base window; Create has to find
 * that box first, or ShowText does nothing.
 */
#include "gui/hud/QorTipsScroller.h"

#include "ge_baselib/BLColor.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QorScrollText.h"

bool CQorTipsScroller::Create(UIElement* baseWindow)
{
    // Cleared first, so a failed second call leaves no pointers into an earlier window.
    mScroll = nullptr;
    mScrollbar = nullptr;
    if (baseWindow == nullptr)
        return false;
    UIBase* scroll = baseWindow->FindById(BLString("scrollTipps"));
    mScroll = scroll != nullptr ? dynamic_cast<UIQorScrollText*>(scroll) : nullptr;
    UIBase* bar = baseWindow->FindById(BLString("bmpScrollbar"));
    mScrollbar = bar != nullptr ? dynamic_cast<UIElement*>(bar) : nullptr;
    if (mScrollbar != nullptr)
        mScrollbar->Hide();
    return true;
}

void CQorTipsScroller::ShowText(const BLWString& textId)
{
    if (mScroll == nullptr)
        return;
    mScroll->Clear();
    const StringsMetaList* strings = StringsMetaList::GetInstance();
    // Without a string list the id itself is shown.
    mScroll->AddText(strings != nullptr ? strings->Lookup(textId) : textId, BLColor::White());
    mScroll->SetScroll(0.0f);
    if (mScrollbar != nullptr)
        mScrollbar->Hide();
}
