// The fire boat's effects at rest and while moving, its save record, and
// the landing stage a boat lies at.

#include "BoatTestFixture.h"

#include "game/map/EWaitingPoint.h"
#include "game/vehicles/EVFFireBoat.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

using boattest::BoatTest;
using boattest::Readable;

namespace
{

class FireBoatTest : public BoatTest
{
protected:
    EVehicle* AddFireBoat(const kit::Vector& position)
    {
        EVehicle* boat = AddTruck(position, MakeTruck(nullptr, EVFFireBoat::kFunctionType));
        EXPECT_NE(boat, nullptr);
        return boat;
    }

    static EVFFireBoat& Equipment(EVehicle* vehicle)
    {
        auto* equipment = dynamic_cast<EVFFireBoat*>(vehicle->GetEquipment());
        EXPECT_NE(equipment, nullptr);
        return *equipment;
    }

    // A child model entry with an emitter of its own effect, or with a
    // plain entity.
    static ParticleEffect* AddChildModel(EVehicle* vehicle, int32_t id, bool emitter)
    {
        ChildModelState state;
        state.mId = id;
        state.mEnabled = true;
        state.mEmitter = emitter;
        state.mEntity = emitter ? CreateGameEntity(kBLEntityEmitter, kit::Vector(0.0f, 0.0f, 0.0f), nullptr,
                                                   "EmitterFile=\"fmb_spray\"", nullptr)
                                : nullptr;
        vehicle->GetChildModels()[id] = std::move(state);
        const Emitter* made = emitter ? AsEmitter(vehicle->GetChildModels()[id].mEntity) : nullptr;
        return made != nullptr ? made->GetParticleEffect() : nullptr;
    }

    EWaitingPoint* AddWaitingPoint(const kit::Vector& position, float radius, int32_t kind, bool active)
    {
        auto* point = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
        point->SetPosition(position);
        point->SetRadius(radius);
        point->mKind = kind;
        // the catchment stays within the radius, so the grid finds the point
        // by the radius's box
        point->SetCatchmentRadius(radius);
        point->SetActive(active);
        return point;
    }
};

} // namespace

