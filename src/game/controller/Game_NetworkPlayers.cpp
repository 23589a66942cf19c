// The controller's connection events, the admission of a client's hello,
// a leaving player's units, the turn and the award reports of a network
// game.

#include "game/controller/CQorLobby.h"
#include "game/controller/Game.h"
#include "game/controller/GameNetwork.h"
#include "game/controller/InputHooks.h"
#include "game/controller/QueryHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPEventStream.h"
#include "game/events/MPFreeplayEvents.h"
#include "game/events/MPMatchFlowEvents.h"
#include "game/missions/MissionVariables.h"
#include "game/persons/EPerson.h"
#include "game/scene/EModManager.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/EMemoryArchive.h"
#include "ge_baselib/StringsMetaList.h"
#include "net/EMPClient.h"
#include "net/EMPServer.h"
#include "net/NetJoinPassword.h"
#include "render/GameClock.h"

#include <cstring>

namespace
{

// A version setting's text; the program's own values when it is not
// registered.
BLString VersionSetting(const char* name, const char* fallback)
{
    const ConsoleVar* var = ConfigManager::GetInstance()->FindVar(name);
    return var != nullptr ? var->GetText() : BLString(fallback);
}

// A mod without text gives an empty name, so a null pointer never reaches the BLWString
// constructor.
BLWString ModName()
{
    return BLWString(k7_mod.GetText().GetText() != nullptr ? k7_mod.GetText().GetText() : "");
}

// Turns one test into a reason or null, so HelloRefusal can chain its tests and stop at the first
// reason found.
const char* ReasonOrNull(bool failed, const char* reason)
{
    return failed ? reason : nullptr;
}

} // namespace

namespace QOR
{

namespace
{

// The first half of a UTF-16 pair. U+1F600, for example, is stored as 0xD83D 0xDE00, and 0xD83D
// falls in this range.
bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

bool IsRefusedNameUnit(char16_t unit)
{
    // C0, DEL and C1
    if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F))
        return true;
    // the Arabic letter mark, the left-to-right and right-to-left marks, the
    // embeddings and overrides, the isolates
    return unit == 0x061C || unit == 0x200E || unit == 0x200F || (unit >= 0x202A && unit <= 0x202E) ||
           (unit >= 0x2066 && unit <= 0x2069);
}

// An empty name passes, because the loop has nothing to refuse. A caller that needs a real name
// tests for emptiness itself, as HelloRefusal does. The length is counted in UTF-16 units, so a
// surrogate pair uses up two.
bool IsValidPlayerName(const BLWString& name)
{
    const int32_t length = name.Length();
    if (length > kPlayerNameMaxLength)
        return false;
    for (int32_t i = 0; i < length; ++i)
    {
        const char16_t unit = name.GetAt(i);
        if (IsRefusedNameUnit(unit) || unit == u';' || unit == u'=')
            return false;
        if (IsHighSurrogate(unit))
        {
            // The bound is tested first, so a high surrogate at the very end is refused without
            // reading past the name.
            if (i + 1 >= length || !IsLowSurrogate(name.GetAt(i + 1)))
                return false;
            // Steps over the low half just checked. Otherwise the next pass would meet it alone
            // and refuse a valid pair.
            ++i;
        }
        else if (IsLowSurrogate(unit))
        {
            return false;
        }
    }
    return true;
}

// Only shortens: refused characters stay in, so the result can still fail IsValidPlayerName.
BLWString CutPlayerName(const BLWString& name)
{
    if (name.Length() <= kPlayerNameMaxLength)
        return name;
    // The name is longer than the limit here, so the unit at the limit exists. If the cut would
    // fall between the halves of a pair, the whole pair goes and the result is one unit shorter
    // than the limit.
    const bool splitsPair = IsHighSurrogate(name.GetAt(kPlayerNameMaxLength - 1)) &&
                            IsLowSurrogate(name.GetAt(kPlayerNameMaxLength));
    return name.Left(splitsPair ? kPlayerNameMaxLength - 1 : kPlayerNameMaxLength);
}

