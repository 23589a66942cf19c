// The HUD in the real program on the off-screen OpenGL backend: the sample
// map's police officer is clicked, the info bar slides in with its portrait
// and state bar, the command bar shows the officer's buttons from x 10 in
// steps of 52, and a click on an equipment button reaches the command bar,
// which issues it at once. Input goes only through the kit's devices (its
// input script); what the screen shows is measured in screenshots, the
// portrait and the buttons inside their own rectangles. The mission's HUD
// set-up has the radar, the navigator and the objectives window open from
// the start; once the objectives window is closed, a message for everybody
// peeks it out, and the ticker's letters move left on the screen. A second
// run orders by button and then target: the officer's road-block button
// arms the command, and a right click (the default scheme's order click) on
// the map's squad car, which carries a road block, sends him there to fetch
// it.
//
// The script's pixels depend on where the map's camera shows the officer,
// so a first child on the headless backend measures them (the same start,
// the same frames) and writes the script; a second child runs it
// off-screen. Each child is this test program in a program folder of its
// own, as the wiring end-to-end tests run theirs. Without a usable EGL
// driver the test is skipped.

#include "BmpPicture.h"
#include "ChildProgram.h"
#include "ProgramTestHome.h"
#include "app/GameApp.h"
#include "game/actions/ActionHudHooks.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionGetEquipment.h"
#include "game/actions/EActionList.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/CommandManager.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/QorActions.h"
#include "gui/hud/QorInfos.h"
#include "gui/hud/QorMessageTicker.h"
#include "gui/hud/QorObjectives.h"
#include "platform/kit/KitRenderer.h"
#include "platform/system/SysFolders.h"
#include "render/BitmapManager.h"
#include "support/OffscreenGL.h"
#include "support/VxTest.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr const char* kChildVariable = "VX_HUD_CHILD";
// where the first child writes what the second one clicks and expects
constexpr const char* kPlanVariable = "VX_HUD_PLAN";
using apptest::kHeight;
using apptest::kWidth;
// the frame from which the script clicks: both children are past the map's
// start by then
constexpr int64_t kFirstClick = 200;
// the officer and his button are clicked this many frames apart
constexpr int64_t kStep = 60;
constexpr const char* kCentre = "Move=512;384";

struct Plan
{
    int officerX = 0;
    int officerY = 0;
    int buttonX = 0;
    int buttonY = 0;
    // the button's index and command, and how many buttons the officer has
    int buttonIndex = -1;
    std::string command;
    int buttons = 0;

    std::string Script() const
    {
        std::ostringstream script;
        script << "1:" << kCentre << "," << kFirstClick << ":Move=" << officerX << ";" << officerY << ","
               << kFirstClick + 3 << ":MouseLeft," << kFirstClick + kStep << ":Move=" << buttonX << ";"
               << buttonY << "," << kFirstClick + kStep + 3 << ":MouseLeft";
        return script.str();
    }
    bool Write(const fs::path& file) const
    {
        std::ofstream out(file);
        out << officerX << " " << officerY << " " << buttonX << " " << buttonY << " " << buttonIndex << " "
            << buttons << " " << command << "\n";
        return static_cast<bool>(out);
    }
    bool Read(const fs::path& file)
    {
        std::ifstream in(file);
        in >> officerX >> officerY >> buttonX >> buttonY >> buttonIndex >> buttons >> command;
        return static_cast<bool>(in) && buttonIndex >= 0;
    }
};

// ---- The parent's half.

// Runs the child's test of that name in a program folder of its own on the
// backend, with the input script and the plan file; its exit status and
// standard error.
int RunChild(const std::string& test, const std::string& backend, const std::string& input,
             const fs::path& plan, std::string& errors, const std::string& suite = "HudChild")
{
    apptest::ProgramHome home;
    const fs::path program = home.dir.Path() / "program";
    std::string why;
    const fs::path binary = apptest::CopyProgramWithSelf(program, why);
    if (binary.empty())
    {
        ADD_FAILURE() << why;
        return -1;
    }
    std::map<std::string, std::string> env = apptest::ChildRunEnv(home, backend, kWidth, kHeight, input);
    // both children on the program's clock of fixed frames, so that the
    // measured clicks meet the same state in the second
    env.insert(
        {{kChildVariable, "1"}, {kPlanVariable, plan.string()}, {"VX_KIT_FRAME_MS", apptest::kFrameMs}});
    const int status = apptest::WaitExit(
        apptest::SpawnProgram(binary.string(), env, {"--gtest_filter=" + suite + "." + test}, home.Errors()));
    errors = vxtest::ReadFileBytes(home.Errors());
    return status;
}

} // namespace

