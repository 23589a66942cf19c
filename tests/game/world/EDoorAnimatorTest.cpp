/*
 * Drives EDoorAnimator with a hand-set core time and checks the angle, state and save record it
 * produces. A test calls Open() or Close() with a duration, then Tick() moves the time, ticks the
 * game clock and updates the door, which poses the child's kit entity. The fixture shares one
 * owner, one door description and one entity, so the pose is read back from mEntity and not from
 * the animator. Later tests cover a missing entity or game and damaged records, which must leave
 * the door as it was.
 */
#include "game/world/EDoorAnimator.h"

#include "game/controller/Game.h"
#include "game/objects/ChildModelState.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototypeChild.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"
#include "platform/kit/KitEntity.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

namespace
{

// The core time that the game clock measures its ticks with.
class TestCoreTime : public ICoreTime
{
public:
    // Time moves only when a test changes now, so every elapsed value below is exact and
    // repeatable.
    double GetCoreTime() const override { return now; }
    float GetFrameDelta() const override { return 0.0f; }
    double now = 0.0;
};

class DoorAnimatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NetInstallBitStreamFactory();
        // The source goes in before the clock is reset, so that the first Tick() is measured from
        // mTime and not from some other time.
        SetCoreTimeSource(&mTime);
        mGame = QOR::Game::Create();
        mGame->GetClock().Reset();
        k7_gamespeed.SetFloat(1.0f);
        mDoor.mAxis = kit::Vector(0, 0, 1);
        mDoor.mOpenAngle = 90.0f;
        mChild.mEntity = &mEntity;
    }
    void TearDown() override
    {
        QOR::Game::Destroy();
        // mTime dies with the fixture, so the global time source must not keep pointing to it. The
        // game speed is global too and one test doubles it, hence the reset after this line.
        SetCoreTimeSource(nullptr);
        k7_gamespeed.SetFloat(1.0f);
    }

    // One game tick of the given wall time, then the owner's update.
    void Tick(EDoorAnimator& door, float seconds)
    {
        // The order matters: the clock measures the time added here, and the door then reads the
        // clock. Updating first would lag the pose by one tick.
        mTime.now += seconds;
        mGame->GetClock().Tick();
        door.Update();
    }

    bool PosedAt(float yaw, float pitch = 0.0f, float roll = 0.0f) const
    {
        // Compares whole matrices, so an unwanted turn about another axis fails as well as a wrong
        // angle.
        return mEntity.GetRotationMatrix().IsNear(kit::EulerToMatrix(yaw, pitch, roll), 1e-4f);
    }

    TestCoreTime mTime;
    QOR::Game* mGame = nullptr;
    EGenericObject mOwner{kActorOpenHouse};
    EPrototypeDoor mDoor;
    kit::Entity mEntity;
    ChildModelState mChild;
};

} // namespace

// Open() and Close() return the state from before the call, so the first Open() gives kClosed. The
// angle follows s(t) = 3t² - 2t³ of the elapsed share: after 1 of 2 seconds s(0.5) = 0.5, which is
// 45 of 90 degrees.
TEST_F(DoorAnimatorTest, OpensAlongTheSmoothStepAndStaysOpen)
{
    EDoorAnimator door(&mOwner, &mDoor, &mChild);
    EXPECT_EQ(door.GetEntity(), &mEntity);
    EXPECT_EQ(door.Open(2.0f), EDoorAnimator::kClosed);
    EXPECT_TRUE(door.IsMoving());

    Tick(door, 1.0f);
    EXPECT_TRUE(PosedAt(45.0f));
    EXPECT_EQ(door.GetState(), EDoorAnimator::kOpening);
    Tick(door, 0.5f);
    // s(0.75) = 0.84375
    EXPECT_TRUE(PosedAt(90.0f * 0.84375f));
    Tick(door, 0.5f);
    EXPECT_TRUE(PosedAt(90.0f));
    EXPECT_EQ(door.GetState(), EDoorAnimator::kOpen);
    EXPECT_FALSE(door.IsMoving());

    // open: no further turning without a spinning vehicle
    Tick(door, 1.0f);
    EXPECT_TRUE(PosedAt(90.0f));

    // closing runs the curve backwards and ends closed
    EXPECT_EQ(door.Close(1.0f), EDoorAnimator::kOpen);
    Tick(door, 0.5f);
    EXPECT_TRUE(PosedAt(45.0f));
    Tick(door, 0.5f);
    EXPECT_TRUE(PosedAt(0.0f));
    EXPECT_EQ(door.GetState(), EDoorAnimator::kClosed);
}

