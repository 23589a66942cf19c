// The tutorial's guidance and the small HUD windows in the real program on
// the off-screen OpenGL backend, played only through the kit's keys and
// mouse on the tutorial's sample training ground.
//
// The tutorial (campaign mission 20): the loading page's Return starts it;
// after the intro flight the instruction line stands at half the width
// less 310; the welcome notice follows, centred, and its OK (a mouse click)
// answers it, upon which the next instruction shows. The tutorial keeps
// its mission in cut-scene mode from its start, and the base window's key
// works only while the game is played outside cut-scenes: in the tutorial
// Tab leaves the base window closed.
//
// The same ground as a plain game (a copy of the map under a name of its
// own in the child's program folder): Tab pulls the base window down and
// Tab again puts it back; the numeric keypad's speed keys fade the game
// speed window in with the picture of the speed, the normal speed's
// picture leaving by itself; a click on the fire engine fills the info bar,
// whose help button opens the help text window with the vehicle's texts
// and picture, and its back button closes it.
//
// Every click and key is put into the kit's input script when its step
// comes, and each step waits for its effect, so no step depends on how many
// frames another took. Screenshots measure the windows where the element
// tree puts them. Without a usable EGL driver the same steps run on the
// headless backend without the pictures.

#include "BmpPicture.h"
#include "ChildProgram.h"
#include "ProgramTestHome.h"
#include "ScreenRect.h"
#include "app/GameApp.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/CommandManager.h"
#include "gui/front/QorLoadingPage.h"
#include "gui/hud/HelptextWindow.h"
#include "gui/hud/QorBaseWindow.h"
#include "gui/hud/QorGameSpeedWindow.h"
#include "gui/hud/QorInfos.h"
#include "gui/hud/QorObjectives.h"
#include "gui/hud/QorTutorialInstruction.h"
#include "gui/hud/QorTutorialNotice.h"
#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitRenderer.h"
#include "platform/system/SysFolders.h"
#include "render/BitmapManager.h"
#include "support/NarrowText.h"
#include "support/OffscreenGL.h"
#include "support/VxTest.h"
#include "ui/UIRenderState.h"
#include "ui/UISelectable.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace
{

namespace fs = std::filesystem;

using apptest::kHeight;
using apptest::kWidth;
// the tutorial's sample ground, and the name under which the child's
// program folder also holds it as a plain map
constexpr const char* kTutorialMap = "data/maps/samples/tutorial.k7m";
constexpr const char* kPlainMapName = "tutorialground";

// Runs the child's test of that name in a program folder of its own on the
// backend; its exit status and standard error.
int RunChild(const std::string& test, const std::string& backend, std::string& errors)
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
    std::error_code error;
    fs::copy_file(program / kTutorialMap, program / "data/maps" / (std::string(kPlainMapName) + ".k7m"),
                  error);
    if (error)
    {
        ADD_FAILURE() << "no plain copy of the tutorial's map: " << error.message();
        return -1;
    }
    std::map<std::string, std::string> env = apptest::ChildRunEnv(home, backend, kWidth, kHeight, "");
    // on the program's clock of a frame for each of the game's ticks: the
    // opening flight takes its frames, not seconds of the machine's clock
    // spent drawing
    env.insert({{apptest::kChildVariable, "1"}, {"VX_KIT_FRAME_MS", apptest::kSceneFrameMs}});
    const int status = apptest::WaitExitWithin(
        apptest::SpawnProgram(binary.string(), env, {"--gtest_filter=TutorialHudChild." + test},
                              home.Errors()),
        std::chrono::seconds(900));
    errors = vxtest::ReadFileBytes(home.Errors());
    return status;
}

// The child off-screen, or on the headless backend without the pictures
// when there is no off-screen OpenGL here.
void RunChildWithPictures(const std::string& test)
{
    std::string errors;
    int status = RunChild(test, "offscreen", errors);
    if (status != 0 && vxtest::SaysOffscreenCannotStart(errors))
    {
        vxtest::NoteWithoutOffscreen(errors);
        status = RunChild(test, "headless", errors);
    }
    EXPECT_EQ(status, 0) << errors;
}

} // namespace

