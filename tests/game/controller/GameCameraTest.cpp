/*
 * Drives the game camera through keys, mouse position, orbit, zoom and unit jumps, and checks
 * where it ends up, frame by frame. Key handlers only change a shared camera input record;
 * UpdateCamera then turns that record, the scroll flags from the mouse and any running jump into
 * movement, so tests set up input first and call it afterwards. Input record, hooks, settings and
 * input devices are global, which is why SetUp and TearDown put them into a known state around
 * each test. Expected numbers follow from a 1024 by 768 view and the speeds and limits set here.
 */
#include "../SceneTestFixture.h"
#include "audio/AEnvironment.h"
#include "audio/AudioInit.h"
#include "game/controller/CameraControl.h"
#include "game/controller/SessionHooks.h"
#include "game/map/ESpawnPoint.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/ESceneCamera.h"
#include "game/world/WorldSettings.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitInput.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

using QOR::CameraKey;
using QOR::Game;
using QOR::GetCameraInput;

// Radians per degree: multiplying by it gives radians, dividing by it gives degrees, so 0.3 / kDeg
// is about 17.19.
constexpr float kDeg = 3.14159265f / 180.0f;

// Holds a running game with its scene camera and offers helpers to place the camera, the mouse,
// vehicles and spawn points. The keyboard and mouse are not initialised in SetUp; tests that need
// them do it themselves.
class GameCameraTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Kept from before the game starts, so that TearDown can put back the speed this test
        // found.
        mSpeed = k7_gamespeed.GetFloat();
        QOR::ResetCameraInput();
        QOR::SetScrollCounter(0);
        mGame = StartGame(0);
        mCamera = mScene->GetCamera();
        ASSERT_NE(mCamera, nullptr);
        // The size fixes what counts as a screen edge, such as x = 1023 on the right, and how many
        // pixels of mouse movement make a radian of orbit.
        kit::GetMainRenderContext().SetSize(1024, 768);
        k7_freecamera.SetBool(false);
        k7_difficulty.SetInt(1);
        // These two texts are the zoom range with the free camera off: the view distance is held
        // between 1800 and 3400. PlaceCamera is mostly called with 2500, which leaves room both
        // ways.
        k7_mincamz.SetText("1800");
        k7_maxcamz.SetText("3400");
        CameraMoveEnabled = CameraZoomEnabled = CameraRotateEnabled = CameraEntryEnabled = true;
    }
    void TearDown() override
    {
        kit::GetInputDeviceManager().GetMouse().Reset();
        kit::GetInputDeviceManager().GetMouse().DeInit();
        kit::GetInputDeviceManager().GetKeyboard().DeInit();
        // Some tests install lambdas that hold references to their own local vectors. Those are
        // gone once the test body ends, so the hooks must not outlive it.
        QOR::GetCameraHooks() = QOR::CameraHooks();
        GetSessionHooks() = SessionHooks();
        QOR::ResetCameraInput();
        k7_freecamera.SetBool(false);
        k7_difficulty.SetInt(1);
        // a pause the test leaves standing must not slow the tests after it
        k7_gamespeed.SetFloat(mSpeed);
        SceneTest::TearDown();
    }

    // The camera looks at the point from the distance, the given degrees
    // from the vertical.
    void PlaceCamera(const kit::Vector& target, float fromVertical, float yaw, float distance)
    {
        // The camera's pitch counts from the horizontal, hence the subtraction: 40 degrees from
        // the vertical become a pitch of 50. LookAt comes last, when angle and distance are
        // already set.
        mCamera->SetOrientation(yaw, 90.0f - fromVertical, 0.0f);
        mCamera->SetViewDistance(distance);
        mCamera->LookAt(target);
    }
    float AngleFromVertical() const
    {
        const kit::Vector offset = mCamera->GetPosition() - mCamera->GetLookAtPoint();
        // The offset runs from the point looked at up to the camera. Directly above, z equals the
        // length and the angle is acos(1) = 0; at the same height it is 90. The view distance must
        // not be zero, since it is the divisor.
        return std::acos(offset.z / offset.Length()) / kDeg;
    }
    static kit::Mouse& Mouse() { return kit::GetInputDeviceManager().GetMouse(); }
    static void MouseAt(float x, float y)
    {
        // The mouse is initialised before it gets a position. Later moves within a test call
        // SetPosition alone.
        Mouse().Init(0, false, false);
        Mouse().SetPosition(x, y);
    }
    // Several simulation ticks, so that the smoothing runs.
    void RunClock(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            mGame->GetClock().Tick();
    }

    EVehicle* AddVehicle(const kit::Vector& at, bool commandable = true)
    {
        // The vehicle's place is given only by extending its bounding box to the point, and the
        // jump tests expect the camera to arrive there. With commandable set to false it is a
        // vehicle the jumps must pass over.
        auto* vehicle = new EVehicle();
        vehicle->SetFunctionType(1);
        vehicle->mCommandable = commandable;
        vehicle->ExtendBoundingBox(at);
        mScene->AddActor(vehicle, false);
        return vehicle;
    }
    ESpawnPoint* AddSpawnPoint(const kit::Vector& at, int32_t kind = ESpawnPoint::kKindRoad)
    {
        auto* point = new ESpawnPoint();
        point->SetPositionRaw(at);
        point->mKind = kind;
        // The radius decides which vehicles count as standing at the point: one at (6100, 100) is
        // about 141 units from (6000, 0) and so lies within 300.
        point->mRadius = 300.0f;
        mScene->AddActor(point, false);
        return point;
    }
    void SetSquareBoundary(float half)
    {
        // The four corners go round the origin in order, giving a square with edges at plus and
        // minus half. The points are added to the scene's own boundary, so one call per test is
        // meant.
        EPolygon& area = mScene->GetMapBoundary();
        area.AddPoint(-half, -half, 0.0f, false);
        area.AddPoint(half, -half, 0.0f, false);
        area.AddPoint(half, half, 0.0f, false);
        area.AddPoint(-half, half, 0.0f, false);
    }

    Game* mGame = nullptr;
    ESceneCamera* mCamera = nullptr;
    float mSpeed = 1.0f;
};

