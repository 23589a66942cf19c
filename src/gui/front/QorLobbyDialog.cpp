/*
 * Turns the state of CQorLobby into widgets, and button presses and chat keys into calls on it.
 * Create binds the layout's children and ends in Open, which draws the first picture. After that
 * the lobby reports changes through the view hooks, while Update refreshes the highlights and the
 * text about missing players. A click or a typed line goes through OnEvent to CQorLobby, and its
 * visible result comes back by a hook or a redraw. Child pointers hold only from Create to Clear,
 * and Clear gives back the background request that Create made.
 */
#include "gui/front/QorLobbyDialog.h"

#include "game/controller/CQorLobby.h"
#include "game/controller/Game.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorLoadingPage.h"
#include "gui/front/QorNotice.h"
#include "ui/UIDefine.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

namespace
{

bool LobbyHostSide()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && game->IsHost();
}

// Falls back to white when the panel, the define or its value attribute is missing, so a layout
// without these colours still gives usable ones.
BLColor LobbyLayoutColor(UIContainer* panel, const char* id)
{
    const UIDefine* define = panel != nullptr ? panel->FindDefine(BLString(id), false) : nullptr;
    const char16_t* value = define != nullptr ? define->GetAttribute(u"value") : nullptr;
    BLColor color = BLColor::White();
    if (value != nullptr)
        color.FromString(value);
    return color;
}

} // namespace

CQorLobbyDialog& GetQorLobbyDialog()
{
    static CQorLobbyDialog dialog;
    return dialog;
}

CQorLobbyDialog::~CQorLobbyDialog()
{
    // Detach runs here, while the object is still a CQorLobbyDialog; in a base destructor virtual
    // calls would no longer reach this class's overrides.
    if (IsAttached())
        Detach();
}

bool CQorLobbyDialog::Create()
{
    if (!Load(kLayout))
        return false;
    mBack = FindChildAs<UIDualButton>(*this, "LobbyBtnBack");
    mBack2 = FindChildAs<UIDualButton>(*this, "LobbyBtnBack2");
    mStart = FindChildAs<UIDualButton>(*this, "LobbyBtnStart");
    mStart2 = FindChildAs<UIDualButton>(*this, "LobbyBtnStart2");
    mKick = FindChildAs<UIDualButton>(*this, "LobbyBtnKick");
    mKick2 = FindChildAs<UIDualButton>(*this, "LobbyBtnKick2");
    qormp::Partner(mBack, mBack2);
    qormp::Partner(mStart, mStart2);
    qormp::Partner(mKick, mKick2);
    mReady = FindChildAs<UIGeneralButton>(*this, "LobbyBtnPlayerReady");
    // The order of the ids fixes the meaning of the mLines indices: ShowLines writes the player
    // name to 0 and the player count to 3.
    const char* lineIds[4] = {"mp_text_playername", "mp_text_servername", "mp_text_gamemode",
                              "mp_text_countPlayers"};
    for (size_t i = 0; i < mLines.size(); ++i)
        mLines[i] = FindChildAs<UIStaticText>(*this, lineIds[i]);
    // mRows holds four entries, so kRows must not be above four, here and in the other row loops.
    for (int32_t i = 0; i < CQorLobby::kRows; ++i)
    {
        Row& row = mRows[static_cast<size_t>(i)];
        row.highlight =
            FindChildAs<UIStaticBitmap>(*this, BLString::Formatted("bmpHighlight%d", i).GetText());
        row.name = FindChildAs<UIStaticText>(*this, BLString::Formatted("textPlayerName%d", i).GetText());
        row.red = FindChildAs<UIStaticBitmap>(*this, BLString::Formatted("bmpReadyRed%d", i).GetText());
        row.green = FindChildAs<UIStaticBitmap>(*this, BLString::Formatted("bmpReadyGreen%d", i).GetText());
        // Row 0 is the host's and gets no button, so its pointer stays null and OnEvent looks for
        // row clicks from 1 on.
        if (i > 0)
            row.button = FindChildAs<UIGeneralButton>(*this, BLString::Formatted("btnPlayer%d", i).GetText());
    }
    mNoOtherPlayers = FindChildAs<UIElement>(*this, "textNoOtherPlayers");
    mChat = FindChildAs<UITextEdit>(*this, "editChat");
    mSendChat = FindChildAs<UIGeneralButton>(*this, "btnSendChat");
    mChatBox = FindChildAs<UIStaticText>(*this, "textBox");
    mConnecting = FindChildAs<UIElement>(*this, "boxConnecting");
    auto* right = FindChildAs<UIContainer>(*this, "LobbySliderRight");
    mColorReady = LobbyLayoutColor(right, "colorReady");
    mColorNotReady = LobbyLayoutColor(right, "colorNotReady");
    mColorHighlight = LobbyLayoutColor(right, "colorHighLight");

    // Entries of an earlier Create are dropped first, otherwise the slides would keep pointers to
    // old children.
    mSlides.Forget();
    mSlides.Add(FindChildAs<UIElement>(*this, "LobbySliderTopLeft"), -400.0f);
    mSlides.Add(FindChildAs<UIElement>(*this, "LobbyLeftDownSlider"), -400.0f);
    mSlides.Add(right, 400.0f);
    for (UIElement* pair :
         {static_cast<UIElement*>(mBack), static_cast<UIElement*>(mStart), static_cast<UIElement*>(mKick)})
        mSlides.Add(pair, 0.0f);
    mSlides.In();
    qormp::RequestBackground();
    mBackgroundHeld = true;
    Open();
    return true;
}

