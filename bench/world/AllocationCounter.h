#pragma once
// Counts the program's heap allocations: the benchmark program replaces
// every entry point that takes heap memory (malloc, calloc, realloc,
// reallocarray, the aligned forms, and operator new in every form, which
// takes its memory from malloc) with one that counts before it calls the C
// library's allocator. Under AddressSanitizer or ThreadSanitizer, whose
// runtime owns the heap, nothing is replaced and counting is off.

#include <cstdint>

namespace worldbench
{

// Whether the counter is in place.
bool AllocationsCounted();
// The allocations made so far through any entry point (all threads).
int64_t AllocationCount();
// With VX_BENCH_ALLOCATION_STACKS naming a file, the allocations between
// Start and Stop are counted by call stack and written to the file at Stop,
// one stack a line: the count, then the return addresses as offsets into the
// program's file (for addr2line -f -C -e). Nothing without the variable.
void StartAllocationStacks();
void StopAllocationStacks();

} // namespace worldbench
