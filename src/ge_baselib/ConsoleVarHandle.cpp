/*
 * Resolves a variable by name and keeps the answer until the registry object or its change count
 * differs.
 */
#include "ge_baselib/ConsoleVarHandle.h"

#include "ge_baselib/ConfigManager.h"

#include <cstring>
#include <deque>
#include <string>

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
        // A failed search is kept too, so null comes back without another search until the
        // registry changes.
        mVar = config->FindVar(mName);
    }
    return mVar;
}

ConsoleVarHandle& ConsoleVarHandle::Held(const char* name)
{
    struct Kept
    {
        // name is declared before handle, since handle points into name's characters.
        explicit Kept(const char* text) : name(text), handle(name.c_str()) {}
        std::string name;
        ConsoleVarHandle handle;
    };
    // a deque keeps every name and handle where it is as it grows
    static std::deque<Kept> kept;
    for (Kept& entry : kept)
        if (std::strcmp(entry.name.c_str(), name) == 0)
            return entry.handle;
    return kept.emplace_back(name).handle;
}
