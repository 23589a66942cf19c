#include "ge_baselib/ConsoleVarHandle.h"

#include "ge_baselib/ConfigManager.h"

ConsoleVar* ConsoleVarHandle::Get()
{
    ConfigManager* config = ConfigManager::GetExisting();
    if (config == nullptr)
        return nullptr;
    const uint64_t changes = ConfigManager::GetRegistryChanges();
    if (config != mConfig || changes != mChanges)
    {
        mConfig = config;
        mChanges = changes;
        mVar = config->FindVar(mName);
    }
    return mVar;
}