TEST(TutorialHudEndToEnd, TheTutorialShowsItsInstructionAndNoticeAndOkGoesOn)
{
    RunChildWithPictures("PlaysTheTutorialsStart");
}

TEST(TutorialHudEndToEnd, CancelOnTheNoticeLeavesForTheFirstMission)
{
    RunChildWithPictures("CancelsTheNotice");
}

TEST(TutorialHudEndToEnd, KeysAndClicksOpenTheBaseHelpAndSpeedWindowsOnTheGround)
{
    RunChildWithPictures("OpensTheHudWindowsOnThePlainGround");
}

// ---- The child's half.

namespace
{

// frames for a wait on the game's clock (the tutorial's timers, the speed
// picture's ten seconds): on a fast machine a frame takes only a little of
// it; a hang ends at the parent's bound
constexpr int kClockLimit = 200000;
// frames a key or click may take to have its effect
constexpr int kHudStepLimit = 3000;
// where the pointer rests between clicks: over the world in the lower left,
// clear of every window the run looks at
constexpr int kRestX = 40;
constexpr int kRestY = kHeight - 300;

using Shot = apptest::Picture;

using apptest::Rect;
using apptest::ScreenRect;

// The pixels of the rectangle (shrunk by `inset` on each side) that pass
// the test, and how many the rectangle has on the screen.
int CountIn(const Shot& shot, const Rect& rect, int inset, const std::function<bool(const uint8_t*)>& test,
            int* area = nullptr)
{
    int count = 0;
    int all = 0;
    const int left = std::max(0, static_cast<int>(std::ceil(rect.x)) + inset);
    const int top = std::max(0, static_cast<int>(std::ceil(rect.y)) + inset);
    const int right = std::min(shot.width, static_cast<int>(rect.x + rect.width) - inset);
    const int bottom = std::min(shot.height, static_cast<int>(rect.y + rect.height) - inset);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
        {
            ++all;
            count += test(shot.At(x, y)) ? 1 : 0;
        }
    if (area != nullptr)
        *area = all;
    return count;
}

bool Near(const uint8_t* p, int r, int g, int b, int within)
{
    return std::abs(p[0] - r) <= within && std::abs(p[1] - g) <= within && std::abs(p[2] - b) <= within;
}

// The share of the rectangle's pixels on the screen (shrunk by 2) in the
// layouts' black panels.
float BlackShare(const Shot& shot, const Rect& rect)
{
    int area = 0;
    const int black = CountIn(
        shot, rect, 2,
        [](const uint8_t* p) {
            return std::max({p[0], p[1], p[2]}) < 12;
        },
        &area);
    return area > 0 ? static_cast<float>(black) / static_cast<float>(area) : 0.0f;
}

// The letters of the layouts' texts: light grey to white strokes (the small
// font's are blended into the black) with the panel's black close on both
// sides, across or along. The sunlit world has light grey too (white
// vehicles, grey bodies), but in faces wider than a stroke.
int LettersIn(const Shot& shot, const Rect& rect)
{
    const auto light = [](const uint8_t* p)
    {
        const int low = std::min({p[0], p[1], p[2]});
        return low > 100 && std::max({p[0], p[1], p[2]}) - low <= 40;
    };
    const auto panel = [&shot](int x, int y)
    {
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
            return false;
        const uint8_t* p = shot.At(x, y);
        return std::max({p[0], p[1], p[2]}) < 12;
    };
    // the panel's black within three pixels one way and the other
    const auto between = [&panel](int x, int y, int dx, int dy)
    {
        bool before = false, after = false;
        for (int d = 1; d <= 3; ++d)
        {
            before = before || panel(x - d * dx, y - d * dy);
            after = after || panel(x + d * dx, y + d * dy);
        }
        return before && after;
    };
    int count = 0;
    const int left = std::max(0, static_cast<int>(std::ceil(rect.x)));
    const int top = std::max(0, static_cast<int>(std::ceil(rect.y)));
    const int right = std::min(shot.width, static_cast<int>(rect.x + rect.width));
    const int bottom = std::min(shot.height, static_cast<int>(rect.y + rect.height));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += light(shot.At(x, y)) && (between(x, y, 1, 0) || between(x, y, 0, 1)) ? 1 : 0;
    return count;
}

// The speed pictures' yellow (255, 220, 40): the box around it in the
// rectangle; an empty box without any.
Rect YellowBox(const Shot& shot, const Rect& within)
{
    int left = shot.width, top = shot.height, right = -1, bottom = -1;
    const int x0 = std::max(0, static_cast<int>(within.x));
    const int y0 = std::max(0, static_cast<int>(within.y));
    const int x1 = std::min(shot.width, static_cast<int>(within.x + within.width));
    const int y1 = std::min(shot.height, static_cast<int>(within.y + within.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const uint8_t* p = shot.At(x, y);
            if (p[0] > 230 && std::abs(p[1] - 220) <= 20 && p[2] < 90)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    if (right < 0)
        return Rect{};
    return Rect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
                static_cast<float>(bottom - top + 1)};
}

// The box of the opaque pixels of an uncompressed 32-bit DDS picture of the
// program's data, in the picture's pixels; an empty box when it cannot be
// read.
Rect OpaqueBox(const std::string& dataFile)
{
    const std::string bytes = vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data" / dataFile);
    const auto word = [&](size_t at)
    {
        uint32_t value = 0;
        for (int k = 0; k < 4; ++k)
            value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + k])) << (8 * k);
        return value;
    };
    constexpr size_t kHeader = 128;
    if (bytes.size() < kHeader || bytes.compare(0, 4, "DDS ") != 0 || word(88) != 32)
        return Rect{};
    const int height = static_cast<int>(word(12));
    const int width = static_cast<int>(word(16));
    if (bytes.size() < kHeader + static_cast<size_t>(width) * height * 4)
        return Rect{};
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (bytes[kHeader + (static_cast<size_t>(y) * width + x) * 4 + 3] != 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return Rect{};
    return Rect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
                static_cast<float>(bottom - top + 1)};
}

