#pragma once
// The name entry after a campaign mission whose score made the mission's
// top ten: "Next" stores it in the mission's local list, "Publish" also
// sends it to the online service (not while a cheat is on) and shows the
// online list when the answer carried one.
//
// One object for the whole run, attached and hidden by the GUI root with
// the in-game set. Layout "base:gui/MissionResult/NewCampaignHighscore.xml".

#include "game/missions/EMission.h"
#include "ge_baselib/BLWString.h"
#include "ui/UIModalDialog.h"

#include <cstdint>

class ECampaignHighscores;
class UIGeneralButton;
class UIStaticText;
class UITextEdit;

class CQorNewCampaignHighscore : public UIModalDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MissionResult/NewCampaignHighscore.xml";
    static constexpr int32_t kNameLength = 17;

    // UIBase
    void Update() override;
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "CQorNewCampaignHighscore"; }
    // UIDialog
    bool Create() override;

    // Opens the entry for the running mission's result.
    void ShowNewCampaignHighscore();
    void Next();
    void Publish();

    UITextEdit* GetNameEdit() const { return mEditName; }
    UIGeneralButton* GetNextButton() const { return mBtnNext; }
    UIGeneralButton* GetPublishButton() const { return mBtnPublish; }
    UIStaticText* GetScoreText() const { return mTextScore; }
    bool IsPublishing() const { return mPublishing; }

private:
    void ForgetChildren();
    // Stores the result in the mission's table (saved when it ranked); the
    // rank or 0.
    int32_t StoreResult(const BLWString& name);

    UIStaticText* mTextMessage = nullptr;
    UIStaticText* mTextEnterName = nullptr;
    UIStaticText* mTextScore = nullptr;
    UITextEdit* mEditName = nullptr;
    UIGeneralButton* mBtnNext = nullptr;
    UIGeneralButton* mBtnPublish = nullptr;
    UIElement* mBox = nullptr;
    ECampaignHighscores* mTable = nullptr;
    // the running mission's rating, taken when the entry opens
    MissionRating mRecord;
    bool mPublishing = false;
};

CQorNewCampaignHighscore& GetQorNewCampaignHighscore();
