#pragma once
// The application's own settings and console commands (the graphics
// settings are in RenderSettings.h), the load-time profile print, and two
// helpers: the correction of outdated model file names and the whole-degree
// angles of a direction.

#include "game/controller/LoadTimeProfiler.h"
#include "game/controller/ModelFileNames.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/ConsoleVar.h"

#include <cstdint>

extern ConsoleVar k7_devmode;
extern ConsoleVar k7_detaillevel;
extern ConsoleVar k7_scrollspeed;
extern ConsoleVar k7_tutorialenabled;
extern ConsoleVar k7_novistest;
extern ConsoleVar k7_ver_major;
extern ConsoleVar k7_ver_minor;
extern ConsoleVar k7_ver_type;
extern ConsoleVar k7_voiceactive;
extern ConsoleVar k7_voicevolume;
extern ConsoleVar e_terrainthread;
extern ConsoleVar e_extinguish_bars;
extern ConsoleVar k7_jpegscreenshots;

// Roll 0, pitch and yaw in whole degrees (truncated) of a unit direction.
void DirectionToAngles(float x, float y, float z, float& roll, int32_t& pitch, int32_t& yaw);

void PrintLoadTimeProfile();

// One line of the "listflags" table: the path after its first "/", the
// name, and the six flag columns ("ok", "unn\xF6tig" or "-"), Latin-1.
BLString FormatPrototypeFlagsLine(const BLString& path, const BLString& name, uint32_t flags);

// The console command handlers, for the tests.
bool ListFlagsCommand(const BLString& args);
bool PrintShaderCountersCommand(const BLString& args);
