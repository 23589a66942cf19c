/*
 * Drives a mission's scripted camera, letterbox and camera shake from one interpolated clock.
 * Callers store requests as start times, rates and target ids, and Update turns these into camera
 * poses frame by frame. The clock is advanced first, since every timed step measures from
 * mClockTime. Turn and zoom then write mFollowOffset and mZoomShift, UpdateFollow places the
 * camera from them, and UpdateLookAt aims it from that new place. BeginCutscene and EndCutscene
 * bracket the state with saved values, and an end asked for during a timed letterbox phase is
 * carried out by FinishTimedPhase.
 */
#include "game/missions/ECutsceneController.h"

#include "game/controller/CameraControl.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPCameraEvents.h"
#include "game/map/EPath.h"
#include "game/missions/EMission.h"
#include "game/missions/MissionHooks.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/ESceneCamera.h"
#include "game/world/EScreenMask.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitCamera.h"
#include "render/CoreTime.h"
#include "render/RenderUtil.h"

#include <algorithm>
#include <cmath>

namespace
{

// Gives null when there is no scene, so callers test the result before they touch the camera.
ESceneCamera* SceneCamera()
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetCamera() : nullptr;
}

// A negative id means no target and gives null without asking the scene.
EGenericObject* ObjectById(int32_t id)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr && id >= 0 ? scene->GetGenericObject(id) : nullptr;
}

bool GamePaused()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && game->IsPaused();
}

float ScreenHeight(float* width = nullptr)
{
    int32_t w = 0;
    int32_t h = 0;
    kit::GetMainRenderContext().GetSize(w, h);
    if (width != nullptr)
        *width = static_cast<float>(w);
    return static_cast<float>(h);
}

// A shake's random share, -1 to 1.
float ShakeRandom()
{
    // A draw of 0 gives -1 and a draw of 32767 gives 1.
    return static_cast<float>(BLRand()) * 2.0f / 32767.0f - 1.0f;
}

} // namespace

void CameraPathEntry::Play(bool letterbox) const
{
    if (mDisabled)
        return;
    if (letterbox)
    {
        if (EMission* mission = RunningMission())
            mission->ShowLetterbox(0.0f);
    }
    SessionHooks& hooks = GetSessionHooks();
    if (hooks.freezeCursor)
        hooks.freezeCursor();
    if (hooks.showCursor)
        hooks.showCursor(false);
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const RenderUtil* units = RenderUtil::GetInstance();
    // The entry holds metres, while the scene is given world units, so both values are converted
    // here.
    scene->PlayCameraPath(mName, units->MetersToWorldUnits(mSpeed), units->MetersToWorldUnits(mSecondValue));
}

ECutsceneController::ECutsceneController(EMission* mission) : mMission(mission) {}

// The destructor and the moves are defaulted here because the header only forward-declares the
// mask classes, and unique_ptr needs the complete type to delete them.
ECutsceneController::~ECutsceneController() = default;
ECutsceneController::ECutsceneController(ECutsceneController&&) noexcept = default;
ECutsceneController& ECutsceneController::operator=(ECutsceneController&&) noexcept = default;

// ---- Cutscene state

void ECutsceneController::ResetCutsceneState()
{
    // Drops all targets, moves and letterbox phases of an earlier sequence, including an end that
    // was still waiting. The shake fields are left alone.
    mFollowId = -1;
    mLookAtId = -1;
    mFixedPoint = false;
    mFollowOffset = kit::Vector();
    mZoomRate = 0.0f;
    mZoomDuration = 0.0f;
    mZoomBase = 0.0f;
    mZoomShift = 0.0f;
    mTurnActive = false;
    mPathRunning = false;
    mPathId = -1;
    mPathPoints.clear();
    mBlendTime = -1.0f;
    mSlidingIn = false;
    mTimedPhase = false;
    mHolding = false;
    mPendingEnd = false;
    if (const ESceneCamera* camera = SceneCamera())
    {
        // Both copies start at the present camera orientation, so a path heading or a turn has a
        // valid base before any request sets its own.
        mStoredOrientation = camera->GetOrientation();
        mTurnOrientation = camera->GetOrientation();
    }
    // the clock goes on from where it stands, interpolating from now
    const QOR::Game* game = RunningGame();
    mClockStarted = true;
    // mClockTime itself is not set back to 0, because a shake that is still running measures its
    // age from a start time on this same clock.
    mClockBase = mClockTime;
    mClockCore = GetCoreTime();
    mClockSpeed = GamePaused() ? 0.0f : k7_gamespeed.GetFloat();
    mClockTicks = game != nullptr ? game->GetClock().GetTickCount() : 0u;
}