TEST(HudEndToEnd, AClickedOfficerShowsInTheInfoBarWithHisButtons)
{
    vxtest::TempDir dir;
    const fs::path plan = dir.Path() / "plan.txt";
    std::string errors;
    ASSERT_EQ(RunChild("MeasuresTheClicks", "headless", std::string("1:") + kCentre, plan, errors), 0)
        << errors;
    Plan measured;
    ASSERT_TRUE(measured.Read(plan));
    const int status = RunChild("ClicksThroughTheHud", "offscreen", measured.Script(), plan, errors);
    if (status != 0 && vxtest::SaysOffscreenCannotStart(errors))
        return vxtest::EndWithoutOffscreen(errors);
    EXPECT_EQ(status, 0) << errors;
}

// ---- The child's half.

namespace
{

constexpr int32_t kMapOfficer = 4200;
constexpr int kFrameLimit = 3000;

// The screen rectangle of an element (pixels).
void ScreenRect(const UIElement* element, float& x, float& y, float& width, float& height)
{
    UIRenderState state;
    element->GetRenderState(state);
    state.GetScreenRect(x, y, width, height);
}

using Shot = apptest::Picture;
using apptest::DecodeBmp;

bool Near(const uint8_t* p, int r, int g, int b, int within)
{
    return std::abs(p[0] - r) <= within && std::abs(p[1] - g) <= within && std::abs(p[2] - b) <= within;
}

// The pixels of the screenshot in that colour (within 6 a channel).
int Count(const Shot& shot, int r, int g, int b)
{
    int count = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            count += Near(shot.At(x, y), r, g, b, 6) ? 1 : 0;
    return count;
}

// The pixels in the rectangle in that colour (within 6 a channel).
int CountIn(const Shot& shot, float x, float y, float width, float height, int r, int g, int b)
{
    int count = 0;
    for (int py = std::max(0, static_cast<int>(y)); py < std::min(shot.height, static_cast<int>(y + height));
         ++py)
        for (int px = std::max(0, static_cast<int>(x));
             px < std::min(shot.width, static_cast<int>(x + width)); ++px)
            count += Near(shot.At(px, py), r, g, b, 6) ? 1 : 0;
    return count;
}

// The leftmost column of the rectangle holding a pixel brighter than 120 in
// every channel (the ticker's white letters on their dark box, through
// which the sunlit ground shows green); -1 when none.
int LeftmostInk(const Shot& shot, float x, float y, float width, float height)
{
    for (int px = std::max(0, static_cast<int>(x)); px < std::min(shot.width, static_cast<int>(x + width));
         ++px)
        for (int py = std::max(0, static_cast<int>(y));
             py < std::min(shot.height, static_cast<int>(y + height)); ++py)
        {
            const uint8_t* p = shot.At(px, py);
            if (std::min({p[0], p[1], p[2]}) > 120)
                return px;
        }
    return -1;
}

class HudChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv(kChildVariable) == nullptr)
            GTEST_SKIP() << "runs in the child that HudEndToEnd starts";
        ASSERT_TRUE(mApp.InitApp(GameApp_cl::kModeGame)) << mApp.GetStartupError();
        mStarted = true;
        mPlanFile = std::getenv(kPlanVariable);
        ASSERT_TRUE(CommandManager::GetInstance()->Execute("mission ordersample"));
        ASSERT_TRUE(
            FramesUntil([] { return EScene::GetInstance()->GetGenericObject(kMapOfficer) != nullptr; }));
        // the view on the officer, as the radar's map moves it there
        ESceneCamera* camera = EScene::GetInstance()->GetCamera();
        ASSERT_NE(camera, nullptr);
        const kit::Vector offset = camera->GetPosition() - camera->GetLookAtPoint();
        const kit::Vector at = Officer()->GetPosition();
        camera->SetPosition(kit::Vector(at.x + offset.x, at.y + offset.y, camera->GetPosition().z));
        camera->MarkChanged();
        // the map's officer carries no commands of his own: those of a police
        // officer's unit, the equipment ones with their buttons
        Officer()->mCommandable = true;
        for (const char* name :
             {"MoveTo", "GetBarrierTape", "GetHandcuffs", "GetMegaphone", "GetRedirectSign", "Redirect"})
            Officer()->AssignCommand(BLString(name), 1);
        // both children reach the script's first click at the same frame
        ASSERT_LT(Frame(), kFirstClick - 20);
    }

    void TearDown() override
    {
        if (mStarted)
            mApp.DeInitApp();
    }

    static int64_t Frame() { return kit::GetRenderer().GetPolledFrameCount(); }

    bool FramesUntil(const std::function<bool()>& condition)
    {
        for (int frame = 0; frame < kFrameLimit; ++frame)
        {
            if (condition())
                return true;
            if (!mApp.Run())
                return false;
        }
        return condition();
    }
    bool RunToFrame(int64_t frame)
    {
        return FramesUntil([frame] { return Frame() >= frame; }) && Frame() == frame;
    }

    static EGenericObject* Officer() { return EScene::GetInstance()->GetGenericObject(kMapOfficer); }

    GameApp_cl mApp;
    bool mStarted = false;
    fs::path mPlanFile;
};

} // namespace