TEST_F(FireBoatTest, EffectsPlayWhileTheBoatLiesStillAndPauseWhileItMoves)
{
    EVehicle* vehicle = AddFireBoat(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(vehicle, nullptr);
    EVFFireBoat& boat = Equipment(vehicle);
    // a fire boat placed in a map has nothing to play
    EXPECT_TRUE(boat.GetEffects().empty());
    EXPECT_FALSE(boat.Update());

    ParticleEffect* a = AddChildModel(vehicle, 901, true);
    AddChildModel(vehicle, 902, false);
    ParticleEffect* b = AddChildModel(vehicle, 903, true);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    boat.CollectEffects();
    ASSERT_EQ(boat.GetEffects().size(), 2u);
    EXPECT_EQ(boat.GetEffects()[0], a);
    EXPECT_EQ(boat.GetEffects()[1], b);

    // moving: every running effect pauses, once
    vehicle->mKinematic = false;
    vehicle->mPhysicsSettled = false;
    EXPECT_TRUE(boat.Update());
    EXPECT_TRUE(a->IsPaused());
    EXPECT_TRUE(b->IsPaused());
    boat.Update();
    EXPECT_EQ(a->GetRestartCount(), 0);

    // at rest: resumed and restarted once, not again while it plays
    vehicle->mPhysicsSettled = true;
    boat.Update();
    EXPECT_FALSE(a->IsPaused());
    EXPECT_EQ(a->GetRestartCount(), 1);
    boat.Update();
    EXPECT_EQ(a->GetRestartCount(), 1);
    // kinematic counts as still
    vehicle->mPhysicsSettled = false;
    vehicle->mKinematic = true;
    boat.Update();
    EXPECT_FALSE(b->IsPaused());
    EXPECT_EQ(b->GetRestartCount(), 1);

    // an effect the manager dropped is skipped
    ParticleManager::GetInstance()->DestroyEffect(a);
    vehicle->mKinematic = false;
    EXPECT_TRUE(boat.Update());
    EXPECT_TRUE(b->IsPaused());

    // a wreck does nothing; destruction empties the list
    vehicle->mDestroyed = 1;
    EXPECT_FALSE(boat.Update());
    vehicle->mDestroyed = 0;
    boat.OnDestroyed();
    EXPECT_TRUE(boat.GetEffects().empty());
    EXPECT_FALSE(boat.Update());
}

TEST_F(FireBoatTest, TheRecordIsTheReservedFlag)
{
    EVehicle* vehicle = AddFireBoat(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(vehicle, nullptr);
    Equipment(vehicle).mReserved = true;
    EMemoryArchive written;
    ASSERT_TRUE(vehicle->SerializeEquipmentTo(&written));
    EXPECT_EQ(written.GetSize(), 32 + 1);
    EVehicle* other = AddFireBoat(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(other, nullptr);
    auto readable = Readable(written);
    ASSERT_TRUE(other->SerializeEquipmentFrom(readable.get()));
    EXPECT_TRUE(Equipment(other).mReserved);
    // a record without its flag is refused
    EMemoryArchive empty;
    Equipment(other).mReserved = false;
    auto none = Readable(empty);
    EXPECT_FALSE(Equipment(other).SerializeFrom(none.get()));
    EXPECT_FALSE(Equipment(other).mReserved);
    // no network state of its own
    EMemoryArchive probe;
    EXPECT_EQ(Equipment(other).WriteNetworkState(&probe, 1), 0);
    EXPECT_EQ(probe.GetSize(), 0);
}

TEST_F(FireBoatTest, TheLandingStageIsTheFirstActiveBoatStageWhoseRadiusReachesTheVehicle)
{
    EVehicle* vehicle = AddFireBoat(kit::Vector(1000.0f, 1000.0f, 0.0f));
    ASSERT_NE(vehicle, nullptr);
    EVehicleFunction& equipment = Equipment(vehicle);
    // nothing around
    EXPECT_EQ(equipment.FindWaitingPoint(), nullptr);
    // a civil wait point the vehicle stands in, an inactive stage of each
    // kind it stands in, and an active stage whose radius falls short
    AddWaitingPoint(kit::Vector(1000.0f, 1000.0f, 0.0f), 500.0f, EWaitingPoint::kCivilWait, true);
    AddWaitingPoint(kit::Vector(1050.0f, 1000.0f, 0.0f), 500.0f, EWaitingPoint::kTfmbLandingStage, false);
    AddWaitingPoint(kit::Vector(1050.0f, 1000.0f, 0.0f), 500.0f, EWaitingPoint::kFmbLandingStage, false);
    AddWaitingPoint(kit::Vector(1300.0f, 1000.0f, 0.0f), 299.0f, EWaitingPoint::kFmbLandingStage, true);
    EXPECT_EQ(equipment.FindWaitingPoint(), nullptr);
    // the radius reaching exactly
    EWaitingPoint* stage =
        AddWaitingPoint(kit::Vector(1300.0f, 1000.0f, 0.0f), 300.0f, EWaitingPoint::kFmbLandingStage, true);
    EXPECT_EQ(equipment.FindWaitingPoint(), stage);
    // the 3-D distance counts
    stage->SetPosition(kit::Vector(1300.0f, 1000.0f, 100.0f));
    EXPECT_EQ(equipment.FindWaitingPoint(), nullptr);
    EWaitingPoint* transporterStage =
        AddWaitingPoint(kit::Vector(900.0f, 1000.0f, 0.0f), 150.0f, EWaitingPoint::kTfmbLandingStage, true);
    EXPECT_EQ(equipment.FindWaitingPoint(), transporterStage);
}
