// The small fire-brigade equipment: the spotlight's mast and lights, the
// decontamination's ten seconds, its passengers, record and network state,
// the hose connectors' queries, records and identifiers, and the moving
// part's animations.

#include "SmallEquipmentFixture.h"
#include "game/actions/EActionLeaveCar.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPSpotLightEvents.h"
#include "game/map/ELightSource.h"
#include "game/persons/EPerson.h"
#include "game/scene/PrototypeAnimation.h"
#include "game/scene/PrototypeLight.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFDecontamination.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVFMovingPart.h"
#include "game/vehicles/EVFSpotLight.h"

#include <cmath>
#include <memory>

namespace
{

using kit::Vector;
using smallequip::Cut;
using smallequip::Readable;
using smallequip::SmallEquipmentTest;
using smallequip::TestVehicle;

// Game types as StartGame and SetGameType take them. The tests expect events queued for clients
// under kServing, none under the other two, and no connectors made under kClient.
constexpr int32_t kSinglePlayer = 0;
constexpr int32_t kServing = 3;
constexpr int32_t kClient = 4;

// The animation last started on the object; "" for none.
const char* Current(const EGenericObject& object)
{
    // An object without an animation yields an empty string instead of null, because EXPECT_STREQ
    // treats null and "" as different.
    return object.mCurrentAnimation != nullptr ? object.mCurrentAnimation->mName.GetText() : "";
}

// The cast checks that the prototype's type number led to the expected equipment class. These
// tests use 7 for EVFSpotLight, 5 for EVFDecontamination, 200 for EVFHoseConnectors and 201 for
// EVFMovingPart. The reference points into the vehicle's equipment, so it must not be used once
// the vehicle is removed.
template <typename T>
T& Equipment(EVehicle& vehicle)
{
    auto* equipment = dynamic_cast<T*>(vehicle.GetEquipment());
    EXPECT_NE(equipment, nullptr);
    return *equipment;
}

// A light of type 4 in every burn stage of the prototype's objects.
void AddSpecialLight(EPrototype* prototype)
{
    PrototypeLight* light = prototype->AddLight(nullptr);
    light->mLightType = 4;
    light->mBurnStatus = 7;
}

// The object's first light of type 4; null without one.
const ELightSource* SpecialLight(const EGenericObject& object)
{
    // An entry may be null, so it is checked before its type is asked. The object keeps ownership
    // of the light that is returned.
    for (const auto& source : object.GetLights())
    {
        if (source != nullptr && source->GetLightType() == 4)
            return source.get();
    }
    return nullptr;
}

// Null means that the person has no such action: the dynamic_cast passes a null from FindAction on
// unchanged.
const EActionLeaveCar* LeaveCarOf(const EPerson& person)
{
    return dynamic_cast<const EActionLeaveCar*>(person.FindAction("EActionLeaveCar"));
}

// ---- Spotlight ----

class SpotLightTest : public SmallEquipmentTest
{
protected:
    // A spotlight truck whose prototype has two children of the mast's name
    // (the last one is the mast) with its animations on the mast.
    TestVehicle* AddSpotlightTruck()
    {
        // Animations, lights and children all go onto the prototypes before AddVehicle runs,
        // because the vehicle builds its mast and its lights from them as it is created.
        EVehiclePrototype* truck = VehiclePrototype(7);
        EPrototype* mast = PartPrototype(u"Mast");
        AnimationRig::AddAnimation(mast, "Light_on", 0);
        AnimationRig::AddAnimation(mast, "Light_off", 1);
        AddSpecialLight(truck);
        AddSpecialLight(mast);
        // This first child is a decoy at (1, 1, 1). The two names differ only in case, so both
        // match, and the later child at (10, 0, 5) has to win.
        AddChild(truck, mast, u"SpotLight", Vector(1.0f, 1.0f, 1.0f));
        AddChild(truck, mast, u"spotlight", Vector(10.0f, 0.0f, 5.0f));
        // The names stand in the order of the indices 0 and 1 given to AddAnimation above; keep
        // both lists in step.
        mRig.Make({"Light_on", "Light_off"});
        return AddVehicle(truck);
    }
};

// Two children match the mast's name, yet one part is expected, with the rest position of the
// second child. Update then has to carry the mast along with the truck.
TEST_F(SpotLightTest, TheMastIsTheLastChildOfItsNameAndFollowsTheVehicle)
{
    StartGame(kSinglePlayer);
    TestVehicle* truck = AddSpotlightTruck();
    auto& spotlight = Equipment<EVFSpotLight>(*truck);
    ASSERT_NE(spotlight.GetPart(), nullptr);
    EXPECT_EQ(spotlight.mParts.size(), 1u);
    EXPECT_TRUE(spotlight.mRestPosition.IsNear(Vector(10.0f, 0.0f, 5.0f), 1e-5f));

    truck->SetTransformRaw(Vector(100.0f, 50.0f, 0.0f), kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
    ASSERT_TRUE(spotlight.Update());
    // The rest position is in the truck's own space, so it is turned by the truck's rotation first
    // and shifted by its position afterwards. Adding before turning would swing the truck's
    // position around the origin as well.
    const Vector expected = Vector(100.0f, 50.0f, 0.0f) + truck->GetRotation() * Vector(10.0f, 0.0f, 5.0f);
    EXPECT_TRUE(spotlight.GetPart()->GetPosition().IsNear(expected, 1e-3f));
    EXPECT_TRUE(spotlight.GetPart()->GetRotation().IsNear(truck->GetRotation(), 1e-5f));

    // the wreck's OnDestroyed releases the mast
    spotlight.OnDestroyed();
    EXPECT_EQ(spotlight.GetPart(), nullptr);
    EXPECT_TRUE(spotlight.mParts.empty());
}

// PlayLightAnimation and SetLightOn count in opposite senses: PlayLightAnimation(0) raises the
// mast and PlayLightAnimation(1) lowers it, while SetLightOn(1) lights and SetLightOn(0) puts out.
// Raising alone must not light anything; the caller waits for the animation and then calls
// SetLightOn.
TEST_F(SpotLightTest, TheLightComesOnlyAfterLightOnHasFinished)
{
    StartGame(kSinglePlayer);
    TestVehicle* truck = AddSpotlightTruck();
    auto& spotlight = Equipment<EVFSpotLight>(*truck);
    EObject* mast = spotlight.GetPart();
    ASSERT_NE(mast, nullptr);
    // The mast carries the animations, not the truck, so the rig is lent to the mast. Without it,
    // Step would not bring the animation to its end.
    mRig.Lend(*mast);
    const ELightSource* truckLight = SpecialLight(*truck);
    const ELightSource* mastLight = SpecialLight(*mast);
    ASSERT_NE(truckLight, nullptr);
    ASSERT_NE(mastLight, nullptr);

    // the light-on action: raise, wait for the mast, switch on
    spotlight.PlayLightAnimation(0);
    EXPECT_STREQ(mast->GetCurrentAnimationName().GetText(), "Light_on");
    int32_t steps = 0;
    // The limit of 20 steps, 5 seconds of rig time, ends the loop even if the animation never
    // finishes. The assertion after the loop tells the two outcomes apart.
    while (!mast->IsAnimationFinished() && steps < 20)
    {
        EXPECT_FALSE(truckLight->GetTypeSwitch(4));
        mRig.Step(0.25f);
        ++steps;
    }
    // Four steps of 0.25 make one second, so an animation that counts as finished right after its
    // start fails here.
    EXPECT_GE(steps, 4);
    ASSERT_TRUE(mast->IsAnimationFinished());
    spotlight.SetLightOn(1);
    // One call switches both the light on the truck and the one on the mast, so each is checked.
    EXPECT_TRUE(truckLight->GetTypeSwitch(4));
    EXPECT_TRUE(mastLight->GetTypeSwitch(4));
    EXPECT_EQ(spotlight.mLightOn, 1);

    // switching off lowers the mast and puts the lights out at once
    spotlight.PlayLightAnimation(1);
    spotlight.SetLightOn(0);
    EXPECT_STREQ(mast->GetCurrentAnimationName().GetText(), "Light_off");
    EXPECT_FALSE(truckLight->GetTypeSwitch(4));
    EXPECT_FALSE(mastLight->GetTypeSwitch(4));
}

// The game is serving here, so an empty event list is due to the absent mast and not to the game
// type.
TEST_F(SpotLightTest, WithoutAMastTheLightsStayAsTheyAreAndNothingIsSent)
{
    QOR::Game* game = StartGame(kServing);
    EVehiclePrototype* prototype = VehiclePrototype(7);
    AddSpecialLight(prototype);
    TestVehicle* truck = AddVehicle(prototype);
    auto& spotlight = Equipment<EVFSpotLight>(*truck);
    const ELightSource* light = SpecialLight(*truck);
    ASSERT_NE(light, nullptr);
    // Whatever was queued while the game started and the truck was added is dropped, so the count
    // below covers only the two calls that follow.
    game->GetEventsToClients().Clear();

    spotlight.PlayLightAnimation(0);
    spotlight.SetLightOn(1);
    // The wanted state is stored even though no light source is switched, so mLightOn by itself
    // does not prove that a light is on.
    EXPECT_EQ(spotlight.mLightOn, 1);
    EXPECT_FALSE(light->GetTypeSwitch(4));
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);
}

// One truck goes through all three roles by changing the game type of the running game: single
// player queues nothing, serving queues one event, and a client replays that event without queuing
// another.
TEST_F(SpotLightTest, OnlyAServingMachineTellsItsClientsAndTheEventReplaysTheSwitch)
{
    QOR::Game* game = StartGame(kSinglePlayer);
    TestVehicle* truck = AddSpotlightTruck();
    auto& spotlight = Equipment<EVFSpotLight>(*truck);
    ASSERT_NE(spotlight.GetPart(), nullptr);
    mRig.Lend(*spotlight.GetPart());
    spotlight.PlayLightAnimation(1);
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);

