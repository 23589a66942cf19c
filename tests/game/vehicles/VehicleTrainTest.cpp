// A vehicle pulling coupled wagons: coupling, the towed and the rigid train,
// blocked wagons, the engine sounds and the stop on fire.

#include "../SceneTestFixture.h"
#include "audio/AHelper.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EObject.h"
#include "game/router/ERouteFinder.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"

#include <algorithm>
#include <cmath>

namespace
{

// The puller turned a quarter to the left: it faces +y.
kit::Matrix3 FacingY()
{
    return kit::Matrix3::FromColumns(kit::Vector(0.0f, 1.0f, 0.0f), kit::Vector(-1.0f, 0.0f, 0.0f),
                                     kit::Vector(0.0f, 0.0f, 1.0f));
}

void ExpectAt(const EGenericObject& object, float x, float y, float z)
{
    EXPECT_NEAR(object.GetPosition().x, x, 1e-3f);
    EXPECT_NEAR(object.GetPosition().y, y, 1e-3f);
    EXPECT_NEAR(object.GetPosition().z, z, 1e-3f);
}

class VehicleTrainTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        AHelper::Create();
        if (EGameSound::GetInstance() == nullptr)
            EGameSound::Create();
        StartGame(0);
        mPuller = new EVehicle();
        ASSERT_EQ(mScene->AddActor(mPuller, false), mPuller);
        mPuller->SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
        mPuller->SetMoving(true);
    }
    void TearDown() override
    {
        mScene->Clear();
        EGameSound::Destroy();
        AHelper::Destroy();
        SceneTest::TearDown();
    }

    // A wagon 200 long standing at x.
    EObject* AddWagon(float x)
    {
        auto* wagon = new EObject();
        EXPECT_EQ(mScene->AddActor(wagon, false), wagon);
        wagon->SetPosition(kit::Vector(x, 0.0f, 0.0f));
        wagon->ResetBoundingBox();
        wagon->ExtendBoundingBox(kit::Vector(x - 100.0f, -40.0f, 0.0f),
                                 kit::Vector(x + 100.0f, 40.0f, 100.0f));
        return wagon;
    }
    static bool Attached(const EGenericObject& object, int32_t handle)
    {
        const auto& sounds = object.GetAttachedSounds();
        return std::find(sounds.begin(), sounds.end(), handle) != sounds.end();
    }
    static void Playing(int32_t handle) { AHelper::GetInstance()->StartSample(handle, kit::Vector()); }
    static bool Plays(int32_t handle) { return AHelper::GetInstance()->IsSampleActive(handle); }

    EVehicle* mPuller = nullptr;
};

} // namespace

TEST_F(VehicleTrainTest, CouplingKeepsTheOffsetAndTheContainerAndUncouplingOnlyTakesCoupledWagons)
{
    EObject* wagon = AddWagon(-500.0f);
    EObject* stranger = AddWagon(-900.0f);
    EXPECT_FALSE(mPuller->CoupleWagon(nullptr));
    EXPECT_FALSE(mPuller->UncoupleWagon(nullptr));

    mPuller->SetPosition(kit::Vector(10.0f, 20.0f, 5.0f));
    ASSERT_TRUE(mPuller->CoupleWagon(wagon));
    ASSERT_EQ(mPuller->GetNumWagons(), 1);
    EXPECT_EQ(mPuller->mWagons[0].mId, wagon->GetId());
    EXPECT_FLOAT_EQ(mPuller->mWagons[0].mOffset.x, -510.0f);
    EXPECT_FLOAT_EQ(mPuller->mWagons[0].mOffset.y, -20.0f);
    EXPECT_FLOAT_EQ(mPuller->mWagons[0].mOffset.z, -5.0f);
    EXPECT_FLOAT_EQ(mPuller->mWagons[0].mOffset.w, 1.0f);
    EXPECT_EQ(wagon->GetContainer(), mPuller);

    // a wagon that is not coupled changes nothing
    stranger->SetContainer(wagon);
    EXPECT_FALSE(mPuller->UncoupleWagon(stranger));
    EXPECT_EQ(mPuller->GetNumWagons(), 1);
    EXPECT_EQ(stranger->GetContainer(), wagon);

    EXPECT_TRUE(mPuller->UncoupleWagon(wagon));
    EXPECT_EQ(mPuller->GetNumWagons(), 0);
    EXPECT_EQ(wagon->GetContainer(), nullptr);
    EXPECT_FALSE(mPuller->UncoupleWagon(wagon));
}

