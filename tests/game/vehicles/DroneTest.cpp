// The police and fire drones' equipment: the factory's classes, the sway,
// the police drone's search state, priority and flight sound from its
// actions, the fire drone's hovering, scan highlights and flight sound, the
// save records and the network state.

#include "HelicopterTestFixture.h"

#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFFireDrone.h"
#include "game/vehicles/EVFPoliceDrone.h"
#include "game/world/EDroneScanEffect.h"
#include "platform/kit/KitEntity.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using archivecuts::Cut;
using archivecuts::Readable;

namespace
{

const kit::Vector kAir(0.0f, 0.0f, 300.0f);

// The actions the drones read, with the state and priority a test gives
// them.
template <class Base>
class Flight : public Base
{
public:
    int32_t Update() override { return kActionRunning; }
    int32_t GetFlightState() const override { return state; }
    float GetSearchPriority() const override { return priority; }
    int32_t state = 0;
    float priority = 0.0f;
};
class FindGangsterBase : public EAction
{
    VX_ACTION_CLASS("EActionFindGangster")
};
class LoadUpBase : public EAction
{
    VX_ACTION_CLASS("EActionLoadUpIntoVehicle")
};
class FlyUpBase : public EAction
{
    VX_ACTION_CLASS("EActionDroneFlyUp")
};
class WaitBase : public EAction
{
    VX_ACTION_CLASS("EActionWait")
};
using FindGangster = Flight<FindGangsterBase>;
using LoadUp = Flight<LoadUpBase>;
using FlyUp = Flight<FlyUpBase>;
using Wait = Flight<WaitBase>;

// A find action whose class name differs from the registered one only in
// case: the police drone does not take it.
class FindGangsterOtherCase final : public Flight<FindGangsterBase>
{
public:
    const char* GetClassName() const override { return "EActionFindgangster"; }
};

// An object whose fire objects and burn stage the test sets.
template <class Base>
class Burnable : public Base
{
public:
    bool HasFireObjects() const override { return fire; }
    void SetStage(int32_t stage) { this->mBurnStage = stage; }
    bool fire = false;
};

class DroneTest : public helitest::HelicopterTest
{
protected:
    void SetUp() override
    {
        HelicopterTest::SetUp();
        // the scan settings as loaded: a radius of 500
        FireDroneEffects::Reset();
        FireDroneEffects::Get().mRadius = 500.0f;
        FireDroneEffects::Get().mLoaded = true;
    }
    void TearDown() override
    {
        HelicopterTest::TearDown();
        FireDroneEffects::Reset();
    }

    static EVFPoliceDrone& Police(EVehicle* vehicle)
    {
        auto* equipment =
            vehicle != nullptr ? dynamic_cast<EVFPoliceDrone*>(vehicle->GetEquipment()) : nullptr;
        EXPECT_NE(equipment, nullptr);
        return *equipment;
    }
    static EVFFireDrone& Fire(EVehicle* vehicle)
    {
        auto* equipment = vehicle != nullptr ? dynamic_cast<EVFFireDrone*>(vehicle->GetEquipment()) : nullptr;
        EXPECT_NE(equipment, nullptr);
        return *equipment;
    }

    // Appends an action to the vehicle's list.
    template <class T>
    T* Queue(EVehicle* vehicle, int32_t state, float priority = 0.0f)
    {
        auto* action = new T();
        action->Init(vehicle);
        action->state = state;
        action->priority = priority;
        EXPECT_TRUE(vehicle->GetActionList().Insert(0, action));
        return action;
    }

    // An object of the scene at the point, 40 wide and high, in the grid.
    template <class T>
    T* AddInGrid(T* object, const kit::Vector& at)
    {
        EXPECT_EQ(mScene->AddActor(object, false), object);
        object->SetTransformRaw(at, kit::Matrix3());
        object->ResetBoundingBox();
        object->ExtendBoundingBox(at - kit::Vector(20.0f, 20.0f, 0.0f),
                                  at + kit::Vector(20.0f, 20.0f, 40.0f));
        mScene->GetGrid().InsertActor(object);
        return object;
    }

    bool Attached(EVehicle* vehicle, int32_t handle) const
    {
        const auto& sounds = vehicle->GetAttachedSounds();
        return std::find(sounds.begin(), sounds.end(), handle) != sounds.end();
    }
};

} // namespace

