// The controller's console commands for network sessions and the master
// server (usage lines and their answers while no server or client
// exists), startmatch by game type, server_name, the three forms of the
// network status, and randomlist with its bounds.

#include "audio/EMusicManager.h"
#include "game/controller/Game.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConsoleCapture.h"
#include "ge_baselib/EArchiveStringTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

using QOR::Game;

// Types console lines into the command manager and compares two things: the result of the command
// and the exact lines it printed, which a console capture collects. The game controller is created
// for each test and destroyed after it, since most of the commands act on it. The capture keeps
// adding lines until Forget is called, so a test either clears it between commands or expects the
// lines of several commands in a row.
class GameConsoleCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override { mGame = Game::Create(); }
    // The test for a missing controller destroys the game itself, so Destroy runs a second time
    // here. The music manager and the string table go after the game.
    void TearDown() override
    {
        Game::Destroy();
        EMusicManager::Destroy();
        EArchiveStringTable::Destroy();
    }

    bool Run(const std::string& line) { return CommandManager::GetInstance()->Execute(line.c_str()); }
    const std::vector<std::string>& Lines() const { return mConsole.Lines(); }

    // Being a member, it is in place before SetUp creates the game and stays until TearDown is
    // done.
    vxtest::ConsoleCapture mConsole;
    Game* mGame = nullptr;
};

// The rows form one sequence and can't be reordered freely: a session must be started before the
// row that stops it, and netstat reports inactive networking because both sessions have been
// stopped by then.
TEST_F(GameConsoleCommandsTest, NetworkCommandsCheckTheirWordsAndStartAndStopTheSessions)
{
    struct Case
    {
        const char* line;
        // Usage errors return false. The accepted query and master server commands return true and
        // print nothing.
        bool result;
        // the one line printed; empty for none
        const char* printed;
    };
    const Case cases[] = {
        {"startserver", false, "?usage: startserver [name]"},
        {"startserver host other", false, "?usage: startserver [name]"},
        // on a port the system picks
        {"startserver host", true, "server started"},
        {"stopserver now", false, "?usage: stopserver"},
        {"stopserver", true, "server stopped"},
        {"startclient", false, "?usage: startclient [server_addr]"},
        {"startclient 127.0.0.1 x", false, "?usage: startclient [server_addr]"},
        {"startclient 127.0.0.1", true, "client started"},
        {"stopclient now", false, "?usage: stopclient"},
        {"stopclient", true, "client stopped"},
        {"netstat -a", false, "?usage: netstat"},
        {"netstat", true, "networking not active"},
        {"query_game_server", false, "?usage: query_game_server [client query URL]"},
        {"query_game_server a=1 b=2", false, "?usage: query_game_server [client query URL]"},
        {"query_game_server game=VX4100", true, ""},
        {"query_master_server", false, "?usage: query_master_server [client query URL]"},
        {"query_master_server game=VX4100", true, ""},
        {"join_master_server now", false, "?usage: join_master_server"},
        {"join_master_server", true, ""},
        {"leave_master_server now", false, "?usage: leave_master_server"},
        {"leave_master_server", true, ""},
    };
    // Port 0 leaves the choice to the system, so the test doesn't fail because a fixed port is in
    // use.
    game_server_port.SetInt(0);
    match_making_port.SetInt(0);
    for (const Case& c : cases)
    {
        mConsole.Forget();
        EXPECT_EQ(Run(c.line), c.result) << c.line;
        // An empty text must become an empty list; a list with one empty string would expect a
        // blank line to be printed.
        const std::vector<std::string> expected =
            *c.printed != '\0' ? std::vector<std::string>{c.printed} : std::vector<std::string>{};
        EXPECT_EQ(Lines(), expected) << c.line;
    }
    // The port variables are not part of the fixture, so they get fixed numbers again for whatever
    // runs next.
    game_server_port.SetInt(58282);
    match_making_port.SetInt(12345);
    EXPECT_EQ(mGame->GetGameType(), 0);
}

// Of the types 0 to 12 only 7 can start the match, and it prints nothing. The types 1, 2, 3, 9 and
// 12 are told that the lobby is missing, the rest that the server is: type 2 gives "!lobby not
// running", type 4 "!server not running".
TEST_F(GameConsoleCommandsTest, StartMatchByGameTypeAndWithoutAController)
{
    for (int32_t type = 0; type <= 12; ++type)
    {
        mGame->SetGameType(type);
        mConsole.Forget();
        const bool started = Run("startmatch");
        EXPECT_EQ(started, type == 7) << type;
        const bool lobby = type == 1 || type == 2 || type == 3 || type == 9 || type == 12;
        const std::vector<std::string> expected =
            type == 7 ? std::vector<std::string>{}
                      : std::vector<std::string>{lobby ? "!lobby not running" : "!server not running"};
        EXPECT_EQ(Lines(), expected) << type;
    }

    // From here on mGame points to a destroyed object, so the test goes through console lines
    // alone.
    Game::Destroy();
    mConsole.Forget();
    EXPECT_FALSE(Run("startmatch"));
    EXPECT_FALSE(Run("server_name"));
    EXPECT_FALSE(Run("startserver host"));
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"!game not started", "!game not started", "!game not started"}));
    // the status needs no controller
    mConsole.Forget();
    EXPECT_TRUE(Run("netstat"));
    EXPECT_EQ(Lines(), std::vector<std::string>{"networking not active"});
}