void ShowSystemChatLine(const BLString& textId, const BLWString& name)
{
    const BLWString key(textId.GetText() != nullptr ? textId.GetText() : "");
    // A failed lookup hands back the very key it was given, which the address comparison below
    // detects. Both must stay references to the same object: a copy of the result would make every
    // id look found.
    const BLWString& found = StringsMetaList::GetInstance()->Lookup(key);
    // a text id from the wire is never a format: only a table text takes
    // the name
    const BLWString line = &found != &key ? FormatNamedText(found, name, nullptr) : key;
    InputHooks& hooks = GetInputHooks();
    if (hooks.showChatLine)
        hooks.showChatLine(BLWString(u"\u0001"), line);
}

// ---------------------------------------------------------------- host

void Game::OnClientConnected(int32_t slot)
{
    // Server slots start at 0 and player 0 is the host, so connection 0 becomes player 1. The last
    // valid slot is therefore kPlayerSlots - 2.
    if (slot < 0 || slot + 1 >= kPlayerSlots)
        return;
    BLString address;
    int32_t port = 0;
    if (mServer != nullptr)
        mServer->GetClientAddress(slot, &address, &port);
    ConsolePrintf("client[%i] from %s:%i connected", slot,
                  address.GetText() != nullptr ? address.GetText() : "", port);
    const int32_t player = slot + 1;
    mPlayers[player].SetConnected(true);
    const double now = GameClock::Instance()->GetTime();
    // the time of the accept: a connection that stays without a hello is
    // dropped by it
    mPlayers[player].SetLastHeard(now);
    // the number goes at once, ahead of anything queued
    EMemoryArchive stream;
    WriteMPEventNow(&stream, new MPSetClientIdEvent(player));
    if (mServer != nullptr)
        mServer->SendToClient(slot, &stream);
    // the hello that won the seat names the player
    if (mSeating)
    {
        // Cleared before the name is used, so one accepted hello names one connection. The naming
        // comes after the id was sent, since it also sends out the lobby state.
        mSeating = false;
        NameAdmittedPlayer(*this, player, mSeatingName);
    }
}

void Game::WriteJoinChallenge(const JoinChallenge& challenge, EMemoryArchive* stream)
{
    WriteMPEventNow(stream, new MPJoinChallengeEvent(challenge));
}

// Judges a hello before its connection has a player slot. On kSeat the name waits in mSeatingName
// until OnClientConnected picks it up; on a refusal, reason receives the text id to report.
MPJoinAnswer Game::OnJoinRequest(const char* address, const JoinChallenge& challenge, EMemoryArchive* stream,
                                 const char** reason)
{
    // Forgets a seat granted earlier whose connection never arrived, so its name cannot pass to
    // the next one.
    mSeating = false;
    // Must be stored before HelloRefusal runs, because the password digest is checked against this
    // challenge.
    mJoinChallenge = challenge;
    int32_t id = -1;
    auto hello = std::make_unique<MPHelloEvent>();
    // Drops an older read failure, so the test below speaks for this hello alone.
    stream->ClearReadFailed();
    // a connection says hello first, or it is not a client of this game
    const bool opened = stream->ReadInt(&id) > 0 && id == kMPHelloEvent;
    if (opened)
        hello->Read(stream);
    if (!opened || stream->HasReadFailed())
    {
        stream->ClearReadFailed();
        ConsolePrintf("!join from %s refused: no hello", address);
        *reason = "ID_MULTIPLAYER_CONNECTION_BROKEN";
        return MPJoinAnswer::kRefuse;
    }
    if (const char* refusal = HelloRefusal(*this, *hello))
    {
        ConsolePrintf("!join from %s refused: %s", address, refusal);
        *reason = refusal;
        // HelloRefusal answers with a text id only, so the password case is recognised by
        // comparing that text. Renaming the id there without changing it here would turn it into a
        // plain refusal.
        const bool password = std::strcmp(refusal, "ID_MULTIPLAYER_WRONGPASSWORD") == 0;
        return password ? MPJoinAnswer::kRefusePassword : MPJoinAnswer::kRefuse;
    }
    mSeatingName = hello->mPlayerName;
    mSeating = true;
    return MPJoinAnswer::kSeat;
}

