/*
 * Fills the highscore rows, runs the freeplay result list and connects the highscore dialogs to
 * the game code. HandInHighscoreDialogs registers the dialogs under their global ids and then
 * installs hooks, through which the freeplay step opens them without knowing their classes.
 * ShowList stores the result, builds the title and fills the rows; a button's release later hides
 * the list and leaves through highscoreexits. The row helper keeps bare pointers into a dialog's
 * layout, so Find must run after the layout is loaded and Forget before it is cleared.
 */
#include "gui/front/QorShowLocalHighscore.h"

#include "game/controller/Game.h"
#include "game/freeplay/EAchievements.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EHighscores.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAchievementWindow.h"
#include "gui/front/QorAchievements.h"
#include "gui/front/QorCampaignHighscore.h"
#include "gui/front/QorFreeplayHighscore.h"
#include "gui/front/QorFreeplayResult.h"
#include "gui/front/QorLobbyFinish.h"
#include "gui/front/QorNewCampaignHighscore.h"
#include "gui/front/QorNewHighscore.h"
#include "gui/front/QorNewHighscoreRequest.h"
#include "gui/front/QorShowLocalCampaignHighscore.h"
#include "gui/front/QorShowLocalHighscoreExits.h"
#include "ui/UIContainer.h"
#include "ui/UIDefine.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <cstdio>
#include <utility>

namespace
{

// The order must match the values array in FillRow, as both are indexed by the same column number.
const char* const kRowTexts[QorHighscoreRows::kTexts] = {"textRank", "textName", "textScore", "textTime",
                                                         "textDate"};

void SetVisible(UIElement* element, bool visible)
{
    if (element == nullptr)
        return;
    if (visible)
        element->Show();
    else
        element->Hide();
}

// An empty id gives empty text without a lookup, which leaves that part of a title blank for an
// unknown map or mode.
BLWString Localised(const BLString& id)
{
    return id.IsEmpty() ? BLWString() : StringsMetaList::GetInstance()->Lookup(BLWString(id.GetText()));
}

} // namespace

// The colour is written only when the define and its "textcolor" attribute both exist; otherwise
// it keeps its value and the result is false.
bool ReadDefineColor(UIContainer& dialog, const char* define, BLColor& color)
{
    const UIDefine* found = dialog.FindDefine(BLString(define), false);
    const char16_t* value = found != nullptr ? found->GetAttribute(u"textcolor") : nullptr;
    if (value == nullptr)
        return false;
    color.FromString(value);
    return true;
}

void QorHighscoreRows::Find(UIContainer& dialog)
{
    // Old pointers go first, because a row missing from this layout is skipped below and would
    // otherwise keep its earlier cells.
    Forget();
    for (int32_t i = 0; i < kRows; ++i)
    {
        // The ids count from "player0". The buffer holds any int: 6 letters, at most 11 characters
        // of number and the terminator make 18.
        char id[24];
        std::snprintf(id, sizeof(id), "player%d", i);
        auto* row = FindChildAs<UIContainer>(dialog, id);
        for (int32_t t = 0; t < kTexts && row != nullptr; ++t)
            texts[i][t] = FindChildAs<UIStaticText>(*row, kRowTexts[t]);
    }
    // The results are ignored on purpose of the fallback: without a define, the colour set before
    // stays in use.
    ReadDefineColor(dialog, "defHLColor", highlight);
    ReadDefineColor(dialog, "defNormalColor", normal);
}

void QorHighscoreRows::Forget()
{
    for (auto& row : texts)
        for (UIStaticText*& text : row)
            text = nullptr;
}

// Writes one entry into the cells of a row, or hides the cells when there is no entry. The row
// counts from 0 but highlightRank from 1, so rank 3 highlights row 2, and rank 0 highlights
// nothing. The row's position decides this, not the rank stored in the entry.
void QorHighscoreRows::FillRow(int32_t row, const EHighscoreEntry* entry, int32_t highlightRank)
{
    UIStaticText* const* cells = texts[row];
    if (entry == nullptr)
    {
        for (int32_t t = 0; t < kTexts; ++t)
            SetVisible(cells[t], false);
        return;
    }
    const BLColor& color = row + 1 == highlightRank ? highlight : normal;
    BLWString time;
    BLWString date;
    entry->FormatPlayTime(time);
    entry->FormatDate(date);
    const BLWString values[kTexts] = {BLWString::Formatted(u"%d", entry->mRank), entry->mName,
                                      HighscoreNumberText(entry->mScore), time, date};
    for (int32_t t = 0; t < kTexts; ++t)
    {
        if (cells[t] == nullptr)
            continue;
        cells[t]->SetTextColor(color);
        cells[t]->SetText(values[t]);
        // Needed because an earlier fill without an entry may have hidden this cell.
        cells[t]->Show();
    }
}

