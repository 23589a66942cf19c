#pragma once
// EMPServer: the host's side of a multiplayer session over the TCP
// transport. It listens for clients, takes up to three of them into slots 0
// to 2 (the client in slot s is player s + 1; the host is player 0), hands
// every stream a client sends to the owner, sends the owner's streams to
// the clients (compressed when the setting is on) and says how many bytes
// of object state fit into a network tick.
//
// A new connection waits outside the slots until its first stream: the
// owner reads the hello in it (OnJoinRequest) and seats the client or
// refuses it. Waiting is bounded, so that connections which never say
// hello cannot keep players out: at most kMaxWaitingPerAddress from one
// address and kMaxWaiting in all, each for kHelloDeadlineSeconds from its
// accept (a frame begun and not finished does not extend it). Its first
// stream from the host is a fresh challenge (WriteJoinChallenge) that the
// hello's password digest answers. After a hello refused for its password
// the address waits before it may connect again: kFirstPasswordWaitSeconds,
// doubled with every further refusal up to kLongestPasswordWaitSeconds,
// forgotten kForgetPasswordSeconds after the last one or at a seat.
//
// Main thread only: every callback arrives from inside Update (or from the
// destructor, which reports every client left).

#include "net/NetJoinPassword.h"
#include "net/NetTcpTypes.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class EMemoryArchive;
class EMPServer;
class IMPSessionOwner;
class NetTcpServer;

// One client connection, waiting for its hello (index -1) or in its slot:
// the listener of its connection.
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
    void SetIndex(int32_t index) { mIndex = index; }

    // ---- While waiting
    // The peer's address as text, and the net clock's count at the accept.
    BLString mAddress;
    uint64_t mAcceptedAt = 0;
    JoinChallenge mChallenge{};
    // Asked to close; its close report is still to come.
    bool mClosing = false;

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
    // Connections waiting for their hello.
    static constexpr int32_t kMaxWaiting = 12;
    static constexpr int32_t kMaxWaitingPerAddress = 4;
    static constexpr double kHelloDeadlineSeconds = 5.0;
    static constexpr double kFirstPasswordWaitSeconds = 1.0;
    static constexpr double kLongestPasswordWaitSeconds = 30.0;
    static constexpr double kForgetPasswordSeconds = 600.0;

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

    // Takes pending connections, delivers what arrived and closes waiting
    // connections past their deadline. The session may be gone when this
    // returns (see Destroy).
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
    // Connections waiting for their hello, closing ones included.
    int32_t GetWaitingCount() const { return static_cast<int32_t>(mWaiting.size()); }

    // From a client's connection.
    void OnClientMessage(EMPClientSlot* record, NetBitStream* message);

private:
    // Sends the reason to a connection that gets no slot, then closes it.
    void Refuse(NetConnection* connection, const char* reason);
    // A waiting connection's first stream: the owner seats or refuses it.
    void OnJoinRequest(EMPClientSlot* record, EMemoryArchive* stream);
    void CloseExpiredWaiting();
    // Seconds on the net clock since the count.
    static double SecondsSince(uint64_t count);
    // The address was refused for its password: its next wait.
    void NotePasswordRefused(const std::string& address);
    // Seconds the address still waits; 0 when it may try.
    double PasswordWaitLeft(const std::string& address) const;

    struct PasswordWait
    {
        int32_t refusals = 0;
        uint64_t lastRefusedAt = 0;
        double seconds = 0.0; // from the last refusal
    };

    NetTcpServer* mTransport = nullptr; // owned
    IMPSessionOwner* mOwner;
    std::array<EMPClientSlot*, kSlots> mSlots{}; // owned
    std::vector<EMPClientSlot*> mWaiting;        // owned, in accept order
    std::map<std::string, PasswordWait> mPasswordWaits;
    int32_t mClientCount = 0;
    uint16_t mPort = 0;
    bool mListening = false;
    int32_t mUpdating = 0;
    bool mDestroyRequested = false;
    bool mShuttingDown = false;
};