void CQorLobbyDialog::ForgetChildren()
{
    mBack = mBack2 = mStart = mStart2 = mKick = mKick2 = nullptr;
    mReady = nullptr;
    mLines.fill(nullptr);
    mRows.fill(Row());
    mNoOtherPlayers = nullptr;
    mChat = nullptr;
    mSendChat = nullptr;
    mChatBox = nullptr;
    mConnecting = nullptr;
    mSlides.Forget();
}

void CQorLobbyDialog::Clear()
{
    // The pointers go before the base class clears, so that nothing run from there finds them.
    ForgetChildren();
    CQorSlidingDialog::Clear();
    if (mBackgroundHeld)
    {
        // The flag drops before the release, so one request is given back once even if Clear is
        // entered again.
        mBackgroundHeld = false;
        qormp::ReleaseBackground();
    }
}

void CQorLobbyDialog::Open()
{
    const bool host = LobbyHostSide();
    qormp::ShowIf(mReady, !host);
    qormp::ShowIf(mStart, host);
    qormp::ShowIf(mStart2, host);
    // Start waits for the lobby's enableStart hook and kick for a selected row, so both begin
    // disabled.
    qormp::EnablePair(mStart, mStart2, false);
    qormp::EnablePair(mKick, mKick2, false);
    if (mChat != nullptr)
    {
        mChat->SetMaxTextLength(kChatLength);
        mChat->SetText(BLWString(u""));
        qormp::FocusAtEnd(mChat);
    }
    qormp::SetText(mChatBox, BLWString(u""));
    const CQorLobby* lobby = CQorLobby::GetInstance();
    qormp::ShowIf(mConnecting, lobby == nullptr || lobby->IsConnectingShown());
    // every row is drawn as the lobby holds it
    for (int32_t row = 0; row < CQorLobby::kRows; ++row)
        DrawRow(row);
    ShowLines();
    ShowHighlights();
}

void CQorLobbyDialog::ShowLines()
{
    const CQorLobby* lobby = CQorLobby::GetInstance();
    if (lobby == nullptr)
        return;
    qormp::SetText(mLines[0], lobby->GetPlayerNameLine());
    qormp::SetText(mLines[1], lobby->GetServerNameLine());
    qormp::SetText(mLines[2], lobby->GetGameModeLine());
    qormp::SetText(mLines[3], lobby->GetPlayerCountLine());
}

void CQorLobbyDialog::DrawRow(int32_t index)
{
    const CQorLobby* lobby = CQorLobby::GetInstance();
    if (lobby == nullptr || index < 0 || index >= CQorLobby::kRows)
        return;
    const LobbyPlayerRow& record = lobby->GetRow(index);
    Row& row = mRows[static_cast<size_t>(index)];
    // An unused row loses its name, lamps and button, but its highlight is left to ShowHighlights.
    if (!record.mInUse)
    {
        qormp::ShowIf(row.name, false);
        qormp::ShowIf(row.red, false);
        qormp::ShowIf(row.green, false);
        qormp::ShowIf(row.button, false);
        return;
    }
    // the host's name in its colour; an escape keeps a name's markup from
    // working
    BLWString name(index == 0 ? u"\u00a7(10)\x1b" : u"\x1b");
    name += record.mName;
    qormp::SetText(row.name, name);
    qormp::ShowIf(row.name, true);
    // Null for row 0, which never gets a button.
    if (row.button != nullptr)
    {
        row.button->SetColor(BLColor::White());
        row.button->Show();
    }
    // The lamps are opposites: with mReady true green is shown and red hidden, with false the
    // other way round.
    qormp::ShowIf(row.green, record.mReady);
    qormp::ShowIf(row.red, !record.mReady);
}

