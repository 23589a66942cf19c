// The real program off-screen, driven only through the kit's mouse and
// keys. Over a campaign progress and campaign high-score files of its own
// user folder, written beforehand by the game's own writers, the main
// menu's campaign pair opens the campaign menu, a click selects the second
// mission and the high-score pair opens the campaign high-score page on
// that mission's table: its screenshot shows one row per stored result,
// each with its efficiency and medal, and nothing below. A freeplay ended
// at once and entered under a typed name shows the local list with the new
// first place highlighted and the achievement it unlocked announced in its
// popup. Without a usable EGL driver the picture checks are skipped.

#include "JpegPicture.h"
#include "ProgramTestHome.h"
#include "support/OffscreenGL.h"
#include "support/VxTest.h"

#include "game/freeplay/ECampaignHighscores.h"
#include "game/freeplay/ECampaignProgress.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/FSDeviceBase.h"
#include "ge_baselib/FSDeviceMod.h"
#include "ge_baselib/FSDeviceSave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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

// Text on the page's dark panel (16, 25, 34): the white letters, drawn
// smoothed, are light grey at their thinnest.
bool Ink(const uint8_t* p)
{
    return p[0] > 90 && p[1] > 90 && p[2] > 90;
}

// One stored result of a mission's table.
struct Result
{
    const char16_t* name;
    int32_t score;
    float efficiency; // a fraction
    int32_t medal;    // 1 gold, 2 silver, 3 bronze
};

// The campaign's progress (missions 1 and 2 played) and the high-score
// tables of missions 1 and 2, written by the game's writers into the
// folder's user folder, as the program finds them at its start.
void WriteRecords(const apptest::ProgramFolder& folder, const std::vector<Result>& mission1,
                  const std::vector<Result>& mission2)
{
    vxtest::ScopedEnv dataHome("XDG_DATA_HOME", (folder.Dir().Path() / "share").string());
    const bool ownFileSystem = BLFileSystem::GetInstance() == nullptr;
    if (ownFileSystem)
        BLFileSystem::Create();
    const BLWString oldExecDir = fs_execdir.GetWideText();
    const BLWString oldSavePath = fs_savepath.GetWideText();
    const BLWString oldScreenshotPath = fs_screenshotpath.GetWideText();
    {
        FSDeviceLocal local;
        fs_execdir.SetWideText(FSDevice::FromOsPath(folder.Program().parent_path().string() + "/"));
        FSDeviceBase base;
        FSDeviceMod mod;
        FSDeviceSave save;
        ECampaignProgress* progress = ECampaignProgress::Create();
        EXPECT_TRUE(progress->LoadCampaign());
        const struct
        {
            int32_t index;
            int32_t score;
            float efficiency;
            int32_t medal;
            const std::vector<Result>* table;
        } played[] = {{1, 100, 50.0f, 1, &mission1}, {2, 100, 87.5f, 3, &mission2}};
        for (const auto& mission : played)
        {
            progress->SetCurrentMissionIndex(mission.index);
            progress->RecordScore(mission.score);
            progress->RecordEfficiency(mission.efficiency);
            progress->SetMedal(mission.medal);
            progress->SetCurrentMissionIndex(-1);
            ECampaignHighscores table;
            table.LoadForMission(mission.index);
            for (const Result& result : *mission.table)
                table.AddEntry(BLWString(result.name), result.score, result.efficiency, result.medal, 12.0f);
            table.Save();
        }
        EXPECT_TRUE(progress->SaveProgress());
        ECampaignProgress::Destroy();
    }
    fs_execdir.SetWideText(oldExecDir);
    fs_savepath.SetWideText(oldSavePath);
    fs_screenshotpath.SetWideText(oldScreenshotPath);
    if (ownFileSystem)
        BLFileSystem::Destroy();
}

// The screenshots of a finished run in the order they were taken.
std::vector<Shot> Screenshots(const apptest::ProgramFolder& folder)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Dir().Path()))
    {
        if (entry.path().extension() == ".jpg" && entry.path().string().find("/prog/") == std::string::npos)
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b)
              { return fs::last_write_time(a) < fs::last_write_time(b); });
    std::vector<Shot> shots;
    for (const fs::path& file : files)
    {
        Shot shot;
        if (apptest::DecodeJpeg(vxtest::ReadFileBytes(file), shot) && shot.width == 1024 &&
            shot.height == 768)
            shots.push_back(std::move(shot));
    }
    return shots;
}

