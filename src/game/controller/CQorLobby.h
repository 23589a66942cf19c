#pragma once
// CQorLobby: the state of the multiplayer lobby, where the players of a
// network game gather before the match. It holds the four player rows, the
// own row, the chat lines and the pending start of the server or client;
// its per-frame Update starts the session once the version check has
// finished, keeps the host's rows in step with the player records and
// announces changed rows to the clients. The lobby dialog shows it through
// LobbyViewHooks. One instance at a time (Create/Destroy); main thread
// only.

#include "game/controller/LobbyPlayerRow.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <array>
#include <cstdint>
#include <functional>

// What the lobby asks of its dialog; the dialog installs these and empties
// them when it goes. Until then the lobby counts as shown, nothing is drawn,
// chat lines stay in the lobby, and leaving returns to no dialog.
struct LobbyViewHooks
{
    // The dialog is visible (a hidden lobby only keeps the start button and
    // the server-not-found wait).
    std::function<bool()> isShown;
    // The row changed (redraw its name, lamps and button).
    std::function<void(int32_t row)> rowChanged;
    // The "connecting" box; hidden once the server answered.
    std::function<void(bool shown)> showConnecting;
    std::function<void(bool enabled)> enableStart;
    std::function<void()> chatChanged;
    // The chat line as the chat window shows it (sender and text).
    std::function<BLWString(const BLWString& sender, const BLWString& text)> formatChatLine;
    // The chat goes out with the local player's name (clients through the
    // host).
    std::function<void(const BLWString& sender, const BLWString& text)> sendChat;
    // The lobby closed; back to the create-server dialog (host) or the
    // matchmaking dialog.
    std::function<void(bool toCreateServer)> closeLobby;
    std::function<bool()> isUpdateNoticeShowing;
};

LobbyViewHooks& GetLobbyViewHooks();

// What the create-server dialog fills in.
struct LobbyHostSettings
{
    BLWString mPlayerName;
    BLWString mServerName;
    BLWString mPassword;
    int32_t mGameMode = 3;
    bool mLanOnly = false;
    std::array<int32_t, 3> mContent{};
    BLWString mMapName;
    int32_t mMaxPlayers = 4;
};

// What the matchmaking dialog fills in for a chosen game.
struct LobbyJoinEntry
{
    BLWString mPlayerName;
    BLWString mPassword;
    BLString mAddress;
    std::array<int32_t, 3> mContent{};
    bool mVersionCheck = false;
    int32_t mPlayerCount = 0;
    BLWString mServerName;
    BLWString mGameModeText;
};

class CQorLobby
{
public:
    static constexpr int32_t kRows = 4;
    static constexpr int32_t kChatLines = 11;
    static constexpr int32_t kNameLength = 32;
    static constexpr int32_t kStartDelay = 3;
    static constexpr double kServerNotFoundSeconds = 5.0;

    static CQorLobby* Create();
    static CQorLobby* GetInstance();
    static void Destroy();

    // The host's lobby (game type 7). False, with the notice
    // "ID_MULTIPLAYER_INVALIDNAME", for a player name that cannot be one.
    bool OpenAsHost(const LobbyHostSettings& settings);
    // A joining player's lobby (game type 8); false as above.
    bool JoinServer(const LobbyJoinEntry& entry);

    void UpdateRow(int32_t row, const LobbyPlayerRow& record);
    void SetRowReady(int32_t row, bool ready);
    void SetServerName(const BLWString& name);
    // Host (types 7 and 8): the server name and the four rows to everyone.
    void SendLobbyState();
    void AddChatLine(const BLWString& sender, const BLWString& text);
    void SetOwnReady(bool ready);
    // Nothing for an empty text.
    void SendChat(const BLWString& text);
    // Host: a client row in use becomes the selected row.
    void SelectRow(int32_t row);
    // Host: the selected client is dropped with "ID_MULTIPLAYER_KICKED".
    void KickSelected();
    // Host: every client loads the map, and so does the host.
    void StartMatch();
    void Leave();
    // Once per frame while the lobby exists; it acts from its filling until
    // it is left or the match's load begins.
    void Update();
    bool IsFilled() const { return mFilled; }
    // The content value a joining client must share: 2 for the map
    // "4200_fp.k7m", 1 for "4100_fpd.k7m", else 0.
    int32_t GetContentVariant() const { return mContentVariant; }
    // The players at the match's start (the clients and the host).
    int32_t GetMatchPlayers() const { return mMatchPlayers; }
    void SetMatchPlayers(int32_t players) { mMatchPlayers = players; }

    // More than one player, every row in use ready, a server.
    bool CanStart() const;
    const LobbyPlayerRow& GetRow(int32_t row) const;
    int32_t GetOwnRow() const { return mOwnRow; }
    int32_t GetSelectedRow() const { return mSelectedRow; }
    const BLWString& GetChatLine(int32_t line) const;
    int32_t GetGameMode() const { return mGameMode; }
    const BLWString& GetMapName() const { return mMapName; }
    bool IsHostPending() const { return mHostPending; }
    bool IsJoinPending() const { return mJoinPending; }
    bool IsLanOnly() const { return mLanOnly; }
    bool IsConnectingShown() const { return mConnectingShown; }
    int32_t GetStartDelay() const { return mStartDelay; }
    const BLWString& GetPlayerNameLine() const { return mPlayerNameLine; }
    const BLWString& GetServerNameLine() const { return mServerNameLine; }
    const BLWString& GetGameModeLine() const { return mGameModeLine; }
    const BLWString& GetPlayerCountLine() const { return mPlayerCountLine; }

private:
    CQorLobby() = default;
    void Reset();
    bool IsHostSide() const;
    void BuildTexts(const BLWString& playerName, const BLWString& serverName, const BLWString& gameMode,
                    const BLWString& count);
    void FollowPlayerRecords();
    void AnnounceChangedRows();
    void WaitForServer(bool shown);
    void StartPendingSession();

    std::array<LobbyPlayerRow, kRows> mRows{};
    std::array<LobbyPlayerRow, kRows> mShownRows{};
    int32_t mOwnRow = -1;
    int32_t mSelectedRow = -1;
    std::array<BLWString, kChatLines> mChat{};
    int32_t mGameMode = 3;
    BLWString mMapName;
    BLWString mPlayerName;
    // filled by OpenAsHost or JoinServer, until it is left or the match loads
    bool mFilled = false;
    int32_t mContentVariant = 0;
    int32_t mMatchPlayers = 0;
    bool mHostPending = false;
    bool mJoinPending = false;
    bool mLanOnly = false;
    bool mVersionCheckStarted = false;
    bool mConnectingShown = true;
    int32_t mStartDelay = 0;
    double mWaitStart = 0.0;
    BLString mServerAddress;
    BLWString mPlayerNameLine;
    BLWString mServerNameLine;
    BLWString mGameModeLine;
    BLWString mPlayerCountLine;
};