    game->SetGameType(kServing);
    game->GetEventsToClients().Clear();
    spotlight.PlayLightAnimation(0);
    ASSERT_EQ(game->GetEventsToClients().GetCount(), 1);
    auto* sent = dynamic_cast<MPPlayRwLightAnimationEvent*>(game->GetEventsToClients().GetAt(0));
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->GetWireId(), 50);
    EXPECT_EQ(sent->mVehicleId, truck->GetId());
    EXPECT_EQ(sent->mState, 0);

    // a client receives it: the mast rises and the lights go on with it
    EMemoryArchive archive;
    // The event passes through its written form, so the replay below depends on what Write and
    // Read carry and not on the sender's object.
    ASSERT_TRUE(sent->Write(&archive));
    auto readable = Readable(archive);
    MPPlayRwLightAnimationEvent received;
    ASSERT_TRUE(received.Read(readable.get()));
    EXPECT_EQ(received.mVehicleId, truck->GetId());
    game->SetGameType(kClient);
    game->GetEventsToClients().Clear();
    const ELightSource* light = SpecialLight(*truck);
    ASSERT_NE(light, nullptr);
    // The serving step above left the mast on Light_on. Lowering it first means that a Light_on
    // seen after Execute can only come from the event.
    spotlight.PlayLightAnimation(1);
    received.Execute();
    EXPECT_STREQ(spotlight.GetPart()->GetCurrentAnimationName().GetText(), "Light_on");
    EXPECT_TRUE(light->GetTypeSwitch(4));
    // Execute runs the same animation call that queues an event on a serving machine; on a client
    // it must not queue one again.
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);

    // a vehicle of another type ignores it
    truck->SetFunctionType(0);
    // State 1 asks for the mast to be lowered and the light put out, so a light that is still on
    // shows that the event had no effect.
    MPPlayRwLightAnimationEvent off(truck->GetId(), 1);
    off.Execute();
    EXPECT_TRUE(light->GetTypeSwitch(4));

    // a cut event is refused
    auto cut = Cut(archive, 16);
    MPPlayRwLightAnimationEvent damaged;
    EXPECT_FALSE(damaged.Read(cut.get()));
}

