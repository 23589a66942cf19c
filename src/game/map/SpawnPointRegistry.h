#pragma once
// The spawn points of the map by name.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class SpawnPointRegistry
{
public:
    // The one instance, null before Create and after Destroy.
    static SpawnPointRegistry* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static SpawnPointRegistry* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    SpawnPointRegistry() = default;
    virtual ~SpawnPointRegistry() = default;
    SpawnPointRegistry(const SpawnPointRegistry&) = delete;
    SpawnPointRegistry& operator=(const SpawnPointRegistry&) = delete;

private:
    static SpawnPointRegistry* sInstance;
    static bool sDestroyed;
};
