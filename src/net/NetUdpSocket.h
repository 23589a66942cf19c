#pragma once
// NetUdpSocket: the discovery socket. A searching machine sends a query
// datagram (often as a broadcast), every host that serves a game answers it
// with a description of its game, and the searcher hands each answer with
// the seconds it took to its listener.
//
// Datagram: u16 id (big-endian; a reply echoes its query's), u16 word
// (big-endian) with bit 15 set in replies and the payload length in bits 0
// to 14, then the payload: a NetPropertyList's text without terminator. A
// query is sent with 1 to 2047 payload bytes, a reply with 1 to 2048; a
// datagram announcing more than 2048 is dropped.
//
// A reply is sent only when its datagram is no larger than the query's, so
// a query with a forged sender never makes a host send more than it got.
// Our searches pad their queries (see kQueryPadKey).
//
// Main thread only; sockets come from a locked pool.

#include "net/NetPropertyList.h"

#include <cstdint>
#include <string>
#include <vector>

class NetUdpListener
{
public:
    virtual ~NetUdpListener() = default;
    // A reply to this socket's query (or any reply, when opened so).
    virtual void OnReply(const std::string& sender, NetPropertyList* list, float seconds) = 0;
    // A query: append the lists to answer with (from CreatePropertyList);
    // the socket sends them, last appended first, and releases them.
    virtual void OnRequest(const std::string& sender, NetPropertyList* list,
                           std::vector<NetPropertyList*>& replies) = 0;
};

class NetUdpSocket
{
public:
    static constexpr int kMaxPayload = 2048;
    static constexpr uint16_t kReplyBit = 0x8000;

    NetUdpSocket();
    virtual ~NetUdpSocket();
    NetUdpSocket(const NetUdpSocket&) = delete;
    NetUdpSocket& operator=(const NetUdpSocket&) = delete;

    // False for a null listener or port 0; true at once when open. Binds
    // to the sockets' listen address (any address unless a test set
    // loopback) with broadcast and address reuse on. A failure undoes
    // every step and answers false, silently.
    virtual bool Open(uint16_t port, NetUdpListener* listener, bool acceptAnyReply);
    virtual int GetSocket() const { return mSocket; }
    virtual void Close();
    // False when closed, for port 0, a null list, a text that is empty or
    // 2048 bytes or longer, an address that is neither empty (the limited
    // broadcast 255.255.255.255) nor "a.b.c.d", or a failed send. Draws a
    // new query id unless keepId is set; takes the send time.
    virtual bool SendQuery(uint16_t port, const NetPropertyList* list, const std::string& address,
                           bool keepId);
    // Handles at most one waiting datagram. False when closed or when the
    // socket itself fails; damaged datagrams are dropped and answer true.
    virtual bool Update();

    bool IsOpen() const { return mOpen; }
    // Whether a datagram waits to be read.
    bool HasDatagram() const;
    uint16_t GetQueryId() const { return mQueryId; }
    // The port the socket is bound to, 0 when closed.
    uint16_t GetLocalPort() const;

    // The datagram of a payload text (no checks).
    static std::string BuildDatagram(uint16_t id, bool reply, const std::string& text);

private:
    // Reads and drops one byte of the waiting datagram, which discards it.
    void DropDatagram();
    bool Send(uint32_t ip, uint16_t port, uint16_t id, uint16_t word, const std::string& text);

    int mSocket = -1;
    NetUdpListener* mListener = nullptr;
    bool mOpen = false;
    uint16_t mQueryId = 0;
    uint64_t mQueryTime = 0;
    uint64_t mFrequency = 1;
    bool mAcceptAnyReply = false;
};

NetUdpSocket* CreateUdpSocket();
// Closes the socket and returns it to its pool; null is left alone.
void ReleaseUdpSocket(NetUdpSocket* socket);
