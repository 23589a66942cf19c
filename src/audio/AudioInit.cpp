/*
 * Starts, updates and ends four audio singletons, creating one only where GetInstance answers
 * null. Two flags carry the state between calls: g_audioStarted rises before the first step and
 * g_audioInitialized after the last, so a first start that stops half way can still be torn down
 * while IsAudioInitialized stays false. Teardown walks the start's order backwards.
 */
#include "audio/AudioInit.h"

#include "audio/AEnvironment.h"
#include "audio/AHelper.h"
#include "audio/AManager.h"
#include "audio/AMixer.h"
#include "ge_baselib/BLConsole.h"

namespace
{
bool g_audioStarted = false;
bool g_audioInitialized = false;
} // namespace

bool InitAudio()
{
    ConsolePrintf("Init Audio...");
    // Set before any step can fail: without it DestroyAudio returns at once and would leave a
    // half-built layer in place.
    g_audioStarted = true;

    AHelper* helper = AHelper::GetInstance() != nullptr ? AHelper::GetInstance() : AHelper::Create();
    if (helper == nullptr || !helper->Init())
        return false;
    AMixer* mixer = AMixer::GetInstance() != nullptr ? AMixer::GetInstance() : AMixer::Create();
    if (mixer == nullptr || !mixer->Initialize())
        return false;
    AManager* manager = AManager::GetInstance() != nullptr ? AManager::GetInstance() : AManager::Create();
    // A missing manager does not fail the start; UpdateAudio then returns before it touches the
    // other three.
    if (manager != nullptr)
        manager->Init();
    AEnvironment* environment =
        AEnvironment::GetInstance() != nullptr ? AEnvironment::GetInstance() : AEnvironment::Create();
    if (environment == nullptr || !environment->Initialize())
        return false;
    g_audioInitialized = true;
    return true;
}

void DestroyAudio()
{
    if (!g_audioStarted)
        return;
    ConsolePrintf("Destroy Audio...");
    if (AEnvironment* environment = AEnvironment::GetInstance())
        environment->Release();
    AEnvironment::Destroy();
    if (AManager* manager = AManager::GetInstance())
        manager->Shutdown();
    AManager::Destroy();
    if (AMixer* mixer = AMixer::GetInstance())
        mixer->Release();
    AMixer::Destroy();
    if (AHelper* helper = AHelper::GetInstance())
        helper->Shutdown();
    AHelper::Destroy();
    g_audioStarted = false;
    g_audioInitialized = false;
}

bool UpdateAudio()
{
    AManager* manager = AManager::GetInstance();
    if (manager == nullptr)
        return true;
    manager->Update();
    if (AEnvironment* environment = AEnvironment::GetInstance())
        environment->Update();
    if (AHelper* helper = AHelper::GetInstance())
        helper->Update();
    if (AMixer* mixer = AMixer::GetInstance())
        mixer->Pump();
    return true;
}

bool IsAudioInitialized()
{
    return g_audioInitialized;
}
