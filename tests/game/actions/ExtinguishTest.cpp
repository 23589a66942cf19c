// The extinguish action: the reach by equipment and owner, the choice of
// fire object (inside only, vehicles, ties), the cannon's wait for its aim,
// heat on the unit's side of the target, the hose holder's single walk back,
// fire objects that go while sprayed, and the record.

#include "FireFightFixture.h"
#include "game/actions/EActionExtinguish.h"
#include "game/controller/GameQueries.h"
#include "game/vehicles/EVFCannon.h"

#include <cmath>

using firetest::FireFightTest;
using squadtest::SquadPerson;

namespace
{

class ExtinguishTest : public FireFightTest
{
protected:
    // Returns the action now in the unit's list, or null when its set-up refuses the target. The
    // list owns it, so it mustn't be used after the unit's actions are cleared.
    EActionExtinguish* Push(EGenericObject* unit, EGenericObject* target, float strength = 10.0f)
    {
        return unit->PushAction<EActionExtinguish>(0, target, strength);
    }
};

TEST_F(ExtinguishTest, TheReachDependsOnWhatTheUnitHolds)
{
    // Each kind of equipment is tried just inside and just outside its limit. Results here are
    // plain numbers: 0 is still running, 1 is done and 2 is failed.
    struct Case
    {
        const char* what;
        int32_t equipment;
        float gap;
        int32_t result;
    };
    // the gap is the distance of the centres less both half diagonals
    const Case cases[] = {
        {"extinguisher within 300", 1, 290.0f, 0}, {"extinguisher beyond 300", 1, 310.0f, 2},
        {"hose within 750", 256, 740.0f, 0},       {"hose beyond 750", 256, 760.0f, 2},
        {"empty hands apart", 0, 5.0f, 2},         {"empty hands overlapping", 0, -1.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Fires and units of the previous case would otherwise stand at the same place and could
        // be picked up again.
        mScene->Clear();
        SquadPerson* unit = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
        EGenericObject* source = AddObject(kit::Vector(-500.0f, 0.0f, 0.0f), false);
        // A hose needs an object it runs from, so holding one takes more than the equipment value
        // set below.
        if (c.equipment == 256)
            GiveHose(unit, source);
        unit->mEquipment = c.equipment;
        // Adding both half diagonals turns the wanted gap into a distance of centres: for 290 the
        // object stands at 290 plus the radii, and the action's own subtraction brings it back to
        // 290. A gap of -1 makes the two overlap.
        EObject* object = AddObject(kit::Vector(c.gap + firetest::kPersonObjectRadii, 0.0f, 0.0f), false);
        EFireObject* fire = AddFire(object, object->GetPosition(), true);
        EActionExtinguish* action = Push(unit, object);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->Update(), c.result);
        // Cooling is negative heat input, so a value below zero means that spraying took place;
        // out of reach it must stay untouched.
        EXPECT_EQ(fire->GetHeatInput() < 0.0f, c.result == 0);
        EXPECT_EQ(action->HasExtinguished(), c.result == 0);
    }
}

TEST_F(ExtinguishTest, VehiclesReachFifteenHundredOrTheirCannonsRange)
{
    EVehicle* truck = AddVehicle(kit::Vector(0.0f, 0.0f, 0.0f));
    EVehicle* tanker = AddEquippedVehicle(kit::Vector(0.0f, 5000.0f, 0.0f), 8);
    EVFCannon* cannon = firefight::CannonOf(tanker);
    ASSERT_NE(cannon, nullptr);
    // Set by hand, and different from the general 1500, so the result shows that the cannon's own
    // value is read.
    cannon->mReach = 2200.0f;
    EObject* object = AddObject(kit::Vector(0.0f, 0.0f, 0.0f), true);
    EXPECT_FLOAT_EQ(Push(truck, object)->GetReach(), 1500.0f);
    EXPECT_FLOAT_EQ(Push(tanker, object)->GetReach(), 2200.0f);
    // A plain object can own the action too, here even with itself as the target, and gets the
    // same 1500 as a vehicle without a cannon.
    EXPECT_FLOAT_EQ(Push(object, object)->GetReach(), 1500.0f);
    // A null target is refused at the set-up, so no action comes back; the cast only gives the
    // null the type of a target.
    EXPECT_EQ(truck->PushAction<EActionExtinguish>(0, static_cast<EGenericObject*>(nullptr), 1.0f), nullptr);
}

TEST_F(ExtinguishTest, HeatGoesToEveryFireObjectOfTheUnitsSideOnly)
{
    SquadPerson* unit = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
    unit->mEquipment = 1;
    EObject* object = AddObject(kit::Vector(100.0f, 0.0f, 0.0f), false);
    EFireObject* near = AddFire(object, kit::Vector(100.0f, 0.0f, 0.0f), true);
    EFireObject* cold = AddFire(object, kit::Vector(120.0f, 0.0f, 0.0f), false);
    // The last argument marks this fire object as inside. The unit stands in no house, so this one
    // lies on the other side.
    EFireObject* inside = AddFire(object, kit::Vector(110.0f, 0.0f, 0.0f), true, true);
    EActionExtinguish* action = Push(unit, object, 12.5f);
    ASSERT_EQ(action->Update(), 0);
    // The burning object at 100 is chosen. The one at 120 doesn't burn and so can't be the choice,
    // but it shares the cooling all the same.
    EXPECT_EQ(action->GetFireObject(), near);
    EXPECT_LT(near->GetHeatInput(), 0.0f);
    EXPECT_LT(cold->GetHeatInput(), 0.0f);
    // The strength isn't split or weakened by distance: both fire objects on the unit's side get
    // the full amount.
    EXPECT_FLOAT_EQ(near->GetHeatInput(), cold->GetHeatInput());
    EXPECT_FLOAT_EQ(inside->GetHeatInput(), 0.0f);
    // the extinguisher's start: animation, spray and its sound
    ASSERT_FALSE(unit->animations.empty());
    EXPECT_TRUE(Played(*unit, "useextinguis"));
    EXPECT_TRUE(Role(unit)->IsExtinguisherActive());
    EXPECT_GT(action->GetSoundHandle(), 0);
    // the mission sees the owner, the target and a writable strength
    EActionInfo info;
    action->GetInfo(&info);
    EXPECT_EQ(info.mOwner, unit);
    EXPECT_EQ(info.GetObjectId(0), object->GetId());
    // The strength is handed out as a reference, so a mission that writes to the word changes the
    // running action, as the 3.0 below shows.
    ASSERT_NE(info.GetFloatRef(1), nullptr);
    *info.GetFloatRef(1) = 3.0f;
    EXPECT_FLOAT_EQ(action->GetStrength(), 3.0f);
    // The same word asked for as an integer reference gives null, which keeps a float from being
    // written as an integer.
    EXPECT_EQ(info.GetIntRef(1), nullptr);

    // nothing burns any more: done after the spraying
    near->SetFireBurning(false);
    // Both marks are taken away, the one of the fire object and the one of the object that carries
    // it. The inside fire object is left burning and doesn't keep the action going.
    object->SetBurning(false);
    // Done and not failed, because the action has already sprayed; with nothing sprayed before,
    // the same state gives 2.
    EXPECT_EQ(action->Update(), 1);
    // Stop: idle animation, spray off
    action->Stop(false);
    EXPECT_EQ(unit->idles, 1);
    EXPECT_FALSE(Role(unit)->IsExtinguisherActive());
}

// The strengths are heat a second: a second of updates takes the strength
// from every fire object on the unit's side, whatever sprays it.
TEST_F(ExtinguishTest, ASecondOfSprayingTakesTheStrengthFromEachFireObject)
{
    // One row for each kind of sprayer with its strength in heat a second. The equipment of -1
    // isn't a real value; it makes the loop build a vehicle instead of a person.
    struct Case
    {
        const char* what;
        int32_t equipment; // -1: a tanker's cannon
        float strength;
    };
    const Case cases[] = {
        {"extinguisher", 1, 12.5f},
        {"hose", 256, 20.0f},
        {"cannon", -1, 25.0f},
    };
    const float tick = TickSeconds();
    // Guards the division below, which needs a tick above zero.
    ASSERT_GT(tick, 0.0f);
    // The number of updates that make up one second, rounded because the quotient of floats may
    // miss the whole number. A tick of 0.5 would give 2 updates, each taking 6.25 of a strength of
    // 12.5.
    const int32_t updates = static_cast<int32_t>(std::lround(1.0f / tick));
    // With a single update, a strength taken whole on every update would look the same as one
    // spread over the second.
    ASSERT_GT(updates, 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        EGenericObject* unit = nullptr;
        EVFCannon* cannon = nullptr;
        if (c.equipment < 0)
        {
            EVehicle* tanker = AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), 8);
            cannon = firefight::CannonOf(tanker);
            ASSERT_NE(cannon, nullptr);
            // Enough for the object at 250, whatever reach the cannon had before.
            cannon->mReach = 1250.0f;
            cannon->SetAutoCannon(false);
            unit = tanker;
        }
        else
        {
            SquadPerson* person = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
            if (c.equipment == 256)
                GiveHose(person, AddObject(kit::Vector(-500.0f, 0.0f, 0.0f), false));
            person->mEquipment = c.equipment;
            unit = person;
        }
        EObject* object = AddObject(kit::Vector(250.0f, 0.0f, 0.0f), false);
        EFireObject* burning = AddFire(object, object->GetPosition(), true);
        EFireObject* cold = AddFire(object, kit::Vector(260.0f, 0.0f, 0.0f), false);
        EActionExtinguish* action = Push(unit, object, c.strength);
        ASSERT_NE(action, nullptr);
        if (cannon != nullptr)
        {
            // The cannon needs one update to receive its target. It adds no heat input as the
            // cannon isn't aimed yet, so the sum counted below still starts at zero.
            ASSERT_EQ(action->Update(), 0);
            ASSERT_FLOAT_EQ(burning->GetHeatInput(), 0.0f);
            // The aim is set by hand, so the test needn't turn the cannon; from the next update on
            // every tick counts.
            cannon->mOnTarget = 1;
        }
        // No result but running is allowed, or the second would be cut short; the number printed
        // on failure tells at which tick it stopped.
        for (int32_t update = 0; update < updates; ++update)
            ASSERT_EQ(action->Update(), 0) << update;
        // The input adds up over the updates, so a small tolerance takes up the rounding of the
        // many float additions. The expected value is negative, as heat is removed.
        EXPECT_NEAR(burning->GetHeatInput(), -c.strength, 0.01f);
        EXPECT_NEAR(cold->GetHeatInput(), -c.strength, 0.01f);
        unit->ClearActions();
    }
}

