#pragma once
// The socket manager: every open socket and its transport.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class SocketManager : public BLSingleton<SocketManager>
{
public:
    SocketManager() = default;
    virtual ~SocketManager() = default;
    SocketManager(const SocketManager&) = delete;
    SocketManager& operator=(const SocketManager&) = delete;
};
