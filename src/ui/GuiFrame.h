#pragma once
// Where the frame loop and the console meet the GUI framework: the frame's
// GUI step, the GUI shutdown, the change check of "hud_visible" and the
// three control navigation actions.

#include "ge_baselib/BLString.h"

#include <cstdint>

class ConsoleVar;

// "hud_visible" (bool, false, not saved): shows or hides the HUD registry's
// views. "ui_hardwarecursor" (bool, true): the GUI manager makes the
// hardware cursor while it is on, else the software one.
// "ui_novideostream" (bool, false, saved): kept for the settings files that
// hold it. "ui_tooltips" (bool, true, saved): tooltips of hovered
// selectables. "ui_tooltipfadetime" (float, 0.8): their fade in seconds.
extern ConsoleVar hud_visible;
extern ConsoleVar ui_hardwarecursor;
extern ConsoleVar ui_novideostream;
extern ConsoleVar ui_tooltips;
extern ConsoleVar ui_tooltipfadetime;

// The control navigation actions.
inline constexpr int32_t kActionNextControl = 4000;
inline constexpr int32_t kActionClickControl = 4001;
inline constexpr int32_t kActionPrevControl = 4002;

// The frame's GUI step, right after the input step: while the GUI manager
// exists, its update, then the HUD registry's. Always true.
bool UpdateGui();

// Shuts down and deletes, each when it exists: the GUI manager, the HUD
// registry (emptied first), the default context and the action dispatcher
// (cleared first). Their accessors are null and their exit-time deletion
// is off afterwards; running it again finds nothing to do.
void ShutdownGui();

// The cursor and GUI questions of the game controller's hook tables
// (CameraHooks, ClickHooks, SessionHooks, InputHooks, ObjectHooks), answered
// by the GUI manager and its cursor: installed by InitUIFramework, emptied
// by ShutdownGui. GuiHooksInstalled tells whether they are in.
void InstallGuiHooks();
void RemoveGuiHooks();
bool GuiHooksInstalled();

// The change check of "hud_visible", asked before and told after a change:
// both times the registry is shown or hidden by the variable's current
// value. Never refuses.
bool OnHudVisibleChanged(ConsoleVar* var, int phase, const BLString& text);

// Registers "next_control" (4000), "prev_control" (4002) and
// "click_control" (4001) with the action dispatcher; each handler executes
// its action with the value it is given. The start-up does not call it.
void RegisterControlNavigation();
