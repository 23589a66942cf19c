/*
 * Shows the result of an ended multiplayer match, with a chat and a button that ends the session.
 * ShowInstantly puts up a first message. ScorePublished or ScoreNotPublished later replaces it,
 * passes the outcome to the clients when this game is serving and, for a published score, calls
 * the online score hook. The children are bound by Create and dropped by Clear, which also gives
 * back the background request.
 */
#include "gui/front/QorLobbyFinish.h"

#include "game/controller/CQorLobby.h"
#include "game/controller/Game.h"
#include "game/events/MPFreeplayEvents.h"
#include "game/freeplay/EFreeplay.h"
#include "game/scene/EModManager.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorMultiplayerParts.h"
#include "gui/front/QorScrollText.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

namespace
{

bool FinishModActive()
{
    return !k7_mod.GetText().IsEmpty();
}

bool FinishPublishingMode()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    // No game, no mission or a mission of another kind gives a null freeplay and so the answer
    // false.
    const auto* freeplay = game != nullptr ? dynamic_cast<const EFreeplay*>(game->GetMission()) : nullptr;
    return freeplay != nullptr && (freeplay->GetSubMode() == 1 || freeplay->GetSubMode() == 4);
}

} // namespace

OnlineScoreHooks& GetOnlineScoreHooks()
{
    static OnlineScoreHooks hooks;
    return hooks;
}

CQorLobbyFinish& GetQorLobbyFinish()
{
    static CQorLobbyFinish dialog;
    return dialog;
}

CQorLobbyFinish::~CQorLobbyFinish()
{
    if (IsAttached())
        Detach();
}

bool CQorLobbyFinish::CanPublishScore()
{
    return !FinishModActive() && FinishPublishingMode();
}

bool CQorLobbyFinish::Create()
{
    if (!Load(kLayout))
        return false;
    mFinish = FindChildAs<UIGeneralButton>(*this, "btnFinish");
    mMessage = FindChildAs<UIStaticText>(*this, "textMessage");
    mChat = FindChildAs<UITextEdit>(*this, "editChat");
    mChatList = FindChildAs<UIQorScrollText>(*this, "scrollChat");
    mSendChat = FindChildAs<UIGeneralButton>(*this, "btnSendChat");
    // The request comes after a successful load, and mBackgroundHeld makes Clear release it once.
    qormp::RequestBackground();
    mBackgroundHeld = true;
    return true;
}

void CQorLobbyFinish::Clear()
{
    mFinish = nullptr;
    mMessage = nullptr;
    mChat = nullptr;
    mChatList = nullptr;
    mSendChat = nullptr;
    CQorSlidingDialog::Clear();
    if (mBackgroundHeld)
    {
        mBackgroundHeld = false;
        qormp::ReleaseBackground();
    }
}

void CQorLobbyFinish::ShowInstantly()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && game->IsClient())
        game->SendNetworkResumed();
    CQorSlidingDialog::ShowInstantly();
    qormp::FocusAtEnd(mChat);
    // A modification decides first. Sub mode 4 without one waits for the score, while sub mode 4
    // with one, or sub mode 2, shows the finished text at once.
    const char* message = FinishModActive()        ? "ID_FREEPLAY_MISSION_FINISHED"
                          : FinishPublishingMode() ? "ID_MULTIPLAYER_WAIT_FOR_PUBLISHING_SCORE"
                                                   : "ID_FREEPLAY_MISSION_FINISHED";
    qormp::SetTextId(mMessage, message);
}

void CQorLobbyFinish::ShowIfHidden()
{
    // A dialog that is attached and awake is left alone, so a client does not report its network
    // as resumed a second time.
    if (!IsAttached())
        ShowInstantly();
    else if (IsSleeping())
        Show();
}

void CQorLobbyFinish::ScorePublished(const BLString& score)
{
    // Showing comes first, because ShowInstantly sets its own message, which would otherwise
    // replace the one set next.
    ShowIfHidden();
    qormp::SetTextId(mMessage, "ID_MULTIPLAYER_SCORE_PUBLISHED");
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && game->IsServing())
        game->QueueEventToClients(new MPPublishScoreEvent(score));
    if (const auto& publish = GetOnlineScoreHooks().publishScore)
        publish(score);
}

void CQorLobbyFinish::ScoreNotPublished()
{
    ShowIfHidden();
    // Only a score that could have been published is reported as not published; with a
    // modification or in another mode the plain finished text appears.
    qormp::SetTextId(mMessage, CanPublishScore() ? "ID_MULTIPLAYER_SCORE_NOT_PUBLISHED"
                                                 : "ID_FREEPLAY_MISSION_FINISHED");
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && game->IsServing())
        game->QueueEventToClients(new MPScoreNotPublished());
}

void CQorLobbyFinish::AddChatLine(const BLWString& sender, const BLWString& text)
{
    if (mChatList == nullptr)
        return;
    // The format is shared with the lobby's hooks. Without one, sender "Ann" and text "hi" give
    // "Ann: hi".
    const auto& format = GetLobbyViewHooks().formatChatLine;
    BLWString line;
    if (format)
        line = format(sender, text);
    else
    {
        line = sender;
        line += u": ";
        line += text;
    }
    mChatList->AddText(line, BLColor::White());
}

void CQorLobbyFinish::SendChat()
{
    if (mChat == nullptr || mChat->GetText().IsEmpty())
        return;
    // A copy, because the field is emptied before the line is sent.
    const BLWString text = mChat->GetText();
    mChat->SetText(BLWString(u""));
    if (const QOR::Game* game = QOR::Game::GetInstance())
        QORInterface::SendChatLine(game->GetLocalPlayerName(), text);
    qormp::FocusAtEnd(mChat);
}

bool CQorLobbyFinish::OnEvent(const UIEvent& event)
{
    const int32_t kind = event.GetType();
    const UIBase* source = event.GetSource();
    // The null test keeps an unbound mChat from matching an event without a source.
    if (source != nullptr && source == mChat && kind == kUIEventTextEdit11)
    {
        SendChat();
        return true;
    }
    if (kind == kUIEventPress && source != nullptr && source == mSendChat)
    {
        SendChat();
        return true;
    }
    if (kind == kUIEventPress && source != nullptr && source == mFinish)
    {
        Detach();
        // the controller's termination closes the multiplayer dialogs and
        // brings the main menu back
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetSessionEnded(true);
        return true;
    }
    return CQorSlidingDialog::OnEvent(event);
}
