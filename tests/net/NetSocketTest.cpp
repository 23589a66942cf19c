// The plain socket and its byte buffer: the buffer's byte layout, its two
// error flags and their failure values, strings cut at a maximum and
// compacting; the socket over loopback, its poll bits and a connect that
// times out (held back by the sockets' recording mode, so nothing waits).

#include "net/NetSocket.h"
#include "ge_baselib/ConsoleCapture.h"
#include "net/NetMessageBuffer.h"
#include "net/NetTestSupport.h"
#include "platform/sockets/SockDatagram.h"
#include "platform/sockets/SockSocket.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

// Takes exactly GetLength() bytes, so 0 bytes inside the data survive and whole layouts can be
// compared.
std::string Written(const NetMessageBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetData()),
                       static_cast<size_t>(buffer.GetLength()));
}

// Writes one value of each type, checks the raw bytes, then reads the same buffer back in the same
// order. Writing does not move the read position, so the reads start at byte 0.
TEST(NetMessageBuffer, ValuesAreLittleEndian)
{
    NetMessageBuffer buffer;
    buffer.WriteInt32(0x01020304);
    buffer.WriteInt16(0xA1B2);
    buffer.WriteByte(0x7F);
    buffer.WriteFloat(1.0f);
    buffer.WriteString("ab");
    buffer.WriteWideString(u"\u00e4z");
    buffer.WriteAddress(NetAddress(0x0A000005u, 58282));
    // The 26 bytes are 4 + 2 + 1 + 4 + 3 + 6 + 6. The count is passed because the literal holds 0
    // bytes, where a plain conversion would stop. The address is the mixed case: the IP goes high
    // byte first (0A 00 00 05), while port 58282 = 0xE3AA goes low byte first (AA E3).
    EXPECT_EQ(Written(buffer), std::string("\x04\x03\x02\x01"
                                           "\xB2\xA1"
                                           "\x7F"
                                           "\x00\x00\x80\x3F"
                                           "ab\0"
                                           "\xE4\0z\0\0\0"
                                           "\x0A\x00\x00\x05\xAA\xE3",
                                           26));
    EXPECT_FALSE(buffer.HasWriteError());

    EXPECT_EQ(buffer.ReadInt32(), 0x01020304);
    // The top bit is set, so the unsigned read must give 0xA1B2 and not a negative number.
    EXPECT_EQ(buffer.ReadUInt16(), 0xA1B2);
    EXPECT_EQ(buffer.ReadByte(), 0x7F);
    EXPECT_EQ(buffer.ReadFloat(), 1.0f);
    std::string text;
    // A maximum of -1 sets no limit: the string runs to its 0 byte.
    EXPECT_TRUE(buffer.ReadString(text, -1));
    EXPECT_EQ(text, "ab");
    std::u16string wide;
    EXPECT_TRUE(buffer.ReadWideString(wide, 100));
    EXPECT_EQ(wide, u"\u00e4z");
    NetAddress address;
    EXPECT_TRUE(buffer.ReadAddress(address));
    EXPECT_EQ(address.ToText(), "10.0.0.5:58282");
    // Nothing is left over, so both string reads also consumed their terminators.
    EXPECT_EQ(buffer.GetRemaining(), 0);
    EXPECT_FALSE(buffer.HasReadError());
}

TEST(NetMessageBuffer, ShortReadsAnswerTheFailureValues)
{
    NetMessageBuffer buffer(16);
    buffer.WriteBytes("abc", 3);
    // Three bytes are stored and four are needed. A stored -1 would look the same, so only the
    // error flag tells a short read from a real value.
    EXPECT_EQ(buffer.ReadInt32(), -1);
    EXPECT_EQ(buffer.ReadFloat(), -1.0f);
    EXPECT_TRUE(buffer.HasReadError());
    EXPECT_EQ(buffer.GetReadPosition(), 0) << "a short read does not move";
    char raw[4];
    // These refuse as a whole as well: neither takes the three bytes that are there. The position
    // is still 0, so the Skip(2) below leaves just 'c'.
    EXPECT_FALSE(buffer.ReadBytes(raw, 4));
    EXPECT_FALSE(buffer.Skip(4));
    EXPECT_TRUE(buffer.Skip(2));
    EXPECT_EQ(buffer.ReadUInt16(), 0xFFFF);
    // As an int the failure value lies outside 0 to 65535, so it cannot be mistaken for a 16-bit
    // value, unlike the 0xFFFF above.
    EXPECT_EQ(buffer.ReadUInt16AsInt(), -1);
    // The failed two-byte reads left 'c' in place. After it the buffer is empty and ReadByte
    // answers 255.
    EXPECT_EQ(buffer.ReadByte(), 'c');
    EXPECT_EQ(buffer.ReadByte(), 255);
}

