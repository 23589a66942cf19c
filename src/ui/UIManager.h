#pragma once
// The GUI manager: elements, dialogs and their input.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class UIManager
{
public:
    // The one instance, null before Create and after Destroy.
    static UIManager* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static UIManager* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    UIManager() = default;
    virtual ~UIManager() = default;
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    bool Update();

private:
    static UIManager* sInstance;
    static bool sDestroyed;
};