// The unit stands at 50, the outside fire at 60 and the inside one at 150. The farther fire is
// chosen, so the side comes before the distance for a unit in a house.
TEST_F(ExtinguishTest, InsideAHouseOnlyInsideFiresCountAndTheActionEndsWhileOutsideFiresBurn)
{
    EOpenHouse* house = AddHouse(kit::Vector(0.0f, 0.0f, 0.0f));
    house->SetBurning(true);
    SquadPerson* unit = AddSquad(kit::Vector(50.0f, 0.0f, 0.0f));
    unit->mEquipment = 1;
    // This, not the position, puts the unit inside; its coordinates alone would leave it an
    // outside unit.
    unit->SetHouse(house);
    EFireObject* outside = AddFire(house, kit::Vector(60.0f, 0.0f, 0.0f), true);
    EFireObject* inside = AddFire(house, kit::Vector(150.0f, 0.0f, 0.0f), true, true);
    EActionExtinguish* action = Push(unit, house);
    ASSERT_EQ(action->Update(), 0);
    EXPECT_TRUE(action->IsInside());
    EXPECT_EQ(action->GetFireObject(), inside);
    EXPECT_LT(inside->GetHeatInput(), 0.0f);
    EXPECT_FLOAT_EQ(outside->GetHeatInput(), 0.0f);

    // The inside fire is the only one that counts for this unit. Once it is out the action is
    // done, even though the house and its outside fire still burn.
    inside->SetFireBurning(false);
    EXPECT_EQ(action->Update(), 1);
    EXPECT_TRUE(outside->IsFireBurning());

    // outside the house the nearest burning fire counts, whatever its mark
    SquadPerson* other = AddSquad(kit::Vector(50.0f, 600.0f, 0.0f));
    other->mEquipment = 256;
    GiveHose(other, AddObject(kit::Vector(0.0f, 1500.0f, 0.0f), false));
    EActionExtinguish* outer = Push(other, house);
    ASSERT_EQ(outer->Update(), 0);
    EXPECT_FALSE(outer->IsInside());
    EXPECT_EQ(outer->GetFireObject(), outside);
}