CQorShowLocalHighscore& GetQorShowLocalHighscore()
{
    static CQorShowLocalHighscore dialog;
    return dialog;
}

void HandInHighscoreDialogs()
{
    // Building this table calls each getter, so every dialog object listed exists from here on,
    // whether or not it gets registered below.
    const std::pair<QorGlobal, UIElement*> dialogs[] = {
        {QorGlobal::kNewHighscore, &GetQorNewHighscore()},
        {QorGlobal::kNewCampaignHighscore, &GetQorNewCampaignHighscore()},
        {QorGlobal::kShowLocalHighscore, &GetQorShowLocalHighscore()},
        {QorGlobal::kShowLocalCampaignHighscore, &GetQorShowLocalCampaignHighscore()},
        {QorGlobal::kFreeplayHighscore, &GetQorFreeplayHighscore()},
        {QorGlobal::kCampaignHighscore, &GetQorCampaignHighscore()},
        {QorGlobal::kAchievements, &GetQorAchievements()},
    };
    for (const auto& [id, dialog] : dialogs)
    {
        // A dialog already registered under the id is kept, so a repeated call replaces none. The
        // hooks, however, are installed again each time.
        if (QORInterface::GetGlobalDialog(id) == nullptr)
            QORInterface::SetGlobalDialog(id, dialog);
    }
    InstallHighscoreHooks();
}

void InstallHighscoreHooks()
{
    // Each hook looks its dialog up when it is called, not now, so it follows later changes of the
    // registration. The dynamic_cast yields null for an absent dialog or one of another class, and
    // the hook then does nothing.
    FreeplayHighscoreStep& step = GetFreeplayHighscoreStep();
    step.showNewHighscore = [](EHighscores* table, int32_t points, int32_t seconds, bool publishOnly)
    {
        if (auto* entry =
                dynamic_cast<CQorNewHighscore*>(QORInterface::GetGlobalDialog(QorGlobal::kNewHighscore)))
            entry->ShowNewHighscore(table, points, seconds, publishOnly);
    };
    step.showLocalList = [](EHighscores& table, int32_t highlightRank, int32_t points, int32_t seconds)
    {
        if (auto* list = dynamic_cast<CQorShowLocalHighscore*>(
                QORInterface::GetGlobalDialog(QorGlobal::kShowLocalHighscore)))
            list->ShowList(&table, highlightRank, points, seconds);
    };
    step.showFreeplayHighscores = [](int32_t mapNumber, int32_t players, int32_t mode)
    {
        if (auto* page = dynamic_cast<CQorFreeplayHighscore*>(
                QORInterface::GetGlobalDialog(QorGlobal::kFreeplayHighscore)))
            page->ShowFor(mapNumber, players, mode);
    };
    GetOnlineScoreHooks().publishScore = [](const BLString& score) { SendFreeplayHighscoreRequest(score); };
}

void RemoveHighscoreHooks()
{
    // Assigning a fresh step resets all of its members, whereas only publishScore is cleared among
    // the online hooks.
    GetFreeplayHighscoreStep() = FreeplayHighscoreStep();
    GetOnlineScoreHooks().publishScore = nullptr;
}

bool HighscoreHooksInstalled()
{
    const FreeplayHighscoreStep& step = GetFreeplayHighscoreStep();
    // True only when all four hooks are set; a partial set counts as not installed.
    return step.showNewHighscore && step.showLocalList && step.showFreeplayHighscores &&
           GetOnlineScoreHooks().publishScore;
}

// Picks the text id of the ranking's kind. The multiplayer modes 3 and 4 append the player count,
// with 2 as the least: mode 3 with 1 player ends in "_2", with 3 players in "_3". Other modes
// without a case give an empty id.
BLString CQorShowLocalHighscore::KindTextId(int32_t subMode, int32_t players)
{
    char id[64];
    switch (subMode)
    {
    case 0:
        return BLString("ID_SINGLEPLAYER_RANKING_FREEPLAY");
    case 1:
        return BLString("ID_SINGLEPLAYER_RANKING_CHALLENGE");
    case 3:
        std::snprintf(id, sizeof(id), "ID_MULTIPLAYER_RANKING_FREEPLAY_%d", players < 2 ? 2 : players);
        return BLString(id);
    case 4:
        std::snprintf(id, sizeof(id), "ID_MULTIPLAYER_RANKING_CHALLENGE_%d", players < 2 ? 2 : players);
        return BLString(id);
    default:
        return BLString();
    }
}

// Maps 4 and 5 break the numbering pattern of the first three, so the ids are listed one by one.
// Any other number, such as the 0 used without a game, gives an empty id.
BLString CQorShowLocalHighscore::MapTextId(int32_t mapNumber)
{
    switch (mapNumber)
    {
    case 1:
        return BLString("ID_FP_TITLE_MAP1");
    case 2:
        return BLString("ID_FP_TITLE_MAP2");
    case 3:
        return BLString("ID_FP_TITLE_MAP3");
    case 4:
        return BLString("ID_FP_TITLE_MAP_PLUSARA_1");
    case 5:
        return BLString("ID_FP_TITLE_MAP_4200");
    default:
        return BLString();
    }
}

