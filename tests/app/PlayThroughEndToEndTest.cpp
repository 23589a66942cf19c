// What a player meets, played through in the real program off-screen at
// 1024 x 768 and at 1280 x 720, acting only through the kit's pointer,
// buttons and keys, every click on what shows on the screen. The story
// runs the program four times on the same user folders, as a player
// starts it again:
//
// 1. The main menu; the options' scroll speed stepped up and the options
//    left by their back pair; the modifications' list with the sample
//    modification, left by cancel; Quit and its OK end the program.
// 2. The options show the faster scroll speed kept; the campaign menu's
//    list starts mission 1, whose loading page's Start and opening
//    cut-scene lead to the play; Escape opens the in-game menu, its save
//    pair the save dialog, whose new entry is saved; Escape and the in-game
//    menu's quit with its OK end the program.
// 3. The campaign menu's load pair lists the save, its load pair loads it:
//    mission 1 goes on where it was saved and is played by input to its
//    win (the vehicles emptied, the fire put out, the victim treated and
//    carried off, the wreck cut open, the next injured driven home); the
//    succeeded dialog shows; the program is closed there.
// 4. Freeplay from its menu; the order menu's strip, the police, the squad
//    car's row, its buy and the question's OK, its order and the
//    incident's mark on the radar: the car comes onto the map and drives
//    there, and the budget on the navigator falls, in its text and in its
//    pixels.
//
// Then a host and a client program on loopback at the same size, each
// played by the pointer and keys (PlayThroughLanChildren.cpp): the host
// creates a LAN game from the multiplayer menu, the client picks it from
// the network list and enters with a typed name, both chat, the client
// gets ready and the host starts the match.
//
// Each screen is shot and measured where the element tree puts its parts
// (its GUI units stretched to the view's pixels). Without a usable EGL
// driver the children skip.

#include "CampaignMilestone.h"
#include "FreeplayFromTheMenu.h"
#include "LanMatch.h"
#include "WorldClicks.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "ge_baselib/ConfigManager.h"
#include "gui/front/QorCampaignMenu.h"
#include "gui/front/QorGamefiles.h"
#include "gui/front/QorLoadSaveMenu.h"
#include "gui/front/QorMainMenuInGame.h"
#include "gui/front/QorModList.h"
#include "gui/front/QorModsMenu.h"
#include "gui/front/QorOptionsMenu.h"
#include "gui/front/QorSaveGameList.h"
#include "gui/hud/QorFreeplayPopups.h"
#include "gui/hud/QorOrderMenu.h"
#include "gui/hud/QorVehicleList.h"
#include "gui/hud/VehicleBrowser.h"
#include "gui/hud/VehicleInfo.h"
#include "support/HeldPort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace
{

// The whole story at the size: the program's four runs on one set of user
// folders, then the network pair.
void PlayTheStory(int width, int height)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // a folder for copies of the shots, and the play's traces
    std::map<std::string, std::string> extra = apptest::EnvironmentPassedOn(
        {"VX_PLAYTHROUGH_SHOTS", "VX_MILESTONE_SHOTS", "VX_MILESTONE_TRACE", "VX_TUTORIAL_INPUT_TRACE"});
    extra["VX_KIT_BACKEND"] = "offscreen";
    apptest::ChildProgram program;
    for (const char* run : {"PlayThroughChild.FirstRunChangesTheOptionsAndLooksAtTheMods",
                            "PlayThroughChild.SecondRunFindsTheOptionsKeptAndSavesInMissionOne",
                            "PlayThroughChild.ThirdRunLoadsTheSaveAndPlaysMissionOneOn",
                            "PlayThroughChild.FourthRunOrdersAVehicleToTheIncidentInFreeplay"})
    {
        SCOPED_TRACE(run);
        std::map<std::string, std::string> env = extra;
        // the freeplay's drive on the program's clock of a frame for each
        // of the game's ticks
        if (std::string(run).find("Freeplay") != std::string::npos)
            env["VX_KIT_FRAME_MS"] = apptest::kSceneFrameMs;
        ASSERT_TRUE(program.Start(run, "", size, env));
        ASSERT_EQ(program.Finish(), 0);
        if (::testing::Test::IsSkipped())
            return;
    }

    // the network pair on loopback, each at the size
    const vxtest::HeldPort queryPort(true);
    const vxtest::HeldPort serverPort(false);
    ASSERT_TRUE(queryPort.Port() != 0 && serverPort.Port() != 0);
    const std::map<std::string, std::string> ports = {
        {lanmatch::kPortsVariable,
         std::to_string(queryPort.Port()) + "," + std::to_string(serverPort.Port())}};
    apptest::ChildProgram host;
    apptest::ChildProgram client;
    std::map<std::string, std::string> lan = extra;
    lan.insert(ports.begin(), ports.end());
    ASSERT_TRUE(host.Start("PlayThroughLan.Host", "", size, lan));
    ASSERT_TRUE(client.Start("PlayThroughLan.Client", "", size, lan));
    EXPECT_EQ(client.Finish(), 0);
    EXPECT_EQ(host.Finish(), 0);
}

} // namespace

