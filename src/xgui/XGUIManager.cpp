#include "xgui/XGUIManager.h"

#include "ge_baselib/BLConsole.h"

void XGUIManager::Shutdown()
{
    ConsolePrintf("Destroy XGUI...");
    Destroy();
}