bool CQorShowLocalHighscore::Create()
{
    if (!Load(kLayout))
        return false;
    mTextTitle = FindChildAs<UIStaticText>(*this, "textTitle");
    mBtnMainMenu = FindChildAs<UIGeneralButton>(*this, "btnMainMenu");
    mBtnContinue = FindChildAs<UIGeneralButton>(*this, "btnContinue");
    mBtnNewGame = FindChildAs<UIGeneralButton>(*this, "btnNewFPGame");
    mRows.Find(*this);
    mBox = FindChildAs<UIElement>(*this, "box");
    mBackground = FindChildAs<UIStaticBitmap>(*this, "bmpBackground");
    if (auto* frame = FindChildAs<UIElement>(*this, "ShowLocalHighscore"))
        frame->CenterOnScreen();
    return true;
}

void CQorShowLocalHighscore::ForgetChildren()
{
    mTextTitle = nullptr;
    mBtnMainMenu = nullptr;
    mBtnContinue = nullptr;
    mBtnNewGame = nullptr;
    mRows.Forget();
    mBox = nullptr;
    mBackground = nullptr;
}

void CQorShowLocalHighscore::Clear()
{
    // As the child pointers are not owned, they are dropped before the base class clears the
    // dialog.
    ForgetChildren();
    UIModalDialog::Clear();
}

void CQorShowLocalHighscore::ShowList(const EHighscores* table, int32_t highlightRank, int32_t points,
                                      int32_t seconds)
{
    // Kept for OnEvent, which hands both numbers to AskPublish after this call has long returned.
    mPoints.Set(points);
    mSeconds.Set(seconds);
    const EFreeplay* freeplay = EFreeplay::GetController();
    // Without a freeplay controller the mode is -1, which counts as not multiplayer and has no
    // kind text.
    const int32_t subMode = freeplay != nullptr ? freeplay->GetSubMode() : -1;
    const bool multiplayer = subMode == 3 || subMode == 4;
    QOR::Game* game = QOR::Game::GetInstance();
    const int32_t players = game != nullptr ? game->CountPlayers() : 1;
    const int32_t map = game != nullptr ? game->GetFreeplayMap() : 0;

    if (mTextTitle != nullptr)
    {
        // For map 2, mode 3 and 3 players this joins the texts of ID_FP_TITLE_MAP2 and
        // ID_MULTIPLAYER_RANKING_FREEPLAY_3 with a space.
        BLWString title = Localised(MapTextId(map));
        title += u" ";
        title += Localised(KindTextId(subMode, players));
        mTextTitle->SetText(title);
    }
    SetVisible(mBtnMainMenu, true);
    SetVisible(mBtnContinue, false);
    SetVisible(mBtnNewGame, !multiplayer);
    if (mBackground != nullptr)
        mBackground->SetBitmap(BLWString(multiplayer ? kBackgroundMultiplayer : kBackground), false);
    mRows.Fill(table, highlightRank);

    Show();
    if (game != nullptr)
        game->CancelPendingOrders();
    BringToFront();

    // a new first place outside multiplayer earns its achievement once
    if (highlightRank == 1 && !multiplayer)
    {
        // Mode 0 selects the endless achievement; any other mode that gets here selects the
        // challenge one.
        const int32_t achievement = subMode == 0 ? kFirstPlaceEndless : kFirstPlaceChallenge;
        EAchievements* achievements = EAchievements::GetInstance();
        // The check keeps the popup from appearing again for an achievement already held.
        // Unlocking does not depend on the popup window, which may be absent.
        if (achievements != nullptr && !achievements->IsUnlocked(achievement))
        {
            achievements->Unlock(achievement);
            if (CQorAchievementWindow* popup = CQorAchievementWindow::GetInstance())
                popup->ShowAchievement(achievement);
        }
    }
}

bool CQorShowLocalHighscore::OnEvent(const UIEvent& event)
{
    const UIBase* source = event.GetSource();
    // The null check also keeps a missing button, whose pointer is null, from matching an event
    // without a source.
    if (source != nullptr && event.GetType() == kUIEventRelease)
    {
        if (source == mBtnMainMenu)
        {
            Hide();
            highscoreexits::QuitFreeplay(false);
            return true;
        }
        if (source == mBtnNewGame)
        {
            Hide();
            // The same exit as for the main menu; only the flag tells it that a new game is
            // wanted.
            highscoreexits::QuitFreeplay(true);
            return true;
        }
        if (source == mBtnContinue)
        {
            Hide();
            highscoreexits::AskPublish(mPoints.Get(), mSeconds.Get());
            return true;
        }
    }
    return UIModalDialog::OnEvent(event);
}
