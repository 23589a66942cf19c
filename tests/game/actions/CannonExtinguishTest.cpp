// The turntable ladder's cannon at a fire: set-up, the first update, the
// search for the next burning object around the basket, the boosted
// cannon, inside and outside fire objects, vehicle targets, a basket
// firefighter as owner, Stop and the record with and without a water jet.

#include "FireFightFixture.h"
#include "game/actions/EActionBasket.h"
#include "game/actions/EActionCannonExtinguish.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "render/ParticleManager.h"

using firetest::FireFightTest;
using squadtest::SquadPerson;

namespace
{

// Tests reach the ladder through mLadder, which AddLadderTruck sets, so a truck must be made
// before mLadder is used. In the results checked below, 0 means the action goes on, 1 that it is
// done and 2 that its target is gone.
class CannonExtinguishTest : public FireFightTest
{
protected:
    // A ladder truck at the origin with its basket raised at the point and
    // a cannon and a turntable part.
    EVehicle* AddLadderTruck(const kit::Vector& basket = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        EVehicle* truck = AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), 6);
        mLadder = basketaction::LadderOf(truck);
        // An ASSERT macro returns without a value and cannot stand in a function that returns a
        // pointer, so a missing ladder is reported here and the early return keeps the lines below
        // from dereferencing null.
        EXPECT_NE(mLadder, nullptr);
        if (mLadder == nullptr)
            return truck;
        // The ladder owns its parts through unique pointers. They are not added to the scene here,
        // so their transforms are set directly.
        mLadder->mBasket = std::make_unique<EObject>();
        mLadder->mBasket->SetTransformRaw(basket, kit::Matrix3());
        mLadder->mCannon = std::make_unique<EObject>();
        mLadder->mCannon->SetTransformRaw(basket, kit::Matrix3::FromAxisAngle(kit::Vector(0, 0, 1), 0.5f));
        mLadder->mBase = std::make_unique<EObject>();
        return truck;
    }
    // A burning object at the point with one burning outside fire object.
    EObject* AddBurning(const kit::Vector& at, bool burning = true)
    {
        // The object's burning flag and the state of its fire object are set separately and must
        // agree. With burning false the object keeps a cold fire object, which makes it a target
        // that is already out.
        EObject* object = AddObject(at, false);
        AddFire(object, at, burning);
        object->SetBurning(burning);
        return object;
    }
    // Gives null when the set-up refuses the owner or the target.
    EActionCannonExtinguish* Push(EGenericObject* owner, EActor* target, float strength = 25.0f,
                                  bool boosted = false)
    {
        return owner->PushAction<EActionCannonExtinguish>(0, target, strength, boosted);
    }

    // Points into the truck made last and is not owned here; clearing the scene calls for a new
    // truck before the next use.
    EVFTurntableLadder* mLadder = nullptr;
};

// The boost multiplies the strength by ten at set-up, 25 to 250. The first action is read again
// after further pushes, so the test relies on those leaving it alive.
TEST_F(CannonExtinguishTest, TheSetUpTakesTheLadderReachAndTheBoost)
{
    EVehicle* truck = AddLadderTruck();
    EObject* fire = AddBurning(kit::Vector(600.0f, 0.0f, 0.0f));
    EActionCannonExtinguish* plain = Push(truck, fire);
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->GetStrength(), 25.0f);
    EXPECT_FLOAT_EQ(plain->GetReach(), 1250.0f);
    EXPECT_TRUE(plain->IsOutsideMode());
    EActionCannonExtinguish* boosted = Push(truck, fire, 25.0f, true);
    EXPECT_FLOAT_EQ(boosted->GetStrength(), 250.0f);
    EXPECT_TRUE(boosted->IsBoosted());
    // the basket at a building: inside mode
    mLadder->SetTarget(AddHouse(kit::Vector(0.0f, 2000.0f, 0.0f)));
    // The mode is chosen at set-up from the ladder's target at that moment, so the house has to be
    // set before the push.
    EXPECT_FALSE(Push(truck, fire)->IsOutsideMode());
    EActionInfo info;
    plain->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), fire->GetId());
    EXPECT_FLOAT_EQ(info.GetFloat(1), 25.0f);
    EXPECT_FLOAT_EQ(info.GetFloat(2), 1250.0f);

    // refusals: no target; an owner without a ladder
    EXPECT_EQ(Push(truck, nullptr), nullptr);
    EVehicle* plainTruck = AddVehicle(kit::Vector(0.0f, 5000.0f, 0.0f));
    EXPECT_EQ(Push(plainTruck, fire), nullptr);
    // a target the scene does not hold is accepted as it is
    EObject loose;
    // The same truck without a ladder was just refused for a target in the scene, so for a target
    // outside it the missing ladder does not count.
    EXPECT_NE(Push(plainTruck, &loose), nullptr);
}

