// The recovery crane: its parts, the joints and their limits, the pose, the
// rope lines, the held load, the idle update and its motor, the save record
// and the network state.

#include "CraneTest.h"
#include "ArchiveCuts.h"

#include "game/actions/EActionList.h"
#include "game/controller/GameQueries.h"
#include "game/sound/EGameSound.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitMeshBuffer.h"

#include <cmath>
#include <cstring>

using cranetest::CraneTest;
using cranetest::kParts;

namespace
{

// Save records here are read at the current archive version.
constexpr int32_t kReadVersion = 291;
// Rewinds a written archive into one that can be read at kReadVersion, so the round trips below
// load the way a current save does.
std::unique_ptr<EMemoryArchive> Readable(EMemoryArchive& written)
{
    return archivecuts::Readable(written, kReadVersion);
}
// Gives a readable copy that ends after the given number of bits, used to show what a truncated
// record does to the crane reading it.
std::unique_ptr<EMemoryArchive> Cut(EMemoryArchive& written, int32_t bits)
{
    return archivecuts::Cut(written, bits, kReadVersion);
}

constexpr float kEpsilon = 0.01f;

void ExpectNear(const kit::Vector& actual, const kit::Vector& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kEpsilon) << what;
    EXPECT_NEAR(actual.y, expected.y, kEpsilon) << what;
    EXPECT_NEAR(actual.z, expected.z, kEpsilon) << what;
}

// A rope vertex's position and colour.
kit::Vector RopeVertex(const kit::MeshBuffer& mesh, int32_t index, uint8_t colour[4])
{
    // A rope vertex takes 16 bytes: 12 for the position, then 4 for the colour. The colour of
    // vertex 2 therefore starts at byte 2 * 16 + 12 = 44.
    const uint8_t* bytes = mesh.GetVertexData() + index * 16;
    std::memcpy(colour, bytes + 12, 4);
    return mesh.GetVertexPosition(index);
}

} // namespace

// ---- Parts ----

TEST_F(CraneTest, ThePartsComeFromTheChildrenAndOnlyTheBaseJoinsThePartList)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFCrane& crane = Crane(truck);
    ASSERT_TRUE(crane.HasAllParts());
    EXPECT_FLOAT_EQ(crane.mArmLength, 400.0f);
    EXPECT_FLOAT_EQ(crane.mArm2Length, 100.0f);
    EXPECT_FLOAT_EQ(crane.mArm3Length, 100.0f);
    EXPECT_FLOAT_EQ(crane.mArm4Length, 100.0f);
    EXPECT_FLOAT_EQ(crane.mHookLength, 20.0f);
    EXPECT_FLOAT_EQ(crane.GetMaxExtension(), 250.0f);
    // The two limits split the telescope's 0 to 250 into three stages: below 70 a step moves only
    // arm2, from there up to 160 arm2 and arm3, and beyond that all three sections.
    EXPECT_FLOAT_EQ(crane.GetFirstStageLimit(), 70.0f);
    EXPECT_FLOAT_EQ(crane.GetSecondStageLimit(), 160.0f);
    ASSERT_EQ(crane.GetParts().size(), 1u);
    EXPECT_EQ(crane.GetParts().front(), crane.GetBase());
    // arm - base; the sections from the arm; the hook from arm2
    ExpectNear(crane.mArmOffset, kit::Vector(0.0f, 0.0f, 50.0f), "arm");
    ExpectNear(crane.mArm2Offset, kit::Vector(10.0f, 0.0f, 0.0f), "arm2");
    ExpectNear(crane.mArm3Offset, kit::Vector(20.0f, 0.0f, 0.0f), "arm3");
    ExpectNear(crane.mArm4Offset, kit::Vector(30.0f, 0.0f, 0.0f), "arm4");
    // Adding the offsets up gives the hook's rest height used throughout these tests: base 300,
    // arm 50 above it, hook 20 below arm2, so 330.
    ExpectNear(crane.mHookOffset, kit::Vector(400.0f, 0.0f, -20.0f), "hook");
    EXPECT_EQ(crane.mLoadId, -1);
    // the part entities pick the vehicle
    EXPECT_EQ(crane.GetHook()->GetEntity()->GetUserData(),
              static_cast<void*>(static_cast<EGenericObject*>(truck)));
}

