/*
 * Runs, packs and unpacks the events that take a network game from the join handshake through the
 * map load and the turns to the match's end. Execute acts on the receiving machine, chiefly
 * through the Game singleton, after checking that the game and the machine's role fit. Write and
 * Read are mirror images, so a field moved in one must move in the other. A client must have had
 * the challenge, which it answers with its hello, before its number arrives; otherwise it leaves
 * as refused. The match's end goes out through a hook and not through Game.
 */
#include "game/events/MPMatchFlowEvents.h"

#include "game/events/MPDisconnectionReasonEvent.h"

#include "game/controller/CQorLobby.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/GameNetwork.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPDisconnectionReasonEvent.h"
#include "game/events/MPLoadEvents.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitMemory.h"

namespace
{

// Guards the slot look-up for an index that came off the wire: 0 to 3 pass, while the default of
// -1 and a 4 are both turned away.
bool IsFlowPlayerIndex(int32_t player)
{
    return player >= 0 && player < 4;
}

// A whole text, an empty one included; a damaged one fails.
bool ReadFlowWide(EMemoryArchive* archive, BLWString* value)
{
    char16_t* text = nullptr;
    if (archive->ReadWideText(&text) < 0 || text == nullptr)
        return false;
    *value = BLWString(text);
    // ReadWideText hands the buffer over to the caller, so it is released here, once the string
    // has been built from it.
    kit::HeapFree(text);
    return true;
}

// The narrow twin of ReadFlowWide: on failure the value keeps what it held.
bool ReadFlowNarrow(EMemoryArchive* archive, BLString* value)
{
    char* text = nullptr;
    if (archive->ReadText(&text) < 0 || text == nullptr)
        return false;
    *value = BLString(text);
    kit::HeapFree(text);
    return true;
}

// An empty text stands in for a null one, so the field still takes its place on the wire and the
// fields after it are read from the right position.
const char* FlowNarrowOf(const BLString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

const char16_t* FlowWideOf(const BLWString& text)
{
    return text.GetText() != nullptr ? text.GetText() : u"";
}

} // namespace

// ---------------------------------------------------------------- client id

void MPSetClientIdEvent::Execute()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
        return;
    // a host that numbers a client before any challenge speaks the older
    // handshake, which this client does not: it leaves as refused
    if (game->IsClient() && !game->WasJoinChallenged())
    {
        // Run on the spot and not queued: the client carries out its own refusal, and the number
        // it was given is not taken.
        MPDisconnectionReasonEvent(BLString("ID_MULTIPLAYER_WRONGVERSION")).Execute();
        return;
    }
    // SetLocalPlayerIndex ignores an index outside 0 to 3
    game->SetLocalPlayerIndex(mPlayer);
}

bool MPSetClientIdEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mPlayer) > 0;
}

// An integer read counts as done only above zero, while the text helpers above fail only below
// zero or without a buffer, which lets an empty text through.
bool MPSetClientIdEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mPlayer) > 0;
}

// ---------------------------------------------------------------- leave

void MPOnPlayerDisconnectedEvent::Execute()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || !IsFlowPlayerIndex(mPlayer))
        return;
    EPlayerInfo* record = game->GetPlayerSlot(mPlayer);
    const BLWString name = record->GetName();
    QOR::ShowSystemChatLine(mTextId, name);
    // This comes last, because the chat line needs the name while the record still belongs to the
    // player who leaves.
    record->SetConnected(false);
}

bool MPOnPlayerDisconnectedEvent::Write(EMemoryArchive* archive)
{
    archive->WriteText(FlowNarrowOf(mTextId));
    return archive->WriteInt(mPlayer) > 0;
}

// The text id has no fixed length, so the player can be read only after it; when the text fails,
// the player is not tried.
bool MPOnPlayerDisconnectedEvent::Read(EMemoryArchive* archive)
{
    return ReadFlowNarrow(archive, &mTextId) && archive->ReadInt(&mPlayer) > 0;
}

// ---------------------------------------------------------------- turn

