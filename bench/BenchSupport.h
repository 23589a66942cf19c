#pragma once
// Shared pieces of the benchmark program: the generated inputs (fixed seed)
// and the registry of figures, each an "ours" benchmark beside its peer and
// the goal for their ratio.

#include <benchmark/benchmark.h>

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

void RegisterXml();
void RegisterArchive();
void RegisterMessages();
void RegisterFormat();
void RegisterVector();

} // namespace bench