void CQorLobbyDialog::ShowHighlights()
{
    const CQorLobby* lobby = CQorLobby::GetInstance();
    for (int32_t i = 0; i < CQorLobby::kRows; ++i)
    {
        UIStaticBitmap* highlight = mRows[static_cast<size_t>(i)].highlight;
        if (highlight == nullptr)
            continue;
        // A selected row wins over the own row for the colour. With own row 0 and selected row 2,
        // row 0 is lit white, row 2 in mColorHighlight, and the others are hidden. With no lobby
        // none is lit.
        const bool own = lobby != nullptr && lobby->GetOwnRow() == i;
        const bool selected = lobby != nullptr && lobby->GetSelectedRow() == i;
        highlight->SetColor(selected ? mColorHighlight : BLColor::White());
        qormp::ShowIf(highlight, own || selected);
    }
}

// Rebuilds the whole box from the kChatLines stored lines in index order. A line break follows
// even an empty line, so the box keeps the same number of lines.
void CQorLobbyDialog::ShowChat()
{
    const CQorLobby* lobby = CQorLobby::GetInstance();
    if (lobby == nullptr || mChatBox == nullptr)
        return;
    BLWString text;
    for (int32_t line = 0; line < CQorLobby::kChatLines; ++line)
    {
        text += lobby->GetChatLine(line);
        text += u" \n";
    }
    mChatBox->SetText(text);
}

void CQorLobbyDialog::AddChatLine(const BLWString& sender, const BLWString& text)
{
    if (CQorLobby* lobby = CQorLobby::GetInstance())
        lobby->AddChatLine(sender, text);
}

void CQorLobbyDialog::SendChat()
{
    CQorLobby* lobby = CQorLobby::GetInstance();
    if (mChat == nullptr || lobby == nullptr || mChat->GetText().IsEmpty())
        return;
    // The text is copied before the field is emptied; a later read would send an empty line.
    const BLWString text = mChat->GetText();
    mChat->SetText(BLWString(u""));
    lobby->SendChat(text);
    qormp::FocusAtEnd(mChat);
}

void CQorLobbyDialog::SelectRow(int32_t row)
{
    CQorLobby* lobby = CQorLobby::GetInstance();
    if (lobby == nullptr)
        return;
    lobby->SelectRow(row);
    // The lobby may refuse the row, so kick is enabled only when the selection really took it. A
    // refusal leaves the buttons as they were.
    if (lobby->GetSelectedRow() == row)
        qormp::EnablePair(mKick, mKick2, true);
    ShowHighlights();
}

void CQorLobbyDialog::Kick()
{
    CQorLobby* lobby = CQorLobby::GetInstance();
    if (lobby == nullptr)
        return;
    lobby->KickSelected();
    // Kick then stays disabled until a row is selected again, which keeps a second press from
    // repeating it.
    qormp::EnablePair(mKick, mKick2, false);
    ShowHighlights();
}

bool CQorLobbyDialog::OnEvent(const UIEvent& event)
{
    const int32_t kind = event.GetType();
    const UIBase* source = event.GetSource();
    CQorLobby* lobby = CQorLobby::GetInstance();
    // The source is tested for null first, because an unbound mChat is null too and would match.
    if (source != nullptr && source == mChat && lobby != nullptr)
    {
        if (kind == kUIEventTextEdit11)
        {
            SendChat();
            return true;
        }
        if (kind == kUIEventTextEdit12)
        {
            lobby->Leave();
            return true;
        }
    }
    // Without a lobby the base class gets the event, so the code below can use the lobby without
    // asking again.
    if (kind != kUIEventPress || source == nullptr || lobby == nullptr)
        return CQorSlidingDialog::OnEvent(event);
    if (source == mBack || source == mBack2)
        lobby->Leave();
    else if (source == mReady)
    {
        const int32_t own = lobby->GetOwnRow();
        // Until the own row is known and in use, the press is swallowed without effect.
        if (own >= 0 && lobby->GetRow(own).mInUse)
        {
            // The wanted state is the reverse of the stored one: a row that is not ready sends
            // true and the button turns to mColorReady.
            const bool ready = !lobby->GetRow(own).mReady;
            lobby->SetOwnReady(ready);
            if (mReady != nullptr)
                mReady->SetColor(ready ? mColorReady : mColorNotReady);
        }
    }
    else if (source == mStart || source == mStart2)
        lobby->StartMatch();
    else if (source == mKick || source == mKick2)
        Kick();
    else if (source == mSendChat)
        SendChat();
    else
    {
        for (int32_t row = 1; row < CQorLobby::kRows; ++row)
        {
            if (source == mRows[static_cast<size_t>(row)].button)
            {
                SelectRow(row);
                return true;
            }
        }
        return CQorSlidingDialog::OnEvent(event);
    }
    return true;
}

