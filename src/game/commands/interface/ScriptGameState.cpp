/*
 * Answers script questions about the running game and passes requests on to the game controller,
 * the freeplay controller and the sound objects. Those controllers are looked up again on a call
 * and tested for null, so a request without a receiver is dropped and a question gets a neutral
 * answer. The freeplay parameters and messages go through FreeplayOutsideMissions, which shuts
 * them off in the missions sub-mode. AddFreeplayMessage hands out an id that
 * ResolveFreeplayMessage takes back later. Sounds work the same way by handle: a play function
 * returns it, and the position, volume and stop functions take it.
 */
#include "game/commands/interface/ScriptGameState.h"

#include "audio/AHelper.h"
#include "audio/EMusicManager.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/controller/Game.h"
#include "game/events/MPFreeplayEvents.h"
#include "game/freeplay/EFreeplay.h"
#include "game/scene/EModManager.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/StringsMetaList.h"
#include "platform/kit/KitTimer.h"

#include <algorithm>

namespace script
{
namespace
{

QOR::Game* GetGame()
{
    return QOR::Game::GetInstance();
}

// The freeplay controller of a freeplay game, or null.
EFreeplay* RunningFreeplay()
{
    const QOR::Game* game = GetGame();
    // The game's own freeplay flag is asked first, so a freeplay controller that exists during a
    // normal mission is not handed out.
    if (game == nullptr || !game->IsFreeplay())
        return nullptr;
    return EFreeplay::GetController();
}

// The freeplay controller outside its sub-mode 2, or null.
EFreeplay* FreeplayOutsideMissions()
{
    EFreeplay* freeplay = RunningFreeplay();
    // Callers get null both for "no freeplay" and for "wrong sub-mode", which lets them test a
    // single pointer.
    return freeplay != nullptr && freeplay->GetSubMode() != EFreeplay::kMissions ? freeplay : nullptr;
}

// A network client in a running match or connected (the freeplay's
// messages are the server's).
bool IsFreeplayClient()
{
    const int32_t type = GetGameType();
    // Type 0, which GetGameType gives without a controller, is none of the four, so the editor
    // does not count as a client.
    return type == 6 || type == 8 || type == 10 || type == 11;
}

// Turns a null text into an empty one, so the sound functions below can pass on a script's null
// file name without a test of their own.
BLWString Wide(const char* text)
{
    return BLWString(text != nullptr ? text : "");
}

} // namespace

// ---- Game state

int32_t GetGameType()
{
    const QOR::Game* game = GetGame();
    return game != nullptr ? game->GetGameType() : 0;
}

bool IsNetworkGame()
{
    const QOR::Game* game = GetGame();
    // The range test leaves out type 0, the same value GetGameType uses for a missing controller.
    return game != nullptr && game->GetGameType() >= 1 && game->GetGameType() <= 12;
}

bool IsMissionGame()
{
    const QOR::Game* game = GetGame();
    // Not the plain opposite of a freeplay test: without a controller both this and the freeplay
    // questions are false.
    return game != nullptr && !game->IsFreeplay();
}

int32_t GetGameTick()
{
    const QOR::Game* game = GetGame();
    const int32_t tick = game != nullptr ? game->GetTick() : 0;
    // The line is printed on each call, also when the tick is the 0 of a missing controller, so a
    // script that polls this fills the console.
    ConsolePrintf("Game-Tick: %d", tick);
    return tick;
}

float GetRealTime()
{
    // The narrowing costs resolution as the application runs: a float has 24 significant bits, so
    // from 131,072 seconds on (about 36 hours) neighbouring values lie 1/64 second apart. Short
    // intervals measured by subtraction become coarse then.
    return static_cast<float>(kit::GetTimer().GetTime());
}

float GetGameTime()
{
    const QOR::Game* game = GetGame();
    return game != nullptr ? game->GetClock().GetGameTime() : 0.0f;
}

float GetGameClock2()
{
    const QOR::Game* game = GetGame();
    // Despite the name this is a step length and not a running clock; adding it up once per tick
    // gives elapsed time, while GetGameTime gives the clock itself.
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

kit::Vector GetOrderTargetPosition()
{
    const QOR::Game* game = GetGame();
    // The zero vector without a controller looks the same as an order aimed at the origin.
    return game != nullptr ? game->GetCommandPosition() : kit::Vector(0.0f, 0.0f, 0.0f);
}

void SetGameSpeed(float speed)
{
    // Speed and music level live in console variables, so a value set here is the one the console
    // shows and can change, and it needs no game controller.
    k7_gamespeed.SetFloat(speed);
}

float GetGameSpeed()
{
    return k7_gamespeed.GetFloat();
}

void SetMusicLevel(float level)
{
    k7_musiclevel.SetFloat(level);
}

float GetMusicLevel()
{
    return k7_musiclevel.GetFloat();
}

void RequestMissionLoad(uint32_t mission, bool flag)
{
    if (QOR::Game* game = GetGame())
        game->SetPendingLoad(mission, flag);
}

void SetMissionTicksWhilePaused(bool on)
{
    if (QOR::Game* game = GetGame())
        game->SetMissionTicksWhilePaused(on);
}

void SetSelectionRectEnabled(bool on)
{
    if (QOR::Game* game = GetGame())
        game->SetDragSelectEnabled(on);
}

void SetPopupKeepOpen(bool on)
{
    if (QOR::Game* game = GetGame())
        game->SetPopupMenuPinned(on);
}

void SetDeselectEnabled(bool on)
{
    if (QOR::Game* game = GetGame())
        game->SetDeselectEnabled(on);
}

void SetSessionFlag(bool on)
{
    if (QOR::Game* game = GetGame())
        game->SetSinglePlayerRules(on);
}

void SetControllerText(const char* text)
{
    QOR::Game* game = GetGame();
    // An empty text is passed on and replaces the kept one; only null leaves it as it was.
    if (game != nullptr && text != nullptr)
        game->SetUnitListGroup(BLString(text));
}

const char* GetControllerText()
{
    const QOR::Game* game = GetGame();
    // Null stands for "no controller"; a controller whose text is empty gives a pointer to an
    // empty string, so test for null before reading.
    return game != nullptr ? game->GetUnitListGroup().GetText() : nullptr;
}

void ShowHelpMessage(const char* textId, float seconds)
{
    StringsMetaList* strings = StringsMetaList::GetInstance();
    if (strings == nullptr || textId == nullptr)
        return;
    // the help text window's operation for a timed text is empty
    (void)MessageDuration(strings->Lookup(Wide(textId)), seconds);
}

float MessageDuration(const BLWString& text, float seconds)
{
    // Only a negative value asks for the automatic duration: -1 with a text of 30 characters gives
    // 5 + 0.2 x 30 = 11 seconds, and an empty text 5. A duration of 0 is handed back as 0.
    if (seconds < 0.0f)
        return 5.0f + 0.2f * static_cast<float>(text.Length());
    return seconds;
}

void ShowGameMessage(const char* textId, float seconds)
{
    QOR::Game* game = GetGame();
    StringsMetaList* strings = StringsMetaList::GetInstance();
    if (game == nullptr || strings == nullptr || textId == nullptr)
        return;
    const BLWString id = Wide(textId);
    // The controller gets the text's id, while the duration is taken from the looked-up text: the
    // length that counts is that of the translated words and not of the id.
    game->ShowScreenMessage(id, MessageDuration(strings->Lookup(id), seconds));
}

bool MissionNamedCheck(const char* name, const char* text, bool /*flag*/)
{
    // the mission base's two checks are fixed and both answer true
    return name != nullptr && text != nullptr;
}

bool MissionNamedCheck2(const char* /*name*/)
{
    return true;
}

bool MissionNamedCheck3(const char* /*name*/)
{
    return false;
}

// ---- Freeplay modes

bool IsFreeplayEndlessOrChallenge()
{
    const EFreeplay* freeplay = RunningFreeplay();
    // Names the two sub-modes outright, where FreeplayOutsideMissions lets anything but kMissions
    // through; a new sub-mode would have to be added here by hand.
    return freeplay != nullptr && (freeplay->GetSubMode() == 0 || freeplay->GetSubMode() == 1);
}

bool IsFreeplayMissions()
{
    const EFreeplay* freeplay = RunningFreeplay();
    return freeplay != nullptr && freeplay->GetSubMode() == 2;
}

bool IsHomicideRunning()
{
    EFreeplay* freeplay = RunningFreeplay();
    if (freeplay == nullptr)
        return false;
    // The first incident of that class decides, and a later one of the same class is not looked
    // at. This question is also answered in the missions sub-mode, since it starts from
    // RunningFreeplay.
    for (const auto& event : freeplay->GetEvents())
        if (event->GetClassName() == BLWString(u"EFPHomicide"))
            return event->IsActive();
    return false;
}

int32_t GetMaxParkingSpace()
{
    const EFreeplay* freeplay = FreeplayOutsideMissions();
    // A 0 can be the parameter's real value or mean that the parameters do not apply; scripts that
    // must tell the two apart have to ask for the mode first.
    return freeplay != nullptr ? freeplay->GetParameters().mMaxParkingSpace : 0;
}

float GetEventFrequencyFactor()
{
    const EFreeplay* freeplay = FreeplayOutsideMissions();
    return freeplay != nullptr ? freeplay->GetParameters().mGlobalEventFrequencyFactor : 0.0f;
}

float GetActivePlayerSwitchTime()
{
    const EFreeplay* freeplay = FreeplayOutsideMissions();
    return freeplay != nullptr ? freeplay->GetParameters().mTimeActivePlayerSwitchMP : 0.0f;
}

void SetMaxParkingSpace(int32_t count)
{
    // The value is written straight into the controller's parameters without a range check, so the
    // caller answers for negative or huge counts.
    if (EFreeplay* freeplay = FreeplayOutsideMissions())
        freeplay->GetParameters().mMaxParkingSpace = count;
}

void SetEventFrequencyFactor(float factor)
{
    if (EFreeplay* freeplay = FreeplayOutsideMissions())
        freeplay->GetParameters().mGlobalEventFrequencyFactor = factor;
}

void SetActivePlayerSwitchTime(float seconds)
{
    if (EFreeplay* freeplay = FreeplayOutsideMissions())
        freeplay->GetParameters().mTimeActivePlayerSwitchMP = seconds;
}

bool IsFreeplayEventPositionAllowed(float x, float y, float z)
{
    // every incident's area is the map's bounds shrunk by the same margin,
    // so the first incident answers for all
    EFreeplay* freeplay = FreeplayOutsideMissions();
    // The empty test must come before front(), which has no defined result on an empty list.
    if (freeplay == nullptr || freeplay->GetEvents().empty())
        return false;
    return freeplay->GetEvents().front()->IsPositionAllowed(kit::Vector(x, y, z, 1.0f), false);
}

int32_t AddFreeplayMessage(const char* textId, float red, float green, float blue, int32_t tag)
{
    EFreeplay* freeplay = FreeplayOutsideMissions();
    // All refusals come before TakeRunningNumber, so a refused call uses up no number and leaves
    // no gap in the ids.
    if (textId == nullptr || freeplay == nullptr || IsFreeplayClient())
        return -1;
    // A running number of 7 gives the id 1,000,007. The base keeps these ids apart from lower
    // ones, and ResolveFreeplayMessage relies on that.
    const int32_t id = kFreeplayMessageBase + freeplay->TakeRunningNumber();
    HudObjectiveMessage message;
    // In the wide format %S takes the narrow text. The message carries the id as it stands; no
    // lookup happens here.
    message.mText = BLWString::Formatted(u"%S", textId);
    // Stamps the message with the scene's time of day; without a scene the three fields keep the
    // values the message was created with.
    if (const EScene* scene = EScene::GetInstance())
    {
        message.mHours = scene->GetTimeOfDay().hours;
        message.mMinutes = scene->GetTimeOfDay().minutes;
        message.mSeconds = scene->GetTimeOfDay().seconds;
    }
    const float color[4] = {red, green, blue, 1.0f};
    std::copy(color, color + 4, message.mColor);
    message.mTag = tag;
    // The key is what ResolveFreeplayMessage later hands to markObjectiveMessage, so it has to
    // equal the returned id.
    message.mKey = id;
    const InterfaceHooks& hooks = GetInterfaceHooks();
    if (HudDialogExists(HudDialog::Objectives) && hooks.addObjectiveMessage)
        hooks.addObjectiveMessage(message);
    if (HudDialogExists(HudDialog::Radar) && hooks.setRadarMessageColor)
        hooks.setRadarMessageColor(color);
    // the clients list the message as the host does: the three values go
    // where an incident's position goes, the tag where its object goes
    QOR::Game* game = QOR::Game::GetInstance();
    // Only a serving host sends the event, and the clients receive the same id, so both sides know
    // the message by one number.
    if (game != nullptr && game->IsServing())
        game->QueueEventToClients(
            new MPShowFreeplayEvent(id, tag, kit::Vector(red, green, blue, 1.0f), message.mText));
    return id;
}

bool ResolveFreeplayMessage(int32_t messageId, bool success, int32_t points)
{
    // Refuses ids below the base, then the wrong mode, then clients. An id at or above the base is
    // not checked against the messages handed out.
    if (messageId < kFreeplayMessageBase || FreeplayOutsideMissions() == nullptr || IsFreeplayClient())
        return false;
    if (success)
    {
        // the points count only while a modification is active
        FreeplayOutsideMissions()->BookMessagePoints(points, !k7_mod.GetWideText().IsEmpty());
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->PlaySample2DLocal(BLWString(u"mod:Audio/FX/misc/points.wav"), false);
    }
    const InterfaceHooks& hooks = GetInterfaceHooks();
    if (HudDialogExists(HudDialog::Objectives) && hooks.markObjectiveMessage)
        hooks.markObjectiveMessage(messageId, success ? 1 : 2, points);
    // The result is false after a completed call as well, so it cannot be used to detect a
    // refusal.
    return false;
}

// ---- Sound and music

int32_t PlaySound2D(const BLWString& file)
{
    EGameSound* sound = EGameSound::GetInstance();
    return sound != nullptr ? sound->PlaySample2D(file, false) : 0;
}

int32_t PlaySound2D(const char* file)
{
    return PlaySound2D(Wide(file));
}

int32_t PlaySound3D(const char* file, const kit::Vector& position, bool loop)
{
    EGameSound* sound = EGameSound::GetInstance();
    return sound != nullptr ? sound->PlaySample3D(Wide(file), position.x, position.y, position.z, loop) : 0;
}

int32_t PlaySound3DReplacing(const char* file, const char* replacedFile, const kit::Vector& position)
{
    EGameSound* sound = EGameSound::GetInstance();
    // Both file names are passed on together, so the choice of the sample to replace is left to
    // the game sound.
    if (sound == nullptr)
        return 0;
    return sound->PlaySample3DAndReplace(Wide(file), Wide(replacedFile), position.x, position.y, position.z);
}

bool SetSoundPosition(int32_t handle, const kit::Vector& position, bool immediate)
{
    EGameSound* sound = EGameSound::GetInstance();
    return sound != nullptr && sound->SetSamplePosition(handle, position, immediate);
}

void SetSoundPositionLocal(int32_t handle, const kit::Vector& position)
{
    // Goes directly to the audio helper instead of through EGameSound as SetSoundPosition does,
    // and reports nothing back. The fourth component is set to 1 whatever the caller's vector
    // holds.
    if (AHelper* helper = AHelper::GetInstance())
        helper->SetSamplePosition(handle, kit::Vector(position.x, position.y, position.z, 1.0f));
}

void SetSoundVolume(int32_t handle, float volume)
{
    if (AHelper* helper = AHelper::GetInstance())
        helper->SetSampleVolume(handle, volume);
}

bool StopSound(int32_t handle)
{
    EGameSound* sound = EGameSound::GetInstance();
    if (sound == nullptr)
        return false;
    sound->StopSample(handle);
    // True says that the game sound exists, not that the handle was still playing; use
    // IsSoundPlaying before the call to learn that.
    return true;
}

bool IsSoundPlaying(int32_t handle)
{
    const AHelper* helper = AHelper::GetInstance();
    // Answers false for a finished sample and for a missing audio helper alike.
    return helper != nullptr && helper->IsSampleActive(handle);
}

void PlaySoundtrack(const char* name, float level)
{
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->PlaySoundtrack(BLString(name != nullptr ? name : ""), level, false);
}

void StopMusic()
{
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->StopAll();
}

} // namespace script
