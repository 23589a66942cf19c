// The game's start installs the controller's ways to the mouse cursor: they
// reach the GUI manager's cursor while there is one and answer as the
// controller does without them otherwise; the shutdown empties them.

#include "ChildProgram.h"
#include "app/GameApp.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/CameraControl.h"
#include "game/controller/ClickHooks.h"
#include "game/controller/SessionHooks.h"
#include "input/InputManager.h"
#include "input/MouseCursor.h"
#include "platform/kit/KitCursor.h"
#include "platform/kit/KitInput.h"
#include "ui/GuiFrame.h"
#include "ui/UIManager.h"
#include "ui/UIRenderState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CursorWiring, TheControllerReachesTheGuiCursor)
{
    ASSERT_TRUE(GameApp_cl::CreateGameSystems());
    SessionHooks& session = GetSessionHooks();
    ClickHooks& click = GetClickHooks();
    QOR::CameraHooks& camera = QOR::GetCameraHooks();
    ASSERT_TRUE(session.showCursor && session.setCursorPicture && session.centreCursor &&
                session.freezeCursor && session.unfreezeCursor);
    ASSERT_TRUE(click.cursorPosition && click.setCursorImage && camera.hasCursorObject &&
                camera.setCursorPicture);
    kit::Mouse& mouse = kit::GetInputDeviceManager().GetMouse();

    // no GUI manager: the kit mouse's position and no cursor object
    mouse.SetPosition(30.0f, 40.0f);
    float x = 0.0f;
    float y = 0.0f;
    click.cursorPosition(&x, &y);
    EXPECT_EQ(x, 30.0f);
    EXPECT_EQ(y, 40.0f);
    EXPECT_FALSE(camera.hasCursorObject());
    session.freezeCursor();
    session.centreCursor();
    EXPECT_EQ(mouse.GetX(), 30.0f);

    ASSERT_TRUE(InitInput());
    UIManager::Create();
    UIManager::GetInstance()->Start();
    MouseCursor* cursor = UIManager::GetInstance()->GetCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(camera.hasCursorObject());
    session.showCursor(true);
    EXPECT_TRUE(cursor->IsVisible());
    session.showCursor(false);
    EXPECT_FALSE(cursor->IsVisible());

    const int32_t loads = kit::GetSystemCursor().GetLoadCount();
    session.setCursorPicture("base:gui/icons/cursor/cur_rotate.dds");
    click.setCursorImage("base:gui/icons/cursor/cur_moveto.dds", -1);
    camera.setCursorPicture("base:gui/icons/cursor/cur_scroll.dds", 3, 3);
    EXPECT_EQ(kit::GetSystemCursor().GetLoadCount(), loads + 3);

    session.centreCursor();
    EXPECT_EQ(mouse.GetX(), static_cast<float>(static_cast<int32_t>(UIScreenSetting("r_xres") / 2.0f)));
    EXPECT_EQ(mouse.GetY(), static_cast<float>(static_cast<int32_t>(UIScreenSetting("r_yres") / 2.0f)));
    session.freezeCursor();
    const float frozenX = mouse.GetX();
    mouse.SetPosition(5.0f, 6.0f);
    click.cursorPosition(&x, &y);
    EXPECT_EQ(x, frozenX);
    session.unfreezeCursor();
    click.cursorPosition(&x, &y);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(y, 6.0f);

    UIManager::Destroy();
    DestroyInput();
    GameApp_cl::DestroyGameSystems();
    EXPECT_FALSE(click.cursorPosition);
    EXPECT_FALSE(session.freezeCursor);
    EXPECT_FALSE(camera.hasCursorObject);
    kit::GetSystemCursor().Reset();
}