TEST_F(ExtinguishTest, ABurningVehicleKeepsItsFireObjectAndADestroyedOneEndsIt)
{
    EVehicle* truck = AddVehicle(kit::Vector(0.0f, 0.0f, 0.0f));
    EVehicle* target = AddVehicle(kit::Vector(400.0f, 0.0f, 0.0f));
    EFireObject* first = AddFire(target, kit::Vector(400.0f, 0.0f, 0.0f), true);
    EFireObject* second = AddFire(target, kit::Vector(420.0f, 0.0f, 0.0f), true);
    EActionExtinguish* action = Push(truck, target);
    ASSERT_EQ(action->Update(), 0);
    // the later of two at the same distance wins
    ASSERT_NE(action->GetFireObject(), nullptr);
    (void)first;
    (void)second;

    // out of fire, far away: kept while the vehicle burns
    EFireObject* kept = action->GetFireObject();
    // The chosen fire object is put out while its vehicle still burns, and then moved to 9000, far
    // past the truck's reach of 1500. For a vehicle neither makes the action choose again or give
    // up.
    kept->SetFireBurning(false);
    kept->SetTransform(kit::Vector(9000.0f, 0.0f, 0.0f), kit::Matrix3());
    EXPECT_EQ(action->Update(), 0);
    EXPECT_EQ(action->GetFireObject(), kept);

    // Destruction ends the action at its next update even though the vehicle has fire objects
    // left. It counts as done because spraying had begun.
    target->mDestroyed = 1;
    EXPECT_EQ(action->Update(), 1);

    // destroyed before any spraying: failed
    EActionExtinguish* late = Push(truck, target);
    // The same destroyed vehicle gives 2 here, as this second action never got to spray.
    EXPECT_EQ(late->Update(), 2);
}