// ---- camera keys

TEST_F(GameCameraTest, RotationKeyMovesHeldDirectionBetweenMovingAndRotating)
{
    QOR::OnCameraDirectionKey(CameraKey::kRight, 1.0f);
    // Taken by value, so it keeps the state before the toggles while GetCameraInput goes on
    // changing.
    const QOR::CameraInput before = GetCameraInput();
    EXPECT_EQ(before.mKeyFlags, 1);

    QOR::OnCameraToggleRotate(1.0f);
    // The held direction moves from bit 1 to the same place four bits higher, 0x10. Its move share
    // of -3000 is taken back by adding 3000, and a rotation share of 1400 comes in its place.
    EXPECT_EQ(GetCameraInput().mKeyFlags, 0x10);
    EXPECT_FLOAT_EQ(GetCameraInput().mMoveY, before.mMoveY + 3000.0f);
    EXPECT_FLOAT_EQ(GetCameraInput().mRotateSpeed, before.mRotateSpeed + 1400.0f);

    QOR::OnCameraToggleRotate(-1.0f);
    EXPECT_EQ(GetCameraInput().mKeyFlags, 1);
    EXPECT_FLOAT_EQ(GetCameraInput().mMoveY, before.mMoveY);
    EXPECT_FLOAT_EQ(GetCameraInput().mRotateSpeed, before.mRotateSpeed);
    EXPECT_FALSE(GetCameraInput().mRotateMode);

    // Released while rotating: the rotation stops, nothing is left over.
    QOR::OnCameraToggleRotate(1.0f);
    // The right key is still held from above. Its release comes in rotate mode and must remove the
    // rotation share; taking back the move share instead would leave speeds standing after the
    // mode ends.
    QOR::OnCameraDirectionKey(CameraKey::kRight, -1.0f);
    QOR::OnCameraToggleRotate(-1.0f);
    EXPECT_EQ(GetCameraInput().mKeyFlags, 0);
    EXPECT_FLOAT_EQ(GetCameraInput().mRotateSpeed, 0.0f);
    EXPECT_FLOAT_EQ(GetCameraInput().mMoveY, 0.0f);
}

TEST_F(GameCameraTest, DirectionKeysMoveAlongAndAcrossTheHeading)
{
    struct Row
    {
        CameraKey key;
        float moveX;
        float moveY;
        uint16_t bit;
    };
    // Up and down act on X, along the heading, and right and left on Y, across it, with right
    // being negative. The bits 1, 2, 4 and 8 are the flags each key sets while held.
    const Row rows[] = {
        {CameraKey::kRight, 0.0f, -3000.0f, 1},
        {CameraKey::kLeft, 0.0f, 3000.0f, 2},
        {CameraKey::kUp, 3000.0f, 0.0f, 4},
        {CameraKey::kDown, -3000.0f, 0.0f, 8},
    };
    for (const Row& row : rows)
    {
        // Speeds add up from key to key, so each row starts from an empty record.
        QOR::ResetCameraInput();
        QOR::OnCameraDirectionKey(row.key, 1.0f);
        EXPECT_FLOAT_EQ(GetCameraInput().mMoveX, row.moveX);
        EXPECT_FLOAT_EQ(GetCameraInput().mMoveY, row.moveY);
        EXPECT_EQ(GetCameraInput().mKeyFlags, row.bit);
        QOR::OnCameraDirectionKey(row.key, -1.0f);
        EXPECT_FLOAT_EQ(GetCameraInput().mMoveX, 0.0f);
        EXPECT_FLOAT_EQ(GetCameraInput().mMoveY, 0.0f);
        EXPECT_EQ(GetCameraInput().mKeyFlags, 0);
    }
}

