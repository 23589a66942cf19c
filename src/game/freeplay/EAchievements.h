#pragma once
// The achievements table.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class EAchievements
{
public:
    // The one instance, null before Create and after Destroy.
    static EAchievements* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static EAchievements* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    EAchievements() = default;
    virtual ~EAchievements() = default;
    EAchievements(const EAchievements&) = delete;
    EAchievements& operator=(const EAchievements&) = delete;

    bool Load();
    void Shutdown();

private:
    static EAchievements* sInstance;
    static bool sDestroyed;
};
