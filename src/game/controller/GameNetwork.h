#pragma once
// The steps of the controller's network sessions that need only its public
// face: a player name's check, the system chat line, the loss of a peer,
// a leaving player's units, the turn passed on, the client's hello and the
// host's admission of it. The sessions themselves (starts, stops, receive,
// send, time-outs) are the controller's own members (Game_NetworkSession.cpp,
// Game_NetworkPlayers.cpp). Main thread only.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <functional>

class EMemoryArchive;
class EScene;
class MPHelloEvent;

namespace QOR
{

class Game;

// The longest player name, in UTF-16 units.
constexpr int32_t kPlayerNameMaxLength = 32;
// A name can be a player's: at most kPlayerNameMaxLength units; no control
// character (C0, DEL, C1), no ';' and no '=' (they would fake system lines
// and the key=value texts of the game's advertisement); no bidirectional
// mark, embedding, override or isolate (they would turn the text around
// it in every chat line and list that shows the name); no surrogate
// without its partner.
bool IsValidPlayerName(const BLWString& name);
// A typed name cut to kPlayerNameMaxLength units, without the first half of
// a surrogate pair that the cut would leave alone.
BLWString CutPlayerName(const BLWString& name);
// The units that no player name holds and that fields for names do not
// take: the control characters and the bidirectional controls.
bool IsRefusedNameUnit(char16_t unit);
// Whether two wide texts hold the same code units: names that differ only in
// case are different players.
bool SameUnits(const BLWString& a, const BLWString& b);
// The text id's table text with the name as its one argument, shown as a
// system chat line; an id the table does not know shows as it is, and is
// never used as a format.
void ShowSystemChatLine(const BLString& textId, const BLWString& name);
// A peer is lost: a host (types 1, 2, 3, 7, 9, 12) drops that client with
// "ID_MULTIPLAYER_CONNECTION_BROKEN"; any other side (slot -1) leaves the
// game and shows that text unless a message box shows already.
void OnConnectionLost(Game& game, int32_t slot);
// The leaving slot's vehicles are dealt to the remaining players in turn,
// starting after the slot; each of its persons takes its vehicle's new
// owner, or the next in turn when it sits in none.
void ReassignUnits(Game& game, int32_t slot);
// The local player passes the turn on, when it holds it: a serving host
// with a server gives it to the next player, a client in a match asks the
// host.
void RequestNextActivePlayer(Game& game);
// The hello of a joining client: the local name, the typed password's
// digest, k7_mod, the three content values, the version settings.
void FillHello(const Game& game, MPHelloEvent* hello);
// The host's admission of the sender's hello, checks in order: version,
// modification, content value (by the lobby's map), password, a name that
// can be one, a name nobody has; the first failing drops the sender with
// its text. A sender already named is left alone. An admitted sender takes
// the name and the lobby announces itself.
void AdmitPlayer(Game& game, int32_t sender, const MPHelloEvent& hello);
// The admitted player takes the name and the lobby announces everybody.
void NameAdmittedPlayer(Game& game, int32_t player, const BLWString& name);
// The text id that refuses the hello, in the admission's order (version,
// modification, content, password, name, a name taken); null when it
// passes.
const char* HelloRefusal(const Game& game, const MPHelloEvent& hello);
// The host's object replication of one tick (Game_NetworkReplication.cpp):
// every actor of the scene's network queue that has a last-sent copy is
// asked for its delta. Those that must go (answer 2) are written first,
// then those that may (answer 1), the longest waiting first, while the
// budget in bits lasts; each written delta takes its bits from it, and the
// ones left out wait one round more. A record is the id (int32) and the
// delta's bits; the actor is marked sent. Answers the records written.
int32_t ReplicateObjects(EScene& scene, EMemoryArchive* records, int32_t budget);
// A client in a running match tells the server where its camera stands
// once it moved 1000 units from the last report and 1 second of game time
// passed since (Game_Network.cpp).
void SendCameraPosition(Game& game);
// A client session starts: the next report counts from the origin.
void ResetCameraReport();

} // namespace QOR

// What a network match asks of the interface above the controller; the
// freeplay and the HUD install these. Until then a client's match-finished
// event and a lone player go unshown and the turn's time does not run.
struct NetworkMatchHooks
{
    // The freeplay's score becomes the value and the match finishes with
    // the reason and result text ids.
    std::function<void(int32_t score, const BLWString& reasonId, const BLWString& resultId)>
        finishNetworkMatch;
    // The HUD's multiplayer display: fewer than 2 players remain.
    std::function<void()> playersBelowTwo;
    // The turn's time runs: the navigator's turn display is on, the
    // vehicle-ordering dialog shows and no pending-orders placement runs.
    std::function<bool()> turnTimerRuns;
};

inline NetworkMatchHooks& GetNetworkMatchHooks()
{
    static NetworkMatchHooks hooks;
    return hooks;
}
