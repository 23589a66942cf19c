#pragma once
// The version check against the version service.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class EVersionCheck
{
public:
    // The one instance, null before Create and after Destroy.
    static EVersionCheck* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static EVersionCheck* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    EVersionCheck() = default;
    virtual ~EVersionCheck() = default;
    EVersionCheck(const EVersionCheck&) = delete;
    EVersionCheck& operator=(const EVersionCheck&) = delete;

private:
    static EVersionCheck* sInstance;
    static bool sDestroyed;
};
