#pragma once
// The front end's settings: four pages (game, graphics, sound and the texts
// printed on the player's vehicles), one box each, shown one at a time.
// Every control stands for a console variable. A page is read when it is
// shown into a pair of values (shown, edited); the player changes the
// edited one and it is written back at the page's own moment:
// - game: when the page is left or the menu is left by its back pair, and
//   only what changed (the input devices are cleared first);
// - sound: on every slider move, at once (the main theme's stream follows
//   the music slider); Close puts back what the page showed on entry;
// - graphics: brightness at once, everything else only when saved through
//   the restart question, after which the program ends; leaving the page
//   unsaved puts back the resolution and the brightness;
// - user: the four texts when the textures are built, emptied when they
//   are cleared.
// A click on a page pair or on the back pair starts the slides and Update
// carries the switch or the leaving out once the animations have ended.
//
// "k7_scrollspeed" is read and written as a floating-point value (0.5, 1.0
// or 2.0) beside its registered integer form.

#include "audio/AHelper.h"
#include "gui/front/QorSlidingDialog.h"
#include "platform/kit/KitRenderer.h"

#include <array>
#include <cstdint>
#include <vector>

class UIDualButton;
class UISelectable;
class UISlider;
class UIStaticText;
class UITextEdit;

class CQorOptionsMenu : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MainMenu/Options/Optionsmenu.xml";
    static constexpr const char16_t* kEffectsTestSound = u"mod:Audio/FX/sirens/vxsiren01.wav";
    static constexpr const char16_t* kVoiceTestSound = u"lang:Audio/FX/voices/Hints/SUPERV_TUTORIAL_03.wav";
    static constexpr float kPageSlideTime = 150.0f;
    // the smallest screen height offered
    static constexpr int32_t kMinModeHeight = 768;

    enum Page : int32_t
    {
        kGamePage = 0,
        kGfxPage = 1,
        kSoundPage = 2,
        kUserPage = 3,
        kPageCount = 4,
    };
    // The graphics page's stepped settings: five detail levels (1 to 5)
    // and anti-aliasing (1 on, 2 off).
    enum Level : int32_t
    {
        kLighting = 0,
        kGameRes = 1,
        kShadows = 2,
        kPost = 3,
        kEffects = 4,
        kAntiAlias = 5,
        kLevelCount = 6,
    };

    CQorOptionsMenu();
    ~CQorOptionsMenu() override;

    // UIBase
    void Update() override;
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "CQorOptionsMenu"; }
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog: puts back the sound volumes and the brightness
    // shown on entry and leaves; ignored while both decorations move.
    void Close() override;

    // The menu's own slides (the sliding dialog's are not used).
    void SlideInMenu(bool force);
    void SlideOutMenu();

    // ---- State, for the program's checks and the tests.
    UIElement* GetPageBox(int32_t page) const { return mPages[static_cast<size_t>(page)].box; }
    UIDualButton* GetPageButton(int32_t page, int32_t second) const;
    UIElement* GetCurrentPage() const { return mCurrentPage; }
    UIDualButton* GetBackButton(int32_t second) const { return second != 0 ? mBack2 : mBack; }
    UIElement* GetPendingButton() const { return mPendingButton; }
    bool IsSwitchPending() const { return mPendingSwitch; }
    const std::vector<kit::VideoMode>& GetVideoModes() const { return mVideoModes; }
    int32_t GetResolutionIndex() const { return mResolution[1]; }
    int32_t GetLevel(int32_t level) const { return mLevels[static_cast<size_t>(level)].value[1]; }
    int32_t GetScrollStep() const { return mScrollSpeed[1]; }
    const AHelper::Soundsample& GetEffectsTestSound() const { return mEffectsTestSound; }
    const AHelper::Soundsample& GetVoiceTestSound() const { return mVoiceTestSound; }

private:
    // A text with a left and a right button.
    struct Stepper
    {
        UIStaticText* text = nullptr;
        UIElement* left = nullptr;
        UIElement* right = nullptr;
    };
    struct PageRefs
    {
        UIDualButton* button = nullptr;
        UIDualButton* button2 = nullptr;
        UIElement* box = nullptr;
    };
    struct LevelRefs
    {
        Stepper stepper;
        // shown, edited
        int32_t value[2] = {0, 0};
    };

    void ResetFields();
    void LoadTestSounds();
    // The page whose box or page pair the element is; -1 for none.
    int32_t PageOfButton(const UIBase* element) const;
    int32_t PageOfBox(const UIElement* box) const;
    void SelectPagePair(int32_t page);

    void ReadGamePage();
    void ReadSoundPage();
    void ReadGfxPage();
    void ShowOnOff(UIStaticText* text, bool on);
    void ShowScrollSpeed();
    void ShowResolution();
    void ShowLevel(int32_t level);

    void WriteGameSettings();
    void WriteSoundSettings();
    bool GfxChanged() const;
    void RevertGfx();
    void SaveGfx();
    void LeavePage();
    void BuildTextures();
    void ClearTextures();
    bool UserTextsEmpty() const;

    void WriteMusicVolume(float volume);
    void WriteEffectsVolume(float volume);
    void PlayTestSound(AHelper::Soundsample& sound, int32_t category);
    static void StopTestSound(AHelper::Soundsample& sound);

    void SlidePageOut(UIElement* box, float duration, float delay);
    void SlidePageIn(UIElement* box, float duration, float delay);
    void SwitchNow();

    UIDualButton* mBack = nullptr;
    UIDualButton* mBack2 = nullptr;
    std::array<PageRefs, kPageCount> mPages{};
    UIElement* mCurrentPage = nullptr;

    // game page: shown, edited
    Stepper mTooltips;
    bool mTooltipsOn[2] = {false, false};
    Stepper mScroll;
    int32_t mScrollSpeed[2] = {0, 0};
    Stepper mTutorial;
    bool mTutorialOn[2] = {false, false};

    // sound page: the sliders and the values shown
    UISlider* mMusicSlider = nullptr;
    float mMusicShown = 0.0f;
    UISlider* mEffectsSlider = nullptr;
    float mEffectsShown = 0.0f;
    UISlider* mVideoSlider = nullptr;
    float mVideoShown = 0.0f;

    // graphics page
    Stepper mResolutionStepper;
    int32_t mResolution[2] = {-1, -1};
    UISlider* mBrightness = nullptr;
    float mGammaShown = 1.0f;
    std::array<LevelRefs, kLevelCount> mLevels{};
    UIElement* mSaveGfx = nullptr;

    // user page
    std::array<UITextEdit*, 4> mVehicleTexts{};
    UISelectable* mBuildTextures = nullptr;
    UISelectable* mClearTextures = nullptr;

    AHelper::Soundsample mEffectsTestSound;
    AHelper::Soundsample mVoiceTestSound;

    UIElement* mTopLeft = nullptr;
    UIElement* mDownLeft = nullptr;
    float mTopLeftHomeX = 0.0f;
    float mButtonWidth = 0.0f;
    float mPanelWidth = 0.0f;
    float mGameBoxHomeX = 0.0f;

    UIElement* mPendingButton = nullptr;
    bool mPendingSwitch = false;
    float mPageSlideTime = kPageSlideTime;
    std::vector<kit::VideoMode> mVideoModes;
};
