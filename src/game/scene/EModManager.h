#pragma once
// The modification manager: lists the modifications and switches the active one.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class EModManager
{
public:
    // The one instance, null before Create and after Destroy.
    static EModManager* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static EModManager* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    EModManager() = default;
    virtual ~EModManager() = default;
    EModManager(const EModManager&) = delete;
    EModManager& operator=(const EModManager&) = delete;

    void FirstSetup();
    void Initialize();

private:
    static EModManager* sInstance;
    static bool sDestroyed;
};
