// The per-frame camera: keys, mouse orbit, edge scrolling, smoothing,
// ground following, zoom limits and the playable-area boundary; the pan and
// zoom step; the jumps to units and to entry points; the sound listener.

#include "audio/AHelper.h"
#include "game/controller/CameraControl.h"
#include "game/controller/EOrderStack.h"
#include "game/controller/Game.h"
#include "game/controller/OrderStackWorld.h"
#include "game/controller/SessionHooks.h"
#include "game/map/ESpawnPoint.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/ESceneCamera.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/ConfigManager.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QOR
{

namespace
{

// Outer limits on the view distance. They hold in MoveCamera even for the free camera, which
// ignores the configured limits.
constexpr float kMinZoom = 200.0f;
constexpr float kMaxZoom = 30000.0f;
// BoundaryPush wants its point to stay this far inside each edge of the playable area, not merely
// inside the outline.
constexpr float kBoundaryMargin = 1500.0f;
// The part of a boundary push that is eased over several frames; what exceeds it is applied at
// once.
constexpr float kSoftPushLimit = 200.0f;
constexpr float kGroundFollowSpeed = 800.0f;
constexpr float kEdgePixels = 2.0f;
constexpr float kEdgeScrollSpeed = 3000.0f;

bool IsKeyDown(const char* name)
{
    // A name without a key code gives a negative number and counts as not pressed.
    const int32_t code = kit::FindKeyCode(name);
    return code >= 0 && kit::GetInputDeviceManager().GetKeyboard().IsKeyDown(code);
}

// The keys bound to the camera's move and zoom actions. While none is held
// the key input is dropped, so a zoom key missing here would zoom nothing.
bool AnyCameraKeyDown()
{
    static const char* const kKeys[] = {"W",    "S",     "D",    "A",      "Up",  "Down",
                                        "Left", "Right", "PgUp", "PgDown", "NP+", "NP-"};
    for (const char* key : kKeys)
        if (IsKeyDown(key))
            return true;
    return false;
}

float FlatLength(const kit::Vector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The height below the point, or nothing where the grid has none.
bool SurfaceBelow(EScene* scene, const kit::Vector& point, float& height)
{
    // The height is written even when the result is false, so a caller must test the result before
    // using it.
    height = scene->GetGrid().GetSurfaceHeight(point);
    return height > SceneGrid::kOutsideHeight;
}

bool InsidePlayableArea(const EScene* scene, const kit::Vector& p)
{
    const EPolygon& area = scene->GetEffectiveBounds();
    // Fewer than three corners enclose nothing, so the whole map then counts as playable.
    return area.GetPointCount() < 3 || area.IsPointInside(p.x, p.y);
}

// The identifiers of the map after the given one, then from the first up to
// it.
std::vector<int32_t> IdsAfter(const EScene::ActorMap* map, int32_t after)
{
    // For the identifiers 3, 5 and 9 and a start after 5 the result is 9, 3, 5. The start itself
    // comes last, so a lone unit is found again instead of ending the cycle. Each half keeps the
    // map's own order, and a null map gives an empty list.
    std::vector<int32_t> later;
    std::vector<int32_t> earlier;
    if (map == nullptr)
        return later;
    for (auto* node = map->First(); node != nullptr; node = map->Next(node))
        (node->mKey > after ? later : earlier).push_back(node->mKey);
    later.insert(later.end(), earlier.begin(), earlier.end());
    return later;
}

// A vehicle standing at the point fits its kind and function type.
bool VehicleFitsPoint(const EVehicle& vehicle, const ESpawnPoint& point)
{
    // Helicopters fit only air points, and function types 10 and 12 only water points. The
    // remaining points take the other vehicles, if the point accepts any function type or exactly
    // theirs.
    const bool helicopter = vehicle.IsHelicopter();
    switch (point.mKind)
    {
    case ESpawnPoint::kKindAir:
        return helicopter;
    case ESpawnPoint::kKindWater:
        return !helicopter && (vehicle.GetFunctionType() == 10 || vehicle.GetFunctionType() == 12);
    default:
        return !helicopter && vehicle.GetFunctionType() != 10 && vehicle.GetFunctionType() != 12 &&
               (point.mFunctionType == ESpawnPoint::kAnyFunctionType ||
                vehicle.GetFunctionType() == point.mFunctionType);
    }
}

bool OrderFitsPoint(int32_t type, const ESpawnPoint& point)
{
    // These types belong to air points alone. A general point open to any function type refuses
    // them and type 10; one with a set type takes just that type.
    const bool air = type == 16 || type == 22 || type == 102 || type == 301;
    switch (point.mKind)
    {
    case ESpawnPoint::kKindAir:
        return air;
    case ESpawnPoint::kKindWater:
        return type == 10;
    default:
        if (point.mFunctionType == ESpawnPoint::kAnyFunctionType)
            return type != 10 && !air;
        return type == point.mFunctionType;
    }
}

} // namespace

void Game::MoveCamera(float panX, float panY, float zoom)
{
    EScene* scene = EScene::GetInstance();
    ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (camera == nullptr)
        return;
    // The speed factor applies to panning only. With a setting of 2 and Shift held, a pan of 60
    // units becomes 480, while the zoom step stays as given.
    float speed = 1.0f;
    if (ConsoleVar* var = ConfigManager::GetInstance()->FindVar("k7_scrollspeed"))
        speed = var->GetFloat();
    if (IsKeyDown("LShift") || IsKeyDown("RShift"))
        speed *= 4.0f;
    camera->MoveByHeading(panX * speed, panY * speed, 0.0f);

    // The limits act on the resulting distance, not on the step, so a zoom that overshoots stops
    // at the limit. If the two settings cross, the upper one wins.
    const float distance = camera->GetViewDistance();
    float next = distance + zoom;
    if (!k7_freecamera.GetBool())
        next = std::min(std::max(next, k7_mincamz.GetFloat()), k7_maxcamz.GetFloat());
    next = std::clamp(next, kMinZoom, kMaxZoom);
    const kit::Vector forward = camera->GetRotationMatrix().Column(0);
    // The camera moves along its view by exactly the change in distance: from 2000 to 2500 it
    // backs off 500 units. Position and stored distance must change together, or the look-at point
    // would slide along the view.
    camera->SetPosition(camera->GetPosition() - forward * (next - distance));
    camera->SetViewDistance(next);
}

bool Game::FindGroundAlongRay(const kit::Vector& origin, const kit::Vector& direction, kit::Vector& out) const
{
    // A nearly level ray has no useful meeting point with the ground, and direction.z is a divisor
    // below. On failure the output is left untouched.
    if (std::fabs(direction.z) <= 0.0001f)
        return false;
    BLTraceHit hit;
    // The search reaches 10000 units for a direction of length 1; ground farther away counts as
    // not found.
    const kit::Vector end = origin + direction * 10000.0f;
    if (!TraceWorldLine(origin, end, kBLTraceEngine | kBLTracePhysics, &hit, 0, nullptr))
        return false;
    kit::Vector point(hit.point.x, hit.point.y, hit.point.z, 1.0f);
    // A surface above the hit (water, a second layer) is where the view
    // meets the ground.
    if (EScene* scene = EScene::GetInstance())
    {
        float surface = 0.0f;
        if (SurfaceBelow(scene, point, surface) && surface > point.z)
        {
            // Slides the point back along the ray to the surface's height. From a height of 1000
            // with direction.z -0.5 and a surface at 200, t is -800 / -0.5 = 1600. A negative t
            // means that the surface lies behind the start, and the traced hit is kept.
            const float t = (surface - origin.z) / direction.z;
            if (t >= 0.0f)
                point = origin + direction * t;
            point.w = 1.0f;
        }
    }
    out = point;
    return true;
}

void Game::BoundaryPush(const kit::Vector& point, kit::Vector& cameraPush, kit::Vector& targetPush,
                        bool hard) const
{
    // Both results are cleared before the early returns, so a caller may add them without checking
    // whether there was a boundary.
    cameraPush = kit::Vector(0.0f, 0.0f, 0.0f);
    targetPush = kit::Vector(0.0f, 0.0f, 0.0f);
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const EPolygon& area = scene->GetEffectiveBounds();
    const int32_t count = area.GetPointCount();
    if (count < 3)
        return;
    // The corner order decides which side of an edge is inside; with the wrong sign the push would
    // drive the camera out.
    const bool counterClockwise = area.IsCounterClockwise();
    kit::Vector p(point.x, point.y, 0.0f);
    for (int32_t i = 0; i < count; ++i)
    {
        // The remainder joins the last corner to the first, closing the outline.
        const EPolygonPoint* a = area.GetPoint(i);
        const EPolygonPoint* b = area.GetPoint((i + 1) % count);
        if (a == nullptr || b == nullptr)
            continue;
        const float ex = b->x - a->x;
        const float ey = b->y - a->y;
        const float length = std::sqrt(ex * ex + ey * ey);
        // Two corners on the same spot have no direction, and their length would be a zero
        // divisor.
        if (length < 1.0e-6f)
            continue;
        // Inward normal: left of the edge on a counter-clockwise outline.
        kit::Vector n = counterClockwise ? kit::Vector(-ey / length, ex / length, 0.0f)
                                         : kit::Vector(ey / length, -ex / length, 0.0f);
        // How far the point lies short of the margin inside this edge.
        const float d = kBoundaryMargin - (n.x * (p.x - a->x) + n.y * (p.y - a->y));
        // With the margin of 1500, a point 1000 inside an edge is 500 short, and one 100 outside
        // is 1600 short. The distance is taken to the endless line through the edge.
        if (d <= 0.0f)
            continue;
        // The hard push returns the full shortfall of each edge, all measured from the original
        // point.
        if (hard)
        {
            targetPush = targetPush + n * d;
            continue;
        }
        // A shortfall of 500 splits into 300 for targetPush and 200 for cameraPush. The working
        // point moves by the 300, so the next edges are measured from the corrected place; the
        // eased part does not move it.
        if (d > kSoftPushLimit)
        {
            const kit::Vector part = n * (d - kSoftPushLimit);
            targetPush = targetPush + part;
            p = p + part;
        }
        cameraPush = cameraPush + n * std::min(d, kSoftPushLimit);
    }
}

void Game::ApplyEdgeScrolling(float frameTime, kit::Vector& edgeInput)
{
    (void)frameTime;
    // Needs a scene with a camera, which UpdateCamera has checked before calling; the camera is
    // used below without a test.
    const kit::Mouse& mouse = kit::GetInputDeviceManager().GetMouse();
    int32_t width = 0;
    int32_t height = 0;
    kit::GetMainRenderContext().GetSize(width, height);
    uint8_t flags = 0;
    // On a width of 1920 the right edge begins at 1918 and the left one ends at 2. Opposite edges
    // exclude each other, but a corner sets one bit of each pair and scrolls diagonally.
    if (mouse.GetX() >= static_cast<float>(width) - kEdgePixels)
        flags |= 1;
    else if (mouse.GetX() <= kEdgePixels)
        flags |= 2;
    if (mouse.GetY() <= kEdgePixels)
        flags |= 4;
    else if (mouse.GetY() >= static_cast<float>(height) - kEdgePixels)
        flags |= 8;
    // Replaces only the four edge bits and keeps the upper ones.
    mScrollFlags = static_cast<uint8_t>((mScrollFlags & ~0x0F) | flags);

    const ESceneCamera* camera = EScene::GetInstance()->GetCamera();
    // The first frame at an edge takes its speed from the view distance, 900 at a distance of
    // 3000; from the next frame on it is the fixed 3000. The choice is made for each edge by
    // itself.
    const float firstFrame = 0.3f * camera->GetViewDistance();
    auto speedOf = [&](uint8_t bit)
    { return (mPreviousEdgeFlags & bit) != 0 ? kEdgeScrollSpeed : firstFrame; };
    if ((flags & 1) != 0)
        edgeInput.y -= speedOf(1);
    if ((flags & 2) != 0)
        edgeInput.y += speedOf(2);
    if ((flags & 4) != 0)
        edgeInput.x += speedOf(4);
    if ((flags & 8) != 0)
        edgeInput.x -= speedOf(8);
    // Must come after the speeds are chosen, as they compare with the flags of the previous call.
    mPreviousEdgeFlags = flags;
}

void Game::UpdateCamera(float frameTime, bool snap)
{
    NoteStep("camera");
    // Input comes first, then the exits for cutscenes and camera flights, then smoothing, ground
    // following and the limits. With snap the keys are skipped and the ground height is taken at
    // once instead of gradually.
    EScene* scene = EScene::GetInstance();
    ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (camera == nullptr)
        return;
    const float t = frameTime;
    const bool locked = scene->IsCameraLocked();
    const bool freeCamera = k7_freecamera.GetBool();
    CameraInput& input = GetCameraInput();
    float zoomInput = 0.0f;

    // Keys.
    if (!snap)
    {
        // Besides stopping the camera, this removes whatever a press or release without its
        // counterpart has left in the sums. The rotate mode is not touched.
        if (!AnyCameraKeyDown())
        {
            input.mMoveX = 0.0f;
            input.mMoveY = 0.0f;
            input.mZoomSpeed = 0.0f;
            input.mKeyFlags = 0;
        }
        // Locked input blocks the keys unless the pause allows the camera. The stored speeds stay
        // as they are, so a key still held works again once the lock ends.
        const bool inputAllowed = !mInputLocked || mPauseAllowsCamera;
        const float rotate = CameraRotateEnabled && inputAllowed ? input.mRotateSpeed : 0.0f;
        zoomInput = CameraZoomEnabled && inputAllowed ? input.mZoomSpeed : 0.0f;
        const float moveX = CameraMoveEnabled && inputAllowed ? input.mMoveX : 0.0f;
        const float moveY = CameraMoveEnabled && inputAllowed ? input.mMoveY : 0.0f;
        // An active jump takes precedence over the keys, and its target is looked at anew each
        // frame so that the camera follows a moving unit. During a pause the jump waits and the
        // keys apply.
        if (!IsPaused() && mJumpActive)
        {
            ContinueJump();
        }
        else if (!locked || mPauseAllowsCamera)
        {
            if (std::fabs(rotate) > 0.01f)
                OrbitCamera(rotate * t, 0.0f);
            // One length test covers both pan directions and the zoom, so a zoom alone also
            // reaches MoveCamera.
            const kit::Vector move(moveX, moveY, zoomInput);
            if (move.Length() > 0.01f)
                MoveCamera(moveX * t, moveY * t, zoomInput * t);
        }
    }

    // Mouse.
    kit::Vector edgeInput(0.0f, 0.0f, 0.0f);
    const kit::Mouse& mouse = kit::GetInputDeviceManager().GetMouse();
    // While paused with a difficulty other than 0 the mouse neither turns nor scrolls the camera.
    if (mouse.IsInitialized() && !(IsPaused() && k7_difficulty.GetInt() != 0))
    {
        const bool orbit = mouse.IsButtonDown(2) || IsKeyDown("LAlt") || IsKeyDown("RAlt");
        if (orbit && !locked && CameraRotateEnabled)
        {
            // The first frame only notes the mouse position and changes the cursor. Turning starts
            // with the next one, so movement made before the button went down does not jerk the
            // view.
            if (!mRotateCursorShown)
            {
                mRotateMouseX = mouse.GetX();
                mRotateMouseY = mouse.GetY();
                if (GetSessionHooks().setCursorPicture)
                    GetSessionHooks().setCursorPicture("base:gui/icons/cursor/cur_rotate.dds");
                mRotateCursorShown = true;
            }
            else
            {
                // Vertical movement counts only for the free camera. Otherwise ApplyCameraLimits
                // derives the pitch from the distance and would overwrite it.
                OrbitCamera(mouse.GetDeltaX() * 3.0f, freeCamera ? mouse.GetDeltaY() * 3.0f : 0.0f);
            }
        }
        else
        {
            mRotateCursorShown = false;
            if (mouse.IsButtonDown(0) && mDragActive && mDragAllowed)
            {
                BLTraceHit hit;
                // When the line from the screen hits nothing, the drag keeps its last end point.
                if (TraceFromScreen(mouse.GetX(), mouse.GetY(), kBLTraceEngine | kBLTracePhysics, &hit, 0,
                                    nullptr))
                    mDragEnd = hit.point;
            }
        }
        if (!locked && CameraMoveEnabled)
            ApplyEdgeScrolling(t, edgeInput);
        else
            mScrollFlags = static_cast<uint8_t>(mScrollFlags & ~0x0F);
    }

    const EMission* mission = GetMission();
    const bool cutscene = mission != nullptr && mission->IsCutsceneMode();
    const bool scripted = scene->GetCurrentCameraFlight() != nullptr || scene->IsCameraPathPlaying();
    if (cutscene)
    {
        mCameraScripted = true;
        // Without this the scrolling speed from before the cutscene would carry the camera on
        // afterwards.
        mCameraVelocity = kit::Vector(0.0f, 0.0f, 0.0f);
        return;
    }
    mCameraScripted = false;
    // A camera flight or path sets the pose itself; smoothing, ground following and limits would
    // work against it.
    if (scripted)
        return;

    // Ground contact after the camera was placed from outside.
    if (camera->ConsumeChanged())
    {
        kit::Vector ground;
        if (FindGroundAlongRay(camera->GetPosition(), camera->GetRotationMatrix().Column(0), ground))
        {
            // Whoever placed the camera may have left the stored distance wrong, and the look-at
            // point depends on it. It is measured again along the view before ground following
            // uses that point. JumpToEntryPoint asks for this through MarkChanged.
            camera->SetViewDistance((ground - camera->GetPosition()).Length());
            camera->LookAt(ground);
        }
    }

    // Smoothing of the edge scrolling.
    if (mClock.GetGameTime() > 1.0f && (edgeInput.Length() > 0.0f || mCameraVelocity.Length() > 0.0f))
    {
        // The old speed's share halves every 0.1 s whatever the frame rate: one frame of 0.1 s
        // gives 0.5, two of 0.05 s give 0.707 * 0.707 = 0.5. Starting from rest at an edge with
        // 3000, the speed is 1500 after 0.1 s. Without edge input the same formula lets the camera
        // glide to a stop.
        const float k = std::pow(0.5f, 10.0f * t);
        mCameraVelocity = mCameraVelocity * k + edgeInput * (1.0f - k);
        mCameraVelocity.w = 0.0f;
        camera->MoveByHeading(mCameraVelocity.x * t, mCameraVelocity.y * t, 0.0f);
        // Halving does not reach zero in a useful time; setting it to zero ends the glide and lets
        // the test above fail.
        if (mCameraVelocity.Length() < 0.001f)
            mCameraVelocity = kit::Vector(0.0f, 0.0f, 0.0f);
    }

    // Ground following.
    kit::Vector target = camera->GetLookAtPoint();
    float ground = 0.0f;
    if (SurfaceBelow(scene, target, ground))
    {
        // At 0.02 s per frame the target rises or falls by at most 16 units, so a step of 100 in
        // the ground is spread over seven frames. Where the grid has no height the target stays as
        // it is.
        const float step = kGroundFollowSpeed * t;
        if (snap)
            target.z = ground;
        else
            target.z += std::clamp(ground - target.z, -step, step);
        camera->LookAt(target);
    }

    // Comes last so that the limits judge the look-at point left by all the movements above.
    ApplyCameraLimits(t);
}

void Game::UpdateCameraControl(float frameTime, bool limitsOnly)
{
    // With limitsOnly no input is read and no smoothing or ground following takes place.
    if (limitsOnly)
        ApplyCameraLimits(frameTime);
    else
        UpdateCamera(frameTime, false);
}

void Game::ApplyCameraLimits(float frameTime)
{
    EScene* scene = EScene::GetInstance();
    ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (camera == nullptr)
        return;
    const float t = frameTime;
    const bool freeCamera = k7_freecamera.GetBool();
    // Taken before distance and pitch change, so that the LookAt below can bring the view back to
    // the same point.
    const kit::Vector target = camera->GetLookAtPoint();

    // Zoom limits and the pitch of the distance.
    if (!freeCamera)
    {
        // The distance must be limited first, because the pitch is computed from it. Heading and
        // roll are kept; only the middle angle is replaced.
        const float distance =
            std::min(std::max(camera->GetViewDistance(), k7_mincamz.GetFloat()), k7_maxcamz.GetFloat());
        camera->SetViewDistance(std::clamp(distance, kMinZoom, kMaxZoom));
        const kit::Vector angles = camera->GetOrientation();
        camera->SetOrientation(angles.x, CameraPitchForDistance(camera->GetViewDistance()), angles.z);
        camera->LookAt(target);
    }

    // The playable-area boundary.
    const EditorHooks& editor = GetEditorHooks();
    const bool editorRuns = editor.editorExists && editor.editorExists();
    // The boundary applies neither to the free camera nor while the editor exists.
    if (scene->GetEffectiveBounds().GetPointCount() >= 3 && !freeCamera && !editorRuns)
    {
        kit::Vector cameraPush;
        kit::Vector targetPush;
        // Judges the point looked at, not the camera's own place, which may lie outside the area.
        BoundaryPush(camera->GetLookAtPoint(), cameraPush, targetPush, false);
        if (cameraPush.Length() + targetPush.Length() > 0.1f)
        {
            // targetPush is applied whole and cameraPush in part, with a share that depends on the
            // frame time. At 0.05 s it is 1 - e^-1, about 0.63, so pushes of 300 and 200 move the
            // camera 300 + 126 = 426 units. Total pushes of 0.1 or less are ignored, which ends
            // the approach.
            const float scale = 1.0f - std::exp(-20.0f * t);
            const kit::Vector move = targetPush + cameraPush * std::min(scale, 1.0f);
            camera->SetPosition(camera->GetPosition() + kit::Vector(move.x, move.y, 0.0f));
            // Tells UpdateDirectionCursor that the edge scrolling ran into the boundary. A push
            // without edge scrolling does not set it.
            if ((mScrollFlags & 0x0F) != 0)
                mScrollFlags |= 0x80;
        }
    }
}

bool Game::StartJump(bool idle, int32_t objectId)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    // A given object only has to exist: it is not tested for being hidden, idle or inside the
    // area, and the place in the cycle is not changed.
    if (objectId >= 0)
    {
        if (scene->GetGenericObject(objectId) == nullptr)
            return false;
        mJumpTargetId = objectId;
    }
    else
    {
        auto qualifies = [&](const EGenericObject* object)
        {
            // The cast is needed to reach the action list through a const pointer; the list is
            // only asked whether it is empty.
            return object != nullptr && object->IsCommandable() && !object->IsHidden() &&
                   InsidePlayableArea(scene, object->GetWorldPosition()) &&
                   (!idle || const_cast<EGenericObject*>(object)->GetActionList().IsEmpty());
        };
        int32_t found = -1;
        // The search starts after the unit reached last, so repeated presses walk through the
        // vehicles in turn. Persons are looked at only for idle jumps and only when no vehicle
        // qualifies.
        for (int32_t id : IdsAfter(scene->GetMapOfKind(kActorVehicle), mCycleIdleId))
            if (qualifies(scene->GetGenericObject(id)))
            {
                found = id;
                break;
            }
        if (found < 0 && idle)
            for (int32_t id : IdsAfter(scene->GetMapOfKind(kActorPerson), mCycleIdleId))
                if (qualifies(scene->GetGenericObject(id)))
                {
                    found = id;
                    break;
                }
        if (found < 0)
            return false;
        mJumpTargetId = found;
        // Both kinds of jump share this place in the cycle, so switching between them continues
        // from the same unit.
        mCycleIdleId = found;
    }
    mJumpIdle = idle;
    // From here on UpdateCamera calls ContinueJump each frame until the key is released or the
    // target is gone.
    mJumpActive = true;
    return true;
}

bool Game::ContinueJump()
{
    EScene* scene = EScene::GetInstance();
    ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    // The target is looked up by its identifier every time, because it may have been removed since
    // the last frame; the jump then ends by itself.
    const EGenericObject* target = scene != nullptr ? scene->GetGenericObject(mJumpTargetId) : nullptr;
    if (camera == nullptr || target == nullptr)
    {
        mJumpActive = false;
        mJumpTargetId = -1;
        return false;
    }
    camera->LookAt(target->GetWorldPosition());
    return true;
}

// The jump keys: released, the jump ends; pressed, it starts unless the
// camera is held.
void Game::OnJumpKey(float value, bool idle, int32_t objectId)
{
    // The release is handled before the locks are tested, so a jump can be ended even if the
    // camera was locked in the meantime.
    if (value < 0.0f)
    {
        mJumpActive = false;
        return;
    }
    if (value < 1.0f)
        return;
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr || scene->IsCameraLocked() || mInputLocked || !CameraMoveEnabled)
        return;
    StartJump(idle, objectId);
}