// Takes away one child at a time and expects the whole crane to be inert. Each step must still
// answer true, because callers repeat a step until it does; mBlocked then tells them that the step
// ended without doing its work.
TEST_F(CraneTest, ATruckMissingAChildGetsAnInertCraneWhoseStepsEndAtOnce)
{
    for (const cranetest::PartSpec& missing : kParts)
    {
        SCOPED_TRACE(Narrow16(missing.name));
        EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f), missing.name);
        ASSERT_NE(truck, nullptr);
        EVFCrane& crane = Crane(truck);
        EXPECT_FALSE(crane.Init());
        // The parts are all or nothing: although only one child is missing, the other five are not
        // kept either, so no code has to cope with half a crane.
        for (EObject* part : {crane.GetArm(), crane.GetArm2(), crane.GetArm3(), crane.GetArm4(),
                              crane.GetBase(), crane.GetHook()})
            EXPECT_EQ(part, nullptr);
        EXPECT_TRUE(crane.GetParts().empty());

        EObject* load = AddLoad(kit::Vector(300.0f, 300.0f, 0.0f));
        kit::Vector point(300.0f, 300.0f, 0.0f);
        // The lambdas capture this round's crane, load and point by reference, so the array has to
        // be built inside the loop.
        const std::function<bool()> steps[] = {
            [&] { return crane.AimAt(load, false); },
            [&] { return crane.LowerHookTo(10.0f); },
            [&] { return crane.LiftStep(500.0f); },
            [&] { return crane.MoveLoadTo(point); },
            [&] { return crane.LowerLoad(); },
            [&] { return crane.PrepareStow(); },
            [&] { return crane.Stow(); },
        };
        for (const auto& step : steps)
        {
            // Cleared before each step so that the 1 checked afterwards was set by this step and
            // is not left over from the one before.
            crane.mBlocked = 0;
            EXPECT_TRUE(step());
            EXPECT_EQ(crane.mBlocked, 1);
            EXPECT_EQ(crane.mBusy, 0);
        }
        kit::Vector out;
        EXPECT_FALSE(crane.CanReachFrom(kit::Vector(0.0f, 0.0f, 0.0f), point));
        EXPECT_FALSE(crane.CanReachObject(kit::Vector(0.0f, 0.0f, 0.0f), load));
        EXPECT_FALSE(crane.GetTargetHeight(1, load, out));
        EXPECT_FALSE(crane.FindCranePosition(point, load));
        EXPECT_FALSE(crane.CheckLoadPlacement(point));
        // with nothing to stow it may drive
        EXPECT_TRUE(crane.IsReadyToDrive());
        // Update answers true even without parts, so an incomplete crane is not reported as a
        // failure of its truck.
        EXPECT_TRUE(crane.Update());
        mScene->RemoveActor(truck);
        mScene->RemoveActor(load);
    }
}

// ---- Joints ----

TEST_F(CraneTest, TheTelescopeMovesTheSectionsOfTheStageItStartsInAndTheJointsStopAtTheirLimits)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFCrane& crane = Crane(truck);
    // The rest offsets are kept because Extend changes the section offsets in place; the table
    // below gives distances from these values.
    const float arm2 = crane.mArm2Offset.x;
    const float arm3 = crane.mArm3Offset.x;
    const float arm4 = crane.mArm4Offset.x;
    struct Step
    {
        float delta;
        float extension;
        // how far each section has moved from its rest offset
        float moved2, moved3, moved4;
    };
    // The rows build on each other and cannot be reordered. The stage is chosen from the extension
    // before the step and then applies to the whole step. From 250, a step of -100 moves all three
    // sections, leaving arm4 at 90 - 100 = -10. The next step starts at 150, in the second stage,
    // and is cut from -200 to -150: arm3 goes from 79 to -71 while arm4 stays at -10. An extension
    // of 0 therefore does not mean that the sections are back at their rest offsets.
    const Step steps[] = {
        {69.0f, 69.0f, 69.0f, 0.0f, 0.0f},
        // at 69 the step stays in the first stage and passes its limit
        {2.0f, 71.0f, 71.0f, 0.0f, 0.0f},
        {2.0f, 73.0f, 73.0f, 2.0f, 0.0f},
        {87.0f, 160.0f, 160.0f, 89.0f, 0.0f},
        {89.0f, 249.0f, 249.0f, 178.0f, 89.0f},
        // stops at Emax
        {2.0f, 250.0f, 250.0f, 179.0f, 90.0f},
        {2.0f, 250.0f, 250.0f, 179.0f, 90.0f},
        // coming back from the top: all three
        {-100.0f, 150.0f, 150.0f, 79.0f, -10.0f},
        // in the second stage the step stops at 0
        {-200.0f, 0.0f, 0.0f, -71.0f, -10.0f},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.extension);
        crane.Extend(step.delta);
        EXPECT_FLOAT_EQ(crane.mExtension, step.extension);
        EXPECT_FLOAT_EQ(crane.mArm2Offset.x - arm2, step.moved2);
        EXPECT_FLOAT_EQ(crane.mArm3Offset.x - arm3, step.moved3);
        EXPECT_FLOAT_EQ(crane.mArm4Offset.x - arm4, step.moved4);
    }
    // Extend(-5) at 3 in the first stage stops at 0
    crane.Extend(3.0f);
    crane.Extend(-5.0f);
    EXPECT_FLOAT_EQ(crane.mExtension, 0.0f);

    // Pitch runs from -60, boom raised, to 0, boom level. The calls ask for -100, 58 and 5, but
    // only -60, 58 and 2 are applied. These add up to 0, which is why the boom matrix must be the
    // identity again; had it taken the requested angles it would be left tilted by 37 degrees.
    crane.RotatePitch(-100.0f);
    EXPECT_FLOAT_EQ(crane.mPitch, -60.0f);
    crane.RotatePitch(58.0f);
    EXPECT_FLOAT_EQ(crane.mPitch, -2.0f);
    crane.RotatePitch(5.0f);
    EXPECT_FLOAT_EQ(crane.mPitch, 0.0f);
    // the boom matrix took exactly the applied changes
    EXPECT_TRUE(crane.mBoom.IsNear(kit::Matrix3(), 0.0001f));

    // Yaw has no limit and is not wrapped: 400 stays 400 instead of becoming 40.
    crane.RotateYaw(400.0f);
    EXPECT_FLOAT_EQ(crane.mYaw, 400.0f);

    // Rope let out counts as negative, within -2000 to 0. Moving by 10 from -4 would give 6 and is
    // held at 0, the rope fully in.
    crane.MoveRope(-4.0f);
    crane.MoveRope(10.0f);
    EXPECT_FLOAT_EQ(crane.mRope, 0.0f);
    crane.MoveRope(-5000.0f);
    EXPECT_FLOAT_EQ(crane.mRope, -2000.0f);
    // A retract step takes in at most 4 and answers true once the rope is in: -10 becomes -6 with
    // false, while -3 ends at exactly 0, not at 1.
    crane.mRope = -10.0f;
    EXPECT_FALSE(crane.RetractRopeStep());
    EXPECT_FLOAT_EQ(crane.mRope, -6.0f);
    crane.mRope = -3.0f;
    EXPECT_TRUE(crane.RetractRopeStep());
    EXPECT_FLOAT_EQ(crane.mRope, 0.0f);
}

