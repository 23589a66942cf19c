// The router's maintenance and timing console commands.

#include "game/router/RouterSettings.h"

void KeepRouterCommands() {}
