// The HUD rows of the interface helpers that drive the radar, the command
// bar, the vehicle lists, the vehicle information panel and the base window,
// through a HUD double that keeps their state.

#include "HandleTestFixture.h"

#include "game/commands/interface/InterfaceHooks.h"
#include "game/commands/interface/ScriptHelpers.h"
#include "ge_baselib/BLString.h"

#include <set>
#include <string>
#include <vector>

namespace
{

using handletest::HandleTest;

class ScriptHudRowsTest : public HandleTest
{
protected:
    void SetUp() override
    {
        HandleTest::SetUp();
        InterfaceHooks& hooks = GetInterfaceHooks();
        // Existence is kept apart from the panels: the hooks below still hand out mBar, mInfo and
        // mBase after a dialog is erased. A helper that does not ask dialogExists first would then
        // change or read them, and the tests would notice.
        hooks.dialogExists = [this](HudDialog dialog) { return mDialogs.count(dialog) != 0; };
        hooks.commandBar = [this] { return &mBar; };
        // The vehicle information panel is served through the same type as the lists. Other
        // dialogs get null, so the police and THW lists have no contents in these tests.
        hooks.vehicleList = [this](HudDialog dialog) -> HudVehicleList*
        {
            switch (dialog)
            {
            case HudDialog::FireDeptList:
                return &mFire;
            case HudDialog::AmbulanceList:
                return &mAmbulance;
            case HudDialog::VehicleInfo:
                return &mInfo;
            default:
                return nullptr;
            }
        };
        hooks.baseWindow = [this] { return &mBase; };
        hooks.pressEquipment = [this](const BLString& command) { mPressed.emplace_back(command.GetText()); };
        hooks.setRadarMap = [this](const BLString& picture) { mRadarMap = picture.GetText(); };
        // Stands for a menu with a single button. The answer tells BlinkCommand whether the name
        // was found, and the comparison here is exact in case.
        hooks.blinkCommand = [](const char* command, bool) { return std::string(command) == "Extinguish"; };
    }
    void TearDown() override
    {
        // The hooks capture this fixture, so they have to be emptied before it goes away.
        GetInterfaceHooks() = InterfaceHooks();
        HandleTest::TearDown();
    }
    static HudCommandBar::Button Button(const char* command)
    {
        return HudCommandBar::Button{BLString(command)};
    }

    // Each dialog these tests need is present at the start; a test erases one to see how the rows
    // behave without it.
    std::set<HudDialog> mDialogs{HudDialog::CommandBar,  HudDialog::FireDeptList, HudDialog::AmbulanceList,
                                 HudDialog::VehicleInfo, HudDialog::BaseWindow,   HudDialog::Radar,
                                 HudDialog::PopUpMenu};
    HudCommandBar mBar;
    HudVehicleList mFire;
    HudVehicleList mAmbulance;
    HudVehicleList mInfo;
    HudBaseWindow mBase;
    std::vector<std::string> mPressed;
    std::string mRadarMap;
};

TEST_F(ScriptHudRowsTest, CommandButtonsByIndexTakeOnlyPresentButtons)
{
    mBar.mCommandButtons = {Button("Move"), Button("Extinguish")};
    mBar.mEquipmentButtons = {Button("GetEquipment"), Button("GetShears"), Button("GetAxe")};
    struct Case
    {
        int32_t index;
        int32_t command;
    };
    // Each row starts from the selection the last one left. Index 2 is one past the two buttons
    // and clears the selection to -1, the same as asking for -1 does.
    for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{2, -1}, Case{-1, -1}})
    {
        script::SelectCommandButtonByIndex(c.index);
        EXPECT_EQ(mBar.mSelectedCommand, c.command) << c.index;
    }
    // Index 1 is valid, while 2 and -1 lie outside the two buttons and must be ignored; button 0
    // staying inactive shows that neither falls back to the first.
    script::EnableCommandButton(1);
    script::EnableCommandButton(2);
    script::EnableCommandButton(-1);
    EXPECT_FALSE(mBar.mCommandButtons[0].mActive);
    EXPECT_TRUE(mBar.mCommandButtons[1].mActive);

    // equipment indexes: -1 clears, one past the end changes nothing, and
    // an extra first button shifts them by one
    struct EquipmentCase
    {
        bool extraFirst;
        int32_t index;
        int32_t selected;
    };
    // The rows build on each other. Index 3 is past the three buttons, so the 1 of the first row
    // stays. With the extra button, 1 selects 2 and 0 selects 1, while 2 would become 3, past the
    // end, so the 2 from the row before it stays. An index past the end clears a command but not
    // an equipment selection.
    const EquipmentCase equipment[] = {
        {false, 1, 1}, {false, 3, 1}, {false, -1, -1}, {true, 1, 2}, {true, 2, 2}, {true, 0, 1},
    };
    for (const EquipmentCase& c : equipment)
    {
        mBar.mExtraFirstButton = c.extraFirst;
        script::SelectEquipmentButtonByIndex(c.index);
        EXPECT_EQ(mBar.mSelectedEquipment, c.selected) << c.extraFirst << " " << c.index;
    }
}

