#pragma once
// The dialog that follows a won campaign mission that earned a medal: the
// score, the medal as a slowly turning 3-D model, its name, the score
// limits of gold, silver and bronze for the mission, the supervisor's award
// clip, the medal achievements, and the way on to the campaign high scores.
// The GUI root makes it with the in-game set.
//
// The medal model is an engine entity placed far out of sight; the dialog
// removes it again when it hides or shows the next medal.

#include "game/missions/EMission.h"
#include "gui/front/QorSlidingDialog.h"

namespace kit
{
class Entity;
}
class UIEntityPreview;
class UIStaticBitmap;
class UIStaticText;
class UIStaticVideo;

class CQorMedalReward : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MissionResult/MedalReward.xml";
    static constexpr const char* kEntityClass = "BaseGameEntity_cl";
    static constexpr const char* kGoldModel = "mod:Models/Objects/Misc/medal_gold.MODEL";
    static constexpr const char* kSilverModel = "mod:Models/Objects/Misc/medal_silver.MODEL";
    static constexpr const char* kBronzeModel = "mod:Models/Objects/Misc/medal_bronze.MODEL";
    // Where the medal entity waits, out of every camera's sight.
    static constexpr float kOutOfSight = -100000.0f;
    // The best score above which a mission counts for the points
    // achievement.
    static constexpr int32_t kHighScore = 110000;

    // The latest made dialog is the one the succeeded dialog opens.
    CQorMedalReward();
    ~CQorMedalReward() override;
    static CQorMedalReward* GetInstance();

    const char* GetClassName() const override { return "CQorMedalReward"; }
    void Clear() override;
    void Hide() override;
    bool Create() override;
    void SnapClosed() override;
    bool OnEvent(const UIEvent& event) override;

    // Shows the result of a won mission (the record's seven values).
    virtual void ShowMedal(float persons, float damage, float time, float efficiency, float minutes,
                           int32_t score, int32_t medal);

    // Thousands separators "." put into a decimal number: 1234 becomes
    // 1.234, 1234567 becomes 1.234.567; at most two are put in. A leading
    // minus sign is not counted as a digit.
    static void FormatThousands(BLWString& text);
    // "%d" with separators, a space and the points label.
    static BLWString FormatScore(int32_t score);
    // The medal achievements the base missions' medals and scores earn,
    // each unlocked and announced once.
    static void CheckMedalAchievements();

    const MissionRating& GetResult() const { return mResult; }
    kit::Entity* GetMedalEntity() const { return mMedalEntity; }
    UIEntityPreview* GetPreview() const { return m3DMedal; }
    UIStaticVideo* GetVideo() const { return mVideo; }

private:
    void RemoveMedalEntity();

    UIElement* mBtnContinue = nullptr;
    UIStaticBitmap* mBmpBackground = nullptr;
    UIStaticText* mTextScore = nullptr;
    UIStaticText* mTextRequiredGold1 = nullptr;
    UIStaticText* mTextRequiredSilver1 = nullptr;
    UIStaticText* mTextRequiredBronze1 = nullptr;
    UIStaticText* mTextRequiredGold2 = nullptr;
    UIStaticText* mTextRequiredSilver2 = nullptr;
    UIStaticText* mTextRequiredBronze2 = nullptr;
    UIStaticText* mTextRewardDesc = nullptr;
    UIEntityPreview* m3DMedal = nullptr;
    UIStaticVideo* mVideo = nullptr;
    MissionRating mResult;
    kit::Entity* mMedalEntity = nullptr;
};