void ECutsceneController::BeginCutscene(bool keepClip, bool showHintsAfter)
{
    if (mActive)
        return;
    QOR::ResetCameraInput();
    ResetCutsceneState();

    kit::RenderContext& context = kit::GetMainRenderContext();
    // The clip distances are read before they are replaced; EndCutscene puts them back unless
    // keepClip was given.
    context.GetClipPlanes(mSavedClip.mNear, mSavedClip.mFar);
    mKeepClip = keepClip;
    if (!keepClip)
        context.SetClipPlanes(kCutsceneNearClip, kCutsceneFarClip);
    if (const ESceneCamera* camera = SceneCamera())
    {
        mSavedPosition = camera->GetPosition();
        mSavedOrientation = camera->GetOrientation();
    }

    mActive = true;
    mRestored = false;

    // While paused, 1 is saved instead of the console value. With the game running at 0.5, 0.5 is
    // saved, the cutscene plays at 1 and EndCutscene sets 0.5 again.
    mSavedSpeed = GamePaused() ? 1.0f : k7_gamespeed.GetFloat();
    k7_gamespeed.SetFloat(1.0f);

    mPausedTimers.clear();
    if (mMission != nullptr)
    {
        ObjectiveRegistry& timers = mMission->GetTimers();
        // The names are taken before anything is paused and cover the running timers alone, so a
        // timer that was already paused is not resumed by EndCutscene.
        mPausedTimers = timers.GetRunningNames();
        for (const BLString& name : mPausedTimers)
            timers.Pause(name);
    }

    MissionHooks& hooks = GetMissionHooks();
    if (hooks.setHudCutscene)
        hooks.setHudCutscene(true);
    if (hooks.suppressSupervisor)
        hooks.suppressSupervisor();
    mShowHintsAfter = showHintsAfter;
}

// May run twice for one request. During a timed phase the first call restores the camera and
// stores its arguments, and FinishTimedPhase makes the second call, which does the rest.
void ECutsceneController::EndCutscene(bool restoreCamera, float blend)
{
    if (!mActive)
        return;
    // mRestored keeps the second call of a waiting end from starting the flight or setting the
    // pose again.
    if (restoreCamera && !mRestored)
    {
        EScene* scene = EScene::GetInstance();
        ESceneCamera* camera = SceneCamera();
        // Without a scene to fly in, a positive blend falls through to the immediate restore
        // below.
        if (blend > 0.0f && scene != nullptr)
        {
            // the flight goes to the saved pose itself, not to the pose the
            // controller would compute for a point to look at
            if (CameraLocation* flight =
                    scene->AddCameraFlight(mSavedPosition, mSavedOrientation, blend, true, true))
            {
                flight->mPosition = kit::Vector(mSavedPosition.x, mSavedPosition.y, mSavedPosition.z, 1.0f);
                flight->mRotation =
                    kit::Vector(mSavedOrientation.x, mSavedOrientation.y, mSavedOrientation.z, 1.0f);
            }
        }
        else if (camera != nullptr)
        {
            camera->SetPosition(mSavedPosition);
            camera->SetOrientation(mSavedOrientation);
            camera->MarkChanged();
        }
        mRestored = true;
    }
    // mActive stays true while the end waits, so the camera updates in Update go on until the
    // phase is over.
    if (mTimedPhase)
    {
        mPendingEnd = true;
        mPendingRestore = restoreCamera;
        mPendingBlend = blend;
        return;
    }

    k7_gamespeed.SetFloat(mSavedSpeed);
    if (!mKeepClip)
        kit::GetMainRenderContext().SetClipPlanes(mSavedClip.mNear, mSavedClip.mFar);
    // Cleared before OnCutsceneEnd is called, because BeginCutscene returns at once while mActive
    // is set.
    mActive = false;
    mRestored = false;

    if (mMission != nullptr)
    {
        ObjectiveRegistry& timers = mMission->GetTimers();
        for (const BLString& name : mPausedTimers)
            timers.Resume(name);
    }
    mPausedTimers.clear();

    // A mission with a nonzero forced result keeps the HUD's cutscene state and gets no supervisor
    // resume from here.
    if (mMission == nullptr || mMission->GetForcedResult() == 0)
    {
        MissionHooks& hooks = GetMissionHooks();
        if (hooks.setHudCutscene)
            hooks.setHudCutscene(false);
        if (hooks.resumeSupervisor)
            hooks.resumeSupervisor(mShowHintsAfter ? kHintsAfterDelay : 0.0f);
    }
    if (mMission != nullptr)
        mMission->OnCutsceneEnd();
}

