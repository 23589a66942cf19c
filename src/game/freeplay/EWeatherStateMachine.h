#pragma once
// The freeplay weather-state machine.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class EWeatherStateMachine
{
public:
    // The one instance, null before Create and after Destroy.
    static EWeatherStateMachine* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static EWeatherStateMachine* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    EWeatherStateMachine() = default;
    virtual ~EWeatherStateMachine() = default;
    EWeatherStateMachine(const EWeatherStateMachine&) = delete;
    EWeatherStateMachine& operator=(const EWeatherStateMachine&) = delete;

private:
    static EWeatherStateMachine* sInstance;
    static bool sDestroyed;
};
