#pragma once
// EMPServer: the host's side of a multiplayer session over the TCP
// transport. It listens for clients, takes up to three of them into slots 0
// to 2 (the client in slot s is player s + 1; the host is player 0), hands
// every stream a client sends to the owner, sends the owner's streams to
// the clients (compressed when the setting is on) and says how many bytes
// of object state fit into a network tick.
//
// Main thread only: every callback arrives from inside Update (or from the
// destructor, which reports every client left).

#include "net/NetTcpTypes.h"

#include <array>
#include <cstdint>
#include <vector>

class EMemoryArchive;
class EMPServer;
class IMPSessionOwner;
class NetTcpServer;

// One occupied client slot: the listener of its connection.
class EMPClientSlot : public NetConnectionListener
{
public:
    EMPClientSlot(NetConnection* connection, EMPServer* server, int32_t index)
        : mConnection(connection), mServer(server), mIndex(index)
    {
    }
    // The message as a stream to the owner (streams from clients are never
    // compressed).
    void OnMessage(NetBitStream* message, uint32_t sequence) override;

    NetConnection* GetConnection() const { return mConnection; }
    int32_t GetIndex() const { return mIndex; }

private:
    NetConnection* mConnection; // the transport's
    EMPServer* mServer;
    int32_t mIndex;
};

class EMPServer : public NetServerListener
{
public:
    static constexpr int32_t kSlots = 3;
    static constexpr int32_t kBudgetBytes = 8000;
    static constexpr int32_t kUnlimitedBudget = 1000000;

    // Listens on the port (0: the system picks one), probing bandwidth
    // exactly when the adaption method is 0, with no limit on connections
    // (OnAccept keeps the count). IsListening tells whether that worked.
    EMPServer(uint16_t port, IMPSessionOwner* owner);
    // Shuts the transport down: every occupied slot is reported left.
    ~EMPServer() override;
    EMPServer(const EMPServer&) = delete;
    EMPServer& operator=(const EMPServer&) = delete;

    // Deletes the session now, or, when called from inside its Update (an
    // event ends the game), as soon as the transport's Update has returned.
    void Destroy();

    // Takes pending connections and delivers what arrived. The session may
    // be gone when this returns (see Destroy).
    void Update();

    // The transport's callbacks.
    void OnAccept(NetConnection* connection) override;
    void OnDisconnect(NetConnection* connection) override;

    // Nothing for a free slot. Compresses the stream first when the setting
    // is on and it is not compressed yet, so one stream sent to every slot
    // is compressed once.
    void SendToClient(int32_t slot, EMemoryArchive* stream);
    // Asks the slot's connection to close; the slot is freed when the close
    // is reported.
    void DisconnectClient(int32_t slot);
    // False for a free slot or when the connection cannot tell.
    bool GetClientAddress(int32_t slot, BLString* address, int32_t* port) const;
    // Bytes of object state for this tick, by the adaption method: 0 the
    // smallest estimate of the occupied slots (0 with none), 1 8000 less
    // the bytes queued on them (may be 0 or less), other 1,000,000.
    int32_t GetSendBudget() const;
    // What one occupied slot's connection tells the budget.
    struct LinkLoad
    {
        uint32_t bandwidth = 0; // the transport's estimate
        int32_t queued = 0;     // bytes waiting to be sent
    };
    // The budget by the method over the occupied slots' connections.
    static int32_t ComputeSendBudget(int32_t method, const std::vector<LinkLoad>& links);
    int32_t GetClientCount() const { return mClientCount; }
    uint16_t GetPort() const { return mPort; }
    bool IsListening() const { return mListening; }
    // The slot's record; null when free or outside 0 to 2.
    EMPClientSlot* GetSlot(int32_t slot) const;

    // From a slot's connection.
    void OnClientMessage(int32_t slot, NetBitStream* message);

private:
    // Sends the reason to a connection that gets no slot, then closes it.
    void Refuse(NetConnection* connection, const char* reason);

    NetTcpServer* mTransport = nullptr; // owned
    IMPSessionOwner* mOwner;
    std::array<EMPClientSlot*, kSlots> mSlots{}; // owned
    int32_t mClientCount = 0;
    uint16_t mPort = 0;
    bool mListening = false;
    int32_t mUpdating = 0;
    bool mDestroyRequested = false;
    bool mShuttingDown = false;
};
