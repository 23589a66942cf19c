#pragma once
// The texts of the interface and the fonts they are drawn with.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class TextManager
{
public:
    // The one instance, null before Create and after Destroy.
    static TextManager* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static TextManager* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    TextManager() = default;
    virtual ~TextManager() = default;
    TextManager(const TextManager&) = delete;
    TextManager& operator=(const TextManager&) = delete;

    void Flush();

private:
    static TextManager* sInstance;
    static bool sDestroyed;
};
