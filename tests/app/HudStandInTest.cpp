// The HUD's stand-in behind the command interface's HUD and tutorial rows:
// what the rows set is kept where the HUD will find it, a dialog that the
// stand-in does not hold makes its row do nothing, and once the hooks are
// removed nothing is reached.

#include "gui/hud/HudStandIn.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/commands/interface/ScriptHelpers.h"
#include "gui/front/QORInterface.h"

#include <gtest/gtest.h>

namespace
{

class HudStandInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mHud = HudStandIn::Create();
        // A fatal failure here leaves SetUp before the hooks are installed. GoogleTest then skips
        // the test body but still runs TearDown.
        ASSERT_NE(mHud, nullptr);
        HudStandIn::InstallInterfaceHooks();
    }
    void TearDown() override
    {
        HudStandIn::RemoveInterfaceHooks();
        HudStandIn::Destroy();
    }
    // Borrowed: the static Destroy() ends the object, so the pointer is good only until TearDown.
    HudStandIn* mHud = nullptr;
};

TEST_F(HudStandInTest, InstructionBoxTakesTheTextHeightPlus20AndOnlyNonNegativeCoordinates)
{
    EXPECT_TRUE(HudStandIn::InterfaceHooksInstalled());
    // A planted value: the y of -1 passed below must leave 77 standing, while the x of 10 is taken
    // over.
    mHud->GetInstructionBox().mY = 77.0f;
    script::ShowTutorialInstruction("TUT_STEP", 10.0f, -1.0f);
    const HudStandIn::InstructionBox& box = mHud->GetInstructionBox();
    EXPECT_TRUE(box.mAttached);
    EXPECT_TRUE(box.mVisible);
    EXPECT_EQ(box.mTextId, "TUT_STEP");
    // The text counts as one line here, so the height is one kLineHeight plus the 20.
    EXPECT_FLOAT_EQ(box.mHeight, HudStandIn::kLineHeight + 20.0f);
    EXPECT_FLOAT_EQ(box.mX, 10.0f);
    EXPECT_FLOAT_EQ(box.mY, 77.0f);
    script::StopHint(-1);
    EXPECT_FALSE(mHud->GetInstructionBox().mVisible);
}

TEST_F(HudStandInTest, NoticeOpensWithValue1AndAnswersOnlyAfterItsFirstButton)
{
    EXPECT_TRUE(script::IsTutorialNoticeClosed());
    script::ShowTutorialNotice("TUT_NOTICE");
    EXPECT_FALSE(script::IsTutorialNoticeClosed());
    EXPECT_EQ(mHud->GetNotice().mValue, 1);
    // An open notice without an answer reads false, so false alone does not mean that it was
    // closed.
    EXPECT_FALSE(script::GetTutorialNoticeAnswer());
    mHud->PressNoticeOk();
    EXPECT_TRUE(script::GetTutorialNoticeAnswer());
    // opening again clears the answer
    script::ShowTutorialNotice("TUT_NOTICE");
    EXPECT_FALSE(script::GetTutorialNoticeAnswer());
    script::CloseTutorialNotice();
    EXPECT_TRUE(script::IsTutorialNoticeClosed());
}

TEST_F(HudStandInTest, MessageBoxShowsTheOverlayAndClosesOnlyWhenShown)
{
    // The null title must arrive as an empty id, which is checked below.
    script::ShowTutorialMessage("TUT_TEXT", nullptr, -1.0f);
    EXPECT_TRUE(script::IsTutorialMessageShown());
    EXPECT_TRUE(mHud->IsOverlayBackdropShown());
    EXPECT_EQ(mHud->GetObjectivesOption(), 0);
    EXPECT_EQ(mHud->GetMessageBox().mTitleId, "");
    script::CloseTutorialMessage();
    EXPECT_FALSE(script::IsTutorialMessageShown());
    // Closing the message and hiding the overlay are separate rows; the objectives option, 0 while
    // the message is up, is expected back at 1 after both.
    script::HideTutorialOverlay();
    EXPECT_FALSE(mHud->IsOverlayBackdropShown());
    EXPECT_EQ(mHud->GetObjectivesOption(), 1);
}

TEST_F(HudStandInTest, DialogsTheStandInDoesNotHoldIgnoreTheirRows)
{
    mHud->GetDialog(HudDialog::Navigator).mOpen = true;
    EXPECT_TRUE(script::IsNavigatorOpen());
    // mOpen stays true, so the changed answer can only come from mExists.
    mHud->GetDialog(HudDialog::Navigator).mExists = false;
    EXPECT_FALSE(script::IsNavigatorOpen());

    script::HideRadar();
    // Opening a hidden radar is ignored and not remembered; it takes ShowRadar and a second
    // OpenRadar to open it.
    script::OpenRadar();
    EXPECT_FALSE(mHud->GetDialog(HudDialog::Radar).mOpen);
    script::ShowRadar();
    script::OpenRadar();
    EXPECT_TRUE(mHud->GetDialog(HudDialog::Radar).mOpen);
    EXPECT_FLOAT_EQ(mHud->GetDialog(HudDialog::Radar).mOpenDelay, 0.0f);

    script::CloseAndLockVehicleLists();
    EXPECT_TRUE(mHud->IsVehicleListsLocked());
    script::UnlockVehicleLists();
    EXPECT_FALSE(mHud->IsVehicleListsLocked());
}

