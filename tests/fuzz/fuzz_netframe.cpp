// The network's frame header and framing: a TCP server of the transport
// (on 127.0.0.1, a port the system picks) takes one connection per input
// from a plain socket that sends the input's bytes and then ends its side.
// The server reads the frames (an 8-byte big-endian header of sequence and
// payload bits, then the payload), answers probes and must deliver only
// frames within the size limit, then see the end and drop the connection;
// none may be left open for the next input. A campaign runs this target a
// few times slower than the others: each input waits for the server's I/O
// thread.

#include "FuzzSupport.h"
#include "net/NetBitStream.h"
#include "net/NetConnection.h"
#include "net/NetLink.h"
#include "net/NetTcpServer.h"
#include "platform/sockets/SockSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{

// Enough for a loaded machine; an input that keeps the connection open
// longer has hung the server.
constexpr int kMaxPumps = 20000;

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

class Receiver : public NetServerListener, public NetConnectionListener
{
public:
    void OnAccept(NetConnection* connection) override
    {
        ++mOpen;
        connection->Init(this, 0);
    }
    void OnDisconnect(NetConnection* /*connection*/) override { --mOpen; }
    void OnMessage(NetBitStream* message, uint32_t /*sequence*/) override
    {
        if (message == nullptr || message->GetBitLength() == 0 || message->GetBitLength() > kNetMaxFrameBits)
            Fail("the server delivered a frame outside the size limit");
    }
    int mOpen = 0;
};

int Connect(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    static Receiver receiver;
    static NetTcpServer* server = []
    {
        NetTcpServer* made = CreateTcpServer();
        if (!made->Start(0, &receiver, false, 0))
            Fail("the server does not start");
        return made;
    }();
    static const uint16_t port = []
    {
        sock::Address local;
        if (!sock::GetLocalAddress(server->GetSocket(), &local))
            Fail("the server has no port");
        return local.mPort;
    }();
    const int fd = Connect(port);
    if (fd < 0)
        Fail("no connection to the server");
    // the server reads as the bytes come, so a large input does not block
    for (size_t sent = 0; sent < size;)
    {
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    bool seen = false;
    for (int pump = 0; pump < kMaxPumps; ++pump)
    {
        server->Update(0.0f);
        seen = seen || receiver.mOpen > 0;
        if (seen && receiver.mOpen == 0)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ::close(fd);
    if (receiver.mOpen != 0)
        Fail("the server kept a connection open after its peer ended");
    return 0;
}
