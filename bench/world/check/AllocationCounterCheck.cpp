// Checks that the benchmarks' allocation counter sees every way into the
// heap: a counter that missed realloc reported the base library's growing
// containers as free. Built without the sanitizers (they own the heap), run
// by the test command.

#include "../AllocationCounter.h"

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

// keeps the compiler from pairing an allocation with its release and
// leaving both out
void Escape(void* memory)
{
    // Emits no instruction. The pointer is an input operand and the memory clobber makes the
    // compiler assume the block is accessed here.
    asm volatile("" : : "g"(memory) : "memory");
}

// Shared by the cases, so one mismatch does not stop the later ones; main turns the total into the
// exit code.
int failures = 0;

void Expect(const char* what, int64_t counted, int64_t expected)
{
    if (counted == expected)
        return;
    std::fprintf(stderr, "%s: counted %lld heap calls, expected %lld\n", what,
                 static_cast<long long>(counted), static_cast<long long>(expected));
    ++failures;
}

// Compares the counter before and after the calls. The callable is a template parameter rather
// than a std::function, whose own storage could allocate and distort the difference.
template <typename Calls>
void Case(const char* what, int64_t expected, Calls calls)
{
    const int64_t before = worldbench::AllocationCount();
    calls();
    Expect(what, worldbench::AllocationCount() - before, expected);
}

} // namespace

int main()
{
    if (!worldbench::AllocationsCounted())
    {
        std::fprintf(stderr, "the counter is off in this build\n");
        return 1;
    }
    Case("malloc", 1,
         []
         {
             void* p = std::malloc(24);
             Escape(p);
             std::free(p);
         });
    // One malloc and two reallocs make 3; the final free adds nothing.
    Case("realloc growing a block", 3,
         []
         {
             void* p = std::malloc(16);
             Escape(p);
             p = std::realloc(p, 4096);
             Escape(p);
             p = std::realloc(p, 1 << 20);
             Escape(p);
             std::free(p);
         });
    // realloc on a null pointer acts as malloc, so it must count once.
    Case("realloc of nothing", 1,
         []
         {
             void* p = std::realloc(nullptr, 64);
             Escape(p);
             std::free(p);
         });
    Case("calloc", 1,
         []
         {
             void* p = std::calloc(8, 8);
             Escape(p);
             std::free(p);
         });
    // posix_memalign returns an error code and hands the block back through its argument, unlike
    // the other three.
    Case("aligned forms", 4,
         []
         {
             void* a = aligned_alloc(64, 128);
             void* b = memalign(64, 100);
             void* c = nullptr;
             if (posix_memalign(&c, 64, 100) != 0)
                 c = nullptr;
             void* d = valloc(10);
             Escape(a);
             Escape(b);
             Escape(c);
             Escape(d);
             std::free(a);
             std::free(b);
             std::free(c);
             std::free(d);
         });
    // An alignment of 3 is no power of two, so the call fails without a block and must leave the
    // counter unchanged.
    Case("posix_memalign refusing an alignment", 0,
         []
         {
             void* p = nullptr;
             if (posix_memalign(&p, 3, 100) == 0)
                 std::free(p);
         });
    // Each form must count once, even where operator new gets its memory through malloc. The
    // 64-byte alignment of Line is what selects the aligned operator new.
    Case("operator new, plain, array and aligned, each once", 3,
         []
         {
             auto* one = new int(7);
             auto* many = new int[9];
             struct alignas(64) Line
             {
                 char bytes[64];
             };
             auto* line = new Line;
             Escape(one);
             Escape(many);
             Escape(line);
             delete one;
             delete[] many;
             delete line;
         });
    // Allocated outside the case, so that only the release falls between the two counter readings.
    void* released = std::malloc(8);
    Escape(released);
    Case("free", 0, [released] { std::free(released); });
    if (failures == 0)
        std::printf("the allocation counter counts every entry point\n");
    return failures == 0 ? 0 : 1;
}