using vxtest::Narrow;

std::string BitmapName(const UIStaticBitmap* bitmap)
{
    return bitmap != nullptr && bitmap->GetBitmap() != nullptr ? Narrow(bitmap->GetBitmap()->GetName())
                                                               : std::string();
}

class TutorialHudChild : public apptest::ScriptedChildTest
{
protected:
    TutorialHudChild()
    {
        mStepLimit = kHudStepLimit;
        mSkipWithoutOffscreen = false;
        mRestX = kRestX;
        mRestY = kRestY;
    }

    // The screenshot of the last shown frame; nothing (and true) on the
    // headless backend.
    bool TakeShot(const std::string& name, Shot& shot)
    {
        if (!mPictures)
            return true;
        return apptest::TakeScreenShot(name, shot, kWidth, kHeight);
    }

    static EMission* Mission()
    {
        QOR::Game* game = QOR::Game::GetInstance();
        return game != nullptr ? game->GetMission() : nullptr;
    }
};

} // namespace

TEST_F(TutorialHudChild, PlaysTheTutorialsStart)
{
    CQorTutorialInstruction& instruction = CQorTutorialInstruction::Get();
    CQorTutorialNotice* notice = CQorTutorialNotice::GetInstance();
    CQorBaseWindow* base = CQorBaseWindow::GetInstance();
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(base, nullptr);

    // 1. the tutorial loads behind its loading page; Return starts it
    ASSERT_TRUE(CommandManager::GetInstance()->Execute("mission 20"));
    ASSERT_TRUE(FramesUntil([] { return CQorLoadingPage::IsShown(); }));
    ASSERT_NE(Mission(), nullptr);
    ASSERT_EQ(Mission()->GetMissionNumber(), CQorTutorialInstruction::kTutorialMission);
    ASSERT_TRUE(Key("Return", [] { return !CQorLoadingPage::IsShown(); }));
    ASSERT_TRUE(Frames(3));
    EXPECT_FALSE(instruction.IsAttached()) << "the intro shows no instruction";

    // 2. after the intro flight the first instruction: at half the width
    // less 310 and the layout's top, as high as its text and 20
    ASSERT_TRUE(
        FramesUntil([&] { return instruction.IsAttached() && instruction.IsPending(); }, kClockLimit));
    ASSERT_TRUE(Frames(3));
    ASSERT_NE(instruction.GetText(), nullptr);
    EXPECT_EQ(Narrow(instruction.GetText()->GetTextId()), "SUPERV_TUTORIAL_01");
    const Rect line = ScreenRect(&instruction);
    EXPECT_FLOAT_EQ(line.x, kWidth * 0.5f - 310.0f);
    EXPECT_FLOAT_EQ(line.y, 120.0f);
    EXPECT_FLOAT_EQ(line.height, instruction.GetText()->GetTextHeight() + 20.0f);
    Shot first;
    ASSERT_TRUE(TakeShot("instruction", first));
    if (mPictures)
    {
        // its black box with light letters
        EXPECT_GT(BlackShare(first, line), 0.8f);
        EXPECT_GT(LettersIn(first, line), 30);
        // the box begins where it is placed: the column left of it is not
        // the box's black
        const Rect left{line.x - 6.0f, line.y + 4.0f, 4.0f, line.height - 8.0f};
        EXPECT_LT(BlackShare(first, left), 0.5f);
    }

    // 3. the welcome notice: the instruction goes, the notice's box stands
    // centred with its question
    ASSERT_TRUE(FramesUntil([&] { return notice->IsAttached(); }, kClockLimit));
    ASSERT_TRUE(Frames(3));
    EXPECT_FALSE(instruction.IsAttached());
    EXPECT_FALSE(notice->IsAnswered());
    UIElement* box = FindChildAs<UIElement>(*notice, "TutorialNotice");
    ASSERT_NE(box, nullptr);
    const Rect question = ScreenRect(box);
    EXPECT_FLOAT_EQ(question.x, (kWidth - question.width) * 0.5f);
    EXPECT_FLOAT_EQ(question.y, (kHeight - question.height) * 0.5f);
    const Rect text = ScreenRect(FindChildAs<UIElement>(*notice, "textMessage"));
    Shot asked;
    ASSERT_TRUE(TakeShot("notice", asked));
    if (mPictures)
    {
        EXPECT_GT(BlackShare(asked, question), 0.6f);
        EXPECT_GT(LettersIn(asked, text), 50);
        EXPECT_EQ(LettersIn(first, text), 0);
        // the instruction's box has gone from its place
        EXPECT_LT(BlackShare(asked, line), 0.5f);
        EXPECT_EQ(LettersIn(asked, line), 0);
        // OK and Cancel drawn over the box's black
        EXPECT_LT(BlackShare(asked, ScreenRect(notice->GetOkButton())), 0.3f);
        EXPECT_LT(BlackShare(asked, ScreenRect(notice->GetCancelButton())), 0.3f);
    }

    // 4. OK answers the notice; the next instruction shows in its place
    ASSERT_TRUE(Click(notice->GetOkButton(), [&] { return !notice->IsAttached(); }));
    EXPECT_TRUE(notice->IsAnswered());
    EXPECT_TRUE(notice->GetResult());
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            return instruction.IsAttached() && instruction.GetText() != nullptr &&
                   Narrow(instruction.GetText()->GetTextId()) == "SUPERV_TUTORIAL_02";
        },
        kHudStepLimit));
    ASSERT_TRUE(Frames(3));
    Shot answered;
    ASSERT_TRUE(TakeShot("answered", answered));
    if (mPictures)
    {
        EXPECT_EQ(LettersIn(answered, text), 0) << "the notice's question is still on the screen";
        EXPECT_GT(BlackShare(answered, ScreenRect(&instruction)), 0.8f);
        EXPECT_GT(LettersIn(answered, ScreenRect(&instruction)), 30);
    }

    // 5. the tutorial stays in cut-scene mode: the base window's key does
    // not pull the window down
    ASSERT_TRUE(Mission()->IsCutsceneMode());
    Input({{0, "Tab"}});
    ASSERT_TRUE(Frames(30));
    EXPECT_EQ(base->GetState(), CQorBaseWindow::kClosed);
    EXPECT_FLOAT_EQ(base->GetHeight(), CQorBaseWindow::kClosedHeight);
    EXPECT_FALSE(base->IsSlidingNow());
}