// ---- Pose and ropes ----

TEST_F(CraneTest, ThePoseRaisesTheBoomAboutItsPivotAndHangsTheHookUpright)
{
    // A truck away from the origin shows that the pose is built from the vehicle's position and
    // not just from the offsets.
    const kit::Vector at(1000.0f, 500.0f, 0.0f);
    EVehicle* truck = AddTruck(at);
    ASSERT_NE(truck, nullptr);
    EVFCrane& crane = Crane(truck);
    crane.PlaceParts();
    // at rest every part stands at its child's place; the hook as well
    ExpectNear(crane.GetBase()->GetPosition(), at + kParts[0].rest, "base");
    ExpectNear(crane.GetArm()->GetPosition(), at + kParts[1].rest, "arm");
    ExpectNear(crane.GetArm4()->GetPosition(), at + kParts[4].rest, "arm4");
    ExpectNear(crane.GetHook()->GetPosition(), at + kParts[5].rest, "hook");

    // The joint calls only change the crane's state; the parts keep their old positions until
    // PlaceParts runs. A negative pitch raises the boom.
    crane.RotatePitch(-30.0f);
    crane.MoveRope(-100.0f);
    crane.PlaceParts();
    // the arm's offset from the base turns with the boom
    const kit::Vector pivot = crane.GetArm()->GetPosition();
    ExpectNear(pivot, at + kParts[0].rest + crane.GetArm()->GetRotation() * kit::Vector(0.0f, 0.0f, 50.0f),
               "pivot");
    // Raised by 30 degrees, the arm's offset of 50 straight up leans backwards by 50 * sin(30) =
    // 25, which moves the pivot from 150 to 175 behind the truck's position.
    EXPECT_NEAR(pivot.x, at.x - 150.0f - 25.0f, kEpsilon);
    // arm2 stays 10 from the pivot, now 30 degrees up
    const kit::Vector arm2 = crane.GetArm2()->GetPosition() - pivot;
    EXPECT_NEAR(arm2.Length(), 10.0f, kEpsilon);
    EXPECT_NEAR(arm2.z, 5.0f, kEpsilon);
    // the hook point moved back by 30 / 1.5 along the boom and hangs 100
    // below it
    const kit::Vector along(380.0f, 0.0f, -20.0f);
    const kit::Vector boomUp = crane.GetArm()->GetRotation() * along;
    // The rope's 100 is added after the rotation, in world axes, so the hook hangs straight down
    // however steep the boom is.
    ExpectNear(crane.GetHook()->GetPosition(),
               crane.GetArm2()->GetPosition() + boomUp + kit::Vector(0.0f, 0.0f, -100.0f), "hook");
    const kit::Matrix3& hook = crane.GetHook()->GetRotation();
    ExpectNear(hook.Column(2), kit::Vector(0.0f, 0.0f, 1.0f), "hook upright");
    ExpectNear(crane.GetArm()->GetRotation().Column(0),
               kit::Vector(std::cos(30.0f / 57.29578f), 0.0f, std::sin(30.0f / 57.29578f)), "boom");

    // slewing turns the superstructure and the hook's heading
    crane.RotateYaw(90.0f);
    // With the boom still raised, the hook takes over only the slewing: its x axis turns to world
    // y, while its z axis stays vertical.
    crane.PlaceParts();
    EXPECT_NEAR(crane.GetCurrentHeading(), 90.0f, 0.01f);
    ExpectNear(crane.GetHook()->GetRotation().Column(0), kit::Vector(0.0f, 1.0f, 0.0f), "hook heading");
    ExpectNear(crane.GetHook()->GetRotation().Column(2), kit::Vector(0.0f, 0.0f, 1.0f), "still upright");
}