// ---- Letterbox

void ECutsceneController::EnsureMasks()
{
    // The masks are made on first use and then kept, so later calls only change their rectangles
    // and visibility.
    if (mTopBar == nullptr)
        mTopBar = std::make_unique<EScreenMask>(false, 0u, 0);
    if (mBottomBar == nullptr)
        mBottomBar = std::make_unique<EScreenMask>(false, 0u, 0);
    if (mMask == nullptr)
        mMask = std::make_unique<EScreenMaskTextured>(BLWString(kBlackTexture), 0u, 0);
}

void ECutsceneController::SetBars(float height)
{
    EnsureMasks();
    float width = 0.0f;
    const float screenHeight = ScreenHeight(&width);
    // The height is in pixels. On a screen 1000 high, a height of 100 covers 0 to 100 at the top
    // and 900 to 1000 at the bottom.
    mBarHeight = height;
    mTopBar->SetRect(0.0f, 0.0f, width, height, 0, 0, 0, 255);
    mBottomBar->SetRect(0.0f, screenHeight - height, width, screenHeight, 0, 0, 0, 255);
    mTopBar->Show();
    mBottomBar->Show();
}

void ECutsceneController::HideBars()
{
    mBarHeight = 0.0f;
    if (mTopBar != nullptr)
        mTopBar->Hide();
    if (mBottomBar != nullptr)
        mBottomBar->Hide();
}

bool ECutsceneController::AreBarsShown() const
{
    return mTopBar != nullptr && mTopBar->IsShown() && mBottomBar != nullptr && mBottomBar->IsShown();
}

bool ECutsceneController::IsMaskShown() const
{
    return mMask != nullptr && mMask->IsShown();
}

void ECutsceneController::ShowLetterbox(float seconds)
{
    // mSlidingIn stays set after the bars reach full height, so repeated calls do not restart the
    // slide until EndLetterbox or ResetCutsceneState clears the flag.
    if (mSlidingIn)
        return;
    SessionHooks& hooks = GetSessionHooks();
    if (hooks.hideHud)
        hooks.hideHud();
    mSlideDuration = seconds > 0.0f ? seconds : k7_blackbar_fadetime.GetFloat();
    mLetterboxStart = mClockTime;
    mSlidingIn = true;
    SetBars(0.0f);
}

void ECutsceneController::EndLetterbox(float seconds, bool closeToBlack, float hold)
{
    // A second call would restart the running phase and replace its hold, so it is ignored.
    if (mTimedPhase)
        return;
    mSlideDuration = seconds > 0.0f ? seconds : k7_blackbar_fadetime.GetFloat();
    mLetterboxStart = mClockTime;
    mSlidingIn = false;
    mTimedPhase = true;
    mHolding = false;
    mCloseToBlack = closeToBlack;
    mHoldGiven = hold;
    // The fade is added on top of the given hold. A hold of 2 gives mHold 3.5: black until 2
    // seconds, then fading until 3.5. A hold of -2 gives -0.5, which UpdateTimedPhase takes as
    // staying black.
    mHold = hold + kMaskFadeSeconds;
}

void ECutsceneController::RemoveLetterbox()
{
    HideBars();
}

void ECutsceneController::UpdateSlideIn()
{
    if (!mSlidingIn)
        return;
    const float elapsed = mClockTime - mLetterboxStart;
    // The share of the slide done, held at 1 once the time is up. A duration of 0 counts as
    // finished and avoids the division.
    const float q = mSlideDuration > 0.0f ? std::min(elapsed, mSlideDuration) / mSlideDuration : 1.0f;
    const float scale = ScreenHeight() / kReferenceHeight;
    // The bar height is given for a screen 768 high. At 1536 the scale is 2, so a height of 64
    // ends at 128 pixels, and at q 0.25 it stands at 32. The bars are set again every frame, so
    // they follow a change of screen size.
    SetBars(scale * k7_blackbar_height.GetFloat() * std::max(q, 0.0f));
}

