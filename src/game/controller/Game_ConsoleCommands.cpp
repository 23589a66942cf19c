// The game controller's console commands for network sessions, the master
// server and the game-server queries, the server name, the network status
// and a random permutation. Each takes the words after its name; a wrong
// number of words prints the command's usage line and fails.

#include "game/controller/Game.h"
#include "game/controller/GameConsoleCommands.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLTokenizer.h"
#include "ge_baselib/CommandManager.h"
#include "net/EMPClient.h"
#include "net/EMPServer.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <set>

namespace QOR
{

// Gathers the state into a value first, so that printing needs no access to the server or client
// objects. The server and client parts are filled independently, and whatever does not exist keeps
// the defaults of NetStatus.
Game::NetStatus Game::GetNetStatus() const
{
    NetStatus status;
    status.server = mServer != nullptr;
    status.players = CountPlayers();
    status.client = mClient != nullptr;
    if (mServer != nullptr)
    {
        for (int32_t i = 0; i < static_cast<int32_t>(status.clients.size()); ++i)
        {
            NetStatus::Peer& peer = status.clients[static_cast<size_t>(i)];
            // The index is the client's slot, and the return value records whether an address
            // could be had for it. PrintNetStatus skips the slots that are not known.
            peer.known = mServer->GetClientAddress(i, &peer.address, &peer.port);
        }
    }
    if (mClient != nullptr)
    {
        status.clientConnected = mClient->IsConnected();
        status.serverPeer.known =
            mClient->GetServerAddress(&status.serverPeer.address, &status.serverPeer.port);
    }
    return status;
}

void Game::PrintNetStatus() const
{
    PrintNetStatus(GetNetStatus());
}

// Needs no controller instance, which lets the netstat command print a default status before a
// game exists. The server part is tested first and returns, so a status with both parts set prints
// only the server's.
void Game::PrintNetStatus(const NetStatus& status)
{
    if (status.server)
    {
        ConsolePrint("server started");
        ConsolePrint("%i players connected:", status.players);
        for (int32_t i = 0; i < static_cast<int32_t>(status.clients.size()); ++i)
        {
            const NetStatus::Peer& peer = status.clients[static_cast<size_t>(i)];
            // The slot number is printed, not a running count: with slots 0 and 2 known, the lines
            // read client[0] and client[2].
            if (peer.known)
                ConsolePrint("client[%i] from %s:%i", i, peer.address.GetText(), peer.port);
        }
        return;
    }
    if (status.client)
    {
        ConsolePrint("client started");
        // A client that is connected but whose server address is not known prints only the "client
        // started" line.
        if (!status.clientConnected)
            ConsolePrint("client not connected");
        else if (status.serverPeer.known)
            ConsolePrint("connected to server at %s:%i", status.serverPeer.address.GetText(),
                         status.serverPeer.port);
        return;
    }
    ConsolePrint("networking not active");
}

} // namespace QOR

