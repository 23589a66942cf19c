// The boat transporter and the low loader: the loading ramp's slide, the
// dummy, the unload and load sequences with their waits and doors, the
// refusals, the vehicle made for an unload, the aborts, the network state,
// OnLoaded and the save records.

#include "TransporterTestFixture.h"

#include "game/scene/EditorHooks.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitEntity.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using boattest::Cut;
using boattest::Readable;
using transportertest::QueuedEvent;
using transportertest::TransporterTest;

namespace
{

// The two function types key most loops below, so one test body covers both trucks. kBoat is the
// case that needs a landing stage, so code branching on it passes a stage identifier to
// StartTransfer and the other branch passes none.
constexpr int32_t kBoat = EVFBoatTransporter::kFunctionType;
constexpr int32_t kLow = EVFLowLoader::kFunctionType;
// Values for the game-wide type: 4 makes a truck start without a dummy and queue no events, 3
// makes it queue transfer events, and 0 is what tests return to in order to get dummies again. The
// type lives in the Game singleton, so it holds for every truck until it is set again.
constexpr int32_t kClientGame = 4;
constexpr int32_t kServingGame = 3;

// Only x, y and z are measured. Vectors built with a fourth component compare by their place
// alone.
float Distance(const kit::Vector& a, const kit::Vector& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// A plain object of the marker prototype, free height, at the origin.
class LoadingRampTest : public TransporterTest
{
protected:
    // The speed given here is what the ramp takes over as its start speed in the first Step.
    // Starting at the origin lets a test read the distance covered as the length of the object's
    // position.
    EGenericObject* AddSlider(float speed)
    {
        EGenericObject* object = EActor::AsGenericObject(mScene->CreateObject(mMarker, -1));
        // A gtest ASSERT returns without a value, which a function returning a pointer cannot do,
        // so a failure is recorded here and the null goes back for the caller's own ASSERT_NE to
        // stop on.
        EXPECT_NE(object, nullptr);
        if (object == nullptr)
            return nullptr;
        object->SetPlacement(EGenericObject::kPlacementFree);
        object->SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
        object->SetHeightOffset(0.0f);
        object->SetMoveSpeed(speed);
        return object;
    }
};

} // namespace

// ---- The loading ramp ----

TEST_F(LoadingRampTest, ATargetCloserThanAThousandthEndsAtOnceWithoutMovingOrChangingTheSpeed)
{
    EGenericObject* object = AddSlider(3.0f);
    ASSERT_NE(object, nullptr);
    EVFLoadingRamp ramp;
    // The distance of 0.0009 is under the threshold of 0.001. Start is not given the object, so it
    // only stores the slide and sets mPending; the decision that there is nothing to slide falls
    // in the first Step, which returns false and clears mPending.
    ramp.Start(kit::Vector(0.0009f, 0.0f, 0.0f), kit::EulerToMatrix(90.0f, 0.0f, 0.0f), 5.0f, 0.0f);
    EXPECT_TRUE(ramp.mPending);
    EXPECT_FALSE(ramp.Step(object));
    EXPECT_FALSE(ramp.mPending);
    EXPECT_FLOAT_EQ(object->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(object->GetMoveSpeed(), 3.0f);
    // The slide asked for a 90 degree turn, so an unchanged matrix shows that the early end skips
    // the rotation as well as the move and the speed.
    EXPECT_TRUE(object->GetRotation().IsNear(kit::Matrix3(), 1e-6f));
    // a target just beyond runs
    ramp.Start(kit::Vector(0.002f, 0.0f, 0.0f), kit::Matrix3(), 5.0f, 0.0f);
    // At 0.002 the target is past the threshold, so the same ramp object, started a second time,
    // now moves and reports that it is still running.
    EXPECT_TRUE(ramp.Step(object));
    EXPECT_GT(object->GetPosition().x, 0.0f);
}

// The slide speeds up with the share of the way covered. Here the length is about 111.8, so a step
// is 1 at the start, 1 + 4 x 0.5 = 3 half way and close to 5 at the end.
TEST_F(LoadingRampTest, EachStepGrowsWithTheDistanceCoveredAndTheSpeedEndsAtTheEndSpeed)
{
    EGenericObject* object = AddSlider(1.0f);
    ASSERT_NE(object, nullptr);
    EVFLoadingRamp ramp;
    const kit::Matrix3 turned = kit::EulerToMatrix(90.0f, 0.0f, 0.0f);
    ramp.Start(kit::Vector(100.0f, 0.0f, 50.0f), turned, 5.0f, 0.0f);
    const float length = std::sqrt(100.0f * 100.0f + 50.0f * 50.0f);
    int32_t steps = 0;
    bool running = true;
    // The cap turns a slide that never finishes into a failed check on running below instead of a
    // test that hangs.
    while (running && steps < 1000)
    {
        const kit::Vector before = object->GetPosition();
        // Taken before the step, because the size of a step depends on the progress made up to
        // then. The distance from the origin serves as progress only because the slide starts
        // there and runs straight.
        const float covered = Distance(before, kit::Vector(0.0f, 0.0f, 0.0f));
        running = ramp.Step(object);
        ++steps;
        // a step per call: start speed + (end - start) x progress
        EXPECT_NEAR(Distance(object->GetPosition(), before), 1.0f + 4.0f * covered / length, 1e-3f) << steps;
        // free height follows the slide
        EXPECT_NEAR(object->GetHeightOffset(), object->GetPosition().z, 1e-4f);
        // The object's own speed stays at the start value while it slides, even though the steps
        // grow. The end speed is written only by the step that finishes, and the next slide relies
        // on finding it there.
        if (running)
        {
            EXPECT_FLOAT_EQ(object->GetMoveSpeed(), 1.0f);
        }
    }
    EXPECT_FALSE(running);
    // At a constant 5 the 111.8 units would take 23 steps and at a constant 1 they would take 112.
    // Growing from 1 to 5 takes about 46, so more than 30 rules out a slide that runs at the end
    // speed from the beginning.
    EXPECT_GT(steps, 30);
    EXPECT_FLOAT_EQ(object->GetMoveSpeed(), 5.0f);
    // mDistance holds the whole length of the slide and is not counted down as the object moves.
    EXPECT_NEAR(ramp.mDistance, length, 1e-3f);
    // it passed the target by at most its last step and turned on the way
    EXPECT_GT(Distance(object->GetPosition(), kit::Vector(0.0f, 0.0f, 0.0f)), length);
    // A step near the end is about 5 long, so 10.5 leaves room for roughly two of them past the
    // target. The object is not snapped onto the target, which the check for more than the full
    // length above also shows.
    EXPECT_LT(Distance(object->GetPosition(), kit::Vector(100.0f, 0.0f, 50.0f)), 10.5f);
    EXPECT_TRUE(object->GetRotation().IsNear(turned, 0.05f));

    // the next slide starts from the speed the last one ended at: 5 -> 5
    ramp.Start(kit::Vector(100.0f, 200.0f, 50.0f), turned, 5.0f, 0.0f);
    // The new target lies about 200 away in y, far enough that two steps of 5 cannot end the slide
    // and change what is measured.
    kit::Vector before = object->GetPosition();
    ASSERT_TRUE(ramp.Step(object));
    // Start never sees the object, so the start speed can only be read in the first Step. That is
    // how the 5 left by the previous slide becomes the start of this one.
    EXPECT_FLOAT_EQ(ramp.mStartSpeed, 5.0f);
    EXPECT_NEAR(Distance(object->GetPosition(), before), 5.0f, 1e-3f);
    before = object->GetPosition();
    // With start and end speed both 5 the progress term is 5 - 5 = 0, so the second step is as
    // long as the first although some way has been covered.
    ramp.Step(object);
    EXPECT_NEAR(Distance(object->GetPosition(), before), 5.0f, 1e-3f);
}

TEST_F(LoadingRampTest, TheRecordRoundTripsAndACutOneChangesNothing)
{
    EGenericObject* object = AddSlider(2.0f);
    ASSERT_NE(object, nullptr);
    EVFLoadingRamp ramp;
    ramp.Start(kit::Vector(300.0f, -40.0f, 10.0f), kit::EulerToMatrix(45.0f, 0.0f, 0.0f), 6.0f, 0.0f);
    ramp.Step(object);
    ramp.Step(object);
    // Set by hand to a value that is easy to tell from a default, so a reader that skips this
    // field is noticed. The two steps before it fill in the start position, direction and start
    // speed, which Start alone cannot know.
    ramp.mElapsed = 0.25f;
    EMemoryArchive written;
    ASSERT_TRUE(ramp.SerializeTo(&written));
    // two vectors and two quaternions, three floats, a vector, a bool, two floats
    EXPECT_EQ(written.GetSize(), (3 + 4 + 3 + 4 + 3 + 3 + 2) * 32 + 1);

    // The size is counted in bits: 22 values of 32 bits and one bool make 705. A field added to
    // the ramp changes this number and also the size expected for the trucks' own records further
    // down.
    EVFLoadingRamp back;
    auto readable = Readable(written);
    ASSERT_TRUE(back.SerializeFrom(readable.get()));
    EXPECT_TRUE(back.mTargetPosition.IsNear(ramp.mTargetPosition, 1e-6f));
    EXPECT_TRUE(back.mStartPosition.IsNear(ramp.mStartPosition, 1e-6f));
    EXPECT_TRUE(back.mDirection.IsNear(ramp.mDirection, 1e-6f));
    EXPECT_FLOAT_EQ(back.mTargetRotation.z, ramp.mTargetRotation.z);
    EXPECT_FLOAT_EQ(back.mStartSpeed, 2.0f);
    EXPECT_FLOAT_EQ(back.mEndSpeed, 6.0f);
    EXPECT_FLOAT_EQ(back.mDistance, ramp.mDistance);
    EXPECT_FLOAT_EQ(back.mElapsed, 0.25f);
    EXPECT_EQ(back.mPending, false);

    // The cuts fall at 697 bits, inside the last value, at 97, one bit after the first vector, and
    // at 5, inside the first float. All must leave the ramp as it was, so SerializeFrom may take
    // over values only after the whole record has been read.
    for (const int32_t bits : {static_cast<int32_t>(written.GetSize()) - 8, 97, 5})
    {
        SCOPED_TRACE(bits);
        EVFLoadingRamp kept;
        // Both values differ from what the record holds, 6 and false, so even a partial takeover
        // would show.
        kept.mEndSpeed = 42.0f;
        kept.mPending = true;
        auto cut = Cut(written, bits);
        EXPECT_FALSE(kept.SerializeFrom(cut.get()));
        EXPECT_FLOAT_EQ(kept.mEndSpeed, 42.0f);
        EXPECT_TRUE(kept.mPending);
    }
}

// ---- Init and the dummy ----

TEST_F(TransporterTest, AProtoypeWithTheCarriedChildStartsLoadedWithTheDummyHeldOnTheTruck)
{
    for (const int32_t type : {kBoat, kLow})
    {
        SCOPED_TRACE(type);
        // The truck stands away from the origin, so a dummy placed at the bare offset, without the
        // truck's position added, would fail the checks below.
        EVehicle* truck = AddTransporter(type, kit::Vector(500.0f, 200.0f, 0.0f));
        ASSERT_NE(truck, nullptr);
        EVFTransporter& transporter = Transporter(truck);
        EXPECT_TRUE(transporter.IsLoaded());
        // mRampDown goes together with the loaded state: it is set on a truck that starts loaded,
        // cleared once an unload has finished and set again after a load.
        EXPECT_TRUE(truck->mRampDown);
        EXPECT_EQ(transporter.GetState(), EVFTransporter::kIdle);
        EXPECT_EQ(transporter.mCarriedName, BLWString(type == kBoat ? u"FMB" : u"RL"));
        EXPECT_EQ(
            transporter.mCarriedPrototypeName,
            BLWString(type == kBoat ? transportertest::kFireBoatPath : transportertest::kWheelLoaderPath));
        EVehicle* dummy = transporter.GetDummy();
        ASSERT_NE(dummy, nullptr);
        EXPECT_EQ(dummy->GetPrototype(), type == kBoat ? mBoatDummy : mDozerDummy);
        // The truck knows its dummy both by pointer and by scene identifier, and the two must
        // agree. The identifier is what saves and network messages carry, and the pointer is found
        // again from it.
        EXPECT_EQ(mScene->GetVehicle(transporter.mDummyId), dummy);
        EXPECT_FALSE(dummy->mSelectable);
        EXPECT_EQ(dummy->GetCommandable(), 0);
        ASSERT_NE(dummy->GetEntity(), nullptr);
        // picking the dummy picks the truck
        EXPECT_EQ(dummy->GetEntity()->GetUserData(), static_cast<void*>(truck));
        EXPECT_TRUE(transporter.mRampUpper.mPosition.IsNear(transportertest::kUpperAt, 1e-6f));
        EXPECT_TRUE(transporter.mRampLower.mPosition.IsNear(transportertest::kLowerAt, 1e-6f));

        // The dummy follows the truck only through Update. With the truck not yet turned, its
        // place is simply the truck's position plus the carried offset.
        transporter.Update();
        kit::Vector expected = truck->GetPosition() + transportertest::kCarriedAt;
        EXPECT_TRUE(dummy->GetPosition().IsNear(expected, 1e-3f));
        // the truck turns: the dummy keeps its pose on the truck
        truck->SetRotation(kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
        truck->UpdatePlacement();
        transporter.Update();
        // Once the truck has turned by 90 degrees the offset must be turned by the truck's matrix
        // before it is added. Adding it unturned would leave the dummy at its old place while the
        // truck swings away beneath it.
        expected = truck->GetPosition() + truck->GetRotation() * transportertest::kCarriedAt;
        EXPECT_TRUE(dummy->GetPosition().IsNear(expected, 1e-3f));
        EXPECT_TRUE(dummy->GetRotation().IsNear(truck->GetRotation(), 1e-5f));
    }
}

TEST_F(TransporterTest, OnAClientInTheEditorOrWithoutTheCarriedChildNoDummyIsMade)
{
    // The dummies are counted first and later counts are compared with this one, so the test does
    // not depend on what the fixture has already put into the scene.
    const size_t dummies = VehiclesOf(mBoatDummy).size();
    QOR::Game::GetInstance()->SetGameType(kClientGame);
    EVehicle* client = AddTransporter(kBoat);
    ASSERT_NE(client, nullptr);
    // Being loaded follows from the prototype's children, not from having a dummy. A client's
    // truck is loaded with mDummyId at -1 until ReadNetworkState gives it the server's identifier.
    EXPECT_TRUE(Transporter(client).IsLoaded());
    EXPECT_EQ(Transporter(client).GetDummy(), nullptr);
    EXPECT_EQ(Transporter(client).mDummyId, -1);
    // The game type must go back before the next truck is made, because that truck has to get a
    // dummy for the editor case to have one to let go of.
    QOR::Game::GetInstance()->SetGameType(0);

    // Init in the editor lets go of the game's dummy and makes none
    EVehicle* edited = AddTransporter(kBoat, kit::Vector(0.0f, 3000.0f, 0.0f));
    ASSERT_NE(edited, nullptr);
    ASSERT_EQ(VehiclesOf(mBoatDummy).size(), dummies + 1);
    // The hook is global and stands for a running editor. It is set only around the second Init
    // and cleared right after; left in place, the trucks made below would count as edited ones and
    // the checks on their dummies would prove nothing.
    GetEditorHooks().editorExists = [] { return true; };
    EXPECT_TRUE(Transporter(edited).Init());
    GetEditorHooks().editorExists = nullptr;
    EXPECT_TRUE(Transporter(edited).IsLoaded());
    EXPECT_EQ(Transporter(edited).GetDummy(), nullptr);
    EXPECT_EQ(VehiclesOf(mBoatDummy).size(), dummies);

    // a first child of another name: empty, no dummy
    EVehicle* other =
        EActor::AsVehicle(mScene->CreateObject(MakeTransporter(kLow, {u"boat", u"RL1", u"RL2"}), -1));
    ASSERT_NE(other, nullptr);
    // The first child's name decides whether the truck is loaded, here because "boat" is not the
    // "RL" a low loader looks for. The ramp poses are still read from the other two children, so
    // the truck has somewhere to slide a vehicle it loads later.
    EXPECT_FALSE(Transporter(other).IsLoaded());
    EXPECT_EQ(Transporter(other).GetDummy(), nullptr);
    EXPECT_TRUE(Transporter(other).mRampUpper.mPosition.IsNear(transportertest::kUpperAt, 1e-6f));
    // only two children: nothing at all
    EVehicle* short2 = EActor::AsVehicle(mScene->CreateObject(MakeTransporter(kLow, {u"RL", u"RL1"}), -1));
    ASSERT_NE(short2, nullptr);
    // The first child has the right name this time, so it is the missing third child that makes
    // Init take nothing over, not even the carried name.
    EXPECT_FALSE(Transporter(short2).IsLoaded());
    EXPECT_TRUE(Transporter(short2).mCarriedName.IsEmpty());
    EXPECT_EQ(VehiclesOf(mDozerDummy).size(), 0u);
}

TEST_F(TransporterTest, ATruckThatIsNoSceneVehicleOwnsALocalDummy)
{
    const size_t dummies = VehiclesOf(mDozerDummy).size();
    // Built directly and never handed to the scene, so there is no scene identifier to tie a dummy
    // to. The truck then keeps a dummy of its own and marks this with kLocalDummy in mDummyId, and
    // the scene's count of dummies stays the same.
    auto truck = std::make_unique<EVehicle>(MakeTransporter(kLow, {u"RL", u"RL1", u"RL2"}), 1);
    EVFTransporter& transporter = Transporter(truck.get());
    EXPECT_TRUE(transporter.IsLoaded());
    EXPECT_EQ(transporter.mDummyId, EVFTransporter::kLocalDummy);
    ASSERT_NE(transporter.GetDummy(), nullptr);
    EXPECT_EQ(transporter.GetDummy()->GetPrototype(), mDozerDummy);
    EXPECT_EQ(VehiclesOf(mDozerDummy).size(), dummies);
    transporter.Update();
    EXPECT_TRUE(transporter.GetDummy()->GetPosition().IsNear(
        truck->GetPosition() + transportertest::kCarriedAt, 1e-3f));
    // released with the truck
    truck.reset();
}

TEST_F(TransporterTest, ADummyTheSceneDeletedIsReleased)
{
    EVehicle* truck = AddTransporter(kBoat);
    ASSERT_NE(truck, nullptr);
    EVFTransporter& transporter = Transporter(truck);
    ASSERT_NE(transporter.GetDummy(), nullptr);
    // The scene may delete the dummy behind the truck's back. The next Update has to notice this
    // and drop the pointer, while the truck remains loaded because the load does not depend on the
    // dummy.
    mScene->DeleteActor(transporter.GetDummy());
    transporter.Update();
    EXPECT_EQ(transporter.GetDummy(), nullptr);
    EXPECT_TRUE(transporter.IsLoaded());
    // A further Update on a loaded truck without a dummy must also get through, since there is
    // then nothing to hold in place.
    transporter.Update();
}

// ---- Unloading and loading ----

namespace
{

// One transfer run to its end: the states seen in order, the dummy's speed
// value at the end of each slide, and the updates spent waiting in the
// first state.
struct TransferRun
{
    // States in the order they were entered, beginning with the one the run started in. An unload
    // reads 3, 4, 5, 6, 7, 0. A load begins with 2 and then 1 before it joins at 4, so the numbers
    // do not rise along the way.
    std::vector<int32_t> states;
    std::vector<float> slideEndSpeeds;
    int32_t firstStateUpdates = 0;
};

// Call it after a transfer has started. It updates the truck until it is idle and notes each
// change of state. After 5000 updates it gives up, and the list then does not end in 0, so a
// caller comparing the states sees the failure.
TransferRun RunToIdle(EVFTransporter& transporter)
{
    TransferRun run;
    run.states.push_back(transporter.GetState());
    for (int32_t k = 0; k < 5000 && transporter.GetState() != EVFTransporter::kIdle; ++k)
    {
        const int32_t before = transporter.GetState();
        transporter.Update();
        // The state is read before the update, so the update that leaves the first state is
        // counted too. A truck that moves on at once therefore gives 1 and not 0.
        if (before == run.states.front())
            ++run.firstStateUpdates;
        const int32_t after = transporter.GetState();
        if (after == before)
            continue;
        // The speed can be read here, after the change of state, because a finishing slide writes
        // its end speed to the dummy and starting the next slide does not touch it. States 5, 6
        // and 7 each follow a slide, which gives three values per transfer.
        run.states.push_back(after);
        EVehicle* dummy = transporter.GetDummy();
        // a new slide started: the one before ended at its end speed
        if (dummy != nullptr && (after == 5 || after == 6 || after == 7))
            run.slideEndSpeeds.push_back(dummy->GetMoveSpeed());
    }
    return run;
}

} // namespace

TEST_F(TransporterTest, TheBoatTransporterUnloadsAtAStageAfterFiveFramesAndLeavesTheLoadDoorOpen)
{
    EVehicle* truck = AddTransporter(kBoat);
    ASSERT_NE(truck, nullptr);
    EWaitingPoint* stage = AddStage(kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(-1.0f, 0.0f, 0.0f, 0.0f));
    EVFBoatTransporter& transporter = BoatTransporter(truck);
    EXPECT_EQ(transporter.FindLandingStage(), stage);
    // The stage points along -x while the unturned truck looks along +x. The truck may unload only
    // where its own direction goes against the stage's.
    EXPECT_TRUE(transporter.CanUnload());
    EVehicle* dummy = transporter.GetDummy();
    ASSERT_NE(dummy, nullptr);
    // An owner other than the default lets the check on the boat's owner below show that it is
    // taken from the truck.
    truck->SetOwner(2);
    mConsole->Forget();

    // False asks for an unload, and the null vehicle means the truck has to make one itself. The
    // boat is made and placed within this call, so it exists, hidden, during the whole slide and
    // not just from the end of it.
    ASSERT_TRUE(transporter.StartTransfer(false, nullptr, stage->GetId()));
    EXPECT_EQ(transporter.GetState(), EVFTransporter::kUnloadStart);
    EXPECT_EQ(truck->GetCommandable(), 0);
    const std::vector<EVehicle*> boats = VehiclesOf(mFireBoat);
    ASSERT_EQ(boats.size(), 1u);
    EVehicle* boat = boats.front();
    EXPECT_EQ(transporter.mUnloadId, boat->GetId());
    EXPECT_EQ(transporter.mLandingStageId, stage->GetId());
    // 0.7 of the radius out along the stage's direction, looking that way
    EXPECT_TRUE(boat->GetPosition().IsNear(kit::Vector(-700.0f, 0.0f, boat->GetPosition().z), 1e-2f));
    // Column 0 of a rotation is the direction a vehicle looks in. The stage's direction is -x, so
    // its x is -1. The place fits the same rule: 0.7 x 1000 along -x is -700.
    EXPECT_NEAR(boat->GetRotation().Column(0).x, -1.0f, 1e-4f);
    EXPECT_EQ(mSpotRadii, std::vector<float>{120.0f});
    // hidden until the dummy reaches it, and out of the player's hands
    EXPECT_TRUE(CarriedInvisible(boat));
    // The boat is closed to the player until the dummy has arrived, as otherwise it could be sent
    // off while the transfer is still using its place.
    EXPECT_FALSE(boat->mSelectable);
    EXPECT_EQ(boat->GetCommandable(), 0);
    EXPECT_EQ(boat->GetOwner(), 2);
    EXPECT_EQ(boat->mNumSeats, 3);
    EXPECT_EQ(boat->mNumTransportPlaces, 2);
    EXPECT_FLOAT_EQ(boat->GetMoveSpeed(), 10.0f);
    // The energy comes from the dummy, which stands for the boat while it is on the truck, so
    // damage is not lost by carrying it. Loading copies the value the other way.
    EXPECT_FLOAT_EQ(boat->mEnergy, dummy->mEnergy);
    // The two trucks report a new vehicle by different ways: the boat appears in mCreated only,
    // the wheel loader of the low loader in mAdded only.
    EXPECT_EQ(mMission->mCreated, std::vector<int32_t>{boat->GetId()});
    EXPECT_TRUE(mMission->mAdded.empty());
    EXPECT_TRUE(mEvents.empty());

    const TransferRun run = RunToIdle(transporter);
    EXPECT_EQ(run.states, (std::vector<int32_t>{3, 4, 5, 6, 7, 0}));
    // about five frame times held on the truck first
    EXPECT_GE(run.firstStateUpdates, 5);
    EXPECT_LE(run.firstStateUpdates, 6);
    // 1 -> 5, 5 -> 5, 5 -> 5
    EXPECT_EQ(run.slideEndSpeeds, (std::vector<float>{5.0f, 5.0f, 5.0f}));
    EXPECT_FALSE(transporter.IsLoaded());
    EXPECT_FALSE(truck->mRampDown);
    EXPECT_EQ(truck->GetCommandable(), 1);
    // the boat comes out where the dummy ended, the dummy goes
    EXPECT_FALSE(CarriedInvisible(boat));
    // The dummy is hidden after an unload but not deleted. The truck keeps it and shows it again
    // for the next load, so the pointer stays usable throughout.
    EXPECT_TRUE(boat->mSelectable);
    EXPECT_EQ(boat->GetCommandable(), 1);
    EXPECT_TRUE(dummy->IsHidden());
    EXPECT_TRUE(CarriedInvisible(dummy));
    // the door opened once and was never closed
    EXPECT_EQ(DoorLines(), 1u);
}

TEST_F(TransporterTest, TheLowLoaderUnloadsBehindTheTruckAtOnceAndClosesTheLoadDoor)
{
    EVehicle* truck = AddTransporter(kLow, kit::Vector(2000.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFLowLoader& transporter = LowLoader(truck);
    EXPECT_TRUE(transporter.CanUnload());
    EXPECT_FALSE(transporter.CanLoad(truck));
    EVehicle* dummy = transporter.GetDummy();
    ASSERT_NE(dummy, nullptr);
    // The stubbed search answers with a spot 30 to the side. This way the test can tell whether
    // the loader was put at the spot found or at the spot asked for.
    mSpotShift = kit::Vector(0.0f, 30.0f, 0.0f, 0.0f);
    mConsole->Forget();

    ASSERT_TRUE(transporter.StartTransfer(false, nullptr));
    const std::vector<EVehicle*> loaders = VehiclesOf(mWheelLoader);
    ASSERT_EQ(loaders.size(), 1u);
    EVehicle* loader = loaders.front();
    // behind the truck by both radii, at the free spot found there
    const float back = truck->GetRadius2D() + dummy->GetRadius2D();
    // The sum of the two radii sets the loader just far enough back for both circles to touch. The
    // truck looks along +x, so behind it means a smaller x, while the 30 in y comes from the
    // shifted spot alone.
    EXPECT_NEAR(loader->GetPosition().x, 2000.0f - back, 1e-2f);
    EXPECT_NEAR(loader->GetPosition().y, 30.0f, 1e-2f);
    EXPECT_TRUE(loader->GetRotation().IsNear(truck->GetRotation(), 1e-5f));
    EXPECT_TRUE(CarriedInvisible(loader));
    // the wheel loader joins the player's units; its speed is its own
    EXPECT_EQ(mMission->mAdded, std::vector<int32_t>{loader->GetId()});
    EXPECT_TRUE(mMission->mCreated.empty());

    const TransferRun run = RunToIdle(transporter);
    EXPECT_EQ(run.states, (std::vector<int32_t>{3, 4, 5, 6, 7, 0}));
    // The low loader leaves state 3 with its first update, where the boat transporter holds the
    // dummy for about five frames.
    EXPECT_EQ(run.firstStateUpdates, 1);
    EXPECT_EQ(run.slideEndSpeeds, (std::vector<float>{5.0f, 5.0f, 5.0f}));
    EXPECT_FALSE(transporter.IsLoaded());
    EXPECT_FALSE(CarriedInvisible(loader));
    EXPECT_TRUE(loader->mSelectable);
    EXPECT_TRUE(dummy->IsHidden());
    // opened and closed again
    EXPECT_EQ(DoorLines(), 2u);
    // The truck is empty now, so a second unload is refused.
    EXPECT_FALSE(transporter.StartTransfer(false, nullptr));
}

TEST_F(TransporterTest, TheBoatTransporterLoadsAtOnceWithTwoWinchSounds)
{
    EVehicle* truck = AddTransporter(kBoat);
    ASSERT_NE(truck, nullptr);
    EWaitingPoint* stage = AddStage(kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(-1.0f, 0.0f, 0.0f, 0.0f));
    EVFBoatTransporter& transporter = BoatTransporter(truck);
    // Trucks start loaded, so an unload has to come first to empty this one and to give it a boat
    // to take back.
    ASSERT_TRUE(transporter.StartTransfer(false, nullptr, stage->GetId()));
    RunToIdle(transporter);
    ASSERT_FALSE(transporter.IsLoaded());
    EVehicle* boat = VehiclesOf(mFireBoat).front();
    EVehicle* dummy = transporter.GetDummy();
    ASSERT_NE(dummy, nullptr);
    EXPECT_TRUE(transporter.CanLoad(boat));
    // out of the stage's reach
    EVehicle* far = AddVehicleOf(mFireBoat, kit::Vector(-1500.0f, 0.0f, 0.0f));
    EXPECT_FALSE(transporter.CanLoad(far));
    EXPECT_FALSE(transporter.CanLoad(nullptr));
    // A load needs a vehicle. Only an unload can do without one, because there the truck makes it.
    EXPECT_FALSE(transporter.StartTransfer(true, nullptr, -1));
    // An odd value that no new vehicle is likely to have, used to see that the dummy takes over
    // the state of this very boat when it replaces it.
    boat->mEnergy = 1234.0f;
    const kit::Vector boatAt = boat->GetPosition();
    const int32_t sounds = EGameSound::GetInstance()->GetCounter();
    // The unload above has already opened the door. Forgetting the console lines here leaves only
    // those of the load for DoorLines to count.
    mConsole->Forget();

    ASSERT_TRUE(transporter.StartTransfer(true, boat, -1));
    EXPECT_EQ(transporter.GetState(), EVFTransporter::kLoadOpenDoor);
    EXPECT_EQ(transporter.mLoadId, boat->GetId());
    EXPECT_FALSE(boat->mSelectable);
    EXPECT_EQ(truck->GetCommandable(), 0);
    // The truck is stepped by hand to separate the two updates: the first opens the door and moves
    // on from 2 to 1, the second starts the slide without any wait. The run recorded afterwards
    // therefore begins in state 4.
    transporter.Update();
    EXPECT_EQ(transporter.GetState(), EVFTransporter::kLoadSlideStart);
    // no wait: the slide starts from the boat's place, which is hidden
    transporter.Update();
    EXPECT_EQ(transporter.GetState(), EVFTransporter::kFirstSlide);
    EXPECT_TRUE(boat->IsHidden());
    EXPECT_FALSE(dummy->IsHidden());
    EXPECT_FLOAT_EQ(dummy->mEnergy, 1234.0f);
    EXPECT_TRUE(dummy->GetPosition().IsNear(boatAt, 1e-2f));
    EXPECT_FLOAT_EQ(dummy->GetMoveSpeed(), 1.0f);

    const TransferRun run = RunToIdle(transporter);
    EXPECT_EQ(run.states, (std::vector<int32_t>{4, 5, 6, 7, 0}));
    // 1 -> 6, 6 -> 5, 5 -> 5
    EXPECT_EQ(run.slideEndSpeeds, (std::vector<float>{6.0f, 5.0f, 5.0f}));
    EXPECT_TRUE(transporter.IsLoaded());
    EXPECT_TRUE(truck->mRampDown);
    EXPECT_EQ(truck->GetCommandable(), 1);
    EXPECT_TRUE(dummy->mSelectable);
    EXPECT_EQ(EGameSound::GetInstance()->GetCounter(), sounds + 2);
    // the door opened, nothing closed it
    EXPECT_EQ(DoorLines(), 1u);
    // Idle and loaded again, the truck goes back to holding the dummy at the carried pose with
    // each Update, as it did after Init.
    transporter.Update();
    EXPECT_TRUE(dummy->GetPosition().IsNear(truck->GetPosition() + transportertest::kCarriedAt, 1e-3f));
}

TEST_F(TransporterTest, TheLowLoaderWaitsASecondBeforeTheLoadSlideAndClosesTheDoorAtTheEnd)
{
    EVehicle* truck = AddTransporter(kLow);
    ASSERT_NE(truck, nullptr);
    EVFLowLoader& transporter = LowLoader(truck);
    ASSERT_TRUE(transporter.StartTransfer(false, nullptr));
    RunToIdle(transporter);
    ASSERT_FALSE(transporter.IsLoaded());
    EVehicle* dummy = transporter.GetDummy();
    ASSERT_NE(dummy, nullptr);
    // a wheel loader elsewhere, turned another way
    EVehicle* loader = AddVehicleOf(mWheelLoader, kit::Vector(-1500.0f, 400.0f, 0.0f));
    loader->SetRotation(kit::EulerToMatrix(60.0f, 0.0f, 0.0f));
    EXPECT_TRUE(transporter.CanLoad(loader));
    // The unload above has already recorded a search, so the list is emptied to leave only the one
    // made for the load.
    mSpotRadii.clear();
    mSpotShift = kit::Vector(10.0f, 0.0f, 0.0f, 0.0f);
    const int32_t sounds = EGameSound::GetInstance()->GetCounter();
    mConsole->Forget();

    ASSERT_TRUE(transporter.StartTransfer(true, loader));
    // moved to a free spot within 50, turned like the truck
    EXPECT_EQ(mSpotRadii, std::vector<float>{50.0f});
    // The loader stood at -1500 and the stubbed search shifts it by 10, which gives -1490. The low
    // loader thus moves the vehicle before loading it, where the boat is taken from the place it
    // lies at.
    EXPECT_NEAR(loader->GetPosition().x, -1490.0f, 1e-2f);
    EXPECT_TRUE(loader->GetRotation().IsNear(truck->GetRotation(), 1e-5f));
    EXPECT_FALSE(loader->mSelectable);

    const TransferRun run = RunToIdle(transporter);
    EXPECT_EQ(run.states, (std::vector<int32_t>{2, 1, 4, 5, 6, 7, 0}));
    EXPECT_EQ(run.slideEndSpeeds, (std::vector<float>{6.0f, 5.0f, 5.0f}));
    EXPECT_TRUE(transporter.IsLoaded());
    EXPECT_TRUE(loader->IsHidden());
    EXPECT_EQ(EGameSound::GetInstance()->GetCounter(), sounds + 1);
    EXPECT_EQ(DoorLines(), 2u);

    // the wait itself: a second's worth of frames in state 1
    EVehicle* second = AddVehicleOf(mWheelLoader, kit::Vector(-1500.0f, -400.0f, 0.0f));
    // Given a vehicle, the unload puts out this one instead of making another. The truck is empty
    // afterwards and can load the same vehicle again.
    ASSERT_TRUE(transporter.StartTransfer(false, second));
    RunToIdle(transporter);
    ASSERT_TRUE(transporter.StartTransfer(true, second));
    // This one update passes the door state, so the loop below counts only the updates spent in
    // kLoadSlideStart.
    transporter.Update();
    int32_t waited = 0;
    while (transporter.GetState() == EVFTransporter::kLoadSlideStart && waited < 100)
    {
        transporter.Update();
        ++waited;
    }
    // A second is turned into updates by the tick: with a tick of 0.05 it would be 20, and 20 or
    // 21 would pass. The one extra allows for a sum of float ticks that falls just short of 1. The
    // loop's cap of 100 has to stay above this number.
    const int32_t frames = static_cast<int32_t>(std::lround(1.0f / TickSeconds()));
    EXPECT_GE(waited, frames);
    EXPECT_LE(waited, frames + 1);
}

// ---- Refusals and the vehicle made for an unload ----

TEST_F(TransporterTest, TheBoatTransporterRefusesAStageItFacesOrDoesNotKnow)
{
    EVehicle* truck = AddTransporter(kBoat);
    ASSERT_NE(truck, nullptr);
    EVFBoatTransporter& transporter = BoatTransporter(truck);
    EXPECT_FALSE(transporter.CanUnload());
    // With the truck looking along (1, 0) the product with this direction is 0.6, so both point
    // partly the same way and the unload is refused. The later direction (-0.01, 1) gives -0.01,
    // which is just below zero and enough to be accepted.
    EWaitingPoint* stage = AddStage(kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(0.6f, 0.8f, 0.0f, 0.0f));
    // Three refusals with the same outcome: a known stage facing the wrong way, no stage at all,
    // and an identifier the scene does not know.
    for (const int32_t stageId : {stage->GetId(), -1, 987654})
    {
        SCOPED_TRACE(stageId);
        // The truck gets an order first, so that the check for no actions shows the refusal
        // clearing its queue and does not merely find it empty.
        ASSERT_NE(truck->PushWait(0, 30.0f), nullptr);
        EXPECT_FALSE(transporter.StartTransfer(false, nullptr, stageId));
        EXPECT_EQ(transporter.GetState(), EVFTransporter::kIdle);
        EXPECT_TRUE(transporter.IsLoaded());
        // the truck's orders are dropped
        EXPECT_FALSE(truck->HasActions());
        EXPECT_EQ(truck->GetCommandable(), 1);
        EXPECT_TRUE(VehiclesOf(mFireBoat).empty());
    }
    // facing away from the stage's direction it may
    stage->SetDirection(kit::Vector(-0.01f, 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(transporter.StartTransfer(false, nullptr, stage->GetId()));
}

TEST_F(TransporterTest, WithoutAFreeSpotWithin120TheNewVehicleGoesAndTheTruckStaysLoadedAndIdle)
{
    for (const int32_t type : {kBoat, kLow})
    {
        SCOPED_TRACE(type);
        // The second truck stands 5000 away, out of reach of the first one's stage with its radius
        // of 300.
        EVehicle* truck = AddTransporter(type, kit::Vector(type == kBoat ? 0.0f : 5000.0f, 0.0f, 0.0f));
        ASSERT_NE(truck, nullptr);
        EWaitingPoint* stage = AddStage(truck->GetPosition(), kit::Vector(-1.0f, 0.0f, 0.0f, 0.0f), 300.0f);
        EVFTransporter& transporter = Transporter(truck);
        EPrototype* carried = type == kBoat ? static_cast<EPrototype*>(mFireBoat) : mWheelLoader;
        // Makes the stubbed search fail. The vehicle has already been made when the search runs,
        // which is why a refusal at this point has something to clean up.
        mFreeSpot = false;
        mSpotRadii.clear();
        mConsole->Forget();
        ASSERT_NE(truck->PushWait(0, 30.0f), nullptr);
        const bool started = type == kBoat
                                 ? BoatTransporter(truck).StartTransfer(false, nullptr, stage->GetId())
                                 : LowLoader(truck).StartTransfer(false, nullptr);
        EXPECT_FALSE(started);
        EXPECT_EQ(mSpotRadii, std::vector<float>{120.0f});
        EXPECT_TRUE(mConsole->Has(type == kBoat ? "?TFMB: No free position for boat found"
                                                : "?TRL: No free position for wheel loader found"));
        EXPECT_TRUE(transporter.IsLoaded());
        EXPECT_EQ(transporter.GetState(), EVFTransporter::kIdle);
        // A failed unload leaves -1 here, so nothing later takes the vehicle that is about to go
        // for the one being unloaded.
        EXPECT_EQ(transporter.mUnloadId, -1);
        EXPECT_FALSE(truck->HasActions());
        // the vehicle made for it takes itself out of the world
        const std::vector<EVehicle*> made = VehiclesOf(carried);
        ASSERT_EQ(made.size(), 1u);
        EVehicle* leaving = made.front();
        // The vehicle is not deleted within StartTransfer. It gets a single action that removes it
        // in its own next Update, so until then it is still in the scene and not hidden.
        ASSERT_EQ(leaving->GetActionCount(), 1);
        EXPECT_TRUE(leaving->IsCurrentAction("EActionDeleteOwner"));
        EXPECT_FALSE(leaving->IsHidden());
        EXPECT_TRUE(leaving->Update());
        EXPECT_TRUE(leaving->IsHidden());
        EXPECT_FALSE(leaving->HasActions());
        mScene->DeleteActor(leaving);
        // unnumbered
        mFreeSpot = true;
    }
}

TEST_F(TransporterTest, AUnitTheCatalogueDoesNotKnowIsReportedAndNothingIsMade)
{
    EVehicle* truck = AddTransporter(kLow);
    ASSERT_NE(truck, nullptr);
    EVFLowLoader& transporter = LowLoader(truck);
    // The name is changed after Init, so the carried prototype can still be found and only the
    // look-up by name fails. It has to fail before a vehicle is made, because the scene must hold
    // none afterwards.
    transporter.mCarriedName = BLWString(u"Bulldozer");
    mConsole->Forget();
    EXPECT_FALSE(transporter.StartTransfer(false, nullptr));
    EXPECT_TRUE(mConsole->Has("?TRL: Cannot unload wheel loader, wrong ID: Bulldozer"));
    EXPECT_TRUE(VehiclesOf(mWheelLoader).empty());
    EXPECT_TRUE(transporter.IsLoaded());
}

TEST_F(TransporterTest, AClientCreatesNothingAndUnloadsTheServersVehicleWhenItIsGiven)
{
    EVehicle* truck = AddTransporter(kLow);
    ASSERT_NE(truck, nullptr);
    EVFLowLoader& transporter = LowLoader(truck);
    // Set only after the truck was made, so this client's truck has a dummy to slide.
    QOR::Game::GetInstance()->SetGameType(kClientGame);
    // Any value but -1 will do: the call must overwrite it. On a client it reports success without
    // a vehicle, which lets StartTransfer go on instead of refusing.
    int32_t id = 5;
    EXPECT_TRUE(transporter.CreateUnloadedVehicle(id));
    EXPECT_EQ(id, -1);
    ASSERT_TRUE(transporter.StartTransfer(false, nullptr));
    EXPECT_TRUE(VehiclesOf(mWheelLoader).empty());
    EXPECT_EQ(transporter.mUnloadId, -1);
    // the dummy goes behind the truck by itself
    const TransferRun run = RunToIdle(transporter);
    // With mUnloadId at -1 the run still passes through the same states, so no step of an unload
    // may rely on there being a vehicle to show at the end.
    EXPECT_EQ(run.states, (std::vector<int32_t>{3, 4, 5, 6, 7, 0}));
    EXPECT_TRUE(mEvents.empty());

    // the start event names the server's vehicle: hidden until the end
    EVehicle* truck2 = nullptr;
    // The type goes back to 0 for the moment in which the second truck is made, because a truck
    // made on a client would have no dummy.
    QOR::Game::GetInstance()->SetGameType(0);
    truck2 = AddTransporter(kLow, kit::Vector(0.0f, 3000.0f, 0.0f));
    QOR::Game::GetInstance()->SetGameType(kClientGame);
    EVehicle* serverLoader = AddVehicleOf(mWheelLoader, kit::Vector(-800.0f, 3000.0f, 0.0f));
    ASSERT_TRUE(LowLoader(truck2).StartTransfer(false, serverLoader));
    EXPECT_TRUE(CarriedInvisible(serverLoader));
    RunToIdle(LowLoader(truck2));
    EXPECT_FALSE(CarriedInvisible(serverLoader));
    EXPECT_EQ(VehiclesOf(mWheelLoader).size(), 1u);
}

// ---- Aborts ----

TEST_F(TransporterTest, AnAbortedUnloadDeletesTheVehicleItMadeAndPutsTheDummyBackOnTheTruck)
{
    EVehicle* truck = AddTransporter(kLow);
    ASSERT_NE(truck, nullptr);
    EVFLowLoader& transporter = LowLoader(truck);
    EVehicle* dummy = transporter.GetDummy();
    // nothing to abort while idle
    transporter.AbortUnload();
    EXPECT_EQ(DoorLines(), 0u);
    ASSERT_TRUE(transporter.StartTransfer(false, nullptr));
    // The identifier is kept instead of a pointer, since the abort deletes the vehicle and a
    // pointer to it could not be used afterwards.
    const int32_t made = transporter.mUnloadId;
    ASSERT_NE(mScene->GetVehicle(made), nullptr);
    // Runs on into the second slide, where the dummy has left its carried pose, so that putting it
    // back on the truck is a real change.
    while (transporter.GetState() != EVFTransporter::kSecondSlide)
        transporter.Update();
    transporter.Update();
    mConsole->Forget();

    transporter.AbortUnload();
    EXPECT_EQ(transporter.GetState(), EVFTransporter::kIdle);
    EXPECT_TRUE(transporter.IsLoaded());
    EXPECT_EQ(truck->GetCommandable(), 1);
    EXPECT_EQ(mScene->GetVehicle(made), nullptr);
    // back at the carried pose
    EXPECT_TRUE(dummy->GetPosition().IsNear(truck->GetPosition() + transportertest::kCarriedAt, 1e-3f));
    // the state-3 step opened the door, the abort closed it
    EXPECT_EQ(DoorLines(), 2u);
    // idle and loaded: it can unload again
    EXPECT_TRUE(transporter.StartTransfer(false, nullptr));
    // The new unload makes another vehicle, as the one from the aborted attempt is gone.
    EXPECT_NE(mScene->GetVehicle(transporter.mUnloadId), nullptr);
}

TEST_F(TransporterTest, AnAbortedLoadShowsTheVehicleAgainAndHidesTheDummy)
{
    for (const int32_t type : {kBoat, kLow})
    {
        SCOPED_TRACE(type);
        EVehicle* truck = AddTransporter(type, kit::Vector(0.0f, type == kBoat ? 0.0f : 6000.0f, 0.0f));
        ASSERT_NE(truck, nullptr);
        EWaitingPoint* stage = AddStage(truck->GetPosition(), kit::Vector(-1.0f, 0.0f, 0.0f, 0.0f));
        EVFTransporter& transporter = Transporter(truck);
        const bool started = type == kBoat
                                 ? BoatTransporter(truck).StartTransfer(false, nullptr, stage->GetId())
                                 : LowLoader(truck).StartTransfer(false, nullptr);
        ASSERT_TRUE(started);
        RunToIdle(transporter);
        // mUnloadId still names the vehicle after the unload has finished, which gives the test a
        // way to find it for both kinds of truck.
        EVehicle* vehicle = mScene->GetVehicle(transporter.mUnloadId);
        ASSERT_NE(vehicle, nullptr);
        EVehicle* dummy = transporter.GetDummy();
        ASSERT_TRUE(type == kBoat ? BoatTransporter(truck).StartTransfer(true, vehicle, -1)
                                  : LowLoader(truck).StartTransfer(true, vehicle));
        while (transporter.GetState() != EVFTransporter::kSecondSlide)
            transporter.Update();
        // While loading, the dummy is shown in place of the vehicle. The abort has to swap the two
        // back, and these checks make sure that the swap has happened before it is undone.
        ASSERT_TRUE(vehicle->IsHidden());
        ASSERT_FALSE(dummy->IsHidden());

        // The boat transporter is told which vehicle to give back, while the low loader takes no
        // argument and has to know it from the load it started.
        if (type == kBoat)
            BoatTransporter(truck).AbortLoad(vehicle);
        else
            LowLoader(truck).AbortLoad();
        EXPECT_EQ(transporter.GetState(), EVFTransporter::kIdle);
        EXPECT_FALSE(transporter.IsLoaded());
        EXPECT_EQ(truck->GetCommandable(), 1);
        EXPECT_FALSE(vehicle->IsHidden());
        EXPECT_FALSE(CarriedInvisible(vehicle));
        EXPECT_TRUE(vehicle->mSelectable);
        EXPECT_EQ(vehicle->GetCommandable(), 1);
        EXPECT_TRUE(dummy->IsHidden());
        EXPECT_TRUE(CarriedInvisible(dummy));
        // the vehicle can be loaded again
        EXPECT_TRUE(type == kBoat ? BoatTransporter(truck).CanLoad(vehicle)
                                  : LowLoader(truck).CanLoad(vehicle));
    }
}

TEST_F(TransporterTest, AClientsAbortLeavesTheServersVehicleAloneAndAServerQueuesTheEvents)
{
    EVehicle* truck = AddTransporter(kLow);
    ASSERT_NE(truck, nullptr);
    EVFLowLoader& transporter = LowLoader(truck);
    QOR::Game::GetInstance()->SetGameType(kClientGame);
    EVehicle* serverLoader = AddVehicleOf(mWheelLoader, kit::Vector(-800.0f, 0.0f, 0.0f));
    ASSERT_TRUE(transporter.StartTransfer(false, serverLoader));
    transporter.Update();
    // The vehicle was given to this client and not made by it, so the abort must leave it in the
    // scene. A serving game deletes the one it made itself, as checked below.
    transporter.AbortUnload();
    EXPECT_EQ(mScene->GetVehicle(serverLoader->GetId()), serverLoader);
    EXPECT_TRUE(transporter.IsLoaded());
    EXPECT_TRUE(mEvents.empty());

    QOR::Game::GetInstance()->SetGameType(kServingGame);
    ASSERT_TRUE(transporter.StartTransfer(false, nullptr));
    const int32_t made = transporter.mUnloadId;
    transporter.Update();
    transporter.AbortUnload();
    EXPECT_EQ(mScene->GetVehicle(made), nullptr);
    ASSERT_TRUE(transporter.StartTransfer(false, serverLoader));
    RunToIdle(transporter);
    ASSERT_TRUE(transporter.StartTransfer(true, serverLoader));
    transporter.Update();
    transporter.AbortLoad();
    const int32_t id = truck->GetId();
    // Three transfers give five events: a start names its vehicle, an abort carries -1. The unload
    // that runs to its end adds none, so only starts and aborts are queued.
    const std::vector<std::pair<TransferEvent, int32_t>> expected = {
        {TransferEvent::StartUnload, made},
        {TransferEvent::AbortUnload, -1},
        {TransferEvent::StartUnload, serverLoader->GetId()},
        {TransferEvent::StartLoad, serverLoader->GetId()},
        {TransferEvent::AbortLoad, -1},
    };
    ASSERT_EQ(mEvents.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
    {
        EXPECT_EQ(mEvents[k].truck, id) << k;
        EXPECT_EQ(mEvents[k].event, expected[k].first) << k;
        EXPECT_EQ(mEvents[k].object, expected[k].second) << k;
    }
}

// ---- Network state ----

TEST_F(TransporterTest, TheDummysIdentifierGoesOutOnceAndTheReceiverTiesTheDummyToItsTruck)
{
    EVehicle* live = AddTransporter(kBoat);
    ASSERT_NE(live, nullptr);
    EVFTransporter& sender = Transporter(live);
    EMemoryArchive probe;
    // Mode 0 only asks and writes nothing. The answer is 2 while the dummy's identifier has yet to
    // go out and 0 once it has.
    EXPECT_EQ(sender.WriteNetworkState(&probe, 0), 2);
    EXPECT_EQ(probe.GetSize(), 0);
    // a writing mode other than 1 marks but sends nothing
    EMemoryArchive marked;
    EXPECT_EQ(sender.WriteNetworkState(&marked, 2), 1);
    // A mark takes 8 bits. Without the identifier behind it mDummySent must stay false, or the
    // receiver would never be told which dummy belongs to the truck.
    EXPECT_EQ(marked.GetSize(), 8);
    EXPECT_FALSE(sender.mDummySent);

    // Any count above zero will do, so that the reset to 0 by the real send can be seen.
    live->SetNetRoundsWaited(9);
    EMemoryArchive message;
    EXPECT_EQ(sender.WriteNetworkState(&message, 1), 1);
    EXPECT_EQ(message.GetSize(), 8 + 32);
    EXPECT_EQ(live->GetNetRoundsWaited(), 0);
    EXPECT_TRUE(sender.mDummySent);
    // from now on only a mark of 0
    EXPECT_EQ(sender.WriteNetworkState(&probe, 0), 0);
    EMemoryArchive quiet;
    EXPECT_EQ(sender.WriteNetworkState(&quiet, 1), 0);
    EXPECT_EQ(quiet.GetSize(), 8);

    // a receiver: a truck of the client, which made no dummy
    QOR::Game::GetInstance()->SetGameType(kClientGame);
    EVehicle* shown = AddTransporter(kBoat, kit::Vector(0.0f, 2000.0f, 0.0f));
    ASSERT_NE(shown, nullptr);
    EVFTransporter& receiver = Transporter(shown);
    ASSERT_EQ(receiver.GetDummy(), nullptr);
    // Of the 40 bits, 20 leave the whole mark but only 12 bits of the identifier. The receiver
    // must then keep -1 and not take over a number read in part.
    auto cut = Cut(message, 20);
    receiver.ReadNetworkState(cut.get());
    EXPECT_EQ(receiver.GetDummy(), nullptr);
    EXPECT_EQ(receiver.mDummyId, -1);
    auto readable = Readable(message);
    receiver.ReadNetworkState(readable.get());
    EXPECT_EQ(receiver.mDummyId, sender.mDummyId);
    EVehicle* dummy = receiver.GetDummy();
    ASSERT_EQ(dummy, sender.GetDummy());
    EXPECT_EQ(dummy->GetContainer(), shown);
    EXPECT_EQ(dummy->GetEntity()->GetUserData(), static_cast<void*>(shown));
    // The mark of 0 brings no identifier, and reading it must leave the existing link to the dummy
    // alone.
    auto nothing = Readable(quiet);
    receiver.ReadNetworkState(nothing.get());
    EXPECT_EQ(receiver.GetDummy(), dummy);
}

// ---- After a save: OnLoaded and the records ----

namespace
{

// A vehicle as the save reader makes it: its prototype known, its
// equipment not yet applied.
class LoadedVehicle : public EVehicle
{
public:
    using EVehicle::EVehicle;
    // Sets the pointer and nothing else, so no equipment and no dummy come into being before
    // SerializeEquipmentFrom runs.
    void TakePrototypeOnly(EPrototype* prototype) { mPrototype = prototype; }
};

} // namespace

TEST_F(TransporterTest, OnLoadedShowsTheDummyWhileLoadedOrInATransfer)
{
    EVehicle* truck = AddTransporter(kLow);
    ASSERT_NE(truck, nullptr);
    EVFTransporter& transporter = Transporter(truck);
    EVehicle* dummy = transporter.GetDummy();
    ASSERT_NE(dummy, nullptr);
    // All 16 pairs of loaded flag and state are tried. For an empty truck the dummy is shown in
    // states 1 to 6 and not in 0 or 7, so state 6 shows it and state 7 does not; a loaded truck
    // shows it in each.
    for (const bool loaded : {false, true})
    {
        for (int32_t state = 0; state <= 7; ++state)
        {
            SCOPED_TRACE(testing::Message() << "loaded " << loaded << " state " << state);
            transporter.SetLoaded(loaded);
            transporter.mState = state;
            EVFTransporter::SetCarriedVisible(loaded, dummy);
            // The link from the dummy's entity to the truck is cut on purpose, so that finding it
            // again proves OnLoaded restores it whatever the state.
            dummy->GetEntity()->SetUserData(nullptr);
            transporter.OnLoaded();
            const bool shown = loaded || (state >= 1 && state <= 6);
            EXPECT_EQ(CarriedInvisible(dummy), !shown);
            EXPECT_EQ(dummy->GetEntity()->GetUserData(), static_cast<void*>(truck));
            EXPECT_EQ(transporter.GetDummy(), dummy);
        }
    }
    // an identifier the scene does not know links nothing
    transporter.mDummyId = 424242;
    transporter.OnLoaded();
    EXPECT_EQ(transporter.GetDummy(), nullptr);
}

TEST_F(TransporterTest, ALoadedTruckReadBackFromASaveHasOnlyItsSavedDummy)
{
    for (const int32_t type : {kBoat, kLow})
    {
        SCOPED_TRACE(type);
        EVehicle* saved = AddTransporter(type, kit::Vector(0.0f, type == kBoat ? 0.0f : 3000.0f, 0.0f));
        ASSERT_NE(saved, nullptr);
        EPrototype* dummyPrototype = type == kBoat ? static_cast<EPrototype*>(mBoatDummy) : mDozerDummy;
        ASSERT_EQ(VehiclesOf(dummyPrototype).size(), 1u);
        EVehicle* dummy = Transporter(saved).GetDummy();
        EMemoryArchive archive;
        ASSERT_TRUE(saved->SerializeEquipmentTo(&archive));

        auto* loaded = new LoadedVehicle();
        loaded->TakePrototypeOnly(saved->GetPrototype());
        // An identifier past the next one the scene would give out keeps the copy from clashing
        // with the saved truck, which is still there.
        loaded->SetId(mScene->GetNextActorId() + 1);
        mScene->RegisterActorForLoad(loaded, false);
        // While this flag is set, the equipment made from the prototype must not create a dummy of
        // its own. If it did, the count below would be 2, one dummy from the save and one from
        // Init.
        mScene->SetReadingSaveGame(true);
        auto readable = Readable(archive);
        ASSERT_TRUE(loaded->SerializeEquipmentFrom(readable.get()));
        mScene->SetReadingSaveGame(false);
        // Reading the record brings only the dummy's identifier. The pointer, the visibility and
        // the link back to the truck follow here, after the reading flag has been cleared.
        loaded->AfterLoad();

        EVFTransporter& back = Transporter(loaded);
        EXPECT_EQ(VehiclesOf(dummyPrototype).size(), 1u);
        EXPECT_TRUE(back.IsLoaded());
        EXPECT_EQ(back.mDummyId, dummy->GetId());
        EXPECT_EQ(back.GetDummy(), dummy);
        EXPECT_FALSE(CarriedInvisible(dummy));
        EXPECT_EQ(dummy->GetEntity()->GetUserData(), static_cast<void*>(loaded));
        // the saved truck lets go of the dummy it shares with the copy
        mScene->DeleteActor(saved);
        EXPECT_EQ(VehiclesOf(dummyPrototype).size(), 0u);
        // The dummy is already gone at this point, so deleting the copy also tries out a truck
        // whose dummy was removed before it.
        mScene->DeleteActor(loaded);
    }
}

TEST_F(TransporterTest, RecordsRoundTripAndCutOnesChangeNothing)
{
    for (const int32_t type : {kBoat, kLow})
    {
        SCOPED_TRACE(type);
        EVehicle* truck = AddTransporter(type, kit::Vector(0.0f, type == kBoat ? 0.0f : 4000.0f, 0.0f));
        ASSERT_NE(truck, nullptr);
        EVFTransporter& transporter = Transporter(truck);
        // The numbers all differ, so two fields written and read in a different order would be
        // noticed.
        transporter.mLoadId = 11;
        transporter.mUnloadId = 12;
        transporter.mState = 5;
        transporter.mTimer = 0.75f;
        transporter.mLandingStageId = 33;
        transporter.mRamp.Start(kit::Vector(1.0f, 2.0f, 3.0f), kit::Matrix3(), 6.0f, 0.0f);
        EMemoryArchive written;
        ASSERT_TRUE(transporter.SerializeTo(&written));
        // The ramp takes 705 bits here as well. The whole record is then 1 + 160 + 32 + 32 + 705 =
        // 930 bits for the boat transporter and 898 for the low loader, which has no landing stage
        // in it.
        const int32_t ramp = (3 + 4 + 3 + 4 + 3 + 3 + 2) * 32 + 1;
        EXPECT_EQ(written.GetSize(), 1 + 5 * 32 + (type == kBoat ? 32 : 0) + 32 + ramp);

        EVehicle* other = AddTransporter(type, kit::Vector(3000.0f, type == kBoat ? 0.0f : 4000.0f, 0.0f));
        ASSERT_NE(other, nullptr);
        EVFTransporter& back = Transporter(other);
        EPrototype* dummyPrototype = type == kBoat ? static_cast<EPrototype*>(mBoatDummy) : mDozerDummy;
        const size_t dummies = VehiclesOf(dummyPrototype).size();
        auto readable = Readable(written);
        ASSERT_TRUE(back.SerializeFrom(readable.get()));
        // the dummy its own Init made is not the saved one: it goes
        EXPECT_EQ(VehiclesOf(dummyPrototype).size(), dummies - 1);
        // Between SerializeFrom and OnLoaded the truck has an identifier but no dummy. Code
        // running in between must cope with a null pointer.
        EXPECT_EQ(back.GetDummy(), nullptr);
        back.OnLoaded();
        EXPECT_EQ(back.GetDummy(), transporter.GetDummy());
        EXPECT_TRUE(back.IsLoaded());
        EXPECT_EQ(back.mLoadId, 11);
        EXPECT_EQ(back.mUnloadId, 12);
        EXPECT_EQ(back.mDummyId, transporter.mDummyId);
        EXPECT_EQ(back.mState, 5);
        EXPECT_FLOAT_EQ(back.mTimer, 0.75f);
        // The low loader's record does not hold the stage, so the 33 set above is lost and the
        // reader keeps its -1.
        EXPECT_EQ(back.mLandingStageId, type == kBoat ? 33 : -1);
        EXPECT_FLOAT_EQ(back.mRamp.mEndSpeed, 6.0f);
        EXPECT_TRUE(back.mRamp.mPending);

        EVehicle* third = AddTransporter(type, kit::Vector(6000.0f, type == kBoat ? 0.0f : 4000.0f, 0.0f));
        ASSERT_NE(third, nullptr);
        EVFTransporter& kept = Transporter(third);
        EVehicle* keptDummy = kept.GetDummy();
        // The lengths reach from a record short of its last bit down to a single bit. In each case
        // the truck must keep its state and also its own dummy, so the old dummy may be released
        // only once the whole record has been read.
        for (const int32_t bits : {static_cast<int32_t>(written.GetSize()) - 1, 200, 100, 1})
        {
            SCOPED_TRACE(bits);
            auto cut = Cut(written, bits);
            EXPECT_FALSE(kept.SerializeFrom(cut.get()));
            EXPECT_EQ(kept.mState, EVFTransporter::kIdle);
            EXPECT_EQ(kept.mUnloadId, 0);
            EXPECT_EQ(kept.GetDummy(), keptDummy);
            EXPECT_FALSE(kept.mRamp.mPending);
        }
    }
}

TEST_F(TransporterTest, SetCarriedVisibleSwitchesTheModelChildrenAndEffectsButNotTheHiddenFlag)
{
    EVehicle* vehicle = AddVehicleOf(mFireBoat, kit::Vector(0.0f, -3000.0f, 0.0f));
    ASSERT_NE(vehicle, nullptr);
    // a child model and a door part, each an emitter of its own effect
    std::vector<ChildModelState*> children;
    for (EGenericObject::ChildModelMap* map : {&vehicle->GetChildModels(), &vehicle->mDoorParts})
    {
        ChildModelState state;
        state.mId = 7;
        state.mEnabled = true;
        state.mEmitter = true;
        state.mEntity = CreateGameEntity(kBLEntityEmitter, kit::Vector(0.0f, 0.0f, 0.0f), nullptr,
                                         "EmitterFile=\"fmb_spray\"", nullptr);
        ASSERT_NE(state.mEntity, nullptr);
        (*map)[7] = std::move(state);
        children.push_back(&(*map)[7]);
    }
    // Hiding comes first because the parts start out enabled. Showing them afterwards then has
    // something to bring back.
    for (const bool visible : {false, true})
    {
        SCOPED_TRACE(visible);
        EVFTransporter::SetCarriedVisible(visible, vehicle);
        EXPECT_EQ(CarriedInvisible(vehicle), !visible);
        // Being hidden and being invisible as a carried vehicle are separate: an unload keeps the
        // new vehicle invisible without hiding it, while a load hides the vehicle it takes. Tests
        // therefore check the two apart.
        EXPECT_FALSE(vehicle->IsHidden());
        for (ChildModelState* child : children)
        {
            EXPECT_EQ(child->mVisible, visible);
            // Hiding sets both the bitmask and the trace accuracy to 0, and showing must bring
            // back 1 and 7. A part with only one of them restored would not be fully back.
            EXPECT_EQ(child->mEntity->GetVisibleBitmask(), visible ? 1u : 0u);
            EXPECT_EQ(child->mEntity->GetTraceAccuracy(), visible ? 7 : 0);
            const Emitter* emitter = AsEmitter(child->mEntity);
            ASSERT_NE(emitter, nullptr);
            ASSERT_NE(emitter->GetParticleEffect(), nullptr);
            EXPECT_EQ(emitter->GetParticleEffect()->IsEnabled(), visible);
        }
    }
    // A truck may have no dummy or no vehicle to show, so a null pointer must be accepted without
    // effect.
    EVFTransporter::SetCarriedVisible(false, nullptr);
}
