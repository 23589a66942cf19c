#include "game/freeplay/ECampaignProgress.h"

bool ECampaignProgress::Load()
{
    return true;
}
