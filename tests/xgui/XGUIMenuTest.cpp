// The menus and the toolkit's application menu bar, played by the kit's
// mouse and keyboard: titles that open their menus, items chosen by a
// click, by enter and by their hotkeys, menus that keep on the screen, and
// the frame hooks that run only while the menu bar exists.

#include "xgui/XGUIMenu.h"
#include "XGUIDesktopFixture.h"
#include "gui/front/QorAppServices.h"
#include "xgui/XGUIKeys.h"
#include "xgui/XGUIMenuIconItem.h"
#include "xgui/XGUIMenuItem.h"
#include "xgui/XGUIMenubar.h"
#include "xgui/XGUIToolMenuBar.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using xguitest::KitKeys;
using xguitest::KitMouse;
using xguitest::RecordingListener;

namespace
{

constexpr int32_t kCtrl = 66;
constexpr int32_t kAlt = 68;
constexpr int32_t kDown = 91;
constexpr int32_t kEnter = 75;
constexpr int32_t kKeyG = 133;
constexpr int32_t kKeyQ = 143;
constexpr int32_t kKeyS = 145;

class XGUIMenuTest : public xguitest::XGUIDesktopTest
{
protected:
    void SetUp() override
    {
        XGUIDesktopTest::SetUp();
        GetQorAppServices().requestQuit = [this] { ++quits; };
        mBar = XGUIToolMenuBar::GetInstance();
        ASSERT_NE(mBar, nullptr);
    }
    void TearDown() override
    {
        GetQorAppServices().requestQuit = nullptr;
        XGUIDesktopTest::TearDown();
    }

    void ClickOn(XGUIElement* element)
    {
        const XGUIRect& r = *element->GetRect();
        ClickAt(r.x + r.w / 2.0f, r.y + r.h / 2.0f);
    }
    void Chord(int32_t modifier, int32_t key)
    {
        Key(modifier, true);
        Tap(key);
        Key(modifier, false);
    }
    XGUIMenuItem* GameTitle() const { return static_cast<XGUIMenuItem*>(mBar->GetMenubar()->GetChild(0)); }
    XGUIMenuItem* ToolsTitle() const { return static_cast<XGUIMenuItem*>(mBar->GetMenubar()->GetChild(1)); }

    XGUIToolMenuBar* mBar = nullptr;
    int quits = 0;
};

} // namespace

TEST_F(XGUIMenuTest, TheToolMenuBarHangsOverTheRightHalfWithGameAndTools)
{
    XGUIMenubar* bar = mBar->GetMenubar();
    EXPECT_EQ(mDesktop->GetAttached(), bar);
    EXPECT_EQ(bar->GetParent(), mDesktop);
    const float half = mDesktop->GetRect()->w / 2.0f;
    EXPECT_EQ(bar->GetRect()->x, half);
    EXPECT_EQ(bar->GetRect()->x + bar->GetRect()->w, mDesktop->GetRect()->w);
    EXPECT_EQ(bar->GetRect()->y, 0.0f);
    ASSERT_NE(GameTitle(), nullptr);
    ASSERT_NE(ToolsTitle(), nullptr);
    EXPECT_EQ(*GameTitle()->GetText(), ">Game");
    EXPECT_EQ(*ToolsTitle()->GetText(), ">Tools");
    // alt and the marked letter open a bar menu; the title itself has no
    // accelerator
    EXPECT_EQ(GameTitle()->GetHotkey(), 0x40000 + kKeyG);
    EXPECT_EQ(GameTitle()->GetAccelerator(), 0);
    EXPECT_EQ(ToolsTitle()->GetRect()->x, GameTitle()->GetRect()->x + GameTitle()->GetRect()->w);
    XGUIMenuItem* quit = mBar->GetQuitItem();
    EXPECT_EQ(*quit->GetText(), ">Quit");
    EXPECT_EQ(quit->GetAccelerator(), kKeyQ);
    EXPECT_EQ(quit->GetHotkey(), 0x20000 + kKeyQ);
    EXPECT_EQ(mBar->GetGameMenu()->GetOwnerItem(), GameTitle());
    EXPECT_FALSE(mBar->GetGameMenu()->IsVisible());
}