// Works in two stages: the bars move while mHolding is false, then the hold and the fade run from
// mHoldStart.
void ECutsceneController::UpdateTimedPhase()
{
    if (!mTimedPhase)
        return;
    const float scale = ScreenHeight() / kReferenceHeight;
    const float h = k7_blackbar_height.GetFloat();
    if (!mHolding)
    {
        const float elapsed = mClockTime - mLetterboxStart;
        const float q =
            std::max(mSlideDuration > 0.0f ? std::min(elapsed, mSlideDuration) / mSlideDuration : 1.0f, 0.0f);
        if (!mCloseToBlack)
        {
            // Finishing comes before drawing, so the bars are hidden rather than shown with height
            // 0.
            if (q >= 1.0f)
            {
                FinishTimedPhase();
                return;
            }
            SetBars(scale * h * (1.0f - q));
            return;
        }
        // Grows from h at q 0 to 384 at q 1, where the two bars meet in the middle. With h 84 and
        // q 0.5 it is 300 * 0.5 + 84 = 234, before scaling.
        SetBars(scale * ((kHalfReferenceHeight - h) * q + h));
        if (q < 1.0f || mHold < 0.0f)
            return; // a negative hold stays black
        // Set before the mission is told, so OnCutsceneCameraDone is called once per phase.
        // mTimedPhase is still true at that moment, so an EndCutscene made from the call is stored
        // and waits for the fade.
        mHolding = true;
        mHoldStart = mClockTime;
        if (mMission != nullptr)
            mMission->OnCutsceneCameraDone();
        return;
    }
    const float t = mClockTime - mHoldStart;
    if (t >= mHold)
    {
        if (mMask != nullptr)
            mMask->Hide();
        mMaskAlpha = 0.0f;
        FinishTimedPhase();
        return;
    }
    if (t >= mHoldGiven)
    {
        // The opaque bars give way to one full-screen mask in the same update, so the black can
        // fade as a single picture.
        HideBars();
        EnsureMasks();
        float width = 0.0f;
        const float height = ScreenHeight(&width);
        // With a given hold of 2, t 2.75 is halfway through the 1.5 seconds, so the alpha is
        // 127.5.
        mMaskAlpha = std::clamp(255.0f * (1.0f - (t - mHoldGiven) / kMaskFadeSeconds), 0.0f, 255.0f);
        mMask->SetRect(0.0f, 0.0f, width, height, 0, 0, 0, static_cast<uint8_t>(mMaskAlpha));
        mMask->SetAlpha(mMaskAlpha / 255.0f);
        mMask->Show();
    }
}

void ECutsceneController::FinishTimedPhase()
{
    HideBars();
    // Must be cleared before EndCutscene is called below, which would otherwise store the request
    // again instead of finishing it.
    mTimedPhase = false;
    mHolding = false;
    // the HUD comes back; it takes no show-hints flag of its own
    SessionHooks& hooks = GetSessionHooks();
    if (hooks.restoreHud)
        hooks.restoreHud();
    if (mPendingEnd)
    {
        // Cleared first, so the stored request is carried out once.
        mPendingEnd = false;
        EndCutscene(mPendingRestore, mPendingBlend);
    }
    // Comes after EndCutscene, which still reads the flag to choose the supervisor's delay.
    mShowHintsAfter = false;
}

// ---- Follow, look-at and the camera moves

void ECutsceneController::SetCameraFollow(EGenericObject* object)
{
    if (object == nullptr)
    {
        mFollowId = -1;
        return;
    }
    // Without a camera the offset stays at its default value, as there is no position to measure
    // from.
    kit::Vector offset;
    if (const ESceneCamera* camera = SceneCamera())
        offset = camera->GetPosition() - object->GetPosition();
    SetCameraFollow(object, offset);
}

void ECutsceneController::SetCameraFollow(EGenericObject* object, const kit::Vector& offset)
{
    if (object == nullptr)
    {
        mFollowId = -1;
        return;
    }
    mFollowId = object->GetId();
    // Following an object and holding a fixed point exclude each other, since both feed the same
    // mFollowOffset.
    mFixedPoint = false;
    mFollowOffset = kit::Vector(offset.x, offset.y, offset.z);
}

void ECutsceneController::SetCameraLookAt(EGenericObject* object, bool blend, float zoomRate,
                                          float zoomDuration)
{
    mLookAtId = object != nullptr ? object->GetId() : -1;
    mFixedPoint = false;
    const ESceneCamera* camera = SceneCamera();
    if (camera != nullptr)
        mStoredOrientation = camera->GetOrientation();
    // Zoom and blend need a followed object, so SetCameraFollow has to come before this call if
    // they are to take effect. Otherwise just the target and the stored orientation change.
    if (mFollowId < 0)
        return;
    mZoomRate = zoomRate;
    mZoomDuration = zoomDuration;
    mZoomStart = mClockTime;
    mBlendTime = blend ? mClockTime : -1.0f;
    if (blend && camera != nullptr)
        mBlendRotation = camera->GetOrientation();
}

