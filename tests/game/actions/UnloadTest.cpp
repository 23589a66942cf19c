// A vehicle giving up what it holds: delivery outside the map (persons and
// the towed object leave the world, the mission hears of each person), the
// door path that puts the towed object behind the vehicle facing backwards
// (or keeps it inside when it would collide), the recovery truck's model
// and its wire event, the transporters' failure without a load, and the
// saved record.

#include "DroneFlightFixture.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionUnload.h"
#include "game/events/MPChangeModelAsfEvent.h"
#include "game/events/MPEventIds.h"
#include "game/map/EPolygon.h"
#include "game/vehicles/EVFLowLoader.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EMemoryArchive.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using dronetest::AnimatedVehicle;
using kit::Vector;

// Follows a vehicle as it gives up its load, either outside the map, where the load leaves the
// world at once, or inside it, where the doors open, the towed object is set down and the doors
// close. UnloadMission notes what the mission is told, and the fixture draws the map boundary that
// separates the two cases. Tow prepares a load, RunUntilUnloaded drives the action up to its
// closing state, and ModelEvents reads the queue for the clients. The last tests cover the saved
// record, the model name for a loaded truck and the event that carries the change.
class UnloadMission final : public EMission
{
public:
    void OnUnloaded(EVehicle* vehicle, EGenericObject* object) override
    {
        // Ids are stored rather than pointers, because the objects reported here are gone from the
        // scene when the test compares them.
        unloaded.emplace_back(vehicle->GetId(), object->GetId());
    }
    std::vector<std::pair<int32_t, int32_t>> unloaded;
};

class UnloadTest : public dronetest::DroneFlightTest
{
protected:
    void SetUp() override
    {
        DroneFlightTest::SetUp();
        // The mission is handed to the game; mUnloads is kept for reading its notes, and the
        // fixture does not delete it.
        mUnloads = new UnloadMission();
        mGame->SetMission(mUnloads);
        // A square from -1000 to 1000 on both axes: a truck at x = 5000 is outside, one at (100,
        // 600) inside.
        EPolygon& boundary = mScene->GetMapBoundary();
        boundary.AddPoint(Vector(-1000, -1000, 0), false);
        boundary.AddPoint(Vector(1000, -1000, 0), false);
        boundary.AddPoint(Vector(1000, 1000, 0), false);
        boundary.AddPoint(Vector(-1000, 1000, 0), false);
        // Events queued during the set-up must not be counted as the action's own.
        mGame->GetEventsToClients().Clear();
    }
    void TearDown() override
    {
        mGame->GetEventsToClients().Clear();
        mScene->GetMapBoundary().Clear();
        DroneFlightTest::TearDown();
    }
    // The object towed by the vehicle: inside it, hidden.
    AnimatedVehicle* Tow(AnimatedVehicle* truck)
    {
        AnimatedVehicle* car = AddVehicle(8, truck->GetPosition());
        // Container, contents and hiding together make the towed state; a successful unloading has
        // to undo all three, which the door test checks one by one.
        car->SetContainer(truck);
        truck->AddContained(car);
        car->Hide();
        return car;
    }
    // Updates until the action leaves state 1 (at most 10 s of ticks).
    static int32_t RunUntilUnloaded(EActionUnload& action)
    {
        int32_t result = kActionRunning;
        // The limit keeps a stuck action from hanging the test. Reaching it also returns running,
        // as reaching state 2 does, so callers check mState afterwards. An action already in state
        // 2 is not updated at all.
        for (int32_t tick = 0; tick < 1000 && result == kActionRunning && action.mState != 2; ++tick)
            result = action.Update();
        return result;
    }
    std::vector<int32_t> ModelEvents(bool loaded) const
    {
        std::vector<int32_t> sent;
        MPEventQueue& queue = mGame->GetEventsToClients();
        // Walks the queue without removing anything; the cast passes over other kinds of event,
        // and the ids come back in the order of sending.
        for (int32_t i = 0; i < queue.GetCount(); ++i)
            if (const auto* event = dynamic_cast<const MPChangeModelAsfEvent*>(queue.GetAt(i)))
                if (event->mLoaded == loaded)
                    sent.push_back(event->mVehicleId);
        return sent;
    }