TEST_F(CraneTest, TheRopesHangFromTwoPointsOnTheBoomAndHideWhileTheRopeIsIn)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFCrane& crane = Crane(truck);
    mScene->GetCamera()->SetPosition(kit::Vector(0.0f, -3000.0f, 1000.0f));
    crane.PlaceParts();
    EXPECT_FALSE(crane.IsRopeVisible(0));
    EXPECT_FALSE(crane.IsRopeVisible(1));

    crane.MoveRope(-200.0f);
    crane.PlaceParts();
    // With 200 of rope out the hook hangs at 330 - 200 = 130, the height at which both rope strips
    // have to end.
    const float hookZ = crane.GetHook()->GetPosition().z;
    kit::Vector tops[2];
    for (int32_t rope = 0; rope < 2; ++rope)
    {
        SCOPED_TRACE(rope);
        EXPECT_TRUE(crane.IsRopeVisible(rope));
        const kit::MeshBuffer* mesh = crane.GetRopeBuffer(rope);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->GetPrimitiveType(), kit::PrimitiveType::TriangleStrip);
        uint8_t colour[4] = {};
        const kit::Vector v0 = RopeVertex(*mesh, 0, colour);
        EXPECT_EQ(colour[0], 10);
        EXPECT_EQ(colour[3], 255);
        const kit::Vector v1 = RopeVertex(*mesh, 1, colour);
        const kit::Vector v2 = RopeVertex(*mesh, 2, colour);
        const kit::Vector v3 = RopeVertex(*mesh, 3, colour);
        // 3 wide, from 40 above the anchor (the hook's rest height plus 20
        // at this pose) down to the hook
        EXPECT_NEAR((v1 - v0).Length(), 3.0f, kEpsilon);
        EXPECT_NEAR((v3 - v2).Length(), 3.0f, kEpsilon);
        EXPECT_NEAR(v0.z, 330.0f + 40.0f, kEpsilon);
        EXPECT_NEAR(v2.z, hookZ, kEpsilon);
        // Vertices 0 and 1 form the upper edge of the strip. Their midpoint is the rope's centre
        // line, so the comparison below does not depend on which way the width of 3 points.
        tops[rope] = (v0 + v1) * 0.5f;
    }
    // 15 apart along the boom, the first behind the hook, the second ahead
    EXPECT_NEAR(tops[0].x, crane.GetHook()->GetPosition().x - 8.0f, kEpsilon);
    // The first rope is 8 behind the hook, so 15 further along puts the second 7 ahead of it; the
    // pair is not quite centred.
    EXPECT_NEAR(tops[1].x - tops[0].x, 15.0f, kEpsilon);

    // Asking for 500 with only 200 out stops at 0, and a rope that is fully in hides both strips
    // again.
    crane.MoveRope(500.0f);
    crane.PlaceParts();
    EXPECT_FALSE(crane.IsRopeVisible(0));
    EXPECT_FALSE(crane.IsRopeVisible(1));
}

// ---- The load ----

