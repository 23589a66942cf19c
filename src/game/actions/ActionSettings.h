#pragma once
// The console variables of the action classes, registered at start-up in
// this order. The route finder's tuning values are read by the movement
// actions; the shooter values also enter the freeplay data check. Some are
// settable at the console without anything reading them yet (see the .cpp).

#include "ge_baselib/ConsoleVar.h"

// route finding and movement
extern ConsoleVar k7_rf_acf;
extern ConsoleVar k7_rf_hrrt;
extern ConsoleVar k7_rf_hrrtuc;
extern ConsoleVar k7_rf_hrrdf;
extern ConsoleVar k7_rf_hsrrdf;
extern ConsoleVar k7_rf_hsiadf;
extern ConsoleVar k7_rf_msd;
extern ConsoleVar k7_rf_minstreetdist;
extern ConsoleVar k7_rf_groupstreettargetdist;
extern ConsoleVar k7_rf_pof;
extern ConsoleVar k7_rf_pos;
extern ConsoleVar k7_rf_vof;
extern ConsoleVar k7_rf_vos;
extern ConsoleVar k7_rf_smoothsteps;
extern ConsoleVar k7_rf_stepsinadvance;
// flash grenades
extern ConsoleVar cheat_hegren;
// helicopter flights
extern ConsoleVar k7_rf_hsd;
extern ConsoleVar k7_rf_hof;
extern ConsoleVar k7_rf_hos;
extern ConsoleVar k7_smoothmovement;
extern ConsoleVar k7_smoothdistance;
extern ConsoleVar k7_rf_stepsinadvance_move;
// shooting
extern ConsoleVar cheat_sharpshooterphysic;
extern ConsoleVar k7_sharpshooter_idletime;
extern ConsoleVar k7_shooter_range;
extern ConsoleVar k7_shooter_power;
extern ConsoleVar k7_shooter_spread;
extern ConsoleVar k7_shooter_idletime;
// tree felling
extern ConsoleVar k7_chop_two;
extern ConsoleVar k7_chop_time;
extern ConsoleVar k7_chop_t0;
extern ConsoleVar k7_chop_h0;
extern ConsoleVar k7_chop_t1;
extern ConsoleVar k7_chop_h1;