TEST_F(DoorAnimatorTest, ZeroDurationSnapsOpenAtTheNextUpdateAndTheGameSpeedScalesTime)
{
    EDoorAnimator door(&mOwner, &mDoor, &mChild);
    door.Open(0.0f);
    // A zero duration still passes through kOpening: the state changes to kOpen in the next update
    // and not in the call itself.
    EXPECT_EQ(door.GetState(), EDoorAnimator::kOpening);
    Tick(door, 0.05f);
    EXPECT_EQ(door.GetState(), EDoorAnimator::kOpen);
    EXPECT_TRUE(PosedAt(90.0f));

    k7_gamespeed.SetFloat(2.0f);
    door.Close(2.0f);
    // Half a second of wall time at speed 2 counts as 1 second, half of the 2 second closing, so
    // the door stands at 45 degrees.
    Tick(door, 0.5f);
    EXPECT_FLOAT_EQ(door.GetElapsed(), 1.0f);
    EXPECT_TRUE(PosedAt(45.0f));
}

TEST_F(DoorAnimatorTest, OpenAndCloseIgnoreTheSameDirectionAndRestartTheOther)
{
    EDoorAnimator door(&mOwner, &mDoor, &mChild);
    door.Open(2.0f);
    Tick(door, 1.0f);
    // opening again changes nothing
    EXPECT_EQ(door.Open(5.0f), EDoorAnimator::kOpening);
    EXPECT_FLOAT_EQ(door.GetOpenTime(), 2.0f);
    EXPECT_FLOAT_EQ(door.GetElapsed(), 1.0f);
    // closing while opening starts from open
    EXPECT_EQ(door.Close(4.0f), EDoorAnimator::kOpening);
    EXPECT_EQ(door.GetState(), EDoorAnimator::kClosing);
    EXPECT_FLOAT_EQ(door.GetElapsed(), 0.0f);
    EXPECT_EQ(door.Close(1.0f), EDoorAnimator::kClosing);
    EXPECT_FLOAT_EQ(door.GetCloseTime(), 4.0f);
    // The restarted closing needs its full 4 seconds, since the refused Close(1.0f) did not
    // shorten it.
    Tick(door, 4.0f);
    EXPECT_EQ(door.Close(1.0f), EDoorAnimator::kClosed);
    EXPECT_EQ(door.GetState(), EDoorAnimator::kClosed);
    door.Open(1.0f);
    Tick(door, 1.0f);
    EXPECT_EQ(door.Open(1.0f), EDoorAnimator::kOpen);
}

TEST_F(DoorAnimatorTest, PoseTurnsWithTheOwnerAndTheChildRotation)
{
    mOwner.SetRotation(kit::EulerToMatrix(30.0f, 0.0f, 0.0f));
    mDoor.mRotation = kit::EulerToMatrix(0.0f, 10.0f, 0.0f);
    // an axis (1, 0, 0) turns the third Euler angle
    mDoor.mAxis = kit::Vector(1, 0, 0);
    EDoorAnimator door(&mOwner, &mDoor, &mChild);
    door.Open(1.0f);
    Tick(door, 1.0f);
    // The factors stand in a fixed order: owner, child rotation, then door turn. Matrix products
    // do not commute, so another order gives another pose.
    const kit::Matrix3 expected = kit::EulerToMatrix(30.0f, 0.0f, 0.0f) *
                                  kit::EulerToMatrix(0.0f, 10.0f, 0.0f) * kit::EulerToMatrix(0, 0, 90);
    EXPECT_TRUE(mEntity.GetRotationMatrix().IsNear(expected, 1e-4f));
}

TEST_F(DoorAnimatorTest, ASpinningVehicleKeepsTurningItsOpenDoor)
{
    EVehicle vehicle;
    mDoor.mOpenAngle = 30.0f;
    EDoorAnimator door(&vehicle, &mDoor, &mChild);
    door.Open(0.0f);
    Tick(door, 0.05f);
    EXPECT_TRUE(PosedAt(30.0f));
    Tick(door, 0.05f);
    EXPECT_TRUE(PosedAt(30.0f));
    // From here each update of the open door adds another 30 degrees: 30, 60, 90. The tick before
    // shows that an open door on a vehicle that does not spin stays put.
    vehicle.mSpin = true;
    Tick(door, 0.05f);
    EXPECT_TRUE(PosedAt(60.0f));
    Tick(door, 0.05f);
    EXPECT_TRUE(PosedAt(90.0f));
}

