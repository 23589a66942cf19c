#pragma once
// The root screen of the front end: two groups of button pairs (a wide bar
// and its label, partners that light up together) that open the other
// front-end screens, a framed background, decorations that slide in and out
// with the buttons and the version text. While open it plays the main
// theme, pauses a running single-player game, and holds a grab of the
// screen for the thumbnail of a save game written meanwhile. Its look
// follows the edition mode ("vx4200_mode_active").
//
// The lower group may hold a ninth pair, "mods" / "mods2", that opens the
// modifications menu; it slides with the group's last steps.
//
// A click on a pair slides the buttons out and locks them; when the slide
// has ended, Update opens the pair's screen, whose closing shows the menu
// again and slides the buttons back in (SlideButtonsIn with force). Every
// event is refused while the buttons are locked. mSlideState: 0 idle
// (buttons in), 1 sliding out, 2 out, 3 sliding in.
//
// The update check goes through QorPatchCheck; with an update found the
// player is only told where to get it: nothing is downloaded or run.

#include "ge_baselib/BLString.h"
#include "gui/front/QorButtonPair.h"
#include "gui/front/QorSlidingDialog.h"

#include <cstdint>
#include <functional>
#include <vector>

class AStream;
class CQorMainMenuVideo;
class CQorNotice;
class UIDualButton;
class UIStaticBitmap;

// The grab of the scene the menu takes when it opens: 4 bytes a pixel
// (blue, green, red, unused), the top row first. The application installs
// it where a frame can be read back; without it nothing is captured.
struct QorSceneCapture
{
    std::function<bool(std::vector<uint8_t>& bgrx, int32_t& width, int32_t& height)> read;
};
QorSceneCapture& GetQorSceneCapture();

// The update check of the menu's "checkpatch" pair. The defaults use the
// version check and the game's patch notice; tests put their own in.
struct QorPatchCheck
{
    std::function<void()> restart;
    // still waiting for an answer
    std::function<bool()> poll;
    // the address of a newer version; empty when there is none
    std::function<BLString()> updateUrl;
    // tells the player where the update is (nothing is downloaded)
    std::function<void(const BLString& url)> showUpdate;
};

class CQorMainMenu : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MainMenu/mainmenu.xml";
    static constexpr const char* kFolder = "base:gui/MainMenu/";
    static constexpr const char* kTheme = "base:Audio/Soundtracks/01_maintheme.ogg";
    static constexpr int32_t kThumbWidth = 250;
    static constexpr int32_t kThumbHeight = 166;
    static constexpr int32_t kThumbBytes = kThumbWidth * kThumbHeight * 3;

    enum SlideState : int32_t
    {
        kIdle = 0,
        kSlidingOut = 1,
        kOut = 2,
        kSlidingIn = 3,
    };

    CQorMainMenu();
    ~CQorMainMenu() override;

    // UIBase
    void Update() override;
    bool OnEvent(const UIEvent& event) override;
    void Clear() override;
    const char* GetClassName() const override { return "CQorMainMenu"; }
    // UIElement: the menu leaves the screen by sliding and detaching only.
    void Hide() override {}
    void Detach() override;
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog: the opening; Close asks the quit question when
    // the buttons are idle.
    void ShowInstantly() override;
    void Close() override;

    // The wipe of a pair: the bar's width from 0 to `width` in `duration`
    // ms after `delay`, the label fading in over 400 ms after `delay`.
    static void WipeInPair(UIElement* bar, UIElement* label, float width, float duration, float delay);
    // The bar from `width` to 0, the label fading out over 100 ms.
    static void WipeOutPair(UIElement* bar, UIElement* label, float width, float duration, float delay);

    void SlideButtonsIn(bool force);
    void SlideButtonsOut();
    void HideDecorations();
    void SetFrameViolet(bool violet);
    void RestartMusic() { mMusicDelay = 2; }
    void StopMusic();
    void InvalidateCapture() { mCaptured = false; }
    // The grab a menu takes as it opens over a running game, before it is
    // drawn itself: only while a save is possible and "k7_make_screenshot"
    // is set.
    void CaptureForSave();
    // The quit question, unless the notice is on screen already.
    void AskQuit();

    // Grabs the scene into the capture buffer (rows bottom to top).
    void CaptureScreen();
    // The capture shrunk to 250 x 166, blue-green-red, top row first, into
    // `out` (at least kThumbBytes); kThumbBytes, or -1 without a capture, a
    // capture smaller than the thumbnail or a buffer too small. A grab
    // taken before the game ran on is taken again.
    int32_t GetSaveGameThumbnail(uint8_t* out, int32_t size, int32_t* width, int32_t* height,
                                 int32_t* bytesPerPixel);
    // The box average of a capture (rows bottom to top, RGB) as above.
    static int32_t ShrinkCapture(const std::vector<uint8_t>& rgbBottomUp, int32_t width, int32_t height,
                                 uint8_t* out, int32_t size);
    // Whether a save game could be written now.
    static bool IsSavePossible();

    void SetPatchCheck(QorPatchCheck check) { mPatchCheck = std::move(check); }

    int32_t GetSlideState() const { return mSlideState; }
    bool AreButtonsLocked() const { return mButtonsLocked; }
    bool IsCaptured() const { return mCaptured; }
    bool IsPatchCheckRunning() const { return mPatchCheckRunning; }
    int32_t GetMusicDelay() const { return mMusicDelay; }
    AStream* GetMusic() const { return mMusic; }
    UIElement* GetClickedButton() const { return mClickedButton; }
    UIElement* GetPendingNoticeButton() const { return mPendingNoticeButton; }
    float GetButtonWidth() const { return mButtonWidth; }
    // A pair's element by id ("campaign", "campaign2", ...), null while
    // closed.
    UIDualButton* GetButton(const char* id) const;

