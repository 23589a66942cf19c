#include "game/freeplay/ECampaignProgress.h"

#include <new>

ECampaignProgress* ECampaignProgress::sInstance = nullptr;
bool ECampaignProgress::sDestroyed = false;

ECampaignProgress* ECampaignProgress::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) ECampaignProgress();
        sDestroyed = false;
    }
    return sInstance;
}

void ECampaignProgress::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void ECampaignProgress::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

bool ECampaignProgress::Load()
{
    return true;
}
