/*
 * Sends and applies the events of freeplay, ticker messages, weather, awards and score publishing.
 * On the serving machine, hooks set by InstallFreeplayEvents and the sender functions near the end
 * build events and hand them to a helper that queues them for the clients. On the receiving
 * machine, Execute passes the values on to the freeplay controller, the weather machine, the
 * player record or optional UI hooks, and does nothing when its target is absent. Each Read
 * mirrors the field order of its Write, so the two must be changed together.
 */
#include "game/events/MPFreeplayEvents.h"

#include "game/actions/ActionHudHooks.h"
#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"
#include "game/controller/GameNetwork.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPEventHooks.h"
#include "game/events/MPEventValues.h"
#include "game/events/MPMatchFlowEvents.h"
#include "game/events/MPSoundEvents.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/FreeplayNetHooks.h"
#include "game/missions/MissionVariables.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "ge_baselib/StringsMetaList.h"
#include "platform/kit/KitMemory.h"

#include <algorithm>
#include <cmath>

namespace
{

EArchiveStringTable* Table()
{
    return EArchiveStringTable::Create();
}

// Null while no game exists, so callers test the result before using it.
QOR::Game* GameNow()
{
    return QOR::Game::GetInstance();
}

// Queued to the clients when this machine serves, else dropped.
void ToClients(MPEvent* event)
{
    // Takes ownership in either case: the event goes to the game's queue or is deleted here.
    // Callers can therefore pass a fresh object without checking whether this machine serves.
    QOR::Game* game = GameNow();
    if (game != nullptr && game->IsServing())
        game->QueueEventToClients(event);
    else
        delete event;
}

BLWString Localise(const BLWString& key)
{
    // Without a string list the key itself is returned, so a message shows its id instead of
    // disappearing.
    StringsMetaList* strings = StringsMetaList::GetInstance();
    return strings != nullptr ? strings->Lookup(key) : key;
}

// The ticker's line of the text id at the colour (components 0 to 1).
void ShowTicker(const BLWString& textId, float red, float green, float blue)
{
    // The event hook is preferred because it accepts the colour and takes the text id as it is.
    // The input hook is the fallback; it gets the localised text and the colour is lost. With
    // neither set, nothing is shown.
    MPEventHooks& hooks = GetMPEventHooks();
    if (hooks.showTickerMessage)
    {
        hooks.showTickerMessage(textId, red, green, blue);
        return;
    }
    InputHooks& input = GetInputHooks();
    if (input.addTickerMessage)
        input.addTickerMessage(Localise(textId));
}

// A ready text in white on the ticker.
void ShowTickerText(const BLWString& text)
{
    // The text must already be localised, as no lookup happens here.
    InputHooks& input = GetInputHooks();
    if (input.addTickerMessage)
        input.addTickerMessage(text);
}

// Converting a float outside the byte's range is undefined in C++, so NaN and infinity become 0
// and the rest is clamped before the cast. The fraction is cut off: 0.5 gives 127.5 and so 127,
// while 1.2 gives 306 and so 255.
uint8_t ColorByte(float component)
{
    const float scaled = std::isfinite(component) ? component * 255.0f : 0.0f;
    return static_cast<uint8_t>(std::clamp(scaled, 0.0f, 255.0f));
}

// Set and cleared by the install and remove functions; FreeplayEventsInstalled combines it with a
// look at the hooks themselves.
bool g_installed = false;

} // namespace

// ---- 5, 6, 7 ----

void MPShowFreeplayEvent::Execute()
{
    // An event that arrives while no freeplay controller exists is dropped, as in the other
    // freeplay events here.
    if (EFreeplay* freeplay = EFreeplay::GetController())
        freeplay->ShowRemoteEventStart(mIncident, mTargetId, mPosition, mTextId);
}

bool MPShowFreeplayEvent::Write(EMemoryArchive* archive)
{
    // Writing stops at the first value that fails, so the text is only added behind a complete set
    // of numbers.
    if (archive->WriteInt(mIncident) <= 0 || archive->WriteInt(mTargetId) <= 0 ||
        !WriteEventVector(archive, mPosition))
        return false;
    Table()->WriteString(archive, mTextId);
    return true;
}

bool MPShowFreeplayEvent::Read(EMemoryArchive* archive)
{
    // The chain stops at the first value that cannot be read, and the members after it keep what
    // they held before. The receive loop may still execute the event in that state.
    return archive->ReadInt(&mIncident) > 0 && archive->ReadInt(&mTargetId) > 0 &&
           ReadEventVector(archive, mPosition) && Table()->ReadString(archive, &mTextId);
}

void MPShowFreeplayEventFailedEvent::Execute()
{
    if (EFreeplay* freeplay = EFreeplay::GetController())
        freeplay->ShowEventFailed(mTextId);
}