TEST(PlayThroughEndToEnd, TheWholeStoryAt1024x768)
{
    PlayTheStory(1024, 768);
}

TEST(PlayThroughEndToEnd, TheWholeStoryAt1280x720)
{
    PlayTheStory(1280, 720);
}

// ---- The children's halves.

namespace apptest::milestone
{

// the sample data's police squad car, its price paid from the budget
constexpr const char16_t* kSquadCar = u"mod:Prototypes/Vehicles/Police/stw.k7p";

class PlayThroughChild : public FreeplayFromTheMenu<CampaignMilestoneChild>
{
protected:
    PlayThroughChild()
    {
        // the screen the parent gave
        if (const char* desktop = std::getenv("VX_KIT_DESKTOP"))
            std::sscanf(desktop, "%dx%d", &mWidth, &mHeight);
    }

    // The screenshot of the last shown frame at the screen's size; with
    // VX_PLAYTHROUGH_SHOTS naming a folder, a copy there to look at.
    bool Shoot(const std::string& name, Shot& shot)
    {
        if (!mPictures)
            return true;
        const std::string file = "play-" + std::to_string(mWidth) + "-" + name;
        if (!TakeScreenShot(file, shot, mWidth, mHeight))
            return false;
        if (const char* keep = std::getenv("VX_PLAYTHROUGH_SHOTS"))
        {
            const std::filesystem::path from =
                std::filesystem::path(sys::ProgramFile()).parent_path() / (file + ".bmp");
            std::error_code error;
            std::filesystem::copy_file(from, std::filesystem::path(keep) / from.filename(),
                                       std::filesystem::copy_options::overwrite_existing, error);
        }
        return true;
    }
    bool ShootAfterFrames(const std::string& name, Shot& shot) { return Frames(2) && Shoot(name, shot); }

    static CQorOptionsMenu* Options()
    {
        return dynamic_cast<CQorOptionsMenu*>(QORInterface::GetFrontDialog(QorFront::kOptionsMenu));
    }
    static CQorMainMenuInGame* InGameMenu()
    {
        return dynamic_cast<CQorMainMenuInGame*>(QORInterface::GetFrontDialog(QorFront::kMainMenuInGame));
    }
    static CQorGamefiles* SaveDialog()
    {
        return dynamic_cast<CQorGamefiles*>(QORInterface::GetIngameDialog(QorIngame::kGamefiles));
    }
    // The options' game page in: its box and its back pair at rest.
    static bool OptionsReady()
    {
        CQorOptionsMenu* options = Options();
        return options != nullptr && Settled(options) && options->GetCurrentPage() != nullptr &&
               AtRest(options->GetCurrentPage()) && AtRest(options->GetBackButton(0)) &&
               options->GetPendingButton() == nullptr;
    }
    // The scroll speed's text on the options' game page.
    static UIStaticText* ScrollSpeedText()
    {
        CQorOptionsMenu* options = Options();
        return options != nullptr ? dynamic_cast<UIStaticText*>(Child(options, "textScrollspeed")) : nullptr;
    }
    static std::string TextIdOf(const UIStaticText* text)
    {
        return text != nullptr && text->GetTextId().GetText() != nullptr
                   ? std::string(text->GetTextId().ToNarrow().GetText())
                   : std::string();
    }