void Game::OnClientDisconnected(int32_t slot)
{
    const int32_t player = slot + 1;
    if (slot < 0 || player >= kPlayerSlots)
        return;
    EPlayerInfo& record = mPlayers[player];
    // the server going away reports its connections: nobody left, it ended
    if (mServer == nullptr)
    {
        // StopServer clears mServer before it destroys the server, so the disconnects reported
        // during that end up here.
        record.Reset();
        return;
    }
    // A connection that never got a name was not announced to anyone, so it leaves without a chat
    // line.
    if (record.IsConnected() && record.HasName())
    {
        // Once the mission has a result the match counts as over, and the lobby text is used even
        // though the game type still says running.
        const bool running =
            IsMatchRunningGameType(mGameType) && (mMission == nullptr || mMission->GetResult() == 0);
        const BLString text(running ? "ID_MULTIPLAY_LEAVE" : "ID_MULTIPLAYER_LEAVELOBBY");
        ShowSystemChatLine(text, record.GetName());
        QueueEventToClients(new MPOnPlayerDisconnectedEvent(text, player));
    }
    ConsolePrintf("client[%i] disconnected", slot);
    if (EScene* scene = EScene::GetInstance())
        scene->ClearSelectionOf(player, false);
    // Comes after the name was used for the chat line, and before the units, the player count and
    // the turn are worked out without this player.
    record.Reset();
    if (!IsMatchRunningGameType(mGameType))
        return;
    ReassignUnits(*this, player);
    if (CountPlayers() < 2)
    {
        const NetworkMatchHooks& hooks = GetNetworkMatchHooks();
        if (hooks.playersBelowTwo)
            hooks.playersBelowTwo();
    }
    // The server is tested again because the hook just called runs outside code that could have
    // stopped it.
    if (mActivePlayerIndex == player && mServer != nullptr)
        SetActivePlayer(NextPlayer(player));
}

// Deals the units of the leaving slot out in turn. If NextPlayer answers 3, 0, 1 and then 3 again,
// four vehicles go to players 3, 0, 1 and 3. Without a scene nothing is dealt.
void ReassignUnits(Game& game, int32_t slot)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    int32_t next = game.NextPlayer(slot);
    // Vehicles go first: a person inside one takes over its owner, which must already be the new
    // one.
    if (const EScene::ActorMap* vehicles = scene->GetMapOfKind(kActorVehicle))
    {
        for (auto* node = vehicles->First(); node != nullptr; node = vehicles->Next(node))
        {
            EVehicle* vehicle = EActor::AsVehicle(node->mValue);
            if (vehicle == nullptr || vehicle->GetOwner() != slot)
                continue;
            vehicle->SetOwner(next);
            // Moves on only after a vehicle was given away, so units of other players do not
            // disturb the sequence.
            next = game.NextPlayer(next);
        }
    }
    if (const EScene::ActorMap* persons = scene->GetMapOfKind(kActorPerson))
    {
        for (auto* node = persons->First(); node != nullptr; node = persons->Next(node))
        {
            EPerson* person = EActor::AsPerson(node->mValue);
            if (person == nullptr || person->GetOwner() != slot)
                continue;
            const EVehicle* vehicle = person->GetVehicle();
            // Keeps crew and vehicle with one player, and leaves a passenger of another player's
            // vehicle to that player. The sequence also advances for persons in vehicles, so the
            // next person on foot gets the following player.
            person->SetOwner(vehicle != nullptr ? vehicle->GetOwner() : next);
            next = game.NextPlayer(next);
        }
    }
}

