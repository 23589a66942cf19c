#pragma once
// Shared pieces of the benchmark program: the generated inputs (fixed seed)
// and the registry of figures, each an "ours" benchmark beside its peer and
// the goal for their ratio.

#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define VX_BENCH_TOGGLE_COUNT() CALLGRIND_TOGGLE_COLLECT
#else
#define VX_BENCH_TOGGLE_COUNT() ((void)0)
#endif

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench
{

constexpr size_t kMiB = 1024 * 1024;

// A prototype-like document of about `chars` characters (nested elements
// with several attributes each), as UTF-8 text. The same seed gives the same
// document on every run.
const std::string& XmlText(size_t chars);
// The same document as a UTF-16LE file image with its byte-order mark.
const std::vector<uint8_t>& XmlUtf16File(size_t chars);

// UTF-16LE (no mark) to UTF-8 and back, as a program using a UTF-8 library
// on our files would do it.
std::string Utf16LeToUtf8(const uint8_t* bytes, size_t size);
void Utf8ToUtf16Le(const char* text, size_t size, std::vector<uint8_t>& out);

// One figure of the closing table: median time of `ours` over median time
// of `peer` (benchmark names), met when the ratio is at most `goal`.
void AddGoal(const std::string& figure, const std::string& ours, const std::string& peer, double goal);

// Registers a benchmark repeated five times (the table takes medians); a
// positive iteration count fixes the iterations of each repetition.
benchmark::internal::Benchmark* Add(const std::string& name, void (*fn)(benchmark::State&),
                                    int64_t iterations = 0);

// Stops the clock, and the instruction count when the program runs under
// callgrind (scripts/bench.sh --instructions), for the life of the guard:
// what a figure does not measure (freeing a parsed tree, making the next
// input) is left out of both.
class Paused
{
public:
    explicit Paused(benchmark::State& state) : mState(state)
    {
        mState.PauseTiming();
        VX_BENCH_TOGGLE_COUNT();
    }
    ~Paused()
    {
        VX_BENCH_TOGGLE_COUNT();
        mState.ResumeTiming();
    }
    Paused(const Paused&) = delete;
    Paused& operator=(const Paused&) = delete;

private:
    benchmark::State& mState;
};

void RegisterXml();
void RegisterArchive();
void RegisterMessages();
void RegisterFormat();
void RegisterVector();

} // namespace bench
