#pragma once
// The kit's resource managers by name: "Models" and "Textures". Each can
// drop what nobody holds any more and read changed files again.

#include <cstdint>
#include <string>

namespace kit
{

class ResourceManagerRef
{
public:
    virtual ~ResourceManagerRef() = default;
    virtual const char* GetName() const = 0;
    virtual int32_t GetResourceCount() const = 0;
    // Drops the resources nobody else holds; returns how many.
    virtual int32_t PurgeUnusedResources() = 0;
    // Unloads the resources nobody holds; the age in seconds and the force
    // flag are the callers' wishes, which these managers need not weigh (a
    // resource nobody holds is unloaded at once). Returns how many.
    virtual int32_t UnloadUnusedResources(float seconds, bool force)
    {
        (void)seconds;
        (void)force;
        return PurgeUnusedResources();
    }
    // Reads the loaded files again; returns how many were reloaded.
    virtual int32_t ReloadModifiedResources() = 0;
};

// Null for any other name; names compare without regard to case.
ResourceManagerRef* FindResourceManager(const std::string& name);
// Purges every manager; returns the resources dropped.
int32_t PurgeAllResourceManagers();

} // namespace kit
