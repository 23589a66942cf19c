#pragma once
// The campaign screen of the front end: continue the campaign, start a new
// one, start any unlocked mission of the list, open a mission's high
// scores or the load and save menu. One object for the whole run, opened
// by the main menu.
//
// As in the main menu, a click records the pending bar button and slides
// the buttons out; Update acts once the lower-left decoration rests. A
// mission is never loaded here: the menus close and the mission's index
// goes into the game controller's start request, which its next frame
// hands to the campaign.
//
// A new campaign over existing progress asks first; the answer counts only
// when the notice's owner is this menu and its own question is pending
// (another question's OK, such as the quit question's, starts nothing).

#include "gui/front/QorButtonPair.h"
#include "gui/front/QorMenuPage.h"

#include <cstdint>

class CQorMainMenuVideo;
class CQorNotice;
class UIDualButton;
class UIQorMissionList;
struct ECampaignMissionEntry;

class CQorCampaignMenu : public CQorMenuPage
{
public:
    static constexpr const char* kLayout = "base:gui/MainMenu/Campaign/campaignmenu.xml";

    enum PairIndex : int32_t
    {
        kBack,
        kContinue,
        kNewCampaign,
        kStartMission,
        kPlusaraMissions,
        kNormalMissions,
        kLoadSave,
        kHighscores,
        kPairCount,
    };

    // UIBase
    void Update() override;
    bool OnEvent(const UIEvent& event) override;
    void Clear() override;
    const char* GetClassName() const override { return "CQorCampaignMenu"; }
    // UIElement
    void Attach(UIContainer* container) override;
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog: Escape goes back unless both decorations animate.
    void Close() override;

    void SlideButtonsIn(bool force);
    void SlideButtonsOut() override;
    // Resets the shown set's progress and starts at the beginning: the
    // tutorial when it was not started yet and is enabled, else the next
    // mission.
    void StartNewCampaign();
    // Closes the menus and puts the mission into the start request.
    void StartCampaignMission(const ECampaignMissionEntry* mission, bool flag);

    UIDualButton* GetButton(PairIndex pair, bool label) const
    {
        return label ? mPairs[pair].labelButton : mPairs[pair].barButton;
    }
    UIQorMissionList* GetList() const { return mList; }
    int32_t GetFillResult() const { return mFillResult; }
    bool IsQuestionPending() const { return mQuestionPending; }

private:
    using Pair = QorButtonPair;

    void ForgetChildren();
    int32_t PairOf(const UIBase* element) const;
    void BeginSlideOut(PairIndex pair);
    void ActOnPendingButton();
    static CQorNotice* Notice();

    Pair mPairs[kPairCount] = {
        {"campaignBack", "campaignBack2"},
        {"continuecampaign", "continuecampaign2"},
        {"newcampaign", "newcampaign2"},
        {"startmission", "startmission2"},
        {"campaignplusaramissions", "campaignplusaramissions2"},
        {"campaignnormalmissions", "campaignnormalmissions2"},
        {"loadsavegame", "loadsavegame2"},
        {"highscores", "highscores2"},
    };
    UIQorMissionList* mList = nullptr;
    UIElement* mMissionSelect = nullptr;
    float mMissionSelectHomeX = 0.0f;
    int32_t mFillResult = -1;
    bool mPlusaraSet = false;
    // our own new-campaign question is on the notice
    bool mQuestionPending = false;
};

// The one campaign menu of the run.
CQorCampaignMenu& GetQorCampaignMenu();
