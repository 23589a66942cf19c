#pragma once
// The dialog that ends a won campaign mission: the mission's rating (time,
// person damage, property damage, efficiency), the better results stored in
// the campaign progress, the supervisor's clip and the way on to the medal
// reward and the campaign high scores. One object for the whole run; the
// GUI root attaches it with the in-game set and hides it again.
//
// The game controller's tick asks for it (RequestShow) when the running
// mission is won; it opens at the next frame after the HUD base window has
// ended its slide. While it shows, the game is paused and the message
// ticker runs in the dialog's own box.
//
// The helpers below are shared with the failed dialog and the medal reward.

#include "game/missions/EMission.h"
#include "gui/front/QorSlidingDialog.h"

#include <functional>

class UIStaticBitmap;
class UIStaticText;
class UIStaticVideo;

namespace qorresult
{

inline constexpr const char* kIconBad = "base:gui/MissionResult/ui_ico-mission-bad.dds";
inline constexpr const char* kIconMedium = "base:gui/MissionResult/ui_ico-mission-medium.dds";
inline constexpr const char* kIconGood = "base:gui/MissionResult/ui_ico-mission-good.dds";
inline constexpr const char* kDefaultCursor = "base:gui/icons/cursor/default.dds";
// Simulation ticks in a second.
inline constexpr int32_t kTicksPerSecond = 20;

// The evaluation icon of a rating (clamped to 0..1).
const char* RatingIcon(float rating);
// "%02d:%02d:%02d" of the seconds the ticks make.
BLWString FormatTime(int32_t ticks);
// The efficiency (1.0 = 100 %) as a percentage: no decimals from 1.0 up,
// two below.
BLWString FormatEfficiency(float efficiency);

// The supervisor's clip in a dialog's video element: the clip in the
// player's language, else the voice sample over one of the generic clips
// for the sample's length. With `checkUnknown` the name "UNKNOWN" plays
// nothing; with `announce` the name goes to the message ticker in white
// first.
void PlaySupervisorClip(UIStaticVideo* video, const BLWString& name, bool checkUnknown, bool announce);

// The message ticker taken over by a result dialog: bound to the dialog's
// box, the supervisor player stopped, the ticker emptied and idle.
void TakeTicker(UIContainer* dialog);
// The ticker back in the objectives window, the supervisor player stopped,
// the ticker emptied.
void ReturnTicker();
// The dialog's video stopped when it plays and hidden when visible.
void StopVideo(UIStaticVideo* video);
// The HUD base window hidden; the cursor free, with its default picture.
void ClearScreenForResult();
bool IsBaseWindowSliding();

// The campaign progress of the current mission raised by a won mission's
// result: only a better score is stored (score, efficiency as a
// percentage, and the medal when the stored one is 0 or not better), and
// then saved. False when nothing was stored.
bool StoreBetterResult(const MissionRating& result);

// The dialogs that follow a result and are made by other parts of the
// GUI: the new campaign high score for the current mission (the score
// qualifies), the current mission's campaign high-score list with a
// highlighted rank (-1 none), and the transport menu of a mission. Their
// owners fill these in; an empty entry is skipped.
struct ResultHooks
{
    std::function<void()> showNewCampaignHighscore;
    std::function<void(int32_t rank)> showLocalCampaignHighscore;
    std::function<void(int32_t missionIndex)> openTransportMenu;
};
ResultHooks& GetResultHooks();

// After a result with no medal to show: the new campaign high score when
// the score qualifies for the current mission's table, else the table
// itself without a highlighted row.
void OpenCampaignHighscores(int32_t score);
// A repeated transport mission: its transport menu, else the start
// request.
void OpenTransportMenu(int32_t missionIndex);

} // namespace qorresult

class CQorMissionSucceeded : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MissionResult/MissionSucceeded.xml";

    const char* GetClassName() const override { return "CQorMissionSucceeded"; }
    void Update() override;
    void Clear() override;
    void Hide() override;
    bool Create() override;
    void SnapClosed() override;
    bool OnEvent(const UIEvent& event) override;

    // The won mission's result is due; it opens at a later Update.
    void RequestShow() { mPending = true; }
    bool IsPending() const { return mPending; }

    // The game, the music and the supervisor's video paused behind a
    // result or high-score dialog, the pause page shown without its texts,
    // and this dialog brought to the front; ResumeAfterResult undoes it.
    void PauseForResult();
    void ResumeAfterResult();
    // This dialog hidden and the medal reward shown with the result.
    void OpenMedalReward();

    const MissionRating& GetResult() const { return mResult; }
    bool HasMedal() const { return mHasMedal; }
    float GetBarWidth() const { return mBarWidth; }
    UIStaticVideo* GetVideo() const { return mVideo; }

    // The rating bar of a value: the scale's width, the image part it shows
    // (at least 1 pixel) and the evaluation icon.
    void SetRatingBar(float value, UIStaticBitmap* eval, UIStaticBitmap* scale) const;

private:
    void Open();
    void OnContinue();
    void OnMainMenu();
    void OnNextMission();
    void OnRepeat();

    UIElement* mBtnMainMenu = nullptr;
    UIElement* mBtnNextMission = nullptr;
    UIElement* mBtnContinue = nullptr;
    UIElement* mBtnRepeat = nullptr;
    UIElement* mBtnBack = nullptr;
    UIStaticBitmap* mBmpBackground = nullptr;
    float mBarWidth = 0.0f;
    UIStaticText* mTextTitle = nullptr;
    UIStaticText* mTextMedal = nullptr;
    UIStaticText* mTextTime = nullptr;
    UIStaticText* mTextTimeTitle = nullptr;
    UIStaticBitmap* mBmpTimeScale = nullptr;
    UIStaticBitmap* mBmpTimeEval = nullptr;
    UIStaticText* mTextPersonDmgTitle = nullptr;
    UIStaticBitmap* mBmpPersonDmgScale = nullptr;
    UIStaticBitmap* mBmpPersonDmgEval = nullptr;
    UIStaticText* mTextPropertyDmgTitle = nullptr;
    UIStaticBitmap* mBmpPropertyDmgScale = nullptr;
    UIStaticBitmap* mBmpPropertyDmgEval = nullptr;
    UIStaticText* mTextEfficiency = nullptr;
    UIStaticText* mTextEfficiencyTitle = nullptr;
    UIStaticVideo* mVideo = nullptr;
    MissionRating mResult;
    bool mHasMedal = false;
    bool mPending = false;
};

// The one succeeded dialog of the run.
CQorMissionSucceeded& GetQorMissionSucceeded();
