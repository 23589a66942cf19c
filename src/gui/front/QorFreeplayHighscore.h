#pragma once
// The freeplay high-score page of the front end: the stored top ten of a
// map, endless or challenge, with a pair of buttons to switch between the
// two tables (the panel slides out, is refilled and slides back in) and a
// pair back to the freeplay menu. Its decorations and button pairs slide,
// wipe and fade in the style of the main menu when it opens and leave the
// same way before it is detached.
//
// One object for the whole run, opened by the freeplay menu through
// ShowFor. Layout "base:gui/MainMenu/Freeplay/FreeplayHighscore.xml".

#include "game/freeplay/EHighscores.h"
#include "gui/front/QorButtonPair.h"
#include "gui/front/QorSlidingDialog.h"

#include <cstdint>

class UIStaticText;

class CQorFreeplayHighscore : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MainMenu/Freeplay/FreeplayHighscore.xml";
    static constexpr int32_t kRows = 10;

    enum PairIndex : int32_t
    {
        kMainMenu,
        kShowChallenge,
        kShowEndless,
        kPairCount,
    };

    // UIBase
    void Update() override;
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "CQorFreeplayHighscore"; }
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog: Escape leaves unless the decorations animate.
    void Close() override;

    // Opens the page on the map's table (mode 0 endless, 1 challenge).
    virtual void ShowFor(int32_t mapNumber, int32_t players, int32_t mode);

    void SlideInParts(bool force);
    void SlideOutParts();
    bool IsAnimating() const;
    void Fill();

    int32_t GetMode() const { return mMode; }
    UIDualButton* GetButton(PairIndex pair, bool label) const
    {
        return label ? mPairs[pair].labelButton : mPairs[pair].barButton;
    }
    UIStaticText* GetTitle() const { return mTextTitle; }
    UIStaticText* GetRowText(int32_t row, int32_t column) const { return mRows[row][column]; }
    const EHighscores& GetTable() const { return mTable; }
    UIElement* GetRightSlider() const { return mSliderRight; }
    bool IsPending() const { return mPending; }

private:
    void ForgetChildren();
    void PanelOut();
    void PanelIn();

    UIStaticText* mTextTitle = nullptr;
    QorButtonPair mPairs[kPairCount] = {
        {"btnMainMenu", "btnMainMenu2"},
        {"btnShowChallenge", "btnShowChallenge2"},
        {"btnShowEndless", "btnShowEndless2"},
    };
    // rank, name, score of each row
    UIStaticText* mRows[kRows][3] = {};
    BLColor mHighlightColor{1.0f, 1.0f, 1.0f, 1.0f};
    BLColor mNormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t mMode = 0;
    EHighscores mTable;
    int32_t mMapNumber = 0;
    int32_t mPlayers = 1;
    UIElement* mSliderTopLeft = nullptr;
    UIElement* mSliderDownLeft = nullptr;
    UIElement* mSliderRight = nullptr;
    float mTopLeftHomeX = 0.0f;
    float mRightHomeX = 0.0f;
    float mButtonWidth = 0.0f;
    float mPanelWidth = 0.0f;
    UIElement* mPendingButton = nullptr;
    bool mPending = false;
    UIElement* mBackground = nullptr;
    UIElement* mBmpDownLeft = nullptr;
    UIElement* mBmpTopLeft = nullptr;
    UIElement* mBmpRight = nullptr;
};

CQorFreeplayHighscore& GetQorFreeplayHighscore();
