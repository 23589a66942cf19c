#pragma once
// Helpers for the transport tests: everything on 127.0.0.1 with ports the
// system picks; every wait has a generous deadline and fails rather than
// hangs. Raw peers speak the frame format by hand over plain sockets.

#include "net/NetBitStream.h"
#include "net/NetConnection.h"
#include "net/NetTcpClient.h"
#include "net/NetTcpServer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nettest
{

// Calls step until done answers true or the deadline passes; the answer is
// done's last answer.
bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& step);
// Calls step a fixed number of times, a millisecond apart: for checks that
// something does not happen.
void PumpFor(int times, const std::function<void()>& step);

// A message of the given bytes, cut to `bits` (all bits when -1).
std::unique_ptr<NetBitStream> MakeMessage(const std::string& bytes, int64_t bits = -1);
// The whole bytes of a stream (its last byte as stored).
std::string StreamBytes(const NetBitStream& stream);

uint16_t ListenPort(const NetTcpServer& server);

std::string FrameBytes(uint32_t sequence, uint32_t bits, const std::string& payload);

// A plain blocking socket on the test's side.
class RawSocket
{
public:
    RawSocket() = default;
    explicit RawSocket(int fd) : mFd(fd) {}
    ~RawSocket();
    RawSocket(RawSocket&& other) noexcept : mFd(other.mFd) { other.mFd = -1; }
    RawSocket& operator=(RawSocket&& other) noexcept;

    static RawSocket Connect(uint16_t port);
    bool IsOpen() const { return mFd >= 0; }
    int Fd() const { return mFd; }
    void Close();

    bool Write(const std::string& bytes);
    // Exactly n bytes within the deadline, else what arrived (shorter).
    std::string Read(size_t n);
    // Whether any byte arrives within the given milliseconds.
    bool Arrives(int milliseconds);
    // Whether the peer's end of stream (or a reset) comes before the deadline,
    // reading and dropping anything before it.
    bool SeesEnd();

    struct Frame
    {
        bool ok = false;
        uint32_t sequence = 0;
        uint32_t bits = 0;
        std::string payload;
    };
    Frame ReadFrame();

private:
    int mFd = -1;
};

// A plain listening socket on 127.0.0.1 for the client tests.
class RawListener
{
public:
    RawListener();
    ~RawListener();
    uint16_t Port() const { return mPort; }
    // Waits for one connection (calling step meanwhile, to drive a client).
    RawSocket Accept(const std::function<void()>& step);

private:
    int mFd = -1;
    uint16_t mPort = 0;
};

// A server listener that records what happens, in order, in one log:
// "accept N", "msg N seq <hex>", "disconnect N" with N the connection's
// accept index.
class ServerLog : public NetServerListener
{
public:
    enum class AcceptMode
    {
        kTake,
        kRefuseSilently,    // neither Init nor Close
        kRefuseWithMessage, // a message, then Close
    };

    void OnAccept(NetConnection* connection) override;
    void OnDisconnect(NetConnection* connection) override;

    std::vector<std::string> log;
    std::vector<NetConnection*> open; // by accept index, null once gone
    std::vector<int64_t> ids;
    std::vector<std::unique_ptr<NetBitStream>> lastMessage; // by accept index
    AcceptMode mode = AcceptMode::kTake;
    // per accept index, when set
    std::vector<AcceptMode> modes;

    int Accepted() const { return static_cast<int>(open.size()); }
    int Disconnected() const;
    bool Has(const std::string& line) const;

private:
    struct PerConnection : NetConnectionListener
    {
        ServerLog* owner = nullptr;
        int index = 0;
        void OnMessage(NetBitStream* message, uint32_t sequence) override;
    };
    std::vector<std::unique_ptr<PerConnection>> mListeners;
    int IndexOf(NetConnection* connection) const;
};

// "connected 1|0", "msg seq <hex>", "disconnected".
class ClientLog : public NetClientListener
{
public:
    void OnConnected(bool success) override;
    void OnMessage(NetBitStream* message, uint32_t sequence) override;
    void OnDisconnected() override;

    std::vector<std::string> log;
    std::unique_ptr<NetBitStream> lastMessage;
    bool Has(const std::string& line) const;
};

std::string Hex(const std::string& bytes);

// Replaces the transports' clock for the life of the object.
class FakeClock
{
public:
    explicit FakeClock(uint64_t frequency);
    ~FakeClock();
    void Advance(uint64_t ticks);
};

} // namespace nettest
