#pragma once
// What the multiplayer sessions (EMPServer, EMPClient) need of the game that
// owns them. The game controller implements it; the sessions live below the
// game and know it only through this. Every call runs on the main thread,
// from inside a session's Update or destructor.

#include "net/NetJoinPassword.h"

#include <cstdint>

class EMemoryArchive;

// The owner's answer to a waiting connection's first stream.
enum class MPJoinAnswer : int32_t
{
    kSeat = 0,   // a slot, when one is free
    kRefuse = 1, // the reason goes to the client, then the connection closes
    // refused for its password: the address waits before its next try
    kRefusePassword = 2,
};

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
    // The first stream of a new connection: the challenge its hello must
    // answer (nothing is sent when nothing is written).
    virtual void WriteJoinChallenge(const JoinChallenge& challenge, EMemoryArchive* stream) = 0;
    // A new connection's first stream, read from its start, with the
    // challenge it was sent: kSeat takes the
    // lowest free slot (OnClientConnected, then OnMessageFromClient with
    // what the owner left unread), kRefuse sends *reason (a text id; a
    // broken connection's when null) and closes. No slot is free, or the
    // players are as many as the game takes: refused as full all the same.
    virtual MPJoinAnswer OnJoinRequest(const char* address, const JoinChallenge& challenge,
                                       EMemoryArchive* stream, const char** reason) = 0;
    virtual void OnClientConnected(int32_t slot) = 0;
    virtual void OnClientDisconnected(int32_t slot) = 0;
    virtual void OnMessageFromClient(int32_t slot, EMemoryArchive* stream) = 0;

    // ---- The client's reports
    virtual void OnConnectedToServer(bool success) = 0;
    virtual void OnMessageFromServer(EMemoryArchive* stream) = 0;
    virtual void OnServerConnectionLost() = 0;
};
