/*
 * Keeps the chat lines as text elements stacked in the layout's text box, oldest at the front, and
 * drives the input field and the background around them. AddLine appends at mNextTop, drops lines
 * from the front until the stack fits and shows the window; Update removes the front line when its
 * time is up. The content element can move into the pause page's box and back, so showing and
 * hiding also has to reach it there. The element pointers are valid from Create to Detach.
 */
#include "gui/hud/QorChatWindow.h"

#include "game/controller/Game.h"
#include "game/events/MPChatEvents.h"
#include "gui/front/QORInterface.h"
#include "gui/hud/HudHelpers.h"
#include "render/CoreTime.h"
#include "ui/UIContainer.h"
#include "ui/UIDefine.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

namespace
{

CQorChatWindow* g_chatWindow = nullptr;

BLColor DefineColour(UIContainer& dialog, const char* name)
{
    // White is the fallback when the layout lacks the define or its colour attribute.
    BLColor colour = BLColor::White();
    UIDefine* define = dialog.FindDefine(BLString(name), false);
    if (const char16_t* value = define != nullptr ? define->GetAttribute(u"color") : nullptr)
        colour.FromString(value);
    return colour;
}

} // namespace

CQorChatWindow::CQorChatWindow()
{
    g_chatWindow = this;
}

CQorChatWindow::~CQorChatWindow()
{
    if (g_chatWindow == this)
        g_chatWindow = nullptr;
}

CQorChatWindow* CQorChatWindow::GetInstance()
{
    return g_chatWindow;
}

bool CQorChatWindow::Create()
{
    if (!Load(kLayout))
        return false;
    mLines.clear();
    UIBase* textBox = FindById(BLString("textBox"));
    mTextBox = textBox != nullptr ? textBox->AsContainer() : nullptr;
    mInput = dynamic_cast<UITextEdit*>(FindById(BLString("input")));
    mBackground = dynamic_cast<UIElement*>(FindById(BLString("background")));
    UIBase* chatBox = FindById(BLString("chatBox"));
    mChatBox = chatBox != nullptr ? chatBox->AsContainer() : nullptr;
    mContent = dynamic_cast<UIElement*>(FindById(BLString("chatBoxContent")));
    if (mInput != nullptr)
    {
        // the host relays no longer line
        mInput->SetMaxTextLength(kMPChatLineMaxLength);
        // The field stays hidden until OpenInput shows it; Update hides it again once editing has
        // ended.
        mInput->Hide();
    }
    mActive = DefineColour(*this, "defColorActive");
    mInactive = DefineColour(*this, "defColorInactive");
    SetBackground(false);
    mNextTop = 0.0f;
    SetFade(kFadeTime);
    return true;
}

void CQorChatWindow::SetBackground(bool active)
{
    if (mBackground != nullptr)
        mBackground->SetColor(active ? mActive : mInactive);
}

UIContainer* CQorChatWindow::PausePageBox() const
{
    UIContainer* container = nullptr;
    // A query that was set replaces the lookup in the interface completely: if it returns null
    // there is no pause page, and the interface is not asked.
    if (mPausePage)
    {
        container = mPausePage();
    }
    else if (UIElement* page = QORInterface::GetIngameDialog(QorIngame::kPausePage))
    {
        container = page->AsContainer();
    }
    UIBase* box = container != nullptr ? container->FindById(BLString("chatBox")) : nullptr;
    return box != nullptr ? box->AsContainer() : nullptr;
}

UIElement* CQorChatWindow::PausePageContent() const
{
    UIContainer* box = PausePageBox();
    // Not null only while the content really sits in the pause page's box, so callers change its
    // visibility there and leave it alone at home.
    return box != nullptr && mContent != nullptr && box->IsAncestorOf(mContent) ? mContent : nullptr;
}

