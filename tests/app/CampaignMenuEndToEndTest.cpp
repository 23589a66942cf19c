// The real program off-screen, driven only through the kit's mouse and
// keys: the main menu's campaign pair opens the campaign menu over a
// campaign with progress, and its screenshot shows the menu's mission list,
// one row per unlocked mission with its medal, beside the main menu's box
// whose bars have slid out; "Continue campaign" loads the next mission
// behind its loading page, and its Start button starts it; in the game Escape opens
// the in-game menu, whose save dialog writes the game with a typed comment
// and whose load dialog loads it again. Without a usable EGL driver the
// picture checks are skipped.

#include "JpegPicture.h"
#include "ProgramTestHome.h"
#include "game/controller/Game.h"
#include "game/world/EActorTypes.h"
#include "support/OffscreenGL.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using Shot = apptest::Picture;

bool Near(const uint8_t* p, int r, int g, int b, int tolerance)
{
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

// Missions 1 and 2 played: the list holds them and mission 3.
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

// What a save game holds before its objects' own records: the header, the
// mission, the clock, the prototypes in use, the terrain and the directory
// of objects (id, kind, static flag).
struct SavedGame
{
    SaveGameHeader header;
    int32_t index = 0;
    int32_t subMode = 0;
    uint32_t bodyVersion = 0;
    std::string mod;
    uint32_t ticks = 0;
    float gameTime = 0.0f;
    float tickLength = 0.0f;
    int32_t nextId = 0;
    std::vector<std::string> prototypes;
    std::string terrain;
    std::vector<std::tuple<int32_t, int32_t, int>> directory;
};

// Reads values little-endian from the bytes of a file; cut short, it reads
// zeros and remembers that.
struct Reader
{
    const std::string& bytes;
    size_t at = 0;
    bool ok = true;

    std::string Take(size_t count)
    {
        if (!ok || count > bytes.size() - at)
        {
            ok = false;
            return std::string(count <= bytes.size() ? count : 0, '\0');
        }
        at += count;
        return bytes.substr(at - count, count);
    }
    template <typename T>
    T Get()
    {
        T value{};
        std::memcpy(&value, Take(sizeof(T)).data(), sizeof(T));
        return value;
    }
    // a length, then as many units
    std::string Sized(size_t unit)
    {
        const int32_t length = Get<int32_t>();
        return length >= 0 && length < (1 << 24) ? Take(static_cast<size_t>(length) * unit)
                                                 : Take(bytes.size());
    }
};

bool ReadSavedGame(const std::filesystem::path& file, SavedGame& game)
{
    game = SavedGame();
    const std::string bytes = vxtest::ReadFileBytes(file);
    Reader in{bytes};
    // the untyped flag and the header block
    if (in.Get<uint8_t>() != 0)
        return false;
    const std::string header = in.Sized(1);
    if (!in.ok || !game.header.FromBytes(reinterpret_cast<const uint8_t*>(header.data()),
                                         static_cast<int32_t>(header.size())))
        return false;
    game.index = in.Get<int32_t>();
    game.subMode = in.Get<int32_t>();
    game.bodyVersion = in.Get<uint32_t>();
    game.mod = in.Sized(1);
    game.ticks = in.Get<uint32_t>();
    game.gameTime = in.Get<float>();
    game.tickLength = in.Get<float>();
    in.Get<float>(); // the wall time of the last tick
    game.nextId = in.Get<int32_t>();
    const int32_t prototypes = in.Get<int32_t>();
    for (int32_t i = 0; in.ok && i < prototypes; ++i)
        game.prototypes.push_back(in.Sized(2));
    game.terrain = in.Take(8);
    game.terrain += in.Sized(1);
    const uint32_t objects = in.Get<uint32_t>();
    for (uint32_t i = 0; in.ok && i < objects; ++i)
    {
        const int32_t id = in.Get<int32_t>();
        const int32_t kind = in.Get<int32_t>();
        const int isStatic = IsGenericActorType(kind) ? in.Get<uint8_t>() : -1;
        game.directory.emplace_back(id, kind, isStatic);
    }
    return in.ok;
}

// The objects each save listed in the log, one block per save.
std::vector<std::vector<std::string>> LoggedDirectories(const std::vector<std::string>& lines)
{
    std::vector<std::vector<std::string>> saves;
    bool inside = false;
    for (const std::string& line : lines)
    {
        const bool listed = line.rfind("EScene::SerializeTo()  index = ", 0) == 0;
        if (listed && !inside)
            saves.emplace_back();
        if (listed)
            saves.back().push_back(line);
        inside = listed;
    }
    return saves;
}

// How far a rectangle of the shot is from a picture of its size stored blue,
// green, red, top row first: the mean difference of a channel, over blocks
// of block x block pixels (a smaller rectangle shows the picture scaled, its
// blocks compared with the picture's matching parts).
double PictureDistance(const Shot& shot, int left, int top, int width, int height,
                       const std::vector<uint8_t>& picture, int pictureWidth, int pictureHeight, int block)
{
    double total = 0.0;
    int count = 0;
    for (int by = 0; by + block <= height; by += block)
        for (int bx = 0; bx + block <= width; bx += block)
        {
            double shown[3] = {0, 0, 0};
            for (int y = by; y < by + block; ++y)
                for (int x = bx; x < bx + block; ++x)
                    for (int c = 0; c < 3; ++c)
                        shown[c] += shot.At(left + x, top + y)[c];
            double stored[3] = {0, 0, 0};
            const int x1 = bx * pictureWidth / width;
            const int x2 = (bx + block) * pictureWidth / width;
            const int y1 = by * pictureHeight / height;
            const int y2 = (by + block) * pictureHeight / height;
            for (int y = y1; y < y2; ++y)
                for (int x = x1; x < x2; ++x)
                    for (int c = 0; c < 3; ++c)
                        stored[c] += picture[(static_cast<size_t>(y) * pictureWidth + x) * 3 + 2 - c];
            for (int c = 0; c < 3; ++c)
                total += std::abs(shown[c] / (block * block) - stored[c] / ((x2 - x1) * (y2 - y1)));
            count += 3;
        }
    return count > 0 ? total / count : 1e9;
}

} // namespace

