// The real program off-screen, driven only through the kit's mouse and
// keys: the campaign menu's "Continue campaign" loads the next mission, and
// screenshot keys pressed while it loads are taken from the frames the
// loader draws itself. Those shots show the loading page with the mission's
// own picture and its briefing, and the progress bar, measured where the
// page's layout puts it, grows from one shot to a later one. Without a
// usable EGL driver the run is skipped.

#include "JpegPicture.h"
#include "ProgramTestHome.h"
#include "support/OffscreenGL.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using Shot = apptest::Picture;

bool Near(const uint8_t* p, int r, int g, int b, int tolerance)
{
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

// Missions 1 and 2 played: mission 3 is the one "Continue campaign" loads.
void WriteProgress(const apptest::ProgramFolder& folder)
{
    std::filesystem::create_directories(folder.UserFolder());
    std::ofstream(folder.UserFolder() / "campaignprogress.xml")
        << "<?xml version=\"1.0\"?>\n<progress><missions>"
           "<mission index=\"1\" score=\"100\" efficiency=\"50.000000\" missionmedal=\"1\" "
           "questSolved=\"0\"/>"
           "<mission index=\"2\" score=\"100\" efficiency=\"87.500000\" missionmedal=\"3\" "
           "questSolved=\"0\"/>"
           "</missions></progress>\n";
}

struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The whole number of the attribute in the element's opening tag; -1 when
// it is missing.
int Attribute(const std::string& tag, const std::string& name)
{
    const std::string key = " " + name + "=\"";
    const size_t at = tag.find(key);
    return at == std::string::npos ? -1 : std::atoi(tag.c_str() + at + key.size());
}

// The element's rectangle in the layout. The page and its box stand at the
// origin and the screen is as large as the layout, so these are pixels.
Rect LayoutRect(const std::string& layout, const std::string& id)
{
    const size_t at = layout.find("id=\"" + id + "\"");
    if (at == std::string::npos)
        return {};
    const size_t open = layout.rfind('<', at);
    const std::string tag = layout.substr(open, layout.find('>', at) - open);
    return Rect{Attribute(tag, "x"), Attribute(tag, "y"), Attribute(tag, "width"), Attribute(tag, "height")};
}

// The screenshots named by the log, in the order they were taken, each
// with the number of its log line.
struct LoggedShot
{
    size_t line = 0;
    Shot shot;
};

std::vector<LoggedShot> ShotsInOrder(const std::vector<std::string>& log)
{
    const std::string mark = "Screenshot written to ";
    std::vector<LoggedShot> shots;
    for (size_t i = 0; i < log.size(); ++i)
    {
        if (log[i].rfind(mark, 0) != 0)
            continue;
        LoggedShot logged{i, {}};
        if (apptest::DecodeJpeg(vxtest::ReadFileBytes(log[i].substr(mark.size())), logged.shot) &&
            logged.shot.width == 1024 && logged.shot.height == 768)
            shots.push_back(std::move(logged));
    }
    return shots;
}

// Mission 3's own picture (64, 72, 144) where none of the page's elements
// stand.
bool ShowsMissionThreesPicture(const Shot& shot)
{
    for (const auto& [x, y] : {std::pair{1010, 300}, {1010, 750}, {540, 750}, {5, 760}})
    {
        if (!Near(shot.At(x, y), 64, 72, 144, 14))
            return false;
    }
    return true;
}

// The bar's drawn length: the columns in the bar's orange (232, 160, 32)
// along its middle row, counted from its left end to the first that is not.
int BarLength(const Shot& shot, const Rect& bar)
{
    int length = 0;
    while (length < bar.width && Near(shot.At(bar.x + length, bar.y + bar.height / 2), 232, 160, 32, 40))
        ++length;
    return length;
}

// The bar's columns in its orange anywhere along its middle row.
int OrangeColumns(const Shot& shot, const Rect& bar)
{
    int count = 0;
    for (int x = bar.x; x < bar.x + bar.width; ++x)
        count += Near(shot.At(x, bar.y + bar.height / 2), 232, 160, 32, 40) ? 1 : 0;
    return count;
}

int WhiteIn(const Shot& shot, const Rect& rect)
{
    int count = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x)
        {
            const uint8_t* p = shot.At(x, y);
            count += p[0] > 180 && p[1] > 180 && p[2] > 180 ? 1 : 0;
        }
    return count;
}

} // namespace

