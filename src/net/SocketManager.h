#pragma once
// The socket manager: the owner of every open socket and its transport. It
// holds no socket: the network start-up creates it and the application's
// shutdown deletes it.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class SocketManager : public BLSingleton<SocketManager>
{
public:
    SocketManager() = default;
    virtual ~SocketManager() = default;
};