TEST(NetMessageBuffer, StringsStopAtTheMaximum)
{
    NetMessageBuffer buffer;
    buffer.WriteString("ab");
    EXPECT_EQ(buffer.GetLength(), 3);
    std::string out;
    // The maximum counts the terminator: 2 leaves room for one character. A cut string is still a
    // success, and the next read goes on where this one stopped.
    EXPECT_TRUE(buffer.ReadString(out, 2));
    EXPECT_EQ(out, "a");
    EXPECT_EQ(buffer.GetRemaining(), 2) << "'b' and the 0 byte stay unread";
    EXPECT_TRUE(buffer.ReadString(out, 10));
    EXPECT_EQ(out, "b");

    // a string without its 0 byte ends with the data and flags the read
    buffer.Clear();
    buffer.WriteBytes("xyz", 3);
    EXPECT_FALSE(buffer.ReadString(out, -1));
    // The characters found before the data ran out are handed over even though the read fails.
    EXPECT_EQ(out, "xyz");
    EXPECT_TRUE(buffer.HasReadError());

    buffer.Clear();
    // Wide characters take two bytes: "x\0" is one, and the lone 'y' is half of another, so no
    // terminator can be found.
    buffer.WriteBytes("x\0y", 3);
    std::u16string wide;
    EXPECT_FALSE(buffer.ReadWideString(wide, -1));
    EXPECT_TRUE(buffer.HasReadError());
}

TEST(NetMessageBuffer, AWriteThatDoesNotFitStartsOver)
{
    NetMessageBuffer buffer(8);
    buffer.WriteBytes("1234", 4);
    // Ten bytes can never fit in a capacity of 8. The "1234" written before is lost too, which is
    // why the length is 0 and not 4.
    buffer.WriteBytes("abcdefghij", 10);
    EXPECT_TRUE(buffer.HasWriteError());
    EXPECT_EQ(buffer.GetLength(), 0) << "larger than the whole capacity: not written";

    buffer.Clear();
    buffer.WriteBytes("123456", 6);
    // 6 + 4 = 10 is over the capacity of 8, but the 4 bytes alone fit. The buffer drops "123456"
    // and writes the value at offset 0; 0x44434241 with its low byte first reads "ABCD".
    buffer.WriteInt32(0x44434241);
    EXPECT_TRUE(buffer.HasWriteError());
    EXPECT_EQ(Written(buffer), "ABCD") << "the value went to the start";

    buffer.Clear();
    EXPECT_FALSE(buffer.HasWriteError());
    // The limit is inclusive: 8 of 8 bytes can be reserved in an empty buffer, 9 cannot, and the
    // refusal sets the write error flag.
    EXPECT_NE(buffer.Reserve(8), nullptr);
    EXPECT_EQ(buffer.Reserve(9), nullptr);
    EXPECT_TRUE(buffer.HasWriteError());

    NetMessageBuffer other(8);
    other.WriteBytes("xy", 2);
    buffer.Clear();
    buffer.WriteBytes("12", 2);
    buffer.Append(other);
    EXPECT_EQ(Written(buffer), "12xy");
}

