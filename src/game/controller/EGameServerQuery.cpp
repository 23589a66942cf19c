/*
 * Drains one UDP socket and turns its datagrams into lobby answers or server list rows. A request
 * gets the game's info while the lobby is open. A reply marked "inet" with run 0 makes no row: it
 * triggers a direct query to the named address and notes the time in mQueryTimes. A later reply
 * from that address without the mark becomes a row, its ping counted from the noted time.
 */
#include "game/controller/EGameServerQuery.h"

#include "game/controller/Game.h"
#include "game/controller/QueryHooks.h"
#include "game/scene/EModManager.h"
#include "render/GameClock.h"

#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace
{

// Enough for a master server's list in one tick; the rest waits for the
// next.
constexpr int kMaxDatagramsPerPoll = 64;

std::string ValueOf(const NetPropertyList& list, const char* key)
{
    std::string value;
    list.Get(key, value);
    return value;
}

} // namespace

bool EGameServerQuery::NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    // Keys that differ just in case are one entry, so "HostA" and "hosta" share a query time.
    return ::strcasecmp(a.c_str(), b.c_str()) < 0;
}

EGameServerQuery::EGameServerQuery(uint16_t port, QOR::Game* game) : mGame(game)
{
    mSocket = CreateUdpSocket();
    mSocket->Open(port, this, false);
}

EGameServerQuery::~EGameServerQuery()
{
    if (mSocket != nullptr)
        mSocket->Close();
    ReleaseUdpSocket(mSocket);
    mSocket = nullptr;
    mQueryTimes.clear();
}

void EGameServerQuery::Poll()
{
    for (int i = 0; i < kMaxDatagramsPerPoll && mSocket->HasDatagram(); ++i)
        if (!mSocket->Update())
            break;
}

bool EGameServerQuery::Send(uint16_t port, const NetPropertyList* list, const std::string& address,
                            bool keepId)
{
    // OnReply never overwrites an existing time, so entries left from an earlier search would make
    // new pings count from the old query.
    if (!keepId)
        mQueryTimes.clear();
    return mSocket->SendQuery(port, list, address, keepId);
}

bool EGameServerQuery::GetQueryTime(const std::string& address, double& time) const
{
    const auto found = mQueryTimes.find(address);
    if (found == mQueryTimes.end())
        return false;
    time = found->second;
    return true;
}

void EGameServerQuery::OnRequest(const std::string& sender, NetPropertyList* list,
                                 std::vector<NetPropertyList*>& replies)
{
    (void)sender;
    const QueryHooks& hooks = GetQueryHooks();
    // Silence is the answer to a request while a match runs, or while no lobby hook is installed.
    if (mGame == nullptr || !IsSessionIdleGameType(mGame->GetGameType()) || !hooks.isLobbyOpen ||
        !hooks.isLobbyOpen())
        return;
    std::string game;
    if (!list->Get("game", game) || game != QOR::Game::kGameId)
        return;
    if (NetPropertyList* info = mGame->BuildGameInfo())
        replies.push_back(info);
}

void EGameServerQuery::OnReply(const std::string& sender, NetPropertyList* list, float seconds)
{
    std::string address;
    // A relayed reply names the host itself in "server_addr"; the datagram's sender is then the
    // relaying server and serves just as the fallback.
    if (!list->Get("server_addr", address))
        address = sender;
    const double now = GameClock::Instance()->GetTime();
    const int32_t run = std::atoi(ValueOf(*list, "run").c_str());

    if (run == 0 && list->Has("inet"))
    {
        if (mGame != nullptr)
            mGame->SendGameServerQuery(BLString(QOR::Game::kDiscoveryRequest), BLString(address.c_str()));
        // A repeated listing sends another query but keeps the first time.
        if (mQueryTimes.find(address) == mQueryTimes.end())
            mQueryTimes[address] = now;
        return;
    }

    // a host without a modification sends no "mod" (an empty value is not
    // stored): it matches a searcher without one
    const char* localMod = k7_mod.GetText().GetText() != nullptr ? k7_mod.GetText().GetText() : "";
    if (::strcasecmp(ValueOf(*list, "mod").c_str(), localMod) != 0)
        return;
    // The socket's own measure stands unless a direct query to this address was noted.
    double elapsed = seconds;
    double queried = 0.0;
    if (GetQueryTime(address, queried))
        elapsed = now - queried;

    FoundServer server;
    server.mAddress = address;
    server.mServerName = ValueOf(*list, "server_name");
    server.mGameMode = std::atoi(ValueOf(*list, "game_mode").c_str());
    server.mPassword = std::atoi(ValueOf(*list, "password").c_str()) != 0;
    server.mPlayers = ValueOf(*list, "players");
    server.mNation = ValueOf(*list, "nation");
    server.mPlayerCount = std::atoi(ValueOf(*list, "numpl").c_str());
    server.mMaxPlayers = std::atoi(ValueOf(*list, "maxpl").c_str());
    server.mMap = ValueOf(*list, "map");
    server.mRunning = run != 0;
    // Rounds to the nearest millisecond: 0.0426 s gives 42.6 + 0.5, floored to 43. A running game
    // gets -1 in place of a ping.
    server.mPing = run != 0 ? -1 : static_cast<int32_t>(std::floor(elapsed * 1000.0 + 0.5));
    if (const QueryHooks& hooks = GetQueryHooks(); hooks.addServer)
        hooks.addServer(server);
}