void MPNextActivePlayerEvent::Execute()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || !game->HasServer())
        return;
    // only the player who holds the turn passes it on
    if (GetSender() != game->GetActivePlayerIndex())
        return;
    // The sender check also absorbs repeats: with player 1 active, the first event from 1 moves
    // the turn on, and a second one from 1 no longer matches the active player and is dropped.
    game->SetActivePlayer(game->NextPlayer(game->GetActivePlayerIndex()));
}

// Nothing is packed, since Execute needs only the sender, which GetSender supplies apart from the
// payload.
bool MPNextActivePlayerEvent::Write(EMemoryArchive* archive)
{
    (void)archive;
    return true;
}

bool MPNextActivePlayerEvent::Read(EMemoryArchive* archive)
{
    (void)archive;
    return true;
}

// ---------------------------------------------------------------- match end

void MPMatchFinishedEvent::Execute()
{
    const NetworkMatchHooks& hooks = GetNetworkMatchHooks();
    // The hook is optional; with none installed the event has no effect.
    if (hooks.finishNetworkMatch)
        hooks.finishNetworkMatch(mScore, mReason, mResult);
}

bool MPMatchFinishedEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mScore);
    archive->WriteWideText(FlowWideOf(mReason));
    return archive->WriteWideText(FlowWideOf(mResult)) > 0;
}

bool MPMatchFinishedEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mScore) > 0 && ReadFlowWide(archive, &mReason) &&
           ReadFlowWide(archive, &mResult);
}

// ---------------------------------------------------------------- hello

void MPHelloEvent::FillFromGame()
{
    // Uses the same FillHello as the answer to a challenge, so both ways build the hello alike;
    // without a game the fields stay as they are.
    if (const QOR::Game* game = QOR::Game::GetInstance())
        QOR::FillHello(*game, this);
}

void MPHelloEvent::Execute()
{
    // The payload does not say which player sent it, so the sender's number is passed to the
    // admission beside it.
    if (QOR::Game* game = QOR::Game::GetInstance())
        QOR::AdmitPlayer(*game, GetSender(), *this);
}

bool MPHelloEvent::Write(EMemoryArchive* archive)
{
    archive->WriteWideText(FlowWideOf(mPlayerName));
    archive->WriteWideText(FlowWideOf(mPassword));
    archive->WriteWideText(FlowWideOf(mModName));
    // No count goes ahead of these values, so the size of the array is itself part of the wire
    // format.
    for (uint32_t value : mContent)
        archive->WriteCount(value);
    archive->WriteText(FlowNarrowOf(mVersionMajor));
    archive->WriteText(FlowNarrowOf(mVersionMinor));
    archive->WriteText(FlowNarrowOf(mVersionType));
    // The join version stays last, so that a hello without it can still be read up to this point.
    return archive->WriteCount(mJoinVersion) > 0;
}

// Fields fill in wire order. When only the join version is missing the result is false, yet the
// other fields are already in place and a fresh event still has 0 as its version.
bool MPHelloEvent::Read(EMemoryArchive* archive)
{
    if (!ReadFlowWide(archive, &mPlayerName) || !ReadFlowWide(archive, &mPassword) ||
        !ReadFlowWide(archive, &mModName))
        return false;
    for (uint32_t& value : mContent)
        if (archive->ReadCount(&value) <= 0)
            return false;
    if (!ReadFlowNarrow(archive, &mVersionMajor) || !ReadFlowNarrow(archive, &mVersionMinor) ||
        !ReadFlowNarrow(archive, &mVersionType))
        return false;
    // an older client's hello ends here: the admission tells it its version
    return archive->ReadCount(&mJoinVersion) > 0;
}

void MPJoinChallengeEvent::Execute()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || !game->IsClient())
        return;
    // Stored before the hello is filled from the same game; MPSetClientIdEvent later asks that
    // game whether a challenge came.
    game->SetJoinChallenge(mChallenge);
    auto* hello = new MPHelloEvent();
    QOR::FillHello(*game, hello);
    // The heap-allocated hello is handed to the queue and not deleted here.
    game->QueueEventToServer(hello);
}

