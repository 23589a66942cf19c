// The real program off-screen, driven only through the kit's mouse: over a
// campaign progress and campaign high-score files of its own user folder,
// written beforehand by the game's own writers, the main menu's campaign
// pair opens the campaign menu, a click selects the second mission and the
// high-score pair opens the campaign high-score page on that mission's
// table: its screenshot shows one row per stored result, each with its
// efficiency and medal, and nothing below. Without a usable EGL driver the
// picture checks are skipped.

#include "JpegPicture.h"
#include "ProgramTestHome.h"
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
    if (status == 1 && errors.find("offscreen renderer cannot start") != std::string::npos)
        GTEST_SKIP() << "no off-screen OpenGL here: " << errors;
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
