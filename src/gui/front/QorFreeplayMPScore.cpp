/*
 * Ranks the connected players of a network freeplay by stars and fills one row for each.
 * ShowScores keeps the table, points and play time because the high scores need them only later,
 * when OnEvent sees the release of Continue. The ranking lives in mSlots and mRowCount, which lead
 * from a displayed row to a player slot, both while the rows are filled and in GetRowSlot. Create
 * binds the row elements beforehand; those it does not find stay null and are skipped.
 */
#include "gui/front/QorFreeplayMPScore.h"

#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "gui/front/QorFreeplayResult.h"
#include "ui/UIEvents.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

namespace
{

void SetNumber(UIStaticText* text, const char16_t* format, int32_t value)
{
    if (text != nullptr)
        text->SetText(BLWString::Formatted(format, value));
}

} // namespace

bool CQorFreeplayMPScore::Create()
{
    if (!Load(kLayout))
        return false;
    for (int32_t i = 0; i < kRows; ++i)
    {
        Row& row = mRows[i];
        const BLString id = BLString::Formatted("player%d", i);
        auto* container = FindChildAs<UIContainer>(*this, id.GetText());
        row.row = container;
        if (container == nullptr)
            continue;
        row.rank = FindChildAs<UIStaticText>(*container, "textRank");
        row.name = FindChildAs<UIStaticText>(*container, "textName");
        row.medal = FindChildAs<UIStaticText>(*container, "textMedal");
        row.stars = FindChildAs<UIStaticText>(*container, "textStars");
        row.starBitmap = FindChildAs<UIStaticBitmap>(*container, "bmpStar");
        row.medalBitmap = FindChildAs<UIStaticBitmap>(*container, "bmpMedal");
    }
    mContinue = FindChildAs<UIElement>(*this, "btnContinue");
    mBox = FindChildAs<UIElement>(*this, "box");
    if (auto* frame = FindChildAs<UIElement>(*this, "FreeplayMPScore"))
        frame->CenterOnScreen();
    return true;
}

void CQorFreeplayMPScore::Clear()
{
    for (Row& row : mRows)
        row = Row();
    mContinue = nullptr;
    mBox = nullptr;
    UINonModalDialog::Clear();
}

int32_t CQorFreeplayMPScore::GetRowSlot(int32_t row) const
{
    // Entries past mRowCount can be left from an earlier, fuller board, so the count is the limit
    // and not kRows.
    return row >= 0 && row < mRowCount ? mSlots[row] : -1;
}

void CQorFreeplayMPScore::ShowScores(const EHighscores& table, int32_t points, int32_t seconds)
{
    Show();
    mPoints = points;
    mSeconds = seconds;
    mTable = table;

    QOR::Game* game = QOR::Game::GetInstance();
    // four passes, each taking the connected slot not yet listed with the
    // most stars; the lower slot wins among equals
    bool listed[kRows] = {false, false, false, false};
    mRowCount = 0;
    for (int32_t pass = 0; pass < kRows && game != nullptr; ++pass)
    {
        int32_t best = -1;
        int32_t bestStars = 0;
        for (int32_t slot = 0; slot < kRows; ++slot)
        {
            const EPlayerInfo* player = game->GetPlayerSlot(slot);
            if (player == nullptr || !player->IsConnected() || listed[slot])
                continue;
            // The first free slot is taken even with no stars; after that only a strictly higher
            // count replaces it. Stars of 2, 5, 5 and 1 in slots 0 to 3 list the slots as 1, 2, 0,
            // 3.
            if (best < 0 || player->GetStars() > bestStars)
            {
                best = slot;
                bestStars = player->GetStars();
            }
        }
        if (best < 0)
            break;
        listed[best] = true;
        mSlots[mRowCount++] = best;
    }

    const EFreeplay* freeplay = EFreeplay::GetController();
    // Falls back to 3 without a controller or with a value of 0 or less, which also keeps the
    // medal division below from a zero divisor.
    const int32_t starsPerMedal =
        freeplay != nullptr && freeplay->GetMedalStars() > 0 ? freeplay->GetMedalStars() : 3;
    for (int32_t i = 0; i < kRows; ++i)
    {
        Row& row = mRows[i];
        // Without a game mRowCount is 0, so all rows are hidden here and the game pointer is not
        // used below.
        if (i >= mRowCount)
        {
            if (row.row != nullptr)
                row.row->Hide();
            continue;
        }
        const int32_t slot = mSlots[i];
        const EPlayerInfo* player = game->GetPlayerSlot(slot);
        if (slot == game->GetActingPlayerIndex())
            mLocalRow = i;
        if (row.row != nullptr)
            row.row->Show();
        SetNumber(row.rank, u"%d", i + 1);
        if (row.name != nullptr)
            row.name->SetText(player->GetName());
        // Whole medals only: 7 stars at 3 per medal show 2x, while the star text still shows the
        // full 7x.
        SetNumber(row.medal, u"%dx", player->GetStars() / starsPerMedal);
        SetNumber(row.stars, u"%dx", player->GetStars());
    }
    BringToFront();

    // Sub-mode 3 unlocks the endless and 4 the challenge achievement. A tie for first place counts
    // only when the local player holds the lower slot, since that slot is listed first.
    const int32_t subMode = freeplay != nullptr ? freeplay->GetSubMode() : -1;
    if (mRowCount == kRows && mLocalRow == 0 && (subMode == 3 || subMode == 4))
        EFreeplay::UnlockAchievement(subMode == 3 ? kEndlessAchievement : kChallengeAchievement);
}

bool CQorFreeplayMPScore::OnEvent(const UIEvent& event)
{
    if (event.GetSource() != nullptr && event.GetSource() == mContinue && event.GetType() == kUIEventRelease)
    {
        Hide();
        EnterLocalHighscores(mTable, mPoints, mSeconds);
        return true;
    }
    return UINonModalDialog::OnEvent(event);
}
