// The camera keys, the mouse orbit, the pitch of a zoom distance, the
// edge-scroll direction cursor and where the game puts the scene camera to
// look at a point.

#include "game/controller/CameraControl.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/scene/EScene.h"
#include "game/world/ESceneCamera.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitCamera.h"
#include "render/GameClock.h"

#include <algorithm>
#include <cmath>

namespace QOR
{

namespace
{

// The keys' running totals, shared by the handlers below and by UpdateCamera. The handlers add a
// speed on press and take it away on release; UpdateCamera reads the sums each frame and
// multiplies them by the frame time, so the values are rates per second, not steps.
CameraInput g_cameraInput;
// Set to 2 while edge scrolling is pressed against the playable area, then counted down by one for
// each UpdateDirectionCursor call, and zeroed while the main menu is open.
int32_t g_scrollCounter = 0;

// Units per second: a frame of 0.02 s moves 60 units, before MoveCamera applies the scroll speed
// setting and the Shift factor.
constexpr float kMoveStep = 3000.0f;
// Screen pixels per second as OrbitCamera understands them: on a picture 1400 pixels wide this
// turns the camera 2 radians per second.
constexpr float kRotateStep = 1400.0f;
constexpr float kZoomStep = 2000.0f;

// The bits of a direction key: moving and rotating.
uint16_t MoveBit(CameraKey key)
{
    // The four bits fill the low half of a byte so that a shift by four gives the rotating
    // counterpart: right is 1 while moving and 0x10 while rotating. ApplyEdgeScrolling uses the
    // same order of directions for its flags.
    switch (key)
    {
    case CameraKey::kRight:
        return 1;
    case CameraKey::kLeft:
        return 2;
    case CameraKey::kUp:
        return 4;
    case CameraKey::kDown:
        return 8;
    }
    return 0;
}

} // namespace

CameraInput& GetCameraInput()
{
    return g_cameraInput;
}

void ResetCameraInput()
{
    // Drops the speeds, the key bits and the rotate mode together. Clearing only some of them
    // would leave bits that no longer match the sums.
    g_cameraInput = CameraInput();
}

int32_t GetScrollCounter()
{
    return g_scrollCounter;
}

void SetScrollCounter(int32_t value)
{
    g_scrollCounter = value;
}

CameraHooks& GetCameraHooks()
{
    // Built on the first call and shared by all callers. An entry may be unset, so users test it
    // before calling.
    static CameraHooks hooks;
    return hooks;
}

void OnCameraDirectionKey(CameraKey key, float value)
{
    // A press arrives as a value of at least 1, a release as -1 or less; whatever lies between
    // changes nothing. Press and release must have the same size to cancel: right with 1 makes
    // mMoveY -3000, and -1 brings it back to 0.
    if (std::fabs(value) < 1.0f)
        return;
    CameraInput& input = g_cameraInput;
    const uint16_t moveBit = MoveBit(key);
    // The mode at the time of the event decides which sum changes. A key held across a mode change
    // would therefore be released from the wrong sum, which is why OnCameraToggleRotate converts
    // the held keys.
    if (!input.mRotateMode)
    {
        if (value > 0.0f)
            input.mKeyFlags |= moveBit;
        else
            input.mKeyFlags &= static_cast<uint16_t>(~moveBit);
        // Right and left move across the heading, up and down along it; the
        // release takes back what the press gave.
        switch (key)
        {
        // Positive mMoveY is to the left and positive mMoveX is forward, the axes that MoveCamera
        // passes to MoveByHeading.
        case CameraKey::kRight:
            input.mMoveY -= value * kMoveStep;
            break;
        case CameraKey::kLeft:
            input.mMoveY += value * kMoveStep;
            break;
        case CameraKey::kUp:
            input.mMoveX += value * kMoveStep;
            break;
        case CameraKey::kDown:
            input.mMoveX -= value * kMoveStep;
            break;
        }
        return;
    }
    const uint16_t rotateBit = static_cast<uint16_t>(moveBit << 4);
    if (value > 0.0f)
        input.mKeyFlags |= rotateBit;
    else
        input.mKeyFlags &= static_cast<uint16_t>(~rotateBit);
    // Up and down have no turning speed. Their rotate bits are still kept, so that leaving rotate
    // mode can hand a held key back to moving.
    if (key == CameraKey::kRight)
        input.mRotateSpeed += value * kRotateStep;
    else if (key == CameraKey::kLeft)
        input.mRotateSpeed -= value * kRotateStep;
}

void OnCameraZoomIn(float value)
{
    // A positive zoom speed lengthens the view distance, so zooming in subtracts. Both zoom keys
    // share one sum, and holding the two together cancels out.
    if (std::fabs(value) >= 1.0f)
        g_cameraInput.mZoomSpeed -= value * kZoomStep;
}

void OnCameraZoomOut(float value)
{
    if (std::fabs(value) >= 1.0f)
        g_cameraInput.mZoomSpeed += value * kZoomStep;
}

void OnCameraToggleRotate(float value)
{
    if (std::fabs(value) < 1.0f)
        return;
    // Moves each held key from one meaning to the other, both its bit and its share of the speed.
    // With right held, flags 1 and mMoveY -3000 become flags 0x10, mMoveY 0 and mRotateSpeed
    // +1400. One full step is swapped per key, which matches a press of value 1.
    CameraInput& input = g_cameraInput;
    uint16_t flags = input.mKeyFlags;
    if (value >= 1.0f)
    {
        input.mRotateMode = true;
        if ((flags & 1) != 0)
        {
            flags = static_cast<uint16_t>((flags & ~1) | 0x10);
            input.mMoveY += kMoveStep;
            input.mRotateSpeed += kRotateStep;
        }
        if ((flags & 2) != 0)
        {
            flags = static_cast<uint16_t>((flags & ~2) | 0x20);
            input.mMoveY -= kMoveStep;
            input.mRotateSpeed -= kRotateStep;
        }
        if ((flags & 4) != 0)
        {
            // Up and down only stop moving here, since they turn nothing.
            flags = static_cast<uint16_t>((flags & ~4) | 0x40);
            input.mMoveX -= kMoveStep;
        }
        if ((flags & 8) != 0)
        {
            flags = static_cast<uint16_t>((flags & ~8) | 0x80);
            input.mMoveX += kMoveStep;
        }
    }
    else
    {
        // The exact reverse of the branch above: the turning speed is taken back and the moving
        // speed given again, so a key still held moves the camera at once without a new press.
        input.mRotateMode = false;
        if ((flags & 0x10) != 0)
        {
            flags = static_cast<uint16_t>((flags & ~0x10) | 1);
            input.mRotateSpeed -= kRotateStep;
            input.mMoveY -= kMoveStep;
        }
        if ((flags & 0x20) != 0)
        {
            flags = static_cast<uint16_t>((flags & ~0x20) | 2);
            input.mRotateSpeed += kRotateStep;
            input.mMoveY += kMoveStep;
        }
        if ((flags & 0x40) != 0)
        {
            flags = static_cast<uint16_t>((flags & ~0x40) | 4);
            input.mMoveX += kMoveStep;
        }
        if ((flags & 0x80) != 0)
        {
            flags = static_cast<uint16_t>((flags & ~0x80) | 8);
            input.mMoveX -= kMoveStep;
        }
    }
    input.mKeyFlags = flags;
}

float CameraPitchForDistance(float distance)
{
    // The pitch grows with the distance, so a far camera looks down more steeply. At a distance of
    // 3000 the sine cancels out and the pitch equals the whole vertical field of view: 40 degrees
    // for a view of 40. At 6000 the same view gives about 43 + 20 = 63 degrees. The cap at 1 keeps
    // the arcsine defined for large distances, where the result stays at 90 degrees plus half the
    // view.
    float fovX = 0.0f;
    float fovY = 0.0f;
    kit::GetMainRenderContext().GetFinalFOV(fovX, fovY);
    const float half = fovY * 0.5f;
    const float s = std::min(std::sin(half * kit::kDegToRad) * (distance / 3000.0f), 1.0f);
    return std::asin(s) * kit::kRadToDeg + half;
}

DirectionCursorPicture GetDirectionCursorPicture(uint8_t scrollFlags)
{
    // The bits are those of ApplyEdgeScrolling: 1 right, 2 left, 4 up, 8 down. Left is tested
    // before right and up before down, so the earlier one wins if both are set. Without left,
    // right or up the result is the south picture.
    const bool right = (scrollFlags & 1) != 0;
    const bool left = (scrollFlags & 2) != 0;
    const bool up = (scrollFlags & 4) != 0;
    const bool down = (scrollFlags & 8) != 0;
    if (left)
    {
        if (up)
            return {"base:gui/Icons/cursor/cursor_direction_northwest01.dds", 1, 2};
        if (down)
            return {"base:gui/Icons/cursor/cursor_direction_southwest01.dds", 3, 24};
        return {"base:gui/Icons/cursor/cursor_direction_west01.dds", 2, 12};
    }
    if (!right)
    {
        if (up)
            return {"base:gui/Icons/cursor/cursor_direction_north01.dds", 13, 2};
        return {"base:gui/Icons/cursor/cursor_direction_south01.dds", 13, 29};
    }
    if (up)
        return {"base:gui/Icons/cursor/cursor_direction_northeast01.dds", 22, 2};
    if (down)
        return {"base:gui/Icons/cursor/cursor_direction_southeast01.dds", 20, 22};
    return {"base:gui/Icons/cursor/cursor_direction_east01.dds", 25, 13};
}

void Game::OrbitCamera(float moveX, float moveY)
{
    EScene* scene = EScene::GetInstance();
    ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (camera == nullptr)
        return;
    // Both sizes are divisors below, and a window without an area would give endless angles.
    int32_t width = 0;
    int32_t height = 0;
    kit::GetMainRenderContext().GetSize(width, height);
    if (width <= 0 || height <= 0)
        return;

    const kit::Vector up(0.0f, 0.0f, 1.0f);
    // The look-at point stays fixed while the offset from it to the camera is turned. Turning
    // keeps the offset's length, so the distance to the target does not change.
    const kit::Vector target = camera->GetLookAtPoint();
    kit::Vector offset = camera->GetPosition() - target;
    const float length = offset.Length();
    // The length divides the height below, so a camera sitting on its target cannot be turned.
    if (length < 1.0e-4f)
        return;

    // The movement is in pixels and the result in radians: 96 pixels on a width of 1920 give 0.1.
    // Turns of 0.001 or less are ignored.
    const float yaw = moveX * 2.0f / static_cast<float>(width);
    if (std::fabs(yaw) > 0.001f)
        offset = kit::Matrix3::FromAxisAngle(up, yaw) * offset;

    const float pitch = moveY * 2.0f / static_cast<float>(height);
    // The angle between the offset and the vertical: 0 is straight above the target, 90 degrees
    // level with it. The yaw before it does not alter offset.z, so the order is harmless. The
    // clamp catches rounding that would take the arccosine out of its range.
    const float angle = std::acos(std::clamp(offset.z / length, -1.0f, 1.0f));
    // The horizontal axis at right angles to the offset; straight above the
    // target the camera's heading gives it.
    kit::Vector horizontal(offset.x, offset.y, 0.0f);
    if (horizontal.Length() < 1.0e-4f)
    {
        // Column 0 is the viewing direction, from the camera to the target, so its negative stands
        // in for the horizontal offset. Looking straight down, that has no horizontal part either,
        // and a fixed direction is used to keep the axis from being zero.
        const kit::Vector facing = camera->GetRotationMatrix().Column(0);
        horizontal = kit::Vector(-facing.x, -facing.y, 0.0f);
        if (horizontal.Length() < 1.0e-4f)
            horizontal = kit::Vector(-1.0f, 0.0f, 0.0f);
    }
    // Turning about this axis by a positive angle tips the offset away from the vertical, so a
    // positive pitch lowers the camera towards the horizon.
    kit::Vector axis = up.Cross(horizontal);
    axis.Normalize();
    // The limits are 1 and 85 degrees in radians. They keep the camera off the vertical, where the
    // heading is undefined, and above the target's level.
    constexpr float kMinAngle = 0.017453292f;
    constexpr float kMaxAngle = 1.4835299f;
    constexpr float kSnapAngle = 0.7504916f;
    // A camera outside the range goes back to 43 degrees whatever the
    // pitch; inside, a pitch that would leave the range is dropped.
    const float pitched = angle + pitch;
    // At 80 degrees a pitch of +10 would reach 90 and is dropped whole, not shortened to 85; the
    // yaw already applied stays. A camera found at 88 degrees is turned by -45 to land on 43.
    if (angle < kMinAngle || angle > kMaxAngle)
        offset = kit::Matrix3::FromAxisAngle(axis, kSnapAngle - angle) * offset;
    else if (pitched > kMinAngle && pitched < kMaxAngle && std::fabs(pitch) > 0.001f)
        offset = kit::Matrix3::FromAxisAngle(axis, pitch) * offset;

    kit::Vector facing(-offset.x, -offset.y, -offset.z);
    facing.Normalize();
    kit::Vector left = up.Cross(facing);
    if (left.Normalize() < 1.0e-6f)
        left = axis;
    // Viewing direction, left and up form the columns in that order. Other code relies on it,
    // reading column 0 as forward and column 2 as up.
    kit::Vector cameraUp = facing.Cross(left);
    cameraUp.Normalize();
    camera->SetOrientation(kit::Matrix3::FromColumns(facing, left, cameraUp));
    camera->SetPosition(target + offset);
}

void Game::UpdateDirectionCursor()
{
    NoteStep("direction cursor");
    // Without a timer the frame time is 0: the cursor is still updated, but its delay does not run
    // down.
    UpdateDirectionCursor(mGameTimer != nullptr ? mGameTimer->GetFrameTime() : 0.0f);
}

void Game::UpdateDirectionCursor(float frameTime)
{
    CameraHooks& hooks = GetCameraHooks();
    if (!hooks.hasCursorObject || !hooks.hasCursorObject())
        return;
    SessionHooks& session = GetSessionHooks();
    if (session.isMainMenuOpen && session.isMainMenuOpen())
    {
        g_scrollCounter = 0;
        return;
    }
    if (mScrollFlags != 0)
    {
        if (session.showCursor)
            session.showCursor(true);
        // The delay starts once per stretch of scrolling and direction mode is switched on when it
        // has run out. With frames of 0.5 s that is the third call: 1.0, 0.5, 0. The flags keep
        // the delay from restarting and the hook from being called again each frame.
        if (!mDirectionCursorDelayStarted)
        {
            mDirectionCursorDelay = 1.5f;
            mDirectionCursorDelayStarted = true;
        }
        if (!mDirectionCursorShown)
        {
            mDirectionCursorDelay -= frameTime;
            if (mDirectionCursorDelay <= 0.0f)
            {
                mDirectionCursorShown = true;
                if (hooks.setDirectionMode)
                    hooks.setDirectionMode(true);
                mDirectionCursorDelay = 0.0f;
            }
        }
        // The picture follows the current edges on each call and does not wait for the delay.
        const DirectionCursorPicture picture = GetDirectionCursorPicture(mScrollFlags);
        if (hooks.setCursorPicture)
            hooks.setCursorPicture(picture.mPicture, picture.mHotX, picture.mHotY);
        // ApplyCameraLimits sets this bit when the boundary pushes the camera back during edge
        // scrolling. Returning here skips the countdown, which holds the counter at 2 until the
        // bit is gone.
        if ((mScrollFlags & 0x80) != 0)
        {
            g_scrollCounter = 2;
            return;
        }
    }
    else
    {
        if (IsPaused() && k7_difficulty.GetInt() == 0)
        {
            if (hooks.setCursorPicture)
                hooks.setCursorPicture("base:gui/Icons/cursor/default.dds", 0, 0);
            if (session.showCursor)
                session.showCursor(true);
        }
        // Clears the delay and both flags so that the next touch of an edge waits the full time
        // again.
        mDirectionCursorDelay = 0.0f;
        if (hooks.setDirectionMode)
            hooks.setDirectionMode(false);
        mDirectionCursorDelayStarted = false;
        mDirectionCursorShown = false;
    }
    if (g_scrollCounter > 0)
        g_scrollCounter -= 1;
}

void Game::ComputeCameraPose(const kit::Vector& point, const kit::Vector& rotation, float distance,
                             kit::Vector& outPosition, kit::Vector& outRotation, bool boundary) const
{
    EScene* scene = EScene::GetInstance();
    const ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    // The pose is found by walking back from the target along this direction. The rotation itself
    // is handed through unchanged, apart from w.
    const kit::Vector forward = DirectionFromEuler(rotation);
    // A negative distance asks for the current camera's own distance to the ground. A distance of
    // 0 or more is used as given and skips the zoom limits below.
    if (distance < 0.0f)
    {
        if (camera != nullptr)
        {
            const kit::Vector origin = camera->GetPosition();
            const kit::Vector view = camera->GetRotationMatrix().Column(0);
            kit::Vector ground;
            if (FindGroundAlongRay(origin, view, ground))
            {
                distance = (ground - origin).Length();
            }
            else
            {
                // With no ground on the ray, the distance comes from the height above a point 4500
                // units ahead and the pitch: 1000 units up at 30 degrees gives 1000 / 0.5 = 2000.
                // A nearly level view would divide by almost zero, so the stored view distance is
                // taken instead.
                const kit::Vector ahead = origin + view * 4500.0f;
                const float above = origin.z - GetGroundHeightAt(ahead);
                const float sine = std::sin(camera->GetOrientation().y * kit::kDegToRad);
                distance = std::fabs(sine) > 1.0e-4f ? above / sine : camera->GetViewDistance();
            }
        }
        else
        {
            distance = 0.0f;
        }
        // The inner maximum keeps the upper limit from falling below the lower one, which
        // std::clamp does not allow.
        distance = std::clamp(distance, k7_mincamz.GetFloat(),
                              std::max(k7_mincamz.GetFloat(), k7_maxcamz.GetFloat()));
    }
    kit::Vector target(point.x, point.y, point.z, 1.0f);
    // With a scene, the height of the given point is ignored and the grid's surface height is
    // used.
    if (scene != nullptr)
        target.z = scene->GetGrid().GetSurfaceHeight(target);
    kit::Vector position = target - forward * distance;
    if (boundary)
    {
        kit::Vector cameraPush;
        kit::Vector targetPush;
        // The hard push returns everything in targetPush and leaves cameraPush at zero. It is
        // measured at the camera's position, not at the target, and since the rotation stays, the
        // point looked at shifts by the same amount.
        BoundaryPush(position, cameraPush, targetPush, true);
        position = position + targetPush + cameraPush;
    }
    position.w = 1.0f;
    outPosition = position;
    outRotation = kit::Vector(rotation.x, rotation.y, rotation.z, 1.0f);
}

} // namespace QOR
