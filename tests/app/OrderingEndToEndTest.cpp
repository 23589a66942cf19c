// Ordering a vehicle in the real program on the off-screen OpenGL backend,
// by clicks through the kit's input script alone: the order menu's open
// button, its police button, the squad car's row in the police browser, an
// officer's crew button in the vehicle info dialog and its order button.
// Screenshots show the browser and then the dialog at their open places;
// the order waits in the order stack with its crew.
//
// The script's pixels come from the layouts as the program places them,
// so a first child on the headless backend runs the same clicks at the
// same frames, measuring each button just before its click, and writes the
// script; a second child runs it off-screen. Each child is this test
// program in a program folder of its own. Without a usable EGL driver the
// test is skipped.

#include "BmpPicture.h"
#include "ChildProgram.h"
#include "ProgramTestHome.h"
#include "app/GameApp.h"
#include "game/controller/EOrderStack.h"
#include "game/controller/Game.h"
#include "game/scene/EScene.h"
#include "ge_baselib/CommandManager.h"
#include "gui/hud/QorOrderMenu.h"
#include "gui/hud/QorVehicleList.h"
#include "gui/hud/VehicleBrowser.h"
#include "gui/hud/VehicleInfo.h"
#include "platform/kit/KitRenderer.h"
#include "platform/system/SysFolders.h"
#include "support/OffscreenGL.h"
#include "support/VxTest.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIRenderState.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr const char* kChildVariable = "VX_ORDERING_CHILD";
constexpr const char* kPlanVariable = "VX_ORDERING_PLAN";
using apptest::kHeight;
using apptest::kWidth;
// the clicks' frames: both children are past the map's start by the first,
// and every slide has ended before the next
constexpr int64_t kFirstClick = 200;
constexpr int64_t kStep = 60;
constexpr int kClicks = 5;
constexpr int64_t ClickFrame(int click)
{
    return kFirstClick + kStep * click;
}
// what is clicked, in this order
enum Click
{
    kMenuOpen,
    kPolice,
    kRow,
    kCrew,
    kOrder,
};

// The pixels of the clicks.
struct Plan
{
    std::array<int, kClicks> x{};
    std::array<int, kClicks> y{};

    // Each click: the pointer there two frames before, the button down for
    // one frame, the pointer away two frames after.
    std::string Script() const
    {
        std::ostringstream script;
        for (int i = 0; i < kClicks; ++i)
            script << (i == 0 ? "" : ",") << ClickFrame(i) - 2 << ":Move=" << x[i] << ";" << y[i] << ","
                   << ClickFrame(i) << ":MouseLeft," << ClickFrame(i) + 2 << ":Move=2;2";
        return script.str();
    }
    bool Write(const fs::path& file) const
    {
        std::ofstream out(file);
        for (int i = 0; i < kClicks; ++i)
            out << x[i] << " " << y[i] << " ";
        return static_cast<bool>(out);
    }
    bool Read(const fs::path& file)
    {
        std::ifstream in(file);
        for (int i = 0; i < kClicks; ++i)
            in >> x[i] >> y[i];
        return static_cast<bool>(in);
    }
};

// ---- The parent's half.

// Runs the child's test of that name in a program folder of its own on the
// backend, with the input script and the plan file; its exit status and
// standard error.
int RunChild(const std::string& test, const std::string& backend, const std::string& input,
             const fs::path& plan, std::string& errors)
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
    // Both children on the program's clock of fixed frames: the browser's and
    // the info dialog's slides, which the planned clicks must meet, then end
    // at the same frame in both however busy the machine is.
    env.insert(
        {{kChildVariable, "1"}, {kPlanVariable, plan.string()}, {"VX_KIT_FRAME_MS", apptest::kFrameMs}});
    const int status = apptest::WaitExit(
        apptest::SpawnProgram(binary.string(), env, {"--gtest_filter=OrderingChild." + test}, home.Errors()));
    errors = vxtest::ReadFileBytes(home.Errors());
    return status;
}

} // namespace

