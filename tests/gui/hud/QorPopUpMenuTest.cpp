// The pop-up menu over the shipped layout: it loads once, shows none of its
// empty slots, and hands the controller the default cursor and its closing.

#include "gui/hud/QorPopUpMenu.h"
#include "../GuiTestFixture.h"

#include "game/controller/ClickHooks.h"
#include "game/controller/FrameHooks.h"
#include "game/controller/InputHooks.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/FSDeviceBase.h"
#include "support/VxTest.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace guitest
{
namespace
{

// Runs the menu against a real layout file inside a throwaway program folder. SetUp points the
// global program folder at that place, installs the menu's hooks and diverts the cursor hook into
// mCursors, so the tests can drive the menu as the controller does and read back which images it
// asked for. The hooks and the folder are global state, so TearDown undoes them in reverse order
// before the next test.
class QorPopUpMenuTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        BLFileSystem::Create();
        mLocal = std::make_unique<FSDeviceLocal>();
        // Saved before it is overwritten below, since TearDown has to put the same folder back.
        mExecDir = fs_execdir.GetWideText();
        // a program folder whose data folder holds the shipped layout
        std::filesystem::create_directories(mDir.Path() / "bin");
        std::filesystem::create_directories(mDir.Path() / "data/gui");
        std::filesystem::copy_file(vxtest::SourceDir() / "data/data/gui/popupdialog.xml",
                                   mDir.Path() / "data/gui/popupdialog.xml");
        // Points at bin, the sibling of data, and is set before the base device is created.
        fs_execdir.SetWideText(FSDevice::FromOsPath((mDir.Path() / "bin").string() + "/"));
        mBase = std::make_unique<FSDeviceBase>();
        CQorPopUpMenu::InstallHooks();
        GetClickHooks().setCursorImage = [this](const char* image, int32_t) { mCursors.emplace_back(image); };
    }
    void TearDown() override
    {
        CQorPopUpMenu::RemoveHooks();
        // The lambda holds this fixture's pointer, so it must not outlive the test.
        GetClickHooks().setCursorImage = nullptr;
        mBase.reset();
        fs_execdir.SetWideText(mExecDir);
        mLocal.reset();
        BLFileSystem::Destroy();
        GuiTest::TearDown();
    }

    vxtest::TempDir mDir;
    std::unique_ptr<FSDeviceLocal> mLocal;
    std::unique_ptr<FSDeviceBase> mBase;
    BLWString mExecDir;
    std::vector<std::string> mCursors;
};

TEST_F(QorPopUpMenuTest, LoadsItsSlotsOnceAndShowsNoneOfThem)
{
    CQorPopUpMenu menu;
    EXPECT_FALSE(menu.IsAttached()) << ConsoleText();
    EXPECT_EQ(menu.GetEntryCount(), 0);
    for (int32_t i = 0; i < CQorPopUpMenu::kSlotCount; ++i)
    {
        // Asserted rather than expected, because the sleeping checks below dereference these
        // pointers.
        ASSERT_NE(menu.GetSlotButton(i), nullptr) << i << ConsoleText();
        ASSERT_NE(menu.GetSlotBitmap(i), nullptr) << i;
    }
    UIElement* first = menu.GetSlotButton(0);
    EXPECT_TRUE(menu.Create());
    // The same pointer after a second Create shows that the slots were not built again.
    EXPECT_EQ(menu.GetSlotButton(0), first);

    menu.Show();
    for (int32_t i = 0; i < CQorPopUpMenu::kSlotCount; ++i)
    {
        EXPECT_TRUE(menu.GetSlotButton(i)->IsSleeping()) << i;
        EXPECT_TRUE(menu.GetSlotBitmap(i)->IsSleeping()) << i;
    }
}

TEST_F(QorPopUpMenuTest, TheControllerGetsTheDefaultCursorAndClosesTheMenu)
{
    GetInputHooks().setPopupCursor();
    {
        // The inner block destroys the menu before the last checks, which need it gone.
        auto menu = std::make_unique<CQorPopUpMenu>();
        EXPECT_TRUE(GetFrameHooks().popupMenuExists());
        GetClickHooks().showDefaultCursor();
        EXPECT_EQ(BLString(menu->GetDefaultCursorPath()), BLString("base:gui/icons/cursor/default.dds"));

        menu->Attach(nullptr);
        ASSERT_TRUE(menu->IsAttached());
        EXPECT_TRUE(GetInputHooks().isPopupMenuShown());
        // Hiding only detaches the menu; the object lives on until the block ends.
        GetInputHooks().hidePopupMenu();
        EXPECT_FALSE(menu->IsAttached());
        EXPECT_FALSE(menu->IsMenuOpen());
        EXPECT_FALSE(GetInputHooks().isPopupMenuShown());
    }
    EXPECT_FALSE(GetFrameHooks().popupMenuExists());
    // without a menu the plain cursor is still set
    GetClickHooks().showDefaultCursor();
    // The list collects every cursor set since the test began, so one call too many fails as
    // surely as a wrong path.
    EXPECT_EQ(mCursors, (std::vector<std::string>(3, "base:gui/icons/cursor/default.dds")));
}

} // namespace
} // namespace guitest
