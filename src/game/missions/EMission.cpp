#include "game/missions/EMission.h"

int32_t EMission::GetCounter(const char* name) const
{
    if (name == nullptr)
        return 0;
    const auto it = mCounters.find(name);
    return it != mCounters.end() ? it->second : 0;
}

int32_t EMission::SetCounter(const char* name, int32_t value)
{
    if (name == nullptr)
        return value;
    mCounters[name] = value;
    return value;
}
