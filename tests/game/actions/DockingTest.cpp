// A drone docking on its carrier: the carrier checks, the docking place from
// the carrier's "drone" child, the flight height of the move planned in
// front, the turn that goes the numerically larger or smaller way, the
// descent slowed within 150, the stop animations, the storing and the saved
// record.

#include "../SceneTestFixture.h"
#include "DroneFlightFixture.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionLoadUpIntoVehicle.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/vehicles/EVFFireDrone.h"
#include "game/vehicles/EVFPoliceDrone.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using dronetest::AnimatedVehicle;
using kit::Vector;

// Takes the docking action through its states, from flying over the carrier to turning,
// descending, stopping the animations and storing the drone. Many tests set the state and the
// docking place directly and call Update, so that one state can be checked without the flight
// before it; one test runs the whole sequence from the drone's action list. The carrier is held by
// id and checked again after the set-up, which is why it can become unusable while a docking
// waits. A second fixture at the end compares the saved record with a committed sample.
class DockingTest : public dronetest::DroneFlightTest
{
protected:
    // The drone in the air with a docking action on its carrier at the
    // head of its list.
    EActionLoadUpIntoVehicle* Dock(AnimatedVehicle* drone, EVehicle* carrier)
    {
        // Returns null when the push is refused. The expectation records a failure but doesn't
        // stop the test, so callers assert on the result before they use it.
        EActionLoadUpIntoVehicle* action = drone->PushAction<EActionLoadUpIntoVehicle>(4, carrier);
        EXPECT_NE(action, nullptr);
        return action;
    }
    static void Face(EGenericObject& object, float heading)
    {
        // The heading is in radians. The position is passed back unchanged, so only the rotation
        // is replaced.
        kit::Matrix3 rotation;
        MakeRotationZ(heading, rotation);
        object.SetTransformRaw(object.GetPosition(), rotation);
    }
    static float Heading(const EGenericObject& object) { return HeadingFromMatrix(object.GetRotation()); }
};

TEST_F(DockingTest, TheSetUpNeedsACarrierThatHoldsNothing)
{
    AnimatedVehicle* drone = AddVehicle(303, Vector(0, 0, 400));
    AnimatedVehicle* carrier = AddVehicle(302, Vector(500, 0, 0));
    EXPECT_EQ(drone->PushAction<EActionLoadUpIntoVehicle>(4, nullptr), nullptr);
    EActionLoadUpIntoVehicle direct;
    EXPECT_FALSE(direct.Init(drone, nullptr));

    AnimatedVehicle* other = AddVehicle(303, Vector(900, 0, 0));
    // One contained vehicle is enough to refuse the docking. Once it is removed again the same
    // carrier is accepted, so the refusal depends on what the carrier holds at the time of the
    // push.
    carrier->AddContained(other);
    EXPECT_EQ(drone->PushAction<EActionLoadUpIntoVehicle>(4, carrier), nullptr);
    // A refused push must leave nothing behind in the drone's list.
    EXPECT_EQ(drone->GetActionList().GetCount(), 0);
    carrier->RemoveContained(other);

    EActionLoadUpIntoVehicle* action = Dock(drone, carrier);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetTypeId(), 78);
    EXPECT_EQ(action->mCarrier, carrier->GetId());
    EXPECT_EQ(action->mState, EActionLoadUpIntoVehicle::kStateFlyOver);
    // it is not cut short by a new order
    EXPECT_FALSE(action->IsInterruptible());
    // Even an identical order is refused while the first docking is in the list, because that one
    // can't be interrupted.
    EXPECT_EQ(drone->PushAction<EActionLoadUpIntoVehicle>(4, carrier), nullptr);
    EActionInfo info;
    action->GetInfo(&info);
    EXPECT_EQ(info.mOwner, drone);
    EXPECT_EQ(info.GetObjectId(0), carrier->GetId());
    // the police drone reads the state as its flight state
    action->mState = 2;
    EXPECT_EQ(action->GetFlightState(), 2);
}