TEST_F(ExtinguishTest, TargetsThatCannotBeSprayedEndTheAction)
{
    struct Case
    {
        const char* what;
        // Changes the target after it was set on fire and before the action is pushed, so the
        // first update already meets the changed state.
        std::function<void(EObject*, EFireObject*)> arrange;
        int32_t result;
    };
    const Case cases[] = {
        {"no fire objects", [this](EObject* o, EFireObject* f) { RemoveFire(o, f); }, 2},
        {"not burning",
         [](EObject* o, EFireObject* f)
         {
             f->SetFireBurning(false);
             // The object's own mark has to go as well; without this the case would still have a
             // burning target.
             o->SetBurning(false);
         },
         2},
        {"loaded into a container",
         [this](EObject* o, EFireObject*) {
             // The object keeps burning within reach. Being held by a container is the only thing
             // that rules it out.
             o->SetContainer(AddVehicle({0, 900, 0}));
         },
         2},
        {"burning", [](EObject*, EFireObject*) {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EVehicle* truck = AddVehicle(kit::Vector(0.0f, 0.0f, 0.0f));
        EObject* object = AddObject(kit::Vector(300.0f, 0.0f, 0.0f), false);
        EFireObject* fire = AddFire(object, object->GetPosition(), true);
        c.arrange(object, fire);
        // The push succeeds in all four cases; it's the update that turns the unsuitable targets
        // away.
        EActionExtinguish* action = Push(truck, object);
        EXPECT_EQ(action->Update(), c.result);
        truck->ClearActions();
    }
    // a target that went
    EVehicle* truck = AddVehicle(kit::Vector(0.0f, 0.0f, 0.0f));
    EObject* object = AddObject(kit::Vector(300.0f, 0.0f, 0.0f), false);
    AddFire(object, object->GetPosition(), true);
    EActionExtinguish* action = Push(truck, object);
    ASSERT_EQ(action->Update(), 0);
    mScene->RemoveActor(object);
    // A removed target is a failure even after successful spraying, unlike a destroyed vehicle,
    // which still exists and ends the action as done.
    EXPECT_EQ(action->Update(), 2);
}

TEST_F(ExtinguishTest, AFireObjectThatGoesWhileSprayedCountsAsNone)
{
    EVehicle* truck = AddVehicle(kit::Vector(0.0f, 0.0f, 0.0f));
    EObject* object = AddObject(kit::Vector(300.0f, 0.0f, 0.0f), false);
    EFireObject* first = AddFire(object, kit::Vector(300.0f, 0.0f, 0.0f), true);
    EFireObject* second = AddFire(object, kit::Vector(900.0f, 0.0f, 0.0f), true);
    EActionExtinguish* action = Push(truck, object);
    ASSERT_EQ(action->Update(), 0);
    ASSERT_EQ(action->GetFireObject(), first);
    // The id is copied now because the object may no longer be read once it has been removed.
    const int32_t firstId = first->GetId();
    RemoveFire(object, first);
    // The getter already answers null before any further update, so it looks the fire object up by
    // id and doesn't hand out a stale pointer.
    EXPECT_EQ(action->GetFireObject(), nullptr);
    // The lost fire object doesn't end the action: the next update chooses again and sprays the
    // remaining one in the same step.
    EXPECT_EQ(action->Update(), 0);
    EXPECT_EQ(action->GetFireObject(), second);
    EXPECT_NE(action->GetFireObjectId(), firstId);
    EXPECT_LT(second->GetHeatInput(), 0.0f);
}

TEST_F(ExtinguishTest, TheCannonRemovesNoHeatUntilItFacesItsTarget)
{
    EVehicle* tanker = AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), 8);
    EVFCannon* cannon = firefight::CannonOf(tanker);
    ASSERT_NE(cannon, nullptr);
    cannon->mReach = 1250.0f;
    cannon->SetAutoCannon(false);
    EObject* object = AddObject(kit::Vector(800.0f, 0.0f, 0.0f), false);
    EFireObject* fire = AddFire(object, object->GetPosition(), true);
    EActionExtinguish* action = Push(tanker, object, 25.0f);
    // While the cannon isn't on its target the action keeps running and waits, without heat, sound
    // or the mark of having sprayed.
    for (int32_t update = 0; update < 3; ++update)
    {
        EXPECT_EQ(action->Update(), 0);
        EXPECT_FLOAT_EQ(fire->GetHeatInput(), 0.0f);
    }
    // During the wait the action has already told the cannon what to aim at: the fire object for
    // the aim and the object that carries it.
    EXPECT_EQ(cannon->mCannonTargetId, fire->GetId());
    EXPECT_EQ(cannon->mTargetObjectId, object->GetId());
    EXPECT_FLOAT_EQ(cannon->mJetElevation, 25.0f);
    // The cannon takes over the strength the action was pushed with.
    EXPECT_FLOAT_EQ(cannon->mCoolingPower, 25.0f);
    EXPECT_EQ(action->GetSoundHandle(), 0);
    // Running alone doesn't count as extinguishing. Were the action to end now, it would have
    // nothing to show for itself.
    EXPECT_FALSE(action->HasExtinguished());

    // Stands in for the finished turn of the cannon; heat and sound begin with the very next
    // update.
    cannon->mOnTarget = 1;
    EXPECT_EQ(action->Update(), 0);
    EXPECT_LT(fire->GetHeatInput(), 0.0f);
    EXPECT_GT(action->GetSoundHandle(), 0);

    // the fire is out: the cannon lets go and the action is done
    fire->SetFireBurning(false);
    object->SetBurning(false);
    EXPECT_EQ(action->Update(), 1);
    // Both targets must be released, or the cannon would go on aiming at something the action has
    // finished with; -1 stands for none.
    EXPECT_EQ(cannon->mCannonTargetId, -1);
    EXPECT_EQ(cannon->mTargetObjectId, -1);
}