TEST_F(ScriptHudRowsTest, CommandButtonsByNameIgnoreCaseAndGetEquipmentMarksTheGroup)
{
    mBar.mCommandButtons = {Button("Move"), Button("Extinguish")};
    mBar.mEquipmentButtons = {Button("GetShears"), Button("getequipment")};
    script::SelectCommandButton("EXTINGUISH");
    EXPECT_EQ(mBar.mSelectedCommand, 1);
    // An unknown name keeps the old selection, unlike an index out of range, which clears it.
    script::SelectCommandButton("Fly");
    EXPECT_EQ(mBar.mSelectedCommand, 1);
    script::SelectEquipmentButton("getshears");
    EXPECT_EQ(mBar.mSelectedEquipment, 0);
    EXPECT_FALSE(mBar.mEquipmentGroupMarked);
    // Selecting this one name marks the whole group besides selecting the button; it matches in
    // lower case too.
    script::SelectEquipmentButton("getequipment");
    EXPECT_EQ(mBar.mSelectedEquipment, 1);
    EXPECT_TRUE(mBar.mEquipmentGroupMarked);

    // Only the equipment buttons can be pressed this way, so Move, a command button, adds nothing.
    // The hook gets the button's own spelling, GetShears, and not the capitals of the caller.
    script::PressCommandButton("GETSHEARS");
    script::PressCommandButton("Move");
    EXPECT_EQ(mPressed, std::vector<std::string>{"GetShears"});

    // No current command has been set yet, so the question has to answer no before it can answer
    // yes.
    EXPECT_FALSE(script::IsCurrentCommand("Move"));
    mBar.mCurrentCommand = BLString("Move");
    EXPECT_TRUE(script::IsCurrentCommand("move"));
    EXPECT_FALSE(script::IsCurrentCommand("Extinguish"));
    EXPECT_FALSE(script::IsCurrentCommand(nullptr));
    EXPECT_FALSE(script::IsCommandBarFlagSet());
    mBar.mOption = 1;
    EXPECT_TRUE(script::IsCommandBarFlagSet());

    // without the bar nothing changes and the questions answer no
    mDialogs.erase(HudDialog::CommandBar);
    // Index 0 is valid, so the selection staying at 1 is due to the bar being gone. The command
    // and the option are also still set in mBar, which gives the two questions below the same
    // meaning.
    script::SelectCommandButtonByIndex(0);
    EXPECT_EQ(mBar.mSelectedCommand, 1);
    EXPECT_FALSE(script::IsCurrentCommand("Move"));
    EXPECT_FALSE(script::IsCommandBarFlagSet());
}

