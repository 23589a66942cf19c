/*
 * Gives scripts small free functions for input, HUD dialogs, the tutorial, console variables,
 * logging and vectors. HUD calls do not touch a dialog class: they ask HudDialogExists and then go
 * through the callbacks of GetInterfaceHooks, or through the plain state structures that
 * CommandBar, VehicleList and BaseWindow return. A missing dialog or structure makes a command do
 * nothing and a question answer false, 0 or null. The tutorial functions build on the instruction,
 * dialog and sound helpers, and BeginTutorialFocus and EndTutorialFocus share one saved setting
 * and must be called as a pair.
 */
#include "game/commands/interface/ScriptHelpers.h"

#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EditorHooks.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFormat.h"
#include "ge_baselib/BLLog.h"
#include "ge_baselib/BLSplitPath.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "input/InputDevice.h"
#include "input/InputManager.h"
#include "input/MouseDevice.h"
#include "platform/kit/KitInput.h"
#include "platform/system/SysDebug.h"
#include "platform/system/SysProcess.h"
#include "platform/system/SysTime.h"

#include <cmath>
#include <cstdarg>
#include <cstring>

namespace script
{
namespace
{

// ---- Input

bool KeyHeld(const char* keyName)
{
    const InputManager* input = InputManager::GetInstance();
    // The keyboard is tested as well as the manager, since the manager can exist without one; a
    // key then counts as not held.
    if (input == nullptr || input->GetKeyboard() == nullptr)
        return false;
    // The key is looked up by name on each call, so the names used below must be spelled as
    // FindKeyCode knows them.
    return input->GetKeyboard()->IsKeyDown(kit::FindKeyCode(keyName)) != 0;
}

bool ButtonHeld(int32_t button)
{
    const InputManager* input = InputManager::GetInstance();
    if (input == nullptr || input->GetPrimaryMouse() == nullptr)
        return false;
    return input->GetPrimaryMouse()->IsButtonHeld(button);
}

// ---- Dialogs

void SetVisible(HudDialog dialog, bool visible)
{
    if (HudDialogExists(dialog))
        GetInterfaceHooks().setVisible(dialog, visible);
}

void OpenIfShown(HudDialog dialog)
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    // A dialog that is hidden stays closed: opening does not make it visible. If no isHidden
    // callback is set, the dialog counts as shown and is opened.
    if (HudDialogExists(dialog) && !(hooks.isHidden && hooks.isHidden(dialog)) && hooks.slideOpen)
        hooks.slideOpen(dialog, 0.0f);
}

void SlideClose(HudDialog dialog)
{
    if (HudDialogExists(dialog) && GetInterfaceHooks().slideClose)
        GetInterfaceHooks().slideClose(dialog);
}

bool IsOpen(HudDialog dialog)
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    // A missing dialog and a missing callback both read as closed.
    return HudDialogExists(dialog) && hooks.isOpen && hooks.isOpen(dialog);
}

// CloseVehicleLists walks this table, so a further vehicle list has to be entered here to be
// closed with the others. The VehicleInfo panel is not part of it, although VehicleList can return
// it too.
constexpr HudDialog kVehicleLists[] = {HudDialog::AmbulanceList, HudDialog::FireDeptList,
                                       HudDialog::PoliceList, HudDialog::THWList};

void SetObjectivesOption(uint8_t value)
{
    // The shared way to the objectives option: the tutorial overlay passes 0 when it appears and 1
    // when it goes.
    if (HudDialogExists(HudDialog::Objectives) && GetInterfaceHooks().setObjectivesOption)
        GetInterfaceHooks().setObjectivesOption(value);
}

void HideInstruction()
{
    if (GetInterfaceHooks().hideInstruction)
        GetInterfaceHooks().hideInstruction();
}

// The instruction box with the text, without hiding it first.
void PresentInstruction(const char* textId, float x, float y)
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    if (!hooks.showInstructionText)
        return;
    // The text has to be set first because that call returns its height, and the box is sized from
    // it: a text 60 high gives a box of 80, with 20 left over as a margin.
    const float textHeight = hooks.showInstructionText(textId);
    if (hooks.setInstructionHeight)
        hooks.setInstructionHeight(textHeight + 20.0f);
    // A negative coordinate leaves that axis where it is, and 0 is a real position. With x = -1
    // and y = 100 only the vertical position changes.
    if (x >= 0.0f && hooks.setInstructionX)
        hooks.setInstructionX(x);
    if (y >= 0.0f && hooks.setInstructionY)
        hooks.setInstructionY(y);
}

void HandOnPendingOrders()
{
    // The call made is CancelPendingOrders, whatever this helper's name suggests. Showing and
    // hiding the tutorial overlay both pass through here.
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->CancelPendingOrders();
}

