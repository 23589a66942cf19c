#pragma once
// The campaign high-score page of the front end: the stored top ten of one
// mission with each entry's efficiency and medal, and a back pair to the
// campaign menu. Its decorations and back pair slide in when it opens and
// out before it is detached.
//
// One object for the whole run, opened by the campaign menu through
// ShowForMission. Layout "base:gui/MainMenu/Campaign/campaignhighscore.xml".

#include "game/freeplay/ECampaignHighscores.h"
#include "ge_baselib/BLString.h"
#include "gui/front/QorButtonPair.h"
#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorSlidingDialog.h"

#include <cstdint>

class UIStaticBitmap;
class UIStaticText;

class CQorCampaignHighscore : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MainMenu/Campaign/campaignhighscore.xml";
    static constexpr int32_t kRows = 10;

    struct Row
    {
        UIStaticText* rank = nullptr;
        UIStaticText* name = nullptr;
        UIStaticText* score = nullptr;
        UIStaticText* percent = nullptr;
        UIStaticBitmap* medal = nullptr;
        UIStaticBitmap* bronze = nullptr;
        UIStaticBitmap* silver = nullptr;
        UIStaticBitmap* gold = nullptr;
    };

    // UIBase
    void Update() override;
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "CQorCampaignHighscore"; }
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog: Escape leaves unless the left decoration moves.
    void Close() override;

    // Opens the page on the mission's table (negative: the layout as it is).
    virtual void ShowForMission(int32_t missionIndex);

    void SlideInParts(bool force);
    void SlideOutParts();
    void Fill();

    // The efficiency percentage as the page writes it: "87.50%", "93%",
    // "100%", "120%".
    static BLString FormatPercent(float percent);

    int32_t GetMissionIndex() const { return mMissionIndex; }
    const Row& GetRow(int32_t row) const { return mRows[row]; }
    UIStaticText* GetTitle() const { return mTextTitle; }
    UIDualButton* GetBackButton(bool label) const { return label ? mBack.labelButton : mBack.barButton; }
    UIElement* GetLeftSlider() const { return mSliderLeft; }
    UIElement* GetRightSlider() const { return mSliderRight; }
    bool IsPending() const { return mPending; }

private:
    void ForgetChildren();
    void Leave();

    QorButtonPair mBack{"campaignHighScoreBack", "campaignHighScoreBack2"};
    UIStaticText* mTextTitle = nullptr;
    ECampaignHighscores mTable;
    Row mRows[kRows];
    BLColor mHighlightColor{1.0f, 1.0f, 1.0f, 1.0f};
    BLColor mNormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    UIElement* mSliderLeft = nullptr;
    UIElement* mSliderRight = nullptr;
    float mLeftHomeX = 0.0f;
    float mRightHomeX = 0.0f;
    float mButtonWidth = 0.0f;
    float mPanelWidth = 0.0f;
    int32_t mMissionIndex = 0;
    UIElement* mPendingButton = nullptr;
    bool mPending = false;
    UIElement* mBmpDownLeft = nullptr;
    UIElement* mBmpMissionSelect = nullptr;
    // the background layer is held while the page is open
    CQorBackgroundHold mBackgroundHold;
};

CQorCampaignHighscore& GetQorCampaignHighscore();