TEST_F(HudChild, MeasuresTheClicks)
{
    ASSERT_TRUE(RunToFrame(kFirstClick - 1));
    EGenericObject* officer = Officer();
    QOR::Game* game = QOR::Game::GetInstance();
    ASSERT_NE(game, nullptr);
    Plan plan;
    // the officer: the middle of his 20 units high box, where the
    // controller's pick finds him
    bool found = false;
    for (float up : {10.0f, 5.0f, 15.0f})
    {
        float x = 0.0f, y = 0.0f;
        if (!ProjectToScreen(officer->GetPosition() + kit::Vector(0.0f, 0.0f, up), x, y))
            continue;
        plan.officerX = static_cast<int>(std::lround(x));
        plan.officerY = static_cast<int>(std::lround(y));
        if (plan.officerX > 0 && plan.officerX < kWidth && plan.officerY > 0 && plan.officerY < kHeight &&
            game->PickObjectAt(static_cast<float>(plan.officerX), static_cast<float>(plan.officerY)) ==
                officer)
        {
            found = true;
            break;
        }
    }
    ASSERT_TRUE(found) << "no pixel picks the officer";

    // the officer's buttons: selected and shown here without the script; the
    // first enabled equipment button is the one to click
    ASSERT_TRUE(EScene::GetInstance()->AddToSelection(officer, false));
    CQorInfos* infos = CQorInfos::GetInstance();
    CQorActions* bar = CQorActions::GetInstance();
    ASSERT_NE(infos, nullptr);
    ASSERT_NE(bar, nullptr);
    infos->SetInfoObject(officer, true);
    ASSERT_TRUE(FramesUntil([infos] { return infos->IsOpen() && !infos->IsSliding(); }));
    // the command bar fills its row once the HUD's set-up has restored it
    ASSERT_TRUE(FramesUntil(
        [bar]
        {
            int listed = 0;
            for (size_t i = 0; i < bar->GetListedCommands().size(); ++i)
                listed += bar->GetState(static_cast<int>(i)) != CQorActions::kStateHidden ? 1 : 0;
            return listed > 0;
        }))
        << "the command bar shows no button for the officer";
    int frames = 0;
    ASSERT_TRUE(FramesUntil([&] { return ++frames > 2; }));
    int index = -1;
    for (const auto& [position, command] : bar->GetListedCommands())
    {
        (void)position;
        ++index;
        // buttons of commands without one take no place in the row
        if (bar->GetState(index) == CQorActions::kStateHidden)
            continue;
        ++plan.buttons;
        UIGeneralButton* button = bar->GetButton(index);
        ASSERT_NE(button, nullptr);
        if (plan.buttonIndex < 0 && !command->IsImmediate() &&
            bar->GetState(index) == CQorActions::kStateNormal &&
            bar->CanIssueToSelection(command, nullptr, 0, false))
        {
            float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
            ScreenRect(button, x, y, w, h);
            plan.buttonIndex = index;
            plan.command = command->GetName().GetText();
            plan.buttonX = static_cast<int>(std::lround(x + w * 0.5f));
            plan.buttonY = static_cast<int>(std::lround(y + h * 0.5f));
        }
    }
    ASSERT_GE(plan.buttonIndex, 0) << "the officer has no enabled equipment button";
    ASSERT_TRUE(plan.Write(mPlanFile));
}

