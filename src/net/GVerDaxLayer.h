#pragma once
// The HTTP client of the version service.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class GVerDaxLayer
{
public:
    // The one instance, null before Create and after Destroy.
    static GVerDaxLayer* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static GVerDaxLayer* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    GVerDaxLayer() = default;
    virtual ~GVerDaxLayer() = default;
    GVerDaxLayer(const GVerDaxLayer&) = delete;
    GVerDaxLayer& operator=(const GVerDaxLayer&) = delete;

    void Update();

private:
    static GVerDaxLayer* sInstance;
    static bool sDestroyed;
};