// ---- Decontamination ----

class DecontaminationTest : public SmallEquipmentTest
{
protected:
    // The base set-up comes first because it prepares the scene and the audio layer. The unit gets
    // two transport places, which limits Board to two passengers.
    void SetUp() override
    {
        SmallEquipmentTest::SetUp();
        mGame = StartGame(kSinglePlayer);
        mUnit = AddVehicle(VehiclePrototype(5));
        mUnit->SetNumTransportPlaces(2, true);
    }
    EVFDecontamination& Unit() { return Equipment<EVFDecontamination>(*mUnit); }
    // A contaminated person in the unit's first free transport place.
    EPerson* Board()
    {
        auto* person = new EPerson();
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->mContaminated[1] = 1;
        // A place holding 0 is free, and the first free one takes the person's identifier. The
        // break keeps one person from filling both places; a third person would be in the scene
        // but in no place.
        for (int32_t& place : mUnit->mTransportPlaces)
        {
            if (place == 0)
            {
                place = person->GetId();
                break;
            }
        }
        return person;
    }
    // The sample of the handle plays, as an output device would start it.
    void Playing(int32_t handle) { AHelper::GetInstance()->StartSample(handle, mUnit->GetPosition()); }

    QOR::Game* mGame = nullptr;
    // The scene holds the vehicle and this is a plain pointer. A test that removes the unit sets
    // it to null and must not call Unit() afterwards.
    TestVehicle* mUnit = nullptr;
};

