#include "audio/AManager.h"

#include "ge_baselib/BLConsole.h"

#include <new>

AManager* AManager::sInstance = nullptr;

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
    // nothing plays yet
}

bool InitAudio()
{
    ConsolePrintf("Init Audio...");
    g_audioStarted = true;
    if (AManager::sInstance == nullptr)
        AManager::sInstance = new (std::nothrow) AManager();
    return AManager::sInstance != nullptr;
}

void DestroyAudio()
{
    if (!g_audioStarted)
        return;
    ConsolePrintf("Destroy Audio...");
    delete AManager::sInstance;
    AManager::sInstance = nullptr;
    g_audioStarted = false;
}
