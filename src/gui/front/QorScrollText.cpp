/*
 * Shows a growing log of coloured text lines in a content box that moves up and down inside a
 * window. Loading the layout makes the window, the content box, the slider and a kept copy of the
 * line template, and SetDefaults refuses the element when a required part is missing. AddText
 * builds each line from the template, stacks it under the others and works out the overflow, which
 * is content height minus window height. The content's top is minus the slider value times that
 * overflow. The line list, the content's children and the stored height must change together.
 */
#include "gui/front/QorScrollText.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/StringsMetaList.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"
#include "ui/UISlider.h"
#include "ui/UIStaticText.h"

#include <algorithm>

namespace
{

bool Is(const char16_t* name, const char16_t* expected)
{
    return BLWString::CompareNoCase(name, expected) == 0;
}

// The element's top edge within its parent (pixels).
void SetTop(UIElement& element, float top)
{
    // SetRect takes all four values, so left, width and height are written back from the element's
    // own state.
    const UIRenderState& state = element.GetOwnState();
    element.SetRect(state.GetLeft(), top, state.GetWidth(), state.GetHeight());
}

} // namespace

UIQorScrollText::UIQorScrollText() = default;

UIQorScrollText::~UIQorScrollText() = default;

bool UIQorScrollText::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    // The three names count only while the context is empty; otherwise they go to the base class
    // like any other attribute.
    if (context.IsEmpty())
    {
        if (Is(name, u"fixedknobsize"))
        {
            mFixedKnobSize = ParseBool(value);
            return true;
        }
        if (Is(name, u"maxnumlines"))
        {
            mMaxNumLines = ParseInt(value);
            return true;
        }
        if (Is(name, u"linespace"))
        {
            mLineSpace = ParseFloat(value);
            return true;
        }
    }
    return UIContainer::ProcessAttribute(context, name, value);
}

bool UIQorScrollText::ProcessSubElement(UILoadContext& context, const BLXmlElement& element)
{
    if (!context.IsEmpty())
        return UIContainer::ProcessSubElement(context, element);
    const char16_t* tag = element.Value() != nullptr ? element.Value() : u"";
    if (Is(tag, u"textwindow"))
    {
        UIBase* made = UIManager::CreateElement("UIBox", false);
        UIContainer* window = made != nullptr ? made->AsContainer() : nullptr;
        if (window == nullptr)
        {
            // An element may have been made that is not a container; no parent has it yet, so it
            // is destroyed here.
            UIManager::DestroyElement(made);
            return false;
        }
        mTextWindow = window;
        AddChild(window);
        if (!window->LoadFromElement(element))
            return false;
        // The content box is made only after the window has loaded, because it takes its width
        // from the window. Its height starts at 0 and grows in AddText.
        UIBase* content = UIManager::CreateElement("UIBox", false);
        mContent = content != nullptr ? content->AsContainer() : nullptr;
        if (mContent == nullptr)
        {
            UIManager::DestroyElement(content);
            return false;
        }
        mContent->SetId(BLString("boxTextContent"));
        window->AddChild(mContent);
        mContent->SetPos(0.0f, 0.0f);
        mContent->SetRect(0.0f, 0.0f, window->GetWidth(), 0.0f);
        return true;
    }
    if (Is(tag, u"texttemplate"))
    {
        if (mTemplateCopy != nullptr)
        {
            ConsolePrintf("UIQorScrollText('%s'): multiple texttemplates defined", GetIdText());
            mTemplateCopy.reset();
            mTextTemplate = nullptr;
        }
        // AddText reads the template each time a line is added, so a clone is kept rather than a
        // pointer into the layout being loaded. mTextTemplate points into the clone and must be
        // renewed or cleared with it.
        mTemplateCopy.reset(element.Clone());
        mTextTemplate = mTemplateCopy != nullptr ? mTemplateCopy->ToElement() : nullptr;
        return true;
    }
    if (Is(tag, u"slider"))
    {
        UIBase* made = UIManager::CreateElement("UISlider", false);
        // the factory's "UISlider" is the framework's slider
        if (made == nullptr || !made->IsSelectable())
        {
            UIManager::DestroyElement(made);
            return false;
        }
        auto* slider = static_cast<UISlider*>(made);
        mSlider = slider;
        AddChild(slider);
        return slider->LoadFromElement(element);
    }
    return UIContainer::ProcessSubElement(context, element);
}

bool UIQorScrollText::SetDefaults()
{
    // Only the first missing part is named. The content box needs no test of its own, as
    // ProcessSubElement makes it along with the window or returns false.
    const char* missing = mTextWindow == nullptr     ? "textwindow"
                          : mTextTemplate == nullptr ? "texttemplate"
                          : mSlider == nullptr       ? "slider"
                                                     : nullptr;
    if (missing != nullptr)
    {
        ConsolePrintf("UIQorScrollText('%s'): '%s' missing", GetIdText(), missing);
        return false;
    }
    mSlider->Hide();
    return UIContainer::SetDefaults();
}