namespace
{

// The screenshot of the last shown frame, as the renderer writes it.
bool TakeShot(const std::string& name, Shot& shot)
{
    return apptest::TakeScreenShot(name, shot, kWidth, kHeight);
}

} // namespace

TEST_F(HudChild, ClicksThroughTheHud)
{
    Plan plan;
    ASSERT_TRUE(plan.Read(mPlanFile));
    CQorInfos* infos = CQorInfos::GetInstance();
    CQorActions* bar = CQorActions::GetInstance();
    ASSERT_NE(infos, nullptr);
    ASSERT_NE(bar, nullptr);
    EGenericObject* officer = Officer();
    // the mission's start opens the info bar, which closes after four
    // seconds of frame time; frames nobody reads are quick off-screen, so it
    // is closed as its close button closes it
    if (infos->IsOpen())
        infos->ToggleOpen();
    ASSERT_TRUE(RunToFrame(kFirstClick - 1));
    ASSERT_TRUE(EScene::GetInstance()->GetSelection().empty());
    ASSERT_FALSE(infos->IsOpen());
    Shot before;
    ASSERT_TRUE(TakeShot("before", before));

    // the mission's HUD set-up: the radar, the navigator and the objectives
    // window stand open, the radar's map picture (the sample map's green)
    // and the navigator's panel (its picture stretched over the whole bar)
    // drawn in their rectangles
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    for (QorIngame id : {QorIngame::kRadar, QorIngame::kNavigator, QorIngame::kObjectives})
    {
        SCOPED_TRACE(static_cast<int>(id));
        auto* dialog = dynamic_cast<CQorSlidingDialog*>(QORInterface::GetIngameDialog(id));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsOpen());
        EXPECT_FALSE(dialog->IsSleeping());
        if (id == QorIngame::kObjectives)
            continue;
        ScreenRect(dialog, x, y, w, h);
        if (id == QorIngame::kRadar)
            EXPECT_GT(CountIn(before, x, y, w, h, 70, 120, 60), static_cast<int>(w * h) / 3);
        else
            EXPECT_GT(CountIn(before, x, y, w, h, 90, 100, 110), static_cast<int>(w * h) / 3);
    }

    // 1. the click on the officer selects him and slides the info bar in
    ASSERT_TRUE(
        FramesUntil([&] { return Frame() > kFirstClick + 3 && infos->IsOpen() && !infos->IsSliding(); }));
    int frames = 0;
    ASSERT_TRUE(FramesUntil([&] { return ++frames > 3; }));
    ASSERT_LT(Frame(), kFirstClick + kStep - 2) << "the bar took too many frames to slide in";
    ASSERT_EQ(EScene::GetInstance()->GetSelection(), EScene::Selection{officer});
    EXPECT_EQ(infos->GetInfoObject(), officer);
    Shot open;
    ASSERT_TRUE(TakeShot("open", open));

    // the bar stands centred for its 383 units, its open place 213 above the
    // bottom; the portrait (a man's default: the officer's prototype has no
    // record) and the unhurt officer's full green bar in their places
    const float barX = (kWidth - 383.0f) * 0.5f;
    const float barY = kHeight - 213.0f;
    auto* portrait = dynamic_cast<UIStaticBitmap*>(infos->FindElement("dlg/selection/selected"));
    ASSERT_NE(portrait, nullptr);
    ASSERT_FALSE(portrait->IsSleeping());
    ASSERT_NE(portrait->GetBitmap(), nullptr);
    EXPECT_EQ(std::string(BLString(portrait->GetBitmap()->GetName()).GetText()),
              "base:gui/Infobar/civil_male.dds");
    ScreenRect(portrait, x, y, w, h);
    EXPECT_NEAR(x, barX + 20.0f, 1.0f);
    EXPECT_NEAR(y, barY + 108.0f + 5.0f, 1.0f);
    // drawn where it stands: its background fills much of its rectangle
    EXPECT_GT(CountIn(open, x, y, w, h, 70, 90, 120), static_cast<int>(w * h) / 3);
    EXPECT_EQ(CountIn(before, x, y, w, h, 70, 90, 120), 0);
    UIElement* state = infos->FindElement("dlg/selection/selstate");
    ASSERT_NE(state, nullptr);
    ASSERT_FALSE(state->IsSleeping());
    ScreenRect(state, x, y, w, h);
    EXPECT_NEAR(y, barY + 108.0f + 5.0f, 1.0f);
    EXPECT_NEAR(h, 60.0f, 0.5f);

    // the officer's buttons from x 10 in steps of 52, those of commands
    // without a button left out
    int32_t shown = 0;
    for (int32_t i = 0; i < bar->GetListedCount() && i < CQorActions::kButtonCount; ++i)
    {
        SCOPED_TRACE(i);
        UIGeneralButton* button = bar->GetButton(i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->IsSleeping(), bar->GetState(i) == CQorActions::kStateHidden);
        if (button->IsSleeping())
            continue;
        ScreenRect(button, x, y, w, h);
        EXPECT_NEAR(x,
                    barX + CQorActions::kFirstButtonX + CQorActions::kButtonStep * static_cast<float>(shown),
                    1.0f);
        EXPECT_NEAR(y, barY + 58.0f, 1.0f);
        // a police equipment button's blue lies inside its own rectangle
        const ECommand* command = std::next(bar->GetListedCommands().begin(), i)->second;
        if (std::string(command->GetName().GetText()).rfind("Get", 0) == 0 &&
            bar->GetState(i) == CQorActions::kStateNormal)
        {
            EXPECT_GT(CountIn(open, x, y, w, h, 40, 70, 160), static_cast<int>(w * h) / 2);
        }
        ++shown;
    }
    EXPECT_EQ(shown, plan.buttons);
    ASSERT_GE(shown, 3);

    // on the screen: the portrait's background and the police buttons'
    // blue, which the world before did not show
    EXPECT_GT(Count(open, 70, 90, 120), 30 * 30);
    EXPECT_EQ(Count(before, 70, 90, 120), 0);
    EXPECT_GT(Count(open, 40, 70, 160), 3 * 30 * 30);
    EXPECT_EQ(Count(before, 40, 70, 160), 0);

    // 2. the click on the equipment button: the officer can fetch it at
    // once, so the bar keeps no current command and the button is released
    ASSERT_TRUE(RunToFrame(kFirstClick + kStep + 10));
    EXPECT_EQ(bar->GetCurrentCommand(), nullptr);
    UIToggleButton* clicked = bar->GetButton(plan.buttonIndex)->AsToggleButton();
    ASSERT_NE(clicked, nullptr);
    EXPECT_FALSE(clicked->IsChecked());
    EXPECT_EQ(EScene::GetInstance()->GetSelection(), EScene::Selection{officer});

    // 3. a message for everybody: the objectives window, closed as its
    // close button closes it, peeks out with the ticker's line, whose
    // letters move left on the screen as far as the ticker moved its text
    CQorObjectives* objectives = CQorObjectives::GetInstance();
    CQorMessageTicker* ticker = CQorMessageTicker::GetInstance();
    ASSERT_NE(objectives, nullptr);
    ASSERT_NE(ticker, nullptr);
    ASSERT_NE(ticker->GetBox(), nullptr);
    objectives->ToggleOpen();
    ASSERT_TRUE(FramesUntil([&] { return !objectives->IsOpen() && !objectives->IsSliding(); }));
    Shot quiet;
    ASSERT_TRUE(TakeShot("quiet", quiet));
    AddTickerMessageForPlayer(BLWString(u"NO_FREE_POSITION_AT_LANDINGSTAGE"), -1);
    // the ticker numbers every message it ever took: the one just posted is
    // the last, whatever its number
    ASSERT_EQ(ticker->GetMessages().size(), 1u);
    const int32_t posted = ticker->GetMessages().back().id;
    ASSERT_TRUE(FramesUntil([&] { return ticker->IsMessageStarted(posted) && !objectives->IsSliding(); }));
    EXPECT_FLOAT_EQ(objectives->GetPosY(), CQorObjectives::kPeekY);
    ScreenRect(ticker->GetBox(), x, y, w, h);
    ASSERT_GT(w, 100.0f);
    // the open radar covers the line's right end: the letters are looked
    // for left of it, once the text begins there
    float radarX = 0.0f, radarY = 0.0f, radarW = 0.0f, radarH = 0.0f;
    ScreenRect(QORInterface::GetIngameDialog(QorIngame::kRadar), radarX, radarY, radarW, radarH);
    if (radarY < y + h && radarX < x + w)
        w = radarX - x;
    ASSERT_GT(w, 100.0f);
    ASSERT_TRUE(FramesUntil([&] { return ticker->GetTextLeft() < w - 20.0f; }));
    // each shot with the ticker halted, so that the frame shown and the
    // text's place agree
    auto halted = [&](const char* name, Shot& shot, float& left)
    {
        ticker->SetHalted(true);
        int wait = 0;
        ASSERT_TRUE(FramesUntil([&] { return ++wait > 2; }));
        left = ticker->GetTextLeft();
        ASSERT_TRUE(TakeShot(name, shot));
        ticker->SetHalted(false);
    };
    Shot first, second;
    float firstLeft = 0.0f, secondLeft = 0.0f;
    halted("ticker1", first, firstLeft);
    ASSERT_TRUE(FramesUntil([&] { return ticker->GetTextLeft() < firstLeft - 4.0f; }));
    halted("ticker2", second, secondLeft);
    const int inkFirst = LeftmostInk(first, x, y, w, h);
    const int inkSecond = LeftmostInk(second, x, y, w, h);
    EXPECT_EQ(LeftmostInk(quiet, x, y, w, h), -1);
    ASSERT_GE(inkFirst, 0) << "no letters in the ticker's box";
    ASSERT_GE(inkSecond, 0);
    // the first letter stands where the text begins, inside the box
    ASSERT_GT(secondLeft, 0.0f);
    EXPECT_GT(firstLeft - secondLeft, 2.0f);
    EXPECT_NEAR(static_cast<float>(inkFirst), x + firstLeft, 3.0f);
    EXPECT_NEAR(static_cast<float>(inkSecond), x + secondLeft, 3.0f);
}

