// Raising and lowering the spotlight truck's mast through its action: the
// lights come on only after "Light_on" has finished, go out at once with
// "Light_off", the state already set and a driving truck end at once, and
// the action cannot be replaced while it waits.

#include "../vehicles/SmallEquipmentFixture.h"
#include "game/actions/EActionLightOn.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/map/ELightSource.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/PrototypeLight.h"
#include "game/vehicles/EVFSpotLight.h"

namespace
{

using kit::Vector;
using smallequip::SmallEquipmentTest;
using smallequip::TestVehicle;

// The object's first light of type 4 is on; false without one.
bool SpecialLightOn(const EGenericObject& object)
{
    // The first light of type 4 decides, even if it is off and another one follows. Empty entries
    // are skipped.
    for (const auto& source : object.GetLights())
    {
        if (source != nullptr && source->GetLightType() == 4)
            return source->GetTypeSwitch(4);
    }
    return false;
}

// Gives an empty string when nothing plays, so that the result can go straight into a string
// comparison. The text belongs to the animation and is valid only as long as that is.
const char* Current(const EGenericObject& object)
{
    return object.mCurrentAnimation != nullptr ? object.mCurrentAnimation->mName.GetText() : "";
}

class LightOnTest : public SmallEquipmentTest
{
protected:
    void SetUp() override
    {
        SmallEquipmentTest::SetUp();
        StartGame(0);
    }
    // A spotlight truck with its mast, the mast showing the rig.
    TestVehicle* AddSpotlightTruck(bool withMast = true)
    {
        EVehiclePrototype* truck = VehiclePrototype(7);
        PrototypeLight* light = truck->AddLight(nullptr);
        // SpecialLightOn looks for type 4 only. Without this light it would report false whatever
        // the action did.
        light->mLightType = 4;
        light->mBurnStatus = 7;
        if (withMast)
        {
            EPrototype* mast = PartPrototype(u"Mast");
            AnimationRig::AddAnimation(mast, "Light_on", 0);
            AnimationRig::AddAnimation(mast, "Light_off", 1);
            AddChild(truck, mast, u"spotlight", Vector(10.0f, 0.0f, 5.0f));
            // The names are in the same order as the indices 0 and 1 given to the mast's
            // animations above.
            mRig.Make({"Light_on", "Light_off"});
        }
        TestVehicle* vehicle = AddVehicle(truck);
        // Without a mast there is no part to lend the rig to, and the truck is returned with its
        // equipment alone.
        if (EObject* part = Spotlight(*vehicle).GetPart())
            mRig.Lend(*part);
        return vehicle;
    }
    // For vehicles that carry an EVFSpotLight only, because the result of the cast is used without
    // a check. The vehicle from prototype 8 is therefore stepped without calling this.
    static EVFSpotLight& Spotlight(EVehicle& vehicle)
    {
        return *dynamic_cast<EVFSpotLight*>(vehicle.GetEquipment());
    }
    // Goes through the list and not the action, so that a finished action is also removed from it.
    static int32_t Step(EGenericObject& object) { return object.GetActionList().Update(); }
};

TEST_F(LightOnTest, SwitchingOnWaitsForTheMastAndCannotBeReplacedMeanwhile)
{
    TestVehicle* truck = AddSpotlightTruck();
    EVFSpotLight& spotlight = Spotlight(*truck);
    EObject* mast = spotlight.GetPart();
    ASSERT_NE(mast, nullptr);
    auto* on = truck->PushAction<EActionLightOn>(0, true);
    ASSERT_NE(on, nullptr);
    EXPECT_FALSE(on->IsInterruptible());

    EXPECT_EQ(Step(*truck), kActionRunning);
    EXPECT_TRUE(on->IsWaiting());
    EXPECT_STREQ(Current(*mast), "Light_on");
    EXPECT_FALSE(SpecialLightOn(*truck));
    // an order that would clear the list is refused while it waits
    EXPECT_EQ(truck->PushAction<EActionWait>(4, 1.0f), nullptr);
    EXPECT_EQ(truck->GetCurrentAction(), on);

    int32_t steps = 0;
    // The truck is updated before the rig moves, so every update in here sees an unfinished mast.
    // The limit of 20 steps keeps a mast that never finishes from hanging the test.
    while (!mast->IsAnimationFinished() && steps < 20)
    {
        EXPECT_EQ(Step(*truck), kActionRunning);
        EXPECT_EQ(spotlight.mLightOn, 0);
        mRig.Step(0.25f);
        ++steps;
    }
    // Four steps of 0.25 make 1 second, so the mast was still moving after 0.75. This rules out an
    // animation that counts as finished at once and would make the loop prove nothing.
    EXPECT_GE(steps, 4);
    EXPECT_EQ(Step(*truck), kActionDone);
    EXPECT_EQ(spotlight.mLightOn, 1);
    EXPECT_TRUE(SpecialLightOn(*truck));
    EXPECT_TRUE(truck->GetActionList().IsEmpty());
}

TEST_F(LightOnTest, SwitchingOffPutsTheLightsOutAtOnceAndWaitsForTheMast)
{
    TestVehicle* truck = AddSpotlightTruck();
    EVFSpotLight& spotlight = Spotlight(*truck);
    // Uses the setter, which also switches the truck's light, so there is something to put out.
    spotlight.SetLightOn(1);
    ASSERT_TRUE(SpecialLightOn(*truck));
    auto* off = truck->PushAction<EActionLightOn>(0, false);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(Step(*truck), kActionRunning);
    EXPECT_STREQ(Current(*spotlight.GetPart()), "Light_off");
    EXPECT_EQ(spotlight.mLightOn, 0);
    EXPECT_FALSE(SpecialLightOn(*truck));
    // The rig has not moved since the last update, so the action still waits even though the
    // lights are already out.
    EXPECT_EQ(Step(*truck), kActionRunning);
    for (int i = 0; i < 8; ++i)
        mRig.Step(0.25f);
    EXPECT_EQ(Step(*truck), kActionDone);
    // nothing switched back on at the end
    EXPECT_EQ(spotlight.mLightOn, 0);
}

TEST_F(LightOnTest, WhatEndsAtOnceWithoutAnything)
{
    struct Case
    {
        const char* what;
        bool withMast;
        bool lightsOn;
        bool wanted;
        bool moving;
    };
    const Case cases[] = {
        {"on when already on", true, true, true, false},
        {"off when already off", true, false, false, false},
        {"on while driving", true, false, true, true},
        {"no mast", false, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestVehicle* truck = AddSpotlightTruck(c.withMast);
        EVFSpotLight& spotlight = Spotlight(*truck);
        // Writes the field alone. These cases ask only whether the action leaves it as it was, and
        // the real light is not looked at.
        spotlight.mLightOn = c.lightsOn ? 1 : 0;
        truck->SetMoving(c.moving);
        ASSERT_NE(truck->PushAction<EActionLightOn>(0, c.wanted), nullptr);
        EXPECT_EQ(Step(*truck), kActionDone);
        // The expected value is the starting one and not the wanted one: a driving truck or one
        // without a mast is done, yet its lights stay off.
        EXPECT_EQ(spotlight.mLightOn, c.lightsOn ? 1 : 0);
        if (spotlight.GetPart() != nullptr)
        {
            EXPECT_STREQ(Current(*spotlight.GetPart()), "");
        }
        // The mast borrows the rig, so it is given back before the scene is cleared and the next
        // truck's mast takes it over.
        mRig.GiveBack();
        mScene->Clear();
    }
    // a vehicle with other equipment
    TestVehicle* other = AddVehicle(VehiclePrototype(8));
    // Other equipment does not stop the push. The action is accepted and ends as done in its first
    // update, unlike a person, who is refused at the push.
    ASSERT_NE(other->PushAction<EActionLightOn>(0, true), nullptr);
    EXPECT_EQ(Step(*other), kActionDone);
}

TEST_F(LightOnTest, OnlyVehiclesTakeTheAction)
{
    EPerson* person = new EPerson();
    mScene->AddActor(person, false);
    EXPECT_EQ(person->PushAction<EActionLightOn>(0, true), nullptr);
    EXPECT_TRUE(person->GetActionList().IsEmpty());
}

} // namespace
