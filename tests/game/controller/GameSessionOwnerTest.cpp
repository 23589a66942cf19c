// The game controller as the owner of a server session: what a refused
// client hears, written by the controller's own reason event, with and
// without compression.

#include "../SceneTestFixture.h"
#include "game/events/MPDisconnectionReasonEvent.h"
#include "game/events/MPEventIds.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/EMPClient.h"
#include "net/EMPServer.h"
#include "net/MPSessionOwner.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{

// A joining machine that records what the host tells it.
class JoinerOwner : public IMPSessionOwner
{
public:
    int32_t GetSessionGameType() const override { return 8; }
    int32_t CountSessionPlayers() const override { return 1; }
    int32_t GetSessionMaxPlayers() const override { return 4; }
    void WriteDisconnectionReason(const char*, EMemoryArchive*) override {}
    int32_t GetBandwidthAdaptionMethod() const override { return 1; }
    // Has to agree with the host's k7_netcompression, so the test sets both from the same case.
    bool IsNetCompressionOn() const override { return compression; }
    void OnClientConnected(int32_t) override {}
    void OnClientDisconnected(int32_t) override {}
    void OnMessageFromClient(int32_t, EMemoryArchive*) override {}
    void WriteJoinChallenge(const JoinChallenge&, EMemoryArchive*) override {}
    MPJoinAnswer OnJoinRequest(const char*, const JoinChallenge&, EMemoryArchive*, const char**) override
    {
        return MPJoinAnswer::kRefuse;
    }
    void OnConnectedToServer(bool) override {}
    void OnMessageFromServer(EMemoryArchive* stream) override
    {
        // A message is an event id followed by the event's own data. The id is read first and the
        // body only if the id fits; a short, foreign or garbled message is logged as unreadable
        // instead.
        int32_t id = -1;
        MPDisconnectionReasonEvent reason;
        if (stream->ReadInt(&id) > 0 && id == kMPDisconnectionReasonEvent && reason.Read(stream))
            log.push_back(std::string("reason ") + reason.GetReason().GetText());
        else
            log.push_back("unreadable");
    }
    void OnServerConnectionLost() override { log.push_back("lost"); }

    bool compression = true;
    std::vector<std::string> log;
};

bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& step)
{
    // Gives up after 5000 rounds, which is at least five seconds of sleeping. The condition is
    // tested before each step and once more at the end, so the last step still counts.
    for (int i = 0; i < 5000 && !done(); ++i)
    {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

class GameSessionOwnerTest : public SceneTest
{
protected:
    void TearDown() override
    {
        // The setting is global, and one case switches it off.
        k7_netcompression.SetBool(true);
        SceneTest::TearDown();
    }
};

TEST_F(GameSessionOwnerTest, ARefusedClientHearsTheControllersReasonEvent)
{
    struct Case
    {
        int32_t gameType;
        int32_t maxPlayers;
        bool compression;
        const char* heard;
    };
    // One player is connected below. Types 1 and 3 answer busy although 1 of 4 places is taken;
    // type 7 with a limit of 1 answers full.
    const Case cases[] = {
        {1, 4, true, "reason ID_MULTIPLAYER_GAMEBUSY"},
        {3, 4, false, "reason ID_MULTIPLAYER_GAMEBUSY"},
        {7, 1, true, "reason ID_MULTIPLAYER_GAMEFULL"},
    };
    QOR::Game* game = StartGame(0);
    game->GetPlayerSlot(0)->SetConnected(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.heard);
        game->SetGameType(c.gameType);
        game->SetMaxPlayers(c.maxPlayers);
        k7_netcompression.SetBool(c.compression);
        auto* server = new EMPServer(0, game);
        ASSERT_TRUE(server->IsListening());
        // Handed to the client by address, so it is declared first and the client is destroyed
        // before it goes out of scope.
        JoinerOwner joiner;
        joiner.compression = c.compression;
        // The port is asked from the server, so the test relies on no fixed number.
        auto* client = new EMPClient("127.0.0.1", server->GetPort(), &joiner);
        // Both ends run on this thread, so each needs its Update in every round for the exchange
        // to advance.
        const auto step = [&]
        {
            server->Update();
            client->Update();
        };
        // Two entries end the wait: the reason has to arrive before the loss of the connection.
        EXPECT_TRUE(PumpUntil([&] { return joiner.log.size() == 2; }, step));
        EXPECT_EQ(joiner.log, (std::vector<std::string>{c.heard, "lost"}));
        EXPECT_EQ(server->GetClientCount(), 0);
        // The refused client took no player slot; only the host's own player is counted.
        EXPECT_EQ(game->CountPlayers(), 1);
        client->Destroy();
        server->Destroy();
    }
}

} // namespace
