// The program's entry point: the game, or the editor with "-editor".

#include "app/GameApp.h"
#include "app/QuitSignals.h"
#include "app/StartupRegistrations.h"

#include "ge_baselib/BLString.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // the commands, settings and exit holders that only register themselves
    LinkStartupRegistrations();

    // only the first word counts
    const int32_t mode = GameApp_cl::ChooseMode(BLString(argc > 1 ? argv[1] : ""));

    // Ctrl-C, SIGTERM and SIGHUP end the run like a closed window
    InstallQuitSignals();

    int status = 0;
    {
        GameApp_cl app;
        if (app.InitApp(mode))
        {
            while (app.Run())
            {
            }
        }
        else
        {
            status = 1;
            // the log may not exist yet (or at all): say it where a person
            // starting the program sees it
            std::fprintf(stderr, "vantorix4100: start-up failed: %s\n", app.GetStartupError().c_str());
        }
        app.DeInitApp();
    }
    return status;
}
