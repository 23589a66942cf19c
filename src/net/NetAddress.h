#pragma once
// NetAddress: an IPv4 address a.b.c.d with a port, parsed from a host text
// with an optional ":port". A text that is not four numbers 0 to 255 is
// looked up as a host name; a name that is not found gives an all-zero,
// invalid address. The class is 1 for a first byte 0-127, 2 for 128-191,
// 3 for 192-223, 4 for 224-239 and 0 for 240-255 and unresolved addresses.

#include <cstdint>
#include <string>

class NetAddressBase
{
public:
    virtual ~NetAddressBase() = default;
};

class NetAddress : public NetAddressBase
{
public:
    // 0.0.0.0:0, valid.
    NetAddress() = default;
    explicit NetAddress(const std::string& text) { Parse(text); }
    // From an address in host order (port 0).
    explicit NetAddress(uint32_t ip);
    NetAddress(uint32_t ip, uint16_t port);
    NetAddress(const NetAddress& other);
    NetAddress& operator=(const NetAddress& other);

    void Parse(const std::string& text);
    // Copies address and port; valid; class recomputed.
    void Assign(const NetAddress& other);

    // "a.b.c.d:port" and "a.b.c.d". Each answer is a copy (the callers'
    // shared buffers are not needed here).
    std::string ToText() const;
    std::string ToIpText() const;

    uint16_t GetPort() const { return mPort; }
    void SetPort(uint16_t port) { mPort = port; }
    void SetBytes(uint8_t a, uint8_t b, uint8_t c, uint8_t d);
    uint8_t GetByte(int index) const { return mBytes[index & 3]; }
    // Host order.
    uint32_t GetIp() const;
    bool IsValid() const { return mValid; }
    int GetClass() const { return mClass; }

    // The four bytes are equal; ports are ignored.
    bool SameHost(const NetAddress& other) const;
    bool IsZero() const;

    // The host name the system's resolver gives for the address; else
    // "a.b.c.d" and false. Never asks in the sockets' recording mode.
    bool ReverseLookup(std::string& out) const;

    static int ClassOf(uint8_t firstByte);

private:
    uint8_t mBytes[4] = {0, 0, 0, 0};
    uint16_t mPort = 0;
    bool mValid = true;
    int mClass = 0;
};
