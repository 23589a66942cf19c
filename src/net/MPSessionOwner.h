#pragma once
// What the multiplayer sessions (EMPServer, EMPClient) need of the game that
// owns them. The game controller implements it; the sessions live below the
// game and know it only through this. Every call runs on the main thread,
// from inside a session's Update or destructor.

#include <cstdint>

class EMemoryArchive;

class IMPSessionOwner
{
public:
    virtual ~IMPSessionOwner() = default;

    // ---- What the server asks before it takes a connection
    // The game type; connections are taken only in the host's lobby (7).
    virtual int32_t GetSessionGameType() const = 0;
    // Players connected, the host included, and the most the game takes.
    virtual int32_t CountSessionPlayers() const = 0;
    virtual int32_t GetSessionMaxPlayers() const = 0;
    // Writes the event that tells a refused or dropped client the reason
    // (a text id) into the stream.
    virtual void WriteDisconnectionReason(const char* reason, EMemoryArchive* stream) = 0;

    // ---- Settings
    // 0: the transport's bandwidth estimates (probing on); 1: 8000 bytes
    // less what waits to be sent; other: no limit.
    virtual int32_t GetBandwidthAdaptionMethod() const = 0;
    // Streams from the host are compressed, and clients decompress them.
    virtual bool IsNetCompressionOn() const = 0;

    // ---- The server's reports; slot is 0 to 2 (the player is slot + 1)
    virtual void OnClientConnected(int32_t slot) = 0;
    virtual void OnClientDisconnected(int32_t slot) = 0;
    virtual void OnMessageFromClient(int32_t slot, EMemoryArchive* stream) = 0;

    // ---- The client's reports
    virtual void OnConnectedToServer(bool success) = 0;
    virtual void OnMessageFromServer(EMemoryArchive* stream) = 0;
    virtual void OnServerConnectionLost() = 0;
};
