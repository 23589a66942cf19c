#pragma once
// The application's own settings and console commands (the graphics
// settings are in RenderSettings.h), the load-time profile print, and two
// helpers: the correction of outdated model file names and the whole-degree
// angles of a direction.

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
extern ConsoleVar k7_voiceenabled;
extern ConsoleVar e_terrainthread;
extern ConsoleVar e_extinguish_bars;
extern ConsoleVar k7_jpegscreenshots;

// A path containing ".v3o" (or ".V3O") is cut before it and ends in ".MODEL"
// instead, with a warning; other paths stay.
void FixModelExtension(BLWString& path);

// Roll 0, pitch and yaw in whole degrees (truncated) of a unit direction.
void DirectionToAngles(float x, float y, float z, float& roll, int32_t& pitch, int32_t& yaw);

void PrintLoadTimeProfile();

// Scopes of the loaders; nothing is recorded.
class LoadTimeProfiler
{
public:
    static void Begin(const char* /*scope*/) {}
    static void End(const char* /*scope*/) {}
};

// One line of the "listflags" table: the path after its first "/", the
// name, and the six flag columns ("ok", "unn\xF6tig" or "-"), Latin-1.
BLString FormatPrototypeFlagsLine(const BLString& path, const BLString& name, uint32_t flags);

// The console command handlers, for the tests.
bool ListFlagsCommand(const BLString& args);
bool PrintShaderCountersCommand(const BLString& args);
