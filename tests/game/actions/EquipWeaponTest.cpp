// Drawing and putting away a weapon, and checking a vehicle: the gun or no
// equipment then idle; the examination's gap of 50, a destroyed or missing
// vehicle; their pushes and saved states.

#include "CombatTestFixture.h"
#include "game/actions/EActionEquipWeapon.h"
#include "game/actions/EActionExamineVehicle.h"
#include "ge_baselib/EMemoryArchive.h"

namespace
{

using combattest::CombatTest;

class EquipWeaponTest : public CombatTest
{
protected:
    template <typename T>
    std::unique_ptr<T> RoundTrip(T& action)
    {
        EMemoryArchive written;
        EXPECT_TRUE(action.SerializeTo(&written));
        EMemoryArchive readable(*written.GetStream());
        auto loaded = std::make_unique<T>();
        EXPECT_TRUE(loaded->SerializeFrom(&readable));
        return loaded;
    }
};

} // namespace

TEST_F(EquipWeaponTest, APersonDrawsTheGunOrPutsItsEquipmentAwayThenIdles)
{
    const struct
    {
        bool draw;
        int32_t held;
        int32_t after;
    } cases[] = {
        {true, 0, 64},
        {true, 1024, 64},
        {false, 64, 0},
        {false, 256, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.draw << " " << c.held);
        auto* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleSquad);
        person->SetEquipment(c.held);
        auto* action = person->PushAction<EActionEquipWeapon>(4, c.draw);
        ASSERT_NE(action, nullptr);
        const int32_t idles = person->idles;
        EXPECT_EQ(action->Update(), kActionDone);
        EXPECT_EQ(person->GetEquipment(), c.after);
        EXPECT_EQ(person->idles, idles + 1);
        EActionInfo info;
        action->GetInfo(&info);
        EXPECT_EQ(info.GetFlag(0), c.draw);
        EXPECT_EQ(RoundTrip(*action)->IsDrawing(), c.draw);
    }
    // by weapon kind, as the roles push it: always drawn
    auto* gangster = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleGangster);
    EActionEquipWeapon byKind;
    ASSERT_TRUE(byKind.InitEquipWeapon(gangster, 1));
    EXPECT_TRUE(byKind.IsDrawing());
    // an owner that is no person is left alone
    auto* car = AddVehicle(kit::Vector(500.0f, 0.0f, 0.0f));
    EActionEquipWeapon onCar;
    ASSERT_TRUE(onCar.Init(car, true));
    EXPECT_EQ(onCar.Update(), kActionDone);
}

TEST_F(EquipWeaponTest, TheExaminationNeedsAnIntactVehicleWithin50)
{
    // a person's box is 20 wide, a vehicle's 100: their radii are about 85
    const struct
    {
        float x;
        bool destroyed;
        int32_t result;
    } cases[] = {
        {120.0f, false, kActionDone},   {134.0f, false, kActionDone},  {137.0f, false, kActionFailed},
        {300.0f, false, kActionFailed}, {120.0f, true, kActionFailed},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        auto* officer = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleSquad);
        auto* car = AddVehicle(kit::Vector(c.x, 0.0f, 0.0f));
        car->mDestroyed = c.destroyed ? 1 : 0;
        auto* action = officer->PushAction<EActionExamineVehicle>(4, static_cast<EVehicle*>(car));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->Update(), c.result) << officer->GetDistance(car);
        EXPECT_EQ(RoundTrip(*action)->GetTargetId(), car->GetId());
        mScene->RemoveActor(car);
    }
    // a missing vehicle: not pushed; one that has gone: failed
    auto* officer = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleSquad);
    EXPECT_EQ(officer->PushAction<EActionExamineVehicle>(4, static_cast<EVehicle*>(nullptr)), nullptr);
    auto* car = AddVehicle(kit::Vector(100.0f, 0.0f, 0.0f));
    auto* action = officer->PushAction<EActionExamineVehicle>(4, static_cast<EVehicle*>(car));
    ASSERT_NE(action, nullptr);
    mScene->RemoveActor(car);
    EXPECT_EQ(action->Update(), kActionFailed);
}
