#include "ge_baselib/BLBaseSettings.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // No stray log file in the working folder: tests that look at the log
    // point fs_logfile at a temporary folder of their own.
    fs_logfile.SetWideText(u"");
    return RUN_ALL_TESTS();
}
