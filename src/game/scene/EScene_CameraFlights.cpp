// Camera flights, camera paths through numbered camera locations, and the
// camera locations themselves.

#include "game/controller/Game.h"
#include "game/scene/EScene.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/CommandManager.h"
#include "render/CoreTime.h"

#include <algorithm>
#include <cmath>

namespace
{

// Shares of the eased ends: AddCameraFlight takes 0.8 / duration, a flight
// to a camera location 1 / duration; neither end takes more than half.
constexpr float kFlightShareFactor = 0.8f;
constexpr float kLocationShareFactor = 1.0f;
constexpr float kMaxShare = 0.5f;
// Below this a share has no eased piece.
constexpr float kMinShare = 0.01f;

// Points ahead of a pose along its facing axis stand for its viewing
// direction on the look-at path.
constexpr float kLookAhead = 1000000.0f;
// A camera path speeds up by this many units per second each second.
constexpr float kPathAcceleration = 100.0f;
// The path ends this far past its length.
constexpr float kPathEndMargin = 0.4f;
constexpr float kHandleShare = 0.4f;
constexpr float kMinHandleSpan = 0.01f;
constexpr float kMinSegmentLength = 0.01f;

float ShareFor(float factor, float duration)
{
    // a flight of no duration ends at once; its shares only fill the record
    if (duration <= 0.0f)
        return kMaxShare;
    return std::min(factor / duration, kMaxShare);
}

// The point kLookAhead along the facing axis of the Euler angles.
kit::Vector LookAheadPoint(const kit::Vector& position, const kit::Vector& rotation)
{
    kit::Vector point = position + DirectionFromEuler(rotation) * kLookAhead;
    point.w = 1.0f;
    return point;
}

kit::Vector Midpoint(const kit::Vector& a, const kit::Vector& b)
{
    return kit::Vector((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, 1.0f);
}

// The handle at the midpoint between two points: along from-to, of length
// min(0.4 x their distance, limit).
kit::Vector Handle(const kit::Vector& from, const kit::Vector& to, float limit)
{
    const kit::Vector span = to - from;
    const float length = VectorLength(span);
    return span * (std::min(kHandleShare * length, limit) / std::max(length, kMinHandleSpan));
}

// One path through the points: straight from the first to the first
// midpoint, then one cubic curve from midpoint to midpoint that bends at
// the point between them, straight again from the last midpoint to the last
// point. The curve meets each straight piece along its direction, so the
// path has no corner.
void BuildSmoothPath(ERouterPath& path, const std::vector<kit::Vector>& points, float handleLimit)
{
    path.Clear();
    path.SetType(ERouterPath::kTypeCurve);
    const size_t count = points.size();
    if (count == 0)
        return;
    path.AppendPoint(points[0], 0.0f, 0);
    if (count == 1)
        return;
    ERouterCurve curve;
    if (count == 2)
    {
        curve.SetLine(points[0], Midpoint(points[0], points[1]), points[1]);
        path.AppendCurve(points[1], curve, 1);
        return;
    }
    kit::Vector previous = Midpoint(points[0], points[1]);
    curve.SetLine(points[0], Midpoint(points[0], previous), previous);
    path.AppendCurve(previous, curve, 1);
    for (size_t i = 1; i + 1 < count; ++i)
    {
        const kit::Vector next = Midpoint(points[i], points[i + 1]);
        const kit::Vector out = Handle(points[i - 1], points[i], handleLimit);
        const kit::Vector in = Handle(points[i], points[i + 1], handleLimit);
        curve.SetCubic(previous, previous + out, next - in, next);
        path.AppendCurve(next, curve, 1);
        previous = next;
    }
    curve.SetLine(previous, Midpoint(previous, points[count - 1]), points[count - 1]);
    path.AppendCurve(points[count - 1], curve, 1);
}

EMission* RunningMission()
{
    QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetMission() : nullptr;
}

// transto <camera location name>
bool TransTo(const BLString& args)
{
    if (EScene* scene = EScene::GetInstance())
        scene->FlyCameraToLocation(args, 3.0f, true, false);
    return true;
}

ConsoleCommand g_transto("transto", TransTo);

} // namespace

float EScene::EaseFraction(float t, float easeIn, float easeOut)
{
    const float a = std::min(easeIn, kMaxShare);
    const float b = std::min(easeOut, kMaxShare);
    if (a + b >= 1.0f)
    {
        // both ends take half: the three pieces would not meet (the middle
        // one is empty and its factor divides by zero), so the flight eases
        // in and out on one continuous curve instead
        if (t < 0.5f)
            return 2.0f * t * t;
        return 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    }
    const float k1 = a > kMinShare ? 0.5f / a : 0.0f;
    const float k2 = b > kMinShare ? 0.5f / b : 0.0f;
    const float n = (1.0f - a * a * k1 - b * b * k2) / (1.0f - a - b);
    if (t < a && k1 > 0.0f)
        return t * t * k1;
    if (t < 1.0f - b)
        return (t - a) * n + a * a * k1;
    if (k2 > 0.0f)
        return 1.0f - (1.0f - t) * (1.0f - t) * k2;
    return (t - a) * n + a * a * k1;
}

CameraLocation* EScene::AddCameraFlight(const kit::Vector& position, const kit::Vector& rotation,
                                        float duration, bool easeOut, bool easeIn)
{
    CameraLocation* flight = new CameraLocation();
    flight->mPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    flight->mRotation = kit::Vector(rotation.x, rotation.y, rotation.z, 1.0f);
    if (const QOR::Game* game = QOR::Game::GetInstance())
        game->ComputeCameraPose(position, rotation, -1.0f, flight->mPosition, flight->mRotation);
    flight->mDuration = duration;
    flight->mEaseIn = easeIn ? ShareFor(kFlightShareFactor, duration) : 0.0f;
    flight->mEaseOut = easeOut ? ShareFor(kFlightShareFactor, duration) : 0.0f;
    flight->mSharesExplicit = true;
    flight->mOwned = true;
    mCameraFlights.push_back(flight);
    return flight;
}

void EScene::FlyCameraToLocation(const BLString& name, float duration, bool easeOut, bool easeIn)
{
    CameraLocation* location = mCameraLocations.FindValue(name);
    if (location == nullptr)
    {
        ConsolePrintf("%s not found!", name.GetText() != nullptr ? name.GetText() : "");
        return;
    }
    // The location record itself is queued, and in a game its stored pose
    // becomes the computed camera pose (it is saved with the map). A record
    // that a flight holds already is not queued twice: the queue then gets
    // its own copy, so that one flight's end cannot delete or reset what
    // another still flies to.
    const bool queued = location == mCurrentFlight || std::find(mCameraFlights.begin(), mCameraFlights.end(),
                                                                location) != mCameraFlights.end();
    CameraLocation* flight = queued ? new CameraLocation(*location) : location;
    flight->mOwned = queued;
    flight->mDuration = duration;
    flight->mEaseIn = easeIn ? ShareFor(kLocationShareFactor, duration) : 0.0f;
    flight->mEaseOut = easeOut ? ShareFor(kLocationShareFactor, duration) : 0.0f;
    flight->mSharesExplicit = true;
    if (const QOR::Game* game = QOR::Game::GetInstance())
    {
        kit::Vector position;
        kit::Vector rotation;
        game->ComputeCameraPose(flight->mPosition, flight->mRotation, -1.0f, position, rotation);
        flight->mPosition = position;
        flight->mRotation = kit::Vector(rotation.x, rotation.y, rotation.z, 1.0f);
    }
    mCameraFlights.push_back(flight);
}

void EScene::ShakeCamera(const kit::Vector& offset)
{
    mLastCameraShake = offset;
    ++mCameraShakeCount;
    if (mCamera != nullptr)
        mCamera->SetPosition(mCamera->GetPosition() + offset);
}

void EScene::ClearCameraFlights()
{
    for (CameraLocation* flight : mCameraFlights)
    {
        if (flight->mOwned)
            delete flight;
    }
    mCameraFlights.clear();
    mCurrentFlight = nullptr;
}

bool EScene::UpdateCamera()
{
    const ICoreTime* time = GetCoreTimeSource();
    return UpdateCamera(time != nullptr ? time->GetFrameDelta() : 0.0f);
}

bool EScene::UpdateCamera(float frameTime)
{
    if (!mCamera)
        return false;
    if (mCameraPositionPath.GetNodeCount() > 0)
        return UpdateCameraPath(frameTime);
    return UpdateCameraFlight(frameTime);
}

bool EScene::UpdateCameraFlight(float frameTime)
{
    if (mCurrentFlight == nullptr)
    {
        mFlightElapsed = 0.0f;
        if (mCameraFlights.empty())
            return false;
        mCurrentFlight = mCameraFlights.front();
        mFlightStartPosition = mCamera->GetPosition();
        mFlightStartRotation = mCamera->GetOrientation();
        kit::Vector& offsets = mCurrentFlight->mAngleOffsets;
        offsets = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
        float* offset[3] = {&offsets.x, &offsets.y, &offsets.z};
        const float target[3] = {mCurrentFlight->mRotation.x, mCurrentFlight->mRotation.y,
                                 mCurrentFlight->mRotation.z};
        const float start[3] = {mFlightStartRotation.x, mFlightStartRotation.y, mFlightStartRotation.z};
        for (int32_t i = 0; i < 3; ++i)
        {
            if (target[i] - start[i] > 180.0f)
                *offset[i] = -360.0f;
            else if (target[i] - start[i] < -180.0f)
                *offset[i] = 360.0f;
        }
        mFlightEaseIn = std::min(mCurrentFlight->mEaseIn, kMaxShare);
        mFlightEaseOut = std::min(mCurrentFlight->mEaseOut, kMaxShare);
    }

    const QOR::Game* game = QOR::Game::GetInstance();
    const float dt = frameTime * k7_gamespeed.GetFloat();
    if (dt <= 0.0f || (game != nullptr && game->IsPaused()))
        return true;
    const float duration = mCurrentFlight->mDuration;
    mFlightElapsed += dt;
    bool finished = false;
    float s = 1.0f;
    if (duration <= 0.0f)
    {
        // no time to fly: the camera is at the target at once
        mFlightElapsed = 0.0f;
        finished = true;
    }
    else
    {
        if (mFlightElapsed > duration)
        {
            mFlightElapsed = duration;
            finished = true;
        }
        s = EaseFraction(mFlightElapsed / duration, mFlightEaseIn, mFlightEaseOut);
    }

    const kit::Vector targetRotation = mCurrentFlight->mRotation + mCurrentFlight->mAngleOffsets;
    mCamera->SetPosition(mFlightStartPosition + (mCurrentFlight->mPosition - mFlightStartPosition) * s);
    mCamera->SetOrientation(mFlightStartRotation + (targetRotation - mFlightStartRotation) * s);
    if (!finished)
        return true;
    return FinishCameraFlight();
}

bool EScene::FinishCameraFlight()
{
    CameraLocation* flight = mCurrentFlight;
    mCurrentFlight = nullptr;
    if (flight != nullptr)
    {
        mCameraFlights.remove(flight);
        if (flight->mOwned)
            delete flight;
    }
    if (EMission* mission = RunningMission())
        return mission->OnCameraPathFinished();
    return true;
}

void EScene::UnqueueCameraFlight(CameraLocation* record)
{
    if (record == mCurrentFlight)
    {
        // the camera stays where the flight has brought it so far
        FinishCameraFlight();
        return;
    }
    mCameraFlights.remove(record);
}

bool EScene::UpdateCameraPath(float frameTime)
{
    const float dt = frameTime;
    if (mCameraPathSpeed < mCameraPathMaxSpeed)
        mCameraPathSpeed += kPathAcceleration * dt;
    else
        mCameraPathSpeed = mCameraPathMaxSpeed;
    mCameraPathDistance += dt * mCameraPathSpeed;
    mCameraLookAtDistance += dt * mCameraPathSpeed * mCameraLookAtRatio;

    const kit::Vector position = mCameraPositionPath.GetPositionAtDistance(mCameraPathDistance);
    mCamera->SetPosition(position);

    EMission* mission = RunningMission();
    if (mission != nullptr && mission->UseCameraCurve())
    {
        const ERouterPath& path = mCameraLookAtPath;
        const int32_t count = path.GetNodeCount();
        if (count > 0)
        {
            const float d = mCameraLookAtDistance;
            const int32_t i = path.FindNodeAtDistance(d);
            if (d >= path.GetLength() || i < 1 || i >= count)
            {
                mCamera->SetOrientation(EulerFromDirection(path.GetNode(count - 1).mPosition));
            }
            else
            {
                const float start = path.GetSegmentStartDistance(i);
                const float end = path.GetNode(i).mDistance;
                const float fraction = end - start > kMinSegmentLength ? (d - start) / (end - start) : 0.0f;
                const kit::Vector from = EulerFromDirection(path.GetNode(i - 1).mPosition);
                const kit::Vector to = EulerFromDirection(path.GetNode(i).mPosition);
                mCamera->SetOrientation(InterpolateEuler(from, to, fraction));
            }
        }
    }
    else
    {
        const kit::Vector target = mCameraLookAtPath.GetPositionAtDistance(mCameraLookAtDistance);
        mCamera->SetOrientation(kit::MatrixLookAt(position, target));
    }

    bool result = true;
    if (mission != nullptr)
        result = mission->OnCameraUpdate(result, mCamera.get());

    if (mCameraPathDistance - mCameraPositionPath.GetLength() > kPathEndMargin)
    {
        mCameraPositionPath.Clear();
        mCameraLookAtPath.Clear();
        if (mission != nullptr)
            result = mission->OnCameraPathFinished();
    }
    return result;
}

void EScene::PlayCameraPath(const BLString& name, float maxSpeed, float startSpeed)
{
    if (!mCamera)
        return;
    mCameraPathDistance = 0.0f;
    mCameraLookAtDistance = 0.0f;
    mCameraLookAtRatio = 0.0f;
    mCameraPositionPath.Clear();
    mCameraLookAtPath.Clear();
    mCameraPathSpeed = startSpeed;
    mCameraPathMaxSpeed = maxSpeed;

    std::vector<kit::Vector> positions;
    std::vector<kit::Vector> lookAts;
    const kit::Vector cameraPosition = mCamera->GetPosition();
    positions.push_back(cameraPosition);
    lookAts.push_back(LookAheadPoint(cameraPosition, mCamera->GetOrientation()));

    const char* base = name.GetText() != nullptr ? name.GetText() : "";
    const auto numbered = [this, base](int32_t index)
    {
        BLString markerName;
        markerName.Format("%s%d", base, index);
        return mCameraLocations.FindValue(markerName);
    };
    std::vector<const CameraLocation*> markers;
    int32_t index = 0;
    if (const CameraLocation* first = numbered(0))
    {
        markers.push_back(first);
        index = 1;
    }
    else if (const CameraLocation* second = numbered(1))
    {
        markers.push_back(second);
        index = 2;
    }
    else if (const CameraLocation* single = mCameraLocations.FindValue(name))
    {
        markers.push_back(single);
        index = kMaxCameraPathMarkers;
    }
    else
    {
        index = kMaxCameraPathMarkers;
    }
    for (; index < kMaxCameraPathMarkers; ++index)
    {
        const CameraLocation* marker = numbered(index);
        if (marker == nullptr)
            break;
        markers.push_back(marker);
    }
    for (const CameraLocation* marker : markers)
    {
        positions.push_back(marker->mPosition);
        lookAts.push_back(LookAheadPoint(marker->mPosition, marker->mRotation));
    }

    // the last marker is where the camera can really stand
    const QOR::Game* game = QOR::Game::GetInstance();
    if (!markers.empty() && game != nullptr)
    {
        kit::Vector position;
        kit::Vector rotation;
        game->ComputeCameraPose(markers.back()->mPosition, markers.back()->mRotation, -1.0f, position,
                                rotation);
        positions.back() = position;
        lookAts.back() = LookAheadPoint(position, rotation);
    }

    BuildSmoothPath(mCameraPositionPath, positions, mCameraPathHandleLimit);
    BuildSmoothPath(mCameraLookAtPath, lookAts, mCameraPathHandleLimit);
    // a path that does not move over the ground has no length to share out
    const float length = mCameraPositionPath.GetLength();
    mCameraLookAtRatio = length > 0.0f ? mCameraLookAtPath.GetLength() / length : 0.0f;
}

CameraLocation* EScene::AddCameraLocation(const BLString& name, const kit::Vector& position,
                                          const kit::Vector& rotation)
{
    CameraLocation* location = mCameraLocations.FindValue(name);
    if (location == nullptr)
    {
        location = new CameraLocation();
        location->mName = name;
        if (mCameraLocations.Insert(name, location) == nullptr)
        {
            delete location;
            return nullptr;
        }
    }
    location->mPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    location->mRotation = kit::Vector(rotation.x, rotation.y, rotation.z, 1.0f);
    return location;
}

void EScene::RemoveCameraLocation(const BLString& name)
{
    CameraLocation* location = mCameraLocations.FindValue(name);
    if (location == nullptr)
        return;
    UnqueueCameraFlight(location);
    mCameraLocations.Remove(name);
    delete location;
}