void Game::JumpToNextUnit(float value, int32_t objectId)
{
    OnJumpKey(value, false, objectId);
}

void Game::JumpToNextIdleUnit(float value, int32_t objectId)
{
    OnJumpKey(value, true, objectId);
}

void Game::JumpToEntryPoint(float value)
{
    // Acts on the release of the key, unlike the unit jumps, which start on the press.
    if (value >= 0.0f)
        return;
    EScene* scene = EScene::GetInstance();
    ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (camera == nullptr)
        return;
    // CameraEntryEnabled lets this jump through even when the camera or the input is locked or
    // moving is switched off.
    if (!CameraEntryEnabled && (scene->IsCameraLocked() || mInputLocked || !CameraMoveEnabled))
        return;

    // The order types waiting on the stack.
    std::vector<int32_t> orderTypes;
    if (IOrderStackWorld* world = EOrderStack::GetWorld())
        for (const EOrder& order : mOrderStack.GetOrders())
        {
            OrderPrototypeInfo info;
            // Orders whose prototype is unknown are passed over, and without a world no order
            // counts at all.
            if (world->LookUpPrototype(order.mPrototype, &info))
                orderTypes.push_back(info.mVehicleType);
        }

    std::vector<const ESpawnPoint*> candidates;
    const ESpawnPoint* firstEnabled = nullptr;
    const EScene::ActorMap* points = scene->GetMapOfKind(kActorSpawnPoint);
    const EScene::ActorMap* vehicles = scene->GetMapOfKind(kActorVehicle);
    if (points != nullptr)
        for (auto* node = points->First(); node != nullptr; node = points->Next(node))
        {
            const auto* point = dynamic_cast<const ESpawnPoint*>(node->mValue);
            if (point == nullptr || !point->IsActive())
                continue;
            // Remembered as the fallback for freeplay when no point has a vehicle or an order
            // waiting.
            if (firstEnabled == nullptr)
                firstEnabled = point;
            const kit::Vector at = point->GetPosition();
            bool candidate = false;
            if (vehicles != nullptr)
                for (auto* v = vehicles->First(); v != nullptr && !candidate; v = vehicles->Next(v))
                {
                    const auto* vehicle = dynamic_cast<const EVehicle*>(v->mValue);
                    if (vehicle == nullptr || vehicle->IsCivilVehicle())
                        continue;
                    // A vehicle counts up to a fifth beyond the radius, 600 units for a radius of
                    // 500, with height ignored. The loop stops at the first one that fits.
                    candidate = FlatLength(vehicle->GetWorldPosition() - at) <= 1.2f * point->mRadius &&
                                VehicleFitsPoint(*vehicle, *point);
                }
            // A waiting order makes a point a candidate as well, even with no vehicle standing
            // there yet.
            for (int32_t type : orderTypes)
                candidate = candidate || OrderFitsPoint(type, *point);
            if (candidate)
                candidates.push_back(point);
        }

    const ESpawnPoint* chosen = nullptr;
    const kit::Vector lookAt = camera->GetLookAtPoint();
    if (!candidates.empty())
    {
        size_t nearest = 0;
        float best = 0.0f;
        for (size_t i = 0; i < candidates.size(); ++i)
        {
            const float distance = FlatLength(candidates[i]->GetPosition() - lookAt);
            if (i == 0 || distance < best)
            {
                best = distance;
                nearest = i;
            }
        }
        // Standing at the nearest already: on to the next one.
        if (best < 200.0f)
            nearest = (nearest + 1) % candidates.size();
        chosen = candidates[nearest];
    }
    else if (mIsFreeplay)
    {
        chosen = firstEnabled;
    }
    if (chosen == nullptr)
        return;

    const kit::Vector before = camera->GetPosition();
    const kit::Vector rotation = camera->GetOrientation();
    kit::Vector offset = before - lookAt;
    // Keeps the camera's offset from its look-at point, so the view arrives at the same angle. For
    // air points the camera stands higher and closer to overhead: an offset of (1000, -1000, 1500)
    // becomes (300, -300, 3500).
    if (chosen->mKind == ESpawnPoint::kKindAir)
        offset = kit::Vector(offset.x * 0.3f, offset.y * 0.3f, offset.z + 2000.0f);
    const kit::Vector at = chosen->GetPosition();
    camera->SetPosition(kit::Vector(at.x + offset.x, at.y + offset.y, at.z + offset.z));
    // The new position is set in either case, but a move of 200 units or less is not reported to
    // the mission as a jump. After a longer one MarkChanged makes UpdateCamera measure the ground
    // distance anew.
    if ((camera->GetPosition() - before).Length() > 200.0f)
    {
        camera->SetOrientation(rotation);
        camera->MarkChanged();
        if (EMission* mission = GetMission())
            mission->OnCameraEntryJump();
    }
}

void Game::UpdateAudioListener()
{
    NoteStep("audio listener");
    const EScene* scene = EScene::GetInstance();
    const ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    AHelper* audio = AHelper::GetInstance();
    if (camera == nullptr || audio == nullptr)
        return;
    const kit::Matrix3 rotation = camera->GetRotationMatrix();
    // The listener sits 500 units ahead of the camera along the view, which brings it nearer to
    // what is being looked at. Forward and up come from columns 0 and 2 of the same rotation.
    kit::Vector position = camera->GetPosition() + rotation.Column(0) * 500.0f;
    position.w = 1.0f;
    audio->SetListener(position, rotation.Column(0), rotation.Column(2), false);
}

} // namespace QOR