// The end needs two things at once: more than ten seconds of progress and a vehicle that stands
// still. The test meets the first while the second is missing, then supplies the second and
// expects a single Update to finish everything.
TEST_F(DecontaminationTest, TenSecondsAreHeldWhileTheVehicleDrivesAndEndOnceItStands)
{
    EPerson* person = Board();
    Unit().Start();
    EXPECT_EQ(Unit().mDeployed, 1);
    EXPECT_EQ(mUnit->GetCommandable(), 0);
    // The handle is kept in a local because the unit sets its own back to 0 when it finishes, and
    // the sample still has to be checked after that.
    const int32_t sample = Unit().mSoundHandle;
    ASSERT_NE(sample, 0);
    Playing(sample);

    // driving: the time runs out, nobody leaves, the bar is hidden
    mUnit->mKinematic = true;
    // Ten seconds in ticks, rounded up, plus five to spare for rounding in the summed time. With a
    // tick of 0.1 seconds, for example, that gives 105 updates.
    const int32_t ticks = static_cast<int32_t>(std::ceil(10.0f / TickSeconds())) + 5;
    for (int32_t k = 0; k < ticks; ++k)
        ASSERT_TRUE(Unit().Update());
    // Progress is not held at 10 while the vehicle drives, and the unit stays deployed.
    EXPECT_GT(Unit().mProgress, 10.0f);
    EXPECT_EQ(Unit().mDeployed, 1);
    EXPECT_EQ(LeaveCarOf(*person), nullptr);
    EXPECT_TRUE(person->IsContaminated());
    // The bar still exists and is merely hidden while driving; once the unit has finished, GetBar
    // returns null instead.
    ASSERT_NE(Unit().GetBar(), nullptr);
    EXPECT_FALSE(Unit().GetBar()->IsShown());
    EXPECT_FALSE(Unit().GetFrame()->IsShown());

    // it stops: the passenger leaves clean, the unit is idle again
    mUnit->mKinematic = false;
    ASSERT_TRUE(Unit().Update());
    EXPECT_EQ(Unit().mDeployed, 0);
    EXPECT_EQ(Unit().mSoundHandle, 0);
    EXPECT_FALSE(AHelper::GetInstance()->IsSampleActive(sample));
    EXPECT_EQ(mUnit->GetCommandable(), 1);
    EXPECT_EQ(Unit().GetBar(), nullptr);
    EXPECT_FALSE(person->IsContaminated());
    const EActionLeaveCar* leave = LeaveCarOf(*person);
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->GetVehicleId(), mUnit->GetId());
    EXPECT_EQ(leave->GetRow(), -1);
    EXPECT_EQ(leave->GetSlot(), -1);
}

// No Start is needed: Update on an idle unit cleans the passenger and queues the leave action. The
// second Update finds the person still in the place and must see that this action is already
// there.
TEST_F(DecontaminationTest, APersonEnteringAnIdleUnitLeavesAtOnceAndOnlyOnce)
{
    EPerson* person = Board();
    ASSERT_TRUE(Unit().Update());
    EXPECT_EQ(Unit().mDeployed, 0);
    ASSERT_NE(LeaveCarOf(*person), nullptr);
    EXPECT_FALSE(person->IsContaminated());
    // already on the way out: nothing is queued again
    ASSERT_TRUE(Unit().Update());
    EXPECT_EQ(person->GetActionCount(), 1);
}

// Start sets progress back to 0 in any case, from 4 here, but asks for a new sample only when the
// old one no longer plays.
TEST_F(DecontaminationTest, AStartWhileTheSampleStillPlaysKeepsItAndAMutedLayerStartsNone)
{
    Unit().Start();
    const int32_t sample = Unit().mSoundHandle;
    Playing(sample);
    Unit().mProgress = 4.0f;
    Unit().Start();
    EXPECT_EQ(Unit().mSoundHandle, sample);
    EXPECT_EQ(Unit().mProgress, 0.0f);

    // The sample has to end first, or Start would keep the handle for the reason tested above and
    // the suspended layer would not matter. While suspended, the old handle stays in place; after
    // resuming, Start gets a different one.
    AHelper::GetInstance()->EndSample(sample);
    AHelper::GetInstance()->Suspend(true);
    Unit().Start();
    EXPECT_EQ(Unit().mSoundHandle, sample);
    AHelper::GetInstance()->Suspend(false);
    Unit().Start();
    EXPECT_NE(Unit().mSoundHandle, sample);
}

TEST_F(DecontaminationTest, AUnitDeletedWhileDeployedStopsItsSample)
{
    Board();
    Unit().Start();
    const int32_t sample = Unit().mSoundHandle;
    Playing(sample);
    // Removal has to stop the sample, since no later Update of this unit could do so. The unit and
    // its handle are gone afterwards, hence the local copy.
    mScene->RemoveActor(mUnit);
    mUnit = nullptr;
    EXPECT_FALSE(AHelper::GetInstance()->IsSampleActive(sample));
}