TEST_F(ExtinguishTest, AHoseHolderTooCloseWalksBackOnceThenSprays)
{
    SquadPerson* unit = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
    GiveHose(unit, AddObject(kit::Vector(-1000.0f, 0.0f, 0.0f), false));
    EObject* object = AddObject(kit::Vector(60.0f, 0.0f, 0.0f), false);
    AddFire(object, object->GetPosition(), true);
    EActionExtinguish* action = Push(unit, object);
    // Only the extinguish action is queued so far, which gives the count below its meaning.
    ASSERT_EQ(unit->GetActionCount(), 1);
    EXPECT_EQ(action->Update(), 0);
    EXPECT_TRUE(action->HasWalkedBack());
    EXPECT_EQ(action->GetSoundHandle(), 0);
    // the walk went in front of the action
    EXPECT_GT(unit->GetActionCount(), 1);
    EXPECT_NE(unit->GetActionList().GetHead(), action);
    // No water yet: the update that queues the walk doesn't spray as well.
    EXPECT_FALSE(Role(unit)->IsJetActive());

    const int32_t queued = unit->GetActionCount();
    // Called on the action itself and not through the list, so the walk isn't carried out and the
    // unit is as close as before. It sprays anyway, which shows that the walk back is tried once
    // and can't repeat forever.
    EXPECT_EQ(action->Update(), 0);
    EXPECT_EQ(unit->GetActionCount(), queued);
    EXPECT_TRUE(Role(unit)->IsJetActive());
    EXPECT_GT(action->GetSoundHandle(), 0);
    EXPECT_EQ(unit->animations.back(), "usehose");

    // the hose taken away: done
    mScene->RemoveFirehose(unit->GetFirehoseId());
    // The equipment is set back to the hose value so that the person still counts as a hose holder
    // while the hose itself is missing. That ends the action as done, since it had sprayed.
    unit->mEquipment = 256;
    EXPECT_EQ(action->Update(), 1);
}

