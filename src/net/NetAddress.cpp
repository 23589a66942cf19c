/*
 * Converts between host text, four address bytes and a 32-bit address in host order. Parse first
 * tries the text as four numbers and falls back to the resolver, so building an address from text
 * can cost a name lookup. mBytes[0] is the most significant byte throughout, and the class is
 * derived again from it wherever the bytes are set.
 */
#include "net/NetAddress.h"

#include "platform/sockets/SockDatagram.h"
#include "platform/sockets/SockSocket.h"

#include <cstdio>
#include <cstdlib>

namespace
{

// "%d.%d.%d.%d" with each number 0 to 255 and nothing after it.
bool ParseFour(const std::string& text, uint8_t* bytes)
{
    int values[4] = {0, 0, 0, 0};
    int used = 0;
    if (std::sscanf(text.c_str(), "%d.%d.%d.%d%n", &values[0], &values[1], &values[2], &values[3], &used) !=
        4)
        return false;
    // Checked before the cast below, which would turn 256 into 0. The output stays untouched until
    // all four numbers have passed.
    for (int v : values)
        if (v < 0 || v > 255)
            return false;
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(values[i]);
    return true;
}

} // namespace

NetAddress::NetAddress(uint32_t ip) : NetAddress(ip, 0) {}

NetAddress::NetAddress(uint32_t ip, uint16_t port)
{
    SetBytes(static_cast<uint8_t>(ip >> 24), static_cast<uint8_t>(ip >> 16), static_cast<uint8_t>(ip >> 8),
             static_cast<uint8_t>(ip));
    mPort = port;
}

// Copies by way of the text form, whose four numbers are in range, so no lookup happens. As in
// Assign, validity is not carried over: a copy of an unresolved address reads as valid with class
// 1, so test IsValid on the original.
NetAddress::NetAddress(const NetAddress& other) : NetAddressBase()
{
    Parse(other.ToText());
}

NetAddress& NetAddress::operator=(const NetAddress& other)
{
    Assign(other);
    return *this;
}

int NetAddress::ClassOf(uint8_t firstByte)
{
    if (firstByte < 128)
        return 1;
    if (firstByte < 192)
        return 2;
    if (firstByte < 224)
        return 3;
    if (firstByte < 240)
        return 4;
    return 0;
}

void NetAddress::Parse(const std::string& text)
{
    // Everything is reset first, so a failed lookup leaves zero bytes and class 0 rather than
    // parts of the former address.
    for (uint8_t& b : mBytes)
        b = 0;
    mPort = 0;
    mClass = 0;
    mValid = true;
    std::string host = text;
    const size_t colon = host.find(':');
    if (colon != std::string::npos)
    {
        // The port is read before the resize cuts it off; no digits after the colon give 0.
        mPort = static_cast<uint16_t>(std::atoi(host.c_str() + colon + 1));
        host.resize(colon);
    }
    if (!ParseFour(host, mBytes))
    {
        uint32_t ip = 0;
        if (!sock::LookUpFirst(host.c_str(), &ip))
        {
            // The port was already taken from the text, so it is cleared again for a name that is
            // not found.
            mPort = 0;
            mValid = false;
            return;
        }
        SetBytes(static_cast<uint8_t>(ip >> 24), static_cast<uint8_t>(ip >> 16),
                 static_cast<uint8_t>(ip >> 8), static_cast<uint8_t>(ip));
    }
    mClass = ClassOf(mBytes[0]);
    mValid = true;
}

void NetAddress::Assign(const NetAddress& other)
{
    for (int i = 0; i < 4; ++i)
        mBytes[i] = other.mBytes[i];
    mPort = other.mPort;
    mValid = true;
    mClass = ClassOf(mBytes[0]);
}

std::string NetAddress::ToText() const
{
    char text[64];
    std::snprintf(text, sizeof text, "%i.%i.%i.%i:%i", mBytes[0], mBytes[1], mBytes[2], mBytes[3],
                  static_cast<int>(mPort));
    return text;
}

std::string NetAddress::ToIpText() const
{
    char text[64];
    std::snprintf(text, sizeof text, "%i.%i.%i.%i", mBytes[0], mBytes[1], mBytes[2], mBytes[3]);
    return text;
}

void NetAddress::SetBytes(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    mBytes[0] = a;
    mBytes[1] = b;
    mBytes[2] = c;
    mBytes[3] = d;
    mClass = ClassOf(a);
}

uint32_t NetAddress::GetIp() const
{
    // The casts come before the shifts because a first byte of 128 or more, shifted by 24 as an
    // int, would run into the sign bit.
    return (static_cast<uint32_t>(mBytes[0]) << 24) | (static_cast<uint32_t>(mBytes[1]) << 16) |
           (static_cast<uint32_t>(mBytes[2]) << 8) | mBytes[3];
}

bool NetAddress::SameHost(const NetAddress& other) const
{
    return GetIp() == other.GetIp();
}

bool NetAddress::IsZero() const
{
    return GetIp() == 0;
}

bool NetAddress::ReverseLookup(std::string& out) const
{
    if (sock::ReverseLookUp(GetIp(), &out))
        return true;
    out = ToIpText();
    return false;
}