    // The main menu in and its shot measured.
    void ExpectTheMainMenu(const char* name)
    {
        ASSERT_TRUE(FramesUntil(MainMenuReady));
        Shot menu;
        ASSERT_TRUE(ShootAfterFrames(name, menu));
        ExpectMainMenu(menu, name);
    }

    // The options opened by the main menu's pair, their game page in; its
    // shot shows the scroll speed's text.
    void OpenTheOptions(const char* name)
    {
        ASSERT_TRUE(Click(MainMenu()->GetButton("options"), OptionsReady, kLongLimit));
        Shot shot;
        ASSERT_TRUE(ShootAfterFrames(name, shot));
        ASSERT_NE(ScrollSpeedText(), nullptr);
        if (mPictures)
        {
            EXPECT_GT(Count(shot, PixelRect(ScrollSpeedText()), Light), 15) << name << ": the scroll speed";
            EXPECT_GT(Count(shot, Inset(PixelRect(Options()->GetBackButton(0)), 2), ButtonRed), 20)
                << name << ": the back pair";
        }
    }
    // The options left by their back pair: the main menu again.
    void LeaveTheOptions()
    {
        ASSERT_TRUE(Click(
            Options()->GetBackButton(0),
            [] { return !QORInterface::IsAttached(Options()) && MainMenuReady(); }, kLongLimit));
    }

    // The mission runs, its opening cut-scene over, the HUD at rest.
    void WaitForThePlay(const char* name)
    {
        ASSERT_TRUE(FramesUntil(Playing));
        ASSERT_TRUE(FramesUntil(HudAtRest, kStepLimit));
        Shot play;
        ASSERT_TRUE(ShootAfterFrames(name, play));
        if (mPictures)
        {
            EXPECT_GE(HudInColour(play).size(), 2u) << name << ": HUD windows in play";
        }
    }
};

// ---- 1: the main menu, the options changed, the modifications' list

TEST_F(PlayThroughChild, FirstRunChangesTheOptionsAndLooksAtTheMods)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTheMainMenu("mainmenu"));

    // ---- The options: the scroll speed stepped from medium to fast
    ASSERT_NO_FATAL_FAILURE(OpenTheOptions("options"));
    EXPECT_EQ(TextIdOf(ScrollSpeedText()), "ID_OPTION_SCROLLSPEED_MEDIUM");
    ASSERT_TRUE(Click(Child(Options(), "btnScrollspeedRight"),
                      [] { return TextIdOf(ScrollSpeedText()) == "ID_OPTION_SCROLLSPEED_FAST"; }));
    Shot stepped;
    ASSERT_TRUE(ShootAfterFrames("options-fast", stepped));
    if (mPictures)
    {
        EXPECT_GT(Count(stepped, PixelRect(ScrollSpeedText()), Light), 15) << "the new scroll speed";
    }
    // written when the menu is left by its back pair
    ASSERT_NO_FATAL_FAILURE(LeaveTheOptions());
    ConsoleVar* speed = ConfigManager::GetInstance()->FindVar("k7_scrollspeed");
    ASSERT_NE(speed, nullptr);
    EXPECT_FLOAT_EQ(speed->GetFloat(), 2.0f);

    // ---- The modifications' list: the sample modification's row, its
    // name drawn; cancel goes back
    CQorModsMenu& mods = GetQorModsMenu();
    ASSERT_TRUE(Click(
        MainMenu()->GetButton("mods"),
        [&] { return Settled(&mods) && mods.GetList() != nullptr && AtRest(mods.GetCancelButton()); },
        kLongLimit));
    ASSERT_GE(mods.GetList()->GetItemCount(), 1);
    ASSERT_GE(mods.GetList()->GetDisplayCount(), 1);
    Shot modsShot;
    ASSERT_TRUE(ShootAfterFrames("mods", modsShot));
    if (mPictures)
    {
        EXPECT_GT(Count(modsShot, PixelRect(mods.GetList()->GetRow(0)), Ink), 20) << "the first row's name";
    }
    ASSERT_TRUE(Click(
        mods.GetCancelButton(), [&] { return !QORInterface::IsAttached(&mods) && MainMenuReady(); },
        kLongLimit));

    // ---- Quit asks; its OK ends the program, which writes its settings
    CQorNotice* notice = Notice();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(Click(MainMenu()->GetButton("quit"), [&] { return Settled(notice); }));
    Shot question;
    ASSERT_TRUE(ShootAfterFrames("quit", question));
    ExpectQuestion(question, notice, "the quit question");
    ASSERT_FALSE(Click(
        notice->GetOkButton(), [] { return false; }, kLongLimit));
    EXPECT_TRUE(mEnded) << "the program did not end";
}

