#include "xgui/XGUIManager.h"

#include "ge_baselib/BLConsole.h"

#include <new>

XGUIManager* XGUIManager::sInstance = nullptr;

XGUIManager* XGUIManager::Create()
{
    if (sInstance == nullptr)
        sInstance = new (std::nothrow) XGUIManager();
    return sInstance;
}

void XGUIManager::Shutdown()
{
    ConsolePrintf("Destroy XGUI...");
    delete sInstance;
    sInstance = nullptr;
}
