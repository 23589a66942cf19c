#pragma once
// The seven figures of the world benchmark, each a run on a generated map.
// Every run fills rows of the one table the program prints: figure, value,
// goal and whether it was met, with a note where the value needs one.

#include "WorldMapGenerator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace worldbench
{

class BenchWorld;

struct Row
{
    std::string figure;
    std::string value;
    std::string goal;
    // "met", "missed" or "-" (a check without a goal of its own)
    std::string verdict;
    std::string note;
};

struct Options
{
    // simulated seconds of benchmarks 1 and 2
    int32_t seconds = 60;
    // print the per-second position hashes of benchmark 1
    bool printHashes = false;
    // only the hashes: one simulation run and the routes of the router's
    // searches (the script compares them between core counts)
    bool hashesOnly = false;
    // only one group of figures: "load", "simulation", "router" or "full"
    // (empty: all)
    std::string only;
    // the router benchmark: only the first N searches (0: all of them)
    int32_t routerSearches = 0;
    // the router benchmark: the searches computed whole only (no slices, no
    // table), for the instruction count under callgrind
    bool routerWholeOnly = false;
};

// The maps of the runs, generated once.
struct BenchMaps
{
    GeneratedMap simulation;
    GeneratedMap fullScene;
    GeneratedMap router;
};
inline constexpr const char* kSimulationMap = "Maps/bench_simulation.k7m";
inline constexpr const char* kFullSceneMap = "Maps/bench_fullscene.k7m";
inline constexpr const char* kRouterMap = "Maps/bench_router.k7m";
inline constexpr const char* kScalingMap = "Maps/bench_scaling.k7m";

// The maps of the wanted group (all of them for an empty one).
bool GenerateBenchMaps(BenchWorld& world, BenchMaps& maps, const std::string& only);

// What a simulation run saw: the position hash at every simulated second,
// the wall time of the frames, each frame's wall time, the router's work.
struct SimulationRun
{
    std::vector<uint64_t> hashes;
    // the fire objects' state at every simulated second (maps with fires)
    std::vector<uint64_t> fireHashes;
    double wallSeconds = 0.0;
    std::vector<double> frameSeconds;
    // each frame's wall time without the route finder's slice
    std::vector<double> tickSeconds;
    double routerSeconds = 0.0;
    // the thread's CPU time of all frames (ticks and slices), and of each
    // frame and each frame's ticks
    double cpuSeconds = 0.0;
    std::vector<double> frameCpuSeconds;
    std::vector<double> tickCpuSecondsEach;
    // the thread's CPU time and user instructions of all frames up to the
    // route finder's slice (the frame's ticks and the work before them)
    double tickCpuSeconds = 0.0;
    int64_t tickInstructions = 0;
    bool instructionsCounted = false;
    int64_t routerClockReads = 0;
    int64_t steadyAllocations = -1;
    // console lines printed over the same ticks
    int64_t steadyConsoleLines = 0;
    int32_t steadyFrames = 0;
    int32_t ordersGiven = 0;
    int32_t burningAtStart = 0;
    int32_t burningAtEnd = 0;
    int32_t arrived = 0;
    // resident memory just after the map load (before the first frame)
    int64_t residentAfterLoad = -1;
    int64_t heapAfterLoad = -1;
    bool loaded = false;
};

// Loads the map, gives the orders (and lights the fires), runs the fixed
// step for the simulated seconds. The allocations are counted over the
// last quarter of the run.
SimulationRun RunSimulation(BenchWorld& world, const GeneratedMap& map, const char* file, int32_t seconds);

// Benchmark 6: the map load through the controller, with the router's
// preprocessing.
void MeasureMapLoad(BenchWorld& world, std::vector<Row>& rows);
// Benchmark 1 and the determinism check (two runs with identical hashes).
void MeasureSimulation(BenchWorld& world, const BenchMaps& maps, const Options& options,
                       std::vector<Row>& rows);
// The scaling table: 125 to 2,000 units (seven persons to a squad car, no
// streets) on maps of their own: the speed by CPU over the simulated
// seconds, and the simulated second by which every unit was given a route
// (the run goes on for that, at most to five times the simulated seconds).
void MeasureScaling(BenchWorld& world, const Options& options, std::vector<Row>& rows);
// Benchmark 3.
void MeasureRouter(BenchWorld& world, const BenchMaps& maps, const Options& options, std::vector<Row>& rows);
// Benchmarks 2, 4, 7 and 5 on the full scene.
// 8: 2,000 glyphs a frame through the text manager and the overlay pass.
void MeasureTextDrawing(std::vector<Row>& rows);
// 64 sounds mixed by the sound layer at 44.1 kHz stereo (AudioBench.cpp).
void MeasureAudioMixing(std::vector<Row>& rows);
void MeasureFullScene(BenchWorld& world, const BenchMaps& maps, const Options& options,
                      std::vector<Row>& rows);
// 9: the physics manager's step on the program's world, on the main thread
// and on the kit's worker.
void MeasurePhysics(std::vector<Row>& rows);
// 10: a floor tile baked, and 26 floor tiles streamed and uploaded
// (FloorBench.cpp).
void MeasureFloor(std::vector<Row>& rows);
// 11: a 30-minute freeplay session on the sample map, twice with the same
// seed (FreeplayBench.cpp).
void MeasureFreeplay(BenchWorld& world, std::vector<Row>& rows);

// The resident memory after the program's start and after the maps were
// generated (set by main; -1 while not measured).
struct ResidentStages
{
    int64_t afterStart = -1;
    int64_t afterMaps = -1;
    // the heap's bytes in use at the same points (malloc's own count)
    int64_t heapAfterStart = -1;
    int64_t heapAfterMaps = -1;
};
ResidentStages& GetResidentStages();

// The resident memory of the process in bytes (VmRSS), and its peak (VmHWM).
int64_t ResidentBytes();
int64_t PeakResidentBytes();
// The bytes the heap has handed out and not had back.
int64_t HeapBytesInUse();

} // namespace worldbench
