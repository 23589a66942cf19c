// The editor toolkit in the real program: "-editor" in a child process,
// off-screen (headless without off-screen OpenGL here: the states are
// checked, the pictures left out). A test window with a gradient, a bitmap
// and a text is put on the desktop and dragged by the kit's mouse through a
// press on one of its children; the screenshots are measured. The
// application menu bar opens its "&Game" menu to a click of the kit's
// mouse, and the editor hears the desktop. Game mode makes no toolkit.

#include "ChildProgram.h"
#include "JpegPicture.h"
#include "editor/Editor.h"
#include "platform/kit/KitTimer.h"
#include "platform/system/SysTime.h"
#include "xgui/XGUIContainer.h"
#include "xgui/XGUIDesktop.h"
#include "xgui/XGUIFont.h"
#include "xgui/XGUIManager.h"
#include "xgui/XGUIMenu.h"
#include "xgui/XGUIMenuItem.h"
#include "xgui/XGUIMenubar.h"
#include "xgui/XGUIPainter.h"
#include "xgui/XGUIRenderer.h"
#include "xgui/XGUIToolMenuBar.h"

#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace
{

using apptest::kHeight;
using apptest::kWidth;

// The child's half in a program folder of its own; its exit status, its
// standard error and its log.
int RunToolkitChild(const std::string& filter, const std::string& backend, std::string& errors,
                    std::string& log)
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
    std::map<std::string, std::string> env = apptest::ChildRunEnv(home, backend, kWidth, kHeight, "");
    env.insert({apptest::kChildVariable, "1"});
    const int status = apptest::WaitExitWithin(
        apptest::SpawnProgram(binary.string(), env, {"--gtest_filter=" + filter}, home.Errors()),
        std::chrono::seconds(900));
    errors = vxtest::ReadFileBytes(home.Errors());
    log = vxtest::ReadFileBytes(home.dir.Path() / "data/Palomir Games/Vantorix 4100" /
                                (binary.filename().string() + ".log"));
    return status;
}

// One child test in a program of its own, off-screen when it can start
// (a second editor start in one process reads the mouse at 0, 0); the
// toolkit's start-up and shut-down lines in its log.
void RunEditorChild(const std::string& filter)
{
    std::string errors;
    std::string log;
    int status = RunToolkitChild(filter, "offscreen", errors, log);
    if (status != 0 && vxtest::SaysOffscreenCannotStart(errors))
    {
        vxtest::NoteWithoutOffscreen(errors);
        status = RunToolkitChild(filter, "headless", errors, log);
    }
    ASSERT_EQ(status, 0) << errors << "\nits log:\n" << log;
    const size_t init = log.find("Init XGUI...");
    const size_t destroy = log.find("Destroy XGUI...");
    EXPECT_NE(init, std::string::npos) << log;
    EXPECT_NE(destroy, std::string::npos) << log;
    EXPECT_LT(init, destroy);
    EXPECT_EQ(log.find("?Texture error"), std::string::npos) << log;
}

} // namespace

TEST(XGUIEditorEndToEnd, TheEditorsDesktopDrawsAWindowThatTheMouseDrags)
{
    RunEditorChild("XGUIEditorChild.DragsItsWindowByTheMouse");
}

TEST(XGUIEditorEndToEnd, TheMenuBarOpensItsMenuToTheMouse)
{
    RunEditorChild("XGUIEditorChild.TheMenuBarOpensItsGameMenuToAClickAndTheEditorHearsTheDesktop");
}

TEST(XGUIEditorEndToEnd, GameModeMakesNoToolkit)
{
    std::string errors;
    std::string log;
    ASSERT_EQ(RunToolkitChild("XGUIGameModeChild.*", "headless", errors, log), 0) << errors;
    EXPECT_EQ(log.find("Init XGUI..."), std::string::npos);
    // the shut-down runs all the same and says so
    EXPECT_NE(log.find("Destroy XGUI..."), std::string::npos);
}

