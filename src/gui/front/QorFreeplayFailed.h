#pragma once
// The result of a lost challenge: title, reason, play time and points, and
// Continue into the high scores (in a network game the score board first).
//
// A global object for the whole run, attached and hidden with the in-game
// set. Layout "base:gui/MissionResult/FreeplayFailed.xml". Main thread only.

#include "game/freeplay/EHighscores.h"
#include "ge_baselib/BLWString.h"
#include "ui/UIModalDialog.h"

#include <cstdint>

class UIElement;
class UIStaticText;

class CQorFreeplayFailed : public UIModalDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MissionResult/FreeplayFailed.xml";

    // UIBase
    bool OnEvent(const UIEvent& event) override;
    void Clear() override;
    // UIDialog
    bool Create() override;

    // Hides the HUD, shows the texts, the points ("%d") and the play time
    // (the ticks in seconds), loads the freeplay's table and shows in front.
    void ShowFailed(const BLWString& titleTextId, const BLWString& reasonTextId);

    int32_t GetPoints() const { return mPoints; }
    int32_t GetSeconds() const { return mSeconds; }
    EHighscores& GetTable() { return mTable; }
    UIStaticText* GetTitleText() const { return mTitle; }
    UIStaticText* GetReasonText() const { return mReason; }
    UIStaticText* GetTimeText() const { return mTime; }
    UIStaticText* GetPointsText() const { return mPointsText; }
    UIElement* GetContinueButton() const { return mContinue; }

private:
    UIStaticText* mTitle = nullptr;
    UIStaticText* mReason = nullptr;
    UIStaticText* mTime = nullptr;
    UIStaticText* mPointsText = nullptr;
    UIElement* mContinue = nullptr;
    UIElement* mBox = nullptr;
    EHighscores mTable;
    int32_t mPoints = 0;
    int32_t mSeconds = 0;
};

CQorFreeplayFailed& GetQorFreeplayFailed();
