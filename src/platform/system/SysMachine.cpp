/*
 * Answers who and what the program runs on from the user database, the host name and, on x86, the
 * CPUID instruction; elsewhere the processor queries fall back to zeros and PerformanceCounter.
 */
#include "platform/system/SysMachine.h"

#include "platform/system/SysTime.h"

#include <climits>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define VX_HAVE_CPUID 1
#endif

namespace sys
{

std::string UserName()
{
    std::vector<char> buf(16384);
    passwd pw;
    passwd* result = nullptr;
    if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &result) == 0 && result != nullptr &&
        result->pw_name != nullptr)
        return std::string(result->pw_name);
    return std::string();
}

std::string ComputerName()
{
    char buf[HOST_NAME_MAX + 1] = {};
    // One byte is held back: a name that fills the rest still ends in the zero set above.
    if (::gethostname(buf, sizeof buf - 1) != 0)
        return std::string();
    return std::string(buf);
}

CpuVendor QueryCpuVendor()
{
    CpuVendor out;
#ifdef VX_HAVE_CPUID
    unsigned int a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(0, &a, &b, &c, &d))
    {
        out.mHighestLeaf = a;
        // The vendor text reads EBX, EDX, ECX ("Genu" "ineI" "ntel").
        out.mWords[0] = b;
        out.mWords[1] = d;
        out.mWords[2] = c;
    }
#endif
    return out;
}

uint64_t CycleCounter()
{
#ifdef VX_HAVE_CPUID
    unsigned int a = 0, b = 0, c = 0, d = 0;
    // CPUID waits for earlier instructions to finish, so the counter is not read ahead of them;
    // its results are not needed.
    __cpuid(0, a, b, c, d);
    (void)a;
    (void)b;
    (void)c;
    (void)d;
    return __rdtsc();
#else
    return PerformanceCounter();
#endif
}

} // namespace sys
