// The program's entry point: the game, or the editor with "-editor".

#include "app/AppSettings.h"
#include "app/GameApp.h"
#include "app/QuitSignals.h"
#include "app/StartupRegistrations.h"

#include "ge_baselib/BLString.h"
#include "platform/system/SysProcess.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

const char* const kProgram = "vantorix4100";

void PrintVersion()
{
    std::printf("%s %d.%d%s\n", kProgram, static_cast<int>(k7_ver_major.GetInt()),
                static_cast<int>(k7_ver_minor.GetInt()),
                k7_ver_type.GetText().GetText() != nullptr ? k7_ver_type.GetText().GetText() : "");
}

void PrintUsage()
{
    std::printf("Usage: %s [-editor] [MAP]\n"
                "       %s --help | -h | --version\n"
                "\n"
                "Starts the game; with -editor as the first word the editor. A second word\n"
                "names the map to start with.\n"
                "\n"
                "The picture goes where VX_KIT_BACKEND says: \"window\" (a window on the\n"
                "desktop: set it to play), \"offscreen\" (drawn but not shown) or \"headless\"\n"
                "(nothing drawn, the default). VX_KIT_FRAMES=N ends the run after N frames.\n"
                "The log is written to the user folder under $XDG_DATA_HOME.\n",
                kProgram, kProgram);
}

bool IsWord(const char* arg, const char* word)
{
    return std::strcmp(arg, word) == 0;
}

// No window will be shown: say how to get one to the person who started
// the program at a terminal (scripts and tests read standard error as it
// was).
void NoteHeadless()
{
    if (!sys::StandardErrorIsTerminal())
        return;
    const char* backend = std::getenv("VX_KIT_BACKEND");
    if (backend == nullptr || *backend == 0 || IsWord(backend, "headless"))
        std::fprintf(stderr, "%s: running without a window (set VX_KIT_BACKEND=window to see the game)\n",
                     kProgram);
}

} // namespace

int main(int argc, char** argv)
{
    // the commands, settings and exit holders that only register themselves
    LinkStartupRegistrations();

    // asked before anything starts: nothing is opened, locked or logged
    for (int i = 1; i < argc; ++i)
    {
        if (IsWord(argv[i], "--help") || IsWord(argv[i], "-h"))
        {
            PrintUsage();
            return 0;
        }
        if (IsWord(argv[i], "--version"))
        {
            PrintVersion();
            return 0;
        }
    }

    // only the first word counts
    const int32_t mode = GameApp_cl::ChooseMode(BLString(argc > 1 ? argv[1] : ""));

    // Ctrl-C, SIGTERM and SIGHUP end the run like a closed window
    InstallQuitSignals();
    NoteHeadless();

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
            std::fprintf(stderr, "%s: start-up failed: %s\n", kProgram, app.GetStartupError().c_str());
        }
        app.DeInitApp();
    }
    return status;
}
