/*
 * Defines the actions' console variables with their names, defaults and flags. They are objects at
 * namespace scope, so C++ constructs them in the order they stand here, and moving a line changes
 * the registration order. That order holds only within one source file, so a static initialiser
 * elsewhere cannot count on them being constructed.
 */
#include "game/actions/ActionSettings.h"

#include <cstdint>

namespace
{

// A compile-time constant, so it is ready before the first variable below is constructed.
constexpr uint32_t kPersistent = ConsoleVar::kFlagPersistent;

} // namespace

// In registration order. None has a change callback. k7_rf_pof, k7_rf_pos,
// k7_rf_vof, k7_rf_vos, k7_smoothdistance and k7_chop_two, _t0, _h0, _t1 and
// _h1 are kept for the console and the settings file only: nothing reads
// them.
ConsoleVar k7_rf_acf("k7_rf_acf", 0.05f, 0);
ConsoleVar k7_rf_hrrt("k7_rf_hrrt", 0.7f, 0);
ConsoleVar k7_rf_hrrtuc("k7_rf_hrrtuc", 2.0f, 0);
ConsoleVar k7_rf_hrrdf("k7_rf_hrrdf", 3.0f, 0);
ConsoleVar k7_rf_hsrrdf("k7_rf_hsrrdf", 10.0f, 0);
ConsoleVar k7_rf_hsiadf("k7_rf_hsiadf", 5.0f, 0);
ConsoleVar k7_rf_msd("k7_rf_msd", 0.0f, 0);
ConsoleVar k7_rf_minstreetdist("k7_rf_minstreetdist", 2500.0f, 0);
ConsoleVar k7_rf_groupstreettargetdist("k7_rf_groupstreettargetdist", 500.0f, 0);
ConsoleVar k7_rf_pof("k7_rf_pof", 80.0f, 0);
ConsoleVar k7_rf_pos("k7_rf_pos", 90.0f, 0);
ConsoleVar k7_rf_vof("k7_rf_vof", 350.0f, 0);
ConsoleVar k7_rf_vos("k7_rf_vos", 250.0f, 0);
// The default is an int here, unlike the float defaults before it; a decimal point would change
// the type passed to the constructor.
ConsoleVar k7_rf_smoothsteps("k7_rf_smoothsteps", 5, 0);
ConsoleVar k7_rf_stepsinadvance("k7_rf_stepsinadvance", 5, 0);
ConsoleVar cheat_hegren("cheat_hegren", false, 0);
ConsoleVar k7_rf_hsd("k7_rf_hsd", 5.0f, 0);
ConsoleVar k7_rf_hof("k7_rf_hof", 500.0f, 0);
ConsoleVar k7_rf_hos("k7_rf_hos", 400.0f, 0);
// The first entry with the persistent flag; those before it pass 0.
ConsoleVar k7_smoothmovement("k7_smoothmovement", true, kPersistent);
ConsoleVar k7_smoothdistance("k7_smoothdistance", 150.0f, kPersistent);
ConsoleVar k7_rf_stepsinadvance_move("k7_rf_stepsinadvance_move", 3, 0);
ConsoleVar cheat_sharpshooterphysic("cheat_sharpshooterphysic", false, 0);
ConsoleVar k7_sharpshooter_idletime("k7_sharpshooter_idletime", 2.0f, kPersistent);
ConsoleVar k7_shooter_range("k7_shooter_range", 750.0f, kPersistent);
ConsoleVar k7_shooter_power("k7_shooter_power", 200.0f, kPersistent);
ConsoleVar k7_shooter_spread("k7_shooter_spread", 9.0f, kPersistent);
ConsoleVar k7_shooter_idletime("k7_shooter_idletime", 1.0f, kPersistent);
// Of the six k7_chop variables only k7_chop_time is not among the unread ones listed above.
ConsoleVar k7_chop_two("k7_chop_two", true, 0);
ConsoleVar k7_chop_time("k7_chop_time", 3.5f, 0);
ConsoleVar k7_chop_t0("k7_chop_t0", 1.3f, 0);
ConsoleVar k7_chop_h0("k7_chop_h0", 0.96f, 0);
ConsoleVar k7_chop_t1("k7_chop_t1", 1.0f, 0);
ConsoleVar k7_chop_h1("k7_chop_h1", 0.99f, 0);
