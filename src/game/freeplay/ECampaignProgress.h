#pragma once
// The campaign progress: missions played, scores and ratings. It keeps no
// result, and loading it succeeds with nothing read.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "game/freeplay/ECampaignHighscores.h"
#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class ECampaignProgress : public BLSingleton<ECampaignProgress>
{
public:
    ECampaignProgress() = default;
    virtual ~ECampaignProgress() = default;

    bool Load();

    // The upgrade level of a unit (none kept: 0) and whether a campaign
    // mission was played (none kept: false).
    int32_t GetUnitLevel(const char16_t* unitId) const
    {
        (void)unitId;
        return 0;
    }
    bool IsMissionPlayed(int32_t mission) const
    {
        (void)mission;
        return false;
    }
    // Whether a campaign mission's entry is marked for a tutorial-style
    // start (no entries kept: false).
    bool IsTutorialStyleStart(int32_t mission) const
    {
        (void)mission;
        return false;
    }
    // Every mission unlocked, every score and rating 100 (no entries kept:
    // the request is remembered).
    void UnlockEverything() { mEverythingUnlocked = true; }
    bool IsEverythingUnlocked() const { return mEverythingUnlocked; }

    // The mission being played (-1 none).
    int32_t GetCurrentMissionIndex() const { return mCurrentMission; }
    void SetCurrentMissionIndex(int32_t index) { mCurrentMission = index; }

    // The table of the current mission, read from its file.
    ECampaignHighscores& GetMissionHighscores();
    // Fills the ranking table from the online service's text; the table is
    // offered only after a fill that succeeded (null otherwise).
    bool LoadRankingText(const char* text);
    ECampaignHighscores* GetRankingTable() { return mRankingTableLoaded ? &mRankingTable : nullptr; }

private:
    bool mEverythingUnlocked = false;
    int32_t mCurrentMission = -1;
    ECampaignHighscores mMissionHighscores;
    ECampaignHighscores mRankingTable;
    bool mRankingTableLoaded = false;
};