TEST(LoadingPageEndToEnd, ShotsFromTheLoadersOwnFramesShowTheBarGrowing)
{
    apptest::ProgramFolder folder("loadbar", false);
    folder.env["VX_KIT_BACKEND"] = "offscreen";
    folder.env["VX_KIT_DESKTOP"] = "1024x768";
    WriteProgress(folder);
    const std::string layout = vxtest::ReadFileBytes(vxtest::StageDir() / "data/gui/loading/loading.xml");
    const Rect bar = LayoutRect(layout, "progressbar");
    const Rect briefing = LayoutRect(layout, "briefing");
    ASSERT_GT(bar.width, 100) << "no progress bar in the layout";
    ASSERT_GT(bar.height, 2);
    ASSERT_LE(bar.x + bar.width, 1024);
    ASSERT_LE(bar.y + bar.height, 768);
    ASSERT_GT(briefing.width, 0) << "no briefing text in the layout";
    ASSERT_LE(briefing.x + briefing.width, 1024);
    ASSERT_LE(briefing.y + briefing.height, 768);

    // the campaign pair, then "Continue campaign" (122..382 x 134..166) of
    // the campaign menu. The load begins once the menus have slid out, some
    // frames later depending on the machine's speed, and draws a frame of
    // its own for each step of the bar (some sixty): the screenshot key is
    // pressed every sixth frame from then on, and each press is read by the
    // frame that takes it, the loader's own while it loads.
    std::string script = std::string(apptest::kSkipStartupVideos) +
                         ",60:Move=422;152,80:MouseLeft,81:Move=423;152,"
                         "250:Move=250;150,270:MouseLeft,271:Move=251;150";
    for (int frame = 276; frame <= 444; frame += 6)
        script += "," + std::to_string(frame) + ":PrintScreen";
    const int status = folder.Finish(folder.Start(450, script));
    const std::string errors = vxtest::ReadFileBytes(folder.Errors());
    if (status == 1 && vxtest::SaysOffscreenCannotStart(errors))
        return vxtest::EndWithoutOffscreen(errors);
    ASSERT_EQ(status, 0) << errors;

    const std::vector<std::string> log = folder.LogLines();
    size_t loadLine = log.size();
    for (size_t i = 0; i < log.size() && loadLine == log.size(); ++i)
    {
        if (log[i].rfind("Loading Map 'mod:/Maps/samples/mission03.k7m'", 0) == 0)
            loadLine = i;
    }
    ASSERT_LT(loadLine, log.size()) << "mission 3's map was not loaded";

    // the shots of the loading page (mission 3's picture over the screen)
    // in the order taken, with their bars' lengths
    std::vector<int> lengths;
    std::string seen;
    for (const LoggedShot& logged : ShotsInOrder(log))
    {
        const Shot& shot = logged.shot;
        if (!ShowsMissionThreesPicture(shot))
        {
            seen += "- ";
            continue;
        }
        const int length = BarLength(shot, bar);
        seen += std::to_string(length) + " ";
        // the bar is drawn from its left end with no orange beyond its end
        // (but a column the picture's compression blurred): a part of it,
        // not a piece elsewhere
        EXPECT_LE(OrangeColumns(shot, bar), length + 2) << seen;
        if (length <= 0 || length >= bar.width - 2)
            continue;
        // a shot of a bar on its way: taken while the map loaded, in a frame
        // that draws the page with its briefing
        EXPECT_GT(logged.line, loadLine) << seen;
        EXPECT_GT(WhiteIn(shot, briefing), 50) << seen;
        lengths.push_back(length);
    }
    // at least two shots during the load, the bar longer in each later one
    // (a step below a pixel may leave two the same)
    ASSERT_GE(lengths.size(), 2u) << "shots of the loading page (bar lengths, - for others): " << seen;
    for (size_t i = 1; i < lengths.size(); ++i)
        EXPECT_GE(lengths[i], lengths[i - 1]) << seen;
    EXPECT_GT(lengths.back(), lengths.front()) << seen;
}
