#pragma once
// The player's overall ranking after a freeplay: the points go onto the
// ranking total, and the dialog shows the new total, the rank title with
// its medals following the title, and whether the rank or a medal is new.
// Continue leads into the high scores.
//
// A global object for the whole run, attached and hidden with the in-game
// set; nothing in the game opens it yet. Layout
// "base:gui/MissionResult/FreeplayRanking.xml". Main thread only.

#include "game/freeplay/EHighscores.h"
#include "ge_baselib/ProtectedInt.h"
#include "ui/UIModalDialog.h"

class UIElement;
class UIStaticBitmap;
class UIStaticText;

class CQorFreeplayRanking : public UIModalDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MissionResult/FreeplayRanking.xml";
    static constexpr int32_t kMedals = 3;

    // UIBase
    bool OnEvent(const UIEvent& event) override;
    void Clear() override;
    // UIDialog
    bool Create() override;

    void ShowRanking();

    int32_t GetPoints() const { return mPoints.Get(); }
    int32_t GetSeconds() const { return mSeconds.Get(); }
    UIStaticText* GetTotalText() const { return mTotal; }
    UIStaticText* GetHeaderText() const { return mHeader; }
    UIStaticText* GetTitleText() const { return mTitle; }
    UIStaticText* GetBottomText() const { return mBottom; }
    UIStaticBitmap* GetMedal(int32_t index) const { return mMedals[index]; }
    float GetMedalLeft(int32_t index) const { return mMedalLeft[index]; }
    UIElement* GetContinueButton() const { return mContinue; }

private:
    UIStaticText* mTotal = nullptr;
    UIStaticText* mHeader = nullptr;
    UIStaticText* mTitle = nullptr;
    UIStaticText* mBottom = nullptr;
    UIStaticBitmap* mMedals[kMedals] = {nullptr, nullptr, nullptr};
    UIElement* mContinue = nullptr;
    EHighscores mTable;
    ProtectedInt mPoints;
    ProtectedInt mSeconds;
    float mMedalLeft[kMedals] = {0.0f, 0.0f, 0.0f};
};

CQorFreeplayRanking& GetQorFreeplayRanking();
