#pragma once
// The popup that announces an achievement the moment it is unlocked: its
// picture and name, for ten seconds or until Cancel. Announcements that
// arrive while it shows wait in a queue and follow one after the other.
// A running mission is paused while the popup shows and resumed when it
// closes (whether or not it was paused before), and the mission is told.
//
// Made on the heap with the in-game set and reached through GetInstance.
// Layout "base:gui/AchievementWindow/achievementwindow.xml".

#include "ge_baselib/BLWString.h"
#include "gui/front/QorSlidingDialog.h"

#include <cstdint>
#include <deque>

class UIGeneralButton;
class UIStaticBitmap;
class UIStaticText;

class CQorAchievementWindow : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/AchievementWindow/achievementwindow.xml";
    static constexpr float kShowSeconds = 10.0f;

    CQorAchievementWindow();
    ~CQorAchievementWindow() override;
    CQorAchievementWindow(const CQorAchievementWindow&) = delete;
    CQorAchievementWindow& operator=(const CQorAchievementWindow&) = delete;

    // The popup of the in-game set; null while none is made.
    static CQorAchievementWindow* GetInstance();

    // UIBase
    void Update() override;
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "UINonModalDialog"; }
    // UIElement
    void Detach() override;
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog
    void ShowInstantly() override;

    // Announces the achievement (0 to 37); queued while one shows.
    void ShowAchievement(int32_t index);
    // The next queued achievement, or closes.
    void Next();

    // "base:gui/MainMenu/Achievements/achievement_NN.dds" of index + 1.
    static BLWString PictureFor(int32_t index);

    // The mission hooks' achievement-window entries point at this popup.
    void InstallMissionHooks();
    static void RemoveMissionHooks();
    // A popup is made and the three entries are filled.
    static bool MissionHooksInstalled();

    bool IsShowing() const { return IsAttached(); }
    size_t GetQueueLength() const { return mQueue.size(); }
    float GetShownTime() const { return mShownTime; }
    UIStaticBitmap* GetPicture() const { return mPicture; }
    UIStaticText* GetText() const { return mText; }
    UIGeneralButton* GetCancelButton() const { return mCancel; }

private:
    void SetAchievement(int32_t index);
    void ForgetChildren();

    UIElement* mFrame = nullptr;
    UIGeneralButton* mCancel = nullptr;
    UIStaticText* mText = nullptr;
    UIStaticBitmap* mPicture = nullptr;
    float mShownTime = 0.0f;
    std::deque<int32_t> mQueue;
};
