/*
 * Detects a tracer by reading the TracerPid line of /proc/self/status, and raises SIGTRAP only
 * when one is attached.
 */
#include "platform/system/SysDebug.h"

#include <csignal>
#include <cstdio>
#include <cstring>

namespace sys
{

bool IsDebuggerAttached()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return false;
    char line[256];
    bool traced = false;
    while (std::fgets(line, sizeof line, f))
    {
        if (std::strncmp(line, "TracerPid:", 10) == 0)
        {
            int pid = 0;
            std::sscanf(line + 10, "%d", &pid);
            traced = pid != 0;
            break;
        }
    }
    std::fclose(f);
    return traced;
}

void BreakIntoDebugger()
{
    // Without a tracer, SIGTRAP's default action would end the process, hence the check first.
    if (IsDebuggerAttached())
        std::raise(SIGTRAP);
}

} // namespace sys
