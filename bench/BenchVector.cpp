// BLVector beside std::vector: push_back of 10 M ints.

#include "BenchSupport.h"

#include "ge_baselib/BLArray.h"

#include <vector>

namespace
{

// Appends ten million ints one by one to an empty BLVector and to an empty std::vector. Neither
// reserves room beforehand, so the figures include growing and copying as well as the appends, and
// also the release at the end of each iteration.
constexpr int32_t kCount = 10 * 1000 * 1000;

void Ours(benchmark::State& state)
{
    for (auto _ : state)
    {
        BLVector<int32_t> vector;
        for (int32_t i = 0; i < kCount; ++i)
            vector.PushBack(i);
        benchmark::DoNotOptimize(vector.GetData());
    }
}

void Std(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<int32_t> vector;
        for (int32_t i = 0; i < kCount; ++i)
            vector.push_back(i);
        benchmark::DoNotOptimize(vector.data());
    }
}

} // namespace

void bench::RegisterVector()
{
    Add("vector_push_back_10M/ours", Ours);
    Add("vector_push_back_10M/std", Std);
    // The ratio may reach 1.1, so ours may take a tenth more CPU time than std::vector.
    AddGoal("BLVector push_back of 10 M ints vs std::vector", "vector_push_back_10M/ours",
            "vector_push_back_10M/std", 1.1);
}