void ECutsceneController::SetCameraLookAtPoint(const kit::Vector& point, bool blend, float zoomRate,
                                               float zoomDuration)
{
    mFixedPoint = true;
    mFixedPointPosition = kit::Vector(point.x, point.y, point.z);
    mLookAtId = -1;
    // Both ids are cleared so that UpdateFollow and UpdateLookAt take the point as their target.
    mFollowId = -1;
    const ESceneCamera* camera = SceneCamera();
    if (camera != nullptr)
    {
        const kit::Vector position = camera->GetPosition();
        // The vector from the point to the camera. UpdateFollow adds it back to the point, so with
        // no zoom shift the camera keeps its place.
        mFollowOffset = kit::Vector(position.x - point.x, position.y - point.y, position.z - point.z);
        mStoredOrientation = camera->GetOrientation();
    }
    // A turn already under way rotates mTurnOffset, so it has to start from the new offset as
    // well.
    mTurnOffset = mFollowOffset;
    mZoomRate = zoomRate;
    mZoomDuration = zoomDuration;
    mZoomStart = mClockTime;
    mBlendTime = blend ? mClockTime : -1.0f;
    if (blend && camera != nullptr)
        mBlendRotation = camera->GetOrientation();
}

void ECutsceneController::StartCameraTurn(const kit::Vector& angles, float rate)
{
    mTurnTarget = kit::Vector(angles.x, angles.y, angles.z);
    if (const ESceneCamera* camera = SceneCamera())
        mTurnOrientation = camera->GetOrientation();
    // Keeps the unturned offset. UpdateTurn computes the whole angle since the start and applies
    // it to this copy, so rounding does not build up over frames.
    mTurnOffset = mFollowOffset;
    mTurnStart = mClockTime;
    // each axis turns towards the sign of its target; 0 counts as positive
    mTurnRate = kit::Vector(angles.x < 0.0f ? -rate : rate, angles.y < 0.0f ? -rate : rate,
                            angles.z < 0.0f ? -rate : rate);
    mTurnActive = rate != 0.0f;
}

void ECutsceneController::SetCameraOrientation(const kit::Vector& angles)
{
    // Lasts until the next UpdateLookAt if a look-at target is set, since that writes the
    // orientation every frame.
    if (ESceneCamera* camera = SceneCamera())
        camera->SetOrientation(angles);
}

void ECutsceneController::MoveCameraVertical(float value, bool absolute)
{
    ESceneCamera* camera = SceneCamera();
    if (camera == nullptr)
        return;
    // While a cutscene follows an object or a fixed point, the next UpdateFollow replaces this
    // position.
    kit::Vector position = camera->GetPosition();
    position.z = absolute ? value : position.z + value;
    camera->SetPosition(position);
}

void ECutsceneController::StartCameraPath(const char* name, float speed)
{
    if (mFollowId >= 0 || mPathRunning || name == nullptr)
        return;
    mPathSpeed = speed;
    EScene* scene = EScene::GetInstance();
    const EPath* path = scene != nullptr ? scene->FindPathByName(name) : nullptr;
    if (path == nullptr)
        return;
    std::vector<kit::Vector> points;
    const EPolygon& line = path->GetCentreLine();
    for (int32_t i = 0; i < line.GetPointCount(); ++i)
    {
        // The points are copied, so the run itself does not read the path again; UpdatePathRun
        // uses the id just to see that the path is still in the scene.
        if (const EPolygonPoint* point = line.GetPoint(i))
            points.emplace_back(point->x, point->y, point->z);
    }
    StartPathRun(points, speed);
    mPathId = path->GetId();
}

void ECutsceneController::StartCameraPathBetween(const kit::Vector& a, const kit::Vector& b, float speed)
{
    if (mFollowId >= 0 || mPathRunning)
        return;
    mPathSpeed = speed;
    StartPathRun({kit::Vector(a.x, a.y, a.z), kit::Vector(b.x, b.y, b.z)}, speed);
    mPathId = -1;
}

void ECutsceneController::StartPathRun(const std::vector<kit::Vector>& points, float speed)
{
    // a path of fewer than two points has no segment and starts no run
    if (points.size() < 2)
        return;
    ESceneCamera* camera = SceneCamera();
    if (camera == nullptr)
        return;
    mPathPoints = points;
    mPathIndex = 0;
    mTravelled = 0.0f;
    mAccumulated = 0.0f;
    // The camera keeps its present height for the whole run; the z of the path points is not used.
    mPathHeight = camera->GetPosition().z;
    mStoredOrientation = camera->GetOrientation();
    camera->SetPosition(kit::Vector(points[0].x, points[0].y, mPathHeight));
    TakeSegment();
    // the first frame takes its difference from the counter at the set-up
    mLastCounterMs = CounterMs();
    // A speed of 0 still moves the camera to the first point but starts no run.
    mPathRunning = speed != 0.0f;
}