// ---- Classes and sway ----

TEST_F(DroneTest, TheFactoryGivesBothDronesTheirClassesWhichAreNoAircraft)
{
    EVFPoliceDrone& police = Police(AddHeli(303, kAir));
    EXPECT_FALSE(police.IsAircraft());
    EXPECT_FLOAT_EQ(police.mSwayPitchStep, 0.03f);
    EXPECT_FLOAT_EQ(police.mSwayRollStep, 0.01f);
    EXPECT_FALSE(police.mLaunched);
    EXPECT_FLOAT_EQ(police.mThermalViewPriority, -100000.0f);
    EXPECT_EQ(police.mFlightSound, 0);

    EVFFireDrone& fire = Fire(AddHeli(411, kAir));
    EXPECT_FALSE(fire.IsAircraft());
    EXPECT_FLOAT_EQ(fire.mSwayPitchStep, 0.03f);
    EXPECT_FLOAT_EQ(fire.mSwayRollStep, 0.01f);
    EXPECT_FALSE(fire.mLaunched);
    EXPECT_FALSE(fire.mHovering);
    EXPECT_EQ(fire.GetScanEffect(), nullptr);
}

TEST_F(DroneTest, BothDronesSwayWithinHalfADegreeOnlyWhileNotKinematicAndAtRest)
{
    for (int32_t type : {303, 411})
    {
        SCOPED_TRACE(type);
        EVehicle* vehicle = AddHeli(type, kAir);
        EVehicleFunction* drone = vehicle->GetEquipment();
        float* pitch = type == 303 ? &Police(vehicle).mSwayPitch : &Fire(vehicle).mSwayPitch;
        float* pitchStep = type == 303 ? &Police(vehicle).mSwayPitchStep : &Fire(vehicle).mSwayPitchStep;
        float* roll = type == 303 ? &Police(vehicle).mSwayRoll : &Fire(vehicle).mSwayRoll;
        float* rollStep = type == 303 ? &Police(vehicle).mSwayRollStep : &Fire(vehicle).mSwayRollStep;

        // the pitch passes 0.5 on the 17th update and turns back
        for (int k = 0; k < 16; ++k)
            drone->Update();
        EXPECT_NEAR(*pitch, 0.48f, 1e-4f);
        EXPECT_FLOAT_EQ(*pitchStep, 0.03f);
        drone->Update();
        EXPECT_NEAR(*pitch, 0.51f, 1e-4f);
        EXPECT_FLOAT_EQ(*pitchStep, -0.03f);
        EXPECT_NEAR(*roll, 0.17f, 1e-4f);
        EXPECT_FLOAT_EQ(*rollStep, 0.01f);
        // only the drawn model turns
        const kit::Matrix3 expected = kit::EulerToMatrix(0.0f, *pitch, *roll) * vehicle->GetRotation();
        const kit::Matrix3 drawn = vehicle->GetEntity()->GetRotationMatrix();
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(drawn.m[k], expected.m[k], 1e-5f);
        EXPECT_NEAR(vehicle->GetRotation()(0, 0), 1.0f, 1e-6f);
        EXPECT_NEAR(vehicle->GetRotation()(1, 2), 0.0f, 1e-6f);

        // carried (kinematic): level, the steps and the drawn model stay
        vehicle->SetKinematic(true);
        const kit::Matrix3 turned = kit::EulerToMatrix(10.0f, 0.0f, 0.0f);
        vehicle->GetEntity()->SetRotationMatrix(turned);
        drone->Update();
        EXPECT_FLOAT_EQ(*pitch, 0.0f);
        EXPECT_FLOAT_EQ(*roll, 0.0f);
        EXPECT_FLOAT_EQ(*pitchStep, -0.03f);
        EXPECT_FLOAT_EQ(*rollStep, 0.01f);
        const kit::Matrix3 kept = vehicle->GetEntity()->GetRotationMatrix();
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(kept.m[k], turned.m[k], 1e-6f);
        // the replica update sways the same way
        vehicle->SetKinematic(false);
        drone->UpdateReplica();
        EXPECT_NEAR(*pitch, -0.03f, 1e-6f);
        EXPECT_NEAR(*roll, 0.01f, 1e-6f);
        // while physics moves the body: level again
        vehicle->mPhysicsSettled = false;
        drone->Update();
        EXPECT_FLOAT_EQ(*pitch, 0.0f);
        EXPECT_FLOAT_EQ(*roll, 0.0f);
        vehicle->mPhysicsSettled = true;
        drone->Update();
        EXPECT_NEAR(*pitch, -0.03f, 1e-6f);
    }
}

