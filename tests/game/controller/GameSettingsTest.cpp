/*
 * Checks the game's console settings against a table of names, types, default texts and flags,
 * then runs console commands through the command manager and looks at their effect. The command
 * tests share a fixture that captures console output and, after each test, destroys the game and
 * the music manager and resets the hooks. Settings are global and outlive a test, so those changed
 * here are put back. The last test feeds addresses straight to the game and reads the outcome from
 * the master server setting.
 */
#include "audio/EMusicManager.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace
{

TEST(GameSettings, TypesDefaultsAndFlags)
{
    constexpr uint32_t R = ConsoleVar::kFlagReadOnly;
    constexpr uint32_t P = ConsoleVar::kFlagPersistent;
    const struct
    {
        ConsoleVar* var;
        const char* name;
        char type;
        const char* value;
        uint32_t flags;
    } rows[] = {
        {&k7_checkpossible, "k7_checkpossible", 'b', "1", 0},
        {&k7_blkey, "k7_blkey", 'b', "1", 0},
        {&k7_leftclicksystem, "k7_leftclicksystem", 'b', "0", 0},
        {&k7_autogetequipment, "k7_autogetequipment", 'b', "1", 0},
        {&k7_blackbar_height, "k7_blackbar_height", 'f', "128", 0},
        {&k7_blackbar_fadetime, "k7_blackbar_fadetime", 'f', "1", 0},
        {&k7_autosave, "k7_autosave", 'b', "0", 0},
        {&k7_autosave_time, "k7_autosave_time", 'f', "60", 0},
        {&k7_autoplaygame, "k7_autoplaygame", 'b', "0", 0},
        {&k7_autoplaygame_time, "k7_autoplaygame_time", 'f', "120", 0},
        {&k7_highlightingicons, "k7_highlightingicons", 'b', "1", 0},
        {&k7_freecamera, "k7_freecamera", 'b', "0", 0},
        {&k7_difficulty, "k7_difficulty", 'i', "1", P},
        {&k7_gamespeed, "k7_gamespeed", 'f', "1", 0},
        {&k7_firesteps, "k7_firesteps", 'i', "5", R},
        {&cheat_developerkeys, "cheat_developerkeys", 'b', "0", 0},
        {&cheat_mastermode, "cheat_mastermode", 'b', "0", 0},
        // the network sessions
        {&game_server_port, "game_server_port", 'i', "58282", P},
        {&match_making_port, "match_making_port", 'i', "12345", P},
        {&master_server_port, "master_server_port", 'i', "54322", 0},
        {&master_server_addr, "master_server_addr", 's', "127.0.0.1", P},
        {&k7_netcompression, "k7_netcompression", 'b', "1", R},
        {&k7_bandwidthadaptionmethod, "k7_bandwidthadaptionmethod", 'i', "1", P},
        {&k7_tickspersecond, "k7_tickspersecond", 'i', "20", R},
        {&k7_nettickdivider, "k7_nettickdivider", 'i', "3", 0},
        {&k7_mptimeout, "k7_mptimeout", 'f', "15", P},
        {&k7_playername, "k7_playername", 's', "", P},
        {&k7_mp_nophysics, "k7_mp_nophysics", 'b', "0", 0},
        {&k7_mp_noragdolls, "k7_mp_noragdolls", 'b', "1", 0},
    };
    for (const auto& row : rows)
    {
        EXPECT_STREQ(row.var->GetName(), row.name);
        EXPECT_EQ(row.var->GetType(), row.type) << row.name;
        // The texts of these two are not compared with the table; their names, types, flags and
        // registration still are.
        if (row.var != &k7_gamespeed && row.var != &k7_playername)
        {
            EXPECT_EQ(row.var->GetText(), BLString(row.value)) << row.name;
        }
        // Only the read-only and persistent bits are compared, so a row with 0 says nothing about
        // other flags.
        EXPECT_EQ(row.var->GetFlags() & (R | P), row.flags) << row.name;
        // registered once, under its own name
        EXPECT_EQ(ConfigManager::GetInstance()->FindVar(BLString(row.name)), row.var) << row.name;
    }
}

class GameCommandsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Runs after tests that made no game or music manager too, such as the camera one.
        QOR::Game::Destroy();
        EMusicManager::Destroy();
        GetGameHooks() = GameHooks();
        k7_freecamera.SetBool(false);
    }
    bool Run(const char* line) { return CommandManager::GetInstance()->Execute(line); }

    vxtest::ConsoleCapture mConsole;
};

TEST_F(GameCommandsTest, CameraAndSnapshotCommands)
{
    EXPECT_TRUE(Run("freecamera"));
    EXPECT_TRUE(k7_freecamera.GetBool());
    EXPECT_TRUE(Run("gamecamera"));
    EXPECT_FALSE(k7_freecamera.GetBool());
    EXPECT_TRUE(Run("k7_perfsnapshot"));
}