template <typename Test>
int Count(const Shot& shot, int left, int top, int right, int bottom, Test test)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += test(shot.At(x, y)) ? 1 : 0;
    return count;
}

} // namespace

TEST(HighscoresEndToEnd, TheCampaignMenuOpensTheSelectedMissionsTable)
{
    apptest::ProgramFolder folder("hscamp", false);
    folder.env["VX_KIT_BACKEND"] = "offscreen";
    // the screen is the virtual screen: layout units are pixels
    folder.env["VX_KIT_DESKTOP"] = "1024x768";
    // mission 2's table has three results with three efficiencies and
    // medals; mission 1's has one, so a page on the wrong mission shows
    const std::vector<Result> mission2 = {
        {u"Ann", 5000, 0.875f, 1}, {u"Bob", 4000, 0.93f, 2}, {u"Cid", 3000, 1.0f, 3}};
    WriteRecords(folder, {{u"Zed", 900, 0.5f, 3}}, mission2);
    ASSERT_FALSE(HasFailure());
    // the campaign bar of the main menu; the list's second row (482..922 x
    // 210..244); the menu's "High scores" pair (122..382 x 438..470)
    const std::string script = std::string(apptest::kSkipStartupVideos) +
                               ",60:Move=422;152,80:MouseLeft,81:Move=423;152,"
                               "250:Move=600;227,260:MouseLeft,261:Move=601;227,"
                               "270:Move=250;454,280:MouseLeft,281:Move=251;454,"
                               "460:PrintScreen";
    const int status = folder.Finish(folder.Start(470, script));
    const std::string errors = vxtest::ReadFileBytes(folder.Errors());
    if (status == 1 && vxtest::SaysOffscreenCannotStart(errors))
        return vxtest::EndWithoutOffscreen(errors);
    ASSERT_EQ(status, 0) << errors;
    const std::vector<Shot> shots = Screenshots(folder);
    ASSERT_EQ(shots.size(), 1u);

    // the page (900 x 560) stands centred at (62, 104); its right part at
    // (300, 20) holds the title and the rows, 30 apart from y 60, with the
    // rank at x 20..60, the name from 80, the score right-aligned to 430,
    // the efficiency right-aligned to 500 and the medal at 510..534
    const Shot& shot = shots.back();
    const int left = 62 + 300;
    const int top = 104 + 20;
    EXPECT_GT(Count(shot, left + 20, top + 16, left + 560, top + 44, Ink), 100) << "the mission's title";
    // the text's columns that hold ink, leftmost and rightmost; -1 for none
    auto inkColumns = [&](int row, int from, int to)
    {
        const int y = top + 60 + 30 * row;
        std::pair<int, int> columns{-1, -1};
        for (int x = from; x < to; ++x)
        {
            if (Count(shot, x, y, x + 1, y + 26, Ink) == 0)
                continue;
            if (columns.first < 0)
                columns.first = x;
            columns.second = x;
        }
        return columns;
    };
    // the medal pictures' colours: gold, silver, bronze
    const int medals[][3] = {{232, 192, 40}, {198, 195, 206}, {176, 104, 48}};
    int efficiencyWidth[3] = {};
    for (int row = 0; row < 3; ++row)
    {
        const int y = top + 60 + 30 * row;
        EXPECT_GE(inkColumns(row, left + 20, left + 60).first, 0) << "rank of row " << row;
        EXPECT_GT(Count(shot, left + 80, y, left + 340, y + 26, Ink), 30) << "name of row " << row;
        EXPECT_GT(Count(shot, left + 320, y, left + 430, y + 26, Ink), 50) << "score of row " << row;
        const auto [from, to] = inkColumns(row, left + 440, left + 500);
        ASSERT_GE(from, 0) << "efficiency of row " << row;
        EXPECT_GE(to, left + 494) << "the efficiency is right-aligned";
        efficiencyWidth[row] = to - from + 1;
        const uint8_t* medal = shot.At(left + 522, y + 13);
        EXPECT_TRUE(Near(medal, medals[row][0], medals[row][1], medals[row][2], 30))
            << "medal of row " << row << ": " << int(medal[0]) << "," << int(medal[1]) << ","
            << int(medal[2]);
    }
    // "87.50%" is wider than "100%", which is wider than "93%"
    EXPECT_GT(efficiencyWidth[0], efficiencyWidth[2] + 4);
    EXPECT_GT(efficiencyWidth[2], efficiencyWidth[1] + 2);
    // rows 4 to 10 show nothing: no rank, no text, no medal
    EXPECT_EQ(Count(shot, left + 20, top + 150, left + 540, top + 60 + 30 * 10, Ink), 0);
    EXPECT_TRUE(Near(shot.At(left + 522, top + 150 + 13), 16, 25, 34, 20)) << "the fourth row's medal";
}

