/*
 * Holds one borrowed pointer to the installed timer and narrows its double seconds for callers:
 * 1.2345 s reads as 1234 ms.
 */
#include "render/CoreTime.h"

namespace
{

ICoreTime* g_coreTime = nullptr;

} // namespace

void SetCoreTimeSource(ICoreTime* source)
{
    g_coreTime = source;
}

ICoreTime* GetCoreTimeSource()
{
    return g_coreTime;
}

float GetCoreTime()
{
    return g_coreTime ? static_cast<float>(g_coreTime->GetCoreTime()) : 0.0f;
}

int32_t GetCoreTimeMs()
{
    return g_coreTime ? static_cast<int32_t>(g_coreTime->GetCoreTime() * 1000.0) : 0;
}
