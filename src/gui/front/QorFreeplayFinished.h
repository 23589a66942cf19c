#pragma once
// The result of every freeplay that was not lost: play time and points,
// and Continue into the high scores (in a network game the score board
// first).
//
// A global object for the whole run, attached and hidden with the in-game
// set. Layout "base:gui/MissionResult/FreeplayFinished.xml". Main thread
// only.

#include "game/freeplay/EHighscores.h"
#include "ge_baselib/ProtectedInt.h"
#include "ui/UIModalDialog.h"

#include <cstdint>

class UIElement;
class UIStaticText;

class CQorFreeplayFinished : public UIModalDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MissionResult/FreeplayFinished.xml";

    // UIBase
    bool OnEvent(const UIEvent& event) override;
    void Clear() override;
    // UIDialog
    bool Create() override;

    // Hides the HUD and the earning pop-up, shows the play time (the game
    // time) and the grouped points with the score word, loads the
    // freeplay's table, pauses for the result and shows in front.
    void ShowFinished();

    int32_t GetPoints() const { return mPoints; }
    int32_t GetSeconds() const { return mSeconds.Get(); }
    EHighscores& GetTable() { return mTable; }
    UIStaticText* GetTimeText() const { return mTime; }
    UIStaticText* GetPointsText() const { return mPointsText; }
    UIElement* GetContinueButton() const { return mContinue; }

private:
    UIStaticText* mTime = nullptr;
    UIStaticText* mPointsText = nullptr;
    UIElement* mContinue = nullptr;
    UIElement* mBox = nullptr;
    EHighscores mTable;
    int32_t mPoints = 0;
    ProtectedInt mSeconds;
};

CQorFreeplayFinished& GetQorFreeplayFinished();