// ---- The children's halves.

namespace
{

// Fills its rectangle with one colour and, when it is the grip, drags its
// window while the left button is held after a press on it.
class TestPart : public XGUIElement
{
public:
    TestPart(const XGUIRect& rect, uint32_t fill) : XGUIElement(rect, BLString("")), mFill(fill) {}

    void Draw() override
    {
        XGUIPainter& painter = *XGUIPainter::GetInstance();
        if (mFill != 0)
            painter.FillRect(mRect, mFill);
        if (!text.IsEmpty())
        {
            XGUIFont& font = XGUIDesktop::GetInstance()->GetFontA();
            font.SetColor(0xff000000u);
            font.DrawText(mRect.x + 2.0f, mRect.y + 4.0f, text);
        }
        if (checkMark)
            painter.DrawCheckMark(mRect.x, mRect.y, true, 0xffffffffu);
    }
    bool HandleInput(const XGUIEvent& event) override
    {
        if (event.type == XGUIEvent::kCharacter)
        {
            typed.push_back(static_cast<char>(event.Int1()));
            return true;
        }
        if (!grip)
            return false;
        if (event.type == XGUIEvent::kLeftDown)
        {
            mDragging = true;
            mLastX = event.Float1();
            mLastY = event.Float2();
            return true;
        }
        if (event.type == XGUIEvent::kMouseMove && mDragging)
        {
            GetParent()->MoveBy(event.Float1() - mLastX, event.Float2() - mLastY);
            mLastX = event.Float1();
            mLastY = event.Float2();
            return true;
        }
        if (event.type == XGUIEvent::kLeftUp)
        {
            mDragging = false;
            return true;
        }
        return false;
    }

    BLString text;
    bool checkMark = false;
    bool grip = false;
    std::string typed;

private:
    uint32_t mFill;
    bool mDragging = false;
    float mLastX = 0.0f;
    float mLastY = 0.0f;
};

// A window of the test: a gradient from red on the left to blue on the
// right under its children.
class TestWindow : public XGUIContainer
{
public:
    explicit TestWindow(const XGUIRect& rect) : XGUIContainer(rect, BLString("test")) {}

    void Draw() override
    {
        XGUIPainter::GetInstance()->FillGradientRect(mRect, 0xffff0000u, 0xff0000ffu, 1);
        DrawChildren();
    }
    bool HandleInput(const XGUIEvent&) override { return false; }
};

bool Red(const uint8_t* p)
{
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
}
bool Blue(const uint8_t* p)
{
    return p[2] > 200 && p[0] < 60 && p[1] < 60;
}
// the menus' light blue-grey
bool MenuColoured(const uint8_t* p)
{
    return p[0] > 110 && p[1] > 120 && p[2] > 140 && p[2] >= p[0];
}
bool Dark(const uint8_t* p)
{
    return p[0] < 80 && p[1] < 80 && p[2] < 80;
}
int CountIn(const apptest::Picture& shot, int x1, int y1, int x2, int y2, bool (*test)(const uint8_t*))
{
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            n += test(shot.At(x, y)) ? 1 : 0;
    return n;
}

class XGUIEditorChild : public apptest::SteppedChildTest
{
protected:
    XGUIEditorChild() { mMode = GameApp_cl::kModeEditor; }
};

class XGUIGameModeChild : public apptest::ChildGameTest
{
};

} // namespace