TEST(NetMessageBuffer, CompactAndResize)
{
    NetMessageBuffer buffer(8);
    buffer.WriteBytes("abcdef", 6);
    buffer.Skip(2);
    // The unread bytes move to the front: with 2 of 6 bytes read, "cdef" remains and reading
    // restarts at 0.
    buffer.Compact();
    EXPECT_EQ(Written(buffer), "cdef");
    EXPECT_EQ(buffer.GetReadPosition(), 0);

    buffer.Skip(4);
    // All four bytes were skipped, so this read finds nothing and sets the flag that the next
    // Compact has to clear.
    buffer.ReadByte();
    EXPECT_TRUE(buffer.HasReadError());
    buffer.Compact();
    EXPECT_EQ(buffer.GetLength(), 0);
    EXPECT_FALSE(buffer.HasReadError()) << "everything was read: the flags are cleared";

    buffer.WriteBytes("zz", 2);
    // Resizing discards the content: "zz" would fit in 4 bytes, yet the length is 0 afterwards.
    buffer.Resize(4);
    EXPECT_EQ(buffer.GetCapacity(), 4);
    EXPECT_EQ(buffer.GetLength(), 0);
}

// The test framework builds a new fixture object for each test, so every test has its own console
// capture and can compare the printed lines as a whole.
class NetSocketTest : public ::testing::Test
{
protected:
    void SetUp() override { sock::SetListenAddress(sock::kLoopback); }
    vxtest::ConsoleCapture mConsole;
};

TEST_F(NetSocketTest, CreateConnectSendReceiveOverLoopback)
{
    NetSocket bad;
    EXPECT_FALSE(bad.Create(3));

    NetSocket listener;
    ASSERT_TRUE(listener.Create(NetSocket::kTcp));
    // Port 0 lets the system pick a free port. The real number exists only after the bind, so it
    // is read back below for the client to use.
    ASSERT_TRUE(listener.Bind(NetAddress(sock::kLoopback, 0)));
    ASSERT_TRUE(listener.Listen());
    sock::Address local;
    ASSERT_TRUE(sock::GetLocalAddress(listener.GetHandle(), &local));

    NetSocket client;
    ASSERT_TRUE(client.Create(NetSocket::kTcp));
    // Connect can finish before Accept is called, because the system completes the handshake for a
    // listening socket by itself.
    ASSERT_TRUE(client.Connect(NetAddress(sock::kLoopback, local.mPort), true, 5));
    // A waiting connection makes the listener readable, so Accept has something to take. The step
    // function is empty because the system does the work.
    ASSERT_TRUE(
        nettest::PumpUntil([&] { return (listener.Poll(0) & NetSocket::kPollReadable) != 0; }, [] {}));
    NetSocket server;
    NetAddress peer;
    ASSERT_TRUE(listener.Accept(server, peer));
    EXPECT_EQ(server.GetKind(), NetSocket::kTcp);
    EXPECT_EQ(peer.ToIpText(), "127.0.0.1");

    EXPECT_EQ(client.Poll(0) & NetSocket::kPollWritable, NetSocket::kPollWritable);
    EXPECT_EQ(server.Poll(0) & NetSocket::kPollReadable, 0) << "nothing sent yet";
    NetMessageBuffer out;
    out.WriteString("hello");
    // Six bytes travel: "hello" and its 0 byte, which lets ReadString on the other side find the
    // end.
    ASSERT_TRUE(client.SendBuffer(out));
    ASSERT_TRUE(nettest::PumpUntil([&] { return (server.Poll(0) & NetSocket::kPollReadable) != 0; }, [] {}));
    NetMessageBuffer in;
    ASSERT_TRUE(server.ReceiveBuffer(in));
    std::string text;
    EXPECT_TRUE(in.ReadString(text, -1));
    EXPECT_EQ(text, "hello");

    client.Close();
    EXPECT_EQ(client.GetHandle(), -1);
    // The end of the stream also counts as readable, so the same poll bit announces the close.
    ASSERT_TRUE(nettest::PumpUntil([&] { return (server.Poll(0) & NetSocket::kPollReadable) != 0; }, [] {}));
    // The append succeeds even at the end of the stream; the 0 from Receive below is what tells
    // the end.
    EXPECT_TRUE(server.ReceiveAppend(in)) << "the peer closed";
    EXPECT_EQ(server.Receive(&text[0], 1), 0);
    EXPECT_TRUE(mConsole.Lines().empty());
}

