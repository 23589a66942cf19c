#pragma once
// The list of the ten best results of the campaign mission just played
// (the online list after a publish, when its answer carried one), the new
// result highlighted, and the ways on: the main menu, the next mission, or
// after the final mission the campaign's end.
//
// One object for the whole run, attached and hidden by the GUI root with
// the in-game set. Layout
// "base:gui/MissionResult/ShowLocalCampaignHighscore.xml". The result's
// pause lasts until a button resumes the game.

#include "gui/front/QorShowLocalHighscore.h"
#include "ui/UIModalDialog.h"

#include <cstdint>

class UIGeneralButton;
class UIStaticText;

class CQorShowLocalCampaignHighscore : public UIModalDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MissionResult/ShowLocalCampaignHighscore.xml";

    // UIBase
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "CQorShowLocalCampaignHighscore"; }
    // UIDialog
    bool Create() override;

    // Shows the current mission's list (the online one when `online` and
    // the campaign holds a valid one), the row of highlightRank highlighted.
    void ShowList(int32_t highlightRank, bool online);

    const QorHighscoreRows& GetRows() const { return mRows; }
    UIStaticText* GetTitle() const { return mTextTitle; }
    UIGeneralButton* GetMainMenuButton() const { return mBtnMainMenu; }
    UIGeneralButton* GetRerunButton() const { return mBtnRerun; }
    UIGeneralButton* GetContinueButton() const { return mBtnContinue; }
    UIGeneralButton* GetNextMissionButton() const { return mBtnNextMission; }

private:
    void ForgetChildren();
    // After the final mission: the campaign's end of the entry's kind.
    static void EndCampaign();

    UIStaticText* mTextTitle = nullptr;
    UIGeneralButton* mBtnMainMenu = nullptr;
    UIGeneralButton* mBtnRerun = nullptr;
    UIGeneralButton* mBtnContinue = nullptr;
    UIGeneralButton* mBtnNextMission = nullptr;
    QorHighscoreRows mRows;
    UIElement* mBox = nullptr;
};

CQorShowLocalCampaignHighscore& GetQorShowLocalCampaignHighscore();
