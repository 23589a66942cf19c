#pragma once
// What the game-server queries and the master-server client ask of the
// layers above the game controller: the multiplayer lobby's state, the
// front end's message box and the matchmaking dialog's server list. The
// interface fills these in at start-up and empties them at shutdown. Until
// then the lobby counts as closed (a host answers no discovery request),
// the lobby's game mode is the controller's own, no message box shows and
// found servers go nowhere. Header only.

#include <cstdint>
#include <functional>
#include <string>

// One found game, as the server list shows it.
struct FoundServer
{
    std::string mAddress;
    std::string mServerName;
    int32_t mGameMode = 0;
    // milliseconds; -1 while its match runs
    int32_t mPing = 0;
    bool mPassword = false;
    std::string mPlayers;
    std::string mNation;
    int32_t mPlayerCount = 0;
    int32_t mMaxPlayers = 0;
    bool mRunning = false;
    std::string mMap;
};

struct QueryHooks
{
    // ---- The multiplayer lobby.
    std::function<bool()> isLobbyOpen;
    std::function<int32_t()> lobbyGameMode;

    // ---- The front end's message box.
    std::function<bool()> isMessageBoxShowing;
    // Opens the box with the text id.
    std::function<void(const char* textId)> showMessageBox;

    // ---- The matchmaking dialog's server list.
    std::function<void(const FoundServer& server)> addServer;
};

inline QueryHooks& GetQueryHooks()
{
    static QueryHooks hooks;
    return hooks;
}
