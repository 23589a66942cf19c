// The real program driven only through the kit's devices: the main menu's
// options pair opens the options menu, its sound pair shows the sound
// page, and a press on the music slider's track moves the knob and the
// volume there.
// The value is in the settings file when the program ends and is read back
// by the next start on the same user folders.

#include "ProgramTestHome.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

// The settings file is UTF-16: its text with the high bytes dropped (the
// names and numbers are ASCII).
std::string SettingsText(const std::filesystem::path& file)
{
    const std::string bytes = vxtest::ReadFileBytes(file);
    std::string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    {
        if (bytes[i + 1] == 0 && bytes[i] != 0)
            text += bytes[i];
    }
    return text;
}

// The stored value of the setting, or -1 when it is not there.
float StoredFloat(const std::filesystem::path& file, const std::string& name)
{
    const std::string text = SettingsText(file);
    const std::string key = "name=\"" + name + "\" value=\"";
    const size_t at = text.find(key);
    if (at == std::string::npos)
        return -1.0f;
    return std::strtof(text.c_str() + at + key.size(), nullptr);
}

TEST(SettingsMenuEndToEnd, TheMusicSliderMovedByThePointerIsStoredAndReadBack)
{
    apptest::ProgramFolder folder("opts");
    // a screen the size of the virtual one: the layouts' places are pixels
    folder.env["VX_KIT_DESKTOP"] = "1024x768";
    // the main menu's options pair at (422, 422), the options menu's sound
    // pair at (330, 252), the music slider's track from x 620 to 764 at
    // y 156 (position 0.757 at x 729); every step waits for the slides
    const std::string script = "600:Move=422;422,603:MouseLeft,"
                               "1300:Move=330;252,1303:MouseLeft,"
                               "1800:Move=729;156,1803:MouseLeft";
    ASSERT_EQ(folder.Finish(folder.Start(2000, script)), 0) << vxtest::ReadFileBytes(folder.Errors());
    const float stored = StoredFloat(folder.Settings(), "a_musicvolume");
    EXPECT_NEAR(stored, 109.0f / 144.0f, 0.02f) << SettingsText(folder.Settings());

    // the next start reads it (and writes it back unchanged)
    ASSERT_EQ(folder.Finish(folder.Start(20)), 0) << vxtest::ReadFileBytes(folder.Errors());
    EXPECT_FLOAT_EQ(StoredFloat(folder.Settings(), "a_musicvolume"), stored);
}

} // namespace
