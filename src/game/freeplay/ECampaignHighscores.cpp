/*
 * Keeps one mission's high-score table together with the path it was read from, so that Save
 * writes back to the file the last LoadForMission chose.
 */
#include "game/freeplay/ECampaignHighscores.h"

#include <utility>

void ECampaignHighscores::LoadForMission(int32_t missionIndex)
{
    mTable.Clear();
    mFilePath = BLWString::Formatted(u"save:highscores%d.xml", missionIndex);
    mTable.Read(mFilePath);
}

void ECampaignHighscores::Save() const
{
    if (!mFilePath.IsEmpty())
        mTable.Write(mFilePath);
}

int32_t ECampaignHighscores::AddEntry(const BLWString& name, int32_t score, float efficiency, int32_t medal,
                                      float minutes)
{
    EHighscoreEntry entry;
    entry.mName = name;
    entry.mScore = score;
    entry.mScorePercent = efficiency * 100.0f;
    entry.mMedal = medal;
    // The cast drops the fraction: 2.51 minutes are 150.6 seconds, stored as 150.
    entry.mPlayTimeSeconds = static_cast<int32_t>(minutes * 60.0f);
    return mTable.Insert(std::move(entry));
}
