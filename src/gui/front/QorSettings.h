#pragma once
// The game GUI's settings, its console command "DestroyInterface" and its
// other objects of static lifetime. Each setting exists once here; every
// dialog that reads one uses this declaration.

#include "ge_baselib/BLRingBuffer.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/ConsoleVar.h"

#include <array>
#include <cstdint>

// In the order they are registered.
extern ConsoleVar k7_createserver_numplayers;
extern ConsoleVar k7_createserver_servername;
extern ConsoleVar k7_createserver_visibility;
extern ConsoleVar k7_createserver_gamemode;
extern ConsoleVar v4100_multiplay_map;
extern ConsoleVar k7_poll_selinfo;
extern ConsoleVar k7_highlightnewvehicles;
// the text colour table's entries 6 to 9: the chat colours of players 0 to 3
extern ConsoleVar k7_chatcolor0;
extern ConsoleVar k7_chatcolor1;
extern ConsoleVar k7_chatcolor2;
extern ConsoleVar k7_chatcolor3;
extern ConsoleVar vx4200_mode_active;
extern ConsoleVar k7_make_screenshot;
extern ConsoleVar k7_matchmakingmode;
extern ConsoleVar k7_directip;
extern ConsoleVar k7_vehicletext_fd;
extern ConsoleVar k7_vehicletext_amb;
extern ConsoleVar k7_vehicletext_pol;
extern ConsoleVar k7_vehicletext_tec;
extern ConsoleVar ui_showvehicleaddinfo;
extern ConsoleVar gcamrot;
extern ConsoleVar v4100_freeplay_training;
extern ConsoleVar v4100_freeplay_endless;

// Whether the game runs in its extended edition's mode
// ("vx4200_mode_active").
bool IsVx4200Mode();

// The words of the person kinds, by index: "Man", "Woman", "Kid",
// "Animal", "noGender".
extern const char* const kPersonKindWords[5];
// The folder of the mission specifications.
extern const BLString g_missionSpecFolder;
// The server list's ring of six numbers, 0 to 5 in this order.
BLRingBuffer<int32_t>& GetServerListRing();

// One entry of a vehicle browser's default table: numbers -1, text empty.
struct QorBrowserDefaultEntry
{
    int32_t mFirst = -1;
    int32_t mSecond = -1;
    BLWString mText;
};
using QorBrowserDefaultTable = std::array<QorBrowserDefaultEntry, 6>;
// The vehicle browser's two default tables.
extern const QorBrowserDefaultTable g_browserDefaults[2];
