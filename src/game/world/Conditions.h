#pragma once
// The conditions list of the map.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class Conditions
{
public:
    // The one instance, null before Create and after Destroy.
    static Conditions* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static Conditions* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    Conditions() = default;
    virtual ~Conditions() = default;
    Conditions(const Conditions&) = delete;
    Conditions& operator=(const Conditions&) = delete;

private:
    static Conditions* sInstance;
    static bool sDestroyed;
};
