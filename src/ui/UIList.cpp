/*
 * Shows a long run of items through a fixed set of row elements that are refilled as the list
 * scrolls. Loading reads the attributes, buttons or slider and the row template, and SetDefaults
 * then builds the rows from that template. After that mFirstVisible is the shared state: events
 * and scroll calls change it, often out of range, and UpdateSlider clamps it, moves the slider,
 * settles the selection and refills the rows. Draw calls UpdateSlider first, so a change made
 * between frames reaches the rows before they are drawn.
 */
#include "ui/UIList.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UISlider.h"

#include <cmath>

namespace
{

bool IsListWord(const char16_t* name, const char16_t* word)
{
    return BLWString::CompareNoCase(name, word) == 0;
}

} // namespace

// UpdateSlider compares a row's item index and selected flag with the wanted ones to decide on a
// refill, so an override should still store both.
void UIListElement::SetData(UIList* /*list*/, int32_t item, int32_t /*row*/, bool selected)
{
    mItemIndex = item;
    mSelected = selected;
}

bool UIList::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    // The list's own attributes are read only while the context is empty; otherwise the name
    // belongs to something nested and goes to the container.
    if (!context.IsEmpty())
        return UIContainer::ProcessAttribute(context, name, value);
    if (IsListWord(name, u"canselect"))
        mCanSelect = ParseBool(value);
    else if (IsListWord(name, u"fixedknobsize"))
        mFixedKnobSize = ParseBool(value);
    else if (IsListWord(name, u"enforceselection"))
        mEnforceSelection = ParseBool(value);
    else if (IsListWord(name, u"enforceSelectionInDisplay"))
        mEnforceSelectionInDisplay = ParseBool(value);
    else if (IsListWord(name, u"contentTopEdge"))
        mContentTopEdge = ParseFloat(value);
    else if (IsListWord(name, u"numDisplayElements"))
        mNumDisplayElements = ParseInt(value);
    else if (IsListWord(name, u"elementHeight"))
        mElementHeight = ParseFloat(value);
    else
        return UIContainer::ProcessAttribute(context, name, value);
    return true;
}

bool UIList::ProcessSubElement(UILoadContext& context, const BLXmlElement& element)
{
    if (!context.IsEmpty())
        return UIContainer::ProcessSubElement(context, element);
    const char16_t* tag = element.Value() != nullptr ? element.Value() : u"";
    const bool prev = IsListWord(tag, u"prev");
    const bool next = IsListWord(tag, u"next");
    if (prev || next)
    {
        UIBase* made = UIManager::CreateElement("UIButton", false);
        UIGeneralButton* button = made != nullptr ? made->AsGeneralButton() : nullptr;
        if (button == nullptr)
        {
            UIManager::DestroyElement(made);
            return false;
        }
        (prev ? mPrev : mNext) = button;
        // From here on the button is a child, so a failed load below returns false without
        // destroying it; only an element of the wrong type is destroyed here.
        AddChild(button);
        return button->LoadFromElement(element);
    }
    if (IsListWord(tag, u"slider"))
    {
        UIBase* made = UIManager::CreateElement("UISlider", false);
        auto* slider = dynamic_cast<UISlider*>(made);
        if (slider == nullptr)
        {
            UIManager::DestroyElement(made);
            return false;
        }
        mSlider = slider;
        AddChild(slider);
        return slider->LoadFromElement(element);
    }
    if (IsListWord(tag, u"element"))
    {
        if (mElementTemplate != nullptr)
            ConsolePrintf("!UIList::ProcessSubElement(): duplicate tag 'element'");
        // A second template replaces the first after the message. The pointer refers into the
        // loading document and is not a copy.
        mElementTemplate = &element;
        // A height of at least 1 already set on the list wins, and the template's own height is
        // then not read. Past this branch mElementHeight can serve as a divisor.
        if (mElementHeight < 1.0f)
        {
            const char16_t* height = element.Attribute("height");
            if (height == nullptr)
            {
                ConsolePrintf("?UIList::ProcessSubElement(): missing attribute 'height' for tag 'element'");
                return false;
            }
            mElementHeight = ParseFloat(height);
            if (mElementHeight < 1.0f)
            {
                ConsolePrintf("?UIList::ProcessSubElement(): invalid element height '%S'", height);
                return false;
            }
        }
        return true;
    }
    return UIContainer::ProcessSubElement(context, element);
}