bool HasOrder(const char* name, bool needsFlag)
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || name == nullptr)
        return false;
    // The order's prototype is a wide text, so the name is converted once before the loop and not
    // for each order.
    const BLWString wide = BLWString::Formatted(u"%S", name);
    // An order that matches by name but lacks the required target does not end the search; a
    // second order of the same name further on can still answer true.
    for (const EOrder& order : game->GetOrderStack().GetOrders())
        if (order.mPrototype == wide && (!needsFlag || order.mHasTarget))
            return true;
    return false;
}

HudCommandBar* CommandBar()
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    // Null covers a missing dialog, a missing callback and a callback that returns null, so
    // callers need one test only.
    return HudDialogExists(HudDialog::CommandBar) && hooks.commandBar ? hooks.commandBar() : nullptr;
}

HudVehicleList* VehicleList(HudDialog dialog)
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    // Serves the department lists and the VehicleInfo panel alike, which share the HudVehicleList
    // structure.
    return HudDialogExists(dialog) && hooks.vehicleList ? hooks.vehicleList(dialog) : nullptr;
}

HudBaseWindow* BaseWindow()
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    return HudDialogExists(HudDialog::BaseWindow) && hooks.baseWindow ? hooks.baseWindow() : nullptr;
}

void SelectListEntry(HudDialog dialog, const char* vehicleName, int32_t value)
{
    HudVehicleList* list = VehicleList(dialog);
    if (list == nullptr || vehicleName == nullptr)
        return;
    const BLString name(vehicleName);
    // With several entries of one name the first is taken. A name that is not in the list changes
    // nothing, so the earlier selection stays.
    for (size_t i = 0; i < list->mEntries.size(); ++i)
        if (list->mEntries[i].mName == name)
        {
            list->mEntries[i].mValue = value;
            // The value and the selected index are set together; IsListSelected reads the index
            // back.
            list->mSelected = static_cast<int32_t>(i);
            return;
        }
}

bool IsListSelected(HudDialog dialog, const char* vehicleName)
{
    const HudVehicleList* list = VehicleList(dialog);
    // An index below 0 or past the end counts as no selection. The test has to precede the access,
    // since the entries can change without the index being adjusted here.
    if (list == nullptr || vehicleName == nullptr || list->mSelected < 0 ||
        list->mSelected >= static_cast<int32_t>(list->mEntries.size()))
        return false;
    return list->mEntries[static_cast<size_t>(list->mSelected)].mName == BLString(vehicleName);
}