    UnloadMission* mUnloads = nullptr;
};

TEST_F(UnloadTest, OutsideTheMapEverythingTransportedAndTheTowedObjectLeaveTheWorld)
{
    AnimatedVehicle* truck = AddVehicle(4, Vector(5000, 0, 0));
    truck->SetNumTransportPlaces(3, true);
    EPerson* first = AddPerson(Vector(5000, 0, 0));
    EPerson* second = AddPerson(Vector(5000, 0, 0));
    ASSERT_TRUE(truck->AddTransported(first));
    ASSERT_TRUE(truck->AddTransported(second));
    // The ids are read before the Update, since the persons have left the world when they are
    // looked up below.
    const int32_t firstId = first->GetId();
    const int32_t secondId = second->GetId();
    AnimatedVehicle* car = Tow(truck);
    const int32_t carId = car->GetId();

    EActionUnload* action = truck->PushAction<EActionUnload>(0, -1);
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->IsInterruptible());
    // One Update does it all: outside the map there is no waiting for doors.
    EXPECT_EQ(action->Update(), kActionDone);
    EXPECT_EQ(mScene->GetPerson(firstId), nullptr);
    EXPECT_EQ(mScene->GetPerson(secondId), nullptr);
    EXPECT_EQ(mScene->GetVehicle(carId), nullptr);
    EXPECT_EQ(truck->GetNumTransported(), 0);
    EXPECT_TRUE(truck->GetContainedIds().empty());
    // the mission hears of each person, not of the towed car
    EXPECT_EQ(mUnloads->unloaded, (std::vector<std::pair<int32_t, int32_t>>{{truck->GetId(), firstId},
                                                                            {truck->GetId(), secondId}}));
}

TEST_F(UnloadTest, TheTowedCarIsSetDownBehindTheTruckFacingBackwardsAndTheDoorsClose)
{
    // Type 3 is the serving game, which must send the model event; type 0 must unload in the same
    // way and send nothing. Their trucks stand at y = 600 and y = 0.
    for (int32_t gameType : {0, 3})
    {
        SCOPED_TRACE(gameType);
        mGame->SetGameType(gameType);
        mGame->GetEventsToClients().Clear();
        // apart from the last round's truck and car
        AnimatedVehicle* truck = AddVehicle(4, Vector(100, gameType * 200.0f, 0));
        AnimatedVehicle* car = Tow(truck);
        EActionUnload* action = truck->PushAction<EActionUnload>(0, -1);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(action->mState, EActionUnload::kStateUnload);
        EXPECT_FALSE(action->IsInterruptible());
        // The target is asked for while the car is still inside, so the expected place does not
        // depend on where the action puts it.
        const Vector behind = truck->GetCommandTargetPosition(car, 21, static_cast<Vector*>(nullptr));
        EXPECT_EQ(RunUntilUnloaded(*action), kActionRunning);
        // The running result alone could also mean that the tick limit was hit; the state shows
        // that the unloading step was passed.
        EXPECT_GE(action->mState, EActionUnload::kStateClosing);
        EXPECT_FALSE(car->IsHidden());
        EXPECT_EQ(car->GetContainer(), nullptr);
        EXPECT_TRUE(truck->GetContainedIds().empty());
        EXPECT_NEAR(car->GetPosition().x, behind.x, 0.01f);
        EXPECT_NEAR(car->GetPosition().y, behind.y, 0.01f);
        // Heading pi and -pi are the same direction, so the sign is dropped; the truck itself was
        // never turned, which makes this its opposite.
        EXPECT_NEAR(std::fabs(HeadingFromMatrix(car->GetRotation())), kit::kPi, 1e-3f);
        // The action may not be broken off while the load is on its way out, but may be once the
        // car is down and just the doors remain.
        EXPECT_TRUE(action->IsInterruptible());
        // only a serving machine tells the clients
        EXPECT_EQ(ModelEvents(false),
                  gameType == 3 ? std::vector<int32_t>{truck->GetId()} : std::vector<int32_t>{});
        // The closing doors need further Updates before the action reports done, again with a
        // limit on the ticks.
        int32_t result = kActionRunning;
        for (int32_t tick = 0; tick < 1000 && result == kActionRunning; ++tick)
            result = action->Update();
        EXPECT_EQ(result, kActionDone);
    }
    mGame->SetGameType(0);
}