// ---- 2: the options kept; mission 1 started and saved

TEST_F(PlayThroughChild, SecondRunFindsTheOptionsKeptAndSavesInMissionOne)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTheMainMenu("mainmenu-second"));
    ASSERT_NO_FATAL_FAILURE(OpenTheOptions("options-kept"));
    EXPECT_EQ(TextIdOf(ScrollSpeedText()), "ID_OPTION_SCROLLSPEED_FAST") << "the scroll speed set before";
    ASSERT_NO_FATAL_FAILURE(LeaveTheOptions());

    // ---- Mission 1 from the campaign menu's list (a campaign in which it
    // was played), its loading page's Start
    ASSERT_TRUE(WriteProgress(1, 100, 10.0f, 0));
    ASSERT_NO_FATAL_FAILURE(EnterCampaignMenu());
    ASSERT_NO_FATAL_FAILURE(StartThePlayedMissionOne());
    CQorLoadingPage* page = CQorLoadingPage::Get();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return Usable(page->GetStartButton(false)); }));
    Shot loading;
    ASSERT_TRUE(ShootAfterFrames("loading", loading));
    if (mPictures)
    {
        EXPECT_GT(Count(loading, PixelRect(page->GetBriefing()), Light), 50) << "the briefing";
    }
    ASSERT_TRUE(Click(page->GetStartButton(false), [] { return !CQorLoadingPage::IsShown(); }));
    ASSERT_TRUE(FramesUntil(InCutscene));
    ASSERT_NO_FATAL_FAILURE(WaitForThePlay("mission-play"));

    // ---- Escape: the in-game menu, the game paused
    CQorMainMenuInGame* menu = InGameMenu();
    ASSERT_NE(menu, nullptr);
    const auto menuReady = [&]
    { return Settled(menu) && AtRest(menu->GetButton("savegames")) && AtRest(menu->GetButton("quit")); };
    ASSERT_TRUE(Key("Escape", menuReady));
    EXPECT_TRUE(QOR::Game::GetInstance()->IsPaused());
    Shot menuShot;
    ASSERT_TRUE(ShootAfterFrames("ingame-menu", menuShot));
    if (mPictures)
    {
        for (const char* id : {"back2game", "savegames", "quit"})
            EXPECT_GT(Count(menuShot, PixelRect(menu->GetButton(id)), Ink), 20) << "the label of " << id;
    }

    // ---- Its save pair: the save dialog, whose new entry (its first row)
    // is picked and saved; the dialog goes and the game runs on
    CQorGamefiles* files = SaveDialog();
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(Click(menu->GetButton("savegames"),
                      [&] { return Settled(files) && !files->IsLoadMode() && files->GetList() != nullptr; }));
    UIQorSaveGameList* saves = files->GetList();
    ASSERT_GE(saves->GetItemCount(), 1);
    auto* row = dynamic_cast<UIQorSaveGameListElement*>(saves->GetRow(0));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Click(row->GetSelectButton(), [&] { return saves->GetSelection() == 0; }));
    ASSERT_TRUE(FramesUntil([&] { return Usable(files->GetButton("save")); }, kStepLimit));
    Shot saveShot;
    ASSERT_TRUE(ShootAfterFrames("save-dialog", saveShot));
    if (mPictures)
    {
        EXPECT_GT(Count(saveShot, PixelRect(files->GetHeader()), Light), 20) << "the save dialog's title";
    }
    ASSERT_TRUE(Click(files->GetButton("save"), [&] { return !Shown(files) && Playing(); }));
    // the save game's file in the save folder
    saves->Reload();
    ASSERT_GE(saves->GetItemCount(), 1);
    const SaveGameEntry* saved = saves->EntryAt(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_FALSE(saved->mIsNew);

    // ---- Escape again, the in-game menu's quit asks, OK ends the program
    ASSERT_TRUE(Key("Escape", menuReady));
    CQorNotice* notice = Notice();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(Click(menu->GetButton("quit"), [&] { return Settled(notice); }));
    Shot question;
    ASSERT_TRUE(ShootAfterFrames("ingame-quit", question));
    ExpectQuestion(question, notice, "the in-game quit question");
    ASSERT_FALSE(Click(
        notice->GetOkButton(), [] { return false; }, kLongLimit));
    EXPECT_TRUE(mEnded) << "the program did not end";
}

