#pragma once
// Objects defined at file scope on behalf of other areas: the voice-token
// commands and their setting, the weather's fog command, the font-name slot
// of the user vehicle-texture writer, and the process-end holders of the
// program-wide singletons (they delete at exit what the orderly shutdown
// did not).

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/ConsoleVar.h"

// Grid and location tokens move the camera too.
extern ConsoleVar k7_voicecamctrl;

// The name of the font loaded into the user vehicle-texture writer's face.
extern BLWString UserTextureFontName;

// True for the 25 voice-token command names (any case).
bool IsVoiceTokenCommand(const BLString& name);

// The one way an outside speech recogniser may reach the console: a single
// token command and its argument, run directly (no aliases, variables or
// statement separators). Anything else is refused with false.
bool RunVoiceTokenLine(const BLString& line);