TEST_F(HudStandInTest, HudHidingReachesTheGuiRoot)
{
    QORInterface* gui = QORInterface::Create();
    ASSERT_NE(gui, nullptr);
    script::HideHud();
    EXPECT_TRUE(gui->IsHudHidden());
    script::RestoreHud();
    EXPECT_FALSE(gui->IsHudHidden());
    QORInterface::Destroy();
}

TEST_F(HudStandInTest, WithoutTheHooksNothingIsReached)
{
    HudStandIn::RemoveInterfaceHooks();
    EXPECT_FALSE(HudStandIn::InterfaceHooksInstalled());
    script::ShowTutorialInstruction("TUT_STEP", 1.0f, 1.0f);
    script::ShowTutorialNotice("TUT_NOTICE");
    EXPECT_FALSE(mHud->GetInstructionBox().mAttached);
    EXPECT_FALSE(mHud->GetNotice().mAttached);
    // Without hooks the query falls back to "closed".
    EXPECT_TRUE(script::IsTutorialNoticeClosed());
}

TEST_F(HudStandInTest, CommandBarListsAndBaseWindowRowsKeepTheirStateHere)
{
    HudCommandBar& bar = mHud->GetCommandBar();
    bar.mEquipmentButtons = {{BLString("GetShears"), false}, {BLString("getequipment"), false}};
    script::SelectEquipmentButton("getequipment");
    // The selection is kept as an index into mEquipmentButtons: "getequipment" is the second
    // entry, hence 1.
    EXPECT_EQ(bar.mSelectedEquipment, 1);
    EXPECT_TRUE(bar.mEquipmentGroupMarked);
    // Names match regardless of case, and the press is recorded in the button's own spelling,
    // "GetShears".
    script::PressCommandButton("getshears");
    ASSERT_EQ(mHud->GetPressedEquipment().size(), 1u);
    EXPECT_EQ(mHud->GetPressedEquipment()[0], "GetShears");

    mHud->GetVehicleList(HudDialog::FireDeptList)->mEntries = {{BLString("DLK"), 0}};
    script::SelectFireDeptListEntry("DLK", 3);
    EXPECT_TRUE(script::IsFireDeptListSelected("dlk"));
    // a list that the stand-in does not hold answers no
    mHud->GetDialog(HudDialog::FireDeptList).mExists = false;
    // Asked in the entry's exact spelling, so the refusal comes from the missing dialog and not
    // from the name.
    EXPECT_FALSE(script::IsFireDeptListSelected("DLK"));
    // A dialog that is no vehicle list yields null, so callers must pass a list's id before
    // dereferencing the result.
    EXPECT_EQ(mHud->GetVehicleList(HudDialog::Radar), nullptr);

    script::SetBaseWindowBlinking(true);
    EXPECT_TRUE(mHud->IsBlinking(HudDialog::BaseWindow));
    // The base window's blinking shows in two places, by dialog id and in its own state, and both
    // must agree.
    EXPECT_TRUE(mHud->GetBaseWindow().mBlinking);
    script::SetNavigatorBlinking(true);
    EXPECT_TRUE(mHud->IsBlinking(HudDialog::Navigator));
    script::SetObjectivesText("M01_OBJECTIVE_1");
    EXPECT_EQ(mHud->GetObjectivesText(), BLWString(u"M01_OBJECTIVE_1"));
    script::SetTickerValue(2.5f);
    EXPECT_FLOAT_EQ(mHud->GetTickerValue(), 2.5f);
    script::SetVehicleListsAutoClose(true);
    EXPECT_TRUE(mHud->IsVehicleListsAutoClose());
    script::SetCursorHidden(true);
    EXPECT_TRUE(mHud->IsCursorHidden());
}

TEST_F(HudStandInTest, PopupCommandsBlinkOnlyWhenTheMenuHasThem)
{
    mHud->GetPopupCommands() = {BLString("Extinguish")};
    script::BlinkCommand("extinguish", true);
    EXPECT_TRUE(mHud->IsCommandBlinking(BLString("Extinguish")));
    script::BlinkCommand("Extinguish", false);
    EXPECT_FALSE(mHud->IsCommandBlinking(BLString("Extinguish")));
    // "Fly" is not among the popup commands planted above, so the row leaves no blinking entry for
    // it.
    script::BlinkCommand("Fly", true);
    EXPECT_FALSE(mHud->IsCommandBlinking(BLString("Fly")));
}

TEST_F(HudStandInTest, ObjectiveMessagesAreMarkedByTheirKey)
{
    InterfaceHooks& hooks = GetInterfaceHooks();
    HudObjectiveMessage message;
    message.mKey = 1000001;
    // The list holds messages by value, so the same local can be given a new key and added again
    // without changing the first entry.
    hooks.addObjectiveMessage(message);
    message.mKey = 1000002;
    hooks.addObjectiveMessage(message);
    // Marking looks the message up by key and reports whether it found one: 1000002 sets state 1
    // and value 50 on the second entry only, and 999999 matches nothing.
    EXPECT_TRUE(hooks.markObjectiveMessage(1000002, 1, 50));
    EXPECT_FALSE(hooks.markObjectiveMessage(999999, 1, 50));
    const std::vector<HudObjectiveMessage>& messages = mHud->GetObjectiveMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].mState, 0);
    EXPECT_EQ(messages[1].mState, 1);
    EXPECT_EQ(messages[1].mValue, 50);
}

} // namespace
