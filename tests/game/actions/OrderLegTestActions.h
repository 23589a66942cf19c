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

// ---- Gangster actions (the gangster behaviour tests)
// Each records the set-up it was pushed with.
class TestEquipWeapon final : public EAction
{
    VX_ACTION_CLASS("EActionEquipWeapon")
    bool InitEquipWeapon(EGenericObject* owner, int32_t weaponKind) override
    {
        Init(owner);
        mWeaponKind = weaponKind;
        return true;
    }
    int32_t Update() override { return kActionRunning; }

    int32_t mWeaponKind = -1;
};
// A throw at a point with its value.
class TestThrowAction : public EAction
{
public:
    bool InitThrow(EGenericObject* owner, const kit::Vector& target, float value) override
    {
        Init(owner);
        mTarget = target;
        mValue = value;
        return true;
    }
    int32_t Update() override { return kActionRunning; }

    kit::Vector mTarget{0.0f, 0.0f, 0.0f};
    float mValue = 0.0f;
};
class TestThrowStone final : public TestThrowAction
{
    VX_ACTION_CLASS("EActionThrowStone")
};
class TestThrowMolotov final : public TestThrowAction
{
    VX_ACTION_CLASS("EActionThrowMolotov")
};
// ---- end of gangster actions
// ---- Civilian behaviours' actions
// An action towards an object: records its identifier and the two values.
class ObjectTestAction : public EAction
{
public:
    bool InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                        int32_t value2) override
    {
        Init(owner);
        mTargetId = object != nullptr ? object->GetId() : -1;
        mValue1 = value1;
        mValue2 = value2;
        return true;
    }
    int32_t Update() override { return kActionRunning; }

    int32_t mTargetId = -1;
    int32_t mValue1 = 0;
    int32_t mValue2 = 0;
};
// ---- end of the civilian behaviours' actions

// Registers every class above (again: the same creators keep their ids).
inline void RegisterOrderTestActions(EActionTypeRegistry& registry)
{
    RegisterStandIn<TestEquipWeapon>(registry);
    RegisterStandIn<TestThrowStone>(registry);
    RegisterStandIn<TestThrowMolotov>(registry);
}

} // namespace ordertest
