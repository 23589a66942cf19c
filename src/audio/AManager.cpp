#include "audio/AManager.h"

namespace
{
BLSingletonExitHolder<AManager> g_managerHolder;
}

bool AManager::Update()
{
    ++mUpdates;
    return true;
}

void AManager::StopGroup(int32_t /*group*/)
{
    // Stops every sample of the group; no output device is opened, so no
    // sample ever plays.
}

int32_t AManager::PlaySample2D(const BLWString& url, bool /*loop*/, int32_t handle)
{
    if (mPlayedSamples.size() >= kSampleLogSize)
        mPlayedSamples.pop_front();
    mPlayedSamples.push_back(url);
    return handle;
}
