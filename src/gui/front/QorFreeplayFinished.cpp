/*
 * Presents the result of a finished freeplay and passes it on to the high scores. ShowFinished
 * takes points and play time once and keeps them with the loaded table, so the texts on screen and
 * the values Continue hands over come from the same reading. It hides the HUD and the earning
 * pop-up first, then shows itself and pauses, and comes to the front after that.
 */
#include "gui/front/QorFreeplayFinished.h"

#include "game/controller/Game.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorFreeplayResult.h"
#include "gui/front/QorMissionSucceeded.h"
#include "gui/front/QorSlidingDialog.h"
#include "ui/UIEvents.h"
#include "ui/UIStaticText.h"

CQorFreeplayFinished& GetQorFreeplayFinished()
{
    static CQorFreeplayFinished finished;
    return finished;
}

bool CQorFreeplayFinished::Create()
{
    if (!Load(kLayout))
        return false;
    mTime = FindChildAs<UIStaticText>(*this, "textTime");
    mPointsText = FindChildAs<UIStaticText>(*this, "textPoints");
    mContinue = FindChildAs<UIElement>(*this, "btnContinue");
    mBox = FindChildAs<UIElement>(*this, "box");
    if (auto* frame = FindChildAs<UIElement>(*this, "FreeplayFinished"))
        frame->CenterOnScreen();
    return true;
}

void CQorFreeplayFinished::Clear()
{
    mTime = nullptr;
    mPointsText = nullptr;
    mContinue = nullptr;
    mBox = nullptr;
    UIModalDialog::Clear();
}

void CQorFreeplayFinished::ShowFinished()
{
    HideHudForResult();
    auto* earning = dynamic_cast<CQorSlidingDialog*>(QORInterface::GetGlobalDialog(QorGlobal::kEarning));
    // the pop-up slides where it stands: it goes only when hidden
    if (earning != nullptr && QORInterface::IsAttached(earning))
    {
        earning->SlideOut();
        earning->Hide();
    }
    ShowCursorForResult();
    if (mContinue != nullptr)
        mContinue->Show();
    mPoints = CurrentFreeplayPoints();
    const QOR::Game* game = QOR::Game::GetInstance();
    // The cast drops the fraction, so 125.9 becomes 125; without a game the time is 0.
    mSeconds = game != nullptr ? static_cast<int32_t>(game->GetClock().GetGameTime()) : 0;
    if (mTime != nullptr)
        mTime->SetText(FormatFreeplayTime(mSeconds.Get()));
    if (mPointsText != nullptr)
    {
        BLWString text = FormatFreeplayPoints(mPoints);
        text += u" ";
        const StringsMetaList* strings = StringsMetaList::GetInstance();
        // Without a string list the bare id is shown in place of the score word.
        text += strings != nullptr ? strings->Lookup(BLWString(u"ID_CHALLENGE_HIGHSCORE_SCORE"))
                                   : BLWString(u"ID_CHALLENGE_HIGHSCORE_SCORE");
        mPointsText->SetText(text);
    }
    LoadFreeplayTable(mTable);
    Show();
    // the result's pause: music, game, the pause page under the dialogs
    if (auto* succeeded =
            dynamic_cast<CQorMissionSucceeded*>(QORInterface::GetGlobalDialog(QorGlobal::kMissionSucceeded)))
        succeeded->PauseForResult();
    // Comes after the pause so that this dialog ends up above the pause page.
    BringToFront();
    if (QOR::Game* running = QOR::Game::GetInstance())
        running->CancelPendingOrders();
}

bool CQorFreeplayFinished::OnEvent(const UIEvent& event)
{
    // The null test on the source matters because mContinue is null before Create and after Clear;
    // without it an event with no source would match.
    if (event.GetSource() != nullptr && event.GetSource() == mContinue && event.GetType() == kUIEventRelease)
    {
        Hide();
        EnterFreeplayHighscores(mTable, mPoints, mSeconds.Get());
        return true;
    }
    return UIModalDialog::OnEvent(event);
}