TEST(OrderingEndToEnd, ClicksOrderASquadCarWithAThirdOfficerThroughBrowserAndInfoDialog)
{
    vxtest::TempDir dir;
    const fs::path plan = dir.Path() / "plan.txt";
    std::string errors;
    ASSERT_EQ(RunChild("MeasuresTheClicks", "headless", "", plan, errors), 0) << errors;
    Plan measured;
    ASSERT_TRUE(measured.Read(plan));
    const int status = RunChild("OrdersOffscreen", "offscreen", measured.Script(), plan, errors);
    if (status != 0 && vxtest::SaysOffscreenCannotStart(errors))
        return vxtest::EndWithoutOffscreen(errors);
    EXPECT_EQ(status, 0) << errors;
}

// ---- The child's half.

namespace
{

constexpr const char16_t* kSquadCar = u"mod:Prototypes/Vehicles/Police/stw.k7p";
constexpr const char16_t* kOfficer = u"mod:Prototypes/Persons/Police/officer.k7p";
constexpr int32_t kMapSquadCar = 4201;
constexpr int kFrameLimit = 3000;

void ScreenRect(const UIElement* element, float& x, float& y, float& width, float& height)
{
    UIRenderState state;
    element->GetRenderState(state);
    state.GetScreenRect(x, y, width, height);
}

using Shot = apptest::Picture;
using apptest::DecodeBmp;

// Pixels of the rectangle within `within` a channel of the colour.
int Count(const Shot& shot, int left, int top, int right, int bottom, int r, int g, int b, int within)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
        {
            const uint8_t* p = shot.At(x, y);
            count +=
                std::abs(p[0] - r) <= within && std::abs(p[1] - g) <= within && std::abs(p[2] - b) <= within
                    ? 1
                    : 0;
        }
    return count;
}

bool TakeShot(const std::string& name, Shot& shot)
{
    return apptest::TakeScreenShot(name, shot, kWidth, kHeight);
}

class OrderingChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv(kChildVariable) == nullptr)
            GTEST_SKIP() << "runs in the child that OrderingEndToEnd starts";
        ASSERT_TRUE(mApp.InitApp(GameApp_cl::kModeGame)) << mApp.GetStartupError();
        mStarted = true;
        mPlanFile = std::getenv(kPlanVariable);
        ASSERT_TRUE(CommandManager::GetInstance()->Execute("mission ordersample"));
        ASSERT_TRUE(FramesUntil([] { return EScene::GetInstance()->GetVehicle(kMapSquadCar) != nullptr; }));
        mMenu = CQorOrderMenu::GetInstance();
        mPolice = FindVehicleBrowser(BLWString(u"Police"));
        mInfo = VehicleInfo::GetInstance();
        ASSERT_TRUE(mMenu != nullptr && mPolice != nullptr && mInfo != nullptr);
        // both children reach the first click at the same frame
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

    // What each click aims at, looked up when it is its turn.
    const UIElement* Target(int click) const
    {
        switch (click)
        {
        case kMenuOpen:
            return mMenu->GetOpenButton()->AsElement();
        case kPolice:
            return mMenu->GetDepartmentButton(1)->AsElement();
        case kRow:
        {
            auto* row = dynamic_cast<UIQorVehicleListElement*>(mPolice->GetList()->GetRow(0));
            return row != nullptr ? row->GetSelectButton()->AsElement() : nullptr;
        }
        case kCrew:
            return mInfo->GetPotentialCrewButton(0)->AsElement();
        default:
            return mInfo->GetOrderButton()->AsElement();
        }
    }

    // The order the clicks leave: waiting for its destination, the squad
    // car with its two officers and a third.
    void ExpectTheOrder()
    {
        const EOrderStack& stack = QOR::Game::GetInstance()->GetOrderStack();
        ASSERT_EQ(stack.GetPendingAircraft().size(), 1u);
        const EOrder& order = stack.GetPendingAircraft().front();
        EXPECT_EQ(order.mPrototype, BLWString(kSquadCar));
        EXPECT_EQ(order.mCrew, std::vector<BLWString>(3, BLWString(kOfficer)));
        EXPECT_TRUE(QOR::Game::GetInstance()->HasPendingAircraftOrders());
    }

    GameApp_cl mApp;
    bool mStarted = false;
    fs::path mPlanFile;
    CQorOrderMenu* mMenu = nullptr;
    VehicleBrowser* mPolice = nullptr;
    VehicleInfo* mInfo = nullptr;
};