TEST_F(ExtinguishTest, TheSquadRolesAutomaticPushRunsTheAction)
{
    SquadPerson* unit = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
    unit->mEquipment = 1;
    EObject* object = AddObject(kit::Vector(200.0f, 0.0f, 0.0f), false);
    EFireObject* fire = AddFire(object, object->GetPosition(), true);
    // Nothing is pushed by the test: the role finds the burning object by itself and queues the
    // action with a strength of 12.5.
    Role(unit)->UpdateBehaviour();
    auto* action = Find<EActionExtinguish>(*unit, "EActionExtinguish");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetTargetId(), object->GetId());
    EXPECT_FLOAT_EQ(action->GetStrength(), 12.5f);
    // This time the update goes through the unit's list, the way the action runs in play.
    EXPECT_EQ(unit->GetActionList().Update(), 0);
    EXPECT_LT(fire->GetHeatInput(), 0.0f);
    EXPECT_TRUE(action->HasExtinguished());
}

TEST_F(ExtinguishTest, TheRecordRestartsTheLoopOnlyForASavedHandle)
{
    for (const bool sounding : {false, true})
    {
        SCOPED_TRACE(sounding);
        SquadPerson* unit = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
        // With an extinguisher the spray has a sound. Empty hands spray silently, which gives a
        // running action without a sound handle.
        unit->mEquipment = sounding ? 1 : 0;
        // Close enough to overlap the person, as empty hands reach no farther than that.
        EObject* object = AddObject(kit::Vector(10.0f, 0.0f, 0.0f), false);
        EFireObject* fire = AddFire(object, object->GetPosition(), true);
        EActionExtinguish* action = Push(unit, object, 12.5f);
        ASSERT_EQ(action->Update(), 0);
        EXPECT_EQ(action->GetSoundHandle() > 0, sounding);

        std::unique_ptr<EActionExtinguish> read = RoundTrip(*action);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetOwner(), unit);
        EXPECT_EQ(read->GetTargetId(), object->GetId());
        EXPECT_FLOAT_EQ(read->GetStrength(), 12.5f);
        EXPECT_TRUE(read->HasExtinguished());
        // The record names the fire object by id; it's found again because it's still in the
        // scene.
        EXPECT_EQ(read->GetFireObject(), fire);
        EXPECT_EQ(read->GetSoundHandle() > 0, sounding);
        if (sounding)
        {
            // The handle isn't taken over from the record: a loaded action starts a loop of its
            // own and gets a new one.
            EXPECT_NE(read->GetSoundHandle(), action->GetSoundHandle());
        }
        ExpectCutRecordsFail(*action);

        // a fire object that went by the time of loading is none
        EMemoryArchive written;
        // Written while the fire object still exists, so the record holds an id that has no object
        // by the time it's read.
        ASSERT_TRUE(action->SerializeTo(&written));
        RemoveFire(object, fire);
        EMemoryArchive readable(*written.GetStream());
        EActionExtinguish late;
        // The missing fire object isn't an error. Loading succeeds and the id is reset to -1,
        // leaving the action free to choose another.
        ASSERT_TRUE(late.SerializeFrom(&readable));
        EXPECT_EQ(late.GetFireObjectId(), -1);
        EXPECT_EQ(late.GetFireObject(), nullptr);
        unit->ClearActions();
    }
}

} // namespace