TEST(HighscoresEndToEnd, AFreeplaysFirstPlaceIsHighlightedInTheListAndAnnounced)
{
    apptest::ProgramFolder folder("hsfree", false);
    folder.env["VX_KIT_BACKEND"] = "offscreen";
    folder.env["VX_KIT_DESKTOP"] = "1024x768";
    // the main menu's freeplay bar, the first map, the freeplay menu's OK
    // bar, the loading page's start, Escape, the quit menu's finish, the
    // question's OK, the finished dialog's Continue, the name entry's field
    // with a typed name and its Next button; then the list, shot a few times
    const std::string script = std::string(apptest::kSkipStartupVideos) +
                               ",80:Move=422;202,90:MouseLeft,92:Move=423;202"
                               ",150:Move=560;190,160:MouseLeft,162:Move=561;190"
                               ",190:Move=250;150,200:MouseLeft,202:Move=251;150"
                               ",290:Return,390:Escape"
                               ",440:Move=512;374,450:MouseLeft,452:Move=513;374"
                               ",500:Move=432;440,510:MouseLeft,512:Move=433;440"
                               ",560:Move=512;460,570:MouseLeft,572:Move=513;460"
                               ",600:Move=512;405,610:MouseLeft,612:Type=Alice"
                               ",640:Move=417;461,648:PrintScreen,650:MouseLeft,652:Move=418;461"
                               ",652:PrintScreen,656:PrintScreen,660:PrintScreen,670:PrintScreen"
                               ",680:PrintScreen,690:PrintScreen,700:PrintScreen,710:PrintScreen"
                               ",720:PrintScreen";
    const int status = folder.Finish(folder.Start(726, script));
    const std::string errors = vxtest::ReadFileBytes(folder.Errors());
    if (status == 1 && vxtest::SaysOffscreenCannotStart(errors))
        return vxtest::EndWithoutOffscreen(errors);
    ASSERT_EQ(status, 0) << errors;
    const std::vector<Shot> shots = Screenshots(folder);
    ASSERT_EQ(shots.size(), 10u);

    // the list (600 x 400, centred at 212, 184): its title in the normal
    // colour, its first row (from y 236, 22 high: rank, name, score, time
    // and date) in the highlight colour (255, 192, 0), no row below
    auto warm = [](const uint8_t* p) { return p[0] > 120 && p[0] > p[2] + 60 && p[1] > p[2] + 30; };
    auto grey = [](const uint8_t* p)
    {
        return std::min({p[0], p[1], p[2]}) > 110 &&
               std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) < 40;
    };
    const Shot& list = shots.back();
    EXPECT_GT(Count(list, 232, 198, 792, 224, grey), 100) << "the title";
    EXPECT_EQ(Count(list, 232, 198, 792, 224, warm), 0) << "the title";
    const int highlighted = Count(list, 242, 236, 782, 258, warm);
    EXPECT_GT(highlighted, 60) << "the new first place";
    EXPECT_LT(Count(list, 242, 236, 782, 258, grey), highlighted / 5) << "the new first place";
    auto ink = [](const uint8_t* p) { return std::max({p[0], p[1], p[2]}) > 110; };
    EXPECT_EQ(Count(list, 242, 260, 782, 322, ink), 0) << "rows below the first";

    // the new first place outside multiplayer unlocked achievement 19: the
    // popup (360 x 120, centred at 332, 324) shows its picture (32, 148,
    // 200), 64 x 64 from (16, 28), over its dark panel, while the list shows
    // around it; it stays for ten seconds of frame time, so in every shot
    // after the click
    int announced = 0;
    for (size_t i = 1; i < shots.size(); ++i)
    {
        const Shot& shot = shots[i];
        const bool picture =
            Count(shot, 352, 356, 408, 412, [](const uint8_t* p) { return Near(p, 32, 148, 200, 24); }) >
            56 * 56 * 9 / 10;
        const bool panel = Near(shot.At(340, 330), 5, 10, 16, 12) && Near(shot.At(684, 436), 5, 10, 16, 12);
        const bool around =
            Near(shot.At(325, 330), 24, 40, 74, 12) && Near(shot.At(700, 440), 24, 40, 74, 12);
        announced += picture && panel && around ? 1 : 0;
    }
    EXPECT_EQ(announced, static_cast<int>(shots.size()) - 1) << "the achievement's popup";
}
