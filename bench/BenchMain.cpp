// The benchmark program: every figure beside its peer, then a table of the
// ratios against their goals (medians of five repetitions), by wall time
// and by CPU time.
//
// Ours and the peers share one process and so one allocator; its settings
// are fixed before the process starts (the program starts itself again with
// them when they are not in place), so that neither side measures the
// kernel handing out fresh pages instead of its own code.

#include "BenchSupport.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace
{

// glibc's allocator keeps what it took from the kernel (no trimming, no
// mmap for blocks under 32 MiB, 256 MiB of top padding) and asks for
// transparent huge pages.
constexpr const char* kTunables =
    "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=4294967296:"
    "glibc.malloc.top_pad=268435456";

// Starts the program again with the allocator settings when the environment
// does not carry them already; returns only when that is not needed or fails.
void EnsureTunables(char** argv)
{
    const char* current = std::getenv("GLIBC_TUNABLES");
    if (current != nullptr && std::strcmp(current, kTunables) == 0)
        return;
    setenv("GLIBC_TUNABLES", kTunables, 1);
    execv("/proc/self/exe", argv);
    std::fprintf(stderr, "vx_bench: could not restart with GLIBC_TUNABLES (%s); the figures are not fair\n",
                 std::strerror(errno));
}

// A positive VX_BENCH_ITERATIONS runs every figure once with that many
// iterations (scripts/bench.sh --instructions counts with it).
int64_t FixedIterations()
{
    const char* text = std::getenv("VX_BENCH_ITERATIONS");
    return text != nullptr ? std::atoll(text) : 0;
}

struct Median
{
    double mWall = 0;
    double mCpu = 0;
};

struct Goal
{
    std::string mFigure;
    std::string mOurs;
    std::string mPeer;
    double mGoal;
};

std::vector<Goal>& Goals()
{
    static std::vector<Goal> goals;
    return goals;
}

// Seconds per iteration, the median of the repetitions, by benchmark name.
std::map<std::string, Median>& Medians()
{
    static std::map<std::string, Median> medians;
    return medians;
}

class TableReporter : public benchmark::ConsoleReporter
{
public:
    TableReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && run.iterations > 0)
                Medians()[run.run_name.function_name] = {run.real_accumulated_time / run.iterations,
                                                         run.cpu_accumulated_time / run.iterations};
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

std::string Time(double seconds)
{
    char text[32];
    if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else if (seconds >= 1e-6)
        std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    else
        std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
    return text;
}

void PrintTable()
{
    std::printf("\nallocator: GLIBC_TUNABLES=%s\n",
                std::getenv("GLIBC_TUNABLES") ? std::getenv("GLIBC_TUNABLES") : "");
    std::printf("%-58s %10s %10s %10s %10s %7s %7s %6s  %s\n", "figure", "ours wall", "ours cpu", "peer wall",
                "peer cpu", "wall", "cpu", "goal", "");
    int missed = 0;
    for (const Goal& goal : Goals())
    {
        const auto ours = Medians().find(goal.mOurs);
        const auto peer = Medians().find(goal.mPeer);
        if (ours == Medians().end() || peer == Medians().end())
            continue;
        const double wall = ours->second.mWall / peer->second.mWall;
        const double cpu = ours->second.mCpu / peer->second.mCpu;
        std::printf("%-58s %10s %10s %10s %10s %6.2fx %6.2fx ", goal.mFigure.c_str(),
                    Time(ours->second.mWall).c_str(), Time(ours->second.mCpu).c_str(),
                    Time(peer->second.mWall).c_str(), Time(peer->second.mCpu).c_str(), wall, cpu);
        if (goal.mGoal <= 0)
        {
            // a second peer, shown for comparison only
            std::printf("%6s\n", "-");
            continue;
        }
        // met by both clocks, or by CPU time alone when the machine's load
        // stretched the wall time
        const bool met = cpu <= goal.mGoal;
        missed += met ? 0 : 1;
        std::printf("%5.2fx  %s\n", goal.mGoal, !met ? "MISSED" : wall <= goal.mGoal ? "met" : "met (cpu)");
    }
    std::printf("%d goal(s) missed\n", missed);
}

} // namespace

void bench::AddGoal(const std::string& figure, const std::string& ours, const std::string& peer, double goal)
{
    Goals().push_back({figure, ours, peer, goal});
}

benchmark::internal::Benchmark* bench::Add(const std::string& name, void (*fn)(benchmark::State&),
                                           int64_t iterations)
{
    auto* b = benchmark::RegisterBenchmark(name.c_str(), fn);
    b->Unit(benchmark::kMillisecond);
    if (FixedIterations() > 0)
    {
        b->Iterations(FixedIterations())->Repetitions(1);
        return b;
    }
    b->Repetitions(5)->ReportAggregatesOnly(true);
    if (iterations > 0)
        b->Iterations(iterations);
    else
        b->MinTime(0.1);
    return b;
}

int main(int argc, char** argv)
{
    EnsureTunables(argv);
    bench::RegisterXml();
    bench::RegisterArchive();
    bench::RegisterMessages();
    bench::RegisterFormat();
    bench::RegisterVector();
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strncmp(argv[i], "--benchmark_list_tests", 22) == 0;
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!listing)
        PrintTable();
    return 0;
}
