#pragma once
// Recording stand-ins for action classes that this build does not have yet,
// under those classes' registered names, shared by every test that lets the
// order code, a person or a vehicle push them by name. Each records what it
// was set up with; the tests assert the pushed sequence and its arguments.
//
// The registry keeps the first creator of a name for the whole test
// program, and the classes of the build join at start-up: a stand-in under
// the name of a class that exists would never be made. RegisterStandIn
// therefore checks that the stand-in really holds its name, so a test
// fails loudly once the real class lands (switch that test to the real
// class and assert its effect, then remove the stand-in here).

#include "game/actions/EAction.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/objects/EGenericObject.h"

#include <gtest/gtest.h>

namespace ordertest
{

// Registers a stand-in and checks that it holds its name's table entry:
// a real class of that name registered first keeps the name, and every
// push by that name would make the real class instead.
template <typename T>
void RegisterStandIn(EActionTypeRegistry& registry)
{
    EXPECT_EQ(static_cast<int32_t>(RegisterAction<T>(registry)), static_cast<int32_t>(T::StaticTypeId()))
        << T::StaticClassName() << " has a real class in this build: the test must use it";
}

// Registers every stand-in above (again: the same creators keep their ids);
// every class these tests push has landed, so there is none today.
inline void RegisterOrderTestActions(EActionTypeRegistry& registry)
{
    (void)registry;
}

} // namespace ordertest
