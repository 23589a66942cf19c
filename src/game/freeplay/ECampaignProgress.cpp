#include "game/freeplay/ECampaignProgress.h"

bool ECampaignProgress::Load()
{
    // Reads the campaign results; the progress keeps none, so nothing is
    // read and the load succeeds.
    return true;
}