TEST_F(ScriptHudRowsTest, ListEntriesAreSelectedByVehicleName)
{
    // DLK is listed twice to fix what happens with duplicates: the first match, index 1, is
    // selected and gets the value 5, and index 2 keeps its 0.
    mFire.mEntries = {{BLString("LF 16"), 0}, {BLString("DLK"), 0}, {BLString("DLK"), 0}};
    script::SelectFireDeptListEntry("dlk", 5);
    EXPECT_EQ(mFire.mSelected, 1);
    EXPECT_EQ(mFire.mEntries[1].mValue, 5);
    EXPECT_EQ(mFire.mEntries[2].mValue, 0);
    EXPECT_TRUE(script::IsFireDeptListSelected("DLK"));
    EXPECT_FALSE(script::IsFireDeptListSelected("LF 16"));
    // an unknown name selects nothing new
    script::SelectFireDeptListEntry("RTW", 1);
    EXPECT_EQ(mFire.mSelected, 1);
    // the ambulance list has no selection yet
    mAmbulance.mEntries = {{BLString("RTW"), 0}};
    // An entry with the right name is not enough; it has to be the selected one.
    EXPECT_FALSE(script::IsAmbulanceListSelected("RTW"));
    script::SelectAmbulanceListEntry("RTW", 2);
    EXPECT_TRUE(script::IsAmbulanceListSelected("rtw"));

    // Slots 0 and 5 are filled with a gap between them, so the count has to go over the slots and
    // cannot stop at the first free one.
    mInfo.mSlotFilled[0] = true;
    mInfo.mSlotFilled[5] = true;
    EXPECT_EQ(script::CountVehicleInfoSlots(), 2);
    // The 1 in the name is a zero-based index: the second button blinks and the first stays as it
    // was.
    script::SetVehicleInfoButtonBlinking1(true);
    EXPECT_FALSE(mInfo.mButtonBlinking[0]);
    EXPECT_TRUE(mInfo.mButtonBlinking[1]);
    EXPECT_FALSE(script::GetVehicleInfoButton1State());
    mInfo.mButton1State = 1;
    EXPECT_TRUE(script::GetVehicleInfoButton1State());
    // The two slots are still filled, so the 0 comes from the dialog being gone and not from an
    // empty panel.
    mDialogs.erase(HudDialog::VehicleInfo);
    EXPECT_EQ(script::CountVehicleInfoSlots(), 0);
}

TEST_F(ScriptHudRowsTest, BaseWindowRows)
{
    script::OpenBaseWindow();
    // Opening goes through a mode, and this row asks for 3; it is separate from the state that the
    // mode 2 question reads.
    EXPECT_EQ(mBase.mOpeningMode, 3);
    script::EnableBaseWindowButtons();
    EXPECT_TRUE(mBase.mButtonsActive);
    script::SetBaseWindowKeepOpen(true);
    EXPECT_TRUE(mBase.mKeepOpen);
    EXPECT_FALSE(script::IsBaseWindowInMode2());
    mBase.mState = 2;
    EXPECT_TRUE(script::IsBaseWindowInMode2());
    EXPECT_FALSE(script::IsBaseWindowBusy());
    mBase.mBusy = true;
    EXPECT_TRUE(script::IsBaseWindowBusy());
    // State 2 and the busy flag are still set in mBase, so both answers turn to no purely because
    // the window does not exist.
    mDialogs.erase(HudDialog::BaseWindow);
    EXPECT_FALSE(script::IsBaseWindowInMode2());
    EXPECT_FALSE(script::IsBaseWindowBusy());
}

TEST_F(ScriptHudRowsTest, RadarMapNeedsThePictureBesideTheMap)
{
    // The map itself is never written to disk. The row works from its path alone, swapping the
    // ending for .dds, and sets nothing until that picture exists.
    const std::string map = PathOf("harbour.k7m").ToNarrow().GetText();
    script::SetRadarMap(map.c_str());
    EXPECT_EQ(mRadarMap, "");
    // Four bytes are enough for the row to accept the picture, so its presence is what counts
    // here.
    mDir.Write("harbour.dds", "DDS ");
    script::SetRadarMap(map.c_str());
    EXPECT_EQ(mRadarMap, PathOf("harbour.dds").ToNarrow().GetText());
    // without the radar nothing is set
    mRadarMap.clear();
    // The picture is still on disk, so the radar is the one thing that differs from the successful
    // call.
    mDialogs.erase(HudDialog::Radar);
    script::SetRadarMap(map.c_str());
    EXPECT_EQ(mRadarMap, "");
}

TEST_F(ScriptHudRowsTest, BlinkCommandSaysWhenTheMenuHasNoSuchButton)
{
    mConsole->Forget();
    script::BlinkCommand("Extinguish", true);
    EXPECT_FALSE(mConsole->Has("?BlinkCommand: Command name not found"));
    // The hook answers false for this name, and BlinkCommand turns that into an error line on the
    // console; the call before it found its button and stayed quiet.
    script::BlinkCommand("Fly", true);
    EXPECT_TRUE(mConsole->Has("?BlinkCommand: Command name not found"));
}

} // namespace