// ---- Police drone ----

TEST_F(DroneTest, ThePoliceDronesSearchStateAndPriorityFollowItsFindAction)
{
    struct Case
    {
        int32_t state;
        bool searching;
        bool tracking;
        float priority;
    };
    // the find action's priority value is 40
    for (const Case& c :
         {Case{0, false, false, -40.0f}, Case{3, false, false, -40.0f}, Case{4, true, false, 60.0f},
          Case{5, true, false, 60.0f}, Case{6, true, true, 1060.0f}, Case{7, true, true, 1060.0f},
          Case{8, true, false, 60.0f}})
    {
        SCOPED_TRACE(c.state);
        EVehicle* vehicle = AddHeli(303, kAir);
        EVFPoliceDrone& drone = Police(vehicle);
        Queue<FindGangster>(vehicle, c.state, 40.0f);
        drone.Update();
        EXPECT_EQ(drone.mSearching, c.searching);
        EXPECT_EQ(drone.mTracking, c.tracking);
        EXPECT_FLOAT_EQ(drone.mThermalViewPriority, c.priority);
    }

    // without a find action: none of it, and the lowest priority
    EVehicle* vehicle = AddHeli(303, kAir);
    EVFPoliceDrone& drone = Police(vehicle);
    FindGangster* find = Queue<FindGangster>(vehicle, 6, 40.0f);
    drone.Update();
    ASSERT_TRUE(drone.mTracking);
    vehicle->GetActionList().Remove(find);
    Queue<LoadUp>(vehicle, 1);
    drone.Update();
    EXPECT_FALSE(drone.mSearching);
    EXPECT_FALSE(drone.mTracking);
    EXPECT_FLOAT_EQ(drone.mThermalViewPriority, -100000.0f);
}

TEST_F(DroneTest, ThePoliceDronesFlightSoundRunsWhileItsFindOrLoadUpActionFlies)
{
    struct Case
    {
        int32_t find;   // -1 none
        int32_t loadUp; // -1 none
        bool sound;
    };
    for (const Case& c :
         {Case{-1, -1, false}, Case{-1, 0, true}, Case{-1, 2, true}, Case{-1, 3, false}, Case{2, -1, true},
          Case{5, 9, true}, Case{1, -1, false}, Case{1, 2, true}, Case{0, 3, false}})
    {
        SCOPED_TRACE(testing::Message() << c.find << " " << c.loadUp);
        EVehicle* vehicle = AddHeli(303, kAir);
        EVFPoliceDrone& drone = Police(vehicle);
        // the load-up action before the find action, so that the scan sees
        // it
        if (c.loadUp >= 0)
            Queue<LoadUp>(vehicle, c.loadUp);
        if (c.find >= 0)
            Queue<FindGangster>(vehicle, c.find);
        drone.Update();
        if (!c.sound)
        {
            EXPECT_EQ(drone.mFlightSound, 0);
            continue;
        }
        const int32_t handle = drone.mFlightSound;
        ASSERT_NE(handle, 0);
        EXPECT_TRUE(Attached(vehicle, handle));
        // a playing loop is not started again
        Play(handle, kAir);
        drone.Update();
        EXPECT_EQ(drone.mFlightSound, handle);
        // no flying action left: the loop stops
        vehicle->GetActionList().Clear();
        drone.Update();
        EXPECT_EQ(drone.mFlightSound, 0);
        EXPECT_FALSE(AHelper::GetInstance()->IsSampleActive(handle));
    }
}