// The index of the first button whose command has the name in lower case,
// or -1.
int32_t FindButton(const std::vector<HudCommandBar::Button>& buttons, const char* command)
{
    if (command == nullptr)
        return -1;
    // Works on copies, so the buttons keep the spelling of their commands; "GetEquipment" and
    // "getequipment" find the same button.
    BLString wanted(command);
    wanted.ToLower();
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        BLString name = buttons[i].mCommand;
        name.ToLower();
        if (std::strcmp(name.GetText(), wanted.GetText()) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void SetBlinking(HudDialog dialog, bool blinking)
{
    if (HudDialogExists(dialog) && GetInterfaceHooks().setBlinking)
        GetInterfaceHooks().setBlinking(dialog, blinking);
}

// ---- Console

// Each helper formats into a buffer of its own: the text of one may be
// the argument of another.
const char* FormatInto(char (&buffer)[kPrintfLimit + 1], const char* format, va_list args)
{
    // A null format prints as an empty text. The last byte is set to zero afterwards, so the text
    // ends within the buffer even when the output had to be cut off at kPrintfLimit characters.
    BLVsnprintf(buffer, sizeof(buffer), format != nullptr ? format : "", args);
    buffer[kPrintfLimit] = '\0';
    return buffer;
}

// The saved value of "ui_showvehicleaddinfo" while the tutorial focuses.
bool g_savedVehicleAddInfo = false;

ConsoleVar* FindVar(const char* name)
{
    if (name == nullptr)
        return nullptr;
    ConfigManager* config = ConfigManager::GetInstance();
    // Null means an unknown name, a null name or no configuration; the getters turn it into a
    // default and the setters into a "set" line.
    return config != nullptr ? config->FindVar(name) : nullptr;
}

// An unknown variable: the console's "set" line gets it.
bool HandToSetLine(const BLString& line)
{
    if (ConfigManager* config = ConfigManager::GetInstance())
        config->ConsoleSet(line.GetText());
    // True is returned whether or not a manager was there to take the line.
    return true;
}

} // namespace

// ---- Input

int32_t GetMouseX()
{
    const InputManager* input = InputManager::GetInstance();
    // Without a mouse the answer is 0, which is also a real screen coordinate;
    // GetMouseWorldPosition uses it like any other.
    return input != nullptr && input->GetPrimaryMouse() != nullptr ? input->GetPrimaryMouse()->GetX() : 0;
}

int32_t GetMouseY()
{
    const InputManager* input = InputManager::GetInstance();
    return input != nullptr && input->GetPrimaryMouse() != nullptr ? input->GetPrimaryMouse()->GetY() : 0;
}

bool IsMouseButtonDown0()
{
    return ButtonHeld(0);
}

bool IsMouseButtonDown1()
{
    return ButtonHeld(1);
}

bool IsMouseButtonDown2()
{
    return ButtonHeld(2);
}

bool IsEOrDeleteKeyDown()
{
    // Either key is enough. Being a held state and not a key press, the answer stays true on
    // repeated calls until both are released.
    return KeyHeld("E") || KeyHeld("Delete");
}

bool IsLeftShiftDown()
{
    return KeyHeld("LShift");
}

bool IsRightShiftDown()
{
    return KeyHeld("RShift");
}

bool IsLeftControlDown()
{
    return KeyHeld("LCtrl");
}

bool IsRightControlDown()
{
    return KeyHeld("RCtrl");
}

kit::Vector GetMouseWorldPosition()
{
    // Starts at the origin so that the result is defined when no pick callback is set. Whether the
    // pick hit anything is not reported to the caller.
    kit::Vector out(0.0f, 0.0f, 0.0f);
    const EditorHooks& hooks = GetEditorHooks();
    if (hooks.pickWorldPosition)
        hooks.pickWorldPosition(static_cast<float>(GetMouseX()), static_cast<float>(GetMouseY()), out);
    return out;
}

void GetMouseWorldPositionXYZ(float& x, float& y, float& z)
{
    // Picks once and splits the result, so the three values belong to the same mouse position.
    const kit::Vector at = GetMouseWorldPosition();
    x = at.x;
    y = at.y;
    z = at.z;
}

void GetMouseVirtualPosition(float& x, float& y)
{
    // the GUI's virtual screen is the screen itself until the UI manager
    // scales it
    x = static_cast<float>(GetMouseX());
    y = static_cast<float>(GetMouseY());
}

// ---- HUD dialogs

void ShowRadar()
{
    SetVisible(HudDialog::Radar, true);
}

void HideRadar()
{
    SetVisible(HudDialog::Radar, false);
}

void ShowNavigator()
{
    SetVisible(HudDialog::Navigator, true);
}

void HideNavigator()
{
    SetVisible(HudDialog::Navigator, false);
}

void ShowInfoBar()
{
    SetVisible(HudDialog::InfoBar, true);
}

void HideInfoBar()
{
    SetVisible(HudDialog::InfoBar, false);
}

void ShowCommandBar()
{
    SetVisible(HudDialog::CommandBar, true);
}

void HideCommandBar()
{
    SetVisible(HudDialog::CommandBar, false);
}

void SetRadarHidden(bool hide)
{
    // The argument is turned round for SetVisible: true hides the dialog and false shows it. The
    // two setters below do the same.
    SetVisible(HudDialog::Radar, !hide);
}

void SetNavigatorHidden(bool hide)
{
    SetVisible(HudDialog::Navigator, !hide);
}

void SetInfoBarHidden(bool hide)
{
    SetVisible(HudDialog::InfoBar, !hide);
}

void OpenRadar()
{
    // Sliding open and being visible are separate states: after HideRadar this has no effect until
    // ShowRadar, provided the isHidden callback is set.
    OpenIfShown(HudDialog::Radar);
}

void OpenNavigator()
{
    OpenIfShown(HudDialog::Navigator);
}

void OpenInfoBar()
{
    OpenIfShown(HudDialog::InfoBar);
}

void OpenCommandBar()
{
    OpenIfShown(HudDialog::CommandBar);
}

void CloseVehicleLists()
{
    for (HudDialog list : kVehicleLists)
        SlideClose(list);
}

void SetVehicleListsLocked(bool locked)
{
    if (GetInterfaceHooks().setVehicleListsLocked)
        GetInterfaceHooks().setVehicleListsLocked(locked);
}

void CloseAndLockVehicleLists()
{
    // The same two steps as SetVehicleListsLockedClosing(true).
    CloseVehicleLists();
    SetVehicleListsLocked(true);
}

void SetVehicleListsLockedClosing(bool locked)
{
    // Closing belongs to locking only. With false the lists are unlocked but not opened again.
    if (locked)
        CloseVehicleLists();
    SetVehicleListsLocked(locked);
}

void UnlockVehicleLists()
{
    SetVehicleListsLocked(false);
}

bool IsNavigatorOpen()
{
    return IsOpen(HudDialog::Navigator);
}

bool IsFireDeptListOpen()
{
    return IsOpen(HudDialog::FireDeptList);
}

bool IsAmbulanceListOpen()
{
    return IsOpen(HudDialog::AmbulanceList);
}

void SetCursorHidden(bool hidden)
{
    if (GetInterfaceHooks().setCursorHidden)
        GetInterfaceHooks().setCursorHidden(hidden);
}

void SetVehicleListsAutoClose(bool on)
{
    if (GetInterfaceHooks().setVehicleListsAutoClose)
        GetInterfaceHooks().setVehicleListsAutoClose(on);
}

void SelectFireDeptListEntry(const char* vehicleName, int32_t value)
{
    // The name is compared with the entries' vehicle names, and a null name is ignored.
    SelectListEntry(HudDialog::FireDeptList, vehicleName, value);
}

void SelectAmbulanceListEntry(const char* vehicleName, int32_t value)
{
    SelectListEntry(HudDialog::AmbulanceList, vehicleName, value);
}

void SelectVehicleInfoEntry(const char* vehicleName, int32_t value)
{
    SelectListEntry(HudDialog::VehicleInfo, vehicleName, value);
}

bool IsFireDeptListSelected(const char* vehicleName)
{
    return IsListSelected(HudDialog::FireDeptList, vehicleName);
}

bool IsAmbulanceListSelected(const char* vehicleName)
{
    return IsListSelected(HudDialog::AmbulanceList, vehicleName);
}

int32_t CountVehicleInfoSlots()
{
    const HudVehicleList* panel = VehicleList(HudDialog::VehicleInfo);
    if (panel == nullptr)
        return 0;
    // Counts the slots marked as filled wherever they lie, so gaps between them do not matter.
    // Without the panel the answer is 0, as for a panel with nothing in it.
    int32_t filled = 0;
    for (bool slot : panel->mSlotFilled)
        filled += slot ? 1 : 0;
    return filled;
}

void SetVehicleInfoButtonBlinking0(bool blinking)
{
    // Writes the flag into the panel's state directly, so no blinking callback is needed, in
    // contrast to SetNavigatorBlinking.
    if (HudVehicleList* panel = VehicleList(HudDialog::VehicleInfo))
        panel->mButtonBlinking[0] = blinking;
}

void SetVehicleInfoButtonBlinking1(bool blinking)
{
    if (HudVehicleList* panel = VehicleList(HudDialog::VehicleInfo))
        panel->mButtonBlinking[1] = blinking;
}

bool GetVehicleInfoButton1State()
{
    const HudVehicleList* panel = VehicleList(HudDialog::VehicleInfo);
    // Any state other than 0 reads as true; a script cannot tell the non-zero states apart through
    // this.
    return panel != nullptr && panel->mButton1State != 0;
}

void SetNavigatorBlinking(bool blinking)
{
    SetBlinking(HudDialog::Navigator, blinking);
}

void OpenBaseWindow()
{
    // the opening mode the scripts ask for
    if (HudBaseWindow* window = BaseWindow())
        window->mOpeningMode = 3;
}

void SetBaseWindowBlinking(bool blinking)
{
    // Blinking is kept in two places: the callback handles the dialog, and the window's state has
    // a flag of its own. Each is set if it can be reached, so one missing does not stop the other.
    SetBlinking(HudDialog::BaseWindow, blinking);
    if (HudBaseWindow* window = BaseWindow())
        window->mBlinking = blinking;
}

void EnableBaseWindowButtons()
{
    if (HudBaseWindow* window = BaseWindow())
        window->mButtonsActive = true;
}

bool IsBaseWindowInMode2()
{
    const HudBaseWindow* window = BaseWindow();
    // False means any other state and also no window at all.
    return window != nullptr && window->mState == 2;
}

void SetBaseWindowKeepOpen(bool keepOpen)
{
    if (HudBaseWindow* window = BaseWindow())
        window->mKeepOpen = keepOpen;
}

bool IsBaseWindowBusy()
{
    const HudBaseWindow* window = BaseWindow();
    return window != nullptr && window->mBusy;
}

void SetObjectivesText(const char* text)
{
    // Null is turned into an empty text, so a script can clear the text with it.
    if (HudDialogExists(HudDialog::Objectives) && GetInterfaceHooks().setObjectivesText)
        GetInterfaceHooks().setObjectivesText(BLWString(text != nullptr ? text : ""));
}

void SetRadarMap(const char* mapFile)
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    // Everything needed is tested before the path is taken apart, so no file is looked up when
    // nobody could show the map.
    if (mapFile == nullptr || files == nullptr || !HudDialogExists(HudDialog::Radar) ||
        !GetInterfaceHooks().setRadarMap)
        return;
    const BLSplitPath parts{BLString(mapFile)};
    // Replaces the extension and keeps the rest: "maps/town.tga" asks for "maps/town.dds", and a
    // name without an extension gets one.
    const BLString picture = BLString::Formatted("%s%s%s.dds", parts.mDevice.GetText(),
                                                 parts.mDirectory.GetText(), parts.mName.GetText());
    // If the picture does not exist the radar keeps the map it has.
    if (files->Exists(BLWString(picture.GetText()), true))
        GetInterfaceHooks().setRadarMap(picture);
}