// Cancel on the welcome notice ends the training and starts campaign
// mission 1: its loading page comes up by itself.
TEST_F(TutorialHudChild, CancelsTheNotice)
{
    CQorTutorialNotice* notice = CQorTutorialNotice::GetInstance();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(CommandManager::GetInstance()->Execute("mission 20"));
    ASSERT_TRUE(FramesUntil([] { return CQorLoadingPage::IsShown(); }));
    ASSERT_TRUE(Key("Return", [] { return !CQorLoadingPage::IsShown(); }));
    ASSERT_TRUE(FramesUntil([&] { return notice->IsAttached(); }, kClockLimit));
    ASSERT_TRUE(Frames(3));

    ASSERT_TRUE(Click(notice->GetCancelButton(), [&] { return !notice->IsAttached(); }));
    EXPECT_TRUE(notice->IsAnswered());
    EXPECT_FALSE(notice->GetResult());
    ASSERT_TRUE(FramesUntil(
        [] {
            return Mission() != nullptr &&
                   Mission()->GetMissionNumber() == CQorTutorialNotice::kFollowingMission;
        },
        kHudStepLimit))
        << "no mission after Cancel: " << (Mission() != nullptr ? Mission()->GetMissionNumber() : -1);
    EXPECT_TRUE(CQorLoadingPage::IsShown());
}