TEST_F(NetSocketTest, DatagramsBetweenTwoSockets)
{
    NetSocket a;
    NetSocket b;
    ASSERT_TRUE(a.Create(NetSocket::kUdp));
    ASSERT_TRUE(b.Create(NetSocket::kUdp));
    ASSERT_TRUE(a.Bind(NetAddress(sock::kLoopback, 0)));
    ASSERT_TRUE(b.Bind(NetAddress(sock::kLoopback, 0)));
    // Without this the second ReceiveFrom below would wait for a datagram that never comes.
    ASSERT_TRUE(b.SetBlocking(false));
    sock::Address at;
    ASSERT_TRUE(sock::GetLocalAddress(b.GetHandle(), &at));
    ASSERT_TRUE(a.SendTo(NetAddress(sock::kLoopback, at.mPort), "12345", 5));
    char buffer[3];
    NetAddress from;
    ASSERT_TRUE(nettest::PumpUntil([&] { return (b.Poll(0) & NetSocket::kPollReadable) != 0; }, [] {}));
    // Five bytes do not fit in three. The datagram is used up all the same, so the next call finds
    // nothing waiting.
    EXPECT_EQ(b.ReceiveFrom(from, buffer, sizeof buffer), -1) << "does not fit";
    EXPECT_EQ(b.ReceiveFrom(from, buffer, sizeof buffer), -1) << "nothing waiting";
    EXPECT_TRUE(mConsole.Lines().empty()) << "both are silent";
}

TEST_F(NetSocketTest, ConnectWithWaitTimesOut)
{
    // While recording, connects are held back and stay pending, so the result does not depend on
    // the network.
    sock::StartRecording();
    NetSocket socket;
    ASSERT_TRUE(socket.Create(NetSocket::kTcp));
    ASSERT_TRUE(socket.SetBlocking(false));
    EXPECT_FALSE(socket.Connect(NetAddress(0x0A000063u, 80), true, 3));
    EXPECT_EQ(mConsole.Lines(), std::vector<std::string>{"!NetSocket::Connect(): time out"});
    EXPECT_EQ(sock::TakeRecordedConnects().size(), 1u);

    // without waiting the connect is only started
    mConsole.Forget();
    NetSocket second;
    ASSERT_TRUE(second.Create(NetSocket::kTcp));
    ASSERT_TRUE(second.SetBlocking(false));
    // True means only that the connect has begun; the poll below shows the socket neither readable
    // nor writable yet.
    EXPECT_TRUE(second.Connect(NetAddress(0x0A000063u, 80), false, 3));
    EXPECT_EQ(second.Poll(0), 0);
    EXPECT_TRUE(mConsole.Lines().empty());
    sock::StopRecording();
}

TEST_F(NetSocketTest, ARefusedConnectReportsTheSocketError)
{
    // a port nobody listens on: bound, never listening, kept until the
    // connect is refused (a closed one could meanwhile be another's)
    NetSocket probe;
    ASSERT_TRUE(probe.Create(NetSocket::kTcp));
    ASSERT_TRUE(probe.Bind(NetAddress(sock::kLoopback, 0)));
    sock::Address at;
    ASSERT_TRUE(sock::GetLocalAddress(probe.GetHandle(), &at));

    NetSocket socket;
    ASSERT_TRUE(socket.Create(NetSocket::kTcp));
    ASSERT_TRUE(socket.SetBlocking(false));
    EXPECT_FALSE(socket.Connect(NetAddress(sock::kLoopback, at.mPort), true, 5));
    ASSERT_EQ(mConsole.Lines().size(), 1u);
    // Only the start of the line is compared, since the error number after it depends on the
    // platform.
    EXPECT_EQ(mConsole.Lines()[0].rfind("!NetSocket::Connect(): socket error set, error = ", 0), 0u)
        << mConsole.Lines()[0];
    probe.Close();
}

} // namespace
