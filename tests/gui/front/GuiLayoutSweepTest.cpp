// Every GUI layout file the sample data ships loads as the page or dialog
// its root names, without a complaint.

#include "FrontEndFixture.h"

#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/FSDevice.h"
#include "gui/front/QorPage.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/QorRadar.h"
#include "support/VxTest.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace guitest
{
namespace
{

class SweepPage : public CQorPage
{
public:
    bool Create() override { return true; }
};

class SweepDialog : public CQorSlidingDialog
{
public:
    bool Create() override { return true; }
};

// the game's element classes and the "base" device as in the program, so
// the layouts' own pictures and files load
class GuiLayoutSweepTest : public FrontEndTest
{
};

TEST_F(GuiLayoutSweepTest, EveryShippedLayoutLoads)
{
    namespace fs = std::filesystem;
    const fs::path folder = vxtest::SourceDir() / "data/data/gui";
    int32_t layouts = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        if (entry.path().extension() != ".xml")
            continue;
        ++layouts;
        const std::string text = vxtest::ReadFileBytes(entry.path());
        const std::string path = FSDevice::FromOsPath(entry.path().string()).ToNarrow().GetText();
        mConsole.Forget();
        // the root's name decides: a page or a dialog
        if (text.find("<page") != std::string::npos)
        {
            SweepPage page;
            EXPECT_TRUE(page.Load(path.c_str())) << entry.path() << "\n" << ConsoleText();
        }
        else if (entry.path().filename() == "radar.xml")
        {
            // the radar's layout carries its blip styles, which only the
            // radar reads
            CQorRadar radar;
            EXPECT_TRUE(radar.Load(path.c_str())) << entry.path() << "\n" << ConsoleText();
        }
        else
        {
            SweepDialog dialog;
            EXPECT_TRUE(dialog.Load(path.c_str())) << entry.path() << "\n" << ConsoleText();
        }
        EXPECT_EQ(mConsole.CountStartingWith('?') + mConsole.CountStartingWith('!'), 0u)
            << entry.path() << "\n"
            << ConsoleText();
    }
    // the in-game page at least
    EXPECT_GE(layouts, 1);
}

} // namespace
} // namespace guitest