TEST(CampaignMenuEndToEnd, TheCampaignPairOpensTheMenuWithItsMissionList)
{
    namespace fs = std::filesystem;
    apptest::ProgramFolder folder("camp", false);
    folder.env["VX_KIT_BACKEND"] = "offscreen";
    // the screen is the virtual screen: layout units are pixels
    folder.env["VX_KIT_DESKTOP"] = "1024x768";
    WriteProgress(folder);
    // the campaign bar of the layout lies at 272..572 x 134..170
    const int status =
        folder.Finish(folder.Start(260, std::string(apptest::kSkipStartupVideos) +
                                            ",60:Move=422;152,80:MouseLeft,81:Move=423;152,250:PrintScreen"));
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
    Shot shot;
    ASSERT_TRUE(apptest::DecodeJpeg(vxtest::ReadFileBytes(shots[0]), shot));
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);

    // the campaign menu's mission panel (20, 24, 32) stands right of its
    // buttons; its rows (40, 40, 48) step down 36 units from 174: missions
    // 1 and 2 and the first one never completed, then the panel again
    auto panelAt = [&](int x, int y) { return Near(shot.At(x, y), 20, 24, 32, 14); };
    for (const auto& [x, y] : {std::pair{470, 200}, {930, 200}, {500, 600}, {900, 600}, {700, 400}})
        EXPECT_TRUE(panelAt(x, y)) << x << "," << y;
    for (int row = 0; row < 4; ++row)
    {
        const uint8_t* p = shot.At(490, 174 + 36 * row + 17);
        EXPECT_EQ(Near(p, 40, 40, 48, 14), row < 3) << "row " << row;
    }
    // the gold medal (232, 192, 40) on the first row, the bronze one (176,
    // 104, 48) on the second, none on the third
    EXPECT_TRUE(Near(shot.At(900, 174 + 17), 232, 192, 40, 30));
    EXPECT_TRUE(Near(shot.At(900, 210 + 17), 176, 104, 48, 30));
    EXPECT_FALSE(Near(shot.At(900, 246 + 17), 176, 104, 48, 30));
    // the main menu's campaign bar (176, 32, 24) is gone from its place
    const uint8_t* bar = shot.At(422, 152);
    EXPECT_FALSE(bar[0] > 150 && bar[1] < 80) << "the main menu still shows";
    // between the campaign menu's buttons (to x 382) and its panel (from x
    // 462) the background (24, 40, 74) shows through the main menu's frame
    // on every bar row of the main menu: its nine bars (x 272 to 572) have
    // slid out to width 0
    auto red = [](const uint8_t* p) { return p[0] > 140 && p[1] < 80 && p[2] < 80; };
    auto box = [](const uint8_t* p) { return Near(p, 24, 40, 74, 14); };
    for (int top : {134, 184, 234, 284, 394, 439, 484, 529, 574})
    {
        EXPECT_EQ(Count(shot, 390, top + 4, 455, top + 32, red), 0) << "bar at " << top;
        EXPECT_GT(Count(shot, 390, top + 4, 455, top + 32, box), 65 * 28 * 9 / 10) << "bar at " << top;
    }
}