bool MPJoinChallengeEvent::Write(EMemoryArchive* archive)
{
    int32_t written = 0;
    // Steps in whole words and reads up to i + 3, so the challenge's size must be a multiple of
    // four: 32 bytes make eight words, with i running from 0 to 28.
    for (size_t i = 0; i < mChallenge.size(); i += 4)
    {
        // The bytes 1, 2, 3, 4 become 0x04030201 on a machine of either byte order. Each byte is
        // widened to unsigned first, because 0x80 or more shifted by 24 as an int would reach the
        // sign bit.
        const uint32_t word =
            static_cast<uint32_t>(mChallenge[i]) | static_cast<uint32_t>(mChallenge[i + 1]) << 8 |
            static_cast<uint32_t>(mChallenge[i + 2]) << 16 | static_cast<uint32_t>(mChallenge[i + 3]) << 24;
        written = archive->WriteCount(word);
    }
    return written > 0;
}

bool MPJoinChallengeEvent::Read(EMemoryArchive* archive)
{
    JoinChallenge read{};
    for (size_t i = 0; i < read.size(); i += 4)
    {
        uint32_t word = 0;
        if (archive->ReadCount(&word) <= 0)
            return false;
        // Undoes the packing: 0x04030201 shifted by 0, 8, 16 and 24 and cut to its low byte gives
        // 1, 2, 3, 4 again.
        for (size_t b = 0; b < 4; ++b)
            read[i + b] = static_cast<uint8_t>(word >> (8 * b));
    }
    // Assigned only after the last word has arrived, so a message cut short leaves the old
    // challenge whole.
    mChallenge = read;
    return true;
}

// ---------------------------------------------------------------- map load

void MPLoadMapEvent::Execute()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || !game->IsClient())
        return;
    SessionHooks& hooks = GetSessionHooks();
    if (hooks.closeLobbyDialogs)
        hooks.closeLobbyDialogs();
    // The lobby may be absent; the load goes on without it.
    if (CQorLobby* lobby = CQorLobby::GetInstance())
        lobby->SetMatchPlayers(mPlayers);
    // The type is set ahead of the start, so that StartFreeplay already runs under it.
    game->SetGameType(4);
    // a map that did not load ends the session; nothing is reported then
    if (game->StartFreeplay(mMode, mMapName))
        game->QueueEventToServer(new MPMapLoadedEvent());
}

bool MPLoadMapEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mMode);
    archive->WriteInt(mPlayers);
    return archive->WriteWideText(FlowWideOf(mMapName)) > 0;
}

bool MPLoadMapEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mMode) > 0 && archive->ReadInt(&mPlayers) > 0 &&
           ReadFlowWide(archive, &mMapName);
}

// ---------------------------------------------------------------- match start

void MPStartMatchEvent::Execute()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && game->IsClient())
        game->StartClientMatch();
}

bool MPStartMatchEvent::Write(EMemoryArchive* archive)
{
    (void)archive;
    return true;
}

bool MPStartMatchEvent::Read(EMemoryArchive* archive)
{
    (void)archive;
    return true;
}

// ---------------------------------------------------------------- network pause

void MPNetworkPausedEvent::Execute()
{
    QOR::Game* game = QOR::Game::GetInstance();
    // A missing game and a sender without a slot both end as null here, and the event then changes
    // nothing.
    if (EPlayerInfo* slot = game != nullptr ? game->GetPlayerSlot(GetSender()) : nullptr)
        slot->SetNetworkPaused();
}

bool MPNetworkPausedEvent::Write(EMemoryArchive* archive)
{
    (void)archive;
    return true;
}

bool MPNetworkPausedEvent::Read(EMemoryArchive* archive)
{
    (void)archive;
    return true;
}

// ---------------------------------------------------------------- dummies

namespace
{

// Shared by both dummies: prints the sender's time beside the local tick so the two can be
// compared; without a game the local time shows as 0.
void LogDummyEvent(int32_t time)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    ConsolePrintf("DUMMY EVENT received!  mTime = %d, local time = %d", time,
                  game != nullptr ? game->GetTick() : 0);
}

} // namespace

void MPDummyEvent::Execute()
{
    LogDummyEvent(mTime);
}

bool MPDummyEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mTime) > 0;
}

bool MPDummyEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mTime) > 0;
}

void MPDummyEvent2::Execute()
{
    LogDummyEvent(mTime);
}

bool MPDummyEvent2::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mTime) > 0;
}

bool MPDummyEvent2::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mTime) > 0;
}
