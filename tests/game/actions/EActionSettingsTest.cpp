// The action classes' console variables: each registered once under its
// name, with its type, default and flags.

#include "game/actions/ActionSettings.h"
#include "ge_baselib/ConfigManager.h"

#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace
{

// Reads the variables' current values, so it holds only while nothing run earlier in the same
// program has changed one of them.
TEST(ActionSettings, EveryVariableIsRegisteredWithItsTypeDefaultAndFlags)
{
    struct Case
    {
        const ConsoleVar* var;
        const char* name;
        char type;
        // One double serves all three types: it is narrowed to float, cast to int32_t, or compared
        // with 0 for a bool.
        double value;
        uint32_t flags;
    };
    constexpr char F = ConsoleVar::kTypeFloat;
    constexpr char I = ConsoleVar::kTypeInt;
    constexpr char B = ConsoleVar::kTypeBool;
    constexpr uint32_t P = ConsoleVar::kFlagPersistent;
    const Case cases[] = {
        {&k7_rf_acf, "k7_rf_acf", F, 0.05, 0},
        {&k7_rf_hrrt, "k7_rf_hrrt", F, 0.7, 0},
        {&k7_rf_hrrtuc, "k7_rf_hrrtuc", F, 2, 0},
        {&k7_rf_hrrdf, "k7_rf_hrrdf", F, 3, 0},
        {&k7_rf_hsrrdf, "k7_rf_hsrrdf", F, 10, 0},
        {&k7_rf_hsiadf, "k7_rf_hsiadf", F, 5, 0},
        {&k7_rf_msd, "k7_rf_msd", F, 0, 0},
        {&k7_rf_minstreetdist, "k7_rf_minstreetdist", F, 2500, 0},
        {&k7_rf_groupstreettargetdist, "k7_rf_groupstreettargetdist", F, 500, 0},
        {&k7_rf_pof, "k7_rf_pof", F, 80, 0},
        {&k7_rf_pos, "k7_rf_pos", F, 90, 0},
        {&k7_rf_vof, "k7_rf_vof", F, 350, 0},
        {&k7_rf_vos, "k7_rf_vos", F, 250, 0},
        {&k7_rf_smoothsteps, "k7_rf_smoothsteps", I, 5, 0},
        {&k7_rf_stepsinadvance, "k7_rf_stepsinadvance", I, 5, 0},
        {&cheat_hegren, "cheat_hegren", B, 0, 0},
        {&k7_rf_hsd, "k7_rf_hsd", F, 5, 0},
        {&k7_rf_hof, "k7_rf_hof", F, 500, 0},
        {&k7_rf_hos, "k7_rf_hos", F, 400, 0},
        {&k7_smoothmovement, "k7_smoothmovement", B, 1, P},
        {&k7_smoothdistance, "k7_smoothdistance", F, 150, P},
        {&k7_rf_stepsinadvance_move, "k7_rf_stepsinadvance_move", I, 3, 0},
        {&cheat_sharpshooterphysic, "cheat_sharpshooterphysic", B, 0, 0},
        {&k7_sharpshooter_idletime, "k7_sharpshooter_idletime", F, 2, P},
        {&k7_shooter_range, "k7_shooter_range", F, 750, P},
        {&k7_shooter_power, "k7_shooter_power", F, 200, P},
        {&k7_shooter_spread, "k7_shooter_spread", F, 9, P},
        {&k7_shooter_idletime, "k7_shooter_idletime", F, 1, P},
        {&k7_chop_two, "k7_chop_two", B, 1, 0},
        {&k7_chop_time, "k7_chop_time", F, 3.5, 0},
        {&k7_chop_t0, "k7_chop_t0", F, 1.3, 0},
        {&k7_chop_h0, "k7_chop_h0", F, 0.96, 0},
        {&k7_chop_t1, "k7_chop_t1", F, 1, 0},
        {&k7_chop_h1, "k7_chop_h1", F, 0.99, 0},
    };
    // Guards the table itself: a row added or dropped must be matched here. It says nothing about
    // variables that have no row.
    ASSERT_EQ(std::size(cases), 34u);
    for (const Case& c : cases)
    {
        // Names the variable in each failure, since the checks are the same lines for all rows.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(c.var->GetName()), c.name);
        // the name finds this very variable: nothing else registered it
        EXPECT_EQ(ConfigManager::GetInstance()->FindVar(c.name), c.var);
        EXPECT_EQ(c.var->GetType(), c.type);
        switch (c.type)
        {
        case F:
            // The default is cast to float before comparing, since a value such as 0.7 differs
            // between float and double.
            EXPECT_FLOAT_EQ(c.var->GetFloat(), static_cast<float>(c.value));
            break;
        case I:
            EXPECT_EQ(c.var->GetInt(), static_cast<int32_t>(c.value));
            break;
        default:
            // Reached by the bool rows: 1 stands for true and 0 for false, so k7_chop_two is
            // expected on and cheat_hegren off.
            EXPECT_EQ(c.var->GetBool(), c.value != 0);
            break;
        }
        // persistent or nothing; none read-only, none with a callback
        EXPECT_EQ(c.var->GetFlags() & (ConsoleVar::kFlagReadOnly | ConsoleVar::kFlagPersistent), c.flags);
        EXPECT_EQ(c.var->GetCallback(), nullptr);
    }
}

} // namespace
