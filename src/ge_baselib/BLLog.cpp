#include "ge_baselib/BLLog.h"

#include <cstdarg>
#include <cstdio>

// FIXME: the log file name comes with the console variables (fs_logfile);
// until they exist nothing is written.
namespace
{

const char* LogFileName() { return ""; }

BLLog* g_log = nullptr;
bool g_logDestroyed = false;

} // namespace

BLLog::BLLog()
{
    const char* name = LogFileName();
    if (name[0] != '\0')
        std::remove(name);
}

BLLog* BLLog::GetInstance()
{
    if (g_log == nullptr)
    {
        g_log = new BLLog();
        g_logDestroyed = false;
    }
    return g_log;
}

void BLLog::DestroyInstance()
{
    if (g_logDestroyed || g_log == nullptr)
        return;
    delete g_log;
    g_log = nullptr;
    g_logDestroyed = true;
}

int BLLog::Printf(const char* format, ...)
{
    const char* name = LogFileName();
    if (name[0] == '\0')
        return 0;
    static char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    FILE* f = std::fopen(name, "a");
    if (f == nullptr)
        return 0;
    std::fprintf(f, "%s\n", buffer);
    return std::fclose(f);
}
