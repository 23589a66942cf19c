#include "platform/system/SysMemory.h"

#include <cstdio>
#include <cstring>
#include <sys/sysinfo.h>

namespace sys
{

bool QueryPhysicalMemory(PhysicalMemory& out)
{
    out = PhysicalMemory{};
    struct sysinfo info;
    if (sysinfo(&info) != 0)
        return false;
    const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    out.total = static_cast<uint64_t>(info.totalram) * unit;
    out.available = static_cast<uint64_t>(info.freeram) * unit;

    // MemAvailable counts reclaimable caches as well, which is what the
    // figure means to a program asking how much it may still use.
    if (FILE* f = std::fopen("/proc/meminfo", "r"))
    {
        char line[256];
        while (std::fgets(line, sizeof line, f))
        {
            unsigned long long kb = 0;
            if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1)
            {
                out.available = static_cast<uint64_t>(kb) * 1024u;
                break;
            }
        }
        std::fclose(f);
    }
    if (out.available > out.total)
        out.available = out.total;
    return true;
}

} // namespace sys
