#include "audio/AManager.h"

#include "audio/AHelper.h"
#include "ge_baselib/BLConsole.h"

namespace
{
bool g_audioStarted = false;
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

bool InitAudio()
{
    ConsolePrintf("Init Audio...");
    g_audioStarted = true;
    AHelper::Create();
    return AManager::Create() != nullptr;
}

void DestroyAudio()
{
    if (!g_audioStarted)
        return;
    ConsolePrintf("Destroy Audio...");
    AManager::Destroy();
    AHelper::Destroy();
    g_audioStarted = false;
}
