#include "game/missions/EMission.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class CounterMission : public EMission
{
};

} // namespace

// The object pass hands about a hundred counters over by name every tick,
// many of them longer than a short string's inline room; each name keeps its
// own value, set again and again.
TEST(MissionCountersTest, CountersByNameKeepTheirOwnValues)
{
    CounterMission mission;
    const char* const names[] = {"Objects",
                                 "Injured Persons NotInCar",
                                 "Injured Persons",
                                 "Injured Persons Blocked",
                                 "Car with enclosed person",
                                 "Vehicles should move",
                                 "Free hose connections",
                                 ""};
    for (int32_t round = 0; round < 3; ++round)
    {
        int32_t value = round * 100;
        for (const char* name : names)
            EXPECT_EQ(mission.SetCounter(name, ++value), value);
        value = round * 100;
        for (const char* name : names)
            EXPECT_EQ(mission.GetCounter(name), ++value) << name;
    }
    EXPECT_EQ(mission.GetCounter("Injured Persons NotInCa"), 0);
    EXPECT_EQ(mission.GetCounter("Injured Persons NotInCar "), 0);
    EXPECT_EQ(mission.GetCounter(nullptr), 0);
    EXPECT_EQ(mission.SetCounter(nullptr, 5), 5);
    // a name built elsewhere finds the same counter
    const std::string built = std::string("Injured Persons ") + "NotInCar";
    EXPECT_EQ(mission.GetCounter(built.c_str()), 202);
}
