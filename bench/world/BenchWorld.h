#pragma once
// The headless world the benchmarks run in: a private program folder tree
// (bin/, data/ with the repository's sample data set, media/, a user folder),
// the file system with the start-up's devices, the scene with its tables and
// prototypes, the route finder with its scene parts, a physics ground of
// 513 x 513 height samples behind the world queries, a mission that only
// lets the ticks run, and a core timer moved by hand.
//
// One BenchWorld per process; Start once, then any number of maps loaded
// through the game controller (LoadMap), each run frame by frame.

#include "ge_baselib/BLWString.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EPrototype;

namespace QOR
{
class Game;
}

namespace worldbench
{

// The ground: 513 x 513 samples 32 world units apart, centred on the
// origin (16,384 units across).
inline constexpr int32_t kGroundSamples = 513;
inline constexpr float kGroundSpacing = 32.0f;
inline constexpr float kGroundHalf = 0.5f * kGroundSpacing * static_cast<float>(kGroundSamples - 1);

// The controller's fixed step: 20 ticks a second, one tick a frame.
inline constexpr int64_t kFrameMs = 50;
inline constexpr int32_t kTicksPerSecond = 20;

// The route finder's budget is counted in work: its clock moves this far on
// every read, and the local search reads it once per expanded item, so the
// 0.012 s frame budget is 480 items whatever the machine (25 us is about
// what one item of a far search costs on the build machine).
inline constexpr double kRouterClockStep = 25e-6;

// Prototypes the generator places (device paths of the sample data set).
inline constexpr const char16_t* kHouseFile = u"mod:Prototypes/Houses/Samples/house.k7p";
inline constexpr const char16_t* kCrateFile = u"mod:Prototypes/Objects/Samples/crate.k7p";
inline constexpr const char16_t* kPersonFile = u"mod:Prototypes/Persons/Samples/civilian.k7p";
inline constexpr const char16_t* kVehicleFile = u"mod:Prototypes/Vehicles/Police/stw.k7p";

class BenchWorld
{
public:
    BenchWorld();
    ~BenchWorld();
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    // Makes the tree, copies the sample data set from the source folder and
    // starts the subsystems; false (with a message on stderr) on failure.
    bool Start(const std::string& sourceDir);

    // A prototype of the data set; null (with a message) when unknown.
    EPrototype* Prototype(const char16_t* file) const;

    // The OS path of a file below the data folder ("mod:" + relative).
    std::string DataPath(const std::string& relative) const;
    // The repository's top folder Start copied the sample data set from.
    const std::string& GetSourceDir() const;
    // The device path of the same file.
    static BLWString Mod(const std::string& relative);

    // A fresh controller (and route finder) for the next map: whatever ran
    // before is emptied first.
    void ResetGame();
    // Loads the map through the controller, starts the mission and takes
    // the timer's start with a first frame; false when the load failed.
    bool LoadMap(const std::string& relative);
    // One frame of the controller's fixed step (one tick and the route
    // finder's slice).
    void Frame();
    QOR::Game* GetGame() const { return mGame; }

    // Console lines seen, and the first error lines ('?') among them.
    int64_t GetConsoleLines() const;
    std::vector<std::string> GetConsoleErrors() const;

    // The router clock's reads so far.
    int64_t GetRouterClockReads() const { return mClockReads; }
    // The wall time from the router clock's first read in the last frame to
    // its last: the route finder's slice (0 when it had nothing to do).
    double GetLastRouterSliceSeconds() const;
    // The thread's CPU time and user instruction count at the router
    // clock's first read in the last frame (the start of the slice, after
    // the frame's ticks); false when the router read no clock in it.
    bool GetSliceStartCounters(double& cpuSeconds, int64_t& instructions) const
    {
        cpuSeconds = mSliceCpuStart;
        instructions = mSliceInstructionsStart;
        return mSliceCpuStart >= 0.0;
    }

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    QOR::Game* mGame = nullptr;
    double mClockTime = 0.0;
    int64_t mClockReads = 0;
    // wall time of the router clock's first and last read in this frame
    std::chrono::steady_clock::time_point mSliceStart;
    std::chrono::steady_clock::time_point mSliceEnd;
    double mSliceCpuStart = -1.0;
    int64_t mSliceInstructionsStart = -1;
};

// The calling thread's user-space instructions so far (a hardware counter
// opened on the first call); -1 where the machine or its settings give none.
int64_t ThreadInstructions();

// Installs the 513 x 513 ground (gentle hills of a fixed formula) behind the
// world queries' physics hook; the generator and every load use the same.
void InstallGround();
// The ground height at (x, y).
float GroundHeight(float x, float y);
// The calling thread's CPU time in seconds.
double ThreadCpuSeconds();
// The whole process's CPU time in seconds (helper threads included).
double ProcessCpuSeconds();

// Wall time and the process's CPU time since it was made, the two figures
// every timed row gives side by side.
class Stopwatch
{
public:
    Stopwatch();
    double WallSeconds() const;
    double CpuSeconds() const;

private:
    std::chrono::steady_clock::time_point mWall;
    double mCpu;
};

} // namespace worldbench