TEST_F(CraneTest, AHeldLoadFollowsTheHookAndALongOneSwingsIntoLineOverAHundredUpdates)
{
    struct Case
    {
        float x, y;
        bool swings;
        // the heading the load ends with (the base faces 0)
        float heading;
    };
    // Both long loads end with their long side across the base's heading, along world y: the one
    // that is 400 in x by turning to 270, the one that is 400 in y by turning to 0. The nearly
    // square one keeps the 30 degrees it was picked up with.
    const Case cases[] = {
        {400.0f, 120.0f, true, 270.0f},
        {120.0f, 400.0f, true, 0.0f},
        {250.0f, 200.0f, false, 30.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
        ASSERT_NE(truck, nullptr);
        EVFCrane& crane = Crane(truck);
        EObject* load = AddLoad(kit::Vector(300.0f, 400.0f, 0.0f), c.x, c.y);
        load->SetRotation(kit::EulerToMatrix(30.0f, 0.0f, 0.0f));
        // A placement other than free, so the checks can tell that SetLoad switches the load to
        // free and remembers the old value in mLoadPlacement.
        load->SetPlacement(EGenericObject::kPlacementTerrain);
        crane.SetLoad(load);
        EXPECT_EQ(crane.GetLoad(), load);
        EXPECT_TRUE(load->HasFlags(kObjectFlagBlocked));
        EXPECT_EQ(load->GetPlacement(), EGenericObject::kPlacementFree);
        EXPECT_EQ(load->GetContainer(), truck);
        EXPECT_EQ(crane.mLoadPlacement, EGenericObject::kPlacementTerrain);
        // The load's place relative to the hook is fixed when it is picked up. It is compared
        // again after the swing and after the rope has moved.
        const kit::Vector offset = crane.mLoadOffset;

        // Each PlaceParts call advances the swing by one update, so this stops about half way and
        // shows that the load turns gradually instead of jumping.
        for (int32_t k = 0; k < 50; ++k)
            crane.PlaceParts();
        const float halfway = kit::MatrixToEuler(load->GetRotation()).x;
        if (c.swings)
        {
            EXPECT_GT(std::fabs(AngleDifferenceDegrees(halfway, 30.0f)), 5.0f);
        }
        // These bring the total to 110 updates, past the hundred a swing takes, so mAlignProgress
        // must have run out in every case.
        for (int32_t k = 0; k < 60; ++k)
            crane.PlaceParts();
        EXPECT_LE(crane.mAlignProgress, 0.0f);
        const float heading = kit::MatrixToEuler(load->GetRotation()).x;
        // The difference is taken as an angle because a heading just below 360 has to count as
        // close to 0.
        EXPECT_NEAR(AngleDifferenceDegrees(heading, c.heading), 0.0f, 1.5f);

        // the rope lowers the load with the hook
        crane.MoveRope(-50.0f);
        // MoveRope alone does not move the load; PlaceParts lowers the hook first and the load
        // follows.
        crane.PlaceParts();
        ExpectNear(load->GetPosition(), crane.GetHook()->GetPosition() + offset, "follows");
        EXPECT_FLOAT_EQ(load->GetHeightOffset(), load->GetPosition().z);
        // The load is let go before either actor is removed, so no held state is carried into the
        // next case.
        crane.SetLoad(nullptr);
        mScene->RemoveActor(truck);
        mScene->RemoveActor(load);
    }
}

TEST_F(CraneTest, SettingALoadDownRestoresItsPlacementAndLetsItGo)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFCrane& crane = Crane(truck);
    struct Case
    {
        int32_t placement;
        int32_t restored;
    };
    // Physics placement comes back as it was, but a load placed by its lowest corner is released
    // as free.
    for (const Case& c : {Case{EGenericObject::kPlacementPhysics, EGenericObject::kPlacementPhysics},
                          Case{EGenericObject::kPlacementLowestCorner, EGenericObject::kPlacementFree},
                          Case{EGenericObject::kPlacementFree, EGenericObject::kPlacementFree}})
    {
        SCOPED_TRACE(c.placement);
        EObject* load = AddLoad(kit::Vector(300.0f, 400.0f, 0.0f));
        load->SetPlacement(c.placement);
        crane.SetLoad(load);
        // Lets the load hang lower than where it was picked up, so the height checked after the
        // release can only be the hanging one.
        crane.MoveRope(-20.0f);
        crane.PlaceParts();
        const kit::Vector hanging = load->GetPosition();
        const int32_t before = EGameSound::GetInstance()->GetCounter();
        crane.SetLoad(nullptr);
        EXPECT_EQ(crane.mLoadId, -1);
        EXPECT_EQ(load->GetPlacement(), c.restored);
        EXPECT_FALSE(load->HasFlags(kObjectFlagBlocked));
        EXPECT_EQ(load->GetContainer(), nullptr);
        EXPECT_TRUE(truck->GetContainedIds().empty());
        // the drop sound
        EXPECT_EQ(EGameSound::GetInstance()->GetCounter(), before + 1);
        if (c.restored == EGenericObject::kPlacementFree)
        {
            // A free load stays at the height where it was released instead of being put on the
            // ground.
            EXPECT_FLOAT_EQ(load->GetHeightOffset(), hanging.z);
        }
        // All cases share one crane, so the rope goes back to 0 before the next load is picked up.
        crane.MoveRope(20.0f);
        mScene->RemoveActor(load);
    }
}

TEST_F(CraneTest, OnAClientSettingDownOnlyForgetsTheLoad)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFCrane& crane = Crane(truck);
    EObject* load = AddLoad(kit::Vector(300.0f, 400.0f, 0.0f));
    crane.SetLoad(load);
    // Game type 6 makes InClientGame answer true. The load is picked up before the switch, so it
    // is held in full with flag, container and id.
    QOR::Game::GetInstance()->SetGameType(6);
    ASSERT_TRUE(InClientGame());
    crane.SetLoad(nullptr);
    EXPECT_EQ(crane.mLoadId, -1);
    // On a client only the id is cleared: the blocked flag and the container stay as they were
    // while the load was held.
    EXPECT_TRUE(load->HasFlags(kObjectFlagBlocked));
    EXPECT_EQ(load->GetContainer(), truck);
    // The game object is shared by all tests, so its type has to be put back.
    QOR::Game::GetInstance()->SetGameType(0);
}