TEST(CampaignMenuEndToEnd, ContinueLoadsTheNextMissionBehindItsLoadingPageAndStartStartsIt)
{
    apptest::ProgramFolder folder("campstart", false);
    folder.env["VX_KIT_BACKEND"] = "offscreen";
    folder.env["VX_KIT_DESKTOP"] = "1024x768";
    WriteProgress(folder);
    // the campaign bar, then "Continue campaign" (122..382 x 134..166) of
    // the campaign menu; the loading page's shot, its Start button (800..980
    // x 640..672), the game's shot
    const std::string script = std::string(apptest::kSkipStartupVideos) +
                               ",60:Move=422;152,80:MouseLeft,81:Move=423;152,"
                               "250:Move=250;150,270:MouseLeft,271:Move=251;150,"
                               "400:PrintScreen,405:Move=890;656,415:MouseLeft,416:Move=891;656,"
                               "450:PrintScreen";
    const int status = folder.Finish(folder.Start(460, script));
    const std::string errors = vxtest::ReadFileBytes(folder.Errors());
    if (status == 1 && vxtest::SaysOffscreenCannotStart(errors))
        return vxtest::EndWithoutOffscreen(errors);
    ASSERT_EQ(status, 0) << errors;
    // the first mission never completed is the one that loaded
    EXPECT_EQ(folder.LogLinesStartingWith("Load mission mod:/Scripts/Game/Mission/mission03.script"), 1);
    EXPECT_EQ(folder.LogLinesStartingWith("Loading Map 'mod:/Maps/samples/mission03.k7m'"), 1);
    // its spoken briefing was found
    EXPECT_EQ(folder.LogLinesStartingWith("?AManager::CreateSample(): failed to decode file "
                                          "'mod:/Audio/FX/Voices/Mission/ID_03.wav'"),
              0);
    const std::vector<Shot> shots = Screenshots(folder);
    ASSERT_EQ(shots.size(), 2u);

    // the loaded page waits for the start: mission 3's own picture (64, 72,
    // 144) fills the screen where none of the page's elements stand, and
    // the briefing's white text shows; neither menu is left
    const Shot& page = shots[0];
    const std::pair<int, int> background[] = {{1010, 300}, {1010, 750}, {540, 750}, {5, 760}};
    for (const auto& [x, y] : background)
        EXPECT_TRUE(Near(page.At(x, y), 64, 72, 144, 14)) << x << "," << y;
    auto white = [](const uint8_t* p) { return p[0] > 180 && p[1] > 180 && p[2] > 180; };
    EXPECT_GT(Count(page, 0, 0, 1024, 768, white), 50);
    auto menuBox = [](const uint8_t* p) { return Near(p, 99, 97, 108, 6); };
    EXPECT_LT(Count(page, 212, 104, 812, 664, menuBox), 600 * 560 / 100);

    // Start started the game: the page has gone and the world shows
    const Shot& game = shots[1];
    for (const auto& [x, y] : background)
        EXPECT_FALSE(Near(game.At(x, y), 64, 72, 144, 14)) << x << "," << y;
}