TEST_F(DecontaminationTest, TheRecordRoundTripsStartsTheSampleAgainAndACutRecordIsRefused)
{
    Unit().Start();
    Unit().mProgress = 4.5f;
    const int32_t sample = Unit().mSoundHandle;
    EMemoryArchive archive;
    ASSERT_TRUE(Unit().SerializeTo(&archive));

    TestVehicle* loaded = AddVehicle(VehiclePrototype(5));
    auto& unit = Equipment<EVFDecontamination>(*loaded);
    auto readable = Readable(archive);
    ASSERT_TRUE(unit.SerializeFrom(readable.get()));
    EXPECT_EQ(unit.mProgress, 4.5f);
    EXPECT_EQ(unit.mDeployed, 1);
    // the loop plays again under a handle of its own
    EXPECT_NE(unit.mSoundHandle, 0);
    EXPECT_NE(unit.mSoundHandle, sample);

    // The numbers are the bits kept of the record: nothing, the first 16, and all but the last 8.
    // The last case shows that even a nearly complete record must not be applied in part.
    for (int32_t bits : {0, 16, static_cast<int32_t>(archive.GetSize()) - 8})
    {
        TestVehicle* other = AddVehicle(VehiclePrototype(5));
        auto& untouched = Equipment<EVFDecontamination>(*other);
        // The value 1 differs from both the initial progress and the recorded 4.5, so a reset and
        // a partial read would each be noticed.
        untouched.mProgress = 1.0f;
        auto cut = Cut(archive, bits);
        EXPECT_FALSE(untouched.SerializeFrom(cut.get())) << bits;
        EXPECT_EQ(untouched.mProgress, 1.0f) << bits;
        EXPECT_EQ(untouched.mDeployed, 0) << bits;
        EXPECT_EQ(untouched.mSoundHandle, 0) << bits;
    }
}

TEST_F(DecontaminationTest, TheNetworkStateCarriesDeployedAndProgressAndSwitchesCommands)
{
    // This copy stands for the state last sent; it is not in the scene and belongs to the test. It
    // is detached at the end because it is destroyed before the vehicle is.
    auto copy = std::make_unique<TestVehicle>(VehiclePrototype(5));
    mUnit->SetNetCopy(copy.get());
    Unit().Start();
    Unit().mProgress = 3.0f;
    // With a null archive the call writes nothing and tells how much is due: 2 for a changed
    // deployed state and progress, 1 for progress alone, 0 for nothing. With an archive it writes
    // and returns 1 here.
    EXPECT_EQ(Unit().WriteNetworkState(nullptr, 0), 2);
    EMemoryArchive archive;
    EXPECT_EQ(Unit().WriteNetworkState(&archive, 1), 1);

    TestVehicle* client = AddVehicle(VehiclePrototype(5));
    // Commands are switched on first, so the 0 checked after the read is the work of
    // ReadNetworkState.
    client->SetCommandable(true, 0);
    auto readable = Readable(archive);
    Equipment<EVFDecontamination>(*client).ReadNetworkState(readable.get());
    EXPECT_EQ(Equipment<EVFDecontamination>(*client).mDeployed, 1);
    EXPECT_EQ(Equipment<EVFDecontamination>(*client).mProgress, 3.0f);
    EXPECT_EQ(client->GetCommandable(), 0);

    // within the tolerance nothing is due; beyond it the progress only
    Unit().mProgress = 3.4f;
    // The comparison is with the 3.0 last sent, not with the previous call: 3.4 differs by 0.4 and
    // is held back, while 3.6 below differs by 0.6 and is due.
    EXPECT_EQ(Unit().WriteNetworkState(nullptr, 0), 0);
    Unit().mProgress = 3.6f;
    EXPECT_EQ(Unit().WriteNetworkState(nullptr, 0), 1);
    mUnit->SetNetCopy(nullptr);
}

// ---- Hose connectors ----

class HoseConnectorsTest : public SmallEquipmentTest
{
protected:
    // A distributor prototype with connectors in the given slots, each 50
    // units out along its own axis.
    EVehiclePrototype* Distributor(std::initializer_list<int32_t> slots)
    {
        EVehiclePrototype* prototype = VehiclePrototype(200);
        mConnector = PartPrototype(u"Connector");
        // Offsets and names are indexed by slot. The digit in the name decides the slot, not the
        // order of the children, so slots {0, 2} leave slot 1 empty. The mixed case of the names
        // checks that case does not matter.
        const Vector offsets[4] = {Vector(50, 0, 0), Vector(0, 50, 0), Vector(-50, 0, 0), Vector(0, -50, 0)};
        const char16_t* names[4] = {u"connector0", u"Connector1", u"CONNECTOR2", u"connector3"};
        for (int32_t k : slots)
            AddChild(prototype, mConnector, names[k], offsets[k]);
        return prototype;
    }
    EVFHoseConnectors& Connectors(EVehicle& vehicle) { return Equipment<EVFHoseConnectors>(vehicle); }

    // Each call of Distributor replaces this with a new prototype, so CountObjectsOf(mConnector)
    // counts only the connectors of the distributor made last.
    EPrototype* mConnector = nullptr;
};

