// Camera flights with their eased fractions, the short way round, the
// pause, flights to camera locations and "transto", camera paths through
// numbered locations, and locations removed or queued twice while flights
// use them.

#include "../SceneTestFixture.h"
#include "game/world/ESceneCamera.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/CommandManager.h"

#include <cmath>

namespace
{

// Mission stub that counts finish notices. Flights and camera paths both report through the same
// callback, so a test reads one counter whichever kind of movement it ran.
class CountingMission : public EMission
{
public:
    bool OnCameraPathFinished() override
    {
        ++mFinished;
        return true;
    }
    int32_t mFinished = 0;
};

class CameraFlightTest : public SceneTest
{
protected:
    ESceneCamera& Camera() { return *mScene->GetCamera(); }

    // Starts the game and installs a fresh counting mission, so the counter begins at 0. Tests
    // that call PoseOf need mGame set, which happens here or by a direct StartGame call in the
    // test.
    CountingMission* StartWithMission()
    {
        mGame = StartGame(0);
        auto* mission = new CountingMission();
        mGame->SetMission(mission);
        return mission;
    }
    // Computes where the camera must stand to look at the point with the given rotation. The
    // distance of -1 asks the game to derive it from the camera's present height and pitch, so the
    // result depends on when this is called: take the expected pose while the camera still stands
    // where the flight or path was set up.
    kit::Vector PoseOf(const kit::Vector& point, const kit::Vector& rotation,
                       kit::Vector* outRotation = nullptr)
    {
        kit::Vector position;
        kit::Vector angles;
        mGame->ComputeCameraPose(point, rotation, -1.0f, position, angles);
        if (outRotation != nullptr)
            *outRotation = angles;
        return position;
    }
    // Compares component by component. A tolerance of 0 demands identical values, which the tests
    // use to show that the camera did not move at all.
    static void ExpectNear(const kit::Vector& a, const kit::Vector& b, float tolerance)
    {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
    // Frames of the step until the camera path ends; at most limit frames.
    int32_t RunPath(float step, int32_t limit)
    {
        int32_t frames = 0;
        // The limit keeps a path that never ends from hanging the test. A result equal to the
        // limit therefore means the path may still be playing, and callers that care check for a
        // smaller value.
        while (mScene->IsCameraPathPlaying() && frames < limit)
        {
            mScene->UpdateCamera(step);
            ++frames;
        }
        return frames;
    }
    static bool Run(const char* line) { return CommandManager::GetInstance()->Execute(BLString(line)); }

    // Stays null in the tests that run in the editor, so PoseOf cannot be used there.
    QOR::Game* mGame = nullptr;
};

// One row of an easing table: at fraction t of the duration, fraction s of the way must be
// covered.
struct EaseCase
{
    float t;
    float s;
};

// Checks one pair of ease shares against its rows. Both shares are fractions of the whole
// duration, and the failure text names t and the shares because all rows fail on the same source
// line.
void ExpectEase(float easeIn, float easeOut, std::initializer_list<EaseCase> cases)
{
    for (const EaseCase& c : cases)
        EXPECT_NEAR(EScene::EaseFraction(c.t, easeIn, easeOut), c.s, 0.0001f)
            << "t " << c.t << " a " << easeIn << " b " << easeOut;
}

TEST_F(CameraFlightTest, EasedFractionTables)
{
    // 4 s with both ends: a = b = 0.2
    ExpectEase(0.2f, 0.2f,
               {{0.0f, 0.0f},
                {0.1f, 0.025f},
                {0.2f, 0.1f},
                {0.5f, 0.5f},
                {0.8f, 0.9f},
                {0.9f, 0.975f},
                {1.0f, 1.0f}});
    // 4 s easing in only: a = 0.2, b = 0
    ExpectEase(0.2f, 0.0f, {{0.1f, 0.025f}, {0.2f, 0.1f}, {0.6f, 0.55f}, {1.0f, 1.0f}});
    // 1.6 s with both ends: a = b = 0.5, one continuous curve
    ExpectEase(0.5f, 0.5f, {{0.0f, 0.0f}, {0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}, {1.0f, 1.0f}});
    // Walks the curve without a middle part in steps of 0.001. Its steepest slope is 2, at the
    // half, so a step gains at most about 0.002 and the bound of 0.0025 leaves room for rounding.
    // Two ramps of a / 2 each would cover only half the way and leave a jump of 0.5 here, which
    // the sparse table could miss.
    float previous = 0.0f;
    for (int32_t i = 1; i <= 1000; ++i)
    {
        const float s = EScene::EaseFraction(static_cast<float>(i) / 1000.0f, 0.5f, 0.5f);
        EXPECT_GE(s, previous);
        EXPECT_LT(s - previous, 0.0025f) << i;
        previous = s;
    }
}

TEST_F(CameraFlightTest, FlightOfFourSecondsFollowsItsTable)
{
    // in the editor the given pose is the flight's pose
    EnterEditor();
    Camera().SetPosition(kit::Vector(0, 0, 0));
    Camera().SetOrientation(0.0f, 0.0f, 0.0f);
    CameraLocation* flight =
        mScene->AddCameraFlight(kit::Vector(1000, 0, 0), kit::Vector(0, 0, 0), 4.0f, true, true);
    // The shares fit 0.8 seconds of easing at an end: 0.8 / 4 = 0.2.
    EXPECT_FLOAT_EQ(flight->mEaseIn, 0.2f);
    EXPECT_FLOAT_EQ(flight->mEaseOut, 0.2f);
    // The flight was made from a bare point, so its record belongs to the queue and not to the
    // list of camera locations.
    EXPECT_TRUE(flight->mOwned);
    EXPECT_TRUE(flight->mSharesExplicit);
    // Steps of 0.4 s are tenths of the flight. The third one, t = 0.3, lies in the even middle:
    // 0.1 + 0.1 / 0.6 * 0.8 = 0.2333 of 1000 units.
    const float expected[] = {25.0f,   100.0f,  233.33f, 366.67f, 500.0f,
                              633.33f, 766.67f, 900.0f,  975.0f,  1000.0f};
    for (float x : expected)
    {
        // The update returns true for the frame that lands on the target as well; only the next
        // call, with nothing left to fly, returns false.
        EXPECT_TRUE(mScene->UpdateCamera(0.4f));
        EXPECT_NEAR(Camera().GetPosition().x, x, 0.05f);
    }
    EXPECT_TRUE(mScene->GetCameraFlights().empty());
    EXPECT_EQ(mScene->GetCurrentCameraFlight(), nullptr);
    EXPECT_FALSE(mScene->UpdateCamera(0.4f));
}

TEST_F(CameraFlightTest, ShortFlightWithBothEndsRunsSmoothlyAndNotifies)
{
    CountingMission* mission = StartWithMission();
    Camera().SetPosition(kit::Vector(0, 0, 2000));
    Camera().SetOrientation(90.0f, 50.0f, 0.0f);
    const kit::Vector point(3000, 1000, 0);
    const kit::Vector rotation(90, 50, 0);
    CameraLocation* flight = mScene->AddCameraFlight(point, rotation, 1.6f, true, true);
    // 0.8 / 1.6 = 0.5 at both ends, so the two eases meet in the middle and the curve without an
    // even part applies.
    EXPECT_FLOAT_EQ(flight->mEaseIn, 0.5f);
    EXPECT_FLOAT_EQ(flight->mEaseOut, 0.5f);
    // Taken before the first update, because the derived distance would follow the camera once it
    // moves.
    const kit::Vector target = PoseOf(point, rotation);
    ExpectNear(flight->mPosition, target, 0.01f);

    float previous = 0.0f;
    for (int32_t frame = 1; frame <= 16; ++frame)
    {
        mScene->UpdateCamera(0.1f);
        // The camera starts at x = 0, so x over the target's x is the covered fraction directly.
        const float covered = Camera().GetPosition().x / target.x;
        EXPECT_GE(covered, previous) << frame;
        // A frame is 1/16 of the duration, and at the steepest slope of 2 that gains about 0.125.
        // The bound of 0.2 passes this but catches a jump in the middle of the flight.
        EXPECT_LT(covered - previous, 0.2f) << frame;
        previous = covered;
    }
    ExpectNear(Camera().GetPosition(), target, 0.01f);
    EXPECT_EQ(mission->mFinished, 1);
}

TEST_F(CameraFlightTest, FlightWithoutDurationEndsAtOnceAtItsTarget)
{
    CountingMission* mission = StartWithMission();
    Camera().SetPosition(kit::Vector(0, 0, 2000));
    for (float duration : {0.0f, -2.0f})
    {
        // Gives the two durations different targets, x = 500 for 0 and x = 1500 for -2, so the
        // second flight cannot pass by finding the camera already in place.
        const kit::Vector point(500.0f * (1.0f - duration), 0, 0);
        mScene->AddCameraFlight(point, kit::Vector(45, 60, 0), duration, true, false);
        // A single short frame must be enough to land, empty the queue and notify the mission,
        // although an ease-in was asked for.
        mScene->UpdateCamera(0.02f);
        ExpectNear(Camera().GetPosition(), PoseOf(point, kit::Vector(45, 60, 0)), 0.01f);
        EXPECT_NEAR(Camera().GetOrientation().x, 45.0f, 0.001f);
        EXPECT_TRUE(mScene->GetCameraFlights().empty());
    }
    EXPECT_EQ(mission->mFinished, 2);
}

TEST_F(CameraFlightTest, AnglesTurnTheShortWayRound)
{
    EnterEditor();
    Camera().SetPosition(kit::Vector(0, 0, 0));
    Camera().SetOrientation(350.0f, 40.0f, 0.0f);
    mScene->AddCameraFlight(kit::Vector(0, 0, 0), kit::Vector(10, 40, 0), 2.0f, false, false);
    mScene->UpdateCamera(1.0f);
    // Halfway from 350 to 10 by the short way is 360. The angle is not wrapped back into 0 to 360
    // during or after the flight, so code reading the orientation must accept values such as 370.
    EXPECT_NEAR(Camera().GetOrientation().x, 360.0f, 0.001f);
    EXPECT_NEAR(Camera().GetOrientation().y, 40.0f, 0.001f);
    mScene->UpdateCamera(1.0f);
    // +20 degrees in all, not -340
    EXPECT_NEAR(Camera().GetOrientation().x, 370.0f, 0.001f);
}

TEST_F(CameraFlightTest, PauseHoldsFlightsButNotCameraPaths)
{
    StartWithMission();
    Camera().SetPosition(kit::Vector(0, 0, 2000));
    Camera().SetOrientation(0.0f, 50.0f, 0.0f);
    mScene->AddCameraFlight(kit::Vector(4000, 0, 0), kit::Vector(0, 50, 0), 2.0f, false, false);
    mScene->UpdateCamera(0.5f);
    const kit::Vector held = Camera().GetPosition();
    // Kept so that the last step of the test runs at the speed set before the pause, whatever the
    // setting holds after Resume.
    const float speed = k7_gamespeed.GetFloat();
    mGame->Pause(false, false);
    mScene->UpdateCamera(0.5f);
    ExpectNear(Camera().GetPosition(), held, 0.0f);

    // a camera path has priority and ignores the pause; the flight waits
    mScene->AddCameraLocation(BLString("tour1"), kit::Vector(0, 3000, 0), kit::Vector(0, 50, 0));
    mScene->PlayCameraPath(BLString("tour"), 1000.0f, 1000.0f);
    mScene->UpdateCamera(0.5f);
    EXPECT_GT(VectorLength(Camera().GetPosition() - held), 100.0f);
    RunPath(0.5f, 100);
    EXPECT_FALSE(mScene->IsCameraPathPlaying());
    // The path did not consume the waiting flight, which is still current. The next update must
    // leave the camera where the path put it, since the pause still holds the flight.
    ASSERT_NE(mScene->GetCurrentCameraFlight(), nullptr);
    const kit::Vector afterPath = Camera().GetPosition();
    mScene->UpdateCamera(0.5f);
    ExpectNear(Camera().GetPosition(), afterPath, 0.0f);
    mGame->Resume();
    k7_gamespeed.SetFloat(speed);
    mScene->UpdateCamera(0.5f);
    EXPECT_GT(VectorLength(Camera().GetPosition() - afterPath), 1.0f);
}

TEST_F(CameraFlightTest, FlightToLocationTakesItsSharesAndUnknownNamesLog)
{
    EnterEditor();
    CameraLocation* harbour =
        mScene->AddCameraLocation(BLString("Harbour"), kit::Vector(100, 200, 300), kit::Vector(10, 20, 0));
    ASSERT_NE(harbour, nullptr);
    // Names are matched without regard to case: the location was added as "Harbour".
    EXPECT_EQ(mScene->FindCameraLocation(BLString("harbour")), harbour);

    mScene->FlyCameraToLocation(BLString("harbour"), 4.0f, true, true);
    ASSERT_EQ(mScene->GetCameraFlights().size(), 1u);
    // The queue holds the location's own record, not a copy, and the flight's duration and shares
    // are written into it. That is why mOwned stays false: the record must survive the end of the
    // flight.
    EXPECT_EQ(mScene->GetCameraFlights().front(), harbour);
    // Flights to locations ease over one second an end, 1 / 4 = 0.25, unlike the 0.2 of a flight
    // of the same length to a bare point.
    EXPECT_FLOAT_EQ(harbour->mEaseIn, 0.25f);
    EXPECT_FLOAT_EQ(harbour->mEaseOut, 0.25f);
    EXPECT_FALSE(harbour->mOwned);
    // the editor flies to the stored pose as it stands
    EXPECT_FLOAT_EQ(harbour->mPosition.z, 300.0f);

    // Drops earlier console output, so the message found below must come from this call.
    mConsole->Forget();
    mScene->FlyCameraToLocation(BLString("nowhere"), 4.0f, true, true);
    EXPECT_TRUE(mConsole->Has("nowhere not found!"));
    EXPECT_EQ(mScene->GetCameraFlights().size(), 1u);

    // Empties the queue first, because a location that is still queued would be flown from a copy
    // and harbour's own fields would keep the old values.
    mScene->ClearCameraFlights();
    EXPECT_TRUE(Run("transto harbour"));
    ASSERT_EQ(mScene->GetCameraFlights().size(), 1u);
    // The command flies for 3 seconds with no ease-in and one second of ease-out, hence 1 / 3.
    EXPECT_FLOAT_EQ(harbour->mDuration, 3.0f);
    EXPECT_NEAR(harbour->mEaseOut, 1.0f / 3.0f, 0.0001f);
    EXPECT_EQ(harbour->mEaseIn, 0.0f);
    // The command counts as executed even when the location is unknown; the unchanged queue is
    // what shows that nothing was started.
    EXPECT_TRUE(Run("transto nowhere"));
    EXPECT_EQ(mScene->GetCameraFlights().size(), 1u);
}

TEST_F(CameraFlightTest, InGameALocationStoresTheComputedCameraPose)
{
    StartWithMission();
    const kit::Vector point(800, 900, 0);
    const kit::Vector rotation(30, 55, 0);
    CameraLocation* harbour = mScene->AddCameraLocation(BLString("harbour"), point, rotation);
    mScene->FlyCameraToLocation(BLString("harbour"), 1.0f, true, true);
    // One second of easing in a flight of one second would give a share of 1 at both ends; each is
    // held to one half so that they do not overlap.
    EXPECT_FLOAT_EQ(harbour->mEaseIn, 0.5f);
    EXPECT_FLOAT_EQ(harbour->mEaseOut, 0.5f);
    // Outside the editor the record's position is replaced by the camera pose that looks at the
    // point, so it no longer holds the coordinates passed in.
    ExpectNear(harbour->mPosition, PoseOf(point, rotation), 0.01f);
}

TEST_F(CameraFlightTest, CameraPathsFindTheirNumberedLocations)
{
    CountingMission* mission = StartWithMission();
    Camera().SetPosition(kit::Vector(0, 0, 2000));
    Camera().SetOrientation(0.0f, 50.0f, 0.0f);
    const kit::Vector rotation(0, 50, 0);
    const kit::Vector intro1(2000, 0, 2000);
    const kit::Vector intro2(4000, 2000, 2000);
    const kit::Vector intro3(6000, 2000, 2000);
    mScene->AddCameraLocation(BLString("intro1"), intro1, rotation);
    mScene->AddCameraLocation(BLString("intro2"), intro2, rotation);
    mScene->AddCameraLocation(BLString("intro3"), intro3, rotation);
    // not part of the series: after a gap, and the bare name beside numbers
    mScene->AddCameraLocation(BLString("intro5"), kit::Vector(-9000, 0, 0), rotation);
    mScene->AddCameraLocation(BLString("intro"), kit::Vector(-9000, 0, 0), rotation);

    mScene->PlayCameraPath(BLString("intro"), 2000.0f, 500.0f);
    // the camera, intro1 to intro3: the start, three midpoints and the end
    const ERouterPath& path = mScene->GetCameraPositionPath();
    // Inner nodes are midpoints between neighbouring markers: start, camera to intro1, intro1 to
    // intro2, intro2 to intro3, end. Node 2 uses the points as given, (3000, 1000, 2000), while
    // the last node is the computed camera pose for intro3.
    ASSERT_EQ(path.GetNodeCount(), 5);
    ExpectNear(path.GetNode(2).mPosition, (intro1 + intro2) * 0.5f, 0.01f);
    const kit::Vector end = PoseOf(intro3, rotation);
    ExpectNear(path.GetNode(4).mPosition, end, 0.01f);
    EXPECT_EQ(mScene->GetCameraLookAtPath().GetNodeCount(), 5);

    // Fewer frames than the limit proves that the path ended by itself.
    EXPECT_LT(RunPath(0.1f, 1000), 1000);
    EXPECT_EQ(mission->mFinished, 1);
    ExpectNear(Camera().GetPosition(), end, 0.01f);
    // The path's nodes are dropped when it finishes, so they have to be inspected before it is
    // run.
    EXPECT_EQ(mScene->GetCameraLookAtPath().GetNodeCount(), 0);

    // with a location number 0 the series starts there
    mScene->AddCameraLocation(BLString("intro0"), kit::Vector(1000, 0, 2000), rotation);
    mScene->PlayCameraPath(BLString("intro"), 2000.0f, 500.0f);
    // One more marker adds one more midpoint, 6 nodes instead of 5.
    EXPECT_EQ(mScene->GetCameraPositionPath().GetNodeCount(), 6);

    // a bare name alone is the only marker: one straight piece
    mScene->AddCameraLocation(BLString("solo"), kit::Vector(3000, 3000, 2000), rotation);
    mScene->PlayCameraPath(BLString("solo"), 2000.0f, 500.0f);
    ASSERT_EQ(mScene->GetCameraPositionPath().GetNodeCount(), 2);
    ExpectNear(mScene->GetCameraPositionPath().GetNode(1).mPosition,
               PoseOf(kit::Vector(3000, 3000, 2000), rotation), 0.01f);

    // no marker at all: the path holds the camera's own point and ends
    mScene->PlayCameraPath(BLString("missing"), 2000.0f, 500.0f);
    ASSERT_EQ(mScene->GetCameraPositionPath().GetNodeCount(), 1);
    // Read only now because the two previous paths were replaced without being run; the check
    // covers just the one notice from the path with a single node.
    const int32_t before = mission->mFinished;
    EXPECT_LT(RunPath(0.1f, 100), 100);
    EXPECT_EQ(mission->mFinished, before + 1);
}

TEST_F(CameraFlightTest, RemovingAFlyingLocationEndsTheFlightWhereTheCameraIs)
{
    CountingMission* mission = StartWithMission();
    Camera().SetPosition(kit::Vector(0, 0, 2000));
    Camera().SetOrientation(0.0f, 50.0f, 0.0f);
    mScene->AddCameraLocation(BLString("harbour"), kit::Vector(5000, 0, 0), kit::Vector(0, 50, 0));
    mScene->AddCameraLocation(BLString("tower"), kit::Vector(0, 5000, 0), kit::Vector(0, 50, 0));
    mScene->FlyCameraToLocation(BLString("harbour"), 4.0f, true, true);
    mScene->FlyCameraToLocation(BLString("tower"), 4.0f, true, true);
    // Starts the flight to harbour, which leaves tower waiting behind it. The two removals below
    // thus meet one running and one queued record.
    mScene->UpdateCamera(1.0f);
    ASSERT_NE(mScene->GetCurrentCameraFlight(), nullptr);

    // a queued location leaves the queue; the running flight goes on
    mScene->RemoveCameraLocation(BLString("tower"));
    EXPECT_EQ(mScene->GetCameraFlights().size(), 1u);
    // Dropping a flight that has not begun does not notify the mission; ending the running one,
    // further down, does so once.
    EXPECT_EQ(mission->mFinished, 0);

    const kit::Vector stopped = Camera().GetPosition();
    mScene->RemoveCameraLocation(BLString("harbour"));
    EXPECT_EQ(mScene->FindCameraLocation(BLString("harbour")), nullptr);
    // The current flight must be cleared together with the location, as the queue used the
    // location's own record and would otherwise point at a removed one.
    EXPECT_EQ(mScene->GetCurrentCameraFlight(), nullptr);
    EXPECT_TRUE(mScene->GetCameraFlights().empty());
    EXPECT_EQ(mission->mFinished, 1);
    mScene->UpdateCamera(1.0f);
    ExpectNear(Camera().GetPosition(), stopped, 0.0f);
    // an unknown name changes nothing
    mScene->RemoveCameraLocation(BLString("harbour"));
}

TEST_F(CameraFlightTest, ALocationQueuedTwiceFliesTwiceFromOwnRecords)
{
    CountingMission* mission = StartWithMission();
    Camera().SetPosition(kit::Vector(0, 0, 2000));
    CameraLocation* harbour =
        mScene->AddCameraLocation(BLString("harbour"), kit::Vector(5000, 0, 0), kit::Vector(0, 50, 0));
    mScene->FlyCameraToLocation(BLString("harbour"), 1.0f, false, false);
    mScene->FlyCameraToLocation(BLString("harbour"), 2.0f, false, false);
    ASSERT_EQ(mScene->GetCameraFlights().size(), 2u);
    // One record can hold only one duration, so the second request gets a copy owned by the queue.
    // The pointer is read before the flights run, since the copy does not outlive its own flight.
    CameraLocation* copy = mScene->GetCameraFlights().back();
    EXPECT_NE(copy, harbour);
    EXPECT_TRUE(copy->mOwned);
    EXPECT_FALSE(harbour->mOwned);
    EXPECT_FLOAT_EQ(harbour->mDuration, 1.0f);
    EXPECT_FLOAT_EQ(copy->mDuration, 2.0f);

    // 40 frames of 0.1 s cover the 1 s and 2 s flights with a second to spare.
    for (int32_t frame = 0; frame < 40; ++frame)
        mScene->UpdateCamera(0.1f);
    EXPECT_EQ(mission->mFinished, 2);
    EXPECT_TRUE(mScene->GetCameraFlights().empty());
    // The finished flight released the queue's copy but left the location itself registered, at
    // the same address.
    EXPECT_EQ(mScene->FindCameraLocation(BLString("harbour")), harbour);

    // queued again while it flies: a copy again; clearing frees the copies
    mScene->FlyCameraToLocation(BLString("harbour"), 1.0f, false, false);
    mScene->UpdateCamera(0.1f);
    mScene->FlyCameraToLocation(BLString("harbour"), 1.0f, false, false);
    EXPECT_NE(mScene->GetCameraFlights().back(), harbour);
    mScene->RemoveCameraLocation(BLString("harbour"));
    // Removing the location ends the flight on its own record, while the queued copy is
    // independent and stays until the scene is cleared.
    EXPECT_EQ(mScene->GetCameraFlights().size(), 1u);
    mScene->Clear();
    EXPECT_TRUE(mScene->GetCameraFlights().empty());
    EXPECT_EQ(mScene->GetCameraLocations().GetCount(), 0);
}

TEST_F(CameraFlightTest, CameraPoseTakesItsDistanceFromTheGroundAlongTheView)
{
    mGame = StartGame(0);
    k7_mincamz.SetText("1800");
    k7_maxcamz.SetText("3400");
    // No ground along the view: the height above the ground ahead over the
    // sine of the pitch, 2000 / sin 30 = 4000, held to the height settings.
    Camera().SetPosition(kit::Vector(0, 0, 2000));
    // This pitch also holds for the second case below; PoseOf reads the height and pitch of the
    // camera, not the pitch of the requested rotation, to find the distance.
    Camera().SetOrientation(0, 30, 0);
    kit::Vector rotation;
    const kit::Vector steep = PoseOf(kit::Vector(0, 0, 0), kit::Vector(0, 50, 0), &rotation);
    const float radians = 50.0f * kit::kDegToRad;
    // The camera stands back from the point against the view: with 3400 units at 50 degrees that
    // is about x = -2185 and z = 2605. The limits thus act on the distance, not on the resulting
    // height.
    EXPECT_NEAR(steep.x, -3400.0f * std::cos(radians), 0.1f);
    EXPECT_NEAR(steep.z, 3400.0f * std::sin(radians), 0.1f);
    EXPECT_FLOAT_EQ(rotation.y, 50.0f);
    Camera().SetPosition(kit::Vector(0, 0, 800));
    // 800 / sin 30 = 1600 is raised to the minimum of 1800. Looking straight down puts the whole
    // distance into z.
    EXPECT_NEAR(PoseOf(kit::Vector(0, 0, 0), kit::Vector(0, 90, 0)).z, 1800.0f, 0.1f);
    // A distance given is kept.
    kit::Vector position;
    // 1000 lies below the minimum of 1800, so this shows that the limits apply to a derived
    // distance and not to one passed in.
    mGame->ComputeCameraPose(kit::Vector(0, 0, 0), kit::Vector(0, 90, 0), 1000.0f, position, rotation);
    EXPECT_NEAR(position.z, 1000.0f, 0.1f);
}

} // namespace
