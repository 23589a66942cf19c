/*
 * Defines the router's console variables with their starting values. They are namespace-scope
 * objects, so within this file they are constructed from top to bottom, and moving a line changes
 * the registration order.
 */
#include "game/router/RouterSettings.h"

#include <cstdint>

// In registration order.
ConsoleVar k7_rf_debug("k7_rf_debug", false, 0);
ConsoleVar k7_rf_personusecurve("k7_rf_personusecurve", true, 0);
ConsoleVar k7_rf_bop("k7_rf_bop", 80.0f, 0);
ConsoleVar k7_rf_bov("k7_rf_bov", 250.0f, 0);
ConsoleVar k7_rf_bos("k7_rf_bos", 1000.0f, 0);
// 3 degrees.
ConsoleVar k7_rf_mad("k7_rf_mad", 0.05235988f, 0);
ConsoleVar k7_rf_adf("k7_rf_adf", 1.01f, 0);
ConsoleVar k7_rf_htp("k7_rf_htp", 200.0f, 0);
ConsoleVar k7_rf_tef("k7_rf_tef", 1.5f, 0);
// 0.6 of pi is 108 degrees.
ConsoleVar k7_rf_tdtf("k7_rf_tdtf", 0.6f, 0);
ConsoleVar k7_rf_backfactor("k7_rf_backfactor", 2.0f, 0);
ConsoleVar k7_rf_changepenalty("k7_rf_changepenalty", 1000.0f, 0);
ConsoleVar k7_rf_mscl("k7_rf_mscl", int32_t{3500}, 0);
ConsoleVar k7_rf_mqsl("k7_rf_mqsl", int32_t{5000}, 0);
ConsoleVar k7_rf_mtsl("k7_rf_mtsl", int32_t{5000}, 0);
ConsoleVar k7_rf_showstreetpos("k7_rf_showstreetpos", false, 0);
ConsoleVar k7_rf_streetmode("k7_rf_streetmode", int32_t{0}, 0);

namespace
{

// Whatever links the settings links the commands too.
[[maybe_unused]] const bool sCommandsKept = (KeepRouterCommands(), true);

} // namespace
