#pragma once
// What the GUI targets share: the screen settings the program's render
// set-up registers, the GUI framework with the game's element classes, and
// pictures loaded through the devices, made once per process.

#include "FuzzSupport.h"
#include "ge_baselib/BLKitFiles.h"
#include "ge_baselib/ConsoleVar.h"
#include "gui/front/QORInterface.h"
#include "net/NetBitStream.h"
#include "render/BitmapManager.h"
#include "ui/UIManager.h"

#include <cstdio>
#include <cstdlib>

ConsoleVar r_xres("r_xres", 1024, 0);
ConsoleVar r_yres("r_yres", 768, 0);
ConsoleVar r_xres_view("r_xres_view", 1024, 0);
ConsoleVar r_yres_view("r_yres_view", 768, 0);

namespace vxfuzz
{

inline void StartGui()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    Start();
    NetInstallBitStreamFactory();
    InstallKitFileReader();
    if (BitmapManager::GetInstance() == nullptr)
        BitmapManager::Create();
    if (!InitUIFramework() || !QORInterface::RegisterElementClasses())
    {
        std::fprintf(stderr, "the GUI framework does not start\n");
        std::abort();
    }
}

} // namespace vxfuzz
