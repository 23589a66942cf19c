/*
 * Small helpers that let dialog code work on children its layout may lack, plus the panel slides
 * that the dialogs share. Most helpers accept a null element and do nothing with it. Slides works
 * in a fixed order: Add records each panel at its resting place, In and Out animate from those
 * records, and Forget drops them. The panels are plain pointers, so Forget must come before their
 * elements go away.
 */
#include "gui/front/QorMultiplayerParts.h"

#include "game/controller/Game.h"
#include "game/controller/GameNetwork.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorSlidingDialog.h"
#include "ui/UIDualButton.h"
#include "ui/UIManager.h"
#include "ui/UISelectable.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

namespace qormp
{

namespace
{

// milliseconds, as the main menu's screens slide
constexpr float kMpSlideDuration = 150.0f;

} // namespace

void Partner(UIDualButton* first, UIDualButton* second)
{
    if (first == nullptr || second == nullptr)
        return;
    // The link is set on both sides, so either button can reach the other.
    first->SetPartner(second);
    second->SetPartner(first);
}

void EnablePair(UISelectable* first, UISelectable* second, bool enabled)
{
    for (UISelectable* button : {first, second})
    {
        if (button == nullptr)
            continue;
        if (enabled)
            button->Enable();
        else
            button->Disable();
    }
}

void ShowIf(UIElement* element, bool shown)
{
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

void SetText(UIStaticText* text, const BLWString& value)
{
    if (text != nullptr)
        text->SetText(value);
}

void SetTextId(UIStaticText* text, const char* id)
{
    SetText(text, Text(id));
}

BLWString Text(const char* id)
{
    return StringsMetaList::GetInstance()->Lookup(BLWString(id));
}

bool HasNonBlank(const BLWString& text)
{
    // Only the plain space counts as blank; a tab or another kind of space makes the text
    // non-blank. An empty text gives false.
    for (int32_t i = 0; i < text.Length(); ++i)
    {
        if (text.GetAt(i) != u' ')
            return true;
    }
    return false;
}

BLWString FieldFilter()
{
    std::u16string chars = u"\";=_";
    // the controls that no name holds: nothing would be typed in vain
    for (char32_t c = 1; c < 0x10000; ++c)
        if (QOR::IsRefusedNameUnit(static_cast<char16_t>(c)))
            chars.push_back(static_cast<char16_t>(c));
    return BLWString(chars.c_str());
}

void ApplyFieldFilter(UITextEdit* edit)
{
    if (edit != nullptr)
        edit->SetInvalidChars(FieldFilter());
}

void FocusAtEnd(UITextEdit* edit)
{
    if (edit == nullptr)
        return;
    edit->StartEditing();
    // The length is the position behind the last character: 5 for a name of five units.
    edit->SetCursor(edit->GetText().Length());
}

BLWString RememberedPlayerName()
{
    const BLWString remembered = k7_playername.GetWideText();
    return remembered.IsEmpty() ? s_username.GetWideText() : remembered;
}

void OpenGlobal(QorGlobal id)
{
    // An empty slot or a dialog of another type is passed over silently.
    auto* dialog = dynamic_cast<CQorSlidingDialog*>(QORInterface::GetGlobalDialog(id));
    if (dialog != nullptr && !dialog->IsAttached())
        dialog->ShowInstantly();
}

void RequestBackground()
{
    if (auto* layer =
            dynamic_cast<CQorMainMenuVideo*>(QORInterface::GetFrontDialog(QorFront::kMainMenuVideo)))
        layer->ShowCounted();
}

// Each call must answer one earlier RequestBackground, since the layer counts the requests of all
// dialogs.
void ReleaseBackground()
{
    if (auto* layer =
            dynamic_cast<CQorMainMenuVideo*>(QORInterface::GetFrontDialog(QorFront::kMainMenuVideo)))
        layer->HideCounted(false);
}

// ---------------------------------------------------------------- slides

void Slides::Add(UIElement* element, float offset)
{
    // The current offset is taken as home, so the element has to stand at its resting place when
    // it is added. Adding it in the middle of a slide would make that passing position its home.
    if (element != nullptr)
        mPanels.push_back({element, element->GetOwnState().GetOffsetX(), offset});
}

void Slides::In()
{
    mOut = false;
    float delay = 0.0f;
    for (const Panel& panel : mPanels)
    {
        // Panels follow each other 50 ms apart. With three panels the starts are at 0, 50 and 100
        // ms, and the last one arrives at 250 ms. A panel with home 100 and offset -40 moves from
        // 60 to 100.
        panel.element->StartFade(0.0f, 1.0f, kMpSlideDuration, delay);
        panel.element->StartMove(panel.homeX + panel.offset, panel.homeX, kMpSlideDuration, delay);
        delay += 50.0f;
    }
}

void Slides::Out()
{
    mOut = true;
    float delay = 0.0f;
    // The order is reversed, so the panel added first leaves last. Once this leader has stopped on
    // the way out, the others have finished too.
    for (auto it = mPanels.rbegin(); it != mPanels.rend(); ++it)
    {
        it->element->StartFade(1.0f, 0.0f, kMpSlideDuration, delay);
        it->element->StartMove(it->homeX, it->homeX + it->offset, kMpSlideDuration, delay);
        delay += 50.0f;
    }
}

bool Slides::LeaderMoving() const
{
    // With no panels there is nothing to wait for, and front() on an empty vector would be
    // undefined.
    if (mPanels.empty())
        return false;
    const UIElement* leader = mPanels.front().element;
    return leader->IsMoving() || leader->IsFading();
}

void Slides::Forget()
{
    mPanels.clear();
    mOut = false;
}

} // namespace qormp
