#pragma once
// The full-screen page shown while a map, a campaign mission or a saved
// game loads, and until the player starts the loaded game. A campaign
// mission shows its briefing, a marker with an info box on the mission
// map, a picture that cycles through four variants every 5 seconds and
// plays the spoken briefing; a freeplay map shows its picture. The loading
// code reports progress through SetProgress, which draws whole frames
// itself because the loader keeps the main thread busy; full progress
// pauses the game until the player starts it with a start button or the
// controller's start and confirm keys (TryStart).
//
// The page is made with the front end and lives for the whole run; the
// game controller and the scene reach it through the session, scene and
// input hooks that InstallHooks fills.

#include "ge_baselib/BLWString.h"
#include "gui/front/QorPage.h"

#include <cstdint>

class UIDualButton;
class UIStaticBitmap;
class UIStaticText;

class CQorLoadingPage : public CQorPage
{
public:
    static constexpr const char* kLayout = "base:gui/loading/loading.xml";
    static constexpr float kImageSeconds = 5.0f;
    // A progress step smaller than this is not drawn.
    static constexpr float kMinStep = 0.01f;
    static constexpr int32_t kMissionCount = 20;

    // One campaign mission's briefing: marker and info box positions
    // (virtual units), text ids and picture name.
    struct MissionLayout
    {
        float markerX;
        float markerY;
        float infoX;
        float infoY;
        const char* briefingId;
        const char* infoId;
        const char* picture;
    };
    // Missions 1 to 20; null outside.
    static const MissionLayout* GetMissionLayout(int32_t mission);

    ~CQorLoadingPage() override;

    // UIBase
    void Update() override;
    bool OnEvent(const UIEvent& event) override;
    void Clear() override;
    const char* GetClassName() const override { return "CQorLoadingPage"; }
    // UIElement
    void Detach() override;
    void Hide() override;
    void Show() override;
    // UIPage
    bool Create() override;
    // CQorPage
    void ShowInstantly() override;

    // Prepares the page for a campaign mission (kind -1) or a freeplay map
    // (kind = the freeplay sub-mode) and shows it.
    void SetMission(int32_t index, int32_t kind, bool silent);
    void SetBriefingTextId(const BLWString& id);
    void SetProgress(float fraction, bool noRender);
    void SetReady(bool ready);
    // The player starts the loaded game.
    void Start();
    // Start, when the page shows and its start button is enabled.
    void TryStart();
    void ShowCursor();

    // The info box's text: the character two places after the first
    // backslash goes (nothing when that lies past the end).
    static BLWString ApplyBackslashRule(const BLWString& text);
    // The character spacing of an info text of that many characters.
    static float InfoSpacingFor(int32_t length);
    // The next picture of the cycle: the name's last six characters become
    // the next index's "0N.dds" (a shorter name stays); `index` moves on.
    static BLWString NextPicture(const BLWString& name, int32_t& index);

    // The hooks of the session, the scene's progress and the start keys,
    // on the page the GUI root made; RemoveHooks empties them.
    static void InstallHooks();
    static void RemoveHooks();
    static bool HooksInstalled();
    // The page the GUI root made, null before.
    static CQorLoadingPage* Get();
    // Attached and not hidden: the frame loop's full-screen test.
    static bool IsShown();

    bool IsLayoutReady() const { return mLayoutReady; }
    float GetLastProgress() const { return mLastProgress; }
    float GetBarFullWidth() const { return mBarFullWidth; }
    int32_t GetImageIndex() const { return mImageIndex; }
    float GetImageTime() const { return mImageTime; }
    const BLWString& GetImageBase() const { return mImageBase; }
    int32_t GetBriefingVoice() const { return mBriefingVoice; }
    UIStaticText* GetBriefing() const { return mBriefing; }
    UIStaticBitmap* GetProgressBar() const { return mProgressBar; }
    UIDualButton* GetStartButton(bool second) const { return second ? mBtnStart2 : mBtnStart; }
    UIStaticBitmap* GetMissionBackground() const { return mMissionBackground; }
    UIStaticBitmap* GetBackground() const { return mBmpBackground; }
    UIElement* GetInfoBox() const { return mLoadingInfo; }
    UIStaticText* GetInfoText() const { return mLoadingInfoText; }
    UIElement* GetMarker() const { return mLoadingPoint; }

private:
    void ForgetChildren();
    void HideCursor();

    // presentation (never saved)
    bool mLayoutReady = false;
    UIStaticText* mBriefing = nullptr;
    UIStaticBitmap* mProgressBar = nullptr;
    UIDualButton* mBtnStart = nullptr;
    UIDualButton* mBtnStart2 = nullptr;
    UIStaticBitmap* mMissionBackground = nullptr;
    UIElement* mLoadingInfo = nullptr;
    UIStaticText* mLoadingInfoText = nullptr;
    UIElement* mLoadingPoint = nullptr;
    float mBarFullWidth = 0.0f;
    float mLastProgress = -1.0f;
    float mImageTime = kImageSeconds;
    int32_t mImageIndex = 1;
    UIStaticBitmap* mBmpBackground = nullptr;
    BLWString mImageBase;
    int32_t mBriefingVoice = -1;
    UIElement* mSliderTopLeft = nullptr;
    UIElement* mSliderDownLeft = nullptr;
    UIElement* mMissionSelect = nullptr;
    // the page paused the game at full progress and has not let it go
    bool mPausedGame = false;
    // the in-game page was on screen when this page covered it (a page at
    // the top level closes the others): it comes back when this one goes
    bool mReopenIngamePage = false;
};
