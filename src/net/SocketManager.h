#pragma once
// The socket manager: every open socket and its transport.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class SocketManager
{
public:
    // The one instance, null before Create and after Destroy.
    static SocketManager* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static SocketManager* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    SocketManager() = default;
    virtual ~SocketManager() = default;
    SocketManager(const SocketManager&) = delete;
    SocketManager& operator=(const SocketManager&) = delete;

private:
    static SocketManager* sInstance;
    static bool sDestroyed;
};
