// The discovery datagrams: the input is read as a property-list text (a
// text that parses must print to a text that parses into the same list),
// then sent as one datagram over 127.0.0.1 to a discovery socket whose
// listener answers every request. The socket must take each datagram in
// one update, hand over only parsed lists of at most 2048 bytes, and send
// back no reply larger than the request; nothing may wait for the next
// input.

#include "net/NetPropertyList.h"
#include "net/NetUdpSocket.h"
#include "platform/sockets/SockDatagram.h"
#include "platform/sockets/SockSocket.h"
#include "support/HeldPort.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

class Answerer : public NetUdpListener
{
public:
    void OnReply(const std::string& /*sender*/, NetPropertyList* list, float /*seconds*/) override
    {
        Check(list);
    }
    void OnRequest(const std::string& /*sender*/, NetPropertyList* list,
                   std::vector<NetPropertyList*>& replies) override
    {
        Check(list);
        // one short answer and one of the full size
        NetPropertyList* small = CreatePropertyList();
        small->Set("a", "1");
        replies.push_back(small);
        NetPropertyList* large = CreatePropertyList();
        large->Set("b", std::string(2000, 'x'));
        replies.push_back(large);
    }
    static void Check(const NetPropertyList* list)
    {
        if (list == nullptr || list->ToText().size() > static_cast<size_t>(NetUdpSocket::kMaxPayload))
            Fail("the socket handed over a list outside the size limit");
    }
};

struct Setup
{
    Setup()
    {
        sock::SetListenAddress(sock::kLoopback);
        peer = sock::OpenUdp();
        sock::Address at{sock::kLoopback, 0};
        sock::Bind(peer, at);
        sock::SetBlocking(peer, false);
        // a port held until the discovery socket has it
        vxtest::HeldPort held(true);
        port = held.Port();
        socket = CreateUdpSocket();
        if (!socket->Open(port, &answerer, true))
            Fail("the discovery socket did not open");
    }
    sock::Handle peer = sock::kInvalid;
    uint16_t port = 0;
    NetUdpSocket* socket = nullptr;
    Answerer answerer;
};

void CheckRoundTrip(const std::string& text)
{
    NetPropertyList* first = CreatePropertyList();
    NetPropertyList* second = CreatePropertyList();
    if (first->Parse(text))
    {
        if (!second->Parse(first->ToText()) || !second->Equals(*first))
            Fail("a parsed list does not parse back from its text");
        NetPropertyList* copy = first->Clone();
        NetPropertyList* diff = copy->Diff(*first);
        if (diff != nullptr)
            Fail("a list differs from its clone");
        ReleasePropertyList(copy);
    }
    else if (first->Count() != 0)
        Fail("a refused text left entries behind");
    ReleasePropertyList(first);
    ReleasePropertyList(second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup* setup = new Setup;
    CheckRoundTrip(std::string(reinterpret_cast<const char*>(data), size));

    const size_t sent = size < 60000 ? size : 60000;
    const sock::IoPiece piece{data, sent};
    if (sock::SendTo(setup->peer, sock::Address{sock::kLoopback, setup->port}, &piece, 1) !=
        static_cast<long>(sent))
        Fail("the datagram was not sent");
    // the payload length the request announced
    const size_t announced = sent >= 4 ? ((static_cast<size_t>(data[2]) << 8 | data[3]) & 0x7FFFu) : 0;
    if (!setup->socket->Update())
        Fail("the socket failed on a datagram");
    if (setup->socket->HasDatagram())
        Fail("the datagram was left waiting");

    // whatever came back is no larger than the request
    uint8_t buffer[4096];
    for (;;)
    {
        const sock::IoPiece in{buffer, sizeof buffer};
        const long n = sock::ReceiveFrom(setup->peer, &in, 1, nullptr);
        if (n < 0 && n != sock::kTooLong)
            break;
        if (n < 4 || static_cast<size_t>(n) - 4 > announced)
            Fail("a reply was larger than its request");
    }
    return 0;
}
