#include "platform/kit/KitProfiling.h"

namespace kit
{

Profiling& GetProfiling()
{
    static Profiling profiling;
    return profiling;
}

} // namespace kit
