#pragma once
// Objects defined at file scope on behalf of other areas: the voice-token
// commands and their setting, the weather's fog command, the font-name slot
// of the user vehicle-texture writer, and the process-end holders of the
// program-wide singletons (they delete at exit what the orderly shutdown
// did not).

#include "game/scene/EUserTextureBuilder.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/ConsoleVar.h"

#include <span>

// Grid and location tokens move the camera too.
extern ConsoleVar k7_voicecamctrl;

// UserTextureFontName, the name of the font loaded into the user
// vehicle-texture writer's face, is declared with that writer.

// True for the 25 voice-token command names (any case).
bool IsVoiceTokenCommand(const BLString& name);

// The one way an outside speech recogniser may reach the console: a single
// token command and its argument, run directly (no aliases, variables or
// statement separators). Anything else is refused with false.
bool RunVoiceTokenLine(const BLString& line);

// One exit holder: the program-wide singleton it backs up and the step it
// runs at process end.
struct ExitHolder
{
    const char* name;
    void (*destroyAtExit)();
};

// The exit holders in the order of their definition.
std::span<const ExitHolder> GetExitHolders();

// Runs every exit holder, the last first, as process end does. A holder
// whose singleton the shutdown destroyed does nothing.
void RunExitHolders();

// Keeps this file, and the files that only register settings or commands,
// in the program. A linker takes an object file from a library only when
// the program refers to something in it, and nothing calls into these:
// their static objects register themselves. The entry point calls this
// once; it does nothing at run time, the reference is what counts.
void LinkStartupRegistrations();