void BlinkCommand(const char* command, bool blinking)
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    if (!HudDialogExists(HudDialog::PopUpMenu) || !hooks.blinkCommand)
        return;
    // The message appears only if the callback was asked and did not know the command. Without the
    // pop-up menu or the callback the function returns silently.
    if (!hooks.blinkCommand(command, blinking))
        ConsolePrint("?BlinkCommand: Command name not found");
}

bool IsCommandBarFlagSet()
{
    const HudCommandBar* bar = CommandBar();
    return bar != nullptr && bar->mOption != 0;
}

void EnableCommandButton(int32_t index)
{
    HudCommandBar* bar = CommandBar();
    // Only switches a button on; an index outside the list is ignored.
    if (bar != nullptr && index >= 0 && index < static_cast<int32_t>(bar->mCommandButtons.size()))
        bar->mCommandButtons[static_cast<size_t>(index)].mActive = true;
}

void SelectCommandButtonByIndex(int32_t index)
{
    if (HudCommandBar* bar = CommandBar())
        bar->mSelectedCommand =
            index >= 0 && index < static_cast<int32_t>(bar->mCommandButtons.size()) ? index : -1;
}

void SelectEquipmentButtonByIndex(int32_t index)
{
    HudCommandBar* bar = CommandBar();
    if (bar == nullptr)
        return;
    // Has to be handled before the shift: with an extra first button -1 would become 0 and select
    // that button instead of clearing the selection.
    if (index == -1)
    {
        bar->mSelectedEquipment = -1;
        return;
    }
    // Scripts count without the extra first button. If it is there, index 2 means position 3; in a
    // list of 3 buttons that is past the end, and the selection stays as it was. Without it index
    // 2 is position 2.
    const int32_t shifted = bar->mExtraFirstButton ? index + 1 : index;
    if (shifted >= 0 && shifted < static_cast<int32_t>(bar->mEquipmentButtons.size()))
        bar->mSelectedEquipment = shifted;
}

