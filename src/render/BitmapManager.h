#pragma once
// The managed bitmaps of the interface, drawn in layer order in the 2D overlay.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class BitmapManager
{
public:
    // The one instance, null before Create and after Destroy.
    static BitmapManager* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static BitmapManager* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    BitmapManager() = default;
    virtual ~BitmapManager() = default;
    BitmapManager(const BitmapManager&) = delete;
    BitmapManager& operator=(const BitmapManager&) = delete;

    void DrawAll();

private:
    static BitmapManager* sInstance;
    static bool sDestroyed;
};
