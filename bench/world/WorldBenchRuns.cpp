/*
 * Measures the world model headless and turns the readings into table rows of figure, value, goal
 * and verdict. GenerateBenchMaps has to run first, because most measurements load its map files by
 * name and take their unit orders from the matching BenchMaps entry; the scaling runs generate
 * their own. RunSimulation is the shared core: it steps one map frame by frame and fills a
 * SimulationRun, which the simulation and full scene figures then interpret. The scene, the route
 * finder and the random generator are process-wide, so a measurement resets the game before it
 * loads a map.
 */
#include "WorldBenchRuns.h"

#include "AllocationCounter.h"
#include "BenchWorld.h"

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterPath.h"
#include "game/router/ERouterSearch.h"
#include "game/scene/EScene.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/FSDevice.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <memory>
#include <sstream>

namespace worldbench
{

namespace
{

using Clock = std::chrono::steady_clock;

// One seed for the runs of all benchmarks here. The determinism check depends on it: two runs can
// only match if their random draws start alike.
constexpr uint32_t kSimulationSeed = 4100;

// Based on the steady clock, so a change of the system time during a run cannot bend the result.
double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The format must take exactly one double. Results longer than 63 characters are cut off, so
// longer texts are joined from several calls.
std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Padded to 16 digits, so hashes with leading zeros keep the same width and can be compared as
// text.
std::string Hex(uint64_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// The q-quantile (0 ... 1) of the values.
double Quantile(std::vector<double> values, double q)
{
    // An empty set has no quantile; without this test the size minus one below would wrap around.
    if (values.empty())
        return 0.0;
    // The vector is a copy, so sorting it leaves the caller's values in their order of
    // measurement.
    std::sort(values.begin(), values.end());
    // Picks the nearest rank without interpolating. Five values at 0.5 give 2.5, so index 2, the
    // middle one; 1,000 values at 0.99 give 989.51, so index 989. At 1.0 it is the maximum.
    const auto index = static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

const char* Verdict(bool met)
{
    return met ? "met" : "missed";
}

// Reads one memory figure of this process from the kernel's status text and returns bytes, or -1
// if the key or the file is not there. Callers show or test the negative value as not known.
int64_t StatusValue(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(status, line))
    {
        // The key includes its colon, so it cannot match a longer name. The number parser skips
        // the blanks after it and stops at the unit; the kernel gives kB, so 2048 becomes
        // 2,097,152 bytes.
        if (line.compare(0, length, key) == 0)
            return std::stoll(line.substr(length)) * 1024;
    }
    return -1;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string, not an error.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// FNV-1a over a route: node count, then per node position, heading,
// distance and flags.
class RouteHash
{
public:
    // The status goes in first, so two searches that both end without nodes but for different
    // reasons still hash differently. The node count separates one route from the next when
    // several are added.
    void Add(const ERouterPath& path, int32_t status)
    {
        Word(static_cast<uint32_t>(status));
        Word(static_cast<uint32_t>(path.GetNodeCount()));
        for (int32_t i = 0; i < path.GetNodeCount(); ++i)
        {
            const ERouterPathNode& node = path.GetNode(i);
            for (const float v :
                 {node.mPosition.x, node.mPosition.y, node.mPosition.z, node.mDirection, node.mDistance})
            {
                // Hashes the exact bit pattern, so even a difference in the last bit of a
                // coordinate shows. Copying through memcpy avoids reading a float through a
                // pointer of another type.
                uint32_t bits = 0;
                std::memcpy(&bits, &v, sizeof bits);
                Word(bits);
            }
            Word(node.mMoveFlags);
        }
    }
    uint64_t Value() const { return mHash; }

private:
    // Feeds the word low byte first by shifting, so the result does not depend on the byte order
    // of the machine. The exclusive or has to come before the multiplication; the other order is a
    // different hash.
    void Word(uint32_t word)
    {
        for (int32_t k = 0; k < 4; ++k)
        {
            mHash ^= (word >> (8 * k)) & 0xFFu;
            mHash *= 1099511628211ull;
        }
    }
    // The FNV offset basis. The state carries on from one Add to the next, so the value depends on
    // the order of the routes as well as on their content.
    uint64_t mHash = 14695981039346656037ull;
};

// Judges arrival by idleness: the unit still exists, has no action left and has no search in the
// route finder. The distance to the goal is not looked at, and a unit that is gone is not counted.
int32_t CountArrived(const GeneratedMap& map)
{
    EScene* scene = EScene::GetInstance();
    ERouteFinder* router = ERouteFinder::GetInstance();
    int32_t arrived = 0;
    for (const UnitOrder& order : map.orders)
    {
        EGenericObject* unit = scene->GetGenericObject(order.id);
        if (unit != nullptr && unit->GetActionCount() == 0 && router->GetSearch(unit) == nullptr)
            ++arrived;
    }
    return arrived;
}

int32_t CountBurning()
{
    const ESceneActorTable& fires = EScene::GetInstance()->GetFireList();
    int32_t burning = 0;
    for (int32_t index = 0; index < ESceneActorTable::kCapacity; ++index)
    {
        EActor* actor = fires.GetAt(index);
        // The first empty slot ends the scan, which relies on the table being filled from index 0
        // without gaps. HashFires walks it the same way.
        if (actor == nullptr)
            break;
        if (EFireObject* fire = EActor::AsFireObject(actor); fire != nullptr && fire->IsFireBurning())
            ++burning;
    }
    return burning;
}

// FNV-1a over every fire object's state: burning, temperature, heat
// input, fuel (compared between builds by --hashes).
uint64_t HashFires()
{
    uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](uint32_t word)
    {
        for (int32_t k = 0; k < 4; ++k)
        {
            hash ^= (word >> (8 * k)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    // Gives the float's bits unchanged, so temperatures that print alike but differ in the last
    // bit give different hashes.
    const auto bits = [](float v)
    {
        uint32_t word = 0;
        std::memcpy(&word, &v, sizeof word);
        return word;
    };
    const ESceneActorTable& fires = EScene::GetInstance()->GetFireList();
    for (int32_t index = 0; index < ESceneActorTable::kCapacity; ++index)
    {
        EActor* actor = fires.GetAt(index);
        if (actor == nullptr)
            break;
        EFireObject* fire = EActor::AsFireObject(actor);
        if (fire == nullptr)
            continue;
        // The id ties the state to its object. Two fires that swap their values, or their places
        // in the table, change the hash.
        mix(static_cast<uint32_t>(fire->GetId()));
        mix(fire->IsFireBurning() ? 1u : 0u);
        mix(bits(fire->GetTemperature()));
        mix(bits(fire->GetHeatInput()));
        mix(bits(fire->GetFuel()));
    }
    return hash;
}

// Used for the save file's bytes. An empty string returns the offset basis, not zero.
uint64_t HashBytes(const std::string& bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes)
    {
        // char may be signed; without the cast a byte such as 0xFF would be widened to a word full
        // of ones and change the upper bits of the hash too.
        hash ^= static_cast<uint8_t>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// The user instructions of the ticks (the same on every machine load).
std::string InstructionsNote(const SimulationRun& run)
{
    // Covers a machine without a counter and a run without frames, which would divide by zero
    // below. As an example, 3,000,000,000 instructions over 2,000 ticks give 1.50 million per
    // tick.
    if (!run.instructionsCounted || run.frameSeconds.empty())
        return "no instruction counter";
    return Format("%.2f million user instructions per tick",
                  static_cast<double>(run.tickInstructions) / 1e6 /
                      static_cast<double>(run.frameSeconds.size()));
}

// With VX_BENCH_PERF_CONTROL naming the control pipe of a
// `perf record --control fifo:PIPE -D -1`, the profile covers only the
// steady state of the simulation runs (their last quarter).
void PerfControl(const char* command)
{
    // Without the variable, or with an empty one, the call does nothing, so normal runs are not
    // affected.
    const char* pipe = std::getenv("VX_BENCH_PERF_CONTROL");
    if (pipe == nullptr || pipe[0] == '\0')
        return;
    // Opening a named pipe for writing waits until the other side has it open for reading. Closing
    // it at once flushes the command, which would otherwise sit in the stream's buffer.
    if (std::FILE* control = std::fopen(pipe, "w"))
    {
        std::fprintf(control, "%s\n", command);
        std::fclose(control);
    }
    // perf acknowledges through its second pipe when one is named
    if (const char* ack = std::getenv("VX_BENCH_PERF_ACK"); ack != nullptr && ack[0] != '\0')
    {
        // Reading the answer holds the benchmark until the command has taken effect, so the frames
        // after it fall on the right side of the profile's border. The content of the answer is
        // not used.
        if (std::FILE* answer = std::fopen(ack, "r"))
        {
            char text[16];
            (void)std::fgets(text, sizeof text, answer);
            std::fclose(answer);
        }
    }
}

} // namespace

// One record for the whole process, created at the first call. The main program fills it after its
// start and after the maps are generated; MeasureFullScene reads it for the table of memory
// stages.
ResidentStages& GetResidentStages()
{
    static ResidentStages stages;
    return stages;
}

int64_t ResidentBytes()
{
    return StatusValue("VmRSS:");
}

// Adds the bytes in use inside the allocator's arenas and those of blocks mapped on their own.
// Large blocks are in the second figure, so either one alone would be too small.
int64_t HeapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

// The high-water mark of the process since its start, so it includes map generation and earlier
// benchmarks, not just the scene loaded now.
int64_t PeakResidentBytes()
{
    return StatusValue("VmHWM:");
}

// Writes the map files that the chosen group needs and fills the matching entries of maps. An
// empty group name selects all three. The first map that fails ends the work with false; entries
// that were not wanted stay as they were passed in.
bool GenerateBenchMaps(BenchWorld& world, BenchMaps& maps, const std::string& only)
{
    // 1: 500 units, persons and squad cars mixed, all sent far; houses and
    // crates in the blocks between the streets
    MapPlan simulation;
    // Each map has its own fixed seed, so a plan asks for the same map in every run, whichever
    // other maps are generated with it.
    simulation.seed = 4100;
    simulation.houses = 60;
    simulation.crates = 600;
    simulation.persons = 350;
    simulation.vehicles = 150;
    simulation.movingUnits = 500;
    // 2: 3,000 actors, 500 of them moving, 100 burning
    MapPlan full;
    full.seed = 4101;
    full.houses = 60;
    full.crates = 2290;
    full.persons = 500;
    full.vehicles = 150;
    full.movingUnits = 500;
    full.burning = 100;
    // 3: 1,000 units that ask for routes at once
    MapPlan router;
    router.seed = 4102;
    router.houses = 60;
    router.crates = 600;
    router.persons = 700;
    router.vehicles = 300;
    router.movingUnits = 1000;
    router.streets = false;
    // The main program passes an empty name for a run with hashes only, so all maps are written
    // then. The condition below reads as: not wanted, or generated without failure.
    const auto wanted = [&only](const char* group) { return only.empty() || only == group; };
    // the map load benchmark loads the simulation's map
    return (!(wanted("simulation") || wanted("load")) ||
            GenerateMap(world, simulation, kSimulationMap, maps.simulation)) &&
           (!wanted("full") || GenerateMap(world, full, kFullSceneMap, maps.fullScene)) &&
           (!wanted("router") || GenerateMap(world, router, kRouterMap, maps.router));
}

namespace
{

// The mean wall time of a tick without the router's slice, in ms.
double MeanTickWallMs(const SimulationRun& run)
{
    // Averages the wall times that RunSimulation stored with the router's slice already taken off.
    // The lower bound of one on the divisor makes a run without frames return 0.
    double sum = 0.0;
    for (const double seconds : run.tickSeconds)
        sum += seconds;
    return sum * 1000.0 / static_cast<double>(std::max<size_t>(1, run.tickSeconds.size()));
}

} // namespace

// Resets the game, loads the map, gives the orders, lights the fires and then steps the given
// number of simulated seconds. If the map does not load, the result comes back with loaded unset
// and no frames, so callers must test it before they divide by its times.
SimulationRun RunSimulation(BenchWorld& world, const GeneratedMap& map, const char* file, int32_t seconds)
{
    SimulationRun run;
    // the game's formulas draw from the process-wide generator: every run
    // starts it alike
    BLSRand(kSimulationSeed);
    world.ResetGame();
    if (!world.LoadMap(file))
        return run;
    run.loaded = true;
    // Taken before the orders and the reserves below, so the figure for the loaded stage holds the
    // map alone.
    run.residentAfterLoad = ResidentBytes();
    run.heapAfterLoad = HeapBytesInUse();
    run.ordersGiven = OrderUnits(map);
    run.burningAtStart = map.burning.empty() ? 0 : IgniteFires(map);
    const int32_t frames = seconds * kTicksPerSecond;
    // The last quarter of the frames counts as steady state. With 100 frames this is 75, so frames
    // 76 to 100 are measured; the division rounds down, so 10 frames leave two.
    const int32_t steadyFrom = frames - frames / 4;
    // Room for all entries of these five vectors is taken up front. Otherwise their growth would
    // add heap allocations of the benchmark itself to the count of the steady state.
    run.frameSeconds.reserve(static_cast<size_t>(frames));
    run.frameCpuSeconds.reserve(static_cast<size_t>(frames));
    run.tickCpuSecondsEach.reserve(static_cast<size_t>(frames));
    run.tickSeconds.reserve(static_cast<size_t>(frames));
    run.hashes.reserve(static_cast<size_t>(seconds));
    // The clock reads run on across runs, so a run keeps the starting value and stores the
    // difference.
    const int64_t readsBefore = world.GetRouterClockReads();
    int64_t allocationsBefore = 0;
    int64_t linesBefore = 0;
    const Clock::time_point start = Clock::now();
    for (int32_t frame = 1; frame <= frames; ++frame)
    {
        // Frames are numbered from 1, so this holds just before the first steady frame. The
        // profiler is switched on before the allocation count is read, which keeps the allocations
        // of opening its pipe out of the figure.
        if (frame == steadyFrom + 1)
        {
            PerfControl("enable");
            linesBefore = world.GetConsoleLines();
            allocationsBefore = AllocationCount();
            StartAllocationStacks();
        }
        const double cpuStart = ThreadCpuSeconds();
        const int64_t instructionsStart = ThreadInstructions();
        const Clock::time_point frameStart = Clock::now();
        world.Frame();
        const double frameSeconds = SecondsSince(frameStart);
        double cpuEnd = 0.0;
        int64_t instructionsEnd = 0;
        // If the route finder's slice began in this frame, the counters come from that moment, so
        // the tick's share ends there. Otherwise they are read now and the whole frame counts as
        // the tick.
        if (!world.GetSliceStartCounters(cpuEnd, instructionsEnd))
        {
            cpuEnd = ThreadCpuSeconds();
            instructionsEnd = ThreadInstructions();
        }
        run.tickCpuSeconds += cpuEnd - cpuStart;
        // Read against the same start as the tick's share, so this covers tick and router slice
        // together.
        const double frameCpu = ThreadCpuSeconds() - cpuStart;
        run.cpuSeconds += frameCpu;
        run.frameCpuSeconds.push_back(frameCpu);
        run.tickCpuSecondsEach.push_back(cpuEnd - cpuStart);
        run.instructionsCounted = instructionsStart >= 0 && instructionsEnd >= 0;
        if (run.instructionsCounted)
            run.tickInstructions += instructionsEnd - instructionsStart;
        // The slice is timed separately from the frame. Capping it at the frame's length keeps the
        // tick time below from going negative: a frame of 2.0 ms with a slice of 0.5 ms leaves 1.5
        // ms.
        const double slice = std::min(world.GetLastRouterSliceSeconds(), frameSeconds);
        run.frameSeconds.push_back(frameSeconds);
        run.tickSeconds.push_back(frameSeconds - slice);
        run.routerSeconds += slice;
        // Taken at the end of each whole simulated second, so entry 0 belongs to second 1. The
        // hashing lies outside the frame's timers but inside the wall time of the run.
        if (frame % kTicksPerSecond == 0)
        {
            run.hashes.push_back(HashPositions(map.units));
            if (!map.burning.empty())
                run.fireHashes.push_back(HashFires());
        }
    }
    // Measured across the whole loop, with the hashing and counter reads between the frames. The
    // CPU seconds are the sum of the frames alone, so the two cover slightly different work.
    run.wallSeconds = SecondsSince(start);
    StopAllocationStacks();
    PerfControl("disable");
    run.steadyConsoleLines = world.GetConsoleLines() - linesBefore;
    run.steadyFrames = frames - steadyFrom;
    // Left untouched in a build that does not count, which MeasureFullScene recognizes by a
    // negative value and reports as not counted.
    if (AllocationsCounted())
        run.steadyAllocations = AllocationCount() - allocationsBefore;
    run.routerClockReads = world.GetRouterClockReads() - readsBefore;
    run.arrived = CountArrived(map);
    run.burningAtEnd = map.burning.empty() ? 0 : CountBurning();
    return run;
}

// Which units have had a route search answered: a unit seen with a search
// waiting and later without one (found, or refused and given up), or one
// that arrived.
class RoutedUnits
{
public:
    // Keeps a reference to the map, so the map must outlive this object. Each order starts in
    // state 0, neither seen waiting nor answered.
    explicit RoutedUnits(const GeneratedMap& map) : mMap(map), mState(map.orders.size(), 0) {}
    // after each frame
    void Look()
    {
        EScene* scene = EScene::GetInstance();
        ERouteFinder* router = ERouteFinder::GetInstance();
        for (size_t i = 0; i < mState.size(); ++i)
        {
            // Answered is final. A later search by the same unit does not put it back to waiting,
            // so each unit adds at most one to the count.
            if (mState[i] == kAnswered)
                continue;
            EGenericObject* unit = scene->GetGenericObject(mMap.orders[i].id);
            // A unit that no longer exists keeps its last state. If it was not answered by then,
            // it stays so, and the total cannot reach the number of units.
            if (unit == nullptr)
                continue;
            // Looks at the end of a frame, so a search that starts and ends within one frame is
            // not seen. Such a unit is counted once it stands idle, or after a later search has
            // been seen waiting.
            const bool waiting = router->GetSearch(unit) != nullptr;
            if (waiting)
                mState[i] = kWaiting;
            else if (mState[i] == kWaiting || unit->GetActionCount() == 0)
            {
                mState[i] = kAnswered;
                ++mAnswered;
            }
        }
    }
    int32_t GetAnswered() const { return mAnswered; }
    // of those not answered: still waiting for their first answer
    int32_t GetWaiting() const
    {
        // Counted from the states, so units that never showed a search are left out. The scaling
        // note reports those separately, as units minus answered minus waiting.
        return static_cast<int32_t>(std::count(mState.begin(), mState.end(), kWaiting));
    }

private:
    static constexpr uint8_t kWaiting = 1;
    static constexpr uint8_t kAnswered = 2;
    const GeneratedMap& mMap;
    std::vector<uint8_t> mState;
    int32_t mAnswered = 0;
};

// Repeats one kind of scene with growing unit numbers to show how speed and routing hold up. Every
// size gets its own row; a size that cannot be generated or loaded is reported as missed and the
// next one still runs.
void MeasureScaling(BenchWorld& world, const Options& options, std::vector<Row>& rows)
{
    // a run lasts until every unit has had its route, at most this long
    const int32_t limitSeconds = std::max(1, options.seconds) * 5;
    for (const int32_t units : {125, 250, 500, 1000, 2000})
    {
        MapPlan plan;
        // A different seed for each size, 4325 for 125 units and 6200 for 2,000, but the same one
        // in every run of the benchmark.
        plan.seed = 4200 + static_cast<uint32_t>(units);
        plan.houses = 60;
        plan.crates = 600;
        // one squad car to seven persons: 2,000 units leave the generator
        // room for every car
        plan.vehicles = units / 8;
        // The persons take what the cars leave, so the sum stays exact when an eighth is not
        // whole: 125 units are 15 cars and 110 persons, 2,000 are 250 and 1,750.
        plan.persons = units - plan.vehicles;
        plan.movingUnits = units;
        plan.streets = false;
        GeneratedMap map;
        const std::string name = "scaling, " + std::to_string(units) + " units to far targets";
        // Every size writes to the same file, so the map must be generated and loaded in the same
        // pass, before the next size replaces it.
        if (!GenerateMap(world, plan, kScalingMap, map))
        {
            rows.push_back({name, "map generation failed", ">= 40x by CPU, every unit routed", "missed", ""});
            continue;
        }
        // The generator is reseeded for each size, so the result does not depend on how many
        // numbers earlier sizes or benchmarks drew.
        BLSRand(kSimulationSeed);
        world.ResetGame();
        if (!world.LoadMap(kScalingMap))
        {
            rows.push_back({name, "map load failed", ">= 40x by CPU, every unit routed", "missed", ""});
            continue;
        }
        const int32_t ordered = OrderUnits(map);
        RoutedUnits routed(map);
        // the speed over the simulated seconds of benchmark 1; the run goes
        // on (untimed) only to see every unit given its route
        const int32_t timedFrames = std::max(1, options.seconds) * kTicksPerSecond;
        int32_t frames = 0;
        int32_t allRoutedAt = -1;
        double cpuSeconds = 0.0;
        double wallSeconds = 0.0;
        // The first part runs the timed frames in full even if all units are routed early. The
        // second goes on while some unit still waits. With 60 seconds the timing ends at 60 and
        // the run at 300 at the latest.
        while (frames < timedFrames || (allRoutedAt < 0 && frames < limitSeconds * kTicksPerSecond))
        {
            const double cpuStart = ThreadCpuSeconds();
            const Clock::time_point start = Clock::now();
            world.Frame();
            // The counters are read right after the frame, so looking through the units below does
            // not count towards the speed.
            if (frames < timedFrames)
            {
                cpuSeconds += ThreadCpuSeconds() - cpuStart;
                wallSeconds += SecondsSince(start);
            }
            ++frames;
            if (allRoutedAt < 0)
            {
                routed.Look();
                // The frame counter is already raised here, so the stored value is the number of
                // frames run. If some units got no order, or vanished, this may never hold and the
                // time limit ends the loop.
                if (routed.GetAnswered() == units)
                    allRoutedAt = frames;
            }
        }
        // The loop does not stop before the timed frames are done, so this is the timed span, and
        // it matches the frames summed in both timers.
        const double simulated = static_cast<double>(std::min(frames, timedFrames)) / kTicksPerSecond;
        // The small lower bound keeps the division defined if the clock shows no time at all.
        const double cpuSpeed = simulated / std::max(1e-9, cpuSeconds);
        const double speed = simulated / std::max(1e-9, wallSeconds);
        std::ostringstream note;
        note << plan.persons << " persons and " << plan.vehicles << " squad cars ordered (" << ordered
             << "); ";
        if (allRoutedAt >= 0)
            note << "every unit given a route by simulated second "
                 << Format("%.0f", static_cast<double>(allRoutedAt) / kTicksPerSecond);
        else
            note << routed.GetAnswered() << " given a route by simulated second " << limitSeconds << " ("
                 << routed.GetWaiting() << " still waiting for their first, "
                 << units - routed.GetAnswered() - routed.GetWaiting() << " never asked)";
        note << "; speed over the first " << Format("%.0f", simulated) << " simulated s";
        // Speed alone does not meet the goal: every unit must have been ordered and have had its
        // route within the time limit.
        rows.push_back({name,
                        Format("%.1fx real time by CPU", cpuSpeed) + Format(" (%.1fx by wall time)", speed),
                        ">= 40x by CPU, every unit routed",
                        Verdict(cpuSpeed >= 40.0 && allRoutedAt >= 0 && ordered == units), note.str()});
    }
}

// Needs the simulation map on disk, which GenerateBenchMaps writes for the load group as well. The
// game is left with that map loaded; later benchmarks reset it themselves.
void MeasureMapLoad(BenchWorld& world, std::vector<Row>& rows)
{
    std::vector<double> times;
    std::vector<double> cpuTimes;
    bool loaded = true;
    for (int32_t round = 0; round < 5 && loaded; ++round)
    {
        // Emptying the old map happens before the timers start, so its cost is not part of the
        // load.
        world.ResetGame();
        const double cpuStart = ThreadCpuSeconds();
        const Clock::time_point start = Clock::now();
        // Calls the game's own load directly, not the bench world's wrapper, so the time is that
        // of the game's function. A failure ends the loop; its time is stored too, but the row
        // then shows the failure in place of a time.
        loaded = world.GetGame()->LoadMap(BenchWorld::Mod(kSimulationMap));
        times.push_back(SecondsSince(start));
        cpuTimes.push_back(ThreadCpuSeconds() - cpuStart);
    }
    // With five rounds this is the third of the sorted times, so a slow first load from a cold
    // file cache does not set the result.
    const double median = Quantile(times, 0.5) * 1000.0;
    const double medianCpu = Quantile(cpuTimes, 0.5) * 1000.0;
    rows.push_back(
        {"6. map load, 513 x 513 with router preprocessing (median of 5)",
         loaded ? Format("%.1f ms CPU", medianCpu) + Format(" (%.1f ms wall)", median) : "load failed",
         "<= 100 ms CPU", Verdict(loaded && medianCpu <= 100.0),
         "the scene chunk of 1,170 actors (10 streets, 60 houses, 600 crates, 500 units), the "
         "street network and the collision grid"});
}

// Gives the speed of the simulation, the cost of a tick and the proof that two runs agree. The
// figures come from the first run; the second serves the comparison and the best-of-two speed in
// the note.
void MeasureSimulation(BenchWorld& world, const BenchMaps& maps, const Options& options,
                       std::vector<Row>& rows)
{
    const SimulationRun first = RunSimulation(world, maps.simulation, kSimulationMap, options.seconds);
    // In a run with hashes only, the first result is copied to save the time of a second run. The
    // comparison below then holds by itself; the printed hash is what gets compared, with another
    // run of the program.
    const SimulationRun second =
        options.hashesOnly ? first : RunSimulation(world, maps.simulation, kSimulationMap, options.seconds);
    if (!first.loaded || !second.loaded)
    {
        rows.push_back({"1. simulation speed", "map load failed", ">= 100x real time", "missed", ""});
        return;
    }
    const double speed = static_cast<double>(options.seconds) / first.wallSeconds;
    const double cpuSpeed = static_cast<double>(options.seconds) / std::max(1e-9, first.cpuSeconds);
    const double best =
        static_cast<double>(options.seconds) / std::min(first.wallSeconds, second.wallSeconds);
    // The router's clock reads are taken as its expanded items. The note sets them against the
    // frame's budget in the same unit, the budget divided by the clock's step.
    const double itemsPerFrame =
        static_cast<double>(first.routerClockReads) / static_cast<double>(first.frameSeconds.size());
    // Subtracts the time of the slices from the wall time, so this is the speed the world would
    // reach if routing cost nothing.
    const double withoutRouter =
        static_cast<double>(options.seconds) / (first.wallSeconds - first.routerSeconds);
    std::ostringstream note;
    note << first.ordersGiven << " units ordered, " << first.arrived << " arrived; best of two "
         << Format("%.1fx", best) << "; the route finder's slices took "
         << Format("%.0f%%", 100.0 * first.routerSeconds / first.wallSeconds) << " of the wall time ("
         << static_cast<int64_t>(itemsPerFrame) << " expanded items a frame of a budget of "
         << static_cast<int64_t>(ERouteFinder::kFrameBudget / kRouterClockStep) << "); without them "
         << Format("%.1fx", withoutRouter) << " real time";
    rows.push_back(
        {"1. simulation speed, 500 units to far targets, " + std::to_string(options.seconds) + " s",
         Format("%.1fx real time by CPU", cpuSpeed) + Format(" (%.1fx by wall time)", speed), ">= 40x by CPU",
         Verdict(cpuSpeed >= 40.0), note.str()});

    // The total of the tick shares over the number of frames, in milliseconds. For example, 1.2 s
    // over 1,000 frames is 1.20 ms and meets the limit of 1.5 ms.
    const double tickCpuMs =
        first.tickCpuSeconds * 1000.0 / static_cast<double>(std::max<size_t>(1, first.frameSeconds.size()));
    rows.push_back(
        {"1. world ticks without the router's slices, CPU time",
         Format("%.2f ms per tick", tickCpuMs) + Format(" (%.2f ms wall)", MeanTickWallMs(first)),
         "<= 1.5 ms", Verdict(tickCpuMs <= 1.5),
         "the thread's CPU time of each frame up to the route finder's slice (less bent by other "
         "load than the wall time); " +
             Format("%.1fx", static_cast<double>(options.seconds) / std::max(1e-9, first.tickCpuSeconds)) +
             " real time by it; " + InstructionsNote(first)});

    // determinism: the same positions at every simulated second
    const bool same = first.hashes == second.hashes;
    // Finds the first entry that differs, stopping at the end of the shorter list. Entry 0 is
    // second 1, so a difference at index 4 is reported as second 5.
    size_t firstDifference = 0;
    while (firstDifference < first.hashes.size() && firstDifference < second.hashes.size() &&
           first.hashes[firstDifference] == second.hashes[firstDifference])
        ++firstDifference;
    rows.push_back({"1. determinism, two runs, position hash at every second",
                    same ? "identical (last " + Hex(first.hashes.empty() ? 0 : first.hashes.back()) + ")"
                         : "differ from second " + std::to_string(firstDifference + 1),
                    "identical", Verdict(same),
                    "scripts/bench-world.sh repeats the run on another core count and compares"});
    if (options.printHashes)
    {
        for (size_t i = 0; i < first.hashes.size(); ++i)
            std::printf("position hash %zu s: %s\n", i + 1, Hex(first.hashes[i]).c_str());
    }
    // one line the script compares between runs on different core counts
    RouteHash all;
    // Folds all hashes into one. Each 64-bit value goes in as two statuses, low half first, with
    // an empty path, so a change in any second or in their order changes the result.
    for (const uint64_t hash : first.hashes)
    {
        ERouterPath none;
        all.Add(none, static_cast<int32_t>(hash & 0xFFFFFFFFu));
        all.Add(none, static_cast<int32_t>(hash >> 32));
    }
    // Printed in all runs, not just with the option for hashes, because the script that compares
    // runs looks for it.
    std::printf("simulation hash: %s\n", Hex(all.Value()).c_str());
}

// Computes the same set of searches twice, first sliced by the frame budget and then each one
// whole, and compares cost and routes. The world is not stepped in between, so the units keep
// their positions and both passes start from the same state.
void MeasureRouter(BenchWorld& world, const BenchMaps& maps, const Options& options, std::vector<Row>& rows)
{
    world.ResetGame();
    if (!world.LoadMap(kRouterMap))
    {
        rows.push_back({"3. router", "map load failed", ">= 1,000 searches per budget", "missed", ""});
        return;
    }
    EScene* scene = EScene::GetInstance();
    ERouteFinder* router = ERouteFinder::GetInstance();
    // Holds the target for as long as the searches need it, since the route finder is handed a
    // plain pointer. The target lies on the heap, so the pointer stays valid when the vector
    // grows.
    struct Request
    {
        EGenericObject* unit;
        std::unique_ptr<ERouteTarget> target;
    };
    std::vector<Request> requests;
    for (const UnitOrder& order : maps.router.orders)
    {
        // An order whose unit is not in the scene is skipped, so the number of requests can be
        // smaller than the number of orders.
        if (EGenericObject* unit = scene->GetGenericObject(order.id))
            requests.push_back({unit, std::make_unique<EPositionTarget>(order.goal)});
    }

    // the callgrind run: the first searches only, each computed whole
    if (options.routerSearches > 0 && requests.size() > static_cast<size_t>(options.routerSearches))
        requests.resize(static_cast<size_t>(options.routerSearches));

    // all at once, served by the frame's slices (the CPU time is that of the
    // route finder's updates alone, not of the polling below)
    int32_t slices = 0;
    int32_t firstSlice = 0;
    double slicedCpu = 0.0;
    double slicedWall = 0.0;
    RouteHash sliced;
    if (!options.routerWholeOnly)
    {
        for (const Request& request : requests)
            router->StartLocalSearch(request.unit, request.unit->GetPosition(), request.unit->GetRotation(),
                                     request.target.get(), 0);
        const Clock::time_point start = Clock::now();
        std::vector<bool> done(requests.size(), false);
        std::vector<ERouterPath> slicedPaths(requests.size());
        // A search that has not been answered keeps -1 and an empty path.
        std::vector<int32_t> slicedStatus(requests.size(), -1);
        int32_t remaining = static_cast<int32_t>(requests.size());
        // The upper limit ends the loop if some search never finishes. Its placeholder then goes
        // into the hash, and the comparison with the whole routes shows the difference.
        while (remaining > 0 && slices < 100000)
        {
            const double cpuStart = ThreadCpuSeconds();
            router->Update();
            slicedCpu += ThreadCpuSeconds() - cpuStart;
            ++slices;
            for (size_t i = 0; i < requests.size(); ++i)
            {
                if (done[i])
                    continue;
                // No search and a search no longer computing both count as done; in either case
                // the result is asked for once and the request is not polled again.
                const ERouterSearch* search = router->GetSearch(requests[i].unit);
                if (search != nullptr && search->GetStatus() == ERouterSearch::kStatusComputing)
                    continue;
                slicedStatus[i] = router->GetSearchResult(requests[i].unit, slicedPaths[i]);
                done[i] = true;
                --remaining;
                // Searches that end with the very first slice show how much one frame's budget
                // covers when all units ask at once.
                if (slices == 1)
                    ++firstSlice;
            }
        }
        slicedWall = SecondsSince(start);
        // Searches may finish in any order under the budget. Adding them in the order of the
        // requests makes this hash comparable with that of the whole searches, which are added in
        // that order too.
        for (size_t i = 0; i < requests.size(); ++i)
            sliced.Add(slicedPaths[i], slicedStatus[i]);
    }

    // one at a time, each to its end
    std::vector<double> single;
    std::vector<double> singleCpu;
    std::vector<double> items;
    // Must be fed exactly as the sliced hash is, path and status for each request in the same
    // order, or the comparison further down loses its meaning.
    RouteHash whole;
    int32_t found = 0;
    int64_t instructions = 0;
    bool instructionsCounted = true;
    for (const Request& request : requests)
    {
        // Started with the same unit, position, rotation and target as in the sliced pass, so a
        // differing route can only come from how the work was divided. Starting the search is not
        // timed.
        router->StartLocalSearch(request.unit, request.unit->GetPosition(), request.unit->GetRotation(),
                                 request.target.get(), 0);
        ERouterSearch* search = router->GetSearch(request.unit);
        // The counters are opened from the outside in, with the wall clock last, so its time holds
        // the least of the other readings.
        const int64_t readsBefore = world.GetRouterClockReads();
        const int64_t instructionsStart = ThreadInstructions();
        const double cpuStart = ThreadCpuSeconds();
        const Clock::time_point searchStart = Clock::now();
        // The huge budget lets the search run to its end in one call. Without a search the samples
        // are still stored, which keeps the three lists at one entry per request.
        if (search != nullptr)
            search->Compute(1e9);
        single.push_back(SecondsSince(searchStart));
        singleCpu.push_back(ThreadCpuSeconds() - cpuStart);
        const int64_t instructionsEnd = ThreadInstructions();
        // One failed reading rules out the whole sum, because the total would lack a search. The
        // flag stays false from then on and the row reports that nothing was counted.
        instructionsCounted = instructionsCounted && instructionsStart >= 0 && instructionsEnd >= 0;
        instructions += instructionsEnd - instructionsStart;
        items.push_back(static_cast<double>(world.GetRouterClockReads() - readsBefore));
        ERouterPath path;
        const int32_t status = router->GetSearchResult(request.unit, path);
        // A route that was cut short still counts as found, since it gives the unit a way to go.
        found += status == ERouterSearch::kStatusFound || status == ERouterSearch::kStatusCutShort ? 1 : 0;
        whole.Add(path, status);
    }
    double totalItems = 0.0;
    double totalWall = 0.0;
    double totalCpu = 0.0;
    for (size_t i = 0; i < items.size(); ++i)
    {
        totalItems += items[i];
        totalWall += single[i];
        totalCpu += singleCpu[i];
    }
    // read by scripts/bench-router-instructions.sh
    std::printf("router items: %.0f in %zu searches computed whole\n", totalItems, requests.size());
    // The script needs just the line printed above. The sliced pass was skipped in this mode, so
    // the comparisons below would have nothing to compare.
    if (options.routerWholeOnly)
        return;

    // The frame's time budget divided by the step of the bench's clock gives the number of clock
    // reads, and so of items, that one slice may use.
    const double budgetItems = ERouteFinder::kFrameBudget / kRouterClockStep;
    const double p99 = Quantile(single, 0.99) * 1e6;
    const double median = Quantile(single, 0.5) * 1e6;
    const double p99Cpu = Quantile(singleCpu, 0.99) * 1e6;
    const double medianCpu = Quantile(singleCpu, 0.5) * 1e6;
    // Weighted by items: total time over total items, not the mean of the searches' own ratios. If
    // 2 s went into 400,000 items, that is 5.00 us each. Without any items it is 0.
    const double perItemCpu = totalItems > 0.0 ? totalCpu / totalItems * 1e6 : 0.0;
    const double perItemWall = totalItems > 0.0 ? totalWall / totalItems * 1e6 : 0.0;

    if (instructionsCounted && totalItems > 0.0)
    {
        const double perItem = static_cast<double>(instructions) / totalItems;
        rows.push_back({"3. router, instructions per expanded item (hardware counter)",
                        Format("%.0f", perItem), "<= 15,000", Verdict(perItem <= 15000.0),
                        "user instructions of the searches computed whole over their expanded items; "
                        "scripts/bench-router-instructions.sh counts the same with callgrind"});
    }
    else
    {
        rows.push_back({"3. router, instructions per expanded item (hardware counter)", "not counted",
                        "<= 15,000", "-",
                        "no hardware counter here: scripts/bench-router-instructions.sh counts them with "
                        "callgrind"});
    }
    rows.push_back({"3. router, CPU per expanded item",
                    Format("%.2f us", perItemCpu) + Format(" (%.2f us wall)", perItemWall), "-", "-",
                    Format("%.0f items in all", totalItems)});
    rows.push_back(
        {"3. router, expanded items per search",
         "median " + Format("%.0f", Quantile(items, 0.5)) + ", p99 " + Format("%.0f", Quantile(items, 0.99)),
         "-", "-",
         std::to_string(requests.size()) + " far local searches (persons and squad cars), " +
             std::to_string(found) + " found a route"});
    // Shows what slicing adds: 1.10 means ten percent more CPU time than the same searches
    // computed whole. A total of zero gives 0, which the verdict below does not accept as met.
    const double ratio = totalCpu > 0.0 ? slicedCpu / totalCpu : 0.0;
    std::ostringstream note;
    note << "CPU " << Format("%.2f s", slicedCpu) << " sliced (" << Format("%.2f s wall", slicedWall)
         << " with the polling), " << Format("%.2f s", totalCpu) << " whole ("
         << Format("%.2f s wall", totalWall) << "); budget " << static_cast<int64_t>(budgetItems)
         << " expanded items a slice, " << slices << " slices for all, " << firstSlice
         << " searches done in the first";
    const double wallRatio = totalWall > 0.0 ? slicedWall / totalWall : 0.0;
    rows.push_back({"3. router, sliced-to-whole CPU of the same searches",
                    Format("%.2f", ratio) + Format(" (%.2f by wall time, the polling included)", wallRatio),
                    "<= 1.15", Verdict(ratio > 0.0 && ratio <= 1.15), note.str()});
    rows.push_back({"3. router, 99th percentile of one local search",
                    Format("%.0f us CPU", p99Cpu) + Format(" (%.0f us wall)", p99), "< 200 us",
                    Verdict(p99Cpu < 200.0),
                    Format("median %.0f us CPU", medianCpu) + Format(" (%.0f us wall)", median)});
    // The budget may change when a route arrives but not which route it is; equal hashes confirm
    // this for all requests at once.
    const bool sameRoutes = sliced.Value() == whole.Value();
    rows.push_back({"3. router, routes sliced by the budget vs computed whole",
                    sameRoutes ? "identical" : "differ", "identical", Verdict(sameRoutes),
                    "route hash " + Hex(whole.Value()) +
                        "; scripts/bench-world.sh compares it with a run on another core count"});
    std::printf("route hash: %s\n", Hex(whole.Value()).c_str());
}

// Runs the large scene and reports its speed, frame times, allocations and memory, then uses the
// scene as the run left it for the save game figures. The save part therefore has to follow the
// run without a reset in between.
void MeasureFullScene(BenchWorld& world, const BenchMaps& maps, const Options& options,
                      std::vector<Row>& rows)
{
    const SimulationRun run = RunSimulation(world, maps.fullScene, kFullSceneMap, options.seconds);
    if (!run.loaded)
    {
        rows.push_back({"2. full scene", "map load failed", ">= 20x real time", "missed", ""});
        return;
    }
    // Read before the rows and the save buffers below take memory of their own.
    const int64_t resident = ResidentBytes();
    const int64_t heapAfterRun = HeapBytesInUse();
    const double speed = static_cast<double>(options.seconds) / run.wallSeconds;
    const double cpuSpeed = static_cast<double>(options.seconds) / std::max(1e-9, run.cpuSeconds);
    // The length of one tick in milliseconds. The frame goals further down are a fifth of it.
    const double stepMs = 1000.0 / kTicksPerSecond;
    const double p99 = Quantile(run.frameSeconds, 0.99) * 1000.0;
    std::ostringstream note;
    // The streets are part of the actor total, so they are taken off here and named separately.
    note << maps.fullScene.actors - maps.fullScene.streets
         << " actors (60 houses, 2,290 crates, 650 units) + " << maps.fullScene.streets << " streets, "
         << run.ordersGiven << " moving (" << run.arrived << " arrived), fires burning " << run.burningAtStart
         << " at the start, " << run.burningAtEnd << " at the end";
    rows.push_back({"2. full scene, simulation speed",
                    Format("%.1fx real time by CPU", cpuSpeed) + Format(" (%.1fx by wall time)", speed),
                    ">= 20x by CPU", Verdict(cpuSpeed >= 20.0), note.str()});
    // The percentile is taken over the single ticks, after each had its own slice removed.
    // Subtracting one percentile from another would not give this value.
    const double tickP99 = Quantile(run.tickSeconds, 0.99) * 1000.0;
    rows.push_back(
        {"2. full scene, 99th percentile frame (tick + router slice)",
         Format("%.2f ms CPU", Quantile(run.frameCpuSeconds, 0.99) * 1000.0) + Format(" (%.2f ms wall)", p99),
         "< " + Format("%.0f ms", stepMs * 0.2) + " (20% of the step)",
         Verdict(Quantile(run.frameCpuSeconds, 0.99) * 1000.0 < stepMs * 0.2),
         "median " + Format("%.2f ms", Quantile(run.frameSeconds, 0.5) * 1000.0) + ", max " +
             Format("%.2f ms", Quantile(run.frameSeconds, 1.0) * 1000.0) + "; the router's slices " +
             Format("%.0f%%", 100.0 * run.routerSeconds / run.wallSeconds) + " of the wall time"});
    rows.push_back(
        {"2. full scene, 99th percentile world tick without the router slice",
         Format("%.2f ms CPU", Quantile(run.tickCpuSecondsEach, 0.99) * 1000.0) +
             Format(" (%.2f ms wall)", tickP99),
         "< " + Format("%.0f ms", stepMs * 0.2),
         Verdict(Quantile(run.tickCpuSecondsEach, 0.99) * 1000.0 < stepMs * 0.2),
         "median " + Format("%.2f ms", Quantile(run.tickSeconds, 0.5) * 1000.0) + "; " +
             Format("%.1fx", static_cast<double>(options.seconds) / (run.wallSeconds - run.routerSeconds)) +
             " real time without the slices"});
    rows.push_back(
        {"2. full scene, world ticks without the router's slices, CPU time",
         Format("%.2f ms per tick", run.tickCpuSeconds * 1000.0 /
                                        static_cast<double>(std::max<size_t>(1, run.frameSeconds.size()))) +
             Format(" (%.2f ms wall)", MeanTickWallMs(run)),
         "-", "-",
         "the thread's CPU time of each frame up to the route finder's slice; " +
             Format("%.1fx", static_cast<double>(options.seconds) / std::max(1e-9, run.tickCpuSeconds)) +
             " real time by it; " + InstructionsNote(run)});
    if (run.steadyAllocations >= 0)
    {
        // The row shows the average, but the verdict tests the raw count: a single allocation in
        // the steady part misses the goal even where the average prints as 0.0.
        const double perTick = static_cast<double>(run.steadyAllocations) / run.steadyFrames;
        rows.push_back(
            {"4. heap allocations per world tick, steady state", Format("%.1f", perTick), "0",
             Verdict(run.steadyAllocations == 0),
             "every entry point (malloc, calloc, realloc, the aligned forms, operator new), over the "
             "last " +
                 std::to_string(run.steadyFrames) + " ticks of benchmark 2"});
    }
    else
    {
        rows.push_back({"4. heap allocations per world tick, steady state", "not counted", "0", "-",
                        "a sanitizer build: the counting heap entry points are left out"});
    }
    rows.push_back({"4. console lines per world tick, steady state",
                    Format("%.2f", static_cast<double>(run.steadyConsoleLines) /
                                       static_cast<double>(std::max(1, run.steadyFrames))),
                    "-", "-", "each line is formatted and handed to the console"});
    // The limit is 134,217,728 bytes. A reading of -1 means the figure could not be read and must
    // not pass as small.
    rows.push_back({"7. resident memory holding benchmark 2's scene",
                    Format("%.1f MiB", static_cast<double>(resident) / (1024.0 * 1024.0)), "<= 128 MiB",
                    Verdict(resident >= 0 && resident <= 128ll * 1024 * 1024),
                    "peak " +
                        Format("%.1f MiB", static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0)) +
                        " over the whole program"});
    {
        // A negative reading prints as a dash. Zero is a valid figure and prints as 0.0.
        const auto mib = [](int64_t bytes) {
            return bytes < 0 ? std::string("-")
                             : Format("%.1f", static_cast<double>(bytes) / (1024.0 * 1024.0));
        };
        const ResidentStages& stages = GetResidentStages();
        rows.push_back({"7. resident memory by stage (MiB)",
                        "start " + mib(stages.afterStart) + ", maps " + mib(stages.afterMaps) + ", loaded " +
                            mib(run.residentAfterLoad) + ", after the run " + mib(resident),
                        "-", "-",
                        "after the program's start, after the three maps were generated, after benchmark "
                        "2's map load, after its simulated seconds; heap in use at the same points " +
                            mib(stages.heapAfterStart) + ", " + mib(stages.heapAfterMaps) + ", " +
                            mib(run.heapAfterLoad) + ", " + mib(heapAfterRun)});
    }

    // 5: the scene's save body, written, read back, written again
    const std::string first = world.DataPath("bench_save1.vsg");
    const std::string second = world.DataPath("bench_save2.vsg");
    EScene* scene = EScene::GetInstance();
    // The archive is local to this function, so it is gone when the call returns and before the
    // file is read back. False means that the file could not be created or that the scene failed
    // to write.
    const auto save = [scene](const std::string& path)
    {
        EArchive archive;
        if (!archive.Create(FSDevice::FromOsPath(path).GetText(), nullptr, 0, 1))
            return false;
        return scene->SerializeTo(&archive);
    };
    std::vector<double> writes;
    std::vector<double> writesCpu;
    bool saved = true;
    // Each round writes the same file again, and a failure ends the loop. The time covers creating
    // the archive as well as writing the scene.
    for (int32_t round = 0; round < 3 && saved; ++round)
    {
        const double cpuStart = ThreadCpuSeconds();
        const Clock::time_point start = Clock::now();
        saved = save(first);
        writes.push_back(SecondsSince(start));
        writesCpu.push_back(ThreadCpuSeconds() - cpuStart);
    }
    // The bytes of the last round, kept in memory as the reference for the comparison after the
    // load.
    const std::string raw = ReadBytes(first);
    // loaded three times (each load empties the scene the last one made)
    std::vector<double> loads;
    std::vector<double> loadsCpu;
    // Without a good save there is nothing to load: the loop is skipped, and the load and
    // comparison rows report failure too.
    bool loaded = saved;
    for (int32_t round = 0; round < 3 && loaded; ++round)
    {
        const double cpuStart = ThreadCpuSeconds();
        const Clock::time_point start = Clock::now();
        EArchive archive;
        // read into memory first, as the game's own load does
        loaded = archive.Open(FSDevice::FromOsPath(first).GetText(), nullptr, nullptr, 0, true) &&
                 scene->SerializeFrom(&archive);
        loads.push_back(SecondsSince(start));
        loadsCpu.push_back(ThreadCpuSeconds() - cpuStart);
    }
    const double loadMs = Quantile(loads, 0.5) * 1000.0;
    const double loadCpuMs = Quantile(loadsCpu, 0.5) * 1000.0;
    // Writes the scene that the last load rebuilt, to a second file. Anything the load lost or
    // altered in the saved state can show up as a difference from the first file.
    const bool resaved = loaded && save(second);
    const std::string again = resaved ? ReadBytes(second) : std::string();
    const bool identical = resaved && again == raw;
    const double writeMs = Quantile(writes, 0.5) * 1000.0;
    const double writeCpuMs = Quantile(writesCpu, 0.5) * 1000.0;
    rows.push_back({"5. save game of benchmark 2, write (median of 3)",
                    saved ? Format("%.1f ms CPU", writeCpuMs) + Format(" (%.1f ms wall)", writeMs) : "failed",
                    "<= 50 ms CPU", Verdict(saved && writeCpuMs <= 50.0),
                    "the scene's save body (actors, router block, fires) to a file"});
    std::string loadNote;
    if (!loaded)
    {
        loadNote = "the scene refused its own save:";
        for (const std::string& error : world.GetConsoleErrors())
        {
            // Other errors from the whole run may be in the list as well, so just those that
            // mention serializing are quoted.
            if (error.find("Serialize") != std::string::npos)
                loadNote += " \"" + error + "\"";
        }
    }
    rows.push_back({"5. save game of benchmark 2, load (median of 3)",
                    loaded ? Format("%.1f ms CPU", loadCpuMs) + Format(" (%.1f ms wall)", loadMs) : "failed",
                    "<= 100 ms CPU", Verdict(loaded && loadCpuMs <= 100.0), loadNote});
    rows.push_back({"5. save game of benchmark 2, size",
                    Format("%.2f MiB", static_cast<double>(raw.size()) / (1024.0 * 1024.0)), "-", "-",
                    std::to_string(raw.size()) + " bytes"});
    std::string differNote;
    // A second save that failed has no bytes to compare, so no position is given for it.
    if (resaved && !identical)
    {
        size_t at = 0;
        // Stops at the first unequal byte, counted from 0. If one file is the beginning of the
        // other, the position is the length of the shorter one, and the two sizes in the note tell
        // them apart.
        while (at < raw.size() && at < again.size() && raw[at] == again[at])
            ++at;
        differNote = "first difference at byte " + std::to_string(at) + " (" + std::to_string(raw.size()) +
                     " and " + std::to_string(again.size()) + " bytes)";
    }
    rows.push_back({"5. save -> load -> save", identical ? "identical bytes" : "bytes differ", "identical",
                    Verdict(identical), differNote});
    if (options.printHashes)
    {
        for (size_t i = 0; i < run.hashes.size(); ++i)
            std::printf("full scene hash %zu s: positions %s, fires %s\n", i + 1, Hex(run.hashes[i]).c_str(),
                        i < run.fireHashes.size() ? Hex(run.fireHashes[i]).c_str() : "-");
        // Covers the whole save file, so two builds can be compared by one line without keeping
        // the files.
        std::printf("full scene save hash: %s (%zu bytes)\n", Hex(HashBytes(raw)).c_str(), raw.size());
    }
}

} // namespace worldbench