bool ECutsceneController::TakeSegment()
{
    // A segment needs a point after the present one, so at the last point there is nothing to
    // take.
    if (mPathIndex + 1 >= static_cast<int32_t>(mPathPoints.size()))
        return false;
    const kit::Vector& from = mPathPoints[static_cast<size_t>(mPathIndex)];
    const kit::Vector& to = mPathPoints[static_cast<size_t>(mPathIndex) + 1];
    kit::Vector direction(to.x - from.x, to.y - from.y, 0.0f);
    mSegmentLength = direction.Length();
    // From (0, 0) to (30, 40) the length is 50 and the direction (0.6, 0.8). Two equal points give
    // length 0 and a zero direction, which avoids the division; UpdatePathRun then goes straight
    // on to the next segment.
    mSegmentDirection = mSegmentLength > 0.0f ? direction * (1.0f / mSegmentLength) : kit::Vector();
    mTravelled = 0.0f;
    return true;
}

kit::Vector ECutsceneController::MakePathPoint(float x, float y) const
{
    return kit::Vector(x, y, mPathHeight, 1.0f);
}

kit::Vector ECutsceneController::GetCameraDirection() const
{
    // The camera's own forward axis is +x, and its rotation matrix turns that into the world.
    // Without a camera the unturned axis is returned.
    kit::Vector direction(1.0f, 0.0f, 0.0f);
    if (const ESceneCamera* camera = SceneCamera())
        direction = camera->GetRotationMatrix() * direction;
    direction.w = 1.0f;
    return direction;
}

int64_t ECutsceneController::CounterMs() const
{
    // the game clock's milliseconds stand for the application's local time
    // counter
    if (const QOR::Game* game = RunningGame())
        return static_cast<int64_t>(
            std::llround(static_cast<double>(game->GetClock().GetGameTime()) * 1000.0));
    return static_cast<int64_t>(std::llround(static_cast<double>(mClockTime) * 1000.0));
}

void ECutsceneController::UpdateTurn()
{
    if (!mTurnActive)
        return;
    const bool orbit = mFollowId >= 0 || mFixedPoint;
    // UpdateLookAt would overwrite a plain turn in the same frame, so none is applied while an
    // object is looked at. The turn's time still runs on from mTurnStart.
    if (mLookAtId >= 0 && !orbit)
        return;
    const float e = mClockTime - mTurnStart;
    float angles[3] = {mTurnRate.x * e, mTurnRate.y * e, mTurnRate.z * e};
    const float rates[3] = {mTurnRate.x, mTurnRate.y, mTurnRate.z};
    const float targets[3] = {mTurnTarget.x, mTurnTarget.y, mTurnTarget.z};
    int32_t finished = 0;
    for (int32_t axis = 0; axis < 3; ++axis)
    {
        // An axis past its target is held there. At 30 degrees per second towards 90, 2 seconds
        // give 60 and 3.5 seconds give 105, held at 90. A target of 0 with a positive rate is held
        // at 0 as soon as time has passed.
        if ((rates[axis] < 0.0f && angles[axis] < targets[axis]) ||
            (rates[axis] > 0.0f && angles[axis] > targets[axis]))
        {
            angles[axis] = targets[axis];
            ++finished;
        }
    }
    if (orbit)
    {
        const kit::Matrix3 turn = kit::EulerToMatrix(angles[0], angles[1], angles[2]);
        // In orbit the offset is turned, not the camera; UpdateFollow moves the camera later in
        // the same frame.
        mFollowOffset = turn * mTurnOffset;
    }
    else if (ESceneCamera* camera = SceneCamera())
    {
        camera->SetOrientation(mTurnOrientation.x + angles[0], mTurnOrientation.y + angles[1],
                               mTurnOrientation.z + angles[2]);
    }
    // The count starts afresh each frame, so the turn ends in the first frame in which all three
    // axes are past their targets.
    if (finished == 3)
        mTurnActive = false;
}