void CQorChatWindow::Detach()
{
    // content lent to the pause page comes home first, so that it goes
    // with this window's layout
    TakeBackFromPausePage();
    CQorSlidingDialog::Detach();
    mLines.clear();
    // With the pointers cleared, AddLine and OpenInput return early until Create has loaded the
    // layout again.
    mTextBox = nullptr;
    mInput = nullptr;
    mBackground = nullptr;
    mChatBox = nullptr;
    mContent = nullptr;
    mNextTop = 0.0f;
}

// ---------------------------------------------------------------- lines

void CQorChatWindow::PlaceLines()
{
    // Restacks from the top after a line has gone: heights of 14, 28 and 14 give the tops 0, 14
    // and 42, and mNextTop ends at 56 for the next line.
    mNextTop = 0.0f;
    for (UIStaticText* line : mLines)
    {
        line->SetPosY(mNextTop, false, true);
        mNextTop += line->GetHeight();
    }
}

void CQorChatWindow::AddLine(const BLWString& sender, const BLWString& text)
{
    if (mTextBox == nullptr)
        return;
    auto* line = new UIStaticText();
    const float width = mTextBox->GetWidth();
    line->SetFont(BLWString(kLineFont));
    // a chat log reads from the left edge
    line->SetTextHAlign(kUIAlignMin);
    // This height is provisional; the measured one replaces it below. The width has to be set
    // first because the text wraps to it.
    line->SetSize(width, 768.0f);
    const BLWString formatted = FormatChatLine(sender, text);
    float height = 0.0f;
    if (mLineMeasure)
    {
        line->SetText(formatted);
        height = mLineMeasure(formatted, width);
    }
    else
    {
        int32_t lines = 0;
        line->SetWrappedText(formatted, &height, &lines);
    }
    line->SetHeight(height);
    mTextBox->AddChild(line);
    line->SetPosX(0.0f, false, true);
    line->SetPosY(mNextTop, false, true);
    mNextTop += height;
    mLines.push_back(line);
    // Only the first line of an empty log starts the timer here. Lines arriving at 0 s and 20 s
    // therefore go at 25 s and 50 s, as the second does not put off the first.
    if (mLines.size() == 1)
        mLastChange = GetCoreTime();
    // The last line stays even if it alone is taller than the box. In a box of 100, a line of 20
    // added at 90 ends at 110, so a first line of 20 goes and the stack ends at 90.
    while (mNextTop > mTextBox->GetHeight() && mLines.size() > 1)
        RemoveOldestLine();
    Show();
}

void CQorChatWindow::RemoveOldestLine()
{
    if (mLines.empty())
        return;
    UIStaticText* oldest = mLines.front();
    // The line leaves the list and its parent before it is destroyed, so neither keeps a pointer
    // to a dead element.
    mLines.pop_front();
    if (mTextBox != nullptr)
        mTextBox->RemoveChild(oldest);
    UIManager::DestroyElement(oldest);
    PlaceLines();
    // The next line gets a full kLineLife from now. When none is left the window goes, unless the
    // player still has the input field on screen.
    if (!mLines.empty())
        mLastChange = GetCoreTime();
    else if (mInput == nullptr || mInput->IsSleeping())
        SlideOut();
}

// ---------------------------------------------------------------- input

void CQorChatWindow::OpenInput(float value)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    if (value <= 0.0f || game == nullptr || !IsNetworkGameType(game->GetGameType()) || mInput == nullptr)
        return;
    mInput->Show();
    // Editing starts before Show, because Show picks the background colour by asking the field
    // whether it is being edited.
    mInput->StartEditing();
    Show();
}

void CQorChatWindow::ConfirmInput()
{
    // Confirming an empty field sends nothing and does not end the editing here.
    if (mInput == nullptr || mInput->GetText().IsEmpty())
        return;
    const QOR::Game* game = QOR::Game::GetInstance();
    QORInterface::SendChatLine(game != nullptr ? game->GetLocalPlayerName() : BLWString(), mInput->GetText());
    mInput->SetText(BLWString());
    // the field gives the keyboard back to the game; the next frame hides it
    mInput->StopEditing();
    SetBackground(false);
}

