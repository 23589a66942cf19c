// The tests' held ports: while held, no plain bind gets the port but the
// socket meant for it (SO_REUSEADDR, as the match-making socket and the
// game server's listener set) binds it beside the hold; after the release
// that socket alone has it, and what is sent to the port reaches it.

#include "support/HeldPort.h"
#include "platform/sockets/SockDatagram.h"
#include "platform/sockets/SockSocket.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Whether a socket without SO_REUSEADDR can bind the port now.
bool PlainBindSucceeds(bool datagram, uint16_t port)
{
    const sock::Handle probe = datagram ? sock::OpenUdp() : sock::OpenTcp();
    const bool bound = sock::Bind(probe, sock::Address{sock::kLoopback, port});
    sock::Close(probe);
    return bound;
}

} // namespace

TEST(HeldPort, AHeldDatagramPortGoesOnlyToTheSocketMeantForItWhichKeepsItAfterTheRelease)
{
    vxtest::HeldPort held(true);
    const uint16_t port = held.Port();
    ASSERT_NE(port, 0);
    EXPECT_FALSE(PlainBindSucceeds(true, port)) << "held, yet free to a plain bind";

    const sock::Handle meant = sock::OpenUdp();
    ASSERT_TRUE(sock::SetReuseAddress(meant, true));
    ASSERT_TRUE(sock::Bind(meant, sock::Address{sock::kLoopback, port}));
    held.Release();
    EXPECT_FALSE(PlainBindSucceeds(true, port)) << "the meant socket lost the port with the hold";

    const sock::Handle sender = sock::OpenUdp();
    const std::string text = "held";
    const sock::IoPiece out{text.data(), text.size()};
    ASSERT_EQ(sock::SendTo(sender, sock::Address{sock::kLoopback, port}, &out, 1),
              static_cast<long>(text.size()));
    char buffer[16] = {};
    ASSERT_EQ(sock::PollReadable(meant, 5000), sock::PollState::kReady);
    const sock::IoPiece in{buffer, sizeof buffer};
    EXPECT_EQ(sock::ReceiveFrom(meant, &in, 1, nullptr), static_cast<long>(text.size()));
    EXPECT_EQ(std::string(buffer), text);
    sock::Close(sender);
    sock::Close(meant);
}

TEST(HeldPort, AHeldStreamPortTakesTheListenerBesideTheHoldAndConnectsToIt)
{
    sock::SetListenAddress(sock::kLoopback);
    vxtest::HeldPort held(false);
    const uint16_t port = held.Port();
    ASSERT_NE(port, 0);
    EXPECT_FALSE(PlainBindSucceeds(false, port)) << "held, yet free to a plain bind";

    const sock::Handle listener = sock::OpenTcp();
    ASSERT_TRUE(sock::BindAndListen(listener, port));
    held.Release();
    EXPECT_FALSE(PlainBindSucceeds(false, port)) << "the listener lost the port with the hold";

    const sock::Handle client = sock::OpenTcp();
    sock::StartConnect(client, sock::Address{sock::kLoopback, port});
    EXPECT_EQ(sock::PollReadable(listener, 5000), sock::PollState::kReady);
    const sock::Handle accepted = sock::Accept(listener, nullptr);
    EXPECT_NE(accepted, sock::kInvalid);
    sock::Close(accepted);
    sock::Close(client);
    sock::Close(listener);
}