void CQorLobbyDialog::Update()
{
    CQorSlidingDialog::Update();
    if (!IsAttached())
        return;
    CQorLobby* lobby = CQorLobby::GetInstance();
    if (lobby == nullptr)
        return;
    // the game's frame waits while a front-end page covers it; the lobby
    // sits on the front end, so its step and the network run from here then
    QORInterface* gui = QORInterface::GetInstance();
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && gui != nullptr && (gui->GetMainMenu().IsActive() || CQorLoadingPage::IsShown()))
    {
        lobby->Update();
        game->PumpNetworkNow();
        // The lobby's step or a received message can close the lobby through closeLobby, which
        // detaches this dialog, so it is checked again before the widgets are touched.
        if (!IsAttached())
            return;
    }
    if (LobbyHostSide())
    {
        // Row 0 is the host itself, so the text shows while no row from 1 up is in use.
        bool others = false;
        for (int32_t row = 1; row < CQorLobby::kRows; ++row)
            others = others || lobby->GetRow(row).mInUse;
        qormp::ShowIf(mNoOtherPlayers, !others);
    }
    else
        qormp::ShowIf(mNoOtherPlayers, false);
    ShowHighlights();
}

// The lobby dialog leaves before the next one opens; true leads to server creation, false to
// matchmaking.
void CQorLobbyDialog::CloseToDialog(bool toCreateServer)
{
    if (IsAttached())
        Detach();
    qormp::OpenGlobal(toCreateServer ? QorGlobal::kCreateServer : QorGlobal::kMatchmaking);
}

void CQorLobbyDialog::InstallViewHooks()
{
    // the chat line's format is the chat window's; it stays as installed.
    // The global dialog answers whether it is attached or not: a lobby
    // whose dialog is not attached counts as hidden.
    LobbyViewHooks& hooks = GetLobbyViewHooks();
    // The hooks capture nothing and fetch what they need at each call, so they hold no pointer
    // that could go stale.
    hooks.isShown = []
    {
        const CQorLobbyDialog& dialog = GetQorLobbyDialog();
        return dialog.IsAttached() && !dialog.IsSleeping();
    };
    hooks.rowChanged = [](int32_t row) { GetQorLobbyDialog().DrawRow(row); };
    hooks.showConnecting = [](bool shown) { qormp::ShowIf(GetQorLobbyDialog().mConnecting, shown); };
    hooks.enableStart = [](bool enabled)
    {
        CQorLobbyDialog& dialog = GetQorLobbyDialog();
        qormp::EnablePair(dialog.mStart, dialog.mStart2, enabled);
    };
    hooks.chatChanged = [] { GetQorLobbyDialog().ShowChat(); };
    hooks.sendChat = [](const BLWString& sender, const BLWString& text)
    { QORInterface::SendChatLine(sender, text); };
    hooks.closeLobby = [](bool toCreateServer) { GetQorLobbyDialog().CloseToDialog(toCreateServer); };
    hooks.isUpdateNoticeShowing = []
    {
        const UIElement* notice = QORInterface::GetGlobalDialog(QorGlobal::kNotice);
        return notice != nullptr && QORInterface::IsAttached(notice) && !notice->IsSleeping();
    };
}

void CQorLobbyDialog::RemoveViewHooks()
{
    // formatChatLine is left alone, as in InstallViewHooks, since CQorLobbyFinish reads it too.
    LobbyViewHooks& hooks = GetLobbyViewHooks();
    hooks.isShown = nullptr;
    hooks.rowChanged = nullptr;
    hooks.showConnecting = nullptr;
    hooks.enableStart = nullptr;
    hooks.chatChanged = nullptr;
    hooks.sendChat = nullptr;
    hooks.closeLobby = nullptr;
    hooks.isUpdateNoticeShowing = nullptr;
}