TEST_F(CraneTest, AVanishedLoadIsDroppedByTheNextUpdate)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFCrane& crane = Crane(truck);
    EObject* load = AddLoad(kit::Vector(300.0f, 400.0f, 0.0f));
    crane.SetLoad(load);
    // The id is read before the removal because the load pointer must not be used afterwards.
    const int32_t id = load->GetId();
    mWorld.Remove(load);
    mScene->RemoveActor(load);
    // The crane refers to its load by id and is not told of the removal. The stale id stays until
    // PlaceParts looks the load up, finds nothing and resets it to -1.
    EXPECT_EQ(crane.mLoadId, id);
    crane.PlaceParts();
    EXPECT_EQ(crane.mLoadId, -1);
    EXPECT_EQ(crane.GetLoad(), nullptr);
}

// ---- The idle update and the motor ----

TEST_F(CraneTest, AnIdleCraneStowsItselfWithItsMotorRunningWhileItMoves)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFCrane& crane = Crane(truck);
    AHelper* audio = AHelper::GetInstance();
    crane.MoveRope(-12.0f);
    crane.Extend(5.0f);
    crane.RotateYaw(2.0f);
    crane.PlaceParts();

    // the first update moves, the second starts the loop
    ASSERT_TRUE(crane.Update());
    // The motor follows the mBusy left by the previous update, so the update that makes the first
    // move does not start it yet.
    EXPECT_EQ(crane.mBusy, 1);
    EXPECT_EQ(crane.mMotorSound, 0);
    // The second update would start the loop, but nothing is started while the audio is suspended.
    // The id stays 0, so the third update can try again.
    audio->Suspend(true);
    ASSERT_TRUE(crane.Update());
    EXPECT_EQ(crane.mMotorSound, 0);
    audio->Suspend(false);
    ASSERT_TRUE(crane.Update());
    const int32_t motor = crane.mMotorSound;
    ASSERT_NE(motor, 0);
    // Marks the loop as playing. The updates that follow must find it active and keep its id
    // instead of starting another one.
    audio->StartSample(motor, truck->GetPosition());
    // The limit of ten updates makes a crane that never settles fail the mBusy check below instead
    // of hanging the test.
    for (int32_t k = 0; k < 10 && crane.mBusy != 0; ++k)
        ASSERT_TRUE(crane.Update());
    EXPECT_EQ(crane.mBusy, 0);
    EXPECT_FLOAT_EQ(crane.mRope, 0.0f);
    EXPECT_FLOAT_EQ(crane.mExtension, 0.0f);
    EXPECT_TRUE(crane.IsReadyToDrive());
    // a playing loop was not started twice; once idle it stops
    EXPECT_EQ(crane.mMotorSound, motor);
    // The update that finished the stowing still ran as busy, so it takes one more, starting idle,
    // to stop the loop.
    ASSERT_TRUE(crane.Update());
    EXPECT_FALSE(audio->IsSampleActive(motor));

    // with a load held the crane stays where it is and idles
    EObject* load = AddLoad(kit::Vector(300.0f, 400.0f, 0.0f));
    crane.SetLoad(load);
    crane.MoveRope(-40.0f);
    // Set by hand to show that an update with a load held clears mBusy, while the rope stays at
    // -40 instead of being drawn in.
    crane.mBusy = 1;
    ASSERT_TRUE(crane.Update());
    EXPECT_FLOAT_EQ(crane.mRope, -40.0f);
    EXPECT_EQ(crane.mBusy, 0);
}

// ---- The save record ----

