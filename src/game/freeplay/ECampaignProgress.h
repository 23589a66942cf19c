#pragma once
// The player's campaign: the missions of "mod:/Specs/campaign.xml" and, per
// mission index, the best score and efficiency, the medal and the quest
// state, plus the campaign medal flags, the tutorial and Plusara flags and
// the unit upgrade levels, kept in "save:campaignprogress.xml" (below a
// folder of the active modification's name when one is active). It also
// owns the current mission's high-score table and the online ranking table.
//
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not. While it
// exists it answers the session hooks' campaign entries (the `mission`
// command's look-up, the current mission a save game stores) and reloads
// the campaign when the modification's tables are read again.
// Main thread only.

#include "game/freeplay/ECampaignHighscores.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/ProtectedInt.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// One "mission" element of the campaign file.
struct ECampaignMissionEntry
{
    BLWString mName{u"UNKNOWN"};
    int32_t mIndex = 1;
    int32_t mOrder = 0;
    BLWString mMap{u"mod:/Maps/default/default.k7m"};
    BLWString mScript{u"mod:/Scripts/Game/Mission/empty.script"};
    // Played before the mission; empty for none.
    BLWString mVideo;
    int32_t mBudget = 999999;
    // The last mission of the campaign.
    bool mFinal = false;
    bool mTutorial = false;
    bool mTransEvac = false;
    int32_t mTransEvacBudget = 10000;
    // A campaign mission: its progress is stored and reset, its quest counts.
    bool mHasCampaign = false;
    // Members of the first and of the second block of special missions.
    bool mSpecialMission = false;
    bool mSpecialMission4200 = false;
};

class ECampaignProgress : public BLSingleton<ECampaignProgress>
{
public:
    // Mission indexes the campaign file may use; others are skipped.
    static constexpr int32_t kMaxMissionIndex = 9999;
    // What GetNextMissionIndex answers once the final mission is played.
    static constexpr int32_t kCampaignComplete = 999999;
    // What the first-order queries answer when there is no such mission.
    static constexpr int32_t kNoOrder = 999999;

    // Installs the session hooks' campaign entries; the destructor empties
    // them again.
    ECampaignProgress();
    virtual ~ECampaignProgress();
    ECampaignProgress(const ECampaignProgress&) = delete;
    ECampaignProgress& operator=(const ECampaignProgress&) = delete;

    // The start-up read: the campaign file, then the progress. False (with a
    // console line) when the campaign file cannot be read or has no root;
    // the missions read before stay then.
    // The ranking total of the score file comes with it when the file is
    // valid for this computer.
    bool Load();
    bool LoadCampaign();

    // The progress file of the active modification (empty when its name is
    // no safe folder name).
    static BLWString ProgressFileName();
    // Resets the progress, then reads the file; a missing file keeps the
    // reset state.
    void LoadProgress();
    // False when the file could not be written (or has no name).
    bool SaveProgress() const;
    // Clears the scores, efficiencies, medals and quests of the campaign
    // missions of the chosen kinds, then the medal flags (set again from
    // the medals kept), the unit levels and the tutorial flag.
    void ResetProgress(bool reset4200Specials, bool resetSpecials, bool resetNormal);
    // Every mission played with 100 and its quest solved, every medal flag
    // and the tutorial set; nothing is saved. The developer key's unlock.
    void UnlockEverything();

    // Look-ups: the first entry of that index or order; null for -1 and for
    // none.
    const ECampaignMissionEntry* FindMission(int32_t index) const;
    const ECampaignMissionEntry* FindMissionByOrder(int32_t order) const;
    const ECampaignMissionEntry* GetCurrentMission() const { return FindMission(mCurrentMission); }
    const std::vector<ECampaignMissionEntry>& GetMissions() const { return mMissions; }
    int32_t GetFinalMission() const { return mFinalMission; }

    // The final mission's order + 1; 0 without a final mission.
    int32_t GetCampaignLength() const;
    // The first tutorial entry's index, -1 when none.
    int32_t GetTutorialMissionIndex() const;
    int32_t CountSpecialMissions() const;
    int32_t FirstSpecialMissionOrder() const;
    int32_t CountSpecial4200Missions() const;
    int32_t FirstSpecial4200MissionOrder() const;

    // The current mission's records: the larger score and efficiency stay,
    // the medal is replaced; nothing without a current mission.
    void RecordScore(int32_t score);
    void RecordEfficiency(float efficiency);
    void SetMedal(int32_t medal);

    // Progress by mission index (-1, -1.0 and 0 outside the arrays).
    int32_t GetScore(int32_t index) const;
    float GetEfficiency(int32_t index) const;
    int32_t GetMedal(int32_t index) const;
    bool IsMissionUnplayed(int32_t index) const { return GetScore(index) < 0; }
    bool IsMissionPlayed(int32_t index) const { return !IsMissionUnplayed(index); }
    // The entry's "tutorial" flag: the mission starts as the tutorial does.
    bool IsTutorialStyleStart(int32_t index) const;
    // The running mission's entry keeps the HUD locked to its blinking
    // buttons: a tutorial-style mission leads the player button by button
    // and ends the lock itself, so neither the navigator's making nor an
    // order placement may lift it. False without a running entry.
    bool KeepsHudLock() const { return IsTutorialStyleStart(mCurrentMission); }

