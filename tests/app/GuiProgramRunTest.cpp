// The real program with its GUI started, driven only through the kit's
// devices by the input script: pointer moves, wheel steps, clicks of every
// button and typed text reach the GUI manager each frame, and the run ends
// as it should with nothing for the GUI to complain about.

#include "ProgramTestHome.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(GuiProgramRun, ScriptedPointerWheelClicksAndTypingRunToTheEnd)
{
    const apptest::ProgramHome home;
    const std::string script = "2:Move=100;50,3:MouseLeft,4:Move=160;120,5:Wheel=2,6:Wheel=-1,7:MouseRight,"
                               "8:MouseMiddle,9:Type=Ab 1,16:Move=300;180,17:MouseLeft";
    const int status = apptest::WaitExit(home.Start(20, script, "", "headless"));
    ASSERT_EQ(status, 0) << vxtest::ReadFileBytes(home.Errors());
    const std::vector<std::string> lines = apptest::FileLines(home.Log());
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
    {
        // the framework's own complaints: a class it could not make, an
        // action or context it does not know, a failed start
        EXPECT_EQ(line.find("?UIManager"), std::string::npos) << line;
        EXPECT_EQ(line.find("ActionDispatcher::"), std::string::npos) << line;
        EXPECT_EQ(line.find("User Interface unable to initialize"), std::string::npos) << line;
    }
    EXPECT_EQ(apptest::CountStarting(lines, "Destroy Console..."), 1);
}

} // namespace