TEST_F(XGUIEditorChild, DragsItsWindowByTheMouse)
{
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    ASSERT_NE(desktop, nullptr);
    ASSERT_NE(XGUIManager::GetInstance(), nullptr);
    ASSERT_NE(XGUIRenderer::GetInstance(), nullptr);
    ASSERT_TRUE(desktop->GetFontA().IsLoaded());
    BeginSteps();

    auto* window = new TestWindow(XGUIRect{100, 100, 300, 200});
    auto* label = new TestPart(XGUIRect{20, 20, 120, 24}, 0xffffffffu);
    label->text = BLString("Vantorix toolkit text that runs on past its own clip");
    auto* mark = new TestPart(XGUIRect{200, 20, 16, 16}, 0);
    mark->checkMark = true;
    auto* grip = new TestPart(XGUIRect{20, 140, 80, 40}, 0xff00c000u);
    grip->grip = true;
    window->AddChild(label);
    window->AddChild(mark);
    window->AddChild(grip);
    desktop->AddChild(window);
    EXPECT_EQ(desktop->GetTopWindow(), window);
    ASSERT_TRUE(Frames(3));

    apptest::Picture before;
    if (mPictures)
    {
        ASSERT_TRUE(apptest::TakeScreenShot("xgui_before", before, kWidth, kHeight));
        // the gradient's corners below the children
        EXPECT_TRUE(Red(before.At(104, 294)));
        EXPECT_TRUE(Blue(before.At(395, 294)));
        EXPECT_TRUE(Red(before.At(104, 104)));
        // the text inside the label, none past its clip (the gradient there)
        EXPECT_GT(CountIn(before, 122, 122, 238, 142, Dark), 40);
        EXPECT_EQ(CountIn(before, 243, 122, 290, 142, Dark), 0);
        // the check mark's frame and field, not the missing texture's mark
        EXPECT_TRUE(Dark(before.At(300, 128)));
        const uint8_t* field = before.At(303, 122);
        EXPECT_GT(std::min({field[0], field[1], field[2]}), 200);
    }

    // "a", then shift held with "b", into the focused label: the keyboard's
    // key and character events reach it, each character once
    desktop->Activate(label);
    constexpr int32_t kA = 127;
    constexpr int32_t kB = 128;
    constexpr int32_t kShift = 64;
    const bool typed =
        PlayFrame([] { Keys().SetKeyDown(kA, true); }) && PlayFrame([] { Keys().SetKeyDown(kA, false); }) &&
        PlayFrame([] { Keys().SetKeyDown(kShift, true); }) &&
        PlayFrame([] { Keys().SetKeyDown(kB, true); }) && PlayFrame([] { Keys().SetKeyDown(kB, false); }) &&
        PlayFrame([] { Keys().SetKeyDown(kShift, false); });
    ASSERT_TRUE(typed);
    ASSERT_TRUE(Frames(3));
    EXPECT_EQ(label->typed, "aB");

    // a press on the grip, a drag with the button held, the release
    const bool fed = PlayFrame([] { Mouse().SetPosition(160.0f, 260.0f); }) &&
                     PlayFrame([] { Mouse().SetButtonDown(0, true); }) &&
                     PlayFrame([] { Mouse().SetPosition(260.0f, 280.0f); }) &&
                     PlayFrame([] { Mouse().SetPosition(360.0f, 310.0f); }) &&
                     PlayFrame([] { Mouse().SetButtonDown(0, false); }) &&
                     PlayFrame([] { Mouse().SetPosition(900.0f, 700.0f); });
    ASSERT_TRUE(fed);
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(window->GetRect()->x, 300.0f);
    EXPECT_EQ(window->GetRect()->y, 150.0f);
    EXPECT_EQ(grip->GetRect()->x, 320.0f);
    EXPECT_EQ(desktop->GetFocus(), grip);

    if (mPictures)
    {
        apptest::Picture after;
        ASSERT_TRUE(apptest::TakeScreenShot("xgui_after", after, kWidth, kHeight));
        EXPECT_TRUE(Red(after.At(304, 344)));
        EXPECT_TRUE(Blue(after.At(595, 344)));
        EXPECT_FALSE(Red(after.At(104, 104)));
        EXPECT_GT(CountIn(after, 322, 172, 438, 192, Dark), 40);
        EXPECT_EQ(CountIn(after, 443, 172, 490, 192, Dark), 0);
    }
}

