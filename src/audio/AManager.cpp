#include "audio/AManager.h"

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

bool InitAudio()
{
    ConsolePrintf("Init Audio...");
    g_audioStarted = true;
    return AManager::Create() != nullptr;
}

void DestroyAudio()
{
    if (!g_audioStarted)
        return;
    ConsolePrintf("Destroy Audio...");
    AManager::Destroy();
    g_audioStarted = false;
}