TEST_F(VehicleTrainTest, SeveralWagonsKeepTheirWorldOffsetsWhenThePullerTurns)
{
    EObject* first = AddWagon(-500.0f);
    EObject* second = AddWagon(-1000.0f);
    const kit::Matrix3 ownRotation = second->GetRotation();
    ASSERT_TRUE(mPuller->CoupleWagon(first));
    ASSERT_TRUE(mPuller->CoupleWagon(second));

    mPuller->SetTransform(kit::Vector(100.0f, 50.0f, 0.0f), FacingY());
    mPuller->UpdateTrain();
    ExpectAt(*first, -400.0f, 50.0f, 0.0f);
    ExpectAt(*second, -900.0f, 50.0f, 0.0f);
    // they do not swing about
    EXPECT_TRUE(second->GetRotation().IsNear(ownRotation, 1e-6f));

    // kinematic, moving, at the speed of their offset
    EXPECT_TRUE(second->mKinematic);
    EXPECT_TRUE(second->mPathLocked);
    EXPECT_NEAR(first->GetMoveSpeed(), 500.0f / (TickSeconds() * 50.0f), 1e-2f);
    EXPECT_NEAR(second->GetMoveSpeed(), 1000.0f / (TickSeconds() * 50.0f), 1e-2f);
}

TEST_F(VehicleTrainTest, OneWagonIsTowedAndTurnsTowardsItsCouplingPoint)
{
    EObject* wagon = AddWagon(-500.0f);
    ASSERT_TRUE(mPuller->CoupleWagon(wagon));

    // straight ahead the wagon stays in line
    mPuller->UpdateTrain();
    ExpectAt(*wagon, -500.0f, 0.0f, 0.0f);

    // the puller turns: the coupling point is half a wagon behind its
    // centre, turned with it; the wagon faces it from its old place and
    // keeps the rest of its offset from it (the wagon's box is its own
    // after the move)
    const float half = (wagon->GetBoxMax().x - wagon->GetBoxMin().x) * 0.5f;
    ASSERT_GT(half, 0.0f);
    ASSERT_LT(half, 250.0f);
    mPuller->SetRotation(FacingY());
    mPuller->UpdateTrain();
    const kit::Vector coupling(0.0f, -half, 0.0f);
    kit::Vector facing = coupling - kit::Vector(-500.0f, 0.0f, 0.0f);
    facing.Normalize();
    const kit::Vector forward = wagon->GetRotation().Column(0);
    EXPECT_NEAR(forward.x, facing.x, 1e-4f);
    EXPECT_NEAR(forward.y, facing.y, 1e-4f);
    const float rest = 500.0f - half;
    ExpectAt(*wagon, coupling.x - rest * facing.x, coupling.y - rest * facing.y, 0.0f);
    EXPECT_TRUE(wagon->mKinematic);
    const float moved = std::hypot(wagon->GetPosition().x + 500.0f, wagon->GetPosition().y);
    EXPECT_NEAR(wagon->GetMoveSpeed(), moved / (TickSeconds() * 50.0f), 1e-2f);
}

TEST_F(VehicleTrainTest, ABlockedWagonMovesToAFreeSpotOrStays)
{
    EObject* wagon = AddWagon(-500.0f);
    ASSERT_TRUE(mPuller->CoupleWagon(wagon));
    mPuller->SetRotation(FacingY());
    ERouteFinder* finder = ERouteFinder::GetInstance();
    finder->SetCollisionTest([wagon](EActor* object, const kit::Vector&, const kit::Matrix3&, int32_t,
                                     int32_t) { return object == wagon; });
    float radius = 0.0f;
    bool spotFree = false;
    finder->SetFreeSpotSearch(
        [&](EActor*, kit::Vector& position, float r, int32_t)
        {
            radius = r;
            if (spotFree)
                position = kit::Vector(-450.0f, 30.0f, 0.0f);
            return spotFree;
        });

    mPuller->UpdateTrain();
    EXPECT_FLOAT_EQ(radius, 50.0f);
    ExpectAt(*wagon, -500.0f, 0.0f, 0.0f);
    EXPECT_FALSE(wagon->mKinematic);

    spotFree = true;
    mPuller->UpdateTrain();
    ExpectAt(*wagon, -450.0f, 30.0f, 0.0f);
    EXPECT_TRUE(wagon->mKinematic);
}