void CQorChatWindow::CancelInput()
{
    if (mInput != nullptr)
    {
        mInput->SetText(BLWString());
        mInput->StopEditing();
    }
    // Lines that are still on display keep the window open in its inactive colour; without them
    // there is nothing left to show.
    if (!mLines.empty())
        SetBackground(false);
    else
        SlideOut();
}

bool CQorChatWindow::OnEvent(const UIEvent& event)
{
    if (event.GetSource() != nullptr && event.GetSource() == mInput)
    {
        if (event.GetType() == kUIEventTextEdit11)
        {
            ConfirmInput();
            return true;
        }
        if (event.GetType() == kUIEventTextEdit12)
        {
            CancelInput();
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}

// ---------------------------------------------------------------- showing

void CQorChatWindow::Show()
{
    CQorSlidingDialog::Show();
    // An open window is not slid in again, so a new line does not restart the fade.
    if (GetSlideMode() != kModeNone && !IsOpen())
        SlideIn(0.0f);
    SetBackground(mInput != nullptr && mInput->IsEditing());
    if (UIElement* content = PausePageContent())
        content->Show();
}

void CQorChatWindow::SlideOut()
{
    // Lent content is no longer a child of this window and would stay visible on the pause page,
    // hence its own Hide.
    CQorSlidingDialog::SlideOut();
    if (UIElement* content = PausePageContent())
        content->Hide();
}

void CQorChatWindow::Close()
{
    Hide();
    SetBackground(false);
}

void CQorChatWindow::LendToPausePage()
{
    UIContainer* box = PausePageBox();
    // Content that already sits in the box ends the call, so lending twice changes nothing.
    if (box == nullptr || mContent == nullptr || box->IsAncestorOf(mContent))
        return;
    if (mChatBox != nullptr)
        mChatBox->RemoveChild(mContent);
    box->AddChild(mContent);
    // An empty log is lent hidden; the next AddLine brings it up through Show.
    if (mLines.empty())
        mContent->Hide();
}

void CQorChatWindow::TakeBackFromPausePage()
{
    if (mContent == nullptr || mChatBox == nullptr || mChatBox->IsAncestorOf(mContent))
        return;
    // wherever it was lent to, even a page the GUI root no longer lists
    if (UIContainer* holder = mContent->GetParent())
        holder->RemoveChild(mContent);
    mChatBox->AddChild(mContent);
    // The content may have been hidden while it was lent, and at home nothing else shows it again.
    mContent->Show();
}

void CQorChatWindow::Clear()
{
    // Does not use RemoveOldestLine, which would restack the rest each time and start a slide at
    // the last line; the window is closed at once below.
    while (!mLines.empty())
    {
        UIStaticText* line = mLines.front();
        mLines.pop_front();
        if (mTextBox != nullptr)
            mTextBox->RemoveChild(line);
        UIManager::DestroyElement(line);
    }
    mNextTop = 0.0f;
    if (mInput != nullptr)
    {
        mInput->SetText(BLWString());
        mInput->StopEditing();
        mInput->Hide();
    }
    Close();
    if (UIElement* content = PausePageContent())
        content->Hide();
}

void CQorChatWindow::Update()
{
    CQorSlidingDialog::Update();
    // Lines do not age in these states, but the clock runs on, so an overdue line goes in the
    // first frame after the window is back.
    if (IsSleeping() || !IsAttached())
        return;
    const bool editing = mInput != nullptr && mInput->IsEditing();
    if (!editing)
    {
        if (mInput != nullptr && !mInput->IsSleeping())
            mInput->Hide();
        if (mLines.empty())
        {
            if (IsOpen())
                SlideOut();
            return;
        }
    }
    else if (mLines.empty())
    {
        return;
    }
    // At most one line goes per frame, and the removal restarts the timer, so even a long gap
    // costs a single line.
    if (GetCoreTime() - mLastChange >= kLineLife)
        RemoveOldestLine();
}
