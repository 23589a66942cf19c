// The helicopter crash: the per-step tilt, spin and fall acceleration, the
// move towards the crash point that never goes below it, the explosion
// within 25 of it, the acceleration after loading and the saved record.

#include "../SceneTestFixture.h"
#include "../vehicles/ArchiveCuts.h"
#include "../vehicles/HelicopterTestFixture.h"
#include "game/actions/EActionChopperCrash.h"
#include "game/actions/EActionPush.h"
#include "ge_baselib/EMemoryArchive.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using kit::Vector;

// Gives the tests a helicopter placed at an exact point, so that the positions after a step can be
// worked out by hand.
class ChopperCrashTest : public helitest::HelicopterTest
{
protected:
    // A police helicopter flying at the point: free height, its height
    // offset the absolute height.
    EVehicle* Flying(const Vector& at)
    {
        EVehicle* heli = AddHeli(16, at);
        heli->SetPlacement(EGenericObject::kPlacementFree);
        heli->SetTransformRaw(at, kit::Matrix3());
        heli->SetHeightOffset(at.z);
        return heli;
    }
    // Leaves the height out, because the crash moves by a fixed horizontal step while its drop
    // changes with the acceleration.
    static float Horizontal(const Vector& a, const Vector& b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

// Checks one step number by number. The descent ratio is the height difference over the horizontal
// distance, (0 - 300) / 400 = -0.75, and a negative ratio means down.
TEST_F(ChopperCrashTest, OneStepTiltsSpinsAcceleratesAndMovesTowardsThePoint)
{
    EVehicle* heli = Flying(Vector(400, 0, 300));
    EActionChopperCrash* crash = heli->PushAction<EActionChopperCrash>(4, Vector(0, 0, 0), 5.0f);
    ASSERT_NE(crash, nullptr);
    EXPECT_EQ(crash->GetTypeId(), 20);
    EXPECT_FLOAT_EQ(crash->mDescentRatio, -0.75f);
    EXPECT_FLOAT_EQ(crash->mAcceleration, 0.1f);
    EXPECT_FLOAT_EQ(crash->mTilt, 0.0f);

    EXPECT_EQ(crash->Update(), kActionRunning);
    EXPECT_FLOAT_EQ(crash->mTilt, 2.0f);
    EXPECT_FLOAT_EQ(crash->mSpin, 12.0f);
    // The acceleration grows before the move uses it: with the old 0.1 the drop would be 6 and the
    // height 294, not 291.
    EXPECT_FLOAT_EQ(crash->mAcceleration, 0.15f);
    // 4 x speed towards the point; the drop is 20 x 4 x -0.75 x 0.15 = -9
    EXPECT_FLOAT_EQ(heli->GetPosition().x, 380.0f);
    EXPECT_FLOAT_EQ(heli->GetPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(heli->GetPosition().z, 291.0f);
    // The height offset has to follow the position, as the helicopter is placed freely and carries
    // its absolute height there.
    EXPECT_FLOAT_EQ(heli->GetHeightOffset(), 291.0f);
    // The matrix is built from the spin and tilt after their increase, 12 and 2, with the spin as
    // the first angle.
    const kit::Matrix3 expected = kit::EulerToMatrix(12.0f, 2.0f, 0.0f);
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_NEAR(heli->GetRotation().m[i], expected.m[i], 1e-5f) << i;

    // the spin wraps at 360 in whole degrees
    crash->mSpin = 355.5f;
    crash->Update();
    // 355.5 + 12 = 367.5 is cut to 367, and less 360 that leaves 7; the half degree is lost.
    EXPECT_FLOAT_EQ(crash->mSpin, 7.0f);
}

TEST_F(ChopperCrashTest, TheAccelerationGrowsSlowlyBelowTheKneeAndFasterAbove)
{
    // High and far enough for 32 steps to stay in the air. The ratio is -7.5, so a step drops 4 x
    // 4 x 7.5 = 120 times the acceleration, about 3700 in total out of 30000.
    EVehicle* heli = Flying(Vector(4000, 0, 30000));
    EActionChopperCrash* crash = heli->PushAction<EActionChopperCrash>(4, Vector(0, 0, 0), 1.0f);
    ASSERT_NE(crash, nullptr);
    std::vector<float> values;
    for (int32_t i = 0; i < 32; ++i)
    {
        ASSERT_EQ(crash->Update(), kActionRunning) << i;
        values.push_back(crash->mAcceleration);
    }
    EXPECT_NEAR(values[0], 0.15f, 1e-5f);
    // Twenty-eight steps of 0.05 from the start value: 0.1 + 28 x 0.05 = 1.5.
    EXPECT_NEAR(values[27], 1.5f, 1e-4f);
    // past 1.5 the steps are 0.15
    EXPECT_NEAR(values[31] - values[30], 0.15f, 1e-4f);
    EXPECT_NEAR(values[1] - values[0], 0.05f, 1e-5f);
}

// The 25 is a height difference and not a distance: the first case starts 100 away horizontally
// but 20 above the point, and explodes in its first step while still about 80 away.
TEST_F(ChopperCrashTest, TheCrashEndsInAnExplosionWithin25AndNeverGoesBelowThePoint)
{
    struct Case
    {
        const char* what;
        Vector start;
        Vector point;
        float speed;
        // The upper limit of updates for the case; 1 means that the first update has to end in the
        // explosion.
        int32_t maxSteps;
    };
    // The steep fall has a ratio of -2000 / 20 = -100, so a single step can drop more than a
    // thousand and must be held at the point's height. With the point above the helicopter, the
    // same rule lifts it from 100 to 300 in one step. The last case has no horizontal distance to
    // divide the height by, and still has to come down.
    const std::vector<Case> cases = {
        {"already within 25", Vector(100, 0, 120), Vector(0, 0, 100), 5.0f, 1},
        {"exactly 25 above explodes later", Vector(100, 0, 125), Vector(0, 0, 100), 5.0f, 50},
        {"a long fall", Vector(600, 300, 500), Vector(-50, 20, 40), 6.0f, 400},
        {"a steep fall overshoots the height", Vector(20, 0, 2000), Vector(0, 0, 0), 8.0f, 400},
        {"the point above the helicopter", Vector(200, 0, 100), Vector(0, 0, 300), 5.0f, 1},
        {"straight above the point", Vector(0, 0, 400), Vector(0, 0, 0), 5.0f, 400},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EVehicle* heli = Flying(c.start);
        EActionChopperCrash* crash = heli->PushAction<EActionChopperCrash>(4, c.point, c.speed);
        ASSERT_NE(crash, nullptr);
        int32_t steps = 0;
        int32_t answer = kActionRunning;
        // The step limit turns a crash that does not end into a failed check below instead of an
        // endless loop.
        while (answer == kActionRunning && steps < c.maxSteps)
        {
            answer = crash->Update();
            ++steps;
            // Checked after the last step too, where the height is most likely to pass the point.
            EXPECT_GE(heli->GetPosition().z, c.point.z);
            if (answer == kActionRunning)
            {
                // Ties the answer to the height: a step that ends less than 25 above the point may
                // not answer running.
                EXPECT_GE(heli->GetPosition().z - c.point.z, 25.0f);
                EXPECT_EQ(heli->mDestroyed, 0);
            }
        }
        EXPECT_EQ(answer, kActionDone);
        // The difference is signed, so together with the check in the loop it places the explosion
        // from 0 up to, but not including, 25 above the point.
        EXPECT_LT(heli->GetPosition().z - c.point.z, 25.0f);
        // The vehicle is read after the action is done, so the explosion marks it destroyed but
        // leaves the object in place.
        EXPECT_NE(heli->mDestroyed, 0);
        if (c.maxSteps == 1)
        {
            EXPECT_EQ(steps, 1);
        }
    }
}

// The start is 5000 away (3000, 4000, 5000), and a step covers 4 x 5 = 20 along that slanted line,
// not 20 on both axes. The ratio of -0.06 keeps the fall to about 60 in twenty steps, so the crash
// does not end early.
TEST_F(ChopperCrashTest, TheHelicopterClosesInOnThePointHorizontally)
{
    EVehicle* heli = Flying(Vector(3000, 4000, 300));
    EActionChopperCrash* crash = heli->PushAction<EActionChopperCrash>(4, Vector(0, 0, 0), 5.0f);
    ASSERT_NE(crash, nullptr);
    float before = Horizontal(heli->GetPosition(), crash->mCrashPoint);
    for (int32_t i = 0; i < 20; ++i)
    {
        ASSERT_EQ(crash->Update(), kActionRunning);
        const float now = Horizontal(heli->GetPosition(), crash->mCrashPoint);
        // The tolerance is wide because two distances near 5000 are subtracted as floats.
        EXPECT_NEAR(before - now, 20.0f, 1e-2f) << i;
        before = now;
    }
}

// The acceleration is not part of the record. Ten steps first bring it to about 0.6, so a loaded
// value of 0.1 can't be mistaken for the saved one.
TEST_F(ChopperCrashTest, ALoadedCrashGoesOnWithTheStartAcceleration)
{
    EVehicle* heli = Flying(Vector(1000, 0, 2000));
    EActionChopperCrash* crash = heli->PushAction<EActionChopperCrash>(4, Vector(0, 0, 100), 4.0f);
    ASSERT_NE(crash, nullptr);
    for (int32_t i = 0; i < 10; ++i)
        ASSERT_EQ(crash->Update(), kActionRunning);
    ASSERT_GT(crash->mAcceleration, 0.5f);

    EMemoryArchive written;
    ASSERT_TRUE(crash->SerializeTo(&written));
    EActionChopperCrash loaded;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
    EXPECT_EQ(loaded.GetOwner(), heli);
    // The vehicle pointer is found again on loading, so both actions now drive the same
    // helicopter.
    EXPECT_EQ(loaded.mVehicle, heli);
    EXPECT_FLOAT_EQ(loaded.mCrashPoint.z, 100.0f);
    EXPECT_FLOAT_EQ(loaded.mCrashPoint.w, 1.0f);
    EXPECT_FLOAT_EQ(loaded.mDescentRatio, crash->mDescentRatio);
    EXPECT_FLOAT_EQ(loaded.mSpeed, 4.0f);
    EXPECT_FLOAT_EQ(loaded.mSpin, crash->mSpin);
    EXPECT_FLOAT_EQ(loaded.mTilt, crash->mTilt);
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(loaded.mRotation.m[i], crash->mRotation.m[i]);
    EXPECT_FLOAT_EQ(loaded.mAcceleration, 0.1f);

    // the loaded step drops as a fresh crash would: 16 x 4 x ratio x 0.15
    const float z = heli->GetPosition().z;
    EXPECT_EQ(loaded.Update(), kActionRunning);
    EXPECT_FLOAT_EQ(loaded.mAcceleration, 0.15f);
    // The drop is 16 x 4 x 1.9 x 0.15, about 18; had the old acceleration been kept, it would be
    // about 79. The height is read just before the update because the first action has already
    // moved the helicopter.
    EXPECT_NEAR(heli->GetPosition().z, z + 16.0f * 4.0f * loaded.mDescentRatio * 0.15f, 1e-3f);
}

TEST_F(ChopperCrashTest, ARecordCutShortIsRefusedAndChangesNothing)
{
    EVehicle* heli = Flying(Vector(1000, 0, 2000));
    EActionChopperCrash* crash = heli->PushAction<EActionChopperCrash>(4, Vector(5, 6, 7), 4.0f);
    ASSERT_NE(crash, nullptr);
    crash->Update();
    EMemoryArchive written;
    ASSERT_TRUE(crash->SerializeTo(&written));

    // The uncut record has to load first, which shows that the refusals below come from the cuts.
    EActionChopperCrash whole;
    ASSERT_TRUE(whole.SerializeFrom(Readable(written).get()));
    // the base part is the name, owner and two flags; every cut after it
    // leaves the class's own fields alone
    EActionChopperCrash base;
    EMemoryArchive baseOnly;
    // The qualified call bypasses the override and writes the base part alone, whose size is where
    // the cuts begin.
    ASSERT_TRUE(base.EAction::SerializeTo(&baseOnly));
    // The sizes are in bits, so steps of 8 cut at whole bytes, from none of the class's own bytes
    // up to one byte short of the full record.
    for (int32_t bits = static_cast<int32_t>(baseOnly.GetSize());
         bits < static_cast<int32_t>(written.GetSize()); bits += 8)
    {
        EActionChopperCrash cut;
        // Marks that differ from the saved speed of 4 and spin of 12, so a field filled in before
        // the refusal would show.
        cut.mSpeed = -3.0f;
        cut.mSpin = 99.0f;
        EXPECT_FALSE(cut.SerializeFrom(Cut(written, bits).get())) << bits;
        EXPECT_FLOAT_EQ(cut.mSpeed, -3.0f) << bits;
        EXPECT_FLOAT_EQ(cut.mSpin, 99.0f) << bits;
        EXPECT_EQ(cut.mVehicle, nullptr) << bits;
    }
}

// The record is written while the helicopter still exists. Loading it afterwards succeeds with a
// null vehicle, and the failure comes from the first update.
TEST_F(ChopperCrashTest, ACrashWhoseHelicopterHasGoneFailsAtOnce)
{
    EVehicle* heli = Flying(Vector(1000, 0, 2000));
    EActionChopperCrash* crash = heli->PushAction<EActionChopperCrash>(4, Vector(0, 0, 0), 4.0f);
    ASSERT_NE(crash, nullptr);
    EMemoryArchive written;
    ASSERT_TRUE(crash->SerializeTo(&written));
    // the scene deletes a vehicle that leaves a running game
    mScene->RemoveActor(heli);

    EActionChopperCrash loaded;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
    EXPECT_EQ(loaded.mVehicle, nullptr);
    EXPECT_EQ(loaded.Update(), kActionFailed);
    // the class is made by name for loading
    std::unique_ptr<EAction> made(EActionTypeRegistry::GetInstance()->CreateByName("eactionchoppercrash"));
    ASSERT_NE(made, nullptr);
    // The name was given in lower case above, so the registry finds classes without regard to
    // case.
    EXPECT_STREQ(made->GetClassName(), "EActionChopperCrash");
}

// The shipped sample of the record: an ownerless crash, written by the
// program's own writer, compared with its writer and loaded back.
class ChopperCrashSampleTest : public SceneTest
{
};

TEST_F(ChopperCrashSampleTest, TheSampleRecordMatchesItsWriterAndLoads)
{
    EActionChopperCrash crash;
    crash.mCrashPoint = Vector(1200, -300, 40);
    crash.mRotation = kit::EulerToMatrix(36.0f, 6.0f, 0.0f);
    crash.mDescentRatio = -0.5f;
    crash.mSpeed = 5.0f;
    crash.mSpin = 36.0f;
    crash.mTilt = 6.0f;
    // Differs from the start value on purpose of the check at the end: 0.1 must come back, as this
    // field is not stored.
    crash.mAcceleration = 0.25f;
    {
        // The archive lives in its own block so that it is closed before the file's bytes are
        // read.
        EArchive out;
        ASSERT_TRUE(out.Create(PathOf("crash.arc"), nullptr, 0, 1));
        ASSERT_TRUE(crash.SerializeTo(&out));
    }
    const std::string bytes = vxtest::ReadFileBytes(mDir.Path() / "crash.arc");
    const std::filesystem::path golden = vxtest::SourceDir() / "tests/data/game/chopper_crash_action.arc";
    EXPECT_TRUE(vxtest::MatchesCommittedSample(golden, bytes));

    // Loads the committed bytes and not those just written, so old records are shown to stay
    // readable.
    mDir.Write("golden.arc", vxtest::ReadFileBytes(golden));
    EArchive in;
    void* header = nullptr;
    int32_t length = 0;
    ASSERT_TRUE(in.Open(PathOf("golden.arc"), &header, &length, 0, false));
    EActionChopperCrash back;
    ASSERT_TRUE(back.SerializeFrom(&in));
    // A record without an owner is valid: it loads, and both pointers stay null.
    EXPECT_EQ(back.GetOwner(), nullptr);
    EXPECT_EQ(back.mVehicle, nullptr);
    EXPECT_FLOAT_EQ(back.mCrashPoint.x, 1200.0f);
    EXPECT_FLOAT_EQ(back.mCrashPoint.y, -300.0f);
    EXPECT_FLOAT_EQ(back.mCrashPoint.z, 40.0f);
    EXPECT_FLOAT_EQ(back.mDescentRatio, -0.5f);
    EXPECT_FLOAT_EQ(back.mSpeed, 5.0f);
    EXPECT_FLOAT_EQ(back.mSpin, 36.0f);
    EXPECT_FLOAT_EQ(back.mTilt, 6.0f);
    EXPECT_FLOAT_EQ(back.mAcceleration, 0.1f);
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(back.mRotation.m[i], crash.mRotation.m[i]);
}

} // namespace