void ECutsceneController::UpdateZoom()
{
    if (mFollowId < 0 && !mFixedPoint)
        return;
    if (mZoomRate == 0.0f)
    {
        mZoomShift = mZoomBase;
        return;
    }
    const float e = mClockTime - mZoomStart;
    if (e < mZoomDuration)
    {
        // A positive rate makes the shift negative, which shortens the offset and brings the
        // camera nearer. From base 0 at rate 50, the shift is -50 after one second.
        mZoomShift = mZoomBase - mZoomRate * e;
        return;
    }
    // Uses the full duration rather than e, so a late frame does not zoom too far. Rate 50 for 4
    // seconds ends at -200, which becomes the base from which the next zoom goes on.
    mZoomShift = mZoomBase - mZoomRate * mZoomDuration;
    mZoomBase = mZoomShift;
    mZoomRate = 0.0f;
}

void ECutsceneController::UpdatePathRun()
{
    if (!mPathRunning || mFollowId >= 0 || mFixedPoint)
        return;
    ESceneCamera* camera = SceneCamera();
    EScene* scene = EScene::GetInstance();
    // a scene path that has left the scene ends the run
    if (camera == nullptr || (mPathId >= 0 && (scene == nullptr || scene->GetActor(mPathId) == nullptr)))
    {
        mPathRunning = false;
        mPathId = -1;
        return;
    }
    const int64_t now = CounterMs();
    mAccumulated += static_cast<float>(now - mLastCounterMs);
    mLastCounterMs = now;
    // Less than a millisecond is kept in mAccumulated, so very short frames lose no time.
    if (mAccumulated < 1.0f)
        return;
    if (mTravelled < mSegmentLength)
    {
        // The accumulated time is in milliseconds, so the speed acts as distance per millisecond
        // here: 0.5 over 16 ms is a step of 8.
        const kit::Vector step = mSegmentDirection * (mPathSpeed * mAccumulated);
        // a horizontal step, turned by the heading of the stored orientation
        const kit::Matrix3 heading = kit::EulerToMatrix(mStoredOrientation.x, 0.0f, 0.0f);
        camera->SetPosition(camera->GetPosition() + heading * step);
        mTravelled += step.Length();
        mAccumulated = 0.0f;
        return;
    }
    // Reached in the update after the segment's length was covered. With length 50, 56 travelled
    // and speed 0.5, the overshoot of 6 is worth 12 ms. Of 16 ms accumulated, 4 go to the old
    // segment and 12 are carried into the next.
    const float overshoot = mTravelled - mSegmentLength;
    const float back = mPathSpeed != 0.0f ? overshoot / mPathSpeed : 0.0f;
    camera->SetPosition(camera->GetPosition() + mSegmentDirection * (mPathSpeed * (mAccumulated - back)));
    ++mPathIndex;
    if (mPathIndex + 1 >= static_cast<int32_t>(mPathPoints.size()))
    {
        mPathRunning = false;
        mPathId = -1;
        return;
    }
    TakeSegment();
    // Set to the carried time, because TakeSegment resets mTravelled but leaves mAccumulated as it
    // was.
    mAccumulated = back;
}

void ECutsceneController::UpdateFollow()
{
    kit::Vector target;
    if (mFollowId >= 0)
    {
        const EGenericObject* object = ObjectById(mFollowId);
        if (object == nullptr)
        {
            // the object left the scene: following ends
            mFollowId = -1;
            return;
        }
        target = object->GetPosition();
    }
    else if (mFixedPoint)
    {
        target = mFixedPointPosition;
    }
    else
    {
        return;
    }
    ESceneCamera* camera = SceneCamera();
    if (camera == nullptr)
        return;
    const float length = mFollowOffset.Length();
    const kit::Vector unit = length > 0.0f ? mFollowOffset * (1.0f / length) : kit::Vector();
    // The zoom shift lengthens or shortens the offset along its own direction, and mFollowOffset
    // stays unchanged, so the shift does not add up. An offset 300 long with a shift of -100 puts
    // the camera 200 away. A zero offset has no direction, so zoom has no effect on it.
    const kit::Vector offset = mFollowOffset + unit * mZoomShift;
    camera->SetPosition(kit::Vector(target.x + offset.x, target.y + offset.y, target.z + offset.z));
    camera->SetViewDistance(offset.Length());
}

void ECutsceneController::UpdateLookAt()
{
    kit::Vector target;
    // The fixed point is tested first, so it wins over an object id.
    if (mFixedPoint)
    {
        target = mFixedPointPosition;
    }
    else if (mLookAtId >= 0)
    {
        const EGenericObject* object = ObjectById(mLookAtId);
        if (object == nullptr)
        {
            mLookAtId = -1;
            return;
        }
        target = object->GetPosition();
    }
    else
    {
        return;
    }
    ESceneCamera* camera = SceneCamera();
    if (camera == nullptr)
        return;
    // Reads the position that UpdateFollow has just set, with +z as up.
    camera->SetOrientation(kit::MatrixLookAt(camera->GetPosition(), target, kit::Vector(0.0f, 0.0f, 1.0f)));
}