// ---- The order by button and then target: the officer, his road-block
// button, then a right click on the map's squad car, which carries a road
// block. The first child measures the three clicks on the headless backend,
// the second runs them off-screen.

namespace
{

constexpr int32_t kMapSquadCar = 4201;
// the squad car's flag: it carries a road block
constexpr uint32_t kCarriesRoadBlock = 0x200000;

struct OrderPlan
{
    int officerX = 0;
    int officerY = 0;
    int buttonX = 0;
    int buttonY = 0;
    int buttonIndex = -1;
    int carX = 0;
    int carY = 0;

    std::string Script() const
    {
        std::ostringstream script;
        script << "1:" << kCentre << "," << kFirstClick << ":Move=" << officerX << ";" << officerY << ","
               << kFirstClick + 3 << ":MouseLeft," << kFirstClick + kStep << ":Move=" << buttonX << ";"
               << buttonY << "," << kFirstClick + kStep + 3 << ":MouseLeft," << kFirstClick + 2 * kStep
               << ":Move=" << carX << ";" << carY << "," << kFirstClick + 2 * kStep + 3 << ":MouseRight";
        return script.str();
    }
    bool Write(const fs::path& file) const
    {
        std::ofstream out(file);
        out << officerX << " " << officerY << " " << buttonX << " " << buttonY << " " << buttonIndex << " "
            << carX << " " << carY << "\n";
        return static_cast<bool>(out);
    }
    bool Read(const fs::path& file)
    {
        std::ifstream in(file);
        in >> officerX >> officerY >> buttonX >> buttonY >> buttonIndex >> carX >> carY;
        return static_cast<bool>(in) && buttonIndex >= 0;
    }
};

// Whether the pixel lies on one of the HUD's open dialogs (the info bar, the
// radar, the navigator, the objectives window), where a click does not reach
// the world.
bool OnHud(int px, int py)
{
    std::vector<const UIElement*> dialogs{CQorInfos::GetInstance()};
    for (QorIngame id : {QorIngame::kRadar, QorIngame::kNavigator, QorIngame::kObjectives})
        dialogs.push_back(QORInterface::GetIngameDialog(id));
    for (const UIElement* dialog : dialogs)
    {
        if (dialog == nullptr || dialog->IsSleeping())
            continue;
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        ScreenRect(dialog, x, y, w, h);
        if (px >= x && px < x + w && py >= y && py < y + h)
            return true;
    }
    return false;
}

// The screen pixel of the object, off the HUD, that both the controller's
// pick and the command bar's own pick find there; false when none of the
// heights tried gives one.
bool PixelOf(EGenericObject* object, const std::vector<float>& heights, int& px, int& py)
{
    QOR::Game* game = QOR::Game::GetInstance();
    for (float up : heights)
    {
        float x = 0.0f, y = 0.0f;
        if (!ProjectToScreen(object->GetPosition() + kit::Vector(0.0f, 0.0f, up), x, y))
            continue;
        px = static_cast<int>(std::lround(x));
        py = static_cast<int>(std::lround(y));
        if (px <= 0 || px >= kWidth || py <= 0 || py >= kHeight || OnHud(px, py))
            continue;
        EGenericObject* picked = nullptr;
        int32_t child = 0;
        kit::Vector at;
        CQorActions::Pick(static_cast<float>(px), static_cast<float>(py), &picked, &child, &at);
        if (picked == object && game->PickObjectAt(static_cast<float>(px), static_cast<float>(py)) == object)
            return true;
    }
    return false;
}

} // namespace

