#include "support/HeldPort.h"

#include "platform/sockets/SockDatagram.h"
#include "platform/sockets/SockSocket.h"

namespace vxtest
{

HeldPort::HeldPort(bool datagram)
{
    const sock::Handle socket = datagram ? sock::OpenUdp() : sock::OpenTcp();
    if (socket == sock::kInvalid)
        return;
    // every address of the machine: a later bind of the port on any of them
    // meets the hold
    sock::Address local{0, 0};
    if (!sock::Bind(socket, local) || !sock::GetLocalAddress(socket, &local) ||
        !sock::SetReuseAddress(socket, true))
    {
        sock::Close(socket);
        return;
    }
    mSocket = socket;
    mPort = local.mPort;
}

HeldPort::~HeldPort()
{
    Release();
}

void HeldPort::Release()
{
    if (mSocket != sock::kInvalid)
        sock::Close(mSocket);
    mSocket = sock::kInvalid;
}

} // namespace vxtest