TEST_F(VehicleTrainTest, TheStartSampleOnlyPlaysWithoutAHandleThenTheLoopFollows)
{
    EObject* wagon = AddWagon(-500.0f);
    ASSERT_TRUE(mPuller->CoupleWagon(wagon));

    mPuller->UpdateTrain();
    const int32_t start = mPuller->mTrainSound;
    ASSERT_GE(start, 0);
    EXPECT_FALSE(EGameSound::IsNetworkHandle(start));
    EXPECT_TRUE(Attached(*mPuller, start));

    // while it plays nothing else starts
    Playing(start);
    mPuller->UpdateTrain();
    EXPECT_EQ(mPuller->mTrainSound, start);

    // it ended: the running loop takes over
    AHelper::GetInstance()->EndSample(start);
    mPuller->UpdateTrain();
    const int32_t loop = mPuller->mTrainSound;
    EXPECT_NE(loop, start);
    EXPECT_FALSE(EGameSound::IsNetworkHandle(loop));
    EXPECT_TRUE(Attached(*mPuller, loop));

    // standing: the sample stops here, the handle stays
    Playing(loop);
    mPuller->SetMoving(false);
    mPuller->UpdateTrain();
    EXPECT_FALSE(Plays(loop));
    EXPECT_EQ(mPuller->mTrainSound, loop);
    // and the next start goes on with the loop at once
    mPuller->SetMoving(true);
    mPuller->UpdateTrain();
    EXPECT_NE(mPuller->mTrainSound, loop);
    EXPECT_TRUE(Attached(*mPuller, mPuller->mTrainSound));
}

TEST_F(VehicleTrainTest, AWagonOnFireStopsTheWholeTrainWithTheBrakingSound)
{
    EObject* first = AddWagon(-500.0f);
    EObject* second = AddWagon(-1000.0f);
    ASSERT_TRUE(mPuller->CoupleWagon(first));
    ASSERT_TRUE(mPuller->CoupleWagon(second));
    mPuller->UpdateTrain();
    const int32_t running = mPuller->mTrainSound;
    Playing(running);

    // the first wagon burns: the loop ends there, the second is not moved
    first->SetBurning(true);
    mPuller->SetPosition(kit::Vector(100.0f, 0.0f, 0.0f));
    mPuller->UpdateTrain();
    ExpectAt(*first, -400.0f, 0.0f, 0.0f);
    ExpectAt(*second, -1000.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(mPuller->mPathTargetSpeed, 0.0f);
    EXPECT_FLOAT_EQ(mPuller->mPathSpeedStep, 0.5f);
    EXPECT_FALSE(Plays(running));
    EXPECT_FALSE(Attached(*mPuller, running));
    const int32_t braking = mPuller->mTrainSound;
    EXPECT_NE(braking, running);
    EXPECT_TRUE(EGameSound::IsNetworkHandle(braking));

    // while the train slows down the braking sound is not started again
    Playing(braking);
    mPuller->UpdateTrain();
    EXPECT_EQ(mPuller->mTrainSound, braking);
    EXPECT_TRUE(Plays(braking));

    // after it, the next start plays the loop at once
    AHelper::GetInstance()->EndSample(braking);
    first->SetBurning(false);
    mPuller->UpdateTrain();
    EXPECT_NE(mPuller->mTrainSound, braking);
    EXPECT_FALSE(EGameSound::IsNetworkHandle(mPuller->mTrainSound));
}

TEST_F(VehicleTrainTest, ABurningPullerStopsWithoutMovingItsWagon)
{
    EObject* wagon = AddWagon(-500.0f);
    ASSERT_TRUE(mPuller->CoupleWagon(wagon));
    mPuller->SetBurning(true);
    mPuller->SetPosition(kit::Vector(100.0f, 0.0f, 0.0f));
    mPuller->UpdateTrain();
    ExpectAt(*wagon, -500.0f, 0.0f, 0.0f);
    EXPECT_TRUE(EGameSound::IsNetworkHandle(mPuller->mTrainSound));
    EXPECT_FLOAT_EQ(mPuller->mPathSpeedStep, 0.5f);

    // a train without wagons does nothing at all
    EVehicle* lone = new EVehicle();
    ASSERT_EQ(mScene->AddActor(lone, false), lone);
    lone->SetMoving(true);
    lone->SetBurning(true);
    lone->UpdateTrain();
    EXPECT_EQ(lone->mTrainSound, -1);
}