TEST_F(DroneTest, ThePoliceDroneTakesTheFirstExactFindActionAndTheLastLoadUpBeforeIt)
{
    EVehicle* vehicle = AddHeli(303, kAir);
    EVFPoliceDrone& drone = Police(vehicle);
    // a load-up that flies, then one that does not: the last one counts
    Queue<LoadUp>(vehicle, 1);
    LoadUp* last = Queue<LoadUp>(vehicle, 3);
    // another case of the name is not the find action
    Queue<FindGangsterOtherCase>(vehicle, 6, 5.0f);
    FindGangster* find = Queue<FindGangster>(vehicle, 1, 20.0f);
    // behind the find action nothing is looked at
    Queue<LoadUp>(vehicle, 0);
    Queue<FindGangster>(vehicle, 7, 90.0f);

    EAction* foundFind = nullptr;
    EAction* foundLoadUp = nullptr;
    drone.FindFlightActions(foundFind, foundLoadUp);
    EXPECT_EQ(foundFind, find);
    EXPECT_EQ(foundLoadUp, last);
    drone.Update();
    EXPECT_FALSE(drone.mSearching);
    EXPECT_FLOAT_EQ(drone.mThermalViewPriority, -20.0f);
    // find in state 1 and the last load-up in state 3: silent
    EXPECT_EQ(drone.mFlightSound, 0);
    last->state = 2;
    drone.Update();
    EXPECT_NE(drone.mFlightSound, 0);
}

// ---- Fire drone ----

TEST_F(DroneTest, TheFireDroneScansOnlyWhileLaunchedWithNothingToDo)
{
    EVehicle* vehicle = AddHeli(411, kAir);
    EVFFireDrone& drone = Fire(vehicle);
    EPerson* person = AddInGrid(new EPerson(), kit::Vector(100, 0, 0));

    // resting on its carrier: no scan, no picture
    drone.Update();
    EXPECT_FALSE(drone.mHovering);
    EXPECT_EQ(drone.GetScanEffect(), nullptr);
    EXPECT_EQ(drone.GetMarkerCount(), 0);

    // launched with an empty list: it hovers, the picture is in the
    // scene's list and placed, the person is highlighted
    drone.mLaunched = true;
    drone.Update();
    EXPECT_TRUE(drone.mHovering);
    EDroneScanEffect* effect = drone.GetScanEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(mScene->GetDroneScanEffects().Find(effect), nullptr);
    EXPECT_TRUE(effect->IsActive());
    EXPECT_EQ(effect->GetDroneId(), vehicle->GetId());
    EXPECT_TRUE(drone.HasMarker(person->GetId()));
    EXPECT_TRUE(person->HasDroneHighlight());
    const EDroneScanHighlight* marker = drone.GetMarker(person->GetId());
    drone.Update();
    EXPECT_EQ(drone.GetMarker(person->GetId()), marker);

    // a queued action: no scan, the highlights go, the picture fades out
    Queue<Wait>(vehicle, 0);
    drone.Update();
    EXPECT_FALSE(drone.mHovering);
    EXPECT_EQ(drone.GetMarkerCount(), 0);
    EXPECT_FALSE(person->HasDroneHighlight());
    EXPECT_EQ(drone.GetScanEffect(), effect);
    EXPECT_FALSE(effect->IsActive());

    // idle again: the same picture places itself anew
    vehicle->GetActionList().Clear();
    drone.Update();
    EXPECT_EQ(drone.GetScanEffect(), effect);
    EXPECT_TRUE(effect->IsActive());
    EXPECT_TRUE(drone.HasMarker(person->GetId()));
}

TEST_F(DroneTest, TheScanMarksPersonsAndObjectsWithFireWithinTheRadius)
{
    EVehicle* vehicle = AddHeli(411, kAir);
    EVFFireDrone& drone = Fire(vehicle);
    drone.mLaunched = true;

    // the drone hovers at (0, 0, 300); the radius is 500
    EPerson* near = AddInGrid(new EPerson(), kit::Vector(300, 0, 0));
    // within 500 across, but 3-D farther
    EPerson* below = AddInGrid(new EPerson(), kit::Vector(450, 0, -200));
    auto* burning = AddInGrid(new Burnable<EObject>(), kit::Vector(0, 200, 0));
    burning->fire = true;
    auto* burnt = AddInGrid(new Burnable<EHouse>(), kit::Vector(0, -200, 0));
    burnt->fire = true;
    burnt->SetStage(4);
    auto* cold = AddInGrid(new Burnable<EObject>(), kit::Vector(-200, 0, 0));
    auto* warmHouse = AddInGrid(new Burnable<EHouse>(), kit::Vector(-100, -100, 0));
    warmHouse->fire = true;
    warmHouse->SetStage(2);

    drone.Update();
    EXPECT_TRUE(drone.HasMarker(near->GetId()));
    EXPECT_FALSE(drone.HasMarker(below->GetId()));
    EXPECT_TRUE(drone.HasMarker(burning->GetId()));
    EXPECT_FALSE(drone.HasMarker(burnt->GetId()));
    EXPECT_FALSE(drone.HasMarker(cold->GetId()));
    EXPECT_TRUE(drone.HasMarker(warmHouse->GetId()));
    EXPECT_EQ(drone.GetMarkerCount(), 3);

    // burnt out meanwhile, and a person walked off: both lose the marker
    warmHouse->SetStage(4);
    mScene->GetGrid().RemoveActor(near, true);
    near->SetTransformRaw(kit::Vector(900, 0, 0), kit::Matrix3());
    near->ResetBoundingBox();
    near->ExtendBoundingBox(kit::Vector(880, -20, 0), kit::Vector(920, 20, 40));
    mScene->GetGrid().InsertActor(near);
    drone.Update();
    EXPECT_FALSE(drone.HasMarker(warmHouse->GetId()));
    EXPECT_FALSE(drone.HasMarker(near->GetId()));
    EXPECT_FALSE(near->HasDroneHighlight());
    EXPECT_TRUE(drone.HasMarker(burning->GetId()));
    EXPECT_EQ(drone.GetMarkerCount(), 1);
}