    void SetMedalFlag(int32_t flag);
    bool GetMedalFlag(int32_t flag) const { return flag >= 0 && flag < 4 && mMedalFlags[flag]; }
    // Marks the quest of an existing entry, then saves in any case.
    void SetQuestSolved(int32_t index);
    // False for -1 and unknown indexes; true for entries outside the
    // campaign.
    bool IsQuestComplete(int32_t index) const;
    bool HasProgress() const;
    bool IsTutorialDone() const { return mTutorialDone; }
    void SetTutorialDone(bool done) { mTutorialDone = done; }
    bool IsPlusaraStarted() const { return mPlusaraStarted; }
    void SetPlusaraStarted(bool started) { mPlusaraStarted = started; }

    // The upgrade level of a unit type: the stored one in campaign games,
    // the current settings' level set in freeplay and special missions.
    int32_t GetUnitLevel(const char16_t* unitId) const;
    // Raises the stored level; a lower level leaves it.
    void RaiseUnitLevel(const BLWString& unitId, int32_t level);

    // The mission to continue the campaign with (kCampaignComplete when the
    // final mission is played).
    int32_t GetNextMissionIndex() const;
    // The mission offered after the running one; -1 when none.
    int32_t GetMissionAfterCurrent() const;

    // The mission being played (-1 none).
    int32_t GetCurrentMissionIndex() const { return mCurrentMission; }
    void SetCurrentMissionIndex(int32_t index) { mCurrentMission = index; }

    // The table of the current mission, read from its file.
    ECampaignHighscores& GetMissionHighscores();
    // Fills the ranking table from the online service's text; the table is
    // offered only after a fill that succeeded (null otherwise).
    bool LoadRankingText(const char* text);
    ECampaignHighscores* GetRankingTable() { return mRankingTableLoaded ? &mRankingTable : nullptr; }

    // ---- Starting a campaign mission and leaving the campaign
    // (ECampaignProgress_Start.cpp). The front end's steps go through the
    // session hooks.
    // Ends the running game and starts the mission of that index behind its
    // loading page; the flag goes to the optional HUD dialogs. False for -1
    // and for an index no entry has (the menu's video is let go anyway).
    bool StartMission(int32_t index, bool hudFlag);
    // The campaign ends with the outro video, then the main menu with the
    // credits.
    void PlayOutro();
    // The same without the video.
    void ReturnToMenu();
    // Music and sounds stop and the HUD hides; the caller shows its dialog.
    void StopForMenu();
    // The scene's three map outlines to the HUD's map overlay, when there is
    // one.
    void RefreshRadarOutlines() const;

    // ---- The ranking total and "save:score.sav"
    static constexpr const char16_t* kScoreFile = u"save:score.sav";
    // What the score file's check word is scrambled with.
    static constexpr uint32_t kScoreCheckConstant = 0x4B37A51Du;
    int32_t GetRankingTotal() const { return mRankingTotal.Get(); }
    // Keeps the total and writes the score file (nothing when it cannot be
    // opened).
    void SetRankingTotal(int32_t total);
    // Takes the file's total when the file is valid for this computer;
    // false (the total kept) otherwise.
    bool LoadRankingTotal();
    // The rank title of the total and its star level (0 to 3). Always true.
    bool GetRankTitle(BLWString& title, int32_t& stars) const;

    // Names compared without regard to case, in that order.
    struct NoCaseLess
    {
        bool operator()(const BLWString& a, const BLWString& b) const { return BLWString::LessNoCase(a, b); }
    };
    using UnitLevels = std::map<BLWString, int32_t, NoCaseLess>;
    const UnitLevels& GetUnitLevels() const { return mUnitLevels; }

private:
    bool HasIndex(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < mScores.size(); }
    // The index of the entry with the smallest order among those the test
    // accepts (the first of equal orders); -1 when none.
    int32_t SmallestOrderAfter(const std::function<bool(const ECampaignMissionEntry&)>& accepts) const;
    void InstallSessionHooks();

    std::vector<ECampaignMissionEntry> mMissions;
    int32_t mCurrentMission = -1;
    int32_t mFinalMission = 99999;
    bool mMedalFlags[4] = {false, false, false, false};
    // By mission index, sized largest index + 1 by LoadCampaign.
    std::vector<int32_t> mScores;
    std::vector<float> mEfficiencies;
    std::vector<int32_t> mMedals;
    std::vector<bool> mQuestSolved;
    UnitLevels mUnitLevels;
    bool mTutorialDone = false;
    bool mPlusaraStarted = false;
    ECampaignHighscores mMissionHighscores;
    ECampaignHighscores mRankingTable;
    bool mRankingTableLoaded = false;
    ProtectedInt mRankingTotal;
    // What the modification reload did before this record chained in.
    std::function<void()> mPreviousReload;
};
