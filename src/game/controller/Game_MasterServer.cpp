// The master server and the game-server queries of the controller: the game
// information a host advertises and answers discovery requests with, the
// query socket's sends and the master-server keep-alive.

#include "game/controller/EGameServerQuery.h"
#include "game/controller/EMasterServerClient.h"
#include "game/controller/Game.h"
#include "game/controller/QueryHooks.h"
#include "game/scene/EModManager.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/ConfigManager.h"
#include "net/EMPServer.h"
#include "net/NetAddress.h"
#include "render/GameClock.h"

#include <string>

namespace
{

constexpr double kKeepAliveSeconds = 120.0;

std::string Narrow(const BLWString& text)
{
    const BLString narrow = text.ToNarrow();
    return narrow.GetText() != nullptr ? narrow.GetText() : "";
}

std::string TextOf(const BLString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// The text of a setting that a layer above registers; empty without it.
std::string SettingText(const char* name)
{
    const ConsoleVar* var = ConfigManager::GetInstance()->FindVar(name);
    return var != nullptr ? TextOf(var->GetText()) : std::string();
}

// The text as a query list; false when it does not parse.
bool ToQuery(const BLString& text, NetPropertyList& list)
{
    return list.Parse(TextOf(text));
}

// Our queries to hosts are padded so that a host may answer with as much as
// its game information takes.
void Pad(NetPropertyList& list)
{
    list.Remove(QOR::Game::kQueryPadKey);
    const size_t used =
        list.ToText().size() + (list.Count() != 0 ? 1 : 0) + std::string(QOR::Game::kQueryPadKey).size() + 1;
    if (used < QOR::Game::kPaddedQueryLength)
        list.Set(QOR::Game::kQueryPadKey, std::string(QOR::Game::kPaddedQueryLength - used, 'x'));
}

struct ListReleaser
{
    void operator()(NetPropertyList* list) const { ReleasePropertyList(list); }
};
using PooledList = std::unique_ptr<NetPropertyList, ListReleaser>;

} // namespace

namespace QOR
{

NetPropertyList* Game::BuildGameInfo() const
{
    if (mServer == nullptr)
        return nullptr;
    NetPropertyList* info = CreatePropertyList();
    const QueryHooks& hooks = GetQueryHooks();
    const int32_t gameMode = hooks.lobbyGameMode ? hooks.lobbyGameMode() : mMpGameMode;

    // the host's name in the interface's colour markup, then the clients'
    const BLWString& host = mPlayers[0].GetName();
    BLWString players = BLWString::Formatted(u"\u00a7(10)\x1b%s\x1c\u00a7(-1)\x1b", host.GetText());
    const BLWString all = GetPlayerNames(false);
    players += all.Mid(host.Length(), all.Length() - host.Length());

    // Set leaves out an empty value and one holding '=', ';' or 0, which
    // could otherwise add entries of its own
    info->Set("game_mode", std::to_string(gameMode));
    info->Set("map", Narrow(mMapFileName));
    info->Set("maxpl", std::to_string(mMaxPlayers));
    info->Set("mod", TextOf(k7_mod.GetText()));
    info->Set("nation", TextOf(s_language.GetText()));
    info->Set("numpl", std::to_string(CountPlayers()));
    info->Set("password", mServerPassword.IsEmpty() ? "0" : "1");
    info->Set("players", Narrow(players));
    info->Set("server_name", Narrow(mServerName));
    info->Set("server_port", std::to_string(mServer->GetPort()));
    info->Set("vmaj", SettingText("k7_ver_major"));
    info->Set("vmin", SettingText("k7_ver_minor"));
    info->Set("vtype", SettingText("k7_ver_type"));
    return info;
}

void Game::AdvertiseToMasterServer()
{
    if (mMasterServerClient == nullptr)
        return;
    mMasterServerClient->Update();
    PooledList info(BuildGameInfo());
    if (info == nullptr || mMasterServerClient == nullptr)
        return;
    if (mAdvertisedInfo == nullptr)
        mAdvertisedInfo.reset(CreatePropertyList());
    PooledList changes(mAdvertisedInfo->Diff(*info));
    if (changes == nullptr)
        return;
    if (mMasterServerClient->Advertise(*changes))
        mAdvertisedInfo->Merge(*changes);
}

void Game::ResetMasterServer()
{
    delete mMasterServerClient;
    mMasterServerClient = nullptr;
    mAdvertisedInfo.reset(CreatePropertyList());
}

EGameServerQuery* Game::EnsureGameServerQuery()
{
    if (mGameServerQuery == nullptr)
        mGameServerQuery = new EGameServerQuery(static_cast<uint16_t>(match_making_port.GetInt()), this);
    return mGameServerQuery;
}

void Game::OpenGameServerQuery()
{
    EnsureGameServerQuery();
    mLastKeepAliveTime = 0.0;
}

void Game::MasterServerKeepAlive()
{
    if (mGameServerQuery != nullptr)
        mGameServerQuery->Poll();
    if (!mMasterServerJoined || mMasterServerClient != nullptr)
        return;
    const double now = GameClock::Instance()->GetTime();
    if (now - mLastKeepAliveTime > kKeepAliveSeconds)
    {
        SendToMasterServer(BLString::Formatted("game=%s;alive=1", kGameId));
        mLastKeepAliveTime = now;
    }
}

void Game::JoinMasterServer()
{
    if (mServer == nullptr)
        return;
    ResetMasterServer();
    mMasterServerClient = new EMasterServerClient(TextOf(master_server_addr.GetText()),
                                                  static_cast<uint16_t>(master_server_port.GetInt()));
    mMasterServerJoined = true;
}

void Game::SendToMasterServer(const BLString& text)
{
    EnsureGameServerQuery();
    PooledList query(CreatePropertyList());
    if (!ToQuery(text, *query))
        return;
    // an empty address would make this a broadcast on the local network;
    // a name is looked up (the socket sends to dotted addresses only)
    const std::string host = TextOf(master_server_addr.GetText());
    const NetAddress address(host);
    if (host.empty() || !address.IsValid())
    {
        ConsolePrintf("?master_server_addr \"%s\" names no master server; nothing sent", host.c_str());
        return;
    }
    mGameServerQuery->Send(static_cast<uint16_t>(master_server_port.GetInt()), query.get(),
                           address.ToIpText(), false);
}

void Game::BroadcastGameServerQuery(const BLString& query)
{
    EnsureGameServerQuery();
    PooledList list(CreatePropertyList());
    if (!ToQuery(query, *list))
        return;
    Pad(*list);
    mGameServerQuery->Send(static_cast<uint16_t>(match_making_port.GetInt()), list.get(), "", false);
}

void Game::SendGameServerQuery(const BLString& query, const BLString& host)
{
    EnsureGameServerQuery();
    PooledList list(CreatePropertyList());
    if (!ToQuery(query, *list))
        return;
    Pad(*list);
    mGameServerQuery->Send(static_cast<uint16_t>(match_making_port.GetInt()), list.get(), TextOf(host), true);
}

} // namespace QOR