TEST_F(DockingTest, AnUnusableCarrierFailsTheDockingAndTheDroneTakesOrdersAgain)
{
    struct Case
    {
        const char* what;
        std::function<void(AnimatedVehicle&)> spoil;
    };
    const std::vector<Case> cases = {
        {"destroyed", [](AnimatedVehicle& c) { c.mDestroyed = 1; }},
        {"held", [](AnimatedVehicle& c) { c.SetFlags(0x80000000u); }},
        {"bit 30", [](AnimatedVehicle& c) { c.SetFlags(0x40000000u); }},
        {"gone", [this](AnimatedVehicle& c) { mScene->RemoveActor(&c); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AnimatedVehicle* drone = AddVehicle(303, Vector(0, 0, 400));
        AnimatedVehicle* carrier = AddVehicle(302, Vector(500, 0, 0));
        EActionLoadUpIntoVehicle* action = Dock(drone, carrier);
        ASSERT_NE(action, nullptr);
        // Orders are switched off first, so the check after the failure shows that the action
        // itself gives them back. Without this a drone stuck without orders would go unnoticed.
        drone->SetCommandable(false, 2);
        // The carrier is spoiled only after a successful push, so it is Update and not the set-up
        // that has to notice. In the last case the carrier has left the scene, so its pointer is
        // not used after this line.
        c.spoil(*carrier);
        EXPECT_EQ(action->Update(), kActionFailed);
        EXPECT_TRUE(drone->GetCommandable());
    }
}

TEST_F(DockingTest, ACarrierWithoutADroneChildDocksAtItsOriginAtTheDronesFlightHeight)
{
    struct Case
    {
        int32_t droneType;
        int32_t carrierType;
        float flightHeight;
    };
    // The drone starts at height 500 in both cases, so the expected 400 and 1000 can come neither
    // from its current height nor from the carrier's 35. They depend on the type of drone.
    for (const Case& c : {Case{303, 302, 400.0f}, Case{411, 410, 1000.0f}})
    {
        SCOPED_TRACE(c.droneType);
        AnimatedVehicle* drone = AddVehicle(c.droneType, Vector(-800, 300, 500));
        AnimatedVehicle* carrier = AddVehicle(c.carrierType, Vector(700, -200, 35));
        Face(*carrier, 1.0f);
        EActionLoadUpIntoVehicle* action = Dock(drone, carrier);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->Update(), kActionRunning);
        // The state moves on to the turn in the same tick that plans the flight. The turn still
        // waits, because the list works on the move in front first.
        EXPECT_EQ(action->mState, EActionLoadUpIntoVehicle::kStateTurn);
        EXPECT_FLOAT_EQ(action->mDockHeight, 35.0f);
        // the heading stays as it was
        EXPECT_FLOAT_EQ(action->mDockHeading, 0.0f);
        EXPECT_FALSE(drone->mInGrid);
        // the move to the point above the carrier goes in front
        EAction* head = drone->GetActionList().GetHead();
        ASSERT_NE(head, nullptr);
        EXPECT_STREQ(head->GetClassName(), "EActionFindPath");
        EXPECT_EQ(drone->GetActionList().GetLast(), action);
        Vector target;
        ASSERT_TRUE(head->GetOrderTarget(target));
        EXPECT_FLOAT_EQ(target.x, 700.0f);
        EXPECT_FLOAT_EQ(target.y, -200.0f);
        EXPECT_FLOAT_EQ(target.z, c.flightHeight);
    }
}

TEST_F(DockingTest, TheDockingPlaceIsTheCarriersFirstDroneChild)
{
    // Four children compete here. This one has the right name but is made with -1 and is passed
    // over, "drones" is not an exact match, and "DRONE" matches whatever its case. The last,
    // "Drone", would match as well but comes too late.
    EVehiclePrototype* prototype = CarrierPrototype(410, u"drone", -1, Vector(0, 0, 500), 0.0f);
    EPrototypeChild* other = prototype->AddChild(nullptr);
    other->mName = BLWString(u"drones");
    other->mId = 3;
    EPrototypeChild* dock = prototype->AddChild(nullptr);
    dock->mName = BLWString(u"DRONE");
    dock->mId = 4;
    dock->mPosition = Vector(-100, 0, 150);
    MakeRotationZ(kBLPi / 2.0f, dock->mRotation);
    EPrototypeChild* later = prototype->AddChild(nullptr);
    later->mName = BLWString(u"Drone");
    later->mId = 5;
    later->mPosition = Vector(999, 999, 999);

    AnimatedVehicle* carrier = AddVehicle(410, Vector(1000, 500, 20), prototype);
    Face(*carrier, 0.5f);
    AnimatedVehicle* drone = AddVehicle(411, Vector(0, 0, 1000));
    EActionLoadUpIntoVehicle* action = Dock(drone, carrier);
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(EActionLoadUpIntoVehicle::FindDockChild(*carrier), dock);
    action->Update();
    // (-100, 0, 150) turned by 0.5 rad, on top of the carrier
    EXPECT_NEAR(action->mDockHeight, 170.0f, 1e-3f);
    EXPECT_NEAR(action->mDockHeading, 0.5f + kBLPi / 2.0f, 1e-4f);
    Vector target;
    ASSERT_TRUE(drone->GetActionList().GetHead()->GetOrderTarget(target));
    // With the carrier at (1000, 500) the place comes out near (912.2, 452.1). The child's offset
    // is turned with the carrier before it is added; unturned it would give (900, 500).
    EXPECT_NEAR(target.x, 1000.0f - 100.0f * std::cos(0.5f), 1e-2f);
    EXPECT_NEAR(target.y, 500.0f - 100.0f * std::sin(0.5f), 1e-2f);
    // The move ends at the drone's flight height and not at the docking height of 170. The way
    // down belongs to the descent.
    EXPECT_FLOAT_EQ(target.z, 1000.0f);
}

TEST_F(DockingTest, TheTurnGoesTheNumericalWayNotTheShortOne)
{
    struct Case
    {
        float from;
        float to;
        float second;
        int32_t ticks;
    };
    const std::vector<Case> cases = {
        // upwards through 0.4, 0.7 ... rather than down across 0
        {0.1f, 6.2f, 0.4f, 21},
        {6.2f, 0.1f, 5.9f, 21},
        {2.0f, 2.0f, 2.0f, 1},
        {1.0f, 1.2f, 1.2f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        AnimatedVehicle* drone = AddVehicle(303, Vector(0, 0, 400));
        AnimatedVehicle* carrier = AddVehicle(302, Vector(0, 0, 0));
        EActionLoadUpIntoVehicle* action = Dock(drone, carrier);
        ASSERT_NE(action, nullptr);
        action->mState = EActionLoadUpIntoVehicle::kStateTurn;
        action->mDockHeading = c.to;
        // flying at free height
        drone->SetPlacement(EGenericObject::kPlacementFree);
        drone->SetHeightOffset(400.0f);
        Face(*drone, c.from);
        std::vector<float> headings;
        while (action->mState == EActionLoadUpIntoVehicle::kStateTurn && headings.size() < 100)
        {
            // Each tick has to report running, even the one that reaches the target and changes
            // the state. The limit of 100 headings ends the loop if the target is never met.
            ASSERT_EQ(action->Update(), kActionRunning);
            headings.push_back(Heading(*drone));
        }
        EXPECT_EQ(static_cast<int32_t>(headings.size()), c.ticks);
        EXPECT_NEAR(headings.front(), c.second, 1e-4f);
        EXPECT_NEAR(headings.back(), c.to, 1e-4f);
        EXPECT_FLOAT_EQ(drone->GetPosition().z, 400.0f);
    }
    bool done = false;
    // past a full turn the heading comes back into range
    EXPECT_NEAR(EActionLoadUpIntoVehicle::NextTurnHeading(6.1f, 6.5f, done), 6.4f - 2.0f * kBLPi, 1e-5f);
    EXPECT_FALSE(done);
}

TEST_F(DockingTest, TheDescentSlowsWithin150AndNeverBelowItsFloor)
{
    struct Case
    {
        float above;
        float step;
        bool landed;
    };
    const std::vector<Case> cases = {
        {400.0f, 8.0f, false},     {150.0f, 8.0f, false}, {75.0f, 4.2f, false},
        {0.5f, 0.4253333f, false}, {0.3f, 0.3f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.above);
        AnimatedVehicle* drone = AddVehicle(303, Vector(0, 0, 0));
        AnimatedVehicle* carrier = AddVehicle(302, Vector(0, 0, 0));
        EActionLoadUpIntoVehicle* action = Dock(drone, carrier);
        ASSERT_NE(action, nullptr);
        action->mState = EActionLoadUpIntoVehicle::kStateDescend;
        action->mDockHeight = 50.0f;
        // Starts with another placement on purpose: the descent has to switch to the free one,
        // where the height offset equals the z position.
        drone->SetPlacement(EGenericObject::kPlacementCustom);
        drone->SetTransformRaw(Vector(0, 0, 50.0f + c.above), kit::Matrix3());
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(drone->GetPlacement(), EGenericObject::kPlacementFree);
        EXPECT_NEAR(drone->GetPosition().z, 50.0f + c.above - c.step, 1e-4f);
        EXPECT_FLOAT_EQ(drone->GetHeightOffset(), drone->GetPosition().z);
        EXPECT_EQ(action->mState, c.landed ? EActionLoadUpIntoVehicle::kStateStopAnimations
                                           : EActionLoadUpIntoVehicle::kStateDescend);
    }
    EXPECT_FLOAT_EQ(EActionLoadUpIntoVehicle::DescentStep(0.0f), 0.4f);
    EXPECT_FLOAT_EQ(EActionLoadUpIntoVehicle::DescentStep(75.0f), 4.2f);
    EXPECT_FLOAT_EQ(EActionLoadUpIntoVehicle::DescentStep(150.0f), 8.0f);
}

TEST_F(DockingTest, TheStoredDroneHidesAndTheCarrierShowsItsDroneModel)
{
    struct Case
    {
        int32_t droneType;
        int32_t carrierType;
        std::vector<std::string> carrierPlays;
        int32_t carrierActions;
    };
    const std::vector<Case> cases = {
        {411, 410, {"x_stop", "stop"}, 2},
        {303, 302, {"stop"}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.droneType);
        EVehiclePrototype* prototype = CarrierPrototype(c.carrierType, u"Drone", 0, Vector(0, 0, 100), 0.0f);
        AnimatedVehicle* carrier = AddVehicle(c.carrierType, Vector(300, 0, 0), prototype);
        const int32_t childId = prototype->GetChildren().front()->mId;
        // The state of the child model is built by hand under the id of the prototype's child. It
        // is enabled but hidden, with both entity settings at 0, so that the values found after
        // storing can only have been set by the docking.
        ChildModelState& model = carrier->GetChildModels()[childId];
        model.mId = childId;
        model.mEnabled = true;
        model.mVisible = false;
        model.mEntity = kit::GetGame().CreateEntity("BaseGameEntity_cl", Vector(), nullptr, "");
        ASSERT_NE(model.mEntity, nullptr);
        model.mEntity->SetVisibleBitmask(0);
        model.mEntity->SetTraceAccuracy(0);
        carrier->SetCommandable(false, 1);

        AnimatedVehicle* drone = AddVehicle(c.droneType, Vector(300, 0, 100));
        if (c.droneType == 411)
            dynamic_cast<EVFFireDrone&>(*drone->GetEquipment()).mLaunched = true;
        else
            dynamic_cast<EVFPoliceDrone&>(*drone->GetEquipment()).mLaunched = true;
        mScene->AddToSelection(drone, false);
        ASSERT_TRUE(drone->IsSelected());
        EActionLoadUpIntoVehicle* action = Dock(drone, carrier);
        ASSERT_NE(action, nullptr);
        drone->SetCommandable(false, 1);
        action->mState = EActionLoadUpIntoVehicle::kStateStopAnimations;
        // Holds the docking in its store state after the stop animations have begun, so that the
        // waiting can be seen.
        drone->finished = false;

        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(action->mState, EActionLoadUpIntoVehicle::kStateStore);
        EXPECT_EQ(drone->played, std::vector<std::string>{"stop"});
        if (c.carrierType == 410)
        {
            EXPECT_EQ(carrier->played, std::vector<std::string>{"x_stop"});
            // The carrier's list is not updated in this test, so what the docking queues stays
            // there to be counted. Type 410 gets one switch to "none" now and another when the
            // drone is stored, type 302 only the latter.
            auto* pause = dynamic_cast<EActionSwitchAnim*>(carrier->GetActionList().GetHead());
            ASSERT_NE(pause, nullptr);
            EXPECT_STREQ(pause->GetAnimation().GetText(), "none");
        }
        else
        {
            EXPECT_TRUE(carrier->played.empty());
            EXPECT_EQ(carrier->GetActionList().GetCount(), 0);
        }

        // it waits for the drone's stop animation
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_FALSE(drone->IsHidden());
        drone->finished = true;
        // Storing happens within one tick, so the checks below all look at the result of this
        // single Update.
        EXPECT_EQ(action->Update(), kActionDone);

        EXPECT_EQ(drone->played.back(), "idle");
        EXPECT_EQ(drone->GetContainer(), carrier);
        const std::vector<int32_t>& contained = carrier->GetContainedIds();
        EXPECT_NE(std::find(contained.begin(), contained.end(), drone->GetId()), contained.end());
        EXPECT_TRUE(drone->IsHidden());
        EXPECT_FALSE(drone->IsSelected());
        EXPECT_TRUE(model.mVisible);
        EXPECT_EQ(model.mEntity->GetVisibleBitmask(), 1u);
        EXPECT_EQ(model.mEntity->GetTraceAccuracy(), 7);
        if (c.droneType == 411)
            EXPECT_FALSE(dynamic_cast<EVFFireDrone&>(*drone->GetEquipment()).mLaunched);
        else
            EXPECT_FALSE(dynamic_cast<EVFPoliceDrone&>(*drone->GetEquipment()).mLaunched);
        EXPECT_TRUE(drone->GetCommandable());
        EXPECT_TRUE(carrier->GetCommandable());
        EXPECT_EQ(carrier->played, c.carrierPlays);
        EXPECT_EQ(carrier->GetActionList().GetCount(), c.carrierActions);
        auto* last = dynamic_cast<EActionSwitchAnim*>(carrier->GetActionList().GetLast());
        ASSERT_NE(last, nullptr);
        EXPECT_STREQ(last->GetAnimation().GetText(), "none");
    }
}

TEST_F(DockingTest, TheDockingRunsFromTheDronesListBehindItsMove)
{
    EVehiclePrototype* prototype = CarrierPrototype(410, u"drone", 0, Vector(0, 0, 120), 0.0f);
    AnimatedVehicle* carrier = AddVehicle(410, Vector(600, 0, 0), prototype);
    Face(*carrier, 2.0f);
    AnimatedVehicle* drone = AddVehicle(411, Vector(0, 0, 1000));
    drone->SetPlacement(EGenericObject::kPlacementFree);
    drone->SetHeightOffset(1000.0f);
    EActionLoadUpIntoVehicle* action = Dock(drone, carrier);
    ASSERT_NE(action, nullptr);
    EActionList& list = drone->GetActionList();
    // The first tick only plans: it puts the move in front of the docking, which makes two
    // entries.
    EXPECT_EQ(list.Update(), kActionRunning);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_STREQ(list.GetHead()->GetClassName(), "EActionFindPath");
    EXPECT_EQ(action->mState, EActionLoadUpIntoVehicle::kStateTurn);

    // the move has brought the drone above the place
    list.RemoveHead();
    drone->SetTransformRaw(Vector(600, 0, 1000), drone->GetRotation());
    int32_t ticks = 0;
    while (list.GetCount() > 0 && ticks < 500)
    {
        list.Update();
        ++ticks;
    }
    EXPECT_EQ(list.GetCount(), 0);
    // turned to 2 rad in 7 ticks, down 880 and two animation steps
    EXPECT_GT(ticks, 100);
    EXPECT_NEAR(Heading(*drone), 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(drone->GetHeightOffset(), 120.0f);
    EXPECT_EQ(drone->GetContainer(), carrier);
    EXPECT_TRUE(drone->IsHidden());
}

TEST_F(DockingTest, TheRecordRoundTripsAndDamagedRecordsAreRefused)
{
    AnimatedVehicle* drone = AddVehicle(303, Vector(0, 0, 400));
    AnimatedVehicle* carrier = AddVehicle(302, Vector(500, 0, 0));
    EActionLoadUpIntoVehicle* action = Dock(drone, carrier);
    ASSERT_NE(action, nullptr);
    action->mState = EActionLoadUpIntoVehicle::kStateDescend;
    action->mDockHeight = 123.5f;
    action->mDockHeading = 2.25f;
    EMemoryArchive written;
    ASSERT_TRUE(action->SerializeTo(&written));

    EActionLoadUpIntoVehicle loaded;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
    EXPECT_EQ(loaded.GetOwner(), drone);
    EXPECT_FALSE(loaded.IsInterruptible());
    EXPECT_EQ(loaded.mCarrier, carrier->GetId());
    EXPECT_EQ(loaded.mState, EActionLoadUpIntoVehicle::kStateDescend);
    EXPECT_FLOAT_EQ(loaded.mDockHeight, 123.5f);
    EXPECT_FLOAT_EQ(loaded.mDockHeading, 2.25f);

    // cut short after the common part
    EActionLoadUpIntoVehicle base;
    EMemoryArchive baseOnly;
    ASSERT_TRUE(base.EAction::SerializeTo(&baseOnly));
    for (int32_t bits = static_cast<int32_t>(baseOnly.GetSize());
         bits < static_cast<int32_t>(written.GetSize()); bits += 8)
    {
        EActionLoadUpIntoVehicle cut;
        // These values mark the target of the load. As they survive a failed read, the loader must
        // take in the whole record before it changes the action's own fields.
        cut.mCarrier = 77;
        cut.mDockHeight = -5.0f;
        EXPECT_FALSE(cut.SerializeFrom(Cut(written, bits).get())) << bits;
        EXPECT_EQ(cut.mCarrier, 77) << bits;
        EXPECT_FLOAT_EQ(cut.mDockHeight, -5.0f) << bits;
    }
    // a state the action never takes
    for (int32_t state : {-1, 5, 1000})
    {
        // The writer stores any state it is given, so the range is checked on loading. The refused
        // action keeps the state it was built with.
        action->mState = state;
        EMemoryArchive bad;
        ASSERT_TRUE(action->SerializeTo(&bad));
        EActionLoadUpIntoVehicle refused;
        EXPECT_FALSE(refused.SerializeFrom(Readable(bad).get())) << state;
        EXPECT_EQ(refused.mState, EActionLoadUpIntoVehicle::kStateFlyOver);
    }
}

// The shipped sample of the record: an ownerless docking in its descent,
// written by the program's own writer, compared with its writer and loaded
// back.
class DockingSampleTest : public SceneTest
{
};

TEST_F(DockingSampleTest, TheSampleRecordMatchesItsWriterAndLoads)
{
    EActionLoadUpIntoVehicle docking;
    docking.mCarrier = 17;
    docking.mState = EActionLoadUpIntoVehicle::kStateDescend;
    docking.mDockHeight = 155.0f;
    docking.mDockHeading = 4.5f;
    {
        // The block closes the archive before the file is read back as bytes below.
        EArchive out;
        ASSERT_TRUE(out.Create(PathOf("docking.arc"), nullptr, 0, 1));
        ASSERT_TRUE(docking.SerializeTo(&out));
    }
    const std::string bytes = vxtest::ReadFileBytes(mDir.Path() / "docking.arc");
    const std::filesystem::path golden =
        vxtest::SourceDir() / "tests/data/game/load_up_into_vehicle_action.arc";
    EXPECT_TRUE(vxtest::MatchesCommittedSample(golden, bytes));

    // The sample is copied into the test's own directory and opened from there, so the committed
    // file itself is not the one the archive works on.
    mDir.Write("golden.arc", vxtest::ReadFileBytes(golden));
    EArchive in;
    void* header = nullptr;
    int32_t length = 0;
    ASSERT_TRUE(in.Open(PathOf("golden.arc"), &header, &length, 0, false));
    EActionLoadUpIntoVehicle back;
    ASSERT_TRUE(back.SerializeFrom(&in));
    EXPECT_EQ(back.GetOwner(), nullptr);
    EXPECT_FALSE(back.IsInterruptible());
    EXPECT_EQ(back.mCarrier, 17);
    EXPECT_EQ(back.mState, EActionLoadUpIntoVehicle::kStateDescend);
    EXPECT_FLOAT_EQ(back.mDockHeight, 155.0f);
    EXPECT_FLOAT_EQ(back.mDockHeading, 4.5f);
    // without an owner it fails at once
    EXPECT_EQ(back.Update(), kActionFailed);
}

} // namespace