TEST_F(DroneTest, TheFireDronesFlightSoundRunsWhileLaunchedAndNotFlyingUpOrLoading)
{
    EVehicle* vehicle = AddHeli(411, kAir);
    EVFFireDrone& drone = Fire(vehicle);
    drone.Update();
    EXPECT_EQ(drone.mFlightSound, 0);

    drone.mLaunched = true;
    // flying up: silent, and no scan either
    FlyUp* flyUp = Queue<FlyUp>(vehicle, 0);
    drone.Update();
    EXPECT_EQ(drone.mFlightSound, 0);
    vehicle->GetActionList().Remove(flyUp);
    // moving on with another action: the loop plays
    Queue<Wait>(vehicle, 0);
    drone.Update();
    const int32_t handle = drone.mFlightSound;
    ASSERT_NE(handle, 0);
    EXPECT_TRUE(Attached(vehicle, handle));
    EXPECT_FALSE(drone.mHovering);
    Play(handle, kAir);
    // a load-up anywhere in the list stops it
    Queue<LoadUp>(vehicle, 0);
    drone.Update();
    EXPECT_EQ(drone.mFlightSound, 0);
    EXPECT_FALSE(AHelper::GetInstance()->IsSampleActive(handle));
}

TEST_F(DroneTest, ADeletedFireDroneTakesItsPictureOutOfTheScene)
{
    EVehicle* vehicle = AddHeli(411, kAir);
    EVFFireDrone& drone = Fire(vehicle);
    EPerson* person = AddInGrid(new EPerson(), kit::Vector(100, 0, 0));
    drone.mLaunched = true;
    drone.Update();
    ASSERT_NE(drone.GetScanEffect(), nullptr);
    ASSERT_TRUE(person->HasDroneHighlight());
    ASSERT_EQ(mScene->GetDroneScanEffects().GetCount(), 1);

    // a new type replaces the equipment
    vehicle->SetFunctionType(16);
    EXPECT_EQ(mScene->GetDroneScanEffects().GetCount(), 0);
    EXPECT_FALSE(person->HasDroneHighlight());
}

// ---- Save records ----