bool MPShowFreeplayEventFailedEvent::Write(EMemoryArchive* archive)
{
    Table()->WriteString(archive, mTextId);
    return true;
}

bool MPShowFreeplayEventFailedEvent::Read(EMemoryArchive* archive)
{
    return Table()->ReadString(archive, &mTextId);
}

void MPFinishFreeplayEvent::Execute()
{
    if (EFreeplay* freeplay = EFreeplay::GetController())
        freeplay->ShowEventFinished(mIncident, mSuccess, mPoints, mClassName);
}

bool MPFinishFreeplayEvent::Write(EMemoryArchive* archive)
{
    // The success flag travels as a bool between two ints, so Read has to use the same types as
    // well as the same order.
    if (archive->WriteInt(mIncident) <= 0 || archive->WriteBool(mSuccess) <= 0 ||
        archive->WriteInt(mPoints) <= 0)
        return false;
    Table()->WriteString(archive, mClassName);
    return true;
}

bool MPFinishFreeplayEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mIncident) > 0 && archive->ReadBool(&mSuccess) > 0 &&
           archive->ReadInt(&mPoints) > 0 && Table()->ReadString(archive, &mClassName);
}

// ---- 15 ----

void MPGameMessageEvent::Execute()
{
    const QOR::Game* game = GameNow();
    if (game == nullptr)
        return;
    // A recipient of -1 addresses everyone; any other value must equal the local player's index.
    // The filter sits at the receiver, so a message for player 2 that reaches player 1 is ignored
    // there.
    if (mRecipient != -1 && mRecipient != game->GetLocalPlayerIndex())
        return;
    // Turns the colour bytes back into the 0 to 1 range the ticker expects: 255 becomes 1.0 and
    // 127 about 0.498.
    ShowTicker(mTextId, mColor.GetRed() / 255.0f, mColor.GetGreen() / 255.0f, mColor.GetBlue() / 255.0f);
}

bool MPGameMessageEvent::Write(EMemoryArchive* archive)
{
    // The recipient is sent as a single byte, which is enough for the -1 to 3 that
    // PostTickerMessage produces.
    if (archive->WriteChar(static_cast<char>(mRecipient)) <= 0 || archive->WriteColor(mColor) <= 0)
        return false;
    Table()->WriteString(archive, mTextId);
    return true;
}

bool MPGameMessageEvent::Read(EMemoryArchive* archive)
{
    char recipient = 0;
    if (archive->ReadChar(&recipient) <= 0)
        return false;
    // Plain char may be signed or unsigned depending on the platform; going through int8_t makes
    // the byte 0xFF come out as -1 on both, which Execute needs to recognise a message for
    // everyone.
    mRecipient = static_cast<int8_t>(recipient);
    return archive->ReadColor(&mColor) > 0 && Table()->ReadString(archive, &mTextId);
}

// ---- 24, 25, 26 ----

void MPFreeplayMusicLevel::Execute()
{
    if (EFreeplay* freeplay = EFreeplay::GetController())
        freeplay->ChooseMusicLevel();
}

bool MPFreeplayMusicLevel::Write(EMemoryArchive* archive)
{
    return archive->WriteFloat(mLevel) > 0;
}

bool MPFreeplayMusicLevel::Read(EMemoryArchive* archive)
{
    return archive->ReadFloat(&mLevel) > 0;
}

void MPFreeplayMoneyLeft::Execute()
{
    if (EFreeplay* freeplay = EFreeplay::GetController())
        freeplay->SetBudget(mBudget);
}

bool MPFreeplayMoneyLeft::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mBudget) > 0;
}

bool MPFreeplayMoneyLeft::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mBudget) > 0;
}

void MPFreeplayScore::Execute()
{
    EFreeplay* freeplay = EFreeplay::GetController();
    if (freeplay == nullptr)
        return;
    // The total replaces the client's points outright instead of being added to them, so the
    // client follows the host's count. This happens even when no message text came along.
    freeplay->SetPoints(mTotal);
    // shown as the host shows them; the HUD puts in the separators
    SessionHooks& hud = GetSessionHooks();
    // The number is formatted as a wide string and then narrowed, because the HUD hook takes
    // narrow text.
    if (hud.setPointsText)
        hud.setPointsText(BLWString::Formatted(u"%d", mTotal).ToNarrow());
    // the host's message flag is not sent: a text id brings the message
    if (mTextId.IsEmpty())
        return;
    // Both the sentence and the reason are localised before they are combined, and the gain is
    // filled in as its number. The result is finished text, so it bypasses ShowTicker, whose
    // lookup expects an id. With a total of 1500 and a gain of 200, the HUD gets 1500 and this
    // line gets 200.
    ShowTickerText(FormatNamedText(Localise(BLWString(u"ID_FREEPLAY_POINTS")), Localise(mTextId), &mGained));
}

