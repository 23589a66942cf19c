#pragma once
// The ten best results of one campaign mission, kept in
// "save:highscores<mission>.xml", and the ranking the online service
// returns as text.

#include "game/freeplay/EHighscores.h"

#include <cstdint>

using ECampaignHighscoreEntry = EHighscoreEntry;

class ECampaignHighscores
{
public:
    ECampaignHighscores() = default;

    // Empties the table and reads the mission's file.
    void LoadForMission(int32_t missionIndex);
    // Writes the table to the mission's file; nothing before a load.
    void Save() const;
    // Fills the table from an online ranking text (percent and medal 0).
    bool LoadFromText(const char* text) { return mTable.ParseRankingText(text); }
    // The new entry's rank, 0 when it did not make the table; the
    // efficiency is a fraction, the play time in minutes.
    int32_t AddEntry(const BLWString& name, int32_t score, float efficiency, int32_t medal, float minutes);
    bool Qualifies(int32_t score) const { return mTable.Qualifies(score); }
    int32_t GetCount() const { return mTable.GetCount(); }
    const ECampaignHighscoreEntry& GetEntry(int32_t position) const { return mTable.GetEntry(position); }
    void AppendEntry(const ECampaignHighscoreEntry& entry) { mTable.AppendEntry(entry); }
    const BLWString& GetFilePath() const { return mFilePath; }

private:
    HighscoreTable mTable{HighscoreTable::Form::Campaign};
    BLWString mFilePath;
};
