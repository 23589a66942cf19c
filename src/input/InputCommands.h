#pragma once
// The console commands "bind" and "unbind" on the input manager. Each takes
// the command's argument text, split into words; both answer true.
//
// "bind" alone lists the bindings; with one word it prints its usage; else
// it binds the action (first word) to each further control in turn.
// "unbind" alone lists the bindings; else it unbinds each action.

#include "ge_baselib/BLString.h"

bool InputBindCommand(const BLString& args);
bool InputUnbindCommand(const BLString& args);