TEST(CampaignMenuEndToEnd, TheInGameMenuSavesWithATypedCommentAndLoadsTheGameAgain)
{
    apptest::ProgramFolder folder("campsave", false);
    folder.env["VX_KIT_BACKEND"] = "offscreen";
    folder.env["VX_KIT_DESKTOP"] = "1024x768";
    WriteProgress(folder);
    // mission 3 started as above and played a while; the game's screen;
    // Escape; the in-game
    // menu (300 x 340, centred: buttons 392..632 from y 234 in steps of 46)
    // opens the save dialog (520 x 600, centred at 252, 84), whose new
    // entry's name field (368..568 x 356..380) takes "zq"; "Save game"
    // (272..392 x 632..664); Escape, the menu's "Load game", the entry's row
    // and "Load game"
    std::string script =
        std::string(apptest::kSkipStartupVideos) +
        ",60:Move=422;152,80:MouseLeft,81:Move=423;152,"
        "250:Move=250;150,270:MouseLeft,271:Move=251;150,400:Enter,458:PrintScreen,460:Escape,";
    script += "475:PrintScreen,478:Move=512;296,485:MouseLeft,486:Move=513;296,";
    script += "495:Move=450;367,502:MouseLeft,503:Move=451;367,508:Z,511:Q,";
    script += "518:Move=332;648,525:MouseLeft,526:Move=333;648,545:Escape,";
    script += "560:Move=512;342,567:MouseLeft,568:Move=513;342,580:Move=500;367,587:MouseLeft,"
              "588:Move=501;367,600:PrintScreen,";
    script += "605:Move=332;648,612:MouseLeft,613:Move=333;648,640:PrintScreen,";
    // the loaded game: Start on its loading page, a few frames of play,
    // Escape, "Save game" and "Save game" again into the next free slot with
    // the default comment; Escape, "Load game": the list with both games
    // (the page's Start waits for its bar: longer than the first start's wait)
    script += "780:Enter,795:Escape,810:Move=512;296,817:MouseLeft,818:Move=513;296,"
              "832:Move=332;648,839:MouseLeft,840:Move=333;648,860:Escape,"
              "875:Move=512;342,882:MouseLeft,883:Move=513;342,900:PrintScreen,910:PrintScreen";
    // two missions load under the sanitizers: a loaded machine may take
    // longer than the usual bound
    const pid_t pid = folder.Start(920, script);
    const int status = apptest::WaitExitWithin(pid, std::chrono::seconds(900));
    folder.Finish(pid);
    const std::string errors = vxtest::ReadFileBytes(folder.Errors());
    if (status == 1 && vxtest::SaysOffscreenCannotStart(errors))
        return vxtest::EndWithoutOffscreen(errors);
    ASSERT_EQ(status, 0) << errors;
    const std::vector<Shot> shots = Screenshots(folder);
    ASSERT_EQ(shots.size(), 6u);

    // the in-game menu's six buttons in their red, over its box
    auto red = [](const uint8_t* p) { return p[0] > 140 && p[1] < 80 && p[2] < 80; };
    for (int top : {234, 280, 326, 372, 418, 484})
        EXPECT_GT(Count(shots[1], 396, top + 4, 420, top + 28, red), 24 * 24 / 2) << "button at " << top;

    // the first free slot holds the game, its comment the typed one (the
    // header's text is UTF-16 little-endian)
    const std::string saved = vxtest::ReadFileBytes(folder.UserFolder() / "savegame00.vsg");
    ASSERT_GT(saved.size(), 600u);
    EXPECT_NE(saved.substr(0, 600).find(std::string("z\0q\0", 4)), std::string::npos);

    // the load dialog lists it: a click on its row selects it (the row's
    // red) and enables "Load game"
    EXPECT_TRUE(red(shots[2].At(700, 380)));
    EXPECT_TRUE(red(shots[2].At(380, 660)));

    // loading it brings mission 3's loading page
    for (const auto& [x, y] : {std::pair{1010, 300}, {1010, 750}, {540, 750}, {5, 760}})
        EXPECT_TRUE(Near(shots[3].At(x, y), 64, 72, 144, 14)) << x << "," << y;

    // the loaded game, started and saved again, is the saved one: the same
    // mission, prototypes, terrain and objects (ids, kinds, static flags and
    // the names the log lists), and its clock went on from the saved time.
    // It was played longer before the first save than after the load, so a
    // clock that restarted would stand behind. The objects' own records
    // (positions, orders, timers) may move on during that play and are not
    // compared.
    SavedGame first;
    SavedGame second;
    ASSERT_TRUE(ReadSavedGame(folder.UserFolder() / "savegame00.vsg", first));
    ASSERT_TRUE(ReadSavedGame(folder.UserFolder() / "savegame01.vsg", second));
    EXPECT_EQ(first.index, 3);
    EXPECT_EQ(first.subMode, -1);
    EXPECT_EQ(std::tie(second.index, second.subMode, second.bodyVersion, second.mod),
              std::tie(first.index, first.subMode, first.bodyVersion, first.mod));
    EXPECT_GT(first.ticks, 0u);
    EXPECT_GE(second.ticks, first.ticks);
    EXPECT_GE(second.gameTime, first.gameTime);
    EXPECT_EQ(second.tickLength, first.tickLength);
    EXPECT_GE(second.header.playSeconds, first.header.playSeconds);
    EXPECT_EQ(second.nextId, first.nextId);
    EXPECT_FALSE(first.prototypes.empty());
    EXPECT_EQ(second.prototypes, first.prototypes);
    EXPECT_EQ(second.terrain, first.terrain);
    EXPECT_FALSE(first.directory.empty());
    EXPECT_EQ(second.directory, first.directory);
    const auto listed = LoggedDirectories(folder.LogLines());
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].size(), first.directory.size());
    EXPECT_EQ(listed[1], listed[0]);

    // the pictures: each file carries the game's screen from before its
    // in-game menu opened, shrunk to 250 x 166 (the first the screen shown
    // just before Escape, not the menu's red buttons over its dark box)
    for (const SavedGame* game : {&first, &second})
    {
        ASSERT_EQ(game->header.thumbWidth, 250);
        ASSERT_EQ(game->header.thumbHeight, 166);
        // not a flat box
        int lowest = 255;
        int highest = 0;
        for (const uint8_t value : game->header.thumbnail)
        {
            lowest = std::min<int>(lowest, value);
            highest = std::max<int>(highest, value);
        }
        EXPECT_GT(highest - lowest, 60);
    }
    const std::vector<uint8_t>& picture = first.header.thumbnail;
    const double toGame = PictureDistance(shots[0], 0, 0, 1024, 768, picture, 250, 166, 16);
    const double toMenu = PictureDistance(shots[1], 0, 0, 1024, 768, picture, 250, 166, 16);
    EXPECT_LT(toGame, 12.0);
    EXPECT_LT(toGame * 2.0, toMenu);
    // the load dialog's preview (135, 44 in the dialog: 387..637 x 128..294)
    // shows the selected game's picture pixel for pixel, and its row's
    // picture (4, 2 in the row: 276..330 x 350..386) the same shrunk
    EXPECT_LT(PictureDistance(shots[2], 387, 128, 250, 166, picture, 250, 166, 1), 12.0);
    EXPECT_LT(PictureDistance(shots[2], 387, 128, 250, 166, picture, 250, 166, 10), 6.0);
    EXPECT_LT(PictureDistance(shots[2], 276, 350, 54, 36, picture, 250, 166, 9), 14.0);
    // the list after the second save: the newest first, each row with its
    // own file's picture
    for (int shot : {4, 5})
    {
        EXPECT_LT(PictureDistance(shots[shot], 276, 350, 54, 36, second.header.thumbnail, 250, 166, 9), 14.0);
        EXPECT_LT(PictureDistance(shots[shot], 276, 390, 54, 36, first.header.thumbnail, 250, 166, 9), 14.0);
    }
}