// ---- Shake

void ECutsceneController::ShakeCamera(float duration, float strength, bool localOnly)
{
    if (!localOnly)
    {
        QOR::Game* game = RunningGame();
        if (game != nullptr && IsServingGameType(game->GetGameType()))
            game->QueueEventToClients(new MPStartCamShakeEvent(duration, strength));
    }
    if (mShaking)
    {
        const float lasted = mClockTime - mShakeStart;
        // The new shake counts from now. If the old one has lasted 3 seconds and a duration of 2
        // is asked for, the merged shake runs 3 more seconds. The strength compared is the one the
        // old shake began with, not its faded value.
        mShakeDuration = std::max(duration, lasted);
        mShakeStrength = std::max(strength, mShakeStrength);
    }
    else
    {
        mShakeDuration = duration;
        mShakeStrength = strength;
    }
    mShakeStart = mClockTime;
    mShaking = true;
}

void ECutsceneController::UpdateShake()
{
    if (!mShaking || GamePaused())
        return;
    const float t = mClockTime - mShakeStart;
    // Tested before the division below, so a duration of 0 ends the shake instead of dividing by
    // zero.
    if (t >= mShakeDuration)
    {
        mShaking = false;
        return;
    }
    ESceneCamera* camera = SceneCamera();
    if (camera == nullptr)
        return;
    // Fades in a straight line to 0. With duration 4 and strength 10, the amplitude is 7.5 after
    // one second.
    const float amplitude = (mShakeDuration - t) * mShakeStrength / mShakeDuration;
    const float r1 = ShakeRandom();
    const float r2 = ShakeRandom();
    const float r3 = ShakeRandom();
    camera->SetPosition(camera->GetPosition() + kit::Vector(r1, r2, r3) * amplitude);
}

// ---- Per frame

void ECutsceneController::UpdateClock()
{
    const float core = GetCoreTime();
    const QOR::Game* game = RunningGame();
    const float speed = GamePaused() ? 0.0f : k7_gamespeed.GetFloat();
    const uint32_t ticks = game != nullptr ? game->GetClock().GetTickCount() : 0u;
    // Starts a new base when the speed changes, so time already passed is not rescaled. A tick
    // count that has gone back does the same, because the unsigned difference taken further down
    // would wrap to a huge number.
    if (!mClockStarted || speed != mClockSpeed || ticks < mClockTicks)
    {
        mClockStarted = true;
        mClockBase = mClockTime;
        mClockCore = core;
        mClockSpeed = speed;
        mClockTicks = ticks;
    }
    if (game == nullptr)
    {
        // Without a game there are no steps to count, so the core time since the base is scaled by
        // the speed.
        mClockTime = mClockBase + (core - mClockCore) * speed;
        return;
    }
    if (speed == 0.0f)
        return; // paused: the clock stands
    // a new simulation step: its engine time is now, and the game time
    // moves on by the steps taken
    const float step = TickSeconds() * k7_gamespeed.GetFloat();
    const float stepGameTime = 1.0f / TicksPerSecond();
    if (ticks != mClockTicks)
    {
        // At 20 ticks per second, three new ticks move the base on by 0.15 seconds.
        mClockBase += static_cast<float>(ticks - mClockTicks) * stepGameTime;
        mClockTicks = ticks;
        mClockCore = core;
        mClockTime = mClockBase;
        return;
    }
    // between steps the engine time is scaled to steps, at most one
    const float share = step > 0.0f ? std::clamp((core - mClockCore) / step, 0.0f, 1.0f) : 0.0f;
    // The share is capped at one step, so the clock does not run ahead of the simulation. At 20
    // ticks per second a share of 0.4 adds 0.02 seconds to the base. The max keeps the clock from
    // going back.
    mClockTime = std::max(mClockTime, mClockBase + share * stepGameTime);
}

void ECutsceneController::Update()
{
    UpdateClock();
    UpdateSlideIn();
    UpdateTimedPhase();
    if (mActive)
    {
        UpdateTurn();
        UpdateZoom();
        UpdatePathRun();
        UpdateFollow();
        UpdateLookAt();
        if (mBlendTime >= 0.0f && mClockTime - mBlendTime >= kBlendSeconds)
            mBlendTime = -1.0f;
    }
    // Stands outside the active check, so the camera also shakes without a cutscene. It comes last
    // because UpdateFollow would otherwise overwrite the shaken position.
    UpdateShake();
}