void SelectCommandButton(const char* command)
{
    HudCommandBar* bar = CommandBar();
    if (bar == nullptr)
        return;
    // The comparison ignores case. A null or unknown command gives -1 and leaves the selection
    // alone.
    const int32_t index = FindButton(bar->mCommandButtons, command);
    if (index >= 0)
        bar->mSelectedCommand = index;
}

void SelectEquipmentButton(const char* command)
{
    HudCommandBar* bar = CommandBar();
    if (bar == nullptr)
        return;
    const int32_t index = FindButton(bar->mEquipmentButtons, command);
    if (index >= 0)
        bar->mSelectedEquipment = index;
    // The group is marked whether or not a button of that name was found above. This comparison is
    // exact, so the mark needs the lower-case spelling although the button search does not.
    if (command != nullptr && std::strcmp(command, "getequipment") == 0)
        bar->mEquipmentGroupMarked = true;
}

void PressCommandButton(const char* command)
{
    const HudCommandBar* bar = CommandBar();
    if (bar == nullptr || command == nullptr || !GetInterfaceHooks().pressEquipment)
        return;
    const BLString name(command);
    // It is the equipment buttons that are searched, and the first match is handed to
    // pressEquipment. The name is compared without lowering it first, unlike in FindButton.
    for (const HudCommandBar::Button& button : bar->mEquipmentButtons)
        if (button.mCommand == name)
        {
            GetInterfaceHooks().pressEquipment(button.mCommand);
            return;
        }
}

bool IsCurrentCommand(const char* command)
{
    const HudCommandBar* bar = CommandBar();
    // An empty current command means that none is chosen, so asking for an empty name answers
    // false too. Case is ignored.
    return bar != nullptr && command != nullptr && !bar->mCurrentCommand.IsEmpty() &&
           bar->mCurrentCommand.EqualsNoCase(BLString(command));
}

void SetTickerValue(float value)
{
    if (HudDialogExists(HudDialog::MessageTicker) && GetInterfaceHooks().setTickerValue)
        GetInterfaceHooks().setTickerValue(value);
}

void ClearObjectivesFlag()
{
    SetObjectivesOption(0);
}

void EnableNavigatorAndObjectives()
{
    // Sets the objectives option and nothing else; the navigator's visibility is not changed by
    // this call.
    SetObjectivesOption(1);
}

void AddTickerMessage(const char* textId, float red, float green, float blue)
{
    if (textId == nullptr || !HudDialogExists(HudDialog::MessageTicker) ||
        !GetInterfaceHooks().addTickerMessage)
        return;
    // The -1 stands where ShowMessageForPlayer passes the owner of an object, so this message is
    // tied to no object's owner.
    GetInterfaceHooks().addTickerMessage(BLWString(textId), -1, red, green, blue);
}