TEST(CampaignMenuEndToEnd, MissionOneSavedThroughTheInGameMenuRunsOnAfterARestartAndALoad)
{
    apptest::ProgramFolder folder("m1save", false);
    folder.env["VX_KIT_DESKTOP"] = "1024x768";
    // the training done and no mission played: mission 1 is the only row
    std::filesystem::create_directories(folder.UserFolder());
    std::ofstream(folder.UserFolder() / "campaignprogress.xml")
        << "<?xml version=\"1.0\"?>\n<progress><missions></missions><TutorialDone value=\"1\"/></progress>\n";
    // the campaign bar; the mission's row (482..922 x 174..208) and "Start
    // mission" (122..382 x 222..254); Start on its loading page; Escape and
    // the in-game menu's "Save game"; the new entry's name takes "zq" and
    // the dialog's "Save game" writes it
    const std::string save = std::string(apptest::kSkipStartupVideos) +
                             ",60:Move=422;152,80:MouseLeft,81:Move=423;152,"
                             "250:Move=690;192,257:MouseLeft,258:Move=691;192,"
                             "270:Move=250;238,277:MouseLeft,278:Move=251;238,430:Enter,"
                             "520:Escape,535:Move=512;296,542:MouseLeft,543:Move=513;296,"
                             "552:Move=450;367,559:MouseLeft,560:Move=451;367,565:Z,568:Q,"
                             "575:Move=332;648,582:MouseLeft,583:Move=333;648";
    ASSERT_EQ(folder.Finish(folder.Start(620, save)), 0) << vxtest::ReadFileBytes(folder.Errors());
    SavedGame first;
    ASSERT_TRUE(ReadSavedGame(folder.UserFolder() / "savegame00.vsg", first));
    EXPECT_EQ(first.index, 1);
    EXPECT_EQ(first.subMode, -1);
    EXPECT_GT(first.ticks, 0u);
    const std::string saved = vxtest::ReadFileBytes(folder.UserFolder() / "savegame00.vsg");
    EXPECT_NE(saved.substr(0, 600).find(std::string("z\0q\0", 4)), std::string::npos);

    // a new start of the program: the campaign bar, the campaign menu's
    // "Load / save" (122..382 x 394..426), the saved game's row and "Load
    // game"; Start on its loading page, a while of play, then Escape and
    // "Save game" twice: the running game goes to the next free slot
    const std::string load = std::string(apptest::kSkipStartupVideos) +
                             ",60:Move=422;152,80:MouseLeft,81:Move=423;152,"
                             "250:Move=250;410,257:MouseLeft,258:Move=251;410,"
                             "300:Move=700;364,307:MouseLeft,308:Move=701;364,"
                             "320:Move=252;150,327:MouseLeft,328:Move=253;150,540:Enter,"
                             "640:Escape,655:Move=512;296,662:MouseLeft,663:Move=513;296,"
                             "677:Move=332;648,684:MouseLeft,685:Move=333;648";
    const pid_t pid = folder.Start(720, load);
    const int status = apptest::WaitExitWithin(pid, std::chrono::seconds(900));
    folder.Finish(pid);
    ASSERT_EQ(status, 0) << vxtest::ReadFileBytes(folder.Errors());
    EXPECT_EQ(folder.LogLinesStartingWith("Load mission mod:/Scripts/Game/Mission/mission01.script"), 0)
        << "the mission was started afresh instead of loaded";
    SavedGame second;
    ASSERT_TRUE(ReadSavedGame(folder.UserFolder() / "savegame01.vsg", second));
    // the same mission on the same map and objects, its clock on from the
    // saved time
    EXPECT_EQ(second.index, 1);
    EXPECT_EQ(second.subMode, -1);
    EXPECT_EQ(second.terrain, first.terrain);
    EXPECT_EQ(second.prototypes, first.prototypes);
    EXPECT_EQ(second.directory, first.directory);
    EXPECT_GT(second.ticks, first.ticks);
    EXPECT_GT(second.gameTime, first.gameTime);
}