// Both fires burn only 10 apart, so the mode and not the distance must decide which is sprayed.
// Spraying shows as a negative heat input.
TEST_F(CannonExtinguishTest, TheFirstUpdateMansTheCannonAndTheSprayHeatsTheOutsideFires)
{
    EVehicle* truck = AddLadderTruck();
    EObject* object = AddObject(kit::Vector(600.0f, 0.0f, 0.0f), false);
    EFireObject* outside = AddFire(object, kit::Vector(600.0f, 0.0f, 0.0f), true);
    EFireObject* inside = AddFire(object, kit::Vector(610.0f, 0.0f, 0.0f), true, true);
    EActionCannonExtinguish* action = Push(truck, object);
    EXPECT_EQ(action->Update(), 0);
    EXPECT_EQ(mLadder->mUsingCannon, 1);
    EXPECT_GT(action->GetSoundHandle(), 0);
    EXPECT_EQ(mLadder->GetCannonTargetId(), outside->GetId());
    EXPECT_LT(outside->GetHeatInput(), 0.0f);
    EXPECT_FLOAT_EQ(inside->GetHeatInput(), 0.0f);
    EXPECT_TRUE(action->HasExtinguished());

    // Stopping gives the ladder back: the cannon is no longer in use and its target id returns to
    // -1.
    action->Stop(true);
    EXPECT_EQ(mLadder->mUsingCannon, 0);
    EXPECT_EQ(mLadder->GetCannonTargetId(), -1);

    // a target that went
    mScene->RemoveActor(object);
    EXPECT_EQ(action->Update(), 2);
}