void ShowMessageForPlayer(const GameObject* object, const char* textId, float red, float green, float blue)
{
    // Validity is checked before the actor pointer is fetched below, because the owner is read
    // through that pointer.
    if (object == nullptr || textId == nullptr || !object->IsValid())
        return;
    if (!HudDialogExists(HudDialog::MessageTicker) || !GetInterfaceHooks().addTickerMessage)
        return;
    // The static cast makes no check of its own: the object must be one whose actor is an
    // EGenericObject.
    const auto* owner = static_cast<const EGenericObject*>(object->GetActorPointer());
    GetInterfaceHooks().addTickerMessage(BLWString(textId), owner->GetOwner(), red, green, blue);
}

void OpenMainMenuInstantly()
{
    if (HudDialogExists(HudDialog::MainMenu) && GetInterfaceHooks().showInstantly)
        GetInterfaceHooks().showInstantly(HudDialog::MainMenu);
}

void CloseHelpText()
{
    SlideClose(HudDialog::HelpText);
}

void HideHud()
{
    if (GetInterfaceHooks().hideHud)
        GetInterfaceHooks().hideHud(false);
}

void RestoreHud()
{
    if (GetInterfaceHooks().restoreHud)
        GetInterfaceHooks().restoreHud();
}

bool IsOrderActive(const char* name)
{
    // Any order of that name on the controller's stack counts; IsOrderActiveAndSet asks in
    // addition that it has a target.
    return HasOrder(name, false);
}

bool IsOrderActiveAndSet(const char* name)
{
    return HasOrder(name, true);
}

bool HasPendingAircraftOrders()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && game->HasPendingAircraftOrders();
}

void NavigatorStub1(int32_t) {}

void NavigatorStub2(int32_t) {}

void NavigatorStub3(int32_t) {}

void NavigatorStub4(int32_t) {}

void ObjectivesStub(int32_t) {}

void CommandBarStub(int32_t) {}

void CommandStub(int32_t) {}

void NavigatorToggleStub(int32_t) {}

void HudStub1() {}

void HudStub2() {}

void HudStub3() {}

void HudStub4() {}

void HudStub5() {}

void HudStub6() {}

void HudStub7() {}

void HudStub8() {}

void HudStub9() {}

void HudStub10() {}

void HudStub11() {}

// ---- Tutorial

void ShowTutorialInstruction(const char* textId, float x, float y)
{
    // The old box is hidden before the new one is set up, because PresentInstruction does not do
    // it. With negative coordinates the new text appears where the box last stood.
    HideInstruction();
    PresentInstruction(textId, x, y);
}

int32_t ShowTutorialHint(const char* hintName, int32_t soundHandle, float x, float y)
{
    HideInstruction();
    // The one name serves as the voice file's name and as the text id, so a null name must become
    // an empty text before either use.
    const char* name = hintName != nullptr ? hintName : "";
    const BLWString voice = BLWString::Formatted(u"lang:Audio/FX/voices/hints/%S.wav", name);
    // The handle -1 means that there is no earlier voice. Stopping it first keeps two hints from
    // talking over each other.
    if (soundHandle != -1 && IsSoundPlaying(soundHandle))
        StopSound(soundHandle);
    // A handle of 0 means nothing was played, and then the second folder is tried. For the hint
    // "welcome" that is first lang:Audio/FX/voices/hints/welcome.wav and then
    // lang:tutorial/welcome.wav. If both fail the text is still shown.
    if (PlaySound2D(voice) == 0)
        PlaySound2D(BLWString::Formatted(u"lang:tutorial/%S.wav", name));
    PresentInstruction(name, x, y);
    return soundHandle;
}

void StopHint(int32_t soundHandle)
{
    // The box goes away even if the voice has already ended or there was none.
    HideInstruction();
    if (soundHandle != -1 && IsSoundPlaying(soundHandle))
        StopSound(soundHandle);
}

void ShowTutorialMessage(const char* textId, const char* titleId, float top)
{
    HideInstruction();
    // The message brings the overlay with it, which also cancels pending orders and sets the
    // objectives option to 0. CloseTutorialMessage calls only the message's own callback, so
    // HideTutorialOverlay has to follow to undo this.
    ShowTutorialOverlay();
    if (GetInterfaceHooks().showTutorialMessage)
        GetInterfaceHooks().showTutorialMessage(textId, titleId != nullptr ? titleId : "", top);
}

void CloseTutorialMessage()
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    // Asks whether the message is shown first, so calling this with no message open does nothing.
    if (hooks.isTutorialMessageShown && hooks.isTutorialMessageShown() && hooks.closeTutorialMessage)
        hooks.closeTutorialMessage();
}