bool Settled(const CQorSlidingDialog* dialog)
{
    return dialog->IsOpen() && !dialog->IsSliding();
}

} // namespace

TEST_F(OrderingChild, MeasuresTheClicks)
{
    auto* backend = dynamic_cast<kit::HeadlessBackend*>(kit::GetRenderer().GetBackend());
    ASSERT_NE(backend, nullptr);
    Plan plan;
    std::string script;
    for (int click = 0; click < kClicks; ++click)
    {
        SCOPED_TRACE(click);
        ASSERT_TRUE(RunToFrame(ClickFrame(click) - 3));
        const UIElement* target = Target(click);
        ASSERT_NE(target, nullptr);
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        ScreenRect(target, x, y, w, h);
        plan.x[click] = static_cast<int>(std::lround(x + w * 0.5f));
        plan.y[click] = static_cast<int>(std::lround(y + h * 0.5f));
        // the script so far, from the frames that are still to come
        Plan sofar = plan;
        std::string items;
        const std::string all = sofar.Script();
        std::stringstream parts(all);
        for (std::string item; std::getline(parts, item, ',');)
            if (std::stoll(item.substr(0, item.find(':'))) > Frame())
                items += (items.empty() ? "" : ",") + item;
        ASSERT_TRUE(backend->SetInputScript(items));
    }
    ASSERT_TRUE(RunToFrame(ClickFrame(kOrder) + 10));
    ExpectTheOrder();
    ASSERT_TRUE(plan.Write(mPlanFile));
}

TEST_F(OrderingChild, OrdersOffscreen)
{
    ASSERT_TRUE(RunToFrame(kFirstClick - 3));
    ASSERT_FALSE(mPolice->IsOpen());
    Shot before;
    ASSERT_TRUE(TakeShot("before", before));

    // the police browser at its open place, (0, 0) and 180 x 500; its left
    // margin beside the list shows its background
    ASSERT_TRUE(RunToFrame(ClickFrame(kRow) - 3));
    ASSERT_TRUE(Settled(mPolice));
    ASSERT_FALSE(mInfo->IsOpen());
    Shot browser;
    ASSERT_TRUE(TakeShot("browser", browser));
    const int margin = 4 * 190;
    EXPECT_GT(Count(browser, 5, 240, 9, 430, 36, 40, 48, 30), margin * 9 / 10);
    EXPECT_LT(Count(before, 5, 240, 9, 430, 36, 40, 48, 30), margin / 2);

    // the info dialog at its open place, beside the browser's list: its
    // background right of the browser and its green order button
    ASSERT_TRUE(RunToFrame(ClickFrame(kCrew) - 3));
    ASSERT_TRUE(Settled(mInfo));
    EXPECT_EQ(mInfo->GetActiveCrewCount(), 2);
    Shot info;
    ASSERT_TRUE(TakeShot("info", info));
    const int panel = 30 * 40;
    EXPECT_GT(Count(info, 540, 300, 570, 340, 48, 52, 60, 30), panel * 9 / 10);
    EXPECT_LT(Count(browser, 540, 300, 570, 340, 48, 52, 60, 30), panel / 2);
    // (the button's picture at its left top, unscaled)
    EXPECT_GT(Count(info, 452, 412, 478, 438, 40, 160, 60, 30), 26 * 26 * 9 / 10);
    EXPECT_EQ(Count(browser, 452, 412, 478, 438, 40, 160, 60, 30), 0);
    // the browser still stands in front of the dialog's free left part
    EXPECT_GT(Count(info, 5, 240, 9, 430, 36, 40, 48, 30), margin * 9 / 10);

    ASSERT_TRUE(RunToFrame(ClickFrame(kOrder) - 3));
    EXPECT_EQ(mInfo->GetActiveCrewCount(), 3);
    ASSERT_TRUE(RunToFrame(ClickFrame(kOrder) + 10));
    ExpectTheOrder();
}
