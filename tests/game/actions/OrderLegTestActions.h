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

// Leaving an open house by jump pad: records the house and the jump pad of
// its set-up and refuses without either.
class TestLeaveHouseByJumppad final : public EAction
{
    VX_ACTION_CLASS("EActionLeaveHouseByJumppad")
    bool InitLeaveByJumpPad(EGenericObject* owner, EGenericObject* house, EGenericObject* jumpPad) override
    {
        if (house == nullptr || jumpPad == nullptr)
            return false;
        Init(owner);
        mHouseId = house->GetId();
        mJumpPadId = jumpPad->GetId();
        return true;
    }
    int32_t Update() override { return kActionRunning; }

    int32_t mHouseId = -1;
    int32_t mJumpPadId = -1;
};

// ---- Gangster actions (the gangster behaviour tests)
// Each records the set-up it was pushed with.
// Turning into an active gangster: records the behaviour and the flags.
class TestBecomeGangster final : public EAction
{
    VX_ACTION_CLASS("EActionBecomeGangster")
    bool InitBecomeGangster(EGenericObject* owner, int32_t behaviour, bool flag1, bool flag2) override
    {
        Init(owner);
        mBehaviour = behaviour;
        mFlag1 = flag1;
        mFlag2 = flag2;
        return true;
    }
    int32_t Update() override { return kActionRunning; }

    int32_t mBehaviour = -1;
    bool mFlag1 = false;
    bool mFlag2 = false;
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
class TestZombieBite final : public ObjectTestAction
{
    VX_ACTION_CLASS("EActionZombieBite")
};
// ---- end of the civilian behaviours' actions
// ---- Animal behaviours' actions
class TestWolfAttack final : public ObjectTestAction
{
    VX_ACTION_CLASS("EActionWolfAttack")
};
// ---- end of the animal behaviours' actions
// ---- Turntable ladder's actions
class TestTurnBase final : public ObjectTestAction
{
    VX_ACTION_CLASS("EActionTurnBase")
};
// ---- end of the turntable ladder's actions

// Registers every class above (again: the same creators keep their ids).
inline void RegisterOrderTestActions(EActionTypeRegistry& registry)
{
    RegisterStandIn<TestZombieBite>(registry);
    RegisterStandIn<TestWolfAttack>(registry);
    RegisterStandIn<TestLeaveHouseByJumppad>(registry);
    RegisterStandIn<TestBecomeGangster>(registry);
    RegisterStandIn<TestTurnBase>(registry);
}

} // namespace ordertest