namespace
{

// The fire engine of the training ground.
EVehicle* FireEngine()
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->FindVehicleByName("Fire_Car") : nullptr;
}

} // namespace

TEST_F(TutorialHudChild, OpensTheHudWindowsOnThePlainGround)
{
    ASSERT_TRUE(CommandManager::GetInstance()->Execute((std::string("mission ") + kPlainMapName).c_str()));
    ASSERT_TRUE(FramesUntil([] { return FireEngine() != nullptr; }));
    ASSERT_TRUE(Frames(5));
    ASSERT_NE(Mission(), nullptr);
    ASSERT_FALSE(Mission()->IsCutsceneMode());
    CQorBaseWindow* base = CQorBaseWindow::GetInstance();
    ASSERT_NE(base, nullptr);

    // 1. the objectives window, which the mission's HUD opens over the
    // base window's place, closed by its button
    CQorObjectives* objectives = CQorObjectives::GetInstance();
    ASSERT_NE(objectives, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return objectives->IsOpen() && !objectives->IsSliding(); }));
    ASSERT_TRUE(Click(FindChildAs<UIElement>(*objectives, "btnClose"),
                      [&] { return !objectives->IsOpen() && !objectives->IsSliding(); }));
    ASSERT_TRUE(Frames(3));

    // 2. Tab pulls the base window down; its black panel then covers the
    // top of the screen, 676 wide and centred
    const Rect panel{(kWidth - 676.0f) * 0.5f, 0.0f, 676.0f, 200.0f};
    const Rect upper{panel.x, 20.0f, panel.width, 160.0f};
    Shot closed;
    ASSERT_TRUE(TakeShot("base-closed", closed));
    ASSERT_EQ(base->GetState(), CQorBaseWindow::kClosed);
    ASSERT_TRUE(
        Key("Tab", [&] { return base->GetState() == CQorBaseWindow::kOpen && !base->IsSlidingNow(); }));
    ASSERT_TRUE(Frames(3));
    EXPECT_FLOAT_EQ(base->GetHeight(), CQorBaseWindow::kOpenHeight);
    EXPECT_EQ(base->GetOpenMode(), 2);
    const Rect shown = ScreenRect(base);
    EXPECT_FLOAT_EQ(shown.x, panel.x);
    EXPECT_FLOAT_EQ(shown.y, 0.0f);
    Shot open;
    ASSERT_TRUE(TakeShot("base-open", open));
    if (mPictures)
    {
        EXPECT_GT(BlackShare(open, upper), 0.7f);
        EXPECT_LT(BlackShare(closed, upper), 0.3f);
    }
    // Tab again: back up
    ASSERT_TRUE(
        Key("Tab", [&] { return base->GetState() == CQorBaseWindow::kClosed && !base->IsSlidingNow(); }));
    ASSERT_TRUE(Frames(3));
    EXPECT_FLOAT_EQ(base->GetHeight(), CQorBaseWindow::kClosedHeight);
    Shot again;
    ASSERT_TRUE(TakeShot("base-again", again));
    if (mPictures)
    {
        EXPECT_LT(BlackShare(again, upper), 0.3f);
    }

    // 3. the speed keys: each faster speed fades its picture in at the
    // size of its texture; the normal speed's picture leaves by itself
    CQorGameSpeedWindow* speed = CQorGameSpeedWindow::GetInstance();
    ASSERT_NE(speed, nullptr);
    EXPECT_FALSE(speed->IsOpen());
    const Rect around{ScreenRect(speed).x - 40.0f, ScreenRect(speed).y - 40.0f, 160.0f, 160.0f};
    struct SpeedStep
    {
        const char* key;
        int speed;
        const char* picture;
        float size;
    };
    const SpeedStep steps[] = {
        {"NP2", 2, "gui/GameSpeedWindow/speed1.dds", 48.0f},
        {"NP3", 3, "gui/GameSpeedWindow/speed2.dds", 64.0f},
        {"NP1", 1, "gui/GameSpeedWindow/speed0.dds", 32.0f},
    };
    for (const SpeedStep& step : steps)
    {
        SCOPED_TRACE(step.key);
        ASSERT_TRUE(Key(
            step.key, [&]
            { return speed->GetLastShownSpeed() == step.speed && speed->IsOpen() && !speed->IsSliding(); }));
        ASSERT_TRUE(Frames(3));
        EXPECT_EQ(BitmapName(speed->GetIcon()), std::string("base:") + step.picture);
        const Rect icon = ScreenRect(speed->GetIcon());
        EXPECT_FLOAT_EQ(icon.width, step.size);
        EXPECT_FLOAT_EQ(icon.height, step.size);
        Shot shot;
        ASSERT_TRUE(TakeShot(std::string("speed-") + step.key, shot));
        if (mPictures)
        {
            // the picture's yellow where the texture has it, drawn at the
            // texture's size at the icon's place (its blended edges may lie
            // a pixel in)
            const Rect drawn = OpaqueBox(step.picture);
            ASSERT_GT(drawn.width, 0.0f);
            const Rect yellow = YellowBox(shot, around);
            EXPECT_NEAR(yellow.x, icon.x + drawn.x, 1.5f);
            EXPECT_NEAR(yellow.y, icon.y + drawn.y, 1.5f);
            EXPECT_NEAR(yellow.width, drawn.width, 2.5f);
            EXPECT_NEAR(yellow.height, drawn.height, 2.5f);
        }
    }
    // the normal speed's picture fades out after its ten seconds
    EXPECT_GT(speed->GetCountdown(), 0.0f);
    ASSERT_TRUE(FramesUntil([&] { return !speed->IsOpen() && !speed->IsSliding(); }, kClockLimit));
    ASSERT_TRUE(Frames(3));
    Shot gone;
    ASSERT_TRUE(TakeShot("speed-gone", gone));
    if (mPictures)
    {
        EXPECT_EQ(YellowBox(gone, around).width, 0.0f);
    }

    // 4. a click on the fire engine fills the info bar; its help button
    // opens the help text window for the vehicle
    EVehicle* engine = FireEngine();
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(engine->IsCommandable());
    ESceneCamera* camera = EScene::GetInstance()->GetCamera();
    ASSERT_NE(camera, nullptr);
    const kit::Vector offset = camera->GetPosition() - camera->GetLookAtPoint();
    const kit::Vector at = engine->GetPosition();
    camera->SetPosition(kit::Vector(at.x + offset.x, at.y + offset.y, camera->GetPosition().z));
    camera->MarkChanged();
    ASSERT_TRUE(Frames(3));
    QOR::Game* game = QOR::Game::GetInstance();
    int pickX = -1, pickY = -1;
    for (float up : {100.0f, 150.0f, 50.0f, 200.0f, 20.0f})
    {
        float x = 0.0f, y = 0.0f;
        if (!ProjectToScreen(engine->GetPosition() + kit::Vector(0.0f, 0.0f, up), x, y))
            continue;
        if (game->PickObjectAt(x, y) == engine)
        {
            pickX = static_cast<int>(std::lround(x));
            pickY = static_cast<int>(std::lround(y));
            break;
        }
    }
    ASSERT_GE(pickX, 0) << "no pixel picks the fire engine";
    CQorInfos* infos = CQorInfos::GetInstance();
    ASSERT_NE(infos, nullptr);
    ASSERT_TRUE(
        ClickAt(pickX, pickY,
                [&] { return infos->GetInfoObject() == engine && infos->IsOpen() && !infos->IsSliding(); }));
    ASSERT_EQ(EScene::GetInstance()->GetSelection(), EScene::Selection{engine});
    auto* help = FindChildAs<UIElement>(*infos, "btnHelp");
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->AsSelectable(), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return !help->AsSelectable()->IsDisabled(); }, kHudStepLimit));
    HelptextWindow* window = HelptextWindow::GetInstance();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->IsOpen());
    Shot before;
    ASSERT_TRUE(TakeShot("help-before", before));
    ASSERT_TRUE(Click(help, [&] { return window->IsOpen() && !window->IsSliding(); }));
    ASSERT_TRUE(Frames(3));
    // the vehicle's name, its purpose on the first page, its picture
    EXPECT_FALSE(window->GetVehicleEntry().name.IsEmpty());
    EXPECT_FALSE(window->GetPurposeLines().empty());
    EXPECT_EQ(window->GetPage(), 0);
    auto* picture = FindChildAs<UIStaticBitmap>(*window, "vehiclePic");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->IsSleeping());
    EXPECT_EQ(BitmapName(picture), "mod:Units/Vehicles/Fire Department/TLF/info.dds");
    UIElement* dialog = FindChildAs<UIElement>(*window, "helptextdialog");
    ASSERT_NE(dialog, nullptr);
    const Rect page = ScreenRect(dialog);
    EXPECT_FLOAT_EQ(page.x, (kWidth - page.width) * 0.5f);
    EXPECT_FLOAT_EQ(page.y, (kHeight - page.height) * 0.5f);
    const Rect description = ScreenRect(window->GetText("unitdescription"));
    const Rect name = ScreenRect(window->GetText("unithelpunitname"));
    Shot opened;
    ASSERT_TRUE(TakeShot("help-open", opened));
    if (mPictures)
    {
        EXPECT_GT(LettersIn(opened, description), 100);
        EXPECT_GT(LettersIn(opened, name), 20);
        EXPECT_EQ(LettersIn(before, description), 0);
        // the back button drawn over the window's black
        EXPECT_LT(BlackShare(opened, ScreenRect(window->GetButton("btnBack"))), 0.3f);
        // the unit's info picture: its red body
        const Rect shownPicture = ScreenRect(picture);
        EXPECT_GT(CountIn(opened, shownPicture, 0, [](const uint8_t* p) { return Near(p, 200, 30, 30, 12); }),
                  static_cast<int>(shownPicture.width * shownPicture.height) / 4);
    }

    // 5. its back button closes it again
    ASSERT_TRUE(
        Click(window->GetButton("btnBack"), [&] { return !window->IsOpen() && !window->IsSliding(); }));
    ASSERT_TRUE(Frames(3));
    Shot closedHelp;
    ASSERT_TRUE(TakeShot("help-closed", closedHelp));
    if (mPictures)
    {
        EXPECT_EQ(LettersIn(closedHelp, description), 0);
    }
}
