#pragma once
// The award table.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class EAwards
{
public:
    // The one instance, null before Create and after Destroy.
    static EAwards* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static EAwards* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    EAwards() = default;
    virtual ~EAwards() = default;
    EAwards(const EAwards&) = delete;
    EAwards& operator=(const EAwards&) = delete;

    bool Load();

private:
    static EAwards* sInstance;
    static bool sDestroyed;
};