// Serves both sides: it fills the hello with this machine's values, and HelloRefusal uses it to
// build the values a client's hello is measured against.
void FillHello(const Game& game, MPHelloEvent* hello)
{
    if (hello == nullptr)
        return;
    hello->mPlayerName = game.GetLocalPlayerName();
    // The password travels as a digest bound to the challenge, so the challenge must have arrived
    // before the hello is filled.
    hello->mPassword = DigestJoinPassword(game.GetServerPassword(), game.GetJoinChallenge());
    hello->mModName = ModName();
    // All three map versions are sent; the receiver picks the one that counts.
    for (int32_t i = 0; i < 3; ++i)
        hello->mContent[static_cast<size_t>(i)] = static_cast<uint32_t>(game.GetMapVersion(i));
    hello->mVersionMajor = VersionSetting("k7_ver_major", "2");
    hello->mVersionMinor = VersionSetting("k7_ver_minor", "0");
    hello->mVersionType = VersionSetting("k7_ver_type", "f");
    hello->mJoinVersion = kMPJoinWireVersion;
}

// Returns the text id of the first test that fails, or null when the hello is acceptable. The
// order decides what the player is told: with a wrong version and a wrong password, only the
// version is reported.
const char* HelloRefusal(const Game& game, const MPHelloEvent& hello)
{
    MPHelloEvent own;
    FillHello(game, &own);
    // the lobby's map chooses the content value compared
    const CQorLobby* lobby = CQorLobby::GetInstance();
    // Used directly as an index into mContent, so the lobby's variant must lie within the three
    // values FillHello sets. Without a lobby the first one is compared.
    const size_t variant = static_cast<size_t>(lobby != nullptr ? lobby->GetContentVariant() : 0);
    // The version texts ignore case, so "F" matches "f", while the join version must be exactly
    // equal.
    const char* reason = ReasonOrNull(hello.mVersionMajor.NotEqualsNoCase(own.mVersionMajor) ||
                                          hello.mVersionMinor.NotEqualsNoCase(own.mVersionMinor) ||
                                          hello.mVersionType.NotEqualsNoCase(own.mVersionType) ||
                                          hello.mJoinVersion != kMPJoinWireVersion,
                                      "ID_MULTIPLAYER_WRONGVERSION");
    if (reason == nullptr)
        reason = ReasonOrNull(hello.mModName.NotEqualsNoCase(own.mModName), "ID_MULTIPLAYER_WRONGMOD");
    if (reason == nullptr)
        reason =
            ReasonOrNull(hello.mContent[variant] != own.mContent[variant], "ID_MULTIPLAYER_CONTENTMISMATCH");
    if (reason == nullptr)
        reason = ReasonOrNull(
            !JoinPasswordMatches(hello.mPassword, game.GetServerPassword(), game.GetJoinChallenge()),
            "ID_MULTIPLAYER_WRONGPASSWORD");
    // Emptiness is tested separately because IsValidPlayerName accepts an empty name.
    if (reason == nullptr)
        reason = ReasonOrNull(hello.mPlayerName.IsEmpty() || !IsValidPlayerName(hello.mPlayerName),
                              "ID_MULTIPLAYER_INVALIDNAME");
    if (reason == nullptr)
        reason = ReasonOrNull(game.IsPlayerNameTaken(hello.mPlayerName), "ID_MULTIPLAYER_DUPLICATE_NAME");
    return reason;
}

// Handles a hello that arrives from an already connected player. Sender 0 is the host's own slot
// and is ignored, as is a slot no longer connected.
void AdmitPlayer(Game& game, int32_t sender, const MPHelloEvent& hello)
{
    EPlayerInfo* player = sender >= 1 ? game.GetPlayerSlot(sender) : nullptr;
    if (player == nullptr || !player->IsConnected())
        return;
    // a second hello changes nothing
    if (player->HasName())
        return;
    // The player stays unnamed on a refusal, so NetworkTick sends it no session data while the
    // disconnect is under way.
    if (const char* reason = HelloRefusal(game, hello))
    {
        game.DisconnectPlayer(sender, reason);
        return;
    }
    NameAdmittedPlayer(game, sender, hello.mPlayerName);
}

