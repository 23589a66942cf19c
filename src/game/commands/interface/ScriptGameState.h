#pragma once
// The command interface's free functions on the game controller's state,
// the freeplay controller's modes, and the sounds and music. Each checks
// the mode it applies to and forwards. "No controller" is the editor: the
// questions then answer false or 0.
// Main thread only.

#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

namespace script
{

// ---- Game state
// 0 without a controller.
int32_t GetGameType();
// A controller runs a game type from 1 to 12.
bool IsNetworkGame();
// A controller exists and freeplay does not run.
bool IsMissionGame();
// "Game-Tick: %d" on the console and in the log; the controller's tick.
int32_t GetGameTick();
// Seconds of the application's core timer.
float GetRealTime();
// The controller's game clock in seconds.
float GetGameTime();
// The length of one simulation tick in seconds (what the mission timers
// count on).
float GetGameClock2();
// Where the current order aims (the controller's command position).
kit::Vector GetOrderTargetPosition();
void SetGameSpeed(float speed);
float GetGameSpeed();
void SetMusicLevel(float level);
float GetMusicLevel();
// The controller loads the campaign mission at its next frame; 0 is no
// request.
void RequestMissionLoad(uint32_t mission, bool flag);
void SetMissionTicksWhilePaused(bool on);
// The controller's flag that lets a mouse press start the selection
// rectangle.
void SetSelectionRectEnabled(bool on);
// Keeps the order pop-up menu open; false closes it at once.
void SetPopupKeepOpen(bool on);
// Whether a click on empty ground clears the selection; off also ends a
// drag that has begun.
void SetDeselectEnabled(bool on);
// The controller's single-player rules, saved with the game.
void SetSessionFlag(bool on);
// The text the controller keeps and saves; null is ignored.
void SetControllerText(const char* text);
const char* GetControllerText();
// The help text window has nothing to show for it: the text is looked up
// and the duration worked out, and nothing more happens.
void ShowHelpMessage(const char* textId, float seconds);
// The looked-up text on screen for the seconds; a negative duration lasts
// 5 + 0.2 x the text's length.
void ShowGameMessage(const char* textId, float seconds);
// The duration rule of the game and help messages.
float MessageDuration(const BLWString& text, float seconds);
// The mission base's fixed checks: true, true and false (false for a null
// name or text).
bool MissionNamedCheck(const char* name, const char* text, bool flag);
bool MissionNamedCheck2(const char* name);
bool MissionNamedCheck3(const char* name);

// ---- Freeplay modes
// Freeplay runs in sub-mode 0 (endless) or 1 (challenge).
bool IsFreeplayEndlessOrChallenge();
// Freeplay runs in sub-mode 2 (the freeplay missions).
bool IsFreeplayMissions();
// The freeplay's homicide incident runs.
bool IsHomicideRunning();
// The freeplay parameters; 0 outside freeplay and in its sub-mode 2.
int32_t GetMaxParkingSpace();
float GetEventFrequencyFactor();
float GetActivePlayerSwitchTime();
// Nothing outside freeplay and in its sub-mode 2.
void SetMaxParkingSpace(int32_t count);
void SetEventFrequencyFactor(float factor);
void SetActivePlayerSwitchTime(float seconds);
// Whether the freeplay's incidents may use the point (their area and the
// route finder's boxes; no mission-area test). False outside freeplay, in
// its sub-mode 2 and while it has no incident.
bool IsFreeplayEventPositionAllowed(float x, float y, float z);
// First message id of the freeplay's messages; lower ids are not theirs.
inline constexpr int32_t kFreeplayMessageBase = 1000000;
// A message in the objectives dialog's list (and its colour on the radar):
// its id, 1,000,000 + the freeplay's running number, which moves on by
// one. -1, with nothing changed, for a null text, outside freeplay, in
// sub-mode 2 or on a network client.
int32_t AddFreeplayMessage(const char* textId, float red, float green, float blue, int32_t tag);
// A freeplay message solved (success) or failed: the points sound plays
// on this machine for a success, and the message is marked with state 1 or
// 2 and the points as its value. Nothing for ids up to 999,999, outside
// freeplay, in sub-mode 2 or on a network client. Always false.
bool ResolveFreeplayMessage(int32_t messageId, bool success, int32_t points);

// ---- Sound and music
// A 2-D sample without loop; its handle (0: nothing played).
int32_t PlaySound2D(const BLWString& file);
int32_t PlaySound2D(const char* file);
int32_t PlaySound3D(const char* file, const kit::Vector& position, bool loop);
int32_t PlaySound3DReplacing(const char* file, const char* replacedFile, const kit::Vector& position);
// Moves a sample; false without a controller or the game sound.
bool SetSoundPosition(int32_t handle, const kit::Vector& position, bool immediate);
void SetSoundPositionLocal(int32_t handle, const kit::Vector& position);
void SetSoundVolume(int32_t handle, float volume);
bool StopSound(int32_t handle);
// Only whether it still plays.
bool IsSoundPlaying(int32_t handle);
void PlaySoundtrack(const char* name, float level);
void StopMusic();

} // namespace script
