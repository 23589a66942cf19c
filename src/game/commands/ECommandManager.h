#pragma once
// The command manager: every player command by name.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class ECommandManager
{
public:
    // The one instance, null before Create and after Destroy.
    static ECommandManager* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static ECommandManager* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    ECommandManager() = default;
    virtual ~ECommandManager() = default;
    ECommandManager(const ECommandManager&) = delete;
    ECommandManager& operator=(const ECommandManager&) = delete;

    void CreateCommands();
    bool HasCommands() const { return mCreated; }

private:
    static ECommandManager* sInstance;
    static bool sDestroyed;
    bool mCreated = false;
};