bool MPFreeplayScore::Write(EMemoryArchive* archive)
{
    if (archive->WriteInt(mTotal) <= 0 || archive->WriteInt(mGained) <= 0)
        return false;
    Table()->WriteString(archive, mTextId);
    return true;
}

bool MPFreeplayScore::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mTotal) > 0 && archive->ReadInt(&mGained) > 0 &&
           Table()->ReadString(archive, &mTextId);
}

// ---- 77, 78 ----

void MPChangeWeatherEvent::Execute()
{
    if (EWeatherStateMachine* weather = EWeatherStateMachine::GetInstance())
        weather->SetStateByName(mState, mWindDirection);
}

bool MPChangeWeatherEvent::Write(EMemoryArchive* archive)
{
    // The state name goes before the wind direction, and the result reports only whether the wind
    // was written.
    Table()->WriteString(archive, mState);
    return archive->WriteFloat(mWindDirection) > 0;
}

bool MPChangeWeatherEvent::Read(EMemoryArchive* archive)
{
    return Table()->ReadString(archive, &mState) && archive->ReadFloat(&mWindDirection) > 0;
}

void MPEnableSpecialWeatherEvent::Execute()
{
    EWeatherStateMachine* weather = EWeatherStateMachine::GetInstance();
    if (weather == nullptr)
        return;
    // A copy is adjusted so the received event stays as it was. The change duration gets a floor
    // of 0.1, so 0 becomes 0.1 while 5 stays 5. A sound name that fails the check is emptied, and
    // the weather itself is still applied.
    EWeatherSettings settings = mSettings;
    // as the weather description's reader holds it
    settings.mChangeDuration = std::max(settings.mChangeDuration, 0.1f);
    // sound names from the host stay inside the game's data
    if (!IsGameDataUrl(settings.mSound))
        settings.mSound = BLWString();
    if (!IsGameDataUrl(settings.mSound2))
        settings.mSound2 = BLWString();
    weather->ReceiveSpecialState(settings);
}

bool MPEnableSpecialWeatherEvent::Write(EMemoryArchive* archive)
{
    // The record's layout belongs to the weather machine, whose matching ReadSettingsRecord is
    // used by Read; a new setting has to be added to that pair.
    EWeatherStateMachine::WriteSettingsRecord(archive, mSettings);
    return true;
}

bool MPEnableSpecialWeatherEvent::Read(EMemoryArchive* archive)
{
    return EWeatherStateMachine::ReadSettingsRecord(archive, mSettings);
}

// ---- 85 ----

void MPReportAwardsEvent::Execute()
{
    QOR::Game* game = GameNow();
    // The player number comes from the wire, so the slot may not exist. A null game leads to a
    // null player too, which is why the single test below also covers the later use of game.
    EPlayerInfo* player = game != nullptr ? game->GetPlayerSlot(mPlayer) : nullptr;
    if (player == nullptr)
        return;
    // The star count is forced into 0 to kMaxStars before it is stored, and only then is the award
    // state reported.
    player->SetStars(std::clamp(mStars, 0, EPlayerInfo::kMaxStars));
    game->ReportAwardState(mPlayer);
}

bool MPReportAwardsEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mPlayer) > 0 && archive->WriteInt(mStars) > 0;
}

bool MPReportAwardsEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mPlayer) > 0 && archive->ReadInt(&mStars) > 0;
}

// ---- 87, 88 ----

void MPPublishScoreEvent::Execute()
{
    MPEventHooks& hooks = GetMPEventHooks();
    if (hooks.scorePublished)
        hooks.scorePublished(mHighscoreKey);
}

bool MPPublishScoreEvent::Write(EMemoryArchive* archive)
{
    // an empty key writes its length alone
    archive->WriteText(mHighscoreKey.GetText() != nullptr ? mHighscoreKey.GetText() : "");
    return true;
}

bool MPPublishScoreEvent::Read(EMemoryArchive* archive)
{
    // an empty key is a key too: the text read decides, not its size
    char* text = nullptr;
    // Only a negative result or a missing text counts as failure; a result of 0 with a text is
    // accepted.
    if (archive->ReadText(&text) < 0 || text == nullptr)
        return false;
    mHighscoreKey = BLString(text);
    // The text was handed over by the archive and has to be released here, after the key has been
    // built from it.
    kit::HeapFree(text);
    return true;
}

void MPScoreNotPublished::Execute()
{
    MPEventHooks& hooks = GetMPEventHooks();
    if (hooks.scoreNotPublished)
        hooks.scoreNotPublished();
}

