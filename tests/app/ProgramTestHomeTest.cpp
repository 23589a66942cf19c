// The environment a child run of the program gets: what the test gives, the
// test process's sanitizer options (leak checks off) and llvmpipe settings
// when it has them, and a one-thread llvmpipe when it has none.

#include "ProgramTestHome.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

// The lines /usr/bin/env prints when spawned with the given environment.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& given)
{
    vxtest::TempDir dir;
    const std::filesystem::path out = dir.Path() / "env.txt";
    // standard error is what SpawnProgram redirects; env prints on standard
    // output, so a shell sends it there
    const pid_t pid = apptest::SpawnProgram("/bin/sh", given, {"-c", "env 1>&2"}, out);
    EXPECT_EQ(apptest::WaitExit(pid), 0);
    return apptest::FileLines(out);
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& each : lines)
        if (each == line)
            return true;
    return false;
}

} // namespace

TEST(ProgramTestHome,
     AChildDrawsOnOneThreadAndTakesTheTestsSanitizerOptionsWithLeakChecksOffUnlessTheTestGivesItsOwn)
{
    struct Case
    {
        const char* what;
        std::optional<std::string> parentThreads;
        std::optional<std::string> parentAsan;
        std::map<std::string, std::string> given;
        std::vector<std::string> expected;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"nothing set anywhere",
         std::nullopt,
         std::nullopt,
         {},
         {"LP_NUM_THREADS=0", "MESA_SHADER_CACHE_DISABLE=true", "OMP_NUM_THREADS=1",
          "ASAN_OPTIONS=detect_leaks=0"},
         {}},
        {"the test process's values, leak checks off",
         "3",
         "check_initialization_order=1",
         {},
         {"LP_NUM_THREADS=3", "ASAN_OPTIONS=check_initialization_order=1:detect_leaks=0"},
         {}},
        {"the test's own value first",
         "3",
         "check_initialization_order=1",
         {{"LP_NUM_THREADS", "2"}, {"ASAN_OPTIONS", "verbosity=0"}},
         {"LP_NUM_THREADS=2", "ASAN_OPTIONS=verbosity=0:detect_leaks=0"},
         {"LP_NUM_THREADS=3"}},
        {"a leak check the test asks for stays",
         std::nullopt,
         std::nullopt,
         {{"ASAN_OPTIONS", "detect_leaks=1"}},
         {"ASAN_OPTIONS=detect_leaks=1"},
         {}},
    };
    for (const Case& c : cases)
    {
        vxtest::ScopedEnv threads("LP_NUM_THREADS", c.parentThreads);
        vxtest::ScopedEnv cache("MESA_SHADER_CACHE_DISABLE", std::nullopt);
        // the shared cache CTest names is another test's case
        vxtest::ScopedEnv shared("VX_CHILD_SHADER_CACHE", std::nullopt);
        vxtest::ScopedEnv openmp("OMP_NUM_THREADS", std::nullopt);
        vxtest::ScopedEnv asan("ASAN_OPTIONS", c.parentAsan);
        std::map<std::string, std::string> given = c.given;
        given["PATH"] = "/usr/bin:/bin";
        const std::vector<std::string> lines = ChildEnvironment(given);
        EXPECT_TRUE(Has(lines, "PATH=/usr/bin:/bin")) << c.what;
        for (const std::string& line : c.expected)
            EXPECT_TRUE(Has(lines, line)) << c.what << ": " << line;
        for (const std::string& start : c.absent)
            EXPECT_EQ(apptest::CountStarting(lines, start), 0) << c.what << ": " << start;
    }
}

TEST(ProgramTestHome, ChildrenShareTheShaderCacheTheTestNamesUnlessTheTestSetsTheirs)
{
    vxtest::ScopedEnv cache("MESA_SHADER_CACHE_DISABLE", std::string("true"));
    vxtest::ScopedEnv folder("MESA_SHADER_CACHE_DIR", std::nullopt);
    {
        vxtest::ScopedEnv shared("VX_CHILD_SHADER_CACHE", std::nullopt);
        const std::vector<std::string> lines = ChildEnvironment({{"PATH", "/usr/bin:/bin"}});
        EXPECT_TRUE(Has(lines, "MESA_SHADER_CACHE_DISABLE=true"));
        EXPECT_EQ(apptest::CountStarting(lines, "MESA_SHADER_CACHE_DIR="), 0);
    }
    vxtest::ScopedEnv shared("VX_CHILD_SHADER_CACHE", std::string("/tmp/shaders"));
    const std::vector<std::string> lines = ChildEnvironment({{"PATH", "/usr/bin:/bin"}});
    EXPECT_TRUE(Has(lines, "MESA_SHADER_CACHE_DISABLE=false"));
    EXPECT_TRUE(Has(lines, "MESA_SHADER_CACHE_DIR=/tmp/shaders"));
    // a test that keeps its child without a cache
    const std::vector<std::string> own =
        ChildEnvironment({{"PATH", "/usr/bin:/bin"}, {"MESA_SHADER_CACHE_DISABLE", "true"}});
    EXPECT_TRUE(Has(own, "MESA_SHADER_CACHE_DISABLE=true"));
    EXPECT_EQ(apptest::CountStarting(own, "MESA_SHADER_CACHE_DIR="), 0);
}