TEST_F(CraneTest, ASaveBringsBackTheJointsAndAPhysicsPlacedLoadGetsItsPlacementBack)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFCrane& crane = Crane(truck);
    EObject* load = AddLoad(kit::Vector(300.0f, 400.0f, 0.0f), 400.0f, 120.0f);
    load->SetPlacement(EGenericObject::kPlacementPhysics);
    crane.RotateYaw(40.0f);
    crane.RotatePitch(-20.0f);
    crane.Extend(100.0f);
    crane.mInstalled = 1;
    crane.PlaceParts();
    crane.SetLoad(load);
    crane.MoveRope(-60.0f);
    // Ten updates leave the swing of this long load unfinished, so the record has to carry the
    // progress and the rotation reached so far.
    for (int32_t k = 0; k < 10; ++k)
        crane.PlaceParts();

    EMemoryArchive written;
    ASSERT_TRUE(truck->SerializeEquipmentTo(&written));

    // the crane of another truck
    EVehicle* other = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(other, nullptr);
    // Sizes are in bits. One record lacks just its last 8 bits, the other ends after 300, so the
    // reading fails both late and early.
    for (const int32_t bits : {static_cast<int32_t>(written.GetSize()) - 8, 300})
    {
        SCOPED_TRACE(bits);
        auto cut = Cut(written, bits);
        int32_t type = 0;
        // The function type comes before the crane's own record and is read by hand here, because
        // SerializeFrom starts after it. SerializeEquipmentFrom, used further down, takes the
        // whole record including the type.
        ASSERT_EQ(cut->ReadInt(&type), 32);
        EXPECT_EQ(type, EVFCrane::kFunctionType);
        // A record that cannot be read to its end must change nothing. Even the one that is only 8
        // bits short leaves yaw, load and mInstalled at their initial values.
        EXPECT_FALSE(Crane(other).SerializeFrom(cut.get()));
        EXPECT_EQ(Crane(other).mLoadId, -1);
        EXPECT_FLOAT_EQ(Crane(other).mYaw, 0.0f);
        EXPECT_EQ(Crane(other).mInstalled, 0);
    }
    auto readable = Readable(written);
    ASSERT_TRUE(other->SerializeEquipmentFrom(readable.get()));
    EVFCrane& back = Crane(other);
    EXPECT_FLOAT_EQ(back.mYaw, 40.0f);
    EXPECT_FLOAT_EQ(back.mPitch, -20.0f);
    EXPECT_FLOAT_EQ(back.mExtension, 100.0f);
    EXPECT_FLOAT_EQ(back.mRope, -60.0f);
    EXPECT_FLOAT_EQ(back.mArm2Offset.x, crane.mArm2Offset.x);
    EXPECT_FLOAT_EQ(back.mArm3Offset.x, crane.mArm3Offset.x);
    EXPECT_EQ(back.mInstalled, 1);
    EXPECT_TRUE(back.mSlew.IsNear(crane.mSlew, 0.0001f));
    EXPECT_TRUE(back.mBoom.IsNear(crane.mBoom, 0.0001f));
    EXPECT_TRUE(back.mLoadRotation.IsNear(crane.mLoadRotation, 0.0001f));
    EXPECT_FLOAT_EQ(back.mAlignProgress, crane.mAlignProgress);
    EXPECT_EQ(back.mAlignStarted, 1);
    EXPECT_EQ(back.mLoadId, load->GetId());
    // The load itself has been on free placement since it was picked up, so its former placement
    // survives only in the crane's record.
    EXPECT_EQ(back.mLoadPlacement, EGenericObject::kPlacementPhysics);
    // the parts are the crane's own, placed by the next update
    EXPECT_TRUE(back.HasAllParts());

    // the restored crane sets the load down as it was placed before
    crane.mLoadId = -1;
    // Both cranes name the same load after the restore. The first one's id was cleared directly,
    // because calling its SetLoad(nullptr) would have set the load down before the restored crane
    // could.
    back.SetLoad(nullptr);
    EXPECT_EQ(load->GetPlacement(), EGenericObject::kPlacementPhysics);
    EXPECT_FALSE(load->HasFlags(kObjectFlagBlocked));
}

// ---- The network state ----

namespace
{

// Two trucks stand for the two ends of a connection, each with a net copy. The live crane is
// compared with mSent, which holds what was last written, and only differences are sent. The shown
// crane keeps the received joint values in mTarget and moves towards them.
class CraneNetTest : public CraneTest
{
protected:
    void SetUp() override
    {
        CraneTest::SetUp();
        mLive = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
        mShown = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
        ASSERT_NE(mLive, nullptr);
        ASSERT_NE(mShown, nullptr);
        mSent = std::make_unique<EVehicle>();
        mTarget = std::make_unique<EVehicle>();
        for (EVehicle* copy : {mSent.get(), mTarget.get()})
        {
            copy->SetIsNetCopy(true);
            copy->SetFunctionType(EVFCrane::kFunctionType);
            EVFCrane& crane = Crane(copy);
            // The copies are created bare and not through AddTruck, so the section lengths are
            // entered by hand to match the 100 of the real trucks.
            crane.mArm2Length = crane.mArm3Length = crane.mArm4Length = 100.0f;
        }
        mLive->SetNetCopy(mSent.get());
        mShown->SetNetCopy(mTarget.get());
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp has failed, so either truck may still be
        // null. The copies are detached before they are destroyed, so that no truck is left
        // pointing at a deleted one.
        if (mLive != nullptr)
            mLive->SetNetCopy(nullptr);
        if (mShown != nullptr)
            mShown->SetNetCopy(nullptr);
        mSent.reset();
        mTarget.reset();
        CraneTest::TearDown();
    }

    // A message of the live crane read by the shown one.
    void Send()
    {
        // Mode 1 writes the differences and records them in mSent, so sending twice without a
        // change in between has nothing to write the second time.
        EMemoryArchive message;
        Crane(mLive).WriteNetworkState(&message, 1);
        auto readable = Readable(message);
        Crane(mShown).ReadNetworkState(readable.get());
    }

    EVehicle* mLive = nullptr;
    EVehicle* mShown = nullptr;
    std::unique_ptr<EVehicle> mSent;
    std::unique_ptr<EVehicle> mTarget;
};

} // namespace