bool MPScoreNotPublished::Write(EMemoryArchive* archive)
{
    (void)archive;
    // There is no payload: the wire id alone carries the message, and Read likewise consumes
    // nothing.
    return true;
}

bool MPScoreNotPublished::Read(EMemoryArchive* archive)
{
    (void)archive;
    return true;
}

// ---- Senders ----

void PostTickerMessage(const BLWString& textId, float red, float green, float blue, int32_t player)
{
    // The player number selects the audience: -1 shows the text here and sends it to everyone, 0
    // shows it here only, and 1 to 3 only send it to that client.
    if (player <= 0)
        ShowTicker(textId, red, green, blue);
    const QOR::Game* game = GameNow();
    if (player == 0 || game == nullptr || !IsHostGameType(game->GetGameType()))
        return;
    // Alpha is fixed at 255, and the receiver uses only red, green and blue.
    const BLColor color(ColorByte(red), ColorByte(green), ColorByte(blue), 255);
    // The clamp keeps the number inside the recipient's range before it is narrowed to a byte: -5
    // becomes -1, meaning everyone, and 7 becomes 3.
    ToClients(new MPGameMessageEvent(static_cast<int8_t>(std::clamp(player, -1, 3)), color, textId));
}

void SendScorePublished(const BLString& highscoreKey)
{
    ToClients(new MPPublishScoreEvent(highscoreKey));
}

void SendScoreNotPublished()
{
    ToClients(new MPScoreNotPublished());
}

void InstallFreeplayEvents()
{
    // The lambdas capture nothing, so they depend on no object's lifetime, and installing twice
    // just assigns the same hooks again. Each sender goes through ToClients, so calling one on a
    // machine that does not serve has no effect.
    FreeplayNetHooks& net = GetFreeplayNetHooks();
    net.sendScore = [](int32_t points, int32_t credits, const BLWString& textId)
    { ToClients(new MPFreeplayScore(points, credits, textId)); };
    // the clients count the solved incident's class for their achievements
    net.sendFinish = [](int32_t number, bool solved, int32_t credits, const BLWString& className)
    { ToClients(new MPFinishFreeplayEvent(number, solved, credits, className)); };
    net.sendEventFailed = [](const BLWString& textId)
    { ToClients(new MPShowFreeplayEventFailedEvent(textId)); };
    net.sendWeatherChange = [](const BLWString& state, float wind)
    { ToClients(new MPChangeWeatherEvent(state, wind)); };
    net.sendSpecialWeather = [](const EWeatherSettings& settings)
    { ToClients(new MPEnableSpecialWeatherEvent(settings)); };
    // the match's end: the host tells its clients, a client takes the
    // host's points and ends its freeplay with the host's texts
    net.sendMatchFinished = [](int32_t points, const BLWString& titleId, const BLWString& reasonId)
    { ToClients(new MPMatchFinishedEvent(points, titleId, reasonId)); };
    GetNetworkMatchHooks().finishNetworkMatch =
        [](int32_t points, const BLWString& titleId, const BLWString& reasonId)
    {
        EFreeplay* freeplay = EFreeplay::GetController();
        if (freeplay == nullptr)
            return;
        // The host's points are set first, so the freeplay already holds the final count when it
        // is ended.
        freeplay->SetPoints(points);
        freeplay->EndFreeplay(titleId, reasonId);
    };
    // The hook passes the player before the colour while PostTickerMessage takes it last, so the
    // arguments are reordered here.
    GetActionHudHooks().addMessageForPlayer =
        [](const BLWString& textId, int32_t player, float red, float green, float blue)
    { PostTickerMessage(textId, red, green, blue, player); };
    g_installed = true;
}

void RemoveFreeplayEvents()
{
    // Assigning a fresh object clears the whole hook set, including any member that was set
    // elsewhere. The other two structures lose only the one hook that was installed here.
    GetFreeplayNetHooks() = FreeplayNetHooks();
    GetNetworkMatchHooks().finishNetworkMatch = nullptr;
    GetActionHudHooks().addMessageForPlayer = nullptr;
    g_installed = false;
}

bool FreeplayEventsInstalled()
{
    // The flag alone is not trusted: if the hook set was replaced after installation, the two
    // sampled hooks are empty and the answer is false.
    return g_installed && static_cast<bool>(GetFreeplayNetHooks().sendScore) &&
           static_cast<bool>(GetFreeplayNetHooks().sendMatchFinished);
}

bool MatchFinishInstalled()
{
    // Looks only at the hook and not at the flag, so a handler installed by other code counts as
    // well.
    return static_cast<bool>(GetNetworkMatchHooks().finishNetworkMatch);
}