TEST_F(GameCameraTest, KeyValueBelowOneChangesNothing)
{
    // A press needs a value of at least 1 and a release one of at most -1; anything between, such
    // as 0.5 or -0.5, changes neither speeds nor flags nor the mode.
    QOR::OnCameraDirectionKey(CameraKey::kRight, 0.5f);
    QOR::OnCameraDirectionKey(CameraKey::kUp, -0.5f);
    QOR::OnCameraZoomIn(0.5f);
    QOR::OnCameraZoomOut(-0.5f);
    QOR::OnCameraToggleRotate(0.5f);
    QOR::OnCameraToggleRotate(-0.5f);
    // A reference this time, so the zoom checks further down see what the later calls change.
    const QOR::CameraInput& input = GetCameraInput();
    EXPECT_EQ(input.mKeyFlags, 0);
    EXPECT_FALSE(input.mRotateMode);
    EXPECT_FLOAT_EQ(input.mMoveX, 0.0f);
    EXPECT_FLOAT_EQ(input.mMoveY, 0.0f);
    EXPECT_FLOAT_EQ(input.mZoomSpeed, 0.0f);
    EXPECT_FLOAT_EQ(input.mRotateSpeed, 0.0f);

    QOR::OnCameraZoomIn(1.0f);
    EXPECT_FLOAT_EQ(input.mZoomSpeed, -2000.0f);
    QOR::OnCameraZoomOut(2.0f);
    EXPECT_FLOAT_EQ(input.mZoomSpeed, 2000.0f);
}

// ---- orbit

TEST_F(GameCameraTest, OrbitOutsideTheRangeSnapsTo43Degrees)
{
    const kit::Vector target(1000.0f, 2000.0f, 0.0f);
    // 86 degrees lies outside the allowed range, so the result is 43 whether the mouse moves up,
    // down or not at all. The point looked at must stay, because only the angle is corrected.
    for (float pitchMove : {-50.0f, 0.0f, 50.0f})
    {
        PlaceCamera(target, 86.0f, 30.0f, 2500.0f);
        mGame->OrbitCamera(0.0f, pitchMove);
        EXPECT_NEAR(AngleFromVertical(), 43.0f, 0.05f) << pitchMove;
        const kit::Vector lookAt = mCamera->GetLookAtPoint();
        EXPECT_NEAR(lookAt.x, target.x, 0.5f);
        EXPECT_NEAR(lookAt.y, target.y, 0.5f);
    }
}

TEST_F(GameCameraTest, OrbitPitchBelowOneDegreeIsDroppedButYawApplies)
{
    // The moves are in pixels, and the full width or height stands for 2 radians. The pitch move
    // of -0.2 radians is about -11.46 degrees, which would take 10 degrees to -1.46, so it is
    // dropped; the yaw of 0.3 radians, about 17.19 degrees, is kept.
    const kit::Vector target(0.0f, 0.0f, 0.0f);
    PlaceCamera(target, 10.0f, 0.0f, 2500.0f);
    const float yawBefore = mCamera->GetOrientation().x;
    // -0.2 radians of pitch and 0.3 radians of yaw.
    mGame->OrbitCamera(0.3f * 1024.0f / 2.0f, -0.2f * 768.0f / 2.0f);
    EXPECT_NEAR(AngleFromVertical(), 10.0f, 0.05f);
    float turned = mCamera->GetOrientation().x - yawBefore;
    // Yaw wraps at 360, so a turn across the wrap shows as a negative difference and is brought
    // back into range.
    if (turned < 0.0f)
        turned += 360.0f;
    EXPECT_NEAR(turned, 0.3f / kDeg, 0.1f);

    // A pitch that stays in range applies.
    mGame->OrbitCamera(0.0f, 0.2f * 768.0f / 2.0f);
    EXPECT_NEAR(AngleFromVertical(), 10.0f + 0.2f / kDeg, 0.05f);
}

TEST_F(GameCameraTest, PitchForDistanceGrowsWithDistanceAndStopsAtTheVertical)
{
    float fovX = 0.0f;
    float fovY = 0.0f;
    kit::GetMainRenderContext().GetFinalFOV(fovX, fovY);
    // Half the vertical field of view is the lowest pitch, reached at distance 0. The upper end is
    // 90 degrees plus that half, which a distance of a million units must meet but not pass.
    const float half = fovY * 0.5f;
    EXPECT_NEAR(QOR::CameraPitchForDistance(0.0f), half, 1e-3f);
    EXPECT_LT(QOR::CameraPitchForDistance(1000.0f), QOR::CameraPitchForDistance(2000.0f));
    EXPECT_NEAR(QOR::CameraPitchForDistance(1.0e6f), 90.0f + half, 1e-3f);
}

