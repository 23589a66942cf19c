/*
 * Stores counter names in registration order. Names are only appended, so an id is a vector index
 * that stays valid.
 */
#include "platform/kit/KitProfiling.h"

namespace kit
{

int32_t Profiling::AddElement(const std::string& name)
{
    mElements.push_back(name);
    return static_cast<int32_t>(mElements.size()) - 1;
}

std::string Profiling::GetElementName(int32_t id) const
{
    if (id < 0 || id >= GetElementCount())
        return std::string();
    return mElements[static_cast<size_t>(id)];
}

Profiling& GetProfiling()
{
    static Profiling profiling;
    return profiling;
}

} // namespace kit