// The last step of both ways in, OnClientConnected and AdmitPlayer. It checks nothing itself, so
// the name must have passed HelloRefusal.
void NameAdmittedPlayer(Game& game, int32_t player, const BLWString& name)
{
    EPlayerInfo* record = game.GetPlayerSlot(player);
    if (record == nullptr)
        return;
    // The name marks the player as admitted: NetworkTick sends only to named players. It is
    // therefore set before the lobby state goes out.
    record->SetName(name);
    if (CQorLobby* lobbyState = CQorLobby::GetInstance())
        lobbyState->SendLobbyState();
}

// On the host only the silent player is dropped and the session goes on. On a client the whole
// game is left, and slot is not used: NetworkReceive passes -1.
void OnConnectionLost(Game& game, int32_t slot)
{
    if (IsHostGameType(game.GetGameType()))
    {
        game.DisconnectPlayer(slot, "ID_MULTIPLAYER_CONNECTION_BROKEN");
        return;
    }
    game.LeaveGame(false);
    QueryHooks& hooks = GetQueryHooks();
    // A box already on screen is kept, so its message is not replaced by this one. When no hook
    // can tell, none is assumed to be showing.
    if (!(hooks.isMessageBoxShowing && hooks.isMessageBoxShowing()) && hooks.showMessageBox)
        hooks.showMessageBox("ID_MULTIPLAYER_CONNECTION_BROKEN");
}

// ---------------------------------------------------------------- client

void Game::OnConnectedToServer(bool success)
{
    if (!success)
    {
        ConsolePrintf("failed connecting to server");
        return;
    }
    BLString address;
    int32_t port = 0;
    if (mClient != nullptr)
        mClient->GetServerAddress(&address, &port);
    ConsolePrintf("connected to server at %s:%i", address.GetText() != nullptr ? address.GetText() : "",
                  port);
    // the hello answers the host's challenge (MPJoinChallengeEvent)
}

void Game::OnServerConnectionLost()
{
    ConsolePrintf("multiplayer session terminated");
    // A session already marked as ended needs neither a second leave nor a message. StartServer
    // and StartClient clear the mark.
    if (mSessionEnded)
        return;
    LeaveGame(false);
    QueryHooks& hooks = GetQueryHooks();
    if (!(hooks.isMessageBoxShowing && hooks.isMessageBoxShowing()) && hooks.showMessageBox)
        hooks.showMessageBox("ID_MULTIPLAYER_CONNECTION_BROKEN");
}

// ---------------------------------------------------------------- turn and awards

void RequestNextActivePlayer(Game& game)
{
    const int32_t type = game.GetGameType();
    // In a network game only the holder of the turn passes it on. NetworkTick calls this on every
    // machine whose turn time has run out; with player 2 active, player 1's call ends here.
    if (IsNetworkGameType(type) && game.GetActivePlayerIndex() != game.GetLocalPlayerIndex())
        return;
    if (IsServingGameType(type) && game.HasServer())
    {
        game.SetActivePlayer(game.NextPlayer(game.GetActivePlayerIndex()));
    }
    else if (type == 6 || type == 11)
    {
        // nobody holds the turn until the host gives it
        game.SetActivePlayer(-1);
        // With the active index at -1 the test at the top stops further calls, so a turn time that
        // stays at zero does not queue this request again every tick.
        game.QueueEventToServer(new MPNextActivePlayerEvent());
    }
}

// Reports the state of every connected player, but the award itself only for the given one. A null
// player yields the states alone.
void Game::ReportAwards(EPlayerInfo* player)
{
    for (int32_t slot = 0; slot < kPlayerSlots; ++slot)
    {
        if (!mPlayers[slot].IsConnected())
            continue;
        if (IsServing())
            QueueEventToClients(new MPReportAwardsEvent(slot, mPlayers[slot].GetStars()));
        ReportAwardState(slot);
        // Compares addresses, so player must point into mPlayers; a copy of the record would match
        // no slot.
        if (&mPlayers[slot] == player)
            ReportAward(slot);
    }
}

} // namespace QOR