void ShowTutorialOverlay()
{
    if (GetInterfaceHooks().setOverlayBackdrop)
        GetInterfaceHooks().setOverlayBackdrop(true);
    // The order and objectives steps run even when no backdrop callback is set.
    HandOnPendingOrders();
    SetObjectivesOption(0);
}

void HideTutorialOverlay()
{
    if (GetInterfaceHooks().setOverlayBackdrop)
        GetInterfaceHooks().setOverlayBackdrop(false);
    // Mirrors ShowTutorialOverlay except that pending orders are cancelled here too, so orders
    // started under the overlay do not outlast it.
    HandOnPendingOrders();
    SetObjectivesOption(1);
}

void ShowTutorialNotice(const char* textId)
{
    if (GetInterfaceHooks().openNotice)
        GetInterfaceHooks().openNotice(textId, 1);
}

void CloseTutorialNotice()
{
    if (GetInterfaceHooks().closeNotice)
        GetInterfaceHooks().closeNotice();
}

bool IsTutorialNoticeClosed()
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    // Without the callback the notice counts as closed, so a script that waits for it to close
    // does not wait for ever.
    return !(hooks.isNoticeAttached && hooks.isNoticeAttached());
}

bool GetTutorialNoticeAnswer()
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    // False is a negative answer or no callback at all; check IsTutorialNoticeClosed first to know
    // that the player has finished with it.
    return hooks.noticeAnswer && hooks.noticeAnswer();
}

bool IsTutorialMessageShown()
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    return hooks.isTutorialMessageShown && hooks.isTutorialMessageShown();
}

void BeginTutorialFocus()
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    // Each step is guarded by itself, so a HUD that offers only some of the callbacks still gets
    // the rest of the focus.
    if (hooks.lockToBlinkingButtons)
        hooks.lockToBlinkingButtons(true);
    if (hooks.resetHudLayout)
        hooks.resetHudLayout();
    HideRadar();
    if (HudDialogExists(HudDialog::VehicleInfo) && hooks.setClosed)
        hooks.setClosed(HudDialog::VehicleInfo);
    HideInfoBar();
    if (ConsoleVar* var = FindVar("ui_showvehicleaddinfo"))
    {
        // The value is saved before it is cleared. A second call without EndTutorialFocus in
        // between would save the false written here, and the player's own setting would be lost.
        g_savedVehicleAddInfo = var->GetBool();
        var->SetBool(false);
    }
}

void EndTutorialFocus()
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    if (hooks.lockToBlinkingButtons)
        hooks.lockToBlinkingButtons(false);
    ShowRadar();
    // Writes back the value saved by BeginTutorialFocus; without such a call it would write the
    // initial false.
    if (ConsoleVar* var = FindVar("ui_showvehicleaddinfo"))
        var->SetBool(g_savedVehicleAddInfo);
    // Removes an instruction that may still be on screen from the focused step. The radar is shown
    // again above, but the info bar is not, so a script that wants it calls ShowInfoBar.
    HideInstruction();
}

// ---- Console, log and console variables

void ConsoleWarningf(const char* format, ...)
{
    // The static buffer keeps a long text off the stack but is shared by all calls of this
    // function, so two threads must not use it at once.
    static char buffer[kPrintfLimit + 1];
    va_list args;
    va_start(args, format);
    FormatInto(buffer, format, args);
    va_end(args);
    ConsolePrint("!%s", buffer);
}

void ConsoleErrorf(const char* format, ...)
{
    static char buffer[kPrintfLimit + 1];
    va_list args;
    va_start(args, format);
    FormatInto(buffer, format, args);
    va_end(args);
    // The finished text is passed as an argument and not as the format, so a percent sign that
    // came in through the script's values is printed as it is.
    ConsolePrintf("?%s", buffer);
}

void ScriptPrintf(const char* format, ...)
{
    static char buffer[kPrintfLimit + 1];
    va_list args;
    va_start(args, format);
    FormatInto(buffer, format, args);
    va_end(args);
    ConsolePrintf("!%s", buffer);
}

void LogPrintf(const char* format, ...)
{
    static char buffer[kPrintfLimit + 1];
    va_list args;
    va_start(args, format);
    FormatInto(buffer, format, args);
    va_end(args);
    // Without a log the text is formatted and then dropped; it does not go to the console instead.
    if (BLLog* log = BLLog::GetInstance())
        log->Printf("!%s", buffer);
}

void Sleep(uint32_t milliseconds)
{
    // Blocks the calling thread for the whole time; on the main thread the game stands still
    // meanwhile.
    sys::SleepMs(milliseconds);
}

void BreakIntoDebugger()
{
    sys::BreakIntoDebugger();
}