// The limits traced: 300 is under 350, 500 fits and 760 is over 750. A fire at height 300 is more
// than 150 above the truck, so 250 passes the lower limit of 100 but 90 does not. At height 140
// the usual 350 applies again and 250 is refused.
TEST_F(CannonExtinguishTest, TheSearchTakesTheNearestBurningObjectBetween350And750OfTheBasket)
{
    struct Case
    {
        const char* what;
        float basketHeight;
        float distance;
        float height;
        bool taken;
    };
    // a fire more than 150 above the vehicle may be as near as 100
    const Case cases[] = {
        {"too near", 0.0f, 300.0f, 0.0f, false},
        {"in the band", 0.0f, 500.0f, 0.0f, true},
        {"too far", 0.0f, 760.0f, 0.0f, false},
        {"near but high", 300.0f, 250.0f, 300.0f, true},
        {"very near and high", 300.0f, 90.0f, 300.0f, false},
        {"near and low", 300.0f, 250.0f, 140.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A burning object left from an earlier case could be taken by the search, so each case
        // starts with an empty scene.
        mScene->Clear();
        EVehicle* truck = AddLadderTruck(kit::Vector(0.0f, 0.0f, c.basketHeight));
        // the first target is out
        EObject* out = AddBurning(kit::Vector(0.0f, 3000.0f, 0.0f), false);
        // The object stands 5 below the listed height, which moves no case across a limit: 295 is
        // still above 150, and 135 still below it.
        EObject* next = AddBurning(kit::Vector(c.distance, 0.0f, c.height - 5.0f));
        // The first target does not burn, so the very first update has to search.
        EActionCannonExtinguish* action = Push(truck, out);
        const int32_t result = action->Update();
        if (c.taken)
        {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(action->GetTargetId(), next->GetId());
        }
        else
        {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(action->GetTargetId(), -1);
        }
    }
}

// The burning neighbour at 500 lies within the search band, so only the boost keeps the cannon on
// its cold target.
TEST_F(CannonExtinguishTest, ABoostedCannonStaysOnItsTarget)
{
    EVehicle* truck = AddLadderTruck();
    EObject* out = AddBurning(kit::Vector(600.0f, 0.0f, 0.0f), false);
    EFireObject* cold = EActor::AsFireObject(out->mFireObjects.front());
    AddBurning(kit::Vector(500.0f, 0.0f, 0.0f));
    EActionCannonExtinguish* action = Push(truck, out, 25.0f, true);
    // no search: the cold fire object in reach is sprayed
    for (int32_t update = 0; update < 3; ++update)
    {
        EXPECT_EQ(action->Update(), 0);
        EXPECT_EQ(action->GetTargetId(), out->GetId());
    }
    EXPECT_LT(cold->GetHeatInput(), 0.0f);
    // nothing left in reach: done after the spraying
    cold->SetTransform(kit::Vector(9000.0f, 0.0f, 0.0f), kit::Matrix3());
    // At 9000 the fire object is far beyond the reach of 1250. The action ends although the
    // neighbour still burns, which shows that a boosted cannon does not search even then.
    EXPECT_EQ(action->Update(), 1);

    // without the boost the burning neighbour is taken instead
    EActionCannonExtinguish* plain = Push(truck, out);
    EXPECT_EQ(plain->Update(), 0);
    // The neighbour is the only other object here, so a changed target id can only be its own.
    EXPECT_NE(plain->GetTargetId(), out->GetId());
}

// The house counts as burning while both its inside fires are cold, so no burning inside fire is
// there to aim at. The one burning fire is outside and must be passed over.
TEST_F(CannonExtinguishTest, InsideModeFallsBackToTheNearestColdInsideFireInReach)
{
    EVehicle* truck = AddLadderTruck();
    EOpenHouse* house = AddHouse(kit::Vector(700.0f, 0.0f, 0.0f));
    house->SetBurning(true);
    // Has to come before the push, which reads the ladder's target to choose inside mode.
    mLadder->SetTarget(house);
    EFireObject* outside = AddFire(house, kit::Vector(650.0f, 0.0f, 0.0f), true);
    EFireObject* far = AddFire(house, kit::Vector(800.0f, 0.0f, 0.0f), false, true);
    EFireObject* near = AddFire(house, kit::Vector(700.0f, 0.0f, 0.0f), false, true);
    EActionCannonExtinguish* action = Push(truck, house, 25.0f, true);
    ASSERT_FALSE(action->IsOutsideMode());
    EXPECT_EQ(action->Update(), 0);
    // The basket is at the origin, so the fire at 700 is preferred to the one at 800.
    EXPECT_EQ(mLadder->GetCannonTargetId(), near->GetId());
    EXPECT_LT(near->GetHeatInput(), 0.0f);
    // The spray also cools the inside fire 100 behind the aimed one, while the outside fire only
    // 50 away stays untouched: the mode excludes it, not the distance.
    EXPECT_LT(far->GetHeatInput(), 0.0f);
    EXPECT_FLOAT_EQ(outside->GetHeatInput(), 0.0f);
}

TEST_F(CannonExtinguishTest, AVehicleTargetIsSprayedUntilDestroyed)
{
    EVehicle* truck = AddLadderTruck();
    EVehicle* car = AddVehicle(kit::Vector(600.0f, 0.0f, 0.0f));
    car->SetBurning(true);
    EActionCannonExtinguish* action = Push(truck, car);
    EXPECT_EQ(action->Update(), 0);
    EXPECT_TRUE(action->HasExtinguished());
    // The cannon aims at the car's own fire object; a car without one leaves the id at -1.
    EXPECT_EQ(mLadder->GetCannonTargetId(),
              car->GetOwnFireObject() != nullptr ? car->GetOwnFireObject()->GetId() : -1);
    car->mDestroyed = 1;
    EXPECT_EQ(action->Update(), 1);
}

TEST_F(CannonExtinguishTest, AFirefighterInTheBasketWorksTheLadder)
{
    EVehicle* truck = AddLadderTruck();
    SquadPerson* unit = AddSquad(kit::Vector(0.0f, 0.0f, 500.0f));
    // The vehicle link makes him a basket firefighter, not his position: he stands 500 above the
    // basket and is still accepted.
    unit->SetVehicle(truck);
    EObject* object = AddBurning(kit::Vector(600.0f, 0.0f, 0.0f));
    EActionCannonExtinguish* action = Push(unit, object);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetLadderVehicle(), truck);
    EXPECT_EQ(action->Update(), 0);
    EXPECT_EQ(mLadder->mUsingCannon, 1);
    EXPECT_LT(EActor::AsFireObject(object->mFireObjects.front())->GetHeatInput(), 0.0f);
    // out of the basket: no vehicle function any more
    unit->SetVehicle(nullptr);
    // Losing the ladder in the middle of the work ends the action as done, not as failed.
    EXPECT_EQ(action->Update(), 1);
    // a person outside any basket is refused
    EXPECT_EQ(Push(unit, object), nullptr);
}