bool UIList::SetDefaults()
{
    const BLXmlElement* rowTemplate = mElementTemplate;
    // the document goes when loading ends
    mElementTemplate = nullptr;

    // UpdateSlider drops the selection to -1 when mCanSelect is false, so either enforcing option
    // has to switch it on.
    if (mEnforceSelection || mEnforceSelectionInDisplay)
        mCanSelect = true;
    if (rowTemplate == nullptr)
    {
        ConsolePrintf("?UIList::SetDefaults(): missing tag 'element'");
        return false;
    }
    // A slider replaces both buttons; without one, prev and next are both required.
    if (mSlider == nullptr && mPrev == nullptr)
    {
        ConsolePrintf("?UIList::SetDefaults(): missing tag 'prev'");
        return false;
    }
    if (mSlider == nullptr && mNext == nullptr)
    {
        ConsolePrintf("?UIList::SetDefaults(): missing tag 'next'");
        return false;
    }
    // Without an explicit count, as many whole rows as fit are used: a list 100 high with rows of
    // 30 gives floor(3.33) = 3.
    if (mNumDisplayElements < 1)
    {
        // in double, so that a tiny row height cannot overflow the count
        const double rows = std::floor(static_cast<double>(mState.GetHeight()) / mElementHeight);
        // Written as a negated test so that NaN is refused too.
        if (!(rows >= 1.0))
        {
            ConsolePrintf("UIList::SetDefaults(): Not enough space for elements.");
            return false;
        }
        // One above the limit is enough to make the next check fail, and it keeps the cast within
        // int32_t.
        mNumDisplayElements =
            rows > kMaxDisplayElements ? kMaxDisplayElements + 1 : static_cast<int32_t>(rows);
    }
    if (mNumDisplayElements > kMaxDisplayElements)
    {
        ConsolePrintf("?UIList::SetDefaults(): Too many elements (%d, at most %d)", mNumDisplayElements,
                      kMaxDisplayElements);
        return false;
    }
    mElements.assign(static_cast<size_t>(mNumDisplayElements), nullptr);
    // An unset top edge centres the rows: 100 high with 3 rows of 30 leaves 10, so the edge is 5
    // and the rows start at 5, 35 and 65.
    if (mContentTopEdge <= kUnsetTopEdge)
        mContentTopEdge =
            (mState.GetHeight() - mElementHeight * static_cast<float>(mNumDisplayElements)) * 0.5f;

    float y = mContentTopEdge;
    for (int32_t row = 0; row < mNumDisplayElements; ++row, y += mElementHeight)
    {
        UIBase* made = UIManager::CreateElement(GetElementClassName(0), false);
        auto* element = dynamic_cast<UIListElement*>(made);
        if (element == nullptr)
        {
            UIManager::DestroyElement(made);
            return false;
        }
        // A subclass can refuse the element here, while it is neither in mElements nor a child and
        // can still be destroyed directly.
        if (!AcceptElement(element))
        {
            UIManager::DestroyElement(element);
            return false;
        }
        mElements[static_cast<size_t>(row)] = element;
        AddChild(element);
        if (!element->LoadFromElement(*rowTemplate))
            return false;
        // The rectangle is known only after loading. The template's own top is kept and the row's
        // distance added, so a top of 2 in the row at 35 becomes 37.
        const UIRenderState& own = element->GetOwnState();
        element->SetRect(own.GetLeft(), own.GetTop() + y, own.GetWidth(), own.GetHeight());
    }
    return UIContainer::SetDefaults();
}

void UIList::UpdateSlider(int32_t force)
{
    const int32_t count = GetItemCount();
    const auto rows = static_cast<int32_t>(mElements.size());
    // The order of the two clamps matters: with 2 items and 4 rows the first gives -2 and the
    // second brings it back to 0.
    if (mFirstVisible + rows > count)
        mFirstVisible = count - rows;
    if (mFirstVisible < 0)
        mFirstVisible = 0;

    float knob = 1.0f;
    float position = 0.0f;
    float tolerance = 0.0001f;
    // With 10 items, 4 rows and first item 3, 6 items are hidden, the knob is 0.4, the position 3
    // / 6 = 0.5 and the tolerance 0.5 / 6, about 0.083. That is half an item's step, so a slider
    // resting between two steps is not pulled to the exact one.
    if (rows < count)
    {
        const auto hidden = static_cast<float>(count - rows);
        knob = static_cast<float>(rows) / static_cast<float>(count);
        position = static_cast<float>(mFirstVisible) / hidden;
        tolerance = 0.5f / hidden;
    }
    if (mSlider != nullptr)
    {
        if (count > mNumDisplayElements)
        {
            if (mSlider->IsSleeping())
                mSlider->Show();
        }
        else if (!mSlider->IsSleeping())
            mSlider->Hide();
        if (!mFixedKnobSize)
            mSlider->SetKnobSizeRatio(knob);
        if (std::fabs(mSlider->GetValue() - position) > tolerance)
        {
            // While the flag is set OnEvent does not turn a slider event back into a new first
            // item.
            mSliderUpdating = true;
            mSlider->SetValue(position, true);
            mSliderUpdating = false;
        }
    }

    if (mCanSelect && count > 0)
    {
        // The allowed range is the visible window or the whole list. With window 3 to 6 and
        // selection 1, mEnforceSelection moves the selection to 3; without it the selection
        // becomes -1.
        const int32_t low = mEnforceSelectionInDisplay ? mFirstVisible : 0;
        const int32_t high = mEnforceSelectionInDisplay ? mFirstVisible + rows - 1 : count - 1;
        if (mEnforceSelection)
            mSelected = mSelected < low ? low : (mSelected > high ? high : mSelected);
        else if (mSelected < low || mSelected > high)
            mSelected = -1;
    }
    else
        mSelected = -1;

    for (int32_t row = 0; row < rows; ++row)
    {
        UIListElement* element = mElements[static_cast<size_t>(row)];
        if (element == nullptr)
            continue;
        const int32_t item = mFirstVisible + row;
        if (item < count)
        {
            const bool selected = item == mSelected;
            // A row is refilled only when its item or selected flag changes. Item data that
            // changes under the same index needs force 1 or RefreshItem to show.
            if (element->GetItemIndex() != item || element->IsItemSelected() != selected || force == 1)
                element->SetData(this, item, row, selected);
            if (element->IsSleeping())
                element->Show();
        }
        else if (!element->IsSleeping())
            element->Hide();
    }
}

