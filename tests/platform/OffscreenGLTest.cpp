// The tests' note on a machine without off-screen OpenGL: which drivers it
// names as missing where the loaders look, and when CI asks for a failure.

#include "support/OffscreenGL.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

TEST(OffscreenGL, TheNoteNamesWhatTheLoadersDoNotFindWhereTheyLook)
{
    vxtest::TempDir dir;
    // This entry leaves "empty" as a folder that exists but holds neither a vendor file nor a
    // driver, so a search there comes up short for lack of files, not for lack of a folder.
    dir.Write("empty/.keep", "");
    dir.Write("vendors/50_mesa.json", R"({"ICD": {"library_path": "libEGL_mesa.so.0"}})");
    dir.Write("vendors/10_other.json", R"({"ICD": {"library_path": "libEGL_other.so.0"}})");
    dir.Write("dri/swrast_dri.so", "");
    const std::string empty = dir.Str() + "/empty";
    const std::string vendors = dir.Str() + "/vendors";
    const std::string dri = dir.Str() + "/dri";
    struct Case
    {
        const char* what;
        std::optional<std::string> vendorDirs;
        std::optional<std::string> vendorFiles;
        std::string drivers;
        bool mesaNamed;
        bool llvmpipeNamed;
    };
    // The last two rows set the vendor folder and the vendor file list against each other, and the
    // list decides. In the fourth the folder holds 50_mesa.json, yet Mesa is reported missing
    // because the list names only 10_other.json; in the fifth the folder is empty, but the list
    // reaches Mesa's file. The second row shows that a driver path of several folders is searched
    // past its first entry.
    const Case cases[] = {
        {"both hidden", empty, std::nullopt, empty, true, true},
        {"everything in place", vendors, std::nullopt, empty + ":" + dri, false, false},
        {"only the drivers hidden", vendors, std::nullopt, empty, false, true},
        {"the vendor list without Mesa's", vendors, vendors + "/10_other.json", dri, true, false},
        {"the vendor list with Mesa's", empty, vendors + "/10_other.json:" + vendors + "/50_mesa.json", dri,
         false, false},
    };
    for (const Case& c : cases)
    {
        vxtest::ScopedEnv dirs("__EGL_VENDOR_LIBRARY_DIRS", c.vendorDirs);
        vxtest::ScopedEnv files("__EGL_VENDOR_LIBRARY_FILENAMES", c.vendorFiles);
        vxtest::ScopedEnv drivers("LIBGL_DRIVERS_PATH", c.drivers);
        const std::string missing = vxtest::MissingOffscreenDrivers();
        // Comparing the search result with the flag checks both directions: a missing driver left
        // out fails, and so does a present one named as missing.
        EXPECT_EQ(missing.find("no vendor file naming libEGL_mesa") != std::string::npos, c.mesaNamed)
            << c.what << ": " << missing;
        EXPECT_EQ(missing.find("no swrast_dri.so") != std::string::npos, c.llvmpipeNamed)
            << c.what << ": " << missing;
        const std::string note = vxtest::NoOffscreenNote("the reason");
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(note.rfind(std::string(vxtest::kNoOffscreen) + " (the reason); ", 0), 0u) << note;
    }
}

TEST(OffscreenGL, OnlyACiVariableThatIsSetAndNotFalseAsksForTheFailure)
{
    // Unset and empty both count as not running under CI.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, false}, {"", false}, {"false", false}, {"0", false}, {"true", true}, {"1", true},
    };
    for (const auto& [value, required] : cases)
    {
        vxtest::ScopedEnv ci("CI", value);
        EXPECT_EQ(vxtest::OffscreenRequired(), required) << value.value_or("(unset)");
    }
}
