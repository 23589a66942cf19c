/*
 * Connects a session owner to a server over a TCP transport. Update drives the transport, whose
 * callbacks pass connection results and messages on to the owner. Since the owner may end the
 * session from inside a callback, Destroy puts deletion off until the outermost Update has
 * returned.
 */
#include "net/EMPClient.h"

#include "ge_baselib/EMemoryArchive.h"
#include "net/MPSessionOwner.h"
#include "net/NetBitStream.h"
#include "net/NetTcpClient.h"

EMPClient::EMPClient(const char* host, uint16_t port, IMPSessionOwner* owner) : mOwner(owner)
{
    mTransport = CreateTcpClient();
    // The owner is used without a null check, here and in the callbacks, and must outlive the
    // session.
    const bool probe = mOwner->GetBandwidthAdaptionMethod() == 0;
    // a connect that cannot start leaves the session unconnected
    mTransport->Connect(host != nullptr ? host : "", port, this, probe, 0);
}

EMPClient::~EMPClient()
{
    // Detached first, so that disconnecting cannot call back into an object being destroyed.
    mTransport->DetachListener();
    mTransport->Disconnect();
    ReleaseTcpClient(mTransport);
}

void EMPClient::Destroy()
{
    // Deleting now would release the transport while its own Update is still running.
    if (mUpdating > 0)
    {
        mDestroyRequested = true;
        return;
    }
    delete this;
}

void EMPClient::Update()
{
    ++mUpdating;
    mTransport->Update(0.0f);
    --mUpdating;
    if (mUpdating == 0 && mDestroyRequested)
        delete this;
}

void EMPClient::Send(EMemoryArchive* stream)
{
    // An archive that is not backed by a NetBitStream is dropped silently.
    const auto* bits = stream != nullptr ? dynamic_cast<const NetBitStream*>(stream->GetStream()) : nullptr;
    if (bits != nullptr)
        mTransport->Send(bits);
}

bool EMPClient::GetServerAddress(BLString* address, int32_t* port) const
{
    NetAddressInfo info;
    if (!mTransport->GetAddresses(&info))
        return false;
    if (address != nullptr)
        *address = info.mRemoteAddress;
    if (port != nullptr)
        *port = info.mRemotePort;
    return true;
}

void EMPClient::OnConnected(bool success)
{
    mConnected = success;
    if (mDestroyRequested)
        return;
    // Kept last, because outside Update the owner's Destroy deletes this object at once.
    mOwner->OnConnectedToServer(success);
}

void EMPClient::OnMessage(NetBitStream* message, uint32_t sequence)
{
    (void)sequence;
    // after the owner ended the session nothing more reaches it
    if (message == nullptr || mDestroyRequested)
        return;
    EMemoryArchive stream(*message);
    // nothing coming back leaves the stream as it arrived
    if (mOwner->IsNetCompressionOn())
        stream.Decompress();
    // The archive is local, so the owner can use it only during the call.
    mOwner->OnMessageFromServer(&stream);
}

void EMPClient::OnDisconnected()
{
    mConnected = false;
    if (!mDestroyRequested)
        mOwner->OnServerConnectionLost();
}