// ---- 3: the save loaded, mission 1 played on

TEST_F(PlayThroughChild, ThirdRunLoadsTheSaveAndPlaysMissionOneOn)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTheMainMenu("mainmenu-third"));
    ASSERT_NO_FATAL_FAILURE(EnterCampaignMenu());
    CQorCampaignMenu& campaign = GetQorCampaignMenu();
    CQorLoadSaveMenu& loadSave = GetQorLoadSaveMenu();
    // (its pairs wipe in one after the other)
    UIDualButton* loadSavePair = campaign.GetButton(CQorCampaignMenu::kLoadSave, false);
    ASSERT_TRUE(FramesUntil([&] { return Usable(loadSavePair) && AtRest(loadSavePair); }, kStepLimit));
    ASSERT_TRUE(Click(
        loadSavePair,
        [&]
        {
            return Settled(&loadSave) && loadSave.GetList() != nullptr &&
                   AtRest(loadSave.GetButton(CQorLoadSaveMenu::kBack, false));
        },
        kLongLimit));
    UIQorSaveGameList* saves = loadSave.GetList();
    ASSERT_EQ(saves->GetItemCount(), 1) << "the save of the last run";
    auto* row = dynamic_cast<UIQorSaveGameListElement*>(saves->GetRow(0));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Click(row->GetSelectButton(), [&] { return saves->GetSelection() == 0; }));
    UIDualButton* load = loadSave.GetButton(CQorLoadSaveMenu::kLoad, false);
    ASSERT_TRUE(FramesUntil([&] { return Usable(load) && AtRest(load); }, kStepLimit));
    Shot list;
    ASSERT_TRUE(ShootAfterFrames("load-list", list));
    if (mPictures)
    {
        EXPECT_GT(Count(list, PixelRect(row), Ink), 20) << "the save's row";
    }

    // ---- Load: mission 1 where it was saved, its clocks in steps
    BeginSteps();
    ASSERT_TRUE(Click(
        load, [] { return Mission() != nullptr && Mission()->GetMissionNumber() == 1; }, kLongLimit));
    ASSERT_TRUE(FramesUntil(
        []
        {
            return Playing() ||
                   (CQorLoadingPage::IsShown() && Usable(CQorLoadingPage::Get()->GetStartButton(false)));
        }));
    if (!Playing())
        ASSERT_TRUE(
            Click(CQorLoadingPage::Get()->GetStartButton(false), [] { return !CQorLoadingPage::IsShown(); }));
    EXPECT_FALSE(InCutscene()) << "the save was made after the opening cut-scene";
    ASSERT_NO_FATAL_FAILURE(WaitForThePlay("loaded-play"));

    // ---- The mission goes on by input where it was saved, the crews
    // doing the work to its win (the milestone's play); the succeeded
    // dialog over the dimmed game, the HUD's base window hidden
    auto* m = static_cast<EMission01*>(Mission());
    EXPECT_FALSE(m->mFireOut);
    EXPECT_FALSE(m->mInjuredPersons.empty()) << "the injured kept in the save";
    ASSERT_NO_FATAL_FAILURE(PlayMissionOneByInput());
    CQorMissionSucceeded& succeeded = GetQorMissionSucceeded();
    ASSERT_TRUE(Settled(&succeeded));
    Shot result;
    ASSERT_TRUE(ShootAfterFrames("loaded-succeeded", result));
    EXPECT_FALSE(Shown(QORInterface::GetIngameDialog(QorIngame::kBaseWindow)));
    EXPECT_TRUE(Shown(QORInterface::GetIngameDialog(QorIngame::kPausePage)));
    if (mPictures)
    {
        EXPECT_GT(Count(result, PixelRect(Child(&succeeded, "textTitle")), Amber), 30) << "the title";
        EXPECT_GT(Count(result, PixelRect(Child(&succeeded, "textEfficiency")), Amber), 10)
            << "the efficiency";
        EXPECT_GT(Share(result, Inset(PixelRect(Child(&succeeded, "btnContinue")), 3), ButtonRed), 0.5)
            << "the continue button";
    }
}