private:
    // The campaign pair (and the edition button) blink while the campaign
    // holds no progress, but only while the buttons are out: a wiped-out
    // pair stays out of sight.
    void SetButtonsBlinking(bool out);
    using Pair = QorButtonPair;
    enum PairIndex : int32_t
    {
        kCampaign,
        kFreeplay,
        kMultiplayer,
        kAchievements,
        kOptions,
        kCheckPatch,
        kCredits,
        kQuit,
        // optional: the modifications menu's pair, found when the layout
        // holds it
        kMods,
        kPairCount,
    };

    void ApplyEditionSkin();
    void SetButtonImages(UIDualButton* button, const char* name);
    void ForgetChildren();
    // The pair whose bar or label is the element; -1 for none.
    int32_t PairOf(const UIBase* element) const;
    void ActOnClickedButton();
    void UpdatePatchCheck();
    void DestroyMusic();
    bool LeftDecorationsAnimating() const;
    static CQorNotice* Notice();

    Pair mPairs[kPairCount];
    UIDualButton* mEditionButton = nullptr;
    UIStaticBitmap* mBackgroundFrame = nullptr;
    UIStaticBitmap* mBackground = nullptr;
    UIElement* mClickedButton = nullptr;
    bool mButtonsLocked = false;
    UIStaticBitmap* mBmpSliderTopLeft = nullptr;
    UIElement* mSliderTopLeft = nullptr;
    UIStaticBitmap* mBmpSliderDownLeft = nullptr;
    UIElement* mSliderDownLeft = nullptr;
    UIStaticBitmap* mBmpSliderDownRight = nullptr;
    UIElement* mSliderDownRight = nullptr;
    AStream* mMusic = nullptr;
    // the grab: 3 bytes a pixel (red, green, blue), rows bottom to top
    std::vector<uint8_t> mCapture;
    int32_t mCaptureWidth = -1;
    int32_t mCaptureHeight = -1;
    bool mCaptured = false;
    // the game's tick when the grab was taken (-1 without a game)
    int32_t mCaptureTick = -1;
    bool mSavedButtonLock = false;
    UIElement* mPendingNoticeButton = nullptr;
    float mTopLeftHomeX = 0.0f;
    float mDownRightHomeX = 0.0f;
    float mButtonWidth = 0.0f;
    bool mFirstSlideIn = true;
    bool mPatchCheckRunning = false;
    bool mPatchDownloading = false;
    int32_t mMusicDelay = -1;
    int32_t mSlideState = kIdle;
    QorPatchCheck mPatchCheck;
};