TEST_F(XGUIMenuTest, AClickOnATitleOpensItsMenuAndTheNextTitleTakesOverWithoutAClick)
{
    ClickOn(GameTitle());
    XGUIMenu* game = mBar->GetGameMenu();
    EXPECT_EQ(mDesktop->GetPopup(), game);
    EXPECT_TRUE(game->IsShown());
    EXPECT_EQ(mDesktop->GetFocus(), game);
    EXPECT_EQ(GameTitle()->GetHighlight(), XGUIMenuItem::kOpen);
    // below its title
    EXPECT_GT(game->GetRect()->y, GameTitle()->GetRect()->y + GameTitle()->GetRect()->h);
    EXPECT_EQ(game->GetRect()->x, GameTitle()->GetRect()->x);

    const XGUIRect& tools = *ToolsTitle()->GetRect();
    MoveTo(tools.x + tools.w / 2.0f, tools.y + tools.h / 2.0f);
    EXPECT_EQ(mDesktop->GetPopup(), mBar->GetToolsMenu());
    EXPECT_FALSE(game->IsVisible());
    EXPECT_EQ(GameTitle()->GetHighlight(), XGUIMenuItem::kNormal);
    EXPECT_EQ(ToolsTitle()->GetHighlight(), XGUIMenuItem::kOpen);

    // a press anywhere else closes it
    ClickAt(100, 400);
    EXPECT_EQ(mDesktop->GetPopup(), nullptr);
    EXPECT_EQ(quits, 0);
}

