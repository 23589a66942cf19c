/*
 * Defines the console settings for game speed, tick rate and fire slicing.
 */
#include "game/controller/Game.h"

ConsoleVar k7_gamespeed("k7_gamespeed", 1.0f, 0, OnGameSpeedChanged);
ConsoleVar k7_tickspersecond("k7_tickspersecond", 20, 1);
ConsoleVar k7_firesteps("k7_firesteps", 5, 1);