TEST_F(XGUIEditorChild, TheMenuBarOpensItsGameMenuToAClickAndTheEditorHearsTheDesktop)
{
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    XGUIToolMenuBar* tools = XGUIToolMenuBar::GetInstance();
    Editor* editor = Editor::GetInstance();
    ASSERT_NE(desktop, nullptr);
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(desktop->GetListener(), editor);
    BeginSteps();
    // the toolkit's clock (the menus' fade-in) steps with the frames
    struct StepTicks
    {
        StepTicks()
        {
            sys::SetTickCountSource(
                [] { return static_cast<uint32_t>(kit::GetTimer().GetTickCount() * 1000.0); });
        }
        ~StepTicks() { sys::SetTickCountSource(nullptr); }
    } ticks;
    const int32_t heard = editor->GetDesktopFrames();
    ASSERT_TRUE(Frames(3));
    EXPECT_GE(editor->GetDesktopFrames(), heard + 3);

    // the bar over the right half of the top edge, its titles in the font
    XGUIMenubar* bar = tools->GetMenubar();
    EXPECT_EQ(bar->GetRect()->x, kWidth / 2.0f);
    EXPECT_EQ(bar->GetRect()->w, kWidth / 2.0f);
    const XGUIRect title = *bar->GetChild(0)->GetRect();
    EXPECT_GT(title.h, 10.0f);
    XGUIMenu* game = tools->GetGameMenu();
    const bool clicked = PlayFrame([&] { Mouse().SetPosition(title.x + 10.0f, title.y + 5.0f); }) &&
                         PlayFrame([] { Mouse().SetButtonDown(0, true); }) &&
                         PlayFrame([] { Mouse().SetButtonDown(0, false); });
    ASSERT_TRUE(clicked);
    ASSERT_TRUE(Frames(15));
    EXPECT_EQ(desktop->GetPopup(), game);
    const XGUIRect menu = *game->GetRect();
    EXPECT_GT(menu.y, title.y + title.h);
    if (mPictures)
    {
        apptest::Picture open;
        ASSERT_TRUE(apptest::TakeScreenShot("xgui_menu", open, kWidth, kHeight));
        // the bar's far end, the open menu's area, the quit item's text
        const int x = static_cast<int>(bar->GetRect()->x);
        EXPECT_GT(CountIn(open, kWidth - 60, 3, kWidth - 10, 12, MenuColoured), 300);
        const int mx = static_cast<int>(menu.x);
        const int my = static_cast<int>(menu.y);
        EXPECT_GT(CountIn(open, mx + 2, my + 2, mx + static_cast<int>(menu.w) - 2,
                          my + static_cast<int>(menu.h) - 2, MenuColoured),
                  static_cast<int>(menu.w * menu.h / 3.0f));
        EXPECT_GT(CountIn(open, mx + 4, my + 2, mx + 40, my + static_cast<int>(menu.h) - 2, Dark), 10);
        // nothing of the toolkit over the left half's top edge
        EXPECT_EQ(CountIn(open, 10, 3, x - 10, 12, MenuColoured), 0);
    }

    // a press on the background closes it
    const bool closed = PlayFrame([] { Mouse().SetPosition(300.0f, 500.0f); }) &&
                        PlayFrame([] { Mouse().SetButtonDown(0, true); }) &&
                        PlayFrame([] { Mouse().SetButtonDown(0, false); });
    ASSERT_TRUE(closed);
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(desktop->GetPopup(), nullptr);
    EXPECT_FALSE(game->IsVisible());
}

TEST_F(XGUIGameModeChild, HasNoToolkit)
{
    EXPECT_EQ(XGUIManager::GetInstance(), nullptr);
    EXPECT_EQ(XGUIDesktop::GetInstance(), nullptr);
    EXPECT_EQ(XGUIRenderer::GetInstance(), nullptr);
    EXPECT_EQ(XGUIToolMenuBar::GetInstance(), nullptr);
}
