/*
 * Holds one overlay object with three point paths and their lengths, and connects it to the game
 * through hook functions. Paths come in from the scene through TakeScenePaths or from a mission
 * start through the outline hook, and both end in SetPath. The hooks look the instance up at each
 * call instead of keeping a pointer, so they may be installed before the overlay exists and stay
 * valid when it is replaced or destroyed.
 */
#include "gui/hud/QorMapOverlay.h"

#include "game/controller/FrameHooks.h"
#include "game/controller/GameHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/scene/EScene.h"

#include <cmath>
#include <memory>

namespace
{

std::unique_ptr<CQorMapOverlay>& Held()
{
    static std::unique_ptr<CQorMapOverlay> overlay;
    return overlay;
}

// Sum of the straight distances between neighbours: (0,0,0), (3,4,0), (3,10,0) gives 5 + 6 = 11.
// An empty path or a single point gives 0, since the loop starts at the second point.
float Length(const std::vector<CQorMapOverlay::Point>& points)
{
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
    {
        const float dx = points[i].x - points[i - 1].x;
        const float dy = points[i].y - points[i - 1].y;
        const float dz = points[i].z - points[i - 1].z;
        length += std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return length;
}

} // namespace

CQorMapOverlay* CQorMapOverlay::GetInstance()
{
    return Held().get();
}

void CQorMapOverlay::CreateInstance()
{
    // The new overlay is complete before the old one is destroyed, and it is already reachable
    // through GetInstance when Init runs.
    Held() = std::make_unique<CQorMapOverlay>();
    Held()->Init();
}

void CQorMapOverlay::DestroyInstance()
{
    Held().reset();
}

void CQorMapOverlay::Update()
{
    // The mission points of a campaign played on the freeplay map would
    // take the point elements; the overlay has none, so the list stays
    // empty and no element is touched.
    mMissionPoints.clear();
    // AddTime therefore adds up only the time since the last Update.
    mElapsed = 0.0f;
}

void CQorMapOverlay::SetPath(int32_t path, const std::vector<Point>& points)
{
    if (path < 0 || path >= kPathCount)
        return;
    mPaths[static_cast<size_t>(path)] = points;
    // The length is worked out once here, so it has to be renewed wherever a path changes.
    mPathLengths[static_cast<size_t>(path)] = Length(points);
    mActive = false;
}

float CQorMapOverlay::GetApproachFactor(int32_t kind) const
{
    if (!mActive || kind < 0 || kind >= kPathCount)
        return 1.0f;
    return mPathLengths[static_cast<size_t>(kind)];
}

const std::vector<CQorMapOverlay::Point>& CQorMapOverlay::GetPath(int32_t path) const
{
    // The method returns a reference, so the empty answer needs an object that outlives the call.
    static const std::vector<Point> none;
    return path >= 0 && path < kPathCount ? mPaths[static_cast<size_t>(path)] : none;
}

void CQorMapOverlay::TakeScenePaths()
{
    const EScene* scene = EScene::GetInstance();
    for (int32_t path = 0; path < kPathCount; ++path)
    {
        std::vector<Point> points;
        if (scene != nullptr)
            for (const EScene::MapPoint& point : scene->GetWaypoints(path))
                points.push_back(Point{point.x, point.y, 0.0f});
        // Runs without a scene too, with an empty list, so that paths of an earlier map do not
        // remain.
        SetPath(path, points);
    }
}

void CQorMapOverlay::InstallHooks()
{
    GetFrameHooks().advanceStrategicMapTimer = [](float seconds)
    {
        if (CQorMapOverlay* overlay = GetInstance())
            overlay->AddTime(seconds);
    };
    GetSaveGameHooks().restoreStrategicMap = []
    {
        if (CQorMapOverlay* overlay = GetInstance())
            overlay->TakeScenePaths();
    };
    GetGameHooks().approachFactor = [](int32_t kind)
    {
        const CQorMapOverlay* overlay = GetInstance();
        // The neutral factor, the same as an inactive overlay gives.
        return overlay != nullptr ? overlay->GetApproachFactor(kind) : 1.0f;
    };
}

void CQorMapOverlay::RemoveHooks()
{
    GetFrameHooks().advanceStrategicMapTimer = nullptr;
    GetSaveGameHooks().restoreStrategicMap = nullptr;
    GetGameHooks().approachFactor = nullptr;
}

bool CQorMapOverlay::HooksInstalled()
{
    // True only when all three are set; a partly installed set counts as not installed.
    return GetFrameHooks().advanceStrategicMapTimer && GetSaveGameHooks().restoreStrategicMap &&
           GetGameHooks().approachFactor;
}

void CQorMapOverlay::InstallOutlineHooks()
{
    SessionHooks& hooks = GetSessionHooks();
    hooks.hasMapOverlay = [] { return GetInstance() != nullptr; };
    hooks.setMapOutline = [](int32_t slot, const std::vector<std::pair<float, float>>& points)
    {
        CQorMapOverlay* overlay = GetInstance();
        // Without an overlay the outline is dropped, not kept for a later one; hasMapOverlay lets
        // the caller ask first.
        if (overlay == nullptr)
            return;
        std::vector<Point> path;
        path.reserve(points.size());
        for (const auto& [x, y] : points)
            path.push_back(Point{x, y, 0.0f});
        overlay->SetPath(slot, path);
    };
}

void CQorMapOverlay::RemoveOutlineHooks()
{
    SessionHooks& hooks = GetSessionHooks();
    hooks.hasMapOverlay = nullptr;
    hooks.setMapOutline = nullptr;
}

bool CQorMapOverlay::OutlineHooksInstalled()
{
    const SessionHooks& hooks = GetSessionHooks();
    return hooks.hasMapOverlay && hooks.setMapOutline;
}