// ---- direction cursor and edge scrolling

TEST_F(GameCameraTest, EdgeScrollUpperLeftShowsNorthwestCursorAfterOneAndAHalfSeconds)
{
    std::vector<std::string> pictures;
    std::vector<bool> modes;
    QOR::CameraHooks& hooks = QOR::GetCameraHooks();
    hooks.hasCursorObject = [] { return true; };
    // Picture and hot spot are joined into one string, so a single comparison covers all three
    // arguments.
    hooks.setCursorPicture = [&](const char* picture, int32_t x, int32_t y)
    { pictures.push_back(std::string(picture) + " " + std::to_string(x) + "," + std::to_string(y)); };
    hooks.setDirectionMode = [&](bool on) { modes.push_back(on); };

    // The point lies on the left and the upper edge at once, so both flags 2 and 4 are expected.
    MouseAt(1.0f, 0.0f);
    int shownAt = -1;
    for (int frame = 1; frame <= 20; ++frame)
    {
        // UpdateCamera sets the scroll flags from the mouse, and UpdateDirectionCursor works from
        // them, so the camera goes first in each frame.
        mGame->UpdateCamera(0.1f, false);
        mGame->UpdateDirectionCursor(0.1f);
        if (shownAt < 0 && mGame->IsDirectionCursorShown())
            shownAt = frame;
    }
    EXPECT_EQ(mGame->GetScrollFlags() & 0x0F, 2 | 4);
    // One and a half seconds are 15 frames of 0.1. The sum of rounded floats may fall just short
    // of 1.5 at frame 15, so frame 16 is accepted too.
    EXPECT_TRUE(shownAt == 15 || shownAt == 16) << shownAt;
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures.back(), "base:gui/Icons/cursor/cursor_direction_northwest01.dds 1,2");
    ASSERT_FALSE(modes.empty());
    EXPECT_TRUE(modes.back());

    // Back in the middle: the cursor goes at once.
    Mouse().SetPosition(500.0f, 400.0f);
    mGame->UpdateCamera(0.1f, false);
    mGame->UpdateDirectionCursor(0.1f);
    EXPECT_EQ(mGame->GetScrollFlags(), 0);
    EXPECT_FALSE(mGame->IsDirectionCursorShown());
    EXPECT_FALSE(modes.back());
}

TEST_F(GameCameraTest, DirectionCursorTableLeftBeforeRight)
{
    struct Row
    {
        uint8_t flags;
        const char* picture;
        int32_t x;
        int32_t y;
    };
    // Flag 1 is right, 2 left, 4 up and 8 down. The row with 1, 2 and 4 has both sides set and
    // gets the northwest picture, so left is looked at before right.
    const Row rows[] = {
        {2 | 4, "base:gui/Icons/cursor/cursor_direction_northwest01.dds", 1, 2},
        {2 | 8, "base:gui/Icons/cursor/cursor_direction_southwest01.dds", 3, 24},
        {2, "base:gui/Icons/cursor/cursor_direction_west01.dds", 2, 12},
        {1 | 2 | 4, "base:gui/Icons/cursor/cursor_direction_northwest01.dds", 1, 2},
        {4, "base:gui/Icons/cursor/cursor_direction_north01.dds", 13, 2},
        {8, "base:gui/Icons/cursor/cursor_direction_south01.dds", 13, 29},
        {1 | 4, "base:gui/Icons/cursor/cursor_direction_northeast01.dds", 22, 2},
        {1 | 8, "base:gui/Icons/cursor/cursor_direction_southeast01.dds", 20, 22},
        {1, "base:gui/Icons/cursor/cursor_direction_east01.dds", 25, 13},
    };
    for (const Row& row : rows)
    {
        const QOR::DirectionCursorPicture picture = QOR::GetDirectionCursorPicture(row.flags);
        // The flags are one byte wide and would be printed as a character, hence the conversion to
        // int in the message.
        EXPECT_STREQ(picture.mPicture, row.picture) << int(row.flags);
        EXPECT_EQ(picture.mHotX, row.x) << int(row.flags);
        EXPECT_EQ(picture.mHotY, row.y) << int(row.flags);
    }
}

TEST_F(GameCameraTest, MouseSkippedWhilePausedAboveDifficultyZero)
{
    // x = 1 is at the left edge and y = 400 far from the upper and lower ones, so only flag 2 can
    // result once the mouse is read.
    MouseAt(1.0f, 400.0f);
    mGame->Pause(true, false);
    ASSERT_TRUE(mGame->IsPaused());
    mGame->UpdateCamera(0.1f, false);
    EXPECT_EQ(mGame->GetScrollFlags(), 0);

    // The pause goes on unchanged; lowering the difficulty from 1 to 0 is enough for the next
    // frame to read the mouse again.
    k7_difficulty.SetInt(0);
    mGame->UpdateCamera(0.1f, false);
    EXPECT_EQ(mGame->GetScrollFlags(), 2);
}

