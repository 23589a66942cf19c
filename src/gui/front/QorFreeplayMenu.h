#pragma once
// The front end's freeplay screen: pick one of the freeplay maps, toggle
// endless freeplay or challenge and the training, then start the map or
// open its high scores. The two toggles live in the persistent settings
// "v4100_freeplay_endless" and "v4100_freeplay_training", so the menu
// opens with the last choice, also after a restart.
//
// As in the other front-end menus a click records the pending button and
// slides the buttons out; Update acts once the lower-left decoration
// rests. A map is never loaded here: the menus close and the game
// controller's freeplay start takes the map file and the sub-mode. One
// object for the whole run, opened by the main menu. Main thread only.

#include "gui/front/QorButtonPair.h"
#include "gui/front/QorMenuPage.h"

#include <cstdint>

class UIDualButton;
class UIStaticText;

class CQorFreeplayMenu : public CQorMenuPage
{
public:
    static constexpr const char* kLayout = "base:gui/MainMenu/Freeplay/freeplaymenu.xml";

    enum PairIndex : int32_t
    {
        kCancel,
        kOk,
        kHighscore,
        kPairCount,
    };
    // The map buttons; the Plusara map's stays hidden.
    static constexpr int32_t kMapCount = 4;
    static constexpr int32_t kPlusaraMap = 3;

    // UIBase
    void Update() override;
    bool OnEvent(const UIEvent& event) override;
    void Clear() override;
    const char* GetClassName() const override { return "CQorFreeplayMenu"; }
    // UIElement
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog: Escape goes back unless both left decorations
    // animate.
    void Close() override;

    void SlideButtonsIn(bool force);
    void SlideButtonsOut() override;
    // Selects the map button of the index (0 to 3); the selected button
    // shows its disabled image as its highlighted one.
    void SelectMap(int32_t index);
    // Closes the menus and starts the map of the number (1 to 3); other
    // numbers start nothing.
    void StartMap(int32_t mapNumber);
    // The training flag of a new freeplay; never in a network game.
    bool IsTrainingOn() const;

    bool IsChallenge() const { return mChallenge != 0; }
    bool IsTrainingOff() const { return mTrainingOff != 0; }
    UIDualButton* GetButton(PairIndex pair, bool label) const
    {
        return label ? mPairs[pair].labelButton : mPairs[pair].barButton;
    }
    UIDualButton* GetMapButton(int32_t index, bool thumbnail) const
    {
        return thumbnail ? mMaps[index].labelButton : mMaps[index].barButton;
    }
    UIElement* GetModeLeft() const { return mModeLeft; }
    UIElement* GetModeRight() const { return mModeRight; }
    UIStaticText* GetModeText() const { return mModeText; }
    UIElement* GetTrainingLeft() const { return mTrainingLeft; }
    UIElement* GetTrainingRight() const { return mTrainingRight; }
    UIStaticText* GetTrainingText() const { return mTrainingText; }
    UIDualButton* GetSelectedMap() const { return mSelectedMap; }
    bool IsMapShownSelected(int32_t index) const { return mMapShownSelected[index]; }

private:
    void Forget();
    void ReadSettings();
    int32_t MapOf(const UIBase* element) const;
    void ToggleMode();
    void ToggleTraining();
    void ShowToggleTexts();
    void ActOnPendingButton();

    QorButtonPair mPairs[kPairCount] = {
        {"btnCancel", "btnCancel2"},
        {"btnOk", "btnOk2"},
        {"btnHighscore", "btnHighscore2"},
    };
    QorButtonPair mMaps[kMapCount] = {
        {"mapButton1", "mapThumb1"},
        {"mapButton2", "mapThumb2"},
        {"mapButton3", "mapThumb3"},
        {"mapButtonPlusara1", "mapThumbPlusara1"},
    };
    UIElement* mModeLeft = nullptr;
    UIElement* mModeRight = nullptr;
    UIStaticText* mModeText = nullptr;
    UIElement* mTrainingLeft = nullptr;
    UIElement* mTrainingRight = nullptr;
    UIStaticText* mTrainingText = nullptr;
    int32_t mChallenge = 0;
    int32_t mTrainingOff = 1;
    UIDualButton* mSelectedMap = nullptr;
    bool mSelectionChanged = false;
    UIElement* mSliderRight = nullptr;
    float mRightHomeX = 0.0f;
    bool mMapShownSelected[kMapCount] = {false, false, false, false};
};

// The one freeplay menu of the run.
CQorFreeplayMenu& GetQorFreeplayMenu();
