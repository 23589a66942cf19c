// The world benchmark: generates its sample maps with the program's own
// writers (fixed seeds), then measures the world model headless (the
// simulation's speed, a full scene, the route finder, allocations per tick,
// the save game, the map load, resident memory) and prints one table:
// figure, value, goal.
//
//   vx_world_bench [--seconds N] [--hashes] [--hashes-only] [--only GROUP]
//                  [--source DIR]
//
// --seconds:     simulated seconds of the simulation runs (60)
// --hashes:      print the position hash of every simulated second
// --hashes-only: one simulation run and the router's routes, for their
//                hashes only (compared between runs on other core counts)
// --only:        one group: load, simulation, router, full, scaling, text, physics, audio,
//                floor or freeplay
// --router-searches: the router benchmark's first N searches only
// --router-whole-only: the router's searches computed whole, no table (the
//            run scripts/bench-router-instructions.sh counts under callgrind)
// --source:  the repository's top folder, whose data/data the maps use
//            (default: VX_SOURCE_DIR, else the folder the program was
//            built from)

#include "BenchWorld.h"
#include "WorldBenchRuns.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#ifndef VX_WORLD_BENCH_SOURCE_DIR
#define VX_WORLD_BENCH_SOURCE_DIR "."
#endif

namespace
{

void PrintTable(const std::vector<worldbench::Row>& rows)
{
    size_t figure = 6;
    size_t value = 5;
    size_t goal = 4;
    for (const worldbench::Row& row : rows)
    {
        figure = std::max(figure, row.figure.size());
        value = std::max(value, row.value.size());
        goal = std::max(goal, row.goal.size());
    }
    const auto line =
        [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d)
    {
        std::printf("%-*s | %-*s | %-*s | %s\n", static_cast<int>(figure), a.c_str(), static_cast<int>(value),
                    b.c_str(), static_cast<int>(goal), c.c_str(), d.c_str());
    };
    line("figure", "value", "goal", "verdict");
    std::printf("%s\n", std::string(figure + value + goal + 18, '-').c_str());
    for (const worldbench::Row& row : rows)
        line(row.figure, row.value, row.goal, row.verdict);
    std::printf("\nnotes:\n");
    for (const worldbench::Row& row : rows)
    {
        if (!row.note.empty())
            std::printf("- %s: %s\n", row.figure.c_str(), row.note.c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    worldbench::Options options;
    std::string source =
        std::getenv("VX_SOURCE_DIR") != nullptr ? std::getenv("VX_SOURCE_DIR") : VX_WORLD_BENCH_SOURCE_DIR;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            options.seconds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--hashes") == 0)
            options.printHashes = true;
        else if (std::strcmp(argv[i], "--hashes-only") == 0)
            options.hashesOnly = true;
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            options.only = argv[++i];
        else if (std::strcmp(argv[i], "--router-searches") == 0 && i + 1 < argc)
            options.routerSearches = std::max(0, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--router-whole-only") == 0)
            options.routerWholeOnly = true;
        else if (std::strcmp(argv[i], "--source") == 0 && i + 1 < argc)
            source = argv[++i];
        else
        {
            std::fprintf(
                stderr,
                "usage: %s [--seconds N] [--hashes] [--hashes-only] [--only GROUP] [--router-searches N] "
                "[--router-whole-only] [--source DIR]\n",
                argv[0]);
            return 2;
        }
    }

    const auto started = std::chrono::steady_clock::now();
    worldbench::BenchWorld world;
    if (!world.Start(source))
        return 1;
    worldbench::GetResidentStages().afterStart = worldbench::ResidentBytes();
    worldbench::GetResidentStages().heapAfterStart = worldbench::HeapBytesInUse();
    worldbench::BenchMaps maps;
    if (options.routerWholeOnly)
        options.only = "router";
    if (!worldbench::GenerateBenchMaps(world, maps, options.hashesOnly ? std::string() : options.only))
    {
        for (const std::string& error : world.GetConsoleErrors())
            std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    worldbench::GetResidentStages().afterMaps = worldbench::ResidentBytes();
    worldbench::GetResidentStages().heapAfterMaps = worldbench::HeapBytesInUse();
    std::vector<worldbench::Row> rows;
    const auto wanted = [&options](const char* group)
    { return options.only.empty() || options.only == group; };
    if (!options.hashesOnly && wanted("load"))
        worldbench::MeasureMapLoad(world, rows);
    if (wanted("simulation"))
        worldbench::MeasureSimulation(world, maps, options, rows);
    if (wanted("router"))
        worldbench::MeasureRouter(world, maps, options, rows);
    if (options.hashesOnly || options.routerWholeOnly)
        return 0;
    if (wanted("full"))
        worldbench::MeasureFullScene(world, maps, options, rows);
    if (wanted("scaling"))
        worldbench::MeasureScaling(world, options, rows);
    if (wanted("text"))
        worldbench::MeasureTextDrawing(rows);
    if (wanted("physics"))
        worldbench::MeasurePhysics(rows);
    if (wanted("audio"))
        worldbench::MeasureAudioMixing(rows);
    if (wanted("floor"))
        worldbench::MeasureFloor(rows);
    if (wanted("freeplay"))
        worldbench::MeasureFreeplay(world, rows);

    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "\nworld benchmark: %u hardware threads, the router has no worker threads (main thread only); "
        "%.0f s in all\n\n",
        std::thread::hardware_concurrency(), total);
    PrintTable(rows);
    const std::vector<std::string> errors = world.GetConsoleErrors();
    if (!errors.empty())
    {
        std::printf("\nconsole errors (first %zu):\n", errors.size());
        for (const std::string& error : errors)
            std::printf("  %s\n", error.c_str());
    }
    return 0;
}