TEST_F(GameCameraTest, PausedWithCameraPermissionKeysStillPan)
{
    kit::GetInputDeviceManager().GetKeyboard().Init(0, false);
    // The key has to be down on the device as well: UpdateCamera clears the key input in a frame
    // in which no camera key is held, and the pan set by the handler would be lost.
    kit::GetInputDeviceManager().GetKeyboard().SetKeyDown(kit::FindKeyCode("Up"), true);
    QOR::OnCameraDirectionKey(CameraKey::kUp, 1.0f);
    PlaceCamera(kit::Vector(0.0f, 0.0f, 0.0f), 40.0f, 0.0f, 2500.0f);
    // Without the permission the locked input leaves the camera.
    mGame->Pause(true, false);
    mGame->UpdateCamera(0.1f, false);
    EXPECT_NEAR(mCamera->GetLookAtPoint().x, 0.0f, 1.0f);

    // The game is resumed and paused again, so the pause begins with difficulty 0 already in
    // place.
    mGame->Resume();
    k7_difficulty.SetInt(0);
    mGame->Pause(true, false);
    ASSERT_TRUE(mGame->PauseAllowsCamera());
    mGame->UpdateCamera(0.1f, false);
    // The press made before the first pause is still in force because the key stayed down. 3000
    // units per second for 0.1 seconds make 300, along X since the yaw is 0.
    EXPECT_NEAR(mCamera->GetLookAtPoint().x, 300.0f, 1.0f);
    EXPECT_NEAR(mCamera->GetLookAtPoint().y, 0.0f, 1.0f);
}

TEST_F(GameCameraTest, ReleasedKeysStopAtOnceAndVelocityHalvesEveryTenthSecond)
{
    // The game time must be past one second before the velocity is looked at, which the next line
    // makes sure of.
    RunClock(40);
    ASSERT_GT(mGame->GetClock().GetGameTime(), 1.0f);
    // Edge scrolling builds up a velocity.
    MouseAt(1023.0f, 400.0f);
    for (int i = 0; i < 10; ++i)
        mGame->UpdateCamera(0.1f, false);
    const float velocity = mGame->GetCameraVelocity().Length();
    ASSERT_GT(velocity, 100.0f);

    // No key held: the key input is cleared in the same frame.
    QOR::OnCameraDirectionKey(CameraKey::kUp, 1.0f);
    // The mouse leaves the edge, so nothing feeds the velocity any more. The up key was only
    // reported to the handler and is not down on the device, so its input goes in this same frame.
    Mouse().SetPosition(500.0f, 400.0f);
    mGame->UpdateCamera(0.1f, false);
    EXPECT_FLOAT_EQ(GetCameraInput().mMoveX, 0.0f);
    EXPECT_EQ(GetCameraInput().mKeyFlags, 0);
    EXPECT_NEAR(mGame->GetCameraVelocity().Length(), velocity * 0.5f, velocity * 1e-3f);
    mGame->UpdateCamera(0.1f, false);
    EXPECT_NEAR(mGame->GetCameraVelocity().Length(), velocity * 0.25f, velocity * 1e-3f);
    for (int i = 0; i < 40; ++i)
        mGame->UpdateCamera(0.1f, false);
    // Forty more halvings alone would leave a tiny value above zero. The exact comparison
    // therefore needs the velocity to be cut to zero once it is small enough.
    EXPECT_EQ(mGame->GetCameraVelocity().Length(), 0.0f);
}

// ---- zoom

TEST_F(GameCameraTest, ZoomWithinHeightSettingsUnlessFreeCameraAlwaysWithin200To30000)
{
    PlaceCamera(kit::Vector(0.0f, 0.0f, 0.0f), 40.0f, 0.0f, 2500.0f);
    // The request is far larger than the range, so the result shows the limit itself: 3400
    // outward, 1800 inward.
    mGame->MoveCamera(0.0f, 0.0f, 100000.0f);
    EXPECT_FLOAT_EQ(mCamera->GetViewDistance(), 3400.0f);
    mGame->MoveCamera(0.0f, 0.0f, -100000.0f);
    EXPECT_FLOAT_EQ(mCamera->GetViewDistance(), 1800.0f);

    // The free camera lifts the two height settings but not the fixed outer limits of 200 and
    // 30000.
    k7_freecamera.SetBool(true);
    mGame->MoveCamera(0.0f, 0.0f, 100000.0f);
    EXPECT_FLOAT_EQ(mCamera->GetViewDistance(), 30000.0f);
    mGame->MoveCamera(0.0f, 0.0f, -100000.0f);
    EXPECT_FLOAT_EQ(mCamera->GetViewDistance(), 200.0f);
    // The look-at point stays where it was.
    EXPECT_NEAR(mCamera->GetLookAtPoint().x, 0.0f, 0.5f);
    EXPECT_NEAR(mCamera->GetLookAtPoint().y, 0.0f, 0.5f);
}