TEST_F(HoseConnectorsTest, QueriesOnAVehicleWithTwoConnectors)
{
    StartGame(kSinglePlayer);
    TestVehicle* vehicle = AddVehicle(Distributor({0, 2}));
    EVFHoseConnectors& connectors = Connectors(*vehicle);
    EXPECT_EQ(CountObjectsOf(mConnector), 2);
    // Indices outside 0 to 3 and slots without a connector give the same answer, null.
    for (int32_t k : {-1, 1, 3, 4})
        EXPECT_EQ(connectors.GetConnector(k), nullptr) << k;
    ASSERT_NE(connectors.GetConnector(0), nullptr);
    ASSERT_NE(connectors.GetConnector(2), nullptr);
    EXPECT_EQ(connectors.mConnectorIds[0], connectors.GetConnector(0)->GetId());
    EXPECT_EQ(connectors.mParts.size(), 2u);

    vehicle->SetTransformRaw(Vector(1000, 0, 0), kit::Matrix3());
    // Moving the vehicle does not place the connectors by itself; Update does. The distance
    // queries below rely on these new positions.
    ASSERT_TRUE(connectors.Update());
    EXPECT_TRUE(connectors.GetConnector(0)->GetPosition().IsNear(Vector(1050, 0, 0), 1e-3f));
    EXPECT_TRUE(connectors.GetConnector(2)->GetPosition().IsNear(Vector(950, 0, 0), 1e-3f));

    // From x = 1040, slot 0 at 1050 is 10 away and slot 2 at 950 is 90 away. The point (1000, 30)
    // further down is about 58.3 from both, which makes it a tie.
    EXPECT_EQ(connectors.FindNearestFreeConnector(Vector(1040, 0, 0)), 0);
    EXPECT_EQ(connectors.FindNearestFreeConnector(Vector(960, 0, 0)), 2);
    // equally near: the lower slot
    EXPECT_EQ(connectors.FindNearestFreeConnector(Vector(1000, 30, 0)), 0);
    EXPECT_TRUE(connectors.HasFreeConnector());
    EXPECT_TRUE(vehicle->HasFreeHoseConnector());

    connectors.GetConnector(0)->mHoseMarker = 1;
    EXPECT_TRUE(connectors.IsConnectorUsed(0));
    EXPECT_FALSE(connectors.IsConnectorUsed(1));
    EXPECT_EQ(connectors.FindNearestFreeConnector(Vector(1040, 0, 0)), 2);
    EXPECT_EQ(vehicle->GetNumUsedHoseConnectors(), 1);

    // both carry hoses: the empty slots still count as free for the
    // equipment, not for the vehicle
    connectors.GetConnector(2)->mHoseMarker = 1;
    EXPECT_TRUE(connectors.HasFreeConnector());
    // With slots 1 and 3 empty and slots 0 and 2 in use, no connector is left to choose, and the
    // search reports -1.
    EXPECT_EQ(connectors.FindNearestFreeConnector(Vector(1000, 0, 0)), -1);
    EXPECT_FALSE(vehicle->HasFreeHoseConnector());
    EXPECT_EQ(vehicle->GetNumUsedHoseConnectors(), 2);
    EXPECT_FALSE(connectors.IsConnectorUsed(4));
}

// HasFreeConnector turns false only when every slot has a connector and each of them carries a
// hose; the two-connector vehicle above never reaches that.
TEST_F(HoseConnectorsTest, FourConnectorsAllWithHosesLeaveNoneFree)
{
    StartGame(kSinglePlayer);
    TestVehicle* vehicle = AddVehicle(Distributor({0, 1, 2, 3}));
    EVFHoseConnectors& connectors = Connectors(*vehicle);
    for (int32_t k = 0; k < 4; ++k)
    {
        ASSERT_NE(connectors.GetConnector(k), nullptr) << k;
        connectors.GetConnector(k)->mHoseMarker = 1;
    }
    EXPECT_FALSE(connectors.HasFreeConnector());
    EXPECT_EQ(vehicle->GetNumUsedHoseConnectors(), 4);
}

