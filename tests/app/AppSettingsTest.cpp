/*
 * Runs settings helpers and console commands and checks what they return, print and write. Console
 * output is read back through a ConsoleCapture, and the listing goes to a temporary folder that
 * ExecDir puts behind fs_execdir. That setting, the keyboard and the profiling display outlive a
 * single test, so the tests that change them restore or reset them at the end.
 */
#include "app/AppSettings.h"

#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConsoleCapture.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitProfiling.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

namespace
{

// fs_execdir points at a folder of the test's own for the listing.
struct ExecDir
{
    ExecDir() : old(fs_execdir.GetWideText())
    {
        const std::string path = dir.Str() + "/";
        fs_execdir.SetText(path.c_str());
    }
    ~ExecDir() { fs_execdir.SetWideText(old); }

    // Both members are initialised before the constructor's body runs, so old holds the earlier
    // setting when it is replaced; the destructor's body restores it before dir is destroyed.
    vxtest::TempDir dir;
    BLWString old;
};

} // namespace

TEST(AppSettings, ListFlagsWithoutArgumentPrintsUsageAndWritesNothing)
{
    ExecDir exec;
    vxtest::ConsoleCapture console;
    EXPECT_TRUE(CommandManager::GetInstance()->Execute("listflags"));
    ASSERT_FALSE(console.Lines().empty());
    EXPECT_EQ(console.Lines().back(), "Usage: LISTFLAGS <filename>");
    EXPECT_TRUE(std::filesystem::is_empty(exec.dir.Path()));
}

TEST(AppSettings, ListFlagsWritesTheTableInTheProgramFolderOnly)
{
    ExecDir exec;
    vxtest::ConsoleCapture console;
    EXPECT_TRUE(ListFlagsCommand(BLString("flags.csv")));
    // An exact comparison: the header's spelling counts, and a single prototype row would fail it.
    EXPECT_EQ(exec.dir.Read("flags.csv"), "File;Prototype;Physics;Childred;Lights;Fire;Traits;General;\n");
    EXPECT_NE(console.Lines().back().find("Prototype editing flags written to"), std::string::npos);

    // no way out of the program folder, and no file for a missing folder
    EXPECT_FALSE(ListFlagsCommand(BLString("../flags.csv")));
    EXPECT_FALSE(std::filesystem::exists(exec.dir.Path().parent_path() / "flags.csv"));
    EXPECT_NE(console.Lines().back().find("?Could not open file"), std::string::npos);
    EXPECT_FALSE(ListFlagsCommand(BLString("no/such/folder/flags.csv")));
}

TEST(AppSettings, PrototypeFlagColumns)
{
    // The path loses everything up to its first slash. Bits 0 and 16 together give "ok" in the
    // first flag column, and bits 5 and 21 do so in the sixth; bit 1 alone gives the other word in
    // the second.
    EXPECT_EQ(std::string(
                  FormatPrototypeFlagsLine(BLString("mod:/prototypes/cars/car.k7p"), BLString("Car"), 0x10001)
                      .GetText()),
              "prototypes/cars/car.k7p;Car;ok;-;-;-;-;-;\n");
    EXPECT_EQ(std::string(FormatPrototypeFlagsLine(BLString("a/b.k7p"), BLString("B"), 2).GetText()),
              "b.k7p;B;-;unn\xF6tig;-;-;-;-;\n");
    EXPECT_EQ(std::string(FormatPrototypeFlagsLine(BLString("a/b.k7p"), BLString("B"), 0x200020).GetText()),
              "b.k7p;B;-;-;-;-;-;ok;\n");
}

TEST(AppSettings, OutdatedModelExtensionIsReplaced)
{
    vxtest::ConsoleCapture console;
    BLWString path(u"units/car.v3o");
    FixModelExtension(path);
    EXPECT_TRUE(path.EqualsNoCase(u"units/car.MODEL"));
    EXPECT_EQ(std::u16string(path.GetText()), u"units/car.MODEL");
    EXPECT_EQ(console.Lines().back(), "Warning! trying to load V3O (units/car.v3o), replacing extension.");

    // Everything from the extension on is replaced, so ".bak" goes too.
    BLWString upper(u"units/CAR.V3O.bak");
    FixModelExtension(upper);
    EXPECT_EQ(std::u16string(upper.GetText()), u"units/CAR.MODEL");

    // Only the all-lower and all-upper spellings are replaced; a mixed one stays.
    BLWString mixed(u"units/car.V3o");
    FixModelExtension(mixed);
    EXPECT_EQ(std::u16string(mixed.GetText()), u"units/car.V3o");
}

TEST(AppSettings, DirectionToWholeDegrees)
{
    struct Case
    {
        float x, y, z;
        int32_t pitch, yaw;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 90}, {-1, 0, 0, 0, 180}, {0, -1, 0, 0, 270}, {1, -0.5f, 0, 0, 330}, {0, 0, 1, -90, 0},
    };
    for (const Case& c : cases)
    {
        // Starting values that no case expects, so an output left unwritten fails the test.
        float roll = 5.0f;
        int32_t pitch = 7;
        int32_t yaw = 7;
        DirectionToAngles(c.x, c.y, c.z, roll, pitch, yaw);
        EXPECT_EQ(roll, 0.0f);
        EXPECT_EQ(pitch, c.pitch) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(yaw, c.yaw) << c.x << "," << c.y << "," << c.z;
    }
}

TEST(AppSettings, KitCommandsReachTheProfilingDisplayAndTheKeyModule)
{
    CommandManager* commands = CommandManager::GetInstance();
    // printshadercounters exists and does nothing else
    ASSERT_NE(commands->FindCommand(BLString("printshadercounters")), nullptr);
    EXPECT_TRUE(commands->Execute("printshadercounters"));

    kit::Keyboard& keyboard = kit::GetInputDeviceManager().GetKeyboard();
    // Closed first, so that the check after vulpopen proves the command opened it.
    keyboard.DeInit();
    EXPECT_TRUE(commands->Execute("vulpopen"));
    EXPECT_TRUE(keyboard.IsInitialized());
    EXPECT_EQ(keyboard.GetMode(), 2);
    EXPECT_TRUE(keyboard.IsExclusive());
    EXPECT_TRUE(commands->Execute("vulpclose"));
    EXPECT_TRUE(keyboard.IsInitialized());
    // vulpclose left the keyboard initialised, so the test closes it itself.
    keyboard.DeInit();

    kit::Profiling& profiling = kit::GetProfiling();
    profiling.Reset();
    struct Step
    {
        const char* command;
        bool shown;
        int32_t page;
        bool frameRate;
    };
    // Each step builds on the state the one before it left: prevprof wraps from page 0 to 3 and
    // nextprof from 3 back to 0, so the order matters.
    const Step steps[] = {
        {"profiling", true, 0, false},      {"prevprof", true, 3, false},
        {"nextprof", true, 0, false},       {"nextprof", true, 1, false},
        {"toggleframerate", true, 1, true}, {"toggleframerate", true, 1, false},
    };
    for (const Step& step : steps)
    {
        EXPECT_TRUE(commands->Execute(step.command)) << step.command;
        EXPECT_EQ(profiling.IsShown(), step.shown) << step.command;
        EXPECT_EQ(profiling.GetPage(), step.page) << step.command;
        EXPECT_EQ(profiling.IsFrameRateShown(), step.frameRate) << step.command;
    }
    profiling.Reset();
}
