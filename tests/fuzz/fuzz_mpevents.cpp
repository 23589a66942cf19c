// Multiplayer event streams as they arrive, through the receive loop both
// ways. The first byte picks the direction: bit 0 clear, a stream from the
// server run by a client; set, a stream from the client in slot
// (byte >> 1) % 3 run by the host, whose hello has been accepted unless bit
// 7 is set. The rest is the stream: events one after another, each its wire
// id (an int) and its payload. Each input is a session of its own: the
// string table starts empty and the scene is cleared afterwards. The scene,
// the route finder, the particle manager and a game controller exist.

#include "FuzzSupport.h"
#include "game/controller/Game.h"
#include "game/events/MPEventStream.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/ParticleManager.h"

namespace
{

// A running match on the client and on the host.
constexpr int32_t kClientMatch = 6;
constexpr int32_t kHostMatch = 3;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    static QOR::Game* const game = []
    {
        EScene::Create();
        ERouteFinder::Create();
        ParticleManager::Create();
        return QOR::Game::Create();
    }();
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    const bool fromClient = (mode & 1) != 0;
    const int32_t sender = fromClient ? 1 + (mode >> 1) % 3 : -1;
    game->SetGameType(fromClient ? kHostMatch : kClientMatch);
    game->ResetPlayers();
    for (int32_t player = 1; player < 4; ++player)
    {
        EPlayerInfo* record = game->GetPlayerSlot(player);
        record->SetConnected(true);
        if ((mode & 0x80) == 0)
            record->SetName(BLWString(u"fuzz"));
    }
    EArchiveStringTable::Create()->Clear();
    {
        const auto archive = vxfuzz::ReceivedArchive(data + 1, size - 1);
        ExecuteMPEventStream(archive.get(), sender);
    }
    game->GetEventsToClients().Clear();
    game->GetEventsToServer().Clear();
    EScene::GetInstance()->Clear();
    return 0;
}