void UIList::SetFirstVisible(int32_t item)
{
    mFirstVisible = item;
    UpdateSlider(0);
}

// Any delta is accepted, as UpdateSlider clamps the result: with 10 items and 4 rows, first item 5
// and delta 3 give 8, which becomes 6.
void UIList::Scroll(int32_t delta)
{
    mFirstVisible += delta;
    UpdateSlider(0);
}

// Returns 0 whether or not the selection was taken. The index is not checked here; the next
// UpdateSlider applies the range and refills the rows.
int32_t UIList::SetSelection(int32_t item)
{
    if (!mCanSelect)
        return 0;
    mSelected = item;
    if (mEnforceSelectionInDisplay)
    {
        // Scrolls just far enough to show the item: with 4 rows from item 2, selecting 7 makes 7 -
        // 4 + 1 = 4 the first, so 4 to 7 are visible.
        const auto rows = static_cast<int32_t>(mElements.size());
        if (item < mFirstVisible)
            mFirstVisible = item;
        else if (item >= mFirstVisible + rows)
            mFirstVisible = item - rows + 1;
    }
    return 0;
}

void UIList::ClearSelection()
{
    // Under enforcement a cleared selection would jump to the lowest allowed item on the next
    // update, so the current one is kept.
    if (!mEnforceSelection)
        mSelected = -1;
}

// Refills the row even when index and selection are unchanged; an item outside the window is
// ignored, as it is filled when it scrolls in.
void UIList::RefreshItem(int32_t item)
{
    const int32_t row = item - mFirstVisible;
    if (row < 0 || row >= static_cast<int32_t>(mElements.size()))
        return;
    if (UIListElement* element = mElements[static_cast<size_t>(row)])
        element->SetData(this, item, row, item == mSelected);
}

int32_t UIList::Draw(const UIRenderState& parentState, int32_t order)
{
    UpdateSlider(0);
    return UIContainer::Draw(parentState, order);
}

bool UIList::OnEvent(const UIEvent& event)
{
    const int32_t kind = event.GetType();
    if (kind == kUIEventPress && event.GetSource() != nullptr)
    {
        if (event.GetSource() == mPrev)
        {
            // May go to -1 at the top of the list; the clamp in UpdateSlider restores 0 before
            // drawing.
            --mFirstVisible;
            return true;
        }
        if (event.GetSource() == mNext)
        {
            ++mFirstVisible;
            return true;
        }
    }
    if (kind == kUIEventSliderMoved && mSlider != nullptr && event.GetSource() == mSlider && !mSliderUpdating)
    {
        const int32_t count = GetItemCount();
        const auto rows = static_cast<int32_t>(mElements.size());
        // Inverse of the position in UpdateSlider, rounded to the nearest item: 0.55 with 6 hidden
        // items gives floor(3.8) = 3. With fewer items than rows the product is zero or negative,
        // and the later clamp settles it at 0.
        mFirstVisible = static_cast<int32_t>(
            std::floor(static_cast<double>(mSlider->GetValue()) * static_cast<double>(count - rows) + 0.5));
    }
    return UIContainer::OnEvent(event);
}

// Takes each row's distance, as added in SetDefaults, out of its rectangle and hands it to SetPosY
// on top of the old offset. With edge 5 and height 30, row 2 moves by 65. Each call subtracts the
// distance again, so it is meant for rows still laid out by SetDefaults.
void UIList::StepRowsByOffset()
{
    for (int32_t row = 0; row < GetDisplayCount(); ++row)
    {
        UIListElement* element = GetRow(row);
        if (element == nullptr)
            continue;
        const UIRenderState& own = element->GetOwnState();
        const float step = mContentTopEdge + mElementHeight * static_cast<float>(row);
        // Read before SetRect, because own is a reference to the element's state and not a copy.
        const float offsetY = own.GetOffsetY();
        element->SetRect(own.GetLeft(), own.GetTop() - step, own.GetWidth(), own.GetHeight());
        element->SetPosY(offsetY + step, false, true);
    }
}