// Without a word the command prints the name, with one word it sets the name silently, and with
// two it refuses and keeps the old name. Four of these runs are checked by their output at the
// end, and the one that sets adds no line.
TEST_F(GameConsoleCommandsTest, ServerNameShowsSetsOrRefuses)
{
    EXPECT_TRUE(Run("server_name"));
    EXPECT_TRUE(Run("server_name Feuerwache"));
    EXPECT_TRUE(mGame->GetServerName() == BLWString(u"Feuerwache"));
    EXPECT_TRUE(Run("server_name"));
    EXPECT_FALSE(Run("server_name two words"));
    EXPECT_TRUE(mGame->GetServerName() == BLWString(u"Feuerwache"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"server_name=RYX_server", "server_name=Feuerwache",
                                                 "?usage: server_name [servername]"}));
}

// The printing function takes the status as a plain struct, so connected states can be shown
// without opening a connection.
TEST_F(GameConsoleCommandsTest, TheNetworkStatusInItsThreeForms)
{
    Game::NetStatus server;
    server.server = true;
    server.players = 2;
    // Fills slot 1 and leaves slot 0 empty. The line prints the slot's index, and the number of
    // players comes from its own field, so 2 players go with one listed client.
    server.clients[1] = {true, BLString("10.0.0.7"), 50123};
    Game::PrintNetStatus(server);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"server started",
                                                 "2 players connected:", "client[1] from 10.0.0.7:50123"}));

    Game::NetStatus client;
    client.client = true;
    mConsole.Forget();
    Game::PrintNetStatus(client);
    client.clientConnected = true;
    client.serverPeer = {true, BLString("192.168.1.2"), 58282};
    Game::PrintNetStatus(client);
    // Holds the output of two calls: the client before it is connected, then the same struct with
    // a peer.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"client started", "client not connected", "client started",
                                                 "connected to server at 192.168.1.2:58282"}));

    mConsole.Forget();
    mGame->PrintNetStatus();
    EXPECT_EQ(Lines(), std::vector<std::string>{"networking not active"});
}

// The numbers randomlist printed, in order.
std::vector<int32_t> Numbers(const std::vector<std::string>& lines)
{
    // std::stoi throws on text without a number, so a usage message among the lines fails the
    // test.
    std::vector<int32_t> numbers;
    for (const std::string& line : lines)
        numbers.push_back(std::stoi(line));
    return numbers;
}

TEST_F(GameConsoleCommandsTest, RandomListPrintsEachNumberOnceAndRefusesWhatCannotComplete)
{
    // A fixed seed makes the run repeatable. The checks look at which numbers appear, not at their
    // order.
    BLSRand(7);
    EXPECT_TRUE(Run("randomlist 0"));
    // The bound is included, so 0 still prints one number.
    EXPECT_EQ(Lines(), std::vector<std::string>{"0"});

    mConsole.Forget();
    EXPECT_TRUE(Run("randomlist 4"));
    std::vector<int32_t> numbers = Numbers(Lines());
    EXPECT_EQ(std::set<int32_t>(numbers.begin(), numbers.end()), (std::set<int32_t>{0, 1, 2, 3, 4}));
    // The set alone would hide repeats; five lines with five different values mean each came once.
    EXPECT_EQ(numbers.size(), 5u);

    // -1 would divide by zero, 40000 would never complete
    for (const char* argument : {"-1", "40000", "99999999999999999999"})
    {
        mConsole.Forget();
        EXPECT_FALSE(Run(std::string("randomlist ") + argument)) << argument;
        // The last argument is too large even for 64 bits and has to be refused like the others,
        // not cut down to some valid number.
        EXPECT_EQ(Lines(), std::vector<std::string>{"?usage: randomlist [0..32767]"}) << argument;
    }

    // the largest list the generator can complete
    mConsole.Forget();
    EXPECT_TRUE(Run("randomlist 32767"));
    numbers = Numbers(Lines());
    EXPECT_EQ(numbers.size(), 32768u);
    const std::set<int32_t> distinct(numbers.begin(), numbers.end());
    // 32768 different whole numbers with the lowest 0 and the highest 32767 leave no gap, so the
    // list is complete.
    EXPECT_EQ(distinct.size(), 32768u);
    EXPECT_EQ(*distinct.begin(), 0);
    EXPECT_EQ(*distinct.rbegin(), 32767);
}

} // namespace