TEST_F(HoseConnectorsTest, NoConnectorsAreMadeOnAClientOrForAVehicleBeingCreated)
{
    struct Case
    {
        const char* what;
        int32_t gameType;
        uint8_t creationFlag;
    };
    const Case cases[] = {{"client", kClient, 0}, {"creation flag", kSinglePlayer, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QOR::Game* game = StartGame(c.gameType);
        AddVehicle(Distributor({0, 1}), c.creationFlag);
        EXPECT_EQ(CountObjectsOf(mConnector), 0);
        (void)game;
        // Each pass starts a game of its own type, so the current one is destroyed before the next
        // StartGame.
        QOR::Game::Destroy();
    }
}

// The vehicle and its last-sent copy point at the same connector objects. Only the vehicle may
// take them along, or dropping a copy would remove connectors still in use.
TEST_F(HoseConnectorsTest, DeletingTheVehicleTakesItsConnectorsAlongButALastSentCopyLeavesThem)
{
    StartGame(kSinglePlayer);
    TestVehicle* vehicle = AddVehicle(Distributor({0, 1}));
    EMemoryArchive archive;
    ASSERT_TRUE(vehicle->SerializeEquipmentTo(&archive));
    {
        // the copy names the same connectors and goes without them
        auto copy = std::make_unique<TestVehicle>();
        // The mark is set before the record is read and has to be in place when the copy is
        // destroyed, since it is what makes the copy leave the connectors alone.
        copy->SetIsNetCopy(true);
        auto readable = Readable(archive);
        ASSERT_TRUE(copy->SerializeEquipmentFrom(readable.get()));
        EXPECT_EQ(Connectors(*copy).GetConnector(1), Connectors(*vehicle).GetConnector(1));
    }
    // The copy went at the end of the block above, so this count shows that its destruction left
    // both connectors in the scene.
    EXPECT_EQ(CountObjectsOf(mConnector), 2);
    mScene->RemoveActor(vehicle);
    EXPECT_EQ(CountObjectsOf(mConnector), 0);
}

TEST_F(HoseConnectorsTest, TheIdentifiersGoOutOnceThenOnlyAMarkOfZero)
{
    StartGame(kServing);
    TestVehicle* live = AddVehicle(Distributor({0, 2}));
    EVFHoseConnectors& sender = Connectors(*live);
    EXPECT_EQ(sender.WriteNetworkState(nullptr, 0), 2);
    EMemoryArchive first;
    // A value other than 0 is needed to see that writing the identifiers resets the count of
    // waited rounds.
    live->SetNetRoundsWaited(5);
    EXPECT_EQ(sender.WriteNetworkState(&first, 1), 1);
    EXPECT_EQ(live->GetNetRoundsWaited(), 0);
    EXPECT_EQ(sender.mConnectorsSent, 1);

    EXPECT_EQ(sender.WriteNetworkState(nullptr, 0), 0);
    EMemoryArchive second;
    // Even with nothing due, a call with an archive writes something: a short mark that the reader
    // must take as no change. The size comparison shows that the identifiers were left out.
    EXPECT_EQ(sender.WriteNetworkState(&second, 1), 0);
    EXPECT_LT(second.GetSize(), first.GetSize());

    // the client learns the identifiers and places the connectors
    QOR::Game::GetInstance()->SetGameType(kClient);
    // The mirror shares the sender's prototype but is created on a client, so it makes no
    // connectors and its slots stay empty until the identifiers arrive.
    TestVehicle* mirror = AddVehicle(live->GetPrototype());
    EVFHoseConnectors& receiver = Connectors(*mirror);
    ASSERT_EQ(receiver.GetConnector(0), nullptr);
    auto nothing = Readable(second);
    receiver.ReadNetworkState(nothing.get());
    EXPECT_EQ(receiver.GetConnector(0), nullptr);
    // cut inside the identifiers: nothing changes
    auto cut = Cut(first, static_cast<int32_t>(first.GetSize()) - 40);
    receiver.ReadNetworkState(cut.get());
    EXPECT_EQ(receiver.GetConnector(0), nullptr);
    auto whole = Readable(first);
    receiver.ReadNetworkState(whole.get());
    EXPECT_EQ(receiver.GetConnector(0), sender.GetConnector(0));
    EXPECT_EQ(receiver.GetConnector(2), sender.GetConnector(2));
    EXPECT_EQ(receiver.GetConnector(1), nullptr);
    EXPECT_EQ(receiver.mConnectorIds[2], sender.mConnectorIds[2]);
    // The slot needs its rest position as well as its identifier, or Update could not place the
    // connector relative to the vehicle.
    EXPECT_TRUE(receiver.mRestPositions[2].IsNear(Vector(-50, 0, 0), 1e-5f));
}

// Reading the equipment must pick up the connectors that are already in the scene by their
// identifiers. Creating them from the prototype as well would leave eight.
TEST_F(HoseConnectorsTest, ASaveReadLeavesFourConnectorsInTheSceneNotEight)
{
    StartGame(kSinglePlayer);
    EVehiclePrototype* prototype = Distributor({0, 1, 2, 3});
    TestVehicle* saved = AddVehicle(prototype);
    ASSERT_EQ(CountObjectsOf(mConnector), 4);
    EMemoryArchive archive;
    ASSERT_TRUE(saved->SerializeEquipmentTo(&archive));
    EMemoryArchive record;
    // Two forms are kept: the archive written through the vehicle, used for the load, and the bare
    // equipment record, used for the cut at the end.
    ASSERT_TRUE(Connectors(*saved).SerializeTo(&record));

    // the save's vehicle as the save read has it: its prototype known, its
    // equipment record not yet read
    auto* loaded = new TestVehicle();
    loaded->TakePrototypeOnly(prototype);
    // The vehicle is registered under an identifier above the scene's next one, so it does not
    // collide with the saved vehicle or its connectors, which are still there.
    loaded->SetId(mScene->GetNextActorId() + 1);
    mScene->RegisterActorForLoad(loaded, false);
    // The flag covers just the equipment read, during which the prototype is known and connectors
    // could otherwise be made from it.
    mScene->SetReadingSaveGame(true);
    auto readable = Readable(archive);
    ASSERT_TRUE(loaded->SerializeEquipmentFrom(readable.get()));
    mScene->SetReadingSaveGame(false);

    EXPECT_EQ(CountObjectsOf(mConnector), 4);
    EVFHoseConnectors& connectors = Connectors(*loaded);
    for (int32_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ(connectors.GetConnector(k), Connectors(*saved).GetConnector(k)) << k;
        EXPECT_EQ(connectors.mConnectorIds[k], Connectors(*saved).mConnectorIds[k]) << k;
    }
    EXPECT_EQ(connectors.mParts.size(), 4u);
    EXPECT_TRUE(connectors.mRestPositions[3].IsNear(Vector(0, -50, 0), 1e-5f));

    // a cut record is refused and changes nothing
    auto whole = Readable(record);
    ASSERT_TRUE(connectors.SerializeFrom(whole.get()));
    EXPECT_EQ(connectors.mConnectorIds[3], Connectors(*saved).mConnectorIds[3]);
    // 77 replaces the identifier just read, so a refused read that still wrote the last slot would
    // show up as the saved value returning.
    connectors.mConnectorIds[3] = 77;
    auto cut = Cut(record, static_cast<int32_t>(record.GetSize()) - 8);
    EXPECT_FALSE(connectors.SerializeFrom(cut.get()));
    EXPECT_EQ(connectors.mConnectorIds[3], 77);
}

// ---- Moving part ----

class MovingPartTest : public SmallEquipmentTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs before the command manager is created, and TearDown undoes the two
        // in reverse order.
        SmallEquipmentTest::SetUp();
        ECommandManager::Create();
        // the manager owns it from here
        new ECommand("MoveTo");
    }
    void TearDown() override
    {
        // The base clears the scene first, so the vehicle that was assigned MoveTo is gone before
        // the manager that owns the command is destroyed.
        SmallEquipmentTest::TearDown();
        ECommandManager::Destroy();
    }
};