TEST_F(DroneTest, TheRecordsKeepTheSwayAndOnlyTheFireDronesLaunchedFlag)
{
    EVFPoliceDrone& police = Police(AddHeli(303, kAir));
    for (int k = 0; k < 20; ++k)
        police.Update();
    police.mLaunched = true;
    police.mFlightSound = 42;
    EMemoryArchive policeRecord;
    ASSERT_TRUE(police.SerializeTo(&policeRecord));
    EXPECT_EQ(policeRecord.GetSize(), 5 * 32);

    EVFPoliceDrone& policeLoaded = Police(AddHeli(303, kit::Vector(0, 3000, 300)));
    auto readable = Readable(policeRecord);
    ASSERT_TRUE(policeLoaded.SerializeFrom(readable.get()));
    EXPECT_FLOAT_EQ(policeLoaded.mSwayPitch, police.mSwayPitch);
    EXPECT_FLOAT_EQ(policeLoaded.mSwayPitchStep, -0.03f);
    EXPECT_FLOAT_EQ(policeLoaded.mSwayRoll, police.mSwayRoll);
    EXPECT_FLOAT_EQ(policeLoaded.mSwayRollStep, police.mSwayRollStep);
    EXPECT_FALSE(policeLoaded.mLaunched);
    // the saved handle was the other session's: the next update starts anew
    EXPECT_EQ(policeLoaded.mFlightSound, 0);

    EVFFireDrone& fire = Fire(AddHeli(411, kAir));
    for (int k = 0; k < 20; ++k)
        fire.Update();
    fire.mLaunched = true;
    EMemoryArchive fireRecord;
    ASSERT_TRUE(fire.SerializeTo(&fireRecord));
    EXPECT_EQ(fireRecord.GetSize(), 5 * 32 + 1);
    EVFFireDrone& fireLoaded = Fire(AddHeli(411, kit::Vector(0, -3000, 300)));
    auto fireReadable = Readable(fireRecord);
    ASSERT_TRUE(fireLoaded.SerializeFrom(fireReadable.get()));
    EXPECT_TRUE(fireLoaded.mLaunched);
    EXPECT_FLOAT_EQ(fireLoaded.mSwayPitch, fire.mSwayPitch);
    EXPECT_FLOAT_EQ(fireLoaded.mSwayRollStep, fire.mSwayRollStep);
    // it hovers and sounds again from its next update
    fireLoaded.Update();
    EXPECT_TRUE(fireLoaded.mHovering);
    EXPECT_NE(fireLoaded.mFlightSound, 0);
}

TEST_F(DroneTest, ACutRecordIsRefusedAndChangesNothing)
{
    EVFPoliceDrone& police = Police(AddHeli(303, kAir));
    police.mSwayPitch = 0.25f;
    EMemoryArchive policeRecord;
    ASSERT_TRUE(police.SerializeTo(&policeRecord));
    EVFFireDrone& fire = Fire(AddHeli(411, kAir));
    fire.mSwayPitch = 0.25f;
    fire.mLaunched = true;
    EMemoryArchive fireRecord;
    ASSERT_TRUE(fire.SerializeTo(&fireRecord));

    EVFPoliceDrone& policeTarget = Police(AddHeli(303, kit::Vector(0, 3000, 300)));
    EVFFireDrone& fireTarget = Fire(AddHeli(411, kit::Vector(0, -3000, 300)));
    for (int32_t bits : {0, 31, 100, 159})
    {
        SCOPED_TRACE(bits);
        auto cut = Cut(policeRecord, bits);
        EXPECT_FALSE(policeTarget.SerializeFrom(cut.get()));
        EXPECT_FLOAT_EQ(policeTarget.mSwayPitch, 0.0f);
        EXPECT_FLOAT_EQ(policeTarget.mSwayPitchStep, 0.03f);
    }
    for (int32_t bits : {0, 40, 160})
    {
        SCOPED_TRACE(bits);
        auto cut = Cut(fireRecord, bits);
        EXPECT_FALSE(fireTarget.SerializeFrom(cut.get()));
        EXPECT_FLOAT_EQ(fireTarget.mSwayPitch, 0.0f);
        EXPECT_FALSE(fireTarget.mLaunched);
    }
}

// ---- Network state ----

class DroneNetTest : public DroneTest
{
protected:
    // A drone with its last-sent copy, which the vehicle deletes.
    EVehicle* Replicated(int32_t type, const kit::Vector& at)
    {
        EVehicle* vehicle = AddHeli(type, at);
        vehicle->SetNetCopy(new EVehicle(vehicle->GetPrototype()));
        return vehicle;
    }
    static EVehicle* Sent(EVehicle* vehicle) { return EActor::AsVehicle(vehicle->GetNetCopy()); }
};

