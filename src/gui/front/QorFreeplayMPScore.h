#pragma once
// The score board at the end of a network freeplay: up to four connected
// players by stars (equal stars: the lower slot first) with rank, name,
// medals and stars; Continue leads into the high scores. Four players with
// the local one first in a network freeplay unlock that mode's
// achievement.
//
// Made on the heap with the in-game set and attached hidden. Layout
// "base:gui/MissionResult/FreeplayMPScore.xml". Main thread only.

#include "game/freeplay/EHighscores.h"
#include "ui/UIDialog.h"

#include <cstdint>

class UIElement;
class UIStaticBitmap;
class UIStaticText;

class CQorFreeplayMPScore : public UINonModalDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MissionResult/FreeplayMPScore.xml";
    static constexpr int32_t kRows = 4;
    // The achievements of four players with the local player first.
    static constexpr uint32_t kEndlessAchievement = 25;
    static constexpr uint32_t kChallengeAchievement = 28;

    struct Row
    {
        UIElement* row = nullptr;
        UIStaticText* rank = nullptr;
        UIStaticText* name = nullptr;
        UIStaticText* medal = nullptr;
        UIStaticText* stars = nullptr;
        UIStaticBitmap* starBitmap = nullptr;
        UIStaticBitmap* medalBitmap = nullptr;
    };

    // UIBase
    bool OnEvent(const UIEvent& event) override;
    void Clear() override;
    // UIDialog
    bool Create() override;
    // Shows the board for the table, points and play time.
    virtual void ShowScores(const EHighscores& table, int32_t points, int32_t seconds);

    int32_t GetRowCount() const { return mRowCount; }
    int32_t GetLocalRow() const { return mLocalRow; }
    // The slot listed in the row (-1 for an empty row).
    int32_t GetRowSlot(int32_t row) const;
    const Row& GetRow(int32_t row) const { return mRows[row]; }
    UIElement* GetContinueButton() const { return mContinue; }
    int32_t GetPoints() const { return mPoints; }
    int32_t GetSeconds() const { return mSeconds; }
    EHighscores& GetTable() { return mTable; }

private:
    Row mRows[kRows];
    UIElement* mContinue = nullptr;
    UIElement* mBox = nullptr;
    int32_t mRowCount = 0;
    int32_t mLocalRow = -1;
    int32_t mPoints = 0;
    int32_t mSeconds = 0;
    int32_t mSlots[kRows] = {-1, -1, -1, -1};
    EHighscores mTable;
};