// ---- 4: freeplay, a vehicle ordered to the incident

TEST_F(PlayThroughChild, FourthRunOrdersAVehicleToTheIncidentInFreeplay)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTheMainMenu("mainmenu-fourth"));
    ASSERT_NO_FATAL_FAILURE(StartTheFirstMapByClicks());
    CQorOrderMenu* menu = CQorOrderMenu::GetInstance();
    ASSERT_NE(menu, nullptr);
    const int32_t budget = Budget();
    ASSERT_GT(budget, 0);
    ASSERT_TRUE(FramesUntil(HudAtRest, kStepLimit));
    Shot before;
    ASSERT_TRUE(ShootAfterFrames("freeplay", before));

    // ---- The order menu's strip, the police, the squad car's row: the
    // vehicle dialog; bought by its buy button and the question's OK
    VehicleBrowser* police = FindVehicleBrowser(BLWString(u"Police"));
    ASSERT_NE(police, nullptr);
    ASSERT_TRUE(Click(menu->GetOpenButton(), [&] { return Settled(menu); }));
    ASSERT_TRUE(Click(menu->GetDepartmentButton(1), [&] { return Settled(police); }));
    auto* row = dynamic_cast<UIQorVehicleListElement*>(police->GetList()->GetRow(0));
    ASSERT_NE(row, nullptr);
    VehicleInfo* info = VehicleInfo::GetInstance();
    ASSERT_TRUE(Click(row->GetSelectButton(), [&] { return Settled(info); }));
    Shot dialog;
    ASSERT_TRUE(ShootAfterFrames("vehicle-dialog", dialog));
    CQorBuySellPopup& popup = GetQorBuySellPopup();
    ASSERT_TRUE(Click(info->GetBuyButton(), [&] { return Settled(&popup); }));
    UIBase* ok = popup.FindById(BLString("btnOk"));
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(Click(ok->AsElement(), [&] { return Budget() < budget; }));

    // ---- Ordered: the order waits for its place, the incident's mark on
    // the radar
    QOR::Game* game = QOR::Game::GetInstance();
    ASSERT_TRUE(FramesUntil([&] { return info->GetOrderButton()->GetState() != 0; }, kStepLimit));
    ASSERT_TRUE(Click(info->GetOrderButton(), [&] { return game->HasPendingAircraftOrders(); }));
    EFreeplayEvent* incident = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (incident = RunningIncident()) != nullptr; }, 20 * 600));
    const kit::Vector place = incident->GetStartPosition();
    ASSERT_NO_FATAL_FAILURE(PlaceTheOrderOnTheRadar(place));

    // ---- The car comes onto the map and drives towards the incident
    EVehicle* car = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (car = VehicleOnTheMap(kSquadCar)) != nullptr; }, 20 * 60));
    ASSERT_NO_FATAL_FAILURE(DrivesTowards(car->GetId(), place));

    // ---- The budget fell, on the navigator's text and in its pixels
    UIElement* navigator = QORInterface::GetIngameDialog(QorIngame::kNavigator);
    ASSERT_NE(navigator, nullptr);
    auto* budgetText = dynamic_cast<UIStaticText*>(navigator->FindById(BLString("Budget")));
    ASSERT_NE(budgetText, nullptr);
    std::string digits;
    for (const char c : std::string(budgetText->GetText().ToNarrow().GetText()))
        if (c >= '0' && c <= '9')
            digits += c;
    EXPECT_LT(Budget(), budget);
    EXPECT_EQ(digits, std::to_string(Budget()));
    Shot after;
    ASSERT_TRUE(ShootAfterFrames("freeplay-ordered", after));
    if (mPictures)
    {
        const PixelChange change = ChangeWithin(before, after, PixelRect(budgetText));
        EXPECT_GT(change.changed, 5) << "the budget's digits";
        EXPECT_GT(change.light, 5) << "the budget's digits";
    }
    const std::string faults = DataFaultsOfThisRun();
    EXPECT_TRUE(faults.empty()) << faults;
}

} // namespace apptest::milestone
