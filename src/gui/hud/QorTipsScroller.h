#pragma once
// The tips text in the base window's scrolling text box: the freeplay's
// and the campaign missions' tips lists are put there from the start.
// A plain object that uses the base window's "scrollTipps" and
// "bmpScrollbar" elements. Main thread only.

#include "ge_baselib/BLWString.h"

class UIElement;
class UIQorScrollText;

class CQorTipsScroller
{
public:
    // Finds the two elements in the base window's content and hides the
    // scroll bar picture.
    bool Create(UIElement* baseWindow);
    // Empties the box and shows the localised text in white from the
    // start, the scroll bar picture hidden.
    void ShowText(const BLWString& textId);

    UIQorScrollText* GetScrollText() const { return mScroll; }
    UIElement* GetScrollbar() const { return mScrollbar; }

private:
    UIQorScrollText* mScroll = nullptr;
    UIElement* mScrollbar = nullptr;
};