bool UIQorScrollText::OnEvent(const UIEvent& event)
{
    const int32_t kind = event.GetType();
    int32_t wheel = 0;
    if (kind == kUIEventGame1000 || kind == kUIEventGame1001)
    {
        // the wheel names the element under the pointer as its source: over
        // this text, or not ours
        UIBase* over = event.GetSource();
        if (!IsAncestorOf(over != nullptr ? over->AsElement() : nullptr))
            return UIContainer::OnEvent(event);
        wheel = kind;
    }
    else if (kind == kUIEventAction)
    {
        // the wheel's action handed straight to the element under the mouse
        const auto& action = static_cast<const UIActionEvent&>(event);
        if (action.GetActionId() == kUIEventGame1000 || action.GetActionId() == kUIEventGame1001)
            wheel = action.GetActionId();
    }
    if (wheel == 0)
        return UIContainer::OnEvent(event);
    // With nothing to scroll the wheel is still used up here and does not reach the children.
    if (mOverflow <= 0.0f || mSlider == nullptr)
        return true;
    // Value 0 is the top of the text, so wheel up subtracts. With an overflow of 16 pixels, one
    // notch up from 1.0 gives 0.95 and moves the content's top from -16 to -15.2.
    const float step = wheel == kUIEventGame1000 ? -kWheelStep : kWheelStep;
    SetScroll(std::clamp(mSlider->GetValue() + step, 0.0f, 1.0f));
    return true;
}

int32_t UIQorScrollText::Draw(const UIRenderState& parentState, int32_t order)
{
    // The slider's value can change without a call to SetScroll, so the position is taken from it
    // again before each draw.
    if (mContent != nullptr && mSlider != nullptr && mOverflow > 0.0f)
        SetTop(*mContent, -mSlider->GetValue() * mOverflow);
    return UIContainer::Draw(parentState, order);
}

// In a window 100 pixels high, with lines of 20 and a gap of 4, four lines take 92 and the slider
// stays hidden. The fifth makes 116: the overflow is 16, the content's top goes to -16 and a knob
// without fixed size gets the ratio 100 / 116, about 0.86.
void UIQorScrollText::AddText(const BLWString& text, const BLColor& color)
{
    if (mSlider == nullptr || mTextWindow == nullptr || mContent == nullptr || mTextTemplate == nullptr)
        return;
    UIBase* made = UIManager::CreateElement("UIStaticText", false);
    // the factory's "UIStaticText" is the framework's static text
    if (made == nullptr || !made->IsElement())
    {
        UIManager::DestroyElement(made);
        return;
    }
    auto* line = static_cast<UIStaticText*>(made);
    mContent->AddChild(line);
    if (!line->LoadFromElement(*mTextTemplate))
    {
        // The line is already a child of the content box, so it must leave it before it is
        // destroyed, or the box would keep a dangling pointer.
        mContent->RemoveChild(line);
        UIManager::DestroyElement(line);
        return;
    }
    line->SetText(text);
    line->SetTextColor(color);

    // The oldest line goes before the new one enters mLines, so a limit of 3 is never exceeded.
    // LayOutLines closes the gap and lowers mContentHeight, from which the new line's position is
    // then taken.
    if (mMaxNumLines != 0 && static_cast<int32_t>(mLines.size()) >= mMaxNumLines && !mLines.empty())
    {
        UIStaticText* oldest = mLines.front();
        mLines.erase(mLines.begin());
        mContent->RemoveChild(oldest);
        UIManager::DestroyElement(oldest);
        LayOutLines();
    }

    float y = mContentHeight;
    if (y != 0.0f)
        y += mLineSpace;
    SetTop(*line, y);
    mContentHeight = y + line->GetHeight();
    mLines.push_back(line);
    const UIRenderState& content = mContent->GetOwnState();
    mContent->SetRect(content.GetLeft(), content.GetTop(), content.GetWidth(), mContentHeight);

    mOverflow = mContentHeight - mTextWindow->GetHeight();
    if (mOverflow < 0.0f)
    {
        mSlider->Hide();
        return;
    }
    mSlider->Show();
    if (!mFixedKnobSize)
        mSlider->SetKnobSizeRatio(mOverflow > 0.0f ? mTextWindow->GetHeight() / mContentHeight : 1.0f);
    // An overflowing log jumps to its newest line on every call, even if the text had been
    // scrolled up.
    mSlider->SetValue(1.0f, true);
    SetTop(*mContent, -mOverflow);
}

void UIQorScrollText::AddTextId(const BLWString& id)
{
    AddText(StringsMetaList::GetInstance()->Lookup(id), BLColor::White());
}

void UIQorScrollText::Clear()
{
    for (UIStaticText* line : mLines)
    {
        if (mContent != nullptr)
            mContent->RemoveChild(line);
        UIManager::DestroyElement(line);
    }
    mLines.clear();
    mContentHeight = 0.0f;
    mOverflow = 0.0f;
}

// The value is used as given; the wheel handler clamps it to 0 ... 1 beforehand. The content moves
// at once instead of waiting for the next Draw.
void UIQorScrollText::SetScroll(float value)
{
    if (mSlider != nullptr)
        mSlider->SetValue(value, true);
    if (mContent != nullptr)
        SetTop(*mContent, -value * mOverflow);
}

// Stacks the remaining lines again from the top. The spacing rule must match the one in AddText,
// or the lines would shift as soon as the limit is reached.
void UIQorScrollText::LayOutLines()
{
    float y = 0.0f;
    for (UIStaticText* line : mLines)
    {
        if (y != 0.0f)
            y += mLineSpace;
        SetTop(*line, y);
        y += line->GetHeight();
    }
    mContentHeight = y;
}