TEST_F(CraneNetTest, AChangedLoadGoesInEveryWritingModeAndIsSetAtOnce)
{
    EVFCrane& live = Crane(mLive);
    EObject* load = AddLoad(kit::Vector(300.0f, 400.0f, 0.0f));
    EMemoryArchive idle;
    EXPECT_EQ(live.WriteNetworkState(&idle, 0), 0);
    live.SetLoad(load);
    EMemoryArchive probe;
    // Mode 0 only asks and leaves the archive empty. It answers 0 for no difference and 2 when
    // only the load differs; changed joints give 1, as the next test shows.
    EXPECT_EQ(live.WriteNetworkState(&probe, 0), 2);
    EXPECT_EQ(probe.GetSize(), 0);
    // a mode other than 1 writes the identifier as well
    EMemoryArchive other;
    EXPECT_EQ(live.WriteNetworkState(&other, 2), 1);
    // Writing has updated the last-sent copy, so the load no longer counts as changed.
    EXPECT_EQ(Crane(mSent.get()).mLoadId, load->GetId());
    EXPECT_EQ(other.GetSize(), 8 + 32 + 4 * 8);

    // only the load changed: the shown crane holds it at once, the joints
    // stay
    Crane(mSent.get()).mLoadId = -1;
    // The copy's id was set back to -1 because the write above had already marked the load as
    // sent; without that this message would not contain it.
    Send();
    EXPECT_EQ(Crane(mShown).GetLoad(), load);
    EXPECT_FLOAT_EQ(Crane(mShown).mPitch, 0.0f);
    EXPECT_FLOAT_EQ(Crane(mShown).mRope, 0.0f);

    // no difference at all: nothing
    EMemoryArchive quiet;
    EXPECT_EQ(live.WriteNetworkState(&quiet, 1), 0);
    live.SetLoad(nullptr);
    // Letting go is a change of load as well: the id goes back to -1 and the shown crane drops its
    // load with this message.
    Send();
    EXPECT_EQ(Crane(mShown).GetLoad(), nullptr);
}

TEST_F(CraneNetTest, JointsSnapToThePreviousTargetAndInterpolateBetweenMessages)
{
    EVFCrane& live = Crane(mLive);
    EVFCrane& shown = Crane(mShown);
    live.RotatePitch(-20.0f);
    live.RotateYaw(45.0f);
    live.Extend(80.0f);
    live.MoveRope(-300.0f);
    EMemoryArchive probe;
    EXPECT_EQ(live.WriteNetworkState(&probe, 0), 1);
    Send();
    // the first message only stores the targets
    EXPECT_FLOAT_EQ(shown.mPitch, 0.0f);
    EXPECT_FLOAT_EQ(Crane(mTarget.get()).mPitch, -20.0f);
    EXPECT_FLOAT_EQ(Crane(mTarget.get()).mExtension, 80.0f);

    // the interpolation approaches them through the joints
    shown.InterpolateNetworkState();
    // One interpolation call covers part of the way only, so the pitch has to lie strictly between
    // its start and the target of -20.
    EXPECT_LT(shown.mPitch, 0.0f);
    EXPECT_GT(shown.mPitch, -20.0f);
    EXPECT_GT(shown.mYaw, 0.0f);
    EXPECT_LT(shown.mRope, 0.0f);

    // the next message snaps to the previous targets first
    live.RotateYaw(10.0f);
    // The shown crane stays one message behind: it jumps to the 45 of the first message, while the
    // new 45 + 10 = 55 becomes the next target.
    Send();
    EXPECT_FLOAT_EQ(shown.mPitch, -20.0f);
    EXPECT_FLOAT_EQ(shown.mYaw, 45.0f);
    EXPECT_FLOAT_EQ(shown.mExtension, 80.0f);
    EXPECT_FLOAT_EQ(shown.mRope, -300.0f);
    EXPECT_FLOAT_EQ(Crane(mTarget.get()).mYaw, 55.0f);
    // through the joints: the boom matrix and the telescope followed
    EXPECT_TRUE(shown.mBoom.IsNear(live.mBoom, 0.001f));
    EXPECT_FLOAT_EQ(shown.mArm2Offset.x, live.mArm2Offset.x);
    // This holds because both cranes passed 70 within a step that began in the first stage, which
    // moves arm2 alone. Had the interpolation already stopped between 70 and 80, the rest of the
    // way would have moved arm3 too.
    EXPECT_FLOAT_EQ(shown.mArm3Offset.x, live.mArm3Offset.x);
}

TEST_F(CraneNetTest, DeletingTheLastSentCopyLeavesTheLiveLoadHeld)
{
    EVFCrane& live = Crane(mLive);
    EObject* load = AddLoad(kit::Vector(300.0f, 400.0f, 0.0f));
    live.SetLoad(load);
    EMemoryArchive message;
    ASSERT_EQ(live.WriteNetworkState(&message, 1), 1);
    ASSERT_EQ(Crane(mSent.get()).mLoadId, load->GetId());
    // Detached first, so the live truck does not keep a pointer to the copy destroyed next.
    mLive->SetNetCopy(nullptr);
    mSent.reset();
    // The copy carried the same load id, but destroying it must not set the load down: flag and
    // container belong to the live crane's hold.
    EXPECT_EQ(live.GetLoad(), load);
    EXPECT_TRUE(load->HasFlags(kObjectFlagBlocked));
    EXPECT_EQ(load->GetContainer(), mLive);
}
