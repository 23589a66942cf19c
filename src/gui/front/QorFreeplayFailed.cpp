/*
 * Shows the result of a lost freeplay game and leads on to the high scores. ShowFailed fills the
 * texts and keeps the points, seconds and table; releasing Continue hides the dialog and hands
 * those same values to EnterFreeplayHighscores. The children may be missing, so each is tested
 * before use.
 */
#include "gui/front/QorFreeplayFailed.h"

#include "game/controller/Game.h"
#include "gui/front/QorFreeplayResult.h"
#include "ui/UIEvents.h"
#include "ui/UIStaticText.h"

CQorFreeplayFailed& GetQorFreeplayFailed()
{
    static CQorFreeplayFailed failed;
    return failed;
}

bool CQorFreeplayFailed::Create()
{
    if (!Load(kLayout))
        return false;
    mTitle = FindChildAs<UIStaticText>(*this, "textTitle");
    mReason = FindChildAs<UIStaticText>(*this, "textReason");
    mTime = FindChildAs<UIStaticText>(*this, "textTime");
    mPointsText = FindChildAs<UIStaticText>(*this, "textPoints");
    mContinue = FindChildAs<UIElement>(*this, "btnContinue");
    mBox = FindChildAs<UIElement>(*this, "box");
    if (auto* frame = FindChildAs<UIElement>(*this, "FreeplayFailed"))
        frame->CenterOnScreen();
    return true;
}

void CQorFreeplayFailed::Clear()
{
    mTitle = nullptr;
    mReason = nullptr;
    mTime = nullptr;
    mPointsText = nullptr;
    mContinue = nullptr;
    mBox = nullptr;
    UIModalDialog::Clear();
}

void CQorFreeplayFailed::ShowFailed(const BLWString& titleTextId, const BLWString& reasonTextId)
{
    HideHudForResult();
    ShowCursorForResult();
    if (mTitle != nullptr)
        mTitle->SetTextId(titleTextId);
    if (mReason != nullptr)
        mReason->SetTextId(reasonTextId);
    if (mContinue != nullptr)
        mContinue->Show();
    // Taken once here, so the high scores later receive exactly the numbers the player saw.
    mPoints = CurrentFreeplayPoints();
    mSeconds = TicksAsSeconds();
    if (mTime != nullptr)
        mTime->SetText(FormatFreeplayTime(mSeconds));
    if (mPointsText != nullptr)
        mPointsText->SetText(BLWString::Formatted(u"%d", mPoints));
    // Loaded before the dialog shows, because Continue passes this table on without loading it
    // again.
    LoadFreeplayTable(mTable);
    Show();
    BringToFront();
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->CancelPendingOrders();
}

bool CQorFreeplayFailed::OnEvent(const UIEvent& event)
{
    // mContinue is null before Create and after Clear; without the first test an event that has no
    // source would match it.
    if (event.GetSource() != nullptr && event.GetSource() == mContinue && event.GetType() == kUIEventRelease)
    {
        Hide();
        EnterFreeplayHighscores(mTable, mPoints, mSeconds);
        return true;
    }
    return UIModalDialog::OnEvent(event);
}
