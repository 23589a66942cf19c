/*
 * Adds the points of the finished freeplay to the player's ranking total and shows what that
 * changed. ShowRanking reads rank title and medals before and after the addition and derives the
 * header, bottom text and medal row from the difference. It also freezes points and time and loads
 * the matching high-score table, which Continue then hands to EnterFreeplayHighscores.
 */
#include "gui/front/QorFreeplayRanking.h"

#include "game/controller/Game.h"
#include "game/freeplay/ECampaignProgress.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QorFreeplayResult.h"
#include "ui/UIEvents.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

CQorFreeplayRanking& GetQorFreeplayRanking()
{
    static CQorFreeplayRanking ranking;
    return ranking;
}

bool CQorFreeplayRanking::Create()
{
    if (!Load(kLayout))
        return false;
    mTotal = FindChildAs<UIStaticText>(*this, "textRankingTotal");
    mHeader = FindChildAs<UIStaticText>(*this, "textHeader");
    mTitle = FindChildAs<UIStaticText>(*this, "textRankingTitle");
    mBottom = FindChildAs<UIStaticText>(*this, "textBottom");
    for (int32_t i = 0; i < kMedals; ++i)
    {
        const BLString id = BLString::Formatted("bmpMedal%d", i);
        mMedals[i] = FindChildAs<UIStaticBitmap>(*this, id.GetText());
        // The medal's place in the layout is kept before ShowRanking moves it. Each showing starts
        // from this value, so title widths do not add up over several openings.
        mMedalLeft[i] = mMedals[i] != nullptr ? mMedals[i]->GetOwnState().GetOffsetX() : 0.0f;
    }
    mContinue = FindChildAs<UIElement>(*this, "btnContinue");
    return true;
}

void CQorFreeplayRanking::Clear()
{
    mTotal = nullptr;
    mHeader = nullptr;
    mTitle = nullptr;
    mBottom = nullptr;
    for (UIStaticBitmap*& medal : mMedals)
        medal = nullptr;
    mContinue = nullptr;
    UIModalDialog::Clear();
}

void CQorFreeplayRanking::ShowRanking()
{
    HideHudForResult();
    ShowCursorForResult();
    if (mContinue != nullptr)
        mContinue->Show();
    // Points and time are copied once, so Continue enters the same values that were added to the
    // total, whatever the game does meanwhile.
    mPoints = CurrentFreeplayPoints();
    mSeconds = TicksAsSeconds();

    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    BLWString titleBefore;
    BLWString titleAfter;
    int32_t medalsBefore = 0;
    int32_t medalsAfter = 0;
    int32_t total = 0;
    if (progress != nullptr)
    {
        // The old title and medals must be read before the total is raised, or nothing would ever
        // look new. Each call adds the points again, so ShowRanking belongs once to each finished
        // freeplay.
        progress->GetRankTitle(titleBefore, medalsBefore);
        progress->SetRankingTotal(progress->GetRankingTotal() + mPoints.Get());
        total = progress->GetRankingTotal();
        progress->GetRankTitle(titleAfter, medalsAfter);
    }

    if (mTotal != nullptr)
    {
        const StringsMetaList* strings = StringsMetaList::GetInstance();
        const BLWString format = strings != nullptr ? strings->Lookup(BLWString(u"ID_FREEPLAY_RANKING_TOTAL"))
                                                    : BLWString(u"ID_FREEPLAY_RANKING_TOTAL");
        // the text's own "%d" takes the total; the text comes from the
        // string tables and is never used as a format itself
        BLWString text;
        const int32_t length = format.Length();
        int32_t at = -1;
        // The search stops at the first match. For "Total: %d pts" (13 characters) at is 7: Left
        // gives "Total: ", the number follows, and Mid(9, 4) adds " pts". A text without "%d" is
        // shown as it is.
        for (int32_t i = 0; i + 1 < length && at < 0; ++i)
            if (format.GetAt(i) == u'%' && format.GetAt(i + 1) == u'd')
                at = i;
        if (at >= 0)
        {
            text = format.Left(at);
            text += BLWString::Formatted(u"%d", total);
            text += format.Mid(at + 2, length - at - 2);
        }
        else
            text = format;
        mTotal->SetText(text);
    }

    const bool newRank = !(titleBefore == titleAfter);
    const bool newMedal = medalsBefore != medalsAfter;
    // A new rank takes precedence over a medal change, since a rank step may change the medal
    // count as well, even downwards.
    if (mHeader != nullptr)
        mHeader->SetTextId(BLWString(newRank    ? u"ID_FREEPLAY_RANKING_NEW_RANK"
                                     : newMedal ? u"ID_FREEPLAY_RANKING_NEW_MEDAL"
                                                : u"ID_FREEPLAY_RANKING_CURRENT"));
    if (mBottom != nullptr)
    {
        if (newRank)
            mBottom->Show();
        else
            mBottom->Hide();
    }

    // The title must be set before it is measured; without a title widget the medals stay at their
    // layout places.
    float width = 0.0f;
    if (mTitle != nullptr)
    {
        mTitle->SetText(titleAfter);
        width = mTitle->GetTextWidth();
    }
    for (int32_t i = 0; i < kMedals; ++i)
    {
        UIStaticBitmap* medal = mMedals[i];
        if (medal == nullptr)
            continue;
        // The medals move right by the title's width to follow its end: a layout offset of 120 and
        // a title 85 wide give 205.
        medal->SetPosX(mMedalLeft[i] + width, false, true);
        // With two medals, indexes 0 and 1 are shown and index 2 is hidden.
        if (medalsAfter >= i + 1)
            medal->Show();
        else
            medal->Hide();
    }

    // The table is a member because Continue passes it on by reference, and the next step may
    // receive its address.
    LoadFreeplayTable(mTable);
    Show();
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->CancelPendingOrders();
}

bool CQorFreeplayRanking::OnEvent(const UIEvent& event)
{
    if (event.GetSource() != nullptr && event.GetSource() == mContinue && event.GetType() == kUIEventRelease)
    {
        Hide();
        EnterFreeplayHighscores(mTable, mPoints.Get(), mSeconds.Get());
        return true;
    }
    return UIModalDialog::OnEvent(event);
}