// A refused place disables the software cursor's picture (its alternative
// picture marks it "not allowed"); the next picture the controller sets is
// a usable one again.
TEST(CursorWiring, NotAllowedDisablesTheSoftwareCursorsPictureUntilTheNextPicture)
{
    ASSERT_TRUE(GameApp_cl::CreateGameSystems());
    ClickHooks& click = GetClickHooks();
    ASSERT_TRUE(click.setCursorNotAllowed);
    // without a GUI manager there is nothing to mark
    click.setCursorNotAllowed(true);

    const bool hardware = ui_hardwarecursor.GetBool();
    ui_hardwarecursor.SetBool(false);
    ASSERT_TRUE(InitInput());
    UIManager::Create();
    UIManager::GetInstance()->Start();
    auto* cursor = dynamic_cast<SoftwareMouseCursor*>(UIManager::GetInstance()->GetCursor());
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->IsImageEnabled());
    click.setCursorNotAllowed(true);
    EXPECT_FALSE(cursor->IsImageEnabled());
    click.setCursorNotAllowed(false);
    EXPECT_TRUE(cursor->IsImageEnabled());
    click.setCursorNotAllowed(true);
    click.setCursorImage("base:gui/icons/cursor/cur_moveto.dds", -1);
    EXPECT_TRUE(cursor->IsImageEnabled());

    UIManager::Destroy();
    DestroyInput();
    ui_hardwarecursor.SetBool(hardware);
    GameApp_cl::DestroyGameSystems();
    EXPECT_FALSE(click.setCursorNotAllowed);
    kit::GetSystemCursor().Reset();
}

// Every cursor the game names has the hardware cursor file the kit reads in
// its place: the pictures the controller, the camera and the session set,
// and each command's own cursor (none falls back to the missing picture).
// Read in a started program's own folder.
TEST(CursorWiring, EveryCursorTheGameNamesLoadsFromItsFile)
{
    EXPECT_EQ(apptest::RunChild("CursorChild.EveryNamedCursorLoads"), 0);
}

class CursorChild : public apptest::ChildGameTest
{
};

TEST_F(CursorChild, EveryNamedCursorLoads)
{
    ECommandManager* commands = ECommandManager::GetInstance();
    ASSERT_TRUE(commands != nullptr && commands->HasCommands());
    std::vector<std::string> names = {
        "base:gui/icons/cursor/default.dds",
        "base:gui/Icons/cursor/default.dds",
        "base:gui/icons/cursor/cursor_default01.dds",
        "base:gui/icons/cursor/cur_sendto.dds",
        "base:gui/icons/cursor/cur_moveto.dds",
        "base:gui/icons/cursor/cur_rotate.dds",
        "base:gui/Icons/cursor/cursor_ready01.dds",
        "base:gui/Icons/cursor/cursor_selectiongroup01.dds",
        "base:gui/Icons/cursor/cursor_selectionsingle01.dds",
        "base:/gui/Icons/Cursor/missing.dds",
    };
    for (const char* direction :
         {"north", "northeast", "east", "southeast", "south", "southwest", "west", "northwest"})
        names.push_back(std::string("base:gui/Icons/cursor/cursor_direction_") + direction + "01.dds");
    int32_t commandCount = 0;
    for (auto* node = commands->GetCommands().First(); node != nullptr;
         node = commands->GetCommands().Next(node))
    {
        const std::string cursor = node->mValue->GetCursorPath().ToNarrow().GetText();
        EXPECT_EQ(cursor.find("missing.dds"), std::string::npos) << node->mKey.GetText();
        names.push_back(cursor);
        ++commandCount;
    }
    EXPECT_GT(commandCount, 100);

    kit::SystemCursor& cursors = kit::GetSystemCursor();
    for (const std::string& name : names)
    {
        const BLString file = HardwareMouseCursor::CursorFileName(BLString(name.c_str()).ToWide()).ToNarrow();
        std::string error;
        const uint32_t handle = cursors.LoadFromFile(file.GetText(), &error);
        EXPECT_NE(handle, 0u) << name << " as " << file.GetText() << ": " << error;
        if (handle != 0)
            cursors.Destroy(handle);
    }
}