TEST(HudEndToEnd, AnOrderByButtonAndTargetFetchesTheRoadBlock)
{
    vxtest::TempDir dir;
    const fs::path plan = dir.Path() / "plan.txt";
    std::string errors;
    ASSERT_EQ(
        RunChild("MeasuresTheOrder", "headless", std::string("1:") + kCentre, plan, errors, "HudOrderChild"),
        0)
        << errors;
    OrderPlan measured;
    ASSERT_TRUE(measured.Read(plan));
    const int status =
        RunChild("OrdersThroughTheHud", "offscreen", measured.Script(), plan, errors, "HudOrderChild");
    if (status != 0 && vxtest::SaysOffscreenCannotStart(errors))
        return vxtest::EndWithoutOffscreen(errors);
    EXPECT_EQ(status, 0) << errors;
}

namespace
{

class HudOrderChild : public HudChild
{
protected:
    void SetUp() override
    {
        HudChild::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // the squad car where the map has it, carrying a road block; the
        // view between it and the officer, who can fetch one
        EGenericObject* car = Car();
        ASSERT_NE(car, nullptr);
        car->SetFlags(kCarriesRoadBlock);
        Officer()->AssignCommand(BLString("GetRoadBlock"), 1);
        // the nearest vehicle carrying one is not chosen for him: the button
        // arms the command and the click on the car aims it
        k7_autogetequipment.SetBool(false);
        ESceneCamera* camera = EScene::GetInstance()->GetCamera();
        const kit::Vector offset = camera->GetPosition() - camera->GetLookAtPoint();
        const kit::Vector at = (Officer()->GetPosition() + car->GetPosition()) * 0.5f;
        camera->SetPosition(kit::Vector(at.x + offset.x, at.y + offset.y, camera->GetPosition().z));
        camera->MarkChanged();
        ASSERT_LT(Frame(), kFirstClick - 20);
    }