TEST_F(CannonExtinguishTest, TheRecordAlwaysRestartsTheLoopAndBringsTheWaterJet)
{
    EVehicle* truck = AddLadderTruck();
    EObject* object = AddBurning(kit::Vector(600.0f, 0.0f, 0.0f));
    EActionCannonExtinguish* action = Push(truck, object, 25.0f, true);
    EXPECT_EQ(action->Update(), 0);
    std::unique_ptr<EActionCannonExtinguish> read = RoundTrip(*action);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTargetId(), object->GetId());
    // The record holds the boosted strength, and loading must not apply the boost again, which
    // would make it 2500.
    EXPECT_FLOAT_EQ(read->GetStrength(), 250.0f);
    EXPECT_TRUE(read->IsBoosted());
    EXPECT_TRUE(read->HasExtinguished());
    EXPECT_FLOAT_EQ(read->GetReach(), 1250.0f);
    EXPECT_EQ(read->GetWaterJetEffect(), nullptr);
    // The loop is started anew on loading, so only a valid handle is expected, not the saved
    // action's number.
    EXPECT_GT(read->GetSoundHandle(), 0);
    EXPECT_EQ(read->GetFireObject(), action->GetFireObject());
    ExpectCutRecordsFail(*action);

    // a record with the water jet: the effect is made again and owned
    EMemoryArchive written;
    // The qualified call writes only the part common to all actions. The fields after it are
    // written by hand and must keep the order and types in which SerializeFrom reads them.
    ASSERT_TRUE(action->EAction::SerializeTo(&written));
    written.WriteInt(object->GetId());
    written.WriteBool(true);
    written.WriteFloat(25.0f);
    written.WriteBool(true);
    written.WriteFloat(0.0f);
    written.WriteInt(-1);
    written.WriteBool(true);
    written.WriteBool(false);
    written.WriteInt(0);
    written.WriteBool(true);
    ParticleEffect* jet = ParticleManager::GetInstance()->CreateEffect("waterjet");
    if (jet != nullptr)
    {
        written.WriteParticleEffect(jet);
        // The source effect is destroyed before the record is read, so the loaded action must hold
        // an effect of its own.
        ParticleManager::GetInstance()->DestroyEffect(jet);
    }
    // Differs from the 1250 of the set-up on purpose: reading 900 back proves that the reach comes
    // from the record and is not worked out again.
    written.WriteFloat(900.0f);
    EMemoryArchive readable(*written.GetStream());
    EActionCannonExtinguish withJet;
    ASSERT_TRUE(withJet.SerializeFrom(&readable));
    EXPECT_NE(withJet.GetWaterJetEffect(), nullptr);
    EXPECT_FLOAT_EQ(withJet.GetReach(), 900.0f);
    EXPECT_TRUE(withJet.IsOutsideMode());
    EXPECT_GT(withJet.GetSoundHandle(), 0);
}

} // namespace
