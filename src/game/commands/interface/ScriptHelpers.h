#pragma once
// The command interface's helpers for the in-game interface and the
// tutorial, the input state, the console and log, console variables by
// name, and small vector and text helpers.
//
// Contracts:
// - HUD and tutorial rows reach the dialogs through InterfaceHooks; a
//   dialog that does not exist makes its row do nothing and answer false
//   or 0.
// - Key and mouse states are the input manager's (nothing held without
//   one).
// - The printf helpers format into one buffer each and cut the text at
//   kPrintfLimit characters.
// Main thread only.

#include "platform/kit/KitMath.h"

#include <cstdint>

class GameObject;

namespace script
{

// ---- Input
int32_t GetMouseX();
int32_t GetMouseY();
bool IsMouseButtonDown0();
bool IsMouseButtonDown1();
bool IsMouseButtonDown2();
// E or Delete held.
bool IsEOrDeleteKeyDown();
bool IsLeftShiftDown();
bool IsRightShiftDown();
bool IsLeftControlDown();
bool IsRightControlDown();
// The world point under the mouse; (0, 0, 0) when nothing can pick one.
kit::Vector GetMouseWorldPosition();
void GetMouseWorldPositionXYZ(float& x, float& y, float& z);
// The mouse in the GUI's virtual 1024 x 768 coordinates.
void GetMouseVirtualPosition(float& x, float& y);

// ---- HUD dialogs (each only if the dialog exists)
void ShowRadar();
void HideRadar();
void ShowNavigator();
void HideNavigator();
void ShowInfoBar();
void HideInfoBar();
void ShowCommandBar();
void HideCommandBar();
void SetRadarHidden(bool hide);
void SetNavigatorHidden(bool hide);
void SetInfoBarHidden(bool hide);
void SetCursorHidden(bool hidden);
// Slide open without delay when the dialog is not hidden.
void OpenRadar();
void OpenNavigator();
void OpenInfoBar();
void OpenCommandBar();
void CloseVehicleLists();
void SetVehicleListsLocked(bool locked);
void CloseAndLockVehicleLists();
void SetVehicleListsLockedClosing(bool locked);
void UnlockVehicleLists();
bool IsNavigatorOpen();
bool IsFireDeptListOpen();
bool IsAmbulanceListOpen();
// The vehicle lists slide closed by themselves after 15 seconds off them.
void SetVehicleListsAutoClose(bool on);
// The first entry with the vehicle name takes the value and becomes the
// selected one.
void SelectFireDeptListEntry(const char* vehicleName, int32_t value);
void SelectAmbulanceListEntry(const char* vehicleName, int32_t value);
void SelectVehicleInfoEntry(const char* vehicleName, int32_t value);
// The list's selected entry has the vehicle name.
bool IsFireDeptListSelected(const char* vehicleName);
bool IsAmbulanceListSelected(const char* vehicleName);
// The filled slots of the vehicle information panel's six.
int32_t CountVehicleInfoSlots();
void SetVehicleInfoButtonBlinking0(bool blinking);
void SetVehicleInfoButtonBlinking1(bool blinking);
bool GetVehicleInfoButton1State();
void SetNavigatorBlinking(bool blinking);
// The base window starts opening, its buttons, state and flags.
void OpenBaseWindow();
void SetBaseWindowBlinking(bool blinking);
void EnableBaseWindowButtons();
bool IsBaseWindowInMode2();
void SetBaseWindowKeepOpen(bool keepOpen);
// Its busy byte, or a video plays.
bool IsBaseWindowBusy();
void SetObjectivesText(const char* text);
// The map's radar picture: the map's name with ".dds", when that file
// exists.
void SetRadarMap(const char* mapFile);
// The pop-up order menu's button of the command blinks or stops.
void BlinkCommand(const char* command, bool blinking);
// ---- The command bar
bool IsCommandBarFlagSet();
void EnableCommandButton(int32_t index);
void SelectCommandButtonByIndex(int32_t index);
// -1 clears; another index counts from after an extra first button.
void SelectEquipmentButtonByIndex(int32_t index);
// By command name, without regard to case; "getequipment" also marks the
// equipment group.
void SelectCommandButton(const char* command);
void SelectEquipmentButton(const char* command);
void PressCommandButton(const char* command);
bool IsCurrentCommand(const char* command);
void SetTickerValue(float value);
void ClearObjectivesFlag();
void EnableNavigatorAndObjectives();
// The ticker's message for every player; the text identifier as text.
void AddTickerMessage(const char* textId, float red, float green, float blue);
// For the object's owner; nothing for an invalid handle or a null text.
void ShowMessageForPlayer(const GameObject* object, const char* textId, float red, float green, float blue);
void OpenMainMenuInstantly();
void CloseHelpText();
void HideHud();
void RestoreHud();
// An order of the game controller's order stack has the name (its
// prototype); the second also needs the order's target flag.
bool IsOrderActive(const char* name);
bool IsOrderActiveAndSet(const char* name);
bool HasPendingAircraftOrders();

// Entries that take one value and do nothing.
void NavigatorStub1(int32_t value);
void NavigatorStub2(int32_t value);
void NavigatorStub3(int32_t value);
void NavigatorStub4(int32_t value);
void ObjectivesStub(int32_t value);
void CommandBarStub(int32_t value);
void CommandStub(int32_t value);
void NavigatorToggleStub(int32_t value);
void HudStub1();
void HudStub2();
void HudStub3();
void HudStub4();
void HudStub5();
void HudStub6();
void HudStub7();
void HudStub8();
void HudStub9();
void HudStub10();
void HudStub11();

// ---- Tutorial
// Hides the box, then shows it with the text: height = text height + 20,
// x and y only when not negative.
void ShowTutorialInstruction(const char* textId, float x, float y);
// The hint's voice (the tutorial's voice when the hints folder has none)
// and its instruction box; answers the sound handle it was given.
int32_t ShowTutorialHint(const char* hintName, int32_t soundHandle, float x, float y);
void StopHint(int32_t soundHandle);
void ShowTutorialMessage(const char* textId, const char* titleId, float top);
void CloseTutorialMessage();
void ShowTutorialOverlay();
void HideTutorialOverlay();
void ShowTutorialNotice(const char* textId);
void CloseTutorialNotice();
bool IsTutorialNoticeClosed();
bool GetTutorialNoticeAnswer();
bool IsTutorialMessageShown();
void BeginTutorialFocus();
void EndTutorialFocus();

// ---- Console, log and console variables
// Characters of formatted text the printf helpers keep.
inline constexpr int32_t kPrintfLimit = 1022;
// "!%s" on the console only.
void ConsoleWarningf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "?%s" on the console and in the log.
void ConsoleErrorf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "!%s" on the console and in the log.
void ScriptPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "!%s" in the log only.
void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Sleep(uint32_t milliseconds);
void BreakIntoDebugger();
uint32_t GetTickCountMs();
// 0, null or 0.0 when no variable has the name.
int32_t GetConsoleInt(const char* name);
const char* GetConsoleString(const char* name);
float GetConsoleFloat(const char* name);
// The setter's answer; for an unknown name the text "name value" goes to
// the console's "set" line and the answer is true.
bool SetConsoleInt(const char* name, int32_t value);
bool SetConsoleString(const char* name, const char* value);
bool SetConsoleFloat(const char* name, float value);
bool ExecuteConsoleCommand(const char* line);

// ---- Vectors of three floats
void VectorClear(float* v);
void VectorSet(float* v, float x, float y, float z);
void VectorCopy(float* to, const float* from);
void VectorAdd(const float* a, const float* b, float* out);
void VectorSub(const float* a, const float* b, float* out);
void VectorScale(const float* v, float factor, float* out);
float VectorLength(const float* v);
// Zero when the length is at most 0.000001; the source is not changed.
void VectorNormalize(const float* v, float* out);

// ---- Text and records
// False when either is null; else the text begins with the prefix,
// ignoring case.
bool TextStartsWith(const char* text, const char* prefix);
// The eight 32-bit fields after the record's first one set to 0.
void ClearRecord8(int32_t* record);

} // namespace script

// A counted array of pointers that the interface hands out.
template <typename T>
struct PointerArray
{
    int32_t mCount = 0;
    T** mItems = nullptr;
    // Null outside 0 .. count - 1.
    T* GetAt(int32_t index) const
    {
        if (index < 0 || index >= mCount || mItems == nullptr)
            return nullptr;
        return mItems[index];
    }
};