    static EGenericObject* Car() { return EScene::GetInstance()->GetGenericObject(kMapSquadCar); }
};

} // namespace

TEST_F(HudOrderChild, MeasuresTheOrder)
{
    ASSERT_TRUE(RunToFrame(kFirstClick - 1));
    OrderPlan plan;
    // the officer's road-block button, with him selected and the info bar
    // open as it stands when the car is clicked
    ASSERT_TRUE(EScene::GetInstance()->AddToSelection(Officer(), false));
    CQorInfos* infos = CQorInfos::GetInstance();
    CQorActions* bar = CQorActions::GetInstance();
    ASSERT_NE(infos, nullptr);
    ASSERT_NE(bar, nullptr);
    infos->SetInfoObject(Officer(), true);
    ASSERT_TRUE(FramesUntil([infos] { return infos->IsOpen() && !infos->IsSliding(); }));
    const auto roadBlock = [bar]
    {
        int index = -1;
        for (const auto& entry : bar->GetListedCommands())
        {
            ++index;
            if (std::string(entry.second->GetName().GetText()) == "GetRoadBlock")
                return bar->GetState(index) == CQorActions::kStateNormal ? index : -1;
        }
        return -1;
    };
    ASSERT_TRUE(FramesUntil([&] { return roadBlock() >= 0; })) << "no enabled road-block button";
    plan.buttonIndex = roadBlock();
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    ScreenRect(bar->GetButton(plan.buttonIndex), x, y, w, h);
    plan.buttonX = static_cast<int>(std::lround(x + w * 0.5f));
    plan.buttonY = static_cast<int>(std::lround(y + h * 0.5f));

    ASSERT_TRUE(PixelOf(Officer(), {10.0f, 5.0f, 15.0f}, plan.officerX, plan.officerY))
        << "no pixel picks the officer";
    ASSERT_TRUE(PixelOf(Car(), {40.0f, 30.0f, 60.0f, 20.0f, 80.0f, 100.0f}, plan.carX, plan.carY))
        << "no pixel picks the squad car for both the controller and the command bar";
    ASSERT_TRUE(plan.Write(mPlanFile));
}