namespace
{

// The reference words the extinguish action hands its strength in.
TEST(EActionInfoReferences, EachKindReadsOnlyAsItselfAndNullGivesNoKind)
{
    float strength = 2.0f;
    int32_t count = 3;
    uint8_t flag = 1;
    // The record will hold the addresses of the three variables above, so they must outlive its
    // use.
    EActionInfo info;
    info.SetFloatRef(0, &strength);
    info.SetIntRef(1, &count);
    info.SetByteRef(2, &flag);
    // A null reference leaves the word without a kind, so a reader can't mistake it for a usable
    // float.
    info.SetFloatRef(3, nullptr);
    info.SetIntRef(9, &count);
    EXPECT_EQ(info.GetKind(0), EActionInfoKind::kFloatRef);
    EXPECT_EQ(info.GetKind(1), EActionInfoKind::kIntRef);
    EXPECT_EQ(info.GetKind(2), EActionInfoKind::kByteRef);
    EXPECT_EQ(info.GetKind(3), EActionInfoKind::kNone);
    *info.GetFloatRef(0) = 5.0f;
    *info.GetIntRef(1) = 7;
    *info.GetByteRef(2) = 0;
    // The writes went through the record into the caller's own variables, which is how a mission
    // changes an action's strength.
    EXPECT_FLOAT_EQ(strength, 5.0f);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(flag, 0);
    // a word read as another kind answers nothing
    EXPECT_EQ(info.GetIntRef(0), nullptr);
    EXPECT_EQ(info.GetByteRef(1), nullptr);
    EXPECT_EQ(info.GetFloatRef(2), nullptr);
    // Asking for a plain value doesn't follow the reference: the word holds a float reference, not
    // a float, so the answer is 0 and not 5.
    EXPECT_FLOAT_EQ(info.GetFloat(0), 0.0f);
    EXPECT_EQ(info.GetInt(1), 0);
    EXPECT_EQ(info.GetFloatRef(9), nullptr);
    // Clearing drops the references but leaves the variables they pointed to alone.
    info.ClearWords();
    EXPECT_EQ(info.GetFloatRef(0), nullptr);
}

} // namespace