// Each zoom key held alone zooms: the key input stays while a camera key is
// held, and the zoom keys count as camera keys.
TEST_F(GameCameraTest, EachZoomKeyHeldAloneZooms)
{
    struct Row
    {
        const char* key;
        void (*action)(float);
        // Multiplying the change by the sign makes it positive for both directions, so one
        // comparison serves zooming in and out.
        float sign; // of the change of the distance
    };
    const Row rows[] = {
        {"PgUp", QOR::OnCameraZoomIn, -1.0f},
        {"PgDown", QOR::OnCameraZoomOut, 1.0f},
        {"NP+", QOR::OnCameraZoomIn, -1.0f},
        {"NP-", QOR::OnCameraZoomOut, 1.0f},
    };
    kit::Keyboard& keyboard = kit::GetInputDeviceManager().GetKeyboard();
    keyboard.Init(0, false);
    for (const Row& row : rows)
    {
        QOR::ResetCameraInput();
        PlaceCamera(kit::Vector(0.0f, 0.0f, 0.0f), 40.0f, 0.0f, 2500.0f);
        const int32_t code = kit::FindKeyCode(row.key);
        ASSERT_GE(code, 0) << row.key;
        // Both halves are needed: the handler sets the zoom speed, and the key held on the device
        // keeps UpdateCamera from clearing it.
        keyboard.SetKeyDown(code, true);
        row.action(1.0f);
        mGame->UpdateCamera(0.1f, false);
        EXPECT_NE(GetCameraInput().mZoomSpeed, 0.0f) << row.key;
        EXPECT_GT((mCamera->GetViewDistance() - 2500.0f) * row.sign, 10.0f) << row.key;
        // The handler gets no release value. The speed is dropped only because the next frame
        // finds no camera key held.
        keyboard.SetKeyDown(code, false);

        // released: the next frame drops the zoom input
        mGame->UpdateCamera(0.1f, false);
        EXPECT_EQ(GetCameraInput().mZoomSpeed, 0.0f) << row.key;
    }
}

// ---- boundary

TEST_F(GameCameraTest, CameraPushedAgainstTheBoundaryIsHeld1500Inside)
{
    SetSquareBoundary(10000.0f);
    // Right at the edge, and beyond it.
    for (float x : {9900.0f, 12000.0f})
    {
        PlaceCamera(kit::Vector(x, 0.0f, 0.0f), 40.0f, 0.0f, 2500.0f);
        // The push works gradually, so the camera gets 100 frames, five seconds in all, to settle.
        // From both starting points, one inside the edge and one outside, it must come to rest at
        // 10000 - 1500 = 8500.
        for (int i = 0; i < 100; ++i)
            mGame->UpdateCamera(0.05f, false);
        EXPECT_NEAR(mCamera->GetLookAtPoint().x, 10000.0f - 1500.0f, 1.0f) << x;
        EXPECT_NEAR(mCamera->GetLookAtPoint().y, 0.0f, 1.0f) << x;
    }
    // Well inside nothing moves.
    PlaceCamera(kit::Vector(0.0f, 0.0f, 0.0f), 40.0f, 0.0f, 2500.0f);
    kit::Vector cameraPush;
    kit::Vector targetPush;
    mGame->BoundaryPush(kit::Vector(0.0f, 0.0f, 0.0f), cameraPush, targetPush, false);
    // The sum of the two lengths is zero only if neither the camera nor its target is pushed.
    EXPECT_EQ(cameraPush.Length() + targetPush.Length(), 0.0f);
    // The hard push brings the point 1500 inside at once, near a corner
    // from both edges.
    mGame->BoundaryPush(kit::Vector(-9500.0f, 9800.0f, 0.0f), cameraPush, targetPush, true);
    // The point is wanted at -8500 and 8500: from x = -9500 that is a push of 1000, from y = 9800
    // one of -1300. Each edge adds its own part.
    EXPECT_NEAR(targetPush.x, 1000.0f, 1e-2f);
    EXPECT_NEAR(targetPush.y, -1300.0f, 1e-2f);
}

