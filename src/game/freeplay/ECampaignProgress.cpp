#include "game/freeplay/ECampaignProgress.h"

bool ECampaignProgress::Load()
{
    // Reads the campaign results; the progress keeps none, so nothing is
    // read and the load succeeds.
    return true;
}

ECampaignHighscores& ECampaignProgress::GetMissionHighscores()
{
    mMissionHighscores.LoadForMission(mCurrentMission);
    return mMissionHighscores;
}

bool ECampaignProgress::LoadRankingText(const char* text)
{
    mRankingTableLoaded = mRankingTable.LoadFromText(text);
    return mRankingTableLoaded;
}
