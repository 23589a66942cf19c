#pragma once
// The world objects' console variables, console commands and constant
// texts, registered at start-up.

#include "ge_baselib/ConsoleVar.h"

#include <cstdint>

extern ConsoleVar k7_mincamz;
extern ConsoleVar k7_maxcamz;
extern ConsoleVar k7_mincampitch;
extern ConsoleVar k7_maxcampitch;
extern ConsoleVar k7_minfiretemp;
extern ConsoleVar k7_animspeed;
extern ConsoleVar k7_fakeshadow;
extern ConsoleVar k7_animtranstime;
extern ConsoleVar k7_fastchildupdate;
extern ConsoleVar k7_footprints;
extern ConsoleVar k7_footprinttime;
extern ConsoleVar k7_tutorialhl_r;
extern ConsoleVar k7_tutorialhl_g;
extern ConsoleVar k7_tutorialhl_b;
extern ConsoleVar k7_tutorialhl_a;
extern ConsoleVar k7_rf_useforcivil;
extern ConsoleVar k7_smooth_Camfloor_dist;
extern ConsoleVar k7_bluelightintensity;
extern ConsoleVar k7_sun;
extern ConsoleVar k7_shadow;
extern ConsoleVar k7_shadowupdate;
extern ConsoleVar r_ds_near;
extern ConsoleVar r_ds_far;
extern ConsoleVar r_ds_zscale;
extern ConsoleVar r_ds_zoffs;
extern ConsoleVar r_ds_size;
extern ConsoleVar k7_shadowdist;
extern ConsoleVar k7_shadowheight;
extern ConsoleVar k7_shadow_fading;
extern ConsoleVar k7_shadow_object;
extern ConsoleVar k7_shadow_terrain;
extern ConsoleVar r_ds_centerx;
extern ConsoleVar r_ds_centery;
extern ConsoleVar r_ds_fovscale;
extern ConsoleVar r_ds_nearoffset;
extern ConsoleVar k7_sunheight;
extern ConsoleVar k7_sunx;
extern ConsoleVar k7_suny;
extern ConsoleVar k7_sunz;
extern ConsoleVar k7_sunrise;
extern ConsoleVar k7_sunset;
extern ConsoleVar k7_sunrise_duration;
extern ConsoleVar k7_sunset_duration;
extern ConsoleVar k7_use_zbr;
extern ConsoleVar r_ds_alpha_treshold;
extern ConsoleVar k7_dbgpbuffer;
extern ConsoleVar k7_depthfill;
extern ConsoleVar k7_lightfactor;
extern ConsoleVar ds_shiftx;
extern ConsoleVar ds_shifty;
extern ConsoleVar k7_musiclevel;
extern ConsoleVar cheat_alwaysclassified;

// The editors' entry for "no material".
extern const char* const kNoMaterialName;
// The kinds of thrown objects.
extern const char16_t* const kThrownMolotov;
extern const char16_t* const kThrownGrenade;
extern const char16_t* const kThrownStone;
// Animations that the flying and moving actions play.
extern const char* const kAnimStand;
extern const char* const kAnimStart;
extern const char* const kAnimFly;
extern const char* const kAnimStop;
// Name prefix of the objects that shape the area map.
extern const char16_t* const kAreaMapPrefix;
// The version query's file.
extern const char16_t* const kUpdateNotifyFile;
