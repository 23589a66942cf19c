/*
 * Gives the world's console variables their names, starting values and flag bits, and ties console
 * commands to their handlers. Other code reaches the variables and texts through the header's
 * extern declarations, while the command objects stay private to this source. Objects here are
 * constructed from top to bottom, so the variables come before the commands. The language fixes no
 * such order against objects constructed during start-up in other sources, so their constructors
 * must not rely on these.
 */
#include "game/world/WorldSettings.h"

#include "game/world/EDetailPolygon.h"
#include "ge_baselib/CommandManager.h"

namespace
{

// Short names for the flag bits in the table below; a 0 there sets neither bit.
constexpr uint32_t kReadOnly = ConsoleVar::kFlagReadOnly;
constexpr uint32_t kPersistent = ConsoleVar::kFlagPersistent;

// The renderer of this program has no shader or mesh-buffer management of
// its own: these commands are kept for scripts and do nothing.
bool DoNothing(const BLString& args)
{
    (void)args;
    // The result is true whatever the arguments are, so an old script line gets the same answer
    // with or without them.
    return true;
}

} // namespace

// in registration order
ConsoleVar k7_mincamz("k7_mincamz", 1800, 0);
ConsoleVar k7_maxcamz("k7_maxcamz", 3400, 0);
// The literal's type reaches the constructor: 3400 above is passed as an int, 47.0f as a float.
// Keep the suffix when changing a default.
ConsoleVar k7_mincampitch("k7_mincampitch", 47.0f, 0);
ConsoleVar k7_maxcampitch("k7_maxcampitch", 55.0f, 0);
ConsoleVar k7_minfiretemp("k7_minfiretemp", -30000.0f, kPersistent);
ConsoleVar k7_animspeed("k7_animspeed", 1.0f, 0);
ConsoleVar k7_fakeshadow("k7_fakeshadow", false, kPersistent);
ConsoleVar k7_animtranstime("k7_animtranstime", 0.25f, kPersistent);
ConsoleVar k7_fastchildupdate("k7_fastchildupdate", false, 0);
ConsoleVar k7_footprints("k7_footprints", true, kPersistent);
ConsoleVar k7_footprinttime("k7_footprinttime", 10.0f, kPersistent);
ConsoleVar k7_tutorialhl_r("k7_tutorialhl_r", 131, 0);
ConsoleVar k7_tutorialhl_g("k7_tutorialhl_g", 255, 0);
ConsoleVar k7_tutorialhl_b("k7_tutorialhl_b", 192, 0);
ConsoleVar k7_tutorialhl_a("k7_tutorialhl_a", 100, 0);
ConsoleVar k7_rf_useforcivil("k7_rf_useforcivil", false, 0);
ConsoleVar k7_smooth_Camfloor_dist("k7_smooth_Camfloor_dist", 1000.0f, 0);
ConsoleVar k7_bluelightintensity("k7_bluelightintensity", 1200.0f, kPersistent);
ConsoleVar k7_sun("k7_sun", true, kPersistent);
ConsoleVar k7_shadow("k7_shadow", true, kPersistent);
ConsoleVar k7_shadowupdate("k7_shadowupdate", true, kPersistent);
ConsoleVar r_ds_near("r_ds_near", 10000.0f, kPersistent);
ConsoleVar r_ds_far("r_ds_far", 14000.0f, kPersistent);
ConsoleVar r_ds_zscale("r_ds_zscale", 2.0f, kPersistent);
ConsoleVar r_ds_zoffs("r_ds_zoffs", 4.0f, kPersistent);
// The one entry here with both bits; the bitwise or joins them into a single flags argument.
ConsoleVar r_ds_size("r_ds_size", 512, kReadOnly | kPersistent);
ConsoleVar k7_shadowdist("k7_shadowdist", 8000, kPersistent);
ConsoleVar k7_shadowheight("k7_shadowheight", 10000, kPersistent);
ConsoleVar k7_shadow_fading("k7_shadow_fading", true, kPersistent);
// The default is the text "64", not a number, unlike the int 512 of r_ds_size.
ConsoleVar k7_shadow_object("k7_shadow_object", "64", kPersistent);
ConsoleVar k7_shadow_terrain("k7_shadow_terrain", "128", kPersistent);
ConsoleVar r_ds_centerx("r_ds_centerx", 0.5f, kPersistent);
ConsoleVar r_ds_centery("r_ds_centery", 0.5f, kPersistent);
ConsoleVar r_ds_fovscale("r_ds_fovscale", 1.3f, kPersistent);
ConsoleVar r_ds_nearoffset("r_ds_nearoffset", 0.0f, kPersistent);
ConsoleVar k7_sunheight("k7_sunheight", 32000, kPersistent);
// A float, though k7_sunheight starts at the same 32000 as an int.
ConsoleVar k7_sunx("k7_sunx", 32000.0f, kPersistent);
ConsoleVar k7_suny("k7_suny", 16000.0f, kPersistent);
ConsoleVar k7_sunz("k7_sunz", 4000.0f, kPersistent);
ConsoleVar k7_sunrise("k7_sunrise", 5.0f, kPersistent);
ConsoleVar k7_sunset("k7_sunset", 21.0f, kPersistent);
ConsoleVar k7_sunrise_duration("k7_sunrise_duration", 3.0f, kPersistent);
ConsoleVar k7_sunset_duration("k7_sunset_duration", 2.0f, kPersistent);
ConsoleVar k7_use_zbr("k7_use_zbr", false, kPersistent);
ConsoleVar r_ds_alpha_treshold("r_ds_alpha_treshold", 0.6f, kPersistent);
ConsoleVar k7_dbgpbuffer("k7_dbgpbuffer", 0, kPersistent);
ConsoleVar k7_depthfill("k7_depthfill", true, kPersistent);
ConsoleVar k7_lightfactor("k7_lightfactor", 1.0f, kPersistent);
ConsoleVar ds_shiftx("ds_shiftx", 0.4995f, 0);
ConsoleVar ds_shifty("ds_shifty", 0.4995f, 0);
ConsoleVar k7_musiclevel("k7_musiclevel", 0.0f, 0);
ConsoleVar cheat_alwaysclassified("cheat_alwaysclassified", false, 0);

namespace
{

ConsoleCommand g_dpDoubleScaling("dpDoubleScaling", EDetailPolygon::DoubleScalingCommand);
// The five commands from here on share one handler, so giving one of them an effect needs a
// function of its own.
ConsoleCommand g_unload_shaders("unload_shaders", DoNothing);
ConsoleCommand g_load_shaders("load_shaders", DoNothing);
ConsoleCommand g_reload_shaders("reload_shaders", DoNothing);
ConsoleCommand g_shader_info("shader_info", DoNothing);
ConsoleCommand g_meshbufferinfo("meshbufferinfo", DoNothing);

} // namespace

// A const pointer at namespace scope is private to its source by default; the extern declaration
// in the included header is what lets other sources link to these.
const char* const kNoMaterialName = "none";
const char16_t* const kThrownMolotov = u"molotov";
const char16_t* const kThrownGrenade = u"grenade";
const char16_t* const kThrownStone = u"stone";
const char* const kAnimStand = "stand";
const char* const kAnimStart = "start";
const char* const kAnimFly = "fly";
const char* const kAnimStop = "stop";
const char16_t* const kAreaMapPrefix = u"ign_area";
// The part before the colon names a device, in the same form as the "base:" and "lang:" mounts of
// BaseInit.
const char16_t* const kUpdateNotifyFile = u"save:UpdateNotify";
