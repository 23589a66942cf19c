#pragma once
// A port held for a socket of a test that must be told its port before it
// binds (the match-making socket refuses port 0; a child program takes its
// ports from its settings). The hold binds port 0, so the system picks a
// port that no socket holds, and keeps it bound until the socket meant for
// it holds it as well: no other test process can be given the port in
// between, as it could after a bind and close. The hold turns SO_REUSEADDR
// on only after its bind, so that the system gives the port to no other
// bind of port 0 while the meant socket, which sets SO_REUSEADDR as the
// match-making socket and the game server's listener do, binds it beside
// the hold.

#include <cstdint>

namespace vxtest
{

class HeldPort
{
public:
    // A datagram (UDP) or a stream (TCP) port; Port() is 0 when none could
    // be had.
    explicit HeldPort(bool datagram);
    ~HeldPort();
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;

    uint16_t Port() const { return mPort; }

    // Lets the port go, once the socket meant for it holds it (a datagram
    // sent to the port would otherwise reach either socket).
    void Release();

private:
    int mSocket = -1;
    uint16_t mPort = 0;
};

} // namespace vxtest