TEST_F(DroneNetTest, ThePoliceDroneSendsItsFlagsAndPriorityStraightIntoTheReceiver)
{
    EVehicle* sender = Replicated(303, kAir);
    EVFPoliceDrone& drone = Police(sender);
    // the copy starts as a new drone
    EMemoryArchive probe;
    EXPECT_EQ(drone.WriteNetworkState(&probe, 0), 0);
    struct Case
    {
        float priority;
        int32_t result;
    };
    for (const Case& c : {Case{-100000.5f, 0}, Case{-99999.0f, 0}, Case{-99998.5f, 1}, Case{-99990.0f, 1},
                          Case{-99989.0f, 2}})
    {
        drone.mThermalViewPriority = c.priority;
        EXPECT_EQ(drone.WriteNetworkState(&probe, 0), c.result) << c.priority;
    }
    drone.mThermalViewPriority = -100000.0f;
    for (bool EVFPoliceDrone::*flag :
         {&EVFPoliceDrone::mLaunched, &EVFPoliceDrone::mSearching, &EVFPoliceDrone::mTracking})
    {
        drone.*flag = true;
        EXPECT_EQ(drone.WriteNetworkState(&probe, 0), 2);
        drone.*flag = false;
    }
    EXPECT_EQ(probe.GetSize(), 0);

    drone.mLaunched = true;
    drone.mTracking = true;
    drone.mThermalViewPriority = 1060.0f;
    EMemoryArchive full;
    EXPECT_EQ(drone.WriteNetworkState(&full, 1), 1);
    // four byte marks, two bools of one bit, a float
    EXPECT_EQ(full.GetSize(), 4 * 8 + 2 + 32);
    EXPECT_TRUE(Police(Sent(sender)).mLaunched);
    EXPECT_FLOAT_EQ(Police(Sent(sender)).mThermalViewPriority, 1060.0f);
    EMemoryArchive again;
    EXPECT_EQ(drone.WriteNetworkState(&again, 1), 0);

    EVehicle* receiver = Replicated(303, kit::Vector(0, 3000, 300));
    EVFPoliceDrone& mirror = Police(receiver);
    auto readable = Readable(full);
    mirror.ReadNetworkState(readable.get());
    EXPECT_TRUE(mirror.mLaunched);
    EXPECT_FALSE(mirror.mSearching);
    EXPECT_TRUE(mirror.mTracking);
    EXPECT_FLOAT_EQ(mirror.mThermalViewPriority, 1060.0f);
    // the replica keeps what it received
    mirror.UpdateReplica();
    EXPECT_TRUE(mirror.mTracking);
    EXPECT_FLOAT_EQ(mirror.mThermalViewPriority, 1060.0f);

    // cut inside the priority: the flags arrived, the priority did not
    EVFPoliceDrone& cutMirror = Police(Replicated(303, kit::Vector(0, -3000, 300)));
    auto cut = Cut(full, 4 * 8 + 2 + 16);
    cutMirror.ReadNetworkState(cut.get());
    EXPECT_TRUE(cutMirror.mLaunched);
    EXPECT_TRUE(cutMirror.mTracking);
    EXPECT_FLOAT_EQ(cutMirror.mThermalViewPriority, -100000.0f);
}

TEST_F(DroneNetTest, TheFireDroneSendsItsHoveringAndTheReplicaScansByIt)
{
    EVehicle* sender = Replicated(411, kAir);
    EVFFireDrone& drone = Fire(sender);
    EMemoryArchive probe;
    EXPECT_EQ(drone.WriteNetworkState(&probe, 0), 0);
    drone.mLaunched = true;
    drone.Update();
    ASSERT_TRUE(drone.mHovering);
    EXPECT_EQ(drone.WriteNetworkState(&probe, 0), 2);
    EMemoryArchive full;
    EXPECT_EQ(drone.WriteNetworkState(&full, 1), 1);
    EXPECT_EQ(full.GetSize(), 8 + 1);
    EXPECT_TRUE(Fire(Sent(sender)).mHovering);

    EVehicle* receiver = Replicated(411, kit::Vector(2000, 0, 300));
    EVFFireDrone& mirror = Fire(receiver);
    EPerson* person = AddInGrid(new EPerson(), kit::Vector(2100, 0, 0));
    auto readable = Readable(full);
    mirror.ReadNetworkState(readable.get());
    EXPECT_TRUE(mirror.mHovering);
    EXPECT_FALSE(mirror.mLaunched);
    mirror.UpdateReplica();
    EXPECT_TRUE(mirror.mHovering);
    ASSERT_NE(mirror.GetScanEffect(), nullptr);
    EXPECT_TRUE(mirror.HasMarker(person->GetId()));
    // a cut delta changes nothing
    auto empty = Cut(full, 4);
    mirror.mHovering = false;
    mirror.ReadNetworkState(empty.get());
    EXPECT_FALSE(mirror.mHovering);
}
