#pragma once
// The list of the ten best results after a freeplay game: the local list
// of the map, sub-mode and player count (or the online one after a
// publish), the new result's row in the highlight colour, and the ways on:
// the main menu or a new freeplay game.
//
// One object for the whole run, attached and hidden by the GUI root with
// the in-game set. Layout "base:gui/MissionResult/ShowLocalHighscore.xml".
//
// QorHighscoreRows is the ten rows both result lists share: containers
// "player0" to "player9", each with "textRank", "textName", "textScore",
// "textTime" and "textDate", and the two colours of the defines
// "defNormalColor" and "defHLColor".

#include "ge_baselib/BLColor.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/ProtectedInt.h"
#include "ui/UIModalDialog.h"

#include <cstdint>

class EHighscores;
class UIContainer;
class UIGeneralButton;
class UIStaticBitmap;
class UIStaticText;
struct EHighscoreEntry;

struct QorHighscoreRows
{
    static constexpr int32_t kRows = 10;
    static constexpr int32_t kTexts = 5;
    enum Text : int32_t
    {
        kRank,
        kName,
        kScore,
        kTime,
        kDate,
    };

    // Finds the rows in the dialog and reads the two colours (white until a
    // define gives one).
    void Find(UIContainer& dialog);
    void Forget();
    // Row i shows entry i of the `count` entries that `entry` hands out,
    // the row of highlightRank (1 to 10; anything else: none) in the
    // highlight colour; rows past the entries hide.
    template <typename Table>
    void Fill(const Table* table, int32_t highlightRank)
    {
        const int32_t count = table != nullptr ? table->GetCount() : 0;
        for (int32_t i = 0; i < kRows; ++i)
            FillRow(i, i < count ? &table->GetEntry(i) : nullptr, highlightRank);
    }
    void FillRow(int32_t row, const EHighscoreEntry* entry, int32_t highlightRank);

    UIStaticText* texts[kRows][kTexts] = {};
    BLColor highlight{1.0f, 1.0f, 1.0f, 1.0f};
    BLColor normal{1.0f, 1.0f, 1.0f, 1.0f};
};

// The "textcolor" of the define in the dialog; false (colour unchanged)
// without one.
bool ReadDefineColor(UIContainer& dialog, const char* define, BLColor& color);

class CQorShowLocalHighscore : public UIModalDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MissionResult/ShowLocalHighscore.xml";
    static constexpr const char* kBackground = "base:gui/MissionResult/ui_mission-success06.dds";
    static constexpr const char* kBackgroundMultiplayer = "base:gui/MissionResult/ui_mission-success07.dds";
    // the achievements of a new first place: endless, other sub-modes
    static constexpr int32_t kFirstPlaceEndless = 19;
    static constexpr int32_t kFirstPlaceChallenge = 22;

    // UIBase
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "CQorShowLocalHighscore"; }
    // UIDialog
    bool Create() override;

    // Shows the table (null: all rows hidden) with the row of highlightRank
    // (0 or -1: none) highlighted; points and seconds go on to the publish
    // question.
    void ShowList(const EHighscores* table, int32_t highlightRank, int32_t points, int32_t seconds);

    // The title's text ids for the sub-mode, player count and map number.
    static BLString KindTextId(int32_t subMode, int32_t players);
    static BLString MapTextId(int32_t mapNumber);

    const QorHighscoreRows& GetRows() const { return mRows; }
    UIStaticText* GetTitle() const { return mTextTitle; }
    UIGeneralButton* GetMainMenuButton() const { return mBtnMainMenu; }
    UIGeneralButton* GetContinueButton() const { return mBtnContinue; }
    UIGeneralButton* GetNewGameButton() const { return mBtnNewGame; }
    UIStaticBitmap* GetBackground() const { return mBackground; }

private:
    void ForgetChildren();

    UIStaticText* mTextTitle = nullptr;
    UIGeneralButton* mBtnMainMenu = nullptr;
    UIGeneralButton* mBtnContinue = nullptr;
    UIGeneralButton* mBtnNewGame = nullptr;
    QorHighscoreRows mRows;
    UIElement* mBox = nullptr;
    UIStaticBitmap* mBackground = nullptr;
    ProtectedInt mPoints;
    ProtectedInt mSeconds;
};

CQorShowLocalHighscore& GetQorShowLocalHighscore();

// The high-score entries, lists and pages and the achievements page go to
// the GUI root (a dialog handed in already, such as a test's, stays).
void HandInHighscoreDialogs();
// The freeplay result dialogs' step into the entry, the list and the
// freeplay high-score page, and the lobby finish's published score to the
// online request; emptied when the interface goes.
void InstallHighscoreHooks();
void RemoveHighscoreHooks();
bool HighscoreHooksInstalled();