TEST_F(GameCommandsTest, PlayMusicNeedsAGame)
{
    // Created before the first attempt, so that the missing game is the reason for the failure.
    // The requested track must stay empty until the same command succeeds with a game.
    EMusicManager::Create();
    EXPECT_FALSE(Run("playmusic theme"));
    EXPECT_TRUE(mConsole.Has("?Start the game first"));
    EXPECT_TRUE(EMusicManager::GetInstance()->GetRequestedTrack().IsEmpty());
    QOR::Game::Create();
    EXPECT_TRUE(Run("playmusic theme"));
    EXPECT_EQ(EMusicManager::GetInstance()->GetRequestedTrack(), BLString("theme"));
}

TEST_F(GameCommandsTest, ShowScoresPrintsEverySlotInUse)
{
    // Without a game, and then with a game whose slots are all unconnected, the command succeeds
    // and prints nothing.
    EXPECT_TRUE(Run("k7_showscores"));
    EXPECT_TRUE(mConsole.Lines().empty());
    QOR::Game* game = QOR::Game::Create();
    EXPECT_TRUE(Run("k7_showscores"));
    EXPECT_TRUE(mConsole.Lines().empty());
    game->GetPlayerSlot(2)->SetConnected(true);
    game->GetPlayerSlot(2)->SetName(BLWString(u"Ann"));
    game->GetPlayerSlot(2)->SetStars(3);
    EXPECT_TRUE(Run("k7_showscores"));
    // Two heading lines for the one connected player, then one line per category. Nothing was
    // printed before, so index 0 is the player's name.
    ASSERT_EQ(mConsole.Lines().size(), 2u + EPlayerInfo::kCategoryCount);
    EXPECT_EQ(mConsole.Lines()[0], "Player: Ann");
    EXPECT_EQ(mConsole.Lines()[1], "Score: 0 Stars: 3");
    EXPECT_EQ(mConsole.Lines()[2], "ECS_AGILITY 0");
    EXPECT_EQ(mConsole.Lines().back(), "ECS_CIVIL_DESTROYED 0");
}

TEST_F(GameCommandsTest, StartInterfaceAnnouncesAndStartsTheInterface)
{
    int started = 0;
    // The hook refers to a local of this test; TearDown replaces it before another test can call
    // it.
    GetGameHooks().startInterface = [&] { ++started; };
    EXPECT_TRUE(Run("StartInterface"));
    EXPECT_TRUE(mConsole.Has("Init interface..."));
    EXPECT_EQ(started, 1);
}

// The master server's address: a dotted quad or a name that resolves, with
// an optional port; anything else leaves the setting as it was.
TEST_F(GameCommandsTest, OnlyAnAddressOrAHostNameBecomesTheMasterServer)
{
    QOR::Game* game = QOR::Game::Create();
    const BLString before = master_server_addr.GetText();
    // 250 letters and ".com" make 254 characters, above the 253 a DNS name may have; the first
    // label alone is above its limit of 63.
    const std::string longName = std::string(250, 'a') + ".com";
    struct Case
    {
        std::string text;
        const char* address; // null: unchanged
    };
    // An accepted port is not kept in the address, and a name is stored as the address it resolves
    // to: "localhost:80" gives 127.0.0.1. Among the refused, 256 does not fit an octet and 70000
    // is above the highest port, 65535.
    const Case cases[] = {
        {"10.0.0.7", "10.0.0.7"},
        {"192.168.1.254:54322", "192.168.1.254"},
        {"localhost", "127.0.0.1"},
        {"localhost:80", "127.0.0.1"},
        {"256.1.1.1", nullptr},
        {"1.2.3", nullptr},
        {"1.2.3.4.5", nullptr},
        {"1.2.3.4:", nullptr},
        {"1.2.3.4:70000", nullptr},
        {"1.2.3.4:12a", nullptr},
        {"", nullptr},
        {"host name", nullptr},
        {"evil;rm -rf", nullptr},
        {"a..b", nullptr},
        {"host_name", nullptr},
        {".local", nullptr},
        {longName, nullptr},
    };
    for (const Case& c : cases)
    {
        // Set anew for each case and equal to none of the accepted results, so a refused text must
        // leave exactly this value.
        master_server_addr.SetText("9.9.9.9");
        EXPECT_EQ(game->ApplyMasterServerAddress(BLString(c.text.c_str())), c.address != nullptr) << c.text;
        EXPECT_STREQ(master_server_addr.GetText().GetText(), c.address != nullptr ? c.address : "9.9.9.9")
            << c.text;
    }
    // The setting is global and marked persistent, so the value from before the test is put back.
    master_server_addr.SetText(before);
}

} // namespace
