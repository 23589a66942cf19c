#pragma once
// The map overlay: the three vehicle approach paths of the loaded map (0
// road, 1 water, 2 air) and the approach-time factor that the order stack
// asks for when a vehicle is ordered. The overlay has no layout and no
// elements and stays inactive (nothing switches it on), so the factor is
// always 1.0 and the operations that would draw approach icons or mission
// points do nothing.
//
// Made with the in-game HUD and destroyed with it; GetInstance reaches the
// one of the moment. The game reaches it through the hooks that
// InstallHooks sets (they answer as without an overlay while there is
// none). Main thread only.

#include <array>
#include <cstdint>
#include <vector>

class UIElement;

class CQorMapOverlay
{
public:
    static constexpr int32_t kPathCount = 3;
    static constexpr int32_t kIconCount = 30;
    static constexpr int32_t kPointCount = 25;

    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };

    CQorMapOverlay() = default;
    virtual ~CQorMapOverlay() = default;
    CQorMapOverlay(const CQorMapOverlay&) = delete;
    CQorMapOverlay& operator=(const CQorMapOverlay&) = delete;

    // The instance the HUD holds: made (replacing one there is) and
    // destroyed with the in-game set.
    static CQorMapOverlay* GetInstance();
    static void CreateInstance();
    static void DestroyInstance();

    virtual bool Init() { return true; }
    // Per frame: the mission points are built anew (there are no point
    // elements to show them, so none is taken) and the elapsed time starts
    // again.
    virtual void Update();
    virtual void Idle() {}
    virtual bool OnEvent() { return false; }

    // Copies the points into the path (0 to 2; others are ignored); the
    // overlay becomes inactive.
    void SetPath(int32_t path, const std::vector<Point>& points);
    // The path's length while active, else 1.0 (kinds outside 0 to 2
    // answer 1.0 as well).
    float GetApproachFactor(int32_t kind) const;
    void AddTime(float seconds) { mElapsed += seconds; }

    // Called at a freeplay start, a save-game load, a game's end and after
    // the order queue is restored; the overlay has nothing to show.
    void OnAttachMap() {}
    void OnSetMapArea(float x, float y, float width, float height)
    {
        (void)x, (void)y, (void)width, (void)height;
    }
    void OnSetMapName(const char16_t* name) { (void)name; }
    void OnMapReady() {}
    void OnReset() {}
    void OnRestoreIcons() {}

    // The scene's three approach paths (from its waypoint lists).
    void TakeScenePaths();

    bool IsActive() const { return mActive; }
    float GetElapsed() const { return mElapsed; }
    const std::vector<Point>& GetPath(int32_t path) const;
    int32_t GetMissionPointCount() const { return static_cast<int32_t>(mMissionPoints.size()); }

    // FrameHooks::advanceStrategicMapTimer, SaveGameHooks::restoreStrategicMap
    // and GameHooks::approachFactor.
    static void InstallHooks();
    static void RemoveHooks();
    static bool HooksInstalled();
    // SessionHooks::hasMapOverlay and setMapOutline, through which a
    // campaign mission's start hands over the scene's three outlines: set
    // by the GUI root with the in-game set, emptied with the whole GUI.
    static void InstallOutlineHooks();
    static void RemoveOutlineHooks();
    static bool OutlineHooksInstalled();

private:
    struct MissionPoint
    {
        UIElement* element = nullptr;
        int32_t missionId = 0;
    };

    bool mActive = false;
    std::array<std::vector<Point>, kPathCount> mPaths;
    std::array<float, kPathCount> mPathLengths{};
    float mElapsed = 0.0f;
    std::vector<MissionPoint> mMissionPoints;
};