// Update moves the chain on by one link at a time: a finished up becomes idle, and idle becomes
// down once MoveTo is enabled. A running up is left alone.
TEST_F(MovingPartTest, UpBecomesIdleWhenFinishedAndIdleBecomesDownWhileTheVehicleMayMove)
{
    StartGame(kSinglePlayer);
    EVehiclePrototype* prototype = VehiclePrototype(201);
    AnimationRig::AddAnimation(prototype, "up", 0);
    AnimationRig::AddAnimation(prototype, "idle", 1);
    AnimationRig::AddAnimation(prototype, "down", 2);
    mRig.Make({"up", "idle", "down"});
    TestVehicle* vehicle = AddVehicle(prototype);
    auto& part = Equipment<EVFMovingPart>(*vehicle);
    // The animations belong to the vehicle itself here, so the rig is lent to the vehicle and not
    // to a part.
    mRig.Lend(*vehicle);
    // The command is assigned with 0, disabled, which keeps the part in idle until
    // SetCommandEnabled turns it on.
    vehicle->AssignCommand(BLString("MoveTo"), 0);

    // no animation: nothing
    ASSERT_TRUE(part.Update());
    EXPECT_STREQ(Current(*vehicle), "");

    // The name is given in capitals although the prototype has it in lower case, so the lookup
    // must ignore case.
    vehicle->PlayAnimation(BLString("UP"), 1, 0, 0);
    ASSERT_TRUE(part.Update());
    EXPECT_STREQ(Current(*vehicle), "up");
    mRig.Step(1.5f);
    ASSERT_TRUE(part.Update());
    EXPECT_STREQ(Current(*vehicle), "idle");
    // This step lets idle run on as long as up did. Idle still stays, because its end depends on
    // the command and not on time.
    mRig.Step(1.5f);
    ASSERT_TRUE(part.Update());
    EXPECT_STREQ(Current(*vehicle), "idle");
    vehicle->SetCommandEnabled(BLString("MoveTo"), 1);
    ASSERT_TRUE(part.Update());
    EXPECT_STREQ(Current(*vehicle), "down");
    // a replica only follows
    vehicle->PlayAnimation(BLString("up"), 1, 0, 0);
    mRig.Step(1.5f);
    // Up has finished and MoveTo is enabled, so Update would move on to idle here. UpdateReplica
    // must leave the animation as it is.
    ASSERT_TRUE(part.UpdateReplica());
    EXPECT_STREQ(Current(*vehicle), "up");
}

} // namespace