TEST_F(XGUIMenuTest, QuitIsChosenByAClickByEnterOrByItsHotkey)
{
    struct Case
    {
        const char* how;
        std::function<void()> play;
    };
    const Case cases[] = {
        {"a click on the item",
         [this]
         {
             ClickOn(GameTitle());
             ClickOn(mBar->GetQuitItem());
         }},
        {"down and enter in the open menu",
         [this]
         {
             ClickOn(GameTitle());
             Tap(kDown);
             Tap(kEnter);
             // the injected click plays over the next two frames
             Frame();
             Frame();
         }},
        {"ctrl+q with the menu closed", [this] { Chord(kCtrl, kKeyQ); }},
        {"alt+g, then q",
         [this]
         {
             Chord(kAlt, kKeyG);
             Frame();
             Frame();
             EXPECT_EQ(mDesktop->GetPopup(), mBar->GetGameMenu());
             Tap(kKeyQ);
             Frame();
             Frame();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.how);
        quits = 0;
        c.play();
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(mDesktop->GetPopup(), nullptr);
        EXPECT_EQ(mBar->GetGameMenu()->IsVisible(), false);
        // the mouse back to rest for the next case
        MoveTo(1000, 700);
    }
}

TEST_F(XGUIMenuTest, ItemCaptionsSizesAndClasses)
{
    XGUIMenu* menu = mBar->GetToolsMenu();
    XGUIMenuItem* save = menu->AddItem(BLString("&Save[Ctrl+S]"));
    XGUIMenuItem* line = menu->AddItem(BLString("-"));
    auto* sub = menu->AddSubmenu(new XGUIMenu(BLString("&More")));
    XGUIMenuItem* inner = sub->AddItem(BLString("Inner"));
    EXPECT_EQ(*save->GetText(), ">Save");
    EXPECT_EQ(save->GetAccelerator(), kKeyS);
    EXPECT_EQ(save->GetHotkey(), 0x20000 + kKeyS);
    EXPECT_EQ(*save->GetHotkeyText(), "Ctrl+S");
    EXPECT_TRUE(line->IsSeparator());
    EXPECT_FALSE(line->IsActive());
    EXPECT_EQ(line->GetRect()->h, 4.0f);
    XGUIMenuItem* more = static_cast<XGUIMenuItem*>(menu->GetChild(2));
    EXPECT_EQ(more->GetSubmenu(), sub);
    EXPECT_EQ(sub->GetOwnerItem(), more);
    // stacked from the top, one pixel apart, all as wide as the menu
    EXPECT_EQ(line->GetRect()->y, save->GetRect()->y + save->GetRect()->h + 1.0f);
    EXPECT_EQ(save->GetRect()->w, menu->GetClientRect()->w);
    EXPECT_EQ(line->GetRect()->w, menu->GetClientRect()->w);
    EXPECT_EQ(menu->GetRect()->h, save->GetRect()->h + line->GetRect()->h + more->GetRect()->h + 3.0f + 3.0f);

    const struct
    {
        XGUIElement* element;
        int32_t kind;
    } classes[] = {{nullptr, 0}, {menu, 1}, {save, 2}, {more, 3}, {line, 4}, {mDesktop, 0}, {inner, 0}};
    for (const auto& c : classes)
        EXPECT_EQ(menu->Classify(c.element), c.kind);
    // an item of the open submenu belongs to the chain
    menu->SetOpenSubmenu(sub);
    EXPECT_EQ(menu->Classify(sub), 1);
    EXPECT_EQ(menu->Classify(inner), 2);
    menu->SetOpenSubmenu(nullptr);

    // accelerators count for key presses only
    EXPECT_TRUE(menu->HasAcceleratorKey(XGUIEvent::Ints(XGUIEvent::kKeyDown, mDesktop, kKeyS, 0)));
    EXPECT_FALSE(menu->HasAcceleratorKey(XGUIEvent::Ints(XGUIEvent::kKeyUp, mDesktop, kKeyS, 0)));
    EXPECT_FALSE(menu->HasAcceleratorKey(XGUIEvent::Ints(XGUIEvent::kKeyDown, mDesktop, kKeyQ, 0)));
}

TEST_F(XGUIMenuTest, AMenuThatDoesNotFitBelowItsTitleOpensAboveIt)
{
    // a title near the bottom edge, its menu of three items below it
    auto* title = new XGUIMenuBarItem(BLString("&Low"));
    auto* holder = new xguitest::TestBox(XGUIRect{100, 0, 200, 768}, "holder");
    mDesktop->AddChild(holder);
    holder->AddChild(title);
    title->MoveTo(110.0f, 740.0f);
    auto* menu = new XGUIMenu(BLString("Low"));
    for (const char* caption : {"One", "Two", "Three"})
        menu->AddItem(BLString(caption));
    title->SetSubmenu(menu);
    title->MoveBy(0.0f, 0.0f);
    const float below = title->GetRect()->y + title->GetRect()->h + 1.0f;
    ASSERT_EQ(menu->GetRect()->y, below);
    ASSERT_GT(below + menu->GetRect()->h, mDesktop->GetRect()->h);

    menu->SetVisible(true);
    EXPECT_FALSE(menu->IsFlippedDown());
    EXPECT_LT(menu->GetRect()->y + menu->GetRect()->h, title->GetRect()->y);
    EXPECT_TRUE(menu->FitsVertically(nullptr));
    // hidden, it returns to its place below the title
    menu->SetVisible(false);
    EXPECT_TRUE(menu->IsFlippedDown());
    EXPECT_EQ(menu->GetRect()->y, below);
}

TEST_F(XGUIMenuTest, TheBarTakesThirtyTwoMenusAndNoMore)
{
    XGUIMenubar* bar = mBar->GetMenubar();
    std::vector<std::unique_ptr<XGUIMenu>> refused;
    for (int i = 2; i < XGUIMenubar::kMenuSlots; ++i)
        bar->AddMenu(new XGUIMenu(BLString("M")));
    ASSERT_NE(bar->GetMenu(31), nullptr);
    auto* extra = new XGUIMenu(BLString("Extra"));
    EXPECT_EQ(bar->AddMenu(extra), extra);
    EXPECT_EQ(extra->GetParent(), nullptr);
    EXPECT_EQ(extra->GetOwnerItem(), nullptr);
    refused.emplace_back(extra);

    // a menu taken off the bar leaves its slot and its title, and comes
    // back to the caller whole
    XGUIMenu* tools = mBar->GetToolsMenu();
    const float thirdX = bar->GetChild(2)->GetRect()->x;
    bar->RemoveChild(tools);
    EXPECT_EQ(bar->GetMenu(1), nullptr);
    EXPECT_EQ(bar->GetChild(1), nullptr);
    EXPECT_EQ(tools->GetOwnerItem(), nullptr);
    EXPECT_LT(bar->GetChild(2)->GetRect()->x, thirdX);
    refused.emplace_back(tools);
}

TEST_F(XGUIMenuTest, TheFrameHooksRunWhileTheMenuBarExists)
{
    RecordingListener listener;
    mDesktop->SetListener(&listener);
    XGUIManager::GetInstance()->Update();
    EXPECT_EQ(listener.Count(XGUIEvent::kFrame), 1);

    // hiding the editor GUI hides the desktop and takes the toolkit's
    // input away; no frame notification while it is hidden
    mBar->SetVisible(false);
    EXPECT_FALSE(mDesktop->IsVisible());
    EXPECT_FALSE(InputManager::GetInstance()->IsToolkitInput());
    XGUIManager::GetInstance()->Update();
    EXPECT_EQ(listener.Count(XGUIEvent::kFrame), 1);
    mBar->SetVisible(true);
    EXPECT_TRUE(InputManager::GetInstance()->IsToolkitInput());

    auto* window = new xguitest::TestBox(XGUIRect{10, 100, 100, 100}, "window");
    mDesktop->AddChild(window);
    XGUIManager::GetInstance()->Draw();
    EXPECT_EQ(window->draws, 1);

    XGUIToolMenuBar::Destroy();
    EXPECT_EQ(mDesktop->GetAttached(), nullptr);
    XGUIManager::GetInstance()->Update();
    EXPECT_EQ(listener.Count(XGUIEvent::kFrame), 1);
    XGUIManager::GetInstance()->Draw();
    EXPECT_EQ(window->draws, 1);
}

TEST_F(XGUIMenuTest, TheArrowKeysWalkTheBarAndTheSubmenus)
{
    constexpr int32_t kLeft = 92;
    constexpr int32_t kRight = 93;
    XGUIMenu* game = mBar->GetGameMenu();
    XGUIMenu* tools = mBar->GetToolsMenu();
    XGUIMenuItem* first = tools->AddItem(BLString("First"));
    XGUIMenu* more = tools->AddSubmenu(new XGUIMenu(BLString("&More")));
    XGUIMenuItem* inner = more->AddItem(BLString("Inner"));
    XGUIMenuItem* opener = static_cast<XGUIMenuItem*>(tools->GetChild(1));

    ClickOn(GameTitle());
    ASSERT_EQ(mDesktop->GetPopup(), game);
    // right in a menu without a submenu goes on to the bar: the next title
    Tap(kRight);
    EXPECT_EQ(mDesktop->GetPopup(), tools);
    EXPECT_EQ(mDesktop->GetFocus(), tools);
    EXPECT_FALSE(game->IsVisible());
    // and back, cyclically
    Tap(kRight);
    EXPECT_EQ(mDesktop->GetPopup(), game);
    Tap(kLeft);
    EXPECT_EQ(mDesktop->GetPopup(), tools);

    // down twice: the first item, then the submenu's opener, which opens it
    Tap(kDown);
    EXPECT_EQ(first->GetHighlight(), XGUIMenuItem::kLit);
    Tap(kDown);
    EXPECT_EQ(first->GetHighlight(), XGUIMenuItem::kNormal);
    EXPECT_EQ(opener->GetHighlight(), XGUIMenuItem::kOpen);
    EXPECT_EQ(tools->GetOpenSubmenu(), more);
    EXPECT_TRUE(more->IsVisible());
    // right into the submenu, its first item lit; left back to the parent
    Tap(kRight);
    EXPECT_EQ(mDesktop->GetFocus(), more);
    EXPECT_EQ(inner->GetHighlight(), XGUIMenuItem::kLit);
    Tap(kLeft);
    EXPECT_EQ(mDesktop->GetFocus(), tools);
    EXPECT_EQ(inner->GetHighlight(), XGUIMenuItem::kNormal);
    // the submenu lies right of its opener
    EXPECT_EQ(more->GetRect()->x, opener->GetRect()->x + opener->GetRect()->w);

    ClickAt(100, 400);
    EXPECT_EQ(mDesktop->GetPopup(), nullptr);
    EXPECT_FALSE(more->IsVisible());
}

TEST_F(XGUIMenuTest, AnIconItemTakesItsBitmapsSizeAndDrawsIt)
{
    XGUIMenu* tools = mBar->GetToolsMenu();
    XGUIMenuIconItem* icon = tools->AddIconItem(BLString("pic.tga"));
    ASSERT_TRUE(icon->HasIcon());
    EXPECT_FALSE(tools->AddItem(BLString("Text"))->HasIcon());
    EXPECT_EQ(icon->GetIcon().GetWidth(), 64.0f);
    EXPECT_EQ(icon->GetRect()->h, 32.0f);
    // the menu as wide as its widest item and 5 more
    EXPECT_GE(tools->GetRect()->w, 69.0f);

    ClickOn(ToolsTitle());
    ASSERT_EQ(mDesktop->GetPopup(), tools);
    kit::GetRenderer().UpdateScreen();
    XGUIManager::GetInstance()->Draw();
    const kit::FrameRecord& frame = kit::GetRenderer().GetCurrentFrame();
    const XGUIRect& at = *icon->GetRect();
    bool drawn = false;
    for (const kit::Quad2D& quad : frame.quads)
        drawn = drawn || (quad.texture == "pic.tga" && quad.x1 == at.x && quad.y1 == at.y &&
                          quad.x2 == at.x + 64.0f && quad.y2 == at.y + 32.0f);
    EXPECT_TRUE(drawn);
}
