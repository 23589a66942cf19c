#pragma once
// The socket manager that the application's start-up creates and its
// shutdown deletes, in their fixed order. It owns nothing: each network
// session owns its transport.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class SocketManager : public BLSingleton<SocketManager>
{
public:
    SocketManager() = default;
    virtual ~SocketManager() = default;
};