TEST_F(GameCameraTest, FlatRayFindsNoGround)
{
    // The ray is all but level, rising 0.00005 for each unit forward. The starting values serve as
    // a mark: a failed search must leave the output alone.
    kit::Vector out(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(
        mGame->FindGroundAlongRay(kit::Vector(0.0f, 0.0f, 1000.0f), kit::Vector(1.0f, 0.0f, 0.00005f), out));
    EXPECT_FLOAT_EQ(out.x, 1.0f);
}

// ---- jumps

TEST_F(GameCameraTest, JumpWalksVehiclesInIdentifierOrderAndWraps)
{
    // The vehicle in the middle cannot be commanded and is passed over, so three jumps visit the
    // first, the third and, after the end of the list, the first again.
    EVehicle* a = AddVehicle(kit::Vector(1000.0f, 0.0f, 0.0f));
    AddVehicle(kit::Vector(2000.0f, 0.0f, 0.0f), false);
    EVehicle* c = AddVehicle(kit::Vector(3000.0f, 0.0f, 0.0f));
    std::vector<int32_t> visited;
    for (int i = 0; i < 3; ++i)
    {
        mGame->JumpToNextUnit(1.0f);
        // The jump key only picks the target; the frame update moves the camera to it. The release
        // comes after that, so each round is a full press and release.
        mGame->UpdateCamera(0.05f, false);
        visited.push_back(mGame->GetCycleIdleId());
        mGame->JumpToNextUnit(-1.0f);
    }
    EXPECT_EQ(visited, (std::vector<int32_t>{a->GetId(), c->GetId(), a->GetId()}));
    EXPECT_NEAR(mCamera->GetLookAtPoint().x, 1000.0f, 1.0f);
}

TEST_F(GameCameraTest, IdleJumpSkipsBusyVehiclesAndGoesOnToPersons)
{
    auto* person = new EPerson();
    person->mCommandable = true;
    person->ExtendBoundingBox(kit::Vector(500.0f, 500.0f, 0.0f));
    mScene->AddActor(person, false);
    // The only vehicle is hidden and so no candidate, which leaves the person as the idle jump's
    // target.
    EVehicle* hidden = AddVehicle(kit::Vector(1000.0f, 0.0f, 0.0f));
    hidden->Hide();

    mGame->JumpToNextIdleUnit(1.0f);
    EXPECT_EQ(mGame->GetCycleIdleId(), person->GetId());
    mGame->JumpToNextIdleUnit(-1.0f);
    EXPECT_FALSE(mGame->IsJumpActive());

    // The plain jump knows no persons.
    const int32_t before = mGame->GetCycleIdleId();
    // With the vehicle hidden and persons left out there is nothing to go to. No jump starts, and
    // the remembered identifier stays that of the person.
    mGame->JumpToNextUnit(1.0f);
    EXPECT_FALSE(mGame->IsJumpActive());
    EXPECT_EQ(mGame->GetCycleIdleId(), before);
}

TEST_F(GameCameraTest, JumpFollowsItsTargetAndEndsWhenItIsGone)
{
    EVehicle* vehicle = AddVehicle(kit::Vector(1000.0f, 0.0f, 0.0f));
    mGame->JumpToNextUnit(1.0f);
    mGame->UpdateCamera(0.05f, false);
    EXPECT_NEAR(mCamera->GetLookAtPoint().x, 1000.0f, 1.0f);
    // The key is not released in this test, so the jump is still running when its target is
    // removed, and the next update has to end it.
    ASSERT_TRUE(mGame->IsJumpActive());

    mScene->RemoveActor(vehicle);
    mGame->UpdateCamera(0.05f, false);
    EXPECT_FALSE(mGame->IsJumpActive());

    // Locked input starts no jump.
    AddVehicle(kit::Vector(4000.0f, 0.0f, 0.0f));
    // A vehicle that can be visited has just been added, so only the lock can be the reason that
    // no jump starts.
    mGame->SetInputLocked(true);
    mGame->JumpToNextUnit(1.0f);
    EXPECT_FALSE(mGame->IsJumpActive());
}

TEST_F(GameCameraTest, EntryPointNearestCandidateSkippedWithin200Units)
{
    ESpawnPoint* first = AddSpawnPoint(kit::Vector(0.0f, 0.0f, 0.0f));
    // No vehicle stands near this point, so it must not be chosen, although it comes before the
    // second one in the list.
    ESpawnPoint* unused = AddSpawnPoint(kit::Vector(-8000.0f, 0.0f, 0.0f));
    ESpawnPoint* second = AddSpawnPoint(kit::Vector(6000.0f, 0.0f, 0.0f));
    (void)unused;
    // A squad vehicle stands at the first and at the second point.
    AddVehicle(kit::Vector(100.0f, 0.0f, 0.0f));
    AddVehicle(kit::Vector(6100.0f, 100.0f, 0.0f));

    PlaceCamera(kit::Vector(1000.0f, 0.0f, 0.0f), 40.0f, 0.0f, 2500.0f);
    // The jump acts on the release value. From x = 1000 the first point is 1000 units away and the
    // second 5000, so the first is taken.
    mGame->JumpToEntryPoint(-1.0f);
    EXPECT_NEAR(mCamera->GetLookAtPoint().x, first->GetPosition().x, 1.0f);

    // Standing within 200 units of the nearest: the next in the list.
    PlaceCamera(kit::Vector(150.0f, 0.0f, 0.0f), 40.0f, 0.0f, 2500.0f);
    mGame->JumpToEntryPoint(-1.0f);
    // From x = 150 the first point is still the nearest but lies within 200 units, so the jump
    // goes past it and past the point without a vehicle to x = 6000.
    EXPECT_NEAR(mCamera->GetLookAtPoint().x, second->GetPosition().x, 1.0f);

    // The key's press does nothing.
    PlaceCamera(kit::Vector(150.0f, 0.0f, 0.0f), 40.0f, 0.0f, 2500.0f);
    mGame->JumpToEntryPoint(1.0f);
    EXPECT_NEAR(mCamera->GetLookAtPoint().x, 150.0f, 1.0f);
}

TEST_F(GameCameraTest, EntryPointAirKindAndFreeplayFallback)
{
    ESpawnPoint* air = AddSpawnPoint(kit::Vector(3000.0f, 0.0f, 0.0f), ESpawnPoint::kKindAir);
    // A road vehicle does not make an air point a candidate.
    AddVehicle(kit::Vector(3000.0f, 0.0f, 0.0f));
    PlaceCamera(kit::Vector(0.0f, 0.0f, 0.0f), 40.0f, 0.0f, 2500.0f);
    const kit::Vector before = mCamera->GetPosition();
    // The vehicle stands exactly on the point, so distance is no obstacle; the kinds do not match,
    // and outside freeplay the camera stays where it is.
    mGame->JumpToEntryPoint(-1.0f);
    EXPECT_FLOAT_EQ(mCamera->GetPosition().x, before.x);

    // In freeplay the first enabled point is taken, seen from higher up.
    mGame->SetFreeplay(true);
    // Taken before the jump, since the camera's new place is worked out from its old offset to the
    // point looked at.
    const kit::Vector offset = before - mCamera->GetLookAtPoint();
    mGame->JumpToEntryPoint(-1.0f);
    const kit::Vector after = mCamera->GetPosition();
    // At distance 2500 and 40 degrees the offset is about 1607 across and 1915 up. Across it
    // shrinks to three tenths, about 482, while the height grows by 2000 to about 3915.
    EXPECT_NEAR(after.x, air->GetPosition().x + offset.x * 0.3f, 1.0f);
    EXPECT_NEAR(after.z, offset.z + 2000.0f, 1.0f);

    // A disabled point is never taken.
    air->SetActive(false, false);
    PlaceCamera(kit::Vector(0.0f, 0.0f, 0.0f), 40.0f, 0.0f, 2500.0f);
    mGame->JumpToEntryPoint(-1.0f);
    // The point was the only one, so with it disabled freeplay has nothing to fall back on and the
    // camera does not move.
    EXPECT_NEAR(mCamera->GetLookAtPoint().x, 0.0f, 1.0f);
}

// ---- listener

TEST_F(GameCameraTest, AudioListenerStands500BeforeTheCamera)
{
    // The variable must be set before InitAudio, and as a scoped object it stays set until the
    // test ends, past DestroyAudio. The null output lets the test run without a sound device.
    vxtest::ScopedEnv output("VX_SOUND_OUTPUT", std::string("null"));
    ASSERT_TRUE(InitAudio());
    PlaceCamera(kit::Vector(0.0f, 0.0f, 0.0f), 40.0f, 0.0f, 2500.0f);
    mGame->UpdateAudioListener();
    const kit::Matrix3 rotation = mCamera->GetRotationMatrix();
    // The first column of the rotation matrix is the viewing direction, so the listener is
    // expected 500 units in front of the camera along it.
    const kit::Vector expected = mCamera->GetPosition() + rotation.Column(0) * 500.0f;
    AEnvironment* listener = AEnvironment::GetInstance();
    // The listener's settings are deferred, so they are committed before position and orientation
    // are read back.
    ASSERT_TRUE(listener->CommitDeferredSettings());
    float at[3] = {};
    ASSERT_TRUE(listener->GetPosition(at[0], at[1], at[2]));
    EXPECT_NEAR(at[0], expected.x, 1e-2f);
    EXPECT_NEAR(at[1], expected.y, 1e-2f);
    EXPECT_NEAR(at[2], expected.z, 1e-2f);
    // facing along the camera's first axis with its third up
    float front[3] = {};
    float top[3] = {};
    ASSERT_TRUE(listener->GetOrientation(front[0], front[1], front[2], top[0], top[1], top[2]));
    EXPECT_NEAR(front[0], rotation.Column(0).x, 1e-4f);
    EXPECT_NEAR(front[2], rotation.Column(0).z, 1e-4f);
    EXPECT_NEAR(top[2], rotation.Column(2).z, 1e-4f);
    DestroyAudio();
}

} // namespace
