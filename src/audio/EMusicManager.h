#pragma once
// The music manager: the soundtrack list and its player.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class EMusicManager
{
public:
    // The one instance, null before Create and after Destroy.
    static EMusicManager* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static EMusicManager* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    EMusicManager() = default;
    virtual ~EMusicManager() = default;
    EMusicManager(const EMusicManager&) = delete;
    EMusicManager& operator=(const EMusicManager&) = delete;

    bool Update();

private:
    static EMusicManager* sInstance;
    static bool sDestroyed;
};
