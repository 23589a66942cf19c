/*
 * Runs one table of paths through the narrow and the wide path splitter and expects the same four
 * parts from both. Each part keeps its own mark: the colon stays with the device, the slash with
 * the directory and the dot with the extension.
 */
#include "ge_baselib/BLSplitPath.h"

#include <gtest/gtest.h>

#include <string>

TEST(BLSplitPath, SplitsIntoDeviceDirectoryNameAndExtension)
{
    // Splitting at the last dot gives "file.tar" and ".gz", but a dot inside the directory, as in
    // "mod:a.b/file", starts no extension.
    struct Case
    {
        const char* path;
        const char* device;
        const char* directory;
        const char* name;
        const char* extension;
    } cases[] = {
        {"mod:Specs/metastrings.xml", "mod:", "Specs/", "metastrings", ".xml"},
        // Without a separator the device stays in the name.
        {"save:quicksave.vsg", "save:", "", "save:quicksave", ".vsg"},
        // Only the last forward slash counts when both kinds appear.
        {"base:a\\b/c\\d.txt", "base:", "a\\b/", "c\\d", ".txt"},
        {"base:a\\b\\c.txt", "base:", "a\\b\\", "c", ".txt"},
        {"mod:Units/Engine", "mod:", "Units/", "Engine", ""},
        {"dir/file.tar.gz", "", "dir/", "file.tar", ".gz"},
        {"plain", "", "", "plain", ""},
        {"", "", "", "", ""},
        {"mod:a.b/file", "mod:", "a.b/", "file", ""},
        {"lang:en/", "lang:", "en/", "", ""},
    };
    for (const Case& c : cases)
    {
        BLSplitPath split{BLString(c.path)};
        EXPECT_STREQ(split.mDevice.GetText(), c.device) << c.path;
        EXPECT_STREQ(split.mDirectory.GetText(), c.directory) << c.path;
        EXPECT_STREQ(split.mName.GetText(), c.name) << c.path;
        EXPECT_STREQ(split.mExtension.GetText(), c.extension) << c.path;

        // Widening unit by unit is enough because the table's paths are ASCII. The wide parts are
        // narrowed again below so that one set of expected texts serves both widths.
        std::u16string wide;
        for (const char* p = c.path; *p; ++p)
            wide.push_back(static_cast<char16_t>(*p));
        BLWSplitPath wsplit{BLWString(wide.c_str())};
        EXPECT_STREQ(wsplit.mDevice.ToNarrow().GetText(), c.device) << c.path;
        EXPECT_STREQ(wsplit.mDirectory.ToNarrow().GetText(), c.directory) << c.path;
        EXPECT_STREQ(wsplit.mName.ToNarrow().GetText(), c.name) << c.path;
        EXPECT_STREQ(wsplit.mExtension.ToNarrow().GetText(), c.extension) << c.path;
    }
}
