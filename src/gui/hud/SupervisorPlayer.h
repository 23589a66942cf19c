#pragma once
// The supervisor video and voice player.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class SupervisorPlayer
{
public:
    // The one instance, null before Create and after Destroy.
    static SupervisorPlayer* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static SupervisorPlayer* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    SupervisorPlayer() = default;
    virtual ~SupervisorPlayer() = default;
    SupervisorPlayer(const SupervisorPlayer&) = delete;
    SupervisorPlayer& operator=(const SupervisorPlayer&) = delete;

    void Update();

private:
    static SupervisorPlayer* sInstance;
    static bool sDestroyed;
};