namespace
{

using QOR::Game;

// The commands that need the controller fail without one.
Game* RunningGame()
{
    Game* game = Game::GetInstance();
    if (game == nullptr)
        ConsolePrint("!game not started");
    return game;
}

// The line is passed as an argument to "%s", so a percent sign in it could not be taken for a
// format. It always returns false, which lets a handler print and fail in one statement.
bool Usage(const char* line)
{
    ConsolePrint("%s", line);
    return false;
}

bool StartServer(const BLString& args)
{
    const BLTokenizer tokens(args);
    if (tokens.Count() != 1)
        return Usage("?usage: startserver [name]");
    Game* game = RunningGame();
    // Success is reported only after the controller has accepted the start. On a refusal this
    // handler adds no message of its own.
    if (game == nullptr || !game->StartServer(tokens.GetToken(0).ToWide()))
        return false;
    ConsolePrint("server started");
    return true;
}

bool StopServer(const BLString& args)
{
    if (BLTokenizer(args).Count() != 0)
        return Usage("?usage: stopserver");
    // The words are checked before the controller is looked for, so a mistyped command gets its
    // usage line even when no game is running.
    Game* game = RunningGame();
    if (game == nullptr)
        return false;
    game->StopServer();
    ConsolePrint("server stopped");
    return true;
}

bool StartClient(const BLString& args)
{
    const BLTokenizer tokens(args);
    if (tokens.Count() != 1)
        return Usage("?usage: startclient [server_addr]");
    Game* game = RunningGame();
    // The token is passed on as typed; unlike the server name in StartServer, the address is not
    // converted to wide text.
    if (game == nullptr || !game->StartClient(tokens.GetToken(0)))
        return false;
    ConsolePrint("client started");
    return true;
}

bool StopClient(const BLString& args)
{
    if (BLTokenizer(args).Count() != 0)
        return Usage("?usage: stopclient");
    Game* game = RunningGame();
    if (game == nullptr)
        return false;
    game->StopClient();
    ConsolePrint("client stopped");
    return true;
}

bool StartMatch(const BLString&)
{
    Game* game = RunningGame();
    if (game == nullptr)
        return false;
    // Only game type 7 can start a match. The types listed next get the message about the lobby,
    // and every other type is told that no server is running.
    switch (game->GetGameType())
    {
    case 7:
        game->StartMatch();
        return true;
    case 1:
    case 2:
    case 3:
    case 9:
    case 12:
        ConsolePrint("!lobby not running");
        return false;
    default:
        ConsolePrint("!server not running");
        return false;
    }
}

bool NetStat(const BLString& args)
{
    if (BLTokenizer(args).Count() != 0)
        return Usage("?usage: netstat");
    // Does not use RunningGame, because a missing controller is no failure here: the default
    // status is printed and the command succeeds.
    if (const Game* game = Game::GetInstance())
        game->PrintNetStatus();
    else
        Game::PrintNetStatus(Game::NetStatus());
    return true;
}

bool QueryGameServer(const BLString& args)
{
    const BLTokenizer tokens(args);
    if (tokens.Count() != 1)
        return Usage("?usage: query_game_server [client query URL]");
    Game* game = RunningGame();
    if (game == nullptr)
        return false;
    // True means that the query was handed over, not that a server has answered.
    game->BroadcastGameServerQuery(tokens.GetToken(0));
    return true;
}

bool QueryMasterServer(const BLString& args)
{
    const BLTokenizer tokens(args);
    if (tokens.Count() != 1)
        return Usage("?usage: query_master_server [client query URL]");
    Game* game = RunningGame();
    if (game == nullptr)
        return false;
    game->SendToMasterServer(tokens.GetToken(0));
    return true;
}

bool JoinMasterServer(const BLString& args)
{
    if (BLTokenizer(args).Count() != 0)
        return Usage("?usage: join_master_server");
    Game* game = RunningGame();
    if (game == nullptr)
        return false;
    game->JoinMasterServer();
    return true;
}

bool LeaveMasterServer(const BLString& args)
{
    if (BLTokenizer(args).Count() != 0)
        return Usage("?usage: leave_master_server");
    Game* game = RunningGame();
    if (game == nullptr)
        return false;
    game->ResetMasterServer();
    return true;
}

bool ServerName(const BLString& args)
{
    const BLTokenizer tokens(args);
    // Both no word and one word are valid: none prints the current name, one sets it. A name with
    // spaces therefore has to reach the tokenizer as a single token.
    if (tokens.Count() > 1)
        return Usage("?usage: server_name [servername]");
    Game* game = RunningGame();
    if (game == nullptr)
        return false;
    if (tokens.Count() == 0)
    {
        const char16_t* name = game->GetServerName().GetText();
        // The text pointer of a name may be null, and the formatter is given an empty string in
        // that case.
        ConsolePrint("server_name=%S", name != nullptr ? name : u"");
    }
    else
        game->SetServerName(tokens.GetToken(0).ToWide());
    return true;
}

// The generator gives 0 to 32767: a list of more numbers than that would
// never be completed.
constexpr long kRandomListLast = kBLRandMax;

// Prints every number from 0 to the given one exactly once, in random order. Each draw is reduced
// to the range and repeated until it gives a number not yet drawn, so the last few numbers of a
// long list take many draws.
bool RandomList(const BLString& args)
{
    const char* text = args.GetText() != nullptr ? args.GetText() : "";
    // strtol sets errno on overflow but does not clear it on success, so a leftover ERANGE would
    // make a valid number look wrong.
    errno = 0;
    const long last = std::strtol(text, nullptr, 10);
    // Text without a leading number converts to 0 and is accepted: the list then holds the single
    // number 0.
    if (errno == ERANGE || last < 0 || last > kRandomListLast)
        return Usage("?usage: randomlist [0..32767]");
    // The bound is inclusive, hence the added one: "randomlist 3" gives a count of 4 and the
    // numbers 0 to 3. The largest count is 32768, which fits.
    const int32_t count = static_cast<int32_t>(last) + 1;
    std::set<int32_t> drawn;
    for (int32_t i = 0; i < count; ++i)
    {
        // With a count of 4, a draw of 7 gives 3. If 3 was already printed, the loop below draws
        // again.
        int32_t r = BLRand() % count;
        while (drawn.count(r) != 0)
            r = BLRand() % count;
        drawn.insert(r);
        ConsolePrint("%d", r);
    }
    return true;
}

// These objects tie the typed names to the handlers above. As globals they are constructed during
// static initialization, before any game controller has to exist, which is why the handlers look
// it up when called.
ConsoleCommand g_startserver("startserver", StartServer);
ConsoleCommand g_stopserver("stopserver", StopServer);
ConsoleCommand g_startclient("startclient", StartClient);
ConsoleCommand g_stopclient("stopclient", StopClient);
ConsoleCommand g_startmatch("startmatch", StartMatch);
ConsoleCommand g_netstat("netstat", NetStat);
ConsoleCommand g_query_game_server("query_game_server", QueryGameServer);
ConsoleCommand g_query_master_server("query_master_server", QueryMasterServer);
ConsoleCommand g_join_master_server("join_master_server", JoinMasterServer);
ConsoleCommand g_leave_master_server("leave_master_server", LeaveMasterServer);
ConsoleCommand g_server_name("server_name", ServerName);
ConsoleCommand g_randomlist("randomlist", RandomList);

} // namespace

namespace QOR
{

const char g_gameConsoleCommandsAnchor = 0;

} // namespace QOR