TEST_F(UnloadTest, AnObjectThatWouldCollideStaysInsideButTheDoorsStillClose)
{
    // A serving game is chosen on purpose: here a missing model event is due to the collision and
    // not to the game type.
    mGame->SetGameType(3);
    mFinder->SetCollisionTest([](EActor*, const Vector&, const kit::Matrix3&, int32_t, int32_t)
                              { return true; });
    AnimatedVehicle* truck = AddVehicle(4, Vector(100, 0, 0));
    AnimatedVehicle* car = Tow(truck);
    EActionUnload* action = truck->PushAction<EActionUnload>(0, -1);
    ASSERT_NE(action, nullptr);
    action->Update();
    // A blocked place is not a failure: the action keeps running and goes on to close the doors.
    EXPECT_EQ(RunUntilUnloaded(*action), kActionRunning);
    EXPECT_EQ(action->mState, EActionUnload::kStateClosing);
    EXPECT_TRUE(car->IsHidden());
    // The car stays hidden and listed in the truck, so the load is kept and not left between the
    // two.
    EXPECT_EQ(truck->GetContainedIds(), std::vector<int32_t>{car->GetId()});
    // no model change after a collision
    EXPECT_TRUE(ModelEvents(false).empty());
    // UnloadTest's own TearDown does not clear this callback, so the test does it.
    mFinder->SetCollisionTest(nullptr);
    mGame->SetGameType(0);
}

TEST_F(UnloadTest, AnOwnerThatIsNotAVehicleSkipsTheDoorsAndFails)
{
    EPerson* person = AddPerson(Vector(0, 0, 0));
    EActionUnload action;
    // Init takes a person as owner; the first Update then goes straight to closing, without the
    // unloading state.
    ASSERT_TRUE(action.Init(person, -1));
    EXPECT_EQ(action.Update(), kActionRunning);
    EXPECT_EQ(action.mState, EActionUnload::kStateClosing);
    // in state 1 the owner that is not a vehicle fails
    action.mState = EActionUnload::kStateUnload;
    // State and timer are forced by hand, because this owner passed over state 1 in the Update
    // above.
    action.mTimer = 5.0f;
    EXPECT_EQ(action.Update(), kActionFailed);
    // A state number outside the known ones ends in failure instead of running on forever.
    action.mState = 7;
    EXPECT_EQ(action.Update(), kActionFailed);
}

TEST_F(UnloadTest, AnEmptyLowLoaderFailsAtOnce)
{
    AnimatedVehicle* loader = AddVehicle(101, Vector(0, 0, 0));
    // Makes sure that the vehicle really has low loader equipment, so the failure below is the one
    // meant for an empty loader.
    ASSERT_NE(dynamic_cast<EVFLowLoader*>(loader->GetEquipment()), nullptr);
    EActionUnload* action = loader->PushAction<EActionUnload>(0, -1);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Update(), kActionFailed);
}

