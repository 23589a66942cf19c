#include "net/NetworkLayer.h"

#include "ge_baselib/BLConsole.h"

namespace
{
bool g_networkStarted = false;
}

bool InitNetwork()
{
    ConsolePrintf("Init Network...");
    g_networkStarted = true;
    return true;
}

void DestroyNetwork()
{
    if (!g_networkStarted)
        return;
    ConsolePrintf("Destroy Network...");
    g_networkStarted = false;
}

bool IsNetworkInitialised()
{
    return g_networkStarted;
}
