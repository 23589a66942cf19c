// The benchmark program: every figure beside its peer, then a table of the
// ratios against their goals (medians of five repetitions).

#include "BenchSupport.h"

#include <cstdio>
#include <map>

namespace
{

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
std::map<std::string, double>& Medians()
{
    static std::map<std::string, double> medians;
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
                Medians()[run.run_name.function_name] = run.real_accumulated_time / run.iterations;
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
    std::printf("\n%-58s %12s %12s %8s %6s  %s\n", "figure", "ours", "peer", "ratio", "goal", "");
    int missed = 0;
    for (const Goal& goal : Goals())
    {
        const auto ours = Medians().find(goal.mOurs);
        const auto peer = Medians().find(goal.mPeer);
        if (ours == Medians().end() || peer == Medians().end())
            continue;
        const double ratio = ours->second / peer->second;
        if (goal.mGoal <= 0)
        {
            // a second peer, shown for comparison only
            std::printf("%-58s %12s %12s %7.2fx %6s\n", goal.mFigure.c_str(), Time(ours->second).c_str(),
                        Time(peer->second).c_str(), ratio, "-");
            continue;
        }
        const bool met = ratio <= goal.mGoal;
        missed += met ? 0 : 1;
        std::printf("%-58s %12s %12s %7.2fx %5.2fx  %s\n", goal.mFigure.c_str(), Time(ours->second).c_str(),
                    Time(peer->second).c_str(), ratio, goal.mGoal, met ? "met" : "MISSED");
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
    b->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
    if (iterations > 0)
        b->Iterations(iterations);
    else
        b->MinTime(0.1);
    return b;
}

int main(int argc, char** argv)
{
    bench::RegisterXml();
    bench::RegisterArchive();
    bench::RegisterMessages();
    bench::RegisterFormat();
    bench::RegisterVector();
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintTable();
    return 0;
}