uint32_t GetTickCountMs()
{
    // A 32-bit count of milliseconds starts again at 0 after about 49.7 days. Compare times by
    // unsigned subtraction: a start of 4,294,967,290 and an end of 4 give 10, whereas a plain "end
    // > start" fails.
    return sys::TickCountMs();
}

int32_t GetConsoleInt(const char* name)
{
    const ConsoleVar* var = FindVar(name);
    // An unknown variable and one set to 0 give the same answer.
    return var != nullptr ? var->GetInt() : 0;
}

const char* GetConsoleString(const char* name)
{
    const ConsoleVar* var = FindVar(name);
    // Null for an unknown variable, in contrast to the numeric getters with their 0, so the caller
    // has to test before using the text.
    return var != nullptr ? var->GetText().GetText() : nullptr;
}

float GetConsoleFloat(const char* name)
{
    const ConsoleVar* var = FindVar(name);
    return var != nullptr ? var->GetFloat() : 0.0f;
}

bool SetConsoleInt(const char* name, int32_t value)
{
    if (ConsoleVar* var = FindVar(name))
        return var->SetInt(value);
    // The line holds the name and the value: "my_var" and 3 give "my_var 3". The result is then
    // true, while for a known variable it is what SetInt reports.
    return HandToSetLine(BLString::Formatted("%s %i", name != nullptr ? name : "", value));
}

bool SetConsoleString(const char* name, const char* value)
{
    if (ConsoleVar* var = FindVar(name))
        return var->SetText(value != nullptr ? value : "");
    return HandToSetLine(
        BLString::Formatted("%s %s", name != nullptr ? name : "", value != nullptr ? value : ""));
}

bool SetConsoleFloat(const char* name, float value)
{
    if (ConsoleVar* var = FindVar(name))
        return var->SetFloat(value);
    // On this path the value passes through text with six decimals, so 0.1234567 arrives as
    // 0.123457; a known variable gets the float itself.
    return HandToSetLine(
        BLString::Formatted("%s %f", name != nullptr ? name : "", static_cast<double>(value)));
}

bool ExecuteConsoleCommand(const char* line)
{
    CommandManager* commands = CommandManager::GetInstance();
    // The null tests stand first so that Execute is not reached without a line.
    return commands != nullptr && line != nullptr && commands->Execute(line);
}

// ---- Vectors

void VectorClear(float* v)
{
    // Here and in the functions below each pointer must lead to three floats; none of them tests
    // for null.
    v[0] = v[1] = v[2] = 0.0f;
}

void VectorSet(float* v, float x, float y, float z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

void VectorCopy(float* to, const float* from)
{
    if (to != from)
        std::memmove(to, from, 3 * sizeof(float));
}

void VectorAdd(const float* a, const float* b, float* out)
{
    // Each component is read before the same one is written, so out may be a or b itself. A
    // pointer shifted by one or two floats into an input would overwrite components still to be
    // read.
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] + b[k];
}

void VectorSub(const float* a, const float* b, float* out)
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] - b[k];
}

void VectorScale(const float* v, float factor, float* out)
{
    for (int k = 0; k < 3; ++k)
        out[k] = v[k] * factor;
}

float VectorLength(const float* v)
{
    // The squares are summed as floats, so components beyond about 1.8e19 overflow to infinity
    // before the root is taken.
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

void VectorNormalize(const float* v, float* out)
{
    const float length = VectorLength(v);
    // A vector this short has no usable direction, and dividing by a length of 0 would give
    // infinities or NaN. The caller gets the zero vector instead, so the result is not certain to
    // have length 1.
    if (length <= 0.000001f)
    {
        VectorClear(out);
        return;
    }
    // All three quotients are worked out before anything is written, so out may overlap v. For (3,
    // 0, 4) the length is 5 and the result (0.6, 0, 0.8).
    const float x = v[0] / length;
    const float y = v[1] / length;
    const float z = v[2] / length;
    VectorSet(out, x, y, z);
}

// ---- Text and records

bool TextStartsWith(const char* text, const char* prefix)
{
    if (text == nullptr || prefix == nullptr)
        return false;
    const BLWString wideText(text);
    const BLWString widePrefix(prefix);
    // This test keeps the loop below inside the text. An empty prefix passes it and matches any
    // text that is not null.
    if (widePrefix.Length() > wideText.Length())
        return false;
    for (int32_t i = 0; i < widePrefix.Length(); ++i)
        if (BLToLower(wideText.GetText()[i]) != BLToLower(widePrefix.GetText()[i]))
            return false;
    return true;
}

void ClearRecord8(int32_t* record)
{
    if (record == nullptr)
        return;
    // Clears the elements 1 to 8 and leaves element 0 as it is, so the record must have room for
    // at least nine integers.
    for (int k = 1; k <= 8; ++k)
        record[k] = 0;
}

} // namespace script
