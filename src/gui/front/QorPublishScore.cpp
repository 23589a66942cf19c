/*
 * Asks whether to publish a score and sends the player on by the answer. AskPublish stores the
 * points and seconds before showing the dialog, and OnEvent reads them back when the yes button is
 * released. Both answers hide the dialog first, then hand over to the next step.
 */
#include "gui/front/QorPublishScore.h"

#include "game/controller/Game.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorFreeplayQuit.h"
#include "gui/front/QorFreeplayResult.h"
#include "gui/front/QorLobbyFinish.h"
#include "ui/UIEvents.h"

CQorPublishScore& GetQorPublishScore()
{
    static CQorPublishScore publish;
    return publish;
}

bool CQorPublishScore::Create()
{
    if (!Load(kLayout))
        return false;
    mYes = FindChildAs<UIElement>(*this, "btnYes");
    mNo = FindChildAs<UIElement>(*this, "btnNo");
    return true;
}

void CQorPublishScore::Clear()
{
    mYes = nullptr;
    mNo = nullptr;
    UIModalDialog::Clear();
}

void CQorPublishScore::AskPublish(int32_t points, int32_t seconds)
{
    mPoints = points;
    mSeconds = seconds;
    Show();
}

bool CQorPublishScore::OnEvent(const UIEvent& event)
{
    const UIBase* source = event.GetSource();
    if (source != nullptr && event.GetType() == kUIEventRelease)
    {
        if (source == mYes)
        {
            Hide();
            // With no entry function registered, yes only closes the question.
            if (const auto& entry = GetFreeplayHighscoreStep().showNewHighscore)
                entry(nullptr, mPoints.Get(), mSeconds.Get(), true);
            return true;
        }
        if (source == mNo)
        {
            Hide();
            const QOR::Game* game = QOR::Game::GetInstance();
            // A network game reports to the lobby's finish dialog, so the player is not sent to
            // the main menu; without that dialog nothing more happens.
            if (game != nullptr && IsNetworkGameType(game->GetGameType()))
            {
                auto* finish =
                    dynamic_cast<CQorLobbyFinish*>(QORInterface::GetGlobalDialog(QorGlobal::kLobbyFinish));
                if (finish != nullptr)
                    finish->ScoreNotPublished();
            }
            else
                CQorFreeplayQuit::QuitToMainMenu();
            return true;
        }
    }
    return UIModalDialog::OnEvent(event);
}