TEST_F(UnloadTest, TheRecordRoundTripsAndACutRecordChangesNothing)
{
    AnimatedVehicle* truck = AddVehicle(4, Vector(0, 0, 0));
    // 17 differs from the -1 that a fresh action holds, so a loaded 17 must come from the record.
    EActionUnload* action = truck->PushAction<EActionUnload>(0, 17);
    ASSERT_NE(action, nullptr);
    action->mState = 2;
    action->mTimer = 1.25f;
    EMemoryArchive written;
    ASSERT_TRUE(action->SerializeTo(&written));
    EActionUnload loaded;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
    EXPECT_EQ(loaded.GetOwner(), truck);
    EXPECT_EQ(loaded.mState, 2);
    EXPECT_FLOAT_EQ(loaded.mTimer, 1.25f);
    EXPECT_EQ(loaded.mValue, 17);
    // Cuts 8, 16 and so on up to 88 bits off the end, eleven lengths in all. A load that fails at
    // any of them must leave value and state at their defaults, so the fields may be taken over
    // only after the whole record has been read.
    for (int32_t bits = static_cast<int32_t>(written.GetSize()) - 8;
         bits > static_cast<int32_t>(written.GetSize()) - 96; bits -= 8)
    {
        EActionUnload cut;
        EXPECT_FALSE(cut.SerializeFrom(Cut(written, bits).get())) << bits;
        EXPECT_EQ(cut.mValue, -1);
        EXPECT_EQ(cut.mState, 0);
    }
}

// ---- The recovery truck's model and its wire event

TEST(RecoveryTruckModelTest, TheModelNameLosesItsExtensionAndTakesA2WhenLoaded)
{
    struct Case
    {
        const char16_t* prototype;
        bool loaded;
        const char* expected;
    };
    // The last six characters go and a loaded truck gets a 2: "a.MODEL" has seven, leaving "a" and
    // then "a2". ".MODEL" has exactly six and stays whole, without the 2 even though it is loaded.
    const Case cases[] = {
        {u"mod:Models/Vehicles/asf.MODEL", true, "mod:Models/Vehicles/asf2"},
        {u"mod:Models/Vehicles/asf.MODEL", false, "mod:Models/Vehicles/asf"},
        {u"a.MODEL", true, "a2"},
        // six characters or fewer stay as they are
        {u".MODEL", true, ".MODEL"},
        {u"asf", false, "asf"},
        {u"", true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_STREQ(RecoveryTruckModelName(BLWString(c.prototype), c.loaded).ToNarrow().GetText(),
                     c.expected);
    }
}

TEST_F(UnloadTest, TheModelEventTravelsAndAnUnknownVehicleIgnoresIt)
{
    MPChangeModelAsfEvent sent(42, true);
    EXPECT_EQ(sent.GetWireId(), 45);
    EXPECT_STREQ(sent.GetName(), "MPChangeModelAsfEvent");
    EXPECT_FALSE(sent.HasSender());
    EMemoryArchive written;
    ASSERT_TRUE(sent.Write(&written));
    // the identifier, then the flag as one bit
    EXPECT_EQ(written.GetSize(), 33);
    // The 33 bits are 32 for the identifier and one for the flag, and reading has to take them in
    // the same order.
    MPChangeModelAsfEvent received;
    EXPECT_EQ(received.mVehicleId, -1);
    ASSERT_TRUE(received.Read(Readable(written).get()));
    EXPECT_EQ(received.mVehicleId, 42);
    EXPECT_TRUE(received.mLoaded);
    // cut short
    MPChangeModelAsfEvent cut;
    // 32 bits hold the whole identifier but not the flag, so the read must report failure and not
    // assume a value.
    EXPECT_FALSE(cut.Read(Cut(written, 32).get()));
    // no vehicle 42: nothing happens
    received.Execute();

    // the truck's loaded model: the prototype's path without ".model", and 2
    WriteData("Models/Vehicles/van2.model",
              vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/vehicles/van.model"));
    // The van2 file is written before the event runs, because this truck's own model is van and
    // the loaded name built from it must lead to an existing file.
    AnimatedVehicle* truck = AddVehicle(4, Vector(0, 0, 0));
    MPChangeModelAsfEvent real(truck->GetId(), true);
    real.Execute();
    ASSERT_NE(truck->GetEntity(), nullptr);
    ASSERT_NE(truck->GetEntity()->GetModel(), nullptr);
    const std::string model = truck->GetEntity()->GetModel()->GetFileName();
    // Looks for "van2" inside the name, so the test does not depend on the folder or extension
    // around it.
    EXPECT_NE(model.find("van2"), std::string::npos) << model;
}

} // namespace