TEST_F(HudOrderChild, OrdersThroughTheHud)
{
    OrderPlan plan;
    ASSERT_TRUE(plan.Read(mPlanFile));
    CQorActions* bar = CQorActions::GetInstance();
    ASSERT_NE(bar, nullptr);
    EGenericObject* officer = Officer();
    EGenericObject* car = Car();
    ASSERT_TRUE(RunToFrame(kFirstClick - 1));
    ASSERT_TRUE(EScene::GetInstance()->GetSelection().empty());

    // 1. the officer is selected
    ASSERT_TRUE(RunToFrame(kFirstClick + kStep - 1));
    ASSERT_EQ(EScene::GetInstance()->GetSelection(), EScene::Selection{officer});
    ASSERT_EQ(officer->GetActionCount(), 0);

    // 2. his road-block button arms the command: it needs a source. The
    // ticks that run while the pressed button holds the cursor (as many as
    // the frames are slow) leave it armed
    ASSERT_TRUE(RunToFrame(kFirstClick + 2 * kStep - 1));
    ASSERT_NE(bar->GetCurrentCommand(), nullptr);
    EXPECT_EQ(std::string(bar->GetCurrentCommand()->GetName().GetText()), "GetRoadBlock");
    UIToggleButton* button = bar->GetButton(plan.buttonIndex)->AsToggleButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsChecked());
    EXPECT_EQ(officer->GetActionCount(), 0);

    // 3. the right click on the squad car issues it: the officer stays selected
    // and walks to the car to take its road block
    ASSERT_TRUE(RunToFrame(kFirstClick + 2 * kStep + 10));
    EXPECT_EQ(EScene::GetInstance()->GetSelection(), EScene::Selection{officer})
        << "the click selected the car in place of ordering the officer";
    EXPECT_EQ(bar->GetCurrentCommand(), nullptr);
    EXPECT_FALSE(button->IsChecked());
    bool fetches = false;
    for (int32_t i = 0; i < officer->GetActionCount(); ++i)
        fetches = fetches || dynamic_cast<EActionGetEquipment*>(officer->GetActionList().GetAt(i)) != nullptr;
    EXPECT_TRUE(fetches) << "the officer's actions: " << officer->GetActionCount();
    EXPECT_EQ(EScene::GetInstance()->GetSelection().size(), 1u);
    EXPECT_NE(EScene::GetInstance()->GetSelection().front(), car);
}
