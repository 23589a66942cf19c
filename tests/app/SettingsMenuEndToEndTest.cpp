// The real program driven only through the kit's devices: the main menu's
// options pair opens the options menu, its sound pair shows the sound
// page, and the music slider's knob dragged by the pointer (pressed, moved
// in steps, let go) takes the volume with it.
// The value is in the settings file when the program ends and is read back
// by the next start on the same user folders.

#include "ProgramTestHome.h"
#include "platform/kit/KitImageDecode.h"
#include "support/OffscreenGL.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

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

// The main menu's options pair at (422, 422), the options menu's sound pair
// at (330, 252); every step waits for the slides to end. The screen is the
// size of the virtual one, so the layouts' places are pixels. The music
// slider's knob (16 wide) travels with its centre from x 620 (volume 0) to
// 764 (volume 1) along y 156 and starts at the default volume 0.3, x 663.2.
// The drag grabs the knob 5.8 right of its centre, moves in three steps and
// lets go at x 750: the knob's centre follows to 744.2, volume 0.8625 (a
// press at 750 would have put it there, 0.903).
constexpr const char* kToTheMusicSlider = "600:Move=422;422,603:MouseLeft,"
                                          "1300:Move=330;252,1303:MouseLeft,"
                                          "1800:Move=669;156,1803:Down=MouseLeft,1806:Move=690;156,"
                                          "1809:Move=720;156,1812:Move=750;156,1815:Up=MouseLeft";
// The same steps off-screen, where a frame takes ten times a headless
// one's time and more (the drawing of the whole screen): the waits of the
// other off-screen runs of the menus (the main menu's pair at frame 80, the
// next menu's some 170 frames later).
constexpr const char* kToTheMusicSliderOffscreen = "80:Move=422;422,83:MouseLeft,"
                                                   "250:Move=330;252,253:MouseLeft,"
                                                   "400:Move=669;156,403:Down=MouseLeft,406:Move=690;156,"
                                                   "409:Move=720;156,412:Move=750;156,415:Up=MouseLeft";
constexpr float kDraggedVolume = (744.2f - 620.0f) / 144.0f;

TEST(SettingsMenuEndToEnd, TheMusicSliderMovedByThePointerIsStoredAndReadBack)
{
    apptest::ProgramFolder folder("opts");
    folder.env["VX_KIT_DESKTOP"] = "1024x768";
    ASSERT_EQ(
        folder.Finish(folder.Start(2000, std::string(apptest::kSkipStartupVideos) + "," + kToTheMusicSlider)),
        0)
        << vxtest::ReadFileBytes(folder.Errors());
    const float stored = StoredFloat(folder.Settings(), "a_musicvolume");
    EXPECT_NEAR(stored, kDraggedVolume, 0.01f) << SettingsText(folder.Settings());

    // the next start reads it (and writes it back unchanged)
    ASSERT_EQ(folder.Finish(folder.Start(20)), 0) << vxtest::ReadFileBytes(folder.Errors());
    EXPECT_FLOAT_EQ(StoredFloat(folder.Settings(), "a_musicvolume"), stored);
}

TEST(SettingsMenuEndToEnd, TheMusicSlidersKnobIsDrawnAtTheNewPosition)
{
    namespace fs = std::filesystem;
    apptest::ProgramFolder folder("knob");
    folder.env["VX_KIT_DESKTOP"] = "1024x768";
    folder.env["VX_KIT_BACKEND"] = "offscreen";
    // the pointer leaves the slider before the picture is taken
    const std::string script = std::string(apptest::kSkipStartupVideos) + "," + kToTheMusicSliderOffscreen +
                               ",500:Move=900;700,550:PrintScreen";
    const int status = folder.Finish(folder.Start(600, script));
    const std::string errors = vxtest::ReadFileBytes(folder.Errors());
    if (status == 1 && vxtest::SaysOffscreenCannotStart(errors))
        return vxtest::EndWithoutOffscreen(errors);
    ASSERT_EQ(status, 0) << errors;
    std::vector<fs::path> shots;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Dir().Path()))
    {
        if (entry.path().extension() == ".jpg" && entry.path().string().find("/prog/") == std::string::npos)
            shots.push_back(entry.path());
    }
    ASSERT_EQ(shots.size(), 1u);
    const std::string bytes = vxtest::ReadFileBytes(shots[0]);
    kit::DecodedImage picture;
    ASSERT_TRUE(kit::DecodeImage("shot.jpg", std::vector<uint8_t>(bytes.begin(), bytes.end()), picture));
    ASSERT_EQ(picture.width, 1024);
    ASSERT_EQ(picture.height, 768);
    // the white knob (16 wide) on the dark window along the track's middle
    int first = -1;
    int last = -1;
    for (int x = 612; x < 772; ++x)
    {
        const uint8_t* p = &picture.rgba[(static_cast<size_t>(156) * 1024 + static_cast<size_t>(x)) * 4];
        if (p[0] + p[1] + p[2] > 3 * 200)
        {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    ASSERT_GE(first, 0) << "no knob on the track";
    const float centre = (static_cast<float>(first) + static_cast<float>(last)) * 0.5f;
    const float stored = StoredFloat(folder.Settings(), "a_musicvolume");
    EXPECT_NEAR(centre, 620.0f + stored * 144.0f, 2.0f) << first << ".." << last;
    EXPECT_NEAR(centre, 744.2f, 2.0f) << first << ".." << last;
    EXPECT_NEAR(static_cast<float>(last - first + 1), 16.0f, 2.0f);
}

} // namespace