TEST_F(DoorAnimatorTest, NothingMovesWithoutAGameControllerOrAnEntity)
{
    ChildModelState empty;
    EDoorAnimator bare(&mOwner, &mDoor, &empty);
    bare.Open(1.0f);
    // Without an entity Open() leaves the door unmoving, so the tick adds no elapsed time.
    EXPECT_FALSE(bare.IsMoving());
    Tick(bare, 0.5f);
    EXPECT_FLOAT_EQ(bare.GetElapsed(), 0.0f);

    EDoorAnimator door(&mOwner, &mDoor, &mChild);
    door.Open(1.0f);
    Tick(door, 0.5f);
    QOR::Game::Destroy();
    mGame = nullptr;
    // Update() is called directly because Tick() would use the destroyed game's clock. The elapsed
    // time stays at 0.5 although the door is still opening.
    door.Update();
    door.ApplyPose();
    EXPECT_FLOAT_EQ(door.GetElapsed(), 0.5f);
    // TearDown() destroys a game, so one is made again.
    mGame = QOR::Game::Create();
}

TEST_F(DoorAnimatorTest, SaveRecordRestoresTheMotionAndPosesTheDoor)
{
    EDoorAnimator source(&mOwner, &mDoor, &mChild);
    source.Open(2.0f);
    Tick(source, 1.0f);
    EMemoryArchive out;
    out.SetVersion(291);
    ASSERT_TRUE(source.SerializeTo(&out));
    // four values of 32 bits
    EXPECT_EQ(out.GetStream()->GetBitLength(), 128u);

    kit::Entity otherEntity;
    ChildModelState otherChild;
    otherChild.mEntity = &otherEntity;
    EDoorAnimator target(&mOwner, &mDoor, &otherChild);
    EMemoryArchive in(*out.GetStream());
    in.SetVersion(291);
    ASSERT_TRUE(target.SerializeFrom(&in));
    EXPECT_EQ(target.GetState(), EDoorAnimator::kOpening);
    EXPECT_FLOAT_EQ(target.GetOpenTime(), 2.0f);
    // The source was never closed, so this is the closing time a new animator starts with.
    EXPECT_FLOAT_EQ(target.GetCloseTime(), 1.0f);
    EXPECT_FLOAT_EQ(target.GetElapsed(), 1.0f);
    EXPECT_TRUE(otherEntity.GetRotationMatrix().IsNear(kit::EulerToMatrix(45, 0, 0), 1e-4f));
    // and it goes on from there
    Tick(target, 1.0f);
    EXPECT_EQ(target.GetState(), EDoorAnimator::kOpen);
}

TEST_F(DoorAnimatorTest, DamagedSaveRecordIsRefusedAndChangesNothing)
{
    EDoorAnimator source(&mOwner, &mDoor, &mChild);
    source.Open(2.0f);
    Tick(source, 0.5f);
    EMemoryArchive out;
    ASSERT_TRUE(source.SerializeTo(&out));
    const uint32_t bits = out.GetStream()->GetBitLength();

    kit::Entity otherEntity;
    ChildModelState otherChild;
    otherChild.mEntity = &otherEntity;
    EDoorAnimator target(&mOwner, &mDoor, &otherChild);
    target.Open(3.0f);
    // The cuts fall before the first value, inside it, on each boundary between the four values
    // and one bit short of the end.
    for (uint32_t cut : {0u, 31u, 32u, 64u, 96u, bits - 1})
    {
        EMemoryArchive cutOut;
        // Copying reads from the stream's read position, so it is rewound before each cut.
        out.GetStream()->SeekRead(0);
        cutOut.GetStream()->WriteStream(*out.GetStream(), cut);
        EMemoryArchive in(*cutOut.GetStream());
        EXPECT_FALSE(target.SerializeFrom(&in)) << cut;
        EXPECT_EQ(target.GetState(), EDoorAnimator::kOpening) << cut;
        EXPECT_FLOAT_EQ(target.GetOpenTime(), 3.0f) << cut;
    }

    // a state no door has
    for (int32_t state : {-1, 4, 1000})
    {
        EMemoryArchive bad;
        // Three floats and then the state, the same layout as a real record, so that only the
        // state can be the reason for the refusal.
        bad.WriteFloat(1.0f);
        bad.WriteFloat(1.0f);
        bad.WriteFloat(0.5f);
        bad.WriteInt(state);
        EMemoryArchive in(*bad.GetStream());
        EXPECT_FALSE(target.SerializeFrom(&in)) << state;
        EXPECT_EQ(target.GetState(), EDoorAnimator::kOpening) << state;
    }
    // Neither Open() nor a refused record poses the entity. A pose applied before the state was
    // checked would show here.
    EXPECT_TRUE(otherEntity.GetRotationMatrix().IsNear(kit::Matrix3::Identity(), 0.0f));
}
